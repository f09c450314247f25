/*
 * Plays one stretch of the kill camera's flight along a bullet's trajectory: where bullet and
 * camera are at a given time, the field of view, the game's time scale and the effects that go
 * with them. A section is created by class hash or duplicated from a prototype, then filled from a
 * blueprint by Initialise, which also checks that it starts beyond the previous section. Begin,
 * Update and End then drive it, with gravity changed in Begin and put back in End or the
 * destructor. An optional stretch section, owned by this one, plays first. Times passed to Update
 * and most queries therefore count from the start of the stretch, and the section's own part
 * begins at GetStretchDuration().
 */
#include "Project/Tamber4/Game/Independent/Camera/ZT_BulletCam2_Section.h"

#include <cmath>
#include <limits>

#include "Project/Tamber4/Game/Independent/Camera/ZT_BulletCam2.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_BulletCam2_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Core.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_ClassFactory.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_Maths.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Physics/Tolva_Physics_System.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Event.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Event_System.h"

namespace ZT_BulletCam2_Section_Local
{
namespace
{
constexpr float kfDegreesToRadians = 3.14159265f / 180.0f;
constexpr float kfTiny = ZT_BulletCam2_Guaranteed_Section::kfTiny;

// The first of three parameters present, else the default.
float FirstPresent(Tolva_Blueprint const& rxBP, unsigned int uA, unsigned int uB, unsigned int uC, float fDefault)
{
    // Presence is tested rather than the value, so a parameter authored as 0 still wins over the
    // later names and the default.
    for (unsigned int uName : {uA, uB, uC})
        if (rxBP.GetParameterValueByHashID(uName))
            return rxBP.GetParameterAsFloat(uName, fDefault);
    return fDefault;
}

// The numbered "TimeScale.N" points of a section blueprint.
class TimeScaleEnumerator final : public Tolva_Blueprint_ParameterEnumerator_ByHash
{
public:
    TimeScaleEnumerator(Tolva_Blueprint const& rxBP, ZT_BulletCamSection_TimeScaleCurve& rxCurve)
        : m_rxBP(rxBP), m_rxCurve(rxCurve)
    {
    }
    // Handles one point. The parameter itself holds the time scale, and a second parameter, named
    // by extending the same hash with ".Time", holds its time. Every path returns true, so a bad
    // or surplus point is dropped without ending the pass over the others.
    bool Enumerate(unsigned int, unsigned int uNameHash, Tolva_Value const& rxValue) override
    {
        if (rxValue.GetValueType() != Tolva_Value::VALUE_TYPE_FLOAT)
        {
            Tolva_CommandConsole::Printf("BulletCam: section 0x%08X has a time-scale point that is not a number; "
                                         "skipped",
                                         m_rxBP.GetHashID());
            return true;
        }
        // The value is held between 0 and 1, so a point can slow or stop the game but not speed it
        // up: 1.5 is stored as 1.0.
        float const fValue = Tolva_Maths::Clamp(rxValue.GetFloat(), 0.0f, 1.0f);
        // A missing time reads as 0. Insert accepts that for the first point only if the curve is
        // empty, and refuses it once a point at 0 or later is stored.
        float const fTime = m_rxBP.GetParameterAsFloat(Tolva_ConcatenateHashID(uNameHash, ".Time"), 0.0f);
        // Tested before Insert, whose plain false would not tell a full curve from a point out of
        // order. The flag limits the message to one per pass, however many points are surplus.
        if (m_rxCurve.GetCount() >= ZT_BulletCamSection_TimeScaleCurve::kuMaxPoints)
        {
            if (!m_bReportedFull)
                Tolva_CommandConsole::Printf("BulletCam: section 0x%08X has more than %u time-scale points; the "
                                             "first %u are kept",
                                             m_rxBP.GetHashID(), ZT_BulletCamSection_TimeScaleCurve::kuMaxPoints,
                                             ZT_BulletCamSection_TimeScaleCurve::kuMaxPoints);
            m_bReportedFull = true;
            return true;
        }
        // A point not after the previous one is skipped.
        m_rxCurve.Insert(fTime, fValue);
        return true;
    }

private:
    // Both are references, so the blueprint and the curve must outlive the enumerator.
    // ReadFromBlueprint keeps it on the stack for a single pass.
    Tolva_Blueprint const& m_rxBP;
    ZT_BulletCamSection_TimeScaleCurve& m_rxCurve;
    bool m_bReportedFull = false;
};

// Roll, pitch and yaw graphs (degrees over progress) added to an orientation.
void ApplyRotationGraphs(Tolva_Matrix_3x3& rxOrientation, float fProgress, unsigned int uRoll, unsigned int uPitch,
                         unsigned int uYaw, bool bMirrored)
{
    // Works through Euler angles: the matrix is split up, the graph values are added in radians
    // and the matrix is rebuilt through a quaternion. A graph hash of 0 means no graph, and that
    // axis keeps its angle.
    unsigned int const uPhaseType = ZT_BulletCam2_Neighbours::kuPhaseType;
    Tolva_Euler_3 xE(rxOrientation);
    // A left-right mirror reverses roll and yaw but leaves pitch alone. A yaw graph giving 10
    // degrees adds about 0.175 radians normally and takes the same amount away when mirrored.
    float const fSign = bMirrored ? -1.0f : 1.0f;
    if (uRoll)
        xE.z += fSign * Tolva_Blueprint_System::GetCorrespondingValueFromGraph<float>(uPhaseType, uRoll, fProgress) *
                kfDegreesToRadians;
    if (uPitch)
        xE.x += Tolva_Blueprint_System::GetCorrespondingValueFromGraph<float>(uPhaseType, uPitch, fProgress) *
                kfDegreesToRadians;
    if (uYaw)
        xE.y += fSign * Tolva_Blueprint_System::GetCorrespondingValueFromGraph<float>(uPhaseType, uYaw, fProgress) *
                kfDegreesToRadians;
    Tolva_Quat(xE).ToMatrix(rxOrientation);
}
} // namespace
} // namespace ZT_BulletCam2_Section_Local

