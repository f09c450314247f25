// The HUD as the level's entities reach it through their neighbours'
// defaults: the snuff box's and the search trigger's timed actions run on the
// live HUD handler's action indicator, and the snuff box's and the
// interaction triggers' prompts go to the action-prompt queue; the input
// handler reads the HUD handler's overlays.
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_InputHandler_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_MoveTestsHandler_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_DamageNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_MessageNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_PresentationNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/SnuffBox/ZT_ClientEntity_SnuffBox.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/SnuffBox/ZT_ClientSnuffBox_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/Triggers/ZT_InteractionTrigger.h"
#include "Project/Tamber4/Game/Independent/Entity/Triggers/ZT_ClientEntity_SearchTrigger.h"
#include "Project/Tamber4/Game/Independent/Entity/Triggers/ZT_InteractionTrigger_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/Triggers/ZT_SearchTrigger_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Equipment/ZT_Equipment_InputHandlerAdapter.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDEventDisplays.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDHandler.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_ObjectiveTracker.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDHandlerParts.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDHandler_Neighbours.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_ActionPrompt_Neighbours.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_GaugeNeighbours.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_NotificationPolicy.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_NotificationPolicy_Notices.h"
#include "Tests/Project/Tamber4/Game/Independent/Core/ZT_TestBlueprints.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_HashedLocalisedText.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <functional>
#include <set>
#include <utility>
#include <string>

