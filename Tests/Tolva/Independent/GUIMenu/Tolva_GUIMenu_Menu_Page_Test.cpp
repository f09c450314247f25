// Menu pages: the page record by version (flag upgrades, old sizes, command
// lists), damaged records, states and timers, input delay, the back chain
// (with rings of links), guided input, layers, notifications and rendering.
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Core/Tolva_String.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Animator_Sequence.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Animator_Storage.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_ConditionVar.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Menu_Page.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Notify.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Page_Neighbours.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Widget_Base.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_System.h"
#include "Tolva/Independent/RUVO/Tolva_Viewport.h"
#include "Tolva/Independent/Rendering/Tolva_Render.h"
#include "Tests/Tolva/Independent/GUIMenu/Tolva_TestPageRecords.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace tolva_guimenu_menu_page_test
{
using namespace Tolva_TestMenuRecords;
using Tolva_TestPageRecords::PageRecord;
using Tolva_TestPageRecords::Stored;
using Page = Tolva_GUIMenu_Menu_Page;

// Reads the bytes as a page record of version v; false when the read fails
// or leaves bytes unread.
bool Read(Bytes const& rxBytes, Page& rxPage, unsigned int v)
{
    // The position check makes leftover bytes a failure too: a reader that takes too few bytes for
    // version v may still return true, and is caught here.
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(rxBytes.data()), static_cast<unsigned int>(rxBytes.size()));
    Tolva_RecordReader xReader(xIn);
    return rxPage.ReadFromChunkStream(xReader, nullptr, v) && xReader.GetPosition() == rxBytes.size();
}

// The menu system is static state shared by the tests, so this fixture resets it on both sides of
// a test. The record tests use plain TEST because they read into local pages and register nothing.
class GUIMenuPageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Tolva_GUIMenu_System::Test_Reset();
        Tolva_GUIMenu_System::Reset();
    }
    void TearDown() override
    {
        // The two resets run in the opposite order to SetUp.
        Tolva_GUIMenu_System::Reset();
        Tolva_GUIMenu_System::Test_Reset();
    }
    // A registered page (owned by the registry).
    static Page* Registered(char const* szName, unsigned int uFlags)
    {
        // The id is the hash of the name and is set before the page is added, so later calls can
        // look the page up by GetPageID(). The pointer is for use until the fixture's reset; a
        // test must not delete it. The check is an EXPECT because an ASSERT cannot be used in a
        // function that returns a value.
        auto* pxPage = new Page();
        pxPage->SetName(szName);
        pxPage->SetID(Tolva_GetHashID(szName));
        pxPage->SetMenuPageFlags(uFlags);
        EXPECT_TRUE(Tolva_GUIMenu_System::AddToMenuList(pxPage));
        return pxPage;
    }
};

// Reads one record per listed version into a fresh page, so a field that the version does not
// store shows the constructor's value. The versions listed are mostly those at which an expected
// value changes, with neighbours on either side.
TEST(GUIMenuPageRecord, EveryVersionReadsWholeWithItsUpgrades)
{
    struct Case
    {
        unsigned int v;
        unsigned int uFlags;          // as read
        float fVirtualW, fVirtualH;   // (0, 0): none
        unsigned int uInitCommands;
        unsigned int uStartupWidgets;
        unsigned int uLayers;
    };
    // The flags can be followed from 0x202 (bits 9 and 1), the value read from version 11 on.
    // Clearing bit 9 gives 0x002, as for versions 9 and 10. Copying bit 1 into bit 8 as well gives
    // 0x102, as for versions 5 and 8.
    Case const axCases[] = {
        {0, 0x107, 640, 480, 0, 1, 0},  // no flags stored: the constructor's, key-press back kept
        {2, 0x107, 640, 480, 0, 1, 0},  {3, 0x107, 640, 480, 1, 1, 0},
        {5, 0x102, 640, 480, 1, 1, 0},  // bit 1 copied into bit 8, bit 9 cleared
        {8, 0x102, 640, 480, 1, 1, 0},  {9, 0x002, 640, 480, 1, 1, 0}, // bit 9 cleared, bit 1 not copied
        {10, 0x002, 800, 600, 1, 1, 0}, {11, 0x202, 800, 600, 1, 1, 0},
        {12, 0x202, 800, 600, 1, 1, 1}, {13, 0x202, 800, 600, 1, 1, 1},
        {15, 0x202, 800, 600, 1, 2, 1}, {16, 0x202, 800, 600, 1, 2, 1},
        {17, 0x202, 800, 600, 2, 2, 1}, // a counted list
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.v);
        Page xPage;
        // A failed read ends the test here, because the checks below would compare a partly filled
        // page. The trace names the version that failed.
        ASSERT_TRUE(Read(PageRecord(rxCase.v), xPage, rxCase.v));
        EXPECT_EQ(xPage.GetPageID(), 0x9A6Eu);
        EXPECT_EQ(xPage.GetMenuPageFlags(), rxCase.uFlags);
        EXPECT_EQ(xPage.m_xVirtualSize.x, rxCase.fVirtualW);
        EXPECT_EQ(xPage.m_xVirtualSize.y, rxCase.fVirtualH);
        EXPECT_EQ(xPage.GetOnInitCommand().GetActionButtonCount(), rxCase.uInitCommands);
        ASSERT_EQ(xPage.GetStartupWidgets().size(), rxCase.uStartupWidgets);
        // The startup id is the same for every version: from version 15 the list holds two
        // widgets, and the single id still answers 0x51.
        EXPECT_EQ(xPage.GetStartupWidgetID(), 0x51u);
        EXPECT_EQ(xPage.GetNumberLayers(), rxCase.uLayers);
        EXPECT_EQ(xPage.GetUnscaledLocalBounds().x1, 640.0f);
        // These three fields came with versions 12, 14 and 16. An older record must leave them as
        // constructed: priority 500, no render target, group 0.
        EXPECT_EQ(xPage.GetRenderPriority(), rxCase.v >= 12 ? 60 : 500);
        EXPECT_EQ(xPage.IsRenderingToTarget(), rxCase.v >= 14);
        EXPECT_EQ(xPage.GetGuidedInputGroup(), rxCase.v >= 16 ? 3 : 0);
        // Versions 0 and 2 give an empty command list, which has no entry 0 to look at.
        if (rxCase.uInitCommands)
            EXPECT_EQ(xPage.GetOnInitCommand().GetActionButtonCommandData(0)->m_xName, "Menu.Init");
    }
}

