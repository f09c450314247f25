/*
 * Drives the bullet and the camera from the shot to its impact, either chasing the bullet along
 * its spline or framing firer and victim together. Settings come from blueprints first, then
 * Validate tests a candidate shot and adjusts the stored times or offsets, Prepare captures the
 * positions the run needs, and UpdatePositions turns phase time into bullet and camera poses. The
 * shared base fires the hit effects once the impact time is reached, and m_bHit then switches both
 * kinds of phase from travel distances to distances beyond the hit. Both kinds refuse a shot
 * without a victim node, a usable duration or a camera.
 */
#include "Project/Tamber4/Game/Independent/Camera/ZT_BulletCam_TravelPhase.h"

#include <cmath>

#include "Project/Tamber4/Game/Independent/Camera/ZT_BulletCam2_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_Bullet_Camera.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_Bullet_Camera_Neighbours.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Core/Tolva_ClassFactory.h"
#include "Tolva/Independent/Core/Tolva_Maths.h"

namespace ZT_BulletCam_TravelPhase_Local
{
namespace
{
constexpr float kfDegreesToRadians = 0.017453292f;
constexpr float kfPi = 3.14159265f;

// Nothing refers to these two objects by name. They exist for their constructors, which tie each
// phase class to its class id in the phase factory.
Tolva_AbstractClassFactory_CreationFunctor<ZT_BulletCam_TravelPhase_Chase, ZT_BulletCam_Phase>
    s_xChase(ZT_BulletCam_Phase::GetClassFactory(), ZT_BulletCam_Phase::kuClassChase);
Tolva_AbstractClassFactory_CreationFunctor<ZT_BulletCam_TravelPhase_ViewBoth, ZT_BulletCam_Phase>
    s_xViewBoth(ZT_BulletCam_Phase::GetClassFactory(), ZT_BulletCam_Phase::kuClassViewBoth);

// Right of the line for an angle about the path (wrapped to -pi..pi); 0
// takes the camera's side.
bool SideOf(float fAngle, bool bMirrored)
{
    // The remainder lands between -pi and pi, so an angle of 270 degrees becomes -90 and counts as
    // right, while 90 degrees counts as left.
    float const fWrapped = std::remainder(fAngle, 2.0f * kfPi);
    // An infinite or NaN angle gives a NaN remainder, which would compare as left; it takes the
    // camera's side instead.
    if (!std::isfinite(fWrapped) || fWrapped == 0.0f)
        return bMirrored;
    return fWrapped < 0.0f;
}
} // namespace
} // namespace ZT_BulletCam_TravelPhase_Local

// ---- travel base ---------------------------------------------------------------

void ZT_BulletCam_TravelPhase::InitialiseFromBlueprints(Tolva_Blueprint const*, Tolva_Blueprint const* pxTravel,
                                                        Tolva_Blueprint const* pxHit)
{
    // Must be settled before the travel blueprint is read, because it selects which pair of sound
    // parameters is used. A travel blueprint can switch the hit phase off even when a hit
    // blueprint is given.
    m_bHasHitPhase = pxHit != nullptr && !(pxTravel && pxTravel->GetParameterAsBool(0x8AEA992Fu, false));
    if (pxTravel)
        InitialiseFromMainBlueprint(*pxTravel);
}

void ZT_BulletCam_TravelPhase::InitialiseFromMainBlueprint(Tolva_Blueprint const& rxBP)
{
    ZT_BulletCam_KillPhase::InitialiseFromMainBlueprint(rxBP);
    m_uTravelSound = rxBP.GetParameterAsHash(m_bHasHitPhase ? 0x40A9DCD9u : 0xCFF266BEu, 0);
    m_fTravelSoundTime = rxBP.GetParameterAsFloat(m_bHasHitPhase ? 0x6738CB5Au : 0x10BDFAFFu, 0.0f);
    // Flips the phase when its closing side disagrees with the camera's mirroring. The answer
    // depends on the derived class's angles, so those have to be loaded before this call.
    if (m_pxCamera && GetEndsRightOfLine() != m_pxCamera->IsMirrored())
        ApplyMirroring();
}

