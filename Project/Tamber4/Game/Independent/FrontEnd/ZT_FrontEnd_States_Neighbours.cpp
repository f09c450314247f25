// The front end's default neighbours: the built systems, and neutral answers
// where the system is not built yet (see docs/ARCHITECTURE.md).
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_Multiplayer.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_Lobby2.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_Hints.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_InGame.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_States.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_ServiceRecord.h"
#include "Project/Tamber4/Game/Independent/GUIMenu/ZT_GUIMenu_MessageBoxes.h"

#include "Project/Shared/Independent/GUIMenu/Shared_GUIMenu_Utils.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Core.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_MainMap.h"
#include "Project/Tamber4/Game/Independent/Levels/ZT_Levels.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Multiplayer_Game.h"
#include "Project/Tamber4/Game/Independent/LoadAndSave/ZT_SaveGame_System.h"
#include "Project/Tamber4/Game/Independent/Network/ZT_DLC_System.h"
#include "Tolva/Independent/Core/Resources/Tolva_Resource_System.h"
#include "Tolva/Independent/Core/Tolva_MainLoop.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Entity/Tolva_Entity_System.h"
#include "Tolva/Independent/FileAccess/Tolva_AsyncLoader.h"
#include "Tolva/Independent/FileAccess/Tolva_FileAccess.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Cutscenes.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Menu_Page.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_MessageBox.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_System.h"
#include "Tolva/Independent/Input/Tolva_Input.h"
#include "Tolva/Independent/Input/Tolva_PriorityControlManager.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Analytics/Tolva_Recon_Base.h"
#include "Tolva/Independent/Network/Tolva_CloudStorage_System.h"
#include "Tolva/Independent/Network/Tolva_NetLinkManager.h"
#include "Tolva/Independent/Network/Tolva_NetLinkManager_Helper.h"
#include "Tolva/Independent/Network/Tolva_Network.h"
#include "Tolva/Independent/Rendering/Tolva_Render.h"
#include "Tolva/Independent/Rendering/Tolva_TiledTextureManagement.h"

namespace ZT_FrontEnd_Neighbours_Local
{
// Carries out the front end's requests by passing them to the engine's and the game's systems, so
// that the states deal with one object. Get hands out the current object, this default one unless
// Set has put another in its place. Many methods forward a single call; others fix its arguments,
// guard against a page that is not loaded, or keep several calls in a needed order, as when a
// frame is drawn or a multiplayer load ends. Files and callbacks are queued in the loader,
// BeginLoad starts the load and IsLoadComplete both advances it and reports its end. What has to
// last between calls is held by the systems behind these methods.
ZT_FrontEnd_Neighbours g_xDefault;
// Not owned: Set changes the pointer and deletes nothing, so a replacement has to live for as long
// as it is set. The pointer starts at the default and Set does not let it become null, which is
// why Get can dereference it unchecked.
ZT_FrontEnd_Neighbours* g_pxNeighbours = &g_xDefault;

// InstallCutsceneFallback hands out this object's address, so it lives at namespace scope; as a
// local of that method it would be gone when the call returned.
Tolva_Callback_Void<void, unsigned int, unsigned int> const g_xCutsceneFallback(&ZT_FrontEnd::HandleHardcodedCutscenes);
} // namespace ZT_FrontEnd_Neighbours_Local

// The reference names the object that is set at the time of the call. One kept across a Set goes
// on naming the earlier object.
ZT_FrontEnd_Neighbours& ZT_FrontEnd_Neighbours::Get() { return *ZT_FrontEnd_Neighbours_Local::g_pxNeighbours; }

// Null brings the default back, so Set(nullptr) undoes a replacement.
void ZT_FrontEnd_Neighbours::Set(ZT_FrontEnd_Neighbours* pxNeighbours)
{
    ZT_FrontEnd_Neighbours_Local::g_pxNeighbours = pxNeighbours ? pxNeighbours : &ZT_FrontEnd_Neighbours_Local::g_xDefault;
}

// ---- Asynchronous loader -----------------------------------------------------

