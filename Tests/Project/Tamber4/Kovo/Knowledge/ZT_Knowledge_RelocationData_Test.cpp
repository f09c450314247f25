/*
 * Checks the record that decides how well a target's last known position is known, from single
 * detections up to the effects on squads, HUD and player info. Detections are buffered by
 * RegisterDetection, folded into ratios and a state by UpdateValidationStateFromBufferedData, and
 * the resulting notices wait until ApplyNotices hands them to the installed neighbours.
 * ThreadedUpdate adds the effects of time, and Update measures how far the target has moved. The
 * first fixtures answer the record's questions from test doubles, the later ones from real
 * entities and a frame snapshot. Neighbours, clock, settings and the flag that any player has an
 * LKP are shared by the process, so fixtures put them back.
 */
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_RelocationData.h"

#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Squad/ZT_Behaviour_BTA_SquadSurprise.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/ZT_Brain_Squad.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_Vision.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_Difficulty.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Entity/Intangible/ZT_ServerEntity_Squad.h"
#include "Project/Tamber4/Game/Independent/Entity/Intangible/ZT_ServerEntity_Team.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_HUD_AI_State_Manager.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ServerEntity_PlayerInfo.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ClientEntity_PlayerInfo.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_PlayerInfo_Messages.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_AI_State.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Tests/Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_PlayerInfoTestSupport.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_DamageNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Message_Actor_ClientUpdate.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_ServerEntity_PhysicalObject.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/ZT_Brain_Team.h"
#include "Project/Tamber4/Kovo/Core/Reactions/ZT_AIReaction.h"
#include "Tests/Project/Tamber4/Game/Independent/Core/ZT_TestBlueprints.h"
#include "Tests/Tolva/Independent/AI/Tolva_TestWaypointGrid.h"
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tests/Tolva/Independent/Entity/Triggers/Tolva_TriggerTestSupport.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

namespace zt_knowledge_relocation_test
{
using R = ZT_Knowledge_RelocationData;
using N = ZT_Knowledge_RelocationNeighbours;

class World : public N
{
public:
    // An unknown guid answers with default facts, and find keeps the question from creating a
    // soldier. The target guid is ignored, so each NPC has one known state whatever the target.
    NPCFacts GetNPC(unsigned int uNPC, unsigned int) override
    {
        auto it = m_xNPCs.find(uNPC);
        return it == m_xNPCs.end() ? NPCFacts() : it->second;
    }
    bool IsSurvival() override { return m_bSurvival; }
    bool ShouldEscalateToCombatNow(ZT_LKP_CauseSet const& rxCauses) override
    {
        // The survival rule of the tests: some cause outside the set that never escalates.
        for (unsigned int u = 0; u < LKP_CAUSE_COUNT; ++u)
            if (rxCauses.Test(u) && !R::s_xSurvivalDontEscalateEventsBitset.Test(u))
                return true;
        // Also reached with an empty set: without causes nothing escalates.
        return false;
    }
    bool HasGermanTeam() override { return true; }
    LKPFacts DescribeLKP(unsigned int, Tolva_Vector_3 const& rxPosition) override
    {
        LKPFacts xFacts;
        // Stance 2 and attractor 77 are marker values. Tests look for them in the record to see
        // that a fold-in has taken over this description, and that saving and loading has kept it.
        xFacts.iStance = 2;
        xFacts.uTraversalAttractor = 77;
        xFacts.xResolved = rxPosition;
        xFacts.bResolved = true;
        return xFacts;
    }
    void OnNotice(unsigned int, R::Notice const& rxNotice) override { m_axNotices.push_back(rxNotice); }

    // Adds or changes a living actor with a brain. The known state is left alone, so callers set
    // it through the returned reference, which stays valid when more soldiers are added because a
    // std::map does not move its elements. A squad of 999 means none, as the lone soldiers of the
    // tests show.
    NPCFacts& Soldier(unsigned int uGuid, unsigned int uSquad = 999)
    {
        NPCFacts& rx = m_xNPCs[uGuid];
        rx.bExists = rx.bAlive = rx.bActor = rx.bHasBrain = true;
        rx.uSquadGuid = uSquad;
        return rx;
    }
    unsigned int Count(R::NoticeKind eKind) const
    {
        unsigned int u = 0;
        for (R::Notice const& rx : m_axNotices)
            u += rx.eKind == eKind;
        return u;
    }

    std::map<unsigned int, NPCFacts> m_xNPCs;
    bool m_bSurvival = false;
    std::vector<R::Notice> m_axNotices;
};

class ZT_Knowledge_RelocationDataTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The neighbours are installed and the clock set before the reset, so the record starts
        // with this test's World and time in place. The target guid is written afterwards, when
        // the reset can no longer touch it.
        N::Install(&m_xWorld);
        Tolva_TimersTestAccess::SetLocalScaledTime(100.0f);
        m_xRecord.ResetThis();
        m_xRecord.m_uTargetGuid = 5;
    }
    void TearDown() override
    {
        N::Install(nullptr);
        // A fold-in raises this static flag, and it would stay raised for the next test.
        R::SetAnyPlayerHasLKP(false);
        Tolva_TimersTestAccess::SetLocalScaledTime(0.0f);
    }
    static void At(float fTime) { Tolva_TimersTestAccess::SetLocalScaledTime(fTime); }
    // Both halves of a frame in their required order: the fold-in only queues notices, and nothing
    // reaches the World until they are applied.
    void FoldAndApply()
    {
        m_xRecord.UpdateValidationStateFromBufferedData();
        m_xRecord.ApplyNotices();
    }
    World m_xWorld;
    R m_xRecord;
};

// Each expected set is built from a list of cause numbers and compared whole, so a missing member
// fails just as an extra one does. The highest number is 26, so one 32-bit word is enough, and
// that word is printed when a set differs.
TEST_F(ZT_Knowledge_RelocationDataTest, CauseSetsHoldTheirMembers)
{
    struct Case
    {
        ZT_LKP_CauseSet const* pxSet;
        std::vector<unsigned int> auMembers;
    };
    Case const axCases[] = {
        {&R::s_xHideEventsBitset, {0, 1, 2, 3, 4, 6, 7, 8, 9, 12, 14, 16, 18, 22, 24, 26}},
        {&R::s_xCanUpdateLKPTriangulatedBitset, {0, 1, 2, 3, 4, 6, 7, 8, 9, 12, 14, 15, 16, 18, 22}},
        {&R::s_xDoNotMoveTriangulationBitset, {0, 1, 2, 3, 4, 5, 6, 7, 10, 11, 12, 13, 14, 15, 17, 19, 20, 21, 22, 23, 24, 25, 26}},
        {&R::s_xOnNPCSpookedBitset, {1, 3, 5, 8, 9, 10, 11, 14, 16, 21, 22, 24, 25}},
        {&R::s_xSurvivalDontEscalateEventsBitset, {4, 6, 13, 15, 17, 20, 21, 25}},
    };
    for (Case const& rxCase : axCases)
    {
        ZT_LKP_CauseSet xBuilt;
        for (unsigned int u : rxCase.auMembers)
            xBuilt.Set(u);
        EXPECT_EQ(xBuilt, *rxCase.pxSet) << std::hex << rxCase.pxSet->GetWord(0);
    }
}

// These are the values without a tuning blueprint. The distance scale is stored with the minimum
// distance already taken off, 100 - 10 = 90, which is what the 55 m test further down relies on.
TEST_F(ZT_Knowledge_RelocationDataTest, InitialValuesAfterReset)
{
    EXPECT_EQ(m_xRecord.m_uLKPWaypoint, 0xFFFFu);
    EXPECT_EQ(m_xRecord.m_iTargetStance, 4);
    EXPECT_FLOAT_EQ(m_xRecord.m_fCoolDownRate, 0.01f);
    EXPECT_FLOAT_EQ(m_xRecord.m_fHideAfterTime, 40.0f);
    EXPECT_FLOAT_EQ(m_xRecord.m_fRelocationDistanceScale, 90.0f) << "the scale less the minimum distance";
    EXPECT_TRUE(m_xRecord.m_bActive);
    EXPECT_EQ(m_xRecord.m_eState, LKP_STATE_NONE);
}

TEST_F(ZT_Knowledge_RelocationDataTest, TwoSightingsOfOneNPCMergeAndTheBatchWaitsAQuarterSecond)
{
    // The known state has to be set first. With a calm brain the gate at registration would let
    // only hiding causes into the buffer, and the test would then be about the gate.
    m_xWorld.Soldier(20).ucKnownState = LKP_STATE_UNVALIDATED;
    m_xRecord.RegisterDetection(0.3f, 0.0f, Tolva_Vector_3(1, 0, 0), 20, LKP_CAUSE_ACQUIRING, 0.0f);
    At(100.2f);
    // The second report finds the entry of NPC 20 and merges into it. Each increment keeps the
    // larger value and is not summed (0.3 against 0.1, and 0.6 against 0), the causes are joined,
    // and the newer position wins.
    m_xRecord.RegisterDetection(0.1f, 0.6f, Tolva_Vector_3(2, 0, 0), 20, LKP_CAUSE_SIGHTING, 0.0f);
    ASSERT_EQ(m_xRecord.m_axBuffered.size(), 1u);
    R::ZT_RelocationData_BufferedNPCData const& rxEntry = m_xRecord.m_axBuffered[0];
    EXPECT_FLOAT_EQ(rxEntry.fDetectionIncrement, 0.3f);
    EXPECT_FLOAT_EQ(rxEntry.fTriangulationIncrement, 0.6f);
    EXPECT_TRUE(rxEntry.xCauses.Test(LKP_CAUSE_ACQUIRING) && rxEntry.xCauses.Test(LKP_CAUSE_SIGHTING));
    EXPECT_EQ(rxEntry.xPosition, Tolva_Vector_3(2, 0, 0));

    FoldAndApply();
    EXPECT_EQ(m_xRecord.m_axBuffered.size(), 1u) << "0.2 s after the earliest stamp is too soon";
    // The wait runs from the first stamp, 100.0, and the report at 100.2 does not extend it: 0.26
    // s is past the quarter second. A last argument of 0 stamps a detection with the current time.
    At(100.26f);
    FoldAndApply();
    EXPECT_TRUE(m_xRecord.m_axBuffered.empty());
    EXPECT_FLOAT_EQ(m_xRecord.m_fDetectionRatio, 0.3f);
    EXPECT_FLOAT_EQ(m_xRecord.m_fTriangulationRatio, 0.6f);
    EXPECT_EQ(m_xRecord.m_xRawLKP, Tolva_Vector_3(2, 0, 0));
    EXPECT_EQ(m_xRecord.m_eState, LKP_STATE_UNVALIDATED);
    EXPECT_EQ(m_xRecord.m_iTargetStance, 2);
    // Soldier 20 belongs to no squad, so its own brain is told. With a squad guid the notice would
    // be a NOTICE_SQUAD_STATE instead.
    EXPECT_EQ(m_xWorld.Count(R::NOTICE_NPC_STATE), 1u);
    EXPECT_EQ(m_xWorld.Count(R::NOTICE_TEAM_EVENT), 1u);
    EXPECT_TRUE(R::GetAnyPlayerHasLKP());
}

TEST_F(ZT_Knowledge_RelocationDataTest, AStampAheadWaitsUnlessProcessNowIsSet)
{
    m_xWorld.Soldier(20).ucKnownState = LKP_STATE_UNVALIDATED;
    m_xRecord.RegisterDetection(0.5f, 0.5f, Tolva_Vector_3(), 20, LKP_CAUSE_DAMAGE, 102.0f);
    // A stamp in the future is kept as given, so the quarter second counts from 102.0: at 102.2
    // the entry still waits, at 102.3 it goes in.
    EXPECT_FLOAT_EQ(m_xRecord.m_fEarliestBufferedTime, 102.0f);
    At(102.2f);
    FoldAndApply();
    EXPECT_EQ(m_xRecord.m_axBuffered.size(), 1u);
    At(102.3f);
    FoldAndApply();
    EXPECT_TRUE(m_xRecord.m_axBuffered.empty());

    m_xRecord.RegisterDetection(0.5f, 0.5f, Tolva_Vector_3(), 20, LKP_CAUSE_DAMAGE, 110.0f);
    // This entry is stamped more than 7 s ahead and would wait, but the flag overrides the wait.
    // It is used up by the fold-in, so it has to be set anew for each forced batch.
    m_xRecord.m_bProcessNow = true;
    FoldAndApply();
    EXPECT_TRUE(m_xRecord.m_axBuffered.empty());
    EXPECT_FALSE(m_xRecord.m_bProcessNow);
}

TEST_F(ZT_Knowledge_RelocationDataTest, NoiseSoonAfterTriangulatingIsDroppedLaterKept)
{
    m_xWorld.Soldier(20).ucKnownState = LKP_STATE_UNVALIDATED;
    // The triangulation increment matters here, because folding it in sets the time from which
    // later noise is judged. Noise 2 s after it is dropped on registration, noise 3.5 s after it
    // is accepted.
    m_xRecord.RegisterDetection(0.2f, 0.2f, Tolva_Vector_3(), 20, LKP_CAUSE_SIGHTING, 0.0f);
    m_xRecord.m_bProcessNow = true;
    FoldAndApply();
    ASSERT_TRUE(m_xRecord.m_axBuffered.empty());
    At(102.0f);
    m_xRecord.RegisterDetection(0.1f, 0.0f, Tolva_Vector_3(), 20, LKP_CAUSE_NOISE, 0.0f);
    EXPECT_TRUE(m_xRecord.m_axBuffered.empty());
    At(103.5f);
    m_xRecord.RegisterDetection(0.1f, 0.0f, Tolva_Vector_3(), 20, LKP_CAUSE_NOISE, 0.0f);
    EXPECT_EQ(m_xRecord.m_axBuffered.size(), 1u);
}

