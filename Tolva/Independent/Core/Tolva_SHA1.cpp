/*
 * Gathers input in a 64-byte buffer, runs each full block through an eighty-round compression that
 * updates five 32-bit state words, then pads the message and writes the state out as a 20-byte
 * digest. Process may be called repeatedly; Finish closes the message once, and until then the
 * stored result is all zero. The bit length grows with each compressed block, so Finish adds just
 * the bytes still buffered.
 */
#include "Tolva/Independent/Core/Tolva_SHA1.h"

#include "Tolva/Independent/Core/Tolva_Base64.h"

#include <cstring>

namespace Tolva_SHA1_Local
{
namespace
{
// n must lie between 1 and 31: a shift by 32 is undefined for a 32-bit value.
unsigned int RotateLeft(unsigned int x, unsigned int n) { return (x << n) | (x >> (32 - n)); }
} // namespace
} // namespace Tolva_SHA1_Local

Tolva_Encrypt::SHA1::SHA1() : m_auState{ 0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0 } {}

void Tolva_Encrypt::SHA1::Process(void const* data, unsigned int size)
{
    if (m_bFinished || size == 0)
        return;
    unsigned char const* p = static_cast<unsigned char const*>(data);
    while (size)
    {
        // The buffer may be bypassed only while it is empty, or bytes would be hashed out of
        // order. 100 bytes on an empty buffer compress 64 directly and keep 36; 30 more then fill
        // it with 28 and leave 2.
        if (m_uBuffered == 0 && size >= 64)
        {
            // Whole blocks straight from the input.
            Compress(p);
            p += 64;
            size -= 64;
            continue;
        }
        unsigned int const uTake = (64 - m_uBuffered < size) ? 64 - m_uBuffered : size;
        std::memcpy(m_acBlock + m_uBuffered, p, uTake);
        m_uBuffered += uTake;
        p += uTake;
        size -= uTake;
        if (m_uBuffered == 64)
        {
            Compress(m_acBlock);
            m_uBuffered = 0;
        }
    }
}

Tolva_Encrypt::SHA1::Result const& Tolva_Encrypt::SHA1::Finish()
{
    if (m_bFinished)
        return m_xResult;
    m_uLengthBits += static_cast<unsigned long long>(m_uBuffered) * 8;
    // Taken before padding, because the Compress calls below add 512 bits each for bytes that are
    // not all message.
    unsigned long long const uTotalBits = m_uLengthBits;

    m_acBlock[m_uBuffered++] = 0x80;
    // The last 8 bytes hold the length. With 55 buffered bytes the marker makes 56 and one block
    // is enough; with 56 it makes 57, so a second block is needed.
    if (m_uBuffered > 56)
    {
        std::memset(m_acBlock + m_uBuffered, 0, 64 - m_uBuffered);
        Compress(m_acBlock);
        m_uBuffered = 0;
    }
    std::memset(m_acBlock + m_uBuffered, 0, 56 - m_uBuffered);
    for (int i = 0; i < 8; ++i)
        m_acBlock[56 + i] = static_cast<unsigned char>(uTotalBits >> (56 - 8 * i));
    Compress(m_acBlock);
    m_uBuffered = 0;
    m_uLengthBits = uTotalBits;

    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 4; ++j)
            m_xResult.m_acDigest[4 * i + j] = static_cast<unsigned char>(m_auState[i] >> (24 - 8 * j));
    m_bFinished = true;
    return m_xResult;
}

void Tolva_Encrypt::SHA1::Compress(unsigned char const* block)
{
    using Tolva_SHA1_Local::RotateLeft;
    unsigned int w[80];
    for (int i = 0; i < 16; ++i)
        w[i] = (unsigned(block[4 * i]) << 24) | (unsigned(block[4 * i + 1]) << 16) | (unsigned(block[4 * i + 2]) << 8) | block[4 * i + 3];
    for (int i = 16; i < 80; ++i)
        w[i] = RotateLeft(w[i - 3] ^ w[i - 8] ^ w[i - 14] ^ w[i - 16], 1);

    unsigned int a = m_auState[0], b = m_auState[1], c = m_auState[2], d = m_auState[3], e = m_auState[4];
    for (int i = 0; i < 80; ++i)
    {
        unsigned int f, k;
        if (i < 20)      { f = (b & c) | (~b & d);          k = 0x5A827999; }
        else if (i < 40) { f = b ^ c ^ d;                   k = 0x6ED9EBA1; }
        else if (i < 60) { f = (b & c) | (b & d) | (c & d); k = 0x8F1BBCDC; }
        else             { f = b ^ c ^ d;                   k = 0xCA62C1D6; }
        // Unsigned sums wrap modulo 2^32, which the algorithm relies on.
        unsigned int const uTemp = RotateLeft(a, 5) + f + e + k + w[i];
        e = d;
        d = c;
        c = RotateLeft(b, 30);
        b = a;
        a = uTemp;
    }
    m_auState[0] += a;
    m_auState[1] += b;
    m_auState[2] += c;
    m_auState[3] += d;
    m_auState[4] += e;
    m_uLengthBits += 512;
}

void Tolva_Encrypt::SHA1::Result::GetBase64(char* text, unsigned int size) const
{
    Tolva_Base64::Encode(m_acDigest, kSize, text, size);
}

bool Tolva_Encrypt::SHA1::Result::CompareBase64(char const* text) const
{
    if (!text)
        return false;
    char acEncoded[128];
    Tolva_Base64::Encode(m_acDigest, kSize, acEncoded, sizeof acEncoded);
    return std::strcmp(acEncoded, text) == 0;
}