void ZT_BulletCam_TravelPhase::InitialiseFromSequence(ZT_BulletCam_Phase* pxPrevious, ZT_BulletCam_Phase* pxNext)
{
    ZT_BulletCam_KillPhase::InitialiseFromSequence(pxPrevious, pxNext);
    m_bFirst = pxPrevious == nullptr;
    // A negative final offset stops the bullet short of the end of the path, so such a phase never
    // counts as the last one, even with nothing after it.
    m_bLast = pxNext == nullptr && m_fBulletOffsetFinal >= 0.0f;
    // With the bullet stopping short there is nothing to show after the impact time, so the phase
    // ends there. Update skips the hit block for the same reason.
    if (m_fBulletOffsetFinal < 0.0f)
        m_fDuration = m_fImpactTime;
}

void ZT_BulletCam_TravelPhase::BeginPhase()
{
    ZT_BulletCam_KillPhase::BeginPhase();
    // Only the phase that opens the sequence releases the firer; later phases would otherwise
    // repeat it.
    if (m_bFirst)
        ReleaseFirerAnimation();
}

void ZT_BulletCam_TravelPhase::Update(float fTime, float fStep, bool bEnded)
{
    ZT_BulletCam_KillPhase::Update(fTime, fStep, bEnded);
    if (!m_pxCamera)
        return;
    // The bEnded test covers a phase that is ended before its impact time, so the victim's hit is
    // not lost. A negative final offset leaves the hit to something other than this phase.
    if (!m_bHit && (fTime >= m_fImpactTime || bEnded) && m_fBulletOffsetFinal >= 0.0f)
    {
        m_pxCamera->TriggerVictimHit(!DoesDamageBodyParts());
        TriggerExternalDamageEffects(0);
        TriggerExternalDamageEffects(m_uNextExternal);
        m_pxCamera->PlayExitImpactSound();
        // After the hit, the phases measure the bullet's distance from 0 up to the final offset,
        // no longer from the initial offset, which is why the next spline is requested here.
        m_pxCamera->RequestNextSpline();
        MarkHit(fTime);
    }
    // Independent of the hit: a sound time after the impact still plays. A hash of 0 means no
    // sound, and the flag limits it to one play.
    if (!m_bTravelSoundPlayed && m_uTravelSound && fTime >= m_fTravelSoundTime)
    {
        m_bTravelSoundPlayed = true;
        ZT_Bullet_Camera_Neighbours::Get().PlaySoundEvent(m_uTravelSound, m_pxCamera->GetBulletPosition());
    }
}

// ---- chase -----------------------------------------------------------------------

void ZT_BulletCam_TravelPhase_Chase::InitialiseFromMainBlueprint(Tolva_Blueprint const& rxBP)
{
    using namespace ZT_BulletCam_TravelPhase_Local;
    // Blueprint angles are in degrees; everything after this point works in radians.
    m_fStartAngle = rxBP.GetParameterAsFloat(0x9EE8AACCu, 0.0f) * kfDegreesToRadians;
    m_fEndAngle = rxBP.GetParameterAsFloat(0x5BE556FEu, 0.0f) * kfDegreesToRadians;
    m_fWeaveAngle = rxBP.GetParameterAsFloat(0xF33CA6ADu, 0.0f) * kfDegreesToRadians;
    int const iWeaves = rxBP.GetParameterAsInt(0x02FAA6F6u, 0);
    // The lower bound matters as much as the upper: a count of -1 would make the divisor in
    // GetSectionStart zero. The upper bound limits how many sections index m_abFlat.
    m_iWeaveCount = iWeaves < 0 ? 0 : (iWeaves > 3 ? 3 : iWeaves);
    // The default of 1 demands that the whole travel be clear after flattening; lower values
    // accept a partly blocked path.
    m_fLeastClearShare = rxBP.GetParameterAsFloat(0x3D28DFDFu, 1.0f);
    m_uBlockedSound = rxBP.GetParameterAsHash(0x4541C045u, 0);
    m_fBlockedSoundSize = rxBP.GetParameterAsFloat(0x4C935EA1u, 1.0f);
    m_fMinSpeed = rxBP.GetParameterAsFloat(0x57E7F23Fu, 0.1f);
    // The default is large enough to act as no upper limit.
    m_fMaxSpeed = rxBP.GetParameterAsFloat(0x57E7F151u, 1e30f);
    m_bLookAtBullet = rxBP.GetParameterAsBool(0x924229D2u, true);
    m_bFree = rxBP.GetParameterAsBool(0xE8F42E7Cu, false);
    // The angles are read before the travel base compares the sides.
    ZT_BulletCam_TravelPhase::InitialiseFromMainBlueprint(rxBP);
}