TEST_F(ZT_Knowledge_RelocationDataTest, StateRule)
{
    struct Case
    {
        float fD, fT;
        bool bHiding;
        ZT_LKP_VALIDATION_STATE eCurrent, eExpected;
    };
    // Combat needs both ratios full and triangulated needs only the second, so 0.99 falls short of
    // it. Hiding alone gives unvalidated even with both ratios at 0. With nothing left, a
    // validated record keeps its state while a triangulated one falls to none.
    Case const axCases[] = {
        {1.0f, 1.0f, false, LKP_STATE_NONE, LKP_STATE_COMBAT},
        {0.95f, 1.0f, false, LKP_STATE_NONE, LKP_STATE_TRIANGULATED},
        {0.5f, 0.99f, false, LKP_STATE_NONE, LKP_STATE_UNVALIDATED},
        {0.0f, 0.0f, true, LKP_STATE_NONE, LKP_STATE_UNVALIDATED},
        {0.0f, 0.0f, false, LKP_STATE_VALIDATED, LKP_STATE_VALIDATED},
        {0.0f, 0.0f, false, LKP_STATE_TRIANGULATED, LKP_STATE_NONE},
    };
    for (Case const& rxCase : axCases)
    {
        // The current state is one of the rule's inputs, so it is written directly before each
        // call.
        m_xRecord.m_eState = rxCase.eCurrent;
        EXPECT_EQ(m_xRecord.GetValidationStateForDetectionRatio(rxCase.fD, rxCase.fT, rxCase.bHiding), rxCase.eExpected)
            << rxCase.fD << " " << rxCase.fT;
    }
}

// An increment of 2.0 without triangulation is held at 0.95, so detection alone cannot fill the
// ratio. In survival another path leads to combat, through the causes: footsteps are in the quiet
// set and do not take it, gunfire does.
TEST_F(ZT_Knowledge_RelocationDataTest, WithoutTriangulationDetectionIsCappedAndSurvivalFootstepsDoNotEscalate)
{
    m_xWorld.m_bSurvival = true;
    m_xWorld.Soldier(20).ucKnownState = LKP_STATE_UNVALIDATED;
    m_xRecord.RegisterDetection(2.0f, 0.0f, Tolva_Vector_3(), 20, LKP_CAUSE_MOVEMENT_NOISE, 0.0f);
    m_xRecord.m_bProcessNow = true;
    FoldAndApply();
    EXPECT_FLOAT_EQ(m_xRecord.m_fDetectionRatio, 0.95f);
    EXPECT_EQ(m_xRecord.m_eState, LKP_STATE_UNVALIDATED);

    At(110.0f);
    m_xRecord.RegisterDetection(0.1f, 0.0f, Tolva_Vector_3(), 20, LKP_CAUSE_GUNFIRE, 0.0f);
    m_xRecord.m_bProcessNow = true;
    FoldAndApply();
    EXPECT_EQ(m_xRecord.m_eState, LKP_STATE_COMBAT) << "gunfire escalates in survival";
}

TEST_F(ZT_Knowledge_RelocationDataTest, ABusyNPCKeepsItsEntryReducedByTheBatch)
{
    m_xWorld.Soldier(20).ucKnownState = LKP_STATE_UNVALIDATED;
    m_xWorld.Soldier(21).ucKnownState = LKP_STATE_UNVALIDATED;
    m_xRecord.RegisterDetection(0.3f, 0.4f, Tolva_Vector_3(), 20, LKP_CAUSE_SIGHTING, 0.0f);
    m_xRecord.RegisterDetection(0.5f, 0.2f, Tolva_Vector_3(), 21, LKP_CAUSE_SIGHTING, 0.0f);
    // Made busy only after both detections are in, so registration is not affected and the fold-in
    // alone has to deal with it.
    m_xWorld.m_xNPCs[21].bBusy = true;
    m_xRecord.m_bProcessNow = true;
    FoldAndApply();
    ASSERT_EQ(m_xRecord.m_axBuffered.size(), 1u);
    // The batch takes 0.3 and 0.4 from NPC 20. The busy NPC's entry stays, lowered by those
    // amounts: 0.5 - 0.3 = 0.2 for detection, and 0.2 - 0.4 ends at 0 instead of going negative.
    // What the batch has already counted is thus not counted again later.
    EXPECT_EQ(m_xRecord.m_axBuffered[0].uNPCGuid, 21u);
    EXPECT_FALSE(m_xRecord.m_axBuffered[0].bProcessed);
    EXPECT_FLOAT_EQ(m_xRecord.m_axBuffered[0].fDetectionIncrement, 0.2f);
    EXPECT_FLOAT_EQ(m_xRecord.m_axBuffered[0].fTriangulationIncrement, 0.0f);

    // A dead NPC's entry is erased at the next fold-in.
    m_xWorld.m_xNPCs[21].bAlive = false;
    m_xRecord.m_bProcessNow = true;
    FoldAndApply();
    EXPECT_TRUE(m_xRecord.m_axBuffered.empty());
}

TEST_F(ZT_Knowledge_RelocationDataTest, NoticesWaitForTheMainPassAndASquadIsToldOncePerFoldIn)
{
    for (unsigned int u = 30; u < 33; ++u)
    {
        // Three members of squad 700, each with an entry of its own. Told one by one, they would
        // produce three squad notices for the same state.
        m_xWorld.Soldier(u, 700).ucKnownState = LKP_STATE_UNVALIDATED;
        m_xRecord.RegisterDetection(0.2f, 0.2f, Tolva_Vector_3(), u, LKP_CAUSE_SIGHTING, 0.0f);
    }
    // Hands out whatever the registrations queued and clears it, so that only the notices of the
    // fold-in are counted below.
    m_xRecord.ApplyNotices();
    m_xWorld.m_axNotices.clear();
    m_xRecord.m_bProcessNow = true;
    m_xRecord.UpdateValidationStateFromBufferedData();
    EXPECT_TRUE(m_xWorld.m_axNotices.empty()) << "the fold-in only queues";
    m_xRecord.ApplyNotices();
    EXPECT_EQ(m_xWorld.Count(R::NOTICE_SQUAD_STATE), 1u)
        << "members after the first find their squad told as high already";
    EXPECT_TRUE(m_xRecord.GetPendingNotices().empty());
}

// 131 detections are offered and 128 stay. Once the buffer is full, a new NPC's detection is
// dropped and no older one makes room. The World does not know these guids and answers with
// default facts, which the gate lets through.
TEST_F(ZT_Knowledge_RelocationDataTest, TheBufferHolds128AndSpookingIgnoresTheGate)
{
    for (unsigned int u = 0; u < R::kuMaxBuffered + 3; ++u)
        m_xRecord.RegisterDetection(0.1f, 0.1f, Tolva_Vector_3(), 1000 + u, LKP_CAUSE_SIGHTING, 0.0f);
    EXPECT_EQ(m_xRecord.m_axBuffered.size(), R::kuMaxBuffered);

    // An actor whose brain is calm only gets hiding causes in; damage spooks
    // it either way, a container reaction neither enters nor spooks.
    m_xWorld.Soldier(40).ucKnownState = LKP_STATE_NONE;
    // A second record is needed because the first one is full and would turn every detection away
    // for that reason alone.
    R xRecord;
    xRecord.RegisterDetection(0.1f, 0.0f, Tolva_Vector_3(), 40, LKP_CAUSE_CONTAINER_REACTION, 0.0f);
    EXPECT_TRUE(xRecord.m_axBuffered.empty());
    xRecord.RegisterDetection(0.1f, 0.0f, Tolva_Vector_3(), 40, LKP_CAUSE_DAMAGE, 0.0f);
    EXPECT_EQ(xRecord.m_axBuffered.size(), 1u);
    xRecord.ApplyNotices();
    EXPECT_EQ(m_xWorld.Count(R::NOTICE_SPOOKED), 1u);
    EXPECT_EQ(m_xWorld.Count(R::NOTICE_REACTION), 1u) << "a calm brain predicted unvalidated is roused";
}

// ---- Save record ---------------------------------------------------------------

struct Bytes
{
    std::vector<unsigned char> m_auData;
    void U32(uint32_t u)
    {
        // Low byte first: 0x01020304 is stored as 04 03 02 01, whatever the byte order of the
        // machine running the test.
        for (int i = 0; i < 4; ++i)
            m_auData.push_back(static_cast<unsigned char>(u >> (8 * i)));
    }
    void F32(float f)
    {
        uint32_t u;
        std::memcpy(&u, &f, 4);
        U32(u);
    }
    void B(bool b) { m_auData.push_back(b ? 1 : 0); }
};

// One detection is folded in and a second stays buffered, so the saved record carries both the
// settled values and an open entry. The forced flag only covers the first batch, and the second
// detection comes after it.
TEST_F(ZT_Knowledge_RelocationDataTest, ARecordReadsBackAsWrittenAndAgesStayAges)
{
    m_xWorld.Soldier(20).ucKnownState = LKP_STATE_UNVALIDATED;
    m_xRecord.m_bProcessNow = true;
    m_xRecord.RegisterDetection(0.5f, 1.0f, Tolva_Vector_3(3, 4, 5), 20, LKP_CAUSE_SIGHTING, 0.0f);
    m_xRecord.UpdateValidationStateFromBufferedData();
    m_xRecord.RegisterDetection(0.1f, 0.0f, Tolva_Vector_3(6, 7, 8), 21, LKP_CAUSE_GUNFIRE, 0.0f);
    m_xRecord.m_iTargetTraversalState = 3;
    m_xRecord.m_fCoolDownRate = 0.02f;
    Tolva_Chunk_Memory_Stream xOut(256u);
    m_xRecord.WriteToChunkStream(xOut);

    // The clock moves on 100 s between saving and loading, which separates ages from times. The
    // last triangulation was 0 s old and comes back as 200, whereas the time an NPC last knew the
    // target comes back unchanged as 100.
    At(200.0f);
    R xLoaded;
    Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), xOut.GetPosition());
    Tolva_RecordReader xReader(xIn);
    ASSERT_TRUE(xLoaded.ReadFromChunkStream(xReader));
    // Reader and writer have to agree to the byte, since a record that read too much or too little
    // would shift whatever follows it in the stream.
    EXPECT_EQ(xIn.GetPosition(), xOut.GetPosition());
    EXPECT_EQ(xLoaded.m_iTargetStance, 2);
    EXPECT_EQ(xLoaded.m_uTargetTraversalAttractor, 77u);
    EXPECT_EQ(xLoaded.m_iTargetTraversalState, 3);
    EXPECT_EQ(xLoaded.m_eState, m_xRecord.m_eState);
    EXPECT_FLOAT_EQ(xLoaded.m_fTriangulationRatio, 1.0f);
    EXPECT_FLOAT_EQ(xLoaded.m_fCoolDownRate, 0.02f);
    EXPECT_NEAR(xLoaded.m_fLastTriangulationTime, 200.0f, 1e-3f) << "saved 0 s after triangulating";
    EXPECT_FLOAT_EQ(xLoaded.m_fLastKnownByNPCTime, 100.0f) << "a time, not an age";
    ASSERT_EQ(xLoaded.m_axBuffered.size(), 1u);
    EXPECT_EQ(xLoaded.m_axBuffered[0].uNPCGuid, 21u);
    EXPECT_TRUE(xLoaded.m_axBuffered[0].xCauses.Test(LKP_CAUSE_GUNFIRE));
    EXPECT_EQ(xLoaded.m_axBuffered[0].xPosition, Tolva_Vector_3(6, 7, 8));
    EXPECT_TRUE(R::GetAnyPlayerHasLKP());
}

// An old (version 8) record: no ratios but detection, no raw LKP, stance,
// traversal, hide times, whistle, cool-down rate, deadlock or active flag.
static Bytes OldRecord(uint32_t uVersion, uint32_t uEntries, uint32_t uWords)
{
    // uEntries and uWords are written as given even when they do not match what follows, so a
    // caller can produce a record whose counts lie.
    Bytes x;
    x.U32(uVersion);
    x.F32(1.0f);   // earliest buffered age
    x.F32(0.5f);   // detection ratio
    for (int i = 0; i < 3; ++i)
        x.F32(9.0f);   // LKP
    x.U32(5);      // target
    x.U32(1);      // state
    x.U32(12);     // waypoint
    x.F32(3.0f);   // spare distance
    x.F32(90.0f);  // known-by-NPC time
    x.B(false);
    x.U32(999);
    x.B(false);
    x.U32(uEntries);
    // At most two entries are written, so a count of 5 or 129 announces more than the bytes hold.
    for (uint32_t u = 0; u < uEntries && u < 2; ++u)
    {
        x.B(false);
        x.U32(60 + u);
        x.F32(0.1f);
        x.F32(0.0f);
        for (int i = 0; i < 3; ++i)
            x.F32(0.0f);
        x.U32(60 + u);
        // Says how many words the cause set has, but one word follows in any case. The reader
        // accepts a count of 1 and refuses 2.
        x.U32(uWords);
        x.U32(1u << LKP_CAUSE_NOISE);
    }
    return x;
}

