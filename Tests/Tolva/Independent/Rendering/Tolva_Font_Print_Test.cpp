// Printing: the layout of PrintLongString and the glyph quads of PrintChar,
// read back from the quad renderer's vertices in pixels.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tests/Tolva/Independent/Rendering/Tolva_Font_TestFont.h"
#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole_IO.h"
#include "Tolva/Independent/RUVO/Renderers/Quad/Tolva_RUVO_QuadRenderer.h"
#include "Tolva/Independent/RUVO/Tolva_Viewport.h"
#include "Tolva/Independent/Rendering/Tolva_Font.h"
#include "Tolva/Independent/Rendering/Tolva_Font_Renderer.h"
#include "Tolva/Independent/Rendering/Tolva_Font_System.h"

namespace Tolva_Font_Print_Test
{
using QR = Tolva_RUVO_QuadRenderer;
using FS = Tolva_Font_System;

constexpr float kfWidth = Tolva_Font_TestFont::kfViewportWidth;
constexpr float kfHeight = Tolva_Font_TestFont::kfViewportHeight;
using Tolva_Font_TestFont::kfFontHeight;
using Tolva_Font_TestFont::kfGlyphWidth;

using Tolva_Font_TestFont::PixelQuad;
using Tolva_Font_TestFont::Submitted;
using Tolva_Font_TestFont::ToPixels;

// The tests print through the font system's static state, so the fixture rebuilds that state for
// each test. Loading a font is left to the test, which lets one of them look at the system before
// a font exists.
class Tolva_FontPrintTest : public ::testing::Test
{
protected:
    // Clears what an earlier test may have left before Initialise runs. The clock starts at 0
    // because the text cursor's blink is read from it.
    void SetUp() override
    {
        Tolva_Viewport::Test_SetSize(static_cast<int>(kfWidth), static_cast<int>(kfHeight));
        QR::Test_Reset();
        FS::Test_Reset();
        FS::Initialise();
        Tolva_TimersTestAccess::SetMilliSecondsSinceStart(0);
    }
    // The font system shuts down before its state is reset. Resetting the timers keeps a time set
    // by a cursor case from reaching the next test.
    void TearDown() override
    {
        FS::Shutdown();
        FS::Test_Reset();
        QR::Test_Reset();
        Tolva_Timers::Test_Reset();
        Tolva_Viewport::Test_Reset();
    }
    // Hands the test font to the font system; the fixture never deletes the pointer it returns.
    // The check is EXPECT_TRUE because gtest's fatal ASSERT macros can't be used in a function
    // that returns a value.
    static Tolva_Font* Load(bool bDistanceField = false)
    {
        Tolva_Font* const pxFont = Tolva_Font_TestFont::MakeTestFont(bDistanceField);
        EXPECT_TRUE(FS::StoreFontDetails(pxFont));
        return pxFont;
    }
    static Tolva_Font_Glyph const* Glyph(Tolva_Font const* pxFont, wchar_t wc, Tolva_Font_GlyphPage const** ppxPage)
    {
        return pxFont->GetGlyphData(wc, 0, ppxPage, false, false);
    }
};

// -- PrintChar -------------------------------------------------------------------

TEST_F(Tolva_FontPrintTest, AGlyphIsCutToTheClipWithItsTextureAtTheSameFraction)
{
    Tolva_Font* const pxFont = Load();
    Tolva_Font_GlyphPage const* pxPage = nullptr;
    Tolva_Font_Glyph const* const pxGlyph = Glyph(pxFont, L'A', &pxPage);
    float const fU = pxGlyph->m_fU;
    float const fV = pxGlyph->m_fV;
    // Texture extents are fractions of a page 256 texels wide and high: 10 / 256 = 0.0390625
    // across and 16 / 256 = 0.0625 down.
    float const fUW = kfGlyphWidth / 256.0f;
    float const fVH = kfFontHeight / 256.0f;
    struct Case
    {
        char const* szName;
        // Given as x0, y0, x1, y1. With x0 = 105 the quad loses 5 of its 10 pixels: its left edge
        // moves to 105, its width halves and u advances by half of fUW. With y0 = 204 it loses 4
        // of 16 rows, so v advances by a quarter.
        Tolva_Bounding_Rectangle xClip;
        // Flipping leaves the quad's rectangle alone and turns the texture over: v starts at the
        // glyph's bottom, fV + fVH, and its height is negative.
        bool bFlip;
        // False where the clip merely touches the glyph: a clip ending at x = 100 or at y = 200
        // shares an edge with the quad but no area.
        bool bDrawn;
        PixelQuad xQuad;
    };
    // The glyph's pen is (100, 200): its quad covers 100..110 x 200..216.
    Case const axCases[] = {
        {"inside", {0, 0, 640, 480}, false, true, {100, 200, 10, 16, fU, fV, fUW, fVH, 0}},
        {"left half cut", {105, 0, 640, 480}, false, true, {105, 200, 5, 16, fU + fUW / 2, fV, fUW / 2, fVH, 0}},
        {"right half cut", {0, 0, 105, 480}, false, true, {100, 200, 5, 16, fU, fV, fUW / 2, fVH, 0}},
        {"top quarter cut", {0, 204, 640, 480}, false, true, {100, 204, 10, 12, fU, fV + fVH / 4, fUW, fVH * 0.75f, 0}},
        {"bottom quarter cut", {0, 0, 640, 212}, false, true, {100, 200, 10, 12, fU, fV, fUW, fVH * 0.75f, 0}},
        {"flipped", {0, 0, 640, 480}, true, true, {100, 200, 10, 16, fU, fV + fVH, fUW, -fVH, 0}},
        {"right of the clip", {0, 0, 100, 480}, false, false, {}},
        {"below the clip", {0, 0, 640, 200}, false, false, {}},
    };
    for (Case const& rxCase : axCases)
    {
        // PrintChar leaves its quad in the font renderer's batch. The flush empties that batch so
        // each case counts from 0, and the reset then drops what was flushed; in the other order
        // the old quads would stay in the quad renderer.
        Tolva_Font_Renderer::LazyFlush();
        QR::Test_Reset();
        bool const bDrawn =
            FS::PrintChar(&rxCase.xClip, 100, 200, 1.0f, 1.0f, 0, pxGlyph, pxPage, rxCase.bFlip, 0.0f, nullptr);
        ASSERT_EQ(bDrawn, rxCase.bDrawn) << rxCase.szName;
        ASSERT_EQ(Tolva_Font_Renderer::GetNumBatchedQuads(), bDrawn ? 1u : 0u) << rxCase.szName;
        if (!bDrawn)
            continue;
        PixelQuad const xQuad = ToPixels(Tolva_Font_Renderer::GetBatchedQuads()[0]);
        float const afGot[] = {xQuad.fX, xQuad.fY, xQuad.fW, xQuad.fH, xQuad.fU, xQuad.fV, xQuad.fUW, xQuad.fVH};
        PixelQuad const& rxWant = rxCase.xQuad;
        float const afWant[] = {rxWant.fX, rxWant.fY, rxWant.fW, rxWant.fH, rxWant.fU, rxWant.fV, rxWant.fUW, rxWant.fVH};
        for (int i = 0; i < 8; ++i)
            EXPECT_NEAR(afGot[i], afWant[i], 1e-4f) << rxCase.szName << " field " << i;
    }
}

TEST_F(Tolva_FontPrintTest, AZeroWidthGlyphDrawsNothing)
{
    Tolva_Font* const pxFont = Load();
    Tolva_Font_GlyphPage const* pxPage = nullptr;
    Tolva_Font_Glyph xGlyph = *Glyph(pxFont, L'A', &pxPage);
    xGlyph.m_fWidth = 0.0f;
    Tolva_Bounding_Rectangle const axClips[] = {{0, 0, 640, 480}, {100, 0, 640, 480}, {0, 0, 100, 480}};
    for (Tolva_Bounding_Rectangle const& rxClip : axClips)
    {
        EXPECT_FALSE(FS::PrintChar(&rxClip, 100, 200, 1.0f, 1.0f, 0, &xGlyph, pxPage, false, 0.0f, nullptr))
            << rxClip.x0 << ".." << rxClip.x1;
        EXPECT_EQ(Tolva_Font_Renderer::GetNumBatchedQuads(), 0u);
    }
}

TEST_F(Tolva_FontPrintTest, ADistanceFieldGlyphStartsAtItsPaddingAndKeepsItAtTheClipsEdge)
{
    Tolva_Font* const pxFont = Load(true);
    Tolva_Font_GlyphPage const* pxPage = nullptr;
    Tolva_Font_Glyph const* const pxGlyph = Glyph(pxFont, L'A', &pxPage);
    // The padded image is 4 texels left of the glyph and 18 pixels wide.
    Tolva_Bounding_Rectangle const xClip(100, 0, 640, 480);
    // The clip starts at 100, the glyph's own left edge, yet the quad must start at 100 - 4 = 96
    // and keep its full width of 10 + 2 x 4 = 18. Cutting at the clip would leave 14.
    ASSERT_TRUE(FS::PrintChar(&xClip, 100, 200, 1.0f, 1.0f, 0, pxGlyph, pxPage, false, 0.0f, nullptr));
    PixelQuad const xQuad = ToPixels(Tolva_Font_Renderer::GetBatchedQuads()[0]);
    EXPECT_NEAR(xQuad.fX, 96.0f, 1e-4f);
    EXPECT_NEAR(xQuad.fW, 18.0f, 1e-4f);
    EXPECT_NEAR(xQuad.fU, pxGlyph->m_fDistanceFieldU, 1e-6f);
    EXPECT_NEAR(xQuad.fUW, 18.0f / 256.0f, 1e-6f);
    Tolva_Font_Renderer::LazyFlush();
    // This index is a marker for distance field drawing; the page's own texture, 5, and its width
    // travel in m_xDistanceField. The batch can be read only after the flush above.
    EXPECT_EQ(QR::GetBatch(0).m_iTextureIndex, Tolva_RUVO_QuadBufferDesc::kiDistanceFieldTexture);
    EXPECT_EQ(QR::GetBatch(0).m_xDistanceField.m_iTextureIndex, 5);
    EXPECT_EQ(QR::GetBatch(0).m_xDistanceField.m_uPageWidth, 256u);
}

// -- PrintLongString ---------------------------------------------------------------

TEST_F(Tolva_FontPrintTest, AlignedLinesEndAtTheRectanglesEdge)
{
    Load();
    Tolva_Bounding_Rectangle const xRect(100, 50, 300, 150);
    struct Case
    {
        // Flag 0x100 measures from the rectangle, 0x8 aligns right and 0x4 centres. Right: 300 -
        // 40 = 260. Centred: 100 + (200 - 40) / 2 = 180. Without 0x100 the x passed in is the
        // line's right end, so it starts at 100 - 40 = 60.
        unsigned int uFlags;
        float fFirstX;   // the first glyph's left edge
    };
    // "ABCD" is 40 pixels wide; the rectangle 200.
    Case const axCases[] = {
        {0x100, 100.0f},
        {0x100 | 0x8, 260.0f},
        {0x100 | 0x4, 180.0f},
        {0x8, 60.0f},   // without 0x100: ends at x = 100
    };
    for (Case const& rxCase : axCases)
    {
        QR::Test_Reset();
        float const fX = (rxCase.uFlags & 0x100) ? 0.0f : 100.0f;
        ASSERT_TRUE(FS::PrintLongString(L"ABCD", (rxCase.uFlags & 0x100) ? &xRect : nullptr, fX, 60, 1.0f, 1.0f, 1.0f,
                                        0xFFFFFFFFu, rxCase.uFlags))
            << rxCase.uFlags;
        std::vector<PixelQuad> const axQuads = Submitted();
        ASSERT_EQ(axQuads.size(), 4u) << rxCase.uFlags;
        EXPECT_FLOAT_EQ(axQuads[0].fX, rxCase.fFirstX) << rxCase.uFlags;
        EXPECT_FLOAT_EQ(axQuads[3].fX + axQuads[3].fW, rxCase.fFirstX + 40.0f) << rxCase.uFlags;
        EXPECT_FLOAT_EQ(FS::GetLastPrintedXCoord(), rxCase.fFirstX + 40.0f) << rxCase.uFlags;
    }
}

TEST_F(Tolva_FontPrintTest, JustificationSpreadsEveryLineButTheLastAndThoseEndingWithALineFeed)
{
    Load();
    // 130 pixels: lines "AA BB CC DD" (110), "EE FF" (a line feed), "GG HH II
    // JJ" (110) and "KK LL MM" (the last).
    Tolva_Bounding_Rectangle const xRect(0, 0, 130, 200);
    // A full line here has 11 characters. One more word with its space would make 14, or 140
    // pixels, over the 130 available, so the line breaks there with 20 pixels left to spread.
    ASSERT_TRUE(FS::PrintLongString(L"AA BB CC DD EE FF\nGG HH II JJ KK LL MM", &xRect, 0, 0, 1.0f, 1.0f, 1.0f,
                                    0xFFFFFFFFu, 0x100 | 0x80 | 0x800));
    std::vector<PixelQuad> const axQuads = Submitted();
    // Right edge of the last glyph on each line (spaces are quads too).
    std::vector<float> afLineEnds;
    std::vector<float> afLineTops;
    for (PixelQuad const& rxQuad : axQuads)
    {
        // A quad whose top differs from the previous one starts a new line. This relies on quads
        // arriving in text order and on the glyphs of a line sharing exactly the same top.
        if (afLineTops.empty() || rxQuad.fY != afLineTops.back())
        {
            afLineTops.push_back(rxQuad.fY);
            afLineEnds.push_back(0.0f);
        }
        afLineEnds.back() = rxQuad.fX + rxQuad.fW;
    }
    ASSERT_EQ(afLineEnds.size(), 4u);
    EXPECT_FLOAT_EQ(afLineEnds[0], 130.0f) << "a full line is spread to the edge";
    EXPECT_FLOAT_EQ(afLineEnds[1], 50.0f) << "a line that ends with a line feed is not spread";
    EXPECT_FLOAT_EQ(afLineEnds[2], 130.0f);
    EXPECT_FLOAT_EQ(afLineEnds[3], 80.0f) << "the last line is not spread";
}

TEST_F(Tolva_FontPrintTest, LayoutOnlyDrawsNothingButSetsTheLastPrintedValues)
{
    Load();
    // Flag 0x400 measures without drawing, so the result is false although the layout is done. The
    // second line ends at 20 + 6 x 10 = 80, and two lines of 16 from y = 30 reach 62.
    EXPECT_FALSE(FS::PrintLongString(L"ABC\nABCDEF", nullptr, 20, 30, 1.0f, 1.0f, 1.0f, 0xFFFFFFFFu, 0x400));
    EXPECT_EQ(QR::GetVertexBufferPosition(), 0u);
    EXPECT_EQ(Tolva_Font_Renderer::GetNumBatchedQuads(), 0u);
    EXPECT_FLOAT_EQ(FS::GetLastPrintedXCoord(), 80.0f);
    EXPECT_FLOAT_EQ(FS::GetMaxPrintedXCoord(), 80.0f);
    EXPECT_FLOAT_EQ(FS::GetLastPrintedYHeight(), 30.0f + 2 * kfFontHeight);
    // The same layout drawn gives the same values.
    EXPECT_TRUE(FS::PrintLongString(L"ABC\nABCDEF", nullptr, 20, 30, 1.0f, 1.0f, 1.0f, 0xFFFFFFFFu, 0));
    EXPECT_EQ(QR::GetVertexBufferPosition(), 9u);
    EXPECT_FLOAT_EQ(FS::GetLastPrintedXCoord(), 80.0f);
    // In viewport fractions with 0x1.
    EXPECT_FALSE(FS::PrintLongString(L"ABC", nullptr, 0.5f, 0.5f, 1.0f, 1.0f, 1.0f, 0xFFFFFFFFu, 0x400 | 0x1));
    // Flag 0x1 governs the input and the values read back: 0.5 x 640 = 320, three glyphs bring it
    // to 350, and the getter returns 350 / 640 = 0.546875.
    EXPECT_FLOAT_EQ(FS::GetLastPrintedXCoord(), (320.0f + 30.0f) / kfWidth);
    EXPECT_FLOAT_EQ(FS::GetLastPrintedYHeight(), (240.0f + kfFontHeight) / kfHeight);
}

TEST_F(Tolva_FontPrintTest, ShadowsAreBlackAtTheirShareOfTheTextsAlpha)
{
    Load();
    FS::SetShadowOffset(2.0f, 3.0f);
    struct Case
    {
        unsigned int uFlags;
        uint32_t uColour;
        // Zero stands for no shadow, which is unambiguous because the shadows expected here have a
        // non-zero alpha. Alpha is the top byte; the zero bytes below it are the black.
        uint32_t uShadow;
    };
    Case const axCases[] = {
        {0x2000, 0xFF336699u, 160u << 24},
        {0x4000, 0xFF336699u, 64u << 24},
        {0x6000, 0xFF336699u, 64u << 24},
        {0x2000, 0x80FFFFFFu, 80u << 24},   // 128 x 160 / 255 = 80.3
        {0x4000, 0x02FFFFFFu, 1u << 24},    // 0.5 rounds up
        {0, 0xFFFFFFFFu, 0},
    };
    for (Case const& rxCase : axCases)
    {
        QR::Test_Reset();
        ASSERT_TRUE(FS::PrintLongString(L"A", nullptr, 10, 20, 1.0f, 1.0f, 1.0f, rxCase.uColour, rxCase.uFlags));
        std::vector<PixelQuad> const axQuads = Submitted();
        ASSERT_EQ(axQuads.size(), rxCase.uShadow ? 2u : 1u) << std::hex << rxCase.uFlags;
        // The shadow is submitted before the text so that the text covers it: the last quad is the
        // text, and quad 0 is the shadow when there is one.
        EXPECT_EQ(axQuads.back().uColour, rxCase.uColour);
        if (!rxCase.uShadow)
            continue;
        EXPECT_EQ(axQuads[0].uColour, rxCase.uShadow) << std::hex << rxCase.uFlags << " " << rxCase.uColour;
        EXPECT_NEAR(axQuads[0].fX, axQuads[1].fX + 2.0f, 1e-3f);
        EXPECT_NEAR(axQuads[0].fY, axQuads[1].fY + 3.0f, 1e-3f);
    }
}

TEST_F(Tolva_FontPrintTest, TheCursorBlinksAfterTheLastCharacterAndAtItsIndex)
{
    Tolva_Font* const pxFont = Load();
    Tolva_Font_GlyphPage const* pxPage = nullptr;
    // The cursor's quad is recognised by this u, so no case text may contain '_' itself. The exact
    // comparison below needs a glyph that the clip has not cut.
    float const fCursorU = Glyph(pxFont, L'_', &pxPage)->m_fU;
    struct Case
    {
        wchar_t const* pwcText;
        int iCursor;
        // The cursor shows for 512 milliseconds and hides for the next 512: 511 still shows it,
        // 512 hides it, 600 is hidden too, and 1024 begins the next period.
        uint32_t uMs;
        // The cursor adds a quad and takes none away: at index 0 of "AB" the A beneath it is still
        // drawn, which makes 3.
        unsigned int uQuads;
        float fCursorX;   // the '_' quad's left edge; < 0: none
    };
    Case const axCases[] = {
        {L"AB", 2, 0, 3, 20.0f},
        {L"AB", 2, 511, 3, 20.0f},
        {L"AB", 2, 512, 2, -1.0f},   // the hidden half of the period
        {L"AB", 2, 1024, 3, 20.0f},
        {L"AB", 0, 0, 3, 0.0f},      // drawn over the character at the index
        {L"", 0, 0, 1, 0.0f},        // an empty text shows only the cursor
        {L"", 0, 600, 0, -1.0f},
    };
    for (Case const& rxCase : axCases)
    {
        QR::Test_Reset();
        Tolva_TimersTestAccess::SetMilliSecondsSinceStart(rxCase.uMs);
        FS::PrintLongString(rxCase.pwcText, nullptr, 0, 0, 1.0f, 1.0f, 1.0f, 0xFFFFFFFFu, 0, &rxCase.iCursor);
        std::vector<PixelQuad> const axQuads = Submitted();
        ASSERT_EQ(axQuads.size(), rxCase.uQuads) << rxCase.iCursor << " at " << rxCase.uMs;
        float fCursorX = -1.0f;
        for (PixelQuad const& rxQuad : axQuads)
            if (rxQuad.fU == fCursorU)
                fCursorX = rxQuad.fX;
        EXPECT_FLOAT_EQ(fCursorX, rxCase.fCursorX) << rxCase.iCursor << " at " << rxCase.uMs;
    }
}

TEST_F(Tolva_FontPrintTest, MoreGlyphsThanABatchAllArriveAndTagsAreNotDrawn)
{
    Load();
    std::wstring xText;
    // 22 lines of 50 glyphs make 1,100, more than the 1,024 quads a batch holds, so a batch has to
    // be submitted in the middle of the print.
    for (int iLine = 0; iLine < 22; ++iLine)
        xText += std::wstring(50, L'M') + L'\n';
    // 0xE001 opens a tag and 0xE002 closes it, so Z alone gives a quad here. The letter after the
    // last escape must not be a hex digit, or it would become part of the escape.
    xText += L"\xE001\x1\xE002Z";
    ASSERT_TRUE(FS::PrintLongString(xText.c_str(), nullptr, 0, 0, 1.0f, 0.5f, 0.5f, 0xFFFFFFFFu, 0));
    EXPECT_EQ(QR::GetVertexBufferPosition(), 22u * 50u + 1u);
    EXPECT_EQ(Tolva_Font_Renderer::GetRenderMethod(), nullptr) << "printing ends with its batch submitted";
}
} // namespace Tolva_Font_Print_Test

