/*
 * Turns the system's reachability flags into one status number that other code can poll. A monitor
 * wraps a reachability reference and, once started, gets the system's callback on a run loop; the
 * callback posts a notification, and the observer set up by InitReachability reads the flags
 * afresh and stores the result. Platform_GetConnectionType maps that stored number to the engine's
 * connection type and never queries the system itself.
 */
#include "Tolva/Apple/Network/Tolva_Apple_Reachability.h"

#include "StandIn/Foundation/NS_AutoreleasePool.h"
#include "StandIn/Foundation/NS_NotificationCenter.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Mobile_Networking.h"

#include <atomic>
#include <cstring>
#include <netinet/in.h>
#include <sys/socket.h>

namespace Tolva_Apple_Reachability_Local
{
namespace
{
std::atomic<int> g_iNetworkStatus{-1};
// Holds the one reference that InitReachability received from the factory. The observer reads
// through this pointer and not through the notification's object, so a change posted by another
// monitor also refreshes this one's status.
Tolva_Apple_Reachability* g_pxReachabilityMonitor = nullptr;
// 0 means that no observer has been registered yet.
unsigned g_uObserverToken = 0;

// Takes the address in host order and swaps it for the socket structure: 0xA9FE0000 becomes the
// bytes 169, 254, 0, 0. The port stays 0 from the memset.
Tolva_Apple_Reachability* ForIPv4(uint32_t uAddress)
{
    sockaddr_in xAddress;
    std::memset(&xAddress, 0, sizeof xAddress);
    xAddress.sin_family = AF_INET;
    xAddress.sin_addr.s_addr = htonl(uAddress);
    return Tolva_Apple_Reachability::reachabilityWithAddress(reinterpret_cast<sockaddr const*>(&xAddress));
}

// Only prints; control goes back to the caller, which must deal with the bad value itself.
void AssertionFailure(char const* szDescription, char const* szFile, int iLine)
{
    Tolva_CommandConsole::Printf("%s:%d: assertion failed: %s", szFile, iLine, szDescription);
}
}  // namespace
}  // namespace Tolva_Apple_Reachability_Local

Class Tolva_Apple_Reachability::GetClass() { return objc::GetOrMakeClass("Tolva_Apple_Reachability", "NSObject"); }

Tolva_Apple_Reachability::Tolva_Apple_Reachability(SC::NetworkReachabilityRef xReachability)
    : NS::Object("Tolva_Apple_Reachability"), m_xReachabilityRef(xReachability)
{
}

Tolva_Apple_Reachability::~Tolva_Apple_Reachability()
{
    // Unscheduling needs the reference, so it comes before the release.
    stopNotifier();
    SC::NetworkReachabilityRelease(m_xReachabilityRef);
}

Tolva_Apple_Reachability* Tolva_Apple_Reachability::reachabilityWithHostName(char const* szHostName)
{
    SC::NetworkReachabilityRef const xRef = SC::NetworkReachabilityCreateWithName(nullptr, szHostName);
    return xRef ? new Tolva_Apple_Reachability(xRef) : nullptr;
}

Tolva_Apple_Reachability* Tolva_Apple_Reachability::reachabilityWithAddress(sockaddr const* pxAddress)
{
    SC::NetworkReachabilityRef const xRef = SC::NetworkReachabilityCreateWithAddress(nullptr, pxAddress);
    return xRef ? new Tolva_Apple_Reachability(xRef) : nullptr;
}

Tolva_Apple_Reachability* Tolva_Apple_Reachability::reachabilityForInternetConnection()
{
    return Tolva_Apple_Reachability_Local::ForIPv4(0);
}

Tolva_Apple_Reachability* Tolva_Apple_Reachability::reachabilityForLocalWiFi()
{
    Tolva_Apple_Reachability* const pxMonitor = Tolva_Apple_Reachability_Local::ForIPv4(0xA9FE0000u);
    if (pxMonitor)
        pxMonitor->m_bLocalWiFiRef = true;
    return pxMonitor;
}

bool Tolva_Apple_Reachability::startNotifier()
{
    // The callback gets this raw pointer back and no reference is taken here, so the monitor must
    // outlive its scheduling; the destructor ends it through stopNotifier.
    SC::NetworkReachabilityContext const xContext{0, this};
    // The callback is set first, and a failure there skips the scheduling. The run loop is the
    // calling thread's, so callbacks arrive on that thread and only while its loop runs in the
    // default mode.
    return SC::NetworkReachabilitySetCallback(m_xReachabilityRef, &ReachabilityCallback, &xContext) &&
           SC::NetworkReachabilityScheduleWithRunLoop(m_xReachabilityRef, SC::RunLoopGetCurrent(),
                                                      SC::kRunLoopDefaultMode);
}

// Looks up the current thread's run loop again, so it undoes startNotifier only when called on the
// same thread.
void Tolva_Apple_Reachability::stopNotifier()
{
    if (m_xReachabilityRef)
        SC::NetworkReachabilityUnscheduleFromRunLoop(m_xReachabilityRef, SC::RunLoopGetCurrent(),
                                                     SC::kRunLoopDefaultMode);
}

