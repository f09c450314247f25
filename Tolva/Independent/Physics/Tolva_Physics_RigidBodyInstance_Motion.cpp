// Rigid-body motion through one fixed step, orientation limits, sleep, and
// the contact flags that motion and contacts set.
#include "Tolva/Independent/Physics/Tolva_Physics_RigidBodyInstance.h"

#include "Tolva/Independent/Core/Tolva_Quat.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Physics/Tolva_Physics_RigidBodyDefinition.h"
#include "Tolva/Independent/Physics/Tolva_Physics_SphereGroup.h"
#include "Tolva/Independent/Physics/Tolva_Physics_System.h"

#include <cmath>

namespace Tolva_Physics_RigidBodyInstance_Motion_Local
{
namespace
{
// cos 45 degrees: a normal this close to straight against gravity is a floor.
constexpr float fFLOOR_COSINE = 0.70710677f;
constexpr float fENVIRONMENT_CACHE_MARGIN = 0.1f;
// A swept body may end this far past the sweep's free distance: the
// contacts then find it touching rather than a hair away.
constexpr float fSWEEP_ALLOWANCE = 0.01f;
// Bodies thinner than this are swept whenever they move, with no allowance.
constexpr float fTHIN_HALF_EXTENT = 0.01f;
// sin 11.25 degrees: the largest vector part of the limited tilt (22.5 degrees).
constexpr float fTILT_LIMIT = 0.1950903f;
// cos 50 and sin 50 degrees: vehicles within 50 degrees of upright are left.
constexpr float fUPRIGHT_COSINE = 0.6427876f;
constexpr float fUPRIGHT_SINE = 0.7660444f;
constexpr float fUPRIGHT_RATE = 0.006f;
// Still: moving less than 0.005 per step at game time scale 1 and turning
// slower than 0.005 radians per step.
constexpr float fSTILL_DISTANCE = 0.005f;
constexpr float fSTILL_ANGULAR_SQD = 2.5e-5f;
constexpr float fSLEEP_DELAY = 0.75f;
constexpr float fLONG_SLEEP_DELAY = 1.25f;
// Flags that last one frame; the frame's first step clears them.
constexpr uint32_t uFLAGS_PER_FRAME =
    Tolva_Physics_RigidBodyInstance::uFLAG_WAS_IN_CONTACT_WITH_FLOOR |
    Tolva_Physics_RigidBodyInstance::uFLAG_IN_CONTACT_WITH_FLOOR | Tolva_Physics_RigidBodyInstance::uFLAG_HAS_HIT_SOMETHING |
    Tolva_Physics_RigidBodyInstance::uFLAG_HAS_HIT_OBJECT | Tolva_Physics_RigidBodyInstance::uFLAG_SUPPORTED;

// False also for a vector of finite numbers whose square overflows.
bool HasFiniteLength(const Tolva_AVector3& rxVector)
{
    return std::isfinite(rxVector.MagnitudeSqd());
}

// Turns the axes by the small rotation vector (first order), then makes them
// orthonormal again from y: y normalised, z square to y and normalised,
// x = y x z. Zero-length axes are left unnormalised.
void TurnOrientation(Tolva_AMatrix3x3& rxOrientation, const Tolva_AVector3& rxRotation)
{
    // x follows from y and z, so it is not turned itself.
    Tolva_AVector3& rxY = rxOrientation.row[1];
    Tolva_AVector3& rxZ = rxOrientation.row[2];
    rxY += rxRotation.Cross(rxY);
    rxZ += rxRotation.Cross(rxZ);
    rxY.Normalise();
    rxZ -= rxY * rxZ.Dot(rxY);
    rxZ.Normalise();
    rxOrientation.row[0] = rxY.Cross(rxZ);
}

// Heading only: y straight up the world's y, the local z (or, when z lies
// along y, the local x) kept in its heading.
void KeepHeadingOnly(Tolva_AMatrix3x3& rxOrientation)
{
    Tolva_AVector3* const pxRow = rxOrientation.row;
    pxRow[1] = Tolva_AVector3(0.0f, 1.0f, 0.0f);
    Tolva_AVector3 xFlat(pxRow[2].x, 0.0f, pxRow[2].z);
    if (xFlat.Normalise() > 0.0f)
    {
        pxRow[2] = xFlat;
        pxRow[0] = Tolva_AVector3(xFlat.z, 0.0f, -xFlat.x);
        return;
    }
    xFlat = Tolva_AVector3(pxRow[0].x, 0.0f, pxRow[0].z);
    xFlat.Normalise();
    pxRow[0] = xFlat;
    pxRow[2] = Tolva_AVector3(-xFlat.z, 0.0f, xFlat.x);
}

float Clamp(float f, float fLimit) { return f < -fLimit ? -fLimit : (f > fLimit ? fLimit : f); }

// The tilt away from the world's y replaced by the same tilt held to 22.5
// degrees; the heading stays.
void LimitTilt(Tolva_AMatrix3x3& rxOrientation)
{
    const Tolva_Quat xTilt = Tolva_Quat::RotationFromAToB(Tolva_AVector3(0.0f, 1.0f, 0.0f), rxOrientation.row[1]);
    Tolva_Quat xLimited(Clamp(xTilt.x, fTILT_LIMIT), Clamp(xTilt.y, fTILT_LIMIT), Clamp(xTilt.z, fTILT_LIMIT), 0.0f);
    xLimited.w = std::sqrt(1.0f - xLimited.x * xLimited.x - xLimited.y * xLimited.y - xLimited.z * xLimited.z);
    for (Tolva_AVector3& rxRow : rxOrientation.row)
        rxRow = xLimited.Rotate(xTilt.RotateByInverse(rxRow));
}

// A vehicle tipped more than 50 degrees from gravity turns back towards it
// at a rate that grows with the steps actors take this frame.
void Upright(Tolva_AMatrix3x3& rxOrientation)
{
    const Tolva_AVector3& rxGravity = Tolva_Physics_System::GetGravityDirection();
    const float fCosine = rxGravity.Dot(rxOrientation.row[1]);
    if (fCosine >= fUPRIGHT_COSINE)
        return;
    const Tolva_Quat xTipped = Tolva_Quat::RotationFromAToB(rxGravity, rxOrientation.row[1]);
    Tolva_AVector3 xAxis(xTipped.x, xTipped.y, xTipped.z);
    if (!(xAxis.Normalise() > 0.0f))
        return;
    float fRate = Tolva_Physics_System::GetGameTimeScale() * fUPRIGHT_RATE * Tolva_Physics_System::GetActorTimeDelta();
    fRate = fRate > 0.0f ? fRate : 0.0f;
    const float fLeft = (fUPRIGHT_COSINE - fCosine) / fUPRIGHT_SINE;
    const float fStep = 0.5f * (fRate < fLeft ? fRate : fLeft);
    const Tolva_Quat xTurn(xAxis.x * fStep, xAxis.y * fStep, xAxis.z * fStep, std::sqrt(1.0f - fStep * fStep));
    for (Tolva_AVector3& rxRow : rxOrientation.row)
        rxRow = xTurn.RotateByInverse(rxRow);
}

float Smallest(const Tolva_AVector3& rxVector)
{
    const float fXY = rxVector.x < rxVector.y ? rxVector.x : rxVector.y;
    return fXY < rxVector.z ? fXY : rxVector.z;
}

float Largest(const Tolva_AVector3& rxVector)
{
    const float fXY = rxVector.x > rxVector.y ? rxVector.x : rxVector.y;
    return fXY > rxVector.z ? fXY : rxVector.z;
}
} // namespace
} // namespace Tolva_Physics_RigidBodyInstance_Motion_Local

