#pragma once
// Tolva_Audio_ReverbManagement: the reverb presets, by name hash, filed under
// resource banks (the first definition loaded wins; every bank that loads a
// preset holds it; filled by the "RVBP" chunk, Tolva_Chunk_ReverbPresets),
// and the reverb buses of the output.
//
// The platform says how many buses it has (SetNumSupportedReverbs, at most 8)
// before Initialise; with none, management stays inactive and voices send no
// reverb. Each audio update the voices report where they are heard
// (AddPerFrameReverbContribution) and ask which bus to send to
// (GetVoiceSendLevel); Update then weighs the acoustic volumes those places
// fall in and gives the most wanted reverbs a bus, fading a bus out from its
// old preset and in with the new one.
//
//   Tolva_Audio_ReverbManagement::SetNumSupportedReverbs(2);
//   Tolva_Audio_ReverbManagement::Initialise();
//   unsigned short usBus; float fSend;
//   if (Tolva_Audio_ReverbManagement::GetVoiceSendLevel(xPos, usBus, fSend)) ...;
//
// Threads: presets on the thread that loads archives; the rest inside the
// audio update.
#include "Tolva/Independent/Core/Resources/Tolva_ResourceSet.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"
#include "Tolva/Independent/Sound/Tolva_Audio_Reverb.h"

class Tolva_String;

// The kept name of a preset in the chunk code and tests.
using Tolva_Audio_ReverbPreset = Tolva_Audio_Reverb;

struct Tolva_Audio_ReverbContribution
{
    Tolva_Vector_3 m_xPosition;
    float m_fWeight = 0.0f;
};

// One bus: fades out from its current reverb towards a target, switches at
// level 0, fades in, and is held 2 seconds once full.
class Tolva_Audio_ReverbBusManager
{
public:
    static constexpr float kfHoldTime = 2.0f;

    void SetReverb(unsigned int uHash) { m_uTargetReverb = uHash; }
    void Update();
    void Hold();
    void Reset() { *this = Tolva_Audio_ReverbBusManager(); }
    // Full, no target and past its hold.
    bool IsIdle() const;
    float GetCurrentReverbLevel() const { return m_fCurrentLevel; }
    unsigned int GetCurrentReverbID() const { return m_uCurrentReverb; }
    unsigned int GetTargetReverbID() const { return m_uTargetReverb; }

private:
    unsigned int m_uTargetReverb = 0;
    unsigned int m_uCurrentReverb = 0;
    float m_fCurrentLevel = 1.0f;
    float m_fHoldUntil = 0.0f;
};

class Tolva_Audio_ReverbManagement
{
public:
    static constexpr unsigned int kuMaxBuses = 8;
    static constexpr unsigned int kuMaxContributions = 128;
    // Room one pass has; volumes and reverbs past these are dropped.
    static constexpr unsigned int kuMaxPassVolumes = 32;
    static constexpr unsigned int kuMaxPassReverbs = 16;
    static constexpr float kfListenerWeight = 1000.0f;

    // The preset of the name's hash, filed under the current bank; a new one
    // starts with the defaults, an existing one is returned with rbExists
    // set. Null when no entry could be made.
    static Tolva_Audio_Reverb* AddReverb(Tolva_String const& rxName, bool& rbExists);
    static Tolva_Audio_Reverb* AddReverb(char const* szName, bool& rbExists);
    static Tolva_Audio_Reverb* FindReverb(unsigned int uNameHash) { return GetPresets().GetResource(uNameHash); }
    static Tolva_Audio_Reverb* GetReverb(unsigned int uNameHash, bool) { return FindReverb(uNameHash); }
    static Tolva_ResourceSet<Tolva_Audio_Reverb, unsigned int, 6u>& GetPresets();

    // Clamped to 8. Before Initialise.
    static void SetNumSupportedReverbs(unsigned int uCount);
    static unsigned int GetNumSupportedReverbs() { return s_uNumSupportedReverbs; }
    static void Initialise();
    static bool IsActive() { return s_bInitialised && s_uNumSupportedReverbs > 0; }
    static void Update();
    static void Reset();
    static void Shutdown();
    // The newest first; a full ring drops its oldest.
    static void AddPerFrameReverbContribution(Tolva_Vector_3 const& xPosition, float fWeight);
    static unsigned int GetNumContributions() { return s_uNumContributions; }
    // The bus and send level of a voice there; false when no volume with
    // reverb holds it, there are no buses, or no bus carries its reverb.
    static bool GetVoiceSendLevel(Tolva_Vector_3 const& xPosition, unsigned short& rusBus, float& rfLevel);
    // Bus 0's preset (the reference when it plays none or its preset is
    // unknown) and its level (0 when it plays none).
    static void GetCurrentReverb(Tolva_Audio_Reverb& rxReverb, float& rfLevel);
    static Tolva_Audio_Reverb const& GetReverbBusSettings(unsigned int uBus);
    // Null past the supported buses.
    static Tolva_Audio_ReverbBusManager const* GetBusManager(unsigned int uBus)
    {
        return uBus < s_uNumSupportedReverbs ? s_apxReverbBusManagers[uBus] : nullptr;
    }
    static void ProcessContributions();

private:
    static inline unsigned int s_uNumSupportedReverbs = 0;
    static inline Tolva_Audio_ReverbBusManager* s_apxReverbBusManagers[kuMaxBuses] = {};
    static inline Tolva_Audio_ReverbContribution* s_pxReverbContributions = nullptr;
    static inline unsigned int s_uContributionHead = 0; // the newest entry
    static inline unsigned int s_uNumContributions = 0;
    static inline bool s_bInitialised = false;
};
