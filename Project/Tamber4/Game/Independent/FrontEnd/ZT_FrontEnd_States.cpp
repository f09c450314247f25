/*
 * Runs the front end as a state machine, from the title screen through downloads and loading to
 * the menus. Update executes one current state per call; a state names its successor through the
 * pending pointer, and the next Update makes the switch. A normal start goes VOID, LOADING_IIS,
 * IIS, INITIAL_DOWNLOAD_FRONTEND, LOADING_FRONTEND, LOADING_PROFILE and then the menus. The
 * request flag for the title screen cuts across that path and is held back while a loading state
 * is current. The states reach the loader, pages, saves and network through the neighbours object.
 */
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_InGame.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_MainPages.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_SinglePlayer_Campaign.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_States.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_Core.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_MainLoop.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <cstring>

ZT_FrontEnd_State* ZT_FrontEnd::s_pxState = nullptr;
ZT_FrontEnd_State* ZT_FrontEnd::s_pxPendingState = nullptr;
// Starts true, so the first Update heads for LOADING_IIS even if the VOID state has just chosen
// the download state.
bool ZT_FrontEnd::s_bRequestedIIS = true;
bool ZT_FrontEnd::s_bUsed = false;
bool ZT_FrontEnd::s_bPassedThroughMainMenu = false;
bool ZT_FrontEnd::s_bCursorWaitingForFirstTransition = false;
bool ZT_FrontEnd::s_bPlayedStartCutscene = false;
unsigned int ZT_FrontEnd::s_uNextMenu = 0;
unsigned int ZT_FrontEnd::s_uRootMenu = 0;
unsigned int ZT_FrontEnd::s_uSelectedLevelHash = 0;
bool ZT_FrontEnd::s_bIsStandardDef = false;
float ZT_FrontEnd::s_fStandardDefParametric = 0.0f;
bool ZT_FrontEnd::s_bDLCCheckComplete = false;
bool ZT_FrontEnd::s_bInStartupState = true;
unsigned int ZT_FrontEnd::s_uRestartRequests = 0;

namespace ZT_FrontEnd_States
{
namespace
{
// One object per state, so comparing pointers is enough to identify a state. Members outlive a
// visit, which is why entering LOADING_FRONTEND sets its time-out afresh.
ZT_FrontEnd_State_Void g_xVoid;
ZT_FrontEnd_State_Loading_IIS g_xLoadingIIS;
ZT_FrontEnd_State_IIS g_xIIS;
ZT_FrontEnd_State_Initial_Download_FrontEnd g_xInitialDownload;
ZT_FrontEnd_State_Loading_FrontEnd g_xLoadingFrontEnd;
ZT_FrontEnd_State_Loading_Profile g_xLoadingProfile;
ZT_FrontEnd_State_Initial_Setup g_xInitialSetup;
ZT_FrontEnd_State_In_Menus g_xInMenus;
ZT_FrontEnd_State_Active_Online_Menu g_xActiveOnlineMenu;
} // namespace

ZT_FrontEnd_State_Void& Void() { return g_xVoid; }
ZT_FrontEnd_State_Loading_IIS& LoadingIIS() { return g_xLoadingIIS; }
ZT_FrontEnd_State_IIS& IIS() { return g_xIIS; }
ZT_FrontEnd_State_Initial_Download_FrontEnd& InitialDownload() { return g_xInitialDownload; }
ZT_FrontEnd_State_Loading_FrontEnd& LoadingFrontEnd() { return g_xLoadingFrontEnd; }
ZT_FrontEnd_State_Loading_Profile& LoadingProfile() { return g_xLoadingProfile; }
ZT_FrontEnd_State_Initial_Setup& InitialSetup() { return g_xInitialSetup; }
ZT_FrontEnd_State_In_Menus& InMenus() { return g_xInMenus; }
ZT_FrontEnd_State_Active_Online_Menu& ActiveOnlineMenu() { return g_xActiveOnlineMenu; }
} // namespace ZT_FrontEnd_States

namespace ZT_FrontEnd_States_Local
{
inline ZT_FrontEnd_Neighbours& StatesN() { return ZT_FrontEnd_Neighbours::Get(); }
inline ZT_FrontEnd_State* VoidState() { return &ZT_FrontEnd_States::Void(); }

inline void OnFrameStep() { ZT_FrontEnd::EndUpdate_InMenus(); }
} // namespace ZT_FrontEnd_States_Local

