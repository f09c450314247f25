// The server broadcast (0x80E9) as a peer sends it: the first byte picks
// the front end (bit 0) or the game, the rest is the payload (20 bytes,
// or any other size, which is ignored). A lobby with one player (guid 7)
// and the broadcast texts stand by. Whatever arrives, no more lines are
// added than one, and the chat queues stay within their capacities. Seeds:
// each type, a type above 2, a team above 1, short and long payloads.
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Multiplayer_GameMessageSystem.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Multiplayer_Neighbours.h"

#include <cstdint>
#include <cstdlib>

namespace
{
class FuzzBroadcastNeighbours : public ZT_Multiplayer_Neighbours
{
public:
    bool m_bFrontEnd = false;
    ZT_Lobby_Server_Data m_xServer;
    bool HasLobby() const override { return true; }
    unsigned int GetLobbyPlayerCount() const override { return 1; }
    bool GetLobbyPlayer(unsigned int uIndex, ZT_Multiplayer_LobbyPlayer& rxOut) const override
    {
        if (uIndex != 0)
            return false;
        rxOut.uGuid = 7;
        rxOut.wszName = L"Peer\xE001\x3\x2\xE002Name";
        rxOut.pxServerData = &m_xServer;
        return true;
    }
    wchar_t const* GetText(unsigned int uHash) const override
    {
        return uHash == 0xFD6F6654u ? L"%s %ls %S %d %n" : L"SERVER notice %s";
    }
    bool IsInFrontEnd() const override { return m_bFrontEnd; }
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    if (uSize < 1)
        return 0;
    FuzzBroadcastNeighbours xNeighbours;
    xNeighbours.m_bFrontEnd = (pData[0] & 1) != 0;
    ZT_Multiplayer_Neighbours::Install(&xNeighbours);
    ZT_Multiplayer_GameMessageSystem::Initialise();
    ZT_Multiplayer_GameMessageSystem::HandleBroadcastMessage(pData + 1, static_cast<unsigned int>(uSize - 1));
    unsigned int const uLines = ZT_Multiplayer_GameMessageSystem::GetSpamMessageSize();
    if (uLines > 1 || ZT_Multiplayer_GameMessageSystem::GetInGameQueueSize() > 12 || ZT_Multiplayer_GameMessageSystem::GetLobbyQueueSize() > 50)
        std::abort();
    ZT_Multiplayer_GameMessageSystem::Shutdown();
    ZT_Multiplayer_Neighbours::Install(nullptr);
    return 0;
}
