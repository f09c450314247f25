/*
 * Works out where a cutscene camera stands and looks on each update, and hands the active one's
 * view to the game's camera. Initialise unpacks the stored words, finds the target and remembers
 * the game camera's view for the blend-in. Update then runs a fixed chain on m_xPosition and
 * m_xOrientation: track position, aim, camera animation, shake, player look and orbit. Each step
 * builds on what the ones before it left, so their order matters. The client class finally blends
 * the result with the game's view near the start and end of the cutscene, on copies that don't
 * feed back into the next update.
 */
#include "Tolva/Independent/Cutscene/Tolva_Cutscene_Actor_Camera.h"

#include "Tolva/Independent/Animation/Tolva_Animation_System.h"
#include "Tolva/Independent/Animation/Tolva_Hierarchy_Anim.h"

#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/Core/Maths/Tolva_Interpolator.h"
#include "Tolva/Independent/Core/Tolva_Maths.h"
#include "Tolva/Independent/Core/Tolva_Quat.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene_System.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene_Track.h"
#include "Tolva/Independent/Rendering/Tolva_Render.h"

#include <algorithm>
#include <cmath>

namespace Tolva_Cutscene_Actor_Camera_Local
{
namespace
{
constexpr float kfCameraDegreesToRadians = 0.017453292f;
// Cutscene flag bit 19: fields of view are horizontal.
constexpr unsigned int kuCutsceneFlagHorizontalFOV = 1u << 19;

// Eases in and out with no slope at either end: 0.25 gives about 0.156, 0.5 gives 0.5 and 1 gives
// 1. It holds for 0 to 1 only, and the callers keep to that.
float CameraBlendCurve(float fX) { return fX * fX * (3.0f - 2.0f * fX); }

Tolva_Vector_3 ActorPosition(Tolva_Cutscene_Actor const& rxActor)
{
    float const* const pf = rxActor.GetPosition();
    return Tolva_Vector_3(pf[0], pf[1], pf[2]);
}

Tolva_Vector_3 LerpCameraVector(Tolva_Vector_3 const& rxA, Tolva_Vector_3 const& rxB, float fT) { return rxA + (rxB - rxA) * fT; }

// Every row (x, y, z) turned by yaw, then by pitch.
void TurnRows(Tolva_Matrix_3x3& rxM, float fPitch, float fYaw)
{
    // Turning the rows is a multiplication on the right, so the angles are about the camera's own
    // axes, not the world's. At yaw 90 degrees and no pitch a row (0, 0, 1) becomes (-1, 0, 0).
    // Pitch uses the z already turned by yaw.
    float const cy = std::cos(fYaw), sy = std::sin(fYaw), cp = std::cos(fPitch), sp = std::sin(fPitch);
    for (int i = 0; i < 3; ++i)
    {
        float const x = rxM(i, 0), y = rxM(i, 1), z = rxM(i, 2);
        float const x1 = x * cy - z * sy, z1 = z * cy + x * sy;
        rxM(i, 0) = x1;
        rxM(i, 1) = y * cp + z1 * sp;
        rxM(i, 2) = z1 * cp - y * sp;
    }
}
} // namespace
} // namespace Tolva_Cutscene_Actor_Camera_Local

using namespace Tolva_Cutscene_Actor_Camera_Local;

// Word layouts by their count: 3 (flags, limits), 5 (and clips), 6 (and
// blend-in), 9 (fall-offs and strength before the clips), 10 (and blend-out).
void Tolva_Cutscene_Actor_Camera::DecodeCameraWords()
{
    Tolva_Cutscene_Words const& w = m_xWords;
    unsigned int const uNum = w.GetNum();
    m_uCameraFlags = uNum >= 3 ? w.GetWord(0) : 0u;
    m_afDataLookLimits[LIMIT_YAW] = w.GetFloat(1);
    m_afDataLookLimits[LIMIT_PITCH] = w.GetFloat(2);
    // u is the next unread word. With 6 words the clips are words 3 and 4 and the blend-in word 5;
    // with 10 the clips are 6 and 7, the blend-in 8 and the blend-out 9. Clip and blend fields
    // that the layout lacks keep their earlier values.
    unsigned int u = 3;
    if (uNum >= 9)
    {
        m_afDataLookLimits[LIMIT_YAW_FALLOFF] = w.GetFloat(3);
        m_afDataLookLimits[LIMIT_PITCH_FALLOFF] = w.GetFloat(4);
        m_fDataLookStrength = w.GetFloat(5);
        u = 6;
    }
    if (uNum >= u + 2)
    {
        m_fNearClip = w.GetFloat(u);
        m_fFarClip = w.GetFloat(u + 1);
        u += 2;
    }
    if (uNum > u)
        m_fBlendInTime = w.GetFloat(u++);
    if (uNum > u)
        m_fBlendOutTime = w.GetFloat(u);
}

