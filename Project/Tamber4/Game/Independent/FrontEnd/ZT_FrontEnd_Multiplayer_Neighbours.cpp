/*
 * Answers the multiplayer pages' questions by forwarding them to the game's and engine's static
 * systems. Callers go through Get, which hands out the installed object or a built-in default, and
 * since the methods are virtual a replacement can override a few and inherit the rest. Many
 * methods are a single call; the others turn missing pages, texts, blueprints, sounds or
 * statistics into a null, a false, a zero or no action. The only state kept at file level is the
 * pointer to the installed object, and sound handles stay with the caller.
 */
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_Multiplayer_Neighbours.h"

#include "Project/Tamber4/Game/Independent/Entity/CommandPost/ZT_ClientEntity_CommandPostVolume.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Core.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_InGame_MissionComplete.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_Lobby2.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_InGame_Neighbours.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDHandler.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Multiplayer_Game.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Multiplayer_GameMessageSystem.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Multiplayer_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Multiplayer_ScoreBoard.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker.h"
#include "Tolva/Independent/Network/Online/Tolva_Chat_System.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_Colour.h"
#include "Tolva/Independent/Core/Tolva_HashedLocalisedText.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Image.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_ListBox.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Menu_Page.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_System.h"
#include "Tolva/Independent/Rendering/Tolva_TiledTextureManagement.h"
#include "Tolva/Independent/Sound/Tolva_Dynamic_Music_System.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Event.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Event_System.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Mixer_System.h"

#include <cmath>

namespace ZT_FrontEnd_Multiplayer_Neighbours_Local
{
namespace
{
constexpr unsigned int kuMPMenuTextPage = 0x0033155Fu; // "Menu"
// Compared with the widget's GetType before the cast in ActiveListBox, so it has to stay equal to
// the type number list boxes report.
constexpr unsigned int kuMPListBoxType = 2010;
constexpr unsigned int kuMPNoOwner = 999;
// Borrowed, not owned: it is not deleted here, so the installed object must outlive its
// installation.
ZT_FrontEnd_Multiplayer_Neighbours* g_pxMPNeighbours = nullptr;

// Finds the list box that is the page's active widget at this moment. The result is null when the
// page is not found, when it has no active widget, or when that widget is of another type.
Tolva_GUIMenu_Widget_ListBox* ActiveListBox(unsigned int uPage)
{
    Tolva_GUIMenu_Menu_Page* const pxPage = Tolva_GUIMenu_System::GetMenuPageByID(uPage);
    Tolva_GUIMenu_Root* const pxWidget = pxPage ? pxPage->GetActiveWidget() : nullptr;
    // The static_cast below checks nothing at run time, so this type test has to come before it.
    if (!pxWidget || pxWidget->GetType() != kuMPListBoxType)
        return nullptr;
    return static_cast<Tolva_GUIMenu_Widget_ListBox*>(pxWidget);
}
} // namespace
} // namespace ZT_FrontEnd_Multiplayer_Neighbours_Local

// The default is built on the first call, even if a replacement is already installed. A reference
// kept across a Set still names the earlier object, so call Get again instead of storing the
// result.
ZT_FrontEnd_Multiplayer_Neighbours& ZT_FrontEnd_Multiplayer_Neighbours::Get()
{
    static ZT_FrontEnd_Multiplayer_Neighbours s_xDefault;
    return ZT_FrontEnd_Multiplayer_Neighbours_Local::g_pxMPNeighbours ? *ZT_FrontEnd_Multiplayer_Neighbours_Local::g_pxMPNeighbours
                                                                      : s_xDefault;
}

// Installations do not stack: a second Set replaces the first, and null then leads back to the
// default, not to the object installed before.
void ZT_FrontEnd_Multiplayer_Neighbours::Set(ZT_FrontEnd_Multiplayer_Neighbours* pxNeighbours)
{
    ZT_FrontEnd_Multiplayer_Neighbours_Local::g_pxMPNeighbours = pxNeighbours;
}

// ---- Game ----------------------------------------------------------------------------

