#pragma once
// Tolva_RUVO_DecalPassHooks: what the decal renderers take from the passes
// around them, through narrow hooks those install:
//   - the geometry pass's child command buffers for deferred decals and for
//     skin decals (set while that pass records, null otherwise);
//   - the screen-space frame constants, bound at the running bind point.
// A hook left null binds nothing (the bind point still advances where the
// block would have gone).
//
// Threads: the thread that records the decal passes.
namespace mtl
{
class ChildCommandBuffer;
}

struct Tolva_RUVO_DecalPassHooks
{
    static inline mtl::ChildCommandBuffer* s_pxDeferredDecalsChild = nullptr;
    static inline mtl::ChildCommandBuffer* s_pxOpaqueSkinDecalsChild = nullptr;

    static inline void (*s_pfnBindScreenSpaceFrameConstants)(mtl::ChildCommandBuffer&) = nullptr;

    static void BindScreenSpaceFrameConstants(mtl::ChildCommandBuffer& rxChild);
};