TEST(GUIMenuPageRecord, DamagedRecordsFailAndTheNewestRoundTrips)
{
    Stored xStartupPast;
    // At four bytes an entry, 0x40000000 entries take 2^32 bytes, which is 0 in 32-bit arithmetic.
    // A size check that multiplies in unsigned int would let the count through, so the reader has
    // to hold it against the bytes that are left.
    xStartupPast.uStartupCount = 0x40000000u;
    Stored xLayersPast;
    xLayersPast.uLayerCount = 0x40000000u;
    Bytes const xNewest = PageRecord(17);
    struct Case
    {
        char const* szWhat;
        Bytes xBytes;
        unsigned int v;
    };
    // The last field is the four-byte guided group, so cutting 2 bytes leaves half of it. The last
    // 38 bytes run from the is-layer byte to the end, so cutting 60 reaches 22 bytes further back.
    // The last case uses bytes that version 17 reads whole, so the version number alone must make
    // it fail.
    Case const axCases[] = {
        {"startup count past the bytes", PageRecord(17, xStartupPast), 17},
        {"layer count past the bytes", PageRecord(17, xLayersPast), 17},
        {"cut in the command lists", Bytes(xNewest.begin(), xNewest.end() - 60), 17},
        {"cut at the guided group", Bytes(xNewest.begin(), xNewest.end() - 2), 17},
        {"a version past the newest", xNewest, 18},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szWhat);
        Page xPage;
        EXPECT_FALSE(Read(rxCase.xBytes, xPage, rxCase.v));
    }
    Page xRead;
    ASSERT_TRUE(Read(xNewest, xRead, 17));
    // The round trip compares two writings with each other, not with the sample record: write,
    // read back, write again, and the bytes must agree. A field lost by both writings would go
    // unnoticed that way, so two values are also checked directly on the page read back.
    Bytes const xWritten = Written([&xRead](Tolva_Chunk_Stream& rxOut) { xRead.WriteToChunkStream(rxOut, "Page"); });
    Page xAgain;
    ASSERT_TRUE(Read(xWritten, xAgain, 17));
    EXPECT_EQ(xWritten, Written([&xAgain](Tolva_Chunk_Stream& rxOut) { xAgain.WriteToChunkStream(rxOut, "Page"); }));
    EXPECT_EQ(xAgain.GetOnBackCommand().GetActionButtonCount(), 2u);
    EXPECT_EQ(xAgain.GetRenderTargetClearColour()[0], 1.0f);
}

TEST_F(GUIMenuPageTest, TransitionsAreCappedAtFiveSecondsAndCloseImmediatelyTakesOneUpdate)
{
    Page* pxPage = Registered("Timed", 0x107);
    Tolva_Message_GUIMenu_Notify xInit;
    xInit.uType = Tolva_Message_GUIMenu_Notify::kuInit;
    xInit.uTargetID = pxPage->GetPageID();
    // No animators: a zero-length opening that opens on the first update.
    ASSERT_TRUE(pxPage->Whisper(&xInit));
    // Whisper starts the transition and leaves the page opening; the state moves on in Update,
    // even when the opening has no length.
    EXPECT_EQ(pxPage->GetState(), Page::kuStateOpeningForwards);
    EXPECT_FALSE(pxPage->CanRecieveInput()); // opening, not focused for 0.6 s
    pxPage->Update(0.1f);
    EXPECT_EQ(pxPage->GetState(), Page::kuStateOpen);
    EXPECT_TRUE(pxPage->CanRecieveInput());
    // The 0.1 s of the update that opened the page is not counted: the active time is 0.25, not
    // 0.35.
    pxPage->Update(0.25f);
    EXPECT_FLOAT_EQ(pxPage->GetTimeActive(), 0.25f);

    Tolva_Message_GUIMenu_Notify xDeInit = xInit;
    // The copy keeps the target id, so the message still addresses this page.
    xDeInit.uType = Tolva_Message_GUIMenu_Notify::kuDeInit;
    pxPage->SetCloseImmediately(true);
    // Both marks are set before the message, since the opened-by-back mark decides the direction
    // of the close that the message starts.
    pxPage->SetOpenedByBack(true);
    ASSERT_TRUE(pxPage->Whisper(&xDeInit));
    EXPECT_EQ(pxPage->GetState(), Page::kuStateClosingBackwards);
    EXPECT_FALSE(pxPage->CanRecieveInput());
    // No time passes in this update, which shows that the close depends on the update itself and
    // not on its length. Closing also sets the active time back to zero.
    pxPage->Update(0.0f);
    EXPECT_EQ(pxPage->GetState(), Page::kuStateClosed);
    EXPECT_EQ(pxPage->GetTimeActive(), 0.0f);

    // An 8 s opening animation opens the page after 5 s.
    auto pxSlow = std::make_unique<Tolva_GUIMenu_Animator_Sequence>(Tolva_GetHashID("SlowOpen"));
    pxSlow->m_fLength = 8.0f;
    pxSlow->m_xTriggers.m_axTriggers.emplace_back();
    pxSlow->m_xTriggers.m_axTriggers.back().SetEvent(17);
    pxSlow->m_xTriggers.m_axTriggers.back().m_uActions = 1u << 1;
    // The storage takes the sequence over, so it is filled in first and pxSlow is not used
    // afterwards. The animator below reaches it by hash, which is why both hash the same name.
    Tolva_GUIMenu_Animator_Storage::AddSequenceToTree(std::move(pxSlow));
    Tolva_GUIMenu_Animator xAnimator;
    xAnimator.m_uSequenceHash = Tolva_GetHashID("SlowOpen");
    xAnimator.m_fSpeed = 1.0f;
    pxPage->AddAnimator(xAnimator);
    ASSERT_TRUE(pxPage->Whisper(&xInit));
    // The length is the smaller of 8 s and the 5 s cap. After 4.75 s the page is still opening;
    // the next 0.5 s makes 5.25 s, past the cap but well short of the animation's own end.
    EXPECT_FLOAT_EQ(pxPage->GetTransitionAnimTime(), 5.0f);
    pxPage->Update(4.75f);
    // The opening runs forwards again, so the back mark set for the earlier close has not carried
    // over into it.
    EXPECT_EQ(pxPage->GetState(), Page::kuStateOpeningForwards);
    pxPage->Update(0.5f);
    EXPECT_EQ(pxPage->GetState(), Page::kuStateOpen);
    // The sequence goes with the menus' reset, after the page.
}

