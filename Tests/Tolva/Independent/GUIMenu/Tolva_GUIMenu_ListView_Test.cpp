// The list view: records by version and layout, damaged ones and the item
// cap, items made on the first page event, the list layout's 500 ms window
// scroll, the grid's moves, and the held-key repeat.
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tests/Tolva/Independent/GUIMenu/Tolva_TestListWidgetRecords.h"
#include "Tests/Tolva/Independent/Interface/Tolva_CommandConsole_TestSupport.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Group.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Input.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_ListView.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_System.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Text.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <vector>

namespace tolva_guimenu_listview_test
{
using View = Tolva_GUIMenu_Widget_ListView;
using Layout = Tolva_GUIMenu_Widget_ListView_Type_Interface;
using Rect = Tolva_Bounding_Rectangle;
using Bytes = Tolva_TestMenuRecords::Bytes;

// The suites share static state in the console, menu system and timers, so each test starts and
// ends with it reset. The helpers build a view of known size, feed it button frames and list the
// items it draws.
class GUIMenuListViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The console comes up before the menu system and timers are reset, and TearDown shuts it
        // down last, after both of them.
        Tolva_CommandConsole::EarlyInitialise();
        Tolva_GUIMenu_System::Test_Reset();
        Tolva_GUIMenu_System::Reset();
        Tolva_Timers::Test_Reset();
    }
    void TearDown() override
    {
        Tolva_GUIMenu_System::Reset();
        Tolva_Timers::Test_Reset();
        Tolva_CommandConsole::Shutdown();
    }

    // A view 100 x 300 on screen with a group template holding a text whose
    // population binding takes the item index.
    static void Build(View& rxView, int iCount, std::unique_ptr<Layout> pxLayout, unsigned int uType)
    {
        // The sizes make positions easy to check: 300 high gives slots of 100 with three visible
        // list items, and slots of 150 with two visible grid rows.
        rxView.SetID(0x600);
        rxView.SetUnscaledLocalBounds(Rect(0.0f, 0.0f, 100.0f, 300.0f));
        rxView.SetVirtualScreenRect(Rect(0.0f, 0.0f, 100.0f, 300.0f));
        // The template is the first thing added, so it sits at container index 0, where the tests
        // look for it. Items made from it are counted apart, through GetMadeItemCount.
        auto* pxTemplate = new Tolva_GUIMenu_Widget_Group();
        pxTemplate->SetUnscaledLocalBounds(Rect(0.0f, 0.0f, 100.0f, 100.0f));
        auto* pxText = new Tolva_GUIMenu_Element_Text();
        // AllocateFunctions gives the text its bindings. Just the population is named, yet the
        // visibility index is expected to follow the item index too.
        pxText->AllocateFunctions().xPopulation.SetName("Test.View.Name");
        pxTemplate->AddToThisContainer(pxText);
        rxView.AddToThisContainer(pxTemplate);
        rxView.SetItemCount(iCount);
        // The layout was built with the address of this same view, so a layout must be handed to
        // the view it was made for. Ownership moves to the view here.
        rxView.SetLayout(std::move(pxLayout), uType);
    }
    static std::unique_ptr<Layout> ListOf(View& rxView, int iVisible)
    {
        auto pxList = std::make_unique<Tolva_GUIMenu_Widget_ListView_List>(&rxView);
        pxList->m_iVisibleItems = iVisible;
        return pxList;
    }
    static std::unique_ptr<Layout> GridOf(View& rxView, int iColumns)
    {
        auto pxGrid = std::make_unique<Tolva_GUIMenu_Widget_ListView_Grid>(&rxView);
        pxGrid->m_iColumns = iColumns;
        // The visible columns equal the columns, so the grid has no reason to scroll sideways and
        // a test sees row scrolling alone.
        pxGrid->m_iVisibleColumns = iColumns;
        pxGrid->m_iVisibleRows = 2;
        return pxGrid;
    }
    // One call stands for one input frame. Nothing is released in between, so a test that wants
    // two separate presses has to send a frame with 0 first.
    static void Press(View& rxView, unsigned int uButtons)
    {
        Tolva_GUIMenu_Input xInput;
        xInput.uButtons = uButtons;
        rxView.ProcessInputActivity(xInput);
    }
    // Reads the draw flag the last layout pass left on the items, so Update has to run first. The
    // indexes come out in ascending order and can be compared directly.
    static std::vector<unsigned int> Shown(View const& rxView)
    {
        std::vector<unsigned int> auShown;
        for (unsigned int u = 0; u < rxView.GetMadeItemCount(); ++u)
            if (!rxView.GetItem(u)->GetFlag(Tolva_GUIMenu_Root::kuFlagRenderingDisabled))
                auShown.push_back(u);
        return auShown;
    }
};

