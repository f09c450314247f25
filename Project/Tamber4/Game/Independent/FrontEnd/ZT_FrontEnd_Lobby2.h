#pragma once
// ZT_FrontEnd_Lobby2: the lobby page's player list by team (the slot model),
// its status line, the match countdown, the player count, the start and
// ready rules and the overwatch role, through the console names
// AddConsoleCmdsAndVars registers (ZT_FrontEnd::AddCommands calls it).
// Without a lobby every query answers: most print nothing or an empty text
// and return false.
//
//   unsigned int uTeam = 0, uIndex = 0;
//   ZT_FrontEnd_Lobby2::RetrievePlayerForPlayerList(5, uTeam, uIndex);  // two teams: 1, 1
//
// The lobby is read through ZT_FrontEnd_Lobby2_Neighbours (installable; the
// game lobby is not built yet, so by default there is none).
//
// Threads: main thread only.

#include <vector>

class Tolva_GUIMenu_MessageBox;
class ZT_Game_Settings;

struct ZT_FrontEnd_Lobby2_Player
{
    unsigned int uGuid = 999;
    wchar_t const* wszName = nullptr;
    unsigned int uTeam = 0;
    unsigned int uInGameStatus = 0; // 0 not in a game, 1 in a game, 2 post game
    bool bLocal = false;
    bool bHost = false;
    bool bMuted = false;
    unsigned int uRank = 0;
};

class ZT_FrontEnd_Lobby2_Neighbours
{
public:
    virtual ~ZT_FrontEnd_Lobby2_Neighbours() = default;
    static ZT_FrontEnd_Lobby2_Neighbours& Get();
    // Null restores the default.
    static void Set(ZT_FrontEnd_Lobby2_Neighbours* pxNeighbours);

    // The lobby (not built: none).
    virtual bool HasLobby() const { return false; }
    virtual unsigned int GetLobbyState() const { return 0; }
    virtual unsigned int GetPlayerCount() const { return 0; }
    virtual unsigned int GetMaxPlayers() const { return 0; }
    virtual unsigned int GetTeamCount() const { return 0; }
    // Lobby player uIndex (false past the last).
    virtual bool GetPlayer(unsigned int /*uIndex*/, ZT_FrontEnd_Lobby2_Player& /*rxOut*/) const { return false; }
    // The server time the match starts at; 0 without a countdown.
    virtual float GetMatchStartTime() const { return 0.0f; }
    virtual bool IsFinishingGame() const { return false; }
    virtual bool IsUsingPublicGameFlow() const { return false; }
    virtual bool IsJoiningGameInProgress() const { return false; }
    // 1 for a lobby others cannot find.
    virtual unsigned int GetVisibility() const { return 0; }
    // This machine runs the game's server.
    virtual bool IsGameServer() const;
    // The player card's page, the kick confirmation box (by default the
    // page's own, ZT_FrontEnd_Lobby2_KickBox.cpp) and the engine lobby's
    // removal of a player by list index.
    virtual void OpenPlayerCardPage();
    virtual void OpenKickBox(int iPlayer);
    virtual void RemovePlayer(unsigned int uIndex, unsigned int uReason);
    virtual void SetMuted(unsigned int /*uIndex*/, bool /*bMuted*/) {}
    // Byte 0 of the local player's project client data.
    virtual unsigned int GetLocalOverwatchRole() const;

