/*
 * Enciphers and deciphers buffers in independent 8-byte blocks, 32 rounds each, under a key of
 * four 32-bit words. ForEachBlock checks the size, loads two words per block and stores them back
 * after the lambda of TEA_Encrypt or TEA_Decrypt has changed them in place. The default key is
 * parsed from its hex text at compile time and can be replaced while running.
 */
#include "Tolva/Independent/Core/Tolva_Cipher.h"

#include <cstring>

// The default key is a build setting so that no key value is buried in the
// code; builds that exchange enciphered data must agree on it.
#ifndef TOLVA_TEA_DEFAULT_KEY
#define TOLVA_TEA_DEFAULT_KEY "5d1c7a93e2b048f6a17c39d05e8b24c1"
#endif

namespace Tolva_Cipher_Local
{
namespace
{
constexpr unsigned int kDelta = 0x9E3779B9;
constexpr unsigned int kRounds = 32;

unsigned int LoadLE(unsigned char const* p)
{
    return unsigned(p[0]) | (unsigned(p[1]) << 8) | (unsigned(p[2]) << 16) | (unsigned(p[3]) << 24);
}
void StoreLE(unsigned char* p, unsigned int v)
{
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
    p[2] = static_cast<unsigned char>(v >> 16);
    p[3] = static_cast<unsigned char>(v >> 24);
}

// Runs cipher(y, z) over each 8-byte block of src (two little-endian words)
// into dst; false, and nothing written, unless size is a whole number of blocks.
template <class Cipher>
bool ForEachBlock(void* dst, void const* src, unsigned int size, Cipher cipher)
{
    if (size == 0 || (size & 7) != 0)
        return false;
    unsigned char const* pIn = static_cast<unsigned char const*>(src);
    unsigned char* pOut = static_cast<unsigned char*>(dst);
    for (unsigned int uOffset = 0; uOffset < size; uOffset += 8)
    {
        // Both words are read before either is written, which is what lets dst equal src. A dst
        // starting a few bytes after src would overwrite input not yet read.
        unsigned int y = LoadLE(pIn + uOffset);
        unsigned int z = LoadLE(pIn + uOffset + 4);
        cipher(y, z);
        StoreLE(pOut + uOffset, y);
        StoreLE(pOut + uOffset + 4, z);
    }
    return true;
}

// Reverses the four bytes: 0x11223344 becomes 0x44332211.
unsigned int ByteSwap(unsigned int v)
{
    return (v >> 24) | ((v >> 8) & 0xFF00) | ((v << 8) & 0xFF0000) | (v << 24);
}

// Gives -1 for anything but a hex digit, the terminating zero included; IsValidHexKey relies on
// that.
constexpr int HexDigit(char c)
{
    return (c >= '0' && c <= '9') ? c - '0' : (c >= 'a' && c <= 'f') ? c - 'a' + 10 : (c >= 'A' && c <= 'F') ? c - 'A' + 10 : -1;
}

struct DefaultKeyBytes
{
    unsigned char ac[16] = {};
    // Two digits make one byte, high digit first: "a7" gives 10 * 16 + 7 = 167. Digits are not
    // checked here, so the text must have passed IsValidHexKey.
    constexpr DefaultKeyBytes(char const* hex)
    {
        for (int i = 0; i < 16; ++i)
            ac[i] = static_cast<unsigned char>(HexDigit(hex[2 * i]) * 16 + HexDigit(hex[2 * i + 1]));
    }
};

constexpr bool IsValidHexKey(char const* hex)
{
    // A text that is too short stops at its terminator, so nothing behind it is read; the test
    // after the loop rejects one that is too long.
    for (int i = 0; i < 32; ++i)
        if (HexDigit(hex[i]) < 0)
            return false;
    return hex[32] == 0;
}
static_assert(IsValidHexKey(TOLVA_TEA_DEFAULT_KEY), "TOLVA_TEA_DEFAULT_KEY must be 32 hex digits");
constexpr DefaultKeyBytes kDefaultKey(TOLVA_TEA_DEFAULT_KEY);
} // namespace
} // namespace Tolva_Cipher_Local

// Constant-initialised, so code that runs during static initialisation already sees it.
constinit Tolva_Encrypt::Tolva_TEA_Key Tolva_Encrypt::Tolva_TEA_Key::s_xDefaultKey(Tolva_Cipher_Local::kDefaultKey.ac);

// The cast to unsigned matters where char is signed: a byte of 0x80 would otherwise widen to
// 0xFFFFFF80 and spill into the rest of its word.
Tolva_Encrypt::Tolva_TEA_Key::Tolva_TEA_Key(char const* bytes) { SetBytes(reinterpret_cast<unsigned char const*>(bytes)); }

void Tolva_Encrypt::Tolva_TEA_Key::SetBytes(unsigned char const* bytes)
{
    for (unsigned int i = 0; i < 4; ++i)
        m_auKey[i] = Word(bytes, 4 * i);
}

// The words are replaced one after another without a lock, so call this while no other thread is
// using the default key.
void Tolva_Encrypt::Tolva_TEA_Key::SetDefaultKey(unsigned char const (&bytes)[16]) { s_xDefaultKey.SetBytes(bytes); }

bool Tolva_Encrypt::TEA_Encrypt(void* dst, void const* src, unsigned int size, Tolva_TEA_Key const& key, bool wordSwap)
{
    using namespace Tolva_Cipher_Local;
    unsigned int const k0 = key.GetWord(0), k1 = key.GetWord(1), k2 = key.GetWord(2), k3 = key.GetWord(3);
    return ForEachBlock(dst, src, size, [&](unsigned int& y, unsigned int& z) {
        // The words were loaded little-endian, so swapping before the rounds and again after them
        // makes the block big-endian on both sides. TEA_Decrypt has no such step and undoes only
        // output made with wordSwap false.
        if (wordSwap)
        {
            y = ByteSwap(y);
            z = ByteSwap(z);
        }
        unsigned int sum = kDelta;
        for (unsigned int i = 0; i < kRounds; ++i)
        {
            y += k1 + (z ^ k0) + (z << 4) + (sum ^ (z >> 5));
            // Uses the y just updated, so the two lines cannot change places.
            z += k3 + (y ^ k2) + (y << 4) + (sum ^ (y >> 5));
            sum += kDelta;
        }
        if (wordSwap)
        {
            y = ByteSwap(y);
            z = ByteSwap(z);
        }
    });
}

bool Tolva_Encrypt::TEA_Decrypt(void* dst, void const* src, unsigned int size, Tolva_TEA_Key const& key)
{
    using namespace Tolva_Cipher_Local;
    unsigned int const k0 = key.GetWord(0), k1 = key.GetWord(1), k2 = key.GetWord(2), k3 = key.GetWord(3);
    return ForEachBlock(dst, src, size, [&](unsigned int& y, unsigned int& z) {
        // The value sum had in the last enciphering round, 0xC6EF3720 modulo 2^32. Rounds are
        // undone from last to first, and z before y, because z was changed last.
        unsigned int sum = kDelta * kRounds;
        for (unsigned int i = 0; i < kRounds; ++i)
        {
            z -= k3 + (y ^ k2) + (y << 4) + (sum ^ (y >> 5));
            y -= k1 + (z ^ k0) + (z << 4) + (sum ^ (z >> 5));
            sum -= kDelta;
        }
    });
}