float ZT_BulletCam_TravelPhase_Chase::GetSectionStart(unsigned int uSection) const
{
    // 2 (w + 1) equal steps; the sections end at the odd steps.
    float const fStep = (m_fTravelEnd - m_fTravelStart) / (2.0f * static_cast<float>(m_iWeaveCount + 1));
    if (uSection == 0)
        return m_fTravelStart;
    if (uSection >= GetNumSections())
        return m_fTravelEnd;
    // With travel from 0 to 40 and one weave, the step is 10, so section 1 starts at 10 and
    // section 2 at 30. The first and last sections are thus half as long as the ones between.
    return m_fTravelStart + fStep * static_cast<float>(2 * uSection - 1);
}

void ZT_BulletCam_TravelPhase_Chase::AddInterpolatorsForSection(unsigned int uSection, float fStartKey, float fEndKey)
{
    ZT_Tracking_Camera_Path* const pxPath = m_pxCamera ? m_pxCamera->GetCurrentTrackingPath() : nullptr;
    if (!pxPath)
        return;
    unsigned int const uSections = GetNumSections();
    // From the start angle through alternating weaves (against the start
    // angle's sign) to the end angle.
    auto AngleAt = [&](unsigned int uBoundary) {
        if (uBoundary == 0)
            return m_fStartAngle;
        if (uBoundary >= uSections)
            return m_fEndAngle;
        float const fSign = m_fStartAngle > 0.0f ? -1.0f : 1.0f;
        // With a start angle of 30 degrees and a weave of 10, boundary 1 lies at -10, boundary 2
        // at 10, and so on until the end angle.
        return (uBoundary % 2 ? fSign : -fSign) * m_fWeaveAngle;
    };
    bool const bStartFlat = m_abFlat[uSection];
    // The last section has no successor to blend towards, so it ends in the same state it began.
    bool const bEndFlat = uSection + 1 < uSections ? m_abFlat[uSection + 1] : bStartFlat;
    float const fFrom = bStartFlat ? 0.0f : AngleAt(uSection);
    float const fTo = bEndFlat ? 0.0f : AngleAt(uSection + 1);
    // Equal states need one ramp: from angle to angle, or a constant 0 when flat.
    if (bStartFlat == bEndFlat)
    {
        pxPath->AddInterpolator(ZT_BULLET_INTERPOLATOR_ROTATION, ZT_INTERPOLATION_LINEAR, ZT_INTERPOLATION_DIRECTION_NONE,
                                fStartKey, fEndKey, bStartFlat ? 0.0f : fFrom, bStartFlat ? 0.0f : fTo, true, false);
        return;
    }
    // Where the flat state changes, the section is split in half. Going from -10 degrees into a
    // flat section over keys 10 to 30, the camera holds -10 until 20, then turns to 0 by 30.
    // Leaving a flat section, it holds 0 for the first half and turns in the second.
    float const fMiddle = 0.5f * (fStartKey + fEndKey);
    float const fHeld = bStartFlat ? 0.0f : fFrom;
    pxPath->AddInterpolator(ZT_BULLET_INTERPOLATOR_ROTATION, ZT_INTERPOLATION_LINEAR, ZT_INTERPOLATION_DIRECTION_NONE,
                            fStartKey, fMiddle, fFrom, bStartFlat ? 0.0f : fHeld, true, false);
    pxPath->AddInterpolator(ZT_BULLET_INTERPOLATOR_ROTATION, ZT_INTERPOLATION_LINEAR, ZT_INTERPOLATION_DIRECTION_NONE,
                            fMiddle, fEndKey, bStartFlat ? 0.0f : fHeld, fTo, true, false);
}

void ZT_BulletCam_TravelPhase_Chase::CreateTrackingCameraPath()
{
    ZT_Tracking_Camera_Path* const pxPath = m_pxCamera ? m_pxCamera->GetCurrentTrackingPath() : nullptr;
    if (!pxPath)
        return;
    // The path is built more than once, by Validate and again by Prepare, so earlier phases and
    // interpolators must go first or they would pile up.
    pxPath->ResetPhasesAndInterpolators();
    pxPath->AddLinearPhase(m_fTravelStart, m_fTravelEnd, -m_fCameraOffsetInitial, -m_fCameraOffsetFinal);
    for (unsigned int u = 0; u < GetNumSections(); ++u)
        AddInterpolatorsForSection(u, GetSectionStart(u), GetSectionStart(u + 1));
}

