#include "Project/Kovo/Behaviour/BehaviourTypes/BT/Managers/Kovo_Behaviour_BTM_Base.h"

#include "Project/Kovo/Behaviour/BehaviourParamsTypes/BT/Managers/Kovo_BehaviourParams_BTM_Base.h"
#include "Project/Kovo/BehaviourTrees/Kovo_BehaviourTree.h"
#include "Project/Kovo/BehaviourTrees/Kovo_BehaviourTree_System.h"
#include "Project/Kovo/Core/Kovo_Brain.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace kovo_behaviour_btm_base_test
{

// A leaf whose type says what it does: type 1000 + 10 × updates until it
// finishes + 1 when it then fails (type 1000 never finishes); its CanRun is
// set per node.
class Leaf final : public Kovo_Behaviour_BT_Base
{
public:
    Leaf(unsigned int uType, Kovo_Brain& rxBrain) : Kovo_Behaviour_BT_Base(uType, rxBrain) {}
    bool Activate() override
    {
        m_uUpdates = 0;
        ++m_uActivations;
        return Kovo_Behaviour::Activate();
    }
    void Update(float) override
    {
        unsigned int const uCode = GetTypeID() - 1000u;
        if (uCode / 10 == 0 || ++m_uUpdates < uCode / 10)
            return;
        SetFailed((uCode % 10) != 0);
        SetFinished(true);
    }
    CanRunResult CanRun() override { return m_eCanRun; }
    bool HandleMessage(Tolva_Message const*) override
    {
        ++m_uMessages;
        return true;
    }
    bool GetHasMultithreadedUpdate() const override { return true; }
    void ThreadedUpdate(float) override { ++m_uThreadedUpdates; }

    CanRunResult m_eCanRun = CANRUN_RUNNABLE;
    unsigned int m_uMessages = 0;
    unsigned int m_uThreadedUpdates = 0;
    unsigned int m_uUpdates = 0;
    unsigned int m_uActivations = 0;
};

class LeafBrain final : public Kovo_Brain
{
public:
    unsigned int GetBehaviourSize(unsigned int uType) const override
    {
        return uType >= 1000u ? static_cast<unsigned int>(sizeof(Leaf)) : Kovo_Brain::GetBehaviourSize(uType);
    }
    Kovo_Behaviour* CreateBehaviourHere(unsigned int uType, void* pMemory) override
    {
        return uType >= 1000u ? new (pMemory) Leaf(uType, *this) : Kovo_Brain::CreateBehaviourHere(uType, pMemory);
    }
};

class Kovo_Behaviour_BTM_BaseTest : public testing::Test
{
protected:
    void SetUp() override { Kovo_BehaviourParams_BTM_Base::RegisterCreators(); }
    void TearDown() override { m_xBrain.DestroyBehaviour(m_pxRoot); }

    // A composite of the type and policy over leaves of the given types.
    Kovo_Behaviour_BTM_Base* Build(unsigned int uType, int iPolicy, std::vector<unsigned int> const& auLeaves)
    {
        m_xBrain.DestroyBehaviour(m_pxRoot);
        std::unique_ptr<Kovo_BehaviourParams_BTM_Base> xRecord(
            uType == 701u ? static_cast<Kovo_BehaviourParams_BTM_Base*>(new Kovo_BehaviourParams_BTM_Serial())
            : uType == 703u ? static_cast<Kovo_BehaviourParams_BTM_Base*>(new Kovo_BehaviourParams_BTM_Parallel())
                            : new Kovo_BehaviourParams_BTM_Continuous());
        xRecord->SetPolicy(iPolicy);
        m_xRecord = std::move(xRecord);
        m_pxRoot = m_xBrain.CreateBehaviour(uType);
        for (unsigned int uLeaf : auLeaves)
            m_pxRoot->LinkChild(m_xBrain.CreateBehaviour(uLeaf));
        m_pxRoot->HandleParams(m_xRecord.get());
        return static_cast<Kovo_Behaviour_BTM_Base*>(m_pxRoot);
    }
    Leaf* Child(unsigned int uIndex) const
    {
        Kovo_Behaviour* pxAt = m_pxRoot->GetFirstChild();
        while (uIndex-- && pxAt)
            pxAt = pxAt->GetNextSibling();
        return static_cast<Leaf*>(pxAt);
    }
    // Updates until the composite finishes (at most 20 times): "ok N",
    // "failed N" or "running".
    std::string Run()
    {
        EXPECT_TRUE(m_pxRoot->DoActivate());
        for (unsigned int u = 1; u <= 20; ++u)
        {
            m_pxRoot->DoUpdate(0.1f);
            if (m_pxRoot->IsFinished())
                return (m_pxRoot->HasFailed() ? "failed " : "ok ") + std::to_string(u);
        }
        return "running";
    }

    LeafBrain m_xBrain;
    Kovo_Behaviour* m_pxRoot = nullptr;
    std::unique_ptr<Kovo_BehaviourParams_BTM_Base> m_xRecord;
};

TEST_F(Kovo_Behaviour_BTM_BaseTest, PoliciesDecideHowSerialAndParallelFinish)
{
    // Leaves: 1010 succeeds after 1 update, 1021 fails after 2, 1030 succeeds after 3.
    std::vector<unsigned int> const auLeaves = {1010u, 1021u, 1030u};
    struct Case
    {
        unsigned int m_uType;
        int m_iPolicy;
        char const* m_szResult;
    };
    Case const axCases[] = {
        // Serial: a child that finishes hands over within the same update.
        {701, 1, "failed 2"}, // stops at the failing child
        {701, 2, "ok 1"},     // stops at the first success
        {701, 3, "failed 4"}, // runs all, one failed
        // Parallel: all at once.
        {703, 0, "ok 1"},     // the first to finish decides
        {703, 1, "failed 2"}, // the first failure ends it
        {703, 2, "ok 1"},     // the first success ends it
        {703, 3, "failed 3"}, // when all have finished
        {703, 4, "running"},  // finished children start again
    };
    for (Case const& rxCase : axCases)
    {
        Build(rxCase.m_uType, rxCase.m_iPolicy, auLeaves);
        EXPECT_EQ(rxCase.m_szResult, Run()) << rxCase.m_uType << " policy " << rxCase.m_iPolicy;
    }
    // Under policy 4 the children keep starting again.
    Build(703, 4, auLeaves);
    Run();
    EXPECT_GT(Child(0)->m_uActivations, 10u);
    // Two successes: serial policy 1 succeeds when the last has finished.
    Build(701, 1, {1010u, 1010u});
    EXPECT_EQ("ok 1", Run());
    Build(701, 2, {1011u, 1011u});
    EXPECT_EQ("failed 1", Run());
}

TEST_F(Kovo_Behaviour_BTM_BaseTest, CanRunFollowsThePolicy)
{
    typedef Kovo_Behaviour::CanRunResult R;
    struct Case
    {
        int m_iPolicy;
        std::vector<R> m_aeChildren;
        R m_eExpected;
    };
    R const N = Kovo_Behaviour::CANRUN_NO, P = Kovo_Behaviour::CANRUN_PASS, Y = Kovo_Behaviour::CANRUN_RUNNABLE;
    Case const axCases[] = {
        {1, {}, P},        {1, {P, P}, P}, {1, {P, Y, N}, Y}, {1, {P, N, Y}, N}, {0, {N, Y}, N},
        {2, {N, Y}, Y},    {3, {P, N}, N}, {3, {N, P}, P},    {4, {N, N}, Y},
    };
    for (Case const& rxCase : axCases)
    {
        std::vector<unsigned int> auLeaves(rxCase.m_aeChildren.size(), 1000u);
        Kovo_Behaviour_BTM_Base* pxComposite = Build(701, 1, auLeaves);
        m_xRecord->SetPolicy(rxCase.m_iPolicy);
        // Serial records never hold 0 or 4; the runtime takes what it is given.
        pxComposite->HandleParams(m_xRecord.get());
        for (unsigned int u = 0; u < rxCase.m_aeChildren.size(); ++u)
            Child(u)->m_eCanRun = rxCase.m_aeChildren[u];
        EXPECT_EQ(rxCase.m_eExpected, pxComposite->CanRun()) << "policy " << rxCase.m_iPolicy;
    }
}

TEST_F(Kovo_Behaviour_BTM_BaseTest, ContinuousSwitchesToAnEarlierRunnableChild)
{
    Kovo_Behaviour_BTM_Base* pxComposite = Build(704, 4, {1000u, 1000u});
    Child(0)->m_eCanRun = Kovo_Behaviour::CANRUN_NO;
    ASSERT_TRUE(pxComposite->DoActivate());
    pxComposite->DoUpdate(0.1f);
    auto* pxContinuous = static_cast<Kovo_Behaviour_BTM_Continuous*>(pxComposite);
    EXPECT_EQ(Child(1), pxContinuous->GetCurrentChild());
    // The earlier child becomes runnable: it takes over at the next re-check.
    Child(0)->m_eCanRun = Kovo_Behaviour::CANRUN_RUNNABLE;
    pxComposite->DoUpdate(0.1f);
    EXPECT_EQ(Child(1), pxContinuous->GetCurrentChild()) << "0.1 s since the re-check is within the interval";
    pxComposite->DoUpdate(0.1f);
    pxComposite->DoUpdate(0.1f);
    EXPECT_EQ(Child(0), pxContinuous->GetCurrentChild());
    EXPECT_FALSE(pxComposite->IsFinished());
}

TEST_F(Kovo_Behaviour_BTM_BaseTest, RecordsCorrectTheirPoliciesAndRoundTrip)
{
    struct Case
    {
        unsigned int m_uType;
        int m_iStored;
        int m_iRead;
    };
    Case const axCases[] = {{701, 4, 3}, {701, 0, 1}, {701, 2, 2}, {701, 9, 1}, {703, 3, 3},
                            {703, 0, 0}, {704, 1, 4}, {704, 0, 4}};
    for (Case const& rxCase : axCases)
    {
        Kovo_BehaviourParams* pxWritten = Kovo_BehaviourParams::Create(rxCase.m_uType, rxCase.m_uType);
        ASSERT_NE(nullptr, pxWritten);
        static_cast<Kovo_BehaviourParams_BTM_Base*>(pxWritten)->SetPolicy(rxCase.m_iStored);
        Tolva_Chunk_Memory_Stream xOut(128u);
        pxWritten->WriteToChunkStream(xOut);
        delete pxWritten;
        Kovo_BehaviourParams* pxRead = Kovo_BehaviourParams::Create(rxCase.m_uType, rxCase.m_uType);
        Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), xOut.GetPosition());
        ASSERT_TRUE(pxRead->ReadFromChunkStream(xIn));
        EXPECT_EQ(xOut.GetPosition(), xIn.GetPosition());
        EXPECT_TRUE(pxRead->IsBaseOrDerivativeOf(rxCase.m_uType));
        EXPECT_TRUE(pxRead->IsBaseOrDerivativeOf(700u));
        EXPECT_TRUE(pxRead->IsBaseOrDerivativeOf(99u));
        EXPECT_TRUE(pxRead->IsBaseOrDerivativeOf(1u));
        EXPECT_EQ(rxCase.m_iRead, static_cast<Kovo_BehaviourParams_BTM_Base*>(pxRead)->GetPolicy())
            << rxCase.m_uType << " stored " << rxCase.m_iStored;
        delete pxRead;
    }
    Kovo_BehaviourParams_BTM_Continuous xContinuous;
    EXPECT_EQ(0.25f, xContinuous.GetRecheckInterval());
}

