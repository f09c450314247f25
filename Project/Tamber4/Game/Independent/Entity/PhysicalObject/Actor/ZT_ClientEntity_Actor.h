#pragma once
// ZT_ClientEntity_Actor: the client (presenting) half of a human character
// (entity class 0x8001; player characters use the same class). One class
// serves AI soldiers, the local player's character and other players'
// characters; which one an actor is, is decided after creation:
//
//   create message 169 -> ReadFromClientCreateStream -> PostCreateInitialise
//   MakeAI(guid)        AI flag, AI direction interpolator, a type-2 body
//                       (none in the process that runs the server)
//   MakePlayer(guid)    player flag; the local player also gets the HUD,
//                       weapon-upgrade, move-tests, heart-rate and defuse
//                       handlers and a type-1 body; every player a ghost image
//   DisconnectPlayer()  guid 999, the local flag and the player handlers go
//   168 updates         ProcessClientUpdate (ZT_Message_Actor_ClientUpdate.h)
//
// The actor owns its handler objects and deletes each one it holds when it
// is destroyed (animation, flinch, HUD, weapon-upgrade, physics, move tests,
// heart rate, ghost image, direction interpolators, then the defuse
// system). The handler classes that are not built yet are made through
// ZT_ClientActor_Neighbours, which tests replace with a recording fake.
//
// Every client actor is listed by guid (FindActor, 128 buckets); the list's
// change flag tells the workers that walk actors to rebuild their caches.
//
// The fall-damage tables are class data, filled once at start-up
// (IntialiseFallTypesData). The body-part tables of the body rig (bone
// numbers 0 to 134) and the actor's small enumerations are class data too.
//
// Threads: main thread (creation, messages, role changes, destruction); the
// list and the tables are read by workers between those.
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_RescueFlags.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerActor_ClientFacts.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_ClientEntity_PhysicalObject.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_FocusInfoHandler.h"
#include "Tolva/Independent/Entity/Tolva_EntityFindCache.h"

#include <cstdint>

enum ZT_BODY_PART : int;
enum class ZT_ClientActor_HandlerKind : unsigned char;
class ZT_Actor_InputHandler;
class ZT_Camera_Handler;
class ZT_Actor_HeartRateHandler;
struct ZT_ClientActor_Handler;
struct ZT_Message_Actor_ClientUpdate;
class Tolva_Animation_Layer_SaveData;
class Tolva_AnimationFromPose_RootPosAndOriFunctor;
class Tolva_AnimLayer_SequenceData_Base;
class ZT_Animation_Layer_SequenceManager;
class ZT_Direction_Interpolator;
struct ZT_BodyRig_State;
struct Tolva_PosAndOriInterpolator_State;
template <class T>
class Tolva_DynamicBVH;
class Tolva_Blueprint;
class Tolva_Attractor_Compiled;
class Tolva_Value;
class Tolva_Recon_Report;
class ZT_EntityDamage_ApplyToEntity;
class ZT_ClientActor_DamageNeighbours;
class ZT_Actor_PhysicsObjectHandler;
class ZT_Actor_Pickups;
class ZT_Actor_Pickups_Neighbours;
class ZT_ClientActor_Pickups;
class ZT_Actor_CorpseSearch;
class ZT_Actor_DefuseSystem;
struct ZT_CorpseSearch_Corpse;
struct ZT_PickupCandidate;
template <class T>
class Tolva_Interpolator_RotateVector;
template <class T>
class Tolva_EntityHashTable;

class ZT_ClientEntity_Actor : public ZT_ClientEntity_PhysicalObject
{
public:
    // Index into the actor's 18 vocal sound events; 0-8 by priority (lower
    // interrupts higher), 8 and above only for the local player.
    enum ZT_VocalEvent : int
    {
        ZT_VOCALEVENT_DEATH_SUDDEN = 0,
        ZT_VOCALEVENT_DEATH_WHOLEBODY = 1,
        ZT_VOCALEVENT_DEATH = 2,
        ZT_VOCALEVENT_INCAPACITATED = 3,
        ZT_VOCALEVENT_PAIN = 4,
        ZT_VOCALEVENT_OPTICAL_EXIT = 8,
        ZT_VOCALEVENT_OPTICAL_ENTER = 9,
        ZT_VOCALEVENT_EXHALE = 10,
        ZT_VOCALEVENT_HOLD_BREATH = 11,
        ZT_VOCALEVENT_EXERTION = 12,
        ZT_VOCALEVENT_RECOVER = 13,
        ZT_VOCALEVENT_NONE = 18,    // also the table size
    };
    enum ZT_AuralMode : int
    {
        ZT_AURALMODE_NORMAL = 0,
        ZT_AURALMODE_LISTENING = 1,
    };
    // Who asks for the aim direction; the lowest with a usage decides. A
    // value above 3 is ignored by every setter.
    enum AimDirectionRequester : int
    {
        AIM_REQUESTER_MOVE = 0,
        AIM_REQUESTER_RESERVED = 1,
        AIM_REQUESTER_COVER = 2,
        AIM_REQUESTER_STANCE = 3,
        AIM_REQUESTER_COUNT = 4,
    };
    enum AimDirectionUsage : int
    {
        AIM_USAGE_NONE = 0,
        AIM_USAGE_RETURN_TO_BODY = 1,
        AIM_USAGE_TRACK_TARGET = 2,
        AIM_USAGE_HOLD = 3,
        AIM_USAGE_CAMERA_LIMITED = 4,
    };
    enum AimLimitDirection : int
    {
        AIM_LIMIT_ALL = -1,    // setters only
        AIM_LIMIT_UP = 0,
        AIM_LIMIT_DOWN = 1,
        AIM_LIMIT_LEFT = 2,
        AIM_LIMIT_RIGHT = 3,
    };

    // Body part of a bone of the body rig; 18 above 134. With head detail a
    // head bone gives its fine region (13-17), without it 8.
    static ZT_BODY_PART GetBodyPartFromBoneID(int iBone, bool bHeadDetail);
    // Bones listed for parts 0-16 (0 for 17 and above), and the i-th of them
    // (-1 out of range).
    static int GetNumberOfBonesForBodyPart(int iPart);
    static int GetBoneIDFromBodyPartIndex(int iPart, int iIndex);
    // One representative bone of parts 0-12; -1 otherwise.
    static int GetAnyBoneIDFromBodyPart(int iPart);

    // Actions of the control maps that are locked in the level's first area.
    static bool IsInputDisabledInFirstArea(unsigned int uAction);

    // ---- constants -----------------------------------------------------
    static constexpr unsigned short kusClassID = 0x8001;
    static constexpr unsigned int kuNumVocals = 18;
    static constexpr unsigned int kuNumFallTypes = 2;
    static constexpr unsigned int kuNumFallClasses = 5;
    static constexpr unsigned int kuNumHandlerKinds = 9;
    // Role flags.
    static constexpr unsigned int kuRoleDefault = 0x3u;
    static constexpr unsigned int kuRolePlayer = 1u << 2;
    static constexpr unsigned int kuRoleLocalPlayer = 1u << 3;
    static constexpr unsigned int kuRoleAI = 1u << 4;
    static constexpr unsigned int kuRoleSpeedChanged = 1u << 6;
    static constexpr unsigned int kuRoleDeadBody = 1u << 8;
    static constexpr unsigned int kuRoleRagdollMade = 1u << 9;
    static constexpr unsigned int kuRoleFatalFall = 1u << 11;
    static constexpr unsigned int kuRolePositionFromServer = 1u << 15;
    static constexpr unsigned int kuRoleDeathAnimation = 1u << 17;
    static constexpr unsigned int kuRoleOnGamescene = 1u << 18;
    static constexpr unsigned int kuRoleMirroredA16 = 1u << 20;
    static constexpr unsigned int kuRoleRagdolledOnDisconnect = 1u << 21;
    static constexpr unsigned int kuRoleDeathPlayedAtCreation = 1u << 22;
    // State flags.
    static constexpr unsigned int kuStateWeaponStowed = 1u << 6;
    static constexpr unsigned int kuStateCarryingFlag = 1u << 14;
    static constexpr unsigned int kuStateCarryingBody = 1u << 23;
    static constexpr unsigned int kuStateCanPickUp = 1u << 25;
    // Interaction flags.
    static constexpr unsigned int kuInteractKeepFallStart = 1u << 10;
    static constexpr unsigned int kuInteractRescuePickUp = 1u << 29;
    static constexpr unsigned int kuInteractBeingCarried = 1u << 30;
    static constexpr unsigned int kuInteractTopThree = 0xE0000000u;
    // Collision flags.
    static constexpr unsigned short kusCollisionDefault = 0x0104;
    static constexpr unsigned short kusCollisionPlayerOwned = 0x0800;
    static constexpr unsigned int kuCollisionGroupsPlayer = 2;
    static constexpr unsigned int kuCollidesWithPlayer = 0xFFFFF757u;
    static constexpr unsigned int kuCollisionGroupsAI = 4;
    static constexpr unsigned int kuCollidesWithAI = 0xFFFFF643u;
    static constexpr float kfInverseMass = 0.0125f;
    static constexpr float kfGravityScale = 2.0f;
    static constexpr unsigned int kuLocalDescriptor = 0xD1FC336Fu;
    static constexpr unsigned int kuOtherDescriptor = 0x86294217u;
    static constexpr unsigned int kuCarryNone = 4;
    static constexpr unsigned int kuNoStanceRequest = 4;
    static constexpr unsigned int kuStanceIncapacitated = 3;
    // The blueprint type of the player tuning ("Player").
    static constexpr unsigned int kuPlayerBlueprintType = 0xC53E9AE1u;
    static constexpr unsigned int kuCarryCarrying = 2;
    static constexpr unsigned int kuNoVehicle = 63;
    static constexpr float kfPositionHold = 0.8f;

    // ---- creation and destruction ---------------------------------------
    explicit ZT_ClientEntity_Actor(unsigned short usClassID, unsigned int uGuid);
    ~ZT_ClientEntity_Actor() override;
    // The class registry's creation from the create message (class 0x8001).
    static Tolva_Entity* Create(Tolva_Message const* pxMessage);
    static ZT_ClientEntity_Actor* FindActor(unsigned int uGuid);
    // The same through a lookup the caller keeps (Tolva_EntityFindCache.h).
    static ZT_ClientEntity_Actor* FindActor(unsigned int uGuid, Tolva_EntityFindCache& rxCache);
    static Tolva_EntityHashTable<ZT_ClientEntity_Actor>& GetList();
    static bool HasListChanged() { return s_bListHasChanged; }
    static void ClearListChanged() { s_bListHasChanged = false; }
    static void CreateConsoleVars();
    static void RemoveConsoleVars();

    bool HandleMessage(Tolva_Message const* pxMessage) override;
    // The actor's create run (ZT_Actor_CreateStream.h, at most 1,300
    // bytes): the head, the physical object's data, the body; a run that is
    // cut short or longer than it may be is refused whole with a console line.
    bool ReadFromClientCreateStream(Tolva_Chunk_Stream& rxStream, float fTime) override;
    using ZT_ClientEntity_PhysicalObject::ReadFromClientCreateStream;
    void PostCreateInitialise() override;
    void PreDestructionShutdown() override;
    void InitialiseFromBlueprint(Tolva_Blueprint const& rxBlueprint) override;
    void InitialiseVocalsFromBlueprint(unsigned int uTypeHash, unsigned int uBlueprintHash);
    void InitialiseCharacterSkillTreePerks();

    // ---- role ----------------------------------------------------------
    void MakePlayer(unsigned int uPlayerInfoGuid);
    // The guid of the first client player info whose actor is this one.
    void MakePlayer();
    void MakeAI(unsigned int uPlayerInfoGuid);
    void DisconnectPlayer();
    // The create stream marks the local player's actor.
    void SetLocalPlayer(bool bLocal) { SetRoleFlag(kuRoleLocalPlayer, bLocal); }

    bool IsPlayer() const final { return (m_uRoleFlags & kuRolePlayer) != 0; }
    bool IsLocalPlayer() const final { return (m_uRoleFlags & kuRoleLocalPlayer) != 0; }
    bool IsAIActor() const final { return (m_uRoleFlags & kuRoleAI) != 0; }
    bool IsADeadBody() const override { return (m_uRoleFlags & kuRoleDeadBody) != 0; }
    bool IsIncapacitated() const override { return m_uStance == kuStanceIncapacitated; }
    // AI: whether this process runs the server; players: IsLocalPlayer.
    bool IsLocalActor() const;
    unsigned int GetPlayerInfoGuid() const override { return m_uPlayerInfoGuid; }
    unsigned int GetLastPlayerInfoGuid() const { return m_uLastPlayerInfoGuid; }
    void* GetAnimationHandler() const override { return Handler(kHandlerAnimation); }
    Tolva_Vector_3 GetAimDirection() const override { return m_xAimDirection; }

    // ---- physics -------------------------------------------------------
    // A gamescene borrows the body: both leave the actor until Return.
    void AcquirePhysicsHandler(ZT_Actor_PhysicsObjectHandler*& rpxHandler, Tolva_Physics_Object*& rpxObject);
    void ReturnPhysicsHandler(ZT_Actor_PhysicsObjectHandler*& rpxHandler, Tolva_Physics_Object*& rpxObject);
    void SetPlayerOnGS2(bool bOn);
    unsigned int GetDefaultCollisionDescriptor() const { return IsLocalPlayer() ? kuLocalDescriptor : kuOtherDescriptor; }
    void SetActorCollisionDescriptor(unsigned int uLocalHash, unsigned int uOtherHash);
    void DestroyMovementSystem();
    // An actor owns no movement system: its context actions play as the
    // animation layer's context sequences, so it never has a move.
    bool InitialiseMovementSystem() override { return false; }
    ZT_Actor_PhysicsObjectHandler* GetPhysicsObjectHandler() const { return m_pxPhysicsHandler; }
    Tolva_Physics_Object* GetPhysicsObject() const { return m_pxPhysicsObject; }
    // The handle of the handler's body (the one probes leave out as the
    // actor's own), else the physical object's own body's.
    int GetPhysicsObjectHandle() const override;

    // ---- skin elements ---------------------------------------------------
    // The create stream's element set (a blueprint of kuSkinElementSetType):
    // every element of its numbered list "Element" is shown, and of its list
    // "OptionalElement" each whose bit (its index) is set in the guid's mask.
    // Nothing without an animation or the blueprint.
    void ApplySkinElementLists(unsigned int uBlueprintHash);
    static unsigned int GetOptionalSkinElementMask(unsigned int uGuid);
    static constexpr unsigned int kuSkinElementSetType = 0xD26329EFu;
    static constexpr unsigned int kuOptionalSkinElementSalt = 0x37FE82A1u;

    // ---- moves and bodies ----------------------------------------------
    // Sends the stored move again (message 199 to this actor).
    void RestoreMove();
    void MakeRagdollForStartDead();
    unsigned int SelectDeadBodyAnimationHash() const;
    // Hands the template handler (when there is one) a record that names
    // the invalid template, so that whatever it plays stops.
    void InvalidateAnimTemplateData();

    // ---- updates -------------------------------------------------------
    void ProcessClientUpdate(ZT_Message_Actor_ClientUpdate const& rxUpdate, float fTime, bool bTakePosition);
    // How many client updates (168) the actor has taken since its creation.
    unsigned int GetClientUpdatesTaken() const { return m_uClientUpdatesTaken; }
    void SetObstacleTraversalStateFromClientUpdate(unsigned int uState);
    void SetAimDirection(Tolva_Vector_3 const& rxDirection, float fTime);

    // ---- fall data -----------------------------------------------------
    static void IntialiseFallTypesData();
    static void InitialiseFallDamageBPHelper(unsigned int uFallType, unsigned int uBlueprintHash);
    static float GetFallThreshold(unsigned int uType, unsigned int uClass);
    static float GetFallDamage(unsigned int uType, unsigned int uClass);
    static float GetImpactCamMinOffset(unsigned int uType, unsigned int uClass);
    static unsigned int GetFallShake(unsigned int uType, unsigned int uClass);
    static float GetADSDropFallingTimeThreshold(unsigned int uType) { return uType < kuNumFallTypes ? s_afADSDropFallingTime[uType] : 0.0f; }
    static float GetImpactAnimHeightThreshold(unsigned int uIndex) { return uIndex < 4 ? s_afImpactAnimHeightThresholds[uIndex] : 0.0f; }
    static unsigned int GetFallDamageBPIndex() { return s_ucFallDamageBPIndex; }
    static void Test_ResetFallData();

