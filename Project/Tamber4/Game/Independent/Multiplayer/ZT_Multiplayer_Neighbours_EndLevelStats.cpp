// ZT_Multiplayer_Neighbours' default end-of-level statistics: the
// statistics' end-of-game records, packed as they travel.
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Multiplayer_Neighbours.h"

#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker.h"

void ZT_Multiplayer_Neighbours::FillCampaignStats(unsigned char (&raucOut)[24])
{
    ZT_StatTracker::LobbyCampaignStatData xRecord;
    ZT_StatTracker::FillEndGameCampaignData(xRecord);
    ZT_StatTracker::PackCampaignStatData(xRecord, raucOut);
}

void ZT_Multiplayer_Neighbours::FillSurvivalStats(unsigned char (&raucOut)[28], bool bLost)
{
    ZT_StatTracker::LobbySurvivalStatData xRecord;
    ZT_StatTracker::FillEndGameSurvivalData(xRecord, bLost);
    ZT_StatTracker::PackSurvivalStatData(xRecord, raucOut);
}