namespace zt_hud_entity_answers_test
{
using AP = ZT_HUD_NotificationPolicy_ActionPrompt;

// The one text page of the fixture. SetUp stores it under this id, the prompt blueprints name it
// in TextPage, and the tests pass it again when they queue a prompt with an explicit text.
constexpr unsigned int kuPage = 0x6100u;
constexpr unsigned int kuGlyphText = 0x51u;   // names control 62's button
constexpr unsigned int kuPlainText = 0x52u;   // names no button
constexpr unsigned int kuSnuffBoxName = 0x77u;
// The one prompt whose blueprint carries the text with a button in it, so it can pass validation
// without the caller supplying a text.
constexpr unsigned int kuClimbPrompt = 3;

// A living player whose control 62 sits on a hold key.
class Player : public ZT_HUD_ActionPrompt_Neighbours
{
public:
    bool HasPlayerActor() const override { return true; }
    float GetPlayerHealth() const override { return 100.0f; }
    bool HasInputHandler() const override { return true; }
    // Looks the control up in xDisabled on each call, so a test can disable a control halfway
    // through without registering the fake again.
    bool IsControlDisabled(unsigned int uControl) const override { return xDisabled.count(uControl) != 0; }
    float GetControlValue(unsigned int) const override { return 0.0f; }
    // Binds control 62 alone. For any other control it returns false and leaves rxBinding as the
    // caller passed it.
    bool GetBinding(unsigned int uControl, Binding& rxBinding) const override
    {
        if (uControl != 62)
            return false;
        rxBinding = {8, 3, false, 0};
        return true;
    }
    unsigned int GetCarriedItemInSlotOf(unsigned int) const override { return 0; }
    std::set<unsigned int> xDisabled;
};

// Puts a fake player, one text page, three prompt blueprints and two icon blueprints behind the
// HUD, so the tests can go through the entities' default neighbours and look at what reaches the
// HUD.
class HUDEntityAnswers : public ZT_TestBlueprints::Fixture
{
protected:
    void SetUp() override
    {
        ZT_TestBlueprints::Fixture::SetUp();
        // The HUD handler and the action indicator keep static state, such as the open overlays
        // and the icon hash, so they are reset before the test as well as after it.
        ZT_Actor_HUDHandler::Test_Reset();
        ZT_Actor_ActionIndicator::Test_Reset();
        // Registers the address of a fixture member. TearDown has to set the neighbours back to
        // null before the fixture is destroyed, or the HUD would keep a dangling pointer.
        ZT_HUD_ActionPrompt_Neighbours::Set(&m_xPlayer);
        AP::Test_ResetDisplayState();
        auto* pxPage = new Tolva_HashedLocalisedText_Page(4, 128);
        // A text names a button by holding the character kwcFirstGlyph plus the control number,
        // here 62. The cast is needed because the sum is a plain integer, which cannot be appended
        // to a std::wstring.
        AddText(*pxPage, kuGlyphText, std::wstring(L"Search ") + static_cast<wchar_t>(AP::kwcFirstGlyph + 62));
        AddText(*pxPage, kuPlainText, L"Open");
        // A fatal failure here makes GoogleTest skip the test body, so no test runs without its
        // texts.
        ASSERT_TRUE(Tolva_HashedLocalisedText::StorePage(kuPage, pxPage, true));
        for (unsigned int const uID : {ZT_ClientEntity_SnuffBox::kuActionPrompt, ZT_Interaction::kuPromptID, kuClimbPrompt})
        {
            // A prompt is queued by its small id but found by a blueprint hash, so the blueprint
            // is added under the hash that GetPromptBPFromEnumValue gives for the id.
            Tolva_Blueprint& rxBP = ZT_TestBlueprints::Add(ZT_HUD_Notification::GetBlueprintTypeHash(), GetPromptBPFromEnumValue(uID));
            ZT_TestBlueprints::Set(rxBP, "AllowDuplicates", true);
            ZT_TestBlueprints::Set(rxBP, "TextPage", kuPage);
            // The climb prompt gets the text with the button and the other two the plain one. A
            // validated snuff box prompt can therefore pass only on the text its caller hands
            // over, which is what the validation cases rely on.
            ZT_TestBlueprints::Set(rxBP, "ActionPromptText", uID == kuClimbPrompt ? kuGlyphText : kuPlainText);
        }
        // Runs once the texts and the prompt blueprints are in place. The kill-streak and
        // found-notice tests keep the same order for their own policies.
        AP::Initialise();
        // The indicators' icons, by the blueprint each action names.
        for (auto const& rxIcon : {std::pair{kuSnuffBoxName, 0x61u}, std::pair{ZT_ClientEntity_SearchTrigger::kuIndicatorTextHash, 0x62u}})
            ZT_TestBlueprints::Set(ZT_TestBlueprints::Add(Tolva_GetHashID("HUD"), rxIcon.first), "ActionIcon", rxIcon.second);
    }
    // Shuts the prompt policy down while the fake player and the texts still exist, then takes
    // those away, and leaves the base fixture's blueprints for last.
    void TearDown() override
    {
        AP::Shutdown();
        AP::Test_ResetDisplayState();
        ZT_HUD_ActionPrompt_Neighbours::Set(nullptr);
        Tolva_HashedLocalisedText::Shutdown();
        ZT_Actor_HUDHandler::Test_Reset();
        ZT_TestBlueprints::Fixture::TearDown();
    }
    static void AddText(Tolva_HashedLocalisedText_Page& rxPage, unsigned int uHash, std::wstring const& rxText)
    {
        // One character more than the text's length, for the terminator that wcscpy writes: "Open"
        // takes 5.
        wchar_t* const pwcText = rxPage.AllocateChars(static_cast<unsigned int>(rxText.size() + 1));
        std::wcscpy(pwcText, rxText.c_str());
        rxPage.AddString(uHash, pwcText);
    }
    // Counts the queued prompts of one id by walking the handler's list until an index gives null.
    // Notifications carry their blueprint's hash and not the prompt id, so the id is converted
    // before comparing. Duplicates count separately, and without a handler the answer is 0.
    static unsigned int QueuedOf(unsigned int uPromptID)
    {
        unsigned int uCount = 0;
        ZT_HUD_NotificationHandler* const pxHandler = AP::GetNotificationHandler();
        for (unsigned int uIndex = 0; pxHandler && pxHandler->GetNotificationByIndex(uIndex); ++uIndex)
            uCount += pxHandler->GetNotificationByIndex(uIndex)->GetBlueprintHash() == GetPromptBPFromEnumValue(uPromptID);
        return uCount;
    }

