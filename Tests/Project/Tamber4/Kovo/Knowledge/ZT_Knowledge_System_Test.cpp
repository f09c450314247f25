/*
 * Exercises how an actor's knowledge system chooses its best target, runs its line-of-sight jobs
 * and moves its state through chunk streams. A fake neighbour object, installed globally for the
 * length of a test, answers the queries about vision, squads and goal volumes, so a test sets the
 * fake's fields, calls an update and reads the chosen best back. The choice carries over from one
 * update to the next within a system object, which makes the order of updates inside a test part
 * of what it checks. The stream tests build records byte by byte and check both the values taken
 * up and how far the reader advanced.
 */
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_System.h"

#include "Project/Kovo/Core/Kovo_Brain.h"
#include "Project/Kovo/Knowledge/Kovo_Knowledge_System.h"
#include "Project/Tamber4/Kovo/Core/Kovo_Project_System.h"
#include "Project/Tamber4/Kovo/Core/ZT_Agent_LOS.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_Neighbours.h"
#include "Project/Kovo/Core/Kovo_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace zt_knowledge_system_test
{
using Facts = ZT_Knowledge_Neighbours::TargetFacts;
constexpr unsigned int kuOwner = 50;
constexpr unsigned int kuOwnAllegiance = 0x002DE7A1u;
// Needs only to differ from kuOwnAllegiance: a target with the owner's allegiance is never chosen.
constexpr unsigned int kuEnemy = 7;

class Owner : public Kovo_Brain_OwnerInterface
{
public:
    unsigned int GetOwnerGuid() const override { return kuOwner; }
};

// What the senses, squads and goal volumes would answer.
class Fake : public ZT_Knowledge_Neighbours
{
public:
    // This count bounds the index that GetVisionTarget accepts, and targets are handed out in list
    // order, which decides ties between equal scores.
    unsigned int GetNumVisionTargets() const override { return static_cast<unsigned int>(m_axTargets.size()); }
    bool GetVisionTarget(unsigned int u, unsigned int uObserver, Facts& rxOut) const override
    {
        // Answers for the owner alone, so a system that asked on behalf of another observer would
        // see no targets and the score checks would fail.
        if (u >= m_axTargets.size() || uObserver != kuOwner)
            return false;
        rxOut = m_axTargets[u];
        return true;
    }
    bool IsVisionTarget(unsigned int uGuid) const override
    {
        for (Facts const& rxTarget : m_axTargets)
            if (rxTarget.uGuid == uGuid)
                return true;
        return false;
    }
    bool GetOwnActor(unsigned int uGuid, unsigned int& ruAllegiance, Tolva_Vector_3& rxPosition) const override
    {
        // The owner stands at the origin. A target's x coordinate is therefore also its distance,
        // which keeps the expected scores easy to work out.
        ruAllegiance = kuOwnAllegiance;
        rxPosition = {};
        return uGuid == kuOwner;
    }
    bool FindPhysicalObjectClass(unsigned int uGuid, unsigned short& rusClass) const override
    {
        // The class is written even when the lookup fails, so a caller has to go by the return
        // value and not by the output.
        rusClass = 0x8001;
        return m_bOwnerObject && uGuid == kuOwner;
    }
    bool IsActor(unsigned int uGuid, bool& rbPlayer) const override
    {
        // Two answers come from one lookup: a guid absent from the map is no actor at all, while a
        // guid present with false is an actor that is not a player.
        auto const it = m_xActors.find(uGuid);
        rbPlayer = it != m_xActors.end() && it->second;
        return it != m_xActors.end();
    }
    bool GetEntityPosition(unsigned int uGuid, Tolva_Vector_3& rxOut, bool& rbVector) const override
    {
        // The position encodes the guid, so a test can tell whose position was used: guid 42
        // answers (42, 0, 0). Guids from 1000 up fail, which stands for an entity that no longer
        // exists, yet the output is still filled in.
        rxOut = Tolva_Vector_3(float(uGuid), 0.0f, 0.0f);
        rbVector = true;
        return uGuid < 1000;
    }
    bool GetSquad(unsigned int, SquadFacts& rxOut) const override
    {
        // The facts are copied out whatever the result; bExists alone decides whether the owner
        // counts as being in a squad.
        rxOut = m_xSquad;
        return m_xSquad.bExists;
    }
    // Writes back into the same facts that GetSquad returns, so a test can read which volume the
    // system stored and the next update sees it too.
    void SetSquadGoalVolume(unsigned int, unsigned int uVolume) override { m_xSquad.uGoalVolumeGuid = uVolume; }
    // The single volume exists only while it has actors, so filling m_axVolumeActors is all a test
    // needs to switch goal volumes on.
    unsigned int GetNumGoalVolumes() const override { return m_axVolumeActors.empty() ? 0u : 1u; }
    bool GetGoalVolume(unsigned int, unsigned int, unsigned int& ruGuid, bool& rbActive, bool& rbContains) const override
    {
        // Guid 77 must match the check in GetGoalVolumeActors, otherwise the volume would be
        // offered but its actors refused.
        ruGuid = 77;
        rbActive = rbContains = true;
        return true;
    }
    bool GetGoalVolumeActors(unsigned int uVolume, unsigned int, GoalVolumeActor* pxOut, unsigned int uMax,
                             unsigned int& ruCount) const override
    {
        // Set before the guid check, so a refused volume reports zero actors. Actors beyond uMax
        // are dropped silently and the call still succeeds.
        ruCount = 0;
        if (uVolume != 77)
            return false;
        for (GoalVolumeActor const& rxActor : m_axVolumeActors)
            if (ruCount < uMax)
                pxOut[ruCount++] = rxActor;
        return true;
    }

    std::vector<Facts> m_axTargets;
    std::vector<GoalVolumeActor> m_axVolumeActors;
    std::map<unsigned int, bool> m_xActors;   // guid -> is a player
    SquadFacts m_xSquad;
    // When false, the owner's physical object lookup fails, which is the condition under which no
    // line-of-sight job may be made.
    bool m_bOwnerObject = true;
};

// A hostile actor target seen this frame at a distance: sighting, last and
// unaided times all at the handled time.
Facts Seen(unsigned int uGuid, float fDistance, bool bVisibleNow = true)
{
    Facts xTarget;
    xTarget.uGuid = uGuid;
    xTarget.bActor = xTarget.bActive = true;
    xTarget.fHealth = 100.0f;
    xTarget.uAllegiance = kuEnemy;
    xTarget.bAwareSighting = true;
    xTarget.bCouldSeeNow = bVisibleNow;
    xTarget.xSightingPosition = Tolva_Vector_3(fDistance, 0.0f, 0.0f);
    // With the three times equal, the sighting has age 0. Tests make it older by moving only
    // fLastHandledTime: 40 against 5 gives an age of 35 s.
    xTarget.fLastSightingTime = xTarget.fLastUnaidedSightingTime = xTarget.fLastHandledTime = 5.0f;
    return xTarget;
}

// A living, active enemy with no counting sighting. Only bAwareSighting is cleared; the times and
// the visible-now flag stay set, so the "nothing known" case also shows that these earn no score
// by themselves.
Facts Hostile(unsigned int uGuid)
{
    Facts xTarget = Seen(uGuid, 0.0f);
    xTarget.bAwareSighting = false;
    return xTarget;
}

class ZT_Knowledge_SystemTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The fake goes in before a test body builds a knowledge system, and the shared record
        // storage must exist before anything reads a knowledge record.
        ZT_Knowledge_Neighbours::Install(&m_xFake);
        Kovo_Knowledge_System<ZT_Knowledge>::CreateStorage();
    }
    void TearDown() override
    {
        // The installed pointer refers to a fixture member, so it is cleared before the fixture is
        // destroyed. Systems local to a test body are already gone by now, and so never outlive
        // the storage.
        ZT_Knowledge_Neighbours::Install(nullptr);
        Kovo_Knowledge_System<ZT_Knowledge>::DestroyStorage();
    }
    // Scores one target alone. The system is built afresh on each call, so no previous best
    // carries a bonus from one case into the next. A target that was not chosen gives -1, which no
    // chosen target in the table scores.
    float ScoreOf(Facts const& rxTarget)
    {
        m_xFake.m_axTargets = {rxTarget};
        ZT_Knowledge_System_Actor xKnowledge(m_xBrain);
        xKnowledge.UpdateBestKnowledge();
        return xKnowledge.GetBestGuid() == rxTarget.uGuid ? xKnowledge.GetBestScore() : -1.0f;
    }

    Fake m_xFake;
    Owner m_xOwner;
    // Declared after m_xOwner because it takes its address: the owner is built first and destroyed
    // last.
    Kovo_Brain m_xBrain{&m_xOwner};
};

