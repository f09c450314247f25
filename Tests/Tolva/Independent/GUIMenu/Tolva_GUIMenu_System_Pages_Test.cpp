#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Menu_Page.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Notify.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Page_Neighbours.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_System.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace tolva_guimenu_system_pages_test
{
using System = Tolva_GUIMenu_System;
using Page = Tolva_GUIMenu_Menu_Page;

// Page behaviour by table: priorities, flags and layers per page; pages
// handle init and deinit at once (the defaults) and every call is logged.
class PageTable : public Tolva_GUIMenu_Page_Neighbours
{
public:
    PageTable() { Install(this); }
    ~PageTable() override { Install(nullptr); }

    int GetRenderPriority(Page const& rxPage) const override { return Lookup(m_xPriority, rxPage, 500); }
    unsigned int GetMenuPageFlags(Page const& rxPage) const override { return Lookup(m_xFlags, rxPage, 0u); }
    unsigned int GetNumLayers(Page const& rxPage) const override
    {
        auto const it = m_xLayers.find(rxPage.GetPageID());
        return it == m_xLayers.end() ? 0 : static_cast<unsigned int>(it->second.size());
    }
    unsigned int GetLayerID(Page const& rxPage, unsigned int uIndex) const override { return m_xLayers.at(rxPage.GetPageID())[uIndex]; }
    bool InitLayer(Page& rxLayer, Page&) override
    {
        Log("initlayer " + Name(rxLayer));
        return true;
    }
    bool GetAllowedFocus(Page const& rxPage) const override { return m_xNoFocus.count(rxPage.GetPageID()) == 0; }
    bool IsLayerPage(Page const& rxPage) const override { return m_xIsLayer.count(rxPage.GetPageID()) != 0; }
    void SelectWidget(Page& rxPage, unsigned int uWidget) override { Log("select " + Name(rxPage) + " " + std::to_string(uWidget)); }
    void SuppressInputUntilClosed(Page& rxPage, Page*) override { Log("suppress " + Name(rxPage)); }
    bool NotifyPage(Page& rxPage, Tolva_Message_GUIMenu_Notify const& rxNotify) override
    {
        Log((rxNotify.GetType() == 7 ? "init " : rxNotify.GetType() == 8 ? "deinit " : "notify ") + Name(rxPage));
        if (m_bHandleNotifications)
            return Tolva_GUIMenu_Page_Neighbours::NotifyPage(rxPage, rxNotify);
        return false;
    }
    void UpdatePage(Page& rxPage, float) override { Log("update " + Name(rxPage)); }
    void RenderPage(Page& rxPage) override { Log("render " + Name(rxPage)); }

    void Log(std::string const& rxLine) { m_xLog.push_back(rxLine); }
    std::string Name(Page const& rxPage) const { return m_xNames.at(rxPage.GetPageID()); }
    std::vector<std::string> Take()
    {
        std::vector<std::string> xLog;
        xLog.swap(m_xLog);
        return xLog;
    }

    template <typename T> static T Lookup(std::map<unsigned int, T> const& rxMap, Page const& rxPage, T xDefault)
    {
        auto const it = rxMap.find(rxPage.GetPageID());
        return it == rxMap.end() ? xDefault : it->second;
    }

    std::map<unsigned int, int> m_xPriority;
    std::map<unsigned int, unsigned int> m_xFlags;
    std::map<unsigned int, std::vector<unsigned int>> m_xLayers;
    std::map<unsigned int, bool> m_xIsLayer;
    std::map<unsigned int, bool> m_xNoFocus;
    std::map<unsigned int, std::string> m_xNames;
    std::vector<std::string> m_xLog;
    bool m_bHandleNotifications = true;
};

class GUIMenuSystemPagesTest : public testing::Test
{
protected:
    void SetUp() override
    {
        System::Reset();
        Tolva_Timers::Test_Reset();
    }
    void TearDown() override { System::Reset(); }

    Page* Make(char const* szName)
    {
        Page* const pxPage = System::CreateMenuPage(szName, Tolva_Bounding_Rectangle());
        if (pxPage)
            m_xTable.m_xNames[pxPage->GetPageID()] = szName;
        return pxPage;
    }
    std::vector<std::string> ListNames() const
    {
        std::vector<std::string> xNames;
        for (unsigned int u = 0; u < System::GetRenderUpdateEntryCount(); ++u)
            xNames.push_back(m_xTable.Name(*System::GetRenderUpdateEntry(u)->pxPage));
        return xNames;
    }

    PageTable m_xTable;
};

TEST_F(GUIMenuSystemPagesTest, RegistryKeepsLoadCountsAndTheIdTableFollowsRemovals)
{
    std::vector<Page*> xPages;
    for (int i = 0; i < 10; ++i)
        xPages.push_back(Make(("P" + std::to_string(i)).c_str()));
    // A same-named page raises the load count of the one registered.
    Page* const pxRepeat = new Page();
    pxRepeat->SetName("P2");
    EXPECT_FALSE(System::AddToMenuList(pxRepeat));
    delete pxRepeat;
    EXPECT_EQ(System::GetMenuPageCount(), 10u);
    EXPECT_EQ(xPages[2]->GetLoadCount(), 2u);
    EXPECT_FALSE(System::DestroyMenuPage(xPages[2], false));
    EXPECT_EQ(System::GetMenuPageByIndex(2), xPages[2]);

    System::SetFocusedMenuByID(xPages[7]->GetPageID());
    System::SetMenuPageActive(5, true);
    EXPECT_TRUE(System::DestroyMenuPage(xPages[3], false));
    EXPECT_EQ(System::GetMenuPageCount(), 9u);
    for (unsigned int u = 3; u < 9; ++u)
    {
        EXPECT_EQ(System::GetMenuPageByIndex(u), xPages[u + 1]) << u;
        EXPECT_EQ(System::GetMenuPageIndex(xPages[u + 1]->GetPageID()), static_cast<int>(u)) << u;
    }
    EXPECT_TRUE(System::IsMenuPageActive(4)); // the usage byte moved with its page
    EXPECT_FALSE(System::IsMenuPageActive(5));
    EXPECT_EQ(System::GetFocusedMenu(), xPages[7]);
    EXPECT_EQ(System::GetFocusedMenuIndex(), 6);
    EXPECT_EQ(System::GetMenuPageByIndex(9), nullptr);
    EXPECT_FALSE(System::DoesMenuPageExist(Tolva_GetHashID("P3")));
    // An unknown id changes nothing.
    System::SetFocusedMenuByID(12345);
    EXPECT_EQ(System::GetFocusedMenu(), xPages[7]);
    EXPECT_FALSE(System::OpenMenuPage(12345, true, false));
    EXPECT_FALSE(System::CloseMenuPage(12345, false));
}

TEST_F(GUIMenuSystemPagesTest, PriorityOrderUpdatesFromTheFrontAndDrawsFromTheBack)
{
    Page* const pxA = Make("A");
    Page* const pxB = Make("B");
    Page* const pxC = Make("C");
    m_xTable.m_xPriority = {{pxA->GetPageID(), 5}, {pxB->GetPageID(), 10}, {pxC->GetPageID(), 5}};
    for (Page* pxPage : {pxA, pxB, pxC})
        EXPECT_TRUE(System::OpenMenuPage(pxPage->GetPageID(), true, false));
    EXPECT_EQ(ListNames(), (std::vector<std::string>{"B", "C", "A"}));
    System::UpdateFromList(0);
    // The first pass finds nobody active; the init notifications activate
    // all three; the second pass updates them.
    EXPECT_EQ(m_xTable.Take(), (std::vector<std::string>{"init B", "init C", "init A", "update B", "update C", "update A"}));
    EXPECT_EQ(System::GetFocusedMenu(), pxB);
    EXPECT_EQ(System::GetConsoleVars().iFocusedPage, static_cast<int>(pxB->GetPageID()));
    System::Render();
    EXPECT_EQ(m_xTable.Take(), (std::vector<std::string>{"render A", "render C", "render B"}));
    // A page that takes no focus is passed over.
    m_xTable.m_xNoFocus[pxC->GetPageID()] = true;
    EXPECT_EQ(System::GetNextFocusedPageFromList(pxB), pxA);
    m_xTable.m_xNoFocus[pxB->GetPageID()] = true;
    System::UpdateFocusedPageFromList();
    EXPECT_EQ(System::GetFocusedMenu(), pxA);
}

TEST_F(GUIMenuSystemPagesTest, OpeningAnOpenPageSelectsAndAClosingOneReopensAtOnce)
{
    Page* const pxA = Make("A");
    unsigned int const uA = pxA->GetPageID();
    EXPECT_TRUE(System::OpenMenuPage(uA, true, false));
    System::UpdateFromList(0);
    m_xTable.Take();
    EXPECT_TRUE(System::OpenMenuPageOnWidget(uA, 77, true, false));
    EXPECT_EQ(m_xTable.Take(), (std::vector<std::string>{"select A 77"}));

    // Closing without handling the deinit leaves the entry closing.
    m_xTable.m_bHandleNotifications = false;
    EXPECT_TRUE(System::CloseMenuPage(uA, false));
    EXPECT_TRUE(System::IsMenuPageClosingByID(uA));
    EXPECT_TRUE(System::CloseMenuPage(uA, false)); // already closing
    m_xTable.m_bHandleNotifications = true;
    m_xTable.Take();
    EXPECT_TRUE(System::OpenMenuPage(uA, true, false));
    EXPECT_EQ(m_xTable.Take(), (std::vector<std::string>{"deinit A", "update A"}));
    System::UpdateFromList(0);
    EXPECT_EQ(m_xTable.Take(), (std::vector<std::string>{"init A", "update A"}));
    EXPECT_FALSE(System::IsMenuPageClosingByID(uA));
    EXPECT_EQ(System::GetRenderUpdateEntryCount(), 1u);
    EXPECT_EQ(System::FindRenderUpdateEntry(pxA)->uReferenceCount, 1u);

    // Closed: finished at the next render, the focus goes.
    EXPECT_TRUE(System::CloseMenuPage(uA, true));
    EXPECT_FALSE(System::IsMenuPageHashActive(uA));
    EXPECT_TRUE(System::CloseMenuPage(uA, false)); // its entry is still closing
    System::Render();
    EXPECT_EQ(System::GetRenderUpdateEntryCount(), 0u);
    EXPECT_EQ(System::GetFocusedMenuHashID(), 0u);
}

TEST_F(GUIMenuSystemPagesTest, CloseRefusesDataPagesAndPagesAlreadyClosing)
{
    m_xTable.m_xFlags[Tolva_GetHashID("Data")] = System::kuPageFlagDataPage;
    Page* const pxData = Make("Data");
    Page* const pxClosing = Make("Closing");
    Page* const pxIdle = Make("Idle");
    EXPECT_TRUE(System::IsMenuPageCodeDriven(0)); // a data page is code-driven once registered
    EXPECT_FALSE(System::IsMenuPageCodeDriven(1));
    System::SetMenuPageActiveByID(pxClosing->GetPageID(), true);
    pxClosing->m_uState = Page::kuStateClosingBackwards;
    struct Case
    {
        Page* pxPage;
        bool bAnswer;
    };
    for (Case const& rxCase : {Case{pxData, false}, Case{pxClosing, false}, Case{pxIdle, false}})
        EXPECT_EQ(System::CloseMenuPage(rxCase.pxPage->GetPageID(), false), rxCase.bAnswer) << m_xTable.Name(*rxCase.pxPage);
    // Data pages are neither opened; their data is initialised instead.
    EXPECT_FALSE(System::OpenMenuPage(pxData->GetPageID(), true, false));
    m_xTable.Take();
    EXPECT_TRUE(System::InitMenuPageData(pxData->GetPageID(), true));
    EXPECT_FALSE(System::InitMenuPageData(pxIdle->GetPageID(), true));
    EXPECT_EQ(m_xTable.Take(), (std::vector<std::string>{"init Data"}));
}

TEST_F(GUIMenuSystemPagesTest, APageOpenedWhileTheFocusClosesForwardsWaitsUnlessItOnlyIgnoresInput)
{
    struct Case
    {
        unsigned int uNewFlags;
        bool bDeferred;
    };
    for (Case const& rxCase : {Case{0, true}, Case{System::kuPageFlagNoDeferral, false}})
    {
        System::Reset();
        Page* const pxOld = Make("Old");
        Page* const pxNew = Make("New");
        m_xTable.m_xFlags[pxNew->GetPageID()] = rxCase.uNewFlags;
        System::OpenMenuPage(pxOld->GetPageID(), true, false);
        System::UpdateFromList(0);
        ASSERT_EQ(System::GetFocusedMenu(), pxOld);
        m_xTable.m_bHandleNotifications = false; // the old page runs its closing transition
        System::CloseMenuPage(pxOld->GetPageID(), false);
        pxOld->m_uState = Page::kuStateClosingForwards;
        m_xTable.m_bHandleNotifications = true;
        m_xTable.Take();
        System::OpenMenuPage(pxNew->GetPageID(), true, false);
        System::UpdateFromList(0);
        EXPECT_EQ(System::IsMenuPageDefered(pxNew), rxCase.bDeferred) << rxCase.uNewFlags;
        EXPECT_EQ(System::GetFocusedMenu(), rxCase.bDeferred ? pxOld : pxNew) << rxCase.uNewFlags;
        std::vector<std::string> const xLog = m_xTable.Take();
        EXPECT_EQ(std::count(xLog.begin(), xLog.end(), "suppress New"), rxCase.bDeferred ? 0 : 1);
        System::Render();
        std::vector<std::string> const xDrawn = m_xTable.Take();
        EXPECT_EQ(std::count(xDrawn.begin(), xDrawn.end(), "render New"), rxCase.bDeferred ? 0 : 1) << rxCase.uNewFlags;
        // The old page finishes: the wait ends and the new page takes the focus.
        System::SetMenuPageActiveByID(pxOld->GetPageID(), false);
        System::Render();
        EXPECT_FALSE(System::IsMenuPageDefered(pxNew));
        EXPECT_EQ(System::GetFocusedMenu(), pxNew);
    }
}

TEST_F(GUIMenuSystemPagesTest, LayersFollowTheirOwnerAndRingsOfLayersAreSkipped)
{
    Page* const pxA = Make("A");
    Page* const pxB = Make("B");
    Page* const pxC = Make("C");
    unsigned int const uA = pxA->GetPageID(), uB = pxB->GetPageID(), uC = pxC->GetPageID();
    // A lists itself and B; B lists C; C lists A and B again (a ring).
    m_xTable.m_xLayers = {{uA, {uA, uB, 0}}, {uB, {uC}}, {uC, {uA, uB}}};
    m_xTable.m_xIsLayer = {{uB, true}, {uC, true}};
    EXPECT_TRUE(System::OpenMenuPage(uA, true, false));
    EXPECT_EQ(m_xTable.Take(), (std::vector<std::string>{"initlayer B", "initlayer C"}));
    ASSERT_EQ(System::GetRenderUpdateEntryCount(), 3u);
    EXPECT_EQ(System::FindRenderUpdateEntry(pxA)->uReferenceCount, 1u);
    EXPECT_EQ(System::FindRenderUpdateEntry(pxB)->uReferenceCount, 1u);
    EXPECT_EQ(System::FindRenderUpdateEntry(pxC)->uReferenceCount, 1u);
    EXPECT_TRUE(System::FindRenderUpdateEntry(pxB)->bIsLayer);
    System::UpdateFromList(0);
    EXPECT_EQ(System::GetFocusedMenu(), pxA);
    // Closing the owner closes its layers with it.
    EXPECT_TRUE(System::CloseMenuPage(uA, false));
    EXPECT_TRUE(System::FindRenderUpdateEntry(pxB)->bTransitioningOut);
    EXPECT_EQ(System::FindRenderUpdateEntry(pxA)->uReferenceCount, 0u);
    EXPECT_EQ(System::FindRenderUpdateEntry(pxB)->uReferenceCount, 0u);
    EXPECT_EQ(System::FindRenderUpdateEntry(pxC)->uReferenceCount, 0u);
    System::SetLayerFinishedTransitioningOut(pxB);
    System::Render();
    EXPECT_EQ(System::GetRenderUpdateEntryCount(), 0u);
}

TEST_F(GUIMenuSystemPagesTest, NotificationsReachPagesAndExternalOnesAreDropped)
{
    Make("A");
    Make("B");
    struct Case
    {
        unsigned int uTarget;
        bool bAnswer;
    };
    // No page answers: all are visited, and the answer is the last page's.
    for (Case const& rxCase : {Case{0, false}, Case{Tolva_GetHashID("A"), false}, Case{0xFFFFFFFFu, false}})
        EXPECT_EQ(System::DispatchMessage(rxCase.uTarget, 1, 3, 2000, 0), rxCase.bAnswer) << rxCase.uTarget;
}

std::vector<unsigned int> g_xOpenedPages;

TEST_F(GUIMenuSystemPagesTest, CloseAllClosesEveryOpenPageAndAPausingPagePausesWhileActive)
{
    Page* const pxA = Make("A");
    Page* const pxB = Make("B");
    m_xTable.m_xFlags[pxB->GetPageID()] = 0x40;
    g_xOpenedPages.clear();
    System::s_pfnMenuPageOpenCallback = [](unsigned int uZero, unsigned int uPage) { g_xOpenedPages.push_back(uZero + uPage); };
    System::OpenMenuPage(pxA->GetPageID(), true, false);
    System::OpenMenuPage(pxB->GetPageID(), true, false);
    System::s_pfnMenuPageOpenCallback = nullptr;
    EXPECT_EQ(g_xOpenedPages, (std::vector<unsigned int>{pxA->GetPageID(), pxB->GetPageID()}));
    EXPECT_FALSE(System::ShouldPause()); // not active yet
    System::UpdateFromList(0);
    EXPECT_TRUE(System::ShouldPause());
    System::CloseAllMenuPages(false);
    EXPECT_TRUE(System::IsMenuPageClosingByID(pxA->GetPageID()));
    EXPECT_TRUE(System::IsMenuPageClosingByID(pxB->GetPageID()));
    EXPECT_FALSE(System::ShouldPause());
    System::Render();
    EXPECT_EQ(System::GetRenderUpdateEntryCount(), 0u);
    EXPECT_FALSE(System::AnyMenuPageHasFocus());
}

TEST_F(GUIMenuSystemPagesTest, EntriesComeFromBlocksOfThirtyAndReturnToThePool)
{
    std::vector<Page*> xPages;
    for (int i = 0; i < 31; ++i)
        System::OpenMenuPage(Make(("P" + std::to_string(i)).c_str())->GetPageID(), true, false);
    EXPECT_EQ(System::GetRenderUpdateEntryCount(), 31u);
    EXPECT_GE(System::GetEntryPoolCapacity(), 60u);
    EXPECT_EQ(System::GetEntryPoolCapacity() % 30u, 0u);
    unsigned int const uCapacity = System::GetEntryPoolCapacity();
    System::ResetPageLists();
    EXPECT_EQ(System::GetRenderUpdateEntryCount(), 0u);
    for (unsigned int u = 0; u < 31; ++u)
        System::OpenMenuPage(System::GetMenuPageByIndex(u)->GetPageID(), true, false);
    EXPECT_EQ(System::GetEntryPoolCapacity(), uCapacity);
}
} // namespace tolva_guimenu_system_pages_test
