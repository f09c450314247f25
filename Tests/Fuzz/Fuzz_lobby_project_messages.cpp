// The game's lobby project messages as a peer sends them: the first byte
// picks the side (bit 7 set: the host receives it from connection 11 + bits
// 4-6) and the identifier (bits 0-3: 24 + the value, 15 the broadcast
// 33001); the rest is the payload. Nothing a peer sends may crash; a
// checkpoint name the client takes is a plain terminated name, a difficulty
// it takes is a preset index, and the host relays a file list only when its
// reader took it. Seeds: each message at its size, one byte short and long,
// names with separators, "..", no terminator, difficulty indices past the
// presets, repeated statistics from one client.
#include "Project/Tamber4/Game/Independent/Core/ZT_Difficulty.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Multiplayer_Game.h"
#include "Tests/Project/Tamber4/Game/Independent/Network/ZT_Lobby_FakeNeighbours.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    if (uSize < 1 || uSize > 4096)
        return 0;
    ZT_Multiplayer_Game::Test_Reset();
    {
        ZT_Lobby_FakeNeighbours xWorld;
        xWorld.SetPlayers(3, 0);
        bool const bHost = (pData[0] & 0x80) != 0;
        xWorld.bHost = bHost;
        xWorld.bFileListAccepted = (pData[0] & 0x40) == 0;
        unsigned int const uLow = pData[0] & 0x0F;
        unsigned int const uID = uLow == 15 ? 33001u : 24u + uLow;
        unsigned int const uPayload = static_cast<unsigned int>(uSize - 1);
        void const* const pPayload = uPayload ? pData + 1 : nullptr;
        if (bHost)
        {
            unsigned int const uConnection = 11 + ((pData[0] >> 4) & 0x3);
            ZT_Lobby_System::LobbyServerMessageCallback(uConnection, uID, uPayload, pPayload);
            // Statistics of the same client again must not end the exchange.
            ZT_Lobby_System::LobbyServerMessageCallback(uConnection, uID, uPayload, pPayload);
            if (ZT_Multiplayer_Game::HasEndGameMessageReceived())
                std::abort();
            if (uID == 26 && !xWorld.bFileListAccepted && !xWorld.axSent.empty())
                std::abort();
        }
        else
            ZT_Lobby_System::LobbyClientMessageCallback(uID, uPayload, pPayload);
        for (std::string const& rxName : xWorld.axCheckpoints)
            if (rxName.empty() || rxName.size() >= 14 || rxName.find('/') != std::string::npos ||
                rxName.find('\\') != std::string::npos || rxName.find("..") != std::string::npos)
                std::abort();
        for (unsigned int const uIndex : xWorld.axDifficulties)
            if (uIndex >= ZT_Difficulty::kuNumPresets)
                std::abort();
    }
    ZT_Multiplayer_Game::Test_Reset();
    return 0;
}
