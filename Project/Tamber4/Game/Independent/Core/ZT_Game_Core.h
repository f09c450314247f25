#pragma once
// ZT_Game_Core: the game's core while a level is played: who the local player
// is, what its cameras do, pause and warm-up, the game time scale, the two
// checkpoint blocks, the AI audio flags, match times and the game's hooks into
// objectives and teleports.
//
// Player queries. The local player (ZT_Player) is set when the game creates
// it and cleared when it goes. Its player-info guid is GetPlayerGuid; the
// actor it controls (its puppet) is GetPlayerActor / GetPlayerActorGuid.
// Both guids count as the local player's for IsLocalPlayer. Without a local
// player the guids are 999, the actor is null and every camera query is false.
//
// Time scale. UpdateGameTimeScale (a frame step) works out the game time
// scale and hands it to the engine clock and to physics:
//   paused                                    0
//   a cutscene scale is set (not negative, not NaN)   that scale
//   the bullet camera's scale is below 1      that scale
//   the melee kill camera's scale is below 1  that scale
//   a cutscene controls the camera            1
//   otherwise                                 the empty-lung scale, times the
//                                             radial menu's factor in single
//                                             player outside co-op
// then times the global multiplier; a result that is not exactly 0 is never
// below 1e-5, and one that is not a number counts as 1.
//
// Checkpoints. Two blocks of kuCheckpointSaveSize bytes: the checkpoint block
// holds the last good checkpoint, the buffer block is where the next one is
// built. A save writes the running level into the buffer block and, only when
// that succeeded, signs it and makes it the checkpoint block; a failed save
// leaves the last good checkpoint as it was. Block layout (little-endian):
//
//   [0, archive)          the save archive (Tolva_LoadAndSave: magic, chunks,
//                         terminator); none in a blank block
//   [archive, size - 16)  zero
//   size - 16   u32       tag 'ZTCK' (0x4B43545A read as a word)
//   size - 12   u32       layout version (kuCheckpointLayoutVersion)
//   size -  8   u32       archive bytes
//   size -  4   u32       integrity word: the byte-buffer hash of every byte
//                         before it, mixed by exclusive or with
//                         kuCheckpointIntegrityMix (the unmixed hash is
//                         accepted too)
//
// LoadBlock refuses, with a console line, a block of another size, a damaged
// integrity word, another tag, an unknown layout version, an archive size
// past its room or an archive the save loader refuses; the running game and
// the checkpoint block are then left as they were. A block given from
// outside that loads becomes the checkpoint block: its archive is copied and
// signed again (the bytes after it are kept zero, which signing relies on).
//
// Requests. RequestCheckPointSave and RequestCheckPointLoad set request
// flags (ZT_CHECKPOINT_REQUEST) that EndUpdate (a frame step, at the end of
// the frame's update) carries out. A save waits while it is not safe (a
// projectile in flight is explosive) and is dropped when the session keeps no
// checkpoints. An autosave goes to the save-slot model's oldest autosave
// slot; there is none while autosaves are disabled or with the command-line
// option "noautosave".
//
// Threads: main thread. The flags and queries are read by the render passes
// of the frame.
#include "Tolva/Independent/Core/Tolva_Vector.h"

#include <cstdint>

class Tolva_Animation;
class Tolva_ClientEntity_Objective;
class Tolva_Message;
class Tolva_RGBA;
class Tolva_Quat;
class ZT_ClientEntity_Actor;
class ZT_Player;

// What a checkpoint request asks for; EndUpdate carries them out.
enum ZT_CHECKPOINT_REQUEST : unsigned int
{
    ZT_CHECKPOINT_REQUEST_SAVE = 1u << 0,        // rebuild the checkpoint block
    ZT_CHECKPOINT_REQUEST_AUTOSAVE = 1u << 1,    // and write it to the oldest autosave slot
    ZT_CHECKPOINT_REQUEST_AI_STATE = 1u << 2,    // asked for by the AI (its state changed)
    ZT_CHECKPOINT_REQUEST_PROFILE = 1u << 3,     // save the profile slot too
    ZT_CHECKPOINT_REQUEST_LOAD = 1u << 4,        // reload the checkpoint block
};

class ZT_Game_Core
{
public:
    static constexpr unsigned int kuNoGuid = 999;
    static constexpr float kfMinimumTimeScale = 1e-5f;

