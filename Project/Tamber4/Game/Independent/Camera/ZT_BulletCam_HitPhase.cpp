/*
 * Plays the last stretch of a bullet-camera shot: a shared hit step, plus the circling, exploding
 * and cutscene variants built on it. Blueprint values are read first. Validate then tests the shot
 * against the world and may rewrite offsets and rates to what fits, and the later calls work from
 * those rewritten values. The hit is fired in the base Update, which triggers the damage effects
 * and requests the camera's next spline. The impact and exit times cut the phase into parts, and
 * bullet, camera and field of view are interpolated separately within them.
 */
#include "Project/Tamber4/Game/Independent/Camera/ZT_BulletCam_HitPhase.h"

#include <cmath>
#include <cstdio>

#include "Project/Tamber4/Game/Independent/Camera/ZT_BulletCam2_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_Bullet_Camera.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_Bullet_Camera_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_Rotating_Camera_Analyser.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_ClassFactory.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_Maths.h"
#include "Tolva/Independent/Core/Tolva_Random.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

namespace ZT_BulletCam_HitPhase_Local
{
namespace
{
constexpr float kfDegreesToRadians = 0.017453292f;

// These objects are built during static initialisation, so GetClassFactory must already work that
// early. Each one ties a phase class to the same hash its GetClassHash returns, and the two must
// stay in step.
Tolva_AbstractClassFactory_CreationFunctor<ZT_BulletCam_HitPhase_CircleImpact, ZT_BulletCam_Phase>
    s_xCircle(ZT_BulletCam_Phase::GetClassFactory(), ZT_BulletCam_Phase::kuClassCircleImpact);
Tolva_AbstractClassFactory_CreationFunctor<ZT_BulletCam_HitPhase_ExplosiveXRay, ZT_BulletCam_Phase>
    s_xExplosive(ZT_BulletCam_Phase::GetClassFactory(), ZT_BulletCam_Phase::kuClassExplosiveXRay);
Tolva_AbstractClassFactory_CreationFunctor<ZT_BulletCam_HitPhase_MultipleKill, ZT_BulletCam_Phase>
    s_xMultiple(ZT_BulletCam_Phase::GetClassFactory(), ZT_BulletCam_Phase::kuClassMultipleKill);
Tolva_AbstractClassFactory_CreationFunctor<ZT_BulletCam_HitPhase_Cutscene, ZT_BulletCam_Phase>
    s_xCutscene(ZT_BulletCam_Phase::GetClassFactory(), ZT_BulletCam_Phase::kuClassCutscene);

} // namespace
} // namespace ZT_BulletCam_HitPhase_Local

// ---- hit base ----------------------------------------------------------------------

void ZT_BulletCam_HitPhase::InitialiseFromBlueprints(Tolva_Blueprint const*, Tolva_Blueprint const*,
                                                     Tolva_Blueprint const* pxHit)
{
    // Of the three blueprints only the last concerns a hit phase. With none given, the members
    // keep their defaults.
    if (pxHit)
        InitialiseFromMainBlueprint(*pxHit);
}

void ZT_BulletCam_HitPhase::InitialiseFromMainBlueprint(Tolva_Blueprint const& rxBP)
{
    ZT_BulletCam_KillPhase::InitialiseFromMainBlueprint(rxBP);
    // A hash of 0 stands for no crescendo, and BeginPhase then plays nothing.
    m_uCrescendo = rxBP.GetParameterAsHash(0xECEC987Bu, 0);
}

void ZT_BulletCam_HitPhase::InitialiseFromSequence(ZT_BulletCam_Phase* pxPrevious, ZT_BulletCam_Phase* pxNext)
{
    ZT_BulletCam_KillPhase::InitialiseFromSequence(pxPrevious, pxNext);
    // Set after the base call so that this value stands: a phase with no successor is the last.
    m_bLast = pxNext == nullptr;
}