void Tolva_Cutscene_Actor_Camera::Initialise()
{
    Tolva_Cutscene_Actor::Initialise();
    DecodeCameraWords();
    m_fCurrentFieldOfView = m_fFieldOfView;
    m_pxTarget = m_pxCutscene ? m_pxCutscene->FindActor(m_xTargetName.c_str()) : nullptr;
    m_pxPreviousTarget = nullptr;
    m_fTargetBlend = 1.0f;
    m_pxAnimation = nullptr;
    // The first camera initialised takes the view, and later ones leave it alone. The cutscene's
    // and the system's pointers are set together so that they agree.
    if (m_pxCutscene && !m_pxCutscene->m_pxActiveCamera)
    {
        m_pxCutscene->m_pxActiveCamera = this;
        Tolva_Cutscene_System::SetActiveCamera(this);
    }
    m_fShakeBlendStart = m_fShakeBlendEnd = 0.0f;
    // Both ends of the shake blend start out equal, so it makes no difference which one ApplyShake
    // picks at track time 0.
    m_xToShake = m_xShake;
    m_xFromShake = m_xToShake;
    // SetLookLimits changes only these working copies, so initialising again brings back the
    // limits and strength from the data.
    std::copy(m_afDataLookLimits, m_afDataLookLimits + 4, m_afLookLimits);
    m_fLookStrength = m_fDataLookStrength;
    Tolva_CameraData const& rxGame = Tolva_Camera::GetCurrentCamera();
    bool const bHorizontal = m_pxCutscene && m_pxCutscene->HasFlag(kuCutsceneFlagHorizontalFOV);
    // The game camera stores half angles, so they are doubled, and the axis is chosen to match the
    // one the cutscene's fields of view use. Otherwise the blend-in would mix two different
    // measures.
    m_fGameFieldOfViewAtStart = 2.0f * (bHorizontal ? rxGame.m_fHalfHorizontalFOV : rxGame.m_fHalfVerticalFOV);
    m_xGamePositionAtStart = rxGame.m_xPosition;
    m_xGameOrientationAtStart = rxGame.m_xOrientation;
    m_xOrientation = Tolva_Matrix_3x3();
}

void Tolva_Cutscene_Actor_Camera::SetCameraTarget(char const* szName, float fBlend)
{
    Tolva_Cutscene_Actor* const pxActor = szName && m_pxCutscene ? m_pxCutscene->FindActor(szName) : nullptr;
    // The previous target changes only when the actor does, so repeated calls with the same name
    // and a rising blend move one blend along. A name that isn't found gives no target, and the
    // camera then takes its track's orientation.
    if (pxActor != m_pxTarget)
    {
        m_pxPreviousTarget = m_pxTarget;
        m_pxTarget = pxActor;
    }
    m_fTargetBlend = fBlend;
}

void Tolva_Cutscene_Actor_Camera::ChangeShake(Tolva_Cutscene_Camera_Shake const& rxShake, float fBlendTime)
{
    // Blends from the last shake asked for, not from the mix on show, so a change in the middle of
    // a blend starts at that shake's full settings.
    m_xFromShake = m_xToShake;
    m_xToShake = rxShake;
    m_fShakeBlendStart = GetTrackTime();
    m_fShakeBlendEnd = GetTrackTime() + fBlendTime;
}

void Tolva_Cutscene_Actor_Camera::SetLookLimits(float const afLimits[4], float fStrength)
{
    std::copy(afLimits, afLimits + 4, m_afLookLimits);
    m_fLookStrength = fStrength;
}

