/*
 * Follows one bullet through several victims, giving each its own camera, timing and time scale.
 * The blueprint's entries are read once. Validate pairs them with the path's victims, lays the
 * durations end to end, divides the bullet's travel between neighbours and tests each camera move.
 * Update then steps from kill to kill, re-arming the shared hit logic for each victim, and the
 * position, time-scale and field-of-view methods read the current kill. Kills must be handled in
 * ascending order, because entries inherit from the one before and tracked moves start at the
 * previous victim.
 */
#include <cmath>
#include <cstdio>

#include "Project/Tamber4/Game/Independent/Camera/ZT_BulletCam2_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_BulletCam_HitPhase.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_Bullet_Camera.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_Bullet_Camera_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_Rotating_Camera_Analyser.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_Maths.h"

namespace ZT_BulletCam_HitPhase_MultipleKill_Local
{
namespace
{
constexpr float kfDegreesToRadians = 0.017453292f;

// The frame's forward axis turned by the angle in its x-forward plane.
Tolva_Vector_3 Around(Tolva_Matrix_3x3 const& rxFrame, float fAngle)
{
    // Angle 0 gives the forward column and a quarter turn gives the x column.
    return rxFrame.GetColumn(0) * std::sin(fAngle) + rxFrame.GetColumn(2) * std::cos(fAngle);
}

ZT_BulletCam_HitPhase_MultipleKill::Kill ReadEntry(Tolva_Blueprint const& rxBP, unsigned int uEntry,
                                                   ZT_BulletCam_HitPhase_MultipleKill::Kill const* pxPrevious)
{
    char acPrefix[16];
    // Entry 0 becomes "Victim.01.", ten characters and a terminator, which fits the buffer. The
    // prefix is hashed once and each field name is then joined to that hash.
    std::snprintf(acPrefix, sizeof(acPrefix), "Victim.%02u.", uEntry + 1);
    unsigned int const uPrefix = Tolva_GetHashID(acPrefix);
    auto Name = [uPrefix](char const* szField) { return Tolva_ConcatenateHashID(uPrefix, szField); };
    // Entries after the first inherit by default, so a blueprint need only state what differs.
    bool const bLater = pxPrevious != nullptr;
    ZT_BulletCam_HitPhase_MultipleKill::Kill xKill;
    xKill.bInheritCamera = rxBP.GetParameterAsBool(Name("InheritCamera"), bLater);
    xKill.bInheritTimeScale = rxBP.GetParameterAsBool(Name("InheritTimeScale"), bLater);
    xKill.bInheritDuration = rxBP.GetParameterAsBool(Name("InheritDuration"), bLater);
    // The pointer is tested as well as the flag, because a blueprint may ask the first entry to
    // inherit when there is nothing before it.
    if (pxPrevious && xKill.bInheritCamera)
    {
        ZT_BulletCam_HitPhase_MultipleKill::Kill const& rxP = *pxPrevious;
        // The previous entry is already resolved, so inheritance chains: the third takes from the
        // second what that took from the first. The angles are already in radians and must not be
        // converted again.
        xKill.fAngleInitial = rxP.fAngleInitial;
        xKill.fAngleFinal = rxP.fAngleFinal;
        xKill.fOffsetInitial = rxP.fOffsetInitial;
        xKill.fOffsetFinal = rxP.fOffsetFinal;
        xKill.fFOVInitial = rxP.fFOVInitial;
        xKill.fFOVFinal = rxP.fFOVFinal;
        xKill.bLookAtBullet = rxP.bLookAtBullet;
        xKill.bTrackBullet = rxP.bTrackBullet;
    }
    else
    {
        xKill.fAngleInitial = rxBP.GetParameterAsFloat(Name("Camera.Angle.Initial"), 0.0f) * kfDegreesToRadians;
        xKill.fAngleFinal = rxBP.GetParameterAsFloat(Name("Camera.Angle.Final"), 0.0f) * kfDegreesToRadians;
        xKill.fOffsetInitial = rxBP.GetParameterAsFloat(Name("Camera.Offset.Initial"), 0.0f);
        xKill.fOffsetFinal = rxBP.GetParameterAsFloat(Name("Camera.Offset.Final"), 0.0f);
        xKill.fFOVInitial = rxBP.GetParameterAsFloat(Name("Camera.FieldOfView.Initial"), 46.7f) * kfDegreesToRadians;
        xKill.fFOVFinal = rxBP.GetParameterAsFloat(Name("Camera.FieldOfView.Final"), 46.7f) * kfDegreesToRadians;
        xKill.bLookAtBullet = rxBP.GetParameterAsBool(Name("Camera.LookAtBullet"), false);
        xKill.bTrackBullet = rxBP.GetParameterAsBool(Name("Camera.TrackBullet"), true);
    }
    if (pxPrevious && xKill.bInheritTimeScale)
    {
        xKill.fTimeScalePreHit = pxPrevious->fTimeScalePreHit;
        xKill.fTimeScaleInternal = pxPrevious->fTimeScaleInternal;
        xKill.fTimeScalePostExit = pxPrevious->fTimeScalePostExit;
    }
    else
    {
        xKill.fTimeScalePreHit = rxBP.GetParameterAsFloat(Name("TimeScale.PreHit"), 0.0f);
        xKill.fTimeScaleInternal = rxBP.GetParameterAsFloat(Name("TimeScale.Internal"), 0.0f);
        xKill.fTimeScalePostExit = rxBP.GetParameterAsFloat(Name("TimeScale.PostExit"), 0.0f);
    }
    if (pxPrevious && xKill.bInheritDuration)
    {
        xKill.fDuration = pxPrevious->fDuration;
        xKill.fImpactTime = pxPrevious->fImpactTime;
        xKill.fExitTime = pxPrevious->fExitTime;
    }
    else
    {
        xKill.fDuration = rxBP.GetParameterAsFloat(Name("Duration"), 0.0f);
        xKill.fImpactTime = rxBP.GetParameterAsFloat(Name("Duration.ImpactTime"), 0.0f);
        // The exit is held at or after the impact, so the stretch inside the body never has a
        // negative length.
        xKill.fExitTime = std::fmax(rxBP.GetParameterAsFloat(Name("Duration.ExitTime"), 0.0f), xKill.fImpactTime);
    }
    return xKill;
}
} // namespace
} // namespace ZT_BulletCam_HitPhase_MultipleKill_Local