// Walks the camera path in 20 box sweeps and returns the longest unblocked run. With bMark it also
// flags the sections that were hit. If every step is blocked, both results stay at the travel
// start.
void ZT_BulletCam_TravelPhase_Chase::SweepPath(bool bMark, float& rfClearStart, float& rfClearEnd)
{
    ZT_Tracking_Camera_Path const* const pxPath = m_pxCamera->GetCurrentTrackingPath();
    float const fTravel = m_fTravelEnd - m_fTravelStart;
    rfClearStart = rfClearEnd = m_fTravelStart;
    float fRunStart = m_fTravelStart;
    // Starting below zero lets the first clear step win, however short it is.
    float fBestLength = -1.0f;
    Tolva_Vector_3 xLast = pxPath->GetCameraPosition(m_fTravelStart);
    for (int iStep = 1; iStep <= 20; ++iStep)
    {
        float const fTo = m_fTravelStart + fTravel * static_cast<float>(iStep) * 0.05f;
        Tolva_Vector_3 const xWanted = pxPath->GetCameraPosition(fTo);
        ZT_BulletCam2_Neighbours::Sweep xSweep;
        xSweep.xStart = xLast;
        xSweep.xMove = xWanted - xLast;
        xSweep.fHalfSize = kfPathBoxHalfSize;
        xSweep.aiIgnoredHandles[0] = m_aiIgnored[0];
        xSweep.aiIgnoredHandles[1] = m_aiIgnored[1];
        Tolva_Vector_3 const xReached = ZT_BulletCam2_Neighbours::Get().SweepBox(xSweep);
        // The sweep's result is compared with the requested move; a difference of 0.001 or more
        // means something stopped the box.
        bool const bStopped = (xReached - xSweep.xMove).Magnitude() >= 0.001f;
        if (bStopped)
        {
            // Flags each section the step overlaps. With travel from 0 to 40, step 5 covers 8 to
            // 10, so it flags a section ending at 10 but not one starting there.
            if (bMark)
                for (unsigned int u = 0; u < GetNumSections(); ++u)
                    if (fTo > GetSectionStart(u) && fTo - fTravel * 0.05f < GetSectionStart(u + 1))
                        m_abFlat[u] = true;
            // A blocked step ends the current run, and the next one starts behind it. With travel
            // from 0 to 40 and only step 5 blocked, the runs are 0 to 8 and 10 to 40, and the
            // second is returned.
            fRunStart = fTo;
        }
        else if (fTo - fRunStart > fBestLength)
        {
            fBestLength = fTo - fRunStart;
            rfClearStart = fRunStart;
            rfClearEnd = fTo;
        }
        // Continues from the wanted position, not the one reached, so each step is judged on its
        // own and a stop does not spoil the steps after it.
        xLast = xWanted;
    }
}

