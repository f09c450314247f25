// ZT_Multiplayer_Neighbours' default end-of-level statistics: the
// statistics' end-of-game records, packed as they travel, the records
// received handed to the mission-complete page, and the page's end state.
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Multiplayer_Neighbours.h"

#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_InGame_MissionComplete.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Multiplayer_Game.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker.h"

// Moves end-of-level statistics between the tracker and the mission-complete page. For sending, a
// local record is filled first and then packed into the caller's fixed buffer, 24 bytes for
// campaign and 28 for survival. On receipt, the message type picks the path to the page.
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

void ZT_Multiplayer_Neighbours::ReceiveEndLevelStats(unsigned int uType, void const* pData, unsigned int uSize)
{
    if (uType == ZT_Multiplayer_Game::kuLobbyMsgCampaignStats)
    {
        // Campaign bytes go on as received, with their size; only survival data is unpacked here.
        ZT_FrontEnd_InGame_MissionComplete::SetPlayerCampaignData(pData, uSize);
        return;
    }
    ZT_StatTracker::LobbySurvivalStatData xRecord;
    // The type is tested before unpacking, so other messages are dropped unread, and a survival
    // record that fails to unpack does not reach the page.
    if (uType == ZT_Multiplayer_Game::kuLobbyMsgSurvivalStats && ZT_StatTracker::UnpackSurvivalStatData(pData, uSize, xRecord))
        ZT_FrontEnd_InGame_MissionComplete::SetPlayerSurvivalData(xRecord);
}

void ZT_Multiplayer_Neighbours::UpdateMissionEndGameState() { ZT_FrontEnd_InGame_MissionComplete::UpdateEndGameState(); }