    static constexpr unsigned int kuCheckpointSaveSize = 4194304;
    static constexpr unsigned int kuCheckpointTrailerSize = 16;
    static constexpr unsigned int kuCheckpointTag = 0x4B43545Au; // "ZTCK"
    static constexpr unsigned int kuCheckpointLayoutVersion = 1;
    static constexpr unsigned int kuCheckpointIntegrityMix = 0x5A7C3E91u;
    static constexpr unsigned short kusGameObjectiveClassID = 0x803E;
    static constexpr wchar_t const* kwszInitialTutorialSectionVar = L"Player.InitialTutorialSectionActive";

    // AI audio messages, in the order of their flags.
    static constexpr unsigned short kusMsgAudioAIInvestigatingDeadBody = 0x8104;
    static constexpr unsigned short kusMsgAudioAIInvestigatingSound = 0x8105;
    static constexpr unsigned short kusMsgAudioAIAttackGoalAssigned = 0x8106;
    static constexpr unsigned short kusMsgAudioAISearchingLKP = 0x8107;

    // Adversarial play keeps at most this many ragdolls that are not fading
    // once a player takes a new puppet (CullObsoleteRagdolls).
    static constexpr int kiMaxRagdollsKeptOnPuppetChange = 8;

    // Life cycle. Initialise allocates the two checkpoint blocks (blank and
    // signed), installs the objective hooks and starts the player-info AI
    // state manager (Shutdown stops it); false when memory ran out.
    static bool Initialise();
    static void Shutdown();
    static void AddConsoleCommands();
    static void RemoveConsoleCommands();
    // A level's players are being set up: pause, warm-up, match times,
    // requests and the AI flags start afresh (the checkpoint block stays).
    static void BeginPlayerInitialisation();
    // The first player exists: its guid becomes teleport player 0 and the
    // game's teleport hook goes in.
    static void EndPlayerInitialisation();
    static void Test_Reset();

    // The subtitle frame step: the subtitle presentation of the frame.
    static void UpdateSubtitles();

    // ---- the local player ----
    static ZT_Player* GetLocalPlayer() { return s_pxPlayer; }
    static void SetLocalPlayer(ZT_Player* pxPlayer) { s_pxPlayer = pxPlayer; }
    // The player-info guid; 999 without a local player.
    static unsigned int GetPlayerGuid();
    // The actor the local player controls: null / 999 without one.
    static ZT_ClientEntity_Actor* GetPlayerActor();
    static unsigned int GetPlayerActorGuid();
    // True for the local player's guid and its actor's; false without a
    // player and for 999.
    static bool IsLocalPlayer(unsigned int uGuid);

    // ---- cameras (false without a local player) ----
    static bool IsBulletCamActive();
    static bool IsSharedBulletCamActive();
    static bool IsMeleeCamActive();
    static bool IsCutawayCamActive();

    // ---- pause and warm-up ----
    static bool IsPaused() { return s_bPaused; }
    static void SetPaused(bool bPaused);
    // The local player's pause as its player info holds it; it pauses the
    // game too where the server decides the pause (bPausesGame).
    static void SetLocalPlayerPaused(bool bPaused, bool bPausesGame);
    static bool IsLocalPlayerPaused() { return s_bLocalPlayerPaused; }
    // Another player's pause (network play).
    static void SetOtherPlayerPaused(bool bPaused);
    static bool AnyPlayerPaused() { return s_bPaused || s_bLocalPlayerPaused || s_bOtherPlayerPaused; }
    // Another player or the game resumed since the local pause began.
    static bool OtherPlayerResumed() { return s_bOtherPlayerResumed; }
    // Warm-up runs in adversarial play until the server time given.
    static void StartWarmup(float fEndServerTime) { s_fWarmupEndTime = fEndServerTime; }
    static bool IsWarmup();

    // ---- time scale ----
    // The cutscene layer's callbacks: clear stores -1 (unset).
    static void SetCutsceneTimeScale(float fScale, bool bClear);
    // The stored scale; 1 while unset.
    static float GetCutsceneTimeScale();
    static void SetGlobalTimeScaleMultiplier(float fMultiplier) { s_fGlobalTimeScaleMultiplier = fMultiplier; }
    static float GetGlobalTimeScaleMultiplier() { return s_fGlobalTimeScaleMultiplier; }
    // The frame step of the rule in the header's table: hands the scale to
    // the clock and physics.
    static void UpdateGameTimeScale();
    static float ComputeGameTimeScale();
    static float GetGameTimeScale() { return s_fGameTimeScale; }

    // ---- ragdolls ----
    // Retires the least useful ragdolls (the ragdoll wrappers' own choice,
    // sparing the local player's actor) while more than
    // kiMaxRagdollsKeptOnPuppetChange are not fading: destroyed at once with
    // bDestroyNow, else set fading. The count of ragdolls retired.
    static int CullObsoleteRagdolls(bool bDestroyNow);

