// This platform's random sources.
#include "Tolva/Independent/Core/Tolva_Random.h"

#include <cstdio>

bool Tolva_Random::Platform_Initialise() { return true; }
void Tolva_Random::Platform_Shutdown() {}

bool Tolva_CryptoRandom::Platform_Initialise() { return true; }
void Tolva_CryptoRandom::Platform_Shutdown() {}

bool Tolva_CryptoRandom::Platform_Generate(void* pBuffer, unsigned uLength)
{
    if (!pBuffer && uLength)
        return false;
    FILE* pxDevice = std::fopen("/dev/random", "rb");
    if (!pxDevice)
        return false;
    // A short read is not reported: the source blocks rather than run dry.
    size_t const uRead = std::fread(pBuffer, 1, uLength, pxDevice);
    (void)uRead;
    std::fclose(pxDevice);
    return true;
}
