// The AMP, rivalry, collectible and reward notices: which notifications are
// made, which fields they carry and how formats from the texts are filled.
#include "Project/Tamber4/Game/Independent/Entity/CommandPost/ZT_CommandPost_Neighbours.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_Neighbours.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_RewardNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_MessageNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Pickup/ZT_ClientPickup_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_Catalogue.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_CollectableDetails.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDEventDisplays.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_Manager.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_NotificationPolicy.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Project/Tamber4/Game/Independent/Profile/ZT_GeneralGameSettings.h"
#include "Tests/Project/Tamber4/Game/Independent/Core/ZT_TestBlueprints.h"
#include "Tolva/Independent/Core/Tolva_HashedLocalisedText.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <string>

namespace zt_hud_notices_test
{
using ZT_TestBlueprints::Add;
using ZT_TestBlueprints::Set;
using AMP = ZT_HUD_NotificationPolicy_AMP;
using Collectible = ZT_HUD_NotificationPolicy_Collectible;
using Reward = ZT_HUD_NotificationPolicy_Reward;
using Rivalry = ZT_HUD_NotificationPolicy_Rivalry;

// Texts() is given this identifier for the page it stores and HUD() writes it into each notice
// blueprint as "TextPage". Both have to agree, or a notice's text identifier such as 0x10 would be
// looked up in a page that holds nothing.
constexpr unsigned int kuPage = 0x5000u;

// Takes the place of the default neighbours while SetUp's pointer is installed. It answers lookups
// from pxCollectible and keeps the last pop-up arguments, so a test can compare what a policy sent
// out with what its notice carried.
struct FakeNeighbours : ZT_HUD_NoticeNeighbours
{
    // Only kind 2 with index 4 can succeed, and only once a test has set pxCollectible. A request
    // for (2, 5) therefore takes the path where the notice kind is known but the collectible is
    // missing.
    Tolva_Blueprint const* FindSpecificCollectibleBP(unsigned int uType, int iIndex) override
    {
        return uType == 2 && iIndex == 4 ? pxCollectible : nullptr;
    }
    void SetPopUpCollectible(unsigned int uBlueprint, unsigned int uType, int iIndex) override
    {
        uPopUp = uBlueprint;
        uPopUpType = uType;
        iPopUpIndex = iIndex;
    }
    int GetCurrentRank() override { return 7; }
    Tolva_Blueprint const* pxCollectible = nullptr;
    unsigned int uPopUp = 0;
    unsigned int uPopUpType = 0;
    // Starts at -1 because 0 would be a possible index, so a pop-up call with index 0 can be told
    // from no call.
    int iPopUpIndex = -1;
};

// Gives each test initialised policy queues, the fake neighbours and a fresh set of game settings.
// The queues, texts, neighbours pointer and player profile are reached through statics, so
// whatever a test changes there has to be undone in TearDown.
class ZT_HUD_NoticesTest : public ZT_TestBlueprints::Fixture
{
protected:
    void SetUp() override
    {
        ZT_TestBlueprints::Fixture::SetUp();
        Tolva_CommandConsole::EarlyInitialise();
        m_xManager.Initialise();
        // The pointer refers to a member of this fixture, so it must be withdrawn before the
        // fixture is destroyed. TearDown does that first.
        ZT_HUD_NoticeNeighbours::Set(&m_xN);
        // Found counts live in the static player profile. Without a fresh settings object, the
        // collectible counts of one test would show up in the texts of the next.
        ZT_Player::s_xPlayerProfile.GetGeneralGameSettings() = ZT_GeneralGameSettings();
    }
    void TearDown() override
    {
        // Null does more than drop the pointer to m_xN: it puts the default neighbours back in
        // charge, which some tests use on purpose in mid-test.
        ZT_HUD_NoticeNeighbours::Set(nullptr);
        m_xManager.Shutdown();
        Tolva_CommandConsole::Shutdown();
        Tolva_HashedLocalisedText::Shutdown();
        ZT_Player::s_xPlayerProfile.GetGeneralGameSettings() = ZT_GeneralGameSettings();
        ZT_TestBlueprints::Fixture::TearDown();
    }
    // Stores a whole page under uPage. A second call for the same page takes the place of the
    // first, which is how a test makes its texts disappear by passing an empty list.
    static void Texts(unsigned int uPage, std::initializer_list<std::pair<unsigned int, wchar_t const*>> xTexts)
    {
        auto* pxPage = new Tolva_HashedLocalisedText_Page(8, 512);
        for (auto const& rxText : xTexts)
        {
            // The extra character is for the terminating null that wcscpy writes after the text.
            wchar_t* pwcText = pxPage->AllocateChars(static_cast<unsigned int>(std::wcslen(rxText.second) + 1));
            std::wcscpy(pwcText, rxText.second);
            pxPage->AddString(rxText.first, pwcText);
        }
        // A failed ASSERT in a helper only leaves the helper. The calling test is marked as failed
        // but carries on without the page.
        ASSERT_TRUE(Tolva_HashedLocalisedText::StorePage(uPage, pxPage, true));
    }
    // Returns the blueprint by reference so that a caller can add further parameters in the same
    // statement, as in Set(HUD(0x4321u), Rivalry::kuRivalryTextParam, 0x10u).
    static Tolva_Blueprint& HUD(unsigned int uHash)
    {
        Tolva_Blueprint& rxBP = Add(ZT_HUD_Notification::GetBlueprintTypeHash(), uHash);
        Set(rxBP, "TextPage", kuPage);
        return rxBP;
    }
    // Gives null when the policy's queue is empty. Text() and Int() accept that null, so an
    // expectation on a notice that was never made fails with a readable value instead of a crash.
    template <typename P>
    static ZT_HUD_Notification const* Front()
    {
        return P::GetNotificationHandler()->GetNotificationByIndex(0);
    }
    static std::wstring Text(ZT_HUD_Notification const* pxN, unsigned int uField)
    {
        ZT_HUD_NotificationField const* pxField = pxN ? pxN->GetField(uField) : nullptr;
        if (!pxField || pxField->GetFieldType() != ZT_HUD_NotificationField_LocalisedTextString::kiType)
            return L"<none>";
        return static_cast<ZT_HUD_NotificationField_LocalisedTextString const*>(pxField)->GetText();
    }
    // Uses -999 for a missing notice, an empty slot or a field that is not an integer. A test must
    // not expect -999 as a real field value.
    static int Int(ZT_HUD_Notification const* pxN, unsigned int uField)
    {
        ZT_HUD_NotificationField const* pxField = pxN ? pxN->GetField(uField) : nullptr;
        return pxField && pxField->GetFieldType() == ZT_HUD_NotificationField_Int::kiType
                   ? static_cast<ZT_HUD_NotificationField_Int const*>(pxField)->GetValue()
                   : -999;
    }