// Reads one child record into the parent, where it becomes container item 0 of an empty parent.
// The stream is built over the caller's bytes, which must stay alive for the call.
bool ReadChild(Bytes const& rxBytes, Tolva_GUIMenu_Root& rxParent)
{
    Tolva_Chunk_Memory_Stream xStream(static_cast<void const*>(rxBytes.data()), static_cast<unsigned int>(rxBytes.size()));
    Tolva_RecordReader xIn(xStream);
    return Tolva_GUIMenu_Root::ReadChildObject(xIn, &rxParent);
}

TEST_F(GUIMenuListViewTest, RecordsByVersionAndLayoutReadAndWriteBackTheSame)
{
    struct Case
    {
        unsigned int v;
        unsigned int uLayout;
        int iCount;
        unsigned int uChildren;
        bool bLayout;
    };
    // Each row gives version, layout, count, expected children and whether a layout is expected.
    // {1, 3, 5, 0, true} asks for layout 3 but expects type 0, as version 1 keeps the defaults.
    // {9, 7, 5, 1, false} still reads but is left without a layout, and a count of -3 becomes 0.
    Case const axCases[] = {
        {0, 0, 5, 0, true},  {1, 3, 5, 0, true},  {2, 0, 5, 1, true},  {2, 1, 5, 1, true},
        {2, 2, 5, 1, true},  {2, 3, 7, 1, true},  {9, 7, 5, 1, false}, {2, 0, -3, 1, true},
    };
    for (Case const& rxCase : axCases)
    {
        // The trace packs the case into one number: 203 is version 2 with layout 3.
        SCOPED_TRACE(rxCase.v * 100 + rxCase.uLayout);
        Tolva_GUIMenu_Root xParent(2);
        ASSERT_TRUE(ReadChild(Tolva_TestListWidgetRecords::OldListView(rxCase.v, rxCase.iCount, rxCase.uLayout), xParent));
        auto* pxView = dynamic_cast<View*>(xParent.GetContainerItem(0));
        ASSERT_NE(pxView, nullptr);
        EXPECT_EQ(pxView->GetNumContainerItems(), rxCase.uChildren);
        // Versions 0 and 1 keep the defaults: one item, a list of two.
        EXPECT_EQ(pxView->GetItemCount(), rxCase.v < 2 ? 1 : std::max(rxCase.iCount, 0));
        ASSERT_EQ(pxView->GetLayout() != nullptr, rxCase.bLayout);
        if (rxCase.bLayout)
        {
            EXPECT_EQ(pxView->GetLayout()->GetLayoutType(), rxCase.v < 2 ? 0u : rxCase.uLayout);
        }
        if (auto const* pxGrid = dynamic_cast<Tolva_GUIMenu_Widget_ListView_Grid const*>(pxView->GetLayout()))
        {
            EXPECT_EQ(pxGrid->m_iVisibleColumns, 3);
        }
        // The view's own output is read back and written again, and the two outputs are compared.
        // The input record is not part of the comparison, so an old version may be written in
        // another form.
        Bytes const xFirst = Tolva_TestMenuRecords::Written([&](Tolva_Chunk_Stream& rxOut) { pxView->WriteChildRecord(rxOut); });
        Tolva_GUIMenu_Root xAgain(2);
        ASSERT_TRUE(ReadChild(xFirst, xAgain));
        Bytes const xSecond =
            Tolva_TestMenuRecords::Written([&](Tolva_Chunk_Stream& rxOut) { xAgain.GetContainerItem(0)->WriteChildRecord(rxOut); });
        EXPECT_EQ(xFirst, xSecond);
    }
}

