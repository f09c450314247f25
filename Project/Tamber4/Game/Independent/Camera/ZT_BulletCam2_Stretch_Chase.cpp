/*
 * Builds and follows a camera path that swings around the bullet's flight line, and checks it
 * against the world before the stretch is accepted. Initialise reads the angles and builds the
 * path; box sweeps then find the swing boundaries that hit something, the path is rebuilt with
 * those flattened, and the longest free run decides acceptance. During play, UpdatePositions turns
 * time into a distance on that path and adds the ricochet offset left by UpdateRicochetTracking.
 * The whoosh check reuses the same sweep and ignored handles.
 */
#include "Project/Tamber4/Game/Independent/Camera/ZT_BulletCam2_Stretch_Chase.h"

#include <cmath>

#include "Project/Tamber4/Game/Independent/Camera/ZT_BulletCam2.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_BulletCam2_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Core.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_ServerEntity_PhysicalObject.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Core/Tolva_ClassFactory.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_Maths.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Object.h"
#include "Tolva/Independent/Shakes/Tolva_Shake_System.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Event.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Event_System.h"

namespace ZT_BulletCam2_Stretch_Chase_Local
{
namespace
{
constexpr float kfDegreesToRadians = 0.017453292f;
constexpr float kfTiny = 0.00001f;

// Constructing this static object registers the class under its hash, so the section factory can
// create a chase from the hash alone.
Tolva_AbstractClassFactory_CreationFunctor<ZT_BulletCam2_Stretch_Chase, ZT_BulletCam2_Stretch_Section>
    s_xChaseFunctor(ZT_BulletCam2_Stretch_Section::GetClassFactory(), ZT_BulletCam2_Stretch_Chase::kuClassHash);

// Zero gives zero, not one, which matters to the swing angles derived from the start angle.
float Sign(float f) { return f > 0.0f ? 1.0f : (f < 0.0f ? -1.0f : 0.0f); }
float SmoothStep(float x) { return x * x * (3.0f - 2.0f * x); }

} // namespace
} // namespace ZT_BulletCam2_Stretch_Chase_Local

ZT_BulletCam2_Stretch_Chase::~ZT_BulletCam2_Stretch_Chase() { m_xPath.DestroyPath(); }

bool ZT_BulletCam2_Stretch_Chase::Initialise(ZT_BulletCam2* pxCamera, Tolva_Blueprint const& rxBP,
                                             ZT_BulletCam2_Guaranteed_Section const* pxPrevious,
                                             ZT_BulletCam2_Guaranteed_Section const* pxNext, bool bSynchronised)
{
    using namespace ZT_BulletCam2_Stretch_Chase_Local;
    // The base goes first because the time scale it leaves is the default for the read that
    // follows.
    ZT_BulletCam2_Stretch_Section::Initialise(pxCamera, rxBP, pxPrevious, pxNext, bSynchronised);
    m_fTimeScale = rxBP.GetParameterAsFloat(Tolva_GetHashID("TimeScale"), m_fTimeScale);
    m_fStartAngle = rxBP.GetParameterAsFloat(0x9EE8AACCu, 0.0f) * kfDegreesToRadians;
    m_fEndAngle = rxBP.GetParameterAsFloat(0x5BE556FEu, 0.0f) * kfDegreesToRadians;
    m_fSwingAngle = rxBP.GetParameterAsFloat(0xF33CA6ADu, 0.0f) * kfDegreesToRadians;
    int const iSwings = rxBP.GetParameterAsInt(0x02FAA6F6u, 0);
    // The negative case is handled before the cast, since -1 would become a huge unsigned count.
    // The upper limit keeps the boundary indices inside m_abFlattened.
    m_uSwingCount = iSwings < 0 ? 0u : (iSwings > static_cast<int>(kuMaxSwings) ? kuMaxSwings : static_cast<unsigned int>(iSwings));
    m_fMinimumClearFraction = rxBP.GetParameterAsFloat(0x3D28DFDFu, 1.0f);
    m_uWhooshSound = rxBP.GetParameterAsHash(Tolva_GetHashID("Sound.Whoosh"), 0);
    m_fWhooshRadius = rxBP.GetParameterAsFloat(0x4C935EA1u, 1.0f);
    // A synchronised stretch skips the sweeps, so it is not refused for scenery in the way.
    m_bIgnoreCollisions = rxBP.GetParameterAsBool(0xE8F42E7Cu, false) || bSynchronised;
    m_bAllowMirroring = rxBP.GetParameterAsBool(Tolva_GetHashID("AllowMirroring"), true);
    return InitialiseCameraPath();
}

