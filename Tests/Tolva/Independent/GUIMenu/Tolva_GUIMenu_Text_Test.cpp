// The text element: its record by version and its damaged forms, the page
// reading and writing it as a child, shortening and fitting, scrolling, the
// narrowed hit test, the effect's restart and population. Drawing is read
// back from the quad renderer with the printing tests' font (glyphs 10
// pixels wide).
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tests/Tolva/Independent/GUIMenu/Tolva_TestMenuTextFixture.h"
#include "Tests/Tolva/Independent/Interface/Tolva_CommandConsole_TestSupport.h"
#include "Tests/Tolva/Independent/Rendering/Tolva_Font_TestFont.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_HashedLocalisedText.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Menu_Page.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Text.h"
#include "Tolva/Independent/RUVO/Renderers/Quad/Tolva_RUVO_QuadRenderer.h"
#include "Tolva/Independent/RUVO/Tolva_Viewport.h"
#include "Tolva/Independent/Rendering/Tolva_DF_Font_Settings.h"
#include "Tolva/Independent/Rendering/Tolva_Font_Special_Effects.h"
#include "Tolva/Independent/Rendering/Tolva_Font_System.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace tolva_guimenu_text_test
{
using namespace Tolva_TestMenuRecords;
using Text = Tolva_GUIMenu_Element_Text;
using Rect = Tolva_Bounding_Rectangle;
using QR = Tolva_RUVO_QuadRenderer;
using FS = Tolva_Font_System;

constexpr unsigned int kuPage = 0x0033155Fu;
// The dot has code 46 and 46 % 16 is 14, so this is (14 * 16 + 4) / 256 = 0.890625, which a float
// holds exactly; EndsWithDots can therefore compare with ==. Only the column of the glyph is in
// the value, and 'A' (65, column 1) gives another one.
constexpr float kfDotU = static_cast<float>((46 % 16) * 16 + 4) / 256.0f; // '.'

class GUIMenuTextTest : public MenuTextFixture
{
protected:
    void SetUp() override
    {
        MenuTextFixture::SetUp();
        // Scrolling advances by frame number, so each test starts from a known frame; the
        // scrolling test counts up from 10 and its second draw is in frame 11.
        Tolva_TimersTestAccess::SetFrameNumber(10);
    }
    // A text of the test font in a box at (0, 0) of width x 20.
    static void Place(Text& rxText, float fWidth, wchar_t const* pwcText)
    {
        rxText.SetFontByName("\\fonts\\Plain");
        rxText.SetUnscaledLocalBounds(Rect(0.0f, 0.0f, fWidth, 20.0f));
        // The local bounds and the virtual screen rectangle get the same values, so text
        // coordinates and drawn pixels agree and a glyph width of 10 can be compared with fWidth
        // directly.
        rxText.SetVirtualScreenRect(Rect(0.0f, 0.0f, fWidth, 20.0f));
        rxText.SetText(pwcText);
    }
    // Looks at the last quad and the third from the end by their texture column. The size is
    // tested first, because size() - 3 is unsigned and would wrap for a shorter list.
    static bool EndsWithDots(std::vector<Tolva_Font_TestFont::PixelQuad> const& rxQuads)
    {
        return rxQuads.size() >= 3 && rxQuads.back().fU == kfDotU && rxQuads[rxQuads.size() - 3].fU == kfDotU;
    }
};

TEST_F(GUIMenuTextTest, RecordsOfEveryVersionReadTheirFieldsAndTheOldOnesGainTheirFlags)
{
    // One row for each side of a change in the format. Up to version 4 the stored flags 0x4 come
    // back as 0x84, that is with 0x80 added; from version 5 they come back unchanged. Version 20
    // gives the scroll flags 0x11, and 17 and 19 give the same value with 0x8 added, 0x19.
    struct Case
    {
        unsigned int v;
        unsigned int uFlagsRead;  // render flags after reading (stored 0x4)
        float fScrollSpeed;
        unsigned int uScrollFlags;
        bool bText;               // the literal text "Hi" kept
    };
    Case const axCases[] = {
        {0, 0x8080, 0.0f, 0x1, true},   // no flags stored: the default gains 0x80
        {3, 0x84, 0.0f, 0x1, true},
        {4, 0x84, 0.0f, 0x1, true},     // UTF-16 text: never shortened
        {5, 0x4, 3.0f, 0x1, true},
        {6, 0x4, 3.0f, 0x1, false},     // from v6 only an id is stored
        {17, 0x4, 3.0f, 0x19, false},   // wrap-around added
        {19, 0x4, 3.0f, 0x19, false},
        {20, 0x4, 3.0f, 0x11, false},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.v);
        // Only the version, the text and the flags are set here; the scale 2, offset 5 and scroll
        // speed 3 expected below come with the record helper.
        OldText xOld;
        xOld.v = rxCase.v;
        xOld.xText = L"Hi";
        xOld.uFlags = 0x4;
        Text xText;
        // A failed ASSERT leaves the whole test, not just this round of the loop, so the versions
        // after a failed one are not tried.
        ASSERT_TRUE(ReadWhole(xText, OldTextRecord(xOld), rxCase.v));
        EXPECT_EQ(xText.GetTextRenderFlags(), rxCase.uFlagsRead);
        EXPECT_EQ(xText.GetScrollSpeed(), rxCase.fScrollSpeed);
        EXPECT_EQ(xText.GetScrollFlags(), rxCase.uScrollFlags);
        // GetText returns null when there is no literal text, and a wstring must not be built from
        // a null pointer, so null is turned into an empty string before comparing.
        EXPECT_EQ(xText.GetText() ? std::wstring(xText.GetText()) : std::wstring(), rxCase.bText ? L"Hi" : L"");
        EXPECT_EQ(xText.GetFontNameHash(), Tolva_GetHashID("\\fonts\\Plain"));
        // A record too old to hold a field leaves it at its default: version 0 has no scale and
        // keeps 1, and the rows below version 10 have no offset and keep 0.
        EXPECT_EQ(xText.GetFontScale(), rxCase.v >= 1 ? 2.0f : 1.0f);
        EXPECT_EQ(xText.GetOffsetX(), rxCase.v >= 10 ? 5.0f : 0.0f);
    }
    // A text id replaces the text; of six tag pairs the first four are kept.
    OldText xOld;
    xOld.v = 20;
    xOld.uTextID = 77;
    xOld.axTags = {{1, 0xFF0000FF}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}};
    Text xText;
    ASSERT_TRUE(ReadWhole(xText, OldTextRecord(xOld), 20));
    EXPECT_EQ(xText.GetTextID(), 77u);
    ASSERT_NE(xText.GetTaggedTextColours(), nullptr);
    // Index 3 is the last of the four pairs kept. Tags and colours are in two arrays with the same
    // index, so pair {1, 0xFF0000FF} is m_auTags[0] and m_auColours[0].
    EXPECT_EQ(xText.GetTaggedTextColours()->m_auTags[3], 4u);
    EXPECT_EQ(xText.GetTaggedTextColours()->m_auColours[0], 0xFF0000FFu);
    // What it writes reads back the same.
    Bytes const xWritten = Written([&](Tolva_Chunk_Stream& rxOut) { xText.WriteToChunkStream(rxOut, "Again"); });
    Text xAgain;
    // Writing produces the newest format whatever version the element was read from, so the second
    // read is given kuNewestVersion and not a number.
    ASSERT_TRUE(ReadWhole(xAgain, xWritten, Text::kuNewestVersion));
    EXPECT_EQ(xAgain.GetTextID(), 77u);
    // Rotation, scroll pause and print switch were not checked on xText, so these lines cover both
    // passes: a value lost in the first read or in the writing would show here.
    EXPECT_EQ(xAgain.GetRotation(), 0.25f);
    EXPECT_EQ(xAgain.GetScrollPause(), 4.0f);
    EXPECT_TRUE(xAgain.GetPrintSwitch());
    EXPECT_EQ(xAgain.GetTaggedTextColours()->m_auTags[0], 1u);
}

