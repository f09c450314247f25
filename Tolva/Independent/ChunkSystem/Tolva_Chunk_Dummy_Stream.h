#pragma once
// Tolva_Chunk_Dummy_Stream: a counting stream that holds no data.
//
// Used to measure a record: write it here, take GetPosition as its size, then
// write it again into a memory stream of exactly that size. Read, Skip and
// Write only add the size to the position and the byte counter (a Read
// leaves the destination untouched).
//
// Threads: one thread at a time per object (for archives, the thread that loads
// them).
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"

class Tolva_Chunk_Dummy_Stream : public Tolva_Chunk_Stream
{
public:
    unsigned int Read(unsigned int uSize, void*) override { return Count(uSize); }
    unsigned int Skip(unsigned int uSize) override { return Count(uSize); }
    unsigned int Write(unsigned int uSize, void const*) override { return Count(uSize); }
    unsigned int Write(unsigned int uSize, void const*, unsigned int) override { return uSize; }
    int PeekInt() override { return 0; }
    unsigned int GetPosition() const override { return m_uPosition; }

private:
    unsigned int Count(unsigned int uSize)
    {
        m_uPosition += uSize;
        m_uByteCounter += uSize;
        return uSize;
    }

    unsigned int m_uPosition = 0;
};
