/*
 * Drives server objectives through messages, timed updates and saved records, and checks their
 * state, the messages they send and the client half that mirrors them. Make builds an objective in
 * a wanted state, Step advances its timer, and the messages sent to the receiver are read from the
 * shared log. Client halves appear once an objective is activated, and later changes reach them
 * through MakeClientUpdateMessage. The client callbacks, the pause and the time scale are static
 * state, so the fixture resets them around each test. Server objectives made by Make are deleted
 * by the test that made them.
 */
#include "Tolva/Independent/Entity/Objective/Tolva_Objective.h"

#include "Tests/Tolva/Independent/Entity/Objective/Tolva_ObjectiveTestSupport.h"
#include "Tolva/Independent/Entity/StaticMessages/Tolva_StaticMessage_StatePayloads.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_VolumeGroup.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_Volume_Sphere.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace tolva_objective_test
{
using Server = Tolva_ServerEntity_Objective;
using Client = Tolva_ClientEntity_Objective;
using Tolva_ObjectiveTestSupport::Bytes;
using Tolva_TriggerTestSupport::g_xLog;
typedef std::vector<std::string> Log;

// Event 13 sends message 113 and event 14 message 114 to receiver 7000;
// blocks 2 and 3 send 130 and 131 (timed entries).
class Fixture : public Tolva_ObjectiveTestSupport::Fixture
{
protected:
    // The base fixture runs first because it registers the entity classes that Create and the
    // create messages rely on. The position of a block in the list is its index: the event table
    // uses 0 and 1, the timed entries 2 and 3.
    void SetUp() override
    {
        Tolva_ObjectiveTestSupport::Fixture::SetUp();
        Tolva_TriggerTestSupport::Blocks({{{113, 7000u}}, {{114, 7000u}}, {{130, 7000u}}, {{131, 7000u}}});
        Client::s_pfnChangeCallbackFunction = nullptr;
        Client::s_pfnGetPositionCallback = nullptr;
        Tolva_Timers::SetSystemPause(false);
        Tolva_Timers::SetGameTimeScale(1.0f);
    }
    // The callbacks are cleared before the base fixture destroys the entities that are left, so
    // none of them can be called from there once the test is over.
    void TearDown() override
    {
        Client::s_pfnChangeCallbackFunction = nullptr;
        Client::s_pfnGetPositionCallback = nullptr;
        Tolva_Timers::SetSystemPause(false);
        Tolva_ObjectiveTestSupport::Fixture::TearDown();
    }
    // An objective of the level, with events 13 and 14 on blocks 0 and 1.
    Server* Make(unsigned int uGuid, unsigned int uState, unsigned int uTarget = 0)
    {
        Server* const pxObjective = static_cast<Server*>(Server::Create(uGuid));
        Tolva_TriggerTestSupport::SetEventTable(*pxObjective, {13, 14});
        // Going to pending first gives each objective the same starting point, whatever state it
        // was created in. The wanted state is then requested from there.
        pxObjective->RequestObjectiveState(0);
        if (uState != 0)
            pxObjective->RequestObjectiveState(uState);
        pxObjective->SetTargetValue(uTarget);
        // Reaching the wanted state may itself send an event, as completing does with 113.
        // Clearing the log leaves just what the test causes.
        g_xLog.clear();
        return pxObjective;
    }
};

// The seconds are the length of this one update, not a point in time: repeated calls with the same
// value add up. Forty calls with 0.5 are 20 s of game time.
void Step(Server& rxObjective, float fSeconds)
{
    Tolva_TimersTestAccess::SetGameTime(fSeconds);
    rxObjective.Update();
}

// The answer of HandleMessage is dropped, so tests judge a refused value by the objective's
// getters and the console lines.
void SendFloat(Server& rxObjective, unsigned short usMsg, float fValue)
{
    Tolva_StaticMessage_SingleValue<float> const xPayload{fValue};
    Tolva_ObjectiveTestSupport::DeliverPayload(rxObjective, usMsg, xPayload);
}

// The store is emptied first, so the lines returned are those of this command. The command's own
// success goes to pbResult, separate from its output.
std::vector<std::wstring> RunLine(wchar_t const* wszLine, bool* pbResult)
{
    Tolva_CommandConsole_TestSupport::ClearStore();
    Tolva_CommandConsole::Execute(wszLine, pbResult);
    return Tolva_CommandConsole_TestSupport::TakeLines();
}
} // namespace tolva_objective_test

using Tolva_ObjectiveTest = tolva_objective_test::Fixture;

