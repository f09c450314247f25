// The notification policies as the in-game pages see them: blueprints in,
// console commands out; and the HUD manager that drives them.
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_CheckedFormat.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_Manager.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_NotificationPolicy.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Tests/Project/Tamber4/Game/Independent/Core/ZT_TestBlueprints.h"
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tolva/Independent/Core/Tolva_HashedLocalisedText.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Rendering/Tolva_Render.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cwchar>
#include <vector>
#include <string>

namespace zt_hud_notification_policy_test
{
using ZT_TestBlueprints::Add;
using ZT_TestBlueprints::Set;
using Warning = ZT_HUD_NotificationPolicy_Warning;
using Central = ZT_HUD_NotificationPolicy_CentralMessage;
using Info = ZT_HUD_NotificationPolicy_InfoPrompt;
using Alert = ZT_HUD_NotificationPolicy_Alert;

constexpr unsigned int kuPage = 0x5000u;
constexpr unsigned int kuWarningBP = 0x1111u;
// The console commands take this identifier in decimal: 256 is kuText and 257 is the text after
// it.
constexpr unsigned int kuText = 0x100u;

// The console gets Capture as a plain function, so its output has to pass through a global. It is
// appended and not assigned, so output that arrives in several pieces is kept whole.
std::wstring g_wszOutput;
void Capture(wchar_t const* wszText) { g_wszOutput += wszText; }

// Sets up texts, console commands and policy queues so that a test can raise a notice through a
// policy and read it back as the pages do. The command names work only between AddCmdsAndVars()
// and RemoveCmdsAndVars().
class ZT_HUD_NotificationPolicyTest : public ZT_TestBlueprints::Fixture
{
protected:
    void SetUp() override
    {
        ZT_TestBlueprints::Fixture::SetUp();
        Tolva_CommandConsole::EarlyInitialise();
        // Commands are registered once the console has been initialised, and TearDown removes them
        // before shutting it down.
        ZT_HUD_Manager::AddCmdsAndVars();
        m_xManager.Initialise();
        Tolva_TimersTestAccess::SetGameTime(0.1f);
        // The formats 0x200 and 0x201 name the same two kinds of argument in opposite order, so a
        // given argument list can fit one and not the other.
        Texts({{kuText, L"Hold on"}, {kuText + 1, L"Out of ammo"}, {0x200u, L"%d %ls"}, {0x201u, L"%ls %d"},
               {0x300u, L"Rifle"}});
    }
    void TearDown() override
    {
        m_xManager.Shutdown();
        ZT_HUD_Manager::RemoveCmdsAndVars();
        Tolva_CommandConsole::Shutdown();
        Tolva_HashedLocalisedText::Shutdown();
        Tolva_Timers::Test_Reset();
        // The switch is static. A test that leaves it off, for example after a failed ASSERT,
        // would otherwise silence the warnings of later tests.
        Warning::SetWarningsEnabled(true);
        ZT_TestBlueprints::Fixture::TearDown();
    }
    static void Texts(std::initializer_list<std::pair<unsigned int, wchar_t const*>> xTexts)
    {
        auto* pxPage = new Tolva_HashedLocalisedText_Page(8, 256);
        for (auto const& rxText : xTexts)
        {
            wchar_t* pwcText = pxPage->AllocateChars(static_cast<unsigned int>(std::wcslen(rxText.second) + 1));
            std::wcscpy(pwcText, rxText.second);
            pxPage->AddString(rxText.first, pwcText);
        }
        ASSERT_TRUE(Tolva_HashedLocalisedText::StorePage(kuPage, pxPage, true));
    }
    // A "HUD" blueprint whose text parameter names kuText (+ uTextOffset).
    static Tolva_Blueprint& HUDBlueprint(unsigned int uHash, char const* szTextParam, unsigned int uText = kuText)
    {
        // The parameter name is passed in because each policy reads its text from a parameter of
        // its own, such as "WarningText" or "AlertText". uText is the full identifier, not an
        // offset to kuText.
        Tolva_Blueprint& rxBP = Add(ZT_HUD_Notification::GetBlueprintTypeHash(), uHash);
        Set(rxBP, "TextPage", kuPage);
        Set(rxBP, szTextParam, uText);
        return rxBP;
    }
    // Clears the buffer first, so the result belongs to this command alone. A command that prints
    // nothing gives an empty string, which the tests tell apart from a printed "0".
    static std::wstring Run(wchar_t const* wszLine)
    {
        g_wszOutput.clear();
        Tolva_CommandConsole::Execute(wszLine, nullptr, &Capture);
        return g_wszOutput;
    }
    static void Settle(ZT_HUD_NotificationHandler& rxHandler)
    {
        for (int i = 0; i < 10 && rxHandler.GetEntryDelay() != 0.0f; ++i)
            rxHandler.Update();
    }

