#pragma once
// The game-controller bridge: which physical controller is current, its
// button family (0 Xbox-style, 1 Nintendo-style, 2 PlayStation-style; for
// on-screen prompts) and rumble through the haptics framework, on the
// controller's handles and triggers (zones 0-3) or on the device (zone 4).
// Engines and players are made on the first rumble and dropped when the
// current controller changes; the framework's reset and players-finished
// handlers drop only the player (under the zone's lock: they run on the
// framework's queue).
//
// Threads: main thread, except the haptics handlers.

#include <memory>

namespace CH
{
class HapticEngine;
class HapticPatternPlayer;
}

// Called at the start of every pad update.
void CheckCurrentControllerObjC();
int GetActiveControllerButtonTypeObjC();
// Device rumble plays the largest intensity on the device; otherwise each
// controller zone plays its own.
void UpdateHaptics_ObjC(bool bOnDevice, float fLeftHandle, float fRightHandle, float fLeftTrigger, float fRightTrigger);
void UpdateDeviceHaptics(float fIntensity);
void UpdateControllerHaptics(float fLeftHandle, float fRightHandle, float fLeftTrigger, float fRightTrigger);
// The last intensity sent to a zone (0-4), for tests and the rumble hooks.
float GetHapticZoneLastIntensity(unsigned int uZone);
// Releases every zone's engine and player, and forgets the tracked controller (tests, shut-down).
void ResetHapticsObjC();
// A zone's engine and player (null when none), for tests.
std::shared_ptr<CH::HapticEngine> GetHapticZoneEngineObjC(unsigned int uZone);
std::shared_ptr<CH::HapticPatternPlayer> GetHapticZonePlayerObjC(unsigned int uZone);
