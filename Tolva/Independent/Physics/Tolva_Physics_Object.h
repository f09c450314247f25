#pragma once
// Tolva_Physics_Object: the handle through which game and engine code
// create, place, move, query and configure a rigid body. Each object owns
// one Tolva_Physics_RigidBodyInstance of its type and forwards to it,
// converting units: the handle speaks world units per second and the
// column-convention Tolva_Matrix_3x3; the body keeps velocities per fixed
// step and its orientation as rows (Tolva_AMatrix3x3).
//
// Objects live in one pool in blocks of 16 and are named by handles: block b
// covers [16b, 16b + 16); a released handle is the next its block hands out.
//
//   Tolva_Physics_Object* pxObject = Tolva_Physics_Object::Create(Tolva_Physics_Object::TYPE_DYNAMIC);
//   if (!pxObject) return;                        // no handle, or not a type
//   pxObject->SetCollisionObject(pxShape, false);
//   pxObject->SetPosition(xPosition);
//   pxObject->SetLinVelocity(xVelocityPerSecond);
//   ...
//   Tolva_Physics_Object::Destroy(pxObject);
//
// Getters hand out values: a body may be read from several threads, and no
// shared cache is written on the way. Bodies whose orientation the handle
// holds (axis constraint 2) keep that orientation here; the body itself
// stays unturned.
//
// Bad input: a type outside 0..3 creates nothing; positions, orientations,
// velocities, impulses and scalar settings that are not finite are refused
// with a console error and the body keeps its state.
//
// Threads: create, destroy and change objects on the update side while the
// physics step is not running, one thread at a time (callers that change
// objects from several threads serialise those calls themselves).
#include "Tolva/Independent/Collections/Tolva_TrackingHandlePool.h"
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"
#include "Tolva/Independent/Physics/Tolva_Physics_RigidBodyInstance.h"

#include <cstdint>

class Tolva_Bounding_Box;
class Tolva_Collision_Object;
class Tolva_Euler_3;
class Tolva_Physics_RestFrame;
class Tolva_Quat;
struct Tolva_Physics_EnvironmentCollisionReport;
struct Tolva_Physics_ObjectCollisionReport;

class Tolva_Physics_Object
{
public:
    enum TOLVA_PHYSICS_OBJECT_TYPE : int32_t
    {
        TYPE_STATIC = 0,
        TYPE_ACTOR = 1,
        TYPE_DYNAMIC = 2,
        TYPE_EXTERNALLY_CONTROLLED = 3,
    };
    enum AXIS_CONSTRAINT_ID : int32_t
    {
        AXIS_CONSTRAINT_NONE = 0,
        AXIS_CONSTRAINT_UPRIGHT = 1,
        AXIS_CONSTRAINT_NO_ROTATION = 2,
        AXIS_CONSTRAINT_LIMITED_TILT = 3,
    };
    using COLLISION_PROXY = Tolva_Physics_CollisionProxy;

    static constexpr int iPOOL_BLOCK_SIZE = 16;
    // Body flag bits of the axis constraints (2 holds the orientation here).
    static constexpr uint32_t uFLAG_AXIS_NO_ROTATION = 1u << 20;
    static constexpr uint32_t uFLAG_AXIS_UPRIGHT = 1u << 21;
    static constexpr uint32_t uFLAG_AXIS_LIMITED_TILT = 1u << 22;

    Tolva_Physics_Object() = default;
    Tolva_Physics_Object(Tolva_Physics_Object const&) = delete;
    Tolva_Physics_Object& operator=(Tolva_Physics_Object const&) = delete;

    // Life cycle. Create answers null when no handle can be had or the type
    // is not 0..3 (with a console error). Destroy ignores null.
    static Tolva_Physics_Object* Create(TOLVA_PHYSICS_OBJECT_TYPE eType);
    static void Destroy(Tolva_Physics_Object* pxObject);
    // Per level: releases every handle and drops the blocks (the bodies go
    // with the rigid-body reset).
    static void Reset();
    static Tolva_Physics_Object* GetPointer(int iHandle);
    // The rigid-body instance handle behind the object of this pool handle
    // (-1 for none): the numbering queries and bodies compare ignore handles
    // in, which is not the pool's.
    static int GetInstanceHandleOf(int iHandle);
    // An optional default for the poly flags a new body ignores.
    static void SetDefaultFlagsOfPolysToIgnoreCallback(unsigned short (*pfnCallback)());
    static void Test_Reset();

