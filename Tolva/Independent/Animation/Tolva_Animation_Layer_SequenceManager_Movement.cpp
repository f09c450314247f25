// The sequence manager's movement: where an animation state puts its owner
// and which way it faces, from the state's interpolation settings and the
// clip's root motion. Runs in the handler's update on one worker at a time;
// reads only the owner, its animation and the clip table.
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_SequenceManager.h"

#include "Tolva/Independent/Animation/Tolva_AnimLayer_SequenceData.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_FullBodyData.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_Handler.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_MovementHelper.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_System.h"
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Entity/PhysicalObject/Moves/Tolva_MoveData.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_ClientEntity_PhysicalObject.h"

#include <algorithm>
#include <cmath>

namespace Tolva_Animation_Layer_SequenceManager_Movement_Local
{
namespace
{
// Blends two root-motion rotations by w. Rotations that are nearly
// orthogonal have no meaningful sign to follow, so they blend by sine
// weights, falling back to the difference when the sum turns too far.
Tolva_Quat BlendRotations(Tolva_Quat const& rxA, Tolva_Quat const& rxB, float fWeight)
{
    // A quaternion and its negative are the same rotation, so a negative dot means the plain sum
    // would go the long way round. Negating the second weight keeps the blend on the short side:
    // with a dot of -0.9 and a weight of 0.25 the sum is 0.75 A - 0.25 B, then normalised.
    float const fDot = rxA.Dot(rxB);
    if (std::fabs(fDot) > 0.001f)
        return (rxA * (1.0f - fWeight) + rxB * (fDot < 0.0f ? -fWeight : fWeight)).GetNormalised();
    // A dot near zero puts the two rotations about half a circle apart, where either direction is
    // as short. The sine weights run from (1, 0) at weight 0 to (0, 1) at weight 1, and both are
    // about 0.707 at 0.5.
    float const fHalfPi = 1.5707964f;
    float const fS0 = std::sin((1.0f - fWeight) * fHalfPi);
    float const fS1 = std::sin(fWeight * fHalfPi);
    Tolva_Quat xSum = (rxA * fS0 + rxB * fS1).GetNormalised();
    // w is the cosine of half the angle, so below 0.7071 in size the sum turns by more than 90
    // degrees in total.
    if (std::fabs(xSum.w) < 0.70710677f)
        xSum = (rxA * fS0 - rxB * fS1).GetNormalised();
    return xSum;
}

// The seconds over which two clips' turns are sampled to blend them.
constexpr float kfAngularSampleTime = 0.05f;

// The engine's up is -y: turns of half a circle or more go about it.
constexpr Tolva_Vector_3 kxPreferredTurnAxis{0.0f, -1.0f, 0.0f};

// SetInterpolationParams ORs these into the flags an interpolation already has, so other bits
// survive.
constexpr uint16_t kuRunningInterpolationFlags = Tolva_MoveData_Interpolation::kuFlagStarted | Tolva_MoveData_Interpolation::kuFlagEnabled |
                                                 Tolva_MoveData_Interpolation::kuFlagDurationBased;
} // namespace
} // namespace Tolva_Animation_Layer_SequenceManager_Movement_Local

using namespace Tolva_Animation_Layer_SequenceManager_Movement_Local;