TEST_F(GUIMenuTextTest, CountsPastTheBytesAndCutOrNewerRecordsAreRefusedAndLongTextsKeep1023Characters)
{
    OldText xLength;
    xLength.v = 4;
    xLength.xText = L"Hi";
    // The record holds a text of two characters but claims 0x10000000 of them. The count has to be
    // compared with the bytes left before it is used; the tag count below is the same case for the
    // list of pairs.
    xLength.uStoredLength = 0x10000000u;
    OldText xTags;
    xTags.v = 20;
    xTags.axTags = {{1, 1}};
    xTags.uTagCount = 0x08000000u;
    OldText xWhole;
    Bytes xCut = OldTextRecord(xWhole);
    // Everything up to the last two bytes is intact, so the reader gets nearly to the end before
    // it fails, and even then the whole read must answer false.
    xCut.resize(xCut.size() - 2);
    struct Case
    {
        char const* szName;
        Bytes xBytes;
        // The version is given to the reader apart from the bytes. The intact record can therefore
        // be offered as version 21 with no byte changed, and the number alone causes the refusal.
        unsigned int v;
    } const axCases[] = {
        {"text length past the bytes", OldTextRecord(xLength), 4},
        {"tag count past the bytes", OldTextRecord(xTags), 20},
        {"cut", xCut, 20},
        {"newer version", OldTextRecord(xWhole), 21},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        Text xText;
        EXPECT_FALSE(ReadWhole(xText, rxCase.xBytes, rxCase.v));
    }
    EXPECT_TRUE(Tolva_CommandConsole_TestSupport::StoredLinesContain("past the bytes left"));
    // 1,500 characters: the first 1,023 are kept, the rest skipped.
    OldText xLong;
    // Version 5 is the newest one that still stores a literal text, as the table of the test above
    // shows, so a long text is tried with it.
    xLong.v = 5;
    xLong.xText = std::wstring(1500, L'x');
    Text xText;
    ASSERT_TRUE(ReadWhole(xText, OldTextRecord(xLong), 5));
    EXPECT_EQ(std::wstring(xText.GetText()).size(), Text::kuMaxStoredChars);
    // The speed shows that the other fields are still read from their right place after 1500 -
    // 1023 = 477 characters were passed over.
    EXPECT_EQ(xText.GetScrollSpeed(), 3.0f);
}

