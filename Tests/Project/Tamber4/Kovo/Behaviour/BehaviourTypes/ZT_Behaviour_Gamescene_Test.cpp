// The game's gamescene behaviours: network occupation, link choice, the
// node behaviour's exits and exit angle, the spline's drive-through and the
// attractor approach.
#include "Project/Tamber4/Game/Independent/Entity/Locations/ZT_ServerNode_GS2Node.h"
#include "Project/Tamber4/Game/Independent/Entity/Locations/ZT_ServerNode_GS2Spline.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_AnimFlagNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_LocationPatrol.h"
#include "Project/Kovo/BehaviourTrees/Kovo_BehaviourTree.h"
#include "Project/Kovo/Core/Kovo_Brain_StorageSystem.h"
#include "Project/Kovo/Gamescene/Kovo_Gamescene_AnimTemplate_System.h"
#include "Tests/Project/Kovo/Gamescene/Kovo_TestAnimTemplates.h"
#include "Tolva/Independent/Core/Resources/Tolva_Resource_System.h"
#include "Project/Kovo/BehaviourTrees/Kovo_BehaviourTree_System.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/Movement/ZT_Behaviour_Movement.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/Movement/ZT_LinkTraverser_Standard.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/ZT_Behaviour_GS2Actor.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/ZT_Behaviour_GS2AttractorEnRoute.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/ZT_Behaviour_GS2Node.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/ZT_Behaviour_GS2Spline.h"
#include "Tolva/Independent/AI/Tolva_AI_Navigation_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Project/Tamber4/Kovo/Behaviour/ZT_BehaviourTypes.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"
#include "Project/Tamber4/Kovo/Core/Reactions/ZT_AIReaction.h"
#include "Tolva/Independent/Core/Tolva_FlowGraph.h"
#include "Project/Kovo/Behaviour/BehaviourParamsTypes/Gamescene/Kovo_BehaviourParams_GS2.h"
#include "Tests/Project/Tamber4/Kovo/Behaviour/BehaviourTypes/ZT_GamesceneTestNetwork.h"
#include "Tests/Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObjectTestFixture.h"
#include "Tolva/Independent/Core/Tolva_Random.h"
#include "Tolva/Independent/Entity/StaticMessages/Tolva_StaticMessage_BehaviourPayloads.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

namespace zt_behaviour_gamescene_test
{
// The guid that stands for nobody and nothing: set as an occupier it frees a network, and a link
// choice that finds no link returns it.
constexpr unsigned int kuNone = 999u;

// Gives a brain the guid under which its behaviours occupy nodes. The brain is handed a pointer to
// it, so the owner is declared first and outlives the brain.
class Owner final : public Kovo_Brain_OwnerInterface
{
public:
    explicit Owner(unsigned int uGuid) : m_uGuid(uGuid) {}
    unsigned int GetOwnerGuid() const override { return m_uGuid; }
    unsigned int m_uGuid;
};

class ZT_GamesceneBehaviours : public Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics
{
protected:
    void TearDown() override
    {
        // The entities are released here, before the base class takes the server down. Left to the
        // members' destructors they would go only after TearDown, when the server they belong to
        // is already gone.
        m_axSplines.clear();
        m_axNodes.clear();
        m_axActors.clear();
        LocalServerWithPhysics::TearDown();
    }
    // m_axNodes owns the node; the returned pointer is valid until that entry is erased or the
    // fixture is torn down.
    ZT_ServerNode_GS2Node* Node(unsigned int uGuid, Tolva_Vector_3 const& rxAt = {})
    {
        return ZT_GamesceneTestNetwork::AddNode(m_axNodes, uGuid, rxAt);
    }
    // A spline from one node to another, added to the start node's links.
    ZT_ServerNode_GS2Spline* Link(unsigned int uGuid, ZT_ServerNode_GS2Node* pxFrom, ZT_ServerNode_GS2Node* pxTo)
    {
        return ZT_GamesceneTestNetwork::AddLink(m_axSplines, uGuid, pxFrom, pxTo);
    }
    ZT_ServerEntity_Actor& Actor(unsigned int uGuid, Tolva_Vector_3 const& rxAt)
    {
        m_axActors.emplace_back(ZT_ServerEntity_Actor::Create(uGuid));
        // The reference form of dynamic_cast throws if Create returned another kind of entity, so
        // a wrong type cannot go on unnoticed.
        auto& rxActor = dynamic_cast<ZT_ServerEntity_Actor&>(*m_axActors.back());
        rxActor.SetEntityActive(true);
        rxActor.TeleportTo(rxAt, Tolva_Matrix_3x3(), false);
        return rxActor;
    }
    // The result says that the message was handled, not that the node was taken: using a network
    // held by another actor also returns true. The payload lives on this stack frame and is valid
    // only during the call.
    static bool UseNode(Kovo_Behaviour& rxActor, unsigned int uNode)
    {
        Kovo_Msg_GS2_Use_Node xPayload{uNode, false, false, {0, 0}};
        Tolva_Message xMessage;
        xMessage.usMsgID = ZT_Behaviour_GS2Actor::kusMsgUseNode;
        xMessage.uDataSize = sizeof xPayload;
        xMessage.pData = &xPayload;
        return rxActor.HandleMessage(&xMessage);
    }