TEST_F(GUIMenuPageTest, BackChainsSkipPagesThatCannotBeBackedIntoAndRingsEnd)
{
    // A and C may be backed into, B and D may not. The walks below therefore pass through B and D
    // and can stop at A or C.
    Page* pxA = Registered("A", Page::kuFlagCanBackInto);
    Page* pxB = Registered("B", 0);
    Page* pxC = Registered("C", Page::kuFlagCanBackInto);
    Page* pxD = Registered("D", 0);
    unsigned int const uA = pxA->GetPageID(), uB = pxB->GetPageID(), uC = pxC->GetPageID(), uD = pxD->GetPageID();
    // A -> B (cannot be backed into) -> C: C, and B's link is cleared.
    pxA->SetBackMenuHash(uB, 0x11);
    pxB->SetBackMenuHash(uC, 0x22);
    unsigned int uPage = 0, uWidget = 0;
    // With the third argument true the stored link is returned as it is, so B is the answer
    // although it cannot be backed into.
    pxA->GetBackMenuAndWidgetHash(uPage, uWidget, true, false);
    EXPECT_EQ(uPage, uB);
    // This has to come before the next call, which clears B's link and so cuts the way from A to
    // C.
    EXPECT_TRUE(pxA->IsPageInBackChain(uC));
    // The third argument false follows the chain, and the fourth true uses up the links that are
    // passed. Page and widget come from the same link: the answer is C with B's 0x22, not the 0x11
    // stored in A for a widget on B.
    pxA->GetBackMenuAndWidgetHash(uPage, uWidget, false, true);
    EXPECT_EQ(uPage, uC);
    EXPECT_EQ(uWidget, 0x22u);
    EXPECT_EQ(pxB->GetBackMenuHash(true, false), 0u);
    // A chain back to the page itself yields none.
    pxB->SetBackMenuHash(uA, 0);
    // A's link is set again so that this case does not depend on what the call above left of it.
    pxA->SetBackMenuHash(uB, 0);
    EXPECT_EQ(pxA->GetBackMenuHash(false, false), 0u);
    // A ring that does not hold the page: B -> D -> B ends (was endless).
    pxC->SetBackMenuHash(uB, 0);
    pxB->SetBackMenuHash(uD, 0);
    pxD->SetBackMenuHash(uB, 0);
    // Neither B nor D may be backed into, so no page in the ring can stop the walk. It has to
    // notice the repeat and answer 0. The two membership checks below walk the same ring, once for
    // a page outside it and once for one inside.
    EXPECT_EQ(pxC->GetBackMenuHash(false, false), 0u);
    EXPECT_FALSE(pxC->IsPageInBackChain(uA));
    EXPECT_TRUE(pxC->IsPageInBackChain(uD));
    // An unregistered page ends the walk with its id.
    pxD->SetBackMenuHash(0xDEAD, 0);
    // The walk goes from B to D, which is skipped, and on to 0xDEAD. There is no page there whose
    // flags could be tested, so the id itself is the answer.
    EXPECT_EQ(pxB->GetBackMenuHash(false, false), 0xDEADu);
}

