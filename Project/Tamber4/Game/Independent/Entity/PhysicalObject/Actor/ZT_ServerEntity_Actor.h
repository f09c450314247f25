#pragma once
// ZT_ServerEntity_Actor: the authoritative half of a human character, AI
// soldier and player alike (a player differs by its role bit, its
// player-info guid and what MakePlayer gives it). It owns stance, aim, the
// links to squad, vehicle seat, turret, carried bodies and anchor point,
// the tuning read from its blueprint and its save record; it describes
// itself to its client half with the create stream.
//
// Life: Create (class 0x8001; 0x8002 makes the same) -> constructor
// defaults (three draws of the shared random generator) -> brain through
// the engine object -> InitialiseFromBlueprint, or ReadFromChunkStream and
// PostLoadInitialise -> OnEntityActivate ... PreDestructionShutdown ->
// destroyed (leaves s_xList).
//
// The physics-object handler (by default the actor's own, which moves the
// physical object's body), the brain, the client half's animation, the
// inventory's slots, the rescue manager and the AI reactions are reached
// through ZT_Actor_Neighbours (installable, neutral by default for the
// systems that do not exist yet).
//
// Flag words (bits this class uses):
//   first: 0 set at construction (control bits 0-1 travel to clients), 4
//   player, 5 dead body, 9 player under AI control, 10 conversion to player
//   pending, 11 corpse searched, 12 a body may lie anywhere, 13 set at
//   construction, 14 the last search trigger's option 1, 15 downed by a
//   hit, 16 physics under external control
//   (blueprint), 18 counts as an enemy actor, 19 deactivated after loading
//   outside co-op, 20 (blueprint), 24 invulnerable, 28 stow the item after
//   loading.
//   second: 0 a client update was made, 5 visible, 8 cleared by each
//   update, 12, 26, 27, 29, 31 (blueprint), 13 a body that cannot rest keeps
//   updating, 16 carries a flag, 18 no flag drop on destruction, 23 cleared
//   on crouching or prone, 30 non-lethal melee target.
//
// Threads: main thread (construction, messages, loading, stance); the
// tables and FindEnemyType on any thread.
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_RelocationBonusHandler.h"
#include "Project/Tamber4/Game/Independent/Animation/BodyRig/ZT_Animation_BodyRig_State.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_Camera_State.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_RescueFlags.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_ServerEntity_PhysicalObject.h"
#include "Tolva/Independent/Entity/Tolva_EntityFindCache.h"
#include "Tolva/Independent/Entity/Tolva_PosAndOriInterpolator_State.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_SaveData.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_StateRecord.h"
#include "Tolva/Independent/Animation/Tolva_Animation_ModelSpaceTransforms.h"

#include <memory>
#include <vector>

class Tolva_Entity_Server;
class ZT_EntityDamage_RequestVictim;
struct ZT_ComputeDamageResults;
class Tolva_Quat;
class ZT_ClientEntity_Actor;
class ZT_Actor_PhysicsObjectHandler;
class Tolva_Collision_Object;
class ZT_Levels_BP_Wrapper;
class ZT_Actor_BrainInterface;
class ZT_Actor_SaveRecord;
struct ZT_Message_ActorPlayerCommands;
struct Kovo_Gamescene_AnimTemplateData;
class Kovo_Project_Brain;
struct Tolva_AI_NavVertex;
template <class T>
class Tolva_DynamicBVH;
enum ZT_ENEMY_TYPE : int;

class ZT_ServerEntity_Actor : public ZT_ServerEntity_PhysicalObject
{
public:
    static constexpr unsigned short kusClassID = 0x8001;
    static constexpr unsigned short kusPlayerClassID = 0x8002;
    static constexpr unsigned int kuNoGuid = 999;
    static constexpr unsigned int kuKindHash = 0x0585A9F5u;   // "actor"
    static constexpr unsigned short kusNoVehicleSeat = 0x0FFF;
    static constexpr unsigned int kuMaxCorpseItems = 20;
    static constexpr unsigned short kusMsgWakeBrain = 42;
    static constexpr unsigned short kusMsgTriggerAIReaction = 32822;
    static constexpr unsigned int kuIncapacitatedReactionHash = 0xAF6089ECu;
    // A player's relocation-bonus handler in adversarial play: its blueprint
    // and type; the lock-space kind of a player's lock; the blueprint bool
    // that keeps an AI out of the enemy count.
    static constexpr unsigned int kuRelocationBonusBlueprint = 0x2184E15Au;
    static constexpr unsigned int kuRelocationBonusType = 0x3AC86579u;
    static constexpr int kiLockSpaceKindPlayer = 3;
    static constexpr unsigned int kuParamNotAnEnemy = 0xBBA77B3Cu;
    // Collision descriptors by stance (players differ when crouching and standing).
    static constexpr unsigned int kuDescriptorPlayerStanding = 0xD1FC336Fu;
    static constexpr unsigned int kuDescriptorAIStanding = 0x33E5E679u;
    static constexpr unsigned int kuDescriptorPlayerCrouching = 0x6908B903u;
    static constexpr unsigned int kuDescriptorAICrouching = 0x49FB7D25u;
    static constexpr unsigned int kuDescriptorProne = 0xF159DCE1u;
    static constexpr unsigned int kuDescriptorIncapacitated = 0x0585C6FFu;
    // The client sequences during which a downed AI (or player) is finished.
    static constexpr unsigned int kuAIDownAndFinishedSequence = 0x659E590Bu;
    static constexpr unsigned int kuPlayerDownAndFinishedSequence = 0x58B19E3Cu;

    // First flag word.
    static constexpr unsigned int kuFlagPlayer = 1u << 4;
    static constexpr unsigned int kuFlagDeadBody = 1u << 5;
    static constexpr unsigned int kuFlagPlayerUnderAI = 1u << 9;
    static constexpr unsigned int kuFlagControlReturnPending = 1u << 10;
    static constexpr unsigned int kuFlagBodyMayLieAnywhere = 1u << 12;
    // Set by the damage intake when a hit downs the actor.
    static constexpr unsigned int kuFlagSearchOption = 1u << 14;
    static constexpr unsigned int kuFlagDowned = 1u << 15;
    static constexpr unsigned int kuFlagExternalControl = 1u << 16;
    static constexpr unsigned int kuFlagCountsAsEnemy = 1u << 18;
    static constexpr unsigned int kuFlagDeactivateAfterLoad = 1u << 19;
    // The actor's cutscene state, two bits: the blueprint's switch that keeps
    // it in play while a cutscene holds the camera (on unless the blueprint
    // turns it off), and the mark of an actor that stepped aside for one.
    // An AI steps aside only while both are clear; a cutscene's finish brings
    // back the actors whose state is the mark alone.
    static constexpr unsigned int kuFlagStaysThroughCutscenes = 1u << 20;
    static constexpr unsigned int kuFlagDeactivatedForCutscene = 1u << 21;
    static constexpr unsigned int kuFlagsCutsceneState = kuFlagStaysThroughCutscenes | kuFlagDeactivatedForCutscene;
    static constexpr unsigned int kuFlagInvulnerable = 1u << 24;
    static constexpr unsigned int kuFlagStowAfterLoad = 1u << 28;
    // Second flag word.
    static constexpr unsigned int kuFlag2UpdateMade = 1u << 0;
    static constexpr unsigned int kuFlag2Visible = 1u << 5;
    static constexpr unsigned int kuFlag2UpdateClear = 1u << 8;
    static constexpr unsigned int kuFlag2BodyKeepsUpdating = 1u << 13;
    static constexpr unsigned int kuFlag2CarriesFlag = 1u << 16;
    static constexpr unsigned int kuFlag2NoFlagDrop = 1u << 18;
    static constexpr unsigned int kuFlag2ClearedOnLowStance = 1u << 23;
    // The actor blueprint's IsVIP switch: the squad member the others escort.
    static constexpr unsigned int kuFlag2VIP = 1u << 26;
    // The blueprint switch that lets the alerted dead-body range apply to this body.
    static constexpr unsigned int kuFlag2BodyAlertRange = 1u << 29;
    static constexpr unsigned int kuFlag2NonLethalMelee = 1u << 30;

    typedef Tolva_Entity_Server* (*ConstructFn)(unsigned short usClassID, unsigned int uGuid);

    ZT_ServerEntity_Actor(unsigned short usClassID, unsigned int uGuid);
    ~ZT_ServerEntity_Actor() override;

    // A new actor of class 0x8001 with its brain (null without memory).
    static Tolva_Entity_Server* Create(unsigned int uGuid);
    // As Create, with the blueprint set before the brain is made; the value
    // is kept and not read.
    static Tolva_Entity_Server* Create(unsigned int uGuid, unsigned int uBlueprintHash, unsigned int uValue);
    // Tests may record the factory's constructions instead (null: build actors).
    static void SetConstructPlaceholder(ConstructFn pfnConstruct) { s_pfnConstructOverride = pfnConstruct; }
    // The live (not destroyed) actor of that guid, or null.
    static ZT_ServerEntity_Actor* FindActor(unsigned int uGuid);
    // The player's index in the lobby (the awareness slot): 8 for a player
    // the lobby does not list, 0 without a lobby.
    static int GetPlayerIndexForAwareness(unsigned int uPlayerInfoGuid);
    // The same through a lookup the caller keeps (Tolva_EntityFindCache.h).
    static ZT_ServerEntity_Actor* FindActor(unsigned int uGuid, Tolva_EntityFindCache& rxCache);

    // Text of a stance (0-3) or aiming state (0-3); "Unknown" otherwise.
    static const char* GetStanceTypeString(int iStance);
    static const char* GetAIAimingStateTypeString(int iAimingState);
    // Hash of the interaction blueprint (type 0x43563E73) of interaction
    // kinds 7 to 38; 0 for 9 to 11 and out of range.
    static unsigned int GetInteractionBlueprintHash(int iInteractState);
    static constexpr unsigned int kuInteractionBlueprintTypeHash = 0x43563E73u;
    // The enemy type of a blueprint's enemy-type name hash; "Special/VIP"
    // for any hash not known.
    static ZT_ENEMY_TYPE FindEnemyType(unsigned int uEnemyTypeHash);
    // The slot an AI draws after loading, from its last on-hand slot: 7
    // picks slot 0 (not for a Rocket Man), 1 or 2 by which holds a unique
    // item (bits 0-2 of uUniqueSlots); -1 none. Any other slot stands.
    static int ChooseOnHandSlot(int iLastSlot, unsigned int uUniqueSlots, bool bRocketMan);
    // The descriptor of a stance (0-3), 0 for others.
    static unsigned int GetStanceCollisionDescriptor(int iStance, bool bPlayer);

    // ---------------------------------------------------------------------
    // Light value and visibility (ZT_ServerEntity_Actor_Light.cpp).
    // The light-values frame step: every player info's actor samples the
    // level's lighting at 1 (crouching, prone) or 2 (other stances) of its
    // 11 sampled bones, averages the samples into a luminance L and turns it
    // into a light scale factor: 1 without light data outside adversarial
    // play (a level maximum M of 1e30) or with a maximum of 0 or below, 0 in
    // darkness, else min(sqrt(L), sqrt(M)) / sqrt(M) or the level's lighting
    // curve at L / M.
    static void UpdatePlayerLightValue();
    void CalculatePlayerLightValue();
    float CalculatePlayerLuminance();
    // From the rotating sample index, n of the non-excluded bones of the
    // list (at most as many steps as the list has bones).
    void CalculateSubsetOfLuminancesFromBonePositions(std::vector<Tolva_Animation_Matrix4> const& rxBones, unsigned int uCount);
    // Every bone of the list, in order, into the many-samples array.
    void CalculateLuminanceFromBonePositions(std::vector<Tolva_Animation_Matrix4> const& rxBones);
    void CalculateLuminanceValues();
    // The full sample's mean, without bones 2, 3, 5 and 6.
    float CalculateManySamplesPlayerLightValue();
    void CalculateLevelMaxLightLevel(ZT_Levels_BP_Wrapper const& rxLevel);
    // The threaded update's capture of the current stance's bones (while
    // that list is empty) and the capture itself (false: nothing captured).
    void GetPositionsForLuminanceCalculations();
    bool CalculateBonePositions(std::vector<Tolva_Animation_Matrix4>& raxBones);
    // The client animation's world matrix when it was updated this frame,
    // else the identity rotation at the actor's position (rows of four).
    Tolva_Animation_Matrix4 GetBaseBoneTransform() const;
    // The bone list a stance captures: crouching and prone their own,
    // every other stance the standing one.
    static unsigned int GetLightBoneList(int iStance);
    // AI actors answer 1 for each factor.
    float GetLightScaleFactor() const;
    float GetLightAndStanceVisibilityScaleFactor() const;
    float GetLowVisibilityScaleFactor() const;
    static float GetPlayerVisibilityMinimumMultiplier() { return 0.1f; }
    // The light value as last calculated (whatever vision makes of it).
    float GetLightValue() const { return m_fLightScaleFactor; }
    // The light-value step's state.
    struct LightValues
    {
        unsigned int uSampleIndex = 0;
        float fLevelMaxLight = -1.0f;   // negative until read; 1e30: no light data
        bool bLevelMaxInvalid = false;  // the level gave 0 or below
        float fRawLuminance = 0.0f;
        float fLuminanceRatio = 0.0f;
        float fSqrtLightValue = 0.0f;
        float fCurveLightValue = 0.0f;
    };
    LightValues const& GetLightValues() const { return m_xLightValues; }
    static constexpr float kfNoLightData = 1e30f;

