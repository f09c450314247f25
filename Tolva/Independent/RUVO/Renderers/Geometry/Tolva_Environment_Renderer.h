#pragma once
// Tolva_Environment_Renderer: the environment geometry renderer's front. It
// keeps the level's strips (from the environment chunk), a per-strip
// material cache, a box tree over the strips and one visibility byte per
// strip; once a frame its render task finds the strips the camera sees
// (frustum planes, then the occlusion test, each visible branch re-tested
// only every 15 to 25 frames) and walks them, render group by render group,
// through the Platform_ hooks (the renderer core's half,
// Tolva_RUVO_Environment_Renderer). It also draws strips into shadow maps
// and works out how urgently the visible strips' textures are needed.
//
// Strips are stored grouped: opaque, solid alpha (alpha-tested), decal,
// transparent, water, each group one contiguous run; the group of a strip
// follows from its material. A level whose strips break that order is
// refused at load.
//
// Life cycle: Initialise (engine start-up) creates the render task and its
// follow-up, the texture-priority task; Reset (per level) waits for them and
// frees the strips; Shutdown also destroys the tasks. Frame: Start_Render
// (update half, after the graphics options) submits the render task when the
// frame render data is valid, End_Render (after the camera shakes) waits for
// it. Passes: visibility, opaque, decals, then water and transparent.
//
// Expected calling order per pass: Platform_PreRenderSetup, one strip hook
// per visible strip (Platform_RenderOpaqueStrip in the opaque pass,
// Platform_PerStripRender otherwise) with the buffer binds whenever the
// strip's buffers change, then Platform_PostRenderCleanup. Water:
// Platform_RenderWaterSetup, Platform_RenderWaterStrip per visible water
// strip (with screen-space water reflections on), Platform_RenderWaterCleanup.
//
// Threads: main thread (life cycle, frame steps, installing strips and
// irradiance hashes; the loader's thread prepares a level's strips and
// hashes, see SetStripInformation and SetIrradianceTextureHashes);
// the render task and its follow-up on workers between Start_Render and
// End_Render; the shadow passes and GetMaterial from several workers at once
// (the material cache publishes each entry's material before its hash, so a
// reader that finds the hash finds that hash's material; nothing locks).
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "Tolva/Independent/RUVO/Renderers/Geometry/Tolva_EnvironmentRenderer_Strip.h"
#include "Tolva/Independent/Rendering/Tolva_MaterialCacheSlot.h"

class Tolva_ReaderGate;
class Tolva_RecordReader;
class Tolva_StaticBVH;
class Tolva_RenderPhotonData;
class Tolva_AMatrix4x4;
class Tolva_Task;
class Tolva_Task_Function;
struct Tolva_MaterialResponse;
class Tolva_Environment_RendererTestAccess;

class Tolva_Environment_Renderer
{
public:
    enum TOLVA_ENV_RENDER_TYPE : uint32_t
    {
        TOLVA_ENV_RENDER_OPAQUE = 0,
        TOLVA_ENV_RENDER_TRANSPARENT = 1,
        TOLVA_ENV_RENDER_DECALS = 2,
        TOLVA_ENV_RENDER_DEPTH = 3,   // depth pre-pass and shadow maps
        TOLVA_ENV_RENDER_WATER = 4,   // binds buffers for the water pass
    };
    enum TOLVA_ENV_VERTEX_TYPE : uint32_t
    {
        TOLVA_ENV_VERTEX_LIT = 0,
        TOLVA_ENV_VERTEX_WATER = 1,
        TOLVA_ENV_VERTEX_SHADOW = 2,
        TOLVA_ENV_VERTEX_ALPHATEST = 3,
        TOLVA_ENV_VERTEX_ZPREPASS = 4,
    };
    // A group's first or end index when it has none.
    static constexpr uint32_t kuNoStrip = 0xFFFFFFFFu;
    // Strip flags bit 0: casts no sun shadow, left out of the level bounds.
    static constexpr uint32_t kuStripFlagNoSunShadow = 1u;
    using Material = Tolva_MaterialResponse const*;

    static void Initialise();
    static void Reset();
    static void Shutdown();
    // The work happens in the render task: these do nothing.
    static void Update() {}
    static void RenderOpaque() {}
    static void RenderTransparent() {}
    static void UpdateVisibilityOfStrips() {}
    // Frame steps.
    static void Start_Render();
    static void End_Render();

