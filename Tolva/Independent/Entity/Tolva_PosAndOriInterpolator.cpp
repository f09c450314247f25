/*
 * Keeps a short ring of timed poses and blends them into a position, velocity and orientation for
 * the current server time. ProcessNewData fills the ring; the getters pick the two samples around
 * the clock through FindBracket, blend between them and, for position only, run on past the newest
 * for a limited time. m_iNewest carries the state: -2 is empty, -1 is one sample in slot 0, and
 * from 0 on it is the newest slot with at least one older sample behind it. Position and
 * orientation are cached separately per clock value, so code that changes samples must drop the
 * matching cache. Storage for the objects comes from a shared pool at the end.
 */
#include "Tolva/Independent/Entity/Tolva_PosAndOriInterpolator.h"

#include "Tolva/Independent/Collections/Tolva_ResizingMempool.h"
#include "Tolva/Independent/Core/Maths/Tolva_HermiteSpline.h"
#include "Tolva/Independent/Core/Maths/Tolva_OBB.h"
#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/Core/Tolva_Maths.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Network.h"
#include "Tolva/Independent/Physics/Tolva_Physics_MovementQuery.h"

#include <cmath>

namespace Tolva_PosAndOriInterpolator_Local
{
namespace
{
// Game time runs at this scale; 0 while paused.
float GetTimeScale()
{
    return Tolva_Timers::IsSystemPaused() ? 0.0f : Tolva_Timers::GetGameTimeScale();
}

// Turns a velocity per second of game time into one per second of real time.
float GetVelocityScale()
{
    float const s = GetTimeScale();
    // While paused the scale is 0; returning 0 reports zero velocities instead of dividing by
    // zero. At scale 0.5 the factor is 2.
    return s > 0.001f ? 1.0f / s : 0.0f;
}

// The angle brought back towards [-pi, pi] by one turn at most.
float WrapOnce(float fAngle)
{
    // One turn is enough for the difference of two angles that each lie in [-pi, pi]. From 3.0 to
    // -3.0 the raw difference is -6.0, which becomes about 0.283, the short way round.
    if (fAngle > Tolva_Maths::Pi)
        return fAngle - Tolva_Maths::TwoPi;
    if (fAngle < -Tolva_Maths::Pi)
        return fAngle + Tolva_Maths::TwoPi;
    return fAngle;
}

// The box swept from xStart along xMove against the static environment only;
// the position it reached.
Tolva_Vector_3 SweepAgainstEnvironment(const Tolva_Vector_3& xStart, const Tolva_Vector_3& xMove, const Tolva_OBB& xBox)
{
    Tolva_Physics_MovementQuery const xQuery(Tolva_AVector3(xStart), Tolva_AVector3(xMove), xBox,
                                             Tolva_Physics_MovementQuery::PMQ_PROXY_OBB, 4, false, false, false, false,
                                             true, false, 0xFFFFFFFFu, 0xFFFFFFFFu);
    return Tolva_Vector_3(Tolva_Physics_MovementQuery_Results(xQuery).m_xFinalPosition);
}
} // namespace
} // namespace Tolva_PosAndOriInterpolator_Local

// Two slots are the least that form a pair to blend, the same floor SetTotalEntries keeps.
Tolva_PosAndOriInterpolator::Tolva_PosAndOriInterpolator() : m_xSamples(2) {}

void Tolva_PosAndOriInterpolator::SetTotalEntries(unsigned int n)
{
    // 0, 1 and 2 all give 2. FindBracket subtracts 2 from this unsigned count, so a smaller value
    // would wrap round.
    m_uTotalEntries = n < 3 ? 2 : n;
    m_xSamples.assign(m_uTotalEntries, Sample{});
    // The velocity array is sized only while the spline is on, because its being non-empty is what
    // marks spline mode everywhere else.
    if (!m_xVelocities.empty())
        m_xVelocities.assign(m_uTotalEntries, Tolva_Vector_3{});
    // The old newest index may lie outside the resized ring, and the slots now hold blanks, so the
    // history has to start again.
    InvalidateCache();
}

