// Squad actions: the squad action base (tracking, the member hooks, its
// saved block) and the member-tree action (the tree by AI type, the request
// rule, both records).
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Squad/ZT_Behaviour_BTA_SquadBase.h"

#include "Project/Kovo/BehaviourTrees/Kovo_BehaviourTree.h"
#include "Project/Kovo/BehaviourTrees/Kovo_BehaviourTree_System.h"
#include "Project/Kovo/Core/Kovo_Brain_StorageSystem.h"
#include "Project/Kovo/Core/Kovo_System.h"
#include "Project/Tamber4/Game/Independent/Entity/Intangible/ZT_ServerEntity_Squad.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Squad/ZT_BehaviourParams_BTA_SetMemberBT.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Squad/ZT_Behaviour_BTA_SetMemberBT.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/ZT_Brain_Squad.h"
#include "Project/Tamber4/Kovo/Core/Reactions/ZT_AIReaction.h"
#include "Tests/Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Squad/ZT_SquadActionTestFixture.h"
#include "Tests/Tolva/Independent/Interface/Tolva_CommandConsole_TestSupport.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_FlowGraph.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace zt_behaviour_bta_squadbase_test
{
// Adds nothing to the shared fixture; it gives the tests here a suite name of their own.
class ZT_SquadActionTest : public ZT_SquadActionTestFixture
{
};

// A squad action that notes what the base asks of it.
class Probe final : public ZT_Behaviour_BTA_SquadBase
{
public:
    explicit Probe(Kovo_Brain& rxBrain) : ZT_Behaviour_BTA_SquadBase(1004, rxBrain) {}
    // Passes the call on before noting the guid, so the probe keeps whatever the base does for a
    // joiner. The death hook below notes the guid alone.
    void OnMemberAdded(unsigned int uGuid) override
    {
        ZT_Behaviour_BTA_SquadBase::OnMemberAdded(uGuid);
        m_auAdded.push_back(uGuid);
    }
    void OnMemberDeath(unsigned int uGuid) override { m_auDied.push_back(uGuid); }
    // Notes the requested size without reserving anything. The list keeps the order of the
    // requests, so a test can tell the first from the latest and see when none was made.
    void ReserveCollections(unsigned int uCount) override { m_auReserved.push_back(uCount); }
    void ClearCollections() override { ++m_uClears; }
    // Opens the flags to the tests, so that a node can be written as active without being
    // activated. Activation would also claim the squad's slot and add its own clear and reserve to
    // the notes.
    void SetActiveFlags(unsigned int uFlags) { SetFlags(uFlags); }

    std::vector<unsigned int> m_auAdded, m_auDied, m_auReserved;
    unsigned int m_uClears = 0;
};

// A squad has one slot for the tracked action, and here two nodes compete for it. Activating and
// unpausing claim the slot whoever holds it; pausing and deactivating give it up, deactivating
// only if the node is the one in it.
TEST_F(ZT_SquadActionTest, ASquadActionIsTrackedWhileActiveAndNotPaused)
{
    ZT_ServerEntity_Squad& rxSquad = MakeSquad(8120, {8121, 8122});
    Probe xFirst(*rxSquad.GetBrain()), xSecond(*rxSquad.GetBrain());
    EXPECT_TRUE(xFirst.Activate());
    EXPECT_EQ(&xFirst, rxSquad.GetCurrentTrackedBehaviour());
    EXPECT_EQ(1u, xFirst.m_uClears);
    EXPECT_EQ(std::vector<unsigned int>{2u}, xFirst.m_auReserved) << "the highest member count";

    xFirst.Pause();
    EXPECT_EQ(nullptr, rxSquad.GetCurrentTrackedBehaviour());
    xSecond.Activate();
    // xSecond is still active and holds the slot at this point, so this shows that the latest
    // claim wins.
    xFirst.Unpause();
    EXPECT_EQ(&xFirst, rxSquad.GetCurrentTrackedBehaviour()) << "unpausing takes the slot from another";
    // xSecond lost the slot but is still active. If deactivation emptied the slot without
    // comparing, xFirst would go on running while the squad's hooks no longer reached it.
    xSecond.Deactivate();
    EXPECT_EQ(&xFirst, rxSquad.GetCurrentTrackedBehaviour()) << "only the tracked node clears the slot";

    // The squad's hooks reach the tracked action.
    MakeActor(8123);
    // The hook arrives through the slot, which is why xFirst must be tracked here. The squad grows
    // from 2 to 3, and the action is asked to reserve again for the new size.
    rxSquad.AddMember(8123);
    EXPECT_EQ(std::vector<unsigned int>{8123u}, xFirst.m_auAdded);
    EXPECT_EQ(3u, xFirst.m_auReserved.back());
    rxSquad.OnMemberDeath(8122);
    EXPECT_EQ(std::vector<unsigned int>{8122u}, xFirst.m_auDied);

    xFirst.Deactivate();
    EXPECT_EQ(nullptr, rxSquad.GetCurrentTrackedBehaviour());
}

// The two lookups differ once a reaction runs: FindCurrentTrackedBehaviour prefers the brain's
// reaction, while GetCurrentTrackedBehaviour returns the slot. Starting the reaction leaves the
// slot as it was, so the action is still tracked afterwards.
TEST_F(ZT_SquadActionTest, TheBrainsRunningReactionIsFoundFirst)
{
    ZT_ServerEntity_Squad& rxSquad = MakeSquad(8120, {8121});
    ZT_Brain_Squad& rxBrain = *rxSquad.GetBrain();
    // The reaction behaviours have to exist before one can be started below.
    rxBrain.CreateReactionBehaviours();
    Probe xAction(rxBrain);
    xAction.Activate();
    EXPECT_EQ(&xAction, rxSquad.FindCurrentTrackedBehaviour());
    ASSERT_TRUE(rxBrain.StartSquadReactionBehaviour(ZT_Brain_Squad::SQUAD_REACTION_SURPRISE));
    ASSERT_NE(nullptr, rxBrain.GetReactionBehaviour());
    EXPECT_EQ(rxBrain.GetReactionBehaviour(), rxSquad.FindCurrentTrackedBehaviour());
    EXPECT_EQ(&xAction, rxSquad.GetCurrentTrackedBehaviour());
    xAction.Deactivate();
}

TEST_F(ZT_SquadActionTest, WithoutItsSquadAnActionFailsAndADestroyedOneIsForgotten)
{
    // The inner block ends without a call to Deactivate, so the destructor alone has to empty the
    // slot. Otherwise the squad would keep a pointer to a node that is gone.
    ZT_ServerEntity_Squad& rxSquad = MakeSquad(8120, {8121});
    {
        Probe xGone(*rxSquad.GetBrain());
        xGone.Activate();
        ASSERT_EQ(&xGone, rxSquad.GetCurrentTrackedBehaviour());
    }
    EXPECT_EQ(nullptr, rxSquad.GetCurrentTrackedBehaviour());

    // This brain belongs to no squad. Activation has to end in failure before it gets as far as
    // reserving, because there is no member count to reserve for; the empty list below shows that
    // it does. The brain is declared first and so outlives the node.
    Kovo_Brain xOrphanBrain;
    Probe xOrphan(xOrphanBrain);
    xOrphan.Activate();
    EXPECT_TRUE(xOrphan.IsFinished());
    EXPECT_TRUE(xOrphan.HasFailed());
    EXPECT_TRUE(xOrphan.m_auReserved.empty());
}

TEST_F(ZT_SquadActionTest, TheSavedBlockResetsOnlyWithItsMarkerAndCapsTheHint)
{
    ZT_ServerEntity_Squad& rxSquad = MakeSquad(8120, {8121, 8122, 8123});
    unsigned int const uActive = 1u;
    // One saved block and what reading it must do. The clears and reserves show whether the
    // collections were reset, and bTracked whether the loaded node claimed the squad's slot.
    struct Case
    {
        char const* szName;
        std::vector<unsigned int> auPrefix; // words before the action base record
        bool bHint;
        unsigned int uHint;
        bool bRead;
        unsigned int uClears;
        std::vector<unsigned int> auReserved;
        bool bTracked;
    };
    // The word 1000 marks a block that ends in a size hint. The hint 2 is used as it stands, while
    // 0x7FFFFFFF is cut down to the squad's 3 members, so a damaged number cannot ask for a huge
    // reserve. The last row fails without one clear: the hint has to be read before the
    // collections are touched.
    Case const axCases[] = {
        {"before the marker", {}, false, 0, true, 0, {}, false},
        {"marker and hint", {1000}, true, 2, true, 1, {2}, true},
        {"hint past the squad", {1000}, true, 0x7FFFFFFF, true, 1, {3}, true},
        {"newer marker", {1001}, false, 0, true, 0, {}, false},
        {"cut before the hint", {1000}, false, 0, false, 0, {}, false},
    };
    for (Case const& rxCase : axCases)
    {
        Probe xSaved(*rxSquad.GetBrain());
        xSaved.SetActiveFlags(uActive);
        Tolva_Chunk_Memory_Stream xOut(64u);
        for (unsigned int const uWord : rxCase.auPrefix)
            xOut << uWord;
        // After the marker 1001 nothing more is written, because the reader stops there and still
        // succeeds. The test for an empty prefix must come first, since there is no element 0 to
        // look at in that case.
        if (rxCase.auPrefix.empty() || rxCase.auPrefix[0] == 1000)
            xSaved.Kovo_Behaviour_BTA_Base::WriteToChunkStream(xOut);
        if (rxCase.bHint)
            xOut << rxCase.uHint;

        // The slot is emptied so that a claim found after the read can only come from the read
        // itself.
        rxSquad.SetTrackedBehaviour(nullptr);
        Probe xLoaded(*rxSquad.GetBrain());
        Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), xOut.GetPosition());
        EXPECT_EQ(rxCase.bRead, xLoaded.ReadFromChunkStream(xIn)) << rxCase.szName;
        EXPECT_EQ(rxCase.uClears, xLoaded.m_uClears) << rxCase.szName;
        EXPECT_EQ(rxCase.auReserved, xLoaded.m_auReserved) << rxCase.szName;
        EXPECT_EQ(rxCase.bTracked, rxSquad.GetCurrentTrackedBehaviour() == &xLoaded) << rxCase.szName;
        rxSquad.SetTrackedBehaviour(nullptr);
    }
    // A node written by the base reads back whole.
    Probe xActive(*rxSquad.GetBrain());
    xActive.Activate();
    Tolva_Chunk_Memory_Stream xOut(64u);
    xActive.WriteToChunkStream(xOut);
    Probe xBack(*rxSquad.GetBrain());
    Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), xOut.GetPosition());
    EXPECT_TRUE(xBack.ReadFromChunkStream(xIn));
    // Equal positions show that the reader takes exactly what the writer put out. Any difference
    // would shift whatever follows this block in a larger stream.
    EXPECT_EQ(xOut.GetPosition(), xIn.GetPosition());
    EXPECT_EQ(std::vector<unsigned int>{3u}, xBack.m_auReserved);
    EXPECT_EQ(&xBack, rxSquad.GetCurrentTrackedBehaviour());
}

