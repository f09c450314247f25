/*
 * Checks the items that score candidates when a node is chosen: a score of 1 keeps a candidate, -1
 * rejects it, 0 is neutral, and a fraction grades it. An item gets its parameters first, then
 * PreScoreInitialise if it has a value to resolve, and then ScoreNode for each candidate; a false
 * from PreScoreInitialise fails the whole choice. The object type item instead fills a list of
 * candidates, for which the tests build the static KD tree after placing their nodes. The tree and
 * the blueprint system outlive single objects, so tests that set them up also put them back.
 */
#include "Project/Tamber4/Kovo/ChooseNode/ZT_ChooseNode_ScoreItems.h"

#include "Project/Kovo/ChooseNode/Kovo_ChooseNode_PickItem.h"
#include "Project/Kovo/Core/Kovo_Brain.h"
#include "Project/Tamber4/Game/Independent/Entity/AnchorPoint/ZT_ServerEntity_AnchorPoint.h"
#include "Project/Tamber4/Game/Independent/Entity/Locations/ZT_ServerEntity_TacticalNode.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/Tactical/ZT_Behaviour_BTA_SelectEmergePoint.h"
#include "Tolva/Independent/AI/Nodes/Tolva_ServerNode_Coverpoint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Tests/Tolva/Independent/Entity/Tolva_EntityTestFixture.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace zt_choosenode_items_test
{
using Bytes = std::vector<unsigned char>;
using Item = Kovo_ChooseNode_ScoreItem;

// Gives the item's record as bytes, so that two items can be compared through what they write. The
// length is the stream's position, not the size of its buffer, and the bytes are copied out
// because the stream ends with this function.
Bytes Write(Item const& rxItem)
{
    Tolva_Chunk_Memory_Stream xOut(256u);
    rxItem.WriteToChunkStream(xOut);
    auto const* puc = static_cast<unsigned char const*>(xOut.GetBuffer());
    return Bytes(puc, puc + xOut.GetPosition());
}

Kovo_MetaValue Literal(Tolva_Any_Type const& rxValue) { return Kovo_MetaValue(rxValue, Kovo_MetaValue::kuLiteral); }

// The game makes its kinds of 0 and 8 and its own types; everything else,
// and every pick item, is the framework's. Each item reads back what it
// writes, and a record cut short fails.
TEST(ZT_ChooseNode_ScoreItemsTest, TheHookMakesTheGameItemsAndEachReadsBackItsRecord)
{
    for (unsigned int uType : {0u, 8u, 100002u, 100003u, 100004u, 100007u, 100008u, 100009u, 100010u, 100011u, 100012u})
    {
        SCOPED_TRACE(uType);
        std::unique_ptr<Item> xItem(Item::Project_Create(uType));
        ASSERT_NE(xItem, nullptr);
        EXPECT_EQ(xItem->GetType(), uType);
        // 2.5 has an exact float form, so the weight read back can be compared with EXPECT_EQ.
        xItem->SetWeight(2.5f);
        Bytes const xBytes = Write(*xItem);
        std::unique_ptr<Item> xBack(Item::Project_Create(uType));
        Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(xBytes.data()), static_cast<unsigned int>(xBytes.size()));
        ASSERT_TRUE(xBack->ReadFromChunkStream(xIn));
        EXPECT_EQ(xIn.GetPosition(), xBytes.size());
        EXPECT_EQ(xBack->GetWeight(), 2.5f);
        // Writing the read item again compares everything the record holds, including values the
        // test has no getter for.
        EXPECT_EQ(Write(*xBack), xBytes);
        std::unique_ptr<Item> xCopy(xItem->Clone());
        ASSERT_NE(xCopy, nullptr);
        EXPECT_EQ(Write(*xCopy), xBytes);
        std::unique_ptr<Item> xShort(Item::Project_Create(uType));
        // Only the last byte is missing, so a read that ignores the end of the stream at its final
        // value is caught too.
        Tolva_Chunk_Memory_Stream xCut(static_cast<void const*>(xBytes.data()), static_cast<unsigned int>(xBytes.size() - 1));
        EXPECT_FALSE(xShort->ReadFromChunkStream(xCut));
    }
    // 100005 and 100006 are gaps inside the range of made types, and 100013 lies just past its
    // end.
    for (unsigned int uType : {1u, 7u, 9u, 100005u, 100006u, 100013u})
        EXPECT_EQ(Item::Project_Create(uType), nullptr) << uType;
    for (unsigned int uType : {0u, 1u, 2u, 100002u})
        EXPECT_EQ(Kovo_ChooseNode_PickItem::Project_Create(uType), nullptr) << uType;
}