TEST_F(GUIMenuTextTest, APageReadsItsTextChildrenAndWritesThemBack)
{
    Tolva_GUIMenu_Menu_Page xPage;
    // Allocated with new because the page takes the text over when it is added; the test does not
    // delete it.
    Text* pxText = new Text();
    pxText->SetTextID(Tolva_GetHashID("TITLE"));
    pxText->SetID(42);
    xPage.AddToThisContainer(pxText);
    Bytes const xWritten = Written([&](Tolva_Chunk_Stream& rxOut) { xPage.WriteToChunkStream(rxOut, "Page"); });
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(xWritten.data()), static_cast<unsigned int>(xWritten.size()));
    Tolva_RecordReader xReader(xIn);
    Tolva_GUIMenu_Menu_Page xRead;
    ASSERT_TRUE(xRead.ReadFromChunkStream(xReader, nullptr, Tolva_GUIMenu_Menu_Page::kuNewestRecordVersion));
    ASSERT_EQ(xRead.GetNumContainerItems(), 1u);
    // The type is asserted before the static_cast below, which would be undefined for a child of
    // another class.
    ASSERT_EQ(xRead.GetContainerItem(0)->GetType(), Text::kuType);
    EXPECT_EQ(static_cast<Text*>(xRead.GetContainerItem(0))->GetTextID(), Tolva_GetHashID("TITLE"));
    EXPECT_EQ(xRead.GetContainerItem(0)->GetID(), 42u);
    // A child text of a version this reader does not know, or cut short,
    // stops the reading of its page with a console line.
    Bytes const xText = OldTextRecord(OldText());
    // The first pair has a version that is too new with all its bytes, the second a known version
    // with five bytes missing, so each case has one reason to fail.
    for (auto const& rxCase : {std::make_pair(21u, xText.size()), std::make_pair(20u, xText.size() - 5)})
    {
        Bytes const xChildren = Written([&](Tolva_Chunk_Stream& rxOut) {
            // A child list made by hand: the count 1, then the version, the type and the record of
            // the child. The page's own writer could not produce these cases, since it writes
            // whole records of the newest version.
            rxOut << 1u << rxCase.first << Text::kuType;
            rxOut.Write(static_cast<unsigned int>(rxCase.second), xText.data());
        });
        Tolva_Chunk_Memory_Stream xChildIn(static_cast<void const*>(xChildren.data()), static_cast<unsigned int>(xChildren.size()));
        Tolva_RecordReader xChildReader(xChildIn);
        Tolva_GUIMenu_Menu_Page xParent;
        EXPECT_FALSE(Tolva_GUIMenu_Root::ReadAllChildObjects(xChildReader, &xParent));
    }
    EXPECT_TRUE(Tolva_CommandConsole_TestSupport::StoredLinesContain("a version this reader does not know"));
    EXPECT_TRUE(Tolva_CommandConsole_TestSupport::StoredLinesContain("type 1002 is damaged or cut short"));
}

