#pragma once
// Tolva_NetMsg_Recipients: the bit packers one replicated field is written
// to (one per package the record goes to); every write goes to each.
//
//   Tolva_BitPacker* apxPackers[] = { &xPacker };
//   Tolva_NetMsg_Recipients xTo(apxPackers, 1);
//
// Threads: main thread only.
#include "Tolva/Independent/Core/Tolva_BitPacker.h"

class Tolva_NetMsg_Recipients
{
public:
    Tolva_NetMsg_Recipients(Tolva_BitPacker* const* ppxPackers, unsigned int uCount) : m_ppxPackers(ppxPackers), m_uCount(uCount) {}

    void AddBits(unsigned int uValue, unsigned int uBits)
    {
        for (unsigned int i = 0; i < m_uCount; ++i)
            m_ppxPackers[i]->Pack(uValue, uBits);
    }
    void AddGuid(unsigned int uGuid);
    void AddContainerUniqueID(unsigned int uID);

private:
    Tolva_BitPacker* const* m_ppxPackers;
    unsigned int m_uCount;
};
