#pragma once
// Tolva_DynamicBitSet: a bit array whose length is set at run time, kept in
// 32-bit words (bit n in word n / 32, bit n % 32 of it). Resize grows the
// storage when needed and never shrinks it; Free gives it back.
//
//   Tolva_DynamicBitSet xBits;
//   xBits.Resize(uCount);   // every bit clear
//   xBits.Set(7);
//
// Threads: not locked; written by one thread, read by others only while no
// thread writes.
#include <cstdint>
#include <vector>

class Tolva_DynamicBitSet
{
public:
    // Sets the length to uBits and clears every bit.
    void Resize(unsigned int uBits)
    {
        unsigned int const uWords = (uBits + 31u) / 32u;
        if (m_auWords.size() < uWords)
            m_auWords.resize(uWords);
        m_uBits = uBits;
        ClearAll();
    }
    void ClearAll() { SetAllBits(false); }
    // Every bit of the length set or clear; the words' bits past the length
    // stay clear, so a later Resize to a longer length starts them clear.
    void SetAllBits(bool bValue)
    {
        for (uint32_t& ruWord : m_auWords)
            ruWord = 0;
        if (!bValue)
            return;
        unsigned int const uFull = m_uBits / 32u;
        for (unsigned int u = 0; u < uFull; ++u)
            m_auWords[u] = 0xFFFFFFFFu;
        if (m_uBits % 32u)
            m_auWords[uFull] = (1u << (m_uBits % 32u)) - 1u;
    }
    void Free()
    {
        std::vector<uint32_t>().swap(m_auWords);
        m_uBits = 0;
    }

    // Bits past the length read as clear and ignore writes.
    bool IsSet(unsigned int uBit) const { return uBit < m_uBits && (m_auWords[uBit / 32u] >> (uBit % 32u)) & 1u; }
    void Set(unsigned int uBit)
    {
        if (uBit < m_uBits)
            m_auWords[uBit / 32u] |= 1u << (uBit % 32u);
    }
    void Reset(unsigned int uBit)
    {
        if (uBit < m_uBits)
            m_auWords[uBit / 32u] &= ~(1u << (uBit % 32u));
    }
    unsigned int GetNumBits() const { return m_uBits; }
    unsigned int GetNumWords() const { return static_cast<unsigned int>(m_auWords.size()); }

private:
    std::vector<uint32_t> m_auWords;
    unsigned int m_uBits = 0;
};