    // ---- state ---------------------------------------------------------
    // The values the create stream hands over before PostCreateInitialise.
    struct CreateHandOver
    {
        unsigned int uDeadBodyAnimationHash = kuNoGuid;
        unsigned int uTurretGuid = kuNoGuid;
        unsigned int uStoredMove = 0;
        bool bMoveInProgress = false;
        bool bEquipmentKept = false;
        bool bLyingStill = false;
    };
    CreateHandOver& GetCreateHandOver() { return m_xHandOver; }
    unsigned int GetRoleFlags() const { return m_uRoleFlags; }
    unsigned int GetStateFlags() const { return m_uStateFlags; }
    unsigned int GetInteractionFlags() const { return m_uInteractionFlags; }
    void SetInteractionFlags(unsigned int uFlags) { m_uInteractionFlags = uFlags; }
    void SetStateFlags(unsigned int uFlags) { m_uStateFlags = uFlags; }
    void SetRoleFlag(unsigned int uBit, bool bOn) { m_uRoleFlags = bOn ? m_uRoleFlags | uBit : m_uRoleFlags & ~uBit; }
    unsigned short GetCollisionFlags() const { return m_usCollisionFlags; }
    // Null for a kind past the last (asked several times a frame: inline).
    ZT_ClientActor_Handler* GetHandler(ZT_ClientActor_HandlerKind eKind) const
    {
        unsigned int const uSlot = static_cast<unsigned int>(eKind);
        return uSlot < kuNumHandlerKinds ? m_apxHandlers[uSlot] : nullptr;
    }
    Tolva_Interpolator_RotateVector<Tolva_Vector_3>* GetPlayerDirectionInterpolator() const { return m_pxPlayerDirection; }
    float GetMaximumHealth() const { return m_fMaximumHealth; }
    unsigned int GetLoadout() const { return m_uLoadout; }
    unsigned int GetAnimationSet() const { return m_uAnimationSet; }
    float GetIncapacitatedTime() const { return m_fIncapacitatedTime; }
    float GetResuscitationTime() const { return m_fResuscitationTime; }
    float GetDamageHandlingThreshold() const { return m_fDamageHandlingThreshold; }
    float GetExplosiveResistance(unsigned int uStance) const { return uStance < 3 ? m_afExplosiveResistance[uStance] : 1.0f; }
    // Forced for every actor by the server actor's switch, or its own flag.
    bool IsNonLethalMelee() const;
    // The local player's input handler when this is its actor, else null.
    ZT_Actor_InputHandler* GetInputHandler() const;
    // The equipment's aiming state 2 or 3 (2 only: without the optic).
    bool IsAimingDownSights(bool bVisible) const;
    bool IsAimingDownSightsWithoutOptical(bool bVisible) const;
    float GetTargetingRadius(bool bOuter) const { return bOuter ? m_fOuterTargetingRadius : m_fInnerTargetingRadius; }
    // The nearest living, upright actor hostile to the player whose outer
    // targeting sphere (around its chest) the ray passes within the
    // distance; guid 999 and false when none. The inner factor is 0 inside
    // the inner sphere and grows to 1 at the outer one. Reads other actors
    // only: safe from threaded updates.
    static bool TestRayAgainstTargetingSpheres(Tolva_Vector_3 const& rxOrigin, Tolva_Vector_3 const& rxDirection, float fMaxDistance,
                                               unsigned int uIgnoredGuid, unsigned int& ruGuid, float& rfDistance, float& rfInnerFactor);
    // clamp((offset - inner) / (outer - inner), 0, 1); 0 for equal radii.
    static float GetInnerTargetingFactor(float fOffset, float fInner, float fOuter);
    unsigned int GetVocal(unsigned int uEvent) const { return uEvent < kuNumVocals ? m_auVocals[uEvent] : 0u; }
    float GetVocalTiming(unsigned int uIndex) const { return uIndex < 2 ? m_afVocalTimings[uIndex] : 0.0f; }
    // Perks: 0 heart rate, 1 the second, 2 crate/corpse items, 3 move tests,
    // 4 defuse, 5 heart-rate handler, 6 HUD.
    float GetPerkMultiplier(unsigned int uIndex) const { return uIndex < 7 ? m_afPerkMultipliers[uIndex] : 1.0f; }
    float GetCrateCorpseSetting() const { return m_fCrateCorpseSetting; }
    unsigned char GetPerkValue() const { return m_ucPerkValue; }
    unsigned char GetRandomValue() const { return m_ucRandomValue; }
    unsigned int GetVehicleType() const { return m_uVehicleType; }
    unsigned int GetPassengerType() const { return m_uPassengerType; }
    void SetVehicle(unsigned int uType, unsigned int uPassenger) { m_uVehicleType = uType & 63u; m_uPassengerType = uPassenger & 63u; }
    // The vehicle a vehicle-passenger sequence named (999 while either
    // vehicle field says no vehicle).
    unsigned int GetVehicleGuid() const;
    void SetVehicleGuid(unsigned int uGuid) { m_uVehicleGuid = uGuid; }
    // What the server half's worker reads of this half, set aside on the
    // main thread once the frame's main-thread steps (the entities', the
    // layers', the animations' and the moves' updates) are over, before the
    // workers' entity step (bSet: once set aside).
    struct ServerFacts
    {
        bool bSet = false;
        unsigned int uVehicleGuid = kuNoGuid;
        bool bMountingOrDismounting = false;
        bool bSequenceActive = false;
        bool bBetweenStances = false;
        bool bSequencePositionsActor = false;   // the active sequence manager sets the position directly
        int iStance = 2;
        // The server movement's drivers, ladder and animation velocities
        // (each flag: there was one to set aside).
        bool bDrivers = false;
        bool bLadder = false;
        bool bAnimVelocity = false;
        bool bAnimTurn = false;
        float fAnimYawSpeed = 0.0f;
        Tolva_Vector_3 xAnimVelocity{0.0f, 0.0f, 0.0f};
        Tolva_Vector_3 xAnimTurnAxis{0.0f, 1.0f, 0.0f};
        // The chest as the last marker step stored it: this half's worker
        // stores the next one while the server half's worker reads this.
        Tolva_Vector_3 xChest{0.0f, 0.0f, 0.0f};
        // The root attachment an attached actor takes its place from, read
        // here so the server half's worker never refreshes the parent
        // animation's attachment cache while this half's worker writes it.
        bool bRootAttachment = false;
        Tolva_Vector_3 xRootPosition{0.0f, 0.0f, 0.0f};
        Tolva_Matrix_3x3 xRootOrientation;
        ZT_ServerActor_MovementDrivers xDrivers;
        ZT_ServerActor_LadderFacts xLadder;
    };
    void SetAsideServerFacts();
    // Every live client actor's, as the step before the workers' entity
    // step ("ZT Actor Server Facts").
    static void SetAsideAllServerFacts();
    ServerFacts const& GetSetAsideServerFacts() const { return m_xServerFacts; }
    unsigned int GetCarryState() const { return m_uCarryState; }
    unsigned int GetStance() const { return m_uStance; }
    unsigned int GetMovementSpeed() const { return m_uMovementSpeed; }
    unsigned int GetCoverState() const { return m_uCoverState; }
    // The local player leaving cover (unless state flag 17 is set) fires
    // level action 0x0E2A75CF and clears state flags 1 and 2; entering cover
    // from none fires 0x6D53A157. The state is stored either way.
    void SetCoverState(unsigned int uState);
    static constexpr unsigned int kuActionLeftCover = 0x0E2A75CFu;
    static constexpr unsigned int kuActionEnteredCover = 0x6D53A157u;
    // Kept only when it moves by a squared distance of at least 1e-6.
    void SetCoverNormal(Tolva_Vector_3 const& rxNormal);
    // Cover emergence: the emerge-possible bits (state flags 1 left, 2
    // right) and the emerged bit (17) the cover tests write, and the window
    // and end-of-cover flags.
    void SetEmergePossible(bool bLeft, bool bRight);
    bool IsEmergePossibleLeft() const { return (m_uStateFlags & kuStateEmergeLeft) != 0; }
    bool IsEmergePossibleRight() const { return (m_uStateFlags & kuStateEmergeRight) != 0; }
    void SetEmergedFromCover(bool bEmerged);
    bool HasEmergedFromCover() const { return (m_uStateFlags & kuStateEmerged) != 0; }
    // The move in progress is the cover emerge (context value 11), or the
    // emerge sequence 0xF8931F21 is active.
    bool IsEmergingFromCover() const;
    struct CoverFlags
    {
        bool bAtWindow = false;
        bool bWindowSpace = false;
        bool bEndOfCover = false;
    };
    CoverFlags const& GetCoverFlags() const { return m_xCoverFlags; }
    void SetCoverFlags(CoverFlags const& rxFlags) { m_xCoverFlags = rxFlags; }
    static constexpr unsigned int kuStateEmergeLeft = 1u << 1;
    static constexpr unsigned int kuStateEmergeRight = 1u << 2;
    static constexpr unsigned int kuStateEmerged = 1u << 17;
    static constexpr unsigned int kuSequenceCoverEmerge = 0xF8931F21u;
    Tolva_Vector_3 const& GetCoverNormal() const { return m_xCoverNormal; }
    // Traversal states that enter an obstacle: 1, 4, 6, 13, 16, 17, 18, 19.
    static bool IsTraversalEntryState(unsigned int uState) { return uState < 20 && ((0xF2052u >> uState) & 1u) != 0; }
    // The impact class of a landing after that fall: the largest of 3, 2, 1
    // whose impact-animation height it reaches, else 0.
    static unsigned int GetImpactClass(float fFallDistance);
    unsigned int GetTraversalState() const { return m_uTraversalState; }
    unsigned int GetMountedTurret() const { return m_uMountedTurret; }
    // Set by the turret moves once the actor is on (or off) the turret.
    void SetMountedTurret(unsigned int uGuid) { m_uMountedTurret = uGuid; }
    // The turret the move tests' turret check offers (999: none).
    unsigned int GetTurretToMount() const { return m_uTurretToMount; }
    void SetTurretToMount(unsigned int uGuid) { m_uTurretToMount = uGuid; }
    // A turret whose occupier died lets go of both guids.
    void ClearTurretGuids()
    {
        m_uMountedTurret = kuNoGuid;
        m_uTurretToMount = kuNoGuid;
    }
    unsigned int GetAlertState() const { return m_uAlertState; }
    unsigned int GetControlBits() const { return m_ucControlBits; }
    // Another actor's player direction, where it has one.
    Tolva_Vector_3 GetCameraDirection() const;
    // Its body rig's state, for a save (false: it has no rig).
    bool GetBodyRigState(ZT_BodyRig_State& rxOut) const;
    // An AI half's pose shown this frame and its interpolator's ring, for a
    // save (false: not an AI half, no interpolator, or a ring too long).
    bool GetShownPose(Tolva_Vector_3& rxPosition, Tolva_Matrix_3x3& rxOrientation, Tolva_Vector_3& rxVelocity,
                      Tolva_PosAndOriInterpolator_State& rxRing) const;
    // The local player's camera handler when this is the local player's
    // actor, else null.
    ZT_Camera_Handler const* GetCameraHandler() const;
    // Where this actor's camera is and how it is turned (third axis
    // forward): the local player's camera once its handler has published a
    // pose, else the actor's presented position and orientation.
    void GetCameraPosAndOri(Tolva_Vector_3& rxPosition, Tolva_Matrix_3x3& rxOrientation) const;
    Tolva_Vector_3 const& GetMovementDirection() const { return m_xMovementDirection; }
    Tolva_Vector_3 const& GetFacingDirection() const { return m_xFacingDirection; }
    Tolva_Animation_Layer_SaveData const* GetLayerSaveData() const { return m_pxLayerSaveData; }
    // The actor's own full-body layer handler with its sequence manager
    // (ZT_ClientEntity_Actor_Sequences.cpp): made once the animation handler
    // has its animation and the animation set names a full-body graph,
    // restored from the layer save data, shut down with the actor.
    void CreateSequenceLayerHandler();
    void ShutdownSequenceLayerHandler();
    // The layer handler let go and a new one made on the graph's full-body
    // data, with a sequence manager (none without that graph).
    void RenewSequenceLayerHandler(unsigned int uGraphHash);
    // The layer handler a carried body rides on: its own, apart from the
    // actor's layer handler (which keeps answering the actor's messages), on
    // the full-body graph, with a sequence manager and its clip phase-locked
    // (flag 0x40000); queued with the actor's frame, let go with the actor.
    // False without the animation or the graph (a new one replaces the old).
    bool CreateCarriedLayerHandler(unsigned int uGraphHash);
    void DestroyCarriedLayerHandler();
    Tolva_Animation_Layer_Handler* GetCarriedLayerHandler() const { return m_pxCarriedLayerHandler; }
    // The layer handler's manager (null: none, or not the game's).
    ZT_Animation_Layer_SequenceManager* GetSequenceManager() const;
    // The context-sequence data kept as the pending continuation (owned;
    // null: none). Setting one frees the one kept before.
    Tolva_AnimLayer_SequenceData_Base* GetPendingSequenceData() const { return m_pxPendingSequenceData; }
    void SetPendingSequenceData(Tolva_AnimLayer_SequenceData_Base* pxData);
    unsigned int GetCarriedBodyGuid() const { return m_uCarriedBodyGuid; }
    // The body and second skin its server half chose, as its create stream
    // brought them (0 until one is read): a machine without the server
    // half dresses the actor from these.
    unsigned int GetCreateStreamSkinHash(unsigned int uSlot) const { return uSlot < 2 ? m_auCreateStreamSkinHashes[uSlot] : 0u; }
    // The three flag bits of the gamescene template record its create
    // stream brought (bits 0-2; 0 until one is read). The flinch reads its
    // kill-protected and flinch-immune pairs from them.
    unsigned int GetCreateStreamTemplateFlags() const { return m_uCreateStreamTemplateFlags; }
    unsigned int GetCarrierGuid() const { return m_uCarrierGuid; }
    void SetMovementDirection(Tolva_Vector_3 const& rxDirection) { m_xMovementDirection = rxDirection; }
    // The local player's input sets these (its commands carry them to the server half).
    // A change sets the speed-changed flag; the speed before the first
    // change since the flag cleared is remembered.
    void SetMovementSpeed(unsigned int uSpeed);
    // A NaN direction is ignored; others are normalised (unless within 1e-5
    // of unit length squared), and another actor's player direction turns
    // toward it at 0.15. The time is not read.
    void SetCameraDirection(Tolva_Vector_3 const& rxDirection, float fTime = 0.0f);
    unsigned int GetPreviousMovementSpeed() const { return m_uPreviousMovementSpeed; }
    // The side on which the carried body (this actor's, or the one its
    // carrier holds) lies: true when its carry point is on the negative side.
    bool GetBodyDirection() const;
    // The actor forces no movement input.
    bool GetForcedMovementInput(Tolva_Vector_3&, unsigned int&) const { return false; }
    bool IsInTraversalEntry() const { return IsTraversalEntryState(m_uTraversalState); }
    // Dead, and no longer moving: a ragdoll, a melee victim, an actor with
    // no flinch or layer handler or no full-body layer, else the full-body
    // layer's animation (or its flags) has run out.
    bool IsDeadAndHasStoppedMoving() const;
    // Outside single player (or in co-op), a remote player that is dead and
    // still keeps its place.
    bool DoesntUpdateRemotePositionWhenDeadAndIsDead() const override;
    float GetCreationTime() const { return m_fCreationTime; }
    // The server time until which a remote player's pose is smoothed after
    // MakePlayer (0 until then).
    float GetRemoteInterpolationDeadline() const { return m_fRemoteInterpolationDeadline; }
    // The local player's interpolator lags its physics by this much: six
    // physics steps (seconds).
    static float GetLocalPlayerProcessNewDataIncrement();
    float GetInterpolationBlend() const { return m_fInterpolationBlend; }
    int GetAccessoryAttachment() const { return m_iAccessoryAttachment; }
    int GetLoopingSound(unsigned int uIndex) const { return uIndex < 5 ? m_aiLoopingSounds[uIndex] : -1; }
    void SetLoopingSound(unsigned int uIndex, int iHandle)
    {
        if (uIndex < 5)
            m_aiLoopingSounds[uIndex] = iHandle;
    }
    // Eyes and chest as the marker step last stored them (zero until then).
    void GetEyesPosition(Tolva_Vector_3& rxOut) const { rxOut = m_xEyesPosition; }
    void GetChestPosition(Tolva_Vector_3& rxOut) const { rxOut = m_xChestPosition; }
    void SetMarkerPositions(Tolva_Vector_3 const& rxEyes, Tolva_Vector_3 const& rxChest)
    {
        m_xEyesPosition = rxEyes;
        m_xChestPosition = rxChest;
    }
    // The marker step: eyes (position and orientation), chest and tag marker
    // from the skeleton's markers; a skeleton without the marker gives the
    // approximation (the eyes' orientation is then the actor's).
    void UpdateEyesMarkerLocation();
    void UpdateChestMarkerLocation();
    void UpdateTagMarkerPosition();
    // The three in one step, the chest's first: the fallbacks share one read
    // of the actor's pose.
    void UpdateMarkerLocations();
    void GetEyesOrientation(Tolva_Matrix_3x3& rxOut) const { rxOut = m_xEyesOrientation; }
    // The tag marker as the marker step last stored it (the step runs once
    // at creation too, so it is never the origin's placeholder); the tag
    // marker every reader gets is this one.
    void GetStoredTagMarkerPosition(Tolva_Vector_3& rxOut) const { rxOut = m_xTagMarkerPosition; }
    void GetTagMarkerPosition(Tolva_Vector_3& rxPosition) const override { rxPosition = m_xTagMarkerPosition; }
    // Without markers: rxPosition is lifted along the orientation's down
    // axis by 0.9 of the animation's height (1.2 without actor or animation).
    static void GetApproximateEyesPosition(ZT_ClientEntity_Actor const* pxActor, Tolva_Matrix_3x3 const& rxOrientation, Tolva_Vector_3& rxPosition);
    // The actor's position lifted by 0.3 (crouching) or 0.7 of the
    // animation's height, or by 1 without an animation; without an actor
    // rxOut's incoming value is the position, lifted by 1.
    static void GetApproximateChestPosition(ZT_ClientEntity_Actor const* pxActor, Tolva_Matrix_3x3 const& rxOrientation, Tolva_Vector_3& rxOut);
    // The same from a position already read (the actor's, when there is one).
    static Tolva_Vector_3 ApproximateChestFrom(ZT_ClientEntity_Actor const* pxActor, Tolva_Vector_3 const& rxFrom, Tolva_Matrix_3x3 const& rxOrientation);
    // A player's sound is masked (client-update state bit A13, taken while
    // the actor has health).
    bool IsSoundMasked() const { return m_bSoundMasked; }
    // The searcher of this body (999: none) and the body this one searches.
    void SetSearcher(unsigned int uGuid) { m_uSearcherGuid = uGuid; }
    // The blueprint's flags 0xBBA77B3C, 0x57511A56 (a melee victim's own variant), 0x05FDB2B3, 0xFAA98B2E.
    bool GetBlueprintFlag(unsigned int uIndex) const { return uIndex < 4 && m_abBlueprintFlags[uIndex]; }
    // Teleport with its clean-up: an AI aims along the new forward axis,
    // the camera direction resets to it, a move of more than 10 units
    // restarts the smoothed velocity, and a corpse search in progress ends.
    void TeleportTo(Tolva_Vector_3 const& xPosition, Tolva_Matrix_3x3 const& xOrientation) override;
    static constexpr float kfSmoothingResetDistanceSquared = 100.0f;
    // The corpse-searched message (0x80CC, 14 bytes: this searcher, the
    // emptied byte, an event byte, progress, the corpse's reveal value) to
    // the corpse.
    void SendCorpseSearched(ZT_ClientEntity_Actor const& rxCorpse, bool bEmptied) const;
    static constexpr unsigned short kusMsgCorpseSearched = 0x80CC;
    // A NaN direction is ignored; the local player's is stored, others'
    // player direction interpolator restarts from it.
    void ResetCameraDirection(Tolva_Vector_3 const& rxDirection, bool bSnap);
    // The bullet camera takes the actor: the controlled byte is set and the
    // companion byte keeps bFirst; unless it keeps the place, a parent
    // vehicle is taken along and role bit 25 marks the actor placed; unless
    // it keeps the pose, the actor teleports there with its aim and camera
    // direction kept; an animation not yet updated this frame updates once.
    void RegisterControlledByBulletCam(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation, bool bFirst, bool bKeepPlace,
                                       bool bThird, bool bKeepPose) override;
    // Released: the byte and role bits 15, 16 and 25 clear, a parent vehicle
    // is released, the camera's attachment goes and the ragdoll wakes.
    void UnregisterControlledByBulletCam() override;
    // Unlinked while the bullet camera controls it: the vehicle it rode is
    // released from the camera too.
    bool UnlinkFromParent(float fTime) override;
    static constexpr unsigned int kuRoleBulletCamBit16 = 1u << 16;
    static constexpr unsigned int kuRoleBulletCamPlaced = 1u << 25;
    static void SetResetInputOnTeleport(bool bReset) { s_bResetInputOnTeleport = bReset; }
    static bool GetResetInputOnTeleport() { return s_bResetInputOnTeleport; }
    // Control locks for the local player's input handler: 0x8027 and 0x8028
    // disable or enable the controls 0 to 150 flagged in their masks (a
    // payload short of its five masks does nothing); 0x810E and 0x810F all
    // of them, disabling never 16, 20 and 38. True when the message is one
    // of these.
    static constexpr unsigned short kusMsgDisableControls = 0x8027;
    static constexpr unsigned short kusMsgEnableControls = 0x8028;
    static constexpr unsigned short kusMsgDisableAllControls = 0x810E;
    static constexpr unsigned short kusMsgEnableAllControls = 0x810F;
    static constexpr unsigned int kuNumControls = 151;
    // Outside single player, disabling the binoculars' control (63) also
    // cancels their use; the all-controls switches of a master copy leave
    // the binoculars, idle the weapon and cancel equipment use.
    static constexpr unsigned int kuControlBinoculars = 63;
    bool HandleControlsMessage(Tolva_Message const* pxMessage);
    // The small state messages: the repairing vehicle (0x8078), the
    // corpse-search multiplier (0x80C9, finite only), passengers unlinked
    // (0x80D7, role flag 24), reinforcement calls (0x8121 and 0x8122, role
    // flag 12), the seed messages (0x80AE, 0x80AF; they go on to the base),
    // and 0x80A1 to 0x80A4 and 0x80EA, consumed. True when consumed here.
    bool HandleStateMessage(Tolva_Message const* pxMessage);
    // The low 8 bits of (message time x 1000) + the guid.
    void SetSeedFromMessage(Tolva_Message const* pxMessage);
    unsigned char GetRandomSeed() const { return m_ucRandomSeed; }
    // The actor's own message table (ZT_ClientEntity_Actor_Messages.cpp):
    // entity destruction and deactivation, teleports (197, 0x80E2), move
    // starts (a ragdoll takes only three moves), the start-sequence filter,
    // force state, commander flags, corpse searches and their items,
    // downing and revival, melee response and end, body pick-up, booby
    // traps and the corpse flag. True when the table decides; rbResult is
    // then the handler's answer. A payload short of its layout or a guid
    // naming no actor does nothing (the message is consumed).
    bool HandleActorMessage(Tolva_Message const* pxMessage, bool& rbResult);
    void ForceDismountTurret();
    void ForceDropBody(bool bSequence);
    void StartMeleeAction(unsigned char const* pucResponse, unsigned int uBytes);
    // Called on the player's actor: films an AI soldier's event (melee
    // type 1 or 2) with the melee kill camera when the camera takes it as
    // its special type; the actor then asks for camera type 9.
    void StartMeleeCamForAIEvent(unsigned int uActorGuid, unsigned int uMeleeType);
    void OnTeleportByStaticMessage();
    // The stance change (ZT_ClientEntity_Actor_Stance.cpp; the flag is not
    // read): nothing for the current stance; an incapacitated actor first
    // releases the stance aim requester; stances above 3 stop there. Then
    // the stance's descriptor, stance move and collision kind, the
    // incapacitated clean-up (aim limited to the body, out of cover,
    // turret and body dropped), previous = current, the timer restarts.
    void SetStance(unsigned int uStance, bool bFlag);
    // Crouching: yes; without a move-tests handler: no; prone (and
    // incapacitated, when it says so) by the move tests' prone-to-crouch
    // test; standing by the stand-to-crouch test.
    bool CanCrouchFromCurrentStance() const;
    // Standing: yes; with move tests, from prone their prone-to-stand test,
    // from crouching their crouch-to-stand test; otherwise no.
    bool CanStandFromCurrentStance() const;
    // Prone: yes; crouching or standing: the move tests' lie-down test;
    // otherwise (or without move tests) no.
    bool CanProneFromCurrentStance() const;
    // The player's crouch and prone toggles. Not while the animation's last
    // update left the aiming state stale, unless a move that allows a stance
    // change runs, nor on a ladder; refused with the HUD told (the stance
    // the toggle would have reached) while the current item is being stowed,
    // is a component-2 item or is being thrown, while falling or on a
    // turret; then, with move tests, whether the stance the toggle reaches
    // fits (from crouching or prone back to standing).
    bool CanChangeCrouchState() const { return CanToggleStance(false); }
    bool CanChangeProneState() const { return CanToggleStance(true); }
    // Not on a gamescene, with a body on the shoulder, incapacitated, or in
    // a move or sequence that forbids it; otherwise the hands' answer.
    bool CanChangeStance() const;
    // Prone: true; crouching or standing: the move tests' incapacitated
    // lie-down test; otherwise (or without move tests) false.
    bool CanProneIncapacitated() const;
    unsigned int GetPreviousStance() const { return m_uPreviousStance; }
    // A move's cover-state override counts unless ignored; else the state.
    bool IsInCover(bool bIgnoreMove) const;
    static constexpr unsigned int kuStatisticIncapacitated = 27;
    // Not for AI actors. Starting: nothing while already resuscitating
    // (state flag 18) or just revived (19); else the resuscitate-ally move
    // starts, the revive end offset becomes the resuscitation time and the
    // flag is set. Stopping clears the flag.
    void SetResuscitating(bool bStart);
    static constexpr unsigned int kuStateResuscitatingAlly = 1u << 18;
    float GetReviveOffset() const { return m_fReviveOffset; }
    // The partner reviving this actor (999 none), as the client update carries it.
    unsigned int GetReviverGuid() const { return m_uReviverGuid; }
    void SetReviverGuid(unsigned int uGuid) { m_uReviverGuid = uGuid; }
    // The ally the input handler's revive search found (999 none); the
    // revive move turns away from it.
    unsigned int GetReviveTargetGuid() const { return m_uReviveTargetGuid; }
    void SetReviveTargetGuid(unsigned int uGuid) { m_uReviveTargetGuid = uGuid; }
    // Nothing when unchanged; a ragdoll dropped (3) has its carrier detach
    // the carried-body attachment 0x8174B13F.
    void SetCarryState(unsigned int uState);
    static constexpr unsigned int kuCarriedBodyAttachment = 0x8174B13Fu;
    // ---- carried bodies and the carried flag (ZT_ClientEntity_Actor_Carrying.cpp)
    // The player's carry frame: a grabbed body attaches when the carrier's
    // animation raises the attach flag; a carrier that asked for a drop
    // drops (or throws) when its animation raises the interact flag or the
    // body leaves the carry sequence.
    void UpdatePlayerCarryBody();
    // A carry pose held a full second without carrying ends with the drop
    // sequence.
    void UpdatePlayerCarryingBody();
    void SetIsPlayerCarryingBody(bool bCarrying);
    void SetCarryingBodyGuid(unsigned int uGuid) { m_uCarriedBodyGuid = uGuid; }
    void SetBeingCarriedByGuid(unsigned int uGuid);
    // Link and unlink a body's server half to its carrier's marker.
    void AttachBody(unsigned int uGuid);
    void DetachBody(unsigned int uGuid);
    // The furthest free place towards a target (the target without a body).
    void ValidateBodyPickupPosition(Tolva_Vector_3 const& rxTarget, Tolva_Vector_3& rxOut) const;
    float GetCarryAnimationWatchdog() const { return m_fCarryAnimationWatchdog; }
    static constexpr unsigned short kusMsgBodyTeleport = 0x80E1;
    static constexpr unsigned int kuBodyTeleportBytes = 28;
    static constexpr float kfBodyTeleportReach = 2.0f;
    static constexpr unsigned int kuAnimFlagAttach = 24;
    static constexpr unsigned int kuAnimFlagInteract = 9;
    static constexpr unsigned int kuStatisticCarriedBody = 70;
    static constexpr float kfCarryAnimationWatchdogTime = 1.0f;
    // The flag on the back: by team (1: 0x13143305, else 0xD1C597A4; the
    // neutral 0xD32EED26 without a lobby entry), its effect and its
    // animations by speed.
    static unsigned int GetFlagBlueprintHash(bool bInLobby, unsigned int uTeam);
    void AttachFlag();
    void UpdateFlagAnims();
    void DestroyFlagAttachment();
    void UpdateFlagPFX();
    unsigned int GetFlagEffect() const { return m_uFlagEffect; }
    bool IsFlagCarrier() const { return m_bFlagCarrier; }
    void SetFlagCarrier(bool bCarrier) { m_bFlagCarrier = bCarrier; }
    static constexpr unsigned int kuFlagBlueprintType = 0x843A3731u;
    static constexpr unsigned int kuFlagTeam1 = 0x13143305u;
    static constexpr unsigned int kuFlagTeamOther = 0xD1C597A4u;
    static constexpr unsigned int kuFlagNeutral = 0xD32EED26u;
    static constexpr unsigned int kuFlagEffectParam = 0xA62FA13Fu;
    static constexpr unsigned int kuFlagAnimSprintParam = 0xD09C29EDu;
    static constexpr unsigned int kuFlagAnimRunParam = 0xD09D9165u;
    static constexpr unsigned int kuFlagAnimOtherParam = 0xD0A23B92u;
    static constexpr unsigned int kuFlagAttachmentState = 0xDDF;
    // The legs dangle while hanging (the move tests' probe sets it).
    bool AreLegsDangling() const { return m_bLegsDangling; }
    void SetLegsDangling(bool bDangling) { m_bLegsDangling = bDangling; }
    // An inactive actor first takes a client update's pose (orientation at
    // 4, position at 20); a pose that is not finite is refused.
    void TeleportFromClientUpdate(Tolva_Message const* pxMessage);
    // Context-sequence data (0x8124; not for the local player): the checked
    // instance updates the running context sequence, waits as the pending
    // continuation while another sequence plays, or starts the context
    // sequence (230 to the actor itself).
    void HandleContextSequenceData(Tolva_Message const* pxMessage);
    static constexpr unsigned short kusMsgContextSequenceData = 0x8124;
    static constexpr unsigned int kuMoveRagdollKeepA = 0x852891E3u;
    static constexpr unsigned int kuMoveRagdollKeepB = 0xE741BAEEu;
    static constexpr unsigned int kuMoveRagdollKeepC = 0xD4B8F6B7u;
    static constexpr unsigned int kuMoveWithData = 0xF12BF754u;
    static constexpr unsigned int kuSequenceCorpseSearch = 0x0D9946E4u;
    static constexpr unsigned int kuSequenceDefuse = 0x80020F63u;
    static constexpr unsigned int kuSequenceBodyPickUp = 0x924B824Fu;
    static constexpr unsigned int kuSequenceBodyDrop = 0x3FBAC51Cu;
    static constexpr unsigned int kuSequenceTeleport = 0x9A86A7D9u;
    static constexpr unsigned short kusMsgBodyDropped = 0x8164;
    static constexpr float kfBodyDropImpulse = 50.0f;
    static constexpr unsigned int kuRoleForceStateFlag = 1u << 14;
    static constexpr unsigned int kuRoleCorpseSearched = 1u << 20;
    static constexpr unsigned int kuRoleHighPriorityCorpse = 1u << 22;
    static constexpr unsigned int kuRoleDiscovered = 1u << 31;
    struct CarriedCorpseItem
    {
        unsigned int uItemHash = 0;
        float fRevealTime = -1.0f;
        unsigned int uQuantity = 0;
    };
    static constexpr unsigned int kuMaxCarriedCorpseItems = 20;
    unsigned int GetCurrentMoveData() const { return m_uCurrentMoveData; }
    float GetSpecialSequenceStart(unsigned int uIndex) const { return uIndex < 2 ? m_afSpecialSequenceStart[uIndex] : 0.0f; }
    bool IsCommanderEmerged() const { return m_bCommanderEmerged; }
    bool IsCommanderUnemerged() const { return m_bCommanderUnemerged; }
    unsigned int GetSearcherGuid() const { return m_uSearcherGuid; }
    float GetCorpseRevealValue() const { return m_fCorpseReveal; }
    bool GetCorpseSearchByte() const { return m_bCorpseSearchByte; }
    bool GetCorpseFlag() const { return m_bCorpseFlag; }
    unsigned int GetBoobyTrapGuid() const { return m_uBoobyTrapGuid; }
    // A defused booby trap: none left on the body, whose ragdoll may settle.
    void ClearBoobyTrapByDefuse();
    void SetCorpseItemsRequested(bool bRequested) { m_bCorpseItemsRequested = bRequested; }
    bool AreCorpseItemsGenerated() const { return m_bCorpseItemsGenerated; }
    unsigned int GetCarriedCorpseItemCount() const { return m_uCarriedCorpseItemCount; }
    CarriedCorpseItem GetCarriedCorpseItem(unsigned int uIndex) const
    {
        return uIndex < kuMaxCarriedCorpseItems ? m_axCarriedCorpseItems[uIndex] : CarriedCorpseItem();
    }
    int GetMeleeCameraState() const { return m_iMeleeCameraState; }
    unsigned int GetMeleeAttacker() const { return m_uMeleeAttacker; }
    bool IsDowned() const { return m_bDowned; }
    bool IsIncapacitatedWeapon() const { return m_bIncapacitatedWeapon; }
    float GetDressingAngle() const { return m_fDressingAngle; }
    // The server time of the last near-miss (whizz-by) message; false
    // before the first.
    bool HasHeardNearMiss() const { return m_bNearMissHeard; }
    float GetNearMissTime() const { return m_fNearMissTime; }
    unsigned int GetNearMissShooter() const { return m_uNearMissShooter; }
    bool IsRelocationFlagSet() const { return m_bRelocationFlag; }
    bool IsRelocationRequired() const { return m_bRelocationRequired; }
    // Only the local player shows the relocation state and keeps the byte.
    void ProcessRelocationRequiredMessage(bool bRequired);
    int GetCollectibleIdentifier() const { return m_iCollectibleIdentifier; }
    // The records the light and material messages store (0x80CD, 0x80CF,
    // 0x80D0, 0x80D1), each with its flag.
    struct LightRecords
    {
        float fMaterialValue = 0.0f;
        bool bMaterialValue = false;
        unsigned long long ullA = 0;
        unsigned int auA[2] = {};
        float afA[2] = {};   // stored in swapped order
        bool bA = false;
        unsigned int auB[3] = {};
        bool bB = false;
        unsigned char aucRecord[16] = {};
        bool bRecord = false;
    };
    LightRecords const& GetLightRecords() const { return m_xLightRecords; }
    // The smaller messages of the table (ZT_ClientEntity_Actor_Messages.cpp).
    bool HandleActorNoticeMessage(Tolva_Message const* pxMessage, bool& rbResult);
    static constexpr unsigned int kuStatisticRelocated = 13;
    // Message 0x8151 (8 bytes: the item hash, 1 when a target other than
    // 999 was given, padding), guaranteed, to the target or to this actor.
    void SendLevelSpecificItemFound(unsigned int uItemHash, unsigned int uTargetGuid);
    static constexpr unsigned short kusMsgLevelSpecificItemFound = 0x8151;
    // The sound event (parameter 0x98322A24) of the blueprint of that name
    // and type, played without a handle; nothing without the blueprint.
    void PlayPickupSound(unsigned int uBlueprintHash, unsigned int uTypeHash);
    static constexpr unsigned int kuPickupSoundParameter = 0x98322A24u;
    static constexpr unsigned int kuItemTypesBlueprintType = 0x818AD146u;   // "ItemTypes"
    // The blueprint type of the pickup sounds of items found in crates and
    // corpses and of the pickups themselves.
    static constexpr unsigned int kuPickupBlueprintType = 0xDD8C4577u;
    // A sound event heard by the actor's player alone (not placed in the
    // world), at full volume, without a handle; nothing without the event.
    void PlayUnplacedSound(unsigned int uHash) const;
    // The discover sound of an item found: its "ItemTypes" blueprint's
    // sound parameter, else the actor's default discover sound, not placed;
    // nothing without the item's blueprint.
    void PlayDiscoverSound(unsigned int uItemHash) const;
    static constexpr unsigned int kuDefaultDiscoverSound = 1;   // index into the blueprint sounds
    static constexpr unsigned int kuDialogueTutorialLine = 0x65A481D3u;
    static constexpr unsigned int kuTutorialDialoguePrompt = 107;
    // The equipment is the master copy when the actor's inventory is (the
    // equipment takes its master mark from the inventory it runs on).
    bool IsEquipmentMaster() const { return GetInventory().IsMaster(); }
    // The server half's invulnerability from its last client update.
    static constexpr unsigned int kuStateBInvulnerable = 1u << 3;
    bool IsInvulnerableOnServer() const { return (m_uStateBitsB & kuStateBInvulnerable) != 0; }
    // What an AI's last client update told of its brain: the best threat
    // (its current target; 999 none), whether it is aware of anyone (state
    // bits B bit 17), in combat with its threat or propagating it (B bit 2)
    // and investigating (A bit 26).
    unsigned int GetCurrentTargetGuid() const { return m_uCurrentTargetGuid; }
    static constexpr unsigned int kuStateBInCombatOrPropagating = 1u << 2;
    static constexpr unsigned int kuStateBAwareOfAnyone = 1u << 17;
    static constexpr unsigned int kuStateAInvestigating = 1u << 26;
    bool IsAwareOfAnyoneOnServer() const { return (m_uStateBitsB & kuStateBAwareOfAnyone) != 0; }
    bool IsInCombatOrPropagatingOnServer() const { return (m_uStateBitsB & kuStateBInCombatOrPropagating) != 0; }
    bool IsInvestigatingOnServer() const { return (m_uStateBitsA & kuStateAInvestigating) != 0; }
    // The brain's investigation icon (state bits C bits 3 and 4: heard or
    // excluded, assigned investigator), 0 to 3: its investigation state.
    static constexpr unsigned int kuStateCInvestigationShift = 3;
    unsigned int GetInvestigationStateOnServer() const { return (m_uStateBitsC >> kuStateCInvestigationShift) & 3u; }
    // The last-known-position state its last client update brought (a
    // player's: how well the AI knows where it is, 0 none to 4 combat).
    unsigned int GetLastKnownPositionState() const { return m_xPropertyMembers.uLastKnownPositionState; }
    // A master copy aiming through binoculars swaps its on-hand item back
    // to the last used on-hand slot.
    void CancelBinocularUse();
    // A copy that is not the master (and not an AI actor where the server
    // runs) asks the move tests for the Mount move with the turret.
    void Mount(unsigned int uTurretGuid);
    // A collectible (0x8038) of a type up to 8 found: recorded in the
    // general game settings once, with its notification; type 0 also plays
    // the search settings' found sound and queues notice 0x16359BC8.
    void PickUpCollectible(int iId, unsigned int uType);
    static constexpr unsigned short kusMsgPickUpCollectible = 0x8038;
    static constexpr unsigned int kuCollectibleFoundNotice = 0x16359BC8u;
    // A pickup the server granted (0x80CB: pickup guid, byte flag), by kind.
    void HandlePickupGranted(Tolva_Message const* pxMessage);
    static constexpr unsigned short kusMsgPickupGranted = 0x80CB;
    static constexpr unsigned int kuPickupNotice = 141;
    // A flag picked up: told to the pickup, attached unless the byte says
    // otherwise; touching the flag (game mode 12) moves the local player's
    // camera to the flag team's zone (else camera type 11) and deactivates
    // the actor.
    void HandleFlagPickedUp(ZT_PickupCandidate const& rxPickup, bool bKeepFlagOff);
    static constexpr int kiCameraTypeFlagTouched = 11;
    // The cheap AI's fake fire (0x80ED): the effect of the blueprint's hash
    // at marker 0x0001A7D2 (flags 47, no owner); an actor in a vehicle keeps
    // the handle and moves the effect with the marker each frame.
    void ProcessCheapAIFakeFireStartMessage();
    void UpdateFakeFireEffect();
    // A player actor watched by a local player who joined without an actor
    // of its own (the camera spectating, the mode spectating on join): its
    // HUD handler is updated, or made (and first updated next frame).
    void UpdateSpectateOnJoinHUD();
    unsigned int GetFakeFireHandle() const { return m_uFakeFireHandle; }
    static constexpr unsigned short kusMsgFakeFireStart = 0x80ED;
    static constexpr unsigned int kuMarkerFakeFire = 0x0001A7D2u;
    static constexpr unsigned short kusFakeFireEffectFlags = 47;
    unsigned int GetRepairingVehicleGuid() const { return m_uRepairingVehicleGuid; }
    float GetCorpseSearchMultiplier() const { return m_fCorpseSearchMultiplier; }
    unsigned int GetCorpseSearchTarget() const { return m_uCorpseSearchTarget; }
    void SetCorpseSearchTarget(unsigned int uGuid, float fProgress) { m_uCorpseSearchTarget = uGuid; m_fSearchProgress = fProgress; }
    float GetSearchProgress() const { return m_fSearchProgress; }
    // A traversal change this side makes itself, at that server time.
    void SetLocalTraversalState(unsigned int uState, float fTime)
    {
        m_uTraversalState = uState;
        m_fLocalTraversalChangeTime = fTime;
    }
    void SetFalling(bool bFalling) { m_bFalling = bFalling; }
    // A stance this side asked for: updates leave the stance alone until
    // the server's matches it (4: none pending).
    void RequestLocalStance(unsigned int uStance) { m_uRequestedStance = uStance; }
    bool IsLocalStanceRequestPending() const { return m_uRequestedStance != kuNoStanceRequest; }
    unsigned int GetRequestedLocalStance() const { return m_uRequestedStance; }
    // The aim move and the behaviour dressing the server last reported.
    unsigned int GetAimMoveType() const { return m_uAimMoveType; }
    unsigned int GetAimMoveVariant() const { return m_uAimMoveVariant; }
    float GetAimMoveAngle() const { return m_fAimMoveAngle; }
    unsigned int GetDressingAnimation() const { return m_uDressingAnimation; }
    float GetDressingParameter() const { return m_fDressingParameter; }
    // The slope or pitch parameter at that server time: each update starts
    // a half-second leg from the value then toward the one it brings.
    float GetSlopeOrPitch(float fServerTime) const;
    float GetHoldStartTime() const { return m_fHoldStart; }
    float GetAcquiringTimer(unsigned int uSlot) const;

