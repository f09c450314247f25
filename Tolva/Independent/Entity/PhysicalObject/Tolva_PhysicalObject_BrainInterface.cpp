/*
 * Answers a brain's questions about its owner and carries out its orders by forwarding them to the
 * server entity, its physics body, the client half or the world services. Client queries go
 * through UpdateClient first, so the cached pointer is looked up again for the call that uses it,
 * while questions about other entities look their guid up on the spot. In the queries that return
 * bool, false generally means that something needed for the answer was absent, so a caller should
 * read the out parameters only after true. Two paths do real work of their own: SetPosition and
 * SweepMovement build an oriented shape, run a movement query and interpret the movement it
 * allows.
 */
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObject_BrainInterface.h"

#include "Tolva/Independent/AI/Nodes/Tolva_ServerNode_Coverpoint.h"
#include "Tolva/Independent/AI/Tolva_AI_LOFData.h"
#include "Tolva/Independent/AI/Tolva_AI_Navigation_System.h"
#include "Tolva/Independent/AI/Tolva_Navigation_Params.h"
#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Animation/Tolva_AnimationController_Group.h"
#include "Tolva/Independent/Core/Maths/Tolva_OBB.h"
#include "Tolva/Independent/Core/Tolva_LOS.h"
#include "Tolva/Independent/Core/Tolva_Quat.h"
#include "Tolva/Independent/Entity/PhysicalObject/Moves/Tolva_Move.h"
#include "Tolva/Independent/Entity/PhysicalObject/Moves/Tolva_Movement_System.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_ClientEntity_PhysicalObject.h"
#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_ServerEntity_PhysicalObject.h"
#include "Tolva/Independent/Entity/Tolva_Entity_Client.h"
#include "Tolva/Independent/Entity/Tolva_Entity_System.h"
#include "Tolva/Independent/Physics/Tolva_Collision_Object.h"
#include "Tolva/Independent/Physics/Tolva_Physics_MovementQuery.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Object.h"

#include <cmath>

namespace Tolva_PhysicalObject_BrainInterface_Local
{
namespace
{
// Moves this close are made without a sweep.
constexpr float kfUnsweptDistanceSqd = 1e-6f;

// Works for any entity's guid, not just the owner's, and leaves the cached client pointer alone.
// Null covers both an entity without a client half and whatever null the client itself returns, so
// callers need a single check.
Tolva_Movement_System const* FindMovementSystem(unsigned int uGuid)
{
    Tolva_ClientEntity_PhysicalObject const* pxClient = Tolva_ClientEntity_PhysicalObject::s_xList.FindEntity(uGuid, true);
    return pxClient ? pxClient->GetMovementSystem() : nullptr;
}
} // namespace
} // namespace Tolva_PhysicalObject_BrainInterface_Local

Tolva_PhysicalObject_BrainInterface::Tolva_PhysicalObject_BrainInterface(Tolva_ServerEntity_PhysicalObject& rxOwner) : m_rxOwner(rxOwner)
{
}

unsigned int Tolva_PhysicalObject_BrainInterface::GetOwnerGuid() const { return m_rxOwner.GetGuid(); }

void Tolva_PhysicalObject_BrainInterface::GetGuid(unsigned int& ruGuid) const { ruGuid = m_rxOwner.GetGuid(); }

// A destroyed owner, or a world in the middle of destroying its entities, wins over everything
// else. An owner in the client update lists may run behaviours only while a client entity with its
// guid exists; an owner outside those lists needs no client half.
void Tolva_PhysicalObject_BrainInterface::CanUpdateBehaviours(bool& rbCan) const
{
    if (m_rxOwner.IsDestroyed() || Tolva_Entity_System::IsCurrentlyDestroyingAllEntities())
        rbCan = false;
    else if (m_rxOwner.IsInClientUpdateLists())
        rbCan = Tolva_Entity_Client::s_xList.FindEntity(m_rxOwner.GetGuid(), true) != nullptr;
    else
        rbCan = true;
}

void Tolva_PhysicalObject_BrainInterface::GetBlueprintRef(unsigned int& ruTypeHash, unsigned int& ruHash) const
{
    ruTypeHash = m_rxOwner.GetBlueprintTypeHash();
    ruHash = m_rxOwner.GetBlueprintHash();
}

