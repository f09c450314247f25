#pragma once
// Tolva_Sound_Event_System: playing instances of sound events, by handle
// (-1: none). Until the sound system is built here, its entry points pass
// their calls to an installed placeholder (tests install a recording one);
// without one nothing plays and no handle is given out.
//
//   int iHandle = -1;
//   Tolva_Sound_Event_System::PlayEvent(pxEvent, &iHandle, &xPosition, 1.0f, TOLVA_GUID_NONE, 1.0f);
//   if (!Tolva_Sound_Event_System::IsPlaying(iHandle)) Tolva_Sound_Event_System::FinishedWithHandle(iHandle);
//
// Threads: main thread only; install the placeholder before anything plays.
#include "Tolva/Independent/Core/Tolva_Vector.h"

class Tolva_Sound_Event;

class Tolva_Sound_Event_System
{
public:
    // Takes message 205 (event hash, position) from the network: the event
    // plays there (nowhere for 0,0,0), for no owner. The audio systems'
    // start-up calls it.
    static void Initialise();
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
        // Moving and re-levelling a playing instance; placeholders that do
        // not follow them may ignore both.
        virtual void SetPosition(int, Tolva_Vector_3 const&) {}
        virtual void SetVolumeScale(int, float) {}
        virtual float GetVolumeScale(int) { return 1.0f; }
    };

    // Starts an instance at the position (none for null), for the guid (999
    // none), with the volume and pitch scales. With a handle pointer the
    // instance's handle is stored there (-1 when nothing started) and the
    // caller must release it; without one the instance releases itself.
    static void PlayEvent(Tolva_Sound_Event const* pxEvent, int* piHandle, Tolva_Vector_3 const* pxPosition,
                          float fVolumeScale, unsigned int uGuid, float fPitchScale)
    {
        if (piHandle)
            *piHandle = -1;
        if (s_pxPlaceholder && pxEvent)
            s_pxPlaceholder->PlayEvent(pxEvent, piHandle, pxPosition, fVolumeScale, uGuid, fPitchScale);
    }
    // Whether the instance still plays; false for -1.
    static bool IsPlaying(int iHandle) { return iHandle != -1 && s_pxPlaceholder && s_pxPlaceholder->IsPlaying(iHandle); }
    // Releases the handle (stopping the instance if it still plays) and sets it to -1.
    static void FinishedWithHandle(int& riHandle)
    {
        if (riHandle != -1 && s_pxPlaceholder)
            s_pxPlaceholder->Release(riHandle);
        riHandle = -1;
    }
    // Fades the instance out, releases the handle and sets it to -1; nothing for -1.
    static void Stop(int& riHandle, float fFade, bool bFlag)
    {
        if (riHandle == -1)
            return;
        if (s_pxPlaceholder)
            s_pxPlaceholder->Stop(riHandle, fFade, bFlag);
        riHandle = -1;
    }

    static void SetPosition(int iHandle, Tolva_Vector_3 const& rxPosition)
    {
        if (iHandle != -1 && s_pxPlaceholder)
            s_pxPlaceholder->SetPosition(iHandle, rxPosition);
    }
    static void SetVolumeScale(int iHandle, float fScale)
    {
        if (iHandle != -1 && s_pxPlaceholder)
            s_pxPlaceholder->SetVolumeScale(iHandle, fScale);
    }
    // 0 for -1 or when nothing plays.
    static float GetVolumeScale(int iHandle) { return iHandle != -1 && s_pxPlaceholder ? s_pxPlaceholder->GetVolumeScale(iHandle) : 0.0f; }
    // Whether a sphere of that radius around the position holds an active
    // listener; never for a radius that is not above 0.
    static bool IsSphereInRange(Tolva_Vector_3 const& rxPosition, float fRadius);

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

    static Placeholder* s_pxPlaceholder;
    // The default maximum instances of sound events (set by the "SDGS"
    // chunk; 0 until one has).
    static inline unsigned int s_uDefaultMaxInstances = 0;

private:
    static inline SoundRegistryFn s_pfnSoundRegistryFn = nullptr;
    static inline bool s_bSoundRegistryIgnoresCulling = false;
};