// A ready objective completes when the counter reaches the target, sending
// event 13; a pending one only counts.
TEST_F(Tolva_ObjectiveTest, IncrementsCompleteAtTheTarget)
{
    using namespace tolva_objective_test;
    struct Case
    {
        unsigned int uState;
        unsigned int uTarget;
        unsigned int uIncrements;
        unsigned int uCompletesOn; // 0: never
    };
    // With target 3 the third increment completes, and the fourth still raises the counter to 4.
    // With target 0 the first increment is already enough, since 1 is past 0. A pending objective
    // counts to 4, beyond its target of 3, and stays pending.
    Case const axCases[] = {{1, 3, 4, 3}, {1, 0, 2, 1}, {0, 3, 4, 0}};
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.uState * 10 + rxCase.uTarget);
        Server* const pxObjective = Make(6000, rxCase.uState, rxCase.uTarget);
        unsigned int uCompletedOn = 0;
        for (unsigned int u = 1; u <= rxCase.uIncrements; ++u)
        {
            Tolva_ObjectiveTestSupport::DeliverEmpty(*pxObjective, Server::kusMsgIncrementValue);
            // Keeps the first increment that completes; later ones find the state still complete
            // and must not overwrite it.
            if (!uCompletedOn && pxObjective->GetState() == TOLVA_OBJECTIVE_STATE_COMPLETE)
                uCompletedOn = u;
        }
        EXPECT_EQ(rxCase.uCompletesOn, uCompletedOn);
        EXPECT_EQ(rxCase.uIncrements, pxObjective->GetValue());
        // One line is expected even though increments go on after completion, so event 13 must not
        // be sent a second time.
        EXPECT_EQ(rxCase.uCompletesOn ? Log{"7000 got 113 from 6000"} : Log{}, g_xLog);
        // Each case uses guid 6000 again, so the objective has to go before the next is made.
        delete pxObjective;
    }
}

// The state machine: which requests each state takes.
TEST_F(Tolva_ObjectiveTest, StateRequestsFollowTheMachine)
{
    using namespace tolva_objective_test;
    struct Case
    {
        unsigned int uFrom;
        unsigned short usMsg;
        unsigned int uTo;
        Log xLog;
    };
    // States are 0 pending, 1 ready, 2 complete, 3 failed and 4 skipped. Completing works straight
    // from pending, a finished objective cannot fail or complete afterwards, and a reset takes a
    // failed one back to pending. Skipping sends nothing, as no event for it is in the table.
    Case const axCases[] = {
        {0, Server::kusMsgReady, 1, {}},   {1, Server::kusMsgReady, 1, {}},
        {1, Server::kusMsgFail, 3, {"7000 got 114 from 6000"}}, {0, Server::kusMsgComplete, 2, {"7000 got 113 from 6000"}},
        {2, Server::kusMsgFail, 2, {}},    {1, Server::kusMsgSkip, 4, {}},
        {3, Server::kusMsgReset, 0, {}},   {4, Server::kusMsgComplete, 4, {}},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.uFrom * 1000 + rxCase.usMsg);
        // The finished states are entered from ready, so Make stops at 1 and the next request goes
        // on from there.
        Server* const pxObjective = Make(6000, rxCase.uFrom <= 1 ? rxCase.uFrom : 1);
        if (rxCase.uFrom > 1)
        {
            pxObjective->RequestObjectiveState(rxCase.uFrom);
            // Entering state 2 or 3 sends 113 or 114, which must not be counted as the answer to
            // the message under test.
            g_xLog.clear();
        }
        Tolva_ObjectiveTestSupport::DeliverEmpty(*pxObjective, rxCase.usMsg);
        EXPECT_EQ(rxCase.uTo, pxObjective->GetState());
        EXPECT_EQ(rxCase.xLog, g_xLog);
        delete pxObjective;
    }
}

// A 10 s limit at half speed runs out after 20 s of game time: the
// objective fails, or completes with complete-on-expiry.
TEST_F(Tolva_ObjectiveTest, TimerRunsOutAtItsSpeed)
{
    using namespace tolva_objective_test;
    for (bool bCompleteOnExpiry : {false, true})
    {
        SCOPED_TRACE(bCompleteOnExpiry);
        // The objective starts out pending on purpose: starting the timer is expected to make it
        // ready as well.
        Server* const pxObjective = Make(6000, 0);
        pxObjective->SetTimeLimit(10.0f);
        pxObjective->SetCompleteOnExpiry(bCompleteOnExpiry);
        SendFloat(*pxObjective, Server::kusMsgSetTimerSpeed, 0.5f);
        Tolva_ObjectiveTestSupport::DeliverEmpty(*pxObjective, Server::kusMsgStartTimer);
        EXPECT_EQ(TOLVA_OBJECTIVE_STATE_READY, pxObjective->GetState());
        EXPECT_TRUE(pxObjective->IsTimerRunning());
        EXPECT_TRUE(pxObjective->IsOnUpdateableList());
        // 39 updates of 0.5 s at half speed take 39 * 0.25 = 9.75 from the 10 s, leaving 0.25. The
        // next update uses up exactly that. These steps are exact in binary, so no rounding
        // decides which update ends the timer.
        for (int i = 0; i < 39; ++i)
            Step(*pxObjective, 0.5f);
        EXPECT_EQ(TOLVA_OBJECTIVE_STATE_READY, pxObjective->GetState());
        EXPECT_FLOAT_EQ(0.25f, pxObjective->GetRemainingTime());
        Step(*pxObjective, 0.5f);
        EXPECT_EQ(bCompleteOnExpiry ? TOLVA_OBJECTIVE_STATE_COMPLETE : TOLVA_OBJECTIVE_STATE_FAILED, pxObjective->GetState());
        EXPECT_FALSE(pxObjective->IsTimerRunning());
        // Once the timer has stopped, the objective needs no more updates and leaves the list it
        // joined at the start.
        EXPECT_FALSE(pxObjective->IsOnUpdateableList());
        EXPECT_EQ(Log{bCompleteOnExpiry ? "7000 got 113 from 6000" : "7000 got 114 from 6000"}, g_xLog);
        delete pxObjective;
    }
}