// Adds the rotation for the section between boundaries uIndex and uIndex + 1. A flattened boundary
// has its angle replaced by 0, the flight line.
void ZT_BulletCam2_Stretch_Chase::AddInterpolatorsForSection(float fStartAngle, float fEndAngle, float fStartDistance,
                                                             float fLength, unsigned int uIndex)
{
    bool const bStartFlat = IsBoundaryFlattened(uIndex);
    bool const bEndFlat = IsBoundaryFlattened(uIndex + 1);
    if (bStartFlat)
        fStartAngle = 0.0f;
    if (bEndFlat)
        fEndAngle = 0.0f;
    // With both ends flat or neither, one interpolator covers the section.
    if (bStartFlat == bEndFlat)
    {
        m_xPath.AddInterpolator(ZT_BULLET_INTERPOLATOR_ROTATION, 4, 1, fStartDistance, fStartDistance + fLength,
                                fStartAngle, fEndAngle, false, false);
        return;
    }
    // With one flat end, the angle reaches 0 by the middle and stays there on the flat side. A
    // section from 100 to 120 swinging from 0.5 to -0.5 with its end flattened goes from 0.5 to 0
    // over 100-110, then holds 0 over 110-120.
    float const fHalf = fLength * 0.5f;
    m_xPath.AddInterpolator(ZT_BULLET_INTERPOLATOR_ROTATION, 4, 1, fStartDistance, fStartDistance + fHalf, fStartAngle,
                            0.0f, false, false);
    m_xPath.AddInterpolator(ZT_BULLET_INTERPOLATOR_ROTATION, 4, 1, fStartDistance + fHalf, fStartDistance + fLength,
                            0.0f, fEndAngle, false, false);
}

// Lays n swings out as n + 1 equal sections with n + 2 boundaries: the start angle, the
// alternating swing angles, then the end angle. With two swings of 20 degrees, start 10, end 5 and
// distances 0 to 90, the sections run 10 to -20, -20 to 20 and 20 to 5, each 30 long.
void ZT_BulletCam2_Stretch_Chase::CreateTrackingCameraPath()
{
    using namespace ZT_BulletCam2_Stretch_Chase_Local;
    if (!m_pxCamera)
        return;
    // This is called again after boundaries are flattened, so the earlier phases and interpolators
    // must go first or they would remain beside the new ones.
    m_xPath.ResetPhasesAndInterpolators();
    float const fS = GetDistanceFromTime(0.0f);
    float const fE = GetDistanceFromTime(m_fDuration);
    m_xPath.AddLinearPhase(fS, fE, m_fCameraOffsetInitial, m_fCameraOffsetFinal);
    unsigned int const n = m_uSwingCount;
    if (n == 0)
    {
        AddInterpolatorsForSection(m_fStartAngle, m_fEndAngle, fS, fE - fS, 0);
        return;
    }
    float const fL = (fE - fS) / static_cast<float>(n + 1);
    // The first swing goes to the opposite side from the start angle. A start angle of 0 makes
    // this 0, and the boundaries between start and end then lie on the flight line.
    float fAngle = -(m_fSwingAngle * Sign(m_fStartAngle));
    AddInterpolatorsForSection(m_fStartAngle, fAngle, fS, fL, 0);
    for (unsigned int k = 1; k < n; ++k)
    {
        AddInterpolatorsForSection(fAngle, -fAngle, fS + static_cast<float>(k) * fL, fL, k);
        fAngle = -fAngle;
    }
    float const fLast = fS + static_cast<float>(n) * fL;
    // The length is taken from fE instead of fL, so rounding in the division cannot leave the path
    // short of the end.
    AddInterpolatorsForSection(fAngle, m_fEndAngle, fLast, fE - fLast, n);
}

