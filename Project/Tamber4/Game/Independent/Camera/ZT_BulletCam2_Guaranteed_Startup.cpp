/*
 * Runs the opening section of a bullet-camera sequence: the firer's animation is stepped by hand,
 * a muzzle flash is played, and the bullet moves in a straight line from the muzzle while a camera
 * beside the firer watches a marker on him. The base class handles flash, animation and time
 * scale; the derived class adds the camera. Initialise reads the blueprint and finishes in
 * ValidateAndFixCameraPath, which computes the side direction and may shorten the camera's line by
 * rewriting its two offsets. Begin then refreshes the muzzle, target and anchor positions from
 * which UpdatePositions builds its results, so a successful validation has to come before
 * positions are asked for.
 */
#include "Project/Tamber4/Game/Independent/Camera/ZT_BulletCam2_Guaranteed_Startup.h"

#include <cmath>

#include "Project/Tamber4/Game/Independent/Camera/ZT_BulletCam2.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_BulletCam2_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Core/Tolva_ClassFactory.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_Maths.h"

namespace ZT_BulletCam2_Guaranteed_Startup_Local
{
namespace
{
constexpr float kfDegreesToRadians = 0.017453292f;
constexpr float kfTiny = ZT_BulletCam2_Guaranteed_Section::kfTiny;
constexpr unsigned int kuProneStance = 1;

// Constructing this static object registers the class with the section factory under its hash,
// which is how a section can be created from a hash alone.
Tolva_AbstractClassFactory_CreationFunctor<ZT_BulletCam2_Guaranteed_Startup_ViewFirer, ZT_BulletCam2_Guaranteed_Section>
    s_xViewFirerFunctor(ZT_BulletCam2_Guaranteed_Section::GetClassFactory(),
                        ZT_BulletCam2_Guaranteed_Startup_ViewFirer::kuClassHash);

// rxV turned by fAngle about the vertical.
Tolva_Vector_3 TurnAboutVertical(Tolva_Vector_3 const& rxV, float fAngle)
{
    // A positive angle turns +z towards +x: (0, 0, 1) turned by 90 degrees gives (1, 0, 0). The
    // height is passed through unchanged.
    float const fC = std::cos(fAngle);
    float const fS = std::sin(fAngle);
    return Tolva_Vector_3(rxV.x * fC + rxV.z * fS, rxV.y, rxV.z * fC - rxV.x * fS);
}

} // namespace
} // namespace ZT_BulletCam2_Guaranteed_Startup_Local

// ---- startup -----------------------------------------------------------------

void ZT_BulletCam2_Guaranteed_Startup::ReadStartupParameters(Tolva_Blueprint const& rxBP)
{
    // The members' current values are handed in as defaults, so a blueprint without one of these
    // parameters leaves that member as it was.
    m_bViewFromFirer = rxBP.GetParameterAsBool(0x827C8D6Eu, m_bViewFromFirer);
    m_fFirerAnimationRate = rxBP.GetParameterAsFloat(0xDBC8123Au, m_fFirerAnimationRate);
    m_uMuzzleFlash = rxBP.GetParameterAsHash(0x4800EFDFu, m_uMuzzleFlash);
    m_uSuppressedMuzzleFlash = rxBP.GetParameterAsHash(0x3E05451Bu, m_uSuppressedMuzzleFlash);
}

bool ZT_BulletCam2_Guaranteed_Startup::Initialise(ZT_BulletCam2* pxCamera, Tolva_Blueprint const& rxBP,
                                                  unsigned int uNodeIndex, bool)
{
    // The base is told the section is not synchronised whatever the caller passed. A derived class
    // that needs the flag has to keep it itself, as the view-firer section does.
    if (!ZT_BulletCam2_Guaranteed_Section::Initialise(pxCamera, rxBP, uNodeIndex, false))
        return false;
    ReadStartupParameters(rxBP);
    return true;
}

void ZT_BulletCam2_Guaranteed_Startup::PlayMuzzleFlash(unsigned int uEffect) const
{
    if (m_pxCamera && GetFirer())
        ZT_BulletCam2_Neighbours::Get().PlayMuzzleFlashEffect(m_pxCamera->GetFirerGuid(), uEffect);
}

