// The slot model without storage: slot numbering and sections, the rows of
// the save and load lists, the most recent checkpoints and the play-time text.
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/LoadAndSave/ZT_SaveGame.h"
#include "Project/Tamber4/Game/Independent/LoadAndSave/ZT_SaveGame_Slot.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_ListBox.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Menu_Page.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Page_Neighbours.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_System.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Text.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace zt_savegame_test
{
// Drives the global slot model through its static functions and checks the answers. Nearly every
// query depends on the game mode held in ZT_Settings, so tests switch the mode first, stamp hours
// into slots with SetTime, and then read the list back as slot ids with RowSlots. Slots and
// settings outlive a test, which is why the fixture resets both before and after each one. The
// page test at the end stands outside the fixture: it builds a real page with a list box, resets
// the globals itself, and follows a forced row from the model into the widget.
class ZT_SaveGameModelTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZT_Settings::Test_Reset();
        ZT_SaveGame::Test_Reset();
    }
    void TearDown() override
    {
        ZT_SaveGame::Test_Reset();
        ZT_Settings::Test_Reset();
    }
    // Stamped slots share one year and differ only by hour, so the higher hour is the newer save.
    // The slot lookup is dereferenced unchecked, so uSlot must be a checkpoint slot that exists.
    static void SetTime(unsigned int uSlot, unsigned int uHour)
    {
        Tolva_Time& rxTime = ZT_SaveGame::FindCheckpointSlot(uSlot)->GetInfo().m_xTime;
        rxTime.m_uYear = 2026;
        rxTime.m_uHour = static_cast<uint8_t>(uHour);
    }
    // Reads the list from row 0 to the last, under the current mode and saving flag. Header and
    // divider rows come back as 999, which is how the expected lists below show them.
    static std::vector<unsigned int> RowSlots()
    {
        std::vector<unsigned int> xSlots;
        for (int iRow = 0; iRow < static_cast<int>(ZT_SaveGame::GetNumRows()); ++iRow)
            xSlots.push_back(ZT_SaveGame::GetSlotFromIndex(iRow));
        return xSlots;
    }
};

TEST_F(ZT_SaveGameModelTest, SlotsAreNumberedByModeSection)
{
    struct Case
    {
        unsigned int uSlot;
        bool bProfile, bAutoSave, bManual;
        unsigned int uMode;
    };
    // The rows take the edges of each kind: 0 and 1 are profiles, 2 and 3 autosaves, 4 to 9
    // manual, then the second section has autosave 10 and manual 11 to 13. Slot 14 does not exist,
    // so it is of no kind, yet its mode answer is 16, the same as for slots 0 to 9.
    Case const axCases[] = {
        {0, true, false, false, 16},  {1, true, false, false, 16},  {2, false, true, false, 16},
        {3, false, true, false, 16},  {4, false, false, true, 16},  {9, false, false, true, 16},
        {10, false, true, false, 3},  {11, false, false, true, 3},  {13, false, false, true, 3},
        {14, false, false, false, 16},
    };
    EXPECT_EQ(ZT_SaveGame::GetNumSlots(), 14u);
    EXPECT_EQ(ZT_SaveGame::GetNumSections(), 2u);
    for (Case const& rxCase : axCases)
    {
        EXPECT_EQ(ZT_SaveGame::IsSlotProfile(rxCase.uSlot), rxCase.bProfile) << rxCase.uSlot;
        EXPECT_EQ(ZT_SaveGame::IsAutoSaveSlot(rxCase.uSlot), rxCase.bAutoSave) << rxCase.uSlot;
        EXPECT_EQ(ZT_SaveGame::IsSlotManual(rxCase.uSlot), rxCase.bManual) << rxCase.uSlot;
        EXPECT_EQ(ZT_SaveGame::GetGameModeForSlot(rxCase.uSlot), rxCase.uMode) << rxCase.uSlot;
        // Ids run from 0 to 13 without gaps, so being below 14 is the same as existing.
        EXPECT_EQ(ZT_SaveGame::FindSlotByID(rxCase.uSlot) != nullptr, rxCase.uSlot < 14) << rxCase.uSlot;
    }
    // The expected quick save number is one past the mode's last manual slot: 10 after 4 to 9
    // here, and 14 after 11 to 13 in Overwatch.
    EXPECT_EQ(ZT_SaveGame::GetActiveQuickSaveSlot(), 10u);
    // The offset counts from the active section's first manual slot: 0 gives 4 here, and 2 in
    // Overwatch gives 11 + 2 = 13. A negative offset gives no slot.
    EXPECT_EQ(ZT_SaveGame::GetActiveManualSlotOffset(0), 4u);
    EXPECT_EQ(ZT_SaveGame::GetActiveManualSlotOffset(-1), ZT_SaveGame::kuNoSlot);
    ZT_Settings::SetGameMode(GAMEMODE_OVERWATCH);
    EXPECT_EQ(ZT_SaveGame::GetActiveQuickSaveSlot(), 14u);
    EXPECT_EQ(ZT_SaveGame::GetActiveManualSlotOffset(2), 13u);
    // Deathmatch has no section, so there is no slot to answer with.
    ZT_Settings::SetGameMode(GAMEMODE_DEATHMATCH);
    EXPECT_EQ(ZT_SaveGame::GetActiveQuickSaveSlot(), ZT_SaveGame::kuNoSlot);
    EXPECT_EQ(ZT_SaveGame::GetOldestAutoSaveSlot(), ZT_SaveGame::kuNoSlot);

    // A third section's slots exist without a section; a rebuild drops them.
    ZT_SaveGame::AddSaveSlotsForGameMode(GAMEMODE_SURVIVAL, 1, 1);
    EXPECT_EQ(ZT_SaveGame::GetNumSections(), 2u);
    EXPECT_NE(ZT_SaveGame::FindSlotByID(15), nullptr);
    ZT_SaveGame::DestroyManualSaveSlot(15);
    EXPECT_EQ(ZT_SaveGame::FindSlotByID(15), nullptr);
    ZT_SaveGame::ResetManualSaves();
    EXPECT_EQ(ZT_SaveGame::GetNumSlots(), 14u);
}