    // Refuses a type outside 0..3; nothing happens when it is unchanged.
    void ChangeType(TOLVA_PHYSICS_OBJECT_TYPE eType);
    TOLVA_PHYSICS_OBJECT_TYPE GetType() const { return m_eType; }
    int GetHandle() const { return m_iHandle; }
    int GetInstanceHandle() const { return m_iInstanceHandle; }
    Tolva_Physics_RigidBodyInstance* GetInstance() const { return m_pxInstance; }
    const Tolva_Collision_Object* GetCollisionObject() const { return m_pxCollisionObject; }

    // Placement and orientation.
    void SetPosition(const Tolva_Vector_3& rxPosition);
    void TeleportTo(const Tolva_Vector_3& rxPosition);
    Tolva_Vector_3 GetPosition() const;
    void SetOrientation(const Tolva_Matrix_3x3& rxOrientation, bool bAboutCentreOfMass);
    void SetOrientation(const Tolva_Quat& rxOrientation);
    Tolva_Matrix_3x3 GetOrientation() const;
    // The orientation the handle keeps for a body that does not turn (null
    // for one that does): setting these same bits again stores them and
    // does nothing else.
    const Tolva_Matrix_3x3* GetHeldOrientation() const { return HoldsOrientation() ? &m_xOrientation : nullptr; }
    void SetAxisConstraint(AXIS_CONSTRAINT_ID eConstraint);
    AXIS_CONSTRAINT_ID GetAxisConstraint() const;

