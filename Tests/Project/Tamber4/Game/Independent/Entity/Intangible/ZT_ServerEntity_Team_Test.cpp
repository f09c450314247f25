// The team entity: shared side brains, arrival events, goal messages,
// properties and records.
#include "Project/Tamber4/Game/Independent/Entity/Intangible/ZT_ServerEntity_Team.h"

#include "Project/Tamber4/Game/Independent/Entity/StaticMessages/ZT_StaticMessage_Payloads.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/ZT_Brain_Team.h"
#include "Project/Tamber4/Kovo/Core/Kovo_Project_Neighbours.h"
#include "Tests/Project/Tamber4/Game/Independent/Entity/Intangible/ZT_TeamTestSupport.h"
#include "Tests/Tolva/Independent/Entity/Triggers/Tolva_TriggerTestSupport.h"
#include "Tests/Tolva/Independent/Interface/Tolva_CommandConsole_TestSupport.h"
#include "Tolva/Independent/Core/Tolva_Any_Type.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"

#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_RelocationData.h"
#include <gtest/gtest.h>

#include <thread>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace ZT_ServerEntity_Team_Test
{
using namespace ZT_TeamTestSupport;
using Team = ZT_ServerEntity_Team;
using Tolva_TriggerTestSupport::g_xLog;
using Tolva_TriggerTestSupport::Got;
typedef std::vector<unsigned char> Bytes;

// Guid of the squad the goals below are given. It is also the key of its entry in the fake squads,
// so a goal and m_xSquads must use the same number to meet; tests that need a second squad take
// kuSquad + 1.
constexpr unsigned int kuSquad = 900;

// Looks for the text as a part of any stored console line. The store keeps lines from earlier
// steps, so a test that loops over cases clears it first, or an old line would satisfy the check.
bool ConsoleSaid(char const* szText)
{
    // Widens char by char, which is enough for the plain ASCII texts searched for here but would
    // not decode UTF-8.
    std::wstring const xWanted(szText, szText + std::char_traits<char>::length(szText));
    for (std::wstring const& rxLine : Tolva_CommandConsole_TestSupport::StoredLines())
        if (rxLine.find(xWanted) != std::wstring::npos)
            return true;
    return false;
}

// Gives a team the same two steps at its end that the game takes: shutdown, then delete. The
// shutdown is what lets go of the side's shared brain, so a plain delete would leave that step
// out.
struct TeamDeleter
{
    void operator()(Team* pxTeam) const
    {
        pxTeam->PreDestructionShutdown();
        delete pxTeam;
    }
};
using TeamPtr = std::unique_ptr<Team, TeamDeleter>;

// Blocks 0 and 1 send 100 and 101 to receiver 7000.
class ZT_ServerEntity_TeamTest : public Tolva_TriggerTestSupport::Fixture
{
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        Tolva_TriggerTestSupport::NumberedBlocks(2);
    }
    void TearDown() override
    {
        // Teams go first, while the brains they use and the base fixture still stand. The two
        // destroy calls after it keep a brain from reaching the next test.
        m_xTeams.clear();
        ZT_Brain_Team::DestroyAxisBrain();
        ZT_Brain_Team::DestroyAlliedBrain();
        Fixture::TearDown();
    }
    // Builds a team that m_xTeams owns. The allegiance has to be set before the brain is created,
    // because it decides which side's brain the team gets. The returned reference survives growth
    // of the vector, which moves only the pointers, and ends with Drop or TearDown.
    Team& MakeTeam(unsigned int uGuid, unsigned int uAllegiance)
    {
        m_xTeams.emplace_back(static_cast<Team*>(Team::Create(uGuid)));
        m_xTeams.back()->SetTeamAllegianceBPHashID(uAllegiance);
        m_xTeams.back()->CreateAndInitialiseBrain();
        return *m_xTeams.back();
    }
    // Shuts down and deletes one team in the middle of a test, through TeamDeleter. The reference
    // passed in dangles afterwards.
    void Drop(Team& rxTeam)
    {
        std::erase_if(m_xTeams, [&](TeamPtr const& rxPtr) { return rxPtr.get() == &rxTeam; });
    }
    // The arrival events of goal 7: block 0 for the squad, block 1 for the first member.
    static void WireArrivalEvents(Team& rxTeam)
    {
        // The events are found by the hash of their name, with the goal's id as its ending. The
        // spelling is therefore part of the key: a change to either string, or a goal with an id
        // other than 7, and the event no longer matches.
        std::vector<Team::CustomEvent> axEvents(2);
        axEvents[0].uNameHash = Tolva_GetHashID("OnSquadArrival_GoalID7");
        axEvents[0].xBlock.SetIndex(0);
        axEvents[1].uNameHash = Tolva_GetHashID("OnFistMemberArrival_GoalID7");
        axEvents[1].xBlock.SetIndex(1);
        rxTeam.SetCustomEvents(axEvents);
    }

    Goals m_xGoals;
    Squads m_xSquads;
    // Declared after the fakes, so that even without TearDown the teams would be destroyed before
    // the goals and squads they refer to.
    std::vector<TeamPtr> m_xTeams;
};

