// The relocation bonus's notices (0x8109 to 0x810C) as the clients read
// them: any payload, of any length. Seeds: each notice as sent and one cut
// short.
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_RelocationBonusHandler.h"
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    Tolva_FuzzSupport::Start();
    if (uSize > 1024)
        return 0;
    std::vector<unsigned char> aucPayload(pData, pData + uSize);
    Tolva_Message xMessage;
    xMessage.usMsgID = ZT_Actor_RelocationBonusHandler::kusMsgRelocate;
    xMessage.pData = aucPayload.empty() ? nullptr : aucPayload.data();
    xMessage.uDataSize = static_cast<unsigned int>(uSize);
    ZT_Actor_RelocationBonusHandler::Notification xNotice;
    bool const bRead = ZT_Actor_RelocationBonusHandler::ReadNotification(xMessage, xNotice);
    if (bRead != (uSize >= ZT_Actor_RelocationBonusHandler::kuNotificationBytes) || (bRead && xNotice.ucMultiplier != pData[0]))
        std::abort();
    return 0;
}