TEST_F(GUIMenuListViewTest, DamagedRecordsAreRefusedAndTheItemCountIsCapped)
{
    // A version 2 grid record is cut from the end by three lengths, so the read runs out of bytes
    // at different points of its tail.
    Bytes const xGrid = Tolva_TestListWidgetRecords::OldListView(2, 7, 3);
    for (size_t uCut : {size_t(4), size_t(8), size_t(12)})
    {
        SCOPED_TRACE(uCut);
        // The store is cleared for each cut, so a line logged by an earlier cut cannot satisfy the
        // check below.
        Tolva_CommandConsole_TestSupport::ClearStore();
        Tolva_GUIMenu_Root xParent(2);
        EXPECT_FALSE(ReadChild(Bytes(xGrid.begin(), xGrid.end() - static_cast<long>(uCut)), xParent));
        EXPECT_TRUE(Tolva_CommandConsole_TestSupport::StoredLinesContain("Menu object record"));
    }
    // A count of children past the bytes.
    Bytes xChildren = Tolva_TestListWidgetRecords::OldListView(2, 1, 0, true);
    // The last 12 bytes give way to 4 that end the record, so a child count read from them has no
    // child bytes behind it.
    xChildren.resize(xChildren.size() - 12);
    xChildren.insert(xChildren.end(), {0xFF, 0xFF, 0, 0});
    Tolva_GUIMenu_Root xParent(2);
    EXPECT_FALSE(ReadChild(xChildren, xParent));
    // Too many items: 4,096 and a console line.
    Tolva_CommandConsole_TestSupport::ClearStore();
    Tolva_GUIMenu_Root xCapped(2);
    // Going over the cap is not damage: the read succeeds and the count is lowered from 1,000,000.
    ASSERT_TRUE(ReadChild(Tolva_TestListWidgetRecords::OldListView(2, 1000000, 0), xCapped));
    EXPECT_EQ(static_cast<View const*>(xCapped.GetContainerItem(0))->GetItemCount(), View::kiMaxItems);
    EXPECT_TRUE(Tolva_CommandConsole_TestSupport::StoredLinesContain("at most 4096 kept"));
}

TEST_F(GUIMenuListViewTest, ItemsAreMadeOnTheFirstPageEventWithTheirIndexes)
{
    View xView;
    Build(xView, 5, ListOf(xView, 3), Layout::kuTypeList);
    // An update alone must not make items. They wait for a page event, while the template is
    // already hidden.
    xView.Update(0.016f);
    EXPECT_EQ(xView.GetMadeItemCount(), 0u);
    EXPECT_TRUE(xView.GetContainerItem(0)->GetFlag(Tolva_GUIMenu_Root::kuFlagRenderingDisabled));
    xView.ProcessTriggerEvent(22, true); // shown
    ASSERT_EQ(xView.GetMadeItemCount(), 5u);
    EXPECT_EQ(xView.m_iSelected, 0);
    for (unsigned int u = 0; u < 5; ++u)
    {
        Tolva_GUIMenu_Root const* pxText = xView.GetItem(u)->GetContainerItem(0);
        ASSERT_NE(pxText->GetFunctions(), nullptr);
        EXPECT_EQ(pxText->GetFunctions()->uPopulationIndex, u);
        EXPECT_EQ(pxText->GetFunctions()->uVisibilityIndex, u);
    }
    // Once only; the template never gets the events.
    xView.ProcessTriggerEvent(15, true);
    EXPECT_EQ(xView.GetMadeItemCount(), 5u);
    // The window is applied by Update. With three visible, items 3 and 4 fall outside it, and item
    // 2 starts at 2 x 100 = 200.
    xView.Update(0.016f);
    EXPECT_EQ(Shown(xView), (std::vector<unsigned int>{0, 1, 2}));
    EXPECT_FLOAT_EQ(xView.GetItem(2)->GetScaledWorldBounds().y0, 200.0f);
}

