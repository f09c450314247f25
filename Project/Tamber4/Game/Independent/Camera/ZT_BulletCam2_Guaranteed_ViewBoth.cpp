/*
 * Shows a hit with firer and victim in one view, using a frame whose forward axis runs from the
 * victim's target to the firer's. Initialise gathers the two targets and the camera anchor, picks
 * a field of view from the gap between them and stores the distances the bullet covers before and
 * after impact. UpdatePositions then slides the camera between two pairs of side and forward
 * offsets in that frame while the look target moves along the line between the targets.
 * ValidateAndFixCameraPath tests the same camera line and rewrites the offsets when just a part of
 * it is free, so both take their positions from CameraAt.
 */
#include "Project/Tamber4/Game/Independent/Camera/ZT_BulletCam2_Guaranteed_ViewBoth.h"

#include <cmath>

#include "Project/Tamber4/Game/Independent/Ballistics/ZT_Ballistics_PathNode.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_BulletCam2.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_BulletCam2_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_ClientEntity_PhysicalObject.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Core/Tolva_ClassFactory.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_Maths.h"

namespace ZT_BulletCam2_Guaranteed_ViewBoth_Local
{
namespace
{
constexpr float kfDegreesToRadians = 0.017453292f;

Tolva_AbstractClassFactory_CreationFunctor<ZT_BulletCam2_Guaranteed_Hit_ViewBoth, ZT_BulletCam2_Guaranteed_Section>
    s_xViewBothFunctor(ZT_BulletCam2_Guaranteed_Section::GetClassFactory(), ZT_BulletCam2_Guaranteed_Hit_ViewBoth::kuClassHash);
} // namespace
} // namespace ZT_BulletCam2_Guaranteed_ViewBoth_Local

