// ZT_Server's end of level (0x8006): the designer's end-of-level message and
// the match flow's own both come here.
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Server.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/Objective/ZT_ServerEntity_Objective.h"
#include "Project/Tamber4/Game/Independent/Entity/StaticMessages/ZT_StaticMessage_Payloads.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Multiplayer_Game.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <cstddef>
#include <cstring>

// The designer's payload record and the end message the match exchanges are
// the same 20 bytes: the end-game flag is the low byte of the completed word.
static_assert(sizeof(ZT_Message_EndLevel) == sizeof(ZT_Multiplayer_EndLevel_Data));
static_assert(offsetof(ZT_Message_EndLevel, m_auValues) == offsetof(ZT_Multiplayer_EndLevel_Data, uReason));
static_assert(offsetof(ZT_Message_EndLevel, m_uGuid) == offsetof(ZT_Multiplayer_EndLevel_Data, uDeadPlayerGuid));

bool ZT_Server::ProcessEndLevelMessage(Tolva_Message const& rxMessage)
{
    if (!ZT_Settings::s_bIsSinglePlayer && ZT_Multiplayer_Game::HasEndGameMessageReceived())
        return true;
    if (!rxMessage.pData || rxMessage.uDataSize == 0)
        return true;
    if (rxMessage.uDataSize != kuEndLevelBytes)
    {
        Tolva_CommandConsole::Printf("ZT_Server: end of level refused: payload of %u bytes, %u expected\n", rxMessage.uDataSize,
                                     kuEndLevelBytes);
        return true;
    }
    ZT_Multiplayer_EndLevel_Data xData;
    std::memcpy(&xData, rxMessage.pData, sizeof(xData));
    if (*static_cast<unsigned char const*>(rxMessage.pData) != 0)
        ZT_ServerEntity_Objective::OnEndGame();
    ZT_Multiplayer_Game::SetAndRequestEndLevelData(xData);
    ZT_Multiplayer_Game::LobbyClientMessageCallback(ZT_Multiplayer_Game::kuLobbyMsgEndOfGame, kuEndLevelBytes, rxMessage.pData);
    return true;
}
