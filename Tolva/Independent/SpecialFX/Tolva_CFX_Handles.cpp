/*
 * Connects one collision effect to the particle, sound, sound-automation and decal systems. The
 * report overloads mostly unpack the contact into plain vectors and pass them to the overloads
 * that do the work, which the client path calls directly. Particle and sound handles keep the id
 * of what they started, 0 and -1 meaning none, and later moves and stops go through that id.
 * Starts and moves of particles and sound, and automation playback, also set change bits in the
 * owning effect, which is why the effect is passed in.
 */
#include "Tolva/Independent/SpecialFX/Tolva_CFX_Handles.h"

#include "Tolva/Independent/Core/Tolva_Maths.h"
#include "Tolva/Independent/Decals/Tolva_Decal_Manager.h"
#include "Tolva/Independent/Decals/Tolva_ObjectDecal_System.h"
#include "Tolva/Independent/Physics/Tolva_Physics_CollisionFX_Report.h"
#include "Tolva/Independent/Sound/Tolva_Audio_PSA_System.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Event.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Event_System.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_System.h"
#include "Tolva/Independent/SpecialFX/Tolva_CFX_Effect.h"
#include "Tolva/Independent/SpecialFX/Tolva_CollisionFX_System.h"

#include <cmath>

namespace
{
Tolva_Vector_3 CFXHandles_Vector(Tolva_AVector3 const& rxIn)
{
    return Tolva_Vector_3(rxIn.x, rxIn.y, rxIn.z);
}

bool CFXHandles_IsEnvironmentContact(Tolva_Physics_CollisionFX_Report const& rxReport)
{
    return rxReport.uSecondGuid == 0;
}
} // namespace

// --- particles ---

void Tolva_CFX_PFX_Handle::Start(Tolva_CFX_Effect& rxEffect, Tolva_Physics_CollisionFX_Report const& rxReport)
{
    if (m_uHash)
        Start(rxEffect, CFXHandles_Vector(rxReport.position), CFXHandles_Vector(rxReport.normal), rxReport.uFirstGuid);
}

void Tolva_CFX_PFX_Handle::Start(Tolva_CFX_Effect& rxEffect, Tolva_Vector_3 const& rxPosition,
                                 Tolva_Vector_3 const& rxDirection, uint32_t uOwnerGuid)
{
    if (!m_uHash)
        return;
    // Kept for later moves that bring no normal of their own; Move then faces the particles along
    // this stored direction.
    m_xDirection = rxDirection;
    Tolva_Matrix_3x3 xOrientation;
    Tolva_Maths::OrientationFromDirection(xOrientation, rxDirection);
    unsigned int const uHandle = Tolva_PFX_System::CreateEffect(rxPosition, xOrientation, m_uHash, nullptr,
                                                                static_cast<uint16_t>(m_uCreationFlags & 0xFFFFu),
                                                                uOwnerGuid, nullptr);
    // When creation fails, the stored handle and the effect's change bits stay as they were.
    if (!uHandle)
        return;
    // This overwrites the previous id without stopping its effect, so a restart has to call Stop
    // first, as CheckForRestart does.
    m_uHandle = uHandle;
    rxEffect.SetState(Tolva_CFX_Effect::kuParticlesStartedSinceSend | Tolva_CFX_Effect::kuPositionChangedSinceSend |
                          Tolva_CFX_Effect::kuDirectionChangedSinceSend,
                      true);
}

void Tolva_CFX_PFX_Handle::Move(Tolva_CFX_Effect& rxEffect, Tolva_Vector_3 const& rxPosition, Tolva_Vector_3 const* pxNormal)
{
    // Without kuFollow the particles stay where they were started, and no change bit is set for
    // them.
    if (!rxEffect.HasFlag(Tolva_CFX_Effect::kuFollow) || !m_uHandle)
        return;
    if (rxEffect.HasFlag(Tolva_CFX_Effect::kuOrient))
    {
        // The client path passes null here, having already put any new normal in place through
        // SetDirection.
        if (pxNormal)
            m_xDirection = *pxNormal;
        Tolva_PFX_System::SetEffectPositionFacing(m_uHandle, rxPosition, m_xDirection, false);
        rxEffect.SetState(Tolva_CFX_Effect::kuPositionChangedSinceSend | Tolva_CFX_Effect::kuDirectionChangedSinceSend, true);
        return;
    }
    Tolva_PFX_System::SetEffectPosition(m_uHandle, rxPosition, nullptr, false);
    rxEffect.SetState(Tolva_CFX_Effect::kuPositionChangedSinceSend, true);
}

