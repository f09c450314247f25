// The game's gamescene behaviours: network occupation, link choice, the
// node behaviour's exits and exit angle, the spline's drive-through and the
// attractor approach.
#include "Project/Tamber4/Game/Independent/Entity/Locations/ZT_ServerNode_GS2Node.h"
#include "Project/Tamber4/Game/Independent/Entity/Locations/ZT_ServerNode_GS2Spline.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_AnimFlagNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/ZT_Behaviour_GS2Actor.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/ZT_Behaviour_GS2Node.h"
#include "Project/Tamber4/Kovo/Behaviour/ZT_BehaviourTypes.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"
#include "Project/Kovo/Behaviour/BehaviourParamsTypes/Gamescene/Kovo_BehaviourParams_GS2.h"
#include "Tests/Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObjectTestFixture.h"
#include "Tolva/Independent/Core/Tolva_Random.h"
#include "Tolva/Independent/Entity/StaticMessages/Tolva_StaticMessage_BehaviourPayloads.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace zt_behaviour_gamescene_test
{
constexpr unsigned int kuNone = 999u;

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
        m_axSplines.clear();
        m_axNodes.clear();
        m_axActors.clear();
        LocalServerWithPhysics::TearDown();
    }
    ZT_ServerNode_GS2Node* Node(unsigned int uGuid, Tolva_Vector_3 const& rxAt = {})
    {
        auto& rxNode = m_axNodes.emplace_back(std::make_unique<ZT_ServerNode_GS2Node>(ZT_ServerNode_GS2Node::kusClassID, uGuid));
        rxNode->SetEntityActive(true);
        rxNode->SetPosition(rxAt);
        return rxNode.get();
    }
    // A spline from one node to another, added to the start node's links.
    ZT_ServerNode_GS2Spline* Link(unsigned int uGuid, ZT_ServerNode_GS2Node* pxFrom, ZT_ServerNode_GS2Node* pxTo)
    {
        auto& rxSpline =
            m_axSplines.emplace_back(std::make_unique<ZT_ServerNode_GS2Spline>(ZT_ServerNode_GS2Spline::kusClassID, uGuid));
        rxSpline->SetStartNodeGuid(pxFrom->GetGuid());
        rxSpline->SetEndNodeGuid(pxTo->GetGuid());
        rxSpline->SetSelectable(true);
        rxSpline->SetEntityActive(true);
        std::vector<unsigned int> auLinks;
        for (unsigned int u = 0; u < pxFrom->GetNumLinks(); ++u)
            auLinks.push_back(pxFrom->GetLinkGuid(u));
        auLinks.push_back(uGuid);
        pxFrom->SetLinks(auLinks.data(), static_cast<unsigned int>(auLinks.size()));
        return rxSpline.get();
    }
    ZT_ServerEntity_Actor& Actor(unsigned int uGuid, Tolva_Vector_3 const& rxAt)
    {
        m_axActors.emplace_back(ZT_ServerEntity_Actor::Create(uGuid));
        auto& rxActor = static_cast<ZT_ServerEntity_Actor&>(*m_axActors.back());
        rxActor.SetEntityActive(true);
        rxActor.TeleportTo(rxAt, Tolva_Matrix_3x3(), false);
        return rxActor;
    }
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
    ZT_ServerNode_GS2Spline* pxCB = Link(8152, pxC, pxB);
    EXPECT_EQ(ZT_Behaviour_GS2Actor::SetOccupierGuid(kuNone, 8144), 1u);

    Owner xFirstOwner(11), xSecondOwner(12);
    Kovo_Project_Brain xFirst(&xFirstOwner), xSecond(&xSecondOwner);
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
        int iHow;
    };
    for (Case const& rxCase : {Case{"exit message", 0}, Case{"deactivated", 1}, Case{"paused", 2}})
    {
        ZT_Behaviour_GS2Actor xActor(xBrain);
        ASSERT_TRUE(xActor.DoActivate());
        EXPECT_TRUE(UseNode(xActor, 8141));
        ASSERT_EQ(xActor.GetState(), ZT_Behaviour_GS2Actor::STATE_AT_NODE) << rxCase.szName;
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

// -------------------------------------------------------------------------
// Link choice.

TEST_F(ZT_GamesceneBehaviours, WeightedThenUniformChoiceOverUsableLinks)
{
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
        std::vector<unsigned int> auAllowed;
    };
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
        for (unsigned int u = 0; u < 3; ++u)
            apxTo[u]->SetOccupierGuid(u == rxCase.uHeldEnd ? 12u : kuNone);
        std::vector<unsigned int> auSeen;
        Tolva_Random::s_xSharedGenerator.Seed(97u, 13u);
        for (int i = 0; i < 60; ++i)
        {
            unsigned int uLink = 0;
            ASSERT_EQ(xActor.ChooseLinkToTake(8141, uLink), ZT_Behaviour_GS2Actor::LINK_CHOSEN) << rxCase.szName;
            if (std::find(auSeen.begin(), auSeen.end(), uLink) == auSeen.end())
                auSeen.push_back(uLink);
        }
        std::sort(auSeen.begin(), auSeen.end());
        EXPECT_EQ(auSeen, rxCase.auAllowed) << rxCase.szName;
    }

    // The uniform pick is the draw's upper 31 bits modulo the usable count.
    pxFrom->SetOptions(0u);
    for (ZT_ServerNode_GS2Node* pxTo : apxTo)
        pxTo->SetOccupierGuid(kuNone);
    Tolva_Random::s_xSharedGenerator.Seed(5u, 7u);
    Tolva_RandomGenerator xCopy = Tolva_Random::s_xSharedGenerator;
    unsigned int uLink = 0;
    xActor.ChooseLinkToTake(8141, uLink);
    EXPECT_EQ(uLink, 8151u + xCopy.GetIntBelow(3));
}

