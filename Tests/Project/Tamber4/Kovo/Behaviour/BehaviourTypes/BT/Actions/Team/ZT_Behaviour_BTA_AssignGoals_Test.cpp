#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Team/ZT_Behaviour_BTA_AssignGoals.h"

#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Team/ZT_BehaviourParams_BTA_GoalAssignment.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Team/ZT_Behaviour_BTA_AssignAttackPlayerGoals.h"
#include "Project/Tamber4/Kovo/Behaviour/ZT_BehaviourTypes.h"
#include "Tests/Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Team/ZT_TeamGoalsTestFixture.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"

#include <cstring>

namespace zt_team_goals_test
{
using AssignGoalsTest = TeamGoalsTest;

// Pre-assignment: a goal below priority 100 that names the squad replaces a
// goal no squad was pre-assigned to whatever its priority, and a
// pre-assigned one only with a smaller priority value.
TEST_F(AssignGoalsTest, PreAssignedGoalsGoByPriorityBelowOneHundred)
{
    struct Case
    {
        char const* szWhat;
        int iPicked;
        int iCurrent;          // -1: no current goal
        bool bCurrentPreAssigned;
        bool bTaken;
    };
    Case const axCases[] = {
        {"priority 100 is never pre-assigned", 100, -1, false, false},
        {"priority 99 is", 99, -1, false, true},
        {"a goal nobody was pre-assigned to gives way whatever its priority", 50, 10, false, true},
        {"a pre-assigned goal gives way to a smaller value", 5, 10, true, true},
        {"at equal priority the squad keeps its goal", 10, 10, true, false},
        {"a pre-assigned goal keeps against a larger value", 20, 10, true, false},
    };
    for (Case const& rxCase : axCases)
    {
        TearDown();
        SetUp();
        AddSquad(7);
        ZT_AIGoal& rxPicked = AddGoal(rxCase.iPicked, 1, 999, 7);
        ZT_AIGoal* pxCurrent = nullptr;
        if (rxCase.iCurrent >= 0)
            pxCurrent = &AddGoal(rxCase.iCurrent, 1, 999, rxCase.bCurrentPreAssigned ? 7u : 999u);
        ZT_Behaviour_BTA_AssignPreAssignedGoals xNode(Brain());
        if (pxCurrent)
            pxCurrent->AssignGoal(7);
        xNode.Update(0.0f);
        EXPECT_EQ(GoalOf(7) == &rxPicked, rxCase.bTaken) << rxCase.szWhat;
    }
}

// A squad whose only living member rides a vehicle (or one without living
// members) gets no goal from any of the three nodes.
TEST_F(AssignGoalsTest, ABusyOrDeadSquadGetsNoGoalFromAnyNode)
{
    for (int iKind = 0; iKind < 2; ++iKind)
    {
        TearDown();
        SetUp();
        ZT_TeamGoals_Neighbours::Squad& rxSquad = AddSquad(7);
        if (iKind == 0)
            rxSquad.bTooBusy = true;
        else
            rxSquad.uStrength = 0;
        m_xWorld.axVolumes[300] = Tolva_Vector_3(1.0f, 0.0f, 0.0f);
        AddGoal(1, 1, 999, 7);
        AddGoal(2, 1, 999, 999, 7);
        AddGoal(3, 1, 300);
        SetThreat(4);
        ZT_Behaviour_BTA_AssignPreAssignedGoals xPre(Brain());
        ZT_Behaviour_BTA_AssignGoals xGoals(Brain());
        ZT_Behaviour_BTA_AssignAttackPlayerGoals xAttack(Brain());
        xPre.Update(0.0f);
        xGoals.Update(0.0f);
        xAttack.Update(0.0f);
        EXPECT_EQ(GoalOf(7), nullptr) << (iKind == 0 ? "in a vehicle" : "no living member");
        EXPECT_TRUE(m_xWorld.axMessages.empty());
    }
}

// Named goals: one reaches its squad over a more important passive goal
// that does not name it; a passive goal naming the squad gives way only to
// a smaller priority value; a non-passive goal never does.
TEST_F(AssignGoalsTest, NamedGoalsReplacePassiveGoalsAsTheirPriorityAllows)
{
    struct Case
    {
        char const* szWhat;
        int iCurrent;
        unsigned int uCurrentType;
        bool bCurrentNamesSquad;
        int iNamed;
        bool bTaken;
    };
    Case const axCases[] = {
        {"a more important goal that reached it by pre-assignment", 1, 1, false, 5, true},
        {"a named passive goal of a larger value", 9, 1, true, 5, true},
        {"a named passive goal of a smaller value", 1, 1, true, 5, false},
        {"a named passive goal of the same value", 5, 1, true, 5, false},
        {"a non-passive goal", 9, 25, false, 5, false},
    };
    for (Case const& rxCase : axCases)
    {
        TearDown();
        SetUp();
        AddSquad(7);
        ZT_AIGoal& rxCurrent = AddGoal(rxCase.iCurrent, rxCase.uCurrentType, 999, rxCase.bCurrentNamesSquad ? 999u : 7u,
                                       rxCase.bCurrentNamesSquad ? 7u : 999u);
        ZT_AIGoal& rxNamed = AddGoal(rxCase.iNamed, 1, 999, 999, 7);
        ZT_Behaviour_BTA_AssignGoals xNode(Brain());
        rxCurrent.AssignGoal(7);
        xNode.Update(0.0f);
        EXPECT_EQ(GoalOf(7) == &rxNamed, rxCase.bTaken) << rxCase.szWhat;
    }
}

// Free goals go to the nearest squads by their volumes, once each; goals
// without a volume, held or pre-assigned are passed over, squads holding
// non-passive goals take none, and a squad holding an active goal moves
// only to a more important one that does not name it, so a second update
// changes nothing.
TEST_F(AssignGoalsTest, FreeGoalsGoToTheNearestIdleSquads)
{
    AddSquad(7, Tolva_Vector_3(0.0f, 0.0f, 0.0f));
    AddSquad(8, Tolva_Vector_3(100.0f, 0.0f, 0.0f));
    AddSquad(9, Tolva_Vector_3(50.0f, 0.0f, 0.0f));
    AddSquad(10, Tolva_Vector_3(50.0f, 0.0f, 0.0f)).uAllegiance = 0x1234u; // the other side
    AddSquad(11, Tolva_Vector_3(10.0f, 0.0f, 0.0f));                        // holds a more important goal
    AddSquad(12, Tolva_Vector_3(200.0f, 0.0f, 0.0f));                       // holds a less important one
    AddSquad(13, Tolva_Vector_3(10.0f, 0.0f, 0.0f));                        // holds a minor goal naming it
    m_xWorld.axVolumes[301] = Tolva_Vector_3(90.0f, 0.0f, 0.0f);
    m_xWorld.axVolumes[302] = Tolva_Vector_3(10.0f, 0.0f, 0.0f);
    m_xWorld.axVolumes[303] = Tolva_Vector_3(11.0f, 0.0f, 0.0f);
    m_xWorld.axVolumes[304] = Tolva_Vector_3(190.0f, 0.0f, 0.0f);
    m_xWorld.axVolumes[305] = Tolva_Vector_3(900.0f, 0.0f, 0.0f);
    ZT_AIGoal& rxImportant = AddGoal(2, 1, 999, 999, 11);
    ZT_AIGoal& rxFar = AddGoal(10, 1, 301);
    ZT_AIGoal& rxNear = AddGoal(10, 1, 302);
    ZT_AIGoal& rxPreAssigned = AddGoal(10, 1, 303, 55);
    AddGoal(10, 1, 999); // no volume
    ZT_AIGoal& rxWide = AddGoal(10, 1, 304);
    ZT_AIGoal& rxMinor = AddGoal(20, 1, 305);
    ZT_AIGoal& rxAttack = AddGoal(3, 25, 999, 999, 9);
    ZT_AIGoal& rxNamedMinor = AddGoal(30, 1, 999, 999, 13);
    ZT_Behaviour_BTA_AssignGoals xNode(Brain());
    rxMinor.AssignGoal(12);
    xNode.Update(0.0f);
    EXPECT_EQ(GoalOf(7), &rxNear) << "the nearest volume";
    EXPECT_EQ(GoalOf(8), &rxFar) << "the nearer goal was taken by the squad before it";
    EXPECT_EQ(GoalOf(9), &rxAttack) << "its named non-passive goal, and no free goal over it";
    EXPECT_EQ(GoalOf(10), nullptr);
    EXPECT_EQ(GoalOf(11), &rxImportant) << "not moved to a less important goal";
    EXPECT_EQ(GoalOf(12), &rxWide) << "moved to a more important goal";
    EXPECT_TRUE(rxMinor.GetAssignedSquadGuids().empty());
    EXPECT_TRUE(rxPreAssigned.GetAssignedSquadGuids().empty());
    EXPECT_TRUE(ZT_Behaviour_BTA_AssignGoals::IsAssignedNonPassiveGoal(&rxAttack));
    EXPECT_FALSE(ZT_Behaviour_BTA_AssignGoals::IsAssignedNonPassiveGoal(&rxFar));

    xNode.Update(0.0f);
    for (auto const& [uSquad, pxGoal] : std::vector<std::pair<unsigned int, ZT_AIGoal*>>{
             {7, &rxNear}, {8, &rxFar}, {9, &rxAttack}, {11, &rxImportant}, {12, &rxWide}, {13, &rxNamedMinor}})
        EXPECT_EQ(GoalOf(uSquad), pxGoal) << "squad " << uSquad << " after the second update";
    EXPECT_TRUE(rxMinor.GetAssignedSquadGuids().empty()) << "the freed minor goal has no idle squad left";
}

// The records of 1036 and 1037 (and the attack-player node's, which the
// factory makes as the 1037 class) and the two nodes' saved states.
TEST_F(AssignGoalsTest, RecordsAndStatesReadTheirVersions)
{
    for (unsigned int const uType : {1036u, 1037u})
    {
        std::unique_ptr<Kovo_BehaviourParams> pxRecord(ZT_BehaviourTypes::CreateParams(uType, uType == 1037 ? 1038u : uType));
        ASSERT_TRUE(pxRecord);
        EXPECT_TRUE(pxRecord->IsBaseOrDerivativeOf(uType));
        EXPECT_EQ(pxRecord->GetBehaviourTypeID(), uType == 1037 ? 1038u : uType);
        Tolva_Chunk_Memory_Stream xOut(256);
        pxRecord->WriteToChunkStream(xOut);
        std::vector<unsigned char> const axWritten(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
        unsigned int uVersion = 0;
        std::memcpy(&uVersion, axWritten.data(), 4);
        EXPECT_EQ(uVersion, 1u);
        for (unsigned int const uRead : {0u, 1u, 2u})
        {
            std::vector<unsigned char> axBytes = axWritten;
            std::memcpy(axBytes.data(), &uRead, 4);
            Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(axBytes.data()), static_cast<unsigned int>(axBytes.size()));
            ZT_BehaviourParams_BTA_AssignGoals xRead;
            EXPECT_TRUE(xRead.ReadFromChunkStream(xIn)) << "version " << uRead;
            EXPECT_EQ(xIn.GetPosition(), uRead <= 1 ? axBytes.size() : 4u) << "a newer version reads its word only";
        }
        Tolva_Chunk_Memory_Stream xCut(static_cast<void const*>(axWritten.data()), 6u);
        ZT_BehaviourParams_BTA_AssignPreAssignedGoals xCutRecord;
        EXPECT_FALSE(xCutRecord.ReadFromChunkStream(xCut));
    }
    ZT_Behaviour_BTA_AssignGoals xNode(Brain());
    Tolva_Chunk_Memory_Stream xState(256);
    xNode.WriteToChunkStream(xState);
    Tolva_Chunk_Memory_Stream xStateIn(static_cast<void const*>(xState.GetBuffer()), xState.GetPosition());
    ZT_Behaviour_BTA_AssignGoals xRead(Brain());
    EXPECT_TRUE(xRead.ReadFromChunkStream(xStateIn));
    EXPECT_EQ(xStateIn.GetPosition(), xState.GetPosition());
    EXPECT_TRUE(xRead.GetHasMultithreadedUpdate());
}
} // namespace zt_team_goals_test
