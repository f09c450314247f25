// The actor brain's aim, look and movement directions, its stopping
// distances and its movement start and stop messages.
//
// Threads: UpdateActorAim, UpdateAimDirection and UpdateMovementDirection run
// on the actor's worker and write only this brain's directions and its
// actor's; the start and stop messages go through the brain storage queue,
// which takes records from any thread. The rest is main-thread work.
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"

#include "Project/Kovo/Core/Kovo_Brain_StorageSystem.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/Movement/ZT_Behaviour_Movement.h"
#include "Project/Tamber4/Game/Independent/Animation/Layer/ZT_AnimLayer_SequenceData.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace Kovo_Project_Brain_Directions_Local
{
namespace
{
constexpr float kfPi = 3.14159265f;
// Compared with squared lengths, so the shortest direction accepted is about 0.001 long.
constexpr float kfNearZeroSq = 1e-6f;
constexpr unsigned int kuLayerRequest = 230;
constexpr unsigned int kuNoGuid = 999;
constexpr unsigned int kuContextFirst = 1000;
constexpr unsigned int kuContextSecond = 1001;
// These counters are plain totals that guard no other data, which is why relaxed ordering is
// enough when workers add to them.
std::atomic<unsigned int> s_uMovementMessages{0};
std::atomic<unsigned int> s_uAimUpdates{0};
std::atomic<unsigned int> s_uTransitionsSent{0};

// Testing the squared length covers NaN and infinite components in one check, and also a vector so
// long that its square overflows.
bool IsUsable(Tolva_Vector_3 const& rxVector)
{
    float const fSq = rxVector.MagnitudeSqd();
    return std::isfinite(fSq) && fSq >= kfNearZeroSq;
}

// The heading of a direction in the frame's horizontal plane (atan2 of its
// right and forward parts).
float Heading(Tolva_Matrix_3x3 const& rxFrame, Tolva_Vector_3 const& rxDirection)
{
    // Straight ahead gives 0 and the frame's right gives +pi/2. UpdateMovementDirection rebuilds a
    // direction with sin on column 0 and cos on column 2, so the two must keep the same
    // convention.
    return std::atan2(rxDirection.Dot(rxFrame.GetColumn(0)), rxDirection.Dot(rxFrame.GetColumn(2)));
}

// Ownership of pxData passes to the queue whether this returns true or false, so callers must
// neither read nor delete it afterwards. Only accepted messages are counted.
bool QueueTransition(unsigned int uOwner, unsigned int uSequence, ZT_AnimLayer_SequenceData_MovementTransition* pxData)
{
    // A full queue hands the payload to its destroy hook, which frees it.
    if (!Kovo_Brain_StorageSystem::QueueMessage(kuLayerRequest, uOwner, uOwner, uSequence, true, pxData))
        return false;
    s_uMovementMessages.fetch_add(1, std::memory_order_relaxed);
    return true;
}
} // namespace
} // namespace Kovo_Project_Brain_Directions_Local

// Context 1000 yields to nothing, not even another 1000; 1001 yields only to 1000; every other
// context yields to both. A new 5 or 6 replaces just 0, 1, 5 and 6, so with 3 current a new 5 is
// refused. The remaining pairs are left to the base brain.
bool Kovo_Project_Brain::IsPosAndOriContextHigherPriority(unsigned int uCurrent, unsigned int uNew)
{
    using namespace Kovo_Project_Brain_Directions_Local;
    if (uCurrent == kuContextFirst)
        return false;
    if (uCurrent == kuContextSecond)
        return uNew == kuContextFirst;
    if (uNew == kuContextFirst || uNew == kuContextSecond)
        return true;
    if (uNew == 5 || uNew == 6)
        return uCurrent == 0 || uCurrent == 1 || uCurrent == 5 || uCurrent == 6;
    return Kovo_Brain::IsPosAndOriContextHigherPriority(uCurrent, uNew);
}

