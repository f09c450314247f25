#pragma once
// ZT_Actor_PhysicsObjectHandler: the physics body of a human character and
// how it moves. The owner computes a wanted velocity, orientation or
// position each frame and hands it to one of the three movement operations;
// the handler adapts it to the floor, applies the local player's movement
// limits, writes it to the body and reports whether the body stands on the
// ground. Type 0 is the server actor's authoritative body, type 1 the local
// player's simulated body (both physics type 1), type 2 the externally
// placed body of every other client-side character (physics type 3). The
// handler owns the body it makes (destroyed with it). Held by the client
// actor (ZT_ClientEntity_Actor.h); a gamescene may borrow it
// (AcquirePhysicsHandler).
//
// The server actor's handler moves a body its physical object owns: the
// handler makes the body, ReleaseBody hands it to the physical object, and
// AdoptBody points the handler at whatever body the physical object has now
// (a new one, or none) without ever destroying an adopted body:
//
//   rxActor.SetPhysicsObject(xHandler.ReleaseBody());   // the object owns it
//   xHandler.AdoptBody(rxActor.GetPhysicsObject());     // moved, not owned
//
//   ZT_Actor_PhysicsObjectHandler xHandler(uGuid, ZT_Actor_PhysicsObjectHandler::TYPE_LOCAL_PLAYER, 1, 0);
//   xHandler.CalculateMovementUsingOrientationAndLinVelocity(fDt, xFacing, xWanted, true);
//   unsigned int const uGround = xHandler.PerformOnGroundCheck();   // 0 air, 1 ground, 2 flagged 0x2000
//
// External control is a reference mask of up to 8 requesters: the body is
// taken out of simulation (physics type 3) by the first and simulated again
// only when the last lets go.
//
// Bad input: a requester of 8 or more is refused with a console line; wanted
// velocities, positions and orientations that are not finite are refused
// (the body keeps its state); zero-length directions are ignored.
//
// Threads: main thread (movement may run on an actor's worker). One
// file-local mutex serialises body type changes and the position writes done
// under external control against other users of the same lock.
#include "Tolva/Independent/Core/Tolva_Quat.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"
#include "Tolva/Independent/Entity/Tolva_EntityFindCache.h"

class Tolva_Collision_Object;
class Tolva_Matrix_3x3;
class Tolva_OBB;
class Tolva_Physics_Object;
class Tolva_PosAndOriInterpolator;
class ZT_ClientEntity_Actor;

class ZT_Actor_PhysicsObjectHandler
{
public:
    enum TYPE : int
    {
        TYPE_SERVER_ACTOR = 0,
        TYPE_LOCAL_PLAYER = 1,
        TYPE_OTHER = 2,   // remote players, AI presentation, passengers
    };
    static constexpr int kiTypeLocalPlayer = TYPE_LOCAL_PLAYER;
    static constexpr int kiTypeOther = TYPE_OTHER;

    // The holders of external control (one bit each; 8 bits in all).
    enum ExternalControlRequester : unsigned int
    {
        EXTCTRL_ACTOR = 0,              // the client actor, the brain interface
        EXTCTRL_SEQUENCE_MANAGER = 1,   // layer sequences, traversal moves
        EXTCTRL_BLUEPRINT = 3,          // the server actor's blueprint set-up
    };
    static constexpr unsigned int kuRequesterBits = 8;

    // Ground states.
    static constexpr unsigned int kuGroundAir = 0;
    static constexpr unsigned int kuGroundSolid = 1;
    static constexpr unsigned int kuGroundFlagged = 2;   // a surface with poly flag 0x2000
    static constexpr unsigned short kusGroundFlag = 0x2000;
    static constexpr float kfGroundDebounce = 0.2f;
    // Floors: normals whose Y is below this (steeper ones are walls).
    static constexpr float kfFloorNormalY = -0.642f;
    // Floors flatter than about 5 degrees keep the velocity unchanged.
    static constexpr float kfFlatFloorNormalY = -0.9962f;
    static constexpr unsigned short kusActorEntityClass = 0x8001;
    static constexpr unsigned int kuActorCollisionProxy = 2;