// ---------------------------------------------------------------------------
// Member trees.

using Params = ZT_BehaviourParams_BTA_SetMemberBT;

// Wraps a tree hash as a literal value, the form in which a record holds its trees. Hash 0 serves
// as "no tree" in these tests.
Kovo_MetaValue TreeLiteral(unsigned int uHash)
{
    return Kovo_MetaValue(Tolva_Any_Type(Tolva_Hash_ID_Wrapper{uHash, 0u}), Kovo_MetaValue::kuLiteral);
}

TEST_F(ZT_SquadActionTest, EachAITypeGetsItsTreeAndTheRestTheDefault)
{
    ZT_ServerEntity_Squad& rxSquad = MakeSquad(8120, {8121});
    Params xParams;
    // Each slot gets 0x100 plus its own index, so the hash that comes back names the slot it was
    // taken from: 0x104 is slot 4.
    for (unsigned int u = 0; u < Params::NUM_TREES; ++u)
        xParams.m_axTrees[u] = TreeLiteral(0x100u + u);
    xParams.m_axTrees[Params::TREE_HEAVY] = TreeLiteral(0); // an empty tree falls to the default
    ZT_Behaviour_BTA_SetMemberBT xNode(*rxSquad.GetBrain());
    // The record must be handed over before activation, since the node has no trees of its own to
    // choose from until then.
    xNode.HandleParams(&xParams);
    ASSERT_TRUE(xNode.Activate());
    struct Case
    {
        unsigned int uAIType;
        unsigned int uTree;
    };
    // The row that would belong to slot 5 expects 0x10A instead of 0x105, because that slot was
    // emptied above. The type 0 and the unlisted 0x12345678 fall to the same default in slot 10.
    Case const axCases[] = {
        {0x05E10C30u, 0x100}, {0x05C1F693u, 0x101}, {0xCA7CD4EFu, 0x102}, {0x4280FE06u, 0x103},
        {0xA3B09936u, 0x104}, {0x05E8F0C7u, 0x10A}, {0x89F5297Du, 0x106}, {0xA7F4119Fu, 0x107},
        {0x46DCA94Au, 0x108}, {0x0001C81Du, 0x109}, {0x0033AF38u, 0x10A}, {0u, 0x10A},
        {0x12345678u, 0x10A},
    };
    for (Case const& rxCase : axCases)
        EXPECT_EQ(rxCase.uTree, xNode.ChooseTree(rxCase.uAIType)) << std::hex << rxCase.uAIType;

    // An empty VIP tree takes the Officer's.
    xParams.m_axTrees[Params::TREE_VIP] = TreeLiteral(0);
    // A new node is built to take up the changed record. The expected 0x104 is the Officer's slot
    // 4; falling straight to the default would give 0x10A.
    ZT_Behaviour_BTA_SetMemberBT xNoVIP(*rxSquad.GetBrain());
    xNoVIP.HandleParams(&xParams);
    xNoVIP.Activate();
    EXPECT_EQ(0x104u, xNoVIP.ChooseTree(0x0001C81Du));
}