unsigned int ZT_FrontEnd_Multiplayer_Neighbours::GetGameMode() const { return ZT_Settings::GetGameMode(); }
void ZT_FrontEnd_Multiplayer_Neighbours::SetGameMode(unsigned int uMode) { ZT_Settings::SetGameMode(uMode); }
// Both tests are needed: a co-op game answers false here even while the single-player flag is set.
bool ZT_FrontEnd_Multiplayer_Neighbours::IsSinglePlayerWithoutCoop() const { return ZT_Settings::s_bIsSinglePlayer && !ZT_Settings::IsCoop(); }
bool ZT_FrontEnd_Multiplayer_Neighbours::IsCoop() const { return ZT_Settings::IsCoop(); }
bool ZT_FrontEnd_Multiplayer_Neighbours::IsGameEnding() const { return ZT_Settings::s_bGameEnding; }
bool ZT_FrontEnd_Multiplayer_Neighbours::IsSoloSurvival() const { return ZT_Settings::IsSoloSurvival(); }
unsigned int ZT_FrontEnd_Multiplayer_Neighbours::GetLastPlayedGameMode() const { return ZT_FrontEnd_InGame_MissionComplete::GetLastPlayedGameMode(); }
bool ZT_FrontEnd_Multiplayer_Neighbours::WasLastPlayedSolo() const { return ZT_FrontEnd_InGame_MissionComplete::WasLastPlayedSolo(); }
void ZT_FrontEnd_Multiplayer_Neighbours::SetCanContinueToLoading() { ZT_FrontEnd_InGame_Neighbours::Get().SetCanContinueToLoading(); }
int ZT_FrontEnd_Multiplayer_Neighbours::GetRequestedConnectionType() const { return ZT_FrontEnd::GetRequestedConnectionType(); }
bool ZT_FrontEnd_Multiplayer_Neighbours::AreBlocksDownloaded(char const* szName) const { return ZT_Core::AreBlocksDownloaded(szName); }
float ZT_FrontEnd_Multiplayer_Neighbours::GetGameTimeStep() const { return Tolva_Timers::GetGameTime(); }

// ---- Times ---------------------------------------------------------------------------

float ZT_FrontEnd_Multiplayer_Neighbours::GetServerTime() const { return ZT_Multiplayer_Neighbours::Get().GetServerTime(); }
float ZT_FrontEnd_Multiplayer_Neighbours::GetTimeSinceEndGameNotification() const { return ZT_Multiplayer_Game::GetMatchEndTimeElapsed(); }
float ZT_FrontEnd_Multiplayer_Neighbours::GetTotalMatchTime() const { return ZT_Multiplayer_Game::GetTotalMatchTime(); }
float ZT_FrontEnd_Multiplayer_Neighbours::GetMatchTimeElapsed() const { return ZT_Game_Core::GetMatchTimeElapsed(); }

// ---- Rules ---------------------------------------------------------------------------

ZT_FrontEnd_Multiplayer_Neighbours::Rules ZT_FrontEnd_Multiplayer_Neighbours::GetRules() const
{
    // The rules are copied out in one go, so the wave, the enemy count and the timers in one
    // result belong together. The copy does not follow the mode afterwards; ask again for fresh
    // values.
    ZT_GameMode const& rxMode = ZT_Settings::GetGameModeRules();
    Rules xRules;
    xRules.iCurrentWave = static_cast<int>(rxMode.GetCurrentWave());
    xRules.iEnemiesRemaining = rxMode.GetEnemiesRemaining();
    xRules.fWavePreparationTimer = rxMode.GetWavePreparationTimer();
    xRules.fWaveEndedTimer = rxMode.GetWaveEndedTimer();
    xRules.bWarmup = rxMode.IsWarmup();
    xRules.bCommandPostChanged = rxMode.HasCommandPostChanged();
    xRules.bShouldDisplayMatchStartInfo = rxMode.ShouldDisplayMatchStartInfo();
    xRules.uStartMessagePage = rxMode.GetStartDisplayMessageTextPage();
    xRules.uStartMessageText = rxMode.GetStartDisplayMessageText();
    return xRules;
}

int ZT_FrontEnd_Multiplayer_Neighbours::GetRoundNumber() const { return ZT_Actor_HUDHandler::GetRoundNumber(); }

// The client command-post volumes whose state is not 2 (captured).
unsigned int ZT_FrontEnd_Multiplayer_Neighbours::GetUncapturedCommandPosts() const
{
    // Counted anew on each call. Volumes in states 0, 1, 2 and 2 give 2. An empty list gives 0,
    // the same as every volume being captured, so 0 alone does not show that the level has command
    // posts.
    unsigned int uCount = 0;
    ZT_ClientEntity_CommandPostVolume::GetList().ForEach([&uCount](ZT_ClientEntity_CommandPostVolume* pxVolume) {
        if (pxVolume->GetState() != 2)
            ++uCount;
    });
    return uCount;
}

