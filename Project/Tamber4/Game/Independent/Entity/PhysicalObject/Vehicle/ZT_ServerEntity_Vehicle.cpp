/*
 * Runs the server half shared by the vehicle kinds: registration, physics body, blueprint values,
 * passengers, weak spots and statistics. A vehicle joins the registry in its constructor and
 * leaves it in its destructor, and both ask for the shared bounding tree to be rebuilt at its next
 * use. The constructor gives it a provisional body, InitialiseFromBlueprint fills in its tuning,
 * and PostLoadInitialise then reconciles body, weak spots and counts with the saved state. Crew
 * and damage questions that need other systems go through ZT_Vehicle_Neighbours.
 */
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/ZT_ServerEntity_Vehicle.h"

#include "Project/Kovo/Behaviour/Kovo_Behaviour.h"
#include "Project/Kovo/Core/Kovo_Brain.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Collision_Descriptor.h"
#include "Project/Tamber4/Game/Independent/Equipment/ZT_Loadout.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_PhysicsObjectHandler.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/ZT_Vehicle_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/Vehicle/ZT_ClientEntity_Vehicle.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Collections/Tolva_Concurrent_Queue.h"
#include "Tolva/Independent/Collections/Tolva_ResizingMempool.h"
#include "Tolva/Independent/Core/Tolva_LOS.h"
#include "Tolva/Independent/Core/Maths/Tolva_DynamicBVH.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Entity/Tolva_EntityHashTable.h"
#include "Tolva/Independent/Entity/Tolva_Entity_MultiThreadSystem.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Physics/Tolva_Collision_Object.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Object.h"

#include <new>

// Set when a vehicle is created or destroyed and consumed by GetBVH. Relaxed order is enough for
// the flag itself, since it only carries a request and publishes no other data; it does not guard
// the tree.
std::atomic<bool> ZT_ServerEntity_Vehicle::s_bBVHRefreshRequired{false};

namespace ZT_ServerEntity_Vehicle_Local
{
namespace
{
constexpr unsigned int kuListRoom = 8;
constexpr unsigned int kuResultsPerBlock = 24;
constexpr unsigned int kuCollisionQueueRoom = 16;
constexpr float kfDegreesToRadians = 0.017453292f;

// Indexed by vehicle type, so the order of the entries matters. Entries 0, 10 and 13 hold the same
// hash, and those three types therefore get the same answer from GetBTNameHashForVehicleType.
constexpr unsigned int kauTreeHashes[ZT_ServerEntity_Vehicle::kuNumVehicleTypes] = {
    0x63186877u, 0x4DEE20BCu, 0x2F9E3F31u, 0xF951437Eu, 0x02A70ECCu, 0x968C5D60u, 0x929BE766u,
    0x121B45B7u, 0x3668009Au, 0x73E18D99u, 0x63186877u, 0x0A517DD8u, 0x91FB62C4u, 0x63186877u};

// The vehicles' registry, which each vehicle joins and leaves itself. Never
// destroyed: entities may outlive the statics of this file.
Tolva_EntityHashTable<ZT_ServerEntity_Vehicle>& Vehicles()
{
    static Tolva_EntityHashTable<ZT_ServerEntity_Vehicle>* const s_pxVehicleList = new Tolva_EntityHashTable<ZT_ServerEntity_Vehicle>(kuListRoom);
    return *s_pxVehicleList;
}

Tolva_DynamicBVH<ZT_ServerEntity_Vehicle>& Tree()
{
    static Tolva_DynamicBVH<ZT_ServerEntity_Vehicle> s_xVehicleBVH;
    return s_xVehicleBVH;
}

Tolva_ResizingMempool& ResultsPool()
{
    static Tolva_ResizingMempool s_xVehicleResultsPool(kuResultsPerBlock, sizeof(ZT_ServerEntity_Vehicle::BVHResultsNode), true);
    return s_xVehicleResultsPool;
}

// The box every vehicle body starts with (bodies point at it).
Tolva_Collision_Box const& DefaultVehicleBox()
{
    // The box spans 8.6 in x and z. Since y points down, its range of -4.8 to 0 puts all of it
    // above the vehicle's origin. It is static because bodies keep pointing at it until another
    // shape is set.
    static Tolva_Collision_Box const s_xVehicleBox(-4.3f, 4.3f, -4.8f, 0.0f, -4.3f, 4.3f);
    return s_xVehicleBox;
}

bool HasWeakSpot(ZT_ServerEntity_Vehicle const& rxVehicle, unsigned int uHash)
{
    for (unsigned int u = 0, n = rxVehicle.GetNumWeakSpots(); u < n; ++u)
        if (rxVehicle.GetWeakSpotHashID(u) == uHash)
            return true;
    return false;
}

// Delivers the message by a direct call, so each passenger has handled it before the next seat is
// looked at. Empty seats and guids that no longer name an actor are skipped.
void HandToPassengers(ZT_ServerEntity_Vehicle& rxVehicle, unsigned short usMsgID, bool bDeactivate)
{
    for (unsigned int u = 0; u < ZT_ServerEntity_Vehicle::kuMaxPassengerSlots; ++u)
    {
        unsigned int const uGuid = rxVehicle.GetPassengerGuid(u);
        ZT_ServerEntity_Actor* const pxActor = uGuid == ZT_ServerEntity_Vehicle::kuNoGuid ? nullptr : ZT_ServerEntity_Actor::FindActor(uGuid);
        if (!pxActor)
            continue;
        Tolva_Message xMessage;
        xMessage.usMsgID = usMsgID;
        xMessage.uTargetGuid = uGuid;
        xMessage.uEntityGuid = rxVehicle.GetGuid();
        pxActor->HandleMessage(&xMessage);
        if (!bDeactivate)
            continue;
        // On deactivation the passenger is detached after handling the message, so its handler
        // still sees the vehicle as its parent. The body is then ignored, whether or not the
        // passenger was linked.
        if (pxActor->GetParentGuid() != ZT_ServerEntity_Vehicle::kuNoGuid)
            pxActor->UnlinkFromParent();
        if (Tolva_Physics_Object* const pxBody = pxActor->GetPhysicsObject())
            pxBody->SetIgnore(true);
    }
}
} // namespace
} // namespace ZT_ServerEntity_Vehicle_Local

