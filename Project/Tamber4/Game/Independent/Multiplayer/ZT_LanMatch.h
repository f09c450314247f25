#pragma once
// ZT_LanMatch: a multiplayer match on the local network, started from the
// command line instead of the lobby (this platform has no lobby service).
// "hostmatch" hosts the command line's level: the machine is the server of
// an external network whose transport binds the local network's port
// ("lanport=N", the utilities' default port) and answers the LAN finder.
// "joinmatch" looks for such a host with the LAN finder from the front end
// and, once one answers, plays the same level as its client.
//
// What the player's console shows:
//   "Match: hosting on the local network, port P"
//   "Match: the local network's port P is taken: hosting nothing, playing alone"
//   "Match: looking for a match on the local network"
//   "Match: found the match of NAME at A"      (A the host's address:port)
//   "Match: playing to the host's settings: score limit S, time limit T min"
//   "Match: the host's answer carries no match settings: playing to this machine's"
//   "Match: no match found on the local network in S s" (the search gives up)
//   "Match: joined the match at A"
//   "Match: playing as player G"              (the guid the host gave it)
//   "Match: in the match as player G"         (the host confirmed the join)
//   "Match: could not join the match (reason R)" (refused, or no answer)
//   "Match: lost the host (reason R)"
//   "Match: player G joined from A" / "Match: player G left" (the host)
//   "Match: the match started for player G"   (the host: G is connected)
//   "Match: player G at (X, Y, Z)" / "Match: player G has no actor"
//                                   (each second: every other machine's player)
//   "Match: player G (this machine's) at (X, Y, Z)" (each second after those)
//   "Match: asked the host for N entities again" (a joiner, a second in which
//                                   it missed the creates of N entities)
//   "Match: player A shoots player G for D damage" (Match.Shoot, below)
//   "Match: player A hit player G: D damage, health H" (every machine)
//   "Match: the match ended: ..." / "Match: scoreboard: ..." (the score or
//                                   time limit)
//
// The players are networked: each machine's player has the network's guid
// for it (the host's from the start, a joiner's once the host gave it: the
// player is made again then, with no pairs of its own, as the host sends
// its player info and actor).
// Reasons are the network's disconnect reasons (Tolva_Network).
//
// There is no lobby: the host takes a joining machine into the running game
// (the server's client initialisation with joining in progress allowed), and
// the joiner, once it has its guid, confirms its loadout as the loadout
// page would; the host then makes its player info and sends it the game's
// create messages and the join confirmation.
//
// The match's settings (the server options and the difficulty, score and
// time limits among them) are the host's: its answers to the LAN finder
// carry them as a lobby host's attributes would, and a joiner plays to them
// from the moment its level is pending (FromLobbyData reads them within each
// field's range).
//
// Threads: main thread only (the core's frame and the transport's hooks).

#include "Tolva/Independent/Network/Online/Tolva_Lobby_Records.h"

class ZT_ClientEntity_Actor;
class ZT_EntityDamage_RequestVictim;

// A player's row of the match's scores.
struct ZT_LanMatch_ScoreRow
{
    unsigned int uGuid = 999;
    unsigned int uScore = 0;
    unsigned int uHits = 0;
    unsigned int uKills = 0;
    unsigned int uDeaths = 0;
};

// A scripted shot waiting for both players to be in the match.
struct ZT_LanMatch_PendingShot
{
    unsigned int uVictim = 999;
    float fDamage = 0.0f;
    unsigned int uDamageType = 0;
};

class ZT_LanMatch
{
public:
    enum Role : unsigned
    {
        ROLE_NONE = 0,
        ROLE_HOST = 1,
        ROLE_JOIN = 2,
    };
    // The search gives up after this many seconds of frame time.
    static constexpr float kfSearchSeconds = 30.0f;

    // The role the command line asks for (read once).
    static Role GetRole();
    // Whether this machine plays as the server without a lobby: false only
    // once a joining machine has set out to join its host.
    static bool IsServerWithoutLobby() { return s_eLink == LINK_NONE; }