bool ZT_BulletCam_TravelPhase_Chase::Validate(ZT_Ballistics_PathNodeExtended const* pxNodes, unsigned int uFirst,
                                              unsigned int uLast, bool)
{
    int const iVictim = FindVictimNodeAfter(pxNodes, uFirst, uLast);
    if (!HasDuration(m_fDuration) || iVictim < 0 || !m_pxCamera)
        return false;
    m_xFocus = pxNodes[iVictim].m_xPosition;
    // A bullet too slow or too fast for the phase reaches the victim at the
    // limit instead; the time after the impact stays.
    float const fDistance = (pxNodes[iVictim].m_xPosition - pxNodes[uFirst].m_xPosition).Magnitude();
    float const fSpeed = fDistance / m_fDuration;
    float const fLimit = fSpeed < m_fMinSpeed ? m_fMinSpeed : (fSpeed > m_fMaxSpeed ? m_fMaxSpeed : 0.0f);
    if (fLimit > 0.0f)
    {
        float const fImpact = fDistance / fLimit;
        // Uses the old impact time, so it has to come before SetImpactAndExitTimes. For a distance
        // of 100, a duration of 2, an impact at 1.5 and a maximum speed of 25, the new impact is
        // at 4 and the duration becomes 4.5.
        m_fDuration = m_fDuration - m_fImpactTime + fImpact;
        float const fAfter = m_fExitTime - m_fImpactTime;
        SetImpactAndExitTimes(fImpact, fImpact + fAfter);
    }
    ZT_Tracking_Camera_Path* const pxPath = m_pxCamera->GetCurrentTrackingPath();
    float const fTotal = pxPath ? pxPath->GetSpline().GetLength() : 0.0f;
    m_fTravelStart = m_fBulletOffsetInitial;
    // A negative final offset shortens the travel: a path of length 50 with an offset of -2 ends
    // at 48.
    m_fTravelEnd = fTotal + (m_fBulletOffsetFinal < 0.0f ? m_fBulletOffsetFinal : 0.0f);
    // The path runs from the firer to the victim, so their own bodies must not count as obstacles
    // in the sweeps.
    m_aiIgnored[0] = ZT_BulletCam_PhysicsHandleOf(m_pxCamera->GetFirerGuid());
    m_aiIgnored[1] = ZT_BulletCam_PhysicsHandleOf(pxNodes[iVictim].m_uEntityGuid);
    for (bool& rbFlat : m_abFlat)
        rbFlat = false;
    m_fClearStart = m_fTravelStart;
    m_fClearEnd = m_fTravelEnd;
    // A free phase accepts the path without sweeping it, and the clear range keeps covering the
    // whole travel.
    if (m_bFree || !pxPath)
        return true;
    bool const bNoWeave = m_iWeaveCount == 0 || std::fabs(m_fWeaveAngle) < kfTiny;
    // With no rotation at all, flattening could not change the path, so it is accepted without a
    // sweep.
    if (std::fabs(m_fStartAngle) < kfTiny && std::fabs(m_fEndAngle) < kfTiny && bNoWeave)
    {
        m_iWeaveCount = 0;
        m_abFlat[0] = m_abFlat[1] = true;
        return true;
    }
    // The first sweep is run for its marks; its range goes into locals because flattening would
    // make it out of date.
    float fStart = 0.0f;
    float fEnd = 0.0f;
    CreateTrackingCameraPath();
    SweepPath(true, fStart, fEnd);
    bool bAnyFlat = false;
    for (bool bFlat : m_abFlat)
        bAnyFlat = bAnyFlat || bFlat;
    // No mark means no step was blocked, so the full clear range set above already holds.
    if (!bAnyFlat)
        return true;
    // The path has to be rebuilt for the flat flags to take effect, and the second sweep then
    // measures the path that will really be used.
    CreateTrackingCameraPath();
    SweepPath(false, m_fClearStart, m_fClearEnd);
    // For a travel of 40 and a share of 0.75, one unbroken clear run of 30 is enough; separate
    // shorter runs are not added up. The small tolerance absorbs rounding.
    return m_fClearEnd - m_fClearStart >= m_fLeastClearShare * (m_fTravelEnd - m_fTravelStart) - kfTiny;
}

void ZT_BulletCam_TravelPhase_Chase::Prepare()
{
    ZT_BulletCam_KillPhase::Prepare();
    // Validate can accept a phase without building its path, as it does for a free one, so the
    // path is built here in every case.
    CreateTrackingCameraPath();
    ZT_Tracking_Camera_Path* const pxPath = m_pxCamera ? m_pxCamera->GetCurrentTrackingPath() : nullptr;
    if (!pxPath)
        return;
    float const fTotal = pxPath->GetSpline().GetLength();
    // The camera parks where the clear range ends. Clamping keeps the sample on the spline, just
    // short of its very end.
    float const fHeld = std::fmin(std::fmax(m_fClearEnd, 0.0f), fTotal - kfTiny);
    m_xHeldCamera = pxPath->GetCameraPosition(fHeld);
    m_xLastCamera = pxPath->GetCameraPosition(0.0f);
    m_bBlockedSoundPlayed = false;
}