TEST_F(ZT_Knowledge_SystemTest, BestKnowledgeScoresByTheFirstSourceThatApplies)
{
    struct Case
    {
        char const* szWhat;
        Facts xTarget;
        float fScore;   // -1: never chosen
    };
    Facts xFar = Seen(1, 250.0f);
    Facts xNoUnaided = Seen(1, 0.0f);
    // A time of zero means there was no unaided sighting. Its age then counts as -1, so the
    // recency term becomes 100 * 31 / 30, slightly more than the 100 of a sighting made right now.
    xNoUnaided.fLastUnaidedSightingTime = 0.0f;
    Facts xOldUnseen = Seen(1, 10.0f, false);
    // The sighting is 35 s old and not visible now, so the recency term is gone and only 1000 plus
    // the distance term remains.
    xOldUnseen.fLastHandledTime = 40.0f;
    Facts xInvestigation = Hostile(1);
    xInvestigation.bInvestigation = true;
    xInvestigation.xInvestigationPosition = Tolva_Vector_3(100.0f, 0.0f, 0.0f);
    // Stamped now: an earlier test may have left the clock running.
    float const fNow = Tolva_Timers::GetLocalScaledTime();
    xInvestigation.fInvestigationTime = fNow;
    Facts xTimer = Hostile(1);
    xTimer.bTimer = true;
    // A lower progress scores higher: 0.5 gives 25, while 1.0, a timer just started, gives 5.
    xTimer.fTimerProgress = 0.5f;
    Facts xTimerStart = xTimer;
    xTimerStart.fTimerProgress = 1.0f;
    Facts xHeard = Hostile(1);
    xHeard.bHeard = true;
    xHeard.fSoundTime = fNow;
    Facts xDowned = Seen(1, 0.0f);
    // Both flags together rule the target out. With bIncapacitated alone, as in the next case, it
    // still scores, but over a shorter range.
    xDowned.bIncapacitated = xDowned.bDowned = true;
    Facts xIncapacitated = Seen(1, 20.0f);
    xIncapacitated.bIncapacitated = true;
    Facts xFriend = Seen(1, 0.0f);
    // The target is otherwise the best possible one, seen at 0 m, so only the matching allegiance
    // can explain why it is not chosen. The dead and inactive cases are built the same way.
    xFriend.uAllegiance = kuOwnAllegiance;
    Facts xDead = Seen(1, 0.0f);
    xDead.fHealth = 0.0f;
    Facts xInactive = Seen(1, 0.0f);
    xInactive.bActive = false;
    // The ordinary distance terms follow 300 * (1 - d / 200), never below 0: 0 m gives 300, 10 m
    // gives 285, 100 m gives 150 and 250 m gives nothing. A fresh visible sighting at 0 m is 1050
    // + 300 + 50 + 100 = 1500. At 20 m the ordinary term would be 270, but the incapacitated case
    // expects 15 because its range is only 30 m.
    Case const kaxCases[] = {
        {"seen unaided this frame at 0 m", Seen(1, 0.0f), 1500.0f},
        {"250 m away: no distance term", xFar, 1200.0f},
        {"no unaided sighting: its age is -1", xNoUnaided, 1050.0f + 300.0f + 50.0f + 100.0f * 31.0f / 30.0f},
        {"an old unseen sighting at 10 m", xOldUnseen, 1000.0f + 285.0f},
        {"the brain's investigation 100 m away", xInvestigation, 150.0f + 50.0f},
        {"a vision timer half way", xTimer, 25.0f},
        {"a vision timer just started", xTimerStart, 5.0f},
        {"a sound heard from it", xHeard, 300.0f + 50.0f + 0.1f},
        {"incapacitated 20 m away: a 30 m range", xIncapacitated, 1050.0f + 15.0f + 150.0f},
        {"nothing known", Hostile(1), -1.0f},
        {"downed and incapacitated", xDowned, -1.0f},
        {"of the brain's allegiance", xFriend, -1.0f},
        {"dead", xDead, -1.0f},
        {"inactive", xInactive, -1.0f},
    };
    for (Case const& rxCase : kaxCases)
    {
        SCOPED_TRACE(rxCase.szWhat);
        // A tolerance is needed because terms such as 100 * 31 / 30 have no exact float value.
        EXPECT_NEAR(ScoreOf(rxCase.xTarget), rxCase.fScore, 1e-3f);
    }
}

