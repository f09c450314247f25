// Tools text: characters on 10 x 14 pixel cells of the grid texture, and
// the measuring and trimming of tools lines.
#include "Tolva/Independent/Rendering/Tolva_Text_Output.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Tolva/Independent/RUVO/Renderers/Quad/Tolva_RUVO_QuadRenderer.h"
#include "Tolva/Independent/RUVO/Tolva_Viewport.h"
#include "Tests/Tolva/Independent/Rendering/Tolva_Font_TestFont.h"
#include "Tolva/Independent/Rendering/Tolva_Font_System.h"
#include "Tolva/Independent/Rendering/Tolva_Texture_Management.h"

namespace Tolva_Text_Output_Test
{
using QR = Tolva_RUVO_QuadRenderer;
using TO = Tolva_Text_Output;

// Every test gets a 640 x 480 viewport, so vertex positions convert to pixels with half sizes of
// 320 and 240, and quad capture, so that printed characters can be read back.
class Tolva_TextOutputTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Tolva_Viewport::Test_SetSize(640, 480);
        QR::Test_Reset();
        QR::Test_SetCapture(true);
        TO::Test_Reset();
        TO::Initialise();
    }
    void TearDown() override
    {
        TO::Shutdown();
        TO::Test_Reset();
        QR::Test_SetCapture(false);
        QR::Test_Reset();
        Tolva_Viewport::Test_Reset();
    }
    // Left edges of the captured quads.
    static std::vector<float> Lefts()
    {
        std::vector<float> afLefts;
        for (uint32_t u = 0; QR::GetQuad(u); ++u)
            afLefts.push_back(QR::GetQuad(u)->m_afX[0]);
        return afLefts;
    }
};

TEST_F(Tolva_TextOutputTest, CharactersFillTheirCellsWithAlignmentAndSpacesLeaveACellEmpty)
{
    ASSERT_TRUE(TO::IsInitialised());
    struct Case
    {
        char const* szText;
        float fX;
        unsigned int uFlags;
        std::vector<float> afLefts;
    };
    // The pen starts at the cell times 10 pixels, less the text's width for 0x1 and half of it for
    // 0x2: two characters at cell 10 start at cell 8 (x = 80) or cell 9 (x = 90). A space adds no
    // quad but still moves the pen, so B lands at 20, and 0.55 gives 5.5 pixels, rounded to 6.
    Case const axCases[] = {
        {"AB", 10, 0x1, {80, 90}},   // right-aligned at cell 10: cells 8 and 9
        {"AB", 10, 0x2, {90, 100}},
        {"AB", 10, 0x3, {80, 90}},   // right alignment wins
        {"A B", 0, 0, {0, 20}},
        {"AB", 0.55f, 0, {6, 16}},   // the pen rounds to whole pixels
    };
    for (Case const& rxCase : axCases)
    {
        // Turning capture on again drops the earlier quads; without it quad 0 would still be the
        // first case's.
        QR::Test_SetCapture(true);
        TO::Print(rxCase.fX, 2, 0xFF00FF00u, rxCase.uFlags, "%s", rxCase.szText);
        EXPECT_EQ(Lefts(), rxCase.afLefts) << rxCase.szText << " flags " << rxCase.uFlags;
        ASSERT_NE(QR::GetQuad(0), nullptr);
        EXPECT_EQ(QR::GetQuad(0)->m_afY[0], 28.0f);
        EXPECT_EQ(QR::GetQuad(0)->m_afY[2], 42.0f);
        EXPECT_EQ(QR::GetQuad(0)->m_afX[1] - QR::GetQuad(0)->m_afX[0], 10.0f);
        EXPECT_EQ(QR::GetQuad(0)->m_auColour[0], 0xFF00FF00u);
        EXPECT_EQ(QR::GetQuad(0)->m_iTextureIndex, TO::GetFontTextureIndex());
    }
}

TEST_F(Tolva_TextOutputTest, ACharacterSamplesItsGridCellOneTexelIn)
{
    struct Case
    {
        char const* szText;
        int iColumn;
        int iRow;
    };
    // Column and row are the low and high four bits of the character code: A is 65 = 4 * 16 + 1.
    // Codes above 127 must be read as unsigned, as 0xE9 is 233 = 14 * 16 + 9.
    Case const axCases[] = {{"A", 1, 4}, {"~", 14, 7}, {"\xE9", 9, 14}, {"\xFF", 15, 15}};
    for (Case const& rxCase : axCases)
    {
        QR::Test_SetCapture(true);
        TO::Print(0, 0, 0xFFFFFFFFu, 0, "%s", rxCase.szText);
        ASSERT_NE(QR::GetQuad(0), nullptr) << rxCase.szText;
        QR::Quad const& rxQuad = *QR::GetQuad(0);
        // Grid cells are 16 texels wide in a 256-texel texture, and one texel is skipped at the
        // edge: A starts at u = 17 / 256.
        EXPECT_FLOAT_EQ(rxQuad.m_afU[0], (rxCase.iColumn * 16 + 1) / 256.0f) << rxCase.szText;
        EXPECT_FLOAT_EQ(rxQuad.m_afV[0], (rxCase.iRow * 16 + 1) / 256.0f) << rxCase.szText;
        EXPECT_FLOAT_EQ(rxQuad.m_afU[2] - rxQuad.m_afU[0], 10.0f / 256.0f);
        EXPECT_FLOAT_EQ(rxQuad.m_afV[2] - rxQuad.m_afV[0], 14.0f / 256.0f);
    }
    // Capture is emptied first, so that a null quad 0 can only come from the disabled text.
    QR::Test_SetCapture(true);
    TO::SetDisableText(true);
    TO::Print(0, 0, 0xFFFFFFFFu, 0, "A");
    EXPECT_EQ(QR::GetQuad(0), nullptr) << "disabled text draws nothing";
}