bool ZT_BulletCam2_Stretch_Chase::SweepStopped(Tolva_Vector_3 const& rxFrom, Tolva_Vector_3 const& rxTo,
                                               float fHalfSize, float& rfFraction) const
{
    ZT_BulletCam2_Neighbours::Sweep xSweep;
    xSweep.xStart = rxFrom;
    xSweep.xMove = rxTo - rxFrom;
    xSweep.fHalfSize = fHalfSize;
    xSweep.aiIgnoredHandles[0] = m_aiIgnoredHandles[0];
    xSweep.aiIgnoredHandles[1] = m_aiIgnoredHandles[1];
    float const fRequested = xSweep.xMove.Magnitude();
    rfFraction = 1.0f;
    // A camera that did not move between steps passes nothing (and gives no
    // fraction to divide by).
    if (fRequested <= 0.0f)
        return false;
    Tolva_Vector_3 const xReached = ZT_BulletCam2_Neighbours::Get().SweepBox(xSweep);
    // SweepBox gives back the move achieved, relative to the start. Falling short by less than
    // 0.001 counts as arriving, so rounding is not taken for a hit.
    if ((xReached - xSweep.xMove).MagnitudeSqd() < 0.000001f)
        return false;
    // The fraction is measured from rxFrom: a requested move of 2 that reaches 0.5 gives 0.25.
    // Callers that swap the ends must read it from the other side.
    rfFraction = Tolva_Maths::Clamp(xReached.Magnitude() / fRequested, 0.0f, 1.0f);
    return true;
}

// The box grows with the field of view at that moment; a tangent of 1 gives a half size of 0.11.
float ZT_BulletCam2_Stretch_Chase::BoxHalfSizeAt(float fDistance, float fEnd) const
{
    float const fTime = fEnd > 0.0f ? fDistance * m_fDuration / fEnd : 0.0f;
    // Kept within [0.01, 1]: near a quarter turn of view the tangent grows
    // without bound.
    return Tolva_Maths::Clamp(std::tan(GetFieldOfView(fTime)) * 0.1f + 0.01f, 0.01f, 1.0f);
}

