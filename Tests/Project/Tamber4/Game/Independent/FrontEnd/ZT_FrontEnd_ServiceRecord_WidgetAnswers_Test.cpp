// The service record pages' default widget answers: the menu system's
// loaded grid, list box and drop-down of an identifier give and take the
// selection; any other widget, or none, answers nothing.
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_ServiceRecord_Neighbours.h"

#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_DropDown.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Grid.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_ListBox.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Menu_Page.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_System.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Text.h"

#include <gtest/gtest.h>

namespace zt_frontend_servicerecord_widgetanswers_test
{
// Checks the unmodified neighbour class against real menu widgets. The fixture builds one page
// with a grid, a list box, a drop-down and a text, and registers it with the static menu system,
// which is reset before and after every test. The tests then call the neighbour methods with
// widget identifiers and compare the result with the widgets themselves, through the pointers kept
// for the grid and the list box.
constexpr unsigned int kuPage = 0x5E7C0u;
// kuText belongs to an element that has no selection, while kuMissing is never added to the page,
// so the two failing lookups can be told apart.
constexpr unsigned int kuGrid = 0x855D46ADu, kuList = 0xDF463410u, kuDropDown = 0x533827F8u, kuText = 0x7E47u, kuMissing = 0xBADu;

class ZT_FrontEndServiceRecordWidgets : public testing::Test
{
protected:
    void SetUp() override
    {
        Tolva_GUIMenu_System::Test_Reset();
        Tolva_GUIMenu_System::Reset();
        auto* pxPage = new Tolva_GUIMenu_Menu_Page();
        pxPage->SetName("Record");
        pxPage->SetID(kuPage);
        m_pxGrid = Add<Tolva_GUIMenu_Widget_Grid>(*pxPage, kuGrid, "Grid");
        m_pxList = Add<Tolva_GUIMenu_Widget_ListBox>(*pxPage, kuList, "List");
        // The limit starts at 10, so the 6 that a later reset passes in is a visible change.
        m_pxList->SetMaxAllowedEntries(10);
        Add<Tolva_GUIMenu_Widget_DropDown>(*pxPage, kuDropDown, "Emblems");
        Add<Tolva_GUIMenu_Element_Text>(*pxPage, kuText, "Text");
        // A failed assertion here keeps the test body from running, so no test works on a page
        // that was not registered. The fixture does not delete the page itself.
        ASSERT_TRUE(Tolva_GUIMenu_System::AddToMenuList(pxPage));
    }
    void TearDown() override
    {
        Tolva_GUIMenu_System::Reset();
        Tolva_GUIMenu_System::Test_Reset();
    }
    // Sets both ways of finding a widget before it joins the page: the identifier, and the name
    // whose hash is used when a page is given as well. The returned pointer is for looking at the
    // widget and is not to be deleted by the caller.
    template <class T>
    static T* Add(Tolva_GUIMenu_Menu_Page& rxPage, unsigned int uID, char const* szName)
    {
        auto* pxObject = new T();
        pxObject->SetName(szName);
        pxObject->SetID(uID);
        rxPage.AddToThisContainer(pxObject);
        return pxObject;
    }
    Tolva_GUIMenu_Widget_Grid* m_pxGrid = nullptr;
    Tolva_GUIMenu_Widget_ListBox* m_pxList = nullptr;
    ZT_FrontEnd_ServiceRecord_Neighbours m_xDefaults;
};

TEST_F(ZT_FrontEndServiceRecordWidgets, SelectionsAreTheGridsListBoxesAndDropDownsOnly)
{
    m_xDefaults.SetWidgetSelection(kuGrid, 5);
    m_xDefaults.SetWidgetSelection(kuList, 3);
    EXPECT_EQ(m_pxGrid->GetSelectionIndex(), 5);
    EXPECT_EQ(m_pxList->GetSelectedIndex(), 3);
    // The drop-down was never given a selection and reports 0. The text and the missing widget
    // both answer false with -1.
    struct Case
    {
        unsigned int uWidget;
        bool bFound;
        int iSelection;
    } const axCases[] = {{kuGrid, true, 5}, {kuList, true, 3}, {kuDropDown, true, 0}, {kuText, false, -1}, {kuMissing, false, -1}};
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.uWidget);
        // 99 is none of the expected values, so the check also proves that the output is written
        // when the lookup fails.
        int iSelection = 99;
        EXPECT_EQ(m_xDefaults.GetWidgetSelection(rxCase.uWidget, iSelection), rxCase.bFound);
        EXPECT_EQ(iSelection, rxCase.iSelection);
    }
    // A grid's selection cleared; other widgets are left alone.
    m_xDefaults.SetWidgetSelection(kuGrid, -1);
    // Neither call has a widget to act on. The grid must still hold the -1 it was just given, not
    // this 2.
    m_xDefaults.SetWidgetSelection(kuText, 2);
    m_xDefaults.SetWidgetSelection(kuMissing, 2);
    EXPECT_EQ(m_pxGrid->GetSelectionIndex(), -1);
}