TEST_F(Tolva_TextOutputTest, MeasuringAndTrimmingWorkInCells)
{
    EXPECT_EQ(TO::WidthOfString("ABC", 0), 3.0f);
    EXPECT_EQ(TO::WidthOfString("ABC", 0x4), 3.0f) << "no small font loaded: cells";
    EXPECT_EQ(TO::WidthOfString(nullptr, 0), 0.0f);
    // Lines are newlines plus one, so the empty line after a closing newline counts too.
    EXPECT_EQ(TO::HeightOfString("A\nB\n", 0), 3);
    EXPECT_EQ(TO::HeightOfString(nullptr, 0), 0);
    // The length is that of the formatted text with its terminator: 0 + 1 and 4 + 1.
    EXPECT_EQ(TO::LengthOfString("%s", ""), 1);
    EXPECT_EQ(TO::LengthOfString("%d", 1234), 5);
    float fX = 25.0f;
    float fY = 28.0f;
    TO::ConvertPixelsToPrintCoords(fX, fY);
    EXPECT_EQ(fX, 2.5f);
    EXPECT_EQ(fY, 2.0f);

    struct Case
    {
        char const* szText;
        float fWidth;
        bool bEllipsis;
        bool bFits;
        char const* szAfter;
    };
    // The ellipsis counts towards the width: 5 cells leave two letters and three dots. At width 0
    // one letter still stays, and the answer is false. False also comes back for a text too short
    // to cut, even when it fits, so it does not always mean too wide.
    Case const axCases[] = {
        {"ABCDEF", 4, false, true, "ABCD"},
        {"ABCDEF", 5, true, true, "AB..."},
        {"ABCDEF", 6, true, true, "ABCDEF"},
        {"ABCDEF", 0, false, false, "A"},
        {"ABCDEF", 0, true, false, "A..."},
        {"ABC", 10, true, false, "ABC"},   // too short to cut
        {"A", 10, false, false, "A"},
    };
    for (Case const& rxCase : axCases)
    {
        char acText[32];
        std::strcpy(acText, rxCase.szText);
        EXPECT_EQ(TO::TrimStringToWidth(acText, rxCase.fWidth, 0, rxCase.bEllipsis), rxCase.bFits)
            << rxCase.szText << " to " << rxCase.fWidth;
        EXPECT_STREQ(acText, rxCase.szAfter) << rxCase.szText << " to " << rxCase.fWidth;
    }
}
} // namespace Tolva_Text_Output_Test

namespace Tolva_Text_Output_Test
{
TEST_F(Tolva_TextOutputTest, TheSmallFontPrintsThroughTheFontSystemOnceLoaded)
{
    Tolva_Font_System::Test_Reset();
    Tolva_Font_System::Initialise();
    TO::LoadFonts();
    EXPECT_EQ(TO::GetSmallFontHandle(), -1) << "no tools font archive in the test's content";
    // Already loaded (from any archive): LoadFonts only takes its handle.
    Tolva_Font_System::StoreFontDetails(Tolva_Font_TestFont::MakeTestFont(false));
    ASSERT_EQ(Tolva_Font_TestSupport::Store({Tolva_Font_TestSupport::DensePage(32, 126, 5.0f)}, "\\fonts\\Arial_9"), 1);
    Tolva_Font_System::GetFont_Internal(1)->m_fCellHeight = 12.0f;
    TO::LoadFonts();
    EXPECT_EQ(TO::GetSmallFontHandle(), 1);

    // Four glyphs of 5 pixels make 20 pixels, reported in 10-pixel cells as 2.
    EXPECT_FLOAT_EQ(TO::WidthOfString("ABCD", 0x4), 2.0f) << "20 pixels of the small font";
    EXPECT_FLOAT_EQ(TO::WidthOfString("ABCD", 0), 4.0f);
    QR::Test_SetCapture(true);
    TO::Print(10, 1, 0xFFFFFFFFu, 0x4 | 0x1, "ABCD");
    EXPECT_EQ(QR::GetQuad(0), nullptr) << "no grid cells";
    ASSERT_EQ(QR::GetVertexBufferPosition(), 4u) << "four glyph quads";
    // Right-aligned at cell 10: 2 cells left of x = 100 pixels.
    EXPECT_NEAR((QR::GetVertices()[0].m_fX + 1.0f) * 320.0f, 80.0f, 1e-3f);
    // Vertices run from -1 to 1 with y upwards, so y is flipped before scaling by half the height:
    // row 1 is pixel 14.
    EXPECT_NEAR((1.0f - QR::GetVertices()[0].m_fY) * 240.0f, 14.0f, 1e-3f);
    // The fixture does not touch the font system, so this test must put it back itself.
    Tolva_Font_System::Shutdown();
    Tolva_Font_System::Test_Reset();
}
} // namespace Tolva_Text_Output_Test
