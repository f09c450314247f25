// Printing with reveal effects and colour tags, read back from the glyph
// quads submitted to the quad renderer.
#include <gtest/gtest.h>

#include <vector>

#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tests/Tolva/Independent/Rendering/Tolva_Font_TestFont.h"
#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/RUVO/Renderers/Quad/Tolva_RUVO_QuadRenderer.h"
#include "Tolva/Independent/RUVO/Tolva_Viewport.h"
#include "Tolva/Independent/Rendering/Tolva_Font.h"
#include "Tolva/Independent/Rendering/Tolva_Font_FormatTag.h"
#include "Tolva/Independent/Rendering/Tolva_Font_Renderer.h"
#include "Tolva/Independent/Rendering/Tolva_Font_Special_Effects.h"
#include "Tolva/Independent/Rendering/Tolva_Font_System.h"
#include "Tolva/Independent/Rendering/Tolva_Platform_Font.h"

namespace Tolva_Font_Special_Effects_Print_Test
{
using QR = Tolva_RUVO_QuadRenderer;
using FS = Tolva_Font_System;
using FX = Tolva_Font_Special_Effects;

constexpr float kfWidth = Tolva_Font_TestFont::kfViewportWidth;
constexpr float kfHeight = Tolva_Font_TestFont::kfViewportHeight;
using Tolva_Font_TestFont::kfGlyphWidth;

using Drawn = Tolva_Font_TestFont::PixelQuad;
using Tolva_Font_TestFont::Submitted;

// Unlike a plain print, these results depend on elapsed time, so tests set the frame time and step
// the effects themselves. One font is loaded for each test, and U identifies a drawn character by
// its glyph's u.
class Tolva_FontSpecialEffectsPrintTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Tolva_Viewport::Test_SetSize(static_cast<int>(kfWidth), static_cast<int>(kfHeight));
        QR::Test_Reset();
        FS::Test_Reset();
        FS::Initialise();
        m_pxFont = Tolva_Font_TestFont::MakeTestFont(false);
        ASSERT_TRUE(FS::StoreFontDetails(m_pxFont));
    }
    // The callback is cleared first because it is static state: left in place, it would take over
    // the glyphs of the next test. The timers are reset because Run changes the frame time.
    void TearDown() override
    {
        FS::SetRenderSpecialEffectCharacterCallback(nullptr);
        FS::Shutdown();
        FS::Test_Reset();
        QR::Test_Reset();
        Tolva_Timers::Test_Reset();
        Tolva_Viewport::Test_Reset();
    }
    // u of a character's glyph in the test font.
    float U(wchar_t wc) const { return m_pxFont->GetGlyphData(wc, 0, nullptr, false, false)->m_fU; }
    static FX Started(unsigned int uRate, unsigned int uOrder, float fSeconds)
    {
        FX xEffects;
        xEffects.SetPerCharacter(true);
        xEffects.SetRate(uRate);
        xEffects.SetOrder(uOrder);
        return Run(xEffects, fSeconds);
    }
    // Starts the effects and advances them by the whole time in a single update. The object is
    // taken by value, so the caller has to keep the returned copy; its own stays unstarted.
    static FX Run(FX xEffects, float fSeconds)
    {
        xEffects.Start();
        Tolva_TimersTestAccess::SetFrameTime(fSeconds);
        xEffects.Update();
        return xEffects;
    }
    // The rectangle covers the viewport, so nothing is cut. The default colour has alpha 0xC8 =
    // 200, the figure the fade sums start from.
    static bool Print(wchar_t const* pwcText, FX const& rxEffects, uint32_t uColour = 0xC8FFFFFFu)
    {
        Tolva_Bounding_Rectangle const xRect(0.0f, 0.0f, kfWidth, kfHeight);
        return FS::PrintSpecialEffectsString(pwcText, &xRect, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f, uColour,
                                             TOLVA_FONT_FORMAT_RELATIVE_TO_RECT, &rxEffects);
    }
    Tolva_Font* m_pxFont = nullptr;
};

