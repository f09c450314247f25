// The rivalry message (0x80F9) as replicated bits from a peer: the input is
// read as a whole record of the type the rivalry registers (two guids and
// the started byte); a record read packs again and reads back the same, and
// the HUD takes its 12 bytes as a rivalry update.
// Seeds: corpus/rivalry_message (started, settled, large guids, cut short).
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDEventDisplays.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Rivalry.h"
#include "Tolva/Independent/Core/Tolva_BitPacker.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_NetMsg.h"
#include "Tolva/Independent/Network/Tolva_NetMsg_Recipients.h"

#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    Tolva_FuzzSupport::Start();
    if (uSize > 64)
        return 0;
    ZT_Message_Rivalry::RegisterFields(ZT_Message_Rivalry::kusMsgID, 0);
    Tolva_NetMsg const* const pxType = Tolva_NetMsg::FindNetMsgObject(ZT_Message_Rivalry::kusMsgID, 0);
    if (!pxType)
        std::abort();
    unsigned char aucRecord[ZT_Message_Rivalry::kuBytes] = {};
    Tolva_BitUnpacker xUnpacker(pData, static_cast<unsigned int>(uSize));
    if (pxType->UnpackWholeMessage(aucRecord, xUnpacker))
    {
        Tolva_BitPacker xPacker(pxType->GetSendSize());
        Tolva_BitPacker* apxTo[] = {&xPacker};
        Tolva_NetMsg_Recipients xTo(apxTo, 1);
        pxType->PackWholeMessage(aucRecord, xTo);
        if (xPacker.HasOverflowed())
            std::abort();
        unsigned int uPacked = 0;
        unsigned char const* pucPacked = xPacker.GetResult(uPacked);
        unsigned char aucAgain[ZT_Message_Rivalry::kuBytes] = {};
        Tolva_BitUnpacker xAgain(pucPacked, uPacked);
        if (!pxType->UnpackWholeMessage(aucAgain, xAgain) || std::memcmp(aucRecord, aucAgain, sizeof aucRecord) != 0)
            std::abort();
        ZT_Actor_HUDEventDisplays::RivalryPayload xPayload;
        if (!ZT_Actor_HUDEventDisplays::ReadRivalryPayload(aucRecord, sizeof aucRecord, xPayload))
            std::abort();
        Tolva_Message xMessage;
        xMessage.usMsgID = ZT_Message_Rivalry::kusMsgID;
        xMessage.pData = aucRecord;
        xMessage.uDataSize = sizeof aucRecord;
        ZT_Actor_HUDEventDisplays::HandleRivalryUpdateMessage(&xMessage);
        ZT_Actor_HUDEventDisplays::Test_Reset();
    }
    // Types are registered per input so that nothing outlives the process's statics.
    Tolva_NetMsg::UnregisterAll();
    return 0;
}
