#pragma once
// Tolva_Decoder_Wait: how the stages of the threaded archive readers wait for
// each other. A stage whose partner is about to deliver (the next block, room
// in a ring) spins a little first, which costs no system call; then it yields
// its time slice for a few rounds; a wait that goes on beyond that (the
// partner is busy with a whole block, or the loader is processing chunks)
// sleeps in short naps, so a waiting stage does not take processor time from
// the stage it waits for when the processors are busy. Use one object per wait:
//
//     Tolva_Decoder_Wait xWait;
//     while (!Ready()) { if (Stopping()) return; xWait.Pause(); }
//
// Threads: one object per waiting thread.
#include "Tolva/Independent/Core/Threads/Tolva_CpuPause.h"
#include "Tolva/Independent/Core/Threads/Tolva_Thread_System.h"

class Tolva_Decoder_Wait
{
public:
    static constexpr unsigned int kSpinRounds = 64;      // a microsecond or two of spinning
    static constexpr unsigned int kYieldRounds = 4;      // then a few time-slice yields
    static constexpr float kNapSeconds = 100e-6f;        // then naps of 100 microseconds

    void Pause()
    {
        if (m_uRounds < kSpinRounds)
        {
            ++m_uRounds;
            Tolva_CpuPause();
            return;
        }
        if (m_uRounds < kSpinRounds + kYieldRounds)
        {
            ++m_uRounds;
            Tolva_Thread_System::Platform_YieldCurrentThread();
            return;
        }
        Tolva_Thread_System::Platform_DelayCurrentThread(kNapSeconds);
    }

private:
    unsigned int m_uRounds = 0;
};
