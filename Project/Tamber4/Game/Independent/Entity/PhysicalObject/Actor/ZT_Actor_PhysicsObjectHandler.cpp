/*
 * Drives one actor's physics body: wanted velocities, placements and interpolated samples come in,
 * and a type, orientation, velocity or position goes out to the body. A move by velocity is
 * refused when not finite, fitted to the floor, cut by the local player's constraints and handed
 * to the body, which is also stepped by hand while it is externally controlled. A mask with one
 * bit per requester says who holds the body, and the type to return to is kept aside until the
 * last one lets go. Questions about the game go through a replaceable neighbours object, whose
 * default asks the client and server actors.
 */
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_PhysicsObjectHandler.h"

#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_InputHandler.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Collision_Descriptor.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Enums.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_FrameNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_MessageNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/Movement/ZT_Behaviour_Movement.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Maths/Tolva_OBB.h"
#include "Tolva/Independent/Core/Threads/Tolva_Mutex.h"
#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Core/Tolva_Quat.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Entity/Tolva_PosAndOriInterpolator.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Network.h"
#include "Tolva/Independent/Physics/Tolva_Collision_Object.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Broadphase_System.h"
#include "Tolva/Independent/Physics/Tolva_Physics_CollisionReport.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Object.h"
#include "Tolva/Independent/Physics/Tolva_Physics_RigidBodyInstance.h"
#include "Tolva/Independent/Physics/Tolva_Physics_System.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace ZT_Actor_PhysicsObjectHandler_Local
{
namespace
{
using Body = Tolva_Physics_Object;

// Body type changes and the position writes of external control.
Tolva_Mutex g_pxPhysicsHandlerMutex;

// Answers until Set puts another object in. HasOwnerClientHalf also compares against its address
// to know whether a held answer may stand in for a query.
ZT_Actor_PhysicsObjectHandler_Neighbours g_xDefaultNeighbours;
ZT_Actor_PhysicsObjectHandler_Neighbours* g_pxNeighbours = &g_xDefaultNeighbours;

// The world's down is +Y: floor normals have a negative y, a falling body has a positive y speed
// and a climbing one a negative y speed.
constexpr Tolva_Vector_3 kxUp(0.0f, -1.0f, 0.0f);
constexpr float kfCylinderMargin = 0.01f;
constexpr float kfMaxSlopeFactor = 3.0f;
constexpr float kfMinSlopeSpeed = 0.1f;
// A squared length: a path point less than 0.001 from the world origin is taken as no point at
// all.
constexpr float kfPathPointEpsilonSqd = 1e-6f;
// Multiplied by the frame time, so a frame of 0.02 s gives a downward speed of 0.2.
constexpr float kfVaultFallSpeedPerFrameTime = 10.0f;
constexpr float kfPausedTimeScale = 0.2f;
// Lies one above the highest type value that a release passes on (3), so it can be told apart from
// a recorded type.
constexpr unsigned int kuBaseTypeUnset = 4;
constexpr unsigned int kuGroupProne = 8;
constexpr unsigned int kuGroupIncapacitated = 16;
constexpr unsigned int kuGroupPlayer = 2;
constexpr unsigned int kuGroupAI = 4;
constexpr unsigned int kuGroupAIKept = 2048;
// Every group bit but 8, 32, 128 and 2048. A non-AI actor therefore passes through bodies that are
// only in kuGroupProne or kuGroupAIKept, whatever their own mask says, where both sides have to
// agree.
constexpr unsigned int kuCollidesWithNonAI = 0xFFFFF757u;

bool IsFinite(Tolva_Vector_3 const& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool IsFinite(Tolva_Quat const& q) { return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w); }
// Bit for bit (a negative zero is not a zero, as the sums that follow see it).
bool IsSameBits(Tolva_Quat const& a, Tolva_Quat const& b) { return std::memcmp(&a, &b, sizeof(Tolva_Quat)) == 0; }

void RefuseMovement(unsigned int uGuid)
{
    Tolva_CommandConsole::Printf("ZT_Actor_PhysicsObjectHandler %u: movement that is not finite refused\n", uGuid);
}

// TYPE_OTHER alone is placed by code. Any other value, an unknown one included, gives an actor
// body, which is why Reset tests the range before it changes an existing body.
Body::TOLVA_PHYSICS_OBJECT_TYPE PhysicsTypeOf(int iType)
{
    return iType == ZT_Actor_PhysicsObjectHandler::TYPE_OTHER ? Body::TYPE_EXTERNALLY_CONTROLLED : Body::TYPE_ACTOR;
}

// The wanted velocity turned by the shortest rotation taking the up axis
// onto the unit floor normal n: v + c x v + c x (c x v) / (1 + up.n) with
// c = up x n, the rotation's matrix without a square root (unchanged when
// n faces down or is zero: floors never face down).
Tolva_Vector_3 TurnOntoFloor(Tolva_Vector_3 const& n, Tolva_Vector_3 const& v)
{
    // The length of c is the sine of the tilt and fW is one plus its cosine. For n = (0.6, -0.8,
    // 0) and v = (1, 0, 0), c is (0, 0, 0.6) and fW is 1.8; c x v is (0, 0.6, 0), the last term is
    // (-0.2, 0, 0), and the result (0.8, 0.6, 0) runs down the slope at the same speed 1.
    Tolva_Vector_3 const c = kxUp.Cross(n);
    float const fW = 1.0f + kxUp.Dot(n);
    // Written as a negated comparison so that a NaN also returns v as it came. Near zero the
    // division below would blow up.
    if (!(fW > 1e-6f))
        return v;
    Tolva_Vector_3 const xCv = c.Cross(v);
    return v + xCv + c.Cross(xCv) * (1.0f / fW);
}

// The first floor among the body's environment reports (false: none).
bool FindFloorNormal(Body const& rxBody, Tolva_Vector_3& rxNormal)
{
    // The first report that qualifies wins, not the flattest one, so the order of the list decides
    // when the body touches several floors.
    for (Tolva_Physics_EnvironmentCollisionReport const* p = rxBody.GetEnvironmentCollisionReportList(); p; p = p->pxNext)
        if (p->xNormal.y < ZT_Actor_PhysicsObjectHandler::kfFloorNormalY && std::isfinite(p->xNormal.x) && std::isfinite(p->xNormal.z))
        {
            rxNormal = Tolva_Vector_3(p->xNormal);
            return true;
        }
    return false;
}

// Pairs with such a body are tested as upright cylinders in CanMoveWithoutIntersectingLocalPlayer;
// the rest are tested as boxes.
bool IsCylinderProxy(unsigned int uProxy) { return uProxy == COLLISION_PROXY_CAPSULE || uProxy == COLLISION_PROXY_CYLINDER; }

// The box where the physics instance is now, with the rows of its orientation as the box axes.
Tolva_OBB InstanceBox(Tolva_Physics_RigidBodyInstance const& rxBody)
{
    Tolva_OBB xBox;
    xBox.halfExtents = rxBody.GetHalfExtents();
    xBox.centre = rxBody.GetCentreOfMass();
    for (int i = 0; i < 3; ++i)
        xBox.axes[i] = rxBody.GetOrientation().row[i];
    return xBox;
}

float SmallestHalfExtent(Tolva_OBB const& rxBox) { return std::min({rxBox.halfExtents.x, rxBox.halfExtents.y, rxBox.halfExtents.z}); }
} // namespace
} // namespace ZT_Actor_PhysicsObjectHandler_Local

// -------------------------------------------------------------------------
// Life cycle.

ZT_Actor_PhysicsObjectHandler::ZT_Actor_PhysicsObjectHandler(unsigned int uGuid, int iType, unsigned int uCollisionProxy,
                                                             unsigned short usCollisionFlags, Tolva_Collision_Object const* pxCollision)
    : m_uOwnerGuid(uGuid)
{
    // Reset comes first because it creates the body that Initialise then receives. As Initialise
    // is handed the pointer already stored, it destroys nothing and only finishes the setup. The
    // descriptor hash is 0, so the shape is pxCollision or none.
    Reset(iType, 0, uCollisionProxy, usCollisionFlags, pxCollision);
    Initialise(m_pxObject);
}