class ZT_ChooseNode_ScoreItemsWorld : public testing::Test
{
protected:
    // The nodes of a test are locals of its body and are gone by now, while the tree is static;
    // the reset keeps a later test from meeting them.
    void TearDown() override { Tolva_ServerEntity_Node::ResetKDTree(); }
    // The result points at the node, so the node must outlive it.
    static Kovo_ChooseNode_ObjectData Candidate(Tolva_ServerEntity_Node& rxNode) { return {&rxNode, rxNode.GetPosition(), 0.0f}; }

    // Must stay above m_xNode, which is constructed from it: members are built in the order of
    // their declaration and destroyed in reverse.
    Kovo_Brain m_xBrain;
    ZT_Behaviour_BTA_GetSquadTargetingData m_xNode{m_xBrain};
};

// A node facing +z: ahead grades 1, half-right about 0.7, sideways, behind
// and straight above 0; the item never rejects.
TEST_F(ZT_ChooseNode_ScoreItemsWorld, FacesTowardsGradesTheHorizontalWayToTheTarget)
{
    Tolva_ServerNode_OrientedNode xNode(Tolva_ServerNode_OrientedNode::kusClassID, 8312);
    xNode.SetPosition({1.0f, 0.0f, 1.0f});
    struct Case
    {
        Tolva_Vector_3 xTarget;
        float fScore;
    };
    // Offsets are taken from the node at (1, 0, 1). The target (9, 0, 9) is 8 to the side and 8
    // ahead, 45 degrees off, so the score is the cosine, about 0.707. The target at z -9 lies
    // directly behind, where the cosine would be -1, yet 0 is expected: the grade stops at 0. The
    // last target differs only in y, which leaves no horizontal way to grade.
    Case const kaxCases[] = {
        {{1.0f, 0.0f, 9.0f}, 1.0f}, {{9.0f, 0.0f, 9.0f}, std::sqrt(0.5f)}, {{9.0f, 0.0f, 1.0f}, 0.0f},
        {{1.0f, 0.0f, -9.0f}, 0.0f}, {{1.0f, -30.0f, 1.0f}, 0.0f},
    };
    ZT_ChooseNode_ScoreItem_FacesTowards xItem;
    for (Case const& rxCase : kaxCases)
    {
        xItem.m_xTarget = Literal(Tolva_Any_Type(rxCase.xTarget));
        // Runs again for each case, after the target is set, because this is the step that takes
        // the target or refuses it, as the float below shows.
        ASSERT_TRUE(xItem.PreScoreInitialise(m_xNode));
        EXPECT_NEAR(xItem.ScoreNode(m_xNode, Candidate(xNode)), rxCase.fScore, 1e-2f);
    }
    xItem.m_xTarget = Literal(Tolva_Any_Type(3.0f));
    EXPECT_FALSE(xItem.PreScoreInitialise(m_xNode)) << "a target that is no position fails the choice";
}