// An entry at 3 s fires once 3 s have passed of a 10 s limit (remaining 7),
// or with bit 1 set once 3 s remain; each once.
TEST_F(Tolva_ObjectiveTest, TimedEntriesFireOncePerCrossing)
{
    using namespace tolva_objective_test;
    Server* const pxObjective = Make(6000, 1);
    pxObjective->SetTimeLimit(10.0f);
    // Both entries have the time 3 and differ in how it is measured: the first counts elapsed
    // time, the second the time left. With a limit of 10 they fire at different updates, so a
    // mix-up would show.
    Tolva_Objective_MessageBlock axEntries[2];
    axEntries[0].fTime = 3.0f;
    axEntries[0].xBlock.SetIndex(2);
    axEntries[1].fTime = 3.0f;
    axEntries[1].usFlags = 1 | Tolva_Objective_MessageBlock::kusFlagRemainingTime;
    axEntries[1].xBlock.SetIndex(3);
    pxObjective->SetTimedEntries(2, axEntries);
    Tolva_ObjectiveTestSupport::DeliverEmpty(*pxObjective, Server::kusMsgStartTimer);
    std::vector<std::string> xFired;
    // Nine updates leave 1 s on the timer. A tenth would let it run out and add the failure
    // message to the log.
    for (int i = 1; i <= 9; ++i)
    {
        // The log is emptied before each update so that a line can be tied to the update that sent
        // it. An entry firing again later would appear as an extra line.
        g_xLog.clear();
        Step(*pxObjective, 1.0f);
        // The prefix is the time left after the update: the third gives 10 - 3 = 7 for message
        // 130, the seventh gives 3 for message 131.
        for (std::string const& rxLine : g_xLog)
            xFired.push_back(std::to_string(10 - i) + ": " + rxLine);
    }
    EXPECT_EQ((Log{"7: 7000 got 130 from 6000", "3: 7000 got 131 from 6000"}), xFired);
    delete pxObjective;
}

// Adjusting the limit while running moves the remaining time too; while
// stopped only the limit. Times that are not numbers are refused and
// negative speeds taken as 0, so that a timer can always run out.
TEST_F(Tolva_ObjectiveTest, TimerAdjustmentsAndBadValues)
{
    using namespace tolva_objective_test;
    Server* const pxObjective = Make(6000, 1);
    pxObjective->SetTimeLimit(10.0f);
    // The timer has not started, so the limit goes from 10 to 15 while the remaining time stays 0.
    // Adjusting the timer itself has no effect in this state either.
    SendFloat(*pxObjective, Server::kusMsgAdjustTimeLimit, 5.0f);
    EXPECT_FLOAT_EQ(15.0f, pxObjective->GetTimeLimit());
    EXPECT_FLOAT_EQ(0.0f, pxObjective->GetRemainingTime());
    SendFloat(*pxObjective, Server::kusMsgAdjustTimer, 2.0f);
    EXPECT_FLOAT_EQ(0.0f, pxObjective->GetRemainingTime());
    Tolva_ObjectiveTestSupport::DeliverEmpty(*pxObjective, Server::kusMsgStartTimer);
    // Starting takes over the limit of 15 and the update leaves 10. The next adjustment adds 5 to
    // both, giving a limit of 20 with 15 remaining.
    Step(*pxObjective, 5.0f);
    SendFloat(*pxObjective, Server::kusMsgAdjustTimeLimit, 5.0f);
    EXPECT_FLOAT_EQ(20.0f, pxObjective->GetTimeLimit());
    EXPECT_FLOAT_EQ(15.0f, pxObjective->GetRemainingTime());

    // Emptied so that the count below covers just the three refusals, each of which prints one
    // line.
    Tolva_CommandConsole_TestSupport::ClearStore();
    float const fNaN = std::numeric_limits<float>::quiet_NaN();
    SendFloat(*pxObjective, Server::kusMsgAdjustTimer, fNaN);
    SendFloat(*pxObjective, Server::kusMsgAdjustTimeLimit, std::numeric_limits<float>::infinity());
    SendFloat(*pxObjective, Server::kusMsgSetTimerSpeed, fNaN);
    EXPECT_EQ(3u, Tolva_CommandConsole_TestSupport::TakeLines().size());
    EXPECT_FLOAT_EQ(15.0f, pxObjective->GetRemainingTime());
    EXPECT_FLOAT_EQ(20.0f, pxObjective->GetTimeLimit());
    EXPECT_FLOAT_EQ(1.0f, pxObjective->GetTimerSpeed());
    // Zero is the lowest speed, so the timer stands still rather than running backwards. The speed
    // goes back to 1 below because a stopped timer could not run out.
    SendFloat(*pxObjective, Server::kusMsgSetTimerSpeed, -2.0f);
    EXPECT_FLOAT_EQ(0.0f, pxObjective->GetTimerSpeed());
    // A limit lowered below zero is zero: the timer runs out at the next update.
    SendFloat(*pxObjective, Server::kusMsgSetTimerSpeed, 1.0f);
    // 20 - 50 would be -30 and is held at 0. Complete-on-expiry was not set, so running out means
    // failing.
    SendFloat(*pxObjective, Server::kusMsgAdjustTimeLimit, -50.0f);
    EXPECT_FLOAT_EQ(0.0f, pxObjective->GetTimeLimit());
    Step(*pxObjective, 0.1f);
    EXPECT_EQ(TOLVA_OBJECTIVE_STATE_FAILED, pxObjective->GetState());
    // A timer message without its payload does nothing.
    Tolva_ObjectiveTestSupport::DeliverEmpty(*pxObjective, Server::kusMsgSetTimerSpeed);
    EXPECT_FLOAT_EQ(1.0f, pxObjective->GetTimerSpeed());
    delete pxObjective;
}