    // Loading. False, with a console line, when the strips' render groups
    // (from their materials as loaded now) are not contiguous runs in the
    // order opaque, solid alpha, decal, transparent, water.
    static bool VerifyStripGroups(std::vector<Tolva_EnvironmentRenderer_Strip> const& rxStrips);
    // What the device side keeps with a set of strips (its buffers): made
    // where the strips are read, installed with them on the main thread.
    class StripCompanion
    {
    public:
        virtual ~StripCompanion() = default;
        virtual void Install() = 0;
    };
    // Takes the level's strips (checked by the chunk reader: buffers, ranges
    // and groups), builds the material cache, the visibility bytes and the
    // box tree. False (strips as they were) when the tree cannot be built.
    // On the main thread the strips (and pxWith) replace the current ones at
    // once. On another thread (the loader's, while frames go on) they are
    // only prepared: the main thread installs them at its next
    // InstallPreparedStrips, and every reader sees the old strips until then
    // (a set prepared later replaces one still waiting). The loader never
    // waits on the render tasks, which the main thread owns.
    static bool SetStripInformation(std::vector<Tolva_EnvironmentRenderer_Strip>&& rxStrips,
                                    std::unique_ptr<StripCompanion> pxWith = nullptr);
    // Main thread, at the start of Start_Render (no task of this frame reads
    // the strips yet): installs a set prepared on another thread, after the
    // last render task and its follow-up and behind the gate, and the
    // irradiance hashes given on another thread. False when no set waited.
    static bool InstallPreparedStrips();
    static bool HasPreparedStrips();
    // Closed while the strips are replaced or dropped: the cascade shadows'
    // environment task and the cascade update read the strips inside it.
    static Tolva_ReaderGate& GetStripGate();
    // Waits for the render task, then drops the strips and everything made
    // from them, and a set still waiting (the irradiance hashes stay).
    // Main thread.
    static void FreeStripInformation();
    // u32 count, then that many u32 hashes; false (hashes unchanged) when the
    // count does not fit or the record is cut short. Taken as
    // SetIrradianceTextureHashes takes them.
    static bool ReadIrradianceTextureHashes(Tolva_RecordReader& rxIn);
    // The level's irradiance hashes (the render task reads them): on the
    // main thread at once; on another thread they wait, as prepared strips
    // do, for the main thread's next InstallPreparedStrips (a list given
    // later replaces one still waiting, so the load's last list wins
    // whenever the frame point falls). FreeStripInformation keeps a waiting
    // list; Reset drops it.
    static void SetIrradianceTextureHashes(std::vector<unsigned int>&& rxHashes);
    // The hash, or 0 when the list is absent or the index out of range.
    static unsigned int GetIrradianceTextureHash(unsigned int uIndex);

    // Queries (any thread while no load runs).
    static unsigned int GetNumberOfStrips() { return s_uNumberOfStrips; }
    static bool IsStripVisibleFromCurrentCamera(unsigned int uStrip);
    static void MarkStripAsVisible(unsigned int uStrip);
    // 0 for an index at or beyond the strip count.
    static unsigned int GetNumberOfIndices(unsigned int uStrip);
    static unsigned int GetNumberOfVertices(unsigned int uStrip);
    // The strip's material (layer 0) or second material (layer 1) through
    // the cache; null for a strip or layer out of range or when the material
    // system has no material for the hash (nor a "default").
    static Material GetMaterial(unsigned int uStrip, unsigned int uLayer);
    // The strips' tree (an empty one without strips).
    static Tolva_StaticBVH const& GetPrimitivesBVH();
    // One byte per strip, bit i: the strip falls in sun cascade i (written
    // by the cascade update, one thread per strip); null without strips.
    static unsigned char* GetStripCSMVisibility() { return s_pucStripCSMVis.get(); }
    // Strips drawn by every pass since the render task began this frame's run.
    static uint32_t GetNumberOfStripsRendered() { return s_uNumberOfStripsRendered.load(std::memory_order_relaxed); }
    static bool IsStripInformationGathered() { return s_bStripInformationGathered; }
    static uint32_t GetNumOpaqueStrips() { return s_uNumOpaqueStrips; }
    static uint32_t GetNumSolidAlphaStrips() { return s_uNumSolidAlphaStrips; }
    static uint32_t GetNumDecalStrips() { return s_uNumDecalStrips; }
    static uint32_t GetNumTransparentStrips() { return s_uNumTransparentStrips; }
    static uint32_t GetNumWaterStrips() { return s_uNumWaterStrips; }
    static uint32_t GetFirstSolidAlphaStrip() { return s_uFirstSolidAlphaStrip; }
    static uint32_t GetFirstDecalStrip() { return s_uFirstDecalStrip; }
    static uint32_t GetFirstTransDecalStrip() { return s_uFirstTransDecalStrip; }
    static uint32_t GetFirstTransparentStrip() { return s_uFirstTransparentStrip; }
    static uint32_t GetFirstWaterStrip() { return s_uFirstWaterStrip; }
    static uint32_t GetEndSolidAlphaStrips() { return s_uEndSolidAlphaStrips; }
    static uint32_t GetEndDecalStrips() { return s_uEndDecalStrips; }
    static uint32_t GetEndTransparentStrips() { return s_uEndTransparentStrips; }
    static uint32_t GetEndWaterStrips() { return s_uEndWaterStrips; }
    static bool IsEnvironmentZPrePassed() { return s_bEnvironmentZPrePassed; }

