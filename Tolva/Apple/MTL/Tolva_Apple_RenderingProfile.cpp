/*
 * Turns the thermal state and low-power mode into a profile from 1 to 3 and pushes that profile
 * into the render switches and graphics options. UpdateRenderingProfile repeats the choice at each
 * frame start unless ChangeQualityMode has forced a profile; a forced value of 0 means automatic.
 * Both routes end in SetRenderingProfile, which does its work only on the first call or when the
 * profile changes. The frame-rate setting is kept apart from the profiles.
 */
#include "StandIn/MetalKit/MTK_View.h"
#include "Tolva/Apple/Core/Tolva_Apple_ProcessInfo.h"
#include "Tolva/Apple/Input/Tolva_Apple_Device.h"
#include "Tolva/Apple/MTL/Tolva_RUVO_MaterialResponse_System.h"
#include "Tolva/Apple/MTL/mtl_RenderingProfile.h"
#include "Tolva/Apple/Main/Tolva_Apple_AppDelegate.h"
#include "Tolva/Independent/FSFX/Tolva_HDRGodRaysSettings.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_AntiAliasing.h"
#include "Tolva/Independent/Rendering/Tolva_GraphicsOptions.h"
#include "Tolva/Independent/Rendering/Tolva_Render.h"

namespace mtl_RenderingProfile_Local
{
namespace
{
constexpr uint32_t kuProfiles = 4;
char const* const kaszProfileNames[kuProfiles] = {"Auto", "Ultra Performance", "Performance", "Quality"};
constexpr int kaiFramesPerSecond[2] = {30, 60};
constexpr float kfRenderScale = 0.75f;
constexpr unsigned kuSwitchShadows = 6;
constexpr unsigned kuSwitchShadowsExtra = 21;
constexpr unsigned kuSwitchReflections = 23;
constexpr unsigned kuSwitchAlwaysOn = 26;
}  // namespace
}  // namespace mtl_RenderingProfile_Local

char const* mtl::GetRenderingProfileName(uint32_t uProfile)
{
    using namespace mtl_RenderingProfile_Local;
    // An index of 4 or more gives an empty string rather than null, so the result can go straight
    // to a "%s".
    return uProfile < kuProfiles ? kaszProfileNames[uProfile] : "";
}

uint32_t mtl::ChooseRenderingProfile(uint8_t uThermalState, bool bLowPowerMode)
{
    // The highest states are tested first and so outrank low-power mode: state 3 with low power
    // gives 1, state 0 with low power gives 2.
    if (uThermalState >= 3)
        return 1;
    if (bLowPowerMode || uThermalState == 2)
        return 2;
    return 3;
}

void mtl::SetRenderingProfile(uint32_t uProfile)
{
    using namespace mtl_RenderingProfile_Local;
    // This runs every frame, so an unchanged profile must cost nothing. The applied flag lets the
    // first call through even if the stored mode already equals uProfile.
    if (g_bRenderingProfileApplied && uProfile == s_uCurrentPerformanceMode)
        return;
    s_uCurrentPerformanceMode = uProfile;
    if (!g_bRenderingProfileApplied)
    {
        Tolva_RUVO_AntiAliasing::SetAAQuality(IsIPad_ObjC() ? 4 : 0);
        Tolva_Render::SetSystemEnabled(kuSwitchAlwaysOn, true);
    }
    Tolva_GraphicsOptions::SetRenderScale(kfRenderScale);
    // Profile 2 loses these effects but keeps its shadows; profile 1 loses both.
    bool const bRich = uProfile != 1 && uProfile != 2;
    Tolva_GraphicsOptions::SetUseAmbientOcclusion(bRich);
    Tolva_GraphicsOptions::SetUseObscuranceFields(bRich);
    Tolva_Render::SetSystemEnabled(kuSwitchReflections, bRich);
    Tolva_HDRGodRaysSettings::SetGodRaysEnabled(bRich);
    Tolva_RUVO_MaterialResponse_System::SetParallaxMappingEnabled(bRich);
    bool const bShadows = uProfile != 1;
    Tolva_Render::SetSystemEnabled(kuSwitchShadowsExtra, bShadows);
    Tolva_Render::SetSystemEnabled(kuSwitchShadows, bShadows);
    g_bRenderingProfileApplied = true;
}

void mtl::UpdateRenderingProfile()
{
    if (s_uForcedPerformanceMode != 0)
        return;
    SetRenderingProfile(ChooseRenderingProfile(GetThermalState(), GetLowPowerModeActive()));
}

bool mtl::ChangeQualityMode(bool bForward, bool bNoArgument, bool bHelp)
{
    if (bNoArgument || bHelp)
    {
        Tolva_CommandConsole::Printf("%s", GetRenderingProfileName(s_uForcedPerformanceMode));
        return true;
    }
    int iForced = static_cast<int>(s_uForcedPerformanceMode) + (bForward ? 1 : -1);
    // The sum is signed so that stepping back from 0 gives -1, which wraps to 3; stepping forward
    // from 3 gives 4, which wraps to 0.
    if (iForced < 0)
        iForced = 3;
    else if (iForced > 3)
        iForced = 0;
    s_uForcedPerformanceMode = static_cast<uint32_t>(iForced);
    // Automatic: the next frame chooses.
    if (s_uForcedPerformanceMode != 0)
        SetRenderingProfile(s_uForcedPerformanceMode);
    return true;
}

bool mtl::ChangePreferredFPS(bool bForward, bool bNoArgument, bool bHelp)
{
    using namespace mtl_RenderingProfile_Local;
    if (bNoArgument || bHelp)
    {
        Tolva_CommandConsole::Printf("%i", g_iDisplayFPSValue);
        return true;
    }
    g_iFPSMode += bForward ? 1 : -1;
    // The mode indexes a two-entry table, so it must wrap before the lookup. Either direction
    // swaps 30 and 60.
    if (g_iFPSMode < 0)
        g_iFPSMode = 1;
    else if (g_iFPSMode > 1)
        g_iFPSMode = 0;
    g_iDisplayFPSValue = kaiFramesPerSecond[g_iFPSMode];
    if (MTK::View* const pxView = GetPlatformNativeView())
        pxView->setPreferredFramesPerSecond(g_iDisplayFPSValue);
    return true;
}