TEST_F(ZT_ServerEntity_TeamTest, TeamsOfOneSideShareOneBrainUntilTheLastGoes)
{
    EXPECT_EQ(Team::GetGermanTeam(), nullptr);
    Team& rxFirst = MakeTeam(5501, Team::kuAxisHash);
    ZT_Brain_Team* const pxAxis = ZT_Brain_Team::GetAxisBrain();
    ASSERT_NE(pxAxis, nullptr);
    Team& rxSecond = MakeTeam(5502, Team::kuAxisHash);
    Team& rxAllied = MakeTeam(5503, Team::kuAlliedHash);
    EXPECT_EQ(rxSecond.GetBrain(), pxAxis);
    ASSERT_NE(rxAllied.GetBrain(), nullptr);
    EXPECT_NE(rxAllied.GetBrain(), pxAxis);
    EXPECT_EQ(Team::GetGermanTeam(), &rxFirst);

    // The first team goes while the second still shares the brain, so the brain must stay at the
    // same address and GetGermanTeam must move on to the second team.
    Drop(rxFirst);
    EXPECT_EQ(ZT_Brain_Team::GetAxisBrain(), pxAxis);
    EXPECT_EQ(Team::GetGermanTeam(), &rxSecond);
    // With the last Axis team gone its brain goes too. The Allied brain belongs to the other
    // side's teams and is not touched.
    Drop(rxSecond);
    EXPECT_EQ(ZT_Brain_Team::GetAxisBrain(), nullptr);
    EXPECT_NE(ZT_Brain_Team::GetAlliedBrain(), nullptr);
    EXPECT_EQ(Team::GetGermanTeam(), nullptr);

    // A level's end shuts every entity down before deleting any.
    Team& rxThird = MakeTeam(5504, Team::kuAlliedHash);
    // After both shutdowns the brain is gone although both team objects still exist, so it is the
    // shutdown that gives up a team's share and not the destructor.
    rxAllied.PreDestructionShutdown();
    rxThird.PreDestructionShutdown();
    EXPECT_EQ(ZT_Brain_Team::GetAlliedBrain(), nullptr);
    std::erase_if(m_xTeams, [&](TeamPtr& rxPtr) {
        if (rxPtr.get() != &rxAllied && rxPtr.get() != &rxThird)
            return false;
        // Released first so that TeamDeleter does not run: it would shut down a second time a team
        // that was already shut down above.
        delete rxPtr.release();
        return true;
    });
}

