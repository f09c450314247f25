/*
 * Supplies the steps that the base chain leaves to its virtual functions: two kinds work out a
 * target position and rotation, and the third moves its links directly. The ground probe casts a
 * ray through the limb's end, turns the hit into a target, and keeps the ray start, hit distance
 * and base position so that a small move is answered without a new test. The marker kind asks the
 * installed neighbour functions where the marker is and remembers its attachment. Target rotations
 * are turns on top of the animated pose, not absolute orientations. The swinging kind relies on
 * positions and velocities that one solve leaves in the links for the next.
 */
#include "Tolva/Independent/Animation/IK/Tolva_Animation_IK_ChainKinds.h"

#include "Tolva/Independent/Animation/IK/Tolva_Animation_IK_Neighbours.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

#include <algorithm>
#include <cmath>

namespace Tolva_Animation_IK_ChainKinds_Local
{
namespace
{
// Carries one probe through the C-style entity callback; it borrows its pointers and lives only
// for the duration of the walk in DoLOSTest.
struct EntityWalk
{
    Tolva_Animation_IK_Chain_LOS const* pxChain;
    Tolva_LOS_InputData const* pxQuery;
    Tolva_LOS_OutputData* pxAnswer;
    bool bHit;
};

bool VisitEntity(void* pContext, Tolva_LOS_Entity const& rxEntity)
{
    auto& rxWalk = *static_cast<EntityWalk*>(pContext);
    auto const& rxClasses = rxWalk.pxChain->m_xIgnoreClasses;
    auto const& rxGuids = rxWalk.pxChain->m_xIgnoreGuids;
    if (!rxEntity.pfnLOSTest || std::find(rxClasses.begin(), rxClasses.end(), rxEntity.uClassId) != rxClasses.end() ||
        std::find(rxGuids.begin(), rxGuids.end(), rxEntity.uGuid) != rxGuids.end())
        return true;
    // Hits accumulate, so a later entity that misses does not erase an earlier hit.
    rxWalk.bHit |= rxEntity.pfnLOSTest(rxEntity.pEntity, rxWalk.pxQuery, rxWalk.pxAnswer);
    return true;
}
} // namespace
} // namespace Tolva_Animation_IK_ChainKinds_Local

// ---- ground probe ----

Tolva_Animation_IK_Chain_LOS::Tolva_Animation_IK_Chain_LOS(unsigned int uLinkCount, Tolva_AVector3 const& rxProbeDirection)
    : Tolva_Animation_IK_Chain(uLinkCount), m_xProbeDirection(rxProbeDirection)
{
}

Tolva_Animation_IK_Chain_LOS::Tolva_Animation_IK_Chain_LOS(int const* piBones, int const* piSecondaryBones, unsigned int uCount,
                                                           Tolva_AVector3 const& rxProbeDirection)
    : Tolva_Animation_IK_Chain(piBones, piSecondaryBones, uCount), m_xProbeDirection(rxProbeDirection)
{
}

Tolva_Animation_IK_Chain_LOS::~Tolva_Animation_IK_Chain_LOS()
{
    delete m_pxCustomTester;
}

void Tolva_Animation_IK_Chain_LOS::SetCustomTester(CustomTester* pxTester)
{
    // Setting the same tester again must not delete it. A null tester brings back the entity walk.
    if (pxTester != m_pxCustomTester)
        delete m_pxCustomTester;
    m_pxCustomTester = pxTester;
}

// A move along the probe line leaves the ray on the same line, so the surface point it finds still
// holds; only sideways movement calls for a new target.
bool Tolva_Animation_IK_Chain_LOS::ShouldUpdateTargetForMove(Tolva_AVector3 const& rxOffset) const
{
    float const fLength = rxOffset.Magnitude();
    if (fLength < 0.001f)
        return false;
    Tolva_AVector3 const xDirection(m_xQuery.direction);
    float const fDirection = xDirection.Magnitude();
    if (fDirection <= 0.0f)
        return true;
    // The absolute value treats moves up and down the ray alike. A cosine of 0.9999 allows roughly
    // 0.8 degrees of deviation.
    return std::fabs(rxOffset.Dot(xDirection) / (fLength * fDirection)) <= 0.9999f;
}

