#pragma once
// ZT_ServerEntity_PlayerInfo: the player-info entity. So far only its
// static side is built: the game's one HUD AI state manager, which the game
// core's initialisation makes (none in adversarial multiplayer games) and
// its shut-down frees, and the forwarding calls the AI's knowledge code and
// the server actors use to feed it. No player-info entity exists yet (the
// local player stand-in takes a guid of its own).
//
// Threads: main thread only.
class ZT_HUD_AI_State_Manager;

class ZT_ServerEntity_PlayerInfo
{
public:
    // Makes the manager unless there is one or the game is adversarial.
    static void InitialiseAIStateManager();
    static void ShutdownAIStateManager();
    // Null when there is none.
    static ZT_HUD_AI_State_Manager* GetAIStateManager();

    // Forwarded to the manager when there is one.
    static void HandleNewLKPDetectionEvent(unsigned int uCause);
    static void HandleNewLKPValidateStateChange(unsigned int uOldState, unsigned int uNewState);
    static void HandleNewLKPHUDEvent(unsigned char ucEvent);
    // A server player info's share of the manager's frame.
    static void UpdateAIStateManager(float fGameFrameTime);
};
