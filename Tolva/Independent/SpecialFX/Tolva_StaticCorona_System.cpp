#include "Tolva/Independent/SpecialFX/Tolva_StaticCorona_System.h"

#include "Tolva/Independent/SpecialFX/Tolva_Corona_System.h"

Tolva_StaticCorona_Handler Tolva_StaticCorona_System::s_xHandler;

Tolva_StaticCorona::Tolva_StaticCorona()
    : m_fVolumetricDepthScale(Tolva_Corona_System::GetDefaultVolumetricDepthScale()),
      m_fMaxAngle(Tolva_Corona_System::GetDefaultMaximumAngle())
{
}

void Tolva_StaticCorona::UpdateCorona()
{
    if (m_iTextureIndex == -1)
    {
        m_bShown = false;
        m_uShownFlags = 0;
        return;
    }
    m_bShown = true;
    unsigned int const auMap[3][2] = {{0x1u, 0x2u}, {0x2u, 0x8u}, {0x4u, 0x10u}};
    for (auto const& rauBits : auMap)
        m_uShownFlags = (m_uFlags & rauBits[0]) ? (m_uShownFlags | rauBits[1]) : (m_uShownFlags & ~rauBits[1]);
}

int Tolva_StaticCorona_Handler::AllocateOnLoad(int iCount)
{
    if (iCount < 1)
        return -1;
    int const iFirst = GetNumSlots();
    IncreaseAllocation(iCount);
    m_iNumClaimed += iCount;
    for (int i = iFirst; i < GetNumSlots(); ++i)
        m_xSlots[static_cast<unsigned int>(i)].m_uFlags &= ~Tolva_StaticCorona::kuFlagUnclaimed;
    return iFirst;
}

void Tolva_StaticCorona_Handler::IncreaseAllocation(int iCount)
{
    if (iCount < 1)
        return;
    Tolva_StaticCorona xUnclaimed;
    xUnclaimed.m_uFlags |= Tolva_StaticCorona::kuFlagUnclaimed;
    m_xSlots.resize(m_xSlots.size() + static_cast<unsigned int>(iCount), xUnclaimed);
}

Tolva_StaticCorona* Tolva_StaticCorona_Handler::GetCorona(int iIndex)
{
    return iIndex >= 0 && iIndex < GetNumSlots() ? &m_xSlots[static_cast<unsigned int>(iIndex)] : nullptr;
}

void Tolva_StaticCorona_Handler::Clear()
{
    m_xSlots.clear();
    m_iNumClaimed = 0;
}