TEST_F(GUIMenuTextTest, ATooWideTextEndsInDotsUnlessItIsLongerThanTheBuffer)
{
    wchar_t awcOut[128];
    // Eight glyphs are 80 pixels, more than 75. Four letters and three dots are 70 and fit; five
    // letters and the dots would be 80 again. At 5 pixels not even one dot fits, yet the three
    // dots are still written. The tag between U+E001 and U+E002 must not be cut in the middle, or
    // its rest would remain as text.
    struct Case
    {
        char const* szName;
        std::wstring xText;
        float fWidth;
        std::wstring xShown;
    } const axCases[] = {
        // Two characters go at the first cut: one for the cut, one for the copy.
        {"a little too wide", L"ABCDEFGH", 75.0f, L"ABCD..."},
        {"nothing fits", L"ABCDEFGH", 5.0f, L"..."},
        {"an inline tag at the end goes whole", std::wstring(L"ABCDEFGH") + L'\xE001' + L"c1" + L'\xE002', 75.0f, L"ABCD..."},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        // TrimAndAddElipses is static and is given no font, so it measures with the one that is
        // current in the font system; that has to be set before the call.
        FS::SetFont(0);
        Text::TrimAndAddElipses(awcOut, 128, rxCase.xText.c_str(), rxCase.fWidth, 0.0f, 1.0f, 0.0f);
        EXPECT_EQ(std::wstring(awcOut), rxCase.xShown);
    }
    // 127 characters are shortened; 128 are drawn as they are.
    Text xShort;
    // 127 characters and the terminator fill a buffer of 128 exactly. At 10 pixels each they are
    // 1,270 pixels wide in a box of 100, so the width is never the reason for not shortening.
    Place(xShort, 100.0f, std::wstring(127, L'A').c_str());
    xShort.SetTextRenderFlags(0);
    EXPECT_TRUE(EndsWithDots(Draw(xShort)));
    Text xLong;
    Place(xLong, 100.0f, std::wstring(128, L'A').c_str());
    xLong.SetTextRenderFlags(0);
    std::vector<Tolva_Font_TestFont::PixelQuad> const xQuads = Draw(xLong);
    // EndsWithDots also answers false for an empty list, so without this line a text that was not
    // drawn at all would pass the next check.
    ASSERT_FALSE(xQuads.empty());
    EXPECT_FALSE(EndsWithDots(xQuads));
    // The default flags (0x80) never shorten.
    Text xDefault;
    Place(xDefault, 100.0f, std::wstring(20, L'A').c_str());
    EXPECT_FALSE(EndsWithDots(Draw(xDefault)));
}

