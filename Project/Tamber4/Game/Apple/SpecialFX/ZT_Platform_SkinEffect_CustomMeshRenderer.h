#pragma once
// ZT_Platform_SkinEffect_CustomMeshRenderer: skin effects drawn on the Metal
// device layer.
//
// Render draws an animation's skin slots with its effect:
//   - in the opaque phase (outside the sorted renderer's transparent pass),
//     into the geometry buffer's child kOpaqueSkinEffects with the opaque
//     pipeline: the skin where the effect has not yet covered it; nothing
//     when the effect covers the model completely;
//   - while ZT_SkinEffect::IsFinalPass(), into the frame's skin-effect
//     buffer (render order 34, GPU profile 48): a transparent depth pre-pass
//     then the transparent pass; and, for an effect with a distortion type,
//     the distortion pass into the later buffer (order 42).
// The buffers are begun by the first model of the frame that needs them;
// SubmitContexts ends and submits them (nothing when none was begun).
// Shadows are cast by the instanced skin renderer, not through the effect:
// the shadow form records nothing.
//
// The effect's constants (transition values for both directions, texture
// and transition scales, the noise animated by the local scaled time and
// offset by the variation, the renderer values, the sweep plane, flags A and
// C) go in bind group 1.
//
// ZT_SkinEffect::Platform_Initialise and Platform_Shutdown look the four
// pipelines up in the renderer data file and let them go. A pipeline the
// data file lacks leaves its pass undrawn.
//
// Threads: main thread only.
#include <cstdint>

#include "Tolva/Independent/Core/Tolva_Hash.h"

class Tolva_Animation;
class ZT_SkinEffect;

class ZT_Platform_SkinEffect_CustomMeshRenderer
{
public:
    enum Pipeline : uint32_t
    {
        kPipelineOpaque,
        kPipelineTransparentPrePass,
        kPipelineTransparent,
        kPipelineDistortion,
        kPipelineCount
    };
    static constexpr uint32_t kauPipelineHashes[kPipelineCount] = {
        Tolva_GetHashID("ZT_SkinEffect_Opaque_Pipeline"), Tolva_GetHashID("ZT_SkinEffect_TransparentPrePass_Pipeline"),
        Tolva_GetHashID("ZT_SkinEffect_Transparent_Pipeline"), Tolva_GetHashID("ZT_SkinEffect_Distortion_Pipeline")};
    static constexpr uint32_t kuRenderOrder = 34;
    static constexpr uint32_t kuLateRenderOrder = 42;
    static constexpr uint32_t kuGPUProfileIndex = 48;
    static constexpr uint32_t kuNoiseOffsets = 8;

    // bSkin: the skin with the effect (the game always asks it; false draws
    // nothing); bShadow: the shadow form (see above).
    static void Render(ZT_SkinEffect const& rxEffect, Tolva_Animation const& rxAnimation, bool bSkin, bool bShadow);
    static void SubmitContexts();

    // Whether Platform_Initialise found the pipeline.
    static bool HasPipeline(Pipeline ePipeline);
    // The noise offset of a variation (three values; variations wrap at 8).
    static float const* GetNoiseOffset(uint32_t uVariation);
    // Ends any buffer still open without submitting it.
    static void Test_Reset();
};