TEST_F(Kovo_Behaviour_BTM_BaseTest, ProbabilityWeightsAreSanitised)
{
    float const fNaN = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        std::vector<float> m_afWeights; // NaN here and below means "no entry" when flagged
        bool m_bLastHasNoEntry;
        std::vector<unsigned int> m_auPicks; // the child picked by draws 0.1, 0.4, 0.6, 0.9
    };
    Case const axCases[] = {
        {{1.0f, 3.0f}, false, {0, 1, 1, 1}},
        {{3.0f, 1.0f}, false, {0, 0, 0, 1}},
        {{fNaN, 1.0f}, false, {1, 1, 1, 1}},                // NaN weighs 0
        {{-5.0f, 1.0f}, false, {1, 1, 1, 1}},               // negative weighs 0
        {{0.0f, 0.0f}, false, {0, 0, 1, 1}},                // all 0: equal
        {{std::numeric_limits<float>::infinity(), 1.0f}, false, {1, 1, 1, 1}},
        {{5.0f, 1.0f}, true, {0, 0, 1, 1}},                 // a child without a weight: equal
    };
    for (Case const& rxCase : axCases)
    {
        Kovo_BehaviourParams_BTM_Probability xRecord;
        std::vector<std::unique_ptr<Kovo_BehaviourParams>> axLeafRecords;
        m_xBrain.DestroyBehaviour(m_pxRoot);
        m_pxRoot = m_xBrain.CreateBehaviour(702u);
        for (unsigned int u = 0; u < rxCase.m_afWeights.size(); ++u)
        {
            axLeafRecords.emplace_back(new Kovo_BehaviourParams(1000u));
            unsigned int uCounter = 10u + u;
            axLeafRecords.back()->AllocatePerTreeUniqueID(uCounter);
            Kovo_Behaviour* pxLeaf = m_xBrain.CreateBehaviour(1000u);
            pxLeaf->HandleParams(axLeafRecords.back().get());
            m_pxRoot->LinkChild(pxLeaf);
            if (!(rxCase.m_bLastHasNoEntry && u + 1 == rxCase.m_afWeights.size()))
                xRecord.AddWeight(pxLeaf->GetParamsUniqueID(),
                                  Kovo_MetaValue(Tolva_Any_Type(rxCase.m_afWeights[u]), Kovo_MetaValue::kuLiteral));
        }
        m_pxRoot->HandleParams(&xRecord);
        auto* pxProbability = static_cast<Kovo_Behaviour_BTM_Probability*>(m_pxRoot);
        float const afDraws[] = {0.1f, 0.4f, 0.6f, 0.9f};
        for (unsigned int u = 0; u < 4; ++u)
            EXPECT_EQ(Child(rxCase.m_auPicks[u]), pxProbability->PickChild(afDraws[u]))
                << rxCase.m_afWeights[0] << ", " << rxCase.m_afWeights[1] << " draw " << afDraws[u];
        m_xBrain.DestroyBehaviour(m_pxRoot);
    }
    // The record round-trips its weights; a count the bytes cannot hold fails it.
    Kovo_BehaviourParams_BTM_Probability xRecord;
    xRecord.AddWeight(5u, Kovo_MetaValue(Tolva_Any_Type(2.0f), Kovo_MetaValue::kuLiteral));
    EXPECT_FALSE(xRecord.AddWeight(5u, Kovo_MetaValue(Tolva_Any_Type(9.0f), Kovo_MetaValue::kuLiteral)));
    Tolva_Chunk_Memory_Stream xOut(128u);
    xRecord.WriteToChunkStream(xOut);
    Kovo_BehaviourParams_BTM_Probability xRead;
    Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), xOut.GetPosition());
    ASSERT_TRUE(xRead.ReadFromChunkStream(xIn));
    ASSERT_NE(nullptr, xRead.GetWeight(5u));
    EXPECT_EQ(2.0f, *xRead.GetWeight(5u)->GetValue().GetValuePointer<float>());
    Kovo_BehaviourParams_BTM_Probability xEmpty;
    Tolva_Chunk_Memory_Stream xHuge(64u);
    xEmpty.WriteToChunkStream(xHuge);
    unsigned int const uHugeCount = 0x7FFFFFFFu;
    std::memcpy(static_cast<unsigned char*>(xHuge.GetBuffer()) + xHuge.GetPosition() - 4u, &uHugeCount, 4u);
    Tolva_Chunk_Memory_Stream xHugeIn(xHuge.GetBuffer(), xHuge.GetPosition());
    EXPECT_FALSE(xRead.ReadFromChunkStream(xHugeIn));
}

