/*
 * Shrinks a surface description to a dynamic-resolution scale entry, dropping fractions; a second
 * call would scale the already reduced size again.
 */
#include "Tolva/Independent/RUVO/Tolva_RUVO_SurfaceCreateInfo.h"

#include "Tolva/Independent/RUVO/Tolva_RUVO_DRS.h"

void Tolva_RUVO_SurfaceCreateInfo::SetDRSIndex(uint32_t uIndex)
{
    if (uIndex == 0)
        return;
    m_uWidth = static_cast<uint32_t>(static_cast<float>(m_uWidth) * Tolva_RUVO_DRS::GetScaleWidth(uIndex));
    m_uHeight = static_cast<uint32_t>(static_cast<float>(m_uHeight) * Tolva_RUVO_DRS::GetScaleHeight(uIndex));
}
