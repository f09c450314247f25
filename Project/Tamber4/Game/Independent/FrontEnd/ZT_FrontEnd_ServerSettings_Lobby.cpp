// ZT_FrontEnd_ServerSettings_Neighbours' lobby answers: the engine lobby and
// this machine's host role, and the game lobby's attribute updates (blocked
// while the pages edit, requested or written when they are done).
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_ServerSettings.h"

#include "Project/Tamber4/Game/Independent/Network/ZT_Lobby_System.h"
#include "Tolva/Independent/Network/Online/Tolva_Lobby_System.h"

bool ZT_FrontEnd_ServerSettings_Neighbours::HasLobby() const { return Tolva_Lobby_System::GetLobby() != nullptr; }

bool ZT_FrontEnd_ServerSettings_Neighbours::IsLobbyHost() const
{
    return Tolva_Lobby_System::GetLobby() && Tolva_Lobby_System::IsHost();
}

void ZT_FrontEnd_ServerSettings_Neighbours::SetBlockAttributeUpdate(bool bBlock) { ZT_Lobby_System::SetBlockAttributeUpdate(bBlock); }

void ZT_FrontEnd_ServerSettings_Neighbours::RequestAttributeUpdate() { ZT_Lobby_System::RequestAttributesUpdate(); }

void ZT_FrontEnd_ServerSettings_Neighbours::UpdateLobbyAttributes() { ZT_Lobby_System::UpdateLobbyAttributes(); }