// ---- progress timer and time-scale curve -----------------------------------

float ZT_BulletCamSection_ProgressTimer::GetCompletionFactor(float fTime) const
{
    // A negative start marks a timer that has not begun. This is tested before the duration, so a
    // timer with no length still reads 0 until it starts, and 1 from then on.
    if (!m_bEnabled || m_fStart < 0.0f)
        return 0.0f;
    if (m_fDuration <= 0.00001f)
        return 1.0f;
    // Held between 0 and 1. With a start of 2 and a duration of 4, time 3 gives 0.25, time 1 gives
    // 0 and time 7 gives 1.
    float const fX = std::fmax((fTime - m_fStart) / m_fDuration, 0.0f);
    return fX < 1.0f ? fX : 1.0f;
}

// Appends a point and keeps the times strictly increasing, which Evaluate needs for its search and
// to avoid dividing by zero between neighbours. Returns false and leaves the curve as it was when
// it is full, when either number is not finite, or when the time is equal to or before the last
// one.
bool ZT_BulletCamSection_TimeScaleCurve::Insert(float fTime, float fValue)
{
    if (m_uCount >= kuMaxPoints || !std::isfinite(fTime) || !std::isfinite(fValue))
        return false;
    if (m_uCount && !(fTime > m_afTimes[m_uCount - 1]))
        return false;
    m_afTimes[m_uCount] = fTime;
    m_afValues[m_uCount] = fValue;
    ++m_uCount;
    return true;
}

float ZT_BulletCamSection_TimeScaleCurve::Evaluate(float fTime, float fBase) const
{
    if (fTime <= 0.0f || m_uCount == 0)
        return fBase;
    if (fTime < m_afTimes[0])
        return m_afTimes[0] > 0.0f ? fBase + (m_afValues[0] - fBase) * fTime / m_afTimes[0] : m_afValues[0];
    // Finds the first point later than fTime. The one before it is then at or before fTime, so the
    // factor lies from 0 up to, but not including, 1.
    for (unsigned int i = 1; i < m_uCount; ++i)
        if (m_afTimes[i] > fTime)
        {
            float const fT = (fTime - m_afTimes[i - 1]) / (m_afTimes[i] - m_afTimes[i - 1]);
            return m_afValues[i - 1] + (m_afValues[i] - m_afValues[i - 1]) * fT;
        }
    return m_afValues[m_uCount - 1];
}

// Adds to the points already held and clears nothing. Since Insert refuses times that do not
// increase, reading the same blueprint a second time adds no points.
void ZT_BulletCamSection_TimeScaleCurve::ReadFromBlueprint(Tolva_Blueprint const& rxBP)
{
    ZT_BulletCam2_Section_Local::TimeScaleEnumerator xEnumerator(rxBP, *this);
    rxBP.EnumerateParameters(Tolva_GetHashID("TimeScale."), 1, xEnumerator);
}

// ---- guaranteed section ------------------------------------------------------

Tolva_AbstractClassFactory<ZT_BulletCam2_Guaranteed_Section>& ZT_BulletCam2_Guaranteed_Section::GetClassFactory()
{
    // A function-local static is built on the first call, so classes may register from other
    // static initialisers whatever order those run in.
    static Tolva_AbstractClassFactory<ZT_BulletCam2_Guaranteed_Section> ls_xFactory;
    return ls_xFactory;
}

// Builds the section class named in the phase blueprint. Gives null when the phase names no class
// or the factory cannot make it, so the result must be tested. The new section still needs
// Initialise before it has a camera or an impact node.
ZT_BulletCam2_Guaranteed_Section* ZT_BulletCam2_Guaranteed_Section::Create(Tolva_Blueprint const& rxPhase)
{
    ZT_BulletCam2_Guaranteed_Section* pxSection = nullptr;
    unsigned int const uClass = rxPhase.GetParameterAsHash(kuClassParameter, 0);
    if (!uClass || !GetClassFactory().Create(uClass, pxSection))
        return nullptr;
    return pxSection;
}

