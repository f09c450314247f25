/*
 * Hands out byte offsets by splitting free nodes of the shared tree and joins them again on
 * release. Each size class has a section of free nodes used as a stack, with its length in
 * m_auClassFree; entries past that length are stale. A node is listed only while it is free as a
 * whole, so neither a split node nor one inside a larger free node appears. Allocate records the
 * node under its first slot, which is how Release finds it from the offset alone.
 */
#include "Tolva/Independent/RUVO/Internals/Tolva_RUVO_BuddyMemoryPool.h"

#include "Tolva/Independent/RUVO/Internals/Tolva_RUVO_BuddyAllocatorSettings.h"

Tolva_RUVO_BuddyMemoryPool::Tolva_RUVO_BuddyMemoryPool(Tolva_RUVO_BuddyAllocatorSettings const& xSettings,
                                                       uint32_t uSlotSize, mtl::MemoryAllocation* pxAllocation)
    : Tolva_RUVO_MemoryPool(uint32_t(uint64_t(xSettings.GetSlotCount()) * uSlotSize), uSlotSize, pxAllocation),
      m_pxSettings(&xSettings),
      m_uFreeSlots(xSettings.GetSlotCount()),
      m_auNodeOfSlot(xSettings.GetSlotCount(), kuNoBlock),
      m_auClassFree(xSettings.GetNumSizeClasses(), 0),
      m_auFreeNodes(xSettings.GetNumNodes(), 0)
{
    // The array is filled with zeros, so counting one entry in class 0 is enough to list the root.
    if (!m_auClassFree.empty())
        m_auClassFree[0] = 1;  // the root, node 0
}

uint32_t Tolva_RUVO_BuddyMemoryPool::ChooseClass(uint32_t uSize, uint64_t& ruNeeded) const
{
    auto const& axClasses = m_pxSettings->GetSizeClasses();
    uint32_t const uCount = uint32_t(axClasses.size());
    ruNeeded = SlotsFor(uSize);
    if (ruNeeded == 0 || ruNeeded > m_uFreeSlots)
        return uCount;
    // Classes run from large to small, so going backwards finds the smallest free node that fits.
    // Enough free slots in total may still yield none when they are scattered.
    for (uint32_t u = uCount; u-- > 0;)
        if (axClasses[u].uSize >= ruNeeded && m_auClassFree[u] > 0)
            return u;
    return uCount;
}

uint32_t Tolva_RUVO_BuddyMemoryPool::CouldAllocate(uint32_t uSize)
{
    uint64_t uNeeded = 0;
    uint32_t const uClass = ChooseClass(uSize, uNeeded);
    if (uClass >= m_pxSettings->GetNumSizeClasses())
        return kuNoBlock;
    // The size of the free node that would be used, before any split, so it can exceed what
    // Allocate then takes.
    return m_pxSettings->GetSizeClasses()[uClass].uSize * m_uGranuleSize;
}

uint32_t Tolva_RUVO_BuddyMemoryPool::Allocate(uint32_t uSize)
{
    uint64_t uNeeded = 0;
    uint32_t const uClass = ChooseClass(uSize, uNeeded);
    if (uClass >= m_pxSettings->GetNumSizeClasses())
        return kuNoBlock;
    auto const& axNodes = m_pxSettings->GetNodes();
    uint32_t uNode = m_auFreeNodes[m_pxSettings->GetSizeClasses()[uClass].uFirstIndex + --m_auClassFree[uClass]];
    // Splits down to the tightest fit and frees the other half at each step. From a root of 5, a
    // need of 2 takes the left half (2) and frees the right (3); a need of 3 takes the right and
    // frees the left. A need of 4 fits neither half, so the whole 5 is used.
    while (axNodes[uNode].uSize != uNeeded && axNodes[uNode].uSize >= 2)
    {
        uint32_t const uLeft = 2 * uNode + 1;
        uint32_t const uRight = 2 * uNode + 2;
        if (axNodes[uLeft].uSize >= uNeeded)
        {
            // A child is smaller than the node it came from, so the search can start one class
            // further on.
            MarkNodeAsFree(uRight, axNodes[uRight].uSize, uClass + 1);
            uNode = uLeft;
        }
        else if (axNodes[uRight].uSize >= uNeeded)
        {
            MarkNodeAsFree(uLeft, axNodes[uLeft].uSize, uClass + 1);
            uNode = uRight;
        }
        else
            break;
    }
    m_auNodeOfSlot[axNodes[uNode].uOffset] = uNode;
    m_uFreeSlots -= axNodes[uNode].uSize;
    return axNodes[uNode].uOffset * m_uGranuleSize;
}

