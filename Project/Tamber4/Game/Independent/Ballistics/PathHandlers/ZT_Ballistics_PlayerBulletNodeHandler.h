#pragma once
// ZT_Ballistics_PlayerBulletNodeHandler: the node handler of the local
// player's shots, made by the client-side equipment system of a player's
// inventory. For each shot it keeps a copy of every extended node, gives
// hits on entities and attachments their shot location, damage, kill flag
// and damaged parts, adds up the shot's kill score, sends one bullet
// instance per node (every node is of interest), and when the shot is
// complete tags the struck actors, warns the actors the bullet flew past
// (whizz-bys, 0x8137) and decides whether the bullet camera plays. It also
// builds the one-node shots of explosions and AI events for the camera.
//
//   rxHandler.SetupShot(rxItem, true, bAmmoKind2, true, eAiming);
//   model the bullet through &rxHandler (HandleNode per node)
//   rxHandler.CompleteShot(xModel, 0);
//
// Scoring: the "scoring" blueprint named by the current game mode's
// blueprint hash; every value keeps its default (1; streak cap 4) without
// one. Kill score = the victim's "Score" x (1 + movement x
// moving_target_multiplier) x range multiplier (x location multiplier with
// detailed values). The movement measure is the victim's speed across the
// line from the camera to it (units per second): a victim running straight
// at or away from the camera is as easy to hit as one standing still.
//
// State flags (GetStateFlags): 0 player-owned, 1 ammunition kind 2, 2 hit
// another entity after a ricochet, 4 bullet-camera candidate, 5 last kill
// a head or eye shot, 8 kill confirmed by a fatal-damage test, 9 ammunition
// or weapon setting, 10 shooter flag 21, 11 shooter heart-rate switch, 13
// ricochet seen, 14 passed through something other than an attachment, 15
// hit an entity after passing through, 16-22 shooter's player slot, 23 the
// first thing passed through was the environment. Bits 9, 10, 11, 2, 14, 15
// and 23 become instance flags 14 to 20 of every bullet instance.
//
// What it asks of other systems goes through
// ZT_Ballistics_PlayerHit_Neighbours.
//
// Threads: main thread (inside the firing item's update).
#include "Project/Tamber4/Game/Independent/Ballistics/PathHandlers/ZT_Ballistics_BulletNodeHandler.h"
#include "Project/Tamber4/Game/Independent/Ballistics/ZT_Ballistics_PathNode.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_Random.h"

class Tolva_Matrix_3x3;
class Tolva_VolumeGroup;
class ZT_ClientEntity_Trap;
class ZT_ClientEntity_Container;
class ZT_ClientProjectile_GenericProjectile;
struct ZT_Ballistics_BodyPartCandidate;
struct ZT_Ballistics_HitVictim;
struct ZT_Ballistics_ShotVictims;
struct ZT_Ballistics_WeakSpotFacts;