    // The game.
    virtual float GetServerTime() const;
    virtual unsigned int GetGameMode() const;
    virtual unsigned int GetTimeLimitMins() const;
    virtual bool IsContinuingCampaignInCoop() const { return false; }
    virtual wchar_t const* GetMenuText(unsigned int uText) const;
    // A menu page open and not closing.
    virtual bool IsPageActive(unsigned int uPage) const;
    // The player card's other sources: the guid of a row of a team's sorted
    // scoreboard (999 for none), the lobby player's list action, the active
    // "Lobby" vote's caller and kick target names (null for none), and the
    // name of a rank (null without the rank blueprint).
    virtual unsigned int GetScoreboardPlayerGuid(unsigned int uTeam, unsigned int uRow) const;
    virtual void DoPlayerListAction(unsigned int uIndex);
    virtual wchar_t const* GetLobbyVoteCallerName() const;
    virtual wchar_t const* GetKickVoteTargetName() const;
    virtual wchar_t const* GetRankName(unsigned int uRank) const;
    // The mode and map names' sources: the current map (in single player the
    // front end's selected level, else the profile's current mission of the
    // mode) and the current game's preset, a client of
    // the lobby while the game plays, a text of another page (null when
    // missing), a level's texts and first mission image (shown by the
    // executing image element; false without one).
    virtual unsigned int GetCurrentMapHash() const;
    virtual unsigned int GetCurrentPresetHash() const;
    virtual bool IsClientWhilePlaying() const;
    virtual wchar_t const* GetPageText(unsigned int uPage, unsigned int uText) const;
    virtual wchar_t const* GetLevelText(unsigned int uLevel, unsigned int uWhich) const;
    virtual bool ShowLevelImage(unsigned int uLevel);
    // The "any" game-mode blueprint's description text (0 without the blueprint).
    virtual unsigned int GetAnyModeDescription() const;
    // Applying a game-mode row: the game lobby logic's mode request, the
    // search filters from a mode or a kind of mode, the shared random draw.
    virtual void RequestGameMode(unsigned int uMode);
    virtual void SetSearchFiltersFromMode(unsigned int uMode);
    virtual void SetSearchFiltersFromType(bool bAdversarial);
    virtual unsigned int DrawRandom();
    // The roles and skins: the local player's 20-byte project client data
    // (false without a local lobby player) and its store, the current mode's
    // skin choice, the profile's remembered skins, and the character page's
    // selected skin and the actor's skin.
    virtual bool GetLocalProjectData(unsigned char (&raucOut)[20]) const;
    virtual void SetLocalProjectData(unsigned char const (&raucData)[20]);
    virtual bool ModeSupportsSkinSelection() const;
    virtual unsigned int GetAdversarialSkin() const;
    virtual unsigned int GetSurvivalAndCampaignSkin() const;
    virtual void SelectCharacterSkin(unsigned int uSkin);
    virtual void SetActorSkin(unsigned int uSkin);
    // Creating a lobby: the game lobby logic started, a mode's active level
    // filter, and the lobby made from the settings (by default the game
    // lobby logic's CreateLobby).
    virtual void InitialiseLobbyLogic();
    virtual std::vector<unsigned int> GetFilterLevels(unsigned int uMode) const;
    virtual void CreateLobby(ZT_Game_Settings const& rxSettings, bool bPublic);
    // The difficulty and new-mode sources: the current game's actual
    // selected difficulty (0: custom) and its description text (0 without
    // the blueprint), the profile's new marks of a mode's blueprint and of a
    // mode's levels, a game-mode blueprint's icon tile shown by the executing
    // image element (false without one), and whether the search filters
    // name a game mode.
    virtual unsigned int GetCurrentDifficulty() const;
    virtual unsigned int GetDifficultyDescriptionText(unsigned int uDifficulty) const;
    virtual bool IsGameModeBlueprintNew(unsigned int uBlueprint) const;
    virtual void ClearGameModeBlueprintNew(unsigned int uBlueprint);
    virtual bool IsAnyGameModeNew() const;
    virtual bool IsAnyLevelNew(unsigned int uMode) const;
    virtual bool ShowGameModeIcon(unsigned int uBlueprint);
    virtual bool IsSearchGameModeSet() const;
    // Co-op continue's sources: the profile's current co-op campaign mission
    // and stored campaign difficulty, the co-op continue save slot (false
    // without a valid one), whether a mission's files are downloaded and
    // whether it is downloadable content, the slot's loadout taken into the
    // profile, the game core's checkpoint block cleared, the co-op level
    // filter's grouping, a difficulty set on the current game settings and
    // on the settings pages' working copy, the mission's level name and the
    // lobby's map request, a console variable's upper bound, the slot loaded
    // as the manual load slot, and the lobby's game start.
    virtual unsigned int GetCoopCampaignMission() const;
    virtual unsigned int GetStoredCampaignDifficulty() const;
    virtual bool GetCoopContinueSlot(unsigned int& ruMission, unsigned int& ruDifficulty) const;
    virtual bool IsMissionDownloaded(unsigned int uMission) const;
    virtual bool IsMissionDownloadableContent(unsigned int uMission) const;
    virtual void TakeContinueSlotLoadout();
    virtual void ClearCheckpointBlock();
    virtual void SetCoopGrouping(unsigned int uGrouping);
    virtual void ApplyDifficulty(unsigned int uDifficulty);
    virtual void RequestMission(unsigned int uMission);
    virtual void SetVariableMaximum(wchar_t const* wszName, int iMaximum);
    virtual bool LoadCoopContinueSlot();
    virtual void StartLobbyGame();
    // The page's bracket and the leave box: the game lobby logic shut down
    // (when initialised), meta-matchmaking active and cancelled, the lobby
    // left for a reason, and the leave box opened.
    virtual void ShutdownLobbyLogic();
    virtual bool IsMetaMatchmakingActive() const;
    virtual void CancelMetaMatchmaking();
    virtual void LeaveLobby(int iReason);
    virtual void OpenLeaveBox();
    // The local player's requested team.
    virtual void RequestLocalTeam(unsigned int uTeam);
    // A "Menu" text in a generic message box of these flags and priority.
    virtual void OpenMenuMessageBox(unsigned int uText, unsigned int uFlags, unsigned int uPriority);
};