void Tolva_RUVO_BuddyMemoryPool::MarkNodeAsFree(uint32_t uNode, uint32_t uSize, uint32_t uFirstClass)
{
    uint32_t const uClass = m_pxSettings->FindClass(uSize, uFirstClass);
    if (uClass >= m_pxSettings->GetNumSizeClasses())
        return;
    m_auFreeNodes[m_pxSettings->GetSizeClasses()[uClass].uFirstIndex + m_auClassFree[uClass]++] = uNode;
}

void Tolva_RUVO_BuddyMemoryPool::Release(uint32_t uOffset)
{
    if (!m_uGranuleSize)
        return;
    uint32_t const uSlot = uOffset / m_uGranuleSize;
    if (uSlot >= m_auNodeOfSlot.size())
        return;
    uint32_t uNode = m_auNodeOfSlot[uSlot];
    // Only a live block's first slot holds a node; an offset that falls in a later slot of the
    // block is ignored.
    if (uNode == kuNoBlock)
        return;
    // The block is gone: a second release of the same offset is ignored.
    m_auNodeOfSlot[uSlot] = kuNoBlock;
    auto const& axNodes = m_pxSettings->GetNodes();
    auto const& axClasses = m_pxSettings->GetSizeClasses();
    m_uFreeSlots += axNodes[uNode].uSize;
    while (uNode != 0 && axClasses.size() >= 2)
    {
        // Left children have odd indices and right children even ones, so the buddy is the next or
        // the previous index.
        uint32_t const uBuddy = (uNode & 1u) ? uNode + 1 : uNode - 1;
        uint32_t const uClass = m_pxSettings->FindClass(axNodes[uBuddy].uSize, 1);
        if (uClass >= axClasses.size())
            break;
        uint32_t const uFirst = axClasses[uClass].uFirstIndex;
        uint32_t& ruCount = m_auClassFree[uClass];
        uint32_t uAt = 0;
        while (uAt < ruCount && m_auFreeNodes[uFirst + uAt] != uBuddy)
            ++uAt;
        // The buddy is in use or split, so joining stops here.
        if (uAt == ruCount)
            break;
        // The last entry fills the gap, so a section keeps no order.
        m_auFreeNodes[uFirst + uAt] = m_auFreeNodes[uFirst + ruCount - 1];
        --ruCount;
        uNode = (uNode - 1) / 2;
    }
    // Only the node the joining ended on is listed. It may be the root, so the search starts at
    // class 0.
    MarkNodeAsFree(uNode, axNodes[uNode].uSize, 0);
}

bool Tolva_RUVO_BuddyMemoryPool::ShouldDestroyPool(bool bReleasing)
{
    return bReleasing && m_uFreeSlots == m_pxSettings->GetSlotCount();
}

uint32_t Tolva_RUVO_BuddyMemoryPool::GetBiggestFreeBlock()
{
    auto const& axClasses = m_pxSettings->GetSizeClasses();
    // Largest class first, so the first one with a free node gives the answer; a full pool gives
    // 0.
    for (uint32_t u = 0; u < axClasses.size(); ++u)
        if (m_auClassFree[u] > 0)
            return axClasses[u].uSize * m_uGranuleSize;
    return 0;
}

std::vector<uint32_t> Tolva_RUVO_BuddyMemoryPool::GetFreeNodes(uint32_t uClass) const
{
    // uClass must be below the class count; it is not checked here. The last node returned is the
    // next one Allocate would take from this class.
    uint32_t const uFirst = m_pxSettings->GetSizeClasses()[uClass].uFirstIndex;
    return std::vector<uint32_t>(m_auFreeNodes.begin() + uFirst, m_auFreeNodes.begin() + uFirst + m_auClassFree[uClass]);
}
