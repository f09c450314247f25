#pragma once
// The front end's states (one static object each, ZT_FrontEnd_States.cpp)
// and ZT_FrontEnd_Neighbours: what they ask of the systems around them.
//
// The neighbours are installable (Set; null restores the default). The
// default answers from the built systems: the asynchronous loader, the menu
// system and its message boxes, the menu cutscenes, the save system, cloud
// storage, the on-demand content manager, the game core's flags and the
// network, the engine lobby and the game lobby system. What is not built yet
// does nothing or answers neutrally (the online host set-up, statistics,
// collectibles, ribbons and medals pages,
// the save box's texts, the carousel list box): see docs/ARCHITECTURE.md.
//
// Threads: main thread only.
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_LoadingScreen_Rewards.h"

class ZT_FrontEnd_State
{
public:
    virtual ~ZT_FrontEnd_State() = default;
    virtual void Enter() {}
    virtual void Execute() {}
    virtual void Exit() {}
    virtual char const* GetStateString() const = 0;
    virtual bool IsLoading() const { return false; }

protected:
    // The platform's part of each step; nothing on this platform.
    void Platform_Enter() {}
    void Platform_Execute() {}
    void Platform_Exit() {}
};

class ZT_FrontEnd_State_Void final : public ZT_FrontEnd_State
{
public:
    void Execute() override;
    char const* GetStateString() const override { return "VOID"; }
};

class ZT_FrontEnd_State_Loading_IIS final : public ZT_FrontEnd_State
{
public:
    void Enter() override;
    void Execute() override;
    char const* GetStateString() const override { return "LOADING_IIS"; }
    bool IsLoading() const override { return true; }
};

class ZT_FrontEnd_State_IIS final : public ZT_FrontEnd_State
{
public:
    void Enter() override;
    void Execute() override;
    void Exit() override;
    char const* GetStateString() const override { return "IIS"; }
};

class ZT_FrontEnd_State_Initial_Download_FrontEnd final : public ZT_FrontEnd_State
{
public:
    void Enter() override;
    void Execute() override;
    void Exit() override;
    char const* GetStateString() const override { return "INITIAL_DOWNLOAD_FRONTEND"; }
    int GetDownloadAssetType() const { return m_iDownloadAssetType; }

private:
    int m_iDownloadAssetType = 0; // 0: the initial-install resources
};

class ZT_FrontEnd_State_Loading_FrontEnd final : public ZT_FrontEnd_State
{
public:
    void Enter() override;
    void Execute() override;
    void Exit() override;
    char const* GetStateString() const override { return "LOADING_FRONTEND"; }
    bool IsLoading() const override { return true; }
    float GetTimeOut() const { return m_fTimeOut; }

private:
    bool MayFinish() const;
    bool LobbyAllowsFinish();
    void Finish();

    float m_fTimeOut = 0.0f;
};

class ZT_FrontEnd_State_Loading_Profile final : public ZT_FrontEnd_State
{
public:
    void Enter() override;
    void Execute() override;
    void Exit() override;
    char const* GetStateString() const override { return "LOADING_PROFILE"; }
    bool IsLoading() const override { return true; }

private:
    void TryFinish();
    void Draw();
};

class ZT_FrontEnd_State_Initial_Setup final : public ZT_FrontEnd_State
{
public:
    void Enter() override;
    void Execute() override;
    char const* GetStateString() const override { return "INITIAL_SETUP"; }
};

class ZT_FrontEnd_State_In_Menus final : public ZT_FrontEnd_State
{
public:
    void Enter() override;
    void Execute() override;
    void Exit() override;
    char const* GetStateString() const override { return "IN_MENUS"; }
    // The menus' frame, shared with the title screen and the online menus.
    static void ExecuteMenus();

private:
    static unsigned int ChooseOnlinePages(unsigned int& ruNextPage);
    static void ResetCarousel();
    static void OpenNextPage();
};

class ZT_FrontEnd_State_Active_Online_Menu final : public ZT_FrontEnd_State
{
public:
    void Enter() override;
    void Execute() override;
    void Exit() override;
    char const* GetStateString() const override { return "ACTIVE_ONLINE_MENU"; }

private:
    bool m_bConfigurationApplied = false;
};

