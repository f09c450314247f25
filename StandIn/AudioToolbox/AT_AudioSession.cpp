/*
 * Holds one process-wide audio session behind a mutex. The setters store their values unchecked
 * and return 0, and tests read them back as a copied snapshot. An interruption takes the listener
 * and its user data together under the lock, then makes the call after releasing it.
 */
#include "StandIn/AudioToolbox/AT_AudioSession.h"

#include <atomic>
#include <mutex>

namespace AT
{
namespace AT_AudioSession_Local
{
namespace
{
struct Session
{
    std::mutex xLock;
    StandIn_SessionState xState{};
    AudioSessionInterruptionListener pfnListener = nullptr;
    void* pUserData = nullptr;
    // Atomic because its setter and the reset's counterpart, the property read, do not all rely on
    // xLock.
    std::atomic<bool> bOtherAudio{false};
};

Session& Get()
{
    // Built on first use, which C++ makes thread-safe, so it also works during other static
    // initialisation.
    static Session ls_xSession;
    return ls_xSession;
}
}  // namespace
}  // namespace AT_AudioSession_Local

int32_t AudioSessionInitialize(void*, char const*, AudioSessionInterruptionListener pfnListener, void* pUserData)
{
    auto& rxSession = AT_AudioSession_Local::Get();
    std::lock_guard<std::mutex> xGuard(rxSession.xLock);
    if (rxSession.xState.bInitialised)
        return -1;
    rxSession.xState.bInitialised = true;
    rxSession.pfnListener = pfnListener;
    rxSession.pUserData = pUserData;
    return 0;
}

int32_t AudioSessionSetPreferredHardwareSampleRate(double dRate)
{
    auto& rxSession = AT_AudioSession_Local::Get();
    std::lock_guard<std::mutex> xGuard(rxSession.xLock);
    rxSession.xState.dPreferredRate = dRate;
    return 0;
}

int32_t AudioSessionSetCategory(uint32_t uCategory)
{
    auto& rxSession = AT_AudioSession_Local::Get();
    std::lock_guard<std::mutex> xGuard(rxSession.xLock);
    rxSession.xState.uCategory = uCategory;
    return 0;
}

int32_t AudioSessionSetActive(bool bActive)
{
    auto& rxSession = AT_AudioSession_Local::Get();
    std::lock_guard<std::mutex> xGuard(rxSession.xLock);
    rxSession.xState.bActive = bActive;
    return 0;
}

int32_t AudioSessionGetOtherAudioIsPlaying(uint32_t* puPlaying)
{
    auto& rxSession = AT_AudioSession_Local::Get();
    std::lock_guard<std::mutex> xGuard(rxSession.xLock);
    // Counted even when puPlaying is null.
    ++rxSession.xState.uOtherAudioReads;
    if (puPlaying)
        *puPlaying = rxSession.bOtherAudio.load() ? 1u : 0u;
    return 0;
}

StandIn_SessionState StandIn_GetSessionState()
{
    auto& rxSession = AT_AudioSession_Local::Get();
    std::lock_guard<std::mutex> xGuard(rxSession.xLock);
    return rxSession.xState;
}

void StandIn_SetOtherAudioPlaying(bool bPlaying)
{
    AT_AudioSession_Local::Get().bOtherAudio = bPlaying;
}

void StandIn_Interrupt(uint32_t uState)
{
    auto& rxSession = AT_AudioSession_Local::Get();
    AudioSessionInterruptionListener pfnListener = nullptr;
    void* pUserData = nullptr;
    {
        // std::mutex is not recursive, so a listener that calls back into the session would
        // deadlock if it ran under this lock.
        std::lock_guard<std::mutex> xGuard(rxSession.xLock);
        pfnListener = rxSession.pfnListener;
        pUserData = rxSession.pUserData;
    }
    if (pfnListener)
        pfnListener(pUserData, uState);
}

void StandIn_ResetSession()
{
    auto& rxSession = AT_AudioSession_Local::Get();
    std::lock_guard<std::mutex> xGuard(rxSession.xLock);
    // Cleared member by member, since the mutex cannot be assigned. With bInitialised false again,
    // the next AudioSessionInitialize succeeds and installs its listener.
    rxSession.xState = {};
    rxSession.pfnListener = nullptr;
    rxSession.pUserData = nullptr;
    rxSession.bOtherAudio = false;
}
}  // namespace AT