    enum Search : unsigned
    {
        SEARCH_NONE = 0,       // nothing to look for, or the host is found: the level may start
        SEARCH_GOING = 1,      // still looking: the front end waits
        SEARCH_GAVE_UP = 2,    // no host answered: the front end runs, the level does not start
    };
    // The front end's step before it starts the command line's level. At
    // once SEARCH_NONE unless joining; a joining machine searches (one step
    // a frame) until a host answers or the search gives up.
    static Search UpdateSearch(float fFrameTime);
    // After the level is made pending: the settings the role plays with
    // (external network, server flag, the host's address, the bound port).
    // The match is a multiplayer game (ZT_Settings::s_bIsSinglePlayer
    // false) from then on, on every machine of it.
    static void ApplyToSettings();
    // The match's level is left: the game is single player again, in the
    // mode it had before the match.
    static void OnLevelLeft();
    // The match's game mode: the host plays kuHostMode; a joiner the mode
    // the found host's session block names (read within its bounds; an
    // unknown, unavailable or missing name is said on the console and the
    // host's kuHostMode is played).
    static constexpr unsigned int kuHostMode = 5; // GAMEMODE_DEATHMATCH
    static unsigned int ReadHostsMode(unsigned char const* pucSession, unsigned int uSize);
    // The host's side: the attributes its answers carry (its game settings,
    // as the lobby writes them). A joiner's: the found host's settings
    // applied to this machine's game ("Match: playing to the host's
    // settings: ..."), or a line saying its answer carried none.
    static bool FillHostsAttributes(Tolva_Lobby_Attributes& rxOut);
    static void ApplyHostsSettings();
    // Each core frame: whether the host's network holds the port, and the
    // joining machine's link to its host, reported as they change.
    static void Update();

    // The host's transport hooks: a remote machine's player came or went.
    static void ReportPlayerJoined(unsigned uGuid, unsigned uAddress, unsigned short usPort);
    static void ReportPlayerLeft(unsigned uGuid);
    // The host's server started the match for a joined player.
    static void ReportMatchStarted(unsigned uGuid);
    // The world report's second: where the other machines' players are (on
    // the host, their actors; on a joiner, the copies the host sent), then
    // where this machine's player stands.
    static void PrintPlayerPositions();

    // The local player's guid: the network's guid of this machine's player
    // in a match (the host's from the start, a joiner's once the host gave
    // it), else uStandInGuid.
    static unsigned GetLocalPlayerGuid(unsigned uStandInGuid);
    // Whether this machine sets out to join a host (or has joined it): its
    // player's actor and info are the host's.
    static bool IsJoining() { return s_eRole == ROLE_JOIN && (s_eLink == LINK_CONNECTING || s_eLink == LINK_JOINED); }

    // "Match.Shoot G D TYPE" (registered while a match is played): this
    // machine's player hits player G's actor for D damage of the damage type
    // TYPE, as one of its shots would ("Match: player A shoots player G for
    // D damage"). False with a console line when either has no actor.
    // A shot asked for before both actors are in this machine's match (the
    // joiner's join confirmed, the host's match started for the victim), or
    // while the victim's actor is within its spawn protection as this
    // machine sees it, waits for that ("Match: the shot at player G waits
    // for the match"); at most kuMaxPendingShots wait.
    static bool Shoot(unsigned int uVictimPlayer, float fDamage, unsigned int uDamageType);
    static constexpr unsigned int kuMaxPendingShots = 8;
    // Every machine's copy of an actor that took damage: a hit of one player
    // by another prints "Match: player A hit player G: D damage, health H"
    // and scores it (ReportHit).
    static void ReportDamage(unsigned int uVictimActor, unsigned int uSourceActor, float fDamageDealt, float fHealthAfter);