// -- The console's canvas ----------------------------------------------------------

namespace Tolva_Font_Print_Test
{
TEST_F(Tolva_FontPrintTest, TheConsoleCanvasIsHeadlessUntilAFontLoadsThenDrawsWithIt)
{
    // The reference is fetched before a font exists and used again after Load, so the canvas has
    // to look for a font when it is called, not once at the start.
    Tolva_CommandConsole_Canvas& rxCanvas = Tolva_CommandConsole_IO_Default::GetCanvas();
    EXPECT_EQ(rxCanvas.GetWidthOfChar(0, L'A', 1.0f), Tolva_CommandConsole_HeadlessCanvas::kfCharWidth);
    EXPECT_TRUE(rxCanvas.IsFontLoaded(0));
    rxCanvas.PrintText(0, 10, 20, 1.0f, 0xFFFFFFFFu, 0, L"AB");
    rxCanvas.Flush();
    EXPECT_EQ(QR::GetVertexBufferPosition(), 0u);

    Load();
    EXPECT_EQ(rxCanvas.GetWidthOfChar(0, L'A', 1.0f), kfGlyphWidth);
    EXPECT_EQ(rxCanvas.GetWidthOfString(0, L"ABCD", 1.0f, 2), 2 * kfGlyphWidth);
    EXPECT_EQ(rxCanvas.GetFontHeight(0), kfFontHeight);
    EXPECT_EQ(rxCanvas.GetFontHandle("\\fonts\\plain"), 0);
    EXPECT_FALSE(rxCanvas.IsFontLoaded(3));
    // Six characters fit in 60 pixels, but that would cut BBBB after its first letter, so the
    // split goes back to the start of that word, index 5.
    EXPECT_EQ(rxCanvas.FindSplitPoint(0, L"AAAA BBBB", 60.0f, 1.0f), 5u);
    // A console line is printed as it stands, even with the format flag.
    rxCanvas.PrintText(0, 10, 20, 1.0f, 0xFFFFFFFFu, 0x1002, L"5%d");
    rxCanvas.Flush();
    EXPECT_EQ(QR::GetVertexBufferPosition(), 3u);

    // The console panel draws its background, prompt and lines through it.
    QR::Test_Reset();
    Tolva_CommandConsole_IO_Default xPanel;
    xPanel.SetDown(true, true);
    xPanel.Render();
    EXPECT_GT(QR::GetVertexBufferPosition(), 2u);
}
} // namespace Tolva_Font_Print_Test