// Flattens the forward direction, turns it about the vertical and sweeps a box to the resulting
// point. rxPoint is written even when the sweep is blocked. Forward (0, 0, 1) with a quarter turn
// and distance 2 gives rxCentre + (2, 0, 0).
bool MultipleKillSingleStepMovementQuery(Tolva_Vector_3 const& rxFrom, Tolva_Matrix_3x3 const& rxOrientation,
                                         Tolva_Vector_3 const& rxCentre, float fBoxHalfSize, int iIgnoredHandle,
                                         Tolva_Vector_3& rxPoint, float fAngle, float fDistance)
{
    Tolva_Vector_3 xHorizontal = rxOrientation.GetColumn(2);
    xHorizontal.y = 0.0f;
    // A vertical view has no horizontal direction left, so +z is used instead.
    if (xHorizontal.Normalise() <= 0.0f)
        xHorizontal = Tolva_Vector_3(0.0f, 0.0f, 1.0f);
    Tolva_Vector_3 const xTurned(xHorizontal.x * std::cos(fAngle) + xHorizontal.z * std::sin(fAngle), 0.0f,
                                 xHorizontal.z * std::cos(fAngle) - xHorizontal.x * std::sin(fAngle));
    rxPoint = rxCentre + xTurned * fDistance;
    ZT_BulletCam2_Neighbours::Sweep xSweep;
    xSweep.xStart = rxFrom;
    xSweep.xMove = rxPoint - rxFrom;
    xSweep.fHalfSize = fBoxHalfSize;
    xSweep.aiIgnoredHandles[0] = iIgnoredHandle;
    // The sweep returns the move it managed; less than 0.001 short of the wanted move counts as
    // arriving.
    return (ZT_BulletCam2_Neighbours::Get().SweepBox(xSweep) - xSweep.xMove).Magnitude() < 0.001f;
}

