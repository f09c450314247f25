#pragma once
// Tolva_CpuPause: one pause step of a spin-wait. Tells the processor that the
// thread is waiting on memory another thread will write (x86 "pause", Arm
// "yield"), which saves power and lets a sibling hardware thread run; it
// costs no system call and never gives up the time slice. Elsewhere it does
// nothing. Any thread.
//
//   while (!xFlag.load(std::memory_order_acquire))
//       Tolva_CpuPause();
//
// A look that must end on time reads Tolva_SpinClockNanoseconds now and then
// (the monotonic clock, in ns), never at every step.
//
// Threads: any thread.

#include <chrono>
#include <cstdint>

inline void Tolva_CpuPause()
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#elif defined(__aarch64__)
    __asm__ __volatile__("yield");
#endif
}

inline int64_t Tolva_SpinClockNanoseconds()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
