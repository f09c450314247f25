// ZT_Lobby_Neighbours' default answers from the level lists, the player
// profile, the level-play states, the item store's checksum, the file-load
// priorities, the match's broadcasts, the statistics and the "Menu" texts;
// the co-op campaign's end.
#include "Project/Tamber4/Game/Independent/Network/ZT_Lobby_Neighbours.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_Game.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemTypeStore.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_InGame.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_InGame_MissionComplete.h"
#include "Project/Tamber4/Game/Independent/Levels/ZT_Levels.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Multiplayer_GameMessageSystem.h"
#include "Project/Tamber4/Game/Independent/Network/ZT_DLC_ResourceManagement.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker.h"
#include "Tolva/Independent/Core/Tolva_HashedLocalisedText.h"
#include "Tolva/Independent/Core/Tolva_String.h"

#include <cstring>

namespace ZT_Lobby_Neighbours_Levels_Local
{
namespace
{
// The co-op campaign's second grouping of levels.
constexpr unsigned int kuCoopCampaignGrouping = 1;
// The two message types StoreMissionCompleteStats acts on. They differ in handling too: 30 is
// handed on as raw bytes, 31 is unpacked first.
constexpr unsigned int kuMsgCampaignStats = 30;
constexpr unsigned int kuMsgSurvivalStats = 31;
constexpr unsigned int kuMenuTextPage = 0x0033155Fu;   // "Menu"
} // namespace
} // namespace ZT_Lobby_Neighbours_Levels_Local

// ---- level lists -----------------------------------------------------------------------

bool ZT_Lobby_Neighbours::GetLevelFilter(unsigned int uMode, std::vector<unsigned int>& raxOut) const
{
    // Clearing first means a false result comes with an empty list, never with levels left from an
    // earlier call.
    raxOut.clear();
    ZT_Levels_Filter const* const pxFilter = ZT_Levels::GetActiveLevelsFilter(uMode);
    // No active list gives false. A list that exists but holds no levels gives true and an empty
    // vector, so the two cases can be told apart.
    if (!pxFilter)
        return false;
    raxOut.reserve(pxFilter->GetNumLevels());
    for (unsigned int u = 0; u < pxFilter->GetNumLevels(); ++u)
        raxOut.push_back(pxFilter->GetLevel(u));
    return true;
}
unsigned int ZT_Lobby_Neighbours::GetLevelVisibleName(unsigned int uMapHash) const
{
    // Hash 0 means no map here: it answers 0 without building a level wrapper.
    return uMapHash ? ZT_Levels_BP_Wrapper(uMapHash).GetVisibleName() : 0u;
}
char const* ZT_Lobby_Neighbours::GetMissionFileName(unsigned int uMapHash) const
{
    if (!uMapHash)
        return nullptr;
    ZT_Levels_BP_Wrapper const xLevel(uMapHash);
    // The name is copied into a buffer of this object because the level wrapper is gone once the
    // method returns. The next call overwrites the buffer, so a caller that needs the name for
    // longer must copy it.
    std::strncpy(m_acMissionFile, xLevel.GetMissionFile(), sizeof m_acMissionFile - 1);
    // strncpy writes no terminator when the source fills the space it is given. This last byte
    // closes the string, so a longer name is cut to one character less than the buffer's size.
    m_acMissionFile[sizeof m_acMissionFile - 1] = '\0';
    // An empty mission file name is reported as null, the same answer as for hash 0, so callers
    // have one case to test.
    return m_acMissionFile[0] ? m_acMissionFile : nullptr;
}
void ZT_Lobby_Neighbours::ResetActiveLevelFilters() { ZT_Levels::ResetActiveFilters(); }
bool ZT_Lobby_Neighbours::IsInCoopCampaignGrouping(unsigned int uMission) const
{
    using namespace ZT_Lobby_Neighbours_Levels_Local;
    ZT_Levels_Filter const* const pxFilter = ZT_Levels::GetLevelsFilterByGrouping(GAMEMODE_CAMPAIGN, kuCoopCampaignGrouping);
    // Find answers with a position, so 0 is a hit on the first level and a negative value means
    // the mission is not listed. A missing grouping counts as not listed.
    return pxFilter && pxFilter->Find(uMission) >= 0;
}

// The campaign's end: the co-op campaign's second grouping becomes the
// active list, the mission-complete screen is set up, the front end takes
// the game's end-of-game statistics (the statistics' instance is shut down
// with it) with the rank and experience they earned, and the campaign's
// end sequence is flagged.
void ZT_Lobby_Neighbours::EndCoopCampaign()
{
    using namespace ZT_Lobby_Neighbours_Levels_Local;
    // This is the same grouping that IsInCoopCampaignGrouping searches, so the list made active
    // here and the list missions are tested against stay in step.
    ZT_Levels::SetActiveFilterGrouping(GAMEMODE_CAMPAIGN, kuCoopCampaignGrouping);
    ZT_FrontEnd_InGame_MissionComplete::Initialise();
    ZT_FrontEnd_InGame::InitaliseEndGameRankAndXP();
    ZT_FrontEnd_InGame::SetCampaignEndSequence(true);
}