void ZT_BulletCam_HitPhase::BeginPhase()
{
    ZT_BulletCam_KillPhase::BeginPhase();
    // Cleared on each start, because Update plays the exit effects at most once per BeginPhase.
    m_bExitPlayed = false;
    if (m_uCrescendo && m_pxCamera)
        ZT_Bullet_Camera_Neighbours::Get().PlaySoundEvent(m_uCrescendo, m_pxCamera->GetBulletPosition());
}

void ZT_BulletCam_HitPhase::Update(float fTime, float fStep, bool bEnded)
{
    ZT_BulletCam_KillPhase::Update(fTime, fStep, bEnded);
    if (!m_pxCamera)
        return;
    // bEnded forces the hit even when the phase stops before the impact time, so a phase cut short
    // still strikes its victim. The m_bHit guard keeps later updates from firing it again; the
    // multiple kill clears that flag to re-arm this block for its next victim.
    if (!m_bHit && (fTime >= m_fImpactTime || bEnded))
    {
        TriggerExternalDamageEffects(0);
        m_pxCamera->TriggerVictimHit(!DoesDamageBodyParts());
        // The impact is where the bullet leaves the current spline, so later positions are
        // measured on the next one.
        m_pxCamera->RequestNextSpline();
        MarkHit(fTime);
    }
    // m_bHit is read again here, after the block above, so the exit effects cannot come before the
    // hit, however early the exit time is.
    if (m_bHit && !m_bExitPlayed && fTime >= m_fExitTime)
    {
        m_bExitPlayed = true;
        TriggerExternalDamageEffects(m_uNextExternal);
        m_pxCamera->PlayExitImpactSound();
    }
}

// ---- circle impact ---------------------------------------------------------------------

void ZT_BulletCam_HitPhase_CircleImpact::InitialiseFromMainBlueprint(Tolva_Blueprint const& rxBP)
{
    using namespace ZT_BulletCam_HitPhase_Local;
    ZT_BulletCam_HitPhase::InitialiseFromMainBlueprint(rxBP);
    // Blueprint angles are in degrees and are kept in radians from here on.
    m_fRate = rxBP.GetParameterAsFloat(0x71AEA3EDu, 0.0f) * kfDegreesToRadians;
    m_fSweepScale = rxBP.GetParameterAsFloat(0xF9F9039Cu, 1.0f);
    // The sign is dropped because Validate compares this with the length of an arc.
    m_fMinRotation = std::fabs(rxBP.GetParameterAsFloat(0xE59168C3u, 0.0f)) * kfDegreesToRadians;
}