TEST_F(ZT_Knowledge_RelocationDataTest, OldVersionsReadOtherVersionsAreSkippedDamagedOnesRefused)
{
    struct Case
    {
        char const* pcName;
        Bytes xBytes;
        bool bOk;
        bool bChanged;
    };
    Bytes xNewer;
    xNewer.U32(27);
    Bytes xTooOld;
    xTooOld.U32(7);
    Bytes xCut = OldRecord(8, 1, 1);
    // Takes two bytes off the end, which cuts through the last entry's cause word. The read fails
    // after most of the record has been parsed, and still nothing may have changed.
    xCut.m_auData.resize(xCut.m_auData.size() - 2);
    // Versions the reader does not handle, 7 and 27, are skipped and count as success. False is
    // kept for damage inside a version it can read. 129 is one more than the buffer's limit of
    // 128.
    Case const axCases[] = {
        {"version 8", OldRecord(8, 1, 1), true, true},
        {"version 27", xNewer, true, false},
        {"version 7", xTooOld, true, false},
        {"129 entries", OldRecord(8, 129, 1), false, false},
        {"entries past the bytes", OldRecord(8, 5, 1), false, false},
        {"two-word cause set", OldRecord(8, 1, 2), false, false},
        {"cut in an entry", xCut, false, false},
    };
    for (Case const& rxCase : axCases)
    {
        R xRecord;
        // A marker for a field that version 8 does not hold. It has to keep the value 1 in every
        // case, whether the record is read, skipped or refused.
        xRecord.m_iTargetStance = 1;
        Tolva_Chunk_Memory_Stream xIn(rxCase.xBytes.m_auData.data(), static_cast<unsigned int>(rxCase.xBytes.m_auData.size()));
        Tolva_RecordReader xReader(xIn);
        EXPECT_EQ(xRecord.ReadFromChunkStream(xReader), rxCase.bOk) << rxCase.pcName;
        // 0.5 is the detection ratio inside OldRecord, so it shows up in the record only if the
        // read has really been applied.
        EXPECT_EQ(xRecord.m_fDetectionRatio == 0.5f, rxCase.bChanged) << rxCase.pcName;
        EXPECT_EQ(xRecord.m_iTargetStance, 1) << rxCase.pcName << ": a field of a later version keeps its value";
        if (rxCase.bChanged)
        {
            EXPECT_EQ(xRecord.m_uLKPWaypoint, 12u);
            EXPECT_EQ(xRecord.m_eState, LKP_STATE_UNVALIDATED);
            // The buffered age of 1.0 is taken from the clock, which stands at 100.0, and gives
            // 99.0. A version without its own triangulation time uses this as a substitute.
            EXPECT_FLOAT_EQ(xRecord.m_fLastTriangulationTime, 99.0f) << "before 22: the earliest buffered time";
            EXPECT_EQ(xRecord.m_axBuffered.size(), 1u);
        }
    }
}
} // namespace zt_knowledge_relocation_test

namespace zt_knowledge_relocation_test
{
class ZT_Knowledge_RelocationTuningTest : public ZT_TestBlueprints::Fixture
{
protected:
    void TearDown() override
    {
        // The mission id is a global setting, and left in place it would give later tests the slow
        // cool-down rate.
        ZT_Settings::SetBaseMissionHashID(0);
        ZT_TestBlueprints::Fixture::TearDown();
    }
};

TEST_F(ZT_Knowledge_RelocationTuningTest, TheTuningBlueprintAndTheSlowCoolDownMission)
{
    Tolva_Blueprint& rxTuning = ZT_TestBlueprints::Add(R::kuTuningType, R::kuTuningName);
    ZT_TestBlueprints::Set(rxTuning, 0x51D78E46u, 7.0f);
    ZT_TestBlueprints::Set(rxTuning, 0x74CFEEDDu, 8.0f);
    // The two distance values are chosen the wrong way round: a scale of 8 less a minimum of 10
    // would be -2, and the record has to end at 0 instead of keeping a negative scale.
    ZT_TestBlueprints::Set(rxTuning, 0xC142295Du, 10.0f);
    ZT_TestBlueprints::Set(rxTuning, 0x79732035u, 30.0f);
    R xRecord;
    xRecord.ResetThis();
    EXPECT_FLOAT_EQ(xRecord.m_fHideDelay, 7.0f);
    EXPECT_FLOAT_EQ(xRecord.m_fHideAfterTime, 30.0f);
    EXPECT_FLOAT_EQ(xRecord.m_fRelocationDistanceScale, 0.0f) << "a scale below the minimum distance ends at 0";
    EXPECT_FLOAT_EQ(xRecord.m_fCoolDownRate, ZT_Settings::GetDifficulty().GetLKPCoolDownRate());

    // The slow mission has a rate of its own, 0.006, which a value in the responsiveness blueprint
    // replaces. Rates are looked up in ResetThis, so each change needs another reset before it
    // shows.
    ZT_Settings::SetBaseMissionHashID(R::kuSlowCoolDownMission);
    xRecord.ResetThis();
    EXPECT_FLOAT_EQ(xRecord.m_fCoolDownRate, 0.006f) << "no responsiveness blueprint";
    ZT_TestBlueprints::Set(ZT_TestBlueprints::Add(R::kuResponsivenessType, R::kuResponsivenessName), R::kuCoolDownRateParam, 0.004f);
    xRecord.ResetThis();
    EXPECT_FLOAT_EQ(xRecord.m_fCoolDownRate, 0.004f);
}
} // namespace zt_knowledge_relocation_test

namespace zt_knowledge_relocation_test
{
TEST(ZT_Knowledge_RelocationVisionTest, ASightingReachesTheTargetsRecordWhichIsResetForANewTarget)
{
    // This test has no fixture, so it clears the shared list of targets itself, here and at its
    // end.
    ZT_Knowledge_Vision::Reset();
    ZT_Knowledge_Vision::RegisterTarget(7);
    ZT_Knowledge_Vision* const pxVision = ZT_Knowledge_Vision::Find(7);
    ASSERT_NE(pxVision, nullptr);
    R& rxRecord = pxVision->GetRelocationData();
    EXPECT_EQ(rxRecord.m_uTargetGuid, 7u);
    pxVision->UpdateSighting(50, Tolva_Vector_3(1, 2, 3), false, false, false, 0.0f);
    ASSERT_EQ(rxRecord.m_axBuffered.size(), 1u);
    EXPECT_EQ(rxRecord.m_axBuffered[0].uNPCGuid, 50u);
    EXPECT_TRUE(rxRecord.m_axBuffered[0].xCauses.Test(LKP_CAUSE_SIGHTING));

    // Target 8 takes over the object that target 7 used, as the equal pointers show. Without a
    // reset on registration, the sighting buffered for 7 would be counted against 8.
    ZT_Knowledge_Vision::UnregisterTarget(7);
    ZT_Knowledge_Vision::RegisterTarget(8);
    ASSERT_EQ(ZT_Knowledge_Vision::Find(8), pxVision);
    EXPECT_TRUE(pxVision->GetRelocationData().m_axBuffered.empty());
    EXPECT_EQ(pxVision->GetRelocationData().m_uTargetGuid, 8u);
    ZT_Knowledge_Vision::Reset();
}

// Without installed neighbours an NPC is what its entity says: a crate
// exists but is no actor, a dead actor is not alive, an actor with the
// actor brain reports that brain's known state for the target.
TEST(ZT_Knowledge_RelocationVisionTest, TheNeutralNeighboursDescribeAnNPCFromItsEntityAndBrain)
{
    // With nothing installed, Get answers with the built neighbours, which look up real entities
    // by guid. The entities below are found simply because they exist with these guids.
    N& rxNeutral = N::Get();
    EXPECT_FALSE(rxNeutral.GetNPC(0x40007001u, 7).bExists) << "no entity";
    ZT_ServerEntity_PhysicalObject xCrate(ZT_ServerEntity_PhysicalObject::kusClassID, 0x40007002u);
    xCrate.SetHealth(10.0f);
    ZT_ServerEntity_Actor xSoldier(ZT_ServerEntity_Actor::kusClassID, 0x40007003u);
    xSoldier.SetHealth(100.0f);
    xSoldier.SetSquadGuid(77);
    xSoldier.CreateAndInitialiseBrain();
    ZT_ServerEntity_Actor xDead(ZT_ServerEntity_Actor::kusClassID, 0x40007004u);
    xDead.SetHealth(0.0f);

    N::NPCFacts const xCrateFacts = rxNeutral.GetNPC(0x40007002u, 7);
    EXPECT_TRUE(xCrateFacts.bExists && xCrateFacts.bAlive);
    EXPECT_FALSE(xCrateFacts.bActor || xCrateFacts.bHasBrain);
    N::NPCFacts const xDeadFacts = rxNeutral.GetNPC(0x40007004u, 7);
    EXPECT_TRUE(xDeadFacts.bExists && xDeadFacts.bActor);
    EXPECT_FALSE(xDeadFacts.bAlive);
    EXPECT_FALSE(xDeadFacts.bHasBrain) << "no brain made";
    EXPECT_EQ(xDeadFacts.uSquadGuid, 999u);

    auto* const pxBrain = dynamic_cast<Kovo_Project_Brain*>(xSoldier.GetBrain());
    ASSERT_NE(pxBrain, nullptr);
    // The known state is kept per target: 3 is set for target 7, and the same brain answers 0 for
    // target 8.
    pxBrain->SetKnownLKPState(7, 3);
    N::NPCFacts const xSoldierFacts = rxNeutral.GetNPC(0x40007003u, 7);
    EXPECT_TRUE(xSoldierFacts.bExists && xSoldierFacts.bAlive && xSoldierFacts.bActor && xSoldierFacts.bHasBrain);
    EXPECT_EQ(xSoldierFacts.ucKnownState, 3u);
    EXPECT_EQ(rxNeutral.GetNPC(0x40007003u, 8).ucKnownState, 0u) << "another target";
    EXPECT_EQ(xSoldierFacts.uSquadGuid, 77u);
    EXPECT_FALSE(xSoldierFacts.bBusy || xSoldierFacts.bHeldBySquadSurprise || xSoldierFacts.bSquadHasBrain);

    // The current reaction is the brain's as the frame snapshot took it:
    // one started later waits for the next snapshot, and the workers read it.
    EXPECT_EQ(xSoldierFacts.uCurrentReaction, 0u);
    pxBrain->GetReactionMap().PushReaction(R::kuReactionMovementNoiseAllowed, new Tolva_FlowGraph(&ZT_AIReaction::GetNodeFactory()));
    EXPECT_EQ(rxNeutral.GetNPC(0x40007003u, 7).uCurrentReaction, 0u) << "not yet snapshot";
    rxNeutral.TakeFrameSnapshot();
    unsigned int uSeen = 0;
    // The question is asked from a second thread, as the workers do, and is answered from the
    // snapshot. The join comes before uSeen is read, so the write has finished by then.
    std::thread xWorker([&] { uSeen = rxNeutral.GetNPC(0x40007003u, 7).uCurrentReaction; });
    xWorker.join();
    EXPECT_EQ(uSeen, R::kuReactionMovementNoiseAllowed);
    EXPECT_EQ(rxNeutral.GetNPC(0x40007004u, 7).uCurrentReaction, 0u) << "no brain";
    // Clearing works like starting: the old reaction stays visible until the next snapshot, so the
    // workers see one consistent answer during a whole frame.
    pxBrain->GetReactionMap().ClearCurrentReactions();
    EXPECT_EQ(rxNeutral.GetNPC(0x40007003u, 7).uCurrentReaction, R::kuReactionMovementNoiseAllowed) << "until the next snapshot";
    rxNeutral.TakeFrameSnapshot();
    EXPECT_EQ(rxNeutral.GetNPC(0x40007003u, 7).uCurrentReaction, 0u);

    // Busy while the snapshot saw its client half flinch.
    struct Flinching final : ZT_ClientActor_DamageNeighbours
    {
        bool IsFlinching(ZT_ClientEntity_Actor const& rxActor) override { return rxActor.GetGuid() == 0x40007003u; }
    } xFlinching;
    // The flinch answer is installed for the whole process and points at a local object, so it is
    // taken back below, before that object goes out of scope.
    ZT_ClientActor_DamageNeighbours::Set(&xFlinching);
    {
        ZT_ClientEntity_Actor xClient(ZT_ClientEntity_Actor::kusClassID, 0x40007003u);
        ZT_Message_Actor_ClientUpdate xUpdate;
        xUpdate.m_xPhysicalObject.fHealth = 100.0f;
        xUpdate.m_xPhysicalObject.xOrientation = Tolva_Quat(0.0f, 0.0f, 0.0f, 1.0f);
        xUpdate.m_xPhysicalObject.uParentGuid = 999;
        // The update gives the client half its health and a valid orientation. It carries the same
        // guid as the server soldier, and that is how the snapshot brings the two halves together.
        xClient.ProcessClientUpdate(xUpdate, 1.0f, true);
        EXPECT_FALSE(rxNeutral.GetNPC(0x40007003u, 7).bBusy) << "not yet snapshot";
        rxNeutral.TakeFrameSnapshot();
        EXPECT_TRUE(rxNeutral.GetNPC(0x40007003u, 7).bBusy);
        EXPECT_FALSE(rxNeutral.GetNPC(0x40007004u, 7).bBusy);
    }
    ZT_ClientActor_DamageNeighbours::Set(nullptr);
    // The client half has been destroyed at the end of its block, so a new snapshot no longer
    // finds anything to flinch. The dead actor without a client half was not busy at any point.
    rxNeutral.TakeFrameSnapshot();
    EXPECT_FALSE(rxNeutral.GetNPC(0x40007003u, 7).bBusy) << "its client half is gone";
    N::Test_Reset();
    xSoldier.ShutdownAndDestroyBrain();
}
} // namespace zt_knowledge_relocation_test

