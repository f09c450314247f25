#pragma once
// The rendering profile and the preferred frame rate of this platform. Once a
// frame, unless a profile is forced from the console ("AAA-iOS.QualityMode"),
// the profile follows the device's thermal and low-power state: critical
// heat 1 "Ultra Performance", low-power mode or serious heat 2
// "Performance", else 3 "Quality". Profiles 1 and 2 turn the costly effects
// off; 1 also turns shadows off. "AAA-Apple.Rendering.PreferredFPS" steps
// between 30 and 60 frames a second.
//
// Threads: main thread only.
#include <cstdint>

namespace mtl
{
// 0 automatic; 1 to 3 forced.
inline uint32_t s_uForcedPerformanceMode = 0;
inline uint32_t s_uCurrentPerformanceMode = 0;
// False until the first profile is applied.
inline bool g_bRenderingProfileApplied = false;
// 0: 30 frames a second, 1: 60.
inline int g_iFPSMode = 1;
inline int g_iDisplayFPSValue = 0;

// "Auto", "Ultra Performance", "Performance", "Quality"; "" past them.
char const* GetRenderingProfileName(uint32_t uProfile);
// uThermalState 0 nominal, 1 fair, 2 serious, 3 critical.
uint32_t ChooseRenderingProfile(uint8_t uThermalState, bool bLowPowerMode);
// Nothing when this profile is already applied.
void SetRenderingProfile(uint32_t uProfile);
// The frame step: the automatic choice unless a profile is forced.
void UpdateRenderingProfile();
// The console commands (bool argument, no-argument flag, help flag).
bool ChangeQualityMode(bool bForward, bool bNoArgument, bool bHelp);
bool ChangePreferredFPS(bool bForward, bool bNoArgument, bool bHelp);
}  // namespace mtl