class ZT_Ballistics_PlayerBulletNodeHandler : public ZT_Ballistics_BulletNodeHandler
{
public:
    static constexpr unsigned int kuScoringType = Tolva_GetHashID("scoring");
    static constexpr unsigned int kuNoGuid = 999;
    static constexpr unsigned int kuMaxNodes = ZT_Ballistics_PathNode::kuMaxNodes;
    // Shot locations.
    enum SHOT_LOCATION : unsigned char
    {
        SHOT_STUN = 0,
        SHOT_HEAD = 10,
        SHOT_EYE = 11,
        SHOT_GRENADE = 12,
        SHOT_FUEL_CAP = 13,
        SHOT_WEAKSPOT_1 = 14,
        SHOT_DRIVER = 17,
        SHOT_ENEMY_SCOPE = 18,
        SHOT_NONE = 255,
    };
    // State flag bits.
    enum STATE_FLAG : unsigned int
    {
        STATE_PLAYER_OWNED = 1u << 0,
        STATE_AMMO_KIND_2 = 1u << 1,
        STATE_RICOCHET_OTHER = 1u << 2,
        STATE_CAMERA_CANDIDATE = 1u << 4,
        STATE_HEAD_KILL = 1u << 5,
        STATE_FATAL_CONFIRMED = 1u << 8,
        STATE_AMMO_SETTING = 1u << 9,
        STATE_SHOOTER_FLAG = 1u << 10,
        STATE_HEART_RATE = 1u << 11,
        STATE_RICOCHET_SEEN = 1u << 13,
        STATE_PASSED_THROUGH = 1u << 14,
        STATE_HIT_AFTER_PASS = 1u << 15,
        STATE_SLOT_SHIFT = 16,
        STATE_SLOT_MASK = 0x7Fu << 16,
        STATE_ENVIRONMENT_FIRST = 1u << 23,
    };
    // Extended-node flag bits this handler sets.
    static constexpr unsigned char kucKill = 1u << 0;
    static constexpr unsigned char kucPriorityPart = 1u << 3;
    static constexpr unsigned char kucCamera = 1u << 4;
    static constexpr unsigned int kuMaxDamagedParts = 3;
    static constexpr unsigned int kuStatisticsEvent = 94;
    static constexpr unsigned int kuWhizzByMessage = 0x8137;
    static constexpr float kfExplosionCameraDistance = 8.0f;
    static constexpr float kfEnemyScopeDamage = 1000.0f;
    static constexpr unsigned int kuNodeTypeOneNode = 0x0024;