    // What the global properties read of a live client actor.
    struct PropertyState
    {
        bool bRelocationRequired = false;
        float fHearingLevel = 0.0f;                 // the hearing bar's value
        float fRelocationHearingThreshold = 0.4f;   // 1.0 once the actor is created
        float fHealth = 0.0f;
        unsigned char ucLastKnownPositionState = 0;
    };
    typedef bool (*FindPropertyStateFn)(unsigned int uGuid, PropertyState& rxOut);

    // The state of the live (not destroyed) client actor of that guid;
    // false when there is none: its health and the last-known-position state
    // its last client update carried. The hearing values come with the
    // actor's senses; until then an installed lookup answers first.
    static bool FindLivePropertyState(unsigned int uGuid, PropertyState& rxOut);
    static void SetFindPropertyStatePlaceholder(FindPropertyStateFn pfnFind) { s_pfnFindPropertyStatePlaceholder = pfnFind; }

    // ---- named properties and analytics (ZT_ClientEntity_Actor_Properties.cpp,
    // ZT_ClientEntity_Actor_Recon.cpp) -------------------------------------
    // The animation layers and scripts read the actor by property hash: a
    // switch over every hash the actor answers (true, value filled); any
    // other hash goes to the engine object. Missing handlers and rigs give
    // the neutral answers (0, 0.5, false, 8). Reads only: safe from the
    // actor's threaded update.
    bool GetPropertyValue(unsigned int uHash, Tolva_Value& rxOut) const override;
    // The layers' integer and float reads of the same table: integers,
    // hashes and bools as integers, floats as floats.
    bool GetPropertyValue(unsigned int uHash, unsigned int& ruValue) const override;
    bool GetPropertyValue(unsigned int uHash, float& rfValue) const override;
    // 0xFBE04E5F: the flinch angle (false without a flinch handler);
    // 0x6FAF69AE: the tag-marker position; others go to the base.
    bool GetProperty(unsigned int uNameHash, Tolva_Any_Type& rxOut, Tolva_Any_Type const& xArgument) const override;
    // The blueprint an item-valued property points at (null otherwise).
    Tolva_Blueprint const* GetPropertyBlueprint(unsigned int uHash) const;
    static Tolva_Blueprint const* FindPropertyBlueprint(unsigned int uHash, unsigned int uItemHash);
    // Every hash the table answers (tests and the bench walk them).
    static unsigned int GetNumPropertyTableHashes();
    static unsigned int GetPropertyTableHash(unsigned int uIndex);
    // The traversal animation state (0-30) of property 0xEC4BE59C.
    int GetTraversalAnimationState() const;
    // The answer for the traversal states whose value needs no geometry
    // (-1 for 2, 13-15, 17 and 20, which read the actor).
    static int GetSimpleTraversalAnimationState(unsigned int uTraversalState);
    // The cover-facing angle for a forward axis and a cover normal.
    static float GetCoverFacingAngle(Tolva_Vector_3 const& rxForward, Tolva_Vector_3 const& rxCoverNormal);
    // The members only the property table reads (see the setters' callers).
    struct PropertyMembers
    {
        bool bLowDrop = true;
        bool bLadderDirection = true;
        int iLadderContext = 1;
        bool bLifted = false;
        bool bDefuseCompletion = false;
        bool bSafeMelee = false;
        unsigned int uMeleeType = 0;
        unsigned int uMeleeVariant = 0;
        unsigned int uPassengerState = 0;
        unsigned int uLastKnownPositionState = 0;
        unsigned int uDesignerFlags = 0;        // 5 bits
        bool abMirroredCDEF[4] = {false, false, false, false};
        bool bMirroredH = false;
        float fAIFloatA = 0.0f;
        int iKeptIntD = 2;
    };
    PropertyMembers& GetPropertyMembers() { return m_xPropertyMembers; }
    PropertyMembers const& GetPropertyMembers() const { return m_xPropertyMembers; }
    // What the context sequences' records leave on the actor and no other
    // code sets: the movement transition's value, the dressing flag, the
    // side step (type 0: none; a negative side is the left), the carry
    // word (four flag bytes, the first lowest) and the carried-body pair's
    // carry value.
    struct SequenceFields
    {
        float fTransitionValue = 0.0f;
        bool bDressingFlag = false;
        unsigned int uSideStepType = 0;
        float fSideStepSide = 0.0f;
        unsigned int uCarryWord = 0;
        int iCarryValue = 2;
    };
    SequenceFields& GetSequenceFields() { return m_xSequenceFields; }
    SequenceFields const& GetSequenceFields() const { return m_xSequenceFields; }
    // A sequence's behaviour dressing (a value that is not a number is not
    // taken) and aim-move type, changed at that server time: the server's
    // updates from before it leave them alone.
    void SetDressingChange(unsigned int uAnimation, float fValue, float fTime);
    void SetAimMoveTypeChange(unsigned int uType, float fTime);
    // Analytics: the actor's description in a report another event fills;
    // a set bit of the exclusion mask leaves that bit's fields out.
    void RecordReconData(Tolva_Recon_Report& rxReport, bool bEnemy, unsigned int uExclusionMask) const;
    void RecordEnemyKilledReconData(ZT_EntityDamage_ApplyToEntity const& rxDamage, Tolva_Recon_Report& rxReport) const;
    static constexpr unsigned int kuEnemyKilledReconMask = 0xC096u;