bool ZT_FrontEnd_Multiplayer_Neighbours::WasLevelSuccessful() const { return ZT_Game::GetFinishingPlayingState()->IsSuccess(); }

int ZT_FrontEnd_Multiplayer_Neighbours::GetStatisticTotal(unsigned int uStat) const
{
    Tolva_Value xValue;
    // An unknown statistic and one whose total is zero look the same to the caller.
    if (!ZT_StatTracker::GetStatValue(uStat, xValue, nullptr))
        return 0;
    if (xValue.GetValueType() == Tolva_Value::VALUE_TYPE_FLOAT)
    {
        float const fValue = xValue.GetFloat();
        // Converting a float outside the int range is undefined in C++, so the value is tested
        // first; 2.0e9 stays under the int limit of 2147483647. The fraction is cut off, not
        // rounded: 1234.9 gives 1234 and -3.7 gives -3. NaN, infinity and values such as 3.0e9
        // give 0 and are not clamped to the limit.
        return std::isfinite(fValue) && std::fabs(fValue) < 2.0e9f ? static_cast<int>(fValue) : 0;
    }
    return xValue.GetInt();
}

// ---- Pages ---------------------------------------------------------------------------

bool ZT_FrontEnd_Multiplayer_Neighbours::OpenPage(unsigned int uPage, bool bAllowFocus, bool bRecordBackLink)
{
    return Tolva_GUIMenu_System::OpenMenuPage(uPage, bAllowFocus, bRecordBackLink);
}
void ZT_FrontEnd_Multiplayer_Neighbours::ClosePage(unsigned int uPage, bool bInstant) { Tolva_GUIMenu_System::CloseMenuPage(uPage, bInstant); }
void ZT_FrontEnd_Multiplayer_Neighbours::CloseAllPages() { Tolva_GUIMenu_System::CloseAllMenuPages(false); }
bool ZT_FrontEnd_Multiplayer_Neighbours::IsPageOpen(unsigned int uPage) const { return Tolva_GUIMenu_System::IsMenuPageOpenByID(uPage); }
// Stricter than IsPageOpen, which asks only the first of these two questions and so does not tell
// a closing page from one that stays.
bool ZT_FrontEnd_Multiplayer_Neighbours::IsPageActive(unsigned int uPage) const
{
    return Tolva_GUIMenu_System::IsMenuPageOpenByID(uPage) && !Tolva_GUIMenu_System::IsMenuPageClosingByID(uPage);
}

void ZT_FrontEnd_Multiplayer_Neighbours::FocusPage(unsigned int uPage) { Tolva_GUIMenu_System::SetFocusedMenuByID(uPage); }

bool ZT_FrontEnd_Multiplayer_Neighbours::GetActiveListBox(unsigned int uPage, int& riSelected, unsigned int& ruRows) const
{
    // On false neither output is written, so callers must not read them without checking the
    // result.
    Tolva_GUIMenu_Widget_ListBox const* const pxList = ZT_FrontEnd_Multiplayer_Neighbours_Local::ActiveListBox(uPage);
    if (!pxList)
        return false;
    riSelected = pxList->GetSelectedIndex();
    ruRows = pxList->GetEntryCount();
    return true;
}

void ZT_FrontEnd_Multiplayer_Neighbours::SelectListRow(unsigned int uPage, int iRow)
{
    // The list box is looked up again here because the active widget may have changed since
    // GetActiveListBox was called; without one the request is dropped. The row is passed on
    // without a range check, so callers should bound it with the row count from that method.
    if (Tolva_GUIMenu_Widget_ListBox* const pxList = ZT_FrontEnd_Multiplayer_Neighbours_Local::ActiveListBox(uPage))
        pxList->SetSelectedIndex(iRow, true);
}

wchar_t const* ZT_FrontEnd_Multiplayer_Neighbours::GetMenuText(unsigned int uText) const
{
    // Goes through the virtual GetText, so a replacement that overrides only GetText changes the
    // menu texts too.
    return GetText(ZT_FrontEnd_Multiplayer_Neighbours_Local::kuMPMenuTextPage, uText);
}

wchar_t const* ZT_FrontEnd_Multiplayer_Neighbours::GetText(unsigned int uPage, unsigned int uText) const
{
    // Validity is tested before the fetch so that a missing text comes back as null. Callers have
    // to handle that null before printing.
    return Tolva_HashedLocalisedText::IsValidString(uPage, uText) ? Tolva_HashedLocalisedText::GetString(uPage, uText) : nullptr;
}

