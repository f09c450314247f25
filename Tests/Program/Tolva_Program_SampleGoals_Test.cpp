// The builder's sample goals (the goal list a team's record carries), read
// back by the game's goal reader as the team reads them.
#include "Project/Tamber4/Game/Independent/Entity/Intangible/ZT_AIGoal.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tools/ContentBuilder/tamber4_ai_organisation_samples.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

TEST(Tolva_Program_SampleGoals, TheSampleGoalsReadAsTheTeamReadsThem)
{
    namespace S = Tamber4_AIOrganisationSamples;
    Tolva_Chunk_Memory_Stream xOut(512u);
    S::WriteGoals(xOut, 5700u);
    unsigned int const uSize = xOut.GetPosition();
    Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), uSize);
    Tolva_RecordReader xReader(xIn);
    unsigned int uCount = 0;
    ASSERT_TRUE(xReader.Read(uCount));
    ASSERT_EQ(uCount, S::kuGoals);
    std::vector<std::unique_ptr<ZT_AIGoal>> apxGoals;
    for (unsigned int u = 0; u < uCount; ++u)
    {
        apxGoals.push_back(std::make_unique<ZT_AIGoal>(5700u));
        ASSERT_TRUE(apxGoals.back()->ReadFromRecord(xReader)) << u;
        EXPECT_EQ(apxGoals.back()->GetGoalId(), S::kaiGoalIds[u]);
        EXPECT_EQ(apxGoals.back()->GetTeamGuid(), 5700u);
        for (unsigned int s = 0; s < apxGoals.back()->GetNumStates(); ++s)
        {
            ZT_GoalState const* const pxState = apxGoals.back()->GetState(s);
            EXPECT_EQ(pxState->uBehaviourTreeHash, ZT_AIGoal::GetDefaultBTHashID(pxState->uGoalType)) << "the type's default tree";
        }
    }
    EXPECT_EQ(xReader.GetPosition(), uSize) << "every byte is the goals'";
    EXPECT_EQ(apxGoals[0]->GetGoalType(), ZT_AIGoal::ZT_AI_GOAL_DEFEND_LOCATION);
    EXPECT_EQ(apxGoals[1]->GetGoalType(), ZT_AIGoal::ZT_AI_GOAL_SEARCH);
    EXPECT_EQ(apxGoals[1]->GetNumStates(), 2u);
    EXPECT_EQ(apxGoals[1]->GetNextStateNumber(), 3u);
    // The patrol goal starts in its state of no type, over the patrolling
    // squad's volume; its second state is the location its tree patrols,
    // its third the search the squad's alert turns to.
    namespace P = Tamber4_SquadPatrolSamples;
    EXPECT_EQ(apxGoals[2]->GetGoalType(), ZT_AIGoal::ZT_AI_GOAL_NO_TYPE);
    ASSERT_EQ(apxGoals[2]->GetNumStates(), 3u);
    EXPECT_EQ(apxGoals[2]->GetState(0)->uGoalVolumeGuid, P::kuGoalVolumeGuid);
    EXPECT_EQ(apxGoals[2]->GetState(1)->iStateId, P::kiPatrolStateId);
    EXPECT_EQ(apxGoals[2]->GetState(1)->uGoalType, P::kuGoalStateType);
    EXPECT_EQ(apxGoals[2]->GetState(1)->uGoalVolumeGuid, P::kuGoalVolumeGuid);
    EXPECT_EQ(apxGoals[2]->GetState(1)->uBehaviourTreeHash, Tolva_GetHashID(P::kszGoalTree));
    EXPECT_EQ(apxGoals[2]->GetState(2)->iStateId, P::kiSearchStateId);
    EXPECT_EQ(apxGoals[2]->GetState(2)->uGoalType, ZT_AIGoal::ZT_AI_GOAL_SEARCH);
    ZT_AIGoal::Test_Reset();
}