TEST_F(GUIMenuTextTest, ShrinkingScalesTheTextToTheBoxOrToNothingWhenTheOffsetLeavesNoRoom)
{
    struct Case
    {
        char const* szName;
        // The text is 100 pixels wide and the box 50, which gives the factor 0.5: a glyph of 10 x
        // 16 becomes 5 x 16 with the width alone and 5 x 8 with both. An offset of 60 leaves 50 -
        // 60 = -10 pixels, and the scale stops at 0 and does not turn negative.
        unsigned int uFlags;
        float fOffset;
        float fGlyphWidth;  // drawn width of one glyph
        float fGlyphHeight;
    } const axCases[] = {
        {"bit 30: the width only", Text::kuFlagShrinkWidth, 0.0f, 5.0f, 16.0f},
        {"bit 31: both", Text::kuFlagShrinkBoth, 0.0f, 5.0f, 8.0f},
        {"bit 31, narrower than the offset", Text::kuFlagShrinkBoth, 60.0f, 0.0f, 0.0f},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        Text xText;
        Place(xText, 50.0f, L"ABCDEFGHIJ"); // 100 pixels in a 50 pixel box
        xText.SetTextRenderFlags(rxCase.uFlags);
        xText.SetOffsets(rxCase.fOffset, 0.0f);
        std::vector<Tolva_Font_TestFont::PixelQuad> const xQuads = Draw(xText);
        for (Tolva_Font_TestFont::PixelQuad const& rxQuad : xQuads)
        {
            EXPECT_NEAR(rxQuad.fW, rxCase.fGlyphWidth, 0.01f);
            EXPECT_NEAR(rxQuad.fH, rxCase.fGlyphHeight, 0.01f);
        }
        // The loop above checks nothing when no quads came back, so the count makes sure that
        // glyphs were measured. For scale 0 both an empty list and quads without size are
        // accepted.
        if (rxCase.fGlyphWidth > 0.0f)
            EXPECT_GE(xQuads.size(), 9u);
    }
}

TEST_F(GUIMenuTextTest, ScrollingStepsOnceAFrameWaitsItsPauseAndRestsAsItsFlagsSay)
{
    Text xText;
    Place(xText, 50.0f, L"ABCDEFGHIJ"); // 50 pixels longer than its box
    xText.SetScrollSpeed(10.0f);
    xText.SetScrollFlags(0); // once to the end
    // With frames of one second, a speed of 10 moves the text 10 pixels a frame. The second text
    // below relies on the same frame time.
    Tolva_TimersTestAccess::SetFrameTime(1.0f);
    Draw(xText); // the first draw only starts it
    EXPECT_TRUE(xText.IsScrolling());
    EXPECT_EQ(xText.GetScrollOffset(), 0.0f);
    Tolva_TimersTestAccess::SetFrameNumber(11);
    Draw(xText);
    Draw(xText); // the same frame: no second step
    EXPECT_EQ(xText.GetScrollOffset(), 10.0f);
    // The offset reaches 50, the 100 pixels of text less the 50 of the box, in frame 15. The four
    // frames after that show that it neither runs past the end nor starts again.
    for (unsigned int u = 12; u < 20; ++u)
    {
        Tolva_TimersTestAccess::SetFrameNumber(u);
        Draw(xText);
    }
    EXPECT_EQ(xText.GetScrollOffset(), 50.0f); // rests at the end

    // Back and forth with a 2 second pause: waits at the start, goes, turns, comes back and rests.
    Text xBounce;
    Place(xBounce, 50.0f, L"ABCDEFGHIJ");
    xBounce.SetScrollSpeed(25.0f);
    xBounce.SetScrollPause(2.0f);
    xBounce.SetScrollFlags(Text::kuScrollBackAndForth);
    std::vector<float> axOffsets;
    // Ten draws, each in a frame of its own, since a second draw in the same frame would not move
    // the text. Frame 30 starts it, 33 and 34 move it to the end, and 37 and 38 bring it back.
    for (unsigned int u = 30; u < 40; ++u)
    {
        Tolva_TimersTestAccess::SetFrameNumber(u);
        Draw(xBounce);
        axOffsets.push_back(xBounce.GetScrollOffset());
    }
    // Start, two paused seconds, 25 and 50 (the end), two paused seconds,
    // 25 back and the start, where it stays.
    std::vector<float> const axExpected = {0.0f, 0.0f, 0.0f, 25.0f, 50.0f, 50.0f, 50.0f, 25.0f, 0.0f, 0.0f};
    // The floats can be compared exactly, because steps of 25 pixels are whole numbers and add up
    // without rounding.
    EXPECT_EQ(axOffsets, axExpected);
}