// Copies the settings but not two pieces of state. The stretch is owned and deleted by its
// section, so sharing the pointer would delete it twice. The saved gravity starts at -1 because
// the copy has changed no gravity and must not restore any when destroyed. A member added to the
// class has to be added here as well.
ZT_BulletCam2_Guaranteed_Section::ZT_BulletCam2_Guaranteed_Section(ZT_BulletCam2_Guaranteed_Section const& rxOther)
    : m_pxCamera(rxOther.m_pxCamera), m_uBlueprintHash(rxOther.m_uBlueprintHash), m_pxStretch(nullptr),
      m_uImpactNodeIndex(rxOther.m_uImpactNodeIndex), m_fDuration(rxOther.m_fDuration),
      m_fTimeScale(rxOther.m_fTimeScale), m_xTimeScaleCurve(rxOther.m_xTimeScaleCurve),
      m_fBulletSpinRate(rxOther.m_fBulletSpinRate), m_fFOVInitial(rxOther.m_fFOVInitial),
      m_fFOVFinal(rxOther.m_fFOVFinal), m_fCameraOffsetInitial(rxOther.m_fCameraOffsetInitial),
      m_fCameraOffsetFinal(rxOther.m_fCameraOffsetFinal), m_fPathBlend(rxOther.m_fPathBlend),
      m_fCameraHeightInitial(rxOther.m_fCameraHeightInitial), m_fCameraHeightFinal(rxOther.m_fCameraHeightFinal),
      m_fImpactDistance(rxOther.m_fImpactDistance), m_fStartOffset(rxOther.m_fStartOffset),
      m_fEndOffset(rxOther.m_fEndOffset), m_bFirstHitSection(rxOther.m_bFirstHitSection),
      m_bCameraStartRightSided(rxOther.m_bCameraStartRightSided),
      m_bCameraEndRightSided(rxOther.m_bCameraEndRightSided), m_bMirrored(rxOther.m_bMirrored),
      m_uFSFX(rxOther.m_uFSFX), m_fFSFXValue(rxOther.m_fFSFXValue), m_fFSFXFadeOut(rxOther.m_fFSFXFadeOut),
      m_fFSFXFadeIn(rxOther.m_fFSFXFadeIn), m_uFSFXSetOverride(rxOther.m_uFSFXSetOverride),
      m_iOutroSoundHandle(rxOther.m_iOutroSoundHandle), m_fOutroLeadTime(rxOther.m_fOutroLeadTime),
      m_uOutroSound(rxOther.m_uOutroSound), m_uStartupSetHash(rxOther.m_uStartupSetHash),
      m_uMainBlueprintHash(rxOther.m_uMainBlueprintHash), m_uShake(rxOther.m_uShake),
      m_iShakeID(rxOther.m_iShakeID), m_uStartSound(rxOther.m_uStartSound),
      m_uQuietStartSound(rxOther.m_uQuietStartSound), m_fGravityMultiplier(rxOther.m_fGravityMultiplier),
      m_bThroughAttachment(rxOther.m_bThroughAttachment), m_xPathOffset(rxOther.m_xPathOffset),
      m_bCoverEnabled(rxOther.m_bCoverEnabled), m_bRenderBullet(rxOther.m_bRenderBullet),
      m_bCutaway(rxOther.m_bCutaway), m_uRollGraph(rxOther.m_uRollGraph), m_uPitchGraph(rxOther.m_uPitchGraph),
      m_uYawGraph(rxOther.m_uYawGraph), m_fSavedGravityScale(-1.0f)
{
}

ZT_BulletCam2_Guaranteed_Section::~ZT_BulletCam2_Guaranteed_Section()
{
    // A sequence cancelled while this section played leaves gravity as it found it.
    if (m_fSavedGravityScale >= 0.0f)
        Tolva_Physics_System::SetPhysicsGravityScalar(m_fSavedGravityScale);
    delete m_pxStretch;
    m_pxStretch = nullptr;
    Tolva_Sound_Event_System::Stop(m_iOutroSoundHandle, 0.0f, false);
}

// Copies through the factory's prototype path, then lets ResetOnCopy finish the copy. The result
// has no stretch section; one has to be attached with SetStretchSection.
ZT_BulletCam2_Guaranteed_Section* ZT_BulletCam2_Guaranteed_Section::Duplicate() const
{
    ZT_BulletCam2_Guaranteed_Section* pxCopy = nullptr;
    if (!GetClassFactory().CreateFromPrototype(*this, pxCopy) || !pxCopy)
        return nullptr;
    pxCopy->ResetOnCopy();
    return pxCopy;
}

// Takes ownership of the stretch and deletes the one held before; null just removes it. The early
// return matters: passing the current stretch again would otherwise delete it and then keep the
// dead pointer.
void ZT_BulletCam2_Guaranteed_Section::SetStretchSection(ZT_BulletCam2_Stretch_Section* pxStretch)
{
    if (m_pxStretch == pxStretch)
        return;
    delete m_pxStretch;
    m_pxStretch = pxStretch;
    if (m_pxStretch)
        m_pxStretch->SetNextSection(this);
}