// Follows one goal through three stages: a member arrives, then the squad's position, then the
// goal is handed out anew. Update runs twice in the first two stages, so an event that repeats
// each frame would show up as a second log entry.
TEST_F(ZT_ServerEntity_TeamTest, ArrivalFiresOncePerAssignment)
{
    Team& rxTeam = MakeTeam(5501, Team::kuAxisHash);
    WireArrivalEvents(rxTeam);
    FakeGoal* const pxGoal = m_xGoals.Make(7);
    pxGoal->auSquads = {kuSquad};
    rxTeam.AddGoal(AsGoal(pxGoal));
    Squads::Squad& rxSquad = m_xSquads.m_xSquads[kuSquad];
    // The volume's inside is at negative z here. The squad's position is set by hand and not
    // worked out from the members, whose mean would be (4 - 1 - 2) / 3, about 0.33; the two can so
    // be moved across the border separately.
    rxSquad.xPosition = Tolva_Vector_3(0.0f, 0.0f, 5.0f);
    rxSquad.axMembers = {Tolva_Vector_3(0.0f, 0.0f, 4.0f), Tolva_Vector_3(0.0f, 0.0f, -1.0f), Tolva_Vector_3(0.0f, 0.0f, -2.0f)};

    // Two members inside, the squad's mean outside: the member event once.
    rxTeam.Update();
    rxTeam.Update();
    EXPECT_EQ(g_xLog, Got({101}, 5501));
    g_xLog.clear();
    // Only the squad's position crosses now. The members have been inside all along, but their
    // event was already sent, so block 0's 100 is the one new entry.
    rxSquad.xPosition.z = -1.0f;
    rxTeam.Update();
    rxTeam.Update();
    EXPECT_EQ(g_xLog, Got({100}, 5501));
    // Assigned again: both marks cleared, both events fire again.
    g_xLog.clear();
    // The marks live in the goal, not in the team, so clearing them there is enough to arm both
    // events again. Both then fire within one Update, the squad's before the member's.
    pxGoal->bSquadSent = pxGoal->bMemberSent = false;
    rxTeam.Update();
    EXPECT_EQ(g_xLog, Got({100, 101}, 5501));
}

TEST_F(ZT_ServerEntity_TeamTest, NoArrivalWithoutASingleSquadGoalItsSquadOrVolume)
{
    // Each row leaves exactly one condition unmet. The first three have squad, volume and
    // assignment, so only the goal's type can hold the events back; the last three use type 2 and
    // take away the squad, the volume or the assignment in turn.
    struct Case
    {
        unsigned int uType;
        bool bSquadExists, bVolume, bAssigned;
    };
    Case const axCases[] = {{4, true, true, true},  {26, true, true, true}, {28, true, true, true},
                            {2, false, true, true}, {2, true, false, true}, {2, true, true, false}};
    for (Case const& rxCase : axCases)
    {
        // A new team per case, dropped at the end of the pass, so that guid 5501 is not held by
        // two teams at once and no goal of an earlier case remains.
        Team& rxTeam = MakeTeam(5501, Team::kuAxisHash);
        WireArrivalEvents(rxTeam);
        FakeGoal* const pxGoal = m_xGoals.Make(7);
        pxGoal->uType = rxCase.uType;
        pxGoal->bVolume = rxCase.bVolume;
        if (rxCase.bAssigned)
            pxGoal->auSquads = {kuSquad};
        rxTeam.AddGoal(AsGoal(pxGoal));
        m_xSquads.m_xSquads.clear();
        // The squad and its one member both stand at z = -1, inside the volume, so both events
        // would fire if the case's missing condition were not checked.
        if (rxCase.bSquadExists)
            m_xSquads.m_xSquads[kuSquad] = {Tolva_Vector_3(0.0f, 0.0f, -1.0f), {Tolva_Vector_3(0.0f, 0.0f, -1.0f)}, nullptr};
        g_xLog.clear();
        rxTeam.Update();
        EXPECT_TRUE(g_xLog.empty()) << "type " << rxCase.uType << " squad " << rxCase.bSquadExists << " volume " << rxCase.bVolume;
        Drop(rxTeam);
    }
}