    // ---------------------------------------------------------------------
    // The server actors' box tree (ZT_ServerEntity_Actor_Tree.cpp): every
    // actor of the list by its box (a point at its position while it has no
    // box). Built on the main thread ("ZT Actor Tree", before the AI
    // framework's threaded step; the movement sounds refit it too), read by
    // the AI's jobs on the workers once built. A refresh request (an actor
    // made or destroyed) rebuilds it; otherwise it is refitted at most once a
    // frame and rebuilt after 100 refits. A destroyed actor leaves its leaf
    // at once, so a query never reaches it.
    //
    //   Kovo query: GetBVH().QueryBox(xBox, [&](ZT_ServerEntity_Actor& rxActor) { ... });
    static Tolva_DynamicBVH<ZT_ServerEntity_Actor> const& GetBVH();
    static void UpdateBVH();
    // Level reset: the tree is emptied and the result pool force-reset.
    static void ResetBVH();
    static void RequestBVHRefresh() { s_bBVHRefreshRequired = true; }
    // The result pool's nodes (any thread; null when out of memory).
    struct BVHResultsNode
    {
        ZT_ServerEntity_Actor* pxActor = nullptr;
        BVHResultsNode* pxNext = nullptr;
    };
    static BVHResultsNode* AllocateBVHResultsNode();
    static void DeallocateBVHResultsNode(BVHResultsNode* pxNode);
    static unsigned int GetNumBVHResultsNodes();

    // ---------------------------------------------------------------------
    // AI hooks (ZT_ServerEntity_Actor_AIHooks.cpp).
    // Footsteps AI may hear: each frame for players and running AI. While
    // moving faster than 1 unit/s (not hanging, not on a ladder) the timer
    // (at most 0.5 s) counts down and each run-out registers a sound and
    // adds 0.1 s; standing, the time is noted. An AI that sees the actor
    // within 1.5 units forces the sound; out of range, 0.5 s of quiet set
    // the timer to 5 s.
    void UpdateMovementSoundsForAI();
    // The sound of the actor's speed and stance (see the .cpp's table).
    void RegisterMovementSoundsForAI(bool bForce);
    static void AllowAllSounds(bool bAllowed);
    static float GetIgnoreNudgeTime();
    // The tree's in-range callback: the squared distance of the nearest AI
    // (not a player, active, alive, with a brain and knowledge) whose line
    // of sight to the querying player passed, from the query's centre.
    struct AIinRangeQuery
    {
        unsigned int uPlayerGuid = kuNoGuid;
        Tolva_Vector_3 xCentre{0.0f, 0.0f, 0.0f};
        float fNearestSq = 1e30f;
    };
    static void ZT_ServerEntity_Actor_AIinRangeCallback(ZT_ServerEntity_Actor& rxActor, AIinRangeQuery& rxQuery);
    static constexpr float kfMovementSoundStep = 0.1f;
    static constexpr float kfMovementSoundMaxTimer = 0.5f;
    static constexpr float kfMovementQuietTime = 0.5f;
    static constexpr float kfMovementSoundIdleTimer = 5.0f;
    static constexpr float kfAIHearingRange = 1.5f;
    static constexpr unsigned int kuSoundMovement = 1;
    static constexpr unsigned int kuSoundRunCarrying = 0x10016u;
    static constexpr unsigned int kuSoundSprintCrouched = 0x10015u;
    static constexpr unsigned int kuSoundSprintCarrying = 0x10014u;
    static constexpr unsigned int kuSoundSprint = 0x10000u;
    static constexpr unsigned int kuWildlifeMovement = 0x1001Cu;
    static constexpr unsigned int kuWildlifeAI = 0x10000u;
    float GetMovementSoundTimer() const { return m_fMovementSoundTimer; }
    float GetMovementQuietTimer() const { return m_fMovementQuietTimer; }
    float GetLastIdleTime() const { return m_fLastIdleTime; }
    bool AreSoundsAllowed() const { return m_bSoundsAllowed; }
    // Footstep sounds registered by players since the start (the per-second line).
    static unsigned int GetNumFootsteps();
    // The actor brain this actor made (none for a brain a test gave it).
    Kovo_Project_Brain* GetProjectBrain() const;

    // Dressing animations and aim moves go to the client's layers as
    // message 230 through the brains' queue. False when refused.
    bool PlayAIBehaviourDressingAnimation(int iAnimation, float fValue, bool bForce);
    void CancelAIBehaviourDressingAnimation(bool bForce);
    bool PlayAimMove(unsigned int uType, bool bForce);
    void CancelAimMove() { m_uAimMoveType = 0; }
    int GetBehaviourDressingAnimation() const { return m_iBehaviourDressingAnimation; }
    // The dressing animation the actor records as played (a radio call leaves 34).
    void SetBehaviourDressingAnimation(int iAnimation) { m_iBehaviourDressingAnimation = iAnimation; }
    float GetDressingParameter() const { return m_fDressingParameter; }
    unsigned int GetAimMoveType() const { return m_uAimMoveType; }
    void SetAimMoveCoverInterpolation(unsigned int uKind, float fAngle)
    {
        m_uAimMoveCoverInterpolation = uKind & 3u;
        m_fAimMoveCoverAngle = fAngle;
    }
    static constexpr unsigned int kuMsgSequenceRequest = 230;
    static constexpr unsigned int kuDressingSequence = 0x6E772C60u;
    static constexpr unsigned int kuAimMoveSequence = 0xF9CB93D7u;
    static constexpr unsigned int kuReactionEventDressingA = 0x98D0E33Cu;
    static constexpr unsigned int kuReactionEventDressingB = 0xD89C2F9Eu;

    // Designer events of the AI's perception (AI only, but for the three
    // marked always in the .cpp).
    void OnHasFoundDeadBody();
    void OnMyDeadBodyFound();
    void OnSpooked();
    void OnSuspicious();
    void OnSuspiciousFinished();
    void OnSoundHeard();
    void OnStartRousing();
    void OnPlayerSeenBySniper(unsigned int uGuid);
    void OnAcquired();
    void OnRelocationDuringCombatBySniper();
    void OnShotFiredAtPlayerBySniper();
    void OnWeaponFired();
    void OnArtilleryFired();

    // Near misses (AI only): a crouch after the blueprint's delay while
    // moving upright, standing again after the stand-up delay.
    void SetNearMissAIToCrouch();
    void UpdateAINearMiss();
    void SetNearMissDurations(float fTime, float fCrouchDelay, float fStandUpDelay)
    {
        m_fNearMissDuration = fTime;
        m_fNearMissCrouchDuration = fCrouchDelay;
        m_fNearMissStandUpDuration = fStandUpDelay;
    }
    bool IsNearMissCrouching() const { return m_bNearMissCrouch; }

    // ---------------------------------------------------------------------
    // Health, incapacitation and revival (ZT_ServerEntity_Actor_Health.cpp).
    // Players, alive and up (from ThreadedUpdate): damage (the health below
    // the last seen) starts the regeneration delay; once it has run out the
    // health rises to the next boundary of the health step, at most the
    // maximum. Pending restore steps (health kits) are paid one health step
    // per restore interval, the first at once. A health step of 0 or less
    // (an adversarial health option of 0) regenerates and restores nothing.
    void RegenerateHealth();
    void RestoreHealth();
    static constexpr float kfHealthStep = 20.0f;
    static constexpr float kfRegenerationDelay = 5.0f;
    static constexpr float kfRestoreInterval = 1.0f;
    // 20, scaled by the adversarial player-health option.
    static float GetHealthStep();
    // The current difficulty's automatic healing.
    static bool IsHealthRegenerationOn();
    bool IsRegenerating() const { return m_bRegenerating; }
    float GetRegenerationDelay() const { return m_fRegenerationDelay; }
    void SetPendingHealthRestores(unsigned int uSteps) { m_uPendingHealthRestores = uSteps; }
    // A downed player: the blueprint's incapacitated health (default 50)
    // and invulnerability (default 5 s); under AI control it returns to its
    // player (0x8016 to itself).
    void OnPlayerIncapacitated();
    // Players in multiplayer or co-operative play: the reviver's countdown;
    // at its end the reviver is told (0x8093) and the player revived.
    void UpdateResuscitation();
    // Health from the revive fraction (another player's revive: the
    // difficulty blueprint's percentage), crouching, the post-revive
    // invulnerability (players), the client told (0x8094).
    void RevivePlayer(bool bByOtherPlayer);
    // 0x80A7 to the client half (not for a single player's own actor).
    void DefuseComplete();
    // Every dead AI destroyed with its client halves; every living player
    // marked for respawn (its carried flag stays when it is destroyed).
    static void CleanupAllDeadAIBodies();
    static void MarkAllActorsForRespawn();
    // The controlling player leaves (its guid becomes 999); whether the
    // player info of that guid exists and names this actor as its own.
    void DisconnectPlayer() { m_uPlayerInfoGuid = kuNoGuid; }
    bool IsControlledByAnyPlayer() const;
    // Out of the world an actor dies (its maximum health through its own
    // damage intake, no attacker) rather than vanish.
    void OnOutOfWorld() override;
    // Once, and not while a non-lethal melee hit is pending.
    void SendOnDeathMessages() override;
    bool HaveDeathMessagesBeenSent() const { return m_bDeathMessagesSent; }
    // Death: a driver's vehicle and the squad hear of it; an AI tells the
    // relay tower it dies in (0x8123) and resets its cover peek; pending
    // restores go; the body's resting pose (still settling); the physical
    // object's death; an AI body not under external control takes its
    // waypoint weights and leaves a ladder; the speed drops to 0; an AI
    // outside every command post leaves a dead-body lock (kind 2, owner 999;
    // the lock space is to hold it 120 s).
    void MakeDead() override;
    // The waypoint nearest the actor (pushed out of airlocks first when
    // they are respected); with airlocks respected it must be free, else
    // the first free waypoint along its unblocked links. Null: none.
    Tolva_AI_NavVertex const* GetNearestSpawnLocation(bool bRespectAirlocks) const;
    static constexpr unsigned short kusMsgDeathInRelayTower = 0x8123;
    static constexpr unsigned int kuParamIncapacitatedHealth = 0xB2973869u;
    static constexpr unsigned int kuParamIncapacitatedInvulnerability = 0xF9F0D1D7u;
    static constexpr unsigned int kuReviveBlueprintType = 0x92B08D9Eu;
    static constexpr unsigned int kuParamRevivePercentage = 0x29CB6B01u;
    static constexpr unsigned short kusMsgRevived = 0x8094;
    static constexpr unsigned short kusMsgDefuseComplete = 0x80A7;