void Kovo_Project_Brain::SetLookDirection(Tolva_Vector_3 const& rxDirection, SetParams const& rxParams)
{
    using namespace Kovo_Project_Brain_Directions_Local;
    if (!IsUsable(rxDirection))
        return;
    // An actor whose look is overridden takes the request as it is given
    // (the flag as the last per-frame update read it: behaviours ask from
    // workers too).
    if (m_bLookOverride)
    {
        // Stored without normalising and without touching the look context, so the context
        // comparison takes up again from the old one when the override ends.
        m_xLookDirection = rxDirection;
        return;
    }
    // m_bOverride skips the context comparison, but the context is still recorded below and later
    // requests are measured against it.
    if (!rxParams.m_bOverride && !IsPosAndOriContextHigherPriority(GetLookContext(), rxParams.m_uContext))
        return;
    m_xLookDirection = rxDirection.GetNormalised();
    SetLookContext(rxParams.m_uContext);
}

// Sets only the desired direction; UpdateMovementDirection brings the actual one round to it, at
// once or by a limited turn.
void Kovo_Project_Brain::SetMovementDirection(Tolva_Vector_3 const& rxDirection)
{
    using namespace Kovo_Project_Brain_Directions_Local;
    if (!IsUsable(rxDirection))
        return;
    float const fSq = rxDirection.MagnitudeSqd();
    // A direction that is already unit length within the tolerance is kept bit for bit, so passing
    // the same one repeatedly does not make it drift.
    m_xDesiredMovementDirection = std::fabs(fSq - 1.0f) <= 1e-5f ? rxDirection : rxDirection.GetNormalised();
}

void Kovo_Project_Brain::ForceMovementDirection(Tolva_Vector_3 const& rxDirection)
{
    using namespace Kovo_Project_Brain_Directions_Local;
    if (!IsUsable(rxDirection))
        return;
    // Both directions are set together, so the next UpdateMovementDirection finds no difference
    // left to turn through.
    m_xMovementDirection = m_xDesiredMovementDirection = rxDirection.GetNormalised();
}

// Both directions must be unit length, as the angle comes from their dot product alone. With 90
// degrees between them and a limit of 30, the slerp fraction is 1/3 and the result lies 30 degrees
// from rxFrom.
Tolva_Vector_3 Kovo_Project_Brain::TurnTowards(Tolva_Vector_3 const& rxFrom, Tolva_Vector_3 const& rxTo, float fMaxAngle)
{
    // Rounding can push the dot product of two unit vectors just past 1, where acos would return
    // NaN.
    float const fCos = std::clamp(rxFrom.Dot(rxTo), -1.0f, 1.0f);
    float const fAngle = std::acos(fCos);
    // Written as a negated comparison so that a NaN angle also ends here. Past this line and the
    // next test the angle is greater than a positive limit, so the division below cannot be by
    // zero.
    if (!(fAngle > fMaxAngle))
        return rxTo;
    if (!(fMaxAngle > 0.0f))
        return rxFrom;
    Tolva_Quat const xFull = Tolva_Quat::ShortestArc(rxFrom, rxTo);
    return Tolva_Quat::Slerp(Tolva_Quat(), xFull, fMaxAngle / fAngle).Rotate(rxFrom).GetNormalised();
}

