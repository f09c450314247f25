// Binary items from the backend service: unscrambling, the header, generic
// items (arrays, objects, strings) with their scalar conversions, and the
// typed and widening decoders. The first byte chooses whether the rest is
// unscrambled first.
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tolva/Independent/Collections/Tolva_Data_Buffer.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"
#include "Tolva/Independent/Network/Encoding/Tolva_UBJSON_Reader.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    Tolva_FuzzSupport::Start();
    if (uSize == 0 || uSize > (1u << 20))
        return 0;
    bool const bScrambled = pData[0] & 1;
    std::vector<char> axBytes(pData + 1, pData + uSize);
    unsigned int const uBytes = static_cast<unsigned int>(axBytes.size());
    Tolva_Data_Buffer xBuffer(axBytes.data(), uBytes, uBytes);
    Tolva_UBJSON_Reader xReader(&xBuffer);
    if (bScrambled)
        xReader.Unobfuscate();
    xReader.DecodeHeader();
    while (Tolva_UBJSON_Item const* pxItem = xReader.GetNextItem())
    {
        Tolva_UBJSON_Item const xCopy = *pxItem;
        if (xCopy.GetType() != pxItem->GetType())
            std::abort();
        // Every scalar conversion is defined for every item (the sanitizers judge).
        volatile int64_t iSigned = xCopy.GetInt64();
        volatile uint64_t uUnsigned = xCopy.GetUInt64();
        volatile double dValue = xCopy.GetDouble();
        (void)iSigned;
        (void)uUnsigned;
        (void)dValue;
    }
    // Whatever is left goes through each typed decoder once; none may read past the data.
    int iValue;
    unsigned int uValue;
    long long llValue;
    unsigned long long ullValue;
    Tolva_Vector_3 xVector;
    char aText[128];
    xReader.DecodeInteger(iValue);
    xReader.DecodeInteger(uValue);
    xReader.DecodeLong(llValue);
    xReader.DecodeLong(ullValue);
    xReader.DecodeItem(xVector);
    xReader.DecodeItem(aText);
    if (xBuffer.GetReadPointer() > xBuffer.GetWritePointer())
        std::abort();
    return 0;
}
