#pragma once
// ZT_ClientVehicle_Neighbours: what the presenting half of a vehicle asks of
// systems outside it. By default the looping sounds are parameter
// automation instances of the event's preset (a handle into this object's
// table; -1 when no preset has the hash) and the one-shot sounds play through
// the sound event system; the driving shake is the shake system's; the
// particle effects are the effect host's, the HUD tutorial is the tutorial
// triggers' of the vehicle type (a heavy unit goes to the live HUD
// handler's tracker), and no track is destroyed (no vehicle animation handler yet).
// Installable (tests install recorders).
//
//   ZT_ClientVehicle_Neighbours::Install(&xRecorder);   // tests
//   ZT_ClientVehicle_Neighbours::Install(nullptr);      // back to the default
//
// Threads: main thread (the effect calls also from the vehicle's threaded
// update, which touches only its own handles).
#include "Tolva/Independent/Core/Tolva_Vector.h"

#include <vector>

class Tolva_Audio_PSA_Instance;

class ZT_ClientVehicle_Neighbours
{
public:
    virtual ~ZT_ClientVehicle_Neighbours() = default;
    static ZT_ClientVehicle_Neighbours& Get();
    static void Install(ZT_ClientVehicle_Neighbours* pxNeighbours);

    // ---- sounds -------------------------------------------------------------
    // A looping sound instance of the preset at the position (-1: none made).
    virtual int CreateSound(unsigned int uEvent, Tolva_Vector_3 const& xPosition);
    // Places the instance, then sets its parameter (what it starts plays there).
    virtual void SetSound(int iSound, float fParameter, Tolva_Vector_3 const& xPosition);
    // Destroys the instance; the handle may be given out again.
    virtual void ReleaseSound(int iSound);
    // A one-shot event at the position on the guid (nothing for an unknown hash).
    virtual void PlaySoundEvent(unsigned int uEvent, Tolva_Vector_3 const& xPosition, unsigned int uGuid);
    // The live instance of a handle (null when released or never made).
    Tolva_Audio_PSA_Instance* GetSoundInstance(int iSound) const;

    // ---- shake and effects --------------------------------------------------
    // The driving shake of the blueprint on the guid (-1: none runs).
    virtual int StartShake(unsigned int uShake, unsigned int uGuid);
    virtual void StopShake(int iShake);
    // A particle effect, upright and owned by no entity (-1: none made),
    // moved, stopped gently and restarted, and ended at once.
    virtual int CreateEffect(unsigned int uEffect, Tolva_Vector_3 const& xPosition, unsigned int uFlags);
    virtual void MoveEffect(int iEffect, Tolva_Vector_3 const& xPosition);
    virtual void SetEffectRunning(int iEffect, bool bRunning);
    virtual void DestroyEffect(int iEffect);

    // ---- HUD, crew and animation --------------------------------------------
    // The tutorial triggers' tutorial of the vehicle type (none for a type without one).
    virtual void RequestVehicleTutorial(unsigned int uVehicleType);
    // The live HUD handler's heavy-unit tracker (ZT_HUD_ClientAnnouncements.cpp).
    virtual void AddHeavyUnitMarker(unsigned int uGuid);
    // The kind's animation handler: a track destroyed (bLeft: the left one).
    virtual void DestroyTrack(unsigned int /*uGuid*/, bool /*bLeft*/) {}

private:
    struct Sound
    {
        Tolva_Audio_PSA_Instance* pxInstance;
        unsigned int uResetCount; // the audio system's Reset count when made
    };
    std::vector<Sound> m_xSounds; // by handle; null: free
};
