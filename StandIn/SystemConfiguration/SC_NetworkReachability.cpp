#include "StandIn/SystemConfiguration/SC_NetworkReachability.h"

#include <atomic>
#include <mutex>
#include <vector>

struct SC::NetworkReachability
{
    NetworkReachabilityCallBack pfnCallback = nullptr;
    void* pInfo = nullptr;
    bool bScheduled = false;
};

namespace SC_NetworkReachability_Local
{
namespace
{
std::mutex g_xMutex;
std::vector<SC::NetworkReachabilityRef> g_axLive;
std::atomic<uint32_t> g_uFlags{SC::kNetworkReachabilityFlagsReachable};
std::atomic<bool> g_bFailCreation{false};

SC::NetworkReachabilityRef Create()
{
    if (g_bFailCreation.load())
        return nullptr;
    SC::NetworkReachabilityRef const xTarget = new SC::NetworkReachability;
    std::lock_guard<std::mutex> xLock(g_xMutex);
    g_axLive.push_back(xTarget);
    return xTarget;
}
}  // namespace
}  // namespace SC_NetworkReachability_Local

void* SC::RunLoopGetCurrent()
{
    thread_local char tl_cRunLoop;
    return &tl_cRunLoop;
}

SC::NetworkReachabilityRef SC::NetworkReachabilityCreateWithAddress(void const*, sockaddr const* pxAddress)
{
    return pxAddress ? SC_NetworkReachability_Local::Create() : nullptr;
}

SC::NetworkReachabilityRef SC::NetworkReachabilityCreateWithName(void const*, char const* szHostName)
{
    return szHostName && *szHostName ? SC_NetworkReachability_Local::Create() : nullptr;
}

void SC::NetworkReachabilityRelease(NetworkReachabilityRef xTarget)
{
    using namespace SC_NetworkReachability_Local;
    if (!xTarget)
        return;
    {
        std::lock_guard<std::mutex> xLock(g_xMutex);
        for (auto it = g_axLive.begin(); it != g_axLive.end(); ++it)
            if (*it == xTarget)
            {
                g_axLive.erase(it);
                break;
            }
    }
    delete xTarget;
}

bool SC::NetworkReachabilitySetCallback(NetworkReachabilityRef xTarget, NetworkReachabilityCallBack pfnCallback,
                                        NetworkReachabilityContext const* pxContext)
{
    if (!xTarget)
        return false;
    std::lock_guard<std::mutex> xLock(SC_NetworkReachability_Local::g_xMutex);
    xTarget->pfnCallback = pfnCallback;
    xTarget->pInfo = pxContext ? pxContext->pInfo : nullptr;
    return true;
}

bool SC::NetworkReachabilityScheduleWithRunLoop(NetworkReachabilityRef xTarget, void* pRunLoop, char const* szMode)
{
    if (!xTarget || !pRunLoop || !szMode)
        return false;
    std::lock_guard<std::mutex> xLock(SC_NetworkReachability_Local::g_xMutex);
    xTarget->bScheduled = true;
    return true;
}

bool SC::NetworkReachabilityUnscheduleFromRunLoop(NetworkReachabilityRef xTarget, void* pRunLoop, char const* szMode)
{
    if (!xTarget || !pRunLoop || !szMode)
        return false;
    std::lock_guard<std::mutex> xLock(SC_NetworkReachability_Local::g_xMutex);
    xTarget->bScheduled = false;
    return true;
}

bool SC::NetworkReachabilityGetFlags(NetworkReachabilityRef xTarget, uint32_t* puFlags)
{
    if (!xTarget || !puFlags)
        return false;
    *puFlags = SC_NetworkReachability_Local::g_uFlags.load();
    return true;
}

void SC::StandIn_SetFlags(uint32_t uFlags)
{
    using namespace SC_NetworkReachability_Local;
    g_uFlags.store(uFlags);
    struct Call
    {
        NetworkReachabilityRef xTarget;
        NetworkReachabilityCallBack pfnCallback;
        void* pInfo;
    };
    std::vector<Call> axCalls;
    {
        std::lock_guard<std::mutex> xLock(g_xMutex);
        for (NetworkReachabilityRef xTarget : g_axLive)
            if (xTarget->bScheduled && xTarget->pfnCallback)
                axCalls.push_back(Call{xTarget, xTarget->pfnCallback, xTarget->pInfo});
    }
    for (Call const& xCall : axCalls)
        xCall.pfnCallback(xCall.xTarget, uFlags, xCall.pInfo);
}

void SC::StandIn_SetFailCreation(bool bFail) { SC_NetworkReachability_Local::g_bFailCreation.store(bFail); }