    // Makes the body (associated with the guid; GetPhysicsObject answers
    // null when the physics pool is exhausted).
    ZT_Actor_PhysicsObjectHandler(unsigned int uGuid, int iType, unsigned int uCollisionProxy, unsigned short usCollisionFlags,
                                  Tolva_Collision_Object const* pxCollision = nullptr);
    ~ZT_Actor_PhysicsObjectHandler();
    ZT_Actor_PhysicsObjectHandler(ZT_Actor_PhysicsObjectHandler const&) = delete;
    ZT_Actor_PhysicsObjectHandler& operator=(ZT_Actor_PhysicsObjectHandler const&) = delete;

    // Another role: type, collision descriptor, shape and proxy; the
    // collision flags become the polygons the body ignores. Without a shape
    // given, the body takes the descriptor's box when its blueprint is
    // loaded (ZT_Collision_Descriptor), else keeps the shape it has.
    void Reset(int iType, unsigned int uDescriptorHash, unsigned int uCollisionProxy, unsigned short usCollisionFlags,
               Tolva_Collision_Object const* pxCollision = nullptr);
    // Takes over a body (null: none); its type becomes the base type.
    void Initialise(Tolva_Physics_Object* pxBody);
    // Moves a body someone else owns (null: none): a body the handler owned
    // is destroyed first; the new one gets the handler's settings (shape of
    // the descriptor, proxy, guid, ignored polygons, a hold still taken).
    void AdoptBody(Tolva_Physics_Object* pxBody);
    // Gives the body up without destroying it (null when there is none).
    Tolva_Physics_Object* ReleaseBody();
    // The body it moves is its own again (destroyed with it).
    void TakeOwnershipOfBody() { m_bOwnsBody = true; }
    bool OwnsBody() const { return m_bOwnsBody; }
    // The descriptor, and its box as the body's shape when its blueprint is
    // loaded (a stance without one keeps the shape the body has).
    void SetCollisionDescriptor(unsigned int uDescriptorHash);
    // The box of a loaded descriptor blueprint (null: none loaded).
    static Tolva_Collision_Object const* FindDescriptorBox(unsigned int uDescriptorHash);
    void ChangeCollisionObject(Tolva_Collision_Object const* pxCollision, unsigned int uCollisionProxy);
    static unsigned int GetActorCollisionProxy(unsigned short usEntityClass, bool bUnused);
    // The handler of the actor of that guid that sequences and moves take
    // over: the server half's while it has a body, else the client half's
    // (null: none).
    static ZT_Actor_PhysicsObjectHandler* FindControllingHandler(unsigned int uGuid);

    // Stores the rotation as the quaternion (x, y, z, w) handed to the body.
    void SetOrientationPassedIntoPhysics(Tolva_Matrix_3x3 const& rxOrientation);
    void ResetUsingWorldSpaceOrientation(Tolva_Quat const& rxOrientation);
    Tolva_Quat const& GetOrientationPassedIntoPhysics() const { return m_xOrientation; }

    // External control. Enable and Disable refuse a requester of 8 or more.
    void EnableExternalControlPhysics(unsigned int uRequester);
    void DisableExternalControlPhysics(unsigned int uRequester, bool bKeepPosition);
    // Save loading: the low 8 bits are the requests.
    void SetExtCtrlRequests(unsigned int uMask);
    unsigned int GetExtCtrlRequests() const { return m_ucExtCtrlRequests; }
    bool IsExternallyControlled() const { return m_ucExtCtrlRequests != 0; }
    // A gamescene's hold on the body (requester 0).
    void SetExternalControl(bool bOn);

    // The owner's client half as the owner's update found it by the same
    // guid (null: none), for the moves made until ForgetOwnerClientHalf:
    // with the default neighbours the floor adaption takes it instead of
    // finding the half again. Only while no client actor comes or goes.
    void HoldOwnerClientHalf(unsigned int uGuid, ZT_ClientEntity_Actor const* pxClient)
    {
        m_bClientHalfHeld = uGuid == m_uOwnerGuid;
        m_bHeldClientHalf = pxClient != nullptr;
    }
    void ForgetOwnerClientHalf() { m_bClientHalfHeld = false; }

