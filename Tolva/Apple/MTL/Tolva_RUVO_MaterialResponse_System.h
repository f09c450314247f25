#pragma once
// Tolva_RUVO_MaterialResponse_System: the GPU side of material responses.
// Per material it keeps immutable constants (and water constants for water
// materials) in two resource sets keyed by material hash; it owns the
// material-response texture (256 x 1536 texels of four 16-bit channels, one
// line of material data per material line), the samplers of the texture
// slots and of a few other texture kinds, the identity UV-animation block
// and an empty constant block; and it binds materials for every geometry
// renderer in the fixed order the shaders expect:
//
//   SetSingleMaterialConstants: material texture, dynamic block, properties,
//       textures (slots 0-4, 7, 8, 9, and 10 with the slope shader)
//   SetDualMaterialConstants: material texture, dynamic block, first
//       properties, first textures, second properties, second textures
//   SetSkinMaterialConstants: as dual, with slots 11 and 12 after the first
//       material's slot 9
//   SetDeferredDecalMaterialConstants: dynamic block, properties, textures
//       (slots 0, 1, 3, 8, 9)
//
// A null material is legal (placeholders and the null material's block are
// bound); slot 7 binds the grey placeholder while parallax mapping is off.
// Binding operations work on command buffers and on child command buffers
// (explicitly instantiated for both).
//
// Binding resolves a material's slot textures and properties block once and
// keeps them in the material's binding cache until the texture generation
// (Tolva_RUVO::TexturesChanged) or the material generation moves; the
// material generation moves after every change to material constants:
// initialise and shut down, a material initialised or validated again, a
// resource bank of the properties dropped.
//
// Threads: initialisation, material building and texture lines run on the
// loading path; binding runs on render workers in parallel, reading the sets
// and allocating from each command buffer's own constant memory.
#include <atomic>
#include <cstdint>
#include <memory>

#include "Tolva/Independent/Core/Resources/Tolva_ResourceSet.h"
#include "Tolva/Independent/RUVO/Tolva_Platform_MaterialBindingCache.h"
#include "Tolva/Independent/RUVO/RUVO_Sampler.h"

namespace mtl
{
class CommandBuffer;
class ChildCommandBuffer;
class ImmutableConstantBuffer_Base;
template <class T>
class DynamicConstantBuffer;
}  // namespace mtl
class Tolva_Animation;
class Tolva_Chunk_Stream;
class Tolva_RUVO_MaterialProperties;
class Tolva_RUVO_Resource_Texture;
class Tolva_RUVO_WaterProperties;
class Tolva_SphericalHarmonics_Order2_RGB;
class Tolva_Vector_3;
struct Tolva_MaterialResponse;
struct Tolva_RUVO_DynamicMaterialConstants;
struct Tolva_RUVO_SHConstants;
struct Tolva_TextureAnimationController;

class Tolva_RUVO_MaterialResponse_System
{
public:
    using Sampler = RUVO::Sampler::Setting;
    static constexpr uint32_t kuTextureWidth = 256;
    static constexpr uint32_t kuTextureHeight = 1536;
    static constexpr uint32_t kuNumSlots = 13;
    static constexpr uint32_t kuParallaxSlot = 7;
    static constexpr int kiVideoTextureIndex = -3;

    // Life cycle. Initialise needs the renderer's device; without one it
    // does nothing and materials get no GPU constants.
    static void Initialise();
    static void Shutdown();
    static bool IsInitialised() { return s_bInitialised; }
    static void InitialiseMaterial(Tolva_MaterialResponse const& rxMaterial);
    // Rebuilds the material's constants when it has them.
    static void ValidateTextureIDs(Tolva_MaterialResponse const& rxMaterial);
    static void BeginFrame() {}
    static void UnbindMaterialTextures() {}

    // One line of the material-response texture from 1,024 stream floats
    // (kind 2 only): each value x 65535 x 0.5, clamped to 0..65535. Lines
    // past the texture and streams cut short are refused with a console line.
    static bool FillTextureLine(uint32_t uLine, uint32_t uKind, Tolva_Chunk_Stream& rxStream);
    // The renderer's material-texture resource entry: versions below 2 are
    // passed over; else a line count and the legacy lines.
    static bool ProcessMaterialsTextureChunk(uint32_t uVersion, uint32_t uFlags, Tolva_Chunk_Stream& rxStream);

    static bool GetParallaxMappingEnabled() { return s_bEnableParallax; }
    static void SetParallaxMappingEnabled(bool bEnable) { s_bEnableParallax = bEnable; }