void ZT_BulletCam_HitPhase_MultipleKill::InitialiseFromMainBlueprint(Tolva_Blueprint const& rxBP)
{
    using namespace ZT_BulletCam_HitPhase_MultipleKill_Local;
    ZT_BulletCam_HitPhase::InitialiseFromMainBlueprint(rxBP);
    m_uNumEntries = 0;
    for (unsigned int u = 0; u < kuMaxKills; ++u)
    {
        // Ascending order is required, since each entry reads the finished one before it.
        m_axEntries[u] = ReadEntry(rxBP, u, u ? &m_axEntries[u - 1] : nullptr);
        ++m_uNumEntries;
    }
}

// Tests a camera that moves with the bullet. A blocked path does not reject the kill: it falls
// back to a fixed anchor, so this returns true in both cases.
bool ZT_BulletCam_HitPhase_MultipleKill::ValidateTrackedKill(ZT_Ballistics_PathNodeExtended const* pxNodes, unsigned int uFirst,
                                                             unsigned int uKill)
{
    using namespace ZT_BulletCam_HitPhase_MultipleKill_Local;
    Kill& rxKill = m_axKills[uKill];
    // The bullet's direction is taken from the previous victim, or from the first node for the
    // first kill.
    Tolva_Vector_3 const xFrom = pxNodes[uKill ? m_axKills[uKill - 1].uNode : uFirst].m_xPosition;
    Tolva_Vector_3 const xVictim = pxNodes[rxKill.uNode].m_xPosition;
    unsigned int const uVictim = pxNodes[rxKill.uNode].m_uEntityGuid;
    Tolva_Vector_3 xDirection = xVictim - xFrom;
    // Two nodes in the same place give no direction, so the frame's forward is used. Validate must
    // have built the frame by then.
    if (xDirection.Normalise() <= 0.0f)
        xDirection = m_xFrame.GetColumn(2);
    ZT_BulletCam2_Neighbours& rxWorld = ZT_BulletCam2_Neighbours::Get();
    auto CameraAt = [&](float fShare) {
        Tolva_Vector_3 const xBullet = xVictim + xDirection * Lerp(rxKill.fBulletInitial, rxKill.fBulletFinal, fShare);
        return xBullet + Around(m_xFrame, Lerp(rxKill.fAngleInitial, rxKill.fAngleFinal, fShare)) *
                             Lerp(rxKill.fOffsetInitial, rxKill.fOffsetFinal, fShare);
    };
    Tolva_Vector_3 xLast = CameraAt(0.0f);
    // The line to the victim is tested from both ends, ignoring the victim itself.
    bool bClear = rxWorld.IsLineClear(xLast, xVictim, uVictim) && rxWorld.IsLineClear(xVictim, xLast, uVictim);
    int const iHandle = ZT_BulletCam_PhysicsHandleOf(uVictim);
    // Twenty steps of 0.05 cover the whole move. Each sweep starts where the last one was meant to
    // end, so the swept pieces join up, and the loop stops at the first blocked one.
    for (int iStep = 1; bClear && iStep <= 20; ++iStep)
    {
        Tolva_Vector_3 const xWanted = CameraAt(static_cast<float>(iStep) * 0.05f);
        ZT_BulletCam2_Neighbours::Sweep xSweep;
        xSweep.xStart = xLast;
        xSweep.xMove = xWanted - xLast;
        xSweep.fHalfSize = kfPathBoxHalfSize;
        xSweep.aiIgnoredHandles[0] = iHandle;
        bClear = (rxWorld.SweepBox(xSweep) - xSweep.xMove).Magnitude() < 0.001f;
        xLast = xWanted;
    }
    // Clearing the inherit flag as well makes Update work out a new anchor for this kill instead
    // of taking over the previous one.
    if (!bClear)
        rxKill.bTrackBullet = rxKill.bInheritCamera = false;
    return true;
}