class ZT_FrontEnd_Lobby2
{
public:
    static constexpr unsigned int kuNoLobbySlotsPerTeam = 8;
    static constexpr unsigned int kuAdversarialListSize = 8;
    static constexpr unsigned int kuStatePreGame = 2;
    static constexpr unsigned int kuNoCountdown = 0xFFFFFFFFu;
    static constexpr unsigned int kuAnyGameModeBlueprint = 0x000179ECu;

    static void AddConsoleCmdsAndVars();

    // -- The slot model -------------------------------------------------------------
    static unsigned int GetNumSlotsPerTeamInLobbyPlayerList();
    static unsigned int GetLobbyMaxPlayers();
    static void RetrievePlayerForPlayerList(unsigned int uSlot, unsigned int& ruTeam, unsigned int& ruIndex);
    static void RetrieveTeamForPlayerList(unsigned int uSlot, unsigned int& ruTeam);
    // The lobby's player at that index within the team; false for none.
    static bool GetTeamPlayerByIndex(unsigned int uTeam, unsigned int uIndex, ZT_FrontEnd_Lobby2_Player& rxOut);
    // The player of a slot by the rank and template commands' rule: one team
    // in lobby order; t teams in groups of max(1, max players / t).
    static bool GetPlayerOfSlot(unsigned int uSlot, ZT_FrontEnd_Lobby2_Player& rxOut);
    // The lobby player index of a slot by the same rule; -1 for none.
    static int GetPlayerIndexOfSlot(unsigned int uSlot);

    // Whole seconds to the match start, rounded up; kuNoCountdown unless
    // the lobby is in its pre-game state with a start time set.
    static unsigned int GetMatchCountdownTime();
    // A network invitation is pending (the lobby system's or the link
    // manager's): the state machine and the in-game pages give way to the
    // lobby.
    static bool IsRequested();
    // The lobby's player list box holds at most uCount rows.
    static constexpr unsigned int kuPlayerListPage = 0x1990D335u;
    static constexpr unsigned int kuPlayerListBox = 0x359F135Cu;
    static void LimitPlayerListSize(unsigned int uCount);
    static bool HasEnoughPlayersToStart();
    static bool CanReadyUp();