void ZT_BulletCam2_Guaranteed_Startup::Begin()
{
    ZT_BulletCam2_Guaranteed_Section::Begin();
    if (!m_pxCamera)
        return;
    ZT_BulletCam2_Neighbours& rxNeighbours = ZT_BulletCam2_Neighbours::Get();
    // The firer's pose is taken as it is this frame.
    rxNeighbours.AdvanceAnimation(m_pxCamera->GetFirerGuid(), 0.0f);
    // A suppressed weapon without a suppressed effect in the data (hash 0) drops through to the
    // ordinary flash. With neither effect set, nothing is played.
    if (m_uSuppressedMuzzleFlash && rxNeighbours.CurrentHasSuppressorAttached(m_pxCamera->GetFirerGuid()))
        PlayMuzzleFlash(m_uSuppressedMuzzleFlash);
    else if (m_uMuzzleFlash)
        PlayMuzzleFlash(m_uMuzzleFlash);
}

bool ZT_BulletCam2_Guaranteed_Startup::Update(float fTime, float fStep)
{
    ZT_BulletCam2_Guaranteed_Section::Update(fTime, fStep);
    // The firer's animation runs at its own rate: a rate of 0.5 and a step of 0.02 advance it by
    // 0.01, and the default rate of 0 holds the pose taken in Begin.
    if (m_pxCamera)
        ZT_BulletCam2_Neighbours::Get().AdvanceAnimation(m_pxCamera->GetFirerGuid(), m_fFirerAnimationRate * fStep);
    ZT_BulletCam2::ApplyTimeScale(m_fTimeScale);
    return true;
}

void ZT_BulletCam2_Guaranteed_Startup::End()
{
    ZT_BulletCam2_Guaranteed_Section::End();
    // Begin and Update stepped the firer's animation by hand, so his own animation updates are
    // activated once the section is over.
    ActivateFirerAnimUpdates();
}

float ZT_BulletCam2_Guaranteed_Startup::GetDistanceFromTime(float fTime) const
{
    return m_fDuration > kfTiny ? GetBulletSpeed() * fTime : 0.0f;
}

// ---- view firer --------------------------------------------------------------

bool ZT_BulletCam2_Guaranteed_Startup_ViewFirer::FindFirerMarker(unsigned int uMarker, Tolva_Vector_3& rxPosition,
                                                               Tolva_Matrix_3x3* pxOrientation) const
{
    ZT_ClientEntity_Actor const* const pxFirer = GetFirer();
    if (!pxFirer || !uMarker)
        return false;
    // The GUID can be read from m_pxCamera here because the firer was found above. The order
    // matters when both the equipment and the actor's model carry the marker: the equipment's one
    // wins.
    if (ZT_BulletCam2_Neighbours::Get().GetPerceptMarker(m_pxCamera->GetFirerGuid(), uMarker, rxPosition, pxOrientation))
        return true;
    return pxFirer->GetWorldSpaceMarkerPoint(uMarker, &rxPosition, pxOrientation);
}

