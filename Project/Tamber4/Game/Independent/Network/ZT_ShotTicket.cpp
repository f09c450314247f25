#include "Project/Tamber4/Game/Independent/Network/ZT_ShotTicket.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"

void ZT_ShotTicket::Increment(bool bSubShot)
{
    unsigned int uShot = GetShot();
    unsigned int uSubShot = GetSubShot();
    if (bSubShot)
        uSubShot = (uSubShot + 1) & kuSubShotMask;
    else
    {
        uShot = uShot >= kuShotMask ? 1u : uShot + 1;
        uSubShot = 0;
    }
    m_uValue = GetOwner() | (uShot << kuShotShift) | (uSubShot << kuSubShotShift);
}

unsigned int ZT_ShotTicket::GetLocalOwner()
{
    // Without a local player the game core answers "no guid" (999), whose
    // low byte would pass for a real owner: such tickets own nothing.
    ZT_Player const* const pxPlayer = ZT_Game_Core::GetLocalPlayer();
    return pxPlayer ? pxPlayer->GetPlayerGuid() & kuOwnerMask : 0u;
}
