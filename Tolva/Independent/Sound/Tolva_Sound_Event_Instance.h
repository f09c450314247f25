#pragma once
// Tolva_Sound_Event_Instance: one slot of the sound-event system's pool, the
// playing form of one event (its position, the caller's volume and pitch
// scales, intro and outro, range culling, fades). Under it
// Tolva_Sound_Event_Controller objects play the sounds the event chooses, one
// controller per sound, nested for sounds that are themselves events, each
// with at most one voice; controllers come from one fixed pool of 192.
//
//   Tolva_Sound_Event_Instance xInstance;
//   xInstance.SetEventPointer(pxEvent);
//   xInstance.SetPosition(xWhere);
//   xInstance.Play();
//   ... each audio update: xInstance.Update();
//
// Threads: the thread that runs the sound-event system; not locked.
#include "Tolva/Independent/Core/Tolva_Vector.h"
#include "Tolva/Independent/Sound/Tolva_Audio_VoiceID.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Event.h"

class Tolva_Audio_Voice;
class Tolva_Phonon;
class Tolva_Sound_Event_Instance;

class Tolva_Sound_Event_Controller
{
public:
    static constexpr unsigned int kuMaxSubControllers = 8;
    // Events nested deeper than this are not played.
    static constexpr unsigned int kuMaxNesting = 8;
    enum STATE : unsigned int
    {
        STATE_DELAYED = 0,
        STATE_FADING_IN = 1,
        STATE_PLAYING = 2,
        STATE_FADING_OUT = 3,
        STATE_STOPPED = 4,
    };
    enum FLAGS : unsigned char
    {
        FLAG_LOOPING = 0x1,
        FLAG_POSITIONAL = 0x2,
        FLAG_ACTIVE = 0x4,
        FLAG_AUTO_STOP = 0x8,
        FLAG_DURATION = 0x10,
        // The sub controllers may hold controllers (set before a nested
        // event takes them, cleared once they are given back): without it
        // the frame's update and the stop leave the sub slots unread.
        FLAG_NESTED = 0x20,
    };
    struct VariableState
    {
        float m_fCurrentVolume, m_fCurrentPitch, m_fTargetVolume, m_fTargetPitch;
        float m_fVolumeTimer, m_fPitchTimer, m_fVolumeRate, m_fPitchRate;
        float m_fSampleVolume, m_fSamplePitch;
    };

    // The state of a controller fresh from the pool.
    void Initialise();
    // Stops the sound; the controller is then ready to go back to the pool.
    void Shutdown();

    void Play(Tolva_Sound_Playable const* pxPlayable, bool bFirst, Tolva_Sound_Event const* pxEvent,
              Tolva_Sound_Event_Instance* pxInstance);
    // The draws a fresh controller's first play of a sample of the event makes.
    static unsigned int GetNumFirstSampleDraws(Tolva_Sound_Event const& rxEvent);
    // A fresh controller's first play of a sample with its draws already made
    // (GetNumFirstSampleDraws of them, in the order Play makes them).
    void PlayFirstSample(Tolva_Sound_Sample const& rxSample, Tolva_Sound_Event const& rxEvent, Tolva_Sound_Event_Instance& rxInstance,
                         float const* pafDrawn);
    static constexpr unsigned int kuMaxDraws = 5;
    // The active flag after this frame.
    bool Update();
    bool IsPlaying() const;
    void StartFadeOut();
    void StopPlaying();

    void PositionUpdated(Tolva_Vector_3 const& rxPosition);
    void VolumeScaleUpdated(float fScale);
    void PitchScaleUpdated(float fScale);

