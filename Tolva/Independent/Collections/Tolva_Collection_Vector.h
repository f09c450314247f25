#pragma once
// Tolva_Collection_Vector: the engine's growable array.
//
// Elements live in one block from the vector's allocator (or the general
// heap). Owners that want a particular growth pattern call Reserve
// themselves; PushBack and InsertIndexReturningData grow a full vector by
// doubling (at least 4 elements). Every growing operation answers failure
// and leaves the vector unchanged when memory is exhausted.
//
//   Tolva_Collection_Vector<unsigned> xIDs;
//   if (!xIDs.Reserve(32)) ...;
//   xIDs.PushBack(7);
//   for (unsigned uID : xIDs) ...;
//
// Threads: not locked; one thread at a time per container (or under its owner's
// lock).

#include "Tolva/Independent/Collections/Tolva_CollectionHelper.h"

#include <new>
#include <type_traits>
#include <utility>

template <typename T>
class Tolva_Collection_Vector
{
public:
    explicit Tolva_Collection_Vector(Tolva_Allocator* pxAllocator = nullptr) : m_pxAllocator(pxAllocator) {}
    Tolva_Collection_Vector(Tolva_Collection_Vector&& xOther) noexcept
        : m_pxItems(xOther.m_pxItems), m_uCount(xOther.m_uCount), m_uCapacity(xOther.m_uCapacity),
          m_pxAllocator(xOther.m_pxAllocator)
    {
        xOther.m_pxItems = nullptr;
        xOther.m_uCount = 0;
        xOther.m_uCapacity = 0;
    }
    Tolva_Collection_Vector(Tolva_Collection_Vector const&) = delete;
    Tolva_Collection_Vector& operator=(Tolva_Collection_Vector const&) = delete;
    // Takes the other's elements and storage (and allocator); the other is left empty.
    Tolva_Collection_Vector& operator=(Tolva_Collection_Vector&& xOther) noexcept
    {
        if (this != &xOther)
        {
            Release();
            m_pxItems = xOther.m_pxItems;
            m_uCount = xOther.m_uCount;
            m_uCapacity = xOther.m_uCapacity;
            m_pxAllocator = xOther.m_pxAllocator;
            xOther.m_pxItems = nullptr;
            xOther.m_uCount = 0;
            xOther.m_uCapacity = 0;
        }
        return *this;
    }
    ~Tolva_Collection_Vector() { Release(); }

    // Grows the storage to hold at least uCapacity elements, keeping them.
    // False (vector unchanged) when memory is exhausted.
    // [Limit: uCapacity * sizeof(T) < 2^32; larger is refused]
    bool Reserve(unsigned uCapacity)
    {
        if (uCapacity <= m_uCapacity)
            return true;
        if (uCapacity > ~0u / sizeof(T))
            return false;
        T* pxNew = static_cast<T*>(
            Tolva_CollectionHelper::Allocate(m_pxAllocator, static_cast<unsigned>(uCapacity * sizeof(T))));
        if (!pxNew)
            return false;
        for (unsigned u = 0; u < m_uCount; ++u)
        {
            ::new (static_cast<void*>(pxNew + u)) T(std::move(m_pxItems[u]));
            m_pxItems[u].~T();
        }
        Tolva_CollectionHelper::Deallocate(m_pxAllocator, m_pxItems);
        m_pxItems = pxNew;
        m_uCapacity = uCapacity;
        return true;
    }

    // Destroys the elements and frees the storage; count and capacity become 0.
    void Release()
    {
        Clear();
        Tolva_CollectionHelper::Deallocate(m_pxAllocator, m_pxItems);
        m_pxItems = nullptr;
        m_uCapacity = 0;
    }

    // Destroys the elements and keeps the storage.
    void Clear()
    {
        for (unsigned u = 0; u < m_uCount; ++u)
            m_pxItems[u].~T();
        m_uCount = 0;
    }