void Tolva_Physics_RigidBodyInstance::MoveBase()
{
    using namespace Tolva_Physics_RigidBodyInstance_Motion_Local;
    if (!m_pxDefinition)
        return;
    // Where the mesh was before this move: contact generation follows each
    // vertex from there.
    const Tolva_Physics_RigidBody_ObjectMesh* const pxMesh = m_pxDefinition->GetObjectMesh();
    if (pxMesh && m_pxPreviousWorldVertices)
    {
        if (!m_bRenderingPositionValid)
            CalculateRenderingPosition();
        for (uint32_t u = 0; u < pxMesh->m_uNumVertices; ++u)
            m_pxPreviousWorldVertices[u] = m_xPosition + m_xState.m_xOrientation.Transform(pxMesh->m_pxVertices[u]);
    }
    if (Tolva_Physics_System::IsFirstUpdateThisFrame())
    {
        const uint32_t uWasOnFloor = (m_uFlags & uFLAG_IN_CONTACT_WITH_FLOOR) ? uFLAG_WAS_IN_CONTACT_WITH_FLOOR : 0u;
        m_uFlags = (m_uFlags & ~uFLAGS_PER_FRAME) | uWasOnFloor;
    }
    if (!(m_uFlags & uFLAG_EXTERNALLY_CONTROLLED) && !m_bFrozen)
    {
        MoveWithRestFrame();
        const float fTimeScale = Tolva_Physics_System::GetGameTimeScale();
        UpdateGameTimeScaledDrag();
        Tolva_AVector3 xLinear = m_xState.m_xLinearVelocity * m_fScaledLinearDragFactor + m_xVelocityChange * fTimeScale;
        Tolva_AVector3 xAngular = m_xState.m_xAngularVelocity * m_fScaledAngularDragFactor;
        // A velocity whose square overflows is as bad as one that is not a
        // number: the direction and the turned axes would come out as NaN.
        if (!HasFiniteLength(xLinear * fTimeScale) || !HasFiniteLength(xAngular * fTimeScale))
        {
            // Once in the state, such a velocity would spread through the
            // orientation, the boxes and every body the body touches.
            Tolva_CommandConsole::Printf("Physics body %d: velocity is not a finite number; the body is stopped "
                                         "where it is\n", m_iHandle);
            xLinear = Tolva_AVector3();
            xAngular = Tolva_AVector3();
        }
        m_xState.m_xLinearVelocity = xLinear;
        m_xState.m_xAngularVelocity = xAngular;

        Tolva_AVector3 xDirection = xLinear * fTimeScale;
        float fDistance = xDirection.NormaliseReturningMagnitude();
        if (m_uReactionFlags & uREACT_TO_ENVIRONMENT)
        {
            const Tolva_AVector3 xHalf = m_pxDefinition->GetHalfExtents();
            const float fThinnest = Smallest(xHalf);
            const bool bThin = fThinnest < fTHIN_HALF_EXTENT;
            // A body moving less than its thinnest half extent cannot pass
            // through anything: contacts catch it.
            if (fDistance > (bThin ? 0.0f : fThinnest))
            {
                const Tolva_AVector3& rxFrom = m_xState.m_xCentreOfMass;
                const Tolva_AVector3 xTo = rxFrom + xDirection * fDistance;
                const float fGrow = Largest(xHalf);
                m_xCollisionTestAABB = Tolva_Bounding_Box(
                    std::fmin(rxFrom.x, xTo.x) - fGrow, std::fmax(rxFrom.x, xTo.x) + fGrow,
                    std::fmin(rxFrom.y, xTo.y) - fGrow, std::fmax(rxFrom.y, xTo.y) + fGrow,
                    std::fmin(rxFrom.z, xTo.z) - fGrow, std::fmax(rxFrom.z, xTo.z) + fGrow);
                NoteCollisionTestAABBWritten();
                m_xEnvironmentCache.Update(m_xCollisionTestAABB, fENVIRONMENT_CACHE_MARGIN);
                Tolva_AVector3 xContact;
                unsigned int uFace = 0;
                bool bEdge = false;
                const float fFree = Tolva_Physics_SphereGroup(*this).SweptSpheresVsEnvironment(
                    xDirection, fDistance, m_xEnvironmentCache, xContact, uFace, bEdge);
                const float fAllowed = fFree + (bThin ? 0.0f : fSWEEP_ALLOWANCE);
                if (fAllowed < fDistance)
                {
                    fDistance = fAllowed;
                    m_uFlags |= uFLAG_HAS_HIT_SOMETHING;
                }
            }
        }
        m_xState.m_xPreviousCentreOfMass = m_xState.m_xCentreOfMass;
        m_xState.m_xCentreOfMass += xDirection * fDistance;
        m_bRenderingPositionValid = false;
        TurnOrientation(m_xState.m_xOrientation, xAngular * fTimeScale);
        HandleOrientationConstraints();
        CalculateWorldInvInertiaTensor();
    }
    SetCollisionTestAABB(false);
}

