// The end-of-level message (0x8006) as the server takes it from any sender:
// the first byte's bit 0 says single player, bit 1 that the match already
// has its end message; the rest is the payload. Only a payload of exactly
// 20 bytes, and outside single player only before the match's end message,
// sets the end state (the word at offset 8) and the game-ending flag; any
// other leaves both as they were. Seeds: a whole end message with and
// without the end-game flag, a late one outside single player, one byte
// short and long, none.
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Multiplayer_Game.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Server.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    if (uSize < 1 || uSize > 4096)
        return 0;
    ZT_Settings::Test_Reset();
    ZT_Multiplayer_Game::Test_Reset();
    ZT_Settings::s_bIsSinglePlayer = (pData[0] & 1) != 0;
    bool const bLate = (pData[0] & 2) != 0;
    if (bLate)
        ZT_Multiplayer_Game::SetAndRequestEndLevelData(ZT_Multiplayer_EndLevel_Data{});
    // The payload in a buffer of its own, so that a read past it is caught.
    std::vector<uint8_t> aucPayload(pData + 1, pData + uSize);
    Tolva_Message xMessage;
    xMessage.usMsgID = ZT_Server::kusMsgEndLevel;
    xMessage.pData = aucPayload.empty() ? nullptr : aucPayload.data();
    xMessage.uDataSize = static_cast<unsigned int>(aucPayload.size());
    if (!ZT_Server::MessageHandler(&xMessage))
        std::abort();
    bool const bTaken = aucPayload.size() == ZT_Server::kuEndLevelBytes && (ZT_Settings::s_bIsSinglePlayer || !bLate);
    unsigned int uExpected = ZT_Multiplayer_Game::kuNotEnded;
    if (bTaken)
        std::memcpy(&uExpected, aucPayload.data() + 8, 4);
    if (ZT_Multiplayer_Game::GetEndGameState() != uExpected || ZT_Settings::s_bGameEnding != bTaken)
        std::abort();
    ZT_Multiplayer_Game::Test_Reset();
    ZT_Settings::Test_Reset();
    return 0;
}