// ---------------------------------------------------------------------------
// Root motion.
bool Tolva_Animation_Layer_SequenceManager::CalcMovementOffset(float const* pfParametricTime, Tolva_Vector_3* pxPosition,
                                                               Tolva_Quat* pxRotation) const
{
    // The outputs are set before anything can fail, so a false return still leaves no movement and
    // no turn. UpdateCurrentLMSO ignores the result and depends on this.
    if (pxPosition)
        *pxPosition = Tolva_Vector_3(0.0f, 0.0f, 0.0f);
    if (pxRotation)
        *pxRotation = Tolva_Quat();
    Tolva_Animation_Layer_MovementHelper xView(m_pxOwnerHandler, pfParametricTime);
    if (!xView.Initialise() || !xView.IsValid())
        return false;
    Tolva_Vector_3 axPositions[2];
    Tolva_Quat axRotations[2];
    if (!xView.IsBlended())
    {
        // The helper writes to locals first, so a failed read cannot disturb the defaults already
        // placed in the outputs.
        if (!xView.GetMoveOffset(0, axPositions[0], axRotations[0]))
            return false;
        if (pxPosition)
            *pxPosition = axPositions[0];
        if (pxRotation)
            *pxRotation = axRotations[0];
        return true;
    }
    // Both clips are read before either result is tested, so the blend is refused only when
    // neither has an offset.
    bool const bFirst = xView.GetMoveOffset(0, axPositions[0], axRotations[0]);
    bool const bSecond = xView.GetMoveOffset(1, axPositions[1], axRotations[1]);
    if (!bFirst && !bSecond)
        return false;
    float const fWeight = xView.GetBlendWeight();
    // The weight belongs to the second clip: offsets of 4 and 8 along an axis at weight 0.25 give
    // 3 + 2 = 5.
    if (pxPosition)
        *pxPosition = axPositions[0] * (1.0f - fWeight) + axPositions[1] * fWeight;
    if (pxRotation)
        *pxRotation = BlendRotations(axRotations[0], axRotations[1], fWeight);
    return true;
}

bool Tolva_Animation_Layer_SequenceManager::CalcVelocity(float const* pfParametricTime, Tolva_Vector_3& rxVelocity) const
{
    // The result is the clip's own velocity, not yet turned into the world;
    // CalculateSequenceVelocity does that for the sequence's movement.
    rxVelocity = Tolva_Vector_3(0.0f, 0.0f, 0.0f);
    Tolva_Animation_Layer_MovementHelper xView(m_pxOwnerHandler, pfParametricTime);
    if (!xView.Initialise() || !xView.IsValid())
        return false;
    if (!xView.IsBlended())
        return xView.GetVelocity(0, rxVelocity);
    Tolva_Vector_3 xA, xB;
    bool const bFirst = xView.GetVelocity(0, xA);
    bool const bSecond = xView.GetVelocity(1, xB);
    float const fWeight = xView.GetBlendWeight();
    rxVelocity = xA * (1.0f - fWeight) + xB * fWeight;
    return bFirst || bSecond;
}

bool Tolva_Animation_Layer_SequenceManager::CalcAngularVelocity(float const* pfParametricTime, Tolva_Vector_3& rxAxis, float& rfRate) const
{
    rxAxis = Tolva_Vector_3(0.0f, 0.0f, 0.0f);
    rfRate = 0.0f;
    Tolva_Animation_Layer_MovementHelper xView(m_pxOwnerHandler, pfParametricTime);
    if (!xView.Initialise() || !xView.IsValid())
        return false;
    if (!xView.IsBlended())
        return xView.GetAngularVelocity(0, rxAxis, rfRate);
    // Two axes and rates cannot be averaged directly, so each clip's turn over the sample time is
    // taken as a quaternion, the quaternions are blended, and the result is converted back to an
    // axis and a rate.
    Tolva_Quat xA, xB;
    bool const bFirst = xView.GetAngularVelocity(0, xA, kfAngularSampleTime);
    bool const bSecond = xView.GetAngularVelocity(1, xB, kfAngularSampleTime);
    if (!bFirst && !bSecond)
        return false;
    float const fWeight = xView.GetBlendWeight();
    // This uses the sign rule of BlendRotations without its near-orthogonal case: two turns would
    // have to differ by half a circle within 0.05 seconds, about 63 radians a second, to reach it.
    Tolva_Quat const xBlend = (xA * (1.0f - fWeight) + xB * (xA.Dot(xB) < 0.0f ? -fWeight : fWeight)).GetNormalised();
    // ToRotation fills the axis and returns the angle in radians; a blended turn of 0.1 over 0.05
    // seconds is a rate of 2 radians a second.
    rfRate = xBlend.ToRotation(rxAxis) / kfAngularSampleTime;
    return true;
}

