/*
 * Implements the game's menu message boxes as function-local singletons that read game state, and
 * act on it, through the one object World() returns. A box opens either because its ShouldOpen
 * test holds or because a caller uses one of its open methods. OnOpen then stamps times or sets
 * flags, OnPopulate prints the text through the command console, and OnUpdate and the click
 * handlers answer RETURN_STAY or RETURN_CLOSE. Two boxes reach others: the Game box closes the
 * Confirm box as it opens, and the LoadingCampaign box may open the LevelFilesNotAvailable box as
 * it closes.
 */
#include "Project/Tamber4/Game/Independent/GUIMenu/ZT_GUIMenu_MessageBoxes.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_Game.h"
#include "Project/Tamber4/Game/Independent/GUIMenu/ZT_GUIMenu_MessageBox_Neighbours.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_CheckedFormat.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

namespace ZT_GUIMenu_MessageBoxes_Local
{
namespace
{
constexpr unsigned int kuMenuTextPage = 0x0033155Fu;
constexpr int kiPriority = 3;
constexpr unsigned int kuFlagsConfirm = 8;
constexpr unsigned int kuFlagsOK = 2;
constexpr unsigned int kuFlagsActivity = 128;
constexpr unsigned int kuFlagsSingleOK = 1;
// End-game state that IsNotEnoughPlayers looks for; IsEmptyLobby refuses it, which keeps the Game
// box's two cases apart.
constexpr int kiEndGameNotEnoughPlayers = 3;
// Written by the Game box's OK in the empty-lobby case. IsEmptyLobby does not accept 7, so the
// same departure does not open the box again.
constexpr int kiEndGamePartnerLeft = 7;
constexpr int kiLobbyReasonKeepsError = 27;

ZT_GUIMenu_MessageBox_Neighbours& World() { return ZT_GUIMenu_MessageBox_Neighbours::Get(); }

// The text is passed as an argument and not as the format, so a percent sign in a menu text prints
// as it stands.
void PrintText(wchar_t const* wszText) { Tolva_CommandConsole::Printf(L"%ls", wszText); }

// The text when the page holds it, else the fallback.
void PrintTextOr(unsigned int uText, wchar_t const* wszFallback)
{
    wchar_t const* const wszText = World().FindText(kuMenuTextPage, uText);
    PrintText(wszText ? wszText : wszFallback);
}
} // namespace
} // namespace ZT_GUIMenu_MessageBoxes_Local

// The returned references are dropped on purpose: the first call of each getter constructs its
// static instance. A second run constructs nothing new. A box added to the game needs its own call
// here if it has to exist before something else reaches it.
void ZT_GUIMenu_MessageBoxes::CreateAll()
{
    ZT_GUIMenu_MessageBox_Confirm::Get();
    ZT_GUIMenu_MessageBox_Game::Get();
    ZT_GUIMenu_MessageBox_LevelFilesNotAvailable::Get();
    ZT_GUIMenu_MessageBox_LoadingCampaign::Get();
    ZT_GUIMenu_MessageBox_Lobby_State::Get();
    GetLobbyPasswordBox();
    ZT_GUIMenu_MessageBox_Netlink_State::Get();
    ZT_GUIMenu_MessageBox_Network_State::Get();
    ZT_GUIMenu_MessageBox_SaveGame::Get();
    ZT_GUIMenu_MessageBox_PlatformSaveGameError::Get();
}

// ---- Confirm -----------------------------------------------------------

ZT_GUIMenu_MessageBox_Confirm::ZT_GUIMenu_MessageBox_Confirm()
    : Tolva_GUIMenu_MessageBox(ZT_GUIMenu_MessageBoxes_Local::kuFlagsConfirm, ZT_GUIMenu_MessageBoxes_Local::kiPriority, kuDefaultText, ZT_GUIMenu_MessageBoxes_Local::kuMenuTextPage, nullptr, 0)
{
}

