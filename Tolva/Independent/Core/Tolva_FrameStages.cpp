/*
 * Runs the steps of a frame one by one, times each, and turns the times into a printed account of
 * the heaviest frame, the means and a lower bound for a frame. ExecuteTimed supplies the data: it
 * fills the current frame's list, adds it to totals kept in running order and copies it when it is
 * the heaviest so far. The getters and PrintHeaviest read that state, which is global and has no
 * lock. Initialise comes before the first timed frame, because it sets the skip count and switches
 * on the physics times; PrintHeaviest comes before Shutdown, which empties the lists.
 */
#include "Tolva/Independent/Core/Tolva_FrameStages.h"

#include "Tolva/Independent/Core/Tolva_CommandLine.h"
#include "Tolva/Independent/Core/Tolva_MainLoop.h"
#include "Tolva/Independent/Core/Tolva_MainLoop_Default.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Physics/Tolva_Physics_StepTimes.h"

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <vector>

namespace Tolva_FrameStages_Local
{
namespace
{
// One step's time: a single run in the current and heaviest lists, a sum over the measured frames
// in the totals.
struct StepTime
{
    unsigned int uID = 0;
    float fMS = 0.0f;
};

// Holds only the pointer to the name, so the text must live as long as the entry.
struct StepName
{
    unsigned int uID;
    char const* szName;
};

#define TOLVA_FRAMESTAGES_NAMED(ID, NAME, FUNCTION, FLAGS) {Tolva_MainLoop_StepID::ID, NAME},
// A fixed step takes its name from its identifier without the first two characters, so
// kuNXOSUpdate would give NXOSUpdate.
#define TOLVA_FRAMESTAGES_FIXED(ID, VALUE, FUNCTION, FLAGS) {Tolva_MainLoop_StepID::ID, #ID + 2},
// Each macro entry ends in its own comma, so the last entry can follow the list directly.
constexpr StepName kaxFrameStageNames[] = {TOLVA_MAINLOOP_DEFAULT_STEPS(TOLVA_FRAMESTAGES_NAMED, TOLVA_FRAMESTAGES_FIXED){
    Tolva_MainLoop_StepID::kuNXOSUpdate, "NXOSUpdate"}};
#undef TOLVA_FRAMESTAGES_NAMED
#undef TOLVA_FRAMESTAGES_FIXED

bool g_bFrameStagesOn = false;
unsigned int g_uFrameStagesSkip = 0;
// Counts the skipped frames too, so a frame's number in the printout is its place in the whole
// run, starting at 1.
unsigned int g_uFrameStagesFrames = 0;
unsigned int g_uFrameStagesHeaviestFrame = 0;
// Below zero means no frame was measured yet. Even a frame of 0 ms beats it, and PrintHeaviest
// tests for it.
float g_fFrameStagesHeaviestMS = -1.0f;
double g_dFrameStagesTotalMS = 0.0;
// Physics updates the pool ran inline in the step that starts them (on this
// thread, so in that step's time), over the measured frames.
double g_dFrameStagesInlinePhysicsMS = 0.0;
std::vector<StepTime> g_axFrameStagesCurrent;
std::vector<StepTime> g_axFrameStagesHeaviest;
// Each measured step's summed time, in the order the steps first ran.
std::vector<StepTime> g_axFrameStagesTotals;
std::vector<StepName> g_axFrameStagesGivenNames;

// Steps run in the same order every frame, so each is looked for from just
// after the last one found; a step not yet seen goes in there.
void AddToTotals(std::vector<StepTime> const& raxFrame)
{
    size_t uHint = 0;
    for (StepTime const& rxStep : raxFrame)
    {
        size_t const uCount = g_axFrameStagesTotals.size();
        size_t uFound = uCount;
        for (size_t uTried = 0; uTried < uCount && uFound == uCount; ++uTried)
        {
            // The search wraps round, so a step that now runs earlier is still found. With no
            // totals the loop is not entered, so uCount is never 0 here.
            size_t const u = (uHint + uTried) % uCount;
            if (g_axFrameStagesTotals[u].uID == rxStep.uID)
                uFound = u;
        }
        if (uFound == uCount)
        {
            // With totals A, B, D and a frame A, B, C, D, the hint is 2 when C comes: C goes in at
            // 2, D moves to 3, and D is then found at the first try.
            uFound = uHint;
            g_axFrameStagesTotals.insert(g_axFrameStagesTotals.begin() + static_cast<std::ptrdiff_t>(uFound), {rxStep.uID, 0.0f});
        }
        // A step that runs twice in one frame adds both times to its single entry.
        g_axFrameStagesTotals[uFound].fMS += rxStep.fMS;
        uHint = uFound + 1;
    }
}

// Gives the first entry of the identifier, and 0 when the step is not in the list, for example
// because it did not run in the heaviest frame.
float TimeIn(std::vector<StepTime> const& raxSteps, unsigned int uID)
{
    for (StepTime const& rxStep : raxSteps)
        if (rxStep.uID == uID)
            return rxStep.fMS;
    return 0.0f;
}

void PrintStepLine(char const* szPrefix, unsigned int uID, char const* szTimes)
{
    if (char const* szName = Tolva_FrameStages::GetStepName(uID))
        Tolva_CommandConsole::Printf("%s %s %s", szPrefix, szName, szTimes);
    else
        Tolva_CommandConsole::Printf("%s step 0x%08X %s", szPrefix, uID, szTimes);
}

// The least a measured frame could take with any number of workers, from the
// means: the main thread's own steps (all but its wait for the physics step,
// and without the physics updates the pool ran on this thread), of which
// those between the physics step's start and its wait run beside the step,
// and the step's own floor (its serial part and largest islands).
void PrintFloor(unsigned int uMeasured)
{
    Tolva_Physics_StepTimes::Totals const xPhysics = Tolva_Physics_StepTimes::Get();
    // Without a measured frame the means would divide by 0, and without physics updates there is
    // no physics floor to set against the main thread.
    if (uMeasured == 0 || xPhysics.uUpdates == 0)
        return;
    double const dFrames = static_cast<double>(uMeasured);
    // Turns a sum of nanoseconds into mean milliseconds per frame: 300,000,000 ns over 100 frames
    // give 3 ms.
    double const dToMS = 1e-6 / dFrames;
    double dOwn = g_dFrameStagesTotalMS / dFrames;
    double dBeside = 0.0;
    bool bBeside = false;
    for (StepTime const& rxTotal : g_axFrameStagesTotals)
    {
        double const dMean = static_cast<double>(rxTotal.fMS) / dFrames;
        // This relies on the totals being in running order. The wait is tested first, so it never
        // counts as beside; the start sets the flag only after its own turn, so it counts as own
        // time but not as beside.
        if (rxTotal.uID == Tolva_MainLoop_StepID::kuPhysicsUpdateLateEnd)
        {
            dOwn -= dMean;
            bBeside = false;
        }
        else if (bBeside)
            dBeside += dMean;
        if (rxTotal.uID == Tolva_MainLoop_StepID::kuPhysicsUpdateLateStart)
            bBeside = true;
    }
    double const dInline = g_dFrameStagesInlinePhysicsMS / dFrames;
    // The inline updates are physics work, which the physics floor covers; left in, they would
    // count twice.
    dOwn -= dInline;
    if (dOwn < 0.0)
        dOwn = 0.0;
    double const dSerial = static_cast<double>(Tolva_Physics_StepTimes::GetSerialNanoseconds(xPhysics)) * dToMS;
    double const dIsland = static_cast<double>(xPhysics.iLargestIslandNanoseconds) * dToMS;
    double const dPhysics = dSerial + dIsland;
    // The steps beside the physics overlap it, so only the longer of the two counts. With own 10,
    // beside 4 and physics 6 the floor is 10 - 4 + 6 = 12 ms; with physics 3 it is 10 ms.
    double const dFloor = dOwn - dBeside + std::max(dBeside, dPhysics);
    Tolva_CommandConsole::Printf("Frame floor: %.3f ms (main thread's own steps %.3f ms, %.3f ms of them beside the "
                                 "physics step; physics floor %.3f ms)",
                                 dFloor, dOwn, dBeside, dPhysics);
    Tolva_CommandConsole::Printf("Frame physics: %.3f ms, %.3f ms inline, %.2f steps, serial %.3f ms, largest islands "
                                 "%.3f ms (set-up %.3f ms), their pair tests %.3f ms",
                                 static_cast<double>(xPhysics.iUpdateNanoseconds) * dToMS, dInline,
                                 static_cast<double>(xPhysics.uSteps) / dFrames, dSerial, dIsland,
                                 static_cast<double>(xPhysics.iLargestIslandSetUpNanoseconds) * dToMS,
                                 static_cast<double>(xPhysics.iLargestIslandTestsNanoseconds) * dToMS);
}
} // namespace
} // namespace Tolva_FrameStages_Local