    FakeNeighbours m_xN;
    ZT_HUD_Manager m_xManager;
};

// Follows the AMP policy from replacement rules through value texts to flag-return messages, then
// checks that a rivalry notice needs a blueprint. The queue is emptied between most steps because
// duplicates and capture-the-flag notices would otherwise affect the next count.
TEST_F(ZT_HUD_NoticesTest, AMPReplacementValuesAndFlagReturns)
{
    Texts(AMP::kuMenuPage, {{AMP::kuValueFormat, L"+%.0f"}});
    Texts(kuPage, {{0x10u, L"Flag returned by %u"}, {0x11u, L"Flag returned by %ls"}});
    // The flag-return hashes whose message texts are set further down get their blueprints from
    // this loop, and the pointers returned by GetBlueprintByHashID are dereferenced there without
    // a check.
    for (unsigned int const uHash : AMP::kauCTF)
        HUD(uHash);
    HUD(0xB92BAD0Bu);
    HUD(0x1234u);

    // A second capture-the-flag notice of another kind replaces the first.
    AMP::CreateAndQueueNotification(0x933E3E93u, 0u, 0.0f);
    AMP::CreateAndQueueNotification(0x1234u, 0u, 0.0f);
    AMP::CreateAndQueueNotification(0xC00AC6B4u, 0u, 0.0f);
    // Three notices went in: a capture-the-flag one, the unrelated 0x1234 and a second
    // capture-the-flag one. The last took out the first but left 0x1234 alone, so two remain, with
    // the newest in front.
    ASSERT_EQ(AMP::GetNotificationHandler()->GetCount(), 2u);
    EXPECT_EQ(Front<AMP>()->GetBlueprintHash(), 0xC00AC6B4u);
    EXPECT_EQ(Text(Front<AMP>(), 2), L"<none>"); // value 0: no field 2
    AMP::RemoveAllNotifications();

    // Kill streaks round half away from zero; other values use the menu's format.
    struct Case
    {
        unsigned int uHash;
        float fValue;
        wchar_t const* wszText;
    } const axCases[] = {{0xB92BAD0Bu, 2.5f, L"3"}, {0xB92BAD0Bu, -2.5f, L"-3"}, {0x1234u, 40.0f, L"+40"}};
    // The values of 2.5 and -2.5 tell the two paths apart. Formatting 2.5 with "%.0f" rounds a tie
    // to the even digit and would give "2", while the kill streak shows "3". The missing plus sign
    // also shows that the menu's "+%.0f" was not used.
    for (Case const& rxCase : axCases)
    {
        AMP::CreateAndQueueNotification(rxCase.uHash, 0u, rxCase.fValue);
        EXPECT_EQ(Text(Front<AMP>(), 2), rxCase.wszText) << rxCase.fValue;
        EXPECT_EQ(Int(Front<AMP>(), 3), -999); // no such player
        AMP::RemoveAllNotifications();
    }

    // Flag returns: the player's guid in the checked format; a format that
    // wants another kind is shown as written; no text, no notice.
    Set(*Tolva_Blueprint_System::GetBlueprintByHashID(ZT_HUD_Notification::GetBlueprintTypeHash(), 0xEF011A1Eu), AMP::kuMessageTextParam, 0x10u);
    // This text holds "%ls", while a flag return supplies an unsigned guid. Passing 42 to such a
    // format unchecked would make the formatter read the number as a string pointer.
    Set(*Tolva_Blueprint_System::GetBlueprintByHashID(ZT_HUD_Notification::GetBlueprintTypeHash(), 0x8274FAA7u), AMP::kuMessageTextParam, 0x11u);
    AMP::CreateAndQueueNotification(0xEF011A1Eu, 42u, 1.0f);
    EXPECT_EQ(Text(Front<AMP>(), 0), L"Flag returned by 42");
    // A client flag's return warning fills the format with its seconds; another text takes them as the value.
    ZT_ClientPickup_Neighbours xPickups;
    // The notice reading 42 is still queued at this point, so reading 30 at the front proves that
    // a new notice was put there.
    xPickups.QueueNotification(0xEF011A1Eu, 30);
    EXPECT_EQ(Text(Front<AMP>(), 0), L"Flag returned by 30");
    AMP::RemoveAllNotifications();
    // The hash 0x1234 is not a flag return, so the 40 goes into field 2 through the menu's format
    // and reads "+40", instead of filling a message in field 0.
    xPickups.QueueNotification(0x1234u, 40);
    EXPECT_EQ(Text(Front<AMP>(), 2), L"+40");
    AMP::RemoveAllNotifications();
    AMP::CreateAndQueueNotification(0x8274FAA7u, 42u, 1.0f);
    EXPECT_EQ(Text(Front<AMP>(), 0), L"Flag returned by %ls");
    EXPECT_EQ(AMP::GetNotificationHandler()->GetCount(), 1u); // the CTF rule removed the first
    AMP::RemoveAllNotifications();
    // Replaces the page with an empty one, so text 0x10 can no longer be found although the
    // blueprint still names it. The flag return is then dropped before it reaches the queue.
    Texts(kuPage, {});
    AMP::CreateAndQueueNotification(0xEF011A1Eu, 42u, 1.0f);
    EXPECT_EQ(AMP::GetNotificationHandler()->GetCount(), 0u);

    // The three-text form: empty for null.
    AMP::CreateAndQueueNotification(0x1234u, L"Relocate", nullptr, L"10");
    // The text page is still empty, yet the notice is made, because this form takes its three
    // texts straight from the caller.
    EXPECT_EQ(Text(Front<AMP>(), 0), L"Relocate");
    EXPECT_EQ(Text(Front<AMP>(), 1), L"");
    EXPECT_EQ(Text(Front<AMP>(), 2), L"10");
    EXPECT_FALSE(AMP::CTFNotification(0x1234u));
    EXPECT_TRUE(AMP::FlagReturnNotification(0x8274FAA7u));
    EXPECT_TRUE(AMP::KillStreakNotification(0x784C520Fu));

    // The page is also empty for this notice, and it is queued all the same. Unlike a flag return,
    // a rivalry notice depends on its blueprint and not on finding its text.
    Set(HUD(0x4321u), Rivalry::kuRivalryTextParam, 0x10u);
    Rivalry::CreateAndQueueNotification(0x4321u);
    Rivalry::CreateAndQueueNotification(0x9999u); // no blueprint
    EXPECT_EQ(Rivalry::GetNotificationHandler()->GetCount(), 1u);
}

// A client command post's notices are AMP notices by default: queued with
// no player and no value, and cleared together.
TEST_F(ZT_HUD_NoticesTest, TheCommandPostsNoticesAreAMPNotices)
{
    HUD(0x5919B5A4u);
    HUD(0x0936B6A1u);
    ZT_CommandPost_Neighbours xPosts;
    // The two notices use different blueprints and both stay queued, so neither takes the other's
    // place as two capture-the-flag notices would.
    xPosts.QueueNotification(0x5919B5A4u);
    xPosts.QueueNotification(0x0936B6A1u);
    xPosts.QueueNotification(0x7777u); // no blueprint: none
    ASSERT_EQ(AMP::GetNotificationHandler()->GetCount(), 2u);
    EXPECT_EQ(Text(Front<AMP>(), 1), L"<none>"); // no player's name
    EXPECT_EQ(Text(Front<AMP>(), 2), L"<none>"); // no value
    xPosts.ClearNotifications();
    EXPECT_EQ(AMP::GetNotificationHandler()->GetCount(), 0u);
}

// By default the collectible's blueprint is the loaded "collectibles"
// blueprint the front end's details name for the kind and index.
TEST_F(ZT_HUD_NoticesTest, DefaultNeighboursFindTheCollectibleByTheDetailsName)
{
    ZT_HUD_NoticeNeighbours::Set(nullptr);
    // Both kinds get a notice blueprint, so when the (2, 5) and (6, 1) cases below make no notice,
    // the cause is the collectible lookup and not a missing HUD blueprint.
    for (int const iType : {2, 6})
        HUD(Collectible::FindBPHashFromCollectibleType(iType));
    unsigned int const uLoaded = ZT_FrontEnd_CollectableDetails::FindSpecificCollectibleBP(2, 4);
    // Zero stands for "no notice" in the table below. If the details had no name for (2, 4), the
    // first case would pass without a notice having been made.
    ASSERT_NE(uLoaded, 0u);
    Add(Collectible::kuCollectiblesType, uLoaded);
    // Another type's blueprint of the same name is not a collectible.
    Add(ZT_HUD_Notification::GetBlueprintTypeHash(), ZT_FrontEnd_CollectableDetails::FindSpecificCollectibleBP(6, 1));
    struct Case
    {
        int iType, iIndex;
        unsigned int uExpected; // the notice's blueprint field, 0: no notice
    };
    // Only the name for (2, 4) is loaded as a collectible. The name for (2, 5) is not loaded, the
    // name for (6, 1) is loaded under the notice type only, and kind 9 has no notice blueprint.
    Case const axCases[] = {{2, 4, uLoaded}, {2, 5, 0u}, {6, 1, 0u}, {9, 4, 0u}};
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(testing::Message() << rxCase.iType << "_" << rxCase.iIndex);
        Collectible::CreateAndQueueNotification(rxCase.iType, rxCase.iIndex);
        ZT_HUD_Notification const* const pxFront = Front<Collectible>();
        // Field 10 holds the blueprint hash as a signed integer. A hash above 0x7FFFFFFF reads as
        // negative there, and the cast back to unsigned restores it for the comparison.
        EXPECT_EQ(pxFront ? static_cast<unsigned int>(Int(pxFront, 10)) : 0u, rxCase.uExpected);
        // Cases that expect no notice look at the front of the queue, so a notice left over from
        // the case before would be taken for theirs.
        Collectible::GetNotificationHandler()->RemoveAllNotifications_Internal();
    }
    ZT_HUD_NoticeNeighbours::Set(&m_xN);
}

