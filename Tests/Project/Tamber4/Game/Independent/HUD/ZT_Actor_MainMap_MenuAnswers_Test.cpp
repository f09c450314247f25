// The full-screen map's default menu answers: the front-end map finds its
// page, background and crosshair among the loaded menu objects by hash,
// and only elements answer; the in-game map reaches its objectives list
// box, a widget, as a stored widget of the map page.
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_MainMap_Neighbours.h"

#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_InGame.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_ListBox.h"

#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Button.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Element_Base.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Menu_Page.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_System.h"

#include <gtest/gtest.h>

namespace zt_actor_mainmap_menuanswers_test
{
using System = Tolva_GUIMenu_System;

// Menu objects live in the static menu system, so the fixture resets it on both sides of a test;
// pages left by one test could otherwise answer the lookups of the next.
class ZT_Actor_MainMapMenuAnswersTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        System::Test_Reset();
        System::Reset();
    }
    void TearDown() override
    {
        // Stored widgets are kept apart from the menu list, so they need their own clearing. It
        // comes before the reset, while the pages they were found on are still loaded.
        ZT_FrontEnd_InGame::ClearStoredHUDWidgets();
        System::Reset();
    }
    // Takes any container as parent, so an element can hang from a page or from another element.
    // The caller gets a plain pointer for comparing and does not delete it.
    static Tolva_GUIMenu_Element_Base* AddElement(Tolva_GUIMenu_Root& rxParent, unsigned int uID)
    {
        auto* const pxElement = new Tolva_GUIMenu_Element_Base(1001);
        pxElement->SetID(uID);
        rxParent.AddToThisContainer(pxElement);
        return pxElement;
    }
};

TEST_F(ZT_Actor_MainMapMenuAnswersTest, OnlyALoadedElementAnswersItsHash)
{
    constexpr unsigned int kuPage = 0x5A5A0001u, kuRoot = 0x95B55C02u, kuCrosshair = 0xD713E6EBu, kuButton = 0x5A5A0002u;
    auto* const pxPage = new Tolva_GUIMenu_Menu_Page();
    pxPage->SetName("FrontEndMapSample");
    pxPage->SetID(kuPage);
    // An assert, not an expect: if the page were refused, the lookups below would fail for an
    // unrelated reason.
    ASSERT_TRUE(System::AddToMenuList(pxPage));
    Tolva_GUIMenu_Element_Base* const pxRoot = AddElement(*pxPage, kuRoot);
    Tolva_GUIMenu_Element_Base* const pxCrosshair = AddElement(*pxRoot, kuCrosshair);  // nested under the root
    auto* const pxButton = new Tolva_GUIMenu_Widget_Button();
    pxButton->SetID(kuButton);
    pxPage->AddToThisContainer(pxButton);

    struct Case
    {
        unsigned int uHash;
        Tolva_GUIMenu_Element_Base* pxExpected;
    };
    // The page and button rows use hashes that are loaded, so a null answer there comes from the
    // object's type and not from its absence.
    Case const kaxCases[] = {
        {kuRoot, pxRoot},
        {kuCrosshair, pxCrosshair},
        {kuPage, nullptr},         // a page is no element
        {kuButton, nullptr},       // nor is a widget
        {0xBDDC6F02u, nullptr},    // not loaded
        {0u, nullptr},
    };
    ZT_Actor_MainMap_Neighbours const& rxN = ZT_Actor_MainMap_Neighbours::Get();
    // Expect lets the loop run on after a mismatch, and the hash printed in hex tells which row
    // failed.
    for (Case const& rxCase : kaxCases)
        EXPECT_EQ(rxN.FindElementByHash(rxCase.uHash), rxCase.pxExpected) << std::hex << rxCase.uHash;

    // Once the page goes, nothing answers.
    System::Reset();
    EXPECT_EQ(rxN.FindElementByHash(kuRoot), nullptr);
}

TEST_F(ZT_Actor_MainMapMenuAnswersTest, TheObjectivesListBoxIsFoundAsAWidget)
{
    // SetUp does not clear the stored widgets, so this drops anything stored before this test
    // began.
    ZT_FrontEnd_InGame::ClearStoredHUDWidgets();
    auto* const pxPage = new Tolva_GUIMenu_Menu_Page();
    pxPage->SetName("MapSample");
    // The page takes the hash that belongs to the enum value, because the lookups below name the
    // page by that value alone.
    pxPage->SetID(ZT_FrontEnd_InGame::GetMenuPageHash(GUIMENU_MAP_AND_OBJECTIVES));
    ASSERT_TRUE(System::AddToMenuList(pxPage));
    auto* const pxList = new Tolva_GUIMenu_Widget_ListBox();
    // Index 6 gives the list box its hash here and is passed to GetWidget below, so both sides
    // must use the same number.
    pxList->SetID(ZT_FrontEnd_InGame::GetStoredWidgetHash(static_cast<STORED_WIDGETS>(6)));
    pxPage->AddToThisContainer(pxList);
    Tolva_GUIMenu_Element_Base* const pxPanel =
        AddElement(*pxPage, ZT_FrontEnd_InGame::GetStoredWidgetHash(static_cast<STORED_WIDGETS>(7)));

    ZT_Actor_MainMap_Neighbours const& rxN = ZT_Actor_MainMap_Neighbours::Get();
    EXPECT_EQ(rxN.GetWidget(6, GUIMENU_MAP_AND_OBJECTIVES), pxList);
    // The check above has already found index 6 as a widget, so null here means it was turned down
    // as an element, not that it was missing.
    EXPECT_EQ(rxN.GetElement(6, GUIMENU_MAP_AND_OBJECTIVES), nullptr) << "a list box is no element";
    EXPECT_EQ(rxN.GetWidget(7, GUIMENU_MAP_AND_OBJECTIVES), pxPanel) << "an element is a widget too";
}
}  // namespace zt_actor_mainmap_menuanswers_test