bool ZT_BulletCam2_Guaranteed_Startup_ViewFirer::Initialise(ZT_BulletCam2* pxCamera, Tolva_Blueprint const& rxBP,
                                                            unsigned int uNodeIndex, bool bSynchronised)
{
    using namespace ZT_BulletCam2_Guaranteed_Startup_Local;
    // Stored before anything can fail, because the base call below is given false and the angle
    // test and ValidateAndFixCameraPath both read this member.
    m_bSynchronised = bSynchronised;
    if (!ZT_BulletCam2_Guaranteed_Startup::Initialise(pxCamera, rxBP, uNodeIndex, false))
        return false;
    m_uTargetMarker = rxBP.GetParameterAsHash(Tolva_GetHashID("Camera.Target"), m_uTargetMarker);
    m_uAnchorMarker = rxBP.GetParameterAsHash(0xFB68191Du, m_uAnchorMarker);
    // The data hold degrees and the member radians. The default is therefore converted to degrees
    // first, so that the multiplication brings it back unchanged when the parameter is absent.
    m_fSideAngle = rxBP.GetParameterAsFloat(0xAC5BBE08u, m_fSideAngle / kfDegreesToRadians) * kfDegreesToRadians;
    ZT_ClientEntity_Actor const* const pxFirer = GetFirer();
    if (!pxFirer || (!m_bViewFromFirer && pxFirer->GetStance() == kuProneStance))
        return false;
    Tolva_Matrix_3x3 xMarker;
    // Without the marker there is no axis to compare with the bullet's direction, so the angle
    // test is skipped. Validation looks the marker up again and refuses the section if it is still
    // not found.
    if (!FindFirerMarker(m_uTargetMarker, m_xTargetPosition, &xMarker))
        return ValidateAndFixCameraPath();
    // The target marker must face the way the bullet leaves.
    Tolva_Vector_3 xPoint, xTangent;
    // The point is taken just past the start of the trajectory to get the direction in which the
    // bullet sets out.
    if (m_pxCamera->GetTrajectoryPoint(0.00001f, xPoint, &xTangent))
    {
        Tolva_Vector_3 xAxis = xMarker.GetColumn(2);
        float const fLengths = xAxis.Magnitude() * xTangent.Magnitude();
        // A zero-length axis or tangent counts as facing the right way (cosine 1, angle 0) instead
        // of dividing by zero.
        float const fCos = fLengths > 0.0f ? xAxis.Dot(xTangent) / fLengths : 1.0f;
        // Rounding can push the cosine slightly past 1, where acos gives NaN, hence the clamp. A
        // cosine of 0.95 is about 0.32 rad and passes; 0.9 is about 0.45 rad and is refused unless
        // the section is synchronised.
        if (std::acos(std::fmin(std::fmax(fCos, -1.0f), 1.0f)) > kfMaxTargetAngle && !m_bSynchronised)
            return false;
    }
    return ValidateAndFixCameraPath();
}

void ZT_BulletCam2_Guaranteed_Startup_ViewFirer::Begin()
{
    ZT_BulletCam2_Guaranteed_Startup::Begin();
    if (!m_pxCamera)
        return;
    ZT_BulletCam2_Neighbours& rxNeighbours = ZT_BulletCam2_Neighbours::Get();
    Tolva_Vector_3 xAtImpact;
    m_pxCamera->GetTrajectoryPoint(m_fImpactDistance, xAtImpact, nullptr);
    // Without a muzzle position from the neighbours, the bullet starts at the beginning of its
    // trajectory.
    if (!rxNeighbours.GetMuzzlePosition(m_pxCamera->GetFirerGuid(), m_xMuzzlePosition))
        m_pxCamera->GetTrajectoryPoint(0.0f, m_xMuzzlePosition, nullptr);
    // The markers are read again because the firer's pose may have changed since Initialise. A
    // marker that is gone is replaced by the trajectory's point at the impact distance, so the
    // camera still has somewhere to stand and look.
    if (!FindFirerMarker(m_uTargetMarker, m_xTargetPosition, nullptr))
        m_xTargetPosition = xAtImpact;
    if (!FindFirerMarker(m_uAnchorMarker, m_xAnchorPosition, nullptr))
        m_xAnchorPosition = xAtImpact;
}

void ZT_BulletCam2_Guaranteed_Startup_ViewFirer::UpdatePositions(float fTime, Tolva_Vector_3& rxBulletPos,
                                                               Tolva_Vector_3& rxBulletDir, Tolva_Vector_3& rxCameraPos,
                                                               Tolva_Matrix_3x3& rxCameraOrientation,
                                                               Tolva_Vector_3& rxLookTarget)
{
    if (m_pxCamera && m_pxCamera->GetPathNodeCount() >= 2)
    {
        Tolva_Vector_3 xPoint;
        m_pxCamera->GetTrajectoryPoint(m_fDuration, xPoint, &rxBulletDir);
        rxBulletDir.Normalise();
        // The bullet follows a straight line from the muzzle, not the trajectory's own points: at
        // speed 2 and time 0.5 it is 1 unit out. With fewer than two path nodes the caller's
        // bullet values are left alone.
        rxBulletPos = m_xMuzzlePosition + rxBulletDir * GetDistanceFromTime(fTime);
    }
    // The offset is subtracted along the side direction, the same sign that
    // ValidateAndFixCameraPath uses for its line. Changing one without the other would put the
    // camera on a line that was not checked.
    rxCameraPos = m_xAnchorPosition - m_xSideDirection * GetCameraOffsetFromTime(fTime) +
                  GetCameraYOffsetVectorFromTime(fTime);
    Tolva_Maths::OrientationFromDirection(rxCameraOrientation, m_xTargetPosition - rxCameraPos);
    rxLookTarget = m_xTargetPosition;
}