void Tolva_PosAndOriInterpolator::SetUseCubicSplineInterpolation(bool bUse)
{
    // Samples already held get zero velocities until new ones replace them. Switching off swaps
    // with an empty vector, which also gives the memory back.
    if (bUse && m_xVelocities.empty())
        m_xVelocities.assign(m_uTotalEntries, Tolva_Vector_3{});
    else if (!bUse)
        std::vector<Tolva_Vector_3>().swap(m_xVelocities);
    // Only the position depends on the velocities, so the orientation cache stays valid.
    m_bPositionCacheValid = false;
}

// False means the sample was refused and nothing changed. A late or repeated sample is dropped but
// still answers true, so true does not prove that it was stored.
bool Tolva_PosAndOriInterpolator::ProcessNewData(const Tolva_Vector_3& xPosition, const Tolva_Quat& xOrientation,
                                                 float fServerTime, const Tolva_Vector_3* pxVelocity)
{
    using namespace Tolva_PosAndOriInterpolator_Local;
    // One NaN stored here would spread into every pose blended from it, and a
    // zero orientation has no rotation to blend towards.
    if (!Tolva_IsFinite(xPosition) || !Tolva_IsFinite(xOrientation) || !std::isfinite(fServerTime) ||
        xOrientation.MagnitudeSqd() <= 0.0f || (pxVelocity && !Tolva_IsFinite(*pxVelocity)))
    {
        Tolva_CommandConsole::Printf("Interpolator: refused a sample with a non-finite value or a zero orientation\n");
        return false;
    }

    // Stored times include the offset, so the getters compare them with the server clock directly
    // and GetLastReportedServerTime returns the shifted time.
    float const t = fServerTime + m_fTimeOffset;
    m_bPositionCacheValid = false;
    m_bOrientationCacheValid = false;
    bool const bSpline = !m_xVelocities.empty();

    unsigned int uIndex = 0;
    if (m_iNewest == -2)
    {
        m_iNewest = -1;
        if (bSpline)
            m_xVelocities[0] = pxVelocity ? *pxVelocity : Tolva_Vector_3{};
    }
    else
    {
        // With a single sample m_iNewest is -1, but that sample sits in slot 0.
        unsigned int const uPrevious = m_iNewest < 0 ? 0u : unsigned(m_iNewest);
        // Times must rise strictly: this keeps the division for the velocity below away from zero
        // and the ring in time order for FindBracket.
        if (t <= m_xSamples[uPrevious].fTime)
            return true;   // late or repeated
        uIndex = uPrevious + 1;
        if (uIndex >= m_uTotalEntries)
        {
            uIndex = 0;
            // From here on slot 0 is no longer the oldest sample, so FindBracket may walk back
            // past it to the end of the ring.
            m_bWrapped = true;
        }
        m_iNewest = int(uIndex);
        if (bSpline)
        {
            Sample const& rxPrevious = m_xSamples[uPrevious];
            // Velocities are kept per second of the sample clock, the unit of the position
            // difference used when none is given. At scale 0.5 a given 4 is stored as 2, and
            // ComputePosition's factor of 2 reports 4 again.
            m_xVelocities[uIndex] = pxVelocity ? *pxVelocity * GetTimeScale()
                                               : (xPosition - rxPrevious.xPosition) / (t - rxPrevious.fTime);
        }
    }
    Sample& rxSample = m_xSamples[uIndex];
    rxSample.xPosition = xPosition;
    // Unit length is relied on by IsMoving's comparison and by RestoreState, which refuses other
    // lengths.
    rxSample.xOrientation = xOrientation.GetNormalised();
    rxSample.fTime = t;
    return true;
}

// Needs at least two samples. It starts at the newest pair and steps back until A is not later
// than now, so a time past the newest keeps that pair for extrapolation. With samples at 1.0, 1.1,
// 1.2 and 1.3 and now at 1.15, one step gives A = 1.1 and B = 1.2.
Tolva_PosAndOriInterpolator::Bracket Tolva_PosAndOriInterpolator::FindBracket(float fNow) const
{
    Bracket xBracket{PreviousIndex(unsigned(m_iNewest)), unsigned(m_iNewest), false};
    unsigned int uSteps = 0;
    while (fNow < m_xSamples[xBracket.uA].fTime)
    {
        // N slots hold N - 1 pairs, so N - 2 steps reach the oldest. Before the first wrap slot 0
        // is the oldest, and going past it would read slots that hold nothing from this history.
        if (uSteps == m_uTotalEntries - 2 || (xBracket.uA == 0 && !m_bWrapped))
        {
            xBracket.bBeforeHistory = true;
            break;
        }
        xBracket.uB = xBracket.uA;
        xBracket.uA = PreviousIndex(xBracket.uA);
        ++uSteps;
    }
    return xBracket;
}

