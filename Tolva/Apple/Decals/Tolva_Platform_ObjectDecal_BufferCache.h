#pragma once
// Tolva_Platform_ObjectDecal_BufferCache: lends the four skin-decal index
// rings to (animation, skin slot) pairs. A pair keeps its ring while it is
// used; a new pair takes the ring used longest ago (the first of equal ones).
//
// Threads: main thread only.
#include <cstdint>

class Tolva_Animation;

class Tolva_Platform_ObjectDecal_BufferCache
{
public:
    static constexpr uint32_t kuEntries = 4;

    struct Entry
    {
        Tolva_Animation const* m_pxAnimation = nullptr;
        uint32_t m_uSlot = 0xFFFFFFFF;
        uint32_t m_uLastUsedFrame = 0;
    };

    // The entry (ring number) lent to the pair, now marked used in uFrame.
    uint32_t Lend(Tolva_Animation const* pxAnimation, uint32_t uSlot, uint32_t uFrame)
    {
        uint32_t uChosen = 0;
        bool bFound = false;
        for (uint32_t u = 0; u < kuEntries && !bFound; ++u)
            if (m_axEntries[u].m_pxAnimation == pxAnimation && m_axEntries[u].m_uSlot == uSlot)
            {
                uChosen = u;
                bFound = true;
            }
        if (!bFound)
            for (uint32_t u = 1; u < kuEntries; ++u)
                if (m_axEntries[u].m_uLastUsedFrame < m_axEntries[uChosen].m_uLastUsedFrame)
                    uChosen = u;
        m_axEntries[uChosen] = {pxAnimation, uSlot, uFrame};
        return uChosen;
    }
    void Reset()
    {
        for (Entry& rxEntry : m_axEntries)
            rxEntry = Entry();
    }
    Entry const& GetEntry(uint32_t uIndex) const { return m_axEntries[uIndex % kuEntries]; }

private:
    Entry m_axEntries[kuEntries];
};