TEST_F(Tolva_FontSpecialEffectsPrintTest, AHundredPerSecondDrawsSixFadingCharactersAndTheTrailingOneAfter55Milliseconds)
{
    FX xEffects;
    xEffects.SetPerCharacter(true);
    // One character every 0.01 seconds, the first at 0: after 0.055 seconds those at 0, 0.01 and
    // so on up to 0.05 have begun, which makes six.
    xEffects.SetRate(100);
    xEffects.SetFadeTime(0.1f);
    xEffects.SetTrailing(true, L'_', 0.0f, 0.0f);
    xEffects = Run(xEffects, 0.055f);
    ASSERT_TRUE(Print(L"ABCDEFGHIJ", xEffects));
    std::vector<Drawn> const axQuads = Submitted();
    ASSERT_EQ(axQuads.size(), 7u);
    for (unsigned int i = 0; i < 6; ++i)
    {
        EXPECT_NEAR(axQuads[i].fX, kfGlyphWidth * static_cast<float>(i), 1e-3f) << i;
        EXPECT_FLOAT_EQ(axQuads[i].fU, U(static_cast<wchar_t>(L'A' + i))) << i;
        // 200 x (0.055 - 0.01 i) / 0.1, the text's alpha 200.
        EXPECT_NEAR(static_cast<float>(axQuads[i].uColour >> 24), 200.0f * (0.55f - 0.1f * static_cast<float>(i)), 1.0f)
            << i;
        EXPECT_EQ(axQuads[i].uColour & 0xFFFFFFu, 0xFFFFFFu) << i;
    }
    // The oldest character has faded in for 0.055 of 0.1 seconds: 200 x 0.55 = 110. The sixth has
    // had 0.005 seconds and is at about 10.
    EXPECT_EQ(axQuads[0].uColour >> 24, 110u);
    // The trailing character after the sixth, at the text's own colour.
    EXPECT_NEAR(axQuads[6].fX, 6.0f * kfGlyphWidth, 1e-3f);
    EXPECT_FLOAT_EQ(axQuads[6].fU, U(L'_'));
    EXPECT_EQ(axQuads[6].uColour, 0xC8FFFFFFu);
    // Inside the start delay nothing prints.
    QR::Test_Reset();
    // The effects are not started again; the 0.055 seconds already elapsed are now less than the
    // delay of 1 second, so the print returns false.
    xEffects.SetStartDelay(1.0f);
    EXPECT_FALSE(Print(L"ABCDEFGHIJ", xEffects));
    EXPECT_TRUE(Submitted().empty());
}

TEST_F(Tolva_FontSpecialEffectsPrintTest, OrdersAndTheTrailingBlinkDecideWhatIsDrawn)
{
    struct Case
    {
        char const* m_szName;
        unsigned int m_uRate;
        // Order 0 shows its first character at once, so 0.15 seconds at 10 a second give two.
        // Order 3 works from the end and waits an interval first: one at 0.15, two at 0.25.
        unsigned int m_uOrder;
        // Length of each half of the blink in seconds, the hidden half first: 0.25 is hidden and
        // 0.75 shown. Zero turns the trailing character off in this test.
        float m_fBlink;
        float m_fSeconds;
        std::vector<wchar_t> m_xDrawn; // characters drawn, in text order
    };
    Case const axCases[] = {
        {"order 3 reveals the last first", 10, 3, 0.0f, 0.15f, {L'D'}},
        {"order 3, two out", 10, 3, 0.0f, 0.25f, {L'C', L'D'}},
        {"order 0 after the same time", 10, 0, 0.0f, 0.15f, {L'A', L'B'}},
        {"all out, blink hidden half", 1000, 0, 0.5f, 0.25f, {L'A', L'B', L'C', L'D'}},
        {"all out, blink shown half", 1000, 0, 0.5f, 0.75f, {L'A', L'B', L'C', L'D', L'_'}},
    };
    for (Case const& rxCase : axCases)
    {
        QR::Test_Reset();
        FX xEffects;
        xEffects.SetPerCharacter(true);
        xEffects.SetRate(rxCase.m_uRate);
        xEffects.SetOrder(rxCase.m_uOrder);
        xEffects.SetTrailing(rxCase.m_fBlink > 0.0f, L'_', rxCase.m_fBlink, 0.0f);
        xEffects = Run(xEffects, rxCase.m_fSeconds);
        Print(L"ABCD", xEffects);
        std::vector<Drawn> const axQuads = Submitted();
        ASSERT_EQ(axQuads.size(), rxCase.m_xDrawn.size()) << rxCase.m_szName;
        for (size_t u = 0; u < axQuads.size(); ++u)
            EXPECT_FLOAT_EQ(axQuads[u].fU, U(rxCase.m_xDrawn[u])) << rxCase.m_szName << " " << u;
    }
}

TEST_F(Tolva_FontSpecialEffectsPrintTest, YoungCharactersDrawScrambled)
{
    FX xEffects;
    // Both times are longer than the 0.05 seconds run below, so the characters are still young and
    // no whole interval has passed.
    xEffects.SetScramble(true, 0.1f, 1.0f);
    xEffects = Run(xEffects, 0.05f);
    ASSERT_TRUE(Print(L"A b", xEffects));
    std::vector<Drawn> const axQuads = Submitted();
    // The sums give 65 % 25 = 15, so A draws as P, and (98 + 2) % 25 = 0, so b draws as a. Case is
    // kept, and a space stays a space.
    ASSERT_EQ(axQuads.size(), 3u);
    // k = character + index + whole intervals (0).
    EXPECT_FLOAT_EQ(axQuads[0].fU, U(static_cast<wchar_t>(L'A' + (L'A' + 0) % 25)));
    EXPECT_FLOAT_EQ(axQuads[1].fU, U(L' '));
    EXPECT_FLOAT_EQ(axQuads[2].fU, U(static_cast<wchar_t>(L'a' + (L'b' + 2) % 25)));
}

