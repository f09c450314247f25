// ZT_GUIMenu_MessageBox_Neighbours' default lobby answers: the engine
// lobby's error code and lobby, the game lobby system's life and its texts
// for disconnect reasons.
#include "Project/Tamber4/Game/Independent/GUIMenu/ZT_GUIMenu_MessageBox_Neighbours.h"

#include "Project/Tamber4/Game/Independent/Network/ZT_Lobby_System.h"
#include "Tolva/Independent/Network/Online/Tolva_Lobby_System.h"

int ZT_GUIMenu_MessageBox_Neighbours::GetLobbyDisconnectReason() const { return Tolva_Lobby_System::GetErrorCode(); }
void ZT_GUIMenu_MessageBox_Neighbours::ClearLobbyErrorCode() { Tolva_Lobby_System::ClearErrorCode(); }
bool ZT_GUIMenu_MessageBox_Neighbours::HasLobby() const { return Tolva_Lobby_System::GetLobby() != nullptr; }
bool ZT_GUIMenu_MessageBox_Neighbours::IsGameLobbySystemInitialised() const { return ZT_Lobby_System::IsInitialised(); }
void ZT_GUIMenu_MessageBox_Neighbours::ShutdownGameLobbySystem() { ZT_Lobby_System::Shutdown(false); }
wchar_t const* ZT_GUIMenu_MessageBox_Neighbours::GetDisconnectReasonText(int iReason) const
{
    wchar_t const* wszText = nullptr;
    ZT_Lobby_System::GetNDRText(iReason, &wszText);
    return wszText;
}
