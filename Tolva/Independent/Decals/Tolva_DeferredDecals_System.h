#pragma once
// Tolva_DeferredDecals_System: decals drawn into the geometry buffer as boxes
// projected onto what is already drawn. Two populations: the level's static
// decals (filled by the static-decal chunk) and the dynamic decals added at
// run time, a ring of 512 where the newest overwrites the oldest. Each has a
// world box, the frame of its next occlusion query and a material cache
// entry. Once a frame a worker task culls both (frustum; occlusion queried
// again 15 to 25 frames after a visible answer; dynamic decals every other
// frame and at least 2 pixels tall) and sorts the visible ones by material,
// then index; Render draws them in that order.
//
//   Tolva_DeferredDecals_System::AddDecal(xParams);   // main thread, update half
//   Tolva_DeferredDecals_System::Update();            // after visibility: submits the cull
//   Tolva_DeferredDecals_System::Render();            // waits for it, draws
//
// Threads: main thread only (the engine's life cycle and frame steps), but
// ThreadedCullingUpdate (its worker task, which owns the visible lists while
// it runs; Update and Render wait for it) and SetTexturePriorities (the
// texture streamer's update task).
#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/Decals/Tolva_DeferredDecal.h"

#include <cstdint>
#include <vector>

namespace mtl
{
class Device;
}
struct Tolva_CameraData;
struct Tolva_Decal_CreationParams;
struct Tolva_MaterialResponse;
class Tolva_Task_Function;

struct Tolva_DeferredDecal_VisEntry
{
    uint32_t m_uDecalIndex = 0;
    int32_t m_iMaterialKey = 0; // the template's material index, 0 without a template
};

// The material response a decal was last drawn with.
struct Tolva_DeferredDecal_MaterialCache
{
    uint32_t m_uHash = 0; // 0: none yet
    Tolva_MaterialResponse const* m_pxDefault = nullptr;
    Tolva_MaterialResponse const* m_pxCurrent = nullptr;
};

class Tolva_DeferredDecals_System
{
public:
    static constexpr uint32_t kuMaxDynamicDecals = 512;
    // Occlusion is asked again this many frames (plus 0 to 10) after a visible answer.
    static constexpr uint32_t kuQueryIntervalFrames = 15;
    static constexpr float kfMinDynamicPixels = 2.0f;

    // The dynamic ring and the culling task; then the platform's half.
    static void Initialise();
    static void Shutdown();
    // Empties the dynamic ring (the next decal goes to slot 0).
    static void ResetDynamic();
    // Into the ring's next slot (overwriting the oldest when full); nothing
    // while disabled. A decal with a scale or position that is not a finite
    // number, or without a template, is refused. Waits for a cull still
    // running first: the cull reads the ring.
    static void AddDecal(Tolva_Decal_CreationParams const& rxParams);
    // Waits for the previous cull, takes the frame it culls for
    // (TakeCullFrame), then submits it (after visibility).
    static void Update();
    // The frame number the next cull works for (its occlusion query frames),
    // taken now: the task runs on while the main thread moves on to the next
    // frame, so it never reads the frame clocks itself.
    static void TakeCullFrame();
    static uint32_t GetCullFrame() { return s_uCullFrame; }
    // Waits for a cull still running (before the lists it reads change).
    static void FinishCulling();
    // Waits for the cull; draws the visible static, then dynamic, decals.
    static void Render();
    // The cull itself (the worker task's body), for the frame TakeCullFrame
    // last took.
    static void ThreadedCullingUpdate();
    // Seeds the cull's own random generator (occlusion query phases).
    static void SeedCulling(uint32_t uX, uint32_t uY);

    static uint32_t GetNumDynamicDecals() { return s_uNumberOfDynamicDecals; }
    static uint32_t GetRingBufferPosition() { return s_uRingBufferPosition; }
    static Tolva_DeferredDecal const& GetDynamicDecal(uint32_t uSlot) { return s_axDynamicDecals[uSlot % kuMaxDynamicDecals]; }
    static uint32_t GetNumVisibleStaticDecals() { return s_uNumVisibleStaticDecals; }
    static uint32_t GetNumVisibleDynamicDecals() { return s_uNumVisibleDynamicDecals; }
    static Tolva_DeferredDecal_VisEntry const* GetStaticVisList() { return s_xStaticVisList.data(); }
    static Tolva_DeferredDecal_VisEntry const* GetDynamicVisList() { return s_axDynamicVisList; }
    static uint32_t GetDynamicQueryFrame(uint32_t uSlot) { return s_auDynamicVisibilityQueryList[uSlot % kuMaxDynamicDecals]; }

    static inline bool s_bEnabled = true;

    // Replaces the static decals and makes their per-decal entries (each
    // takes its template from its set and index, template 0 when the set is
    // unknown).
    static void SetStaticDecals(std::vector<Tolva_DeferredDecal>&& rxDecals);
    // Gives a static decal another template (and its material key).
    static void SetStaticDecalTemplate(uint32_t uIndex, Tolva_Decal_Template const* pxTemplate);
    // Both populations emptied, every dynamic material cache entry back to
    // the default (after a running cull, which reads them; so too
    // ResetDynamic). Also on the loader thread, by the decal chunk.
    static void ResetAll();
    // The decal's box turned into world space: the box of half sizes (the
    // extents) turned by the normalised axes (an axis of length 0 is used as
    // it is) and moved to the position.
    static void SetDecalAABB(Tolva_DeferredDecal const& rxDecal, Tolva_Bounding_Box& rxBox);

