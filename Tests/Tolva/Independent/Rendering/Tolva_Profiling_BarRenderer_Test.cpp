// The frame-time bar: division counts with their delays and limits, the
// rectangles drawn, automatic colours and HSV conversion.
#include "Tolva/Independent/Rendering/Tolva_Profiling_BarRenderer.h"

#include <gtest/gtest.h>

#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tolva/Independent/Core/Tolva_Colour.h"
#include "Tolva/Independent/RUVO/Renderers/Quad/Tolva_RUVO_QuadRenderer.h"
#include "Tolva/Independent/RUVO/Tolva_Viewport.h"

namespace Tolva_Profiling_BarRenderer_Test
{
using Bar = Tolva_Profiling_BarRenderer;
using QR = Tolva_RUVO_QuadRenderer;

class Tolva_ProfilingBarRendererTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Bar::Test_Reset();
        Tolva_Viewport::Test_SetSize(1000, 500);
        QR::Test_Reset();
        QR::Test_SetCapture(true);
        m_uFrame = 100;
    }
    void TearDown() override
    {
        Bar::Test_Reset();
        QR::Test_SetCapture(false);
        QR::Test_Reset();
        Tolva_Viewport::Test_Reset();
        Tolva_TimersTestAccess::SetFrameTime(0.0f);
        Tolva_TimersTestAccess::SetFrameNumber(0);
    }
    // Frames of a given length; the divisions shown after them.
    int Frames(int iCount, float fSeconds)
    {
        for (int i = 0; i < iCount; ++i)
        {
            Tolva_TimersTestAccess::SetFrameNumber(++m_uFrame);
            Tolva_TimersTestAccess::SetFrameTime(fSeconds);
            Bar::UpdateDivisions();
        }
        return Bar::GetDivisionsShown();
    }
    uint32_t m_uFrame = 0;
};

TEST_F(Tolva_ProfilingBarRendererTest, DivisionCountsChangeOnlyAfterTheirDelays)
{
    float const fTarget = 1.0f / 60.0f;
    EXPECT_EQ(Frames(1, 0.5f * fTarget), 1);          // the first count is shown at once
    EXPECT_EQ(Frames(11, 2.5f * fTarget), 1);         // 0.46 s of longer frames
    EXPECT_EQ(Frames(2, 2.5f * fTarget), 3);          // past 0.5 s
    EXPECT_EQ(Frames(170, 0.5f * fTarget), 3);        // 1.42 s of short frames
    EXPECT_EQ(Frames(12, 0.5f * fTarget), 1);         // past 1.5 s
    Bar::SetFixedDivisions(4);
    EXPECT_EQ(Frames(290, 0.1f * fTarget), 1);        // any frame time, after the same delay
    EXPECT_EQ(Frames(20, 0.1f * fTarget), 4);
}

TEST_F(Tolva_ProfilingBarRendererTest, RatesAndDivisionCountsStayWithinTheirLimits)
{
    struct Case
    {
        float fRate;
        int iMax;
        float fFrameSeconds;
        int iShown;
    };
    Case const axCases[] = {
        {60.0f, 100000, 1.0e6f, Bar::kiMostDivisions},   // no million rectangles
        {60.0f, 0, 1.0f, 1},                             // never no division
        {0.0f, 12, 2.5f, 3},                             // a rate of 0 is one frame a second
        {60.0f, 12, -1.0f, 1},
    };
    for (Case const& c : axCases)
    {
        Bar::Test_Reset();
        Bar::SetTargetFrameRate(c.fRate);
        Bar::SetMaxDivisions(c.iMax);
        EXPECT_EQ(Frames(1, c.fFrameSeconds), c.iShown) << c.fRate << " " << c.iMax;
    }
    Bar::Test_Reset();
    Bar::SetMaxDivisions(100000);
    Tolva_TimersTestAccess::SetFrameTime(1.0e6f);
    Tolva_Profiling_BarRenderer_Data xData;
    Bar::Render(xData);
    EXPECT_EQ(QR::GetQuadCount(), static_cast<uint32_t>(Bar::kiMostDivisions));
}

