#pragma once
// Tolva_RUVO_BuddyAllocatorSettings: the node tree and size classes shared by
// every buddy pool. Node i of size S >= 2 has children 2i + 1 (the smaller
// half, floor(S / 2)) and 2i + 2 (the rest); the slot count need not be a
// power of two. Size classes run from the largest node size to the smallest;
// a class's first index is where its section starts in a pool's free-node
// array.
//
// Threads: built once at start-up, then read only.
#include <cstdint>
#include <vector>

class Tolva_RUVO_BuddyAllocatorSettings
{
public:
    struct Node
    {
        uint32_t uOffset;  // in slots
        uint32_t uSize;    // in slots; 0 for an entry outside the tree
    };
    struct SizeClass
    {
        uint32_t uSize;
        uint32_t uFirstIndex;
    };

    // False (and left empty) for 0 slots.
    bool Initialise(uint32_t uSlotCount);

    uint32_t GetSlotCount() const { return m_uSlotCount; }
    uint32_t GetNumNodes() const { return m_uNumNodes; }
    uint32_t GetNumSizeClasses() const { return uint32_t(m_axClasses.size()); }
    std::vector<Node> const& GetNodes() const { return m_axNodes; }
    std::vector<SizeClass> const& GetSizeClasses() const { return m_axClasses; }
    // The class of the given node size searched from uFirstClass; the class
    // count when there is none.
    uint32_t FindClass(uint32_t uSize, uint32_t uFirstClass) const;

private:
    uint32_t m_uSlotCount = 0;
    uint32_t m_uNumNodes = 0;
    std::vector<Node> m_axNodes;
    std::vector<SizeClass> m_axClasses;
};

extern Tolva_RUVO_BuddyAllocatorSettings g_xBuddySettings;
