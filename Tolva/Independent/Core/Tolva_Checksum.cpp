/*
 * Computes MD5 digests from data that may arrive in pieces. Initialise loads the four starting
 * words, Update counts the input and feeds it to Transform in 64-byte blocks, and Finalise sends
 * padding and the length through Update before writing the state out as bytes. Up to 63 bytes wait
 * in the context between calls, so the calls must come in that order and one context serves one
 * message at a time.
 */
#include "Tolva/Independent/Core/Tolva_Checksum.h"

#include <cstring>

namespace Tolva_Checksum_Local
{
namespace
{
// n must lie in 1 to 31, since a shift by 32 is undefined; the amounts in kShift run from 4 to 23.
unsigned int RotateLeft(unsigned int x, unsigned int n) { return (x << n) | (x >> (32 - n)); }

// Per-step additive constants: floor(abs(sin(i + 1)) * 2^32).
constexpr unsigned int kSine[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391,
};
constexpr unsigned int kShift[4][4] = { { 7, 12, 17, 22 }, { 5, 9, 14, 20 }, { 4, 11, 16, 23 }, { 6, 10, 15, 21 } };
} // namespace
} // namespace Tolva_Checksum_Local

void Tolva_Checksum::Initialise()
{
    m_auState[0] = 0x67452301;
    m_auState[1] = 0xEFCDAB89;
    m_auState[2] = 0x98BADCFE;
    m_auState[3] = 0x10325476;
    m_auCount[0] = 0;
    m_auCount[1] = 0;
}

void Tolva_Checksum::Update(unsigned char const* data, unsigned int size)
{
    // The fill of the buffer is derived from the bit count, not stored: after 70 bytes the count
    // is 560, 560 >> 3 is 70, and 70 & 63 leaves 6 bytes waiting.
    unsigned int const uBuffered = (m_auCount[0] >> 3) & 63;
    unsigned int const uBits = size << 3;
    m_auCount[0] += uBits;
    // A sum smaller than what was added means the low word wrapped, so one is carried.
    if (m_auCount[0] < uBits)
        ++m_auCount[1];
    // These are the top three bits of size that the shift by 3 pushed out of uBits.
    m_auCount[1] += size >> 29;

    // At least 1, so a size of 0 takes neither branch and data is not touched.
    unsigned int const uRoom = 64 - uBuffered;
    unsigned int i = 0;
    if (size >= uRoom)
    {
        std::memcpy(m_acBuffer + uBuffered, data, uRoom);
        Transform(m_auState, m_acBuffer);
        // Whole blocks straight from the input, no copy.
        for (i = uRoom; i + 63 < size; i += 64)
            Transform(m_auState, data + i);
        // Keeps the tail for the next call: with an empty buffer and 200 bytes, blocks start at 0,
        // 64 and 128, and 8 bytes remain.
        std::memcpy(m_acBuffer, data + i, size - i);
    }
    else if (size)
    {
        std::memcpy(m_acBuffer + uBuffered, data, size);
    }
}

void Tolva_Checksum::Finalise(unsigned char* digest)
{
    unsigned char acBits[8];
    // The length has to be saved before padding, because Update adds the padding to the count as
    // well.
    Encode(acBits, m_auCount, 8);

    static constexpr unsigned char kPadding[64] = { 0x80 };
    unsigned int const uBuffered = (m_auCount[0] >> 3) & 63;
    // Pads to 56 bytes modulo 64, always with at least the 0x80 byte: 55 buffered bytes get 1, 56
    // get 64. The eight length bytes then complete the last block.
    unsigned int const uPad = (uBuffered < 56) ? (56 - uBuffered) : (120 - uBuffered);
    Update(kPadding, uPad);
    Update(acBits, 8);

    Encode(digest, m_auState, 16);
    std::memset(static_cast<void*>(this), 0, sizeof *this);
}

void Tolva_Checksum::Transform(unsigned int* state, unsigned char const* block)
{
    using namespace Tolva_Checksum_Local;
    unsigned int x[16];
    Decode(x, block, 64);

    unsigned int a = state[0], b = state[1], c = state[2], d = state[3];
    for (unsigned int i = 0; i < 64; ++i)
    {
        unsigned int f, g;
        // Each group of 16 steps has its own mixing function and word order; step 17 is in group 1
        // and takes word (5 * 17 + 1) & 15 = 6.
        switch (i >> 4)
        {
        case 0: f = (b & c) | (~b & d); g = i; break;
        case 1: f = (d & b) | (~d & c); g = (5 * i + 1) & 15; break;
        case 2: f = b ^ c ^ d;          g = (3 * i + 5) & 15; break;
        default: f = c ^ (b | ~d);      g = (7 * i) & 15; break;
        }
        unsigned int const uNext = b + RotateLeft(a + f + kSine[i] + x[g], kShift[i >> 4][i & 3]);
        a = d;
        d = c;
        c = b;
        b = uNext;
    }
    // Adding to the old state, not replacing it, chains each block to those before it.
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
}

void Tolva_Checksum::Encode(unsigned char* out, unsigned int const* in, unsigned int size)
{
    for (unsigned int i = 0, j = 0; j < size; ++i, j += 4)
    {
        out[j] = static_cast<unsigned char>(in[i]);
        out[j + 1] = static_cast<unsigned char>(in[i] >> 8);
        out[j + 2] = static_cast<unsigned char>(in[i] >> 16);
        out[j + 3] = static_cast<unsigned char>(in[i] >> 24);
    }
}

void Tolva_Checksum::Decode(unsigned int* out, unsigned char const* in, unsigned int size)
{
    // Each byte is widened to unsigned first; as a promoted int, a byte of 0x80 or more would not
    // fit when shifted by 24.
    for (unsigned int i = 0, j = 0; j < size; ++i, j += 4)
        out[i] = unsigned(in[j]) | (unsigned(in[j + 1]) << 8) | (unsigned(in[j + 2]) << 16) | (unsigned(in[j + 3]) << 24);
}

void Tolva_Checksum::EncodeFromBuffer(unsigned char const* data, unsigned int size, unsigned char* digest)
{
    Tolva_Checksum xSum;
    xSum.Initialise();
    xSum.Update(data, size);
    xSum.Finalise(digest);
}

bool Tolva_Checksum::Compare(unsigned char const* a, unsigned char const* b)
{
    return std::memcmp(a, b, kDigestSize) == 0;
}