TEST_F(ZT_Knowledge_SystemTest, ChoiceBetweenTargetsFavoursSightingsAndThePreviousBest)
{
    ZT_Knowledge_System_Actor xKnowledge(m_xBrain);
    // A heard sound of B never beats a counting sighting of A, in either order.
    Facts xHeard = Hostile(2);
    xHeard.bHeard = true;
    // The sighting is listed second, so the sound is already the best candidate when the sighting
    // is weighed and has to be displaced.
    m_xFake.m_axTargets = {xHeard, Seen(1, 150.0f, false)};
    xKnowledge.UpdateBestKnowledge();
    EXPECT_EQ(xKnowledge.GetBestGuid(), 1u);
    // Position and time must come from the winner's sighting, not from the sound that was weighed
    // before it.
    EXPECT_EQ(xKnowledge.GetBestPosition().x, 150.0f);
    EXPECT_EQ(xKnowledge.GetBestTime(), 5.0f);

    // Equal newcomers: the earlier one wins, then the previous best keeps its
    // place (+20) when it comes later in the list.
    m_xFake.m_axTargets = {Seen(3, 10.0f), Seen(4, 10.0f)};
    xKnowledge.UpdateBestKnowledge();
    EXPECT_EQ(xKnowledge.GetBestGuid(), 3u);
    // Both would score 1485 at 10 m. Target 3 was the best of the update before, so it reaches
    // 1505 and wins although 4 is now met first.
    m_xFake.m_axTargets = {Seen(4, 10.0f), Seen(3, 10.0f)};
    xKnowledge.UpdateBestKnowledge();
    EXPECT_EQ(xKnowledge.GetBestGuid(), 3u);

    // A previous best that scores nothing keeps only a token while its last
    // known position is being validated, at its old position.
    Facts xLost = Hostile(3);
    // Without this state, a hostile about whom nothing is known would not be chosen at all.
    xLost.uLKPValidationState = 2;
    m_xFake.m_axTargets = {xLost};
    xKnowledge.UpdateBestKnowledge();
    EXPECT_EQ(xKnowledge.GetBestGuid(), 3u);
    EXPECT_NEAR(xKnowledge.GetBestScore(), 0.1f, 1e-6f);
    // The facts now hold a sighting position of 0, so 10 can only be the position remembered from
    // the earlier update.
    EXPECT_EQ(xKnowledge.GetBestPosition().x, 10.0f);
}

