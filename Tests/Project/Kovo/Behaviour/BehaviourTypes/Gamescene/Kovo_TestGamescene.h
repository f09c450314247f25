/*
 * A test places nodes, attractors and links, then StartActor creates the actor from the brain and
 * activates it. What the behaviours do to the world lands in the owner's public members, and the
 * leaves and movers they create come from the brain's factory, each tied to a script the brain
 * holds. A test steers by writing to those scripts and owner fields between updates, and checks by
 * reading the counters and vectors back. Nodes must exist, already in position, before they are
 * linked, and messages can be sent only once StartActor has made a root.
 */
#pragma once
// Test support for the gamescene behaviours: an owner that records where it
// is put and what it is given, a brain over it that builds scripted leaf
// behaviours (type 990, answering the gamescene interface) and the movement
// stand-in of the action tests, and a scene of gamescene nodes, splines and
// attractors whose trees the tree system holds.
//
// Threads: test main thread only.
#include "Project/Kovo/Behaviour/BehaviourParamsTypes/Gamescene/Kovo_BehaviourParams_GS2.h"
#include "Project/Kovo/Behaviour/BehaviourTypes/Gamescene/Kovo_Behaviour_GS2Node.h"
#include "Project/Kovo/Behaviour/BehaviourTypes/Gamescene/Kovo_Behaviour_GS2Spline.h"
#include "Project/Kovo/BehaviourTrees/Kovo_BehaviourTree.h"
#include "Project/Kovo/BehaviourTrees/Kovo_BehaviourTree_System.h"
#include "Project/Kovo/Core/Kovo_Brain_StorageSystem.h"
#include "Tests/Project/Kovo/Behaviour/BehaviourTypes/BT/Actions/Kovo_TestActionBrain.h"
#include "Tolva/Independent/AI/Nodes/Tolva_ServerNode_GS2Node.h"
#include "Tolva/Independent/AI/Nodes/Tolva_ServerNode_Spline.h"
#include "Tolva/Independent/Entity/StaticMessages/Tolva_StaticMessage_BehaviourPayloads.h"

#include <memory>
#include <vector>

namespace kovo_test_gamescene
{

// Position, orientation and physics type are read back as last written, so a behaviour sees the
// effect of its own changes. Velocities and collision switches are only logged: no velocity is
// ever turned into movement here.
class SceneOwner final : public Kovo_Brain_OwnerInterface
{
public:
    unsigned int GetOwnerGuid() const override { return 7001u; }
    void GetPosition(Tolva_Vector_3& rxPosition, unsigned int) const override { rxPosition = m_xPosition; }
    bool SetPosition(Tolva_Vector_3 const& rxTarget, bool) override
    {
        // A refusal returns before the count, so m_uPositionSets holds accepted positions only.
        if (!m_bAcceptsPositions)
            return false;
        m_xPosition = rxTarget;
        ++m_uPositionSets;
        return true;
    }
    void SetVelocity(Tolva_Vector_3 const& rxLinear, Tolva_Vector_3 const&) override { m_axVelocities.push_back(rxLinear); }
    void GetOrientation(Tolva_Matrix_3x3& rxOrientation) const override { rxOrientation = m_xOrientation; }
    void SetOrientation(Tolva_Matrix_3x3 const& rxOrientation) override { m_xOrientation = rxOrientation; }
    // Takes effect even while m_bAcceptsPositions is false and does not touch m_uPositionSets, so
    // teleports and ordinary moves can be told apart. The orientation passed in is ignored.
    void TeleportTo(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const&, bool) override
    {
        m_xPosition = rxPosition;
        m_axTeleports.push_back(rxPosition);
    }
    bool GetAnimLinearVelocity(Tolva_Vector_3& rxVelocity) const override
    {
        // Written even when the result is false, so a caller has to go by the return value.
        rxVelocity = m_xAnimVelocity;
        return m_bHasAnimVelocity;
    }
    void GetPhysicsObjectType(int& riType) const override { riType = m_iPhysicsType; }
    void SetPhysicsObjectType(int iType) override { m_iPhysicsType = iType; }
    void EnablePhysicsCollisions(bool bEnable) override { m_abCollisions.push_back(bEnable); }