ZT_Actor_PhysicsObjectHandler::~ZT_Actor_PhysicsObjectHandler()
{
    // A body taken in by AdoptBody is borrowed and has to outlive this handler's use of it, so it
    // is left alone here.
    if (m_bOwnsBody)
        Tolva_Physics_Object::Destroy(m_pxObject);
}

// Gives the handler a role, a shape and flags, and makes a body only when there is none. The mask
// of external-control holds is not cleared, so a hold taken under the old role goes on under the
// new one.
void ZT_Actor_PhysicsObjectHandler::Reset(int iType, unsigned int uDescriptorHash, unsigned int uCollisionProxy, unsigned short usCollisionFlags,
                                          Tolva_Collision_Object const* pxCollision)
{
    using namespace ZT_Actor_PhysicsObjectHandler_Local;
    m_iType = iType;
    m_uDescriptorHash = uDescriptorHash;
    m_uCollisionProxy = uCollisionProxy;
    m_usIgnoredPolyFlags = usCollisionFlags;
    // An unknown role leaves the type of an existing body as it is.
    bool const bKnownType = iType >= TYPE_SERVER_ACTOR && iType <= TYPE_OTHER;
    if (!m_pxObject)
    {
        m_pxObject = Body::Create(PhysicsTypeOf(iType));
        m_bOwnsBody = true;
    }
    else if (bKnownType && m_ucExtCtrlRequests == 0)
    {
        Tolva_ScopedMutex xLock(g_pxPhysicsHandlerMutex);
        m_pxObject->ChangeType(PhysicsTypeOf(iType));
    }
    // Without a body the recorded type is 3, the highest value a release lets through.
    m_uBaseType = m_pxObject ? static_cast<unsigned int>(m_pxObject->GetType()) : 3u;
    // A body still held keeps being placed by code: the new role's type
    // waits for the last release.
    if (m_pxObject && m_ucExtCtrlRequests != 0 && bKnownType)
        m_uBaseType = static_cast<unsigned int>(PhysicsTypeOf(iType));
    // Forgets the last physics update handled, so the next UpdateInterpolator call sends a sample
    // even within the same update.
    m_iLastInterpolatorUpdate = -1;
    if (!m_pxObject)
        return;
    // A shape passed in wins over the descriptor's box. With neither, the body keeps the shape it
    // has.
    ConfigureBody(pxCollision ? pxCollision : FindDescriptorBox(uDescriptorHash));
    if (iType == TYPE_OTHER && g_pxNeighbours->IsNetworkedGame())
        m_pxObject->SetShouldReactToObjectCollisions(false);
    m_pxObject->SetActorSuperSlidyOnFloor(false);
}

// The body is kept upright by its handle (the handler hands it every
// orientation), keeps its shape unscaled and lets other actors slide off.
void ZT_Actor_PhysicsObjectHandler::ConfigureBody(Tolva_Collision_Object const* pxCollision)
{
    // Needs a body: the pointer is not tested here, so callers return early on null.
    m_pxObject->SetAxisConstraint(Tolva_Physics_Object::AXIS_CONSTRAINT_NO_ROTATION);
    if (pxCollision)
        m_pxObject->SetCollisionObject(pxCollision, false);
    m_pxObject->SetCollisionProxy(static_cast<Tolva_Physics_Object::COLLISION_PROXY>(m_uCollisionProxy));
    m_pxObject->SetAssociatedEntityGuid(m_uOwnerGuid);
    m_pxObject->SetActorsShouldSlideOffMe(true);
    m_pxObject->SetFlagsOfPolysToIgnore(m_usIgnoredPolyFlags);
}

// Takes ownership of pxBody and destroys the previous body if that one was owned and is a
// different one.
void ZT_Actor_PhysicsObjectHandler::Initialise(Tolva_Physics_Object* pxBody)
{
    if (pxBody != m_pxObject && m_bOwnsBody)
        Tolva_Physics_Object::Destroy(m_pxObject);
    m_pxObject = pxBody;
    m_bOwnsBody = true;
    if (m_pxObject)
    {
        m_pxObject->SetReportObjectCollisions(true);
        m_pxObject->SetActorIsSuperSlidy(false);
    }
    m_uBaseType = m_pxObject ? static_cast<unsigned int>(m_pxObject->GetType()) : 3u;
    // Resets the handler's own copy only; the body is not turned here.
    m_xOrientation = Tolva_Quat(0.0f, 0.0f, 0.0f, 1.0f);
}

// Uses a body that someone else owns. An owned previous body is destroyed first. Passing the body
// already in use only gives up its ownership and leaves its settings alone.
void ZT_Actor_PhysicsObjectHandler::AdoptBody(Tolva_Physics_Object* pxBody)
{
    using namespace ZT_Actor_PhysicsObjectHandler_Local;
    if (pxBody != m_pxObject && m_bOwnsBody)
        Tolva_Physics_Object::Destroy(m_pxObject);
    bool const bSame = pxBody == m_pxObject;
    m_pxObject = pxBody;
    m_bOwnsBody = false;
    if (!m_pxObject || bSame)
        return;
    m_iLastInterpolatorUpdate = -1;
    // The new body gets the shape of the last descriptor hash. A shape that was passed directly to
    // Reset is not kept by the handler, so without a descriptor the body stays with its own.
    ConfigureBody(FindDescriptorBox(m_uDescriptorHash));
    m_pxObject->SetReportObjectCollisions(true);
    m_pxObject->SetActorSuperSlidyOnFloor(false);
    Tolva_ScopedMutex xLock(g_pxPhysicsHandlerMutex);
    // The role's type goes on before the hold. If the type were read after the change to
    // externally controlled below, that would be recorded as the base type and the last release
    // would not free the body.
    if (m_iType >= TYPE_SERVER_ACTOR && m_iType <= TYPE_OTHER)
        m_pxObject->ChangeType(PhysicsTypeOf(m_iType));
    m_uBaseType = static_cast<unsigned int>(m_pxObject->GetType());
    if (m_ucExtCtrlRequests == 0)
        return;
    // A hold taken before the body changed holds the new one too.
    m_pxObject->SetVelocities(Tolva_Vector_3(0.0f, 0.0f, 0.0f), Tolva_Vector_3(0.0f, 0.0f, 0.0f));
    m_pxObject->ChangeType(Body::TYPE_EXTERNALLY_CONTROLLED);
}

// Hands the body out without destroying it, whether it was owned or borrowed. The handler is left
// without one, and its movement methods then return without doing anything until a new body is
// set.
Tolva_Physics_Object* ZT_Actor_PhysicsObjectHandler::ReleaseBody()
{
    Tolva_Physics_Object* const pxBody = m_pxObject;
    m_pxObject = nullptr;
    m_bOwnsBody = true;
    return pxBody;
}

Tolva_Collision_Object const* ZT_Actor_PhysicsObjectHandler::FindDescriptorBox(unsigned int uDescriptorHash)
{
    // A hash without a blueprint would make a default 0.2 m box: no shape.
    if (uDescriptorHash == 0 || !Tolva_Blueprint_System::GetBlueprintByHashID(ZT_Collision_Descriptor::kuBlueprintType, uDescriptorHash))
        return nullptr;
    ZT_Collision_Descriptor const* const pxDescriptor = ZT_Collision_Descriptor::GetDataByHash(uDescriptorHash);
    return pxDescriptor ? &pxDescriptor->GetBox() : nullptr;
}

// The hash is stored even without a body, so that AdoptBody can give its box to a body that
// arrives later. An unknown hash leaves the current shape in place.
void ZT_Actor_PhysicsObjectHandler::SetCollisionDescriptor(unsigned int uDescriptorHash)
{
    m_uDescriptorHash = uDescriptorHash;
    if (Tolva_Collision_Object const* const pxBox = m_pxObject ? FindDescriptorBox(uDescriptorHash) : nullptr)
        m_pxObject->SetCollisionObject(pxBox, false);
}