static_assert(sizeof(ZT_ServerEntity_Vehicle::BVHResultsNode) <= 24);

// -- Life -----------------------------------------------------------------------

ZT_ServerEntity_Vehicle::ZT_ServerEntity_Vehicle(unsigned short usClassID, unsigned int uGuid)
    : Tolva_ServerEntity_PhysicalObject(usClassID, uGuid), ZT_ServerEntity_PhysicalObject(usClassID, uGuid)
{
    // If the allocation fails the vehicle still works: the pointer stays null, and QueueCollision
    // and TakeQueuedCollision answer false.
    m_pxCollisionQueue = new (std::nothrow) Tolva_Concurrent_Queue<CollisionCache>(ZT_ServerEntity_Vehicle_Local::kuCollisionQueueRoom);
    SetupPhysics();
    // Makes the next GetBVH drop the tree and gather the registry again, which is how a new
    // vehicle gets its leaf.
    s_bBVHRefreshRequired.store(true, std::memory_order_relaxed);
    ZT_ServerEntity_Vehicle_Local::Vehicles().AddEntity(this);
    Tolva_Entity_MultiThreadSystem::AddToList(this);
}

ZT_ServerEntity_Vehicle::~ZT_ServerEntity_Vehicle()
{
    ZT_Vehicle_Neighbours& rxNeighbours = ZT_Vehicle_Neighbours::Get();
    // The vehicle is answerable for the entities it has spawned, so its wreck container, satchel
    // trigger and backfire entities go with it. kuNoGuid means there is none to destroy.
    if (m_xSaved.uDestroyedContainerGuid != kuNoGuid)
        rxNeighbours.DestroyEntity(m_xSaved.uDestroyedContainerGuid);
    if (m_xSaved.uSatchelTriggerGuid != kuNoGuid)
        rxNeighbours.DestroyEntity(m_xSaved.uSatchelTriggerGuid);
    DestroyBackfireEntities();
    s_bBVHRefreshRequired.store(true, std::memory_order_relaxed);
    // The leaf is cleared at once rather than left to the refresh flag, because the tree holds
    // plain pointers and must not keep one to a vehicle that is gone. The registry and the
    // multi-thread list drop theirs next.
    ZT_ServerEntity_Vehicle_Local::Tree().ClearLeaf(this);
    ZT_ServerEntity_Vehicle_Local::Vehicles().InternalErase(GetGuid(), this);
    Tolva_Entity_MultiThreadSystem::RemoveFromList(this);
    delete m_pxCollisionQueue;
}

// -- Statics ----------------------------------------------------------------------

Tolva_Entity_Server* ZT_ServerEntity_Vehicle::Create(unsigned short usClassID, unsigned int uGuid)
{
    // The caller gets null both for a class that is no vehicle and when memory runs out, so the
    // result has to be tested.
    if (!IsAVehicle(usClassID))
        return nullptr;
    return new (std::nothrow) ZT_ServerEntity_Vehicle(usClassID, uGuid);
}

// A gun emplacement counts as a vehicle but not as a driven one. Code that asks about a driver,
// such as UpdateNumViewCones and CountForStatistics, therefore tests IsDrivenClass instead.
bool ZT_ServerEntity_Vehicle::IsAVehicle(unsigned short usClassID) { return IsDrivenClass(usClassID) || usClassID == kusClassGunEmplacement; }

bool ZT_ServerEntity_Vehicle::IsDrivenClass(unsigned short usClassID)
{
    switch (usClassID)
    {
    case kusClassTruck:
    case kusClassTank:
    case kusClassPassengerCar:
    case kusClassArmouredCar:
    case kusClassMotorbike:
    case kusClassHalfTrack:
    case kusClassGoliath:
    case kusClassAntiGrav:
        return true;
    default:
        return false;
    }
}

bool ZT_ServerEntity_Vehicle::IsLineOfFireClass(unsigned short usClassID)
{
    return usClassID == kusClassTank || usClassID == kusClassArmouredCar || usClassID == kusClassHalfTrack;
}

unsigned int ZT_ServerEntity_Vehicle::GetBTNameHashForVehicleType(int iType)
{
    // The type comes from blueprint data as a signed value, so negative numbers are refused as
    // well as those past the table's end. 0 is the answer for no tree.
    if (iType < 0 || iType >= static_cast<int>(kuNumVehicleTypes))
        return 0;
    return ZT_ServerEntity_Vehicle_Local::kauTreeHashes[iType];
}

// Decides in CountForStatistics whether the driver and main gunner count as enemy actors of their
// own, besides the vehicle.
bool ZT_ServerEntity_Vehicle::IsCrewedCombatType(int iType)
{
    return iType == 2 || iType == 3 || iType == 4 || iType == 9 || iType == 11 || iType == 12;
}

ZT_ServerEntity_Vehicle* ZT_ServerEntity_Vehicle::Find(unsigned int uGuid)
{
    return ZT_ServerEntity_Vehicle_Local::Vehicles().FindEntity(uGuid, true);
}

Tolva_EntityHashTable<ZT_ServerEntity_Vehicle> const& ZT_ServerEntity_Vehicle::GetList() { return ZT_ServerEntity_Vehicle_Local::Vehicles(); }

