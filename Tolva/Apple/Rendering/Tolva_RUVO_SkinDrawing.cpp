// Pieces the skin passes share.
#include "Tolva/Apple/Rendering/Tolva_RUVO_SkinDrawing.h"

#include "Tolva/Independent/Rendering/Tolva_MaterialResponse.h"
#include "Tolva/Independent/Rendering/Tolva_MaterialResponse_System.h"
#include "Tolva/Independent/Rendering/Tolva_ShaderHash.h"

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
    if (pxSecond && pxSecond == pxDefault)
        uKey |= 1ull << 40;
    if (pxFirst && pxFirst->GetModeWord() == 3)
        uKey |= 1ull << 43;
    return uKey;
}
