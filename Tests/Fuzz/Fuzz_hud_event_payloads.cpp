// The HUD's kill-zone and rivalry message payloads. The first byte picks:
// even a kill-zone payload, odd a rivalry payload, each read on its own and
// then handled through the message entry (no live handler: the displays
// change only their own state). Whatever the bytes, nothing reads past
// them; a payload read whole carries only a finite time.
// Seeds: corpus/hud_event_payloads (whole, short and non-finite payloads).
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDEventDisplays.h"
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <cmath>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    return Tolva_FuzzSupport::RunOnExactCopy(pData, uSize, 256, [](unsigned char ucKind, unsigned char const* pucCopy, unsigned int uBytes) {
        Tolva_Message xMessage;
        xMessage.pData = uBytes ? const_cast<unsigned char*>(pucCopy) : nullptr;
        xMessage.uDataSize = uBytes;
        if (ucKind % 2 == 0)
        {
            ZT_Actor_HUDEventDisplays::KillZonePayload xPayload;
            if (ZT_Actor_HUDEventDisplays::ReadKillZonePayload(xMessage.pData, uBytes, xPayload) && !std::isfinite(xPayload.fSeconds))
                std::abort();
            ZT_Actor_HUDEventDisplays::HandleKillZoneMessage(&xMessage);
        }
        else
        {
            ZT_Actor_HUDEventDisplays::RivalryPayload xPayload;
            ZT_Actor_HUDEventDisplays::ReadRivalryPayload(xMessage.pData, uBytes, xPayload);
            ZT_Actor_HUDEventDisplays::HandleRivalryUpdateMessage(&xMessage);
        }
        ZT_Actor_HUDEventDisplays::Test_Reset();
    });
}
