// Line breaking (normal and bottom-heavy) and the measuring of wrapped text.
#include "Tolva/Independent/Rendering/Tolva_Font_FindSplitPoints.h"

#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/Core/Tolva_LocalisedText.h"
#include "Tolva/Independent/RUVO/Tolva_Viewport.h"
#include "Tolva/Independent/Rendering/Tolva_Font_System.h"

#include "Tests/Tolva/Independent/Rendering/Tolva_Font_TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Tolva_Font_FindSplitPoints_Test
{
namespace TS = Tolva_Font_TestSupport;
using FS = Tolva_Font_System;

// Every printable ASCII character 10 pixels wide.
class Tolva_Font_FindSplitPointsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        FS::Test_Reset();
        Tolva_LocalisedText::Initialise(TOLVA_LANGUAGE_ENGLISH);
        TS::Store({TS::DensePage(32, 126, 10.0f)});
    }
    void TearDown() override
    {
        FS::Test_Reset();
        Tolva_LocalisedText::Initialise(TOLVA_LANGUAGE_ENGLISH);
    }

    struct Line
    {
        std::wstring xText; // with a '-' added when hyphenated
        float fWidth;
        int iWords;
    };
    static std::vector<Line> Lines(wchar_t const* pwcText, float fMaxWidth, unsigned int uFlags,
                                   unsigned int* puFlagsAfter = nullptr)
    {
        Tolva_Font_FindSplitPoints xLines(pwcText, fMaxWidth, 1.0f, 0.0f, uFlags);
        std::vector<Line> xOut;
        Tolva_Font_FindSplitPoints_Line xLine;
        while (xLines.GetNextLine(xLine) && xOut.size() < 64)
            xOut.push_back({std::wstring(xLine.m_pwcBegin, xLine.m_pwcEnd) + (xLine.m_bHyphenated ? L"-" : L""),
                            xLine.m_fWidth, xLine.m_iWordCount});
        if (puFlagsAfter)
            *puFlagsAfter = xLines.GetFormatFlags();
        return xOut;
    }
    static std::wstring Joined(std::vector<Line> const& rxLines)
    {
        std::wstring xOut;
        for (Line const& rxLine : rxLines)
            xOut += rxLine.xText + L"|";
        return xOut;
    }
};

TEST_F(Tolva_Font_FindSplitPointsTest, NormalWrappingBreaksAtSpacesAndForcesLongWords)
{
    struct Case
    {
        unsigned int uLanguage;
        wchar_t const* pwcText;
        float fMaxWidth;
        wchar_t const* pwcLines; // each line as split, '|' after each
        std::vector<float> xWidths;
    };
    Case const axCases[] = {
        // A long word breaks where the part and a hyphen fit.
        {TOLVA_LANGUAGE_ENGLISH, L"abcdefgh", 50, L"abc-|defgh|", {40, 50}},
        // Languages without hyphens still force the break, with no hyphen.
        {TOLVA_LANGUAGE_JAPANESE, L"abcdefgh", 50, L"abcd|efgh|", {40, 40}},
        {TOLVA_LANGUAGE_KOREAN, L"abcdefgh", 50, L"abcd|efgh|", {40, 40}},
        // Spaces break; a space past the edge still ends the line there.
        {TOLVA_LANGUAGE_ENGLISH, L"ab cd ef", 50, L"ab cd |ef|", {50, 20}},
        {TOLVA_LANGUAGE_ENGLISH, L"abcde f", 50, L"abcde |f|", {50, 10}},
        {TOLVA_LANGUAGE_ENGLISH, L"ab   cd", 30, L"ab   |cd|", {20, 20}},
        // A hyphen in the text is a break of its own and adds no other.
        {TOLVA_LANGUAGE_ENGLISH, L"ab-cdef", 40, L"ab-|cdef|", {30, 40}},
        // At least one character, however narrow the line; no hyphen after the text's end.
        {TOLVA_LANGUAGE_ENGLISH, L"W", 5, L"W|", {10}},
        {TOLVA_LANGUAGE_ENGLISH, L"WW", 5, L"W-|W|", {20, 10}},
        // Line feeds always break; tags are not measured.
        {TOLVA_LANGUAGE_ENGLISH, L"ab\n\ncd", 1000, L"ab\n|\n|cd|", {20, 0, 20}},
        {TOLVA_LANGUAGE_ENGLISH, L"a\xE001\x03\x05\xE002" L"b cd", 30, L"a\xE001\x03\x05\xE002" L"b |cd|", {20, 20}},
        {TOLVA_LANGUAGE_ENGLISH, L"", 50, L"", {}},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(testing::Message() << rxCase.uLanguage << " " << rxCase.pwcText);
        Tolva_LocalisedText::Initialise(rxCase.uLanguage);
        std::vector<Line> const xLines = Lines(rxCase.pwcText, rxCase.fMaxWidth, TOLVA_FONT_FORMAT_WORD_WRAP);
        EXPECT_EQ(Joined(xLines), rxCase.pwcLines);
        ASSERT_EQ(xLines.size(), rxCase.xWidths.size());
        for (size_t u = 0; u < xLines.size(); ++u)
            EXPECT_EQ(xLines[u].fWidth, rxCase.xWidths[u]) << u;
    }
}

