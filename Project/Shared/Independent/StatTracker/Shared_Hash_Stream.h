#pragma once
// Shared_Hash_Stream: a running 32-bit name hash (from 0) that values are
// appended to one character at a time: ints, floats and unsigned values as
// their 4 little-endian bytes, bools as one byte, texts up to their NUL.
//
// Threads: a plain value; any thread may use its own.
#include "Tolva/Independent/Core/Tolva_Hash.h"

#include <cstring>

class Shared_Hash_Stream
{
public:
    Shared_Hash_Stream& AppendBytes(void const* pData, unsigned int uSize)
    {
        unsigned char const* puc = static_cast<unsigned char const*>(pData);
        for (unsigned int u = 0; u < uSize; ++u)
            m_uHash = Tolva_ConcatenateHashID(m_uHash, static_cast<char>(puc[u]));
        return *this;
    }
    Shared_Hash_Stream& operator<<(unsigned int u)
    {
        unsigned char const auc[4] = {static_cast<unsigned char>(u), static_cast<unsigned char>(u >> 8),
                                      static_cast<unsigned char>(u >> 16), static_cast<unsigned char>(u >> 24)};
        return AppendBytes(auc, 4);
    }
    Shared_Hash_Stream& operator<<(int i) { return *this << static_cast<unsigned int>(i); }
    Shared_Hash_Stream& operator<<(float f)
    {
        unsigned int u = 0;
        std::memcpy(&u, &f, 4);
        return *this << u;
    }
    Shared_Hash_Stream& operator<<(bool b)
    {
        unsigned char const uc = b ? 1 : 0;
        return AppendBytes(&uc, 1);
    }
    Shared_Hash_Stream& operator<<(char const* sz)
    {
        m_uHash = Tolva_ConcatenateHashID(m_uHash, sz);
        return *this;
    }

    unsigned int GetHash() const { return m_uHash; }

private:
    unsigned int m_uHash = 0;
};
