/*
 * Carries the bytes of a chunk stream to and from one block of memory, tracked by a cursor, a
 * byte-counter origin and separate read and write limits. SetWindow derives these pointers from
 * the buffer, so it runs after construction and whenever Grow replaces the buffer. Both writes
 * fall back on Grow when the block is too small, and a stream without a buffer keeps null
 * pointers, which makes its position and bytes left 0.
 */
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"

#include "Tolva/Independent/Core/Tolva_Hash.h"

#include <cstdlib>

namespace Tolva_Chunk_Memory_Stream_Local
{
namespace
{
constexpr unsigned int kuStreamType = Tolva_GetHashID("Tolva_Chunk_Memory_Stream");
} // namespace
} // namespace Tolva_Chunk_Memory_Stream_Local

Tolva_Chunk_Memory_Stream::Tolva_Chunk_Memory_Stream(void* pBuffer, unsigned int uCapacity)
    : m_pucBuffer(static_cast<unsigned char*>(pBuffer)), m_uCapacity(pBuffer ? uCapacity : 0)
{
    SetWindow(0, 0);
}

Tolva_Chunk_Memory_Stream::Tolva_Chunk_Memory_Stream(void const* pData, unsigned int uSize)
    : m_pucBuffer(static_cast<unsigned char*>(const_cast<void*>(pData))), m_uCapacity(pData ? uSize : 0),
      m_bReadOnly(true)
{
    SetWindow(0, 0);
}

Tolva_Chunk_Memory_Stream::Tolva_Chunk_Memory_Stream(unsigned int uInitialCapacity)
    : m_bOwnsBuffer(true), m_bGrowable(true)
{
    unsigned int uCapacity = uInitialCapacity ? uInitialCapacity : 1;
    // At least 1 byte is requested because Grow doubles a step that starts at the capacity, and a
    // step of 0 would never get larger.
    m_pucBuffer = static_cast<unsigned char*>(std::malloc(uCapacity));
    m_uCapacity = m_pucBuffer ? uCapacity : 0;
    SetWindow(0, 0);
}

Tolva_Chunk_Memory_Stream::~Tolva_Chunk_Memory_Stream()
{
    if (m_bOwnsBuffer && !m_bReadOnly)
        std::free(m_pucBuffer);
}

void Tolva_Chunk_Memory_Stream::SetWindow(unsigned int uPosition, unsigned int uCounterOrigin)
{
    if (!m_pucBuffer)
    {
        m_pucCursor = m_pucReadLimit = m_pucWriteLimit = m_pucCounterOrigin = nullptr;
        return;
    }
    m_pucCursor = m_pucBuffer + uPosition;
    m_pucCounterOrigin = m_pucBuffer + uCounterOrigin;
    m_pucReadLimit = m_pucBuffer + m_uCapacity;
    // A read-only stream gets an empty write window: the limit lies at the start of the buffer.
    m_pucWriteLimit = m_bReadOnly ? m_pucBuffer : m_pucReadLimit;
}

bool Tolva_Chunk_Memory_Stream::Grow(unsigned int uEnd)
{
    if (!m_bGrowable || !m_pucBuffer)
        return false;
    // Double a step of the old capacity until it covers the excess.
    unsigned long long uExcess = uEnd - m_uCapacity;
    // With a capacity of 256 and an end of 1000 the excess is 744: the step goes 256, 512, 1024,
    // and the new capacity is 1280. The sum is made in 64 bits so that it can be capped at the
    // 32-bit limit instead of wrapping.
    unsigned long long uStep = m_uCapacity;
    while (uStep <= uExcess)
        uStep *= 2;
    unsigned long long uNewCapacity = m_uCapacity + uStep;
    if (uNewCapacity > 0xFFFFFFFFull)
        uNewCapacity = 0xFFFFFFFFull;
    if (uNewCapacity < uEnd)
        return false;
    unsigned char* pucNew = static_cast<unsigned char*>(std::malloc(static_cast<size_t>(uNewCapacity)));
    if (!pucNew)
        return false;
    // Both offsets are taken before the old buffer is freed, since they are distances within it. A
    // failed allocation has returned by now and leaves the stream as it was.
    unsigned int uPosition = GetPosition();
    unsigned int uCounterOrigin = static_cast<unsigned int>(m_pucCounterOrigin - m_pucBuffer);
    std::memcpy(pucNew, m_pucBuffer, m_uCapacity);
    std::free(m_pucBuffer);
    m_pucBuffer = pucNew;
    m_uCapacity = static_cast<unsigned int>(uNewCapacity);
    SetWindow(uPosition, uCounterOrigin);
    return true;
}