// The proxy is stored even without a body, for AdoptBody to apply later. A null shape changes the
// proxy alone.
void ZT_Actor_PhysicsObjectHandler::ChangeCollisionObject(Tolva_Collision_Object const* pxCollision, unsigned int uCollisionProxy)
{
    m_uCollisionProxy = uCollisionProxy;
    if (!m_pxObject)
        return;
    if (pxCollision)
        m_pxObject->SetCollisionObject(pxCollision, false);
    m_pxObject->SetCollisionProxy(static_cast<Tolva_Physics_Object::COLLISION_PROXY>(uCollisionProxy));
}

unsigned int ZT_Actor_PhysicsObjectHandler::GetActorCollisionProxy(unsigned short usEntityClass, bool)
{
    return usEntityClass == kusActorEntityClass ? kuActorCollisionProxy : 0u;
}

// The server actor's handler comes first, but only if that actor has a physics object and a
// handler of its own. Otherwise the client actor's is returned, which may be null.
ZT_Actor_PhysicsObjectHandler* ZT_Actor_PhysicsObjectHandler::FindControllingHandler(unsigned int uGuid)
{
    ZT_ServerEntity_Actor const* const pxServer = ZT_ServerEntity_Actor::FindActor(uGuid);
    if (ZT_Actor_PhysicsObjectHandler* const pxOwn = pxServer && pxServer->GetPhysicsObject() ? pxServer->GetOwnPhysicsHandler() : nullptr)
        return pxOwn;
    ZT_ClientEntity_Actor const* const pxClient = ZT_ClientEntity_Actor::FindActor(uGuid);
    return pxClient ? pxClient->GetPhysicsObjectHandler() : nullptr;
}

void ZT_Actor_PhysicsObjectHandler::SetOrientationPassedIntoPhysics(Tolva_Matrix_3x3 const& m) { m_xOrientation = Tolva_Quat(m); }

// Changes the handler's copy alone; the body turns with the next movement. A quaternion with a
// part that is not finite is dropped and the old one stays.
void ZT_Actor_PhysicsObjectHandler::ResetUsingWorldSpaceOrientation(Tolva_Quat const& rxOrientation)
{
    if (ZT_Actor_PhysicsObjectHandler_Local::IsFinite(rxOrientation))
        m_xOrientation = rxOrientation;
}

// -------------------------------------------------------------------------
// External control.

void ZT_Actor_PhysicsObjectHandler::EnableExternalControlPhysics(unsigned int uRequester)
{
    using namespace ZT_Actor_PhysicsObjectHandler_Local;
    // The requester is a bit position in an eight-bit mask. A larger number would be shifted out
    // of the stored byte and leave a body held that no release could free.
    if (uRequester >= kuRequesterBits)
    {
        Tolva_CommandConsole::Printf("ZT_Actor_PhysicsObjectHandler %u: external-control requester %u refused (0 to 7)\n", m_uOwnerGuid,
                                     uRequester);
        return;
    }
    // Only the first hold touches the body. Later ones add their bit, so they do not stop a body
    // that the first holder is already moving.
    if (m_ucExtCtrlRequests == 0 && m_pxObject)
    {
        // Has to be read before ChangeType, as afterwards the body can only report that it is
        // externally controlled.
        if (m_uBaseType == kuBaseTypeUnset)
            m_uBaseType = static_cast<unsigned int>(m_pxObject->GetType());
        Tolva_ScopedMutex xLock(g_pxPhysicsHandlerMutex);
        m_pxObject->SetVelocities(Tolva_Vector_3(0.0f, 0.0f, 0.0f), Tolva_Vector_3(0.0f, 0.0f, 0.0f));
        m_pxObject->ChangeType(Body::TYPE_EXTERNALLY_CONTROLLED);
    }
    // Requesters 0 and 2 give the mask 0x05; when 0 lets go, 0x04 is left and the body stays held
    // until 2 lets go too. The bit is set even without a body, and AdoptBody then applies the
    // hold.
    m_ucExtCtrlRequests = static_cast<unsigned char>(m_ucExtCtrlRequests | (1u << uRequester));
}

void ZT_Actor_PhysicsObjectHandler::DisableExternalControlPhysics(unsigned int uRequester, bool bKeepPosition)
{
    using namespace ZT_Actor_PhysicsObjectHandler_Local;
    if (uRequester >= kuRequesterBits)
    {
        Tolva_CommandConsole::Printf("ZT_Actor_PhysicsObjectHandler %u: external-control requester %u refused (0 to 7)\n", m_uOwnerGuid,
                                     uRequester);
        return;
    }
    unsigned char const ucBit = static_cast<unsigned char>(1u << uRequester);
    // Releasing a hold that was not taken changes nothing, so a second release cannot free a body
    // that others still hold.
    if (!(m_ucExtCtrlRequests & ucBit))
        return;
    m_ucExtCtrlRequests = static_cast<unsigned char>(m_ucExtCtrlRequests & ~ucBit);
    if (m_ucExtCtrlRequests != 0 || !m_pxObject)
        return;
    Tolva_ScopedMutex xLock(g_pxPhysicsHandlerMutex);
    // The limit keeps the cast inside the types: an unset base type of 4 becomes 3.
    m_pxObject->ChangeType(static_cast<Body::TOLVA_PHYSICS_OBJECT_TYPE>(std::min(m_uBaseType, 3u)));
    m_pxObject->SetReportObjectCollisions(true);
    Tolva_Vector_3 xVelocity = m_pxObject->GetLinVelocity();
    if (m_uBaseType == Body::TYPE_ACTOR)
    {
        // Downward speed (+Y) goes on as the body's own impulse.
        m_pxObject->ApplyImpulse(Tolva_Vector_3(0.0f, std::max(xVelocity.y, 0.0f), 0.0f), true);
        // The impulse now carries the fall, so it must not go into the velocity a second time. An
        // upward speed ends here too: -2 gives an impulse of 0.
        xVelocity.y = 0.0f;
    }
    // A vaulting actor that falls leaves with at least this much downward speed. For an actor body
    // y was just cleared, so it gets exactly this value; other types keep a faster fall.
    if (g_pxNeighbours->IsVaultingAndFalling(m_uOwnerGuid))
        xVelocity.y = std::max(xVelocity.y, kfVaultFallSpeedPerFrameTime * Tolva_Timers::GetFrameTime());
    // The requester that lets go last decides. The actor's own release, or one that keeps the
    // position, leaves the body at rest where it stands; the velocity worked out above is used
    // only in the other case.
    if (uRequester == EXTCTRL_ACTOR || bKeepPosition)
    {
        m_pxObject->SetVelocities(Tolva_Vector_3(0.0f, 0.0f, 0.0f), Tolva_Vector_3(0.0f, 0.0f, 0.0f));
        m_pxObject->TeleportTo(m_pxObject->GetPosition());
    }
    else if (IsFinite(xVelocity))
        m_pxObject->SetLinVelocity(xVelocity);
}

// Loading a save: the body is held at once (velocities kept). Under the
// lock like every other change of the body's type.
void ZT_Actor_PhysicsObjectHandler::SetExtCtrlRequests(unsigned int uMask)
{
    using namespace ZT_Actor_PhysicsObjectHandler_Local;
    // Replaces the whole mask instead of adding to it, and keeps the low eight bits: 0x105 is
    // stored as 0x05.
    m_ucExtCtrlRequests = static_cast<unsigned char>(uMask & 0xFFu);
    if (!(uMask & 0xFFu) || !m_pxObject)
        return;
    // Recorded before the type changes, so that the last release knows what to go back to. A type
    // that Reset or AdoptBody has set is kept.
    if (m_uBaseType == kuBaseTypeUnset)
        m_uBaseType = static_cast<unsigned int>(m_pxObject->GetType());
    Tolva_ScopedMutex xLock(g_pxPhysicsHandlerMutex);
    m_pxObject->ChangeType(Body::TYPE_EXTERNALLY_CONTROLLED);
}

// Takes or drops the actor's own hold only. Other requesters keep theirs, so the body may still be
// externally controlled after switching off.
void ZT_Actor_PhysicsObjectHandler::SetExternalControl(bool bOn)
{
    if (bOn)
        EnableExternalControlPhysics(EXTCTRL_ACTOR);
    else
        DisableExternalControlPhysics(EXTCTRL_ACTOR, true);
}

// -------------------------------------------------------------------------
// Ground.