TEST_F(ZT_Knowledge_SystemTest, SquadsOverrideAndGoalVolumesCompete)
{
    ZT_Knowledge_System_Actor xKnowledge(m_xBrain);
    // A scripted target is the best whatever is seen, at the position it answers.
    m_xFake.m_xSquad.bExists = true;
    // The seen target scores 1500 in the table above, so choosing 42 shows that the scripted
    // target bypasses scoring instead of winning it.
    m_xFake.m_xSquad.uScriptedTarget = 42;
    m_xFake.m_axTargets = {Seen(1, 0.0f)};
    xKnowledge.UpdateBestKnowledge();
    EXPECT_EQ(xKnowledge.GetBestGuid(), 42u);
    EXPECT_EQ(xKnowledge.GetBestPosition().x, 42.0f);
    EXPECT_EQ(xKnowledge.GetBestScore(), 0.0f) << "nothing was scored";
    m_xFake.m_xSquad.uScriptedTarget = 4242;   // its entity is gone
    xKnowledge.UpdateBestKnowledge();
    EXPECT_EQ(xKnowledge.GetBestGuid(), 4242u);
    // The fake fills in x = 4242 but returns false. Reading 0 here shows that the system ignores
    // the output of a failed position query.
    EXPECT_EQ(xKnowledge.GetBestPosition().x, 0.0f);
    // Ends the scripted override, so that the goal-volume and vision targets below are scored
    // again.
    m_xFake.m_xSquad.uScriptedTarget = 999;

    // A goal-volume actor 10 m away scores 1140 + 285 = 1425: above an old
    // unseen sighting, below a fresh visible one.
    ZT_Knowledge_Neighbours::GoalVolumeActor xInVolume;
    xInVolume.uGuid = 9;
    xInVolume.bHasProjectBrain = xInVolume.bActive = xInVolume.bInside = true;
    xInVolume.fHealth = 50.0f;
    xInVolume.uAllegiance = kuEnemy;
    xInVolume.xPosition = Tolva_Vector_3(10.0f, 0.0f, 0.0f);
    m_xFake.m_axVolumeActors = {xInVolume};
    // Registers guid 9 as an actor that is not a player, which is what the fake answers when asked
    // about it.
    m_xFake.m_xActors[9] = false;
    Facts xOld = Seen(1, 10.0f, false);
    xOld.fLastHandledTime = 40.0f;
    m_xFake.m_axTargets = {xOld};
    xKnowledge.UpdateBestKnowledge();
    EXPECT_EQ(xKnowledge.GetBestGuid(), 9u);
    // The old sighting reaches only 1000 + 285 = 1285. Target 9 was not the best before this
    // update, so its score holds no bonus for a previous best.
    EXPECT_NEAR(xKnowledge.GetBestScore(), 1425.0f, 1e-3f);
    EXPECT_TRUE(xKnowledge.IsBestFromGoalVolume());
    EXPECT_EQ(m_xFake.m_xSquad.uGoalVolumeGuid, 77u) << "the squad remembers the volume";

    m_xFake.m_axTargets = {Seen(1, 0.0f)};
    xKnowledge.UpdateBestKnowledge();
    EXPECT_EQ(xKnowledge.GetBestGuid(), 1u);
    EXPECT_FALSE(xKnowledge.IsBestFromGoalVolume());
    // The volume is still offered, but once a seen target wins with 1500 against 1425 the squad's
    // stored volume is reset.
    EXPECT_EQ(m_xFake.m_xSquad.uGoalVolumeGuid, 999u);
}