// The owner's position is written first and replaced only when the marker lookup succeeds. A zero
// hash, a missing client half or an unknown marker therefore falls back to the owner's position,
// and the caller is not told which of the two it received.
void Tolva_PhysicalObject_BrainInterface::GetPosition(Tolva_Vector_3& rxOut, unsigned int uMarkerHash) const
{
    rxOut = m_rxOwner.GetPosition();
    Tolva_Vector_3 xMarker;
    if (uMarkerHash != 0 && GetMarkerPosition(uMarkerHash, xMarker))
        rxOut = xMarker;
}

// Const because it changes only the mutable cache. A failed lookup stores null over the old
// pointer, so a client that has gone from the list is not used by the query that follows.
void Tolva_PhysicalObject_BrainInterface::UpdateClient() const
{
    m_pxClient = Tolva_ClientEntity_PhysicalObject::s_xList.FindEntity(m_rxOwner.GetGuid(), true);
}

Kovo_GS2_AnimTemplateData_Handler* Tolva_PhysicalObject_BrainInterface::GetAnimTemplateHander() const
{
    UpdateClient();
    return m_pxClient ? m_pxClient->GetAnimTemplateHandler() : nullptr;
}

// Shared first step of the three animation queries below. They test the returned pointer before
// using it, so a missing client, animation or root group all end as false.
Tolva_AnimationController_Group const* Tolva_PhysicalObject_BrainInterface::FindClientRootGroup() const
{
    UpdateClient();
    Tolva_Animation* const pxAnimation = m_pxClient ? m_pxClient->GetAnimation() : nullptr;
    if (!pxAnimation)
        return nullptr;
    // Must come before the group is handed out: the callers read velocities and offsets straight
    // from it and do no update themselves.
    pxAnimation->GetControllerData().UpdateVelocities(pxAnimation);
    return pxAnimation->GetControllerData().GetRootGroup();
}

bool Tolva_PhysicalObject_BrainInterface::GetAnimLinearVelocity(Tolva_Vector_3& rxOut) const
{
    Tolva_AnimationController_Group const* const pxRoot = FindClientRootGroup();
    return pxRoot && pxRoot->GetVelocity(rxOut);
}

bool Tolva_PhysicalObject_BrainInterface::GetAnimAngularVelocity(Tolva_Vector_3& rxAxis, float& rfAmount) const
{
    Tolva_AnimationController_Group const* const pxRoot = FindClientRootGroup();
    return pxRoot && pxRoot->GetAngularVelocity(rxAxis, rfAmount);
}

bool Tolva_PhysicalObject_BrainInterface::GetAnimMovementOffset(Tolva_Vector_3& rxTranslation, Tolva_Quat& rxRotation) const
{
    Tolva_AnimationController_Group const* const pxRoot = FindClientRootGroup();
    return pxRoot && pxRoot->GetMovementOffset(&rxTranslation, &rxRotation);
}

bool Tolva_PhysicalObject_BrainInterface::IsPlayingDialogueEvent(unsigned int uLineHash) const
{
    UpdateClient();
    return m_pxClient && m_pxClient->IsPlayingDialogue(uLineHash);
}

bool Tolva_PhysicalObject_BrainInterface::IsPlayingSoundEvent(unsigned int uEventHash) const
{
    UpdateClient();
    return m_pxClient && m_pxClient->IsPlayingSoundEvent(uEventHash);
}

// Also serves GetPosition, which relies on false to keep the owner's own position.
bool Tolva_PhysicalObject_BrainInterface::GetMarkerPosition(unsigned int uMarkerHash, Tolva_Vector_3& rxOut) const
{
    UpdateClient();
    return m_pxClient && m_pxClient->GetMarkerPosition(uMarkerHash, rxOut);
}

bool Tolva_PhysicalObject_BrainInterface::GetMarkerLocation(unsigned int uMarkerHash, Tolva_Vector_3& rxPosition,
                                                            Tolva_Matrix_3x3& rxOrientation) const
{
    UpdateClient();
    return m_pxClient && m_pxClient->GetMarkerLocation(uMarkerHash, rxPosition, rxOrientation);
}