// Returns false when there is no camera, next section or usable path, or when too little of the
// path is clear. Sets the clear range that Begin reads, so every accepting return leaves it
// filled.
bool ZT_BulletCam2_Stretch_Chase::InitialiseCameraPath()
{
    using namespace ZT_BulletCam2_Stretch_Chase_Local;
    if (!m_pxCamera || !m_pxNext)
        return false;
    unsigned int const uNodes = m_pxCamera->GetPathNodeCount();
    if (uNodes < 2 || !m_xPath.SetupPath(m_pxCamera->GetPathNode(0), 0, uNodes - 1))
        return false;
    m_xPath.SetBulletSource(m_pxCamera);
    // Must precede building the path, which reads these flags; a value left from an earlier call
    // would flatten the new path.
    for (bool& rbFlat : m_abFlattened)
        rbFlat = false;
    CreateTrackingCameraPath();

    float const fS = GetDistanceFromTime(0.0f);
    float const fE = GetDistanceFromTime(m_fDuration);
    float const fM = fE - fS;
    unsigned int n = m_uSwingCount;
    // The next section's victim is left out of the sweeps, because the bullet is flying towards it
    // and it would block the end of the path. This is set before the early returns since the
    // whoosh sweep uses the handles even when collisions are ignored.
    m_aiIgnoredHandles[0] = ZT_BulletCam_PhysicsHandleOf(m_pxNext->GetVictimGuid());
    m_aiIgnoredHandles[1] = -1;
    // The whole stretch counts as clear until a sweep says otherwise; the early returns below rely
    // on this.
    m_fClearStart = fS;
    m_fClearEnd = fE;
    if (m_bIgnoreCollisions)
        return true;
    // No swing at all: the camera stays on the flight line and no sweep is made.
    if (std::fabs(m_fStartAngle) < kfTiny && std::fabs(m_fEndAngle) < kfTiny &&
        (n == 0 || std::fabs(m_fSwingAngle) < kfTiny))
    {
        // No swings leaves only boundaries 0 and 1, and both are flattened.
        m_uSwingCount = 0;
        m_abFlattened[0] = m_abFlattened[1] = true;
        CreateTrackingCameraPath();
        return true;
    }
    // A stretch with no length has nothing to sweep, and fM is a divisor below.
    if (fM <= kfTiny)
        return true;

    // One twentieth of the stretch, so each pass makes about 20 sweeps.
    float const fStep = kfStepFraction * fM;
    float afMid[kuBoundaries] = {};
    // Entry k is the middle of section k, where responsibility passes from boundary k to k + 1.
    // With one swing over 0 to 100 the entries are 25, 75 and 125: boundary 0 owns up to 25,
    // boundary 1 up to 75 and boundary 2 the rest. This matches the half-section split in
    // AddInterpolatorsForSection.
    for (unsigned int k = 0; k <= n + 1 && k < kuBoundaries; ++k)
        afMid[k] = fS + static_cast<float>(2 * k + 1) * fM / static_cast<float>(2 * n + 2);

    // First pass: the boundaries whose swing meets the world are flattened.
    bool bAnyFlattened = false;
    {
        unsigned int uBoundary = 0;
        Tolva_Vector_3 xPrevious = m_xPath.GetCameraPosition(fS);
        for (float fX = fS; fE - fX > kfTiny;)
        {
            fX = std::fmin(fX + fStep, fE);
            if (uBoundary < n + 1 && fX > afMid[uBoundary])
                ++uBoundary;
            Tolva_Vector_3 const xCamera = m_xPath.GetCameraPosition(fX);
            float fFraction = 1.0f;
            // One hit is enough to flatten a boundary, so its remaining steps are not swept. The
            // path itself is not rebuilt until the pass ends, so the positions here still follow
            // the full swing.
            if (!m_abFlattened[uBoundary] && SweepStopped(xPrevious, xCamera, BoxHalfSizeAt(fX, fE), fFraction))
                bAnyFlattened = m_abFlattened[uBoundary] = true;
            xPrevious = xCamera;
        }
    }
    if (!bAnyFlattened)
        return true;

    // Second pass: the longest stretch left clear.
    CreateTrackingCameraPath();
    bool bClear = true;
    float fSegmentStart = fS;
    float fBest = 0.0f;
    // The range is emptied so that a path with no clear run gives a fraction of 0.
    m_fClearStart = m_fClearEnd = fS;
    Tolva_Vector_3 xPrevious = m_xPath.GetCameraPosition(fS);
    for (float fX = fS; fE - fX > kfTiny;)
    {
        fX = std::fmin(fX + fStep, fE);
        Tolva_Vector_3 const xCamera = m_xPath.GetCameraPosition(fX);
        float const fHalfSize = BoxHalfSizeAt(fX, fE);
        float fFraction = 1.0f;
        // While clear, the sweep runs forwards to find where an obstacle begins. While blocked, it
        // runs backwards from the new position, so a stop marks where the obstacle ends.
        bool const bStopped = bClear ? SweepStopped(xPrevious, xCamera, fHalfSize, fFraction)
                                     : SweepStopped(xCamera, xPrevious, fHalfSize, fFraction);
        if (bStopped)
        {
            if (bClear)
            {
                // The fraction counts from the previous step here. With a step of 5, fX at 40 and
                // a fraction of 0.4, the hit is at 37. For a backward sweep it counts from fX, so
                // a fraction of 0.2 at 60 starts the next clear run at 59.
                float const fCollision = fX - fStep * (1.0f - fFraction);
                if (fCollision - fSegmentStart > fBest)
                {
                    fBest = fCollision - fSegmentStart;
                    m_fClearStart = fSegmentStart;
                    m_fClearEnd = fCollision;
                }
            }
            else
                fSegmentStart = fX - fStep * fFraction;
            // Each stop switches between clear and blocked, which also turns the direction of the
            // next sweep.
            bClear = !bClear;
        }
        xPrevious = xCamera;
    }
    // A clear run that reaches the end has met no stop to record it, so it is compared here.
    if (bClear && fE - fSegmentStart > fBest)
    {
        m_fClearStart = fSegmentStart;
        m_fClearEnd = fE;
    }
    // A clear run from 20 to 80 of a 100 long stretch gives 0.6, accepted with a minimum of 0.5.
    // The default minimum of 1 demands the whole stretch.
    return (m_fClearEnd - m_fClearStart) / fM >= m_fMinimumClearFraction;
}

