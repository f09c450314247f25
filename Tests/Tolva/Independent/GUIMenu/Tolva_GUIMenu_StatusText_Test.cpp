// The status text: the first entry that holds for its variable, its record
// by version and its damaged forms, copies appending entries, and drawing
// (nothing without a match or at scale 0).
#include "Tests/Tolva/Independent/GUIMenu/Tolva_TestMenuTextFixture.h"
#include "Tests/Tolva/Independent/Interface/Tolva_CommandConsole_TestSupport.h"
#include "Tests/Tolva/Independent/Rendering/Tolva_Font_TestFont.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_HashedLocalisedText.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_StatusText.h"
#include "Tolva/Independent/RUVO/Renderers/Quad/Tolva_RUVO_QuadRenderer.h"
#include "Tolva/Independent/RUVO/Tolva_Viewport.h"
#include "Tolva/Independent/Rendering/Tolva_Font_System.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <vector>

namespace tolva_guimenu_statustext_test
{
using namespace Tolva_TestMenuRecords;
using Status = Tolva_GUIMenu_Element_StatusText;
using Rect = Tolva_Bounding_Rectangle;
using QR = Tolva_RUVO_QuadRenderer;
using FS = Tolva_Font_System;

// Entries and the stored page must share this hash, or an entry's text is not found.
constexpr unsigned int kuPage = 0x12345u;

// All entries share one colour, so the tests tell them apart by text ID.
Status::Entry Entry(unsigned int uCondition, int iCompare, unsigned int uTextID)
{
    Status::Entry xEntry;
    xEntry.uCondition = uCondition;
    xEntry.iCompareValue = iCompare;
    xEntry.uPageHash = kuPage;
    xEntry.uTextID = uTextID;
    xEntry.xColour = Tolva_RGBA(1.0f, 0.5f, 0.25f, 1.0f);
    return xEntry;
}

// Stores a page with two texts of different length, so the number of glyphs drawn tells which one
// was shown.
class GUIMenuStatusTextTest : public MenuTextFixture
{
protected:
    void SetUp() override
    {
        MenuTextFixture::SetUp();
        Tolva_CommandConsole::AddVar(L"Test.Level", &m_iLevel);
        auto* pxPage = new Tolva_HashedLocalisedText_Page(4, 64);
        // Lengths include the closing zero: 3 for the two letters of "On", 6 for the five of
        // "Other".
        wchar_t* pwcOn = pxPage->AllocateChars(3);
        wcscpy(pwcOn, L"On");
        pxPage->AddString(1, pwcOn);
        wchar_t* pwcOther = pxPage->AllocateChars(6);
        wcscpy(pwcOther, L"Other");
        pxPage->AddString(2, pwcOther);
        ASSERT_TRUE(Tolva_HashedLocalisedText::StorePage(kuPage, pxPage, true));
    }
    // One drawn item for each letter: 2 for text 1 and 5 for text 2.
    static size_t Glyphs(Status& rxStatus) { return Draw(rxStatus).size(); }
    int m_iLevel = 0;
};

TEST_F(GUIMenuStatusTextTest, TheFirstEntryThatHoldsForTheVariableIsShownAndNoMatchShowsNothing)
{
    Status xStatus;
    // The first entry wants the variable equal to 0, the second holds for any value. At 0 both
    // hold and the first wins with text 1; at 3 or -1 only the second is left, so their order
    // matters.
    ASSERT_TRUE(ReadWhole(xStatus, OldStatusTextRecord(5, {Entry(1, 0, 1), Entry(0, 0, 2)}), 5));
    xStatus.SetUnscaledLocalBounds(Rect(0.0f, 0.0f, 200.0f, 20.0f));
    xStatus.SetVirtualScreenRect(Rect(0.0f, 0.0f, 200.0f, 20.0f));
    struct Case
    {
        int iLevel;
        unsigned int uTextID;
        size_t uGlyphs;
    } const axCases[] = {{0, 1, 2}, {3, 2, 5}, {-1, 2, 5}};
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.iLevel);
        m_iLevel = rxCase.iLevel;
        // The entry is chosen in Update, not when the variable changes or when drawing, so each
        // new level needs one.
        xStatus.Update(0.0f);
        EXPECT_EQ(xStatus.GetCurrentTextID(), rxCase.uTextID);
        EXPECT_EQ(xStatus.GetCurrentColour().g, 0.5f);
        EXPECT_EQ(Glyphs(xStatus), rxCase.uGlyphs);
    }
    // The entries' conditions, and none holding.
    struct ConditionCase
    {
        unsigned int uCondition;
        int iLevel;
        bool bMatch;
    } const axConditions[] = {{2, 1, true}, {2, 0, false}, {3, 0, true}, {4, -1, true}, {5, 1, false}, {6, 0, false}, {6, 2, true}, {7, 9, true}};
    // Every row compares the level with 0. On an equal value condition 3 holds, while 2 and 6 do
    // not; 4 holds below it, and 5 fails above it.
    for (ConditionCase const& rxCase : axConditions)
    {
        SCOPED_TRACE(rxCase.uCondition);
        EXPECT_EQ(Entry(rxCase.uCondition, 0, 1).Matches(rxCase.iLevel), rxCase.bMatch);
    }
    Status xNone;
    // Text 1, shown only when the variable equals 5. With the level at 0 nothing holds, and the
    // current text ID becomes 0.
    xNone.AddTextInfo(kuPage, 1, 1, 5, Tolva_RGBA(1.0f, 1.0f, 1.0f, 1.0f));
    xNone.m_xVariable.SetName("Test.Level");
    m_iLevel = 0;
    xNone.Update(0.0f);
    EXPECT_EQ(xNone.GetCurrentTextID(), 0u);
    EXPECT_EQ(Glyphs(xNone), 0u);
    // A scale of 0 prints nothing.
    m_iLevel = 5;
    // Now 5 equals 5 and the entry is chosen, so the text is no longer missing for want of a match
    // when the scale goes to 0.
    xNone.Update(0.0f);
    xNone.SetFontScale(0.0f);
    EXPECT_EQ(Glyphs(xNone), 0u);
}

