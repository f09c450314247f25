/*
 * Adds up how long physics updates take, split into shared parts and the largest island of each
 * step. BeginUpdate and EndUpdate bracket an update, BeginStep and EndStep each step inside it,
 * and BeginIsland and EndIsland each island on its solving thread. Island waits gather in
 * thread-local counters; EndIsland offers the result to the step's record under a lock, and
 * EndStep adds that record to the totals.
 */
#include "Tolva/Independent/Physics/Tolva_Physics_StepTimes.h"

#include "Tolva/Independent/Core/Threads/Tolva_CpuPause.h"

#include <atomic>
#include <mutex>
#include <thread>

namespace Tolva_Physics_StepTimes_Local
{
namespace
{
// Loaded and stored relaxed, so it orders none of the other state for other threads; switching
// belongs between updates.
std::atomic<bool> g_bOn{false};
std::thread::id g_xOwnThread;
Tolva_Physics_StepTimes::Totals g_xTotals;
// The running update's and step's own figures (the update's thread).
int64_t g_iUpdateStart = 0;
int64_t g_iUpdateShared = 0;
// The running step's largest island so far (any solving thread).
std::mutex g_xIslandLock;
// These three describe one and the same island and are replaced together.
int64_t g_iStepLargest = 0;
int64_t g_iStepLargestTests = 0;
int64_t g_iStepLargestSetUp = 0;
// The island this thread solves: its waits for prepared pair tests, and
// when its set-up ended (0: not yet) with the waits up to then.
thread_local int64_t tl_iIslandTests = 0;
thread_local int64_t tl_iIslandSetUpEnd = 0;
thread_local int64_t tl_iIslandSetUpTests = 0;
} // namespace
} // namespace Tolva_Physics_StepTimes_Local

// Switching off clears the sums too, so they have to be read first.
void Tolva_Physics_StepTimes::SetOn(bool bOn)
{
    Tolva_Physics_StepTimes_Local::g_bOn.store(bOn, std::memory_order_relaxed);
    Tolva_Physics_StepTimes_Local::g_xOwnThread = std::this_thread::get_id();
    Reset();
}

bool Tolva_Physics_StepTimes::IsOn() { return Tolva_Physics_StepTimes_Local::g_bOn.load(std::memory_order_relaxed); }

Tolva_Physics_StepTimes::Totals Tolva_Physics_StepTimes::Get() { return Tolva_Physics_StepTimes_Local::g_xTotals; }

int64_t Tolva_Physics_StepTimes::GetOwnThreadUpdateNanoseconds()
{
    return Tolva_Physics_StepTimes_Local::g_xTotals.iOwnThreadUpdateNanoseconds;
}

void Tolva_Physics_StepTimes::Reset() { Tolva_Physics_StepTimes_Local::g_xTotals = Totals(); }

int64_t Tolva_Physics_StepTimes::GetSerialNanoseconds(Totals const& rxTotals)
{
    int64_t const iSerial = rxTotals.iUpdateNanoseconds - rxTotals.iSharedNanoseconds;
    return iSerial > 0 ? iSerial : 0;
}

// An update of 10 ms with 7 ms shared and largest islands of 2 ms has a serial part of 3 ms and a
// floor of 5 ms.
int64_t Tolva_Physics_StepTimes::GetFloorNanoseconds(Totals const& rxTotals)
{
    return GetSerialNanoseconds(rxTotals) + rxTotals.iLargestIslandNanoseconds;
}

// The 0 also marks an untimed start: NoteShared, NoteIslandTests and EndIsland ignore it, so a
// stretch begun while off adds nothing even if the times are on when it ends.
int64_t Tolva_Physics_StepTimes::Now() { return IsOn() ? Tolva_SpinClockNanoseconds() : 0; }

void Tolva_Physics_StepTimes::BeginUpdate()
{
    namespace Local = Tolva_Physics_StepTimes_Local;
    if (!IsOn())
        return;
    Local::g_iUpdateShared = 0;
    Local::g_iUpdateStart = Tolva_SpinClockNanoseconds();
}

void Tolva_Physics_StepTimes::EndUpdate()
{
    namespace Local = Tolva_Physics_StepTimes_Local;
    // A start of 0 means no update is open, as when the times were switched on after BeginUpdate
    // had passed.
    if (!IsOn() || Local::g_iUpdateStart == 0)
        return;
    int64_t const iUpdate = Tolva_SpinClockNanoseconds() - Local::g_iUpdateStart;
    ++Local::g_xTotals.uUpdates;
    Local::g_xTotals.iUpdateNanoseconds += iUpdate;
    if (std::this_thread::get_id() == Local::g_xOwnThread)
    {
        ++Local::g_xTotals.uUpdatesOnOwnThread;
        Local::g_xTotals.iOwnThreadUpdateNanoseconds += iUpdate;
    }
    Local::g_xTotals.iSharedNanoseconds += Local::g_iUpdateShared;
    Local::g_iUpdateStart = 0;
}