    // Appends; false when the vector is full and cannot grow.
    bool PushBack(T const& xValue) { return InsertIndexReturningData(m_uCount, xValue) != nullptr; }
    bool PushBack(T&& xValue) { return InsertIndexReturningData(m_uCount, std::move(xValue)) != nullptr; }

    // Inserts at uIndex (0 to count), moving the later elements up by one, and
    // answers the stored element; null when uIndex is past the end or the
    // vector cannot grow.
    T* InsertIndexReturningData(unsigned uIndex, T const& xValue) { return Emplace(uIndex, xValue); }
    T* InsertIndexReturningData(unsigned uIndex, T&& xValue) { return Emplace(uIndex, std::move(xValue)); }

    // Removes the element at uIndex, moving the later ones down; false when
    // there is no such element.
    bool RemoveIndex(unsigned uIndex)
    {
        if (uIndex >= m_uCount)
            return false;
        for (unsigned u = uIndex; u + 1 < m_uCount; ++u)
            m_pxItems[u] = std::move(m_pxItems[u + 1]);
        m_pxItems[--m_uCount].~T();
        return true;
    }

    unsigned GetCount() const { return m_uCount; }
    unsigned GetCapacity() const { return m_uCapacity; }
    bool IsEmpty() const { return m_uCount == 0; }
    T* GetData() { return m_pxItems; }
    T const* GetData() const { return m_pxItems; }
    Tolva_Allocator* GetAllocator() const { return m_pxAllocator; }

    // Unchecked, as for a plain array. [Limit: uIndex < GetCount()]
    T& operator[](unsigned uIndex) { return m_pxItems[uIndex]; }
    T const& operator[](unsigned uIndex) const { return m_pxItems[uIndex]; }

    T* begin() { return m_pxItems; }
    T* end() { return m_pxItems + m_uCount; }
    T const* begin() const { return m_pxItems; }
    T const* end() const { return m_pxItems + m_uCount; }

private:
    bool Grow()
    {
        unsigned const uGrown = m_uCapacity < 4 ? 4 : (m_uCapacity > ~0u / 2 ? ~0u : m_uCapacity * 2);
        return uGrown != m_uCapacity && Reserve(uGrown);
    }

    template <typename TValue>
    T* Emplace(unsigned uIndex, TValue&& xValue)
    {
        if (uIndex > m_uCount)
            return nullptr;
        if (m_uCount == m_uCapacity)
        {
            // An lvalue may be one of our own elements, which growing moves:
            // copy it first.
            if constexpr (std::is_lvalue_reference_v<TValue>)
            {
                T xCopy(xValue);
                return Grow() ? Place(uIndex, std::move(xCopy)) : nullptr;
            }
            else
            {
                return Grow() ? Place(uIndex, std::forward<TValue>(xValue)) : nullptr;
            }
        }
        return Place(uIndex, std::forward<TValue>(xValue));
    }

    // Room for one more element exists.
    template <typename TValue>
    T* Place(unsigned uIndex, TValue&& xValue)
    {
        if (uIndex == m_uCount)
        {
            ::new (static_cast<void*>(m_pxItems + m_uCount)) T(std::forward<TValue>(xValue));
        }
        else
        {
            // The value may be one of the elements about to shift: take it first.
            T xCopy(std::forward<TValue>(xValue));
            ::new (static_cast<void*>(m_pxItems + m_uCount)) T(std::move(m_pxItems[m_uCount - 1]));
            for (unsigned u = m_uCount - 1; u > uIndex; --u)
                m_pxItems[u] = std::move(m_pxItems[u - 1]);
            m_pxItems[uIndex] = std::move(xCopy);
        }
        ++m_uCount;
        return m_pxItems + uIndex;
    }

    T* m_pxItems = nullptr;
    unsigned m_uCount = 0;
    unsigned m_uCapacity = 0;
    Tolva_Allocator* m_pxAllocator;
};
