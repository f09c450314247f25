// The player feed: requests wait and become lines one per feed delay; the
// list box reads them newest first.
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_PlayerInfo_Neighbours.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_Manager.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_NotificationHandler.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_NotificationPolicy.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_NotificationPolicy_Notices.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_Neighbours.h"
#include "Tests/Project/Tamber4/Game/Independent/Core/ZT_TestBlueprints.h"
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tolva/Independent/Core/Tolva_HashedLocalisedText.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <string>
#include <vector>

namespace zt_hud_player_feed_test
{
using ZT_TestBlueprints::Add;
using ZT_TestBlueprints::Set;
using Feed = ZT_HUD_NotificationPolicy_PlayerFeed;

constexpr unsigned int kuPage = 0x5000u;
std::wstring g_wszOutput;
void Capture(wchar_t const* wszText) { g_wszOutput += wszText; }

class ZT_HUD_PlayerFeedTest : public ZT_TestBlueprints::Fixture
{
protected:
    void SetUp() override
    {
        ZT_TestBlueprints::Fixture::SetUp();
        Tolva_CommandConsole::EarlyInitialise();
        ZT_HUD_Manager::AddCmdsAndVars();
        auto* pxPage = new Tolva_HashedLocalisedText_Page(8, 512);
        for (auto const& rxText : std::vector<std::pair<unsigned int, wchar_t const*>>{
                 {0x10u, L"%ls x%d"}, {0x11u, L"Missed by %d m%ls"}, {0x12u, L"+%d %ls"}, {0x20u, L"Ammunition"}, {0x13u, L"%ls received"}})
        {
            wchar_t* pwcText = pxPage->AllocateChars(static_cast<unsigned int>(std::wcslen(rxText.second) + 1));
            std::wcscpy(pwcText, rxText.second);
            pxPage->AddString(rxText.first, pwcText);
        }
        ASSERT_TRUE(Tolva_HashedLocalisedText::StorePage(kuPage, pxPage, true));
        Line(138, 0x10u, 20.0f);
        Line(146, 0x11u, 20.0f);
        Line(139, 0x12u, 20.0f);
        FeedDelay(0.25f);
        Tolva_TimersTestAccess::SetGameTime(0.125f);
        m_xManager.Initialise();
    }
    void TearDown() override
    {
        m_xManager.Shutdown();
        ZT_HUD_Manager::RemoveCmdsAndVars();
        Tolva_CommandConsole::Shutdown();
        Tolva_HashedLocalisedText::Shutdown();
        Tolva_Timers::Test_Reset();
        // Back to the default delay, with the timer run out.
        Tolva_Blueprint_System::Shutdown();
        Tolva_Blueprint_System::Initialise();
        FeedDelay(0.2f);
        Feed::Initialise();
        Feed::Shutdown();
        Tolva_TimersTestAccess::SetGameTime(1.0f);
        Feed::Update();
        Tolva_Timers::Test_Reset();
        ZT_TestBlueprints::Fixture::TearDown();
    }
    static void FeedDelay(float fDelay)
    {
        Set(Add(ZT_HUD_Notification::GetBlueprintTypeHash(), Feed::kuFeedBlueprint), Feed::kuDelayParam, fDelay);
    }
    static void Line(unsigned int uPrompt, unsigned int uFormat, float fTimer)
    {
        Tolva_Blueprint& rxBP = Add(ZT_HUD_Notification::GetBlueprintTypeHash(), GetPromptBPFromEnumValue(uPrompt));
        Set(rxBP, "TextPage", kuPage);
        Set(rxBP, Feed::kuFormatParam, uFormat);
        Set(rxBP, "AllowDuplicates", true);
        Set(rxBP, "Timer", fTimer);
        Set(rxBP, ZT_HUD_Notification::kuQueueBehindEqualsParam, true); // newest at the back
    }
    static void Frame()
    {
        Feed::GetNotificationHandler()->Update();
        Feed::Update();
    }
    static std::wstring Run(wchar_t const* wszLine)
    {
        g_wszOutput.clear();
        Tolva_CommandConsole::Execute(wszLine, nullptr, &Capture);
        return g_wszOutput;
    }

