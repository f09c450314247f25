/*
 * Plans and plays a camera that circles a bullet's impact. Initialise reads the turn, lets the
 * base class lay the bullet's line through the victim, then has ValidateAndFixCameraPath fit the
 * turn to a clear arc by rewriting the start direction, speed and offsets. UpdatePositions reads
 * those values: it defers to the stretch while that plays, then places bullet, camera and gaze
 * from local time, which is section time less the stretch. The x-ray points follow the same
 * BulletAt line, so they stay with the bullet.
 */
#include "Project/Tamber4/Game/Independent/Camera/ZT_BulletCam2_Guaranteed_CircleImpact.h"

#include <cmath>

#include "Project/Tamber4/Game/Independent/Ballistics/ZT_Ballistics_DetailedLOSTest.h"
#include "Project/Tamber4/Game/Independent/Ballistics/ZT_Ballistics_PathNode.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_BulletCam2.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_BulletCam2_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_Rotating_Camera_Analyser.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Core/Tolva_ClassFactory.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_Maths.h"

namespace ZT_BulletCam2_Guaranteed_CircleImpact_Local
{
namespace
{
constexpr float kfDegreesToRadians = 0.017453292f;

Tolva_AbstractClassFactory_CreationFunctor<ZT_BulletCam2_Guaranteed_Hit_CircleImpact, ZT_BulletCam2_Guaranteed_Section>
    s_xCircleFunctor(ZT_BulletCam2_Guaranteed_Section::GetClassFactory(),
                     ZT_BulletCam2_Guaranteed_Hit_CircleImpact::kuClassHash);

// Eases from 0 to 1 with no slope at either end: 0.25 gives 0.0625 * 2.5, about 0.156. The input
// must already lie between 0 and 1, which is why callers clamp first.
float SmoothStep(float x) { return x * x * (3.0f - 2.0f * x); }
float Clamp01(float x) { return std::fmin(std::fmax(x, 0.0f), 1.0f); }

// rxV turned by fAngle about the vertical.
Tolva_Vector_3 TurnAboutVertical(Tolva_Vector_3 const& rxV, float fAngle)
{
    float const fC = std::cos(fAngle);
    float const fS = std::sin(fAngle);
    // A quarter turn takes (0, 0, 1) to (1, 0, 0). The height is untouched, so a level direction
    // stays level.
    return Tolva_Vector_3(rxV.x * fC + rxV.z * fS, rxV.y, rxV.z * fC - rxV.x * fS);
}
} // namespace
} // namespace ZT_BulletCam2_Guaranteed_CircleImpact_Local

bool ZT_BulletCam2_Guaranteed_Hit_CircleImpact::Initialise(ZT_BulletCam2* pxCamera, Tolva_Blueprint const& rxBP,
                                                           unsigned int uNodeIndex, bool bSynchronised)
{
    using namespace ZT_BulletCam2_Guaranteed_CircleImpact_Local;
    if (!ZT_BulletCam2_Guaranteed_Hit::Initialise(pxCamera, rxBP, uNodeIndex, bSynchronised) || !m_pxCamera)
        return false;
    // The sign is dropped, so the blueprint sets only how fast the camera turns;
    // SetRotationFromPreferred alone picks the sense.
    m_fAngularSpeed = std::fabs(rxBP.GetParameterAsFloat(0x71AEA3EDu, 0.0f)) * kfDegreesToRadians;
    // At 45 degrees a second for 2 seconds and a factor of 1, the planned sweep is 90 degrees,
    // about 1.571 radians.
    m_fTotalAngle = m_fAngularSpeed * m_fDuration * rxBP.GetParameterAsFloat(0xF9F9039Cu, 1.0f);
    m_fMinimumRotation = std::fabs(rxBP.GetParameterAsFloat(Tolva_GetHashID("Camera.MinimumRotation"), 0.0f)) * kfDegreesToRadians;
    m_bXRayFade = rxBP.GetParameterAsBool(0x7769EFAFu, m_bXRayFade);
    SetupExternalDamageEffects(bSynchronised);
    if (!GenerateBulletPathThroughDamage(bSynchronised))
        return false;
    // The first damaged part's direction wins over the section's own, so the base Initialise,
    // which finds the parts, has to run before this.
    m_xPreferredDirection = GetOverallPreferredCamDirection();
    SetRotationFromPreferred(TangentAtImpact());
    // A synchronised section accepts whatever clear arc the analyser finds, even one below the
    // blueprint's minimum. This must be set before the validation that reads it.
    if (bSynchronised)
        m_fMinimumRotation = 0.0f;
    return ValidateAndFixCameraPath();
}