using namespace ZT_FrontEnd_States_Local;

// ---- Life cycle ------------------------------------------------------------

void ZT_FrontEnd::Initialise()
{
    // An existing current state is kept and only the pending one is forced to VOID, so the next
    // Update leaves the old state through its Exit.
    if (!s_pxState)
        s_pxState = VoidState();
    s_pxPendingState = VoidState();
    StatesN().SetGameTimeScaleToOne();
    EnableMainLoopCustomisations(true);
    s_bIsStandardDef = false;  // the platform has no standard definition
    s_bCursorWaitingForFirstTransition = !ZT_Core::IsManualExitGame();
    ZT_FrontEnd_InGame::Initialise();
    StatesN().InstallCutsceneFallback(true);
    s_bUsed = true;
    s_uSelectedLevelHash = 0;
    StatesN().SetInitialTutorialChoice(true);
}

// Makes VOID current directly, without calling Exit on the state that was running. The title
// request flag is left alone, so a request outlives a Reset.
void ZT_FrontEnd::Shutdown()
{
    StatesN().ShutdownNetworkUnlessExternal();
    StatesN().ResetGameCore();
    // Before the bank goes: the scene's preview character holds layer graphs and item types from
    // it.
    StatesN().DestroySceneEntities();
    StatesN().ShutdownFullScreenMap();
    StatesN().DestroyBank(kuFrontEndBank);
    s_pxState = VoidState();
    // Clears the successor too; otherwise the next Update would switch to a state chosen before
    // the shutdown.
    s_pxPendingState = VoidState();
    s_uSelectedLevelHash = 0;
    EnableMainLoopCustomisations(false);
    StatesN().ShutdownEndGameStats();
    StatesN().InstallCutsceneFallback(false);
}

void ZT_FrontEnd::Reset()
{
    Shutdown();
    Initialise();
}

void ZT_FrontEnd::Update()
{
    if (!s_pxState)
        s_pxState = VoidState();
    // With nothing pending, the current state counts as its own successor and no switch happens.
    if (!s_pxPendingState)
        s_pxPendingState = s_pxState;
    // The switch comes before Execute, so a state that names a successor still finishes its own
    // frame.
    if (s_pxPendingState != s_pxState)
        SwitchToPendingState();
    s_pxState->Execute();
    // A request made during a loading state waits here until a state that is not loading has
    // executed. INITIAL_DOWNLOAD_FRONTEND does not report itself as loading, so a request can
    // interrupt it.
    if (s_bRequestedIIS && !s_pxState->IsLoading())
    {
        if (s_pxState != VoidState())
            Reset();
        // Must follow Reset, which sets the pending state to VOID.
        s_pxPendingState = &ZT_FrontEnd_States::LoadingIIS();
    }
}

// The current pointer still names the old state while Exit and Enter run, so a state name asked
// for inside them is the old one.
void ZT_FrontEnd::SwitchToPendingState()
{
    ZT_FrontEnd_State* const pxFrom = s_pxState;
    pxFrom->Exit();
    s_pxPendingState->Enter();
    // Enter may have asked for another state: that one becomes current.
    s_pxState = s_pxPendingState;
    AnnounceStateChange(pxFrom, s_pxState);
}

void ZT_FrontEnd::AnnounceStateChange(ZT_FrontEnd_State const* pxFrom, ZT_FrontEnd_State const* pxTo)
{
    Tolva_CommandConsole::Printf("Front end: state %s -> %s", pxFrom->GetStateString(), pxTo->GetStateString());
}

char const* ZT_FrontEnd::GetStateString() { return s_pxState ? s_pxState->GetStateString() : "VOID"; }

// Not one continuous stretch: with the flag set, the answer is true in VOID, false in LOADING_IIS
// and IIS, then true again from INITIAL_DOWNLOAD_FRONTEND to LOADING_PROFILE.
bool ZT_FrontEnd::IsInStartupState()
{
    if (!s_bInStartupState)
        return false;
    ZT_FrontEnd_State const* const pxState = s_pxState ? s_pxState : VoidState();
    return pxState == VoidState() || pxState == &ZT_FrontEnd_States::InitialDownload() ||
           pxState == &ZT_FrontEnd_States::LoadingFrontEnd() || pxState == &ZT_FrontEnd_States::LoadingProfile();
}

