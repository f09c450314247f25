#pragma once
// Tolva_Lobby_System: the online lobby. Life-cycle entry points only (the
// online link manager calls them); the system itself is still to be built here.
//
// Threads: main thread only (the engine's life cycle, its frame steps and
// the transport's connection events).

struct Tolva_NetPlayerID;

class Tolva_Lobby_System
{
public:
    static void AddConsoleCmdsAndVars() {}
    static void Initialise() {}
    static void Update() {}
    static void Shutdown() {}
    // Clears the lobby's pending invitation.
    static void ClearInvitePending() {}
    // Clears the lobby's disconnect reason when no lobby is active.
    static void ClearErrorCode() {}
    // Whether a lobby is connected and this machine hosts it (no lobby yet).
    static bool IsConnected() { return false; }
    static bool IsHost() { return false; }

    // What the network reads to continue a lobby whose host left: whether
    // this process takes the game over, whether it is played online, the
    // highest guid the lobby's players hold and this machine's first
    // player's guid. Until the lobby is built here they come from these
    // values (no migration, offline).
    static bool IsMigratingGame() { return s_bMigratingGame; }
    static bool IsPlayingOnline() { return s_bPlayingOnline; }
    static unsigned int FindHighestPlayerGuid() { return s_uHighestPlayerGuid; }
    static unsigned int GetLocalPlayerGuid() { return s_uLocalPlayerGuid; }
    // Whether the lobby system runs (the transport then leaves LAN
    // reporting to it and keeps its players' game guids); from this value
    // until the lobby is built here.
    static bool IsInitialised() { return s_bInitialised; }
    static inline bool s_bInitialised = false;
    static inline bool s_bMigratingGame = false;
    static inline bool s_bPlayingOnline = false;
    static inline unsigned int s_uHighestPlayerGuid = 999;
    static inline unsigned int s_uLocalPlayerGuid = 999;

    // The game guid of the lobby player with that network identity, 999 when
    // none is known. Until the lobby is built here a small table of the
    // guids set through SetPlayerGuid answers (at most kuMaxPlayerGuids
    // identities; further ones are not kept).
    static constexpr unsigned int kuMaxPlayerGuids = 16;
    static unsigned int GetPlayerGuid(Tolva_NetPlayerID const& rxPlayer);
    static void SetPlayerGuid(Tolva_NetPlayerID const& rxPlayer, unsigned int uGuid);
    static void SetLocalPlayerGuid(unsigned int uGuid) { s_uLocalPlayerGuid = uGuid; }

    // A game message to every lobby member (no lobby sends it yet).
    static void SendProjectMessageToAll(unsigned short, void const*, unsigned int) {}

    // A player's latency as the host measured it (no lobby keeps it yet).
    static void SetPlayerLatencyByGuid(unsigned, unsigned) {}

    // The values above back to their start and the guid table emptied.
    static void Test_Reset();
};
