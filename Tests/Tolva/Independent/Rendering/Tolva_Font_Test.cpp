// Tolva_Font: glyph lookup by page, upper-casing and the replacement
// character; the checks that refuse damaged pages and kerning.
#include "Tolva/Independent/Rendering/Tolva_Font.h"
#include "Tolva/Independent/Rendering/Tolva_Font_System.h"

#include "Tests/Tolva/Independent/Rendering/Tolva_Font_TestSupport.h"

#include <gtest/gtest.h>

namespace Tolva_Font_Test
{
namespace TS = Tolva_Font_TestSupport;

// '?' alone; 'A' to 'Z' dense; a sparse page 0x100-0x200; a page
// overlapping it that holds 0x155; 'a' on its own page.
Tolva_Font LookupFont(bool bWithQuestionMark)
{
    Tolva_Font xFont;
    if (bWithQuestionMark)
        xFont.m_xPages.push_back(TS::Page('?', '?', {{'?', 5.0f}}));
    xFont.m_xPages.push_back(TS::DensePage('A', 'Z', 10.0f));
    xFont.m_xPages.push_back(TS::Page('a', 'a', {{'a', 6.0f}}));
    xFont.m_xPages.push_back(TS::Page(0x100, 0x200, {{0x100, 1}, {0x120, 2}, {0x150, 3}, {0x1FF, 4}, {0x200, 5}}));
    xFont.m_xPages.push_back(TS::Page(0x150, 0x160, {{0x155, 6}}));
    return xFont;
}

TEST(Tolva_Font, PagesAreIndexedWhenDenseAndSearchedWhenSparse)
{
    Tolva_Font const xFont = LookupFont(true);
    struct Case
    {
        int iCharacter;
        size_t uPage;  // page expected, or past the pages for none
        size_t uGlyph; // index on that page
    };
    Case const axCases[] = {
        {'M', 1, 12},     {'A', 1, 0},      {'Z', 1, 25},    // dense: by index
        {0x100, 3, 0},    {0x200, 3, 4},                      // the page's first and last
        {0x120, 3, 1},    {0x150, 3, 2},    {0x1FF, 3, 3},   // searched, window ends included
        {0x155, 4, 0},                                        // missing on the sparse page: the next page has it
        {0x121, 9, 0},    {0x300, 9, 0},    {'b', 9, 0},     // nowhere
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.iCharacter);
        Tolva_Font_GlyphPage const* pxPage = nullptr;
        Tolva_Font_Glyph const* pxGlyph = xFont.FindGlyph(rxCase.iCharacter, &pxPage);
        if (rxCase.uPage >= xFont.m_xPages.size())
        {
            EXPECT_EQ(pxGlyph, nullptr);
            continue;
        }
        EXPECT_EQ(pxPage, &xFont.m_xPages[rxCase.uPage]);
        EXPECT_EQ(pxGlyph, &xFont.m_xPages[rxCase.uPage].m_xGlyphs[rxCase.uGlyph]);
    }
}

