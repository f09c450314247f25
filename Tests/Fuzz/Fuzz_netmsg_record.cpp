// Field-encoded replicated records: the input's first byte picks the position
// setting (its low bit: the engine's or the game's), the rest is read as a
// record of a type with one field of every type, written back and read again.
#include "Tests/Fuzz/Support/Tolva_FuzzNetMsgTypes.h"
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tolva/Independent/Core/Tolva_BitPacker.h"
#include "Tolva/Independent/Network/Tolva_NetMsg_CompressedPositions.h"
#include "Tolva/Independent/Network/Tolva_NetMsg_Recipients.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    Tolva_FuzzSupport::Start();
    if (!uSize)
        return 0;
    Tolva_NetMsg_CompressedPositionSettings const xGame = { 14, 12, 13, 6 };
    Tolva_NetMsg_CompressedPositions::SetCompression((pData[0] & 1) ? xGame : Tolva_NetMsg_CompressedPositionSettings_Normal);
    Tolva_NetMsg const* pxType = Tolva_FuzzNetMsgTypes::Get();
    unsigned int const uBytes = static_cast<unsigned int>(uSize - 1 > 2047 ? 2047 : uSize - 1);

    Tolva_FuzzNetMsgTypes::Record xRecord = {};
    Tolva_BitUnpacker xUnpacker(pData + 1, uBytes);
    if (!pxType->UnpackWholeMessage(&xRecord, xUnpacker))
    {
        Tolva_NetMsg::UnregisterAll();
        return 0;
    }
    // Whatever was read packs again within the type's send size and reads back.
    Tolva_BitPacker xPacker(pxType->GetSendSize());
    Tolva_BitPacker* apxTo[] = { &xPacker };
    Tolva_NetMsg_Recipients xTo(apxTo, 1);
    pxType->PackWholeMessage(&xRecord, xTo);
    if (xPacker.HasOverflowed())
        std::abort();
    unsigned int uPacked = 0;
    unsigned char const* pucPacked = xPacker.GetResult(uPacked);
    Tolva_FuzzNetMsgTypes::Record xAgain = {};
    Tolva_BitUnpacker xAgainUnpacker(pucPacked, uPacked);
    if (!pxType->UnpackWholeMessage(&xAgain, xAgainUnpacker))
        std::abort();
    // Types are registered per input so that nothing outlives the process's statics.
    Tolva_NetMsg::UnregisterAll();
    return 0;
}