unsigned int ZT_Actor_PhysicsObjectHandler::MeasureGroundState() const
{
    // A missing body counts as standing, so nothing built on this state starts a fall for it.
    if (!m_pxObject)
        return kuGroundSolid;
    // One flagged polygon among the contacts is enough for the flagged state, whatever the other
    // contacts are.
    if (m_pxObject->IsSupported())
    {
        for (Tolva_Physics_EnvironmentCollisionReport const* p = m_pxObject->GetEnvironmentCollisionReportList(); p; p = p->pxNext)
            if (p->GetPolyFlags() & kusGroundFlag)
                return kuGroundFlagged;
        return kuGroundSolid;
    }
    // A body that feels no gravity, such as one placed by code with gravity off, is not taken for
    // airborne.
    if (!m_pxObject->FeelsGravity())
        return kuGroundSolid;
    // Standing on another character: a client actor below the body (+Y).
    float const fY = m_pxObject->GetPosition().y;
    ZT_Actor_PhysicsObjectHandler_Neighbours const& rxNeighbours = ZT_Actor_PhysicsObjectHandler_Neighbours::Get();
    for (Tolva_Physics_ObjectCollisionReport const* p = m_pxObject->GetObjectCollisionReportList(); p; p = p->pxNext)
    {
        Tolva_Vector_3 xOther;
        // Larger y is lower: with this body at y 1 and the other actor at y 2, the other is
        // underneath. Contacts that are not client actors are passed over.
        if (rxNeighbours.GetClientActorPosition(p->uAssociatedEntityGuid, xOther) && xOther.y > fY)
            return kuGroundSolid;
    }
    return kuGroundAir;
}

// Hides short changes. If solid ground was last measured at 10.0 s, air at 10.1 s still returns
// solid, and air at 10.2 s is taken over. The wait counts from the last agreeing call, so this
// needs regular calls: after a gap of 0.2 s or more, the first different measurement is believed
// at once.
unsigned int ZT_Actor_PhysicsObjectHandler::PerformOnGroundCheck()
{
    m_uRawGroundState = MeasureGroundState();
    float const fNow = Tolva_Timers::GetLocalScaledTime();
    // Agreeing frames refresh the time: a new state must hold for 0.2 s.
    if (m_uRawGroundState == m_uGroundState || fNow - m_fGroundChangeTime >= kfGroundDebounce)
    {
        m_uGroundState = m_uRawGroundState;
        m_fGroundChangeTime = fNow;
    }
    return m_uGroundState;
}

// -------------------------------------------------------------------------
// Velocity.

void ZT_Actor_PhysicsObjectHandler::AdjustVelocityToFloor(float fDt, Tolva_Vector_3 const& rxWanted, Tolva_Vector_3& rxResult)
{
    rxResult = VelocityOnFloor(fDt, rxWanted);
}

// By value throughout: the wanted and the result are often the same vector,
// and a value in registers spares the stores and reloads through it.
Tolva_Vector_3 ZT_Actor_PhysicsObjectHandler::VelocityOnFloor(float fDt, Tolva_Vector_3 const xWanted)
{
    using namespace ZT_Actor_PhysicsObjectHandler_Local;
    // Runs down once per call, even when the velocity then comes back unchanged. Moves as a
    // vehicle or along a path skip this method and so do not advance it.
    if (m_fCountdown > 0.0f)
        m_fCountdown -= fDt;
    if (!m_pxObject || !HasOwnerClientHalf())
        return xWanted;
    Tolva_Vector_3 xNormal;
    // A normal without length has no direction to turn onto, so the wanted velocity stays.
    if (!FindFloorNormal(*m_pxObject, xNormal) || xNormal.Normalise() <= 0.0f)
        return xWanted;
    Tolva_Vector_3 const xOnFloor = TurnOntoFloor(xNormal, xWanted);
    bool const bPlayer = m_iType == TYPE_LOCAL_PLAYER;
    // The local player really moves along the floor. For the other types the turned velocity only
    // tells, through its y, whether the move climbs.
    Tolva_Vector_3 xResult = bPlayer ? xOnFloor : xWanted;
    // Past this line the floor is steeper than the flat limit and the move goes uphill. The
    // negated tests also return on NaN.
    if (!(xNormal.y > kfFlatFloorNormalY) || !(xOnFloor.y < 0.0f))
        return xResult;
    float const fLengthSqd = xResult.MagnitudeSqd();
    // Almost no speed gets no help uphill, which also keeps the squared speed out of the divisor
    // when it is near zero.
    if (!(fLengthSqd > kfMinSlopeSpeed * kfMinSlopeSpeed))
        return xResult;
    // The speed that gravity adds over one physics step.
    float const fGravity = Tolva_Physics_System::GetPhysicsGravityScalar() * m_pxObject->GetGravityScale() *
                           Tolva_Physics_System::GetActorTimeDelta() * Tolva_Physics_System::GetPhysicsTime() *
                           Tolva_Physics_System::GetGameTimeScale();
    Tolva_Vector_3 const xGravityDirection(m_pxObject->GetGravityDirection());
    // Actors other than the local player get that speed taken off again, so that the step's
    // gravity does not pull them back down the slope.
    if (!bPlayer)
        return xResult - xGravityDirection * fGravity;
    // The slope's climbing direction in the floor plane (n x (n x g)); a
    // zero-length one (gravity along the normal) changes nothing. The factor
    // is 1 + sin(slope) g (v.s / |s| |v|) / |v|, taken as
    // g (v.s) sqrt(sin^2 / (|s|^2 |v|^4)): one root and one division.
    Tolva_Vector_3 const xSlope = xNormal.Cross(xNormal.Cross(xGravityDirection));
    float const fSlopeSqd = xSlope.MagnitudeSqd();
    if (!(fSlopeSqd > 0.0f))
        return xResult;
    // Rounding can leave y * y a little above 1, and the root of a negative number would be NaN.
    float const fSinSqd = std::max(0.0f, 1.0f - xNormal.y * xNormal.y);
    // For n = (0.6, -0.8, 0), gravity along +Y, fGravity 0.3 and an uphill velocity of (-1.6,
    // -1.2, 0), the slope vector is (-0.48, -0.36, 0) and the dot product 1.2. The factor is 1 +
    // 0.3 * 1.2 / 4 = 1.09, so speed 2 becomes 2.18: gravity's 0.3 times the sine 0.6 is made up
    // for.
    float const fFactor = 1.0f + fGravity * xResult.Dot(xSlope) * std::sqrt(fSinSqd / (fSlopeSqd * fLengthSqd * fLengthSqd));
    // The factor may not slow the player down, and at most it triples the speed.
    return xResult * std::clamp(fFactor, 1.0f, kfMaxSlopeFactor);
}

bool ZT_Actor_PhysicsObjectHandler::HasOwnerClientHalf()
{
    using namespace ZT_Actor_PhysicsObjectHandler_Local;
    // The held answer is the default neighbours' own: others are asked.
    if (m_bClientHalfHeld && g_pxNeighbours == &g_xDefaultNeighbours)
        return m_bHeldClientHalf;
    return g_pxNeighbours->HasClientHalf(m_uOwnerGuid, m_xClientHalfLookup);
}

// Returns true when the vector is left as it was and false when it was cut. It works on a step as
// well as on a velocity, and CalculateMovementUsingOrientationAndPosition uses it that way.
bool ZT_Actor_PhysicsObjectHandler::CheckVelocityAgainstPlayerConstraints(Tolva_Vector_3& rxVelocity)
{
    ZT_Actor_PhysicsObjectHandler_Neighbours const& rxNeighbours = ZT_Actor_PhysicsObjectHandler_Neighbours::Get();
    if (rxNeighbours.ArePlayerControlsLocked())
    {
        rxVelocity = Tolva_Vector_3(0.0f, 0.0f, 0.0f);
        return false;
    }
    // A zero-length or broken airlock direction blocks nothing.
    Tolva_Vector_3 xInto;
    if (!rxNeighbours.GetAirlockBlock(xInto) || !ZT_Actor_PhysicsObjectHandler_Local::IsFinite(xInto) ||
        xInto.Normalise() <= 0.0f)
        return true;
    float const fInto = rxVelocity.Dot(xInto);
    // Only motion against the given direction is blocked. With (1, 0, 0) and a velocity of (-3, 0,
    // 2) the dot product is -3, the x part is removed and (0, 0, 2) is left; sliding along the
    // side stays possible.
    if (!(fInto < 0.0f))
        return true;
    rxVelocity -= xInto * fInto;
    return false;
}

