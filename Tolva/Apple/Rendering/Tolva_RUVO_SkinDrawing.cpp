// Pieces the skin passes share.
#include "Tolva/Apple/Rendering/Tolva_RUVO_SkinDrawing.h"

#include "Tolva/Apple/MTL/Tolva_RUVO_DepthStencilTarget.h"
#include "Tolva/Apple/MTL/Tolva_RUVO_Resource_TargetSRV.h"
#include "Tolva/Apple/Rendering/Tolva_RUVO_ApplyStaticLighting.h"
#include "Tolva/Independent/RUVO/Renderers/Lighting/Tolva_RUVO_Fog.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_Graphics.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_Resource_Texture.h"
#include "Tolva/Independent/Rendering/Tolva_MaterialResponse.h"
#include "Tolva/Independent/Rendering/Tolva_MaterialResponse_System.h"
#include "Tolva/Independent/Rendering/Tolva_ShaderHash.h"

// Supplies the skin passes with shared values: neutral dynamic constants, a shader key for a
// material pair, and textures with a fallback. The texture getters ask the renderer for its
// current resources on each call and keep nothing here, so a result holds only for the moment it
// was fetched. Depth, refraction and fog fall back through BlankTexture, which can itself return
// null, so callers still have to cope with a null pointer.
Tolva_RUVO_DynamicMaterialConstants Tolva_RUVO_SkinDrawing::IdentityDynamicMaterialConstants()
{
    Tolva_RUVO_DynamicMaterialConstants xConstants{};
    for (float& rf : xConstants.m_afAlbedoModifier)
        rf = 1.0f;
    xConstants.m_fFogOrBlend = 1.0f;
    xConstants.m_afParallax[0] = xConstants.m_afParallax[1] = 1.0f;
    return xConstants;
}

Tolva_MaterialResponse const* Tolva_RUVO_SkinDrawing::DefaultMaterial()
{
    return Tolva_MaterialResponse_System::GetMaterial(Tolva_MaterialResponse_System::kuDefaultMaterialHash);
}

uint64_t Tolva_RUVO_SkinDrawing::VariationKey(Tolva_MaterialResponse const* pxFirst,
                                              Tolva_MaterialResponse const* pxSecond,
                                              Tolva_MaterialResponse const* pxDefault)
{
    uint64_t uKey = CombineShaderHashes(pxFirst, pxSecond, false, false);
    // The first test matters when pxDefault is null: without it, a missing second material would
    // compare equal to it and set the bit.
    if (pxSecond && pxSecond == pxDefault)
        uKey |= 1ull << 40;
    // With both bits set, 0x90000000000 is added to the pair's hash.
    if (pxFirst && pxFirst->GetModeWord() == 3)
        uKey |= 1ull << 43;
    return uKey;
}

mtl::Texture const* Tolva_RUVO_SkinDrawing::BlankTexture()
{
    Tolva_RUVO_Resource_Texture const* const pxBlank = Tolva_RUVO::GetBlankTextureIndex();
    return pxBlank ? pxBlank->GetDeviceTexture() : nullptr;
}

mtl::Texture const* Tolva_RUVO_SkinDrawing::DepthView()
{
    auto const& pxView = Tolva_RUVO_Graphics::GetDepthStencilTarget().GetSRV();
    return pxView ? pxView->GetDeviceTexture() : BlankTexture();
}

mtl::Texture const* Tolva_RUVO_SkinDrawing::RefractionTexture()
{
    auto const& pxView = Tolva_RUVO_Graphics::GetRefractionTextureIndex();
    return pxView ? pxView->GetDeviceTexture() : BlankTexture();
}

mtl::Texture const* Tolva_RUVO_SkinDrawing::FogTexture()
{
    auto const& pxTable = Tolva_RUVO_Fog::GetFogTexture();
    return pxTable ? pxTable->GetDeviceTexture() : BlankTexture();
}

mtl::Texture const* Tolva_RUVO_SkinDrawing::CubemapTexture(int32_t iVolume)
{
    Tolva_RUVO_Resource_Texture const* pxCube = Tolva_RUVO_PBRCubemapVolume_Helper::GetCubemapArrayIndex(iVolume);
    // The fallback is a cube map array and not BlankTexture, so the texture type still suits a
    // cube map slot.
    if (!pxCube)
        pxCube = Tolva_RUVO::GetBlankCubemapArrayTextureIndex();
    return pxCube ? pxCube->GetDeviceTexture() : nullptr;
}