// Looks for a clear arc around the victim and fits the rotation to it. For example, 90 degrees per
// second over 2 seconds with a scale of 1 asks for 180 degrees. If the widest clear range runs
// from 45 to 135, the arc is 90, the rate drops to 45, the start direction turns by 45, and camera
// offsets of 2 to 4 become 2.5 to 3.5.
bool ZT_BulletCam_HitPhase_CircleImpact::Validate(ZT_Ballistics_PathNodeExtended const* pxNodes, unsigned int uFirst,
                                                  unsigned int uLast, bool)
{
    using namespace ZT_BulletCam_HitPhase_Local;
    int const iVictim = FindVictimNodeAfter(pxNodes, uFirst, uLast);
    if (iVictim < 0 || !m_pxCamera)
        return false;
    m_xImpact = pxNodes[iVictim].m_xPosition;
    m_xStartDirection = GetOverallPreferredCamDirection();
    // Exactly one of the two direction flags passed to Analyse is true, so only the side the
    // camera is on gets examined.
    bool const bPositive = !m_pxCamera->IsMirrored();
    float const fSweep = std::fabs(GetTotalSweep());
    // The analyser is reached through static calls and is used by the multiple kill too, so its
    // state is shut down both before and after this analysis.
    ZT_Rotating_Camera_Analyser::Shutdown();
    ZT_Rotating_Camera_Analyser::Analyse(m_xImpact, m_xStartDirection, fSweep, m_fCameraOffsetInitial,
                                         m_fCameraOffsetFinal, 0.0f, 0.0f, pxNodes[iVictim].m_uEntityGuid, bPositive,
                                         !bPositive);
    ZT_Rotating_Camera_Range const* const pxRange = ZT_Rotating_Camera_Analyser::GetGreatestValidRange();
    // The angles are copied out before Shutdown. Afterwards the pointer is only tested for null,
    // never read through.
    float const fStart = pxRange ? pxRange->m_fStartAngle : 0.0f;
    float const fArc = pxRange ? pxRange->m_fEndAngle - pxRange->m_fStartAngle : 0.0f;
    ZT_Rotating_Camera_Analyser::Shutdown();
    // An arc shorter than the blueprint's minimum rejects the phase, so the rate is not slowed to
    // a barely visible turn.
    if (!pxRange || fArc < m_fMinRotation)
        return false;
    // The rate is slowed so that the sweep fills the clear arc in the same time. copysign keeps
    // the direction of turn, and a tiny arc or a missing duration gives a still camera instead of
    // a division by almost zero.
    if (fArc < fSweep)
        m_fRate = fArc < kfTiny || !HasDuration(m_fDuration * m_fSweepScale)
                      ? 0.0f
                      : std::copysign(fArc / (m_fDuration * m_fSweepScale), m_fRate);
    m_xStartDirection = TurnAboutVertical(m_xStartDirection, bPositive ? fStart : -fStart);
    if (fSweep > kfTiny)
    {
        float const fInitial = m_fCameraOffsetInitial;
        float const fFinal = m_fCameraOffsetFinal;
        // The offsets are cut to the part of the sweep that is left, so the camera keeps the
        // distance it would have had at that angle. Both old values are saved first because the
        // first assignment would spoil the second.
        m_fCameraOffsetInitial = Lerp(fInitial, fFinal, fStart / fSweep);
        m_fCameraOffsetFinal = Lerp(fInitial, fFinal, std::fmin((fStart + fArc) / fSweep, 1.0f));
    }
    return true;
}

void ZT_BulletCam_HitPhase_CircleImpact::Prepare()
{
    ZT_BulletCam_KillPhase::Prepare();
    // The wound direction and length used by UpdatePositions belong to the bullet's path through
    // the body, so the path is generated before the phase runs.
    GenerateBulletPathThroughDamage();
    m_fAngle = 0.0f;
}

void ZT_BulletCam_HitPhase_CircleImpact::Update(float fTime, float fStep, bool bEnded)
{
    bool const bMirrored = m_pxCamera && m_pxCamera->IsMirrored();
    // The angle is accumulated from fStep, not computed from fTime, and a mirrored camera turns
    // the other way.
    m_fAngle += (bMirrored ? -m_fRate : m_fRate) * fStep;
    ZT_BulletCam_HitPhase::Update(fTime, fStep, bEnded);
}