bool ZT_BulletCam2_Guaranteed_Hit_ViewBoth::Initialise(ZT_BulletCam2* pxCamera, Tolva_Blueprint const& rxBP,
                                                       unsigned int uNodeIndex, bool bSynchronised)
{
    using namespace ZT_BulletCam2_Guaranteed_ViewBoth_Local;
    if (!ZT_BulletCam2_Guaranteed_Hit::Initialise(pxCamera, rxBP, uNodeIndex, bSynchronised))
        return false;
    m_uFirerTargetMarker = rxBP.GetParameterAsHash(Tolva_GetHashID("Camera.Target.Firer"), m_uFirerTargetMarker);
    m_uVictimTargetMarker = rxBP.GetParameterAsHash(Tolva_GetHashID("Camera.Target.Victim"), m_uVictimTargetMarker);
    m_fLookBlendInitial = rxBP.GetParameterAsFloat(0x5F387F4Au, m_fLookBlendInitial);
    m_fLookBlendFinal = rxBP.GetParameterAsFloat(0x667C32FCu, m_fLookBlendFinal);
    m_uCameraAnchorMarker = rxBP.GetParameterAsHash(0xFB68191Du, m_uCameraAnchorMarker);
    m_fSideOffsetInitial = rxBP.GetParameterAsFloat(0x2769AB69u, m_fSideOffsetInitial);
    m_fSideOffsetFinal = rxBP.GetParameterAsFloat(0x5EF7DADBu, m_fSideOffsetFinal);
    // The data hold degrees and the member radians; the default is converted to degrees so that it
    // survives the multiplication unchanged.
    m_fNearFOV = rxBP.GetParameterAsFloat(Tolva_GetHashID("Camera.FieldOfView.Initial.Near"), m_fNearFOV / kfDegreesToRadians) *
                 kfDegreesToRadians;
    m_fFarDistance = rxBP.GetParameterAsFloat(0xCFA89671u, m_fFarDistance);
    m_fNearDistance = rxBP.GetParameterAsFloat(0x73D48985u, m_fNearDistance);
    ZT_BulletCam2_Neighbours& rxNeighbours = ZT_BulletCam2_Neighbours::Get();
    unsigned int const uVictim = GetVictimGuid();
    // The victim may be a container, which need not be found as a physical object, so either kind
    // is accepted. The firer is required because his position gives the frame its axis.
    if (!GetFirer() || !(ZT_ClientEntity_PhysicalObject::Find(uVictim) || rxNeighbours.IsContainer(uVictim)))
        return false;
    ZT_Ballistics_PathNodeExtended const& rxImpact = *GetImpactNode();
    // A marker that cannot be found is replaced by a point on the bullet's trajectory, so a model
    // without it does not by itself rule the section out.
    if (!rxNeighbours.GetEntityMarker(m_pxCamera->GetFirerGuid(), m_uFirerTargetMarker, m_xFirerTarget, nullptr))
        m_pxCamera->GetTrajectoryPoint(GetDistanceFromTime(m_fDuration), m_xFirerTarget, nullptr);
    if (!rxNeighbours.GetEntityMarker(uVictim, m_uVictimTargetMarker, m_xVictimTarget, nullptr))
        m_pxCamera->GetTrajectoryPoint(GetDistanceFromTime(0.0f), m_xVictimTarget, nullptr);
    if (!rxNeighbours.GetEntityMarker(uVictim, m_uCameraAnchorMarker, m_xCameraAnchor, nullptr))
        m_pxCamera->GetTrajectoryPoint(GetDistanceFromTime(m_fDuration), m_xCameraAnchor, nullptr);
    // The point of impact serves as the victim's end of the frame, of the look blend and of the
    // sight tests.
    m_xVictimTarget = rxImpact.m_xPosition;
    float const fGap = (m_xFirerTarget - m_xVictimTarget).Magnitude();
    float const fSpan = m_fFarDistance - m_fNearDistance;
    // 0 at the near distance and 1 at the far one. With near 5, far 25 and a gap of 10 it is 0.25.
    // If the far distance is not beyond the near one, the blend becomes a step at the far
    // distance, which avoids a division by zero.
    float const fX = fSpan > 0.0f ? std::fmin(std::fmax((fGap - m_fNearDistance) / fSpan, 0.0f), 1.0f)
                                  : (fGap >= m_fFarDistance ? 1.0f : 0.0f);
    // A near field of view of 0.8 and an initial one of 0.4 give 0.7 at a blend of 0.25.
    m_fBlendedFOV = m_fNearFOV + (m_fFOVInitial - m_fNearFOV) * fX;
    SetupExternalDamageEffects(bSynchronised);
    // The wound points share the impact time, so none of them is timed ahead of the bullet's
    // arrival.
    for (unsigned int u = 0; u < m_uNumWoundPoints; ++u)
        m_afWoundPointTimes[u] = m_fImpactTime;
    m_fPreviousHitDistance = 0.0f;
    // Walks back from the node before the impact (for impact node 3: nodes 2, 1, 0) to the nearest
    // one with either bit of 0x000C in its type. The bullet starts this section there, or at
    // distance 0 when there is no such node.
    if (m_pxCamera->GetPathNodeCount() >= 2)
        for (unsigned int u = m_uImpactNodeIndex; u-- > 0;)
            if (m_pxCamera->GetPathNode(u)->m_usType & 0x000C)
            {
                m_fPreviousHitDistance = m_pxCamera->GetTrajectory().GetPoint(u).m_fDistance;
                break;
            }
    m_fSectionImpactDistance = m_fImpactDistance;
    m_fSectionEndDistance = m_fImpactDistance + m_fEndOffset;
    // A synchronised section is accepted without its camera line being tested, so its offsets stay
    // as the data gave them.
    return bSynchronised || ValidateAndFixCameraPath();
}

bool ZT_BulletCam2_Guaranteed_Hit_ViewBoth::GetFrame(Tolva_Matrix_3x3& rxFrame) const
{
    Tolva_Vector_3 const xAxis = m_xFirerTarget - m_xVictimTarget;
    rxFrame.SetIdentity();
    // Targets less than 0.001 apart give no direction. The frame is then left as identity:
    // UpdatePositions carries on with it, while ValidateAndFixCameraPath takes the false and
    // refuses the section.
    if (xAxis.MagnitudeSqd() < 0.000001f)
        return false;
    Tolva_Maths::OrientationFromDirection(rxFrame, xAxis);
    return true;
}

