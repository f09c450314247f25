#pragma once
// ZT_FrontEnd_SPMenus_Neighbours: what the single-player menu pages (mission
// select, campaign) ask of the systems around them. Installable; the default
// answers from the built systems (the game core's downloads, the message
// boxes, the menu pages, the save system, the statistics, the lobby's
// stand-in in ZT_Settings) and leaves the unbuilt ones neutral: the
// character-select page's skin choice and the front-end actor's skin and
// the opening tutorial section are recorded or answered "no" until their
// pages are built. The save-game menu's page steps are the save system's.
//
//   ZT_FrontEnd_SPMenus_Neighbours::Set(&xFake);   // until Set(nullptr)
//
// Threads: main thread only.

#include <vector>

class ZT_FrontEnd_SPMenus_Neighbours
{
public:
    typedef void (*Action)();

    virtual ~ZT_FrontEnd_SPMenus_Neighbours() = default;
    static ZT_FrontEnd_SPMenus_Neighbours& Get();
    // Null restores the default.
    static void Set(ZT_FrontEnd_SPMenus_Neighbours* pxNeighbours);

    // -- Level files ---------------------------------------------------------
    virtual bool AreBlocksDownloaded(char const* szLevel) const;
    virtual void PrefetchLevel(char const* szLevel);
    virtual void OpenLevelFilesNotAvailableBox();

    // -- Save system ---------------------------------------------------------
    virtual void SaveSlot(unsigned int uSlot);
    virtual bool DoAutosavesExist(unsigned int uMode) const;
    virtual unsigned int GetOldestAutoSaveSlot() const;
    virtual void UpdateCanContinueCampaign();
    virtual void SetIsSavingGame(bool bSaving);
    // The save-game menu's page steps (ZT_SaveGame_Menu's opening and
    // per-frame steps).
    virtual void SaveMenuOnInit();
    virtual void SaveMenuOnUpdate();

    // -- Character skins (the character-select page) -------------------------
    // ZT_FrontEnd_CharacterSelect's choice and the front-end actor's skin.
    virtual void SelectCharacterSkin(unsigned int uSkin);
    virtual void SetActorSkin(unsigned int uSkin);
    // The page's skin grid (widget 0xC056EDF5 of page 0x7E42026C): its
    // selection (false without the page or the grid) and setting it.
    virtual bool GetSkinGridSelection(int& riIndex) const;
    virtual void SetSkinGridSelection(int iIndex);
    // Dresses the front-end actor (guid 122486; not built in the front-end
    // scene yet: nothing).
    virtual void DressFrontEndActor(unsigned int /*uSkin*/) {}
    // The local player's 20 bytes of lobby game data (role byte first, the
    // skin at the second word): the engine lobby's local player's, published
    // to it when set; without a lobby the local copy is kept here.
    static constexpr unsigned int kuProjectDataBytes = 20;
    virtual void GetLocalProjectData(unsigned char (&aucData)[kuProjectDataBytes]) const;
    virtual void SetLocalProjectData(unsigned char const (&aucData)[kuProjectDataBytes]);
    virtual bool IsHost() const { return !IsLobbyGuest(); }

    // -- Lobby ---------------------------------------------------------------
    virtual void RequestMap(unsigned int uMission);
    // A lobby exists and this machine is not its host.
    virtual bool IsLobbyGuest() const;
    // The first byte of the local player's project client data (the role;
    // 0 without a lobby).
    virtual unsigned int GetLocalRole() const;

    // The co-op page's map index back to the first mission, within a list
    // of that many missions.
    virtual void ResetCoopMapIndex(unsigned int uMissions);
    // The game lobby system shut down (leaving its lobby) when it is up.
    virtual void ShutdownLobby();
    virtual void PrefetchFile(char const* szFile);
    virtual unsigned int GetNetlinkError() const;

    // -- Pages and boxes -----------------------------------------------------
    virtual bool OpenMenuPage(unsigned int uPage, bool bAllowFocus, bool bRecordBackLink);
    virtual bool CloseMenuPage(unsigned int uPage, bool bImmediate);
    virtual void CloseAllMenuPages(bool bImmediate);
    virtual unsigned int GetFocusedPage() const;
    virtual bool DoesPageExist(unsigned int uPage) const;
    // The page opens once the closing page has played its transition.
    virtual void DeferOpeningMenuPage(unsigned int uPage, unsigned int uClosingPage);
    virtual void SetBackMenuHash(unsigned int uPage, unsigned int uBackPage);
    virtual void ShowImage(int iTexture);
    // The focused page backs out (to the page it came from).
    virtual void BackOutOfFocusedPage();
    virtual void OpenConfirmGoingForward(unsigned int uPage, unsigned int uFlags, unsigned int uText);
    virtual void OpenConfirmExecute(Action pfnOnOK, unsigned int uFlags, unsigned int uText);
    virtual bool IsConfirmBoxOpen() const;
    virtual void CloseConfirmBox();
    virtual void OpenLoadingCampaignBox(unsigned int uPageAfter);

    // Focuses a page's button by its local name (pressed, selected, the
    // page's start-up widget). Not joined to the menu system's items yet:
    // nothing.
    virtual void FocusButton(unsigned int /*uPage*/, unsigned int /*uButton*/) {}