float Tolva_PosAndOriInterpolator::GetExtrapolationLimit() const
{
    // A negative value means no fixed limit. A fixed 0 stops the position at the newest sample.
    if (m_fFixedExtrapolation >= 0.0f)
        return m_fFixedExtrapolation;
    bool const bLong = Tolva_Network::IsPlayingOnInternet() && (m_iTimeLagType == kTimeLagTypeLong || m_pxLocalBox);
    return bLong ? kLongExtrapolation : kShortExtrapolation;
}

void Tolva_PosAndOriInterpolator::ComputePosition(float fNow, Tolva_Vector_3& rxPosition,
                                                  Tolva_Vector_3& rxVelocity) const
{
    using namespace Tolva_PosAndOriInterpolator_Local;
    bool const bSpline = !m_xVelocities.empty();
    rxVelocity = Tolva_Vector_3{};
    if (m_iNewest == -2)
    {
        rxPosition = Tolva_Vector_3{};
        return;
    }
    if (m_iNewest == -1)
    {
        rxPosition = m_xSamples[0].xPosition;
        if (bSpline)
            rxVelocity = m_xVelocities[0] * GetVelocityScale();
        return;
    }

    Bracket const xBracket = FindBracket(fNow);
    Sample const& rxA = m_xSamples[xBracket.uA];
    Sample const& rxB = m_xSamples[xBracket.uB];
    float const d = rxB.fTime - rxA.fTime;
    // Samples too far apart are not blended: the position jumps to B with zero velocity, whatever
    // the clock says.
    if (d > kMaxBlendGap || d <= 0.0f)
    {
        rxPosition = rxB.xPosition;
        return;
    }
    float const fLimit = GetExtrapolationLimit();
    // A clock that stepped back before the whole history (a client's server
    // clock pulled back to its server's) is followed back no further than
    // the limit ahead: the pose stays near the oldest sample instead of
    // running back along its velocity for as long as the step was.
    float const fEarliest = rxA.fTime - fLimit;
    // With A at 10.0, a limit of 0.25 and now at 8.0, the time used becomes 9.75.
    if (xBracket.bBeforeHistory && fNow < fEarliest)
        fNow = fEarliest;
    float const fAhead = fNow - rxB.fTime;
    // m counts in sample gaps from B: 0 at B, -1 at A, positive ahead. With A at 10.0, B at 10.1
    // and now at 10.05 it is -0.5, halfway. Only the time ahead is cut here; the time behind was
    // cut above.
    float const m = (fAhead < fLimit ? fAhead : fLimit) / d;

    if (!bSpline)
    {
        Tolva_Vector_3 const xStep = rxB.xPosition - rxA.xPosition;
        rxPosition = rxB.xPosition + xStep * m;
        // The velocity stays that of the pair even after the limit has stopped the position.
        rxVelocity = xStep / d;
    }
    else
    {
        Tolva_Vector_3 const& xVelA = m_xVelocities[xBracket.uA];
        Tolva_Vector_3 const& xVelB = m_xVelocities[xBracket.uB];
        // Outside the pair the path is a straight line along the end sample's velocity, since a
        // cubic continued past its ends soon swings away.
        if (fNow > rxB.fTime)
        {
            rxPosition = rxB.xPosition + xVelB * (m * d);
            rxVelocity = xVelB;
        }
        else if (fNow < rxA.fTime)
        {
            // (m + 1) * d is the time from A, negative here: with d = 0.1 and now 0.05 before A, m
            // is -1.5 and the product -0.05.
            rxPosition = rxA.xPosition + xVelA * ((m + 1.0f) * d);
            rxVelocity = xVelA;
        }
        else
        {
            Tolva_HermiteSpline xCurve;
            // The curve's parameter runs from 0 to 1 over d seconds, so velocities are multiplied
            // by d going in and the derivative is divided by d coming out.
            xCurve.Recalculate(rxA.xPosition, rxB.xPosition, xVelA * d, xVelB * d);
            rxPosition = xCurve.GetPoint(m + 1.0f);
            rxVelocity = xCurve.GetDerivative(m + 1.0f) / d;
        }
    }
    rxVelocity *= GetVelocityScale();

    if (!m_pxLocalBox)
        return;
    Tolva_Vector_3 const xCentre = m_pxLocalBox->GetCentre();
    Tolva_Vector_3 const xHalfExtents = m_pxLocalBox->GetHalfExtents();
    if (m_bBoxCorrection)
    {
        // The box's centre follows the samples' own centres, so that a
        // turning object's box does not cut through what its origin misses.
        Tolva_Vector_3 const xCentreA = rxA.xPosition + rxA.xOrientation.Rotate(xCentre);
        Tolva_Vector_3 const xCentreB = rxB.xPosition + rxB.xOrientation.Rotate(xCentre);
        // This replaces the position found above, so with box correction the spline shapes only
        // the reported velocity; the centre itself moves in a straight line.
        Tolva_Vector_3 xWorldCentre = xCentreB + (xCentreB - xCentreA) * m;
        // This does not recurse: the orientation has its own cache and never asks for the
        // position.
        Tolva_Quat const xNowOrientation = GetCurrentOrientation();
        Tolva_Vector_3 const xOffset = xWorldCentre - xCentreB;
        // Only motion guessed past B is swept; poses between samples are taken as reported.
        if (fNow > rxB.fTime && xOffset != Tolva_Vector_3{})
        {
            Tolva_OBB xBox;
            xBox.halfExtents = Tolva_AVector3(xHalfExtents);
            // The sweep starts at the box's world centre, so the box has no offset of its own. The
            // branch below starts at the object's origin and passes the local centre instead.
            xBox.centre = Tolva_AVector3(0.0f, 0.0f, 0.0f);
            xBox.axes[0] = Tolva_AVector3(xNowOrientation.Rotate(Tolva_Vector_3(1.0f, 0.0f, 0.0f)));
            xBox.axes[1] = Tolva_AVector3(xNowOrientation.Rotate(Tolva_Vector_3(0.0f, 1.0f, 0.0f)));
            xBox.axes[2] = Tolva_AVector3(xNowOrientation.Rotate(Tolva_Vector_3(0.0f, 0.0f, 1.0f)));
            xWorldCentre = SweepAgainstEnvironment(xCentreB, xOffset, xBox);
        }
        // Goes back from the box's centre to the object's origin by taking off the turned local
        // centre.
        rxPosition = xWorldCentre - xNowOrientation.Rotate(xCentre);
    }
    else if (fNow > rxB.fTime)
    {
        Tolva_Vector_3 const xOffset = rxPosition - rxB.xPosition;
        if (xOffset == Tolva_Vector_3{})
            return;
        Tolva_OBB xBox;
        xBox.halfExtents = Tolva_AVector3(xHalfExtents);
        xBox.centre = Tolva_AVector3(xCentre);
        rxPosition = SweepAgainstEnvironment(rxB.xPosition, xOffset, xBox);
    }
}