// Can be called again without adding the step twice, but each call leaves the step disabled until
// EnableMainLoopCustomisations(true), which Initialise calls.
void ZT_FrontEnd::CustomiseMainLoop()
{
    Tolva_FunctionSequencer& rxSequence = Tolva_MainLoop::s_xSequence;
    if (!rxSequence.Find(kuFrameStep))
        rxSequence.AddAfter(kuFrameStep, Tolva_Callback_Void<void>(&OnFrameStep), kuMenuSystemStep, "FrontEnd", nullptr, 0);
    rxSequence.SetEnabled(kuFrameStep, false);
}

void ZT_FrontEnd::EnableMainLoopCustomisations(bool bEnable) { Tolva_MainLoop::s_xSequence.SetEnabled(kuFrameStep, bEnable); }

// Entering IIS clears the request flag, so the first call after that moves on. If a new request
// has come in meanwhile, Update restarts the title instead.
void ZT_FrontEnd::EndUpdate_States()
{
    // The title screen is done in its one frame on this platform.
    if (s_pxState == &ZT_FrontEnd_States::IIS() && !s_bRequestedIIS)
        s_pxPendingState = &ZT_FrontEnd_States::InitialDownload();
}

// Acts at once only when a state other than VOID is current, it is not loading and the caller did
// not ask to defer. In the remaining cases it raises the flag that Update checks after each
// Execute.
void ZT_FrontEnd::RequestIIS(bool bDeferred)
{
    ZT_FrontEnd_State* const pxState = s_pxState ? s_pxState : VoidState();
    if (pxState != VoidState() && !pxState->IsLoading() && !bDeferred)
    {
        if (ZT_Core::IsFrontEndStateCurrent())
            Reset();
        s_pxPendingState = &ZT_FrontEnd_States::LoadingIIS();
        return;
    }
    s_bRequestedIIS = true;
    // The return from a game is cancelled, so LOADING_FRONTEND will not wait for the rewards
    // screen either.
    ZT_Core::SetToFrontEndFromInGame(false);
}

// Ignored while the title is current or next, since jumping to the menus from there would skip the
// download, front-end and profile loading states.
void ZT_FrontEnd::RequestOfflineMenus()
{
    ZT_FrontEnd_State const* const pxIIS = &ZT_FrontEnd_States::IIS();
    if (StatesN().IsLobbyInvitePending() || s_pxState == pxIIS || s_pxPendingState == pxIIS)
        return;
    s_pxPendingState = &ZT_FrontEnd_States::InMenus();
}

void ZT_FrontEnd::HandleError(unsigned int uError, bool bErrorWasForSlot0)
{
    constexpr unsigned int kuTextPage = 0x0033155Fu;
    switch (uError)
    {
    case 1:
        // When the space warning is not due, the error is dropped and no box opens.
        if (!StatesN().ShouldShowInsufficientSpace())
        {
            StatesN().ClearLastSaveError();
            return;
        }
        StatesN().SetSaveBoxText(kuTextPage, 0x348AF32Au);
        break;
    case 2:
        StatesN().SetSaveBoxText(kuTextPage, bErrorWasForSlot0 ? 0xA069464Au : 0x02E5F573u);
        break;
    case 5:
        StatesN().SetSaveBoxText(kuTextPage, 0xC21845F7u);
        break;
    // Other codes choose no text here; the box is still opened.
    default:
        break;
    }
    StatesN().OpenSaveBox();
}

// Puts the statics back to their starting values without running Shutdown or a state's Exit. With
// both pointers null, the next Update begins at VOID.
void ZT_FrontEnd::Test_Reset()
{
    s_pxState = nullptr;
    s_pxPendingState = nullptr;
    s_bRequestedIIS = true;
    s_bUsed = false;
    s_bPassedThroughMainMenu = false;
    s_bCursorWaitingForFirstTransition = false;
    s_bPlayedStartCutscene = false;
    s_uNextMenu = 0;
    s_uRootMenu = 0;
    s_uSelectedLevelHash = 0;
    s_bIsStandardDef = false;
    s_fStandardDefParametric = 0.0f;
    s_bDLCCheckComplete = false;
    std::strcpy(s_x3DFrontEndLevelPath, "Envs\\3D_FrontEnd\\3D_FrontEnd");
    s_bInStartupState = true;
    s_uRestartRequests = 0;
    // These two flags belong to other classes and would otherwise carry over from one test to the
    // next.
    ZT_FrontEnd_LoadingScreen_Rewards::SetContinueAfterLoading(false);
    ZT_FrontEnd_SinglePlayer_Campaign::SetHasSelectedDLCMission(false);
}