    Tolva_Vector_3 m_xPosition;
    Tolva_Matrix_3x3 m_xOrientation;
    bool m_bAcceptsPositions = true;
    unsigned int m_uPositionSets = 0;
    std::vector<Tolva_Vector_3> m_axVelocities;
    std::vector<Tolva_Vector_3> m_axTeleports;
    bool m_bHasAnimVelocity = false;
    Tolva_Vector_3 m_xAnimVelocity;
    int m_iPhysicsType = 4;
    std::vector<bool> m_abCollisions;
};

// How the scripted leaves behave; every leaf of a brain reads the same one.
struct LeafScript
{
    bool m_bFinishOnActivate = false;
    bool m_bFail = false;
    bool m_bCanTerminate = true;
    bool m_bExitGamescene = false;
    bool m_bNextGuidControl = false;
    // StartActor compares with this same number to leave the start node unset.
    unsigned int m_uNextGuid = 999u;
    float m_fRemaining = 0.0f;
    // The counters add up over all leaves of the brain and are not reset when a leaf goes, so a
    // second leaf counts on from the first.
    unsigned int m_uActivations = 0;
    unsigned int m_uTerminateRequests = 0;
    std::vector<float> m_afUpdates;
};

// Keeps no state but the reference to the script, so a change to the script shows at the next call
// on a leaf that is already running.
class ScriptLeaf final : public Kovo_Behaviour_GS2Interface
{
public:
    static constexpr unsigned int kuTypeID = 990;
    ScriptLeaf(Kovo_Brain& rxBrain, LeafScript& rxScript) : Kovo_Behaviour_GS2Interface(kuTypeID, rxBrain), m_rxScript(rxScript) {}
    bool Activate() override
    {
        Kovo_Behaviour::Activate();
        ++m_rxScript.m_uActivations;
        // Comes after the base class activation, so the finished state is the last thing written.
        // Activation itself still returns true, even for a leaf that ends as failed.
        if (m_rxScript.m_bFinishOnActivate)
            End();
        return true;
    }
    void PerFrameUpdate(float fTimeStep) override { m_rxScript.m_afUpdates.push_back(fTimeStep); }
    bool CanTerminate() const override { return m_rxScript.m_bCanTerminate; }
    // Only counted: the leaf runs on until a test calls End.
    void RequestTerminate() override { ++m_rxScript.m_uTerminateRequests; }
    bool ShouldExitGamescene() const override { return m_rxScript.m_bExitGamescene; }
    bool HasNextGuidControl() const override { return m_rxScript.m_bNextGuidControl; }
    unsigned int GetNextGamesceneEntityGuid() const override { return m_rxScript.m_uNextGuid; }
    float GetRemainingTimeslice() const override { return m_rxScript.m_fRemaining; }
    // Takes the result from the script at this moment, so m_bFail has to be set before the call.
    void End()
    {
        SetFailed(m_rxScript.m_bFail);
        SetFinished(true);
    }

private:
    LeafScript& m_rxScript;
};

class SceneBrain final : public Kovo_Brain
{
public:
    explicit SceneBrain(SceneOwner& rxOwner) : Kovo_Brain(&rxOwner) {}
    // Goes in step with CreateBehaviourHere: the object placed in the memory there must fit the
    // size given here, so a new scripted type needs a branch in both.
    unsigned int GetBehaviourSize(unsigned int uType) const override
    {
        if (uType == ScriptLeaf::kuTypeID)
            return sizeof(ScriptLeaf);
        if (uType == Kovo_Behaviour_Movement::kuTypeID)
            return sizeof(kovo_test_action_brain::FakeMover);
        return Kovo_Brain::GetBehaviourSize(uType);
    }
    Kovo_Behaviour* CreateBehaviourHere(unsigned int uType, void* pMemory) override
    {
        // The leaf gets a reference to the brain's own member, so it must not outlive the brain.
        if (uType == ScriptLeaf::kuTypeID)
            return new (pMemory) ScriptLeaf(*this, m_xLeaf);
        if (uType == Kovo_Behaviour_Movement::kuTypeID)
        {
            // Counts movers made, not movers alive; it never goes down.
            ++m_uMoversMade;
            return new (pMemory) kovo_test_action_brain::FakeMover(*this, m_xMover);
        }
        return Kovo_Brain::CreateBehaviourHere(uType, pMemory);
    }
    void PlayAnimSequence(unsigned int uSequenceHash, int) override { m_auSequencesPlayed.push_back(uSequenceHash); }
    // Gives one answer for every sequence; with the default of true, a sequence counts as finished
    // at the first question.
    bool AnimSequenceIsFinished(unsigned int) const override { return m_bSequenceFinished; }