TEST_F(ZT_ServerEntity_TeamTest, ModifyGoalsUnassignsAndResortsOnlyOnAPriorityChange)
{
    Team& rxTeam = MakeTeam(5501, Team::kuAlliedHash);
    FakeGoal* const pxLow = m_xGoals.Make(1);
    FakeGoal* const pxHigh = m_xGoals.Make(2);
    pxLow->iPriority = 5;
    pxHigh->iPriority = 6;
    pxLow->auSquads = pxHigh->auSquads = {kuSquad};
    rxTeam.AddGoal(AsGoal(pxLow));
    rxTeam.AddGoal(AsGoal(pxHigh));
    ZT_Brain_Team* const pxBrain = rxTeam.GetBrain();
    ASSERT_NE(pxBrain, nullptr);
    // Makes the brain collect its teams' goals and sort them. Lower numbers come first: priorities
    // 5 and 6 give the ids 1, 2.
    pxBrain->PostLoadInitialise();
    auto const Order = [&] {
        std::vector<int> aiIds;
        for (ZT_AIGoal* pxGoal : pxBrain->GetLevelGoals())
            aiIds.push_back(Fake(*pxGoal).iId);
        return aiIds;
    };
    ASSERT_EQ(Order(), (std::vector<int>{1, 2}));

    // Initialise fills the whole payload first, so the fields this test does not set hold defined
    // values when the message is copied.
    ZT_Message_ModifyTeamAIGoals xPayload;
    ZT_Message_ModifyTeamAIGoals::Initialise(xPayload);
    xPayload.m_iGoalID = 2;
    xPayload.m_iC = 6; // unchanged
    xPayload.m_uA = 3;
    xPayload.m_uG = 0xBEEFu;
    xPayload.m_uJ = 77;
    // A trap for a needless sort: with 9 against 6 a new sort would give 2, 1. The order staying
    // 1, 2 after the message shows that the brain did not sort.
    pxLow->iPriority = 9; // the brain is not told
    EXPECT_TRUE(Tolva_TriggerTestSupport::Deliver(rxTeam, Team::kusMsgModifyGoals, xPayload));
    // The modified goal is unassigned even though its priority stayed the same. The other goal
    // lists the same squad and must keep it.
    EXPECT_EQ(pxHigh->iUnassigns, 1);
    EXPECT_EQ(pxLow->iUnassigns, 0);
    EXPECT_EQ(pxHigh->xLastValues.uGoalType, 3u);
    EXPECT_EQ(pxHigh->xLastValues.uBehaviourTreeHash, 0xBEEFu);
    EXPECT_EQ(pxHigh->xLastValues.uDesignatedSquadGuid, 77u);
    EXPECT_EQ(Order(), (std::vector<int>{1, 2}));

    // The priority of goal 2 now goes from 6 to 1, so the brain sorts again. This sort also picks
    // up the 9 set behind its back, and 1 before 9 gives 2, 1.
    xPayload.m_iC = 1;
    EXPECT_TRUE(Tolva_TriggerTestSupport::Deliver(rxTeam, Team::kusMsgModifyGoals, xPayload));
    EXPECT_EQ(Order(), (std::vector<int>{2, 1}));
}

TEST_F(ZT_ServerEntity_TeamTest, GoalStateMessages)
{
    Team& rxTeam = MakeTeam(5501, Team::kuAxisHash);
    FakeGoal* const pxGoal = m_xGoals.Make(4);
    pxGoal->auSquads = {kuSquad, kuSquad + 1};
    pxGoal->uTree = 0x10;
    // Pairs of state and tree. States 1 and 2 share the tree 0x10 that the goal already runs, so
    // going to 2 changes the state without a push; state 3 brings 0x30 and has to reach both
    // squads.
    pxGoal->xStateTrees = {{1, 0x10}, {2, 0x10}, {3, 0x30}};
    rxTeam.AddGoal(AsGoal(pxGoal));

    // Same tree: no push; a new tree: every assigned squad; no such state: nothing.
    Tolva_TriggerTestSupport::Deliver(rxTeam, Team::kusMsgSetGoalState, ZT_Message_SetAIGoalState{4, 2});
    EXPECT_EQ(pxGoal->iCurrentState, 2);
    EXPECT_TRUE(pxGoal->auPushes.empty());
    Tolva_TriggerTestSupport::Deliver(rxTeam, Team::kusMsgSetGoalState, ZT_Message_SetAIGoalState{4, 3});
    EXPECT_EQ(pxGoal->auPushes, (std::vector<unsigned int>{kuSquad, kuSquad + 1}));
    // State 9 is not in the goal's list and 5 is no goal's id. Neither message may change
    // anything, so the goal stays in state 3.
    Tolva_TriggerTestSupport::Deliver(rxTeam, Team::kusMsgSetGoalState, ZT_Message_SetAIGoalState{4, 9});
    Tolva_TriggerTestSupport::Deliver(rxTeam, Team::kusMsgSetGoalState, ZT_Message_SetAIGoalState{5, 1});
    EXPECT_EQ(pxGoal->iCurrentState, 3);

    // The payload is the bare goal id. Deactivating leaves the goal in the team's list, which is
    // why the same id can activate it again.
    Tolva_TriggerTestSupport::Deliver(rxTeam, Team::kusMsgDeactivateGoal, 4);
    EXPECT_FALSE(pxGoal->bActive);
    Tolva_TriggerTestSupport::Deliver(rxTeam, Team::kusMsgActivateGoal, 4);
    EXPECT_TRUE(pxGoal->bActive);
}