// ---------------------------------------------------------------------------
// The owner.
void Tolva_Animation_Layer_SequenceManager::GetOwnerPosOriVel(Tolva_Vector_3& rxPosition, Tolva_Quat& rxOrientation,
                                                              Tolva_Vector_3& rxVelocity) const
{
    // A missing handler and a handler without an owner are treated alike, so callers need no check
    // of their own.
    Tolva_ClientEntity_PhysicalObject const* const pxOwner = m_pxOwnerHandler ? m_pxOwnerHandler->GetFullBodyData().GetOwner() : nullptr;
    if (!pxOwner)
    {
        rxPosition = rxVelocity = Tolva_Vector_3(0.0f, 0.0f, 0.0f);
        rxOrientation = Tolva_Quat();
        return;
    }
    rxPosition = pxOwner->GetCurrentPosition();
    pxOwner->GetCurrentVelocity(rxVelocity);
    rxOrientation = Tolva_Quat(pxOwner->GetCurrentOrientation());
}

void Tolva_Animation_Layer_SequenceManager::GetCurrentOrientation(Tolva_Matrix_3x3& rxOrientation) const
{
    m_xCurrentOrientation.ToMatrix(rxOrientation);
}

void Tolva_Animation_Layer_SequenceManager::SetInitialPosition(Tolva_Vector_3 const& rxPosition)
{
    // Current moves together with initial, since UpdateVelocityFromPosition measures from the
    // current position and would otherwise read the placement as motion. An existing interpolation
    // is not told here; it takes the initial position when SetInterpolationParams next runs.
    m_xInitialPosition = m_xPreviousPosition = m_xCurrentPosition = rxPosition;
    SetDataChanged();
}

void Tolva_Animation_Layer_SequenceManager::SetInitialOrientation(Tolva_Quat const& rxOrientation)
{
    m_xInitialOrientation = m_xPreviousOrientation = m_xCurrentOrientation = rxOrientation;
    SetDataChanged();
}

void Tolva_Animation_Layer_SequenceManager::SetInitialVelocity(Tolva_Vector_3 const& rxVelocity)
{
    m_xInitialVelocity = m_xCurrentVelocity = rxVelocity;
    SetDataChanged();
}

void Tolva_Animation_Layer_SequenceManager::SetCurrentVelocity(Tolva_Vector_3 const& rxVelocity)
{
    // The initial velocity stays as it was, unlike in SetInitialVelocity.
    m_xCurrentVelocity = rxVelocity;
    SetDataChanged();
}

// ---------------------------------------------------------------------------
// Entering and leaving an animation state.
void Tolva_Animation_Layer_SequenceManager::EnterAnimStateMovement()
{
    // Offsets of the previous state must not leak into this one, so they are cleared for fresh and
    // restored states alike.
    m_xCurrentOffsetPosition = m_xFinalOffsetPosition = Tolva_Vector_3(0.0f, 0.0f, 0.0f);
    m_xCurrentOffsetRotation = m_xFinalOffsetRotation = Tolva_Quat();
    // A restored state skips the block below, because rebuilding the interpolations and re-reading
    // the owner would overwrite what the restore put in place.
    bool const bRestoring = (m_uChangeFlags & CHANGE_RESTORING) != 0;
    if (!bRestoring)
    {
        DestroyInterpolators();
        Tolva_Vector_3 xPosition, xVelocity;
        Tolva_Quat xOrientation;
        GetOwnerPosOriVel(xPosition, xOrientation, xVelocity);
        // The interpolations must exist before the handover tests below, which use the pointers to
        // decide where the starting values come from.
        CreateInterpolators();
        // A chain of animation states hands its motion on, so the owner
        // moves on without a jump to where it stood.
        bool const bHandedOver = HasStateFlag(STATE_HANDED_OVER);
        // Position and facing are decided separately. In a handed-over state with only a position
        // interpolation, the position continues from the chain while the facing is read from the
        // owner again.
        if (bHandedOver && m_pxPositionInterpolation)
        {
            m_xInitialPosition = m_xCurrentPosition;
            m_xInitialVelocity = m_xCurrentVelocity;
        }
        else
        {
            m_xInitialPosition = m_xPreviousPosition = m_xCurrentPosition = xPosition;
            m_xInitialVelocity = m_xCurrentVelocity = xVelocity;
        }
        if (bHandedOver && m_pxOrientationInterpolation)
            m_xInitialOrientation = m_xCurrentOrientation;
        else
            m_xInitialOrientation = m_xPreviousOrientation = m_xCurrentOrientation = xOrientation;
    }
    // A restored state takes the owner over too (its settings came with the
    // packed state), so every exit finds it taken.
    if (m_uPositionMode == 2)
        ActivateExternalControlPhysics();
    StartAnimation();
    // The negative duration asks for the time to be worked out from the settings and the
    // controller. A restored state is left out because its starts and targets would be reset. When
    // the sequence data refuses, the state is left at once through OnExitAnimState.
    if (!bRestoring && (m_pxPositionInterpolation || m_pxOrientationInterpolation) && !SetInterpolationParams(-1.0f))
    {
        OnExitAnimState();
        return;
    }
}