    // Motion, per second (dt is the physics step).
    void SetLinVelocity(const Tolva_Vector_3& rxVelocity);
    void SetAngVelocity(const Tolva_Vector_3& rxVelocity);
    void SetVelocities(const Tolva_Vector_3& rxLinear, const Tolva_Vector_3& rxAngular);
    // Both velocities as SetLinVelocity and SetAngVelocity give them, with no
    // wake: a body restored at rest keeps the leftover velocities it slept with.
    void SetVelocitiesAtRest(const Tolva_Vector_3& rxLinear, const Tolva_Vector_3& rxAngular);
    void GetVelocities(Tolva_Vector_3& rxLinear, Tolva_Vector_3& rxAngular) const;
    // The sleep check's view of an awake body: the time it has been still
    // and whether its last step left it still (a still body wakes no
    // sleeping body it touches). Set with no wake, for a restored body.
    void GetStillness(float& rfStillTime, bool& rbStill) const;
    void SetStillness(float fStillTime, bool bStill);
    // What the last steps found of the body's contacts: kept awake by a
    // neighbour, on the floor (and before it), hit something or an object,
    // supported, and the frame's environment effect already reported; only
    // those bits of the flags word. Set with no wake, for a restored body
    // (other bits given are refused: false).
    static constexpr uint32_t kuContactFlags = 0x3E080008u;
    uint32_t GetContactFlags() const;
    bool SetContactFlags(uint32_t uFlags);
    // The kinds of body its collisions pass over: dynamic ones, externally
    // controlled ones (both set by a scene's node or spline that turns its
    // user's collisions off); only those bits of the flags word. Set with no
    // wake, for a restored body (other bits given are refused: false).
    static constexpr uint32_t kuIgnoreSettings = 0x1800000u;
    uint32_t GetIgnoreSettings() const;
    bool SetIgnoreSettings(uint32_t uFlags);
    // The body's place in the pairing order (its rigid body's order number
    // to save; -1 without a body), and a restored body's saved number, which
    // PutRestoredBodiesInPlace takes up, so that it pairs and solves in the
    // order the saved one did. False for a number out of range.
    int GetOrderNumber() const;
    bool SetRestoredOrderNumber(int iNumber);
    // The body's place in its type list (Tolva_Physics_RigidBodyInstance::
    // GetListPlace; -1 without a body), and a restored body's saved place,
    // which PutRestoredBodiesInPlace takes up. False for a place out of range.
    int GetListPlace() const;
    bool SetRestoredListPlace(int iPlace);
    // The saved number and place forgotten, not taken up.
    void ForgetRestoredOrder();
    // What the body's next step starts from besides its pose and velocities:
    // its centre of mass before its last move and its world inverse inertia
    // as last worked out (a turn outside a move leaves it as it was). Set
    // after the pose, for a restored body; false (nothing set) for numbers
    // that are not finite.
    void GetStepHistory(Tolva_Vector_3& rxPreviousCentre, Tolva_Matrix_3x3& rxWorldInvInertia) const;
    bool SetStepHistory(const Tolva_Vector_3& rxPreviousCentre, const Tolva_Matrix_3x3& rxWorldInvInertia);
    // The centre of mass's offset from where the pose puts it (the position
    // plus the shape's centre turned by the orientation): a few units in the
    // last place for a body its steps moved, whose position is worked out
    // from its centre; zero without a shape.
    Tolva_Vector_3 GetCentreOfMassOffset() const;
    // A restored body at the saved position rxPosition, its centre where its
    // pose puts it plus the saved offset: the saved centre to the bit where
    // the body's shape is the saved one's, and a centre that saves the same
    // offset again where it is not. False, nothing changed, for an offset
    // that is not finite or more than a rounding of the centre.
    bool TakeSavedCentreOfMassOffset(const Tolva_Vector_3& rxPosition, const Tolva_Vector_3& rxOffset);
    // The body's own velocities per step, as its state holds them (an
    // actor's linear one is its body's, not its velocity change); set with
    // no wake, for a restored body.
    void GetStepVelocities(Tolva_Vector_3& rxLinear, Tolva_Vector_3& rxAngular) const;
    void SetStepVelocities(const Tolva_Vector_3& rxLinear, const Tolva_Vector_3& rxAngular);
    // The linear velocity as SetLinVelocity gives it (an actor's is its
    // velocity change), zero without a body.
    Tolva_Vector_3 GetLinVelocity() const;
    // The velocity over the body's last move in game-time units.
    Tolva_Vector_3 GetLinImpulse() const;
    // GetPosition, GetOrientation and GetLinImpulse in one call, the body
    // read once: for a pass that takes all three of many bodies.
    void GetPoseAndLinImpulse(Tolva_Vector_3& rxPosition, Tolva_Matrix_3x3& rxOrientation, Tolva_Vector_3& rxVelocity) const;
    // bVelocityChange: the impulse is a velocity change (no inverse mass).
    void ApplyImpulse(const Tolva_Vector_3& rxImpulse, bool bVelocityChange);
    void ApplyImpulse(const Tolva_Vector_3& rxImpulse, const Tolva_Vector_3& rxWorldPoint, bool bVelocityChange);
    void ApplyRotationalImpulse(const Tolva_Euler_3& rxImpulse, bool bVelocityChange);
    void GetActorJumpVelocity(Tolva_Vector_3& rxVelocity) const;
    void SetActorJumpVelocity(const Tolva_Vector_3& rxVelocity);
    void ZeroMomentum();
    void ZeroAngularMomentum();
    void ZeroLinearMomentum();
    Tolva_Vector_3 GetCentreOfMass() const;
    const Tolva_Bounding_Box& GetBroadphaseAABB() const;
    // Writes up to 4 points to pxOut; answers their number.
    unsigned int GetSupportFeature(Tolva_AVector3* pxOut, const Tolva_AVector3& rxDirection) const;