    // ---------------------------------------------------------------------
    // Frame (ZT_ServerEntity_Actor_Update.cpp).
    // The pose as the main thread last set it aside: the client half reads
    // it from its worker while this actor's own worker moves the body.
    struct PoseSnapshot
    {
        Tolva_Vector_3 xPosition;
        Tolva_Matrix_3x3 xOrientation;
        Tolva_Vector_3 xVelocity;
        bool bValid = false;
    };
    // Main thread: the dead body follows its client half, drops its
    // weapons, the base step, a respawn request for the player it stands in
    // for, its sound-mask volume, and it stops updating once settled.
    void Update() override;
    // Worker: the base step, the countdowns and the death settling.
    void ThreadedUpdate() override;
    // Players take the waypoint that holds them (0xFFFF when none); AI keep
    // theirs outside every waypoint while within 1 unit of it and in front.
    bool ShouldUpdateCurrentWaypoint() const override { return true; }
    void UpdateCurrentWaypoint() override;
    // The sound-masking volume stood in, 503 in a transient mask, else 999.
    void UpdateCurrentSoundMaskVolume();
    static constexpr unsigned int kuTransientSoundMask = 503;
    unsigned int GetSoundMaskVolumeGuid() const { return m_uSoundMaskVolumeGuid; }
    // AI weapon carriage by the brain's alert state (not snipers, not in
    // survival): alert (4) draws a rifle, SMG or shotgun; patrols stow.
    void UpdateWeaponCarriage();
    bool HasSuitableWeaponForPatrolUnstow() const;
    bool GetShouldIgnoreUnstowFlag() const override;
    void AttemptStow();
    void AttemptUnstow();
    void SetKeepWeaponOut(bool bKeep) { m_bKeepWeaponOut = bKeep; }
    bool IsStowRequested() const { return m_bStowRequested; }
    void SetStowRequested(bool bRequested) { m_bStowRequested = bRequested; }
    // The markup volume at the chest (visibility factor, flags) and, while
    // moving, whether several AI vision restrictions hold it; with the
    // client half as the update found it (otherwise found by guid).
    void UpdateCurrentMarkupVolume();
    void UpdateCurrentMarkupVolume(ZT_ClientEntity_Actor const* pxClient);
    unsigned int GetMarkupVolumeGuid() const { return m_uMarkupVolumeGuid; }
    // The volume a player stands in as airlocks keep it (999 none).
    unsigned int GetCurrentVolumeGuid() const { return m_uCurrentVolumeGuid; }
    void SetCurrentVolumeGuid(unsigned int uGuid) { m_uCurrentVolumeGuid = uGuid; }
    // The search trigger the actor searches (the searching byte).
    bool IsSearching() const { return m_bSearching; }
    void SetSearching(bool bSearching) { m_bSearching = bSearching; }
    float GetMarkupVisibilityFactor() const { return m_fMarkupVisibility; }
    bool GetMarkupFlagA() const { return m_bMarkupFlagA; }
    bool GetMarkupFlagB() const { return m_bMarkupFlagB; }
    bool IsInsideSeveralVisionRestrictions() const { return m_bInsideSeveralVisionRestrictions; }
    // Players: the vision score AI have of them and where last seen (their
    // position when unseen); AI: score 0.
    void UpdateAIAwarenessInformation();
    unsigned int GetPlayerVisionScore() const { return m_uPlayerVisionScore; }
    Tolva_Vector_3 const& GetPlayerLastSeenPosition() const { return m_xPlayerLastSeen; }
    // Inside or outside the anchor point it is tied to (kept when that
    // anchor point is gone).
    void UpdateAnchorPoint();
    bool IsInsideAnchorPoint() const { return m_bInsideAnchorPoint; }
    // A downed player nobody revives bleeds out over the incapacitation time.
    void UpdateBleedOut();
    void SetIncapacitationTimeLeft(float fSeconds) { m_fIncapacitationTime = fSeconds; }
    void SetReviverGuid(unsigned int uGuid) { m_uReviverGuid = uGuid; }
    static constexpr float kfRespawnRequestInterval = 1.0f;
    float GetRespawnTimer() const { return m_fRespawnTimer; }
    void SetInvulnerabilityTime(float fSeconds) { m_fInvulnerabilityTime = fSeconds; }
    float GetInvulnerabilityTime() const { return m_fInvulnerabilityTime; }
    // Settling starts with the client half counted as still moving until
    // the main thread's next look at it.
    void SetStillSettling(bool bSettling)
    {
        m_bStillSettling = bSettling;
        m_bClientSettling = bSettling;
    }
    // The main thread's last answer whether the client half still comes to
    // rest (ZT_ServerActor_FrameNeighbours::IsBodySettling's own).
    bool IsClientSettling() const { return m_bClientSettling; }
    // A checkpoint's body takes up the main thread's last answer it had.
    void SetClientSettling(bool bSettling) { m_bClientSettling = bSettling; }
    bool IsStillSettling() const { return m_bStillSettling; }
    void SetGrabbed(bool bGrabbed) { m_bGrabbed = bGrabbed; }
    void PublishPose();
    // Destroyed with its client halves at its next Update.
    void SetMarkedForDestruction() { m_bMarkedForDestruction = true; }
    // Message 0x8016 (return control to the player) the actor sends itself.
    static constexpr unsigned short kusMsgConvertAIToPlayer = 0x8016;
    // A dead AI's body lock: dropped while carried; re-placed at the chest
    // once the ragdoll sleeps, with the body's waypoint weights.
    void UpdateBodyLock(ZT_ClientEntity_Actor* pxClient);
    void RequestBodyLockRefresh() { m_bBodyLockRefresh = true; }
    bool IsBodyLockRefreshPending() const { return m_bBodyLockRefresh; }
    static constexpr int kiLockSpaceKindBody = 2;
    // Players: the kind of the loudest of their own sounds AI can hear (0:
    // none).
    void UpdateLoudestSound();
    unsigned int GetLoudestSoundKind() const { return m_uLoudestSoundKind; }
    // An active AI steps aside (deactivates itself) while a cutscene holds
    // the camera, unless its cutscene state is not clear or it is in a
    // vehicle.
    void UpdateCutsceneDeactivation();
    bool IsDeactivatedForCutscene() const { return (m_uFlags & kuFlagDeactivatedForCutscene) != 0; }
    void SetDeactivatedForCutscene(bool bDeactivated)
    {
        m_uFlags = bDeactivated ? (m_uFlags | kuFlagDeactivatedForCutscene) : (m_uFlags & ~kuFlagDeactivatedForCutscene);
    }
    // The activate message to itself, sent reliably: how a cutscene's
    // finish brings back the actors it deactivated.
    void SendActivateToSelf() { SendToEntity(kusMsgActivate, GetGuid(), true); }
    // The threaded update's environment queries are skipped while set.
    void SetThreadedQueriesSuppressed(bool bSuppressed) { m_bThreadedQueriesSuppressed = bSuppressed; }
    // The threaded steps 3 to 5: the targeted player, the brain's aim and
    // what is copied from the client half.
    void UpdateTargetedPlayer();
    void UpdateFromClientHalf(ZT_ClientEntity_Actor const* pxClient);
    bool IsSequencePositioned() const { return m_bSequencePositioned; }
    bool HasNoVehicle() const { return m_bNoVehicle; }
    bool AreLuminanceBonesCaptured() const { return m_bLuminanceBonesCaptured; }
    bool IsSequencePlayingMarked() const { return m_bSequencePlaying; }
    void SetSequencePlayingMarked(bool bPlaying) { m_bSequencePlaying = bPlaying; }
    unsigned int GetVehicleGuid() const { return m_uVehicleGuid; }
    void SetVehicleGuid(unsigned int uGuid) { m_uVehicleGuid = uGuid; }
    void SetSecondInvulnerabilityTime(float fSeconds) { m_fSecondInvulnerabilityTime = fSeconds; }
    float GetSecondInvulnerabilityTime() const { return m_fSecondInvulnerabilityTime; }

    // ---------------------------------------------------------------------
    // Movement (ZT_ServerEntity_Actor_Movement.cpp; from ThreadedUpdate).
    // The attached actor takes its client half's attachment; an actor with
    // its physics handler moves by its client's animation, turning toward
    // its aim while moving.
    void UpdateMovement();
    // The same with the client half the caller looked up (may be null).
    virtual void UpdateMovement(ZT_ClientEntity_Actor* pxClient);
    // The modes UpdateMovement chooses among (the client's drivers as the
    // frame neighbours read them).
    void UpdateMovement_SequenceManager(float fStep, ZT_ClientEntity_Actor const& rxClient);
    void UpdateMovement_Move(float fStep, ZT_ClientEntity_Actor const& rxClient);
    void UpdateMovement_Ladder(float fStep, ZT_ClientEntity_Actor const& rxClient);
    void UpdateMovement_NoMove(float fStep, ZT_ClientEntity_Actor const* pxClient);
    void UpdateMovement_PositionNotUsed(ZT_ClientEntity_Actor const& rxClient, bool bUseAnimRotation, bool bGravity, Tolva_Quat const& rxOrientation);
    void UpdateMovement_PositionSetDirectly(ZT_ClientEntity_Actor const& rxClient, float fStep, bool bUseAnimRotation, bool bGravity,
                                            Tolva_Quat const& rxOrientation, Tolva_Vector_3 const& rxPosition);
    void UpdateMovement_PositionSetFromVelocity(ZT_ClientEntity_Actor const& rxClient, bool bUseAnimRotation, bool bGravity,
                                                Tolva_Quat const& rxOrientation, Tolva_Vector_3 const& rxVelocity);
    // The physical object's moves, then the handler (and, teleported, the
    // brain) takes the new orientation. A teleport by static message first
    // revives an incapacitated actor.
    void TeleportTo(Tolva_Vector_3 const& xPosition, Tolva_Matrix_3x3 const& xOrientation, bool bTellClient) override;
    void SetOrientation(Tolva_Matrix_3x3 const& xOrientation) override;
    void TeleportByStaticMessage(Tolva_Vector_3 const& xPosition, Tolva_Quat const& xRotation) override;
    float GetLastReviveTime() const { return m_fLastReviveTime; }
    // A free standing place at a body-relative offset (the investigation
    // and rescue managers ask): on the floor below, in waypoint space and in
    // clear sight of the actor.
    bool ResolveStandNearbyPosition(Tolva_Vector_3 const& rxOffset, Tolva_Vector_3& rxPosition) const;
    // Where a rescuer kneels beside the actor, from its left and its right.
    Tolva_Vector_3 const& GetRescuePositionFromLeft() const { return m_axRescuePositions[0]; }
    Tolva_Vector_3 const& GetRescuePositionFromRight() const { return m_axRescuePositions[1]; }
    // The climb velocity on a ladder (world space) from the animation's
    // world velocity, the current height and the ladder's facts.
    static Tolva_Vector_3 GetLadderVelocity(Tolva_Vector_3 const& rxAnimVelocity, Tolva_Vector_3 const& rxBody, float fStep, int iType,
                                            Tolva_Vector_3 const& rxRailA, Tolva_Vector_3 const& rxRailB, float fBottomDistance, float fSingleStep,
                                            float fTopExit, float fAllowance, int iRung, int iRungCount, bool bGoingDown);
    unsigned int GetLadderAttractor() const { return m_uLadderAttractor; }
    // Set on the worker when the client's sequence must stop; the abort
    // itself runs in the main-thread Update.
    bool IsSequenceAbortQueued() const { return m_bSequenceAbortQueued; }
    // The yaw speed turning the body toward the aim in one step, capped at
    // 4 pi rad/s.
    static float GetTurnYawSpeed(Tolva_Matrix_3x3 const& rxOrientation, Tolva_Vector_3 const& rxAim, float fStep);
    static constexpr float kfMaxMovingYawSpeed = 12.566371f;
    // 0.8 of the velocity while another actor's body blocks the way ahead.
    void AdjustMovementVelocityForCollisions(Tolva_Vector_3& rxVelocity) const;
    // Where a dead body rests: on the floor below it (0.2 up its normal,
    // turned by the chest's first axis); the actor's own pose without a
    // client half or floor.
    void GetBestRagdolledPosAndOri(Tolva_Vector_3& rxPosition, Tolva_Matrix_3x3& rxOrientation) const;
    static constexpr float kfBlockedSpeedScale = 0.8f;
    // The bodyguard multiplier steps 0.001 a call toward 1, or toward 1.4
    // (speed up) or 0.6 (slow down only), and scales the velocity.
    void AdjustMovementVelocityForBodyguards(Tolva_Vector_3& rxVelocity);
    void SetBodyguardRequests(bool bSpeedUp, bool bSlowDown)
    {
        m_bBodyguardSpeedUp = bSpeedUp;
        m_bBodyguardSlowDown = bSlowDown;
    }
    float GetBodyguardSpeedMultiplier() const { return m_fBodyguardMultiplier; }
    // The client half's horizontal forward within the cosine of the
    // direction's horizontal part; false without a client half or for a
    // direction with no horizontal part.
    bool IsFacingDirection(Tolva_Vector_3 const& rxDirection, float fCosine) const;
    // The same test of a forward axis.
    static bool IsForwardFacingDirection(Tolva_Vector_3 const& rxForward, Tolva_Vector_3 const& rxDirection, float fCosine);
    // Zero and non-finite directions are ignored; others stored unit length.
    void SetMovementDirection(Tolva_Vector_3 const& rxDirection);
    void ForceMovementDirection(Tolva_Vector_3 const& rxDirection);
    bool IsMovementDirectionForced() const { return m_bMovementDirectionForced; }
    void SetMovementSpeed(int iSpeed) { m_iMovementSpeed = iSpeed; }
    int GetMovementSpeed() const { return m_iMovementSpeed; }
    float GetYawSpeed() const { return m_fYawSpeed; }
    unsigned int GetOnGroundBits() const { return m_uOnGround; }
    // AI falls (main thread): ground more than 0.8 below a body out of
    // contact makes the fall pending; 0.2 s later it falls, and landing
    // applies the fall damage.
    void UpdateAIFalling();
    void UpdateAIFalling(ZT_ClientEntity_Actor const* pxClient);
    void BeginFalling();
    void BeginLanding();
    void HandleFallDamage();
    // The damage a fall of that height does (the last fall class exceeded).
    float GetFallDamage(float fHeight) const;
    static constexpr float kfFallProbeLength = 0.8001f;
    static constexpr float kfFallGroundDistance = 0.8f;
    static constexpr float kfFallPendingTime = 0.2f;
    static constexpr unsigned int kuFallDamageType = 0x002FD77Bu;   // "Fall"
    bool IsFalling() const { return m_bFalling; }
    bool IsFallPending() const { return m_bFallPending; }
    float GetFallHeight() const { return m_fFallHeight; }
    int GetTraversalState() const { return m_iObstacleTraversalState; }
    void SetTraversalState(int iState) { m_iObstacleTraversalState = iState; }
    // The identifier of the attractor the client half traverses (0: none,
    // or not traversing), as the main thread last took it; the AI reads it
    // from its workers.
    unsigned int GetTraversalAttractorID() const { return m_uTraversalAttractorID; }
    void SnapshotTraversalAttractor(ZT_ClientEntity_Actor const* pxClient);
    static unsigned int GetNumFalls();
    static unsigned int GetNumGroundProbes();

    PoseSnapshot const& GetPublishedPose() const { return m_xPublishedPose; }
    static unsigned int GetNumUpdates();
    // Dead and with its client half: the weapons drop once, more than 0.7 s
    // (local scaled time) after the death.
    void UpdateWeaponDrops();
    void UpdateWeaponDrops(ZT_ClientEntity_Actor const* pxClient);
    static constexpr float kfWeaponDropDelay = 0.7f;
    void SetTimeOfDeath(float fTime) { m_fTimeOfDeath = fTime; }
    float GetTimeOfDeath() const { return m_fTimeOfDeath; }
    bool HaveWeaponsDropped() const { return m_bWeaponsDropped; }
    void SetWeaponsDropped(bool bDropped) { m_bWeaponsDropped = bDropped; }
    // Whether the actor gave its server body up to its client half (and has
    // had none since): a read record that says so leaves it without one.
    bool HasGivenBodyUp() const { return m_bBodyGivenUp && !GetPhysicsObject() && !m_bPhysicsHandler; }
    void SetWeaponDropSpeeds(float fScale, float fMaximum)
    {
        m_fDropSpeedScale = fScale;
        m_fMaxDropSpeed = fMaximum;
    }