void ZT_FrontEnd_Neighbours::ResetLoader() { Tolva_AsyncLoader::Reset(); }
void ZT_FrontEnd_Neighbours::SetLoaderAutoFinish(bool bAutoFinish) { Tolva_AsyncLoader::SetAutoFinish(bAutoFinish); }
void ZT_FrontEnd_Neighbours::SetUserReadyToContinue(bool bReady) { Tolva_AsyncLoader::SetUserReadyToContinue(bReady); }
bool ZT_FrontEnd_Neighbours::SetLoadingScreen(char const* szArchive, unsigned int uPage)
{
    return Tolva_AsyncLoader::SetLoadingScreen(szArchive, uPage, true, 0xFF000000u);
}
// Bank 0 means the file is queued by its name alone, and szBankName and uResetGroup are ignored.
// With any other bank ID, all three go to the loader with the file.
void ZT_FrontEnd_Neighbours::AddLoadFile(char const* szName, unsigned int uBank, char const* szBankName, unsigned int uResetGroup)
{
    if (uBank == 0)
        Tolva_AsyncLoader::AddFile(szName, nullptr, true);
    else
        Tolva_AsyncLoader::AddFile(szName, uBank, szBankName, uResetGroup, nullptr, true);
}
// Takes a plain function pointer, so a static function or a lambda without captures fits; whatever
// the callback needs must be reachable without an object being passed along.
void ZT_FrontEnd_Neighbours::AddLoadCallback(void (*pfnCallback)())
{
    Tolva_AsyncLoader::AddCallback(Tolva_Callback_Void<void>(pfnCallback));
}
void ZT_FrontEnd_Neighbours::BeginLoad(unsigned int uBank, char const* szBankName, unsigned int uResetGroup)
{
    Tolva_AsyncLoader::BeginLoad(uBank, szBankName, uResetGroup);
}
// More than a question: each call also updates the loader, and without a loading screen it holds
// the frame until the files are in.
bool ZT_FrontEnd_Neighbours::IsLoadComplete()
{
    // Without a loading screen there is nothing to show while the files
    // load: the frame waits for them, so the next state starts at the same
    // frame whatever the loading thread's timing.
    if (!Tolva_AsyncLoader::IsLoadingScreenEnabled())
        Tolva_AsyncLoader::BlockUntilLoadIsComplete();
    // The update stands between the wait and the test, so a load that the wait has just brought in
    // can be reported complete by this same call.
    Tolva_AsyncLoader::Update();
    return Tolva_AsyncLoader::IsComplete();
}
// False does not mean complete, as every state but STATE_LOADING gives it. IsLoadComplete is the
// test for the end of a load.
bool ZT_FrontEnd_Neighbours::IsLoaderLoading() { return Tolva_AsyncLoader::GetState() == Tolva_AsyncLoader::STATE_LOADING; }
void ZT_FrontEnd_Neighbours::FinishLoad() { Tolva_AsyncLoader::Finish(); }
bool ZT_FrontEnd_Neighbours::IsLoadingScreenEnabled() { return Tolva_AsyncLoader::IsLoadingScreenEnabled(); }
void ZT_FrontEnd_Neighbours::UpdateAndDrawLoader()
{
    // Updated before it is drawn, so the frame shows the progress just made.
    UpdateLoader();
    DrawLoader(false);
}
void ZT_FrontEnd_Neighbours::UpdateLoader() { Tolva_AsyncLoader::Update(); }
// Draws a whole frame with its own BeginFrame and EndFrame, so it is meant for a caller that has
// no frame open. The menus, when asked for, are drawn after the loader's picture.
void ZT_FrontEnd_Neighbours::DrawLoader(bool bWithMenus)
{
    Tolva_Render::BeginFrame();
    Tolva_AsyncLoader::Render();
    if (bWithMenus)
        Tolva_GUIMenu_System::Render();
    Tolva_Render::EndFrame(true);
}

// ---- Files and banks -----------------------------------------------------------