    std::vector<std::unique_ptr<ZT_ServerNode_GS2Node>> m_axNodes;
    std::vector<std::unique_ptr<ZT_ServerNode_GS2Spline>> m_axSplines;
    std::vector<std::unique_ptr<Tolva_Entity_Server>> m_axActors;
};

// -------------------------------------------------------------------------
// Occupation.

TEST_F(ZT_GamesceneBehaviours, ANetworkIsHeldByOneActorUntil999FreesIt)
{
    // A -> B <- C is one network whichever way its splines run; D stands apart.
    ZT_ServerNode_GS2Node* pxA = Node(8141);
    ZT_ServerNode_GS2Node* pxB = Node(8142);
    ZT_ServerNode_GS2Node* pxC = Node(8143);
    ZT_ServerNode_GS2Node* pxD = Node(8144);
    ZT_ServerNode_GS2Spline* pxAB = Link(8151, pxA, pxB);
    // Runs from C to B, so C can be reached from A only by following this spline against its
    // direction.
    ZT_ServerNode_GS2Spline* pxCB = Link(8152, pxC, pxB);
    // The return value counts the nodes and splines reached. D has no links, so it is 1.
    EXPECT_EQ(ZT_Behaviour_GS2Actor::SetOccupierGuid(kuNone, 8144), 1u);

    Owner xFirstOwner(11), xSecondOwner(12);
    Kovo_Project_Brain xFirst(&xFirstOwner), xSecond(&xSecondOwner);
    // Neither actor is activated; the message alone is enough to occupy the network.
    ZT_Behaviour_GS2Actor xFirstActor(xFirst), xSecondActor(xSecond);
    EXPECT_TRUE(UseNode(xFirstActor, 8141));
    for (ZT_ServerNode_GS2Node* pxNode : {pxA, pxB, pxC})
        EXPECT_EQ(pxNode->GetOccupierGuid(), 11u) << pxNode->GetGuid();
    EXPECT_EQ(pxAB->GetNetworkOccupierGuid(), 11u);
    EXPECT_EQ(pxCB->GetNetworkOccupierGuid(), 11u);
    EXPECT_EQ(pxD->GetOccupierGuid(), kuNone);

    // The second actor's use of the network takes nothing, and the held
    // nodes and splines refuse it while they let the holder on.
    EXPECT_TRUE(UseNode(xSecondActor, 8143));
    EXPECT_EQ(pxC->GetOccupierGuid(), 11u);
    EXPECT_EQ(pxCB->GetNetworkOccupierGuid(), 11u);
    EXPECT_FALSE(pxB->IsAvailableForGuid(12));
    EXPECT_TRUE(pxB->IsAvailableForGuid(11));
    EXPECT_FALSE(pxCB->CanUse(12, false));
    EXPECT_FALSE(pxCB->EnterSpline(12));
    EXPECT_TRUE(pxCB->CanUse(11, false));

    // 999 frees the whole network, whoever asks from wherever.
    EXPECT_EQ(ZT_Behaviour_GS2Actor::SetOccupierGuid(kuNone, 8142), 5u);
    for (ZT_ServerNode_GS2Node* pxNode : {pxA, pxB, pxC})
        EXPECT_EQ(pxNode->GetOccupierGuid(), kuNone);
    EXPECT_EQ(pxAB->GetNetworkOccupierGuid(), kuNone);
    EXPECT_TRUE(pxB->IsAvailableForGuid(12));
    EXPECT_TRUE(UseNode(xSecondActor, 8143));
    // The second actor used C, and the occupation spread through B as far as A.
    EXPECT_EQ(pxA->GetOccupierGuid(), 12u);
}

TEST_F(ZT_GamesceneBehaviours, ExitingDeactivatingAndPausingFreeTheCurrentNetwork)
{
    ZT_ServerNode_GS2Node* pxA = Node(8141);
    ZT_ServerNode_GS2Node* pxB = Node(8142);
    ZT_ServerNode_GS2Spline* pxAB = Link(8151, pxA, pxB);
    Owner xOwner(11);
    Kovo_Project_Brain xBrain(&xOwner);
    struct Case
    {
        char const* szName;
        // 0 sends the exit message, 1 deactivates and 2 pauses.
        int iHow;
    };
    for (Case const& rxCase : {Case{"exit message", 0}, Case{"deactivated", 1}, Case{"paused", 2}})
    {
        // A new actor for each way of leaving, so no state carries over. Each round also depends
        // on the previous one having freed the network, or the node could not be taken again.
        ZT_Behaviour_GS2Actor xActor(xBrain);
        ASSERT_TRUE(xActor.DoActivate());
        EXPECT_TRUE(UseNode(xActor, 8141));
        ASSERT_EQ(xActor.GetState(), ZT_Behaviour_GS2Actor::STATE_AT_NODE) << rxCase.szName;
        // Makes sure the network was held before it is left; without this the checks for kuNone
        // below would also pass if nothing had ever been occupied.
        ASSERT_EQ(pxAB->GetNetworkOccupierGuid(), 11u) << rxCase.szName;
        if (rxCase.iHow == 0)
        {
            Tolva_Message xExit;
            xExit.usMsgID = ZT_Behaviour_GS2Actor::kusMsgExitGamescene;
            EXPECT_TRUE(xActor.HandleMessage(&xExit));
        }
        else if (rxCase.iHow == 1)
            xActor.DoDeactivate();
        else
        {
            xActor.DoPause();
            EXPECT_TRUE(xActor.IsPaused()) << rxCase.szName;
        }
        EXPECT_EQ(pxA->GetOccupierGuid(), kuNone) << rxCase.szName;
        EXPECT_EQ(pxB->GetOccupierGuid(), kuNone) << rxCase.szName;
        EXPECT_EQ(pxAB->GetNetworkOccupierGuid(), kuNone) << rxCase.szName;
        xActor.DoDeactivate();
    }
}

TEST_F(ZT_GamesceneBehaviours, ThePatrolAboveIsToldTheNodeTheActorReaches)
{
    Node(8141);
    Owner xOwner(11);
    Kovo_Project_Brain xBrain(&xOwner);
    ZT_Behaviour_BTA_LocationPatrol xPatrol(xBrain);
    ZT_Behaviour_GS2Actor xActor(xBrain);
    ASSERT_TRUE(xActor.DoActivate());
    // The actor works with a plain pointer, so the patrol is declared before it and outlives it.
    xActor.SetPatrol(&xPatrol);
    EXPECT_TRUE(UseNode(xActor, 8141));
    EXPECT_EQ(xPatrol.GetLastNode(), 8141u);
    // Overwrites the node reported before, so that a second report of 8141 would be noticed.
    xPatrol.SetLastNode(kuNone);
    xActor.SetPatrol(nullptr);
    EXPECT_TRUE(UseNode(xActor, 8141));
    EXPECT_EQ(xPatrol.GetLastNode(), kuNone) << "no patrol above: nobody is told";
    xActor.DoDeactivate();
}

// -------------------------------------------------------------------------
// Link choice.

TEST_F(ZT_GamesceneBehaviours, WeightedThenUniformChoiceOverUsableLinks)
{
    // A NaN compares false with everything, so a weight check written the wrong way round would
    // let it through. The table expects it to count as 0.
    constexpr float kfNaN = std::numeric_limits<float>::quiet_NaN();
    ZT_ServerNode_GS2Node* pxFrom = Node(8141);
    ZT_ServerNode_GS2Node* apxTo[3] = {Node(8142), Node(8143), Node(8144)};
    for (unsigned int u = 0; u < 3; ++u)
        Link(8151 + u, pxFrom, apxTo[u]);
    Owner xOwner(11);
    Kovo_Project_Brain xBrain(&xOwner);
    ZT_Behaviour_GS2Actor xActor(xBrain);

    struct Case
    {
        char const* szName;
        bool bWeighted;
        std::vector<float> afWeights;
        unsigned int uHeldEnd;  // index of an end node another actor holds; 3 none
        // In ascending order, because it is compared with the sorted list of links seen.
        std::vector<unsigned int> auAllowed;
    };
    // Weights go by link order, so the third belongs to 8153. In the last row node 8142 is held,
    // which rules out link 8151, and 8153 has weight 0, which leaves 8152. When all weights are 0
    // the choice falls back to a uniform one and does not fail.
    std::vector<Case> const axCases = {
        {"one positive weight", true, {0.0f, 0.0f, 5.0f}, 3, {8153}},
        {"NaN and negative count 0", true, {kfNaN, -4.0f, 1.0f}, 3, {8153}},
        {"all zero: uniform", true, {0.0f, 0.0f, 0.0f}, 3, {8151, 8152, 8153}},
        {"weights unused without the flag", false, {0.0f, 0.0f, 5.0f}, 3, {8151, 8152, 8153}},
        {"a held end node's link is skipped", true, {1.0f, 1.0f, 0.0f}, 0, {8152}},
    };
    for (Case const& rxCase : axCases)
    {
        pxFrom->SetOptions(rxCase.bWeighted ? Tolva_ServerNode_GS2Node::kuOptionWeightedLinks : 0u);
        pxFrom->SetLinkWeights(rxCase.afWeights);
        // Sets each end node anew, which also clears a hold from the row before. Guid 12 is not
        // the asking owner's 11, so a held node counts as taken.
        for (unsigned int u = 0; u < 3; ++u)
            apxTo[u]->SetOccupierGuid(u == rxCase.uHeldEnd ? 12u : kuNone);
        std::vector<unsigned int> auSeen;
        // A fixed seed makes the draws repeatable. With 60 draws over three equally likely links,
        // the chance of missing a given link is (2/3)^60, far below one in a billion.
        Tolva_Random::s_xSharedGenerator.Seed(97u, 13u);
        for (int i = 0; i < 60; ++i)
        {
            unsigned int uLink = 0;
            ASSERT_EQ(xActor.ChooseLinkToTake(8141, uLink), ZT_Behaviour_GS2Actor::LINK_CHOSEN) << rxCase.szName;
            if (std::find(auSeen.begin(), auSeen.end(), uLink) == auSeen.end())
                auSeen.push_back(uLink);
        }
        std::sort(auSeen.begin(), auSeen.end());
        // Equality checks both directions: no link outside the list was chosen, and each link on
        // it turned up at least once.
        EXPECT_EQ(auSeen, rxCase.auAllowed) << rxCase.szName;
    }

    // The uniform pick is the draw's upper 31 bits modulo the usable count.
    pxFrom->SetOptions(0u);
    for (ZT_ServerNode_GS2Node* pxTo : apxTo)
        pxTo->SetOccupierGuid(kuNone);
    Tolva_Random::s_xSharedGenerator.Seed(5u, 7u);
    // The copy must be taken after seeding and before the choice. It then makes the same draw as
    // the shared generator; a later copy would already be one draw ahead.
    Tolva_RandomGenerator xCopy = Tolva_Random::s_xSharedGenerator;
    unsigned int uLink = 0;
    xActor.ChooseLinkToTake(8141, uLink);
    // GetIntBelow(3) gives 0 to 2, which selects 8151 to 8153 in the order the links were added.
    EXPECT_EQ(uLink, 8151u + xCopy.GetIntBelow(3));
}

TEST_F(ZT_GamesceneBehaviours, ForcedAndPreferredLinksAndTheNeutralAnswers)
{
    ZT_ServerNode_GS2Node* pxFrom = Node(8141);
    ZT_ServerNode_GS2Node* pxB = Node(8142);
    ZT_ServerNode_GS2Node* pxC = Node(8143);
    // A node without links, to tell "has none" apart from a node that does not exist and from one
    // whose links are all in use.
    Node(8145);
    Link(8151, pxFrom, pxB);
    Link(8152, pxFrom, pxC);
    Owner xOwner(11);
    Kovo_Project_Brain xBrain(&xOwner);
    ZT_Behaviour_GS2Actor xActor(xBrain);
    unsigned int uLink = 0;
    EXPECT_EQ(xActor.ChooseLinkToTake(8199, uLink), ZT_Behaviour_GS2Actor::LINK_FAILED) << "no node";
    // A failed choice overwrites the output with kuNone, so callers do not keep an old link.
    EXPECT_EQ(uLink, kuNone);
    EXPECT_EQ(xActor.ChooseLinkToTake(8145, uLink), ZT_Behaviour_GS2Actor::LINK_NODE_HAS_NONE);

    // The route's first link is forced while usable; an unusable one drops
    // the route, and the preferred links follow in order.
    Kovo_Behaviour_GS2Actor::GuidList xRoute;
    xRoute.PushBack(8152u);
    xRoute.PushBack(8151u);
    xActor.AppendRoute(xRoute);
    EXPECT_EQ(xActor.ChooseLinkToTake(8141, uLink), ZT_Behaviour_GS2Actor::LINK_CHOSEN);
    EXPECT_EQ(uLink, 8152u);
    // The forced link is taken off the route as it is used, leaving 8151 at the front.
    EXPECT_EQ(xActor.GetRoute().GetCount(), 1u);
    // Link 8151, next on the route, leads to this node and thereby becomes unusable.
    pxB->SetOccupierGuid(12u);
    Tolva_Message xTakeLink;
    unsigned int uPreferred = 8152u;
    // This message carries a single link guid, which the actor keeps as a preferred link.
    xTakeLink.usMsgID = 99;
    xTakeLink.pData = &uPreferred;
    xTakeLink.uDataSize = sizeof uPreferred;
    EXPECT_TRUE(xActor.HandleMessage(&xTakeLink));
    EXPECT_EQ(xActor.ChooseLinkToTake(8141, uLink), ZT_Behaviour_GS2Actor::LINK_CHOSEN);
    EXPECT_EQ(uLink, 8152u) << "the forced link leads to a held node: the preferred one";
    EXPECT_EQ(xActor.GetRoute().GetCount(), 0u);
    // Link 8151 was given up together with the route, and preferred link 8152 was used up by being
    // taken, so both lists are empty.
    EXPECT_EQ(xActor.GetPreferredLinks().GetCount(), 0u);

    pxC->SetOccupierGuid(12u);
    // With both end nodes held the links still exist but cannot be used, which is a different
    // answer from LINK_NODE_HAS_NONE.
    EXPECT_EQ(xActor.ChooseLinkToTake(8141, uLink), ZT_Behaviour_GS2Actor::LINK_NONE_AVAILABLE);
    EXPECT_EQ(uLink, kuNone);
}

// -------------------------------------------------------------------------
// The node behaviour.

class FakeNeighbours final : public Kovo_Project_BrainNeighbours
{
public:
    // Writes the position even when it returns false, so a caller has to go by the return value.
    // The guid is ignored, and the same answer is given for any actor.
    bool GetInvestigationPosition(unsigned int, Tolva_Vector_3& rxAt) const override
    {
        rxAt = m_xInvestigation;
        return m_bInvestigation;
    }
    bool m_bInvestigation = false;
    Tolva_Vector_3 m_xInvestigation;
};

class FakeAnimFlags final : public ZT_ClientActor_AnimFlagNeighbours
{
public:
    // Claims to know the flags of whichever actor is asked about; m_uFlags alone decides whether a
    // node is held.
    bool GetAnimationFlags(ZT_ClientEntity_Actor const&, uint64_t& ruFlags) override
    {
        ruFlags = m_uFlags;
        return true;
    }
    uint64_t m_uFlags = 0;
};

TEST_F(ZT_GamesceneBehaviours, ExitAngleTurnsTowardTheInvestigationAndIsZeroWithNothing)
{
    constexpr float kfHalfPi = 1.5707964f;
    Actor(8146, Tolva_Vector_3(0.0f, 0.0f, 0.0f));
    Owner xOwner(8146);
    Kovo_Project_Brain xBrain(&xOwner);
    ZT_Behaviour_GS2Node xNode(xBrain);
    FakeNeighbours xNeighbours;
    // Installs a pointer to a local object for the whole process. It must be removed again at the
    // end of the test, before that object goes out of scope.
    Kovo_Project_BrainNeighbours::Install(&xNeighbours);
    struct Case
    {
        char const* szName;
        bool bInvestigation;
        Tolva_Vector_3 xAt;
        float fAngle;
    };
    // The actor stands at the origin and faces +z. A point at (4, 0, 0) is a quarter turn to the
    // right, +pi/2, and one at x = -4 gives -pi/2. Height plays no part: (0, 3, 8) is still
    // straight ahead.
    Case const axCases[] = {
        {"nothing attended to", false, {}, 0.0f},
        {"ahead", true, {0.0f, 3.0f, 8.0f}, 0.0f},
        {"to the right", true, {4.0f, 0.0f, 0.0f}, kfHalfPi},
        {"to the left", true, {-4.0f, 1.0f, 0.0f}, -kfHalfPi},
        {"on the actor: no direction", true, {0.0f, 0.0f, 0.0f}, 0.0f},
    };
    for (Case const& rxCase : axCases)
    {
        xNeighbours.m_bInvestigation = rxCase.bInvestigation;
        xNeighbours.m_xInvestigation = rxCase.xAt;
        EXPECT_NEAR(xNode.ComputeExitAngle(), rxCase.fAngle, 1e-5f) << rxCase.szName;
    }
    xNeighbours.m_bInvestigation = true;
    xNeighbours.m_xInvestigation = Tolva_Vector_3(4.0f, 0.0f, 0.0f);
    xNode.PerFrameUpdate(0.1f);
    // The per-frame update passes the same angle on to the server actor that carries the owner's
    // guid, 8146.
    EXPECT_NEAR(ZT_ServerEntity_Actor::FindActor(8146)->GetGamesceneExitAngle(), kfHalfPi, 1e-5f);
    Kovo_Project_BrainNeighbours::Install(nullptr);
}

TEST_F(ZT_GamesceneBehaviours, TimedNodeWaitsForTheTimerAndTheClientAnimation)
{
    Owner xOwner(8147);
    Kovo_Project_Brain xBrain(&xOwner);
    Kovo_BehaviourParams_GS2Node xParams;
    xParams.m_iExitCondition = Kovo_Behaviour_GS2Node::EXIT_TIMER;
    // Equal limits leave nothing to chance: the node's time is exactly one second.
    xParams.m_fMinTime = xParams.m_fMaxTime = 1.0f;
    ZT_Behaviour_GS2Node xNode(xBrain);
    xNode.HandleParams(&xParams);
    // 0.6 is short of one second; the second call brings the total to 1.2 and the node may be
    // left. The timer then reads 0, not the 0.2 by which it overran.
    EXPECT_FALSE(xNode.UpdateExitConditions(0.6f));
    EXPECT_TRUE(xNode.UpdateExitConditions(0.6f)) << "no client actor holds it";
    EXPECT_EQ(xNode.GetTimer(), 0.0f);

    // Created with the owner's guid, 8147, which ties this client actor to the brain's node
    // behaviour.
    auto const pxClient = std::make_unique<ZT_ClientEntity_Actor>(ZT_ClientEntity_Actor::kusClassID, 8147u);
    FakeAnimFlags xFlags;
    ZT_ClientActor_AnimFlagNeighbours::Set(&xFlags);
    // The extra bit 1 shows that the hold flag is tested as a bit. With bit 1 alone, further down,
    // the node is let go.
    xFlags.m_uFlags = ZT_Behaviour_GS2Node::kuuAnimFlagHoldsNode | 1u;
    // Handing over the params again starts a new one-second wait; the earlier one has already run
    // out.
    xNode.HandleParams(&xParams);
    // 1.5 seconds is past the limit, so it is the animation flag alone that holds the node.
    EXPECT_FALSE(xNode.UpdateExitConditions(1.5f));
    EXPECT_FALSE(xNode.UpdateExitConditions(0.1f)) << "held by the animation";
    xFlags.m_uFlags = 1u;
    EXPECT_TRUE(xNode.UpdateExitConditions(0.1f));
    // xFlags is a local, so the global pointer to it is cleared before the test returns.
    ZT_ClientActor_AnimFlagNeighbours::Set(nullptr);

    // Terminating: to the done state, and over once the sequence stops.
    xNode.RequestTerminate();
    EXPECT_EQ(xNode.GetState(), Kovo_Behaviour_GS2Node::STATE_DONE);
    EXPECT_TRUE(xNode.CanTerminate());
}

TEST_F(ZT_GamesceneBehaviours, NextFreeLinkCountsOnlyLinksTheOwnerMayTake)
{
    ZT_ServerNode_GS2Node* pxFrom = Node(8141);
    ZT_ServerNode_GS2Node* pxB = Node(8142);
    ZT_ServerNode_GS2Node* pxC = Node(8143);
    Link(8151, pxFrom, pxB);
    Link(8152, pxFrom, pxC);
    Owner xOwner(11);
    Kovo_Project_Brain xBrain(&xOwner);
    ZT_Behaviour_GS2Actor xActor(xBrain);
    ASSERT_TRUE(xActor.DoActivate());
    ASSERT_TRUE(UseNode(xActor, 8141));
    ZT_Behaviour_GS2Node xNode(xBrain);
    ZT_Behaviour_GS2Node* pxNode = &xNode;
    // The node behaviour is told no node of its own. It needs the actor above it, which stands at
    // 8141, to know whose links to look at.
    xActor.LinkChild(pxNode);
    unsigned int uLink = 0;
    // A reservation by another guid blocks a node just as an occupier does, so link 8152 drops out
    // and 8151 remains.
    pxC->SetReservedGuid(12u);
    EXPECT_TRUE(pxNode->GetLinkToNextFreeNode(uLink));
    EXPECT_EQ(uLink, 8151u);
    pxB->SetReservedGuid(12u);
    // True means that the links could be examined, not that one is free; the kuNone in uLink
    // carries that answer.
    EXPECT_TRUE(pxNode->GetLinkToNextFreeNode(uLink));
    EXPECT_EQ(uLink, kuNone) << "none free";
    // Index 2 is node 8143, the third one added. Link 8152 still names it, and pxC must not be
    // used from here on.
    m_axNodes.erase(m_axNodes.begin() + 2);
    EXPECT_FALSE(pxNode->GetLinkToNextFreeNode(uLink)) << "a missing end node";
    // Both behaviours are locals, so the link between them is undone before either one is
    // destroyed.
    xActor.UnlinkChild(pxNode);
    xActor.DoDeactivate();
}

// -------------------------------------------------------------------------
// Splines and attractors, run through trees the brain builds.

class ZT_GamesceneTrees : public ZT_GamesceneBehaviours
{
protected:
    static constexpr unsigned int kuSplineTree = 0x5A11u;
    static constexpr unsigned int kuNodeTree = 0x5A12u;
    static constexpr unsigned int kuEnRouteTree = 0x5A13u;

