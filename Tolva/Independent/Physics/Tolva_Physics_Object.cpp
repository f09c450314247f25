/*
 * Gives callers a pooled, handle-addressed front to a rigid body instance, and converts between
 * the per-second velocities used at this interface and the per-step velocities the body stores.
 * Create takes a slot from the pool, makes an instance of the right kind and links the two;
 * Destroy releases both. Setters taking floating-point values test them for being finite before
 * the body sees them, and getters answer a neutral value when there is no body. The type, the axis
 * constraint, the contact state and the ignore settings share one flags word in the body, so
 * changes to it mask out their own bits and keep the rest. Some get and set pairs carry raw step
 * state, so that a body can be put back without conversion rounding.
 */
#include "Tolva/Independent/Physics/Tolva_Physics_Object.h"

#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/Core/Tolva_Quat.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Broadphase_System.h"
#include "Tolva/Independent/Physics/Tolva_Physics_RigidBodyDefinition.h"
#include "Tolva/Independent/Physics/Tolva_Physics_System.h"

#include <cmath>
#include <new>

namespace Tolva_Physics_Object_Local
{
namespace
{
using Body = Tolva_Physics_RigidBodyInstance;

// Backs the position out of the centre of mass: the box centre, turned by the body's orientation,
// is taken off it. With the centre of mass at (10, 2, 0), no rotation and a box centre of (0, 1,
// 0), the answer is (10, 1, 0).
Tolva_Vector_3 PositionOf(const Body& rxBody)
{
    // The definition is asked for only when the rendering position is not
    // valid: it lies on another line of the body, and per-frame passes over
    // many bodies read only the position.
    if (rxBody.IsRenderingPositionValid())
        return Tolva_Vector_3(rxBody.GetPosition());
    // Without a definition there is no box centre to take off, so the stored position is returned
    // although it is not marked valid.
    const Tolva_Physics_RigidBodyDefinition* const pxDefinition = rxBody.GetDefinition();
    if (!pxDefinition)
        return Tolva_Vector_3(rxBody.GetPosition());
    // Worked out here rather than cached in the body, so that readers on
    // several threads write nothing.
    return Tolva_Vector_3(rxBody.GetCentreOfMass() - rxBody.GetOrientation().Transform(pxDefinition->GetBoxCentre()));
}

// Measures a velocity from how far the centre of mass moved between its previous and present
// place, not from the stored velocity. A move of 0.1 in a step of 0.02 gives 5 per second; with a
// game time scale of 0.5 that becomes 10.
Tolva_Vector_3 LinImpulseOf(const Body& rxBody)
{
    float fTime = Tolva_Physics_System::GetPhysicsTime();
    // An actor's step time is stretched or shortened by its own time factor, so its movement has
    // to be divided by that adjusted time.
    if ((rxBody.GetFlags() & Body::uFLAG_ACTOR) != 0)
        fTime *= Tolva_Physics_System::GetActorTimeDelta();
    Tolva_Vector_3 xVelocity(rxBody.GetCentreOfMass() - rxBody.GetPreviousCentreOfMass());
    xVelocity /= fTime;
    // A scale of zero skips the second division, which would otherwise turn the result into
    // infinities or NaNs.
    const float fScale = Tolva_Physics_System::GetGameTimeScale();
    if (fScale != 0.0f)
        xVelocity /= fScale;
    return xVelocity;
}

// Shared by all objects and null by default. Create calls it once for a new body; while it is null
// the body keeps the poly flags its instance was made with.
unsigned short (*g_pfnDefaultFlagsOfPolysToIgnoreCallback)() = nullptr;

// True when the value may reach the body; else a console error.
template <class T>
bool Accept(const Tolva_Physics_Object& rxObject, const T& rxValue, const char* pszWhat)
{
    // A missing body is refused without a message. Callers use m_pxInstance straight after a true
    // answer with no test of their own, so this check must stay in front of the others.
    if (!rxObject.GetInstance())
        return false;
    // One template serves floats, vectors, matrices, quaternions and Euler angles, so a new value
    // type needs an overload of Tolva_IsFinite before it can be passed here.
    if (Tolva_IsFinite(rxValue))
        return true;
    Tolva_CommandConsole::Printf("Physics object %d: %s refused, the value is not a finite number\n",
                                 rxObject.GetHandle(), pszWhat);
    return false;
}

// Depends on the enum running without gaps from TYPE_STATIC to TYPE_EXTERNALLY_CONTROLLED. A type
// added outside that range would be refused by both Create and ChangeType.
bool IsValidType(int iType) { return iType >= Tolva_Physics_Object::TYPE_STATIC &&
                                     iType <= Tolva_Physics_Object::TYPE_EXTERNALLY_CONTROLLED; }

Tolva_AVector3 PerStep(const Tolva_Vector_3& rxPerSecond)
{
    return Tolva_AVector3(rxPerSecond * Tolva_Physics_System::GetPhysicsTime());
}

// The body flags each type carries (the rest of the word is the body's own).
constexpr uint32_t uTYPE_FLAGS = Body::uFLAG_STATIC | Body::uFLAG_EXTERNALLY_CONTROLLED | Body::uFLAG_ACTOR;
// The flags that mark a type in the body's word. ChangeType clears uTYPE_FLAGS and then sets this
// result, so a flag returned here must also be part of that mask.
uint32_t TypeFlags(Tolva_Physics_Object::TOLVA_PHYSICS_OBJECT_TYPE eType)
{
    switch (eType)
    {
    case Tolva_Physics_Object::TYPE_STATIC:
        return Body::uFLAG_STATIC;
    case Tolva_Physics_Object::TYPE_ACTOR:
        return Body::uFLAG_ACTOR;
    case Tolva_Physics_Object::TYPE_EXTERNALLY_CONTROLLED:
        return Body::uFLAG_EXTERNALLY_CONTROLLED;
    // A dynamic body is marked by having none of the three type flags.
    default:
        return 0;
    }
}
} // namespace
} // namespace Tolva_Physics_Object_Local

Tolva_TrackingHandlePool<Tolva_Physics_Object> Tolva_Physics_Object::s_xFactory(Tolva_Physics_Object::iPOOL_BLOCK_SIZE);

