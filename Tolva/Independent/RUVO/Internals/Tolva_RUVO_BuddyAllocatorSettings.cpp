/*
 * Builds, once for all pools, a binary tree that splits a run of slots down to single slots, and a
 * table of its node sizes. Initialise fills both, and FindClass looks sizes up in the table. Pools
 * size their arrays from these counts, so Initialise must come before them and not run again while
 * they live.
 */
#include "Tolva/Independent/RUVO/Internals/Tolva_RUVO_BuddyAllocatorSettings.h"

#include <cstddef>

Tolva_RUVO_BuddyAllocatorSettings g_xBuddySettings;

bool Tolva_RUVO_BuddyAllocatorSettings::Initialise(uint32_t uSlotCount)
{
    m_uSlotCount = 0;
    m_uNumNodes = 0;
    m_axNodes.clear();
    m_axClasses.clear();
    if (uSlotCount == 0)
        return false;
    m_uSlotCount = uSlotCount;

    // Room for a complete tree down to the first power of two >= N.
    uint64_t uLevel = 1;
    // For 5 slots the levels 1, 2, 4 and 8 make 15 entries, enough for the deepest child index,
    // 14. Counting in 64 bits keeps the doubling from wrapping.
    uint64_t uEntries = 1;
    while (uLevel < uSlotCount)
    {
        uLevel *= 2;
        uEntries += uLevel;
    }
    m_axNodes.assign(std::size_t(uEntries), Node{0, 0});
    m_axNodes[0] = Node{0, uSlotCount};

    struct Tally
    {
        uint32_t uSize;
        uint32_t uCount;
    };
    std::vector<Tally> axTally;
    std::vector<uint32_t> auStack{0};
    while (!auStack.empty())
    {
        uint32_t const uNode = auStack.back();
        auStack.pop_back();
        Node const xNode = m_axNodes[uNode];
        ++m_uNumNodes;
        bool bFound = false;
        for (Tally& x : axTally)
            if (x.uSize == xNode.uSize)
            {
                ++x.uCount;
                bFound = true;
                break;
            }
        if (!bFound)
            axTally.push_back(Tally{xNode.uSize, 1});
        // A single slot is a leaf; its child entries, where they exist, keep size 0.
        if (xNode.uSize < 2)
            continue;
        uint32_t const uHalf = xNode.uSize / 2;
        m_axNodes[2 * uNode + 1] = Node{xNode.uOffset, uHalf};
        m_axNodes[2 * uNode + 2] = Node{xNode.uOffset + uHalf, xNode.uSize - uHalf};
        auStack.push_back(2 * uNode + 1);
        auStack.push_back(2 * uNode + 2);
    }

    // Insertion sort, largest size first.
    for (std::size_t i = 1; i < axTally.size(); ++i)
    {
        Tally const x = axTally[i];
        std::size_t j = i;
        for (; j > 0 && axTally[j - 1].uSize < x.uSize; --j)
            axTally[j] = axTally[j - 1];
        axTally[j] = x;
    }
    // Each class gets a section as long as its node count. For 5 slots, sizes 5, 3, 2 and 1 occur
    // 1, 1, 2 and 5 times, so the sections start at 0, 1, 2 and 4 and fill 9 places, the node
    // count.
    uint32_t uFirst = 0;
    for (Tally const& x : axTally)
    {
        m_axClasses.push_back(SizeClass{x.uSize, uFirst});
        uFirst += x.uCount;
    }
    return true;
}

uint32_t Tolva_RUVO_BuddyAllocatorSettings::FindClass(uint32_t uSize, uint32_t uFirstClass) const
{
    for (uint32_t u = uFirstClass; u < m_axClasses.size(); ++u)
        if (m_axClasses[u].uSize == uSize)
            return u;
    return uint32_t(m_axClasses.size());
}
