// The shared menu utilities' page side: opening with a virtual resolution
// and closing the pages of the same priority, the queued page's frame step,
// the menu prerequisite check and the module's start-up and shut-down.
#include "Project/Shared/Independent/GUIMenu/Shared_GUIMenu_Utils.h"
#include "Project/Shared/Independent/Modules/Shared_Modules.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Core/Tolva_Callback.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_MainLoop.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Menu_Page.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_System.h"

#include <gtest/gtest.h>

namespace shared_guimenu_utils_pages_test
{
using System = Tolva_GUIMenu_System;
using Page = Tolva_GUIMenu_Menu_Page;
using Utils = Shared_GUIMenu_Utils;

class SharedGUIMenuUtilsPagesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        System::Reset();
        System::Test_Reset();
        Tolva_Timers::Test_Reset();
        Utils::Test_Reset();
    }
    void TearDown() override
    {
        Utils::Test_Reset();
        System::Reset();
        System::Test_Reset();
    }
    // A registered page (the registry owns it).
    static Page* Make(char const* szName, int iPriority = 500)
    {
        auto* pxPage = new Page();
        pxPage->SetName(szName);
        pxPage->SetID(Tolva_GetHashID(szName));
        pxPage->SetRenderPriority(iPriority);
        EXPECT_TRUE(System::AddToMenuList(pxPage));
        return pxPage;
    }
    // Opened and through its opening.
    static void Open(Page* pxPage)
    {
        ASSERT_TRUE(System::OpenMenuPage(pxPage->GetPageID(), true, false));
        System::UpdateFromList(0);
    }
    static bool IsOpen(Page const* pxPage) { return System::IsMenuPageOpenByID(pxPage->GetPageID()); }
    static bool IsClosing(Page const* pxPage) { return System::IsMenuPageClosingByID(pxPage->GetPageID()); }
    // Runs frames until the closing pages have finished.
    static void Settle()
    {
        for (int i = 0; i < 4; ++i)
        {
            System::UpdateFromList(0);
            System::Render();
        }
    }
};

TEST_F(SharedGUIMenuUtilsPagesTest, ResolutionsSetTheVirtualResolutionAndOthersKeepIt)
{
    Page* const pxPage = Make("Front");
    struct Case
    {
        unsigned int uResolution;
        float fWidth;
        float fHeight;
    } const axCases[] = {{2, 1280.0f, 720.0f}, {1, 960.0f, 640.0f}, {0, 0.0f, 0.0f}, {3, 123.0f, 45.0f}, {77, 123.0f, 45.0f}};
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.uResolution);
        System::SetVirtualResolution(123.0f, 45.0f);
        EXPECT_TRUE(Utils::OpenMenuPage(pxPage->GetPageID(), 0, static_cast<Utils::VirtualResolution>(rxCase.uResolution), 0, 0));
        EXPECT_EQ(System::GetVirtualResolution().x, rxCase.fWidth);
        EXPECT_EQ(System::GetVirtualResolution().y, rxCase.fHeight);
    }
    // A failed open keeps the close-all and the new resolution.
    System::UpdateFromList(0);
    System::SetVirtualResolution(123.0f, 45.0f);
    EXPECT_FALSE(Utils::OpenMenuPage(Tolva_GetHashID("NoSuchPage"), Utils::kuOpenCloseAllFirst, Utils::eRESOLUTION_1280x720, 0, 0));
    EXPECT_EQ(System::GetVirtualResolution().x, 1280.0f);
    EXPECT_TRUE(IsClosing(pxPage));
}