    // ---------------------------------------------------------------------
    // Life cycle.
    void InitialiseFromBlueprint(Tolva_Blueprint const& rxBlueprint) override;
    void PostLoadInitialise() override;
    void PostSpawnInitialise(unsigned int uSpawnerGuid, unsigned int uValue) override;
    void OnEntityActivate() override;
    // A turret in use is left (the brain asks to dismount) before the game
    // object's own deactivation.
    void OnEntityDeactivate() override;
    // The animation-layer save data is refreshed first.
    void OnEntityDeactivateMessage() override;
    void UpdateAnimLayerSaveDataIfNecessary();
    // Updating (clients always) or not at all (nor clients).
    void StartUpdating();
    void StopUpdating();
    // Message 32997 (no payload) to the client halves: their dialogue stops.
    void StopDialogue();
    // The actor says a dialogue line: its client half plays it (message 195:
    // the line, then whether it interrupts what the actor is saying).
    void PlayDialogue(unsigned int uLineHash, bool bForce);
    static constexpr unsigned short kusMsgPlayDialogue = 195;
    static constexpr unsigned short kusMsgStopDialogue = 32997;
    unsigned int GetDefaultCollisionDescriptor() const { return GetStanceCollisionDescriptor(2, IsPlayer()); }
    void PreDestructionShutdown() override;
    // Makes the actor's brain interface, then the brain on it.
    Kovo_Brain* CreateBrain() override;
    // The interface CreateBrain made; null before, or after the brain went.
    ZT_Actor_BrainInterface* GetActorBrainInterface() const;
    // Message 42 (8 bytes, byte 4 zero) from and to the actor, handled at once.
    void WakeBrain();
    bool CanPlaceDeadActorAt() const;

    // ---------------------------------------------------------------------
    // Save record and create stream.
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToClientCreateStream(Tolva_Chunk_Memory_Stream& rxStream) const override;

    // ---------------------------------------------------------------------
    // Role.
    bool IsPlayer() const override { return HasPlayerRole(); }
    bool IsAIActor() const override { return !IsPlayer(); }
    // The role as the actor's own frame steps read it: a flag test, not a
    // virtual call on every step.
    bool HasPlayerRole() const { return (m_uFlags & kuFlagPlayer) != 0; }
    ZT_ServerEntity_Actor* GetAIActor() const override { return IsAIActor() ? const_cast<ZT_ServerEntity_Actor*>(this) : nullptr; }
    bool IsBaseOrDerivativeOf(unsigned short usClassID) const override;
    // Makes the actor the player of that player info (999, or the player
    // that already controls it: nothing). Its brain goes (unless the player
    // is under AI control); the server's handler goes too, as the client
    // half moves a player (under AI control a player-kind handler is made
    // instead, group 2); then the actor is active, an AI target (once, and
    // not while suppressed), its player is sent 0x808F (once) and the
    // auto-balance time starts over (ZT_ServerEntity_Actor_Control.cpp).
    void MakePlayer(unsigned int uPlayerInfoGuid);
    // A new actor is named that player's before its set-up switches it on
    // (its client halves' create then says whose it is); MakePlayer, called
    // after the set-up, still makes it the player's in full.
    void NamePlayer(unsigned int uPlayerInfoGuid);
    // The actor is no longer player-controlled; unless that player info
    // already holds it (999 never does), it is stored and the handler is
    // the AI kind: reset into group 4, or made.
    void MakeAI(unsigned int uPlayerInfoGuid);
    // AI of the allegiance 0xABAAAD87, each threaded update: the client
    // half's moving-group rule on the handler's body, on while the brain's
    // movement behaviour is in mode 1.
    void UpdateCollisionGroups();
    // Player actors: the handler's body into group 16 while downed, back
    // into group 2 when up again.
    void SetToIncapacitatedCollisionGroup();
    void RestoreFromIncapacitatedCollisionGroup();
    // Once, and only with a controlling player: 0x808F to that player's
    // machine, the player info as sender.
    virtual void SendPlayerInitialiseMessage();
    bool HasPlayerInitialiseMessageBeenSent() const { return m_bPlayerInitialiseMessageSent; }
    void SetAITargetRegistrationSuppressed(bool bSuppressed) { m_bAITargetRegistrationSuppressed = bSuppressed; }
    bool IsRegisteredAsAITarget() const { return m_bRegisteredAsAITarget; }
    unsigned short GetPhysicsHandlerCreationWord() const { return m_usPhysicsHandlerCreationWord; }
    static constexpr unsigned short kusMsgPlayerInitialise = 0x808F;
    static constexpr unsigned short kusPlayerHandlerBit = 0x800;
    static constexpr unsigned int kuAllyAllegiance = 0xABAAAD87u;
    static constexpr unsigned int kuGroupPlayer = 0x2u;
    static constexpr unsigned int kuGroupAI = 0x4u;
    static constexpr unsigned int kuGroupIncapacitated = 0x10u;
    static constexpr unsigned int kuCollidePlayer = ~0x20u;
    static constexpr unsigned int kuCollideAI = ~0x9BCu;
    // An AI that owns its equipment: the current weapon back to idle, or
    // unstowed when there is no current item.
    void ReturnWeaponToIdle();
    unsigned int GetPlayerInfoGuid() const { return m_uPlayerInfoGuid; }
    unsigned int GetAllegianceID() const override;
    float GetHealthPerSegment() const;
    void InitialiseCharacterSkillTreePerks();

    // ---------------------------------------------------------------------
    // Posture and aim.
    // Nothing unless the actor is a player, out of stance 3, or forced;
    // nothing for the current stance or one above 3. The flag has no effect.
    void SetStance(int iStance, bool bFlag, bool bForce);
    // A player goes down: stance 3, the full incapacitation time, the
    // incapacitated reaction, and the statistics note it.
    void SetupPlayerIncapacitationState();
    float GetIncapacitationTimeLeft() const { return m_fIncapacitationTime; }
    int GetCurrentStance() const { return m_iStance; }
    // Each component clamped to [-1, 1], not normalised.
    void SetAimDirection(Tolva_Vector_3 const& xDirection);
    void SetCameraDirection(Tolva_Vector_3 const& xDirection) { m_xCameraDirection = xDirection; }
    Tolva_Vector_3 GetAimDirection(unsigned int uItemCategory) const override;
    // Players' camera; AI answer their aim.
    Tolva_Vector_3 GetCameraDirection() const { return IsPlayer() ? m_xCameraDirection : m_xAimDirection; }
    Tolva_Vector_3 GetMovementDirection() const { return m_xMovementDirection; }
    int GetAimingState() const { return m_iAimingState; }
    // A player's equipment takes aim in the state. An AI takes 0 while its
    // client half flinches or its brain plays 0x6E772C60, and while its item
    // reloads unless its movement behaviour is in mode 1.
    void SetAimingState(int iState);
    static constexpr unsigned int kuNoAimSequence = 0x6E772C60u;
    unsigned int GetTurretGuid() const { return m_uTurretGuid; }
    void SetTurretGuid(unsigned int uGuid) { m_uTurretGuid = uGuid; }
    // The rescue manager's marks on this half (ZT_Actor_RescueFlags.h).
    ZT_Actor_RescueFlags const& GetRescueFlags() const { return m_xRescueFlags; }
    void SetRescueFlags(ZT_Actor_RescueFlags const& rxFlags) { m_xRescueFlags = rxFlags; }

    // ---------------------------------------------------------------------
    // Queries.
    bool IsInTraversal() const override { return m_iObstacleTraversalState != 0; }
    bool IsInTraversalType(int iState) const override { return m_iObstacleTraversalState == iState; }
    bool IsOnLadder() const { return m_iObstacleTraversalState >= 13 && m_iObstacleTraversalState <= 17; }
    // Alive; dead, only as a ragdoll.
    bool ShouldUpdateEquipment() const override { return GetHealth() > 0.0f || IsRagdoll(); }
    static constexpr float kfPitchAngleLimit = 0.6632251f;
    float GetCurrentPitchAngleLimit() const { return kfPitchAngleLimit; }
    // Read by the collision-avoidance manager (radians per second).
    float GetAngularVelocityMovement() const { return 3.0f; }
    float GetAngularVelocityMovementNewResolve() const { return 1.5f; }
    float GetAngularVelocityMovementResolvingCollision() const { return 0.5f; }
    void FillCollisionAvoidanceData() const {}
    // A heavy (5) with the slot-1 weapon in hand, or enemy type 4 with the
    // slot-0 one.
    bool IsUsingSpecialistWeaponry() const;
    bool IsPassengerTypeInVehicle(unsigned int uType, unsigned int uPassenger) const
    {
        return (m_usVehicleSeat & 63u) == (uType & 63u) && ((m_usVehicleSeat >> 6) & 63u) == (uPassenger & 63u);
    }
    // The blueprint's surface type (parameter 0xAC705D67) when set.
    unsigned int GetSurfaceTypeHash() const override;
    static constexpr unsigned int kuParamSurfaceType = 0xAC705D67u;
    void RemoveAnchorPoint(unsigned int uGuid)
    {
        if (m_uAnchorPointGuid == uGuid)
            m_uAnchorPointGuid = kuNoGuid;
    }
    // Watched by the local player's focus: updating again.
    void OnFocusWatchersChange(int iCount) override;
    // Hit at the chest when the physical object is hit at all.
    bool GetExplosionHitPosition(Tolva_Vector_3& rxCentre, float& rfRadius) const override;
    void SetSquadGuid(unsigned int uGuid) { m_uSquadGuid = uGuid; }
    // Made by a spawn point (the byte its client create data carries).
    void SetSpawnedBySpawner(bool bSpawned) { m_bSpawnedBySpawner = bSpawned; }
    bool IsSpawnedBySpawner() const { return m_bSpawnedBySpawner; }
    // Where the spawn system last placed this player actor.
    Tolva_Vector_3 const& GetSpawnPosition() const { return m_xSpawnPosition; }
    void SetSpawnPosition(Tolva_Vector_3 const& rxPosition) { m_xSpawnPosition = rxPosition; }
    // The last damage request taken, kept in a record made on first use.
    void SetLastDamageMessage(ZT_EntityDamage_RequestVictim const& rxRequest);
    ZT_EntityDamage_RequestVictim const* GetLastDamageMessage() const { return m_pxLastDamage.get(); }
    // Adversarial play: a dead actor whose body is not kept creates nothing
    // on clients; otherwise the animation-layer save data is refreshed and
    // the flag carries the adversarial test.
    void MakeCreateMessage(unsigned int uMachine, bool bFlagged) override;
    unsigned int GetSquadGuid() const { return m_uSquadGuid; }
    // The soldier's nationality (16 German, 32 Italian, 8 partisan, 6 none),
    // from the actor blueprint's kuParamNationality.
    static constexpr unsigned int kuParamNationality = 0xD03B84F6u; // "AI.Nationality"
    unsigned int GetNationality() const { return m_uNationality; }
    void SetNationality(unsigned int uNationality) { m_uNationality = uNationality; }
    // The guid the gamescene node it last entered hands out (999 none).
    unsigned int GetGamesceneGuid() const { return m_uGamesceneGuid; }
    void SetGamesceneGuid(unsigned int uGuid) { m_uGamesceneGuid = uGuid; }
    // The signed turn, in radians on the ground, from the actor's facing to
    // what it would leave its gamescene node toward (the node behaviour's).
    float GetGamesceneExitAngle() const { return m_fGamesceneExitAngle; }
    void SetGamesceneExitAngle(float fRadians) { m_fGamesceneExitAngle = fRadians; }
    bool IsADeadBody() const override { return (m_uFlags & kuFlagDeadBody) != 0; }
    bool IsInvulnerable() const override { return m_fInvulnerabilityTime > 0.0f || (m_uFlags & kuFlagInvulnerable); }
    bool IsOnLedge() const { return m_iObstacleTraversalState == 2 || m_iObstacleTraversalState == 4 || m_iObstacleTraversalState == 6; }
    bool IsNonLethalMelee() const { return s_bForceNonLethalMelee || (m_uFlags2 & kuFlag2NonLethalMelee); }
    // The actor's class value: 2 and above make an AI's drops play the second
    // pair of drop sequences. No actor data sets it yet, so every actor has 0.
    unsigned int GetActorClassValue() const { return m_uActorClassValue; }
    void SetActorClassValue(unsigned int uValue) { m_uActorClassValue = uValue; }
    static void SetForceNonLethalMelee(bool bForce) { s_bForceNonLethalMelee = bForce; }
    static bool IsForcingNonLethalMelee() { return s_bForceNonLethalMelee; }
    void AddAnchorPoint(unsigned int uGuid) { m_uAnchorPointGuid = uGuid; }
    void ClearAllAnchorPoints() { m_uAnchorPointGuid = kuNoGuid; }
    unsigned int GetAnchorPointGuid() const { return m_uAnchorPointGuid; }
    bool HasPhysicsHandler() const { return m_bPhysicsHandler; }
    // The actor's own physics-object handler (null: none), which the
    // neighbours' defaults make, reset and release
    // (ZT_ServerEntity_Actor_PhysicsHandler.cpp). It moves the physical
    // object's body without owning it: made with a body it hands to the
    // physical object, it follows every later change of that body
    // (OnPhysicsObjectChanged), and releasing it destroys the body with it.
    ZT_Actor_PhysicsObjectHandler* GetOwnPhysicsHandler() const { return m_pxOwnPhysicsHandler.get(); }
    bool CreateOwnPhysicsHandler();
    void ResetOwnPhysicsHandler(unsigned int uDescriptorHash);
    void DestroyOwnPhysicsHandler();
    // A player's conversion to AI control and back: the client half's
    // handler and body move to this half (the physical object owns the
    // body meanwhile; a handler of this half's own goes first) and are
    // given back whole, the body never destroyed on the way.
    void TakeClientPhysicsHandler(ZT_ClientEntity_Actor& rxClient);
    void ReturnClientPhysicsHandler(ZT_ClientEntity_Actor& rxClient);
    bool HasClientPhysicsHandler() const { return m_bClientPhysicsHandler; }
    // The default box of a handler without a descriptor: x and z from -0.3
    // to 0.3, y from -1.8 (up) to 0.
    static Tolva_Collision_Object const& GetDefaultCollisionBox();
    static constexpr unsigned short kusHandlerIgnoredPolyFlags = 260;
    static constexpr float kfHandlerGravityScale = 2.0f;
    static constexpr float kfHandlerInverseMass = 0.0125f;
    bool HasRelocationBonusHandler() const { return m_pxRelocationBonusHandler != nullptr; }
    // A player's in adversarial play, made after loading (null otherwise).
    ZT_Actor_RelocationBonusHandler* GetRelocationBonusHandler() const { return m_pxRelocationBonusHandler.get(); }
    // The client half's answer; false without one.
    bool IsRagdoll() const;
    // The client half's eyes or chest; without one, the client actor's
    // approximations from this actor's position and orientation.
    void GetEyesPosition(Tolva_Vector_3& rxOut) const;
    void GetChestPosition(Tolva_Vector_3& rxOut) const;