    // ---- frame (ZT_ClientEntity_Actor_ThreadedUpdate.cpp) -----------------
    // The worker's share of the frame: presentation, driver step, handlers,
    // movement (one mode, first match), target move direction, bones.
    void ThreadedUpdate() override;
    // Main thread: sets aside what other actors' threads read next frame.
    void Update() override;
    // Players: the camera type wanted for the state, unless a turret,
    // melee-kill, death or static camera (8-11) was asked for.
    void UpdateAimstateTransitions();
    // A saved game's player restored aiming: its aim was entered before the
    // save, so the reactions to entering it are not run again; an optic's
    // HUD overlay, which shows while the followed actor aims through it,
    // opens with its camera.
    void TakeUpRestoredAimState();
    // What the camera choice reads, and the first rule that holds: dead 10
    // (local player, death camera on) or 11; incapacitated with its weapon
    // 0/2; traversing 7; on a turret 8; a throw or the type 0x60D4E6B2 6;
    // placing or defusing 1; aiming state 2: 5 (category 9) or 4; state 3:
    // 3; else 0/2 (2 with state flag bit 31).
    struct CameraFacts
    {
        bool bAlive = true;
        bool bLocalPlayer = false;
        bool bDeathCamera = false;
        bool bIncapacitated = false;
        bool bIncapacitatedWeapon = false;
        bool bStateBit31 = false;
        unsigned int uTraversalState = 0;
        bool bOnTurret = false;
        bool bThrowItem = false;
        bool bPlacingOrDefusing = false;
        int iAimingState = 0;
        unsigned int uItemCategory = 0;
    };
    static int ChooseCameraType(CameraFacts const& rxFacts);
    static constexpr unsigned int kuThrowCameraItemType = 0x60D4E6B2u;
    // Watchdogs: a traversal without its context sequence ends after 1.0 s;
    // a context sequence left playing after its traversal is cancelled
    // after 1.5 s.
    void UpdateTraversalStopTimer();
    static constexpr float kfTraversalStopTime = 1.0f;
    static constexpr float kfContextSequenceTime = 1.5f;
    float GetTraversalStopTimer() const { return m_fTraversalStopTimer; }
    float GetContextSequenceTimer() const { return m_fContextSequenceTimer; }
    // The stance-override timer runs down, the stance timer up, and the
    // glint cooldown down (it may end slightly below 0).
    void UpdateStanceTimers();
    void SetStanceOverrideTimer(float fSeconds) { m_fStanceOverrideTimer = fSeconds; }
    float GetStanceOverrideTimer() const { return m_fStanceOverrideTimer; }
    float GetStanceTimer() const { return m_fStanceTimer; }
    void SetGlintCooldown(float fSeconds) { m_fGlintCooldown = fSeconds; }
    float GetGlintCooldown() const { return m_fGlintCooldown; }
    // ---------------------------------------------------------------------
    // Serial update steps (ZT_ClientEntity_Actor_Serial.cpp).
    void LocalPlayerUpdate();
    void UpdateMovementSpeedEventsAndOther();
    // Pending melee events: 0 none, 1 remove the attachment, 2 add it, 3
    // apply the hit; consumed each frame.
    void UpdateMelee();
    // ---- animation flags (ZT_ClientEntity_Actor_AnimFlags.cpp) ------------
    // Once per frame after the animation update: shakes, interaction
    // completion, ragdolls, traversal damage, the death flinch, backfire,
    // animation events and the equipment's share of the flags.
    void HandleAnimFlags();
    // The flags of the animation's last frame (0 without an animation).
    uint64_t GetAnimationFlags() const;
    // A full-body layer's controller group raised the flag last frame.
    bool CheckLayerForAnimFlag(unsigned int uLayerHash, uint64_t uFlag) const;
    // The full-body layer's best animation, or its upper-body sub-layer's.
    bool IsFullBodyAnimFlagSet(uint64_t uMask) const;
    // Threaded: the melee phase (0 none, 1, 2, 3) from the flags while a
    // victim is held or the melee kill camera has a target.
    void UpdateMeleeThreaded();
    unsigned int GetMeleePhase() const { return m_uMeleePhase; }
    // Gamescene sequence data: taken only outside a traversal, with a
    // sequence, and while no melee attacker holds the actor; the hash is
    // kept as the requested gamescene sequence.
    void HandleAnimSequenceData(unsigned int uSequenceHash, unsigned int uSequence) override;
    unsigned int GetRequestedGamesceneSequence() const { return m_uRequestedGamesceneSequence; }
    // The melee weapon shown during a kill: added once (with a layer
    // handler whose current sequence can be made) from the melee type's and
    // variant's "Melee" blueprints (".Safe" variant for a safe melee), and
    // removed at the melee's end. 999: none.
    void AddMeleeAttachment();
    void RemoveMeleeAttachment();
    unsigned int GetMeleeAttachment() const { return m_uMeleeAttachment; }
    void Test_SetMeleeAttachment(unsigned int uID) { m_uMeleeAttachment = uID; }
    // The blow lands on the victim: the melee kill camera's phase advances
    // and the variant's hit effect starts on the victim's bone at the
    // weapon's marker (only while the victim plays the melee sequence; a
    // prone melee only advances the local player's camera).
    void HandleMeleeHit(ZT_ClientEntity_Actor& rxVictim);
    static constexpr unsigned int kuMeleeTypeProne = 10;
    static constexpr unsigned int kuMeleeHitEffectParameter = 0xABE6C0F8u;
    static constexpr unsigned int kuMeleeHitBoneParameter = 0xDD46EFEBu;
    static constexpr unsigned int kuMeleeHitMarkerParameter = 0xB94C9BA1u;
    static constexpr unsigned int kuMeleeBlueprintType = 0x062F8D74u;
    static constexpr unsigned int kuMeleeAttachmentParameter = 0x5E65FA5Eu;
    static constexpr unsigned int kuAttachmentBlueprintType = 0xD3F3CBB0u;
    static unsigned int GetMeleeTypeHash(unsigned int uType);
    static unsigned int GetMeleeVariantHash(unsigned int uVariant, bool bSafe);
    unsigned int GetInteractTarget() const { return m_uInteractTargetGuid; }
    void SetInteractTarget(unsigned int uGuid) { m_uInteractTargetGuid = uGuid; }
    // The vehicle an AI's backfire flags tell (999: none).
    unsigned int GetLinkedVehicle() const { return m_uLinkedVehicleGuid; }
    void SetLinkedVehicle(unsigned int uGuid) { m_uLinkedVehicleGuid = uGuid; }
    void SetPendingMeleeEvent(unsigned int uEvent) { m_uPendingMeleeEvent = uEvent; }
    void SetMeleeTarget(unsigned int uGuid) { m_uMeleeTarget = uGuid; }
    unsigned int GetMeleeTarget() const { return m_uMeleeTarget; }
    // The local player's heart-rate handler (null: none, or not yet built).
    ZT_Actor_HeartRateHandler* GetHeartRateHandler() const;
    void SetMeleeAttacker(unsigned int uGuid) { m_uMeleeAttacker = uGuid; }
    float GetMeleeCooldown() const { return m_fMeleeCooldown; }
    void SetMeleeCooldown(float fSeconds) { m_fMeleeCooldown = fSeconds; }
    static constexpr float kfMeleeCooldownTime = 1.0f;
    // Message 0x811D (28 bytes) from and to the actor: only with no request
    // pending and no melee target.
    void SendRequestMelee(unsigned int uTargetGuid);
    static constexpr unsigned short kusMsgRequestMelee = 0x811D;
    static constexpr unsigned int kuRequestMeleeBytes = 28;
    bool IsMeleeRequestPending() const { return m_bMeleeRequestPending; }
    // A melee under way: its request sent and not answered yet, or a target taken.
    bool IsMeleeUnderWay() const { return m_bMeleeRequestPending || m_uMeleeTarget != kuNoGuid; }
    void SetMeleeRequestPending(bool bPending) { m_bMeleeRequestPending = bPending; }
    // Reviving someone runs the revive timer down; incapacitated, the
    // incapacitation timer and (network, local player with the weapon) the
    // loop sound; state flag bit 19 clears once no move is in progress.
    void UpdateResuscitation();
    void SetResuscitatingTimer(float fSeconds) { m_fReviveTimer = fSeconds; }
    float GetReviveTimer() const { return m_fReviveTimer; }
    float GetIncapacitationTimer() const { return m_fIncapacitationTimer; }
    void SetIncapacitationTimer(float fSeconds) { m_fIncapacitationTimer = fSeconds; }
    int GetIncapacitatedSoundHandle() const { return m_iIncapacitatedSound; }
    static constexpr unsigned int kuStateResuscitating = 1u << 20;
    static constexpr unsigned int kuStateMessageBit19 = 1u << 19;
    // Inside a low-visibility volume (in foliage).
    static constexpr unsigned int kuStateInLowVisibilityVolume = 1u << 0;
    static constexpr unsigned int kuStateBit31 = 1u << 31;
    // A traversal continuation from the server, kept up to 1 s (local
    // scaled time) until its context sequence plays.
    void StorePendingTraversalContinuation();
    void UpdatePendingTraversalContinuation();
    bool HasPendingTraversalContinuation() const { return m_bContinuationPending; }
    float GetContinuationAppliedTime() const { return m_fContinuationAppliedTime; }
    // A traversal continuation made here: applied at once to the running
    // sequence (the applied time noted); false, and nothing done, without a
    // layer handler's manager or for a record that is not a traversal's.
    bool ProcessObstacleTraversalContinuationMessage(Tolva_AnimLayer_SequenceData_Base const& rxData);
    // Water underfoot: the threaded part marks who probes this frame (within
    // 25 m of the camera, or a ragdoll that may land in water); the main
    // thread probes.
    void UpdateWalkThrough_ThreadedPart();
    void UpdateWalkThrough();
    bool CouldRagdollLandInWater();
    static constexpr unsigned int kuWalkThroughCheck = 1u << 1;
    static constexpr unsigned int kuWalkThroughDeadMoving = 1u << 2;
    static constexpr float kfWaterProbeRange = 25.0f;
    static constexpr float kfRagdollThrownKeepAliveTime = 7.0f;
    static constexpr unsigned int kuWaterEffect = 0x6E6514DCu;
    static constexpr unsigned int kuSplashEffect = 0x524E035Fu;
    static constexpr unsigned int kuSurfaceWater = 0x06BAC517u;
    static constexpr unsigned int kuSurfacePuddle = 0xD7F71DA6u;
    static constexpr unsigned int kuStatisticSplash = 153;
    unsigned int GetWalkThroughFlags() const { return m_uWalkThroughFlags; }
    bool IsInWater() const { return m_bInWater; }
    bool HasDeadBodySplashed() const { return m_bDeadBodySplashed; }
    float GetNextWaterCheckTime() const { return m_fNextWaterCheckTime; }
    void SetRagdollKeepAliveTimer(float fSeconds) { m_fRagdollKeepAlive = fSeconds; }
    float GetRagdollKeepAliveTimer() const { return m_fRagdollKeepAlive; }
    bool IsMaterialWater(unsigned int uMaterialHash) const;
    bool IsMaterialPuddle(unsigned int uMaterialHash) const;
    // Moving: groups 0x800 against 0xFFFFF641; still in 0x800, groups 4
    // against 0xFFFFF643 once its own box is free there.
    void UpdateCollisionGroups(Tolva_Physics_Object* pxObject, bool bMoving);
    // Ground type bits (role flags 0-1): 1 clears the special-ground flag,
    // 2 sets it, 0 leaves it.
    void SetGroundType(unsigned int uType);
    unsigned int GetGroundType() const { return m_uRoleFlags & 3u; }
    bool IsOnSpecialGround() const { return (m_uInteractionFlags & kuInteractSpecialGround) != 0; }
    static constexpr unsigned int kuInteractSpecialGround = 1u << 14;
    void StartNoChangeToRunTimer() { m_fNoSpeedChangeTimer = 0.3f; }
    void UpdateTutorials();
    void SetLastUpdateLightScale(float fScale) { m_fLastUpdateLightScale = fScale; }
    // The in-game-dialogue lock of the first area: 71 control actions off,
    // once per input handler.
    void CheckIGDControls();
    static constexpr unsigned int kuIGDLockedActions = 71;
    static unsigned int const* GetIGDLockedActions();
    unsigned int GetInteractState() const { return m_uInteractState; }
    void SetInteractState(unsigned int uState) { m_uInteractState = uState; }
    void SetSnuffBoxGuid(unsigned int uGuid) { m_uSnuffBoxGuid = uGuid; }
    unsigned int GetSnuffBoxGuid() const { return m_uSnuffBoxGuid; }
    // The local player's pickup search (first in its update), crate use
    // (interact state 9 or 10) and snuff-box use (ZT_ClientEntity_Actor_Pickups.cpp).
    static void InitialisePickupFromBlueprint();
    void UpdatePickups();
    void UpdateCrateUse();
    void UpdateSnuffboxUse();
    // Made for the local player on first use (the boxes read then); null
    // for any other actor.
    ZT_Actor_Pickups* GetPickups();
    // Tests: the neighbours pickup systems made from now on run over (null:
    // the actor's own).
    static void SetPickupNeighbours(ZT_Actor_Pickups_Neighbours* pxNeighbours);
    // The local player's corpse search and booby trap (made with the pickup
    // search; null for any other actor): run from its update while the
    // interact state is 2 and while a trap is being set.
    ZT_Actor_CorpseSearch* GetCorpseSearch();
    // The local player's defuse system (its defuse handler; null without one).
    ZT_Actor_DefuseSystem* GetDefuseSystem() const;
    // The trap being defused has been picked up (the trap pick-up move's
    // moment): the pickup search takes it (nothing without a defuse system,
    // a pickup search or a trap being defused).
    void OnTrapPickedUp();
    // One frame with the search control (88) or item-hold control (78)
    // read from the input handler, or with the value given.
    void UpdateCorpseSearch();
    void UpdateCorpseSearch(float fSearchControl);
    void UpdateCorpseBoobyTrap();
    void UpdateCorpseBoobyTrap(float fItemHoldControl);
    // The level items of a body whose items were asked for, once they came.
    void UpdateCollectLevelItems();
    // What this actor keeps of a search of it as a body (made on first use):
    // its items follow the corpse-items message once they arrive, its
    // searched bit the searched role flag.
    ZT_CorpseSearch_Corpse& GetCorpseSearchRecord();
    // The body's collectibles and level items go to this local player (a
    // carried or picked-up body).
    void CollectCollectiblesFrom(ZT_ClientEntity_Actor& rxBody);
    void SetSettingBoobyTrap(bool bSetting) { m_bSettingBoobyTrap = bSetting; }
    // The defusing byte: set as the local player's defuse starts, or for
    // another actor when its object-interaction sequence of kind 3 starts;
    // cleared with the defuse state.
    bool IsDefusing() const { return m_bDefusing; }
    void SetDefusing(bool bDefusing) { m_bDefusing = bDefusing; }
    // The object-interaction kind of a defuse.
    static constexpr int kiInteractDefuse = 3;
    bool IsSettingBoobyTrap() const { return m_bSettingBoobyTrap; }
    bool IsInFlagZone() const { return m_bInFlagZone; }
    void SetIncapacitatedWeapon(bool bWeapon) { m_bIncapacitatedWeapon = bWeapon; }
    // Queries of the serial steps and other parts.
    static constexpr unsigned int kuMoveMount = 15;
    static constexpr unsigned int kuMoveDismount = 16;
    static constexpr unsigned int kuMoveLadderOn = 27;
    static constexpr unsigned int kuMoveTopToLedge = 4;
    static constexpr unsigned int kuMoveVaultToLedge = 5;
    // The current move's id (false: no movement system or no move).
    bool GetCurrentMoveID(unsigned int& ruMoveID) const;
    bool IsMounting() const;
    bool IsDismounting() const;
    // Traversal states 13-17 (2, 4, 6 for a ledge), or state 0 while the
    // move onto it runs with its context sequence.
    bool IsOnLadder() const;
    bool IsOnLedge() const;
    bool IsPassengerTypeInVehicle(unsigned int uType, unsigned int uPassenger) const
    {
        return m_uVehicleType == (uType & 63u) && m_uPassengerType == (uPassenger & 63u);
    }
    // The multikill bullet cameras of the blueprint: 2 kills, more; 0 for
    // fewer or without a blueprint.
    unsigned int GetMultikillBulletCamBlueprint(unsigned int uKills) const;
    unsigned int GetMultikillBulletCamSelectorBlueprint(unsigned int uKills) const;
    // The external control's states that keep interpolating (14 only off a
    // stepped ladder).
    bool UseInterpolationInExternalControl() const override;
    void SetLadderKind(int iKind) { m_iLadderKind = iKind; }
    // A physics handle the actor's body ignores while the two overlap (-1
    // none); checked from the threaded update.
    void SetEmergencyIgnorePhysicsHandle(int iHandle);
    void CheckForEmergencyPhysicsHandleIgnore();
    int GetEmergencyIgnoredPhysicsHandle() const { return m_iEmergencyIgnoredHandle; }
    void RequestCameraType(int iType) { m_iRequestedCameraType = iType; }
    int GetRequestedCameraType() const { return m_iRequestedCameraType; }
    void UpdateMovement();
    void UpdateMovement_SequenceManager(float fDt);
    void UpdateMovement_ObstacleTraversal(float fDt);
    void UpdateMovement_NoMove(float fDt);
    // The local player's interpolator takes its body's pose once a physics
    // step (teleported while movement interpolation is off); the
    // interpolation blend follows.
    void UpdateInterpolator();
    void UpdateMovement_NonClientSide();
    // Actor space; zero for an invisible player and without an animation.
    Tolva_Vector_3 GetVelocityFromAnimation() const;
    float GetSpeedFromAnimation() const { return GetVelocityFromAnimation().Magnitude(); }
    void GetAngularVelocityFromAnimation(Tolva_Vector_3& rxAxis, float& rfSpeed) const;
    // The presented pose: a carried body's carrier marker, a ragdoll's pose,
    // the server's on a ladder, else the physical object's.
    Tolva_Vector_3 const& GetCurrentPosition() const final;
    Tolva_Matrix_3x3 const& GetCurrentOrientation() const final;
    void TakeFramePose() const final;
    // The AI direction interpolator's value, else the plain direction.
    Tolva_Vector_3 GetSmoothedMovementDirection() const;
    // Samples newer than the interpolator's newest go to it (a negative time
    // is now); without one the plain direction.
    void SetMovementDirection(Tolva_Vector_3 const& rxDirection, float fTime);
    void CalculateDesiredMovementDirection(Tolva_Vector_3& rxOut) const;
    void UpdateTargetMoveDirection();
    void UpdateTargetMoveDirectionAngle();
    Tolva_Vector_3 const& GetTargetMoveDirection() const { return m_xTargetMoveDirection; }
    float GetTargetMoveDirectionAngle() const { return m_fTargetMoveDirectionAngle; }
    bool ShouldDisableMovementInterpolation() const override;
    void UpdateHUDInfo();
    struct AcquiringTimer
    {
        float fTimer = 0.0f;
        unsigned int uState = 4;
    };
    // Guid 999: the slot with the largest timer above 0; (0, 4) for none.
    AcquiringTimer GetCurrentAcquiringPair(unsigned int uPlayerGuid) const;
    float GetCurrentAcquiringTimer(unsigned int uPlayerGuid) const override { return GetCurrentAcquiringPair(uPlayerGuid).fTimer; }
    bool IsRoused() const override { return (m_uStateFlags & kuStateRoused) != 0; }
    bool IsInCombat() const override { return (m_uInteractionFlags & kuInteractInCombat) != 0; }
    // An AI's sight of the player of that player-info guid: the could-see
    // bit of the player's index (0-3) its last client update brought
    // (interaction flags bits 0-3); false for any other index.
    bool CanSeePlayer(unsigned int uPlayerInfoGuid) const override;
    static constexpr unsigned int kuInteractCouldSeeMask = 0xFu;
    // The alert, stance and speed tags animation queries are narrowed by.
    void FetchCurrentMetaTagContext(Tolva_MetaTag_Query& rxQuery) const override;
    bool IsCurrentlyRousing() const;
    void UpdateRagdollTimer();
    bool IsRagdollKnown() const { return m_bRagdollCache; }
    float GetRagdollTime() const { return m_fRagdollTime; }
    void SetRagdollTime(float fTime) { m_fRagdollTime = fTime; }
    void SetPendingLightValue(bool bPending) { m_bPendingLightValue = bPending; }
    bool IsLightValuePending() const { return m_bPendingLightValue; }
    float GetNoSpeedChangeTimer() const { return m_fNoSpeedChangeTimer; }
    void SetNoSpeedChangeTimer(float fTime) { m_fNoSpeedChangeTimer = fTime; }
    Tolva_Vector_3 const& GetLastAppliedVelocity() const { return m_xLastAppliedVelocity; }
    void SetLastAppliedVelocity(Tolva_Vector_3 const& rxVelocity) { m_xLastAppliedVelocity = rxVelocity; }
    void SetTraversalState(unsigned int uState) { m_uTraversalState = uState; }
    void SetStance(unsigned int uStance) { m_uStance = uStance; }
    void SetCarrier(unsigned int uGuid, unsigned int uCarryState)
    {
        m_uCarrierGuid = uGuid;
        m_uCarryState = uCarryState;
    }
    // Movement-direction interpolation data (four values and their defaults).
    void GetMovementDirectionInterpolationData(float (&rafOut)[4]) const;
    void SetMovementDirectionInterpolationData(float const (&rafIn)[4]);
    void ResetMovementDirectionInterpolationData();
    // Counts of the frame work since start-up (the world report's line).
    static unsigned int GetNumThreadedUpdates();
    // The dynamic tree of all client actors (refitted at most once a frame).
    static Tolva_DynamicBVH<ZT_ClientEntity_Actor> const& GetActorBVH();
    static constexpr unsigned int kuRoleBulletCamAnimUpdates = 1u << 15;
    static constexpr unsigned int kuRoleNotYetMoved = 1u << 14;
    static constexpr unsigned int kuStateRoused = 1u << 27;
    static constexpr unsigned int kuInteractInCombat = 1u << 7;
    static constexpr unsigned int kuInteractDropping = 1u << 10;
    static constexpr unsigned int kuInteractThrown = 1u << 18;
    static constexpr unsigned int kuMarkerCarried = 0x888689A5u;
    static constexpr unsigned int kuSequenceTraversalAI = 0x659E590Bu;
    static constexpr unsigned int kuSequenceTraversalPlayer = 0x58B19E3Cu;
    static constexpr unsigned int kuSequenceMelee = 0x376BEB7Eu;
    static constexpr float kfRagdollLightDelay = 0.75f;
    static constexpr float kfStickReleaseDeceleration = 20.0f;
    static constexpr unsigned int kuBoneStagger = 30;
    bool IsDropping() const { return (m_uInteractionFlags & kuInteractDropping) != 0; }

