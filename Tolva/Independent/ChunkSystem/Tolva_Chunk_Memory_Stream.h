#pragma once
// Tolva_Chunk_Memory_Stream: a chunk stream over a block of memory.
//
// Three forms:
//   Tolva_Chunk_Memory_Stream xOut(acBuffer, sizeof acBuffer);  // writable, fixed, caller's buffer
//   Tolva_Chunk_Memory_Stream xIn(pcData, uSize);               // read-only view of existing bytes
//   Tolva_Chunk_Memory_Stream xGrow(256u);                      // owns a buffer that grows
// Transfers are all-or-nothing: a request that would pass the capacity moves
// nothing and answers 0 (a growable stream grows instead when writing, by
// doubling steps, so building a record costs amortised constant time per
// byte). Other subsystems derive their own kinds and answer GetStreamType.
//
// Threads: one thread at a time per object (for archives, the thread that loads
// them).
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"

class Tolva_Chunk_Memory_Stream : public Tolva_Chunk_Stream
{
public:
    // A writable stream over a caller's fixed buffer (not freed).
    Tolva_Chunk_Memory_Stream(void* pBuffer, unsigned int uCapacity);
    // A read-only view of existing bytes (not freed).
    Tolva_Chunk_Memory_Stream(void const* pData, unsigned int uSize);
    // A growable stream owning a buffer of uInitialCapacity bytes (at least 1).
    // When the allocation fails the stream has no buffer and moves nothing.
    explicit Tolva_Chunk_Memory_Stream(unsigned int uInitialCapacity);
    ~Tolva_Chunk_Memory_Stream() override;

    unsigned int Read(unsigned int uSize, void* pDst) override;
    unsigned int Skip(unsigned int uSize) override;
    unsigned int Write(unsigned int uSize, void const* pSrc) override;
    unsigned int Write(unsigned int uSize, void const* pSrc, unsigned int uPosition) override;
    int PeekInt() override;
    unsigned int GetPosition() const override { return static_cast<unsigned int>(m_pucCursor - m_pucBuffer); }
    unsigned int GetBytesLeft() const override { return m_uCapacity - GetPosition(); }
    // The name hash of the kind's class name.
    virtual unsigned int GetStreamType() const;

    // Only a position below the capacity is taken; it clears the byte counter.
    void SetPosition(unsigned int uPosition);
    // Saves and restores the position and the byte counter (one level).
    void BeginPeek();
    void EndPeek();

    unsigned char* GetBuffer() const { return m_pucBuffer; }
    unsigned char* GetCurrentPointer() const { return m_pucCursor; }
    unsigned int GetCapacity() const { return m_uCapacity; }
    bool IsReadOnly() const { return m_bReadOnly; }

private:
    bool Grow(unsigned int uEnd);
    void SetWindow(unsigned int uPosition, unsigned int uCounterOrigin);

    unsigned char* m_pucBuffer = nullptr;
    unsigned int m_uCapacity = 0;
    bool m_bReadOnly = false;
    bool m_bOwnsBuffer = false;
    bool m_bGrowable = false;
    unsigned int m_uPeekPosition = 0;
    unsigned int m_uPeekCounterOrigin = 0;
};