bool ZT_FrontEnd_Neighbours::FileExists(char const* szName) { return Tolva_FileAccess::Platform_FileExists(szName); }
// Goes through the bank table comparing IDs; names are not looked at.
bool ZT_FrontEnd_Neighbours::BankExists(unsigned int uBank)
{
    for (Tolva_Resource_System::ResourceBank const& rxBank : Tolva_Resource_System::s_axResourceBanks)
        if (rxBank.m_uBankID == uBank)
            return true;
    return false;
}
// A refusal is printed to the console and not returned. A caller that must know whether the bank
// is there can ask BankExists afterwards.
void ZT_FrontEnd_Neighbours::CreateBank(unsigned int uBank, char const* szName, unsigned int uResetGroup)
{
    if (!Tolva_Resource_System::CreateResourceBank(uBank, szName, uResetGroup))
        Tolva_CommandConsole::Printf("Front end: no free resource bank for \"%s\"", szName);
}
void ZT_FrontEnd_Neighbours::DestroyBank(unsigned int uBank) { Tolva_Resource_System::DestroyResourceBank(uBank); }
bool ZT_FrontEnd_Neighbours::IsMessageBoxPageLoaded() { return Tolva_GUIMenu_MessageBox_System::IsMessageBoxPageLoaded(); }
// The downloaded-content system's file list: this platform supplies no
// content packages, so it is empty.
unsigned int ZT_FrontEnd_Neighbours::GetDLCFileCount() { return 0; }
// With a count of 0 no index is valid, so whatever index is passed the answer is null.
char const* ZT_FrontEnd_Neighbours::GetDLCFileName(unsigned int) { return nullptr; }
// Queues the work and returns; LoadDLCAssetsCallback is run by the loader, as an entry beside the
// files from AddLoadFile.
void ZT_FrontEnd_Neighbours::AddDLCAssetLoadingCallback()
{
    Tolva_AsyncLoader::AddCallback(Tolva_Callback_Void<void>(&ZT_DLC_System::LoadDLCAssetsCallback));
}
// With no content packages there is nothing to update, so a caller that waits for this to turn
// false does not wait at all.
bool ZT_FrontEnd_Neighbours::IsDLCUpdatingFiles() { return false; }
bool ZT_FrontEnd_Neighbours::BaseMissionHasVisibleName()
{
    unsigned int const uMission = ZT_Settings::GetBaseMissionHashID();
    // A mission hash of 0 stops the test before a level wrapper is made for it. A mission that is
    // set but whose visible name is 0 also gives false.
    return uMission && ZT_Levels_BP_Wrapper(uMission).GetVisibleName() != 0;
}
void ZT_FrontEnd_Neighbours::UpdateDLCFilesOnce() {}

// ---- Menus -------------------------------------------------------------------------