// Fits a kill with a fixed centre to the widest clear range of its arc. Unlike the tracked test,
// finding no range rejects the kill and with it the whole phase.
bool ZT_BulletCam_HitPhase_MultipleKill::ValidateCircledKill(ZT_Ballistics_PathNodeExtended const* pxNodes, unsigned int uKill)
{
    Kill& rxKill = m_axKills[uKill];
    float const fDifference = rxKill.fAngleFinal - rxKill.fAngleInitial;
    bool const bPositive = fDifference >= 0.0f;
    ZT_Rotating_Camera_Analyser::Shutdown();
    ZT_Rotating_Camera_Analyser::Analyse(pxNodes[rxKill.uNode].m_xPosition,
                                         ZT_BulletCam_HitPhase_MultipleKill_Local::Around(m_xFrame, rxKill.fAngleInitial),
                                         std::fabs(fDifference), rxKill.fOffsetInitial, rxKill.fOffsetFinal, 0.0f, 0.0f,
                                         pxNodes[rxKill.uNode].m_uEntityGuid, bPositive, !bPositive);
    ZT_Rotating_Camera_Range const* const pxRange = ZT_Rotating_Camera_Analyser::GetGreatestValidRange();
    if (!pxRange)
    {
        ZT_Rotating_Camera_Analyser::Shutdown();
        return false;
    }
    // The range's angles count from the start of the sweep in its own direction, so the sign is
    // put back here. A sweep from 1 to 0 with a range of 0.25 to 0.75 becomes 0.75 to 0.25.
    float const fSign = bPositive ? 1.0f : -1.0f;
    float const fStart = pxRange->m_fStartAngle;
    float const fEnd = pxRange->m_fEndAngle;
    ZT_Rotating_Camera_Analyser::Shutdown();
    float const fInitial = rxKill.fAngleInitial;
    rxKill.fAngleInitial = fInitial + fSign * fStart;
    rxKill.fAngleFinal = fInitial + fSign * fEnd;
    // Offsets shrink by the same shares as the angles: 2 to 4 over that range becomes 2.5 to 3.5.
    // With no sweep there is nothing to divide by, and the offsets stay.
    if (std::fabs(fDifference) > kfTiny)
    {
        float const fOffsetInitial = rxKill.fOffsetInitial;
        float const fOffsetFinal = rxKill.fOffsetFinal;
        float const fSpan = std::fabs(fDifference);
        rxKill.fOffsetInitial = Lerp(fOffsetInitial, fOffsetFinal, fStart / fSpan);
        rxKill.fOffsetFinal = Lerp(fOffsetInitial, fOffsetFinal, fEnd / fSpan);
    }
    return true;
}

