/*
 * Builds phases from blueprints and works out, for a phase time, where the bullet and camera are
 * and which field of view and time scale apply. A created phase is empty until its blueprint
 * values are read. Its side can then be matched to the next phase, after which validation tests
 * the shot and may shorten the camera path. Prepare captures the marker and bullet positions that
 * the per-frame position update of the firer view reads. All of them reach the run through one
 * shared camera pointer, which may be null.
 */
#include "Project/Tamber4/Game/Independent/Camera/ZT_BulletCam_Phase.h"

#include <cmath>

#include "Project/Tamber4/Game/Independent/Camera/ZT_BulletCam2_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_Bullet_Camera.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_Bullet_Camera_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Core/Tolva_ClassFactory.h"
#include "Tolva/Independent/Core/Tolva_Maths.h"

namespace ZT_BulletCam_Phase_Local
{
namespace
{
constexpr float kfDegreesToRadians = 0.017453292f;

// Registration runs during static initialisation. It reaches the factory through GetClassFactory,
// so the factory is constructed on first use, whatever order the translation units initialise in.
Tolva_AbstractClassFactory_CreationFunctor<ZT_BulletCam_StartPhase_ViewFirer, ZT_BulletCam_Phase>
    s_xViewFirer(ZT_BulletCam_Phase::GetClassFactory(), ZT_BulletCam_Phase::kuClassViewFirer);

float WrapAngle(float fAngle)
{
    // The remainder lies between minus pi and pi, so 270 degrees (4.712) becomes about -1.571. An
    // infinite or NaN angle gives NaN here, which the next line turns into 0.
    float const fWrapped = std::remainder(fAngle, 6.2831853f);
    return std::isfinite(fWrapped) ? fWrapped : 0.0f;
}
} // namespace
} // namespace ZT_BulletCam_Phase_Local

// ---- base ------------------------------------------------------------------

Tolva_AbstractClassFactory<ZT_BulletCam_Phase>& ZT_BulletCam_Phase::GetClassFactory()
{
    static Tolva_AbstractClassFactory<ZT_BulletCam_Phase> ls_xFactory;
    return ls_xFactory;
}

// The new phase has only its constructor's values; the caller must still run one of the initialise
// methods. A class hash of 0 counts as no class, and a factory that succeeds but yields null
// counts as failure.
bool ZT_BulletCam_Phase::CreatePhaseFromBlueprint(Tolva_Blueprint const* pxBlueprint, ZT_BulletCam_Phase*& rpxPhase, bool)
{
    rpxPhase = nullptr;
    if (!pxBlueprint)
        return false;
    unsigned int const uClass = pxBlueprint->GetParameterAsHash(kuTypeParameter, 0);
    if (!uClass || !GetClassFactory().Create(uClass, rpxPhase) || !rpxPhase)
    {
        rpxPhase = nullptr;
        return false;
    }
    return true;
}

ZT_BulletCam_Phase::ZT_BulletCam_Phase()
{
    // With no local player the camera stays null until SetCamera is called, which is why the
    // methods below test it before use.
    if (ZT_Player const* const pxPlayer = ZT_Game_Core::GetLocalPlayer())
        m_pxCamera = pxPlayer->GetPhaseBulletCam();
}

ZT_BulletCam_Phase* ZT_BulletCam_Phase::Duplicate() const
{
    ZT_BulletCam_Phase* pxCopy = nullptr;
    if (!GetClassFactory().CreateFromPrototype(*this, pxCopy))
        return nullptr;
    return pxCopy;
}

void ZT_BulletCam_Phase::InitialiseFromBlueprints(Tolva_Blueprint const*, Tolva_Blueprint const*, Tolva_Blueprint const*)
{
}

void ZT_BulletCam_Phase::InitialiseFromSequence(ZT_BulletCam_Phase*, ZT_BulletCam_Phase*) {}