// ---- VOID, LOADING_IIS, IIS ------------------------------------------------

void ZT_FrontEnd_State_Void::Execute()
{
    Platform_Execute();
    // The cast gives both branches of the conditional one common pointer type; the two state
    // classes are otherwise unrelated.
    ZT_FrontEnd::SetPendingState(ZT_Core::IsToFrontEndFromInGame()
                                     ? static_cast<ZT_FrontEnd_State*>(&ZT_FrontEnd_States::InitialDownload())
                                     : &ZT_FrontEnd_States::LoadingIIS());
}

void ZT_FrontEnd_State_Loading_IIS::Enter()
{
    Platform_Enter();
    ZT_Settings::s_bExternalNetwork = false;
    ZT_FrontEnd::StartAsyncLoad(true, false, &ZT_FrontEnd::AddIISFiles);
}

void ZT_FrontEnd_State_Loading_IIS::Execute()
{
    Platform_Execute();
    if (StatesN().IsLoadComplete())
        ZT_FrontEnd::SetPendingState(&ZT_FrontEnd_States::IIS());
    StatesN().DrawLoader(false);
}

void ZT_FrontEnd_State_IIS::Enter()
{
    Platform_Enter();
    ZT_FrontEnd_Neighbours& rxN = StatesN();
    rxN.DestroyBank(ZT_FrontEnd::kuDLCBank);
    rxN.ResetTiledTextureGroup2();
    rxN.SetRenderSystem1Enabled(false);
    rxN.SetProfileLoadComplete(false);
    // The request is carried out: a new one starts again from here.
    ZT_FrontEnd::s_bRequestedIIS = false;
    ZT_FrontEnd_Start::ClearControllerSelected();
    rxN.CloseAllMessageBoxes();
    rxN.OpenPage(ZT_FrontEnd::kuPageTitle, 0);
    // Codes from 200 up are reset, lower ones are left: 200 is cleared, 199 stays.
    if (rxN.GetNetLinkErrorCode() >= 200)
        rxN.ResetNetLinkError();
    rxN.ClearNetLinkGate();
    rxN.ClearLobbyErrors();
    if (rxN.IsLobbySystemInitialised())
        rxN.ShutdownLobbySystem();
    // Makes the next LOADING_PROFILE update the downloaded content's files again.
    ZT_FrontEnd::SetDLCCheckComplete(false);
    rxN.SetSinglePlayer();
    rxN.ClearLocalPlayerName();
    rxN.ClearStatistics();
}

void ZT_FrontEnd_State_IIS::Execute()
{
    Platform_Execute();
    ZT_FrontEnd_State_In_Menus::ExecuteMenus();
}

void ZT_FrontEnd_State_IIS::Exit()
{
    Platform_Exit();
    // Undoes the disabling done in Enter.
    StatesN().SetRenderSystem1Enabled(true);
    StatesN().ClosePage(ZT_FrontEnd::kuPageTitle);
    StatesN().OnTitleClosed();
}

// ---- INITIAL_DOWNLOAD_FRONTEND ----------------------------------------------

void ZT_FrontEnd_State_Initial_Download_FrontEnd::Enter()
{
    Platform_Enter();
    ZT_FrontEnd_Neighbours& rxN = StatesN();
    // Mode 0 only checks; Execute later asks with mode 1, which also opens the resources.
    if (rxN.InitialAssetsReady(0))
    {
        m_iDownloadAssetType = 0;
        // One download at a time: a preload still running is left to finish
        // (resetting the manager under it would lose its requests).
        if (rxN.IsDownloadThreadRunning())
            Tolva_CommandConsole::Printf("Front end: \"ODR Initial Preload\" is still running; not started again");
        else
        {
            rxN.ResetOnDemandManager();
            // A failed start is only logged. The state goes on polling in Execute and leaves once
            // the assets are ready.
            if (!rxN.StartInitialPreload())
                Tolva_CommandConsole::Printf("Front end: \"ODR Initial Preload\" could not start");
        }
    }
    else
        rxN.RequestDownloadMenu(m_iDownloadAssetType);
    ZT_FrontEnd::StartAsyncLoad(true, true, nullptr);
}