    ZT_HUD_Manager m_xManager;
};

TEST_F(ZT_HUD_PlayerFeedTest, BurstScrollsInOnePerDelay)
{
    for (int i = 1; i <= 5; ++i)
        Feed::CreateAndQueueNotification(static_cast<ZT_HUD_PROMPT_ID>(138), 0x20u, kuPage, i, 0u);
    Feed::CreateAndQueueNotification(static_cast<ZT_HUD_PROMPT_ID>(138), 0x99u, kuPage, 1, 0u); // no such text
    EXPECT_EQ(Feed::GetNumWaiting(), 5u);

    std::vector<int> aiFrames;
    for (int iFrame = 0; iFrame < 30; ++iFrame)
    {
        Frame();
        if (Feed::IsNewEntryAdded())
            aiFrames.push_back(iFrame);
    }
    // One per delay (the feed blueprint's 0.25 s) at 0.125 s a frame.
    EXPECT_EQ(Feed::GetNotificationDelay(), 0.25f);
    EXPECT_EQ(aiFrames, (std::vector<int>{0, 2, 4, 6, 8}));
    EXPECT_EQ(Feed::GetNotificationHandler()->GetCount(), 5u);
    EXPECT_EQ(Run(L"ZT.HUD.Notifications.PopulatePlayerFeed 0"), L"Ammunition x5"); // newest first
    EXPECT_EQ(Run(L"ZT.HUD.Notifications.PopulatePlayerFeed 4"), L"Ammunition x1");
    EXPECT_EQ(Run(L"ZT.HUD.Notifications.VisibilityPlayerFeed 4"), L"1");
    EXPECT_EQ(Run(L"ZT.HUD.Notifications.PlayerFeed.EntryTemplateLookup 0"), L"0");
    // Past the shown entries: nothing.
    EXPECT_FALSE(Feed::Listbox_PopulatePlayerFeedEntry(5, false, false));
    EXPECT_FALSE(Feed::Listbox_VisibilityPlayerFeedEntry(5, false, false));
    EXPECT_FALSE(Feed::Listbox_EntryTemplateLookup(5, false, false));
    EXPECT_FALSE(Feed::Listbox_PopulatePlayerFeedImage(5, false, false));
    EXPECT_EQ(Run(L"ZT.HUD.Notifications.VisibilityPlayerFeed 5"), L"");
    EXPECT_TRUE(Feed::Listbox_EntryTemplateLookup(5, true, false)); // help
}

TEST_F(ZT_HUD_PlayerFeedTest, LineFormatsAndTimers)
{
    // Prompt 146 takes no text; a value of -1 outside the table shows the format as written.
    Feed::CreateAndQueueNotification(static_cast<ZT_HUD_PROMPT_ID>(146), 0u, 12);
    Feed::CreateAndQueueNotification(static_cast<ZT_HUD_PROMPT_ID>(139), 0x20u, kuPage, -1, 0u);
    Feed::CreateAndQueueNotification(static_cast<ZT_HUD_PROMPT_ID>(139), 0x20u, kuPage, 50, 0u);
    for (int i = 0; i < 12; ++i)
        Frame();
    EXPECT_EQ(Run(L"ZT.HUD.Notifications.PopulatePlayerFeed 2"), L"Missed by 12 m");
    EXPECT_EQ(Run(L"ZT.HUD.Notifications.PlayerFeed.EntryTemplateLookup 2"), L"3");
    EXPECT_EQ(Run(L"ZT.HUD.Notifications.PopulatePlayerFeed 1"), L"+%d %ls");
    EXPECT_EQ(Run(L"ZT.HUD.Notifications.PopulatePlayerFeed 0"), L"+50 Ammunition");
    // Other prompts without an item type, reward or contents blueprint add nothing.
    Feed::CreateAndQueueNotification(static_cast<ZT_HUD_PROMPT_ID>(139), 0x1234u, 5);
    Feed::CreateAndQueueNotification(static_cast<ZT_HUD_PROMPT_ID>(144), 0x1234u, 5);
    EXPECT_EQ(Feed::GetNumWaiting(), 0u);

    // Eleven shown: the timer variables cover the ten newest.
    for (int i = 0; i < 8; ++i)
        Feed::CreateAndQueueNotification(static_cast<ZT_HUD_PROMPT_ID>(146), 0u, i);
    for (int i = 0; i < 40; ++i)
        Frame();
    ASSERT_EQ(Feed::GetNotificationHandler()->GetCount(), 11u);
    Feed::UpdateTimerVars();
    for (unsigned int u = 0; u + 1 < 10; ++u)
        EXPECT_GT(Feed::GetTimer(u), Feed::GetTimer(u + 1)) << u; // newer entries have more left
    EXPECT_GT(Feed::GetTimer(9), 0.0f);
    ZT_HUD_Notification const* pxOldest = Feed::GetNotificationHandler()->GetNotificationByIndex(0);
    EXPECT_LT(pxOldest->GetTimer(), Feed::GetTimer(9));
    EXPECT_NE(Run(L"ZT.HUD.Notifications.PlayerFeed.Entry9.TimerRemaining"), L"");
}
TEST_F(ZT_HUD_PlayerFeedTest, TheStatisticsLinesReachTheFeed)
{
    ZT_StatTracker_Neighbours xStatistics; // the default answers
    xStatistics.QueuePlayerFeedNotification(138, 0x20u, kuPage, 50); // experience: a text of a table
    xStatistics.QueuePlayerFeedNotification(146, 0, 0, 0);           // the shooting range's missed shot
    xStatistics.QueuePlayerFeedNotification(145, 0x7777u, 0, 30);    // a range target without its blueprint: nothing
    EXPECT_EQ(Feed::GetNumWaiting(), 2u);
    Frame();
    EXPECT_EQ(Run(L"ZT.HUD.Notifications.PopulatePlayerFeed 0"), L"Ammunition x50");
    // The end of a range session empties the feed's lines; the missed shot
    // still waiting is made later.
    xStatistics.EmptyPlayerFeed();
    EXPECT_EQ(Feed::GetNotificationHandler()->GetNotificationByIndex(0), nullptr);
    EXPECT_EQ(Feed::GetNumWaiting(), 1u);
}

// An item the item store knows, by the name it gives.
struct KnownItem : ZT_HUD_PlayerFeedNeighbours
{
    bool GetItemFacts(unsigned int uItemHash, ItemFacts& rxFacts) override
    {
        if (uItemHash != 0xAB0u)
            return false;
        rxFacts.uNamePage = kuPage;
        rxFacts.uNameString = 0x20u;
        return true;
    }
};

// A special item the local player's info receives is a feed line naming
// the item (the line's format takes the name only); an unknown item makes
// none.
TEST_F(ZT_HUD_PlayerFeedTest, ASpecialItemReceivedIsALineNamingTheItem)
{
    KnownItem xItems;
    ZT_HUD_PlayerFeedNeighbours::Set(&xItems);
    Line(143, 0x13u, 20.0f);
    ZT_PlayerInfo_Neighbours::Get().QueueHUDNotification(143, 0xBADu);
    EXPECT_EQ(Feed::GetNumWaiting(), 0u);
    ZT_PlayerInfo_Neighbours::Get().QueueHUDNotification(143, 0xAB0u);
    EXPECT_EQ(Feed::GetNumWaiting(), 1u);
    Frame();
    EXPECT_EQ(Run(L"ZT.HUD.Notifications.PopulatePlayerFeed 0"), L"Ammunition received");
    ZT_HUD_PlayerFeedNeighbours::Set(nullptr);
}

} // namespace zt_hud_player_feed_test