void Tolva_PosAndOriInterpolator::GetCurrentPosition(Tolva_Vector_3& rxPosition, Tolva_Vector_3& rxVelocity) const
{
    float const fNow = Tolva_Timers::GetServerAbsoluteTime();
    // The exact comparison is intended: calls at the same clock value share one result, which
    // spares repeating the sweep.
    if (!m_bPositionCacheValid || m_fPositionCacheTime != fNow)
    {
        ComputePosition(fNow, m_xCachedPosition, m_xCachedVelocity);
        m_fPositionCacheTime = fNow;
        m_bPositionCacheValid = true;
    }
    rxPosition = m_xCachedPosition;
    rxVelocity = m_xCachedVelocity;
}

// Unlike the position, the orientation is never extrapolated: before A it stays at A and after B
// at B.
Tolva_Quat Tolva_PosAndOriInterpolator::ComputeOrientation(float fNow) const
{
    if (m_iNewest == -2)
        return Tolva_Quat{};
    if (m_iNewest == -1)
        return m_xSamples[0].xOrientation;
    Bracket const xBracket = FindBracket(fNow);
    Sample const& rxA = m_xSamples[xBracket.uA];
    Sample const& rxB = m_xSamples[xBracket.uB];
    float const d = rxB.fTime - rxA.fTime;
    if (d <= 0.0f || d > kMaxBlendGap)
        return rxB.xOrientation;
    // t is 0 at B and -1 at A. With A at 10.0, B at 10.1 and now at 10.05 it is -0.5, and the
    // weight of B becomes 0.5.
    float t = (fNow - rxB.fTime) / d;
    t = t < -1.0f ? -1.0f : t;
    // Never past B: the weight of B is 1 once now reaches it.
    float const v = t < 0.0f ? t + 1.0f : 1.0f;
    return Tolva_Quat::Slerp(rxA.xOrientation, rxB.xOrientation, v);
}