TEST_F(ZT_ServerEntity_TeamTest, ShortPayloadsAreRefusedWithAConsoleLine)
{
    Team& rxTeam = MakeTeam(5501, Team::kuAxisHash);
    // Id 0 and a state 0 are chosen on purpose: a handler that read the zero bytes in spite of the
    // short size would find this goal and this state, and the checks at the end would notice.
    FakeGoal* const pxGoal = m_xGoals.Make(0);
    pxGoal->auSquads = {kuSquad};
    pxGoal->xStateTrees = {{0, 0x50}};
    rxTeam.AddGoal(AsGoal(pxGoal));
    struct Case
    {
        unsigned short usMsg;
        unsigned int uSize;
    };
    // The first three sizes are one byte short of what the message needs, such as 7 for two 4-byte
    // values. The last has no data at all and passes a null pointer with size 0.
    Case const axCases[] = {{Team::kusMsgModifyGoals, sizeof(ZT_Message_ModifyTeamAIGoals) - 1},
                            {Team::kusMsgSetGoalState, 7},
                            {Team::kusMsgActivateGoal, 3},
                            {Team::kusMsgDeactivateGoal, 0}};
    unsigned char aucZeros[64] = {};
    for (Case const& rxCase : axCases)
    {
        Tolva_CommandConsole_TestSupport::ClearStore();
        Tolva_Message xMessage;
        xMessage.usMsgID = rxCase.usMsg;
        xMessage.uTargetGuid = xMessage.uEntityGuid = rxTeam.GetGuid();
        xMessage.pData = rxCase.uSize ? aucZeros : nullptr;
        xMessage.uDataSize = rxCase.uSize;
        // A refused payload still counts as handled: the message was the team's own, and the
        // console line is the one sign that it was ignored.
        EXPECT_TRUE(rxTeam.HandleMessage(&xMessage));
        EXPECT_TRUE(ConsoleSaid("needed; ignored")) << rxCase.usMsg;
    }
    EXPECT_EQ(pxGoal->iUnassigns, 0);
    // State 1 is where the goal started. A 0 here would mean that the zeros were taken as a real
    // message.
    EXPECT_EQ(pxGoal->iCurrentState, 1);
    EXPECT_TRUE(pxGoal->bActive);
}

TEST_F(ZT_ServerEntity_TeamTest, Properties)
{
    Team& rxTeam = MakeTeam(5501, Team::kuAxisHash);
    rxTeam.AddGoal(AsGoal(m_xGoals.Make(3)));
    rxTeam.AddGoal(AsGoal(m_xGoals.Make(8)));
    Tolva_Any_Type xOut;
    // The ids come as an array in the order the goals were added, so index 1 holds 8.
    ASSERT_TRUE(rxTeam.GetProperty(Team::kuPropGoalIds, xOut, Tolva_Any_Type::s_xEmpty));
    Tolva_Any_Type_Array const* const pxIds = xOut.GetValuePointer<Tolva_Any_Type_Array>();
    ASSERT_NE(pxIds, nullptr);
    ASSERT_EQ(pxIds->GetCount(), 2u);
    EXPECT_EQ(*(*pxIds)[1].GetValuePointer<int>(), 8);
    // This property succeeds with an array of no elements, so a caller must tell an empty answer
    // from a failed call by the count and not by the return value.
    ASSERT_TRUE(rxTeam.GetProperty(Team::kuPropEmpty, xOut, Tolva_Any_Type::s_xEmpty));
    EXPECT_EQ(xOut.GetValuePointer<Tolva_Any_Type_Array>()->GetCount(), 0u);
    ASSERT_TRUE(rxTeam.GetProperty(Team::kuPropSquadValue, xOut, Tolva_Any_Type::s_xEmpty));
    EXPECT_EQ(*xOut.GetValuePointer<float>(), 0.0f);

    // The value is passed on to the squads under the team's allegiance. Setting the goal ids is
    // also answered with true but passes nothing on, so exactly one value is recorded.
    EXPECT_TRUE(rxTeam.SetProperty(Team::kuPropSquadValue, Tolva_Any_Type(2.5f), Tolva_Any_Type::s_xEmpty));
    EXPECT_TRUE(rxTeam.SetProperty(Team::kuPropGoalIds, Tolva_Any_Type(1), Tolva_Any_Type::s_xEmpty));
    ASSERT_EQ(m_xSquads.m_axValues.size(), 1u);
    EXPECT_EQ(m_xSquads.m_axValues[0].first, Team::kuAxisHash);
    EXPECT_EQ(m_xSquads.m_axValues[0].second, 2.5f);
}