TEST_F(ZT_SquadActionTest, AMemberIsAskedOnlyForATreeItNeitherRunsNorAwaits)
{
    constexpr unsigned int kuRunning = 0xA1u, kuOther = 0xB2u;
    // Both trees are registered first, since the brain is then asked to create one of them by its
    // hash alone. The node list holds a single simple record because only the tree's identity
    // matters here.
    for (unsigned int const uHash : {kuRunning, kuOther})
    {
        Kovo_BehaviourTree* const pxTree = new Kovo_BehaviourTree(uHash);
        pxTree->AdoptNodes(Kovo_BehaviourParams::Create(1005, 1005));
        ASSERT_TRUE(Kovo_BehaviourTree_System::AddBT(pxTree));
    }
    ZT_ServerEntity_Squad& rxSquad = MakeSquad(8120, {8121});
    ZT_ServerEntity_Actor& rxActor = *ZT_ServerEntity_Actor::FindActor(8121);
    Kovo_Project_Brain& rxBrain = *rxActor.GetProjectBrain();
    rxBrain.SetNodeMatchingHash(0x05E10C30u); // "Grunt"
    ASSERT_NE(nullptr, rxBrain.CreateAndPushBehaviourTree(kuRunning, true));

    enum Setting
    {
        PLAIN,
        REACTING,
        REACTING_OVERRIDE,
        DISMOUNTING,
    };
    struct Case
    {
        char const* szName;
        unsigned int uGruntTree;
        unsigned int uDefaultTree;
        unsigned int uAIType;
        unsigned int uPendingBefore;
        Setting eSetting;
        unsigned int uPendingAfter;
    };
    // The pending tree is the only trace a request leaves. A tree that is running or already
    // pending changes nothing; a reaction or leaving a vehicle holds the request back, and the
    // override lifts the first of these. In the last row no tree is found, and the pending kuOther
    // is withdrawn to 0.
    Case const axCases[] = {
        {"a new tree", kuOther, 0, 0x05E10C30u, 0, PLAIN, kuOther},
        {"the running tree", kuRunning, 0, 0x05E10C30u, 0, PLAIN, 0},
        {"already asked", kuOther, 0, 0x05E10C30u, kuOther, PLAIN, kuOther},
        {"in a reaction", kuOther, 0, 0x05E10C30u, 0, REACTING, 0},
        {"in a reaction, overridden", kuOther, 0, 0x05E10C30u, 0, REACTING_OVERRIDE, kuOther},
        {"leaving a vehicle", kuOther, 0, 0x05E10C30u, 0, DISMOUNTING, 0},
        {"no tree for an unlisted type", kuOther, 0, 0x12345678u, kuOther, PLAIN, 0},
    };
    for (Case const& rxCase : axCases)
    {
        rxBrain.SetNodeMatchingHash(rxCase.uAIType);
        // One actor and its brain serve all the rows, so the type, the pending tree, the reactions
        // and the vehicle are set afresh each time. A request left from the row before would
        // otherwise look like a new one.
        rxBrain.SetPendingTree(rxCase.uPendingBefore, false);
        rxBrain.GetReactionMap().ClearCurrentReactions();
        if (rxCase.eSetting == REACTING || rxCase.eSetting == REACTING_OVERRIDE)
            rxBrain.GetReactionMap().PushReaction(0x51u, new Tolva_FlowGraph(&ZT_AIReaction::GetNodeFactory()));
        // 999 stands for no vehicle; another guid means that the member is still getting out of
        // one.
        rxActor.SetDismountingVehicleGuid(rxCase.eSetting == DISMOUNTING ? 8139u : 999u);
        Params xParams;
        xParams.m_axTrees[Params::TREE_GRUNT] = TreeLiteral(rxCase.uGruntTree);
        xParams.m_axTrees[Params::TREE_DEFAULT] = TreeLiteral(rxCase.uDefaultTree);
        xParams.m_bReactionOverride = rxCase.eSetting == REACTING_OVERRIDE;
        xParams.m_bAllMembers = true;
        ZT_Behaviour_BTA_SetMemberBT xNode(*rxSquad.GetBrain());
        xNode.HandleParams(&xParams);
        xNode.Activate();
        xNode.Update(0.1f);
        // The node is done after one update and counts as a success even when no member was asked,
        // so a tree running it is not stopped by a busy squad.
        EXPECT_TRUE(xNode.IsFinished()) << rxCase.szName;
        EXPECT_FALSE(xNode.HasFailed()) << rxCase.szName;
        EXPECT_EQ(rxCase.uPendingAfter, rxBrain.GetPendingTree()) << rxCase.szName;
    }
    rxBrain.GetReactionMap().ClearCurrentReactions();
    rxActor.SetDismountingVehicleGuid(999u);

    // Without the all-members switch only the target is asked: none here.
    rxBrain.SetNodeMatchingHash(0x05E10C30u);
    rxBrain.SetPendingTree(0, false);
    // Same Grunt tree as in the first row, but m_bAllMembers keeps its default. The target guid is
    // 999, nobody, so the pending tree must stay 0 although the member would otherwise qualify.
    Params xParams;
    xParams.m_axTrees[Params::TREE_GRUNT] = TreeLiteral(kuOther);
    ZT_Behaviour_BTA_SetMemberBT xNode(*rxSquad.GetBrain());
    xNode.HandleParams(&xParams);
    xNode.Activate();
    EXPECT_EQ(999u, xNode.GetTargetGuid());
    xNode.Update(0.1f);
    EXPECT_EQ(0u, rxBrain.GetPendingTree());
}