// Takes a collectible notice from pick-up to inspection, first with the fake and then with the
// default neighbours, and goes on to progress notices, which share the same queue and therefore
// need it emptied between checks.
TEST_F(ZT_HUD_NoticesTest, CollectiblePickUpsAndProgress)
{
    HUD(Collectible::FindBPHashFromCollectibleType(2));
    Tolva_Blueprint& rxLetter = Add(Collectible::kuCollectiblesType, 0x7777u);
    m_xN.pxCollectible = &rxLetter;
    EXPECT_EQ(Collectible::FindBPHashFromCollectibleType(9), 0u);
    EXPECT_EQ(Collectible::FindBPHashFromCollectibleType(-1), 0u);
    Collectible::CreateAndQueueNotification(9, 4);
    Collectible::CreateAndQueueNotification(2, 5); // no collectible blueprint: dropped
    EXPECT_EQ(Collectible::GetNotificationHandler()->GetCount(), 0u);

    // A kind with no maximum shows the count over 0 and no fraction.
    ZT_Player::s_xPlayerProfile.GetGeneralGameSettings().SetCollectibleFound(0x7777u, ZT_Settings::s_xBaseMissionHashID, 2);
    Collectible::CreateAndQueueNotification(2, 4);
    ZT_HUD_Notification const* pxFront = Front<Collectible>();
    ASSERT_NE(pxFront, nullptr);
    // Field 4 is where the fraction would go. With a maximum of 0 there is nothing to divide by,
    // so the slot stays empty while the count text is still made.
    EXPECT_EQ(pxFront->GetField(4), nullptr);
    EXPECT_EQ(Int(pxFront, 7), 1);
    EXPECT_EQ(Int(pxFront, 10), 0x7777);
    std::wstring const wszCount = Text(pxFront, 3);
    // Compares only the part from the slash on, so the count itself is left open. If the text had
    // no slash, find() would return npos and substr() would throw, which also fails the test.
    EXPECT_EQ(wszCount.substr(wszCount.find(L'/')), L"/0");
    EXPECT_TRUE(Collectible::IsCollectibleNotificationShowing());

    // Inspecting it hands it to the front end and pops it.
    Collectible::SetPopupCollectibleData();
    // SetPopupCollectibleData() takes no arguments, so the blueprint, kind and index all had to
    // come from the notice at the front of the queue before it was popped.
    EXPECT_EQ(m_xN.uPopUp, 0x7777u);
    EXPECT_EQ(m_xN.uPopUpType, 2u);
    EXPECT_EQ(m_xN.iPopUpIndex, 4);
    EXPECT_EQ(Collectible::GetNotificationHandler()->GetCount(), 0u);

    // A client actor's pick-up reaches this notice by default; a type past 8 makes none.
    ZT_ClientActor_MessageNeighbours xActorDefault;
    xActorDefault.QueueCollectibleNotification(9, 4);
    EXPECT_EQ(Collectible::GetNotificationHandler()->GetCount(), 0u);
    xActorDefault.QueueCollectibleNotification(2, 4);
    EXPECT_EQ(Collectible::GetNotificationHandler()->GetCount(), 1u);
    // By default the inspected collectible becomes the details' pop-up collectible.
    ZT_FrontEnd_CollectableDetails::Test_Reset();
    // The notice was queued while the fake was installed and already carries its blueprint.
    // Switching to the defaults now changes only where the pop-up data goes, and the fake comes
    // back right after.
    ZT_HUD_NoticeNeighbours::Set(nullptr);
    Collectible::SetPopupCollectibleData();
    ZT_HUD_NoticeNeighbours::Set(&m_xN);
    ZT_CollectibleData const& rxPopUp = ZT_FrontEnd_CollectableDetails::GetPopupCollectible();
    EXPECT_EQ(rxPopUp.uBlueprint, 0x7777u);
    EXPECT_EQ(rxPopUp.iType, 2);
    EXPECT_EQ(rxPopUp.iIndex, 4);
    EXPECT_EQ(Collectible::GetNotificationHandler()->GetCount(), 0u);
    ZT_FrontEnd_CollectableDetails::Test_Reset();

    // Progress: floats, integers, a zero maximum, other reward types.
    Set(HUD(Collectible::kuProgressBlueprint), "AllowDuplicates", true);
    Tolva_Blueprint& rxAchievement = Add(Reward::kuStatsType, 0x8888u);
    Tolva_Value xValue;
    Tolva_Value xMaximum;
    xValue.SetValue(1.25f);
    xMaximum.SetValue(5.0f);
    Collectible::CreateAndQueueNotification(&rxAchievement, xValue, xMaximum, 6);
    // The value 1.25 is exact in binary, so one decimal is a true tie and rounds to the even
    // digit, giving "1.2". This differs from kill streaks, which round ties away from zero.
    EXPECT_EQ(Text(Front<Collectible>(), 3), L"1.2/5.0");
    EXPECT_FALSE(Collectible::IsCollectibleNotificationShowing()); // layout 1
    Collectible::GetNotificationHandler()->RemoveAllNotifications_Internal();
    // Setting an integer also switches the text to whole numbers, so 3 over 0 reads "3/0" and not
    // "3.0/0.0".
    xValue.SetValue(3);
    xMaximum.SetValue(0);
    Collectible::CreateAndQueueNotification(&rxAchievement, xValue, xMaximum, 6);
    EXPECT_EQ(Text(Front<Collectible>(), 3), L"3/0");
    EXPECT_EQ(Front<Collectible>()->GetField(4), nullptr);
    Collectible::GetNotificationHandler()->RemoveAllNotifications_Internal();
    Collectible::CreateAndQueueNotification(&rxAchievement, xValue, xMaximum, 3);
    Collectible::CreateAndQueueNotification(nullptr, xValue, xMaximum, 6);
    EXPECT_EQ(Collectible::GetNotificationHandler()->GetCount(), 0u);

    // The rewards' milestone reaches it by default through the reward's
    // statistics blueprint; an unknown reward shows nothing.
    ZT_StatTracker_RewardNeighbours xRewards;
    // The value is still the 3 set earlier, so the milestone below reads "3/8".
    xMaximum.SetValue(8);
    xRewards.QueueProgressNotification(0x8889u, xValue, xMaximum, 6);
    EXPECT_EQ(Collectible::GetNotificationHandler()->GetCount(), 0u);
    xRewards.QueueProgressNotification(0x8888u, xValue, xMaximum, 6);
    ASSERT_EQ(Collectible::GetNotificationHandler()->GetCount(), 1u);
    EXPECT_EQ(Text(Front<Collectible>(), 3), L"3/8");
}

