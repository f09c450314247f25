#include "Tolva/Independent/Core/Tolva_Hash.h"

#include "Tolva/Independent/Core/Tolva_StringUtil.h"

unsigned int Tolva_GetHashID(wchar_t const* text)
{
    if (!text)
        return 0;
    // One character at a time through the engine's own UTF-8 conversion, so
    // the hash follows that conversion exactly (3 bytes at most, plus the
    // terminator, fit in 8). ASCII, which that conversion copies unchanged,
    // is hashed directly: names are nearly all ASCII.
    unsigned int h = 0;
    wchar_t acOne[2] = {0, 0};
    char acBytes[8];
    for (; *text; ++text)
    {
        if (static_cast<unsigned int>(*text) < 0x80u)
        {
            h = Tolva_Hash_Detail::Step32(h, static_cast<char>(*text));
            continue;
        }
        acOne[0] = *text;
        unsigned int const uBytes = Tolva_StringUtil::UTF16ToUTF8(acOne, acBytes, sizeof acBytes);
        for (unsigned int i = 0; i < uBytes; ++i)
            h = Tolva_Hash_Detail::Step32(h, acBytes[i]);
    }
    return h;
}

unsigned int Tolva_ConcatenateHashID_Binary(unsigned int hash, void const* data, unsigned int length)
{
    if (!data)
        return hash;
    unsigned char const* pBytes = static_cast<unsigned char const*>(data);
    // h * 31 + byte over n bytes is h * 31^n + sum(byte_i * 31^(n-1-i)), so
    // long buffers run in kuLanes independent lanes (each steps by 31^kuLanes,
    // which the compiler keeps in vector registers) that are weighted and
    // added at the end: the same value as one byte at a time, several times
    // faster over save buffers of megabytes.
    constexpr unsigned int kuLanes = 32;
    unsigned int const uBlocks = length / kuLanes;
    if (uBlocks >= 4)
    {
        unsigned int uLanePower = 1;
        for (unsigned int k = 0; k < kuLanes; ++k)
            uLanePower *= 31u;
        unsigned int auLanes[kuLanes] = {};
        for (unsigned int b = 0; b < uBlocks; ++b, pBytes += kuLanes)
            for (unsigned int k = 0; k < kuLanes; ++k)
                auLanes[k] = auLanes[k] * uLanePower + pBytes[k];
        unsigned int uSum = 0;
        unsigned int uWeight = 1;
        for (unsigned int k = kuLanes; k-- > 0;)
        {
            uSum += auLanes[k] * uWeight;
            uWeight *= 31u;
        }
        // 31^(uBlocks * kuLanes), by squaring.
        unsigned int uPower = 1;
        for (unsigned int uBase = uLanePower, uExp = uBlocks; uExp; uExp >>= 1, uBase *= uBase)
            if (uExp & 1u)
                uPower *= uBase;
        hash = hash * uPower + uSum;
        length -= uBlocks * kuLanes;
    }
    unsigned char const* const pEnd = pBytes + length;
    for (; pBytes != pEnd; ++pBytes)
        hash = hash * 31u + *pBytes;
    return hash;
}

unsigned int Tolva_GetHashID_Binary(void const* data, unsigned int length)
{
    return Tolva_ConcatenateHashID_Binary(TOLVA_HASH_BINARY_SEED, data, length);
}