TEST_F(GUIMenuListViewTest, AListWindowScrollsOverHalfASecond)
{
    View xView;
    Build(xView, 5, ListOf(xView, 3), Layout::kuTypeList);
    xView.ProcessTriggerEvent(22, true);
    xView.Update(0.016f);
    // Item 2 is the last one in the window 0 to 2, so moving down to 3 forces a scroll of exactly
    // one item.
    xView.m_iSelected = 2;
    Press(xView, 0x2);
    ASSERT_EQ(xView.m_iSelected, 3);
    auto const& rxList = static_cast<Tolva_GUIMenu_Widget_ListView_List const&>(*xView.GetLayout());
    struct Step
    {
        unsigned int uMs;
        float fPosition;
        std::vector<unsigned int> auShown;
    };
    // The times add up: 0, 250, 450, 500 and 600 ms, giving 0/500, 250/500 = 0.5, 450/500 = 0.9,
    // then 1. While the window is between two positions four items are drawn; item 0 goes once
    // position 1 is reached. The last step shows that the position stays there.
    Step const axSteps[] = {
        {0, 0.0f, {0, 1, 2, 3}}, {250, 0.5f, {0, 1, 2, 3}}, {200, 0.9f, {0, 1, 2, 3}}, {50, 1.0f, {1, 2, 3}}, {100, 1.0f, {1, 2, 3}}};
    for (Step const& rxStep : axSteps)
    {
        SCOPED_TRACE(rxStep.uMs);
        // The scroll follows this clock, not the delta passed to Update, which is why the
        // positions come out exact.
        Tolva_TimersTestAccess::AdvanceMilliSeconds(rxStep.uMs);
        xView.Update(0.016f);
        EXPECT_FLOAT_EQ(rxList.m_fPosition, rxStep.fPosition);
        EXPECT_EQ(Shown(xView), rxStep.auShown);
    }
    // With the window at 1, item 3 stands at (3 - 1) x 100 = 200.
    EXPECT_FLOAT_EQ(xView.GetItem(3)->GetScaledWorldBounds().y0, 200.0f);
    EXPECT_FALSE(xView.m_bLayoutDirty);
}