Tolva_Vector_3 ZT_BulletCam2_Guaranteed_Hit_CircleImpact::TangentAtImpact() const
{
    Tolva_Vector_3 xPoint, xTangent;
    if (m_pxCamera->GetPathNodeCount() < 2)
        return Tolva_Vector_3();
    m_pxCamera->GetTrajectoryPoint(GetDistanceFromTime(m_fImpactTime + GetStretchDuration()), xPoint, &xTangent);
    return xTangent;
}

void ZT_BulletCam2_Guaranteed_Hit_CircleImpact::SetRotationFromPreferred(Tolva_Vector_3 const& rxT)
{
    // The sign tells on which side of the shot the camera stands. For a shot along (0, 0, 1), a
    // camera at (1, 0, 0) gives -1 and does not counter-rotate, while one at (-1, 0, 0) gives 1
    // and does. Either way it swings towards where the bullet is heading.
    m_bCounterRotating = m_xPreferredDirection.z * rxT.x - m_xPreferredDirection.x * rxT.z >= 0.0f;
}

// Works on the members in place: a later call starts from the speed and offsets this one has
// trimmed, and a false return may come after they were changed.
bool ZT_BulletCam2_Guaranteed_Hit_CircleImpact::ValidateAndFixCameraPath()
{
    using namespace ZT_BulletCam2_Guaranteed_CircleImpact_Local;
    ZT_Ballistics_PathNodeExtended const* const pxNode = GetImpactNode();
    if (!m_pxCamera || !pxNode)
        return false;
    ZT_BulletCam2_Neighbours& rxNeighbours = ZT_BulletCam2_Neighbours::Get();
    Tolva_Vector_3 xCentre = pxNode->m_xPosition;
    ZT_ClientEntity_Actor const* const pxVictim = ZT_ClientEntity_Actor::FindActor(pxNode->m_uEntityGuid);
    float fTotal = m_fTotalAngle;
    // A victim in a vehicle seat is carried on while the camera circles:
    // the whole circle must be clear, about where the ride has taken it.
    if (pxVictim && rxNeighbours.IsSeatedInVehicle(pxNode->m_uEntityGuid) && fTotal > 0.0f && fTotal < kfFullTurn)
    {
        fTotal = kfFullTurn;
        if (pxNode->m_pxEntityHit)
            xCentre = xCentre + (pxVictim->GetCurrentPosition() - pxNode->m_pxEntityHit->m_xEntityPosition);
    }
    ZT_Rotating_Camera_Analyser::Analyse(xCentre, m_xPreferredDirection, fTotal, m_fCameraOffsetInitial, m_fCameraOffsetFinal,
                                         m_fCameraHeightInitial, m_fCameraHeightFinal, pxNode->m_uEntityGuid, true, true);
    ZT_Rotating_Camera_Range const* const pxRange = ZT_Rotating_Camera_Analyser::GetGreatestValidRange();
    if (!pxRange)
    {
        ZT_Rotating_Camera_Analyser::Shutdown();
        return false;
    }
    // Both angles are copied out before Shutdown, because the range is the analyser's and must not
    // be read after it.
    float const fStart = pxRange->m_fStartAngle;
    float const fRange = std::fabs(pxRange->m_fEndAngle - pxRange->m_fStartAngle);
    ZT_Rotating_Camera_Analyser::Shutdown();
    // The slack of 0.001 radians lets an arc equal to the minimum pass despite rounding.
    if (fRange < m_fMinimumRotation - 0.001f)
        return false;
    m_xCircleCentre = pxNode->m_xPosition;
    // An arc of almost no length leaves the camera standing. Otherwise the speed is only ever
    // lowered: an arc of 1 radian over 2 seconds brings 0.8 a second down to 0.5, while a longer
    // arc leaves it alone.
    if (fRange < kfTiny)
        m_fAngularSpeed = 0.0f;
    else if (m_fDuration > kfTiny && fRange < m_fDuration * m_fAngularSpeed)
        m_fAngularSpeed = fRange / m_fDuration;
    // The start direction moves to the beginning of the clear arc, in the same sense as the turn
    // UpdatePositions adds, so local time zero stands there.
    m_xPreferredDirection = TurnAboutVertical(m_xPreferredDirection, m_bCounterRotating ? fStart : -fStart);
    if (m_fTotalAngle > kfTiny)
    {
        // The camera keeps the distances the full plan had at these angles. With offsets 2 to 4
        // over 2 radians, a start at 0.5 and a flown sweep of 1, the initial offset becomes 2.5
        // and the final one 3.5.
        float const fSpan = m_fCameraOffsetFinal - m_fCameraOffsetInitial;
        float const fInitial = m_fCameraOffsetInitial + fSpan * fStart / m_fTotalAngle;
        m_fCameraOffsetFinal =
            m_fCameraOffsetFinal - fSpan * (1.0f - (fStart + m_fDuration * m_fAngularSpeed) / m_fTotalAngle);
        m_fCameraOffsetInitial = fInitial;
    }
    float const fStretch = GetStretchDuration();
    // Only the two ends of the turn are tested. At exactly fStretch UpdatePositions already takes
    // its circling branch, so the stretch is not sampled.
    for (float fTime : {fStretch, fStretch + m_fDuration})
    {
        Tolva_Vector_3 xBullet, xDirection, xCamera, xLook;
        Tolva_Matrix_3x3 xOrientation;
        UpdatePositions(fTime, xBullet, xDirection, xCamera, xOrientation, xLook);
        if (rxNeighbours.CrossesAIVisionRestriction(xCamera, xLook))
            return false;
    }
    return true;
}