    // ---- obstacle traversal (ZT_ClientEntity_Actor_Traversal.cpp) --------
    // While hanging (state 2) or on a ladder (14) the animation's speed is
    // turned into motion along the traversal attractor: the body is kept on
    // the line, switches to a neighbouring attractor at an end and turns to
    // face the wall. The neighbours are found on entry and after each
    // switch. A traversal whose attractor has gone ends at once.
    // Attractor indexes are the attractor system's (-1: none).
    struct TraversalAdjacencyCallbackData
    {
        unsigned int uLeftID = 0;
        unsigned int uLeftKind = 0;
        unsigned int uRightID = 0;
        unsigned int uRightKind = 0;
        unsigned int uCurrentID = 0;
        Tolva_Vector_3 xActorPosition;
        Tolva_Vector_3 xLeftEnd;
        Tolva_Vector_3 xRightEnd;
        Tolva_Vector_3 xCurrentNormal;
        unsigned int uCurrentKind = 0;
    };
    struct TraversalDropCallbackData
    {
        Tolva_Vector_3 xQueryPoint;
        Tolva_Vector_3 xFacing;
        unsigned int uCurrentID = 0;
        float fHeightLimit = 0.0f;
        bool bFound = false;
    };
    void UpdateMovement_Ledge(float fDt);
    void UpdateMovement_Ladder(float fDt);
    void UpdateObstacleTraversalAttractorAdjacencies();
    static void TraversalAdjacencyCallback(Tolva_Attractor_Compiled& rxAttractor, TraversalAdjacencyCallbackData* pxData);
    static void TraversalDropCallback(Tolva_Attractor_Compiled& rxAttractor, TraversalDropCallbackData* pxData);
    // Main thread, the local player's actor: drops (no floor within 0.8
    // below an unsupported body that is not rising) become falls after
    // 0.2 s without ground; a fall lands on the first grounded frame.
    void UpdateFalling();
    static constexpr float kfDropProbeLength = 0.8001f;
    static constexpr float kfDropFloorDistance = 0.8f;
    static constexpr float kfDropToFallTime = 0.2f;
    // A landing in water leaves its splash (landing kinds 0-2) or its
    // heavy splash (3).
    void HandleWaterLanding();
    static constexpr unsigned int kuWaterLandingEffect = 0x524E035Fu;
    static constexpr unsigned int kuWaterLandingHeavyEffect = 0x70EABD90u;
    // The highest fall type 0-4 whose threshold (the selected row) is below
    // the height; 0 when none is.
    static unsigned int GetFallType(float fHeight);
    // ---- falls (ZT_ClientEntity_Actor_Falls.cpp) ---------------------------
    // A fall starts where the body is (a drop's start is kept when the
    // keep-fall-start bit is set; the bit clears); a delayed grab waits the
    // move tests' minimum time. Under the traversal context sequence the
    // state becomes falling, else the move tests start the fall move; the
    // local player (not on a gamescene) drops a carried body and a prone one
    // crouches.
    void BeginFalling(bool bDelayedGrab);
    // The landing after a fall that far: fall damage, the impact state (12),
    // the impact class as the landing kind, the water check.
    void BeginLanding(float fFallDistance);
    float GetGrabDelay() const { return m_xTraversal.fGrabDelay; }
    float GetFallStartHeight() const { return m_fFallStartHeight; }
    // The drop from the traversal attractor is safe when the standing box
    // meets ground within the lethal threshold and no damage volume, or a
    // ledge or ladder lies below within reach; both bytes clear first, and
    // without an attractor nothing more is done.
    void UpdateObstacleTraversalDropSafety();
    bool IsDropSafe() const { return m_xTraversal.bDropSafe; }
    bool IsDropIntoDamageVolume() const { return m_xTraversal.bDropIntoDamageVolume; }
    // The first fall class 0-3 whose damage is at least the health, else 4.
    static unsigned int GetDropFallClass(float fHealth);
    // AI actors: the traversal states follow the animation's sequences.
    void UpdateAIObstacleTraversal();
    static constexpr unsigned int kuReactionLadderRung = 0x1001Cu;
    // A state change boosts the heart rate and (but into 0 and 12) cancels
    // equipment use; a non-zero state, even the same again, resets the move
    // tests' last started move, and hanging updates the legs dangling.
    void SetObstacleTraversalState(unsigned int uState);
    // Back to (none, -1) in one step, the neighbours recomputed.
    void ResetObstacleTraversal();
    // Enters a state on the attractor of that identifier (0: none). Ladder
    // states 13-17 set up the ladder entry (rungs, entry position, ladder
    // type) and become 15 (ladder off) when it fails; hanging (2) and on a
    // ladder (14) find the neighbours.
    void InitialiseObstacleTraversalState(unsigned int uState, unsigned int uAttractorID);
    Tolva_Vector_3 const& GetLadderEntryPosition() const { return m_xTraversal.xLadderEntry; }
    bool IsInTraversal() const override { return m_uTraversalState != 0; }
    bool IsInTraversalType(unsigned int uState) const override { return m_uTraversalState == uState; }
    bool IsHanging() const { return m_uTraversalState == 2; }
    bool IsFalling() const { return m_uTraversalState == 11; }
    bool IsImpacting() const { return m_uTraversalState == 12; }
    bool IsVaulting() const;
    bool IsMantling() const;
    bool IsClimbing() const;
    bool IsPlayingFallMove() const;
    bool TraversalStateShouldUseForcedMovementInput() const { return false; }
    int GetTraversalAttractor() const { return m_xTraversal.iAttractor; }
    void SetTraversalAttractor(int iIndex) { m_xTraversal.iAttractor = iIndex; }
    int GetLeftAdjacentTraversalAttractor() const { return m_xTraversal.iLeftAdjacent; }
    int GetRightAdjacentTraversalAttractor() const { return m_xTraversal.iRightAdjacent; }
    bool HasLeftAdjacentTraversalAttractor() const { return m_xTraversal.iLeftAdjacent != -1; }
    bool HasRightAdjacentTraversalAttractor() const { return m_xTraversal.iRightAdjacent != -1; }
    void SetLadderType(int iType) { m_iLadderKind = iType; }
    int GetLadderType() const { return m_iLadderKind; }
    // Rung 0 is the bottom rung; the current rung is kept on the ladder.
    void SetLadderRungs(int iCount, int iCurrent);
    int GetLadderRungCount() const { return m_xTraversal.iRungCount; }
    int GetLadderRung() const { return m_xTraversal.iRung; }
    // The ladder direction flag (set: climbing up): the rung count's way
    // and the animation's ladder direction property alike.
    void SetLadderDirectionUp(bool bUp)
    {
        m_xTraversal.bLadderUp = bUp;
        m_xPropertyMembers.bLadderDirection = bUp;
    }
    void SetLadderContextValue(int iValue) { m_xPropertyMembers.iLadderContext = iValue; }
    bool IsLadderDirectionUp() const { return m_xTraversal.bLadderUp; }
    float GetDropTimer() const { return m_xTraversal.fDropTimer; }
    float GetDropStartHeight() const { return m_xTraversal.fDropStartHeight; }
    float GetDropHeightChange() const { return m_xTraversal.fDropHeightChange; }
    float GetFallTimer() const { return m_xTraversal.fFallTimer; }
    void SetLandingKind(unsigned int uKind) { m_xTraversal.uLandingKind = uKind < 4 ? uKind : 3u; }
    unsigned int GetLandingKind() const { return m_xTraversal.uLandingKind; }
    // Rung reactions the threaded update set aside for the main thread.
    unsigned int GetPendingRungReactions() const { return m_xTraversal.uPendingReactions; }
    void FlushTraversalReactions();

