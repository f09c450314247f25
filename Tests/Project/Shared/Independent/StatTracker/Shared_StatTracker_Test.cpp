// The statistics store: statistics from blueprints, the level cycle, sets
// and getters, queued and immediate events and each statistic's reaction.
#include "Project/Shared/Independent/StatTracker/Shared_StatTracker.h"

#include "Tests/Project/Shared/Independent/StatTracker/Shared_StatTracker_TestFixture.h"
#include "Tolva/Independent/Core/Tolva_MainLoop.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace shared_stattracker_test
{
using namespace shared_stattracker_testfixture;
typedef Shared_StatTracker S;
typedef Shared_StatTracker_EventAttributeData Bag;

// Event parameters are given as signed ints, so the hash is converted with its bits kept and may
// be negative. Callers cast it back to unsigned for lookups.
int Ev(char const* sz) { return static_cast<int>(H(sz)); }

class Shared_StatTrackerTest : public StatTrackerFixture
{
};

TEST_F(Shared_StatTrackerTest, StatisticsComeFromEnabledBlueprintsBelowBase)
{
    // Operation 0 adds. A scope such as current or total is recorded only if its TrackingType
    // parameter is present.
    Stat("Kills", {{"Event", Ev("Kill")}, {"TrackingType.Current", 0}, {"TrackingType.Total", 0}});
    Stat("Disabled", {{"Enabled", false}, {"Event", Ev("Kill")}});
    Stat("Grandchild", {{"DefaultValue", 2.5f}}, "Kills");
    // Enabled, but with no parent, so it does not descend from base and gets no statistic.
    Add("Outside", {{"Enabled", true}}, "");
    Start();
    EXPECT_EQ(2u, S::GetNumStatistics());
    EXPECT_NE(nullptr, S::FindStatistic(H("Kills")));
    EXPECT_NE(nullptr, S::FindStatistic(H("Grandchild")));
    EXPECT_EQ(nullptr, S::FindStatistic(H("Disabled")));
    EXPECT_EQ(nullptr, S::FindStatistic(H("Outside")));
    // No DefaultValue: no value until the first record; a default: a value from the start.
    EXPECT_EQ(nullptr, S::GetCurrentStatistic(H("Kills")));
    // The total exists because the grandchild inherits TrackingType.Total along with Event from
    // Kills.
    EXPECT_EQ(2.5f, S::GetTotalStatisticAsFloat(H("Grandchild"), 0.0f));
    EXPECT_EQ(-1, S::GetCurrentStatisticAsInt(H("Grandchild"), -1)); // a float is not an int
    // The grandchild inherits its parent's Event: both are linked to it.
    EXPECT_EQ(2, S::GetNumEventLinks(static_cast<unsigned int>(Ev("Kill"))));
    S::Initialise(); // a second start changes nothing
    EXPECT_EQ(2u, S::GetNumStatistics());
}

TEST_F(Shared_StatTrackerTest, TheFrameStepGoesAfterTheEntityUpdateStep)
{
    // Has to be in the sequence before Start(), because the store places its own step relative to
    // it. An empty callback will do, since only the ID matters here.
    Tolva_MainLoop::s_xSequence.Add(S::kuEntityEndUpdateStepID, Tolva_Callback_Void<void>());
    Start();
    auto const& xSteps = Tolva_MainLoop::s_xSequence.GetSteps();
    auto const* pxEntity = xSteps.GetHead();
    while (pxEntity && pxEntity->m_xData.m_uID != S::kuEntityEndUpdateStepID)
        pxEntity = xSteps.GetNext(pxEntity);
    ASSERT_NE(nullptr, pxEntity);
    ASSERT_NE(nullptr, xSteps.GetNext(pxEntity));
    EXPECT_EQ(S::kuStepID, xSteps.GetNext(pxEntity)->m_xData.m_uID);
    S::Shutdown();
    EXPECT_EQ(nullptr, Tolva_MainLoop::s_xSequence.Find(S::kuStepID));
    // The store removes only its own step. This one belongs to the test and would stay in the
    // static sequence for later tests.
    Tolva_MainLoop::s_xSequence.Remove(S::kuEntityEndUpdateStepID);
}

TEST_F(Shared_StatTrackerTest, LevelCycleSetsAndClears)
{
    // Current and total add each event as it arrives. At the end of a completed level the current
    // value goes into the level value by maximum (1) and into the any-level value by adding (0).
    Stat("Kills", {{"Event", Ev("Kill")},
                   {"TrackingType.Current", 0},
                   {"TrackingType.Total", 0},
                   {"TrackingType.Level", 1},
                   {"TrackingType.AnyLevel", 0}});
    Start();
    unsigned int const uKills = H("Kills");
    S::SetCurrentLevel(H("Mission1"));
    S::HandleEventImmediate(H("Kill"), 3);
    S::HandleEventImmediate(H("Kill"), 2);
    EXPECT_EQ(5, S::GetCurrentStatisticAsInt(uKills, -1));
    S::EndCurrentLevel(false); // not completed: nothing folds
    // The plain getter takes the statistic first and the level second, while
    // GetLevelStatisticAsInt() below takes the level first. Both are unsigned, so swapped
    // arguments compile without complaint.
    EXPECT_EQ(nullptr, S::GetLevelStatistic(uKills, H("Mission1")));
    EXPECT_EQ(nullptr, S::GetAnyLevelStatistic(uKills));
    // The failed attempt above kept the current 5, so the same value can still be folded now.
    S::EndCurrentLevel(true);
    EXPECT_EQ(5, S::GetLevelStatisticAsInt(H("Mission1"), uKills, -1));
    EXPECT_EQ(5, S::GetAnyLevelStatisticAsInt(uKills, -1));
    EXPECT_EQ(5, S::GetStatistic(ESTATTRACKING_VALUETYPE_LEVEL, uKills, 0u)->GetInt()); // 0: the current level
    EXPECT_EQ(5, S::GetCurrentStatisticAsInt(uKills, -1)); // kept until the next level starts

    // Starting a level drops the current values, even when it is the same level again.
    S::SetCurrentLevel(H("Mission1"));
    EXPECT_EQ(nullptr, S::GetCurrentStatistic(uKills));
    S::HandleEventImmediate(H("Kill"), 4);
    // Folds a current value of 4: the level keeps max(5, 4) = 5 and any-level becomes 5 + 4 = 9.
    // The total is also 9, but from the events themselves, not from this fold.
    S::EndCurrentLevel(true);
    EXPECT_EQ(5, S::GetLevelStatisticAsInt(H("Mission1"), uKills, -1)); // the maximum
    EXPECT_EQ(9, S::GetAnyLevelStatisticAsInt(uKills, -1));
    EXPECT_EQ(9, S::GetTotalStatisticAsInt(uKills, -1));

    S::SetStatistic(uKills, 40, ESTATTRACKING_VALUETYPE_LEVEL); // ignored
    EXPECT_EQ(5, S::GetLevelStatisticAsInt(H("Mission1"), uKills, -1));
    // Replaces the 9 instead of adding to it.
    S::SetStatistic(uKills, 40, ESTATTRACKING_VALUETYPE_TOTAL);
    EXPECT_EQ(40, S::GetTotalStatisticAsInt(uKills, -1));
    S::SetStatisticViewed(true, uKills, ESTATTRACKING_VALUETYPE_LEVEL, H("Mission1"));
    EXPECT_TRUE(S::HasStatisticBeenViewed(uKills, ESTATTRACKING_VALUETYPE_LEVEL, H("Mission1")));
    EXPECT_FALSE(S::HasStatisticBeenViewed(uKills, ESTATTRACKING_VALUETYPE_LEVEL, 0u)); // 0 is not replaced
    // Clears the statistic in every scope checked here and takes the level's viewed flag with it.
    S::ClearStatistic(uKills);
    EXPECT_EQ(nullptr, S::GetTotalStatistic(uKills));
    EXPECT_EQ(nullptr, S::GetLevelStatistic(uKills, H("Mission1")));
    EXPECT_FALSE(S::HasStatisticBeenViewed(uKills, ESTATTRACKING_VALUETYPE_LEVEL, H("Mission1")));
    S::SetStatisticLocked(true, uKills);
    EXPECT_TRUE(S::GetStatisticLocked(uKills));
    EXPECT_FALSE(S::GetStatisticLocked(H("Missing")));
}

TEST_F(Shared_StatTrackerTest, QueuedEventsSpreadOverFrames)
{
    Stat("Shots", {{"Event", Ev("Shot")}, {"TrackingType.Current", 0}});
    Start();
    std::vector<unsigned int> auDone;
    // The callback captures nothing and reaches the vector through this static pointer. It is set
    // on each run, since the vector lives only as long as the test body.
    static std::vector<unsigned int>* s_pauDone;
    s_pauDone = &auDone;
    S::SetEventCallback([](unsigned int uEvent, Tolva_Value const&, Bag const&) { s_pauDone->push_back(uEvent); });
    for (int i = 0; i < 12; ++i)
        S::HandleEvent(H("Shot"), 1);
    S::HandleEvent(H("Unlinked"), 1); // no link list: dropped
    EXPECT_EQ(12u, S::GetNumQueuedEntries());
    std::vector<int> aiAfterFrames;
    for (int i = 0; i < 4; ++i)
    {
        // Stands in for the main loop's step. Without instant processing one call handles five of
        // these entries, so 12 events take three calls: 5, 10, 12.
        S::Update();
        aiAfterFrames.push_back(S::GetCurrentStatisticAsInt(H("Shots"), 0));
    }
    EXPECT_EQ((std::vector<int>{5, 10, 12, 12}), aiAfterFrames);
    // The post-event callback of a queued event runs when a later event is reached.
    EXPECT_EQ(11u, auDone.size());
    // The two queries must agree: an empty queue may not be reported together with a count above
    // zero.
    EXPECT_FALSE(S::IsHandleEventQueueEmpty() && S::GetNumQueuedEntries() != 0);
    // -1 means that the event has no link list at all, as opposed to 0 for a list that is empty.
    EXPECT_EQ(-1, S::GetNumEventLinks(H("Unlinked")));

    // Lifts the limit per frame: all 8 new events are handled by one Update(), and 12 + 8 = 20.
    S::SetProcessEventsInstantly(true);
    for (int i = 0; i < 8; ++i)
        S::HandleEvent(H("Shot"), 1);
    S::Update();
    EXPECT_EQ(20, S::GetCurrentStatisticAsInt(H("Shots"), 0));
}

TEST_F(Shared_StatTrackerTest, AFullRingLosesNoEvent)
{
    // Three statistics on one event: 400 events give 1,200 entries, more than the ring holds.
    for (char const* sz : {"A", "B", "C"})
        Stat(sz, {{"Event", Ev("Step")}, {"TrackingType.Current", 0}, {"TrackingType.Total", 0}});
    Start();
    for (int i = 0; i < 400; ++i)
        S::HandleEvent(H("Step"), 1);
    // The ring is full one entry short of its size. The 1,200 entries do not fit, yet each
    // statistic must still reach 400 below.
    EXPECT_EQ(S::kuRingSize - 1, S::GetNumQueuedEntries());
    // Lets a single Update() empty the ring, which would take many frames at the normal rate.
    S::SetProcessEventsInstantly(true);
    S::Update();
    for (char const* sz : {"A", "B", "C"})
        EXPECT_EQ(400, S::GetTotalStatisticAsInt(H(sz), 0)) << sz;
}

TEST_F(Shared_StatTrackerTest, ImmediateEventsLinkTheStatisticsThatReact)
{
    // No Event parameter: not linked at start; it reacts to Ping when offered it.
    Stat("Pings", {{"Event2", Ev("Ping")}, {"Event", Ev("Never")}, {"TrackingType.Current", 5}});
    // A statistic that does not react to Ping, so the link count of 1 below shows that being
    // offered an event is not enough to be linked.
    Stat("Other", {{"Event", Ev("Other")}});
    Start();
    S::HandleEvent(H("Ping"), 7); // queued without a link list: dropped
    S::Update();
    EXPECT_EQ(nullptr, S::GetCurrentStatistic(H("Pings")));
    // An immediate event with no link list builds one from the statistics that react to it, which
    // is why the queued Ping further down gets through.
    S::HandleEventImmediate(H("Ping"), 7); // offered to every statistic
    EXPECT_EQ(7, S::GetCurrentStatisticAsInt(H("Pings"), 0)); // the first record stores the value
    EXPECT_EQ(1, S::GetNumEventLinks(H("Ping")));
    EXPECT_TRUE(S::HasChanged());
    // Goes through the list built above. Operation 5 increments, so 7 becomes 8 and not 14.
    S::HandleEvent(H("Ping"), 7);
    S::Update();
    EXPECT_EQ(8, S::GetCurrentStatisticAsInt(H("Pings"), 0)); // increments from now on
    // Nothing reacts, but the empty list is kept. The event is then known, with 0 links instead of
    // -1.
    S::HandleEventImmediate(H("Nobody"), 1);
    EXPECT_EQ(0, S::GetNumEventLinks(H("Nobody"))); // an empty list: later events reach nobody
}

TEST_F(Shared_StatTrackerTest, LocksResetsAndCallbacks)
{
    // Numbered parameters belong together: Reset.Event.Current2 goes with Reset.Event2, so Clear
    // empties the current value. Reset.Event has no such flag, so Hit clears nothing although it
    // is named as a reset event.
    Stat("Hits", {{"Event", Ev("Hit")},
                  {"TrackingType.Current", 0},
                  {"Lock.Event", Ev("Lock")},
                  {"Unlock.Event", Ev("Unlock")},
                  {"Reset.Event", Ev("Hit")}, // the same event twice: linked twice
                  {"Reset.Event2", Ev("Clear")},
                  {"Reset.Event.Current2", true}});
    Start();
    unsigned int const uHits = H("Hits");
    EXPECT_EQ(2, S::GetNumEventLinks(H("Hit")));
    // One event passes through both links and adds 1 each time, giving 2.
    S::HandleEventImmediate(H("Hit"), 1);
    EXPECT_EQ(2, S::GetCurrentStatisticAsInt(uHits, 0)); // handled twice
    S::HandleEventImmediate(H("Lock"), 1);
    EXPECT_TRUE(S::GetStatisticLocked(uHits));
    S::HandleEventImmediate(H("Hit"), 1);
    EXPECT_EQ(2, S::GetCurrentStatisticAsInt(uHits, 0)); // locked: not recorded
    // The lock stops recording only, so the current value is emptied while the statistic stays
    // locked.
    S::HandleEventImmediate(H("Clear"), 1); // a locked statistic still resets
    EXPECT_EQ(nullptr, S::GetCurrentStatistic(uHits));
    S::HandleEventImmediate(H("Unlock"), 1);
    S::HandleEventImmediate(H("Hit"), 1);
    EXPECT_EQ(2, S::GetCurrentStatisticAsInt(uHits, 0));

    static int s_iSignals;
    s_iSignals = 0;
    // The expected signal adds 1 and any other adds 100, so a final 2 means exactly two right
    // signals and no wrong one.
    S::SetSendSignalFunction([](unsigned int uSignal) {
        s_iSignals += uSignal == Tolva_ConcatenateHashID(H("Hits"), ".OnChanged") ? 1 : 100;
    });
    // Returning false drops the event before it reaches the statistics, so Hit neither records nor
    // signals while this is set.
    S::SetPreEventCallback([](unsigned int uEvent, Tolva_Value const&, Bag const&) { return uEvent != H("Hit"); });
    S::HandleEventImmediate(H("Hit"), 1);
    EXPECT_EQ(2, S::GetCurrentStatisticAsInt(uHits, 0)); // dropped by the pre-event callback
    S::SetPreEventCallback(nullptr);
    S::HandleEventImmediate(H("Hit"), 1);
    // One signal for each of Hit's two links. The dropped Hit before it added none.
    EXPECT_EQ(2, s_iSignals);
}

TEST_F(Shared_StatTrackerTest, ALockEventThatAlsoRecordsLocksWithoutRecording)
{
    Stat("Doors", {{"Event", Ev("Door")}, {"TrackingType.Current", 0}, {"Lock.Event", Ev("Door")}});
    Start();
    // The event is linked twice, as a record event and as a lock event. The lock has to take hold
    // before recording on the first pass, or a value would be left behind.
    S::HandleEventImmediate(H("Door"), 1);
    EXPECT_TRUE(S::GetStatisticLocked(H("Doors")));
    EXPECT_EQ(nullptr, S::GetCurrentStatistic(H("Doors")));
}

TEST_F(Shared_StatTrackerTest, AttributeLimitsAndPerAttributeRecords)
{
    // Records only if attribute 3 equals 1 (comparison 0). Besides the plain value it keeps one
    // value for each value of attribute 7 and one for each pair of attributes 7 and 8;
    // RecordPerAttribute2.1 adds the second half of that pair.
    Stat("Headshots", {{"Event", Ev("Kill")},
                       {"TrackingType.Current", 0},
                       {"TrackingType.Total", 0},
                       {"LimitByAttribute.Type", 3},
                       {"LimitByAttribute.Value", 1},
                       {"LimitByAttribute.Comparison", 0},
                       {"RecordPerAttribute", 7},
                       {"RecordPerAttribute2", 7},
                       {"RecordPerAttribute2.1", 8}});
    // Comparison 6 asks for a multiple of the limit value, here 0. Kills without attribute 4 do
    // not record.
    Stat("Multiples", {{"Event", Ev("Kill")},
                       {"TrackingType.Current", 0},
                       {"LimitByAttribute.Type", 4},
                       {"LimitByAttribute.Value", 0},
                       {"LimitByAttribute.Comparison", 6}});
    Start();
    // Raises one kill of value 1 with the given attributes, each stored as an int. Lookups must
    // use int values too, as in Bag(7u, 20).
    auto Kill = [](std::vector<std::pair<unsigned int, int>> const& axAttributes) {
        Bag xBag;
        for (auto const& x : axAttributes)
        {
            Tolva_Value xValue;
            xValue.SetValue(x.second);
            xBag.AddAttribute(x.first, xValue, true);
        }
        S::HandleEventImmediate(H("Kill"), 1, xBag);
    };
    Kill({{7, 20}});         // no attribute 3 anywhere: not recorded
    Kill({{3, 2}, {7, 20}}); // attribute 3 is not 1: blocked
    EXPECT_EQ(nullptr, S::GetCurrentStatistic(H("Headshots")));
    // This kill has both 7 and 8 and fills both per-attribute entries. The next has only 7, so
    // attribute 7 at 20 reaches 2 while the pair stays at 1.
    Kill({{3, 1}, {7, 20}, {8, 5}});
    Kill({{3, 1}, {7, 20}});
    EXPECT_EQ(2, S::GetCurrentStatisticAsInt(H("Headshots"), 0));
    EXPECT_EQ(2, S::GetCurrentStatistic(H("Headshots"), Bag(7u, 20))->GetInt());
    Bag xPair(7u, 20);
    xPair.AddAttribute(8u, [] { Tolva_Value x; x.SetValue(5); return x; }(), true);
    ASSERT_NE(nullptr, S::GetTotalStatistic(H("Headshots"), xPair));
    EXPECT_EQ(1, S::GetTotalStatistic(H("Headshots"), xPair)->GetInt()); // the second lacked attribute 8
    // A global attribute stands in for a missing one.
    Tolva_Value xOne;
    xOne.SetValue(1);
    // The kill that follows has no attribute 3, so the limit is checked against this global 1 and
    // passes.
    S::AddGlobalAttribute(3u, xOne);
    Kill({{7, 21}});
    EXPECT_EQ(3, S::GetCurrentStatisticAsInt(H("Headshots"), 0));
    S::ClearGlobalAttributes();

    // Multiple of 0: only 0 goes through.
    Kill({{4, 3}});
    // A remainder by 0 is undefined in C++, so this limit cannot simply divide: 3 is blocked and 0
    // passes.
    EXPECT_EQ(nullptr, S::GetCurrentStatistic(H("Multiples")));
    Kill({{4, 0}});
    EXPECT_EQ(1, S::GetCurrentStatisticAsInt(H("Multiples"), 0));
}

TEST_F(Shared_StatTrackerTest, QueuedEventsMeetTheFirstLimitBeforeTheRing)
{
    Stat("Limited", {{"Event", Ev("Kill")},
                     {"TrackingType.Current", 0},
                     {"LimitByAttribute.Type", 3},
                     {"LimitByAttribute.Value", 1},
                     {"LimitByAttribute.Comparison", 0}});
    Start();
    // Attribute 3 is 2 where the limit wants 1, so the event is turned away before it takes up a
    // ring entry.
    S::HandleEvent(H("Kill"), 1, Bag(3u, 2));
    EXPECT_EQ(0u, S::GetNumQueuedEntries());
    // Now both events are queued, and the limit is checked when they are taken out. Of the two
    // entries only the one with value 1 records.
    S::SetQueueLimitByOptimisation(false);
    S::HandleEvent(H("Kill"), 1, Bag(3u, 2));
    S::HandleEvent(H("Kill"), 1, Bag(3u, 1));
    EXPECT_EQ(2u, S::GetNumQueuedEntries());
    S::Update();
    EXPECT_EQ(1, S::GetCurrentStatisticAsInt(H("Limited"), 0)); // the blocked one still did not record
}

TEST_F(Shared_StatTrackerTest, StatCrossReferencesSeeOnlyEarlierStatistics)
{
    // Each resets the other's current value when the other records; only the
    // reference to a statistic created earlier takes effect.
    Stat("First", {{"Event", Ev("One")}, {"TrackingType.Current", 0}, {"Reset.Stat", Unsigned{H("Second")}},
                   {"Reset.Stat.Current", true}});
    Stat("Second", {{"Event", Ev("Two")}, {"TrackingType.Current", 0}, {"Reset.Stat", Unsigned{H("First")}},
                    {"Reset.Stat.Current", true}});
    Start();
    // The order of creation need not follow the order of the Stat() calls, so the test asks the
    // store which one came first and picks the events to match.
    unsigned int const uEarly = S::GetStatisticByIndex(0)->GetStatHash();
    unsigned int const uLate = S::GetStatisticByIndex(1)->GetStatHash();
    unsigned int const uEarlyEvent = uEarly == H("First") ? H("One") : H("Two");
    unsigned int const uLateEvent = uEarly == H("First") ? H("Two") : H("One");
    // The early statistic has to record first. The late one's reference is live, so an early event
    // after the late one would wipe the late value before it is checked.
    S::HandleEventImmediate(uEarlyEvent, 1);
    S::HandleEventImmediate(uLateEvent, 1);
    // The early statistic's Reset.Stat naming the late one is inert: the late
    // one's recording left the early value alone...
    EXPECT_EQ(1, S::GetCurrentStatisticAsInt(uEarly, 0));
    EXPECT_EQ(1, S::GetCurrentStatisticAsInt(uLate, 0));
    // ...while the late statistic's reference works: the early one's recording resets it.
    S::HandleEventImmediate(uEarlyEvent, 1);
    EXPECT_EQ(2, S::GetCurrentStatisticAsInt(uEarly, 0));
    EXPECT_EQ(nullptr, S::GetCurrentStatistic(uLate));
}

TEST_F(Shared_StatTrackerTest, EventMessagesRaiseImmediateEvents)
{
    Stat("Triggers", {{"Event", Ev("Trig")}, {"TrackingType.Current", 0}});
    Start();
    // The payload is the event hash followed by the int value, 4 bytes each in native byte order.
    // Copying with memcpy avoids any alignment demand on the byte array.
    unsigned char aucPayload[8];
    unsigned int const uEvent = H("Trig");
    int const iValue = 3;
    std::memcpy(aucPayload, &uEvent, 4);
    std::memcpy(aucPayload + 4, &iValue, 4);
    Tolva_Message xMessage;
    xMessage.usMsgID = static_cast<unsigned short>(S::kuEventMessageID);
    xMessage.pData = aucPayload;
    xMessage.uDataSize = 8;
    // True means that the message ID belongs to the store, not that an event was raised: the short
    // and empty payloads below also return true but leave the count at 3.
    EXPECT_TRUE(S::MessageHandler(&xMessage));
    EXPECT_EQ(3, S::GetCurrentStatisticAsInt(H("Triggers"), 0));
    xMessage.uDataSize = 7; // short: refused
    EXPECT_TRUE(S::MessageHandler(&xMessage));
    xMessage.pData = nullptr;
    xMessage.uDataSize = 0;
    EXPECT_TRUE(S::MessageHandler(&xMessage));
    EXPECT_EQ(3, S::GetCurrentStatisticAsInt(H("Triggers"), 0));
    // Another ID, like a null message, is not claimed.
    xMessage.usMsgID = 0xC003;
    EXPECT_FALSE(S::MessageHandler(&xMessage));
    EXPECT_FALSE(S::MessageHandler(nullptr));
}

} // namespace shared_stattracker_test
