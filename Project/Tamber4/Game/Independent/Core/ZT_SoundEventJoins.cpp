// The neighbours' default sounds: each plays its event through the sound
// event system, as the built callers do (an event the storage does not hold
// plays nothing).
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_HeartRateHandler.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_BulletCam2_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_Melee_Kill_Camera_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_MessageNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_GhostImageHandler.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_RadialMenu_Neighbours.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_AI_State.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_Awareness_Neighbours.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_GaugeNeighbours.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_Neighbours.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Event.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Event_System.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Mixer_System.h"

namespace ZT_SoundEventJoins_Local
{
namespace
{
// Fire and forget: the instance releases itself when it ends.
void Play(unsigned int uEvent, Tolva_Vector_3 const* pxPosition, unsigned int uGuid, float fPitch)
{
    // A null event ends here silently. The null handle argument means the caller gets nothing to
    // move or stop the sound with, so this suits only sounds that end by themselves.
    if (Tolva_Sound_Event const* const pxEvent = Tolva_Sound_Event_Storage::FindEvent(uEvent))
        Tolva_Sound_Event_System::PlayEvent(pxEvent, nullptr, pxPosition, 1.0f, uGuid, fPitch);
}
} // namespace
} // namespace ZT_SoundEventJoins_Local

// On the actor: at its position, for it, with the pitch; else unpositioned.
void ZT_Actor_HeartRateHandler_Neighbours::PlaySoundEvent(unsigned int uGuid, unsigned int uEvent, float fPitch, bool bOnActor)
{
    // The actor is looked up only when the sound belongs on one; otherwise the pointer stays null
    // and selects the unpositioned form below.
    ZT_ClientEntity_Actor const* const pxActor = bOnActor ? ZT_ClientEntity_Actor::FindActor(uGuid) : nullptr;
    // An actor that can't be found makes the sound drop out. Without this return it would play
    // unpositioned, as if bOnActor had been false.
    if (bOnActor && !pxActor)
        return;
    // Position and guid are chosen by the same pointer, so a sound has both or neither. The pitch
    // applies in both cases.
    ZT_SoundEventJoins_Local::Play(uEvent, pxActor ? &pxActor->GetCurrentPosition() : nullptr,
                                   pxActor ? uGuid : Tolva_Sound_Event_System::kuNoGuid, fPitch);
}

// Placed in the world but tied to no owner, at normal volume and pitch.
void ZT_HUD_Awareness_Neighbours::PlaySound(unsigned int uSoundHash, Tolva_Vector_3 const& rxPosition)
{
    ZT_SoundEventJoins_Local::Play(uSoundHash, &rxPosition, Tolva_Sound_Event_System::kuNoGuid, 1.0f);
}

void ZT_HUD_AI_StateNeighbours::PlaySoundEvent(unsigned int uHash)
{
    ZT_SoundEventJoins_Local::Play(uHash, nullptr, Tolva_Sound_Event_System::kuNoGuid, 1.0f);
}

// A menu sound has no place in the world, so neither position nor owner is given.
void ZT_Actor_RadialMenu_Neighbours::PlaySound(unsigned int uEvent)
{
    ZT_SoundEventJoins_Local::Play(uEvent, nullptr, Tolva_Sound_Event_System::kuNoGuid, 1.0f);
}

// The actor's guid is passed even when the position is null, so the sound has an owner with or
// without a place.
void ZT_ClientActor_MessageNeighbours::PlaySoundAt(ZT_ClientEntity_Actor& rxActor, unsigned int uSound, Tolva_Vector_3 const* pxPosition)
{
    ZT_SoundEventJoins_Local::Play(uSound, pxPosition, rxActor.GetGuid(), 1.0f);
}

// The wind's sound is held: its handle (-1 when nothing started) follows the
// gust until StopSound gives it back.
int ZT_HUD_GaugeNeighbours::PlayWindSound(unsigned int uEvent, Tolva_Vector_3 const& rxPosition, unsigned int uGuid, float fVolume, float fPitch)
{
    // Set before the lookup so that an unknown event returns -1, the value UpdateWindSound takes
    // as nothing to update.
    int iHandle = -1;
    // Calls the event system directly because the Play helper asks for no handle and fixes the
    // volume at 1.
    if (Tolva_Sound_Event const* const pxEvent = Tolva_Sound_Event_Storage::FindEvent(uEvent))
        Tolva_Sound_Event_System::PlayEvent(pxEvent, &iHandle, &rxPosition, fVolume, uGuid, fPitch);
    return iHandle;
}

