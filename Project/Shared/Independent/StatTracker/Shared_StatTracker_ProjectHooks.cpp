// Neutral project hooks of the statistics store: weak, so the game's own
// definitions replace them at link time.
#include "Project/Shared/Independent/StatTracker/Shared_StatTracker.h"
#include "Project/Shared/Independent/StatTracker/Shared_StatTracker_Statistic.h"

#define SHARED_NEUTRAL_HOOK __attribute__((weak))

SHARED_NEUTRAL_HOOK void Shared_StatTracker_Statistic::Project_StatisticChanged(unsigned int, Tolva_Value const&,
                                                                                Tolva_Value const&)
{
}
SHARED_NEUTRAL_HOOK void Shared_StatTracker_Statistic::Project_StatisticChanged(
    unsigned int, Tolva_Value const&, Tolva_Value const&, Shared_StatTracker_EventAttributeData const&)
{
}
SHARED_NEUTRAL_HOOK void Shared_StatTracker::Project_SetCurrentLevel(unsigned int) {}
SHARED_NEUTRAL_HOOK void Shared_StatTracker::Project_EndCurrentLevel(bool) {}
SHARED_NEUTRAL_HOOK void Shared_StatTracker::Project_AddConsoleCmdsAndVars() {}
