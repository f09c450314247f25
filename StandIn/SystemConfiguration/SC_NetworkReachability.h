#pragma once
// SystemConfiguration stand-in: network reachability of an address or a
// host name.
//
// Every reachability object reads the same flags, which tests and the host
// set with StandIn_SetFlags (default: reachable, no connection needed). A
// change calls the callback of every object scheduled on a run loop, on the
// calling thread, which stands for the run loop's thread. StandIn_SetFailCreation
// makes the next creations fail, as on a system that cannot watch the network.
//
// Threads: any thread; callbacks run on the thread that sets the flags.
#include <cstdint>

struct sockaddr;

namespace SC
{
enum NetworkReachabilityFlags : uint32_t
{
    kNetworkReachabilityFlagsReachable = 0x2,
    kNetworkReachabilityFlagsConnectionRequired = 0x4,
    kNetworkReachabilityFlagsConnectionOnTraffic = 0x8,
    kNetworkReachabilityFlagsInterventionRequired = 0x10,
    kNetworkReachabilityFlagsConnectionOnDemand = 0x20,
    kNetworkReachabilityFlagsIsDirect = 0x20000,
    kNetworkReachabilityFlagsIsWWAN = 0x40000,
};

struct NetworkReachability;
typedef NetworkReachability* NetworkReachabilityRef;
typedef void (*NetworkReachabilityCallBack)(NetworkReachabilityRef xTarget, uint32_t uFlags, void* pInfo);

struct NetworkReachabilityContext
{
    long lVersion = 0;
    void* pInfo = nullptr;
};

// A token per thread that stands for its run loop.
void* RunLoopGetCurrent();
inline constexpr char const* kRunLoopDefaultMode = "kCFRunLoopDefaultMode";

// The allocator is not used; null answers mean the object could not be made.
NetworkReachabilityRef NetworkReachabilityCreateWithAddress(void const* pAllocator, sockaddr const* pxAddress);
NetworkReachabilityRef NetworkReachabilityCreateWithName(void const* pAllocator, char const* szHostName);
void NetworkReachabilityRelease(NetworkReachabilityRef xTarget);

bool NetworkReachabilitySetCallback(NetworkReachabilityRef xTarget, NetworkReachabilityCallBack pfnCallback,
                                    NetworkReachabilityContext const* pxContext);
bool NetworkReachabilityScheduleWithRunLoop(NetworkReachabilityRef xTarget, void* pRunLoop, char const* szMode);
bool NetworkReachabilityUnscheduleFromRunLoop(NetworkReachabilityRef xTarget, void* pRunLoop, char const* szMode);
// False (flags untouched) without an object.
bool NetworkReachabilityGetFlags(NetworkReachabilityRef xTarget, uint32_t* puFlags);

void StandIn_SetFlags(uint32_t uFlags);
void StandIn_SetFailCreation(bool bFail);
}  // namespace SC
