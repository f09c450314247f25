/*
 * Keeps the level's static coronas in one growing array and copies their settings onto coronas of
 * the Tolva_Corona_System pool. A load claims a run of slots, fills them through GetCorona, and
 * UpdateCorona then shows them. A slot refers to its pooled corona by handle only, and slots are
 * removed all at once, by Clear.
 */
#include "Tolva/Independent/SpecialFX/Tolva_StaticCorona_System.h"

#include "Tolva/Independent/SpecialFX/Tolva_Corona.h"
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
        DeleteCorona();
        m_bShown = false;
        m_uShownFlags = 0;
        return;
    }
    if (m_iCoronaHandle == -1)
        m_iCoronaHandle = Tolva_Corona_System::CreateCorona();
    Tolva_Corona* const pxCorona = Tolva_Corona_System::GetCorona(m_iCoronaHandle);
    m_bShown = pxCorona != nullptr;
    if (!pxCorona)
    {
        // Forgetting the handle makes the next call create a new corona instead of looking up one
        // that is gone.
        m_iCoronaHandle = -1;
        return;
    }
    Tolva_Corona_System::SetPosition(m_iCoronaHandle, m_xPosition);
    pxCorona->m_xDirection = m_xDirection;
    Tolva_Corona_System::SetRadius(m_iCoronaHandle, m_fRadius);
    pxCorona->m_iTextureIndex = m_iTextureIndex;
    for (int i = 0; i < 3; ++i)
        pxCorona->m_afColour[i] = m_afColour[i];
    unsigned int const auMap[3][2] = {{0x1u, Tolva_Corona::kuOptionDirectional},
                                      {0x2u, Tolva_Corona::kuOptionNoDistanceFade},
                                      {0x4u, Tolva_Corona::kuOptionNoNearFade}};
    // Sets or clears each mapped option and keeps the others. With m_uFlags 0x5, directional and
    // no near fade are set and no distance fade is cleared.
    for (auto const& rauBits : auMap)
        pxCorona->m_uOptions = (m_uFlags & rauBits[0]) ? (pxCorona->m_uOptions | rauBits[1]) : (pxCorona->m_uOptions & ~rauBits[1]);
    m_uShownFlags = pxCorona->m_uOptions;
    pxCorona->m_fVolumetricDepthScale = m_fVolumetricDepthScale;
    pxCorona->m_fMaximumAngle = m_fMaxAngle;
}

void Tolva_StaticCorona::DeleteCorona() { Tolva_Corona_System::DestroyCorona(m_iCoronaHandle); }

// With 5 slots present, a count of 3 returns 5 and claims slots 5 to 7. Growth can move the array,
// so pointers from an earlier GetCorona must not be kept across it.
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
    if (iIndex < 0 || iIndex >= GetNumSlots())
        return nullptr;
    Tolva_StaticCorona& rxSlot = m_xSlots[static_cast<unsigned int>(iIndex)];
    // An unclaimed slot gives null too, even though its index is in range.
    return (rxSlot.m_uFlags & Tolva_StaticCorona::kuFlagUnclaimed) ? nullptr : &rxSlot;
}

void Tolva_StaticCorona_Handler::Clear()
{
    // Slots have no destructor that frees the pooled corona, so each is released before the array
    // is emptied.
    for (Tolva_StaticCorona& rxSlot : m_xSlots)
        rxSlot.DeleteCorona();
    m_xSlots.clear();
    m_iNumClaimed = 0;
}
