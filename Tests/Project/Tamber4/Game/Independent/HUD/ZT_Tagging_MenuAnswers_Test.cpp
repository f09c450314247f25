// Tagging's default menu answers: stored widgets from the in-game pages and
// the focus list box's capacity from the loaded list box.
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_InGame.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Tagging_Neighbours.h"
#include "Tests/Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_InGame_TestFake.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_ListBox.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_System.h"

#include <gtest/gtest.h>

namespace zt_tagging_menuanswers_test
{
using FE = ZT_FrontEnd_InGame;
using Fake = ZT_FrontEnd_InGame_TestFake;

class TaggingMenuAnswersTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Both resets run on either side of a test, since the menu system and the front end keep
        // static state that outlives the fixture.
        Tolva_GUIMenu_System::Reset();
        FE::Test_Reset();
        ZT_FrontEnd_InGame_Neighbours::Set(&m_xGame);
    }
    void TearDown() override
    {
        // The neighbour pointer is cleared while m_xGame still exists, as the fixture destroys
        // that member right after TearDown.
        ZT_FrontEnd_InGame_Neighbours::Set(nullptr);
        FE::Test_Reset();
        Tolva_GUIMenu_System::Reset();
    }
    Fake m_xGame;
    ZT_Tagging_Neighbours m_xTagging;
};

TEST_F(TaggingMenuAnswersTest, StoredWidgetsComeFromTheInGamePagesAndOutOfRangeIdsFindNothing)
{
    Tolva_GUIMenu_Menu_Page* const pxTags = Fake::MakePage(FE::GetMenuPageHash(GUIMENU_TAG_MARKERS));
    Tolva_GUIMenu_Element_Base* const pxImage = Fake::GiveElement(*pxTags, FE::GetStoredWidgetHash(static_cast<STORED_WIDGETS>(30)));
    EXPECT_EQ(m_xTagging.FindStoredWidget(GUIMENU_TAG_MARKERS, 30), pxImage);
    // Id 31 has no element on the page, and page 34 was not made here. The count itself and
    // 0xFFFFFFFF test the upper bound of the widget id.
    EXPECT_EQ(m_xTagging.FindStoredWidget(GUIMENU_TAG_MARKERS, 31), nullptr);
    EXPECT_EQ(m_xTagging.FindStoredWidget(34, 30), nullptr);
    EXPECT_EQ(m_xTagging.FindStoredWidget(GUIMENU_TAG_MARKERS, STORED_WIDGET_COUNT), nullptr);
    EXPECT_EQ(m_xTagging.FindStoredWidget(GUIMENU_TAG_MARKERS, 0xFFFFFFFFu), nullptr);
}

// Only a list box gives a capacity: another widget under the id, or none, is 0.
TEST_F(TaggingMenuAnswersTest, TheFocusListBoxCapacityIsTheLoadedListBoxs)
{
    constexpr unsigned int kuFocusList = 0x095CA5E5u;
    EXPECT_EQ(m_xTagging.GetListBoxCapacity(kuFocusList), 0u);
    Tolva_GUIMenu_Menu_Page* const pxHUD = Fake::MakePage(FE::GetMenuPageHash(GUIMENU_HUD));
    // A plain element now carries the id, so the lookup succeeds but the widget is no list box,
    // and the answer stays 0.
    Fake::GiveElement(*pxHUD, kuFocusList);
    EXPECT_EQ(m_xTagging.GetListBoxCapacity(kuFocusList), 0u);

    Tolva_GUIMenu_Menu_Page* const pxOther = Fake::MakePage(0xB0Bu);
    // The list box takes a second id because kuFocusList belongs to the plain element, and it sits
    // on a page other than the HUD's. The page takes it through AddToThisContainer and the test
    // does not delete it.
    auto* pxList = new Tolva_GUIMenu_Widget_ListBox();
    pxList->SetID(0x095CA5E6u);
    pxList->SetMaxAllowedEntries(6);
    pxOther->AddToThisContainer(pxList);
    EXPECT_EQ(m_xTagging.GetListBoxCapacity(0x095CA5E6u), 6u);
}
} // namespace zt_tagging_menuanswers_test
