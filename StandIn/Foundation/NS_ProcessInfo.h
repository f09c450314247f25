#pragma once
// NS::ProcessInfo: the process's device state, the thermal state and the
// system's low-power mode. Tests and the host change them with the StandIn_
// setters, which post the matching notification on the calling thread, as
// the system does on a thread of its own.
//
// Threads: any thread; the values are single words, the notifications run on
// the thread that changes them.
#include "StandIn/Foundation/NS_Object.h"

namespace NS
{
enum class ProcessInfoThermalState : unsigned
{
    Nominal = 0,
    Fair = 1,
    Serious = 2,
    Critical = 3,
};

// Posted (object: the process information) after a change.
inline constexpr char const* kProcessInfoThermalStateDidChangeNotification = "NSProcessInfoThermalStateDidChange";
inline constexpr char const* kProcessInfoPowerStateDidChangeNotification = "NSProcessInfoPowerStateDidChange";

class ProcessInfo : public Object
{
public:
    static ProcessInfo* processInfo();

    ProcessInfoThermalState thermalState() const;
    // Answered only when the system has the query (see StandIn_SetHasLowPowerQuery).
    bool isLowPowerModeEnabled() const;

    static void StandIn_SetThermalState(ProcessInfoThermalState eState);
    static void StandIn_SetLowPowerModeEnabled(bool bEnabled);
    // An older system has no low-power query: the process information then
    // does not respond to "isLowPowerModeEnabled".
    static void StandIn_SetHasLowPowerQuery(bool bHasQuery);

private:
    ProcessInfo();
};
}  // namespace NS