void ZT_BulletCam_HitPhase_CircleImpact::UpdatePositions(float fTime, Tolva_Vector_3& rxBulletPos, Tolva_Vector_3& rxBulletDir,
                                                         Tolva_Vector_3& rxCameraPos, Tolva_Matrix_3x3& rxCameraOrientation)
{
    using namespace ZT_BulletCam_HitPhase_Local;
    if (!m_pxCamera)
        return;
    Tolva_Vector_3 const xSplineEnd = m_pxCamera->GetCurrentSplineEndPos();
    Tolva_Vector_3 xSegment = m_xBulletFinish - m_xBulletStart;
    if (HasDuration(m_fDuration))
    {
        // Distance is measured from the spline's end along the wound direction. It runs from the
        // initial offset to 0 at the impact, from 0 to the wound length at the exit, then on to
        // the final offset. Each part starts at the value where the last one stopped, so the
        // bullet does not jump.
        float fDistance = 0.0f;
        if (fTime < m_fImpactTime)
            fDistance = Lerp(m_fBulletOffsetInitial, 0.0f, Share(fTime, m_fImpactTime));
        else if (fTime < m_fExitTime)
            fDistance = Lerp(0.0f, m_fWoundLength, Share(fTime - m_fImpactTime, m_fExitTime - m_fImpactTime));
        else
            fDistance = Lerp(m_fWoundLength, m_fBulletOffsetFinal, Share(fTime - m_fExitTime, m_fDuration - m_fExitTime));
        rxBulletPos = xSplineEnd + m_xWoundDirection * fDistance;
    }
    else
        rxBulletPos = m_xBulletFinish;
    // A segment shorter than 0.001 has no usable direction, so the shot's overall direction is
    // taken and a division by zero avoided.
    rxBulletDir = xSegment.Magnitude() < 0.001f ? m_pxCamera->GetOverallBulletDirection() : xSegment * (1.0f / xSegment.Magnitude());
    float const fOffset = Lerp(m_fCameraOffsetInitial, m_fCameraOffsetFinal, GetShare(fTime));
    rxCameraPos = m_xImpact + TurnAboutVertical(m_xStartDirection, m_fAngle) * fOffset;
    Tolva_Vector_3 xOuter, xInner;
    Tolva_Matrix_3x3 xOrientation;
    float fRadius = 0.0f;
    GetXRayPositions(fTime, xOuter, xInner, xOrientation, fRadius);
    // Without a bullet model the camera watches the x-ray's outer point. With one it watches the
    // bullet, and after the hit the midpoint between the two, to hold both in view.
    Tolva_Vector_3 xLook = rxBulletPos;
    if (!m_pxCamera->HasBulletModel())
        xLook = xOuter;
    else if (m_bHit)
        xLook = (rxBulletPos + xOuter) * 0.5f;
    LookAt(rxCameraOrientation, rxCameraPos, LerpToOrganPosition(fTime, xLook));
}

// ---- explosive x-ray ----------------------------------------------------------------------

void ZT_BulletCam_HitPhase_ExplosiveXRay::InitialiseFromMainBlueprint(Tolva_Blueprint const& rxBP)
{
    using namespace ZT_BulletCam_HitPhase_Local;
    ZT_BulletCam_HitPhase::InitialiseFromMainBlueprint(rxBP);
    m_fDamageTimeScale = rxBP.GetParameterAsFloat(0x701CF342u, 0.0f);
    int const iMax = rxBP.GetParameterAsInt(0xF486D53Fu, 0);
    int const iMin = rxBP.GetParameterAsInt(0xF486D62Du, 0);
    // Max is clamped to 0..10 first, then min to 0..max, so the order matters. A blueprint max of
    // 15 and min of 12 give 10 and 10. Since min never exceeds max, the span in
    // SetupBodyPartDamage is at least 1.
    m_uMaxParts = iMax < 0 ? 0u : (iMax > static_cast<int>(kuMaxParts) ? kuMaxParts : static_cast<unsigned int>(iMax));
    m_uMinParts = iMin < 0 ? 0u : (static_cast<unsigned int>(iMin) > m_uMaxParts ? m_uMaxParts : static_cast<unsigned int>(iMin));
    m_fPartRadius = rxBP.GetParameterAsFloat(0xD76FDF46u, 0.0f);
    m_fDamageTimeOffset = rxBP.GetParameterAsFloat(0xD723280Fu, 0.0f);
    m_fCameraOffsetImpact = rxBP.GetParameterAsFloat(0x72B5DBF8u, 0.0f);
    m_fFOVImpact = rxBP.GetParameterAsFloat(0x764C3927u, 46.7f) * kfDegreesToRadians;
    m_uContainer = rxBP.GetParameterAsHash(0x0E42D112u, 0);
}