TEST_F(Kovo_Behaviour_BTM_BaseTest, SentinelOpensRunsAndAlwaysCloses)
{
    struct Case
    {
        std::vector<unsigned int> m_auLeaves; // opening, main, closing (0: no child in the role)
        bool m_bTerminate;
        char const* m_szResult;
        unsigned int m_uMainUpdates;
        unsigned int m_uClosingUpdates;
    };
    Case const axCases[] = {
        {{1010, 1020, 1010}, false, "ok 2", 2, 1},    {{1011, 1020, 1010}, false, "failed 1", 0, 1},
        {{1010, 1021, 1010}, false, "failed 2", 2, 1}, {{0, 1010, 1010}, false, "ok 1", 1, 1},
        {{1010, 1020, 0}, false, "ok 2", 2, 0},        {{1010, 1020, 1010}, true, "ok 1", 0, 1},
    };
    for (Case const& rxCase : axCases)
    {
        m_xBrain.DestroyBehaviour(m_pxRoot);
        Kovo_BehaviourParams_BTM_Sentinel xRecord;
        std::vector<std::unique_ptr<Kovo_BehaviourParams>> axLeafRecords;
        m_pxRoot = m_xBrain.CreateBehaviour(706u);
        std::vector<Leaf*> apxRoles(3, nullptr);
        for (unsigned int u = 0; u < 3; ++u)
        {
            if (!rxCase.m_auLeaves[u])
                continue;
            axLeafRecords.emplace_back(new Kovo_BehaviourParams(rxCase.m_auLeaves[u]));
            unsigned int uCounter = 20u + u;
            axLeafRecords.back()->AllocatePerTreeUniqueID(uCounter);
            xRecord.m_auChildIDs[u] = uCounter;
            apxRoles[u] = static_cast<Leaf*>(m_xBrain.CreateBehaviour(rxCase.m_auLeaves[u]));
            apxRoles[u]->HandleParams(axLeafRecords.back().get());
        }
        // Children in another order than their roles: the roles go by id.
        for (unsigned int u : {2u, 0u, 1u})
            if (apxRoles[u])
                m_pxRoot->LinkChild(apxRoles[u]);
        m_pxRoot->HandleParams(&xRecord);
        if (rxCase.m_bTerminate)
        {
            // Asked to terminate while opening: the main child is skipped.
            ASSERT_TRUE(m_pxRoot->DoActivate());
            m_pxRoot->DoRequestTerminate();
            m_pxRoot->DoUpdate(0.1f);
            EXPECT_TRUE(m_pxRoot->IsFinished());
            EXPECT_FALSE(m_pxRoot->HasFailed());
        }
        else
            EXPECT_EQ(rxCase.m_szResult, Run()) << rxCase.m_auLeaves[0] << " " << rxCase.m_auLeaves[1];
        if (apxRoles[1])
        {
            EXPECT_EQ(rxCase.m_uMainUpdates, apxRoles[1]->m_uUpdates) << rxCase.m_auLeaves[0];
        }
        if (apxRoles[2])
        {
            EXPECT_EQ(rxCase.m_uClosingUpdates, apxRoles[2]->m_uUpdates) << rxCase.m_auLeaves[0];
        }
    }
}

