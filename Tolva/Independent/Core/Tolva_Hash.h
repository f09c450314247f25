#pragma once
// Name hashes.
//
// Every name the engine compares or stores (classes, resources, blueprints,
// parameters, frame steps, statistics, menu items, console entries) is kept as
// a 32-bit hash, and data files and network messages carry those hashes, so
// the values below are a fixed format: never change them.
//
// Text hash:   h = h * 31 + fold(byte), from h = 0, wrapping modulo 2^32
//              (modulo 2^64 for the 64-bit form).
//              fold: 'A'..'Z' -> 'a'..'z', '\' -> '/', then the byte is taken
//              as a SIGNED 8-bit value, so bytes 128..255 add as byte - 256
//              (0xE9 adds -23). Names differing only in case or slash
//              direction hash equal.
// Binary hash: h = h * 31 + byte (unsigned, no folding), from h = 0x9E3779B9.
// Wide text hashes as its UTF-8 bytes (Tolva_StringUtil::UTF16ToUTF8 one
// character at a time), so L"abc" and "abc" hash equal.
//
// All functions are stateless, allocate nothing, take one pass over their
// input and may be called from any thread. The narrow text forms are
// constexpr, so fixed names hash at compile time:
//     constexpr unsigned int kStepID = Tolva_GetHashID("Render.Flush");
//
// Tolva_GetHashID("abc") == 96354, Tolva_GetHashID_Binary("abc", 3) == 0xD9BF7809.
//
// Threads: any thread; the functions keep no state between calls.

static_assert(sizeof(unsigned int) == 4, "name hashes are 32-bit");
static_assert(sizeof(unsigned long long) == 8, "64-bit name hashes need a 64-bit type");

namespace Tolva_Hash_Detail
{
    // The folded byte as the signed value that is added to the hash.
    constexpr int FoldByte(char c)
    {
        unsigned char b = static_cast<unsigned char>(c);
        if (b >= 'A' && b <= 'Z')
            b = static_cast<unsigned char>(b + ('a' - 'A'));
        else if (b == '\\')
            b = '/';
        return static_cast<signed char>(b);
    }

    constexpr unsigned int Step32(unsigned int h, char c)
    {
        return h * 31u + static_cast<unsigned int>(FoldByte(c));
    }

    constexpr unsigned long long Step64(unsigned long long h, char c)
    {
        // The signed byte is sign-extended to 64 bits before it is added.
        return h * 31ull + static_cast<unsigned long long>(static_cast<long long>(FoldByte(c)));
    }
}

// Start value of the binary hash.
inline constexpr unsigned int TOLVA_HASH_BINARY_SEED = 0x9E3779B9u;

// Continues a name hash with the characters of text, as if text had been
// part of the hashed name: Tolva_ConcatenateHashID(Tolva_GetHashID("ab"), "cd")
// == Tolva_GetHashID("abcd"). A null or empty text returns the hash unchanged.
constexpr unsigned int Tolva_ConcatenateHashID(unsigned int hash, char const* text)
{
    if (text)
    {
        for (; *text; ++text)
            hash = Tolva_Hash_Detail::Step32(hash, *text);
    }
    return hash;
}

// Continues a name hash with one character.
constexpr unsigned int Tolva_ConcatenateHashID(unsigned int hash, char c)
{
    return Tolva_Hash_Detail::Step32(hash, c);
}

// Continues a name hash with the decimal digits of value (no sign), most
// significant first, left-padded with '0' to at least width digits (width 0
// and 1 pad nothing): (h, 7, 3) continues with "007", (h, 1234, 2) with "1234".
constexpr unsigned int Tolva_ConcatenateHashID(unsigned int hash, unsigned int value, unsigned int width)
{
    char acDigits[10] = {};   // 4294967295 has 10 digits
    unsigned int uCount = 0;
    do
    {
        acDigits[uCount++] = static_cast<char>('0' + value % 10u);
        value /= 10u;
    } while (value != 0);
    for (; width > uCount; --width)
        hash = Tolva_Hash_Detail::Step32(hash, '0');
    while (uCount > 0)
        hash = Tolva_Hash_Detail::Step32(hash, acDigits[--uCount]);
    return hash;
}

// The 32-bit name hash of a narrow text; 0 for a null or empty text.
constexpr unsigned int Tolva_GetHashID(char const* text)
{
    return Tolva_ConcatenateHashID(0u, text);
}

// The 32-bit name hash of a wide text, hashed through its UTF-8 bytes; 0 for a
// null or empty text. Characters above U+FFFF are not representable in the
// engine's conversion and hash as the 3-byte form it gives them.
unsigned int Tolva_GetHashID(wchar_t const* text);

// The 64-bit name hash of a narrow text; 0 for a null or empty text.
constexpr unsigned long long Tolva_ConcatenateHash64ID(unsigned long long hash, char const* text)
{
    if (text)
    {
        for (; *text; ++text)
            hash = Tolva_Hash_Detail::Step64(hash, *text);
    }
    return hash;
}

constexpr unsigned long long Tolva_GetHash64ID(char const* text)
{
    return Tolva_ConcatenateHash64ID(0ull, text);
}

// The name hash of the text before its last '.' (the whole text when it has
// no '.'). The last '.' is searched in the whole text, folders included, so
// "a.b.c" hashes like "a.b" and "dir.v2/file" like "dir". A null or empty
// text, or one whose last '.' is its first character, gives 0.
constexpr unsigned int Tolva_GetHashID_IgnoreExtension(char const* text)
{
    if (!text)
        return 0;
    // One pass: remember the hash as it stood just before the latest '.'.
    unsigned int h = 0;
    unsigned int uBeforeDot = 0;
    bool bDot = false;
    for (; *text; ++text)
    {
        if (*text == '.')
        {
            uBeforeDot = h;
            bDot = true;
        }
        h = Tolva_Hash_Detail::Step32(h, *text);
    }
    return bDot ? uBeforeDot : h;
}

// The binary hash continued over length bytes; a null pointer or zero length
// returns the hash unchanged.
unsigned int Tolva_ConcatenateHashID_Binary(unsigned int hash, void const* data, unsigned int length);

// The binary hash of length bytes from 0x9E3779B9; a null pointer or zero
// length gives 0x9E3779B9.
unsigned int Tolva_GetHashID_Binary(void const* data, unsigned int length);