bool Tolva_Animation_IK_Chain_LOS::DoLOSTest(Tolva_LOS_InputData const& rxQuery, Tolva_LOS_OutputData& rxAnswer)
{
    rxAnswer.Reset(rxQuery.fReach);
    Tolva_LOS::TestAgainstEnvironment(&rxQuery, &rxAnswer);
    m_bEnvironmentHit = rxAnswer.ucEnvironmentHit != 0;
    m_bEntityHit = false;
    if (m_bTestEntities)
    {
        if (m_pxCustomTester)
            m_bEntityHit = m_pxCustomTester->Test(rxQuery, rxAnswer);
        else if (Tolva_Network::GetProjectClientMessageHandler() && Tolva_LOS::s_xPopulations.pfnForEachEntity)
        {
            Tolva_Animation_IK_ChainKinds_Local::EntityWalk xWalk{this, &rxQuery, &rxAnswer, false};
            Tolva_LOS::s_xPopulations.pfnForEachEntity(&Tolva_Animation_IK_ChainKinds_Local::VisitEntity, &xWalk);
            m_bEntityHit = xWalk.bHit;
        }
        if (m_bEntityHit)
        {
            // Exactly one of the two marks stays set after a hit. CalculateTarget relies on this
            // to tell a fixed surface from one that is carried along with the base.
            m_bEnvironmentHit = false;
            rxAnswer.ucEnvironmentHit = 0;
        }
    }
    return m_bEnvironmentHit || m_bEntityHit;
}

bool Tolva_Animation_IK_Chain_LOS::CalculateTarget()
{
    if (!m_pxLastLink)
        return false;
    Tolva_AVector3 xEnd = m_pxLastLink->m_xPosition;
    if (!Tolva_Animation_IK_Link::IsSet(xEnd))
        xEnd = m_pxLastLink->m_xAnimatedPosition;
    if (!Tolva_Animation_IK_Link::IsSet(xEnd))
        return false;
    m_uCalculationFrame = Tolva_Timers::GetFrameNumber();

    // The old ray is kept only while every bit of a non-zero mask is set in the animation flags; a
    // zero mask rebuilds the ray on each call.
    bool const bReuseRay = m_bHasRay && m_uAnimationFlagMask && (m_uAnimationFlags & m_uAnimationFlagMask) == m_uAnimationFlagMask;
    if (!bReuseRay)
    {
        Tolva_AVector3 const xProbe = m_bProbeInCharacterFrame ? m_xCharacterRotation.Rotate(m_xProbeDirection) : m_xProbeDirection;
        // The ray starts one probe length before the end, so surfaces slightly above the end are
        // found too. With a unit probe, a floor level with the end is hit at distance 1.
        m_xQuery.Initialise(Tolva_Vector_3(xEnd - xProbe), Tolva_Vector_3(xProbe), 0, m_fEndHeight + 3.0f, false, 32u);
        m_bHasRay = true;
    }
    Tolva_AVector3 const xStart(m_xQuery.origin);
    Tolva_AVector3 const xC(m_xQuery.direction);

    float fHit = 0.0f;
    Tolva_AVector3 const xLastNormal(m_xResult.normal);
    float const fAlong = xC.Dot(xLastNormal);
    // A ray that moved only a little keeps its last answer, slid along the
    // last surface (not for a surface the probe runs along).
    if ((xStart - m_xLastRayStart).MagnitudeSqd() < 0.001f && std::fabs(fAlong) > 1e-6f)
    {
        // A remembered miss stays a miss until the ray has moved far enough for a new test.
        if (!m_bEnvironmentHit && !m_bEntityHit)
            return false;
        // Intersects the moved ray with the plane of the last hit. With a floor normal of (0, -1,
        // 0) and a probe of (0, 1, 0), a start 0.01 lower shortens the distance by 0.01. The
        // offset is measured from the last real test, so errors do not build up over calls.
        fHit = m_fLastHitDistance - (xStart - m_xLastRayStart).Dot(xLastNormal) / fAlong;
        // An entity's surface is taken to have moved with the base, so the base's movement along
        // the ray is added to the distance.
        if (!m_bEnvironmentHit)
            fHit -= (m_xLastBasePosition - m_xBasePosition).Dot(xC);
    }
    else
    {
        m_xLastRayStart = xStart;
        m_xLastBasePosition = m_xBasePosition;
        bool const bHit = DoLOSTest(m_xQuery, m_xResult);
        m_fLastHitDistance = m_xResult.fHitDistance;
        if (!bHit)
            return false;
        fHit = m_fLastHitDistance;
    }

    Tolva_AVector3 xNormal(m_xResult.normal);
    if (-xNormal.Dot(xC) > m_fMinSurfaceCosine)
        m_xTargetRotation = Tolva_Quat::RotationFromAToB(m_xCharacterRotation.Rotate(Tolva_AVector3(0.0f, -1.0f, 0.0f)), xNormal);
    else if (m_bAcceptSteepAsLevel)
    {
        xNormal = -xC;
        m_xTargetRotation = Tolva_Quat();
    }
    else
        return false;
    // The floor of 0.5 limits the lift on steep surfaces to twice the end height.
    float const fUp = std::max(-m_xCharacterRotationConjugate.Rotate(xNormal).y, 0.5f);
    // Backs off along the ray so that the end bone stays above the surface by its own height. With
    // a hit at 1.3, an end height of 0.1 and level ground, the target lies at 1.2.
    float const fDistance = fHit - m_fEndHeight / fUp;
    m_xTargetPosition = xStart + xC * fDistance;
    return (m_xTargetPosition - m_pxLastLink->m_xAnimatedPosition).Magnitude() <= m_fMaxTargetDistance;
}

