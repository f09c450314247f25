// Shot scores: the callouts an attack switches on, the primary and the
// secondary line chosen from them, and the notification's fields.
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_Manager.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_NotificationPolicy.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_Neighbours.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_ScoreNode.h"
#include "Tests/Project/Tamber4/Game/Independent/Core/ZT_TestBlueprints.h"
#include "Tolva/Independent/Core/Tolva_HashedLocalisedText.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <string>
#include <vector>

namespace zt_hud_shot_score_test
{
using ZT_TestBlueprints::Add;
using ZT_TestBlueprints::Set;
using Shot = ZT_HUD_NotificationPolicy_ShotScore;

// Item 0x77 is the one item with a category other than 0, and a distance of 300 or more gives rank
// 2. Every other input answers 0, so long shots stay out of a test that doesn't ask for them.
struct FakeNeighbours : ZT_HUD_ShotScoreNeighbours
{
    unsigned int GetItemCategory(unsigned int uItem) override { return uItem == 0x77u ? 2u : 0u; }
    unsigned int GetLongShotRank(float fDistance) override { return fDistance >= 300.0f ? 2u : 0u; }
};

std::wstring g_wszOutput;
void Capture(wchar_t const* wszText) { g_wszOutput += wszText; }

class ZT_HUD_ShotScoreTest : public ZT_TestBlueprints::Fixture
{
protected:
    void SetUp() override
    {
        // The base fixture goes first because Base adds blueprints at the end of this set-up.
        ZT_TestBlueprints::Fixture::SetUp();
        Tolva_CommandConsole::EarlyInitialise();
        ZT_HUD_Manager::AddCmdsAndVars();
        ZT_HUD_ShotScoreNeighbours::Set(&m_xN);
        auto* pxPage = new Tolva_HashedLocalisedText_Page(16, 512);
        for (auto const& rxText : std::vector<std::pair<unsigned int, wchar_t const*>>{
                 {0x10u, L"%.1f m"}, {0x11u, L"+%d XP"}, {0x20u, L"Kill"}, {Shot::kuSeparator, L"|"}, {0x31u, L"A"},
                 {0x32u, L"B"}, {0x33u, L"C"}, {0x34u, L"D"}, {0x35u, L"E"}, {0x36u, L"Elsewhere"},
                 {Tolva_ConcatenateHashID(Tolva_GetHashID("HUD_LongShotRank_2"), "_CAPS"), L"RANK 2"}})
        {
            // The extra character is for the terminating zero, which wcslen doesn't count but
            // wcscpy writes.
            wchar_t* pwcText = pxPage->AllocateChars(static_cast<unsigned int>(std::wcslen(rxText.second) + 1));
            std::wcscpy(pwcText, rxText.second);
            pxPage->AddString(rxText.first, pwcText);
        }
        // A failed assertion returns from SetUp at once, so Base is not reached without the texts.
        ASSERT_TRUE(Tolva_HashedLocalisedText::StorePage(Shot::kuMenuPage, pxPage, true));
        Base();
    }
    // The notification's blueprint and the (empty) callout list.
    static void Base()
    {
        unsigned int const uHUD = ZT_HUD_Notification::GetBlueprintTypeHash();
        Tolva_Blueprint& rxBP = Add(uHUD, Shot::kuNotificationBlueprint);
        Set(rxBP, Shot::kuParamTextPage, Shot::kuMenuPage);
        Set(rxBP, Shot::kuParamDistanceFormat, 0x10u);
        Set(rxBP, Shot::kuParamXPFormat, 0x11u);
        Set(rxBP, "AllowDuplicates", true);
        Add(uHUD, Shot::kuCalloutListBlueprint);
    }
    void TearDown() override
    {
        m_xManager.Shutdown();
        // The fake is a member of this fixture, so its pointer must not stay registered once the
        // test is over.
        ZT_HUD_ShotScoreNeighbours::Set(nullptr);
        ZT_HUD_Manager::RemoveCmdsAndVars();
        Tolva_CommandConsole::Shutdown();
        Tolva_HashedLocalisedText::Shutdown();
        ZT_Settings::Test_Reset();
        // The long-shot rank is static and a notice reports a change against the last one, so a
        // rank left over from one test would alter the next.
        Shot::SetLongShotRank(0);
        ZT_TestBlueprints::Fixture::TearDown();
    }
    // Adds one callout for a slot to the list. Callouts have to be added before Start, which links
    // the blueprints and then initialises the manager that uses them.
    static Tolva_Blueprint& Callout(unsigned int uSlot, bool bPrimary, int iPriority, unsigned int uText)
    {
        unsigned int const uHUD = ZT_HUD_Notification::GetBlueprintTypeHash();
        // Slot and priority together make the name: slot 1 with priority 10 becomes 0x901A.
        // Priorities from 16 up run into the names of higher slots, so choose them with care.
        unsigned int const uName = 0x9000u + uSlot * 16 + static_cast<unsigned int>(iPriority);
        Tolva_Blueprint& rxBP = Add(uHUD, uName);
        rxBP.SetHashIDs(uName, Shot::kuCalloutListBlueprint);
        Set(rxBP, Shot::kuParamCalloutIndex, static_cast<int>(uSlot));
        Set(rxBP, Shot::kuParamPrimary, bPrimary);
        Set(rxBP, Shot::kuParamPriority, iPriority);
        Set(rxBP, Shot::kuParamText, uText);
        return rxBP;
    }
    void Start()
    {
        // The linkage must be in place before the manager initialises, as the callouts are found
        // through the list they belong to.
        Tolva_Blueprint_System::EstablishAllLinkage(ZT_HUD_Notification::GetBlueprintTypeHash());
        m_xManager.Initialise();
    }
    static std::wstring Text(unsigned int uField)
    {
        ZT_HUD_Notification const* pxN = Shot::GetNotificationHandler()->GetNotificationByIndex(0);
        ZT_HUD_NotificationField const* pxField = pxN ? pxN->GetField(uField) : nullptr;
        if (!pxField || pxField->GetFieldType() != ZT_HUD_NotificationField_LocalisedTextString::kiType)
            return L"<none>";
        return static_cast<ZT_HUD_NotificationField_LocalisedTextString const*>(pxField)->GetText();
    }

