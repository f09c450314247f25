// The loadout page's default widget answers over the real menu system: the
// preset list box by its identifier, the presets' buttons by local name on
// their page; a widget of another type, or none, answers false.
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_Loadout.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_Loadout_Neighbours.h"
#include "Tests/Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_InGame_TestFake.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Button.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_ListBox.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Menu_Page.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_System.h"

#include <gtest/gtest.h>

namespace zt_frontend_loadout_widgets_test
{
using Menus = Tolva_GUIMenu_System;
using Loadout = ZT_FrontEnd_Loadout;
constexpr unsigned int kuButtonID = 0x0B77u;

class FrontEndLoadoutWidgets : public testing::Test
{
protected:
    void SetUp() override { Menus::Reset(); }
    void TearDown() override { Menus::Reset(); }
    template <class T>
    static T* Give(Tolva_GUIMenu_Menu_Page& rxPage, T* pxWidget, unsigned int uLocalName, unsigned int uID)
    {
        pxWidget->SetNameHash(uLocalName);
        pxWidget->SetID(uID);
        rxPage.AddToThisContainer(pxWidget);
        return pxWidget;
    }
    ZT_FrontEnd_Loadout_Neighbours m_xWorld;
};

TEST_F(FrontEndLoadoutWidgets, ThePresetListBoxTakesThePresetAndThePresetButtonBecomesTheStartUpWidget)
{
    EXPECT_FALSE(m_xWorld.SelectPresetInListBox(2));
    EXPECT_FALSE(m_xWorld.SelectPageButton(Loadout::kuPresetMultiOptionPage, Loadout::kuPresetButtonBase + 2));

    Tolva_GUIMenu_Menu_Page* const pxPage = ZT_FrontEnd_InGame_TestFake::MakePage(Loadout::kuPresetMultiOptionPage);
    Tolva_GUIMenu_Widget_ListBox* const pxList =
        Give(*pxPage, new Tolva_GUIMenu_Widget_ListBox(), 0x1157u, Loadout::kuPresetListBox);
    pxList->SetMaxAllowedEntries(4);
    Give(*pxPage, new Tolva_GUIMenu_Widget_Button(), Loadout::kuPresetButtonBase + 2, kuButtonID);
    Give(*pxPage, new Tolva_GUIMenu_Widget_ListBox(), Loadout::kuPresetButtonBase + 1, 0x0B78u);

    EXPECT_TRUE(m_xWorld.SelectPresetInListBox(2));
    EXPECT_EQ(pxList->GetSelectedIndex(), 2);
    EXPECT_FALSE(m_xWorld.SelectPageButton(Loadout::kuPresetMultiOptionPage, Loadout::kuPresetButtonBase + 1)); // a list box
    EXPECT_FALSE(m_xWorld.SelectPageButton(0x0A12u, Loadout::kuPresetButtonBase + 2));
    EXPECT_TRUE(m_xWorld.SelectPageButton(Loadout::kuPresetMultiOptionPage, Loadout::kuPresetButtonBase + 2));
    EXPECT_EQ(pxPage->GetStartupOverrideWidgetID(), kuButtonID);
}
// The item change opens the change page of the menu system and closes the
// slots page; a page never loaded does not open.
TEST_F(FrontEndLoadoutWidgets, TheItemChangeOpensAndClosesTheMenuSystemsPages)
{
    EXPECT_FALSE(m_xWorld.OpenMenuPage(Loadout::kuWeaponChangePage));
    ZT_FrontEnd_InGame_TestFake::MakePage(Loadout::kuWeaponChangePage);
    ZT_FrontEnd_InGame_TestFake::MakePage(Loadout::kuSlotsPage);
    ASSERT_TRUE(Menus::OpenMenuPage(Loadout::kuSlotsPage, true, true));
    Menus::UpdateFromList(0);
    EXPECT_TRUE(m_xWorld.OpenMenuPage(Loadout::kuWeaponChangePage));
    EXPECT_TRUE(Menus::IsMenuPageOpenByID(Loadout::kuWeaponChangePage));
    m_xWorld.CloseMenuPage(Loadout::kuSlotsPage);
    Menus::UpdateFromList(0);
    EXPECT_TRUE(Menus::IsMenuPageOpenByID(Loadout::kuWeaponChangePage));
    EXPECT_TRUE(Menus::IsMenuPageClosingByID(Loadout::kuSlotsPage)) << "closing, not closed at once";
}
} // namespace zt_frontend_loadout_widgets_test
