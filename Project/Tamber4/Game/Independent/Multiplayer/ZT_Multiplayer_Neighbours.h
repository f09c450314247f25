#pragma once
// ZT_Multiplayer_Neighbours: what the match flow, the scoreboard and the
// kill feed ask of other systems (the lobby, the player infos and their
// actors, the game settings and times, the network, the mode's own update,
// cutscenes, texts). Installable; the default answers from the built
// systems, the lobby's from the engine lobby (as for no lobby without one).
//
// Threads: main thread only.
#include "Project/Tamber4/Game/Independent/Network/ZT_Lobby_Data.h"

struct ZT_Multiplayer_LobbyPlayer
{
    unsigned int uGuid = 999;
    unsigned int uTeam = 0;
    bool bHost = false;
    bool bLocal = false;
    bool bMicAttached = false;
    // The chat system's answers: speaking now, muted by the local player.
    bool bTalking = false;
    bool bMuted = false;
    int iLatency = -1;
    int iLatencyQuantised = 0;
    wchar_t const* wszName = nullptr;
    ZT_Lobby_Server_Data const* pxServerData = nullptr;
    ZT_Lobby_Player_Data const* pxPlayerData = nullptr;
};

// One server player-info entity as the match rules see it.
struct ZT_Multiplayer_PlayerState
{
    unsigned int uGuid = 999;
    unsigned int uTeam = 2;
    bool bBot = false;
    bool bHasActor = false;
    float fHealth = 0.0f;
    bool bIncapacitated = false;
    bool bSpawnedOnce = false;
    bool bAlive = false;
};

class ZT_Multiplayer_Neighbours
{
public:
    virtual ~ZT_Multiplayer_Neighbours() = default;

    // The network and the game.
    virtual bool IsServer() const;
    virtual bool IsHost() const;
    virtual bool IsDedicatedServer() const;
    virtual bool IsSinglePlayer() const;
    virtual bool IsSoloSurvival() const;
    virtual bool IsCampaignCoop() const;
    virtual bool IsNetworkConnected() const;
    virtual unsigned int GetGameMode() const;
    virtual bool IsLevelPlaying() const { return true; }

    // Server settings.
    virtual bool IsSuddenDeathOn() const;
    // An adversarial notice by its notification blueprint (by default the
    // HUD's AMP notification policy, for no player).
    virtual void QueueAMPNotification(unsigned int uNotification);
    virtual bool IsAutoBalanceOn() const;
    virtual bool IsSideSwappingOn() const;
    virtual unsigned int GetTimeLimitMins() const;

    // Times (seconds).
    virtual float GetFrameTime() const;
    virtual float GetServerTime() const;
    virtual float GetLocalTime() const;
    virtual float GetGameStartTime() const;
    virtual float GetMatchTimeElapsed() const;

    // The mode's rules: its time and score limits and its own update.
    virtual bool CheckMatchTimeLimit() const;
    virtual bool CheckMatchScoreLimit() const { return false; }
    virtual void RunModeUpdate();
    virtual unsigned int GetWaveCounter() const;
    // The player's last-man-standing lives left: the current mode's count
    // for its record on the scoreboard (0 when no team holds it;
    // ZT_Multiplayer_Neighbours_Lives.cpp).
    virtual unsigned int GetLMSRemainingLives(unsigned int uPlayerGuid) const;
    // -2 while no team has won the round.
    virtual int GetTeamThatWonThisRoundLMS() const { return -2; }
    // The rounds of the match (ZT_Multiplayer_Neighbours_Rounds.cpp): timed
    // rounds are played when the mode is round based and round timed and the
    // server settings use rounds; a round lasts the settings' round minutes,
    // the match holds as many rounds as its time limit holds (one at least);
    // the round being played (from 0) and its time left are the mode's.
    struct RoundFacts
    {
        bool bTimedRounds = false;
        unsigned int uRound = 0;
        unsigned int uRounds = 1;
        float fRoundSeconds = 0.0f;
        float fRoundLeft = 0.0f;
    };
    virtual RoundFacts GetRoundFacts() const;
    // The mode's remaining round time, which the HUD shows.
    virtual void SetRoundTimeRemaining(float fSeconds);

    // The shared random generator: one draw.
    virtual unsigned int DrawRandom();