    FakeNeighbours m_xN;
    ZT_HUD_Manager m_xManager;
};

TEST_F(ZT_HUD_ShotScoreTest, DistanceExperienceAndPrimary)
{
    Callout(1, true, 0, 0x20u); // always on, but priority 0
    Start();
    ZT_Message_ApplyAttackScore xMessage;
    Shot::CreateAndQueueNotification(xMessage, 50);
    EXPECT_EQ(Shot::GetNotificationHandler()->GetCount(), 0u); // no primary above 0

    // Blueprints from the first part would still be there, so the whole system is rebuilt and Base
    // is run again before new callouts are added.
    m_xManager.Shutdown();
    Tolva_Blueprint_System::Shutdown();
    Tolva_Blueprint_System::Initialise();
    Base();
    Callout(1, true, 10, 0x20u);
    // Its priority of 50 would beat the 10 of slot 1 if the slot were accepted.
    Callout(101, true, 50, 0x31u); // out of range: ignored
    Start();
    struct Case
    {
        // Only distances above 0 and below 1000 are printed; the others give a single space. 52.25
        // is exact in binary, so its tie rounds to the even digit and prints 52.2.
        float fDistance;
        wchar_t const* wszText;
    } const axCases[] = {{1000.0f, L" "}, {999.9f, L"999.9 m"}, {0.0f, L" "}, {52.25f, L"52.2 m"}};
    for (Case const& rxCase : axCases)
    {
        xMessage.m_fDistance = rxCase.fDistance;
        Shot::CreateAndQueueNotification(xMessage, 120);
        EXPECT_EQ(Text(0), rxCase.wszText) << rxCase.fDistance;
        EXPECT_EQ(Text(3), L"+120 XP");
        // Text reads the notice at index 0, so the old one has to go before the next case is
        // queued.
        Shot::GetNotificationHandler()->RemoveAllNotifications_Internal();
    }
}

TEST_F(ZT_HUD_ShotScoreTest, SecondaryLineKeepsFourBySlotAndPriority)
{
    Callout(1, true, 10, 0x20u);
    // Word B bits 19, 20, 25, 22, 23 switch slots 40, 41, 43, 45, 46 on.
    struct Case
    {
        // One priority for each slot in auSlots, whose texts are A to E in the same order. The
        // line has four places: with 5, 1, 1, 1, 5 the last only ties with A and is dropped, while
        // with 1, 2, 3, 4, 5 it beats A, which falls out.
        int aiPriority[5];
        wchar_t const* wszLine;
    } const axCases[] = {{{5, 1, 1, 1, 5}, L"A|B|C|D"},  // equal to the lowest-numbered: dropped
                         {{5, 1, 1, 1, 4}, L"A|B|C|D"},  // below it, above the others: dropped
                         {{1, 2, 3, 4, 5}, L"B|C|D|E"}}; // rising: the second to fifth
    unsigned int const auSlots[5] = {40, 41, 43, 45, 46};
    ZT_Message_ApplyAttackScore xMessage;
    xMessage.m_uShotFlagsB = (1u << 19) | (1u << 20) | (1u << 25) | (1u << 22) | (1u << 23);
    for (Case const& rxCase : axCases)
    {
        // Each round needs its own priorities, so the callouts of the last round are thrown away.
        // Shutting the manager down also keeps the last notice from being read as this round's.
        m_xManager.Shutdown();
        Tolva_Blueprint_System::Shutdown();
        Tolva_Blueprint_System::Initialise();
        Base();
        Callout(1, true, 10, 0x20u);
        for (unsigned int u = 0; u < 5; ++u)
            Callout(auSlots[u], false, rxCase.aiPriority[u], 0x31u + u);
        Start();
        Shot::CreateAndQueueNotification(xMessage, 10);
        EXPECT_EQ(Text(2), rxCase.wszLine);
    }
}

TEST_F(ZT_HUD_ShotScoreTest, GameModesLongShotsAndAdversarialCallouts)
{
    Callout(1, true, 10, 0x20u);
    Set(Callout(30, false, 9, 0x36u), "GameMode00", Tolva_GetHashID("SomeOtherMode")); // word B bit 16
    Start();
    ZT_Message_ApplyAttackScore xMessage;
    xMessage.m_uShotFlagsB = 1u << 16;
    xMessage.m_fDistance = 320.0f;
    xMessage.m_uFiringItem = 0x77u; // a rifle
    xMessage.m_ucKills = 1;
    Shot::CreateAndQueueNotification(xMessage, 10);
    EXPECT_EQ(Text(2), L""); // restricted to another mode
    // The message does carry the flag for slot 30, so it is the callout's game mode that keeps it
    // inactive.
    EXPECT_FALSE(Shot::IsActive(30));
    g_wszOutput.clear();
    // 320 lies above the fake's limit of 300, so the rank went from 0 to 2 and the command prints
    // 1.
    Tolva_CommandConsole::Execute(L"ZT.HUD.ShotScore.LongShot.RankChanged", nullptr, &Capture);
    EXPECT_EQ(g_wszOutput, L"1");
    EXPECT_EQ(Shot::GetLongShotRank(), 2u);
    Shot::CreateAndQueueNotification(xMessage, 10); // the same rank again: no rank text
    g_wszOutput.clear();
    Tolva_CommandConsole::Execute(L"ZT.HUD.ShotScore.LongShot.RankChanged", nullptr, &Capture);
    EXPECT_EQ(g_wszOutput, L"0");

    // 52, 53, 54, 61, 66 and 84 are never set in adversarial play.
    ZT_Message_ApplyAttackScore xAll;
    // Slots are switched on from different parts of the message: both flag words, the multiplier
    // and the hit locations. All are filled so that every slot in the list below becomes active.
    xAll.m_uShotFlagsB = (1u << 7) | (1u << 4) | (1u << 1);
    xAll.m_uShotFlagsA = 1u << 17;
    xAll.m_ucMultiplier = 2;
    xAll.m_axHitLocations = {{12, 1}};
    unsigned int const auSlots[] = {52, 53, 54, 61, 66, 84};
    // Only the manager restarts here. The blueprints stay, and Start links the newly added
    // callouts along with the older ones.
    m_xManager.Shutdown();
    for (unsigned int const uSlot : auSlots)
        Callout(uSlot, false, 1, 0x31u);
    Start();
    // Called directly, since only the active slots matter here and no notice has to be queued.
    Shot::InterpretAttackScoreMessage(xAll);
    for (unsigned int const uSlot : auSlots)
        EXPECT_TRUE(Shot::IsActive(uSlot)) << uSlot;
    ZT_Settings::SetGameMode(4);
    // The same message is read again after the change of mode. The slots were active a moment ago,
    // so this also shows that each reading starts afresh and keeps nothing from the one before.
    Shot::InterpretAttackScoreMessage(xAll);
    for (unsigned int const uSlot : auSlots)
        EXPECT_FALSE(Shot::IsActive(uSlot)) << uSlot;
}
} // namespace zt_hud_shot_score_test

namespace zt_hud_shot_score_test
{
// The statistics' default hands an attack that earned experience to these
// notices with its message.
TEST_F(ZT_HUD_ShotScoreTest, TheStatisticsDefaultQueuesTheAttacksNotice)
{
    Callout(1, true, 10, 0x20u);
    Start();
    ZT_Message_ApplyAttackScore xMessage;
    xMessage.m_fDistance = 40.0f;
    ZT_StatTracker_Neighbours xStatistics;
    xStatistics.QueueShotScoreNotification(xMessage, 75);
    ASSERT_EQ(Shot::GetNotificationHandler()->GetCount(), 1u);
    EXPECT_EQ(Text(0), L"40.0 m");
    EXPECT_EQ(Text(3), L"+75 XP");
}
} // namespace zt_hud_shot_score_test