TEST_F(GUIMenuListViewTest, GridMovesStayOnItemsThatExist)
{
    struct Case
    {
        int iFrom;
        unsigned int uButtons;
        int iTo;
    };
    // 7 items in 3 columns: row 2 holds only item 6.
    Case const axCases[] = {{5, 0x2, 5}, {3, 0x2, 6}, {6, 0x8, 6}, {4, 0x4, 3}, {3, 0x4, 3}, {4, 0x1, 1}, {2, 0x8, 2}};
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.iFrom * 100 + static_cast<int>(rxCase.uButtons));
        // A new view for each case keeps a key pressed in one case from counting as held in the
        // next.
        View xView;
        Build(xView, 7, GridOf(xView, 3), Layout::kuTypeGrid);
        xView.ProcessTriggerEvent(22, true);
        xView.m_iSelected = rxCase.iFrom;
        Press(xView, rxCase.uButtons);
        EXPECT_EQ(xView.m_iSelected, rxCase.iTo);
    }
    // Two rows show: down to row 2 scrolls the rows by one in 500 ms.
    View xScrolled;
    Build(xScrolled, 7, GridOf(xScrolled, 3), Layout::kuTypeGrid);
    xScrolled.ProcessTriggerEvent(22, true);
    xScrolled.Update(0.016f);
    EXPECT_EQ(Shown(xScrolled), (std::vector<unsigned int>{0, 1, 2, 3, 4, 5}));
    // From item 3, down lands on item 6 in row 2, just below the visible rows 0 and 1.
    xScrolled.m_iSelected = 3;
    Press(xScrolled, 0x2);
    xScrolled.Update(0.016f);
    Tolva_TimersTestAccess::AdvanceMilliSeconds(500);
    xScrolled.Update(0.016f);
    auto const& rxGrid = static_cast<Tolva_GUIMenu_Widget_ListView_Grid const&>(*xScrolled.GetLayout());
    EXPECT_FLOAT_EQ(rxGrid.m_fY, 1.0f);
    // Rows 1 and 2 are in view now. Row 2 holds one item, which stands at (2 - 1) x 150 = 150.
    EXPECT_EQ(Shown(xScrolled), (std::vector<unsigned int>{3, 4, 5, 6}));
    EXPECT_FLOAT_EQ(xScrolled.GetItem(6)->GetScaledWorldBounds().y0, 150.0f);
    // Without columns nothing divides and nothing moves or shows; with the
    // lowest column count only right finds an item (the next column).
    View xView;
    Build(xView, 7, GridOf(xView, 0), Layout::kuTypeGrid);
    xView.ProcessTriggerEvent(22, true);
    Press(xView, 0x2);
    xView.Update(0.016f);
    EXPECT_EQ(xView.m_iSelected, 0);
    EXPECT_TRUE(Shown(xView).empty());
    View xLowest;
    // The lowest int cannot be negated without overflow, so this column count catches arithmetic
    // that a plain negative number would let through.
    Build(xLowest, 7, GridOf(xLowest, std::numeric_limits<int>::min()), Layout::kuTypeGrid);
    xLowest.ProcessTriggerEvent(22, true);
    for (unsigned int uButtons : {0x1u, 0x2u, 0x4u, 0x8u})
    {
        // The empty frame releases the previous key, so each direction counts as a new press.
        Press(xLowest, 0);
        Press(xLowest, uButtons);
    }
    xLowest.Update(0.016f);
    // Right is pressed last and moves 0 to 1; the three presses before it must have left the
    // selection at 0.
    EXPECT_EQ(xLowest.m_iSelected, 1);
}

TEST_F(GUIMenuListViewTest, AHeldDirectionRepeatsEveryHalfSecond)
{
    View xView;
    Build(xView, 9, ListOf(xView, 3), Layout::kuTypeList);
    xView.ProcessTriggerEvent(22, true);
    std::vector<int> aiSelected;
    for (int iFrame = 0; iFrame < 12; ++iFrame)
    {
        // 0.125 is exact in binary, so four frames add up to exactly 0.5 s and no rounding shifts
        // a repeat by a frame.
        xView.Update(0.125f);
        // The first frame carries the press bit for down, the later ones the bit for down being
        // held.
        Press(xView, iFrame == 0 ? 0x2u : 0x10000u);
        aiSelected.push_back(xView.m_iSelected);
    }
    // The press moves to 1 on frame 0. Repeats follow on frames 5 and 9, the last two being 4 x
    // 0.125 = 0.5 s apart.
    EXPECT_EQ(aiSelected, (std::vector<int>{1, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3}));
    // With no items the keys do nothing and there is no selection.
    View xEmpty;
    Build(xEmpty, 0, ListOf(xEmpty, 3), Layout::kuTypeList);
    xEmpty.ProcessTriggerEvent(22, true);
    Press(xEmpty, 0x2);
    EXPECT_EQ(xEmpty.m_iSelected, -1);
    EXPECT_EQ(xEmpty.GetMadeItemCount(), 0u);
}
} // namespace tolva_guimenu_listview_test