TEST_F(GUIMenuTextTest, TheHitTestIsNarrowedToTheText)
{
    Text xText;
    Place(xText, 200.0f, L"AB"); // 20 pixels wide
    // The 20 pixels of text lie at 180 to 200 when aligned right, at 90 to 110 when centred and at
    // 0 to 20 otherwise. Each point tested is inside the box, so only the narrowing to the text
    // can refuse it.
    xText.SetTextRenderFlags(Text::kuFlagRightAlign);
    EXPECT_FALSE(xText.ContainsPos(Tolva_Vector_2(100.0f, 10.0f)));
    EXPECT_TRUE(xText.ContainsPos(Tolva_Vector_2(190.0f, 10.0f)));
    xText.SetTextRenderFlags(Text::kuFlagCentreX);
    EXPECT_TRUE(xText.ContainsPos(Tolva_Vector_2(100.0f, 10.0f)));
    EXPECT_FALSE(xText.ContainsPos(Tolva_Vector_2(20.0f, 10.0f)));
    xText.SetTextRenderFlags(0);
    EXPECT_TRUE(xText.ContainsPos(Tolva_Vector_2(5.0f, 10.0f)));
    EXPECT_FALSE(xText.ContainsPos(Tolva_Vector_2(190.0f, 10.0f)));
}