void Tolva_Animation_Layer_SequenceManager::ExitAnimStateMovement()
{
    // The place reached becomes the start for whatever follows; a handed-over state picks it up
    // from the current values. This has to happen while the interpolations still exist, since the
    // pointers tell which parts the state was moving.
    if (m_pxPositionInterpolation)
    {
        m_xPreviousPosition = m_xInitialPosition = m_xCurrentPosition;
        m_xInitialVelocity = m_xCurrentVelocity;
    }
    if (m_pxOrientationInterpolation)
        m_xInitialOrientation = m_xPreviousOrientation = m_xCurrentOrientation;
    FinishAnimation();
    DestroyInterpolators();
    if (m_uPositionMode == 2)
        DeactivateExternalControlPhysics();
    // The settings go last, because the test just above still needs the position mode to release
    // the owner that entry took over.
    ClearInterpolationSettings();
}

float Tolva_Animation_Layer_SequenceManager::GetRemainingInterpolationDuration() const
{
    float fParametricTime = 0.0f;
    float fDuration = 0.0f;
    // An explicit duration wins over the controller's, and either is scaled by the part of the
    // clip still to play. At parametric time 0.25 a setting of 0.4 gives 0.3 seconds, and a 2
    // second clip without a setting gives 1.5. Without a controller the setting counts in full,
    // and with neither the result is 0.
    bool const bController = m_pxOwnerHandler &&
                            Tolva_Animation_Layer_SequenceNeighbours::s_xInstalled.pfnGetControllerTiming(*m_pxOwnerHandler, fParametricTime, fDuration);
    float const fTotal = m_fInterpolationDuration > 0.0f ? m_fInterpolationDuration : (bController ? fDuration : 0.0f);
    return fTotal * (bController ? 1.0f - fParametricTime : 1.0f);
}