// One instance serves every question, so a new request replaces the page, text and callbacks of
// the one before it.
ZT_GUIMenu_MessageBox_Confirm& ZT_GUIMenu_MessageBox_Confirm::Get()
{
    static ZT_GUIMenu_MessageBox_Confirm s_xConfirmPromptMsgBox;
    return s_xConfirmPromptMsgBox;
}

// Wipes what the last question left, so that its page or callbacks cannot act on the answer to the
// next one. Flags and the opening time are not touched here: the open methods set the flags and
// OnOpen the time.
void ZT_GUIMenu_MessageBox_Confirm::Reset()
{
    m_uTargetPage = 0;
    m_uText = kuDefaultText;
    m_bBackOut = false;
    m_pfnOnOK = nullptr;
    m_pfnOnCancel = nullptr;
}

// With a page of 0, OK merely closes the box. The reset puts the default text back, so a SetText
// made before this call is lost.
void ZT_GUIMenu_MessageBox_Confirm::OpenConfirmGoingForward(unsigned int uPage, unsigned int uFlags)
{
    Reset();
    SetFlags(uFlags);
    m_uTargetPage = uPage;
    Tolva_GUIMenu_MessageBox::Open(false);
}

// Stores no page to leave: OnClickOK asks which page lies before the message box at the moment of
// the click.
void ZT_GUIMenu_MessageBox_Confirm::OpenConfirmGoingBack(unsigned int uFlags)
{
    Reset();
    m_bBackOut = true;
    SetFlags(uFlags);
    Tolva_GUIMenu_MessageBox::Open(false);
}

void ZT_GUIMenu_MessageBox_Confirm::OpenConfirmExecute(Action pfnOnOK, Action pfnOnCancel, unsigned int uFlags, bool bBackOut, unsigned int uText)
{
    Reset();
    m_uText = uText;
    SetFlags(uFlags);
    m_bBackOut = bBackOut;
    m_pfnOnOK = pfnOnOK;
    m_pfnOnCancel = pfnOnCancel;
    // When the page is not loaded only the OK action runs; bBackOut is not acted on and the cancel
    // action is not called. A null OK action then means that nothing happens at all.
    if (ZT_GUIMenu_MessageBoxes_Local::World().IsMessageBoxPageLoaded())
        Tolva_GUIMenu_MessageBox::Open(false);
    else if (pfnOnOK)
        pfnOnOK();
}

void ZT_GUIMenu_MessageBox_Confirm::OnOpen() { m_uOpenedMs = ZT_GUIMenu_MessageBoxes_Local::World().GetMilliseconds(); }

// Only a box whose cancel action is the display revert has a time limit. The others get the
// largest unsigned value, which can never equal the 0 that OnUpdate waits for.
unsigned int ZT_GUIMenu_MessageBox_Confirm::GetMillisecondsLeft() const
{
    if (!m_pfnOnCancel || !ZT_GUIMenu_MessageBoxes_Local::World().IsDisplayRevert(m_pfnOnCancel))
        return 0xFFFFFFFFu;
    // Elapsed time, not an end time: "opened + 15000" compared with now goes
    // wrong once the millisecond count wraps between the two.
    unsigned int const uElapsed = ZT_GUIMenu_MessageBoxes_Local::World().GetMilliseconds() - m_uOpenedMs;
    // Unsigned subtraction survives the wrap: opened at 4294967000 and read at 704, the elapsed
    // time is 1000 and 14000 ms are left. The comparison has to come before the second
    // subtraction, since 15000 - 16000 would itself wrap to a huge number and hold back the
    // revert.
    return uElapsed >= kuConfirmationTimeMs ? 0u : kuConfirmationTimeMs - uElapsed;
}

