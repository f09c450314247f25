#pragma once
// Tolva_DeferredDecals_System: decals drawn into the geometry buffer. Holds the
// level's static decals (filled by the static-decal chunk) with a visibility
// entry, a visibility query word, a material cache entry and a bounding box
// each; drawing is still to be built here.
//
// Threads: main thread only (the engine's life cycle and frame steps), but
// SetTexturePriorities (the texture streamer's update task).
#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/Decals/Tolva_DeferredDecal.h"

#include <cstdint>
#include <vector>

namespace mtl
{
class Device;
}
struct Tolva_CameraData;
struct Tolva_MaterialResponse;

class Tolva_DeferredDecals_System
{
public:
    // Frame step; empty until drawing is built.
    static void Render() {}
    // Replaces the static decals and makes their per-decal entries.
    static void SetStaticDecals(std::vector<Tolva_DeferredDecal>&& rxDecals);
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
    static std::vector<unsigned int> s_xStaticVisList;
    static std::vector<unsigned int> s_xStaticVisibilityQueryList;
    static std::vector<Tolva_MaterialResponse const*> s_xStaticDecalsMaterialCache;
    static std::vector<Tolva_Bounding_Box> s_xStaticDecalAABBList;
};