TEST_F(ZT_Knowledge_SystemTest, LineOfSightJobsComeForNewActorTargetsAndGoWithTheirTargets)
{
    // The pending list is shared by the whole process. Requests left by other tests are applied
    // first, and the counts below are compared with a starting value instead of zero.
    Kovo_Project_System::ApplyDeferredAgentRequests();
    unsigned int const uPendingBefore = Kovo_Project_System::GetNumPendingAdds();
    {
        ZT_Knowledge_System_Actor xKnowledge(m_xBrain);
        // Guid 1 is a non-player actor and guid 2 a player. Only the first gets a job from an
        // update.
        m_xFake.m_xActors = {{1, false}, {2, true}};
        m_xFake.m_axTargets = {Seen(2, 0.0f)};
        xKnowledge.Update(0.3f);
        EXPECT_EQ(xKnowledge.GetNumLOSAgents(), 0u) << "a player's job comes through vision";
        m_xFake.m_axTargets = {Seen(1, 0.0f)};
        xKnowledge.Update(0.3f);
        ASSERT_NE(xKnowledge.GetLOSAgent(1), nullptr);
        EXPECT_EQ(xKnowledge.GetLOSAgent(1)->GetOwnerGuid(), kuOwner);
        // The update has already made a job for target 1, so this second request must leave both
        // the job count and the pending list as they are.
        xKnowledge.CreateLOSAgent(1);
        EXPECT_EQ(xKnowledge.GetNumLOSAgents(), 1u) << "one job per target";
        EXPECT_EQ(Kovo_Project_System::GetNumPendingAdds(), uPendingBefore + 1);

        // Target 1 leaves vision but stays the best non-player actor: kept
        // (the pruning runs before the best knowledge is chosen again).
        m_xFake.m_axTargets.clear();
        // Pruning sees target 1 as the best from the update before and keeps its job. The choice
        // that follows finds no target, so only the next update can remove the job.
        xKnowledge.Update(0.3f);
        EXPECT_EQ(xKnowledge.GetNumLOSAgents(), 1u);
        xKnowledge.Update(0.3f);
        EXPECT_EQ(xKnowledge.GetNumLOSAgents(), 0u) << "no longer the best: removed";
        EXPECT_EQ(Kovo_Project_System::GetNumPendingAdds(), uPendingBefore) << "a job still waiting goes at once";

        m_xFake.m_bOwnerObject = false;
        xKnowledge.CreateLOSAgent(5);
        EXPECT_EQ(xKnowledge.GetNumLOSAgents(), 0u) << "no owner object, no job";
        m_xFake.m_bOwnerObject = true;
        // Leaves one job held when the scope closes, so the check after the brace tests the
        // destructor and not the pruning.
        xKnowledge.CreateLOSAgent(6);
    }
    EXPECT_EQ(Kovo_Project_System::GetNumPendingAdds(), uPendingBefore) << "the system's end removes its jobs";
}

TEST_F(ZT_Knowledge_SystemTest, JobsTheAISystemsEndDeletedAreForgottenNotRemoved)
{
    // The system is started here so that its shutdown, further down, can delete the job while the
    // knowledge system is still alive.
    Kovo_System::Initialise();
    ZT_Knowledge_System_Actor xKnowledge(m_xBrain);
    xKnowledge.CreateLOSAgent(3);
    ASSERT_EQ(xKnowledge.GetNumLOSAgents(), 1u);
    Kovo_System::Shutdown();   // deletes the job with the lists
    // The knowledge system must notice that its job is gone. Counting, finding or removing it
    // through a stale pointer would touch deleted memory.
    EXPECT_EQ(xKnowledge.GetNumLOSAgents(), 0u);
    EXPECT_EQ(xKnowledge.GetLOSAgent(3), nullptr);
    xKnowledge.Update(0.3f);   // prunes nothing it no longer holds
    // An explicit shutdown after the AI system's own must also cope with having no jobs left to
    // remove.
    xKnowledge.Shutdown();
}