TEST_F(ZT_ChooseNode_ScoreItemsWorld, LowCoverAndConnectionFilters)
{
    Tolva_ServerNode_Coverpoint xLow(Tolva_ServerNode_Coverpoint::kusClassID, 8313), xHigh(Tolva_ServerNode_Coverpoint::kusClassID, 8314);
    xLow.SetFlags(Tolva_ServerNode_Coverpoint::kuFlagLowCover);
    Tolva_ServerEntity_Node xPlain(Tolva_ServerEntity_Node::kusClassID, 8315);
    ZT_ChooseNode_ScoreItem_IsLowCover xLowCover;
    EXPECT_EQ(xLowCover.ScoreNode(m_xNode, Candidate(xLow)), 1.0f);
    EXPECT_EQ(xLowCover.ScoreNode(m_xNode, Candidate(xHigh)), -1.0f);
    EXPECT_EQ(xLowCover.ScoreNode(m_xNode, Candidate(xPlain)), 0.0f) << "not a cover point: neutral";

    ZT_ServerEntity_TacticalNode xHub(ZT_ServerEntity_TacticalNode::kusClassID, 8316);
    xHub.SetEntityActive(true);
    // Lists 8313 and 8315 but not 8314. So xLow and the plain node both score 1, whatever their
    // class, and xHigh is rejected.
    xHub.SetLinkedNodeGuids({8313, 8315});
    ZT_ChooseNode_ScoreItem_IsConnectedTo xConnected;
    xConnected.m_xTacticalNode = Literal(Tolva_Any_Type(Tolva_GuidAndUserData{8316, ZT_ServerEntity_TacticalNode::kusClassID}));
    ASSERT_TRUE(xConnected.PreScoreInitialise(m_xNode));
    EXPECT_EQ(xConnected.ScoreNode(m_xNode, Candidate(xLow)), 1.0f);
    EXPECT_EQ(xConnected.ScoreNode(m_xNode, Candidate(xPlain)), 1.0f);
    EXPECT_EQ(xConnected.ScoreNode(m_xNode, Candidate(xHigh)), -1.0f);
    // Same guid as the hub but another class number, so the class is checked as well as the guid.
    xConnected.m_xTacticalNode = Literal(Tolva_Any_Type(Tolva_GuidAndUserData{8316, 56}));
    EXPECT_FALSE(xConnected.PreScoreInitialise(m_xNode)) << "a guid of another class fails the choice";
    // The right class with a guid that no node has. Unlike a wrong class, this passes
    // PreScoreInitialise and rejects the candidate instead.
    xConnected.m_xTacticalNode = Literal(Tolva_Any_Type(Tolva_GuidAndUserData{8399, ZT_ServerEntity_TacticalNode::kusClassID}));
    ASSERT_TRUE(xConnected.PreScoreInitialise(m_xNode));
    EXPECT_EQ(xConnected.ScoreNode(m_xNode, Candidate(xLow)), -1.0f) << "no such tactical node";

    // This item is told its type on construction. Its volume is a bare guid without a class
    // number, and as above a guid that finds nothing rejects the candidate, while a value of the
    // wrong kind fails the choice.
    ZT_ChooseNode_ScoreItem_IsInsideVolume xInside(ZT_ChooseNode_ScoreItem_IsInsideVolume::kuGoalType);
    xInside.m_xVolume = Literal(Tolva_Any_Type(Tolva_Guid_Wrapper{8398}));
    ASSERT_TRUE(xInside.PreScoreInitialise(m_xNode));
    EXPECT_EQ(xInside.ScoreNode(m_xNode, Candidate(xLow)), -1.0f) << "no such volume";
    xInside.m_xVolume = Literal(Tolva_Any_Type(2.0f));
    EXPECT_FALSE(xInside.PreScoreInitialise(m_xNode));
}