void ZT_BulletCam2_Stretch_Chase::Begin()
{
    if (!m_pxCamera)
        return;
    if (m_uNumPOIs > 0)
    {
        Tolva_Vector_3 const xP = m_xPath.GetCameraPosition(m_axPOIs[0].m_fDistance);
        Tolva_Vector_3 const xA = m_xPath.GetCameraPosition(m_fClearStart);
        Tolva_Vector_3 const xB = m_xPath.GetCameraPosition(m_fClearEnd);
        // The sign of a cross product in the xz plane tells which side of the line from A to B the
        // camera point P is on; height is ignored. With A at the origin, B at z = 10 and P at x =
        // 3 it is 30, so bSide is true.
        bool const bSide = (xB.z - xA.z) * (xP.x - xA.x) - (xB.x - xA.x) * (xP.z - xA.z) > 0.0f;
        // The camera passes on the far side from the point of interest.
        if (bSide == m_axPOIs[0].m_bSide && !ToggleMirrorSection(true))
            ToggleMirrorSection(false);
    }
    // Read after any mirroring, so it lies on the path in use. It gives the first whoosh update a
    // real position to sweep from.
    m_xWhooshPosition = m_xPath.GetCameraPosition(m_fClearStart);
    if (m_uShake)
        Tolva_Shake_System::StartShake(m_uShake, m_xWhooshPosition);
    if (m_uFSFX)
        ZT_Core::SetFSFXValue(m_uFSFX, m_fFSFXValue, m_fFSFXFadeIn);
}

void ZT_BulletCam2_Stretch_Chase::UpdatePositions(float fTime, Tolva_Vector_3& rxBulletPos, Tolva_Vector_3& rxBulletDir,
                                                  Tolva_Vector_3& rxCameraPos, Tolva_Matrix_3x3& rxCameraOrientation,
                                                  Tolva_Vector_3& rxLookTarget)
{
    if (!m_pxCamera)
        return;
    float const fD = GetDistanceFromTime(fTime);
    m_pxCamera->GetTrajectoryPoint(fD, rxBulletPos, &rxBulletDir);
    Tolva_Vector_3 const xOffset = m_pxNext ? m_pxNext->GetPathOffset() : Tolva_Vector_3();
    // The next section's path offset is blended in over the stretch, a quarter of it at time 0.5
    // of 2, so that the full offset is reached at the end without a jump. Bullet and camera get
    // the same share, which keeps their spacing.
    float const fK = m_fDuration > 0.0f ? fTime / m_fDuration : 0.0f;
    rxBulletPos = rxBulletPos + xOffset * fK;
    rxCameraPos = m_xPath.GetCameraPosition(fD) + xOffset * fK;
    rxLookTarget = rxBulletPos;
    // The weight only switches this on; the easing is already inside m_xRicochetOffset.
    if (m_fRicochetWeight > 0.0f)
        rxCameraPos = rxCameraPos + m_xRicochetOffset * m_fRicochetCameraOffsetDistance;
    if (m_bPOITracking && m_fTrackingWeight > 0.0f)
    {
        // The tracking target lies beyond the bullet on the line from the point of interest, so
        // the camera looks past the bullet towards that point. The weight blends from the path
        // position to this one.
        Tolva_Vector_3 const xTarget =
            rxBulletPos + (rxBulletPos - m_xPOIPosition).GetNormalised() * m_fCameraOffsetDistance;
        rxCameraPos = xTarget * m_fTrackingWeight + rxCameraPos * (1.0f - m_fTrackingWeight);
    }
    // Must come last, since the steps above may still move the camera.
    Tolva_Maths::OrientationFromDirection(rxCameraOrientation, rxLookTarget - rxCameraPos);
}

bool ZT_BulletCam2_Stretch_Chase::ToggleMirrorSection(bool bValidate)
{
    if (!CanMirror())
        return true;
    m_bStartRightSided = !m_bStartRightSided;
    m_bEndRightSided = !m_bEndRightSided;
    m_bMirrored = !m_bMirrored;
    // The swing angle needs no change: CreateTrackingCameraPath takes its sign from the start
    // angle, so a later rebuild gives the mirrored swings too.
    m_fStartAngle = -m_fStartAngle;
    m_fEndAngle = -m_fEndAngle;
    m_xPath.MirrorRotations();
    if (bValidate)
        ValidateAfterMirror();
    return true;
}