// Builds the wrapper and its body together, or returns null with nothing left allocated. The type
// is checked before the pool is touched, so a refusal there has nothing to undo.
Tolva_Physics_Object* Tolva_Physics_Object::Create(TOLVA_PHYSICS_OBJECT_TYPE eType)
{
    using namespace Tolva_Physics_Object_Local;
    if (!IsValidType(eType))
    {
        Tolva_CommandConsole::Printf("Physics object: type %d refused, a body is of type 0 to 3\n", int(eType));
        return nullptr;
    }
    const int iHandle = s_xFactory.Allocate();
    Tolva_Physics_Object* const pxObject = s_xFactory.GetPointer(iHandle);
    // The handle is not checked itself; a failed allocation shows up as a null pointer for it.
    if (!pxObject)
        return nullptr;
    int iInstanceHandle = -1;
    switch (eType)
    {
    case TYPE_STATIC:
        iInstanceHandle = Tolva_Physics_RigidBodyInstance::CreateStaticInstance();
        break;
    case TYPE_EXTERNALLY_CONTROLLED:
        iInstanceHandle = Tolva_Physics_RigidBodyInstance::CreateExternallyControlledInstance();
        break;
    // Actors share the dynamic instance kind with TYPE_DYNAMIC; what sets them apart is the flags
    // and friction given further down.
    default:
        iInstanceHandle = Tolva_Physics_RigidBodyInstance::CreateDynamicInstance();
        break;
    }
    Tolva_Physics_RigidBodyInstance* const pxBody = Tolva_Physics_RigidBodyInstance::GetInstance(iInstanceHandle);
    // The wrapper slot was taken first, so it has to be handed back when the body could not be
    // made.
    if (!pxBody)
    {
        s_xFactory.Deallocate(iHandle);
        return nullptr;
    }
    // Type and instance must be in place before SetPosition and SetOrientation are called below:
    // the first chooses its path by m_eType, and both refuse to act without an instance.
    pxObject->m_eType = eType;
    pxObject->m_iHandle = iHandle;
    pxObject->m_iInstanceHandle = iInstanceHandle;
    pxObject->m_pxInstance = pxBody;
    pxObject->m_pxCollisionObject = nullptr;
    pxObject->m_xOrientation = Tolva_Matrix_3x3();
    // An actor starts upright by having rotation locked, and without friction. The axis flag
    // belongs to this class but lives in the same flags word as the body's own flags.
    if (eType == TYPE_ACTOR)
    {
        pxBody->SetFlags(pxBody->GetFlags() | Tolva_Physics_RigidBodyInstance::uFLAG_ACTOR | uFLAG_AXIS_NO_ROTATION);
        pxBody->SetFriction(0.0f);
    }
    pxBody->SetIgnore(false);
    pxObject->SetPosition(Tolva_Vector_3());
    pxObject->SetOrientation(Tolva_Matrix_3x3(), false);
    // The default is asked for at creation, so registering another callback later leaves existing
    // bodies as they are.
    if (g_pfnDefaultFlagsOfPolysToIgnoreCallback)
        pxBody->SetFlagsOfPolysToIgnore(g_pfnDefaultFlagsOfPolysToIgnoreCallback());
    return pxObject;
}

// The instance goes first and the links to it are cleared before the slot returns to the pool, so
// the wrapper no longer points at a destroyed body. A null object is ignored.
void Tolva_Physics_Object::Destroy(Tolva_Physics_Object* pxObject)
{
    if (!pxObject)
        return;
    if (pxObject->m_iInstanceHandle != -1)
        Tolva_Physics_RigidBodyInstance::Destroy(pxObject->m_iInstanceHandle);
    pxObject->m_iInstanceHandle = -1;
    pxObject->m_pxInstance = nullptr;
    s_xFactory.Deallocate(pxObject->m_iHandle);
}

// Resets the wrapper pool and leaves the poly flags callback registered; Test_Reset clears that as
// well.
void Tolva_Physics_Object::Reset() { s_xFactory.Reset(); }

Tolva_Physics_Object* Tolva_Physics_Object::GetPointer(int iHandle) { return s_xFactory.GetPointer(iHandle); }

// Answers -1 for a handle with no object, the same value Destroy writes for an object without an
// instance.
int Tolva_Physics_Object::GetInstanceHandleOf(int iHandle)
{
    Tolva_Physics_Object const* const pxObject = GetPointer(iHandle);
    return pxObject ? pxObject->GetInstanceHandle() : -1;
}

void Tolva_Physics_Object::SetDefaultFlagsOfPolysToIgnoreCallback(unsigned short (*pfnCallback)())
{
    Tolva_Physics_Object_Local::g_pfnDefaultFlagsOfPolysToIgnoreCallback = pfnCallback;
}

void Tolva_Physics_Object::Test_Reset()
{
    Reset();
    SetDefaultFlagsOfPolysToIgnoreCallback(nullptr);
}

// Converts the body in place, so its handle and instance stay the same. Friction and axis
// constraint are carried over as they are; the actor values Create gives are not applied here.
void Tolva_Physics_Object::ChangeType(TOLVA_PHYSICS_OBJECT_TYPE eType)
{
    using namespace Tolva_Physics_Object_Local;
    if (!IsValidType(eType))
    {
        Tolva_CommandConsole::Printf("Physics object %d: type %d refused, a body is of type 0 to 3\n", m_iHandle,
                                     int(eType));
        return;
    }
    // Asking for the present type does nothing, which spares the body a wake-up, a list move and
    // the loss of its cached data.
    if (eType == m_eType || !m_pxInstance)
        return;
    const TOLVA_PHYSICS_OBJECT_TYPE eOldType = m_eType;
    m_eType = eType;
    Tolva_Physics_RigidBodyInstance& rxBody = *m_pxInstance;
    // Clearing the three type flags together before adding the new one keeps a body from carrying
    // two types at once, while unrelated bits survive.
    rxBody.SetFlags((rxBody.GetFlags() & ~uTYPE_FLAGS) | TypeFlags(eType));
    // The island, the cached data and any jump velocity were built up under the old type, so they
    // are dropped before the body joins its new list.
    rxBody.SetIsland(nullptr);
    rxBody.FlushCachedData();
    rxBody.SetActorJumpVelocity(Tolva_AVector3());
    if (eType == TYPE_STATIC)
    {
        // A static body is put to sleep by flag as it joins the static list, whereas the other
        // types are woken.
        rxBody.MoveToList(Tolva_Physics_RigidBodyInstance::List::Static);
        rxBody.SetFlags(rxBody.GetFlags() | Tolva_Physics_RigidBodyInstance::uFLAG_ASLEEP);
    }
    else
    {
        if (eType == TYPE_EXTERNALLY_CONTROLLED)
            rxBody.MoveToList(Tolva_Physics_RigidBodyInstance::List::ExternallyControlled);
        else
        {
            rxBody.MoveToList(Tolva_Physics_RigidBodyInstance::List::Dynamic);
            // An inverse mass of 0 would make impulses scaled by mass do nothing, so a body that
            // becomes dynamic or an actor with that value is given 1.
            if (rxBody.GetInvMass() == 0.0f)
                rxBody.SetInvMass(1.0f);
        }
        rxBody.WakeUp();
    }
    // Comes after the type flags and the inverse mass are settled, so the inertia is worked out
    // from their final values.
    rxBody.CalculateInvInertiaTensorDiagonal();
    // Joining or leaving the static set both make the broad phase's view of static bodies out of
    // date, so the old type is tested as well as the new one.
    if (eType == TYPE_STATIC || eOldType == TYPE_STATIC)
        Tolva_Physics_Broadphase_System::SetStaticObjectsChanged(true);
}