// Location nodes within the range, inclusive, leaving out occupied ones
// unless asked for; tactical nodes as their own kind.
TEST_F(ZT_ChooseNode_ScoreItemsWorld, ObjectTypesGatherTheirKindsWithinTheRange)
{
    // Distances from the origin, where the search starts with a range of 5: xNear 1, xEdge exactly
    // 5, xFar 5.1 and xTactical 2. Only xFar is out of range.
    Tolva_ServerEntity_Node xNear(Tolva_ServerEntity_Node::kusClassID, 8317), xEdge(Tolva_ServerEntity_Node::kusClassID, 8318),
        xFar(Tolva_ServerEntity_Node::kusClassID, 8319);
    ZT_ServerEntity_TacticalNode xTactical(ZT_ServerEntity_TacticalNode::kusClassID, 8316);
    // The cast gives the braced list a single element type, without which the loop would not
    // compile.
    for (Tolva_ServerEntity_Node* pxNode : {&xNear, &xEdge, &xFar, static_cast<Tolva_ServerEntity_Node*>(&xTactical)})
        pxNode->SetEntityActive(true);
    xNear.SetPosition({1.0f, 0.0f, 0.0f});
    xEdge.SetPosition({0.0f, 0.0f, 5.0f});
    xFar.SetPosition({5.1f, 0.0f, 0.0f});
    xTactical.SetPosition({0.0f, 2.0f, 0.0f});
    // The occupied node is also the one on the edge of the range, so the second case proves both
    // the flag and the inclusive limit.
    xEdge.SetIsOccupied(true);
    // A KD tree is ordered by position, so the nodes are moved into place before it is built.
    Tolva_ServerEntity_Node::BuildKDTree();
    struct Case
    {
        unsigned int uKind;
        bool bIncludeOccupied;
        unsigned short usClass;
        std::vector<unsigned int> auGuids;
    };
    // Kind 2 also gathers the tactical node 8316, while kind 1001 gathers nothing else. Kind 1002
    // has no object in this test and must give an empty list.
    Case const kaxCases[] = {
        {2, false, 53, {8316, 8317}},
        {2, true, 53, {8316, 8317, 8318}},
        {1001, false, 0x800F, {8316}},
        {1002, false, 0x801B, {}},
    };
    for (Case const& rxCase : kaxCases)
    {
        // Folds kind and flag into one number for the failure message: kind 2 gives 20 without
        // occupied nodes and 21 with them.
        SCOPED_TRACE(rxCase.uKind * 10 + rxCase.bIncludeOccupied);
        ZT_ChooseNode_ScoreItem_ObjectType xItem;
        xItem.m_uObjectType = rxCase.uKind;
        xItem.m_bIncludeUnavailable = rxCase.bIncludeOccupied;
        EXPECT_EQ(xItem.GetObjectClassification(), rxCase.usClass);
        unsigned int const uCapacity = xItem.GetMaxObjectCount();
        // The extra slot keeps the array from being empty even for a capacity of 0; the item is
        // still told the true capacity.
        std::vector<Kovo_ChooseNode_ObjectData> axCandidates(uCapacity + 1);
        unsigned int uCount = 0;
        xItem.BuildObjectDataList(m_xNode, 5.0f, Tolva_Vector_3(), axCandidates.data(), uCount, uCapacity);
        std::vector<unsigned int> auGot;
        for (unsigned int u = 0; u < uCount; ++u)
            auGot.push_back(axCandidates[u].m_pxObject->GetGuid());
        // Sorted because the order of gathering is not part of the check; the expected guids are
        // listed in ascending order.
        std::sort(auGot.begin(), auGot.end());
        EXPECT_EQ(auGot, rxCase.auGuids);
    }
}
// The drop box comes from tuning data: no box, or an axis whose two limits
// are both 0, rejects every cover point; a box that fits keeps it.
TEST_F(ZT_ChooseNode_ScoreItemsWorld, DropBodyOkNeedsABoxOfThreeAxes)
{
    using Drop = ZT_ChooseNode_ScoreItem_Coverpoint_DropBodyOk;
    Tolva_ServerNode_Coverpoint xCover(Tolva_ServerNode_Coverpoint::kusClassID, 8313);
    xCover.SetPosition({0.0f, 0.0f, 50.0f});
    Tolva_ServerEntity_Node xPlain(Tolva_ServerEntity_Node::kusClassID, 8315);
    Drop xItem;
    Tolva_Blueprint_System::Initialise();
    // Scored before the tuning type exists, so a missing type has to count as a missing box.
    EXPECT_EQ(xItem.ScoreNode(m_xNode, Candidate(xCover)), -1.0f) << "no box";
    Tolva_BlueprintType* const pxType = Tolva_Blueprint_System::CreateType(Drop::kuTuningType);
    pxType->GetBlueprints().AllocateBuckets(4);
    auto* const pxBox = new Tolva_Blueprint();
    pxBox->SetHashIDs(Drop::kuBoxBlueprint, 0);
    // Writes into the box through its pointer, so the calls after Insert change the box already in
    // the table and need no second Insert.
    auto const fnSet = [pxBox](unsigned int uName, float fValue) {
        Tolva_Value xValue;
        xValue.SetValue(fValue);
        pxBox->AddParameter(uName, xValue);
    };
    fnSet(Drop::kuBoxFirst, -0.3f);
    fnSet(Drop::kuBoxSecond, 0.3f);
    // Each axis is a pair of names, kuBoxAxisStep apart from the pair before. Here x runs from
    // -0.3 to 0.3 and y from -0.2 to 0; z is not set yet and counts as (0, 0).
    fnSet(Drop::kuBoxFirst + Drop::kuBoxAxisStep, -0.2f);
    fnSet(Drop::kuBoxSecond + Drop::kuBoxAxisStep, 0.0f);
    pxType->GetBlueprints().Insert(Drop::kuBoxBlueprint, pxBox);
    EXPECT_EQ(xItem.ScoreNode(m_xNode, Candidate(xCover)), -1.0f) << "a z pair of (0, 0)";
    // Completes z as 0 to 0.9. One limit of 0 is fine, as y and z both show; only a pair of two
    // zeros spoils the box.
    fnSet(Drop::kuBoxFirst + 2 * Drop::kuBoxAxisStep, 0.0f);
    fnSet(Drop::kuBoxSecond + 2 * Drop::kuBoxAxisStep, 0.9f);
    EXPECT_EQ(xItem.ScoreNode(m_xNode, Candidate(xCover)), 1.0f) << "nothing in the way";
    // A plain node is rejected here, whereas the low cover item leaves it neutral.
    EXPECT_EQ(xItem.ScoreNode(m_xNode, Candidate(xPlain)), -1.0f) << "not a cover point";
    // The checks above are EXPECT, which go on after a failure, so a failed one still reaches this
    // shutdown.
    Tolva_Blueprint_System::Shutdown();
}
} // namespace zt_choosenode_items_test