// Zero without a stretch, so the other methods can subtract it from a time without a separate
// case.
float ZT_BulletCam2_Guaranteed_Section::GetStretchDuration() const
{
    return m_pxStretch ? m_pxStretch->GetDuration() : 0.0f;
}

// Each member's present value is the default for its parameter, so whatever the blueprint leaves
// out keeps its constructed or copied value. Angles are authored in degrees and held in radians,
// so their defaults are turned into degrees first and the result is turned back: 45 is stored as
// about 0.785.
void ZT_BulletCam2_Guaranteed_Section::InitialiseFromBlueprint(Tolva_Blueprint const& rxBP)
{
    using namespace ZT_BulletCam2_Section_Local;
    float const fToDegrees = 1.0f / kfDegreesToRadians;
    m_fDuration = rxBP.GetParameterAsFloat(Tolva_GetHashID("Duration"), m_fDuration);
    m_fTimeScale = rxBP.GetParameterAsFloat(Tolva_GetHashID("TimeScale"), m_fTimeScale);
    m_xTimeScaleCurve.ReadFromBlueprint(rxBP);
    m_fBulletSpinRate = rxBP.GetParameterAsFloat(0x1AB3638Eu, m_fBulletSpinRate * fToDegrees) * kfDegreesToRadians;
    m_fFOVInitial = rxBP.GetParameterAsFloat(Tolva_GetHashID("Camera.FieldOfView.Initial"), m_fFOVInitial * fToDegrees) *
                    kfDegreesToRadians;
    m_fFOVFinal = rxBP.GetParameterAsFloat(Tolva_GetHashID("Camera.FieldOfView.Final"), m_fFOVFinal * fToDegrees) *
                  kfDegreesToRadians;
    m_fCameraOffsetInitial = rxBP.GetParameterAsFloat(Tolva_GetHashID("Camera.Offset.Initial"), m_fCameraOffsetInitial);
    m_fCameraOffsetFinal = rxBP.GetParameterAsFloat(Tolva_GetHashID("Camera.Offset.Final"), m_fCameraOffsetFinal);
    // The lower bound keeps the blend above zero even when the blueprint says 0.
    m_fPathBlend = Tolva_Maths::Clamp(rxBP.GetParameterAsFloat(0x05E5DE52u, m_fPathBlend), 0.00001f, 1.0f);
    m_fCameraHeightInitial = rxBP.GetParameterAsFloat(0x454BA6D3u, m_fCameraHeightInitial);
    m_fCameraHeightFinal = rxBP.GetParameterAsFloat(0x8D15A8C5u, m_fCameraHeightFinal);
    // Each offset can come under any of three parameter names, and the earliest one present wins.
    // Both offsets are distances along the trajectory relative to the impact, so a negative start
    // lies before it.
    m_fStartOffset = FirstPresent(rxBP, 0x301611F9u, 0xD90817D5u, 0x431CA205u, m_fStartOffset);
    m_fEndOffset = FirstPresent(rxBP, 0x41ACA56Bu, 0xD00FA441u, 0x18EFC877u, m_fEndOffset);
    m_uFSFXSetOverride = rxBP.GetParameterAsHash(0x79D75A6Fu, m_uFSFXSetOverride);
    m_fOutroLeadTime = rxBP.GetParameterAsFloat(0x54792F53u, m_fOutroLeadTime);
    m_uOutroSound = rxBP.GetParameterAsHash(Tolva_GetHashID("Sound.Outro"), m_uOutroSound);
    m_uShake = rxBP.GetParameterAsHash(Tolva_GetHashID("Shake"), m_uShake);
    m_uStartSound = rxBP.GetParameterAsHash(0xFFCE51DFu, m_uStartSound);
    m_uQuietStartSound = rxBP.GetParameterAsHash(0xAFA5EB12u, m_uQuietStartSound);
    m_fGravityMultiplier = rxBP.GetParameterAsFloat(Tolva_GetHashID("GravityMultiplier"), m_fGravityMultiplier);
    m_bCoverEnabled = rxBP.GetParameterAsBool(Tolva_GetHashID("CoverEnabled"), m_bCoverEnabled);
    m_bRenderBullet = rxBP.GetParameterAsBool(0x6C29D2D9u, m_bRenderBullet);
    m_bCutaway = rxBP.GetParameterAsBool(Tolva_GetHashID("BulletCam.Cutaway"), m_bCutaway);
    m_uRollGraph = rxBP.GetParameterAsHash(Tolva_GetHashID("Camera.Offset.Roll"), m_uRollGraph);
    m_uPitchGraph = rxBP.GetParameterAsHash(Tolva_GetHashID("Camera.Offset.Pitch"), m_uPitchGraph);
    m_uYawGraph = rxBP.GetParameterAsHash(Tolva_GetHashID("Camera.Offset.Yaw"), m_uYawGraph);
}

