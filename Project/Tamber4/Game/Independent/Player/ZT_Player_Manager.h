#pragma once
// ZT_Player_Manager: the local players and their frame work (control maps,
// the early update that reads input, cameras, the players' update, their
// rendering and light values).
//
// The local player: until players are spawned, the level-play states make
// one local player when a level's players are initialised
// (CreateLocalPlayer: the network player of this machine, the guid the
// server's network gave its own machine (GetThisMachinesPlayerGuid; a
// machine without a network, or a joiner the host has not yet named its
// player, plays the stand-in guid kuStandInPlayerGuid), its actor's
// place the level's start position 0, the player-info pair of that guid,
// which the entity system updates, and its actor pair, which the spawn
// system makes for that info (ZT_SpawnSystem::SpawnPlayer: a server actor
// under a run-time guid, a player of that guid at the slot-0 start point,
// whose create makes the client half) and take it away when the level ends
// or is reset (DestroyLocalPlayer, which also destroys both pairs); the game core's local player is set and cleared with it. A second CreateLocalPlayer
// replaces the first, so there is never more than one.
//
//   ZT_Player_Manager::CreateLocalPlayer();    // ZT_Game_Core::GetLocalPlayer() is it
//   ZT_Player_Manager::DestroyLocalPlayer();   // and null again
//
// Cameras: the local player gets a camera handler (ZT_Camera_Handler) on
// its actor's guid when it is made, reset then and whenever the actor guid
// changes. UpdateCameras (the "ZT Player Cameras" step, after the entities'
// update) runs it unless a bullet camera is active and copies its pose
// into the engine's current camera once it has something to follow.
//
// The bullet-camera score system (ZT_BulletCam_Score_System) is read from
// its blueprints when a local player is made, and Update (the "ZT Players"
// step) lets its score types recover every frame while there is one.
//
// While the local player lives, the touch elements of the content's
// on-screen pages (the controls, the binoculars controls, the radial menu's
// button and ring) are bound where their pages' layout puts them on the
// screen (BindTouchElements), so the touch maps find them.
//
// The stand-in owns an input handler (made and deleted with it): the
// control-map step chooses its map, the early update runs it for the
// player's actor and sends the commands it answers on send frames to the
// actor's server half. Update and the render step run its HUD manager;
// the light values run the server actors' light-value step.
//
// Threads: main thread only (the level-play states, frame steps).
class Tolva_GUIMenu_Root;
class ZT_Player;
class ZT_ServerEntity_PlayerInfo;

class ZT_Player_Manager
{
public:
    // The guid of a local player no network machine hosts (no network yet,
    // or a joiner not yet named by its host), below the run-time guids and
    // above any level's.
    static constexpr unsigned int kuStandInPlayerGuid = 9999999;
    // This machine's first network player (the server's machine 0), else
    // kuStandInPlayerGuid.
    static unsigned int GetThisMachinesPlayerGuid();
    // The actor blueprint a player without a chosen character plays (of the
    // "actor" blueprint type): its loadout is the player info's until the
    // player confirms one, when the slot's start point names no actor.
    static constexpr unsigned int kuDefaultActorBlueprint = 0xD54B50C0u;
    // The game start time the stand-in sets when the server clock still reads 0.
    static constexpr float kfStandInStartTime = 0.001f;

    static ZT_Player* CreateLocalPlayer();
    // The local player of a match on the network: its guid the network's
    // (also its network guid); with bMakePairs (the host) this machine makes
    // its player-info pair and the spawn system its actor, else (a joining
    // machine) they come from the host: the player info's puppet names the
    // actor the host spawned for it.
    static ZT_Player* CreateLocalPlayer(unsigned int uPlayerGuid, bool bMakePairs);
    static void DestroyLocalPlayer();
    static ZT_Player* GetLocalPlayer() { return s_pxLocalPlayer; }
    // Local players made since start-up (a new one per level start or reset).
    static unsigned int GetPlayersMade() { return s_uPlayersMade; }
    static void Test_Reset();

    static void UpdateControlMaps();
    static void EarlyUpdate();
    // Commands messages sent since start-up.
    static unsigned int GetCommandsSent() { return s_uCommandsSent; }
    static void UpdateCameras();
    static void Update();
    // The local player's HUD (its update runs in Update).
    static void Render();
    static void UpdateLightValues();

private:
    static void SpawnActor(ZT_Player& rxPlayer, ZT_ServerEntity_PlayerInfo& rxInfo);
    // Binds (or unbinds) the content's on-screen touch elements.
    static void BindTouchElements(bool bBind);

    static inline ZT_Player* s_pxLocalPlayer = nullptr;
    static inline unsigned int s_uPlayersMade = 0;
    static inline bool s_bMadePairs = false;
    static inline unsigned int s_uCommandsSent = 0;
};
