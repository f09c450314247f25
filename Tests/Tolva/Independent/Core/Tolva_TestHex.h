#pragma once
// Bytes as lower-case hexadecimal text, for comparing digests and cipher
// blocks with published values in tests.

#include <string>

inline std::string Tolva_TestHex(unsigned char const* p, unsigned int n)
{
    static char const kDigits[] = "0123456789abcdef";
    std::string s;
    for (unsigned int i = 0; i < n; ++i)
    {
        s += kDigits[p[i] >> 4];
        s += kDigits[p[i] & 15];
    }
    return s;
}