TEST_F(ZT_SaveGameModelTest, ListRowsMapToSlotsAndTheNewestCheckpointsComeFirst)
{
    // Overwatch's load list: header, the newest checkpoint, divider, 11-13.
    ZT_Settings::SetGameMode(GAMEMODE_OVERWATCH);
    // Only 12 has a time, so it alone fills the newest-checkpoint row. It also keeps its place
    // among the manual slots, and so appears twice.
    SetTime(12, 5);
    EXPECT_EQ(RowSlots(), (std::vector<unsigned int>{999, 12, 999, 11, 12, 13}));
    ZT_SaveGame::SetIsSavingGame(true);
    // While saving, the newest-checkpoint rows and the divider go, leaving the header and the
    // manual slots.
    EXPECT_EQ(RowSlots(), (std::vector<unsigned int>{999, 11, 12, 13}));
    ZT_SaveGame::SetIsSavingGame(false);

    // Campaign saves in 2 (oldest), 5 and 3 (newest): the autosave rows are 3 and 5.
    ZT_Settings::SetGameMode(GAMEMODE_CAMPAIGN);
    // Three campaign slots are stamped but only two newest rows are shown, so slot 2 drops out.
    // Slot 12 still holds hour 5, later than all of them, and stays off the list because it
    // belongs to Overwatch.
    SetTime(2, 1);
    SetTime(5, 2);
    SetTime(3, 3);
    EXPECT_EQ(RowSlots(), (std::vector<unsigned int>{999, 3, 5, 999, 4, 5, 6, 7, 8, 9}));
    // Manual slot 5 counts for the newest rows but not for these two queries, which choose between
    // autosaves 2 and 3 only.
    EXPECT_EQ(ZT_SaveGame::GetNewestAutoSaveSlot(), 3u);
    EXPECT_EQ(ZT_SaveGame::GetOldestAutoSaveSlot(), 2u);
    // The list has ten rows, 0 to 9, so 10 is the first index past the end.
    EXPECT_EQ(ZT_SaveGame::GetSlotFromIndex(10), ZT_SaveGame::kuNoSlot);

    // Equal times list by id, whatever order the slots were written in.
    for (unsigned int uSlot : {7u, 4u, 9u})
        SetTime(uSlot, 3);
    // Slots 3, 4, 7 and 9 now all hold hour 3, and the lower id wins each tie. The index reaches
    // past the two rows that the list shows.
    for (unsigned int uIndex = 0; uIndex < 4; ++uIndex)
        EXPECT_EQ(ZT_SaveGame::GetAutoloadSlotByIndex(uIndex), (std::vector<unsigned int>{3, 4, 7, 9})[uIndex]);
}

TEST_F(ZT_SaveGameModelTest, PlayTimeShowsHoursOnlyWhenThereAreAny)
{
    struct Case
    {
        float fSeconds;
        char const* szText;
    };
    // 3725.9 loses its fraction and splits into 1 × 3600 + 2 × 60 + 5. Negative time is held at 0.
    // The hours wrap at 256: 921605 is 256 × 3600 + 5, so they come out as 0 and are left off.
    // 3600 is the first whole second that shows hours.
    Case const axCases[] = {
        {3725.9f, "01:02:05"}, {59.0f, "00:59"}, {0.0f, "00:00"}, {-4.0f, "00:00"}, {921605.0f, "00:05"}, {3600.0f, "01:00:00"},
    };
    for (Case const& rxCase : axCases)
    {
        char acText[16];
        ZT_SaveGame::FormatTimeInSave(rxCase.fSeconds, acText, sizeof acText);
        EXPECT_EQ(std::string(acText), rxCase.szText) << rxCase.fSeconds;
    }
}

