// Tolva_Font_System: slots, widths, spacing with kerning, distance-field
// padding, string widths, the inline scale and the flags' units.
#include "Tolva/Independent/Rendering/Tolva_Font_System.h"

#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/RUVO/Tolva_Viewport.h"
#include "Tolva/Independent/Rendering/Tolva_DF_Font_Settings.h"
#include "Tolva/Independent/Rendering/Tolva_Font.h"

#include "Tests/Tolva/Independent/Rendering/Tolva_Font_TestSupport.h"

#include <gtest/gtest.h>

namespace Tolva_Font_System_Test
{
namespace TS = Tolva_Font_TestSupport;
using FS = Tolva_Font_System;

class Tolva_Font_SystemTest : public ::testing::Test
{
protected:
    void SetUp() override { FS::Test_Reset(); }
    void TearDown() override { FS::Test_Reset(); }

    // '?' 5, 'A' 10 (takes 1 off before the next glyph; pairs at index 0),
    // 'B' 8, 'V' 10 (pairs at index 3), ' ' 4, byte 0xE9 7. Kerning: A-V
    // +3, V-A -2 (font units).
    static int StoreMeasuringFont(float fFontScale = 1.0f)
    {
        int const iHandle = TS::Store({TS::Page(' ', ' ', {{' ', 4}}), TS::Page('?', '?', {{'?', 5}}),
                                       TS::Page('A', 'V', {{'A', 10, 1, 0}, {'B', 8}, {'V', 10, 0, 3}}),
                                       TS::Page(0xE9, 0xE9, {{0xE9, 7}})},
                                      "\\fonts\\Measure", {1, 'V', 3, 1, 'A', 0xFFFE});
        FS::GetFont_Internal(iHandle)->SetFontScaleOnly(fFontScale);
        return iHandle;
    }
};

TEST_F(Tolva_Font_SystemTest, SlotsHandlesAndTheDefaultFont)
{
    EXPECT_EQ(FS::GetFontHeight(), 0.0f);
    EXPECT_EQ(FS::GetFontScale(0), 1.0f);
    for (int i = 0; i < FS::kiMaxFonts; ++i)
        ASSERT_EQ(TS::Store({}, i == 2 ? "\\fonts\\Arial_9" : "\\fonts\\Other"), i);
    EXPECT_EQ(TS::Store({}), -1); // a seventh is refused
    EXPECT_TRUE(FS::HasAnyFontLoaded());
    EXPECT_EQ(FS::GetFontHandle("\\FONTS\\arial_9"), 2);
    EXPECT_EQ(FS::GetFontHandle(Tolva_GetHashID("\\fonts\\Arial_9")), 2);
    EXPECT_FALSE(FS::IsFontLoaded("\\fonts\\Arial_10"));

    FS::SetDefaultFontHandle(2);
    FS::DestroyFont(4);
    FS::DestroyFont(4); // an empty slot is left alone
    FS::SetDefaultFontHandle(4); // not loaded: refused
    EXPECT_EQ(FS::GetDefaultFontHandle(), 2);
    for (int iHandle : {-1, 4, 6, 1})
    {
        FS::SetFont(iHandle);
        EXPECT_EQ(FS::GetCurrentFontHandle(), iHandle == 1 ? 1 : 2) << iHandle;
    }
    EXPECT_EQ(FS::GetFontHeight(), 12.0f);
    FS::Reset();
    EXPECT_FALSE(FS::HasAnyFontLoaded());
    EXPECT_EQ(FS::GetCurrentFontHandle(), 1); // the handles stay
}

TEST_F(Tolva_Font_SystemTest, CharacterWidthsAndSpacingWithKerning)
{
    EXPECT_EQ(FS::GetWidthOfChar(L'A', 1.0f), 0.0f); // no font
    EXPECT_EQ(FS::GetCharSpacing(nullptr, nullptr, L'A', 2.0f, 1.5f), 3.0f);
    StoreMeasuringFont(2.0f);
    struct WidthCase
    {
        wchar_t wc;
        float fScale;
        float fWidth;
    };
    WidthCase const axWidths[] = {
        {L'A', 1, 10}, {L'A', 2, 20}, {L'm', 1, 5}, {0x200E, 1, 0}, {L'\n', 1, 0}, {L'\r', 1, 0}, {0, 1, 0},
    };
    for (WidthCase const& rxCase : axWidths)
        EXPECT_EQ(FS::GetWidthOfChar(rxCase.wc, rxCase.fScale), rxCase.fWidth) << int(rxCase.wc);
    // Bytes are characters 0 to 255.
    EXPECT_EQ(FS::GetWidthOfChar(static_cast<char>(0xE9), 1.0f), 7.0f);

    Tolva_Font const* pxFont = FS::GetCurrentFont();
    wchar_t wcA = L'A', wcV = L'V', wcB = L'B';
    Tolva_Font_Glyph const* pxA = pxFont->GetGlyphData(wcA, 0, nullptr, false, true);
    Tolva_Font_Glyph const* pxV = pxFont->GetGlyphData(wcV, 0, nullptr, false, true);
    Tolva_Font_Glyph const* pxB = pxFont->GetGlyphData(wcB, 0, nullptr, false, true);
    struct SpacingCase
    {
        Tolva_Font_Glyph const* pxPrevious;
        wchar_t wcNext;
        float fScale;
        float fExtra;
        float fSpacing;
    };
    SpacingCase const axSpacing[] = {
        {pxA, L'B', 1, 0, -1},             // the adjustment alone
        {pxA, L'V', 1, 0, -1 + 3 * 2},     // kerning in font units times the font scale
        {pxA, L'V', 2, 0.5f, -2 + 12 + 1}, // everything times the scale
        {pxA, L'\n', 1, 0, 0},             // no adjustment before a line break
        {pxA, 0, 1, 0, 0},
        {pxV, L'A', 1, 0, -4},
        {pxB, L'A', 1, 0, 0},
        {nullptr, L'A', 1, 2, 2},          // no previous glyph: the extra spacing only
    };
    for (SpacingCase const& rxCase : axSpacing)
        EXPECT_EQ(FS::GetCharSpacing(pxFont, rxCase.pxPrevious, rxCase.wcNext, rxCase.fScale, rxCase.fExtra), rxCase.fSpacing)
            << int(rxCase.wcNext);
}

TEST_F(Tolva_Font_SystemTest, StringWidthsAreTheWidestLine)
{
    EXPECT_EQ(FS::GetWidthOfString(L"AB", 1.0f), 0.0f); // no font
    StoreMeasuringFont();
    struct Case
    {
        wchar_t const* pwcText;
        float fScale;
        unsigned int uMax;
        float fExtra;
        float fWidth;
    };
    Case const axCases[] = {
        {L"AB", 1, ~0u, 0, 17},
        {L"AB", 2, ~0u, 0, 34},
        {L"AB", 1, ~0u, 2, 19},
        {L"AB", 1, 1, 0, 10},
        {L"AB", 1, 0, 0, 0},
        {L"A\x200E" L"B", 1, ~0u, 0, 17}, // the mark is 0 wide and its (missing) glyph adds nothing
        {L"VA", 1, ~0u, 0, 18},
        {L"V\x200E" L"A", 1, ~0u, 0, 20}, // nor does it carry the pair across
        {L"\x200E", 1, ~0u, 0, 0},
        {L"m", 1, ~0u, 0, 5},             // measured as '?'
        {L"B\nAB\nA", 1, ~0u, 0, 17},
        {L"\xE001\x03\x05\xE002" L"A\xE001\x03\x05\xE002" L"B", 1, ~0u, 0, 17}, // tags are skipped
        {nullptr, 1, ~0u, 0, 0},
    };
    for (Case const& rxCase : axCases)
        EXPECT_EQ(FS::GetWidthOfString(rxCase.pwcText, rxCase.fScale, rxCase.uMax, rxCase.fExtra), rxCase.fWidth)
            << (rxCase.pwcText ? rxCase.pwcText[0] : 0) << " x" << rxCase.fScale;
    EXPECT_EQ(FS::GetWidthOfString("AB\n\xE9", 1.0f), 17.0f);
    EXPECT_EQ(FS::GetWidthOfString("\xE9\xE9", 1.0f), 14.0f);

    // Without '?' a missing character measures 0.
    FS::Test_Reset();
    TS::Store({TS::Page('A', 'A', {{'A', 10}})});
    EXPECT_EQ(FS::GetWidthOfString(L"AmA", 1.0f), 20.0f);
}

TEST_F(Tolva_Font_SystemTest, DistanceFieldEffectsPadTheLastCharacter)
{
    // 'A': 10 wide, its padded image 14 wide starting one texel (of 16) left.
    int const iHandle = TS::Store({TS::Page(' ', ' ', {{' ', 4}}), TS::Page('A', 'A', {{'A', 10}})});
    Tolva_Font* pxFont = FS::GetFont_Internal(iHandle);
    Tolva_Font_Glyph& rxA = pxFont->m_xPages[1].m_xGlyphs[0];
    rxA.m_fU = 0.5f;
    rxA.m_fDistanceFieldU = 0.5f - 1.0f / 16.0f;
    rxA.m_fDistanceFieldWidth = 14.0f;
    struct Case
    {
        bool bDistanceField;
        bool bOutline;
        bool bGlow;
        bool bShadow;
        float fShadowX;
        wchar_t wcLast;
        float fScale;
        float fPadding;
    };
    Case const axCases[] = {
        {false, true, false, false, 0, L'A', 1, 0},
        {true, false, false, false, 0, L'A', 1, 0},
        {true, true, false, false, 0, L'A', 1, 3},
        {true, false, true, false, 0, L'A', 2, 6},
        {true, true, false, false, 0, L' ', 1, 0},
        {true, false, false, true, 2, L'A', 1, 5},
        {true, false, false, true, -1, L'A', 1, 2},
        {true, false, false, true, -5, L'A', 1, 0},  // never below 0
        {true, false, true, true, -5, L'A', 1, 3},   // a halo keeps its width
        {true, false, false, true, 2, L' ', 1, 2},
    };
    for (Case const& rxCase : axCases)
    {
        pxFont->m_bDistanceField = rxCase.bDistanceField;
        Tolva_DF_Font_Settings xSettings;
        xSettings.m_bOutline = rxCase.bOutline;
        xSettings.m_bGlow = rxCase.bGlow;
        xSettings.m_bDropShadow = rxCase.bShadow;
        xSettings.m_afDropShadowOffset[0] = rxCase.fShadowX;
        FS::SetDFFontSettings(xSettings);
        EXPECT_FLOAT_EQ(FS::GetAdditionalWidthForDFEffects(rxCase.wcLast, rxCase.fScale), rxCase.fPadding)
            << rxCase.bOutline << rxCase.bGlow << rxCase.bShadow << " " << rxCase.fShadowX;
    }
    // Each line of a string gets its padding.
    Tolva_DF_Font_Settings xOutline;
    xOutline.m_bOutline = true;
    FS::SetDFFontSettings(xOutline);
    pxFont->m_bDistanceField = true;
    EXPECT_FLOAT_EQ(FS::GetWidthOfString(L"A\nAA", 1.0f, ~0u, 0.0f, true), 23.0f);
    EXPECT_FLOAT_EQ(FS::GetWidthOfString(L"AA", 1.0f, ~0u, 0.0f, false), 20.0f);
}

TEST_F(Tolva_Font_SystemTest, InlineScaleIsAPositiveNumberOrOne)
{
    struct Case
    {
        wchar_t const* pwcText;
        float fScale;
    };
    Case const axCases[] = {
        {L"Plain", 1},
        {L"\xE000" L"2", 2},
        {L"\xE000" L"0.5\xE000" L"Text", 0.5f},
        {L"\xE000" L"1234567890", 123456789.0f}, // nine characters at most
        {L"\xE000" L"2Text", 1},              // not a number
        {L"\xE000", 1},
        {L"\xE000" L"0", 1},
        {L"\xE000" L"-2", 1},
        {L"\xE000" L"-0.0", 1},
        {nullptr, 1},
    };
    for (Case const& rxCase : axCases)
        EXPECT_EQ(FS::GetInlinedScaleFactor(rxCase.pwcText), rxCase.fScale) << (rxCase.pwcText ? rxCase.pwcText + 1 : L"");
}

TEST_F(Tolva_Font_SystemTest, ViewportAndCameraFractionsBecomePixels)
{
    Tolva_Viewport::Test_SetSize(400, 200);
    Tolva_Camera::Test_Reset();
    ASSERT_TRUE(Tolva_Camera::SetViewingArea(0.5f, 0.5f, 0.5f, 0.25f));
    Tolva_Bounding_Rectangle const xRect(0.1f, 0.2f, 0.6f, 0.7f);
    struct Case
    {
        bool bRect;
        unsigned int uFlags;
        Tolva_Bounding_Rectangle xOut;
        float fX;
        float fY;
    };
    Case const axCases[] = {
        {true, 0, xRect, 0.5f, 0.5f},
        {false, 0, Tolva_Bounding_Rectangle(0, 0, 400, 200), 0.5f, 0.5f},
        {true, TOLVA_FONT_FORMAT_VIEWPORT_FRACTIONS, Tolva_Bounding_Rectangle(40, 40, 240, 140), 200, 100},
        {false, TOLVA_FONT_FORMAT_VIEWPORT_FRACTIONS, Tolva_Bounding_Rectangle(0, 0, 400, 200), 200, 100},
        {false, TOLVA_FONT_FORMAT_CAMERA_FRACTIONS, Tolva_Bounding_Rectangle(0, 0, 400, 200), 300, 100},
        {true, TOLVA_FONT_FORMAT_CAMERA_FRACTIONS, Tolva_Bounding_Rectangle(220, 70, 320, 120), 0.5f, 0.5f},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(testing::Message() << rxCase.bRect << " " << rxCase.uFlags);
        Tolva_Bounding_Rectangle xOut;
        float fX = 0.5f;
        float fY = 0.5f;
        FS::GetPixelClipRectAndScaleOffsets(xOut, fX, fY, rxCase.bRect ? &xRect : nullptr, rxCase.uFlags);
        EXPECT_FLOAT_EQ(xOut.x0, rxCase.xOut.x0);
        EXPECT_FLOAT_EQ(xOut.y0, rxCase.xOut.y0);
        EXPECT_FLOAT_EQ(xOut.x1, rxCase.xOut.x1);
        EXPECT_FLOAT_EQ(xOut.y1, rxCase.xOut.y1);
        EXPECT_FLOAT_EQ(fX, rxCase.fX);
        EXPECT_FLOAT_EQ(fY, rxCase.fY);
    }
    Tolva_Camera::Test_Reset();
    Tolva_Viewport::Test_Reset();
}

} // namespace Tolva_Font_System_Test
