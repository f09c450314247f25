#include "Tolva/Independent/RUVO/Internals/Tolva_RUVO_Pipeline.h"

Tolva_RUVO_Pipeline::Tolva_RUVO_Pipeline()
{
    m_xDepthStencil.m_uDepthCompareFunction = 3;
    m_xDepthStencil.m_uFrontStencilCompare = 7;
    m_xDepthStencil.m_uBackStencilCompare = 7;
}

uint32_t Tolva_RUVO_Pipeline::GetChannelMask(uint32_t uChannelFormat)
{
    static constexpr uint8_t kauMasks[17] = {0x0, 0x8, 0x1, 0x3, 0xF, 0xF, 0x7, 0xF, 0x1,
                                             0x3, 0xF, 0x1, 0x3, 0x7, 0xF, 0x3, 0x7};
    return uChannelFormat < 17 ? kauMasks[uChannelFormat] : 0xFu;
}

void Tolva_RUVO_Pipeline::UpdateMrtWriteMask()
{
    uint64_t uMask = 0;
    for (unsigned int i = 0; i < kuColourTargets; ++i)
        uMask |= static_cast<uint64_t>(GetChannelMask(m_axColourFormats[i].m_uChannelFormat)) << (4 * i);
    m_uColourWriteMasks &= uMask;
}
