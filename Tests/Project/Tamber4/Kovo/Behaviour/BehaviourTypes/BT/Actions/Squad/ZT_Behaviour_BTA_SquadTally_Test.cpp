// Squad actions: the squad's defence tally, its surprise (commander by the
// threat's camera, one reaction of the whole squad) and the choice of who
// validates the last known position; their records and factory rows.
#include "Project/Kovo/Behaviour/Kovo_BehaviourParams.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Squad/ZT_BehaviourParams_BTA_SquadTally.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Squad/ZT_Behaviour_BTA_SquadAdvance.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Squad/ZT_Behaviour_BTA_SquadLocationDefend.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Squad/ZT_Behaviour_BTA_SquadSurprise.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Squad/ZT_Behaviour_BTA_SquadValidateLKP.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/ZT_Brain_Squad.h"
#include "Project/Tamber4/Kovo/Core/Reactions/ZT_AIReaction.h"
#include "Tests/Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Squad/ZT_SquadTallyTestFixture.h"
#include "Tests/Tolva/Independent/Interface/Tolva_CommandConsole_TestSupport.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_FlowGraph.h"

#include <gtest/gtest.h>

#include <memory>

namespace zt_behaviour_bta_squadtally_test
{
using Defend = ZT_Behaviour_BTA_SquadLocationDefend;
using Surprise = ZT_Behaviour_BTA_SquadSurprise;
using Validate = ZT_Behaviour_BTA_SquadValidateLKP;
using Pairs = std::vector<std::pair<unsigned int, unsigned int>>;
using Guids = std::vector<unsigned int>;

// Gives the tests a way to put an actor into a reaction and to turn nodes into bytes and back. Old
// or damaged records are built by hand from Head, Words and single pushed bytes, then go through
// the same Read as records the nodes wrote themselves.
class ZT_SquadTallyTest : public ZT_SquadTallyTestFixture
{
protected:
    // Pushes an empty flow graph into the actor's reaction map, which is enough for the actions to
    // count him as reacting. The defence then will not end, and the validation does not count him
    // as awake.
    static void React(ZT_ServerEntity_Actor& rxActor)
    {
        rxActor.GetProjectBrain()->GetReactionMap().PushReaction(0x51u, new Tolva_FlowGraph(&ZT_AIReaction::GetNodeFactory()));
    }
    // Copies only up to the stream's position, because the buffer may be larger than what was
    // written. The copy also outlives the local stream, so a test can move the clock before
    // reading it back.
    static std::vector<unsigned char> Bytes(Kovo_Behaviour const& rxNode)
    {
        Tolva_Chunk_Memory_Stream xOut(256u);
        rxNode.WriteToChunkStream(xOut);
        return std::vector<unsigned char>(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
    }
    // Hands back the node's own verdict, so a test can tell a refused record from one that was
    // accepted but left fields unset.
    static bool Read(Kovo_Behaviour& rxNode, std::vector<unsigned char> const& raucBytes)
    {
        Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(raucBytes.data()), static_cast<unsigned int>(raucBytes.size()));
        return rxNode.ReadFromChunkStream(xIn);
    }
    // Appends each word as four bytes, lowest first: 8282 is 0x205A and becomes 5A 20 00 00.
    // One-byte flags do not fit this form, so callers push them separately between calls.
    static void Words(std::vector<unsigned char>& raucBytes, std::initializer_list<unsigned int> auWords)
    {
        for (unsigned int const uWord : auWords)
            for (unsigned int u = 0; u < 4; ++u)
                raucBytes.push_back(static_cast<unsigned char>(uWord >> (8 * u)));
    }
    // A record's own version word, then the squad-base block the node writes.
    template <class T>
    static std::vector<unsigned char> Head(unsigned int uVersion, ZT_ServerEntity_Squad& rxSquad)
    {
        // A throwaway node, never activated, that serves only to write a base block matching this
        // squad.
        T xNode(*rxSquad.GetBrain());
        std::vector<unsigned char> aucBytes;
        Words(aucBytes, {uVersion});
        Tolva_Chunk_Memory_Stream xOut(256u);
        // The qualified name bypasses the virtual call. A plain call would run T's own writer and
        // put the current version and fields into a record that is meant to be old.
        xNode.ZT_Behaviour_BTA_SquadBase::WriteToChunkStream(xOut);
        aucBytes.insert(aucBytes.end(), xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
        return aucBytes;
    }
};

// ---------------------------------------------------------------------------
// Defence.

TEST_F(ZT_SquadTallyTest, TheDefenceEndsOnceAllHaveFinishedAndDeescalatesOnlyAnUndetectedThreat)
{
    struct Case
    {
        char const* szName;
        // How many members report, counted up from 8281, so 1 leaves 8282 still defending.
        unsigned int uFinished;
        bool bReacting;
        float fDetection, fCoolDown;
        bool bEnds, bDeescalates;
    };
    // With everybody finished, a detection ratio of 0.5 keeps the defence going while the
    // cool-down rate is 0.01, since the threat can still fade. At rate 0 it cannot fade, so the
    // defence ends but leaves the threat alone.
    Case const axCases[] = {
        {"one still defending", 1, false, 0.0f, 0.01f, false, false},
        {"all finished, threat no longer detected", 2, false, 0.0f, 0.01f, true, true},
        {"all finished, a member reacting", 2, true, 0.0f, 0.01f, false, false},
        {"all finished, threat detected and cooling down", 2, false, 0.5f, 0.01f, false, false},
        {"all finished, threat detected, cool-down prevented", 2, false, 0.5f, 0.0f, true, false},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        ZT_ServerEntity_Squad& rxSquad = MakeSquadOf({{8281, {0, 0, 5}}, {8282, {0, 0, 6}}});
        if (rxCase.bReacting)
            React(*ZT_ServerEntity_Actor::FindActor(8282));
        Threat().m_fDetectionRatio = rxCase.fDetection;
        Threat().m_fCoolDownRate = rxCase.fCoolDown;
        // The list belongs to the fixture and outlives a case. Without clearing it, the entry from
        // the second case would make the later ones look as if they had de-escalated too.
        m_xSquadFakes.m_auCooledDown.clear();
        {
            // The inner block destroys the node before the squad whose brain it was built on is
            // dropped below.
            Defend xDefend(*rxSquad.GetBrain());
            ASSERT_TRUE(xDefend.Activate());
            for (unsigned int u = 0; u < rxCase.uFinished; ++u)
                xDefend.SetMemberFinished(8281 + u);
            xDefend.Update(0.1f);
            EXPECT_EQ(rxCase.bEnds, xDefend.IsFinished());
            EXPECT_FALSE(xDefend.HasFailed());
            EXPECT_EQ(rxCase.bDeescalates, !m_xSquadFakes.m_auCooledDown.empty());
            xDefend.Deactivate();
        }
        // Each case builds its squad with the same guids, so the old squad and actors have to go
        // first.
        m_apxSquads.clear();
        m_apxActors.clear();
    }
}

// Room comes from the squad's highest member count, here 2. Of the four reports the second 8281 is
// a duplicate and 8283 finds the tally full, which leaves 8281 and 8282.
TEST_F(ZT_SquadTallyTest, TheDefenceTallyTakesEachMemberOnceWithinItsRoomAndForgetsTheDead)
{
    ZT_ServerEntity_Squad& rxSquad = MakeSquadOf({{8281, {}}, {8282, {}}});
    Defend xDefend(*rxSquad.GetBrain());
    ASSERT_TRUE(xDefend.Activate());
    for (unsigned int const uGuid : {8281u, 8281u, 8282u, 8283u})
        xDefend.SetMemberFinished(uGuid);
    EXPECT_EQ((Guids{8281, 8282}), xDefend.GetFinished()) << "no duplicate, nothing past the squad's highest member count";
    EXPECT_TRUE(xDefend.AreAllMembersFinished());
    // The death takes only that member's entry out; 8282 keeps his place and need not report
    // again.
    xDefend.OnMemberDeath(8281);
    EXPECT_EQ((Guids{8282}), xDefend.GetFinished());
    xDefend.Deactivate();
}

// ---------------------------------------------------------------------------
// Surprise.

TEST_F(ZT_SquadTallyTest, TheCommanderScoreAddsRenderingNearnessAndBeingInFront)
{
    struct Case
    {
        char const* szName;
        Tolva_Vector_3 xAt;
        float fRenderedAgo; // negative: never rendered
        float fScore;
    };
    // The score is a sum: 1000 if rendered within about the last quarter second, 500 if in front,
    // and 100 less the distance in metres, not below zero. So 10 m ahead gives 500 + 90 = 590, and
    // 150 m ahead only the 500. A point exactly to the side or at the camera itself does not count
    // as in front.
    Case const axCases[] = {
        {"10 m ahead", {0, 0, 10}, -1.0f, 590.0f},
        {"10 m ahead, rendered 0.25 s ago", {0, 0, 10}, 0.25f, 1590.0f},
        {"10 m ahead, rendered 0.3 s ago", {0, 0, 10}, 0.3f, 590.0f},
        {"10 m behind", {0, 0, -10}, -1.0f, 90.0f},
        {"10 m to the side", {10, 0, 0}, -1.0f, 90.0f},
        {"150 m ahead", {0, 0, 150}, -1.0f, 500.0f},
        {"at the camera", {0, 0, 0}, -1.0f, 100.0f},
    };
    // Raised before each use, so the first case gets 8282. A fresh guid per case keeps one case's
    // render stamp from adding 1000 to the next.
    unsigned int uGuid = 8281;
    ZT_ServerEntity_Squad& rxSquad = MakeSquadOf({});
    Surprise xSurprise(*rxSquad.GetBrain());
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        MakeActor(++uGuid, rxCase.xAt);
        if (rxCase.fRenderedAgo >= 0.0f)
            m_xTally.m_xRendered[uGuid] = Tolva_Timers::GetLocalScaledTime() - rxCase.fRenderedAgo;
        // The default vector and matrix put the camera at the origin looking along +z, so the z
        // values in the table are distances ahead or behind.
        EXPECT_NEAR(rxCase.fScore, xSurprise.CalculateCommanderScore(uGuid, Tolva_Vector_3(), Tolva_Matrix_3x3()), 1e-3f);
    }
    // The comma expression stores the render stamp first and then yields the score. Guid 8200 has
    // no actor, hence no position, so neither nearness nor facing can add to the 1000.
    EXPECT_FLOAT_EQ(1000.0f, (m_xTally.m_xRendered[8200] = Tolva_Timers::GetLocalScaledTime(),
                              xSurprise.CalculateCommanderScore(8200, Tolva_Vector_3(), Tolva_Matrix_3x3())))
        << "rendered, without a server actor";
}

// Two delays run from the first registration: 0.1 s until a commander is chosen and 2 s until the
// squad reacts. The steps passed to Update add up to only 0.25 s by the end, so it is the clock
// moved by AddTime that counts.
TEST_F(ZT_SquadTallyTest, TheWholeSquadReactsOnceTheFirstDelayRunsOutAndTheBestSeenCommands)
{
    ZT_ServerEntity_Squad& rxSquad = MakeSquadOf({{8281, {0, 0, 40}}, {8282, {0, 0, 10}}, {8283, {0, 0, 20}}, {8284, {0, 0, 5}}});
    // At 5 m he would be the nearest, and he is registered below as well, so only his being dead
    // keeps him from command and from reacting.
    ZT_ServerEntity_Actor::FindActor(8284)->SetHealth(0.0f);
    m_xTally.m_bCamera = true;
    // Only 8281 starts out knowing the threat as triangulated. The check on 8283 after the
    // reaction shows that this knowledge is passed on to the others.
    ZT_ServerEntity_Actor::FindActor(8281)->GetProjectBrain()->SetKnownLKPState(kuThreat, LKP_STATE_TRIANGULATED);
    Surprise xSurprise(*rxSquad.GetBrain());
    ASSERT_TRUE(xSurprise.Activate());
    xSurprise.RegisterNPC(8281);
    xSurprise.RegisterNPC(8282);
    // 8283 is left out on purpose: he cannot be chosen as commander but must still react with the
    // rest.
    xSurprise.RegisterNPC(8284);
    AddTime(0.05f);
    xSurprise.Update(0.05f);
    EXPECT_EQ(ZT_Behaviour_BTA_SquadBase::kuNoGuid, xSurprise.GetCommanderGuid()) << "not before 0.1 s";
    AddTime(0.05f);
    xSurprise.Update(0.05f);
    EXPECT_EQ(8282u, xSurprise.GetCommanderGuid()) << "the nearest registered living member in view";
    EXPECT_EQ(0.0f, xSurprise.GetCommanderTimer());
    // Brings the clock to 0.05 + 0.05 + 1.85 = 1.95 s, just short of the 2 s delay.
    AddTime(1.85f);
    xSurprise.Update(0.1f);
    EXPECT_TRUE(m_xBrainFakes.m_axReactions.empty()) << "1.95 s after registering";
    AddTime(0.05f);
    xSurprise.Update(0.05f);
    EXPECT_TRUE(xSurprise.IsFinished());
    // The commander barks instead of playing the surprised reaction, so he appears here and not in
    // the reaction list.
    EXPECT_EQ((Pairs{{8282, Surprise::kuBarkCommander}}), m_xTally.m_axBarks);
    EXPECT_EQ((Pairs{{8281, Surprise::kuReactionSurprised}, {8283, Surprise::kuReactionSurprised}}), m_xBrainFakes.m_axReactions)
        << "every living member but the commander, registered or not";
    EXPECT_EQ(unsigned(LKP_STATE_TRIANGULATED), ZT_ServerEntity_Actor::FindActor(8283)->GetProjectBrain()->GetKnownLKPState(kuThreat));
    xSurprise.Deactivate();

    // The next surprise waits its own delay: the last one's registrations are gone.
    m_xBrainFakes.m_axReactions.clear();
    ASSERT_TRUE(xSurprise.Activate());
    EXPECT_EQ(0u, xSurprise.GetNumRegistered());
    xSurprise.RegisterNPC(8283);
    AddTime(0.1f);
    xSurprise.Update(0.1f);
    EXPECT_FALSE(xSurprise.IsFinished());
    EXPECT_TRUE(m_xBrainFakes.m_axReactions.empty());
    xSurprise.Deactivate();
}

// A flinch does more than pause the delay: the reaction has to wait a full second after the last
// update that saw one.
TEST_F(ZT_SquadTallyTest, AFlinchingMemberHoldsBackTheSquadsReaction)
{
    ZT_ServerEntity_Squad& rxSquad = MakeSquadOf({{8281, {0, 0, 10}}, {8282, {0, 0, 20}}});
    Surprise xSurprise(*rxSquad.GetBrain());
    ASSERT_TRUE(xSurprise.Activate());
    xSurprise.RegisterNPC(8281);
    m_xTally.m_auFlinching = {8281};
    // The first step already uses up the 2 s reaction delay, so from there on only the flinch
    // holds the squad back. It is last seen at 3.0 s.
    for (float const fStep : {2.0f, 0.5f, 0.5f})
    {
        AddTime(fStep);
        xSurprise.Update(fStep);
        EXPECT_FALSE(xSurprise.IsFinished());
    }
    m_xTally.m_auFlinching.clear();
    AddTime(0.5f);
    xSurprise.Update(0.5f);
    EXPECT_FALSE(xSurprise.IsFinished()) << "1 s from the last flinch not yet reached";
    // The clock now stands at 4.0 s, one second after the last flinch at 3.0 s, and the reaction
    // goes through.
    AddTime(0.5f);
    xSurprise.Update(0.5f);
    EXPECT_TRUE(xSurprise.IsFinished());
    xSurprise.Deactivate();
}

TEST_F(ZT_SquadTallyTest, ALoneSurvivorReactsWithoutACommanderAndNobodyBarks)
{
    ZT_ServerEntity_Squad& rxSquad = MakeSquadOf({{8281, {0, 0, 10}}, {8282, {0, 0, 20}}});
    ZT_ServerEntity_Actor::FindActor(8282)->SetHealth(0.0f);
    // Health alone does not tell the squad. The death has to be reported and the squad refreshed
    // before it counts as a squad of one.
    rxSquad.OnMemberDeath(8282);
    Refresh(rxSquad);
    Surprise xSurprise(*rxSquad.GetBrain());
    ASSERT_TRUE(xSurprise.Activate());
    xSurprise.RegisterNPC(8281);
    // One large step passes both delays, so a single Update has to settle the commander question
    // and start the reaction.
    AddTime(2.0f);
    xSurprise.Update(2.0f);
    EXPECT_TRUE(xSurprise.IsFinished());
    EXPECT_EQ(ZT_Behaviour_BTA_SquadBase::kuNoGuid, xSurprise.GetCommanderGuid());
    EXPECT_TRUE(m_xTally.m_axBarks.empty());
    // With no commander to exempt, the survivor himself plays the reaction.
    EXPECT_EQ((Pairs{{8281, Surprise::kuReactionSurprised}}), m_xBrainFakes.m_axReactions);
    xSurprise.Deactivate();
}

TEST_F(ZT_SquadTallyTest, ASurpriseWithoutRegistrationsEndsOnceTheCommanderChoiceRanAndADeadCommanderIsReplaced)
{
    ZT_ServerEntity_Squad& rxSquad = MakeSquadOf({{8281, {0, 0, 10}}, {8282, {0, 0, 20}}});
    Surprise xSurprise(*rxSquad.GetBrain());
    ASSERT_TRUE(xSurprise.Activate());
    AddTime(0.1f);
    xSurprise.Update(0.1f);
    EXPECT_FALSE(xSurprise.IsFinished());
    // The clock has not moved since the last call. The first update only makes the commander
    // choice, and the next one finds nobody registered and ends the node.
    xSurprise.Update(0.1f);
    EXPECT_TRUE(xSurprise.IsFinished());
    xSurprise.Deactivate();

    ASSERT_TRUE(xSurprise.Activate());
    xSurprise.RegisterNPC(8281);
    xSurprise.RegisterNPC(8282);
    AddTime(0.1f);
    xSurprise.Update(0.1f);
    ASSERT_EQ(8281u, xSurprise.GetCommanderGuid());
    // Only the node hears of this death. It drops the commander, removes his registration so that
    // just 8282 remains, and sets the timer for a new choice one commander delay from now.
    xSurprise.OnMemberDeath(8281);
    EXPECT_EQ(ZT_Behaviour_BTA_SquadBase::kuNoGuid, xSurprise.GetCommanderGuid());
    EXPECT_FLOAT_EQ(Tolva_Timers::GetLocalScaledTime() + Surprise::kfCommanderDelay, xSurprise.GetCommanderTimer());
    EXPECT_EQ(1u, xSurprise.GetNumRegistered());
    xSurprise.Deactivate();
}

// ---------------------------------------------------------------------------
// Validation.

TEST_F(ZT_SquadTallyTest, TheRankingChoosesTheValidatorAndACommanderOnlyForAFarLeader)
{
    struct Case
    {
        char const* szName;
        std::vector<Member> axMembers;
        // Members for whom the fixture reports the preference flag; among officers it ranks them
        // ahead of one who would otherwise come first.
        Guids auPrefers;
        unsigned int uValidator, uCommander;
    };
    constexpr unsigned int N = ZT_Behaviour_BTA_SquadBase::kuNoGuid;
    // Members are ranked first, then roles are given. Officers come before elites, elites before
    // grunts, and among equals the nearer wins, except that of two officers the later one leads. A
    // leader at 3.9 m goes alone, while one at 10 m stays as commander and sends the second in
    // rank.
    Case const axCases[] = {
        {"elites only: the nearest alone, however far", {{8281, {0, 0, 30}, kucElite}, {8282, {0, 0, 20}, kucElite}}, {}, 8282, N},
        {"the best within 4 m validates alone", {{8281, {0, 0, 9}}, {8282, {0, 0, 3.9f}}}, {}, 8282, N},
        {"the best beyond 4 m sends the second", {{8281, {0, 0, 20}}, {8282, {0, 0, 10}}}, {}, 8281, 8282},
        {"an officer leads wherever he is", {{8281, {0, 0, 5}}, {8282, {0, 0, 50}, kucOfficer}}, {}, 8281, 8282},
        {"elites before grunts", {{8281, {0, 0, 5}}, {8282, {0, 0, 50}, kucElite}}, {}, 8281, 8282},
        {"of two officers the later first", {{8281, {0, 0, 20}, kucOfficer}, {8282, {0, 0, 30}, kucOfficer}}, {}, 8281, 8282},
        {"a flagged officer keeps his place", {{8281, {0, 0, 20}, kucOfficer}, {8282, {0, 0, 30}, kucOfficer}}, {8281}, 8282, 8281},
        {"one member", {{8281, {0, 0, 30}}}, {}, 8281, N},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        // Has to be set before Activate, which does the ranking. Assigning replaces the previous
        // case's flags, so no clearing is needed.
        m_xTally.m_auPrefers = rxCase.auPrefers;
        ZT_ServerEntity_Squad& rxSquad = MakeSquadOf(rxCase.axMembers);
        {
            Validate xValidate(*rxSquad.GetBrain());
            ASSERT_TRUE(xValidate.Activate());
            EXPECT_EQ(rxCase.uValidator, xValidate.GetValidatorGuid());
            EXPECT_EQ(rxCase.uCommander, xValidate.GetCommanderGuid());
            // An order is pending exactly when somebody was chosen to give it; a validator without
            // a commander waits for none.
            EXPECT_EQ(rxCase.uCommander != N, xValidate.IsCommandPending());
            xValidate.Deactivate();
        }
        m_apxSquads.clear();
        m_apxActors.clear();
    }
}

// The three other squads probe the limits of de-escalation. An awake member at 59 m keeps his
// squad alert and one at 61 m is too far to do so.
TEST_F(ZT_SquadTallyTest, AllReadyValidatesThePositionAndDeescalatesOnlySquadsWithNobodyAwakeNearIt)
{
    ZT_ServerEntity_Squad& rxSquad = MakeSquadOf({{8281, {0, 0, 10}}, {8282, {0, 0, 20}}});
    ZT_ServerEntity_Squad& rxNear = MakeSquadOf({{8285, {0, 0, 59}}}, 8286);
    ZT_ServerEntity_Squad& rxFar = MakeSquadOf({{8287, {0, 0, 61}}}, 8288);
    ZT_ServerEntity_Squad& rxAsleep = MakeSquadOf({{8289, {0, 0, 30}}}, 8291);
    // At 30 m he is well within range, but a reacting member does not count as awake, so his squad
    // is de-escalated all the same.
    React(*ZT_ServerEntity_Actor::FindActor(8289));
    (void)rxNear, (void)rxFar, (void)rxAsleep;
    Threat().m_eState = LKP_STATE_TRIANGULATED;
    // Ties the threat to a guid so that the validation has something to undo; the check for
    // kuNoGuid below would otherwise prove nothing.
    Threat().m_uAssociatedGuid = 8282;
    Validate xValidate(*rxSquad.GetBrain());
    // The counter is static and keeps counting across tests, so only the difference means
    // anything.
    unsigned int const uStartedBefore = Validate::GetNumValidationsStarted();
    ASSERT_TRUE(xValidate.Activate());
    EXPECT_EQ(Validate::GetNumValidationsStarted() - uStartedBefore, 1u) << "the status line's count";
    xValidate.RegisterNPCReady(8281);
    // A repeated report must not stand in for the second member, or the node would finish before
    // 8282 is ready.
    xValidate.RegisterNPCReady(8281);
    EXPECT_FALSE(xValidate.IsFinished());
    xValidate.RegisterNPCReady(8282);
    EXPECT_TRUE(xValidate.IsFinished());
    EXPECT_FALSE(xValidate.HasFailed());
    EXPECT_EQ(ZT_Knowledge_RelocationData::kuNoGuid, Threat().m_uAssociatedGuid) << "validated";
    EXPECT_EQ((Guids{8288, 8287, 8291, 8289}), m_xSquadFakes.m_auDeescalated) << "each squad, then its members";
    xValidate.Deactivate();
}

TEST_F(ZT_SquadTallyTest, TheValidatorsDeathChoosesAgainAndTheNodeFailsWhenTheThreatIsSeenAgain)
{
    ZT_ServerEntity_Squad& rxSquad = MakeSquadOf({{8281, {0, 0, 10}}, {8282, {0, 0, 20}}, {8283, {0, 0, 30}}});
    Threat().m_fLatestDetectionTime = Tolva_Timers::GetLocalScaledTime() - 1.0f;
    Validate xValidate(*rxSquad.GetBrain());
    ASSERT_TRUE(xValidate.Activate());
    // 8281 ranks first but is 10 m away, so he commands and the second in rank validates.
    ASSERT_EQ(8282u, xValidate.GetValidatorGuid());
    xValidate.RegisterNPCReady(8283);
    // This only takes 8283 off the ready list. His actor is still alive and in the squad, which is
    // why he can be chosen as validator further down.
    xValidate.OnMemberDeath(8283);
    EXPECT_TRUE(xValidate.GetReady().empty());
    xValidate.RegisterNPCReady(8281);
    // At 100 m 8282 ranks behind 8283 at 30 m, so second place passes to 8283. The refresh
    // afterwards is needed because the ranking uses the positions the squad has recorded, not the
    // actors' current ones.
    ZT_ServerEntity_Actor::FindActor(8282)->TeleportTo(Tolva_Vector_3(0, 0, 100), Tolva_Matrix_3x3(), false);
    Refresh(rxSquad);
    xValidate.OnMemberDeath(8282);
    EXPECT_EQ(8283u, xValidate.GetValidatorGuid()) << "ranked again from the recorded positions";
    EXPECT_TRUE(xValidate.GetReady().empty()) << "the roles start afresh";
    xValidate.SetCommandSent();
    EXPECT_FALSE(xValidate.IsCommandPending());

    // Sets the time the members last knew of the threat, not the time it was last detected; only
    // the latter may fail the node.
    Threat().m_fLastKnownByNPCTime = Tolva_Timers::GetLocalScaledTime();
    xValidate.Update(0.1f);
    EXPECT_FALSE(xValidate.IsFinished()) << "detected 1 s ago; the members knowing of it is no detection";
    AddTime(0.5f);
    Threat().RegisterDetection(0.1f, 0.0f, Tolva_Vector_3(), 8281, LKP_CAUSE_SIGHTING, 0.0f);
    // Makes sure the call really stamped the detection time; otherwise the failure expected below
    // would have no cause.
    ASSERT_EQ(Tolva_Timers::GetLocalScaledTime(), Threat().m_fLatestDetectionTime);
    // At the next update the detection is 0.5 s old, where the one before activation was already 1
    // s old at the previous update.
    AddTime(0.5f);
    xValidate.Update(0.1f);
    EXPECT_TRUE(xValidate.IsFinished());
    EXPECT_TRUE(xValidate.HasFailed());
    xValidate.Deactivate();
}

// A bare brain has no squad behind it. Activation must then leave the node finished or failed
// rather than running, and must not add to the count of validations.
TEST_F(ZT_SquadTallyTest, WithoutASquadTheActionsFailOnActivation)
{
    Kovo_Brain xBrain;
    Validate xValidate(xBrain);
    unsigned int const uStartedBefore = Validate::GetNumValidationsStarted();
    EXPECT_FALSE(xValidate.Activate());
    EXPECT_EQ(Validate::GetNumValidationsStarted(), uStartedBefore) << "a failed activation starts none";
    EXPECT_TRUE(xValidate.HasFailed());
    ZT_Behaviour_BTA_SquadAdvance xAdvance(xBrain);
    xAdvance.Activate();
    EXPECT_TRUE(xAdvance.IsFinished());
    EXPECT_FALSE(xAdvance.CanIssueCommand());
    EXPECT_TRUE(xAdvance.IsWaitingForCommand(8281)) << "unable to command: keep waiting";
}

// ---------------------------------------------------------------------------
// Records.

TEST_F(ZT_SquadTallyTest, TheRecordsReadBackWhatTheyWrite)
{
    ZT_ServerEntity_Squad& rxSquad = MakeSquadOf({{8281, {0, 0, 10}}, {8282, {0, 0, 20}}});
    Defend xDefend(*rxSquad.GetBrain());
    ASSERT_TRUE(xDefend.Activate());
    xDefend.SetMemberFinished(8282);
    Surprise xSurprise(*rxSquad.GetBrain());
    ASSERT_TRUE(xSurprise.Activate());
    xSurprise.RegisterNPC(8281);
    Validate xValidate(*rxSquad.GetBrain());
    ASSERT_TRUE(xValidate.Activate());
    xValidate.RegisterNPCReady(8281);

    // The nodes that read are never activated, so whatever they hold afterwards came from the
    // record.
    Defend xDefendBack(*rxSquad.GetBrain());
    ASSERT_TRUE(Read(xDefendBack, Bytes(xDefend)));
    EXPECT_EQ((Guids{8282}), xDefendBack.GetFinished());
    Surprise xSurpriseBack(*rxSquad.GetBrain());
    std::vector<unsigned char> const aucSurprise = Bytes(xSurprise);
    // The bytes were taken before this step. Had absolute times been stored, the reaction would
    // now be 3 s overdue instead of 2 s ahead.
    AddTime(5.0f);
    ASSERT_TRUE(Read(xSurpriseBack, aucSurprise));
    float fTime = 0.0f;
    ASSERT_TRUE(xSurpriseBack.FindReactionTime(8281, fTime));
    float const fNow = Tolva_Timers::GetLocalScaledTime();
    EXPECT_NEAR(fNow + Surprise::kfReactionDelay, fTime, 1e-4f) << "saved as an age: still 2 s to go";
    EXPECT_NEAR(fNow + Surprise::kfCommanderDelay, xSurpriseBack.GetCommanderTimer(), 1e-4f);
    Validate xValidateBack(*rxSquad.GetBrain());
    ASSERT_TRUE(Read(xValidateBack, Bytes(xValidate)));
    EXPECT_EQ(xValidate.GetValidatorGuid(), xValidateBack.GetValidatorGuid());
    EXPECT_EQ(xValidate.GetCommanderGuid(), xValidateBack.GetCommanderGuid());
    EXPECT_EQ((Guids{8281}), xValidateBack.GetReady());
    // Only the three writers were activated, so only they are deactivated; the base pointer lets
    // one loop handle all of them.
    for (ZT_Behaviour_BTA_SquadBase* pxNode : {static_cast<ZT_Behaviour_BTA_SquadBase*>(&xDefend), static_cast<ZT_Behaviour_BTA_SquadBase*>(&xSurprise),
                                              static_cast<ZT_Behaviour_BTA_SquadBase*>(&xValidate)})
        pxNode->Deactivate();
}

TEST_F(ZT_SquadTallyTest, OlderAndDamagedRecordsReadWhatTheyHoldAndNoMore)
{
    ZT_ServerEntity_Squad& rxSquad = MakeSquadOf({{8281, {}}, {8282, {}}});
    {
        // Defence version 2: the hint past the squad's peak, the list, 12 obsolete bytes.
        std::vector<unsigned char> aucV2 = Head<Defend>(2, rxSquad);
        // The hint of 200 is cut to the squad's peak of 2 and the record is still accepted, so a
        // hint that is too large does not count as damage.
        Words(aucV2, {200, 1, 2, 8281, 8282, 0, 0, 0});
        Defend xDefend(*rxSquad.GetBrain());
        EXPECT_TRUE(Read(xDefend, aucV2));
        EXPECT_EQ((Guids{8281, 8282}), xDefend.GetFinished());
        EXPECT_TRUE(Tolva_CommandConsole_TestSupport::StoredLinesContain("capacity hint 200 cut to 2"));
        std::vector<unsigned char> aucPast = Head<Defend>(3, rxSquad);
        // The count claims 0x40000000 guids but only one follows. At four bytes each that makes
        // 0x100000000, which wraps to 0 in 32 bits, so a plain 32-bit size check would let it
        // through.
        Words(aucPast, {2, 1, 0x40000000u, 8281});
        Defend xDamaged(*rxSquad.GetBrain());
        EXPECT_FALSE(Read(xDamaged, aucPast));
        EXPECT_TRUE(Tolva_CommandConsole_TestSupport::StoredLinesContain("runs past the bytes left"));
    }
    {
        // Validation versions 1 to 3.
        std::vector<unsigned char> aucV1 = Head<Validate>(1, rxSquad);
        Words(aucV1, {8282});
        aucV1.push_back(0);
        // Version 1 has one more word, the 7, ahead of the ready list. If it were not skipped, the
        // list would be read one word out of step.
        Words(aucV1, {7, 1, 1, 8281});
        std::vector<unsigned char> aucV3 = Head<Validate>(3, rxSquad);
        Words(aucV3, {8282});
        aucV3.push_back(0);
        // Version 3 adds a commander guid and a one-byte flag between the validator's flag and the
        // ready list.
        Words(aucV3, {8281});
        aucV3.push_back(1);
        Words(aucV3, {1, 1, 8281});
        std::vector<unsigned char> aucV2 = Head<Validate>(2, rxSquad);
        Words(aucV2, {8282});
        aucV2.push_back(0);
        Words(aucV2, {1, 1, 8281});
        std::vector<unsigned char> const* const apaucRecords[] = {&aucV1, &aucV2, &aucV3};
        for (std::vector<unsigned char> const* const paucBytes : apaucRecords)
        {
            std::vector<unsigned char> const& raucBytes = *paucBytes;
            Validate xValidate(*rxSquad.GetBrain());
            ASSERT_TRUE(Read(xValidate, raucBytes));
            EXPECT_EQ(8282u, xValidate.GetValidatorGuid());
            EXPECT_EQ((Guids{8281}), xValidate.GetReady());
            // Tells the records apart by address: only version 3 holds a commander, and the older
            // two must leave him unset rather than take a word of the list for him.
            EXPECT_EQ(paucBytes == &aucV3 ? 8281u : ZT_Behaviour_BTA_SquadBase::kuNoGuid, xValidate.GetCommanderGuid());
        }
    }
    {
        // Surprise: version 1 stops after the commander, version 0 and 3 read nothing.
        std::vector<unsigned char> aucV1 = Head<Surprise>(1, rxSquad);
        Words(aucV1, {8282});
        Surprise xSurprise(*rxSquad.GetBrain());
        ASSERT_TRUE(Read(xSurprise, aucV1));
        EXPECT_EQ(8282u, xSurprise.GetCommanderGuid());
        for (unsigned int const uVersion : {0u, 3u})
        {
            std::vector<unsigned char> aucBytes;
            // These records carry no squad-base block. An unknown version is accepted with the
            // node left as built, so Read returns true and the commander stays unset.
            Words(aucBytes, {uVersion, 8282});
            Surprise xUnread(*rxSquad.GetBrain());
            EXPECT_TRUE(Read(xUnread, aucBytes));
            EXPECT_EQ(ZT_Behaviour_BTA_SquadBase::kuNoGuid, xUnread.GetCommanderGuid());
        }
        std::vector<unsigned char> aucNaN = Head<Surprise>(2, rxSquad);
        // The last word is the bit pattern of a float NaN, in the place of the time stored with
        // 8281. It has to be refused, since comparisons with NaN are false and a delay based on it
        // would never run out.
        Words(aucNaN, {8282, 0, 1, 1, 8281, 0x7FC00000u});
        Surprise xNaN(*rxSquad.GetBrain());
        EXPECT_FALSE(Read(xNaN, aucNaN)) << "a time that is not finite";
    }
}

// The record factory and the squad brain make the built classes.
TEST_F(ZT_SquadTallyTest, TheFactoriesMakeTheTallyActions)
{
    struct Case
    {
        unsigned int uRecord, uBehaviour;
    };
    ZT_ServerEntity_Squad& rxSquad = MakeSquadOf({});
    // The last pair has different numbers, which shows that the record type and the behaviour type
    // are looked up separately.
    for (Case const xCase : {Case{1004, 1004}, Case{1007, 1007}, Case{1046, 1046}, Case{1050, 1011}})
    {
        // The test owns the record and frees it through the smart pointer, whereas the node made
        // below goes back to the brain that created it.
        std::unique_ptr<Kovo_BehaviourParams> pxRecord(Kovo_BehaviourParams::Create(xCase.uRecord, xCase.uBehaviour));
        ASSERT_NE(nullptr, pxRecord) << xCase.uRecord;
        EXPECT_TRUE(pxRecord->IsBaseOrDerivativeOf(xCase.uRecord));
        EXPECT_EQ(xCase.uBehaviour, pxRecord->GetBehaviourTypeID());
        EXPECT_NE(nullptr, dynamic_cast<Kovo_BehaviourParams_BTA_Base*>(pxRecord.get()));
        Kovo_Behaviour* pxNode = rxSquad.GetBrain()->CreateBehaviour(xCase.uBehaviour);
        ASSERT_NE(nullptr, pxNode) << xCase.uBehaviour;
        // The brain returns a plain behaviour pointer, so the cast checks that a squad action was
        // really built and not some more general node.
        EXPECT_NE(nullptr, dynamic_cast<ZT_Behaviour_BTA_SquadBase*>(pxNode)) << xCase.uBehaviour;
        EXPECT_TRUE(pxNode->IsBaseOrDerivativeOf(xCase.uBehaviour));
        rxSquad.GetBrain()->DestroyBehaviour(pxNode);
    }
}
} // namespace zt_behaviour_bta_squadtally_test