// Returns false when there is no camera, no impact node, or an overlap with the last section
// already accepted. If that one hits at 50 with an end offset of 3, it ends at 53. A new section
// hitting at 60 may start at offset -5 (55) but not at -7 (53), since touching counts as overlap.
// Sections must therefore be initialised in trajectory order.
bool ZT_BulletCam2_Guaranteed_Section::Initialise(ZT_BulletCam2* pxCamera, Tolva_Blueprint const& rxBP,
                                                  unsigned int uNodeIndex, bool)
{
    m_pxCamera = pxCamera;
    m_uBlueprintHash = rxBP.GetHashID();
    m_uImpactNodeIndex = uNodeIndex;
    InitialiseFromBlueprint(rxBP);
    if (!m_pxCamera || !GetImpactNode())
        return false;
    // Stays 0 for a path of fewer than two nodes, where the trajectory is not asked for a
    // distance.
    m_fImpactDistance = 0.0f;
    if (m_pxCamera->GetPathNodeCount() >= 2)
        m_fImpactDistance = m_pxCamera->GetTrajectory().GetPoint(uNodeIndex).m_fDistance;
    // Sections play one after another along the trajectory.
    if (ZT_BulletCam2_Guaranteed_Section const* pxPrevious = m_pxCamera->GetLastGuaranteedSection())
        if (pxPrevious != this && !(pxPrevious->GetImpactDistance() + pxPrevious->GetEndOffset() <
                                    m_fImpactDistance + m_fStartOffset))
            return false;
    return true;
}

// A hash of 0 switches the effect off, as Begin, Update, End and StopFSFX all test it before
// setting a value.
void ZT_BulletCam2_Guaranteed_Section::InitialiseFSFX(unsigned int uHash, float fValue, float fFadeOut, float fFadeIn)
{
    m_uFSFX = uHash;
    m_fFSFXValue = fValue;
    m_fFSFXFadeOut = fFadeOut;
    m_fFSFXFadeIn = fFadeIn;
}

// Samples UpdatePositions just inside each end and notes on which side of the bullet's path the
// camera lies. It needs the camera, offsets and duration, so it belongs after Initialise.
void ZT_BulletCam2_Guaranteed_Section::InitialiseCameraSidedness()
{
    auto Side = [this](float fTime) {
        Tolva_Vector_3 xBullet, xDirection, xCamera, xLook;
        Tolva_Matrix_3x3 xOrientation;
        UpdatePositions(fTime, xBullet, xDirection, xCamera, xOrientation, xLook);
        // The sign of a cross product in the horizontal plane. For a bullet flying along +z, a
        // camera at x +2 from it gives 2 and counts as right-sided, while x -2 gives -2 and does
        // not. A camera exactly on the line counts as not right-sided.
        return xDirection.z * (xCamera.x - xBullet.x) - xDirection.x * (xCamera.z - xBullet.z) > 0.0f;
    };
    m_bCameraStartRightSided = Side(0.001f);
    m_bCameraEndRightSided = Side(m_fDuration - 0.001f);
}

void ZT_BulletCam2_Guaranteed_Section::ActivateFirerAnimUpdates()
{
    if (ZT_ClientEntity_Actor* pxFirer = GetFirer())
        pxFirer->SetRoleFlag(ZT_ClientEntity_Actor::kuRoleBulletCamAnimUpdates, true);
}

// With a stretch attached, only the stretch starts here; this section's own screen effect waits
// until Update sees the stretch end.
void ZT_BulletCam2_Guaranteed_Section::Begin()
{
    if (m_bFirstHitSection)
        ActivateFirerAnimUpdates();
    if (m_pxStretch)
        m_pxStretch->Begin();
    else if (m_uFSFX)
        ZT_Core::SetFSFXValue(m_uFSFX, m_fFSFXValue, m_fFSFXFadeIn);
    if (m_pxCamera && m_pxCamera->GetPathNodeCount() >= 2 && m_pxCamera->IsFirstSection(this))
    {
        // A quiet shot without a quiet sound of its own falls back to the normal start sound.
        unsigned int const uSound = (m_pxCamera->IsQuietShot() && m_uQuietStartSound) ? m_uQuietStartSound : m_uStartSound;
        if (uSound)
            Tolva_Sound_Event_System::PlayEvent(Tolva_Sound_Event_Storage::FindEvent(uSound), nullptr, nullptr, 1.0f,
                                                ZT_BulletCam2::kuNoGuid, 1.0f);
    }
    // The scale in force is saved before it is multiplied. Begin must be paired with End: with a
    // scale of 1 and a multiplier of 0.1, a second Begin in a row would save 0.1 as the value to
    // restore and lower gravity to 0.01.
    m_fSavedGravityScale = Tolva_Physics_System::GetPhysicsGravityScalar();
    Tolva_Physics_System::SetPhysicsGravityScalar(m_fSavedGravityScale * m_fGravityMultiplier);
}

void ZT_BulletCam2_Guaranteed_Section::End()
{
    if (m_uFSFX)
        ZT_Core::SetFSFXValue(m_uFSFX, 0.0f, m_fFSFXFadeOut);
    if (m_fSavedGravityScale >= 0.0f)
        Tolva_Physics_System::SetPhysicsGravityScalar(m_fSavedGravityScale);
    // Back to the "nothing saved" mark, so the destructor does not set gravity again after another
    // section may have changed it.
    m_fSavedGravityScale = -1.0f;
    if (m_pxStretch)
        m_pxStretch->StopFSFX(false);
    Tolva_Sound_Event_System::Stop(m_iOutroSoundHandle, 0.0f, false);
}

