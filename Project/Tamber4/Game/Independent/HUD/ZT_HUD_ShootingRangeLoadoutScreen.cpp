// The shooting range's loadout screen, opened at the player info's request.
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_ShootingRangeSystem.h"

#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

// A refused request leaves the stored type and the open flag as they were.
bool ZT_HUD_ShootingRangeSystem::OpenLoadoutScreen(unsigned int uRangeType)
{
    // ZT_SHOOTING_RANGE_NOT_IN_USE itself passes; only values above it are refused.
    if (uRangeType > ZT_SHOOTING_RANGE_NOT_IN_USE)
    {
        Tolva_CommandConsole::Printf("Shooting range: loadout screen for range type %u, which names no range; not opened", uRangeType);
        return false;
    }
    // OnInitLoadoutPage later builds its list from this type, and OnDeinitLoadoutPage puts both
    // members back.
    s_eShootingRangeLoadoutType = static_cast<ZT_SHOOTING_RANGE_TYPE>(uRangeType);
    s_bLoadoutScreenIsOpen = true;
    return true;
}