bool ZT_FrontEnd_Multiplayer_Neighbours::ShowTile(unsigned int uTile)
{
    Tolva_TiledTextureInfo xTile;
    // Hash 0 counts as no tile and is refused before the lookup. On either failure the image
    // callback is not called, which leaves the caller free to choose ShowBlankImage instead.
    if (uTile == 0 || !Tolva_TiledTextureManagement::GetTileInfoByHash(uTile, xTile))
        return false;
    Tolva_GUIMenu_Element_Image::ImagePopulationCallback(Tolva_GUIMenu_ImageDesc(xTile));
    return true;
}

void ZT_FrontEnd_Multiplayer_Neighbours::ShowBlankImage()
{
    // Alpha 0 makes the image fully transparent, so the widget is populated but shows nothing.
    Tolva_GUIMenu_Element_Image::ImagePopulationCallback(Tolva_GUIMenu_ImageDesc(Tolva_RGBA(0.0f, 0.0f, 0.0f, 0.0f)));
}

bool ZT_FrontEnd_Multiplayer_Neighbours::GetBlueprintHash(unsigned int uType, unsigned int uBlueprint, unsigned int uParam,
                                                          unsigned int& ruOut) const
{
    Tolva_Blueprint const* const pxBlueprint = Tolva_Blueprint_System::GetBlueprintByHashID(uType, uBlueprint);
    if (!pxBlueprint)
        return false;
    // True means only that the blueprint was found. The 0 passed here is the fallback for the
    // parameter, and ShowTile refuses 0, so a rank icon without an entry ends as a false there.
    // When the blueprint is missing, ruOut is not written.
    ruOut = pxBlueprint->GetParameterAsHash(uParam, 0);
    return true;
}

bool ZT_FrontEnd_Multiplayer_Neighbours::GetBlueprintBool(unsigned int uType, unsigned int uBlueprint, unsigned int uParam, bool bDefault,
                                                          bool& rbOut) const
{
    Tolva_Blueprint const* const pxBlueprint = Tolva_Blueprint_System::GetBlueprintByHashID(uType, uBlueprint);
    if (!pxBlueprint)
        return false;
    // bDefault applies only once the blueprint exists. Without the blueprint rbOut keeps its old
    // value, so callers should initialise it themselves.
    rbOut = pxBlueprint->GetParameterAsBool(uParam, bDefault);
    return true;
}

// ---- Sound ---------------------------------------------------------------------------

void ZT_FrontEnd_Multiplayer_Neighbours::PlaySoundOnce(unsigned int uEvent)
{
    // An event that is not found is skipped silently. No handle is taken, so a sound started this
    // way cannot be ended through StopSound; use StartSound for loops.
    if (Tolva_Sound_Event const* const pxEvent = Tolva_Sound_Event_Storage::FindEvent(uEvent))
        Tolva_Sound_Event_System::PlayEvent(pxEvent, nullptr, nullptr, 1.0f, ZT_FrontEnd_Multiplayer_Neighbours_Local::kuMPNoOwner, 1.0f);
}

void ZT_FrontEnd_Multiplayer_Neighbours::StartSound(unsigned int uEvent, int& riHandle)
{
    // If the event is not found riHandle keeps its value, so it should start as -1, as the
    // scoreboard's loop handle does. A sound the handle already refers to is not stopped here;
    // call StopSound first or its handle may be overwritten and lost.
    if (Tolva_Sound_Event const* const pxEvent = Tolva_Sound_Event_Storage::FindEvent(uEvent))
        Tolva_Sound_Event_System::PlayEvent(pxEvent, &riHandle, nullptr, 1.0f, ZT_FrontEnd_Multiplayer_Neighbours_Local::kuMPNoOwner, 1.0f);
}

// -1 marks an empty handle and is answered here without reaching the sound system.
bool ZT_FrontEnd_Multiplayer_Neighbours::IsSoundPlaying(int iHandle) const { return iHandle != -1 && Tolva_Sound_Event_System::IsPlaying(iHandle); }

void ZT_FrontEnd_Multiplayer_Neighbours::StopSound(int& riHandle)
{
    if (riHandle != -1)
        Tolva_Sound_Event_System::Stop(riHandle, -1.0f, true);
    // Clearing the caller's handle makes a second StopSound do nothing and IsSoundPlaying answer
    // false, even if the sound system reuses the old number.
    riHandle = -1;
}