void Tolva_CFX_PFX_Handle::Update(Tolva_CFX_Effect& rxEffect, Tolva_Physics_CollisionFX_Report const& rxReport)
{
    Tolva_Vector_3 const xNormal = CFXHandles_Vector(rxReport.normal);
    Move(rxEffect, CFXHandles_Vector(rxReport.position), &xNormal);
}

void Tolva_CFX_PFX_Handle::Update(Tolva_CFX_Effect& rxEffect)
{
    Move(rxEffect, rxEffect.GetLastPosition(), nullptr);
}

void Tolva_CFX_PFX_Handle::Stop(bool bImmediate)
{
    if (!m_uHandle)
        return;
    Tolva_PFX_System::StopEffect(m_uHandle, bImmediate);
    // Clearing the id makes a second Stop return early and keeps later moves away from the stopped
    // effect.
    m_uHandle = 0;
}

bool Tolva_CFX_PFX_Handle::IsPlaying() const
{
    // The id stays non-zero after the particles end by themselves, so only this lookup tells
    // whether they are still live.
    return Tolva_PFX_System::GetEffect(m_uHandle) != nullptr;
}

Tolva_Bounding_Box const* Tolva_CFX_PFX_Handle::GetBoundingBox() const
{
    return Tolva_PFX_System::GetEffectBB(m_uHandle);
}

// --- sound events ---

void Tolva_CFX_SE_Handle::Start(Tolva_CFX_Effect& rxEffect, Tolva_Physics_CollisionFX_Report const& rxReport)
{
    if (m_uHash)
        Start(rxEffect, CFXHandles_Vector(rxReport.position));
}

void Tolva_CFX_SE_Handle::Start(Tolva_CFX_Effect& rxEffect, Tolva_Vector_3 const& rxPosition)
{
    if (!m_uHash)
        return;
    // A hash with no matching event ends the start here, leaving the handle and the change bits
    // untouched.
    Tolva_Sound_Event const* const pxEvent = Tolva_Sound_Event_Storage::FindEvent(m_uHash);
    if (!pxEvent)
        return;
    unsigned int uOwner = Tolva_Sound_Event_System::kuNoGuid;
    // Both a missing entry and an entry whose first guid is 0 fall back to kuNoGuid.
    if (Tolva_CollisionFX_Entry const* const pxEntry = rxEffect.GetEntry())
        if (pxEntry->m_uFirstGuid != 0)
            uOwner = pxEntry->m_uFirstGuid;
    // The handle goes in by address; this is the one place where it can become anything but -1.
    Tolva_Sound_Event_System::PlayEvent(pxEvent, &m_iHandle, &rxPosition, m_fVolumeScale, uOwner, 1.0f);
    rxEffect.SetState(Tolva_CFX_Effect::kuSoundStartedSinceSend | Tolva_CFX_Effect::kuPositionChangedSinceSend, true);
}

void Tolva_CFX_SE_Handle::Update(Tolva_CFX_Effect& rxEffect, Tolva_Physics_CollisionFX_Report const& rxReport)
{
    Update(rxEffect, CFXHandles_Vector(rxReport.position));
}

void Tolva_CFX_SE_Handle::Update(Tolva_CFX_Effect& rxEffect, Tolva_Vector_3 const& rxPosition)
{
    // Only a following sound that is still playing is moved, so the position bit is not set for a
    // sound that has ended.
    if (!rxEffect.HasFlag(Tolva_CFX_Effect::kuFollow) || !IsPlaying())
        return;
    Tolva_Sound_Event_System::UpdatePosition(m_iHandle, rxPosition);
    rxEffect.SetState(Tolva_CFX_Effect::kuPositionChangedSinceSend, true);
}

bool Tolva_CFX_SE_Handle::IsPlaying() const
{
    return m_iHandle != -1 && Tolva_Sound_Event_System::IsPlaying(m_iHandle);
}