    // The light sampling's buffers, reserved at construction: four of 27
    // bone transforms, one of 27 sample values, two of 27 floats (the second
    // filled with 1.0) and the 16 bones the sampling leaves out.
    static constexpr unsigned int kuLightSampleBones = 27;
    static constexpr unsigned int kuLightExcludedBones = 16;
    struct LightSampling
    {
        std::vector<Tolva_Animation_Matrix4> axBoneTransforms[4];
        std::vector<unsigned int> auSampleValues;
        std::vector<float> afLuminance;
        std::vector<float> afSampleWeights;
        std::vector<unsigned int> auExcludedBones;
    };
    LightSampling const& GetLightSampling() const { return m_xLightSampling; }
    LightSampling& GetLightSampling() { return m_xLightSampling; }
    void SetIgnoredBodyGuid(unsigned int uGuid) { m_uIgnoredBodyGuid = uGuid; }
    void SetBoobyTrapGuid(unsigned int uGuid) { m_uBoobyTrapGuid = uGuid; }
    void SetFlags2(unsigned int uFlags) { m_uFlags2 = uFlags; }
    unsigned int GetLockSpaceLock() const { return m_uLockSpaceLock; }
    bool IsCarriedByPlayer() const { return m_bCarriedByPlayer; }
    void SetCarriedByPlayer(bool bCarried) { m_bCarriedByPlayer = bCarried; }

    unsigned int GetFlags() const { return m_uFlags; }
    unsigned int GetFlags2() const { return m_uFlags2; }
    bool IsVIP() const { return (m_uFlags2 & kuFlag2VIP) != 0; }
    void SetFlags(unsigned int uFlags) { m_uFlags = uFlags; }
    // What the squads read of a member: the cheap-AI, co-operative-only and
    // VIP-escort marks (the escort mark is the squad's: set while its VIP
    // lives), the busy byte (a busy member does not merge) and the character
    // category (1 never merges, 2 is mourned by its squad). All clear until
    // set; the actor's blueprint and record carry none of them.
    static constexpr unsigned char kucSquadMarkCheapAI = 1u << 0;
    static constexpr unsigned char kucSquadMarkCoopOnly = 1u << 1;
    static constexpr unsigned char kucSquadMarkVIPEscort = 1u << 2;
    bool HasSquadMark(unsigned char ucMark) const { return (m_ucSquadMarks & ucMark) != 0; }
    void SetSquadMark(unsigned char ucMark, bool bOn) { m_ucSquadMarks = static_cast<unsigned char>(bOn ? m_ucSquadMarks | ucMark : m_ucSquadMarks & ~ucMark); }
    unsigned char GetBusyByte() const { return m_ucBusy; }
    void SetBusyByte(unsigned char ucBusy) { m_ucBusy = ucBusy; }
    unsigned char GetCharacterCategory() const { return m_ucCharacterCategory; }
    void SetCharacterCategory(unsigned char ucCategory) { m_ucCharacterCategory = ucCategory; }
    unsigned short GetVehicleSeatWord() const { return m_usVehicleSeat; }
    void SetVehicleSeat(unsigned int uType, unsigned int uSeat) { m_usVehicleSeat = static_cast<unsigned short>((uType & 63u) | ((uSeat & 63u) << 6)); }
    bool IsInVehicleSeat() const { return (m_usVehicleSeat & 63u) != 63u && ((m_usVehicleSeat >> 6) & 63u) != 63u; }
    unsigned int GetCarrierGuid() const { return m_uCarrierGuid; }
    void SetCarrierGuid(unsigned int uGuid) { m_uCarrierGuid = uGuid; }
    unsigned int GetCarriedBodyGuid() const { return m_uCarriedBodyGuid; }
    void SetCarriedBodyGuid(unsigned int uGuid) { m_uCarriedBodyGuid = uGuid; }
    // Set when the carrier lets the body go (its next client update is due).
    bool NeedsUpdate() const { return m_bNeedsUpdate; }
    void SetNeedsUpdate(bool bNeeds) { m_bNeedsUpdate = bNeeds; }
    Tolva_Vector_3 const& GetRestingPosition() const { return m_xRestingPosition; }
    void SetResting(Tolva_Vector_3 const& xPosition, Tolva_Matrix_3x3 const& xOrientation)
    {
        m_xRestingPosition = xPosition;
        m_xRestingOrientation = xOrientation;
    }
    unsigned int GetActorHash() const { return m_uActorHash; }
    // The six skin hashes (0 main, 1 secondary) and the seed that chose them.
    unsigned int GetSkinHash(unsigned int uIndex) const { return uIndex < 6 ? m_auSkinHashes[uIndex] : 0u; }
    unsigned int GetSkinSeed() const { return m_uSkinSeed; }
    // ---- skins from bodysets (ZT_ServerEntity_Actor_Skins.cpp) ------------
    // The actor's look, chosen once from its blueprint's bodyset: an AI's
    // from a seed of its place, the server time and its guid (kept, so a
    // reloaded actor keeps its look), a player's by its skin index.
    // Skin hashes: 0 main, 1 secondary, 2 and 3 the blueprint's direct
    // hashes, 4 the bodyset's extra hash, 5 the face.
    void InitialiseSkinsFromBlueprint(Tolva_Blueprint const& rxActorBlueprint) override;
    unsigned int GetElementsHash() const { return m_uElementsHash; }
    static unsigned int GetBodysetIDFromActorBP(Tolva_Blueprint const& rxActorBlueprint, bool bIsPlayer, unsigned int uPlayerInfoGuid);
    // The elements and face outputs are kept when non-zero on entry.
    static void FetchRandomisedSkinsFromBodysetBP(unsigned int uBodyset, bool bIsPlayer, unsigned int uPlayerInfoGuid, unsigned int uActorGuid,
                                                  unsigned int uSeed, unsigned int& ruElements, unsigned int& ruSkin, unsigned int& ruExtra,
                                                  unsigned int& ruHeadSkin, unsigned int& ruSkinShape, unsigned int& ruFace);
    static unsigned int GetPlayerSkinIndex(unsigned int uPlayerInfoGuid);
    // The seed of an AI actor at that place, server time and guid. Products
    // out of the 32-bit range keep their low 32 bits (NaN gives 0).
    static unsigned int MakeSkinSeed(Tolva_Vector_3 const& rxPosition, double dServerTime, unsigned int uGuid);
    // The skin selection's random stream: stepped four times before use.
    class SkinRandom
    {
    public:
        explicit SkinRandom(unsigned int uSeed);
        unsigned int Draw();
    private:
        void Step();
        unsigned int m_uA;
        unsigned int m_uB;
    };
    // The parameter count of a numbered family ("Skin%02d", else "Skin%01d",
    // at least 1) and the name hash of its entry at an index.
    static unsigned int CountSkinFamily(Tolva_Blueprint const& rxBlueprint, char const* szBase, bool& rbTwoDigits);
    static unsigned int SkinFamilyNameHash(char const* szBase, bool bTwoDigits, unsigned int uIndex);
    static constexpr unsigned int kuBodysetType = 0xD26329EFu;
    unsigned int GetEnemyTypeHash(unsigned int uIndex) const { return m_auEnemyTypeHashes[uIndex & 1u]; }
    unsigned int GetAppearanceHash(unsigned int uIndex) const { return uIndex < 3 ? m_auAppearanceHashes[uIndex] : 0u; }
    int GetMeleeVariant() const { return m_iMeleeVariant; }
    int GetReviveVariation() const { return m_iReviveVariation; }
    unsigned char GetVariation() const { return m_ucVariation; }
    float GetMaximumHealth() const { return m_fMaximumHealth; }
    float GetIncapacitationDuration() const { return m_fIncapacitationDuration; }
    float GetReviveDuration() const { return m_fReviveDuration; }
    bool IsAIIncapacitated() const { return m_bAIIncapacitated; }
    // An AI actor back on his feet without a revive (a comrade's rescue).
    void EndAIIncapacitation() { m_bAIIncapacitated = false; }
    // The side the scenery actions take the actor for (1: the player's).
    // Nothing in the actor gives it a value of its own; it starts at 0.
    unsigned int GetTeamValue() const { return m_uTeamValue; }
    void SetTeamValue(unsigned int uValue) { m_uTeamValue = uValue; }
    // The scenery actions' cover flag: set on reaching their cover, cleared
    // when they leave it or take another stand.
    bool IsSceneryInCover() const { return m_bSceneryInCover; }
    void SetSceneryInCover(bool bInCover) { m_bSceneryInCover = bInCover; }
    unsigned int GetPerkExtraHealthRestores() const { return m_uPerkInteger; }
    float GetPerkFloat(unsigned int uIndex) const { return m_afPerkFloats[uIndex & 1u]; }
    unsigned char GetPerkByte() const { return m_ucPerkByte; }
    float GetRegenerableHealthCeiling() const { return m_fRegenerableHealthCeiling; }
    unsigned int GetMoveDataBytes() const { return static_cast<unsigned int>(m_aucMoveData.size()); }

    static Tolva_EntityHashTable<ZT_ServerEntity_Actor>& GetList();
    static bool IsBVHRefreshRequired() { return s_bBVHRefreshRequired; }
    // The player flags the HUD and tutorials cache: radar visible and ammo
    // count shown (true at first), tutorial section, initial level area and
    // systemic tutorials disabled (false at first).
    static void ResetCachedPlayerFlags();
    static bool IsCachedHUDRadarVisible() { return s_bCachedHUDRadarVisible; }
    static bool IsCachedShowAmmoCountOnHUD() { return s_bCachedShowAmmoCountOnHUD; }
    static bool IsCachedInTutorialSection() { return s_bCachedIsInTutorialSection; }
    static bool IsCachedPlayerInInitialLevelArea() { return s_bCachedPlayerInInitialLevelArea; }
    static bool AreCachedSystemicTutorialsDisabled() { return s_bCachedAreSystemicTutorialsDisabled; }
    static void SetCachedPlayerInInitialLevelArea(bool bInside) { s_bCachedPlayerInInitialLevelArea = bInside; }
    static void SetCachedHUDRadarVisible(bool bVisible) { s_bCachedHUDRadarVisible = bVisible; }