// Activating creates the client half through the create message; the
// client update carries the timer, and a pause freezes what it shows.
TEST_F(Tolva_ObjectiveTest, ClientHalfFollowsTheServer)
{
    using namespace tolva_objective_test;
    // The vector is static because the callback is a plain function pointer and its lambda can
    // capture nothing. It outlives the test, hence the clearing before use.
    static std::vector<std::string> s_xChanges;
    s_xChanges.clear();
    // The callback gets the new state and value ahead of the old ones, while the text puts the old
    // ones first. "0 1>1 0>1" is an existing client half, still ready, whose value went from 0 to
    // 1.
    Client::s_pfnChangeCallbackFunction = [](Client*, bool bCreated, unsigned int uNew, unsigned int uOld, unsigned int uNewValue,
                                             unsigned int uOldValue) {
        s_xChanges.push_back(std::to_string(bCreated) + " " + std::to_string(uOld) + ">" + std::to_string(uNew) + " " +
                             std::to_string(uOldValue) + ">" + std::to_string(uNewValue));
    };
    Server* const pxObjective = Make(6000, 1, 2);
    pxObjective->SetNumber(4);
    pxObjective->SetTimeLimit(10.0f);
    // The number, target and limit are set beforehand so that the create message already carries
    // them; no update is sent before the checks below.
    Tolva_ObjectiveTestSupport::Activate(*pxObjective);
    Client* const pxClient = Client::s_xList.FindEntity(6000, true);
    ASSERT_NE(nullptr, pxClient);
    EXPECT_TRUE(pxClient->IsCreated());
    EXPECT_EQ(4u, pxClient->GetNumber());
    EXPECT_EQ(2u, pxClient->GetTargetValue());
    EXPECT_TRUE(pxClient->IsInSortedList());
    // For a new client half the old and new values are the same, so the callback must go by its
    // created flag rather than by a difference.
    EXPECT_EQ((Log{"1 1>1 0>0"}), s_xChanges);

    Tolva_ObjectiveTestSupport::DeliverEmpty(*pxObjective, Server::kusMsgStartTimer);
    Step(*pxObjective, 4.0f);
    // The update is requested by hand, so the client's timer state can be checked at this point.
    pxObjective->MakeClientUpdateMessage();
    EXPECT_TRUE(pxClient->IsTimerRunning());
    Tolva_Timers::SetSystemPause(true);
    // The timer has 10 - 4 = 6 s left. The paused update of 1 s must leave it there on both
    // halves, with an effective speed of 0.
    Step(*pxObjective, 1.0f);
    EXPECT_FLOAT_EQ(0.0f, pxObjective->GetEffectiveSpeed());
    EXPECT_FLOAT_EQ(6.0f, pxObjective->GetEndTime());
    EXPECT_FLOAT_EQ(6.0f, pxClient->GetUpdatedTime());
    Tolva_Timers::SetSystemPause(false);

    // The target is 2, so one increment changes the value without completing the objective, and
    // the report shows a change of value alone.
    Tolva_ObjectiveTestSupport::DeliverEmpty(*pxObjective, Server::kusMsgIncrementValue);
    pxObjective->MakeClientUpdateMessage();
    EXPECT_EQ(1u, pxClient->GetValue());
    EXPECT_EQ("0 1>1 0>1", s_xChanges.back());
    // A client update shorter than its record is refused.
    Tolva_Message_Objective_ClientUpdate xShort{};
    // State 3 differs from the present 1, so reading any state out of the short payload would show
    // in the check below.
    xShort.m_uState = 3;
    Tolva_ObjectiveTestSupport::DeliverPayload(*pxClient, Tolva_Entity_Server::kusMsgClientUpdate, xShort, 16u);
    EXPECT_EQ(1u, pxClient->GetState());

    pxObjective->SetEntityActive(false);
    // The client half is looked up after EndUpdate has run, and it must have left the sorted list
    // too, which would otherwise still point at it.
    Tolva_Entity_System::EndUpdate();
    EXPECT_EQ(nullptr, Client::s_xList.FindEntity(6000, true));
    EXPECT_EQ(0u, Client::GetSortedList().GetCount());
    delete pxObjective;
}