TEST_F(ZT_GamesceneBehaviours, ForcedAndPreferredLinksAndTheNeutralAnswers)
{
    ZT_ServerNode_GS2Node* pxFrom = Node(8141);
    ZT_ServerNode_GS2Node* pxB = Node(8142);
    ZT_ServerNode_GS2Node* pxC = Node(8143);
    Node(8145);
    Link(8151, pxFrom, pxB);
    Link(8152, pxFrom, pxC);
    Owner xOwner(11);
    Kovo_Project_Brain xBrain(&xOwner);
    ZT_Behaviour_GS2Actor xActor(xBrain);
    unsigned int uLink = 0;
    EXPECT_EQ(xActor.ChooseLinkToTake(8199, uLink), ZT_Behaviour_GS2Actor::LINK_FAILED) << "no node";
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
    EXPECT_EQ(xActor.GetRoute().GetCount(), 1u);
    pxB->SetOccupierGuid(12u);
    Tolva_Message xTakeLink;
    unsigned int uPreferred = 8152u;
    xTakeLink.usMsgID = 99;
    xTakeLink.pData = &uPreferred;
    xTakeLink.uDataSize = sizeof uPreferred;
    EXPECT_TRUE(xActor.HandleMessage(&xTakeLink));
    EXPECT_EQ(xActor.ChooseLinkToTake(8141, uLink), ZT_Behaviour_GS2Actor::LINK_CHOSEN);
    EXPECT_EQ(uLink, 8152u) << "the forced link leads to a held node: the preferred one";
    EXPECT_EQ(xActor.GetRoute().GetCount(), 0u);
    EXPECT_EQ(xActor.GetPreferredLinks().GetCount(), 0u);

    pxC->SetOccupierGuid(12u);
    EXPECT_EQ(xActor.ChooseLinkToTake(8141, uLink), ZT_Behaviour_GS2Actor::LINK_NONE_AVAILABLE);
    EXPECT_EQ(uLink, kuNone);
}

// -------------------------------------------------------------------------
// The node behaviour.

class FakeNeighbours final : public Kovo_Project_BrainNeighbours
{
public:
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
    Kovo_Project_BrainNeighbours::Install(&xNeighbours);
    struct Case
    {
        char const* szName;
        bool bInvestigation;
        Tolva_Vector_3 xAt;
        float fAngle;
    };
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
    EXPECT_NEAR(ZT_ServerEntity_Actor::FindActor(8146)->GetGamesceneExitAngle(), kfHalfPi, 1e-5f);
    Kovo_Project_BrainNeighbours::Install(nullptr);
}

TEST_F(ZT_GamesceneBehaviours, TimedNodeWaitsForTheTimerAndTheClientAnimation)
{
    Owner xOwner(8147);
    Kovo_Project_Brain xBrain(&xOwner);
    Kovo_BehaviourParams_GS2Node xParams;
    xParams.m_iExitCondition = Kovo_Behaviour_GS2Node::EXIT_TIMER;
    xParams.m_fMinTime = xParams.m_fMaxTime = 1.0f;
    ZT_Behaviour_GS2Node xNode(xBrain);
    xNode.HandleParams(&xParams);
    EXPECT_FALSE(xNode.UpdateExitConditions(0.6f));
    EXPECT_TRUE(xNode.UpdateExitConditions(0.6f)) << "no client actor holds it";
    EXPECT_EQ(xNode.GetTimer(), 0.0f);

    auto const pxClient = std::make_unique<ZT_ClientEntity_Actor>(ZT_ClientEntity_Actor::kusClassID, 8147u);
    FakeAnimFlags xFlags;
    ZT_ClientActor_AnimFlagNeighbours::Set(&xFlags);
    xFlags.m_uFlags = ZT_Behaviour_GS2Node::kuuAnimFlagHoldsNode | 1u;
    xNode.HandleParams(&xParams);
    EXPECT_FALSE(xNode.UpdateExitConditions(1.5f));
    EXPECT_FALSE(xNode.UpdateExitConditions(0.1f)) << "held by the animation";
    xFlags.m_uFlags = 1u;
    EXPECT_TRUE(xNode.UpdateExitConditions(0.1f));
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
    xActor.LinkChild(pxNode);
    unsigned int uLink = 0;
    pxC->SetReservedGuid(12u);
    EXPECT_TRUE(pxNode->GetLinkToNextFreeNode(uLink));
    EXPECT_EQ(uLink, 8151u);
    pxB->SetReservedGuid(12u);
    EXPECT_TRUE(pxNode->GetLinkToNextFreeNode(uLink));
    EXPECT_EQ(uLink, kuNone) << "none free";
    m_axNodes.erase(m_axNodes.begin() + 2);
    EXPECT_FALSE(pxNode->GetLinkToNextFreeNode(uLink)) << "a missing end node";
    xActor.UnlinkChild(pxNode);
    xActor.DoDeactivate();
}
} // namespace zt_behaviour_gamescene_test
