#pragma once
// Tolva_Shadow_System: shadows. Life-cycle entry points only; the system itself is still to be built here.
//
// Threads: main thread only (the engine's life cycle and frame steps).

class Tolva_Animation;
class Tolva_RenderPhotonData;

class Tolva_Shadow_System
{
public:
    static void Initialise() {}
    static void Reset() { s_uNumRecordedCasters = 0; }
    static void Shutdown() {}

    // Whether the system is up, and its largest shadow-map size.
    static inline bool s_bInitialised = false;
    static inline unsigned int s_uMaxShadowTextureSize = 2048;

    // Dynamic-light shadows: whether they are on, the wait for the system's
    // own update task (it reads last frame's light records), and the caster
    // searches run for each record by the light-list caster tasks. The
    // searches find nothing until the system is built.
    static inline bool s_bShadowsEnabled = true;
    static void WaitForUpdateTask() {}
    static void FindShadowCastersForPhoton(Tolva_RenderPhotonData&) {}
    static void FindShadowCastersForProjector(Tolva_RenderPhotonData&) {}

    // Animated casters: until the system is built, registrations are only
    // recorded (animation and shadow flags, up to 2048 until Reset) and a
    // destroyed animation leaves the record.
    static void RegisterShadowCaster(Tolva_Animation* pxAnimation, unsigned int uFlags)
    {
        if (pxAnimation && s_uNumRecordedCasters < kuMaxRecordedCasters)
            s_axRecordedCasters[s_uNumRecordedCasters++] = {pxAnimation, uFlags};
    }
    static void RemoveShadowCaster(Tolva_Animation const* pxAnimation)
    {
        unsigned int uKept = 0;
        for (unsigned int i = 0; i < s_uNumRecordedCasters; ++i)
            if (s_axRecordedCasters[i].pxAnimation != pxAnimation)
                s_axRecordedCasters[uKept++] = s_axRecordedCasters[i];
        s_uNumRecordedCasters = uKept;
    }
    struct RecordedCaster
    {
        Tolva_Animation* pxAnimation;
        unsigned int uShadowFlags;
    };
    static unsigned int GetNumberOfShadowCasters() { return s_uNumRecordedCasters; }
    static RecordedCaster const& GetShadowCaster(unsigned int uIndex) { return s_axRecordedCasters[uIndex]; }

private:
    static constexpr unsigned int kuMaxRecordedCasters = 2048;
    static inline RecordedCaster s_axRecordedCasters[kuMaxRecordedCasters] = {};
    static inline unsigned int s_uNumRecordedCasters = 0;
};