// With usage 1 the look is first carried round with the body, then the aim moves from it towards
// the body's forward by at most velocity times step: 2.0 over 0.05 allows 0.1 radians. The aim is
// then offered back as the look, so successive updates close the gap. In other cases the aim is
// just the look.
void Kovo_Project_Brain::UpdateAimDirection(AimFacts const& rxFacts, float fTimeStep)
{
    using namespace Kovo_Project_Brain_Directions_Local;
    constexpr int kiReturnToBody = 1;
    if (!rxFacts.bClient || rxFacts.iAimUsage != kiReturnToBody || !IsUsable(rxFacts.xBodyForward))
    {
        // Without this, a forward remembered from an earlier spell would swing the look by all the
        // turning done in between.
        m_bPreviousBodyForwardValid = false;
        m_xAimDirection = m_xLookDirection;
        return;
    }
    Tolva_Vector_3 const xForward = rxFacts.xBodyForward.GetNormalised();
    // Must run before the previous forward is overwritten, since the arc between the two is the
    // body's turn since the last update.
    if (m_bPreviousBodyForwardValid)
        m_xLookDirection = Tolva_Quat::ShortestArc(m_xPreviousBodyForward, xForward).Rotate(m_xLookDirection).GetNormalised();
    m_xPreviousBodyForward = xForward;
    m_bPreviousBodyForwardValid = true;
    // fmax returns the other operand when one is NaN, so a NaN product becomes 0 here; an infinite
    // one is turned into 0 on the next line.
    float const fMax = std::fmax(0.0f, rxFacts.fAimAngularVelocity * fTimeStep);
    m_xAimDirection = TurnTowards(m_xLookDirection, xForward, std::isfinite(fMax) ? fMax : 0.0f);
    SetLookDirection(m_xAimDirection, Kovo_Brain::s_xStandardSetParams);
}

// A shorter look-ahead turns faster: 0.5 gives 4, 1 gives 2, and 2 or more stays at 1. A carried
// body, or a look-ahead that is not positive, gives a fixed 2.
float Kovo_Project_Brain::MovementTurnFactor(bool bCarriesWounded, float fLookAhead)
{
    if (bCarriesWounded || !(fLookAhead > 0.0f))
        return 2.0f;
    return std::fmax(1.0f, 2.0f / fLookAhead);
}

// Only speed value 2 outside a sequence turns gradually; otherwise the desired direction is taken
// at once. The turn is done on headings in the actor's own frame and limited by factor times
// m_fTurnRate times the step, so 2 * 3.0 * 0.02 allows 0.12 radians.
void Kovo_Project_Brain::UpdateMovementDirection(MovementFacts const& rxFacts, float fTimeStep)
{
    if (rxFacts.iSpeedValue != 2 || rxFacts.bPlaysSequence)
    {
        m_xMovementDirection = m_xDesiredMovementDirection;
        return;
    }
    if ((m_xMovementDirection - m_xDesiredMovementDirection).MagnitudeSqd() < 1e-6f)
        return;
    using namespace Kovo_Project_Brain_Directions_Local;
    Tolva_Matrix_3x3 const& rxFrame = rxFacts.xOrientation;
    float const fCurrent = Heading(rxFrame, m_xMovementDirection);
    float fDifference = Heading(rxFrame, m_xDesiredMovementDirection) - fCurrent;
    // Takes the short way round: from 170 to -170 degrees the raw difference is -340, which
    // becomes 20.
    fDifference = std::remainder(fDifference, 2.0f * kfPi);
    // Folds +pi onto -pi, so an exact half turn goes the same way whichever sign it came with.
    if (fDifference >= kfPi)
        fDifference -= 2.0f * kfPi;
    float const fLimit = MovementTurnFactor(rxFacts.bCarriesWounded, rxFacts.fLookAhead) * m_fTurnRate * fTimeStep;
    // The absolute value keeps the lower bound below the upper one, as std::clamp requires, even
    // for a negative rate or step.
    fDifference = std::clamp(fDifference, -std::fabs(fLimit), std::fabs(fLimit));
    float const fHeading = fCurrent + fDifference;
    m_xMovementDirection = (rxFrame.GetColumn(0) * std::sin(fHeading) + rxFrame.GetColumn(2) * std::cos(fHeading)).GetNormalised();
}