Tolva_Vector_3 ZT_BulletCam2_Guaranteed_Hit_CircleImpact::BulletAt(float fTau) const
{
    // g is the distance covered from the path's start. With a start offset of -10, a through
    // distance of 1 and an end offset of 5, it reaches 10 at the impact, 11 at the exit and 15 at
    // the end.
    float const s0 = m_fStartOffset;
    float const s1 = m_fEndOffset;
    float const w = m_fThroughDistance;
    if (m_fDuration < kfTiny || s1 - s0 == 0.0f)
        return m_xPathEnd;
    // Spans of no time are crossed at once.
    float g = (w - s0) + (s1 - w);
    if (fTau < m_fImpactTime && m_fImpactTime > kfTiny)
        g = -s0 * fTau / m_fImpactTime;
    else if (fTau < m_fImpactTime)
        g = -s0;
    else if (fTau < m_fExitTime)
        g = (fTau - m_fImpactTime) / (m_fExitTime - m_fImpactTime) * w - s0;
    else if (m_fDuration - m_fExitTime > kfTiny)
        g = (w - s0) + (fTau - m_fExitTime) / (m_fDuration - m_fExitTime) * (s1 - w);
    // A victim still moving drags the wound along: the bullet is pushed on
    // when the exit bone has moved further than the bullet.
    float const fMoved = fTau >= m_fImpactTime ? GetExitBoneDisplacement() : -1.0f;
    // A negative displacement means there is no bone to follow or no live victim, and the bullet
    // is not pushed.
    if (fMoved >= 0.0f && m_fDuration - m_fImpactTime > kfTiny)
    {
        // The bone's travel counts three times, against the end offset scaled by the time since
        // the impact, and a tenth of the excess is added. A bone moved by 1 against an l of 2
        // pushes the bullet 0.1 further.
        float const o = 3.0f * fMoved;
        float const l = s1 * (fTau - m_fImpactTime) / (m_fDuration - m_fImpactTime);
        if (o > l)
            g += (o - l) * 0.1f;
    }
    return m_xPathStart + (m_xPathEnd - m_xPathStart) * (g / (s1 - s0));
}