    // The debounced ground state (kuGround*).
    unsigned int PerformOnGroundCheck();
    unsigned int GetGroundState() const { return m_uGroundState; }

    void CalculateMovementUsingOrientationAndLinVelocity(float fDt, Tolva_Quat const& rxOrientation, Tolva_Vector_3 const& rxVelocity,
                                                         bool bFeelsGravity);
    void CalculateMovementUsingAngAndLinVelocity(float fDt, Tolva_Vector_3 const& rxAxis, float fAngularSpeed, Tolva_Vector_3 const& rxVelocity,
                                                 bool bFeelsGravity, bool bVelocityIsLocal);
    void CalculateMovementUsingOrientationAndPosition(float fDt, Tolva_Quat const& rxOrientation, Tolva_Vector_3 const& rxPosition,
                                                      bool bFeelsGravity);
    void AdjustVelocityToFloor(float fDt, Tolva_Vector_3 const& rxWanted, Tolva_Vector_3& rxResult);
    Tolva_Vector_3 VelocityOnFloor(float fDt, Tolva_Vector_3 xWanted);
    // False when it changed the velocity.
    static bool CheckVelocityAgainstPlayerConstraints(Tolva_Vector_3& rxVelocity);

    // Network smoothing of remote characters.
    void UpdateInterpolator(Tolva_PosAndOriInterpolator& rxInterpolator, bool bTeleport, bool bUseScaledTime);
    void UpdateFromInterpolator(Tolva_PosAndOriInterpolator const& rxInterpolator);
    bool CanMoveWithoutIntersectingLocalPlayer(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation, bool bUnused = false);
    static bool DoesIntersectCylinderCylinder(Tolva_OBB const& rxA, Tolva_OBB const& rxB, Tolva_Vector_3& rxDirection, float& rfDistance,
                                              float& rfReach);
    static bool DoesIntersectOBBOBB(Tolva_OBB const& rxA, Tolva_OBB const& rxB, Tolva_Vector_3& rxDirection, float& rfDistance, float& rfReach);

    // Stances (ZT_ActorStance): the lying ones move as a vehicle.
    void SetSettingsForStance(int iNewStance, int iOldStance);

    static void AddConsoleCmdsAndVars() {}

    Tolva_Physics_Object* GetPhysicsObject() const { return m_pxObject; }
    int GetType() const { return m_iType; }
    unsigned int GetBaseType() const { return m_uBaseType; }
    unsigned int GetCollisionProxy() const { return m_uCollisionProxy; }
    unsigned int GetCollisionDescriptor() const { return m_uDescriptorHash; }
    float GetCountdown() const { return m_fCountdown; }
    void SetCountdown(float fSeconds) { m_fCountdown = fSeconds; }

private:
    void ConfigureBody(Tolva_Collision_Object const* pxCollision);
    unsigned int MeasureGroundState() const;
    void MoveExternallyControlled(float fDt, Tolva_Vector_3 const& rxVelocity, bool bFollowsPath);
    // The velocity move once fDt (at most 1 s) and the velocity are known
    // finite: the orientation is checked here.
    void MoveByOrientationAndLinVelocity(float fDt, Tolva_Quat const& rxOrientation, Tolva_Vector_3 const& rxVelocity, bool bFeelsGravity);
    // The orientation made unit length (false: not finite, or zero).
    bool GetUnitOrientation(Tolva_Quat const& rxOrientation, Tolva_Quat& rxUnit) const;
    // Hands the body m_xOrientation, the unit form of rxGiven, unless the
    // body holds the matrix it was last given for these same bits.
    void PassOrientationToBody(Tolva_Quat const& rxGiven);
    Tolva_Vector_3 GetStepVelocity() const;
    bool HasOwnerClientHalf();
    // Gravity on is left alone where the body feels it already; off is
    // always set (it also clears the body's jump).
    void PassFeelsGravityToBody(bool bFeelsGravity);
    Tolva_Quat GetBodyOrientationQuat();

