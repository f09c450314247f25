// The scope and binocular pages: the depth of field's fade-in and floor,
// the magnification readout, the scope's readout timers, and the effects
// leaving with the page.
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_GaugeNeighbours.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_ScopePages.h"

#include "Tests/Project/Tamber4/Game/Independent/Core/ZT_Core_FSFXTestSupport.h"
#include "Tests/Project/Tamber4/Game/Independent/Core/ZT_TestBlueprints.h"
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace zt_hud_scopepages_test
{
// Text is appended, not replaced, because a command may call the output callback more than once.
// Whoever runs a command has to clear it first.
std::wstring g_wszScopeOutput;
void CaptureScope(wchar_t const* wszText) { g_wszScopeOutput += wszText; }

// Runs one console line and returns everything it printed. The success flag is not asked for, so a
// test that needs it has to call Execute itself.
std::wstring ExecScope(wchar_t const* wszLine)
{
    g_wszScopeOutput.clear();
    Tolva_CommandConsole::Execute(wszLine, nullptr, &CaptureScope);
    return g_wszScopeOutput;
}

// Stands in for the player, optics and frame time, and records what the pages write. Tests change
// the public fields between commands, and the next call sees the new values.
struct FakeScopeWorld : ZT_HUD_ScopePages_Neighbours
{
    bool bActor = true;
    float fFrameTime = 0.1f;
    float fBase = 1.0f, fZoomMax = 10.0f;
    bool bOptics = true;
    // One entry of four values for each SetFocusDistances call, so the index is the number of the
    // update that made it.
    std::vector<std::vector<float>> xFocus;
    std::vector<std::pair<unsigned int, float>> xValues;

    // The distances are filled in even when bActor is false, so only the return value says there
    // is no player.
    bool GetPlayerFocusDistances(float& rfNear, float& rfFar) const override
    {
        rfNear = 10.0f;
        rfFar = 100.0f;
        return bActor;
    }
    bool HasCameraHandler() const override { return true; }
    // Both ends of the zoom range get the same value, which is why the readout shows the same
    // magnification twice.
    bool GetOptics(float& rfBase, float& rfMin, float& rfMax) const override
    {
        rfBase = fBase;
        rfMin = fZoomMax;
        rfMax = fZoomMax;
        return bOptics;
    }
    float GetGameFrameTime() const override { return fFrameTime; }
    void SetFocusDistances(unsigned int, float const (&afValues)[4]) override { xFocus.push_back({afValues, afValues + 4}); }
    // Each value is recorded, but it reaches the real effect system only with bRealEffects set.
    // Tests that just look at the numbers need no effect set up.
    void SetEffectValue(unsigned int uEffect, float fValue) override
    {
        xValues.push_back({uEffect, fValue});
        if (bRealEffects)
            ZT_HUD_ScopePages_Neighbours::SetEffectValue(uEffect, fValue);
    }
    bool bRealEffects = false;
    void SetScopePrePass(bool) override {}
    unsigned int GetBinocularsTaggingLevel() const override { return 2; }
    unsigned int GetBinocularsZoomLevel() const override { return 1; }
    bool GetTagCounts(unsigned int& ruCurrent, unsigned int& ruMaximum) const override
    {
        ruCurrent = 1;
        ruMaximum = uMaxTags;
        return true;
    }
    // Zero means no tags are allowed, which is the starting state for the tagging readout.
    unsigned int uMaxTags = 0;
};

class ScopePages : public ZT_TestBlueprints::Fixture
{
protected:
    // The pages keep static state, so they are reset before each test as well as after it. The
    // console has to be initialised before the commands and variables are added to it.
    void SetUp() override
    {
        ZT_TestBlueprints::Fixture::SetUp();
        ZT_HUD_Scope::Test_Reset();
        ZT_HUD_Binoculars::Test_Reset();
        ZT_HUD_ScopePages_Neighbours::Set(&m_xWorld);
        Tolva_CommandConsole::EarlyInitialise();
        ZT_HUD_Scope::AddCommands();
        ZT_HUD_Scope::AddVariables();
        ZT_HUD_Binoculars::AddCommands();
    }
    void TearDown() override
    {
        // The console goes first, so no command can run once the fake is gone. The fake is then
        // unhooked because it is a member and dies with the fixture.
        Tolva_CommandConsole::Shutdown();
        ZT_HUD_ScopePages_Neighbours::Set(nullptr);
        ZT_HUD_Scope::Test_Reset();
        ZT_HUD_Binoculars::Test_Reset();
        ZT_TestBlueprints::Fixture::TearDown();
    }
    FakeScopeWorld m_xWorld;
};

TEST_F(ScopePages, TheDepthOfFieldFadesInOverAQuarterSecond)
{
    Tolva_Blueprint& rxScope = ZT_TestBlueprints::Add(ZT_HUD_Scope::kuPlayerType, ZT_HUD_Scope::kuScopeBlueprint);
    // The value 0x5151 stored here is the effect the page drives: it comes back as the first half
    // of the recorded pair at the end.
    ZT_TestBlueprints::Set(rxScope, 0x7A1617D9u, 0x5151u);
    ZT_TestBlueprints::Set(rxScope, 0x9A29F9ADu, 0.0f);
    ExecScope(L"ZT.HUD.Scope.OnInit");
    ExecScope(L"ZT.HUD.Scope.OnUpdate");
    // Targets 10, 0, 120, 150; 0.1 s in: 0.4 of each.
    ASSERT_EQ(m_xWorld.xFocus.size(), 1u);
    // The fade takes 0.25 s, so one frame of 0.1 s gives 0.1 / 0.25 = 0.4, and the target 120
    // becomes 48.
    std::vector<float> const xExpected = {4.0f, 0.0f, 48.0f, 60.0f};
    for (size_t u = 0; u < 4; ++u)
        EXPECT_FLOAT_EQ(m_xWorld.xFocus[0][u], xExpected[u]) << u;
    // Two more frames bring the time to 0.3 s, past the end of the fade. The third entry therefore
    // holds the targets themselves, which shows the factor stops at 1 instead of reaching 1.2.
    ExecScope(L"ZT.HUD.Scope.OnUpdate");
    ExecScope(L"ZT.HUD.Scope.OnUpdate");
    std::vector<float> const xFull = {10.0f, 0.0f, 120.0f, 150.0f};
    for (size_t u = 0; u < 4; ++u)
        EXPECT_FLOAT_EQ(m_xWorld.xFocus[2][u], xFull[u]) << u;
    EXPECT_EQ(m_xWorld.xValues.back(), (std::pair<unsigned int, float>{0x5151u, 1.0f}));
}

// Closing the page takes its effect away in the same frame: the game's
// handler is updated at once, before the effect system's next frame.
TEST_F(ScopePages, ClosingThePageRemovesItsEffectAtOnce)
{
    // Has to stay alive for the whole test, since the effect is read back after the page has
    // closed.
    ZT_Core_FSFXTestScope const xEffects({0x5151u});
    Tolva_TimersTestAccess::SetFrameTime(1.0f / 30.0f);
    // Lets the values through to the game's effects, because this test reads them back from
    // ZT_Core and not from the fake's record.
    m_xWorld.bRealEffects = true;
    Tolva_Blueprint& rxScope = ZT_TestBlueprints::Add(ZT_HUD_Scope::kuPlayerType, ZT_HUD_Scope::kuScopeBlueprint);
    ZT_TestBlueprints::Set(rxScope, 0x7A1617D9u, 0x5151u);
    ZT_TestBlueprints::Set(rxScope, 0x9A29F9ADu, 0.0f);
    ExecScope(L"ZT.HUD.Scope.OnInit");
    // Three frames of the fake's 0.1 s finish the fade, so the effect is at full strength before
    // the page closes.
    for (int i = 0; i < 3; ++i)
        ExecScope(L"ZT.HUD.Scope.OnUpdate");
    Tolva_FSFX_System::Update();
    float fValue = 0.0f;
    ASSERT_TRUE(ZT_Core::GetFSFXValue(0x5151u, fValue));
    EXPECT_FLOAT_EQ(fValue, 1.0f);
    ExecScope(L"ZT.HUD.Scope.OnDeInit");
    // Either no value or a value of zero will do. fValue still holds 1 from the earlier read, so
    // it only counts if this call succeeds.
    EXPECT_FALSE(ZT_Core::GetFSFXValue(0x5151u, fValue) && fValue != 0.0f);
}

TEST_F(ScopePages, TheNearestNearStartRaisesAllFourValuesAndNoneStaysNegative)
{
    // The first two offsets are added to the near distance and the last two to the far one. With
    // 10 and 100 that gives -10, 0, 120 and 150 before the floor is applied, and the fade of 1
    // leaves them unscaled.
    float const afOffsets[4] = {-20.0f, -10.0f, 20.0f, 50.0f};
    float afOut[4];
    ZT_HUD_ScopeFocus::Compute(10.0f, 100.0f, afOffsets, 1.0f, 5.0f, afOut);
    // Near start -10 raised by 15 to 5: the others rise by 15 too.
    EXPECT_FLOAT_EQ(afOut[0], 5.0f);
    EXPECT_FLOAT_EQ(afOut[1], 15.0f);
    EXPECT_FLOAT_EQ(afOut[2], 135.0f);
    EXPECT_FLOAT_EQ(afOut[3], 165.0f);
    float const afLow[4] = {-20.0f, -40.0f, 20.0f, 50.0f};
    // The second value starts at 10 - 40 = -30, and a floor of -5 does not lift it as far as zero.
    // The expected 0 therefore comes from the separate rule that no result is negative.
    ZT_HUD_ScopeFocus::Compute(10.0f, 100.0f, afLow, 1.0f, -5.0f, afOut);
    EXPECT_FLOAT_EQ(afOut[1], 0.0f);
}

TEST_F(ScopePages, MagnificationIsEmptyForAZeroOrNonFiniteZoom)
{
    struct Case
    {
        // The base view is in radians and the zoom in degrees. Magnification is the plain ratio of
        // the angles: 1.0471976 rad is 60 degrees, and 60 / 10 = 6.
        float fBase, fZoomMax;
        wchar_t const* wszScope;
    };
    // A NaN compares unequal to zero, so a test for zero alone would let it through. The last row
    // is also not zero: its ratio, about 5.7e31, still fits a float, yet the readout has to stay
    // empty.
    float const fNaN = std::numeric_limits<float>::quiet_NaN();
    // 60 degrees of base view through a 10 degree zoom: 6x.
    Case const axCases[] = {
        {1.0471976f, 10.0f, L"6.00x - 6.00x"},
        {1.0f, 0.0f, L""},
        {1.0f, fNaN, L""},
        {std::numeric_limits<float>::infinity(), 10.0f, L""},
        {1.0f, 1.0e-30f, L""},
    };
    for (Case const& rxCase : axCases)
    {
        m_xWorld.fBase = rxCase.fBase;
        m_xWorld.fZoomMax = rxCase.fZoomMax;
        EXPECT_EQ(ExecScope(L"ZT.HUD.Scope.Populate.Level.Zoom"), rxCase.wszScope) << rxCase.fZoomMax;
        EXPECT_EQ(ExecScope(L"ZT.HUD.Binoculars.Populate.Level.Zoom"), rxCase.wszScope) << rxCase.fZoomMax;
    }
}

TEST_F(ScopePages, BinocularLevelsAndTheTaggingReadout)
{
    // The fake reports tagging level 2 and zoom level 1. Display gives 3 for them and Populate
    // gives 4, so the two commands cannot stand in for each other.
    EXPECT_EQ(ExecScope(L"ZT.HUD.Binoculars.Display.Level.Total"), L"3");
    EXPECT_EQ(ExecScope(L"ZT.HUD.Binoculars.Populate.Level.Total"), L"4");
    // No tags allowed: no readout.
    EXPECT_EQ(ExecScope(L"ZT.HUD.Binoculars.Populate.Level.Tagging"), L"");
    // The limit is read again on each command, so the readout appears without the page being
    // reopened.
    m_xWorld.uMaxTags = 3;
    EXPECT_EQ(ExecScope(L"ZT.HUD.Binoculars.Populate.Level.Tagging"), L"1/3");
}

TEST_F(ScopePages, ReticleCommandsWithoutTheirPageOrBlueprintDoNothing)
{
    // No binocular page: nothing drawn; no stored-loadout reticle: no image.
    for (wchar_t const* wszLine : {L"ZT.HUD.Binoculars.RenderReticle", L"ZT.HUD.Scope.Populate.ScopeTexture 0"})
    {
        // Starts false so that a true result must have come from Execute. ExecScope passes no
        // result pointer, which is why the output is cleared by hand here.
        bool bResult = false;
        g_wszScopeOutput.clear();
        Tolva_CommandConsole::Execute(wszLine, &bResult, &CaptureScope);
        EXPECT_TRUE(bResult) << wszLine;
        EXPECT_EQ(g_wszScopeOutput, L"") << wszLine;
    }
    EXPECT_EQ(ExecScope(L"Help ZT.HUD.Binoculars.RenderReticle"), L"Renders the binoculars crosshair gui element");
}

TEST_F(ScopePages, ReadoutsStayUpForTheDisplayTime)
{
    ExecScope(L"ZT.HUD.Scope.OnInit");
    // Without a player there are no focus distances, but the readout timers still have to run
    // down.
    m_xWorld.bActor = false;
    m_xWorld.fFrameTime = 1.0f;
    ZT_HUD_Scope::DisplayAmmo(false);
    // The checks fall at 0, 1 and 2 s. The third update brings the time to 3 s, the display time
    // itself, and the one after the loop takes it clearly past that.
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_TRUE(ZT_HUD_Scope::IsDisplayingAmmo()) << i;
        ExecScope(L"ZT.HUD.Scope.OnUpdate");
    }
    ExecScope(L"ZT.HUD.Scope.OnUpdate");
    EXPECT_FALSE(ZT_HUD_Scope::IsDisplayingAmmo());
    // Given no argument, the command prints the current state instead of changing it.
    EXPECT_EQ(ExecScope(L"ZT.HUD.Scope.DisplayAmmo"), L"ZT.HUD.Scope.DisplayAmmo: false");
}