// -------------------------------------------------------------------------
// Movement.

void ZT_Actor_PhysicsObjectHandler::CalculateMovementUsingOrientationAndLinVelocity(float fDt, Tolva_Quat const& rxOrientation,
                                                                                    Tolva_Vector_3 const& rxVelocity, bool bFeelsGravity)
{
    using namespace ZT_Actor_PhysicsObjectHandler_Local;
    // Refused before anything is stored, because one NaN in the body's state would spread to every
    // later step. The orientation is tested in MoveByOrientationAndLinVelocity.
    if (!std::isfinite(fDt) || !IsFinite(rxVelocity))
    {
        RefuseMovement(m_uOwnerGuid);
        return;
    }
    // A frame longer than one second counts as one second, which limits how far a body stepped by
    // hand can jump.
    MoveByOrientationAndLinVelocity(std::min(fDt, 1.0f), rxOrientation, rxVelocity, bFeelsGravity);
}

void ZT_Actor_PhysicsObjectHandler::MoveByOrientationAndLinVelocity(float fDt, Tolva_Quat const& rxOrientation, Tolva_Vector_3 const& rxVelocity,
                                                                    bool bFeelsGravity)
{
    using namespace ZT_Actor_PhysicsObjectHandler_Local;
    Tolva_Quat xUnit;
    if (!GetUnitOrientation(rxOrientation, xUnit))
    {
        RefuseMovement(m_uOwnerGuid);
        return;
    }
    if (!m_pxObject)
        return;
    bool const bFollowsPath = g_pxNeighbours->IsFollowingPath(m_uOwnerGuid, m_xServerHalfLookup);
    // Bodies that move as vehicles and actors on a path keep the velocity as given, without the
    // floor turn or the help uphill.
    Tolva_Vector_3 xVelocity =
        !m_pxObject->GetActorMoveAsVehicle() && !bFollowsPath ? VelocityOnFloor(fDt, rxVelocity) : rxVelocity;
    // Must be set before PassOrientationToBody, which builds its matrix from it. The quaternion as
    // given is passed along too, as the key that recognises a repeat.
    m_xOrientation = xUnit;
    PassOrientationToBody(rxOrientation);
    PassFeelsGravityToBody(bFeelsGravity);
    // Comes after the floor turn, which could bring motion back into the blocked direction.
    if (m_iType == TYPE_LOCAL_PLAYER)
        CheckVelocityAgainstPlayerConstraints(xVelocity);
    m_pxObject->SetLinVelocity(xVelocity);
    // The velocity alone is not relied on to move an externally controlled body, so its position
    // is stepped here as well.
    if (m_pxObject->GetType() == Body::TYPE_EXTERNALLY_CONTROLLED)
        MoveExternallyControlled(fDt, xVelocity, bFollowsPath);
}

// A body placed by code moves by hand; on a path the height is the path's.
void ZT_Actor_PhysicsObjectHandler::MoveExternallyControlled(float fDt, Tolva_Vector_3 const& rxVelocity, bool bFollowsPath)
{
    using namespace ZT_Actor_PhysicsObjectHandler_Local;
    Tolva_Vector_3 xPosition = m_pxObject->GetPosition() + rxVelocity * fDt;
    Tolva_Vector_3 xOnPath;
    // From (2, 1, 0) with velocity (3, 0, 0) and a step of 0.1 s the body goes to (2.3, 1, 0). If
    // the path's point is (2.2, 0.8, 0), only its y is used and the body lands at (2.3, 0.8, 0).
    if (bFollowsPath && g_pxNeighbours->GetNearestPointOnPath(m_uOwnerGuid, xPosition, xOnPath) && IsFinite(xOnPath) &&
        xOnPath.MagnitudeSqd() >= kfPathPointEpsilonSqd)
        xPosition.y = xOnPath.y;
    Tolva_ScopedMutex xLock(g_pxPhysicsHandlerMutex);
    m_pxObject->SetPosition(xPosition);
}

bool ZT_Actor_PhysicsObjectHandler::GetUnitOrientation(Tolva_Quat const& rxOrientation, Tolva_Quat& rxUnit) const
{
    using namespace ZT_Actor_PhysicsObjectHandler_Local;
    // The same bits as last time were tested and normalised then, so the stored unit quaternion is
    // the answer.
    if (m_bPassedKept && IsSameBits(rxOrientation, m_xGivenOrientation))
    {
        rxUnit = m_xUnitOrientation;
        return true;
    }
    // A quaternion without length cannot be normalised; the negated comparison refuses it along
    // with NaN.
    if (!IsFinite(rxOrientation) || !(rxOrientation.MagnitudeSqd() > 0.0f))
        return false;
    rxUnit = rxOrientation.GetNormalised();
    return true;
}

// A body that does not turn keeps its orientation in its handle: the same
// matrix set again would store the same bits and nothing else. A body that
// turns is always set (an unchanged orientation still wakes a placed body).
void ZT_Actor_PhysicsObjectHandler::PassOrientationToBody(Tolva_Quat const& rxGiven)
{
    using namespace ZT_Actor_PhysicsObjectHandler_Local;
    // Expects m_xOrientation to hold the unit form of rxGiven already, and a body to be present.
    bool const bSameGiven = m_bPassedKept && IsSameBits(rxGiven, m_xGivenOrientation);
    Tolva_Matrix_3x3 const* const pxHeld = m_pxObject->GetHeldOrientation();
    // The held matrix is compared too, since UpdateFromInterpolator turns the body without going
    // through here. An equal input alone would not prove that the body still has this orientation.
    if (bSameGiven && pxHeld && std::memcmp(pxHeld->m, m_afPassedMatrix, sizeof(m_afPassedMatrix)) == 0)
        return;
    Tolva_Matrix_3x3 xMatrix;
    if (bSameGiven)
        std::memcpy(xMatrix.m, m_afPassedMatrix, sizeof(m_afPassedMatrix));
    else
        xMatrix = m_xOrientation.GetMatrix();
    m_pxObject->SetOrientation(xMatrix, false);
    // Given, unit and matrix belong together and are replaced as one. If only some were updated,
    // GetUnitOrientation would return the unit form of another input.
    m_xGivenOrientation = rxGiven;
    m_xUnitOrientation = m_xOrientation;
    std::memcpy(m_afPassedMatrix, xMatrix.m, sizeof(m_afPassedMatrix));
    m_bPassedKept = true;
}

void ZT_Actor_PhysicsObjectHandler::PassFeelsGravityToBody(bool bFeelsGravity)
{
    // Switching gravity on is skipped when it is on already; switching it off is passed to the
    // body on every call.
    if (!bFeelsGravity || !m_pxObject->FeelsGravity())
        m_pxObject->SetFeelsGravity(bFeelsGravity);
}

Tolva_Quat ZT_Actor_PhysicsObjectHandler::GetBodyOrientationQuat()
{
    Tolva_Matrix_3x3 const xMatrix = m_pxObject->GetOrientation();
    // The quaternion is worked out again only when the body's matrix has changed by a bit. Without
    // a change the same value comes back, so a repeated move gives the same input further on.
    if (!m_bBodyQuatKept || std::memcmp(xMatrix.m, m_afBodyQuatMatrix, sizeof(m_afBodyQuatMatrix)) != 0)
    {
        std::memcpy(m_afBodyQuatMatrix, xMatrix.m, sizeof(m_afBodyQuatMatrix));
        m_xBodyQuat = Tolva_Quat(xMatrix);
        m_bBodyQuatKept = true;
    }
    return m_xBodyQuat;
}