void Tolva_FrameStages::Initialise()
{
    using namespace Tolva_FrameStages_Local;
    unsigned int uSkip = 0;
    // The presence of the argument switches the timing on, so a value of 0 means on with no frame
    // skipped.
    g_bFrameStagesOn = Tolva_CommandLine::GetUintArgument("framestages", &uSkip);
    g_uFrameStagesSkip = uSkip;
    g_uFrameStagesFrames = 0;
    g_uFrameStagesHeaviestFrame = 0;
    g_fFrameStagesHeaviestMS = -1.0f;
    g_dFrameStagesTotalMS = 0.0;
    g_dFrameStagesInlinePhysicsMS = 0.0;
    g_axFrameStagesCurrent.clear();
    g_axFrameStagesHeaviest.clear();
    g_axFrameStagesTotals.clear();
    if (g_bFrameStagesOn)
        Tolva_Physics_StepTimes::SetOn(true);
}

void Tolva_FrameStages::Shutdown()
{
    using namespace Tolva_FrameStages_Local;
    // Tested before the flag is cleared below, so the physics times are switched off only if
    // Initialise switched them on.
    if (g_bFrameStagesOn)
        Tolva_Physics_StepTimes::SetOn(false);
    g_bFrameStagesOn = false;
    g_axFrameStagesCurrent = {};
    g_axFrameStagesHeaviest = {};
    // The frame counters stay, so GetMeasuredFrames answers as before, while GetMeanMS gives 0
    // from here on.
    g_axFrameStagesTotals = {};
    g_axFrameStagesGivenNames = {};
}