TEST_F(ZT_Knowledge_SystemTest, ClassificationAndPositionsOfAnEntity)
{
    ZT_Knowledge_System_Actor xKnowledge(m_xBrain);
    unsigned int uClass = 7;
    Tolva_Vector_3 xPosition, xEyes, xDirection;
    float fDistance = 1.0f;
    // The fake knows one physical object (the owner's), answering (guid, 0, 0).
    ASSERT_TRUE(xKnowledge.GetClassificationAndPositions(kuOwner, uClass, xPosition, xEyes, xDirection, fDistance));
    EXPECT_EQ(uClass, 0x8001u);
    EXPECT_EQ(xPosition.x, 50.0f);
    // Measured from the owner's own position at the origin to (50, 0, 0), which also makes the
    // direction (1, 0, 0).
    EXPECT_EQ(fDistance, 50.0f);
    EXPECT_EQ(xDirection.x, 1.0f);
    EXPECT_EQ(xEyes.x, 50.0f) << "no actor's eyes: the position";
    // The fake would give a position for 123, so the failure comes from the missing physical
    // object. The outputs are reset to zero instead of keeping the values of the previous call.
    EXPECT_FALSE(xKnowledge.GetClassificationAndPositions(123, uClass, xPosition, xEyes, xDirection, fDistance));
    EXPECT_EQ(uClass, 0u);
    EXPECT_EQ(fDistance, 0.0f);
}

// ---- Stream records ------------------------------------------------------------------

TEST_F(ZT_Knowledge_SystemTest, KnowledgeRecordRoundTripsAndReadsOlderVersions)
{
    ZT_Knowledge xWritten;
    // A high id, so that reading the record back has to raise the running id counter to at least
    // this value; otherwise a later record could be given the same id.
    xWritten.m_uID = 0x7000;
    xWritten.m_uTargetGuid = 12;
    xWritten.m_iSense = 1;
    xWritten.m_uSubType = 3;
    xWritten.m_fThirdTime = 2.5f;
    xWritten.m_xPosition = Tolva_Vector_3(1.0f, 2.0f, 3.0f);
    xWritten.m_xSecondaryPosition = Tolva_Vector_3(4.0f, 5.0f, 6.0f);
    xWritten.m_uKnowledgeState = 1;
    xWritten.m_uSecondRelatedGuid = 44;
    Tolva_Chunk_Memory_Stream xOut(256u);
    xWritten.WriteToChunkStream(xOut);
    {
        Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), xOut.GetPosition());
        ZT_Knowledge xRead;
        ASSERT_TRUE(xRead.ReadFromChunkStream(xIn));
        // The reader must stop exactly where the writer did, because further records may follow in
        // the same stream.
        EXPECT_EQ(xIn.GetPosition(), xOut.GetPosition());
        EXPECT_EQ(xRead.m_uTargetGuid, 12u);
        EXPECT_EQ(xRead.m_fThirdTime, 2.5f);
        EXPECT_EQ(xRead.m_xSecondaryPosition.y, 5.0f);
        EXPECT_EQ(xRead.m_uSecondRelatedGuid, 44u);
        EXPECT_GE(Kovo_Knowledge_System<ZT_Knowledge>::GetCurrentKnowledgeID(), 0x7000u) << "never reused";
    }
    // A version-0 record: the words up to the distance, four discarded bytes.
    Tolva_Chunk_Memory_Stream xOld(256u);
    // The order of the words is the format: version, id 5, target guid 12, and later sub-type 2.
    // The checks below show the sub-type, the position and the target guid being reused for fields
    // that version 0 lacks.
    xOld << 0u << 5u << 12u << 0u << 0 << 2u << 0.0f << 0.0f << Tolva_Vector_3(1.0f, 2.0f, 3.0f) << Tolva_Vector_3()
         << 0.0f << 123.0f;
    Tolva_Chunk_Memory_Stream xIn(xOld.GetBuffer(), xOld.GetPosition());
    ZT_Knowledge xRead;
    ASSERT_TRUE(xRead.ReadFromChunkStream(xIn));
    EXPECT_EQ(xIn.GetPosition(), xOld.GetPosition());
    EXPECT_EQ(xRead.m_fLastSeenStamp, 1e30f) << "version 0's stamp is discarded";
    EXPECT_EQ(xRead.m_uKnowledgeState, 2u) << "older records: the sub-type";
    EXPECT_EQ(xRead.m_xSecondaryPosition.z, 3.0f) << "older records: the position";
    EXPECT_EQ(xRead.m_uSecondRelatedGuid, 12u) << "older records: the target guid";
    EXPECT_EQ(xRead.m_uRelatedGuid, 999u);

    // Newer: the version word only. Cut short: false.
    Tolva_Chunk_Memory_Stream xNewer(16u);
    xNewer << 10u << 1u;
    Tolva_Chunk_Memory_Stream xNewerIn(xNewer.GetBuffer(), xNewer.GetPosition());
    EXPECT_TRUE(xRead.ReadFromChunkStream(xNewerIn));
    // An unknown newer version counts as success, and the word after the version is left unread.
    EXPECT_EQ(xNewerIn.GetPosition(), 4u);
    // Dropping three bytes ends the data inside the last word, so the reader has to detect a
    // partial value as well as a missing one.
    Tolva_Chunk_Memory_Stream xCut(xOut.GetBuffer(), xOut.GetPosition() - 3);
    EXPECT_FALSE(xRead.ReadFromChunkStream(xCut));
}