    // Flags of the body's word.
    bool GetAllSurfacesWalkable() const { return HasFlag(1u << 0); }
    void SetAllSurfacesWalkable(bool b) { SetFlag(1u << 0, b); }
    bool IsAsleep() const { return HasFlag(1u << 1); }
    void Sleep() { SetFlag(1u << 1, true); }
    void WakeUp();
    bool IsIgnore() const { return HasFlag(1u << 2); }
    void SetIgnore(bool b);
    bool GetActorMoveAsVehicle() const { return HasFlag(1u << 8); }
    void SetActorMoveAsVehicle(bool b) { SetFlag(1u << 8, b); }
    bool GetActorDontPushActors() const { return HasFlag(1u << 9); }
    void SetActorDontPushActors(bool b) { SetFlag(1u << 9, b); }
    bool GetActorsShouldSlideOffMe() const { return HasFlag(1u << 11); }
    void SetActorsShouldSlideOffMe(bool b) { SetFlag(1u << 11, b); }
    bool GetActorsDontPushMe() const { return HasFlag(1u << 12); }
    void SetActorsDontPushMe(bool b) { SetFlag(1u << 12, b); }
    bool GetActorIsSuperSlidy() const { return HasFlag(1u << 13); }
    void SetActorIsSuperSlidy(bool b) { SetFlag(1u << 13, b); }
    bool GetActorShouldTreatSteepSlopesAsVertical() const { return HasFlag(1u << 14); }
    void SetActorShouldTreatSteepSlopesAsVertical(bool b) { SetFlag(1u << 14, b); }
    // The report getters are false for a static body.
    bool ReportObjectCollisions() const { return HasReportFlag(1u << 15); }
    void SetReportObjectCollisions(bool b) { SetFlag(1u << 15, b); }
    bool ReportEnvironmentCollisions() const { return HasReportFlag(1u << 16); }
    void SetReportEnvironmentCollisions(bool b) { SetFlag(1u << 16, b); }
    bool GetReportObjectCollisionFX() const { return HasReportFlag(1u << 17); }
    void SetReportObjectCollisionFX(bool b) { SetFlag(1u << 17, b); }
    bool GetReportEnvironmentCollisionFX() const { return HasReportFlag(1u << 18); }
    void SetReportEnvironmentCollisionFX(bool b) { SetFlag(1u << 18, b); }
    bool IsIgnoreExternalControlObjects() const { return HasFlag(1u << 23); }
    void SetIgnoreExternalControlObjects(bool b) { SetFlag(1u << 23, b); }
    bool IsIgnoreDynamicObjects() const { return HasFlag(1u << 24); }
    void SetIgnoreDynamicObjects(bool b) { SetFlag(1u << 24, b); }
    bool IsInContactWithFloor() const { return HasFlag(1u << 26); }
    bool HasHitSomething() const { return HasFlag(1u << 27); }
    bool HasHitAnObject() const { return HasFlag(1u << 28); }
    bool IsSupported() const { return HasFlag(1u << 29); }
    bool FeelsGravity() const { return HasFlag(1u << 30); }
    // Clearing it also zeroes the jump velocity.
    void SetFeelsGravity(bool b);
    bool GetUseOwnGravityDirection() const { return HasFlag(1u << 31); }
    void SetUseOwnGravityDirection(bool b) { SetFlag(1u << 31, b); }

    // Flags of the body's reaction byte.
    bool ShouldReactToEnvironmentCollisions() const { return HasReaction(1u << 0); }
    void SetShouldReactToEnvironmentCollisions(bool b) { SetReaction(1u << 0, b); }
    bool ShouldReactToObjectCollisions() const { return HasReaction(1u << 1); }
    void SetShouldReactToObjectCollisions(bool b) { SetReaction(1u << 1, b); }
    bool GetActorSuperSlidyOnFloor() const { return HasReaction(1u << 2); }
    void SetActorSuperSlidyOnFloor(bool b) { SetReaction(1u << 2, b); }
    bool GetActorUseLargeVehicleAngleStep() const { return HasReaction(1u << 3); }
    void SetActorUseLargeVehicleAngleStep(bool b) { SetReaction(1u << 3, b); }
    bool GetActorVehicleOnlyUseYInvInertia() const { return HasReaction(1u << 4); }
    void SetActorVehicleOnlyUseYInvInertia(bool b) { SetReaction(1u << 4, b); }