void Tolva_FrameStages::Test_Reset()
{
    Shutdown();
    using namespace Tolva_FrameStages_Local;
    g_uFrameStagesSkip = g_uFrameStagesFrames = g_uFrameStagesHeaviestFrame = 0;
    g_fFrameStagesHeaviestMS = -1.0f;
    g_dFrameStagesTotalMS = 0.0;
    g_dFrameStagesInlinePhysicsMS = 0.0;
}

void Tolva_FrameStages::NameStep(unsigned int uID, char const* szName)
{
    using namespace Tolva_FrameStages_Local;
    for (StepName& rxName : g_axFrameStagesGivenNames)
        if (rxName.uID == uID)
        {
            rxName.szName = szName;
            return;
        }
    g_axFrameStagesGivenNames.push_back({uID, szName});
}

// The comparison keeps the unsigned difference from wrapping: with 100 frames to skip, frame 30
// gives 0 and frame 130 gives 30.
unsigned int Tolva_FrameStages::GetMeasuredFrames()
{
    using namespace Tolva_FrameStages_Local;
    return g_uFrameStagesFrames > g_uFrameStagesSkip ? g_uFrameStagesFrames - g_uFrameStagesSkip : 0u;
}

// Divides by all measured frames, not by those in which the step ran: 2 ms in 5 of 10 frames is a
// mean of 1 ms.
float Tolva_FrameStages::GetMeanMS(unsigned int uID)
{
    using namespace Tolva_FrameStages_Local;
    unsigned int const uMeasured = GetMeasuredFrames();
    return uMeasured ? TimeIn(g_axFrameStagesTotals, uID) / static_cast<float>(uMeasured) : 0.0f;
}

bool Tolva_FrameStages::IsEnabled() { return Tolva_FrameStages_Local::g_bFrameStagesOn; }

// The built-in table is searched first, so a name given to one of its identifiers by NameStep is
// not used.
char const* Tolva_FrameStages::GetStepName(unsigned int uID)
{
    for (Tolva_FrameStages_Local::StepName const& rxName : Tolva_FrameStages_Local::kaxFrameStageNames)
        if (rxName.uID == uID)
            return rxName.szName;
    for (Tolva_FrameStages_Local::StepName const& rxName : Tolva_FrameStages_Local::g_axFrameStagesGivenNames)
        if (rxName.uID == uID)
            return rxName.szName;
    return nullptr;
}