unsigned int ZT_GUIMenu_MessageBox_Confirm::GetSecondsLeft() const
{
    unsigned int const uLeft = GetMillisecondsLeft();
    // The no-limit value is passed on undivided so that callers can still recognise it. Division
    // rounds down: 14999 ms reads as 14, and the last 999 ms read as 0 while the box is still
    // open.
    return uLeft == 0xFFFFFFFFu ? uLeft : uLeft / 1000u;
}

bool ZT_GUIMenu_MessageBox_Confirm::OnPopulate()
{
    wchar_t const* const wszText = ZT_GUIMenu_MessageBoxes_Local::World().FindText(ZT_GUIMenu_MessageBoxes_Local::kuMenuTextPage, m_uText);
    if (!wszText)
    {
        ZT_GUIMenu_MessageBoxes_Local::PrintText(L"Confirm?");
        return true;
    }
    // The countdown is chosen by the text, but the revert in OnUpdate by the cancel action. A
    // display change has to supply both, one of these two texts and the revert action, for the
    // player to see the seconds and for the change to be undone.
    if (m_uText != kuResolutionChangeText && m_uText != kuWindowModeChangeText)
    {
        ZT_GUIMenu_MessageBoxes_Local::PrintText(wszText);
        return true;
    }
    wchar_t const* const wszCountdown = ZT_GUIMenu_MessageBoxes_Local::World().FindText(ZT_GUIMenu_MessageBoxes_Local::kuMenuTextPage, kuCountdownText);
    if (!wszCountdown)
    {
        ZT_GUIMenu_MessageBoxes_Local::PrintText(L"Confirm?");
        return true;
    }
    // The seconds are worked out afresh on each populate and formatted into the member buffer,
    // then printed below the question.
    ZT_HUD_CheckedFormat(m_awcOutput, kuOutputLength, wszCountdown, "i", static_cast<int>(GetSecondsLeft()));
    Tolva_CommandConsole::Printf(L"%ls \n \n %ls", wszText, m_awcOutput);
    return true;
}

int ZT_GUIMenu_MessageBox_Confirm::OnUpdate()
{
    ZT_GUIMenu_MessageBox_Neighbours& rxWorld = ZT_GUIMenu_MessageBoxes_Local::World();
    // Withdraws a quit-to-front-end question, running neither action, when the level play is
    // joining in a started multiplayer or co-op game. The null test matters: without it an empty
    // OK action would match an empty quit action.
    if (rxWorld.IsMultiplayerOrCoOp() && rxWorld.HasGameStarted() && m_pfnOnOK &&
        m_pfnOnOK == rxWorld.GetQuitToFrontEndAction() && rxWorld.IsLevelPlayJoining())
        return RETURN_CLOSE;
    // Running out of time counts as Cancel: the revert runs here and the box closes in the same
    // step.
    if (m_pfnOnCancel && rxWorld.IsDisplayRevert(m_pfnOnCancel) && GetMillisecondsLeft() == 0)
    {
        m_pfnOnCancel();
        return RETURN_CLOSE;
    }
    return RETURN_STAY;
}

int ZT_GUIMenu_MessageBox_Confirm::OnClickOK()
{
    ZT_GUIMenu_MessageBox_Neighbours& rxWorld = ZT_GUIMenu_MessageBoxes_Local::World();
    // Read once, before a page opens or the action runs, so the forward and the back step both
    // refer to the page that was there when OK was clicked.
    unsigned int const uPrevious = rxWorld.GetPageBeforeMessageBox();
    // Both pages have to exist or the forward step is skipped; the action and the back-out below
    // still go ahead.
    if (m_uTargetPage && rxWorld.DoesPageExist(m_uTargetPage) && rxWorld.DoesPageExist(uPrevious))
        rxWorld.OpenPageOverPrevious(m_uTargetPage, uPrevious);
    if (m_pfnOnOK)
        m_pfnOnOK();
    // Backing out comes last, so the action runs before the previous page is taken away.
    if (m_bBackOut)
        rxWorld.BackOutPage(uPrevious);
    return RETURN_CLOSE;
}

