#pragma once
// Tolva_Shadow_System: which animated objects, environment strips and static
// instances throw shadows from which dynamic lights.
//
// Each frame the cascade update submits the system's update task, which
// collects the animated objects that want to cast shadows
// (RegisterShadowCaster, up to 2,048) and runs the cascades' object pass.
// The deferred-shading caster tasks then call FindShadowCastersForPhoton /
// FindShadowCastersForProjector once per visible shadowed light record; an
// animated caster keeps the four lights that light it most strongly, changed
// under one mutex because several lights reach the same caster at once.
//
//   Tolva_Shadow_System::SubmitUpdateTask();            // once a frame
//   Tolva_Shadow_System::WaitForUpdateTaskFinish();     // before reading casters
//   Tolva_Shadow_System::FindShadowCastersForPhoton(&rxRecord);
//
// Life cycle: Initialise / Reset / ResetBeforeLoad / Shutdown (engine order).
// An animation that is destroyed waits for the update task and leaves the
// caster array and the cascades (AnimationDestroyed). Light records filled
// this frame still name it: animations are destroyed between frames.
//
// Threads: life cycle, SubmitUpdateTask, the waits and AnimationDestroyed
// on the main thread; RegisterShadowCaster inside the update task; the
// caster searches on any worker, one light record per call.
#include <cstdint>

class Tolva_Animation;
class Tolva_Bounding_Box;
class Tolva_Cutscene;
class Tolva_RenderPhotonData;
class Tolva_Vector_3;

// One registered animated caster and the (at most four) lights it shadows.
struct Tolva_ShadowCaster
{
    static constexpr uint32_t kuMaxLights = 4;

    Tolva_Animation* m_pxAnimation = nullptr;
    uint32_t m_uMaximumLights = kuMaxLights;
    uint32_t m_uLightCount = 0;
    Tolva_RenderPhotonData* m_apxLights[kuMaxLights] = {};
    float m_afScores[kuMaxLights] = {};

    // Whether the shadow this caster throws from a light at xLightPosition
    // reaching fRange can be seen by the current camera.
    bool CastsVisibleShadow(const Tolva_Vector_3& xLightPosition, float fRange) const;
    // Keeps the light when fewer than four are held or when it scores above
    // the lowest held one (which it replaces, in both records).
    void AddLight(Tolva_RenderPhotonData* pxRecord, float fScore);
};
static_assert(sizeof(void*) != 8 || sizeof(Tolva_ShadowCaster) == 64, "a caster is 64 bytes");

// The search functors, one per kind of light (an omni light reaches what
// lies within its range, a projector what its frustum holds); each call
// operator tests one candidate and adds it to the record.
template <bool bProjector>
class Tolva_ShadowCullingFunctor
{
public:
    explicit Tolva_ShadowCullingFunctor(Tolva_RenderPhotonData* pxRecord) : m_pxRecord(pxRecord) {}
    void operator()(Tolva_ShadowCaster& rxCaster) const;
    void operator()(unsigned int uStrip) const;
    void operator()(unsigned int uFirstInstance, unsigned int uCount, const Tolva_Bounding_Box& xLeafBox) const;

private:
    bool Reaches(const Tolva_Vector_3& xCentre, float fRadius) const;
    bool Reaches(const Tolva_Bounding_Box& xBox) const;

    Tolva_RenderPhotonData* m_pxRecord;
};
using Tolva_PhotonShadowCullingFunctor = Tolva_ShadowCullingFunctor<false>;
using Tolva_ProjectorShadowCullingFunctor = Tolva_ShadowCullingFunctor<true>;

class Tolva_Shadow_System
{
public:
    static constexpr unsigned int kuMaxShadowCasters = 2048;
    // RegisterShadowCaster flags.
    static constexpr unsigned int kuNotInCascades = 0x20000000u;
    static constexpr unsigned int kuNotForLights = 0x40000000u;
    static constexpr unsigned int kuShadowsSwitch = 6;  // "Render.Enable.Shadows"

    static void Initialise();
    static void Reset();
    static void ResetBeforeLoad();
    static void Shutdown();

    // Light shadows on (shadow detail above 0) and the render switch on.
    static bool AreShadowsEnabled();

    static void RegisterShadowCaster(Tolva_Animation* pxAnimation, unsigned int uFlags);
    static void SubmitUpdateTask();
    static void WaitForUpdateTaskFinish();
    // The update task's body (run here when there is no task).
    static void UpdateTask();

    static void FindShadowCastersForPhoton(Tolva_RenderPhotonData* pxRecord);
    static void FindShadowCastersForProjector(Tolva_RenderPhotonData* pxRecord);
    static unsigned int GetShadowScreenSizeResolution(const Tolva_RenderPhotonData&, unsigned int uResolution)
    {
        return uResolution;
    }

    static unsigned int GetNumberOfShadowCasters();
    // Null past the count.
    static Tolva_ShadowCaster* GetShadowCaster(unsigned int uIndex);
    static void RenderStats() {}
    static void Traverse_RenderCutsceneShadows(unsigned int, Tolva_Cutscene** ppxCutscene);

    // Three-way order of two packed environment casters by their index bits.
    static int SortEnvShadowCasters(const void* pA, const void* pB);

    // Waits for the update task, then drops the animation from this frame's
    // casters and from the cascades.
    static void AnimationDestroyed(Tolva_Animation* pxAnimation);

    // Whether the system is up, the largest light shadow-map size and
    // whether light shadows are on (the light shadow maps set the last two
    // from the shadow-detail option).
    static inline bool s_bInitialised = false;
    static inline unsigned int s_uMaxShadowTextureSize = 512;
    static inline bool s_bRenderEnable = true;

    static void Test_Reset();

private:
    // Make and drop the light shadow maps (this platform's half).
    static void Platform_Initialise();
    static void Platform_Reset() {}
    static void Platform_Shutdown();
};
