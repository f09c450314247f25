// ZT_Client's match messages: the start and end of the match and the
// survival waves, and ZT_Client_Neighbours' default answers.
#include "Project/Tamber4/Game/Independent/Core/ZT_Game.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Client.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Multiplayer_Game.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

#include <cstring>

namespace ZT_Client_Match_Local
{
namespace
{
// Holds the one ZT_Client_Neighbours through which the client's handlers reach the rest of the
// game, and handles the match's start, its end and the waves. A start message sets the clock, then
// the start time and cutscene flag, and last starts the mode, even if its payload is missing or
// cut. An end message is taken only whole and only on a pure client. The handlers return true even
// for a message they refuse.
ZT_Client_Neighbours s_xDefault;
ZT_Client_Neighbours* s_pxInstalled = &s_xDefault;
constexpr unsigned int kuWaves = 15;
} // namespace
} // namespace ZT_Client_Match_Local

// Null brings back the default, which keeps s_pxInstalled non-null so that Get can dereference it
// untested. Only the pointer is kept, so an installed object must live until another Install
// replaces it.
void ZT_Client_Neighbours::Install(ZT_Client_Neighbours* pxNeighbours)
{
    ZT_Client_Match_Local::s_pxInstalled = pxNeighbours ? pxNeighbours : &ZT_Client_Match_Local::s_xDefault;
}
ZT_Client_Neighbours& ZT_Client_Neighbours::Get() { return *ZT_Client_Match_Local::s_pxInstalled; }
bool ZT_Client_Neighbours::IsPureClient() const { return Tolva_Network::GetProjectServerMessageHandler() == nullptr; }
float ZT_Client_Neighbours::GetServerTime() const { return Tolva_Timers::GetServerAbsoluteTime(); }
void ZT_Client_Neighbours::UpdateServerTime(float fStamp) { Tolva_Timers::UpdateServerAbsoluteTime(fStamp, Tolva_Network::GetLatency(), false); }
void ZT_Client_Neighbours::SetGameStartTime(float fTime) { ZT_Game_Core::SetGameStartTime(fTime); }
void ZT_Client_Neighbours::SetHostInFinalCampaignCutscene(bool bIn) { ZT_Game_Core::SetHostInFinalCampaignCutscene(bIn); }
void ZT_Client_Neighbours::JoinRequestConfirmed() { ZT_Game::JoinRequestConfirmed(); }

bool ZT_Client::HandleStartOfMatch(Tolva_Message const& rxMessage)
{
    ZT_Client_Neighbours& rxN = ZT_Client_Neighbours::Get();
    // Must come before GetServerTime below: a start without a whole payload takes that time for
    // both start times, and would otherwise use the clock as it stood before this message.
    if (rxN.IsPureClient())
        rxN.UpdateServerTime(rxMessage.fTime);
    ZT_Msg_StartGame xStart;
    bool const bWhole = rxMessage.pData && rxMessage.uDataSize >= kuStartOfMatchBytes;
    if (!bWhole)
    {
        // A cut payload is read not at all: the match starts now, as
        // without one.
        if (rxMessage.pData && rxMessage.uDataSize)
            Tolva_CommandConsole::Printf("ZT_Client: start of match payload of %u bytes (%u needed) ignored\n",
                                         rxMessage.uDataSize, kuStartOfMatchBytes);
        xStart.m_fGameStartTime = xStart.m_fRoundStartTime = rxN.GetServerTime();
    }
    else
    {
        unsigned char const* pucPayload = static_cast<unsigned char const*>(rxMessage.pData);
        // Layout: bytes 0 to 3 game start, 4 to 7 round start, 8 to 11 rules, 12 the cutscene
        // flag, where any non-zero value means true. kuStartOfMatchBytes must therefore be at
        // least 13; longer payloads pass and their tail is not read.
        std::memcpy(&xStart.m_fGameStartTime, pucPayload, 4);
        std::memcpy(&xStart.m_fRoundStartTime, pucPayload + 4, 4);
        std::memcpy(xStart.m_aucRules, pucPayload + 8, 4);
        xStart.m_bHostInFinalCampaignCutscene = pucPayload[12] != 0;
    }
    rxN.SetGameStartTime(xStart.m_fGameStartTime);
    rxN.SetHostInFinalCampaignCutscene(xStart.m_bHostInFinalCampaignCutscene);
    rxN.HandleStartGame(xStart);
    return true;
}

bool ZT_Client::HandleEndOfGame(Tolva_Message const& rxMessage)
{
    if (!ZT_Client_Neighbours::Get().IsPureClient())
        return true;
    ZT_Multiplayer_EndLevel_Data xEnd;
    // The struct is copied as it lies in memory, so the size must match exactly, unlike the start
    // message's minimum.
    if (!rxMessage.pData || rxMessage.uDataSize != sizeof(xEnd))
    {
        Tolva_CommandConsole::Printf("ZT_Client: end of game refused: payload of %u bytes, %u expected\n",
                                     rxMessage.pData ? rxMessage.uDataSize : 0u, static_cast<unsigned>(sizeof(xEnd)));
        return true;
    }
    std::memcpy(&xEnd, rxMessage.pData, sizeof(xEnd));
    // End states 1 to 6 pass; 0 and 7 are refused before the lobby callback sees them.
    if (xEnd.uEndState < 1 || xEnd.uEndState > 6)
    {
        Tolva_CommandConsole::Printf("ZT_Client: end of game refused: end state %u\n", xEnd.uEndState);
        return true;
    }
    ZT_Multiplayer_Game::LobbyClientMessageCallback(ZT_Multiplayer_Game::kuLobbyMsgEndOfGame, sizeof(xEnd), &xEnd);
    return true;
}

bool ZT_Client::HandleWaveMessage(Tolva_Message const& rxMessage)
{
    if (!rxMessage.pData || rxMessage.uDataSize < 1)
    {
        Tolva_CommandConsole::Printf("ZT_Client: wave message 0x%04X refused: no wave byte\n", rxMessage.usMsgID);
        return true;
    }
    // A peer's wave byte indexes per-wave tables: held to 1..15.
    unsigned int uWave = *static_cast<unsigned char const*>(rxMessage.pData);
    // Out-of-range waves are clamped, not refused: 0 becomes 1, 7 stays 7 and 200 becomes 15.
    uWave = uWave < 1 ? 1 : uWave > ZT_Client_Match_Local::kuWaves ? ZT_Client_Match_Local::kuWaves : uWave;
    // Any id but kusMsgWaveStarted is taken as a wave's end, so only the two wave ids may be
    // routed here.
    if (rxMessage.usMsgID == kusMsgWaveStarted)
        ZT_Client_Neighbours::Get().WaveStarted(uWave);
    else
        ZT_Client_Neighbours::Get().WaveEnded(uWave);
    return true;
}