// After a load the client half is gone: the entity system's create request
// (the same identifier as the objective's update request, with the class)
// brings it back with the server's state, not an update it cannot take.
TEST_F(Tolva_ObjectiveTest, CreateRequestRebuildsAMissingClientHalf)
{
    using namespace tolva_objective_test;
    static std::vector<std::string> s_xChanges;
    s_xChanges.clear();
    Client::s_pfnChangeCallbackFunction = [](Client*, bool bCreated, unsigned int uNew, unsigned int uOld, unsigned int, unsigned int) {
        s_xChanges.push_back(std::to_string(bCreated) + " " + std::to_string(uOld) + ">" + std::to_string(uNew));
    };
    Server* const pxObjective = Make(6000, 1);
    pxObjective->SetNumber(4);
    Tolva_ObjectiveTestSupport::Activate(*pxObjective);
    ASSERT_NE(nullptr, Client::s_xList.FindEntity(6000, true));
    // Deleting the client half directly leaves the server active and unaware, which is the
    // situation after a load.
    delete Client::s_xList.FindEntity(6000, true);
    ASSERT_EQ(nullptr, Client::s_xList.FindEntity(6000, false));

    Tolva_Message xRequest;
    xRequest.usMsgID = Tolva_Entity_Server::kusMsgRequestCreate;
    xRequest.uTargetGuid = 6000;
    // The entity guid holds the machine that asks, and the objective is named by the target guid.
    // The helpers that deliver messages put the objective in both, so this message is built by
    // hand.
    xRequest.uEntityGuid = Tolva_Network::GetClientID();   // the asking machine
    xRequest.usEntityClassification = Server::kusClassID;
    EXPECT_TRUE(pxObjective->HandleMessage(&xRequest));
    Client* const pxClient = Client::s_xList.FindEntity(6000, true);
    ASSERT_NE(nullptr, pxClient);
    EXPECT_EQ(4u, pxClient->GetNumber());
    EXPECT_EQ(1u, pxClient->GetState());
    // Its later changes are reported as changes.
    pxObjective->RequestObjectiveState(2);
    pxObjective->MakeClientUpdateMessage();
    EXPECT_EQ(2u, pxClient->GetState());
    // Two creations are followed by one change. The rebuilt client half must start from the
    // server's state 1, or the last line would show another old state.
    EXPECT_EQ((Log{"1 1>1", "1 1>1", "0 1>2"}), s_xChanges);
    pxObjective->SetEntityActive(false);
    Tolva_Entity_System::EndUpdate();
    delete pxObjective;
}

// The sorted list by number (a newcomer before equals), hidden ones left
// out, and the console commands that read it.
TEST_F(Tolva_ObjectiveTest, SortedListAndConsoleCommands)
{
    using namespace tolva_objective_test;
    Client::AddConsoleCommands();
    Server* const pxTwo = Make(6000, 1, 3);
    pxTwo->SetNumber(2);
    Server* const pxOne = Make(6001, 0);
    pxOne->SetNumber(1);
    // The hidden objective has the lowest number, 0, so it would take the first place if it were
    // listed.
    Server* const pxHidden = Make(6002, 2);
    pxHidden->SetNumber(0);
    pxHidden->SetDisplayFlags(false, true, true, false);
    // The objectives are activated in the order 2, 1, hidden, so the list cannot come out right by
    // keeping the order of arrival.
    for (Server* pxObjective : {pxTwo, pxOne, pxHidden})
        Tolva_ObjectiveTestSupport::Activate(*pxObjective);
    ASSERT_EQ(2u, Client::GetSortedList().GetCount());
    EXPECT_EQ(6001u, Client::GetSortedObjective(0)->GetGuid());
    EXPECT_EQ(6000u, Client::GetSortedObjective(1)->GetGuid());

    struct Case
    {
        wchar_t const* wszLine;
        bool bResult;
        std::vector<std::wstring> xLines;
    };
    // The argument is a position in the sorted list, neither a number nor a guid: position 0 holds
    // number 1. Position 2 is past the end, so the command fails and prints nothing. The text is
    // empty here, which leaves " (0 / 3)" for the objective with a target and an empty line for
    // the one with target 0.
    Case const axCases[] = {
        {L"Objective.GetNumber 0", true, {L"1"}},
        {L"Objective.GetNumber 1", true, {L"2"}},
        {L"Objective.GetNumber 2", false, {}},
        {L"Objective.GetText 1", true, {L" (0 / 3)"}},
        {L"Objective.GetText 0", true, {L""}},
        {L"Objective.PrintTargetValue 1", true, {L"3"}},
        {L"Objective.IsPending 0", true, {L"1"}},
        {L"Objective.IsReady 0", true, {L"0"}},
        {L"Objective.IsReady 1", true, {L"1"}},
        {L"Objective.IsComplete 1", true, {L"0"}},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(std::wstring(rxCase.wszLine).size());
        // Starts as the opposite of what is expected, so a command that never sets its result is
        // noticed.
        bool bResult = !rxCase.bResult;
        std::vector<std::wstring> const xLines = RunLine(rxCase.wszLine, &bResult);
        EXPECT_EQ(rxCase.bResult, bResult);
        EXPECT_EQ(rxCase.xLines, xLines);
    }
    // Renumbering moves the objective to its place.
    Client::s_xList.FindEntity(6001, true)->SetObjectiveNumber(5);
    EXPECT_EQ(6000u, Client::GetSortedObjective(0)->GetGuid());
    Client::RemoveConsoleCommands();
    for (Server* pxObjective : {pxTwo, pxOne, pxHidden})
        delete pxObjective;
}