Tolva_DynamicBVH<ZT_ServerEntity_Vehicle> const& ZT_ServerEntity_Vehicle::GetBVH()
{
    using namespace ZT_ServerEntity_Vehicle_Local;
    Tolva_DynamicBVH<ZT_ServerEntity_Vehicle>& rxTree = Tree();
    // The exchange reads and clears the request in one step, so a request made after it survives
    // until the next call instead of being lost.
    if (s_bBVHRefreshRequired.exchange(false, std::memory_order_relaxed))
        rxTree.Clear();
    std::vector<ZT_ServerEntity_Vehicle*> apxVehicles;
    // The list is gathered only when there is no tree or it has been refitted too often. On other
    // calls the vector stays empty and CreateOrRefit works on the leaves it already has, which
    // spares a walk over the registry.
    if (!rxTree.HasTree() || rxTree.GetRefitCount() >= Tolva_DynamicBVH<ZT_ServerEntity_Vehicle>::kuRefitsBeforeRebuild)
    {
        apxVehicles.reserve(GetList().GetCount());
        GetList().ForEach([&apxVehicles](ZT_ServerEntity_Vehicle* pxVehicle) {
            if (!Tolva_EntityHashTable<ZT_ServerEntity_Vehicle>::IsSkipped(pxVehicle))
                apxVehicles.push_back(pxVehicle);
        });
    }
    rxTree.CreateOrRefit(apxVehicles, Tolva_Timers::GetFrameNumber(), [](ZT_ServerEntity_Vehicle& rxVehicle) {
        Tolva_Bounding_Box xBox;
        // A vehicle without a bounding box gets one of zero size at its position, so it still has
        // a valid leaf and the tree's bounds are not stretched by unset values.
        if (!rxVehicle.GetAABB(xBox))
            xBox = Tolva_Bounding_Box(rxVehicle.GetPosition(), rxVehicle.GetPosition());
        return xBox;
    });
    return rxTree;
}

void ZT_ServerEntity_Vehicle::ResetBVH()
{
    using namespace ZT_ServerEntity_Vehicle_Local;
    Tree().Clear();
    // The pool is reset along with the tree, so callers must not use or hand back result nodes
    // obtained before this call.
    ResultsPool().ForceReset();
}

ZT_ServerEntity_Vehicle::BVHResultsNode* ZT_ServerEntity_Vehicle::AllocateBVHResultsNode()
{
    // The pool gives raw memory and the node is constructed in place. Nodes must be returned
    // through DeallocateBVHResultsNode, never with delete, and null means the pool had none to
    // give.
    void* const pMemory = ZT_ServerEntity_Vehicle_Local::ResultsPool().Allocate();
    return pMemory ? new (pMemory) BVHResultsNode() : nullptr;
}

void ZT_ServerEntity_Vehicle::DeallocateBVHResultsNode(BVHResultsNode* pxNode)
{
    // The memory goes back without a destructor call, so BVHResultsNode must not come to own
    // anything that needs releasing.
    if (pxNode)
        ZT_ServerEntity_Vehicle_Local::ResultsPool().Deallocate(pxNode);
}

void ZT_ServerEntity_Vehicle::CleanupAllDestroyedVehicles()
{
    // The vehicles are collected first and marked in a second loop, so that nothing the marking
    // sets off can change the registry while ForEach is walking it.
    std::vector<ZT_ServerEntity_Vehicle*> apxGone;
    GetList().ForEach([&apxGone](ZT_ServerEntity_Vehicle* pxVehicle) {
        if (!Tolva_EntityHashTable<ZT_ServerEntity_Vehicle>::IsSkipped(pxVehicle) && pxVehicle->m_xSaved.bDestroyed)
            apxGone.push_back(pxVehicle);
    });
    for (ZT_ServerEntity_Vehicle* pxVehicle : apxGone)
        pxVehicle->SetThisAndClientsAsDestroyed();
}

// -- Body -------------------------------------------------------------------------

void ZT_ServerEntity_Vehicle::SetupPhysics()
{
    // Without a body the vehicle carries on, which is why other methods here test GetPhysicsObject
    // before using it. The constructor calls this before any blueprint is read, so the shape is
    // the default box and gravity is untouched until PostLoadInitialise sets both.
    Tolva_Physics_Object* const pxBody = Tolva_Physics_Object::Create(static_cast<Tolva_Physics_Object::TOLVA_PHYSICS_OBJECT_TYPE>(kiBodyType));
    if (!pxBody)
        return;
    pxBody->SetCollisionObject(&ZT_ServerEntity_Vehicle_Local::DefaultVehicleBox(), false);
    pxBody->SetIgnore(true);
    pxBody->SetAxisConstraint(Tolva_Physics_Object::AXIS_CONSTRAINT_NONE);
    pxBody->SetCollisionProxy(static_cast<Tolva_Physics_Object::COLLISION_PROXY>(ZT_Actor_PhysicsObjectHandler::GetActorCollisionProxy(GetClassID(), false)));
    pxBody->SetAssociatedEntityGuid(GetGuid());
    pxBody->SetActorsShouldSlideOffMe(true);
    pxBody->SetFlagsOfPolysToIgnore(kusIgnoredPolyFlags);
    pxBody->SetActorsDontPushMe(true);
    pxBody->SetActorDontPushActors(false);
    pxBody->SetCollisionGroups(kuCollisionGroup);
    pxBody->SetCollisionGroupsToCollideWith(kuCollidesWith);
    pxBody->SetInvMass(kfInverseMass);
    pxBody->SetActorMoveAsVehicle(true);
    pxBody->SetActorUseLargeVehicleAngleStep(true);
    pxBody->SetReportObjectCollisions(true);
    // The body is handed to the entity last, once it is fully configured.
    SetPhysicsObject(pxBody);
}