// -- records ---------------------------------------------------------------------------

Bytes Record(Team const& rxTeam)
{
    // The record as plain bytes, so that tests can compare, cut and patch it.
    Tolva_Chunk_Memory_Stream xOut(256u);
    rxTeam.WriteToChunkStream(xOut);
    return Tolva_TriggerTestSupport::Written(xOut);
}

TEST_F(ZT_ServerEntity_TeamTest, RecordRoundTripsAndMakesTheSideBrain)
{
    Team& rxTeam = MakeTeam(5501, Team::kuAxisHash);
    rxTeam.SetBrainTreeHash(0x1234u);
    rxTeam.AddGoal(AsGoal(m_xGoals.Make(3)));
    rxTeam.AddGoal(AsGoal(m_xGoals.Make(8)));
    WireArrivalEvents(rxTeam);
    Bytes const xRecord = Record(rxTeam);
    // The writer has to go before the read: its Axis brain would otherwise still be there, and the
    // check for a brain after the read would prove nothing.
    Drop(rxTeam);
    ASSERT_EQ(ZT_Brain_Team::GetAxisBrain(), nullptr);

    // Starts with allegiance 0, so the side and its brain can only come from the record.
    Team& rxRead = MakeTeam(5502, 0);
    Tolva_Chunk_Memory_Stream xIn(xRecord.data(), static_cast<unsigned int>(xRecord.size()));
    ASSERT_TRUE(rxRead.ReadFromChunkStream(xIn));
    EXPECT_EQ(rxRead.GetAllegianceHash(), Team::kuAxisHash);
    EXPECT_EQ(rxRead.GetBrainTreeHash(), 0x1234u);
    EXPECT_EQ(rxRead.GetNumCustomEvents(), 2);
    ASSERT_EQ(rxRead.GetGoals().size(), 2u);
    EXPECT_EQ(Fake(*rxRead.GetGoals()[1]).iId, 8);
    EXPECT_NE(ZT_Brain_Team::GetAxisBrain(), nullptr);
    // Writing the team that was read must give the same bytes. The two teams have different guids,
    // 5501 and 5502, so this also holds the record to be free of the team's own guid.
    EXPECT_EQ(Record(rxRead), xRecord);
}

TEST_F(ZT_ServerEntity_TeamTest, OldVersionsRead)
{
    // Serves only to write the base class's part of the records below, so its own allegiance does
    // not matter.
    Team& rxSource = MakeTeam(5501, 0);
    struct Case
    {
        unsigned int uVersion;
        unsigned int uTree, uValue;
        unsigned int uAllegiance;
    };
    // Below 3 nothing follows the version; 3 has no tree, 4 no team value.
    Case const axCases[] = {{2, 0, 0, 0}, {3, 0, 0, Team::kuAlliedHash}, {4, 0x77, 0, Team::kuAlliedHash}, {5, 0x77, 9, Team::kuAlliedHash}};
    for (Case const& rxCase : axCases)
    {
        // Builds the record by hand in the order the reader expects: version, base part,
        // allegiance, tree from version 4, team value from version 5, then goals, events and the
        // obsolete entries. Fields a version lacks must read as 0.
        Tolva_Chunk_Memory_Stream xOut(256u);
        xOut << rxCase.uVersion;
        if (rxCase.uVersion >= 3)
        {
            // The qualified call skips the team's own override and writes the base part alone.
            rxSource.Tolva_Entity_Server::WriteToChunkStream(xOut);
            xOut << Team::kuAlliedHash;
            if (rxCase.uVersion >= 4)
                xOut << 0x77u;
            if (rxCase.uVersion >= 5)
                xOut << 9u;
            // One goal, no events, two obsolete entries (the string "old" and a word).
            xOut << 1u << kuGoalMarker << 6 << 0 << 2 << 0x00646C6Fu << 1u << 0x00646C6Fu << 2u;
        }
        Bytes const xRecord = Tolva_TriggerTestSupport::Written(xOut);
        // These teams stay alive until TearDown, so each version gets a guid of its own, 5512 to
        // 5515.
        Team& rxRead = MakeTeam(5510 + rxCase.uVersion, 0);
        Tolva_Chunk_Memory_Stream xIn(xRecord.data(), static_cast<unsigned int>(xRecord.size()));
        ASSERT_TRUE(rxRead.ReadFromChunkStream(xIn)) << rxCase.uVersion;
        // Success alone is not enough: a reader that skipped the obsolete entries would leave the
        // stream short of the end, and whatever follows in a larger stream would be read from the
        // wrong place.
        EXPECT_EQ(xIn.GetPosition(), xRecord.size()) << rxCase.uVersion;
        EXPECT_EQ(rxRead.GetAllegianceHash(), rxCase.uAllegiance) << rxCase.uVersion;
        EXPECT_EQ(rxRead.GetBrainTreeHash(), rxCase.uTree) << rxCase.uVersion;
        EXPECT_EQ(rxRead.GetTeamValue(), rxCase.uValue) << rxCase.uVersion;
        EXPECT_EQ(rxRead.GetGoals().size(), rxCase.uVersion >= 3 ? 1u : 0u) << rxCase.uVersion;
    }
}