TEST_F(ZT_Knowledge_SystemTest, SystemRecordsReadWhatEachVersionHolds)
{
    ZT_Knowledge_System_Actor xActor(m_xBrain);
    ZT_Knowledge_System_SearchLight xLight(m_xBrain);
    ZT_Knowledge xKnowledge;
    Tolva_Chunk_Memory_Stream xKnowledgeRecord(128u);
    xKnowledge.WriteToChunkStream(xKnowledgeRecord);
    struct Case
    {
        char const* szWhat;
        ZT_Knowledge_System* pxSystem;
        std::vector<unsigned char> aucBytes;
        bool bOk;
        unsigned int uRead;
    };
    // Lays out each word with its low byte first, the order the stream reader expects: 0xAAAA
    // becomes AA AA 00 00.
    auto Words = [](std::initializer_list<unsigned int> xWords) {
        std::vector<unsigned char> aucOut;
        for (unsigned int uWord : xWords)
            for (unsigned int u = 0; u < 4; ++u)
                aucOut.push_back(static_cast<unsigned char>(uWord >> (8 * u)));
        return aucOut;
    };
    std::vector<unsigned char> aucOldWithKnowledge = Words({0});
    aucOldWithKnowledge.push_back(1);   // any
    aucOldWithKnowledge.push_back(1);   // a knowledge record follows
    unsigned char const* pucRecord = static_cast<unsigned char const*>(xKnowledgeRecord.GetBuffer());
    aucOldWithKnowledge.insert(aucOldWithKnowledge.end(), pucRecord, pucRecord + xKnowledgeRecord.GetPosition());
    std::vector<unsigned char> const aucPriority = Words({2, 7, 0, 999});
    aucOldWithKnowledge.insert(aucOldWithKnowledge.end(), aucPriority.begin(), aucPriority.end());
    std::vector<unsigned char> aucOldEmpty = Words({0});
    aucOldEmpty.push_back(0);
    std::vector<unsigned char> aucOldHearing = Words({0});
    aucOldHearing.insert(aucOldHearing.end(), {1, 0, 1});
    // A whole hearing sense record (the actor's word, version 1, two
    // factors, one knowledge record), then no knowledge and the priorities.
    std::vector<unsigned char> aucOldWithHearing = aucOldHearing;
    for (unsigned int uWord : {0u, 1u, 0x3F800000u, 0x3F000000u, 1u})
        for (unsigned int u = 0; u < 4; ++u)
            aucOldWithHearing.push_back(static_cast<unsigned char>(uWord >> (8 * u)));
    aucOldWithHearing.insert(aucOldWithHearing.end(), pucRecord, pucRecord + xKnowledgeRecord.GetPosition());
    aucOldWithHearing.push_back(0);
    aucOldWithHearing.insert(aucOldWithHearing.end(), aucPriority.begin(), aucPriority.end());
    // Version 2: the best knowledge (guid, place, time since, from a goal
    // volume, score), the second best and the secondary threat: 33 bytes.
    auto Best = [&Words](unsigned int uPlaceX, unsigned int uSince) {
        // Six words, one flag byte and three words make 24 + 1 + 12 = 37 bytes, version included.
        // The two parameters are float bit patterns, which lets a case insert a NaN or a huge
        // time.
        std::vector<unsigned char> aucOut = Words({2, 10000001u, uPlaceX, 0x3F000000u, 0xC0400000u, uSince});
        aucOut.push_back(1);
        std::vector<unsigned char> const aucRest = Words({0x40200000u, 999u, 998u});
        aucOut.insert(aucOut.end(), aucRest.begin(), aucRest.end());
        return aucOut;
    };
    std::vector<unsigned char> const aucBest = Best(0x3F800000u, 0x3ECCCCCDu);
    // The cases share xActor and xLight and run in order. Where a record ends in 0xAAAA, that word
    // is a sentinel: the expected position shows it was not consumed. For refused records uRead is
    // not compared.
    Case const kaxCases[] = {
        {"actor version 2: the best knowledge", &xActor, aucBest, true, 37},
        {"actor version 2, a place not a number", &xActor, Best(0x7FC00000u, 0x3ECCCCCDu), false, 0},
        {"actor version 2, found 2e6 s before", &xActor, Best(0x3F800000u, 0x49F42400u), false, 0},
        {"actor version 2 cut short", &xActor, std::vector<unsigned char>(aucBest.begin(), aucBest.end() - 1), false, 0},
        {"actor version 1: one word", &xActor, Words({1, 0xAAAA}), true, 4},
        {"actor version 0 without knowledge", &xActor, aucOldEmpty, true, 5},
        {"actor version 0 with a knowledge record", &xActor, aucOldWithKnowledge,
         true, static_cast<unsigned int>(aucOldWithKnowledge.size())},
        {"actor version 0 with a hearing record cut short", &xActor, aucOldHearing, false, 7},
        {"actor version 0 with a hearing record", &xActor, aucOldWithHearing, true,
         static_cast<unsigned int>(aucOldWithHearing.size())},
        {"actor version 0 cut short", &xActor, Words({0}), false, 4},
        {"base via search light: ignored word, version 1", &xLight, Words({5, 1, 0xAAAA}), true, 8},
        {"search light, base version 0 and its extra word", &xLight, Words({5, 0, 9, 0xAAAA}), true, 12},
    };
    for (Case const& rxCase : kaxCases)
    {
        SCOPED_TRACE(rxCase.szWhat);
        Tolva_Chunk_Memory_Stream xIn(rxCase.aucBytes.data(), static_cast<unsigned int>(rxCase.aucBytes.size()));
        EXPECT_EQ(rxCase.pxSystem->ReadFromChunkStream(xIn), rxCase.bOk);
        if (rxCase.bOk)
        {
            EXPECT_EQ(xIn.GetPosition(), rxCase.uRead);
        }
    }
    // xActor is still alive here, so the records must have been released during reading and not by
    // its destructor.
    EXPECT_EQ(Kovo_Knowledge_System<ZT_Knowledge>::GetNumKnowledgeInUse(), 0u) << "the old record went back";
    // A version 2 record's best is taken up as read (a brain that does not
    // resume names it on), and written again as it was read.
    ZT_Knowledge_System_Actor xReadBest(m_xBrain);
    Tolva_Chunk_Memory_Stream xBestIn(aucBest.data(), static_cast<unsigned int>(aucBest.size()));
    ASSERT_TRUE(xReadBest.ReadFromChunkStream(xBestIn));
    EXPECT_EQ(xReadBest.GetBestGuid(), 10000001u);
    EXPECT_EQ(xReadBest.GetBestPosition().z, -3.0f);
    EXPECT_TRUE(xReadBest.IsBestFromGoalVolume());
    EXPECT_EQ(xReadBest.GetSecondaryThreat(), 998u);
    Tolva_Chunk_Memory_Stream xBestOut(64u);
    xReadBest.WriteToChunkStream(xBestOut);
    ASSERT_EQ(xBestOut.GetPosition(), aucBest.size());
    unsigned char const* const pucBestOut = static_cast<unsigned char const*>(xBestOut.GetBuffer());
    // The first 16 bytes are the version, the guid and the x and y of the place; the bytes after
    // them are covered here only by the size check above.
    EXPECT_EQ(std::vector<unsigned char>(pucBestOut, pucBestOut + 16), std::vector<unsigned char>(aucBest.begin(), aucBest.begin() + 16));
    Tolva_Chunk_Memory_Stream xOut(64u);
    xActor.WriteToChunkStream(xOut);
    xLight.WriteToChunkStream(xOut);
    // The actor writes 37 bytes and the search light two words, 37 + 8 = 45.
    EXPECT_EQ(xOut.GetPosition(), 45u) << "actor: 2 and its best knowledge; search light: 0 then the base's 1";
}
} // namespace zt_knowledge_system_test