bool Tolva_Animation_Layer_SequenceManager::SetInterpolationParams(float fDuration)
{
    // Sequence data replaces the default set-up completely, and its answer is passed on; the code
    // below cannot return false.
    if (m_pxSequenceData)
        return m_pxSequenceData->SetInterpolationParams(*this, m_pxPositionInterpolation, m_pxOrientationInterpolation, fDuration);
    // Zero and negative durations both mean "work it out".
    float const fSeconds = fDuration > 0.0f ? fDuration : GetRemainingInterpolationDuration();
    if (Tolva_MoveData_PositionInterpolation* const px = m_pxPositionInterpolation)
    {
        // The target defaults to the start, which holds the owner in place. Offset mode 2 adds the
        // clip's final offset, turned by the initial facing: from (1, 0, 0) with an identity
        // facing, an offset of (0, 0, 2) targets (1, 0, 2). The final offset therefore has to be
        // filled in before this runs.
        Tolva_Vector_3 xTarget = m_xInitialPosition;
        if (m_uPositionOffsetMode == 2)
            xTarget = m_xInitialPosition + m_xInitialOrientation.Rotate(m_xFinalOffsetPosition);
        px->SetFlags(static_cast<uint16_t>(px->GetFlags() | kuRunningInterpolationFlags));
        px->SetStartAndCurrent(m_xInitialPosition);
        px->SetTarget(xTarget);
        px->SetDuration(fSeconds);
    }
    if (Tolva_MoveData_OrientationInterpolation* const px = m_pxOrientationInterpolation)
    {
        // The offset is multiplied on the right, so it turns within the frame of the initial
        // facing, not about world axes.
        Tolva_Quat xTarget = m_xInitialOrientation;
        if (m_uOrientationOffsetMode == 2)
            xTarget = m_xInitialOrientation * m_xFinalOffsetRotation;
        px->SetPreferredAxis(kxPreferredTurnAxis);
        px->SetFlags(static_cast<uint16_t>(px->GetFlags() | kuRunningInterpolationFlags));
        px->SetStartAndCurrent(m_xInitialOrientation);
        px->SetTarget(xTarget);
        px->SetDuration(fSeconds);
    }
    return true;
}

// ---------------------------------------------------------------------------
// Starting and finishing the interpolations.
bool Tolva_Animation_Layer_SequenceManager::IsReadyToStart(Tolva_MoveData const& rxData) const
{
    // A part that has already started is never started again, so CheckStatesToStart can ask on
    // every frame.
    if (!rxData.HasNotStarted())
        return false;
    switch (rxData.GetStartCondition())
    {
    case Tolva_MoveData::START_AT_ONCE:
        return true;
    // A missing counterpart counts as finished; otherwise a state with only one interpolation
    // could wait forever.
    case Tolva_MoveData::START_AFTER_ORIENTATION:
        return !m_pxOrientationInterpolation || m_pxOrientationInterpolation->IsFinished();
    case Tolva_MoveData::START_AFTER_POSITION:
        return !m_pxPositionInterpolation || m_pxPositionInterpolation->IsFinished();
    case Tolva_MoveData::START_AFTER_ANIMATION:
        return GetAnimationRunState() == RUN_FINISHED;
    default:
        return false;
    }
}

void Tolva_Animation_Layer_SequenceManager::CheckStatesToStart()
{
    // A part that finishes during this frame's updates releases the one waiting for it at the next
    // check, not within the same step.
    if (m_pxPositionInterpolation && IsReadyToStart(*m_pxPositionInterpolation))
        StartPositionInterpolation();
    if (m_pxOrientationInterpolation && IsReadyToStart(*m_pxOrientationInterpolation))
        StartOrientationInterpolation();
}

void Tolva_Animation_Layer_SequenceManager::StartPositionInterpolation()
{
    // It starts from the current position, not the initial one, so a part that waited continues
    // from wherever the owner has got to.
    if (m_pxPositionInterpolation)
        m_pxPositionInterpolation->Start(m_xCurrentPosition, -1.0f);
}

void Tolva_Animation_Layer_SequenceManager::StartOrientationInterpolation()
{
    // The current offset passed here is the one UpdateCurrentLMSO stored, which is why that step
    // comes first in the frame.
    if (m_pxOrientationInterpolation)
        m_pxOrientationInterpolation->Start(m_xCurrentOrientation, m_xCurrentOffsetRotation, m_xFinalOffsetRotation);
}

void Tolva_Animation_Layer_SequenceManager::FinishPositionInterpolation()
{
    // UpdateInterpolations asks for a finish on each frame whose update returns false, so this
    // check keeps repeated requests from finishing the part twice.
    if (m_pxPositionInterpolation && m_pxPositionInterpolation->IsRunning())
        m_pxPositionInterpolation->Finish();
}

void Tolva_Animation_Layer_SequenceManager::FinishOrientationInterpolation()
{
    if (m_pxOrientationInterpolation && m_pxOrientationInterpolation->IsRunning())
        m_pxOrientationInterpolation->Finish();
}