void Tolva_Physics_RigidBodyInstance::Integrate(const Tolva_AVector3& rxDisplacement, const Tolva_AVector3& rxRotation)
{
    using namespace Tolva_Physics_RigidBodyInstance_Motion_Local;
    if (!HasFiniteLength(rxDisplacement) || !HasFiniteLength(rxRotation))
    {
        Tolva_CommandConsole::Printf("Physics body %d: move is not a finite number; refused\n", m_iHandle);
        return;
    }
    m_xState.m_xCentreOfMass += rxDisplacement;
    TurnOrientation(m_xState.m_xOrientation, rxRotation);
    HandleOrientationConstraints();
    CalculateWorldInvInertiaTensor();
    m_bRenderingPositionValid = false;
}

void Tolva_Physics_RigidBodyInstance::Freeze()
{
    if (!Tolva_IsFinite(m_xState.m_xCentreOfMass))
        m_xState.m_xCentreOfMass = Tolva_IsFinite(m_xState.m_xPreviousCentreOfMass) ? m_xState.m_xPreviousCentreOfMass
                                                                                  : Tolva_AVector3();
    m_xState.m_xPreviousCentreOfMass = m_xState.m_xCentreOfMass;
    if (!Tolva_IsFinite(m_xState.m_xOrientation))
        m_xState.m_xOrientation.SetIdentity();
    m_bFrozen = true;
    m_fInvMass = 0.0f;
    m_xInvInertiaTensorDiagonal = Tolva_AVector3();
    m_xState.m_xWorldInvInertiaTensor = Tolva_AMatrix3x3(Tolva_AVector3(), Tolva_AVector3(), Tolva_AVector3());
    m_xState.m_xLinearVelocity = Tolva_AVector3();
    m_xState.m_xAngularVelocity = Tolva_AVector3();
    m_xVelocityChange = Tolva_AVector3();
    m_bRenderingPositionValid = false;
    Tolva_CommandConsole::Printf("Physics body %d: its motion is not a finite number; the body is frozen where it "
                                 "is\n", m_iHandle);
}