TEST_F(GUIMenuTextTest, TheEffectRestartsOnlyForAnotherTextAndPopulationSetsOrClearsTheText)
{
    Text xText;
    Place(xText, 200.0f, L"Ready");
    xText.SetEnableSpecialEffects(true);
    Tolva_Font_Special_Effects& rxEffect = *xText.GetSpecialEffects();
    // Started by hand, as this test draws nothing; IsRunning then shows whether SetText stopped
    // the effect.
    rxEffect.Start();
    xText.SetText(L"READY"); // the same ignoring case
    EXPECT_TRUE(rxEffect.IsRunning());
    xText.SetText(L"Go");
    EXPECT_FALSE(rxEffect.IsRunning()); // stopped: the next draw starts it again

    {
        // The population callbacks are static and are not told which element they fill, so the
        // scoper names it for as long as it lives. All calls to them have to stay inside this
        // block.
        Tolva_GUIMenu_Root::PopulationObjectScoper const xScope(&xText);
        xText.GetStaticPopulationCallback()("Printed");
        EXPECT_EQ(std::wstring(xText.GetText()), L"Printed");
        xText.GetStaticPopulationCallback()(nullptr); // the command failed
        EXPECT_EQ(xText.GetText(), nullptr);
        Tolva_GUIMenu_TextDesc xDesc(Tolva_GetHashID("TITLE"), 0x1234u);
        xDesc.SetScale(0.5f);
        Text::TextPopulationCallback(xDesc);
    }
    EXPECT_EQ(xText.GetTextID(), Tolva_GetHashID("TITLE"));
    EXPECT_EQ(xText.GetTextPageHash(), 0x1234u);
    EXPECT_EQ(xText.GetFontScale(), 0.5f);
}
TEST_F(GUIMenuTextTest, ModifiersInTheRenderStateChangeOnlyThatDraw)
{
    struct Case
    {
        char const* szName;
        unsigned int uType;
        // Draw uses render state 0x2, so a modifier with that bit applies and one with 0x8 does
        // not. Type 7 moves the text, type 11 multiplies the scale (10 pixels * 2 = 20) and type
        // 15 multiplies the alpha.
        unsigned int uStateMask;
        float fValue;
        float fFirstX;      // the first glyph's left edge
        float fGlyphWidth;
        size_t uGlyphs;
    } const axCases[] = {
        {"x offset", 7, 0x2, 30.0f, 30.0f, 10.0f, 2},
        {"font scale factor", 11, 0x2, 2.0f, 0.0f, 20.0f, 2},
        {"another render state", 7, 0x8, 30.0f, 0.0f, 10.0f, 2},
        {"alpha factor 0 in translucency mode 1: nothing drawn", 15, 0x2, 0.0f, 0.0f, 0.0f, 0},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        Text xText;
        Place(xText, 200.0f, L"AB");
        xText.SetTextRenderFlags(0);
        Tolva_GUIMenu_Modifier xModifier;
        xModifier.m_uStateMask = rxCase.uStateMask;
        xModifier.m_uModifyType = rxCase.uType;
        xModifier.SetData(rxCase.fValue);
        xText.AddModifier(xModifier);
        xText.RefreshModifiers(false);
        std::vector<Tolva_Font_TestFont::PixelQuad> const xQuads = Draw(xText);
        // The count is asserted before xQuads[0] is used, and the row that draws nothing expects 0
        // and skips the position checks.
        ASSERT_EQ(xQuads.size(), rxCase.uGlyphs);
        if (!xQuads.empty())
        {
            EXPECT_NEAR(xQuads[0].fX, rxCase.fFirstX, 0.01f);
            EXPECT_NEAR(xQuads[0].fW, rxCase.fGlyphWidth, 0.01f);
        }
        // In the first row the glyph is drawn at 30 while the offset stored in the element is
        // still 0, so the modifier does not pile up from draw to draw.
        EXPECT_EQ(xText.GetOffsetX(), 0.0f); // the element itself keeps its values
    }
}

TEST_F(GUIMenuTextTest, DistanceFieldSettingsAddTheShadowAndOutlinePassesAndAreKeptOnlyForSuchFonts)
{
    ASSERT_TRUE(FS::StoreFontDetails(Tolva_Font_TestFont::MakeTestFont(true)));
    struct Case
    {
        char const* szName;
        bool bShadow;
        bool bSeparate;
        // One pass for the text, plus one for the shadow and one for the separate outline. Each
        // pass prints both glyphs of "AB", so the row with both expects 3 * 2 = 6 quads.
        size_t uPrints;
    } const axCases[] = {
        {"one pass", false, false, 1},
        {"a drop shadow first", true, false, 2},
        {"a separate outline pass", false, true, 2},
        {"both", true, true, 3},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        Text xText;
        Place(xText, 200.0f, L"AB");
        // Place has chosen the plain font, for which CreateDFSettings makes nothing, so the
        // distance field font must be set before the settings are created.
        xText.SetFontByName("\\fonts\\Field");
        xText.CreateDFSettings();
        ASSERT_NE(xText.GetDFSettings(), nullptr);
        xText.GetDFSettings()->m_bDropShadow = rxCase.bShadow;
        xText.GetDFSettings()->m_bSeparateGlowPass = rxCase.bSeparate;
        xText.GetDFSettings()->m_bGlow = true;
        EXPECT_EQ(Draw(xText).size(), 2 * rxCase.uPrints);
        // The font system is left with the element's look (the outline off after its own pass).
        EXPECT_EQ(FS::GetDFFontSettings().m_bGlow, !rxCase.bSeparate);
        EXPECT_FALSE(FS::IsRenderingDropShadow());
    }
    // A plain font makes no settings.
    Text xPlain;
    Place(xPlain, 200.0f, L"AB");
    xPlain.CreateDFSettings();
    EXPECT_EQ(xPlain.GetDFSettings(), nullptr);
}
} // namespace tolva_guimenu_text_test