void ZT_BulletCam2_Guaranteed_Hit_CircleImpact::UpdatePositions(float fTime, Tolva_Vector_3& rxBulletPos,
                                                                Tolva_Vector_3& rxBulletDir, Tolva_Vector_3& rxCameraPos,
                                                                Tolva_Matrix_3x3& rxCameraOrientation,
                                                                Tolva_Vector_3& rxLookTarget)
{
    using namespace ZT_BulletCam2_Guaranteed_CircleImpact_Local;
    float const fStretch = GetStretchDuration();
    if (m_pxStretch && fTime < fStretch)
    {
        m_pxStretch->UpdatePositions(fTime, rxBulletPos, rxBulletDir, rxCameraPos, rxCameraOrientation, rxLookTarget);
        m_pxStretch->UpdateWhooshSound(rxCameraPos);
        ZT_BulletCam2::ApplyTimeScale(m_pxStretch->GetGameTimeScale());
        return;
    }
    float const fTau = fTime - fStretch;
    rxBulletPos = BulletAt(fTau);
    rxBulletDir = m_xPathEnd - m_xPathStart;
    // A path whose ends coincide has no direction, so the trajectory's own is used before
    // normalising.
    if (rxBulletDir.MagnitudeSqd() == 0.0f && m_pxCamera)
    {
        Tolva_Vector_3 xPoint;
        m_pxCamera->GetTrajectoryPoint(0.0f, xPoint, &rxBulletDir);
    }
    rxBulletDir.Normalise();
    float const fAngle = (m_bCounterRotating ? 1.0f : -1.0f) * fTau * m_fAngularSpeed;
    float const fDistance = m_fDuration < kfTiny ? m_fCameraOffsetFinal
                                                 : m_fCameraOffsetInitial + (m_fCameraOffsetFinal - m_fCameraOffsetInitial) * fTau / m_fDuration;
    // The share of the planned sweep really flown scales the time given to the height: a sweep of
    // 1 out of 2 radians gives 0.5, and the camera ends at the height of half time.
    float const fK = m_fTotalAngle > kfTiny ? std::fabs(m_fDuration * m_fAngularSpeed / m_fTotalAngle) : 0.0f;
    rxCameraPos = TurnAboutVertical(m_xPreferredDirection, fAngle) * fDistance + m_xCircleCentre +
                  GetCameraYOffsetVectorFromTime(fTau * fK) + m_xPathOffset;
    rxLookTarget = rxBulletPos;
    if (m_bImpactProcessed && m_fDuration - m_fImpactTime > kfTiny)
    {
        Tolva_Vector_3 xOuter, xInner;
        Tolva_Matrix_3x3 xOrientation;
        float fRadius = 0.0f;
        float fFade = 0.0f;
        GetDefaultXRayPositions(fTau, xOuter, xInner, xOrientation, fRadius, fFade);
        // From the impact to the end of the section the gaze drifts from the bullet to the point
        // halfway between it and the outer x-ray point.
        float const s = SmoothStep(Clamp01((fTau - m_fImpactTime) / (m_fDuration - m_fImpactTime)));
        rxLookTarget = rxLookTarget + ((rxBulletPos + xOuter) * 0.5f - rxLookTarget) * s;
    }
    // Applied after the x-ray drift, so at full weight the organ alone holds the gaze.
    LerpToOrganPosition(fTau, rxLookTarget);
    Tolva_Maths::OrientationFromDirection(rxCameraOrientation, rxLookTarget - rxCameraPos);
}

void ZT_BulletCam2_Guaranteed_Hit_CircleImpact::LerpToOrganPosition(float fTau, Tolva_Vector_3& rxLook) const
{
    using namespace ZT_BulletCam2_Guaranteed_CircleImpact_Local;
    ZT_Ballistics_PathNodeExtended const* const pxNode = GetImpactNode();
    if (!m_bDirectionFlag || !pxNode)
        return;
    Tolva_Vector_3 xOrgan = pxNode->m_xPosition;
    // The first internal part stands for the organ; without one it is the middle between entry and
    // exit, and without an exit node the impact point.
    if (!m_xInternalParts.empty())
        xOrgan = m_xInternalParts[0].m_xPosition;
    else if (ZT_Ballistics_PathNodeExtended const* const pxExit = GetExitNode())
        xOrgan = (pxNode->m_xPosition + pxExit->m_xPosition) * 0.5f;
    xOrgan = xOrgan + m_xPathOffset;
    float const b = m_fDirectionValue;
    // The blend ends at the impact: with a blend time of 0.5 and an impact at 2 it begins at 1.5
    // and is halfway at 1.75. A blend time of zero or less looks at the organ from the start.
    float const x = b > 0.0f ? Clamp01((fTau - (m_fImpactTime - b)) / b) : 1.0f;
    float const s = SmoothStep(x);
    rxLook = rxLook * (1.0f - s) + xOrgan * s;
}

