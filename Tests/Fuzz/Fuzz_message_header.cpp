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
        unsigned int uStep = 0;
        if (pucPayload)
        {
            uStep = static_cast<unsigned int>(pucPayload - pucCursor);
            if (uStep > uRemaining || uStep < 6)
                std::abort();
            // The header's own size agrees with the bytes it took.
            if (Tolva_MessagePacking::GetBytesRequiredForMessage(xHeader) != uStep + xHeader.GetDataSize())
                std::abort();
            uStep += xHeader.GetDataSize();
        }
        else if (uPacked)
            uStep = Tolva_MessagePacking::GetBytesRequiredForMessage(xHeader.usEntityClassification, xHeader.uTargetGuid,
                                                                     xHeader.uEntityGuid, xHeader.fTime, uPacked);
        if (!uStep || uStep > uRemaining)
            break;
        pucCursor += uStep;
        uRemaining -= uStep;
    }
    return 0;
}
