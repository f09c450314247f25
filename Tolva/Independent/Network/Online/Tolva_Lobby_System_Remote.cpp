// The lobby's side of the remote console: the Link through which the remote
// console reaches the lobby's players and connections (messages 12 to 15).
#include "Tolva/Independent/Interface/Tolva_CommandConsole_Remote.h"
#include "Tolva/Independent/Network/Online/Tolva_Lobby_System.h"
#include "Tolva/Independent/Network/Stream/Tolva_ReliableSocket_Client.h"
#include "Tolva/Independent/Network/Stream/Tolva_ReliableSocket_Listener.h"

// Holds no data of its own and asks the lobby system on each call. It can therefore stay installed
// while lobbies come and go, since no lobby pointer is kept between calls.
class Tolva_Lobby_RemoteConsoleLink : public Tolva_CommandConsole_Remote::Link
{
public:
    bool IsHost() const override { return Tolva_Lobby_System::IsHost(); }
    bool IsConnected() const override { return Tolva_Lobby_System::IsConnected(); }
    bool HandlesClientMessages() const override
    {
        // The host answers false although it also has a client connection, the one to itself. Only
        // a pure client with a lobby qualifies.
        return Tolva_Lobby_System::GetLobby() && !Tolva_Lobby_System::IsHost() &&
               Tolva_Lobby_System::GetState() != TOLVA_LOBBY_STATE_NONE;
    }
    // Null means no lobby or no such player. The name lies inside the player's data, so it must
    // not be kept after the player leaves.
    wchar_t const* GetPlayerName(unsigned int uConnection) const override
    {
        Tolva_Lobby* const pxLobby = Tolva_Lobby_System::GetLobby();
        Tolva_Lobby_Player const* const pxPlayer = pxLobby ? pxLobby->FindPlayerByID(uConnection) : nullptr;
        return pxPlayer ? pxPlayer->GetData().awcName : nullptr;
    }
    // Writes ruConnection only when it returns true.
    bool GetLocalPlayer(unsigned int& ruConnection) const override
    {
        Tolva_Lobby* const pxLobby = Tolva_Lobby_System::GetLobby();
        Tolva_Lobby_Player const* const pxLocal = pxLobby ? pxLobby->GetLocalPlayer() : nullptr;
        if (!pxLocal)
            return false;
        ruConnection = pxLocal->GetConnectionID();
        return true;
    }
    void SendToHost(unsigned short usID, unsigned short usSize, void const* pData) override
    {
        Tolva_Lobby_System::SendRemoteConsoleToHost(usID, usSize, pData);
    }
    void SendToClient(unsigned int uConnection, unsigned short usID, unsigned short usSize, void const* pData) override
    {
        Tolva_Lobby_System::SendRemoteConsoleToClient(uConnection, usID, usSize, pData);
    }
};

namespace Tolva_Lobby_System_Remote_Local
{
namespace
{
// Static storage keeps the address valid for as long as the console holds it, and
// InstallRemoteConsoleLink recognises its own link by that address.
Tolva_Lobby_RemoteConsoleLink g_xLink;
} // namespace
} // namespace Tolva_Lobby_System_Remote_Local

void Tolva_Lobby_System::InstallRemoteConsoleLink(bool bInstall)
{
    Tolva_CommandConsole_Remote::Link* const pxOurs = &Tolva_Lobby_System_Remote_Local::g_xLink;
    if (bInstall)
        Tolva_CommandConsole_Remote::SetLink(pxOurs);
    else if (Tolva_CommandConsole_Remote::GetLink() == pxOurs)
        Tolva_CommandConsole_Remote::SetLink(nullptr);
}

// The message is dropped without notice unless the client socket is connected (state 2).
void Tolva_Lobby_System::SendRemoteConsoleToHost(unsigned short usID, unsigned short usSize, void const* pData)
{
    if (s_pxClientSocket && s_pxClientSocket->GetState() == 2)
        s_pxClientSocket->SendMessage(usID, usSize, pData);
}

void Tolva_Lobby_System::SendRemoteConsoleToClient(Tolva_ReliableConnectionID uConnection, unsigned short usID,
                                                   unsigned short usSize, void const* pData)
{
    // The host socket is used with no test of its own, so IsHost must imply that it exists.
    if (IsHost())
        s_pxHostSocket->SendMessage(uConnection, usID, usSize, pData);
}
