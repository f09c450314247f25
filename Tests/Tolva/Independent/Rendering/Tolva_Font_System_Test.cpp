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

#include <algorithm>
#include <cwchar>
#include <vector>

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

// The width of a text without tags from the per-character calls, summed as
// the widest line: each character's width, and between two on a line the
// spacing after the first's glyph.
float CharacterByCharacter(wchar_t const* pwcText, float fScale, float fExtra)
{
    Tolva_Font const* const pxFont = FS::GetCurrentFont();
    float fWidest = 0.0f, fLine = 0.0f;
    Tolva_Font_Glyph const* pxPrevious = nullptr;
    bool bLineEmpty = true;
    for (wchar_t const* p = pwcText; *p; ++p)
    {
        if (*p == L'\n')
        {
            fWidest = std::max(fWidest, fLine);
            fLine = 0.0f;
            pxPrevious = nullptr;
            bLineEmpty = true;
            continue;
        }
        if (!bLineEmpty)
            fLine += FS::GetCharSpacing(pxFont, pxPrevious, *p, fScale, fExtra);
        fLine += FS::GetWidthOfChar(*p, fScale);
        wchar_t wc = *p;
        pxPrevious = pxFont->GetGlyphData(wc, 0, nullptr, true, true);
        bLineEmpty = false;
    }
    return std::max(fWidest, fLine);
}

TEST_F(Tolva_Font_SystemTest, TableWidthsAreTheCharacterByCharacterWidths)
{
    // Uneven widths and adjustments (rounding shows), kerning on ASCII,
    // Latin-1 and Cyrillic glyphs and on '?', a Latin-1 page with gaps (its
    // missing characters measure as '?'), and a page past the table.
    std::vector<Tolva_Font_GlyphPage> axPages;
    axPages.push_back(TS::DensePage(32, 126, 0.0f));
    for (Tolva_Font_Glyph& rxGlyph : axPages[0].m_xGlyphs)
    {
        rxGlyph.m_fWidth = 3.1f + 0.37f * static_cast<float>(rxGlyph.m_iCharacter % 11);
        rxGlyph.m_fSpacingAdjustment = 0.13f * static_cast<float>(rxGlyph.m_iCharacter % 3);
    }
    axPages.push_back(TS::Page(0xC0, 0xFF, {{0xC0, 9.7f, 0.3f}, {0xE9, 6.35f, 0.1f}, {0xFF, 5.05f}}));
    axPages.push_back(TS::Page(0x410, 0x416, {{0x410, 8.9f}, {0x416, 11.3f, 0.7f}}));
    axPages.push_back(TS::Page(0x3041, 0x3042, {{0x3041, 12.1f, 0.2f}, {0x3042, 12.6f}}));
    // Pairs: 'A' (V -3, A first +2 then a second A -7 that never counts),
    // 'T' (o -2, 0x3041 -1), 0xE9 (A +4), 0x416 (0x410 -5), '?' (A -1).
    std::vector<unsigned short> const ausKerning = {3, 'V', 0xFFFD, 'A', 2,    'A',    0xFFF9, 2,      'o', 0xFFFE,
                                                    0x3041, 0xFFFF, 1,  'A', 4,      1,      0x410, 0xFFFB, 1, 'A',
                                                    0xFFFF};
    axPages[0].m_xGlyphs['A' - 32].m_usKerningIndex = 0;
    axPages[0].m_xGlyphs['T' - 32].m_usKerningIndex = 7;
    axPages[1].m_xGlyphs[1].m_usKerningIndex = 12;
    axPages[2].m_xGlyphs[1].m_usKerningIndex = 15;
    axPages[0].m_xGlyphs['?' - 32].m_usKerningIndex = 18;
    ASSERT_GE(TS::Store(std::move(axPages), "\\fonts\\Uneven", ausKerning), 0);
    Tolva_Font* const pxFont = FS::GetCurrentFont();
    ASSERT_NE(pxFont->GetWidthTable(), nullptr);
    pxFont->SetFontScaleOnly(1.25f);
    wchar_t const* const apwcTexts[] = {
        L"", L"A", L"AV", L"AVA", L"AA", L"To", L"Tom tom", L"The quick brown fox\nAVATAR\n",
        L"\xE9" L"A\xE9", L"A\xE9", L"\xC1" L"A", L"\xC1\xC1", L"\xC0\xFF\xE9",  // 0xC1 is missing: '?'
        L"\x416\x410\x416", L"A\x416" L"A", L"T\x3041", L"\x3041\x3042" L"A", L"A\x3041" L"A",
        L"A\r\nV", L"A\rV", L"\r", L"\n\n", L"AV\x200E" L"A", L"A\x2603V", L"\x7F" L"A", L"~~",
    };
    for (float const fScale : {1.0f, 1.37f, 0.5f})
        for (float const fExtra : {0.0f, 0.25f})
            for (wchar_t const* pwcText : apwcTexts)
                EXPECT_EQ(FS::GetWidthOfString(pwcText, fScale, ~0u, fExtra), CharacterByCharacter(pwcText, fScale, fExtra))
                    << std::hex << static_cast<unsigned>(pwcText[0]) << " " << std::wcslen(pwcText) << std::dec
                    << " x" << fScale << " +" << fExtra;
    // Bytes are characters 0 to 255, and a limit cuts the text.
    EXPECT_EQ(FS::GetWidthOfString("A\xE9" "A", 1.37f), CharacterByCharacter(L"A\xE9" L"A", 1.37f, 0.0f));
    EXPECT_EQ(FS::GetWidthOfString(L"AVATAR", 1.0f, 3), CharacterByCharacter(L"AVA", 1.0f, 0.0f));
    // A pinned pair: A (3.1 + 0.37 x 10) then V (3.1 + 0.37 x 9), the A's
    // adjustment (0.13 x 2) off and -3 font units at a font scale of 1.25.
    EXPECT_EQ(FS::GetWidthOfString(L"AV", 1.0f), 3.1f + 0.37f * 10.0f + (-0.26f + -3.75f + 0.0f + 0.0f) + (3.1f + 0.37f * 9.0f));
}