Tolva_Vector_3 ZT_BulletCam2_Guaranteed_Hit_ViewBoth::CameraAt(Tolva_Matrix_3x3 const& rxFrame, float fK) const
{
    // Column 0 takes the side offset and column 2, towards the firer, the camera offset. Side
    // offsets 1 to 3 with a constant camera offset of 2 put the camera 2 to the side and 2 forward
    // at fK 0.5. fK is not clamped here.
    return m_xCameraAnchor + rxFrame.GetColumn(0) * (m_fSideOffsetInitial + (m_fSideOffsetFinal - m_fSideOffsetInitial) * fK) +
           rxFrame.GetColumn(2) * (m_fCameraOffsetInitial + (m_fCameraOffsetFinal - m_fCameraOffsetInitial) * fK);
}

void ZT_BulletCam2_Guaranteed_Hit_ViewBoth::UpdatePositions(float fTime, Tolva_Vector_3& rxBulletPos,
                                                            Tolva_Vector_3& rxBulletDir, Tolva_Vector_3& rxCameraPos,
                                                            Tolva_Matrix_3x3& rxCameraOrientation,
                                                            Tolva_Vector_3& rxLookTarget)
{
    // Spans of no time are crossed at once.
    float fDistance = m_fSectionEndDistance;
    // The bullet has one speed up to the impact and another after it. From 40 to an impact at 100
    // at time 2, then to 103 at time 3, it is at 70 at time 1 and at 101.5 at time 2.5.
    if (fTime < m_fImpactTime && m_fImpactTime > kfTiny)
        fDistance = m_fPreviousHitDistance + (m_fSectionImpactDistance - m_fPreviousHitDistance) * fTime / m_fImpactTime;
    else if (m_fDuration - m_fImpactTime > kfTiny)
        fDistance = m_fSectionImpactDistance + (m_fSectionEndDistance - m_fSectionImpactDistance) *
                                                   (fTime - m_fImpactTime) / (m_fDuration - m_fImpactTime);
    if (m_pxCamera)
        m_pxCamera->GetTrajectoryPoint(fDistance, rxBulletPos, &rxBulletDir);
    rxBulletDir.Normalise();
    Tolva_Matrix_3x3 xFrame;
    GetFrame(xFrame);
    // A section without duration goes straight to the camera's final place and look blend instead
    // of dividing by zero.
    float const fK = std::fabs(m_fDuration) < 0.000001f ? 1.0f : fTime / m_fDuration;
    rxCameraPos = CameraAt(xFrame, fK);
    // A blend of 0 looks at the firer's target and 1 at the victim's; 0.25 is a quarter of the way
    // from firer to victim.
    rxLookTarget = m_xFirerTarget + (m_xVictimTarget - m_xFirerTarget) *
                                        (m_fLookBlendInitial + (m_fLookBlendFinal - m_fLookBlendInitial) * fK);
    Tolva_Maths::OrientationFromDirection(rxCameraOrientation, rxLookTarget - rxCameraPos);
}

bool ZT_BulletCam2_Guaranteed_Hit_ViewBoth::SeesVictim(Tolva_Vector_3 const& rxFrom) const
{
    ZT_BulletCam2_Neighbours& rxNeighbours = ZT_BulletCam2_Neighbours::Get();
    unsigned int const uVictim = GetVictimGuid();
    // The line has to be clear in both directions, so an obstacle reported from one side alone is
    // enough to refuse the view.
    return rxNeighbours.IsLineClear(rxFrom, m_xVictimTarget, uVictim) &&
           rxNeighbours.IsLineClear(m_xVictimTarget, rxFrom, uVictim);
}