// The result feeds MovementTurnFactor, where 2 means the plain turn rate and 1 doubles it.
// GetAnimVelocity is called for its success alone; the velocity itself is not used.
float Kovo_Project_Brain::GetLookAheadDistance(int iCompareMode, int iSpeedValue) const
{
    if (iCompareMode == 0)
        return 2.0f;
    unsigned int const uAlert = GetAnimAlertState();
    if ((uAlert == kuAlertPassive || uAlert == kuAlertWasAlerted) && iSpeedValue == 1)
        return 1.0f;
    Tolva_Vector_3 xVelocity;
    return GetAnimVelocity(xVelocity) ? m_fLookAheadValue : 2.0f;
}

// At full turn the actor follows a circle of radius speed / turn rate, and a point inside the
// circle on either side cannot be reached by turning. Speed 4 and rate 2 give radius 2: a point 1
// to the side lies 1 from that centre, so true; a point 5 straight ahead lies about 5.4 from both,
// so false.
bool Kovo_Project_Brain::WillOrbitPosition(Tolva_Vector_3 const& rxActor, Tolva_Vector_3 const& rxMovement, float fSpeed, float fTurnRate,
                                           Tolva_Vector_3 const& rxPosition)
{
    if (!(fTurnRate > 0.0f) || !(fSpeed > 0.0f))
        return false;
    float const fRadius = fSpeed / fTurnRate;
    // The right of the movement in the horizontal plane (the world's up is -y).
    Tolva_Vector_3 xSide(rxMovement.z, 0.0f, -rxMovement.x);
    // A movement with no horizontal part has no side to place the circles on.
    if (xSide.MagnitudeSqd() < 1e-12f)
        return false;
    xSide.Normalise();
    Tolva_Vector_3 xOffset = rxPosition - rxActor;
    xOffset.y = 0.0f;
    float const fRadiusSq = fRadius * fRadius;
    return (xOffset - xSide * fRadius).MagnitudeSqd() < fRadiusSq || (xOffset + xSide * fRadius).MagnitudeSqd() < fRadiusSq;
}

// Besides returning a distance this may set m_bSlideStopRequested, which the next stop message
// carries, so it is not a plain query. Tuning entries 0 and 1 serve stance 2 at speeds 2 and 1,
// entries 2 and 3 stance 0 at the same speeds, and entry 4 is the slide.
float Kovo_Project_Brain::GetStoppingDistance(int iMovementSpeed, int iStance, StopPath const* pxPath)
{
    float const fSlide = m_afStopTuning[4];
    // The 0.5 of slack lets the slide be chosen slightly early: a slide of 3 is considered from
    // 3.5 of path left. The walk along the path comes last, after the cheap tests.
    if (iMovementSpeed == 2 && pxPath && pxPath->bCoverPoint && pxPath->fPathLeft <= fSlide + 0.5f && CanSlideStop(*pxPath, fSlide))
    {
        m_bSlideStopRequested = true;
        return fSlide;
    }
    if (iStance == 0 && (iMovementSpeed == 2 || iMovementSpeed == 1))
        return m_afStopTuning[iMovementSpeed == 2 ? 2 : 3];
    if (iStance == 2 && (iMovementSpeed == 2 || iMovementSpeed == 1))
        return m_afStopTuning[iMovementSpeed == 2 ? 0 : 1];
    return m_afStopTuning[3];
}

// Needs a path of at least 10 whose start runs nearly straight for fDistance. Bent segments use up
// fSummed without adding to fCounted: for a distance of 3 and segments of 1, 1 at a right angle
// and 1.5 aligned, the sums end at 3.5 and 2.5, so no slide.
bool Kovo_Project_Brain::CanSlideStop(StopPath const& rxPath, float fDistance)
{
    if (!rxPath.pxPoints || rxPath.uNumPoints < 2 || rxPath.fPathLength < 10.0f)
        return false;
    Tolva_Vector_3 const xFirst = rxPath.pxPoints[1] - rxPath.pxPoints[0];
    float fCounted = xFirst.Magnitude();
    Tolva_Vector_3 const xFirstDirection = xFirst.GetNormalised();
    float fSummed = fCounted;
    for (unsigned int i = 2; fCounted < fDistance && fSummed < fDistance && i < rxPath.uNumPoints; ++i)
    {
        Tolva_Vector_3 const xSegment = rxPath.pxPoints[i] - rxPath.pxPoints[i - 1];
        float const fLength = xSegment.Magnitude();
        fSummed += fLength;
        // 0.95 is a cosine, about 18 degrees off the first segment. The length test keeps repeated
        // points from dividing by zero.
        if (fLength > 0.0f && xSegment.Dot(xFirstDirection) / fLength >= 0.95f)
            fCounted += fLength;
    }
    return fCounted >= fDistance;
}