// ---- The time-driven side --------------------------------------------------------

namespace zt_knowledge_relocation_test
{
// Squads and vehicles of the time-driven side, and the team's goals.
class Hunt : public World
{
public:
    unsigned int GetNumSquads() override { return static_cast<unsigned int>(m_axSquads.size()); }
    // Hands out a copy and ignores the target guid, so a squad's known state in these tests is the
    // same for every target. The record walks the squads by index, which makes the order of the
    // list part of the result.
    bool GetSquad(unsigned int uIndex, unsigned int, SquadFacts& rxFacts) override
    {
        rxFacts = m_axSquads[uIndex];
        return true;
    }
    // One position stands for all members of a squad. The comparison is made on squares and
    // includes the limit, and a squad without an entry has nobody within any radius.
    bool AnySquadMemberWithin(unsigned int uSquad, Tolva_Vector_3 const& rxPoint, float fSquaredRadius) override
    {
        auto it = m_xMembers.find(uSquad);
        return it != m_xMembers.end() && (it->second - rxPoint).MagnitudeSqd() <= fSquaredRadius;
    }
    unsigned int GetNumVehicles() override { return static_cast<unsigned int>(m_axVehicles.size()); }
    bool GetVehicle(unsigned int uIndex, unsigned int, VehicleFacts& rxFacts) override
    {
        rxFacts = m_axVehicles[uIndex];
        return true;
    }
    bool IsTeamGoalAssigned(unsigned int uType) override { return m_xGoals.count(uType) != 0; }
    // Keeps only the latest figures, in the order relocated, triangulation. The target guid is
    // dropped.
    void PublishFigures(unsigned int, int iRelocated, int iTriangulation, float fDetection) override
    {
        m_aiFigures = {iRelocated, iTriangulation};
        m_fFigureDetection = fDetection;
    }

    // The squad's own position and its member's position are given separately, since validation is
    // tested with different distances for the two. The returned reference points into a vector, so
    // the next call may invalidate it.
    SquadFacts& Squad(unsigned int uGuid, unsigned char ucKnown, Tolva_Vector_3 const& rxPosition, Tolva_Vector_3 const& rxMember)
    {
        SquadFacts xSquad;
        xSquad.uGuid = uGuid;
        xSquad.bLive = true;
        xSquad.ucHighestKnownState = ucKnown;
        xSquad.xPosition = rxPosition;
        m_axSquads.push_back(xSquad);
        m_xMembers[uGuid] = rxMember;
        return m_axSquads.back();
    }
    // Lists the guids told a given state in the order in which they were told, and the validation
    // test depends on that order.
    std::vector<unsigned int> Told(R::NoticeKind eKind, unsigned int uState) const
    {
        std::vector<unsigned int> au;
        for (R::Notice const& rx : m_axNotices)
            if (rx.eKind == eKind && rx.uValue == uState)
                au.push_back(rx.uGuid);
        return au;
    }

    std::vector<SquadFacts> m_axSquads;
    std::map<unsigned int, Tolva_Vector_3> m_xMembers;
    std::vector<VehicleFacts> m_axVehicles;
    std::map<unsigned int, bool> m_xGoals;
    std::vector<int> m_aiFigures;
    float m_fFigureDetection = -1.0f;
};

class ZT_Knowledge_RelocationCoolDownTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        N::Install(&m_xHunt);
        At(100.0f);
        m_xRecord.ResetThis();
        // The three times are set to the current 100.0 so that each delay is counted from a known
        // start: a 5 s rule ends at 105 and the 40 s rule at 140.
        m_xRecord.m_uTargetGuid = 5;
        m_xRecord.m_fLastHideTime = 100.0f;
        m_xRecord.m_fHideTimerStart = 100.0f;
        m_xRecord.m_fLastKnownByNPCTime = 100.0f;
    }
    void TearDown() override
    {
        N::Install(nullptr);
        R::SetAnyPlayerHasLKP(false);
        At(0.0f);
    }
    static void At(float fTime) { Tolva_TimersTestAccess::SetLocalScaledTime(fTime); }
    // Frames of dt from the current time to fUntil; the notices handed out
    // after each, as the main pass does.
    void RunUntil(float fUntil, float fDt = 0.1f, bool bTimer = false)
    {
        // Starts from the shared clock, so successive calls carry on where the last one stopped.
        // The small margin absorbs the rounding of the repeated additions, which could otherwise
        // add a whole extra frame at the end.
        for (float fNow = Tolva_Timers::GetLocalScaledTime(); fNow < fUntil - 1e-4f;)
        {
            fNow += fDt;
            At(fNow);
            m_xRecord.ThreadedUpdate(fDt, bTimer, nullptr);
            m_xRecord.ApplyNotices();
        }
    }
    // Puts the record straight into a state without any detection. The relocated ratio is set
    // equal to the triangulation, so the target counts as not having moved.
    void Alert(ZT_LKP_VALIDATION_STATE eState, float fDetection, float fTriangulation)
    {
        m_xRecord.m_eState = eState;
        m_xRecord.m_fDetectionRatio = fDetection;
        m_xRecord.m_fTriangulationRatio = m_xRecord.m_fRelocatedTriangulationRatio = fTriangulation;
    }
    Hunt m_xHunt;
    R m_xRecord;
};

TEST_F(ZT_Knowledge_RelocationCoolDownTest, AStalledHuntHidesAfter40sAndNoSooner)
{
    // An NPC still holds the triangulated state: only the 40 s rule ends it.
    m_xHunt.Squad(30, LKP_STATE_TRIANGULATED, Tolva_Vector_3(), Tolva_Vector_3());
    // The squad knows as much as the record, which keeps the 5 s rule of an abandoned hunt from
    // ending it first.
    Alert(LKP_STATE_TRIANGULATED, 1.0f, 1.0f);
    RunUntil(139.9f);
    EXPECT_EQ(m_xRecord.m_eState, LKP_STATE_TRIANGULATED);
    RunUntil(140.2f);
    EXPECT_EQ(m_xRecord.m_eState, LKP_STATE_UNVALIDATED);
    // Both ratios are pulled down to 0.95, just below full, so the state rule no longer yields
    // triangulated or combat from them. The squad holding the higher state is told the lower one.
    EXPECT_FLOAT_EQ(m_xRecord.m_fDetectionRatio, 0.95f);
    EXPECT_FLOAT_EQ(m_xRecord.m_fTriangulationRatio, 0.95f);
    EXPECT_FALSE(m_xRecord.m_bActive);
    EXPECT_EQ(m_xHunt.Told(R::NOTICE_SQUAD_STATE, LKP_STATE_UNVALIDATED), (std::vector<unsigned int>{30}));
}

TEST_F(ZT_Knowledge_RelocationCoolDownTest, WhatHoldsTheHunt)
{
    struct Case
    {
        char const* pcWhat;
        bool bTimer;
        bool bDeadlockHold;
        unsigned int uGoal;   // 0: none
    };
    for (Case const& rxCase : {Case{"a vision timer", true, false, 0}, Case{"the deadlock hold", false, true, 0},
                               Case{"goal 25", false, false, 25}, Case{"goal 27", false, false, 27}})
    {
        // The set-up is run again for each case because the previous one has moved the clock to
        // 150 and changed the record. Goals and squads live in m_xHunt, which is not replaced, and
        // are cleared by hand.
        SetUp();
        m_xHunt.m_xGoals.clear();
        m_xHunt.Squad(30, LKP_STATE_TRIANGULATED, Tolva_Vector_3(), Tolva_Vector_3());
        Alert(LKP_STATE_TRIANGULATED, 1.0f, 1.0f);
        m_xRecord.m_bDeadlock = m_xRecord.m_bDeadlockHold = rxCase.bDeadlockHold;
        if (rxCase.uGoal)
            m_xHunt.m_xGoals[rxCase.uGoal] = true;
        // Runs to 150, 10 s past the point where the 40 s rule would have hidden the hunt, so a
        // state that is still triangulated shows that the case really holds it.
        for (float fNow = 100.0f; fNow < 150.0f;)
        {
            fNow += 0.5f;
            At(fNow);
            // The deadlock guard keeps the flag while the target stays near.
            Tolva_Vector_3 const xNear = m_xRecord.m_xRawLKP;
            m_xRecord.ThreadedUpdate(0.5f, rxCase.bTimer, &xNear);
        }
        EXPECT_EQ(m_xRecord.m_eState, LKP_STATE_TRIANGULATED) << rxCase.pcWhat;
        m_xHunt.m_axSquads.clear();
    }
}

TEST_F(ZT_Knowledge_RelocationCoolDownTest, AHuntNobodyHoldsHidesAfter5s)
{
    // The squad knows less than the record: after 5 s without a detection the hunt hides.
    m_xHunt.Squad(30, LKP_STATE_VALIDATED, Tolva_Vector_3(), Tolva_Vector_3());
    Alert(LKP_STATE_TRIANGULATED, 1.0f, 1.0f);
    RunUntil(104.9f);
    EXPECT_EQ(m_xRecord.m_eState, LKP_STATE_TRIANGULATED);
    RunUntil(105.2f);
    EXPECT_EQ(m_xRecord.m_eState, LKP_STATE_UNVALIDATED);
    // Hiding tells only squads that know more than validated. This one sits exactly at validated
    // and is left out, so its state is not changed by the hunt ending.
    EXPECT_TRUE(m_xHunt.Told(R::NOTICE_SQUAD_STATE, LKP_STATE_UNVALIDATED).empty()) << "a validated squad keeps its state";
}

TEST_F(ZT_Knowledge_RelocationCoolDownTest, UnknownToEveryoneFor5sCoolsStraightDown)
{
    // No squad is listed, so nobody knows the target. That leads straight to none after 5 s,
    // without a gradual decline: the ratio is still 0.5 at 104.9 and then 0.
    Alert(LKP_STATE_UNVALIDATED, 0.5f, 0.0f);
    m_xRecord.m_fLastHideTime = 200.0f;   // the hide delay never passes here
    RunUntil(104.9f);
    EXPECT_EQ(m_xRecord.m_eState, LKP_STATE_UNVALIDATED);
    EXPECT_FLOAT_EQ(m_xRecord.m_fDetectionRatio, 0.5f);
    RunUntil(105.2f);
    EXPECT_EQ(m_xRecord.m_eState, LKP_STATE_NONE);
    EXPECT_FLOAT_EQ(m_xRecord.m_fDetectionRatio, 0.0f);
    // The spare distance goes to a value beyond any real distance once the record has cooled down.
    EXPECT_FLOAT_EQ(m_xRecord.m_fSpareDistance, 1.0e30f);
    EXPECT_GE(m_xHunt.Count(R::NOTICE_CHECKPOINT_SAVE), 1u);
    EXPECT_EQ(m_xHunt.Count(R::NOTICE_RELOCATION_MESSAGES), 1u);
}

TEST_F(ZT_Knowledge_RelocationCoolDownTest, CoolDownRates)
{
    // Unvalidated, triangulation 0, rate 0.01: 0.02 a second once the hide delay passed.
    m_xHunt.Squad(30, LKP_STATE_UNVALIDATED, Tolva_Vector_3(), Tolva_Vector_3());
    Alert(LKP_STATE_UNVALIDATED, 0.5f, 0.0f);
    m_xRecord.m_fCoolDownRate = 0.01f;
    // Time 105.0 is 5 s after the last hide and still counts as within the delay. From there on,
    // 10 s at twice the rate of 0.01 take 0.2 off, which leaves 0.3.
    RunUntil(105.0f, 0.5f);
    EXPECT_FLOAT_EQ(m_xRecord.m_fDetectionRatio, 0.5f) << "within the hide delay";
    RunUntil(115.0f, 0.5f);
    EXPECT_NEAR(m_xRecord.m_fDetectionRatio, 0.5f - 0.02f * 10.0f, 1e-4f);

    // Validated falls at twice the rate, once at the rate while goal 26 is assigned.
    Alert(LKP_STATE_VALIDATED, 0.5f, 0.0f);
    RunUntil(125.0f, 0.5f);
    EXPECT_NEAR(m_xRecord.m_fDetectionRatio, 0.3f, 1e-4f);
    // Goal 26 halves the fall: 10 s at 0.01 take 0.1 off, from 0.3 to 0.2, where the 10 s before
    // it took 0.2.
    m_xHunt.m_xGoals[26] = true;
    RunUntil(135.0f, 0.5f);
    EXPECT_NEAR(m_xRecord.m_fDetectionRatio, 0.2f, 1e-4f);
    // Reaching 0 under goal 26: the ratios end, the state stays.
    m_xRecord.m_fDetectionRatio = 0.001f;
    m_xRecord.m_fTriangulationRatio = 0.5f;
    // One frame of 0.5 s takes 0.005, more than the 0.001 that is left, so the ratio stops at 0
    // and takes the triangulation with it. Without the goal, reaching 0 would also be the end of
    // the state.
    RunUntil(136.0f, 0.5f);
    EXPECT_FLOAT_EQ(m_xRecord.m_fDetectionRatio, 0.0f);
    EXPECT_FLOAT_EQ(m_xRecord.m_fTriangulationRatio, 0.0f);
    EXPECT_EQ(m_xRecord.m_eState, LKP_STATE_VALIDATED);
}

