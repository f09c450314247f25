#include "Tolva/Apple/Decals/Tolva_RUVO_DecalPassHooks.h"

#include "Tolva/Apple/MTL/mtl_CommandBuffer.h"
#include "Tolva/Apple/MTL/mtl_Texture.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_Resource_Texture.h"
#include "Tolva/Independent/Rendering/Tolva_MaterialResponse.h"

void Tolva_RUVO_DecalPassHooks::BindScreenSpaceFrameConstants(mtl::ChildCommandBuffer& rxChild)
{
    if (s_pfnBindScreenSpaceFrameConstants)
        s_pfnBindScreenSpaceFrameConstants(rxChild);
    else
        rxChild.CmdBindConstantBuffer_Unsafe({}, 0);
}

void Tolva_RUVO_DecalPassHooks::SetDeferredDecalMaterialConstants(mtl::ChildCommandBuffer& rxChild, uint32_t uGroup,
                                                                  Tolva_MaterialResponse const* pxMaterial)
{
    rxChild.CmdBeginBind(uGroup, 0);
    if (s_pfnBindMaterialBlocks)
        s_pfnBindMaterialBlocks(rxChild, pxMaterial);
    else
    {
        rxChild.CmdBindConstantBuffer_Unsafe({}, 0);
        rxChild.CmdBindConstantBuffer_Unsafe({}, 0);
    }
    static constexpr int kaiSlots[5] = {0, 1, 3, 8, 9};
    for (int const iSlot : kaiSlots)
    {
        Tolva_RUVO_Resource_Texture const* const pxTexture =
            pxMaterial ? Tolva_RUVO::GetTextureIndex(pxMaterial->m_aiTextureSlots[iSlot], false)
                       : Tolva_RUVO::GetBlankTextureIndex();
        if (pxTexture)
            rxChild.CmdBindTexture(*pxTexture, {});
        else
            rxChild.CmdBindTexture(static_cast<mtl::Texture const*>(nullptr), {});
    }
}

uint64_t Tolva_RUVO_DecalPassHooks::GetShaderKey(Tolva_MaterialResponse const& rxMaterial)
{
    constexpr uint64_t kuCleared = (uint64_t{7} << 11) | (uint64_t{1} << 32) | (uint64_t{3} << 37);
    uint64_t uKey = rxMaterial.m_ullShaderBits & ~kuCleared;
    if (GetTraits(rxMaterial).m_uModeWord == 3)
        uKey |= uint64_t{1} << 43;
    return uKey;
}