TEST_F(GUIMenuPageTest, GuidedInputGoesByOrderAndStaysWithinItsGroup)
{
    Page xPage;
    // The input order comes out of this record, so each widget is read from it instead of being
    // set up by hand. All three read the same bytes.
    Bytes const xWidget = CommonRecord(33); // input order 4
    std::vector<Tolva_GUIMenu_Root*> apxWidgets;
    for (int i = 0; i < 3; ++i)
    {
        auto* pxWidget = new Tolva_GUIMenu_Root(2001);
        Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(xWidget.data()), static_cast<unsigned int>(xWidget.size()));
        Tolva_RecordReader xReader(xIn);
        ASSERT_TRUE(pxWidget->ReadFromChunkStream(xReader, nullptr, 0));
        // The record gives every widget the same id, so they are told apart by ids set after the
        // read.
        pxWidget->SetID(0x100u + static_cast<unsigned int>(i));
        xPage.AddToThisContainer(pxWidget);
        apxWidgets.push_back(pxWidget);
    }
    xPage.AddToThisContainer(new Tolva_GUIMenu_Root(1001)); // no order: not entered
    // The group is built from what the container holds at this moment, so the call follows the
    // additions.
    xPage.ReloadInputGroup();
    ASSERT_EQ(xPage.GetGuidedInputCount(), 3u);
    xPage.AddWidgetToInputGroup(apxWidgets[0]); // already present
    EXPECT_EQ(xPage.GetGuidedInputCount(), 3u);
    // All three share order 4: each is the next input; one click moves past all.
    EXPECT_TRUE(xPage.IsNextWidgetInput(apxWidgets[2]));
    // Item 3 is the element without an input order, added after the three widgets. It is not
    // accepted while the group is on.
    EXPECT_FALSE(xPage.IsNextWidgetInput(xPage.GetContainerItem(3)));
    // A frozen group ignores processed input, so the position stays at 0 until it is unfrozen.
    xPage.FreezeInputGroup(0);
    xPage.NotifyInputProcessed(apxWidgets[1]);
    EXPECT_EQ(xPage.GetGuidedInputPosition(), 0u);
    xPage.UnfreezeInputGroup(0);
    xPage.NotifyInputProcessed(apxWidgets[1]);
    // The position counts entries of the group. At 3, the number of entries, it is past the end,
    // and that is how the group is off.
    EXPECT_EQ(xPage.GetGuidedInputPosition(), 3u); // off: anything is next
    EXPECT_TRUE(xPage.IsNextWidgetInput(xPage.GetContainerItem(3)));
    // The page is in group 0, as constructed, so a call for group 5 changes nothing. Enabling
    // group 0 starts again from position 0, and disabling it moves the position back to 3.
    xPage.EnableInputGroup(5); // another group: nothing
    EXPECT_EQ(xPage.GetGuidedInputPosition(), 3u);
    xPage.EnableInputGroup(0);
    EXPECT_EQ(xPage.GetGuidedInputPosition(), 0u);
    xPage.DisableInputGroup(0);
    EXPECT_EQ(xPage.GetGuidedInputPosition(), 3u);
}

TEST_F(GUIMenuPageTest, WhisperReachesTheTargetedWidgetAndRollInSelectsIt)
{
    Page xPage;
    xPage.SetID(0x9A6E);
    auto* pxWidget = new Tolva_GUIMenu_Root(2001);
    pxWidget->SetID(0x51);
    auto* pxElement = new Tolva_GUIMenu_Root(1001);
    pxElement->SetID(0x52);
    xPage.AddToThisContainer(pxWidget);
    xPage.AddToThisContainer(pxElement);
    EXPECT_EQ(xPage.FindWidget(0x51), pxWidget);
    // The element is on the page, but the search passes over it because of its type.
    EXPECT_EQ(xPage.FindWidget(0x52), nullptr); // not a widget
    Tolva_Message_GUIMenu_Notify xRollIn;
    xRollIn.uType = Tolva_Message_GUIMenu_Notify::kuRollIn;
    xRollIn.uTargetID = 0x51;
    xPage.Whisper(&xRollIn);
    EXPECT_EQ(xPage.GetActiveWidget(), pxWidget);
    EXPECT_EQ(xPage.GetActiveWidgetID(), 0x51u);
    xRollIn.uTargetID = 0x77; // names nothing on the page
    // A message for an unknown id is reported as not handled and leaves the selection alone.
    EXPECT_FALSE(xPage.Whisper(&xRollIn));
    EXPECT_EQ(xPage.GetActiveWidget(), pxWidget);
    // An override is taken if its id names a widget on the page; otherwise it stays 0. Widgets
    // must therefore be added before the override is set.
    xPage.SetStartupOverrideWidgetID(0x77);
    EXPECT_EQ(xPage.GetStartupOverrideWidgetID(), 0u);
    xPage.SetStartupOverrideWidgetID(0x51);
    EXPECT_EQ(xPage.GetStartupOverrideWidgetID(), 0x51u);
}

TEST_F(GUIMenuPageTest, LayersSkipZeroSelfAndRepeatsAndRingsOfLayersEnd)
{
    Page* pxA = Registered("LayerA", 0x107);
    Page* pxB = Registered("LayerB", 0x107);
    unsigned int const uA = pxA->GetPageID(), uB = pxB->GetPageID();
    EXPECT_FALSE(pxA->AddLayer(0));
    EXPECT_FALSE(pxA->AddLayer(uA));
    EXPECT_TRUE(pxA->AddLayer(uB));
    EXPECT_FALSE(pxA->AddLayer(uB));
    // AddLayer refuses a page as its own direct layer but does not look further down, so a ring
    // through another page can be made. Code that walks layers has to allow for that.
    EXPECT_TRUE(pxB->AddLayer(uA)); // a ring
    EXPECT_TRUE(pxA->IsLayerRecursive(uB, 0));
    // 0x1234 is nowhere in the ring, so the search gets no early match and must still come to an
    // end.
    EXPECT_FALSE(pxA->IsLayerRecursive(0x1234, 0));
    // When the old layer is not there the new one is not added either.
    EXPECT_FALSE(pxA->ReplaceLayer(0x1234, 0x99));
    // 0x99 belongs to no registered page: layers are held by id, without a lookup here. The
    // replacement takes over B's place, so removing it leaves no layers.
    EXPECT_TRUE(pxA->ReplaceLayer(uB, 0x99));
    EXPECT_TRUE(pxA->IsLayer(0x99));
    EXPECT_TRUE(pxA->RemoveLayer(0x99));
    EXPECT_EQ(pxA->GetNumberLayers(), 0u);
}

