#pragma once
// ZT_FrontEnd_InGame_Neighbours: what the in-game pages, the pause page and
// the game-over page ask of the game and of systems that are not theirs.
// Installable; the default answers from the built systems (pause flags, the
// game mode, the game's ending flag, the level-play state, the full-screen
// fade and the scoreboard through ZT_Settings' neighbours, unscaled local
// time, action triggers, the game-over music blueprint and dynamic music,
// the FMV system, message boxes, the mission hash, the game time scale,
// the save system's profile slot and game-over flag, the core's manual
// exit, the level blueprints' names and images, the "Menu" texts, the
// local player's paused message, ZT_Player::SendPlayerPausedMessage) and
// neutrally where a system is not built yet:
// - the equipment's use cancellation is the local player's actor's hands'
//   (ZT_Player_FrontEndAnswers.cpp);
// - the lobby page's request is the lobby page's own (the multiplayer
//   message feed is the multiplayer front end's spam box);
// - the shared confirm prompt: none opens, none is open;
// - the mission-complete page's subtitle and flags go to the page and are
//   kept here too (GetMissionCompleteSubtitle, CanContinueToLoading,
//   WasManualExit);
//
//   ZT_FrontEnd_InGame_Neighbours::Set(&xFake);   // until Set(nullptr)
//
// Threads: main thread only.

class ZT_FrontEnd_InGame_Neighbours
{
public:
    virtual ~ZT_FrontEnd_InGame_Neighbours() = default;
    static ZT_FrontEnd_InGame_Neighbours& Get();
    // Null restores the default.
    static void Set(ZT_FrontEnd_InGame_Neighbours* pxNeighbours);

    // -- Game state -----------------------------------------------------------------------
    virtual bool IsGameEnding() const;
    virtual bool AnyPlayerPaused() const;
    virtual bool IsGamePaused() const;
    virtual bool OtherPlayerResumed() const;
    // Neither single player nor co-op.
    virtual bool IsAdversarial() const;
    virtual bool IsMultiplayerOrCoop() const;
    virtual bool IsSoloSurvival() const;
    virtual bool IsCampaignCOOPWithClient() const;
    // The level-play state is the playing state and the screen fade is
    // complete (none, or a fade to a colour that has reached it).
    virtual bool IsPlayingAndFadeComplete() const;
    virtual bool IsFinishingPlaying() const;
    virtual float GetUnscaledLocalTime() const;
    virtual unsigned int GetBaseMissionHash() const;
    virtual void SetGameTimeScale(float fScale);

    // -- The local player ------------------------------------------------------------------
    virtual bool HasLocalPlayer() const;
    virtual void SendPlayerPausedMessage(bool bPaused);
    virtual void RequestEquipmentUseCancellation();

    // -- Other front-end pieces -------------------------------------------------------------
    virtual bool IsScoreboardOpen() const;
    virtual void RequestSpamBox();
    virtual void ReleaseSpamBox(bool bInstant);
    virtual bool IsLobbyRequested() const;
    // The full-screen map's control map action (ZT_FrontEnd_TopDownMapControlMap).
    virtual float GetMapControlMapValue(unsigned int uAction) const;
    virtual void TriggerAction(unsigned int uKey);
    // The game-over music: the dynamic-music trigger of the HUD blueprint
    // 0x94FD5E8F (0: none), started.
    virtual unsigned int GetGameOverMusicTrigger() const;
    virtual void ActivateMusicTrigger(unsigned int uTrigger);
    virtual bool IsVideoCompletedOrErrored(int iHandle) const;
    virtual bool AnyMessageBoxActive() const;
    virtual void CloseAllMessageBoxes();
    // The shared confirm prompt (ZT_GUIMenu_MessageBox_Confirm): whether it
    // is open; opening it with its text and its confirm action (false when
    // none opens: without the message boxes' page the action has run at
    // once).
    virtual bool IsConfirmPromptOpen() const;
    virtual bool OpenConfirmPrompt(void (*pfnOnConfirm)(), unsigned int uFlags, unsigned int uTextHash);
    virtual void SaveProfile();
    virtual void SetGameOverSaveMenu(bool bGameOver);
    virtual void ManualGameExit();
    // The collectible catalogue's entry for the level the pause page opened
    // on (ZT_FrontEnd_InGame_Pause::s_uCurrentMissionHash): whether it holds
    // the level, and the level's collectibles of a type (0 to 8) in total and
    // found (0 for a level or type it lacks).
    virtual bool HasCollectibleLevelData() const;
    virtual unsigned int GetCollectiblesInLevel(unsigned int uType) const;
    virtual unsigned int GetFoundCollectiblesInLevel(unsigned int uType) const;
    virtual int GetMissionImage1Index(unsigned int uMission) const;
    // The collectible catalogue is built again when a game starts and
    // dropped when it ends (the core's in-game state's entry and exit).
    virtual void InitialiseCollectibleCatalogue();
    virtual void ShutdownCollectibleCatalogue();
    // Localised texts; null when there is none. The level's name (and its
    // first image above) come from the level blueprints, menu texts from the
    // "Menu" text page.
    virtual wchar_t const* GetLevelName(unsigned int uMission) const;
    virtual wchar_t const* GetMenuText(unsigned int uTextHash) const;

    // The mission-complete page's state: kept here and handed to the page
    // (ZT_FrontEnd_InGame_MissionComplete).
    virtual void SetMissionCompleteSubtitle(unsigned int uTextHash);
    virtual void SetCanContinueToLoading();
    virtual void ClearManualExitFlag();
    unsigned int GetMissionCompleteSubtitle() const { return m_uMissionCompleteSubtitle; }
    bool CanContinueToLoading() const { return m_bCanContinueToLoading; }
    bool WasManualExit() const { return m_bWasManualExit; }
    unsigned int GetProfileSaves() const { return m_uProfileSaves; }

protected:
    unsigned int m_uMissionCompleteSubtitle = 0;
    bool m_bCanContinueToLoading = false;
    bool m_bWasManualExit = false;
    unsigned int m_uProfileSaves = 0;
};
