// The player profile's platform half: the game service's local player name.
#include "Project/Tamber4/Game/Independent/Profile/ZT_PlayerProfile.h"
#include "Tolva/Apple/Network/Analytics/Tolva_Apple_Recon.h"

bool ZT_PlayerProfile::Platform_GetCurrentPlayerName(char* pcBuffer, unsigned int uSize)
{
    if (!pcBuffer || !uSize)
        return false;
    pcBuffer[0] = 0;
    return Tolva_GameCenter_GetUserName(pcBuffer, uSize);
}

bool ZT_PlayerProfile::Platform_IsCurrentUser() { return true; }