bool ZT_BulletCam_HitPhase_ExplosiveXRay::Validate(ZT_Ballistics_PathNodeExtended const* pxNodes, unsigned int uFirst,
                                                   unsigned int uLast, bool)
{
    int const iVictim = FindVictimNodeAfter(pxNodes, uFirst, uLast);
    if (iVictim < 0 || !m_pxCamera)
        return false;
    m_uVictim = pxNodes[iVictim].m_uEntityGuid;
    // A victim that is not a physical object makes the phase unsuitable.
    if (!ZT_Bullet_Camera_Neighbours::Get().IsPhysicalObject(m_uVictim))
        return false;
    m_iHitAttachment = pxNodes[iVictim].m_iAttachmentIndex;
    // A negative attachment index means no attachment was hit. That and a lookup result of 0 both
    // lead to the default bone.
    unsigned int const uBone =
        m_iHitAttachment >= 0 ? ZT_Bullet_Camera_Neighbours::Get().GetAttachmentBone(m_uVictim, m_iHitAttachment) : 0u;
    m_uContainerBone = uBone ? uBone : kuDefaultContainerBone;
    m_xExplosion = pxNodes[iVictim].m_xPosition;
    m_xDirection = GetOverallPreferredCamDirection();
    Tolva_Vector_3 const xStart = m_xExplosion + m_xDirection * m_fCameraOffsetInitial;
    Tolva_Vector_3 const xEnd = m_xExplosion + m_xDirection * m_fCameraOffsetImpact;
    Tolva_Vector_3 xStartOut, xEndOut;
    if (!ValidateCameraPath(xStart, xEnd, m_xExplosion, m_uVictim, xStartOut, xEndOut))
        return false;
    // The path check may move both camera points. Their offsets are projected back onto the fixed
    // direction, because UpdatePositions stores no points and only slides along that line.
    m_fCameraOffsetInitial = (xStartOut - m_xExplosion).Dot(m_xDirection);
    m_fCameraOffsetImpact = (xEndOut - m_xExplosion).Dot(m_xDirection);
    return true;
}

void ZT_BulletCam_HitPhase_ExplosiveXRay::BeginPhase()
{
    // Old damage is cleared before the base phase starts and the new parts are chosen after it, so
    // the new choice is not wiped.
    if (ZT_Bullet_Camera_Neighbours::Get().IsActor(m_uVictim))
        ClearDamagedBodyParts();
    ZT_BulletCam_HitPhase::BeginPhase();
    SetupBodyPartDamage();
    if (m_pxCamera && m_pxCamera->GetVictimNodeIndex() >= 0)
    {
        unsigned int const uNode = static_cast<unsigned int>(m_pxCamera->GetVictimNodeIndex());
        ZT_Ballistics_PathNodeExtended const& rxNode = m_pxCamera->GetNodes()[uNode];
        // Removes the two buffered messages filed under this shot's ticket and the victim's node
        // index.
        ZT_Bullet_Camera_Neighbours::Get().RemoveBufferedMessage(0x80B0, rxNode.m_uShotTicket, uNode);
        ZT_Bullet_Camera_Neighbours::Get().RemoveBufferedMessage(0x80B1, rxNode.m_uShotTicket, uNode);
    }
}

