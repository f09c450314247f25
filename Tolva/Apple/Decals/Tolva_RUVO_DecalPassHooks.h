#pragma once
// Tolva_RUVO_DecalPassHooks: what the decal renderers take from the passes
// and systems around them, through narrow hooks those install:
//   - the geometry pass's child command buffers for deferred decals and for
//     skin decals (set while that pass records, null otherwise);
//   - the screen-space frame constants, bound at the running bind point;
//   - a material's dynamic material block and properties block, and the
//     single-material set-up (group, material, slope shader);
//   - an animation's bone block for this frame;
//   - the words of a material the decal passes read (blend mode, mode word,
//     project word).
// A hook left null binds nothing (the bind points still advance where a
// block would have gone) or answers the defaults.
//
// SetDeferredDecalMaterialConstants is the deferred decals' material set-up:
// begin the group, the material's two blocks, then the textures of slots
// 0, 1, 3, 8 and 9 (five blank textures without a material).
//
// Threads: the thread that records the decal passes.
#include <cstdint>

#include "Tolva/Apple/MTL/mtl_Types.h"

namespace mtl
{
class ChildCommandBuffer;
}
class Tolva_Animation;
struct Tolva_MaterialResponse;

struct Tolva_RUVO_DecalMaterialTraits
{
    int m_iBlendMode = 0;          // 0, 1 or 2
    uint32_t m_uModeWord = 0;
    uint32_t m_uProjectWord = 0;
};

struct Tolva_RUVO_DecalPassHooks
{
    static inline mtl::ChildCommandBuffer* s_pxDeferredDecalsChild = nullptr;
    static inline mtl::ChildCommandBuffer* s_pxOpaqueSkinDecalsChild = nullptr;

    static inline void (*s_pfnBindScreenSpaceFrameConstants)(mtl::ChildCommandBuffer&) = nullptr;
    static inline void (*s_pfnBindMaterialBlocks)(mtl::ChildCommandBuffer&, Tolva_MaterialResponse const*) = nullptr;
    static inline void (*s_pfnSetSingleMaterialConstants)(mtl::ChildCommandBuffer&, uint32_t uGroup,
                                                          Tolva_MaterialResponse const&, bool bWithSlope) = nullptr;
    // False when the animation has no skin (nothing to bind).
    static inline bool (*s_pfnGetBoneBlock)(mtl::ChildCommandBuffer&, Tolva_Animation const*,
                                            mtl::MtlBufferAndOffset& rxBlock, uint32_t& ruSize) = nullptr;
    static inline Tolva_RUVO_DecalMaterialTraits (*s_pfnGetMaterialTraits)(Tolva_MaterialResponse const&) = nullptr;

    static Tolva_RUVO_DecalMaterialTraits GetTraits(Tolva_MaterialResponse const& rxMaterial)
    {
        return s_pfnGetMaterialTraits ? s_pfnGetMaterialTraits(rxMaterial) : Tolva_RUVO_DecalMaterialTraits();
    }
    static void BindScreenSpaceFrameConstants(mtl::ChildCommandBuffer& rxChild);
    static void SetDeferredDecalMaterialConstants(mtl::ChildCommandBuffer& rxChild, uint32_t uGroup,
                                                  Tolva_MaterialResponse const* pxMaterial);
    // The shader variation of a single material: its shader bits without
    // bits 11 to 13, 32, 37 and 38, with bit 43 for mode word 3.
    static uint64_t GetShaderKey(Tolva_MaterialResponse const& rxMaterial);
};
