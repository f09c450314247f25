// Neutral game hooks of the datagram transport: no extra connect data, no
// session description, every message queued, nothing to tell the game about
// joining and leaving players.
#include "Tolva/Independent/Network/Tolva_NetTransport_System.h"
#include "Tolva/NeutralHooks/Tolva_NeutralHooks.h"

TOLVA_NEUTRAL_HOOK unsigned Tolva_NetTransport_System::Project_GetApplicationGuid() { return 0; }
TOLVA_NEUTRAL_HOOK void Tolva_NetTransport_System::Project_RefreshSessionData() {}
TOLVA_NEUTRAL_HOOK unsigned Tolva_NetTransport_System::Project_GetExtraConnectDataSize() { return 0; }
TOLVA_NEUTRAL_HOOK void Tolva_NetTransport_System::Project_FillOutExtraConnectData(unsigned char*) {}
TOLVA_NEUTRAL_HOOK bool Tolva_NetTransport_System::Project_CheckExtraConnectData(unsigned char const*, unsigned& ruReason)
{
    ruReason = 0;
    return true;
}
TOLVA_NEUTRAL_HOOK unsigned Tolva_NetTransport_System::Project_ProcessConnection(unsigned, unsigned short, unsigned uGuid,
                                                                                unsigned char const*)
{
    return uGuid;
}
TOLVA_NEUTRAL_HOOK void Tolva_NetTransport_System::Project_ProcessDisconnection(unsigned) {}
TOLVA_NEUTRAL_HOOK bool Tolva_NetTransport_System::Project_ShouldAddMessageToQueue(unsigned short) { return true; }
TOLVA_NEUTRAL_HOOK void Tolva_NetTransport_System::PlatformProject_UpdateInternetSession() {}