void ZT_BulletCam_Phase::InitialiseFromMainBlueprint(Tolva_Blueprint const& rxBP)
{
    using namespace ZT_BulletCam_Phase_Local;
    m_uBlueprintHash = rxBP.GetHashID();
    m_fDuration = rxBP.GetParameterAsFloat(0x89444D94u, 0.0f);
    m_fTimeScale = rxBP.GetParameterAsFloat(0x03416E9Du, 0.0f);
    m_fSpinRate = rxBP.GetParameterAsFloat(0x1AB3638Eu, 0.0f) * kfDegreesToRadians;
    m_fFOVInitial = rxBP.GetParameterAsFloat(0x5495D783u, 46.7f) * kfDegreesToRadians;
    m_fFOVFinal = rxBP.GetParameterAsFloat(0xC1944575u, 46.7f) * kfDegreesToRadians;
    m_fCameraOffsetInitial = rxBP.GetParameterAsFloat(0xE5608ED2u, 0.0f);
    m_fCameraOffsetFinal = rxBP.GetParameterAsFloat(0xB0F28484u, 0.0f);
    float const fClear = rxBP.GetParameterAsFloat(0x05E5DE52u, 1.0f);
    // The lower bound keeps the minimum above zero. ValidateCameraPath marks a rejected end with a
    // fraction of 0 and loops while a fraction reaches this minimum, so a minimum of 0 would never
    // let it finish. A value of 0 becomes 0.00001, 1.5 becomes 1, and a non-finite value becomes
    // 1.
    m_fMinClearFraction = std::isfinite(fClear) ? std::fmin(std::fmax(fClear, kfTiny), 1.0f) : 1.0f;
    // Cleared first so that points from an earlier initialise are not carried over.
    m_xTimeScaleCurve.Clear();
    m_xTimeScaleCurve.ReadFromBlueprint(rxBP);
}

void ZT_BulletCam_Phase::UpdatePositions(float, Tolva_Vector_3& rxBulletPos, Tolva_Vector_3& rxBulletDir,
                                         Tolva_Vector_3& rxCameraPos, Tolva_Matrix_3x3& rxCameraOrientation)
{
    // Without a camera the outputs keep whatever the caller put in them.
    if (!m_pxCamera)
        return;
    rxBulletPos = m_pxCamera->GetBulletPosition();
    rxBulletDir = m_pxCamera->GetOverallBulletDirection();
    rxCameraPos = m_pxCamera->GetCameraData().m_xPosition;
    rxCameraOrientation = m_pxCamera->GetCameraData().m_xOrientation;
}

bool ZT_BulletCam_Phase::Validate(ZT_Ballistics_PathNodeExtended const*, unsigned int, unsigned int, bool)
{
    return HasDuration(m_fDuration);
}

bool ZT_BulletCam_Phase::GetStartsRightOfLine() const { return m_pxCamera && m_pxCamera->IsMirrored(); }
bool ZT_BulletCam_Phase::GetEndsRightOfLine() const { return m_pxCamera && m_pxCamera->IsMirrored(); }

void ZT_BulletCam_Phase::GetDefaultXRayPositions(float, Tolva_Vector_3& rxOuter, Tolva_Vector_3& rxInner,
                                                 Tolva_Matrix_3x3& rxOrientation, float& rfRadius) const
{
    // Only the radius is written when there is no camera, so the caller must have set the
    // positions and orientation beforehand.
    if (m_pxCamera)
    {
        rxOuter = rxInner = m_pxCamera->GetBulletPosition();
        rxOrientation = m_pxCamera->GetBulletOrientation();
    }
    rfRadius = 0.2f;
}

void ZT_BulletCam_Phase::GetDefaultInnerXRayPosition(float, Tolva_Vector_3& rxPos, Tolva_Matrix_3x3& rxOrientation,
                                                     float& rfRadius) const
{
    if (m_pxCamera)
    {
        rxPos = m_pxCamera->GetBulletPosition();
        rxOrientation = m_pxCamera->GetBulletOrientation();
    }
    rfRadius = 0.0f;
}