// Runs the same callback as the time-out in OnUpdate, so for a display change pressing Cancel and
// waiting have the same effect.
int ZT_GUIMenu_MessageBox_Confirm::OnClickCancel()
{
    if (m_pfnOnCancel)
        m_pfnOnCancel();
    return RETURN_CLOSE;
}

// ---- Game ----------------------------------------------------------------

ZT_GUIMenu_MessageBox_Game::ZT_GUIMenu_MessageBox_Game()
    : Tolva_GUIMenu_MessageBox(ZT_GUIMenu_MessageBoxes_Local::kuFlagsActivity, ZT_GUIMenu_MessageBoxes_Local::kiPriority, 0, ZT_GUIMenu_MessageBoxes_Local::kuMenuTextPage, nullptr, 0)
{
}

ZT_GUIMenu_MessageBox_Game& ZT_GUIMenu_MessageBox_Game::Get()
{
    static ZT_GUIMenu_MessageBox_Game s_xGameMsgBox;
    return s_xGameMsgBox;
}

// Asked again at each use instead of being stored at opening. The text, the timer and OK therefore
// follow the state as it is now, even if it changed while the box was up.
bool ZT_GUIMenu_MessageBox_Game::IsNotEnoughPlayers()
{
    ZT_GUIMenu_MessageBox_Neighbours const& rxWorld = ZT_GUIMenu_MessageBoxes_Local::World();
    return rxWorld.IsCoOp() && rxWorld.IsFrontEndCoreState() && rxWorld.GetEndGameState() == ZT_GUIMenu_MessageBoxes_Local::kiEndGameNotEnoughPlayers;
}

bool ZT_GUIMenu_MessageBox_Game::IsEmptyLobby()
{
    ZT_GUIMenu_MessageBox_Neighbours const& rxWorld = ZT_GUIMenu_MessageBoxes_Local::World();
    int const iState = rxWorld.GetEndGameState();
    // Lets through every state except 3, 4, 7 and 8. State 3 belongs to IsNotEnoughPlayers, so for
    // one state value the two tests cannot both hold.
    bool const bStateAllows = iState < 3 || iState > 8 || iState == 5 || iState == 6;
    return rxWorld.IsCoOp() && rxWorld.IsLevelPlayFinishingPlaying() && bStateAllows && rxWorld.HasOtherPlayerLeftLobby();
}

bool ZT_GUIMenu_MessageBox_Game::ShouldOpen()
{
    // A pending rotation holds the box back in both cases.
    if (ZT_GUIMenu_MessageBoxes_Local::World().IsPendingLevelPlayRotation())
        return false;
    return IsNotEnoughPlayers() || IsEmptyLobby();
}

void ZT_GUIMenu_MessageBox_Game::OnOpen()
{
    m_fElapsed = 0.0f;
    // Uses Close and not a click handler, so the question's OK and Cancel actions are not called
    // from here.
    ZT_GUIMenu_MessageBox_Confirm::Get().Close();
    // Set at each opening because one instance serves both cases: the partner-left notice waits
    // for the player's OK, while the other confirms itself in OnUpdate.
    SetFlags(IsEmptyLobby() ? ZT_GUIMenu_MessageBoxes_Local::kuFlagsOK : ZT_GUIMenu_MessageBoxes_Local::kuFlagsActivity);
}

bool ZT_GUIMenu_MessageBox_Game::OnPopulate()
{
    // Both cases look up the same text; only the fallback wording differs. If neither case holds
    // any longer, nothing is printed.
    if (IsNotEnoughPlayers())
        ZT_GUIMenu_MessageBoxes_Local::PrintTextOr(kuText, L"Not enough players to play the game");
    else if (IsEmptyLobby())
        ZT_GUIMenu_MessageBoxes_Local::PrintTextOr(kuText, L"Your partner has left the game");
    return true;
}