void Tolva_Physics_RigidBodyInstance::HandleOrientationConstraints()
{
    using namespace Tolva_Physics_RigidBodyInstance_Motion_Local;
    constexpr uint32_t uAXIS_CONSTRAINTS = uFLAG_AXIS_NO_ROTATION | uFLAG_AXIS_UPRIGHT | uFLAG_AXIS_LIMITED_TILT;
    if (!(m_uFlags & (uAXIS_CONSTRAINTS | uFLAG_ACTOR_MOVES_AS_VEHICLE)))
        return;
    Tolva_AMatrix3x3& rxOrientation = m_xState.m_xOrientation;
    const Tolva_AMatrix3x3 xBefore = rxOrientation;
    if (m_uFlags & uFLAG_AXIS_NO_ROTATION)
        rxOrientation.SetIdentity();
    else if (m_uFlags & uFLAG_AXIS_UPRIGHT)
        KeepHeadingOnly(rxOrientation);
    else if (m_uFlags & uFLAG_AXIS_LIMITED_TILT)
        LimitTilt(rxOrientation);
    else if ((m_uFlags & uFLAG_ACTOR_MOVES_AS_VEHICLE) && Tolva_Physics_System::GetUseNewVehicleMethod())
        Upright(rxOrientation);
    else
        return;
    if (rxOrientation != xBefore)
        m_bRenderingPositionValid = false;
}

