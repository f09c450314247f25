#pragma once
// Tolva_Audio_PSA_Instance: one caller's use of an automation preset. The
// caller sets a float parameter as it changes; every event preset of every
// channel then starts, keeps or stops its sound event as the parameter
// moves through its range (filtered by direction and by entering or leaving
// the range), and the channel's variables set the sounds' volume and pitch
// scales from their curves. Made and destroyed by Tolva_Audio_PSA_System.
//
//   Tolva_Audio_PSA_Instance* pxEngine = Tolva_Audio_PSA_System::CreateInstance(Tolva_GetHashID("engine"));
//   if (pxEngine) { pxEngine->SetPlaybackPosition(xPos); pxEngine->SetParameter(fRevs); }
//   Tolva_Audio_PSA_System::DestroyInstance(pxEngine);   // pxEngine is null now
//
// Threads: the game update's, outside the audio update.
#include "Tolva/Independent/Core/Tolva_Vector.h"

class Tolva_Audio_PSA_ChannelInstance;
class Tolva_Audio_PSA_ChannelPreset;
class Tolva_Audio_PSA_EventInstance_SoundEvent;
class Tolva_Audio_PSA_EventPreset_SoundEvent;
class Tolva_Audio_PSA_Instance;
class Tolva_Audio_PSA_Preset;

// One application of a channel's variables to a sound. With a handle the
// scales go to the playing instance; without one (a sound about to start)
// they are kept here for its start.
struct Tolva_Audio_PSA_AutomationTarget
{
    static constexpr int kiKindSoundEvent = 1;
    int m_iKind = kiKindSoundEvent;
    int m_iHandle = -1;
    Tolva_Audio_PSA_EventInstance_SoundEvent const* m_pxSource = nullptr;
    float m_fVolumeScale = 1.0f;
    float m_fPitchScale = 1.0f;
};

class Tolva_Audio_PSA_EventInstance_SoundEvent
{
public:
    Tolva_Audio_PSA_EventInstance_SoundEvent(Tolva_Audio_PSA_ChannelInstance const* pxChannel,
                                             Tolva_Audio_PSA_EventPreset_SoundEvent const* pxPreset)
        : m_pxChannelInstance(pxChannel), m_pxPreset(pxPreset)
    {
    }
    // A kept looping sound fades out by its event, with its outro.
    ~Tolva_Audio_PSA_EventInstance_SoundEvent();
    Tolva_Audio_PSA_EventInstance_SoundEvent(Tolva_Audio_PSA_EventInstance_SoundEvent const&) = delete;
    Tolva_Audio_PSA_EventInstance_SoundEvent& operator=(Tolva_Audio_PSA_EventInstance_SoundEvent const&) = delete;

    // The filters (direction, then entering or leaving the inclusive range,
    // leaving clamps into it), then Apply(value).
    void Apply(float fPrevious, float fCurrent);
    // Outside the range: stops a kept sound. Inside: a kept sound takes the
    // variables and the position; else, past the replay delay, the event
    // starts (kept only when it is endless).
    void Apply(float fValue);

    Tolva_Audio_PSA_ChannelInstance const* GetChannelInstance() const { return m_pxChannelInstance; }
    Tolva_Audio_PSA_EventPreset_SoundEvent const* GetPreset() const { return m_pxPreset; }
    int GetHandle() const { return m_iHandle; }
    float GetLastPlayTime() const { return m_fLastPlayTime; }

private:
    Tolva_Audio_PSA_ChannelInstance const* m_pxChannelInstance;
    Tolva_Audio_PSA_EventPreset_SoundEvent const* m_pxPreset;
    int m_iHandle = -1;
    float m_fLastPlayTime = 0.0f;
};

class Tolva_Audio_PSA_ChannelInstance
{
public:
    static constexpr unsigned int kuMaxSlots = 8;

    Tolva_Audio_PSA_ChannelInstance(Tolva_Audio_PSA_Instance* pxOwner, Tolva_Audio_PSA_ChannelPreset const* pxPreset);
    ~Tolva_Audio_PSA_ChannelInstance();
    Tolva_Audio_PSA_ChannelInstance(Tolva_Audio_PSA_ChannelInstance const&) = delete;
    Tolva_Audio_PSA_ChannelInstance& operator=(Tolva_Audio_PSA_ChannelInstance const&) = delete;

    void Apply(float fPrevious, float fCurrent);
    // Every variable in slot order (the last of a kind wins).
    void ApplyVariables(float fParameter, Tolva_Audio_PSA_AutomationTarget* pxTarget) const;
    Tolva_Audio_PSA_Instance* GetOwner() const { return m_pxOwner; }
    Tolva_Audio_PSA_ChannelPreset const* GetPreset() const { return m_pxPreset; }
    Tolva_Audio_PSA_EventInstance_SoundEvent* GetEventInstance(unsigned int u) const { return u < kuMaxSlots ? m_apxEvents[u] : nullptr; }

private:
    Tolva_Audio_PSA_Instance* m_pxOwner;
    Tolva_Audio_PSA_ChannelPreset const* m_pxPreset;
    Tolva_Audio_PSA_EventInstance_SoundEvent* m_apxEvents[kuMaxSlots] = {};
};

class Tolva_Audio_PSA_Instance
{
public:
    static constexpr unsigned int kuMaxChannels = 8;

    explicit Tolva_Audio_PSA_Instance(Tolva_Audio_PSA_Preset const* pxPreset);
    ~Tolva_Audio_PSA_Instance();
    Tolva_Audio_PSA_Instance(Tolva_Audio_PSA_Instance const&) = delete;
    Tolva_Audio_PSA_Instance& operator=(Tolva_Audio_PSA_Instance const&) = delete;

    // Every channel's events with (the previous value, fValue); then fValue
    // is kept.
    void SetParameter(float fValue);
    float GetParameter() const { return m_fParameter; }
    void SetPlaybackPosition(Tolva_Vector_3 const& xPosition)
    {
        m_xPlaybackPosition = xPosition;
        m_bHasPlaybackPosition = true;
    }
    void SetPlaybackPositionToListener();
    // False (nothing written) without a position.
    bool GetPlaybackPosition(Tolva_Vector_3& rxPosition) const;
    void SetAmplitude(float fAmplitude) { m_fAmplitude = fAmplitude; }
    float GetAmplitude() const { return m_fAmplitude; }
    Tolva_Audio_PSA_Preset const* GetPreset() const { return m_pxPreset; }
    Tolva_Audio_PSA_ChannelInstance* GetChannelInstance(unsigned int u) const { return u < kuMaxChannels ? m_apxChannels[u] : nullptr; }

private:
    Tolva_Audio_PSA_ChannelInstance* m_apxChannels[kuMaxChannels] = {};
    Tolva_Vector_3 m_xPlaybackPosition;
    bool m_bHasPlaybackPosition = false;
    Tolva_Audio_PSA_Preset const* m_pxPreset;
    float m_fParameter = 0.0f;
    float m_fAmplitude = 1.0f;
};
