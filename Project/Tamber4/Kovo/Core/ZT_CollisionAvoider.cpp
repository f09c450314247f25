/*
 * Gathers the physics bodies near an AI owner into a list of obstacles, and lets vehicles ask
 * soldiers in their way to step aside. An update sets the search box, queries the world for
 * bodies, filters them by collision group and ignore rules, and then refreshes the boxes of the
 * standing requests. The soldier and vehicle avoiders differ in the box, the groups and the handle
 * they supply through virtual calls, so they fetch these from their owner before the shared update
 * runs. World access goes through one replaceable neighbours object, shared by the avoiders. A
 * vehicle's request travels through that object to the soldier's brain and ends as an entry in an
 * active list.
 */
#include "Project/Tamber4/Kovo/Core/ZT_CollisionAvoider.h"

#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/ZT_ServerEntity_Vehicle.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Broadphase_System.h"
#include "Tolva/Independent/Physics/Tolva_Physics_RigidBodyInstance.h"

#include <algorithm>

namespace ZT_CollisionAvoider_Local
{
namespace
{
constexpr unsigned int kuAvoiderActorFlag = 1u << 7;
constexpr unsigned int kuAvoiderVehicleFlag = 1u << 8;
constexpr int kiAvoiderStance3 = 3;

ZT_CollisionAvoider_Neighbours s_xAvoiderDefault;
// Starts at the default object and Install puts null back to it, so Get can dereference the
// pointer without a check.
ZT_CollisionAvoider_Neighbours* s_pxAvoiderWorld = &s_xAvoiderDefault;

Tolva_Vector_3 AvoiderVector(Tolva_AVector3 const& rxIn) { return Tolva_Vector_3(rxIn.x, rxIn.y, rxIn.z); }
Tolva_AVector3 AvoiderAVector(Tolva_Vector_3 const& rxIn) { return Tolva_AVector3(rxIn.x, rxIn.y, rxIn.z); }

// Touching counts as overlapping, because the comparisons include equality: a box ending at x = 2
// meets one starting at x = 2 if y and z agree as well.
bool AvoiderBoxesOverlap(Tolva_Bounding_Box const& rxA, Tolva_Bounding_Box const& rxB)
{
    return rxA.minX <= rxB.maxX && rxB.minX <= rxA.maxX && rxA.minY <= rxB.maxY && rxB.minY <= rxA.maxY && rxA.minZ <= rxB.maxZ &&
           rxB.minZ <= rxA.maxZ;
}

Tolva_OBB AvoiderVehicleOBB(ZT_ServerEntity_Vehicle const& rxVehicle)
{
    ZT_ServerEntity_Vehicle::CollisionAvoidanceBox const& rxBox = rxVehicle.GetCollisionAvoidanceBox();
    Tolva_OBB xOBB;
    xOBB.halfExtents = AvoiderAVector(rxBox.xHalfExtents);
    xOBB.centre = AvoiderAVector(rxBox.xCentre);
    for (int i = 0; i < 3; ++i)
        xOBB.axes[i] = AvoiderAVector(rxBox.axAxes[i]);
    return xOBB;
}
} // namespace
} // namespace ZT_CollisionAvoider_Local

// ---- The world by default ----------------------------------------------------

void ZT_CollisionAvoider_Neighbours::Install(ZT_CollisionAvoider_Neighbours* pxNeighbours)
{
    using namespace ZT_CollisionAvoider_Local;
    // Only the pointer is kept, so an installed object has to outlive its use here or be replaced
    // by a call with null.
    s_pxAvoiderWorld = pxNeighbours ? pxNeighbours : &s_xAvoiderDefault;
}

ZT_CollisionAvoider_Neighbours& ZT_CollisionAvoider_Neighbours::Get() { return *ZT_CollisionAvoider_Local::s_pxAvoiderWorld; }

