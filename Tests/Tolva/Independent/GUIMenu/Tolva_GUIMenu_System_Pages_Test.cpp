/*
 * Drives the menu system with real pages and checks how it registers, opens, orders, focuses,
 * draws, closes and destroys them. PageLog sits between the system and the pages, notes selected
 * calls and passes them on, so tests can compare the order of calls as well as the resulting
 * state. Opening puts an entry in a list; UpdateFromList then initialises and updates the pages
 * and settles the focus, and Render draws them and drops the entries that have finished closing.
 * Tests therefore call the two in that order. The registry, the list and the render switches are
 * static, so the fixture resets or restores them around each test.
 */
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Animator.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Animator_Sequence.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Animator_Storage.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Menu_Page.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Notify.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Page_Neighbours.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_System.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Widget_Base.h"
#include "Tolva/Independent/Input/Tolva_ControlMapping_Cursor.h"
#include "Tolva/Independent/Rendering/Tolva_Render.h"
#include "Tests/Tolva/Independent/GUIMenu/Tolva_TestMenuRecords.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tolva_guimenu_system_pages_test
{
using System = Tolva_GUIMenu_System;
using Page = Tolva_GUIMenu_Menu_Page;

// Hands every call on to the real pages and logs the ones the system's
// order shows in ("init", "deinit", "update", "render", "initlayer",
// "select", "suppress" with the page's name).
class PageLog : public Tolva_GUIMenu_Page_Neighbours
{
public:
    // The log is the installed page handler for as long as it lives. As a fixture member it
    // outlives TearDown, so calls made while the system is reset there still find a valid handler.
    PageLog() { Install(this); }
    ~PageLog() override { Install(nullptr); }

    bool InitLayer(Page& rxLayer, Page& rxOwner) override
    {
        // Logged before the call is handed on, so a layer's line comes ahead of those of its own
        // layers: B that shows C gives "initlayer B", then "initlayer C".
        Log("initlayer " + Name(rxLayer));
        return Tolva_GUIMenu_Page_Neighbours::InitLayer(rxLayer, rxOwner);
    }
    void SelectWidget(Page& rxPage, unsigned int uWidget) override
    {
        Log("select " + Name(rxPage) + " " + std::to_string(uWidget));
        Tolva_GUIMenu_Page_Neighbours::SelectWidget(rxPage, uWidget);
    }
    void SuppressInputUntilClosed(Page& rxPage, Page* pxClosing) override
    {
        Log("suppress " + Name(rxPage));
        Tolva_GUIMenu_Page_Neighbours::SuppressInputUntilClosed(rxPage, pxClosing);
    }
    bool NotifyPage(Page& rxPage, Tolva_Message_GUIMenu_Notify const& rxNotify) override
    {
        // Types 7 and 8 are the notifications that start and end a page's activity; other types
        // share the word "notify". The answer of the real handler is returned unchanged.
        Log((rxNotify.GetType() == 7 ? "init " : rxNotify.GetType() == 8 ? "deinit " : "notify ") + Name(rxPage));
        return Tolva_GUIMenu_Page_Neighbours::NotifyPage(rxPage, rxNotify);
    }
    void UpdatePage(Page& rxPage, float fDeltaTime) override
    {
        Log("update " + Name(rxPage));
        Tolva_GUIMenu_Page_Neighbours::UpdatePage(rxPage, fDeltaTime);
    }
    void RenderPage(Page& rxPage) override
    {
        Log("render " + Name(rxPage));
        Tolva_GUIMenu_Page_Neighbours::RenderPage(rxPage);
    }

    void Log(std::string const& rxLine) { m_xLog.push_back(rxLine); }
    std::string Name(Page const& rxPage) const
    {
        // Names are found by page id, and Make fills the map. A page built without Make is logged
        // as "?".
        auto const it = m_xNames.find(rxPage.GetPageID());
        return it == m_xNames.end() ? "?" : it->second;
    }
    std::vector<std::string> Take()
    {
        std::vector<std::string> xLog;
        // The swap leaves the log empty, so the next comparison sees only calls made after this
        // one. Tests also call Take just to discard what a setup step logged.
        xLog.swap(m_xLog);
        return xLog;
    }
    std::vector<std::string> m_xLog;
    std::map<unsigned int, std::string> m_xNames;
};

class GUIMenuSystemPagesTest : public testing::Test
{
protected:
    void SetUp() override
    {
        System::Reset();
        System::Test_Reset(); // no virtual screen: pages keep the sizes they are given
        Tolva_Timers::Test_Reset(); // frame time 0: transitions end only when a test ends them
        // Render depends on these global switches. They are saved before being forced on, so that
        // TearDown can give later tests the values they had.
        m_bHUDWas = Tolva_Render::IsSystemEnabled(Page::kuHUDRenderSwitch);
        m_bGUIWas = Tolva_Render::IsSystemEnabled(18);
        Tolva_Render::SetSystemEnabled(Page::kuHUDRenderSwitch, true);
        Tolva_Render::SetSystemEnabled(18, true);
    }
    void TearDown() override
    {
        System::Reset();
        // One test moves this limit to 0 and then 6. It is set to 50 again here; pages from Make
        // have priority 500 unless told otherwise and so lie above it.
        System::SetMenuPageMinRenderPriority(50);
        Tolva_Render::SetSystemEnabled(Page::kuHUDRenderSwitch, m_bHUDWas);
        Tolva_Render::SetSystemEnabled(18, m_bGUIWas);
    }

    // A registered page with these flags (the registry owns it).
    Page* Make(char const* szName, unsigned int uFlags = Page::kuDefaultPageFlags, int iPriority = 500)
    {
        // Entered before the page is registered, so that a call made for it from then on can
        // already be logged by name.
        m_xLog.m_xNames[Tolva_GetHashID(szName)] = szName;
        auto* pxPage = new Page();
        pxPage->SetName(szName);
        pxPage->SetID(Tolva_GetHashID(szName));
        pxPage->SetMenuPageFlags(uFlags);
        pxPage->SetRenderPriority(iPriority);
        // Needs a name that is not registered yet. For a known name the answer is false and the
        // new object stays with the caller, so two calls with one name need a Reset in between.
        EXPECT_TRUE(System::AddToMenuList(pxPage));
        return pxPage;
    }
    // The page's transition into the state (its trigger event) lasts fSeconds.
    static void GiveTransition(Page& rxPage, unsigned int uEvent, float fSeconds)
    {
        // The storage is shared by all pages and finds sequences by hash. Page id and event both
        // go into the name, so two pages, or two transitions of one page, do not share a sequence.
        std::string const xName = "Transition" + std::to_string(rxPage.GetPageID()) + "_" + std::to_string(uEvent);
        auto pxSequence = std::make_unique<Tolva_GUIMenu_Animator_Sequence>(Tolva_GetHashID(xName.c_str()));
        pxSequence->m_fLength = fSeconds;
        pxSequence->m_xTriggers.m_axTriggers.emplace_back();
        pxSequence->m_xTriggers.m_axTriggers.back().SetEvent(uEvent);
        pxSequence->m_xTriggers.m_axTriggers.back().SetAction(1);
        // The storage takes over the sequence, so pxSequence is empty afterwards. The animator
        // refers to it by the hash of the name alone, which has to be built from the same text.
        Tolva_GUIMenu_Animator_Storage::AddSequenceToTree(std::move(pxSequence));
        Tolva_GUIMenu_Animator xAnimator;
        xAnimator.m_uSequenceHash = Tolva_GetHashID(xName.c_str());
        xAnimator.m_fSpeed = 1.0f;
        rxPage.AddAnimator(xAnimator);
    }
    // A selectable widget of that id on the page.
    static void GiveWidget(Page& rxPage, unsigned int uID)
    {
        auto* pxWidget = new Tolva_GUIMenu_Widget_Base(2001);
        pxWidget->SetID(uID);
        pxWidget->AddToThisContainer(new Tolva_GUIMenu_Root(1001));
        rxPage.AddToThisContainer(pxWidget);
    }
    // Lists the entries from index 0, the front, which is the order they are updated in. Render
    // goes the other way.
    std::vector<std::string> ListNames() const
    {
        std::vector<std::string> xNames;
        for (unsigned int u = 0; u < System::GetRenderUpdateEntryCount(); ++u)
            xNames.push_back(m_xLog.Name(*System::GetRenderUpdateEntry(u)->pxPage));
        return xNames;
    }

    PageLog m_xLog;
    bool m_bHUDWas = true;
    bool m_bGUIWas = true;
};

// Objects are found by name anywhere under a loaded page; a touch cursor
// bound to one lets it go when the page is destroyed.
TEST_F(GUIMenuSystemPagesTest, ObjectsAreFoundOnLoadedPagesAndCursorsForgetThemWithThePage)
{
    Page* const pxPage = Make("Controls");
    auto* pxGroup = new Tolva_GUIMenu_Root();
    // The button sits two levels down, page to group to button, so finding it takes a search below
    // the page's direct children.
    auto* pxButton = new Tolva_GUIMenu_Root();
    pxButton->SetNameHash(Tolva_GetHashID("Toggle"));
    pxButton->SetVirtualScreenRect(Tolva_Bounding_Rectangle(10, 10, 20, 20));
    pxGroup->AddToThisContainer(pxButton);
    pxPage->AddToThisContainer(pxGroup);
    // Kept as a number because pxPage is freed before the last lookup, which still needs the id.
    unsigned int const uPage = pxPage->GetPageID();
    EXPECT_EQ(System::FindRootObjectOnMenuPage(uPage, Tolva_GetHashID("Toggle")), pxButton);
    EXPECT_EQ(System::FindRootObjectOnMenuPage(uPage, Tolva_GetHashID("Nothing")), nullptr);
    EXPECT_EQ(System::FindRootObjectOnMenuPage(Tolva_GetHashID("NoPage"), Tolva_GetHashID("Toggle")), nullptr);

    Tolva_ControlMapping_CursorPosition xBound(uPage, Tolva_GetHashID("Toggle"), 0, true);
    Tolva_ControlMapping_CursorPosition xElsewhere(Tolva_Bounding_Rectangle(0, 0, 5, 5), 0);
    EXPECT_TRUE(xBound.IsBoundToItem());
    Page* const pxOther = Make("Other");
    // Destroying some other page must leave the binding alone; only the loss of the page that
    // holds the button releases it.
    EXPECT_TRUE(System::DestroyMenuPage(pxOther, true));
    EXPECT_TRUE(xBound.IsBoundToItem());
    EXPECT_TRUE(System::DestroyMenuPage(pxPage, true));
    EXPECT_FALSE(xBound.IsBoundToItem());
    EXPECT_GT(xBound.GetRect().x0, xBound.GetRect().x1); // empty
    EXPECT_EQ(System::FindRootObjectOnMenuPage(uPage, Tolva_GetHashID("Toggle")), nullptr);
}

TEST_F(GUIMenuSystemPagesTest, RegistryKeepsLoadCountsAndTheIdTableFollowsRemovals)
{
    std::vector<Page*> xPages;
    for (int i = 0; i < 10; ++i)
        xPages.push_back(Make(("P" + std::to_string(i)).c_str()));
    // A same-named page raises the load count of the one registered.
    Page* const pxRepeat = new Page();
    pxRepeat->SetName("P2");
    // The repeat has only its name in common with the registered page. It is not taken into the
    // registry, so the test still owns it and deletes it.
    EXPECT_FALSE(System::AddToMenuList(pxRepeat));
    delete pxRepeat;
    EXPECT_EQ(System::GetMenuPageCount(), 10u);
    EXPECT_EQ(xPages[2]->GetLoadCount(), 2u);
    // The load count is 2 here, so this call only lowers it: the answer is false and the page
    // stays at its index. A page loaded once goes at the first call, as P3 does below.
    EXPECT_FALSE(System::DestroyMenuPage(xPages[2], false));
    EXPECT_EQ(System::GetMenuPageByIndex(2), xPages[2]);

    System::SetFocusedMenuByID(xPages[7]->GetPageID());
    System::SetMenuPageActive(5, true);
    // Removing index 3 moves the later pages down by one: P4 goes from 4 to 3, and P9 from 9 to 8.
    // Whatever is kept by index has to move along, which the checks follow for the id lookup, the
    // active mark of P5 (now 4) and the focus on P7 (now 6).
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
    // One past the new end: nine pages are left, so index 9 gives null.
    EXPECT_EQ(System::GetMenuPageByIndex(9), nullptr);
    EXPECT_FALSE(System::DoesMenuPageExist(Tolva_GetHashID("P3")));
    // An unknown id changes nothing.
    System::SetFocusedMenuByID(12345);
    EXPECT_EQ(System::GetFocusedMenu(), xPages[7]);
    // Opening and closing report an unknown id with false, while setting the focus has no answer
    // and simply leaves the focus where it was.
    EXPECT_FALSE(System::OpenMenuPage(12345, true, false));
    EXPECT_FALSE(System::CloseMenuPage(12345, false));
}

TEST_F(GUIMenuSystemPagesTest, PriorityOrderUpdatesFromTheFrontAndDrawsFromTheBack)
{
    System::SetMenuPageMinRenderPriority(0); // priorities this low are drawn too
    Page* const pxA = Make("A", Page::kuDefaultPageFlags, 5);
    Page* const pxB = Make("B", Page::kuDefaultPageFlags, 10);
    Page* const pxC = Make("C", Page::kuDefaultPageFlags, 5);
    for (Page* pxPage : {pxA, pxB, pxC})
        EXPECT_TRUE(System::OpenMenuPage(pxPage->GetPageID(), true, false));
    // Higher priority comes first, and among equals the page opened last. A and C both have 5 and
    // C was opened after A, so C stands before A, behind B with 10.
    EXPECT_EQ(ListNames(), (std::vector<std::string>{"B", "C", "A"}));
    System::UpdateFromList(0);
    // The first pass finds nobody active; each page's init marks it active
    // and opens it; the second pass updates them, ending the openings.
    EXPECT_EQ(m_xLog.Take(), (std::vector<std::string>{"init B", "init C", "init A", "update B", "update C", "update A"}));
    // None of the pages has an opening transition, so they reach the open state within one call
    // although no time passes.
    for (Page* pxPage : {pxA, pxB, pxC})
        EXPECT_EQ(pxPage->GetState(), Page::kuStateOpen);
    EXPECT_EQ(System::GetFocusedMenu(), pxB);
    EXPECT_EQ(System::GetConsoleVars().iFocusedPage, static_cast<int>(pxB->GetPageID()));
    System::Render();
    // Drawn from the back of the list, so B, the front page, is painted last and ends up on top.
    EXPECT_EQ(m_xLog.Take(), (std::vector<std::string>{"render A", "render C", "render B"}));
    // Below the lowest drawn priority a page is updated but not drawn.
    System::SetMenuPageMinRenderPriority(6);
    System::Render();
    // With the limit at 6, A and C at priority 5 are left out and B at 10 is still drawn.
    EXPECT_EQ(m_xLog.Take(), (std::vector<std::string>{"render B"}));
    // A page that takes no focus is passed over.
    pxC->SetMenuPageFlags(Page::kuDefaultPageFlags | Page::kuFlagNeverFocus);
    EXPECT_EQ(System::GetNextFocusedPageFromList(pxB), pxA);
    // Refusing focus moves the focus only when it is worked out again. The search then goes down
    // the list from B, passes C because of its flag and ends at A.
    pxB->SetAllowedFocus(false);
    System::UpdateFocusedPageFromList();
    EXPECT_EQ(System::GetFocusedMenu(), pxA);
}

TEST_F(GUIMenuSystemPagesTest, OpeningAnOpenPageSelectsAndAClosingOneReopensAtOnce)
{
    Page* const pxA = Make("A");
    unsigned int const uA = pxA->GetPageID();
    GiveWidget(*pxA, 77);
    GiveTransition(*pxA, 18, 1.0f); // closing forwards takes a second
    EXPECT_TRUE(System::OpenMenuPage(uA, true, false));
    // Opening alone only queues the page; this pass initialises it and makes it active.
    System::UpdateFromList(0);
    m_xLog.Take();
    // The page is already open, so the request comes down to selecting the widget. The log holds
    // no second init, and the reference count does not grow.
    EXPECT_TRUE(System::OpenMenuPageOnWidget(uA, 77, true, false));
    EXPECT_EQ(m_xLog.Take(), (std::vector<std::string>{"select A 77"}));
    EXPECT_EQ(pxA->GetActiveWidgetID(), 77u);

    // Closing runs its transition: the entry stays closing.
    EXPECT_TRUE(System::CloseMenuPage(uA, false));
    EXPECT_EQ(pxA->GetState(), Page::kuStateClosingForwards);
    EXPECT_TRUE(System::IsMenuPageClosingByID(uA));
    EXPECT_TRUE(System::CloseMenuPage(uA, false)); // already closing
    // The pass runs with a frame time of 0, so the one-second transition makes no progress and the
    // page is still closing afterwards.
    System::UpdateFromList(0);
    EXPECT_EQ(pxA->GetState(), Page::kuStateClosingForwards);
    m_xLog.Take();
    // Opened again: the closing ends at once and the entry starts again.
    EXPECT_TRUE(System::OpenMenuPage(uA, true, false));
    EXPECT_EQ(m_xLog.Take(), (std::vector<std::string>{"deinit A", "update A"}));
    // The old closing is wound up inside the OpenMenuPage call, which is why deinit is logged
    // before any new pass. The page then stands closed until the next UpdateFromList initialises
    // it afresh.
    EXPECT_EQ(pxA->GetState(), Page::kuStateClosed);
    System::UpdateFromList(0);
    EXPECT_EQ(m_xLog.Take(), (std::vector<std::string>{"init A", "update A"}));
    EXPECT_EQ(pxA->GetState(), Page::kuStateOpen);
    EXPECT_FALSE(System::IsMenuPageClosingByID(uA));
    EXPECT_EQ(System::GetRenderUpdateEntryCount(), 1u);
    // Still one entry with one reference: the reopened page uses the entry it had and does not add
    // a second.
    EXPECT_EQ(System::FindRenderUpdateEntry(pxA)->uReferenceCount, 1u);

    // Closed at once: finished at the next render, the focus goes.
    EXPECT_TRUE(System::CloseMenuPage(uA, true));
    EXPECT_EQ(pxA->GetState(), Page::kuStateClosed);
    EXPECT_FALSE(System::IsMenuPageHashActive(uA));
    EXPECT_TRUE(System::CloseMenuPage(uA, false)); // its entry is still closing
    // An immediate close changes the page's state at once, but the entry leaves the list only
    // here, and the focus is dropped along with it.
    System::Render();
    EXPECT_EQ(System::GetRenderUpdateEntryCount(), 0u);
    EXPECT_EQ(System::GetFocusedMenuHashID(), 0u);
    EXPECT_EQ(pxA->GetActiveWidgetID(), 77u); // kept for the next opening
}

TEST_F(GUIMenuSystemPagesTest, CloseRefusesDataPagesAndPagesAlreadyClosing)
{
    Page* const pxData = Make("Data", Page::kuFlagDataPage);
    Page* const pxClosing = Make("Closing");
    Page* const pxIdle = Make("Idle");
    // Indices follow the order of registration: Data is 0, Closing is 1.
    EXPECT_TRUE(System::IsMenuPageCodeDriven(0)); // a data page is code-driven once registered
    EXPECT_FALSE(System::IsMenuPageCodeDriven(1));
    System::SetMenuPageActiveByID(pxClosing->GetPageID(), true);
    // The state is written directly, so this page is closing without having an entry in the list.
    // That differs from a page closed after a real opening, where a repeated close answers true.
    pxClosing->m_uState = Page::kuStateClosingBackwards;
    struct Case
    {
        Page* pxPage;
        bool bAnswer;
    };
    // All three are refused for different reasons: Data is a data page, Closing is on its way out
    // already, and Idle was never opened.
    for (Case const& rxCase : {Case{pxData, false}, Case{pxClosing, false}, Case{pxIdle, false}})
        EXPECT_EQ(System::CloseMenuPage(rxCase.pxPage->GetPageID(), false), rxCase.bAnswer) << m_xLog.Name(*rxCase.pxPage);
    // Data pages are never opened; their data is initialised instead, which
    // does not mark them active.
    EXPECT_FALSE(System::OpenMenuPage(pxData->GetPageID(), true, false));
    m_xLog.Take();
    EXPECT_TRUE(System::InitMenuPageData(pxData->GetPageID(), false));
    // This way in is for data pages only; Idle lacks the flag, so it is refused and no init is
    // logged for it.
    EXPECT_FALSE(System::InitMenuPageData(pxIdle->GetPageID(), true));
    EXPECT_EQ(m_xLog.Take(), (std::vector<std::string>{"init Data"}));
    EXPECT_EQ(pxData->GetState(), Page::kuStateOpeningForwards);
    EXPECT_FALSE(System::IsMenuPageHashActive(pxData->GetPageID()));
    EXPECT_FALSE(pxData->GetAllowedFocus());
    // A data page gets its init and changes state, but it has no entry in the list, takes no focus
    // and does not count as active.
    EXPECT_EQ(System::FindRenderUpdateEntry(pxData), nullptr);
}

TEST_F(GUIMenuSystemPagesTest, APageOpenedWhileTheFocusClosesForwardsWaitsUnlessItOnlyIgnoresInput)
{
    struct Case
    {
        unsigned int uNewFlags;
        bool bDeferred;
    };
    for (Case const& rxCase : {Case{Page::kuDefaultPageFlags, true}, Case{Page::kuDefaultPageFlags | Page::kuFlagNeverDeferOthers, false}})
    {
        SCOPED_TRACE(rxCase.uNewFlags);
        // Both rounds use the names Old and New, which can be registered again only after the
        // registry has been emptied.
        System::Reset();
        Page* const pxOld = Make("Old");
        Page* const pxNew = Make("New", rxCase.uNewFlags);
        GiveTransition(*pxOld, 18, 1.0f);
        System::OpenMenuPage(pxOld->GetPageID(), true, false);
        System::UpdateFromList(0);
        ASSERT_EQ(System::GetFocusedMenu(), pxOld);
        System::CloseMenuPage(pxOld->GetPageID(), false);
        // The situation under test: Old still holds the focus while its closing forwards is
        // running, and with a frame time of 0 it stays there until the test ends it.
        ASSERT_EQ(pxOld->GetState(), Page::kuStateClosingForwards);
        m_xLog.Take();
        System::OpenMenuPage(pxNew->GetPageID(), true, false);
        System::UpdateFromList(0);
        EXPECT_EQ(System::IsMenuPageDefered(pxNew), rxCase.bDeferred);
        // A waiting page leaves the focus with Old. A page with kuFlagNeverDeferOthers takes the
        // focus at once, but its input is suppressed until Old has closed, hence the single
        // "suppress New".
        EXPECT_EQ(System::GetFocusedMenu(), rxCase.bDeferred ? pxOld : pxNew);
        std::vector<std::string> const xLog = m_xLog.Take();
        EXPECT_EQ(std::count(xLog.begin(), xLog.end(), "suppress New"), rxCase.bDeferred ? 0 : 1);
        EXPECT_EQ(System::SuppressingInputOnAnyMenuPage(), !rxCase.bDeferred);
        System::Render();
        std::vector<std::string> const xDrawn = m_xLog.Take();
        // Waiting also keeps a page off the screen: New is missing from the drawn pages while it
        // is deferred.
        EXPECT_EQ(std::count(xDrawn.begin(), xDrawn.end(), "render New"), rxCase.bDeferred ? 0 : 1);
        // The old page finishes: the wait ends and the new page takes the focus.
        System::ForceImmediateMenuPageClose(pxOld);
        EXPECT_EQ(pxOld->GetState(), Page::kuStateClosed);
        System::Render();
        EXPECT_FALSE(System::IsMenuPageDefered(pxNew));
        EXPECT_EQ(System::GetFocusedMenu(), pxNew);
        // Holds in both rounds: with Old gone, the suppression that New had in the second round is
        // lifted too.
        EXPECT_FALSE(System::SuppressingInputOnAnyMenuPage());
    }
}

TEST_F(GUIMenuSystemPagesTest, LayersFollowTheirOwnerAndRingsOfLayersAreSkipped)
{
    Page* const pxA = Make("A");
    Page* const pxB = Make("B");
    Page* const pxC = Make("C");
    unsigned int const uA = pxA->GetPageID(), uB = pxB->GetPageID(), uC = pxC->GetPageID();
    // A shows B; B shows C; C lists A and B again (a ring back to the owner).
    pxA->AddLayer(uB);
    pxB->AddLayer(uC);
    pxC->AddLayer(uA);
    pxC->AddLayer(uB);
    // Marked as layers before A is opened. Being listed with AddLayer makes a page part of
    // another, while this mark is set on the layer page itself.
    pxB->SetIsLayerPage(true);
    pxC->SetIsLayerPage(true);
    EXPECT_TRUE(System::OpenMenuPage(uA, true, false));
    EXPECT_EQ(m_xLog.Take(), (std::vector<std::string>{"initlayer B", "initlayer C"}));
    // The ring adds nothing: C names A and B, but both are already being shown, so the list holds
    // three entries with one reference each.
    ASSERT_EQ(System::GetRenderUpdateEntryCount(), 3u);
    for (Page* pxPage : {pxA, pxB, pxC})
        EXPECT_EQ(System::FindRenderUpdateEntry(pxPage)->uReferenceCount, 1u);
    EXPECT_TRUE(System::FindRenderUpdateEntry(pxB)->bIsLayer);
    EXPECT_EQ(pxB->GetState(), Page::kuStateOpeningForwards);
    // The owner is the page that shows the layer directly, so C belongs to B and not to A at the
    // top of the chain.
    EXPECT_EQ(pxC->GetLayerOwner(), pxB);
    EXPECT_EQ(pxB->GetLayerOwner(), pxA);
    EXPECT_FALSE(pxB->GetAllowedFocus());
    System::UpdateFromList(0);
    // Layers may not take the focus, so it goes to A, whatever place B and C have in the list.
    EXPECT_EQ(System::GetFocusedMenu(), pxA);
    EXPECT_EQ(pxB->GetState(), Page::kuStateOpen);
    // An object on a layer belongs to the page showing it.
    EXPECT_EQ(System::FindParentMenuOfObjectID(uB), pxA);
    // Closing the owner closes its layer with it; the layer reports its
    // closing's end and waits for the owner.
    EXPECT_TRUE(System::CloseMenuPage(uA, false));
    // B is closing as a consequence of A's closing, and its entry carries the mark until B's own
    // transition has ended. The next pass clears it, as B has no timed transition.
    EXPECT_TRUE(System::FindRenderUpdateEntry(pxB)->bTransitioningOut);
    EXPECT_EQ(pxB->GetState(), Page::kuStateClosingForwards);
    System::UpdateFromList(0);
    EXPECT_FALSE(System::FindRenderUpdateEntry(pxB)->bTransitioningOut);
    EXPECT_EQ(pxA->GetState(), Page::kuStateClosed);
    // The references are gone after the update, but the entries stay until Render removes them;
    // the list is not empty before that.
    for (Page* pxPage : {pxA, pxB, pxC})
        EXPECT_EQ(System::FindRenderUpdateEntry(pxPage)->uReferenceCount, 0u);
    System::Render();
    EXPECT_EQ(System::GetRenderUpdateEntryCount(), 0u);
    EXPECT_EQ(System::GetFocusedMenuHashID(), 0u);
    // Opened again, the layers come back with it.
    m_xLog.Take();
    EXPECT_TRUE(System::OpenMenuPage(uA, true, false));
    EXPECT_EQ(m_xLog.Take(), (std::vector<std::string>{"initlayer B", "initlayer C"}));
    EXPECT_EQ(pxB->GetState(), Page::kuStateOpeningForwards);
    // The owner destroyed: its layer no longer names it (it would point at
    // a freed page).
    EXPECT_TRUE(System::DestroyMenuPage(pxA, true));
    EXPECT_EQ(pxB->GetLayerOwner(), nullptr);
    // Without an owner the layer counts as its own parent page, where before the answer was A.
    EXPECT_EQ(System::FindParentMenuOfObjectID(uB), pxB);
    // A is freed while its former layers still have entries. Updating and drawing once more runs
    // over those entries and must not reach A through them.
    System::UpdateFromList(0);
    System::Render();
}

TEST_F(GUIMenuSystemPagesTest, NotificationsReachPagesAndExternalOnesAreDropped)
{
    // The pages are registered but not opened, and no objects are put on them, so the cases run
    // against bare pages.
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

// Filled by the open callback, a plain function pointer. A lambda given to it can capture nothing,
// so the ids have to go into a global.
std::vector<unsigned int> g_xOpenedPages;

TEST_F(GUIMenuSystemPagesTest, CloseAllClosesEveryOpenPageAndAPausingPagePausesWhileActive)
{
    Page* const pxA = Make("A");
    // B alone carries the extra flag 0x40, and ShouldPause has to turn true once B is active.
    Page* const pxB = Make("B", Page::kuDefaultPageFlags | 0x40);
    // The second round opens the same two pages again, so it also covers reopening after a
    // complete close.
    for (bool bImmediate : {false, true})
    {
        SCOPED_TRACE(bImmediate);
        g_xOpenedPages.clear();
        // Adding both arguments checks the first one as well: the sum equals the page's id only
        // when the first argument is 0.
        System::s_pfnMenuPageOpenCallback = [](unsigned int uZero, unsigned int uPage) { g_xOpenedPages.push_back(uZero + uPage); };
        System::OpenMenuPage(pxA->GetPageID(), true, false);
        System::OpenMenuPage(pxB->GetPageID(), true, false);
        // The pointer is static, so it is cleared as soon as the two openings are done; otherwise
        // later openings would go on writing to the global.
        System::s_pfnMenuPageOpenCallback = nullptr;
        EXPECT_EQ(g_xOpenedPages, (std::vector<unsigned int>{pxA->GetPageID(), pxB->GetPageID()}));
        EXPECT_FALSE(System::ShouldPause()); // not active yet
        System::UpdateFromList(0);
        EXPECT_TRUE(System::ShouldPause());
        // Both ways leave the pages marked as closing. They differ in when the pages stop being
        // active: at once when immediate, otherwise in the next pass, and the pause follows that.
        System::CloseAllMenuPages(bImmediate);
        EXPECT_TRUE(System::IsMenuPageClosingByID(pxA->GetPageID()));
        EXPECT_TRUE(System::IsMenuPageClosingByID(pxB->GetPageID()));
        // A closing page is active until its closing ends.
        EXPECT_EQ(System::ShouldPause(), !bImmediate);
        System::UpdateFromList(0);
        EXPECT_FALSE(System::ShouldPause());
        System::Render();
        EXPECT_EQ(System::GetRenderUpdateEntryCount(), 0u);
        EXPECT_FALSE(System::AnyMenuPageHasFocus());
    }
}

TEST_F(GUIMenuSystemPagesTest, OpeningRecordsTheFocusedPagesBackTargetPastThePageOpened)
{
    constexpr unsigned int kuBackOut = Page::kuFlagCanBackOutOf;
    struct Case
    {
        char const* szWhat;
        unsigned int uFocusFlags;   // the focused page G
        bool bGLinksToOpened;       // G's own link names the opened page P, P's names G
        unsigned int uOpenedFlags;  // P
        bool bRecord;
        unsigned int uWantPage;     // P's link afterwards: 1 = G, 2 = X, 3 = G's old link kept, 0 = none
    };
    // The walk starts at the focused page G and takes the first page that can be backed into. In
    // the second case G lacks that flag, so its link is followed to X, which has it. Without
    // recording, or when P has neither of the back-out flags, P's earlier link 0x7777 is left
    // alone.
    Case const axCases[] = {
        {"G can be backed into: G and its widget", Page::kuFlagCanBackInto, false, kuBackOut, true, 1},
        {"else G's own target", 0, false, kuBackOut, true, 2},
        {"back through records too", 0, false, Page::kuFlagCanBackThrough, true, 2},
        {"a page that cannot back out keeps its link", 0, false, 0, true, 3},
        {"nor without recording", Page::kuFlagCanBackInto, false, kuBackOut, false, 3},
        // G -> P -> G: the walk passes P as if it could not be backed into
        // and ends at G itself, so P gets no link rather than a ring.
        {"a chain through the opened page", 0, true, kuBackOut | Page::kuFlagCanBackInto, true, 0},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szWhat);
        System::Reset();
        Page* const pxG = Make("G", rxCase.uFocusFlags);
        Page* const pxP = Make("P", rxCase.uOpenedFlags);
        Page* const pxX = Make("X", Page::kuFlagCanBackInto);
        GiveWidget(*pxG, 0x61);
        System::OpenMenuPage(pxG->GetPageID(), true, false);
        System::UpdateFromList(0);
        ASSERT_EQ(System::GetFocusedMenu(), pxG);
        // Selected so that the widget stored with the link is known. The three ids 0x61, 0x62 and
        // 0x63 differ, which shows whether the stored widget is G's active one or comes from an
        // older link.
        pxG->SelectWidget(0x61);
        pxG->SetBackMenuHash(rxCase.bGLinksToOpened ? pxP->GetPageID() : pxX->GetPageID(), 0x62);
        pxP->SetBackMenuHash(rxCase.bGLinksToOpened ? pxG->GetPageID() : 0x7777, 0x63);
        System::OpenMenuPage(pxP->GetPageID(), true, rxCase.bRecord);
        // Indexed by uWantPage, so the table can name pages that are created only inside the loop.
        unsigned int const auWant[] = {0, pxG->GetPageID(), pxX->GetPageID(), 0x7777};
        EXPECT_EQ(pxP->GetBackMenuHash(true, false), auWant[rxCase.uWantPage]);
        // In the last case P has kuFlagCanBackInto, which the walk has to disregard for a moment.
        // Leaving it cleared would change how later openings treat P.
        EXPECT_EQ(pxP->GetMenuPageFlags(), rxCase.uOpenedFlags); // the flag comes back
        if (rxCase.uWantPage == 1)
        {
            unsigned int uPage = 0, uWidget = 0;
            pxP->GetBackMenuAndWidgetHash(uPage, uWidget, true, false);
            EXPECT_EQ(uWidget, 0x61u);
        }
    }
}

TEST_F(GUIMenuSystemPagesTest, ByIdTheSystemMovesResizesAndFindsRegisteredPagesAndDrivesTheirInputGroups)
{
    Page* const pxA = Make("A");
    Page* const pxB = Make("B");
    pxA->SetUnscaledLocalBounds(Tolva_Bounding_Rectangle(10, 20, 110, 70));
    GiveWidget(*pxB, 0x71);
    // Moves the top left corner and keeps the size: the rectangle is 100 by 50, so from (200, 300)
    // it reaches to (300, 350).
    System::SetMenuPageDefaultPos(pxA->GetPageID(), Tolva_Vector_2(200, 300));
    EXPECT_EQ(pxA->GetUnscaledLocalBounds(), Tolva_Bounding_Rectangle(200, 300, 300, 350));
    // Resized as the page's own Resize(width, height) does it (the layout
    // of the screen in use applies).
    Page xTwin;
    for (Page* pxPage : {pxA, &xTwin})
    {
        // Both pages start from the same rectangles, so any difference after resizing comes from
        // the way they were resized. The twin is a local object and is never registered.
        pxPage->SetUnscaledLocalBounds(Tolva_Bounding_Rectangle(5, 6, 7, 8));
        pxPage->SetScaledWorldBounds(Tolva_Bounding_Rectangle(5, 6, 7, 8));
    }
    System::ResizeMenuPage(pxA->GetPageID(), 40, 30);
    xTwin.Resize(40, 30);
    EXPECT_EQ(pxA->GetScaledWorldBounds(), xTwin.GetScaledWorldBounds());
    // Rules out that the two match merely because neither of them was resized.
    EXPECT_NE(pxA->GetScaledWorldBounds(), Tolva_Bounding_Rectangle(5, 6, 7, 8));
    System::SetMenuPageDefaultPos(0x1234, Tolva_Vector_2(1, 1)); // unknown: nothing
    System::ResizeMenuPage(0x1234, 1, 1);
    // Opened with a size: resized once opened.
    Tolva_Bounding_Rectangle const xBefore = pxB->GetScaledWorldBounds();
    EXPECT_TRUE(System::OpenMenuPage(pxB->GetPageID(), 64.0f, 32.0f, true, false));
    EXPECT_NE(pxB->GetScaledWorldBounds(), xBefore);
    EXPECT_FALSE(System::OpenMenuPage(0x1234, 64.0f, 32.0f, true, false));

    // A widget's id leads to the page that holds it and a page's id to the page itself. An unknown
    // id and 0 both give null.
    EXPECT_EQ(System::FindParentMenuOfObjectID(0x71), pxB);
    EXPECT_EQ(System::FindParentMenuOfObjectID(pxA->GetPageID()), pxA);
    EXPECT_EQ(System::FindParentMenuOfObjectID(0x1234), nullptr);
    EXPECT_EQ(System::FindParentMenuOfObjectID(0), nullptr);

    // Guided input: every registered page of the group, by code as by the
    // console commands' calls.
    Tolva_TestMenuRecords::Bytes const xOrdered = Tolva_TestMenuRecords::CommonRecord(33); // input order 4
    auto* pxGuided = new Tolva_GUIMenu_Widget_Base(2001);
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(xOrdered.data()), static_cast<unsigned int>(xOrdered.size()));
    Tolva_RecordReader xReader(xIn);
    // The qualified name calls the base class's reader directly, without virtual dispatch, to fit
    // bytes that hold a common record.
    ASSERT_TRUE(pxGuided->Tolva_GUIMenu_Root::ReadFromChunkStream(xReader, nullptr, 0));
    pxA->AddToThisContainer(pxGuided);
    // Run after the widget is added, so that the page's guided group takes it in; the count of 1
    // confirms it.
    pxA->ReloadInputGroup();
    ASSERT_EQ(pxA->GetGuidedInputCount(), 1u);
    struct Case
    {
        Tolva_GUIMenu_Page_Neighbours::GUIDED_INPUT eOperation;
        int iGroup;
        unsigned int uPosition;
    };
    // The steps build on one another, as the position carries over. Disabling moves it to 1, past
    // the only widget; enabling group 1 leaves group 0 as it is; enabling group 0 brings it back
    // to 0. Freezing keeps 0, yet an explicit increment still moves it to 1.
    Case const axCases[] = {
        {Tolva_GUIMenu_Page_Neighbours::eGUIDED_DISABLE, 0, 1u}, {Tolva_GUIMenu_Page_Neighbours::eGUIDED_ENABLE, 1, 1u},
        {Tolva_GUIMenu_Page_Neighbours::eGUIDED_ENABLE, 0, 0u},  {Tolva_GUIMenu_Page_Neighbours::eGUIDED_FREEZE, 0, 0u},
        {Tolva_GUIMenu_Page_Neighbours::eGUIDED_INCREMENT, 0, 1u},
    };
    for (Case const& rxCase : axCases)
    {
        // PageLog does not override this call, so it goes straight to the real pages and leaves no
        // line in the log.
        m_xLog.GuidedInputGroup(rxCase.eOperation, rxCase.iGroup);
        EXPECT_EQ(pxA->GetGuidedInputPosition(), rxCase.uPosition) << rxCase.eOperation << " " << rxCase.iGroup;
    }
    pxA->NotifyInputProcessed(pxGuided);
    // Enabling puts the position back to 0 but does not lift the freeze set in the table, so
    // processed input does not advance it.
    System::EnableInputGroup(0);
    pxA->NotifyInputProcessed(pxGuided); // frozen: stays
    EXPECT_EQ(pxA->GetGuidedInputPosition(), 0u);
    System::UnfreezeInputGroup(0);
    System::IncrementInputGroup(0);
    EXPECT_EQ(pxA->GetGuidedInputPosition(), 1u);
}