int ZT_GUIMenu_MessageBox_Game::OnUpdate()
{
    m_fElapsed += ZT_GUIMenu_MessageBoxes_Local::World().GetFrameTime();
    // Time is summed in both cases but acted on only in this one. With frames of 0.5 s the fourth
    // update reaches 2.0 and confirms, through the same code as a click.
    if (IsNotEnoughPlayers() && m_fElapsed >= kfAutoConfirmSeconds)
        return OnClickOK();
    return RETURN_STAY;
}

int ZT_GUIMenu_MessageBox_Game::OnClickOK()
{
    ZT_GUIMenu_MessageBox_Neighbours& rxWorld = ZT_GUIMenu_MessageBoxes_Local::World();
    if (IsNotEnoughPlayers())
    {
        // The lobby error code is cleared for this one reason, and before the game is terminated;
        // with other reasons it is left as it is.
        if (rxWorld.GetLobbyDisconnectReason() == ZT_GUIMenu_MessageBoxes_Local::kiLobbyReasonKeepsError)
            rxWorld.ClearLobbyErrorCode();
        rxWorld.TerminateGame();
    }
    else if (IsEmptyLobby())
        rxWorld.SetEndGameState(ZT_GUIMenu_MessageBoxes_Local::kiEndGamePartnerLeft);
    // Also reached when neither case holds any more; the click then just closes the box.
    return RETURN_CLOSE;
}

// ---- Level files not available -----------------------------------------

ZT_GUIMenu_MessageBox_LevelFilesNotAvailable::ZT_GUIMenu_MessageBox_LevelFilesNotAvailable()
    : Tolva_GUIMenu_MessageBox(ZT_GUIMenu_MessageBoxes_Local::kuFlagsSingleOK, ZT_GUIMenu_MessageBoxes_Local::kiPriority, 0, ZT_GUIMenu_MessageBoxes_Local::kuMenuTextPage, nullptr, 0)
{
}

ZT_GUIMenu_MessageBox_LevelFilesNotAvailable& ZT_GUIMenu_MessageBox_LevelFilesNotAvailable::Get()
{
    static ZT_GUIMenu_MessageBox_LevelFilesNotAvailable s_xLevelFilesNotAvailableMsgBox;
    return s_xLevelFilesNotAvailableMsgBox;
}

// Hides the base class's Open(bool) from callers of this type, so that they go through here and
// the lock is armed before the box is opened.
void ZT_GUIMenu_MessageBox_LevelFilesNotAvailable::Open()
{
    OnOpen();
    Tolva_GUIMenu_MessageBox::Open(false);
}

void ZT_GUIMenu_MessageBox_LevelFilesNotAvailable::OnOpen()
{
    m_fLockTime = kfLockSeconds;
    // The stamp must come from the same clock that OnUpdate reads, or the first difference would
    // be meaningless.
    m_fLastServerTime = ZT_GUIMenu_MessageBoxes_Local::World().GetServerAbsoluteTime();
}

bool ZT_GUIMenu_MessageBox_LevelFilesNotAvailable::OnPopulate()
{
    ZT_GUIMenu_MessageBoxes_Local::PrintTextOr(kuText, L"Level not downloaded yet");
    return true;
}

int ZT_GUIMenu_MessageBox_LevelFilesNotAvailable::OnUpdate()
{
    float const fNow = ZT_GUIMenu_MessageBoxes_Local::World().GetServerAbsoluteTime();
    // Takes off only the time since the last update: from 1.0, updates 0.4 s apart leave 0.6, 0.2
    // and -0.2, and OK works after the third. The stamp has to move on each time, or the same
    // interval would be taken off again.
    m_fLockTime -= fNow - m_fLastServerTime;
    m_fLastServerTime = fNow;
    return RETURN_STAY;
}