    bool IsUsingVoice() const { return !m_xVoice.IsNone(); }
    bool IsActive() const { return (m_ucFlags & FLAG_ACTIVE) != 0; }
    bool IsLooping() const { return m_pxEvent && m_pxEvent->IsEndlessPlayback(); }
    unsigned int GetState() const { return m_uState; }
    Tolva_Sound_Event const* GetEvent() const { return m_pxEvent; }
    Tolva_Audio_VoiceID GetVoice() const { return m_xVoice; }
    float GetBaseVolume() const { return m_fBaseVolume; }
    unsigned int GetNumSubControllers() const;
    Tolva_Sound_Event_Controller* GetSubController(unsigned int u) const { return u < kuMaxSubControllers ? m_apxSub[u] : nullptr; }

private:
    void PlayDrawn(Tolva_Sound_Playable const* pxPlayable, bool bFirst, Tolva_Sound_Event const* pxEvent,
                   Tolva_Sound_Event_Instance* pxInstance, float const (&afUnit)[kuMaxDraws]);
    // The voice of the sample at the volume and pitch given, with the rest of
    // the controller's parameters.
    void CreateSound(Tolva_Sound_Sample const& rxSample, bool bLooping, float fVolume, float fPitch, float fOffsetUnit);
    void StartPlaying();
    void StartPlaying(Tolva_Audio_Voice* pxVoice);
    void PlayNextIfRequired();
    void UpdateWhilePlaying(bool bIgnoreGameSpeed);
    void InitialiseVariablePlayback(float fVolume, float fPitch, Tolva_Sound_Sample const& rxSample);
    void PlayNested(Tolva_Sound_Event const& rxNested);
    void DeallocateSubControllers();
    static float GetDeltaTime(bool bIgnoreGameSpeed);
    float GetFadeFraction() const;
    void ApplyVolume(Tolva_Audio_Voice& rxVoice) const;

    // What a frame's update reads comes first (state, timers, voice, the
    // playing parameters and the first sub controllers), so a playing
    // controller is updated from its first two cache lines.
    unsigned char m_ucFlags = 0;
    bool m_bHasVariable = false;
    unsigned int m_uState = STATE_DELAYED;
    float m_fDelay = 0.0f;
    float m_fAutoStop = 0.0f;
    float m_fDuration = 0.0f;
    float m_fBaseVolume = 0.0f;
    float m_fBasePitch = 0.0f;
    float m_fFadeLength = 0.0f;
    float m_fFadeTime = 0.0f;
    Tolva_Audio_VoiceID m_xVoice;
    Tolva_Sound_Event const* m_pxEvent = nullptr;
    Tolva_Sound_Event_Instance* m_pxInstance = nullptr;
    Tolva_Sound_PlayParams m_xParams;
    Tolva_Sound_Event_Controller* m_apxSub[kuMaxSubControllers] = {};
    unsigned int m_uSoundIndex = 0;
    unsigned int m_uDepth = 0;
    Tolva_Sound_PlayParams m_xSavedParams;
    // Kept inside the controller, so variable playback allocates nothing.
    VariableState m_xVariable{};

    friend bool Tolva_Sound_Event_AllocateController(Tolva_Sound_Event_Controller*&, unsigned int);
};

// Takes a controller from the pool into the slot (false, slot null, when all
// 192 are out); the depth is its event's nesting level.
bool Tolva_Sound_Event_AllocateController(Tolva_Sound_Event_Controller*& rpxSlot, unsigned int uDepth = 0);
// Shuts the slot's controller down, returns it to the pool and nulls the slot.
void Tolva_Sound_Event_DeallocateController(Tolva_Sound_Event_Controller*& rpxSlot);
unsigned int Tolva_Sound_Event_GetNumControllersInUse();

class Tolva_Sound_Event_Instance
{
public:
    static constexpr unsigned int kuMaxControllers = 8;
    static constexpr unsigned int kuNoGuid = 999;

    Tolva_Sound_Event_Instance() { Reset(); }
    ~Tolva_Sound_Event_Instance() { Reset(); }
    Tolva_Sound_Event_Instance(Tolva_Sound_Event_Instance const&) = delete;
    Tolva_Sound_Event_Instance& operator=(Tolva_Sound_Event_Instance const&) = delete;