// Appends to rxOut without clearing it; Update empties its list before each query.
void ZT_CollisionAvoider_Neighbours::QueryBodies(Tolva_Bounding_Box const& rxBox, std::vector<Body>& rxOut)
{
    using namespace ZT_CollisionAvoider_Local;
    Tolva_Physics_Broadphase_Query xQuery;
    xQuery.MakeQuery(rxBox, true, true, true, true);
    for (Tolva_Physics_Broadphase_Entry* pxEntry = xQuery.GetFirst(); pxEntry; pxEntry = pxEntry->GetNext())
    {
        Tolva_Physics_RigidBodyInstance const* const pxBody = pxEntry->GetBody();
        if (!pxBody)
            continue;
        Body xBody;
        xBody.iHandle = pxBody->GetHandle();
        xBody.uEntityGuid = pxBody->GetAssociatedEntityGuid();
        xBody.uCollisionGroups = pxBody->GetCollisionGroups();
        xBody.bStatusIgnored = pxBody->IsIgnore();
        xBody.bFlag7 = (pxBody->GetFlags() & kuAvoiderActorFlag) != 0;
        xBody.bFlag8 = (pxBody->GetFlags() & kuAvoiderVehicleFlag) != 0;
        xBody.xVelocity = AvoiderVector(pxBody->GetBodyState().m_xLinearVelocity);
        xBody.xBox = pxBody->GetCollisionTestAABB();
        // By default the oriented box is just the axis-aligned one in oriented form. Update
        // replaces both for a moving server actor.
        xBody.xOBB = Tolva_OBB::FromBoundingBox(xBody.xBox);
        rxOut.push_back(xBody);
    }
}

// The outputs are written only once the actor is found, so on false the caller's boxes keep the
// body's values. Update relies on this, as it passes the obstacle's own boxes in.
bool ZT_CollisionAvoider_Neighbours::GetActorBoxes(unsigned int uGuid, Tolva_OBB& rxOBB, Tolva_Bounding_Box& rxBox, bool& rbStance3)
{
    ZT_ServerEntity_Actor const* const pxActor = ZT_ServerEntity_Actor::FindActor(uGuid);
    if (!pxActor)
        return false;
    // The actor's body box (its place alone without a body), as the box tree keeps it.
    if (!pxActor->GetAABB(rxBox))
        rxBox = Tolva_Bounding_Box(pxActor->GetPosition(), pxActor->GetPosition());
    rxOBB = Tolva_OBB::FromBoundingBox(rxBox);
    rbStance3 = pxActor->GetCurrentStance() == ZT_CollisionAvoider_Local::kiAvoiderStance3;
    return true;
}

bool ZT_CollisionAvoider_Neighbours::GetVehicleBoxes(unsigned int uGuid, Tolva_OBB& rxOBB, Tolva_Bounding_Box& rxBox)
{
    ZT_ServerEntity_Vehicle const* const pxVehicle = ZT_ServerEntity_Vehicle::Find(uGuid);
    if (!pxVehicle)
        return false;
    // The enclosing box is computed from the oriented one, so the two describe the same volume and
    // the order of these lines matters.
    rxOBB = ZT_CollisionAvoider_Local::AvoiderVehicleOBB(*pxVehicle);
    rxOBB.CalculateEnclosingAABB(rxBox);
    return true;
}

bool ZT_CollisionAvoider_Neighbours::IsNonPlayerActorWithBrain(unsigned int uGuid)
{
    ZT_ServerEntity_Actor const* const pxActor = ZT_ServerEntity_Actor::FindActor(uGuid);
    // A cast of a null brain gives null, so an actor without a brain answers false, as does one
    // whose brain is of another type.
    return pxActor && !pxActor->IsPlayer() && dynamic_cast<Kovo_Project_Brain const*>(pxActor->GetBrain()) != nullptr;
}

void ZT_CollisionAvoider_Neighbours::RequestActiveCollisionAvoidance(unsigned int uActorGuid, ZT_CollisionAvoider::AvoidanceData const& rxData)
{
    ZT_ServerEntity_Actor const* const pxActor = ZT_ServerEntity_Actor::FindActor(uActorGuid);
    if (Kovo_Project_Brain* const pxBrain = pxActor ? pxActor->GetProjectBrain() : nullptr)
        pxBrain->RequestActiveCollisionAvoidance(rxData);
}