    LeafScript m_xLeaf;
    kovo_test_action_brain::MoverScript m_xMover;
    unsigned int m_uMoversMade = 0;
    std::vector<unsigned int> m_auSequencesPlayed;
    bool m_bSequenceFinished = true;
};

// The scene: entities live as long as the fixture; trees go to the tree
// system, which the fixture empties.
class GamesceneFixture : public testing::Test
{
protected:
    static constexpr unsigned int kuLeafTree = 0x1EAFu;

    void SetUp() override
    {
        Kovo_BehaviourParams_GS2::RegisterCreators();
        // Has to come before AddTree below, which hands its tree to this system.
        Kovo_BehaviourTree_System::Initialise();
        // Fixed seeds make random choices repeat from run to run.
        m_xBrain.GetRandomGenerator().Seed(2468u, 1357u);
        AddTree(kuLeafTree, new Kovo_BehaviourParams(ScriptLeaf::kuTypeID));
    }
    void TearDown() override
    {
        // The root goes first, while the trees and the scene's entities still exist.
        m_xBrain.DestroyBehaviour(m_pxRoot);
        Kovo_BehaviourTree_System::Test_Reset();
        Kovo_Brain_StorageSystem::DiscardQueuedMessages();
    }

    static void AddTree(unsigned int uHash, Kovo_BehaviourParams* pxRoot)
    {
        auto* pxTree = new Kovo_BehaviourTree(uHash);
        pxTree->AdoptNodes(pxRoot);
        // ASSERT_TRUE leaves only this helper; the calling test goes on after a refused tree
        // unless it checks for the failure.
        ASSERT_TRUE(Kovo_BehaviourTree_System::AddBT(pxTree));
    }
    Tolva_ServerNode_GS2Node* Node(unsigned int uGuid, Tolva_Vector_3 const& rxPosition = {}, unsigned int uTree = 0)
    {
        // Growing the vector moves the unique_ptrs but not the entities, so pointers returned
        // earlier stay valid.
        auto& rxNode = m_axNodes.emplace_back(std::make_unique<Tolva_ServerNode_GS2Node>(Tolva_ServerNode_GS2Node::kusClassID, uGuid));
        rxNode->SetPosition(rxPosition);
        rxNode->SetEntityActive(true);
        rxNode->SetTreeHash(uTree);
        return rxNode.get();
    }
    Tolva_ServerNode_GS2Attractor* Attractor(unsigned int uGuid, Tolva_Vector_3 const& rxPosition, unsigned int uTree)
    {
        auto& rxNode = m_axAttractors.emplace_back(
            std::make_unique<Tolva_ServerNode_GS2Attractor>(Tolva_ServerNode_GS2Attractor::kusClassID, uGuid));
        rxNode->SetPosition(rxPosition);
        rxNode->SetEntityActive(true);
        // The tree is set as the en-route tree, where Node sets the node's tree hash.
        rxNode->SetEnRouteTreeHash(uTree);
        return rxNode.get();
    }
    // A straight selectable spline from one node to another along x, run
    // at 1 m/s, added to the start node's links.
    Tolva_ServerNode_GS2Spline* Link(unsigned int uGuid, Tolva_ServerNode_GS2Node* pxFrom, Tolva_ServerNode_GS2Node* pxTo,
                                     unsigned int uTree = kuLeafTree)
    {
        auto& rxSpline = m_axSplines.emplace_back(
            std::make_unique<Tolva_ServerNode_GS2Spline>(Tolva_ServerNode_GS2Spline::kusClassID, uGuid));
        rxSpline->SetStartNodeGuid(pxFrom->GetGuid());
        rxSpline->SetEndNodeGuid(pxTo->GetGuid());
        // Positions are copied here, so a node moved afterwards leaves its spline where it was.
        Tolva_Vector_3 const axPoints[2] = {pxFrom->GetPosition(), pxTo->GetPosition()};
        rxSpline->GetSpline().SetPointPositions(2, axPoints);
        rxSpline->SetSelectable(true);
        rxSpline->SetEntityActive(true);
        rxSpline->SetTreeHash(uTree);
        // SetLinks is given the whole list, so the present links are read out first. With links 11
        // and 12 and a new guid 13, the node gets 11, 12, 13 in that order.
        std::vector<unsigned int> auLinks;
        for (unsigned int u = 0; u < pxFrom->GetNumLinks(); ++u)
            auLinks.push_back(pxFrom->GetLinkGuid(u));
        auLinks.push_back(uGuid);
        pxFrom->SetLinks(auLinks.data(), static_cast<unsigned int>(auLinks.size()));
        return rxSpline.get();
    }
    // A fresh actor as the brain's root, activated with a start node.
    Kovo_Behaviour_GS2Actor* StartActor(unsigned int uStartNode, bool bOrient = false)
    {
        // Ends the previous actor, so a pointer kept from an earlier StartActor is dead after
        // this.
        m_xBrain.DestroyBehaviour(m_pxRoot);
        m_pxRoot = m_xBrain.CreateBehaviour(Kovo_Behaviour_GS2Actor::kuTypeID);
        auto* pxActor = static_cast<Kovo_Behaviour_GS2Actor*>(m_pxRoot);
        if (uStartNode != 999u)
            pxActor->SetStartNode(uStartNode, bOrient);
        // EXPECT and not ASSERT, because ASSERT cannot be used in a function that returns a value.
        EXPECT_TRUE(pxActor->DoActivate());
        return pxActor;
    }
    Kovo_Behaviour_GS2Actor* Actor() const { return static_cast<Kovo_Behaviour_GS2Actor*>(m_pxRoot); }
    // A message to the actor (through the walkers, as the brain hands it).
    template <class T>
    bool Send(unsigned short usID, T const& rxPayload)
    {
        Tolva_Message xMessage;
        xMessage.usMsgID = usID;
        // T must be the payload struct itself: given a pointer, this would send the size of the
        // pointer.
        xMessage.uDataSize = sizeof(T);
        xMessage.pData = const_cast<T*>(&rxPayload);
        return m_pxRoot->DoHandleMessage(&xMessage);
    }
    bool SendEmpty(unsigned short usID)
    {
        Tolva_Message xMessage;
        xMessage.usMsgID = usID;
        return m_pxRoot->DoHandleMessage(&xMessage);
    }
    std::vector<unsigned int> Guids(Kovo_Behaviour_GS2Actor::GuidList const& rxList) const
    {
        std::vector<unsigned int> auGuids;
        // Walks from head to tail, so a test can compare the order as well as the contents.
        for (Tolva_ListElt<unsigned int>* pxElt = rxList.GetHead(); pxElt; pxElt = pxElt->m_pNext)
            auGuids.push_back(pxElt->m_xData);
        return auGuids;
    }

    SceneOwner m_xOwner;
    // Declared after the owner, whose address it takes, and so destroyed before it.
    SceneBrain m_xBrain{m_xOwner};
    Kovo_Behaviour* m_pxRoot = nullptr;
    std::vector<std::unique_ptr<Tolva_ServerNode_GS2Node>> m_axNodes;
    std::vector<std::unique_ptr<Tolva_ServerNode_GS2Attractor>> m_axAttractors;
    std::vector<std::unique_ptr<Tolva_ServerNode_GS2Spline>> m_axSplines;
};

} // namespace kovo_test_gamescene
