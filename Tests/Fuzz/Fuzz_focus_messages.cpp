// The focus messages' payloads (0x80C4-0x80C9): the first byte picks the
// message (its value modulo 6, from 0x80C4), the rest is its payload, read by
// its checked reader and, for the client's three, handed to a tagging
// system. A payload that reads is written back to the same bytes; whatever
// the bytes, a target's revealed count never passes its lines. Seeds: each
// payload at its size, one byte short and long, non-finite floats.
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_Tagging_System.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_FocusInfoHandler.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    typedef ZT_Actor_FocusInfoHandler H;
    if (uSize < 1)
        return 0;
    unsigned short const usId = static_cast<unsigned short>(H::kusMsgFocusTarget + pData[0] % 6);
    uint8_t const* const pPayload = pData + 1;
    unsigned int const uPayload = static_cast<unsigned int>(uSize - 1);
    switch (usId)
    {
    case H::kusMsgFocusTarget:
    {
        H::FocusTarget x;
        unsigned char auc[12];
        if (x.Read(pPayload, uPayload) && (x.Write(auc), std::memcmp(auc, pPayload, 12) != 0))
            std::abort();
        break;
    }
    case H::kusMsgFocusWatchers:
    {
        H::FocusWatchers x;
        unsigned char auc[16];
        if (x.Read(pPayload, uPayload) && (x.Write(auc), std::memcmp(auc, pPayload, 16) != 0))
            std::abort();
        break;
    }
    case H::kusMsgFocusRevealed:
    {
        H::FocusRevealed x;
        unsigned char auc[8];
        if (x.Read(pPayload, uPayload) && (x.Write(auc), std::memcmp(auc, pPayload, 8) != 0))
            std::abort();
        break;
    }
    case H::kusMsgFocusComplete:
        H::ReadEmpty(pPayload, uPayload, usId);
        break;
    default:
    {
        float f = 0.0f;
        H::ReadFloat(pPayload, uPayload, usId, f);
        break;
    }
    }
    ZT_Actor_Tagging_System* const pxSystem = ZT_Actor_Tagging_System::Create(11150);
    if (pxSystem)
    {
        pxSystem->GetFocusInfoHandler().UpdateWatchers(11160, 11151, 3, 0.0f, 1);
        unsigned int uTarget = 11160;
        if (uPayload >= 4)
            std::memcpy(&uTarget, pPayload, 4);
        pxSystem->HandleFocusMessage(usId, uTarget, pPayload, uPayload);
        H::FocusInfo const* const pxInfo = pxSystem->GetFocusInfoHandler().Find(uTarget);
        if (pxInfo && pxInfo->uRevealed > pxInfo->uLines)
            std::abort();
        delete pxSystem;
    }
    ZT_Actor_Tagging_System::Test_Reset();
    return 0;
}
