// The voting messages (17 to 23) as the lobby hands them over: the first
// byte picks the side (bit 0: the host's handler, else a client's), the
// second the message (17 plus its value modulo 7), the third the sending
// connection (modulo 6; 1 to 4 are lobby players); the rest is the payload.
// Each input is one second later and ends with the voting system's update.
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tests/Support/Tolva_TestLobbyBackend.h"
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tolva/Independent/Network/Online/Tolva_MP_VoteDescriptor_Kick.h"
#include "Tolva/Independent/Network/Online/Tolva_MP_Voting_System.h"

#include <cwchar>
#include <vector>

namespace Tolva_Fuzz_VoteMessages
{
Tolva_TestLobby* g_pxLobby = nullptr;
bool g_bHost = true;

void Start()
{
    g_pxLobby = new Tolva_TestLobby(8, 0, nullptr, nullptr, false);
    g_pxLobby->PostCreate();
    for (unsigned int u = 1; u <= 4; ++u)
    {
        Tolva_Lobby_PlayerData xData;
        xData.uConnectionID = u;
        xData.aucPlayerID[0] = static_cast<unsigned char>(u);
        std::swprintf(xData.awcName, 33, L"P%u", u);
        g_pxLobby->AddPlayer(xData);
    }
    Tolva_MP_Voting_Link xLink;
    xLink.pfnGetLobby = [] { return static_cast<Tolva_Lobby*>(g_pxLobby); };
    xLink.pfnIsHost = [] { return g_bHost; };
    xLink.pfnIsDedicatedHost = [] { return false; };
    xLink.pfnSendToHost = [](unsigned short, unsigned short, void const*) { return true; };
    xLink.pfnSendToAll = [](unsigned short, unsigned short, void const*) {};
    xLink.pfnSendToConnection = [](Tolva_ReliableConnectionID, unsigned short, unsigned short, void const*) {};
    xLink.pfnRemovePlayer = [](Tolva_Lobby_Player*, int) {};
    xLink.pfnLeaveLobby = [](int) {};
    Tolva_MP_Voting_System::SetLink(&xLink);
}
} // namespace Tolva_Fuzz_VoteMessages

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    using namespace Tolva_Fuzz_VoteMessages;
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
    unsigned short const usID = static_cast<unsigned short>(17 + pData[1] % 7);
    Tolva_ReliableConnectionID const uConnection = pData[2] % 6;
    g_bHost = (pData[0] & 1) != 0;
    if (g_bHost)
        Tolva_MP_Voting_System::ServerMessageHandler(usID, usLength, pPayload, uConnection);
    else
        Tolva_MP_Voting_System::ClientMessageHandler(usID, usLength, pPayload, uConnection);
    Tolva_TimersTestAccess::SetLocalUnscaledTime(Tolva_Timers::GetLocalUnscaledTime() + 1.0f);
    Tolva_MP_Voting_System::Update();
    return 0;
}
