// The message boxes' default page answers on real menu pages: opening a
// page directly, closing every page, and the confirmation's opening of its
// target behind the page that was open before the box.
#include "Project/Tamber4/Game/Independent/GUIMenu/ZT_GUIMenu_MessageBox_Neighbours.h"

#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Menu_Page.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Notify.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Page_Neighbours.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_System.h"
#include "Tests/Tolva/Independent/GUIMenu/Tolva_GUIMenu_JoinedPages.h"

#include <gtest/gtest.h>

namespace zt_guimenu_messagebox_pageanswers_test
{
using Page = Tolva_GUIMenu_Menu_Page;
using System = Tolva_GUIMenu_System;

using tolva_guimenu_test::JoinedPages;

class MessageBoxPageAnswers : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The menu system and the timers are static, so they are cleared before the pages are
        // made; a later reset would drop the pages from the menu list.
        System::Test_Reset();
        System::Reset();
        Tolva_Timers::Test_Reset();
        m_pxPrevious = Make("BoxPagesPrevious");
        m_pxTarget = Make("BoxPagesTarget");
        m_pxOther = Make("BoxPagesOther");
    }
    void TearDown() override { System::Reset(); }
    static Page* Make(char const* szName)
    {
        auto* const pxPage = new Page();
        pxPage->SetName(szName);
        // The ID is the hash of the name, which also lets a test ask for a page that was never
        // added by hashing a name no page has.
        pxPage->SetID(Tolva_GetHashID(szName));
        EXPECT_TRUE(System::AddToMenuList(pxPage));
        return pxPage;
    }
    // Opens a page in a single update. A failed ASSERT leaves this helper and not the calling
    // test.
    static void Open(Page const& rxPage)
    {
        ASSERT_TRUE(System::OpenMenuPage(rxPage.GetPageID(), true, false));
        System::Update();
        ASSERT_EQ(rxPage.GetState(), Page::kuStateOpen);
    }
    // Opening may take several updates, so this waits for at most six. It checks nothing itself:
    // the caller must test the state, and a page that never opens fails there and does not hang.
    static void UpdateUntilOpen(Page const& rxPage)
    {
        for (int i = 0; i < 6 && rxPage.GetState() != Page::kuStateOpen; ++i)
            System::Update();
    }

    JoinedPages m_xPages;
    ZT_GUIMenu_MessageBox_Neighbours m_xWorld;
    Page* m_pxPrevious = nullptr;
    Page* m_pxTarget = nullptr;
    Page* m_pxOther = nullptr;
};

TEST_F(MessageBoxPageAnswers, OpeningDirectlyAndClosingEveryPage)
{
    // An ID of 0 and the hash of an unknown page are both refused with false.
    EXPECT_FALSE(m_xWorld.OpenPageDirect(0));
    EXPECT_FALSE(m_xWorld.OpenPageDirect(Tolva_GetHashID("BoxPagesMissing")));
    ASSERT_TRUE(m_xWorld.OpenPageDirect(m_pxTarget->GetPageID()));
    UpdateUntilOpen(*m_pxTarget);
    EXPECT_EQ(m_pxTarget->GetState(), Page::kuStateOpen);
    EXPECT_TRUE(m_pxTarget->GetAllowedFocus());
    Open(*m_pxOther);

    m_xWorld.CloseAllMenuPages();
    // CloseAllMenuPages only starts the closing, which then needs updates. The loop ends once
    // neither page is open, or after six rounds.
    for (int i = 0; i < 6 && (System::IsMenuPageOpenByID(m_pxTarget->GetPageID()) || System::IsMenuPageOpenByID(m_pxOther->GetPageID())); ++i)
        System::Update();
    EXPECT_EQ(m_pxTarget->GetState(), Page::kuStateClosed);
    EXPECT_EQ(m_pxOther->GetState(), Page::kuStateClosed);
}

TEST_F(MessageBoxPageAnswers, TheTargetOpensBehindThePreviousPageAndBacksIntoIt)
{
    Open(*m_pxPrevious);
    Open(*m_pxOther);
    // The previous page is closed along with the other one, and the target is deferred and not
    // opened at once.
    m_xWorld.OpenPageOverPrevious(m_pxTarget->GetPageID(), m_pxPrevious->GetPageID());
    EXPECT_TRUE(m_pxPrevious->IsClosing());
    EXPECT_TRUE(m_pxOther->IsClosing());
    EXPECT_TRUE(System::IsMenuPageDefered(m_pxTarget));
    // The way back is already set while the target waits, so it leads to the previous page even
    // though that page is closing.
    EXPECT_EQ(m_pxTarget->GetBackMenuHash(false, false), m_pxPrevious->GetPageID());

    UpdateUntilOpen(*m_pxTarget);
    EXPECT_EQ(m_pxPrevious->GetState(), Page::kuStateClosed);
    EXPECT_EQ(m_pxOther->GetState(), Page::kuStateClosed);
    EXPECT_EQ(m_pxTarget->GetState(), Page::kuStateOpen);
    EXPECT_FALSE(System::IsMenuPageDefered(m_pxTarget));
}
}  // namespace zt_guimenu_messagebox_pageanswers_test