    // Scoring values, as the blueprint gives them.
    struct Scoring
    {
        float m_fScoreStep = 1.0f;
        float m_fGrenadeShotScore = 1.0f;
        float m_fMovingTargetMultiplier = 1.0f;
        float m_afLocationMultipliers[5] = {1.0f, 1.0f, 1.0f, 1.0f, 1.0f}; // legs, arms, head, chest, other
        float m_afRanges[5] = {1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
        float m_afRangeMultipliers[5] = {1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
        float m_fEmptyLungMultiplier = 1.0f;
        float m_fMultiKillMultiplier = 1.0f;
        float m_fStreakMultiplier = 1.0f;
        float m_fFurtherValue = 1.0f;
        unsigned int m_uStreakMax = 4;
    };

    explicit ZT_Ballistics_PlayerBulletNodeHandler(ZT_Equipment_System& rxSystem);
    ~ZT_Ballistics_PlayerBulletNodeHandler() override;
    // The player's handler of that client actor's equipment (null: none).
    static ZT_Ballistics_PlayerBulletNodeHandler* FindOfActor(unsigned int uActorGuid);

    void SetupShot(ZT_ActiveItem& rxItem, bool bPlayerOwned, bool bAmmunitionKind2, bool bFirstBullet,
                   ZT_EAIMINGSTATE eAimingState) override;
    bool DoInitialBulletCamTests() const;
    static bool IsNodeOfInterest(ZT_Ballistics_PathNode const&) { return true; }
    void HandleNode(ZT_Ballistics_PathNode const& rxNode, bool bLast, unsigned int uIndex, Tolva_Vector_3 const& rxPosition,
                    ZT_Ballistics_DetailedLOSTest const& rxTest) override;
    void ExtendPathNode(ZT_Ballistics_PathNode const& rxNode, bool bLast, bool bFirstBullet, unsigned int uIndex,
                        Tolva_Vector_3 const& rxPosition, ZT_Ballistics_DetailedLOSTest const& rxTest,
                        ZT_Ballistics_PathNodeExtended& rxOut) override;
    ZT_ItemInstance_Bullet* CreateInstanceFromPathNode(ZT_Ballistics_PathNodeExtended const& rxNode, unsigned int uIndex) override;
    void ProcessInstance(ZT_ItemInstance* pxInstance) override;
    void CompleteShot(ZT_Ballistics_Model const& rxModel) override { CompleteShot(rxModel, 0); }
    virtual void CompleteShot(ZT_Ballistics_Model const& rxModel, unsigned int uValue);
    // The shot's stored nodes completed (the model's node count given).
    void CompleteStoredShot(unsigned int uModelNodeCount, unsigned int uValue);
    void CompleteExplosion(unsigned int uTicket, ZT_ClientEntity_Trap const* pxTrap, ZT_ClientEntity_Container* pxContainer,
                           ZT_ClientProjectile_GenericProjectile const* pxProjectile);
    // An explosion's node at a point, with the exploding entity's guid.
    void CompleteExplosionAt(unsigned int uTicket, unsigned int uGuid, Tolva_Vector_3 const& rxPosition,
                             unsigned int uVictims, unsigned int uContainers);
    void CompleteAIEvent(unsigned int uGuid);

    // Path edits.
    void ClearDeadActorsAtEndOfPath();
    void SimplifyPathForSynchronisation();
    void FillBulletCamInfo(ZT_Ballistics_PathNodeExtended& rxNode, ZT_Ballistics_DetailedLOSTest const& rxTest);

    // Classification of hits.
    void HandleEntityHit(ZT_Ballistics_PathNodeExtended& rxNode, ZT_Ballistics_HitVictim const& rxVictim,
                         Tolva_Vector_3 const& rxPosition, ZT_Ballistics_DetailedLOSTest const& rxTest);
    void HandleAttachmentHit(ZT_Ballistics_PathNodeExtended& rxNode, ZT_Ballistics_HitVictim const& rxVictim,
                             Tolva_Vector_3 const& rxPosition, ZT_Ballistics_DetailedLOSTest const& rxTest,
                             ZT_Ballistics_PathNodeExtended const* pxPrevious);
    bool EvaluateExplosiveAttachmentHit(ZT_Ballistics_PathNodeExtended& rxNode, ZT_Ballistics_HitVictim const& rxVictim,
                                        ZT_Ballistics_DetailedLOSTest const& rxTest, bool bFiringActor);
    // The parts to show as wounds: the candidates' priority parts only once
    // one is met, at most three, ordered along the bullet.
    static void SelectDamagedParts(ZT_Ballistics_PathNodeExtended& rxNode, ZT_Ballistics_BodyPartCandidate const* pxParts,
                                   unsigned int uCount);
    bool FindForcedDamagedBodyPart(ZT_Ballistics_PathNodeExtended& rxNode, unsigned int uGuid);
    void FindBodyPartsToDamage(ZT_Ballistics_PathNodeExtended& rxNode, Tolva_Vector_3 const& rxRayStart,
                               Tolva_Vector_3 const& rxDirection);
    // Victim counts (what the bullet camera weighs). A blast's damage is full
    // within the inner radius and falls linearly to 0 at the outer one; a
    // victim counts when that damage exceeds 1.05 x what its health takes.
    static float GetBlastDamageAt(float fDistance, float fInner, float fOuter, float fDamage);
    static unsigned int GetTrapVictimCount(Tolva_Vector_3 const& rxTrap, float fInner, float fOuter, float fDamage);
    static unsigned int GetProjectileVictimCount(Tolva_Vector_3 const& rxBlast, float fInner, float fOuter, float fDamage);
    // A projectile's blast where it is drawn, by its explosive item type's
    // radii and damage (none without one).
    static unsigned int CountProjectileBlastVictims(ZT_ClientProjectile_GenericProjectile const& rxProjectile);
    // Candidates within the force's radius (or, for a shaped force, inside
    // its volumes placed at the force, or with a body meeting them) that are
    // not excluded; each counted guid joins the exclusions.
    static unsigned int GetVictimCountFromForce(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation, float fRadius,
                                                Tolva_VolumeGroup const* pxShape,
                                                unsigned int* puExcluded, unsigned int& ruExcluded, unsigned int uMaxExcluded);
    // A destroyed container's bystanders: those its force parts (each
    // force blueprint's "range.far" around the part) reach that the shot
    // has not yet counted; the shot's exclusions grow.
    static unsigned int GetContainerVictimCount(unsigned int uContainer, ZT_Ballistics_ShotVictims& rxShot);
    static constexpr float kfVictimMargin = 1.05f;
    // A vehicle's victims by the weak spot a node struck: one per damaged
    // part slot naming a victim blueprint, when the weak spot is there, not
    // destroyed, and this damage destroys it (its paired weak spot already
    // gone; a specific hit point, when asked for, hit on a vehicle that has
    // not moved since the test).
    static unsigned int GetWeakSpotVictimCount(ZT_Ballistics_PathNodeExtended const& rxNode,
                                               ZT_Ballistics_WeakSpotFacts const& rxWeakSpot);

    // Warns the AI actors the segment passed; uExcluded grows.
    void TestForWhizzBy(unsigned int uFirerGuid, unsigned int* puExcluded, unsigned int& ruExcluded, unsigned int uMaxExcluded,
                        Tolva_Vector_3 const& rxFrom, Tolva_Vector_3 const& rxTo, float fTime);
    // The box's half width of a whizz-by test (the "hearing" knowledge
    // blueprint's size, halved; 1 without it).
    static float GetWhizzByHalfWidth();

    // Score multipliers.
    float GetScoreMultiplierForRange(float fDistance) const;
    float GetScoreMultiplierForLocations(ZT_Ballistics_DetailedLOSTest const& rxTest) const;
    float GetScoreMultiplierForMultiKill(unsigned int uVictims) const;
    float GetScoreMultiplierForKillStreak(unsigned int uKills) const;
    float GetScoreMultiplierForDifficulty() const;
    // The victim's speed across the line from the camera (0 standing still).
    static float GetMovementMeasure(Tolva_Vector_3 const& rxCamera, Tolva_Vector_3 const& rxVictim,
                                    Tolva_Vector_3 const& rxVelocity);

    // Accessors (tests and the bullet camera).
    Scoring const& GetScoring() const { return m_xScoring; }
    void SetScoring(Scoring const& rxScoring) { m_xScoring = rxScoring; }
    unsigned int GetStateFlags() const { return m_uStateFlags; }
    unsigned int GetNodeCount() const { return m_uNodeCount; }
    ZT_Ballistics_PathNodeExtended const& GetNode(unsigned int uIndex) const { return m_axNodes[uIndex < kuMaxNodes ? uIndex : 0]; }
    ZT_Ballistics_PathNodeExtended& EditNode(unsigned int uIndex) { return m_axNodes[uIndex < kuMaxNodes ? uIndex : 0]; }
    void SetNodeCount(unsigned int uCount) { m_uNodeCount = uCount < kuMaxNodes ? uCount : kuMaxNodes; }
    float GetShotScore() const { return m_fShotScore; }
    float GetFarthestKillDistance() const { return m_fFarthestKill; }
    float GetLastNodeDistance() const { return m_fLastNodeDistance; }
    unsigned int GetAIKills() const { return m_uAIKills; }
    unsigned int GetKillingNodes() const { return m_uKillingNodes; }
    unsigned int GetKills() const { return m_uKills; }
    unsigned int GetChainKills() const { return m_uChainKills; }
    unsigned int GetIncapacitationKills() const { return m_uIncapacitationKills; }
    unsigned int GetFirstKillGuid() const { return m_uFirstKillGuid; }
    unsigned int GetRicochetEntity() const { return m_uRicochetEntity; }
    unsigned int GetCameraBlueprintHash() const { return m_uCameraBlueprint; }
    unsigned int GetCameraSelectorHash() const { return m_uCameraSelector; }
    unsigned int GetAttachmentCameraHash() const { return m_uAttachmentCamera; }
    unsigned int GetAttachmentCameraCount() const { return m_uAttachmentCameraCount; }
    unsigned int GetCameraNodeGuid() const { return m_uCameraNodeGuid; }
    float GetWeaponMuzzleSpeed() const { return m_fMuzzleSpeed; }
    ZT_EAIMINGSTATE GetAimingState() const { return m_eAimingState; }
    float GetUnitValue() const { return m_fUnitValue; }

protected:
    // The shot's struck actors, each once (tagged for the player when asked).
    unsigned int CollectStruckActors(unsigned int* puStruck, unsigned int uMax, bool bTag);
    // Statistics event 94 for the struck parts that report it.
    void ReportStruckParts() const;
    void CountNodeVictims(unsigned int uIndex, ZT_Ballistics_ShotVictims& rxCounts);
    // Counts the victims of a candidate shot and starts the camera when the
    // score system agrees.
    void ConsiderBulletCamera(unsigned int uValue);
    void UpdateFlagsForNode(ZT_Ballistics_PathNode const& rxNode);
    void ScoreNode(ZT_Ballistics_PathNodeExtended& rxNode, ZT_Ballistics_HitVictim const* pxVictim,
                   ZT_Ballistics_DetailedLOSTest const& rxTest);
    void StartCamera(ZT_Ballistics_PathNodeExtended const* pxNodes, unsigned int uCount, unsigned int uFirer, float fScore,
                     bool bSynchronise, unsigned int uValue);
    bool IsIncapacitatingShot(ZT_Ballistics_HitVictim const& rxVictim);
    void ApplyWeakSpot(ZT_Ballistics_PathNodeExtended& rxNode, ZT_Ballistics_HitVictim const& rxVictim);
    void ApplyDamageAndKill(ZT_Ballistics_PathNodeExtended& rxNode, ZT_Ballistics_HitVictim const& rxVictim);

    Scoring m_xScoring;
    float m_fShotScore = 0.0f;
    float m_fUnitValue = 1.0f;
    float m_fFarthestKill = 0.0f;
    float m_fLastNodeDistance = 0.0f;
    unsigned int m_uAIKills = 0;
    unsigned int m_uCameraBlueprint = 0;
    unsigned int m_uCameraSelector = 0;
    unsigned int m_uAttachmentCamera = 0;
    float m_fMuzzleSpeed = 0.0f;
    ZT_EAIMINGSTATE m_eAimingState{};
    float m_fCameraNodeDistance = 0.0f;
    Tolva_Vector_3 m_xCameraNodePosition;
    unsigned int m_uKillingNodes = 0;
    unsigned int m_uKills = 0;
    unsigned int m_uChainKills = 0;
    unsigned int m_uIncapacitationKills = 0;
    unsigned int m_uAttachmentCameraCount = 0;
    unsigned int m_uCameraNodeGuid = kuNoGuid;
    unsigned int m_uFirstKillGuid = kuNoGuid;
    unsigned int m_uRicochetEntity = kuNoGuid;
    unsigned int m_uNodeCount = 0;
    unsigned int m_uStateFlags = 0;
    // Guids killed by an earlier node of this shot (a fatal test runs once).
    unsigned int m_auKilled[kuMaxNodes] = {};
    unsigned int m_uKilledCount = 0;
    // The incapacitation draw: the handler's own, seeded on the main thread.
    Tolva_RandomGenerator m_xGenerator;
    ZT_Ballistics_PathNodeExtended m_axNodes[kuMaxNodes];
};

// The player's handler on the shooting range: marks each shot on the
// range's widget before completing it as a player shot.
class ZT_Ballistics_ShootingRangeNodeHandler final : public ZT_Ballistics_PlayerBulletNodeHandler
{
public:
    using ZT_Ballistics_PlayerBulletNodeHandler::ZT_Ballistics_PlayerBulletNodeHandler;
    using ZT_Ballistics_PlayerBulletNodeHandler::CompleteShot;
    void CompleteShot(ZT_Ballistics_Model const& rxModel, unsigned int uValue) override;
    // The marks of the stored nodes (the shot counts for the range type).
    void MarkShot();
    // Whether a firing item's category counts on the range type.
    static bool CountsForRange(unsigned int uRangeType, unsigned int uCategory);
};