void Tolva_CFX_SE_Handle::Stop(bool bImmediate)
{
    if (m_iHandle == -1)
        return;
    // The fade time applies only to a sound that is still playing and need not stop at once;
    // otherwise the fade is 0.
    float const fFade = (bImmediate || !IsPlaying()) ? 0.0f : Tolva_CollisionFX_System::s_xParam.m_fSoundFadeTime;
    Tolva_Sound_Event_System::Stop(m_iHandle, fFade, false);
    m_iHandle = -1;
}

void Tolva_CFX_SE_Handle::ReleaseHandle()
{
    // Unlike Stop, this gives up the handle without cutting the sound. From then on IsPlaying
    // returns false here even while the sound is heard, and Update and Stop no longer reach it.
    if (m_iHandle != -1)
        Tolva_Sound_Event_System::FinishedWithHandle(m_iHandle);
    m_iHandle = -1;
}

void Tolva_CFX_SE_Handle::SetVolumeScale(Tolva_CFX_Effect& rxEffect, float fVolume, bool bApply)
{
    bool bChanged = false;
    // A negative, infinite or NaN volume is not stored. With 0.8 stored, a call with -1 and bApply
    // set applies 0.8 again and does not mark a change.
    if (fVolume >= 0.0f && std::isfinite(fVolume))
    {
        bChanged = fVolume != m_fVolumeScale;
        m_fVolumeScale = fVolume;
    }
    // A volume set while nothing plays is still stored, and the next Start passes it to PlayEvent.
    if (!bApply || !IsPlaying())
        return;
    Tolva_Sound_Event_System::SetVolumeScale(m_iHandle, m_fVolumeScale);
    if (bChanged)
        rxEffect.SetState(Tolva_CFX_Effect::kuVolumeChangedSinceSend, true);
}

// --- sound automation ---

Tolva_CFX_SoundAutomation_Handle::Tolva_CFX_SoundAutomation_Handle(uint32_t uPresetHash)
    : m_uPresetHash(uPresetHash), m_pxInstance(Tolva_Audio_PSA_System::CreateInstance(uPresetHash))
{
}

Tolva_CFX_SoundAutomation_Handle::~Tolva_CFX_SoundAutomation_Handle()
{
    // The handle owns the instance made in its constructor. Copying is deleted in the class so
    // that two handles cannot destroy the same one.
    if (m_pxInstance)
        Tolva_Audio_PSA_System::DestroyInstance(m_pxInstance);
}

float Tolva_CFX_SoundAutomation_Handle::ParameterFromSpeed(float fSpeed)
{
    if (!std::isfinite(fSpeed) || fSpeed < 0.0f)
        return 0.0f;
    // A speed of 1 gives 0.25 and a speed of 3 gives 0.75; from 4 upwards the result stays at 1.
    // Negative and non-finite speeds have already returned 0.
    return fSpeed < 4.0f ? fSpeed / 4.0f : 1.0f;
}

void Tolva_CFX_SoundAutomation_Handle::Play(Tolva_CFX_Effect& rxEffect, Tolva_Physics_CollisionFX_Report const& rxReport)
{
    // Only the length of the contact velocity counts, so sliding along a surface and hitting it
    // head-on at the same speed give the same parameter.
    float const fSpeed = CFXHandles_Vector(rxReport.velocity).Magnitude();
    Play(rxEffect, CFXHandles_Vector(rxReport.position), ParameterFromSpeed(fSpeed));
}

void Tolva_CFX_SoundAutomation_Handle::Play(Tolva_CFX_Effect& rxEffect, Tolva_Vector_3 const& rxPosition, float fParameter)
{
    if (!m_pxInstance)
        return;
    // The instance has existed since construction, so playing means giving it a new position and
    // parameter. A repeated call reuses it and needs no stop in between.
    m_pxInstance->SetPlaybackPosition(rxPosition);
    m_pxInstance->SetParameter(fParameter);
    rxEffect.SetState(Tolva_CFX_Effect::kuPositionChangedSinceSend | Tolva_CFX_Effect::kuAutomationChangedSinceSend, true);
}

void Tolva_CFX_SoundAutomation_Handle::UpdateParameter(float fParameter)
{
    // No effect is passed to this call or to UpdatePosition, so neither sets a change bit; Play
    // does.
    if (m_pxInstance)
        m_pxInstance->SetParameter(fParameter);
}