bool Kovo_Project_Brain::SendStartMessage(float fSpeedValue, int iMovementSpeed, unsigned int uGrabGuid, Tolva_Vector_3 const& rxPosition,
                                          Tolva_Matrix_3x3 const& rxOrientation)
{
    using namespace Kovo_Project_Brain_Directions_Local;
    // Tested before the allocation, so a refused request has no payload to free.
    if (uGrabGuid != kuNoGuid)
        return false;
    auto* const pxData = new ZT_AnimLayer_SequenceData_MovementTransition();
    pxData->m_fTransitionValue = fSpeedValue;
    // Clamped before narrowing, as a speed of 300 would otherwise wrap to 44.
    pxData->m_uMovementSpeed = static_cast<uint8_t>(std::clamp(iMovementSpeed, 0, 255));
    pxData->m_xFinalOrientation = Tolva_Quat(rxOrientation);
    pxData->m_xFinalPosition = rxPosition;
    if (!QueueTransition(GetOwnerGuid(), kuStartSequence, pxData))
        return false;
    // Set only once the queue has accepted the message, so a full queue does not leave the brain
    // marked as having started.
    m_bMovementTransitionStarted = true;
    return true;
}

bool Kovo_Project_Brain::SendStopMessage(float fSpeedValue, int iMovementSpeed, unsigned int uGrabGuid, Tolva_Vector_3 const& rxActorPosition,
                                         Tolva_Vector_3 const& rxPosition, Tolva_Quat const& rxOrientation)
{
    using namespace Kovo_Project_Brain_Directions_Local;
    if (uGrabGuid != kuNoGuid)
        return false;
    // The orientation is scaled to unit length below, so one with almost no length, or a
    // non-finite one, is refused before anything is allocated.
    float const fLength = std::sqrt(rxOrientation.Dot(rxOrientation));
    if (!std::isfinite(fLength) || fLength < 1e-6f)
        return false;
    auto* const pxData = new ZT_AnimLayer_SequenceData_MovementTransition();
    pxData->m_fTransitionValue = fSpeedValue;
    pxData->m_uMovementSpeed = static_cast<uint8_t>(std::clamp(iMovementSpeed, 0, 255));
    pxData->m_xFinalOrientation = rxOrientation * (1.0f / fLength);
    pxData->m_xFinalPosition = rxPosition;
    // Read and cleared together so that one slide request marks one stop message. The early
    // returns above leave the request standing.
    pxData->m_bTransitionFlag = m_bSlideStopRequested;
    m_bSlideStopRequested = false;
    float const fClose = m_afStopTuning[3];
    // True when the stop position is already within tuning entry 3 of the actor; both sides are
    // squared to avoid a root.
    pxData->m_bSecondTransitionFlag = (rxActorPosition - rxPosition).MagnitudeSqd() <= fClose * fClose;
    return QueueTransition(GetOwnerGuid(), kuStopSequence, pxData);
}

unsigned int Kovo_Project_Brain::GetNumMovementMessagesQueued()
{
    return Kovo_Project_Brain_Directions_Local::s_uMovementMessages.load(std::memory_order_relaxed);
}

// Counts start and stop sequences only, and separately from s_uMovementMessages, which is raised
// at queueing time.
void Kovo_Project_Brain::NoteLayerRequestSent(unsigned int uSequence)
{
    if (uSequence == kuStartSequence || uSequence == kuStopSequence)
        Kovo_Project_Brain_Directions_Local::s_uTransitionsSent.fetch_add(1, std::memory_order_relaxed);
}

