/*
 * Owns the heap byte array behind the bitfield: copying, sizing, zeroing and freeing it. The size
 * is stored only after an allocation succeeds, so a failed one leaves null and 0, which the bit
 * accessors treat as empty.
 */
#include "Tolva/Independent/Collections/Tolva_Bitfield.h"

#include <cstring>
#include <new>

Tolva_Bitfield::Tolva_Bitfield(Tolva_Bitfield const& other)
{
    *this = other;
}

Tolva_Bitfield& Tolva_Bitfield::operator=(Tolva_Bitfield const& other)
{
    // Without this test, Clear() would free the very bytes about to be copied.
    if (this == &other)
        return *this;
    Clear();
    if (other.m_uSizeInBytes)
    {
        m_pBytes = new (std::nothrow) unsigned char[other.m_uSizeInBytes];
        if (m_pBytes)
        {
            std::memcpy(m_pBytes, other.m_pBytes, other.m_uSizeInBytes);
            m_uSizeInBytes = other.m_uSizeInBytes;
        }
    }
    return *this;
}

bool Tolva_Bitfield::Initialise(unsigned int numBits)
{
    Clear();
    // Widened to 64 bits so adding 7 cannot wrap; 9 bits give 16 / 8 = 2 bytes.
    unsigned int const bytes = static_cast<unsigned int>((static_cast<unsigned long long>(numBits) + 7) / 8);
    if (bytes == 0)
        return true;
    m_pBytes = new (std::nothrow) unsigned char[bytes];
    if (!m_pBytes)
        return false;
    m_uSizeInBytes = bytes;
    return true;
}

void Tolva_Bitfield::Zero()
{
    if (m_pBytes)
        std::memset(m_pBytes, 0, m_uSizeInBytes);
}

void Tolva_Bitfield::Clear()
{
    delete[] m_pBytes;
    m_pBytes = nullptr;
    m_uSizeInBytes = 0;
}