void Tolva_FrameStages::ExecuteTimed(Tolva_FunctionSequencer const& rxSequence, unsigned int uMask)
{
    using namespace Tolva_FrameStages_Local;
    using Clock = std::chrono::steady_clock;
    g_axFrameStagesCurrent.clear();
    float fTotal = 0.0f;
    int64_t iInline = 0;
    for (Tolva_FunctionSequencer::Step const& rxStep : rxSequence.GetSteps())
    {
        // A step that is disabled or shares no flag bit with the mask leaves no entry at all, not
        // an entry of 0.
        if (!rxStep.m_bEnabled || (rxStep.m_uFlags & uMask) == 0)
            continue;
        bool const bPhysicsStart = rxStep.m_uID == Tolva_MainLoop_StepID::kuPhysicsUpdateLateStart;
        // The counter only grows while updates run, so taking it off before and adding it after
        // leaves the difference: 5,000,000 then 8,000,000 ns add 3,000,000 ns.
        if (bPhysicsStart)
            iInline -= Tolva_Physics_StepTimes::GetOwnThreadUpdateNanoseconds();
        Clock::time_point const xStart = Clock::now();
        rxStep.m_xCallback.Execute();
        // The step may still be running on a worker: only the sum this
        // thread adds to is read.
        if (bPhysicsStart)
            iInline += Tolva_Physics_StepTimes::GetOwnThreadUpdateNanoseconds();
        float const fMS = std::chrono::duration<float, std::milli>(Clock::now() - xStart).count();
        g_axFrameStagesCurrent.push_back({rxStep.m_uID, fMS});
        fTotal += fMS;
    }
    // The count goes up first, so with a skip of N the first measured frame is N + 1.
    if (++g_uFrameStagesFrames <= g_uFrameStagesSkip)
    {
        Tolva_Physics_StepTimes::Reset();   // the physics updates of measured frames only
        return;
    }
    g_dFrameStagesTotalMS += fTotal;
    g_dFrameStagesInlinePhysicsMS += static_cast<double>(iInline) * 1e-6;
    AddToTotals(g_axFrameStagesCurrent);
    // The strict comparison keeps the earliest of equally heavy frames.
    if (fTotal > g_fFrameStagesHeaviestMS)
    {
        g_fFrameStagesHeaviestMS = fTotal;
        g_uFrameStagesHeaviestFrame = g_uFrameStagesFrames;
        g_axFrameStagesHeaviest = g_axFrameStagesCurrent;
    }
}

void Tolva_FrameStages::PrintHeaviest()
{
    using namespace Tolva_FrameStages_Local;
    // Past this test at least one frame was measured, so the subtraction below cannot wrap and the
    // divisions have no 0.
    if (!g_bFrameStagesOn || g_fFrameStagesHeaviestMS < 0.0f)
        return;
    unsigned int const uMeasured = g_uFrameStagesFrames - g_uFrameStagesSkip;
    Tolva_CommandConsole::Printf("Frame stages: heaviest of %u frames is frame %u, %.2f ms against %.1f ms (mean %.2f ms)", uMeasured,
                                 g_uFrameStagesHeaviestFrame, static_cast<double>(g_fFrameStagesHeaviestMS),
                                 static_cast<double>(kfFrameBudgetMS), g_dFrameStagesTotalMS / uMeasured);
    std::vector<StepTime> axSorted = g_axFrameStagesHeaviest;
    // Sorts a copy; steps of equal time keep the order in which they ran.
    std::stable_sort(axSorted.begin(), axSorted.end(), [](StepTime const& a, StepTime const& b) { return a.fMS > b.fMS; });
    char acTimes[96];
    for (size_t u = 0; u < axSorted.size() && u < kuPrintedSteps; ++u)
    {
        std::snprintf(acTimes, sizeof(acTimes), "%.2f ms", static_cast<double>(axSorted[u].fMS));
        PrintStepLine("Frame stage:", axSorted[u].uID, acTimes);
    }
    for (StepTime const& rxTotal : g_axFrameStagesTotals)
    {
        float const fHeaviest = TimeIn(g_axFrameStagesHeaviest, rxTotal.uID);
        float const fMean = rxTotal.fMS / static_cast<float>(uMeasured);
        // A step is left out only when both times are small: 0.001 ms in the heaviest frame with a
        // mean of 0.020 ms is still printed.
        if (fHeaviest < kfPrintedStepMS && fMean < kfPrintedStepMS)
            continue;
        std::snprintf(acTimes, sizeof(acTimes), "heaviest %.3f ms, mean %.3f ms", static_cast<double>(fHeaviest), static_cast<double>(fMean));
        PrintStepLine("Frame step:", rxTotal.uID, acTimes);
    }
    PrintFloor(uMeasured);
}