TEST_F(ZT_Knowledge_RelocationCoolDownTest, ARunningTimerStopsTheAlertAtZeroNotBelow)
{
    m_xHunt.Squad(30, LKP_STATE_VALIDATED, Tolva_Vector_3(), Tolva_Vector_3());
    Alert(LKP_STATE_NONE, 0.01f, 0.4f);
    // 10 s after the last hide, so the delay has passed, and one long frame of 5 s would carry the
    // ratio of 0.01 far below zero.
    At(110.0f);
    m_xRecord.ThreadedUpdate(5.0f, true, nullptr);
    EXPECT_FLOAT_EQ(m_xRecord.m_fDetectionRatio, 0.0f);
    EXPECT_FLOAT_EQ(m_xRecord.m_fTriangulationRatio, 0.4f) << "nothing else ends while the timer runs";
}

TEST_F(ZT_Knowledge_RelocationCoolDownTest, ValidationBySquadsAndVehicles)
{
    // Squads in list order: far (set aside), near (validated), far again (none at once).
    Tolva_Vector_3 const xFar(200.0f, 0.0f, 0.0f);
    // Squad 31 comes before any near squad has been found, so its fate is postponed. Once 32 has
    // validated the position, 33 is told at once and 31 last, which gives the order 33, 31
    // expected below. Had nobody been near, both would have kept their state.
    m_xHunt.Squad(31, LKP_STATE_UNVALIDATED, xFar, xFar);
    m_xHunt.Squad(32, LKP_STATE_UNVALIDATED, Tolva_Vector_3(89.0f, 0.0f, 0.0f), Tolva_Vector_3(59.0f, 0.0f, 0.0f));
    m_xHunt.Squad(33, LKP_STATE_UNVALIDATED, xFar, xFar);
    m_xHunt.Squad(34, LKP_STATE_NONE, Tolva_Vector_3(), Tolva_Vector_3());   // knows nothing: left alone
    N::VehicleFacts xVehicle;
    xVehicle.uGuid = 40;
    xVehicle.bHasBrain = xVehicle.bActive = true;
    xVehicle.ucKnownState = LKP_STATE_UNVALIDATED;
    xVehicle.xPosition = xFar;
    m_xHunt.m_axVehicles.push_back(xVehicle);
    Alert(LKP_STATE_UNVALIDATED, 0.5f, 0.3f);
    m_xRecord.SetHasValidatedLKP();
    m_xRecord.ApplyNotices();
    EXPECT_EQ(m_xRecord.m_eState, LKP_STATE_VALIDATED);
    // Validation ends the triangulation, since the place has been searched and the old fix no
    // longer counts. The detection ratio is not part of this check.
    EXPECT_FLOAT_EQ(m_xRecord.m_fTriangulationRatio, 0.0f);
    EXPECT_EQ(m_xHunt.Told(R::NOTICE_SQUAD_STATE, LKP_STATE_VALIDATED), (std::vector<unsigned int>{32}));
    EXPECT_EQ(m_xHunt.Told(R::NOTICE_SQUAD_STATE, LKP_STATE_NONE), (std::vector<unsigned int>{33, 31}));
    EXPECT_EQ(m_xHunt.Told(R::NOTICE_VEHICLE_STATE, LKP_STATE_NONE), (std::vector<unsigned int>{40}));

    // Nobody near: the state and everyone's stay.
    m_xHunt.m_axNotices.clear();
    // Takes out squad 32, the only near one, and leaves 31, 33 and 34. The squad set aside must
    // now not be told anything.
    m_xHunt.m_axSquads.erase(m_xHunt.m_axSquads.begin() + 1);
    Alert(LKP_STATE_UNVALIDATED, 0.5f, 0.3f);
    m_xRecord.SetHasValidatedLKP();
    m_xRecord.ApplyNotices();
    EXPECT_EQ(m_xRecord.m_eState, LKP_STATE_UNVALIDATED);
    EXPECT_TRUE(m_xHunt.Told(R::NOTICE_SQUAD_STATE, LKP_STATE_NONE).empty());

    // Survival: every knowing squad goes unvalidated.
    m_xHunt.m_bSurvival = true;
    // Distance plays no part in survival: the far squads 31 and 33 are told in list order, and 34
    // is again left out because it knows nothing.
    m_xRecord.SetHasValidatedLKP();
    m_xRecord.ApplyNotices();
    EXPECT_EQ(m_xHunt.Told(R::NOTICE_SQUAD_STATE, LKP_STATE_UNVALIDATED), (std::vector<unsigned int>{31, 33}));
}

TEST_F(ZT_Knowledge_RelocationCoolDownTest, PreventedDeescalationValidatesOnceTheHideDelayPassed)
{
    m_xHunt.Squad(30, LKP_STATE_UNVALIDATED, Tolva_Vector_3(500.0f, 0.0f, 0.0f), Tolva_Vector_3(500.0f, 0.0f, 0.0f));
    Alert(LKP_STATE_UNVALIDATED, 0.5f, 0.0f);
    m_xRecord.m_fCoolDownRate = 0.01f;
    // The rate moves to the saved field and becomes 0, so the ratio cannot fall on its own. A
    // second call must not save that 0 over the real rate, or allowing de-escalation later would
    // restore nothing.
    m_xRecord.PreventDeescalation();
    EXPECT_FLOAT_EQ(m_xRecord.m_fCoolDownRate, 0.0f);
    m_xRecord.PreventDeescalation();
    EXPECT_FLOAT_EQ(m_xRecord.m_fSavedCoolDownRate, 0.01f) << "a second prevention keeps the saved rate";
    RunUntil(104.9f);
    EXPECT_EQ(m_xRecord.m_eState, LKP_STATE_UNVALIDATED);
    RunUntil(105.2f);
    // The state moves to validated once the hide delay has passed, although the only squad is 500
    // m away and could not have searched the place.
    EXPECT_EQ(m_xRecord.m_eState, LKP_STATE_VALIDATED);
    m_xRecord.AllowDeescalation();
    EXPECT_FLOAT_EQ(m_xRecord.m_fCoolDownRate, 0.01f);
    EXPECT_FLOAT_EQ(m_xRecord.m_fSavedCoolDownRate, 0.0f);
}

TEST_F(ZT_Knowledge_RelocationCoolDownTest, TheOfficersWhistle)
{
    // Soldier 60 belongs to squad 30 and soldier 61 to none. The whistle goes by these facts
    // alone, as the list of squads in m_xHunt is empty.
    m_xHunt.Soldier(60, 30);
    m_xHunt.Soldier(61);
    // In combat: nothing changes and the whistle is forgotten.
    Alert(LKP_STATE_COMBAT, 1.0f, 1.0f);
    // The whistle is only noted here, and the next update acts on it. In combat it is dropped
    // without effect, and it must not be left over to raise an alert later on.
    m_xRecord.RegisterOfficerWhistle(60);
    RunUntil(100.1f, 0.1f, true);
    EXPECT_EQ(m_xRecord.m_eState, LKP_STATE_COMBAT);
    EXPECT_EQ(m_xRecord.m_uOfficerWhistleGuid, R::kuNoGuid);
    EXPECT_TRUE(m_xHunt.Told(R::NOTICE_SQUAD_STATE, LKP_STATE_COMBAT).empty());

    // Calm: the officer's squad is raised to the triangulated state at once.
    Alert(LKP_STATE_NONE, 0.0f, 0.0f);
    m_xRecord.RegisterOfficerWhistle(60);
    RunUntil(100.2f);
    EXPECT_EQ(m_xRecord.m_eState, LKP_STATE_TRIANGULATED);
    // The whistle gives 0.95 and not 1, so it takes the hunt to triangulated and stops short of
    // combat.
    EXPECT_FLOAT_EQ(m_xRecord.m_fDetectionRatio, 0.95f);
    EXPECT_EQ(m_xHunt.Told(R::NOTICE_SQUAD_STATE, LKP_STATE_TRIANGULATED), (std::vector<unsigned int>{30}));
    // An officer without a squad raises its own brain.
    Alert(LKP_STATE_NONE, 0.0f, 0.0f);
    m_xRecord.RegisterOfficerWhistle(61);
    RunUntil(100.3f);
    EXPECT_EQ(m_xHunt.Told(R::NOTICE_NPC_STATE, LKP_STATE_TRIANGULATED), (std::vector<unsigned int>{61}));
}

TEST_F(ZT_Knowledge_RelocationCoolDownTest, TheDeadlockGuardAndThePublishedFigures)
{
    Alert(LKP_STATE_TRIANGULATED, 0.5f, 0.756f);
    m_xRecord.m_fRelocatedTriangulationRatio = 0.349f;
    m_xRecord.m_bDeadlock = m_xRecord.m_bDeadlockHold = true;
    // The target is 39.9 m from the raw LKP at the origin in the first update and exactly 40 m in
    // the second. The limit itself already counts as far and clears both flags.
    Tolva_Vector_3 const xNear(39.9f, 0.0f, 0.0f);
    Tolva_Vector_3 const xFar(40.0f, 0.0f, 0.0f);
    // A frame of 0 s keeps the ratios from changing by time, so the figures can be checked
    // exactly.
    m_xRecord.ThreadedUpdate(0.0f, true, &xNear);
    EXPECT_TRUE(m_xRecord.m_bDeadlock && m_xRecord.m_bDeadlockHold);
    m_xRecord.ApplyNotices();
    // The figures are whole percents with the fraction cut off and not rounded: 0.349 gives 34 and
    // 0.756 gives 75. The detection ratio is passed on as it is.
    EXPECT_EQ(m_xHunt.m_aiFigures, (std::vector<int>{34, 75}));
    EXPECT_FLOAT_EQ(m_xHunt.m_fFigureDetection, 0.5f);
    m_xRecord.ThreadedUpdate(0.0f, true, &xFar);
    EXPECT_FALSE(m_xRecord.m_bDeadlock);
    EXPECT_FALSE(m_xRecord.m_bDeadlockHold);
}

// The relocation measure over a waypoint grid: 2 m cells, waypoints of
// 0.6 m radius, so a path keeps to the grid's lines.
class ZT_Knowledge_RelocationMeasureTest : public ZT_Knowledge_RelocationCoolDownTest
{
protected:
    void SetUp() override
    {
        ZT_Knowledge_RelocationCoolDownTest::SetUp();
        Tolva_AI_Navigation_System::Initialise();
        Tolva_TestWaypointGrid::Build(12, 12, 2.0f, 0.6f);
        // Simple numbers for the measure: the first 2 m are free, and every further 20 m would
        // cost a full ratio. The LKP is at the origin on waypoint 0, the start of the grid.
        m_xRecord.m_fMinRelocationDistance = 2.0f;
        m_xRecord.m_fRelocationDistanceScale = 20.0f;
        m_xRecord.m_fTriangulationRatio = m_xRecord.m_fRelocatedTriangulationRatio = 1.0f;
        m_xRecord.m_xLKP = Tolva_Vector_3();
        m_xRecord.m_uLKPWaypoint = 0;
    }
    void TearDown() override
    {
        // The record may still have a path search running, so it is reset before the navigation
        // system that runs the search is shut down.
        m_xRecord.Reset();
        Tolva_AI_Navigation_System::Shutdown();
        ZT_Knowledge_RelocationCoolDownTest::TearDown();
    }
    // Main-thread frames until the relocated ratio moves (or 20 frames).
    void Measure(Tolva_Vector_3 const& rxTarget)
    {
        // The search takes several frames: Update starts it and collects its result, and the
        // navigation system does the work in between. The limit of 20 frames keeps a measure that
        // does not arrive from hanging the test.
        for (unsigned int u = 0; u < 20 && m_xRecord.m_fRelocatedTriangulationRatio == 1.0f; ++u)
        {
            m_xRecord.Update(0.1f, &rxTarget);
            Tolva_AI_Navigation_System::Update();
        }
    }
};

TEST_F(ZT_Knowledge_RelocationMeasureTest, TheDistanceAlongThePathLowersTheTriangulation)
{
    // 14 m along the grid's lines to (8, 0, 6), 10 m straight: the smoothed
    // path's length lies between, (L - 2) / 20 off.
    Measure(Tolva_Vector_3(8.0f, 0.0f, 6.0f));
    // With L the path length, the ratio is 1 - (L - 2) / 20. The full 14 m along the grid would
    // give 0.4 and the straight 10 m would give 0.6. The upper bound of 0.55 means L is above 11
    // m, which rules out the straight line.
    EXPECT_GT(m_xRecord.m_fRelocatedTriangulationRatio, 1.0f - 12.0f / 20.0f - 1e-4f);
    EXPECT_LT(m_xRecord.m_fRelocatedTriangulationRatio, 1.0f - 8.0f / 20.0f - 0.05f) << "the path, not the straight line";
    EXPECT_TRUE(m_xRecord.IsRelocationSearchRunning()) << "the measure starts again";

    // Buffered detections pause it; a fold-in ends the running search.
    m_xRecord.RegisterDetection(0.1f, 0.1f, Tolva_Vector_3(), 50, LKP_CAUSE_SIGHTING, 0.0f);
    // The soldier has to exist and be alive by the time of the fold-in, which erases the entries
    // of dead NPCs.
    m_xHunt.Soldier(50);
    m_xRecord.m_bProcessNow = true;
    m_xRecord.UpdateValidationStateFromBufferedData();
    EXPECT_FALSE(m_xRecord.IsRelocationSearchRunning());
}

