// The HUD and statistics messages addressed to the player, with a live HUD
// handler. Byte 0 picks the message (its value mod 9: the wave description
// 0x802C, the round statistics 0x802D, the tutorial prompts 0x801D and
// 0x801E, the statistics event 0x8049, the challenge statistics' reset
// 0x8159, the relay-tower notices 0x8121 and 0x8122, the synchronised
// bullet camera 0x80E0), the rest is the payload. A description shorter
// than its record is refused and shows nothing; a whole one is shown with
// the record's two display counts; the round statistics are always taken.
// The other messages are refused exactly when their payload is shorter
// than their record, and an accepted relay-tower notice leaves the tower's
// indicator in the local player's awareness system.
#include "Project/Tamber4/Game/Independent/Camera/ZT_BulletCam2.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_BulletCam2_Synchronisation.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/StaticMessages/ZT_StaticMessage_Payloads.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDEventDisplays.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDHandler.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDHandlerParts.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_AwarenessSystem.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_Manager.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace
{
constexpr unsigned short kausFuzzPlayerMessages[] = {
    ZT_Player::kusMsgWaveDescription,        ZT_Player::kusMsgDisplayRoundStats,    ZT_Player::kusMsgAddTutorialPrompt,
    ZT_Player::kusMsgRemoveTutorialPrompt,   ZT_Player::kusMsgStatisticsEvent,      ZT_Player::kusMsgChallengeStatisticReset,
    ZT_Player::kusMsgRelayTowerActive,       ZT_Player::kusMsgRelayTowerInactive,   ZT_Player::kusMsgSynchroniseBulletCam,
};

// The bytes a message needs to be taken (0: always taken).
size_t FuzzPlayerMessageNeeds(unsigned short usID)
{
    switch (usID)
    {
    case ZT_Player::kusMsgAddTutorialPrompt: return sizeof(ZT_Message_Add_Tutorial_Prompt);
    case ZT_Player::kusMsgRemoveTutorialPrompt: return sizeof(ZT_Message_Remove_Tutorial_Prompt);
    case ZT_Player::kusMsgStatisticsEvent: return 8;
    case ZT_Player::kusMsgChallengeStatisticReset:
    case ZT_Player::kusMsgRelayTowerActive:
    case ZT_Player::kusMsgRelayTowerInactive: return 4;
    default: return 0;
    }
}

void FuzzPlayerCheckWaveAndRoundStats(bool bHandled, unsigned short usID, std::vector<uint8_t> const& xBytes, ZT_Actor_HUDHandler& rxHandler)
{
    if (usID == ZT_Player::kusMsgDisplayRoundStats)
    {
        if (!bHandled || !ZT_Actor_HUDEventDisplays::IsDisplayingRoundStats())
            std::abort();
    }
    else if (xBytes.size() < sizeof(ZT_Message_Incoming_Wave_Description))
    {
        if (bHandled || rxHandler.IsDisplayingWaveDescription())
            std::abort();
    }
    else
    {
        ZT_Message_Incoming_Wave_Description xRecord;
        std::memcpy(static_cast<void*>(&xRecord), xBytes.data(), sizeof(xRecord));
        if (!bHandled || !rxHandler.IsDisplayingWaveDescription() ||
            rxHandler.GetParts().GetWaveDescriptionCount(0) != xRecord.m_auDisplay[0] ||
            rxHandler.GetParts().GetWaveDescriptionCount(1) != xRecord.m_auDisplay[1])
            std::abort();
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    Tolva_FuzzSupport::Start();
    if (uSize < 1 || uSize > 1 + ZT_Message_Synchronise_BulletCam::kuMaxPayloadBytes)
        return 0;
    ZT_Actor_HUDEventDisplays::Test_Reset();
    ZT_Game::Test_Reset();
    ZT_Player xPlayer(14095);
    ZT_ClientEntity_Actor xActor(ZT_ClientEntity_Actor::kusClassID, 14096);
    ZT_Actor_HUDHandler xHandler(xActor);
    ZT_BulletCam2 xCamera;
    xPlayer.SetBulletCam(&xCamera);
    xPlayer.SetPuppetGuid(14096);
    ZT_Game_Core::SetLocalPlayer(&xPlayer);
    std::vector<uint8_t> xBytes(pData + 1, pData + uSize);
    Tolva_Message xMessage;
    xMessage.usMsgID = kausFuzzPlayerMessages[pData[0] % 9];
    xMessage.uEntityGuid = 14097;
    xMessage.uDataSize = static_cast<unsigned int>(xBytes.size());
    xMessage.pData = xBytes.empty() ? nullptr : xBytes.data();
    bool const bHandled = xPlayer.HandleMessage(&xMessage);
    if (xMessage.usMsgID == ZT_Player::kusMsgWaveDescription || xMessage.usMsgID == ZT_Player::kusMsgDisplayRoundStats)
        FuzzPlayerCheckWaveAndRoundStats(bHandled, xMessage.usMsgID, xBytes, xHandler);
    else if (bHandled != (xBytes.size() >= FuzzPlayerMessageNeeds(xMessage.usMsgID)))
        std::abort();
    if (bHandled && xMessage.usMsgID == ZT_Player::kusMsgRelayTowerActive)
    {
        unsigned int uTower = 0;
        std::memcpy(&uTower, xBytes.data(), 4);
        ZT_HUD_AwarenessSystem const* const pxAwareness = ZT_HUD_Manager::GetAwarenessSystem();
        if (!pxAwareness || !pxAwareness->FindIndicator(uTower))
            std::abort();
    }
    ZT_Game_Core::SetLocalPlayer(nullptr);
    xPlayer.SetBulletCam(nullptr);
    xCamera.Shutdown(true);
    ZT_Game::Test_Reset();
    ZT_Actor_HUDEventDisplays::Test_Reset();
    return 0;
}