    // ---- aim and orientation (ZT_ClientEntity_Actor_Aim.cpp) -------------
    // Requesters above 3 are ignored by every setter; the lowest requester
    // with a usage decides every getter.
    void SetAimDirectionUsage(int iRequester, int iUsage);
    void SetTargetAimDirection(int iRequester, Tolva_Vector_3 const& rxDirection);
    // Limit -1 sets all four; above 3 is ignored.
    void SetAimDirectionLimitAngle(int iRequester, int iLimit, float fAngle);
    void SetAimDirectionAngVel(int iRequester, float fRadiansPerSecond);
    int GetAimDirectionUsage() const;
    // Near zero: the body's forward axis; without a decider: the aim.
    Tolva_Vector_3 GetTargetAimDirection() const;
    float GetAimDirectionLimitAngle(int iLimit) const;
    float GetAimDirectionAngVel() const;
    // The local player's aim for this frame, by the deciding usage.
    void UpdateAimDirection();
    void UpdateAimDirFromCamera(Tolva_Vector_3& rxDirection) const;
    // The body orientation the movement hands to physics.
    virtual Tolva_Quat UpdateOrientation();
    void UpdateHasRecentlyFiredFlag();
    bool HasRecentlyFired() const { return (m_uStateFlags & kuStateRecentlyFired) != 0; }
    bool GetOrientToLookDirection() const;
    static constexpr unsigned int kuStateRecentlyFired = 1u << 15;
    static constexpr float kfRecentlyFiredTime = 0.1f;
    static constexpr float kfMaxOrientAngularVelocity = 12.566371f;

    // ---- damage intake (ZT_ClientEntity_Actor_Damage.cpp) ----------------
    // The gates: whether the request is taken (asked on the server before
    // damage is computed) and whether the actor reacts to it.
    bool ShouldTakeDamage(ZT_EntityDamage_RequestVictim const& rxRequest) const override;
    bool ShouldHandleDamage(ZT_EntityDamage_RequestVictim const& rxRequest, bool bFlag) const override;
    bool ShouldTankCommanderTakeDamage(ZT_EntityDamage_RequestVictim const& rxRequest, bool bExplosive) const;
    bool IsImmuneToRegularDamage(bool bFlag) const;
    bool AlliegenceAllowsDamage(ZT_ClientEntity_PhysicalObject const* pxOther) const override;
    bool IsDamageFatal(ZT_EntityDamage_RequestVictim const& rxRequest, bool bFlag1, bool bFlag2) override;
    // "Crouching", "Prone", "Standing" (stance 4: the current one), else 1.
    float GetDamageResistanceModifierExplosive(unsigned int uStance) const;
    unsigned int GetDamageResistanceID(unsigned int uSlot) const override;
    // A local player healed raises statistics event 102 and its dialogue.
    void HealthChanged(float fNewHealth) override;
    void OnApplyDamage(DamageResult const& rxResult, bool bSecond) override;
    void PlayFlinchAnimation(DamageResult const& rxResult);
    void ApplyBoneDamage(int iBone, float fValue);
    void ApplyWholeBodyPartDamageMaps(int iBone, bool bWholeBody);
    void HandleHeadImpact();
    bool HandleOnDeathImpact(DamageResult const& rxResult);
    void TriggerHeadExplode() {}
    // World pose of a body-rig bone; false above 134 or without animation.
    bool GetBonePosition(int iBone, Tolva_Vector_3& rxPosition, Tolva_Matrix_3x3* pxOrientation) const;
    // The wound blueprint's parameter hashes for a bone.
    static unsigned int GetEntryWoundParameterFromBoneID(int iBone);
    static unsigned int GetExitWoundParameterFromBoneID(int iBone);
    static constexpr unsigned int kuWoundBlueprintType = 0xF6388455u;
    static constexpr unsigned int kuWoundBlueprint = 0xD163BBC0u;
    // The wound blueprint's value for the bone (0 without the blueprint).
    static unsigned int GetEntryWoundFromBoneID(int iBone);
    static unsigned int GetExitWoundFromBoneID(int iBone);
    void HandleFallDamage();
    // On the traversal-damage animation flag: a 2-unit ray from 1.1 above
    // and 0.25 behind the actor along its forward (AI) or its attractor's
    // direction (reversed but in state 6) sends a "Rock" hit, its damage the
    // hit entity's resistance, to what it meets; a player with a body on an
    // attractor also makes a "Rock" blast at the attractor, half the body's
    // height up, both radii that half height.
    void ApplyTraversalDamage();
    static constexpr unsigned int kuDamageTypeRock = 0x00357F65u;
    // Damage state the intake and the death steps keep.
    struct DamageState
    {
        float fLastDamageTime = -1.0f;       // local unscaled time
        Tolva_Vector_3 xLastImpact{0.0f, 0.0f, 0.0f};
        bool bPendingFlinch = false;
        bool bNoDecals = false;
        float fFallHeight = 0.0f;
        float fFallPerkFactor = 100.0f;
        float fSpawnTime = -1.0f;            // server absolute; < 0 not spawned
        // Death and ragdoll.
        float fRagdollStartTime = 0.0f;
        // When the ragdoll last touched something while awake (local scaled
        // time; far in the past: never).
        float fLastRagdollContactTime = -1e30f;
        Tolva_Vector_3 xImpactImpulse{0.0f, 0.0f, 0.0f};
        int iImpactBone = 19;
        unsigned int uKiller = 999;
        unsigned int uKillingDamageType = 0;
        Tolva_Vector_3 xDeathPosition{0.0f, 0.0f, 0.0f};
        float fPostDeathTimer = 0.0f;
        float fDeadTime = 0.0f;
        bool bDead = false;
        bool bDeathAnimUnderBulletCam = false;
        bool bRagdollPending = false;
        bool bFlinchJumpToEnd = false;
        bool bNoRagdoll = false;
        bool bRagdollRequested = false;
        bool bKeepRagdoll = false;
        bool bLevelEndedByDeath = false;
        bool bSpecialTarget = false;
        bool bDeathHoldA = false;
        bool bDeathHoldB = false;
        bool bCorpseInteraction = false;
        unsigned int uKillCount = 0;
        DamageResult xDeathResult;
    };
    DamageState& GetDamageState() { return m_xDamageState; }
    DamageState const& GetDamageState() const { return m_xDamageState; }
    bool IsFatalFall() const { return (m_uRoleFlags & kuRoleFatalFall) != 0; }
    static constexpr unsigned int kuDamageRock = 0x00357F65u;     // "Rock"
    static constexpr unsigned int kuSoundFatalFall = 0x7DA353A0u;

    // ---- death and ragdoll (ZT_ClientEntity_Actor_Death.cpp) -------------
    void OnDeath(DamageResult const& rxResult) override;
    void MakeDead() override;
    void StopLoopingSound();
    void PlayDeathAnimation(DamageResult const& rxResult, bool bNoAnimation, bool bForceFullResponse, bool bForce);
    bool IsDeathAnimPlaying() const;
    void HandlePlayerKillStats(DamageResult const&) {}
    // Per frame at 0 health or less: the ragdoll timer, the delayed ragdoll
    // (0.5 s, 1.25 s melee or explosive), the 5 s fallback.
    void UpdateDeathState();
    bool MakeRagdoll(Tolva_Vector_3 const& rxImpulse, Tolva_Vector_3 const& rxImpulsePosition, Tolva_Vector_3 const* pxPosition = nullptr,
                     Tolva_Matrix_3x3 const* pxOrientation = nullptr);
    bool MakeRagdollWithImpactBoneID(float fScale);
    // The start pose MakeRagdoll takes (the animation's within 1 unit).
    static void ChooseRagdollStartPose(Tolva_Vector_3 const* pxPosition, Tolva_Matrix_3x3 const* pxOrientation, Tolva_Vector_3 const& rxObjectPosition,
                                       Tolva_Matrix_3x3 const& rxObjectOrientation, bool bAnimation, Tolva_Vector_3 const& rxAnimationPosition,
                                       Tolva_Matrix_3x3 const& rxAnimationOrientation, Tolva_Vector_3& rxPosition, Tolva_Matrix_3x3& rxOrientation);
    // The functor places the pose the body stands up from (null: at the
    // actor's animation).
    void UnmakeRagdoll(Tolva_AnimationFromPose_RootPosAndOriFunctor const* pxRootFunctor = nullptr);
    // A ragdoll goes back to animation where it lies, for the move that
    // takes it up: the ragdoll let go, the actor's own body back in the
    // simulation, and the pose the ragdoll left fading out over the tween
    // in and out under what the move plays. Nothing while no ragdoll.
    void ReturnRagdollToAnimation(float fTweenIn, float fTweenOut);
    bool IsRagdoll() const { return m_bRagdollCache; }
    // The ragdoll MakeRagdoll asks for: its start pose, the impulse and the
    // impulse's place (read by the ragdoll build while MakeRagdoll runs).
    struct RagdollRequest
    {
        Tolva_Vector_3 xPosition;
        Tolva_Matrix_3x3 xOrientation;
        Tolva_Vector_3 xImpulse;
        Tolva_Vector_3 xImpulsePosition;
    };
    RagdollRequest const& GetRagdollRequest() const { return m_xRagdollRequest; }
    // The rescue manager's marks on this half (ZT_Actor_RescueFlags.h) and
    // the rescue sequence state (5 once the manager cancels the drop).
    ZT_Actor_RescueFlags const& GetRescueFlags() const { return m_xRescueFlags; }
    void SetRescueFlags(ZT_Actor_RescueFlags const& rxFlags) { m_xRescueFlags = rxFlags; }
    int GetRescueSequenceState() const { return m_iRescueSequenceState; }
    void SetRescueSequenceState(int iState) { m_iRescueSequenceState = iState; }
    bool IsRagDollAsleep() const override;
    void SetRagDollAsleep();
    void WakeUpRagDoll();
    void SetRagdollWakeOnContact(bool bOn);
    void GiveRagdollExtraShoveOffLadder();
    bool ShouldCullRagdoll(bool bAggressive, bool bIgnoreRecentContact) const;
    void CullRagdoll();
    void DestroyRagdollForStartDead();
    bool IsBeingGrappleKilled() const { return m_uMeleeAttacker != kuNoGuid; }
    // The gamescene prop the body kept at its death (0: none).
    unsigned int GetGS2Attachment() const { return m_uGS2Attachment; }
    static bool IsInRagdolledList(unsigned int uGuid);
    static unsigned int GetNumRagdolled();
    static Tolva_EntityHashTable<ZT_ClientEntity_Actor> const& GetRagdolledList();
    void InsertIntoRagdolledList();
    void EraseFromRagdolledList();
    // The actor's own physics body left out of the simulation (a ragdoll
    // stands for it) or taken back.
    void SetBodyIgnoredByPhysics(bool bIgnored);
    // Once the ragdoll budget retired the ragdoll, the actor stops counting
    // as one (flag, ragdolled list, its body back in the simulation).
    void ForgetRetiredRagdoll();
    static void UpdateKillStreak(ZT_ClientEntity_Actor* pxKiller, ZT_ClientEntity_Actor* pxVictim);
    void UpdateRespawnQueue();
    // The overwatch game's ammunition by player slot: slot 1 takes
    // 0x83460D9B for 0x7398D996, slot 0 the other way round; any other
    // game, slot or ammunition is kept.
    unsigned int CheckForOverWatchAmmoChange(unsigned int uAmmoHash) const;
    static unsigned int GetOverWatchAmmo(unsigned int uSlot, unsigned int uAmmoHash);
    void CheckAllPlayersForDeadOrIncapacitated();
    static constexpr float kfRagdollDelay = 0.5f;
    static constexpr float kfRagdollDelayMeleeOrExplosive = 1.25f;
    static constexpr float kfRagdollFallbackTime = 5.0f;
    static constexpr unsigned int kuDamageMelee = 0xD2C22890u;
    static constexpr unsigned short kusMsgEndLevel = 0x8006;
    // Counts since start-up (the per-second line).
    static unsigned int GetNumDeaths();
    static unsigned int GetNumRagdolls();
    // Reads of a property by value (the animation layers' form).
    static unsigned int GetNumPropertyReads();

