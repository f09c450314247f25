// The game's answers to the datagram transport: its protocol version and
// application identifier, its session description block (allocated once,
// rewritten in place at every refresh), no extra connect data, and a
// connection from another machine handed to the server's client
// initialisation; a remote machine's players coming and going are reported
// on the console.
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Settings.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_LanMatch.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Server.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Network/Tolva_NetTransport.h"
#include "Tolva/Independent/Network/Tolva_Network.h"
#include "Tolva/Independent/Network/Tolva_NetTransport_System.h"

#include <cstdlib>

namespace ZT_Network_TransportHooks_Local
{
constexpr unsigned kuVersionID = 3857;
constexpr unsigned kuApplicationGuid = Tolva_GetHashID("Tamber4.Network");
constexpr unsigned kuSessionDataBytes = ZT_NetworkSession::kuBytes;
} // namespace ZT_Network_TransportHooks_Local

unsigned Tolva_NetTransport_System::Project_GetVersionID() { return ZT_Network_TransportHooks_Local::kuVersionID; }
unsigned Tolva_NetTransport_System::Project_GetApplicationGuid() { return ZT_Network_TransportHooks_Local::kuApplicationGuid; }

void Tolva_NetTransport_System::Project_RefreshSessionData()
{
    Tolva_NetTransport& rxTransport = Engine();
    if (!rxTransport.GetSessionData())
    {
        unsigned char* pucBlock = static_cast<unsigned char*>(std::calloc(1, ZT_Network_TransportHooks_Local::kuSessionDataBytes));
        if (!pucBlock)
            return;
        rxTransport.SetSessionData(pucBlock, ZT_Network_TransportHooks_Local::kuSessionDataBytes);
    }
    // The block is the one allocated here; the transport only reads it.
    ZT_NetworkSession(const_cast<unsigned char*>(rxTransport.GetSessionData())).Set();
}

unsigned Tolva_NetTransport_System::Project_GetExtraConnectDataSize() { return 0; }
void Tolva_NetTransport_System::Project_FillOutExtraConnectData(unsigned char*) {}
bool Tolva_NetTransport_System::Project_CheckExtraConnectData(unsigned char const*, unsigned& ruReason)
{
    ruReason = 0;
    return true;
}
unsigned Tolva_NetTransport_System::Project_ProcessConnection(unsigned uAddress, unsigned short usPort, unsigned uGuid,
                                                              unsigned char const*)
{
    // The host's own machine is 0: only a remote machine's player joins.
    if (Tolva_Network::GetMachineForPlayer(uGuid, false) >= 1)
    {
        ZT_LanMatch::ReportPlayerJoined(uGuid, uAddress, usPort);
        ZT_Server::PlayerConnected(uGuid);
    }
    return uGuid;
}
void Tolva_NetTransport_System::Project_ProcessDisconnection(unsigned uGuid)
{
    if (Tolva_Network::GetMachineForPlayer(uGuid, false) >= 1)
        ZT_LanMatch::ReportPlayerLeft(uGuid);
}
bool Tolva_NetTransport_System::Project_ShouldAddMessageToQueue(unsigned short) { return true; }
void Tolva_NetTransport_System::PlatformProject_UpdateInternetSession() {}