void ZT_FrontEnd_State_Initial_Download_FrontEnd::Execute()
{
    Platform_Execute();
    if (StatesN().InitialAssetsReady(1))
        ZT_FrontEnd::SetPendingState(&ZT_FrontEnd_States::LoadingFrontEnd());
    // Repeated each frame so the loader cannot continue while assets are missing; Exit lifts the
    // hold.
    StatesN().SetUserReadyToContinue(false);
    StatesN().UpdateAndDrawLoader();
}

void ZT_FrontEnd_State_Initial_Download_FrontEnd::Exit()
{
    Platform_Exit();
    StatesN().SetUserReadyToContinue(true);
}

// ---- LOADING_FRONTEND --------------------------------------------------------

void ZT_FrontEnd_State_Loading_FrontEnd::Enter()
{
    Platform_Enter();
    StatesN().OnLoadingStateBegan();
    ZT_FrontEnd::StartAsyncLoad(true, true, &ZT_FrontEnd::AddFrontEndFiles);
    StatesN().SetUserReadyToContinue(false);
    // The default stands if the tuning blueprint is missing, and it is also passed as the fallback
    // for the parameter.
    m_fTimeOut = ZT_FrontEnd::kfDefaultLoadingTimeOut;
    if (Tolva_Blueprint const* pxBlueprint = Tolva_Blueprint_System::GetBlueprintByHashID(
            ZT_FrontEnd::kuMenusBlueprintType, ZT_FrontEnd::kuMenusTuningBlueprint))
        m_fTimeOut = pxBlueprint->GetParameterAsFloat(ZT_FrontEnd::kuLoadingTimeOutParameter, m_fTimeOut);
}

// The rewards wait holds only while time remains, no continue was given and a game was just left.
// Execute counts time down only outside single player: with 0.5 s left and 0.25 s frames, the
// second frame reaches 0 and ends the wait. In single player a positive time-out never runs down,
// so the continue is needed.
bool ZT_FrontEnd_State_Loading_FrontEnd::MayFinish() const
{
    if (StatesN().IsLoaderLoading())
        return false;
    // A front end entered from a game waits for the rewards screen's
    // continue; in multiplayer the time-out ends that wait too.
    return !(m_fTimeOut > 0.0f && !ZT_FrontEnd_LoadingScreen_Rewards::ShouldContinueAfterLoading() &&
             ZT_Core::IsToFrontEndFromInGame());
}

void ZT_FrontEnd_State_Loading_FrontEnd::Execute()
{
    Platform_Execute();
    bool const bCloudBlocks = StatesN().UpdateCloudStorageBlocks();
    if (!StatesN().IsSinglePlayer())
    {
        m_fTimeOut -= StatesN().GetFrameTime();
        // Running out of time sets the manual exit flag, which LobbyAllowsFinish accepts, so the
        // lobby cannot hold the load any longer. The loader and cloud storage still can.
        if (m_fTimeOut <= 0.0f)
            ZT_Core::SetManualExitGame(true);
    }
    if (!bCloudBlocks && MayFinish() && LobbyAllowsFinish())
    {
        Finish();
        return;
    }
    if (StatesN().IsPageOpen(ZT_FrontEnd::kuPageLoadingRewards))
        StatesN().UpdateAudioForRewardsScreen();
    StatesN().UpdateAndDrawLoader();
}

bool ZT_FrontEnd_State_Loading_FrontEnd::LobbyAllowsFinish()
{
    // With a manual exit the lobby is not asked at all.
    return ZT_Core::IsManualExitGame() || StatesN().LobbyAllowsLoadingToFinish();
}