    ZT_HUD_Manager m_xManager;
};

// The commands address fields of the front notification by index. Visibility and population are
// separate questions, and a page can get a text for a field that is reported as hidden.
TEST_F(ZT_HUD_NotificationPolicyTest, FieldCommandsOfTheFront)
{
    HUDBlueprint(kuWarningBP, "WarningText");
    Warning::CreateAndQueueNotification(kuWarningBP, false);
    ZT_HUD_Notification const* pxFront = Warning::GetNotificationHandler()->GetNotificationByIndex(0);
    ASSERT_NE(pxFront, nullptr);
    EXPECT_EQ(pxFront->GetTimer(), ZT_HUD_Notification::kfDefaultTimer); // no "Timer": 300 s
    EXPECT_EQ(Run(L"ZT.HUD.Notifications.Warning.FieldVisibility 0"), L"1");
    EXPECT_EQ(Run(L"ZT.HUD.Notifications.Warning.FieldVisibility 1"), L"0"); // empty slot
    EXPECT_EQ(Run(L"ZT.HUD.Notifications.Warning.FieldVisibility 3"), L"0"); // past the field count
    EXPECT_EQ(Run(L"ZT.HUD.Notifications.Warning.FieldPopulation 0"), L"Hold on");
    EXPECT_EQ(Run(L"ZT.HUD.Notifications.Alert.FieldVisibility 0"), L"0"); // empty queue

    // A new front hides the fields for the entry delay; population still prints.
    Set(HUDBlueprint(0x2222u, "WarningText", kuText + 1), "Priority", 4);
    // Priority 4 puts this notice ahead of the first one. As the queue was not empty, the new
    // front starts the entry delay, and visibility stays at 0 until Settle() has run it down.
    Warning::CreateAndQueueNotification(0x2222u, false);
    EXPECT_EQ(Run(L"ZT.HUD.Notifications.Warning.FieldVisibility 0"), L"0");
    EXPECT_EQ(Run(L"ZT.HUD.Notifications.Warning.FieldPopulation 0"), L"Out of ammo");
    Settle(*Warning::GetNotificationHandler());
    EXPECT_EQ(Run(L"ZT.HUD.Notifications.Warning.FieldVisibility 0"), L"1");

    // Float and int fields are never "visible"; the list-box visibility takes a float.
    ZT_HUD_Notification* pxPrompt = ZT_HUD_NotificationPolicy_ActionPrompt::CreateNotification(kuWarningBP);
    // CreateNotification() only builds the notice, and nothing is queued until
    // QueueNotification(). In between, the caller can fill fields, as is done here with the float.
    ASSERT_NE(pxPrompt, nullptr);
    pxPrompt->CreateFloatField(0, 0.5f);
    ZT_HUD_NotificationPolicy_ActionPrompt::QueueNotification(pxPrompt, -1);
    EXPECT_EQ(Run(L"ZT.HUD.Notifications.ActionPrompt.ListboxVisibility 0"), L"1");
    // An empty slot makes the list-box command print nothing at all, while the ordinary field
    // visibility prints "0".
    EXPECT_EQ(Run(L"ZT.HUD.Notifications.ActionPrompt.ListboxVisibility 1"), L"");
    EXPECT_EQ(Run(L"ZT.HUD.Notifications.ActionPrompt.ListboxPopulation 0"), L"0.500000");
}

TEST_F(ZT_HUD_NotificationPolicyTest, WarningsSwitchAndReset)
{
    Set(HUDBlueprint(kuWarningBP, "WarningText"), "AllowDuplicates", true);
    Set(HUDBlueprint(Warning::kuAlwaysValidBlueprint, "WarningText"), "Timer", 5.0f);
    ZT_HUD_NotificationHandler& rxQueue = *Warning::GetNotificationHandler();

    // With warnings off, the first call is dropped, but the blueprint kuAlwaysValidBlueprint still
    // gets through, so one notice is queued.
    Warning::SetWarningsEnabled(false);
    Warning::CreateAndQueueNotification(kuWarningBP, false);
    Warning::CreateAndQueueNotification(Warning::kuAlwaysValidBlueprint, false);
    ASSERT_EQ(rxQueue.GetCount(), 1u);
    EXPECT_EQ(rxQueue.GetNotificationByIndex(0)->GetBlueprintHash(), Warning::kuAlwaysValidBlueprint);
    Warning::CreateAndQueueNotification(Warning::kuAlwaysValidBlueprint, false); // no duplicates allowed
    EXPECT_EQ(rxQueue.GetCount(), 1u);

    // Raised again with reset: only its timer starts over.
    Settle(rxQueue);
    // One frame takes the timer from 5.0 to about 4.9, so the exact 5.0 expected after the call
    // with reset can only come from a restart.
    rxQueue.Update();
    EXPECT_LT(rxQueue.GetNotificationByIndex(0)->GetTimer(), 5.0f);
    Warning::CreateAndQueueNotification(Warning::kuAlwaysValidBlueprint, true);
    EXPECT_EQ(rxQueue.GetCount(), 1u);
    EXPECT_EQ(rxQueue.GetNotificationByIndex(0)->GetTimer(), 5.0f);

    Warning::SetWarningsEnabled(true);
    Warning::CreateAndQueueNotification(kuWarningBP, false);
    Warning::CreateAndQueueNotification(kuWarningBP, false); // duplicates allowed
    // Two warnings with the same blueprint join the one already queued. RemoveNotification() then
    // takes out both duplicates in one call and leaves the other.
    EXPECT_EQ(rxQueue.GetCount(), 3u);
    Warning::RemoveNotification(kuWarningBP);
    EXPECT_EQ(rxQueue.GetCount(), 1u);
}

TEST_F(ZT_HUD_NotificationPolicyTest, CentralMessages)
{
    // All central messages here share this one blueprint, so it must allow duplicates for two of
    // them to be queued together. It needs no "TextPage" because the page comes with each call.
    Set(Add(ZT_HUD_Notification::GetBlueprintTypeHash(), Central::kuTextIDBlueprint), "AllowDuplicates", true);
    Central::CreateAndQueueNotification(0, kuText, 4.5f); // no page: nothing
    EXPECT_EQ(Central::GetNotificationHandler()->GetCount(), 0u);
    Central::CreateAndQueueNotification(kuPage, kuText, 0.0f);
    Central::CreateAndQueueNotification(kuPage, kuText + 1, 4.5f);
    ZT_HUD_NotificationHandler const& rxQueue = *Central::GetNotificationHandler();
    ASSERT_EQ(rxQueue.GetCount(), 2u);
    EXPECT_EQ(rxQueue.GetNotificationByIndex(0)->GetTimer(), 4.5f);
    // A time of 0 means that no time was given, so the message gets the default instead of ending
    // at once.
    EXPECT_EQ(rxQueue.GetNotificationByIndex(1)->GetTimer(), ZT_HUD_Notification::kfDefaultTimer);

    // Only the front counts.
    EXPECT_EQ(Run(L"ZT.HUD.CentralNotifications.IsCentralNotificationActive 257"), L"1");
    EXPECT_EQ(Run(L"ZT.HUD.CentralNotifications.IsCentralNotificationActive 256"), L"0");
    Central::RemoveNotification(kuPage, kuText + 1);
    // Removing the front moves the other message up. The command already answers "1" although no
    // frame has been run since, so it does not wait for an entry delay.
    EXPECT_EQ(Run(L"ZT.HUD.CentralNotifications.IsCentralNotificationActive 256"), L"1");
}

TEST_F(ZT_HUD_NotificationPolicyTest, InfoPromptsFillTheirFormatsOnlyWhenTheyFit)
{
    // The blueprints are created by enumerator, while the cases below use the numbers 129 and 130.
    // The test depends on both naming the same prompts.
    unsigned int const uPickup = GetPromptBPFromEnumValue(HUD_PROMPT_INFO_PICKUP);
    unsigned int const uFull = GetPromptBPFromEnumValue(HUD_PROMPT_INFO_FULL);
    // The prompt does not receive the item's name. It finds it through this blueprint, which gives
    // the page and the text 0x300, "Rifle".
    Tolva_Blueprint& rxRifle = Add(Info::kuItemTypesBlueprintType, 0x77u);
    Set(rxRifle, Info::kuItemNamePageParam, kuPage);
    Set(rxRifle, Info::kuItemNameStringParam, 0x300u);
    Set(HUDBlueprint(uPickup, "InfoPromptText", 0x200u), "AllowDuplicates", true);
    HUDBlueprint(uFull, "InfoPromptText", 0x201u);

    struct Case
    {
        char const* szName;
        int iPrompt;
        unsigned int uItem;
        wchar_t const* wszShown; // null: nothing queued
    } const axCases[] = {
        {"pickup: count then name", 129, 0x77u, L"3 Rifle"},
        {"full: a format wanting more is shown as written", 130, 0x77u, L"%ls %d"},
        {"no item blueprint: nothing", 129, 0x78u, nullptr},
        {"an identifier past the info prompts: nothing", 147, 0x77u, nullptr},
    };
    // The pickup prompt supplies the count 3 and then the name, which fits "%d %ls" and gives "3
    // Rifle". The full prompt's format asks for a number after the name that it does not supply,
    // so the format is shown unfilled.
    for (Case const& rxCase : axCases)
    {
        // The queue has to be empty before each case, because a case that expects nothing checks
        // for the null that an empty queue returns.
        Info::RemoveAllNotifications();
        Info::CreateAndQueueNotification(rxCase.iPrompt, rxCase.uItem, 3u);
        wchar_t const* wszShown = Info::GetFieldString(0, 0);
        if (rxCase.wszShown)
            EXPECT_STREQ(wszShown, rxCase.wszShown) << rxCase.szName;
        else
            EXPECT_EQ(wszShown, nullptr) << rxCase.szName;
    }

    wchar_t awcLine[16];
    // The string "is" describes the arguments that follow, an integer and then a wide string. A
    // size of 16 leaves room for 15 characters and the null, so the text ends after "mor".
    ZT_HUD_CheckedFormat(awcLine, 16, L"%d of %ls, and more text", "is", 2, L"x");
    EXPECT_STREQ(awcLine, L"2 of x, and mor"); // cut to the buffer
    // A null format still writes the buffer, so the line from the call before does not remain in
    // it.
    ZT_HUD_CheckedFormat(awcLine, 16, nullptr, "i", 2);
    EXPECT_STREQ(awcLine, L"");
}

TEST_F(ZT_HUD_NotificationPolicyTest, DuplicatesAndMissingBlueprints)
{
    HUDBlueprint(0x3333u, "AlertText");
    ZT_HUD_Notification* pxFirst = Alert::CreateNotification(0x3333u);
    ASSERT_NE(pxFirst, nullptr);
    Alert::QueueNotification(pxFirst, -1);
    // The blueprint does not set "AllowDuplicates", so a caller must expect null whenever such a
    // notice is already queued.
    EXPECT_EQ(Alert::CreateNotification(0x3333u), nullptr); // one is queued
    EXPECT_EQ(Alert::CreateNotification(0x4444u), nullptr); // no blueprint
    // Without a queue, creating gives null and the console command still answers "0", so pages can
    // ask after the policy has been shut down.
    Alert::Shutdown();
    EXPECT_EQ(Alert::CreateNotification(0x3333u), nullptr); // no queue
    EXPECT_EQ(Run(L"ZT.HUD.Notifications.Alert.FieldVisibility 0"), L"0");
}

TEST_F(ZT_HUD_NotificationPolicyTest, ManagerHoldsQueuesStillUnderTheBulletCameraAndCutscenes)
{
    HUDBlueprint(kuWarningBP, "WarningText");
    Warning::CreateAndQueueNotification(kuWarningBP, false);
    ZT_Player xPlayer(1);
    ZT_Game_Core::SetLocalPlayer(&xPlayer);
    // Setting the local player changes which manager and queues the static calls reach. The
    // warning raised before that sits in the fixture's queue, so the count here starts at 0.
    ZT_HUD_Manager& rxManager = *ZT_HUD_Manager::GetHUDManager(); // the player's: a fresh set of queues
    EXPECT_EQ(Warning::GetNotificationHandler()->GetCount(), 0u);
    Warning::CreateAndQueueNotification(kuWarningBP, false);
    // This pointer is read across several updates and is valid only while the notice is queued.
    // Reset() empties the queue, so it must not be used after that.
    ZT_HUD_Notification const* pxFront = Warning::GetNotificationHandler()->GetNotificationByIndex(0);

    xPlayer.SetBulletCamActive(true);
    rxManager.Update();
    EXPECT_EQ(pxFront->GetTimer(), ZT_HUD_Notification::kfDefaultTimer);
    xPlayer.SetBulletCamActive(false);
    Tolva_Render::Test_SetNumCutscenesControllingCamera(1);
    rxManager.Update();
    EXPECT_EQ(pxFront->GetTimer(), ZT_HUD_Notification::kfDefaultTimer);
    Tolva_Render::Test_SetNumCutscenesControllingCamera(0);
    rxManager.Update();
    EXPECT_LT(pxFront->GetTimer(), ZT_HUD_Notification::kfDefaultTimer);

    rxManager.Reset();
    EXPECT_EQ(Warning::GetNotificationHandler()->GetCount(), 0u);
    EXPECT_NE(ZT_HUD_Manager::GetAIHUDState(), nullptr);
    // Reset() looks at the game mode again: in mode 4 there is no AI HUD state, while the scope
    // aid is still there. The Update() that follows has to cope with the missing state.
    ZT_Settings::SetGameMode(4); // adversarial
    rxManager.Reset();
    EXPECT_EQ(ZT_HUD_Manager::GetAIHUDState(), nullptr);
    EXPECT_NE(ZT_HUD_Manager::GetScopeAid(), nullptr);
    rxManager.Update();
    ZT_Settings::Test_Reset();
    // xPlayer is a local variable, so the global pointer to it must be cleared before the test
    // ends. Without a local player there is no manager, and its subsystems read as null.
    ZT_Game_Core::SetLocalPlayer(nullptr);
    EXPECT_EQ(ZT_HUD_Manager::GetHUDManager(), nullptr);
    EXPECT_EQ(ZT_HUD_Manager::GetTutorialTriggerSystem(), nullptr);
}

TEST(ZT_HUD_PromptID, BlueprintsAndNames)
{
    std::vector<unsigned int> auBlueprints;
    // HUD_PROMPT_KNOCKED_OUT is left out because it shares its blueprint with HUD_PROMPT_KNOCK_OUT
    // and would count as a duplicate.
    for (unsigned int u = 0; u < HUD_PROMPT_COUNT; ++u)
        if (u != HUD_PROMPT_KNOCKED_OUT)
            auBlueprints.push_back(GetPromptBPFromEnumValue(u));
    // Sorting puts equal hashes side by side for adjacent_find. It also moves a zero to the front,
    // so checking the first entry shows that no prompt in the list lacks a blueprint.
    std::sort(auBlueprints.begin(), auBlueprints.end());
    EXPECT_EQ(std::adjacent_find(auBlueprints.begin(), auBlueprints.end()), auBlueprints.end()) << "distinct";
    EXPECT_EQ(auBlueprints.front() == 0u, false);
    EXPECT_EQ(GetPromptBPFromEnumValue(HUD_PROMPT_KNOCKED_OUT), GetPromptBPFromEnumValue(HUD_PROMPT_KNOCK_OUT));
    EXPECT_EQ(GetPromptBPFromEnumValue(HUD_PROMPT_NONE), 0u); // none: no blueprint
    EXPECT_EQ(GetPromptBPFromEnumValue(HUD_PROMPT_INFO_FULL), 0x41734F16u);

    EXPECT_STREQ(GetPromptName(HUD_PROMPT_VAULT), "Vault");
    EXPECT_STREQ(GetPromptName(128), "Tutorial: Sharpshooter Tokens");
    EXPECT_EQ(GetPromptName(129), nullptr); // no names past the tutorials
    EXPECT_EQ(GetPromptName(HUD_PROMPT_NONE), nullptr);

    EXPECT_EQ(FindNotificationIDFromBPHash(GetPromptBPFromEnumValue(HUD_PROMPT_VAULT)), HUD_PROMPT_VAULT);
    EXPECT_EQ(FindNotificationIDFromBPHash(0xD9B174ECu), HUD_PROMPT_KNOCK_OUT);
    // The reverse lookup does not cover every prompt. This one has a blueprint, yet its hash leads
    // back to HUD_PROMPT_NONE, so a result of none does not prove that the hash is unknown.
    EXPECT_EQ(FindNotificationIDFromBPHash(GetPromptBPFromEnumValue(HUD_PROMPT_INFO_PICKUP)), HUD_PROMPT_NONE);
    EXPECT_EQ(FindNotificationIDFromBPHash(0), HUD_PROMPT_NONE);
}

} // namespace zt_hud_notification_policy_test

