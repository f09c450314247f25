// The statistics' online single-player statistics: a shooting-range session
// asks for a read when it starts; a new best range score writes them and
// saves the profile (slot 0). Without an online statistics object, or with
// the link down, the online operations do nothing; the profile is saved
// regardless.
#include "Project/Tamber4/Game/Independent/LoadAndSave/ZT_SaveGame.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_Neighbours.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_SurvivalNeighbours.h"
#include "Tolva/Independent/Network/Online/Tolva_SinglePlayerStats.h"

void ZT_StatTracker_Neighbours::RequestOnlineSinglePlayerStats() { Tolva_SinglePlayerStats::Read(); }

void ZT_StatTracker_SurvivalNeighbours::SaveSinglePlayerStatistics()
{
    Tolva_SinglePlayerStats::Write();
    ZT_SaveGame::SaveSlot(0);
}