void ZT_BulletCam2_Stretch_Chase::UpdateWhooshSound(Tolva_Vector_3 const& rxCameraPos)
{
    if (!m_pxCamera || !m_uWhooshSound)
        return;
    Tolva_Vector_3 const xOld = m_xWhooshPosition;
    // Stored before the distance check, so each sweep covers only the move since the previous
    // call. A move too small to sweep leaves m_bWhooshPlayed as it was.
    m_xWhooshPosition = rxCameraPos;
    if ((rxCameraPos - xOld).MagnitudeSqd() <= 0.00001f)
        return;
    float fFraction = 1.0f;
    if (SweepStopped(xOld, rxCameraPos, m_fWhooshRadius, fFraction))
    {
        // The flag holds through a run of blocked sweeps and drops on the first free one, so
        // staying in contact does not repeat the sound.
        if (!m_bWhooshPlayed)
            Tolva_Sound_Event_System::PlayEvent(Tolva_Sound_Event_Storage::FindEvent(m_uWhooshSound), nullptr, nullptr,
                                                1.0f, ZT_BulletCam2::kuNoGuid, 1.0f);
        m_bWhooshPlayed = true;
    }
    else
        m_bWhooshPlayed = false;
}

void ZT_BulletCam2_Stretch_Chase::UpdateRicochetTracking(float fTime, float fStep)
{
    using namespace ZT_BulletCam2_Stretch_Chase_Local;
    if (!m_pxCamera)
        return;
    float const fD = GetDistanceFromTime(fTime);
    float const fNextD = GetDistanceFromTime(fTime + fStep);
    float const fFrom = GetDistanceFromTime(0.0f);
    float const fTo = GetDistanceFromTime(m_fDuration);
    // Weight and sum are rebuilt on every call, so both fall to zero once no ricochet is in range.
    m_fRicochetWeight = 0.0f;
    Tolva_Vector_3 xSum;
    ZT_Vector3_Spline const& rxTrajectory = m_pxCamera->GetTrajectory();
    for (unsigned int u = 0; u < m_pxCamera->GetPathNodeCount(); ++u)
    {
        ZT_Ballistics_PathNodeExtended const& rxNode = *m_pxCamera->GetPathNode(u);
        if (rxNode.m_usType != 0x0082)
            continue;
        // Path nodes and trajectory points share an index; a node past the last point is given
        // distance 0.
        float const fP = u < rxTrajectory.GetNumPoints() ? rxTrajectory.GetPoint(u).m_fDistance : 0.0f;
        // The effect starts in the step that will reach the node, and the stored index stops it
        // from starting again. This comes before the range test, so a node at or before the
        // stretch's start can still trigger it.
        if (m_uRicochetEffect && u > m_uLastRicochetEffectNode && fP <= fNextD)
        {
            m_uLastRicochetEffectNode = u;
            ZT_BulletCam2_Neighbours::Get().StartParticleEffect(m_uRicochetEffect, rxNode.m_xPosition, rxNode.m_xNormal,
                                                                0.2f);
        }
        // Only ricochets strictly inside the stretch move the camera.
        if (!(fFrom < fP && fP < fTo))
            continue;
        // The window around the ricochet eases in and out. For one at 100 with offsets 10 and 20,
        // a start smoothing of 4 and an end smoothing of 5, it spans 90 to 120, rises until 94 and
        // falls from 115. At 91, fU is 0.25 and the smoothed weight about 0.16. The end is tested
        // first, so it wins if the two ramps overlap.
        float const fS = fP - m_fRicochetStartOffset;
        float const fE = fP + m_fRicochetEndOffset;
        float fU = 0.0f;
        if (fD <= fS || fD >= fE)
            fU = 0.0f;
        else if (m_fRicochetEndPreOffset > 0.0f && fD > fE - m_fRicochetEndPreOffset)
            fU = 1.0f - (fD - (fE - m_fRicochetEndPreOffset)) / m_fRicochetEndPreOffset;
        else if (m_fRicochetStartSmoothOffset > 0.0f && fD < fS + m_fRicochetStartSmoothOffset)
            fU = (fD - fS) / m_fRicochetStartSmoothOffset;
        else
            fU = 1.0f;
        float const fW = SmoothStep(Tolva_Maths::Clamp(fU, 0.0f, 1.0f));
        xSum = xSum + rxNode.m_xNormal * fW;
        // Overlapping ricochets add their normals, but the weight takes the largest and so stays
        // within 1.
        m_fRicochetWeight = std::fmax(m_fRicochetWeight, fW);
    }
    m_xRicochetOffset = xSum;
}