// A click during the lock is ignored, not remembered: the player has to press OK again afterwards.
int ZT_GUIMenu_MessageBox_LevelFilesNotAvailable::OnClickOK() { return m_fLockTime > 0.0f ? RETURN_STAY : RETURN_CLOSE; }

// ---- Loading campaign --------------------------------------------------

ZT_GUIMenu_MessageBox_LoadingCampaign::ZT_GUIMenu_MessageBox_LoadingCampaign()
    : Tolva_GUIMenu_MessageBox(ZT_GUIMenu_MessageBoxes_Local::kuFlagsActivity, ZT_GUIMenu_MessageBoxes_Local::kiPriority, 0, ZT_GUIMenu_MessageBoxes_Local::kuMenuTextPage, nullptr, 0)
{
}

ZT_GUIMenu_MessageBox_LoadingCampaign& ZT_GUIMenu_MessageBox_LoadingCampaign::Get()
{
    static ZT_GUIMenu_MessageBox_LoadingCampaign s_xLoadingCampaignMsgBox;
    return s_xLoadingCampaignMsgBox;
}

void ZT_GUIMenu_MessageBox_LoadingCampaign::OnOpen()
{
    m_uOpenedMs = ZT_GUIMenu_MessageBoxes_Local::World().GetMilliseconds();
    // Without a valid slot no load is started and the box just lasts its minimum time.
    if (ZT_GUIMenu_MessageBoxes_Local::World().HasValidContinueSlot())
        ZT_GUIMenu_MessageBoxes_Local::World().LoadContinueSlot();
}

bool ZT_GUIMenu_MessageBox_LoadingCampaign::OnPopulate()
{
    // Has no fallback wording: with the text missing, the box shows no message.
    if (wchar_t const* const wszText = ZT_GUIMenu_MessageBoxes_Local::World().FindText(ZT_GUIMenu_MessageBoxes_Local::kuMenuTextPage, kuText))
        ZT_GUIMenu_MessageBoxes_Local::PrintText(wszText);
    return true;
}

int ZT_GUIMenu_MessageBox_LoadingCampaign::OnUpdate()
{
    // A running save operation keeps the box up however long it takes.
    if (ZT_GUIMenu_MessageBoxes_Local::World().IsSaveOperationRunning())
        return RETURN_STAY;
    // Counted from the opening, not from the end of the load: after a 3 s load the box closes at
    // the first update that finds no operation running. Exactly 2000 ms still stays, 2001 closes.
    // The unsigned difference also holds across a wrap of the millisecond count.
    return ZT_GUIMenu_MessageBoxes_Local::World().GetMilliseconds() - m_uOpenedMs > kuCloseAfterMs ? RETURN_CLOSE : RETURN_STAY;
}

// Decides what follows the load. Without a current co-op mission nothing does; with its file not
// downloaded the player gets the LevelFilesNotAvailable box in place of the page.
void ZT_GUIMenu_MessageBox_LoadingCampaign::OnClose()
{
    ZT_GUIMenu_MessageBox_Neighbours& rxWorld = ZT_GUIMenu_MessageBoxes_Local::World();
    unsigned int const uMission = rxWorld.GetCurrentCoOpMission();
    if (uMission == 0)
        return;
    if (!rxWorld.IsMissionFileDownloaded(uMission))
    {
        ZT_GUIMenu_MessageBox_LevelFilesNotAvailable::Get().Open();
        return;
    }
    // Clears the checkpoint when the continue slot holds a different mission from the current one,
    // and does so before the page opens. Without a valid slot there is nothing to compare and the
    // checkpoint stays.
    if (rxWorld.HasValidContinueSlot() && rxWorld.GetContinueSlotMission() != uMission)
        rxWorld.ClearCheckpoint();
    // The old menu pages are closed only after the new page has opened; if that fails they stay,
    // so the player still has a menu.
    if (m_uPageToOpen && rxWorld.OpenPageDirect(m_uPageToOpen))
        rxWorld.CloseAllMenuPages();
}

