#pragma once
// The process-information monitor: the device's thermal state and whether
// the system's low-power mode is on. InitProcessInfo (at launch) reads both
// and keeps them current from the system's notifications. Each value is one
// byte, written whole on the posting thread and read whole by anyone (the
// renderer reads them at every frame begin).
//
// Threads: InitProcessInfo on the main thread; the getters from any thread.
#include <cstdint>

void InitProcessInfo();
void ShutdownProcessInfo();
// 0 "Nominal", 1 "Fair", 2 "Serious", 3 "Critical".
uint8_t GetThermalState();
bool GetLowPowerModeActive();

// For diagnostics: "Fair", "Serious", "Critical" for 1 to 3, else "Nominal".
char const* ThermalStateToString(uint8_t uState);
// ARGB: white, green, yellow, red for 0 to 3; 0 above.
uint32_t GetColourForThermalState(uint8_t uState);