    // Seconds since the AI last incapacitated the player (0 at a level start).
    static float GetTimeSinceAIIncapacitated() { return s_fTimeSinceAIIncapacitated; }
    static void SetTimeSinceAIIncapacitated(float fSeconds) { s_fTimeSinceAIIncapacitated = fSeconds; }

    // ---- material responses ----
    // The animation material modifier's answers: the ghost-image hook first,
    // then the item percepts' hook (albedo), the item percepts' hook (self-
    // illumination); true when a hook changed the colour. Without hooks
    // (until ghost images and item percepts exist) nothing changes: false.
    typedef bool (*AlbedoModifier)(Tolva_Animation const* pxAnimation, unsigned int uFlags, Tolva_RGBA& rxColour);
    typedef bool (*SelfIlluminationModifier)(Tolva_Animation const* pxAnimation, unsigned int uFlags,
                                             float& rfIntensity, Tolva_RGBA& rxColour);
    static bool MaterialResponseAlbedoModifier_Callback(Tolva_Animation const* pxAnimation, unsigned int uFlags,
                                                        Tolva_RGBA& rxColour);
    static bool MaterialResponseSelfIlluminationModifier_Callback(Tolva_Animation const* pxAnimation, unsigned int uFlags,
                                                                  float& rfIntensity, Tolva_RGBA& rxColour);
    static void SetGhostImageAlbedoModifier(AlbedoModifier pfnHook) { s_pfnGhostImageAlbedoModifier = pfnHook; }
    static void SetItemAlbedoModifier(AlbedoModifier pfnHook) { s_pfnItemAlbedoModifier = pfnHook; }
    static void SetItemSelfIlluminationModifier(SelfIlluminationModifier pfnHook)
    {
        s_pfnItemSelfIlluminationModifier = pfnHook;
    }

    // ---- network message forms ----
    static bool ShouldCompressPlayerCommandsMessages();
    static bool ShouldCompressDamageMessages();

    // ---- AI audio flags ----
    // Messages 0x8104 to 0x8107: the first payload byte, non-zero for true.
    // True when the message is one of them (a short one is refused with a
    // console line and changes nothing).
    static bool HandleAudioAIMessage(Tolva_Message const& rxMessage);
    static bool IsAudioAIInvestigatingDeadBody() { return s_bAudioAIInvestigatingDeadBody; }
    static bool IsAudioAIInvestigatingSound() { return s_bAudioAIInvestigatingSound; }
    static bool IsAudioAIAttackGoalAssigned() { return s_bAudioAIAttackGoalAssigned; }
    static bool IsAudioAISearchingLKP() { return s_bAudioAISearchingLKP; }
    // 2 alert and relocating, 1 investigating or hiding, 0 otherwise.
    static unsigned int GetAIAlertState() { return s_eAIAlertState; }
    static void SetAIAlertState(unsigned int eState) { s_eAIAlertState = eState; }

    // ---- match times (server seconds; 0 before the match starts) ----
    static void SetGameStartTime(float fTime) { s_fGameStartTime = fTime; }
    static void SetGameEndTime(float fTime) { s_fGameEndTime = fTime; }
    static float GetGameStartTime() { return s_fGameStartTime; }
    static float GetGameEndTime() { return s_fGameEndTime; }
    static float GetMatchTimeElapsed();

    // ---- the host's final cutscene ----
    static bool IsHostInFinalCampaignCutscene() { return s_bHostIsInFinalCampaignCutscene; }
    static void SetHostInFinalCampaignCutscene(bool bIn) { s_bHostIsInFinalCampaignCutscene = bIn; }

    // ---- checkpoints ----
    static unsigned int GetCheckpointSaveSize() { return kuCheckpointSaveSize; }
    // The last good checkpoint (null before Initialise).
    static char const* GetCheckpointBlock();
    static char const* GetCheckpointBufferBlock();
    // Zeroes the checkpoint block and signs it blank.
    static void ClearCheckPointBlock();
    static bool IsEmptyCheckPointBlock();
    // Builds the running level into the buffer block; on success signs it and
    // makes it the checkpoint block. False (old checkpoint kept) on failure.
    static bool SaveCheckPointBlock();
    // Checks a block as the header says and loads it into the running game;
    // on success it becomes the checkpoint block.
    static bool LoadBlock(char const* pcBlock, unsigned int uSize);
    // Loads the checkpoint block when it holds a checkpoint.
    static bool LoadNonEmptyCheckpoint();
    // Whether the bytes form a sound checkpoint block (no console line).
    static bool IsValidCheckpointBlock(char const* pcBlock, unsigned int uSize);
    // Signs a block of kuCheckpointSaveSize bytes in place: writes its trailer
    // for the archive size given (at most the room before the trailer); the
    // bytes between the archive and the trailer must be zero.
    static void SignCheckpointBlock(char* pcBlock, unsigned int uArchiveBytes);