bool ZT_BulletCam_HitPhase_MultipleKill::Validate(ZT_Ballistics_PathNodeExtended const* pxNodes, unsigned int uFirst,
                                                  unsigned int uLast, bool)
{
    if (!m_pxCamera || !pxNodes || !m_pxCamera->GetCurrentTrackingPath() || !m_uNumEntries)
        return false;
    ZT_Bullet_Camera_Neighbours& rxNeighbours = ZT_Bullet_Camera_Neighbours::Get();
    m_uNumKills = 0;
    // The search starts after uFirst, includes uLast, and is also bounded by the node array and
    // the number of kill slots. Further victims are ignored.
    for (unsigned int u = uFirst + 1; u <= uLast && u < ZT_Ballistics_PathNode::kuMaxNodes && m_uNumKills < kuMaxKills; ++u)
    {
        ZT_Ballistics_PathNodeExtended const& rxNode = pxNodes[u];
        if (!rxNode.IsEntityEntry() || !rxNeighbours.IsPhysicalObject(rxNode.m_uEntityGuid))
            continue;
        // Only the first victim needs this hit-detail bit. Nodes without it are skipped until one
        // qualifies, and later victims are taken without the test.
        if (m_uNumKills == 0 && !(rxNode.m_ucHitDetail & 0x10u))
            continue;
        m_axKills[m_uNumKills] = m_axEntries[m_uNumKills];
        m_axKills[m_uNumKills++].uNode = u;
    }
    if (!m_uNumKills)
        return false;
    float fTotal = 0.0f;
    for (unsigned int u = 0; u < m_uNumKills; ++u)
    {
        // Durations of 2, 1 and 3 give start times 0, 2 and 3 and a total of 6, which replaces the
        // phase's own duration.
        m_axKills[u].fStartTime = fTotal;
        fTotal += m_axKills[u].fDuration;
    }
    m_fDuration = fTotal;
    if (!HasDuration(fTotal))
        return false;
    // Angles take the camera's side.
    float const fFirst = m_axKills[0].fAngleInitial != 0.0f ? m_axKills[0].fAngleInitial : m_axKills[0].fAngleFinal;
    // The first kill decides the side by its initial angle, or by its final one when the initial
    // is 0. Two zeros count as positive.
    bool const bPositive = m_axKills[0].fAngleInitial > 0.0f || (m_axKills[0].fAngleInitial == 0.0f && fFirst >= 0.0f);
    // All the kills are flipped together, so their angles keep their relation to one another. A
    // first kill of -30 to 20 degrees on an unmirrored camera becomes 30 to -20.
    if ((!bPositive && !m_pxCamera->IsMirrored()) || (bPositive && m_pxCamera->IsMirrored()))
        for (unsigned int u = 0; u < m_uNumKills; ++u)
        {
            m_axKills[u].fAngleInitial = -m_axKills[u].fAngleInitial;
            m_axKills[u].fAngleFinal = -m_axKills[u].fAngleFinal;
        }
    float const fI = m_fBulletOffsetInitial;
    float const fF = m_fBulletOffsetFinal;
    m_axKills[0].fBulletInitial = fI;
    m_axKills[0].fBulletFinal = fF;
    for (unsigned int u = 1; u < m_uNumKills; ++u)
    {
        float const fD = (pxNodes[m_axKills[u].uNode].m_xPosition - pxNodes[m_axKills[u - 1].uNode].m_xPosition).Magnitude();
        // Splits the gap between two victims so that one kill ends where the next begins. With
        // offsets -3 and 1 and a gap of 2, the full travel of 4 does not fit: the earlier kill
        // ends at 1 / 4 * 2 = 0.5 and the next starts at -1.5. With a gap of 10 they are 1 and -9.
        float const fG = fF - fI > fD ? fF / (fF - fI) * fD : fF;
        m_axKills[u - 1].fBulletFinal = fG;
        m_axKills[u].fBulletInitial = fG - fD;
        m_axKills[u].fBulletFinal = fF;
        // The next kill has to start short of its victim, and the bullet has to travel beyond each
        // one. Victims at the same position fail here, because the gap is 0.
        if (fG - fD >= -kfTiny || fF <= kfTiny)
            return false;
    }
    Tolva_Vector_3 xForward = pxNodes[uLast].m_xPosition - pxNodes[uFirst].m_xPosition;
    if (xForward.Normalise() <= 0.0f)
        xForward = Tolva_Vector_3(0.0f, 0.0f, 1.0f);
    // Built before the loop below, because both kill tests measure their angles in this frame.
    Tolva_Maths::OrientationFromDirection(m_xFrame, xForward);
    for (unsigned int u = 0; u < m_uNumKills; ++u)
        if (m_axKills[u].bTrackBullet ? !ValidateTrackedKill(pxNodes, uFirst, u) : !ValidateCircledKill(pxNodes, u))
            return false;
    return true;
}

void ZT_BulletCam_HitPhase_MultipleKill::Prepare()
{
    // The first kill starts at 0, so its own times are also phase times. They are set before the
    // base Prepare and the bullet path that follow.
    if (m_uNumKills)
        SetImpactAndExitTimes(m_axKills[0].fImpactTime, m_axKills[0].fExitTime);
    ZT_BulletCam_KillPhase::Prepare();
    GenerateBulletPathThroughDamage();
    m_uCurrentKill = 0;
    m_fFade = 1.0f;
    if (m_uNumKills && m_pxCamera)
        m_axKills[0].xAnchor = m_axKills[0].bLookAtBullet ? m_pxCamera->GetBulletPosition() : m_pxCamera->GetCurrentSplineEndPos();
}