void Tolva_CFX_SoundAutomation_Handle::UpdatePosition(Tolva_Vector_3 const& rxPosition)
{
    if (m_pxInstance)
        m_pxInstance->SetPlaybackPosition(rxPosition);
}

float Tolva_CFX_SoundAutomation_Handle::GetParameter() const
{
    return m_pxInstance ? m_pxInstance->GetParameter() : 0.0f;
}

// --- decals ---

Tolva_CFX_Decal_Handle::Tolva_CFX_Decal_Handle(Tolva_DecalSet_Properties const* pxProperties)
{
    // The properties are copied, so the caller's struct need not outlive the handle. A null
    // pointer leaves the default-constructed set.
    if (pxProperties)
        m_xProperties = *pxProperties;
}

void Tolva_CFX_Decal_Handle::Reset()
{
    m_xProperties = Tolva_DecalSet_Properties();
    m_xProperties.m_iIndex = 0;
}

void Tolva_CFX_Decal_Handle::Start(Tolva_CFX_Effect& rxEffect, Tolva_Physics_CollisionFX_Report const& rxReport)
{
    // Cleared before the checks, so that after a refused contact IsStarted does not still report
    // an earlier decal.
    m_bStarted = false;
    if (!m_xProperties.m_uSetHash || !CFXHandles_IsEnvironmentContact(rxReport))
        return;
    Tolva_Vector_3 const xPosition = CFXHandles_Vector(rxReport.position);
    Tolva_Vector_3 const xNormal = CFXHandles_Vector(rxReport.normal);
    if (!rxEffect.HasFlag(Tolva_CFX_Effect::kuDecalTopFromVelocity))
    {
        // Clears a top direction left by an earlier contact; StartClient reads a zero vector as no
        // top.
        rxEffect.SetTopDirection(Tolva_Vector_3());
        Start(rxEffect, xPosition, xNormal, nullptr);
        return;
    }
    Tolva_Vector_3 xTop = CFXHandles_Vector(rxReport.velocity);
    // A zero velocity has no direction to normalise, so it is left as it is.
    if (xTop.MagnitudeSqd() > 0.0f)
        xTop.Normalise();
    // Also refuses a direction that is not a number (the comparison fails).
    if (!(std::fabs(xTop.Dot(xNormal)) < kfTopAlongNormalLimit))
        return;
    // The top is stored only once accepted. With a unit normal, a velocity straight into the
    // surface gives a |cos| of 1 and was refused above, while one at 45 degrees gives about 0.71
    // and gets here.
    rxEffect.SetTopDirection(xTop);
    Start(rxEffect, xPosition, xNormal, &xTop);
}

void Tolva_CFX_Decal_Handle::Start(Tolva_CFX_Effect& rxEffect, Tolva_Vector_3 const& rxPosition,
                                   Tolva_Vector_3 const& rxNormal, Tolva_Vector_3 const* pxTop)
{
    // This overload does not check the set hash itself; the report overload and StartClient test
    // it before calling.
    m_bStarted = true;
    if (pxTop)
        Tolva_Decal_Manager::AddDecal(Tolva_Decal_CreationParams(rxPosition, rxNormal, *pxTop, m_xProperties));
    else
        Tolva_Decal_Manager::AddDecal(Tolva_Decal_CreationParams(rxPosition, rxNormal, m_xProperties));
    if (!rxEffect.HasFlag(Tolva_CFX_Effect::kuLocalOnly))
        Tolva_CollisionFX_System::SendClientCreateDecalMessage(this, rxPosition, rxNormal, pxTop);
}

void Tolva_CFX_Decal_Handle::Start(Tolva_CFX_Effect&, Tolva_Physics_CollisionFX_Report const& rxReport,
                                   Tolva_Animation& rxAnimation)
{
    m_bStarted = false;
    // The reverse of the environment overload: a contact whose uSecondGuid is 0 is refused here,
    // so one report cannot place a decal through both.
    if (!m_xProperties.m_uSetHash || CFXHandles_IsEnvironmentContact(rxReport))
        return;
    Tolva_ObjectDecal_System::AddDecalFromSet(CFXHandles_Vector(rxReport.position), CFXHandles_Vector(rxReport.normal),
                                              m_xProperties, rxAnimation);
}