float ZT_BulletCam_Phase::GetGameTimeScale(float fTime) const
{
    // A curve with at least one point takes over from the flat time scale, which is still handed
    // to the evaluation as its second argument.
    return m_xTimeScaleCurve.GetCount() ? m_xTimeScaleCurve.Evaluate(fTime, m_fTimeScale) : m_fTimeScale;
}

void ZT_BulletCam_Phase::LookAt(Tolva_Matrix_3x3& rxOrientation, Tolva_Vector_3 const& rxFrom, Tolva_Vector_3 const& rxTo)
{
    // The limit is on the squared length, so it corresponds to points 0.00001 metres apart.
    if ((rxTo - rxFrom).MagnitudeSqd() > 1e-10f)
        Tolva_Maths::OrientationFromDirection(rxOrientation, rxTo - rxFrom);
}

Tolva_Vector_3 ZT_BulletCam_Phase::TurnAboutVertical(Tolva_Vector_3 const& rxDirection, float fAngle)
{
    float const fSin = std::sin(fAngle);
    float const fCos = std::cos(fAngle);
    // The y component is kept and only x and z turn. A direction of (0, 0, 1) turned by 90 degrees
    // becomes (1, 0, 0).
    return Tolva_Vector_3(rxDirection.x * fCos + rxDirection.z * fSin, rxDirection.y, rxDirection.z * fCos - rxDirection.x * fSin);
}

void ZT_BulletCam_Phase::ReleaseFirerAnimation() const
{
    if (!m_pxCamera)
        return;
    ZT_Bullet_Camera_Neighbours& rxNeighbours = ZT_Bullet_Camera_Neighbours::Get();
    if (rxNeighbours.IsMultiplayer() && rxNeighbours.IsAdversarial())
        rxNeighbours.RegisterControlledByBulletCam(m_pxCamera->GetFirerGuid(), false);
    else
        rxNeighbours.SetBulletCamAnimUpdates(m_pxCamera->GetFirerGuid(), true);
}

float ZT_BulletCam_Phase::GetShare(float fTime) const
{
    // This test also guards the division below. With a duration of 2, a time of 0.5 gives 0.25 and
    // a time of 3 gives 1.
    if (!HasDuration(m_fDuration))
        return 1.0f;
    float const f = fTime / m_fDuration;
    return f < 0.0f ? 0.0f : (f > 1.0f ? 1.0f : f);
}

float ZT_BulletCam_Phase::GetFieldOfView(float fTime) const
{
    // GetShare returns 1 without a duration, which would select the final field of view. Returning
    // early makes such a phase use the initial one instead.
    if (!HasDuration(m_fDuration))
        return m_fFOVInitial;
    return m_fFOVInitial + (m_fFOVFinal - m_fFOVInitial) * GetShare(fTime);
}

