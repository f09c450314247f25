#pragma once
// Tolva_RingBuffer<T, kuSize>: a ring of elements.
//
//   Tolva_RingBuffer<unsigned char, 4096>  fixed storage inside the object
//       (the stream sockets' byte ring): writes append after the buffered
//       elements and stop when the ring is full; reads take from the front.
//   Tolva_RingBuffer<T, 0>  storage made at run time by Create(capacity,
//       alignment): Alloc_Overwrite appends one element, dropping the
//       oldest when full (the particle trails' element rings).
//
// Element k (0 = the oldest) lives at (start + k) modulo the capacity.
//
// Threads: not locked; one thread at a time per ring.

#include <cstddef>
#include <cstring>
#include <new>
#include <type_traits>

template <typename T, unsigned int kuSize>
class Tolva_RingBuffer
{
public:
    static_assert(kuSize > 0, "a fixed ring needs storage");
    static_assert(std::is_trivially_copyable_v<T>, "fixed rings copy their elements as bytes");

    unsigned int GetFillCount() const { return m_uFill; }
    unsigned int GetFreeSpace() const { return kuSize - m_uFill; }
    static constexpr unsigned int GetCapacity() { return kuSize; }
    void Clear() { m_uRead = m_uFill = 0; }

    // Appends up to size elements; the number appended.
    unsigned int Write(void const* source, unsigned int size)
    {
        unsigned int const uCount = size < GetFreeSpace() ? size : GetFreeSpace();
        T const* pxSource = static_cast<T const*>(source);
        unsigned int const uStart = (m_uRead + m_uFill) % kuSize;
        unsigned int const uFirst = uCount < kuSize - uStart ? uCount : kuSize - uStart;
        if (uFirst)
            std::memcpy(m_axStorage + uStart, pxSource, uFirst * sizeof(T));
        if (uCount > uFirst)
            std::memcpy(m_axStorage, pxSource + uFirst, (uCount - uFirst) * sizeof(T));
        m_uFill += uCount;
        return uCount;
    }

    // Copies up to size buffered elements out, wrapping at the end of the
    // storage; the number copied.
    unsigned int Read(void* destination, unsigned int size)
    {
        unsigned int const uCount = size < m_uFill ? size : m_uFill;
        T* pxDestination = static_cast<T*>(destination);
        unsigned int const uFirst = uCount < kuSize - m_uRead ? uCount : kuSize - m_uRead;
        if (uFirst)
            std::memcpy(pxDestination, m_axStorage + m_uRead, uFirst * sizeof(T));
        if (uCount > uFirst)
            std::memcpy(pxDestination + uFirst, m_axStorage, (uCount - uFirst) * sizeof(T));
        m_uRead = (m_uRead + uCount) % kuSize;
        m_uFill -= uCount;
        return uCount;
    }

private:
    T m_axStorage[kuSize] = {};
    unsigned int m_uRead = 0;
    unsigned int m_uFill = 0;
};

template <typename T>
class Tolva_RingBuffer<T, 0>
{
public:
    Tolva_RingBuffer() = default;
    ~Tolva_RingBuffer() { Free(); }
    Tolva_RingBuffer(Tolva_RingBuffer const&) = delete;
    Tolva_RingBuffer& operator=(Tolva_RingBuffer const&) = delete;

    // Replaces the storage by uCapacity elements aligned to uAlignment bytes
    // (at least the element's own); empty afterwards. A capacity of 0 frees it.
    bool Create(unsigned int uCapacity, unsigned int uAlignment)
    {
        Free();
        if (uCapacity == 0)
            return true;
        std::size_t const uAlign = uAlignment > alignof(T) ? uAlignment : alignof(T);
        void* pStorage = ::operator new(sizeof(T) * uCapacity, std::align_val_t(uAlign), std::nothrow);
        if (!pStorage)
            return false;
        m_pxElements = static_cast<T*>(pStorage);
        for (unsigned int u = 0; u < uCapacity; ++u)
            new (m_pxElements + u) T();
        m_uAlignment = static_cast<unsigned int>(uAlign);
        m_uCapacity = uCapacity;
        m_uSizeInBytes = static_cast<unsigned int>(sizeof(T) * uCapacity);
        return true;
    }

    // The slot after the newest, which becomes the newest; when full the
    // oldest element is dropped first. Null without storage.
    T* Alloc_Overwrite()
    {
        if (m_uCapacity == 0)
            return nullptr;
        if (m_uCount == m_uCapacity)
        {
            m_uStart = (m_uStart + 1) % m_uCapacity;
            --m_uCount;
        }
        T* pxSlot = m_pxElements + (m_uStart + m_uCount) % m_uCapacity;
        ++m_uCount;
        return pxSlot;
    }

    // Element k, 0 the oldest; k must be below the count.
    T& operator[](unsigned int k) { return m_pxElements[(m_uStart + k) % m_uCapacity]; }
    T const& operator[](unsigned int k) const { return m_pxElements[(m_uStart + k) % m_uCapacity]; }
    T* GetNewest() { return m_uCount ? &(*this)[m_uCount - 1] : nullptr; }
    T const* GetNewest() const { return m_uCount ? &(*this)[m_uCount - 1] : nullptr; }

    void Clear() { m_uStart = m_uCount = 0; }
    unsigned int GetCount() const { return m_uCount; }
    unsigned int GetCapacity() const { return m_uCapacity; }
    unsigned int GetStart() const { return m_uStart; }
    unsigned int GetSizeInBytes() const { return m_uSizeInBytes; }

private:
    void Free()
    {
        if (m_pxElements)
        {
            for (unsigned int u = 0; u < m_uCapacity; ++u)
                m_pxElements[u].~T();
            ::operator delete(m_pxElements, std::align_val_t(m_uAlignment));
        }
        m_pxElements = nullptr;
        m_uCapacity = m_uStart = m_uCount = m_uSizeInBytes = 0;
    }

    T* m_pxElements = nullptr;
    unsigned int m_uCapacity = 0;
    unsigned int m_uStart = 0;
    unsigned int m_uCount = 0;
    unsigned int m_uSizeInBytes = 0;
    unsigned int m_uAlignment = alignof(T);
};