void ZT_BulletCam_HitPhase_MultipleKill::Update(float fTime, float fStep, bool bEnded)
{
    // Looks one step ahead, so the switch comes on the last update before the next kill's start
    // time. At most one kill is advanced per call.
    if (m_pxCamera && m_uCurrentKill + 1 < m_uNumKills && m_axKills[m_uCurrentKill + 1].fStartTime <= fTime + fStep)
    {
        // This reference is taken before the index is raised, so it keeps pointing at the kill
        // being left.
        Kill const& rxPrevious = m_axKills[m_uCurrentKill];
        Kill& rxKill = m_axKills[++m_uCurrentKill];
        // The victim is changed before the bullet path is generated and the exit wound is asked
        // for, since both concern the new victim.
        m_pxCamera->SetCurrentVictimGuid(m_pxCamera->GetNodes()[rxKill.uNode].m_uEntityGuid);
        // The base compares with phase time, so the kill's start is added to its own times.
        SetImpactAndExitTimes(rxKill.fStartTime + rxKill.fImpactTime, rxKill.fStartTime + rxKill.fExitTime);
        // Clearing the hit lets the base Update strike the new victim in turn.
        m_bHit = false;
        m_fHitTime = -1.0f;
        GenerateBulletPathThroughDamage();
        Tolva_Vector_3 xExit;
        bool const bExit = m_pxCamera->GetVictimExitWoundPosition(xExit);
        m_fExitWoundDistance = bExit ? (xExit - m_pxCamera->GetCurrentSplineEndPos()).Magnitude() : 0.0f;
        // With no exit wound the bullet stays inside, so the exit coincides with the impact. This
        // has to follow SetImpactAndExitTimes, which would overwrite it.
        if (!bExit)
            m_fExitTime = m_fImpactTime;
        // An inherited camera that watches the bullet keeps its old anchor, so the view does not
        // jump, and the running x-ray is left alone. Other kills get a new anchor and the x-ray is
        // shut down.
        if (rxKill.bInheritCamera && rxKill.bLookAtBullet)
            rxKill.xAnchor = rxPrevious.xAnchor;
        else
        {
            // Without an exit wound the victim's node anchors the camera.
            rxKill.xAnchor = rxKill.bLookAtBullet ? m_pxCamera->GetBulletPosition()
                                                  : (bExit ? xExit : m_pxCamera->GetNodes()[rxKill.uNode].m_xPosition);
            ShutdownXRay();
        }
    }
    // The first kill shows the x-ray at full size. From the second on it loses fStep per update
    // and stops at 0.
    if (m_uCurrentKill > 0 && fStep > 0.0f)
        m_fFade = std::fmax(m_fFade - fStep, 0.0f);
    ZT_BulletCam_HitPhase::Update(fTime, fStep, bEnded);
}

void ZT_BulletCam_HitPhase_MultipleKill::OnSplineChange()
{
    ZT_Tracking_Camera_Path* const pxPath = m_pxCamera ? m_pxCamera->GetCurrentTrackingPath() : nullptr;
    // Only the first kill records this point, and later kills use it as the inner end of the
    // x-ray.
    if (m_uCurrentKill == 0 && m_uNumKills && pxPath)
        m_xSplineChangePosition = pxPath->GetBulletPosition(m_axKills[0].fBulletFinal);
}