    // ---- sounds (ZT_ClientEntity_Actor_Sounds.cpp) ------------------------
    // Vocals: nothing once a death vocal has ended; events 8 and above only
    // for the local player; events up to 8 only over a higher-numbered
    // current event. Recover after an exertion shorter than the recovery
    // threshold is silence; exertion adds the frame time.
    void TriggerVocalEvent(unsigned int uEvent);
    // Per frame: the exertion time runs; a playing vocal follows the actor;
    // an ended one releases its handle (a death vocal sets the done bit; an
    // exhale while still aiming through an optic turns into optical enter).
    void UpdateVocalEffectState();
    // Stops the playing vocal, stores the event and, but for none (18),
    // plays its sound from the vocals table at full volume.
    void RequestVocalEffectChange(unsigned int uEvent);
    unsigned int GetVocalEvent() const { return m_xPresentation.uVocalEvent; }
    int GetVocalSoundHandle() const { return m_xPresentation.iVocalSound; }
    float GetExertionTime() const { return m_xPresentation.fExertionTime; }
    bool IsDeathVocalDone() const { return (m_uStateFlags & kuStateDeathVocalDone) != 0; }
    static constexpr unsigned int kuStateDeathVocalDone = 1u << 16;
    // A change away from normal queues the listening preset, a change back
    // unqueues it.
    void SetAuralMode(int iMode);
    int GetAuralMode() const { return m_xPresentation.iAuralMode; }
    float GetStillnessTimer() const { return m_xPresentation.fStillnessTimer; }
    // The sound a crate's restock plays for the local player in survival.
    unsigned int GetSurvivalCrateSound() const { return m_xPresentation.uSurvivalCrateSound; }
    // The local player's: listening after the listening time (10 s) still
    // in an unchanged, non-standing stance; any movement, the current
    // item's component 1, a stance change or standing ends it.
    void UpdateAuralMode();
    // The local player's mixer presets: low health, spectating with its
    // automation, death, scope, binoculars, empty lung.
    void UpdateSoundPresets();
    // The local player's foliage rustle and one-shot stance sound.
    void UpdateSoundInteractions();
    void UpdateLowHealthSound();
    int GetLowHealthSoundHandle() const { return m_xPresentation.iLowHealthSound; }
    void CheckForAndPlayHeavyUnitSoundEvent();
    bool IsHeavyUnitMarked() const { return m_xPresentation.bHeavyUnitMarked; }
    void UpdateRadioOperatorPassiveSoundEvent();
    float GetNextFoliageTime() const { return m_xPresentation.fNextFoliageTime; }
    // The foliage box: in x and z, min += 0.3 (max - min), then
    // max -= 0.3 (max - the new min).
    static void NarrowFoliageBox(Tolva_Bounding_Box& rxBox);
    // The player tuning's low-health thresholds (percent of the maximum
    // health) and sounds, read with the blueprint.
    void InitialisePresentationFromBlueprint();
    // The vocal and low-health handles are given back.
    void ReleasePresentationSounds();
    float GetLowHealthPresetThreshold() const { return m_xPresentation.fLowHealthPresetThreshold; }
    static constexpr unsigned int kuPresetLowHealth = 0xFAF8B5A7u;
    static constexpr unsigned int kuPresetDeath = 0x05B09274u;   // "Death"
    static constexpr unsigned int kuPresetSpectating = 0x00B9C47Fu;
    static constexpr unsigned int kuPresetScope = 0x65C9E647u;
    static constexpr unsigned int kuPresetBinoculars = 0x1AF799ADu;
    static constexpr unsigned int kuPresetEmptyLung = 0x4476241Eu;
    static constexpr unsigned int kuPresetListening = 0xB75BE0BBu;
    static constexpr unsigned int kuSpectateAutomation = 0x48331D2Du;
    static constexpr float kfDefaultListeningTime = 10.0f;
    // Counts since start-up (the per-second line): vocals whose sound event
    // exists, and presets queued.
    static unsigned int GetNumVocalsPlayed();
    static unsigned int GetNumPresetsQueued();

    // ---- light, focus, sight and glint (ZT_ClientEntity_Actor_Light.cpp) -
    // A player copies its server half's; an AI or body samples the level's
    // lighting (1.0 when the level has no light data).
    void UpdateLightValue();
    float GetLightValue() const { return m_xPresentation.fLightValue; }
    // clamp(min(sqrt(c), sqrt(max)) / sqrt(max), 0, 1) for c > 0, else c;
    // 1.0 for a maximum that is unset (1e30), 0 or below.
    static float LightValueFromLuminance(float fMeanLuminance, float fLevelMax);
    void UpdateFocusDistances();
    float GetFocusDistance(bool bFar) const { return bFar ? m_xPresentation.fFarFocus : m_xPresentation.fNearFocus; }
    // The recent focus distances the depth of field reads (the local
    // player's is built at creation; empty otherwise).
    ZT_Actor_FocusHistory& GetFocusHistory() { return m_xFocusHistory; }
    ZT_Actor_FocusHistory const& GetFocusHistory() const { return m_xFocusHistory; }
    // Current towards target by (target - current) x dt / blend; a blend of
    // 0 or below jumps to the target.
    static float StepFocusDistance(float fCurrent, float fTarget, float fDt, float fBlend);
    float GetRangeAtWhichAICanSee() const;
    // At most 1, at least the players' visibility minimum; 1 without the
    // AI vision blueprint.
    float GetTotalVisibilityScaleFactor() const;
    static constexpr unsigned int kuVisionBlueprintType = 0xF9288956u;
    static constexpr unsigned int kuVisionBlueprint = 0xCF595BE8u;
    void UpdateScopeGlint();
    // The scope glint's settings.
    struct ScopeGlintSettings
    {
        float fDuration = 0.25f;   // 0 or less: continuous, flickering
        float fCooldown = 10.0f;
        float fAwareCooldown = 5.0f;
        float fInnerAngle = 0.0872665f;
        float fOuterAngle = 0.3490658f;
        float fCosOuterAngle = 0.9396926f;
        float fInnerIntensity = 0.6f;
        float fOuterIntensity = 0.25f;
        float fFlickerLimit = 0.25f;
        float fFlickerRate = 0.2f;
        float fSizePerMetre = 0.05f;
        float fMaximumSize = 10.0f;
    };
    // The glint's intensity at that angle off the scope axis: 1.0 on the
    // axis down to the inner intensity at the inner angle, then down to the
    // outer intensity at the outer angle; -1 beyond it. An inner angle of 0
    // or an outer one not past the inner is safe (1 inside, the outer
    // intensity at the edge).
    static float GetScopeGlintIntensity(float fAngle, float fInner, float fOuter, float fInnerIntensity, float fOuterIntensity);
    // The continuous glint's flicker step (offset and direction kept by the
    // actor); answers the flickered intensity.
    float FlickerGlintIntensity(float fIntensity, float fRate, float fLimit, float fRenderDt);
    float GetGlintFlickerOffset() const { return m_xPresentation.fGlintFlickerOffset; }
    void SetLastLowVisibilityScale(float fScale) { m_xPresentation.fLastLowVisibilityScale = fScale; }

    // ---- queries and hooks (ZT_ClientEntity_Actor_Queries.cpp) ------------
    unsigned int GetAllegianceID() const override;
    // Free-for-all: every actor; team games: a player of another team than
    // the local player's (without both player infos, as below); survival: not
    // an actor riding vehicle type 3 as passenger type 0 or 1; otherwise the
    // AI actors.
    bool SupportsTagging() const override;
    bool IsXRaySupported() const override { return true; }
    unsigned int GetSurfaceTypeHash() const override;
    bool ShouldCreateDamageEffect(DamageResult const& rxResult) const override;
    static constexpr unsigned int kuInteractNoDamageEffect = 1u << 9;
    // With a detailed skin and an animation: the line-of-sight skin (slot 5)
    // switches to it, or back to 0.
    int SetDetailedLOSSkin() override;
    void UnsetDetailedLOSSkin() override;
    bool IsFlinching() const;
    bool GetCanPlayDialogue() const override;
    bool GetPositionForDialogue(Tolva_Vector_3& rxOut) const override;
    static constexpr unsigned int kuMarkerEyes = 0x002FBC62u;   // "Eyes"
    unsigned int GetSpeakerHashID() const;
    static constexpr unsigned int kuSpeakerDefault = 0x4A8F8301u;
    static constexpr unsigned int kuSpeakerOther = 0x34356834u;
    // The local player speaks a line of its character (nothing for any
    // other actor): the speaker blueprint (type 0xD26329EF named by
    // GetSpeakerHashID) names its dialogue blueprint ("Dialogue"), whose hash
    // parameter of the line's name is the line played (PlayDialogue with the
    // interrupt flag). A missing blueprint or parameter plays nothing.
    // Answers whether a line started.
    bool PlayCharacterDialogue(unsigned int uLineHash, bool bInterrupt);
    static constexpr unsigned int kuSpeakerBlueprintType = 0xD26329EFu;
    static constexpr unsigned int kuDialogueParameter = 0xF20FD9D8u;   // "Dialogue"
    // The current move's rules (its flags); without a move the animation
    // layer's sequence manager decides (the neighbours; true without one).
    bool DoesMoveAllowWeaponUsage() const;
    bool DoesMoveAllowStanceChange() const;
    bool DoesMoveAllowContextMoves() const;
    unsigned int GetActiveAIBehaviourDressingAnimation(bool bForce) const;
    float GetActiveAIBehaviourDressingAngle(bool bForce) const;
    static constexpr unsigned int kuSequenceBehaviourDressing = 0x6E772C60u;
    bool IsItemUseAllowed(bool bCheck) const;
    bool IsUsingItem() const;
    bool ShouldUpdateEquipment() const override;
    ZT_Actor_PhysicsObjectHandler* GetControllingPhysicsObjectHandler() const;
    unsigned int GetMeleeKillCameraBlueprint() const { return m_xPresentation.uMeleeKillCameraBlueprint; }
    bool QueueKillStreakAMPNotification(unsigned int uKind, ZT_ClientEntity_Actor const* pxActor) const;
    void SetPlayerHasSpawned(bool bSpawned);
    bool HasPlayerSpawned() const { return m_xPresentation.bPlayerSpawned; }
    static bool ConsoleCmd_RespawnPlayerAtSpawnLocation(bool bHelp);
    void DestroyElement(unsigned int) {}

    // ---- drawing (ZT_ClientEntity_Actor_Render.cpp) ------------------------
    // Not drawn: a player not yet spawned in an adversarial network game,
    // the actor the camera hides (its target in camera type 3, the local
    // player behind its scope or binocular menu) and, while a cutscene
    // holds the camera, players and the bodies they carry. No shadow under
    // the spawn and cutscene rules. The render box takes the held items in.
    void Render() override;
    void RenderShadow() override;
    void GetRenderAABB(Tolva_Bounding_Box& rxBox) const override;
    // Skipped while linked to a parent, and while the bullet camera controls
    // the actor unless role flag 15 lets it animate.
    void UpdateAnimation() override;
    float GetRenderTime() const { return m_xPresentation.fRenderTime; }

protected:
    bool UnpackCreateTail(Tolva_BitUnpacker& rxUnpacker) override;
    void OnCreateStreamRead(unsigned int uPhysicalFlags) override;

private:
    Tolva_Animation_Layer_Handler* MakeSequenceLayerHandler(unsigned int uGraphHash);
    void BlendFromCurrentPose(Tolva_AnimationFromPose_RootPosAndOriFunctor const* pxRootFunctor);
    void BlendFromCurrentPose(Tolva_AnimationFromPose_RootPosAndOriFunctor const* pxRootFunctor, float fTweenIn, float fTweenOut);
    struct PendingCreate;
    // The crouch (false) or prone (true) toggle's permission.
    bool CanToggleStance(bool bProne) const;
    // The drop of a carried body (UpdatePlayerCarryBody).
    void DropCarriedBody(ZT_ClientEntity_Actor& rxBody);
    void ApplyCreateFields(PendingCreate const& rxCreate);
    void ApplyCreateRole(PendingCreate const& rxCreate);
    // The steps of the message table (ZT_ClientEntity_Actor_Messages.cpp).
    // The bool ones answer as HandleActorMessage does; HandleMeleeEnd
    // answers the handler's result.
    void HandleStaticTeleport(Tolva_Message const* pxMessage);
    bool HandleMoveStart(Tolva_Message const* pxMessage);
    bool HandleStartSequence(Tolva_Message const* pxMessage);
    // A corpse-search sequence started with object-interaction data of the
    // defuse kind (3) marks the actor defusing (a payload without data, or
    // data that does not read, marks nothing).
    void MarkDefusingFromSequenceData(Tolva_Message const* pxMessage);
    void HandleForceState(Tolva_Message const* pxMessage);
    // A running corpse search (or defuse too) is cancelled.
    void CancelInteractSequence(bool bDefuseToo);
    void HandleCorpseSearch(Tolva_Message const* pxMessage);
    void StartCorpseSearch(unsigned int uSearcher, bool bByte, float fProgress, float fReveal);
    void EndCorpseSearch(unsigned int uSearcher, bool bByte, float fProgress, float fReveal);
    void HandleCorpseItems(Tolva_Message const* pxMessage);
    void HandleIncapacitated(Tolva_Message const* pxMessage);
    void HandleRevived(Tolva_Message const* pxMessage);
    void HandleMeleeResponse(Tolva_Message const* pxMessage);
    bool HandleMeleeEnd(Tolva_Message const* pxMessage);
    void HandleBodyPickUp(Tolva_Message const* pxMessage);
    void HandleHeardSound(Tolva_Message const* pxMessage);
    void HandleLightRecord(Tolva_Message const* pxMessage);
    void HandleCameraLock(Tolva_Message const* pxMessage);
    void HandleLevelSpecificItemFound(Tolva_Message const* pxMessage);
    void HandleRelocationNotice(Tolva_Message const* pxMessage);
    void HandleDetachAttachment(Tolva_Message const* pxMessage);
    void HandleDiscovered(Tolva_Message const* pxMessage);
    // The steps of an applied hit (ZT_ClientEntity_Actor_Damage.cpp).
    void ApplyDamageLocalReactions(ZT_ClientActor_DamageNeighbours& rxNeighbours, DamageResult const& rxResult, bool bSecond,
                                   Tolva_Blueprint const* pxType, bool bDealt, ZT_ClientEntity_Actor const* pxAttacker, bool bByLocalPlayer);
    void KeepDamageImpact(ZT_ClientActor_DamageNeighbours& rxNeighbours, DamageResult const& rxResult, bool bBullet);
    void ApplyDamageFlinch(DamageResult const& rxResult, bool bSecond, bool bDealt, bool bExplosive, bool bFollowed);
    void PlaceDamageDecal(ZT_ClientActor_DamageNeighbours& rxNeighbours, DamageResult const& rxResult, Tolva_Blueprint const* pxType);
    void ApplyHitBoneDamage(DamageResult const& rxResult, bool bDealt, bool bFollowed);
    void PlayRemoteHitSound(ZT_ClientActor_DamageNeighbours& rxNeighbours, bool bSecond, bool bAlive, bool bByLocalPlayer);
    // The property table's two halves by hash (ZT_ClientEntity_Actor_Properties.cpp).
    bool GetLowHashPropertyValue(unsigned int uHash, Tolva_Value& rxOut) const;
    bool GetHighHashPropertyValue(unsigned int uHash, Tolva_Value& rxOut) const;
    enum HandlerSlot : unsigned int
    {
        kHandlerAnimation = 0,
        kHandlerFlinch,
        kHandlerHUD,
        kHandlerWeaponUpgradeInfo,
        kHandlerMoveTests,
        kHandlerHeartRate,
        kHandlerGhostImage,
        kHandlerDefuse,
        kHandlerAIDirection,
    };
    ZT_ClientActor_Handler* Handler(HandlerSlot eSlot) const { return m_apxHandlers[eSlot]; }
    void EnsureHandler(HandlerSlot eSlot);
    void DeleteHandler(HandlerSlot eSlot);
    void CreateDefaultPhysicsHandler();
    void DeletePhysicsHandler();
    void SetUpBody(int iType, unsigned int uDescriptor, unsigned int uGroups, unsigned int uCollidesWith, bool bLocal);
    void MakeLocalPlayerBody();
    void TakeSavedPlaceFromServerHalf();
    void TakeSavedBodyFromServerHalf();
    // A saved game's half: its body rig goes on from the saved one's state
    // (ZT_ClientEntity_Actor_BodyRig.cpp).
    void TakeSavedBodyRigFromServerHalf();
    // A saved game's AI half shows the saved one's pose in the load's frame
    // and goes on from its interpolator's ring.
    void TakeSavedShownPoseFromServerHalf();
    void MakeRemotePlayerBody();
    void ReplaceInterpolator(bool bCubic, unsigned int uEntries, bool bLocalPlayer);
    void ApplyPerk(unsigned int uType, float fValue, Tolva_Blueprint const& rxPerk);
    void PostCreateRestoreAnimation();
    void PostCreateStartState(bool bCarried);
    void PostCreateLocalPlayer();
    void PostCreateReturnToSlot();
    void UnqueueMixerPresets(unsigned int const* puPresets, unsigned int uCount);
    bool DecidePosition(ZT_Message_Actor_ClientUpdate const& rxUpdate, bool bTakePosition, bool& rbHold);
    void ApplyPhysicalPart(ZT_Message_Actor_ClientUpdate const& rxUpdate, float fTime, bool bTake, bool bHold);
    void ApplySharedFields(ZT_Message_Actor_ClientUpdate const& rxUpdate, float fTime);
    void ApplyAIFields(ZT_Message_Actor_ClientUpdate const& rxUpdate, float fTime);
    void ApplyAcquiringTimers(ZT_Message_Actor_ClientUpdate const& rxUpdate, float fTime);
    void ApplyControl(ZT_Message_Actor_ClientUpdate const& rxUpdate);
    void ApplyServerStance(unsigned int uStance);
    void ApplySoundMasking(bool bMasked);
    void HandOverFall(unsigned int uOldState);
    void ApplyRemoteFields(ZT_Message_Actor_ClientUpdate const& rxUpdate, float fTime);
    void ApplyTimes(ZT_Message_Actor_ClientUpdate const& rxUpdate);
    bool TraversalMayProceed(unsigned int uState, float fNow);

