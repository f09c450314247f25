// The player infos' default shooting-range answers: the range's HUD and the
// in-game front end's range loadout page.
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_PlayerInfo_Neighbours.h"

#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_InGame.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_ShootingRangeSystem.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

void ZT_PlayerInfo_Neighbours::ShootingRangeTargetRemoved() { ZT_HUD_ShootingRangeSystem::TargetRemoved(); }

// Leaving a volume ignores uValue, so the range check applies to entering alone.
void ZT_PlayerInfo_Neighbours::ShootingRangeDisplayVolume(bool bEntered, unsigned int uValue)
{
    if (!bEntered)
    {
        ZT_HUD_ShootingRangeSystem::PlayerExitedShootingRangeHUDDisplayVolume();
        return;
    }
    // The check is made on the plain number, before the cast to the enum.
    // ZT_SHOOTING_RANGE_NOT_IN_USE itself passes, and anything above it is reported and dropped.
    if (uValue > ZT_SHOOTING_RANGE_NOT_IN_USE)
    {
        Tolva_CommandConsole::Printf("Shooting range: display volume of range type %u, which names no range; ignored", uValue);
        return;
    }
    ZT_HUD_ShootingRangeSystem::PlayerEnteredShootingRangeHUDDisplayVolume(static_cast<ZT_SHOOTING_RANGE_TYPE>(uValue));
}

void ZT_PlayerInfo_Neighbours::RequestShootingRangeLoadout(unsigned int uValue)
{
    // The HUD system decides first; the front end is asked for its page only when
    // OpenLoadoutScreen accepts the value.
    if (ZT_HUD_ShootingRangeSystem::OpenLoadoutScreen(uValue))
        ZT_FrontEnd_InGame::RequestShootingRangeLoadoutScreen();
}