    Tolva_Physics_Object* m_pxObject = nullptr;
    Tolva_Quat m_xOrientation;
    // The body's last orientation matrix asked for and its quaternion: a
    // body that did not turn since gives the same bits back.
    Tolva_Quat m_xBodyQuat;
    float m_afBodyQuatMatrix[9] = {};
    bool m_bBodyQuatKept = false;
    // The last orientation handed to the body as it was given, its unit
    // form and the matrix the body took: the same bits given again need
    // neither the checks nor the sums, and no set while the body holds
    // that matrix still.
    Tolva_Quat m_xGivenOrientation;
    Tolva_Quat m_xUnitOrientation;
    float m_afPassedMatrix[9] = {};
    bool m_bPassedKept = false;
    unsigned int m_uOwnerGuid = 0;
    // The owner's halves as the movement finds them each frame.
    Tolva_EntityFindCache m_xClientHalfLookup;
    Tolva_EntityFindCache m_xServerHalfLookup;
    unsigned int m_uBaseType = 3;
    int m_iType = TYPE_OTHER;
    unsigned int m_uCollisionProxy = 0;
    unsigned int m_uDescriptorHash = 0;
    int m_iLastInterpolatorUpdate = -1;
    float m_fCountdown = 0.0f;
    float m_fGroundChangeTime = 0.0f;
    unsigned int m_uRawGroundState = kuGroundSolid;
    unsigned int m_uGroundState = kuGroundSolid;
    unsigned short m_usIgnoredPolyFlags = 0;
    unsigned char m_ucExtCtrlRequests = 0;
    bool m_bOwnsBody = true;
    bool m_bClientHalfHeld = false;
    bool m_bHeldClientHalf = false;
};

// What the handler asks of the actor it moves and of other systems, by the
// owner's guid. The defaults answer from the built actors, input handler and
// settings, the path from the actor brain's movement behaviour, and the
// local player's context move from its layer's context sequence.
class ZT_Actor_PhysicsObjectHandler_Neighbours
{
public:
    virtual ~ZT_Actor_PhysicsObjectHandler_Neighbours() = default;
    static ZT_Actor_PhysicsObjectHandler_Neighbours& Get();
    // Null restores the defaults.
    static void Set(ZT_Actor_PhysicsObjectHandler_Neighbours* pxNeighbours);

    // The actor has a client half (the floor adaption runs only then);
    // found through the caller's kept lookup.
    virtual bool HasClientHalf(unsigned int uGuid, Tolva_EntityFindCache& rxLookup) const;
    // The server actor follows its path (its brain's movement behaviour
    // traverses one; the actor found through the caller's kept lookup);
    // rxPoint: the nearest point on that path (false: none; the zero vector
    // while no standard traverser walks it).
    virtual bool IsFollowingPath(unsigned int uGuid, Tolva_EntityFindCache& rxLookup) const;
    virtual bool GetNearestPointOnPath(unsigned int uGuid, Tolva_Vector_3 const& rxFrom, Tolva_Vector_3& rxPoint) const;
    // A client actor's position (false: no such actor).
    virtual bool GetClientActorPosition(unsigned int uGuid, Tolva_Vector_3& rxPosition) const;
    // The client actor is vaulting and falling.
    virtual bool IsVaultingAndFalling(unsigned int uGuid) const;
    // "AI": the client half reports itself AI-controlled, or, without one,
    // the server half lacks its player-controlled flag.
    virtual bool IsAIControlled(unsigned int uGuid) const;
    // Remote presentation bodies ignore object collisions: a server message
    // handler and a game that is not single player or is co-operative.
    virtual bool IsNetworkedGame() const;
    // The local player's input handler has its controls disabled and the
    // player is neither placed by its sequence manager nor in a context move.
    virtual bool ArePlayerControlsLocked() const;
    // The local player is blocked by an airlock: the direction into it
    // (false: not blocked).
    virtual bool GetAirlockBlock(Tolva_Vector_3& rxInto) const;
    // The local player's entity guid (0: none).
    virtual unsigned int GetLocalPlayerGuid() const;
};