    static void ResetSelectedGameModeIndex() { s_iSelectedGameModeIndex = 0; }
    // Game-mode lists start with the "any" row while page 0x03c2f034 or the
    // main multiplayer page 0xc0d6df5a is active: the list offset is 1.
    static bool ShouldIncludeAnyGameMode();
    // The selected row follows a visible mode (its position plus the list
    // offset); a mode that is not visible leaves it.
    static void UpdateSelectedGameModeIndex(unsigned int uMode);
    static int GetSelectedGameModeIndex() { return s_iSelectedGameModeIndex; }
    // -- The player card -------------------------------------------------------------
    static constexpr unsigned int kuKickReason = 3;
    // Opens the card of a player-list slot; false when the slot shows no one.
    static bool OpenPlayerCard(unsigned int uSlot);
    // Vote kicks need three players, a selected player who is not the local
    // one, and not the host unless the lobby is hidden-less and pre-game.
    static bool CanVoteKickSelectedPlayer();
    // Only the host may kick: the box opens, and its OK removes, for the host alone.
    static void KickSelectedPlayer();
    static void ConfirmKick(int iPlayer);
    // The kick confirmation box ("Menu" text 0x87ed2d96 naming the player at
    // its index; OK confirms the kick while a lobby exists; it closes itself
    // without a lobby) and the index it names (-1 before it first opens).
    static constexpr unsigned int kuKickBoxText = 0x87ed2d96u;
    static Tolva_GUIMenu_MessageBox& GetKickBox();
    static int GetKickBoxTarget();
    static void ResetSelectedPlayerIndices();
    // The other player's card of a two-player co-op lobby (one team, not survival).
    static bool OpenCoopPlayerCard();
    // The card of the player in that row of a team's sorted scoreboard.
    static bool OpenPlayerCardFromScoreboard(unsigned int uTeam, int iRow);
    // The selected game-mode row applied (a visible mode, or a random one for
    // the "any" row); not on a client while the game plays.
    static void ApplyGameModeSelection();
    static constexpr unsigned int kuPrimarySkin = 0x4a8f8301u;
    static constexpr unsigned int kuSecondPlayerSkin = 0x34356834u;
    static constexpr unsigned int kuOverwatchMode = 3;
    // The overwatch role flipped in the local project data (game server only).
    static bool SwapOverwatchRole();
    // The local character skin for the pre-game page.
    static void PreGameInit();
    // A lobby from the host's choices; wszKind holding "coop" (any case)
    // makes a co-operative one.
    static void CreateGame(wchar_t const* wszKind);
    // -- Co-op continue ---------------------------------------------------------
    static constexpr unsigned int kuCoopCampaignMode = 16;
    static constexpr unsigned int kuLoadingCampaignText = 0xCB61226Du;
    // Flips the co-op continue choice and refreshes the page from it.
    static void ToggleCoopContinueCampaign();
    // The co-op page's mission, difficulty, grouping and map row from the
    // continue choice (the saved campaign's mission and difficulty while
    // continuing); 0 takes the cached mission or difficulty.
    static void UpdatePostToggleCoopContinue(unsigned int uMission, unsigned int uDifficulty);
    // Loads the co-op campaign's continue slot when it holds the current
    // co-op mission; otherwise starts the lobby's game.
    static void ContinueCoopCampaign();
    // -- The page's bracket and the leave box -----------------------------------
    static constexpr int kiLeaveReason = 27;
    static constexpr unsigned int kuLeaveMatchmakingText = 0x9453D192u;
    static constexpr unsigned int kuLeaveLobbyText = 0xFFB47AF8u;
    // Starts the game lobby logic and caches the current map and difficulty.
    static void Initialise();
    static void Shutdown();
    // Opens the leave box while in a lobby or meta-matchmaking.
    static void Leave();
    // The leave box's text; 0 while there is nothing to leave (the box closes).
    static unsigned int GetLeaveBoxText();
    // The leave box's OK: matchmaking cancelled, the lobby left.
    static void ConfirmLeave();
    // Requests the next team for the local player (its team + 1 when the
    // lobby has no teams); false without a local player.
    static bool RequestChangeTeam();
    static unsigned int GetCachedMissionHash() { return s_uCachedMissionHash; }
    static unsigned int GetCachedDifficultyHash() { return s_uCachedDifficultyHash; }
    static int GetSelectedPlayerIndex() { return s_iSelectedPlayerIndex; }
    static int GetSelectedPlayerRank() { return s_iSelectedPlayerRank; }
    static bool IsSelectedPlayerLocalPlayer() { return s_bIsSelectedPlayerLocalPlayer; }
    static bool IsSelectedPlayerInLobby() { return s_bIsSelectedPlayerInLobby; }
    static unsigned int GetSelectedPlayerGuid() { return s_uSelectedPlayerGuid; }

    static void Test_Reset();

private:
    struct Console;
    struct CardConsole;
    static void AddPlayerCardCmdsAndVars();
    struct CardExtrasConsole;
    struct ModeNamesConsole;
    struct NewModesConsole;
    // Prints the current mode's name by the name rule.
    static void PrintCurrentGameModeName();
    static void AddNewModeCmds();
    struct RolesConsole;
    static void AddRoleCmds();
    static void AddModeNameCmds();
    static void AddPlayerCardExtraCmds();
    // Selects the first lobby player with that guid (or, bOther, another
    // guid) and opens the card; false for none.
    static bool OpenCardOfGuid(unsigned int uGuid, bool bOther);
    static inline int s_iSelectedPlayerIndex = -1;
    static inline int s_iSelectedPlayerRank = -1;
    static inline unsigned int s_uSelectedPlayerGuid = 999;
    static inline bool s_bIsSelectedPlayerLocalPlayer = false;
    static inline bool s_bIsSelectedPlayerInLobby = false;
    static inline int s_iSelectedGameModeIndex = 0;
    static inline unsigned int s_uCachedMissionHash = 0;
    static inline unsigned int s_uCachedDifficultyHash = 0;
    struct CoopContinueConsole;
    struct LeaveConsole;
    static void AddLeaveCmds();
    static void AddCoopContinueCmds();
};