// Either the whole move is made or none of it: the owner is never left part of the way along.
// False comes only from the swept path; a forced move, a tiny one, or one by an owner without a
// body or collision object is made directly and returns true.
bool Tolva_PhysicalObject_BrainInterface::SetPosition(Tolva_Vector_3 const& xTarget, bool bForce)
{
    using namespace Tolva_PhysicalObject_BrainInterface_Local;
    Tolva_Vector_3 const xCurrent = m_rxOwner.GetPosition();
    Tolva_Vector_3 const xDisplacement = xTarget - xCurrent;
    Tolva_Physics_Object const* pxBody = m_rxOwner.GetPhysicsObject();
    // The threshold is a squared distance, so 1e-6 stands for a length of 0.001. A step of 0.0005
    // squares to 2.5e-7 and skips the sweep. The body pointer is tested before its collision
    // object is asked for, and the code after this branch relies on both being present.
    if (xDisplacement.MagnitudeSqd() < kfUnsweptDistanceSqd || bForce || !pxBody || !pxBody->GetCollisionObject())
    {
        m_rxOwner.SetPosition(xTarget);
        return true;
    }
    // The box is built around a zero translation because the query receives the current position
    // separately as its start. The owner's orientation is transposed on the way into the physics
    // matrix; SweepMovement does the same, and the two must stay in step.
    Tolva_OBB const xBox = Tolva_OBB::FromBoundingBox(pxBody->GetCollisionObject()->GetBoundingBox(), Tolva_AVector3(0.0f, 0.0f, 0.0f),
                                                      Tolva_AMatrix3x3::FromMatrix3x3(m_rxOwner.GetOrientation().GetTranspose()));
    Tolva_Physics_MovementQuery xQuery(Tolva_AVector3(xCurrent), Tolva_AVector3(xDisplacement), xBox,
                                       Tolva_Physics_MovementQuery::PMQ_PROXY_OBB, 0xFFFF, true, true, true, true, false, false,
                                       0xFFFFFFFFu, 0xFFFFFFFFu);
    // The sweep starts where the owner's own body stands, so without this the body could block its
    // own move.
    xQuery.SetHandleToIgnore(pxBody->GetInstanceHandle());
    Tolva_Physics_MovementQuery_Results const xResults(xQuery);
    Tolva_Vector_3 const xMoved(xResults.m_xMovement.x, xResults.m_xMovement.y, xResults.m_xMovement.z);
    // Compares vectors rather than lengths, so a movement that was deflected is refused as well as
    // one that was cut short. For a wanted (2, 0, 0), an allowed (1.5, 0, 0) differs by 0.25
    // squared and is refused, while (1.9995, 0, 0) differs by about 2.5e-7 and passes; the owner
    // is then put on the exact target, not on the swept end point.
    if ((xMoved - xDisplacement).MagnitudeSqd() >= kfUnsweptDistanceSqd)
        return false;
    m_rxOwner.SetPosition(xTarget);
    return true;
}

void Tolva_PhysicalObject_BrainInterface::GetVelocity(Tolva_Vector_3& rxOut) const { rxOut = m_rxOwner.GetVelocity(); }

void Tolva_PhysicalObject_BrainInterface::SetVelocity(Tolva_Vector_3 const& xLinear, Tolva_Vector_3 const&)
{
    m_rxOwner.SetLinVelocity(xLinear);
}

void Tolva_PhysicalObject_BrainInterface::GetOrientation(Tolva_Matrix_3x3& rxOut) const { rxOut = m_rxOwner.GetOrientation(); }

void Tolva_PhysicalObject_BrainInterface::SetOrientation(Tolva_Matrix_3x3 const& xOrientation) { m_rxOwner.SetOrientation(xOrientation); }

void Tolva_PhysicalObject_BrainInterface::TeleportTo(Tolva_Vector_3 const& xPosition, Tolva_Matrix_3x3 const& xOrientation,
                                                     bool bTellClient)
{
    m_rxOwner.TeleportTo(xPosition, xOrientation, bTellClient);
}

bool Tolva_PhysicalObject_BrainInterface::ShouldReactToEnvironmentCollisions() const
{
    Tolva_Physics_Object const* pxBody = m_rxOwner.GetPhysicsObject();
    return pxBody && pxBody->ShouldReactToEnvironmentCollisions();
}

void Tolva_PhysicalObject_BrainInterface::SetShouldReactToEnvironmentCollisions(bool b)
{
    if (Tolva_Physics_Object* pxBody = m_rxOwner.GetPhysicsObject())
        pxBody->SetShouldReactToEnvironmentCollisions(b);
}

bool Tolva_PhysicalObject_BrainInterface::ShouldReactToObjectCollisions() const
{
    Tolva_Physics_Object const* pxBody = m_rxOwner.GetPhysicsObject();
    return pxBody && pxBody->ShouldReactToObjectCollisions();
}

