// Remote-console messages, as the lobby hands them over: the first byte
// picks the side (bit 0: host) and the message (bits 1-2: 12 to 15; bit 3:
// any other identifier from the second byte), the rest is the payload. A
// password is set, so proofs are checked.
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole_Remote.h"

namespace Tolva_Fuzz_RemoteConsole
{
class FuzzLobby : public Tolva_CommandConsole_Remote::Link
{
public:
    bool IsHost() const override { return m_bHost; }
    bool IsConnected() const override { return true; }
    bool HandlesClientMessages() const override { return !m_bHost; }
    wchar_t const* GetPlayerName(unsigned int uConnection) const override { return uConnection == 7 ? L"Remote" : nullptr; }
    bool GetLocalPlayer(unsigned int& uConnection) const override
    {
        uConnection = 1;
        return true;
    }
    void SendToHost(unsigned short, unsigned short, void const*) override {}
    void SendToClient(unsigned int, unsigned short, unsigned short, void const*) override {}
    bool m_bHost = false;
};
FuzzLobby g_xLobby;
} // namespace Tolva_Fuzz_RemoteConsole

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    using namespace Tolva_Fuzz_RemoteConsole;
    Tolva_FuzzSupport::Start();
    static bool ls_bStarted = false;
    if (!ls_bStarted)
    {
        ls_bStarted = true;
        Tolva_CommandConsole_Remote::SetLink(&g_xLobby);
        Tolva_CommandConsole::Execute(L"RCon.Password fuzz");
    }
    if (uSize < 2 || uSize > 0xFFFF + 2)
        return 0;
    g_xLobby.m_bHost = (pData[0] & 1) != 0;
    unsigned int const uMessage = (pData[0] & 8) ? pData[1] : 12u + ((pData[0] >> 1) & 3u);
    unsigned short const uPayload = static_cast<unsigned short>(uSize - 2);
    // The payload in a buffer of exactly its size, so a read past it is seen.
    char const* pcPayload = reinterpret_cast<char const*>(pData + 2);
    if (g_xLobby.m_bHost)
        Tolva_CommandConsole_Remote::ProcessMessageOnServer((pData[0] & 16) ? 7u : 9u, uMessage, uPayload, pcPayload);
    else
    {
        // A client only takes answers to a line it sent.
        if (pData[0] & 16)
            Tolva_CommandConsole::Execute(L"RCon ListVars");
        Tolva_CommandConsole_Remote::ProcessMessageOnClient(uMessage, uPayload, pcPayload);
    }
    Tolva_CommandConsole_Remote::Update();
    return 0;
}