unsigned int Tolva_Chunk_Memory_Stream::Read(unsigned int uSize, void* pDst)
{
    if (!uSize || !pDst || uSize > static_cast<unsigned int>(m_pucReadLimit - m_pucCursor))
        return 0;
    std::memcpy(pDst, m_pucCursor, uSize);
    m_pucCursor += uSize;
    return uSize;
}

unsigned int Tolva_Chunk_Memory_Stream::Skip(unsigned int uSize)
{
    if (!uSize || uSize > static_cast<unsigned int>(m_pucReadLimit - m_pucCursor))
        return 0;
    m_pucCursor += uSize;
    return uSize;
}

unsigned int Tolva_Chunk_Memory_Stream::Write(unsigned int uSize, void const* pSrc)
{
    if (m_bReadOnly || !uSize || !pSrc || !m_pucBuffer)
        return 0;
    unsigned int uPosition = GetPosition();
    // The second test keeps uPosition + uSize from wrapping before it reaches Grow.
    if (uSize > m_uCapacity - uPosition && (uSize > 0xFFFFFFFFu - uPosition || !Grow(uPosition + uSize)))
        return 0;
    std::memcpy(m_pucCursor, pSrc, uSize);
    m_pucCursor += uSize;
    return uSize;
}

unsigned int Tolva_Chunk_Memory_Stream::Write(unsigned int uSize, void const* pSrc, unsigned int uPosition)
{
    if (m_bReadOnly || !uSize || !pSrc || !m_pucBuffer)
        return 0;
    // The position is compared first, so that the subtraction cannot wrap. This form leaves the
    // cursor where it is, even when the buffer grows.
    if (uPosition > m_uCapacity || uSize > m_uCapacity - uPosition)
    {
        if (uSize > 0xFFFFFFFFu - uPosition || !Grow(uPosition + uSize))
            return 0;
    }
    std::memcpy(m_pucBuffer + uPosition, pSrc, uSize);
    return uSize;
}

int Tolva_Chunk_Memory_Stream::PeekInt()
{
    // With fewer than 4 bytes left the answer is 0, the same as for a stored 0.
    int iWord = 0;
    if (m_pucReadLimit - m_pucCursor >= 4)
        std::memcpy(&iWord, m_pucCursor, 4);
    return iWord;
}

unsigned int Tolva_Chunk_Memory_Stream::GetStreamType() const { return Tolva_Chunk_Memory_Stream_Local::kuStreamType; }

void Tolva_Chunk_Memory_Stream::SetPosition(unsigned int uPosition)
{
    if (uPosition >= m_uCapacity)
        return;
    m_pucCursor = m_pucBuffer + uPosition;
    ResetByteCounter();
}

void Tolva_Chunk_Memory_Stream::BeginPeek()
{
    // Offsets are saved, not pointers, so that they still hold if a write replaces the buffer
    // before EndPeek.
    m_uPeekPosition = GetPosition();
    m_uPeekCounterOrigin = static_cast<unsigned int>(m_pucCounterOrigin - m_pucBuffer);
}

void Tolva_Chunk_Memory_Stream::EndPeek()
{
    if (m_pucBuffer && m_uPeekPosition <= m_uCapacity && m_uPeekCounterOrigin <= m_uPeekPosition)
    {
        m_pucCursor = m_pucBuffer + m_uPeekPosition;
        m_pucCounterOrigin = m_pucBuffer + m_uPeekCounterOrigin;
    }
}