namespace Tolva_Font_Print_Test
{
TEST_F(Tolva_FontPrintTest, ByteTextsPrintBytesAboveSevenBitsAsTheirOwnCharacters)
{
    Tolva_Font* const pxFont = Load();
    // U+00E9 on a page of its own, sampled from its own texture column.
    Tolva_Font_GlyphPage& rxAccents = pxFont->m_xPages.emplace_back(Tolva_Font_TestSupport::DensePage(0xE9, 0xE9, 10.0f));
    rxAccents.m_iTextureIndex = 6;
    rxAccents.m_uTextureWidth = rxAccents.m_uTextureHeight = 256;
    // Marks the glyph so that PrintsAccent can tell it from those of the other pages. Slot 0 is
    // U+00E9 because the page starts at that character.
    rxAccents.m_xGlyphs[0].m_fU = 0.75f;
    // Adding a page can reallocate the vector, which invalidates pointers to its elements, so the
    // fast path is rebuilt before anything is printed.
    pxFont->InitAsciiGlyphFastPath();   // the pages moved
    Tolva_Bounding_Rectangle const xRect(0, 0, 200, 100);
    // The print call is this lambda's argument, so it has finished by the time the quads are read.
    // The reset gives the next form an empty quad renderer.
    auto const PrintsAccent = [&](bool bDrawn) {
        std::vector<PixelQuad> const axQuads = Submitted();
        QR::Test_Reset();
        return bDrawn && axQuads.size() == 1 && axQuads[0].fU == 0.75f;
    };
    // Where char is signed, this byte is negative, and widening it directly would give another
    // character than U+00E9. The four calls check each entry point for that.
    EXPECT_TRUE(PrintsAccent(FS::Print(&xRect, 0, 0, 1.0f, 1.0f, 0xFFFFFFFFu, 0, "\xE9"))) << "rectangle form";
    EXPECT_TRUE(PrintsAccent(FS::Print(&xRect, 0, 0, 1.0f, 1.0f, 0xFFFFFFFFu, 0x1000, "%s", "\xE9")))
        << "rectangle form, formatted";
    EXPECT_TRUE(PrintsAccent(FS::Print(10, 10, 0xFFFFFFFFu, 0, "\xE9"))) << "point form";
    EXPECT_TRUE(PrintsAccent(FS::PrintShortString("\xE9", nullptr, 10, 10, 1.0f, 1.0f, 0xFFFFFFFFu, 0)));
}
} // namespace Tolva_Font_Print_Test

