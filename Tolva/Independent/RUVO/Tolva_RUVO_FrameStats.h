#pragma once
// Tolva_RUVO_FrameStats: what the device layer recorded since the last
// Take: draw calls and render passes (a parallel pass counts once, its
// children not). The device layer counts as it records; a frame report
// takes the counts once a frame.
//
//   Tolva_RUVO_FrameStats::Counts const xFrame = Tolva_RUVO_FrameStats::Take();
//
// Threads: Count... from any recording thread (relaxed atomics); Take on the
// main thread between frames.
#include <atomic>
#include <cstdint>

class Tolva_RUVO_FrameStats
{
public:
    struct Counts
    {
        uint32_t uDraws = 0;
        uint32_t uPasses = 0;
    };
    static void CountDraw() { s_uDraws.fetch_add(1, std::memory_order_relaxed); }
    static void CountPass() { s_uPasses.fetch_add(1, std::memory_order_relaxed); }
    // The counts since the last Take, which start again from 0.
    static Counts Take()
    {
        Counts xCounts;
        xCounts.uDraws = s_uDraws.exchange(0, std::memory_order_relaxed);
        xCounts.uPasses = s_uPasses.exchange(0, std::memory_order_relaxed);
        return xCounts;
    }

private:
    static inline std::atomic<uint32_t> s_uDraws{0};
    static inline std::atomic<uint32_t> s_uPasses{0};
};