TEST_F(Kovo_Behaviour_BTM_BaseTest, WalkersReachOnlyTheRunningChildren)
{
    // Each child takes two updates; after activation, a message, two
    // updates and another message, the children's activations and messages.
    struct Case
    {
        unsigned int m_uType;
        int m_iPolicy;
        std::vector<unsigned int> m_auActivations;
        std::vector<unsigned int> m_auMessages;
    };
    Case const axCases[] = {
        {701, 1, {1, 1, 0}, {1, 1, 0}},
        {703, 0, {1, 1, 1}, {2, 2, 2}},
        {704, 4, {2, 0, 0}, {1, 0, 0}}, // no child runs before the first update; 0 restarts
    };
    for (Case const& rxCase : axCases)
    {
        Build(rxCase.m_uType, rxCase.m_iPolicy, {1020, 1020, 1020});
        ASSERT_TRUE(m_pxRoot->DoActivate());
        Tolva_Message xMessage;
        m_pxRoot->DoHandleMessage(&xMessage);
        m_pxRoot->DoUpdate(0.1f);
        m_pxRoot->DoUpdate(0.1f);
        m_pxRoot->DoHandleMessage(&xMessage);
        for (unsigned int u = 0; u < 3; ++u)
        {
            EXPECT_EQ(rxCase.m_auActivations[u], Child(u)->m_uActivations) << rxCase.m_uType << " child " << u;
            EXPECT_EQ(rxCase.m_auMessages[u], Child(u)->m_uMessages) << rxCase.m_uType << " child " << u;
        }
    }

    // A probability composite: only the picked child starts and hears.
    m_xBrain.DestroyBehaviour(m_pxRoot);
    m_pxRoot = m_xBrain.CreateBehaviour(702u);
    for (unsigned int u = 0; u < 3; ++u)
        m_pxRoot->LinkChild(m_xBrain.CreateBehaviour(1020u));
    ASSERT_TRUE(m_pxRoot->DoActivate());
    Tolva_Message xMessage;
    m_pxRoot->DoHandleMessage(&xMessage);
    Kovo_Behaviour const* pxPicked = static_cast<Kovo_Behaviour_BTM_Probability*>(m_pxRoot)->GetCurrentChild();
    ASSERT_NE(nullptr, pxPicked);
    for (unsigned int u = 0; u < 3; ++u)
    {
        EXPECT_EQ(Child(u) == pxPicked ? 1u : 0u, Child(u)->m_uActivations) << u;
        EXPECT_EQ(Child(u) == pxPicked ? 1u : 0u, Child(u)->m_uMessages) << u;
    }

    // A sentinel: the opening child alone, then the main child alone.
    m_xBrain.DestroyBehaviour(m_pxRoot);
    Kovo_BehaviourParams_BTM_Sentinel xRecord;
    std::vector<std::unique_ptr<Kovo_BehaviourParams>> axLeafRecords;
    m_pxRoot = m_xBrain.CreateBehaviour(706u);
    for (unsigned int u = 0; u < 3; ++u)
    {
        axLeafRecords.emplace_back(new Kovo_BehaviourParams(1020u));
        unsigned int uCounter = 40u + u;
        axLeafRecords.back()->AllocatePerTreeUniqueID(uCounter);
        xRecord.m_auChildIDs[u] = uCounter;
        Kovo_Behaviour* pxLeaf = m_xBrain.CreateBehaviour(1020u);
        pxLeaf->HandleParams(axLeafRecords.back().get());
        m_pxRoot->LinkChild(pxLeaf);
    }
    m_pxRoot->HandleParams(&xRecord);
    ASSERT_TRUE(m_pxRoot->DoActivate());
    m_pxRoot->DoHandleMessage(&xMessage);
    EXPECT_EQ(1u, Child(0)->m_uActivations);
    EXPECT_EQ(0u, Child(1)->m_uActivations);
    EXPECT_EQ(0u, Child(2)->m_uActivations);
    m_pxRoot->DoUpdate(0.1f);
    m_pxRoot->DoUpdate(0.1f);
    ASSERT_EQ(1u, static_cast<Kovo_Behaviour_BTM_Sentinel*>(m_pxRoot)->GetStage());
    m_pxRoot->DoHandleMessage(&xMessage);
    EXPECT_EQ(1u, Child(0)->m_uMessages);
    EXPECT_EQ(1u, Child(1)->m_uMessages);
    EXPECT_EQ(0u, Child(2)->m_uMessages);
    EXPECT_EQ(0u, Child(2)->m_uActivations);
    // The finished opening child's run is over: the threaded walk reaches
    // the main child alone.
    EXPECT_FALSE(Child(0)->IsActive());
    m_pxRoot->DoThreadedUpdate(0.1f);
    EXPECT_EQ(0u, Child(0)->m_uThreadedUpdates);
    EXPECT_EQ(1u, Child(1)->m_uThreadedUpdates);
}