TEST_F(SharedGUIMenuUtilsPagesTest, OpeningClosesThePagesOfItsPriorityAndWaitsForTheFirst)
{
    Page* const pxA = Make("A");
    Page* const pxB = Make("B");
    Page* const pxHigh = Make("High", 700);
    Page* const pxNew = Make("New");
    for (Page* pxPage : {pxA, pxB, pxHigh})
        Open(pxPage);

    EXPECT_TRUE(Utils::OpenMenuPage(pxNew->GetPageID(), Utils::kuOpenWithoutFocus, Utils::eRESOLUTION_KEEP,
                                    Tolva_GetHashID("Back"), 0));
    EXPECT_TRUE(IsClosing(pxA));
    EXPECT_TRUE(IsClosing(pxB));
    EXPECT_FALSE(IsClosing(pxHigh));
    EXPECT_TRUE(IsOpen(pxNew));
    EXPECT_FALSE(pxNew->GetAllowedFocus());
    // The walk goes from the last slot down: B closed first.
    EXPECT_EQ(System::GetMenuPageWaitingToClose(pxNew), pxB);
    EXPECT_EQ(pxNew->GetBackMenuHash(true, false), Tolva_GetHashID("Back"));

    // Opened again, the page does not close itself.
    Settle();
    EXPECT_TRUE(Utils::OpenMenuPage(pxNew->GetPageID(), 0, Utils::eRESOLUTION_KEEP, 0, 0));
    EXPECT_FALSE(IsClosing(pxNew));
    EXPECT_TRUE(IsOpen(pxHigh));

    // Every priority, nothing kept: all close and nothing waits.
    EXPECT_TRUE(Utils::CloseAllMenuPages(-1, 0));
    EXPECT_TRUE(IsClosing(pxNew));
    EXPECT_TRUE(IsClosing(pxHigh));
    Settle();
    EXPECT_FALSE(Utils::CloseAllMenuPages(-1, 0));
}

TEST_F(SharedGUIMenuUtilsPagesTest, AQueuedPageWaitsForPagesFromItsPriorityTo699)
{
    Page* const pxQueued = Make("Queued", 500);
    Page* const pxBlocker = Make("Blocker", 600);
    Page* const pxOverlay = Make("Overlay", 700);
    Open(pxBlocker);
    Open(pxOverlay);
    Utils::QueueMenuPage(pxQueued->GetPageID(), 0, Utils::eRESOLUTION_KEEP, 0);
    Utils::UpdateQueuedMenuPages();
    EXPECT_FALSE(IsOpen(pxQueued));
    EXPECT_EQ(Utils::GetQueuedMenuPage(), pxQueued->GetPageID());

    ASSERT_TRUE(System::CloseMenuPage(pxBlocker->GetPageID(), false));
    Settle();
    ASSERT_FALSE(IsOpen(pxBlocker));
    Utils::UpdateQueuedMenuPages(); // the 700 page does not hold it back
    EXPECT_TRUE(IsOpen(pxQueued));
    EXPECT_TRUE(IsOpen(pxOverlay));
    EXPECT_EQ(Utils::GetQueuedMenuPage(), 0u);

    // A request naming no page is dropped.
    Utils::QueueMenuPage(Tolva_GetHashID("Gone"), 0, Utils::eRESOLUTION_KEEP, 0);
    Utils::UpdateQueuedMenuPages();
    EXPECT_EQ(Utils::GetQueuedMenuPage(), 0u);
}

