// The rendering profile from thermal and low-power state, the forced profile
// and the preferred frame rate, through the console commands the device
// layer's interface registers.
#include "Tolva/Apple/MTL/mtl_RenderingProfile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

#include "StandIn/Foundation/NS_ProcessInfo.h"
#include "Tests/Tolva/Apple/MTL/mtl_TestSupport.h"
#include "Tolva/Apple/MTL/Tolva_RUVO_MaterialResponse_System.h"
#include "Tolva/Apple/Core/Tolva_Apple_ProcessInfo.h"
#include "Tolva/Independent/FSFX/Tolva_HDRGodRaysSettings.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_AntiAliasing.h"
#include "Tolva/Independent/Rendering/Tolva_GraphicsOptions.h"
#include "Tolva/Independent/Rendering/Tolva_Render.h"

namespace mtl_RenderingProfile_Test
{
// Profiles write to global settings outside the interface, so the fixture saves them, starts each
// test from a known state in which a profile's effects show up, and puts them back.
class mtl_RenderingProfileTest : public mtl_TestSupport::DeviceFixture
{
protected:
    void SetUp() override
    {
        DeviceFixture::SetUp();
        MakeInterface();
        // The settings a profile changes go back to what they were after the
        // test (other tests render with them).
        m_xSavedOptions = Tolva_GraphicsOptions::s_xCurrentOptions;
        for (unsigned int u = 0; u < Tolva_Render::kuSystemSwitches; ++u)
            m_abSavedSwitches[u] = Tolva_Render::IsSystemEnabled(u);
        m_bSavedGodRays = Tolva_HDRGodRaysSettings::GetGodRaysEnabled();
        m_bSavedParallax = Tolva_RUVO_MaterialResponse_System::GetParallaxMappingEnabled();
        m_iSavedAAQuality = Tolva_RUVO_AntiAliasing::GetAAQuality();
        // Runs after the saves, since it overwrites the same settings.
        Reset();
    }
    void TearDown() override
    {
        NS::ProcessInfo::StandIn_SetThermalState(NS::ProcessInfoThermalState::Nominal);
        NS::ProcessInfo::StandIn_SetLowPowerModeEnabled(false);
        // Clears the forced and current profile; the saved values must be written after it,
        // because Reset also overwrites the options and switches.
        Reset();
        Tolva_GraphicsOptions::s_xCurrentOptions = m_xSavedOptions;
        for (unsigned int u = 0; u < Tolva_Render::kuSystemSwitches; ++u)
            Tolva_Render::SetSystemEnabled(u, m_abSavedSwitches[u]);
        Tolva_HDRGodRaysSettings::SetGodRaysEnabled(m_bSavedGodRays);
        Tolva_RUVO_MaterialResponse_System::SetParallaxMappingEnabled(m_bSavedParallax);
        Tolva_RUVO_AntiAliasing::SetAAQuality(m_iSavedAAQuality);
        DeviceFixture::TearDown();
    }
    // The start values make a profile's work visible. The switches start off, so one found on was
    // turned on by the profile, and anti-aliasing starts at 2, so the 0 set by the first
    // application stands out. Current profile 0 matches none of 1 to 3, and with the applied flag
    // cleared the next profile counts as a first application.
    static void Reset()
    {
        mtl::s_uForcedPerformanceMode = 0;
        mtl::s_uCurrentPerformanceMode = 0;
        mtl::g_bRenderingProfileApplied = false;
        mtl::g_iFPSMode = 1;
        mtl::g_iDisplayFPSValue = 0;
        Tolva_GraphicsOptions::s_xCurrentOptions = Tolva_BaseGraphicsOptionsSet{};
        for (unsigned int u = 0; u < Tolva_Render::kuSystemSwitches; ++u)
            Tolva_Render::SetSystemEnabled(u, false);
        Tolva_HDRGodRaysSettings::SetGodRaysEnabled(false);
        Tolva_RUVO_MaterialResponse_System::SetParallaxMappingEnabled(false);
        Tolva_RUVO_AntiAliasing::SetAAQuality(2);
    }
    // Profile 3 has everything checked here on, profile 2 keeps systems 21 and 6 but loses the
    // effects tied to bRich, and profile 1 loses those two systems as well. The render scale of
    // 0.75 and system 26 are the same for all three.
    static void ExpectProfileEffects(uint32_t uProfile)
    {
        bool const bRich = uProfile == 3;
        Tolva_BaseGraphicsOptionsSet const& xOptions = Tolva_GraphicsOptions::s_xCurrentOptions;
        EXPECT_EQ(mtl::s_uCurrentPerformanceMode, uProfile);
        EXPECT_FLOAT_EQ(xOptions.m_fRenderScale, 0.75f);
        EXPECT_EQ(xOptions.m_bAmbientOcclusion, bRich) << uProfile;
        EXPECT_EQ(xOptions.m_bObscuranceFields, bRich) << uProfile;
        EXPECT_EQ(Tolva_Render::IsSystemEnabled(23), bRich) << uProfile;
        EXPECT_EQ(Tolva_HDRGodRaysSettings::GetGodRaysEnabled(), bRich) << uProfile;
        EXPECT_EQ(Tolva_RUVO_MaterialResponse_System::GetParallaxMappingEnabled(), bRich) << uProfile;
        EXPECT_EQ(Tolva_Render::IsSystemEnabled(21), uProfile != 1) << uProfile;
        EXPECT_EQ(Tolva_Render::IsSystemEnabled(6), uProfile != 1) << uProfile;
        EXPECT_TRUE(Tolva_Render::IsSystemEnabled(26));
    }

