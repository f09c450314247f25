/*
 * Passes the in-game pages' questions and requests on to the systems that own the answers, behind
 * one object that can be replaced. Callers go through Get, which gives the installed object or,
 * when there is none, a built-in default. Most methods forward directly; the others turn a missing
 * blueprint, text or catalogue entry into null or 0, so callers have one value to test. The
 * collectible queries depend on the mission hash the pause page stores when it opens.
 * Mission-complete state is written twice, to this object and to the page, and both copies must
 * change together.
 */
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_Multiplayer.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_Lobby2.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_InGame_Neighbours.h"

#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_InGame_MissionComplete.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_Core.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_Catalogue.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_InGame_Pause.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_TopDownMapControlMap.h"
#include "Project/Tamber4/Game/Independent/Levels/ZT_Levels.h"
#include "Project/Tamber4/Game/Independent/LoadAndSave/ZT_SaveGame.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_CallTrace.h"
#include "Tolva/Independent/Core/Tolva_HashedLocalisedText.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Entity/Triggers/Tolva_ServerEntity_ActionTrigger.h"
#include "Tolva/Independent/FSFX/Tolva_FullScreenSFX_System.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_FMV_System.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_MessageBox.h"
#include "Tolva/Independent/Sound/Tolva_Dynamic_Music_System.h"

namespace ZT_FrontEnd_InGame_Neighbours_Local
{
namespace
{
// Not owned. Null selects the default object in Get.
ZT_FrontEnd_InGame_Neighbours* g_pxNeighbours = nullptr;
constexpr unsigned int kuHUDBlueprintType = 0x000194F7u;
constexpr unsigned int kuGameOverMusicBlueprint = 0x94FD5E8Fu;
constexpr unsigned int kuGameOverMusicParameter = 0x692715B7u;
constexpr unsigned int kuMenuTextPage = 0x0033155Fu;
// Turns the catalogue's not-in-table marker into 0. Passed on as it is, the marker would look like
// a real count to callers that test for non-zero or compare found with total.
unsigned int CatalogueCount(unsigned int uCount) { return uCount == ZT_FrontEnd_Collectibles::kuNotInTable ? 0u : uCount; }
} // namespace
} // namespace ZT_FrontEnd_InGame_Neighbours_Local

ZT_FrontEnd_InGame_Neighbours& ZT_FrontEnd_InGame_Neighbours::Get()
{
    // Built on the first call even if a replacement is already installed. It lives until the
    // program ends, so the state it keeps survives a replacement being installed and removed
    // again.
    static ZT_FrontEnd_InGame_Neighbours s_xDefault;
    return ZT_FrontEnd_InGame_Neighbours_Local::g_pxNeighbours ? *ZT_FrontEnd_InGame_Neighbours_Local::g_pxNeighbours : s_xDefault;
}

// Stores only the pointer, so the object must outlive its installation: call Set(nullptr) before
// destroying it. A reference taken from Get earlier still refers to the previous object.
void ZT_FrontEnd_InGame_Neighbours::Set(ZT_FrontEnd_InGame_Neighbours* pxNeighbours)
{
    ZT_FrontEnd_InGame_Neighbours_Local::g_pxNeighbours = pxNeighbours;
}

float ZT_FrontEnd_InGame_Neighbours::GetMapControlMapValue(unsigned int uAction) const
{
    return ZT_FrontEnd_TopDownMapControlMap::GetMapControlMapValue(uAction);
}

// Asks about the level whose hash the pause page stored on opening, not about the mission running
// now. The two count queries below use the same hash, so the three answers always concern one
// level.
bool ZT_FrontEnd_InGame_Neighbours::HasCollectibleLevelData() const
{
    return ZT_FrontEnd_Collectibles::GetCollectibleLevelData(ZT_FrontEnd_InGame_Pause::s_uCurrentMissionHash) != nullptr;
}

unsigned int ZT_FrontEnd_InGame_Neighbours::GetCollectiblesInLevel(unsigned int uType) const
{
    return ZT_FrontEnd_InGame_Neighbours_Local::CatalogueCount(ZT_FrontEnd_Collectibles::GetTotalCollectiblesInLevelByType(ZT_FrontEnd_InGame_Pause::s_uCurrentMissionHash, uType));
}

unsigned int ZT_FrontEnd_InGame_Neighbours::GetFoundCollectiblesInLevel(unsigned int uType) const
{
    return ZT_FrontEnd_InGame_Neighbours_Local::CatalogueCount(ZT_FrontEnd_Collectibles::GetFoundCollectiblesInLevelByType(ZT_FrontEnd_InGame_Pause::s_uCurrentMissionHash, uType));
}