    // The render task's work, in order (public for the device layer and
    // tests; the task calls them).
    static void Thread_Render();
    // Recomputes the visibility bytes once per frame number.
    static void UpdateThisThread();
    static void GetStripOrderInformation();
    static void RenderEnvironment(uint32_t uType);
    // Called by the device layer before the geometry-buffer environment pass.
    static void RenderZPrePass();
    static void RenderWater();

    // Shadow passes (with the shadow command buffer current). The cube-map
    // pass answers whether a drawn strip has a non-zero word at offset 36.
    static bool RenderToShadowCubemap(Tolva_RenderPhotonData const& rxRecord, Tolva_AMatrix4x4* pxMatrix, int iFace);
    static void RenderToShadowProjector(Tolva_RenderPhotonData const& rxRecord, Tolva_AMatrix4x4* pxMatrix);
    static void RenderToCSMShadow(unsigned int uCascade, Tolva_AMatrix4x4* pxMatrix);

    // Texture priorities of the visible strips' materials, given by the
    // texture streamer's late update (the render task's follow-up). Each
    // texture's highest priority of the last pass is also kept here by
    // texture index.
    static void SetTexturePriorities();
    static uint32_t GetTexturePriority(int iTextureIndex);
    // Beyond this distance (times the LOD multiplier over the camera zoom,
    // at least 1) strips give their textures no priority.
    static void SetTextureLoadingDistance(float fDistance) { s_fTextureLoadingDistance = fDistance; }
    static float GetTextureLoadingDistance() { return s_fTextureLoadingDistance; }
    // The task submitted when the render task completes; null: the texture
    // streamer's late update.
    static void SetRenderTaskFollowUp(Tolva_Task* pxTask) { s_pxRenderTaskFollowUp = pxTask; }

    // Shutdown, then every setting back to its start-up value.
    static void Test_Reset();

    static inline std::vector<unsigned int> s_xIrradianceTextureHashes;

    // The level's strips (SetStripInformation), its water strips (once the
    // strip order is gathered) and those visible this frame (RenderWater),
    // and whether refractive strips are visible this frame.
    static inline std::vector<Tolva_EnvironmentRenderer_Strip> s_axStrips;
    static inline std::vector<Tolva_EnvironmentRenderer_Strip const*> s_apxWaterStrips;
    static inline std::vector<Tolva_EnvironmentRenderer_Strip const*> s_apxVisibleWaterStrips;
    static inline bool s_bRefractiveStripsVisible = false;