bool Tolva_Physics_RigidBodyInstance::IsWideAwake() const
{
    using namespace Tolva_Physics_RigidBodyInstance_Motion_Local;
    if (IsStatic())
        return false;
    if ((m_uFlags & uFLAG_KEPT_AWAKE) || m_pxRestFrame)
        return true;
    return m_fSleepTime < ((m_uReactionFlags & uREACT_LONG_SLEEP_DELAY) ? fLONG_SLEEP_DELAY : fSLEEP_DELAY);
}

void Tolva_Physics_RigidBodyInstance::CheckSleepStatus()
{
    using namespace Tolva_Physics_RigidBodyInstance_Motion_Local;
    if (IsAsleep())
        return;
    const float fTimeScale = Tolva_Physics_System::GetGameTimeScale();
    const Tolva_AVector3 xMoved = m_xState.m_xCentreOfMass - m_xState.m_xPreviousCentreOfMass;
    const float fStill = fSTILL_DISTANCE * fTimeScale;
    if (xMoved.MagnitudeSqd() < fStill * fStill && m_xState.m_xAngularVelocity.MagnitudeSqd() < fSTILL_ANGULAR_SQD)
    {
        m_fSleepTime += Tolva_Physics_System::GetPhysicsTime() * fTimeScale;
        m_uFlags |= uFLAG_STILL;
    }
    else
    {
        m_fSleepTime = 0.0f;
        m_uFlags &= ~uFLAG_STILL;
    }

    // A constrained body waits longer, except once it has settled: a step
    // down along gravity after a step that did not rise.
    if (m_xConstraints.IsEmpty())
        m_uReactionFlags &= ~uREACT_LONG_SLEEP_DELAY;
    else
    {
        m_uReactionFlags |= uREACT_LONG_SLEEP_DELAY;
        const float fAlongGravity = xMoved.Dot(GetGravityDirection());
        if ((m_uReactionFlags & uREACT_NOT_RISING) && fAlongGravity <= 0.0f)
            m_uReactionFlags &= ~uREACT_LONG_SLEEP_DELAY;
        if (fAlongGravity >= 0.0f)
            m_uReactionFlags |= uREACT_NOT_RISING;
        else
            m_uReactionFlags &= ~uREACT_NOT_RISING;
    }

    // A static body is never wide awake: it always goes back to sleep. One
    // that stays awake keeps its constraints due for the next step.
    if (IsWideAwake())
    {
        WakeConstraints();
        return;
    }
    m_xActorJumpVelocity = Tolva_AVector3();
    m_xState.m_xLinearVelocity = Tolva_AVector3();
    m_xState.m_xAngularVelocity = Tolva_AVector3();
    FlushCachedData();
    m_uFlags |= uFLAG_ASLEEP;
    m_uReactionFlags &= ~(uREACT_LONG_SLEEP_DELAY | uREACT_NOT_RISING);
}

void Tolva_Physics_RigidBodyInstance::RegisterCollision(const Tolva_AVector3& rxNormal)
{
    using namespace Tolva_Physics_RigidBodyInstance_Motion_Local;
    uint32_t uFlags = uFLAG_HAS_HIT_SOMETHING;
    if (rxNormal.Dot(GetGravityDirection()) < -fFLOOR_COSINE)
        uFlags |= uFLAG_IN_CONTACT_WITH_FLOOR | uFLAG_SUPPORTED;
    OrFlags(uFlags);
}

void Tolva_Physics_RigidBodyInstance::TurnByRotationVector(const Tolva_AVector3& rxRotation)
{
    Tolva_Physics_RigidBodyInstance_Motion_Local::TurnOrientation(m_xState.m_xOrientation, rxRotation);
}
