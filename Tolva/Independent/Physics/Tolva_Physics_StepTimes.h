#pragma once
// Tolva_Physics_StepTimes: where a physics update's time goes between the
// work that only the update's own thread can do and the work its passes
// share out, for the benches' floor rows and the frame stage printout.
//
// Off unless switched on (SetOn); off, each timed place costs one relaxed
// load. On, each physics update (Tolva_Physics_System::UpdateThread: the
// actor pass, its fixed steps and the report sorting) adds up, on its own
// thread and with the steady clock:
//   - its whole time;
//   - the time it spent in the parts its passes and queues share out (the
//     actor queue, the bodies' moves and a shared pass of sleep checks, the
//     dynamic broad phase's prepared walks, the islands' pass), whichever
//     threads ran them: run on this thread alone they count in full, shared
//     they count as this thread's wait for them;
//   - for each fixed step, the largest island's own share: the time its
//     thread took to set it up and solve it, less the time it waited for its
//     pair tests worked out on the workers (summed over the steps), and of
//     that share its set-up (up to the start of its solve).
// What is left of the update's time besides the shared parts is the serial
// part; the serial part and the largest islands' shares are what no number
// of workers takes below (GetFloorNanoseconds).
//
//   Tolva_Physics_StepTimes::SetOn(true);
//   ... physics updates ...
//   Tolva_Physics_StepTimes::Totals const xTimes = Tolva_Physics_StepTimes::Get();
//   int64_t const iFloor = Tolva_Physics_StepTimes::GetFloorNanoseconds(xTimes);
//
// Threads: SetOn, Get and Reset on the thread that runs the physics updates'
// frames (between updates; GetOwnThreadUpdateNanoseconds on it at any time);
// the Note and island calls on the threads that run
// the update's parts.
#include <cstdint>

class Tolva_Physics_StepTimes
{
public:
    struct Totals
    {
        uint32_t uUpdates = 0;
        uint32_t uSteps = 0;
        int64_t iUpdateNanoseconds = 0;
        int64_t iSharedNanoseconds = 0;
        int64_t iLargestIslandNanoseconds = 0;
        // The largest islands' waits for their pair tests (not in their share).
        int64_t iLargestIslandTestsNanoseconds = 0;
        // The largest islands' set-up (the start of their solve less the
        // start of the island, their waits for pair tests left out).
        int64_t iLargestIslandSetUpNanoseconds = 0;
        // The updates that ran on the thread that switched the times on (the
        // frame's own thread, when the pool runs the step inline), and
        // their time.
        uint32_t uUpdatesOnOwnThread = 0;
        int64_t iOwnThreadUpdateNanoseconds = 0;
    };

    static void SetOn(bool bOn);
    static bool IsOn();
    // The sums since the last Reset (or SetOn).
    static Totals Get();
    // Totals::iOwnThreadUpdateNanoseconds alone: only the thread that
    // switched the times on adds to it, so that thread may read it while an
    // update runs on another (which Get, copying every sum, may not).
    static int64_t GetOwnThreadUpdateNanoseconds();
    static void Reset();
    // The serial part plus the largest islands' shares.
    static int64_t GetFloorNanoseconds(Totals const& rxTotals);
    static int64_t GetSerialNanoseconds(Totals const& rxTotals);

    // The clock (0 while off, so a caller's own reads cost nothing then).
    static int64_t Now();
    // The update's own thread: an update's start and end, a step's start and
    // end, and time from iSince spent in a shared part.
    static void BeginUpdate();
    static void EndUpdate();
    static void BeginStep();
    static void EndStep();
    static void NoteShared(int64_t iSince);
    // An island's solving thread: its set-up and solve begin and end, and
    // between them the wait from iSince for its prepared pair tests.
    static void BeginIsland();
    static void NoteIslandTests(int64_t iSince);
    // The island's set-up is over: its solve begins.
    static void NoteIslandSetUpEnd();
    static void EndIsland(int64_t iSince);

    static void Test_Reset();
};