void ZT_FrontEnd_State_Loading_FrontEnd::Finish()
{
    ZT_Core::SetManualExitGame(false);
    StatesN().FinishMultiplayerLoad();
    // Cleared a second time so the flag is down whatever finishing the multiplayer load did to it.
    ZT_Core::SetManualExitGame(false);
    // A waiting title request makes the profile load pointless: IN_MENUS is not a loading state,
    // so Update resets to the title after its first Execute.
    if (ZT_FrontEnd::IsRequestedIIS())
    {
        // TryFinish normally does this in LOADING_PROFILE, which this path skips.
        StatesN().SetUserReadyToContinue(true);
        ZT_FrontEnd::SetPendingState(&ZT_FrontEnd_States::InMenus());
    }
    else
        ZT_FrontEnd::SetPendingState(&ZT_FrontEnd_States::LoadingProfile());
}

void ZT_FrontEnd_State_Loading_FrontEnd::Exit()
{
    Platform_Exit();
    StatesN().OnLoadingStateEnded();
}

// ---- LOADING_PROFILE ---------------------------------------------------------

void ZT_FrontEnd_State_Loading_Profile::Enter()
{
    Platform_Enter();
    StatesN().BeginProfileLoad();
    // Runs once per visit to the title screen, which clears the flag; later profile loads skip it.
    if (!ZT_FrontEnd::IsDLCCheckComplete())
    {
        StatesN().UpdateDLCFilesOnce();
        ZT_FrontEnd::SetDLCCheckComplete(true);
    }
}

void ZT_FrontEnd_State_Loading_Profile::Execute()
{
    Platform_Execute();
    ZT_FrontEnd_Neighbours& rxN = StatesN();
    // An open save box or a blocked save system pauses progress, while drawing below goes on. A
    // critical error is handled before the task queue is looked at, and the queue must be empty
    // before finishing.
    if (!rxN.IsSaveBoxOpen() && !rxN.IsSaveSystemBlocked())
    {
        if (rxN.IsLastSaveErrorCritical())
            ZT_FrontEnd::HandleError(rxN.GetLastSaveError(), rxN.LastSaveErrorWasForSlot0());
        else if (rxN.GetNumQueuedSaveTasks() == 0)
            TryFinish();
    }
    Draw();
}

// May run over many frames: it first lets the loader continue, then returns until the load is
// complete. Only then is the load finished and the profile marked as loaded, ahead of the move to
// the menus.
void ZT_FrontEnd_State_Loading_Profile::TryFinish()
{
    ZT_FrontEnd_Neighbours& rxN = StatesN();
    if (!rxN.IsSaveBoxOpen())
        rxN.SetUserReadyToContinue(true);
    if (!rxN.IsLoadComplete())
        return;
    rxN.FinishLoad();
    rxN.ReportFirstDLCUse();
    rxN.ReportProfileLoad();
    rxN.SetProfileLoadComplete(true);
    ZT_FrontEnd::SetPendingState(rxN.IsNetLinkGateActive()
                                     ? static_cast<ZT_FrontEnd_State*>(&ZT_FrontEnd_States::ActiveOnlineMenu())
                                     : &ZT_FrontEnd_States::InMenus());
}

void ZT_FrontEnd_State_Loading_Profile::Draw()
{
    ZT_FrontEnd_Neighbours& rxN = StatesN();
    rxN.UpdateLoader();
    // One answer decides both steps, so the menus are drawn just in the frames in which they were
    // updated.
    bool const bMenus = !rxN.IsLoadingScreenEnabled();
    if (bMenus)
        rxN.UpdateMenusAndInput();
    rxN.DrawLoader(bMenus);
}

void ZT_FrontEnd_State_Loading_Profile::Exit()
{
    Platform_Exit();
    StatesN().EnterNetLinkFrontEnd();
    // Brings back the systems that BeginProfileLoad shut down in Enter.
    StatesN().EndProfileLoad();
}

// ---- INITIAL_SETUP -----------------------------------------------------------

void ZT_FrontEnd_State_Initial_Setup::Enter()
{
    Platform_Enter();
    StatesN().CloseAllPages();
    StatesN().OpenPageDirect(ZT_FrontEnd::kuPageInitialSetup);
}

// Names its successor on the first Execute, so the page normally lasts a single frame of this
// state.
void ZT_FrontEnd_State_Initial_Setup::Execute()
{
    Platform_Execute();
    ZT_FrontEnd::SetPendingState(&ZT_FrontEnd_States::InMenus());
    StatesN().RunFrameSequence();
}