// The trees an old node record lacks are filled from the Grunt and Officer trees.
TEST_F(ZT_SquadActionTest, OldNodeRecordsFillTheTreesTheyLack)
{
    Kovo_Brain xBrain;
    ZT_Behaviour_BTA_SetMemberBT xWriter(xBrain);
    // The Grunt tree is written apart as 1. In version 1 the words 90 and 91 are obsolete and
    // skipped, so 2, 3, 4 and 5 go to Elite, Sniper, Rocket Man and Officer. The three later trees
    // then copy the Grunt's 1 and the VIP copies the Officer's 5. Heavy and default have no such
    // source and stay 0.
    struct Case
    {
        unsigned int uVersion;
        std::vector<unsigned int> auTrees; // the words after the override flag
        unsigned int auExpected[ZT_Behaviour_BTA_SetMemberBT::kuNumTrees];
    };
    //                 G  E  S  R  O  H  Sp Ra Pa V  D
    Case const axCases[] = {
        {0, {}, {1, 0, 0, 0, 0, 0, 1, 1, 1, 0, 0}},
        {1, {90, 2, 91, 3, 4, 5}, {1, 2, 3, 4, 5, 0, 1, 1, 1, 5, 0}},
        {2, {90, 2, 91, 3, 4, 5, 11}, {1, 2, 3, 4, 5, 0, 1, 1, 1, 5, 11}},
        {4, {2, 3, 4, 5, 6, 11}, {1, 2, 3, 4, 5, 6, 1, 1, 1, 5, 11}},
        {5, {2, 3, 4, 5, 6, 7, 8, 11}, {1, 2, 3, 4, 5, 6, 7, 8, 1, 5, 11}},
        {6, {2, 3, 4, 5, 6, 7, 8, 9, 11}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 5, 11}},
        {7, {2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
    };
    for (Case const& rxCase : axCases)
    {
        Tolva_Chunk_Memory_Stream xOut(64u);
        xOut << rxCase.uVersion;
        xWriter.Kovo_Behaviour_BTA_Base::WriteToChunkStream(xOut);
        // The Grunt tree and the override flag are in every layout listed above, so they are
        // written here and not repeated in the table.
        xOut << 1u << true;
        for (unsigned int const uWord : rxCase.auTrees)
            xOut << uWord;
        ZT_Behaviour_BTA_SetMemberBT xNode(xBrain);
        Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), xOut.GetPosition());
        ASSERT_TRUE(xNode.ReadFromChunkStream(xIn)) << rxCase.uVersion;
        EXPECT_EQ(xOut.GetPosition(), xIn.GetPosition()) << rxCase.uVersion;
        EXPECT_TRUE(xNode.GetReactionOverride());
        for (unsigned int u = 0; u < ZT_Behaviour_BTA_SetMemberBT::kuNumTrees; ++u)
            EXPECT_EQ(rxCase.auExpected[u], xNode.GetTree(u)) << "version " << rxCase.uVersion << " tree " << u;

        // Cut one byte short: refused with a console line.
        ZT_Behaviour_BTA_SetMemberBT xCut(xBrain);
        // The lost byte belongs to the last tree word, or in version 0 to the override flag, where
        // the record ends. So the end check is tried at a different field from one layout to the
        // next.
        Tolva_Chunk_Memory_Stream xCutIn(xOut.GetBuffer(), xOut.GetPosition() - 1);
        EXPECT_FALSE(xCut.ReadFromChunkStream(xCutIn)) << rxCase.uVersion;
        EXPECT_TRUE(Tolva_CommandConsole_TestSupport::StoredLinesContain("Set-member-tree node")) << rxCase.uVersion;
    }
}