// ---- Lobby and netlink state ---------------------------------------------

ZT_GUIMenu_MessageBox_Lobby_State& ZT_GUIMenu_MessageBox_Lobby_State::Get()
{
    static ZT_GUIMenu_MessageBox_Lobby_State s_xLobbyMsgBox;
    return s_xLobbyMsgBox;
}

int ZT_GUIMenu_MessageBox_Lobby_State::OnClickOK()
{
    // Network_State opens on the game's own disconnect reason once the lobby reports none.
    // Clearing it here keeps the same failure from being shown a second time.
    ZT_Game::ClearReasonForDisconnection();
    return Tolva_GUIMenu_MessageBox_Lobby_State::OnClickOK();
}

bool ZT_GUIMenu_MessageBox_Lobby_State::ShouldOpen()
{
    return Tolva_GUIMenu_MessageBox_Lobby_State::ShouldOpen() && ZT_GUIMenu_MessageBoxes_Local::World().IsFrontEndCoreState();
}

Tolva_GUIMenu_MessageBox_Lobby_Password& ZT_GUIMenu_MessageBoxes::GetLobbyPasswordBox()
{
    static Tolva_GUIMenu_MessageBox_Lobby_Password s_xLobbyPasswordMsgBox;
    return s_xLobbyPasswordMsgBox;
}

ZT_GUIMenu_MessageBox_Netlink_State& ZT_GUIMenu_MessageBox_Netlink_State::Get()
{
    static ZT_GUIMenu_MessageBox_Netlink_State s_xNetlinkMsgBox;
    return s_xNetlinkMsgBox;
}

// Shared by ShouldOpen and OnUpdate, so what keeps the box from opening also takes it down: a save
// operation, leaving the front end, or a profile user who is not the platform user.
bool ZT_GUIMenu_MessageBox_Netlink_State::MayShow()
{
    ZT_GUIMenu_MessageBox_Neighbours const& rxWorld = ZT_GUIMenu_MessageBoxes_Local::World();
    return !rxWorld.IsSaveOperationRunning() && rxWorld.IsFrontEndCoreState() && rxWorld.IsProfileUserThePlatformUser();
}

int ZT_GUIMenu_MessageBox_Netlink_State::OnUpdate()
{
    return MayShow() ? Tolva_GUIMenu_MessageBox_Netlink_State::OnUpdate() : RETURN_CLOSE;
}

int ZT_GUIMenu_MessageBox_Netlink_State::OnClickOK()
{
    ZT_Game::ClearReasonForDisconnection();
    return Tolva_GUIMenu_MessageBox_Netlink_State::OnClickOK();
}

// MayShow comes first, so the base class is not asked while the box may not show.
bool ZT_GUIMenu_MessageBox_Netlink_State::ShouldOpen() { return MayShow() && Tolva_GUIMenu_MessageBox_Netlink_State::ShouldOpen(); }

// ---- Network state -------------------------------------------------------

ZT_GUIMenu_MessageBox_Network_State::ZT_GUIMenu_MessageBox_Network_State()
    : Tolva_GUIMenu_MessageBox(ZT_GUIMenu_MessageBoxes_Local::kuFlagsOK, 1, 0, ZT_GUIMenu_MessageBoxes_Local::kuMenuTextPage, nullptr, 0)
{
}

ZT_GUIMenu_MessageBox_Network_State& ZT_GUIMenu_MessageBox_Network_State::Get()
{
    static ZT_GUIMenu_MessageBox_Network_State s_xNetworkMsgBox;
    return s_xNetworkMsgBox;
}

wchar_t const* ZT_GUIMenu_MessageBox_Network_State::GetNDRText(int iReason) { return ZT_GUIMenu_MessageBoxes_Local::World().GetDisconnectReasonText(iReason); }