TEST_F(Tolva_Font_SystemTest, TheWidthTableFollowsTheFontsChanges)
{
    int const iHandle = TS::Store({TS::Page('?', '?', {{'?', 5}}), TS::Page('A', 'V', {{'A', 10, 0, 0}, {'V', 10}})});
    Tolva_Font* const pxFont = FS::GetFont_Internal(iHandle);
    EXPECT_EQ(FS::GetWidthOfString(L"AV", 1.0f), 20.0f);
    // Kerning arrives after the font.
    unsigned short* const pusKerning = new unsigned short[3]{1, 'V', 0xFFFD};
    ASSERT_TRUE(FS::StoreKerningData(pxFont, pusKerning, 3));
    EXPECT_NE(pxFont->GetWidthTable(), nullptr);  // made again with the pairs
    EXPECT_EQ(FS::GetWidthOfString(L"AV", 1.0f), 17.0f);
    // The scale multiplies the glyphs (and the kerning's font units).
    pxFont->SetFontScale(2.0f);
    EXPECT_EQ(FS::GetWidthOfString(L"AV", 1.0f), 34.0f);
    // Glyphs edited in place, then the table made again.
    pxFont->m_xPages[1].m_xGlyphs[1].m_fWidth = 4.0f;
    pxFont->RebuildWidthTable();
    EXPECT_EQ(FS::GetWidthOfString(L"AV", 1.0f), 18.0f);
    EXPECT_EQ(FS::GetWidthOfString(L"VV", 1.0f), 8.0f);
    // Pages replaced: the old table is not used, and setting the font up
    // again makes one of the new pages.
    std::vector<Tolva_Font_GlyphPage> axPages = {TS::Page('?', '?', {{'?', 5}}), TS::Page('A', 'A', {{'A', 7}})};
    pxFont->m_xPages.swap(axPages);
    EXPECT_EQ(pxFont->GetWidthTable(), nullptr);
    pxFont->InitAsciiGlyphFastPath();
    ASSERT_NE(pxFont->GetWidthTable(), nullptr);
    EXPECT_EQ(FS::GetWidthOfString(L"AV", 1.0f), 12.0f);  // V is '?' now
    // Unloaded: nothing to measure with.
    FS::DestroyFont(iHandle);
    EXPECT_EQ(FS::GetWidthOfString(L"AV", 1.0f), 0.0f);
    TS::Store({TS::Page('A', 'V', {{'A', 3}, {'V', 4}})});
    EXPECT_EQ(FS::GetWidthOfString(L"AV", 1.0f), 7.0f);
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