bool ZT_BulletCam_Phase::ValidateCameraPath(Tolva_Vector_3 const& rxStart, Tolva_Vector_3 const& rxEnd,
                                            Tolva_Vector_3 const& rxFocus, unsigned int uSubject,
                                            Tolva_Vector_3& rxStartOut, Tolva_Vector_3& rxEndOut) const
{
    ZT_BulletCam2_Neighbours& rxWorld = ZT_BulletCam2_Neighbours::Get();
    // Both outputs start as the requested path, so a fully clear path and a failed check leave
    // them equal to the inputs.
    rxStartOut = rxStart;
    rxEndOut = rxEnd;
    auto Sees = [&](Tolva_Vector_3 const& rxFrom) {
        return rxWorld.IsLineClear(rxFrom, rxFocus, uSubject) && rxWorld.IsLineClear(rxFocus, rxFrom, uSubject);
    };
    Tolva_Vector_3 const xPath = rxEnd - rxStart;
    // A path shorter than a millimetre is treated as a still camera: there is no sweep, and the
    // minimum clear fraction plays no part.
    if (xPath.MagnitudeSqd() < 0.000001f)
        return Sees(rxStart);
    // The subject's own body never blocks the camera.
    int const iHandle = ZT_BulletCam_PhysicsHandleOf(uSubject);
    // Each fraction is measured from its own end: index 0 runs from start to end, index 1 from end
    // to start.
    float afFraction[2] = {ZT_BulletCam2_Guaranteed_Section::GetClearFraction(rxStart, rxEnd, kfPathBoxHalfSize, iHandle),
                           ZT_BulletCam2_Guaranteed_Section::GetClearFraction(rxEnd, rxStart, kfPathBoxHalfSize, iHandle)};
    Tolva_Vector_3 const axEnds[2] = {rxStart, rxEnd};
    float const fMin = m_fMinClearFraction;
    // At most two passes run, because a failed pass zeroes its end's fraction. Take a path from 0
    // to 10 with fractions 0.6 and 0.8 and a minimum of 0.5. The end is tried first and reaches 10
    // - 10 * 0.8 = 2, so the start moves to 2. If sight fails there, the start is tried and the
    // path would end at 6. Equal fractions favour the start.
    while (afFraction[0] >= fMin || afFraction[1] >= fMin)
    {
        unsigned int const uBetter = afFraction[1] > afFraction[0] ? 1u : 0u;
        unsigned int const uOther = 1u - uBetter;
        Tolva_Vector_3 const xPoint = axEnds[uBetter] + (axEnds[uOther] - axEnds[uBetter]) * afFraction[uBetter];
        if (Sees(xPoint) && Sees(axEnds[uBetter]))
        {
            // The end the sweep began from stays and the opposite one is pulled in. A fraction of
            // 1 means nothing was cut, so both outputs stay as given.
            if (afFraction[uBetter] < 1.0f)
                (uBetter == 0 ? rxEndOut : rxStartOut) = xPoint;
            return true;
        }
        afFraction[uBetter] = 0.0f;
    }
    return false;
}

// ---- start phase -------------------------------------------------------------

void ZT_BulletCam_StartPhase::InitialiseFromBlueprints(Tolva_Blueprint const* pxStart, Tolva_Blueprint const*,
                                                       Tolva_Blueprint const*)
{
    // The call is virtual, so a derived start phase reads its own parameters too. A null blueprint
    // leaves the duration of a new phase at 0, which Validate rejects.
    if (pxStart)
        InitialiseFromMainBlueprint(*pxStart);
}

void ZT_BulletCam_StartPhase::InitialiseFromMainBlueprint(Tolva_Blueprint const& rxBP)
{
    ZT_BulletCam_Phase::InitialiseFromMainBlueprint(rxBP);
    m_fFirerAnimTimeScale = rxBP.GetParameterAsFloat(0xDBC8123Au, 0.0f);
    m_fBulletOffsetInitial = rxBP.GetParameterAsFloat(0x301611F9u, 0.0f);
    m_fBulletOffsetFinal = rxBP.GetParameterAsFloat(0x41ACA56Bu, 0.0f);
}

void ZT_BulletCam_StartPhase::InitialiseFromSequence(ZT_BulletCam_Phase*, ZT_BulletCam_Phase* pxNext)
{
    // This has to come before Validate in the firer view, since mirroring changes the orbit angle
    // and the outward direction is computed from that angle only there.
    if (pxNext && pxNext->GetStartsRightOfLine() != GetEndsRightOfLine())
        ApplyMirroring();
}

void ZT_BulletCam_StartPhase::EndPhase() { ReleaseFirerAnimation(); }

void ZT_BulletCam_StartPhase::Update(float, float fStep, bool)
{
    // The animation moves by the scaled step: a step of 0.02 at a scale of 0.25 advances it by
    // 0.005, and the default scale of 0 advances it by nothing.
    if (m_pxCamera)
        ZT_Bullet_Camera_Neighbours::Get().AdvanceAnimation(m_pxCamera->GetFirerGuid(), fStep * m_fFirerAnimTimeScale);
}