TEST_F(Tolva_FontSpecialEffectsPrintTest, ColourTagsColourTheCharactersAfterThemInBothPrinters)
{
    // "A", black, "B", the print colour again, "C".
    wchar_t awcText[32] = L"A";
    unsigned int uUsed = 1;
    // AddTag is given the room left and returns the number of characters it wrote, so uUsed stays
    // the index of the next free one.
    uUsed += Tolva_Font_FormatTag_ColourFixed::AddTag(awcText + uUsed, 32 - uUsed, 0, 0, 0);
    awcText[uUsed++] = L'B';
    uUsed += Tolva_Font_FormatTag_ColourInitial::AddTag(awcText + uUsed, 32 - uUsed);
    awcText[uUsed++] = L'C';
    awcText[uUsed] = 0;
    // The black tag replaces the red, green and blue but keeps the alpha of the print, 0x80.
    uint32_t const auExpected[] = {0x80FF8040u, 0x80000000u, 0x80FF8040u};
    // Never started, so the effects printer draws the whole text plainly and must agree with
    // PrintLongString.
    FX const xStopped;
    Tolva_Bounding_Rectangle const xRect(0.0f, 0.0f, kfWidth, kfHeight);
    for (int iPrinter = 0; iPrinter < 2; ++iPrinter)
    {
        QR::Test_Reset();
        if (iPrinter == 0)
            ASSERT_TRUE(Print(awcText, xStopped, 0x80FF8040u));
        else
            ASSERT_TRUE(FS::PrintLongString(awcText, &xRect, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f, 0x80FF8040u,
                                            TOLVA_FONT_FORMAT_RELATIVE_TO_RECT));
        std::vector<Drawn> const axQuads = Submitted();
        ASSERT_EQ(axQuads.size(), 3u) << iPrinter;
        for (unsigned int i = 0; i < 3; ++i)
        {
            EXPECT_EQ(axQuads[i].uColour, auExpected[i]) << "printer " << iPrinter << " character " << i;
            EXPECT_NEAR(axQuads[i].fX, kfGlyphWidth * static_cast<float>(i), 1e-3f) << "tags take no room";
        }
    }
}
// What the per-character callback was handed.
struct Handed
{
    wchar_t wc;
    unsigned int uIndex, uLength, uLineStart, uLineEnd;
    bool bTrailing;
};
// Record is passed as a plain function pointer and can't carry state, so its results go to a
// global, which the test has to clear before use.
std::vector<Handed> g_xHanded;
bool Record(FS::Render_Effects_Glyph_Data const& rxData, bool, float, Tolva_Vector_2 const*)
{
    // Stored by value, so no entry depends on rxData after the call. Record draws nothing itself.
    g_xHanded.push_back({rxData.m_wcCharacter, rxData.m_uCharIndex, rxData.m_uTextLength, rxData.m_uLineStart,
                         rxData.m_uLineEnd, rxData.m_bTrailingPass});
    return true;
}

TEST_F(Tolva_FontSpecialEffectsPrintTest, IndicesCountLineFeedsAndTheLinesAboveTheRectangle)
{
    g_xHanded.clear();
    FS::SetRenderSpecialEffectCharacterCallback(&Record);
    FX xEffects;
    xEffects.SetTrailing(true, L'_', 0.0f, 0.0f);
    xEffects = Run(xEffects, 1.0f);
    // Three lines 16 pixels apart from y = -40: the first two lie above the
    // rectangle and are not drawn, but their characters count.
    Tolva_Bounding_Rectangle const xRect(0.0f, 0.0f, kfWidth, kfHeight);
    // The lines cover -40 to -24, -24 to -8 and -8 to 8, so the third is the first to reach into
    // the rectangle.
    ASSERT_TRUE(FS::PrintSpecialEffectsString(L"AB\nCD\nEF", &xRect, 0.0f, -40.0f, 1.0f, 1.0f, 1.0f, 0xFFFFFFFFu, 0,
                                              &xEffects));
    ASSERT_EQ(g_xHanded.size(), 3u);
    // In "AB\nCD\nEF" the line feeds hold indices 2 and 5, so E is 6, F is 7 and the length is 8.
    // The line end is its last character, not one past it, and the trailing character takes the
    // index after the text, 8.
    Handed const axExpected[] = {{L'E', 6, 8, 6, 7, false}, {L'F', 7, 8, 6, 7, false}, {L'_', 8, 8, 6, 7, true}};
    for (unsigned int u = 0; u < 3; ++u)
    {
        EXPECT_EQ(g_xHanded[u].wc, axExpected[u].wc) << u;
        EXPECT_EQ(g_xHanded[u].uIndex, axExpected[u].uIndex) << u;
        EXPECT_EQ(g_xHanded[u].uLength, axExpected[u].uLength) << u;
        EXPECT_EQ(g_xHanded[u].uLineStart, axExpected[u].uLineStart) << u;
        EXPECT_EQ(g_xHanded[u].uLineEnd, axExpected[u].uLineEnd) << u;
        EXPECT_EQ(g_xHanded[u].bTrailing, axExpected[u].bTrailing) << u;
    }
}
} // namespace Tolva_Font_Special_Effects_Print_Test