void Tolva_Physics_Object::SetPosition(const Tolva_Vector_3& rxPosition)
{
    if (!Tolva_Physics_Object_Local::Accept(*this, rxPosition, "position"))
        return;
    // The type decides the path: an externally controlled body is moved by the instance's own
    // SetPosition, while for the other types this is the same as TeleportTo.
    if (m_eType == TYPE_EXTERNALLY_CONTROLLED)
        m_pxInstance->SetPosition(Tolva_AVector3(rxPosition));
    else
        m_pxInstance->TeleportTo(Tolva_AVector3(rxPosition));
}

// Teleports whatever the type, so an externally controlled body can also be placed without going
// through the path SetPosition picks for it.
void Tolva_Physics_Object::TeleportTo(const Tolva_Vector_3& rxPosition)
{
    if (Tolva_Physics_Object_Local::Accept(*this, rxPosition, "position"))
        m_pxInstance->TeleportTo(Tolva_AVector3(rxPosition));
}

Tolva_Vector_3 Tolva_Physics_Object::GetPosition() const
{
    return m_pxInstance ? Tolva_Physics_Object_Local::PositionOf(*m_pxInstance) : Tolva_Vector_3();
}

void Tolva_Physics_Object::SetOrientation(const Tolva_Matrix_3x3& rxOrientation, bool bAboutCentreOfMass)
{
    if (!Tolva_Physics_Object_Local::Accept(*this, rxOrientation, "orientation"))
        return;
    // While HoldsOrientation is true the value stays in the wrapper and the body is not turned;
    // bAboutCentreOfMass then has no effect. GetOrientation tests the same condition, so a value
    // set here reads back.
    if (HoldsOrientation())
        m_xOrientation = rxOrientation;
    else
        m_pxInstance->SetOrientation(Tolva_AMatrix3x3::FromMatrix3x3(rxOrientation), bAboutCentreOfMass);
}

// The quaternion is checked before it is converted, so the refusal is about the caller's own
// value. The body is turned with the centre-of-mass option off.
void Tolva_Physics_Object::SetOrientation(const Tolva_Quat& rxOrientation)
{
    if (!Tolva_Physics_Object_Local::Accept(*this, rxOrientation, "orientation"))
        return;
    const Tolva_Matrix_3x3 xMatrix = rxOrientation.GetMatrix();
    if (HoldsOrientation())
        m_xOrientation = xMatrix;
    else
        m_pxInstance->SetOrientation(Tolva_AMatrix3x3::FromMatrix3x3(xMatrix), false);
}

Tolva_Matrix_3x3 Tolva_Physics_Object::GetOrientation() const
{
    if (!m_pxInstance || HoldsOrientation())
        return m_xOrientation;
    return m_pxInstance->GetOrientation().ToMatrix3x3();
}

void Tolva_Physics_Object::SetAxisConstraint(AXIS_CONSTRAINT_ID eConstraint)
{
    if (!m_pxInstance)
        return;
    // Indexed by the constraint value, so the entries must stay in enum order; value 2, for
    // example, picks uFLAG_AXIS_NO_ROTATION. The range test below has to come before the lookup.
    static constexpr uint32_t auBits[] = {0, uFLAG_AXIS_UPRIGHT, uFLAG_AXIS_NO_ROTATION, uFLAG_AXIS_LIMITED_TILT};
    if (eConstraint < AXIS_CONSTRAINT_NONE || eConstraint > AXIS_CONSTRAINT_LIMITED_TILT)
    {
        Tolva_CommandConsole::Printf("Physics object %d: axis constraint %d refused, it is 0 to 3\n", m_iHandle,
                                     int(eConstraint));
        return;
    }
    const uint32_t uAll = uFLAG_AXIS_UPRIGHT | uFLAG_AXIS_NO_ROTATION | uFLAG_AXIS_LIMITED_TILT;
    // The three constraints exclude one another: whichever was set is cleared before the new bit
    // goes in, and AXIS_CONSTRAINT_NONE adds nothing.
    m_pxInstance->SetFlags((m_pxInstance->GetFlags() & ~uAll) | auBits[eConstraint]);
}

// Should more than one bit be set, the order of the tests decides: no rotation wins over upright,
// and upright over limited tilt.
Tolva_Physics_Object::AXIS_CONSTRAINT_ID Tolva_Physics_Object::GetAxisConstraint() const
{
    if (HasFlag(uFLAG_AXIS_NO_ROTATION))
        return AXIS_CONSTRAINT_NO_ROTATION;
    if (HasFlag(uFLAG_AXIS_UPRIGHT))
        return AXIS_CONSTRAINT_UPRIGHT;
    if (HasFlag(uFLAG_AXIS_LIMITED_TILT))
        return AXIS_CONSTRAINT_LIMITED_TILT;
    return AXIS_CONSTRAINT_NONE;
}

void Tolva_Physics_Object::SetLinVelocity(const Tolva_Vector_3& rxVelocity)
{
    using namespace Tolva_Physics_Object_Local;
    if (!Accept(*this, rxVelocity, "linear velocity"))
        return;
    // An actor's requested velocity is kept as its velocity change instead of being written as the
    // body's velocity; GetLinVelocity reads the same field back.
    if (HasFlag(Tolva_Physics_RigidBodyInstance::uFLAG_ACTOR))
    {
        Tolva_AVector3 xChange = PerStep(rxVelocity);
        // The w of the velocity change is not part of the velocity, and the converted vector does
        // not carry it, so the stored one is copied over before writing.
        xChange.w = m_pxInstance->GetVelocityChange().w;
        m_pxInstance->SetVelocityChange(xChange);
    }
    else
        m_pxInstance->SetLinearVelocityOfBody(PerStep(rxVelocity));
    m_pxInstance->WakeUp();
}

void Tolva_Physics_Object::SetAngVelocity(const Tolva_Vector_3& rxVelocity)
{
    using namespace Tolva_Physics_Object_Local;
    if (!Accept(*this, rxVelocity, "angular velocity"))
        return;
    m_pxInstance->SetAngularVelocityOfBody(PerStep(rxVelocity));
    m_pxInstance->WakeUp();
}