// ---- The avoider -----------------------------------------------------------------

void ZT_CollisionAvoider::Update(float)
{
    // The box must be set before the query that reads it. Obstacles are rebuilt from nothing on
    // each call, while active avoidances persist and are only refreshed at the end.
    ZT_CollisionAvoider_Neighbours& rxWorld = ZT_CollisionAvoider_Neighbours::Get();
    m_axObstacles.clear();
    UpdateBoundingBox();
    m_axBodies.clear();
    rxWorld.QueryBodies(m_xSearchBox, m_axBodies);
    unsigned int const uGroups = GetCollisionGroupsToCollideWith();
    for (ZT_CollisionAvoider_Neighbours::Body const& rxBody : m_axBodies)
    {
        // One shared group bit is enough to pass. With groups 0x805, a body in group 0x4 is
        // dropped and one in 0x800 is kept.
        if (!(rxBody.uCollisionGroups & uGroups) || rxBody.bStatusIgnored || ShouldIgnoreHandle(rxBody.iHandle))
            continue;
        AvoidanceData xData;
        xData.uGuid = rxBody.uEntityGuid;
        xData.ucFlags = static_cast<unsigned char>((rxBody.bFlag7 ? kucFlag7 : 0) | (rxBody.bFlag8 ? kucFlag8 : 0) |
                                                   (rxBody.bKind2 ? kucKind2 : 0));
        xData.xVelocity = rxBody.xVelocity;
        xData.xOBB = rxBody.xOBB;
        xData.xBox = rxBody.xBox;
        bool bStance3 = false;
        // The threshold is a squared speed, so it stands for 0.001 units: a speed of 0.002 gives
        // 4e-6 and passes, 0.0005 gives 2.5e-7 and keeps the body's own boxes. The actor lookup is
        // skipped for bodies at rest.
        if (rxBody.xVelocity.MagnitudeSqd() >= kfMovingSqd && rxWorld.GetActorBoxes(rxBody.uEntityGuid, xData.xOBB, xData.xBox, bStance3))
            xData.ucFlags = static_cast<unsigned char>((xData.ucFlags & ~kucStance3) | (bStance3 ? kucStance3 : 0));
        m_axObstacles.push_back(xData);
    }
    RefreshActiveAvoidances();
}

void ZT_CollisionAvoider::RefreshActiveAvoidances()
{
    // The predicate does two jobs: it writes the vehicle's current boxes into the entry, and its
    // false result removes the entry. The velocity is not touched and stays that of the last
    // request.
    ZT_CollisionAvoider_Neighbours& rxWorld = ZT_CollisionAvoider_Neighbours::Get();
    // A vehicle that is gone asks for nothing any more.
    std::erase_if(m_axActive, [&](AvoidanceData& rxData) { return !rxWorld.GetVehicleBoxes(rxData.uGuid, rxData.xOBB, rxData.xBox); });
}

void ZT_CollisionAvoider::RequestActiveAvoidance(AvoidanceData const& rxData)
{
    // Entries are matched by guid. A repeated request updates motion and boxes in place and leaves
    // the flags of the first one standing.
    auto const xIt = std::find_if(m_axActive.begin(), m_axActive.end(), [&](AvoidanceData const& rx) { return rx.uGuid == rxData.uGuid; });
    if (xIt == m_axActive.end())
    {
        m_axActive.push_back(rxData);
        return;
    }
    xIt->xVelocity = rxData.xVelocity;
    xIt->xOBB = rxData.xOBB;
    xIt->xBox = rxData.xBox;
}

// ---- A soldier's -----------------------------------------------------------------

void ZT_CollisionAvoider_Actor::Update(float fTimeStep)
{
    if (!m_pxOwner)
        return;
    // Has to come before the shared update, which reads the groups and the handle through the
    // virtual calls.
    m_bHasPhysics = m_pxOwner->GetPhysicsObject(m_uGroups, m_iHandleToIgnore);
    ZT_CollisionAvoider::Update(fTimeStep);
}

