/*
 * Each direction moves bits through one integer: Encode cuts three bytes into four 6-bit indices
 * into an alphabet, and Decode gathers 6-bit values and releases a byte whenever eight bits are
 * there. Decode looks characters up in a 256-entry table, the constant one built at compile time
 * or one filled by BuildDecodeTable. Text made with a custom alphabet needs a table built from
 * that same alphabet.
 */
#include "Tolva/Independent/Core/Tolva_Base64.h"

namespace Tolva_Base64_Local
{
namespace
{
constexpr char kStandardAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

struct StandardTable
{
    char ac[256] = {};
    constexpr StandardTable()
    {
        for (int i = 0; i < 256; ++i)
            ac[i] = Tolva_Base64::kStop;
        ac[int(' ')] = ac[int('\t')] = ac[int('\n')] = ac[int('\f')] = ac[int('\r')] = Tolva_Base64::kSkip;
        for (int i = 0; i < 64; ++i)
            ac[static_cast<unsigned char>(kStandardAlphabet[i])] = static_cast<char>(i);
    }
};
constexpr StandardTable kStandardTable;
} // namespace
} // namespace Tolva_Base64_Local

char const* Tolva_Base64::GetStandardAlphabet() { return Tolva_Base64_Local::kStandardAlphabet; }

void Tolva_Base64::BuildDecodeTable(char const* alphabet, char* table)
{
    for (int i = 0; i < 256; ++i)
        table[i] = kStop;
    table[int(' ')] = table[int('\t')] = table[int('\n')] = table[int('\f')] = table[int('\r')] = kSkip;
    // Written last, so a white-space character in the alphabet would count as a value; '=' never
    // can, because Decode stops there before the lookup.
    for (int i = 0; i < 64; ++i)
        table[static_cast<unsigned char>(alphabet[i])] = static_cast<char>(i);
}

unsigned int Tolva_Base64::Encode(void const* data, unsigned int length, char* out, unsigned int size, char const* alphabet)
{
    if (size == 0)
        return 0;
    if (size < GetMaxEncodedLength(length))
    {
        out[0] = 0;
        return 0;
    }
    char const* const szAlphabet = alphabet ? alphabet : Tolva_Base64_Local::kStandardAlphabet;
    unsigned char const* pIn = static_cast<unsigned char const*>(data);
    unsigned int uOut = 0;
    unsigned int i = 0;
    for (; i + 2 < length; i += 3)
    {
        // The bytes 4D 61 6E make the indices 19, 22, 5 and 46, "TWFu" in the standard alphabet.
        unsigned int const v = (unsigned(pIn[i]) << 16) | (unsigned(pIn[i + 1]) << 8) | pIn[i + 2];
        out[uOut++] = szAlphabet[(v >> 18) & 63];
        out[uOut++] = szAlphabet[(v >> 12) & 63];
        out[uOut++] = szAlphabet[(v >> 6) & 63];
        out[uOut++] = szAlphabet[v & 63];
    }
    if (i < length)
    {
        // One or two bytes are left, and absent ones count as zero: a lone 4D gives the indices 19
        // and 16, then two fills, "TQ==".
        unsigned int v = unsigned(pIn[i]) << 16;
        if (i + 1 < length)
            v |= unsigned(pIn[i + 1]) << 8;
        out[uOut++] = szAlphabet[(v >> 18) & 63];
        out[uOut++] = szAlphabet[(v >> 12) & 63];
        out[uOut++] = (i + 1 < length) ? szAlphabet[(v >> 6) & 63] : '=';
        out[uOut++] = '=';
    }
    out[uOut] = 0;
    return uOut;
}

unsigned int Tolva_Base64::Decode(char const* text, void* out, unsigned int size, char const* table)
{
    char const* const pTable = table ? table : Tolva_Base64_Local::kStandardTable.ac;
    unsigned char* pOut = static_cast<unsigned char*>(out);
    unsigned int uStored = 0;
    unsigned int uAccumulator = 0;
    unsigned int uBits = 0;
    if (text)
    {
        for (char const* p = text; *p && *p != '='; ++p)
        {
            char const cValue = pTable[static_cast<unsigned char>(*p)];
            if (cValue == kSkip)
                continue;
            if (cValue == kStop || static_cast<unsigned char>(cValue) > 63)
                break;
            uAccumulator = (uAccumulator << 6) | static_cast<unsigned char>(cValue);
            uBits += 6;
            if (uBits >= 8)
            {
                uBits -= 8;
                // Once out is full the loop runs on without storing, so the result does not tell
                // how much the text held.
                if (uStored < size)
                    pOut[uStored++] = static_cast<unsigned char>(uAccumulator >> uBits);
                // Keeps the 0, 2 or 4 bits not yet stored; any left when the text ends are
                // dropped.
                uAccumulator &= (1u << uBits) - 1;
            }
        }
    }
    if (uStored < size)
        pOut[uStored] = 0;
    return uStored;
}
