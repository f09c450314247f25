// The end-of-level lobby project messages as a peer sends them: the first
// byte picks the type (0: 27, the end of game; 1: 29; 2: 30, campaign
// statistics; 3: 31, survival statistics; others: that byte as the type),
// the rest is the payload. An end of game of 20 bytes sets the end state
// from it; any other size leaves it as it was. Seeds: each type at its size,
// one byte short and long, an end state out of the table.
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Multiplayer_Game.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    if (uSize < 1)
        return 0;
    static constexpr unsigned int kauTypes[] = {27, 29, 30, 31};
    unsigned int const uType = pData[0] < 4 ? kauTypes[pData[0]] : pData[0];
    unsigned int const uPayload = static_cast<unsigned int>(uSize - 1);
    ZT_Multiplayer_Game::Test_Reset();
    bool const bHandled = ZT_Multiplayer_Game::LobbyClientMessageCallback(uType, uPayload, uPayload ? pData + 1 : nullptr);
    if (bHandled != (uType == 27 || uType == 30 || uType == 31))
        std::abort();
    unsigned int uExpected = ZT_Multiplayer_Game::kuNotEnded;
    if (uType == 27 && uPayload == sizeof(ZT_Multiplayer_EndLevel_Data))
        std::memcpy(&uExpected, pData + 1 + 8, 4);
    if (ZT_Multiplayer_Game::GetEndGameState() != uExpected)
        std::abort();
    ZT_Multiplayer_Game::Test_Reset();
    return 0;
}