void ZT_BulletCam2_Guaranteed_Startup_ViewFirer::InitialiseCameraSidedness()
{
    auto Side = [this](float fTime) {
        Tolva_Vector_3 xBullet, xDirection, xCamera, xLook;
        Tolva_Matrix_3x3 xOrientation;
        UpdatePositions(fTime, xBullet, xDirection, xCamera, xOrientation, xLook);
        // UpdatePositions does not refresh the target, so it is looked up here for the comparison
        // below. This also changes the member for later calls.
        FindFirerMarker(m_uTargetMarker, m_xTargetPosition, nullptr);
        // Sign of the cross product, in the ground plane, of the bullet's direction and the line
        // from target to camera. For a bullet flying along +z, the result is true when the
        // camera's x is greater than the target's.
        return xDirection.z * (xCamera.x - m_xTargetPosition.x) - xDirection.x * (xCamera.z - m_xTargetPosition.z) >
               0.0f;
    };
    // Both samples lie 0.001 inside the section's ends, so a camera that passes across the
    // bullet's line can get different sides for start and end.
    m_bCameraStartRightSided = Side(0.001f);
    m_bCameraEndRightSided = Side(m_fDuration - 0.001f);
}

bool ZT_BulletCam2_Guaranteed_Startup_ViewFirer::ToggleMirrorSection(bool)
{
    // The argument is ignored and the camera line is validated in either case, because
    // m_xSideDirection is computed from the side angle there. Without that step the camera would
    // stay on the old side.
    ZT_BulletCam2_Guaranteed_Section::ToggleMirrorSection(false);
    m_fSideAngle = -m_fSideAngle;
    return ValidateAndFixCameraPath();
}

bool ZT_BulletCam2_Guaranteed_Startup_ViewFirer::CameraLineSeesTarget(Tolva_Vector_3 const& rxA,
                                                                    Tolva_Vector_3 const& rxB) const
{
    ZT_BulletCam2_Neighbours& rxNeighbours = ZT_BulletCam2_Neighbours::Get();
    unsigned int const uFirer = m_pxCamera->GetFirerGuid();
    // The two ends are tested, each in both directions; points between them are not.
    // m_xTargetPosition must be up to date before this is called.
    for (Tolva_Vector_3 const& rxEnd : {rxA, rxB})
        if (!rxNeighbours.IsLineClear(rxEnd, m_xTargetPosition, uFirer) ||
            !rxNeighbours.IsLineClear(m_xTargetPosition, rxEnd, uFirer))
            return false;
    return true;
}