// A serial composite ends a child's run when the child hands over, under
// every policy: the threaded walk, which reaches every active child, then
// updates the running child alone, and a step that ended fails nothing
// after it.
TEST_F(Kovo_Behaviour_BTM_BaseTest, SerialEndsAFinishedChildsRunAsItHandsOver)
{
    for (int iPolicy : {1, 2, 3})
    {
        SCOPED_TRACE(iPolicy);
        // 1010 succeeds after one update, 1020 after two, 1000 never.
        Build(701, iPolicy, {1010u, 1020u, 1000u});
        ASSERT_TRUE(m_pxRoot->DoActivate());
        m_pxRoot->DoUpdate(0.1f);
        m_pxRoot->DoThreadedUpdate(0.1f);
        EXPECT_TRUE(Child(0)->IsFinished());
        EXPECT_FALSE(Child(0)->IsActive());
        EXPECT_EQ(0u, Child(0)->m_uThreadedUpdates);
        if (iPolicy == 2)
        {
            // The first success ends the composite; its child is over too.
            EXPECT_TRUE(m_pxRoot->IsFinished());
            EXPECT_EQ(0u, Child(1)->m_uThreadedUpdates);
            continue;
        }
        EXPECT_EQ(1u, Child(1)->m_uThreadedUpdates);
        m_pxRoot->DoUpdate(0.1f);
        m_pxRoot->DoThreadedUpdate(0.1f);
        EXPECT_FALSE(Child(1)->IsActive());
        EXPECT_EQ(1u, Child(1)->m_uThreadedUpdates);
        EXPECT_EQ(1u, Child(2)->m_uThreadedUpdates);
        EXPECT_FALSE(m_pxRoot->IsFinished());
    }
}