// The state objects (process lifetime).
namespace ZT_FrontEnd_States
{
ZT_FrontEnd_State_Void& Void();
ZT_FrontEnd_State_Loading_IIS& LoadingIIS();
ZT_FrontEnd_State_IIS& IIS();
ZT_FrontEnd_State_Initial_Download_FrontEnd& InitialDownload();
ZT_FrontEnd_State_Loading_FrontEnd& LoadingFrontEnd();
ZT_FrontEnd_State_Loading_Profile& LoadingProfile();
ZT_FrontEnd_State_Initial_Setup& InitialSetup();
ZT_FrontEnd_State_In_Menus& InMenus();
ZT_FrontEnd_State_Active_Online_Menu& ActiveOnlineMenu();
} // namespace ZT_FrontEnd_States

class ZT_FrontEnd_Neighbours
{
public:
    virtual ~ZT_FrontEnd_Neighbours() = default;
    static ZT_FrontEnd_Neighbours& Get();
    // Null restores the default.
    static void Set(ZT_FrontEnd_Neighbours* pxNeighbours);

    // ---- Asynchronous loader ------------------------------------------
    virtual void ResetLoader();
    virtual void SetLoaderAutoFinish(bool bAutoFinish);
    virtual void SetUserReadyToContinue(bool bReady);
    virtual bool SetLoadingScreen(char const* szArchive, unsigned int uPage);
    virtual void AddLoadFile(char const* szName, unsigned int uBank, char const* szBankName, unsigned int uResetGroup);
    virtual void AddLoadCallback(void (*pfnCallback)());
    virtual void BeginLoad(unsigned int uBank, char const* szBankName, unsigned int uResetGroup);
    virtual bool IsLoadComplete();
    virtual bool IsLoaderLoading();
    virtual void FinishLoad();
    virtual bool IsLoadingScreenEnabled();
    // Update the loader and draw it (begin frame, loader, end frame).
    virtual void UpdateAndDrawLoader();
    virtual void UpdateLoader();
    virtual void DrawLoader(bool bWithMenus);

    // ---- Files and banks -----------------------------------------------
    virtual bool FileExists(char const* szName);
    virtual bool BankExists(unsigned int uBank);
    virtual void CreateBank(unsigned int uBank, char const* szName, unsigned int uResetGroup);
    virtual void DestroyBank(unsigned int uBank);
    virtual bool IsMessageBoxPageLoaded();
    // The downloaded content's files in load order (their names) and the
    // content system's asset-loading callback.
    virtual unsigned int GetDLCFileCount();
    virtual char const* GetDLCFileName(unsigned int uIndex);
    virtual void AddDLCAssetLoadingCallback();
    virtual bool IsDLCUpdatingFiles();
    // Whether the base mission's level blueprint has a visible name.
    virtual bool BaseMissionHasVisibleName();
    virtual void UpdateDLCFilesOnce();

    // ---- Menus -----------------------------------------------------------
    virtual bool OpenPage(unsigned int uPage, unsigned int uFlags);
    virtual bool OpenPageDirect(unsigned int uPage);
    virtual void ClosePage(unsigned int uPage);
    virtual void CloseAllPages();
    virtual bool IsPageOpen(unsigned int uPage);
    virtual bool IsPageClosing(unsigned int uPage);
    virtual bool PageExists(unsigned int uPage);
    virtual unsigned int GetBackPage(unsigned int uPage);
    virtual void SetBackPage(unsigned int uPage, unsigned int uBackPage);
    virtual unsigned int GetFocusPage();
    virtual bool HasInBackChain(unsigned int uPage, unsigned int uBackPage);
    virtual void ClearPageWaitingToClose(unsigned int uPage);
    virtual void CloseAllMessageBoxes();
    virtual void ActivateCutscene(char const* szName);
    virtual void InstallCutsceneFallback(bool bInstall);
    // The menus' frames: the title screen's own, the whole frame sequence.
    virtual void RunTitleFrame();
    virtual void RunFrameSequence();
    virtual void UpdateMenusAndInput();
    // The carousel list box (stored widget 569 of in-game page 33; by default
    // ZT_FrontEnd_States_MenuAnswers.cpp, nothing without it): its automatic
    // step let run again, its first entry selected.
    virtual void ClearCarouselAutoScroll();
    virtual void SelectCarouselEntry0();