// ---------------------------------------------------------------------------
// Per frame.
void Tolva_Animation_Layer_SequenceManager::UpdateCurrentLMSO()
{
    // The clip is sampled only when a part works in local space; with both modes at 0 the stored
    // offsets stay untouched.
    bool const bPosition = m_pxPositionInterpolation && m_pxPositionInterpolation->GetLocalSpaceMode() != 0;
    bool const bRotation = m_pxOrientationInterpolation && m_pxOrientationInterpolation->GetLocalSpaceMode() != 0;
    if (!bPosition && !bRotation)
        return;
    Tolva_Vector_3 xPosition;
    Tolva_Quat xRotation;
    // One sample serves both parts, so their offsets belong to the same moment of the clip.
    CalcMovementOffset(nullptr, &xPosition, &xRotation);
    if (bPosition)
        m_xCurrentOffsetPosition = xPosition;
    if (bRotation)
        m_xCurrentOffsetRotation = xRotation;
}

bool Tolva_Animation_Layer_SequenceManager::UpdateOrientationInterpolation(float fTimeStep)
{
    Tolva_MoveData_OrientationInterpolation* const px = m_pxOrientationInterpolation;
    // Without an interpolation the clip's own turning drives the facing. The false return leads to
    // a finish request, which does nothing for a null pointer.
    if (!px)
    {
        Tolva_Vector_3 xAxis;
        float fRate = 0.0f;
        if (CalcAngularVelocity(nullptr, xAxis, fRate))
            UpdateOrientationFromAngularVelocity(fTimeStep, xAxis, fRate);
        return false;
    }
    // True here means "not finished yet": a part still waiting for its start condition must not be
    // finished, and the facing is left alone.
    if (!px->HasStarted())
        return true;
    bool const bGoing = px->GetLocalSpaceMode() != 0 ? px->Update(fTimeStep, m_xCurrentOffsetRotation, m_xFinalOffsetRotation)
                                                     : px->Update(fTimeStep);
    // The output is taken even when the update reports the end, so the last step still reaches the
    // facing.
    m_xCurrentOrientation = px->GetOutput();
    return bGoing;
}

void Tolva_Animation_Layer_SequenceManager::UpdateOrientationFromAngularVelocity(float fTimeStep, Tolva_Vector_3 const& rxAxis, float fRate)
{
    // With a rate of 0 the increment stays the identity: the facing is kept, but previous still
    // catches up with current.
    Tolva_Quat xIncrement;
    if (fRate != 0.0f)
    {
        // A quaternion holds half the angle: 0.05 seconds at 2 radians a second turns by 0.1, so
        // the sine and cosine are of 0.05. The axis is expected to have unit length.
        float const fHalf = fTimeStep * fRate * 0.5f;
        float const fSin = std::sin(fHalf);
        xIncrement = Tolva_Quat(rxAxis.x * fSin, rxAxis.y * fSin, rxAxis.z * fSin, std::cos(fHalf));
    }
    m_xPreviousOrientation = m_xCurrentOrientation;
    // Multiplying on the right turns about an axis in the owner's own frame.
    m_xCurrentOrientation = m_xCurrentOrientation * xIncrement;
}