    // The lobby: by default the engine lobby's players in index order
    // (ZT_Multiplayer_Neighbours_Lobby.cpp); none without a lobby. A player's
    // data pointers stay valid until that index is asked for again.
    virtual bool HasLobby() const;
    virtual unsigned int GetLobbyPlayerCount() const;
    virtual bool GetLobbyPlayer(unsigned int uIndex, ZT_Multiplayer_LobbyPlayer& rxOut) const;
    // The lobby player with that guid (by default a walk of the players).
    virtual bool FindLobbyPlayer(unsigned int uGuid, ZT_Multiplayer_LobbyPlayer& rxOut) const;
    // The local lobby player.
    virtual bool GetLocalLobbyPlayer(ZT_Multiplayer_LobbyPlayer& rxOut) const;
    virtual bool AreLobbyTeamsUnbalanced() const;
    virtual unsigned int GetLobbyTeamCount() const;
    // The host moves a lobby player; nothing elsewhere or without a lobby.
    virtual void MoveLobbyPlayerToTeam(unsigned int uGuid, unsigned int uTeam);
    // The lobby's team name; "" without a lobby.
    virtual wchar_t const* GetTeamName(unsigned int uTeam) const;
    // This machine's project client data and its publication (the engine
    // lobby's local copy, with or without a lobby), the current
    // enemies-killed statistic, whether the profile's first kill-camera
    // option is on, and the host's clearing of one lobby player's server
    // data (ZT_Multiplayer_Neighbours_LobbyData.cpp).
    virtual ZT_Lobby_Player_Data GetLocalProjectData() const;
    virtual void PublishLocalProjectData(ZT_Lobby_Player_Data const& rxData);
    virtual unsigned int GetEnemiesKilled() const;
    virtual bool IsKillCamOptionOn() const;
    virtual void ClearLobbyServerData(unsigned int uIndex);

    // The server player infos and the local player.
    // A client player info: whether one exists, its initial-spawn flag and
    // its actor (exists, health); by default the client player info of the
    // guid (ZT_Multiplayer_Neighbours_Players.cpp).
    struct ClientPlayer
    {
        bool bInitialSpawn = false;
        bool bHasActor = false;
        float fHealth = 0.0f;
        bool bIncapacitated = false;
        bool bLocal = false;
        // The actor's kills since its last death; the info's rivalry flags
        // (the local player's rival, its victim).
        unsigned int uKillStreak = 0;
        bool bRival = false;
        bool bVictim = false;
        // The actor's spawn time (server absolute; negative when not spawned).
        float fSpawnTime = -1.0f;
    };
    virtual bool GetClientPlayer(unsigned int uGuid, ClientPlayer& rxOut) const;
    // Elimination tracking of the mode's rules and its last-man-standing lives.
    virtual bool TracksElimination() const;
    virtual unsigned int GetNumberOfLMSLives() const;
    // The server player infos in guid order (destroyed ones left out).
    virtual unsigned int GetNumServerPlayers() const;
    virtual bool GetServerPlayer(unsigned int uIndex, ZT_Multiplayer_PlayerState& rxOut) const;
    virtual unsigned int GetLocalPlayerGuid() const;
    // The local player's team from its client info; 2 without one.
    virtual unsigned int GetLocalPlayerTeam() const;
    // Server clock of the player's last team change; negative for never.
    virtual float GetLastTeamChangeTime(unsigned int /*uGuid*/) const { return -1.0f; }
    // The player spawned again by the spawn system (a balanced player).
    virtual void SpawnPlayer(unsigned int uGuid);
    // The local client info asked for a team change; the network client
    // identifier the request goes out with.
    virtual void MarkTeamChangeRequested() {}
    virtual unsigned int GetNetworkClientId() const { return 0; }
    // A flag the player's actor carries is dropped.
    virtual void DropCarriedFlag(unsigned int uGuid);
    // The player info whose puppet the actor is; 999 for none.
    virtual unsigned int GetPlayerOfActor(unsigned int uActorGuid) const;

    // The outro cutscene ("SV_Outro_Cutscene" among the loaded cutscenes):
    // 0 none, 1 not started or still playing, 2 played. Starting it
    // activates the first of its server controllers (by guid) that is not
    // playing it yet (ZT_Multiplayer_Neighbours_Outro.cpp).
    static constexpr char const* kszOutroCutscene = "SV_Outro_Cutscene";
    virtual unsigned int GetOutroCutsceneState() const;
    virtual void StartOutroCutscene();