Tolva_Quat Tolva_PosAndOriInterpolator::GetCurrentOrientation() const
{
    float const fNow = Tolva_Timers::GetServerAbsoluteTime();
    if (!m_bOrientationCacheValid || m_fOrientationCacheTime != fNow)
    {
        m_xCachedOrientation = ComputeOrientation(fNow);
        m_fOrientationCacheTime = fNow;
        m_bOrientationCacheValid = true;
    }
    return m_xCachedOrientation;
}

void Tolva_PosAndOriInterpolator::GetCurrentOrientation(Tolva_Matrix_3x3& rxOrientation) const
{
    GetCurrentOrientation().ToMatrix(rxOrientation);
}

// Taken from the two newest samples whatever the clock says, so it does not follow the bracket
// used for the current orientation. It is zero with fewer than two samples or too wide a gap.
void Tolva_PosAndOriInterpolator::GetCurrentAngularVelocity(Tolva_Euler_3& rxAngularVelocity) const
{
    using namespace Tolva_PosAndOriInterpolator_Local;
    rxAngularVelocity = Tolva_Euler_3{};
    if (m_iNewest < 0)
        return;
    Sample const& rxB = m_xSamples[unsigned(m_iNewest)];
    Sample const& rxA = m_xSamples[PreviousIndex(unsigned(m_iNewest))];
    float const d = rxB.fTime - rxA.fTime;
    if (d > kMaxBlendGap || d <= 0.0f)
        return;
    Tolva_Euler_3 const xA(rxA.xOrientation.GetMatrix());
    Tolva_Euler_3 const xB(rxB.xOrientation.GetMatrix());
    float const fScale = GetVelocityScale() / d;
    rxAngularVelocity = Tolva_Euler_3(WrapOnce(xB.x - xA.x), WrapOnce(xB.y - xA.y), WrapOnce(xB.z - xA.z)) * fScale;
}

bool Tolva_PosAndOriInterpolator::IsMoving() const
{
    // With fewer than two samples there is nothing to compare, and the object counts as moving.
    if (m_iNewest < 0)
        return true;
    Sample const& rxB = m_xSamples[unsigned(m_iNewest)];
    Sample const& rxA = m_xSamples[PreviousIndex(unsigned(m_iNewest))];
    // A squared distance of 1e-6 is a step of 0.001 units between the two newest samples.
    if ((rxB.xPosition - rxA.xPosition).MagnitudeSqd() >= 1e-6f)
        return true;
    // The absolute value is needed because q and -q are the same rotation. For unit quaternions
    // the dot is the cosine of half the angle, so the margin of 1e-6 is a turn of about 0.0028
    // radians.
    return std::fabs(rxA.xOrientation.Dot(rxB.xOrientation)) < rxB.xOrientation.MagnitudeSqd() - 1e-6f;
}

bool Tolva_PosAndOriInterpolator::TeleportTo(const Tolva_Vector_3& xPosition, const Tolva_Quat& xOrientation,
                                             float fServerTime, const Tolva_Vector_3* pxVelocity)
{
    // Dropping the history first keeps the pose from sliding over from the old place, and lets in
    // a sample older than the last one. If the new sample is then refused, the interpolator stays
    // empty.
    InvalidateCache();
    return ProcessNewData(xPosition, xOrientation, fServerTime, pxVelocity);
}