unsigned int Kovo_Project_Brain::GetNumMovementTransitionsSent()
{
    return Kovo_Project_Brain_Directions_Local::s_uTransitionsSent.load(std::memory_order_relaxed);
}

// Clears just the sent count; the queued and aim update totals run on.
void Kovo_Project_Brain::Test_ResetMovementTransitionsSent()
{
    Kovo_Project_Brain_Directions_Local::s_uTransitionsSent.store(0, std::memory_order_relaxed);
}

// Gathers facts from the actor and its client half, runs the aim update, then the movement update,
// and writes each result back. Without a client half the aim simply follows the look, and the
// movement is still updated.
void Kovo_Project_Brain::UpdateActorAim(ZT_ServerEntity_Actor& rxActor, float fTimeStep)
{
    ZT_ClientEntity_Actor* const pxClient = ZT_ClientEntity_Actor::FindActor(rxActor.GetGuid());
    AimFacts xAim;
    if (pxClient)
    {
        xAim.bClient = true;
        xAim.iAimUsage = pxClient->GetAimDirectionUsage();
        xAim.xBodyForward = pxClient->GetCurrentOrientation().GetColumn(2);
        xAim.fAimAngularVelocity = pxClient->GetAimDirectionAngVel();
    }
    UpdateAimDirection(xAim, fTimeStep);
    // Comes before the movement update on purpose: with both directions forced to the actor's
    // forward, that update has nothing to turn and the actor moves the way it faces.
    if (xAim.bClient && xAim.iAimUsage == 1)
        ForceMovementDirection(rxActor.GetOrientation().GetColumn(2));
    rxActor.SetAimDirection(m_xAimDirection);
    if (pxClient)
        pxClient->SetAimDirection(m_xAimDirection, fTimeStep);
    MovementFacts xMovement;
    xMovement.iSpeedValue = rxActor.GetMovementSpeed();
    xMovement.bPlaysSequence = rxActor.IsSequencePlayingMarked();
    xMovement.bCarriesWounded = rxActor.GetCarriedBodyGuid() != Kovo_Project_Brain_Directions_Local::kuNoGuid;
    xMovement.xOrientation = rxActor.GetOrientation();
    // The compare mode is the standard traverser's update state (waiting: 0).
    ZT_Behaviour_Movement const* const pxMovement = GetMovementBehaviour();
    // Without a movement behaviour the mode is 1, which avoids the fixed distance that mode 0
    // gives.
    xMovement.fLookAhead = GetLookAheadDistance(pxMovement ? pxMovement->GetStandardUpdateState() : 1, xMovement.iSpeedValue);
    UpdateMovementDirection(xMovement, fTimeStep);
    rxActor.SetMovementDirection(m_xMovementDirection);
    Kovo_Project_Brain_Directions_Local::s_uAimUpdates.fetch_add(1, std::memory_order_relaxed);
}

unsigned int Kovo_Project_Brain::GetNumActorAimUpdates()
{
    return Kovo_Project_Brain_Directions_Local::s_uAimUpdates.load(std::memory_order_relaxed);
}

// Look and aim are written directly, bypassing the context comparison in SetLookDirection and
// leaving the look context as it was.
void Kovo_Project_Brain::ResetMovementToActor(ZT_ServerEntity_Actor& rxActor)
{
    Tolva_Vector_3 const xForward = rxActor.GetOrientation().GetColumn(2);
    ForceMovementDirection(xForward);
    rxActor.SetMovementDirection(m_xMovementDirection);
    // The same test guards ForceMovementDirection, so an unusable forward leaves all of the
    // brain's directions as they were and the actor is handed the existing movement direction.
    if (Kovo_Project_Brain_Directions_Local::IsUsable(xForward))
        m_xLookDirection = m_xAimDirection = xForward.GetNormalised();
}