TEST_F(ZT_SquadActionTest, TheTreeRecordReadsEveryVersionAndWritesTheNewest)
{
    Params xWriter;
    for (unsigned int u = 0; u < Params::NUM_TREES; ++u)
        xWriter.m_axTrees[u] = TreeLiteral(0x200u + u);
    xWriter.m_bReactionOverride = true;
    xWriter.m_bAllMembers = true;
    Tolva_Chunk_Memory_Stream xOut(256u);
    xWriter.WriteToChunkStream(xOut);
    Params xBack;
    Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), xOut.GetPosition());
    ASSERT_TRUE(xBack.ReadFromChunkStream(xIn));
    EXPECT_EQ(xOut.GetPosition(), xIn.GetPosition());
    // The hashes run from 0x200 by slot, so two trees read in exchanged order would show up, which
    // equal values would hide.
    for (unsigned int u = 0; u < Params::NUM_TREES; ++u)
        EXPECT_EQ(0x200u + u, xBack.m_axTrees[u].GetValue().GetValuePointer<Tolva_Hash_ID_Wrapper>()->m_uHash) << u;
    EXPECT_TRUE(xBack.m_bAllMembers);

    // Older layouts: which trees they hold, in stream order.
    using T = Params::Tree;
    // One older layout as a list of fields. The Grunt tree and the override flag come first in
    // every case and are left out; the rest is given in stream order, because the order and the
    // obsolete places are what changed between versions.
    struct Case
    {
        unsigned int uVersion;
        std::vector<int> aiFields; // a tree index, -1 obsolete, -2 target, -3 all members
    };
    Case const axCases[] = {
        {0, {}},
        {1, {-1, T::TREE_ELITE, -1, T::TREE_SNIPER, T::TREE_ROCKET_MAN, T::TREE_OFFICER, -2}},
        {3, {-1, T::TREE_ELITE, -1, T::TREE_SNIPER, T::TREE_ROCKET_MAN, T::TREE_OFFICER, -2, -3, T::TREE_DEFAULT}},
        {4, {T::TREE_ELITE, T::TREE_SNIPER, T::TREE_ROCKET_MAN, T::TREE_OFFICER, -2, -3, T::TREE_DEFAULT}},
        {7, {T::TREE_ELITE, T::TREE_SNIPER, T::TREE_ROCKET_MAN, T::TREE_OFFICER, T::TREE_HEAVY, T::TREE_SPOTTER,
             T::TREE_RADIO_OPERATOR, T::TREE_PARTISAN, -2, -3, T::TREE_DEFAULT}},
    };
    for (Case const& rxCase : axCases)
    {
        Tolva_Chunk_Memory_Stream xOld(256u);
        // The action base's own record with its version word made this case's.
        Params().Kovo_BehaviourParams_BTA_Base::WriteToChunkStream(xOld);
        // The version word is the first thing the base writes, so overwriting the first four bytes
        // makes the same record pass for an older one.
        std::memcpy(xOld.GetBuffer(), &rxCase.uVersion, 4);
        TreeLiteral(0x300u).WriteToChunkStream(xOld);
        xOld << false;
        for (int const iField : rxCase.aiFields)
        {
            // The all-members field is a flag and the others are tree values. A tree field holds
            // 0x300 plus its index, so slot 1 becomes 0x301, while obsolete and target fields hold
            // 0x3FF and would stand out if they landed in a tree slot.
            if (iField == -3)
                xOld << true;
            else
                TreeLiteral(iField >= 0 ? 0x300u + static_cast<unsigned int>(iField) : 0x3FFu).WriteToChunkStream(xOld);
        }
        Params xOldBack;
        Tolva_Chunk_Memory_Stream xOldIn(xOld.GetBuffer(), xOld.GetPosition());
        ASSERT_TRUE(xOldBack.ReadFromChunkStream(xOldIn)) << rxCase.uVersion;
        // The read must use up the whole record. A field skipped by mistake at the end of the
        // layout could leave all the tree hashes right and would be noticed only here.
        EXPECT_EQ(xOld.GetPosition(), xOldIn.GetPosition()) << rxCase.uVersion;
        for (int const iField : rxCase.aiFields)
            if (iField >= 0)
            {
                EXPECT_EQ(0x300u + static_cast<unsigned int>(iField),
                          xOldBack.m_axTrees[iField].GetValue().GetValuePointer<Tolva_Hash_ID_Wrapper>()->m_uHash)
                    << rxCase.uVersion;
            }
        // The record itself leaves the VIP tree at 0. Taking the Officer's tree in its place is
        // left to the node, as the tests above show.
        EXPECT_EQ(0u, xOldBack.m_axTrees[T::TREE_VIP].GetValue().GetValuePointer<Tolva_Hash_ID_Wrapper>()->m_uHash)
            << "absent before 8";
    }
}
} // namespace zt_behaviour_bta_squadbase_test
