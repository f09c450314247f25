#pragma once
// ZT_GUIMenu_MessageBox_Neighbours: what the game's message boxes ask of the
// systems around them. Installable; the default answers from the built
// systems (the clocks, localised text, the menu pages and the message-box
// page, the game core's state, the game's disconnection reason, the netlink
// error, the loader, the engine lobby and the game lobby system) and leaves
// the unbuilt ones neutral: no co-operative game, end-game state 0, nobody
// left the lobby. The saves, the continue slot and the checkpoint are the
// save system's and the core's, the platform user the profile's.
// The display revert is the options display page's; the lobby's state box
// asks the engine lobby itself.
//
//   ZT_GUIMenu_MessageBox_Neighbours::Set(&xFake);   // until Set(nullptr)
//
// Threads: main thread only.

class ZT_GUIMenu_MessageBox_Neighbours
{
public:
    typedef void (*Action)();

    virtual ~ZT_GUIMenu_MessageBox_Neighbours() = default;
    static ZT_GUIMenu_MessageBox_Neighbours& Get();
    // Null restores the default.
    static void Set(ZT_GUIMenu_MessageBox_Neighbours* pxNeighbours);

    // -- Clocks ------------------------------------------------------------
    // Milliseconds since start (wraps at 2^32).
    virtual unsigned int GetMilliseconds() const;
    virtual float GetFrameTime() const;
    virtual float GetServerAbsoluteTime() const;

    // -- Texts and pages ---------------------------------------------------
    // Null when the page lacks the text.
    virtual wchar_t const* FindText(unsigned int uPage, unsigned int uText) const;
    virtual bool IsMessageBoxPageLoaded() const;
    virtual bool DoesPageExist(unsigned int uPage) const;
    // The page focused when the message-box page opened (0: none).
    virtual unsigned int GetPageBeforeMessageBox() const;
    // Opens the target directly, closes every menu page (with their closing
    // transitions), defers the target's opening behind the previous page
    // and makes that its back page.
    virtual void OpenPageOverPrevious(unsigned int uTarget, unsigned int uPrevious);
    virtual void BackOutPage(unsigned int uPage);
    // Opens a page directly (allowed the focus, linked into the back
    // chain); true when it opened.
    virtual bool OpenPageDirect(unsigned int uPage);
    // Every open page plays its closing transition.
    virtual void CloseAllMenuPages();
    virtual bool IsLoaderComplete() const;
    // A page has the focus and is not closing.
    virtual bool IsFocusedPageSteady() const;

    // -- Game core and level play -----------------------------------------
    virtual bool IsFrontEndCoreState() const;
    // The match flow's (ZT_GUIMenu_MessageBox_MatchAnswers.cpp): a networked
    // or co-operative game; a co-operative one; a game has started (the game
    // core's game start time is set).
    virtual bool IsMultiplayerOrCoOp() const;
    virtual bool IsCoOp() const;
    virtual bool HasGameStarted() const;
    // The level play's (ZT_GUIMenu_MessageBox_GameAnswers.cpp): the state is
    // finishing initialisation, joining or waiting for clients; it is
    // finishing playing; the pending state is one of the three rotations.
    virtual bool IsLevelPlayJoining() const;
    virtual bool IsLevelPlayFinishingPlaying() const;
    virtual bool IsPendingLevelPlayRotation() const;
    // The core's quit to the front end (the action the confirmation box
    // closes itself for while a co-operative game is being joined).
    virtual Action GetQuitToFrontEndAction() const;
    // The display page's resolution or window-mode revert.
    virtual bool IsDisplayRevert(Action pfnAction) const;
    // Terminates the game into the level-play state of a terminated game.
    virtual void TerminateGame();

    // -- Multiplayer, lobby, netlink ---------------------------------------
    // The match flow's end-game state, and whether fewer lobby players are
    // left than at the match's start.
    virtual int GetEndGameState() const;
    virtual void SetEndGameState(int iState);
    virtual bool HasOtherPlayerLeftLobby() const;
    // The engine lobby's error and lobby, and the game lobby system
    // (ZT_GUIMenu_MessageBox_LobbyAnswers.cpp).
    virtual int GetLobbyDisconnectReason() const;
    virtual void ClearLobbyErrorCode();
    virtual bool HasLobby() const;
    virtual bool IsGameLobbySystemInitialised() const;
    virtual void ShutdownGameLobbySystem();
    // The game lobby system's text for a disconnect reason, null for none.
    virtual wchar_t const* GetDisconnectReasonText(int iReason) const;
    virtual unsigned int GetNetlinkError() const;
    // By default the profile's own answer (the device's one user).
    virtual bool IsProfileUserThePlatformUser() const;

    // -- Saves (by default the save system's, ZT_GUIMenu_MessageBox_SaveAnswers.cpp) --
    // The save system is saving (its states 1-3).
    virtual bool IsSaveOperationRunning() const;
    // Clears its last error, dropping the tasks of slots in critical error.
    virtual void ClearSaveLastError();
    // Mode 16 (co-operative campaign): a valid continue slot; loading it
    // after copying its loadout into the profile; its mission (0 without one).
    virtual bool HasValidContinueSlot() const;
    virtual void LoadContinueSlot();
    virtual unsigned int GetContinueSlotMission() const;
    // The general game settings' current mission of mode 16 (0: none).
    virtual unsigned int GetCurrentCoOpMission() const;
    // The blocks of the level's mission file are downloaded.
    virtual bool IsMissionFileDownloaded(unsigned int uMission) const;
    // The game core's checkpoint block.
    virtual void ClearCheckpoint();
};