void ZT_CollisionAvoider_Actor::UpdateBoundingBox()
{
    // Update returns early without an owner, so the origin is used only when this is called
    // directly.
    Tolva_Vector_3 const xAt = m_pxOwner ? m_pxOwner->GetPosition() : Tolva_Vector_3(0.0f, 0.0f, 0.0f);
    Tolva_Vector_3 const xHalf(kfSearchHalfSize, kfSearchHalfSize, kfSearchHalfSize);
    m_xSearchBox = Tolva_Bounding_Box(xAt - xHalf, xAt + xHalf);
}

unsigned int ZT_CollisionAvoider_Actor::GetCollisionGroupsToCollideWith() const
{
    // Without physics every group bit is set, so a body belonging to at least one group passes.
    // With physics, groups of 0x1 become 0x805.
    return m_bHasPhysics ? m_uGroups | kuExtraGroups : 0xFFFFFFFFu;
}

// ---- A vehicle's -----------------------------------------------------------------

void ZT_CollisionAvoider_Vehicle::Update(float fTimeStep)
{
    // The null test must come first, as the later ones use the owner. On an early return the
    // obstacles and active avoidances stay as the last full update left them.
    if (!m_pxOwner || m_pxOwner->GetMovementState() != kiAvoidingMovementState ||
        !m_pxOwner->GetPhysicsObject(m_uGroups, m_iHandleToIgnore))
        return;
    ZT_CollisionAvoider::Update(fTimeStep);
    // Works on the obstacles just collected, so it must follow the shared update.
    AskSoldiersAside();
}

void ZT_CollisionAvoider_Vehicle::UpdateBoundingBox()
{
    // The owner's box is relative to its position, hence the sum. At x = 100 with a box from -2 to
    // 3, the search runs from 78 to 123. Update has already ruled out a null owner.
    Tolva_Bounding_Box const xBox = m_pxOwner->GetBoundingBox();
    Tolva_Vector_3 const xAt = m_pxOwner->GetPosition();
    m_xSearchBox = Tolva_Bounding_Box(xAt.x + xBox.minX - kfSearchMargin, xAt.x + xBox.maxX + kfSearchMargin, xAt.y + xBox.minY - kfSearchMargin,
                                      xAt.y + xBox.maxY + kfSearchMargin, xAt.z + xBox.minZ - kfSearchMargin, xAt.z + xBox.maxZ + kfSearchMargin);
}

void ZT_CollisionAvoider_Vehicle::AskSoldiersAside()
{
    using namespace ZT_CollisionAvoider_Local;
    ZT_CollisionAvoider_Neighbours& rxWorld = ZT_CollisionAvoider_Neighbours::Get();
    AvoidanceData xRequest;
    xRequest.uGuid = m_pxOwner->GetVehicleGuid();
    if (!rxWorld.GetVehicleBoxes(xRequest.uGuid, xRequest.xOBB, xRequest.xBox))
        return;
    xRequest.ucFlags = kucFlag8;
    xRequest.xVelocity = m_pxOwner->GetVelocity();
    for (AvoidanceData const& rxObstacle : GetObstacles())
    {
        // The tests run from cheap to costly: enclosing boxes, then the oriented box, then the
        // actor lookup. The second is needed because a turned vehicle's enclosing box covers
        // corners the vehicle itself does not reach.
        if (!AvoiderBoxesOverlap(rxObstacle.xBox, xRequest.xBox) || !xRequest.xOBB.Intersects(Tolva_OBB::FromBoundingBox(rxObstacle.xBox)) ||
            !rxWorld.IsNonPlayerActorWithBrain(rxObstacle.uGuid))
            continue;
        rxWorld.RequestActiveCollisionAvoidance(rxObstacle.uGuid, xRequest);
        // Counts per obstacle, so a soldier represented by two bodies adds two, although its
        // avoider keeps one entry for the vehicle.
        ++m_uRequests;
    }
}