void Tolva_Physics_Object::SetVelocities(const Tolva_Vector_3& rxLinear, const Tolva_Vector_3& rxAngular)
{
    using namespace Tolva_Physics_Object_Local;
    // Both values are checked before either is applied, so a bad angular velocity cannot leave the
    // body with just the linear one changed.
    if (!Accept(*this, rxLinear, "linear velocity") || !Accept(*this, rxAngular, "angular velocity"))
        return;
    m_pxInstance->SetVelocitiesOfBody(PerStep(rxLinear), PerStep(rxAngular));
    m_pxInstance->WakeUp();
}

// Differs from SetVelocities in two ways: an actor's linear part goes to the velocity change, as
// in SetLinVelocity, and WakeUp is not called, so a resting body can be given its values while
// staying at rest.
void Tolva_Physics_Object::SetVelocitiesAtRest(const Tolva_Vector_3& rxLinear, const Tolva_Vector_3& rxAngular)
{
    using namespace Tolva_Physics_Object_Local;
    if (!Accept(*this, rxLinear, "linear velocity") || !Accept(*this, rxAngular, "angular velocity"))
        return;
    if (HasFlag(Tolva_Physics_RigidBodyInstance::uFLAG_ACTOR))
    {
        Tolva_AVector3 xChange = PerStep(rxLinear);
        xChange.w = m_pxInstance->GetVelocityChange().w;
        m_pxInstance->SetVelocityChange(xChange);
        m_pxInstance->SetAngularVelocityOfBody(PerStep(rxAngular));
    }
    else
        m_pxInstance->SetVelocitiesOfBody(PerStep(rxLinear), PerStep(rxAngular));
}

void Tolva_Physics_Object::GetStillness(float& rfStillTime, bool& rbStill) const
{
    rfStillTime = m_pxInstance ? m_pxInstance->GetSleepTime() : 0.0f;
    rbStill = m_pxInstance && (m_pxInstance->GetFlags() & Tolva_Physics_RigidBodyInstance::uFLAG_STILL) != 0;
}

void Tolva_Physics_Object::SetStillness(float fStillTime, bool bStill)
{
    // Refused without a message, leaving time and flag as they were. NaN needs the explicit test
    // because comparing it with zero is false.
    if (!m_pxInstance || !std::isfinite(fStillTime) || fStillTime < 0.0f)
        return;
    m_pxInstance->SetSleepTime(fStillTime);
    // The flags are read after the sleep time is set, so bStill has the last word on the still
    // flag.
    uint32_t const uFlags = m_pxInstance->GetFlags() & ~Tolva_Physics_RigidBodyInstance::uFLAG_STILL;
    m_pxInstance->SetFlags(uFlags | (bStill ? Tolva_Physics_RigidBodyInstance::uFLAG_STILL : 0u));
}

uint32_t Tolva_Physics_Object::GetContactFlags() const { return m_pxInstance ? m_pxInstance->GetFlags() & kuContactFlags : 0u; }

// Bits outside kuContactFlags make the whole call fail with nothing changed. Inside the mask the
// given bits replace the old ones: with a mask of 0x6, passing 0x2 would also clear 0x4. Without a
// body a valid value still returns true.
bool Tolva_Physics_Object::SetContactFlags(uint32_t uFlags)
{
    if (uFlags & ~kuContactFlags)
        return false;
    if (m_pxInstance)
        m_pxInstance->SetFlags((m_pxInstance->GetFlags() & ~kuContactFlags) | uFlags);
    return true;
}

uint32_t Tolva_Physics_Object::GetIgnoreSettings() const { return m_pxInstance ? m_pxInstance->GetFlags() & kuIgnoreSettings : 0u; }

// Follows the same rules as SetContactFlags, with its own mask over the same flags word.
bool Tolva_Physics_Object::SetIgnoreSettings(uint32_t uFlags)
{
    if (uFlags & ~kuIgnoreSettings)
        return false;
    if (m_pxInstance)
        m_pxInstance->SetFlags((m_pxInstance->GetFlags() & ~kuIgnoreSettings) | uFlags);
    return true;
}

int Tolva_Physics_Object::GetOrderNumber() const { return m_pxInstance ? m_pxInstance->GetOrderNumberToSave() : -1; }

// The range is checked even without a body, so a bad number is reported either way; a good one
// then counts as taken.
bool Tolva_Physics_Object::SetRestoredOrderNumber(int iNumber)
{
    if (iNumber < 0 || iNumber > Tolva_Physics_RigidBodyInstance::iMAX_ORDER_NUMBER)
        return false;
    return !m_pxInstance || m_pxInstance->SetRestoredOrderNumber(iNumber);
}

void Tolva_Physics_Object::ForgetRestoredOrder()
{
    if (m_pxInstance)
        m_pxInstance->ForgetRestoredOrder();
}

int Tolva_Physics_Object::GetListPlace() const { return m_pxInstance ? m_pxInstance->GetListPlace() : -1; }

bool Tolva_Physics_Object::SetRestoredListPlace(int iPlace)
{
    // Unlike the order number, -1 is accepted here, since GetListPlace can hand it out as an
    // answer.
    if (iPlace < -1 || iPlace > Tolva_Physics_RigidBodyInstance::iMAX_ORDER_NUMBER)
        return false;
    return !m_pxInstance || m_pxInstance->SetRestoredListPlace(iPlace);
}

// Both outputs are given defaults first, so a caller gets defined values without a body. The
// tensor is flattened row by row: row 1, y lands at index 4.
void Tolva_Physics_Object::GetStepHistory(Tolva_Vector_3& rxPreviousCentre, Tolva_Matrix_3x3& rxWorldInvInertia) const
{
    rxPreviousCentre = Tolva_Vector_3();
    rxWorldInvInertia = Tolva_Matrix_3x3();
    if (!m_pxInstance)
        return;
    const Tolva_Physics_BodyState& rxState = m_pxInstance->GetBodyState();
    rxPreviousCentre = Tolva_Vector_3(rxState.m_xPreviousCentreOfMass);
    for (int iRow = 0; iRow < 3; ++iRow)
    {
        rxWorldInvInertia[3 * iRow] = rxState.m_xWorldInvInertiaTensor.row[iRow].x;
        rxWorldInvInertia[3 * iRow + 1] = rxState.m_xWorldInvInertiaTensor.row[iRow].y;
        rxWorldInvInertia[3 * iRow + 2] = rxState.m_xWorldInvInertiaTensor.row[iRow].z;
    }
}