bool ZT_FrontEnd_Neighbours::OpenPage(unsigned int uPage, unsigned int uFlags)
{
    // Goes through the shared helper, which takes the flags: the menu states pass 0,
    // HandleHardcodedMenuFlow passes 2. OpenPageDirect skips the helper and calls the menu system
    // itself.
    return Shared_GUIMenu_Utils::OpenMenuPage(uPage, uFlags, Shared_GUIMenu_Utils::eRESOLUTION_KEEP, 0, 0);
}
bool ZT_FrontEnd_Neighbours::OpenPageDirect(unsigned int uPage) { return Tolva_GUIMenu_System::OpenMenuPage(uPage, true, true); }
void ZT_FrontEnd_Neighbours::ClosePage(unsigned int uPage) { Tolva_GUIMenu_System::CloseMenuPage(uPage, true); }
void ZT_FrontEnd_Neighbours::CloseAllPages() { Tolva_GUIMenu_System::CloseAllMenuPages(true); }
bool ZT_FrontEnd_Neighbours::IsPageOpen(unsigned int uPage) { return Tolva_GUIMenu_System::IsMenuPageOpenByID(uPage); }
// A separate question from IsPageOpen: OpenNextPage asks both, so that a wait page which is still
// open but already closing no longer holds the next page back.
bool ZT_FrontEnd_Neighbours::IsPageClosing(unsigned int uPage) { return Tolva_GUIMenu_System::IsMenuPageClosingByID(uPage); }
// True when the menu system can find the page, which does not say that it is open.
bool ZT_FrontEnd_Neighbours::PageExists(unsigned int uPage) { return Tolva_GUIMenu_System::GetMenuPageByID(uPage) != nullptr; }
// A page's back page is its own back link (the chain is not walked); a page
// that is not loaded has none and takes none.
unsigned int ZT_FrontEnd_Neighbours::GetBackPage(unsigned int uPage)
{
    Tolva_GUIMenu_Menu_Page* const pxPage = Tolva_GUIMenu_System::GetMenuPageByID(uPage);
    // 0 can mean a page that is not loaded as well as one without a back link.
    // CloseLobbyOpenMainMenu and HandleHardcodedMenuFlow therefore ask PageExists first.
    return pxPage ? pxPage->GetBackMenuHash(true, false) : 0;
}
void ZT_FrontEnd_Neighbours::SetBackPage(unsigned int uPage, unsigned int uBackPage)
{
    // The link is not remembered for a page that loads later, so it has to be set while the page
    // is there.
    if (Tolva_GUIMenu_Menu_Page* const pxPage = Tolva_GUIMenu_System::GetMenuPageByID(uPage))
        pxPage->SetBackMenuHash(uBackPage, 0);
}
unsigned int ZT_FrontEnd_Neighbours::GetFocusPage() { return Tolva_GUIMenu_System::GetFocusedMenuHashID(); }
// Asks about the page's whole back chain, where GetBackPage gives its first link. If C leads back
// to B and B to A, then A is in C's chain although GetBackPage gives B for C. A page that is not
// loaded gives false.
bool ZT_FrontEnd_Neighbours::HasInBackChain(unsigned int uPage, unsigned int uBackPage)
{
    Tolva_GUIMenu_Menu_Page const* const pxPage = Tolva_GUIMenu_System::GetMenuPageByID(uPage);
    return pxPage && pxPage->IsPageInBackChain(uBackPage);
}
void ZT_FrontEnd_Neighbours::ClearPageWaitingToClose(unsigned int uPage)
{
    if (Tolva_GUIMenu_Menu_Page const* pxPage = Tolva_GUIMenu_System::GetMenuPageByID(uPage))
        Tolva_GUIMenu_System::ClearMenuPageWaitingToClose(pxPage);
}
void ZT_FrontEnd_Neighbours::CloseAllMessageBoxes() { Tolva_GUIMenu_MessageBox_System::CloseAllMessageBoxes(); }
void ZT_FrontEnd_Neighbours::ActivateCutscene(char const* szName)
{
    // Switched on before the activation so that it already holds when the cutscene starts. This
    // method does not switch it off again.
    Tolva_GUIMenu_Cutscenes::SetForcePlay(true);
    Tolva_GUIMenu_Cutscenes::ActivateCutscene(szName);
}
void ZT_FrontEnd_Neighbours::InstallCutsceneFallback(bool bInstall)
{
    // Null takes the callback out again. While it is installed, HandleHardcodedCutscenes chooses
    // the cutscene from the page being entered.
    Tolva_GUIMenu_Cutscenes::SetProjectUnknownSequenceCallback(bInstall ? &ZT_FrontEnd_Neighbours_Local::g_xCutsceneFallback
                                                                        : nullptr);
}
// One complete title frame. The menus update before the input does, the reverse of
// UpdateMenusAndInput, so they work with the input read in the frame before.
void ZT_FrontEnd_Neighbours::RunTitleFrame()
{
    Tolva_GUIMenu_System::Update();
    Tolva_Input::Update();
    Tolva_Render::BeginFrame();
    Tolva_GUIMenu_System::Render();
    Tolva_Render::EndFrame(true);
}
void ZT_FrontEnd_Neighbours::RunFrameSequence() { Tolva_MainLoop::Execute(1); }
void ZT_FrontEnd_Neighbours::UpdateMenusAndInput()
{
    // Input first, then the priority controls, then the menus, so that the menus act on what was
    // read in this frame. Nothing is drawn here.
    Tolva_Input::Update();
    Tolva_PriorityControlManager::Update();
    Tolva_GUIMenu_System::Update();
}
// The carousel list box: ZT_FrontEnd_States_MenuAnswers.cpp.

// ---- Game, network, lobby ------------------------------------------------------------