void Tolva_PhysicalObject_BrainInterface::SetShouldReactToObjectCollisions(bool b)
{
    if (Tolva_Physics_Object* pxBody = m_rxOwner.GetPhysicsObject())
        pxBody->SetShouldReactToObjectCollisions(b);
}

// The no-body value lies outside the real body types listed in the header, so a caller can tell a
// missing body from a static one, which is 0.
void Tolva_PhysicalObject_BrainInterface::GetPhysicsObjectType(int& riType) const
{
    Tolva_Physics_Object const* pxBody = m_rxOwner.GetPhysicsObject();
    riType = pxBody ? static_cast<int>(pxBody->GetType()) : kiNoBody;
}

void Tolva_PhysicalObject_BrainInterface::SetPhysicsObjectType(int iType) { m_rxOwner.ChangePhysicsObjectType(iType, true); }

// The flag is inverted on the way through: enabling lifts the owner's restriction to environment
// and static objects, disabling imposes it.
void Tolva_PhysicalObject_BrainInterface::EnablePhysicsCollisions(bool bEnable)
{
    m_rxOwner.SetOnlyCollideWithEnvironmentAndStaticObjects(!bEnable);
}

bool Tolva_PhysicalObject_BrainInterface::GetBoundingBox(Tolva_Bounding_Box& rxOut) const
{
    return m_rxOwner.GetLinkBlockingBoundingBox(rxOut, false);
}

// Returns true even without a body. The caller recognises that case by the handle of -1, since a
// proxy of 0 is merely the default.
bool Tolva_PhysicalObject_BrainInterface::GetPhysicsObjectData(Kovo_PhysicsObjectData& rxOut) const
{
    Tolva_Physics_Object const* pxBody = m_rxOwner.GetPhysicsObject();
    rxOut.iCollisionProxy = pxBody ? static_cast<int>(pxBody->GetCollisionProxy()) : 0;
    rxOut.iBodyHandle = pxBody ? pxBody->GetInstanceHandle() : -1;
    return true;
}

void Tolva_PhysicalObject_BrainInterface::GetClassification(unsigned short& rusClassID) const { rusClassID = m_rxOwner.GetClassID(); }

// The navigation system reports failure as 0xFFFF. That value is turned into false here and does
// not reach the caller, whose waypoint variable keeps its previous content.
bool Tolva_PhysicalObject_BrainInterface::GetNearestWaypoint(Tolva_Vector_3 const& xPosition, unsigned short& rusWaypoint) const
{
    uint16_t const usWaypoint = Tolva_AI_Navigation_System::GetNearestWaypointID(xPosition, Tolva_Navigation::TestParams());
    if (usWaypoint == 0xFFFF)
        return false;
    rusWaypoint = usWaypoint;
    return true;
}

// False also covers an identifier that yields no waypoint, so it does not prove that the zones
// differ.
bool Tolva_PhysicalObject_BrainInterface::AreWaypointsInSameZone(unsigned short usFirst, unsigned short usSecond) const
{
    Tolva_AI_NavVertex const* pxFirst = Tolva_AI_Navigation_System::GetWaypoint(usFirst);
    Tolva_AI_NavVertex const* pxSecond = Tolva_AI_Navigation_System::GetWaypoint(usSecond);
    return pxFirst && pxSecond && pxFirst->GetZone() == pxSecond->GetZone();
}

