/*
 * Hands out fixed-size slots from a linked list of malloc-style blocks, each block keeping its own
 * free list inside its unused slots. Allocate walks to the first block with a free slot and
 * appends a new block when it finds none; Deallocate finds the owning block by address and frees
 * that block once its count of live slots drops to zero. The public operations hold m_xMutex for
 * their whole body, and NewBlock relies on its caller holding it.
 */
#include "Tolva/Independent/Collections/Tolva_ResizingMempool.h"

#include <cstdint>
#include <cstdlib>
#include <new>

// One block: this header, then the element slots (16-byte aligned). A free
// slot holds the index of the next free slot in its first 4 bytes.
struct Tolva_ResizingMempool::Block
{
    Block* pxNext;
    int32_t iFirstFree;        // -1: full
    // Slots handed out and not yet returned; the block is freed when this reaches 0.
    uint32_t uNumOut;

    static constexpr uint64_t kHeaderSize = 16;   // keeps the slots 16-byte aligned
    unsigned char* Slots() { return reinterpret_cast<unsigned char*>(this) + kHeaderSize; }
};

namespace Tolva_ResizingMempool_Local
{
namespace
{
int32_t& Link(unsigned char* slot)
{
    return *reinterpret_cast<int32_t*>(slot);
}
} // namespace
}

// The stride rounds the element size up to a multiple of 8 with a minimum of 8, which leaves room
// for the 4-byte link: 5 gives 8, 20 gives 24.
Tolva_ResizingMempool::Tolva_ResizingMempool(unsigned int elementsPerBlock, unsigned int elementSize, bool threadSafe)
    : m_uElementsPerBlock(elementsPerBlock ? elementsPerBlock : 1),
      m_uElementSize(elementSize),
      m_uStride(elementSize < 8 ? 8 : (elementSize + 7) & ~7u)
{
    if (threadSafe)
        m_xMutex.Enable();
}

Tolva_ResizingMempool::~Tolva_ResizingMempool()
{
    ForceReset();
}

Tolva_ResizingMempool::Block* Tolva_ResizingMempool::NewBlock()
{
    using Tolva_ResizingMempool_Local::Link;
    static_assert(sizeof(Block) <= Block::kHeaderSize);
    uint64_t const bytes = Block::kHeaderSize + uint64_t(m_uStride) * m_uElementsPerBlock;
    // A stride below the element size means the rounding wrapped: 0xFFFFFFFF + 7 wraps to 6 and
    // masks to 0.
    if (m_uStride < m_uElementSize || bytes > 0xFFFFFFFFu)
        return nullptr;
    // The size is rounded up to a multiple of the alignment, as aligned_alloc expects: three slots
    // of stride 24 need 16 + 72 = 88 bytes and ask for 96.
    void* const memory = std::aligned_alloc(16, (bytes + 15) & ~uint64_t(15));
    if (!memory)
        return nullptr;
    Block* const block = static_cast<Block*>(memory);
    block->pxNext = nullptr;
    block->iFirstFree = 0;
    block->uNumOut = 0;
    // Chains the slots in index order, so three slots hold 1, 2 and -1.
    for (uint32_t i = 0; i < m_uElementsPerBlock; ++i)
        Link(block->Slots() + uint64_t(i) * m_uStride) = i + 1 < m_uElementsPerBlock ? int32_t(i + 1) : -1;
    return block;
}

void* Tolva_ResizingMempool::Allocate()
{
    using Tolva_ResizingMempool_Local::Link;
    Tolva_OptionalMutex::Scoped lock(m_xMutex);
    Block* block = m_pxBlocks;
    Block* last = nullptr;
    while (block && block->iFirstFree < 0)
    {
        last = block;
        block = block->pxNext;
    }
    if (!block)
    {
        block = NewBlock();
        if (!block)
            return nullptr;
        (last ? last->pxNext : m_pxBlocks) = block;
    }
    unsigned char* const slot = block->Slots() + uint64_t(block->iFirstFree) * m_uStride;
    // The link must be read before the caller gets the slot, because element data overwrites it.
    block->iFirstFree = Link(slot);
    ++block->uNumOut;
    ++m_uNumAllocated;
    return slot;
}

void Tolva_ResizingMempool::Deallocate(void* element)
{
    using Tolva_ResizingMempool_Local::Link;
    if (!element)
        return;
    Tolva_OptionalMutex::Scoped lock(m_xMutex);
    unsigned char* const slot = static_cast<unsigned char*>(element);
    uint64_t const span = uint64_t(m_uStride) * m_uElementsPerBlock;
    Block* prev = nullptr;
    for (Block* block = m_pxBlocks; block; prev = block, block = block->pxNext)
    {
        // Only the slot area counts as inside, so a pointer into the header matches no block.
        if (slot < block->Slots() || slot >= block->Slots() + span)
            continue;
        uint64_t const offset = uint64_t(slot - block->Slots());
        if (offset % m_uStride != 0 || block->uNumOut == 0)
            return;
        --m_uNumAllocated;
        // The emptied block is unlinked before it is freed, and the returned slot needs no link
        // because its memory goes too.
        if (--block->uNumOut == 0)
        {
            (prev ? prev->pxNext : m_pxBlocks) = block->pxNext;
            std::free(block);
            return;
        }
        Link(slot) = block->iFirstFree;
        block->iFirstFree = int32_t(offset / m_uStride);
        return;
    }
}

void Tolva_ResizingMempool::ForceReset()
{
    Tolva_OptionalMutex::Scoped lock(m_xMutex);
    Block* block = m_pxBlocks;
    while (block)
    {
        Block* const next = block->pxNext;
        std::free(block);
        block = next;
    }
    m_pxBlocks = nullptr;
    m_uNumAllocated = 0;
}

unsigned int Tolva_ResizingMempool::GetNumAllocated()
{
    Tolva_OptionalMutex::Scoped lock(m_xMutex);
    return m_uNumAllocated;
}

unsigned int Tolva_ResizingMempool::GetNumBlocks()
{
    Tolva_OptionalMutex::Scoped lock(m_xMutex);
    unsigned int count = 0;
    for (Block* block = m_pxBlocks; block; block = block->pxNext)
        ++count;
    return count;
}