bool Tolva_Animation_Layer_SequenceManager::UpdatePositionInterpolation(float fTimeStep)
{
    Tolva_MoveData_PositionInterpolation* const px = m_pxPositionInterpolation;
    if (px && !px->HasStarted())
        return true;
    // In these modes the interpolation gives the position and the velocity is derived from it.
    // Mode 1, or no interpolation, goes the other way below: a velocity is found first and then
    // integrated.
    if (px && m_uPositionMode != 1)
    {
        bool bGoing = false;
        if (px->GetLocalSpaceMode() != 0)
        {
            // The local-space update needs two facings. A started orientation interpolation
            // supplies its auxiliary pair in local-space mode 2, or else its current and target;
            // without one, the sequence's current facing serves as both.
            Tolva_Quat xFirst = m_xCurrentOrientation;
            Tolva_Quat xSecond = m_xCurrentOrientation;
            if (Tolva_MoveData_OrientationInterpolation const* const pxOrientation = m_pxOrientationInterpolation; pxOrientation && pxOrientation->HasStarted())
            {
                bool const bPair = pxOrientation->GetLocalSpaceMode() == 2;
                xFirst = bPair ? pxOrientation->GetFirstAuxiliary() : pxOrientation->GetCurrent();
                xSecond = bPair ? pxOrientation->GetSecondAuxiliary() : pxOrientation->GetTarget();
            }
            bGoing = px->Update(fTimeStep, m_xCurrentOffsetPosition, m_xFinalOffsetPosition, xFirst, xSecond);
        }
        else
            bGoing = px->Update(fTimeStep);
        UpdateVelocityFromPosition(fTimeStep, px->GetOutput());
        return bGoing;
    }
    Tolva_Vector_3 xVelocity;
    bool const bGoing = CalculateSequenceVelocity(fTimeStep, xVelocity);
    m_xPreviousPosition = m_xCurrentPosition;
    // The step is applied even when the velocity source reports the end, so the final frame's
    // motion is not lost.
    m_xCurrentPosition = m_xCurrentPosition + xVelocity * fTimeStep;
    m_xCurrentVelocity = xVelocity;
    return bGoing;
}

bool Tolva_Animation_Layer_SequenceManager::CalculateSequenceVelocity(float fTimeStep, Tolva_Vector_3& rxVelocity)
{
    Tolva_MoveData_PositionInterpolation* const px = m_pxPositionInterpolation;
    rxVelocity = Tolva_Vector_3(0.0f, 0.0f, 0.0f);
    // A local-space interpolation gets no velocity from here: the result is zero and false, so the
    // velocity path holds the position and asks for a finish.
    if (px && px->GetLocalSpaceMode() != 0)
        return false;
    // The clip's own velocity, out of its root's turn and into the world by
    // the sequence's facing.
    auto AnimationVelocity = [this](Tolva_Vector_3& rxOut) {
        if (!CalcVelocity(nullptr, rxOut))
            return false;
        // If the clip has no offset to read, its velocity is used without removing the root's
        // turn, and the sequence's facing is still applied.
        Tolva_Quat xRotation;
        if (CalcMovementOffset(nullptr, nullptr, &xRotation))
            rxOut = xRotation.GetConjugate().Rotate(rxOut);
        rxOut = m_xCurrentOrientation.Rotate(rxOut);
        return true;
    };
    if (!px)
    {
        AnimationVelocity(rxVelocity);
        return false;
    }
    // The interpolation contributes its average speed: 3 units over 1.5 seconds is 2 a second
    // throughout. The limit avoids dividing by a duration of almost nothing, and a finished part
    // adds no more.
    if (px->GetDuration() > 1e-4f && !px->IsFinished())
        rxVelocity = (px->GetTarget() - px->GetStart()) * (1.0f / px->GetDuration());
    Tolva_Vector_3 xAnimation;
    // The clip's velocity is added on top of the interpolation's, not used in its place.
    if (px->UsesVelocitySource() && AnimationVelocity(xAnimation))
        rxVelocity = rxVelocity + xAnimation;
    return px->UpdateUsingVelocity(fTimeStep, rxVelocity);
}

void Tolva_Animation_Layer_SequenceManager::UpdateVelocityFromPosition(float fTimeStep, Tolva_Vector_3 const& rxPosition)
{
    // Previous has to be saved before current is overwritten, as the velocity below is their
    // difference.
    m_xPreviousPosition = m_xCurrentPosition;
    m_xCurrentPosition = rxPosition;
    float const fScale = Tolva_Timers::GetGameTimeScale();
    float const fPreviousScale = Tolva_Animation_Layer_System::GetPrevGameTimeScale();
    // A slowed or paused clock shortens this frame's real motion; the
    // velocity follows the game's clock, not the step's.
    float const fCorrection = fPreviousScale > 0.0f ? std::clamp(fScale / fPreviousScale, 0.0f, 1.0f) : 1.0f;
    // With the scale falling from 1 to 0.5, a move of 0.1 in 0.05 seconds gives 1 a second instead
    // of 2; a rising scale is clamped and changes nothing. For a tiny step or a nearly stopped
    // clock the last velocity is kept, which avoids a division by almost zero.
    if (fTimeStep > 1e-5f && fScale > 0.001f)
        m_xCurrentVelocity = (m_xCurrentPosition - m_xPreviousPosition) * (fCorrection / fTimeStep);
}