    Tolva_BaseGraphicsOptionsSet m_xSavedOptions;
    bool m_abSavedSwitches[Tolva_Render::kuSystemSwitches] = {};
    bool m_bSavedGodRays = false;
    bool m_bSavedParallax = false;
    int32_t m_iSavedAAQuality = 0;
};

TEST_F(mtl_RenderingProfileTest, ThermalAndLowPowerStateChooseTheProfileEachFrame)
{
    struct Case
    {
        NS::ProcessInfoThermalState eThermal;
        bool bLowPower;
        uint32_t uProfile;
    };
    using T = NS::ProcessInfoThermalState;
    // The stricter of the two inputs wins: low power alone lowers Nominal from 3 to 2, but
    // Critical gives 1 with or without it. Fair is still 3.
    Case const axCases[] = {
        {T::Nominal, false, 3}, {T::Fair, false, 3},    {T::Serious, false, 2},
        {T::Nominal, true, 2},  {T::Critical, true, 1}, {T::Critical, false, 1},
    };
    InitProcessInfo();
    for (Case const& x : axCases)
    {
        NS::ProcessInfo::StandIn_SetThermalState(x.eThermal);
        NS::ProcessInfo::StandIn_SetLowPowerModeEnabled(x.bLowPower);
        EXPECT_EQ(mtl::ChooseRenderingProfile(GetThermalState(), GetLowPowerModeActive()), x.uProfile);
        // With nothing forced, the frame step chooses and applies the profile itself, so this
        // covers the path from the process state to the settings and not only the choice above.
        Tolva_RUVO::Platform_BeginFrame();
        ExpectProfileEffects(x.uProfile);
    }
    // Was 2 after Reset; the first profile applied in the loop set it to 0.
    EXPECT_EQ(Tolva_RUVO_AntiAliasing::GetAAQuality(), 0) << "not an iPad";
    ShutdownProcessInfo();
}

// Values changed by hand act as markers: they survive a repeat of profile 1. Profile 2 then
// overwrites the occlusion flag and the render scale, while the anti-aliasing quality stays at 2
// because it is set on the first application only.
TEST_F(mtl_RenderingProfileTest, TheSameProfileAgainChangesNothing)
{
    mtl::SetRenderingProfile(1);
    ExpectProfileEffects(1);
    // Changed behind the profile's back: a second application would undo it.
    Tolva_GraphicsOptions::s_xCurrentOptions.m_bAmbientOcclusion = true;
    Tolva_GraphicsOptions::s_xCurrentOptions.m_fRenderScale = 1.0f;
    Tolva_RUVO_AntiAliasing::SetAAQuality(2);
    mtl::SetRenderingProfile(1);
    EXPECT_TRUE(Tolva_GraphicsOptions::s_xCurrentOptions.m_bAmbientOcclusion);
    EXPECT_FLOAT_EQ(Tolva_GraphicsOptions::s_xCurrentOptions.m_fRenderScale, 1.0f);
    // Another profile applies in full, but the first-time settings only once.
    mtl::SetRenderingProfile(2);
    ExpectProfileEffects(2);
    EXPECT_EQ(Tolva_RUVO_AntiAliasing::GetAAQuality(), 2);
}

TEST_F(mtl_RenderingProfileTest, QualityModeForcesProfilesAndWrapsToAutomatic)
{
    struct Case
    {
        wchar_t const* wszLine;
        uint32_t uForced;
        uint32_t uApplied;  // current profile afterwards
    };
    // Each row continues from the one before. Reaching 0 changes the forced mode but leaves the
    // current profile as it was, which is why the applied column keeps 1 and later 3 until a frame
    // step chooses again.
    Case const axCases[] = {
        {L"AAA-iOS.QualityMode false", 3, 3},  // backward from automatic: "Quality", applied at once
        {L"AAA-iOS.QualityMode false", 2, 2},
        {L"AAA-iOS.QualityMode false", 1, 1},
        {L"AAA-iOS.QualityMode false", 0, 1},  // automatic: nothing applied now
        {L"AAA-iOS.QualityMode true", 1, 1},
        {L"AAA-iOS.QualityMode true", 2, 2},
        {L"AAA-iOS.QualityMode true", 3, 3},
        {L"AAA-iOS.QualityMode true", 0, 3},   // forward from 3: automatic
        {L"AAA-iOS.QualityMode", 0, 3},
    };
    for (Case const& x : axCases)
    {
        Tolva_CommandConsole::Execute(x.wszLine);
        EXPECT_EQ(mtl::s_uForcedPerformanceMode, x.uForced) << x.uForced;
        EXPECT_EQ(mtl::s_uCurrentPerformanceMode, x.uApplied) << x.uForced;
    }
    EXPECT_EQ(CountLines(L"Auto"), 1u);

    // While forced the frame step keeps the forced profile.
    InitProcessInfo();
    // Critical alone would choose profile 1, so the 3 seen after the frame step can only come from
    // the forced mode.
    NS::ProcessInfo::StandIn_SetThermalState(NS::ProcessInfoThermalState::Critical);
    Tolva_CommandConsole::Execute(L"AAA-iOS.QualityMode false");
    Tolva_RUVO::Platform_BeginFrame();
    EXPECT_EQ(mtl::s_uCurrentPerformanceMode, 3u);
    Tolva_CommandConsole::Execute(L"AAA-iOS.QualityMode");
    EXPECT_EQ(CountLines(L"Quality"), 1u);
    // Stepping forward from 3 returns to automatic, and the next frame step then follows the
    // Critical state down to 1.
    Tolva_CommandConsole::Execute(L"AAA-iOS.QualityMode true");
    Tolva_RUVO::Platform_BeginFrame();
    EXPECT_EQ(mtl::s_uCurrentPerformanceMode, 1u);
    ShutdownProcessInfo();
}

TEST_F(mtl_RenderingProfileTest, PreferredFrameRateStepsBetween30And60)
{
    struct Case
    {
        wchar_t const* wszLine;
        int iRate;
    };
    // The start-up call (all false) steps down from 60 to 30.
    mtl::ChangePreferredFPS(false, false, false);
    EXPECT_EQ(mtl::g_iDisplayFPSValue, 30);
    // With two rates a step in either direction wraps, so true and false both toggle between 30
    // and 60. The line without an argument changes nothing and logs the rate.
    Case const axCases[] = {
        {L"AAA-Apple.Rendering.PreferredFPS true", 60},
        {L"AAA-Apple.Rendering.PreferredFPS true", 30},
        {L"AAA-Apple.Rendering.PreferredFPS false", 60},
        {L"AAA-Apple.Rendering.PreferredFPS", 60},
    };
    for (Case const& x : axCases)
    {
        Tolva_CommandConsole::Execute(x.wszLine);
        EXPECT_EQ(mtl::g_iDisplayFPSValue, x.iRate) << x.iRate;
    }
    EXPECT_EQ(CountLines(L"60"), 1u);
    // The value is for reading only.
    Tolva_CommandConsole::Execute(L"AAA-Apple.Rendering.PreferredFPSValue 5");
    // The argument 5 is ignored and the rate from the last step stays.
    EXPECT_EQ(mtl::g_iDisplayFPSValue, 60);
}
}  // namespace mtl_RenderingProfile_Test