    // Flags of the flag modes (server): both placed.
    virtual void SpawnMPFlags();
    // The lobby's game ends (successfully or not); the game-ending flag of
    // the settings.
    virtual void EndLobbyGame(bool bSuccess);
    virtual void SetGameEnding();
    // The local player's actor belongs to that player, is incapacitated or
    // has no health left.
    virtual bool IsLocalPlayerDownOrDead(unsigned int uDeadGuid) const;
    // The end-of-level statistics: filled for sending (by default the
    // statistics' end-of-game records, packed as they travel;
    // ZT_Multiplayer_Neighbours_EndLevelStats.cpp), and received (or the
    // local ones) for the front end: the mission-complete page's row of
    // the player they name (type 30 campaign, 31 survival).
    virtual void FillCampaignStats(unsigned char (&raucOut)[24]);
    virtual void FillSurvivalStats(unsigned char (&raucOut)[28], bool bLost);
    virtual void ReceiveEndLevelStats(unsigned int uType, void const* pData, unsigned int uSize);
    // The match has its winner: the mission screens work out the local
    // player's end state (by default the mission-complete page's).
    virtual void UpdateMissionEndGameState();
    // The team icon and its small form ("TeamIcons" of the "Multiplayer"
    // blueprints: "Team1", "Team1_Small", ...); unchanged without them.
    virtual void GetTeamIconHashes(unsigned int uTeam, unsigned int& ruIcon, unsigned int& ruSmallIcon) const;
    // The image being populated: a loaded texture by hash (false when it is
    // not loaded), the rank icon of a rank (false without one), a blank
    // image. The local player's rank from its lobby data, at least 1.
    virtual bool ShowTextureImage(unsigned int uTextureHash);
    virtual bool ShowRankIcon(unsigned int uRank);
    virtual void ShowBlankImage();
    virtual unsigned int GetLocalRank() const;

    // Messages: the payload is copied.
    virtual void SendGameMessage(unsigned int uId, unsigned int uTarget, unsigned int uGuid, void const* pData,
                                 unsigned int uSize);
    virtual void SendLobbyProjectMessage(unsigned int uType, void const* pData, unsigned int uSize);
    // The game messages sent so far go on the wire at once.
    virtual void SendGameMessagesNow();
    // Whether the lobby host socket exists (broadcasts go out only then).
    virtual bool HasHostSocket() const;