TEST_F(Tolva_Font_FindSplitPointsTest, WithoutWrappingOnlyLineFeedsBreakAndFlagsDoNotChangeMeasures)
{
    EXPECT_EQ(Joined(Lines(L"ab cd ef\ngh", 30, 0)), L"ab cd ef\n|gh|");
    // Upper-casing is for printing: measuring takes the letters as written.
    FS::Test_Reset();
    TS::Store({TS::Page('A', 'A', {{'A', 10}}), TS::Page('a', 'a', {{'a', 6}})});
    EXPECT_EQ(FS::GetTextWidth(L"aa", TOLVA_FONT_FORMAT_UPPER_CASE, 100, 1.0f), 12.0f);
    EXPECT_EQ(FS::GetTextWidth(L"aa", TOLVA_FONT_FORMAT_UPPER_CASE | TOLVA_FONT_FORMAT_WORD_WRAP, 100, 1.0f), 12.0f);
    EXPECT_EQ(FS::GetTextWidth(L"aa", TOLVA_FONT_FORMAT_UPPER_CASE | TOLVA_FONT_FORMAT_BOTTOM_HEAVY, 100, 1.0f), 12.0f);
}

TEST_F(Tolva_Font_FindSplitPointsTest, BottomHeavyWrappingFillsTheLastLines)
{
    struct Case
    {
        wchar_t const* pwcText;
        float fMaxWidth;
        wchar_t const* pwcNormal;
        wchar_t const* pwcBottomHeavy;
        bool bFallsBack;
    };
    Case const axCases[] = {
        {L"ab cd ef", 50, L"ab cd |ef|", L"ab |cd ef|", false},
        {L"abcdefgh", 50, L"abc-|defgh|", L"abc-|defgh|", false},
        {L"ab\ncd ef gh", 50, L"ab\n|cd ef |gh|", L"ab\n|cd |ef gh|", false},
        {L"ab\n\ncd", 50, L"ab\n|\n|cd|", L"ab\n|\n|cd|", false},
        // Nine lines: wrapped normally from the top.
        {L"a b c d e f g h i", 10, L"a |b |c |d |e |f |g |h |i|", L"a |b |c |d |e |f |g |h |i|", true},
        // The only break seen before the edge lies inside a run of spaces,
        // so there is no split to fall back on: wrapped normally.
        {L"aa  bb", 20, L"aa  |bb|", L"aa  |bb|", true},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.pwcText);
        EXPECT_EQ(Joined(Lines(rxCase.pwcText, rxCase.fMaxWidth, TOLVA_FONT_FORMAT_WORD_WRAP)), rxCase.pwcNormal);
        unsigned int uFlags = 0;
        EXPECT_EQ(Joined(Lines(rxCase.pwcText, rxCase.fMaxWidth, TOLVA_FONT_FORMAT_BOTTOM_HEAVY, &uFlags)),
                  rxCase.pwcBottomHeavy);
        EXPECT_EQ(uFlags, rxCase.bFallsBack ? TOLVA_FONT_FORMAT_WORD_WRAP : TOLVA_FONT_FORMAT_BOTTOM_HEAVY);
    }
    std::vector<Line> const xLines = Lines(L"ab cd ef", 50, TOLVA_FONT_FORMAT_BOTTOM_HEAVY);
    ASSERT_EQ(xLines.size(), 2u);
    EXPECT_EQ(xLines[0].fWidth, 20.0f);
    EXPECT_EQ(xLines[0].iWords, 1);
    EXPECT_EQ(xLines[1].fWidth, 50.0f);
    EXPECT_EQ(xLines[1].iWords, 2);

    // Without a font there are no lines to make.
    FS::Test_Reset();
    EXPECT_TRUE(Lines(L"ab cd", 50, TOLVA_FONT_FORMAT_BOTTOM_HEAVY).empty());
}

