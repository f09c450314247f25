#pragma once
// What the area damage (ZT_EntityDamage_RequestRadial, _Cylindrical and
// _Spatial) produces and what it asks of the systems around it.
//
// It produces two kinds of record: one environment hit per blast (the
// clients' effects, ZT_EntityDamage_AreaEnvironment) and one victim request
// per damaged entity, bird, weak spot or container part,
// either applied at once or sent with a delay. It reads the targets through
// ZT_EntityDamage_AreaNeighbours: actors, vehicles, flocks, the game's
// physical objects and containers, resistances and statistics. Tests install
// a recording one (SetNeighbours); without one the default below answers.
//
// The default neighbours, until the systems behind them exist:
//   - victim requests are sent as victim messages or applied through the
//     damage intake (an engine body that no game class owns is only pushed);
//   - environment hits go to the clients as the environment message
//     (ZT_Client::ApplyDamage shows their effect and shake); a blast's
//     attack goes to the game's statistics;
//   - the actors are the server actors, the flocks the server flocks (their
//     birds as their client halves hold them); the vehicles are the
//     server vehicles (ZT_Vehicle_Damage.cpp); there is no resistance (1);
//   - the game's physical objects are the engine's server physical objects
//     (their bodies give the bounding sphere and the line test); the time of
//     probable death and the last damager are the game objects' own;
//   - the containers are the game's client and server containers (their
//     damageable parts and meshes, their last damage).
//
// Threads: main thread only (the server side of the frame).
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

class Tolva_Bounding_Box;
class Tolva_LOS_InputData;
class Tolva_LOS_OutputData;


// One environment hit: the clients' effects of a blast or a line hit, and
// its message header's two words: 8, then the instigator (blasts) or the
// source (line hits).
struct ZT_EntityDamage_AreaEnvironment : ZT_EntityDamage_ApplyToEnvironment
{
    unsigned int m_auHeader[2] = {8u, kuNoGuid};
};

enum ZT_EntityDamage_TargetKind : int
{
    ZT_DAMAGE_TARGET_OTHER = 0,
    ZT_DAMAGE_TARGET_PLAYER,
    ZT_DAMAGE_TARGET_AI_ACTOR,
    ZT_DAMAGE_TARGET_VEHICLE,
};

// A live server actor as the blast's actor pass sees it, and a server
// flock as its flock pass sees it. Plain data the neighbours fill whole (a
// blast keeps lists of them on the stack, uninitialised).
struct ZT_EntityDamage_ActorFacts
{
    unsigned int uGuid;
    bool bActive;
    bool bHasBrain;
    bool bReactsToEnvironmentCollisions;
    // Its client half is ragdolled, or it is a dead body.
    bool bRagdollOrDeadBody;
};

struct ZT_EntityDamage_FlockFacts
{
    unsigned int uGuid;
    bool bActive;
    bool bAllBirdsDead;
    Tolva_Vector_3 xPosition;
};

// What the gathering asks of a found body's entity, in one question.
struct ZT_EntityDamage_FoundEntity
{
    bool bActive = false;       // an active server entity, not destroyed
    bool bGameObject = false;   // a game server physical object
    bool bSpared = false;       // a game object with flag 0x10, or a physics object that cannot be damaged now
};

// What a target's damage asks of it first, in one question.
struct ZT_EntityDamage_TargetFacts
{
    bool bHasSphere = false;
    Tolva_Vector_3 xCentre;     // its bounding sphere
    float fRadius = 0.0f;
    ZT_EntityDamage_TargetKind eKind = ZT_DAMAGE_TARGET_OTHER;
    bool bRenderable = false;   // a client renderable of the guid exists
    float fResistance = 1.0f;   // of the whole target (element -1) to the blast's damage type
};

// A weak spot of a vehicle or a bird of a flock within the blast: its index
// and its squared distance from the centre. Plain data the neighbours fill
// (a blast keeps lists of them on the stack, uninitialised).
struct ZT_EntityDamage_RadialElement
{
    int iIndex;
    float fSquaredDistance;
};

// A client container as its damage reads it.
struct ZT_EntityDamage_ContainerFacts
{
    bool bDestroyed = false;
    bool bHasInstance = false;
};

