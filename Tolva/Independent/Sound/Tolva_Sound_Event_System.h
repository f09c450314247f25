#pragma once
// Tolva_Sound_Event_System: playing instances of sound events, by handle
// (-1: none). A fixed pool of 300 instances, handed out by a tracking handle
// list (the handle released last is handed out first); each play request is
// decided on (play probability, distance, retrigger interval, the group's
// instance limit with stealing, the free-voice budget with priority
// stealing) before an instance starts. Once a frame Update advances every
// live instance and releases the finished ones nobody holds.
//
//   int iHandle = -1;
//   Tolva_Sound_Event_System::PlayEvent(pxEvent, &iHandle, &xPosition, 1.0f, TOLVA_GUID_NONE, 1.0f);
//   if (!Tolva_Sound_Event_System::IsPlaying(iHandle)) Tolva_Sound_Event_System::FinishedWithHandle(iHandle);
//
// A test that only watches which events are played may install a recorder
// (s_pxPlaceholder): every entry point then goes to it instead.
//
// Threads: the main thread, and Update from the audio task (PlayEvent
// refuses while that runs); not locked.
#include "Tolva/Independent/Core/Tolva_Vector.h"
#include "Tolva/Independent/Sound/Tolva_Audio_VoiceID.h"

class Tolva_Audio_Voice;
class Tolva_Phonon;
class Tolva_Sound_Event;
class Tolva_Sound_Event_Instance;

class Tolva_Sound_Event_System
{
public:
    static constexpr int kiMaxInstances = 300;
    static constexpr unsigned int kuNoGuid = 999;

    // Creates the pool and the handle list, and takes message 205 (event
    // hash, position) from the network: the event plays there (nowhere for
    // 0,0,0), for no owner. The audio systems' start-up calls it.
    static void Initialise();
    // Stops every live instance; the pool stays.
    static void Reset();
    // Stops every live instance, then destroys the pool and the storage's events.
    static void Shutdown();
    // Once a frame, from the audio update.
    static void Update();
    static constexpr unsigned short kusMsgPlayEvent = 205;

    class Placeholder
    {
    public:
        virtual ~Placeholder() = default;
        virtual void PlayEvent(Tolva_Sound_Event const* pxEvent, int* piHandle, Tolva_Vector_3 const* pxPosition,
                               float fVolumeScale, unsigned int uGuid, float fPitchScale) = 0;
        virtual bool IsPlaying(int iHandle) = 0;
        virtual void Release(int iHandle) = 0;
        virtual void Stop(int iHandle, float fFade, bool bFlag) = 0;
        virtual void SetPosition(int, Tolva_Vector_3 const&) {}
        virtual void SetVolumeScale(int, float) {}
        virtual float GetVolumeScale(int) { return 1.0f; }
        virtual void SetPitchScale(int, float) {}
        // Preparing hands out nothing unless a recorder does.
        virtual void PrepareEvent(Tolva_Sound_Event const*, int* piHandle, Tolva_Vector_3 const*, unsigned int)
        {
            if (piHandle)
                *piHandle = -1;
        }
        virtual void PlayPreparedEvent(int) {}
        virtual bool IsLooping(int) { return false; }
        virtual int CreatePhononInstance(Tolva_Phonon const*) { return -1; }
        virtual void TriggerPhononInstanceEventPlay(int, Tolva_Phonon const*) {}
    };
    static Placeholder* s_pxPlaceholder;

    // The voices the controllers play through; by default the audio
    // system's. Tests and benches install their own (null puts the default back).
    class Neighbours
    {
    public:
        virtual ~Neighbours() = default;
        virtual Tolva_Audio_VoiceID CreateVoice(unsigned int uWaveHash, unsigned int uMusicType, float fStartOffset,
                                                unsigned int uParameter, bool bStreamed);
        virtual Tolva_Audio_Voice* GetVoice(Tolva_Audio_VoiceID xVoice);
        virtual void DestroyVoice(Tolva_Audio_VoiceID& rxVoice);
        virtual int GetNumFreeVoices();
    };
    static void SetNeighbours(Neighbours* pxNeighbours);
    static Neighbours& GetNeighbours();

    // Starts an instance at the position (none for null), for the guid (999
    // none), with the volume and pitch scales. With a handle pointer the
    // instance's handle is stored there on success only (the variable keeps
    // its value when nothing starts) and the caller must release it; without
    // one the instance releases itself when it ends.
    static void PlayEvent(Tolva_Sound_Event const* pxEvent, int* piHandle, Tolva_Vector_3 const* pxPosition,
                          float fVolumeScale, unsigned int uGuid, float fPitchScale);
    // Takes and sets up an instance without starting it; the handle or -1.
    static void PrepareEvent(Tolva_Sound_Event const* pxEvent, int* piHandle, Tolva_Vector_3 const* pxPosition, unsigned int uGuid);
    static void PlayPreparedEvent(int iHandle, Tolva_Vector_3 const* pxPosition);
    // Whether the instance still plays; false for -1.
    static bool IsPlaying(int iHandle);
    static bool IsRangeCulled(int iHandle);
    static bool IsLooping(int iHandle);
    static unsigned int GetSoundEventHashID(int iHandle);
    // Gives the handle back and sets it to -1: an endless instance stops at
    // once, a one-shot plays to its end.
    static void FinishedWithHandle(int& riHandle);
    // Fades the instance out (below 0: the event's fade-out time; 0: at
    // once), optionally with its outro, and sets the handle to -1.
    static void Stop(int& riHandle, float fFade, bool bPlayOutro);
    static void ReleaseActiveEventHandle(int iHandle);

