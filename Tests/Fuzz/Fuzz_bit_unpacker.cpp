// The bit unpacker: the input's first bytes are a little program of unpack
// calls (one byte each: the call and its bit count), run over the rest.
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tolva/Independent/Core/Tolva_BitPacker.h"
#include "Tolva/Independent/Core/Tolva_Quat.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

// Makes one unpacker serve a sequence of mixed reads and discards every result, so only a crash,
// hang or sanitizer report can fail a run.
extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    Tolva_FuzzSupport::Start();
    if (uSize < 1)
        return 0;
    // Clamped to the bytes left: a first byte of 70 asks for 6 steps, but a 4-byte input has only
    // 3, leaving no bits to unpack.
    size_t const uProgram = pData[0] % 64u < uSize - 1 ? pData[0] % 64u : uSize - 1;
    uint8_t const* pProgram = pData + 1;
    uint8_t const* pBits = pData + 1 + uProgram;
    Tolva_BitUnpacker xUnpacker(pBits, static_cast<unsigned int>(uSize - 1 - uProgram));
    // Program steps run even with no bits left; afterwards the 256 cap guarantees an end however
    // little a step consumes.
    for (size_t i = 0; i < uProgram || (i < 256 && xUnpacker.GetBitsRemaining()); ++i)
    {
        // As 37 is odd, eight generated steps in a row reach all eight cases.
        uint8_t const uOp = i < uProgram ? pProgram[i] : static_cast<uint8_t>(i * 37u);
        unsigned int const uBits = (uOp >> 3) + 1; // 1 to 32
        float fValue = 0.0f;
        Tolva_Vector_3 xVector;
        Tolva_Quat xQuat;
        switch (uOp & 7)
        {
        case 0:
            xUnpacker.Unpack(uBits);
            break;
        case 1:
            xUnpacker.Peek(uBits);
            break;
        case 2:
            xUnpacker.UnpackFloat(-10.0f, 10.0f, uBits);
            break;
        case 3:
            xUnpacker.UnpackFloat(fValue);
            break;
        case 4:
            // Bit 3 is also the count's lowest bit, so the flag is true exactly when uBits is
            // even.
            xUnpacker.UnpackFloat(fValue, uBits % 17, uBits % 13, (uOp & 8) != 0);
            break;
        case 5:
            xUnpacker.UnpackGuid();
            break;
        case 6:
            xUnpacker.UnpackVector3(xVector, Tolva_Vector_3(-1.0f, -2.0f, -3.0f), Tolva_Vector_3(1.0f, 2.0f, 3.0f), uBits,
                                    uBits % 17 + 1, uBits % 9 + 1);
            break;
        default:
            if (uOp & 8)
                xUnpacker.UnpackUnitVector3(xVector, uBits);
            else
                xUnpacker.UnpackQuat(xQuat);
            break;
        }
    }
    return 0;
}
