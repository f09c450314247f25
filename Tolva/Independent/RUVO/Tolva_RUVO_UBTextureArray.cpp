/*
 * Appends textures to the storage given at construction. A slot is the count before the add, so
 * the first is 0.
 */
#include "Tolva/Independent/RUVO/Tolva_RUVO_UBTextureArray.h"

#include "Tolva/Independent/RUVO/Tolva_RUVO.h"

void Tolva_RUVO_UBTextureArray::AddTexture(int iIndex, int& riSlot)
{
    if (iIndex <= 0)
    {
        riSlot = -1;
        return;
    }
    if (m_uCount >= m_uCapacity)
        return;
    m_ppxTextures[m_uCount] = Tolva_RUVO::GetTextureIndex(iIndex, false);
    riSlot = static_cast<int>(m_uCount);
    ++m_uCount;
}
