#pragma once
// Tolva_CSM: the sun's cascaded shadow maps. Four maps, each covering a
// sphere around a slice of the view (radii 2.66, 12 and 50, the last 0.75 x
// the sun's range), or, when the platform asks for it, a last map fixed over
// the whole level. Each frame Update builds the cascade volumes and starts
// the environment task, which sorts the strips into the cascades and
// measures how far towards the sun their casters reach; the shadow system's
// task does the same for animated objects (UpdateObjects). At lighting time
// CreateShadowMaps fixes each cascade's depth range and builds its
// orthographic matrix, snapped to whole texels, for the device side.
//
//   Tolva_CSM::Update();                 // frame step, after visibility
//   ...                                  // the shadow system's task runs
//   Tolva_CSM::CreateShadowMaps();       // deferred-shading render step
//   const Tolva_AMatrix4x4* pxMaps = Tolva_CSM::GetShadowMatrices();
//
// Depths are along the light: a point p has depth p.L; a cascade's near and
// far clips are relative to its sphere centre.
//
// Threads: main thread, except UpdateObjects (the shadow system's task),
// CullAABBAgainstMaps (instance culling workers, between Update and
// CreateShadowMaps) and the environment task's instances.
#include <atomic>
#include <cstdint>

class Tolva_Animation;
class Tolva_AMatrix4x4;
class Tolva_CSM_Culling;
class Tolva_OBB;
class Tolva_Photon;
class Tolva_Task;
class Tolva_Vector_3;
namespace mtl
{
class Device;
}

class Tolva_CSM
{
public:
    static constexpr unsigned int s_uNumMaps = 4;
    static constexpr unsigned int kuMaxObjectShadows = 1536;
    static constexpr float s_fExtraFrustumDepth = 250.0f;
    // Objects smaller than this radius stay out of the last cascade they could reach.
    static constexpr float kfSmallObjectRadius = 2.0f;
    static constexpr unsigned int kuCSMSwitch = 21;  // "Render.Enable.CSM"

    // An animated caster of this frame: drawn into cascade i when
    // aucCascades[i] is 1.
    struct ObjectShadow
    {
        ObjectShadow* pxNext = nullptr;
        Tolva_Animation* pxAnimation = nullptr;
        uint8_t aucCascades[s_uNumMaps] = {};
    };

    static void Initialise();
    static void Reset();
    static void Shutdown();
    static void Update();
    static void CreateShadowMaps();
    static void UpdateObjects();

    static void AddAnimation(Tolva_Animation* pxAnimation);
    static void RemoveAnimation(Tolva_Animation* pxAnimation);
    static const ObjectShadow* GetFirstObjectShadow();
    static unsigned int GetNumObjectShadows();

    static unsigned int CullAABBAgainstMaps(const Tolva_Vector_3& xCentre, const Tolva_Vector_3& xHalfExtent,
                                            float& rfNearDepth, unsigned int uCascades);
    static bool UpdateThisFrame(unsigned int uCascade);
    static float GetBoundingSphereRadius(unsigned int uCascade);
    static const Tolva_Vector_3& GetBoundingSphereCentre(unsigned int uCascade);
    static const Tolva_OBB& GetCullingOBB(unsigned int uCascade);
    static float GetNearClip(unsigned int uCascade);
    static float GetFarClip(unsigned int uCascade);
    static const Tolva_AMatrix4x4* GetShadowMatrices();
    static float GetSeamScaleXY() { return 0.993f; }
    static float GetSeamScaleZ() { return 0.997f; }
    static void GetSeamScaleMatrix(Tolva_AMatrix4x4& rxOut);
    static void SetShadowDir(const Tolva_Vector_3& xDirection);
    static const Tolva_Vector_3& GetShadowDir();
    static float GetStrength() { return s_fStrength; }
    static float GetMaxDistance() { return s_fMaxDistance; }
    static const Tolva_Photon* GetActiveSun() { return s_pxActiveSunPhoton; }
    static bool IsLevelSizedLastMapUsed() { return s_bUseLevelSizedLastMap; }
    // Also read by the particle task (the last cascade it binds) while the
    // main thread makes this frame's maps, where it turns true.
    static bool IsLevelSizedLastMapAvailable() { return s_bLevelSizedLastMapAvailable.load(std::memory_order_relaxed); }
    static unsigned int GetGenerateLevelSizedLastMapCounter() { return s_uGenerateLevelSizedLastMapCounter; }
    // Restarts the level-sized map's generation (static instances changed).
    static void RegenerateLevelSizedLastMap() { s_uGenerateLevelSizedLastMapCounter = s_uNumberOfFramesToGenerateLevelSizedLastMap; }
    // The cascades environment strip uStrip was sorted into this frame (bit
    // i: cascade i); 0 past the strips.
    static uint8_t GetStripCascadeMask(unsigned int uStrip);
    // The strips [rBegin, rEnd) instance k of T environment task instances
    // takes out of N: T contiguous runs, the first one also taking the N mod
    // T left over.
    static void GetEnvironmentRun(unsigned int k, unsigned int T, unsigned int N, unsigned int& ruBegin,
                                  unsigned int& ruEnd);
    // Task instances of the environment update in use.
    static unsigned int GetEnvironmentTaskInstances();
    static const Tolva_CSM_Culling& GetCulling();
    // The instance system's cascade stream task (made at Initialise; null
    // before and after shutdown): the cascade pass chains its instance
    // recording after it.
    static Tolva_Task* GetUpdateCSMInstanceStreamTask();

    // Platform half: opens and closes the recording of shadow-casting
    // instances around the frame's update.
    static void Platform_StartRenderCSMInstances();
    static void Platform_EndRenderCSMInstances();
    // Makes sure the frame's shadow work has been submitted before the frame
    // is presented.
    static void Platform_EnsureSubmitted();
    // Recreates the cascaded shadow maps at the given size.
    static void Platform_ChangeTextureSize(unsigned int uSize);
    static void Platform_Initialise();
    static void Platform_Reset();
    static void Platform_Shutdown();
    static void Platform_CreateShadowMaps();
    // Device memory of the cascade targets at the hardware's highest shadow detail.
    static uint32_t CalculateRenderTargetMemoryUsage(mtl::Device const& xDevice);
    static inline unsigned int s_uTextureSize = 0;

    static void Test_Reset();

private:
    friend struct Tolva_CSMTestAccess;

    static inline bool s_bUseLevelSizedLastMap = false;
    static inline unsigned int s_uNumberOfFramesToGenerateLevelSizedLastMap = 0;
    static inline unsigned int s_uGenerateLevelSizedLastMapCounter = 0;
    static inline std::atomic<bool> s_bLevelSizedLastMapAvailable{false};
    static inline Tolva_Photon* s_pxActiveSunPhoton = nullptr;
    static inline float s_fStrength = 1.0f;
    static inline float s_fMaxDistance = 200.0f;

    static void EnvironmentTask(unsigned int uStart, unsigned int uCount, unsigned int uTotal, void* pUser);
};
