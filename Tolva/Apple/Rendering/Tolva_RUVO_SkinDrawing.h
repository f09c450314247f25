#pragma once
// Tolva_RUVO_SkinDrawing: what the skin passes on the Metal device layer
// share: the identity dynamic material constants, the shader variation key
// of a strip's material pair, binding a skin record's geometry and the
// textures of transparent skins (from kuTableTextureIndex on: the depth
// view, fog, refraction source and environment cube map).
//
// Threads: any recording thread.
#include <cstdint>

#include "Tolva/Apple/MTL/Tolva_RUVO_MaterialConstants.h"
#include "Tolva/Apple/MTL/mtl_BindingCommands.h"
#include "Tolva/Apple/MTL/mtl_Buffer.h"
#include "Tolva/Independent/RUVO/Renderers/Geometry/Tolva_RUVO_Skin_Renderer.h"

struct Tolva_MaterialResponse;

namespace Tolva_RUVO_SkinDrawing
{
constexpr uint32_t kuTableTextureIndex = 17;
constexpr uint32_t kuCubemapTextureIndex = kuTableTextureIndex + 3;

// {(0, 0, 0, 0), (1, 1, 1, 1), (1, 1, 0, 0), (0, 0, 0, 0)}.
Tolva_RUVO_DynamicMaterialConstants IdentityDynamicMaterialConstants();
// The material unknown hashes fall back to (null when it is not loaded).
Tolva_MaterialResponse const* DefaultMaterial();
// The pair's combined shader hash, with bit 40 when the second material is
// pxDefault and bit 43 when the first material's mode B is 3.
uint64_t VariationKey(Tolva_MaterialResponse const* pxFirst, Tolva_MaterialResponse const* pxSecond,
                      Tolva_MaterialResponse const* pxDefault);

// Textures of the graphics set-up, the blank texture for a missing one.
mtl::Texture const* BlankTexture();
mtl::Texture const* DepthView();
mtl::Texture const* RefractionTexture();
mtl::Texture const* FogTexture();
// The cube map of a reflection volume (volume 0's for -1), the blank cube
// map array when there is none.
mtl::Texture const* CubemapTexture(int32_t iVolume);

// The transparent texture table; a null texture binds the blank one.
template <class B>
void BindTableTextures(B& rxBuffer, mtl::Texture const* pxDepth, mtl::Texture const* pxRefraction,
                       mtl::Texture const* pxCubemap)
{
    RUVO::Sampler::Setting const xSampler{5, 0};
    rxBuffer.SetTextureBindPoint(kuTableTextureIndex);
    for (mtl::Texture const* pxTexture : {pxDepth, FogTexture(), pxRefraction, pxCubemap})
        rxBuffer.CmdBindTexture(pxTexture ? pxTexture : BlankTexture(), xSampler);
    rxBuffer.SetTextureBindPoint(0);
}

// Vertex buffer 0 and the index buffer of the record (B: a command buffer or
// a child).
template <class B>
void BindGeometry(B& rxBuffer, Tolva_RUVO_Skin const& rxSkin)
{
    if (rxSkin.GetVertexBuffer())
        rxBuffer.CmdSetVertexBuffer(*rxSkin.GetVertexBuffer(), 0);
    if (rxSkin.GetIndexBuffer())
        rxBuffer.CmdSetIndexBuffer(*rxSkin.GetIndexBuffer());
}
}  // namespace Tolva_RUVO_SkinDrawing
