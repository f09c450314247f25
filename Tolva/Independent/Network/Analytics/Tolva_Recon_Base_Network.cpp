// The multiplayer network's fields of the analytics reports: in the base
// fields of the game categories whether the external network is active and,
// while it is, whether this machine is the server, the network's player
// count and, on a client, its ping to the server; in the system metrics the
// bytes sent and received per second and the reliable messages sent; at
// the level's end the disconnect reason, the peak player count and the peak
// rates. The team is the lobby's local player's (none without one).
#include "Tolva/Independent/Network/Analytics/Tolva_Recon_Base.h"

#include "Tolva/Independent/Network/Analytics/Tolva_Recon_Identifiers.h"
#include "Tolva/Independent/Network/Analytics/Tolva_Recon_Report.h"
#include "Tolva/Independent/Network/Online/Tolva_Lobby.h"
#include "Tolva/Independent/Network/Online/Tolva_Lobby_System.h"
#include "Tolva/Independent/Network/Tolva_NetTransport_System.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

void Tolva_Recon_Base::AddNetworkParameters(Tolva_Recon_Report& rxReport)
{
    bool const bActive = Tolva_Network::IsExternalNetworkActive();
    rxReport.AddBool(Tolva_Recon_Param::xMULTIPLAYER, bActive);
    if (!bActive)
        return;
    bool const bServer = Tolva_Network::IsServer();
    rxReport.AddBool(Tolva_Recon_Param::xHOST, bServer);
    rxReport.AddChar(Tolva_Recon_Param::xPLAYERS, static_cast<int>(Tolva_Network::GetNumberOfPlayers()));
    AddLobbyTeamField(rxReport);
    // The latency is in seconds; the ping in whole milliseconds.
    if (!bServer)
        rxReport.AddShort(Tolva_Recon_Param::xPING, Tolva_Network::GetLatency() * 1000.0f);
}

void Tolva_Recon_Base::AddNetworkMetrics(Tolva_Recon_Report& rxReport)
{
    if (!Tolva_Network::IsExternalNetworkActive())
        return;
    unsigned int uSend = 0;
    unsigned int uReceive = 0;
    Tolva_Network::GetNetworkBandwidthUsage(uSend, uReceive);
    rxReport.AddUshort(Tolva_Recon_Param::xNETWORK_SEND, uSend >> 10);
    rxReport.AddUshort(Tolva_Recon_Param::xNETWORK_RECEIVE, uReceive >> 10);
    rxReport.AddUshort(Tolva_Recon_Param::xNETWORK_SEND_RELIABLE, Tolva_NetTransport_System::GetReliableSendMsgsPerSec(false) >> 10);
}

void Tolva_Recon_Base::AddNetworkLevelEndFields(Tolva_Recon_Report& rxReport)
{
    if (!Tolva_Network::IsExternalNetworkActive())
        return;
    rxReport.AddChar(Tolva_Recon_Param::xNETWORK_GAME_NDR, static_cast<int>(Tolva_Network::GetReasonForDisconnection()));
    rxReport.AddChar(Tolva_Recon_Param::xNETWORK_PEAK_PLAYERS, static_cast<int>(Tolva_Network::GetPeakNumberOfPlayers()));
    unsigned int uSend = 0;
    unsigned int uReceive = 0;
    Tolva_Network::GetPeakNetworkBandwidthUsage(uSend, uReceive);
    rxReport.AddUshort(Tolva_Recon_Param::xNETWORK_PEAK_SEND, uSend >> 10);
    rxReport.AddUshort(Tolva_Recon_Param::xNETWORK_PEAK_RECEIVE, uReceive >> 10);
    // The peak reliable rate is sent unshifted, the current one shifted as the byte rates are.
    rxReport.AddUshort(Tolva_Recon_Param::xNETWORK_PEAK_SEND_RELIABLE, Tolva_NetTransport_System::GetReliableSendMsgsPerSec(true));
}
