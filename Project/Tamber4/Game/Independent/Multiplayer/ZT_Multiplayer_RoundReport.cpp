// ZT_Multiplayer_RoundReport: the start of match's round on the console.
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Multiplayer_RoundReport.h"

#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Client.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Server.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <cstring>

namespace ZT_Multiplayer_RoundReport_Local
{
namespace
{
class JoinerNeighbours final : public ZT_Client_Neighbours
{
public:
    // The default handling runs first, so the printed line adds to it and does not replace it.
    void HandleStartGame(ZT_Msg_StartGame const& rxStart) override
    {
        ZT_Client_Neighbours::HandleStartGame(rxStart);
        ZT_Multiplayer_RoundReport::Print(rxStart.m_aucRules[0], rxStart.m_fRoundStartTime);
    }
};
// Installed by address, so it has static lifetime and stays valid however long the client keeps
// it.
JoinerNeighbours g_xRoundReportJoiner;
} // namespace
} // namespace ZT_Multiplayer_RoundReport_Local

void ZT_Multiplayer_RoundReport::Print(unsigned int uRoundFromZero, float fRoundStartTime)
{
    // Rounds are stored from 0, so a stored 0 prints as round 1.
    Tolva_CommandConsole::Printf("Match: round %u starts at %.2f s", uRoundFromZero + 1, static_cast<double>(fRoundStartTime) + 0.0);
}

void ZT_Multiplayer_RoundReport::PrintIfStartOfMatch(Tolva_Message const* pxMessage)
{
    // The size test must pass before the fixed offsets below are read.
    if (!pxMessage || pxMessage->usMsgID != ZT_Server::kusMsgStartMultiplayerMatch || !pxMessage->pData ||
        pxMessage->uDataSize < ZT_Client::kuStartOfMatchBytes)
        return;
    unsigned char const* const pucPayload = static_cast<unsigned char const*>(pxMessage->pData);
    float fRoundStart = 0.0f;
    // The start time is in bytes 4 to 7 and the round in byte 8. The float is copied out because
    // the payload is a plain byte buffer with no promised alignment.
    std::memcpy(&fRoundStart, pucPayload + 4, 4);
    Print(pucPayload[8], fRoundStart);
}

void ZT_Multiplayer_RoundReport::InstallJoinerNeighbours()
{
    ZT_Client_Neighbours::Install(&ZT_Multiplayer_RoundReport_Local::g_xRoundReportJoiner);
}

void ZT_Multiplayer_RoundReport::Uninstall()
{
    // Compares addresses, so neighbours that someone else installed in the meantime are left in
    // place.
    if (&ZT_Client_Neighbours::Get() == &ZT_Multiplayer_RoundReport_Local::g_xRoundReportJoiner)
        ZT_Client_Neighbours::Install(nullptr);
}