void ZT_HUD_GaugeNeighbours::UpdateWindSound(int iHandle, Tolva_Vector_3 const& rxPosition, float fVolume, float fPitch)
{
    // Lets a caller keep updating without checking whether the sound ever started or has since
    // been stopped.
    if (iHandle == -1)
        return;
    Tolva_Sound_Event_System::SetPosition(iHandle, rxPosition);
    Tolva_Sound_Event_System::SetVolumeScale(iHandle, fVolume);
    Tolva_Sound_Event_System::SetPitchScale(iHandle, fPitch);
}

// Takes the handle by reference so it can be reset. After this, UpdateWindSound does nothing until
// a new handle is stored, and a stale handle can't steer another sound.
void ZT_HUD_GaugeNeighbours::StopSound(int& riHandle)
{
    Tolva_Sound_Event_System::Stop(riHandle, -1.0f, true);
    riHandle = -1;
}

void ZT_HUD_GaugeNeighbours::PlaySound(unsigned int uEvent)
{
    ZT_SoundEventJoins_Local::Play(uEvent, nullptr, Tolva_Sound_Event_System::kuNoGuid, 1.0f);
}

void ZT_StatTracker_Neighbours::PlaySoundEvent(unsigned int uSoundHash)
{
    ZT_SoundEventJoins_Local::Play(uSoundHash, nullptr, Tolva_Sound_Event_System::kuNoGuid, 1.0f);
}

// The kill camera's sounds are held: at a point, for no owner.
int ZT_Melee_Kill_Camera_Neighbours::PlaySoundEvent(unsigned int uEvent, Tolva_Vector_3 const& rxPosition)
{
    // As with the wind, -1 tells the caller that nothing started. The caller must keep the handle,
    // as MoveSound, IsSoundPlaying and StopSound all need it.
    int iHandle = -1;
    if (Tolva_Sound_Event const* const pxEvent = Tolva_Sound_Event_Storage::FindEvent(uEvent))
        Tolva_Sound_Event_System::PlayEvent(pxEvent, &iHandle, &rxPosition, 1.0f, Tolva_Sound_Event_System::kuNoGuid, 1.0f);
    return iHandle;
}

bool ZT_Melee_Kill_Camera_Neighbours::IsSoundPlaying(int iHandle) { return Tolva_Sound_Event_System::IsPlaying(iHandle); }

void ZT_Melee_Kill_Camera_Neighbours::MoveSound(int iHandle, Tolva_Vector_3 const& rxPosition)
{
    // A sound that never started has no instance to move.
    if (iHandle != -1)
        Tolva_Sound_Event_System::SetPosition(iHandle, rxPosition);
}

// The handle comes by value, so the caller's copy still holds the old number afterwards. The
// gauge's StopSound clears it; here the caller has to.
void ZT_Melee_Kill_Camera_Neighbours::StopSound(int iHandle) { Tolva_Sound_Event_System::Stop(iHandle, -1.0f, true); }

// Passes -1 for both the fade and the minimum time, where the bullet camera's version lets its
// caller choose them.
void ZT_Melee_Kill_Camera_Neighbours::QueueMixerPreset(unsigned int uPreset) { Tolva_Sound_Mixer_System::QueuePreset(uPreset, -1.0f, -1.0f); }

void ZT_Melee_Kill_Camera_Neighbours::UnqueueMixerPreset(unsigned int uPreset) { Tolva_Sound_Mixer_System::UnqueuePreset(uPreset, -1.0f); }

// A preset queued here stays the caller's to remove: UnqueueMixerPreset must be given the same
// hash.
void ZT_BulletCam2_Neighbours::QueueMixerPreset(unsigned int uPreset, float fFade, float fMinimumTime)
{
    Tolva_Sound_Mixer_System::QueuePreset(uPreset, fFade, fMinimumTime);
}

// Takes no fade from the caller, even though queueing did, and passes the same -1 as the kill
// camera.
void ZT_BulletCam2_Neighbours::UnqueueMixerPreset(unsigned int uPreset) { Tolva_Sound_Mixer_System::UnqueuePreset(uPreset, -1.0f); }

// Plays at the given point with no owner, so it does not follow an actor that moves on.
void ZT_Actor_GhostImage_Neighbours::PlaySound(unsigned int uSoundHash, Tolva_Vector_3 const& rxPosition)
{
    ZT_SoundEventJoins_Local::Play(uSoundHash, &rxPosition, Tolva_Sound_Event_System::kuNoGuid, 1.0f);
}