TEST_F(GUIMenuStatusTextTest, OldRecordsUseThePageMenuAndCopiesAppendTheirEntries)
{
    Status xOld;
    ASSERT_TRUE(ReadWhole(xOld, OldStatusTextRecord(0, {Entry(1, 0, 1), Entry(0, 0, 2), Entry(0, 0, 3)}), 0));
    ASSERT_EQ(xOld.GetTextEntryCount(), 3u);
    // Version 0 entries carry no page of their own; the kuPage set by Entry is lost, and the
    // reader puts in the menu page.
    EXPECT_EQ(xOld.GetTextEntry(0)->uPageHash, Status::kuMenuPageHash);
    EXPECT_EQ(xOld.GetFontNameHash(), Tolva_GetHashID("\\fonts\\Plain"));
    Status xTwo;
    xTwo.AddTextInfo(kuPage, 8, 0, 0, Tolva_RGBA());
    xTwo.AddTextInfo(kuPage, 9, 0, 0, Tolva_RGBA());
    // Copy keeps the two entries already there and adds the three after them, so the text IDs run
    // 8, 9, 1, 2, 3.
    xTwo.Copy(&xOld);
    ASSERT_EQ(xTwo.GetTextEntryCount(), 5u);
    EXPECT_EQ(xTwo.GetTextEntry(0)->uTextID, 8u);
    EXPECT_EQ(xTwo.GetTextEntry(4)->uTextID, 3u);
    // Swapping the ends gives 3, 9, 1, 2, 8.
    xTwo.SwapTextEntries(0, 4);
    xTwo.SwapTextEntries(0, 5); // out of range: nothing
    // Index 7 is past the five entries and changes nothing. Removing index 1 then takes out 9 and
    // closes the gap, leaving 3, 1, 2, 8.
    xTwo.RemoveTextInfo(7);
    xTwo.RemoveTextInfo(1);
    EXPECT_EQ(xTwo.GetTextEntryCount(), 4u);
    EXPECT_EQ(xTwo.GetTextEntry(0)->uTextID, 3u);
    EXPECT_EQ(xTwo.GetTextEntry(5), nullptr);
    // What it writes reads back the same.
    Bytes const xWritten = Written([&](Tolva_Chunk_Stream& rxOut) { xTwo.WriteToChunkStream(rxOut, "Again"); });
    Status xAgain;
    ASSERT_TRUE(ReadWhole(xAgain, xWritten, Status::kuNewestVersion));
    EXPECT_EQ(xAgain.GetTextEntryCount(), 4u);
    // The last entry is still 8, so the order left by the swap and the removal survives the
    // record.
    EXPECT_EQ(xAgain.GetTextEntry(3)->uTextID, 8u);
}

TEST_F(GUIMenuStatusTextTest, EntryCountsPastTheBytesAndCutOrNewerRecordsAreRefused)
{
    Bytes xCut = OldStatusTextRecord(5, {Entry(1, 0, 1)});
    xCut.resize(xCut.size() - 10); // inside the entry
    // The first count claims over 16 million entries with the bytes of one. The second claims 3
    // entries of 32 bytes, 96 in all, where only 64 were written.
    struct Case
    {
        char const* szName;
        Bytes xBytes;
        unsigned int v;
    } const axCases[] = {
        {"count past the bytes", OldStatusTextRecord(5, {Entry(1, 0, 1)}, 0x01000000u), 5},
        {"a version 0 count of 32-byte entries", OldStatusTextRecord(0, {Entry(1, 0, 1), Entry(1, 0, 1)}, 3), 0},
        {"cut", xCut, 5},
        {"newer version", OldStatusTextRecord(5, {}), 6},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        Status xStatus;
        EXPECT_FALSE(ReadWhole(xStatus, rxCase.xBytes, rxCase.v));
        // A refused record leaves no entries behind, even when the failure comes partway through.
        EXPECT_EQ(xStatus.GetTextEntryCount(), 0u);
    }
    // The count must be checked against the bytes left and reported, not just run into the end of
    // the data.
    EXPECT_TRUE(Tolva_CommandConsole_TestSupport::StoredLinesContain("entries are past the bytes left"));
}
} // namespace tolva_guimenu_statustext_test