// The return value says that the query was answered, not that something was hit; the hit flag in
// the result carries that. The result is reset first, so an early return leaves a clean miss
// rather than an earlier answer.
bool Tolva_PhysicalObject_BrainInterface::CastLineOfSight(Kovo_LineOfSightQuery const& rxQuery, Kovo_LineOfSightHit& rxHit) const
{
    rxHit = Kovo_LineOfSightHit();
    Tolva_Vector_3 const xLine = rxQuery.m_xTo - rxQuery.m_xFrom;
    float const fLength = xLine.Magnitude();
    // Written as a negated comparison so that a NaN length is caught along with zero; the finite
    // test catches an overflowed length. Past this point the division by the length is valid.
    if (!(fLength > 0.0f) || !std::isfinite(fLength))
        return true;
    Tolva_LOS_InputData xInput;
    // A query guid of 0 means none was given, and the owner is ignored in its place.
    unsigned int const uIgnore = rxQuery.m_uQueryGuid != 0 ? rxQuery.m_uQueryGuid : m_rxOwner.GetGuid();
    xInput.Initialise(rxQuery.m_xFrom, xLine * (1.0f / fLength), uIgnore, fLength, false, rxQuery.m_uFlagsToIgnore,
                      rxQuery.m_uFlagsToTestFor);
    // Initialise takes the flags to ignore and to test for but not the project flags, so those are
    // written into the input directly.
    xInput.uFlags = rxQuery.m_uProjectFlags;
    // Animated bodies stop at their bounding sphere for a bounds-only query.
    if (rxQuery.m_bBoundingBoxOnly)
        xInput.ucOptions |= 0x02;
    Tolva_LOS_OutputData xOutput;
    xOutput.Reset(fLength);
    if (rxQuery.m_uTestAgainst == 0)
        Tolva_LOS::TestAgainstEnvironment(&xInput, &xOutput);
    else if (rxQuery.m_uTestAgainst == 1)
        Tolva_LOS::TestAgainstEntities(&xInput, &xOutput);
    else
        Tolva_LOS::TestAgainstEverything(&xInput, &xOutput);
    // The output was reset with the full length, and the comparison is strict. On a line of length
    // 10 a distance of 4 is reported as a hit at 4, while a distance of exactly 10 counts as a
    // miss.
    if (xOutput.fHitDistance < fLength)
    {
        rxHit.m_bHit = true;
        rxHit.m_fDistance = xOutput.fHitDistance;
        rxHit.m_uGuid = xOutput.uHitGuid;
    }
    return true;
}

bool Tolva_PhysicalObject_BrainInterface::ProvidesCoverFrom(unsigned int uCoverGuid, Tolva_Vector_3 const& xThreat,
                                                            bool bAlternative) const
{
    Tolva_ServerNode_Coverpoint const* pxCover = Tolva_ServerNode_Coverpoint::FindCoverpoint(uCoverGuid);
    if (!pxCover)
        return false;
    return bAlternative ? pxCover->ProvidesCoverFromAndCanSeePosition(xThreat) : pxCover->ProvidesCoverFrom(xThreat, false);
}

// True means that the sweep ran, even if it was blocked at once; the caller compares the reached
// point with the end it asked for. When false is returned the reached point has not been written.
// The owner itself is not moved.
bool Tolva_PhysicalObject_BrainInterface::SweepMovement(Kovo_MovementSweep const& rxSweep, Tolva_Vector_3& rxReached) const
{
    auto const BodyOf = [](unsigned int uGuid) -> Tolva_Physics_Object const* {
        Tolva_ServerEntity_PhysicalObject const* pxObject = Tolva_ServerEntity_PhysicalObject::s_xList.FindEntity(uGuid, true);
        return pxObject ? pxObject->GetPhysicsObject() : nullptr;
    };
    Tolva_Physics_Object const* pxOwnBody = m_rxOwner.GetPhysicsObject();
    Tolva_Bounding_Box xBox;
    Tolva_Physics_MovementQuery::TOLVA_PMQ_COLLISION_PROXY eProxy = Tolva_Physics_MovementQuery::PMQ_PROXY_OBB;
    switch (rxSweep.m_iShape)
    {
    case 0:
    case 1:
    {
        // Shape 0 ignores the shape guid. Shape 1 borrows only the other body's box: the
        // orientation applied below is still the owner's.
        Tolva_Physics_Object const* pxBody = rxSweep.m_iShape == 0 ? pxOwnBody : BodyOf(rxSweep.m_uShapeGuid);
        if (!pxBody || !pxBody->GetCollisionObject())
            return false;
        xBox = pxBody->GetCollisionObject()->GetBoundingBox();
        break;
    }
    case 2:
        // The negated test rejects a NaN radius as well as a negative one. Zero is accepted and
        // gives a box with no extent.
        if (!(rxSweep.m_fRadius >= 0.0f))
            return false;
        // The sphere is passed as its enclosing box, so a radius of 0.5 spans -0.5 to 0.5 on each
        // axis, and the proxy set below tells the query to treat it as a sphere.
        xBox = Tolva_Bounding_Box(-rxSweep.m_fRadius, rxSweep.m_fRadius, -rxSweep.m_fRadius, rxSweep.m_fRadius, -rxSweep.m_fRadius,
                                  rxSweep.m_fRadius);
        eProxy = Tolva_Physics_MovementQuery::PMQ_PROXY_SPHERE;
        break;
    default:
        return false;
    }
    Tolva_OBB const xShape = Tolva_OBB::FromBoundingBox(xBox, Tolva_AVector3(0.0f, 0.0f, 0.0f),
                                                        Tolva_AMatrix3x3::FromMatrix3x3(m_rxOwner.GetOrientation().GetTranspose()));
    bool const* pbSwitch = rxSweep.m_abSwitches;
    Tolva_Physics_MovementQuery xQuery(Tolva_AVector3(rxSweep.m_xStart), Tolva_AVector3(rxSweep.m_xEnd - rxSweep.m_xStart), xShape, eProxy,
                                       0, true, pbSwitch[0], pbSwitch[1], pbSwitch[2], pbSwitch[3], pbSwitch[4], 0xFFFFFFFFu,
                                       0xFFFFFFFFu);
    // The owner's body is passed over whichever shape is swept. A missing body is tolerated here
    // because only shape 0 depends on it.
    if (pxOwnBody)
        xQuery.SetHandleToIgnore(pxOwnBody->GetInstanceHandle());
    if (Tolva_Physics_Object const* pxIgnored = BodyOf(rxSweep.m_uIgnoredGuid))
        xQuery.SetSecondHandleToIgnore(pxIgnored->GetInstanceHandle());
    Tolva_Physics_MovementQuery_Results const xResults(xQuery);
    // The query gives a displacement, not a point, so it is added to the start. A sweep from (1,
    // 0, 0) to (11, 0, 0) that is allowed (4, 0, 0) reaches (5, 0, 0).
    rxReached = rxSweep.m_xStart + Tolva_Vector_3(xResults.m_xMovement.x, xResults.m_xMovement.y, xResults.m_xMovement.z);
    return true;
}