// The record: the newest round trip, older versions' field order, a save
// read over a loaded objective, newer versions and damaged times.
TEST_F(Tolva_ObjectiveTest, RecordsByVersion)
{
    using namespace tolva_objective_test;
    Server* const pxSource = Make(6000, 1, 3);
    pxSource->SetNumber(7);
    pxSource->SetText(0x1234u, 0x5678u);
    pxSource->SetTimeLimit(12.0f);
    pxSource->SetDisplayFlags(true, false, true, true);
    pxSource->AddMarker(900u);
    pxSource->AddMarker(901u);
    Tolva_Objective_MessageBlock xEntry;
    xEntry.uNameHash = 0x99u;
    xEntry.fTime = 4.0f;
    xEntry.usFlags = 3;
    xEntry.xBlock.SetIndex(2);
    pxSource->SetTimedEntries(1, &xEntry);
    Tolva_ObjectiveTestSupport::DeliverEmpty(*pxSource, Server::kusMsgStartTimer);
    // The record is taken with the timer running and 12 - 2 = 10 s left, so the load has to bring
    // back the running timer and not just its limit.
    Step(*pxSource, 2.0f);
    Bytes const xNewest = Tolva_ObjectiveTestSupport::Written(*pxSource);

    Server xCopy(Server::kusClassID, 6001);
    ASSERT_TRUE(Tolva_ObjectiveTestSupport::ReadInto(xCopy, xNewest));
    // Writing the copy again and comparing bytes also covers fields that have no check of their
    // own here.
    EXPECT_EQ(Tolva_ObjectiveTestSupport::Written(xCopy), xNewest);
    EXPECT_FLOAT_EQ(10.0f, xCopy.GetRemainingTime());
    EXPECT_TRUE(xCopy.IsTimerRunning());
    // Read again over the loaded one: the markers are replaced, not added.
    ASSERT_TRUE(Tolva_ObjectiveTestSupport::ReadInto(xCopy, xNewest));
    EXPECT_EQ(2u, xCopy.GetNumMarkers());
    // A running timer runs again after the load.
    xCopy.PostLoadInitialise();
    EXPECT_TRUE(xCopy.IsOnUpdateableList());

    {
        // Version 1: the markers right after the number.
        Tolva_Chunk_Memory_Stream xOut(64u);
        xOut << 1u;
        Tolva_ObjectiveTestSupport::OldServerRecord(xOut);
        // The number 7 is followed directly by the marker data, which ends with guid 950. This
        // version has no page hash, so the default is expected below.
        xOut << 2u << 0x1234u << 7u << 1u << 1u << 950u;
        Server xOld(Server::kusClassID, 6002);
        unsigned int uUsed = 0;
        ASSERT_TRUE(Tolva_ObjectiveTestSupport::ReadInto(xOld, Tolva_ObjectiveTestSupport::Bytes_Of(xOut), &uUsed));
        EXPECT_EQ(xOut.GetPosition(), uUsed);
        EXPECT_EQ(7u, xOld.GetNumber());
        EXPECT_EQ(950u, xOld.GetMarker(0));
        EXPECT_EQ(Server::kuDefaultPageHash, xOld.GetPageHash());
    }
    {
        // Version 6: markers after complete-on-expiry, no hidden flag before the speed.
        Tolva_Chunk_Memory_Stream xOut(128u);
        xOut << 6u;
        Tolva_ObjectiveTestSupport::OldServerRecord(xOut);
        // The bytes are written by hand because the writer knows just the newest layout. The
        // target is the 4 before the limit of 8, the marker data ends with 951, and the speed 0.5
        // comes last. As no hidden flag is stored, the objective has to come out as not hidden.
        xOut << 1u << 0x1234u << 0x5678u << 3u << 1u << 4u << 8.0f << true << true << 1u << 1u << 951u << false << true << 0.5f;
        Server xOld(Server::kusClassID, 6003);
        unsigned int uUsed = 0;
        ASSERT_TRUE(Tolva_ObjectiveTestSupport::ReadInto(xOld, Tolva_ObjectiveTestSupport::Bytes_Of(xOut), &uUsed));
        EXPECT_EQ(xOut.GetPosition(), uUsed);
        EXPECT_TRUE(xOld.IsCompleteOnExpiry());
        EXPECT_EQ(951u, xOld.GetMarker(0));
        EXPECT_FALSE(xOld.IsHidden());
        EXPECT_FLOAT_EQ(0.5f, xOld.GetTimerSpeed());
        EXPECT_EQ(4u, xOld.GetTargetValue());
    }
    {
        // A newer version stops after its version word.
        Bytes xNewer = xNewest;
        // The lowest byte of the version word comes first on a little-endian machine, so this
        // makes it version 11. The read succeeds after these four bytes and leaves the rest of the
        // stream alone.
        xNewer[0] = 11;
        Server xOld(Server::kusClassID, 6004);
        unsigned int uUsed = 0;
        ASSERT_TRUE(Tolva_ObjectiveTestSupport::ReadInto(xOld, xNewer, &uUsed));
        EXPECT_EQ(4u, uUsed);
        EXPECT_EQ(TOLVA_OBJECTIVE_STATE_READY, xOld.GetState());
    }
    {
        // A remaining time that is not a number refuses the record.
        Bytes xNaN = xNewest;
        float const fNaN = std::numeric_limits<float>::quiet_NaN();
        // The remaining time is the last field of the newest record. A field added after it would
        // make this overwrite the wrong one.
        std::memcpy(&xNaN[xNaN.size() - 4], &fNaN, 4);
        Server xOld(Server::kusClassID, 6005);
        EXPECT_FALSE(Tolva_ObjectiveTestSupport::ReadInto(xOld, xNaN));
        // Cut short anywhere: refused.
        for (size_t uCut : {size_t(3), size_t(20), xNewest.size() - 1})
        {
            Server xCut(Server::kusClassID, 6006);
            EXPECT_FALSE(Tolva_ObjectiveTestSupport::ReadInto(xCut, Bytes(xNewest.begin(), xNewest.begin() + static_cast<long>(uCut))));
        }
    }
    delete pxSource;
}

