#pragma once
// Tolva_Collection_BitSet<N>: a fixed set of N bits kept in 32-bit words
// (bit n of the set is bit n % 32 of word n / 32). Bits at or past N are
// never set.
//
//   Tolva_Collection_BitSet<27u> xCauses(0x54553DFu);
//   if (xCauses.Test(3) && xCauses.Intersects(xOther)) ...
#include <cstdint>

template <unsigned int N>
class Tolva_Collection_BitSet
{
public:
    static constexpr unsigned int kuNumWords = (N + 31u) / 32u;

    constexpr Tolva_Collection_BitSet() = default;
    // The first word's bits (past N dropped).
    constexpr explicit Tolva_Collection_BitSet(uint32_t uFirstWord) { SetWord(0, uFirstWord); }

    constexpr bool Test(unsigned int uBit) const { return uBit < N && (m_auWords[uBit / 32u] >> (uBit % 32u)) & 1u; }
    constexpr void Set(unsigned int uBit)
    {
        if (uBit < N)
            m_auWords[uBit / 32u] |= 1u << (uBit % 32u);
    }
    constexpr void Clear() { *this = Tolva_Collection_BitSet(); }
    constexpr void Union(Tolva_Collection_BitSet const& rxOther)
    {
        for (unsigned int u = 0; u < kuNumWords; ++u)
            m_auWords[u] |= rxOther.m_auWords[u];
    }
    constexpr bool Intersects(Tolva_Collection_BitSet const& rxOther) const
    {
        for (unsigned int u = 0; u < kuNumWords; ++u)
            if (m_auWords[u] & rxOther.m_auWords[u])
                return true;
        return false;
    }
    constexpr bool Any() const
    {
        for (unsigned int u = 0; u < kuNumWords; ++u)
            if (m_auWords[u])
                return true;
        return false;
    }
    constexpr uint32_t GetWord(unsigned int uWord) const { return uWord < kuNumWords ? m_auWords[uWord] : 0u; }
    constexpr void SetWord(unsigned int uWord, uint32_t uBits)
    {
        if (uWord >= kuNumWords)
            return;
        if (uWord == kuNumWords - 1u && N % 32u)
            uBits &= (1u << (N % 32u)) - 1u;
        m_auWords[uWord] = uBits;
    }
    constexpr bool operator==(Tolva_Collection_BitSet const&) const = default;

private:
    uint32_t m_auWords[kuNumWords] = {};
};
