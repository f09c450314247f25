/*
 * ORs material bits and options into one 64-bit key, masking last so that no input can set a
 * cleared bit.
 */
#include "Tolva/Independent/Rendering/Tolva_ShaderHash.h"

#include "Tolva/Independent/Rendering/Tolva_MaterialResponse.h"

uint64_t CombineShaderHashes(Tolva_MaterialResponse const* pxFirst, Tolva_MaterialResponse const* pxSecond,
                             bool bOptionA, bool bOptionB)
{
    uint64_t uHash = pxFirst ? pxFirst->m_ullShaderBits : 0;
    // Bit 10 here lands on bit 11, which the final mask clears.
    if (pxSecond)
        uHash |= (pxSecond->m_ullShaderBits & 0x3FFFFFFull) << 1;
    if (bOptionA)
        uHash |= 0x10000000ull;
    if (bOptionB && !(pxFirst && (pxFirst->m_uFlags & 1u)))
        uHash |= 0x400000000ull;
    return uHash & 0xFFFFFF9EFFFFC7FFull;
}
