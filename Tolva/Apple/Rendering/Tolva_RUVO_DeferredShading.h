#pragma once
// Tolva_RUVO_DeferredShading: the geometry-buffer pass on this platform. Each
// frame one command buffer (three in rotation) records the whole opaque scene
// into the geometry buffer and lights it, as a fixed sequence of children:
// other passes record into their own child, in parallel and in any order, and
// the children run in the order they were made (Child below). The buffer is
// submitted at render order 11.
//
// A child exists only between BeginGBufferPass and EndGBufferPass: GetChild
// answers null outside that window, and the children handed to the
// environment and decal passes (Tolva_RUVO_EnvironmentLinks,
// Tolva_RUVO_DecalPassHooks) are set for the window and cleared after it, so
// a pass recording outside it has nothing to record into.
//
// Usage, on the main thread each frame:
//     Tolva_DeferredShading::BeginGBufferPass();
//     ... passes record into GetChild(...) on their workers ...
//     Tolva_DeferredShading::EndGBufferPass();
//
// Threads: Initialise, Shutdown, the pass's begin and end on the main thread,
// before and after all recording; each child has one recorder at a time.
#include <cstdint>

namespace mtl
{
class ChildCommandBuffer;
class CommandBuffer;
}  // namespace mtl

class Tolva_RUVO_DeferredShading
{
public:
    // The children in the order the GPU runs them: 0 to 13 fill the geometry
    // buffer, 14 to 19 light it.
    enum Child : uint32_t
    {
        kScopePrepass,
        kInstancedSkin,
        kOpaqueSkinDecals,
        kOpaqueSkinEffects,
        kXRaySkins,
        kInstancesNormal1,
        kInstancesNormal2,
        kEnvironment,
        kEnvironmentDecals,
        kInstanceDecals,
        kDynamicInstances,
        kSkybox,
        kSkyboxStars,
        kDeferredDecals,
        kApplyStaticLighting,
        kSun,
        kPhotons,
        kProjectors,
        kFog,
        kObscuranceFields,
        kChildCount
    };
    static constexpr uint32_t kuRenderOrder = 11;
    static constexpr uint32_t kuGPUProfileIndex = 6;
    // Geometry-buffer clear: depth and stencil, or nothing when the foliage
    // depth pre-pass has laid the depth down already.
    static constexpr uint32_t kuClearFlags = 12;
    static constexpr uint32_t kuClearFlagsAfterFoliagePrepass = 0;
    static constexpr char const* kszListName = "Tolva_RUVO_DeferredShading GBuffer";

    // Makes the command-buffer list on the renderer's device (nothing without one).
    static void Initialise();
    static void Shutdown();

    // Marker name of a child (null past the last).
    static char const* GetChildName(uint32_t uChild);
    // The child while the pass records, else null.
    static mtl::ChildCommandBuffer* GetChild(Child eChild);
    static bool IsRecording() { return s_pxGBufferContext != nullptr; }
    // The command buffer being recorded this frame (null outside the window).
    static mtl::CommandBuffer* GetGBufferContext() { return s_pxGBufferContext; }
    // The list's buffer for a frame count (three in rotation; null without a list).
    static mtl::CommandBuffer* GetListBuffer(uint32_t uIndex);

private:
    friend class Tolva_DeferredShading;
    static void BeginPass();
    static void EndPass();

    static inline mtl::CommandBuffer* s_pxGBufferContext = nullptr;
};