    // Streaming priorities for the decals' materials: each decal whose set
    // names a decal material raises that material's textures by the base
    // priority of the offset from the current camera to the decal, shortened
    // by the larger of its X and Y extents (0 within them). Called by the
    // texture streamer's update task: it reads the decals and the decal
    // manager's sets, which change only while a level loads.
    static void SetTexturePriorities();

    // The decal's rectangle in its texture (u, v, width, height): its decal
    // set's entry, or the whole texture when the set or entry is unknown.
    static void GetTemplateRect(Tolva_DeferredDecal const& rxDecal, float afRect[4]);
    // Texels per screen pixel as a mip level: log2(d / (s c h)), d the
    // decal's distance along the camera's forward axis, s the smaller of
    // extent / texture size along X and Y, c the cotangent of half the
    // vertical field of view, h the viewport height; -1 when d <= 0.
    static float CalculateTextureLevel(Tolva_CameraData const& rxCamera, float fViewportHeight,
                                       Tolva_DeferredDecal const& rxDecal, uint32_t uTextureWidth,
                                       uint32_t uTextureHeight);
    // The 32 words of a decal's draw constants.
    static void FillParameterBlock(Tolva_DeferredDecal const& rxDecal, float const afRect[4], float fLevel,
                                   float afBlock[32]);
    // Pipeline entry 1 to 4: 1 / 3 with texture slot 1 filled, 2 / 4 without,
    // the lower for blend mode 0.
    static uint32_t ChoosePipelineEntry(bool bSlot1Filled, int iBlendMode)
    {
        return (bSlot1Filled ? 1u : 2u) + (iBlendMode == 0 ? 0u : 2u);
    }
    // False for a box with an extent of 0 (or not a number): it has no volume to draw.
    static bool HasExtent(Tolva_DeferredDecal const& rxDecal);

    // The platform's half: drawing into the geometry buffer's decal pass.
    // Initialise makes the cube and looks the pipelines up; BeginRender
    // opens a pass (once when any decal is visible), RenderDecal draws one
    // (false, with a console line, for a box without extent; false without
    // an open pass), EndRender closes it.
    static void Platform_Initialise();
    static void Platform_Shutdown();
    static void Platform_BeginRender();
    static bool Platform_RenderDecal(Tolva_DeferredDecal const& rxDecal, Tolva_MaterialResponse const* pxMaterial);
    static void Platform_EndRender() {}
    static void Platform_SetStencilStateAllowed() {}
    static void Platform_SetStencilStateNotAllowed() {}
    static void Platform_ResetStencilState() {}
    // No render target of its own.
    static uint32_t CalculateRenderTargetMemoryUsage(mtl::Device const&) { return 0; }

    static std::vector<Tolva_DeferredDecal> s_xStaticDecals;
    static std::vector<Tolva_DeferredDecal_VisEntry> s_xStaticVisList;
    static std::vector<unsigned int> s_xStaticVisibilityQueryList;
    static std::vector<Tolva_DeferredDecal_MaterialCache> s_xStaticDecalsMaterialCache;
    static std::vector<Tolva_Bounding_Box> s_xStaticDecalAABBList;

private:
    static void CullStatic(Tolva_CameraData const& rxCamera, uint32_t uFrame);
    static void CullDynamic(Tolva_CameraData const& rxCamera, uint32_t uFrame);
    static bool PassesOcclusion(Tolva_Bounding_Box const& rxBox, uint32_t& ruQueryFrame, uint32_t uFrame);
    static void RenderList(Tolva_DeferredDecal const* pxDecals, Tolva_DeferredDecal_MaterialCache* pxCache,
                           Tolva_DeferredDecal_VisEntry const* pxList, uint32_t uCount);
    static void ResetDynamicMaterialCache();
    static void SetTexturePriority(Tolva_DeferredDecal const& rxDecal, Tolva_Vector_3 const& rxCamera);

    // Each static decal's material key, beside its box: the cull reads no decal.
    static std::vector<int32_t> s_xStaticMaterialKeys;
    static Tolva_DeferredDecal s_axDynamicDecals[kuMaxDynamicDecals];
    static Tolva_DeferredDecal_MaterialCache s_axDynamicDecalsMaterialCache[kuMaxDynamicDecals];
    static Tolva_Bounding_Box s_axDynamicDecalAABBList[kuMaxDynamicDecals];
    static uint32_t s_auDynamicVisibilityQueryList[kuMaxDynamicDecals];
    static Tolva_DeferredDecal_VisEntry s_axDynamicVisList[kuMaxDynamicDecals];
    static uint32_t s_uNumberOfDynamicDecals;
    static uint32_t s_uRingBufferPosition;
    static uint32_t s_uNumVisibleDynamicDecals;
    static uint32_t s_uNumVisibleStaticDecals;
    static bool s_bCullDynamic;
    static uint32_t s_uCullFrame;
    static Tolva_Task_Function* s_pxCullingTask;
};
