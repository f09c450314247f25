#include "Tests/Tolva/Independent/Interface/Tolva_CommandConsole_TestSupport.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Rendering/Tolva_GraphicsOptions.h"
#include "Tolva/Independent/Rendering/Tolva_Shadow_System.h"

#include <gtest/gtest.h>

namespace Tolva_GraphicsOptions_Test
{
using GO = Tolva_GraphicsOptions;

class Tolva_GraphicsOptionsTest : public Tolva_CommandConsole_TestSupport::Fixture
{
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        Tolva_Shadow_System::s_bInitialised = false;
        Reset();
        GO::Initialise();
        GO::Update();
    }
    void TearDown() override
    {
        Reset();
        Fixture::TearDown();
    }
    static void Reset()
    {
        GO::s_xCurrentOptions = Tolva_BaseGraphicsOptionsSet{};
        GO::s_xRequestedOptions = Tolva_BaseGraphicsOptionsSet{};
        GO::s_bInitialisedOptions = false;
        GO::s_bRequestedOptionsChanged = false;
        GO::s_bGraphicsDetailChanged = false;
        GO::s_bNeedToUpdateGraphicsDetails = false;
        GO::s_bApplyRequestedSettingsOnUpdate = true;
    }
    static void Set(wchar_t const* wszLine) { ASSERT_TRUE(Tolva_CommandConsole::Execute(wszLine)); }
    Tolva_BaseGraphicsOptionsSet& Current() { return GO::s_xCurrentOptions; }
};

TEST_F(Tolva_GraphicsOptionsTest, DetailLevelSetsItsPresetAtTheNextUpdate)
{
    Set(L"Frontend.Options.Display.GraphicDetail 2");
    EXPECT_NE(Current().m_uGraphicDetail, 2u);   // not before the update
    GO::Update();
    Tolva_BaseGraphicsOptionsSet const& x = Current();
    EXPECT_EQ(x.m_uTextureDetail, 2u);
    EXPECT_EQ(x.m_uShadowDetail, 2u);
    EXPECT_EQ(x.m_uAntiAliasing, 2u);
    EXPECT_EQ(x.m_uDrawDistance, 2u);
    EXPECT_EQ(x.m_uSSReflectionsQuality, 2u);
    EXPECT_EQ(x.m_uMaxAnisotropy, 8u);
    EXPECT_TRUE(x.m_bAmbientOcclusion && x.m_bTessellation && x.m_bMotionBlur && x.m_bObscuranceFields);
    EXPECT_FLOAT_EQ(x.m_fLODMultiplier, 2.0f);
    EXPECT_EQ(x.m_uGraphicDetail, 2u);
    EXPECT_EQ(GO::s_xRequestedOptions.m_uGraphicDetail, 2u);
    EXPECT_EQ(GO::GetSSReflectionStride(), 4u);
    EXPECT_EQ(GO::GetWaterReflectionStride(), 10u);

    // Anisotropy alone away from the preset: custom.
    Set(L"Frontend.Options.Display.AnisotropicFiltering 4");
    GO::Update();
    EXPECT_EQ(Current().m_uMaxAnisotropy, 4u);
    EXPECT_EQ(Current().m_uGraphicDetail, Tolva_BaseGraphicsOptionsSet::kuCustomDetail);
    EXPECT_EQ(GO::s_xRequestedOptions.m_uGraphicDetail, Tolva_BaseGraphicsOptionsSet::kuCustomDetail);
}

TEST_F(Tolva_GraphicsOptionsTest, ConsoleValuesAreQuantisedAndBounded)
{
    struct Case
    {
        wchar_t const* wszLine;
        float fRenderScale;
        uint32_t uDrawDistance;
    };
    Case const axCases[] = {
        {L"Frontend.Options.Display.RenderScale 1.234", 1.25f, 2},
        {L"Frontend.Options.Display.RenderScale 0.52", 0.5f, 2},
        {L"Frontend.Options.Display.RenderScale 5", 0.5f, 2},   // out of bounds: refused
        {L"Camera.LODMultiplier 1.5", 0.5f, 1},   // halfway between 1 and 2: the lower level
        {L"Camera.LODMultiplier 2.6", 0.5f, 3},
    };
    Set(L"Frontend.Options.Display.GraphicDetail 2");
    GO::Update();
    for (Case const& xCase : axCases)
    {
        Tolva_CommandConsole::Execute(xCase.wszLine);
        GO::Update();
        EXPECT_FLOAT_EQ(Current().m_fRenderScale, xCase.fRenderScale) << xCase.wszLine;
        EXPECT_EQ(Current().m_uDrawDistance, xCase.uDrawDistance) << xCase.wszLine;
    }
}

TEST_F(Tolva_GraphicsOptionsTest, HeldBackUpdatesApplyNothingAndReturn)
{
    GO::s_bApplyRequestedSettingsOnUpdate = false;
    Set(L"Frontend.Options.Display.FXAAQuality 4");
    GO::Update();   // returns although the flag stays cleared
    EXPECT_NE(Current().m_uAntiAliasing, 4u);
    GO::s_bApplyRequestedSettingsOnUpdate = true;
    GO::Update();
    EXPECT_EQ(Current().m_uAntiAliasing, 4u);
    EXPECT_FALSE(GO::s_bRequestedOptionsChanged);
}

TEST_F(Tolva_GraphicsOptionsTest, SetsInferTheirLevel)
{
    struct Case
    {
        char const* szName;
        uint32_t uPreset;
        uint32_t uAnisotropy; // 0: keep the preset's
        uint32_t uExpected;
    };
    Case const axCases[] = {
        {"low", 0, 0, 0}, {"medium", 1, 0, 1}, {"high", 2, 0, 2}, {"ultra", 3, 0, 3},
        {"high with anisotropy 16", 2, 16, 4}, {"level past the table", 9, 0, 4},
    };
    for (Case const& xCase : axCases)
    {
        Tolva_BaseGraphicsOptionsSet xSet;
        xSet.SetGraphicsDetail(xCase.uPreset);
        if (xCase.uAnisotropy)
            xSet.m_uMaxAnisotropy = xCase.uAnisotropy;
        if (xCase.uPreset > 3)
            xSet.m_uTextureDetail = 7;
        xSet.SetGraphicsDetailFromOtherSettings();
        EXPECT_EQ(xSet.m_uGraphicDetail, xCase.uExpected) << xCase.szName;
    }
    // Tables refuse levels past 3.
    Tolva_BaseGraphicsOptionsSet xSet;
    xSet.SetDrawDistance(2);
    xSet.SetDrawDistance(4);
    EXPECT_EQ(xSet.m_uDrawDistance, 2u);
    xSet.m_uDrawDistance = 9;
    xSet.SetGraphicsDetail(7);
    EXPECT_FLOAT_EQ(xSet.m_fLODMultiplier, 2.0f);
}
} // namespace Tolva_GraphicsOptions_Test
