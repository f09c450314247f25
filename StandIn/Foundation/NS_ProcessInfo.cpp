/*
 * Holds the thermal state and the low-power flag in two atomics and presents them through a single
 * process information object. The flag can be read through the C++ method or through a runtime
 * method registered on the object's class. Both setters store before they post, so an observer
 * that reads the value back sees the change.
 */
#include "StandIn/Foundation/NS_ProcessInfo.h"

#include "StandIn/Foundation/NS_NotificationCenter.h"

#include <atomic>

namespace NS_ProcessInfo_Local
{
namespace
{
std::atomic<unsigned> g_uThermalState{0};
std::atomic<bool> g_bLowPowerMode{false};

bool IsLowPowerModeEnabled(id, SEL) { return g_bLowPowerMode.load(); }

SEL LowPowerSelector() { return sel_registerName("isLowPowerModeEnabled"); }

Class ProcessInfoClass()
{
    // The static's initialiser runs once even when threads race, so the method is added a single
    // time.
    static Class ls_xClass = [] {
        Class const xClass = objc::GetOrMakeClass("NSProcessInfo", "NSObject");
        class_addMethod(xClass, LowPowerSelector(), reinterpret_cast<IMP>(&IsLowPowerModeEnabled), "b@:");
        return xClass;
    }();
    return ls_xClass;
}

// Stands for the system without the query: same methods but that one.
Class OlderProcessInfoClass() { return objc::GetOrMakeClass("NSProcessInfo_WithoutLowPowerQuery", "NSObject"); }
}  // namespace
}  // namespace NS_ProcessInfo_Local

// The base constructor takes a class name and would not add the method, so isa is set to the
// prepared class afterwards.
NS::ProcessInfo::ProcessInfo() : Object("NSObject") { isa = NS_ProcessInfo_Local::ProcessInfoClass(); }

NS::ProcessInfo* NS::ProcessInfo::processInfo()
{
    // Allocated once and not deleted here, so observers can keep the pointer.
    static ProcessInfo* ls_pxInfo = new ProcessInfo;
    return ls_pxInfo;
}

NS::ProcessInfoThermalState NS::ProcessInfo::thermalState() const
{
    return static_cast<ProcessInfoThermalState>(NS_ProcessInfo_Local::g_uThermalState.load());
}

bool NS::ProcessInfo::isLowPowerModeEnabled() const { return NS_ProcessInfo_Local::g_bLowPowerMode.load(); }

void NS::ProcessInfo::StandIn_SetThermalState(ProcessInfoThermalState eState)
{
    NS_ProcessInfo_Local::g_uThermalState.store(static_cast<unsigned>(eState));
    NotificationCenter::defaultCenter()->postNotificationName(kProcessInfoThermalStateDidChangeNotification,
                                                              processInfo());
}

void NS::ProcessInfo::StandIn_SetLowPowerModeEnabled(bool bEnabled)
{
    NS_ProcessInfo_Local::g_bLowPowerMode.store(bEnabled);
    NotificationCenter::defaultCenter()->postNotificationName(kProcessInfoPowerStateDidChangeNotification,
                                                              processInfo());
}

void NS::ProcessInfo::StandIn_SetHasLowPowerQuery(bool bHasQuery)
{
    // Only the runtime class changes; the stored flag and the C++ getter work as before.
    processInfo()->isa =
        bHasQuery ? NS_ProcessInfo_Local::ProcessInfoClass() : NS_ProcessInfo_Local::OlderProcessInfoClass();
}
