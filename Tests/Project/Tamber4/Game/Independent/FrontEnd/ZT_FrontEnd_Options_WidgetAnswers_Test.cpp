// The options pages' widget answers over the real menu system: widgets found
// on the focused page by local name and type.
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_Options_Neighbours.h"
#include "Tests/Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_InGame_TestFake.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Button.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_ListBox.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Menu_Page.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_MessageBox.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Slider.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_System.h"
#include "Tolva/Independent/RUVO/Tolva_Viewport.h"

#include <gtest/gtest.h>

namespace zt_frontend_options_widgets_test
{
using Menus = Tolva_GUIMenu_System;
// The page and its three widgets use distinct local names, and the names pass unchanged from the
// fixture to the queries. A name that no widget carries, such as 0x1234, is the way to ask for
// something missing.
constexpr unsigned int kuPage = 0x0A11u;
constexpr unsigned int kuSlider = 0xA478FA01u;
constexpr unsigned int kuList = 0xE85E733Cu;
// The local name finds the button, while the ID is what the page stores as its start-up widget.
// The two numbers must differ, or the start-up test could not tell which one was stored.
constexpr unsigned int kuButton = 0x51E3F0CAu + 3u;
constexpr unsigned int kuButtonID = 0x0B77u;
constexpr unsigned int kuNoButton = 0x0F5C4B70u;

// Puts one open page holding a slider, a list box and a button into the real menu system, then
// asks m_xWorld about them. The menu system is static state shared between tests, so it is reset
// both before and after each one.
class FrontEndOptionsWidgets : public testing::Test
{
protected:
    void SetUp() override
    {
        Menus::Reset();
        m_pxPage = ZT_FrontEnd_InGame_TestFake::MakePage(kuPage);
        m_pxSlider = Give(new Tolva_GUIMenu_Widget_Slider(), kuSlider, 0x0B01u);
        m_pxList = Give(new Tolva_GUIMenu_Widget_ListBox(), kuList, 0x0B02u);
        Give(new Tolva_GUIMenu_Widget_Button(), kuButton, kuButtonID);
        // The tests let one update and one render follow an opening before they read the focused
        // page, so keep the three calls together and in this order.
        Menus::OpenMenuPage(kuPage, true, false);
        Menus::UpdateFromList(0);
        Menus::Render();
    }
    void TearDown() override { Menus::Reset(); }
    template <class T>
    T* Give(T* pxWidget, unsigned int uLocalName, unsigned int uID)
    {
        // The widget needs its local name before a query can find it. The typed pointer is
        // returned so that a test can change or read the same object the page holds; the fixture
        // itself never deletes it.
        pxWidget->SetNameHash(uLocalName);
        pxWidget->SetID(uID);
        m_pxPage->AddToThisContainer(pxWidget);
        return pxWidget;
    }
    ZT_FrontEnd_Options_Neighbours m_xWorld;
    Tolva_GUIMenu_Menu_Page* m_pxPage = nullptr;
    Tolva_GUIMenu_Widget_Slider* m_pxSlider = nullptr;
    Tolva_GUIMenu_Widget_ListBox* m_pxList = nullptr;
};

TEST_F(FrontEndOptionsWidgets, TheFocusedPagesWidgetsAreFoundByLocalNameAndType)
{
    ASSERT_EQ(Menus::GetFocusedMenuHashID(), kuPage);
    m_pxSlider->m_uState = Tolva_GUIMenu_Widget_Base::eSTATE_HIGHLIGHTED;
    EXPECT_EQ(m_xWorld.GetSliderState(kuSlider), Tolva_GUIMenu_Widget_Base::eSTATE_HIGHLIGHTED);
    EXPECT_EQ(m_xWorld.GetSliderState(kuList), 0u); // a list box of that name is no slider
    EXPECT_EQ(m_xWorld.GetSliderState(0x1234u), 0u);

    m_xWorld.LimitListBox(kuList, 3);
    EXPECT_EQ(m_pxList->GetMaxAllowedEntries(), 3u);
    EXPECT_TRUE(m_xWorld.UpdateListBox(kuList, 0.1f));
    // The answer tells whether a list box of that name was found, so the slider's name gives false
    // here, 0 from the state query and -1 from the selection query.
    EXPECT_FALSE(m_xWorld.UpdateListBox(kuSlider, 0.1f));
    m_xWorld.SelectAndFocusListBox(kuList, 2);
    EXPECT_EQ(m_xWorld.GetListBoxSelection(kuList), 2);
    m_xWorld.SelectAndFocusListBox(kuList, -1); // no layout: the selection stays
    EXPECT_EQ(m_xWorld.GetListBoxSelection(kuList), 2);
    EXPECT_EQ(m_xWorld.GetListBoxSelection(kuSlider), -1);

    // A page that has lost the focus is not asked.
    ZT_FrontEnd_InGame_TestFake::MakePage(0x0A12u);
    // The slider and the list box still sit on the first page, so with 0x0A12 focused the same
    // names fall back to 0 and false.
    Menus::OpenMenuPage(0x0A12u, true, false);
    Menus::UpdateFromList(0);
    Menus::Render();
    ASSERT_EQ(Menus::GetFocusedMenuHashID(), 0x0A12u);
    EXPECT_EQ(m_xWorld.GetSliderState(kuSlider), 0u);
    EXPECT_FALSE(m_xWorld.UpdateListBox(kuList, 0.1f));
}

TEST_F(FrontEndOptionsWidgets, TheFrequencyButtonBecomesItsPagesStartUpWidgetAndTheBoxPageTakesItsOwn)
{
    // Two refusals come first: a widget that is no button, and a page that this test never made.
    // On success the page holds the button's ID 0x0B77, not the local name it was asked for.
    EXPECT_FALSE(m_xWorld.SelectPageButton(kuPage, kuSlider));
    EXPECT_FALSE(m_xWorld.SelectPageButton(0x0A12u, kuButton));
    EXPECT_TRUE(m_xWorld.SelectPageButton(kuPage, kuButton));
    EXPECT_EQ(m_pxPage->GetStartupOverrideWidgetID(), kuButtonID);

    Tolva_GUIMenu_Menu_Page* const pxBoxPage =
        ZT_FrontEnd_InGame_TestFake::MakePage(Tolva_GUIMenu_MessageBox_System::GetMessageBoxPageHash());
    ZT_FrontEnd_InGame_TestFake::GiveElement(*pxBoxPage, kuNoButton);
    m_xWorld.SetMessageBoxStartUpWidget(kuNoButton);
    EXPECT_EQ(pxBoxPage->GetStartupOverrideWidgetID(), kuNoButton);
}
TEST_F(FrontEndOptionsWidgets, ADisplayResetFitsThePageAndItsOpenLayersToTheNewMenuArea)
{
    using Rect = Tolva_Bounding_Rectangle;
    Rect const xSmall(0, 0, 200, 100);
    Tolva_GUIMenu_Menu_Page* const pxOpenLayer = ZT_FrontEnd_InGame_TestFake::MakePage(0x0A21u);
    Tolva_GUIMenu_Menu_Page* const pxClosedLayer = ZT_FrontEnd_InGame_TestFake::MakePage(0x0A22u);
    for (Tolva_GUIMenu_Menu_Page* const pxPage : {m_pxPage, pxOpenLayer, pxClosedLayer})
    {
        pxPage->SetUnscaledLocalBounds(xSmall);
        // The flag is added to those the page already has. Of the three pages, only the layer left
        // closed is expected to keep its small bounds.
        pxPage->SetMenuPageFlags(pxPage->GetMenuPageFlags() | Tolva_GUIMenu_Menu_Page::kuFlagCanAutoResize);
    }
    m_pxPage->AddLayer(0x0A21u);
    m_pxPage->AddLayer(0x0A22u);
    m_pxPage->AddLayer(0x0A23u); // names no page
    Menus::OpenMenuPage(0x0A21u, false, false);
    Menus::UpdateFromList(0);
    ASSERT_TRUE(Menus::IsMenuPageOpenByID(0x0A21u));
    ASSERT_FALSE(Menus::IsMenuPageOpenByID(0x0A22u));

    // Taken before the viewport changes, so the later comparison shows that the closed layer was
    // left alone and not merely resized to something else.
    Rect const xClosedBefore = pxClosedLayer->GetScaledWorldBounds();
    Tolva_Viewport::Test_SetSize(1280, 720);
    Menus::NotifyVideoModeChange(false);
    m_xWorld.ResizePageAndChildren(kuPage);
    EXPECT_EQ(m_pxPage->GetScaledWorldBounds(), Rect(0, 0, 1280, 720));
    EXPECT_EQ(pxOpenLayer->GetScaledWorldBounds(), Rect(0, 0, 1280, 720));
    EXPECT_EQ(pxClosedLayer->GetScaledWorldBounds(), xClosedBefore);
    m_xWorld.ResizePageAndChildren(0x0A99u); // no such page: nothing
    // The test size is static too. It is dropped and the menu system told again, so that later
    // tests do not run at 1280 by 720.
    Tolva_Viewport::Test_Reset();
    Menus::NotifyVideoModeChange(false);
}
} // namespace zt_frontend_options_widgets_test