void ZT_BulletCam_TravelPhase_Chase::UpdatePositions(float fTime, Tolva_Vector_3& rxBulletPos, Tolva_Vector_3& rxBulletDir,
                                                     Tolva_Vector_3& rxCameraPos, Tolva_Matrix_3x3& rxCameraOrientation)
{
    using namespace ZT_BulletCam_TravelPhase_Local;
    ZT_Tracking_Camera_Path* const pxPath = m_pxCamera ? m_pxCamera->GetCurrentTrackingPath() : nullptr;
    if (!pxPath)
        return;
    float fDistance = 0.0f;
    // Starts at the clear range, so a blocked opening is skipped. With a clear start of 10, a
    // travel end of 40 and an impact time of 2, the bullet is at 25 after 1 second. Without a
    // usable impact time it is at the end at once.
    if (!m_bHit)
        fDistance = Lerp(m_fClearStart, m_fTravelEnd, HasDuration(m_fImpactTime) ? std::fmin(fTime / m_fImpactTime, 1.0f) : 1.0f);
    else
    {
        float const fRest = m_fDuration - m_fImpactTime;
        fDistance = Lerp(0.0f, m_fBulletOffsetFinal, HasDuration(fRest) ? std::fmin((fTime - m_fImpactTime) / fRest, 1.0f) : 1.0f);
    }
    rxBulletPos = pxPath->GetBulletPosition(fDistance);
    rxBulletDir = m_pxCamera->GetOverallBulletDirection();
    // The bullet flies on past the clear range while the camera stays parked, and it remains
    // parked after the hit.
    rxCameraPos = !m_bHit && fDistance <= m_fClearEnd ? pxPath->GetCameraPosition(fDistance) : m_xHeldCamera;
    // Before the hit the camera follows the bullet whenever there is a model to see; afterwards
    // m_bLookAtBullet decides between the bullet and the victim's position.
    bool const bAtBullet = m_pxCamera->HasBulletModel() && (!m_bHit || m_bLookAtBullet);
    LookAt(rxCameraOrientation, rxCameraPos, LerpToOrganPosition(fTime, bAtBullet ? rxBulletPos : m_xFocus));
    // Sweeps a box of its own size along the camera's move since the last update and plays the
    // sound at the first contact. The flag, reset in Prepare, keeps it to one play per run.
    if (m_uBlockedSound && !m_bBlockedSoundPlayed)
    {
        ZT_BulletCam2_Neighbours::Sweep xSweep;
        xSweep.xStart = m_xLastCamera;
        xSweep.xMove = rxCameraPos - m_xLastCamera;
        xSweep.fHalfSize = m_fBlockedSoundSize;
        xSweep.aiIgnoredHandles[0] = m_aiIgnored[0];
        xSweep.aiIgnoredHandles[1] = m_aiIgnored[1];
        if ((ZT_BulletCam2_Neighbours::Get().SweepBox(xSweep) - xSweep.xMove).Magnitude() >= 0.001f)
        {
            m_bBlockedSoundPlayed = true;
            ZT_Bullet_Camera_Neighbours::Get().PlaySoundEvent(m_uBlockedSound, rxCameraPos);
        }
    }
    m_xLastCamera = rxCameraPos;
}

void ZT_BulletCam_TravelPhase_Chase::ApplyMirroring()
{
    // The weave angle is left alone because its sign is taken from the start angle, so for a
    // non-zero start angle the weaves turn over with it.
    m_fStartAngle = -m_fStartAngle;
    m_fEndAngle = -m_fEndAngle;
}

bool ZT_BulletCam_TravelPhase_Chase::GetStartsRightOfLine() const
{
    // A camera ahead of the bullet (a negative offset puts it behind) sees the sides swapped.
    float const fBehind = m_fCameraOffsetInitial < 0.0f ? ZT_BulletCam_TravelPhase_Local::kfPi : 0.0f;
    // A negative offset adds half a turn: a start angle of 30 degrees becomes 210, wraps to -150
    // and changes from left to right.
    return ZT_BulletCam_TravelPhase_Local::SideOf(m_fStartAngle + fBehind, m_pxCamera && m_pxCamera->IsMirrored());
}

bool ZT_BulletCam_TravelPhase_Chase::GetEndsRightOfLine() const
{
    // Uses the final offset, so a phase whose offset changes sign can start and end on different
    // sides.
    float const fBehind = m_fCameraOffsetFinal < 0.0f ? ZT_BulletCam_TravelPhase_Local::kfPi : 0.0f;
    return ZT_BulletCam_TravelPhase_Local::SideOf(m_fEndAngle + fBehind, m_pxCamera && m_pxCamera->IsMirrored());
}

// ---- view-both ---------------------------------------------------------------------

void ZT_BulletCam_TravelPhase_ViewBoth::InitialiseFromMainBlueprint(Tolva_Blueprint const& rxBP)
{
    using namespace ZT_BulletCam_TravelPhase_Local;
    ZT_BulletCam_TravelPhase::InitialiseFromMainBlueprint(rxBP);
    m_uFirerMarker = rxBP.GetParameterAsHash(0x6F2F6A88u, 0);
    m_uVictimMarker = rxBP.GetParameterAsHash(0x9204D67Cu, 0);
    m_uBaseMarker = rxBP.GetParameterAsHash(0xFB68191Du, 0);
    m_fFocusStart = rxBP.GetParameterAsFloat(0x5F387F4Au, 0.0f);
    m_fFocusEnd = rxBP.GetParameterAsFloat(0x667C32FCu, 0.0f);
    m_fSideInitial = rxBP.GetParameterAsFloat(0x2769AB69u, 0.0f);
    m_fSideFinal = rxBP.GetParameterAsFloat(0x5EF7DADBu, 0.0f);
    m_fNearFOV = rxBP.GetParameterAsFloat(0x04BF23B3u, 46.7f) * kfDegreesToRadians;
    m_fFarDistance = rxBP.GetParameterAsFloat(0xCFA89671u, 0.0f);
    m_fNearDistance = rxBP.GetParameterAsFloat(0x73D48985u, 0.0f);
    // Stands in until Prepare blends it with the near value by distance.
    m_fInitialFOV = m_fFOVInitial;
}