TEST_F(ZT_ServerEntity_TeamTest, DamagedRecordsAreRefusedAndTheTeamKeepsItsOwn)
{
    Team& rxSource = MakeTeam(5501, Team::kuAlliedHash);
    rxSource.AddGoal(AsGoal(m_xGoals.Make(3)));
    WireArrivalEvents(rxSource);
    Bytes const xGood = Record(rxSource);
    // Offset just past the version word and the base part. The base part is measured by writing it
    // to a scratch stream, so the offsets below follow if its size changes.
    unsigned int const uServerEnd = 4 + static_cast<unsigned int>([&] {
        Tolva_Chunk_Memory_Stream xOut(64u);
        rxSource.Tolva_Entity_Server::WriteToChunkStream(xOut);
        return xOut.GetPosition();
    }());
    // Works on a fresh copy, so each bad record has a single damaged word. The copy by memcpy also
    // holds for an offset that is not aligned.
    auto const Patched = [&](unsigned int uOffset, unsigned int uWord) {
        Bytes xRecord = xGood;
        std::memcpy(xRecord.data() + uOffset, &uWord, 4);
        return xRecord;
    };
    // Allegiance, tree and team value take 12 bytes, then come the goal count and one goal of 8
    // bytes, marker and id. With a base part ending at 20 the count is at 32, the marker at 36 and
    // the event count at 44. A second goal in rxSource would shift the last one.
    unsigned int const uGoalCount = uServerEnd + 12, uGoal = uGoalCount + 4, uEvents = uGoal + 8;
    // 0xFFFFFFFF is -1 as a signed number, while 0x10000000 stays positive, so a check of the sign
    // alone would let the second through.
    std::vector<Bytes> axBad = {Patched(uGoalCount, 0x7FFFFFFFu), Patched(uGoal, 0xBADu), Patched(uEvents, 0xFFFFFFFFu),
                                Patched(uEvents, 0x10000000u)};
    // Steps of 3 against words of 4 bytes put the cuts both inside words and, every fourth time,
    // between them.
    for (unsigned int uCut = uServerEnd; uCut < xGood.size(); uCut += 3)
        axBad.emplace_back(xGood.begin(), xGood.begin() + uCut);
    for (Bytes const& rxBad : axBad)
    {
        Tolva_CommandConsole_TestSupport::ClearStore();
        // The reading team is Axis with goal 99 while the record is Allied with goal 3, so a read
        // that applied some fields before it failed would be seen.
        Team& rxRead = MakeTeam(5600, Team::kuAxisHash);
        rxRead.AddGoal(AsGoal(m_xGoals.Make(99)));
        Tolva_Chunk_Memory_Stream xIn(rxBad.data(), static_cast<unsigned int>(rxBad.size()));
        EXPECT_FALSE(rxRead.ReadFromChunkStream(xIn)) << rxBad.size();
        EXPECT_LE(xIn.GetPosition(), rxBad.size());
        EXPECT_TRUE(ConsoleSaid("team unchanged")) << rxBad.size();
        EXPECT_EQ(rxRead.GetAllegianceHash(), Team::kuAxisHash);
        ASSERT_EQ(rxRead.GetGoals().size(), 1u);
        EXPECT_EQ(Fake(*rxRead.GetGoals()[0]).iId, 99);
        Drop(rxRead);
    }
}