// The breadcrumb shown: among the active breadcrumb markers whose volumes
// hold the player, the farthest one.
TEST_F(Tolva_ObjectiveTest, BreadcrumbIsTheFarthestMarkerHoldingThePlayer)
{
    using namespace tolva_objective_test;
    using Marker = Tolva_ServerEntity_ObjectiveMarker;
    struct Spec
    {
        unsigned int uGuid;
        float fX;
        float fRadius; // 0: no volume
        bool bActive;
    };
    // Marker 902 has no volume and is no breadcrumb. Marker 904 holds the origin from 5 away and
    // would be the farthest there, but it is switched off. Marker 903 is small and distant,
    // covering x from 19 to 21.
    Spec const axSpecs[] = {{900, 1.0f, 10.0f, true}, {901, 3.0f, 10.0f, true}, {902, 9.0f, 0.0f, true},
                            {903, 20.0f, 1.0f, true}, {904, 5.0f, 10.0f, false}};
    std::vector<Tolva_Entity_Server*> xMarkers;
    Server* const pxObjective = Make(6000, 1);
    for (Spec const& rxSpec : axSpecs)
    {
        Tolva_Chunk_Memory_Stream xOut(128u);
        // Version 1 stores no breadcrumb flag, so it is derived from whether the marker has a
        // volume.
        xOut << 1u;
        Tolva_ObjectiveTestSupport::OldServerRecord(xOut);
        xOut << Tolva_Vector_3(rxSpec.fX, 0.0f, 0.0f) << 999u << 0.0f;
        Tolva_VolumeGroup xGroup;
        if (rxSpec.fRadius > 0.0f)
        {
            Tolva_Volume_Sphere* const pxSphere = new Tolva_Volume_Sphere;
            pxSphere->SetPosition(Tolva_Vector_3(rxSpec.fX, 0.0f, 0.0f));
            // A new sphere has radius 1, so growing it by the wanted radius less 1 gives the
            // radius of the table: 10 needs 9, and 1 needs 0.
            pxSphere->Grow(rxSpec.fRadius - 1.0f);
            xGroup.AddVolume(pxSphere);
        }
        xGroup.WriteToChunkStream(xOut);
        Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(xOut.GetBuffer()), xOut.GetPosition());
        Tolva_Entity_Server* const pxMarker = Marker::Create(rxSpec.uGuid, xIn);
        ASSERT_NE(nullptr, pxMarker);
        EXPECT_EQ(rxSpec.fRadius > 0.0f, static_cast<Marker*>(pxMarker)->IsBreadcrumb());
        Tolva_ObjectiveTestSupport::Activate(*pxMarker);
        pxObjective->AddMarker(rxSpec.uGuid);
        xMarkers.push_back(pxMarker);
    }
    // The last marker is activated like the others and then switched off, and EndUpdate runs
    // before the objective gets its client half.
    xMarkers.back()->SetEntityActive(false);
    Tolva_Entity_System::EndUpdate();
    EXPECT_TRUE(pxObjective->HasBreadcrumbs());
    Tolva_ObjectiveTestSupport::Activate(*pxObjective);
    Client* const pxClient = Client::s_xList.FindEntity(6000, true);
    ASSERT_NE(nullptr, pxClient);
    EXPECT_TRUE(pxClient->HasBreadcrumbs());
    // Called by hand here; afterwards the client half is on the updateable list, which it needs
    // for choosing a marker over and over.
    pxClient->PostCreateInitialise();
    EXPECT_TRUE(pxClient->IsOnUpdateableList());
    // Without a player position nothing is chosen.
    pxClient->Update();
    // 999 stands for no marker, the same value the markers use for not being attached.
    EXPECT_EQ(999u, pxClient->GetBreadcrumbMarkerGuid());
    Client::s_pfnGetPositionCallback = [](Tolva_Vector_3& rxPosition) { rxPosition = Tolva_Vector_3(0.0f, 0.0f, 0.0f); };
    pxClient->Update();
    // At the origin 900 and 901 hold the player, from 1 and 3 away, so 901 wins.
    EXPECT_EQ(901u, pxClient->GetBreadcrumbMarkerGuid());
    Client::s_pfnGetPositionCallback = [](Tolva_Vector_3& rxPosition) { rxPosition = Tolva_Vector_3(20.5f, 0.0f, 0.0f); };
    pxClient->Update();
    // At 20.5 the sphere of 901 ends at 13 and that of 900 at 11, which leaves 903. The choice is
    // made anew at each update and may change with the player.
    EXPECT_EQ(903u, pxClient->GetBreadcrumbMarkerGuid());
    // No longer ready: off the updateable list.
    Tolva_ObjectiveTestSupport::DeliverEmpty(*pxObjective, Server::kusMsgComplete);
    pxObjective->MakeClientUpdateMessage();
    EXPECT_FALSE(pxClient->IsOnUpdateableList());
    for (Tolva_Entity_Server* pxMarker : xMarkers)
        delete pxMarker;
    delete pxObjective;
}