// Fades out the section's effect and the stretch's without touching gravity or sound. An immediate
// stop uses a fade time of 0.
void ZT_BulletCam2_Guaranteed_Section::StopFSFX(bool bImmediate)
{
    if (m_uFSFX)
        ZT_Core::SetFSFXValue(m_uFSFX, 0.0f, bImmediate ? 0.0f : m_fFSFXFadeOut);
    if (m_pxStretch)
        m_pxStretch->StopFSFX(bImmediate);
}

// May be called repeatedly: while the event still plays, further calls do nothing. The handle is
// kept so that End and the destructor can stop the sound.
void ZT_BulletCam2_Guaranteed_Section::PlayOutroSound()
{
    if (!m_uOutroSound || Tolva_Sound_Event_System::IsPlaying(m_iOutroSoundHandle))
        return;
    Tolva_Sound_Event_System::PlayEvent(Tolva_Sound_Event_Storage::FindEvent(m_uOutroSound), &m_iOutroSoundHandle,
                                        nullptr, 1.0f, ZT_BulletCam2::kuNoGuid, 1.0f);
}

// While the stretch runs, it does all the work, and this section's time scale is not applied.
// Afterwards the curve is read with the stretch's length taken off, so its times count from the
// start of the section's own part.
bool ZT_BulletCam2_Guaranteed_Section::Update(float fTime, float fStep)
{
    float const fStretch = GetStretchDuration();
    if (m_pxStretch)
    {
        if (fTime < fStretch)
        {
            m_pxStretch->Update(fTime, fStep);
            return true;
        }
        // True when the previous step had not yet passed the end of the stretch. With a stretch of
        // 0.5 and steps of 0.1, time 0.55 hands over because 0.45 was still inside, while time
        // 0.65 does not.
        if (fTime - fStep <= fStretch)
        {
            // The stretch ended during this step: hand over the effect.
            m_pxStretch->StopFSFX(false);
            if (m_uFSFX)
                ZT_Core::SetFSFXValue(m_uFSFX, m_fFSFXValue, m_fFSFXFadeIn);
        }
    }
    ZT_BulletCam2::ApplyTimeScale(GetGameTimeScale(fTime - fStretch));
    return true;
}

// Expects time without the stretch. The single time scale is used alone when the curve is empty;
// otherwise it is the value the curve ramps from.
float ZT_BulletCam2_Guaranteed_Section::GetGameTimeScale(float fTime) const
{
    return m_xTimeScaleCurve.GetCount() ? m_xTimeScaleCurve.Evaluate(fTime, m_fTimeScale) : m_fTimeScale;
}

// Average speed along the trajectory over the section's own part. Offsets of -5 and 3 over a
// duration of 2 give 4 units per second.
float ZT_BulletCam2_Guaranteed_Section::GetBulletSpeed() const
{
    // No duration, no movement (rather than a division by zero).
    return m_fDuration > kfTiny ? (m_fEndOffset - m_fStartOffset) / m_fDuration : 0.0f;
}

// With the impact at 60, offsets of -5 and 3, a duration of 2 and a stretch of 0.5, time 1.5 gives
// 60 - 5 + 4 * 1 = 59. The result is not held to the end offset, so later times run on past it.
// Without a duration the bullet stays at the impact.
float ZT_BulletCam2_Guaranteed_Section::GetDistanceFromTime(float fTime) const
{
    float const fStretch = GetStretchDuration();
    if (m_pxStretch && fTime < fStretch)
        return m_pxStretch->GetDistanceFromTime(fTime);
    if (m_fDuration > kfTiny)
        return m_fImpactDistance + m_fStartOffset + GetBulletSpeed() * (fTime - fStretch);
    return m_fImpactDistance;
}

// Blends the sideways distance from initial to final and holds it at both ends. From 2 to 4, a
// quarter of the way through gives 2.5. Without a duration the result is 0, not the initial
// offset.
float ZT_BulletCam2_Guaranteed_Section::GetCameraOffsetFromTime(float fTime) const
{
    if (m_fDuration <= kfTiny)
        return 0.0f;
    float const fX = fTime / m_fDuration;
    if (fX <= 0.0f || m_fCameraOffsetInitial == m_fCameraOffsetFinal)
        return m_fCameraOffsetInitial;
    if (fX >= 1.0f)
        return m_fCameraOffsetFinal;
    return m_fCameraOffsetInitial * (1.0f - fX) + m_fCameraOffsetFinal * fX;
}