// ---- marker ----

Tolva_Animation_IK_Chain_MarkerPoint::Tolva_Animation_IK_Chain_MarkerPoint(unsigned int uLinkCount, unsigned int uMarkerHash,
                                                                           Tolva_Animation const* pxAnimation,
                                                                           bool bUseMarkerOrientation)
    : Tolva_Animation_IK_Chain(uLinkCount), m_uMarkerHash(uMarkerHash), m_pxAnimation(pxAnimation),
      m_bUseMarkerOrientation(bUseMarkerOrientation)
{
}

Tolva_Animation_IK_Chain_MarkerPoint::Tolva_Animation_IK_Chain_MarkerPoint(int const* piBones, int const* piSecondaryBones,
                                                                           unsigned int uCount, unsigned int uMarkerHash,
                                                                           Tolva_Animation const* pxAnimation,
                                                                           bool bUseMarkerOrientation)
    : Tolva_Animation_IK_Chain(piBones, piSecondaryBones, uCount), m_uMarkerHash(uMarkerHash), m_pxAnimation(pxAnimation),
      m_bUseMarkerOrientation(bUseMarkerOrientation)
{
}

void Tolva_Animation_IK_Chain_MarkerPoint::SetMatrixOffset(Tolva_Matrix_3x3 const& rxOffset)
{
    m_xOrientationOffset = rxOffset;
    m_bHasOrientationOffset = true;
}

void Tolva_Animation_IK_Chain_MarkerPoint::SetAnimation(Tolva_Animation const* pxAnimation)
{
    if (pxAnimation == m_pxAnimation)
        return;
    // The cached attachment belongs to the old animation, so the next CalculateTarget has to look
    // it up again.
    m_pxAnimation = pxAnimation;
    m_bAttachmentLookedUp = false;
    m_iMarkerRootAttachment = -1;
}

bool Tolva_Animation_IK_Chain_MarkerPoint::CalculateTarget()
{
    if (!m_pxAnimation || !m_pxLastLink)
        return false;
    Tolva_Animation_IK_Neighbours const& rxNeighbours = Tolva_Animation_IK_Neighbours::s_xInstalled;
    if (!m_bAttachmentLookedUp)
    {
        m_iMarkerRootAttachment = rxNeighbours.pfnFindMarkerRootAttachmentID(*m_pxAnimation, m_uMarkerHash);
        m_bAttachmentLookedUp = true;
    }
    Tolva_Vector_3 xPosition;
    Tolva_Matrix_3x3 xOrientation;
    if (!rxNeighbours.pfnGetMarkerLocationInWorldSpace(*m_pxAnimation, m_uMarkerHash, m_iMarkerRootAttachment, xPosition,
                                                       xOrientation))
        return false;
    if (m_bHasOrientationOffset)
        xOrientation = xOrientation * m_xOrientationOffset;
    m_xTargetPosition = Tolva_AVector3(xPosition);
    // Stores the turn from the animated rotation to the marker's: with the bone at 30 degrees and
    // the marker at 90 about the same axis, the target is 60.
    if (m_bUseMarkerOrientation)
        m_xTargetRotation = (Tolva_Quat(xOrientation) * m_pxLastLink->m_xAnimatedRotation.GetConjugate()).GetNormalised();
    return true;
}

// ---- tail ----