    Player m_xPlayer;
};

TEST_F(HUDEntityAnswers, TimedActionsRunOnTheLiveActionIndicator)
{
    // One row for each entity that runs a timed action: the action type and icon the indicator
    // must report, and the calls that start and end the action through that entity's neighbours.
    struct Case
    {
        char const* szName;
        unsigned int uType, uIcon;
        std::function<void(float, float)> fnStart;
        std::function<void()> fnEnd;
    } const axCases[] = {
        {"snuff box", ZT_ClientEntity_SnuffBox::kuIndicator, 0x61u,
         [](float fFrom, float fTo) { ZT_ClientSnuffBox_Neighbours::Get().StartIndicatingAction(13, fFrom, fTo, kuSnuffBoxName); },
         [] { ZT_ClientSnuffBox_Neighbours::Get().EndIndicatingMove(13); }},
        {"search trigger", 12, 0x62u, [](float fFrom, float fTo) { ZT_SearchTrigger_Neighbours::Get().StartSearchIndicator(fFrom, fTo); },
         [] { ZT_SearchTrigger_Neighbours::Get().EndSearchIndicator(); }},
    };
    for (Case const& rxCase : axCases)
        rxCase.fnStart(1.0f, 2.0f); // no live handler: nothing to run on, nothing breaks

    ZT_ClientEntity_Actor xActor(ZT_ClientEntity_Actor::kusClassID, 11300);
    // Constructing the handler makes it the live one, so the same start calls that had no effect
    // above now reach its indicator. The indicator reference below points into this handler and
    // must not outlive it.
    ZT_Actor_HUDHandler xHandler(xActor);
    ZT_Actor_ActionIndicator const& rxIndicator = xHandler.GetParts().GetActionIndicator();
    for (Case const& rxCase : axCases)
    {
        // The start time is read from the clock the indicator runs on, so its current value can be
        // compared with fNow directly. That holds as long as nothing advances the clock within the
        // pass.
        float const fNow = Tolva_Timers::GetLocalScaledTime();
        rxCase.fnStart(fNow, fNow + 4.0f);
        ASSERT_TRUE(rxIndicator.IsRunning()) << rxCase.szName;
        EXPECT_EQ(rxIndicator.GetActionType(), rxCase.uType) << rxCase.szName;
        EXPECT_FLOAT_EQ(rxIndicator.GetStartValue(), fNow) << rxCase.szName;
        EXPECT_FLOAT_EQ(rxIndicator.GetEndValue(), fNow + 4.0f) << rxCase.szName;
        EXPECT_FLOAT_EQ(rxIndicator.GetIndicatorValue(), fNow) << rxCase.szName; // on the local scaled clock
        // The icon comes from the ActionIcon of the blueprint the action names. The snuff box
        // passes 0x77, whose blueprint holds 0x61; the search trigger's call passes no name, and
        // its own text hash leads to 0x62.
        EXPECT_EQ(ZT_Actor_ActionIndicator::GetIconHashID(), rxCase.uIcon) << rxCase.szName;
        rxCase.fnEnd();
        EXPECT_FALSE(rxIndicator.IsRunning()) << rxCase.szName;
    }
    // Each ends only its own action.
    axCases[0].fnStart(0.0f, 1.0f);
    // The snuff box's action is running here, so ending the search, which is type 12, must leave
    // it alone.
    axCases[1].fnEnd();
    EXPECT_TRUE(rxIndicator.IsRunning());
    EXPECT_EQ(rxIndicator.GetActionType(), ZT_ClientEntity_SnuffBox::kuIndicator);
}

TEST_F(HUDEntityAnswers, PromptsGoToTheActionPromptQueue)
{
    ZT_InteractionTrigger_Neighbours& rxTrigger = ZT_InteractionTrigger_Neighbours::Get();
    // Needed by the move tests' row alone, whose call takes an actor. It is declared before the
    // table because that row's lambda captures it by reference.
    ZT_ClientEntity_Actor xActor(ZT_ClientEntity_Actor::kusClassID, 11301);
    struct Case
    {
        char const* szName;
        std::function<void()> fnQueue;
        unsigned int uPromptID;
        // How many prompts of the id are queued after a single call. A trigger given text hash 0
        // expects 0 even without validation: it does not fall back on the text in the prompt's
        // blueprint.
        unsigned int uQueued;
    } const axCases[] = {
        {"snuff box, validated",
         [] { ZT_ClientSnuffBox_Neighbours::Get().QueueActionPrompt(ZT_ClientEntity_SnuffBox::kuActionPrompt, kuPage, kuGlyphText); },
         ZT_ClientEntity_SnuffBox::kuActionPrompt, 1},
        {"snuff box, a text without a button fails validation",
         [] { ZT_ClientSnuffBox_Neighbours::Get().QueueActionPrompt(ZT_ClientEntity_SnuffBox::kuActionPrompt, kuPage, kuPlainText); },
         ZT_ClientEntity_SnuffBox::kuActionPrompt, 0},
        {"trigger, validated", [&] { rxTrigger.QueuePrompt(ZT_Interaction::kuPromptID, kuPage, kuGlyphText, true); },
         ZT_Interaction::kuPromptID, 1},
        {"trigger, unvalidated", [&] { rxTrigger.QueuePrompt(ZT_Interaction::kuPromptID, kuPage, kuPlainText, false); },
         ZT_Interaction::kuPromptID, 1},
        {"trigger, no text", [&] { rxTrigger.QueuePrompt(ZT_Interaction::kuPromptID, kuPage, 0u, false); }, ZT_Interaction::kuPromptID, 0},
        {"HUD gauges, unvalidated", [] { ZT_HUD_GaugeNeighbours::Get().QueueActionPrompt(kuClimbPrompt, 0u, false); }, kuClimbPrompt, 1},
        {"HUD event displays, by move", [] { ZT_Actor_HUDEventDisplays::SetActionPromptIndex(kuClimbPrompt); }, kuClimbPrompt, 1},
        {"move tests, validated by the prompt's own text",
         [&] { ZT_Actor_MoveTestsHandler_Neighbours::Get().ShowActionPrompt(xActor, static_cast<int>(kuClimbPrompt)); }, kuClimbPrompt, 1},
    };
    for (Case const& rxCase : axCases)
    {
        // Empties the queue first, so that the count belongs to this row's call and not to an
        // earlier row using the same prompt id.
        AP::RemoveAllNotifications();
        AP::RemoveAllNotifications();
        rxCase.fnQueue();
        EXPECT_EQ(QueuedOf(rxCase.uPromptID), rxCase.uQueued) << rxCase.szName;
    }

    // The trigger's removal takes every prompt of its id and no other.
    AP::RemoveAllNotifications();
    AP::RemoveAllNotifications();
    // Queued without validation because the plain text names no button and would be refused
    // otherwise. With the snuff box prompt below, the queue then holds one prompt of each id
    // before the removal.
    rxTrigger.QueuePrompt(ZT_Interaction::kuPromptID, kuPage, kuPlainText, false);
    ZT_ClientSnuffBox_Neighbours::Get().QueueActionPrompt(ZT_ClientEntity_SnuffBox::kuActionPrompt, kuPage, kuGlyphText);
    rxTrigger.RemoveQueuedPrompts(ZT_Interaction::kuPromptID);
    EXPECT_EQ(QueuedOf(ZT_Interaction::kuPromptID), 0u);
    EXPECT_EQ(QueuedOf(ZT_ClientEntity_SnuffBox::kuActionPrompt), 1u);

    // A prompt can render for a bound, enabled button-press control only.
    EXPECT_EQ(rxTrigger.CanRenderPrompt(62), AP::CanRenderPromptForButtonPress(62));
    // The comparison above would also hold if both sides were false, so the true answer is checked
    // by itself.
    EXPECT_TRUE(rxTrigger.CanRenderPrompt(62));
    m_xPlayer.xDisabled.insert(62);
    EXPECT_FALSE(rxTrigger.CanRenderPrompt(62));
    EXPECT_FALSE(rxTrigger.CanRenderPrompt(-1));
}
TEST_F(HUDEntityAnswers, TheInputHandlerAndMoveTestsReadTheHUDsOverlaysAndRadialMenu)
{
    using Handler = ZT_Actor_HUDHandler;
    ZT_Actor_InputHandler_Neighbours& rxInput = ZT_Actor_InputHandler_Neighbours::Get();
    // The scope and radial-menu overlays the input handler asks about.
    for (unsigned int const uOpen : {0u, 2u})
    {
        Handler::OpenOverlay(static_cast<Handler::OverlayType>(uOpen));
        EXPECT_TRUE(rxInput.IsHUDOverlayOpen(uOpen)) << uOpen;
        // 2 - uOpen is the other overlay of the pair: 2 while 0 is open, and 0 while 2 is open.
        EXPECT_FALSE(rxInput.IsHUDOverlayOpen(2 - uOpen)) << uOpen;
        for (unsigned int uOverlay = 0; uOverlay < Handler::OVERLAY_COUNT; ++uOverlay)
            EXPECT_EQ(rxInput.IsHUDOverlayOpen(uOverlay), Handler::IsOverlayOpen(static_cast<Handler::OverlayType>(uOverlay))) << uOverlay;
        // Overlay state is static and outlives the pass. If overlay 0 stayed open, the check in
        // the second pass that it is closed would fail.
        Handler::CloseOverlay(static_cast<Handler::OverlayType>(uOpen));
        EXPECT_FALSE(rxInput.IsHUDOverlayOpen(uOpen));
    }
    EXPECT_FALSE(rxInput.IsHUDOverlayOpen(Handler::OVERLAY_NONE)); // past the overlays: none
    // The objective tracker's markers read the handler's binoculars state.
    for (bool const bIn : {true, false})
    {
        // Setting true and then false shows that the tracker follows both changes, and leaves the
        // static flag cleared.
        Handler::SetInBinoculars(bIn);
        EXPECT_EQ(ZT_Actor_ObjectiveTracker_Neighbours::Get().IsAimingThroughBinoculars(), bIn);
    }

    // The move tests' interactions are blocked while the live handler's
    // radial menu holds the input.
    struct RadialMenu : ZT_Actor_HUDHandler_Neighbours
    {
        // Registers itself for as long as it lives, and its destructor restores the default. As it
        // is declared before the actor and the handler, it is destroyed after them.
        RadialMenu() { Set(this); }
        ~RadialMenu() override { Set(nullptr); }
        bool IsRadialMenuBlockingInput() override { return bBlocks; }
        // Starts as true, so the false answer below, before any handler exists, comes from the
        // missing handler and not from the menu.
        bool bBlocks = true;
    } xRadial;
    ZT_ClientEntity_Actor xActor(ZT_ClientEntity_Actor::kusClassID, 11302);
    ZT_Actor_MoveTestsHandler_Neighbours& rxMoveTests = ZT_Actor_MoveTestsHandler_Neighbours::Get();
    EXPECT_FALSE(rxMoveTests.GetInteractionBlockFacts(xActor).bRadialMenuBlocksInput); // no live handler
    {
        Handler xHandler(xActor);
        EXPECT_TRUE(rxMoveTests.GetInteractionBlockFacts(xActor).bRadialMenuBlocksInput);
        // Changed while the handler is alive: the move tests must ask again on the next call and
        // not keep the earlier answer.
        xRadial.bBlocks = false;
        EXPECT_FALSE(rxMoveTests.GetInteractionBlockFacts(xActor).bRadialMenuBlocksInput);
    }
}

// The client actor's presentation reads the HUD's AI alert.
TEST_F(HUDEntityAnswers, TheActorsPresentationReadsTheHUDsAIAlert)
{
    for (bool const bAlert : {true, false})
    {
        // Only the first argument varies. The loop ends on false, so the static alert is not left
        // raised.
        ZT_Actor_HUDEventDisplays::SetAIAwareness(bAlert, false);
        EXPECT_EQ(ZT_ClientActor_PresentationNeighbours::Get().IsAIAlert(), bAlert);
    }
}

// The client actor's kill-streak notices go to the adversarial-play queue.
TEST_F(HUDEntityAnswers, TheActorsKillStreaksQueueTheHUDsAdversarialNotices)
{
    using AMP = ZT_HUD_NotificationPolicy_AMP;
    constexpr unsigned int kuStreak = 0x5717EAu;
    ZT_TestBlueprints::Add(ZT_HUD_Notification::GetBlueprintTypeHash(), kuStreak);
    AMP::Initialise();
    ZT_ClientActor_DamageNeighbours::Get().QueueHUDNotification(kuStreak, 1000, 3);
    ZT_HUD_Notification const* const pxQueued = AMP::GetNotificationHandler()->GetNotificationByIndex(0);
    // Fatal, because the next line dereferences the pointer.
    ASSERT_NE(pxQueued, nullptr);
    EXPECT_EQ(pxQueued->GetBlueprintHash(), kuStreak);
    ZT_ClientActor_DamageNeighbours::Get().QueueHUDNotification(0x0BADu, 1000, 3); // no such notice: nothing queued
    // Index 0 still holds the first notice, so a null at index 1 shows that the unknown hash added
    // nothing.
    EXPECT_EQ(AMP::GetNotificationHandler()->GetNotificationByIndex(1), nullptr);
    // The fixture's TearDown shuts down the action-prompt policy but not this one, so the test
    // does it itself.
    AMP::Shutdown();
}

// The client actor's found notice (a collectible of type 0 picked up) is the
// HUD's central message of that blueprint; nothing suppresses it.
TEST_F(HUDEntityAnswers, TheActorsFoundNoticeIsACentralMessage)
{
    using Central = ZT_HUD_NotificationPolicy_CentralMessage;
    ZT_TestBlueprints::Add(ZT_HUD_Notification::GetBlueprintTypeHash(), ZT_ClientEntity_Actor::kuCollectibleFoundNotice);
    Central::Initialise();
    ZT_ClientActor_MessageNeighbours& rxN = ZT_ClientActor_MessageNeighbours::Get();
    EXPECT_FALSE(rxN.AreNotificationsSuppressed());
    rxN.QueueNotification(ZT_ClientEntity_Actor::kuCollectibleFoundNotice);
    ZT_HUD_Notification const* const pxQueued = Central::GetNotificationHandler()->GetNotificationByIndex(0);
    ASSERT_NE(pxQueued, nullptr);
    EXPECT_EQ(pxQueued->GetBlueprintHash(), ZT_ClientEntity_Actor::kuCollectibleFoundNotice);
    rxN.QueueNotification(0x0BADu); // no such blueprint: nothing queued
    EXPECT_EQ(Central::GetNotificationHandler()->GetNotificationByIndex(1), nullptr);
    // As with the kill-streak policy, the fixture does not shut this one down.
    Central::Shutdown();
}

} // namespace zt_hud_entity_answers_test