    // The device layer's half (Tolva_Apple_Environment_Renderer.cpp).
    static bool Platform_PreRenderSetup(uint32_t uType);
    static void Platform_PassSpecificRenderSetup(uint32_t) {}
    static bool Platform_PerStripSetup(uint32_t, Material, Tolva_EnvironmentRenderer_Strip const*, uint32_t)
    {
        return true;
    }
    static void Platform_RenderOpaqueStrip(Tolva_EnvironmentRenderer_Strip const* pxStrip, Material pxFirst,
                                           Material pxSecond, Material& rpxLastFirst, Material& rpxLastSecond,
                                           uint32_t uIndex);
    static void Platform_PerStripRender(uint32_t uType, Tolva_EnvironmentRenderer_Strip const* pxStrip, Material pxFirst,
                                        Material pxSecond, Material& rpxLastFirst, Material& rpxLastSecond,
                                        uint32_t uIndex);
    static void Platform_PostRenderCleanup(uint32_t uType);
    static void Platform_BindIndexBuffer(uint32_t uIndex, uint32_t uType);
    static void Platform_BindVertexBuffer(uint32_t uIndex, uint32_t uType, uint32_t uVertexType);
    static bool Platform_ZPrePassSetup() { return false; }
    static void Platform_ZPrePassRender(Tolva_EnvironmentRenderer_Strip const*, uint32_t) {}
    static void Platform_ZPrePassCleanup() {}
    static bool Platform_ShadowPreRenderSetup(Tolva_RenderPhotonData const* pxRecord, Tolva_AMatrix4x4 const* pxMatrices,
                                              bool bCube);
    static bool Platform_ShadowSetupPass(uint32_t uVertexType, bool bCascade, Tolva_AMatrix4x4 const* pxMatrices);
    static void Platform_RenderShadowStrip(Tolva_EnvironmentRenderer_Strip const* pxStrip, Material pxMaterial,
                                           uint32_t uIndex, uint32_t uVertexType, bool bCascade);
    static void Platform_RenderShadowCleanup(bool = false, bool = false);
    static bool Platform_RenderWaterSetup();
    // True when the strip was drawn.
    static bool Platform_RenderWaterStrip(Tolva_EnvironmentRenderer_Strip const* pxStrip, Material pxFirst,
                                          Material pxSecond, uint32_t uIndex);
    static void Platform_RenderWaterCleanup();

private:
    friend class Tolva_Environment_RendererTestAccess;

    // One strip's cached lookups, one slot per layer.
    struct MaterialCacheEntry
    {
        Tolva_MaterialCacheSlot m_axLayers[2];
    };

    struct PreparedStrips;
    struct PreparedSlot;
    static PreparedSlot& GetPreparedSlot();
    static void Install(PreparedStrips&& rxSet);
    static void ReleaseStrips();
    static void WaitForReaderTasks();
    static void FreeStrips();
    static void ResetGroups();
    static Material LookUpMaterial(unsigned int uStrip, unsigned int uLayer, uint32_t uHash);
    static void Render_ZPrePassSolidAlphaTestStrips();
    static void RenderRange(uint32_t uType, uint32_t uFirst, uint32_t uEnd);
    static void RenderShadowCasters(Tolva_RenderPhotonData const& rxRecord, Tolva_AMatrix4x4* pxMatrix, int iFace,
                                    bool& rbWord36);

    static inline uint32_t s_uNumberOfStrips = 0;
    static inline std::unique_ptr<MaterialCacheEntry[]> s_pxEnvironmentStripsMaterialCache;
    static inline std::unique_ptr<unsigned char[]> s_pucStripVisibility;
    static inline std::unique_ptr<unsigned char[]> s_pucStripCSMVis;
    static inline uint32_t s_uNumStripsForVisibility = 0;
    static inline uint32_t s_uStripVisibilityQueryFrameCount = 0;
    static inline Tolva_StaticBVH* s_pxPrimitivesBVH = nullptr;
    static inline std::atomic<uint32_t> s_uNumberOfStripsRendered{0};
    static inline bool s_bStripInformationGathered = false;
    static inline bool s_bEnvironmentZPrePassed = false;
    static inline uint32_t s_uNumOpaqueStrips = 0;
    static inline uint32_t s_uNumSolidAlphaStrips = 0;
    static inline uint32_t s_uNumDecalStrips = 0;
    static inline uint32_t s_uNumTransparentStrips = 0;
    static inline uint32_t s_uNumWaterStrips = 0;
    static inline uint32_t s_uFirstSolidAlphaStrip = kuNoStrip;
    static inline uint32_t s_uFirstDecalStrip = kuNoStrip;
    static inline uint32_t s_uFirstTransDecalStrip = kuNoStrip;
    static inline uint32_t s_uFirstTransparentStrip = kuNoStrip;
    static inline uint32_t s_uFirstWaterStrip = kuNoStrip;
    static inline uint32_t s_uEndSolidAlphaStrips = kuNoStrip;
    static inline uint32_t s_uEndDecalStrips = kuNoStrip;
    static inline uint32_t s_uEndTransparentStrips = kuNoStrip;
    static inline uint32_t s_uEndWaterStrips = kuNoStrip;

    static inline float s_fTextureLoadingDistance = 30.0f;
    static inline std::vector<uint32_t> s_auTexturePriorities;
    static inline Tolva_Task* s_pxRenderTaskFollowUp = nullptr;
    static inline Tolva_Task_Function* g_pxRenderEnvironmentTask = nullptr;
    // Tests only: called by a cache fill between its two stores.
    static inline void (*s_pfnBetweenCacheStores)(unsigned int uStrip, unsigned int uLayer) = nullptr;
};