Tolva_Animation_IK_Chain_Tail::Tolva_Animation_IK_Chain_Tail(int const* piBones, int const* piSecondaryBones, unsigned int uCount)
    : Tolva_Animation_IK_Chain(piBones, piSecondaryBones, uCount)
{
}

bool Tolva_Animation_IK_Chain_Tail::SolveLoopFunction()
{
    bool bTurned = false;
    for (Tolva_Animation_IK_Link* pxLink = m_pxFirstLink; pxLink; pxLink = pxLink->m_pxChild)
    {
        // The first link has no parent to turn and stays where it is. The sag is a fixed step per
        // pass, not scaled by time.
        if (pxLink->m_pxParent)
            pxLink->SetPosition(pxLink->m_xPosition + Tolva_AVector3(0.0f, m_fGravity, 0.0f), true);
        CollideNodes();
        if (!pxLink->m_pxChild)
            break;
        float const fDot = pxLink->m_xRotation.Dot(pxLink->m_xAnimatedRotation);
        // Compares absolute values because q and -q are the same orientation. Links already in
        // their animated pose do not count as turned.
        if (std::fabs(fDot) >= pxLink->m_xRotation.MagnitudeSqd() - 1e-6f)
            continue;
        Tolva_Quat xCorrection = pxLink->m_xAnimatedRotation * pxLink->m_xRotation.GetConjugate();
        // Picks the sign nearer to identity, so the blend below takes the shorter way round.
        if (xCorrection.w < 0.0f)
            xCorrection = -xCorrection;
        Tolva_Quat const xIdentity;
        // Normalised blend from identity: at a strength of 0.2, a correction of 90 degrees turns
        // the link by about 17.
        pxLink->IncQuat((xIdentity * (1.0f - m_fReturnStrength) + xCorrection * m_fReturnStrength).GetNormalised(), true);
        if (pxLink->m_pxParent)
        {
            Tolva_Quat const xOpposite = xCorrection.GetConjugate();
            pxLink->m_pxParent->IncQuat((xIdentity * (1.0f - m_fParentFollow) + xOpposite * m_fParentFollow).GetNormalised(), true);
        }
        bTurned = true;
    }
    return bTurned;
}

// Runs instead of the base version, without calling it, so it must store the previous-frame values
// itself.
bool Tolva_Animation_IK_Chain_Tail::SolveEndFunction()
{
    float const fDt = Tolva_Timers::GetGameTime();
    float const fRate = Tolva_Timers::GetFrameRate();
    // The share of velocity that survives a solve, held between 0 and 1: damping of 0.65 keeps
    // 0.35.
    float const fKeep = m_fDamping >= 1.0f ? 0.0f : 1.0f - std::max(m_fDamping, 0.0f);
    if (m_pxFirstLink)
        for (Tolva_Animation_IK_Link* pxLink = m_pxFirstLink->m_pxChild; pxLink; pxLink = pxLink->m_pxChild)
        {
            // Without a previous position there is no movement to measure; the loop at the end
            // records one for the next solve.
            if (!Tolva_Animation_IK_Link::IsSet(pxLink->m_xPosition) || !Tolva_Animation_IK_Link::IsSet(pxLink->m_xPreviousPosition))
                continue;
            // At a frame rate of 60 and a stiffness of 0.5, a move of 0.1 adds 3 to the velocity.
            // Damping leaves 1.05, and a step of 1/60 then moves the link 0.0175 from its previous
            // position.
            pxLink->m_xVelocity += (pxLink->m_xPosition - pxLink->m_xPreviousPosition) * (m_fStiffness * fRate);
            pxLink->m_xVelocity *= fKeep;
            pxLink->SetPosition(pxLink->m_xPreviousPosition + pxLink->m_xVelocity * fDt, true);
        }
    // History is stored in a separate pass, because placing a link also turns its parent and would
    // make values recorded earlier out of date.
    for (Tolva_Animation_IK_Link* pxLink = m_pxFirstLink; pxLink; pxLink = pxLink->m_pxChild)
    {
        pxLink->m_xPreviousPosition = pxLink->m_xPosition;
        pxLink->m_xPreviousAnimatedPosition = pxLink->m_xAnimatedPosition;
        pxLink->m_xPreviousRotation = pxLink->m_xRotation;
        pxLink->m_xPreviousAnimatedRotation = pxLink->m_xAnimatedRotation;
    }
    return true;
}
