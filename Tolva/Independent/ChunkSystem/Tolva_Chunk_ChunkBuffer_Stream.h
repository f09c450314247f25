#pragma once
// Tolva_Chunk_ChunkBuffer_Stream: a chunk stream over a caller's moving
// pointer. Every transfer copies at the caller's pointer and advances it, so
// the caller sees how far the stream got.
//
//   char const* pcCursor = pcRecord;
//   Tolva_Chunk_ChunkBuffer_Stream xIn(pcCursor, uRecordSize);
//   xIn >> uCount;                        // pcCursor has moved 4 bytes on
//
// The stream is bounded: it never moves the pointer more than uSize bytes past
// where it stood at construction. A transfer that would pass the bound moves
// nothing and answers 0. The read-only form refuses every write.
//
// Threads: one thread at a time per object (for archives, the thread that loads
// them).
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"

class Tolva_Chunk_ChunkBuffer_Stream : public Tolva_Chunk_Stream
{
public:
    Tolva_Chunk_ChunkBuffer_Stream(char*& rpcCursor, unsigned int uSize);
    Tolva_Chunk_ChunkBuffer_Stream(char const*& rpcCursor, unsigned int uSize);

    unsigned int Read(unsigned int uSize, void* pDst) override;
    unsigned int Skip(unsigned int uSize) override;
    unsigned int Write(unsigned int uSize, void const* pSrc) override;
    // Refused on the read-only form and for a position beyond the bytes
    // already passed; else copies at start + position.
    unsigned int Write(unsigned int uSize, void const* pSrc, unsigned int uPosition) override;
    int PeekInt() override;
    // Bytes passed since construction.
    unsigned int GetPosition() const override { return static_cast<unsigned int>(*m_ppcCursor - m_pcStart); }
    unsigned int GetBytesLeft() const override { return Left(); }

    // Save and restore the caller's pointer, the position and the counter.
    virtual void BeginPeek();
    virtual void EndPeek();

    unsigned int GetSize() const { return m_uSize; }

private:
    unsigned int Left() const { return m_uSize - GetPosition(); }

    char** m_ppcCursor;
    char* m_pcStart;
    unsigned int m_uSize;
    bool m_bReadOnly;
    char* m_pcPeekCursor = nullptr;
    unsigned int m_uPeekByteCounter = 0;
};