TEST_F(ScopePages, TheGaugesRifleReadoutShowsTheScopesAmmunition)
{
    ExecScope(L"ZT.HUD.Scope.OnInit");
    m_xWorld.bActor = false;
    // With a display time of 3 s, one frame of 2 s leaves a readout up and a second one ends it,
    // unless it was started again in between.
    m_xWorld.fFrameTime = 2.0f;
    ZT_HUD_GaugeNeighbours xGauges;
    ZT_HUD_Scope::DisplayStanceIcons();
    ExecScope(L"ZT.HUD.Scope.OnUpdate"); // the stance readout has 1 s left
    // Low: the ammunition shows and the stance keeps its time.
    xGauges.DisplayScopeAmmo(true);
    EXPECT_TRUE(ZT_HUD_Scope::IsDisplayingAmmo());
    // The stance had 1 s left and runs out, while the ammunition, started just before this frame,
    // still has 1 s.
    ExecScope(L"ZT.HUD.Scope.OnUpdate");
    EXPECT_FALSE(ZT_HUD_Scope::IsDisplayingStance());
    EXPECT_TRUE(ZT_HUD_Scope::IsDisplayingAmmo());
    // Not low: a showing stance readout starts over with it.
    ZT_HUD_Scope::DisplayStanceIcons();
    ExecScope(L"ZT.HUD.Scope.OnUpdate");
    // The stance is down to 1 s again when this call restarts it at 3 s, so it outlasts the next 2
    // s frame. Without the restart it would be gone, as it was above.
    xGauges.DisplayScopeAmmo(false);
    ExecScope(L"ZT.HUD.Scope.OnUpdate");
    EXPECT_TRUE(ZT_HUD_Scope::IsDisplayingStance());
}
} // namespace zt_hud_scopepages_test