namespace zt_hud_notification_policy_test
{
TEST(ZT_HUD_ActionPromptTables, MovesControlsAndGlyphs)
{
    using AP = ZT_HUD_NotificationPolicy_ActionPrompt;
    struct MoveCase
    {
        // Moves 1 and 48 lead to the same prompt, so a move cannot be recovered from its prompt.
        // Moves 4 and 200 have no prompt and give the blueprint 0.
        unsigned int uMove, uPrompt;
    } const axMoves[] = {{1, HUD_PROMPT_VAULT}, {48, HUD_PROMPT_VAULT}, {43, 11}, {37, 14}, {4, HUD_PROMPT_NONE}, {200, HUD_PROMPT_NONE}};
    for (MoveCase const& rxCase : axMoves)
        EXPECT_EQ(AP::GetPromptBPFromMoveType(rxCase.uMove), GetPromptBPFromEnumValue(rxCase.uPrompt)) << rxCase.uMove;

    EXPECT_TRUE(AP::IsActionPromptMapping(90));
    EXPECT_FALSE(AP::IsActionPromptMapping(12));
    EXPECT_TRUE(AP::IsButtonPressPromptControl(12));
    EXPECT_FALSE(AP::IsButtonPressPromptControl(90));
    // The pair 150 and 45 matches in either order, so a caller need not know which side comes from
    // the text and which from the input.
    EXPECT_TRUE(AP::Platform_CheckControlMapping(150, 45));
    EXPECT_TRUE(AP::Platform_CheckControlMapping(45, 150));
    EXPECT_FALSE(AP::Platform_CheckControlMapping(150, 44));

    // A control's glyph is the character 0xE81A plus its identifier. Control 90 is therefore
    // 0xE874, and the lookup subtracts the base again to get 90. The closing 0 ends the text.
    wchar_t const awcVault[] = {L'V', L'a', L'u', L'l', L't', L' ', static_cast<wchar_t>(0xE81A + 90), 0};
    EXPECT_EQ(AP::GetControlIDFromText(awcVault), 90u);
    // Both a text without a glyph and a null text give 0xFFFFFFFF, so callers have to compare with
    // that value and not with 0.
    EXPECT_EQ(AP::GetControlIDFromText(L"no glyph"), 0xFFFFFFFFu);
    EXPECT_EQ(AP::GetControlIDFromText(nullptr), 0xFFFFFFFFu);
    EXPECT_TRUE(AP::IsSwapNotification(GetPromptBPFromEnumValue(HUD_PROMPT_PICK_UP_WEAPON)));
    EXPECT_TRUE(AP::IsCrateUseNotification(GetPromptBPFromEnumValue(HUD_PROMPT_USE_CRATE)));
}
} // namespace zt_hud_notification_policy_test
