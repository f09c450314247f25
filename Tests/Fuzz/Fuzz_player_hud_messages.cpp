// The HUD messages addressed to the player (the wave description 0x802C and
// the round statistics 0x802D) with a live HUD handler. Byte 0 picks the
// message, the rest is the payload. A description shorter than its record
// is refused and shows nothing; a whole one is shown with the record's two
// display counts; the round statistics are always taken.
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/StaticMessages/ZT_StaticMessage_Payloads.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDEventDisplays.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDHandler.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDHandlerParts.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <cstdlib>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    Tolva_FuzzSupport::Start();
    if (uSize < 1 || uSize > 1 + sizeof(ZT_Message_Incoming_Wave_Description) + 16)
        return 0;
    ZT_Actor_HUDEventDisplays::Test_Reset();
    ZT_Player xPlayer(14095);
    ZT_ClientEntity_Actor xActor(ZT_ClientEntity_Actor::kusClassID, 14096);
    ZT_Actor_HUDHandler xHandler(xActor);
    std::vector<uint8_t> xBytes(pData + 1, pData + uSize);
    Tolva_Message xMessage;
    xMessage.usMsgID = (pData[0] & 1) ? ZT_Player::kusMsgDisplayRoundStats : ZT_Player::kusMsgWaveDescription;
    xMessage.uDataSize = static_cast<unsigned int>(xBytes.size());
    xMessage.pData = xBytes.empty() ? nullptr : xBytes.data();
    bool const bHandled = xPlayer.HandleMessage(&xMessage);
    if (xMessage.usMsgID == ZT_Player::kusMsgDisplayRoundStats)
    {
        if (!bHandled || !ZT_Actor_HUDEventDisplays::IsDisplayingRoundStats())
            std::abort();
    }
    else if (xBytes.size() < sizeof(ZT_Message_Incoming_Wave_Description))
    {
        if (bHandled || xHandler.IsDisplayingWaveDescription())
            std::abort();
    }
    else
    {
        ZT_Message_Incoming_Wave_Description xRecord;
        std::memcpy(static_cast<void*>(&xRecord), xBytes.data(), sizeof(xRecord));
        if (!bHandled || !xHandler.IsDisplayingWaveDescription() ||
            xHandler.GetParts().GetWaveDescriptionCount(0) != xRecord.m_auDisplay[0] ||
            xHandler.GetParts().GetWaveDescriptionCount(1) != xRecord.m_auDisplay[1])
            std::abort();
    }
    ZT_Actor_HUDEventDisplays::Test_Reset();
    return 0;
}