bool ZT_FrontEnd_Multiplayer_Neighbours::IsPresetQueued(unsigned int uPreset) const { return Tolva_Sound_Mixer_System::IsPresetQueued(uPreset); }
// Does not test whether the preset is already queued; a caller that wants it queued once asks
// IsPresetQueued first.
void ZT_FrontEnd_Multiplayer_Neighbours::QueuePreset(unsigned int uPreset) { Tolva_Sound_Mixer_System::QueuePreset(uPreset, -1.0f, -1.0f); }
void ZT_FrontEnd_Multiplayer_Neighbours::UnqueuePreset(unsigned int uPreset) { Tolva_Sound_Mixer_System::UnqueuePreset(uPreset, -1.0f); }
void ZT_FrontEnd_Multiplayer_Neighbours::ActivateMusicTrigger(unsigned int uTrigger) { Tolva_Dynamic_Music_System::ActivateTrigger(uTrigger, nullptr); }

// ---- Local player and scoreboard -------------------------------------------------------

bool ZT_FrontEnd_Multiplayer_Neighbours::HasLocalPlayerInfo() const { return ZT_Game_Core::GetLocalPlayer() != nullptr; }
unsigned int ZT_FrontEnd_Multiplayer_Neighbours::GetLocalPlayerGuid() const { return ZT_Multiplayer_Neighbours::Get().GetLocalPlayerGuid(); }
unsigned int ZT_FrontEnd_Multiplayer_Neighbours::GetLocalPlayerTeam() const { return ZT_Multiplayer_Neighbours::Get().GetLocalPlayerTeam(); }
unsigned int ZT_FrontEnd_Multiplayer_Neighbours::GetWinningTeam() const { return ZT_Multiplayer_ScoreBoard::GetWinningTeam(); }
unsigned int ZT_FrontEnd_Multiplayer_Neighbours::GetGameLeader() const { return ZT_Multiplayer_ScoreBoard::GetGameLeader(); }

wchar_t const* ZT_FrontEnd_Multiplayer_Neighbours::GetScoreboardName(unsigned int uGuid) const
{
    // Searches team by team and returns at the first match. The guid and the name are read with
    // the same team and row, which keeps them paired; the row is a sorted position, not a lasting
    // identity for the player. Null means the guid is on no team's list.
    for (unsigned int uTeam = 0; uTeam < ZT_Multiplayer_ScoreBoard::kuTeams; ++uTeam)
    {
        ZT_Team_Index const eTeam = static_cast<ZT_Team_Index>(uTeam);
        unsigned int const uCount = ZT_Multiplayer_ScoreBoard::GetNumPlayersForTeam(eTeam);
        for (unsigned int u = 0; u < uCount; ++u)
            if (ZT_Multiplayer_ScoreBoard::GetSortedTeamPlayerGuid(eTeam, u) == uGuid)
                return ZT_Multiplayer_ScoreBoard::GetNameFromScoreBoard(eTeam, u);
    }
    return nullptr;
}

unsigned int ZT_FrontEnd_Multiplayer_Neighbours::GetTeam0PlayerGuid(unsigned int uIndex) const
{
    // With three players, indices 0 to 2 give guids and 3 gives 999, so a caller can count upwards
    // until it meets 999 without asking for the team's size.
    if (uIndex >= ZT_Multiplayer_ScoreBoard::GetNumPlayersForTeam(0))
        return 999;
    return ZT_Multiplayer_ScoreBoard::GetSortedTeamPlayerGuid(0, uIndex);
}

// The local player's chat channels belong to the chat system: nothing kept.
void ZT_FrontEnd_Multiplayer_Neighbours::SetActiveChatChannel(unsigned int uChannel)
{
    // Only the text chat type is switched; other chat types keep their channel.
    Tolva_Chat_System::SetLocalPlayersActiveChannel(TOLVA_CHAT_TYPE_TEXT, uChannel);
}

// The start time comes from the caller and should be on the clock GetServerTime reads, not the
// elapsed match time.
void ZT_FrontEnd_Multiplayer_Neighbours::StartSpamDisplay(float fServerTime) { ZT_Multiplayer_GameMessageSystem::StartSpamDisplay(fServerTime); }

void ZT_FrontEnd_Multiplayer_Neighbours::ResetLobbyGameModeRow() { ZT_FrontEnd_Lobby2::ResetSelectedGameModeIndex(); }