// A composite written while one of its children runs and read back carries
// on in that child: the serial keeps the failure of a child before it, the
// continuous does not re-check at once, the probability draws nothing new.
TEST_F(Kovo_Behaviour_BTM_BaseTest, ReadCompositesCarryOnInTheirRunningChild)
{
    struct Case
    {
        unsigned int m_uType;
        int m_iPolicy;
        std::vector<unsigned int> m_auLeaves;
        char const* m_szAfterRead;
    };
    // 1011 fails after one update, 1020 succeeds after two, 1000 never ends.
    Case const axCases[] = {{701, 3, {1011u, 1020u}, "failed 2"}, {704, 4, {1000u, 1000u}, "running"}, {702, 0, {1000u, 1000u, 1000u}, "running"}};
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.m_uType);
        if (rxCase.m_uType == 702u)
        {
            m_xBrain.DestroyBehaviour(m_pxRoot);
            m_pxRoot = m_xBrain.CreateBehaviour(702u);
            for (unsigned int uLeaf : rxCase.m_auLeaves)
                m_pxRoot->LinkChild(m_xBrain.CreateBehaviour(uLeaf));
        }
        else
            Build(rxCase.m_uType, rxCase.m_iPolicy, rxCase.m_auLeaves);
        Child(0)->m_eCanRun = rxCase.m_uType == 704u ? Kovo_Behaviour::CANRUN_NO : Kovo_Behaviour::CANRUN_RUNNABLE;
        ASSERT_TRUE(m_pxRoot->DoActivate());
        m_pxRoot->DoUpdate(0.1f);
        unsigned int uRunning = 0;
        while (Child(uRunning) && !Child(uRunning)->IsActive())
            ++uRunning;
        ASSERT_NE(nullptr, Child(uRunning));
        EXPECT_TRUE(rxCase.m_uType == 702u || uRunning == 1u);

        Tolva_Chunk_Memory_Stream xOut(4096u);
        Kovo_Behaviour::WriteTreeToChunkStream(m_pxRoot, xOut);
        Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), xOut.GetPosition());
        bool bOk = true;
        Kovo_Behaviour* const pxRead = Kovo_Behaviour::ReadTreeFromChunkStream(m_xBrain, xIn, bOk);
        ASSERT_TRUE(bOk);
        ASSERT_NE(nullptr, pxRead);
        m_xBrain.DestroyBehaviour(m_pxRoot);
        m_pxRoot = pxRead;
        // The runtime record names its params by id only: the policy comes
        // back with them.
        if (rxCase.m_uType != 702u)
            pxRead->HandleParams(m_xRecord.get());
        Kovo_Behaviour* const pxRunning = Child(uRunning);
        Kovo_Behaviour* const pxCurrent = rxCase.m_uType == 701u   ? static_cast<Kovo_Behaviour_BTM_Serial*>(pxRead)->GetCurrentChild()
                                          : rxCase.m_uType == 704u ? static_cast<Kovo_Behaviour_BTM_Continuous*>(pxRead)->GetCurrentChild()
                                                                   : static_cast<Kovo_Behaviour_BTM_Probability*>(pxRead)->GetCurrentChild();
        EXPECT_EQ(pxRunning, pxCurrent);
        // The read children answer CanRun with 2: a continuous re-checking
        // at once would switch to the first.
        std::string szAfter = "running";
        for (unsigned int u = 1; u <= 2 && szAfter == "running"; ++u)
        {
            m_pxRoot->DoUpdate(0.1f);
            if (m_pxRoot->IsFinished())
                szAfter = (m_pxRoot->HasFailed() ? "failed " : "ok ") + std::to_string(u);
            else
                EXPECT_TRUE(pxRunning->IsActive()) << "update " << u;
        }
        EXPECT_EQ(rxCase.m_szAfterRead, szAfter);
        EXPECT_EQ(0u, static_cast<Leaf*>(pxRunning)->m_uActivations) << "the running child is not entered again";
    }
}