bool Tolva_PosAndOriInterpolator::TeleportTo(const Tolva_Vector_3& xPosition, const Tolva_Matrix_3x3& xOrientation,
                                             float fServerTime, const Tolva_Vector_3* pxVelocity)
{
    return TeleportTo(xPosition, Tolva_Quat(xOrientation), fServerTime, pxVelocity);
}

void Tolva_PosAndOriInterpolator::InvalidateCache()
{
    // The slots keep their old contents but are no longer reached. m_bWrapped must fall with the
    // index, or FindBracket could walk past slot 0 into those stale samples.
    m_iNewest = -2;
    m_bWrapped = false;
    m_bPositionCacheValid = false;
    m_bOrientationCacheValid = false;
}

void Tolva_PosAndOriInterpolator::InvalidateCacheIfTimestampIsInvalid()
{
    // A newest sample far ahead of the clock would make ProcessNewData drop everything as late
    // until the clock caught up.
    if (GetLastReportedServerTime() > Tolva_Timers::GetServerAbsoluteTime() + kFutureHistoryLimit)
        InvalidateCache();
}

void Tolva_PosAndOriInterpolator::InitialiseMovingObject(const Tolva_Vector_3& xPosition,
                                                         const Tolva_Quat& xOrientation,
                                                         const Tolva_Vector_3& xVelocity, float fServerTime)
{
    InvalidateCache();
    // The velocity is per second of game time while the samples are 0.1 s apart on the server
    // clock. At scale 0.5 a velocity of 10 puts the earlier sample 0.5 units behind.
    float const fBack = 0.1f * Tolva_PosAndOriInterpolator_Local::GetTimeScale();
    // The older sample must go in first; in the other order it would be dropped as late. Two
    // samples give the object a pair to move along at once.
    ProcessNewData(xPosition - xVelocity * fBack, xOrientation, fServerTime - 0.1f, &xVelocity);
    ProcessNewData(xPosition, xOrientation, fServerTime, &xVelocity);
}

void Tolva_PosAndOriInterpolator::ForceOrientation(const Tolva_Matrix_3x3& xOrientation)
{
    Tolva_Quat const q(xOrientation);
    // All slots get the same rotation, so whichever pair is picked blends to it. Times and
    // positions stay, and the next sample brings its own orientation again.
    for (Sample& rxSample : m_xSamples)
        rxSample.xOrientation = q;
    m_bOrientationCacheValid = false;
}

bool Tolva_PosAndOriInterpolator::GetState(Tolva_PosAndOriInterpolator_State& rxOut) const
{
    // Checked before rxOut is touched, so a ring too large for the fixed array leaves the caller's
    // state as it was.
    if (m_uTotalEntries > Tolva_PosAndOriInterpolator_State::kuMaxEntries || m_xSamples.size() != m_uTotalEntries)
        return false;
    rxOut = Tolva_PosAndOriInterpolator_State();
    rxOut.uTotalEntries = m_uTotalEntries;
    rxOut.bSpline = !m_xVelocities.empty();
    rxOut.iNewest = m_iNewest;
    rxOut.bWrapped = m_bWrapped;
    for (unsigned int u = 0; u < m_uTotalEntries; ++u)
    {
        Tolva_PosAndOriInterpolator_State::Sample& rxSample = rxOut.axSamples[u];
        rxSample.xPosition = m_xSamples[u].xPosition;
        rxSample.xOrientation = m_xSamples[u].xOrientation;
        rxSample.fTime = m_xSamples[u].fTime;
        if (rxOut.bSpline)
            rxSample.xVelocity = m_xVelocities[u];
    }
    return true;
}

