#pragma once
// Tolva_Teleport_System: moves the players to designer-placed destinations
// behind a screen fade. A teleporter (Tolva_ServerEntity_Teleporter) sends
// the player-teleport message 198 to every client machine; this system takes
// it, fades the colour in, moves the registered players at the moment the
// screen is covered and fades the colour out again:
//
//   state 0 idle -> 1 fading in -> 2 teleporting -> 3 fading out -> 0
//   (0 -> 2 -> 0 without a fade)
//
// A state change is queued (ChangeState) and applied at the top of the next
// Update, which restarts the time in state. Both fade phases last the
// message's fade-in duration; the fade-out duration only decides whether the
// teleport frame draws. A new message is taken only while idle.
//
// Message 198 (72 bytes): u32 destination mask (bit i: destination i
// exists), destination 0 and 1 positions (three f32 each, offsets 4 and 16),
// their orientations (quaternions, offsets 28 and 44), fade-in and fade-out
// durations (f32, 60 and 64, read only with a colour) and the fade colour
// (u32 0xAARRGGBB at 68; 0 is no fade). Durations that are not finite are
// refused (no fade), negative ones count as 0.
//
// Moving an entity goes to the game's hook first (a hook that answers true
// has moved it), else to the physical object of the guid.
//
// Threads: main thread only (the engine's life cycle, frame steps and the
// network's client message handling).
#include "Tolva/Independent/Core/Tolva_Quat.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

class Tolva_Message;

// One player's teleport: guid 999 when none is registered.
struct Tolva_Teleport_PlayerData
{
    unsigned int uGuid = 999;
    Tolva_Vector_3 xPosition{0.0f, 0.0f, 0.0f};
    Tolva_Quat xOrientation;
    bool bHasDestination = false;
};

class Tolva_Teleport_System
{
public:
    static constexpr unsigned short kusMsgPlayerTeleport = 198;
    static constexpr unsigned int kuPlayerTeleportPayloadSize = 72;
    static constexpr unsigned int kuPlayers = 2;

    enum State : unsigned int
    {
        STATE_IDLE = 0,
        STATE_FADING_IN = 1,
        STATE_TELEPORTING = 2,
        STATE_FADING_OUT = 3,
        STATE_NONE = 4,   // no pending change
    };

    typedef Tolva_Teleport_PlayerData PlayerData;

    // The guid, position and orientation; true skips the engine's own move.
    typedef bool (*TeleportHook)(unsigned int uGuid, Tolva_Vector_3 const& rxPosition, Tolva_Quat const& rxOrientation);
    static inline TeleportHook s_pfnProjectTeleportServerEntity = nullptr;
    static inline TeleportHook s_pfnProjectTeleportClientEntity = nullptr;

    // Takes message 198 from the network; then as Reset.
    static void Initialise();
    // Idle, nothing pending, colour 0xFF000000, time 0, no player guids (the
    // players' destinations stay).
    static void Reset();
    static void Shutdown() {}
    // Frame steps.
    static void Update();
    static void Render();

    // True for message 198 (handled, or refused when its payload is short).
    static bool HandleClientMessages(Tolva_Message const* pxMessage);
    static void BeginPlayerTeleport(Tolva_Message const* pxMessage);
    static void TeleportPlayers();
    // Moves the entity to the destination entity's place, no fade; false
    // when either is not there.
    static bool TeleportEntity(unsigned int uEntityGuid, unsigned int uDestinationGuid);
    static bool TeleportServerEntity(unsigned int uGuid, Tolva_Vector_3 const& rxPosition, Tolva_Quat const& rxOrientation);
    static bool TeleportClientEntity(unsigned int uGuid, Tolva_Vector_3 const& rxPosition, Tolva_Quat const& rxOrientation);
    // Indices 0 and 1; others are ignored.
    static void RegisterPlayerGuid(unsigned int uPlayerIndex, unsigned int uGuid);
    // The record of that player guid (player 0 first), else null.
    static PlayerData* GetPlayerTeleportData(unsigned int uGuid);
    // Queues the state when it differs from the current one.
    static bool ChangeState(State eState);

    static State GetCurrentState() { return s_eCurrentState; }
    static State GetNewState() { return s_eNewState; }
    static unsigned int GetCurrentFadeColour() { return s_uCurrentFadeColour; }
    static unsigned int GetTargetFadeColour() { return s_uTargetFadeColour; }
    static float GetTimeInState() { return s_fTimeInState; }
    static float GetFadeInDuration() { return s_fFadeInDuration; }
    static float GetFadeOutDuration() { return s_fFadeOutDuration; }
    static PlayerData const& GetPlayerData(unsigned int uPlayerIndex) { return s_axTeleportedPlayerData[uPlayerIndex % kuPlayers]; }

    // Reset, the hooks cleared and the players' destinations forgotten.
    static void Test_Reset();

private:
    static inline State s_eCurrentState = STATE_IDLE;
    static inline State s_eNewState = STATE_NONE;
    static inline unsigned int s_uCurrentFadeColour = 0xFF000000u;
    static inline float s_fTimeInState = 0.0f;
    static inline float s_fFadeInDuration = 0.0f;
    static inline float s_fFadeOutDuration = 0.0f;
    static inline unsigned int s_uTargetFadeColour = 0;
    static inline PlayerData s_axTeleportedPlayerData[kuPlayers];
};