TEST_F(GUIMenuPageTest, WillRenderNeedsAnOpenPageThePriorityAndTheHUDSwitchBelowSeventyOne)
{
    struct Case
    {
        unsigned int uState;
        int iPriority;
        bool bHUD;
        bool bRenders;
    };
    // The switch matters at priority 70 and not at 71. Priority 49 is refused even with the switch
    // on, so there is a lower limit as well. A closing page still renders; a closed one does not,
    // whatever its priority.
    Case const axCases[] = {
        {Page::kuStateClosed, 500, true, false}, {Page::kuStateOpen, 500, false, true}, {Page::kuStateOpen, 70, false, false},
        {Page::kuStateOpen, 70, true, true},     {Page::kuStateOpen, 49, true, false},  {Page::kuStateClosingForwards, 71, false, true},
    };
    // The switch is global to the renderer and the fixture does not reset it, so it is saved here
    // and put back after the loop. The loop uses non-fatal checks, so a failed case still reaches
    // the restore.
    bool const bWasOn = Tolva_Render::IsSystemEnabled(Page::kuHUDRenderSwitch);
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.iPriority);
        Page xPage;
        // The state is written directly, to test it without running the transitions that lead to
        // it.
        xPage.m_uState = rxCase.uState;
        xPage.SetRenderPriority(rxCase.iPriority);
        Tolva_Render::SetSystemEnabled(Page::kuHUDRenderSwitch, rxCase.bHUD);
        EXPECT_EQ(xPage.WillRender(), rxCase.bRenders);
    }
    Tolva_Render::SetSystemEnabled(Page::kuHUDRenderSwitch, bWasOn);
}
} // namespace tolva_guimenu_menu_page_test

namespace tolva_guimenu_menu_page_test
{
TEST_F(GUIMenuPageTest, BackingOutOpensTheBackPageByBackAndClosesAPageThatClosesOnBack)
{
    using System = Tolva_GUIMenu_System;
    Page* pxFrom = Registered("From", Page::kuFlagCloseOnBack);
    Page* pxTo = Registered("To", Page::kuFlagCanBackInto);
    auto* pxWidget = new Tolva_GUIMenu_Widget_Base(2001);
    pxWidget->SetID(0x51);
    // The child gives the widget the shape that the best-widget search accepts; that search skips
    // widgets without children.
    pxWidget->AddToThisContainer(new Tolva_GUIMenu_Root(1001));
    pxTo->AddToThisContainer(pxWidget);
    ASSERT_TRUE(System::OpenMenuPage(pxFrom->GetPageID(), true, false));
    // Opening is a request that the update carries out. Neither page has animators, so an update
    // of no time is enough to open and focus it.
    System::UpdateFromList(0);
    ASSERT_EQ(System::GetFocusedMenu(), pxFrom);
    // The link is set by hand once the page is open: the page to go back to, and the widget to
    // select there.
    pxFrom->SetBackMenuHash(pxTo->GetPageID(), 0x51);
    Tolva_GUIMenu_Page_Neighbours::Get().BackOut(pxFrom->GetPageID(), false, false);
    // Straight after the call both pages count as open: the back page is listed while the old one
    // is still closing. The old page's link already reads 0, so the same step back is not left to
    // be taken again.
    EXPECT_TRUE(System::IsMenuPageOpenByID(pxTo->GetPageID()));
    EXPECT_TRUE(pxTo->IsOpenedByBack());
    EXPECT_EQ(pxFrom->GetState(), Page::kuStateClosingBackwards);
    EXPECT_EQ(pxFrom->GetBackMenuHash(true, false), 0u);
    // The back page waits for the page it replaces, then opens backwards
    // on the back widget and takes the focus.
    EXPECT_EQ(System::GetMenuPageWaitingToClose(pxTo), pxFrom);
    System::UpdateFromList(0);
    EXPECT_EQ(pxFrom->GetState(), Page::kuStateClosed);
    EXPECT_FALSE(System::IsMenuPageHashActive(pxFrom->GetPageID()));
    // The mark is used up by the opening, so a later close of this page does not run backwards
    // because of it.
    EXPECT_FALSE(pxTo->IsOpenedByBack());
    EXPECT_EQ(pxTo->GetActiveWidgetID(), 0x51u);
    EXPECT_EQ(System::GetFocusedMenu(), pxTo);
    System::Render();
    EXPECT_FALSE(System::IsMenuPageOpenByID(pxFrom->GetPageID()));
    Tolva_GUIMenu_Page_Neighbours::Get().BackOut(0x1234, false, false); // unknown: nothing
}
} // namespace tolva_guimenu_menu_page_test

