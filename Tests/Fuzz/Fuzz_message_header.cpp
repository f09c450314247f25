// Packed message headers: the input is read as a run of packed headers, each
// followed by its payload, the way a batch is walked.
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tolva/Independent/Network/Tolva_MessageHeader.h"
#include "Tolva/Independent/Network/Tolva_MessagePacking.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    Tolva_FuzzSupport::Start();
    unsigned int uRemaining = static_cast<unsigned int>(uSize > 4096 ? 4096 : uSize);
    uint8_t const* pucCursor = pData;
    while (uRemaining)
    {
        Tolva_MessageHeader xHeader;
        unsigned int uPacked = 0;
        unsigned char const* pucPayload =
            Tolva_MessagePacking::UnpackBufferToMessageHeader(pucCursor, uRemaining, (uRemaining & 1) != 0, xHeader, uPacked);
        if (!pucPayload)
            break;
        unsigned int const uHeaderBytes = static_cast<unsigned int>(pucPayload - pucCursor);
        // A header is read only from the bytes given and never from more than 15.
        if (!uHeaderBytes || uHeaderBytes > uRemaining || uHeaderBytes > Tolva_MessagePacking::kuMaxHeaderBytes)
            std::abort();
        unsigned int const uStep = uHeaderBytes + (uPacked ? uPacked : xHeader.GetDataSize());
        if (uStep > uRemaining)
            break;
        pucCursor += uStep;
        uRemaining -= uStep;
    }
    return 0;
}