void Tolva_Animation_Layer_SequenceManager::UpdatePositionFromVelocity(float fTimeStep, Tolva_Vector_3 const& rxVelocity, bool bWorld)
{
    // The stored velocity is in the world frame whichever way it was passed in.
    Tolva_Vector_3 const xVelocity = bWorld ? rxVelocity : m_xCurrentOrientation.Rotate(rxVelocity);
    m_xPreviousPosition = m_xCurrentPosition;
    m_xCurrentPosition = m_xCurrentPosition + xVelocity * fTimeStep;
    m_xCurrentVelocity = xVelocity;
}

void Tolva_Animation_Layer_SequenceManager::UpdateInterpolations(float fTimeStep)
{
    // Orientation goes first because the position update reads this frame's facing, to turn the
    // clip's velocity and to place local-space offsets. Swapped, the position would follow a
    // facing one frame old.
    if (!UpdateOrientationInterpolation(fTimeStep))
        FinishOrientationInterpolation();
    if (!UpdatePositionInterpolation(fTimeStep))
        FinishPositionInterpolation();
}

// ---------------------------------------------------------------------------
// Teleports.
void Tolva_Animation_Layer_SequenceManager::TeleportTo(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation)
{
    if (!HasStateFlag(STATE_STARTED) || !HasStateFlag(STATE_IN_ANIM_STATE) || (!m_pxPositionInterpolation && !m_pxOrientationInterpolation))
        return;
    Tolva_Quat const xOrientation(rxOrientation);
    // The comparison is with the initial place, not the current one, so repeating the same
    // teleport does not restart a movement under way. The limit is squared: 1e-6 stands for a
    // distance of 1e-3.
    bool const bSamePlace = (rxPosition - m_xInitialPosition).MagnitudeSqd() < 1e-6f;
    // The absolute value treats a quaternion and its negative as one facing. For unit quaternions
    // the margin of 1e-6 allows a difference of about 0.003 radians.
    bool const bSameFacing = std::fabs(xOrientation.Dot(m_xInitialOrientation)) >= m_xInitialOrientation.MagnitudeSqd() - 1e-6f;
    if (bSamePlace && bSameFacing)
        return;
    // Sequence data handles the whole teleport; none of the fields below are changed here in that
    // case.
    if (m_pxSequenceData)
    {
        m_pxSequenceData->Teleport(rxPosition, rxOrientation);
        return;
    }
    m_xInitialPosition = m_xPreviousPosition = m_xCurrentPosition = rxPosition;
    m_xInitialOrientation = m_xPreviousOrientation = m_xCurrentOrientation = xOrientation;
    // The jump is not motion, so the sequence restarts from rest at the new place.
    m_xInitialVelocity = m_xCurrentVelocity = Tolva_Vector_3(0.0f, 0.0f, 0.0f);
    // The interpolation restarts with its full duration, not the time it had left. The position's
    // duration is preferred and then used for both parts; if it is not positive,
    // SetInterpolationParams works one out.
    float const fDuration = m_pxPositionInterpolation      ? m_pxPositionInterpolation->GetDuration()
                            : m_pxOrientationInterpolation ? m_pxOrientationInterpolation->GetDuration()
                                                           : -1.0f;
    SetInterpolationParams(fDuration);
    // A step of zero seconds runs the update on the new start and target without using up any of
    // the duration.
    if (m_pxPositionInterpolation)
        m_pxPositionInterpolation->Update(0.0f);
    if (m_pxOrientationInterpolation)
        m_pxOrientationInterpolation->Update(0.0f);
    SetDataChanged();
}