    static void RequestCheckPointSave(bool bAutoSave = true, bool bProfile = false, bool bAIState = false);
    static void RequestAIStateCheckpointSave() { RequestCheckPointSave(true, false, true); }
    static void RequestCheckPointLoad() { s_uCheckpointRequests |= ZT_CHECKPOINT_REQUEST_LOAD; }
    static void RequestProfileSave() { s_uCheckpointRequests |= ZT_CHECKPOINT_REQUEST_PROFILE; }
    static unsigned int GetCheckpointRequests() { return s_uCheckpointRequests; }
    static bool CanSaveCheckpointSafety();
    static bool GetSessionSupportsCheckpoints();
    static void SetAutoSavesEnabled(bool bEnabled) { s_bEnabledAutoSave = bEnabled; }
    static bool AreAutoSavesEnabled() { return s_bEnabledAutoSave; }
    static bool DoesCheckpointSaveExist() { return s_bCheckpointSaveExists; }
    // The projectile system's answer to "is any projectile in flight explosive".
    static void SetExplosiveProjectileQuery(bool (*pfnQuery)()) { s_pfnIsAnyProjectileExplosive = pfnQuery; }
    // The frame step at the end of the update: carries out the requests.
    static void EndUpdate();

    // ---- hooks ----
    // Installed as the objectives' change callback.
    static void HandleObjectiveChanged(Tolva_ClientEntity_Objective* pxObjective, bool bCreated, unsigned int uNewState,
                                       unsigned int uOldState, unsigned int uNewValue, unsigned int uOldValue);
    // Installed as the objectives' position callback: the local player's
    // actor position, the argument unchanged without one.
    static void SetObjectiveVolumeTestPosition(Tolva_Vector_3& rxPosition);
    // Installed as the server teleport hook: moves the guid's entity (a
    // player-info guid moves the actor its player controls) with the game's
    // mover and answers true, so the engine's own move does not run. Without
    // a mover (until the game's physical objects install one), or for a
    // player without an actor, false: the engine moves the entity itself.
    static bool Project_TeleportServerEntity(unsigned int uGuid, Tolva_Vector_3 const& rxPosition,
                                             Tolva_Quat const& rxOrientation);
    // Who moves a game server entity (the game's physical objects install it).
    typedef void (*ServerEntityMover)(unsigned int uGuid, Tolva_Vector_3 const& rxPosition,
                                      Tolva_Quat const& rxOrientation);
    static void SetServerEntityMover(ServerEntityMover pfnMover) { s_pfnMoveServerEntity = pfnMover; }

private:
    friend struct ZT_Game_CoreTestAccess;

    static void CarryOutSaveRequest();

    static inline ZT_Player* s_pxPlayer = nullptr;

    static inline bool s_bPaused = false;
    static inline bool s_bLocalPlayerPaused = false;
    static inline bool s_bOtherPlayerPaused = false;
    static inline bool s_bOtherPlayerResumed = false;
    static inline float s_fWarmupEndTime = 0.0f;

    static inline float s_fCutsceneTimeScale = -1.0f;
    static inline float s_fGlobalTimeScaleMultiplier = 1.0f;
    static inline float s_fGameTimeScale = 1.0f;

    static inline bool s_bAudioAIInvestigatingDeadBody = false;
    static inline bool s_bAudioAIInvestigatingSound = false;
    static inline bool s_bAudioAIAttackGoalAssigned = false;
    static inline bool s_bAudioAISearchingLKP = false;
    static inline unsigned int s_eAIAlertState = 0;

    static inline float s_fGameStartTime = 0.0f;
    static inline float s_fGameEndTime = 0.0f;
    static inline bool s_bHostIsInFinalCampaignCutscene = false;

    static inline unsigned int s_uCheckpointRequests = 0;
    static inline bool s_bEnabledAutoSave = true;
    static inline bool s_bCheckpointSaveExists = false;
    static inline bool (*s_pfnIsAnyProjectileExplosive)() = nullptr;
    static inline ServerEntityMover s_pfnMoveServerEntity = nullptr;

    static inline float s_fTimeSinceAIIncapacitated = 0.0f;
    static inline AlbedoModifier s_pfnGhostImageAlbedoModifier = nullptr;
    static inline AlbedoModifier s_pfnItemAlbedoModifier = nullptr;
    static inline SelfIlluminationModifier s_pfnItemSelfIlluminationModifier = nullptr;
};
