#pragma once
// Tolva_RingBuffer: a fixed-size ring of bytes (storage, read position, fill
// count). Writes append after the buffered bytes and stop when the ring is
// full; reads take from the front. Not locked.
//
// Threads: not locked; one thread at a time per ring.

#include <cstring>

template <unsigned int kuSize>
class Tolva_RingBuffer
{
public:
    static_assert(kuSize > 0, "a ring needs storage");

    unsigned int GetFillCount() const { return m_uFill; }
    unsigned int GetFreeSpace() const { return kuSize - m_uFill; }
    static constexpr unsigned int GetCapacity() { return kuSize; }
    void Clear() { m_uRead = m_uFill = 0; }

    // Appends up to size bytes; the number appended.
    unsigned int Write(void const* source, unsigned int size)
    {
        unsigned int const uCount = size < GetFreeSpace() ? size : GetFreeSpace();
        unsigned char const* pucSource = static_cast<unsigned char const*>(source);
        unsigned int const uStart = (m_uRead + m_uFill) % kuSize;
        unsigned int const uFirst = uCount < kuSize - uStart ? uCount : kuSize - uStart;
        if (uFirst)
            std::memcpy(m_aucStorage + uStart, pucSource, uFirst);
        if (uCount > uFirst)
            std::memcpy(m_aucStorage, pucSource + uFirst, uCount - uFirst);
        m_uFill += uCount;
        return uCount;
    }

    // Copies up to size buffered bytes out, wrapping at the end of the
    // storage; the number copied.
    unsigned int Read(void* destination, unsigned int size)
    {
        unsigned int const uCount = size < m_uFill ? size : m_uFill;
        unsigned char* pucDestination = static_cast<unsigned char*>(destination);
        unsigned int const uFirst = uCount < kuSize - m_uRead ? uCount : kuSize - m_uRead;
        if (uFirst)
            std::memcpy(pucDestination, m_aucStorage + m_uRead, uFirst);
        if (uCount > uFirst)
            std::memcpy(pucDestination + uFirst, m_aucStorage, uCount - uFirst);
        m_uRead = (m_uRead + uCount) % kuSize;
        m_uFill -= uCount;
        return uCount;
    }

private:
    unsigned char m_aucStorage[kuSize] = {};
    unsigned int m_uRead = 0;
    unsigned int m_uFill = 0;
};