    // ---------------------------------------------------------------------
    // Messages (ZT_ServerEntity_Actor_Handlers.cpp). Every handler checks
    // its payload and the entities it looks up; a short payload or a guid
    // that names nothing ends it with true and no effect. Requests that
    // steer this actor (invulnerability, health kits, heart rate, player
    // commands) are taken only from its own client half or its player, and
    // only with finite values in range.
    bool HandleMessage(Tolva_Message const* pxMessage) override;
    static constexpr unsigned short kusMsgForceState = 32781;
    static constexpr unsigned short kusMsgDesignRequestDamage = 32844;
    static constexpr unsigned short kusMsgSetRepairingVehicle = 32888;
    static constexpr unsigned short kusMsgInvulnerableOn = 32901;
    static constexpr unsigned short kusMsgInvulnerableOff = 32902;
    static constexpr unsigned short kusMsgHealthKit = 32936;
    static constexpr unsigned short kusMsgCorpseSearchModifier = 32969;
    static constexpr unsigned short kusMsgCorpseSearched = 32972;
    static constexpr unsigned short kusMsgCorpseSearchClaim = 32985;
    static constexpr unsigned short kusMsgCorpseSearchClaimAnswer = 32986;
    static constexpr unsigned short kusMsgPostBulletCamInvulnerability = 32996;
    static constexpr unsigned short kusMsgMeleeRequest = 33053;
    static constexpr unsigned short kusMsgMeleeResponse = 33054;
    static constexpr unsigned short kusMsgMeleeCameraAdvance = 33055;
    static constexpr unsigned short kusMsgMeleeEnd = 33056;
    static constexpr unsigned short kusMsgBoobyTrapClaim = 33081;
    static constexpr unsigned short kusMsgHeartRate = 33115;
    static constexpr unsigned short kusMsgCarriedBodyDroppedByForce = 33124;
    static constexpr unsigned short kusMsgCarried = 33083;
    static constexpr unsigned short kusMsgAddAnchor = 32795;
    static constexpr unsigned short kusMsgClearAnchor = 32796;
    static constexpr unsigned short kusMsgSpecialItem = 33105;
    static constexpr unsigned int kuMeleeResponseBytes = 40;
    // Designer-wired events this actor raises.
    static constexpr int kiEventCorpseSearched = 10007;
    static constexpr int kiEventCarriedOrDropped = 10102;
    static constexpr int kiEventPickedUpByCarrier = 10085;
    static constexpr int kiEventSpecialItem = 10086;
    // The bounds a client's requests are held to.
    static constexpr float kfMaxPostBulletCamInvulnerability = 30.0f;
    static constexpr int kiMaxHealthKitRestores = 10;
    static constexpr float kfMinHeartRate = 0.0f;
    static constexpr float kfMaxHeartRate = 300.0f;
    // Melee: 0 none, 1 requested, 2 in progress.
    int GetMeleeState() const { return m_iMeleeState; }
    unsigned int GetMeleeTargetGuid() const { return m_uMeleeTargetGuid; }
    unsigned int GetMeleeAttackerGuid() const { return m_uMeleeAttackerGuid; }
    int GetMeleeType() const { return m_iMeleeType; }
    void SetMeleeCooldown(float fSeconds) { m_fMeleeCooldown = fSeconds; }
    bool IsMeleeCoolingDown() const { return m_fMeleeCooldown > 0.0f; }
    float GetMeleeCooldown() const { return m_fMeleeCooldown; }
    // The pair's frame (ZT_ServerEntity_Actor_Melee.cpp): the being-meleed
    // flag, the cool-down, the wait for the kill sequence, the checks that
    // break a pair, the strike (the victim's full health as melee damage
    // unless the type is 3) and the end messages. The flags are the client
    // half's animation flags (0 for a player's actor).
    void UpdateMelee(unsigned int uAnimFlags);
    // Ends the melee for both participants (0x8120 with byte 0).
    void BreakMelee();
    // Melee strikes landed since the start, lethal or not (the per-second line).
    static unsigned int GetNumMelees();
    static float GetMeleeCooldownTime() { return s_fMeleeCooldownTime; }
    static constexpr unsigned int kuMeleeDamageType = 0xD2C22890u;
    static constexpr unsigned int kuMeleeSilentTypes = 0x274u;   // types 2, 4, 5, 6 and 9
    static constexpr unsigned int kuPhysicalFlagBeingMeleed = 0x10000u;
    void SetMeleeVariant(int iVariant) { m_iMeleeVariant = iVariant & 3; }
    // The melee type a request gets (ZT_ACTOR_MELEE_TYPE), and its attack
    // direction, from the facts the handler gathers.
    struct MeleeFacts
    {
        int iAttackerTraversalState = 0;
        bool bAttractorKnown = false;
        unsigned int uAttractorKind = 0;
        int iVictimStance = 2;
        int iAttackerCoverState = 0;
        int iTestCoverState = 0;
        bool bOverCoverPassed = false;
        bool bWindowCrouch = false;   // second word bit 21 while crouching
        bool bVictimFacingAway = false;
        bool bVictimPlayer = false;
        int iVictimAnimAlertState = 0;
        bool bAlertedVictimFails = false;
    };
    static int ChooseMeleeType(MeleeFacts const& rxFacts);
    static bool IsMeleeTypeAllowedNonLethal(int iType) { return iType == 1 || iType == 2 || iType == 4 || iType == 5 || iType == 6 || iType == 9; }
    // Resuscitation: the reviver links to a downed target (stance 3, no
    // reviver yet) within reach; a player target takes the reviver and its
    // revive time, less the message's age (at most 1 s). The cancel undoes
    // both links (an AI target's incapacitation time starts over).
    static constexpr unsigned short kusMsgResuscitationStart = 32913;
    static constexpr unsigned short kusMsgResuscitationInterrupt = 32914;
    static constexpr unsigned short kusMsgResuscitated = 32915;
    static constexpr float kfReviveReachHorizontal = 2.5f;
    static constexpr float kfReviveReachVertical = 1.5f;
    void InitialiseResuscitation(unsigned int uReviverGuid, float fMessageTime);
    void CancelResuscitation();
    unsigned int GetReviverGuid() const { return m_uReviverGuid; }
    unsigned int GetReviveTargetGuid() const { return m_uReviveTargetGuid; }
    float GetReviveTimeLeft() const { return m_fReviveTimeLeft; }
    void SetReviveDuration(float fSeconds) { m_fReviveDuration = fSeconds; }
    // Corpse items: generated on the first request (message 33069) from the
    // actor's corpse-item blueprint (type 0x19B6CC40, named by its
    // blueprint's parameter 0x34F7A856), answered with 33070; 33071 takes
    // one (its hash cleared) or marks the body's items discovered.
    static constexpr unsigned short kusMsgCorpseItemsRequest = 33069;
    static constexpr unsigned short kusMsgCorpseItems = 33070;
    static constexpr unsigned short kusMsgCorpseItemTaken = 33071;
    static constexpr unsigned int kuCorpseItemBlueprintType = 0x19B6CC40u;
    static constexpr unsigned int kuParamCorpseItemBlueprint = 0x34F7A856u;
    static constexpr unsigned int kuCorpseItemsReplyBytes = 249;
    static constexpr unsigned int kuSendQuantities = 999;
    static constexpr int kiEventCorpseItemDiscovered = 10074;
    struct GeneratedCorpseItem
    {
        unsigned int uItemHash = 0;
        float fRevealTime = -1.0f;
        unsigned int uQuantity = 0;
    };
    // Empties the collection, then copies every entry with a hash to the
    // same index.
    void SetGeneratedCorpseItems(GeneratedCorpseItem const (&axItems)[kuMaxCorpseItems]);
    unsigned int GetCorpseItemCount() const { return m_uCorpseItemCount; }
    GeneratedCorpseItem GetCorpseItem(unsigned int uIndex) const
    {
        return uIndex < kuMaxCorpseItems ? GeneratedCorpseItem{m_axCorpseItems[uIndex].uItemHash, m_axCorpseItems[uIndex].fRevealTime,
                                                               m_axCorpseItems[uIndex].uQuantity}
                                         : GeneratedCorpseItem{};
    }
    float GetHeartRate() const { return m_fHeartRate; }
    float GetCorpseSearchModifier() const { return m_fCorpseSearchModifier; }
    unsigned int GetCorpseSearchClaimant() const { return m_uCorpseSearchClaimant; }
    float GetCorpseSearchProgress(unsigned int uIndex) const { return m_afCorpseSearchProgress[uIndex & 1u]; }
    unsigned int GetPendingHealthRestores() const { return m_uPendingHealthRestores; }
    unsigned int GetRepairingVehicleGuid() const { return m_uRepairingVehicleGuid; }
    float GetPostBulletCamInvulnerability() const { return m_fPostBulletCamInvulnerability; }
    // The working duration goes back to the blueprint's (1 without one).
    void ResetPostBulletCamInvulnerability();

    // ---------------------------------------------------------------------
    // Damage intake (ZT_ServerEntity_Actor_Damage.cpp). Ignored without a
    // client half or when it refuses the hit; the physical object applies
    // it, then the actor reacts: barks, designer events of the death,
    // knock-outs from non-lethal melee, the flag drop, the booby trap on
    // the body and the time of the last damage.
    bool TakeDamageExtended(ZT_EntityDamage_RequestVictim const& rxRequest, bool bForceFatal, bool bUnused) override;
    static constexpr unsigned short kusMsgCorpseFlagOn = 33121;
    static constexpr unsigned short kusMsgCorpseFlagOff = 33122;
    static constexpr unsigned short kusMsgBoobyTrapSet = 33082;
    static constexpr unsigned int kuRockDamage = 0x00357F65u;
    static constexpr int kiEventHitInAIFight = 10034;
    static constexpr int kiEventKnockedOut = 10099;
    static constexpr int kiEventKnockOutKill = 10098;
    static constexpr int kiBarkHit = 44;
    // The next hit is taken as fatal-forced (then cleared).
    void SetForceFullDamage(bool bForce) { m_bForceFullDamage = bForce; }
    bool IsForceFullDamage() const { return m_bForceFullDamage; }
    bool IsKnockOutPending() const { return m_bKnockOutPending; }
    bool HasPendingNonLethalMeleeHit() const { return m_bPendingNonLethalMeleeHit; }
    bool IsDeadBodySettling() const { return m_bDeadBodySettle; }
    unsigned int GetBoobyTrapGuid() const { return m_uBoobyTrapGuid; }
    float GetTimeOfLastDamage() const { return m_fTimeOfLastDamage; }
    // AI only: a hit or death becomes perception (sounds, vision, the
    // brain's memory, a secondary threat) and the death bark.
    void RegisterDamageAsKnowledge(ZT_EntityDamage_RequestVictim const& rxRequest, ZT_ComputeDamageResults const& rxResults) override;
    void HandleAIDeathDialogue(ZT_EntityDamage_RequestVictim const& rxRequest);
    void TriggerSecondaryThreatReaction(unsigned int uSourceGuid);
    static constexpr int kiBarkDeath = 27;
    static constexpr int kiBarkDeathLoud = 28;
    static constexpr unsigned int kuSoundKilled = 0x1000Eu;
    static constexpr unsigned int kuSoundHurt = 0x10006u;
    static constexpr unsigned int kuSecondaryThreatReaction = 0xB09F988Eu;
    static constexpr unsigned int kuActionSniperHit = 0xC86CFFF0u;
    // An AI fighting another AI takes no hit while its animation has not
    // been rendered within the last (smoothed frame rate x 20) frames, about
    // twenty seconds; a stamp of 0 was never rendered.
    static bool IsRenderedRecently(unsigned int uFrameNow, unsigned int uStamp, float fSmoothedFrameRate);
    // The designer events a killing hit raises, in order; bSpawnerToo: the
    // spawner raises it as well.
    struct DeathFacts
    {
        bool bAttackerIsPlayer = false;
        signed char cShotLocation = -1;
        unsigned int uItemHash = 0;
        int iItemClass = -1;          // the item type's class parameter, -1 none
        unsigned char ucAttackType = 0;
        bool bKnockOut = false;       // a non-lethal melee target not incapacitated
    };
    struct DeathEvent
    {
        int iEvent = 0;
        bool bSpawnerToo = false;
    };
    static constexpr unsigned int kuMaxDeathEvents = 8;
    static unsigned int GetDeathEvents(DeathFacts const& rxFacts, DeathEvent (&axEvents)[kuMaxDeathEvents]);
    // Reactions after which the hit bark is not played; hazard container
    // types whose kills return a carried flag to its base.
    static bool IsSilentReaction(unsigned int uReactionHash);
    static bool IsFlagReturningContainerType(unsigned int uType);

    // Properties by name hash (ZT_ServerEntity_Actor_Properties.cpp): the
    // actor's own answers, else the physical object's, else the squad's.
    // SetProperty answers false for a value of the wrong kind.
    bool GetProperty(unsigned int uNameHash, Tolva_Any_Type& rxOut, Tolva_Any_Type const& xArgument) const override;
    bool SetProperty(unsigned int uNameHash, Tolva_Any_Type const& xValue, Tolva_Any_Type const& xArgument) override;
    // ZT_PASSENGER_STATE: dismounting, first flag word bit 25, seat 0 of a
    // backfiring vehicle, riding a moving one, else none.
    int GetPassengerState() const;
    // The vehicle type of the seat word, bits 0-5 read signed (63 is -1).
    int GetVehicleTypeSigned() const { return static_cast<int>(m_usVehicleSeat & 63u) == 63 ? -1 : static_cast<int>(m_usVehicleSeat & 63u); }
    unsigned char GetDesignerFlags() const { return m_ucDesignerFlags; }
    void SetDismountingVehicleGuid(unsigned int uGuid) { m_uDismountingVehicleGuid = uGuid; }
    void SetAimMoveType(unsigned int uType) { m_uAimMoveType = uType; }

    // ---------------------------------------------------------------------
    // Player commands (messages 0x808D, 0x808E). Taken only from the
    // controlling player (the sender is the actor's player info), only
    // while the game plays and the player is not under AI control (bit 28 of
    // the second word is cleared either way), and only when the commands
    // keep their ranges; false when refused.
    bool ProcessActorPlayerCommands(ZT_Message_ActorPlayerCommands const* pxCommands, float fTime, unsigned int uSenderGuid);
    // The steps after those checks.
    void ApplyPlayerCommands(ZT_Message_ActorPlayerCommands const& rxCommands, float fTime);
    // Message 168 filled from the actor, sent to the client halves.
    void MakeClientUpdateMessage() override;
    // The periodic updates' two halves: the message is made on the main
    // thread and kept on the entity, filled on a worker; the entity system
    // sends it.
    void CreateThreadedClientUpdateMessage() override;
    void FillThreadedClientUpdateMessage() override;