    static inline FindPropertyStateFn s_pfnFindPropertyStatePlaceholder = nullptr;
    static inline bool s_bListHasChanged = false;
    // Teleports reset the local player's input (a living one with an input
    // handler).
    static inline bool s_bResetInputOnTeleport = true;
    static float s_afFallThresholds[kuNumFallTypes][kuNumFallClasses];
    static float s_afFallDamages[kuNumFallTypes][kuNumFallClasses];
    static float s_afImpactCamMinOffset[kuNumFallTypes][kuNumFallClasses];
    static unsigned int s_auFallShakes[kuNumFallTypes][kuNumFallClasses];
    static float s_afADSDropFallingTime[kuNumFallTypes];
    static float s_afImpactAnimHeightThresholds[4];
    static unsigned char s_ucFallDamageBPIndex;

    struct PresentedPose
    {
        Tolva_Vector_3 xPosition;
        Tolva_Matrix_3x3 xOrientation;
        bool bPosition = false;
        bool bOrientation = false;
    };
    // Sounds, light, focus, glint and the hooks' state; the fields every
    // frame reads first.
    struct PresentationState
    {
        int iVocalSound = -1;
        float fExertionTime = 0.0f;
        float fNearFocus = 0.0f;
        float fFarFocus = 0.0f;
        bool bHeavyUnitMarked = false;
        unsigned int uVocalEvent = ZT_VOCALEVENT_NONE;
        int iAuralMode = ZT_AURALMODE_NORMAL;
        float fStillnessTimer = 0.0f;
        float fListeningTime = kfDefaultListeningTime;
        unsigned int uPreviousEffectiveStance = 2;
        float fNextFoliageTime = 0.0f;
        bool bStanceSoundPlayed = false;
        int iLowHealthSound = -1;
        float fLastLowVisibilityScale = 1.0f;
        bool bSpectateAutomation = false;
        float fLowHealthPresetThreshold = 20.0f;
        float fLowHealthLoopThreshold = 20.0f;
        unsigned int uLowHealthLoopSound = 0;
        unsigned int uHeavyUnitSound = 0;
        unsigned int uSurvivalCrateSound = 0;
        float fLightValue = 1.0f;
        float fGlintFlickerOffset = 0.0f;
        bool bGlintFlickerUp = true;
        bool bPlayerSpawned = false;
        float fRenderTime = 0.0f;
        unsigned int uMeleeKillCameraBlueprint = 0;
    };

    // Read or written by every frame of every actor (the threaded update,
    // the serial update and the steps they call): kept together, right
    // after the base, so that a frame touches few of the record's cache
    // lines. The rest of the record (creation, messages, blueprint tuning,
    // the states of one role or one action) follows.
    ZT_ClientActor_Handler* m_apxHandlers[kuNumHandlerKinds] = {};
    ZT_Actor_PhysicsObjectHandler* m_pxPhysicsHandler = nullptr;
    Tolva_Interpolator_RotateVector<Tolva_Vector_3>* m_pxPlayerDirection = nullptr;
    Tolva_Animation_Layer_Handler* m_pxCarriedLayerHandler = nullptr;   // owned
    ZT_Direction_Interpolator* m_pxMoveDirectionInterpolator = nullptr;
    // The server half as the threaded update last found it.
    Tolva_EntityFindCache m_xServerHalfLookup;
    unsigned int m_uPlayerInfoGuid = kuNoGuid;
    unsigned int m_uLastPlayerInfoGuid = kuNoGuid;
    unsigned int m_uRoleFlags = kuRoleDefault;
    unsigned int m_uStateFlags = 0;
    unsigned int m_uInteractionFlags = 0;
    unsigned int m_uStance = 2;
    unsigned int m_uTraversalState = 0;
    unsigned int m_uMeleeTarget = kuNoGuid;
    unsigned int m_uMeleeAttacker = kuNoGuid;
    unsigned int m_uVehicleType = kuNoVehicle;
    unsigned int m_uPassengerType = kuNoVehicle;
    unsigned int m_uFakeFireHandle = 0;
    unsigned int m_uFlagEffect = 0;
    unsigned int m_uPendingMeleeEvent = 0;
    unsigned int m_uWalkThroughFlags = 0;
    unsigned int m_uInteractState = 0;
    unsigned int m_uMeleePhase = 0;
    int m_iIncapacitatedSound = -1;
    int m_iEmergencyIgnoredHandle = -1;
    int m_aiLoopingSounds[5] = {-1, -1, -1, -1, -1};
    float m_fTraversalStopTimer = 0.0f;
    float m_fContextSequenceTimer = 0.0f;
    float m_fStanceOverrideTimer = 0.0f;
    float m_fStanceTimer = 0.0f;
    float m_fGlintCooldown = 0.0f;
    float m_fNoSpeedChangeTimer = 0.0f;
    float m_fMeleeCooldown = 0.0f;
    float m_fRagdollKeepAlive = 0.0f;
    PresentedPose m_xPresented;
    // The server pose's orientation last handed to the interpolator and its
    // rotation (x, y, z, w): a body that did not turn is not converted again.
    Tolva_Matrix_3x3 m_xDrivenOrientation;
    float m_afDrivenRotation[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    Tolva_Vector_3 m_xTargetMoveDirection;
    float m_fTargetMoveDirectionAngle = 0.0f;
    // The direction m_fTargetMoveDirectionAngle was last worked out from.
    Tolva_Vector_3 m_xTargetAngleSource;
    Tolva_Vector_3 m_xEyesPosition{0.0f, 0.0f, 0.0f};
    Tolva_Vector_3 m_xChestPosition{0.0f, 0.0f, 0.0f};
    Tolva_Vector_3 m_xTagMarkerPosition{0.0f, 0.0f, 0.0f};
    Tolva_Matrix_3x3 m_xEyesOrientation;
    // The acquiring timers' two samples per player slot (client updates)
    // and their blend, worked out every frame.
    float m_afAcquiringTimes[4][2] = {};
    unsigned int m_auAcquiringNext[4] = {};
    float m_afAcquiringTimers[4][2] = {};
    float m_afAcquiringValues[4] = {};
    bool m_bDrivenRotationSet = false;
    bool m_bTargetAngleSourceSet = false;
    bool m_bRagdollCache = false;
    // The animation set was looked up for the layer handler (once the
    // animation exists).
    bool m_bSequenceLayerTried = false;
    bool m_bCarryMarkerValid = false;
    bool m_bContinuationPending = false;
    bool m_bInFlagZone = false;
    PresentationState m_xPresentation;

    // Cold: these fill the room up to the next cache line.
    Tolva_Physics_Object* m_pxPhysicsObject = nullptr;
    CreateHandOver m_xHandOver;
    // The create run while it is read (null otherwise).
    PendingCreate* m_pxPendingCreate = nullptr;
    Tolva_Animation_Layer_SaveData* m_pxLayerSaveData = nullptr;
    // Written by the main thread's step before the workers' (and only
    // then), read by the server half's worker while this half's worker
    // writes the block above: on a cache line of its own.
    alignas(64) ServerFacts m_xServerFacts;
    Tolva_AnimLayer_SequenceData_Base* m_pxPendingSequenceData = nullptr;

    unsigned short m_usCollisionFlags = kusCollisionDefault;
    unsigned int m_uMountedTurret = kuNoGuid;
    unsigned int m_uTurretToMount = kuNoGuid;
    CoverFlags m_xCoverFlags;

    Tolva_Vector_3 m_xAimDirection;
    Tolva_Vector_3 m_xCameraDirection;
    Tolva_Vector_3 m_xMovementDirection;
    Tolva_Vector_3 m_xFacingDirection;
    float m_afDefaultAngularRates[4];
    float m_afAngularRates[4];

    int m_iRequestedCameraType = 0;
    unsigned int m_uSecondStance = 4;
    unsigned int m_uCoverState = 0;
    unsigned int m_uMovementSpeed = 0;
    unsigned int m_uPreviousMovementSpeed = 0;
    unsigned int m_uCarryState = kuCarryNone;
    unsigned int m_uCarriedBodyGuid = kuNoGuid;
    unsigned int m_auCreateStreamSkinHashes[2] = {};
    unsigned int m_uCreateStreamTemplateFlags = 0;
    unsigned int m_uGS2Attachment = 0;
    unsigned int m_uCarrierGuid = kuNoGuid;
    unsigned int m_uCorpseSearchTarget = kuNoGuid;
    Tolva_Vector_3 m_xCoverNormal{0.0f, 0.0f, 0.0f};
    unsigned char m_ucRandomSeed = 0;
    unsigned int m_uRepairingVehicleGuid = kuNoGuid;
    float m_fCorpseSearchMultiplier = 1.0f;
    float m_fSearchProgress = 0.0f;
    unsigned int m_uSearcherGuid = kuNoGuid;
    ZT_Actor_RescueFlags m_xRescueFlags;
    int m_iRescueSequenceState = 0;
    float m_fMaximumHealth = 100.0f;
    float m_fInterpolationBlend = 1.0f;
    unsigned int m_uVehicleGuid = kuNoGuid;
    float m_fCreationTime = 0.0f;
    float m_fRemoteInterpolationDeadline = 0.0f;
    unsigned char m_ucRandomValue = 0;
    int m_iAccessoryAttachment = -1;

    // Blueprint tuning.
    unsigned int m_uAnimationSet = 0;
    unsigned int m_uLoadout = 0;
    unsigned int m_uEnemyTypeHash = 0;
    unsigned int m_uDetailedLOSSkin = 0;
    float m_fIncapacitatedTime = 20.0f;
    float m_afKeptFloats[4] = {15.0f, 30.0f, 100.0f, 2.25f};
    float m_fResuscitationTime = 10.0f;
    float m_fDamageHandlingThreshold = 6.0f;
    unsigned int m_auSoundHashes[4] = {};
    unsigned int m_uFakeFireEffect = 0;
    float m_afExplosiveResistance[3] = {1.0f, 1.0f, 1.0f};
    bool m_abBlueprintFlags[4] = {};
    bool m_bNonLethalMelee = false;
    float m_fInnerTargetingRadius = 0.25f;
    float m_fOuterTargetingRadius = 0.75f;
    unsigned int m_auVocals[kuNumVocals] = {};
    float m_afVocalTimings[2] = {3.0f, 0.55f};

    float m_afPerkMultipliers[7] = {1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
    float m_fCrateCorpseSetting = -1.0f;
    unsigned char m_ucPerkValue = 0;

    // Client updates.
    float m_fHoldStart = -1.0f;
    unsigned int m_uAlertState = 0;
    unsigned int m_uPreviousAlertState = 0;
    unsigned char m_ucControlBits = 0;
    unsigned int m_uStateBitsA = 0;
    unsigned int m_uStateBitsB = 0;
    unsigned int m_uStateBitsC = 0;
    unsigned int m_uCurrentTargetGuid = 999;
    bool m_bFlagCarrier = false;
    float m_fCarryAnimationWatchdog = 0.0f;
    bool m_bLegsDangling = false;
    float m_fFlagPickUpTime = 0.0f;
    unsigned int m_auAcquiringTypes[4] = {4, 4, 4, 4};
    float m_fBleedOutOffset = 0.0f;
    float m_fReviveOffset = 0.0f;
    unsigned int m_uReviverGuid = kuNoGuid;
    unsigned int m_uReviveTargetGuid = kuNoGuid;
    unsigned char m_ucVariation = 0;
    bool m_bFalling = false;
    float m_fStuckStart = -1.0f;
    float m_fLeapStart = -1.0f;
    float m_fLocalTraversalChangeTime = -1e30f;
    unsigned int m_uRequestedStance = kuNoStanceRequest;
    unsigned int m_uAimMoveType = 0;
    unsigned int m_uAimMoveVariant = 0;
    float m_fAimMoveAngle = 0.0f;
    float m_fLastAimMoveTime = -1e30f;
    unsigned int m_uDressingAnimation = 0;
    float m_fDressingParameter = 0.0f;
    float m_fLastDressingTime = -1e30f;
    SequenceFields m_xSequenceFields;
    float m_fSlopeFrom = 0.5f;
    float m_fSlopeTo = 0.5f;
    float m_fSlopeLegStart = 0.0f;
    bool m_bSoundMasked = false;
    float m_fFallStartHeight = 0.0f;
    unsigned int m_uClientUpdatesTaken = 0;

    // Frame state.
    void RefreshPresentedPose();
    void StepDriver();
    void StepHandlers();
    void StepWhileActive();
    void StaggerBoneRefresh();
    Tolva_Matrix_3x3 UpdateOrientationForMovement();
    struct AimSlot
    {
        int iUsage = 0;
        Tolva_Vector_3 xTarget;
        float afLimits[4] = {3.1415927f, 3.1415927f, 3.1415927f, 3.1415927f};
        float fAngularVelocity = 6.2831855f;
    };
    AimSlot const* DecidingAimSlot() const;
    AimSlot m_axAimSlots[4];
    Tolva_Vector_3 m_xBodyForwardMemory;
    bool m_bBodyForwardValid = false;
    float m_fRecentlyFiredTimer = 0.0f;
    void Move(float fDt, Tolva_Matrix_3x3 const& rxOrientation, Tolva_Vector_3 const& rxVelocity, bool bGravity);
    bool IsRagdollNow();
    // Main-thread copies the frame's workers read: the carried-body marker.
    Tolva_Vector_3 m_xCarryMarkerPosition;
    Tolva_Matrix_3x3 m_xCarryMarkerOrientation;
    Tolva_Vector_3 m_xLastAppliedVelocity;
    float m_fRagdollTime = 0.0f;
    RagdollRequest m_xRagdollRequest;
    bool m_bPendingLightValue = false;
    // Serial update state.
    bool m_bMeleeRequestPending = false;
    float m_fReviveTimer = 0.0f;
    float m_fIncapacitationTimer = 0.0f;
    bool m_bIncapacitatedWeapon = false;
    float m_fContinuationStoredTime = 0.0f;
    float m_fContinuationAppliedTime = -1.0f;
    float m_fNextWaterCheckTime = 0.0f;
    bool m_bDeadBodySplashed = false;
    bool m_bInWater = false;
    float m_fLastUpdateLightScale = 1.0f;
    unsigned int m_uInteractTargetGuid = kuNoGuid;
    unsigned int m_uLinkedVehicleGuid = kuNoGuid;
    unsigned int m_uRequestedGamesceneSequence = 0;
    unsigned int m_uMeleeAttachment = kuNoGuid;
    void CompleteInteraction();
    void HandleRagdollFlag(uint64_t& ruFlags);
    void HandleDeathFlinchFlag(uint64_t uFlags);
    unsigned int m_uSnuffBoxGuid = kuNoGuid;
    void DeletePickups();
    ZT_ClientActor_Pickups* m_pxPickups = nullptr;
    ZT_CorpseSearch_Corpse* m_pxCorpseSearchRecord = nullptr;
    static inline ZT_Actor_Pickups_Neighbours* s_pxPickupNeighbours = nullptr;
    bool m_bSettingBoobyTrap = false;
    bool m_bDefusing = false;
    int m_iPreviousAimingState = 0;
    int m_iLadderKind = 0;
    // Traversal record (ZT_ClientEntity_Actor_Traversal.cpp).
    struct TraversalRecord
    {
        int iAttractor = -1;
        unsigned int uPendingReactions = 0;
        int iLeftAdjacent = -1;
        int iRightAdjacent = -1;
        int iRungCount = 1;
        int iRung = 0;
        bool bLadderUp = false;
        float fDropTimer = 0.0f;
        float fDropStartHeight = 0.0f;
        float fDropHeightChange = 0.0f;
        float fFallTimer = 0.0f;
        unsigned int uLandingKind = 0;
        float fGrabDelay = 0.0f;
        bool bDropSafe = false;
        bool bDropIntoDamageVolume = false;
        Tolva_Vector_3 xReactionPosition;
        Tolva_Vector_3 xLadderEntry;
    };
    TraversalRecord m_xTraversal;
    PropertyMembers m_xPropertyMembers;
    void LeaveTraversalWithoutAttractor();
    Tolva_Vector_3 GetTraversalBodyPosition() const;
    void FaceWallAndMove(float fDt, Tolva_Matrix_3x3 const& rxOrientation, Tolva_Vector_3 const& rxNormal, Tolva_Vector_3 const& rxVelocity,
                         bool bGravity);
    unsigned int m_uPreviousItemTypeID = 0;
    float m_afMoveDirectionData[4] = {};
    float m_afMoveDirectionDataDefault[4] = {};
    DamageState m_xDamageState;
    // Message state (ZT_ClientEntity_Actor_Messages.cpp).
    unsigned int m_uCurrentMoveData = kuNoGuid;
    float m_afSpecialSequenceStart[2] = {};
    bool m_bCommanderEmerged = false;
    bool m_bCommanderUnemerged = false;
    float m_fCorpseReveal = 0.0f;
    bool m_bCorpseSearchByte = false;
    bool m_bCorpseFlag = false;
    unsigned int m_uBoobyTrapGuid = kuNoGuid;
    bool m_bCorpseItemsRequested = false;
    bool m_bCorpseItemsGenerated = false;
    unsigned int m_uCarriedCorpseItemCount = 0;
    CarriedCorpseItem m_axCarriedCorpseItems[kuMaxCarriedCorpseItems];
    int m_iMeleeCameraState = 0;
    bool m_bDowned = false;
    float m_fDressingAngle = 0.0f;
    unsigned int m_uPreviousStance = 2;
    float m_fNearMissTime = 0.0f;
    unsigned int m_uNearMissShooter = kuNoGuid;
    bool m_bNearMissHeard = false;
    bool m_bRelocationFlag = false;
    bool m_bRelocationRequired = false;
    int m_iCollectibleIdentifier = 0;
    LightRecords m_xLightRecords;
    ZT_Actor_FocusHistory m_xFocusHistory;
};
