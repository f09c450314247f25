#pragma once
// Test support for the framework's actions: an owner whose pose, look
// direction, physics type and events a test sets and reads back; a brain
// over it that records the messages handed to it, answers look requests and
// the gamescene-node question as the test says, holds blackboard variables
// in a map, and builds a stand-in gamescene actor (type 6) that records
// what it is told and ends as the test says; and the network's message pool
// for the actions that make messages.
//
// Threads: test main thread only.
#include "Project/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Kovo_BehaviourParams_BTA_Base.h"
#include "Project/Kovo/Behaviour/BehaviourTypes/Movement/Kovo_Behaviour_Movement.h"
#include "Project/Kovo/Behaviour/Kovo_Behaviour.h"
#include "Tolva/Independent/AI/Tolva_Navigation_Functors.h"
#include "Project/Kovo/Core/Kovo_Brain.h"
#include "Tests/Project/Kovo/Core/Kovo_TestBoardBrain.h"
#include "Tolva/Independent/Blackboard/Tolva_Blackboard.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_Any_Type_Values.h"
#include "Tolva/Independent/Core/Tolva_Random.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace kovo_test_action_brain
{

class ActionOwner final : public Kovo_Brain_OwnerInterface
{
public:
    static constexpr unsigned int kuEyesMarker = 0x002FBC62u;

    unsigned int GetOwnerGuid() const override { return m_uGuid; }
    void GetPosition(Tolva_Vector_3& rxPosition, unsigned int uMarker) const override
    {
        rxPosition = uMarker == kuEyesMarker ? m_xEyes : m_xPosition;
    }
    void GetLookDirection(Tolva_Vector_3& rxDirection) const override { rxDirection = m_xLook; }
    void SetVelocity(Tolva_Vector_3 const& rxLinear, Tolva_Vector_3 const&) override { m_axVelocities.push_back(rxLinear); }
    void GetOrientation(Tolva_Matrix_3x3& rxOrientation) const override { rxOrientation = m_xOrientation; }
    void SetOrientation(Tolva_Matrix_3x3 const& rxOrientation) override
    {
        m_xOrientation = rxOrientation;
        ++m_uOrientationSets;
    }
    void TeleportTo(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation, bool) override
    {
        m_axTeleports.push_back({rxPosition, rxOrientation});
    }
    void GetPhysicsObjectType(int& riType) const override { riType = m_iPhysicsType; }
    void SetPhysicsObjectType(int iType) override { m_iPhysicsType = iType; }
    void PlayDialogueEvent(unsigned int uHash) override { m_auDialogue.push_back(uHash); }
    bool IsPlayingDialogueEvent(unsigned int uHash) const override { return m_bPlaying && uHash != 0; }
    void PlaySoundEvent(unsigned int uHash) override { m_auSounds.push_back(uHash); }
    Kovo_GS2_AnimTemplateData_Handler* GetAnimTemplateHander() const override { return m_pxHandler; }
    bool IsPlayingSoundEvent(unsigned int uHash) const override { return m_bPlaying && uHash != 0; }

    unsigned int m_uGuid = 4321u;
    Tolva_Vector_3 m_xPosition;
    Tolva_Vector_3 m_xEyes;
    Tolva_Vector_3 m_xLook{0.0f, 0.0f, 1.0f};
    Tolva_Matrix_3x3 m_xOrientation;
    unsigned int m_uOrientationSets = 0;
    std::vector<Tolva_Vector_3> m_axVelocities;
    std::vector<std::pair<Tolva_Vector_3, Tolva_Matrix_3x3>> m_axTeleports;
    int m_iPhysicsType = 4;
    std::vector<unsigned int> m_auDialogue;
    std::vector<unsigned int> m_auSounds;
    bool m_bPlaying = true;
    Kovo_GS2_AnimTemplateData_Handler* m_pxHandler = nullptr;
};

// A message as the brain or a node was handed it: its identifier and payload.
struct SeenMessage
{
    unsigned short m_usMsgID = 0;
    std::vector<unsigned char> m_aucData;
};

inline SeenMessage See(Tolva_Message const* pxMessage)
{
    SeenMessage xSeen;
    xSeen.m_usMsgID = pxMessage->usMsgID;
    auto const* pucData = static_cast<unsigned char const*>(pxMessage->pData);
    if (pucData)
        xSeen.m_aucData.assign(pucData, pucData + pxMessage->uDataSize);
    return xSeen;
}

// The gamescene actor's stand-in: records its messages; finishes (and fails)
// on its first threaded update when told to.
class FakeActor final : public Kovo_Behaviour
{
public:
    static constexpr unsigned int kuTypeID = 6;
    explicit FakeActor(Kovo_Brain& rxBrain) : Kovo_Behaviour(kuTypeID, rxBrain) {}
    bool HandleMessage(Tolva_Message const* pxMessage) override
    {
        m_axMessages.push_back(See(pxMessage));
        return true;
    }
    void ThreadedUpdate(float) override
    {
        if (m_bFinish)
        {
            SetFailed(m_bFail);
            SetFinished(true);
        }
    }
    bool GetHasMultithreadedUpdate() const override { return true; }

    std::vector<SeenMessage> m_axMessages;
    bool m_bFinish = false;
    bool m_bFail = false;
};

// How the movement behaviour's stand-in answers, and what it was asked.
struct MoverScript
{
    int m_iAsynchResult = 1;
    int m_iSearchStatus = 1;
    bool m_bPathFound = true;
    bool m_bCanTerminate = true;
    unsigned int m_uAsynchRequests = 0;
    unsigned int m_uPathRequests = 0;
    unsigned int m_uStarts = 0;
    unsigned int m_uStops = 0;
    Tolva_Vector_3 m_xLastTarget;
    float m_fLastDistance = 0.0f;
    float m_fSpeed = -1.0f;
    float m_fArrivalRange = -1.0f;
    // Of the last FindPath: the search kind and its away-from distance and range.
    int m_iSearchKind = 0;
    int m_iRefineKind = 0;
    float m_fSearchDistanceSqd = 0.0f;
    float m_fSearchRangeSqd = 0.0f;
    Tolva_Vector_3 m_xSearchRangeCentre;
};

// The movement behaviour's stand-in: answers path requests from its
// script and never walks; a test ends it with End.
class FakeMover final : public Kovo_Behaviour_Movement
{
public:
    FakeMover(Kovo_Brain& rxBrain, MoverScript& rxScript) : Kovo_Behaviour_Movement(rxBrain), m_rxScript(rxScript) {}
    bool FindPathTo(Tolva_Vector_3 const& xTarget, bool) override
    {
        ++m_rxScript.m_uPathRequests;
        m_rxScript.m_xLastTarget = xTarget;
        return m_rxScript.m_bPathFound;
    }
    bool FindPathAwayFrom(Tolva_Vector_3 const& xPosition, float fDistance) override
    {
        ++m_rxScript.m_uPathRequests;
        m_rxScript.m_xLastTarget = xPosition;
        m_rxScript.m_fLastDistance = fDistance;
        return m_rxScript.m_bPathFound;
    }
    bool FindPath(Tolva_Navigation::SearchFunctor* pxSearch, Tolva_Navigation::PathRefineFunctor* pxRefine) override
    {
        ++m_rxScript.m_uPathRequests;
        m_rxScript.m_iSearchKind = pxSearch ? pxSearch->GetType() : 0;
        m_rxScript.m_iRefineKind = pxRefine ? pxRefine->GetType() : 0;
        if (pxSearch && pxSearch->IsBaseOrDerivativeOf(53))
        {
            auto const* pxAway = static_cast<Tolva_Navigation::AwayFromInRangePathFindFunctor const*>(pxSearch);
            m_rxScript.m_fSearchDistanceSqd = pxAway->m_fTargetDistanceSqd;
            m_rxScript.m_fSearchRangeSqd = pxAway->m_fRangeSqd;
            m_rxScript.m_xSearchRangeCentre = pxAway->m_xRangeCentre;
        }
        return m_rxScript.m_bPathFound;
    }
    int AsynchFindPathTo(Tolva_Vector_3 const& xTarget, bool) override
    {
        ++m_rxScript.m_uAsynchRequests;
        m_rxScript.m_xLastTarget = xTarget;
        return m_rxScript.m_iAsynchResult;
    }
    int AsynchFindPathAwayFrom(Tolva_Vector_3 const& xPosition, float fDistance) override
    {
        ++m_rxScript.m_uAsynchRequests;
        m_rxScript.m_xLastTarget = xPosition;
        m_rxScript.m_fLastDistance = fDistance;
        return m_rxScript.m_iAsynchResult;
    }
    int GetSearchStatus() const override { return m_rxScript.m_iSearchStatus; }
    bool StartPathTraversal() override
    {
        ++m_rxScript.m_uStarts;
        return true;
    }
    bool StopPathTraversal() override
    {
        ++m_rxScript.m_uStops;
        return true;
    }
    void SetSpeed(float fSpeed) override { m_rxScript.m_fSpeed = fSpeed; }
    void SetArrivalRange(float fRange) override { m_rxScript.m_fArrivalRange = fRange; }
    void ThreadedUpdate(float) override {}
    void PerFrameUpdate(float) override {}
    bool CanTerminate() const override { return m_rxScript.m_bCanTerminate; }
    void End(bool bFailed)
    {
        SetFailed(bFailed);
        SetFinished(true);
    }

private:
    MoverScript& m_rxScript;
};

class ActionBrain final : public kovo_test_board_brain::BoardBrain
{
public:
    explicit ActionBrain(ActionOwner& rxOwner) : BoardBrain(&rxOwner), m_rxOwner(rxOwner) {}

    unsigned int GetBehaviourSize(unsigned int uType) const override
    {
        if (uType == Kovo_Behaviour_Movement::kuTypeID && !m_bWalks)
            return m_bBuildsMovers ? static_cast<unsigned int>(sizeof(FakeMover)) : 0u;
        return uType == FakeActor::kuTypeID && m_bBuildsActors ? static_cast<unsigned int>(sizeof(FakeActor))
                                                               : Kovo_Brain::GetBehaviourSize(uType);
    }
    Kovo_Behaviour* CreateBehaviourHere(unsigned int uType, void* pMemory) override
    {
        if (uType == Kovo_Behaviour_Movement::kuTypeID && !m_bWalks)
            return new (pMemory) FakeMover(*this, m_xMover);
        return uType == FakeActor::kuTypeID && m_bBuildsActors ? new (pMemory) FakeActor(*this)
                                                               : Kovo_Brain::CreateBehaviourHere(uType, pMemory);
    }
    // The search kinds the walking actions ask for, made here (the
    // navigation system does not run in these tests, unless the brain walks).
    Tolva_Navigation::NavigationFunctor* CreateNavigationFunctor(int iType) override
    {
        m_aiFunctorsMade.push_back(iType);
        if (m_bWalks)
            return Kovo_Brain::CreateNavigationFunctor(iType);
        switch (iType)
        {
        case 12:
            return new Tolva_Navigation::FromToWithRangePathFindFunctor();
        case 53:
            return new Tolva_Navigation::AwayFromInRangePathFindFunctor();
        case 102:
            return new Tolva_Navigation::InDirectionToIdealFunctor();
        case 510:
            return new Tolva_Navigation::PathSmoothFunctor();
        default:
            return nullptr;
        }
    }
    void DestroyNavigationFunctor(Tolva_Navigation::NavigationFunctor* pxFunctor) override
    {
        if (pxFunctor)
            ++m_uFunctorsDestroyed;
        if (m_bWalks)
            Kovo_Brain::DestroyNavigationFunctor(pxFunctor);
        else
            delete pxFunctor;
    }
    void SetLookPosition(Tolva_Vector_3 const& rxPosition, SetParams const& rxParams) override
    {
        m_axLookPositions.push_back(rxPosition);
        m_axLookContexts.push_back(rxParams.m_uContext);
    }
    bool DoHandleMessage(Tolva_Message const* pxMessage) override
    {
        m_axMessages.push_back(See(pxMessage));
        return true;
    }
    void RequestBehaviourUpdate() override { ++m_uUpdateRequests; }
    void SetLookDirection(Tolva_Vector_3 const& rxDirection, SetParams const& rxParams) override
    {
        m_axLookContexts.push_back(rxParams.m_uContext);
        if (m_bAcceptsLook)
            m_rxOwner.m_xLook = rxDirection;
    }
    bool IsOnThisGS2Object(unsigned int uGuid) const override { return uGuid == m_uOnNode; }

    ActionOwner& m_rxOwner;
    MoverScript m_xMover;
    bool m_bBuildsMovers = true;
    // The framework's own movement behaviour and the navigation system's
    // functors instead of the stand-ins: the owner walks a waypoint graph.
    bool m_bWalks = false;
    std::vector<int> m_aiFunctorsMade;
    unsigned int m_uFunctorsDestroyed = 0;
    std::vector<Tolva_Vector_3> m_axLookPositions;
    std::vector<SeenMessage> m_axMessages;
    std::vector<unsigned int> m_axLookContexts;
    unsigned int m_uUpdateRequests = 0;
    bool m_bAcceptsLook = true;
    bool m_bBuildsActors = true;
    unsigned int m_uOnNode = 0xFFFFFFFFu;
};

inline Kovo_MetaValue Literal(Tolva_Any_Type const& rxValue)
{
    return Kovo_MetaValue(rxValue, Kovo_MetaValue::kuLiteral);
}

inline Kovo_MetaValue BoardVariable(unsigned int uBoard, unsigned int uVariable)
{
    Tolva_Blackboard_Var_Ref xRef;
    xRef.m_uBlackboardHash = uBoard;
    xRef.m_uVariableHash = uVariable;
    return Kovo_MetaValue::MakeBlackboardVariable(xRef);
}

// A fixture over the brain: the action records registered, the network's
// message pool running, the brain's generator seeded; Make builds a node of
// a type for a record (the node the fixture keeps and destroys).
class ActionFixture : public testing::Test
{
protected:
    void SetUp() override
    {
        Kovo_BehaviourParams_BTA_Base::RegisterCreators();
        Tolva_Network::Initialise(false, true, &Drop, &Drop, 1, 1, 1, nullptr);
        m_xBrain.GetRandomGenerator().Seed(12345u, 678u);
    }
    void TearDown() override
    {
        m_xBrain.DestroyBehaviour(m_pxNode);
        m_xBrain.DestroyBehaviour(m_pxReloaded);
        Tolva_Network::Shutdown();
    }
    template <class TNode = Kovo_Behaviour>
    TNode* Make(unsigned int uType, Kovo_BehaviourParams const* pxRecord)
    {
        m_xBrain.DestroyBehaviour(m_pxNode);
        m_pxNode = m_xBrain.CreateBehaviour(uType);
        EXPECT_NE(nullptr, m_pxNode) << uType;
        if (m_pxNode && pxRecord)
            m_pxNode->HandleParams(pxRecord);
        return static_cast<TNode*>(m_pxNode);
    }
    // A record written and read back through the factory.
    static std::unique_ptr<Kovo_BehaviourParams> RoundTrip(Kovo_BehaviourParams const& rxRecord)
    {
        Tolva_Chunk_Memory_Stream xOut(512u);
        rxRecord.WriteToChunkStream(xOut);
        return ReadRecord(rxRecord.GetTypeID(), xOut);
    }
    static std::unique_ptr<Kovo_BehaviourParams> ReadRecord(unsigned int uType, Tolva_Chunk_Memory_Stream const& rxBytes)
    {
        Tolva_Chunk_Memory_Stream xIn(rxBytes.GetBuffer(), rxBytes.GetPosition());
        std::unique_ptr<Kovo_BehaviourParams> xRecord(Kovo_BehaviourParams::Create(uType, uType));
        if (!xRecord || !xRecord->ReadFromChunkStream(xIn) || xIn.GetPosition() != rxBytes.GetPosition())
            return nullptr;
        return xRecord;
    }
    // The start of a stored action record of a version: the version, the
    // action base (0) and the tree-node record base.
    static void WriteRecordStart(Tolva_Chunk_Memory_Stream& rxOut, unsigned int uType, unsigned int uVersion)
    {
        rxOut << uVersion << 0u;
        Kovo_BehaviourParams_BT_Base(uType, uType).WriteToChunkStream(rxOut);
    }
    // A node's saved record read into a fresh node of its type; null when
    // the record does not read back whole.
    Kovo_Behaviour* Reload(Kovo_Behaviour const& rxNode)
    {
        Tolva_Chunk_Memory_Stream xOut(512u);
        rxNode.WriteToChunkStream(xOut);
        return ReloadFrom(rxNode.GetTypeID(), xOut);
    }
    Kovo_Behaviour* ReloadFrom(unsigned int uType, Tolva_Chunk_Memory_Stream const& rxBytes)
    {
        m_xBrain.DestroyBehaviour(m_pxReloaded);
        m_pxReloaded = m_xBrain.CreateBehaviour(uType);
        Tolva_Chunk_Memory_Stream xIn(rxBytes.GetBuffer(), rxBytes.GetPosition());
        if (!m_pxReloaded || !m_pxReloaded->ReadFromChunkStream(xIn) || xIn.GetPosition() != rxBytes.GetPosition())
            return nullptr;
        return m_pxReloaded;
    }
    // The start of a saved runtime action record: version, the action
    // base (0), the tree-node record of a fresh node.
    void WriteSavedStart(Tolva_Chunk_Memory_Stream& rxOut, unsigned int uVersion)
    {
        rxOut << uVersion << 0u;
        Kovo_Behaviour* pxPlain = m_xBrain.CreateBehaviour(103);
        // The idle action's record after its own two words is the tree-node record.
        Tolva_Chunk_Memory_Stream xIdle(256u);
        pxPlain->WriteToChunkStream(xIdle);
        m_xBrain.DestroyBehaviour(pxPlain);
        rxOut.Write(xIdle.GetPosition() - 8, static_cast<unsigned char const*>(xIdle.GetBuffer()) + 8);
    }
    static bool Drop(Tolva_Message const*) { return true; }

    ActionOwner m_xOwner;
    ActionBrain m_xBrain{m_xOwner};
    Kovo_Behaviour* m_pxNode = nullptr;
    Kovo_Behaviour* m_pxReloaded = nullptr;
};

} // namespace kovo_test_action_brain