namespace tolva_guimenu_menu_page_test
{
TEST_F(GUIMenuPageTest, PageTurnsGoByWholePageWidthsWithinTheLimits)
{
    Page xPage;
    // A page width of 100 makes the offsets below easy to read: page n lies at offset -100 * n.
    xPage.SetScaledWorldBounds(Tolva_Bounding_Rectangle(0.0f, 0.0f, 100.0f, 50.0f));
    xPage.UpdateAllowPageTurn();
    EXPECT_FALSE(xPage.CanPageTurnLeft()); // no content past the page
    EXPECT_FALSE(xPage.CanPageTurnRight());
    xPage.QuickPageTurnLeft();
    EXPECT_EQ(xPage.GetPageTurnPage(), 0u);
    struct Case
    {
        float fSet;
        unsigned int uPage;
        bool bRight;
    };
    // The page is the offset divided by the width, rounded to the nearest: 240 / 100 gives 2 and
    // 260 / 100 gives 3. A right turn needs some distance from the start: 5 units are too few, 11
    // are enough, though both still count as page 0.
    Case const axCases[] = {{-240.0f, 2, true}, {-260.0f, 3, true}, {-5.0f, 0, false}, {-11.0f, 0, true}};
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.fSet);
        xPage.SetPageTurnOffset(rxCase.fSet, true);
        EXPECT_EQ(xPage.m_fPageTurnOffset, rxCase.fSet);
        EXPECT_EQ(xPage.GetPageTurnPage(), rxCase.uPage);
        EXPECT_EQ(xPage.CanPageTurnRight(), rxCase.bRight);
    }
    xPage.SetPageTurnOffset(-240.0f, true);
    xPage.QuickPageTurnRight();
    // Turning right moves the target one width towards zero, -240 + 100 = -140, and does not snap
    // to a page start. Choosing page 1 does: -1 * 100 = -100.
    EXPECT_EQ(xPage.m_fPageTurnTarget, -140.0f);
    xPage.SetPageTurnPage(1, false); // not immediate: the offset stays
    EXPECT_EQ(xPage.m_fPageTurnTarget, -100.0f);
    EXPECT_EQ(xPage.m_fPageTurnOffset, -240.0f);
}

TEST_F(GUIMenuPageTest, LayersOpenAndCloseWithTheirOwnerAndAClosedLayerOpensWhenDrawn)
{
    Page xOwner;
    Page xPlain;
    // A page that is not marked as a layer refuses to be opened as one.
    EXPECT_FALSE(xPlain.InitLayer(&xOwner));
    Page xLayer;
    // A layer is marked so by its record or a copy of one.
    {
        Page xMarked;
        Bytes xBytes = PageRecord(17);
        // The is-layer byte opens the record's last fields: set it.
        Bytes const xTail = Written([](Tolva_Chunk_Stream& rxOut) {
            // In order these are the is-layer byte, priority 60, a count of 2 with the layer ids 0
            // and 0x1A, the render-target byte, the four floats of the clear colour, and guided
            // group 3. Together they make 38 bytes.
            rxOut << static_cast<unsigned char>(0) << 60 << 2u << 0u << 0x1Au << static_cast<unsigned char>(1) << 1.0f << 0.0f
                  << 0.0f << 1.0f << 3;
        });
        // The byte to change is found by its distance from the end, so the tail is compared first.
        // If the sample record's layout changes, the test stops here instead of altering some
        // other field.
        ASSERT_EQ(std::vector<unsigned char>(xBytes.end() - static_cast<long>(xTail.size()), xBytes.end()), xTail);
        xBytes[xBytes.size() - xTail.size()] = 1;
        ASSERT_TRUE(Read(xBytes, xMarked, 17));
        ASSERT_TRUE(xMarked.IsLayerPage());
        // The copy carries the layer mark over. The marked page goes away with this block, so the
        // rest of the test works on the copy alone.
        xLayer.CopySpecial(&xMarked, 7);
    }
    ASSERT_TRUE(xLayer.IsLayerPage());
    xOwner.SetOpenedByBack(true);
    ASSERT_TRUE(xLayer.InitLayer(&xOwner));
    // A layer has no direction of its own. It takes it from the owner's opened-by-back mark at
    // each call, which is why clearing the mark in between makes the layer close forwards.
    EXPECT_EQ(xLayer.GetState(), Page::kuStateOpeningBackwards);
    xOwner.SetOpenedByBack(false);
    ASSERT_TRUE(xLayer.DeInitLayer(&xOwner));
    EXPECT_EQ(xLayer.GetState(), Page::kuStateClosingForwards);
    xLayer.Update(0.0f); // a layer stays for its owner to take off
    EXPECT_EQ(xLayer.GetState(), Page::kuStateClosingForwards);
    // The closed state is forced so that the draw can be seen to open the layer. The plain page
    // below gets the same call and stays closed.
    xLayer.m_uState = Page::kuStateClosed;
    xLayer.Render(0);
    EXPECT_EQ(xLayer.GetState(), Page::kuStateOpen);
    xPlain.Render(0);
    EXPECT_EQ(xPlain.GetState(), Page::kuStateClosed);
}
} // namespace tolva_guimenu_menu_page_test

namespace tolva_guimenu_menu_page_test
{
TEST_F(GUIMenuPageTest, OnlyShownEnabledDrawnWidgetsOrAlwaysSelectableOnesMayBeSelected)
{
    struct Case
    {
        char const* szWhat;
        unsigned int uType;
        bool bBase, bEnabled, bAlways, bDrawn;
        bool bOkay;
    };
    // Each refused widget differs from the accepted one in a single point. The always-selectable
    // one passes although it is both disabled and not drawn. Type 2500 is built as a plain root
    // object, so it has no enabled flag to fail on, and its type is enough.
    Case const axCases[] = {
        {"an element", 1001, false, true, false, true, false},
        {"a widget", 2001, true, true, false, true, true},
        {"disabled", 2001, true, false, false, true, false},
        {"not drawn", 2001, true, true, false, false, false},
        {"disabled but always selectable", 2001, true, false, true, false, true},
        {"a widget type without the base", 2500, false, true, false, true, true},
    };
    EXPECT_FALSE(Page::IsWidgetOkayForSelection(nullptr));
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szWhat);
        Page xPage;
        Tolva_GUIMenu_Root* pxObject = nullptr;
        if (rxCase.bBase)
        {
            auto* pxWidget = new Tolva_GUIMenu_Widget_Base(rxCase.uType);
            pxWidget->m_bEnabled = rxCase.bEnabled;
            pxWidget->m_bAlwaysSelectable = rxCase.bAlways;
            pxObject = pxWidget;
        }
        else
            pxObject = new Tolva_GUIMenu_Root(rxCase.uType);
        pxObject->SetID(0x51);
        pxObject->SetRenderingDisabledFlag(!rxCase.bDrawn, true);
        xPage.AddToThisContainer(pxObject);
        EXPECT_EQ(Page::IsWidgetOkayForSelection(pxObject), rxCase.bOkay);
        // An active widget that can no longer be selected is let go.
        xPage.SetActiveWidget(pxObject);
        // However the active widget was set, after one update the page holds none that fails the
        // selection test.
        xPage.Update(0.0f);
        EXPECT_EQ(xPage.GetActiveWidget() != nullptr, rxCase.bOkay);
    }
}
} // namespace tolva_guimenu_menu_page_test

