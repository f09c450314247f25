#pragma once
// Tolva_Encrypt: the engine's small cryptographic routines. TEA_Encrypt /
// TEA_Decrypt are a 64-bit block cipher of the TEA family under a 16-byte key
// (the shader package, lobby password blocks and the leaderboard record use
// it); SHA1 (Tolva_SHA1.h) digests data.
//
// The cipher keeps data from casual view; it is not a security boundary:
// every block is enciphered on its own (no chaining), so equal blocks give
// equal output.
//
// Usage:
//     Tolva_Encrypt::Tolva_TEA_Key key(bytes16);
//     Tolva_Encrypt::TEA_Encrypt(dst, src, 128, key, false);   // size: non-zero multiple of 8
//     Tolva_Encrypt::TEA_Decrypt(dst, dst, 128, key);
//
// Threads: any thread; the functions keep no state between calls.

class Tolva_Encrypt
{
public:
    class SHA1;   // Tolva_SHA1.h

    // 16 bytes read as four little-endian 32-bit words k0..k3.
    class Tolva_TEA_Key
    {
    public:
        constexpr Tolva_TEA_Key() : m_auKey{ 0, 0, 0, 0 } {}
        constexpr explicit Tolva_TEA_Key(unsigned char const (&bytes)[16])
            : m_auKey{ Word(bytes, 0), Word(bytes, 4), Word(bytes, 8), Word(bytes, 12) } {}
        explicit Tolva_TEA_Key(char const* bytes);        // copies the 16 bytes that start there

        unsigned int GetWord(unsigned int index) const { return m_auKey[index & 3]; }

        // Replaces the default key (the process-wide key of callers that
        // bring none). Every build and peer that must read the same data
        // has to use the same value.
        static void SetDefaultKey(unsigned char const (&bytes)[16]);

        // The key callers use when they bring none of their own. Its value
        // comes from the build setting TOLVA_TEA_DEFAULT_KEY (32 hex digits)
        // and may be replaced at run time with SetDefaultKey.
        static Tolva_TEA_Key s_xDefaultKey;

    private:
        static constexpr unsigned int Word(unsigned char const* p, unsigned int i)
        {
            return unsigned(p[i]) | (unsigned(p[i + 1]) << 8) | (unsigned(p[i + 2]) << 16) | (unsigned(p[i + 3]) << 24);
        }
        void SetBytes(unsigned char const* bytes);
        unsigned int m_auKey[4];
    };

    // Both return false and touch nothing unless size is a non-zero multiple
    // of 8. dst and src may be the same buffer. With wordSwap, every 32-bit
    // word is taken (and given back) big-endian.
    static bool TEA_Encrypt(void* dst, void const* src, unsigned int size, Tolva_TEA_Key const& key, bool wordSwap);
    static bool TEA_Decrypt(void* dst, void const* src, unsigned int size, Tolva_TEA_Key const& key);
};
