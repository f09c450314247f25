/*
 * Holds the latest thermal state and low-power setting in two atomics, so the getters return a
 * stored value without asking the system. InitProcessInfo fills both, then registers observers
 * that run the same two read functions on each change. The last two functions turn a thermal state
 * into text or a colour.
 */
#include "Tolva/Apple/Core/Tolva_Apple_ProcessInfo.h"

#include "StandIn/Foundation/NS_NotificationCenter.h"
#include "StandIn/Foundation/NS_ProcessInfo.h"

#include <atomic>

namespace Tolva_Apple_ProcessInfo_Local
{
namespace
{
std::atomic<uint8_t> g_uThermalState{0};
std::atomic<bool> g_bIsLowPowerModeActive{false};
// Power-state observer first, thermal-state observer second; 0 means none is registered yet.
unsigned g_auObserverTokens[2] = {};

void ReadLowPowerMode()
{
    NS::ProcessInfo const* const pxInfo = NS::ProcessInfo::processInfo();
    // An older system has no such query; its answer stays "off".
    bool const bHasQuery = pxInfo->respondsToSelector(sel_registerName("isLowPowerModeEnabled"));
    // The && makes the call only where the selector exists; without that test an older system
    // would be sent a message it does not know.
    g_bIsLowPowerModeActive.store(bHasQuery && pxInfo->isLowPowerModeEnabled());
}

void ReadThermalState()
{
    g_uThermalState.store(static_cast<uint8_t>(NS::ProcessInfo::processInfo()->thermalState()));
}
}  // namespace
}  // namespace Tolva_Apple_ProcessInfo_Local

void InitProcessInfo()
{
    using namespace Tolva_Apple_ProcessInfo_Local;
    ReadLowPowerMode();
    ReadThermalState();
    NS::NotificationCenter* const pxCenter = NS::NotificationCenter::defaultCenter();
    // On a repeated call the earlier observers go first, otherwise each notification would run its
    // reader twice. On the first call both tokens are 0 and nothing is removed.
    for (unsigned& uToken : g_auObserverTokens)
        if (uToken)
            pxCenter->removeObserver(uToken);
    g_auObserverTokens[0] = pxCenter->addObserverForName(NS::kProcessInfoPowerStateDidChangeNotification, nullptr,
                                                         [](NS::Notification const&) { ReadLowPowerMode(); });
    g_auObserverTokens[1] = pxCenter->addObserverForName(NS::kProcessInfoThermalStateDidChangeNotification, nullptr,
                                                         [](NS::Notification const&) { ReadThermalState(); });
}

void ShutdownProcessInfo() {}

uint8_t GetThermalState() { return Tolva_Apple_ProcessInfo_Local::g_uThermalState.load(); }

bool GetLowPowerModeActive() { return Tolva_Apple_ProcessInfo_Local::g_bIsLowPowerModeActive.load(); }

char const* ThermalStateToString(uint8_t uState)
{
    switch (uState)
    {
    case 1:
        return "Fair";
    case 2:
        return "Serious";
    case 3:
        return "Critical";
    default:
        return "Nominal";
    }
}

uint32_t GetColourForThermalState(uint8_t uState)
{
    static uint32_t const s_auColours[] = {0xFFFFFFFFu, 0xFF00FF00u, 0xFFFFFF00u, 0xFFFF0000u};
    // The range test comes before the index: 2 gives 0xFFFFFF00, while 4 would lie past the table
    // and gives 0.
    return uState < 4 ? s_auColours[uState] : 0u;
}