// Returns the value unchanged up to the fall-off start, then bends it smoothly towards the limit,
// which it meets at the reach. Expects a fall-off start no higher than the limit. The reach is
// written in every case, because the caller clamps the player's input to it.
float Tolva_Cutscene_Actor_Camera::LinearFalloff(float fValue, float fLimit, float fFalloffStart, float& rfReach)
{
    rfReach = 2.0f * fLimit - fFalloffStart;
    float const fAbs = std::fabs(fValue);
    float const fSign = fValue < 0.0f ? -1.0f : 1.0f;
    if (fAbs <= fFalloffStart)
        return fValue;
    if (fAbs >= rfReach)
        return fSign * fLimit;
    // With limit 30 and fall-off start 20 the reach is 40: an input of 20 gives 20, 30 gives 27.5
    // and 40 gives 30. The slope runs from 1 down to 0, so neither join shows. With start equal to
    // limit, the tests above have already returned, so the division never meets 0.
    float const fF = fFalloffStart;
    return fSign * (fF * fF + fAbs * fAbs + fAbs * (2.0f * fF - 4.0f * fLimit)) / (4.0f * (fF - fLimit));
}

// Towards a target that has tracks (unless a camera animation without the
// target-overrides flag drives the camera), with the camera track's roll
// when that track orients along its travel; otherwise the camera track's
// own orientation (an attached camera keeps what it has).
void Tolva_Cutscene_Actor_Camera::GetOrientationToActor(Tolva_Cutscene_Actor const* pxActor, Tolva_Matrix_3x3& rxOrientation) const
{
    bool const bLookWins = !m_pxAnimation || (m_uAnimationFlags & kuAnimationTargetOverrides) != 0;
    Tolva_Cutscene_Track const* const pxTrack = m_xTracks.empty() ? nullptr : m_xTracks[static_cast<size_t>(GetCurrentTrackIndex())].get();
    if (pxActor && bLookWins && !pxActor->m_xTracks.empty())
    {
        Tolva_Vector_3 xDirection = ActorPosition(*pxActor) - m_xPosition;
        // A target at the camera's own position gives no direction, so the orientation passed in
        // is kept.
        if (xDirection.MagnitudeSqd() > 0.0f)
        {
            xDirection.Normalise();
            Tolva_Maths::OrientationFromDirection(rxOrientation, xDirection);
        }
        if (pxTrack && (pxTrack->m_uFlags & Tolva_Cutscene_Track::kuFlagOrientAlongTravel))
        {
            Tolva_Matrix_3x3 xTrack;
            pxTrack->GetOrientationFromTime(m_pxCutscene ? m_pxCutscene->GetCurrentTime() : GetTrackTime(), &xTrack, GetNextTrack());
            // When the track looks straight up or down its roll can't be read from the matrix, so
            // 0 is used. The loop below turns columns 0 and 1 only; column 2, the viewing
            // direction, stays on the target.
            float const fRoll = xTrack(1, 2) > -1.0f && xTrack(1, 2) < 1.0f ? std::atan2(xTrack(1, 0), xTrack(1, 1)) : 0.0f;
            float const c = std::cos(fRoll), s = std::sin(fRoll);
            for (int iRow = 0; iRow < 3; ++iRow)
            {
                float const x = rxOrientation(iRow, 0), y = rxOrientation(iRow, 1);
                rxOrientation(iRow, 0) = x * c + y * s;
                rxOrientation(iRow, 1) = -x * s + y * c;
            }
        }
        return;
    }
    if (IsAttached())
        return;
    if (pxTrack)
        pxTrack->GetOrientationFromTime(GetTrackTime(), &rxOrientation, GetNextTrack());
    else
        rxOrientation = Tolva_Matrix_3x3();
}

void Tolva_Cutscene_Actor_Camera::UpdateOrientation()
{
    // Both orientations start as the last one, because GetOrientationToActor may leave its output
    // unwritten. A blend of 0.25 then looks a quarter of the way from the previous target to the
    // new one.
    Tolva_Matrix_3x3 xTo = m_xOrientation;
    GetOrientationToActor(m_pxTarget, xTo);
    if (m_fTargetBlend < 1.0f)
    {
        Tolva_Matrix_3x3 xFrom = m_xOrientation;
        GetOrientationToActor(m_pxPreviousTarget, xFrom);
        m_xOrientation = Tolva_Quat::Slerp(Tolva_Quat(xFrom), Tolva_Quat(xTo), std::max(m_fTargetBlend, 0.0f)).GetMatrix();
    }
    else
        m_xOrientation = xTo;
}