bool Tolva_PosAndOriInterpolator::RestoreState(Tolva_PosAndOriInterpolator_State const& rxState)
{
    // A state fits only an interpolator set up with the same number of slots and the same spline
    // mode; the newest index must be -2, -1 or a slot of the ring.
    if (rxState.uTotalEntries != m_uTotalEntries || rxState.uTotalEntries > Tolva_PosAndOriInterpolator_State::kuMaxEntries ||
        m_xSamples.size() != m_uTotalEntries || rxState.bSpline != !m_xVelocities.empty() || rxState.iNewest < -2 ||
        rxState.iNewest >= static_cast<int>(m_uTotalEntries))
        return false;
    // All slots are checked before the first is written, so a refused state leaves this
    // interpolator unchanged.
    for (unsigned int u = 0; u < m_uTotalEntries; ++u)
    {
        Tolva_PosAndOriInterpolator_State::Sample const& rxSample = rxState.axSamples[u];
        float const fLengthSqd = rxSample.xOrientation.MagnitudeSqd();
        // Written as a negated <= so that a NaN length fails too. The orientation is stored as
        // given, not normalised again, so a saved state comes back exactly.
        if (!Tolva_IsFinite(rxSample.xPosition) || !Tolva_IsFinite(rxSample.xOrientation) || !std::isfinite(rxSample.fTime) ||
            !(std::fabs(fLengthSqd - 1.0f) <= 2e-3f) || (rxState.bSpline && !Tolva_IsFinite(rxSample.xVelocity)))
            return false;
    }
    for (unsigned int u = 0; u < m_uTotalEntries; ++u)
    {
        Tolva_PosAndOriInterpolator_State::Sample const& rxSample = rxState.axSamples[u];
        // Copied slot by slot instead of going through ProcessNewData, which would add the time
        // offset a second time.
        m_xSamples[u].xPosition = rxSample.xPosition;
        m_xSamples[u].xOrientation = rxSample.xOrientation;
        m_xSamples[u].fTime = rxSample.fTime;
        if (rxState.bSpline)
            m_xVelocities[u] = rxSample.xVelocity;
    }
    m_iNewest = rxState.iNewest;
    m_bWrapped = rxState.bWrapped;
    m_bPositionCacheValid = false;
    m_bOrientationCacheValid = false;
    return true;
}

Tolva_Vector_3 Tolva_PosAndOriInterpolator::GetLastReportedPosition() const
{
    // The newest stored sample, not the blended pose: the current position may still lie behind it
    // or already be ahead. An empty history answers zero.
    return m_iNewest == -2 ? Tolva_Vector_3{} : NewestSample().xPosition;
}

Tolva_Quat Tolva_PosAndOriInterpolator::GetLastReportedOrientation() const
{
    return m_iNewest == -2 ? Tolva_Quat{} : NewestSample().xOrientation;
}

float Tolva_PosAndOriInterpolator::GetLastReportedServerTime() const
{
    return m_iNewest == -2 ? 0.0f : NewestSample().fTime;
}

// -------------------------------------------------------------------------
// Storage.

namespace Tolva_PosAndOriInterpolator_Pool
{
namespace
{
constexpr unsigned int kuPerBlock = 256;
static_assert(alignof(Tolva_PosAndOriInterpolator) <= 8, "the pool hands out 8-byte aligned elements");

// Never destroyed: interpolators of objects that outlive static destruction
// still go back to it.
Tolva_ResizingMempool& Pool()
{
    // Built on first use, so interpolators created during static initialisation find it ready.
    static Tolva_ResizingMempool* const s_pxPool =
        new Tolva_ResizingMempool(kuPerBlock, static_cast<unsigned int>(sizeof(Tolva_PosAndOriInterpolator)), true);
    return *s_pxPool;
}
} // namespace
} // namespace Tolva_PosAndOriInterpolator_Pool

void* Tolva_PosAndOriInterpolator::operator new(std::size_t uSize, std::nothrow_t const&) noexcept
{
    // The class is final: every request is one element.
    static_cast<void>(uSize);
    // Because this form is noexcept, a null result makes the new expression yield null without
    // running the constructor.
    return Tolva_PosAndOriInterpolator_Pool::Pool().Allocate();
}

void* Tolva_PosAndOriInterpolator::operator new(std::size_t uSize)
{
    if (void* const pvMemory = operator new(uSize, std::nothrow))
        return pvMemory;
    // A throwing operator new must not return null, so exhaustion becomes an exception here.
    throw std::bad_alloc();
}

void Tolva_PosAndOriInterpolator::operator delete(void* pvInterpolator) noexcept
{
    // Both forms of new above draw from this pool, so memory obtained elsewhere must not be
    // deleted through this class.
    Tolva_PosAndOriInterpolator_Pool::Pool().Deallocate(pvInterpolator);
}
