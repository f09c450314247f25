#pragma once
// Tolva_PhysicalObject_BrainInterface: the only way a brain reads and moves
// the physical object it runs on. Most answers come from the server half;
// a move by SetPosition is swept first through the static, externally
// controlled and actor bodies and refused when something is in the way.
// Animation velocities and offsets and markers come from the client half,
// looked up by guid before every such query; the gamescene handler and
// playing dialogue or sound come from the client half as well; the gamescene
// handler answers none until it is built. Waypoint and zone questions go to
// the navigation system, line of sight to the world's line-of-sight service,
// cover to the cover points, sweeps to the physics movement query, line of
// fire to the navigation graph's line-of-fire data; moves to the movement
// system of an entity's client half and sight to the observer's brain.
// Game classes derive their own interfaces from it.
//
//   Tolva_Vector_3 xPosition;
//   pxInterface->GetPosition(xPosition, 0);
//   if (!pxInterface->SetPosition(xPosition + xStep, false)) ...blocked...;
//
// Threads: the thread that runs the brain (its threaded update on a worker);
// no lock.
#include "Project/Kovo/Core/Kovo_Brain.h"
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

class Tolva_AnimationController_Group;
class Tolva_Bounding_Box;
class Tolva_ClientEntity_PhysicalObject;
class Tolva_Quat;
class Tolva_ServerEntity_PhysicalObject;

// What a brain learns of its owner's body.
struct Kovo_PhysicsObjectData
{
    int iCollisionProxy = 0;
    int iBodyHandle = -1;
};

class Tolva_PhysicalObject_BrainInterface : public Kovo_Brain_OwnerInterface
{
public:
    static constexpr int kiNoBody = 4;

    explicit Tolva_PhysicalObject_BrainInterface(Tolva_ServerEntity_PhysicalObject& rxOwner);
    unsigned int GetOwnerGuid() const override;
    Tolva_ServerEntity_PhysicalObject& GetOwner() const { return m_rxOwner; }