void ZT_BulletCam_HitPhase_ExplosiveXRay::SetupBodyPartDamage()
{
    // Restarted from zero so that a repeated call replaces the earlier choice instead of adding to
    // it.
    m_uNumExploding = 0;
    unsigned int const uSpan = m_uMaxParts - m_uMinParts + 1;
    unsigned int const uCount = m_uMinParts + Tolva_Random::s_xSharedGenerator.GetIntBelow(uSpan);
    bool const bActor = ZT_Bullet_Camera_Neighbours::Get().IsActor(m_uVictim);
    struct Near
    {
        unsigned int uPart;
        float fDistance;
    } axNear[kuMaxParts];
    unsigned int uNear = 0;
    unsigned int const uParts = Tolva_Blueprint_System::GetNumChildBlueprints(kuBodyPartType, kuActorBodyParts, false);
    for (unsigned int u = 0; u < uParts; ++u)
    {
        Tolva_Blueprint const* const pxPart = Tolva_Blueprint_System::GetChildBlueprint(kuBodyPartType, kuActorBodyParts, false, u);
        DamagedBodyPart xBox;
        if (!pxPart || !FillDamagedBodyPartOBB(m_uVictim, *pxPart, xBox))
            continue;
        float const fDistance = (xBox.xPosition - m_xExplosion).Magnitude();
        // Written as a negated comparison so that a distance that is not a number is rejected too.
        if (!(fDistance <= m_fPartRadius))
            continue;
        // Nearest first, at most the count.
        unsigned int uAt = uNear < kuMaxParts ? uNear++ : kuMaxParts;
        // With the list full, a part enters only if it is closer than the farthest one, which it
        // then replaces.
        if (uAt == kuMaxParts)
        {
            if (!(fDistance < axNear[kuMaxParts - 1].fDistance))
                continue;
            uAt = kuMaxParts - 1;
        }
        // Insertion sort: farther parts move up one place until the new one fits. Distances
        // arriving as 3, 1, 2 give 3, then 1 3, then 1 2 3.
        while (uAt > 0 && axNear[uAt - 1].fDistance > fDistance)
        {
            axNear[uAt] = axNear[uAt - 1];
            --uAt;
        }
        axNear[uAt] = Near{pxPart->GetHashID(), fDistance};
    }
    // A time scale or span of zero sets every part off at the impact.
    float const fSpan = m_fDuration - m_fImpactTime;
    for (unsigned int u = 0; u < uNear && u < uCount; ++u)
    {
        m_auExploding[m_uNumExploding] = axNear[u].uPart;
        float fTime = m_fImpactTime;
        // Damage spreads outwards, so nearer parts go first for a positive scale. With impact 1,
        // duration 3, distance 0.5, offset 0.5 and scale 2, the time is 1 + 1 / 2 * 2 = 2. A
        // victim that is not an actor has its parts set off together at the impact.
        if (bActor && std::fabs(m_fDamageTimeScale) > kfTiny)
            fTime = m_fImpactTime + (axNear[u].fDistance + m_fDamageTimeOffset) / m_fDamageTimeScale * fSpan;
        m_afPartTimes[m_uNumExploding++] = std::isfinite(fTime) ? fTime : m_fImpactTime;
    }
}

void ZT_BulletCam_HitPhase_ExplosiveXRay::EndPhase()
{
    // The container is ended only if this phase attached it.
    if (m_bContainerAttached)
        ZT_Bullet_Camera_Neighbours::Get().EndExplosionContainer(m_uVictim);
    ZT_BulletCam_HitPhase::EndPhase();
}

void ZT_BulletCam_HitPhase_ExplosiveXRay::Update(float fTime, float fStep, bool bEnded)
{
    ZT_BulletCam_HitPhase::Update(fTime, fStep, bEnded);
    // Tested after the base Update, so the container can appear in the same update as the hit. The
    // flag limits it to one attachment, and a container hash of 0 means none.
    if (m_bHit && !m_bContainerAttached && m_uContainer)
    {
        m_bContainerAttached = true;
        ZT_Bullet_Camera_Neighbours::Get().AttachExplosionContainer(m_uVictim, m_uContainer, m_uContainerBone);
    }
}

