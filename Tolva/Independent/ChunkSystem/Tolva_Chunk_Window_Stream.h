#pragma once
// Tolva_Chunk_Window_Stream: reads at most a given number of bytes of another
// stream, from its position on. A record stored with its size (a texture
// resource, a message payload) is handed to its reader through one, so a
// reader that wants more than the record holds meets the record's end, as it
// would the end of the data, instead of reading on into what follows.
//
//   Tolva_Chunk_Window_Stream xRecord(rxStream, uStoredSize);
//   bool const bRead = ReadPayload(xRecord);
//   xRecord.SkipRest();   // the outer stream now stands after the record
//
// A transfer that would pass the window's end moves nothing and answers 0
// (as memory streams do at their end). Positions are the outer stream's.
// Read-only: writes move nothing.
//
// Threads: one thread at a time, as for the outer stream.
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"

class Tolva_Chunk_Window_Stream final : public Tolva_Chunk_Stream
{
public:
    Tolva_Chunk_Window_Stream(Tolva_Chunk_Stream& rxOuter, unsigned int uSize) : m_rxOuter(rxOuter), m_uLeft(uSize) {}

    unsigned int Read(unsigned int uSize, void* pDst) override
    {
        return uSize > m_uLeft ? 0 : Moved(m_rxOuter.Read(uSize, pDst));
    }
    unsigned int Skip(unsigned int uSize) override { return uSize > m_uLeft ? 0 : Moved(m_rxOuter.Skip(uSize)); }
    unsigned int Write(unsigned int, void const*) override { return 0; }
    unsigned int Write(unsigned int, void const*, unsigned int) override { return 0; }
    int PeekInt() override { return m_uLeft >= 4 ? m_rxOuter.PeekInt() : 0; }
    unsigned int GetPosition() const override { return m_rxOuter.GetPosition(); }
    unsigned int GetBytesLeft() const override
    {
        unsigned int const uOuter = m_rxOuter.GetBytesLeft();
        return uOuter < m_uLeft ? uOuter : m_uLeft;
    }

    // Passes over what the reader left of the window; false when the outer
    // stream ends first.
    bool SkipRest()
    {
        unsigned int const uRest = m_uLeft;
        return Skip(uRest) == uRest;
    }

private:
    unsigned int Moved(unsigned int uMoved)
    {
        m_uLeft -= uMoved;
        m_uByteCounter += uMoved;
        return uMoved;
    }

    Tolva_Chunk_Stream& m_rxOuter;
    unsigned int m_uLeft;
};