// The counterpart of GetStepHistory, using the same row order. Both values are checked before
// either is written, and a missing body counts as success.
bool Tolva_Physics_Object::SetStepHistory(const Tolva_Vector_3& rxPreviousCentre, const Tolva_Matrix_3x3& rxWorldInvInertia)
{
    if (!Tolva_IsFinite(rxPreviousCentre) || !Tolva_IsFinite(rxWorldInvInertia))
        return false;
    if (!m_pxInstance)
        return true;
    Tolva_Physics_BodyState& rxState = m_pxInstance->GetBodyState();
    rxState.m_xPreviousCentreOfMass = Tolva_AVector3(rxPreviousCentre);
    for (int iRow = 0; iRow < 3; ++iRow)
        rxState.m_xWorldInvInertiaTensor.row[iRow] =
            Tolva_AVector3(rxWorldInvInertia[3 * iRow], rxWorldInvInertia[3 * iRow + 1], rxWorldInvInertia[3 * iRow + 2]);
    return true;
}

// The difference between the stored centre of mass and the one worked out again from the rendering
// position. It is normally a rounding remainder: a stored 12.500001 against a computed 12.5 gives
// about 0.000001. Without a definition it is zero.
Tolva_Vector_3 Tolva_Physics_Object::GetCentreOfMassOffset() const
{
    if (!m_pxInstance || !m_pxInstance->GetDefinition())
        return Tolva_Vector_3();
    const Tolva_AVector3 xPosed = m_pxInstance->GetCentreOfMassAt(m_pxInstance->GetUpToDateRenderingPosition());
    return Tolva_Vector_3(m_pxInstance->GetCentreOfMass() - xPosed);
}

// Puts back a saved position together with the small remainder from GetCentreOfMassOffset, so the
// centre of mass is not shifted by being recomputed. A false return means the values were refused
// and the body was left alone.
bool Tolva_Physics_Object::TakeSavedCentreOfMassOffset(const Tolva_Vector_3& rxPosition, const Tolva_Vector_3& rxOffset)
{
    if (!Tolva_IsFinite(rxPosition) || !Tolva_IsFinite(rxOffset))
        return false;
    if (!m_pxInstance || !m_pxInstance->GetDefinition())
        return true;
    // The limit on the offset grows with this centre, axis by axis: at 250 it is 0.00025, while
    // for coordinates below 1 it stays at 0.000001.
    const Tolva_AVector3 xPosed = m_pxInstance->GetCentreOfMassAt(Tolva_AVector3(rxPosition));
    // A rounding: a relative 1e-6 of the centre (a few units in its last
    // place).
    for (int k = 0; k < 3; ++k)
        if (std::fabs(rxOffset[k]) > 1e-6f * std::fmax(1.0f, std::fabs(xPosed[k])))
            return false;
    Tolva_Physics_BodyState& rxState = m_pxInstance->GetBodyState();
    const Tolva_AVector3 xCentre = xPosed + Tolva_AVector3(rxOffset);
    m_pxInstance->SetRestoredRenderingPosition(Tolva_AVector3(rxPosition));
    // An exact comparison is intended: if the centre already matches, the previous centre and the
    // collision box need no change, though the rendering position has been restored.
    if (xCentre == rxState.m_xCentreOfMass)
        return true;
    // The previous centre moves by the same amount, so the distance between the two, from which
    // GetLinImpulse derives its velocity, stays as it was. This must come before the next line
    // overwrites the old centre.
    rxState.m_xPreviousCentreOfMass = rxState.m_xPreviousCentreOfMass + (xCentre - rxState.m_xCentreOfMass);
    rxState.m_xCentreOfMass = xCentre;
    m_pxInstance->SetCollisionTestAABB(false);
    return true;
}

// Gives the body's velocities in their stored per-step units. Together with SetStepVelocities this
// avoids the rounding that dividing and multiplying by the step time would bring.
void Tolva_Physics_Object::GetStepVelocities(Tolva_Vector_3& rxLinear, Tolva_Vector_3& rxAngular) const
{
    rxLinear = rxAngular = Tolva_Vector_3();
    if (!m_pxInstance)
        return;
    Tolva_AVector3 xLinear;
    Tolva_AVector3 xAngular;
    m_pxInstance->GetVelocitiesOfBody(xLinear, xAngular);
    rxLinear = Tolva_Vector_3(xLinear);
    rxAngular = Tolva_Vector_3(xAngular);
}

void Tolva_Physics_Object::SetStepVelocities(const Tolva_Vector_3& rxLinear, const Tolva_Vector_3& rxAngular)
{
    using namespace Tolva_Physics_Object_Local;
    if (!m_pxInstance || !Accept(*this, rxLinear, "linear velocity") || !Accept(*this, rxAngular, "angular velocity"))
        return;
    // No PerStep and no WakeUp: the values are already per step, and the body is left asleep or
    // awake. An actor's velocity change is not touched.
    m_pxInstance->SetVelocitiesOfBody(Tolva_AVector3(rxLinear), Tolva_AVector3(rxAngular));
}

// Reads the body's velocities for actors too, unlike GetLinVelocity. A stored 0.06 with a step of
// 0.02 comes out as 3 per second.
void Tolva_Physics_Object::GetVelocities(Tolva_Vector_3& rxLinear, Tolva_Vector_3& rxAngular) const
{
    rxLinear = rxAngular = Tolva_Vector_3();
    if (!m_pxInstance)
        return;
    Tolva_AVector3 xLinear;
    Tolva_AVector3 xAngular;
    m_pxInstance->GetVelocitiesOfBody(xLinear, xAngular);
    const float fDt = Tolva_Physics_System::GetPhysicsTime();
    rxLinear = Tolva_Vector_3(xLinear) / fDt;
    rxAngular = Tolva_Vector_3(xAngular) / fDt;
}

Tolva_Vector_3 Tolva_Physics_Object::GetLinVelocity() const
{
    if (!m_pxInstance)
        return Tolva_Vector_3();
    Tolva_AVector3 xPerStep;
    // For an actor this is the velocity asked for, not the movement achieved; GetLinImpulse
    // measures the latter.
    if (HasFlag(Tolva_Physics_RigidBodyInstance::uFLAG_ACTOR))
        xPerStep = m_pxInstance->GetVelocityChange();
    else
    {
        Tolva_AVector3 xAngular;
        m_pxInstance->GetVelocitiesOfBody(xPerStep, xAngular);
    }
    return Tolva_Vector_3(xPerStep) / Tolva_Physics_System::GetPhysicsTime();
}

Tolva_Vector_3 Tolva_Physics_Object::GetLinImpulse() const
{
    return m_pxInstance ? Tolva_Physics_Object_Local::LinImpulseOf(*m_pxInstance) : Tolva_Vector_3();
}