// A tree read back finds the params its records name in the loaded tree and
// handles them as a made tree's nodes do: the composite's policy is its
// params' again, and a read sentinel carries on in the stage whose child
// runs (its roles are named by the params' child ids).
TEST_F(Kovo_Behaviour_BTM_BaseTest, ReadTreesHandleTheirParamsAgain)
{
    constexpr unsigned int kuTree = 0x5E4D1E55u;
    struct Case
    {
        std::vector<unsigned int> m_auLeaves; // opening, main, closing
        bool m_bTreeLoaded;                   // the params' tree is there when the record is read
        unsigned int m_uStage;                // after one update, then after the read
        char const* m_szAfterRead;
        int m_iPolicy;                        // the read composite's
    };
    // 1010 succeeds after one update, 1011 fails after one, 1030 succeeds
    // after three; the read leaves count their updates afresh.
    Case const axCases[] = {
        {{1010, 1030, 1010}, true, 1, "ok 3", 3},
        {{1011, 1020, 1030}, true, 2, "failed 3", 3},
        {{1030, 1010, 1010}, true, 0, "ok 3", 3},
        // Without its tree the read node keeps its defaults and finds no role.
        {{1010, 1030, 1010}, false, 3, "ok 1", 1},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.m_auLeaves[0] * 10000 + rxCase.m_auLeaves[2]);
        Kovo_BehaviourTree_System::Initialise();
        m_xBrain.DestroyBehaviour(m_pxRoot);
        auto* pxRecord = new Kovo_BehaviourParams_BTM_Sentinel();
        pxRecord->SetPolicy(3);
        for (unsigned int uLeaf : rxCase.m_auLeaves)
            pxRecord->LinkChild(new Kovo_BehaviourParams(uLeaf));
        auto* pxTree = new Kovo_BehaviourTree(kuTree);
        pxTree->AdoptNodes(pxRecord);
        unsigned int uRole = 0;
        for (Kovo_BehaviourParams const* pxChild = pxRecord->GetFirstChild(); pxChild; pxChild = pxChild->GetNextSibling())
            pxRecord->m_auChildIDs[uRole++] = pxChild->GetUniqueID();
        ASSERT_TRUE(Kovo_BehaviourTree_System::AddBT(pxTree));
        bool bOk = true;
        m_pxRoot = m_xBrain.CreateAndInitialiseBehaviourTree(pxRecord, kuTree, bOk);
        ASSERT_TRUE(bOk);
        ASSERT_TRUE(m_pxRoot->DoActivate());
        m_pxRoot->DoUpdate(0.1f);
        if (rxCase.m_bTreeLoaded)
        {
            EXPECT_EQ(rxCase.m_uStage, static_cast<Kovo_Behaviour_BTM_Sentinel*>(m_pxRoot)->GetStage());
        }

        Tolva_Chunk_Memory_Stream xOut(4096u);
        Kovo_Behaviour::WriteTreeToChunkStream(m_pxRoot, xOut);
        m_xBrain.DestroyBehaviour(m_pxRoot);
        if (!rxCase.m_bTreeLoaded)
            Kovo_BehaviourTree_System::Test_Reset();
        Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), xOut.GetPosition());
        m_pxRoot = Kovo_Behaviour::ReadTreeFromChunkStream(m_xBrain, xIn, bOk);
        ASSERT_TRUE(bOk);
        ASSERT_NE(nullptr, m_pxRoot);
        auto* pxRead = static_cast<Kovo_Behaviour_BTM_Sentinel*>(m_pxRoot);
        EXPECT_EQ(rxCase.m_iPolicy, pxRead->GetPolicy());
        EXPECT_EQ(rxCase.m_uStage, pxRead->GetStage());
        std::string szAfter = "running";
        for (unsigned int u = 1; u <= 8 && szAfter == "running"; ++u)
        {
            m_pxRoot->DoUpdate(0.1f);
            if (m_pxRoot->IsFinished())
                szAfter = (m_pxRoot->HasFailed() ? "failed " : "ok ") + std::to_string(u);
        }
        EXPECT_EQ(rxCase.m_szAfterRead, szAfter);
        m_xBrain.DestroyBehaviour(m_pxRoot);
        Kovo_BehaviourTree_System::Test_Reset();
    }
}

} // namespace kovo_behaviour_btm_base_test