    // The match's scores, kept alike on every machine from the hits the host
    // applied (each machine sees the same results in the same order): a hit
    // scores the damage it dealt (rounded), a hit that leaves no health is a
    // kill of the shooter and a death of the victim. The host writes each
    // player's score and kills into its player info. Once a player's score
    // reaches the settings' score limit (ZT.Settings.ScoreLimit, 0: none)
    // the match is over: no hit scores any more and each machine prints
    //   "Match: the match ended: player G reached the score limit L"
    //   "Match: scoreboard: player G score S, H hits, K kills, D deaths"
    // (a row a player, highest score first, then the lower guid). The match
    // flow's time limit (ZT.Settings.TimeLimitMins, 0: none) ends it too:
    // the host decides it on its clock and its link carries the end to the
    // joiners after every hit the host applied before it, so each machine
    // prints "Match: the match ended: the time limit of T min was reached"
    // and the same scoreboard.
    using ScoreRow = ZT_LanMatch_ScoreRow;
    static constexpr unsigned int kuMaxScoreRows = 8;
    static void ReportHit(unsigned int uShooter, unsigned int uVictim, float fDamageDealt, float fHealthAfter);
    static bool IsMatchOver() { return s_bMatchOver; }
    static unsigned int GetScoreRowCount() { return s_uScoreRows; }
    static ScoreRow const* GetScoreRow(unsigned int uIndex) { return uIndex < s_uScoreRows ? &s_axScores[uIndex] : nullptr; }

    static void Test_Reset();

private:
    enum LinkState : unsigned
    {
        LINK_NONE = 0,
        LINK_CONNECTING = 1,
        LINK_JOINED = 2,
        LINK_ENDED = 3,
    };
    static void ReadCommandLine();
    static bool StartSearch();
    static bool ReadFoundHost();
    static void StepSearch(float fFrameTime);
    static void ReportHosting();
    static void UpdateJoined();
    static void EndSearch();
    static void TakeNetworkGuid();
    static void ReportRequestedCreates();
    static void AddShotCmds();
    static void MakePlayersDamageable();
    static bool IsReadyToShoot(unsigned int uVictimPlayer, float fDamage, unsigned int uDamageType);
    static ZT_EntityDamage_RequestVictim MakeShot(ZT_ClientEntity_Actor const& rxShooter, ZT_ClientEntity_Actor const& rxVictim,
                                                  float fDamage, unsigned int uDamageType);
    static bool FireShot(unsigned int uVictimPlayer, float fDamage, unsigned int uDamageType);
    static void FirePendingShots();
    static ScoreRow& FindScoreRow(unsigned int uGuid);
    static void CreditPlayerInfos();
    static void EndMatch(unsigned int uGuid, unsigned int uLimit);
    static void EndMatchAtTimeLimit();
    static void PrintScoreboard();
    static void ResetScores();
    static void RemoveShotCmds();

    static void KeepModeBefore();
    static void PlayMatchMode(unsigned int uMode);
    static inline bool s_bHostSettingsFound = false;
    static inline Tolva_Lobby_Attributes s_xHostSettings = {};
    static inline bool s_bRead = false;
    static inline unsigned int s_uFoundHostMode = kuHostMode;
    static inline bool s_bModeSet = false;
    static inline unsigned int s_uModeBefore = 0;
    static inline Role s_eRole = ROLE_NONE;
    static inline unsigned short s_usPort = 0;
    static inline bool s_bSearching = false;
    static inline bool s_bSearchEnded = false;
    static inline bool s_bHostFound = false;
    static inline float s_fSearched = 0.0f;
    static inline float s_fSinceBroadcast = 0.0f;
    static inline LinkState s_eLink = LINK_NONE;
    static inline bool s_bGuidReported = false;
    static inline bool s_bLoadoutConfirmed = false;
    static inline bool s_bJoinConfirmedReported = false;
    static inline bool s_bHostingToReport = false;
    static inline unsigned int s_uRequestedCreatesReported = 0;
    using PendingShot = ZT_LanMatch_PendingShot;
    static inline PendingShot s_axPendingShots[kuMaxPendingShots] = {};
    static inline unsigned int s_uPendingShots = 0;
    static inline unsigned int s_uMatchStartedGuid = 999;
    static inline ScoreRow s_axScores[kuMaxScoreRows] = {};
    static inline unsigned int s_uScoreRows = 0;
    static inline bool s_bMatchOver = false;
};