float ZT_BulletCam_StartPhase::GetBulletOffset(float fTime) const
{
    if (!HasDuration(m_fDuration))
        return m_fBulletOffsetFinal;
    // Going from 0.5 to 4.5 over 2 seconds, a time of 0.5 gives 0.5 + 4 * 0.25 = 1.5. Times
    // outside the phase hold the nearer end value.
    return m_fBulletOffsetInitial + (m_fBulletOffsetFinal - m_fBulletOffsetInitial) * GetShare(fTime);
}

// ---- view-firer --------------------------------------------------------------

void ZT_BulletCam_StartPhase_ViewFirer::InitialiseFromMainBlueprint(Tolva_Blueprint const& rxBP)
{
    ZT_BulletCam_StartPhase::InitialiseFromMainBlueprint(rxBP);
    m_uTargetMarker = rxBP.GetParameterAsHash(0x9CFD707Au, 0);
    m_uBaseMarker = rxBP.GetParameterAsHash(0xFB68191Du, 0);
    m_fOrbitAngle = rxBP.GetParameterAsFloat(0xAC5BBE08u, 0.0f) * ZT_BulletCam_Phase_Local::kfDegreesToRadians;
    m_bUseMarkerOrientation = rxBP.GetParameterAsBool(0x142EA5D8u, false);
}

bool ZT_BulletCam_StartPhase_ViewFirer::FindMarkers(Tolva_Vector_3& rxFocus, Tolva_Vector_3& rxBase,
                                                     Tolva_Matrix_3x3& rxBaseOrientation) const
{
    // The camera must not be null here; Validate checks it before calling. If the target marker is
    // not found, the base marker is not looked up.
    ZT_BulletCam2_Neighbours& rxWorld = ZT_BulletCam2_Neighbours::Get();
    unsigned int const uFirer = m_pxCamera->GetFirerGuid();
    return rxWorld.GetEntityMarker(uFirer, m_uTargetMarker, rxFocus, nullptr) &&
           rxWorld.GetEntityMarker(uFirer, m_uBaseMarker, rxBase, &rxBaseOrientation);
}

// Besides answering yes or no, this stores the outward direction and may change the camera
// offsets, and UpdatePositions depends on both.
bool ZT_BulletCam_StartPhase_ViewFirer::Validate(ZT_Ballistics_PathNodeExtended const*, unsigned int, unsigned int, bool)
{
    ZT_Bullet_Camera_Neighbours& rxNeighbours = ZT_Bullet_Camera_Neighbours::Get();
    int iStance = 0;
    // The order matters: the camera is tested before its firer is asked for. A firer whose stance
    // cannot be read, or is 1, rules the phase out.
    if (!HasDuration(m_fDuration) || !m_pxCamera || !rxNeighbours.GetActorStance(m_pxCamera->GetFirerGuid(), iStance) ||
        iStance == 1)
        return false;
    Tolva_Vector_3 xFocus, xBase;
    Tolva_Matrix_3x3 xFrame;
    if (!FindMarkers(xFocus, xBase, xFrame))
        return false;
    if (!m_bUseMarkerOrientation)
    {
        Tolva_Vector_3 xPosition;
        Tolva_Matrix_3x3 xPose;
        rxNeighbours.GetEntityPose(m_pxCamera->GetFirerGuid(), xPosition, xPose);
        Tolva_Vector_3 xForward = xPose.GetColumn(2);
        // Dropping y keeps the orbit frame level when the firer's pose is tilted. A nearly
        // vertical facing leaves no usable length to normalise, so +z stands in.
        xForward.y = 0.0f;
        if (xForward.MagnitudeSqd() < 0.000001f)
            xForward = Tolva_Vector_3(0.0f, 0.0f, 1.0f);
        xForward.Normalise();
        Tolva_Maths::OrientationFromDirection(xFrame, xForward);
    }
    // An angle of 0 points along the frame's column 2 and 90 degrees along column 0. At 30 degrees
    // the mix is 0.5 of column 0 and 0.866 of column 2.
    m_xOutward = xFrame.GetColumn(0) * std::sin(m_fOrbitAngle) + xFrame.GetColumn(2) * std::cos(m_fOrbitAngle);
    Tolva_Vector_3 const xStart = xBase + m_xOutward * m_fCameraOffsetInitial;
    Tolva_Vector_3 const xEnd = xBase + m_xOutward * m_fCameraOffsetFinal;
    Tolva_Vector_3 xStartOut, xEndOut;
    if (!ValidateCameraPath(xStart, xEnd, xFocus, m_pxCamera->GetFirerGuid(), xStartOut, xEndOut))
        return false;
    // UpdatePositions rebuilds the camera from a scalar offset, so a cut point is projected back
    // onto the outward direction. If the offsets were 1 and 3 and the start was cut halfway, the
    // initial offset becomes 2. Differences under a millimetre keep the blueprint's value. A later
    // Validate begins from the shortened range.
    if ((xStartOut - xStart).Magnitude() >= 0.001f)
        m_fCameraOffsetInitial = (xStartOut - xBase).Dot(m_xOutward);
    if ((xEndOut - xEnd).Magnitude() >= 0.001f)
        m_fCameraOffsetFinal = (xEndOut - xBase).Dot(m_xOutward);
    return true;
}