    // ---------------------------------------------------------------------
    // The rest of the message table (ZT_ServerEntity_Actor_Interactions.cpp):
    // engine life-cycle and brain messages, turrets, hearing, near misses,
    // whizz-bys, projectiles, traps, pickups and flags, ammunition crates,
    // booby traps, interactions and traversal data. False for a message it
    // does not handle; rbAnswer is HandleMessage's answer otherwise.
    // Requests that a client sends for this actor (pickups, crates,
    // interactions, booby traps) are taken only from its own side, and a
    // target that is a physical object only within kfMaxUseDistance.
    bool HandleMoreMessages(Tolva_Message const* pxMessage, bool& rbAnswer);
    static constexpr unsigned short kusMsgDestroy = 2;
    static constexpr unsigned short kusMsgCreateRequest = 173;
    static constexpr unsigned short kusMsgStartSequence = 230;
    static constexpr unsigned short kusMsgUseTurret = 32784;
    static constexpr unsigned short kusMsgLeaveTurret = 32785;
    static constexpr unsigned short kusMsgRegisterLKPDetection = 32794;
    static constexpr unsigned short kusMsgProjectileCreate = 32925;
    static constexpr unsigned short kusMsgProjectileLaunch = 32926;
    static constexpr unsigned short kusMsgNearMiss = 32959;
    static constexpr unsigned short kusMsgTrapCreate = 32962;
    static constexpr unsigned short kusMsgPickup = 32971;
    static constexpr unsigned short kusMsgAmmoCrate = 33022;
    static constexpr unsigned short kusMsgTraversalData = 33060;
    static constexpr unsigned short kusMsgWhizzBy = 33079;
    static constexpr unsigned short kusMsgInteract = 33084;
    static constexpr unsigned short kusMsgInteractAlt = 33095;
    static constexpr unsigned short kusMsgSquadTurret = 32776;
    static constexpr unsigned int kuTurretReaction = 0x18DBB537u;
    static constexpr unsigned int kuChargeReadyState = 0xC5969DC5u;
    static constexpr unsigned int kuInteractionSequence = 0x0D9946E4u;
    static constexpr unsigned int kuGrabBodySequence = 0xF0D26E9Cu;
    static constexpr unsigned int kuFlagPickupType = 0x002FFF6Cu;
    static constexpr int kiEventDismountFinished = 10002;
    static constexpr float kfMaxUseDistance = 5.0f;
    // The interaction blueprint of an interact state (0 outside 7 to 38).
    static unsigned int GetBlueprintForInteraction(int iState);
    // The charge or interaction marker of a container for a state (0: none).
    unsigned int GetContainerCharacterInteractionMarkerPointHashID(unsigned int uContainerGuid, int iState) const;
    void CorrectMarkerLocation(Tolva_Vector_3& rxPosition) const;
    // What an interaction starts: facing, marker, blueprint, state, target.
    struct ObjectInteractRecord
    {
        Tolva_Vector_3 xFacing;
        Tolva_Vector_3 xMarker;
        unsigned int uBlueprint = 0;
        int iState = 0;
        unsigned int uTarget = kuNoGuid;
    };
    void ProcessInteractionMessage(Tolva_Message const* pxMessage);
    bool ProcessContainerSatchelChargePlacement(unsigned int uTarget, int iPayloadState, unsigned int uTriggerGuid, ObjectInteractRecord& rxRecord,
                                                int& riState);
    bool ProcessVehicleSatchelChargePlacement(unsigned int uTarget, ObjectInteractRecord& rxRecord, int& riState);
    bool ProcessGenericInteraction(unsigned int uTarget, int iState, int iValue, ObjectInteractRecord& rxRecord);
    int GetLastInteractState() const { return m_iLastInteractState; }
    unsigned int GetLastInteractionContainerGuid() const { return m_uLastInteractionContainerGuid; }
    // The carried flag comes off: a flag pickup where the actor stands (on
    // a ledge at its hand marker), or at the team's base.
    void DropFlag(bool bOwnTeamFlag, bool bReturnToBase);
    // A flag's team for DropFlag.
    unsigned int GetDropFlagTeam(bool bOwnTeamFlag) const;
    void HandleDismountFinished(bool bAlerted);
    static constexpr unsigned short kusMsgConvertPlayerToAI = 32789;
    static constexpr unsigned short kusMsgAnimTemplateData = 61;
    static constexpr unsigned int kuAIControlTree = 0x2AE83800u;
    static constexpr unsigned int kuAnimTemplateBytes = 40;
    static constexpr unsigned int kuDismountAlertReaction = 0x655DCDA7u;
    static constexpr float kfAlertDismountDot = 0.8660254f;   // dbg_fAlertDismountDot
    static constexpr unsigned int kuFlagMarker = 0xD7E03B56u;
    // The gamescene animation-template record of message 61 (start time,
    // template id, position, orientation quaternion, flags; 40 bytes).
    void GetAnimTemplateData(Kovo_Gamescene_AnimTemplateData& rxOut) const;
    Tolva_Vector_3 GetFacingDirection() const { return m_xFacingDirection; }
    float GetCommandTime() const { return m_fCommandTime; }
    void SetLastForceStateTime(float fTime) { m_fLastForceStateTime = fTime; }
    // The client half's full-body sequence as last recorded (its create
    // stream carries it).
    Tolva_Animation_Layer_SaveData const& GetAnimSaveData() const { return m_xAnimSaveData; }
    // Where a saved game's client half's layers stood, handed once to the
    // client half this machine builds for the read actor (false: none).
    bool TakeSavedLayerStates(Tolva_Animation_Layer_StateRecord& rxOut);
    // A saved game's client half's own facing, aim and camera look
    // direction, for the client half this machine builds for the read actor
    // (false: the record held none).
    struct SavedClientFacing
    {
        bool bHeld = false;
        Tolva_Matrix_3x3 xOrientation;
        Tolva_Vector_3 xAimDirection;
        Tolva_Vector_3 xCameraDirection;
    };
    SavedClientFacing const& GetSavedClientFacing() const { return m_xSavedClientFacing; }
    // A saved game's client half's body rig state, handed once to the
    // client half this machine builds for the read actor (false: none).
    bool TakeSavedBodyRig(ZT_BodyRig_State& rxOut);
    // A saved game's local player's camera handler state, handed once to
    // the handler reset for the client half this machine builds (false:
    // none).
    bool TakeSavedCameraHandler(ZT_Camera_HandlerState& rxOut);
    // A saved game's AI half's shown pose and its interpolator's ring,
    // handed once to the client half this machine builds for the read actor
    // (false: none).
    struct SavedShownPose
    {
        Tolva_Vector_3 xPosition;
        Tolva_Matrix_3x3 xOrientation;
        Tolva_Vector_3 xVelocity;
        Tolva_PosAndOriInterpolator_State xRing;
    };
    bool TakeSavedShownPose(SavedShownPose& rxOut);
    // A saved game's client half's own stance, the one before it, the one
    // it asked for (4: none) and the time since it changed (bHeld false:
    // the record held none).
    struct SavedClientStance
    {
        bool bHeld = false;
        unsigned int uStance = 2;
        unsigned int uPreviousStance = 2;
        unsigned int uRequestedStance = 4;
        float fTimer = 0.0f;
    };
    SavedClientStance const& GetSavedClientStance() const { return m_xSavedClientStance; }

protected:
    // A player its client half on this machine moves keeps no body here: a
    // save writes that half's body.
    Tolva_Physics_Object const* GetBodyToSave() const override;

private:
    friend struct ZT_Message_Actor_ClientUpdate;
    void FillSaveRecord(ZT_Actor_SaveRecord& rxRecord) const;
    // The client half's part of the record (ZT_ServerEntity_Actor_ClientData.cpp):
    // nothing when no client half exists on this machine.
    void FillClientData(ZT_Actor_SaveRecord& rxRecord) const;
    void ApplySaveRecord(ZT_Actor_SaveRecord& rxRecord);
    void FinishLoading(ZT_Actor_SaveRecord const& rxRecord);
    void GiveBodyUpAfterLoad();
    bool ShouldWriteCreateStream() const;
    void PostLoadCarried();
    void PostLoadDeadBody();
    void PostLoadHeldItem();
    void PostLoadPlayer();
    void PostLoadIgnoredBody();
    void PostLoadBrainAndRole();
    void PostLoadCountEnemy();
    void SendToEntity(unsigned short usMsgID, unsigned int uTargetGuid, bool bFirstFlag);
    bool IsFromOwnSide(Tolva_Message const* pxMessage) const;
    // The sender a player-commands message counts as.
    unsigned int CommandsSender(Tolva_Message const* pxMessage) const;
    void ForwardToClients(Tolva_Message const* pxMessage, bool bFlag, bool bStamp) const;
    void HandleForceState(Tolva_Message const* pxMessage);
    // The message handlers' named steps (ZT_ServerEntity_Actor_Handlers.cpp).
    void TakeClientAnimTurn(ZT_ClientEntity_Actor const& rxClient);
    bool HandlePassedOn(Tolva_Message const* pxMessage);
    bool HandleBodyAndItemMessage(Tolva_Message const* pxMessage);
    bool HandleStateMessage(Tolva_Message const* pxMessage);
    void HandleSpecialItem(Tolva_Message const* pxMessage);
    void HandleMoveFinished(Tolva_Message const* pxMessage);
    void HandleAnchor(Tolva_Message const* pxMessage);
    void HandleRepairingVehicle(Tolva_Message const* pxMessage);
    void HandlePlayerCommands(Tolva_Message const* pxMessage);
    void HandleHealthKit(Tolva_Message const* pxMessage);
    void HandleCorpseSearchModifier(Tolva_Message const* pxMessage);
    void HandleBoobyTrapClaim(Tolva_Message const* pxMessage);
    void HandlePostBulletCamInvulnerability(Tolva_Message const* pxMessage);
    void HandleHeartRate(Tolva_Message const* pxMessage);
    void HandleMeleeRequest(Tolva_Message const* pxMessage);
    void HandleCorpseSearchClaim(Tolva_Message const* pxMessage);
    void HandleCorpseSearched(Tolva_Message const* pxMessage);
    void HandleDesignDamage(Tolva_Message const* pxMessage);
    void HandleCorpseItemsRequest(Tolva_Message const* pxMessage);
    void HandleCorpseItemTaken(Tolva_Message const* pxMessage);
    void HandleCarried(Tolva_Message const* pxMessage);
    bool CountsAsEnemyByBlueprint() const;
    void HandleResuscitationStart(Tolva_Message const* pxMessage);
    void HandleResuscitationInterrupt(Tolva_Message const* pxMessage);
    void SendMeleeResponse(unsigned char const* pucPayload);
    bool IsStalePlayer() const;
    void FollowClientBody(ZT_ClientEntity_Actor const* pxClient);
    void OnPhysicsObjectChanged() override;
    void UpdateRespawnRequest(ZT_ClientEntity_Actor const* pxClient);
    void UpdateStopping(ZT_ClientEntity_Actor const* pxClient);
    void UpdateSettling(ZT_ClientEntity_Actor const* pxClient);
    // Main thread, while settling: whether the client half still comes to
    // rest, set aside for the threaded update (a ragdoll's resting pose is
    // taken again here too).
    void SnapshotSettling(ZT_ClientEntity_Actor const* pxClient);
    // UpdateMelee's steps (ZT_ServerEntity_Actor_Melee.cpp).
    void EndMeleeInProgress(unsigned char ucKill);
    void StrikeMeleeVictim(ZT_ServerEntity_Actor& rxVictim);
    void InitialiseEnemyTypeHashes(Tolva_Blueprint const& rxBlueprint);
    void InitialiseBlueprintFlags(Tolva_Blueprint const& rxBlueprint);
    void InitialiseLightSampling();
    void GoDown();
    void KillByLastAttacker();
    void ApplyPerk(Tolva_Blueprint const& rxPerk);
    void RaiseDeathEvents(ZT_EntityDamage_RequestVictim const& rxRequest, bool bKnockOut);
    void SendWordsToClients(unsigned short usMsgID, unsigned int const* puWords, unsigned int uCount);

