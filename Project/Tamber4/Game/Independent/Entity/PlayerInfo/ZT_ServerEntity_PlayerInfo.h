#pragma once
// ZT_ServerEntity_PlayerInfo: the player-info entity. Placeholder until
// player info is built: the AI state manager's life cycle does nothing yet,
// and no player-info entity exists (the local player stand-in takes a guid
// of its own).
//
// Threads: main thread only.
class ZT_ServerEntity_PlayerInfo
{
public:
    static void InitialiseAIStateManager() {}
    static void ShutdownAIStateManager() {}
};
