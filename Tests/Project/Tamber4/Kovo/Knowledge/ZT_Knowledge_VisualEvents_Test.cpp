// Visual event tests: who becomes a candidate, one candidate a frame in
// reverse order, light, blocked views and what a clear view is heard as;
// and the vision queries with no targets.
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_VisualEvents.h"

#include "Project/Kovo/Core/Kovo_Brain.h"
#include "Project/Kovo/Knowledge/Kovo_Knowledge_System.h"
#include "Project/Tamber4/Kovo/Core/ZT_Collection_ProxyEntityTable.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_Hearing.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_RelocationData.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_System.h"
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace zt_knowledge_visual_events_test
{
using V = ZT_Knowledge_Vision;
using Actor = ZT_VisualEventNeighbours::Actor;

// Actors by guid (table order is guid order), their light, and walls: a
// view from an eye whose x is 9 is blocked.
class World : public ZT_VisualEventNeighbours
{
public:
    void GetActors(std::vector<Actor>& raxActors) override
    {
        raxActors.clear();
        for (auto const& rxPair : m_xActors)
            raxActors.push_back(rxPair.second);
    }
    // A guid without an actor gives false and leaves rxActor as it was; the tests use this with
    // 7777 as an instigator who isn't there.
    bool FindActor(unsigned int uGuid, Actor& rxActor) override
    {
        auto const it = m_xActors.find(uGuid);
        if (it == m_xActors.end())
            return false;
        rxActor = it->second;
        return true;
    }
    // Light exists only for guids a test has put in m_xLight; for others the call fails and
    // rfLight keeps the caller's value.
    bool RefreshLightValue(unsigned int uGuid, float& rfLight) override
    {
        auto const it = m_xLight.find(uGuid);
        if (it == m_xLight.end())
            return false;
        rfLight = it->second;
        return true;
    }
    // The length is stored before the answer is given, so m_afRays counts blocked rays as well as
    // clear ones, in the order they were asked for. Only the eye's x decides the result; the far
    // end and the guid play no part.
    bool IsViewClear(Tolva_Vector_3 const& rxFrom, Tolva_Vector_3 const&, float fLength, unsigned int) override
    {
        m_afRays.push_back(fLength);
        return rxFrom.x != 9.0f;
    }
    // Eyes and position are the same point, so distances and angles in the tests can be worked out
    // from one vector. The returned reference stays valid while more actors are added, because
    // std::map doesn't move its elements. Adding a guid again overwrites the fields set here.
    Actor& Add(unsigned int uGuid, unsigned int uAllegiance, Tolva_Vector_3 const& rxAt, Tolva_Vector_3 const& rxForward)
    {
        Actor& rxActor = m_xActors[uGuid];
        rxActor.uGuid = uGuid;
        rxActor.uAllegiance = uAllegiance;
        rxActor.xPosition = rxAt;
        rxActor.xEyes = rxAt;
        rxActor.xForward = rxForward;
        rxActor.fHealth = 100.0f;
        rxActor.bActive = rxActor.bBrain = true;
        return rxActor;
    }
    std::map<unsigned int, Actor> m_xActors;
    std::map<unsigned int, float> m_xLight;
    std::vector<float> m_afRays;
};

// Players are 9000 and up (for hearing).
class Players : public ZT_Knowledge_HearingNeighbours
{
public:
    unsigned int GetPlayerGuidFromSourceGuid(unsigned int uGuid) override { return uGuid >= 9000 ? uGuid : 999; }
    void ResolvePosition(Tolva_Vector_3&) override {}
    unsigned int GetSquadGuid(unsigned int) override { return 999; }
    void OnSoundHeard(unsigned int) override {}
    unsigned int GetBestThreatLKPState(unsigned int) override { return 0; }
};

class ZT_Knowledge_VisualEventsTest : public ::testing::Test
{
protected:
    // The installed neighbours are pointers to members of this fixture, and the event tests,
    // sounds and proxy records are shared between tests, so each test starts by emptying them.
    void SetUp() override
    {
        Kovo_Knowledge_System<ZT_Knowledge>::CreateStorage();
        ZT_VisualEventNeighbours::Install(&m_xWorld);
        ZT_Knowledge_HearingNeighbours::Install(&m_xPlayers);
        ZT_Collection_ProxyEntityTable::Get().Reset();
        ZT_Knowledge_Hearing::Get().Reset();
        V::ClearVisualEventTests();
        Tolva_TimersTestAccess::SetLocalScaledTime(10.0f);
        // The player who shoots, at the origin.
        m_xWorld.Add(9001, 2, Tolva_Vector_3(0, 0, 0), Tolva_Vector_3(0, 0, 1));
    }
    // Runs before the fixture's members are destroyed, so the neighbours are uninstalled while
    // m_xWorld and m_xPlayers still exist. Without that, the installed pointers would dangle after
    // the test.
    void TearDown() override
    {
        V::ClearVisualEventTests();
        ZT_Knowledge_Hearing::Get().Reset();
        ZT_Collection_ProxyEntityTable::Get().Reset();
        ZT_VisualEventNeighbours::Install(nullptr);
        ZT_Knowledge_HearingNeighbours::Install(nullptr);
        Tolva_TimersTestAccess::SetLocalScaledTime(0.0f);
    }
    // A soldier with the default settings (no vision blueprint) in the
    // snapshot, standing at x on the z axis' side, looking along forward.
    Actor& Soldier(unsigned int uGuid, Tolva_Vector_3 const& rxAt, Tolva_Vector_3 const& rxForward)
    {
        ZT_Collection_ProxyEntityTable& rxTable = ZT_Collection_ProxyEntityTable::Get();
        ZT_ProxyEntityData* const pxRecord = rxTable.AllocateProxyEntityData();
        pxRecord->m_uGuid = uGuid;
        pxRecord->m_usClassID = 0x8001;
        pxRecord->m_uAllegiance = 1;
        pxRecord->m_xPosition = rxAt;
        pxRecord->m_pxKnowledgeSystem = &m_xKnowledge;
        rxTable.Publish(*pxRecord);
        return m_xWorld.Add(uGuid, 1, rxAt, rxForward);
    }
    // Reads the test at index 0 only, which is why the loops clear the tests before registering
    // the next one. An empty result means either no test or a test without candidates.
    static std::vector<unsigned int> Candidates()
    {
        V::VisualEventTest const* const pxTest = V::GetVisualEventTest(0);
        return pxTest ? pxTest->auCandidates : std::vector<unsigned int>{};
    }
    static bool Heard(unsigned int uGuid, unsigned int uType)
    {
        ZT_Knowledge_Hearing::SoundData const* const pxSound =
            ZT_Knowledge_Hearing::Get().GetMostRecentSoundForEntityByType(uGuid, uType);
        return pxSound != nullptr;
    }

    World m_xWorld;
    Players m_xPlayers;
    Kovo_Brain m_xBrain;
    // Built from m_xBrain, so it must stay declared after it: members are initialised in order of
    // declaration.
    ZT_Knowledge_System_Actor m_xKnowledge{m_xBrain};
};

TEST_F(ZT_Knowledge_VisualEventsTest, CandidatesFaceTheEventWithinTheirDistance)
{
    Tolva_Vector_3 const xAt(0, 0, 0);
    Soldier(20, Tolva_Vector_3(0, 0, -60), Tolva_Vector_3(0, 0, 1));    // facing it, 60 m: explosion range 70
    Soldier(21, Tolva_Vector_3(0, 0, -60), Tolva_Vector_3(0, 0, -1));   // back to it
    Soldier(22, Tolva_Vector_3(0, 0, -80), Tolva_Vector_3(0, 0, 1));    // too far for an explosion
    Soldier(23, Tolva_Vector_3(60, 0, 0), Tolva_Vector_3(-0.7071f, 0, -0.7071f));   // 45 degrees off: an explosion's 40 misses, a large one's 60 not
    // This soldier and the next two stand 10 m away and face the event, well inside the
    // explosion's limits, so only the one field changed on each can keep them out.
    Soldier(24, Tolva_Vector_3(0, 0, -10), Tolva_Vector_3(0, 0, 1)).fHealth = 0.0f;
    Soldier(25, Tolva_Vector_3(0, 0, -10), Tolva_Vector_3(0, 0, 1)).bExcluded = true;
    Soldier(26, Tolva_Vector_3(0, 0, -10), Tolva_Vector_3(0, 0, 1)).uAllegiance = 2;   // the instigator's side
    struct Case
    {
        unsigned int uKind;
        std::vector<unsigned int> auCandidates;
    };
    // Kind 3 is the explosion and kind 4 the large one, which also takes in 22 at 80 m and 23 at
    // 45 degrees. For kind 0 the list is empty: the living enemies that aren't excluded are all 60
    // m or more away.
    for (Case const& rxCase : {Case{3, {20}}, Case{4, {20, 22, 23}}, Case{0, {}}})
    {
        SCOPED_TRACE(rxCase.uKind);
        V::ClearVisualEventTests();
        V::RegisterVisualEventTest(999, 9001, xAt, rxCase.uKind);
        EXPECT_EQ(Candidates(), rxCase.auCandidates);
    }
    // Without the instigator as a server actor nobody is a candidate.
    V::RegisterVisualEventTest(999, 7777, xAt, 3);
    EXPECT_TRUE(Candidates().empty());
    // The test from the loop's last case is still registered, so the one just added makes two; a
    // single update then removes both.
    ASSERT_EQ(V::GetNumVisualEventTests(), 2u);
    V::UpdateVisualEventTests();
    EXPECT_EQ(V::GetNumVisualEventTests(), 0u) << "tests without candidates go at their first step";
}

TEST_F(ZT_Knowledge_VisualEventsTest, DarknessCutsAnEnemyHitsDistanceToAQuarter)
{
    Soldier(20, Tolva_Vector_3(0, 0, -2.4f), Tolva_Vector_3(0, 0, 1));
    Soldier(21, Tolva_Vector_3(0, 0, -2.6f), Tolva_Vector_3(0, 0, 1));
    Soldier(22, Tolva_Vector_3(0, 0, -9.9f), Tolva_Vector_3(0, 0, 1));
    // Added to the world directly, so it has no proxy record. Its guid is the one the event names
    // as victim, and the light is looked up under it.
    m_xWorld.Add(30, 2, Tolva_Vector_3(0, 0, 0), Tolva_Vector_3(0, 0, 1));   // the victim, on the player's side
    struct Case
    {
        float fLight;
        std::vector<unsigned int> auCandidates;
    };
    // In full darkness the limit falls between 2.4 m and 2.6 m, a quarter of about 10 m. At two
    // thirds light the soldier at 9.9 m is still in, and at 0.4 the limit lies somewhere between
    // 2.6 m and 9.9 m.
    for (Case const& rxCase : {Case{0.0f, {20}}, Case{2.0f / 3.0f, {20, 21, 22}}, Case{0.4f, {20, 21}}})
    {
        SCOPED_TRACE(rxCase.fLight);
        // The light has to be set before the event is registered, since the candidates are already
        // chosen when that call returns.
        m_xWorld.m_xLight[30] = rxCase.fLight;
        V::ClearVisualEventTests();
        V::RegisterVisualEventTest(30, 9001, Tolva_Vector_3(0, 0, 0), 0);
        EXPECT_EQ(Candidates(), rxCase.auCandidates);
    }
}

TEST_F(ZT_Knowledge_VisualEventsTest, CandidatesAreTriedOneAFrameInReverseAndAClearViewIsHeard)
{
    Soldier(20, Tolva_Vector_3(0, 0, -5), Tolva_Vector_3(0, 0, 1));
    // Standing at x = 9 makes the world block this view. The forward vector points at the origin,
    // so the soldier still qualifies as a candidate and fails only at the ray.
    Soldier(21, Tolva_Vector_3(9, 0, -5), Tolva_Vector_3(-9, 0, 5).GetNormalised());   // behind a wall
    Soldier(22, Tolva_Vector_3(0, 0, -0.1f), Tolva_Vector_3(0, 0, 1));   // nearer than the ray's margin
    V::RegisterVisualEventTest(999, 9001, Tolva_Vector_3(0, 0, 0), 5);
    ASSERT_EQ(Candidates(), (std::vector<unsigned int>{20, 21, 22}));
    std::vector<bool> abHeard;
    // Each step uses up one candidate: 22 first, without a ray, then 21, then 20. The check before
    // each update shows that the test lasts until its last candidate has been tried.
    for (unsigned int uStep = 0; uStep < 3; ++uStep)
    {
        ASSERT_EQ(V::GetNumVisualEventTests(), 1u) << uStep;
        V::UpdateVisualEventTests();
    }
    EXPECT_EQ(V::GetNumVisualEventTests(), 0u) << "finished at the third step";
    EXPECT_EQ(m_xWorld.m_afRays.size(), 2u) << "no ray for the event under the margin";
    // Index 0 holds the blocked ray of 21, about 10.05 m long; index 1 is that of 20, 5 m less the
    // 0.25 m margin.
    EXPECT_FLOAT_EQ(m_xWorld.m_afRays[1], 4.75f) << "the last found is tried first; the ray stops 0.25 m short";
    EXPECT_TRUE(Heard(22, 0x10005)) << "a grenade is heard as one";
    EXPECT_FALSE(Heard(21, 0x10005)) << "the wall blocks the view";
    EXPECT_TRUE(Heard(20, 0x10005));
}

TEST_F(ZT_Knowledge_VisualEventsTest, TheVisionQueriesOverThePlayerTargets)
{
    V::Reset();
    ZT_Collection_ProxyEntityTable& rxTable = ZT_Collection_ProxyEntityTable::Get();
    ZT_ProxyEntityData* const pxPlayer = rxTable.AllocateProxyEntityData();
    pxPlayer->m_uGuid = 9001;
    pxPlayer->m_uFlags = ZT_ProxyEntityData::kuFlagPlayer;
    rxTable.Publish(*pxPlayer);
    V::RegisterTarget(9001);
    V* const pxTarget = V::Find(9001);
    ASSERT_NE(pxTarget, nullptr);
    pxTarget->AddVisionTimer(20, V::TIMER_ROUSING);
    EXPECT_FALSE(V::CanAISeePlayer(20, true)) << "rousing alone is not seeing when it is ignored";
    EXPECT_TRUE(V::CanAISeePlayer(20, false));
    EXPECT_FALSE(V::CanAISeePlayer(21, false));
    // The rousing timer is taken away first, so the reacquiring timer alone accounts for the next
    // two answers.
    pxTarget->RemoveVisionTimer(20);
    pxTarget->AddVisionTimer(20, V::TIMER_REACQUIRING);
    EXPECT_TRUE(V::CanAISeePlayer(20, true));
    EXPECT_TRUE(V::CanAnyAISeePlayer());
    // With no timer left, what follows depends on the sighting record alone.
    pxTarget->RemoveVisionTimer(20);
    // A sighting at 5 s, handled until 5.5 s: aware within a second of it.
    V::SightingKnowledge* const pxSighting = pxTarget->AllocateSightingKnowledge(20);
    ASSERT_NE(pxSighting, nullptr);
    pxSighting->fLastSightingTime = 5.0f;
    // Awareness compares the two stamps with each other: 0.5 s and exactly 1 s apart count, 1.5 s
    // doesn't. The clock stands at 10 s throughout, so the sighting's age against it isn't what
    // decides.
    for (float fHandled : {5.5f, 6.0f, 6.5f})
    {
        pxSighting->fLastHandledTime = fHandled;
        EXPECT_EQ(V::IsAnyAIAwareOfPlayer(), fHandled <= 6.0f) << fHandled;
    }
    EXPECT_FALSE(V::CanAnyAISeePlayer()) << "no unaided sighting";
    // The loop left the handled time at 6.5 s. An unaided sighting with that same stamp counts as
    // seeing the player, though the sighting at 5 s is too old for awareness.
    pxSighting->fLastUnaidedSightingTime = pxSighting->fLastHandledTime;
    EXPECT_TRUE(V::CanAnyAISeePlayer());
    EXPECT_TRUE(V::CanAISeePlayer(20, true));
    pxTarget->GetRelocationData().m_eState = LKP_STATE_TRIANGULATED;
    EXPECT_TRUE(V::IsAnyPlayerLKPStateEqualOrAbove(LKP_STATE_TRIANGULATED));
    EXPECT_FALSE(V::IsAnyPlayerLKPStateEqualOrAbove(LKP_STATE_COMBAT));
    pxTarget->GetRelocationData().m_fDetectionRatio = 0.5f;
    EXPECT_FALSE(V::AreAllLKPsValidated());
    // TearDown doesn't reset the vision targets, so the test drops its own player here.
    V::Reset();
}

// With no targets, the queries that ask for any match are false, even for a state threshold of 0,
// while the one that asks about all LKPs is true because nothing contradicts it.
TEST_F(ZT_Knowledge_VisualEventsTest, QueriesWithoutTargets)
{
    V::Reset();
    EXPECT_FALSE(V::CanAISeePlayer(20, false));
    EXPECT_FALSE(V::CanAnyAISeePlayer());
    EXPECT_FALSE(V::IsAnyAIAwareOfPlayer());
    EXPECT_FALSE(V::IsAnyPlayerLKPStateEqualOrAbove(0));
    EXPECT_TRUE(V::AreAllLKPsValidated());
}
} // namespace zt_knowledge_visual_events_test
