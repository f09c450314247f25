// The front end's end-of-game statistics: what the game just played earned,
// taken from the statistics layer when the game ends and popped by the
// rewards panel; shut down with the front end.
#include "Project/Tamber4/Game/Independent/Core/ZT_EndGame_Stats.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_States.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker.h"

ZT_EndGame_Stats& ZT_FrontEnd::GetEndGameStats()
{
    static ZT_EndGame_Stats s_xEndGameStats;
    return s_xEndGameStats;
}

void ZT_FrontEnd::TakeEndGameStats()
{
    ZT_EndGame_Stats& rxGameStats = ZT_StatTracker::GetEndGameStats();
    // A game's end can be reported twice (the level ends, then the player
    // leaves the game-over page by hand): the statistics' instance, already
    // shut down, has nothing more to give and must not clear what was taken.
    if (!rxGameStats.IsInitialised())
        return;
    GetEndGameStats().MoveStatsFromInstance(rxGameStats);
    rxGameStats.Shutdown();
}

void ZT_FrontEnd_Neighbours::ShutdownEndGameStats() { ZT_FrontEnd::GetEndGameStats().Shutdown(); }
