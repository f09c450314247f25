#pragma once
// Tolva_Checksum: MD5 digests (RFC 1321) of byte buffers. The remote console
// signs its requests with it and the shared-modules layer checks data with it.
//
// Usage:
//     unsigned char digest[16];
//     Tolva_Checksum::EncodeFromBuffer(data, size, digest);
// or, for data that arrives in pieces:
//     Tolva_Checksum sum; sum.Initialise(); sum.Update(a, n); sum.Update(b, m); sum.Finalise(digest);
//
// Finalise wipes the context; Initialise it again before reuse.
//
// Threads: no shared state; any thread may use its own values.

class Tolva_Checksum
{
public:
    static constexpr unsigned int kDigestSize = 16;

    void Initialise();
    void Update(unsigned char const* data, unsigned int size);
    void Finalise(unsigned char* digest);

    // The 64-step compression of one 64-byte block into the four state words.
    static void Transform(unsigned int* state, unsigned char const* block);
    // 32-bit words to little-endian bytes and back; sizes are in bytes and
    // are handled in whole words (a size that is not a multiple of 4 is rounded up).
    static void Encode(unsigned char* out, unsigned int const* in, unsigned int size);
    static void Decode(unsigned int* out, unsigned char const* in, unsigned int size);

    static void EncodeFromBuffer(unsigned char const* data, unsigned int size, unsigned char* digest);
    static bool Compare(unsigned char const* a, unsigned char const* b);

private:
    unsigned int m_auState[4] = {};
    unsigned int m_auCount[2] = {};     // bit count, low word then high word
    unsigned char m_acBuffer[64] = {};
};