// ---- the profile ---------------------------------------------------------------------------

bool ZT_Lobby_Neighbours::IsCurrentLevelCompleted() const
{
    return ZT_Player::s_xPlayerProfile.GetGeneralGameSettings().HasCurrentLevelBeenCompleted();
}
void ZT_Lobby_Neighbours::RecordMissionCompleted(unsigned int uMission, unsigned int uMode, unsigned int uDifficulty)
{
    // The order changes on the way: this method takes the mission first, the profile takes the
    // mode first. All three numbers are unsigned int, so the compiler would not notice a swap.
    ZT_Player::s_xPlayerProfile.GetGeneralGameSettings().SetLevelCompleted(uMode, uMission, uDifficulty, true);
}
void ZT_Lobby_Neighbours::SetProfileCurrentMission(unsigned int uMode, unsigned int uMission)
{
    ZT_Player::s_xPlayerProfile.GetGeneralGameSettings().SetCurrentMission(uMode, uMission);
}

// ---- level play ----------------------------------------------------------------------------

unsigned int ZT_Lobby_Neighbours::GetLevelPlayState() const
{
    ZT_Game_GameState const* const pxState = ZT_Game::GetGameState();
    // Having no game state at all reads as 0, so callers need no null case of their own.
    return pxState ? pxState->GetStateIndex() : 0u;
}
void ZT_Lobby_Neighbours::RestartGame() { ZT_Game::Restart(); }
void ZT_Lobby_Neighbours::SetHostRequestedMovieSkip() { ZT_Game::SetHostRequestedFMVSkip(true); }
void ZT_Lobby_Neighbours::ContinueFromCheckpoint(char const* szFileName)
{
    // A null name is replaced by an empty one before the string is built. The extension is stored
    // first and the continue flag raised second, so the name is in place once the flag can be
    // seen.
    ZT_Game::SetEntityDataExtension(Tolva_String(szFileName ? szFileName : ""));
    ZT_Game::SetContinueFromCheckPoint(true);
}
void ZT_Lobby_Neighbours::SwitchMission(unsigned int /*uMissionHash*/, bool bContinueFromCheckpoint)
{
    // The mission hash plays no part: the flag alone picks between starting from a checkpoint and
    // reloading the current game. A caller that wants another mission must have set it elsewhere
    // beforehand.
    if (bContinueFromCheckpoint)
        ZT_Game::RequestStartCheckpointGame(true, true);
    else
        ZT_Game::ReloadCurrentGame(true);
}
void ZT_Lobby_Neighbours::ClearCheckpointBlock() { ZT_Game_Core::ClearCheckPointBlock(); }

// ---- content, messages and statistics --------------------------------------------------------

unsigned int ZT_Lobby_Neighbours::GetContentsChecksum() const { return ZT_ItemTypeStore::GetContentsChecksum(); }
bool ZT_Lobby_Neighbours::HandleFileLoadPriority(void const* pData, unsigned int uSize)
{
    // The result is the reader's own verdict on the message, passed back unchanged.
    return ZT_DLC_ResourceManagement::ReadFileLoadPriorityListMessage(pData, uSize);
}
void ZT_Lobby_Neighbours::HandleBroadcast(void const* pData, unsigned int uSize)
{
    ZT_Multiplayer_GameMessageSystem::HandleBroadcastMessage(pData, uSize);
}
void ZT_Lobby_Neighbours::StoreMissionCompleteStats(unsigned int uType, unsigned int /*uConnection*/, void const* pData,
                                                    unsigned int uSize)
{
    using namespace ZT_Lobby_Neighbours_Levels_Local;
    // The two tests are separate, and a type matches at most one of them. Any other type falls
    // through both and stores nothing.
    if (uType == kuMsgCampaignStats)
        ZT_FrontEnd_InGame_MissionComplete::SetPlayerCampaignData(pData, uSize);
    // Survival data goes through a local record, and the screen receives it only if the unpacking
    // succeeds. A message that fails to unpack is dropped, and what the screen held before stays.
    ZT_StatTracker::LobbySurvivalStatData xRecord;
    if (uType == kuMsgSurvivalStats && ZT_StatTracker::UnpackSurvivalStatData(pData, uSize, xRecord))
        ZT_FrontEnd_InGame_MissionComplete::SetPlayerSurvivalData(xRecord);
}
void ZT_Lobby_Neighbours::RecordMissionEndStatistics()
{
    ZT_StatTracker::TriggerMissionEndEvent();
    ZT_StatTracker::UpdateStatsAtExitFromPlay(true);
}

wchar_t const* ZT_Lobby_Neighbours::GetMenuText(unsigned int uHash) const
{
    using namespace ZT_Lobby_Neighbours_Levels_Local;
    // The text is asked for only after the page and hash are known to be valid. An unknown hash
    // gives null, so a caller must be ready to have no text to show.
    return Tolva_HashedLocalisedText::IsValidString(kuMenuTextPage, uHash) ? Tolva_HashedLocalisedText::GetString(kuMenuTextPage, uHash)
                                                                           : nullptr;
}