    // ---- Game, network, lobby ------------------------------------------
    virtual bool IsSinglePlayer();
    virtual void SetSinglePlayer();
    virtual bool IsCoop();
    virtual bool IsCoopCampaign();
    virtual bool IsAdversarialFrontEnd();
    virtual bool LastLevelEndedSuccessfully();
    virtual void ResetNonAdversarialSettings();
    virtual void SetGameTimeScaleToOne();
    virtual bool IsNetLinkConnected();
    virtual int GetNetLinkErrorCode();
    virtual void ResetNetLinkError();
    virtual bool IsNetLinkGateActive();
    virtual void ClearNetLinkGate();
    virtual void EnterNetLinkFrontEnd();
    virtual void ShutdownNetworkUnlessExternal();
    virtual void InitialiseNetworkIfNeeded();
    virtual void ResetGameCore();
    // The world the front end's scene placed goes with the front end (its
    // preview character holds the bank's layer graphs and item types).
    virtual void DestroySceneEntities();
    // One console line on the scene's preview character (its server and
    // client halves) and projector lights (ZT_FrontEnd_SceneReport.cpp).
    virtual void ReportScene();
    virtual bool IsLobbyInvitePending();
    virtual bool IsSecondLobbyRequestPending();
    // The lobby page forgets its selected player (the lobby has gone).
    virtual void ResetLobbySelectedPlayers();
    virtual bool IsLobbySystemInitialised();
    virtual bool LobbyExists();
    virtual void InitialiseLobbySystem();
    virtual void ShutdownLobbySystem();
    virtual void ResetLobbySystem();
    // One lobby update: 0 no result, 1 start the game, 2 a quit was asked.
    virtual int UpdateLobbySystem();
    virtual bool LobbyAllowsReturnAfterGame();
    virtual bool LobbyAllowsLoadingToFinish();
    virtual void SetupOnlineHostGame();
    virtual void ApplyOnlineConfiguration();
    virtual void ClearLobbyErrors();
    virtual void SetMultiplayerEndGameState(int iState);
    // The end of the front end's load: the multiplayer game shut down, the
    // loaded entities initialised, the network ready for messages.
    virtual void FinishMultiplayerLoad();

    // ---- Profile, saves, statistics ------------------------------------
    virtual bool UpdateCloudStorageBlocks();
    virtual bool IsSaveBoxOpen();
    virtual bool IsSaveSystemBlocked();
    virtual bool IsLastSaveErrorCritical();
    virtual unsigned int GetLastSaveError();
    virtual bool LastSaveErrorWasForSlot0();
    virtual unsigned int GetNumQueuedSaveTasks();
    virtual bool ShouldShowInsufficientSpace();
    virtual void ClearLastSaveError();
    virtual void SetSaveBoxText(unsigned int uTextPage, unsigned int uText);
    virtual void OpenSaveBox();
    virtual void SetProfileLoadComplete(bool bComplete);
    // The profile load's start (the statistics tracker, the collectibles'
    // catalogue, the ribbons and medals pages shut down; save slot 0 loaded,
    // the manual saves reset, the content on storage enumerated, the
    // player's name read) and its end (the found collectibles recounted and
    // those systems initialised again): ZT_FrontEnd_States_ProfileAnswers.cpp.
    virtual void BeginProfileLoad();
    virtual void EndProfileLoad();
    virtual void ReportFirstDLCUse();
    // The analytics' profile report, once the profile has loaded.
    virtual void ReportProfileLoad();
    // The title screen's clearing: every statistic, the local player's name.
    virtual void ClearStatistics();
    virtual void ClearLocalPlayerName();
    virtual void UpdateCanContinueCampaign();

    // ---- On-demand content ---------------------------------------------
    // mode 0: a check only; mode 1: the resources are opened.
    virtual bool InitialAssetsReady(unsigned int uMode);
    virtual bool IsDownloadThreadRunning();
    virtual void ResetOnDemandManager();
    virtual bool StartInitialPreload();
    virtual void RequestDownloadMenu(int iAssetType);

    // ---- Core platform layer, rendering ---------------------------------
    virtual void OnLoadingStateBegan();
    virtual void OnLoadingStateEnded();
    virtual void SetRenderSystem1Enabled(bool bEnabled);
    virtual void ResetTiledTextureGroup2();
    // While the rewards loading screen holds the frame: sound events and
    // music go on (flags 9, on this thread; ZT_FrontEnd_States_MenuAnswers.cpp).
    virtual void UpdateAudioForRewardsScreen();
    virtual void ShutdownFullScreenMap();
    virtual void ShutdownEndGameStats();
    virtual void OnTitleClosed();
    virtual void SetInitialTutorialChoice(bool bChoice);
    // The in-game menus' loading-screen pages and the loading screen.
    virtual void ReleaseLoadingScreenAssets();
    // The frame's time in seconds.
    virtual float GetFrameTime();
};

// The lobby's events that reach the front end (the game's lobby system
// calls them).
class ZT_FrontEnd_Events
{
public:
    static void OnEnterLobby();
    static void OnEnterActiveOnlineMenu();
    static void OnLobbyTerminated();
    static void OnMatchmakingInactive();
};