    // Queries.
    static Sampler GetSampler(uint32_t uSlot);
    static Sampler GetBlankTextureSampler() { return {1, 0}; }
    static Sampler GetMaterialTextureSampler() { return {6, 0}; }
    static Sampler GetShadowAlphaSampler() { return {7, 0}; }
    static Sampler GetLightMapSampler() { return {6, 2}; }
    static Sampler GetSkyBoxSampler() { return {11, 0}; }
    static Sampler GetPFXEffectTextureSampler() { return {11, 2}; }
    static Sampler GetPFXHeatHazeTextureSampler() { return {12, 2}; }
    static Sampler GetCoronaTextureSampler() { return {12, 2}; }
    static Sampler GetASLCubemapSampler() { return {6, 0}; }
    static Tolva_RUVO_Resource_Texture* GetMaterialTextureIndex();
    static Tolva_RUVO_Resource_Texture* GetAlbedoTexture(Tolva_MaterialResponse const* pxMaterial);
    // Blend-state index: 4, 1 or 0.
    static uint32_t GetMaterialBlendState(Tolva_MaterialResponse const* pxMaterial);
    static Tolva_RUVO_MaterialProperties const* GetMaterialProperties(uint32_t uHash);
    static Tolva_RUVO_WaterProperties const* GetWaterProperties(uint32_t uHash);
    static Tolva_RUVO_MaterialProperties const* GetNullMaterialProperties() { return s_pxNullMaterialProperties; }
    static mtl::ImmutableConstantBuffer_Base const* GetIdentityUVAnimationBlock();
    static mtl::ImmutableConstantBuffer_Base const* GetEmptyBlock();
    // Starts at 1; moves after every change to material constants.
    // Sequentially consistent with the texture generation (see ResolveBinding).
    static uint64_t GetMaterialGeneration() { return s_uMaterialGeneration.load(std::memory_order_seq_cst); }
    static void MaterialsChanged() { s_uMaterialGeneration.fetch_add(1, std::memory_order_seq_cst); }
    // What binding the material binds: its slots' device textures and its
    // properties block (the null material's without one), from its binding
    // cache while that holds, else resolved and kept there.
    static Tolva_Platform_MaterialBindingCache::Entry ResolveBinding(Tolva_MaterialResponse const& rxMaterial);

    // Binding (B: mtl::CommandBuffer or mtl::ChildCommandBuffer).
    template <class B>
    static void BindTextureIndex(B& rxBuffer, int iTextureIndex, Sampler xSampler, bool bCubemap);
    template <class B>
    static void SetTexturesForMaterial(B& rxBuffer, Tolva_MaterialResponse const* pxMaterial, bool bWithSlope);
    template <class B>
    static void BindMaterialTexture(B& rxBuffer, Tolva_MaterialResponse const* pxMaterial, uint32_t uSlot);
    template <class B>
    static void BindMaterialPropertiesCB(B& rxBuffer, Tolva_MaterialResponse const* pxMaterial);
    template <class B>
    static void BindWaterPropertiesConstants(B& rxBuffer, Tolva_MaterialResponse const* pxFirst,
                                             Tolva_MaterialResponse const* pxSecond, bool bUseSecond);
    template <class B>
    static void UpdateAndBindDynamicMaterialParameters(B& rxBuffer, Tolva_MaterialResponse const* pxFirst,
                                                       Tolva_MaterialResponse const* pxSecond,
                                                       Tolva_Animation const* pxAnimation);
    template <class B>
    static void UpdateAndBindUVAnimationParams(B& rxBuffer, Tolva_MaterialResponse const* pxFirst,
                                               Tolva_MaterialResponse const* pxSecond,
                                               Tolva_TextureAnimationController const* pxController);
    template <class B>
    static void UpdateAndBindSHParams(B& rxBuffer, Tolva_SphericalHarmonics_Order2_RGB const& rxFirst,
                                      Tolva_SphericalHarmonics_Order2_RGB const& rxSecond,
                                      Tolva_Vector_3 const& rxFirstDirection, Tolva_Vector_3 const& rxSecondDirection,
                                      int32_t iValue);
    template <class B>
    static void FillSHParams(B& rxBuffer, mtl::DynamicConstantBuffer<Tolva_RUVO_SHConstants>& rxPool,
                             Tolva_SphericalHarmonics_Order2_RGB const& rxFirst,
                             Tolva_SphericalHarmonics_Order2_RGB const& rxSecond, Tolva_Vector_3 const& rxFirstDirection,
                             Tolva_Vector_3 const& rxSecondDirection, int32_t iValue);