void Tolva_Physics_Object::GetPoseAndLinImpulse(Tolva_Vector_3& rxPosition, Tolva_Matrix_3x3& rxOrientation, Tolva_Vector_3& rxVelocity) const
{
    using namespace Tolva_Physics_Object_Local;
    // Asked for before the body test because GetOrientation copes with a missing body itself,
    // answering the orientation held in the wrapper.
    rxOrientation = GetOrientation();
    if (!m_pxInstance)
    {
        rxPosition = Tolva_Vector_3();
        rxVelocity = Tolva_Vector_3();
        return;
    }
    rxPosition = PositionOf(*m_pxInstance);
    rxVelocity = LinImpulseOf(*m_pxInstance);
}

// Dynamic bodies and actors pass; static and externally controlled ones do not. The impulse
// methods test this first, so a bad value sent to such a body prints no message.
bool Tolva_Physics_Object::TakesImpulses() const
{
    return m_pxInstance && !HasFlag(Tolva_Physics_RigidBodyInstance::uFLAG_STATIC) && !HasFlag(Tolva_Physics_RigidBodyInstance::uFLAG_EXTERNALLY_CONTROLLED);
}

void Tolva_Physics_Object::ApplyImpulse(const Tolva_Vector_3& rxImpulse, bool bVelocityChange)
{
    using namespace Tolva_Physics_Object_Local;
    if (!TakesImpulses() || !Accept(*this, rxImpulse, "impulse"))
        return;
    Tolva_Physics_RigidBodyInstance& rxBody = *m_pxInstance;
    // A velocity change ignores the mass, while an impulse is scaled by its inverse: 10 at an
    // inverse mass of 0.5 adds 5 per second, or 0.1 per step when the step is 0.02.
    const float fMassFactor = bVelocityChange ? 1.0f : rxBody.GetInvMass();
    if (HasFlag(Tolva_Physics_RigidBodyInstance::uFLAG_ACTOR))
    {
        // An actor gathers the impulse in its jump velocity, which is kept per second, so there is
        // no PerStep here and the body's own velocity is untouched.
        rxBody.SetActorJumpVelocity(rxBody.GetActorJumpVelocity() + Tolva_AVector3(rxImpulse * fMassFactor));
        return;
    }
    Tolva_Physics_BodyState& rxState = rxBody.GetBodyState();
    rxState.m_xLinearVelocity = rxState.m_xLinearVelocity + PerStep(rxImpulse * fMassFactor);
    rxBody.WakeUp();
}

void Tolva_Physics_Object::ApplyImpulse(const Tolva_Vector_3& rxImpulse, const Tolva_Vector_3& rxWorldPoint,
                                        bool bVelocityChange)
{
    using namespace Tolva_Physics_Object_Local;
    if (!TakesImpulses() || !Accept(*this, rxImpulse, "impulse") || !Accept(*this, rxWorldPoint, "impulse point"))
        return;
    Tolva_Physics_RigidBodyInstance& rxBody = *m_pxInstance;
    Tolva_Physics_BodyState& rxState = rxBody.GetBodyState();
    const Tolva_AVector3 xImpulse = PerStep(rxImpulse);
    // The lever arm runs from the centre of mass to the point. A point 2 along x with a per-step
    // impulse of 0.1 along y gives a torque of 0.2 about z; a point at the centre gives none.
    const Tolva_AVector3 xTorque = (Tolva_AVector3(rxWorldPoint) - rxBody.GetCentreOfMass()).Cross(xImpulse);
    // The tensor's rows dotted with the torque.
    const Tolva_AVector3 xTurn = rxBody.GetInvInertiaTensorDiagonal().TransformByTranspose(xTorque);
    const float fInvMass = rxBody.GetInvMass();
    if (bVelocityChange)
    {
        rxState.m_xLinearVelocity = rxState.m_xLinearVelocity + xImpulse;
        // The inverse inertia in xTurn already includes the effect of mass, so dividing by the
        // inverse mass takes it out again: 0.25 multiplies the turn by 4. With an inverse mass of
        // 0 the spin is skipped rather than divided by zero, but the linear part still applies.
        if (fInvMass != 0.0f)
            rxState.m_xAngularVelocity = rxState.m_xAngularVelocity + xTurn * (1.0f / fInvMass);
    }
    else
    {
        rxState.m_xLinearVelocity = rxState.m_xLinearVelocity + xImpulse * fInvMass;
        rxState.m_xAngularVelocity = rxState.m_xAngularVelocity + xTurn;
    }
    rxBody.WakeUp();
}

void Tolva_Physics_Object::ApplyRotationalImpulse(const Tolva_Euler_3& rxImpulse, bool bVelocityChange)
{
    using namespace Tolva_Physics_Object_Local;
    if (!TakesImpulses() || !Accept(*this, rxImpulse, "rotational impulse"))
        return;
    Tolva_Physics_RigidBodyInstance& rxBody = *m_pxInstance;
    const float fMassFactor = bVelocityChange ? 1.0f : rxBody.GetInvMass();
    Tolva_Physics_BodyState& rxState = rxBody.GetBodyState();
    // The x, y and z angles are used as a turn rate about the three axes. Inertia plays no part,
    // just the inverse mass: 4 at 0.5 adds 2 per second, or 0.04 per step of 0.02.
    rxState.m_xAngularVelocity =
        rxState.m_xAngularVelocity + PerStep(Tolva_Vector_3(rxImpulse.x, rxImpulse.y, rxImpulse.z) * fMassFactor);
    rxBody.WakeUp();
}

void Tolva_Physics_Object::GetActorJumpVelocity(Tolva_Vector_3& rxVelocity) const
{
    rxVelocity = m_pxInstance ? Tolva_Vector_3(m_pxInstance->GetActorJumpVelocity()) : Tolva_Vector_3();
}

void Tolva_Physics_Object::SetActorJumpVelocity(const Tolva_Vector_3& rxVelocity)
{
    if (!Tolva_Physics_Object_Local::Accept(*this, rxVelocity, "jump velocity"))
        return;
    Tolva_AVector3 xVelocity(rxVelocity);
    // Replaces x, y and z while keeping the stored w, which the incoming vector cannot supply. The
    // velocity stays per second, as ApplyImpulse adds to it.
    xVelocity.w = m_pxInstance->GetActorJumpVelocity().w;
    m_pxInstance->SetActorJumpVelocity(xVelocity);
}

void Tolva_Physics_Object::ZeroMomentum()
{
    if (m_pxInstance)
        m_pxInstance->ZeroMomentum();
}

void Tolva_Physics_Object::ZeroAngularMomentum()
{
    if (m_pxInstance)
        m_pxInstance->ZeroAngularMomentum();
}

void Tolva_Physics_Object::ZeroLinearMomentum()
{
    if (m_pxInstance)
        m_pxInstance->ZeroLinearMomentum();
}

Tolva_Vector_3 Tolva_Physics_Object::GetCentreOfMass() const
{
    return m_pxInstance ? Tolva_Vector_3(m_pxInstance->GetCentreOfMass()) : Tolva_Vector_3();
}