    void SetUp() override
    {
        // The base fixture comes up first and the tree system before the first AddTree. TearDown
        // goes the other way, starting with the actor, which was built from these trees.
        ZT_GamesceneBehaviours::SetUp();
        Tolva_AI_Navigation_System::Initialise();
        Kovo_BehaviourTree_System::Initialise();
        auto* pxSpline = new Kovo_BehaviourParams_GS2Spline();
        // Deliberately not the mode the behaviour ends up with: the spline test expects it to
        // report 2.
        pxSpline->m_iMovementMode = 1;
        AddTree(kuSplineTree, pxSpline);
        // The tree adopts the record, but the pointer is kept so that tests can change its
        // settings after it has been registered.
        m_pxNodeRecord = new Kovo_BehaviourParams_GS2Node();
        AddTree(kuNodeTree, m_pxNodeRecord);
        AddTree(kuEnRouteTree, new Kovo_BehaviourParams_GS2AttractorEnRoute());
        m_xBrain.CreateStaticBehaviours();
    }
    void TearDown() override
    {
        m_xBrain.DestroyBehaviour(m_pxActor);
        Kovo_BehaviourTree_System::Test_Reset();
        Tolva_AI_Navigation_System::Shutdown();
        ZT_GamesceneBehaviours::TearDown();
    }
    static void AddTree(unsigned int uHash, Kovo_BehaviourParams* pxRoot)
    {
        auto* pxTree = new Kovo_BehaviourTree(uHash);
        pxTree->AdoptNodes(pxRoot);
        ASSERT_TRUE(Kovo_BehaviourTree_System::AddBT(pxTree));
    }
    // Overwrites m_pxActor, so a test that starts more than one actor must first destroy the
    // previous one. The fixture destroys the last.
    ZT_Behaviour_GS2Actor& StartActor()
    {
        m_pxActor = m_xBrain.CreateBehaviour(ZT_BehaviourTypes::kuGS2Actor);
        EXPECT_TRUE(m_pxActor->DoActivate());
        return static_cast<ZT_Behaviour_GS2Actor&>(*m_pxActor);
    }