    void GetGuid(unsigned int& ruGuid) const override;
    void CanUpdateBehaviours(bool& rbCan) const override;
    using Kovo_Brain_OwnerInterface::GetBlueprintRef;
    virtual void GetBlueprintRef(unsigned int& ruTypeHash, unsigned int& ruHash) const;
    void GetPosition(Tolva_Vector_3& rxOut, unsigned int uMarkerHash) const override;
    // Moves the owner to the target; false, nothing moved, when the swept
    // move would stop short of it.
    bool SetPosition(Tolva_Vector_3 const& xTarget, bool bForce) override;
    void GetLookDirection(Tolva_Vector_3& rxOut) const override { rxOut = Tolva_Vector_3(0.0f, 0.0f, 0.0f); }
    void SetLookDirection(Tolva_Vector_3 const&) override {}
    void SetLookPosition(Tolva_Vector_3 const&) override {}
    void GetVelocity(Tolva_Vector_3& rxOut) const override;
    void SetVelocity(Tolva_Vector_3 const& xLinear, Tolva_Vector_3 const& xAngular) override;
    void GetOrientation(Tolva_Matrix_3x3& rxOut) const override;
    void SetOrientation(Tolva_Matrix_3x3 const& xOrientation) override;
    void TeleportTo(Tolva_Vector_3 const& xPosition, Tolva_Matrix_3x3 const& xOrientation, bool bTellClient) override;
    bool ShouldReactToEnvironmentCollisions() const override;
    void SetShouldReactToEnvironmentCollisions(bool b) override;
    bool ShouldReactToObjectCollisions() const override;
    void SetShouldReactToObjectCollisions(bool b) override;
    // 0 static, 1 and 2 dynamic, 3 externally controlled, kiNoBody without a body.
    void GetPhysicsObjectType(int& riType) const override;
    void SetPhysicsObjectType(int iType) override;
    void EnablePhysicsCollisions(bool bEnable) override;
    bool GetBoundingBox(Tolva_Bounding_Box& rxOut) const override;
    bool GetPhysicsObjectData(Kovo_PhysicsObjectData& rxOut) const override;
    void GetClassification(unsigned short& rusClassID) const override;
    // The root controller's answers after the controller data updates its
    // velocities; false without a client half or animation.
    bool GetAnimLinearVelocity(Tolva_Vector_3& rxOut) const override;
    bool GetAnimAngularVelocity(Tolva_Vector_3& rxAxis, float& rfAmount) const override;
    bool GetAnimMovementOffset(Tolva_Vector_3& rxTranslation, Tolva_Quat& rxRotation) const override;
    // The client half's gamescene template handler; null without either.
    Kovo_GS2_AnimTemplateData_Handler* GetAnimTemplateHander() const override;
    // The client half's line or event; false without a client half.
    bool IsPlayingDialogueEvent(unsigned int uLineHash) const override;
    bool IsPlayingSoundEvent(unsigned int uEventHash) const override;
    // Caches the client half of the owner's guid (null when there is none).
    void UpdateClient() const override;
    // The navigation graph's answers: the nearest valid waypoint (false
    // without a graph or one in range), and whether two waypoints of the
    // graph share a zone.
    bool GetNearestWaypoint(Tolva_Vector_3 const& xPosition, unsigned short& rusWaypoint) const override;
    // The world's line of sight along the query (environment, entities or
    // both): the query entity, or else the owner, is never hit; surfaces
    // sharing a bit with the flags to ignore are skipped, and only those
    // sharing one with the flags to test for count. A line of no length hits
    // nothing.
    bool CastLineOfSight(Kovo_LineOfSightQuery const& rxQuery, Kovo_LineOfSightHit& rxHit) const override;
    // The cover point's answer (the alternative test: cover that still sees
    // the threat); false for a guid that names no valid cover point.
    bool ProvidesCoverFrom(unsigned int uCoverGuid, Tolva_Vector_3 const& xThreat, bool bAlternative) const override;
    // The physics movement query of the sweep: shape 0 the owner's body
    // box, 1 the box of the shape entity's body, 2 a sphere of the radius;
    // the five switches choose static, externally controlled, actor,
    // environment and dynamic collisions in that order; the owner's and the
    // ignored entity's bodies are passed over. False (nothing reached) for
    // another shape, a missing body or a negative radius.
    bool SweepMovement(Kovo_MovementSweep const& rxSweep, Tolva_Vector_3& rxReached) const override;
    bool AreWaypointsInSameZone(unsigned short usFirst, unsigned short usSecond) const override;
    // The moves of an entity's movement system (on its client half): the
    // current move's identifier (false when it plays none), and the can-play
    // answer of one of its moves, bit 0 set when the move can be started
    // (false when the entity has no movement system or not that move).
    bool GetCurrentMove(unsigned int uGuid, unsigned int& ruMoveID) const override;
    bool CanPlayMove(unsigned int uGuid, unsigned int uMoveID, unsigned char& rucAnswer) const override;
    // The observer physical object's brain's answer; false for an observer
    // that is no physical object with a brain.
    bool CanSee(unsigned int uObserverGuid, Tolva_GuidAndUserData const& rxTarget, float fThreshold) const override;
    // Line of fire over the navigation graph's line-of-fire data between the
    // waypoints nearest the two positions: without the option, whether the
    // first position's waypoint lacks cover from the second's; with it, the
    // same test the other way round. True without line-of-fire data, false
    // when either position has no waypoint.
    bool HasLineOfFire(Tolva_Vector_3 const& xFrom, Tolva_Vector_3 const& xTo, bool bReversed) const override;

    // World-space markers of the client half's animation.
    bool GetMarkerPosition(unsigned int uMarkerHash, Tolva_Vector_3& rxOut) const;
    bool GetMarkerLocation(unsigned int uMarkerHash, Tolva_Vector_3& rxPosition, Tolva_Matrix_3x3& rxOrientation) const;
    Tolva_ClientEntity_PhysicalObject* GetCachedClient() const { return m_pxClient; }

private:
    // After a refresh, the root controller group of the client half's
    // animation with its velocities brought up to date; null without one.
    Tolva_AnimationController_Group const* FindClientRootGroup() const;

    // Refreshed before every client query, never owned; only the thread
    // running the brain reads it.
    mutable Tolva_ClientEntity_PhysicalObject* m_pxClient = nullptr;
    Tolva_ServerEntity_PhysicalObject& m_rxOwner;
};