void ZT_FrontEnd_InGame_Neighbours::InitialiseCollectibleCatalogue()
{
    TOLVA_TRACED_CALL(ZT_FrontEnd_Collectibles::Initialise());
}
void ZT_FrontEnd_InGame_Neighbours::ShutdownCollectibleCatalogue()
{
    TOLVA_TRACED_CALL(ZT_FrontEnd_Collectibles::Shutdown());
}
bool ZT_FrontEnd_InGame_Neighbours::IsGameEnding() const { return ZT_Settings::s_bGameEnding; }
bool ZT_FrontEnd_InGame_Neighbours::AnyPlayerPaused() const { return ZT_Game_Core::AnyPlayerPaused(); }
bool ZT_FrontEnd_InGame_Neighbours::IsGamePaused() const { return ZT_Game_Core::IsPaused(); }
bool ZT_FrontEnd_InGame_Neighbours::OtherPlayerResumed() const { return ZT_Game_Core::OtherPlayerResumed(); }
// Not the opposite of IsMultiplayerOrCoop: a co-op game is false here and true there. A session
// that is flagged single player and is also co-op counts as co-op in both.
bool ZT_FrontEnd_InGame_Neighbours::IsAdversarial() const { return !ZT_Settings::s_bIsSinglePlayer && !ZT_Settings::IsCoop(); }
bool ZT_FrontEnd_InGame_Neighbours::IsMultiplayerOrCoop() const { return !ZT_Settings::s_bIsSinglePlayer || ZT_Settings::IsCoop(); }
bool ZT_FrontEnd_InGame_Neighbours::IsSoloSurvival() const { return ZT_Settings::IsSoloSurvival(); }
bool ZT_FrontEnd_InGame_Neighbours::IsCampaignCOOPWithClient() const { return ZT_Settings::IsCampaignCOOPWithClient(); }

// The playing state can hold while the screen is still fading, so both conditions are needed.
bool ZT_FrontEnd_InGame_Neighbours::IsPlayingAndFadeComplete() const
{
    return ZT_Game::GetGameState() == ZT_Game::GetPlayingState() && Tolva_FullScreenSFX_System::IsFadeComplete();
}

bool ZT_FrontEnd_InGame_Neighbours::IsFinishingPlaying() const { return ZT_Game::GetGameState() == ZT_Game::GetFinishingPlayingState(); }
float ZT_FrontEnd_InGame_Neighbours::GetUnscaledLocalTime() const { return Tolva_Timers::GetLocalUnscaledTime(); }
unsigned int ZT_FrontEnd_InGame_Neighbours::GetBaseMissionHash() const { return ZT_Settings::s_xBaseMissionHashID; }
void ZT_FrontEnd_InGame_Neighbours::SetGameTimeScale(float fScale) { Tolva_Timers::SetGameTimeScale(fScale); }
bool ZT_FrontEnd_InGame_Neighbours::HasLocalPlayer() const { return ZT_Game_Core::GetLocalPlayer() != nullptr; }

// Without a local player the message is dropped silently; callers that need to know should ask
// HasLocalPlayer first.
void ZT_FrontEnd_InGame_Neighbours::SendPlayerPausedMessage(bool bPaused)
{
    if (ZT_Player* const pxPlayer = ZT_Game_Core::GetLocalPlayer())
        pxPlayer->SendPlayerPausedMessage(bPaused);
}

bool ZT_FrontEnd_InGame_Neighbours::IsLobbyRequested() const { return ZT_FrontEnd_Lobby2::IsRequested(); }
bool ZT_FrontEnd_InGame_Neighbours::IsScoreboardOpen() const { return ZT_Settings::Neighbours().IsScoreboardOpen(); }
void ZT_FrontEnd_InGame_Neighbours::RequestSpamBox() { ZT_FrontEnd_Multiplayer::RequestSpamBox(); }
void ZT_FrontEnd_InGame_Neighbours::ReleaseSpamBox(bool bInstant) { ZT_FrontEnd_Multiplayer::ReleaseSpamBox(bInstant); }
void ZT_FrontEnd_InGame_Neighbours::TriggerAction(unsigned int uKey) { Tolva_ServerEntity_ActionTrigger::TriggerAction(uKey); }

