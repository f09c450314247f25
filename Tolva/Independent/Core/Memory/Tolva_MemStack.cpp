#include "Tolva/Independent/Core/Memory/Tolva_MemStack.h"

#include <new>

Tolva_MemStack::Tolva_MemStack(unsigned int maxEntries)
{
    SetMaxEntries(maxEntries);
}

Tolva_MemStack::Tolva_MemStack(void* buffer, unsigned long size, unsigned int maxEntries)
{
    SetBuffer(buffer, size);
    SetMaxEntries(maxEntries);
}

Tolva_MemStack::~Tolva_MemStack()
{
    delete[] m_apEntries;
}

void Tolva_MemStack::SetMaxEntries(unsigned int maxEntries)
{
    delete[] m_apEntries;
    m_apEntries = new (std::nothrow) void*[maxEntries ? maxEntries : 1]();
    m_uMaxEntries = m_apEntries ? maxEntries : 0;
    m_uNumEntries = 0;
    m_uInUse = 0;
}

void Tolva_MemStack::SetBuffer(void* buffer, unsigned long size)
{
    m_pEnd = buffer ? static_cast<char*>(buffer) + size : nullptr;
    m_uSize = buffer ? size : 0;
}

void* Tolva_MemStack::Allocate(unsigned long size, unsigned long alignment)
{
    if (m_uNumEntries >= m_uMaxEntries)
        return nullptr;
    unsigned long total = m_uInUse + size;
    if (total < m_uInUse)
        return nullptr;
    if (alignment >= 2)
    {
        unsigned long const rounded = (total + alignment - 1) / alignment * alignment;
        if (rounded < total)
            return nullptr;
        total = rounded;
    }
    if (total > m_uSize)
        return nullptr;
    char* const block = m_pEnd - total;
    m_apEntries[m_uNumEntries++] = block;
    m_uInUse = total;
    return block;
}

void Tolva_MemStack::Deallocate(void* block)
{
    if (!block || m_uNumEntries == 0)
        return;
    if (m_apEntries[m_uNumEntries - 1] == block)
    {
        m_apEntries[--m_uNumEntries] = nullptr;
        while (m_uNumEntries > 0 && m_apEntries[m_uNumEntries - 1] == nullptr)
            --m_uNumEntries;
        m_uInUse = m_uNumEntries ? static_cast<unsigned long>(m_pEnd - static_cast<char*>(m_apEntries[m_uNumEntries - 1])) : 0;
        return;
    }
    for (unsigned int i = m_uNumEntries - 1; i-- > 0;)
        if (m_apEntries[i] == block)
        {
            m_apEntries[i] = nullptr;
            return;
        }
}

bool Tolva_MemStack::Contains(void* p) const
{
    char const* const c = static_cast<char const*>(p);
    return m_uSize && c >= m_pEnd - m_uSize && c < m_pEnd;
}