    // A localised text of the "menu" table by hash (the chat's team tag is
    // in its own table); null when missing.
    virtual wchar_t const* GetText(unsigned int uHash) const;
    // The width of a text in the default font at scale 1.0.
    virtual float MeasureTextWidth(wchar_t const* wszText) const;
    // A menu list box's maximum allowed entries: the menu system's list box
    // widget of that identifier; nothing when there is none
    // (ZT_Multiplayer_Neighbours_ListBoxes.cpp).
    virtual void SetListBoxMaxEntries(unsigned int uWidget, unsigned int uEntries);
    // The scoreboard's marker list boxes and markers
    // (ZT_Multiplayer_Neighbours_Markers.cpp): the menu system's list box of
    // that name hash gets the maximum allowed entries and its entry selected
    // and focused (nothing when there is none); whether the HUD's marker
    // frame (stored widget 42 of the marker page) exists; the point a
    // player's marker follows (its client actor's "Eyes" marker, 0.15 lower);
    // whether a point lies in the current camera's view (a sphere of 0.25
    // around it touching it); the marker widget of that name hash clamped
    // into the frame's bounds and moved there, with the HUD's icon statics
    // written (false without widget or frame; the clamped horizontal
    // position in pixels); the viewport's width in pixels.
    virtual void SelectMarkerListBoxEntry(unsigned int uNameHash, unsigned int uEntries, unsigned int uSelected);
    virtual bool HasMarkerFrame() const;
    virtual bool GetPlayerMarkerPoint(unsigned int uGuid, float (&rafPoint)[3]) const;
    virtual bool IsPointInView(float const (&afPoint)[3]) const;
    virtual bool PlaceMarkerWidget(unsigned int uNameHash, float const (&afPoint)[3], float& rfScreenX);
    virtual float GetViewportWidth() const;
    // The lobby system's network disconnect reason, the player selected on
    // the front end's lobby screen (999 none) and the closing of the
    // "PlayerCard" page.
    virtual int GetLobbyDisconnectReason() const;
    virtual unsigned int GetLobbySelectedPlayer() const;
    virtual void ClosePlayerCard();
    // Whether the engine lobby system is initialised; the profile's player
    // name printed (false when it has none).
    virtual bool IsLobbySystemInitialised() const;
    virtual bool PrintProfilePlayerName();
    // The scoreboard rows' images: a player's icon from its client player
    // info (its texture hash and four coordinates; false without one: the
    // client player info carries no icon yet), the icon added to the list
    // box entry being populated (false when the hash names no texture), and
    // the default image, coloured (1, 1, 1, 1), given to the image element.
    virtual bool GetPlayerIcon(unsigned int uGuid, unsigned int& ruTextureHash, float (&rafCoords)[4]) const;
    virtual bool AddRowIcon(unsigned int uTextureHash, float const (&afCoords)[4]);
    virtual void ShowDefaultImage();
    // The chat system and the kill feed's looks: whether the last input
    // device is a gamepad, whether the game is in a state from loading up to
    // (not including) the starting-playing state, and whether the chat-entry
    // menu page 0x62FABC4D is open (ZT_Multiplayer_Neighbours_ChatBox.cpp).
    virtual bool IsUsingGamePad() const;
    virtual bool IsBeforeStartingPlaying() const;
    virtual bool IsChatPageOpen() const;
    // The team byte of the lobby player who sent a chat line; false when
    // none matches.
    virtual bool GetSenderLobbyTeam(unsigned char const (&aucSender)[16], unsigned int& ruTeam) const;
    virtual bool IsHostingDedicatedServer() const;
    virtual bool IsCoop() const;
    // The rival or victim icon of a player (0: none): the rival code when
    // its client player info marks it as the local player's rival, else the
    // victim code when it is marked as the local player's victim
    // (ZT_Multiplayer_Neighbours_Players.cpp).
    virtual wchar_t GetRivalryIcon(unsigned int uPlayerGuid) const;
    enum SPECIAL_ICON : unsigned int
    {
        ICON_HEADSHOT,
        ICON_MELEE,
    };
    // By default the game message system's icons from the blueprints.
    virtual wchar_t GetSpecialIcon(SPECIAL_ICON eIcon) const;
    // The player guid an entity answers (999 when it has none); false when
    // no such entity exists. By default the client physical objects'.
    virtual bool GetPlayerOfEntity(unsigned int uEntityGuid, unsigned int& ruPlayerGuid) const;
    // The chat line-height templates: the current core state, whether the
    // level is at its end-game state, and the heights of "\n", "\n\n"
    // (measuring flags 2) and the text (0x82) in the text element 0xCBB9B99F
    // of the template widget's first item; false without widget or element.
    enum CHAT_CORE_STATE : unsigned int
    {
        CHAT_CORE_OTHER,
        CHAT_CORE_FRONT_END,
        CHAT_CORE_IN_GAME,
    };
    virtual CHAT_CORE_STATE GetChatCoreState() const;
    virtual bool IsEndGameState() const;
    virtual bool MeasureChatTemplate(unsigned int uWidget, wchar_t const* wszText, float (&rafHeights)[3]) const;
    // A client player info for the kill feed: its name, team and its
    // actor's position (bHasActor false without one).
    struct KillFeedPlayer
    {
        wchar_t const* wszName = L"";
        unsigned int uTeam = 2;
        bool bHasActor = false;
        float afPosition[3] = {};
    };
    // By default the client player info of that guid and its puppet actor.
    virtual bool GetKillFeedPlayer(unsigned int uPlayerGuid, KillFeedPlayer& rxOut) const;
    // An item type's kill-feed icon character (0xE98F none) and weapon kind
    // (0 ordinary, 1 category 4, 2 class bits); false without the type.
    // By default from the item type store, the tiled textures (an icon
    // without a tile takes the category's default type's) and the font.
    virtual bool GetKillFeedWeapon(unsigned int uItemHash, wchar_t& rwcIcon, unsigned int& ruKind) const;
    // The chat entry's outgoing text (null: none), cleared, sent.
    virtual wchar_t const* GetOutgoingChatText() const { return nullptr; }
    virtual void ClearOutgoingChatText() {}
    virtual void SendOutgoingChatText() {}
    // The team-change confirmation prompt, its execute callback given.
    // By default the game's confirmation box (without its page OK runs at
    // once); closing answers whether the box was open.
    virtual void OpenTeamChangeConfirmation(void (*pfnExecute)());
    virtual bool CloseTeamChangeConfirmation();
    // "1", "2" or "0" from the client info's rivalry flags; nothing
    // without the info.
    virtual void PrintRivalryStatus(unsigned int uPlayerGuid) const;
    // The wave-complete list: the current wave, the count of client
    // command-post volumes not in state 2 and the two statistics.
    virtual unsigned int GetClampedWaveIndex() const;
    // By default the live client command-post volumes and the statistics
    // (the wave's current value, the base mission's total).
    virtual unsigned int CountOpenCommandPostVolumes() const;
    virtual int GetWaveStatistic() const;
    virtual int GetMissionStatistic() const;
    virtual bool IsWaveComplete() const;
    // True in the front end (the lobby queue is the current chat-box queue).
    virtual bool IsInFrontEnd() const { return false; }

    static void Install(ZT_Multiplayer_Neighbours* pxNeighbours);
    static ZT_Multiplayer_Neighbours& Get();

private:
    // The copies GetLobbyPlayer hands out, one per lobby index.
    mutable ZT_Lobby_Server_Data m_axLobbyServerData[8];
    mutable ZT_Lobby_Player_Data m_axLobbyPlayerData[8];
};