void ZT_ServerEntity_Vehicle::ShutDownPhysics()
{
    // The pose is copied into locals before the body is dropped and written back afterwards, so
    // the vehicle stays where it was when its body goes. References in place of copies could end
    // up pointing into the body.
    Tolva_Vector_3 const xPosition = GetPosition();
    Tolva_Matrix_3x3 const xOrientation = GetOrientation();
    SetPhysicsObject(nullptr);
    SetPosition(xPosition);
    SetOrientation(xOrientation);
}

// Null covers a missing blueprint, an absent or zero descriptor hash and an unknown descriptor
// alike. Callers answer null by leaving the body's present shape in place.
Tolva_Collision_Object const* ZT_ServerEntity_Vehicle::GetDefaultCollisionObject() const
{
    Tolva_Blueprint const* const pxBlueprint = GetBlueprint();
    unsigned int const uHash = pxBlueprint ? pxBlueprint->GetParameterAsHash(kuParamCollisionDescriptor, 0) : 0u;
    ZT_Collision_Descriptor const* const pxDescriptor = uHash ? ZT_Collision_Descriptor::GetDataByHash(uHash) : nullptr;
    return pxDescriptor ? &pxDescriptor->GetBox() : nullptr;
}

bool ZT_ServerEntity_Vehicle::IsUsingCompoundProxyForCollision() const
{
    Tolva_Physics_Object const* const pxBody = GetPhysicsObject();
    return pxBody && static_cast<int>(pxBody->GetCollisionProxy()) == kiCompoundProxy;
}

void ZT_ServerEntity_Vehicle::SwitchToCompoundPhysics()
{
    // The compound collision object is the client half's skin's.
    Tolva_Physics_Object* const pxBody = GetPhysicsObject();
    if (!pxBody || IsUsingCompoundProxyForCollision() || !ZT_Vehicle_Neighbours::Get().HasClientHalf(*this))
        return;
    ZT_ClientEntity_Vehicle const* const pxClient = ZT_ClientEntity_Vehicle::Find(GetGuid());
    // Shape and proxy change together or not at all. IsUsingCompoundProxyForCollision judges by
    // the proxy alone, so setting it without the compound shape would make later calls believe the
    // switch had been made.
    if (Tolva_Collision_Object const* const pxCompound = pxClient ? pxClient->GetCompoundCollisionObject() : nullptr)
    {
        pxBody->SetCollisionObject(pxCompound, false);
        pxBody->SetCollisionProxy(static_cast<Tolva_Physics_Object::COLLISION_PROXY>(kiCompoundProxy));
    }
}

void ZT_ServerEntity_Vehicle::GetSurfaceNormalOurPosition(Tolva_Vector_3& rxNormal) const
{
    // From half a metre above the vehicle, 1.5 m straight down (y points down).
    constexpr float kfLift = 0.5f, kfReach = 1.5f;
    Tolva_Vector_3 const& rxAt = GetPosition();
    Tolva_LOS_InputData xQuery;
    // For a vehicle at y = 10 the ray starts at 9.5 and ends at 11, so ground up to 1 m below the
    // origin is found. The vehicle's own guid is passed with the query. If nothing is hit, the
    // caller gets the normal that Reset left.
    xQuery.Initialise(Tolva_Vector_3(rxAt.x, rxAt.y - kfLift, rxAt.z), Tolva_Vector_3(0.0f, 1.0f, 0.0f), GetGuid(), kfReach);
    Tolva_LOS_OutputData xAnswer;
    xAnswer.Reset(kfReach);
    Tolva_LOS::TestAgainstEnvironment(&xQuery, &xAnswer);
    rxNormal = xAnswer.normal;
}

void ZT_ServerEntity_Vehicle::SwitchBackFromCompoundPhysics()
{
    Tolva_Physics_Object* const pxBody = GetPhysicsObject();
    if (!pxBody || !IsUsingCompoundProxyForCollision())
        return;
    if (Tolva_Collision_Object const* const pxDefault = GetDefaultCollisionObject())
        pxBody->SetCollisionObject(pxDefault, false);
    pxBody->SetCollisionProxy(static_cast<Tolva_Physics_Object::COLLISION_PROXY>(ZT_Actor_PhysicsObjectHandler::GetActorCollisionProxy(GetClassID(), false)));
}

bool ZT_ServerEntity_Vehicle::CanUseCompoundPhysics() const
{
    // True only once the body has been changed from the ordinary type kiBodyType to another, such
    // as static; a vehicle without a body never qualifies.
    Tolva_Physics_Object const* const pxBody = GetPhysicsObject();
    return pxBody && static_cast<int>(pxBody->GetType()) != kiBodyType;
}

void ZT_ServerEntity_Vehicle::ChangePhysicsObjectTypeToStatic()
{
    if (!GetPhysicsObject())
        return;
    ChangePhysicsObjectType(Tolva_Physics_Object::TYPE_STATIC, false);
    // PostLoadInitialise makes the same override from the body type, so the two places must agree
    // that a static body has it on.
    ZT_Vehicle_Neighbours::Get().OverrideIKSmoothing(*this, true);
}

bool ZT_ServerEntity_Vehicle::IsUsingIdleBehaviour() const
{
    Kovo_Brain const* const pxBrain = GetBrain();
    Kovo_Behaviour const* const pxTop = pxBrain ? pxBrain->GetTopBehaviour() : nullptr;
    return pxTop && pxTop->GetTypeID() == kuIdleBehaviourType;
}

int ZT_ServerEntity_Vehicle::GetPhysicsObjectTypeToUse() const
{
    // A vehicle without a brain keeps the ordinary body. With one, it is static only while the top
    // behaviour is the idle one and the save does not ask for a dynamic body in that state.
    if (!GetBrain())
        return kiBodyType;
    return IsUsingIdleBehaviour() && !m_xSaved.bDynamicWhileIdle ? Tolva_Physics_Object::TYPE_STATIC : kiBodyType;
}