bool ZT_FrontEnd_Neighbours::IsSinglePlayer() { return ZT_Settings::s_bIsSinglePlayer; }
// Can turn the flag on but not off; IN_MENUS calls it when it enters offline, before the settings
// are reset.
void ZT_FrontEnd_Neighbours::SetSinglePlayer() { ZT_Settings::s_bIsSinglePlayer = true; }
bool ZT_FrontEnd_Neighbours::IsCoop() { return ZT_Settings::IsCoop(); }
bool ZT_FrontEnd_Neighbours::IsCoopCampaign() { return ZT_Settings::IsCampaignCoop(); }
// The campaign's defaults at the profile's difficulty.
void ZT_FrontEnd_Neighbours::ResetNonAdversarialSettings() { ZT_Settings::s_xGame.ResetForNonAMP(); }
void ZT_FrontEnd_Neighbours::SetGameTimeScaleToOne() { ZT_Game_Core::SetGlobalTimeScaleMultiplier(1.0f); }
bool ZT_FrontEnd_Neighbours::IsNetLinkConnected() { return Tolva_NetLinkManager::IsConnected(1); }
// Given as a plain int so that the states can compare it with numbers, as ACTIVE_ONLINE_MENU does
// with 200. ResetNetLinkError puts it back to 0.
int ZT_FrontEnd_Neighbours::GetNetLinkErrorCode() { return static_cast<int>(Tolva_NetLinkManager::GetError()); }
void ZT_FrontEnd_Neighbours::ResetNetLinkError() { Tolva_NetLinkManager::SetError(0); }
bool ZT_FrontEnd_Neighbours::IsNetLinkGateActive() { return Tolva_NetLinkManager_Helper::IsGateActive(); }
void ZT_FrontEnd_Neighbours::ClearNetLinkGate() { Tolva_NetLinkManager_Helper::ClearGate(); }
void ZT_FrontEnd_Neighbours::EnterNetLinkFrontEnd() { Tolva_NetLinkManager_Helper::EnterFrontend(); }
void ZT_FrontEnd_Neighbours::ShutdownNetworkUnlessExternal()
{
    // Entering ACTIVE_ONLINE_MENU sets the flag and an offline entry to IN_MENUS clears it, so a
    // network that the online menus rely on is not shut down through this call.
    if (!ZT_Settings::s_bExternalNetwork)
        ZT_Core::ShutdownNetwork();
}
void ZT_FrontEnd_Neighbours::InitialiseNetworkIfNeeded()
{
    // Makes repeated calls harmless: a network that is already up is not initialised a second
    // time.
    if (!ZT_Core::IsNetworkInitialised())
        ZT_Core::InitialiseNetwork(true);
}
void ZT_FrontEnd_Neighbours::ResetGameCore() { ZT_Core::Reset(); }
// Takes every entity in the system, so nothing that must outlast the scene can be kept as one.
void ZT_FrontEnd_Neighbours::DestroySceneEntities() { Tolva_Entity_System::DestroyAllEntities(); }
// A network invitation waiting for the lobby page.
bool ZT_FrontEnd_Neighbours::IsLobbyInvitePending() { return ZT_FrontEnd_Lobby2::IsRequested(); }
// Gives the same answer as IsLobbyInvitePending, since both ask ZT_FrontEnd_Lobby2. A change to
// what counts as a request therefore reaches both.
bool ZT_FrontEnd_Neighbours::IsSecondLobbyRequestPending() { return ZT_FrontEnd_Lobby2::IsRequested(); }
void ZT_FrontEnd_Neighbours::ResetLobbySelectedPlayers() { ZT_FrontEnd_Lobby2::ResetSelectedPlayerIndices(); }
void ZT_FrontEnd_Neighbours::ApplyOnlineConfiguration() { ZT_FrontEnd_Multiplayer::ApplyOnlineConfigData(); }
// The game left behind is shut down; the front end's scene entities take
// their blueprints and initialise, and the network, ready for messages
// again, registers the front end's client for the scene's create messages.
void ZT_FrontEnd_Neighbours::FinishMultiplayerLoad()
{
    constexpr unsigned int kuFrontEndClient = 1000;
    // Comes first, so that shutting the old game down cannot undo the set-up of the entities that
    // follows.
    ZT_Multiplayer_Game::Shutdown();
    Tolva_Entity_System::InitialiseServerEntitiesFromBlueprints();
    Tolva_Entity_System::PostLoadInitialise();
    // Readiness and then the client's registration stand between the two initialise steps, so both
    // are in place by the time PostCreateInitialise runs. Moving them below it would leave that
    // step without a registered client.
    Tolva_Network::SetReadyForMessages(true);
    Tolva_Network::RegisterClientForCreateMessages(kuFrontEndClient);
    Tolva_Entity_System::PostCreateInitialise();
}

// ---- Profile, saves, statistics ----------------------------------------------------------