// A damageable mesh of a container near the blast.
struct ZT_EntityDamage_ContainerMesh
{
    int iPart = -1;
    bool bFound = false;
    bool bHasBody = false;
    bool bDamageable = false;
    Tolva_Vector_3 xBodyPosition;
};

class ZT_EntityDamage_AreaNeighbours
{
public:
    static constexpr unsigned int kuMaxActors = 64;
    static constexpr unsigned int kuMaxFlocks = 16;
    static constexpr unsigned int kuMaxElements = 32;
    static constexpr unsigned int kuMaxContainerMeshes = 32;

    virtual ~ZT_EntityDamage_AreaNeighbours() = default;

    // -- What the area damage produces ----------------------------------------
    // The attack of a blast, for the statistics (explosive, time value 1.5):
    // ZT_StatTracker::RecordAttack, the statistics flag in its booby-trap
    // slot.
    virtual void RecordAttack(ZT_EntityDamage const& rxDamage, Tolva_Vector_3 const& xCentre, bool bStatisticsFlag);
    // The clients' effects of a blast or a line hit: the environment
    // message, addressed by the hit's header words (8, every client; then
    // the instigator or the source), no delay, tag 0.
    virtual void SendEnvironment(ZT_EntityDamage_AreaEnvironment const& rxHit);
    // A victim hit to go to the server after the delay (seconds), from the
    // first guid to the second: a victim request message, sent now, tag 0,
    // unflagged.
    virtual void SendVictim(ZT_EntityDamage_RequestVictim const& rxVictim, unsigned int uFirstGuid, unsigned int uSecondGuid,
                            float fDelay);
    // A victim hit applied now: the victim request's Apply.
    virtual void ApplyVictim(ZT_EntityDamage_RequestVictim const& rxVictim);
    // An engine body that no game class owns (no intake) is only pushed;
    // true when the victim was such a body.
    static bool PushBodyWithoutIntake(ZT_EntityDamage_RequestVictim const& rxVictim);
    // The damage factor of an entity's element (a body part, weak spot or
    // container part, -1 for the whole) against a damage type.
    virtual float GetDamageResistance(unsigned int /*uGuid*/, unsigned int /*uDamageType*/, int /*iElement*/) { return 1.0f; }
    // The surface type of a line hit's material.
    virtual unsigned int GetSurfaceType(unsigned int /*uMaterialHash*/) { return 0; }

    // -- Actors and vehicles ----------------------------------------------------
    // By default the server actors answer (ZT_Actor_DamageIntake.cpp).
    // The live server actors whose guids follow uAfterGuid (0: from the
    // first), in guid order, at most uCapacity; a blast asks page after page
    // until one comes back short.
    virtual unsigned int GetServerActors(ZT_EntityDamage_ActorFacts* pxOut, unsigned int uCapacity, unsigned int uAfterGuid);
    // A server actor is a player or an AI actor, a server vehicle a vehicle;
    // anything else is other.
    virtual ZT_EntityDamage_TargetKind GetTargetKind(unsigned int uGuid);
    virtual bool GetActorChestPosition(unsigned int uGuid, Tolva_Vector_3& rxOut);
    virtual bool GetActorEyePosition(unsigned int uGuid, Tolva_Vector_3& rxOut);
    // The vehicle's world box (false: no such vehicle or no body) and its
    // parts within the radius of the centre, the whole first (index 0),
    // then its weak spots by hash (ZT_Vehicle_Damage.cpp).
    virtual bool GetVehicleBox(unsigned int uGuid, Tolva_Bounding_Box& rxOut);
    virtual unsigned int GetRadialDamageWeakspots(unsigned int uGuid, Tolva_Vector_3 const& xCentre, float fRadius,
                                                  ZT_EntityDamage_RadialElement* pxOut, unsigned int uCapacity);

    // -- Flocks -----------------------------------------------------------------
    // The live server flocks (their centres); ZT_Flock_AreaDamage.cpp.
    virtual unsigned int GetServerFlocks(ZT_EntityDamage_FlockFacts* pxOut, unsigned int uCapacity);
    // The flock's bird nearest the point ((0, 0, 0) when none).
    virtual Tolva_Vector_3 GetClosestBird(unsigned int uGuid, Tolva_Vector_3 const& xPoint);
    // The flock's birds, dead ones too, within the radius of the centre.
    virtual unsigned int GetRadialDamageBirds(unsigned int uGuid, Tolva_Vector_3 const& xCentre, float fRadius,
                                              ZT_EntityDamage_RadialElement* pxOut, unsigned int uCapacity);

