// ZT_FrontEnd_Loadout_Neighbours' Overwatch role: the first byte of the
// engine lobby's local player's project client data, in Overwatch games.
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_Loadout_Neighbours.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Tolva/Independent/Network/Online/Tolva_Lobby.h"
#include "Tolva/Independent/Network/Online/Tolva_Lobby_System.h"

bool ZT_FrontEnd_Loadout_Neighbours::GetOverwatchRole(unsigned char& rucRole) const
{
    rucRole = 0;
    Tolva_Lobby const* const pxLobby = Tolva_Lobby_System::GetLobby();
    Tolva_Lobby_Player const* const pxLocal = pxLobby ? pxLobby->GetLocalPlayer() : nullptr;
    if (!pxLocal || !ZT_GameMode::IsAsymmetricalCoop(ZT_Settings::GetGameMode()))
        return false;
    rucRole = pxLocal->GetData().aucClientData[0];
    return true;
}