    // Must stand before m_xBrain: members are constructed in the order of declaration, and the
    // brain receives this one's address. Server entities that should belong to this brain are
    // created with the same guid, 8148.
    Owner m_xOwner{8148};
    Kovo_Project_Brain m_xBrain{&m_xOwner};
    Kovo_BehaviourParams_GS2Node* m_pxNodeRecord = nullptr;
    // Tests that destroy the actor themselves set this to null, because TearDown destroys whatever
    // it still points to.
    Kovo_Behaviour* m_pxActor = nullptr;
};

TEST_F(ZT_GamesceneTrees, AOneLinkNodeIsDrivenThroughUnder45Degrees)
{
    constexpr float kfDegree = 3.14159265f / 180.0f;
    struct Case
    {
        float fTurn;
        bool bThrough;
    };
    // The limit applies to either side and includes 45 degrees itself: 45 and -44 are driven
    // through, 46 is not.
    for (Case const& rxCase : {Case{0.0f, true}, Case{45.0f, true}, Case{46.0f, false}, Case{-44.0f, true}, Case{120.0f, false}})
    {
        // Places the next node 10 units beyond the end node at (0, 0, 10), turned by fTurn. For 0
        // degrees that is (0, 0, 20); for 90 degrees it would be (10, 0, 10), where node N is
        // placed below.
        Tolva_Vector_3 const xNext(10.0f * std::sin(rxCase.fTurn * kfDegree), 0.0f, 10.0f + 10.0f * std::cos(rxCase.fTurn * kfDegree));
        EXPECT_EQ(ZT_Behaviour_GS2Spline::DrivesThrough({0, 0, 0}, {0, 0, 10}, xNext), rxCase.bThrough) << rxCase.fTurn;
    }

    ZT_ServerNode_GS2Node* pxS = Node(8141, {0, 0, 0});
    ZT_ServerNode_GS2Node* pxE = Node(8142, {0, 0, 10});
    ZT_ServerNode_GS2Node* pxN = Node(8143, {10, 0, 10});
    Link(8151, pxS, pxE)->SetTreeHash(kuSplineTree);
    Link(8152, pxE, pxN);
    pxE->SetTreeHash(kuNodeTree);
    pxE->SetEndStanceAndSpeed(0, 1);
    ZT_Behaviour_Movement* pxMove = m_xBrain.GetMovementBehaviour();
    ASSERT_NE(pxMove, nullptr);
    ZT_Behaviour_GS2Actor& rxActor = StartActor();
    rxActor.SwitchToState(ZT_Behaviour_GS2Actor::STATE_ON_LINK, 8151);
    auto* pxSpline = static_cast<ZT_Behaviour_GS2Spline*>(rxActor.GetFirstChild());
    ASSERT_NE(pxSpline, nullptr);
    // The static_cast above checks nothing, so the type is confirmed before the spline's own
    // methods are called.
    ASSERT_TRUE(pxSpline->IsBaseOrDerivativeOf(ZT_BehaviourTypes::kuGS2Actor + 2));
    EXPECT_EQ(pxSpline->GetMovementMode(), 2) << "mode 1 runs by the time profile";

    // A 90 degree turn onto the one link out stops at E without a stop
    // orientation of its own.
    pxMove->SetStopOrientation(Tolva_Matrix_3x3());
    // The actor arrives along +z and the only link out leads along +x, which is more than 45
    // degrees.
    pxSpline->PreStartPathTraversal(pxMove);
    EXPECT_FALSE(pxMove->IsFollowMode());
    EXPECT_FALSE(pxMove->HasStopOrientation());
    // Straight on: driven through.
    pxN->SetPosition({0, 0, 20});
    pxSpline->PreStartPathTraversal(pxMove);
    EXPECT_TRUE(pxMove->IsFollowMode());
    EXPECT_NE(pxMove->GetMovementFlags() & Kovo_Behaviour_Movement::kuFlagKeepVelocityOnStop, 0u);
    // Two links out: never driven through.
    pxMove->SetFollowMode(false);
    // The new node also lies straight ahead, so only the number of links can prevent driving
    // through.
    Link(8153, pxE, Node(8144, {0, 0, 30}));
    pxSpline->PreStartPathTraversal(pxMove);
    EXPECT_FALSE(pxMove->IsFollowMode());
    // A node the actor stops at hands over its end stance and speed.
    EXPECT_EQ(pxMove->GetEndStance(), ZT_Behaviour_Movement::kiNone);
    // Changes the registered record in place; the next PreStartPathTraversal already goes by it.
    m_pxNodeRecord->m_bStopAtNode = true;
    pxSpline->PreStartPathTraversal(pxMove);
    EXPECT_EQ(pxMove->GetEndStance(), 0);
    EXPECT_EQ(pxMove->GetEndSpeed(), 1);

    pxSpline->RequestTerminate();
    EXPECT_EQ(pxSpline->GetState(), Kovo_Behaviour_GS2Spline::STATE_DONE);
}

// The standard traverser's stop transition on a gamescene: the spline the
// running gamescene actor is on decides, by its length and its end node.
TEST_F(ZT_GamesceneTrees, TheStopTransitionOnAGamesceneFollowsTheActorsSplineAndItsEndNode)
{
    using Traverser = ZT_LinkTraverser_Standard;
    ZT_ServerNode_GS2Node* pxS = Node(8141, {0, 0, 0});
    ZT_ServerNode_GS2Node* pxE = Node(8142, {0, 0, 10});
    ZT_ServerNode_GS2Spline* pxLink = Link(8151, pxS, pxE);
    pxLink->SetTreeHash(kuSplineTree);
    ZT_Behaviour_Movement* pxMove = m_xBrain.GetMovementBehaviour();
    ASSERT_NE(pxMove, nullptr);
    ZT_Behaviour_GS2Actor& rxActor = StartActor();
    rxActor.SwitchToState(ZT_Behaviour_GS2Actor::STATE_ON_LINK, 8151);
    ASSERT_NE(rxActor.GetFirstChild(), nullptr) << "the spline behaviour runs under the actor";
    ASSERT_TRUE(m_xBrain.IsOnGamescene());

    // Replaces the link's points with points along the z axis that start at 0, so the last value
    // is the length of the spline.
    auto Shape = [&](std::vector<float> const& afZ) {
        std::vector<Tolva_Vector_3> axPoints;
        for (float const fZ : afZ)
            axPoints.emplace_back(0.0f, 0.0f, fZ);
        pxLink->GetSpline().SetPointPositions(static_cast<unsigned int>(axPoints.size()), axPoints.data());
    };
    Shape({0.0f, 10.0f});
    pxMove->SetFollowMode(false);
    // The actor is on a link but has not been pushed onto the brain, so its spline has no say yet.
    // That is why even the single point below does not change the answer.
    EXPECT_TRUE(Traverser::IsValidToPlayStop(m_xBrain, *pxMove)) << "the actor is not the running tree yet";
    Shape({0.0f});
    EXPECT_TRUE(Traverser::IsValidToPlayStop(m_xBrain, *pxMove)) << "nor is a short spline asked";
    // From here on the brain holds the actor as its running behaviour, and the end of the test has
    // to remove it through the brain.
    ASSERT_TRUE(m_xBrain.PushBehaviour(m_pxActor, false));

    struct Case
    {
        char const* szName;
        std::vector<float> afZ;
        unsigned int uEnd;
        unsigned int uEndTree;
        bool bFollow;
        bool bValid;
    };
    // With an existing end node a stop is valid only if the node has a tree, the spline is at
    // least 0.5 long and the movement does not follow through: 0.45 fails and 0.5 passes. Without
    // an end node, whether kuNone or the unknown 8199, the answer is yes even in follow mode.
    Case const axCases[] = {
        {"a node with a tree's parameters", {0.0f, 10.0f}, 8142, kuNodeTree, false, true},
        {"the same, followed through", {0.0f, 10.0f}, 8142, kuNodeTree, true, false},
        {"a node without parameters", {0.0f, 10.0f}, 8142, 0, false, false},
        {"one point", {0.0f}, 8142, kuNodeTree, false, false},
        {"shorter than half a metre", {0.0f, 0.2f, 0.45f}, 8142, kuNodeTree, false, false},
        {"half a metre", {0.0f, 0.5f}, 8142, kuNodeTree, false, true},
        {"no end node", {0.0f, 10.0f}, kuNone, 0, true, true},
        {"an end node that does not exist", {0.0f, 10.0f}, 8199, 0, true, true},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        Shape(rxCase.afZ);
        // Everything a row depends on is set again here, so the rows do not rely on their order.
        pxLink->SetEndNodeGuid(rxCase.uEnd);
        pxE->SetTreeHash(rxCase.uEndTree);
        pxMove->SetFollowMode(rxCase.bFollow);
        EXPECT_EQ(rxCase.bValid, Traverser::IsValidToPlayStop(m_xBrain, *pxMove));
    }

    // Off the spline (the actor at a node) nothing is asked of it.
    Shape({0.0f});
    rxActor.SwitchToState(ZT_Behaviour_GS2Actor::STATE_AT_NODE, 8142);
    EXPECT_TRUE(Traverser::IsValidToPlayStop(m_xBrain, *pxMove));
    m_xBrain.PopDeactivateAndDestroyTopBehaviour();
    // The pop has already destroyed the actor; TearDown must not do so again.
    m_pxActor = nullptr;
}

TEST_F(ZT_GamesceneTrees, AttractorApproachSearchesWithItsOwnFunctorsAndFailsWithoutAPath)
{
    auto const pxAttractor = std::make_unique<ZT_ServerNode_GS2Attractor>(ZT_ServerNode_GS2Attractor::kusClassID, 8145u);
    pxAttractor->SetEntityActive(true);
    pxAttractor->SetPosition({0, 0, 5});
    // Entering the moving state builds the approach behaviour from this tree, so the hash has to
    // be set before the switch.
    pxAttractor->SetEnRouteTreeHash(kuEnRouteTree);
    pxAttractor->SetEndStanceAndSpeed(0, 1);
    ZT_Behaviour_GS2Actor& rxActor = StartActor();
    rxActor.SwitchToState(ZT_Behaviour_GS2Actor::STATE_MOVING_TO_ATTRACTOR, 8145);
    auto* pxApproach = static_cast<ZT_Behaviour_GS2AttractorEnRoute*>(rxActor.GetFirstChild());
    ASSERT_NE(pxApproach, nullptr);
    ASSERT_TRUE(pxApproach->IsBaseOrDerivativeOf(ZT_Behaviour_GS2AttractorEnRoute::kuTypeID));
    EXPECT_TRUE(pxApproach->IsBaseOrDerivativeOf(Kovo_Behaviour_GS2Interface::kuTypeID));
    // Entering the state is enough to mark the brain as busy; no update has run yet.
    EXPECT_NE(m_xBrain.GetGamesceneBusy(), 0u) << "other attractors pass the actor by";
    EXPECT_TRUE(pxApproach->HoldsFunctors());
    ZT_Behaviour_Movement* pxMove = m_xBrain.GetMovementBehaviour();
    EXPECT_EQ(pxMove->GetArrivalRange(), ZT_Behaviour_GS2AttractorEnRoute::kfArrivalRange);
    EXPECT_EQ(pxMove->GetEndStance(), 0);
    EXPECT_EQ(pxMove->GetEndSpeed(), 1);

    // No navigation here: the search fails and so does the approach; its
    // functors go back to the brain when it deactivates.
    for (int i = 0; i < 8 && pxApproach->GetState() == ZT_Behaviour_GS2AttractorEnRoute::STATE_PATH_FINDING; ++i)
    {
        Tolva_AI_Navigation_System::Update();
        pxApproach->ThreadedUpdate(0.1f);
    }
    EXPECT_EQ(pxApproach->GetState(), ZT_Behaviour_GS2AttractorEnRoute::STATE_DONE);
    EXPECT_TRUE(pxApproach->HasFailed());
    EXPECT_TRUE(pxApproach->IsFinished());
    // Finishing alone does not give the functors back; deactivation does.
    pxApproach->DoDeactivate();
    EXPECT_FALSE(pxApproach->HoldsFunctors());

    // Without a gamescene actor above it the approach cannot start.
    ZT_Behaviour_GS2AttractorEnRoute xAlone(m_xBrain);
    EXPECT_FALSE(xAlone.DoActivate());
    EXPECT_TRUE(xAlone.HasFailed());
}

TEST_F(ZT_GamesceneTrees, AttractionComesOnlyFromStatesNoneAndLinkAndTheSceneEndsWithoutAnExitEntry)
{
    ZT_ServerNode_GS2Node* pxS = Node(8141, {0, 0, 0});
    ZT_ServerNode_GS2Node* pxE = Node(8142, {0, 0, 10});
    Link(8151, pxS, pxE)->SetTreeHash(kuSplineTree);
    auto const pxAttractor = std::make_unique<ZT_ServerNode_GS2Attractor>(ZT_ServerNode_GS2Attractor::kusClassID, 8145u);
    pxAttractor->SetEntityActive(true);
    pxAttractor->SetEnRouteTreeHash(kuEnRouteTree);
    ZT_Behaviour_GS2Actor& rxActor = StartActor();
    unsigned int uAttractor = 8145u;
    Tolva_Message xAttract;
    xAttract.usMsgID = ZT_Behaviour_GS2Actor::kusMsgAttract;
    xAttract.pData = &uAttractor;
    xAttract.uDataSize = sizeof uAttractor;
    ASSERT_TRUE(UseNode(rxActor, 8141));
    // The message counts as handled even though the actor stays where it is, so only the state
    // shows whether the attraction took effect.
    EXPECT_TRUE(rxActor.HandleMessage(&xAttract));
    EXPECT_EQ(rxActor.GetState(), ZT_Behaviour_GS2Actor::STATE_AT_NODE) << "at a node the attractor waits";
    // Switched by hand, so the test need not play the node to its end to get onto the link.
    rxActor.SwitchToState(ZT_Behaviour_GS2Actor::STATE_ON_LINK, 8151);
    ASSERT_EQ(rxActor.GetState(), ZT_Behaviour_GS2Actor::STATE_ON_LINK);
    EXPECT_TRUE(rxActor.HandleMessage(&xAttract));
    EXPECT_EQ(rxActor.GetState(), ZT_Behaviour_GS2Actor::STATE_MOVING_TO_ATTRACTOR);
    EXPECT_EQ(rxActor.GetCurrentObject(), 8145u);
    // Using node 8141 had taken the network; moving off to the attractor must release it, or no
    // other actor could enter.
    EXPECT_EQ(pxS->GetOccupierGuid(), kuNone) << "the network left behind is free";

    // No template plays: nothing to play out, so the scene ends.
    Tolva_Message xEnd;
    xEnd.usMsgID = ZT_Behaviour_GS2Actor::kusMsgEndScene;
    EXPECT_TRUE(rxActor.HandleMessage(&xEnd));
    EXPECT_EQ(rxActor.GetState(), ZT_Behaviour_GS2Actor::STATE_FINISHED);
}

TEST_F(ZT_GamesceneTrees, EndingTheScenePlaysOutAnExitEntryElseForcesTheNextDamage)
{
    using Kovo_TestAnimTemplates::MakeEntry;
    Node(8141);
    // Shares its guid with the brain's owner, so damage forced by the behaviour shows up on this
    // entity.
    ZT_ServerEntity_Actor& rxServerActor = Actor(8148, {});
    Tolva_Resource_System::Initialise();
    Kovo_Gamescene_AnimTemplate_System::Initialise();
    // Two templates that differ in one point: 21 has no exit entry and 22 has one.
    auto* pxPlain = new Kovo_Gamescene_AnimTemplate();
    pxPlain->Test_SetID(21u);
    pxPlain->Test_AddEntry(MakeEntry(1u));
    auto* pxWithExit = new Kovo_Gamescene_AnimTemplate();
    pxWithExit->Test_SetID(22u);
    pxWithExit->Test_AddEntry(MakeEntry(1u));
    pxWithExit->Test_SetExitEntry(MakeEntry(2u));
    ASSERT_TRUE(Kovo_Gamescene_AnimTemplate_System::AddAnimTemplate(pxPlain));
    ASSERT_TRUE(Kovo_Gamescene_AnimTemplate_System::AddAnimTemplate(pxWithExit));
    // Reports success for any template, so PlayAnimTemplate does not depend on real animation
    // data. The source is shared by all brains and is therefore cleared at the end of the test.
    Kovo_Brain::SetAnimTemplateSource([](unsigned int, Tolva_MetaTag_Query const&, Kovo_Brain::AnimTemplateInfo&) { return true; },
                                      nullptr);
    struct Case
    {
        unsigned int uTemplate;
        bool bEnds;
    };
    // Without an exit entry (21) the scene does not finish and the next damage is forced to be
    // full. With one (22) the scene finishes and the damage is left alone.
    for (Case const& rxCase : {Case{21u, false}, Case{22u, true}})
    {
        ZT_Behaviour_GS2Actor& rxActor = StartActor();
        ASSERT_TRUE(UseNode(rxActor, 8141));
        m_xBrain.PlayAnimTemplate(rxCase.uTemplate, false, {0, 0, 0}, Tolva_Matrix_3x3());
        // The row for template 21 leaves this flag set, which would spoil the row for 22.
        rxServerActor.SetForceFullDamage(false);
        Tolva_Message xEnd;
        xEnd.usMsgID = ZT_Behaviour_GS2Actor::kusMsgEndScene;
        EXPECT_TRUE(rxActor.HandleMessage(&xEnd));
        EXPECT_EQ(rxActor.GetState() == ZT_Behaviour_GS2Actor::STATE_FINISHED, rxCase.bEnds) << rxCase.uTemplate;
        EXPECT_EQ(rxServerActor.IsForceFullDamage(), !rxCase.bEnds) << rxCase.uTemplate;
        // StartActor in the next round would overwrite the pointer and lose this actor.
        m_xBrain.DestroyBehaviour(m_pxActor);
        m_pxActor = nullptr;
    }
    Kovo_Brain::SetAnimTemplateSource(nullptr, nullptr);
    Kovo_Brain_StorageSystem::DiscardQueuedMessages();
    // Shut down in the reverse order of their start.
    Kovo_Gamescene_AnimTemplate_System::Shutdown();
    Tolva_Resource_System::Shutdown();
}

TEST_F(ZT_GamesceneTrees, AReactingBrainPausesTheSceneOnlyOnceItsNodeCanBeLeft)
{
    Node(8141)->SetTreeHash(kuNodeTree);
    // Must be set before the actor uses the node, so that the node behaviour is built to stay
    // there and is still playing when the reaction arrives.
    m_pxNodeRecord->m_bStopAtNode = true;
    ZT_Behaviour_GS2Actor& rxActor = StartActor();
    ASSERT_TRUE(UseNode(rxActor, 8141));
    auto* pxNode = static_cast<ZT_Behaviour_GS2Node*>(rxActor.GetFirstChild());
    ASSERT_NE(pxNode, nullptr);
    ASSERT_EQ(pxNode->GetState(), Kovo_Behaviour_GS2Node::STATE_AT_NODE);
    EXPECT_TRUE(rxActor.CanPause()) << "not reacting";
    // An entry in the reaction map is what makes the brain count as reacting. It stays there until
    // the end, so the later change of CanPause comes from the node alone.
    m_xBrain.GetReactionMap().PushReaction(0x1234u, new Tolva_FlowGraph(&ZT_AIReaction::GetNodeFactory()));
    EXPECT_FALSE(rxActor.CanPause()) << "the node is still played";
    pxNode->RequestTerminate();
    EXPECT_TRUE(pxNode->CanTerminate());
    EXPECT_TRUE(rxActor.CanPause());
    m_xBrain.GetReactionMap().ClearCurrentReactions();
}

TEST_F(ZT_GamesceneTrees, AttractorApproachRecordReadsVersion1000Only)
{
    ZT_Behaviour_GS2AttractorEnRoute xWritten(m_xBrain);
    // A state other than the initial one, so a read that took the record over can be told from one
    // that left the behaviour untouched.
    xWritten.SwitchToState(ZT_Behaviour_GS2AttractorEnRoute::STATE_DONE);
    Tolva_Chunk_Memory_Stream xOut(64u);
    xWritten.WriteToChunkStream(xOut);
    std::vector<unsigned char> const aucWritten(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
    // Returns a copy of the written record with its first four bytes, the version word, replaced;
    // the rest stays valid.
    auto const Version = [&](unsigned int uVersion) {
        std::vector<unsigned char> aucBytes = aucWritten;
        std::memcpy(aucBytes.data(), &uVersion, sizeof uVersion);
        return aucBytes;
    };
    struct Case
    {
        char const* szName;
        std::vector<unsigned char> aucBytes;
        bool bRead;
        int iState;
    };
    // An older version is accepted but ignored, so the read returns true with the state still
    // NONE, while a later one is refused. The last row has two bytes, fewer than the version word
    // needs.
    std::vector<Case> const axCases = {
        {"as written", aucWritten, true, ZT_Behaviour_GS2AttractorEnRoute::STATE_DONE},
        {"an older version reads nothing", Version(999u), true, ZT_Behaviour_GS2AttractorEnRoute::STATE_NONE},
        {"a later version", Version(1001u), false, ZT_Behaviour_GS2AttractorEnRoute::STATE_NONE},
        {"cut short", std::vector<unsigned char>(aucWritten.begin(), aucWritten.end() - 1), false,
         ZT_Behaviour_GS2AttractorEnRoute::STATE_NONE},
        {"no version word", {0xE8, 0x03}, false, ZT_Behaviour_GS2AttractorEnRoute::STATE_NONE},
    };
    for (Case const& rxCase : axCases)
    {
        ZT_Behaviour_GS2AttractorEnRoute xRead(m_xBrain);
        Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(rxCase.aucBytes.data()), static_cast<unsigned int>(rxCase.aucBytes.size()));
        EXPECT_EQ(xRead.ReadFromChunkStream(xIn), rxCase.bRead) << rxCase.szName;
        // A refused read must also leave the state alone, including the cut record, whose version
        // is correct.
        EXPECT_EQ(xRead.GetState(), rxCase.iState) << rxCase.szName;
    }
}
} // namespace zt_behaviour_gamescene_test