// The classes register at start-up, the commands with restriction flags 4.
TEST_F(Tolva_ObjectiveTest, ClassesAndCommandsRegister)
{
    using namespace tolva_objective_test;
    struct Case
    {
        unsigned short usClassID;
        char const* szName;
        bool bClientFromCreate;
    };
    // The last column tells whether a create message can build a client half for the class. The
    // first two have one; the other three do not.
    Case const axCases[] = {{79, "TolvaEntityClass_Objective", true},   {9, "TolvaEntityClass_ObjectiveMarker", true},
                            {41, "TolvaEntityClass_StartPoint", false}, {102, "TolvaEntityClass_ProfilePoint", false},
                            {34, "Template Instance", false}};
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.usClassID);
        char const* szName = nullptr;
        ASSERT_TRUE(Tolva_EntityClass_Registry::GetEntityClassificationDescription(rxCase.usClassID, &szName));
        EXPECT_STREQ(rxCase.szName, szName);
        Tolva_EntityClass_Registration_Client const* const pxClient = Tolva_EntityClass_Registry::GetClientRegistration(rxCase.usClassID);
        // A class without any client registration counts the same as one whose registration has no
        // create function.
        EXPECT_EQ(rxCase.bClientFromCreate, pxClient && pxClient->pfnCreateFromCreateMessage);
    }
    EXPECT_TRUE(Tolva_EntityClass_Registry::RegisterFieldsForUpdateMessage(168, 79));
    // The commands were not added by this test, so they have to be there once the late start-up
    // has run.
    Tolva_CommandConsole::LateInitialise();
    for (wchar_t const* wszName : {L"Objective.GetNumber", L"Objective.GetText", L"Objective.PrintCurrentValue", L"Objective.PrintTargetValue",
                                   L"Objective.IsPending", L"Objective.IsReady", L"Objective.IsComplete", L"Objective.IsFailed",
                                   L"Objective.IsSkipped"})
    {
        SCOPED_TRACE(std::wstring(wszName).size());
        EXPECT_TRUE(Tolva_CommandConsole::CmdExists(wszName));
    }
    // Menus (class 4) may run them; a typed line (class 1) may not.
    Server* const pxObjective = Make(6000, 1);
    // The command asks for position 0 of the sorted list, so an active objective must be there for
    // it to succeed.
    Tolva_ObjectiveTestSupport::Activate(*pxObjective);
    bool bResult = false;
    EXPECT_TRUE(Tolva_CommandConsole::Execute(L"Objective.IsReady 0", &bResult, nullptr, 4));
    EXPECT_TRUE(bResult);
    // It is the same line as before with another class, so the refusal can only come from the
    // restriction flags.
    EXPECT_FALSE(Tolva_CommandConsole::Execute(L"Objective.IsReady 0", &bResult, nullptr, 1));
    Client::RemoveConsoleCommands();
    delete pxObjective;
}