bool ZT_ServerEntity_Vehicle::IsVehicleStationary() const
{
    // The speed is compared with exactly zero, so even a slow crawl counts as moving whatever the
    // body reports.
    if (m_iMovementState != kiMovementNone || m_fCurrentSpeed != 0.0f)
        return false;
    Tolva_Vector_3 xVelocity = GetVelocity();
    if (Tolva_Physics_Object const* const pxBody = GetPhysicsObject())
    {
        Tolva_Vector_3 xAngular;
        // The body's velocity replaces the entity's when there is a body. Only x and z are
        // compared, squared to save a root, so vertical motion such as settling on the ground does
        // not make the vehicle count as moving.
        pxBody->GetVelocities(xVelocity, xAngular);
    }
    return xVelocity.x * xVelocity.x + xVelocity.z * xVelocity.z < kfStationarySpeedSqd;
}

void ZT_ServerEntity_Vehicle::UpdateBlockedLinks()
{
    bool const bStationary = IsVehicleStationary();
    // The saved moving flag is kept up to date even without a client half. The links are not, and
    // m_bLinksBlocked then stays as it was, so the change is made by the first call that finds a
    // client half.
    m_xSaved.bMoving = !bStationary;
    if (!ZT_Vehicle_Neighbours::Get().HasClientHalf(*this))
        return;
    // Work is done only when the state flips: setting off frees the links once and stopping blocks
    // them once. Calls in between cost only the stationary test.
    if (!bStationary && m_bLinksBlocked)
    {
        m_bLinksBlocked = false;
        BlockLinks(false);
    }
    else if (bStationary && !m_bLinksBlocked)
    {
        m_bLinksBlocked = true;
        ZT_Vehicle_Neighbours::Get().CalculateWaypointLinksToBlockAndBlockThem(*this);
    }
}

bool ZT_ServerEntity_Vehicle::GetLinkBlockingBoundingBox(Tolva_Bounding_Box& rxBox, bool bBroadPhase) const
{
    if (!ZT_ServerEntity_PhysicalObject::GetLinkBlockingBoundingBox(rxBox, bBroadPhase))
        return false;
    // The margin widens the box on all six sides. With 0.5, an x range of 2 to 4 becomes 1.5 to
    // 4.5. The blueprint default of 0 leaves the base class's box unchanged.
    float const m = m_fLinkBlockMargin;
    rxBox = Tolva_Bounding_Box(rxBox.minX - m, rxBox.maxX + m, rxBox.minY - m, rxBox.maxY + m, rxBox.minZ - m, rxBox.maxZ + m);
    return true;
}

void ZT_ServerEntity_Vehicle::TeleportTo(Tolva_Vector_3 const& xPosition, Tolva_Matrix_3x3 const& xOrientation, bool bTellClient)
{
    ZT_ServerEntity_PhysicalObject::TeleportTo(xPosition, xOrientation, bTellClient);
    // The blocked links belong to the old place, so they are freed and the flag is cleared. If the
    // vehicle is stationary after the move, the next UpdateBlockedLinks blocks those around the
    // new position.
    m_bLinksBlocked = false;
    BlockLinks(false);
}

// -- Blueprint and set-up ---------------------------------------------------------------