    // -- Difficulty ----------------------------------------------------------
    // The level-play state is the playing state.
    virtual bool IsPlaying() const;
    virtual bool IsLastInputTouch() const;
    virtual void RestartLevel();
    // The server settings page's and a connected lobby's copies of the
    // difficulty (by hash; the lobby takes a preset's index, a custom
    // difficulty reaches it through the custom page).
    virtual void SetServerSettingsDifficulty(unsigned int uDifficulty);
    virtual void RequestLobbyDifficulty(unsigned int uDifficulty);
    // The level's server wind read again from its blueprint (the preset of
    // the new wind strength) and updated; nothing without a wind.
    virtual void ReinitialiseWind();

    // -- Mission complete ----------------------------------------------------
    // The seconds the local player spent in the level: the play time of the
    // local player's client player info, 0 without one
    // (ZT_PlayerInfo_LocalPlayerAnswers.cpp).
    virtual unsigned int GetLevelSeconds() const;
    // The local player's client player info's match team; false without
    // one (ZT_PlayerInfo_LocalPlayerAnswers.cpp).
    virtual bool GetLocalPlayerInfoTeam(unsigned int& ruTeam) const;
    // The engine lobby's player at an index 0 to 7: the score its server
    // data holds and its guid; false past its players or without a lobby.
    virtual bool GetLobbyPlayerScore(unsigned int uIndex, int& riScore, unsigned int& ruGuid) const;
    // The finishing-playing state's outcome.
    virtual bool WasLevelSuccessful() const;
    virtual unsigned int GetLevelEndReason() const;
    // One row of the HUD objective tracker's objective or challenge list.
    struct TrackerRow
    {
        unsigned int uObjectiveGuid = 999;
        unsigned int uTextTable = 0;
        unsigned int uTextID = 0;
        unsigned int uValue = 0;
        unsigned char ucTemplate = 0;
        unsigned char ucCategory = 0;
        unsigned char ucValueKind = 0;
        float fThreshold = 0.0f;
    };
    // The tracker's lists in their order (ZT_Actor_ObjectiveTracker's).
    virtual void GetTrackerObjectiveRows(std::vector<TrackerRow>& rxOut) const;
    virtual void GetTrackerChallengeRows(std::vector<TrackerRow>& rxOut) const;
    // What the page reads of a client objective entity.
    struct ObjectiveFacts
    {
        unsigned int uState = 0;
        bool bChallenge = false;
        unsigned int uNumber = 0;
        unsigned int uTextTable = 0;
        unsigned int uTextID = 0;
        unsigned int uValue = 0;
        float fSavedValue = 0.0f;
        bool bHasBlueprint = false;
        bool bHigherIsBetter = false;
    };
    // False when there is no client objective with that guid.
    virtual bool GetObjectiveFacts(unsigned int uGuid, ObjectiveFacts& rxOut) const;
    // Every client objective's guid, in guid order.
    virtual void GetObjectiveGuids(std::vector<unsigned int>& rxOut) const;
    // The challenges' activation decision.
    virtual bool IsChallengeDecisionSet() const;
    // A tiled texture by its hash on the image being populated; false when
    // there is none.
    virtual bool ShowTile(unsigned int uTile);
    // The local player-info entity's signature hash (0 without one).
    virtual unsigned int GetLocalSignatureHash() const { return 0; }
    // The lobby (the engine lobby, else ZT_Settings' stand-in) and the guid
    // of the engine lobby's player at an index 0 to 7 (false past its
    // players or without a lobby).
    virtual bool HasLobby() const;
    virtual bool GetLobbyPlayerGuid(unsigned int uIndex, unsigned int& ruGuid) const;
    // This machine's player's guid (the game core's).
    virtual unsigned int GetLocalPlayerGuid() const;
    // The front end's additional menu control map: activation and the value
    // of its vertical axis (action 0; 0 while the platform takes the input).
    virtual void SetAdditionalControlMapActive(bool bActive);
    virtual float GetMenuScrollAxis() const;
    virtual float GetFrameTime() const;
    // The results list box (object 0x7E4964A8 of page 0xED30C1FC): its
    // scroll position and the largest one it can show (the list's own
    // units); false when the page or a list box of that name is missing.
    virtual bool GetResultsListScroll(float& rfOffset, float& rfMaxOffset) const;
    virtual void SetResultsListScroll(float fOffset);
    // The survival statistics' command posts and those breached.
    virtual void GetCommandPosts(unsigned int& ruTotal, unsigned int& ruBreached) const;

    // -- Game ----------------------------------------------------------------
    // The opening tutorial section applies (not built: no).
    virtual bool IsInitialTutorialSectionApplicable() const { return false; }
    // A statistic's total as a whole number (0 when none).
    virtual int GetStatisticTotal(unsigned int uStat) const;
    // A statistic's current (this level's) value as a whole number, of the
    // current game mode only when bForGameMode (0 when none).
    virtual int GetCurrentStatistic(unsigned int uStat, bool bForGameMode) const;

private:
    unsigned char m_aucProjectData[kuProjectDataBytes] = {};
};