bool ZT_BulletCam_TravelPhase_ViewBoth::Validate(ZT_Ballistics_PathNodeExtended const* pxNodes, unsigned int uFirst,
                                                 unsigned int uLast, bool)
{
    int const iVictim = FindVictimNodeAfter(pxNodes, uFirst, uLast);
    if (!HasDuration(m_fDuration) || iVictim < 0 || !m_pxCamera)
        return false;
    m_uVictim = pxNodes[iVictim].m_uEntityGuid;
    ZT_BulletCam2_Neighbours& rxWorld = ZT_BulletCam2_Neighbours::Get();
    Tolva_Vector_3 xFirer, xVictim, xBase;
    // All three markers are required here, unlike in Prepare, which has fallbacks. The victim must
    // also be a physical object.
    if (!ZT_Bullet_Camera_Neighbours::Get().IsPhysicalObject(m_uVictim) ||
        !rxWorld.GetEntityMarker(m_pxCamera->GetFirerGuid(), m_uFirerMarker, xFirer, nullptr) ||
        !rxWorld.GetEntityMarker(m_uVictim, m_uVictimMarker, xVictim, nullptr) ||
        !rxWorld.GetEntityMarker(m_uVictim, m_uBaseMarker, xBase, nullptr))
        return false;
    Tolva_Vector_3 xFraming = xFirer - xVictim;
    // Coinciding markers give no direction to build the frame from.
    if (xFraming.Magnitude() < 0.001f)
        return false;
    xFraming.Normalise();
    Tolva_Matrix_3x3 xFrame;
    Tolva_Maths::OrientationFromDirection(xFrame, xFraming);
    Tolva_Vector_3 const xRight = xFrame.GetColumn(0);
    // Offsets are measured from the victim's base marker: sideways along the frame's first column,
    // and along the line towards the firer.
    Tolva_Vector_3 const xStart = xBase + xRight * m_fSideInitial + xFraming * m_fCameraOffsetInitial;
    Tolva_Vector_3 const xEnd = xBase + xRight * m_fSideFinal + xFraming * m_fCameraOffsetFinal;
    Tolva_Vector_3 xStartOut, xEndOut;
    if (!ValidateCameraPath(xStart, xEnd, xVictim, m_uVictim, xStartOut, xEndOut))
        return false;
    // ValidateCameraPath may return moved end points. They are projected back onto the two axes,
    // because UpdatePositions rebuilds the camera from offsets; ends moved by less than 0.001 keep
    // their blueprint values.
    if ((xStartOut - xStart).Magnitude() >= 0.001f)
    {
        m_fSideInitial = (xStartOut - xBase).Dot(xRight);
        m_fCameraOffsetInitial = (xStartOut - xBase).Dot(xFraming);
    }
    if ((xEndOut - xEnd).Magnitude() >= 0.001f)
    {
        m_fSideFinal = (xEndOut - xBase).Dot(xRight);
        m_fCameraOffsetFinal = (xEndOut - xBase).Dot(xFraming);
    }
    return true;
}