void ZT_BulletCam_HitPhase_MultipleKill::UpdatePositions(float fTime, Tolva_Vector_3& rxBulletPos, Tolva_Vector_3& rxBulletDir,
                                                         Tolva_Vector_3& rxCameraPos, Tolva_Matrix_3x3& rxCameraOrientation)
{
    using namespace ZT_BulletCam_HitPhase_MultipleKill_Local;
    if (!m_pxCamera || !m_uNumKills)
        return;
    Kill const& rxKill = m_axKills[m_uCurrentKill];
    // Time within the current kill, the scale its impact, exit and duration values use.
    float const fU = fTime - rxKill.fStartTime;
    ZT_Tracking_Camera_Path* const pxPath = m_pxCamera->GetCurrentTrackingPath();
    rxBulletPos = m_pxCamera->GetBulletPosition();
    if (m_pxCamera->HasBulletModel() && pxPath)
    {
        // Before the impact the distance is measured from the end of the current path, so an
        // offset of -3 on a path of 10 starts at 7. After it the distance counts from the path's
        // start, because the hit requested the next spline. Without an exit wound the middle
        // stretch stays at 0.
        float fDistance = 0.0f;
        if (fU < rxKill.fImpactTime)
            fDistance = pxPath->GetSpline().GetLength() + rxKill.fBulletInitial * (1.0f - Share(fU, rxKill.fImpactTime));
        else if (fU < rxKill.fExitTime)
            fDistance = m_fExitWoundDistance * Share(fU - rxKill.fImpactTime, rxKill.fExitTime - rxKill.fImpactTime);
        else
            fDistance = Lerp(m_fExitWoundDistance, rxKill.fBulletFinal, Share(fU - rxKill.fExitTime, rxKill.fDuration - rxKill.fExitTime));
        rxBulletPos = pxPath->GetBulletPosition(fDistance);
    }
    rxBulletDir = m_pxCamera->GetOverallBulletDirection();
    float const fShare = Share(fU, rxKill.fDuration);
    // A tracking camera moves with the bullet, any other turns about the anchor; the direction it
    // faces is chosen separately below.
    Tolva_Vector_3 const xBase = rxKill.bTrackBullet ? rxBulletPos : rxKill.xAnchor;
    rxCameraPos = xBase - Around(m_xFrame, Lerp(rxKill.fAngleInitial, rxKill.fAngleFinal, fShare)) *
                              Lerp(rxKill.fOffsetInitial, rxKill.fOffsetFinal, fShare);
    LookAt(rxCameraOrientation, rxCameraPos, rxKill.bLookAtBullet ? rxBulletPos : rxKill.xAnchor);
}

float ZT_BulletCam_HitPhase_MultipleKill::GetGameTimeScale(float fTime) const
{
    // Before any kills have been validated, the phase's general time scale applies.
    if (!m_uNumKills)
        return m_fTimeScale;
    Kill const& rxKill = m_axKills[m_uCurrentKill];
    float const fU = fTime - rxKill.fStartTime;
    // The scale switches in steps at the impact and the exit, with no blending. A kill with equal
    // impact and exit times skips the internal scale.
    if (fU < rxKill.fImpactTime)
        return rxKill.fTimeScalePreHit;
    return fU < rxKill.fExitTime ? rxKill.fTimeScaleInternal : rxKill.fTimeScalePostExit;
}

float ZT_BulletCam_HitPhase_MultipleKill::GetFieldOfView(float fTime) const
{
    if (!m_uNumKills)
        return m_fFOVInitial;
    Kill const& rxKill = m_axKills[m_uCurrentKill];
    return Lerp(
        rxKill.fFOVInitial, rxKill.fFOVFinal,
        Share(fTime - rxKill.fStartTime, rxKill.fDuration));
}

void ZT_BulletCam_HitPhase_MultipleKill::GetDefaultXRayPositions(float fTime, Tolva_Vector_3& rxOuter, Tolva_Vector_3& rxInner,
                                                                 Tolva_Matrix_3x3& rxOrientation, float& rfRadius) const
{
    rxOuter = m_xEntryPoint;
    if (m_pxCamera)
        rxOrientation = m_pxCamera->GetBulletOrientation();
    // During the first kill the inner point waits at the entry until the impact and then follows
    // the bullet up to the exit. After that, and for later kills, it rests at the recorded
    // spline-change position.
    if (m_uCurrentKill == 0 && m_uNumKills && fTime < m_axKills[0].fExitTime)
        rxInner = fTime < m_axKills[0].fImpactTime || !m_pxCamera ? m_xEntryPoint : m_pxCamera->GetBulletPosition();
    else
        rxInner = m_xSplineChangePosition;
    // The fade shrinks only the radius, from 0.2 to 0, while the end points stay as computed.
    rfRadius = 0.2f * m_fFade;
}