    static void UpdatePosition(int iHandle, Tolva_Vector_3 const& rxPosition);
    static void SetPosition(int iHandle, Tolva_Vector_3 const& rxPosition) { UpdatePosition(iHandle, rxPosition); }
    static void SetVolumeScale(int iHandle, float fScale);
    static void SetPitchScale(int iHandle, float fScale);
    // 1 for -1 or before Initialise.
    static float GetVolumeScale(int iHandle);
    static float GetPitchScale(int iHandle);
    static float GetOuterRadius(int iHandle);
    static void GetActiveEvents(unsigned int& ruInUse, unsigned int& ruMaximum);
    // Voices the instances hold.
    static unsigned int GetNumActiveVoices();

    // The play decision without stopping anything: true when it would be refused.
    static bool ShouldCullEvent(Tolva_Sound_Event const* pxEvent, Tolva_Vector_3 const* pxPosition, unsigned int uUnused);
    // Whether listener 0 is active and strictly within the radius of the position.
    static bool IsSphereInRange(Tolva_Vector_3 const& rxPosition, float fRadius);

    static unsigned int GetNumActiveInstances(unsigned int uGroupHash);
    static Tolva_Sound_Event_Instance* GetOldestStoppableInstance(unsigned int uGroupHash);
    static Tolva_Sound_Event_Instance* GetFarthestStoppableInstance(unsigned int uGroupHash);
    static bool StopOldestInstance(unsigned int uGroupHash);
    static bool StopFarthestInstance(unsigned int uGroupHash);
    static void StopInstance(Tolva_Sound_Event_Instance* pxInstance);
    static void StopInstanceByIndex(int iIndex);
    static bool StopLowestPriorityInstance(unsigned char ucPriority);
    static unsigned int GetNumberOfLowerPriorityInstances(unsigned char ucPriority);
    static int GetLowestPriorityInstanceIndex(unsigned char ucPriority);
    static void AddToActiveInstanceCount(Tolva_Sound_Event_Instance const* pxInstance);
    static void RemoveFromActiveInstanceCount(Tolva_Sound_Event_Instance const* pxInstance);

    // Ambient emitters: a handle without a play decision (-1 when none),
    // a (re)start from the emitter, and parameter changes (none are followed).
    static int CreatePhononInstance(Tolva_Phonon const* pxPhonon);
    static void TriggerPhononInstanceEventPlay(int iHandle, Tolva_Phonon const* pxPhonon);
    static void UpdatePhononInstanceParameters(int, Tolva_Phonon const*) {}

    static void TraverseActiveEventHandleList(void (*pfnVisit)(int));
    static void DumpInstancesToLogFile() {}
    // The instance of a handle, null for handles outside the pool.
    static Tolva_Sound_Event_Instance* GetInstance(int iHandle);

    // The callback through which played sound events register with the
    // game's AI (guid, position or null, the event's registry type, its
    // outer radius), and whether culled plays still do; the AI system sets
    // both at its start and clears them at its end.
    typedef void (*SoundRegistryFn)(unsigned int uGuid, Tolva_Vector_3 const* pxPosition, unsigned int uType, float fRadius);
    static void SetSoundRegistry(SoundRegistryFn pfnRegistry, bool bIgnoresCulling)
    {
        s_pfnSoundRegistryFn = pfnRegistry;
        s_bSoundRegistryIgnoresCulling = bIgnoresCulling;
    }
    static SoundRegistryFn GetSoundRegistryFn() { return s_pfnSoundRegistryFn; }
    static bool SoundRegistryIgnoresCulling() { return s_bSoundRegistryIgnoresCulling; }

    // The default maximum instances of sound events (set by the "SDGS"
    // chunk; 0 until one has, which means no limit).
    static inline unsigned int s_uDefaultMaxInstances = 0;
    // Metres per second, for the distance delay; at or below 0 nothing is delayed.
    static inline float s_fPosDelaySpeedOfSound = 340.0f;

private:
    friend class Tolva_Sound_Event_Instance;
    // A counted instance's main event (re)started: its group notes the start time.
    static void ActiveInstanceRestarted(Tolva_Sound_Event_Instance const* pxInstance);
    // An instance of the pool is played: the frame's update visits it again.
    static void InstancePlayed(Tolva_Sound_Event_Instance const* pxInstance);
    static bool ShouldCullEvent_Internal(Tolva_Sound_Event const* pxEvent, Tolva_Vector_3 const* pxPosition, bool bAllowStop);
    static void ReleaseHandle(int iHandle);
    static void StopEverything();
    static void CreatePool();

    static inline SoundRegistryFn s_pfnSoundRegistryFn = nullptr;
    static inline bool s_bSoundRegistryIgnoresCulling = false;
};

namespace Tolva_Sound_Event_Lookup
{
Tolva_Sound_Event const* FindEvent_CalledByMacro(unsigned int uHash, bool bUnused);
}
