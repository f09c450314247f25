#include "Tolva/Independent/RUVO/Internals/Tolva_RUVO_ShaderCipher.h"

#include <cstring>

#include "Tolva/Independent/Core/Tolva_Cipher.h"

namespace Tolva_RUVO_ShaderCipher_Local
{
namespace
{
// Assembled from two halves so the key does not stand in the program as one run of bytes.
constexpr unsigned char kaucKeyLow[8] = {0x5A, 0x31, 0xC7, 0x08, 0x9E, 0x44, 0xB2, 0x6D};
constexpr unsigned char kaucKeyHigh[8] = {0x13, 0xE8, 0x70, 0xAF, 0x29, 0xD5, 0x86, 0x3C};
constexpr unsigned char kaucInitialBlock[8] = {0xA4, 0x1F, 0x62, 0xD9, 0x0B, 0x7E, 0xC3, 0x58};

Tolva_Encrypt::Tolva_TEA_Key const& GetKey()
{
    static Tolva_Encrypt::Tolva_TEA_Key const s_xKey = []
    {
        unsigned char aucBytes[16];
        for (unsigned int i = 0; i < 8; ++i)
        {
            aucBytes[i] = kaucKeyLow[i];
            aucBytes[8 + i] = kaucKeyHigh[7 - i];
        }
        return Tolva_Encrypt::Tolva_TEA_Key(aucBytes);
    }();
    return s_xKey;
}
} // namespace
}  // namespace Tolva_RUVO_ShaderCipher_Local

bool Tolva_RUVO_ShaderCipher::Encipher(unsigned char* pDst, unsigned char const* pSrc, unsigned int uSize)
{
    using namespace Tolva_RUVO_ShaderCipher_Local;
    if (uSize == 0 || uSize % kuBlockSize != 0)
        return false;
    unsigned char aucChain[kuBlockSize];
    std::memcpy(aucChain, kaucInitialBlock, kuBlockSize);
    for (unsigned int uAt = 0; uAt < uSize; uAt += kuBlockSize)
    {
        unsigned char aucBlock[kuBlockSize];
        for (unsigned int i = 0; i < kuBlockSize; ++i)
            aucBlock[i] = static_cast<unsigned char>(pSrc[uAt + i] ^ aucChain[i]);
        Tolva_Encrypt::TEA_Encrypt(aucChain, aucBlock, kuBlockSize, GetKey(), false);
        std::memcpy(pDst + uAt, aucChain, kuBlockSize);
    }
    return true;
}

bool Tolva_RUVO_ShaderCipher::Decipher(unsigned char* pDst, unsigned char const* pSrc, unsigned int uSize)
{
    using namespace Tolva_RUVO_ShaderCipher_Local;
    if (uSize == 0 || uSize % kuBlockSize != 0)
        return false;
    unsigned char aucChain[kuBlockSize];
    std::memcpy(aucChain, kaucInitialBlock, kuBlockSize);
    for (unsigned int uAt = 0; uAt < uSize; uAt += kuBlockSize)
    {
        unsigned char aucStored[kuBlockSize];
        unsigned char aucBlock[kuBlockSize];
        std::memcpy(aucStored, pSrc + uAt, kuBlockSize);
        Tolva_Encrypt::TEA_Decrypt(aucBlock, aucStored, kuBlockSize, GetKey());
        for (unsigned int i = 0; i < kuBlockSize; ++i)
            pDst[uAt + i] = static_cast<unsigned char>(aucBlock[i] ^ aucChain[i]);
        std::memcpy(aucChain, aucStored, kuBlockSize);
    }
    return true;
}
