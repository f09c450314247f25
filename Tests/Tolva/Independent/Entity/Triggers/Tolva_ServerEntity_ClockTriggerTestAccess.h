#pragma once
// Test access to the clock trigger: a clock of the test's own in place of
// the device's local time (null puts the device's back).
#include "Tolva/Independent/Entity/Triggers/Tolva_ServerEntity_ClockTrigger.h"

struct Tolva_ServerEntity_ClockTriggerTestAccess
{
    static void SetLocalTime(Tolva_Time (*pfnLocalTime)()) { Tolva_ServerEntity_ClockTrigger::s_pfnLocalTime = pfnLocalTime; }
};