void ZT_ServerEntity_Vehicle::InitialiseFromBlueprint(Tolva_Blueprint const& rxBlueprint)
{
    using ZT_ServerEntity_Vehicle_Local::kfDegreesToRadians;
    ZT_ServerEntity_PhysicalObject::InitialiseFromBlueprint(rxBlueprint);
    Tolva_Blueprint const& b = rxBlueprint;
    unsigned int const uFlags = GetPhysicalObjectFlags();
    // Bit 0 of the physical flags marks the vehicle as damageable. It is set or cleared
    // explicitly, so the blueprint overrides whatever the base class chose, and the other bits are
    // kept.
    SetPhysicalFlagsDirect(b.GetParameterAsBool(kuParamDamageable, false) ? uFlags | 1u : uFlags & ~1u);
    SetMaxHealth(b.GetParameterAsFloat(kuParamMaxHealth, 1000.0f));
    // Full health is taken from the maximum just set, so these two calls must stay in this order.
    SetHealth(GetMaxHealth());
    SetEnemyType(static_cast<unsigned char>(b.GetParameterAsInt(kuParamEnemyType, 8)));
    m_cVehicleType = static_cast<signed char>(b.GetParameterAsInt(kuParamVehicleType, 0));
    m_bStatic = b.GetParameterAsBool(kuParamStatic, false);
    if (m_bStatic && GetPhysicsObject())
        ChangePhysicsObjectType(kiParkedBodyType, false);
    m_fBlueprintMaxSpeed = GetMaxSpeedFromBlueprint();
    for (unsigned int u = 0; u < kuNumViewPoints; ++u)
    {
        m_axViewPoints[u].uHash = b.GetParameterAsHash(kauParamViewPoints[u], 0);
        // A view point the blueprint does not name has hash 0 and starts inactive, so
        // GetNumViewCones leaves it out.
        m_axViewPoints[u].bActive = m_axViewPoints[u].uHash != 0;
    }
    m_fValue0151A630 = b.GetParameterAsFloat(kuParamValue0151A630, 50.0f);
    m_afValuesC8BA[0] = b.GetParameterAsFloat(kuParamValueC8A52EAA, 100.0f);
    m_afValuesC8BA[1] = b.GetParameterAsFloat(kuParamValueBAF0BD78, 100.0f);
    m_uWheelLimit = b.GetParameterAsUInt(kuParamWheelLimit, 6);
    m_fWheelSpeedLoss = b.GetParameterAsFloat(kuParamWheelSpeedLoss, 20.0f);
    // The blueprint gives a percentage and the field holds a fraction, so the default of 80
    // becomes 0.8. The alert speed below stays a percentage.
    m_fTruckSpeedFactor = b.GetParameterAsFloat(kuParamTruckSpeedFactor, 80.0f) / 100.0f;
    m_fAlertSpeedPercentage = b.GetParameterAsFloat(kuParamAlertSpeed, 50.0f);
    m_fSlowSpeedCap = b.GetParameterAsFloat(kuParamSlowSpeedCap, 4.0f);
    m_bMGOnFirstEquipmentSet = b.GetParameterAsBool(kuParamMGFirstSet, false);
    m_bSatchelTriggerAtNode = b.GetParameterAsBool(kuParamSatchelAtNode, false);
    float const fThreatDistance = b.GetParameterAsFloat(kuParamThreatDistance, 10.0f);
    // Stored squared so that it can be compared with a squared distance without a root: 10 becomes
    // 100.
    m_fThreatDistanceSqd = fThreatDistance * fThreatDistance;
    m_fThreatHoldTime = b.GetParameterAsFloat(kuParamThreatHoldTime, 5.0f);
    m_bReceivesKnowledgePropagation = b.GetParameterAsBool(kuParamKnowledgePropagation, true);
    m_bCompoundWhenAllowed = b.GetParameterAsBool(kuParamCompound, false);
    m_bCompoundAlways = b.GetParameterAsBool(kuParamCompoundAlways, false);
    m_bUnblockLinksAfterCleanUp = b.GetParameterAsBool(kuParamUnblockAfterCleanUp, true);
    // Without a blueprint value every seat is required. A value above the number of seats is
    // stored as given and capped in GetNumRequiredPassengers.
    m_uRequiredPassengers = b.GetParameterAsUInt(kuParamRequiredPassengers, GetMaxNumPassengers());
    m_fHornMin = b.GetParameterAsFloat(kuParamHornMin, 3.0f);
    m_fHornMax = b.GetParameterAsFloat(kuParamHornMax, 6.0f);
    m_fGravityScale = b.GetParameterAsFloat(kuParamGravityScale, 2.5f);
    m_fDecelerationMultiplier = b.GetParameterAsFloat(kuParamDeceleration, 1.0f);
    m_bViewSlotOnThreatProximity = b.GetParameterAsBool(kuParamViewSlotOnThreat, false);
    m_fThreatProximity = b.GetParameterAsFloat(kuParamThreatProximity, 6.0f);
    m_fLinkBlockMargin = b.GetParameterAsFloat(kuParamLinkBlockMargin, 0.0f);
    // The arc's two limits are given in degrees and kept in radians, so 90 becomes about 1.571.
    m_afBlockedArc[0] = b.GetParameterAsFloat(kuParamBlockedArcFirst, 0.0f) * kfDegreesToRadians;
    m_afBlockedArc[1] = b.GetParameterAsFloat(kuParamBlockedArcSecond, 0.0f) * kfDegreesToRadians;
}

float ZT_ServerEntity_Vehicle::GetMaxSpeedFromBlueprint() const
{
    Tolva_Blueprint const* const pxBlueprint = GetBlueprint();
    if (!pxBlueprint)
        return kfDefaultMaxSpeed;
    // Reinforcements have a top speed parameter of their own. InitialiseFromBlueprint stores the
    // answer, so bSpawnedReinforcement must be set before it runs for the stored speed to reflect
    // it.
    return pxBlueprint->GetParameterAsFloat(m_xSaved.bSpawnedReinforcement ? kuParamReinforcementMaxSpeed : kuParamMaxSpeed, kfDefaultMaxSpeed);
}

void ZT_ServerEntity_Vehicle::AllocateWeakSpotArrays()
{
    // A vehicle that does not own its arrays gets empty ones, and the setters then ignore every
    // index. Resizing keeps entries that already exist; only added ones take the start values,
    // with health at 0 until FillWeakSpotHealth supplies it.
    unsigned int const uCount = OwnsWeakSpotArrays() ? GetNumWeakSpots() : 0u;
    // Damage: every weak spot starts attached.
    m_auWeakSpotStates.resize(uCount, kuStateOn);
    m_afWeakSpotHealth.resize(uCount, 0.0f);
}