    static inline ConstructFn s_pfnConstructOverride = nullptr;
    static inline bool s_bForceNonLethalMelee = false;
    static inline float s_fMeleeCooldownTime = 0.5f;
    static inline bool s_bBVHRefreshRequired = false;
    // The tree's own forgetting of a destroyed actor (ZT_ServerEntity_Actor_Tree.cpp).
    static void RemoveFromBVH(ZT_ServerEntity_Actor const* pxActor);
    // Read by every frame of every actor (the threaded and serial updates,
    // the crowding query of its neighbours, the client half copying its
    // pose): kept together, right after the base, so that a frame touches
    // few of the record's cache lines.
    unsigned int m_uFlags = 0;
    int m_iMovementSpeed = 0;
    int m_iStance = 2;
    int m_iObstacleTraversalState = 0;
    bool m_bProjectBrain = false;
    bool m_bStillSettling = false;
    bool m_bClientSettling = false;
    bool m_bWeaponsDropped = false;
    bool m_bFalling = false;
    bool m_bFallPending = false;
    bool m_bPhysicsHandler = false;
    bool m_bMarkedForDestruction = false;
    bool m_bThreadedQueriesSuppressed = false;
    bool m_bSequencePositioned = false;
    bool m_bSequenceAbortQueued = false;
    float m_fYawSpeed = 0.0f;
    float m_fInvulnerabilityTime = 0.0f;
    float m_fSecondInvulnerabilityTime = 0.0f;
    float m_fRespawnTimer = 0.0f;
    unsigned int m_uTraversalAttractorID = 0;
    unsigned int m_uAnchorPointGuid = kuNoGuid;
    unsigned int m_uVehicleGuid = kuNoGuid;
    unsigned int m_uMarkupVolumeGuid = kuNoGuid;
    unsigned int m_uCarrierGuid = kuNoGuid;
    unsigned int m_uLockSpaceLock = 0;
    unsigned int m_uSoundMaskVolumeGuid = kuNoGuid;
    unsigned int m_uPlayerVisionScore = 0;
    Tolva_Vector_3 m_xMovementDirection{0.0f, 0.0f, 1.0f};
    std::unique_ptr<ZT_Actor_PhysicsObjectHandler> m_pxOwnPhysicsHandler;
    // The client half as the frame's updates last found it (Update and
    // ThreadedUpdate never run at once for one actor).
    Tolva_EntityFindCache m_xClientHalfLookup;
    // A player's health regeneration and restoration (its worker's).
    float m_fRegenerationDelay = 0.0f;
    bool m_bRegenerating = false;
    float m_fRestoreIntervalLeft = 0.0f;
    // Read by the client half's worker while this actor's own worker writes
    // the block above: on a pair of cache lines of its own, shared only with
    // what the main thread alone writes (the AI hooks' state after it), so
    // that neither worker's lines move to the other's cache.
    alignas(128) PoseSnapshot m_xPublishedPose;
    // AI hooks' state.
    float m_fMovementSoundTimer = 0.0f;
    float m_fMovementQuietTimer = 0.0f;
    float m_fLastIdleTime = 0.0f;
    bool m_bSoundsAllowed = true;
    unsigned int m_uAimMoveCoverInterpolation = 0;
    float m_fAimMoveCoverAngle = 0.0f;
    float m_fNearMissTimer = 0.0f;
    float m_fNearMissCrouchDelay = 0.0f;
    float m_fNearMissStandUpTimer = 0.0f;
    float m_fNearMissDuration = 0.0f;
    float m_fNearMissCrouchDuration = 0.0f;
    float m_fNearMissStandUpDuration = 0.0f;
    bool m_bNearMissCrouch = false;
    bool m_bDeathMessagesSent = false;
    static inline bool s_bCachedHUDRadarVisible = true;
    static inline bool s_bCachedShowAmmoCountOnHUD = true;
    static inline bool s_bCachedIsInTutorialSection = false;
    static inline bool s_bCachedPlayerInInitialLevelArea = false;
    static inline bool s_bCachedAreSystemicTutorialsDisabled = false;

    unsigned int m_uFlags2 = 0;
    unsigned char m_ucSquadMarks = 0;
    unsigned char m_ucBusy = 0;
    unsigned char m_ucCharacterCategory = 0;
    Tolva_Vector_3 m_xSpawnPosition;
    int m_iAimingState = 0;
    int m_iCoverState = 0;
    unsigned int m_uAttractorTypeHash = 0;
    unsigned int m_uPlayerInfoGuid = kuNoGuid;
    unsigned int m_uSquadGuid = kuNoGuid;
    unsigned int m_uNationality = 6;
    unsigned int m_uActorClassValue = 0;
    unsigned int m_uCarriedBodyGuid = kuNoGuid;
    float m_fAIFloatA = 0.0f;
    int m_iMeleeVariant = 0;
    Tolva_Vector_3 m_xAimDirection{0.0f, 0.0f, 1.0f};
    Tolva_Vector_3 m_xCameraDirection{0.0f, 0.0f, 1.0f};
    Tolva_Vector_3 m_xRestingPosition{0.0f, 0.0f, 0.0f};
    float m_fTimeOfDeath = 0.0f;
    float m_fDropSpeedScale = 1.0f;
    float m_fMaxDropSpeed = 10.0f;
    bool m_bBodyGivenUp = false;
    bool m_bSettleCheckStarted = false;
    bool m_bGrabbed = false;
    bool m_bKeepWeaponOut = false;
    bool m_bInsideAnchorPoint = false;
    unsigned int m_uCurrentVolumeGuid = kuNoGuid;
    bool m_bSearching = false;
    float m_fMarkupVisibility = 1.0f;
    bool m_bMarkupFlagA = false;
    bool m_bMarkupFlagB = false;
    bool m_bInsideSeveralVisionRestrictions = false;
    Tolva_Vector_3 m_xPlayerLastSeen{0.0f, 0.0f, 0.0f};
    bool m_bStowRequested = false;
    Tolva_Vector_3 m_xRotationAxis{0.0f, 1.0f, 0.0f};
    unsigned int m_uOnGround = 0;
    float m_fBodyguardMultiplier = 1.0f;
    bool m_bBodyguardSpeedUp = false;
    bool m_bBodyguardSlowDown = false;
    bool m_bMovementDirectionForced = false;
    float m_fFallStartHeight = 0.0f;
    float m_fFallHeight = 0.0f;
    float m_fFallPendingTime = 0.0f;
    float m_fFallTime = 0.0f;
    Tolva_Matrix_3x3 m_xRestingOrientation;
    float m_fRescueKeptFloat = 0.0f;
    Tolva_Vector_3 m_axRescuePositions[2];
    unsigned short m_usVehicleSeat = kusNoVehicleSeat;
    unsigned char m_ucDesignerFlags = 0;
    unsigned char m_ucVariation = 0;
    unsigned int m_uActorHash = 0;
    unsigned int m_auSkinHashes[6] = {};
    unsigned int m_uSkinSeed = 0;
    unsigned int m_uElementsHash = 0;
    unsigned int m_auAppearanceHashes[3] = {0, 0, 0};
    int m_iAppearanceInteger = 0;
    unsigned int m_uKeptWordA = 0;
    unsigned int m_uBoobyTrapGuid = kuNoGuid;
    float m_fMaximumHealth = 100.0f;
    float m_fHealthLastSeen = 100.0f;
    float m_fRegenerableHealthCeiling = 100.0f;
    float m_fPostBulletCamInvulnerability = 1.0f;
    int m_iReviveVariation = 0;
    float m_afKeptTuning[4] = {0.0f, 15.0f, 0.0f, 0.0f};
    float m_fIncapacitationTime = 20.0f;
    float m_fIncapacitationDuration = 20.0f;
    float m_fReviveDuration = 0.0f;
    float m_afReviveTuning[3] = {1.0f, 1.0f, 5.0f};
    unsigned int m_uAIControlGamesceneNodeGuid = kuNoGuid;
    unsigned int m_uGamesceneGuid = kuNoGuid;
    float m_fGamesceneExitAngle = 0.0f;
    unsigned int m_uLastInteractionContainerGuid = kuNoGuid;
    unsigned int m_uSpawnValue = 0;
    float m_fCorpseSearchModifier = 0.0f;
    unsigned int m_uTurretGuid = kuNoGuid;
    ZT_Actor_RescueFlags m_xRescueFlags;
    unsigned int m_uDismountingVehicleGuid = kuNoGuid;
    unsigned int m_uSpawnerGuid = kuNoGuid;
    bool m_bSpawnedBySpawner = false;
    float m_fLightScaleFactor = 0.0f;
    unsigned int m_uCorpseItemCount = 0;
    struct CorpseItem
    {
        unsigned int uItemHash = 0;
        float fRevealTime = -1.0f;
        unsigned int uQuantity = 0;
    };
    CorpseItem m_axCorpseItems[kuMaxCorpseItems];
    float m_afCorpseSearchProgress[2] = {0.0f, 0.0f};
    bool m_abCorpseBools[2] = {false, false};
    bool m_bCarriedByPlayer = false;
    bool m_bNamedPlayerOnly = false;
    bool m_bNeedsUpdate = false;
    bool m_bWaypointWeightsModified = false;
    bool m_bKnockOutPending = false;
    bool m_bForceFullDamage = false;
    bool m_bPendingNonLethalMeleeHit = false;
    bool m_bDeadBodySettle = false;
    float m_fTimeOfLastDamage = -1.0f;
    bool m_bInAirlock = false;
    bool m_bHiddenFromAITargeting = false;
    unsigned short m_usPhysicsHandlerCreationWord = 0;
    bool m_bClientPhysicsHandler = false;   // the handler is the client half's, lent
    bool m_bPlayerInitialiseMessageSent = false;
    bool m_bAITargetRegistrationSuppressed = false;
    bool m_bRegisteredAsAITarget = false;
    std::unique_ptr<ZT_Actor_RelocationBonusHandler> m_pxRelocationBonusHandler;
    unsigned int m_uExtCtrlRequests = 0;
    int m_iBehaviourDressingAnimation = 0;
    float m_afDressingTimers[2] = {0.0f, 0.0f};
    float m_fDressingParameter = 0.0f;
    std::vector<unsigned char> m_aucMoveData;
    unsigned int m_uIgnoredBodyGuid = kuNoGuid;
    unsigned int m_auAppearanceWords[13] = {};
    Tolva_Animation_Layer_SaveData m_xAnimSaveData;
    Tolva_Animation_Layer_StateRecord m_xSavedLayerStates;
    SavedClientFacing m_xSavedClientFacing;
    bool m_bSavedBodyRig = false;
    ZT_BodyRig_State m_xSavedBodyRig;
    bool m_bSavedCameraHandler = false;
    std::unique_ptr<SavedShownPose> m_pxSavedShownPose; // held only from a read record until taken
    SavedClientStance m_xSavedClientStance;
    ZT_Camera_HandlerState m_xSavedCameraHandler;
    unsigned int m_uPerkInteger = 0;
    float m_afPerkFloats[2] = {1.0f, 1.0f};
    unsigned char m_ucPerkByte = 0;
    int m_iHeadLookState = 0;
    Tolva_Vector_3 m_xHeadLookDirection{0.0f, 0.0f, 0.0f};
    bool m_bNavigationLock = false;
    unsigned int m_auEnemyTypeHashes[2] = {0, 0};
    bool m_bAIIncapacitated = false;
    unsigned int m_uTeamValue = 0;
    bool m_bSceneryInCover = false;
    unsigned int m_uRepairingVehicleGuid = kuNoGuid;
    float m_fHeartRate = 60.0f;
    int m_aiKeptIndices[2] = {-1, -1};
    bool m_abMirrored[8] = {};   // A, B, C, D, E, F, G, H
    int m_iKeptIntD = 0;
    unsigned int m_uKeptGuidE = kuNoGuid;
    float m_fKeptFloatC = 0.0f;
    unsigned int m_uDressingPending = 0;
    bool m_bBlueprintBool = false;
    Tolva_Vector_3 m_xFacingDirection{0.0f, 0.0f, 0.0f};
    float m_fCommandTime = 0.0f;
    float m_fLastForceStateTime = -1.0f;
    float m_fFlagPickUpTime = 0.0f;
    unsigned int m_uAimMoveType = 0;
    unsigned int m_uAimMoveVariant = 0;
    float m_fAimMoveAngle = 0.0f;
    float m_fLowVisibilityScale = 1.0f;
    float m_fAwareness = 0.0f;
    unsigned int m_uReviverGuid = kuNoGuid;
    unsigned int m_uReviveTargetGuid = kuNoGuid;
    float m_fReviveTimeLeft = 0.0f;
    LightSampling m_xLightSampling;
    LightValues m_xLightValues;
    bool m_bBodyLockRefresh = false;
    unsigned int m_uLoudestSoundKind = 0;
    bool m_bNoVehicle = true;
    bool m_bLuminanceBonesCaptured = false;
    bool m_bSequencePlaying = false;
    unsigned int m_uLadderAttractor = 0;
    float m_fLastReviveTime = -1.0f;
    std::unique_ptr<ZT_EntityDamage_RequestVictim> m_pxLastDamage;
    int m_iMeleeState = 0;
    unsigned int m_uMeleeTargetGuid = kuNoGuid;
    unsigned int m_uMeleeAttackerGuid = kuNoGuid;
    int m_iMeleeType = 0;
    float m_fMeleeCooldown = 0.0f;
    unsigned int m_uCorpseSearchClaimant = kuNoGuid;
    unsigned int m_uPendingHealthRestores = 0;
    int m_iLastInteractState = 0;
    unsigned char m_aucAnimTemplateData[kuAnimTemplateBytes] = {};
    void HandleConversion(Tolva_Message const* pxMessage);
    void HandleAnimTemplateData(Tolva_Message const* pxMessage);
    void HandleUseTurret(Tolva_Message const* pxMessage);
    void HandleLeaveTurret(Tolva_Message const* pxMessage);
    void HandleRegisterLKPDetection(Tolva_Message const* pxMessage);
    void HandleProjectileLaunch(Tolva_Message const* pxMessage);
    void HandleAmmoCrate(Tolva_Message const* pxMessage);
    void HandleTraversalData(Tolva_Message const* pxMessage);
    void HandleNearMiss(Tolva_Message const* pxMessage);
    bool IsGrabOfAnotherCarriersBody(Tolva_Message const* pxMessage) const;
    void HandlePickup(Tolva_Message const* pxMessage);
    void HandleFlagPickup(unsigned int uPickupGuid, unsigned char ucFlagByte);
    void HandleBoobyTrap(Tolva_Message const* pxMessage);
    bool IsWithinUseDistance(unsigned int uGuid) const;
};