bool ZT_FrontEnd_Neighbours::UpdateCloudStorageBlocks()
{
    // Storage is updated before it is asked, so a caller that repeats this call while it returns
    // true also keeps the storage work moving.
    Tolva_CloudStorage_System::Update();
    return Tolva_CloudStorage_System::Project_ShouldBlock();
}
// The save box is the game's platform save-error box.
bool ZT_FrontEnd_Neighbours::IsSaveBoxOpen() { return ZT_GUIMenu_MessageBox_PlatformSaveGameError::Get().IsOpen(); }
bool ZT_FrontEnd_Neighbours::IsSaveSystemBlocked() { return ZT_SaveGame_System::Platform_IsBlocking(); }
bool ZT_FrontEnd_Neighbours::IsLastSaveErrorCritical() { return ZT_SaveGame_System::WasLastErrorCritical(); }
unsigned int ZT_FrontEnd_Neighbours::GetLastSaveError() { return static_cast<unsigned int>(ZT_SaveGame_System::GetLastError()); }
// Has a meaning while an error stands, because the slot it compares is the one recorded with that
// error.
bool ZT_FrontEnd_Neighbours::LastSaveErrorWasForSlot0() { return ZT_SaveGame_System::GetErrorSlotID() == 0; }
unsigned int ZT_FrontEnd_Neighbours::GetNumQueuedSaveTasks() { return ZT_SaveGame_System::GetNumQueuedTasks(); }
bool ZT_FrontEnd_Neighbours::ShouldShowInsufficientSpace() { return ZT_SaveGame_System::Platform_ShouldShowInsufficientSpaceMessage(); }
void ZT_FrontEnd_Neighbours::ClearLastSaveError() { ZT_SaveGame_System::ClearLastError(true); }
void ZT_FrontEnd_Neighbours::SetSaveBoxText(unsigned int uTextPage, unsigned int uText)
{
    // The order turns round here: this method takes the page and then the text, the box takes the
    // text and then the page. Both are unsigned int, so a swap would still compile.
    ZT_GUIMenu_MessageBox_PlatformSaveGameError::Get().SetText(uText, uTextPage);
}
void ZT_FrontEnd_Neighbours::OpenSaveBox()
{
    // The profile state waits while the box is up; the error goes once the
    // player closes it.
    Tolva_CommandConsole::Printf("Front end: profile error %u", static_cast<unsigned int>(ZT_SaveGame_System::GetLastError()));
    ZT_GUIMenu_MessageBox_PlatformSaveGameError& rxBox = ZT_GUIMenu_MessageBox_PlatformSaveGameError::Get();
    // Set before the box opens, so it is in place whenever the player closes it. The lambda
    // captures nothing and so depends on no object staying alive. The box's text is not set here
    // and has to come from SetSaveBoxText beforehand.
    rxBox.SetCloseCallback([] { ZT_SaveGame_System::ClearLastError(true); });
    rxBox.Open(false);
}
void ZT_FrontEnd_Neighbours::SetProfileLoadComplete(bool bComplete) { ZT_SaveGame_System::SetPlayerProfileLoadComplete(bComplete); }
// The profile load's start and end: ZT_FrontEnd_States_ProfileAnswers.cpp.
void ZT_FrontEnd_Neighbours::ReportFirstDLCUse() {}
void ZT_FrontEnd_Neighbours::ReportProfileLoad() { Tolva_Recon_Base::LoadProfile(nullptr); }

// ---- Core platform layer, rendering --------------------------------------------------------

void ZT_FrontEnd_Neighbours::OnLoadingStateBegan() { ZT_Core::Platform_OnEnterStateLoading(); }
// The counterpart of OnLoadingStateBegan; the platform layer is told of both ends of the loading
// state, so the two calls belong together.
void ZT_FrontEnd_Neighbours::OnLoadingStateEnded() { ZT_Core::Platform_OnExitStateLoading(); }
// The title screen draws no environment (render switch 1), and the tiles of
// reset group 2 go when the title comes up.
void ZT_FrontEnd_Neighbours::SetRenderSystem1Enabled(bool bEnabled) { Tolva_Render::SetSystemEnabled(1, bEnabled); }
void ZT_FrontEnd_Neighbours::ResetTiledTextureGroup2() { Tolva_TiledTextureManagement::Reset(2); }
void ZT_FrontEnd_Neighbours::ShutdownFullScreenMap() { ZT_Actor_MainMap::Shutdown(); }
void ZT_FrontEnd_Neighbours::OnTitleClosed() {}
void ZT_FrontEnd_Neighbours::ReleaseLoadingScreenAssets()
{
    // The loading screens are released while the front end's own loading-screen state still
    // stands, and that state is reset afterwards.
    ZT_FrontEnd_InGame::ReleaseAllLoadingScreens(false);
    ZT_FrontEnd_LoadingScreen::Reset();
}
float ZT_FrontEnd_Neighbours::GetFrameTime() { return Tolva_Timers::GetFrameTime(); }