TEST_F(ZT_Knowledge_RelocationMeasureTest, WithoutARouteTheStraightDistanceCounts)
{
    m_xRecord.m_uLKPWaypoint = 0xFFFF;   // the LKP off the graph: the search fails
    Measure(Tolva_Vector_3(8.0f, 0.0f, 6.0f));
    // The straight distance is sqrt(8 * 8 + 6 * 6) = 10 m, so (10 - 2) / 20 = 0.4 is lost and 0.6
    // remains. A failed search thus still gives a measure.
    EXPECT_NEAR(m_xRecord.m_fRelocatedTriangulationRatio, 1.0f - (10.0f - 2.0f) / 20.0f, 1e-4f);

    // Within the minimum distance nothing is lost; a zero scale loses everything.
    m_xRecord.ApplyRelocationDistance(1.5f);
    // 1.5 m is below the 2 m minimum, and the ratio stays at 1 instead of rising above it.
    EXPECT_FLOAT_EQ(m_xRecord.m_fRelocatedTriangulationRatio, 1.0f);
    // With a scale of 0 there is nothing to divide by, so any distance past the minimum takes the
    // whole ratio.
    m_xRecord.m_fRelocationDistanceScale = 0.0f;
    m_xRecord.ApplyRelocationDistance(3.0f);
    EXPECT_FLOAT_EQ(m_xRecord.m_fRelocatedTriangulationRatio, 0.0f);
}

TEST_F(ZT_Knowledge_RelocationCoolDownTest, TheDefaultTuningLoses0Point5At55m)
{
    ASSERT_FLOAT_EQ(m_xRecord.m_fRelocationDistanceScale, 90.0f);
    m_xRecord.m_fTriangulationRatio = 1.0f;
    // (55 - 10) / 90 = 0.5 is lost, from the default minimum of 10 m and the stored scale of 90.
    m_xRecord.ApplyRelocationDistance(55.0f);
    EXPECT_FLOAT_EQ(m_xRecord.m_fRelocatedTriangulationRatio, 0.5f);
    // Without a navigation system no search is started.
    m_xRecord.Update(0.1f, nullptr);
    EXPECT_FALSE(m_xRecord.IsRelocationSearchRunning());
}
} // namespace zt_knowledge_relocation_test

namespace zt_knowledge_relocation_test
{
// The built view of a new LKP: its nearest waypoint, and the position
// resolved onto the navigation space near it with the game's shared test
// parameters (a gone target has no traversal or stance).
TEST_F(ZT_Knowledge_RelocationMeasureTest, TheDefaultViewResolvesTheLKPNearItsWaypoint)
{
    ZT_Knowledge_RelocationNeighbours xBuilt;
    Tolva_Vector_3 const xBetween(3.1f, -0.5f, 2.0f);   // 0.9 m past waypoint (2, 0, 2), outside its 0.6 m radius
    // No entity has this guid, so the traversal state and the vehicle flag keep their neutral
    // values while the position is still resolved.
    ZT_Knowledge_RelocationNeighbours::LKPFacts const xFacts = xBuilt.DescribeLKP(123456u, xBetween);
    ASSERT_NE(xFacts.uWaypoint, 0xFFFFu);
    ASSERT_TRUE(xFacts.bResolved);
    float const* const pfAt = Tolva_AI_Navigation_System::GetWaypoint(xFacts.uWaypoint)->m_afPosition;
    float const fDx = xFacts.xResolved.x - pfAt[0];
    float const fDz = xFacts.xResolved.z - pfAt[2];
    // Only x and z count for the radius, compared as squares. The height is checked on its own: it
    // has to be the waypoint's and not the -0.5 that was passed in.
    EXPECT_LE(fDx * fDx + fDz * fDz, 0.6f * 0.6f);
    EXPECT_FLOAT_EQ(xFacts.xResolved.y, pfAt[1]) << "onto the waypoint's floor";
    EXPECT_EQ(xFacts.iTraversalState, 0);
    EXPECT_FALSE(xFacts.bUnderVehicle);
}
} // namespace zt_knowledge_relocation_test

// ---- The built answers -----------------------------------------------------------

namespace zt_knowledge_relocation_test
{
// The record with its default neighbours: survival from the game mode rules,
// the escalation test over the buffered causes, the Axis team entity's event
// messages (events 10028 to 10031: blocks 0 to 3 send 100 to 103 to receiver
// 7000) and the HUD AI state manager.
class ZT_Knowledge_RelocationBuiltTest : public Tolva_TriggerTestSupport::Fixture
{
protected:
    static constexpr unsigned int kuTeam = 0x40007101u;
    static constexpr unsigned int kuSoldier = 0x40007102u;

    void SetUp() override
    {
        // The base fixture comes first, because the numbered blocks and their log belong to it. No
        // neighbours are installed in this fixture, so the record asks the built ones.
        Fixture::SetUp();
        Tolva_TriggerTestSupport::NumberedBlocks(4);
        ZT_Settings::Test_Reset();
        Tolva_TimersTestAccess::SetLocalScaledTime(100.0f);
        m_xRecord.ResetThis();
        m_xRecord.m_uTargetGuid = 5;
        ZT_ServerEntity_PlayerInfo::InitialiseAIStateManager();
    }
    void TearDown() override
    {
        // Only tests that called MakeAxisTeam have a team. It is shut down before it is deleted,
        // and the Axis brain is destroyed separately because it does not belong to the team
        // object.
        if (m_pxTeam)
        {
            m_pxTeam->PreDestructionShutdown();
            delete m_pxTeam;
        }
        ZT_Brain_Team::DestroyAxisBrain();
        ZT_ServerEntity_PlayerInfo::ShutdownAIStateManager();
        R::SetAnyPlayerHasLKP(false);
        ZT_Settings::Test_Reset();
        Tolva_TimersTestAccess::SetLocalScaledTime(0.0f);
        Fixture::TearDown();
    }
    void MakeAxisTeam()
    {
        m_pxTeam = static_cast<ZT_ServerEntity_Team*>(ZT_ServerEntity_Team::Create(kuTeam));
        // The allegiance hash is what makes this the Axis team for the record's notices. The four
        // events take the blocks in order, so event 10028 sends message 100 and event 10031 sends
        // 103.
        m_pxTeam->SetTeamAllegianceBPHashID(ZT_ServerEntity_Team::kuAxisHash);
        Tolva_TriggerTestSupport::SetEventTable(*m_pxTeam, {10028, 10029, 10030, 10031});
    }
    static unsigned char NextHUDEvent() { return ZT_ServerEntity_PlayerInfo::GetAIStateManager()->GetNextEvent(); }
    // Throws away the events still waiting in the manager, so that the next one read belongs to
    // the case being tested.
    static void RestartHUD()
    {
        ZT_ServerEntity_PlayerInfo::ShutdownAIStateManager();
        ZT_ServerEntity_PlayerInfo::InitialiseAIStateManager();
    }