// Gives 0 when the music blueprint is not found. ActivateMusicTrigger passes on whatever it is
// given, so it is for the caller to test for 0 between the two calls.
unsigned int ZT_FrontEnd_InGame_Neighbours::GetGameOverMusicTrigger() const
{
    using namespace ZT_FrontEnd_InGame_Neighbours_Local;
    Tolva_Blueprint const* const pxBlueprint = Tolva_Blueprint_System::GetBlueprintByHashID(kuHUDBlueprintType, kuGameOverMusicBlueprint);
    return pxBlueprint ? pxBlueprint->GetParameterAsHash(kuGameOverMusicParameter, 0) : 0;
}

void ZT_FrontEnd_InGame_Neighbours::ActivateMusicTrigger(unsigned int uTrigger) { Tolva_Dynamic_Music_System::ActivateTrigger(uTrigger, nullptr); }
bool ZT_FrontEnd_InGame_Neighbours::IsVideoCompletedOrErrored(int iHandle) const { return Tolva_GUIMenu_FMV_System::IsCompletedOrErrored(iHandle); }

// Either sign is enough: a box in the active list, or the message box page being open even though
// the list is empty.
bool ZT_FrontEnd_InGame_Neighbours::AnyMessageBoxActive() const
{
    return !Tolva_GUIMenu_MessageBox_System::GetActiveList().empty() || Tolva_GUIMenu_MessageBox_System::IsMsgBoxMenuPageOpen();
}

void ZT_FrontEnd_InGame_Neighbours::CloseAllMessageBoxes() { Tolva_GUIMenu_MessageBox_System::CloseAllMessageBoxes(); }
void ZT_FrontEnd_InGame_Neighbours::SetGameOverSaveMenu(bool bGameOver) { ZT_SaveGame::SetGameOverSaveMenu(bGameOver); }

// Starts the exit in the core, then records in both places that the player asked for it. The mark
// stays until ClearManualExitFlag; without it the page could not tell a chosen exit from a
// finished mission.
void ZT_FrontEnd_InGame_Neighbours::ManualGameExit()
{
    ZT_Core::ManualGameExit();
    m_bWasManualExit = true;
    ZT_FrontEnd_InGame_MissionComplete::SetManualExit(true);
}

// The member serves GetMissionCompleteSubtitle and the second call serves the page. An override
// that does not call this version must tell the page itself.
void ZT_FrontEnd_InGame_Neighbours::SetMissionCompleteSubtitle(unsigned int uTextHash)
{
    m_uMissionCompleteSubtitle = uTextHash;
    ZT_FrontEnd_InGame_MissionComplete::SetSubtitleTextHash(uTextHash);
}

// Works in one direction: no method of this class sets the member back to false.
void ZT_FrontEnd_InGame_Neighbours::SetCanContinueToLoading()
{
    m_bCanContinueToLoading = true;
    ZT_FrontEnd_InGame_MissionComplete::SetCanContinueToLoading();
}

// Resets both copies that ManualGameExit set. Clearing just one would leave this object and the
// page disagreeing about how the game ended.
void ZT_FrontEnd_InGame_Neighbours::ClearManualExitFlag()
{
    m_bWasManualExit = false;
    ZT_FrontEnd_InGame_MissionComplete::SetManualExit(false);
}

// Checks that the hash exists in the menu text page before fetching it, so an unknown hash gives
// null. Callers must test for null before using the result as a format.
wchar_t const* ZT_FrontEnd_InGame_Neighbours::GetMenuText(unsigned int uTextHash) const
{
    using namespace ZT_FrontEnd_InGame_Neighbours_Local;
    return Tolva_HashedLocalisedText::IsValidString(kuMenuTextPage, uTextHash) ? Tolva_HashedLocalisedText::GetString(kuMenuTextPage, uTextHash)
                                                                               : nullptr;
}

// The counter goes up before the save and takes no notice of its outcome, so it counts requests
// and not successful saves.
void ZT_FrontEnd_InGame_Neighbours::SaveProfile()
{
    ++m_uProfileSaves;
    ZT_SaveGame::SaveSlot(0);
}

// A negative index means the mission has no image; the pause page's image command checks for that.
int ZT_FrontEnd_InGame_Neighbours::GetMissionImage1Index(unsigned int uMission) const
{
    return ZT_Levels_BP_Wrapper(uMission).GetMissionImage1Index();
}

wchar_t const* ZT_FrontEnd_InGame_Neighbours::GetLevelName(unsigned int uMission) const
{
    return ZT_Levels_BP_Wrapper(uMission).GetLocalisedStringName();
}
