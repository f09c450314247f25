// Message 0x80C7 (the seconds left to complete the player's focus on a
// target) through the client message handler into the local player's
// awareness system. Whatever the bytes, the target's indicator (when one is
// made) keeps a finite focus duration of 0 or more and an elapsed time
// within it. Seeds: 2.5 s, 0, a negative time, a NaN, an infinity, three
// bytes and none.
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_AwarenessSystem.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_Manager.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Client.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <cmath>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    Tolva_FuzzSupport::Start();
    if (uSize > 64)
        return 0;
    constexpr unsigned int kuTarget = 4501;
    ZT_Player xPlayer(1);
    ZT_Game_Core::SetLocalPlayer(&xPlayer);
    xPlayer.GetHUDManager().Initialise();
    std::vector<uint8_t> xBytes(pData, pData + uSize);
    Tolva_Message xMessage;
    xMessage.usMsgID = ZT_HUD_AwarenessSystem::kusMsgTargetFocus;
    xMessage.uEntityGuid = kuTarget;
    xMessage.uDataSize = static_cast<unsigned int>(uSize);
    xMessage.pData = uSize ? xBytes.data() : nullptr;
    ZT_Client::MessageHandler(&xMessage);
    if (ZT_HUD_AwarenessSystem* pxSystem = ZT_HUD_Manager::GetAwarenessSystem())
    {
        pxSystem->Update();
        if (ZT_AwarenessIndicator const* pxIndicator = pxSystem->FindIndicator(kuTarget))
        {
            float const fDuration = pxIndicator->GetFocusDuration();
            float const fElapsed = pxIndicator->GetFocusElapsed();
            if (!std::isfinite(fDuration) || fDuration < 0.0f || !std::isfinite(fElapsed) || fElapsed < 0.0f ||
                fElapsed > fDuration)
                std::abort();
        }
    }
    xPlayer.GetHUDManager().Shutdown();
    ZT_Game_Core::SetLocalPlayer(nullptr);
    return 0;
}