void ZT_ServerEntity_Vehicle::PostLoadInitialise()
{
    ZT_Vehicle_Neighbours& rxNeighbours = ZT_Vehicle_Neighbours::Get();
    ZT_ServerEntity_PhysicalObject::PostLoadInitialise();
    // The constructor made a body before the save was read. A vehicle loaded as destroyed loses it
    // here but keeps its pose, and a living one that lacks a body gets a new one.
    if (GetPhysicsObject() && m_xSaved.bDestroyed)
        ShutDownPhysics();
    else if (!GetPhysicsObject() && !m_xSaved.bDestroyed)
        SetupPhysics();
    if (Tolva_Physics_Object* const pxBody = GetPhysicsObject())
    {
        // The blueprint is known by now, so its descriptor's box can replace the default one.
        // Shape and gravity are set before the body type is settled from the brain's state.
        if (Tolva_Collision_Object const* const pxDefault = GetDefaultCollisionObject())
            pxBody->SetCollisionObject(pxDefault, false);
        pxBody->SetGravityScale(GetGravityScale());
        int const iType = GetPhysicsObjectTypeToUse();
        if (static_cast<int>(pxBody->GetType()) != iType)
            ChangePhysicsObjectType(iType, false);
        rxNeighbours.OverrideIKSmoothing(*this, iType == Tolva_Physics_Object::TYPE_STATIC);
    }
    if (m_xSaved.bDestroyed || m_xSaved.bDestructionPending)
    {
        // The saved guid may name a wreck that no longer exists. Forgetting it keeps the
        // destructor from asking for the destruction of an entity that is not there.
        if (!rxNeighbours.WreckExists(m_xSaved.uDestroyedContainerGuid))
            m_xSaved.uDestroyedContainerGuid = kuNoGuid;
        SetBrainActive(false);
    }
    // A save's weak-spot values stay; level data and spawns take the blueprints'.
    if (!m_bWeakSpotHealthFromSave)
    {
        AllocateWeakSpotArrays();
        rxNeighbours.FillWeakSpotHealth(*this);
    }
    // The flag vouches for one load only; once cleared, a later pass fills the values from the
    // blueprints unless another save is read first.
    m_bWeakSpotHealthFromSave = false;
    for (unsigned int uSlot = ZT_INVENTORYSLOT_WEAPON_1; uSlot <= ZT_INVENTORYSLOT_WEAPON_3; ++uSlot)
        if (GetInventory().HasUniqueItem(static_cast<ZT_EINVENTORYSLOT>(uSlot)))
            for (unsigned int u = 0; u < GetEquipmentCount() && u < kuMaxEquipment; ++u)
                GetEquipment(u).SwapOnHandToSlot(uSlot);
    if (m_xSaved.bPassengerDismounting)
    {
        // A dismount that was under way when the game was saved is turned into a pending notice,
        // and the saved flag is cleared so that the same dismount is not raised twice.
        m_bDismountNoticePending = true;
        m_xSaved.bPassengerDismounting = false;
    }
    // OnEntityActivate may have counted this vehicle already; CountForStatistics remembers that,
    // so the call here cannot count it twice.
    if (!m_bStatic && !m_xSaved.bDestroyed && IsEntityActive())
        CountForStatistics(true);
    SetUpKindBodyAfterLoad();
}

void ZT_ServerEntity_Vehicle::ResumeAfterCheckpointLoad()
{
    TakeBodyIgnoreOfActivation();
    // The body is made anew with the physics' own gravity; the level's
    // post-load pass, which a checkpoint load does not run, gives it the
    // vehicle's.
    if (Tolva_Physics_Object* const pxBody = GetPhysicsObject())
        pxBody->SetGravityScale(GetGravityScale());
    // The kind's hook runs after gravity is set, as it does at the end of PostLoadInitialise, so a
    // kind can rely on the same state of the body in both paths.
    SetUpKindBodyAfterLoad();
}

void ZT_ServerEntity_Vehicle::CountForStatistics(bool bIncrease) const
{
    // Repeated calls in the same direction do nothing, which keeps increases and reductions paired
    // however often activation and loading overlap.
    if (bIncrease == m_bCountedForStatistics)
        return;
    m_bCountedForStatistics = bIncrease;
    auto const fnActor = bIncrease ? &ZT_StatTracker::IncreaseNumberOfEnemyActors : &ZT_StatTracker::ReduceNumberOfEnemyActors;
    if (bIncrease)
        ZT_StatTracker::IncreaseNumberOfEnemyVehicles();
    else
        ZT_StatTracker::ReduceNumberOfEnemyVehicles();
    if (!IsCrewedCombatType(GetVehicleType()))
        return;
    // A crewed combat vehicle with a living driver and main gunner, both with their weak spots,
    // adds one vehicle and two actors. The crew is tested afresh on each call, so a driver killed
    // between the increase and the reduction is not taken off here.
    if (IsDrivenClass(GetClassID()) && !m_xSaved.bDriverKilled && ZT_ServerEntity_Vehicle_Local::HasWeakSpot(*this, kuWeakSpotDriver))
        fnActor();
    if (HasMainGunner() && !IsMainGunnerKilled() && ZT_ServerEntity_Vehicle_Local::HasWeakSpot(*this, kuWeakSpotMainGunner))
        fnActor();
}

void ZT_ServerEntity_Vehicle::OnEntityActivate()
{
    if (!m_bStatic && !m_xSaved.bDestroyed)
        CountForStatistics(true);
    ZT_ServerEntity_PhysicalObject::OnEntityActivate();
    // Passengers hear of the activation after the base class has activated the vehicle itself.
    // OnEntityDeactivate goes the other way round and tells them first, while the vehicle is still
    // active.
    ZT_ServerEntity_Vehicle_Local::HandToPassengers(*this, kusMsgEngineActivate, false);
}

void ZT_ServerEntity_Vehicle::OnEntityDeactivate()
{
    ZT_ServerEntity_Vehicle_Local::HandToPassengers(*this, kusMsgEngineDeactivate, true);
    // The passengers have just been unlinked, so the vehicle no longer counts them as added.
    m_bPassengersAdded = false;
    if (!m_bStatic && !m_xSaved.bDestroyed)
        CountForStatistics(false);
    ZT_ServerEntity_PhysicalObject::OnEntityDeactivate();
}

void ZT_ServerEntity_Vehicle::PreDestructionShutdown()
{
    SetPhysicsObject(nullptr);
    for (unsigned int u = 0; u < kuMaxPassengerSlots; ++u)
    {
        unsigned int const uGuid = GetPassengerGuid(u);
        ZT_ServerEntity_Actor* const pxActor = uGuid == kuNoGuid ? nullptr : ZT_ServerEntity_Actor::FindActor(uGuid);
        // Only passengers still linked to the vehicle are destroyed with it; those who have
        // dismounted have no parent and live on. The link is undone first, so the actor is not a
        // child of the vehicle when it is marked.
        if (pxActor && pxActor->GetParentGuid() != kuNoGuid)
        {
            pxActor->UnlinkFromParent();
            pxActor->SetAsDestroyed();
        }
    }
    ZT_ServerEntity_PhysicalObject::PreDestructionShutdown();
}

// -- Queries ----------------------------------------------------------------------

