#pragma once
// Tolva_StaticMessage_Handler: the level's table of static message blocks.
// Entities and other owners name a block by its index in the table
// (Tolva_Entity_StaticMessageBlock); the level's static messages chunk fills
// it, its k-th block at index k.
//
// Threads: main thread, or the thread that loads archives while a level loads.
#include "Tolva/Independent/Entity/Tolva_StaticMessageBlock.h"

#include <vector>

class Tolva_StaticMessage_Handler
{
public:
    static constexpr unsigned short kusNoBlock = 0xFFFF;

    // No blocks.
    void Initialise() { m_xBlocks.clear(); }
    // uCount empty blocks in place of the current table.
    void SetupStorageSpace(unsigned int uCount);
    // The block, or null for kusNoBlock or an index past the table.
    Tolva_StaticMessageBlock* GetMessageBlock(unsigned short usIndex);
    unsigned int GetNumBlocks() const { return static_cast<unsigned int>(m_xBlocks.size()); }
    // Frees the blocks.
    void Shutdown() { std::vector<Tolva_StaticMessageBlock>().swap(m_xBlocks); }
    void Reset() { Shutdown(); }

private:
    std::vector<Tolva_StaticMessageBlock> m_xBlocks;
};
