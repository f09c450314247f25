// Survival bonuses and wave challenges: the state the statistics layer keeps
// for them.
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_Survival.h"

#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_State.h"

namespace ZT_StatTracker_Survival_Local
{
namespace
{
ZT_StatTracker_SurvivalState g_xState;
} // namespace
} // namespace ZT_StatTracker_Survival_Local

ZT_StatTracker_SurvivalState& ZT_StatTracker_GetSurvivalState() { return ZT_StatTracker_Survival_Local::g_xState; }

void ZT_StatTracker_TestResetSurvival() { ZT_StatTracker_Survival_Local::g_xState = ZT_StatTracker_SurvivalState(); }
