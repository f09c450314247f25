// The client's default answers for the HUD's centre-screen messages and the
// player progress's unlocks: the HUD's central-message notification policy
// and the local player profile.
//
// Outside bytes: the add message's payload, two text words and an optional
// display time (a float, above 0 replacing the notification's own timer);
// fewer than two words are refused with a console line.
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Client.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_NotificationPolicy.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Project/Tamber4/Game/Independent/Profile/ZT_PlayerProfile_PlayerProgress.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <cstring>

namespace ZT_Client_HUDAndProgressAnswers_Local
{
namespace
{
constexpr unsigned int kuCentreScreenTextBytes = 8;
constexpr unsigned int kuCentreScreenTimedBytes = 12;

unsigned int CentreScreenWord(Tolva_Message const& rxMessage, unsigned int uIndex)
{
    unsigned int uWord = 0;
    std::memcpy(&uWord, static_cast<unsigned char const*>(rxMessage.pData) + 4 * uIndex, 4);
    return uWord;
}
} // namespace
} // namespace ZT_Client_HUDAndProgressAnswers_Local

bool ZT_Client_Neighbours::IsCentreScreenMessageShown() const { return !ZT_Settings::GetGameModeRules().IsShootingRange(); }

void ZT_Client_Neighbours::AddCentreScreenMessage(Tolva_Message const& rxMessage)
{
    using namespace ZT_Client_HUDAndProgressAnswers_Local;
    if (!rxMessage.pData || rxMessage.uDataSize < kuCentreScreenTextBytes)
    {
        Tolva_CommandConsole::Printf("ZT_Client: centre-screen message refused: payload of %u bytes, %u needed\n",
                                     rxMessage.pData ? rxMessage.uDataSize : 0u, kuCentreScreenTextBytes);
        return;
    }
    float fDisplayTime = -1.0f;
    if (rxMessage.uDataSize >= kuCentreScreenTimedBytes)
        std::memcpy(&fDisplayTime, static_cast<unsigned char const*>(rxMessage.pData) + 8, 4);
    // A time that is not a number keeps the notification's own timer.
    if (!(fDisplayTime > 0.0f))
        fDisplayTime = -1.0f;
    ZT_HUD_NotificationPolicy_CentralMessage::CreateAndQueueNotification(CentreScreenWord(rxMessage, 1),
                                                                         CentreScreenWord(rxMessage, 0), fDisplayTime);
}

void ZT_Client_Neighbours::RemoveCentreScreenMessage(unsigned int uSecond, unsigned int uFirst)
{
    ZT_HUD_NotificationPolicy_CentralMessage::RemoveNotification(uSecond, uFirst);
}

void ZT_Client_Neighbours::UnlockWeapon(unsigned int uItemHash)
{
    ZT_Player::s_xPlayerProfile.GetPlayerProgress().UpdateItemStatus(uItemHash, ZT_PlayerProfile_PlayerProgress::kuStatusUnlocked, true);
}

void ZT_Client_Neighbours::UnlockSkin(unsigned int uSkinHash) { ZT_Player::s_xPlayerProfile.GetPlayerProgress().AddUnlockedSkin(uSkinHash); }