TEST_F(ZT_FrontEndServiceRecordWidgets, AResetListBoxSelectsEntryZeroAndLimitsItsEntries)
{
    // Moves the selection off 0 first, as the reset could not be seen otherwise. The list accepts
    // index 4 although no entries were added.
    m_pxList->SetSelectedIndex(4, false);
    // With page 0 the list box is found by its identifier alone.
    m_xDefaults.ResetListBox(0, kuList, 6);
    EXPECT_EQ(m_pxList->GetSelectedIndex(), 0);
    EXPECT_EQ(m_pxList->GetMaxAllowedEntries(), 6u);
    // On a page, by its local name; ~0u keeps the limit; a grid is no list.
    m_pxList->SetSelectedIndex(4, false);
    m_xDefaults.ResetListBox(kuPage, Tolva_GetHashID("List"), ~0u);
    EXPECT_EQ(m_pxList->GetSelectedIndex(), 0);
    EXPECT_EQ(m_pxList->GetMaxAllowedEntries(), 6u);
    // A grid's identifier and an unknown name are both passed with limit 3, so a limit still at 6
    // shows that neither call reached the list box.
    m_xDefaults.ResetListBox(0, kuGrid, 3);
    m_xDefaults.ResetListBox(kuPage, Tolva_GetHashID("Missing"), 3);
    EXPECT_EQ(m_pxList->GetMaxAllowedEntries(), 6u);
}

// The statistics list's scroll: the offset set alone, or with the displayed
// offset; an empty list scrolls no further than 0; no list box, no scroll.
TEST_F(ZT_FrontEndServiceRecordWidgets, TheListScrollIsTheListBoxsOffset)
{
    // The offset is stored as given, even though the empty list's maximum, read below, is 0.
    m_xDefaults.SetListScroll(kuList, 2.5f, false);
    EXPECT_EQ(m_pxList->GetScrollOffset(), 2.5f);
    float fOffset = -1.0f, fMax = -1.0f;
    ASSERT_TRUE(m_xDefaults.GetListScroll(kuList, fOffset, fMax));
    EXPECT_EQ(fOffset, 2.5f);
    EXPECT_EQ(fMax, 0.0f);
    // The true flag moves the displayed offset as well, which is why the scrollbar's path value is
    // checked after it.
    m_xDefaults.SetListScroll(kuList, 0.0f, true);
    EXPECT_EQ(m_pxList->GetScrollOffset(), 0.0f);
    EXPECT_EQ(m_pxList->CalculateScrollbarPathValue(nullptr), 0.0f);
    for (unsigned int uWidget : {kuGrid, kuMissing})
    {
        // Starting from -1 shows that both outputs are set to 0 even when the answer is false.
        fOffset = fMax = -1.0f;
        EXPECT_FALSE(m_xDefaults.GetListScroll(uWidget, fOffset, fMax));
        EXPECT_EQ(fOffset, 0.0f);
        EXPECT_EQ(fMax, 0.0f);
    }
}
} // namespace zt_frontend_servicerecord_widgetanswers_test