bool ZT_GUIMenu_MessageBox_Network_State::ShouldOpen()
{
    ZT_GUIMenu_MessageBox_Neighbours const& rxWorld = ZT_GUIMenu_MessageBoxes_Local::World();
    // Gives way to the lobby and netlink errors: this box opens only when neither is set, and
    // waits for the loader and for a steady page.
    return rxWorld.IsLoaderComplete() && rxWorld.IsFocusedPageSteady() && ZT_Game::GetNetworkDisconnectReason() != 0 &&
           rxWorld.GetLobbyDisconnectReason() == 0 && rxWorld.GetNetlinkError() == 0;
}

// The two tests let this run more than once: after the shutdown the system is no longer
// initialised and nothing more is done. OnClickOK relies on that.
void ZT_GUIMenu_MessageBox_Network_State::OnOpen()
{
    ZT_GUIMenu_MessageBox_Neighbours& rxWorld = ZT_GUIMenu_MessageBoxes_Local::World();
    if (!rxWorld.HasLobby() && rxWorld.IsGameLobbySystemInitialised())
        rxWorld.ShutdownGameLobbySystem();
}

int ZT_GUIMenu_MessageBox_Network_State::OnClickOK()
{
    // Repeats the check made at opening, because the lobby may have gone while the box was up.
    OnOpen();
    // ShouldOpen needs a reason other than 0, so the box would come straight back if this were
    // left out.
    ZT_Game::ClearReasonForDisconnection();
    return RETURN_CLOSE;
}

bool ZT_GUIMenu_MessageBox_Network_State::OnPopulate()
{
    wchar_t const* const wszText = GetNDRText(ZT_Game::GetNetworkDisconnectReason());
    ZT_GUIMenu_MessageBoxes_Local::PrintText(wszText ? wszText : L"A Game Error Occurred");
    return true;
}

// ---- Save game -----------------------------------------------------------

ZT_GUIMenu_MessageBox_SaveGame::ZT_GUIMenu_MessageBox_SaveGame()
    : Tolva_GUIMenu_MessageBox(ZT_GUIMenu_MessageBoxes_Local::kuFlagsOK, 5, kuDefaultText, ZT_GUIMenu_MessageBoxes_Local::kuMenuTextPage, nullptr, 0)
{
}

ZT_GUIMenu_MessageBox_SaveGame& ZT_GUIMenu_MessageBox_SaveGame::Get()
{
    static ZT_GUIMenu_MessageBox_SaveGame s_xSaveGameMsgBox;
    return s_xSaveGameMsgBox;
}

// Tied to closing and not to OK, so the save error does not outlast the box whichever way it is
// closed.
void ZT_GUIMenu_MessageBox_SaveGame::OnClose() { ZT_GUIMenu_MessageBoxes_Local::World().ClearSaveLastError(); }

// ---- PlatformSaveGameError ----------------------------------------------

ZT_GUIMenu_MessageBox_PlatformSaveGameError::ZT_GUIMenu_MessageBox_PlatformSaveGameError()
    : Tolva_GUIMenu_MessageBox(ZT_GUIMenu_MessageBoxes_Local::kuFlagsOK, 5, ZT_GUIMenu_MessageBox_SaveGame::kuDefaultText,
                               ZT_GUIMenu_MessageBoxes_Local::kuMenuTextPage, nullptr, 0)
{
}

ZT_GUIMenu_MessageBox_PlatformSaveGameError& ZT_GUIMenu_MessageBox_PlatformSaveGameError::Get()
{
    static ZT_GUIMenu_MessageBox_PlatformSaveGameError s_xPlatformSaveGameErrorMsgBox;
    return s_xPlatformSaveGameErrorMsgBox;
}

void ZT_GUIMenu_MessageBox_PlatformSaveGameError::OnClose()
{
    // The callback is not reset after it runs, so an opener that wants none has to set null first.
    if (m_pfnOnClose)
        m_pfnOnClose();
}