void Tolva_Physics_StepTimes::BeginStep()
{
    namespace Local = Tolva_Physics_StepTimes_Local;
    if (!IsOn())
        return;
    std::lock_guard<std::mutex> xLock(Local::g_xIslandLock);
    Local::g_iStepLargest = 0;
    Local::g_iStepLargestTests = 0;
    Local::g_iStepLargestSetUp = 0;
}

// Has to follow the end of the step's last island, or that island is left out. Largest islands of
// 3 ms and 5 ms in two steps add up to 8 ms.
void Tolva_Physics_StepTimes::EndStep()
{
    namespace Local = Tolva_Physics_StepTimes_Local;
    if (!IsOn())
        return;
    std::lock_guard<std::mutex> xLock(Local::g_xIslandLock);
    ++Local::g_xTotals.uSteps;
    Local::g_xTotals.iLargestIslandNanoseconds += Local::g_iStepLargest;
    Local::g_xTotals.iLargestIslandTestsNanoseconds += Local::g_iStepLargestTests;
    Local::g_xTotals.iLargestIslandSetUpNanoseconds += Local::g_iStepLargestSetUp;
}

// Adds without a lock, so it belongs to the update's thread alone.
void Tolva_Physics_StepTimes::NoteShared(int64_t iSince)
{
    if (iSince != 0 && IsOn())
        Tolva_Physics_StepTimes_Local::g_iUpdateShared += Tolva_SpinClockNanoseconds() - iSince;
}

// Clears what the thread's previous island left, so it comes before the island's notes. The start
// time is not kept here; the caller hands it to EndIsland.
void Tolva_Physics_StepTimes::BeginIsland()
{
    Tolva_Physics_StepTimes_Local::tl_iIslandTests = 0;
    Tolva_Physics_StepTimes_Local::tl_iIslandSetUpEnd = 0;
    Tolva_Physics_StepTimes_Local::tl_iIslandSetUpTests = 0;
}

void Tolva_Physics_StepTimes::NoteIslandSetUpEnd()
{
    if (!IsOn())
        return;
    Tolva_Physics_StepTimes_Local::tl_iIslandSetUpEnd = Tolva_SpinClockNanoseconds();
    // Keeps the waits so far, so that EndIsland takes only those from the set-up and not the ones
    // during the solve.
    Tolva_Physics_StepTimes_Local::tl_iIslandSetUpTests = Tolva_Physics_StepTimes_Local::tl_iIslandTests;
}

void Tolva_Physics_StepTimes::NoteIslandTests(int64_t iSince)
{
    if (iSince != 0 && IsOn())
        Tolva_Physics_StepTimes_Local::tl_iIslandTests += Tolva_SpinClockNanoseconds() - iSince;
}

void Tolva_Physics_StepTimes::EndIsland(int64_t iSince)
{
    namespace Local = Tolva_Physics_StepTimes_Local;
    if (iSince == 0 || !IsOn())
        return;
    int64_t const iTests = Local::tl_iIslandTests;
    // An island started at 100 and ended at 200, with waits of 30, has an own share of 70. If its
    // set-up ended at 150 after waits of 10, the set-up share is 40.
    int64_t iOwn = Tolva_SpinClockNanoseconds() - iSince - iTests;
    if (iOwn < 0)
        iOwn = 0;
    int64_t iSetUp = Local::tl_iIslandSetUpEnd != 0 ? Local::tl_iIslandSetUpEnd - iSince - Local::tl_iIslandSetUpTests : 0;
    if (iSetUp < 0)
        iSetUp = 0;
    // Taken after the clock is read, so waiting for the lock is not counted as island time.
    std::lock_guard<std::mutex> xLock(Local::g_xIslandLock);
    // Islands are ranked by their own share, not by elapsed time; on a tie the first one recorded
    // stays.
    if (iOwn > Local::g_iStepLargest)
    {
        Local::g_iStepLargest = iOwn;
        Local::g_iStepLargestTests = iTests;
        Local::g_iStepLargestSetUp = iSetUp;
    }
}

void Tolva_Physics_StepTimes::Test_Reset()
{
    namespace Local = Tolva_Physics_StepTimes_Local;
    Local::g_bOn.store(false, std::memory_order_relaxed);
    Local::g_xOwnThread = std::thread::id();
    Local::g_xTotals = Totals();
    Local::g_iUpdateStart = Local::g_iUpdateShared = 0;
    Local::g_iStepLargest = Local::g_iStepLargestTests = Local::g_iStepLargestSetUp = 0;
    // Reaches the calling thread's counters only; other threads clear theirs in BeginIsland.
    Local::tl_iIslandTests = Local::tl_iIslandSetUpEnd = Local::tl_iIslandSetUpTests = 0;
}
