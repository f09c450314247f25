// The HUD notification queue: insertion order, front replacement, the entry
// delay, timers and removals.
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_Notification.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_NotificationHandler.h"
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tolva/Independent/Rendering/Tolva_Render.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zt_hud_notification_handler_test
{
using Handler = ZT_HUD_NotificationHandler;

// A notification tagged by its int field 1 (the name the tests check order by),
// with field 0 the grouping field when iGroup is not -1.
ZT_HUD_Notification* Make(int iTag, int iPriority, bool bBehind = false, int iGroup = -1, float fTimer = 10.0f)
{
    // Two slots are enough: field 0 for grouping and field 1 for the tag. The blueprint hash is
    // 100 plus the tag, so tag 2 can be looked up as type 102. None of these tests deletes a
    // notification after handing it to a handler.
    auto* pxNotification = new ZT_HUD_Notification(2);
    pxNotification->SetPriority(iPriority);
    pxNotification->SetQueueBehindEquals(bBehind);
    pxNotification->SetTimer(fTimer);
    pxNotification->SetBlueprintHash(100u + static_cast<unsigned int>(iTag));
    if (iGroup != -1)
        pxNotification->CreateIntField(0, iGroup);
    pxNotification->CreateIntField(1, iTag);
    return pxNotification;
}

// Field equality as the queue asks it (through the base).
bool Eq(ZT_HUD_NotificationField const& rxA, ZT_HUD_NotificationField const& rxB) { return rxA == rxB; }

// Lists the tags from front to back. Field 1 is cast without a check, so each notification in the
// queue has to come from Make().
std::vector<int> Order(Handler const& rxHandler)
{
    std::vector<int> aiTags;
    for (ZT_HUD_Notification const* pxNotification : rxHandler.GetQueue())
        aiTags.push_back(static_cast<ZT_HUD_NotificationField_Int const*>(pxNotification->GetField(1))->GetValue());
    return aiTags;
}

class ZT_HUD_NotificationHandlerTest : public testing::Test
{
protected:
    // Each Update() then counts as 0.1 seconds. The timer values in these tests are chosen against
    // that step.
    void SetUp() override { Tolva_TimersTestAccess::SetGameTime(0.1f); }
    void TearDown() override
    {
        // Game time and the cutscene count are static, so they are put back here for tests that
        // run afterwards.
        Tolva_Timers::Test_Reset();
        Tolva_Render::Test_SetNumCutscenesControllingCamera(0);
    }
    // Runs frames until the entry delay is back to 0.
    static void Settle(Handler& rxHandler)
    {
        // The limit of ten frames keeps a delay that never ends from hanging the test. The exact
        // comparison works only because the handler brings the delay to 0 itself instead of
        // stopping near it.
        for (int i = 0; i < 10 && rxHandler.GetEntryDelay() != 0.0f; ++i)
            rxHandler.Update();
    }
};

// Priority decides the place first; the flag and the field index then settle where a notification
// goes among its equals. Each case queues its steps in turn and compares the order from front to
// back.
TEST_F(ZT_HUD_NotificationHandlerTest, InsertionOrder)
{
    struct Step
    {
        int iTag, iPriority;
        bool bBehind;
        // An iGroup of -1 leaves field 0 empty. An iFieldIndex of -1 queues without comparing
        // fields, and 0 makes the handler compare field 0 with the notifications already queued.
        int iGroup, iFieldIndex;
    };
    struct Case
    {
        char const* szName;
        std::vector<Step> axSteps;
        std::vector<int> aiOrder;
    } const axCases[] = {
        {"higher priority goes in front", {{1, 1, false, -1, -1}, {2, 5, false, -1, -1}, {3, 3, false, -1, -1}}, {2, 3, 1}},
        {"equal priority, no index: newest first", {{1, 5, false, -1, -1}, {2, 5, false, -1, -1}}, {2, 1}},
        {"equal priority, flag set: behind", {{1, 5, false, -1, -1}, {2, 5, true, -1, -1}}, {1, 2}},
        {"flag and equal field: behind a following lower equal",
         {{1, 5, false, 7, -1}, {2, 3, false, 7, -1}, {3, 5, true, 7, 0}},
         {1, 2, 3}},
        {"flag and equal field: before the next unequal",
         {{1, 5, false, 7, -1}, {2, 3, false, 8, -1}, {3, 5, true, 7, 0}},
         {1, 3, 2}},
        {"no flag, index: before the first equal field",
         {{1, 5, false, 7, -1}, {2, 5, false, 8, -1}, {3, 5, false, 7, 0}},
         {2, 3, 1}},
        {"no flag, index, no equal field, lower follows: behind its priority",
         {{1, 5, false, 8, -1}, {2, 3, false, 9, -1}, {3, 5, false, 7, 0}},
         {1, 3, 2}},
        {"no flag, index, no equal field, nothing follows: before its priority",
         {{1, 5, false, 8, -1}, {3, 5, false, 7, 0}},
         {3, 1}},
        {"lowest priority appended", {{1, 5, false, -1, -1}, {2, 1, false, -1, -1}}, {1, 2}},
    };
    // In the case "before the first equal field", 1 and 2 share a priority and stand as 2, 1.
    // Notification 3 matches the group 7 of 1, so it goes directly before it, giving 2, 3, 1. With
    // the flag set, an equal field can even carry a notification behind one of lower priority.
    for (Case const& rxCase : axCases)
    {
        Handler xHandler;
        for (Step const& rxStep : rxCase.axSteps)
        {
            xHandler.QueueNotification_Internal(Make(rxStep.iTag, rxStep.iPriority, rxStep.bBehind, rxStep.iGroup),
                                                rxStep.iFieldIndex);
            // Lets each new front settle before the next step. This costs at most ten frames, or
            // one second, per step, so after three steps the ten-second timers still have at least
            // seven left and neither expiry nor front replacement disturbs the order.
            Settle(xHandler);
        }
        EXPECT_EQ(Order(xHandler), rxCase.aiOrder) << rxCase.szName;
    }
}

TEST_F(ZT_HUD_NotificationHandlerTest, EntryDelayOnlyForANewFrontOfAFilledQueue)
{
    Handler xHandler;
    xHandler.QueueNotification_Internal(Make(1, 1), -1);
    EXPECT_EQ(xHandler.GetEntryDelay(), 0.0f); // empty queue: shown at once
    xHandler.QueueNotification_Internal(Make(2, 0), -1);
    EXPECT_EQ(xHandler.GetEntryDelay(), 0.0f); // behind the front
    xHandler.QueueNotification_Internal(Make(3, 9), -1);
    EXPECT_FLOAT_EQ(xHandler.GetEntryDelay(), Handler::kfEntryDelay);

    // The front's timer stands still while the delay runs.
    float const fTimer = xHandler.GetNotificationByIndex(0)->GetTimer();
    xHandler.Update();
    EXPECT_EQ(xHandler.GetNotificationByIndex(0)->GetTimer(), fTimer);
    Settle(xHandler);
    // One more frame is run after the delay has ended, since the timer counts down only in frames
    // without a delay.
    xHandler.Update();
    EXPECT_LT(xHandler.GetNotificationByIndex(0)->GetTimer(), fTimer);
}

TEST_F(ZT_HUD_NotificationHandlerTest, FrontReplacement)
{
    // A front with 1.5 seconds left is dropped when a higher priority arrives, while one with 2.5
    // seconds is kept behind it, so the limit lies between the two. A permanent front must not be
    // taken for one that is about to end.
    struct Case
    {
        float fFrontTimer;
        std::vector<int> aiOrder;
    } const axCases[] = {{1.5f, {2}}, {2.5f, {2, 1}}, {ZT_HUD_Notification::kfPermanent, {2, 1}}};
    for (Case const& rxCase : axCases)
    {
        Handler xHandler;
        xHandler.QueueNotification_Internal(Make(1, 1, false, -1, rxCase.fFrontTimer), -1);
        xHandler.QueueNotification_Internal(Make(2, 5), -1);
        EXPECT_EQ(Order(xHandler), rxCase.aiOrder) << rxCase.fFrontTimer;
    }
}

TEST_F(ZT_HUD_NotificationHandlerTest, TimersExpireOnlyAtTheFront)
{
    Handler xHandler;
    // At 0.1 seconds a frame, 0.15 drops to 0.05 and then runs out in the second frame. The one
    // behind has just 0.05, so it would be gone after the first frame if its timer ran as well.
    xHandler.QueueNotification_Internal(Make(1, 5, false, -1, 0.15f), -1);
    xHandler.QueueNotification_Internal(Make(2, 1, false, -1, 0.05f), -1);
    xHandler.Update(); // front 0.05 left; the one behind does not run
    EXPECT_EQ(Order(xHandler), (std::vector<int>{1, 2}));
    EXPECT_FLOAT_EQ(xHandler.GetNotificationByIndex(1)->GetTimer(), 0.05f);
    xHandler.Update(); // front expires
    EXPECT_EQ(Order(xHandler), (std::vector<int>{2}));
    EXPECT_GT(xHandler.GetEntryDelay(), 0.0f);

    // Update-all runs every timer, delay or not; a cutscene on the camera stops them.
    xHandler.SetUpdateAllTimers(true);
    // The new notification is permanent and goes to the back, so it is the only one left once the
    // remaining 0.05 seconds of notification 2 are used up.
    xHandler.QueueNotification_Internal(Make(3, 0, false, -1, ZT_HUD_Notification::kfPermanent), -1);
    Tolva_Render::Test_SetNumCutscenesControllingCamera(1);
    xHandler.Update();
    EXPECT_FLOAT_EQ(xHandler.GetNotificationByIndex(0)->GetTimer(), 0.05f);
    Tolva_Render::Test_SetNumCutscenesControllingCamera(0);
    xHandler.Update();
    EXPECT_EQ(Order(xHandler), (std::vector<int>{3}));
    // Several frames at the front must leave the permanent value exactly as it was, because
    // counting it down would turn it into an ordinary timer.
    for (int i = 0; i < 5; ++i)
        xHandler.Update();
    EXPECT_EQ(xHandler.GetNotificationByIndex(0)->GetTimer(), ZT_HUD_Notification::kfPermanent);
}

TEST_F(ZT_HUD_NotificationHandlerTest, RemovalsAndLookups)
{
    Handler xHandler;
    // The first two notifications have the same text page, 0xA, and differ only in the text, 0xB
    // or 0xC. Lookups and removals by text therefore have to look at more than the page.
    ZT_HUD_Notification* pxFirst = Make(1, 5);
    pxFirst->CreateTextField(0, 0xAu, 0xBu);
    xHandler.QueueNotification_Internal(pxFirst, -1);
    ZT_HUD_Notification* pxSecond = Make(2, 3);
    pxSecond->CreateTextField(0, 0xAu, 0xCu);
    unsigned int const uSecondID = pxSecond->GetID();
    xHandler.QueueNotification_Internal(pxSecond, -1);
    xHandler.QueueNotification_Internal(Make(3, 1), -1);

    EXPECT_EQ(xHandler.GetNotificationByIndex(3), nullptr);
    // A text of 0 matches on the blueprint hash alone. With a text given, both must belong to the
    // same notification: 0xB is queued, but under type 101.
    EXPECT_TRUE(xHandler.QueueContainsNotificationOfType(102u, 0));
    EXPECT_TRUE(xHandler.QueueContainsNotificationOfType(102u, 0xCu));
    EXPECT_FALSE(xHandler.QueueContainsNotificationOfType(102u, 0xBu));

    xHandler.RemoveNotificationByID_Internal(uSecondID); // not the front: no delay
    EXPECT_EQ(xHandler.GetEntryDelay(), 0.0f);
    // The first notification still has page 0xA, so an unchanged queue shows that a matching page
    // alone does not remove anything.
    xHandler.RemoveNotificationByTextID_Internal(0xAu, 0xCu); // gone already: nothing
    EXPECT_EQ(Order(xHandler), (std::vector<int>{1, 3}));
    // This one was the front, so its removal starts the entry delay for the notification that
    // moves up.
    xHandler.RemoveNotificationByTextID_Internal(0xAu, 0xBu);
    EXPECT_FLOAT_EQ(xHandler.GetEntryDelay(), Handler::kfEntryDelay);
    Settle(xHandler);

    // Type 103 is tag 3, the last one queued. Removing it starts the delay even though nothing is
    // left to move up, whereas removing everything below leaves the delay at 0.
    xHandler.RemoveAllNotificationsByType_Internal(103u);
    EXPECT_FLOAT_EQ(xHandler.GetEntryDelay(), Handler::kfEntryDelay);
    Settle(xHandler);
    xHandler.QueueNotification_Internal(Make(4, 1), -1);
    xHandler.RemoveAllNotifications_Internal();
    EXPECT_EQ(xHandler.GetCount(), 0u);
    EXPECT_EQ(xHandler.GetEntryDelay(), 0.0f);
}

TEST(ZT_HUD_Notification, FieldsAndIdentifiers)
{
    // Identifiers come from a static counter, set here to its largest value. The next step wraps
    // to 0, which is skipped, so the notification gets 1. Starting the counter at 0 also gives 1.
    ZT_HUD_Notification::Test_SetNextID(0xFFFFFFFFu);
    ZT_HUD_Notification xWrapped(3);
    EXPECT_EQ(xWrapped.GetID(), 1u); // 0 is never an identifier
    ZT_HUD_Notification::Test_SetNextID(0);
    ZT_HUD_Notification xFirst(3);
    EXPECT_EQ(xFirst.GetID(), 1u);

    xFirst.CreateIntField(3, 1); // past the field count: ignored
    // A null text creates no field, so the slot stays empty and can still be filled later.
    xFirst.CreateTextStringField(0, nullptr);
    EXPECT_EQ(xFirst.GetField(0), nullptr);
    EXPECT_EQ(xFirst.GetField(3), nullptr);

    std::wstring const wszLong(200, L'x');
    xFirst.CreateTextStringField(0, wszLong.c_str());
    auto const* pxText = static_cast<ZT_HUD_NotificationField_LocalisedTextString const*>(xFirst.GetField(0));
    // Of the 200 characters 127 remain, which with the terminating null makes 128.
    EXPECT_EQ(std::wstring(pxText->GetText()).size(), 127u);
    // Grouping by a slot that holds a text string can never find a partner, as such a field is
    // unequal even to itself.
    EXPECT_FALSE(Eq(*pxText, *pxText)); // text strings never equal

    ZT_HUD_NotificationField_LocalisedText const xTextA(1, 5), xTextB(2, 5), xTextC(1, 6);
    ZT_HUD_NotificationField_Int const xInt5(5);
    ZT_HUD_NotificationField_Float const xFloat(0.5f), xFloatToo(0.5f);
    ZT_HUD_NotificationField_TiledTexture const xIcon(1, 2, 3), xIconOther(1, 2, 4);
    EXPECT_TRUE(Eq(xTextA, xTextB)); // the page is not compared
    EXPECT_FALSE(Eq(xTextA, xTextC));
    // Both hold the number 5, but fields of different kinds are never equal, so an integer cannot
    // be grouped with a text identifier.
    EXPECT_FALSE(Eq(xInt5, xTextA));
    EXPECT_TRUE(Eq(xFloat, xFloatToo));
    EXPECT_FALSE(Eq(xIcon, xIconOther));
    EXPECT_TRUE(Eq(ZT_HUD_NotificationField_Image(4), ZT_HUD_NotificationField_Image(4)));
}

} // namespace zt_hud_notification_handler_test