// Later tests override earlier ones. Reachable alone gives 1; with ConnectionRequired it gives 0;
// adding ConnectionOnDemand brings it back to 1, unless InterventionRequired is set too. IsWWAN
// comes last and wins over all of these, so Reachable, ConnectionRequired and IsWWAN together give
// 2.
Tolva_Apple_Reachability::NetworkStatus Tolva_Apple_Reachability::networkStatusForFlags(uint32_t uFlags)
{
    if (!(uFlags & SC::kNetworkReachabilityFlagsReachable))
        return NotReachable;
    NetworkStatus eStatus = (uFlags & SC::kNetworkReachabilityFlagsConnectionRequired) ? NotReachable
                                                                                        : ReachableViaWiFi;
    if ((uFlags & (SC::kNetworkReachabilityFlagsConnectionOnDemand | SC::kNetworkReachabilityFlagsConnectionOnTraffic)) &&
        !(uFlags & SC::kNetworkReachabilityFlagsInterventionRequired))
        eStatus = ReachableViaWiFi;
    if (uFlags & SC::kNetworkReachabilityFlagsIsWWAN)
        eStatus = ReachableViaWWAN;
    return eStatus;
}

Tolva_Apple_Reachability::NetworkStatus Tolva_Apple_Reachability::localWiFiStatusForFlags(uint32_t uFlags)
{
    // Both bits are needed: Reachable without IsDirect means the address is reached through a
    // gateway, not on the local network, and gives NotReachable.
    uint32_t const uBoth = SC::kNetworkReachabilityFlagsReachable | SC::kNetworkReachabilityFlagsIsDirect;
    return (uFlags & uBoth) == uBoth ? ReachableViaWiFi : NotReachable;
}

Tolva_Apple_Reachability::NetworkStatus Tolva_Apple_Reachability::currentReachabilityStatus()
{
    if (!m_xReachabilityRef)
        Tolva_Apple_Reachability_Local::AssertionFailure("currentNetworkStatus called with NULL reachabilityRef",
                                                         __FILE__, __LINE__);
    uint32_t uFlags = 0;
    // Flags that cannot be read count as no connection.
    if (!SC::NetworkReachabilityGetFlags(m_xReachabilityRef, &uFlags))
        return NotReachable;
    return m_bLocalWiFiRef ? localWiFiStatusForFlags(uFlags) : networkStatusForFlags(uFlags);
}

// Reports the raw flag, without the on-demand exception of networkStatusForFlags: a path that
// connects on demand can be ReachableViaWiFi and still answer true here. A failed read answers
// false.
bool Tolva_Apple_Reachability::connectionRequired()
{
    if (!m_xReachabilityRef)
        Tolva_Apple_Reachability_Local::AssertionFailure("connectionRequired called with NULL reachabilityRef",
                                                         __FILE__, __LINE__);
    uint32_t uFlags = 0;
    return SC::NetworkReachabilityGetFlags(m_xReachabilityRef, &uFlags) &&
           (uFlags & SC::kNetworkReachabilityFlagsConnectionRequired);
}

void ReachabilityCallback(SC::NetworkReachabilityRef, uint32_t, void* pInfo)
{
    using namespace Tolva_Apple_Reachability_Local;
    if (!pInfo)
    {
        AssertionFailure("info was NULL in ReachabilityCallback", __FILE__, __LINE__);
        return;
    }
    NS::Object* const pxMonitor = static_cast<NS::Object*>(static_cast<objc_object*>(pInfo));
    // The void pointer carries no type, so the class is checked at run time before the object is
    // posted as a monitor.
    if (!pxMonitor->isKindOfClass(Tolva_Apple_Reachability::GetClass()))
    {
        AssertionFailure("info was wrong class in ReachabilityCallback", __FILE__, __LINE__);
        return;
    }
    // Drains objects autoreleased during the post as soon as the observers have run, without
    // relying on a pool further out.
    NS::AutoreleasePool* const pxPool = NS::AutoreleasePool::Create();
    NS::NotificationCenter::defaultCenter()->postNotificationName(kNetworkReachabilityChangedNotification, pxMonitor);
    pxPool->Release();
}

void InitReachability()
{
    using namespace Tolva_Apple_Reachability_Local;
    NS::NotificationCenter* const pxCenter = NS::NotificationCenter::defaultCenter();
    // A repeated call replaces the observer; otherwise each change would be handled once per call
    // made.
    if (g_uObserverToken)
        pxCenter->removeObserver(g_uObserverToken);
    g_uObserverToken = pxCenter->addObserverForName(kNetworkReachabilityChangedNotification, nullptr,
                                                    [](NS::Notification const&) {
                                                        // The monitor is null when its creation failed; the
                                                        // stored status then keeps its last value.
                                                        if (g_pxReachabilityMonitor)
                                                            g_iNetworkStatus.store(
                                                                g_pxReachabilityMonitor->currentReachabilityStatus());
                                                    });
    Tolva_Apple_Reachability* const pxMonitor = Tolva_Apple_Reachability::reachabilityForInternetConnection();
    if (g_pxReachabilityMonitor)
        g_pxReachabilityMonitor->release();
    g_pxReachabilityMonitor = pxMonitor;
    if (pxMonitor)
    {
        // Callbacks report changes only, so the first status is read by hand. Starting the
        // notifier before that read means a change between the two is still reported.
        pxMonitor->startNotifier();
        g_iNetworkStatus.store(pxMonitor->currentReachabilityStatus());
    }
}

int GetNetworkStatus() { return Tolva_Apple_Reachability_Local::g_iNetworkStatus.load(); }

void ShutdownReachability() {}

Tolva_Mobile_Networking::ConnectionType Tolva_Mobile_Networking::Platform_GetConnectionType()
{
    switch (GetNetworkStatus())
    {
    case Tolva_Apple_Reachability::ReachableViaWiFi:
        return CONNECTION_WIFI;
    case Tolva_Apple_Reachability::ReachableViaWWAN:
        return CONNECTION_MOBILE;
    // Takes in both 0 and the initial -1, so a status not known yet counts as no connection.
    default:
        return CONNECTION_NONE;
    }
}