    // Values.
    float GetElasticity() const;
    void SetElasticity(float fElasticity);    // clamped to 0..1
    float GetFriction() const;
    void SetFriction(float fFriction);        // at least 0
    float GetDrag() const;
    void SetDrag(float fDrag);                // 0..1, the velocity lost per step
    float GetAngularDrag() const;
    void SetAngularDrag(float fDrag);
    // bZeroForUnmoved: 0 for static and externally controlled bodies.
    float GetInvMass(bool bZeroForUnmoved) const;
    void SetInvMass(float fInvMass);
    float GetGravityScale() const;
    void SetGravityScale(float fScale);
    Tolva_AVector3 GetGravityDirection() const;
    Tolva_AVector3 GetOwnGravityDirection() const;
    void SetOwnGravityDirection(const Tolva_AVector3& rxDirection);
    unsigned int GetCollisionGroups() const;
    void SetCollisionGroups(unsigned int uGroups);
    unsigned int GetCollisionGroupsToCollideWith() const;
    void SetCollisionGroupsToCollideWith(unsigned int uGroups);
    int GetHandleToIgnore() const;             // -1 without a body
    void SetHandleToIgnore(int iHandle);
    unsigned int GetAssociatedEntityGuid() const;
    void SetAssociatedEntityGuid(unsigned int uGuid);
    unsigned int GetAssociatedEntityGuidToIgnore() const;   // 0 without a body
    void SetAssociatedEntityGuidToIgnore(unsigned int uGuid);
    unsigned short GetFlagsOfPolysToIgnore() const;
    // A changed value flushes the body's environment cache.
    void SetFlagsOfPolysToIgnore(unsigned short usFlags);
    unsigned short GetNotWalkableSurfaceFlags() const;
    void SetNotWalkableSurfaceFlags(unsigned short usFlags);
    unsigned short GetPolyFlagsToReturnForActorCollision() const;
    void SetPolyFlagsToReturnForActorCollision(unsigned short usFlags);
    COLLISION_PROXY GetCollisionProxy() const;
    // A changed kind recomputes the inertia and the test box and flushes the
    // body's cached data.
    void SetCollisionProxy(COLLISION_PROXY eProxy);
    // Gives the body a new definition built from the object (unless it is
    // the one already given and bForce is false).
    void SetCollisionObject(const Tolva_Collision_Object* pxObject, bool bForce);
    // This update's reports (null for none), sorted once the update ends.
    const Tolva_Physics_ObjectCollisionReport* GetObjectCollisionReportList() const;
    const Tolva_Physics_EnvironmentCollisionReport* GetEnvironmentCollisionReportList() const;

    // Rest frames the body provides or rests on.
    bool HasRestFrame() const;
    bool HasRestFrameFrom(const Tolva_Physics_Object* pxOther) const;
    Tolva_Physics_RestFrame* GetOwnedRestFrame() const;
    bool HasMatchingRestFrame(const Tolva_Physics_RestFrame* pxFrame) const;
    void SetupVehicle(const Tolva_Bounding_Box&, const Tolva_AVector3*) {}

private:
    bool HasFlag(uint32_t uBit) const { return m_pxInstance && (m_pxInstance->GetFlags() & uBit) != 0; }
    void SetFlag(uint32_t uBit, bool bSet);
    bool HasReportFlag(uint32_t uBit) const
    {
        return HasFlag(uBit) && !HasFlag(Tolva_Physics_RigidBodyInstance::uFLAG_STATIC);
    }
    bool HasReaction(uint32_t uBit) const { return m_pxInstance && (m_pxInstance->GetReactionFlags() & uBit) != 0; }
    void SetReaction(uint32_t uBit, bool bSet);
    bool HoldsOrientation() const { return HasFlag(uFLAG_AXIS_NO_ROTATION); }
    // Impulses reach dynamic bodies and actors only.
    bool TakesImpulses() const;

    TOLVA_PHYSICS_OBJECT_TYPE m_eType = TYPE_STATIC;
    int32_t m_iHandle = -1;
    int32_t m_iInstanceHandle = -1;
    Tolva_Physics_RigidBodyInstance* m_pxInstance = nullptr;
    const Tolva_Collision_Object* m_pxCollisionObject = nullptr;
    // The orientation of a body whose orientation the handle holds.
    Tolva_Matrix_3x3 m_xOrientation;

    static Tolva_TrackingHandlePool<Tolva_Physics_Object> s_xFactory;
};