float ZT_ServerEntity_Vehicle::GetVelocityAsProportionOfMaxVelocity() const
{
    float const fMax = m_xSaved.fMaxSpeed;
    // A maximum of 0 would divide by zero, so it gives 0. Otherwise the speed is capped: 6 of 8
    // gives 0.75 and 10 of 8 gives 1. There is no lower limit, so a negative speed would give a
    // negative share.
    if (fMax == 0.0f)
        return 0.0f;
    return (m_fCurrentSpeed < fMax ? m_fCurrentSpeed : fMax) / fMax;
}

float ZT_ServerEntity_Vehicle::GetDecelerationMultiplier() const
{
    // The blueprint's multiplier applies only while the vehicle is avoiding something or has a
    // vehicle collision ahead; at other times braking is unscaled.
    return m_xSaved.bAvoiding || m_xSaved.bVehicleCollisionAhead ? m_fDecelerationMultiplier : 1.0f;
}

unsigned int ZT_ServerEntity_Vehicle::GetNumRequiredPassengers() const
{
    unsigned int const uMax = GetMaxNumPassengers();
    // A blueprint asking for 5 passengers in a vehicle with 3 seats yields 3, so a wait for the
    // required number can be met.
    return m_uRequiredPassengers < uMax ? m_uRequiredPassengers : uMax;
}

unsigned int ZT_ServerEntity_Vehicle::GetViewpointMarkerHash(unsigned int uVisionType) const
{
    return uVisionType < kuNumViewPoints ? m_axViewPoints[uVisionType].uHash : 0u;
}

bool ZT_ServerEntity_Vehicle::GetViewpointMarkerActive(unsigned int uVisionType) const
{
    return uVisionType < kuNumViewPoints && m_axViewPoints[uVisionType].bActive;
}

void ZT_ServerEntity_Vehicle::RemoveVisionMarker(unsigned int uVisionType)
{
    if (uVisionType < kuNumViewPoints)
        m_axViewPoints[uVisionType].bActive = false;
}

unsigned int ZT_ServerEntity_Vehicle::GetNumViewCones() const
{
    unsigned int uCount = 0;
    for (ViewPointMarker const& rxMarker : m_axViewPoints)
        uCount += rxMarker.bActive ? 1u : 0u;
    return uCount;
}

void ZT_ServerEntity_Vehicle::UpdateNumViewCones()
{
    // Whatever changes the crew has to set the dirty flag, or a lost driver's view cone stays.
    // Marker 0 is the driver's and goes when he has dismounted or died.
    if (!m_bViewConesDirty)
        return;
    if (IsDrivenClass(GetClassID()) && (DriverHasDismounted() || IsDriverDead()))
        RemoveVisionMarker(0);
    m_bViewConesDirty = false;
}

void ZT_ServerEntity_Vehicle::SetWeakSpotState(unsigned int uIndex, unsigned int uState)
{
    // An index past the end is dropped silently, which also covers vehicles whose arrays are
    // empty.
    if (uIndex < m_auWeakSpotStates.size())
        m_auWeakSpotStates[uIndex] = uState;
}

void ZT_ServerEntity_Vehicle::SetWeakSpotHealth(unsigned int uIndex, float fHealth)
{
    if (uIndex < m_afWeakSpotHealth.size())
        m_afWeakSpotHealth[uIndex] = fHealth;
}

bool ZT_ServerEntity_Vehicle::QueueCollision(CollisionCache const& rxCollision)
{
    // False means the collision was not stored, either because there is no queue or because it
    // would not take another entry, so callers must be able to lose one.
    return m_pxCollisionQueue && m_pxCollisionQueue->TryToAdd(rxCollision);
}

bool ZT_ServerEntity_Vehicle::TakeQueuedCollision(CollisionCache& rxOut) { return m_pxCollisionQueue && m_pxCollisionQueue->TryToRemove(rxOut); }

// -- Crew, damage and AI slots (their systems answer through the neighbours) -----------

void ZT_ServerEntity_Vehicle::AddPassengers() { ZT_Vehicle_Neighbours::Get().AddPassengers(*this); }
bool ZT_ServerEntity_Vehicle::DriverHasDismounted() const { return ZT_Vehicle_Neighbours::Get().DriverHasDismounted(*this); }
bool ZT_ServerEntity_Vehicle::IsDriverDead() const { return ZT_Vehicle_Neighbours::Get().IsDriverDead(*this); }
unsigned int ZT_ServerEntity_Vehicle::GetPassengerGuid(unsigned int uSlot) const
{
    return ZT_Vehicle_Neighbours::Get().GetPassengerGuid(*this, uSlot);
}
unsigned int ZT_ServerEntity_Vehicle::CountPassengers(bool bAliveOnly) const { return ZT_Vehicle_Neighbours::Get().CountPassengers(*this, bAliveOnly); }
void ZT_ServerEntity_Vehicle::DismountAllPassengers()
{
    // Builds a mask with one bit set for each seat; three seats would give binary 111. The shift
    // needs kuMaxPassengerSlots to stay below the width of an unsigned int.
    ZT_Vehicle_Neighbours::Get().SetPassengersToDismount(*this, (1u << kuMaxPassengerSlots) - 1u);
}
bool ZT_ServerEntity_Vehicle::VehicleCanDismountPassengers() const { return ZT_Vehicle_Neighbours::Get().VehicleCanDismountPassengers(*this); }
bool ZT_ServerEntity_Vehicle::TakeDamageExtended(ZT_EntityDamage_RequestVictim const& rxRequest, bool bForceFatal, bool)
{
    // The third argument is ignored, so its value makes no difference to the result. Kinds that
    // override this method, as the motorbike does, can turn a hit away before it gets here.
    return ZT_Vehicle_Neighbours::Get().TakeDamageExtended(*this, rxRequest, bForceFatal);
}
