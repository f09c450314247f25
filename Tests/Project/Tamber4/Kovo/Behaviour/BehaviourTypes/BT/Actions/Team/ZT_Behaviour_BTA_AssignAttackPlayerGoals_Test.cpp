#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Team/ZT_Behaviour_BTA_AssignAttackPlayerGoals.h"

#include "Tests/Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Team/ZT_TeamGoalsTestFixture.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"

#include <cstring>

namespace zt_team_goals_test
{
using AttackPlayerGoalsTest = TeamGoalsTest;
using Message = std::pair<unsigned short, bool>;

// The attack goal's winner: squared distance to the last known position,
// 1225 off for the holder, 100000 on for a squad with a rocket man. The
// challenger comes first in the table, so a tie would go to it.
TEST_F(AttackPlayerGoalsTest, TheAttackGoalGoesToTheLowestScore)
{
    struct Case
    {
        char const* szWhat;
        float fHolder;       // distance of squad 7 (which holds the goal); < 0: no holder
        float fChallenger;   // distance of squad 8
        bool bRocketChallenger;
        bool bChallengerAlone;
        unsigned int uWinner;
    };
    Case const axCases[] = {
        {"the holder keeps against a squad nearer by 1225 m^2 less a little", 35.0f, 1.0f, false, false, 7},
        {"not against one nearer by more", 36.0f, 0.0f, false, false, 8},
        {"a rocket-man squad loses to a far one", 300.0f, 1.0f, true, false, 7},
        {"a rocket-man squad alone wins", -1.0f, 1.0f, true, true, 8},
        {"without a holder the nearer wins", -1.0f, 10.0f, false, false, 8},
    };
    for (Case const& rxCase : axCases)
    {
        TearDown();
        SetUp();
        AddSquad(8, Tolva_Vector_3(rxCase.fChallenger, 0.0f, 0.0f)).bHasRocketMan = rxCase.bRocketChallenger;
        if (!rxCase.bChallengerAlone)
            AddSquad(7, Tolva_Vector_3(rxCase.fHolder < 0.0f ? 50.0f : rxCase.fHolder, 0.0f, 0.0f));
        SetThreat(4);
        ZT_Behaviour_BTA_AssignAttackPlayerGoals xNode(Brain());
        ZT_AIGoal& rxAttack = Runtime(25);
        if (rxCase.fHolder >= 0.0f)
            rxAttack.AssignGoal(7);
        xNode.Update(0.0f);
        EXPECT_EQ(rxAttack.GetAssignedSquadGuids(), std::vector<unsigned int>{rxCase.uWinner}) << rxCase.szWhat;
        bool const bChanged = rxCase.fHolder < 0.0f || rxCase.uWinner != 7;
        EXPECT_EQ(m_xWorld.auTerminated, bChanged ? std::vector<unsigned int>{rxCase.uWinner} : std::vector<unsigned int>{})
            << rxCase.szWhat << ": the winner's non-combat reactions stop";
    }
}

// Squads that may not take an attack goal: another side, another threat,
// goal-exempt, an AI threat, members that do not reach the threat, a
// pre-assigned goal or one of a kind other than 2, 25 and 27; a deadlocked
// threat gives no goal at all.
TEST_F(AttackPlayerGoalsTest, OnlyQualifyingSquadsTakeAttackGoals)
{
    for (int iCase = 0; iCase < 8; ++iCase)
    {
        TearDown();
        SetUp();
        ZT_AIGoal& rxPassive = AddGoal(5, iCase == 6 ? 1u : 2u, 999, iCase == 5 ? 7u : 999u);
        ZT_TeamGoals_Neighbours::Squad& rxSquad = AddSquad(7);
        rxSquad.uAllegiance = iCase == 0 ? 0x1234u : kuAxis;
        rxSquad.uBestThreat = iCase == 1 ? 4001u : kuPlayer;
        rxSquad.bGoalExempt = iCase == 2;
        rxSquad.bMemberHasAIThreat = iCase == 3;
        if (iCase == 4)
            m_xWorld.abUnreachable[7] = true;
        SetThreat(4);
        m_xWorld.axThreats[0].bDeadlocked = iCase == 7;
        ZT_Behaviour_BTA_AssignAttackPlayerGoals xNode(Brain());
        rxPassive.AssignGoal(7);
        xNode.Update(0.0f);
        EXPECT_TRUE(Runtime(25).GetAssignedSquadGuids().empty()) << "case " << iCase;
    }
}

// 0x8106 is sent once when some squad attacks and once, false, when the
// last attacker loses its goal; 0x8107 likewise for searchers.
TEST_F(AttackPlayerGoalsTest, TheAttackAndSearchMessagesAreSentOncePerChange)
{
    AddSquad(7, Tolva_Vector_3(5.0f, 0.0f, 0.0f));
    SetThreat(4);
    ZT_Behaviour_BTA_AssignAttackPlayerGoals xNode(Brain());
    EXPECT_TRUE(xNode.Activate());
    xNode.Update(0.0f);
    xNode.Update(0.0f);
    EXPECT_EQ(GoalOf(7), &Runtime(25));
    EXPECT_EQ(m_xWorld.axMessages, (std::vector<Message>{{0x8106, true}}));
    EXPECT_TRUE(xNode.GetAttackMessageSent());

    // The threat is only searched for now: the attack goal goes, the search
    // goal comes.
    SetThreat(2);
    m_xWorld.auKnown[{7u, kuPlayer}] = 2;
    xNode.Update(0.0f);
    EXPECT_EQ(GoalOf(7), &Runtime(26));
    xNode.Update(0.0f);
    EXPECT_EQ(m_xWorld.axMessages, (std::vector<Message>{{0x8106, true}, {0x8106, false}, {0x8107, true}}));

    // Excluded from searches (status bit 0x0001): once it loses the goal it
    // gets none again; the searchers' message turns false once.
    m_xWorld.axSquads[0].bSearchExcluded = true;
    m_xWorld.auKnown[{7u, kuPlayer}] = 0;
    xNode.Update(0.0f);
    xNode.Update(0.0f);
    EXPECT_EQ(GoalOf(7), nullptr);
    EXPECT_EQ(m_xWorld.axMessages.size(), 4u);
    EXPECT_EQ(m_xWorld.axMessages.back(), (Message{0x8107, false}));
}

// Hiding: a squad that knows its threat in state 1 and holds a goal other
// than 2 and 28 takes the hide goal; one without a goal does not.
TEST_F(AttackPlayerGoalsTest, HideGoalsNeedACurrentGoal)
{
    ZT_AIGoal& rxDefend = AddGoal(5, 1);
    AddSquad(7);
    AddSquad(8);
    SetThreat(1);
    m_xWorld.auKnown[{7u, kuPlayer}] = 1;
    m_xWorld.auKnown[{8u, kuPlayer}] = 1;
    ZT_Behaviour_BTA_AssignAttackPlayerGoals xNode(Brain());
    rxDefend.AssignGoal(7);
    xNode.Update(0.0f);
    EXPECT_EQ(GoalOf(7), &Runtime(28));
    EXPECT_EQ(GoalOf(8), nullptr);
    EXPECT_TRUE(ZT_Behaviour_BTA_AssignAttackPlayerGoals::IsGoalAssignable(&Runtime(28)));
    EXPECT_FALSE(ZT_Behaviour_BTA_AssignAttackPlayerGoals::IsGoalAssignable(&rxDefend));
}

// Taking goals back: the brain's own search goal goes from a squad that no
// longer knows its threat in state 2; a level goal of the same type stays
// (the assign-goals node hands those out).
TEST_F(AttackPlayerGoalsTest, OnlyTheBrainsOwnGoalsAreTakenBack)
{
    ZT_AIGoal& rxLevelSearch = AddGoal(5, 26);
    AddSquad(7);
    AddSquad(8);
    ZT_Behaviour_BTA_AssignAttackPlayerGoals xNode(Brain());
    rxLevelSearch.AssignGoal(7);
    Runtime(26).AssignGoal(8);
    xNode.Update(0.0f);
    EXPECT_EQ(GoalOf(7), &rxLevelSearch);
    EXPECT_EQ(GoalOf(8), nullptr);
    EXPECT_EQ(m_xWorld.axMessages, (std::vector<Message>{{0x8107, true}})) << "a squad on a level search goal searches";
}

// Saved state: version 3 holds both flags, 2 the attack flag, 1 neither; 0
// and newer read nothing after the word; a cut record is refused.
TEST_F(AttackPlayerGoalsTest, SavedStateReadsVersionsOneToThree)
{
    AddSquad(7);
    SetThreat(4);
    ZT_Behaviour_BTA_AssignAttackPlayerGoals xNode(Brain());
    xNode.Update(0.0f);
    Tolva_Chunk_Memory_Stream xOut(256);
    xNode.WriteToChunkStream(xOut);
    std::vector<unsigned char> const axWritten(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
    struct Case
    {
        unsigned int uVersion;
        unsigned int uDropTail;  // bytes taken off the end
        bool bRead;
        bool bAttack;
        unsigned int uRead;      // bytes read; 0: all that is there
    };
    Case const axCases[] = {{3, 0, true, true, 0}, {2, 1, true, true, 0}, {1, 2, true, false, 0},
                            {0, 0, true, false, 4}, {4, 0, true, false, 4}, {3, 1, false, false, 0}};
    for (Case const& rxCase : axCases)
    {
        std::vector<unsigned char> axBytes(axWritten.begin(), axWritten.end() - rxCase.uDropTail);
        std::memcpy(axBytes.data(), &rxCase.uVersion, 4);
        Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(axBytes.data()), static_cast<unsigned int>(axBytes.size()));
        ZT_Behaviour_BTA_AssignAttackPlayerGoals xRead(Brain());
        EXPECT_EQ(xRead.ReadFromChunkStream(xIn), rxCase.bRead) << "version " << rxCase.uVersion;
        if (!rxCase.bRead)
            continue;
        EXPECT_EQ(xRead.GetAttackMessageSent(), rxCase.bAttack) << "version " << rxCase.uVersion;
        EXPECT_FALSE(xRead.GetSearchMessageSent());
        EXPECT_EQ(xIn.GetPosition(), rxCase.uRead ? rxCase.uRead : axBytes.size()) << "version " << rxCase.uVersion;
    }
}
} // namespace zt_team_goals_test