void ZT_BulletCam_StartPhase_ViewFirer::Prepare()
{
    if (!m_pxCamera)
        return;
    Tolva_Vector_3 const xStart = m_pxCamera->GetCurrentSplineStartPos();
    ZT_BulletCam2_Neighbours& rxWorld = ZT_BulletCam2_Neighbours::Get();
    // A missing marker falls back to the start of the current spline. The positions are captured
    // once here, so the camera does not follow markers that move during the phase. The outward
    // direction is not recomputed and remains the one from Validate.
    if (!rxWorld.GetEntityMarker(m_pxCamera->GetFirerGuid(), m_uTargetMarker, m_xFocus, nullptr))
        m_xFocus = xStart;
    if (!rxWorld.GetEntityMarker(m_pxCamera->GetFirerGuid(), m_uBaseMarker, m_xBase, nullptr))
        m_xBase = xStart;
    m_xBulletStart = xStart;
    m_xBulletDirection = m_pxCamera->GetOverallBulletDirection();
}

void ZT_BulletCam_StartPhase_ViewFirer::UpdatePositions(float fTime, Tolva_Vector_3& rxBulletPos,
                                                        Tolva_Vector_3& rxBulletDir, Tolva_Vector_3& rxCameraPos,
                                                        Tolva_Matrix_3x3& rxCameraOrientation)
{
    rxBulletPos = m_xBulletStart + m_xBulletDirection * GetBulletOffset(fTime);
    rxBulletDir = m_xBulletDirection;
    // Without a duration the camera sits at the final offset, matching how GetBulletOffset treats
    // the bullet.
    float const fOffset = HasDuration(m_fDuration)
                              ? m_fCameraOffsetInitial + (m_fCameraOffsetFinal - m_fCameraOffsetInitial) * GetShare(fTime)
                              : m_fCameraOffsetFinal;
    rxCameraPos = m_xBase + m_xOutward * fOffset;
    // The camera position has to be set first, because the aim is taken from it to the captured
    // focus.
    LookAt(rxCameraOrientation, rxCameraPos, m_xFocus);
}

bool ZT_BulletCam_StartPhase_ViewFirer::GetStartsRightOfLine() const
{
    // Zero and negative wrapped angles count as right of the line. Wrapping matters for large
    // angles: 350 degrees is treated as -10, so it is on the right, while 30 degrees is not.
    return ZT_BulletCam_Phase_Local::WrapAngle(m_fOrbitAngle) <= 0.0f;
}