TEST_F(GUIMenuSystemPagesTest, EntriesComeFromBlocksOfThirtyAndReturnToThePool)
{
    std::vector<Page*> xPages;
    for (int i = 0; i < 31; ++i)
        System::OpenMenuPage(Make(("P" + std::to_string(i)).c_str())->GetPageID(), true, false);
    // One more than a block holds, so a second block is needed: 31 entries take two blocks, 60
    // places.
    EXPECT_EQ(System::GetRenderUpdateEntryCount(), 31u);
    // Checked as a lower bound and a multiple of 30, because the pool may already have grown
    // before this test.
    EXPECT_GE(System::GetEntryPoolCapacity(), 60u);
    EXPECT_EQ(System::GetEntryPoolCapacity() % 30u, 0u);
    unsigned int const uCapacity = System::GetEntryPoolCapacity();
    // Empties the list but keeps the pages registered, so the loop below can open the same 31 by
    // index.
    System::ResetPageLists();
    EXPECT_EQ(System::GetRenderUpdateEntryCount(), 0u);
    for (unsigned int u = 0; u < 31; ++u)
        System::OpenMenuPage(System::GetMenuPageByIndex(u)->GetPageID(), true, false);
    // Unchanged capacity shows that the entries went back to the pool: had they been lost, another
    // 31 openings would have needed further blocks.
    EXPECT_EQ(System::GetEntryPoolCapacity(), uCapacity);
}
} // namespace tolva_guimenu_system_pages_test