bool ZT_BulletCam2_Guaranteed_Hit_ViewBoth::ValidateAndFixCameraPath()
{
    ZT_ClientEntity_Actor const* const pxFirer = GetFirer();
    Tolva_Matrix_3x3 xFrame;
    if (!m_pxCamera || !pxFirer || !GetFrame(xFrame))
        return false;
    Tolva_Vector_3 const xStart = CameraAt(xFrame, 0.0f);
    Tolva_Vector_3 const xEnd = CameraAt(xFrame, 1.0f);
    // A camera that stays in place has no line to sweep, so the path blend is not consulted and
    // the view of the victim decides.
    if ((xEnd - xStart).MagnitudeSqd() < 0.000001f)
        return SeesVictim(xStart);
    float const fHalfSize = std::tan(GetFieldOfView(0.0f)) * 0.1f + 0.01f;
    int const iIgnored = pxFirer->GetPhysicsObjectHandle();
    // The line is measured from both ends, because an obstacle in the middle leaves a separate
    // free stretch at each of them.
    float fForward = GetClearFraction(xStart, xEnd, fHalfSize, iIgnored);
    float fBackward = GetClearFraction(xEnd, xStart, fHalfSize, iIgnored);
    Tolva_Vector_3 xNewStart = xStart;
    Tolva_Vector_3 xNewEnd = xEnd;
    bool bKept = false;
    while (!bKept && (fForward >= m_fPathBlend || fBackward >= m_fPathBlend))
    {
        // The longer free stretch goes first. With 0.3 free from the start, 0.6 from the end and a
        // path blend of 0.5, the end is kept and the start moves to 40% of the line; side offsets
        // 0 to 2 then become 0.8 to 2.
        bool const bForward = fForward >= fBackward;
        Tolva_Vector_3 const xReached = bForward ? xStart + (xEnd - xStart) * fForward : xEnd - (xEnd - xStart) * fBackward;
        // The victim must be visible from both ends of the shortened line. If not, this
        // direction's fraction becomes 0 and the other one is considered.
        if (SeesVictim(bForward ? xStart : xEnd) && SeesVictim(xReached))
        {
            bKept = true;
            (bForward ? xNewEnd : xNewStart) = xReached;
        }
        else
            (bForward ? fForward : fBackward) = 0.0f;
    }
    // There is no exception for synchronised sections here; Initialise does not call this for
    // them, but a mirrored section asked to validate is held to the same test.
    if (!bKept)
        return false;
    // The line's new ends, in the frame's right and forward offsets.
    if ((xNewStart - xStart).MagnitudeSqd() >= 0.000001f)
    {
        // Projecting onto the frame's axes undoes CameraAt, so the next call to it with fK 0 lands
        // on the shortened start. Side and camera offsets have to change together, as the line may
        // run diagonally in the frame.
        m_fSideOffsetInitial = (xNewStart - m_xCameraAnchor).Dot(xFrame.GetColumn(0));
        m_fCameraOffsetInitial = (xNewStart - m_xCameraAnchor).Dot(xFrame.GetColumn(2));
    }
    if ((xNewEnd - xEnd).MagnitudeSqd() >= 0.000001f)
    {
        m_fSideOffsetFinal = (xNewEnd - m_xCameraAnchor).Dot(xFrame.GetColumn(0));
        m_fCameraOffsetFinal = (xNewEnd - m_xCameraAnchor).Dot(xFrame.GetColumn(2));
    }
    return true;
}

bool ZT_BulletCam2_Guaranteed_Hit_ViewBoth::ToggleMirrorSection(bool bValidate)
{
    // The base call is told not to validate, because the camera line is not mirrored until the
    // side offsets below have changed sign.
    ZT_BulletCam2_Guaranteed_Section::ToggleMirrorSection(false);
    m_fSideOffsetInitial = -m_fSideOffsetInitial;
    m_fSideOffsetFinal = -m_fSideOffsetFinal;
    // Without validation the mirrored section is reported as usable untested. With it, the offsets
    // just negated may also be shortened.
    return !bValidate || ValidateAndFixCameraPath();
}