const Tolva_Bounding_Box& Tolva_Physics_Object::GetBroadphaseAABB() const
{
    // The result is a reference, so the empty box must outlive the call; one static box serves
    // every object without a body.
    static const Tolva_Bounding_Box s_xEmpty;
    return m_pxInstance ? m_pxInstance->GetCollisionTestAABB() : s_xEmpty;
}

// Without a body it returns 0 and leaves pxOut unwritten, so the count must be looked at before
// the points.
unsigned int Tolva_Physics_Object::GetSupportFeature(Tolva_AVector3* pxOut, const Tolva_AVector3& rxDirection) const
{
    return m_pxInstance ? m_pxInstance->GetSupportFeature(pxOut, rxDirection) : 0u;
}

void Tolva_Physics_Object::SetFlag(uint32_t uBit, bool bSet)
{
    if (m_pxInstance)
        m_pxInstance->SetFlagBits(uBit, bSet);
}

// Reaction flags are a separate word from the one SetFlag changes; the other bits in it are kept.
void Tolva_Physics_Object::SetReaction(uint32_t uBit, bool bSet)
{
    if (m_pxInstance)
        m_pxInstance->SetReactionFlags(bSet ? (m_pxInstance->GetReactionFlags() | uBit)
                                            : (m_pxInstance->GetReactionFlags() & ~uBit));
}

void Tolva_Physics_Object::WakeUp()
{
    if (m_pxInstance)
        m_pxInstance->WakeUp();
}

void Tolva_Physics_Object::SetIgnore(bool b)
{
    if (m_pxInstance)
        m_pxInstance->SetIgnore(b);
}

void Tolva_Physics_Object::SetFeelsGravity(bool b)
{
    SetFlag(Tolva_Physics_RigidBodyInstance::uFLAG_FEELS_GRAVITY, b);
    // Turning gravity off also clears the actor's jump velocity, so a jump under way does not
    // carry on without gravity to end it.
    if (!b && m_pxInstance)
        SetActorJumpVelocity(Tolva_Vector_3());
}

float Tolva_Physics_Object::GetElasticity() const { return m_pxInstance ? m_pxInstance->GetElasticity() : 0.0f; }

void Tolva_Physics_Object::SetElasticity(float fElasticity)
{
    // Accept comes before the clamp because a NaN would pass through both comparisons. After it,
    // 1.4 becomes 1 and -0.2 becomes 0.
    if (Tolva_Physics_Object_Local::Accept(*this, fElasticity, "elasticity"))
        m_pxInstance->SetElasticity(fElasticity < 0.0f ? 0.0f : (fElasticity > 1.0f ? 1.0f : fElasticity));
}

float Tolva_Physics_Object::GetFriction() const { return m_pxInstance ? m_pxInstance->GetFriction() : 0.0f; }

void Tolva_Physics_Object::SetFriction(float fFriction)
{
    // Limited from below alone, so a friction above 1 is kept as given.
    if (Tolva_Physics_Object_Local::Accept(*this, fFriction, "friction"))
        m_pxInstance->SetFriction(fFriction < 0.0f ? 0.0f : fFriction);
}

float Tolva_Physics_Object::GetDrag() const
{
    // The body stores the share of velocity it keeps, while this interface speaks of the share
    // lost: a drag of 0.1 is held as 0.9. SetDrag and the angular pair use the same conversion.
    return m_pxInstance ? 1.0f - m_pxInstance->GetLinearDragFactor() : 0.0f;
}

void Tolva_Physics_Object::SetDrag(float fDrag)
{
    if (Tolva_Physics_Object_Local::Accept(*this, fDrag, "drag"))
        m_pxInstance->SetDrag(1.0f - fDrag);
}

float Tolva_Physics_Object::GetAngularDrag() const
{
    return m_pxInstance ? 1.0f - m_pxInstance->GetAngularDragFactor() : 0.0f;
}

void Tolva_Physics_Object::SetAngularDrag(float fDrag)
{
    if (Tolva_Physics_Object_Local::Accept(*this, fDrag, "angular drag"))
        m_pxInstance->SetAngularDrag(1.0f - fDrag);
}

float Tolva_Physics_Object::GetInvMass(bool bZeroForUnmoved) const
{
    if (!m_pxInstance)
        return 0.0f;
    // With bZeroForUnmoved, static and externally controlled bodies count as infinitely heavy
    // whatever inverse mass they store; without it the stored value is returned.
    if (bZeroForUnmoved && (m_pxInstance->IsStatic() || m_pxInstance->IsExternallyControlled()))
        return 0.0f;
    return m_pxInstance->GetInvMass();
}

void Tolva_Physics_Object::SetInvMass(float fInvMass)
{
    if (Tolva_Physics_Object_Local::Accept(*this, fInvMass, "inverse mass"))
        m_pxInstance->SetInvMass(fInvMass);
}

float Tolva_Physics_Object::GetGravityScale() const { return m_pxInstance ? m_pxInstance->GetGravityScale() : 0.0f; }

void Tolva_Physics_Object::SetGravityScale(float fScale)
{
    if (Tolva_Physics_Object_Local::Accept(*this, fScale, "gravity scale"))
        m_pxInstance->SetGravityScale(fScale);
}

Tolva_AVector3 Tolva_Physics_Object::GetGravityDirection() const
{
    // Without a body this falls back to the system-wide direction, while GetOwnGravityDirection
    // answers a default vector.
    return m_pxInstance ? m_pxInstance->GetGravityDirection() : Tolva_Physics_System::GetGravityDirection();
}

Tolva_AVector3 Tolva_Physics_Object::GetOwnGravityDirection() const
{
    return m_pxInstance ? m_pxInstance->GetOwnGravityDirection() : Tolva_AVector3();
}

void Tolva_Physics_Object::SetOwnGravityDirection(const Tolva_AVector3& rxDirection)
{
    if (Tolva_Physics_Object_Local::Accept(*this, rxDirection, "gravity direction"))
        m_pxInstance->SetOwnGravityDirection(rxDirection);
}

unsigned int Tolva_Physics_Object::GetCollisionGroups() const
{
    return m_pxInstance ? m_pxInstance->GetCollisionGroups() : 0u;
}

void Tolva_Physics_Object::SetCollisionGroups(unsigned int uGroups)
{
    if (m_pxInstance)
        m_pxInstance->SetCollisionGroups(uGroups);
}

unsigned int Tolva_Physics_Object::GetCollisionGroupsToCollideWith() const
{
    return m_pxInstance ? m_pxInstance->GetCollisionGroupsToCollideWith() : 0u;
}

