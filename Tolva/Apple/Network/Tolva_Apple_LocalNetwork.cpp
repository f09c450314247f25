/*
 * Turns a valid "lanport" argument into two heap objects, the utilities object and, if the link
 * manager has no instance yet, a link that is reported as connected straight away. Both pointers
 * are set in CreateFromCommandLine and cleared in Destroy, so a create after a destroy starts
 * afresh. Sockets handed out afterwards are BSD datagram sockets already pointed at the loopback
 * address.
 */
#include "Tolva/Apple/Network/Tolva_Apple_LocalNetwork.h"

#include "Tolva/Independent/Core/Tolva_CommandLine.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_NetLinkManager.h"
#include "Tolva/Independent/Network/Tolva_NetLinkManager_API.h"
#include "Tolva/NX/Network/Tolva_NetSocket_BSD.h"

#include <new>

namespace Tolva_Apple_LocalNetwork_Local
{
namespace
{
// The link to the local network: up from the start, nothing to wait for.
class LocalLink final : public Tolva_NetLinkManager_API
{
public:
    static constexpr unsigned kuClassHash = 0x10CA1111u;
    unsigned GetClassHash() const override { return kuClassHash; }
    void UpdateConnecting() override {}
    // Nothing has to be torn down, so the first disconnecting update reports the end at once;
    // without this call the manager would never hear from this link that it is down.
    void UpdateDisconnecting() override { Tolva_NetLinkManager::FinishedAPIDisconnecting(); }
    void UpdateConnected() override {}
    unsigned int StartConnection() override { return 0; }
    void StartDisconnection() override {}
    void AbortConnection() override {}
    bool IsPromptPending() const override { return false; }
};

Tolva_Apple_LocalNetwork* g_pxLocalNetwork = nullptr;
LocalLink* g_pxLocalLink = nullptr;
} // namespace
} // namespace Tolva_Apple_LocalNetwork_Local

Tolva_Apple_LocalNetwork::Tolva_Apple_LocalNetwork(unsigned short usPort) : m_usPort(usPort) {}

void Tolva_Apple_LocalNetwork::CreateFromCommandLine()
{
    using namespace Tolva_Apple_LocalNetwork_Local;
    unsigned uPort = 0;
    // A second call leaves the existing pair alone, and without the argument nothing is made.
    if (g_pxLocalNetwork || !Tolva_CommandLine::GetUintArgument("lanport", &uPort))
        return;
    // The range is checked before the cast to 16 bits: 70000 would otherwise wrap to 4464 and pass
    // for a real port.
    if (uPort == 0 || uPort > 0xFFFFu)
    {
        Tolva_CommandConsole::Printf("Network: local network port %u is no port: no local network", uPort);
        return;
    }
    g_pxLocalNetwork = new (std::nothrow) Tolva_Apple_LocalNetwork(static_cast<unsigned short>(uPort));
    // An instance the manager already has is left in place; the utilities object then exists
    // without this link, and the link state below stays untouched.
    g_pxLocalLink = g_pxLocalNetwork && !Tolva_NetLinkManager::GetInstance() ? new (std::nothrow) LocalLink() : nullptr;
    if (!g_pxLocalLink)
        return;
    // The link's next updates finish its set-up: not online, so connected.
    Tolva_NetLinkManager::SetType(TOLVA_NETLINK_TYPE_LAN);
    Tolva_NetLinkManager::SetLevel(TOLVA_NETLINK_LEVEL_FULL);
    Tolva_NetLinkManager::SetIsOnline(false);
    Tolva_NetLinkManager::FinishedAPIConnecting(true, TOLVA_NETLINK_ERROR_NONE, false);
}

void Tolva_Apple_LocalNetwork::Destroy()
{
    using namespace Tolva_Apple_LocalNetwork_Local;
    delete g_pxLocalLink;
    g_pxLocalLink = nullptr;
    delete g_pxLocalNetwork;
    g_pxLocalNetwork = nullptr;
}

Tolva_NetSocket* Tolva_Apple_LocalNetwork::NewNetSocket()
{
    Tolva_NetSocket_BSD* const pxSocket = new (std::nothrow) Tolva_NetSocket_BSD();
    // Null tells the caller that memory ran out.
    if (!pxSocket)
        return nullptr;
    pxSocket->SetBindAddress(kuLoopbackAddress);
    pxSocket->SetBroadcastTarget(kuLoopbackAddress);
    // Only a host binds the local network's port (asking for it by number):
    // every other socket takes a free one, so joiners never stand in its way.
    pxSocket->SetAnyFreePortForZero(true);
    return pxSocket;
}

char const* Tolva_Apple_LocalNetwork::AddressToString(unsigned uAddress, unsigned short usPort)
{
    return Tolva_NetSocket_BSD::GetStringFromAddress(uAddress, usPort);
}

bool Tolva_Apple_LocalNetwork::StringToAddress(char const* szText, unsigned* puAddress, unsigned short* pusPort)
{
    return Tolva_NetSocket_BSD::GetAddressFromString(szText, puAddress, pusPort);
}