TEST_F(ZT_ServerEntity_TeamTest, TheSideBrainIsSwitchedAndAskedForItsGoals)
{
    Team& rxTeam = MakeTeam(5501, Team::kuAxisHash);
    // The two goals differ in type, 25 and 26, and only the first has a squad. The question is
    // asked by type: 4 is the second goal's id, which is why asking for 4 finds nothing.
    FakeGoal* const pxAttack = m_xGoals.Make(3);
    pxAttack->uType = 25;
    pxAttack->auSquads = {kuSquad};
    FakeGoal* const pxSearch = m_xGoals.Make(4);
    pxSearch->uType = 26;
    rxTeam.AddGoal(AsGoal(pxAttack));
    rxTeam.AddGoal(AsGoal(pxSearch));
    ZT_Brain_Team* const pxBrain = rxTeam.GetBrain();
    ASSERT_NE(pxBrain, nullptr);
    pxBrain->PostLoadInitialise();
    EXPECT_TRUE(Team::GermanTeamGoalAssigned(25));
    EXPECT_FALSE(Team::GermanTeamGoalAssigned(26)); // nobody assigned
    EXPECT_FALSE(Team::GermanTeamGoalAssigned(4));
    // The AI system's frame asks the same through its neighbours.
    EXPECT_TRUE(Kovo_Project_Neighbours::Get().AxisTeamGoalAssigned(25));
    EXPECT_FALSE(Kovo_Project_Neighbours::Get().AxisTeamGoalAssigned(26));
    // The last known positions' workers read the hold goals from the frame
    // snapshot, taken before they start.
    ZT_Knowledge_RelocationNeighbours xRelocation;
    xRelocation.TakeFrameSnapshot();
    // Starts as the opposite of the expected answers, so a worker that wrote nothing could not
    // pass.
    bool abHeld[3] = {false, true, true};
    std::thread xWorker([&] {
        for (unsigned int u = 0; u < 3; ++u)
            abHeld[u] = xRelocation.IsTeamGoalAssigned(25 + u);
    });
    // The join comes before the checks, since it is what makes the worker's writes to the array
    // visible here without a lock.
    xWorker.join();
    EXPECT_TRUE(abHeld[0]);
    EXPECT_FALSE(abHeld[1]);
    EXPECT_FALSE(abHeld[2]);
    EXPECT_FALSE(xRelocation.IsTeamGoalAssigned(3)) << "only the hold goals are taken";
    // A static call empties what the object reads, so the snapshot is shared by all instances and
    // would otherwise outlive this test.
    ZT_Knowledge_RelocationNeighbours::Test_Reset();
    EXPECT_FALSE(xRelocation.IsTeamGoalAssigned(25));

    // The team passes both switches on to the brain, which it shares with the other teams of its
    // side, so a call on one team acts on them all.
    rxTeam.SetBrainActive(true);
    EXPECT_TRUE(pxBrain->IsActive());
    rxTeam.SetBrainPaused(true);
    EXPECT_TRUE(pxBrain->IsPaused());
    rxTeam.SetBrainPaused(false);
    EXPECT_FALSE(pxBrain->IsPaused());
    rxTeam.SetBrainActive(false);
    EXPECT_FALSE(pxBrain->IsActive());
}

TEST_F(ZT_ServerEntity_TeamTest, PostLoadHandsEachListedSquadItsGoal)
{
    // Neither squad is set up beforehand; the goal's list of guids is all that post-load has to go
    // by.
    Team& rxTeam = MakeTeam(5501, Team::kuAxisHash);
    FakeGoal* const pxGoal = m_xGoals.Make(3);
    pxGoal->auSquads = {kuSquad, kuSquad + 1};
    rxTeam.AddGoal(AsGoal(pxGoal));
    rxTeam.PostLoadInitialise();
    EXPECT_EQ(m_xSquads.m_xSquads[kuSquad].pxAssigned, AsGoal(pxGoal));
    EXPECT_EQ(m_xSquads.m_xSquads[kuSquad + 1].pxAssigned, AsGoal(pxGoal));
}
} // namespace ZT_ServerEntity_Team_Test