namespace tolva_guimenu_menu_page_test
{
// The left edge stays and the right one moves in, so a width of 300 becomes 150.
void HalveTheWidth(Tolva_Bounding_Rectangle& rxBounds, unsigned int) { rxBounds.x1 = rxBounds.x0 + (rxBounds.x1 - rxBounds.x0) * 0.5f; }

TEST_F(GUIMenuPageTest, AutoResizeFillsOrCentresInTheMenuAreaAndTheCallbackHasTheLastWord)
{
    struct Case
    {
        char const* szWhat;
        int iWidth, iHeight;
        unsigned int uFlags;
        Tolva_Bounding_Rectangle xWant;
    };
    // In the wide case a third of 4000 is about 1333.3, so the page runs from there to 2666.7 at
    // full height. Centred, the 200 by 100 page starts at (1280 - 200) / 2 = 540 and (720 - 100) /
    // 2 = 310. With neither flag it keeps its own bounds.
    Case const axCases[] = {
        {"fills", 1280, 720, Page::kuFlagCanAutoResize, Tolva_Bounding_Rectangle(0, 0, 1280, 720)},
        {"a very wide area: its middle third", 4000, 1000, Page::kuFlagCanAutoResize, Tolva_Bounding_Rectangle(4000.0f / 3.0f, 0, 8000.0f / 3.0f, 1000)},
        {"centred", 1280, 720, Page::kuFlagCentre, Tolva_Bounding_Rectangle(540, 310, 740, 410)},
        {"as it is", 1280, 720, 0, Tolva_Bounding_Rectangle(0, 0, 200, 100)},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szWhat);
        Tolva_Viewport::Test_SetSize(rxCase.iWidth, rxCase.iHeight);
        // The menu system is told of the new size before the page is resized, since the page fits
        // itself to the system's menu area.
        Tolva_GUIMenu_System::NotifyVideoModeChange(false);
        Page xPage;
        xPage.SetUnscaledLocalBounds(Tolva_Bounding_Rectangle(0, 0, 200, 100));
        xPage.SetMenuPageFlags(rxCase.uFlags);
        xPage.AutoResize();
        EXPECT_EQ(xPage.GetScaledWorldBounds(), rxCase.xWant);
    }
    Page xPage;
    xPage.SetUnscaledLocalBounds(Tolva_Bounding_Rectangle(10, 20, 210, 120));
    // The callback is static and so applies to every page; it is taken out again right after the
    // one call it is meant for.
    Page::s_pfnPageBoundsCallback = &HalveTheWidth;
    xPage.Resize(300.0f, 40.0f); // the top-left corner stays
    Page::s_pfnPageBoundsCallback = nullptr;
    // The callback runs after the resize: the requested 300 is halved to 150. Run before it, the
    // callback would leave the width at 300.
    EXPECT_EQ(xPage.GetScaledWorldBounds().x1 - xPage.GetScaledWorldBounds().x0, 150.0f);
    Tolva_Viewport::Test_Reset();
}
} // namespace tolva_guimenu_menu_page_test

namespace tolva_guimenu_menu_page_test
{
TEST_F(GUIMenuPageTest, TheBestWidgetIsAStartupOneElseAButtonWithTheMostExits)
{
    struct Widget
    {
        unsigned int uType;
        unsigned int uExits;
        bool bEnabled;
        bool bChildren;
    };
    struct Case
    {
        char const* szWhat;
        std::vector<Widget> axWidgets; // ids 0x100, 0x101, ...
        unsigned int uStartup;
        unsigned int uWant;            // 0: none
    };
    // Type 2001 counts as a button here and 2003 does not. A button with no exits beats a
    // non-button with four, so exits decide between buttons. In the override case 0x101 beats
    // 0x100 with 2 exits to 0 and the scan ends there, so 0x102 with 4 exits is not reached.
    Case const axCases[] = {
        {"more exits win", {{2001, 1, true, true}, {2001, 2, true, true}}, 0, 0x101},
        {"equal exits keep the first", {{2001, 2, true, true}, {2001, 2, true, true}}, 0, 0x100},
        {"a button replaces another widget", {{2003, 4, true, true}, {2001, 0, true, true}}, 0, 0x101},
        {"a later non-button does not", {{2001, 0, true, true}, {2003, 4, true, true}}, 0, 0x100},
        {"disabled and childless ones are skipped", {{2001, 4, false, true}, {2001, 4, true, false}, {2003, 0, true, true}}, 0, 0x102},
        {"the override stops the scan when chosen", {{2001, 0, true, true}, {2001, 2, true, true}, {2001, 4, true, true}}, 0x101, 0x101},
        {"without it the scan goes on", {{2001, 0, true, true}, {2001, 2, true, true}, {2001, 4, true, true}}, 0, 0x102},
        {"none", {{2001, 4, false, true}}, 0, 0},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szWhat);
        Page xPage;
        unsigned int uID = 0x100;
        for (Widget const& rxWidget : rxCase.axWidgets)
        {
            auto* pxWidget = new Tolva_GUIMenu_Widget_Base(rxWidget.uType);
            pxWidget->SetID(uID++);
            pxWidget->m_bEnabled = rxWidget.bEnabled;
            // The exit ids name nothing on the page; the search goes by how many are set.
            for (unsigned int u = 0; u < rxWidget.uExits; ++u)
                pxWidget->SetNavExitID(u, 0x900 + u);
            if (rxWidget.bChildren)
                pxWidget->AddToThisContainer(new Tolva_GUIMenu_Root(1001));
            xPage.AddToThisContainer(pxWidget);
        }
        // The override comes after the widgets are added, because an id that is not yet on the
        // page would be refused.
        if (rxCase.uStartup)
            xPage.SetStartupOverrideWidgetID(rxCase.uStartup);
        Tolva_GUIMenu_Root* pxBest = xPage.FindBestWidget(false);
        EXPECT_EQ(pxBest ? pxBest->GetID() : 0u, rxCase.uWant);
        // Selecting must agree with finding: the same widget becomes active, or none, which reads
        // as id 0.
        xPage.SelectBestWidget();
        EXPECT_EQ(xPage.GetActiveWidgetID(), rxCase.uWant);
    }
}
} // namespace tolva_guimenu_menu_page_test