bool ZT_BulletCam2_Guaranteed_Startup_ViewFirer::ValidateAndFixCameraPath()
{
    using namespace ZT_BulletCam2_Guaranteed_Startup_Local;
    ZT_ClientEntity_Actor const* const pxFirer = GetFirer();
    if (!pxFirer || !FindFirerMarker(m_uTargetMarker, m_xTargetPosition, nullptr) ||
        !FindFirerMarker(m_uAnchorMarker, m_xAnchorPosition, nullptr))
        return false;
    ZT_BulletCam2_Neighbours& rxNeighbours = ZT_BulletCam2_Neighbours::Get();
    Tolva_Vector_3 const xLift0 = GetCameraYOffsetVectorFromTime(0.0f);
    // Applies to sections that are neither synchronised nor using cover; for the others the
    // restriction is not consulted.
    if (!m_bSynchronised && !m_bCoverEnabled &&
        rxNeighbours.CrossesAIVisionRestriction(m_xTargetPosition, m_xAnchorPosition + xLift0))
        return false;
    Tolva_Vector_3 xAim = pxFirer->GetAimDirection();
    xAim.y = 0.0f;
    // A firer aiming straight up or down has no horizontal direction left once y is cleared, so
    // world +z stands in and the side direction keeps a usable length.
    if (xAim.Normalise() <= 0.0f)
        xAim = Tolva_Vector_3(0.0f, 0.0f, 1.0f);
    Tolva_Vector_3 const xSide = TurnAboutVertical(xAim, m_fSideAngle);
    Tolva_Vector_3 const xStart = m_xAnchorPosition - xSide * m_fCameraOffsetInitial + xLift0;
    Tolva_Vector_3 const xEnd =
        m_xAnchorPosition - xSide * m_fCameraOffsetFinal + GetCameraYOffsetVectorFromTime(m_fDuration);
    // Ends less than 0.001 apart mean a camera that does not move. There is no line to sweep, so
    // the view of the target decides alone.
    if ((xEnd - xStart).MagnitudeSqd() < 0.000001f)
    {
        if (!m_bSynchronised && !CameraLineSeesTarget(xStart, xStart))
            return false;
        m_xSideDirection = xSide;
        return true;
    }
    int const iIgnored = pxFirer->GetPhysicsObjectHandle();
    // Half-size of the volume swept along the line, growing with the field of view: 0.5 rad gives
    // 0.546 x 0.1 + 0.01, about 0.065.
    float const fHalfSize = std::tan(GetFieldOfView(0.0f)) * 0.1f + 0.01f;
    float fForward = GetClearFraction(xStart, xEnd, fHalfSize, iIgnored);
    float fBackward = GetClearFraction(xEnd, xStart, fHalfSize, iIgnored);
    float const fRequired = m_fPathBlend;
    Tolva_Vector_3 xNewStart = xStart;
    Tolva_Vector_3 xNewEnd = xEnd;
    bool bKept = false;
    while (!bKept && (fForward >= fRequired || fBackward >= fRequired))
    {
        // The end with the longer free stretch is tried first, ties going to the start. With
        // offsets 1 to 3, no lift, 0.7 free from the start, 0.25 from the end and a path blend of
        // 0.5, the start is kept and the camera stops at offset 2.4.
        bool const bForward = fForward >= fBackward;
        Tolva_Vector_3 const xFrom = bForward ? xStart : xEnd;
        Tolva_Vector_3 const xReached = xFrom + ((bForward ? xEnd : xStart) - xFrom) * (bForward ? fForward : fBackward);
        // A free line is not enough: the target must also be visible from both of its ends. A
        // stretch that fails has its fraction set to 0, which lets the other direction have its
        // turn.
        if (CameraLineSeesTarget(xFrom, xReached))
        {
            bKept = true;
            (bForward ? xNewEnd : xNewStart) = xReached;
        }
        else
            (bForward ? fForward : fBackward) = 0.0f;
    }
    // A synchronised section carries on with its full line and unchanged offsets even when neither
    // direction passed.
    if (!bKept && !m_bSynchronised)
        return false;
    // A shortened line keeps its new ends as the section's offsets.
    if ((xNewStart - xStart).MagnitudeSqd() >= 0.000001f)
        m_fCameraOffsetInitial = (xNewStart - m_xAnchorPosition).Dot(xSide * -1.0f);
    // The camera stands at the anchor minus side times offset, so projecting onto the negated side
    // direction gives the offset back. The side is horizontal, so height plays no part in it.
    if ((xNewEnd - xEnd).MagnitudeSqd() >= 0.000001f)
        m_fCameraOffsetFinal = (xNewEnd - m_xAnchorPosition).Dot(xSide * -1.0f);
    // Written on success alone; a refused path leaves the previous side direction in place,
    // although the target and anchor positions have already been refreshed.
    m_xSideDirection = xSide;
    return true;
}
