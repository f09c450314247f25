#pragma once
// Network reachability: the kind of connection the device has now.
//
// InitReachability (at launch) watches the internet in general; every change
// the system reports is posted as kNetworkReachabilityChangedNotification,
// whose observer re-reads the monitor's status into the network status
// (GetNetworkStatus: -1 not known yet, 0 none, 1 Wi-Fi or another path that
// needs no mobile data, 2 mobile data). The status is one word, written
// whole on the thread that posts and read whole by anyone.
//
// Threads: the monitor on the main thread; GetNetworkStatus from any thread.
#include "StandIn/Foundation/NS_Object.h"
#include "StandIn/SystemConfiguration/SC_NetworkReachability.h"

inline constexpr char const* kNetworkReachabilityChangedNotification = "kNetworkReachabilityChangedNotification";

class Tolva_Apple_Reachability : public NS::Object
{
public:
    enum NetworkStatus : int
    {
        NotReachable = 0,
        ReachableViaWiFi = 1,
        ReachableViaWWAN = 2,
    };

    // Each answers a new monitor (one reference, the caller's), or null when
    // the system cannot make the reachability object.
    static Tolva_Apple_Reachability* reachabilityWithHostName(char const* szHostName);
    static Tolva_Apple_Reachability* reachabilityWithAddress(struct sockaddr const* pxAddress);
    // 0.0.0.0: the internet in general.
    static Tolva_Apple_Reachability* reachabilityForInternetConnection();
    // 169.254.0.0: the local Wi-Fi network only.
    static Tolva_Apple_Reachability* reachabilityForLocalWiFi();
    static Class GetClass();

    ~Tolva_Apple_Reachability() override;

    bool startNotifier();
    void stopNotifier();
    NetworkStatus currentReachabilityStatus();
    bool connectionRequired();

    static NetworkStatus networkStatusForFlags(uint32_t uFlags);
    static NetworkStatus localWiFiStatusForFlags(uint32_t uFlags);

private:
    explicit Tolva_Apple_Reachability(SC::NetworkReachabilityRef xReachability);

    bool m_bLocalWiFiRef = false;
    SC::NetworkReachabilityRef m_xReachabilityRef;
};

// SystemConfiguration's callback: posts the change notification.
void ReachabilityCallback(SC::NetworkReachabilityRef xTarget, uint32_t uFlags, void* pInfo);

void InitReachability();
int GetNetworkStatus();
void ShutdownReachability();
