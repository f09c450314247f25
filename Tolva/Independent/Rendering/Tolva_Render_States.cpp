/*
 * Stores a texture index in one of the record's 16 slots; the bound check keeps slot 16 from
 * writing past the array.
 */
#include "Tolva/Independent/Rendering/Tolva_Render_States.h"

#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

void Tolva_Render_States::SetTextureIndex(uint32_t uSlot, int32_t iIndex)
{
    if (uSlot >= kuTextureSlots)
    {
        Tolva_CommandConsole::Printf("Render states: texture slot %u refused (slots 0 to %u)\n", uSlot,
                                     kuTextureSlots - 1);
        return;
    }
    m_aiTextureIndices[uSlot] = iIndex;
}
