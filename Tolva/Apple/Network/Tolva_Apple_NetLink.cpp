// The platform half of the online link: nothing to set up, and the one link
// API class the platform would use is not registered (no online service is
// linked in), so every connection attempt ends at once with error 400. The
// host's local network (Tolva_Apple_LocalNetwork) comes and goes with it.
#include "Tolva/Apple/Network/Tolva_Apple_LocalNetwork.h"
#include "Tolva/Independent/Network/Tolva_NetAPIManager.h"
#include "Tolva/Independent/Network/Tolva_NetLinkManager.h"

namespace
{
// The class hash of the platform's link API object.
constexpr unsigned int kuPlatformLinkApiHash = 0x058BAC7E;
} // namespace

bool Tolva_NetLinkManager::Platform_Initialise()
{
    Tolva_Apple_LocalNetwork::CreateFromCommandLine();
    return true;
}

void Tolva_NetLinkManager::Platform_Shutdown() { Tolva_Apple_LocalNetwork::Destroy(); }

unsigned int Tolva_NetAPIManager::Platform_ChooseAPI(int& linkType)
{
    switch (linkType)
    {
    case TOLVA_NETLINK_TYPE_INTERNET:
    case TOLVA_NETLINK_TYPE_ADHOC:
    case TOLVA_NETLINK_TYPE_BASIC:
        return kuPlatformLinkApiHash;
    default:
        return 0;
    }
}

void Tolva_NetAPIManager::Platform_OnAPIsChanged(APIChangeType, int)
{
}