namespace zt_hud_entity_answers_test
{
// A prone player who cannot get up with a placeable in hand: the equipment's
// input asks the live HUD to show that the stance cannot change.
TEST_F(HUDEntityAnswers, TheEquipmentInputShowsTheHUDsNoStanceChange)
{
    ZT_Equipment_InputNeighbours::Get().ShowCannotChangeStance(11301); // no live handler: nothing shown
    EXPECT_FALSE(ZT_Actor_HUDHandler::IsNoStanceChange(0));
    ZT_ClientEntity_Actor xActor(ZT_ClientEntity_Actor::kusClassID, 11301);
    ZT_Actor_HUDHandler xHandler(xActor);
    // Marks index 2 beforehand, so the call has something to replace. Afterwards index 0 must be
    // set and index 2 cleared, which shows that the request moves the mark and does not just add
    // another.
    ZT_Actor_HUDHandler::SetNoStanceChange(2, true);
    ZT_Equipment_InputNeighbours::Get().ShowCannotChangeStance(11301);
    EXPECT_TRUE(ZT_Actor_HUDHandler::IsNoStanceChange(0));
    EXPECT_FALSE(ZT_Actor_HUDHandler::IsNoStanceChange(1));
    EXPECT_FALSE(ZT_Actor_HUDHandler::IsNoStanceChange(2));
}
} // namespace zt_hud_entity_answers_test
