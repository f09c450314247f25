#include "Tolva/Independent/Core/Tolva_FrameStages.h"

#include "Tolva/Independent/Core/Tolva_CommandLine.h"
#include "Tolva/Independent/Core/Tolva_MainLoop.h"
#include "Tolva/Independent/Core/Tolva_MainLoop_Default.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <algorithm>
#include <chrono>
#include <vector>

namespace Tolva_FrameStages_Local
{
namespace
{
struct StepTime
{
    unsigned int uID = 0;
    float fMS = 0.0f;
};

struct StepName
{
    unsigned int uID;
    char const* szName;
};

#define TOLVA_FRAMESTAGES_NAMED(ID, NAME, FUNCTION, FLAGS) {Tolva_MainLoop_StepID::ID, NAME},
#define TOLVA_FRAMESTAGES_FIXED(ID, VALUE, FUNCTION, FLAGS) {Tolva_MainLoop_StepID::ID, #ID + 2},
constexpr StepName kaxFrameStageNames[] = {TOLVA_MAINLOOP_DEFAULT_STEPS(TOLVA_FRAMESTAGES_NAMED, TOLVA_FRAMESTAGES_FIXED){
    Tolva_MainLoop_StepID::kuNXOSUpdate, "NXOSUpdate"}};
#undef TOLVA_FRAMESTAGES_NAMED
#undef TOLVA_FRAMESTAGES_FIXED

bool g_bFrameStagesOn = false;
unsigned int g_uFrameStagesSkip = 0;
unsigned int g_uFrameStagesFrames = 0;
unsigned int g_uFrameStagesHeaviestFrame = 0;
float g_fFrameStagesHeaviestMS = -1.0f;
double g_dFrameStagesTotalMS = 0.0;
std::vector<StepTime> g_axFrameStagesCurrent;
std::vector<StepTime> g_axFrameStagesHeaviest;
} // namespace
} // namespace Tolva_FrameStages_Local

void Tolva_FrameStages::Initialise()
{
    using namespace Tolva_FrameStages_Local;
    unsigned int uSkip = 0;
    g_bFrameStagesOn = Tolva_CommandLine::GetUintArgument("framestages", &uSkip);
    g_uFrameStagesSkip = uSkip;
    g_uFrameStagesFrames = 0;
    g_uFrameStagesHeaviestFrame = 0;
    g_fFrameStagesHeaviestMS = -1.0f;
    g_dFrameStagesTotalMS = 0.0;
    g_axFrameStagesCurrent.clear();
    g_axFrameStagesHeaviest.clear();
}

void Tolva_FrameStages::Shutdown()
{
    using namespace Tolva_FrameStages_Local;
    g_bFrameStagesOn = false;
    g_axFrameStagesCurrent = {};
    g_axFrameStagesHeaviest = {};
}

bool Tolva_FrameStages::IsEnabled() { return Tolva_FrameStages_Local::g_bFrameStagesOn; }

char const* Tolva_FrameStages::GetStepName(unsigned int uID)
{
    for (Tolva_FrameStages_Local::StepName const& rxName : Tolva_FrameStages_Local::kaxFrameStageNames)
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
    for (Tolva_FunctionSequencer::Step const& rxStep : rxSequence.GetSteps())
    {
        if (!rxStep.m_bEnabled || (rxStep.m_uFlags & uMask) == 0)
            continue;
        Clock::time_point const xStart = Clock::now();
        rxStep.m_xCallback.Execute();
        float const fMS = std::chrono::duration<float, std::milli>(Clock::now() - xStart).count();
        g_axFrameStagesCurrent.push_back({rxStep.m_uID, fMS});
        fTotal += fMS;
    }
    if (++g_uFrameStagesFrames <= g_uFrameStagesSkip)
        return;
    g_dFrameStagesTotalMS += fTotal;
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
    if (!g_bFrameStagesOn || g_fFrameStagesHeaviestMS < 0.0f)
        return;
    unsigned int const uMeasured = g_uFrameStagesFrames - g_uFrameStagesSkip;
    Tolva_CommandConsole::Printf("Frame stages: heaviest of %u frames is frame %u, %.2f ms against %.1f ms (mean %.2f ms)", uMeasured,
                                 g_uFrameStagesHeaviestFrame, static_cast<double>(g_fFrameStagesHeaviestMS),
                                 static_cast<double>(kfFrameBudgetMS), g_dFrameStagesTotalMS / uMeasured);
    std::vector<StepTime> axSorted = g_axFrameStagesHeaviest;
    std::stable_sort(axSorted.begin(), axSorted.end(), [](StepTime const& a, StepTime const& b) { return a.fMS > b.fMS; });
    for (size_t u = 0; u < axSorted.size() && u < kuPrintedSteps; ++u)
    {
        if (char const* szName = GetStepName(axSorted[u].uID))
            Tolva_CommandConsole::Printf("Frame stage: %s %.2f ms", szName, static_cast<double>(axSorted[u].fMS));
        else
            Tolva_CommandConsole::Printf("Frame stage: step 0x%08X %.2f ms", axSorted[u].uID, static_cast<double>(axSorted[u].fMS));
    }
}