void ZT_BulletCam_HitPhase_ExplosiveXRay::UpdatePositions(float fTime, Tolva_Vector_3& rxBulletPos, Tolva_Vector_3& rxBulletDir,
                                                          Tolva_Vector_3& rxCameraPos, Tolva_Matrix_3x3& rxCameraOrientation)
{
    using namespace ZT_BulletCam_HitPhase_Local;
    if (!m_pxCamera)
        return;
    ZT_Tracking_Camera_Path* const pxPath = m_pxCamera->GetCurrentTrackingPath();
    // The duration test comes before the divisions by m_fImpactTime below. With no time before the
    // impact, the phase starts at the explosion.
    bool const bBefore = fTime < m_fImpactTime && HasDuration(m_fImpactTime);
    // With a path length of 10, an initial offset of -2 and an impact time of 1, the bullet is at
    // 8 at the start, 9 at half time and 10, the path's end, at the impact.
    if (bBefore && pxPath)
        rxBulletPos = pxPath->GetBulletPosition(pxPath->GetSpline().GetLength() +
                                                m_fBulletOffsetInitial * (1.0f - fTime / m_fImpactTime));
    else
        rxBulletPos = m_xExplosion;
    rxBulletDir = m_pxCamera->GetOverallBulletDirection();
    float fOffset = m_fCameraOffsetImpact;
    if (bBefore)
        fOffset = Lerp(m_fCameraOffsetInitial, m_fCameraOffsetImpact, fTime / m_fImpactTime);
    else if (HasDuration(m_fDuration - m_fImpactTime))
        fOffset = Lerp(m_fCameraOffsetImpact, m_fCameraOffsetFinal, Share(fTime - m_fImpactTime, m_fDuration - m_fImpactTime));
    rxCameraPos = m_xExplosion + m_xDirection * fOffset;
    Tolva_Vector_3 xLook = rxBulletPos;
    if (!bBefore)
    {
        Tolva_Vector_3 xOuter, xInner;
        Tolva_Matrix_3x3 xOrientation;
        float fRadius = 0.0f;
        GetXRayPositions(fTime, xOuter, xInner, xOrientation, fRadius);
        // The view drifts from the bullet towards the x-ray's outer point over a fixed span of 4,
        // whatever the phase's duration.
        xLook = rxBulletPos + (xOuter - rxBulletPos) * Share(fTime - m_fImpactTime, 4.0f);
    }
    LookAt(rxCameraOrientation, rxCameraPos, xLook);
}

float ZT_BulletCam_HitPhase_ExplosiveXRay::GetFieldOfView(float fTime) const
{
    using namespace ZT_BulletCam_HitPhase_Local;
    // Goes from the initial value to the impact value, then on to the final one. An initial 0.8
    // and impact 0.4 give 0.6 halfway to the impact.
    if (fTime < m_fImpactTime && HasDuration(m_fImpactTime))
        return m_fFOVImpact + (m_fFOVInitial - m_fFOVImpact) * (1.0f - fTime / m_fImpactTime);
    float const fRest = m_fDuration - m_fImpactTime;
    if (!HasDuration(fRest))
        return m_fFOVFinal;
    return Lerp(m_fFOVImpact, m_fFOVFinal, Share(fTime - m_fImpactTime, fRest));
}

// ---- cutscene ----------------------------------------------------------------------------

void ZT_BulletCam_HitPhase_Cutscene::InitialiseFromMainBlueprint(Tolva_Blueprint const& rxBP)
{
    ZT_BulletCam_HitPhase::InitialiseFromMainBlueprint(rxBP);
    m_uCutscene = rxBP.GetParameterAsHash(0x1E9F5515u, 0);
}

bool ZT_BulletCam_HitPhase_Cutscene::Validate(ZT_Ballistics_PathNodeExtended const*, unsigned int, unsigned int,
                                              bool bValidate)
{
    // A cutscene phase without a duration is refused before any lookup.
    if (!HasDuration(m_fDuration))
        return false;
    m_uController = ZT_BulletCam2_Neighbours::Get().GetCutsceneEntityGuid(m_uCutscene);
    if (m_uController != 999)
        return true;
    // 999 stands for no controller. A client that is validating still accepts the phase, while a
    // server refuses it; BeginPhase then has nobody to send to and skips the message.
    return !ZT_Bullet_Camera_Neighbours::Get().IsServer() && bValidate;
}

void ZT_BulletCam_HitPhase_Cutscene::BeginPhase()
{
    ZT_BulletCam_HitPhase::BeginPhase();
    if (m_uController == 999)
        return;
    // CreateMessage may yield null, in which case the phase runs without starting the cutscene.
    if (Tolva_Message* const pxMessage = Tolva_Network::CreateMessage(kusMsgStartCutscene, 0, 0, nullptr))
    {
        pxMessage->uTargetGuid = m_uController;
        pxMessage->uEntityGuid = 999;
        Tolva_Network::Send(pxMessage, true, true);
    }
}