namespace zt_choosenode_items_test
{
class ZT_ChooseNode_ActorsTest : public Tolva_EntityTestFixture::LocalServer
{
protected:
    void TearDown() override
    {
        // The actors are destroyed while the local server is still up; the base class takes it
        // down next.
        m_axActors.clear();
        Tolva_EntityTestFixture::LocalServer::TearDown();
    }
    // Makes an active actor with the given health and returns it as a candidate. m_axActors owns
    // the actor and the result only points at it. Adding more actors may move the unique_ptrs but
    // not the actors, so earlier candidates stay valid until TearDown. The cast to a reference
    // throws if Create yields another class.
    Kovo_ChooseNode_ObjectData Actor(unsigned int uGuid, float fHealth)
    {
        m_axActors.emplace_back(ZT_ServerEntity_Actor::Create(uGuid));
        auto& rxActor = dynamic_cast<ZT_ServerEntity_Actor&>(*m_axActors.back());
        rxActor.SetEntityActive(true);
        rxActor.SetHealth(fHealth);
        return {&rxActor, rxActor.GetPosition(), 0.0f};
    }

    std::vector<std::unique_ptr<Tolva_Entity_Server>> m_axActors;
    Kovo_Brain m_xBrain;
    ZT_Behaviour_BTA_GetSquadTargetingData m_xNode{m_xBrain};
};

// By default only the dead stay; the flag cleared keeps the living; a
// candidate that is no actor is neutral either way.
TEST_F(ZT_ChooseNode_ActorsTest, TheFlagPicksTheDeadOrTheLiving)
{
    // Health alone separates the two: 0 counts as dead, 40 as living.
    Kovo_ChooseNode_ObjectData const xDead = Actor(8301, 0.0f), xAlive = Actor(8302, 40.0f);
    Tolva_ServerEntity_Node xNode(Tolva_ServerEntity_Node::kusClassID, 8303);
    Kovo_ChooseNode_ObjectData const xNotActor{&xNode, {}, 0.0f};
    ZT_ChooseNode_ScoreItem_IsDead xItem;
    EXPECT_EQ(xItem.ScoreNode(m_xNode, xDead), 1.0f);
    EXPECT_EQ(xItem.ScoreNode(m_xNode, xAlive), -1.0f);
    EXPECT_EQ(xItem.ScoreNode(m_xNode, xNotActor), 0.0f);
    // Clearing the flag swaps 1 and -1 for the actors, while the 0 of the plain node stays.
    xItem.m_bMustBeDead = false;
    EXPECT_EQ(xItem.ScoreNode(m_xNode, xDead), -1.0f);
    EXPECT_EQ(xItem.ScoreNode(m_xNode, xAlive), 1.0f);
    EXPECT_EQ(xItem.ScoreNode(m_xNode, xNotActor), 0.0f);
}
} // namespace zt_choosenode_items_test