void ZT_Actor_PhysicsObjectHandler::CalculateMovementUsingAngAndLinVelocity(float fDt, Tolva_Vector_3 const& rxAxis, float fAngularSpeed,
                                                                            Tolva_Vector_3 const& rxVelocity, bool bFeelsGravity,
                                                                            bool bVelocityIsLocal)
{
    using namespace ZT_Actor_PhysicsObjectHandler_Local;
    if (!std::isfinite(fDt) || !std::isfinite(fAngularSpeed) || !IsFinite(rxAxis) || !IsFinite(rxVelocity))
    {
        RefuseMovement(m_uOwnerGuid);
        return;
    }
    fDt = std::min(fDt, 1.0f);
    // Starts from the body's real orientation, which may have changed since the last move; the
    // handler's copy serves only when there is no body.
    Tolva_Quat xOrientation = m_pxObject ? GetBodyOrientationQuat() : m_xOrientation;
    Tolva_Vector_3 xAxis = rxAxis;
    // With the step already capped, a speed of 0.5 over a 3 s frame turns by 0.5 and not by 1.5.
    float const fAngle = fAngularSpeed * fDt;
    // A zero-length axis turns nothing.
    if (fAngle != 0.0f && xAxis.Normalise() > 0.0f)
    {
        xOrientation = xOrientation * Tolva_Quat::FromAxisAngle(xAxis, fAngle);
        // Keeps rounding from piling up, as the result is the start of the next turn.
        xOrientation.Normalise();
    }
    // A local velocity is turned by the new orientation, so the move already follows this step's
    // turn.
    Tolva_Vector_3 const xVelocity = bVelocityIsLocal ? xOrientation.Rotate(rxVelocity) : rxVelocity;
    // The input was finite, but the body's orientation may not be, and rotating by it can spoil
    // the velocity. A world velocity was tested above.
    if (bVelocityIsLocal && !IsFinite(xVelocity))
    {
        RefuseMovement(m_uOwnerGuid);
        return;
    }
    MoveByOrientationAndLinVelocity(fDt, xOrientation, xVelocity, bFeelsGravity);
}

void ZT_Actor_PhysicsObjectHandler::CalculateMovementUsingOrientationAndPosition(float, Tolva_Quat const& rxOrientation,
                                                                                 Tolva_Vector_3 const& rxPosition, bool bFeelsGravity)
{
    using namespace ZT_Actor_PhysicsObjectHandler_Local;
    Tolva_Quat xUnit;
    if (!IsFinite(rxPosition) || !GetUnitOrientation(rxOrientation, xUnit))
    {
        Tolva_CommandConsole::Printf("ZT_Actor_PhysicsObjectHandler %u: placement that is not finite refused\n", m_uOwnerGuid);
        return;
    }
    if (!m_pxObject)
        return;
    // Held for the whole placement. The helpers called below do not take this mutex themselves.
    Tolva_ScopedMutex xLock(g_pxPhysicsHandlerMutex);
    m_xOrientation = xUnit;
    PassOrientationToBody(rxOrientation);
    PassFeelsGravityToBody(bFeelsGravity);
    // A speed left from earlier moves would carry the body on from the place it is put at.
    m_pxObject->SetLinVelocity(Tolva_Vector_3(0.0f, 0.0f, 0.0f));
    Tolva_Vector_3 const xBody = m_pxObject->GetPosition();
    Tolva_Vector_3 xStep = rxPosition - xBody;
    // The player constraints are applied to the step: locked controls make it zero and the body
    // stays put, while an airlock removes only the blocked part. An uncut step uses rxPosition
    // itself and so avoids the rounding of adding the difference back.
    if (m_iType == TYPE_LOCAL_PLAYER && !CheckVelocityAgainstPlayerConstraints(xStep))
        m_pxObject->SetPosition(xBody + xStep);
    else
        m_pxObject->SetPosition(rxPosition);
}

// -------------------------------------------------------------------------
// Network smoothing.

// A placed body's speed is its step over the last physics update; with no
// step time to divide by, the body's own velocity.
Tolva_Vector_3 ZT_Actor_PhysicsObjectHandler::GetStepVelocity() const
{
    // Other bodies are moved by the physics, so their own velocity already describes the motion.
    if (m_pxObject->GetType() != Tolva_Physics_Object::TYPE_EXTERNALLY_CONTROLLED || !m_pxObject->GetInstance())
        return m_pxObject->GetLinVelocity();
    float const fStep = Tolva_Physics_System::GetActorTimeDelta() * Tolva_Physics_System::GetPhysicsTime();
    if (!(fStep > 0.0f) || !std::isfinite(fStep))
        return m_pxObject->GetLinVelocity();
    Tolva_Physics_RigidBodyInstance const& rxBody = *m_pxObject->GetInstance();
    // A centre that moved 0.1 in a step of 0.02 s gives a speed of 5. At a game time scale of 0.5
    // the division below makes that 10.
    Tolva_Vector_3 xVelocity = Tolva_Vector_3(rxBody.GetCentreOfMass() - rxBody.GetPreviousCentreOfMass()) / fStep;
    float const fScale = Tolva_Physics_System::GetGameTimeScale();
    // A stopped game has scale zero, and dividing by it would give infinities or NaN.
    if (fScale != 0.0f)
        xVelocity /= fScale;
    return xVelocity;
}

void ZT_Actor_PhysicsObjectHandler::UpdateInterpolator(Tolva_PosAndOriInterpolator& rxInterpolator, bool bTeleport, bool bUseScaledTime)
{
    using namespace ZT_Actor_PhysicsObjectHandler_Local;
    int const iUpdate = static_cast<int>(Tolva_Physics_System::GetPhysicsUpdateCount());
    // At most one sample goes out per physics update, however many frames are drawn in between.
    // Without a body the update is not marked as handled.
    if (iUpdate == m_iLastInterpolatorUpdate || !m_pxObject)
        return;
    m_iLastInterpolatorUpdate = iUpdate;
    Tolva_Vector_3 const xVelocity = GetStepVelocity();
    Tolva_Vector_3 const xPosition = m_pxObject->GetPosition();
    float const fNow = Tolva_Timers::GetServerAbsoluteTime();
    // A velocity that is not finite is left out by passing null; the position still goes through.
    Tolva_Vector_3 const* const pxVelocity = IsFinite(xVelocity) ? &xVelocity : nullptr;
    if (bTeleport)
    {
        rxInterpolator.TeleportTo(xPosition, m_pxObject->GetOrientation(), fNow, pxVelocity);
        return;
    }
    bool const bPaused = bUseScaledTime && Tolva_Timers::GetGameTimeScale() <= kfPausedTimeScale;
    // With the time now at 12.50 and 0.01 left over in the physics system, the sample is stamped
    // 12.49. In scaled time at or below the paused scale, the current time is used as it is.
    float const fTime = bPaused ? fNow : fNow - Tolva_Physics_System::GetTimeLeft();
    rxInterpolator.ProcessNewData(xPosition, Tolva_Quat(m_pxObject->GetOrientation()), fTime, pxVelocity);
}

void ZT_Actor_PhysicsObjectHandler::UpdateFromInterpolator(Tolva_PosAndOriInterpolator const& rxInterpolator)
{
    using namespace ZT_Actor_PhysicsObjectHandler_Local;
    Tolva_Vector_3 xPosition;
    Tolva_Vector_3 xVelocity;
    rxInterpolator.GetCurrentPosition(xPosition, xVelocity);
    Tolva_Quat xOrientation = rxInterpolator.GetCurrentOrientation();
    // Position and orientation are taken together or not at all; the velocity gets a test of its
    // own at the end.
    if (!IsFinite(xPosition) || !IsFinite(xOrientation) || xOrientation.Normalise() <= 0.0f)
        return;
    if (!m_pxObject)
        return;
    Tolva_Matrix_3x3 xMatrix;
    xOrientation.ToMatrix(xMatrix);
    // In a networked game a smoothed body must not be pushed into the local player; otherwise it
    // is placed without the test.
    bool const bPlace = !g_pxNeighbours->IsNetworkedGame() || CanMoveWithoutIntersectingLocalPlayer(xPosition, xMatrix);
    // A body with the actor proxy still turns when its new position is refused. With any other
    // proxy both its place and its orientation stay.
    if (bPlace || m_uCollisionProxy == kuActorCollisionProxy)
    {
        m_xOrientation = xOrientation;
        m_pxObject->SetOrientation(xOrientation);
    }
    if (bPlace)
    {
        Tolva_ScopedMutex xLock(g_pxPhysicsHandlerMutex);
        m_pxObject->SetPosition(xPosition);
    }
    if (IsFinite(xVelocity))
        m_pxObject->SetLinVelocity(xVelocity);
}