    template <class B>
    static void SetSingleMaterialConstants(B& rxBuffer, uint32_t uGroup, Tolva_MaterialResponse const* pxMaterial,
                                           bool bWithSlope);
    template <class B>
    static void SetDualMaterialConstants(B& rxBuffer, uint32_t uGroup, Tolva_MaterialResponse const* pxFirst,
                                         Tolva_MaterialResponse const* pxSecond, Tolva_Animation const* pxAnimation,
                                         B* pxExtraBuffer);
    template <class B>
    static void SetDualMaterialConstants(B& rxBuffer, uint32_t uGroup, Tolva_MaterialResponse const* pxFirst,
                                         Tolva_MaterialResponse const* pxSecond,
                                         mtl::DynamicConstantBuffer<Tolva_RUVO_DynamicMaterialConstants> const& rxBlock);
    template <class B>
    static void SetSkinMaterialConstants(B& rxBuffer, uint32_t uGroup, Tolva_MaterialResponse const* pxFirst,
                                         Tolva_MaterialResponse const* pxSecond, Tolva_Animation const* pxAnimation,
                                         B* pxExtraBuffer);
    // Bind stage 1, without a dynamic block.
    template <class B>
    static void SetSkinMaterialConstants(B& rxBuffer, Tolva_MaterialResponse const* pxFirst,
                                         Tolva_MaterialResponse const* pxSecond, uint32_t uGroup);
    template <class B>
    static void SetSkinMaterialConstants(B& rxBuffer, uint32_t uGroup, Tolva_MaterialResponse const* pxFirst,
                                         Tolva_MaterialResponse const* pxSecond,
                                         mtl::DynamicConstantBuffer<Tolva_RUVO_DynamicMaterialConstants> const& rxBlock);

    // Deferred decals: slots 0, 1, 3, 8 and 9 with their samplers, or five
    // blank textures without a material.
    template <class B>
    static void SetDeferredDecalTexturesForMaterial(B& rxBuffer, Tolva_MaterialResponse const* pxMaterial);
    template <class B>
    static void SetDeferredDecalMaterialConstants(B& rxBuffer, uint32_t uGroup, Tolva_MaterialResponse const* pxMaterial);

    // Fills a caller's block without binding: self-illumination as intensity
    // x colour, 0 at the sky word and 1.0 at the fog word. A null first
    // material fills the block as for no material.
    static void UpdateDynamicMaterialParameters(Tolva_MaterialResponse const* pxFirst,
                                                Tolva_MaterialResponse const* pxSecond,
                                                Tolva_Animation const* pxAnimation,
                                                Tolva_RUVO_DynamicMaterialConstants& rxConstants);
    // Both materials' texture offsets (0 for an absent one); true when all are 0.
    static bool FillInUVAnimationParams(Tolva_MaterialResponse const* pxFirst, Tolva_MaterialResponse const* pxSecond,
                                        Tolva_TextureAnimationController const* pxController, float afOut[4]);

    // Whose rules fill a dynamic block: a primary command buffer writes the
    // self-illumination only for the fogged sky, a child always; a caller's
    // block ignores the sky.
    enum class DynamicFill
    {
        Primary,
        Child,
        Caller,
    };

private:
    static void FillDynamicBlock(Tolva_MaterialResponse const* pxFirst, Tolva_MaterialResponse const* pxSecond,
                                 Tolva_Animation const* pxAnimation, DynamicFill eFill,
                                 Tolva_RUVO_DynamicMaterialConstants& rxConstants);
    // Fills a dynamic block on the buffer and, with an extra buffer, begins
    // the group there and binds the same block.
    template <class B>
    static void PrepareDynamicBlock(B& rxBuffer, uint32_t uGroup, Tolva_MaterialResponse const* pxFirst,
                                    Tolva_MaterialResponse const* pxSecond, Tolva_Animation const* pxAnimation,
                                    B* pxExtraBuffer,
                                    mtl::DynamicConstantBuffer<Tolva_RUVO_DynamicMaterialConstants>& rxBlock);
    template <class B>
    static void BindMaterialTextureWithSampler(B& rxBuffer);
    // The resolved binding of a material into rxEntry (null for no material).
    static Tolva_Platform_MaterialBindingCache::Entry const* Resolve(Tolva_MaterialResponse const* pxMaterial,
                                                                     Tolva_Platform_MaterialBindingCache::Entry& rxEntry);
    // From a resolved binding; a null entry binds as for no material.
    template <class B>
    static void BindPropertiesBlock(B& rxBuffer, Tolva_Platform_MaterialBindingCache::Entry const* pxEntry);
    template <class B>
    static void BindSlotTextures(B& rxBuffer, Tolva_Platform_MaterialBindingCache::Entry const* pxEntry,
                                 bool bWithSlope);
    template <class B>
    static void BindDecalTextures(B& rxBuffer, Tolva_Platform_MaterialBindingCache::Entry const* pxEntry);
    template <class B>
    static void BindSkinFirstTextures(B& rxBuffer, Tolva_MaterialResponse const* pxFirst,
                                      Tolva_Platform_MaterialBindingCache::Entry const* pxEntry,
                                      bool bSlot7ByMaterialTexture);
    // Both materials of a skin set-up: properties, first textures, properties, second textures.
    template <class B>
    static void BindSkinMaterials(B& rxBuffer, Tolva_MaterialResponse const* pxFirst,
                                  Tolva_MaterialResponse const* pxSecond, bool bSlot7ByMaterialTexture);

    static inline bool s_bInitialised = false;
    static inline std::atomic<uint64_t> s_uMaterialGeneration{1};
    static inline bool s_bEnableParallax = true;
    static inline Tolva_RUVO_MaterialProperties* s_pxNullMaterialProperties = nullptr;
};