namespace zt_choosenode_items_test
{
struct AnchoredOwner : Kovo_Brain_OwnerInterface
{
    // The guid is that of the soldier made in the test below, which ties the brain to that actor.
    unsigned int GetOwnerGuid() const override { return 8304; }
};

// An anchored soldier is offered only the nodes inside its anchor point (10
// m round it); AI actors are gathered as their own kind.
TEST_F(ZT_ChooseNode_ActorsTest, AnAnchoredActorIsOfferedOnlyNodesInsideItsAnchorPoint)
{
    // The fixture's brain has no owner, so this test builds its own chain of owner, brain and
    // node, declared in that order so that each outlives the one that uses it.
    AnchoredOwner xOwner;
    Kovo_Brain xBrain(&xOwner);
    ZT_Behaviour_BTA_GetSquadTargetingData xNode(xBrain);
    Actor(8304, 50.0f);
    auto& rxSoldier = dynamic_cast<ZT_ServerEntity_Actor&>(*m_axActors.back());
    ZT_ServerEntity_AnchorPoint xAnchor(8305);
    xAnchor.SetEntityActive(true);
    // With 10 m round x = 20, xInside at x = 12 is 8 away and xOutside at x = 3 is 17 away. Both
    // lie within 15 of the origin, the range searched below, so only the anchor can tell them
    // apart.
    xAnchor.SetPosition({20.0f, 0.0f, 0.0f});
    Tolva_ServerEntity_Node xInside(Tolva_ServerEntity_Node::kusClassID, 8306), xOutside(Tolva_ServerEntity_Node::kusClassID, 8307);
    xInside.SetEntityActive(true);
    xOutside.SetEntityActive(true);
    xInside.SetPosition({12.0f, 0.0f, 0.0f});
    xOutside.SetPosition({3.0f, 0.0f, 0.0f});
    Tolva_ServerEntity_Node::BuildKDTree();
    // Gathers one kind round the origin and returns the sorted guids. It takes everything by
    // reference and uses a new item per call, so a later call sees the anchor added in between.
    auto const fnGather = [&](unsigned int uKind) {
        ZT_ChooseNode_ScoreItem_ObjectType xItem;
        xItem.m_uObjectType = uKind;
        unsigned int const uCapacity = xItem.GetMaxObjectCount();
        std::vector<Kovo_ChooseNode_ObjectData> axCandidates(uCapacity + 1);
        unsigned int uCount = 0;
        xItem.BuildObjectDataList(xNode, 15.0f, Tolva_Vector_3(), axCandidates.data(), uCount, uCapacity);
        std::vector<unsigned int> auGot;
        for (unsigned int u = 0; u < uCount; ++u)
            auGot.push_back(axCandidates[u].m_pxObject->GetGuid());
        std::sort(auGot.begin(), auGot.end());
        return auGot;
    };
    EXPECT_EQ(fnGather(2), (std::vector<unsigned int>{8306, 8307})) << "not anchored yet";
    // The anchor point is given by guid, and the tree is not rebuilt: the limit applies at
    // gathering time.
    rxSoldier.AddAnchorPoint(8305);
    EXPECT_EQ(fnGather(2), (std::vector<unsigned int>{8306}));
    // The soldier who owns the brain is gathered too; the chooser is not left out of its own list.
    EXPECT_EQ(fnGather(1000), (std::vector<unsigned int>{8304}));
    EXPECT_TRUE(fnGather(3).empty()) << "no players";
    // Done here because this fixture's TearDown, unlike that of the other one, does not reset the
    // tree, and the nodes in it are locals about to go.
    Tolva_ServerEntity_Node::ResetKDTree();
}
} // namespace zt_choosenode_items_test