namespace tolva_guimenu_menu_page_test
{
// Names of the commands run, in order. The hook that fills it is a lambda without captures, so it
// needs a global to write to; the test clears it before use.
std::vector<std::string> g_xRanCommands;

// The v17 record as a layer (its is-layer byte set) or as a page.
Page* ReadSamplePage(bool bLayer)
{
    Bytes xBytes = PageRecord(17);
    // The tail after the is-layer byte: priority, layer ids, render target,
    // clear colour, guided group.
    constexpr size_t kuTail = 1 + 4 + 4 + 8 + 1 + 16 + 4;
    // The tail is 1 + 4 + 4 + 8 + 1 + 16 + 4 = 38 bytes and starts with the is-layer byte, so that
    // byte lies 38 from the end. The sum must follow any change to the sample record's last
    // fields.
    xBytes[xBytes.size() - kuTail] = bLayer ? 1 : 0;
    // The caller takes the page over: the layer goes into a unique_ptr, the page to the menu list.
    auto* pxPage = new Page();
    EXPECT_TRUE(Read(xBytes, *pxPage, 17));
    EXPECT_EQ(pxPage->IsLayerPage(), bLayer);
    return pxPage;
}

TEST_F(GUIMenuPageTest, AWaitingLayerRunsItsClosingCommandsOnceAndABackwardsCloseRunsOnBack)
{
    Tolva_GUIMenu_Binding_Neighbours xFakes;
    // The hook notes the command's name and runs nothing, so the test sees which lists were run
    // and how often.
    xFakes.pfnExecute = [](Tolva_GUIMenu_ConsoleCmd const& rxCommand, char const*, Tolva_GUIMenu_OutputCallback) {
        g_xRanCommands.push_back(rxCommand.m_xName);
        return true;
    };
    Tolva_GUIMenu_Binding_Neighbours::Install(xFakes);
    g_xRanCommands.clear();
    auto const Count = [](char const* szName) { return std::count(g_xRanCommands.begin(), g_xRanCommands.end(), szName); };

    // A layer closes with its owner, then waits, closing, for the owner
    // to let it go: its closing commands run at its deinit and once more
    // when the closing ends, not again every update while it waits (they
    // did).
    std::unique_ptr<Page> const pxLayer(ReadSamplePage(true));
    Page xOwner;
    ASSERT_TRUE(pxLayer->InitLayer(&xOwner));
    ASSERT_TRUE(pxLayer->DeInitLayer(&xOwner));
    EXPECT_EQ(Count("Menu.DeInit"), 1);
    // The first update ends the closing and brings the count from 1 to 2. The other two find the
    // layer still waiting and must add nothing.
    for (int i = 0; i < 3; ++i)
        pxLayer->Update(0.0f);
    EXPECT_EQ(pxLayer->GetState(), Page::kuStateClosingForwards);
    EXPECT_EQ(Count("Menu.DeInit"), 2);

    // A page closing backwards is marked inactive before it is closed, so
    // its OnBack commands run, once.
    Page* const pxPage = ReadSamplePage(false);
    ASSERT_TRUE(Tolva_GUIMenu_System::AddToMenuList(pxPage));
    ASSERT_TRUE(Tolva_GUIMenu_System::OpenMenuPage(pxPage->GetPageID(), true, false));
    Tolva_GUIMenu_System::UpdateFromList(0);
    ASSERT_TRUE(Tolva_GUIMenu_System::IsMenuPageHashActive(pxPage->GetPageID()));
    // The mark is set after the page has opened, since an opening uses it up and the close would
    // then run forwards.
    pxPage->SetOpenedByBack(true);
    ASSERT_TRUE(Tolva_GUIMenu_System::CloseMenuPage(pxPage->GetPageID(), false));
    // CloseMenuPage starts the close; the page reaches its closed state, and runs its OnBack
    // commands, in the update that follows.
    EXPECT_EQ(Count("Menu.Back"), 0);
    Tolva_GUIMenu_System::UpdateFromList(0);
    EXPECT_EQ(pxPage->GetState(), Page::kuStateClosed);
    EXPECT_EQ(Count("Menu.Back"), 1);
    EXPECT_FALSE(Tolva_GUIMenu_System::IsMenuPageHashActive(pxPage->GetPageID()));
    // The installed hooks are global and outside the fixture's resets, so they are taken out here.
    Tolva_GUIMenu_Binding_Neighbours::Test_Reset();
}
} // namespace tolva_guimenu_menu_page_test
