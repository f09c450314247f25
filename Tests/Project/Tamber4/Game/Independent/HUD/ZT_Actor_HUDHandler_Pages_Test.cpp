// The HUD handler's default page answers over the real menu system: the
// overlay pages go to the in-game front end's queue and open with it, the
// chat box is the multiplayer front end's message feed, and a focused page
// with the HUD-hiding flag hides the HUD.
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_InGame.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_Multiplayer.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDHandler_Neighbours.h"
#include "Tests/Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_InGame_TestFake.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Menu_Page.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_System.h"

#include <gtest/gtest.h>

namespace zt_hud_handler_pages_test
{
using FE = ZT_FrontEnd_InGame;
using Menus = Tolva_GUIMenu_System;
using Page = ZT_Actor_HUDHandler_Neighbours::Page;

// SetUp and TearDown both reset the menu system and the front end, because their state is static
// and would leak from one test to the next. The fake game only stands behind the front end; m_xHUD
// is a plain neighbours object, so its own default answers are what gets tested.
class HUDHandlerPagesTest : public testing::Test
{
protected:
    void SetUp() override
    {
        Menus::Reset();
        FE::Test_Reset();
        ZT_FrontEnd_InGame_Neighbours::Set(&m_xGame);
        m_xGame.m_bPlaying = true;
    }
    void TearDown() override
    {
        // The front end holds a raw pointer to m_xGame, so it is cleared here, before the fixture
        // and its members are destroyed.
        ZT_FrontEnd_InGame_Neighbours::Set(nullptr);
        FE::Test_Reset();
        Menus::Reset();
    }
    // One update and one render of the menu system. Each open or close that has work to do is
    // stepped once before its result is checked.
    static void Step()
    {
        Menus::UpdateFromList(0);
        Menus::Render();
    }
    ZT_FrontEnd_InGame_TestFake m_xGame;
    ZT_Actor_HUDHandler_Neighbours m_xHUD;
};

TEST_F(HUDHandlerPagesTest, OverlayPagesQueueWithTheFrontEndAndReleaseAtOnce)
{
    struct Case
    {
        Page ePage;
        GUIMENU_ID eID;
    };
    Case const kaxCases[] = {{Page::Scope, GUIMENU_SCOPE},
                             {Page::Binoculars, GUIMENU_BINOCULARS},
                             {Page::RadialMenu, GUIMENU_RADIAL},
                             {Page::HUD, GUIMENU_HUD},
                             {Page::CommonOverlay, GUIMENU_OVERLAY_COMMON}};
    for (Case const& rxCase : kaxCases)
    {
        SCOPED_TRACE(static_cast<int>(rxCase.ePage));
        // Nothing loaded: nothing opens, and the release has nothing to do.
        m_xHUD.RequestPage(rxCase.ePage, false);
        FE::ProcessMenuPageRequests();
        EXPECT_FALSE(m_xHUD.IsPageOpen(rxCase.ePage));
        EXPECT_TRUE(m_xHUD.ReleasePage(rxCase.ePage, true));

        // The page is made under the hash the front end maps to this id; its existence is the only
        // difference between the request that did nothing above and the one that opens here.
        ZT_FrontEnd_InGame_TestFake::MakePage(FE::GetMenuPageHash(rxCase.eID));
        m_xHUD.RequestPage(rxCase.ePage, false);
        EXPECT_FALSE(m_xHUD.IsPageOpen(rxCase.ePage)) << "a request waits for the front end's queue";
        FE::ProcessMenuPageRequests();
        Step();
        EXPECT_TRUE(m_xHUD.IsPageOpen(rxCase.ePage));
        EXPECT_TRUE(FE::IsMenuPageOpen(rxCase.eID, false, false));
        EXPECT_TRUE(m_xHUD.ReleasePage(rxCase.ePage, true));
        Step();
        EXPECT_FALSE(m_xHUD.IsPageOpen(rxCase.ePage));
    }
}

TEST_F(HUDHandlerPagesTest, TheChatBoxIsTheMessageFeedAndAFocusedPageCanHideTheHUD)
{
    ZT_FrontEnd_InGame_TestFake::MakePage(ZT_FrontEnd_Multiplayer::kuSpamBoxPage);
    m_xHUD.RequestPage(Page::ChatBox, false);
    // No call to ProcessMenuPageRequests here: the message feed does not wait in the front end's
    // queue, so a menu step alone has to bring it up.
    Step();
    EXPECT_TRUE(m_xHUD.IsPageOpen(Page::ChatBox));
    EXPECT_TRUE(m_xHUD.ReleasePage(Page::ChatBox, true));
    Step();
    EXPECT_FALSE(m_xHUD.IsPageOpen(Page::ChatBox));
    // Outside survival there is no wave-complete page to open or release.
    m_xHUD.RequestPage(Page::WaveComplete, false);
    EXPECT_FALSE(m_xHUD.IsPageOpen(Page::WaveComplete));
    EXPECT_TRUE(m_xHUD.ReleasePage(Page::WaveComplete, true));

    EXPECT_FALSE(m_xHUD.IsFocusedPageHidingHUD());
    for (bool bHides : {false, true})
    {
        SCOPED_TRACE(bHides);
        unsigned int const uID = bHides ? 0x5A4B7001u : 0x5A4B7002u;
        Tolva_GUIMenu_Menu_Page* const pxPage = ZT_FrontEnd_InGame_TestFake::MakePage(uID);
        // Bit 0x40 is what the answer depends on. The false pass keeps just the default flags, so
        // it also shows that those do not hide the HUD.
        pxPage->SetMenuPageFlags(Tolva_GUIMenu_Menu_Page::kuDefaultPageFlags | (bHides ? 0x40u : 0u));
        Menus::OpenMenuPage(uID, true, false);
        Step();
        // The answer is about the focused page. Without this assertion the false pass would also
        // succeed with no page focused at all.
        ASSERT_EQ(Menus::GetFocusedMenu(), pxPage);
        EXPECT_EQ(m_xHUD.IsFocusedPageHidingHUD(), bHides);
        // Closed and stepped so that this page no longer has the focus when the second pass opens
        // its own.
        Menus::CloseMenuPage(uID, true);
        Step();
    }
}
} // namespace zt_hud_handler_pages_test