TEST_F(Tolva_ProfilingBarRendererTest, SectionsWithDescriptorsAndTheRemainderAreDrawnAfterTheBackground)
{
    Tolva_TimersTestAccess::SetFrameNumber(7);
    Tolva_TimersTestAccess::SetFrameTime(1.5f / 60.0f);   // two divisions
    Tolva_Profiling_ProfileDescriptor axNames[2] = {{"Update", 0xFF0000FFu}, {"Render", 0xFF00FF00u}};
    float const afTimes[3] = {0.5f / 60.0f, 0.0f, 0.25f / 60.0f};   // the third has no descriptor
    Tolva_Profiling_BarRenderer_Data xData;
    xData.SetBarColours(axNames, 2);
    xData.SetYOffset(0.5f);
    xData.SetNewFrameData(1.0f / 60.0f, afTimes, 3);
    Bar::Render(xData);
    ASSERT_EQ(QR::GetQuadCount(), 4u);   // two divisions, one section, the remainder
    QR::Quad const& rxSecond = *QR::GetQuad(1);
    EXPECT_FLOAT_EQ(rxSecond.m_afX[0], 500.0f);
    EXPECT_FLOAT_EQ(rxSecond.m_afY[0], 250.0f);
    EXPECT_EQ(rxSecond.m_auColour[0], 0xFF333333u);
    QR::Quad const& rxSection = *QR::GetQuad(2);
    EXPECT_FLOAT_EQ(rxSection.m_afX[0], 100.0f);
    EXPECT_FLOAT_EQ(rxSection.m_afX[1], 300.0f);   // a quarter of the bar
    EXPECT_FLOAT_EQ(rxSection.m_afY[0], 252.0f);
    EXPECT_EQ(rxSection.m_auColour[0], 0xFF0000FFu);
    QR::Quad const& rxRest = *QR::GetQuad(3);
    EXPECT_FLOAT_EQ(rxRest.m_afX[0], 300.0f);
    EXPECT_FLOAT_EQ(rxRest.m_afX[1], 400.0f);      // 1/60 - 0.75/60 of two divisions
    EXPECT_EQ(rxRest.m_auColour[0], 0xFF604020u);
    EXPECT_EQ(xData.m_fFrameTotalTime, -1.0f);
    // Without an offset the bar is far above the screen.
    EXPECT_LT(Tolva_Profiling_BarRenderer_Data{}.m_fYOffset * 500.0f, -1.0e20f);
}

TEST_F(Tolva_ProfilingBarRendererTest, AutomaticColoursComeFromTheNameAndKeepGivenOnes)
{
    Tolva_Profiling_ProfileDescriptor axNames[3] = {{"Physics", 0}, {"Physics", 0}, {"Sound", 0xFF123456u}};
    Tolva_Profiling_ProfileDescriptor::AssignAutomaticColours(axNames, 3);
    EXPECT_NE(axNames[0].m_uColour, 0u);
    EXPECT_EQ(axNames[0].m_uColour, axNames[1].m_uColour);
    EXPECT_EQ(axNames[0].m_uColour >> 24, 0xFFu);
    EXPECT_EQ(axNames[2].m_uColour, 0xFF123456u);
    struct Case
    {
        Tolva_HSVA xColour;
        uint32_t uPacked;
    };
    Case const axCases[] = {
        {{0.0f, 1.0f, 1.0f, 1.0f}, 0xFFFF0000u},
        {{1.0f / 3.0f, 1.0f, 1.0f, 1.0f}, 0xFF00FF00u},
        {{0.5f, 0.0f, 0.5f, 1.0f}, 0xFF7F7F7Fu},
        {{0.7f, 1.0f, 0.0f, 0.0f}, 0x00000000u},
        {{1.0f, 1.0f, 1.0f, 1.0f}, 0xFFFF0000u},   // a hue of 1 is taken as 0
    };
    for (Case const& c : axCases)
        EXPECT_EQ(c.xColour.ToTolvaRGBA().ToARGB(), c.uPacked) << c.xColour.h;
}
}  // namespace Tolva_Profiling_BarRenderer_Test
