#pragma once
// Tolva_RUVO_ShaderCipher: the chained block cipher of shader code in the
// renderer data file. Code is enciphered 8 bytes at a time with the engine's
// TEA block cipher, each plain block first combined (exclusive or) with the
// previous enciphered block, the first with a fixed initial block.
//
// The key and the initial block hide the code from casual view only: they
// are not secrets. This is their one definition, shared by the renderer's
// reader and the offline writer of the file.
//
// Usage:
//     unsigned int n = Tolva_RUVO_ShaderCipher::GetPaddedSize(size);   // 13 -> 16
//     Tolva_RUVO_ShaderCipher::Encipher(out, plainPadded, n);
//     Tolva_RUVO_ShaderCipher::Decipher(out, stored, n);
//
// Threads: any thread; no state.
#include <cstdint>

class Tolva_RUVO_ShaderCipher
{
public:
    static constexpr unsigned int kuBlockSize = 8;

    // The smallest multiple of 8 not below uSize (0 when that does not fit 32 bits).
    static constexpr unsigned int GetPaddedSize(unsigned int uSize)
    {
        return uSize > 0xFFFFFFF8u ? 0 : (uSize + 7u) & ~7u;
    }

    // Both false (nothing written) unless uSize is a non-zero multiple of 8.
    // pDst and pSrc may be the same buffer.
    static bool Encipher(unsigned char* pDst, unsigned char const* pSrc, unsigned int uSize);
    static bool Decipher(unsigned char* pDst, unsigned char const* pSrc, unsigned int uSize);
};