TEST_F(SharedGUIMenuUtilsPagesTest, PrerequisitesAskForOpenAndClosedPages)
{
    Page* const pxOpen = Make("Shop");
    Make("Map");
    Open(pxOpen);
    auto Blueprint = [](std::initializer_list<std::pair<char const*, char const*>> xParams) {
        Tolva_Blueprint xBlueprint;
        for (auto const& rxParam : xParams)
        {
            Tolva_Value xValue;
            xValue.SetValue(Tolva_GetHashID(rxParam.second));
            xBlueprint.AddParameter(Tolva_ConcatenateHashID(Tolva_GetHashID("Menu."), rxParam.first), xValue);
        }
        return xBlueprint;
    };
    unsigned int const uPrefix = Tolva_GetHashID("Menu.");
    struct Case
    {
        Tolva_Blueprint xBlueprint;
        bool bHolds;
    } const axCases[] = {
        {Blueprint({}), true},
        {Blueprint({{"IsMenuOpen1", "Shop"}}), true},
        {Blueprint({{"IsMenuOpen1", "Map"}}), false},
        {Blueprint({{"IsMenuOpen1", "Map"}, {"IsMenuOpen2", "Shop"}}), true},
        {Blueprint({{"IsMenuClosed1", "Map"}}), true},
        {Blueprint({{"IsMenuClosed1", "Map"}, {"IsMenuClosed2", "Shop"}}), false},
    };
    for (size_t u = 0; u < std::size(axCases); ++u)
        EXPECT_EQ(Utils::CheckPrerequisites(&axCases[u].xBlueprint, uPrefix), axCases[u].bHolds) << u;
    EXPECT_TRUE(Utils::CheckPrerequisites(nullptr, uPrefix));
    // A page on its way out is no open page, but is no closed one yet either.
    ASSERT_TRUE(System::CloseMenuPage(pxOpen->GetPageID(), false));
    ASSERT_TRUE(pxOpen->IsTransitioning());
    EXPECT_FALSE(Utils::CheckPrerequisites(&axCases[1].xBlueprint, uPrefix));
    EXPECT_FALSE(Utils::CheckPrerequisites(&axCases[5].xBlueprint, uPrefix));
}

namespace
{
int g_iSteps = 0;
void CountStep() { ++g_iSteps; }
} // namespace

TEST_F(SharedGUIMenuUtilsPagesTest, StartUpPlacesTheStepBeforeTheFrameBeginAndRegistersThePrerequisite)
{
    Tolva_FunctionSequencer& rxSequence = Tolva_MainLoop::s_xSequence;
    rxSequence.Clear();
    Utils::Initialise(); // no begin-frame step: nothing added
    EXPECT_EQ(rxSequence.Find(Utils::kuQueuedPageStepID), nullptr);
    Utils::Shutdown();

    rxSequence.Add(1, Tolva_Callback_Void<void>(&CountStep));
    rxSequence.Add(Utils::kuBeginFrameStepID, Tolva_Callback_Void<void>(&CountStep));
    Utils::Initialise();
    Utils::Initialise();
    EXPECT_EQ(rxSequence.GetCount(), 3u);
    auto const* pxNode = rxSequence.GetSteps().GetHead();
    pxNode = rxSequence.GetSteps().GetNext(pxNode);
    EXPECT_EQ(pxNode->m_xData.m_uID, Utils::kuQueuedPageStepID);

    // The registered check answers through the shared modules.
    Page* const pxMap = Make("Map");
    Open(pxMap);
    Tolva_Blueprint xBlueprint;
    Tolva_Value xValue;
    xValue.SetValue(pxMap->GetPageID());
    xBlueprint.AddParameter(Tolva_GetHashID("IsMenuClosed"), xValue);
    EXPECT_FALSE(Shared_Modules::CheckPrerequisites(&xBlueprint, 0));

    // The step serves the queue.
    Page* const pxQueued = Make("Queued", 800);
    Utils::QueueMenuPage(pxQueued->GetPageID(), 0, Utils::eRESOLUTION_KEEP, 0);
    rxSequence.Execute(1);
    EXPECT_TRUE(IsOpen(pxQueued));

    Utils::QueueMenuPage(pxQueued->GetPageID(), 0, Utils::eRESOLUTION_KEEP, 0);
    Utils::Shutdown();
    EXPECT_EQ(rxSequence.Find(Utils::kuQueuedPageStepID), nullptr);
    EXPECT_EQ(Utils::GetQueuedMenuPage(), 0u);
    EXPECT_TRUE(Shared_Modules::CheckPrerequisites(&xBlueprint, 0));
    rxSequence.Clear();
}
} // namespace shared_guimenu_utils_pages_test