// Asks whether the body, put at the given place, would overlap the local player's body. With no
// instance, no shape or no local player there is nothing to test and the answer is true.
bool ZT_Actor_PhysicsObjectHandler::CanMoveWithoutIntersectingLocalPlayer(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation,
                                                                         bool)
{
    using namespace ZT_Actor_PhysicsObjectHandler_Local;
    unsigned int const uLocal = g_pxNeighbours->GetLocalPlayerGuid();
    Tolva_Physics_RigidBodyInstance const* const pxOwn = m_pxObject ? m_pxObject->GetInstance() : nullptr;
    if (!pxOwn || !m_pxObject->GetCollisionObject() || uLocal == 0)
        return true;
    Tolva_AMatrix3x3 const xRows = Tolva_AMatrix3x3::FromMatrix3x3(rxOrientation);
    // Built at the wanted place, not where the body is now. The enclosing axis-aligned box then
    // serves to gather candidates, and the exact test follows per body.
    Tolva_OBB const xBox = Tolva_OBB::FromBoundingBox(m_pxObject->GetCollisionObject()->GetBoundingBox(), Tolva_AVector3(rxPosition), xRows);
    Tolva_Bounding_Box xBounds;
    xBox.CalculateEnclosingAABB(xBounds);
    Tolva_Physics_Broadphase_Query xQuery;
    xQuery.MakeQuery(xBounds, false, true, true, true);
    for (Tolva_Physics_Broadphase_Entry const* p = xQuery.GetFirst(); p; p = p->GetNext())
    {
        Tolva_Physics_RigidBodyInstance const* const pxOther = p->GetBody();
        // Leaves only the local player's bodies, without this body itself and the one it is told
        // to ignore.
        if (!pxOther || pxOther == pxOwn || pxOther->GetAssociatedEntityGuid() != uLocal || pxOther->GetHandle() == pxOwn->GetHandleToIgnore())
            continue;
        // Both sides must want the contact: each body's groups have to share a bit with the
        // other's mask.
        if (!(pxOther->GetCollisionGroups() & pxOwn->GetCollisionGroupsToCollideWith()) ||
            !(pxOwn->GetCollisionGroups() & pxOther->GetCollisionGroupsToCollideWith()))
            continue;
        Tolva_Vector_3 xDirection;
        float fDistance = 0.0f;
        float fReach = 0.0f;
        Tolva_OBB const xOther = InstanceBox(*pxOther);
        // The cylinder test needs a round proxy on the player's side and a non-zero proxy on this
        // one.
        bool const bHit = IsCylinderProxy(pxOther->GetCollisionProxy()) && m_uCollisionProxy != 0
                              ? DoesIntersectCylinderCylinder(xBox, xOther, xDirection, fDistance, fReach)
                              : DoesIntersectOBBOBB(xBox, xOther, xDirection, fDistance, fReach);
        // The first body that passes the filters gives the answer; later candidates are not
        // tested.
        return !bHit;
    }
    return true;
}

bool ZT_Actor_PhysicsObjectHandler::DoesIntersectCylinderCylinder(Tolva_OBB const& rxA, Tolva_OBB const& rxB, Tolva_Vector_3& rxDirection,
                                                                  float& rfDistance, float& rfReach)
{
    Tolva_AVector3 xAxisA;
    Tolva_AVector3 xAxisB;
    float fRadiusA = 0.0f;
    float fRadiusB = 0.0f;
    rxA.GetPrimaryAxisAndItsRadius(xAxisA, fRadiusA);
    rxB.GetPrimaryAxisAndItsRadius(xAxisB, fRadiusB);
    // Radii of 0.3 and 0.4 give a reach of 0.71, so cylinders 0.7 apart already count as touching.
    rfReach = fRadiusA + fRadiusB + ZT_Actor_PhysicsObjectHandler_Local::kfCylinderMargin;
    rxDirection = Tolva_Vector_3(rxB.centre.x - rxA.centre.x, 0.0f, rxB.centre.z - rxA.centre.z);
    float const fHalfA = std::fabs(xAxisA.y);
    float const fHalfB = std::fabs(xAxisB.y);
    // Compares the height ranges: centres at y 0 and 3 with halves of 1 give 1 < 2, so they are
    // apart. On this return rfDistance is not written and keeps the caller's value.
    if (rxA.centre.y + fHalfA < rxB.centre.y - fHalfB || rxB.centre.y + fHalfB < rxA.centre.y - fHalfA)
        return false;
    // Coincident centres: distance 0, no direction.
    rfDistance = rxDirection.Normalise();
    return rfDistance < rfReach;
}

// The box test alone decides. Direction, distance and reach are written only on a hit, and the
// reach is the sum of the smallest half extents.
bool ZT_Actor_PhysicsObjectHandler::DoesIntersectOBBOBB(Tolva_OBB const& rxA, Tolva_OBB const& rxB, Tolva_Vector_3& rxDirection, float& rfDistance,
                                                        float& rfReach)
{
    using namespace ZT_Actor_PhysicsObjectHandler_Local;
    if (!rxA.Intersects(rxB))
        return false;
    rxDirection = Tolva_Vector_3(rxB.centre - rxA.centre);
    rfDistance = rxDirection.Normalise();
    rfReach = SmallestHalfExtent(rxA) + SmallestHalfExtent(rxB);
    return true;
}

// -------------------------------------------------------------------------
// Stances.

void ZT_Actor_PhysicsObjectHandler::SetSettingsForStance(int iNewStance, int)
{
    using namespace ZT_Actor_PhysicsObjectHandler_Local;
    if (!m_pxObject)
        return;
    bool const bAI = g_pxNeighbours->IsAIControlled(m_uOwnerGuid);
    bool const bLying = iNewStance == ZT_ACTORSTANCE_PRONE || iNewStance == ZT_ACTORSTANCE_INCAPACITATED;
    // Moving as a vehicle also makes MoveByOrientationAndLinVelocity skip the floor turn for a
    // lying actor.
    m_pxObject->SetActorMoveAsVehicle(bLying);
    if (bLying)
    {
        m_pxObject->SetActorUseLargeVehicleAngleStep(true);
        m_pxObject->SetActorVehicleOnlyUseYInvInertia(true);
        // A lying body may turn with the physics, while the upright stances below lock the
        // rotation again.
        m_pxObject->SetAxisConstraint(Body::AXIS_CONSTRAINT_NONE);
        m_pxObject->SetCollisionGroups(iNewStance == ZT_ACTORSTANCE_INCAPACITATED ? kuGroupIncapacitated : kuGroupProne);
    }
    else
    {
        m_pxObject->SetAxisConstraint(Body::AXIS_CONSTRAINT_NO_ROTATION);
        // An AI body in group 2048 stays in that one alone, so groups 2052 become 2048. Any other
        // AI body goes to group 4.
        if (bAI)
            m_pxObject->SetCollisionGroups((m_pxObject->GetCollisionGroups() & kuGroupAIKept) ? kuGroupAIKept : kuGroupAI);
        else
            m_pxObject->SetCollisionGroups(kuGroupPlayer);
    }
    // The mask of an AI body is left as it is.
    if (!bAI)
        m_pxObject->SetCollisionGroupsToCollideWith(kuCollidesWithNonAI);
}

// -------------------------------------------------------------------------
// Neighbours.

ZT_Actor_PhysicsObjectHandler_Neighbours& ZT_Actor_PhysicsObjectHandler_Neighbours::Get() { return *ZT_Actor_PhysicsObjectHandler_Local::g_pxNeighbours; }

// Null brings the default back, so the pointer is at no time null. Only the address is stored: the
// object passed in must live until it is replaced.
void ZT_Actor_PhysicsObjectHandler_Neighbours::Set(ZT_Actor_PhysicsObjectHandler_Neighbours* pxNeighbours)
{
    using namespace ZT_Actor_PhysicsObjectHandler_Local;
    g_pxNeighbours = pxNeighbours ? pxNeighbours : &g_xDefaultNeighbours;
}