TEST_F(Tolva_Font_FindSplitPointsTest, TextHeightsAndWidthsInTheFlagsUnits)
{
    // Unwrapped: one line per line feed; wrapped: one per line made.
    EXPECT_EQ(FS::GetTextHeight(L"a\nb\nc", 0, 12, 1000, 1, 15), 42.0f);
    EXPECT_EQ(FS::GetTextHeight(L"", 0, 12, 1000, 1, 15), 12.0f);
    EXPECT_EQ(FS::GetTextHeight(L"", TOLVA_FONT_FORMAT_WORD_WRAP, 12, 1000, 1, 15), 0.0f);
    EXPECT_EQ(FS::GetTextHeight(L"ab cd ef", TOLVA_FONT_FORMAT_WORD_WRAP, 12, 50, 1, 15), 27.0f);
    EXPECT_EQ(FS::GetTextWidth(L"ab cd ef", TOLVA_FONT_FORMAT_WORD_WRAP, 50, 1), 50.0f);
    EXPECT_EQ(FS::GetTextWidth(L"ab cd ef", 0, 50, 1), 80.0f);

    Tolva_Viewport::Test_SetSize(400, 200);
    Tolva_Camera::Test_Reset();
    Tolva_Bounding_Rectangle const xHalf(0.0f, 0.0f, 0.5f, 0.5f);
    Tolva_Bounding_Rectangle const xFlat(0.0f, 0.0f, 0.5f, 0.0f);
    unsigned int const uFractions = TOLVA_FONT_FORMAT_VIEWPORT_FRACTIONS | TOLVA_FONT_FORMAT_WORD_WRAP;
    struct Case
    {
        wchar_t const* pwcText;
        Tolva_Bounding_Rectangle const* pxRect;
        unsigned int uFlags;
        float fHeight;
        float fWidth;
    };
    Case const axCases[] = {
        {L"ab\ncd", nullptr, 0, 24, 20},
        {L"ab\ncd", &xHalf, TOLVA_FONT_FORMAT_VIEWPORT_FRACTIONS, 24.0f / 200, 20.0f / 400},
        // 200 pixels wide: two lines, the wider 190 pixels.
        {L"aaaaaaaaaa aaaaaaaaaa aaaaaaaa", &xHalf, uFractions, 24.0f / 200, 190.0f / 400},
        {L"ab\ncd", &xFlat, TOLVA_FONT_FORMAT_VIEWPORT_FRACTIONS, 0, 0},
        {nullptr, nullptr, 0, 0, 0},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.pwcText ? rxCase.pwcText : L"null");
        EXPECT_FLOAT_EQ(FS::GetHeightOfText(rxCase.pwcText, rxCase.pxRect, 1.0f, 1.0f, rxCase.uFlags), rxCase.fHeight);
        EXPECT_FLOAT_EQ(FS::GetWidthOfText(rxCase.pwcText, rxCase.pxRect, 1.0f, rxCase.uFlags), rxCase.fWidth);
    }
    // The inline scale multiplies the line height; line spacing the advance.
    EXPECT_FLOAT_EQ(FS::GetHeightOfText(L"\xE000" L"2", nullptr, 1.0f, 1.0f, 0), 24.0f);
    EXPECT_FLOAT_EQ(FS::GetHeightOfText(L"a\nb", nullptr, 1.5f, 2.0f, 0), 24.0f + 36.0f);
    // Camera fractions: (h - oy H) / (sy H).
    ASSERT_TRUE(Tolva_Camera::SetViewingArea(0.5f, 0.5f, 0.0f, 0.0f));
    EXPECT_FLOAT_EQ(FS::GetHeightOfText(L"a", nullptr, 1.0f, 1.0f, TOLVA_FONT_FORMAT_CAMERA_FRACTIONS), 12.0f / 100);
    FS::Test_Reset();
    EXPECT_EQ(FS::GetHeightOfText(L"a", nullptr, 1.0f, 1.0f, 0), 0.0f);
    Tolva_Camera::Test_Reset();
    Tolva_Viewport::Test_Reset();
}

} // namespace Tolva_Font_FindSplitPoints_Test