Tolva_Vector_3 ZT_BulletCam2_Guaranteed_Section::GetCameraYOffsetVectorFromTime(float fTime) const
{
    if (m_fDuration <= kfTiny)
        return Tolva_Vector_3();
    float const fX = fTime / m_fDuration;
    float fHeight = m_fCameraHeightInitial * (1.0f - fX) + m_fCameraHeightFinal * fX;
    // These cases replace the blend above, which would otherwise run past the initial or final
    // height outside the section's time.
    if (fX <= 0.0f || m_fCameraHeightInitial == m_fCameraHeightFinal)
        fHeight = m_fCameraHeightInitial;
    else if (fX >= 1.0f)
        fHeight = m_fCameraHeightFinal;
    return ZT_BulletCam2_Neighbours::kxUp * fHeight;
}

// In radians and not held at the ends, unlike the camera offset: a time past the end carries on
// along the same slope. From 0.8 to 0.4 over 2 seconds, half a second after the stretch gives 0.7.
float ZT_BulletCam2_Guaranteed_Section::GetFieldOfView(float fTime) const
{
    float const fStretch = GetStretchDuration();
    if (m_pxStretch && fTime < fStretch)
        return m_pxStretch->GetFieldOfView(fTime);
    fTime -= fStretch;
    if (m_fDuration > kfTiny)
        return m_fFOVInitial + (m_fFOVFinal - m_fFOVInitial) * fTime / m_fDuration;
    return m_fFOVInitial;
}

// Places the bullet first, since everything else follows from it: the camera is moved sideways, at
// right angles to the flight direction and up, and turned to face the bullet. Without a camera
// object the caller's bullet position and direction are used as passed in.
void ZT_BulletCam2_Guaranteed_Section::UpdatePositions(float fTime, Tolva_Vector_3& rxBulletPos,
                                                       Tolva_Vector_3& rxBulletDir, Tolva_Vector_3& rxCameraPos,
                                                       Tolva_Matrix_3x3& rxCameraOrientation,
                                                       Tolva_Vector_3& rxLookTarget)
{
    float const fDistance = GetDistanceFromTime(fTime);
    if (m_pxCamera)
        m_pxCamera->GetTrajectoryPoint(fDistance, rxBulletPos, &rxBulletDir);
    rxCameraPos = rxBulletPos + rxBulletDir.Cross(ZT_BulletCam2_Neighbours::kxUp) * GetCameraOffsetFromTime(fTime);
    Tolva_Maths::OrientationFromDirection(rxCameraOrientation, rxBulletPos - rxCameraPos);
    rxLookTarget = rxBulletPos;
}

void ZT_BulletCam2_Guaranteed_Section::UpdateRotationOffsetAtTime(Tolva_Matrix_3x3& rxOrientation, float fTime) const
{
    if (m_pxStretch && fTime < GetStretchDuration())
    {
        m_pxStretch->UpdateRotationOffsetAtTime(rxOrientation, fTime);
        return;
    }
    // Leaves early so that an orientation without graphs is not needlessly taken apart into Euler
    // angles and rebuilt.
    if (!m_uRollGraph && !m_uPitchGraph && !m_uYawGraph)
        return;
    float const fProgress = m_fDuration > 0.0f ? fTime / m_fDuration : 0.0f;
    ZT_BulletCam2_Section_Local::ApplyRotationGraphs(rxOrientation, fProgress, m_uRollGraph, m_uPitchGraph, m_uYawGraph,
                                                     m_bMirrored);
}

void ZT_BulletCam2_Guaranteed_Section::UpdatePointOfInterestTracking(float fTime)
{
    if (m_pxStretch && fTime < GetStretchDuration())
        m_pxStretch->UpdatePointOfInterestTracking(fTime);
}

// Switches both side flags together with m_bMirrored, so the recorded sides match the mirrored
// view. A second call restores all three. This version accepts every request.
bool ZT_BulletCam2_Guaranteed_Section::ToggleMirrorSection(bool)
{
    m_bCameraStartRightSided = !m_bCameraStartRightSided;
    m_bCameraEndRightSided = !m_bCameraEndRightSided;
    m_bMirrored = !m_bMirrored;
    return true;
}

// Both positions are the same point on the trajectory. The radius has to be set after the inner
// call, which writes 0 to it, and the last output is left as the caller had it.
void ZT_BulletCam2_Guaranteed_Section::GetDefaultXRayPositions(float fTime, Tolva_Vector_3& rxPos,
                                                               Tolva_Vector_3& rxPos2, Tolva_Matrix_3x3& rxOrientation,
                                                               float& rfRadius, float&) const
{
    GetDefaultInnerXRayPosition(fTime, rxPos, rxOrientation, rfRadius);
    rxPos2 = rxPos;
    rfRadius = 0.2f;
}

void ZT_BulletCam2_Guaranteed_Section::GetDefaultInnerXRayPosition(float fTime, Tolva_Vector_3& rxPos,
                                                                   Tolva_Matrix_3x3& rxOrientation,
                                                                   float& rfRadius) const
{
    Tolva_Vector_3 xDirection;
    // Set first so that the caller gets a valid orientation even when there is no camera or no
    // trajectory point.
    rxOrientation.SetIdentity();
    if (m_pxCamera && m_pxCamera->GetTrajectoryPoint(GetDistanceFromTime(fTime), rxPos, &xDirection))
        Tolva_Maths::OrientationFromDirection(rxOrientation, xDirection, ZT_BulletCam2_Neighbours::kxUp);
    rfRadius = 0.0f;
}