void Tolva_Physics_Object::SetCollisionGroupsToCollideWith(unsigned int uGroups)
{
    if (m_pxInstance)
        m_pxInstance->SetCollisionGroupsToCollideWith(uGroups);
}

int Tolva_Physics_Object::GetHandleToIgnore() const { return m_pxInstance ? m_pxInstance->GetHandleToIgnore() : -1; }

void Tolva_Physics_Object::SetHandleToIgnore(int iHandle)
{
    if (m_pxInstance)
        m_pxInstance->SetHandleToIgnore(iHandle);
}

unsigned int Tolva_Physics_Object::GetAssociatedEntityGuid() const
{
    // The answers without a body differ: 999 here, but 0 for the guid to ignore.
    return m_pxInstance ? m_pxInstance->GetAssociatedEntityGuid() : 999u;
}

void Tolva_Physics_Object::SetAssociatedEntityGuid(unsigned int uGuid)
{
    if (m_pxInstance)
        m_pxInstance->SetAssociatedEntityGuid(uGuid);
}

unsigned int Tolva_Physics_Object::GetAssociatedEntityGuidToIgnore() const
{
    return m_pxInstance ? m_pxInstance->GetAssociatedEntityGuidToIgnore() : 0u;
}

void Tolva_Physics_Object::SetAssociatedEntityGuidToIgnore(unsigned int uGuid)
{
    if (m_pxInstance)
        m_pxInstance->SetAssociatedEntityGuidToIgnore(uGuid);
}

unsigned short Tolva_Physics_Object::GetFlagsOfPolysToIgnore() const
{
    return m_pxInstance ? m_pxInstance->GetFlagsOfPolysToIgnore() : 0;
}

void Tolva_Physics_Object::SetFlagsOfPolysToIgnore(unsigned short usFlags)
{
    if (m_pxInstance)
        m_pxInstance->SetFlagsOfPolysToIgnore(usFlags);
}

unsigned short Tolva_Physics_Object::GetNotWalkableSurfaceFlags() const
{
    return m_pxInstance ? m_pxInstance->GetNotWalkableSurfaceFlags() : 0;
}

void Tolva_Physics_Object::SetNotWalkableSurfaceFlags(unsigned short usFlags)
{
    if (m_pxInstance)
        m_pxInstance->SetNotWalkableSurfaceFlags(usFlags);
}

unsigned short Tolva_Physics_Object::GetPolyFlagsToReturnForActorCollision() const
{
    return m_pxInstance ? m_pxInstance->GetPolyFlagsToReturnForActorCollision() : 0;
}

void Tolva_Physics_Object::SetPolyFlagsToReturnForActorCollision(unsigned short usFlags)
{
    if (m_pxInstance)
        m_pxInstance->SetPolyFlagsToReturnForActorCollision(usFlags);
}

Tolva_Physics_Object::COLLISION_PROXY Tolva_Physics_Object::GetCollisionProxy() const
{
    // A plain cast between two enums, so their values must be kept in step.
    return m_pxInstance ? COLLISION_PROXY(m_pxInstance->GetCollisionProxy()) : COLLISION_PROXY_BOX;
}

void Tolva_Physics_Object::SetCollisionProxy(COLLISION_PROXY eProxy)
{
    if (!m_pxInstance || m_pxInstance->GetCollisionProxy() == eProxy)
        return;
    // The new proxy is set first because the inertia and the collision box depend on the shape;
    // the cached data is flushed last. Setting the present proxy skips all of this.
    m_pxInstance->SetCollisionProxy(eProxy);
    m_pxInstance->CalculateInvInertiaTensorDiagonal();
    m_pxInstance->SetCollisionTestAABB(false);
    m_pxInstance->FlushCachedData();
}

void Tolva_Physics_Object::SetCollisionObject(const Tolva_Collision_Object* pxObject, bool bForce)
{
    // The same collision object is recognised by its pointer, not its content, so a caller that
    // changed it in place must pass bForce to have the definition rebuilt.
    if (!m_pxInstance || (pxObject == m_pxCollisionObject && !bForce))
        return;
    m_pxCollisionObject = pxObject;
    m_pxInstance->SetDefinition(nullptr);
    // The nothrow form gives null when memory runs out, which the test below handles. The old
    // definition has been let go by then, so the body is left without one, a case the position and
    // centre-of-mass getters check for.
    Tolva_Physics_RigidBodyDefinition* const pxDefinition = new (std::nothrow) Tolva_Physics_RigidBodyDefinition(pxObject);
    if (!pxDefinition)
    {
        Tolva_CommandConsole::Printf("Physics object %d: out of memory for its shape\n", m_iHandle);
        return;
    }
    m_pxInstance->SetDefinition(pxDefinition);
    // Needs the new definition in place, so it follows SetDefinition. The definition is handed to
    // the instance and not deleted here.
    m_pxInstance->InitialiseFromDefinition();
}

const Tolva_Physics_ObjectCollisionReport* Tolva_Physics_Object::GetObjectCollisionReportList() const
{
    return m_pxInstance ? m_pxInstance->GetObjectCollisionReports() : nullptr;
}

const Tolva_Physics_EnvironmentCollisionReport* Tolva_Physics_Object::GetEnvironmentCollisionReportList() const
{
    return m_pxInstance ? m_pxInstance->GetEnvironmentCollisionReports() : nullptr;
}

// One pointer in the body serves both the frame it rests in and the frame it provides;
// uFLAG_PROVIDES_REST_FRAME tells them apart. A body that provides a frame therefore does not
// count as having one.
bool Tolva_Physics_Object::HasRestFrame() const
{
    return m_pxInstance && m_pxInstance->GetRestFrame() && !HasFlag(Tolva_Physics_RigidBodyInstance::uFLAG_PROVIDES_REST_FRAME);
}

// The other half of HasRestFrame: the pointer is returned just when the flag says the body
// provides the frame. It relies on HasFlag being false without a body.
Tolva_Physics_RestFrame* Tolva_Physics_Object::GetOwnedRestFrame() const
{
    return HasFlag(Tolva_Physics_RigidBodyInstance::uFLAG_PROVIDES_REST_FRAME) ? m_pxInstance->GetRestFrame() : nullptr;
}

bool Tolva_Physics_Object::HasMatchingRestFrame(const Tolva_Physics_RestFrame* pxFrame) const
{
    return pxFrame && HasRestFrame() && m_pxInstance->GetRestFrame() == pxFrame;
}

// An other object that provides no frame yields null, which HasMatchingRestFrame answers with
// false. Asking an object about itself is false too, since a provider has no rest frame by
// HasRestFrame.
bool Tolva_Physics_Object::HasRestFrameFrom(const Tolva_Physics_Object* pxOther) const
{
    return pxOther && HasMatchingRestFrame(pxOther->GetOwnedRestFrame());
}