void ZT_BulletCam2_Guaranteed_Hit_CircleImpact::GetDefaultXRayPositions(float fTau, Tolva_Vector_3& rxOuter,
                                                                        Tolva_Vector_3& rxInner,
                                                                        Tolva_Matrix_3x3& rxOrientation, float& rfRadius,
                                                                        float& rfFade) const
{
    Tolva_Vector_3 xPoint, xTangent;
    rxOrientation.SetIdentity();
    if (m_pxCamera && m_pxCamera->GetPathNodeCount() >= 2 &&
        m_pxCamera->GetTrajectoryPoint(GetDistanceFromTime(fTau), xPoint, &xTangent))
        Tolva_Maths::OrientationFromDirection(rxOrientation, xTangent, ZT_BulletCam2_Neighbours::kxUp);
    rfRadius = m_fXRayRadius;
    // This path returns before rfFade is written, so the caller's value stands and must be set
    // beforehand.
    if (m_bAttachImmediatePart && !m_xInternalParts.empty())
    {
        rxOuter = rxInner = m_xInternalParts[0].m_xPosition;
        return;
    }
    rfFade = 1.0f;
    rxOuter = m_xXRayEntry;
    Tolva_Vector_3 const xBullet = BulletAt(fTau);
    if (fTau <= m_fImpactTime && m_bXRayFade)
    {
        float const fDistance = (xBullet - m_xXRayEntry).Magnitude();
        // The view fades in as the bullet nears the entry: with a radius of 2, a bullet 0.5 away
        // gives 0.75, and one beyond the radius gives 0.
        rfFade = !(m_fXRayRadius > 0.0f) ? 1.0f : (fDistance > m_fXRayRadius ? 0.0f : 1.0f - fDistance / m_fXRayRadius);
    }
    rxInner = fTau < m_fImpactTime ? m_xXRayEntry : (fTau < m_fExitTime ? xBullet : m_xXRayExit);
    // After the exit the points ride the victim's body as it falls.
    if (fTau >= m_fExitTime)
    {
        GetBoneCarriedXRayPoints(rxOuter, rxInner);
        if (IsThroughAttachment())
            rxOuter = rxInner;
    }
}

void ZT_BulletCam2_Guaranteed_Hit_CircleImpact::GetDefaultInnerXRayPosition(float fTau, Tolva_Vector_3& rxPos,
                                                                            Tolva_Matrix_3x3& rxOrientation,
                                                                            float& rfRadius) const
{
    ZT_BulletCam2_Guaranteed_Section::GetDefaultInnerXRayPosition(fTau, rxPos, rxOrientation, rfRadius);
    if (!m_xInternalParts.empty() && std::isfinite(m_xInternalParts[0].m_xPosition.x))
        rxPos = m_xInternalParts[0].m_xPosition;
    float const fSpan = m_fExitTime - m_fImpactTime;
    // The inner radius grows from nothing at the impact to full size halfway to the exit: with an
    // impact at 1 and an exit at 2, it is half grown at 1.25.
    if (fTau > m_fImpactTime && fSpan >= kfTiny)
        rfRadius = m_fXRayRadiusInner * std::fmin((fTau - m_fImpactTime) / (0.5f * fSpan), 1.0f);
}

bool ZT_BulletCam2_Guaranteed_Hit_CircleImpact::ToggleMirrorSection(bool bValidate)
{
    // The base is asked not to validate, since the direction is mirrored only below.
    ZT_BulletCam2_Guaranteed_Section::ToggleMirrorSection(false);
    Tolva_Vector_3 const xT = TangentAtImpact();
    m_xPreferredDirection = GetOverallPreferredCamDirection();
    if (m_bMirrored)
    {
        // Reflected in the vertical plane of the shot.
        Tolva_Vector_3 xNormal = xT.Cross(ZT_BulletCam2_Neighbours::kxUp);
        // With a normal of (1, 0, 0), the direction (0.6, 0, 0.8) becomes (-0.6, 0, 0.8). A
        // vertical shot has no such normal, and the direction is then left unreflected.
        if (xNormal.Normalise() > 0.0f)
            m_xPreferredDirection = m_xPreferredDirection - xNormal * (2.0f * m_xPreferredDirection.Dot(xNormal));
        m_xPreferredDirection.Normalise();
    }
    // The camera may have changed sides, so the turning sense is chosen again before the path is
    // checked.
    SetRotationFromPreferred(xT);
    return !bValidate || ValidateAndFixCameraPath();
}