bool ZT_Actor_PhysicsObjectHandler_Neighbours::HasClientHalf(unsigned int uGuid, Tolva_EntityFindCache& rxLookup) const
{
    return ZT_ClientEntity_Actor::FindActor(uGuid, rxLookup) != nullptr;
}

namespace ZT_Actor_PhysicsObjectHandler_Local
{
namespace
{
// The actor brain's movement behaviour while it walks a path.
ZT_Behaviour_Movement const* WalkingMovementOf(ZT_ServerEntity_Actor* pxActor)
{
    // Any missing link (actor, brain or behaviour) and a behaviour that is not traversing all give
    // null, which callers read as not on a path.
    Kovo_Project_Brain const* const pxBrain = pxActor ? pxActor->GetProjectBrain() : nullptr;
    ZT_Behaviour_Movement const* const pxMovement = pxBrain ? pxBrain->GetMovementBehaviour() : nullptr;
    return pxMovement && pxMovement->IsTraversing() ? pxMovement : nullptr;
}
} // namespace
} // namespace ZT_Actor_PhysicsObjectHandler_Local

bool ZT_Actor_PhysicsObjectHandler_Neighbours::IsFollowingPath(unsigned int uGuid, Tolva_EntityFindCache& rxLookup) const
{
    return ZT_Actor_PhysicsObjectHandler_Local::WalkingMovementOf(ZT_ServerEntity_Actor::FindActor(uGuid, rxLookup)) != nullptr;
}

// The position passed in is not used: the point is the one the movement behaviour reports itself.
bool ZT_Actor_PhysicsObjectHandler_Neighbours::GetNearestPointOnPath(unsigned int uGuid, Tolva_Vector_3 const& /*rxFrom*/,
                                                                     Tolva_Vector_3& rxPoint) const
{
    ZT_Behaviour_Movement const* const pxMovement = ZT_Actor_PhysicsObjectHandler_Local::WalkingMovementOf(ZT_ServerEntity_Actor::FindActor(uGuid));
    if (!pxMovement)
        return false;
    rxPoint = pxMovement->GetNearestPointOnPath();
    return true;
}

// Guid 0 is refused without a search, so a contact that belongs to no entity cannot match an
// actor. On false rxPosition is not written.
bool ZT_Actor_PhysicsObjectHandler_Neighbours::GetClientActorPosition(unsigned int uGuid, Tolva_Vector_3& rxPosition) const
{
    ZT_ClientEntity_Actor const* const pxActor = uGuid ? ZT_ClientEntity_Actor::FindActor(uGuid) : nullptr;
    if (!pxActor)
        return false;
    rxPosition = pxActor->GetCurrentPosition();
    return true;
}

bool ZT_Actor_PhysicsObjectHandler_Neighbours::IsVaultingAndFalling(unsigned int uGuid) const
{
    ZT_ClientEntity_Actor const* const pxActor = ZT_ClientEntity_Actor::FindActor(uGuid);
    return pxActor && pxActor->IsVaulting() && pxActor->IsFalling();
}

// The client actor answers when there is one, and the server actor only without it. An actor found
// on neither side counts as not AI, and SetSettingsForStance then treats it like a player.
bool ZT_Actor_PhysicsObjectHandler_Neighbours::IsAIControlled(unsigned int uGuid) const
{
    if (ZT_ClientEntity_Actor const* const pxClient = ZT_ClientEntity_Actor::FindActor(uGuid))
        return pxClient->IsAIActor();
    ZT_ServerEntity_Actor const* const pxServer = ZT_ServerEntity_Actor::FindActor(uGuid);
    return pxServer && !pxServer->IsPlayer();
}

bool ZT_Actor_PhysicsObjectHandler_Neighbours::IsNetworkedGame() const
{
    // Needs a message handler and a game that is not plain single player. Co-op counts as
    // networked even while the single-player flag is set.
    return Tolva_Network::GetProjectServerMessageHandler() != nullptr && (!ZT_Settings::s_bIsSinglePlayer || ZT_Settings::IsCoop());
}

bool ZT_Actor_PhysicsObjectHandler_Neighbours::ArePlayerControlsLocked() const
{
    // Without a player actor or an input handler nothing is locked, so movement is not stopped.
    ZT_ClientEntity_Actor const* const pxPlayer = ZT_Game_Core::GetPlayerActor();
    ZT_Actor_InputHandler const* const pxInput = pxPlayer ? pxPlayer->GetInputHandler() : nullptr;
    if (!pxInput || !pxInput->GetAreControlsDisabled())
        return false;
    // A sequence placing the player directly, or the player's context move
    // (its layer playing the context sequence), keeps it moving.
    ZT_ClientActor_FrameNeighbours& rxFrame = ZT_ClientActor_FrameNeighbours::Get();
    ZT_ClientActor_FrameNeighbours::SequenceControl xControl;
    if (rxFrame.GetSequenceControl(*pxPlayer, xControl) && xControl.bPositionSet)
        return false;
    return !rxFrame.IsContextSequenceInProgress(*pxPlayer);
}

bool ZT_Actor_PhysicsObjectHandler_Neighbours::GetAirlockBlock(Tolva_Vector_3& rxInto) const
{
    // The direction is written whether or not there is a block, so it means something only when
    // the result is true.
    rxInto = ZT_Actor_InputHandler::GetBlockedByAirlockDir();
    return ZT_Actor_InputHandler::IsBlockedByAirlock();
}

// Zero stands for no local player, and CanMoveWithoutIntersectingLocalPlayer then lets every
// placement through.
unsigned int ZT_Actor_PhysicsObjectHandler_Neighbours::GetLocalPlayerGuid() const
{
    ZT_ClientEntity_Actor const* const pxPlayer = ZT_Game_Core::GetPlayerActor();
    return pxPlayer ? pxPlayer->GetGuid() : 0u;
}

// -------------------------------------------------------------------------
// The client actor's movement through its own handler.

void ZT_ClientActor_FrameNeighbours::MoveByVelocity(ZT_ClientEntity_Actor& rxActor, float fDt, Tolva_Matrix_3x3 const& rxOrientation,
                                                    Tolva_Vector_3 const& rxVelocity, bool bGravity)
{
    // An actor without a handler is skipped. The matrix becomes a quaternion, the form in which
    // the handler recognises a repeated orientation.
    if (ZT_Actor_PhysicsObjectHandler* const pxHandler = rxActor.GetPhysicsObjectHandler())
        pxHandler->CalculateMovementUsingOrientationAndLinVelocity(fDt, Tolva_Quat(rxOrientation), rxVelocity, bGravity);
}

void ZT_ClientActor_FrameNeighbours::MoveToPosition(ZT_ClientEntity_Actor& rxActor, float fDt, Tolva_Matrix_3x3 const& rxOrientation,
                                                    Tolva_Vector_3 const& rxPosition, bool bGravity)
{
    if (ZT_Actor_PhysicsObjectHandler* const pxHandler = rxActor.GetPhysicsObjectHandler())
        pxHandler->CalculateMovementUsingOrientationAndPosition(fDt, Tolva_Quat(rxOrientation), rxPosition, bGravity);
}

void ZT_ClientActor_FrameNeighbours::FollowInterpolator(ZT_ClientEntity_Actor& rxActor)
{
    ZT_Actor_PhysicsObjectHandler* const pxHandler = rxActor.GetPhysicsObjectHandler();
    Tolva_PosAndOriInterpolator const* const pxInterpolator = rxActor.GetInterpolator();
    // The actor may lack either one, and then the body stays as it is this frame.
    if (pxHandler && pxInterpolator)
        pxHandler->UpdateFromInterpolator(*pxInterpolator);
}

void ZT_ClientActor_MessageNeighbours::ApplyStancePhysics(ZT_ClientEntity_Actor& rxActor, unsigned int uNew, unsigned int uOld, unsigned int,
                                                          unsigned int)
{
    if (ZT_Actor_PhysicsObjectHandler* const pxHandler = rxActor.GetPhysicsObjectHandler())
        pxHandler->SetSettingsForStance(static_cast<int>(uNew), static_cast<int>(uOld));
}