    R m_xRecord;
    ZT_ServerEntity_Team* m_pxTeam = nullptr;
};

TEST_F(ZT_Knowledge_RelocationBuiltTest, SurvivalIsTheGameModesAndOnlyCausesOutsideTheQuietSetEscalate)
{
    N& rxBuilt = N::Get();
    EXPECT_FALSE(rxBuilt.IsSurvival());
    ZT_Settings::SetGameMode(GAMEMODE_SURVIVAL);
    EXPECT_TRUE(rxBuilt.IsSurvival());

    struct Case
    {
        std::vector<unsigned int> auCauses;
        bool bEscalates;
    };
    // One cause outside the quiet set is enough, however many quiet ones come with it: all eight
    // quiet causes together do not escalate, while footsteps with gunfire do. An empty set does
    // not escalate either.
    Case const axCases[] = {
        {{}, false},
        {{LKP_CAUSE_MOVEMENT_NOISE}, false},
        {{LKP_CAUSE_EXPLOSION, LKP_CAUSE_PLAYER_EXPLOSION_UNMASKED, LKP_CAUSE_NOISE, LKP_CAUSE_ACQUIRING,
          LKP_CAUSE_MOVEMENT_NOISE, LKP_CAUSE_REFOCUS_NOISE, LKP_CAUSE_SOUND_10018, LKP_CAUSE_SOUND_1001E},
         false},
        {{LKP_CAUSE_MOVEMENT_NOISE, LKP_CAUSE_GUNFIRE}, true},
        {{LKP_CAUSE_SIGHTING}, true},
        {{LKP_CAUSE_SOUND_10020}, true},
    };
    for (Case const& rxCase : axCases)
    {
        ZT_LKP_CauseSet xCauses;
        for (unsigned int uCause : rxCase.auCauses)
            xCauses.Set(uCause);
        EXPECT_EQ(rxBuilt.ShouldEscalateToCombatNow(xCauses), rxCase.bEscalates) << rxCase.auCauses.size() << " causes";
    }

    // In a survival game a footstep-only fold-in stays unvalidated, gunfire escalates.
    ZT_ServerEntity_Actor xSoldier(ZT_ServerEntity_Actor::kusClassID, kuSoldier);
    xSoldier.SetHealth(100.0f);
    m_xRecord.RegisterDetection(0.5f, 0.0f, Tolva_Vector_3(), kuSoldier, LKP_CAUSE_MOVEMENT_NOISE, 0.0f);
    m_xRecord.m_bProcessNow = true;
    m_xRecord.UpdateValidationStateFromBufferedData();
    // A detection of 0.5 from footsteps alone leaves the record unvalidated. The later gunfire
    // adds only 0.1 and still reaches combat, because the cause decides and not the ratio.
    EXPECT_EQ(m_xRecord.m_eState, LKP_STATE_UNVALIDATED);
    Tolva_TimersTestAccess::SetLocalScaledTime(110.0f);
    m_xRecord.RegisterDetection(0.1f, 0.0f, Tolva_Vector_3(), kuSoldier, LKP_CAUSE_GUNFIRE, 0.0f);
    m_xRecord.m_bProcessNow = true;
    m_xRecord.UpdateValidationStateFromBufferedData();
    EXPECT_EQ(m_xRecord.m_eState, LKP_STATE_COMBAT);
    m_xRecord.ApplyNotices();
}

TEST_F(ZT_Knowledge_RelocationBuiltTest, StateChangesReachTheAxisTeamAndTheHUDOnlyWhileTheTeamExists)
{
    using Tolva_TriggerTestSupport::g_xLog;
    using Tolva_TriggerTestSupport::Got;
    // No Axis team: the state changes and nobody is told.
    m_xRecord.SwitchToValidationState(LKP_STATE_UNVALIDATED);
    // The record's own state changes regardless, but without an Axis team neither log, HUD nor the
    // shared flag shows anything.
    m_xRecord.ApplyNotices();
    EXPECT_EQ(m_xRecord.m_eState, LKP_STATE_UNVALIDATED);
    EXPECT_TRUE(g_xLog.empty());
    EXPECT_EQ(NextHUDEvent(), ZT_HUD_AI_State_Manager::kucNoEvent);
    EXPECT_FALSE(R::GetAnyPlayerHasLKP());
    // Back to none, since the first case below starts from there and the team should see the
    // change to unvalidated as a new one.
    m_xRecord.SwitchToValidationState(LKP_STATE_NONE);
    m_xRecord.ApplyNotices();

    MakeAxisTeam();
    EXPECT_TRUE(N::Get().HasGermanTeam());
    struct Case
    {
        ZT_LKP_VALIDATION_STATE eFrom, eTo;
        int iMessage;   // 0: none
        bool bAnyPlayerHasLKP;
        bool bCheckpoint;   // an AI-state checkpoint save asked for
    };
    // The cases form a chain in which each starts in the state the last one reached, so they
    // cannot be reordered. Leaving combat for validated sends no message. Falling to none sends
    // 103, lowers the flag and is the only step to ask for a checkpoint save.
    Case const axCases[] = {
        {LKP_STATE_NONE, LKP_STATE_UNVALIDATED, 100, true, false},
        {LKP_STATE_UNVALIDATED, LKP_STATE_TRIANGULATED, 101, true, false},
        {LKP_STATE_TRIANGULATED, LKP_STATE_COMBAT, 102, true, false},
        {LKP_STATE_COMBAT, LKP_STATE_VALIDATED, 0, true, false},
        {LKP_STATE_VALIDATED, LKP_STATE_NONE, 103, false, true},
    };
    for (Case const& rxCase : axCases)
    {
        ASSERT_EQ(m_xRecord.m_eState, rxCase.eFrom);
        g_xLog.clear();
        // Checkpoint requests are gathered in the game core, so they are cleared for each case.
        // Otherwise a request from one step would also show in the next.
        ZT_Game_Core::Test_Reset();
        RestartHUD();
        m_xRecord.SwitchToValidationState(rxCase.eTo);
        EXPECT_TRUE(g_xLog.empty()) << "queued until the main pass";
        m_xRecord.ApplyNotices();
        std::vector<std::string> const axWanted =
            rxCase.iMessage ? std::vector<std::string>{Got(7000, rxCase.iMessage, kuTeam)} : std::vector<std::string>();
        EXPECT_EQ(g_xLog, axWanted) << "to state " << rxCase.eTo;
        // The expected event comes from the manager's own table, so this checks that the right
        // pair of states gets there and not which event belongs to it.
        EXPECT_EQ(NextHUDEvent(), ZT_HUD_AI_State_Manager::EventForValidateStateChange(rxCase.eFrom, rxCase.eTo))
            << "to state " << rxCase.eTo;
        EXPECT_EQ(R::GetAnyPlayerHasLKP(), rxCase.bAnyPlayerHasLKP) << "to state " << rxCase.eTo;
        EXPECT_EQ((ZT_Game_Core::GetCheckpointRequests() & ZT_CHECKPOINT_REQUEST_AI_STATE) != 0, rxCase.bCheckpoint)
            << "to state " << rxCase.eTo;
    }
    ZT_Game_Core::Test_Reset();
}

TEST_F(ZT_Knowledge_RelocationBuiltTest, ADetectionsCauseReachesTheHUD)
{
    ZT_ServerEntity_Actor xSoldier(ZT_ServerEntity_Actor::kusClassID, kuSoldier);
    xSoldier.SetHealth(100.0f);
    unsigned char const ucWanted = ZT_HUD_AI_State_Manager::EventForDetectionCause(LKP_CAUSE_GUNFIRE);
    // Makes sure this cause has an event at all, since otherwise the two comparisons below could
    // not tell a delivered cause from none.
    ASSERT_NE(ucWanted, ZT_HUD_AI_State_Manager::kucNoEvent);
    m_xRecord.RegisterDetection(0.2f, 0.0f, Tolva_Vector_3(), kuSoldier, LKP_CAUSE_GUNFIRE, 0.0f);
    EXPECT_EQ(NextHUDEvent(), ZT_HUD_AI_State_Manager::kucNoEvent) << "queued until the main pass";
    m_xRecord.ApplyNotices();
    EXPECT_EQ(NextHUDEvent(), ucWanted);
}

// A soldier who sees the player: every worker update's figures reach the
// player's server player info on the main pass, and its client update
// brings them to the client player info and the AI-state text; a record
// whose target has no actor tells nobody.
TEST_F(ZT_Knowledge_RelocationBuiltTest, ASoldierSeeingThePlayerRaisesThePlayerInfosDetectionValues)
{
    using V = ZT_Knowledge_Vision;
    using Update = ZT_Message_PlayerInfo_ClientUpdate;
    constexpr unsigned int kuInfo = 1000, kuPlayer = 0x40007120u;
    ZT_Player xLocal(kuInfo);
    // The global holds the address of a local object and is cleared at the end of the test. The
    // HUD's facts at the end are read through the shared neighbours, without being given a player.
    ZT_Game_Core::SetLocalPlayer(&xLocal);
    ZT_ServerEntity_PlayerInfo* const pxInfo = ZT_ServerEntity_PlayerInfo::Create(kuInfo, 0, 2, false);
    ASSERT_NE(pxInfo, nullptr);
    ZT_ServerEntity_Actor xPlayer(ZT_ServerEntity_Actor::kusClassID, kuPlayer);
    // Ties the actor to the player info with guid 1000. The record knows only the actor's guid and
    // has to find the player info through this link.
    xPlayer.MakePlayer(kuInfo);
    ZT_ServerEntity_Actor xSoldier(ZT_ServerEntity_Actor::kusClassID, kuSoldier);
    xSoldier.SetHealth(100.0f);
    V::Reset();
    V::RegisterTarget(kuPlayer);
    V* const pxVision = V::Find(kuPlayer);
    ASSERT_NE(pxVision, nullptr);
    R& rxLKP = pxVision->GetRelocationData();
    Tolva_Vector_3 const xSeenAt(4.0f, 0.0f, 9.0f);
    // One frame: the worker update, then the main pass.
    auto const Frame = [&](float fTime) {
        Tolva_TimersTestAccess::SetLocalScaledTime(fTime);
        // The worker update comes first and queues the figures, and the vision's update then hands
        // them out as the main pass. The other way round, the player info would lag one frame
        // behind the record.
        rxLKP.ThreadedUpdate(1.0f / 30.0f, false, &xSeenAt);
        V::Update();
    };
    struct Sent
    {
        int iRelocated, iLevel;
        float fDetection;
    };
    auto const SentNow = [&] {
        ZT_PlayerInfo_UpdatePayload xPayload;
        pxInfo->PeekUpdateData(xPayload);
        return Sent{xPayload.m_iDetectionFirst, xPayload.m_iDetectionLevel, xPayload.m_fDetectionFraction};
    };
    auto const Figures = [&] {
        // The same cut to whole percents as in the published figures, so the two can be compared
        // for equality.
        return Sent{static_cast<int>(rxLKP.m_fRelocatedTriangulationRatio * 100.0f),
                    static_cast<int>(rxLKP.m_fTriangulationRatio * 100.0f), rxLKP.m_fDetectionRatio};
    };

    Frame(100.0f);
    EXPECT_EQ(SentNow().iLevel, 0);
    EXPECT_EQ(SentNow().fDetection, 0.0f);
    pxVision->UpdateSighting(kuSoldier, xSeenAt, false, false, false, 100.0f);
    // Only 0.1 s after the sighting's stamp of 100.0, so the batch is not folded in and the
    // figures stay at 0. The frame at 100.5 is past the quarter second.
    Frame(100.1f);
    EXPECT_EQ(SentNow().fDetection, 0.0f) << "the sighting waits in the buffer";
    Frame(100.5f);
    ASSERT_GT(rxLKP.m_fDetectionRatio, 0.0f) << "the fold-in took the sighting";
    Sent const xSeen = SentNow();
    EXPECT_EQ(xSeen.iRelocated, Figures().iRelocated);
    EXPECT_EQ(xSeen.iLevel, Figures().iLevel);
    EXPECT_EQ(xSeen.iLevel, 100) << "a full sighting triangulates";
    EXPECT_EQ(pxInfo->GetDetectionLevel(), xSeen.iLevel);
    EXPECT_FLOAT_EQ(xSeen.fDetection, rxLKP.m_fDetectionRatio);

    // The client update (message 168) carries them to the client half,
    // where the AI-state text reads the level and the ratio.
    ZT_ClientEntity_PlayerInfo xClient(kuInfo);
    ZT_PlayerInfo_UpdatePayload xPayload;
    pxInfo->FillUpdateData(xPayload);
    Tolva_Message const xMessage = ZT_PlayerInfoTestSupport::Message(Update::kusMsgID, kuInfo, &xPayload, sizeof(xPayload));
    // The payload goes through a real message and the client's handler, so the values checked
    // below have made the whole way from the record to the client half.
    xClient.HandleMessage(&xMessage);
    EXPECT_EQ(xClient.GetLastUpdate().m_iDetectionFirst, xSeen.iRelocated);
    EXPECT_EQ(xClient.GetLastUpdate().m_iDetectionLevel, xSeen.iLevel);
    EXPECT_FLOAT_EQ(xClient.GetLastUpdate().m_fDetectionFraction, xSeen.fDetection);
    EXPECT_TRUE(xClient.IsDetectionReached100());
    ZT_HUD_AI_StateNeighbours::Facts xFacts;
    ZT_HUD_AI_StateNeighbours::Get().GetFacts(xFacts);
    EXPECT_TRUE(xFacts.bHasPlayerInfo);
    EXPECT_EQ(xFacts.uDetectionPercent, static_cast<unsigned int>(xSeen.iLevel));
    EXPECT_FLOAT_EQ(xFacts.fExposure, xSeen.fDetection);

    // Cooled down: the next update sends the lowered figures.
    rxLKP.SetHasCooledDown();
    rxLKP.ApplyNotices();
    Frame(101.0f);
    EXPECT_EQ(SentNow().fDetection, 0.0f);
    EXPECT_EQ(SentNow().iLevel, Figures().iLevel);
    // The level reflects the triangulation of 0.95 left by the cool-down. Detection goes to 0 at
    // once while this ratio is only capped, so the two figures part here.
    EXPECT_EQ(SentNow().iLevel, 95) << "capped as the alert cools down";

    // No actor behind the target (the fixture's record of guid 5), or an
    // actor that is no longer a player's: the player info keeps its values.
    Sent const xKept = SentNow();
    // The fixture's record has target 5, which no actor stands behind. Its ratios are made
    // different from those already sent, so figures going to the wrong player would show.
    m_xRecord.m_fDetectionRatio = 0.5f;
    m_xRecord.m_fTriangulationRatio = 0.7f;
    m_xRecord.ThreadedUpdate(1.0f / 30.0f, false, &xSeenAt);
    m_xRecord.ApplyNotices();
    // Cuts the link between actor and player info. The vision record still updates and publishes,
    // but its changed ratio of 0.3 has nowhere to go.
    xPlayer.DisconnectPlayer();
    rxLKP.m_fTriangulationRatio = 0.3f;
    Frame(101.1f);
    EXPECT_EQ(SentNow().iLevel, xKept.iLevel);
    EXPECT_EQ(SentNow().fDetection, xKept.fDetection);

    V::Reset();
    // Done before the local player object goes out of scope. The player info was created on the
    // heap by Create and is deleted by the test itself.
    ZT_Game_Core::SetLocalPlayer(nullptr);
    delete pxInfo;
}
// The relocation messages and the raw LKP reach the player info of the
// target's actor on the main pass, and its client update carries the flags
// and the position; a target without a player info changes nothing.
TEST_F(ZT_Knowledge_RelocationBuiltTest, RelocationMessagesAndTheRawLKPReachTheTargetsPlayerInfo)
{
    using Update = ZT_Message_PlayerInfo_ClientUpdate;
    constexpr unsigned int kuInfo = 1000, kuPlayer = 0x40007121u;
    ZT_ServerEntity_PlayerInfo* const pxInfo = ZT_ServerEntity_PlayerInfo::Create(kuInfo, 0, 2, false);
    ASSERT_NE(pxInfo, nullptr);
    ZT_ServerEntity_Actor xPlayer(ZT_ServerEntity_Actor::kusClassID, kuPlayer);
    xPlayer.MakePlayer(kuInfo);
    m_xRecord.m_uTargetGuid = kuPlayer;
    auto const Flags = [&] {
        ZT_PlayerInfo_UpdatePayload xPayload;
        pxInfo->PeekUpdateData(xPayload);
        // Masks out everything but the two relocation flags, so other bits of the payload cannot
        // disturb the comparison.
        return xPayload.m_uFlags & (Update::FLAG_RELOCATION_REQUIRED | Update::FLAG_RELOCATION_CLEAR);
    };
    ASSERT_EQ(Flags(), 0u);
    struct Case
    {
        bool bOn;
        unsigned int uFlags;
    };
    // On, off and on again: each message has to set one flag and clear the other. The last case
    // also leaves the flag at required, which the check after the disconnect builds on.
    for (Case const& rxCase : {Case{true, Update::FLAG_RELOCATION_REQUIRED}, Case{false, Update::FLAG_RELOCATION_CLEAR},
                               Case{true, Update::FLAG_RELOCATION_REQUIRED}})
    {
        m_xRecord.SendRelocationMessages(rxCase.bOn);
        EXPECT_NE(Flags(), rxCase.uFlags) << "queued until the main pass";
        m_xRecord.ApplyNotices();
        EXPECT_EQ(Flags(), rxCase.uFlags);
        EXPECT_EQ(pxInfo->IsRelocationRequired(), rxCase.bOn);
        EXPECT_EQ(pxInfo->IsRelocationClear(), !rxCase.bOn);
    }

    Tolva_Vector_3 const xRaw(12.0f, 1.0f, -7.0f);
    // The main pass has to carry over the position as reported. The resolved position, moved onto
    // the navigation space, stays in the record.
    m_xRecord.UpdateLKP(xRaw);
    m_xRecord.ApplyNotices();
    EXPECT_EQ(pxInfo->GetLastKnownPosition(), xRaw) << "the raw position, not the resolved one";
    ZT_PlayerInfo_UpdatePayload xPayload;
    pxInfo->PeekUpdateData(xPayload);
    EXPECT_EQ(xPayload.m_xLastKnownPosition, xRaw);

    // The actor no longer a player's: the player info keeps what it has.
    xPlayer.DisconnectPlayer();
    // Both a message and a new position are sent after the link is cut. The player info must still
    // say required and keep the earlier position.
    m_xRecord.SendRelocationMessages(false);
    m_xRecord.UpdateLKP(Tolva_Vector_3(1.0f, 2.0f, 3.0f));
    m_xRecord.ApplyNotices();
    EXPECT_TRUE(pxInfo->IsRelocationRequired());
    EXPECT_EQ(pxInfo->GetLastKnownPosition(), xRaw);
    delete pxInfo;
}

// The squads as the workers see them: the frame snapshot holds each squad's
// liveness, position, members' last positions and the highest state its
// living members know of each registered target; hiding again tells the
// squads that knew more than validated.
TEST_F(ZT_Knowledge_RelocationBuiltTest, TheSquadsReachTheWorkersThroughTheFrameSnapshot)
{
    using V = ZT_Knowledge_Vision;
    constexpr unsigned int kuSquad = 0x40007130u, kuEmpty = 0x40007131u, kuMemberA = 0x40007132u, kuMemberB = 0x40007133u;
    constexpr unsigned int kuPlayer = 0x40007134u;
    // The squads take their memory from these pools, so the pools are set up before the first
    // squad and shut down after both have been destroyed. The inner block is there to end the
    // squads' lives in time.
    ZT_ServerEntity_Squad::InitialiseMempools();
    ZT_ServerEntity_Actor xMemberA(ZT_ServerEntity_Actor::kusClassID, kuMemberA);
    ZT_ServerEntity_Actor xMemberB(ZT_ServerEntity_Actor::kusClassID, kuMemberB);
    ZT_ServerEntity_Actor xPlayer(ZT_ServerEntity_Actor::kusClassID, kuPlayer);
    xPlayer.SetFlags(xPlayer.GetFlags() | ZT_ServerEntity_Actor::kuFlagPlayer);   // an AI target keeps no record
    // The members stand at x 10 and 30, so the squad's position is expected halfway between, at
    // 20.
    xMemberA.SetPosition(Tolva_Vector_3(10.0f, 0.0f, 0.0f));
    xMemberB.SetPosition(Tolva_Vector_3(30.0f, 0.0f, 0.0f));
    for (ZT_ServerEntity_Actor* pxActor : {&xMemberA, &xMemberB})
    {
        pxActor->SetHealth(100.0f);
        pxActor->CreateAndInitialiseBrain();
    }
    auto const Brain = [](ZT_ServerEntity_Actor& rxActor) { return dynamic_cast<Kovo_Project_Brain*>(rxActor.GetBrain()); };
    ASSERT_TRUE(Brain(xMemberA) && Brain(xMemberB));
    V::Reset();
    V::RegisterTarget(kuPlayer);
    N& rxBuilt = N::Get();
    {
        ZT_ServerEntity_Squad xSquad(ZT_ServerEntity_Squad::kusClassID, kuSquad);
        ZT_ServerEntity_Squad xEmpty(ZT_ServerEntity_Squad::kusClassID, kuEmpty);
        xSquad.AddMember(kuMemberA);
        xSquad.AddMember(kuMemberB);
        ASSERT_EQ(xSquad.GetNumMembers(), 2u);
        xSquad.UpdateTransientData();
        xSquad.UpdateSquadPosition();
        // The two members know different states, and the squad has to report the higher one,
        // triangulated, although the other member knows less.
        Brain(xMemberA)->SetKnownLKPState(kuPlayer, LKP_STATE_VALIDATED);
        Brain(xMemberB)->SetKnownLKPState(kuPlayer, LKP_STATE_TRIANGULATED);
        // The squads exist already, but the workers' view is filled only by taking a snapshot.
        EXPECT_EQ(rxBuilt.GetNumSquads(), 0u) << "nothing before the snapshot";

        rxBuilt.TakeFrameSnapshot();
        ASSERT_EQ(rxBuilt.GetNumSquads(), 2u);
        N::SquadFacts xFacts;
        ASSERT_TRUE(rxBuilt.GetSquad(0, kuPlayer, xFacts));
        EXPECT_EQ(xFacts.uGuid, kuSquad);
        EXPECT_TRUE(xFacts.bLive);
        EXPECT_EQ(xFacts.ucHighestKnownState, LKP_STATE_TRIANGULATED);
        EXPECT_EQ(xFacts.xPosition, Tolva_Vector_3(20.0f, 0.0f, 0.0f));
        ASSERT_TRUE(rxBuilt.GetSquad(1, kuPlayer, xFacts));
        EXPECT_EQ(xFacts.uGuid, kuEmpty);
        EXPECT_FALSE(xFacts.bLive) << "no member";
        // There are two squads, so index 2 is past the end and is answered with false.
        EXPECT_FALSE(rxBuilt.GetSquad(2, kuPlayer, xFacts));
        ASSERT_TRUE(rxBuilt.GetSquad(0, 0x40007199u, xFacts));
        EXPECT_EQ(xFacts.ucHighestKnownState, 0u) << "a target nobody knows";
        EXPECT_EQ(rxBuilt.GetSquadHighestKnownState(kuSquad, kuPlayer), LKP_STATE_TRIANGULATED);
        EXPECT_EQ(rxBuilt.GetSquadHighestKnownState(0x40007199u, kuPlayer), 0u) << "no such squad";
        struct Near
        {
            Tolva_Vector_3 xPoint;
            float fRadius;
            bool bWithin;
        };
        // From the origin the nearest member is 10 m away: a radius of exactly 10 reaches it and
        // 9.9 does not. The third point is 5 m from the member at 30, so any member will do and
        // not just the first.
        for (Near const& rxCase : {Near{Tolva_Vector_3(0.0f, 0.0f, 0.0f), 10.0f, true}, Near{Tolva_Vector_3(0.0f, 0.0f, 0.0f), 9.9f, false},
                                   Near{Tolva_Vector_3(35.0f, 0.0f, 0.0f), 5.0f, true}})
            EXPECT_EQ(rxBuilt.AnySquadMemberWithin(kuSquad, rxCase.xPoint, rxCase.fRadius * rxCase.fRadius), rxCase.bWithin)
                << rxCase.xPoint.x << " " << rxCase.fRadius;
        // A squad without members has nobody within reach, not even for a radius of 1000 m.
        EXPECT_FALSE(rxBuilt.AnySquadMemberWithin(kuEmpty, Tolva_Vector_3(), 1.0e6f));

        // A running squad surprise holds the members it registered.
        xSquad.CreateAndInitialiseBrain();
        ASSERT_NE(xSquad.GetBrain(), nullptr);
        {
            ZT_Behaviour_BTA_SquadSurprise xSurprise(*xSquad.GetBrain());
            xSurprise.DoActivate();
            xSurprise.RegisterNPC(kuMemberB);
            // The squad must know the running behaviour for the snapshot to find it, and only the
            // members registered with it are held. The pointer goes to a local object and is taken
            // back before the block ends.
            xSquad.SetTrackedBehaviour(&xSurprise);
            EXPECT_FALSE(rxBuilt.GetNPC(kuMemberB, kuPlayer).bHeldBySquadSurprise) << "not in the snapshot yet";
            rxBuilt.TakeFrameSnapshot();
            EXPECT_TRUE(rxBuilt.GetNPC(kuMemberB, kuPlayer).bHeldBySquadSurprise);
            EXPECT_FALSE(rxBuilt.GetNPC(kuMemberA, kuPlayer).bHeldBySquadSurprise) << "not registered";
            xSurprise.DoDeactivate();
            rxBuilt.TakeFrameSnapshot();
            EXPECT_FALSE(rxBuilt.GetNPC(kuMemberB, kuPlayer).bHeldBySquadSurprise) << "no longer running";
            xSquad.SetTrackedBehaviour(nullptr);
        }

        // Hiding again: the squad knew more than validated, so every member
        // is told unvalidated on the main pass.
        R& rxRecord = V::Find(kuPlayer)->GetRelocationData();
        // Works on the squads of the last snapshot, where the highest known state was
        // triangulated. The decision is made per squad, so member A is told unvalidated too,
        // although it knew only validated itself.
        rxRecord.DeescalateToHide();
        rxRecord.ApplyNotices();
        EXPECT_EQ(Brain(xMemberA)->GetKnownLKPState(kuPlayer), LKP_STATE_UNVALIDATED);
        EXPECT_EQ(Brain(xMemberB)->GetKnownLKPState(kuPlayer), LKP_STATE_UNVALIDATED);
        xSquad.PreDestructionShutdown();
        xEmpty.PreDestructionShutdown();
    }
    // The snapshot still lists the squads after they have been destroyed, so it is cleared before
    // anything could ask about them again.
    N::ClearFrameSnapshot();
    EXPECT_EQ(rxBuilt.GetNumSquads(), 0u);
    V::Reset();
    for (ZT_ServerEntity_Actor* pxActor : {&xMemberA, &xMemberB})
        pxActor->ShutdownAndDestroyBrain();
    ZT_ServerEntity_Squad::ShutdownMempools();
}

// The reactions the brains are asked for (none starts).
class AskedReactions final : public Kovo_Project_BrainNeighbours
{
public:
    // The object installs itself for its own lifetime. A test therefore only has to declare it
    // before the first request it wants to see, and it is taken out again even if an assertion
    // leaves the test early.
    AskedReactions() { Install(this); }
    ~AskedReactions() override { Install(nullptr); }
    bool TriggerAIReaction(unsigned int uObserver, unsigned int uEvent, bool bForce) override
    {
        m_axAsked.emplace_back(uObserver, uEvent, bForce);
        // False says that no reaction was started, so the brains are asked but stay without a
        // reaction, and every request can be counted.
        return false;
    }
    std::vector<std::tuple<unsigned int, unsigned int, bool>> m_axAsked;
};

// What the record queues reaches the NPCs on the main pass: a calm soldier
// predicted unvalidated is asked for the rousing reaction (not forced) and
// spooked by a sighting (its event 10053); the fold-in's state becomes the
// known state of a lone soldier's brain and of every brain in a squad; a
// notice for a guid nobody holds changes nothing.
TEST_F(ZT_Knowledge_RelocationBuiltTest, TheNoticesReachTheBrainsTheSquadsMembersAndTheSpookedActor)
{
    using Tolva_TriggerTestSupport::g_xLog;
    using Tolva_TriggerTestSupport::Got;
    constexpr unsigned int kuSquad = 0x40007110u, kuMemberA = 0x40007111u, kuMemberB = 0x40007112u, kuOutsider = 0x40007113u;
    AskedReactions xAsked;
    ZT_ServerEntity_Squad::InitialiseMempools();
    ZT_ServerEntity_Actor xSoldier(ZT_ServerEntity_Actor::kusClassID, kuSoldier);
    ZT_ServerEntity_Actor xMemberA(ZT_ServerEntity_Actor::kusClassID, kuMemberA);
    ZT_ServerEntity_Actor xMemberB(ZT_ServerEntity_Actor::kusClassID, kuMemberB);
    ZT_ServerEntity_Actor xOutsider(ZT_ServerEntity_Actor::kusClassID, kuOutsider);
    for (ZT_ServerEntity_Actor* pxActor : {&xSoldier, &xMemberA, &xMemberB, &xOutsider})
    {
        pxActor->SetHealth(100.0f);
        pxActor->CreateAndInitialiseBrain();
    }
    auto const Brain = [](ZT_ServerEntity_Actor& rxActor) { return dynamic_cast<Kovo_Project_Brain*>(rxActor.GetBrain()); };
    ASSERT_TRUE(Brain(xSoldier) && Brain(xMemberA) && Brain(xMemberB) && Brain(xOutsider));
    // Gives the soldier an event table with one entry, so event 10053 runs block 0, which sends
    // 100 to receiver 7000. The log then shows whether the soldier was spooked.
    Tolva_TriggerTestSupport::SetEventTable(xSoldier, {10053});
    {
        ZT_ServerEntity_Squad xSquad(ZT_ServerEntity_Squad::kusClassID, kuSquad);
        xSquad.AddMember(kuMemberA);
        xSquad.AddMember(kuMemberB);
        ASSERT_EQ(xSquad.GetNumMembers(), 2u);

        m_xRecord.RegisterDetection(0.3f, 0.0f, Tolva_Vector_3(), kuSoldier, LKP_CAUSE_SIGHTING, 0.0f);
        EXPECT_TRUE(xAsked.m_axAsked.empty() && g_xLog.empty()) << "queued until the main pass";
        m_xRecord.ApplyNotices();
        // The last value of the tuple is the force flag: the rousing is a request that the brain
        // may turn down.
        EXPECT_EQ(xAsked.m_axAsked, (std::vector<std::tuple<unsigned int, unsigned int, bool>>{{kuSoldier, R::kuReactionRoused, false}}));
        EXPECT_EQ(g_xLog, (std::vector<std::string>{Got(7000, 100, kuSoldier)})) << "spooked";

        m_xRecord.RegisterDetection(0.3f, 0.0f, Tolva_Vector_3(), kuMemberA, LKP_CAUSE_SIGHTING, 0.0f);
        // The soldier's earlier detection is still in the buffer, so this fold-in handles both
        // NPCs. That is why the lone soldier's brain changes along with the squad's.
        m_xRecord.m_bProcessNow = true;
        m_xRecord.UpdateValidationStateFromBufferedData();
        m_xRecord.ApplyNotices();
        ASSERT_EQ(m_xRecord.m_eState, LKP_STATE_UNVALIDATED);
        EXPECT_EQ(Brain(xSoldier)->GetKnownLKPState(5), LKP_STATE_UNVALIDATED) << "a lone soldier's own brain";
        EXPECT_EQ(Brain(xMemberA)->GetKnownLKPState(5), LKP_STATE_UNVALIDATED);
        EXPECT_EQ(Brain(xMemberB)->GetKnownLKPState(5), LKP_STATE_UNVALIDATED) << "every member of the squad";
        // The outsider is in no squad and was in no detection, which shows that the state does not
        // spread beyond those concerned.
        EXPECT_EQ(Brain(xOutsider)->GetKnownLKPState(5), LKP_STATE_NONE);

        EXPECT_EQ(xAsked.m_axAsked.size(), 2u) << "the calm member is roused too";
        // Notices for guids nobody holds, or a squad without its brain.
        N& rxBuilt = N::Get();
        // Each kind of notice is sent for a guid that no entity or squad has. They go straight to
        // the neighbours, past the record's queue, and must have no effect.
        for (R::NoticeKind eKind : {R::NOTICE_REACTION, R::NOTICE_SQUAD_REACTION, R::NOTICE_SPOOKED, R::NOTICE_NPC_STATE, R::NOTICE_SQUAD_STATE})
        {
            R::Notice xNotice;
            xNotice.eKind = eKind;
            xNotice.uGuid = 0x40007199u;
            xNotice.uValue = LKP_STATE_COMBAT;
            rxBuilt.OnNotice(5, xNotice);
        }
        R::Notice xSquadReaction;
        xSquadReaction.eKind = R::NOTICE_SQUAD_REACTION;
        xSquadReaction.uGuid = kuSquad;
        // The squad exists this time but has no brain to react with, so the number of requests
        // stays at 2.
        rxBuilt.OnNotice(5, xSquadReaction);
        EXPECT_EQ(xAsked.m_axAsked.size(), 2u);
        EXPECT_EQ(Brain(xOutsider)->GetKnownLKPState(5), LKP_STATE_NONE);
        EXPECT_FALSE(rxBuilt.GetNPC(kuMemberA, 5).bSquadHasBrain) << "the squad made no brain";
        // The squad is shut down inside its block while its members still exist. The brains follow
        // after it, and the pools come last.
        xSquad.PreDestructionShutdown();
    }
    for (ZT_ServerEntity_Actor* pxActor : {&xSoldier, &xMemberA, &xMemberB, &xOutsider})
        pxActor->ShutdownAndDestroyBrain();
    ZT_ServerEntity_Squad::ShutdownMempools();
}
} // namespace zt_knowledge_relocation_test