void ZT_BulletCam_TravelPhase_ViewBoth::Prepare()
{
    ZT_BulletCam_KillPhase::Prepare();
    if (!m_pxCamera)
        return;
    ZT_BulletCam2_Neighbours& rxWorld = ZT_BulletCam2_Neighbours::Get();
    // A marker that cannot be found falls back to the matching end of the current spline, so
    // UpdatePositions always has positions to work with.
    if (!rxWorld.GetEntityMarker(m_pxCamera->GetFirerGuid(), m_uFirerMarker, m_xFirerMarker, nullptr))
        m_xFirerMarker = m_pxCamera->GetCurrentSplineStartPos();
    if (!rxWorld.GetEntityMarker(m_uVictim, m_uVictimMarker, m_xVictimMarker, nullptr))
        m_xVictimMarker = m_pxCamera->GetCurrentSplineEndPos();
    if (!rxWorld.GetEntityMarker(m_uVictim, m_uBaseMarker, m_xBase, nullptr))
        m_xBase = m_pxCamera->GetCurrentSplineEndPos();
    // Full share means the plain initial field of view, which also applies when the near distance
    // is not below the far one; that test also avoids a division by zero.
    float fShare = 1.0f;
    if (m_fNearDistance < m_fFarDistance)
    {
        float const fDistance = std::fmin(std::fmax((m_xFirerMarker - m_xVictimMarker).Magnitude(), m_fNearDistance),
                                          m_fFarDistance);
        // With near 10 and far 50, a distance of 20 gives a share of 0.25, so a near view of 46
        // degrees and an initial one of 30 blend to 42.
        fShare = (fDistance - m_fNearDistance) / (m_fFarDistance - m_fNearDistance);
    }
    m_fInitialFOV = m_fNearFOV + (m_fFOVInitial - m_fNearFOV) * fShare;
}

float ZT_BulletCam_TravelPhase_ViewBoth::GetFieldOfView(float fTime) const
{
    if (!HasDuration(m_fDuration))
        return m_fInitialFOV;
    // Starts from the distance-blended value, so the view does not jump when the phase begins.
    return m_fInitialFOV + (m_fFOVFinal - m_fInitialFOV) * GetShare(fTime);
}

void ZT_BulletCam_TravelPhase_ViewBoth::UpdatePositions(float fTime, Tolva_Vector_3& rxBulletPos,
                                                        Tolva_Vector_3& rxBulletDir, Tolva_Vector_3& rxCameraPos,
                                                        Tolva_Matrix_3x3& rxCameraOrientation)
{
    using namespace ZT_BulletCam_TravelPhase_Local;
    ZT_Tracking_Camera_Path* const pxPath = m_pxCamera ? m_pxCamera->GetCurrentTrackingPath() : nullptr;
    if (!pxPath)
        return;
    float const fTotal = pxPath->GetSpline().GetLength();
    float fDistance = 0.0f;
    if (!m_bHit)
    {
        // As in the chase, a negative final offset makes the bullet stop short of the path's end.
        float const fTarget = fTotal + (m_fBulletOffsetFinal < 0.0f ? m_fBulletOffsetFinal : 0.0f);
        fDistance = HasDuration(m_fImpactTime) ? Lerp(m_fBulletOffsetInitial, fTarget, std::fmin(fTime / m_fImpactTime, 1.0f))
                                               : fTarget;
    }
    else
    {
        float const fRest = m_fDuration - m_fImpactTime;
        fDistance = Lerp(0.0f, m_fBulletOffsetFinal, HasDuration(fRest) ? std::fmin((fTime - m_fImpactTime) / fRest, 1.0f) : 1.0f);
    }
    rxBulletPos = pxPath->GetBulletPosition(fDistance);
    rxBulletDir = m_pxCamera->GetOverallBulletDirection();
    // This share ignores the hit, so camera and focus glide on without a break while the bullet
    // changes to its second stretch.
    float const f = GetShare(fTime);
    // Uses the markers stored by Prepare, so the framing stays steady even if firer or victim
    // moves during the phase.
    Tolva_Vector_3 xFraming = m_xFirerMarker - m_xVictimMarker;
    // The fallback axis keeps the normalisation valid when both markers coincide, which the spline
    // fallbacks in Prepare could also cause.
    if (xFraming.Magnitude() < 0.001f)
        xFraming = Tolva_Vector_3(0.0f, 0.0f, 1.0f);
    xFraming.Normalise();
    Tolva_Matrix_3x3 xFrame;
    Tolva_Maths::OrientationFromDirection(xFrame, xFraming);
    rxCameraPos = m_xBase + xFrame.GetColumn(0) * Lerp(m_fSideInitial, m_fSideFinal, f) +
                  xFraming * Lerp(m_fCameraOffsetInitial, m_fCameraOffsetFinal, f);
    // A focus of 0 looks at the firer's marker, 1 at the victim's and 0.5 midway between them.
    Tolva_Vector_3 const xLook = m_xFirerMarker + (m_xVictimMarker - m_xFirerMarker) * Lerp(m_fFocusStart, m_fFocusEnd, f);
    LookAt(rxCameraOrientation, rxCameraPos, LerpToOrganPosition(fTime, xLook));
}
