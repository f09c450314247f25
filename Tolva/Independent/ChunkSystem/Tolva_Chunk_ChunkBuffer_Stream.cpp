/*
 * Copies bytes at a pointer the caller owns and advances it. Position and room left are both
 * worked out from how far that pointer stands from the start, so a caller who moves it also moves
 * the stream. A transfer is done whole or not at all.
 */
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_ChunkBuffer_Stream.h"

// Keeps the address of the caller's pointer variable, which must outlive the stream. A null
// pointer gets size 0, so no transfer fits.
Tolva_Chunk_ChunkBuffer_Stream::Tolva_Chunk_ChunkBuffer_Stream(char*& rpcCursor, unsigned int uSize)
    : m_ppcCursor(&rpcCursor), m_pcStart(rpcCursor), m_uSize(rpcCursor ? uSize : 0), m_bReadOnly(false)
{
}

// The read-only form keeps the caller's pointer as a non-const one inside, but
// never writes through it.
Tolva_Chunk_ChunkBuffer_Stream::Tolva_Chunk_ChunkBuffer_Stream(char const*& rpcCursor, unsigned int uSize)
    : m_ppcCursor(const_cast<char**>(&rpcCursor)), m_pcStart(const_cast<char*>(rpcCursor)),
      m_uSize(rpcCursor ? uSize : 0), m_bReadOnly(true)
{
}

unsigned int Tolva_Chunk_ChunkBuffer_Stream::Read(unsigned int uSize, void* pDst)
{
    if (!uSize || !pDst || uSize > Left())
        return 0;
    std::memcpy(pDst, *m_ppcCursor, uSize);
    *m_ppcCursor += uSize;
    m_uByteCounter += uSize;
    return uSize;
}

unsigned int Tolva_Chunk_ChunkBuffer_Stream::Skip(unsigned int uSize)
{
    if (!uSize || uSize > Left())
        return 0;
    *m_ppcCursor += uSize;
    m_uByteCounter += uSize;
    return uSize;
}

unsigned int Tolva_Chunk_ChunkBuffer_Stream::Write(unsigned int uSize, void const* pSrc)
{
    if (m_bReadOnly || !uSize || !pSrc || uSize > Left())
        return 0;
    std::memcpy(*m_ppcCursor, pSrc, uSize);
    *m_ppcCursor += uSize;
    m_uByteCounter += uSize;
    return uSize;
}

unsigned int Tolva_Chunk_ChunkBuffer_Stream::Write(unsigned int uSize, void const* pSrc, unsigned int uPosition)
{
    // Testing the position first keeps the subtraction from wrapping. With size 100 and the cursor
    // at 40, position 36 takes up to 64 bytes; the cursor does not move.
    if (m_bReadOnly || !uSize || !pSrc || uPosition > GetPosition() || uSize > m_uSize - uPosition)
        return 0;
    std::memcpy(m_pcStart + uPosition, pSrc, uSize);
    return uSize;
}

int Tolva_Chunk_ChunkBuffer_Stream::PeekInt()
{
    int iWord = 0;
    if (Left() >= 4)
        std::memcpy(&iWord, *m_ppcCursor, 4);
    return iWord;
}

void Tolva_Chunk_ChunkBuffer_Stream::BeginPeek()
{
    // There is one saved place, so a second BeginPeek overwrites the first.
    m_pcPeekCursor = *m_ppcCursor;
    m_uPeekByteCounter = m_uByteCounter;
}

void Tolva_Chunk_ChunkBuffer_Stream::EndPeek()
{
    if (m_pcPeekCursor)
        *m_ppcCursor = m_pcPeekCursor;
    m_uByteCounter = m_uPeekByteCounter;
}