    void Reset();
    void SetEventPointer(Tolva_Sound_Event const* pxEvent) { m_pxEvent = pxEvent; }
    Tolva_Sound_Event const* GetEvent() const { return m_pxEvent; }
    void SetInitialPosition(Tolva_Vector_3 const& rxPosition)
    {
        m_xPosition = rxPosition;
        m_bHasPosition = true;
    }
    void SetPosition(Tolva_Vector_3 const& rxPosition);
    void SetVolumeScale(float fScale);
    void SetPitchScale(float fScale);
    float GetVolumeScale() const { return m_fVolumeScale; }
    float GetPitchScale() const { return m_fPitchScale; }
    float GetFadeLevel() const { return m_fFadeLevel; }

    void Play();
    void Play(Tolva_Phonon const& rxPhonon);
    void Update();
    void FadeOut(float fTime, bool bPlayOutro);
    void Stop();
    void StopInternal();

    void AddPlayController(Tolva_Sound_Event_Controller* pxController);
    void RemovePlayController(Tolva_Sound_Event_Controller* pxController);
    float GetInnerRadius() const;
    float GetOuterRadius() const;
    unsigned int GetNumControllers() const;
    unsigned int GetNumVoices() const;
    bool ShouldAllowCulling() const;
    bool IsRangeCulled() const { return m_bPlaying && !m_bStarted && m_bRangeTracking; }
    // Neither playing, started, fading nor tracking range: Update changes nothing.
    bool IsIdle() const { return !m_bPlaying && !m_bStarted && !m_bFadingOut && !m_bRangeTracking; }

    Tolva_Vector_3 const& GetPosition() const { return m_xPosition; }
    bool HasPosition() const { return m_bHasPosition; }
    Tolva_Phonon const* GetPhonon() const { return m_pxPhonon; }
    unsigned int GetGroupHash() const { return m_uGroupHash; }
    float GetStartTime() const { return m_fStartTime; }
    int GetIntroHandle() const { return m_iIntroHandle; }

    // Read and written by the sound-event system (first, with the other
    // flags: the per-frame pass over every handle reads only these).
    bool m_bQueuedForRelease = false;
    bool m_bAutoRelease = true;
    bool m_bPlaying = false;
    bool m_bStarted = false;
    bool m_bEndless = false;

private:
    bool m_bRangeTracking = false;
    bool m_bHasPosition = false;
    bool m_bFadingOut = false;

public:
    unsigned int m_uGuid = kuNoGuid;
    unsigned int m_uRegistryReportCount = 1;

private:
    void UpdateRangeCulling(bool bPlayIntro);
    void PlayInternal(bool bPlayIntro);
    void PlayMainEvent();
    bool PlaySamplesTogether();
    void PlayIntroEvent();
    void PlayOutroEvent();
    void PlayOutroEventInternal(Tolva_Sound_Event const& rxEvent);
    void DeallocateControllers();
    unsigned int GetLimit() const;

    Tolva_Sound_Event_Controller* m_apxPlay[kuMaxControllers] = {};
    Tolva_Sound_Event_Controller* m_apxVoices[kuMaxControllers] = {};
    Tolva_Vector_3 m_xPosition;
    int m_iIntroHandle = -1;
    unsigned int m_uGroupHash = 0;
    unsigned int m_uQueuedPresetHash = 0;
    Tolva_Sound_Event const* m_pxEvent = nullptr;
    Tolva_Phonon const* m_pxPhonon = nullptr;
    unsigned int m_uNumVoiceControllers = 0;
    float m_fStartTime = 0.0f;
    float m_fVolumeScale = 1.0f;
    float m_fPitchScale = 1.0f;
    float m_fFadeOutRate = 0.0f;
    float m_fFadeLevel = 1.0f;
    float m_fCullRadius = 0.0f;
};