ZT_Ballistics_PathNodeExtended const* ZT_BulletCam2_Guaranteed_Section::GetImpactNode() const
{
    return m_pxCamera ? m_pxCamera->GetPathNode(m_uImpactNodeIndex) : nullptr;
}

ZT_Ballistics_PathNodeExtended const* ZT_BulletCam2_Guaranteed_Section::GetExitNode() const
{
    return m_pxCamera ? m_pxCamera->GetNextNodeOfType(m_uImpactNodeIndex, 0x0044) : nullptr;
}

unsigned int ZT_BulletCam2_Guaranteed_Section::GetVictimGuid() const
{
    ZT_Ballistics_PathNodeExtended const* const pxNode = GetImpactNode();
    return pxNode ? pxNode->m_uEntityGuid : ZT_BulletCam2::kuNoGuid;
}

ZT_ClientEntity_Actor* ZT_BulletCam2_Guaranteed_Section::GetFirer() const
{
    return m_pxCamera ? m_pxCamera->GetFirer() : nullptr;
}

// Counts the stretch as part of the section: a duration of 2 with a stretch of 0.5 leaves 1.5 at
// time 1.0. Goes negative once the time is past the end.
float ZT_BulletCam2_Guaranteed_Section::GetRemainingDuration(float fTime) const
{
    return m_fDuration + GetStretchDuration() - fTime;
}

// Looks ahead from an attachment's node for the node where the same entity is hit itself. Nodes
// without a guid are passed over, but one of another entity ends the search. From a node with guid
// 7, a node with no guid and then an entity node with guid 7 gives the latter; with guid 9 in
// between the answer is null.
ZT_Ballistics_PathNodeExtended const*
ZT_BulletCam2_Guaranteed_Section::GetNextEntityNodeForAttachmentNode(unsigned int uIndex) const
{
    if (!m_pxCamera)
        return nullptr;
    ZT_Ballistics_PathNodeExtended const* const pxNode = m_pxCamera->GetPathNode(uIndex);
    if (!pxNode)
        return nullptr;
    // The path model gives no hit-sequence look-ahead yet: every node is
    // its own hit sequence.
    for (unsigned int u = uIndex + 1; u < m_pxCamera->GetPathNodeCount(); ++u)
    {
        ZT_Ballistics_PathNodeExtended const& rxNext = *m_pxCamera->GetPathNode(u);
        if (rxNext.m_uEntityGuid != ZT_BulletCam2::kuNoGuid && rxNext.m_uEntityGuid != pxNode->m_uEntityGuid)
            return nullptr;
        if ((rxNext.m_usType & ZT_Ballistics_PathNodeExtended::TYPE_ENTITY) &&
            rxNext.m_uEntityGuid == pxNode->m_uEntityGuid)
            return &rxNext;
    }
    return nullptr;
}

// All three components are NaN when there is no impact node. NaN compares unequal even to itself,
// so callers have to test for it with something like std::isnan, not with ==.
Tolva_Vector_3 ZT_BulletCam2_Guaranteed_Section::GetPreferredCameraDirection() const
{
    float const fNaN = std::numeric_limits<float>::quiet_NaN();
    ZT_Ballistics_PathNodeExtended const* const pxNode = GetImpactNode();
    if (!pxNode)
        return Tolva_Vector_3(fNaN, fNaN, fNaN);
    return ZT_BulletCam2_Neighbours::Get().GetPreferredBulletCamDirection(pxNode->m_uEntityGuid, pxNode->m_xPosition);
}

// Tells how much of the way from one point to the other a box can travel: a sweep that covers 3 of
// 4 units gives 0.75. A box that does not fit at the start gives 0, and so does a move of no
// length.
float ZT_BulletCam2_Guaranteed_Section::GetClearFraction(Tolva_Vector_3 const& rxFrom, Tolva_Vector_3 const& rxTo,
                                                        float fHalfSize, int iIgnoredHandle)
{
    ZT_BulletCam2_Neighbours::Sweep xSweep;
    xSweep.xStart = rxFrom;
    xSweep.xMove = rxTo - rxFrom;
    xSweep.fHalfSize = fHalfSize;
    xSweep.aiIgnoredHandles[0] = iIgnoredHandle;
    ZT_BulletCam2_Neighbours& rxNeighbours = ZT_BulletCam2_Neighbours::Get();
    float const fLength = xSweep.xMove.Magnitude();
    // Written as a negated comparison so that a NaN length is refused too, before it is used as a
    // divisor.
    if (!(fLength > 0.0f) || !rxNeighbours.CanPlaceBox(xSweep))
        return 0.0f;
    float const fFraction = rxNeighbours.SweepBox(xSweep).Magnitude() / fLength;
    // Results within kfTiny of the full length become exactly 1, so rounding in the sweep does not
    // make a clear path look blocked.
    return std::fabs(fFraction - 1.0f) <= kfTiny ? 1.0f : std::fmin(fFraction, 1.0f);
}