// Checks which reward types make a notice and how value and level turn into the count text and the
// icon. All rewards here go through one HUD blueprint, and their own details come from the
// blueprint of type kuStatsType.
TEST_F(ZT_HUD_NoticesTest, RewardsByType)
{
    Texts(Reward::kuMenuPage, {{Reward::kuCountFormat, L"x%d"}, {Reward::kuRankRewardFormat, L"Rank %d"}});
    Set(HUD(Reward::kuRewardBlueprint), "AllowDuplicates", true);
    Tolva_Blueprint& rxMedal = Add(Reward::kuStatsType, 0x9999u);
    Set(rxMedal, "TextPage", kuPage);

    Reward::CreateAndQueueNotification(0x9999u, 5, 1, 0); // not a notified type
    Reward::CreateAndQueueNotification(0x1111u, 3, 1, 0); // no reward blueprint
    EXPECT_EQ(Reward::GetNotificationHandler()->GetCount(), 0u);

    struct Case
    {
        int iValue;
        int iLevel;
        unsigned int uIcon;
        wchar_t const* wszCount;
    } const axCases[] = {{-1, 0, Tolva_GetHashID("SmallIcon"), L"<none>"},
                         {4, 1, Tolva_GetHashID("SmallIcon0"), L"x4"},
                         {123456789, 10, Tolva_GetHashID("SmallIcon9"), L"x123456"}}; // bounded to 8 characters
    // A level of 0 selects the plain icon name, and a higher level appends the level minus one: 1
    // gives "SmallIcon0" and 10 gives "SmallIcon9". A value of -1 leaves out the count. With
    // 123456789 the text "x123456789" is cut to seven characters plus the null.
    for (Case const& rxCase : axCases)
    {
        Reward::CreateAndQueueNotification(0x9999u, 4, rxCase.iValue, rxCase.iLevel);
        ZT_HUD_Notification const* pxFront = Front<Reward>();
        ASSERT_NE(pxFront, nullptr);
        // This cast is not preceded by a kind check as in Text(), so it relies on field 1 of a
        // reward notice being a tiled texture whenever it is set.
        auto const* pxIcon = static_cast<ZT_HUD_NotificationField_TiledTexture const*>(pxFront->GetField(1));
        ASSERT_NE(pxIcon, nullptr);
        EXPECT_EQ(pxIcon->GetParameterHash(), rxCase.uIcon) << rxCase.iLevel;
        EXPECT_EQ(Text(pxFront, 2), rxCase.wszCount) << rxCase.iValue;
        EXPECT_EQ(Int(pxFront, 3), 4);
        Reward::GetNotificationHandler()->RemoveAllNotifications_Internal();
    }

    // A rank: " " without a value, else the rank-reward format.
    Reward::CreateAndQueueNotification(0x9999u, 11, -1, 0);
    // A rank without a value still gets a text field holding one space, whereas a medal with the
    // same value of -1 has no field at all.
    EXPECT_EQ(Text(Front<Reward>(), 2), L" ");
    Reward::GetNotificationHandler()->RemoveAllNotifications_Internal();
    Reward::CreateAndQueueNotification(0x9999u, 11, 12, 0);
    EXPECT_EQ(Text(Front<Reward>(), 2), L"Rank 12");
    Reward::GetNotificationHandler()->RemoveAllNotifications_Internal();
    // A perk without the perk table: only its type.
    Reward::CreateAndQueueNotification(0x9999u, 12, 0, 0);
    EXPECT_EQ(Int(Front<Reward>(), 3), 12);
    EXPECT_EQ(Front<Reward>()->GetField(0), nullptr);
    Reward::GetNotificationHandler()->RemoveAllNotifications_Internal();

    // The rewards' default: a medal's XP is the count, its tier the level icon.
    ZT_StatTracker_RewardNeighbours xRewards;
    xRewards.QueueRewardNotification(0x9999u, 4, 7, 2);
    ASSERT_EQ(Reward::GetNotificationHandler()->GetCount(), 1u);
    EXPECT_EQ(Text(Front<Reward>(), 2), L"x7");
    auto const* pxIcon = static_cast<ZT_HUD_NotificationField_TiledTexture const*>(Front<Reward>()->GetField(1));
    ASSERT_NE(pxIcon, nullptr);
    // The tier of 2 follows the same rule as the levels above and ends up as icon suffix 1.
    EXPECT_EQ(pxIcon->GetParameterHash(), Tolva_GetHashID("SmallIcon1"));
    Reward::GetNotificationHandler()->RemoveAllNotifications_Internal();
    // The statistics' rank reward: no level, the rank-reward format.
    ZT_StatTracker_Neighbours xStatistics;
    xStatistics.QueueRewardNotification(0x9999u, 11, 12);
    EXPECT_EQ(Text(Front<Reward>(), 2), L"Rank 12");
}
TEST_F(ZT_HUD_NoticesTest, TheEventDisplaysNoticesReachTheAMPAndRivalryPolicies)
{
    Texts(kuPage, {{0x10u, L"Rivals"}});
    HUD(0x1234u);
    HUD(0x1235u);
    Set(HUD(0x4321u), Rivalry::kuRivalryTextParam, 0x10u);
    ZT_HUD_EventNeighbours xEvents;
    xEvents.QueueAMPTextNotification(0x1235u, L"Title", nullptr, L"Two");
    ASSERT_EQ(AMP::GetNotificationHandler()->GetCount(), 1u);
    EXPECT_EQ(Text(Front<AMP>(), 0), L"Title");
    EXPECT_EQ(Text(Front<AMP>(), 2), L"Two");
    xEvents.QueueAMPNotification(0x1234u, 0u, 0.0f);
    // The text notice and the value notice have different hashes, so both stay in the AMP queue.
    // The rivalry notice that follows goes into a queue of its own.
    EXPECT_EQ(AMP::GetNotificationHandler()->GetCount(), 2u);
    xEvents.QueueRivalryNotification(0x4321u);
    EXPECT_EQ(Rivalry::GetNotificationHandler()->GetCount(), 1u);
}
} // namespace zt_hud_notices_test