TEST(Tolva_Font, MissingCharactersBecomeTheReplacementExceptMarksAndBreaks)
{
    struct Case
    {
        bool bQuestionMark;
        wchar_t wc;
        unsigned int uFlags;
        bool bAllowReplacement;
        int iFound;     // the glyph's character, 0 for none
        wchar_t wcAfter; // the caller's character afterwards
    };
    Case const axCases[] = {
        {true, L'm', 0, true, '?', L'?'},
        {true, L'm', TOLVA_FONT_FORMAT_UPPER_CASE, true, 'M', L'M'},
        {true, L'a', 0, true, 'a', L'a'},
        {true, L'a', TOLVA_FONT_FORMAT_UPPER_CASE, true, 'A', L'A'},
        {true, L'm', 0, false, 0, L'm'},
        {true, 0x0400, 0, true, '?', L'?'},
        {false, L'm', 0, true, 0, L'?'},
        {true, 0x200E, 0, true, 0, 0x200E},
        {true, 0x202A, 0, true, 0, 0x202A},
        {true, 0x202C, 0, true, 0, 0x202C},
        {true, L'\n', 0, true, 0, L'\n'},
        {true, L'\r', 0, true, 0, L'\r'},
        {true, 0, 0, true, 0, 0},
    };
    for (bool bFastPath : {false, true})
    {
        Tolva_Font axFonts[2] = {LookupFont(false), LookupFont(true)};
        if (bFastPath)
            for (Tolva_Font& rxFont : axFonts)
                rxFont.InitAsciiGlyphFastPath();
        for (Case const& rxCase : axCases)
        {
            SCOPED_TRACE(testing::Message() << "fast path " << bFastPath << ", character " << int(rxCase.wc));
            wchar_t wc = rxCase.wc;
            Tolva_Font_Glyph const* pxGlyph =
                axFonts[rxCase.bQuestionMark].GetGlyphData(wc, rxCase.uFlags, nullptr, false, rxCase.bAllowReplacement);
            EXPECT_EQ(pxGlyph ? pxGlyph->m_iCharacter : 0, rxCase.iFound);
            if (!bFastPath || rxCase.wc < 32 || rxCase.wc > 124) // the table keeps the character as written
            {
                EXPECT_EQ(wc, rxCase.wcAfter);
            }
        }
    }
}

TEST(Tolva_Font, PageAndKerningChecksNameTheFault)
{
    struct Case
    {
        char const* szName;
        std::vector<Tolva_Font_GlyphPage> xPages;
        bool bPagesSound;
    };
    Case const axCases[] = {
        {"sound", {TS::Page('A', 'C', {{'A', 1}, {'C', 1}}), TS::Page('D', 'D', {{'D', 1}})}, true},
        {"empty page", {TS::Page('A', 'C', {})}, true},
        {"range backwards", {TS::Page('C', 'A', {})}, false},
        {"pages overlap", {TS::Page('A', 'C', {{'A', 1}}), TS::Page('C', 'D', {{'D', 1}})}, false},
        {"pages in any order", {TS::Page('D', 'D', {{'D', 1}}), TS::Page('A', 'C', {{'A', 1}})}, true},
        {"a page inside another", {TS::Page('A', 'Z', {{'A', 1}}), TS::Page('C', 'D', {{'D', 1}})}, false},
        {"glyphs out of order", {TS::Page('A', 'C', {{'B', 1}, {'A', 1}})}, false},
        {"glyph twice", {TS::Page('A', 'C', {{'B', 1}, {'B', 1}})}, false},
        {"glyph outside the range", {TS::Page('A', 'C', {{'A', 1}, {'E', 1}})}, false},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        Tolva_Font xFont;
        xFont.m_xPages = rxCase.xPages;
        EXPECT_EQ(xFont.CheckPages() == nullptr, rxCase.bPagesSound);
    }

    // Glyph kerning indices against a table of words.
    struct KerningCase
    {
        unsigned short usIndex;
        std::vector<unsigned short> xTable;
        bool bSound;
    };
    KerningCase const axKerning[] = {
        {Tolva_Font::kusNoKerning, {}, true},
        {0, {1, 'B', 0xFFFE}, true},
        {1, {0, 2, 'B', 3, 'C', 4}, true},
        {0, {}, false},               // a table the glyph's index needs is absent
        {3, {1, 'B', 0xFFFE}, false}, // index past the table
        {0, {2, 'B', 0xFFFE}, false}, // two pairs, room for one
        {0, {0xFFFF}, false},
    };
    for (KerningCase const& rxCase : axKerning)
    {
        SCOPED_TRACE(rxCase.usIndex);
        Tolva_Font xFont;
        xFont.m_xPages.push_back(TS::Page('A', 'A', {{'A', 1.0f, 0.0f, rxCase.usIndex}}));
        EXPECT_EQ(xFont.CheckKerning(rxCase.xTable.data(), static_cast<unsigned int>(rxCase.xTable.size())) == nullptr,
                  rxCase.bSound);
    }
}

} // namespace Tolva_Font_Test