TEST_F(ZT_SaveGameModelTest, TheSelectionSkipsHeadersInTheDirectionOfTravel)
{
    struct Case
    {
        int iPrevious, iSelected, iFixed;
    };
    // Rows 0 and 3 are the header and the divider. Coming from 2, row 3 passes on to 4; coming
    // from 4, it passes back to 2. Row 0 has nothing above it, so the selection returns to 1.
    // Staying on 5 changes nothing.
    Case const axCases[] = {{1, 0, 1}, {2, 3, 4}, {4, 3, 2}, {5, 5, 5}};
    for (Case const& rxCase : axCases)
    {
        ZT_SaveGame::ForceListBoxSlot(rxCase.iPrevious);
        // The page update takes iPrevious as the row travelled from. Without it the next forced
        // row would have no direction for FixSelectedIndex to follow.
        ZT_SaveGame::OnPageUpdate();
        ZT_SaveGame::ForceListBoxSlot(rxCase.iSelected);
        ZT_SaveGame::FixSelectedIndex();
        EXPECT_EQ(ZT_SaveGame::GetSelectedIndex(), rxCase.iFixed) << rxCase.iSelected;
    }
}
// The save page's list box takes the forced row and the page's focus once
// the page with it is loaded; before that nothing happens.
bool AnswerRows(Tolva_GUIMenu_ConsoleCmd const&, char const* szArgument, Tolva_GUIMenu_OutputCallback pfnOutput)
{
    // A missing argument counts as row 0, and so does text that is no number.
    unsigned int const uIndex = szArgument ? static_cast<unsigned int>(std::strtoul(szArgument, nullptr, 10)) : 0;
    // Rows 0 to 7 exist; refusing 8 and above gives the list box its end.
    if (uIndex >= 8)
        return false;
    // The row's existence is answered even when no callback wants the text.
    if (pfnOutput)
        pfnOutput("Row");
    return true;
}

TEST(ZT_SaveGamePageTest, ForcedRowReachesTheSavePagesListBox)
{
    using System = Tolva_GUIMenu_System;
    System::Test_Reset();
    System::Reset();
    Tolva_GUIMenu_Binding_Neighbours xBindings;
    // Menu commands now run AnswerRows, so this must be in place before the list box first updates
    // and asks for its rows.
    xBindings.pfnExecute = &AnswerRows;
    Tolva_GUIMenu_Binding_Neighbours::Install(xBindings);
    ZT_SaveGame::Test_Reset();
    ZT_SaveGame::ForceListBoxSlot(3); // no page loaded: only the model's row
    EXPECT_EQ(ZT_SaveGame::GetSelectedIndex(), 3);

    // The page, list box and text are handed to their containers; the test deletes none of them
    // itself.
    auto* pxPage = new Tolva_GUIMenu_Menu_Page();
    pxPage->SetName("SaveGamePage");
    pxPage->SetNameHash(0xDBC39195u);
    pxPage->SetID(0xDBC39195u);
    ASSERT_TRUE(System::AddToMenuList(pxPage));
    auto* pxList = new Tolva_GUIMenu_Widget_ListBox();
    pxList->SetID(0x901);
    pxList->SetNameHash(0x290EDFACu);
    pxList->SetUnscaledLocalBounds(Tolva_Bounding_Rectangle(0.0f, 0.0f, 100.0f, 100.0f));
    pxList->SetVirtualScreenRect(Tolva_Bounding_Rectangle(0.0f, 0.0f, 100.0f, 100.0f));
    Tolva_GUIMenu_Widget_ListBoxEntry* pxTemplate = pxList->GetTemplate(0);
    // Entries 20 high in a list 100 high show five at a time, so row 5, the sixth, starts below
    // the first view.
    pxTemplate->SetUnscaledLocalBounds(Tolva_Bounding_Rectangle(0.0f, 0.0f, 100.0f, 20.0f));
    auto* pxText = new Tolva_GUIMenu_Element_Text();
    pxText->SetID(0x77);
    pxTemplate->AddToThisContainer(pxText);
    // The id 0x77 ties the "Row" command to the text element added to the template above.
    pxList->AddFunctions(0x77).xPopulation.SetName("Row");
    pxList->SetMaxAllowedEntries(8);
    pxPage->AddToThisContainer(pxList);
    // One update populates the rows, so that row 5 exists when it is forced.
    pxList->Update(0.1f);

    ZT_SaveGame::ForceListBoxSlot(5);
    EXPECT_EQ(ZT_SaveGame::GetSelectedIndex(), 5);
    EXPECT_EQ(pxList->GetSelectedIndex(), 5);
    EXPECT_EQ(pxPage->GetActiveWidgetID(), 0x901u);

    ZT_SaveGame::Test_Reset();
    System::Reset();
    Tolva_GUIMenu_Binding_Neighbours::Test_Reset();
}
} // namespace zt_savegame_test
