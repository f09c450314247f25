// The tag message's payload (0x80C3): the first byte picks who sent it
// (bit 0: the server; otherwise the owner word's player or another), the rest
// is the payload. A payload that decodes is written back and must give the
// same bytes (the reserved three bytes aside), and goes to a tagging system's
// mirror. Seeds: an add, a remove, an environment tag, one byte short and
// long, a non-finite position, the reserved bit, a claimed owner.
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_Tagging_System.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Message_Tag_Complete.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    if (uSize < 1)
        return 0;
    uint8_t const ucPick = pData[0];
    uint8_t const* const pPayload = pData + 1;
    unsigned int const uPayload = static_cast<unsigned int>(uSize - 1);
    unsigned int uOwner = 0;
    if (uPayload >= 8)
        std::memcpy(&uOwner, pPayload + 4, 4);
    bool const bFromServer = (ucPick & 1) != 0;
    unsigned int const uSender = (ucPick & 2) ? uOwner : uOwner + 1;

    ZT_Message_Tag_Complete xMsg;
    if (xMsg.Decode(pPayload, uPayload, uSender, bFromServer))
    {
        unsigned char aucOut[ZT_Message_Tag_Complete::kuSize];
        xMsg.Encode(aucOut);
        if (std::memcmp(aucOut, pPayload, 33) != 0)
            std::abort();
    }
    ZT_Actor_Tagging_System* const pxSystem = ZT_Actor_Tagging_System::Create(11150);
    if (pxSystem)
    {
        pxSystem->HandleTagMessage(pPayload, uPayload, uSender, bFromServer);
        delete pxSystem;
    }
    ZT_Actor_Tagging_System::Test_Reset();
    return 0;
}