void Tolva_Cutscene_Actor_Camera::ChangeAnimation(unsigned int uHash, float fStartTime, float fSpeed, unsigned int uFlags)
{
    float const fNow = m_pxCutscene ? m_pxCutscene->GetCurrentTime() : 0.0f;
    m_pxAnimation = uHash != 0 ? Tolva_Animation_System::GetAnim(uHash) : nullptr;
    // An animation joined late starts part way in: start 4 at cutscene time 5 begins 1 second into
    // the clip. Setting the last cutscene time to now keeps ApplyAnimation from adding that second
    // again.
    m_fAnimationTime = fNow - fStartTime;
    m_fAnimationSpeed = fSpeed;
    m_fLastCutsceneTime = fNow;
    m_uAnimationFlags = uFlags;
}

// The clip's length at the speed is its duration (0 counts as 1); bone 0
// at the fraction of it gives the offset and turn.
void Tolva_Cutscene_Actor_Camera::ApplyAnimation()
{
    if (!m_pxAnimation)
        return;
    float const fNow = m_pxCutscene ? m_pxCutscene->GetCurrentTime() : m_fLastCutsceneTime;
    m_fAnimationTime += fNow - m_fLastCutsceneTime;
    m_fLastCutsceneTime = fNow;
    float fDuration = m_fAnimationSpeed != 0.0f ? m_pxAnimation->m_fDuration / m_fAnimationSpeed : 0.0f;
    if (fDuration == 0.0f || !std::isfinite(fDuration))
        fDuration = 1.0f;
    // At a duration of 3 a looping time of 7 wraps to 1. Without the loop flag the time runs on,
    // and the clamp below holds the clip's last pose.
    if ((m_uAnimationFlags & kuAnimationLoops) != 0 && m_fAnimationTime > fDuration)
        m_fAnimationTime = std::fmod(m_fAnimationTime, fDuration);
    float afOffset[3] = {};
    float afRotation[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    if (!m_pxAnimation->GetRelativeBonePosition(0, std::clamp(m_fAnimationTime / fDuration, 0.0f, 1.0f), afOffset, afRotation))
        return;
    // The offset is in the camera's space, so it must be turned by the orientation from before the
    // animation's own turn. Update resets the position from the track each time, so the offsets
    // don't add up.
    m_xPosition = m_xPosition + m_xOrientation * Tolva_Vector_3(afOffset[0], afOffset[1], afOffset[2]);
    Tolva_Matrix_3x3 xTurn;
    Tolva_Quat(afRotation[0], afRotation[1], afRotation[2], afRotation[3]).ToMatrix(xTurn);
    m_xOrientation = m_xOrientation * xTurn;
}

void Tolva_Cutscene_Actor_Camera::ApplyShake()
{
    Tolva_Cutscene_Track const* const pxTrack = m_xTracks[static_cast<size_t>(GetCurrentTrackIndex())].get();
    float const fSpeed = pxTrack ? pxTrack->GetSpeedFromTime(GetTrackTime()) : 0.0f;
    float const fJ = GetTrackTime();
    // The mix runs only strictly after the start and up to the end, so the division below never
    // has a zero span, even for a blend time of 0. From 2 to 4, track time 3 gives a half.
    if (fJ > m_fShakeBlendEnd)
        m_xToShake.ApplyShake(fJ, fSpeed, m_xOrientation);
    else if (fJ <= m_fShakeBlendStart)
        m_xFromShake.ApplyShake(fJ, fSpeed, m_xOrientation);
    else
    {
        Tolva_Cutscene_Camera_Shake xBlend = m_xToShake;
        xBlend.Lerp(m_xFromShake, m_xToShake, (fJ - m_fShakeBlendStart) / (m_fShakeBlendEnd - m_fShakeBlendStart));
        xBlend.ApplyShake(fJ, fSpeed, m_xOrientation);
    }
}

void Tolva_Cutscene_Actor_Camera::ApplyPlayerLook()
{
    // Leaving at strength 0 also protects the divisions by the strength at the end.
    if (((m_uCameraFlags & kuFlagPlayerLook) == 0 && !Tolva_Cutscene_System::GetDeveloperFreeLook()) || m_fLookStrength == 0.0f)
        return;
    float const fL = m_fLookStrength;
    Tolva_Euler_3& rxEuler = PlayerControlEuler();
    float const fPitch = rxEuler.x * fL, fYaw = rxEuler.y * fL;
    float const fP = m_afLookLimits[LIMIT_PITCH] * kfCameraDegreesToRadians, fPf = m_afLookLimits[LIMIT_PITCH_FALLOFF] * kfCameraDegreesToRadians;
    float const fY = m_afLookLimits[LIMIT_YAW] * kfCameraDegreesToRadians, fYf = m_afLookLimits[LIMIT_YAW_FALLOFF] * kfCameraDegreesToRadians;
    float fOutPitch = 0.0f, fOutYaw = 0.0f, fReachPitch = 0.0f, fReachYaw = 0.0f;
    if ((m_uCameraFlags & kuFlagRectangularLimits) != 0)
    {
        fOutPitch = LinearFalloff(fPitch, fP, fPf, fReachPitch);
        fOutYaw = LinearFalloff(fYaw, fY, fYf, fReachYaw);
    }
    else
    {
        float const fRadius = std::sqrt(fPitch * fPitch + fYaw * fYaw);
        float const fAngle = std::atan2(fYaw, fPitch);
        float const c = std::cos(fAngle), s = std::sin(fAngle);
        // Without the rectangular flag the limits form an ellipse, taken in the direction of the
        // look. With pitch 10 and yaw 20, a pure yaw may go to 20, a pure pitch to 10, and a
        // slanted look lies between.
        float const fLimit = std::sqrt(fP * c * fP * c + fY * s * fY * s);
        float const fStart = std::sqrt(fPf * c * fPf * c + fYf * s * fYf * s);
        float fReach = 0.0f;
        float const fOut = LinearFalloff(fRadius, fLimit, fStart, fReach);
        fOutPitch = c * fOut;
        fOutYaw = s * fOut;
        fReachPitch = std::fabs(c * fReach);
        fReachYaw = std::fabs(s * fReach);
    }
    // The shared look input is held at the reach, in unscaled units, so it can't pile up beyond
    // the point where the view stops. Turning back then takes effect at once.
    rxEuler.x = std::clamp(fPitch, -fReachPitch, fReachPitch) / fL;
    rxEuler.y = std::clamp(fYaw, -fReachYaw, fReachYaw) / fL;
    TurnRows(m_xOrientation, fOutPitch, fOutYaw);
}

void Tolva_Cutscene_Actor_Camera::ApplyOrbit(Tolva_Vector_3 const& rxBefore)
{
    if ((m_uCameraFlags & kuFlagOrbit) == 0 || !m_pxTarget)
        return;
    Tolva_Vector_3 const xTarget = ActorPosition(*m_pxTarget);
    // The distance is taken from the camera's place before this update, and the camera is then set
    // that far behind the target along its final viewing direction. Look input thus swings the
    // camera around the target instead of turning it on the spot.
    float const fDistance = (xTarget - rxBefore).Magnitude();
    Tolva_Vector_3 xAxis(m_xOrientation(0, 2), m_xOrientation(1, 2), m_xOrientation(2, 2));
    if (xAxis.MagnitudeSqd() > 0.0f)
        xAxis.Normalise();
    m_xPosition = xTarget - xAxis * fDistance;
}

void Tolva_Cutscene_Actor_Camera::Update(float fDeltaTime)
{
    if (m_xTracks.empty())
        return;
    // Saved before the track moves the camera, because ApplyOrbit needs the old place. The test
    // above also covers ApplyShake, which indexes the tracks without checking.
    Tolva_Vector_3 const xBefore = m_xPosition;
    Tolva_Cutscene_Actor::Update(fDeltaTime);
    m_xPosition = ActorPosition(*this);
    UpdateOrientation();
    ApplyAnimation();
    ApplyShake();
    ApplyPlayerLook();
    ApplyOrbit(xBefore);
}

void Tolva_Cutscene_Actor_Camera::UpdateTolvaCamera() const
{
    Tolva_Cutscene const* const pxCutscene = m_pxCutscene;
    if (!pxCutscene || !pxCutscene->IsControllingCamera() || Tolva_Render::GetNumCutscenesControllingCamera() == 0)
        return;
    Tolva_Camera::SelectCamera(0);
    bool const bHorizontal = pxCutscene->HasFlag(kuCutsceneFlagHorizontalFOV);
    Tolva_Vector_3 xPosition = m_xPosition;
    Tolva_Matrix_3x3 xOrientation = m_xOrientation;
    float fFOV = m_fCurrentFieldOfView, fGameFOV = m_fGameFieldOfViewAtStart, fBars = 1.0f;
    bool bLiveGame = false;
    float const fT = pxCutscene->GetCurrentTime();
    float const fEnd = pxCutscene->m_fEndTime;
    // Blend-in wins where the two blends overlap. At 1 second of a 4 second blend the curve gives
    // about 0.156 of the cutscene's view, over the game view stored at initialise.
    if (fT < m_fBlendInTime)
    {
        float const c = CameraBlendCurve(std::clamp(fT / m_fBlendInTime, 0.0f, 1.0f));
        xPosition = LerpCameraVector(m_xGamePositionAtStart, xPosition, c);
        xOrientation = Tolva_Interpolator_RotateMatrix<Tolva_Matrix_3x3>::Interpolate(m_xGameOrientationAtStart, xOrientation, c);
        fFOV = fGameFOV + (fFOV - fGameFOV) * c;
    }
    else if (m_fBlendOutTime != 0.0f && fEnd > 0.0f && std::max((fEnd - fT) / m_fBlendOutTime, 0.0f) < 1.0f)
    {
        // Runs from 1 down to 0 at the end: with an end time of 10 and a blend-out of 2, time 9
        // gives 0.5. The game's view is fetched anew each time, since the game camera may have
        // moved. Without it the cutscene's view holds to the end.
        float const fX = std::max((fEnd - fT) / m_fBlendOutTime, 0.0f);
        Tolva_Vector_3 xGamePosition;
        Tolva_Matrix_3x3 xGameOrientation;
        float fGameVertical = 0.0f;
        if (Tolva_Cutscene_System::GetGameCameraSettings(xGamePosition, xGameOrientation, fGameVertical))
        {
            float const c = CameraBlendCurve(fX);
            xPosition = LerpCameraVector(xGamePosition, xPosition, c);
            xOrientation = Tolva_Interpolator_RotateMatrix<Tolva_Matrix_3x3>::Interpolate(xGameOrientation, xOrientation, c);
            // Turns the vertical angle into a horizontal one so that both ends of the blend share
            // an axis: 90 degrees at 16:9 becomes about 121.
            fGameFOV = bHorizontal ? 2.0f * std::atan(std::tan(fGameVertical * 0.5f) * Tolva_Cutscene_System::GetTargetFullscreenRatio())
                                   : fGameVertical;
            fBars = fX;
            bLiveGame = true;
        }
    }
    Tolva_Cutscene_System::SetWidescreenBarLerp(fBars);
    Tolva_Camera::SetPosition(xPosition);
    Tolva_Camera::SetOrientation(xOrientation);
    if (pxCutscene->ShouldRenderWidescreenBars())
    {
        float fW = 1.0f, fH = 1.0f;
        Tolva_Cutscene_System::ScaleSizeForRatioConversion(Tolva_Camera::GetPhysicalScreenAspectRatio(),
                                                           Tolva_Cutscene_System::GetTargetFullscreenRatio(), fW, fH);
        float const fS = bHorizontal ? fW : fH;
        // Widens the view to make up for the part of the screen the bars take: 90 degrees at a
        // scale of 0.75 becomes about 106. A scale of 1 or more changes nothing.
        if (fS > 0.0f && fS < 1.0f)
            fFOV = 2.0f * std::atan2(std::tan(fFOV * 0.5f), fS);
    }
    // The blend-out's field of view is mixed here, after the widening for the bars, so it ends on
    // exactly the game's own angle. The blend-in has already mixed its angle above.
    float const fFinal = bLiveGame ? fGameFOV + (fFOV - fGameFOV) * fBars : fFOV;
    if (bHorizontal)
        Tolva_Camera::SetHorizontalFieldOfView(fFinal, 1.0f);
    else
        Tolva_Camera::SetVerticalFieldOfView(fFinal, 1.0f);
    m_pxCutscene->UpdateClipPlanes((m_uCameraFlags & kuFlagNearClip) ? m_fNearClip : -1.0f, (m_uCameraFlags & kuFlagFarClip) ? m_fFarClip : -1.0f);
}

void Tolva_ClientCutscene_Actor_Camera::Update(float fDeltaTime)
{
    Tolva_Cutscene_Actor_Camera::Update(fDeltaTime);
    // Each camera keeps its own state up to date, but only the active one may write to the game's
    // camera.
    if (!Disable && m_pxCutscene && m_pxCutscene->m_pxActiveCamera == this)
        UpdateTolvaCamera();
}