    // -- Entities and the game's physical objects -------------------------------
    // Each asked of every body a blast finds: by default the single
    // questions below, in their order; a table that knows all of it at once
    // answers in one look-up.
    virtual void GetFoundEntity(unsigned int uGuid, ZT_EntityDamage_FoundEntity& rxOut);
    virtual void GetTargetFacts(unsigned int uGuid, unsigned int uDamageType, ZT_EntityDamage_TargetFacts& rxOut);
    // An active server entity that is not destroyed.
    virtual bool IsActiveServerEntity(unsigned int uGuid);
    // A game server physical object (not destroyed).
    virtual bool IsGameServerPhysicalObject(unsigned int uGuid);
    virtual unsigned int GetPhysicalObjectFlags(unsigned int uGuid);
    // A game physics prop whose physics flag 0x2 (its static body) is set
    // and that cannot be damaged now (damage off, no health left, or
    // destroyed).
    virtual bool IsUndamageablePhysicsObject(unsigned int uGuid);
    // The object's bounding sphere; false when it has none.
    virtual bool GetBoundingSphere(unsigned int uGuid, Tolva_Vector_3& rxCentre, float& rfRadius);
    // The game object's time of probable death (-1: none, and for anything
    // that is not a game server physical object), and setting it.
    virtual float GetTimeProbablyKilled(unsigned int uGuid);
    virtual void SetTimeProbablyKilled(unsigned int uGuid, float fTime);
    // The last damager and its attack id of a game physical object: the
    // killer at its last item or explosive damage (false: not such an
    // object; the damager is 999 when nothing credited it yet).
    virtual bool GetPhysicalObjectLastDamager(unsigned int uGuid, unsigned int& ruDamager, unsigned int& ruAttackID);
    // A client renderable of the guid exists, and the entity's own line test.
    virtual bool HasClientRenderable(unsigned int uGuid);
    virtual bool EntityLOSTest(unsigned int uGuid, Tolva_LOS_InputData const* pxInput, Tolva_LOS_OutputData* pxOutput);
    // The game's line test against the environment, physics bodies and lifts.
    virtual bool TestAgainstEnvPlusPhysicsAndLifts(Tolva_LOS_InputData const* pxInput, Tolva_LOS_OutputData* pxOutput);

    // -- Containers ---------------------------------------------------------------
    virtual bool IsServerContainer(unsigned int uGuid);
    // By default the game's containers answer (ZT_Container_AreaDamage.cpp):
    // the client half of the guid (destroyed ones too), the part whose body
    // has the handle (-1: none), whether the part's collection has health
    // left and the part is a mesh not left out of damage, the meshes not
    // left out of damage within the radius (their body's place, else their
    // own), and the server half's last attacker, shot ticket and damage type.
    virtual bool GetClientContainer(unsigned int uGuid, ZT_EntityDamage_ContainerFacts& rxOut);
    // The part a body of the container is (-1: none).
    virtual int FindPartFromBody(unsigned int uGuid, int iBodyHandle);
    virtual bool IsContainerPartDamageable(unsigned int uGuid, int iPart);
    virtual unsigned int GetDamageableMeshes(unsigned int uGuid, Tolva_Vector_3 const& xCentre, float fRadius,
                                             ZT_EntityDamage_ContainerMesh* pxOut, unsigned int uCapacity);
    // A server container's last damager, its attack id and damage type (false: not a container).
    virtual bool GetContainerLastDamage(unsigned int uGuid, unsigned int& ruDamager, unsigned int& ruAttackID,
                                        unsigned int& ruDamageType);
    // Tells the player's bullet node handler that the container was
    // destroyed within that attack (its low 16 bits).
    virtual void NotifyContainerDestroyedInAttack(unsigned int /*uPlayer*/, unsigned int /*uContainer*/, unsigned int /*uAttack*/) {}
};