namespace Tolva_Font_Print_Test
{
TEST_F(Tolva_FontPrintTest, TheBlockIsPlacedVerticallyAndSnappedInsideItsRectangle)
{
    Load();
    struct Case
    {
        char const* szName;
        Tolva_Bounding_Rectangle xRect;
        float fX, fY;
        // Flag 0x10000 snaps to whole pixels: 10.4 goes to 10 and 10.5 to 11. In the rectangle at
        // 100.4, 50.4 plain rounding would give 100 and 50, just outside it, so the block moves in
        // to 101 and 51.
        unsigned int uFlags;
        // Flag 0x40 centres the block: 50 + (100 - 16) / 2 = 92 in the rectangle, 100 - 16 / 2 =
        // 92 about y. Flag 0x20 puts its bottom at the edge, 150 - 16 = 134, or at y, 100 - 16 =
        // 84.
        float fQuadX, fQuadY;
        float fLastY;   // the last printed y: under the block, or its top with 0x20
    };
    // One line, 16 pixels high, in a rectangle 100 high.
    Case const axCases[] = {
        {"centred in the rectangle", {100, 50, 300, 150}, 0, 0, 0x100 | 0x40, 100, 92, 108},
        {"centred on y", {0, 0, 640, 480}, 10, 100, 0x40, 10, 92, 108},
        {"at the rectangle's bottom", {100, 50, 300, 150}, 0, 0, 0x100 | 0x20, 100, 134, 134},
        {"ending at y", {0, 0, 640, 480}, 10, 100, 0x20, 10, 84, 84},
        {"snapped", {0, 0, 640, 480}, 10.4f, 10.5f, 0x10000, 10, 11, 27},
        {"snapped, kept inside the rectangle", {100.4f, 50.4f, 300, 150}, 0, 0, 0x100 | 0x10000, 101, 51, 67},
    };
    for (Case const& rxCase : axCases)
    {
        QR::Test_Reset();
        bool const bRect = (rxCase.uFlags & 0x100) != 0;
        ASSERT_TRUE(FS::PrintLongString(L"AB", bRect ? &rxCase.xRect : nullptr, rxCase.fX, rxCase.fY, 1.0f, 1.0f,
                                        1.0f, 0xFFFFFFFFu, rxCase.uFlags))
            << rxCase.szName;
        std::vector<PixelQuad> const axQuads = Submitted();
        ASSERT_EQ(axQuads.size(), 2u) << rxCase.szName;
        EXPECT_NEAR(axQuads[0].fX, rxCase.fQuadX, 1e-3f) << rxCase.szName;
        EXPECT_NEAR(axQuads[0].fY, rxCase.fQuadY, 1e-3f) << rxCase.szName;
        EXPECT_FLOAT_EQ(FS::GetLastPrintedYHeight(), rxCase.fLastY) << rxCase.szName;
    }
}
} // namespace Tolva_Font_Print_Test
