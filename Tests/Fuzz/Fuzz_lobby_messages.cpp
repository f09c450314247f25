// Lobby messages as the stream connections hand them to the lobby: the
// first byte picks the side (bit 0: the host's handler, else a client's),
// the second the message identifier, the third the sending connection
// (host side; 1 to 3 are lobby players); the rest is the payload. The host
// listens on loopback with the test lobby back end; a client lobby stands
// in for the other side.
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tests/Support/Tolva_TestLobbyBackend.h"
#include "Tests/Support/Tolva_TestLoopbackUtilities.h"
#include "Tests/Tolva/Independent/Network/Tolva_NetLinkManagerTestAccess.h"
#include "Tolva/Independent/Network/Online/Tolva_Lobby_System.h"
#include "Tolva/Independent/Network/Tolva_NetLinkManager.h"

#include <vector>

// Swaps the host's lobby and listener for a client's and back.
struct Tolva_Lobby_SystemTestAccess
{
    static void Swap(Tolva_Lobby*& rpxLobby, Tolva_ReliableSocket_Listener*& rpxListener)
    {
        std::swap(Tolva_Lobby_System::s_pxLobby, rpxLobby);
        std::swap(Tolva_Lobby_System::s_pxHostSocket, rpxListener);
    }
};

namespace Tolva_Fuzz_LobbyMessages
{
Tolva_TestLoopbackUtilities* g_pxUtilities = nullptr;
Tolva_TestLobbyBackend* g_pxBackend = nullptr;
Tolva_Lobby* g_pxClientLobby = nullptr;
Tolva_ReliableSocket_Listener* g_pxNoListener = nullptr;

void Start()
{
    g_pxUtilities = new Tolva_TestLoopbackUtilities;
    g_pxBackend = new Tolva_TestLobbyBackend;
    Tolva_NetLinkManager::SetLevel(1);
    Tolva_NetLinkManagerTestAccess::SetStatus(TOLVA_NETLINK_STATUS_CONNECTED);
    Tolva_Lobby_System::Initialise();
    Tolva_Lobby_System::SetListenPort(0);
    Tolva_Lobby_System::CreateLobby(8, 1, 2, true, nullptr);
    for (unsigned char uc = 1; uc <= 3; ++uc)
    {
        Tolva_Lobby_ConnectData xData;
        xData.aucPlayerID[0] = static_cast<unsigned char>(20 + uc);
        Tolva_Lobby_PasswordBlock::Write(nullptr, xData.aucPassword);
        Tolva_Lobby_System::PlayerJoined(uc, sizeof xData, &xData);
    }
    g_pxClientLobby = new Tolva_TestLobby(4, 0, nullptr, nullptr, false);
    g_pxClientLobby->PostCreate();
    Tolva_Lobby_PlayerData xOther;
    xOther.uConnectionID = 2;
    g_pxClientLobby->AddPlayer(xOther);
}
} // namespace Tolva_Fuzz_LobbyMessages

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    using namespace Tolva_Fuzz_LobbyMessages;
    Tolva_FuzzSupport::Start();
    static bool ls_bStarted = false;
    if (!ls_bStarted)
    {
        ls_bStarted = true;
        Start();
    }
    if (uSize < 3 || uSize > 0xFFFF + 3)
        return 0;
    unsigned short const usLength = static_cast<unsigned short>(uSize - 3);
    // The payload in a buffer of exactly its size, so a read past it is seen.
    std::vector<unsigned char> xPayload(pData + 3, pData + uSize);
    void const* pPayload = usLength ? xPayload.data() : nullptr;
    if (pData[0] & 1)
    {
        Tolva_Lobby_System::ServerMessageHandler(pData[2], pData[1], usLength, pPayload);
    }
    else
    {
        Tolva_Lobby_SystemTestAccess::Swap(g_pxClientLobby, g_pxNoListener);
        Tolva_Lobby_System::ClientMessageHandler(pData[1], usLength, pPayload);
        Tolva_Lobby_SystemTestAccess::Swap(g_pxClientLobby, g_pxNoListener);
    }
    return 0;
}