bool Tolva_PhysicalObject_BrainInterface::GetCurrentMove(unsigned int uGuid, unsigned int& ruMoveID) const
{
    Tolva_Movement_System const* pxMoves = Tolva_PhysicalObject_BrainInterface_Local::FindMovementSystem(uGuid);
    Tolva_Move const* pxMove = pxMoves ? pxMoves->GetCurrentMove() : nullptr;
    if (!pxMove)
        return false;
    ruMoveID = pxMove->GetMoveID();
    return true;
}

// Two answers are kept apart: the return value says whether the move was found, the out parameter
// whether it can be started. A move that exists but cannot start gives true with an answer of 0.
bool Tolva_PhysicalObject_BrainInterface::CanPlayMove(unsigned int uGuid, unsigned int uMoveID, unsigned char& rucAnswer) const
{
    Tolva_Movement_System const* pxMoves = Tolva_PhysicalObject_BrainInterface_Local::FindMovementSystem(uGuid);
    Tolva_Move const* pxMove = pxMoves ? pxMoves->GetMove(uMoveID) : nullptr;
    if (!pxMove)
        return false;
    rucAnswer = pxMove->CanBeStarted(nullptr) ? 1u : 0u;
    return true;
}

// The question goes to the observer's brain, which need not be the one this interface serves.
bool Tolva_PhysicalObject_BrainInterface::CanSee(unsigned int uObserverGuid, Tolva_GuidAndUserData const& rxTarget, float fThreshold) const
{
    Tolva_ServerEntity_PhysicalObject const* pxObserver = Tolva_ServerEntity_PhysicalObject::s_xList.FindEntity(uObserverGuid, true);
    Kovo_Brain const* pxBrain = pxObserver ? pxObserver->GetBrain() : nullptr;
    return pxBrain && pxBrain->CanSee(rxTarget, fThreshold);
}

// Positions are reduced to their nearest waypoints first, so the answer is no finer than the
// graph: two positions that share a waypoint get the same result. The waypoint test comes before
// the data test, so a position without a waypoint gives false even when there is no line-of-fire
// data.
bool Tolva_PhysicalObject_BrainInterface::HasLineOfFire(Tolva_Vector_3 const& xFrom, Tolva_Vector_3 const& xTo, bool bReversed) const
{
    unsigned short usFrom = 0xFFFF, usTo = 0xFFFF;
    if (!GetNearestWaypoint(xFrom, usFrom) || !GetNearestWaypoint(xTo, usTo))
        return false;
    Tolva_AI_LOFData const* pxLOF = Tolva_AI_Navigation_System::GetLOFData();
    if (!pxLOF)
        return true;
    // The order of the arguments matters, since cover is asked for the first waypoint against the
    // second. With waypoints 12 and 40, the plain form is true when 12 has no cover from 40, the
    // reversed form when 40 has none from 12.
    return bReversed ? !pxLOF->HasCoverFrom(usTo, usFrom) : !pxLOF->HasCoverFrom(usFrom, usTo);
}
