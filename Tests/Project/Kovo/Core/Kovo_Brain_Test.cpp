#include "Project/Kovo/Core/Kovo_Brain.h"

#include "Project/Kovo/Behaviour/Kovo_Behaviour.h"
#include "Project/Kovo/Behaviour/BehaviourParamsTypes/BT/Managers/Kovo_BehaviourParams_BTM_Base.h"
#include "Project/Kovo/Behaviour/BehaviourTypes/BT/Managers/Kovo_Behaviour_BTM_Base.h"
#include "Project/Kovo/Behaviour/BehaviourTypes/Movement/Kovo_LinkTraversers.h"
#include "Project/Kovo/Behaviour/Kovo_BehaviourParams.h"
#include "Project/Kovo/BehaviourTrees/Kovo_BehaviourTree.h"
#include "Project/Kovo/BehaviourTrees/Kovo_BehaviourTree_System.h"
#include "Project/Kovo/Core/Kovo_Brain_StorageSystem.h"
#include "Project/Kovo/Core/Kovo_Scheduler.h"
#include "Project/Kovo/Core/Kovo_System.h"
#include "Tests/Project/Kovo/Core/Kovo_TestQueuedMessageHooks.h"
#include "Tests/Tolva/Independent/Animation/Tolva_Animation_Layer_HandlerTestAccess.h"
#include "Tolva/Independent/Animation/Tolva_AnimLayer_Messages.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_ClientEntity_PhysicalObject.h"
#include "Tolva/Independent/Core/MetaElements/Tolva_MetaTag_Query.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Entity/StaticMessages/Tolva_StaticMessage_BehaviourPayloads.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <new>
#include <string>
#include <vector>

namespace kovo_brain_test
{

// The node keeps a reference to the brain and the brain builds nodes in place, so each needs the
// other. The node's methods are therefore defined after LogBrain, where both types are complete.
class LogBrain;

// A node that logs what happens to it as "<op> <type>", and may send a
// message to its brain while it handles one.
class LogNode final : public Kovo_Behaviour
{
public:
    LogNode(unsigned int uType, LogBrain& rxBrain);
    ~LogNode() override;
    bool Activate() override;
    void Pause() override;
    void Unpause() override;
    void Deactivate() override;
    void Update(float) override;
    bool HandleMessage(Tolva_Message const* pxMessage) override;

    // Only sets the flag. The node stays on the stack until the brain next runs its activation
    // loop or a scheduled update.
    void Finish() { SetFinished(true); }

private:
    void Log(char const* szOp) const;
    LogBrain& m_rxLogBrain;
};

class Owner : public Kovo_Brain_OwnerInterface
{
public:
    void GetGuid(unsigned int& ruGuid) const override { ruGuid = 42u; }
    void SetVelocity(Tolva_Vector_3 const& rxLinear, Tolva_Vector_3 const&) override
    {
        m_xVelocity = rxLinear;
        // The count tells a refused request from one that happened to set the same velocity again.
        ++m_uSets;
    }
    void GetPhysicsObjectType(int& riType) const override { riType = m_iType; }
    void SetPhysicsObjectType(int iType) override { m_iType = iType; }

    Tolva_Vector_3 m_xVelocity{};
    unsigned int m_uSets = 0;
    int m_iType = 1;
};

// Builds a LogNode for the types outside the framework's range, with sizes that a test can
// override, and keeps the nodes' log and a count of the living ones.
class LogBrain final : public Kovo_Brain
{
public:
    explicit LogBrain(Kovo_Brain_OwnerInterface* pxOwner = nullptr) : Kovo_Brain(pxOwner) {}
    // Shutdown has to run here and not be left to the base destructor: the nodes it destroys count
    // themselves out of m_uLive and may write to the log, and those members are gone once this
    // destructor has finished.
    ~LogBrain() override { Shutdown(); }

    // The size alone decides where a node's memory comes from. Types 700 to 999 ask the framework,
    // a type listed in m_xSizes reports the number given there, and the rest report the real size
    // of a LogNode.
    unsigned int GetBehaviourSize(unsigned int uType) const override
    {
        if (uType >= 700 && uType < 1000)
            return Kovo_Brain::GetBehaviourSize(uType); // the framework's nodes
        auto const xIt = m_xSizes.find(uType);
        return xIt != m_xSizes.end() ? xIt->second : static_cast<unsigned int>(sizeof(LogNode));
    }
    Kovo_Behaviour* CreateBehaviourHere(unsigned int uType, void* pMemory) override
    {
        if (uType >= 700 && uType < 1000)
            return Kovo_Brain::CreateBehaviourHere(uType, pMemory);
        // Returned before the live count goes up, so a node that was never built does not leave
        // the count too high.
        if (uType == kuUnbuildable)
            return nullptr;
        ++m_uLive;
        return new (pMemory) LogNode(uType, *this);
    }

    // This type has a size but cannot be built, so creating it takes a block first and then has to
    // hand it back.
    static constexpr unsigned int kuUnbuildable = 77;
    static constexpr unsigned int kuRefusesActivation = 88;
    std::map<unsigned int, unsigned int> m_xSizes;
    std::vector<std::string> m_axLog;
    // Raised when a LogNode is built and lowered in its destructor. Framework nodes are not
    // counted.
    unsigned int m_uLive = 0;
    // LogNode::HandleMessage sends this many messages 500 to the brain in turn.
    unsigned int m_uResends = 0;
    // When set, the nodes log there too (what several brains did in turn).
    std::vector<std::string>* m_paxShared = nullptr;
};

inline LogNode::LogNode(unsigned int uType, LogBrain& rxBrain) : Kovo_Behaviour(uType, rxBrain), m_rxLogBrain(rxBrain) {}
inline LogNode::~LogNode() { --m_rxLogBrain.m_uLive; }
// Writes to the node's own brain first and then copies that line to the shared log, if one is set,
// so the shared log shows the order across brains.
inline void LogNode::Log(char const* szOp) const
{
    m_rxLogBrain.m_axLog.push_back(std::string(szOp) + " " + std::to_string(GetTypeID()));
    if (m_rxLogBrain.m_paxShared)
        m_rxLogBrain.m_paxShared->push_back(m_rxLogBrain.m_axLog.back());
}
inline bool LogNode::Activate()
{
    Log("Activate");
    // The attempt is logged before the refusal, so a failed activation of type 88 still leaves its
    // "Activate 88" line. The base activation is not reached in that case.
    return GetTypeID() != LogBrain::kuRefusesActivation && Kovo_Behaviour::Activate();
}
inline void LogNode::Pause()
{
    Log("Pause");
    Kovo_Behaviour::Pause();
}
inline void LogNode::Unpause()
{
    Log("Unpause");
    Kovo_Behaviour::Unpause();
}
inline void LogNode::Deactivate()
{
    Log("Deactivate");
    Kovo_Behaviour::Deactivate();
}
// The base update is not called, so an update leaves only its line and does not finish the node.
inline void LogNode::Update(float) { Log("Update"); }
// "Sent" is logged once the nested call has returned. If the brain handled the nested message at
// once, its line would stand before "Sent"; if it buffers the message, the line comes after.
inline bool LogNode::HandleMessage(Tolva_Message const* pxMessage)
{
    m_rxLogBrain.m_axLog.push_back("Message " + std::to_string(pxMessage->usMsgID) + " at " +
                                   std::to_string(GetTypeID()));
    if (m_rxLogBrain.m_uResends > 0)
    {
        // Lowered before the send, so the count also bounds the chain if the message were handled
        // inside the call.
        --m_rxLogBrain.m_uResends;
        Tolva_Message xAgain;
        xAgain.usMsgID = 500;
        GetBrain().DoHandleMessage(&xAgain);
        m_rxLogBrain.m_axLog.push_back("Sent");
    }
    return true;
}

typedef std::vector<std::string> Log;

// Gives each test a fresh brain with an owner, and three trees to push: 0x100, 0x200 and 0x300.
class Kovo_BrainTest : public testing::Test
{
protected:
    void SetUp() override
    {
        Kovo_System::Initialise();
        // Trees 0x100 (one node of type 10) and 0x200 (type 20 over type 21).
        AddTree(0x100u, new Kovo_BehaviourParams(10u));
        Kovo_BehaviourParams* pxRoot = new Kovo_BehaviourParams(20u);
        pxRoot->LinkChild(new Kovo_BehaviourParams(21u));
        AddTree(0x200u, pxRoot);
        // This tree's only node refuses activation, for the tests of a failed push.
        AddTree(0x300u, new Kovo_BehaviourParams(LogBrain::kuRefusesActivation));
    }
    void TearDown() override
    {
        // The order matters: the brain destroys its nodes while the trees and the scheduler still
        // exist, the live count is then checked for leaks, and only after that is the system reset
        // and shut down.
        m_xBrain.Shutdown();
        EXPECT_EQ(0u, m_xBrain.m_uLive) << "every node made is destroyed";
        Kovo_System::Reset();
        Kovo_System::Shutdown();
    }
    static void AddTree(unsigned int uHash, Kovo_BehaviourParams* pxRoot)
    {
        Kovo_BehaviourTree* pxTree = new Kovo_BehaviourTree(uHash);
        pxTree->AdoptNodes(pxRoot);
        // The tree and its nodes are handed over, so no test deletes them. A failed ASSERT leaves
        // only this helper and not the calling test, which goes on with the failure recorded.
        ASSERT_TRUE(Kovo_BehaviourTree_System::AddBT(pxTree));
    }
    Log TakeLog()
    {
        Log axOut;
        // The swap empties the brain's log as it is read, so the next call returns only what was
        // logged in between.
        axOut.swap(m_xBrain.m_axLog);
        return axOut;
    }
    // Delivers a message to the fixture's brain from a Tolva_Message on the stack and returns the
    // brain's answer. Other brains have to be sent their messages directly.
    bool Send(unsigned short usID, void const* pData = nullptr, unsigned int uSize = 0)
    {
        Tolva_Message xMessage;
        xMessage.usMsgID = usID;
        // The message's data pointer is not const, although the tests pass constant payloads.
        xMessage.pData = const_cast<void*>(pData);
        xMessage.uDataSize = uSize;
        return m_xBrain.DoHandleMessage(&xMessage);
    }

    // Declared before the brain, so it is destroyed after it and the brain's owner pointer stays
    // good for the brain's whole life.
    Owner m_xOwner;
    LogBrain m_xBrain{&m_xOwner};
};

TEST_F(Kovo_BrainTest, NodesComeFromThePoolOfTheirSize)
{
    struct Case
    {
        unsigned int m_uSize;
        int m_iPool; // -1: refused; kiHeap: the general heap
    };
    // One past the last pool index, so that in the loop over the pools a heap case expects no
    // block in use anywhere.
    constexpr int kiHeap = 3;
    // Above the large block a node comes from the heap (the 4 KB one is
    // written to its end, so ASan sees the whole block is there).
    Case const axCases[] = {{1, 0},       {128, 0},       {129, 1},       {256, 1}, {257, 2},
                            {1024, 2},    {1025, kiHeap}, {1088, kiHeap}, {4096, kiHeap}, {0, -1},  {(1u << 20) + 1u, -1}};
    for (Case const& rxCase : axCases)
    {
        // The reported size picks the block, but what is built is a LogNode whatever the size
        // says. A size of 1 works because a LogNode fits a block of the smallest pool, which the
        // capacity checks below rely on too.
        m_xBrain.m_xSizes[1] = rxCase.m_uSize;
        Kovo_Behaviour* pxNode = m_xBrain.CreateBehaviour(1);
        EXPECT_EQ(rxCase.m_iPool >= 0, pxNode != nullptr) << "size " << rxCase.m_uSize;
        for (unsigned int u = 0; u < Kovo_Brain::kuNumPools; ++u)
            EXPECT_EQ(rxCase.m_iPool == static_cast<int>(u) ? 1u : 0u, m_xBrain.GetNumBlocksInUse(u))
                << "size " << rxCase.m_uSize;
        EXPECT_EQ(rxCase.m_iPool == kiHeap ? 1u : 0u, m_xBrain.GetNumHeapBehaviours()) << "size " << rxCase.m_uSize;
        // The last byte lies far behind the LogNode at the start of the block, so writing it does
        // not damage the node.
        if (pxNode && rxCase.m_iPool == kiHeap)
            static_cast<unsigned char*>(static_cast<void*>(pxNode))[rxCase.m_uSize - 1] = 0xA5;
        // DestroyBehaviour takes the pointer by reference and clears it. The refused sizes, 0 and
        // one byte over 1 MB, get here with a null pointer, which is accepted.
        m_xBrain.DestroyBehaviour(pxNode);
        EXPECT_EQ(nullptr, pxNode);
        EXPECT_EQ(0u, m_xBrain.GetNumBlocksInUse(0) + m_xBrain.GetNumBlocksInUse(1) + m_xBrain.GetNumBlocksInUse(2));
        EXPECT_EQ(0u, m_xBrain.GetNumHeapBehaviours());
    }
    // A heap node that cannot be built goes back at once.
    m_xBrain.m_xSizes[LogBrain::kuUnbuildable] = 4096;
    EXPECT_EQ(nullptr, m_xBrain.CreateBehaviour(LogBrain::kuUnbuildable));
    EXPECT_EQ(0u, m_xBrain.GetNumHeapBehaviours());
    // A type the brain cannot build gives its block back; a full pool gives none.
    m_xBrain.m_xSizes.clear();
    // With the sizes cleared the type reports the size of a LogNode again, so this time it is a
    // pool 0 block that is taken and given back.
    EXPECT_EQ(nullptr, m_xBrain.CreateBehaviour(LogBrain::kuUnbuildable));
    EXPECT_EQ(0u, m_xBrain.GetNumBlocksInUse(0));
    // With two blocks in pool 0 the third creation fails, and it does not fall back to a larger
    // pool or to the heap.
    m_xBrain.SetPoolCapacity(0, 2);
    Kovo_Behaviour* pxA = m_xBrain.CreateBehaviour(1);
    Kovo_Behaviour* pxB = m_xBrain.CreateBehaviour(1);
    EXPECT_NE(nullptr, pxB);
    EXPECT_EQ(nullptr, m_xBrain.CreateBehaviour(1));
    m_xBrain.DestroyBehaviour(pxA);
    pxA = m_xBrain.CreateBehaviour(1); // the freed block is taken again
    EXPECT_NE(nullptr, pxA);
    m_xBrain.DestroyBehaviour(pxA);
    m_xBrain.DestroyBehaviour(pxB);
    // Both nodes are back in the pool before its capacity is set to nothing.
    m_xBrain.SetPoolCapacity(0, 0);
    EXPECT_EQ(nullptr, m_xBrain.CreateBehaviour(1));
}

// The movement behaviour an actor brain holds itself: the framework's
// movement with four more traversers by value, six in all.
class HeldMovement final : public Kovo_Behaviour_Movement_Framework
{
public:
    // The extra traversers are members, and the base keeps their addresses from here on, so the
    // object has to stay where it was built. Four extras on top of the framework's own two make
    // six.
    HeldMovement(Kovo_Brain& rxBrain, unsigned int& ruLive) : Kovo_Behaviour_Movement_Framework(rxBrain), m_ruLive(ruLive)
    {
        for (Kovo_LinkTraverser_Standard& rxExtra : m_axExtra)
            RegisterTraverserBefore(&GetStandardTraverser(), &rxExtra);
        ++m_ruLive;
    }
    ~HeldMovement() override { --m_ruLive; }

private:
    Kovo_LinkTraverser_Standard m_axExtra[4];
    unsigned int& m_ruLive;
};

// Offers its own storage for one movement behaviour. CreateBehaviour asks HoldsBehaviourType
// first, takes the storage instead of a pool block, and returns it when the node is destroyed.
class HoldingBrain final : public Kovo_Brain
{
public:
    // While this destructor runs, the virtual calls made by Shutdown still reach this class, so a
    // held node is returned to the storage below.
    ~HoldingBrain() override { Shutdown(); }
    bool HoldsBehaviourType(unsigned int uType) const override { return uType == Kovo_Behaviour_Movement::kuTypeID; }
    void* TakeHeldBehaviourStorage(unsigned int) override
    {
        // The null result makes CreateBehaviour fail for a second movement node. The storage holds
        // a living object, and building over it would destroy that one's state.
        if (m_bInUse)
            return nullptr; // one movement behaviour per brain
        m_bInUse = true;
        return m_aucStorage;
    }
    void GiveHeldBehaviourStorage(void* pStorage) override
    {
        EXPECT_EQ(static_cast<void*>(m_aucStorage), pStorage);
        m_bInUse = false;
    }
    Kovo_Behaviour* CreateBehaviourHere(unsigned int uType, void* pMemory) override
    {
        if (uType == Kovo_Behaviour_Movement::kuTypeID)
            return new (pMemory) HeldMovement(*this, m_uLive);
        return Kovo_Brain::CreateBehaviourHere(uType, pMemory);
    }

    // Raw bytes without a constructed object; the node is built here by placement new and aligned
    // to 64 bytes.
    alignas(64) unsigned char m_aucStorage[sizeof(HeldMovement)];
    bool m_bInUse = false;
    unsigned int m_uLive = 0;
};

TEST_F(Kovo_BrainTest, ABrainHeldNodeIsBuiltInTheBrainsStorageOnceAtATime)
{
    HoldingBrain xBrain;
    Kovo_Behaviour* pxMovement = xBrain.CreateBehaviour(Kovo_Behaviour_Movement::kuTypeID);
    ASSERT_NE(nullptr, pxMovement);
    EXPECT_EQ(static_cast<void*>(xBrain.m_aucStorage), static_cast<void*>(pxMovement));
    EXPECT_EQ(6u, static_cast<Kovo_Behaviour_Movement*>(pxMovement)->GetNumTraversers());
    EXPECT_EQ(0u, xBrain.GetNumBlocksInUse(0) + xBrain.GetNumBlocksInUse(1) + xBrain.GetNumBlocksInUse(2));
    EXPECT_EQ(0u, xBrain.GetNumHeapBehaviours());
    EXPECT_EQ(nullptr, xBrain.CreateBehaviour(Kovo_Behaviour_Movement::kuTypeID)) << "a second one is refused";

    // Under a pooled parent: destroying the parent gives each back its way.
    Kovo_Behaviour* pxParent = xBrain.CreateBehaviour(Kovo_Behaviour_BTM_Serial::kuTypeID);
    ASSERT_NE(nullptr, pxParent);
    pxParent->LinkChild(pxMovement);
    // The child goes with its parent. The parent's block returns to its pool and the movement
    // node's storage to the brain, and pxMovement points to a dead object until it is assigned
    // again.
    xBrain.DestroyBehaviour(pxParent);
    EXPECT_FALSE(xBrain.m_bInUse);
    EXPECT_EQ(0u, xBrain.m_uLive);
    EXPECT_EQ(0u, xBrain.GetNumBlocksInUse(0) + xBrain.GetNumBlocksInUse(1) + xBrain.GetNumBlocksInUse(2));

    pxMovement = xBrain.CreateBehaviour(Kovo_Behaviour_Movement::kuTypeID);
    EXPECT_NE(nullptr, pxMovement) << "free again once destroyed";
    xBrain.DestroyBehaviour(pxMovement);
    EXPECT_EQ(0u, xBrain.m_uLive);
}

TEST_F(Kovo_BrainTest, PushPausesTheTopAndAFailedActivationUnpausesIt)
{
    ASSERT_NE(nullptr, m_xBrain.CreateAndPushBehaviourTree(0x100u, true));
    EXPECT_EQ((Log{"Activate 10"}), TakeLog());
    ASSERT_NE(nullptr, m_xBrain.CreateAndPushBehaviourTree(0x200u, true));
    // The old top is paused before the new root is entered, and the tree is activated from the
    // root down to the child.
    EXPECT_EQ((Log{"Pause 10", "Activate 20", "Activate 21"}), TakeLog());
    EXPECT_EQ(2u, m_xBrain.GetNumStackedBehaviours());
    EXPECT_EQ(20u, m_xBrain.GetTopBehaviour()->GetTypeID());

    // A root that refuses activation is destroyed and the top resumes.
    EXPECT_EQ(nullptr, m_xBrain.CreateAndPushBehaviourTree(0x300u, true));
    // Pausing goes from the child up and resuming from the root down. Node 88 leaves no
    // "Deactivate" line because it never became active, and its destruction shows only in the live
    // count.
    EXPECT_EQ((Log{"Pause 21", "Pause 20", "Activate 88", "Unpause 20", "Unpause 21"}), TakeLog());
    EXPECT_EQ(2u, m_xBrain.GetNumStackedBehaviours());
    // An unknown tree pushes nothing.
    EXPECT_EQ(nullptr, m_xBrain.CreateAndPushBehaviourTree(0x999u, true));

    // A finished top is popped by the activation loop and the one below resumes.
    static_cast<LogNode*>(m_xBrain.GetTopBehaviour())->Finish();
    // Only root 20 was marked as finished, yet its child 21 is deactivated as well, and before it.
    // Tree 0x100 below was paused by the push and is resumed once it is the top again.
    m_xBrain.ActivateBehavioursIfNecessary();
    EXPECT_EQ((Log{"Deactivate 21", "Deactivate 20", "Unpause 10"}), TakeLog());
    EXPECT_EQ(10u, m_xBrain.GetTopBehaviour()->GetTypeID());
    // Pushed without activation, the loop activates it.
    ASSERT_NE(nullptr, m_xBrain.CreateAndPushBehaviourTree(0x300u, false));
    // Drops what the push itself logged, so the next check shows only the work of the loop.
    TakeLog();
    m_xBrain.ActivateBehavioursIfNecessary();
    EXPECT_EQ((Log{"Activate 88", "Unpause 10"}), TakeLog()) << "a refusing top is popped";
}

TEST_F(Kovo_BrainTest, MessagesSentWhileHandlingComeAfterAndRoundsAreBounded)
{
    ASSERT_NE(nullptr, m_xBrain.CreateAndPushBehaviourTree(0x100u, true));
    TakeLog();
    m_xBrain.m_uResends = 1;
    Send(400);
    // Message 500 was sent from inside the handling of 400 but is handled only after that handler
    // has returned, hence "Sent" stands between the two.
    EXPECT_EQ((Log{"Message 400 at 10", "Sent", "Message 500 at 10"}), TakeLog());

    // A handler that always re-sends is cut off after the rounds; the rest
    // waits for the next delivery.
    m_xBrain.m_uResends = 100;
    Send(400);
    Log const axLog = TakeLog();
    // The handler of 400 sends one message, and each round delivers one and gets one more. That
    // makes one "Sent" for the first delivery and one per round, with the last message still in
    // the buffer.
    EXPECT_EQ(1u + Kovo_Brain::kuMaxMessageFlushRounds, std::count(axLog.begin(), axLog.end(), "Sent"));
    EXPECT_EQ(1u, m_xBrain.GetNumBufferedMessages());
    m_xBrain.m_uResends = 0;
    // The leftover 500 is still in the buffer, so 401 queues behind it. Switching the buffering
    // off delivers both at once, the older one first.
    m_xBrain.SetShouldBufferMessages(true);
    Send(401);
    EXPECT_TRUE(TakeLog().empty());
    m_xBrain.SetShouldBufferMessages(false);
    EXPECT_EQ((Log{"Message 500 at 10", "Message 401 at 10"}), TakeLog());
}

TEST_F(Kovo_BrainTest, TheBrainsOwnMessages)
{
    // 3 and 4 activate and deactivate; 42 pauses and resumes.
    EXPECT_EQ(0u, Kovo_Brain::GetNumActiveBrains());
    Send(3);
    EXPECT_TRUE(m_xBrain.IsActive());
    EXPECT_EQ(1u, Kovo_Brain::GetNumActiveBrains());
    // A handle of -1 means that the brain is not registered with the update scheduler. Activation
    // registers it, pausing takes it off and resuming registers it again.
    EXPECT_NE(-1, m_xBrain.GetBehaviourUpdateHandle());
    // The owners' form: a word, then the switch at byte 4; a lone byte also serves.
    unsigned char aucOn[8] = {0, 0, 0, 0, 1, 0, 0, 0}, aucOff[8] = {1, 0, 0, 0, 0, 0, 0, 0};
    unsigned char ucOn = 1;
    // The two payloads are opposites in bytes 0 and 4: aucOff has a 1 in its first byte and still
    // means off, so the leading word is not taken for the switch.
    Send(42, aucOn, 8);
    EXPECT_TRUE(m_xBrain.IsPaused());
    EXPECT_EQ(-1, m_xBrain.GetBehaviourUpdateHandle());
    Send(42, aucOff, 8);
    EXPECT_FALSE(m_xBrain.IsPaused());
    Send(42, &ucOn, 1);
    EXPECT_TRUE(m_xBrain.IsPaused());
    Send(42, aucOff, 8);
    EXPECT_NE(-1, m_xBrain.GetBehaviourUpdateHandle());

    // 122: mode 0 pushes, mode 1 clears then pushes, other modes do nothing.
    Kovo_Msg_BT_Set_Behaviour_Tree xSet{0, 0x100u};
    Send(122, &xSet, sizeof xSet);
    xSet.m_uTreeHash = 0x200u;
    // Mode 0 leaves the tree that is already there, so the stack holds 0x100 with 0x200 on top.
    Send(122, &xSet, sizeof xSet);
    EXPECT_EQ(2u, m_xBrain.GetNumStackedBehaviours());
    TakeLog();
    xSet = {1, 0x100u};
    Send(122, &xSet, sizeof xSet);
    // The paused tree below resumes before it is deactivated.
    EXPECT_EQ((Log{"Deactivate 21", "Deactivate 20", "Unpause 10", "Deactivate 10", "Activate 10"}), TakeLog());
    EXPECT_EQ(1u, m_xBrain.GetNumStackedBehaviours());
    xSet = {2, 0x200u};
    Send(122, &xSet, sizeof xSet);
    EXPECT_EQ(1u, m_xBrain.GetNumStackedBehaviours());
    // Four bytes hold the mode but end before the tree hash, so the message is refused as a whole
    // and the stack stays as it is.
    EXPECT_FALSE(Send(122, &xSet, 4)) << "a cut payload is not read";

    // 99 to 101 reach the top only on a gamescene; others always do.
    Send(99);
    Send(58);
    // Message 99 is missing from the log because the brain is not on a gamescene yet; 58 is
    // outside the gated range and gets through.
    EXPECT_EQ((Log{"Message 58 at 10"}), TakeLog());
    m_xBrain.RegisterGS2ActorBehaviour();
    Send(100);
    EXPECT_EQ((Log{"Message 100 at 10"}), TakeLog());

    // 105 on a gamescene goes to the top; with its sixth byte set a new
    // gamescene actor (type 6) is pushed first.
    Kovo_Msg_GS2_Use_Node xUse{};
    xUse.m_uNodeGuid = 7u;
    Send(105, &xUse, sizeof xUse);
    EXPECT_EQ((Log{"Message 105 at 10"}), TakeLog());
    xUse.m_bSecondSwitch = true;
    Send(105, &xUse, sizeof xUse);
    // The new actor is pushed before the message is passed on, so actor 6 receives 105 and the
    // paused node 10 does not.
    EXPECT_EQ((Log{"Pause 10", "Activate 6", "Message 105 at 6"}), TakeLog());
    EXPECT_EQ(6u, m_xBrain.GetTopBehaviour()->GetTypeID());
    // Off a gamescene 105 pushes an actor as well.
    m_xBrain.DeregisterGS2ActorBehaviour();
    xUse.m_bSecondSwitch = false;
    Send(105, &xUse, sizeof xUse);
    // The second switch is off this time, but with no gamescene registered an actor is pushed all
    // the same: node 10, the first actor and the new one make three.
    EXPECT_EQ(3u, m_xBrain.GetNumStackedBehaviours());

    Send(4);
    // Deactivation leaves the stack alone. The three nodes are still there afterwards, when 105 is
    // refused.
    EXPECT_FALSE(m_xBrain.IsActive());
    EXPECT_EQ(0u, Kovo_Brain::GetNumActiveBrains());
    Send(105, &xUse, sizeof xUse);
    EXPECT_EQ(3u, m_xBrain.GetNumStackedBehaviours()) << "an inactive brain takes no node";
}

TEST_F(Kovo_BrainTest, UseNodeTakesEverySwitchByteButZeroAsOn)
{
    // 105 as a queued, network or script sender leaves it: the raw bytes
    // (node 7, the switches at bytes 4 and 5), any value in a switch byte.
    struct Case
    {
        unsigned char m_ucFirst;
        unsigned char m_ucSecond;
        bool m_bNewActor;
    };
    Case const axCases[] = {{0, 0, false}, {0x5A, 0, false}, {0, 1, true}, {0, 2, true}, {0xFF, 0x80, true}, {1, 0xFF, true}};
    // The brain must be active, since an inactive one takes no node.
    Send(3);
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(static_cast<int>(rxCase.m_ucSecond));
        // Mode 1 clears whatever the last case left, actors included, so each case starts with
        // node 10 alone on the stack.
        Kovo_Msg_BT_Set_Behaviour_Tree const xReplace{1, 0x100u};
        Send(122, &xReplace, sizeof xReplace);
        // Adds one in each pass and the test takes none off; being on a gamescene only needs a
        // count above zero.
        m_xBrain.RegisterGS2ActorBehaviour();
        TakeLog();
        // Byte 4 has no say in the push: 0x5A there with 0 in byte 5 still sends 105 to node 10.
        // Bytes 6 and 7 lie behind the switches and are filled so that reading one of them by
        // mistake would show.
        unsigned char const aucPayload[8] = {7, 0, 0, 0, rxCase.m_ucFirst, rxCase.m_ucSecond, 0xEE, 0xEE};
        Send(105, aucPayload, sizeof aucPayload);
        Log const axNewActor{"Pause 10", "Activate 6", "Message 105 at 6"}, axTop{"Message 105 at 10"};
        EXPECT_EQ(rxCase.m_bNewActor ? axNewActor : axTop, TakeLog());
    }
}

TEST_F(Kovo_BrainTest, ContextsGateRequestsAndCountsSaturate)
{
    struct Case
    {
        unsigned int m_uCurrent;
        std::vector<unsigned int> m_auAllowed; // of new contexts 0 to 7
    };
    // Each row gives a current context and the new ones that may replace it. Context 3, for
    // example, gives way to 3 and 4 only, while 0 and 7 give way to all eight. The relation is not
    // a plain comparison of numbers, so the table is written out.
    Case const axCases[] = {
        {0, {0, 1, 2, 3, 4, 5, 6, 7}}, {1, {1, 2, 3, 4, 5, 6, 7}}, {2, {2, 3, 4}}, {3, {3, 4}},
        {4, {3, 4}},                   {5, {2, 3, 4, 5, 6, 7}},    {6, {2, 3, 4, 5, 6, 7}}, {7, {0, 1, 2, 3, 4, 5, 6, 7}},
    };
    for (Case const& rxCase : axCases)
        for (unsigned int uNew = 0; uNew < 8; ++uNew)
        {
            bool const bAllowed = std::find(rxCase.m_auAllowed.begin(), rxCase.m_auAllowed.end(), uNew) !=
                                  rxCase.m_auAllowed.end();
            EXPECT_EQ(bAllowed, Kovo_Brain::IsPosAndOriContextHigherPriority(rxCase.m_uCurrent, uNew))
                << rxCase.m_uCurrent << " -> " << uNew;
        }

    // A request that may not apply changes neither the owner nor the context.
    m_xBrain.SetVelocity({1.0f, 0.0f, 0.0f}, {false, 3});
    EXPECT_EQ(3u, m_xBrain.GetPosAndOriContext());
    // Context 3 does not give way to 5, so the owner is not called and its count stays at 1. The
    // same context goes through below, where the first member of the request is true and skips the
    // priority check.
    m_xBrain.SetVelocity({2.0f, 0.0f, 0.0f}, {false, 5});
    EXPECT_EQ(1u, m_xOwner.m_uSets);
    EXPECT_EQ(3u, m_xBrain.GetPosAndOriContext());
    m_xBrain.SetVelocity({3.0f, 0.0f, 0.0f}, {true, 5});
    EXPECT_EQ(3.0f, m_xOwner.m_xVelocity.x);
    EXPECT_EQ(5u, m_xBrain.GetPosAndOriContext());

    // Gamescene actors count between 0 and 255.
    m_xBrain.DeregisterGS2ActorBehaviour();
    // Deregistering at zero stays at zero and does not wrap round to 255.
    EXPECT_EQ(0u, m_xBrain.GetNumGS2ActorBehaviours());
    // 300 registrations stop at 255. A byte that wrapped would end at 300 - 256 = 44.
    for (unsigned int u = 0; u < 300; ++u)
        m_xBrain.RegisterGS2ActorBehaviour();
    EXPECT_EQ(255u, m_xBrain.GetNumGS2ActorBehaviours());
    EXPECT_TRUE(m_xBrain.IsOnGamescene());

    // Physics types come back in reverse order.
    m_xBrain.PushOwnerPhysicsObjectType(3);
    // The owner starts with type 1, so the pushes take it to 3 and then 0, and the pops back to 3
    // and then 1. The third pop finds nothing saved and leaves the owner at 1.
    m_xBrain.PushOwnerPhysicsObjectType(0);
    EXPECT_EQ(0, m_xOwner.m_iType);
    m_xBrain.PopOwnerPhysicsObjectType();
    EXPECT_EQ(3, m_xOwner.m_iType);
    m_xBrain.PopOwnerPhysicsObjectType();
    m_xBrain.PopOwnerPhysicsObjectType();
    EXPECT_EQ(1, m_xOwner.m_iType);
}

TEST_F(Kovo_BrainTest, TheSchedulerRunsBehaviourUpdatesEveryTenthOfASecond)
{
    m_xBrain.Initialise();
    Send(3);
    ASSERT_NE(nullptr, m_xBrain.CreateAndPushBehaviourTree(0x100u, true));
    TakeLog();
    Kovo_Scheduler* pxScheduler = Kovo_System::GetBehaviourUpdateScheduler();
    ASSERT_NE(nullptr, pxScheduler);
    // Half a period has passed, so nothing is due; the second half completes the tenth of a
    // second.
    pxScheduler->Update(0.05f);
    EXPECT_TRUE(TakeLog().empty());
    pxScheduler->Update(0.05f);
    EXPECT_EQ((Log{"Update 10"}), TakeLog());
    // A request makes the update due at the next scheduler tick, here after a hundredth of a
    // second instead of a tenth.
    m_xBrain.RequestBehaviourUpdate();
    pxScheduler->Update(0.01f);
    EXPECT_EQ((Log{"Update 10"}), TakeLog());
    // The top finishes during its update: popped, and the stack is empty.
    static_cast<LogNode*>(m_xBrain.GetTopBehaviour())->Finish();
    pxScheduler->Update(0.1f);
    // The node was marked as finished before the tick, and it is popped without an "Update 10"
    // line.
    EXPECT_EQ((Log{"Deactivate 10"}), TakeLog());
    EXPECT_EQ(0u, m_xBrain.GetNumStackedBehaviours());
    EXPECT_EQ(1u, Kovo_Brain_StorageSystem::GetNumBrains());
    m_xBrain.Shutdown();
    EXPECT_EQ(0u, Kovo_Brain_StorageSystem::GetNumBrains());
    // Shutdown gave up the registration, so the scheduler refuses the handle that the brain now
    // reports.
    EXPECT_FALSE(pxScheduler->RequestUpdate(m_xBrain.GetBehaviourUpdateHandle()));
}

TEST_F(Kovo_BrainTest, RecordRoundTripsTheStackTopFirst)
{
    ASSERT_NE(nullptr, m_xBrain.CreateAndPushBehaviourTree(0x100u, true));
    ASSERT_NE(nullptr, m_xBrain.CreateAndPushBehaviourTree(0x200u, true));
    // The context, the physics type and the gamescene count are moved off their starting values,
    // so that a field missing from the record would show after the read.
    m_xBrain.SetVelocity({}, {true, 4});
    m_xBrain.PushOwnerPhysicsObjectType(3);
    m_xBrain.RegisterGS2ActorBehaviour();
    Tolva_Chunk_Memory_Stream xOut(256u);
    m_xBrain.WriteToChunkStream(xOut);

    LogBrain xRead(&m_xOwner);
    Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), xOut.GetPosition());
    ASSERT_TRUE(xRead.ReadFromChunkStream(xIn));
    // The reader has to end exactly where the writer did, because whatever follows in the same
    // stream starts there.
    EXPECT_EQ(xOut.GetPosition(), xIn.GetPosition());
    EXPECT_EQ(2u, xRead.GetNumStackedBehaviours());
    EXPECT_EQ(20u, xRead.GetTopBehaviour()->GetTypeID());
    EXPECT_EQ(21u, xRead.GetTopBehaviour()->GetFirstChild()->GetTypeID());
    EXPECT_EQ(10u, xRead.GetTopBehaviour()->GetNextOnStack()->GetTypeID());
    EXPECT_EQ(4u, xRead.GetPosAndOriContext());
    EXPECT_EQ(1u, xRead.GetNumPushedPhysicsObjectTypes());
    EXPECT_EQ(1u, xRead.GetNumGS2ActorBehaviours());

    // Cut anywhere, the record fails and leaves no trees behind.
    for (unsigned int uCut = 0; uCut < xOut.GetPosition(); uCut += 3)
    {
        // A new brain for each cut, starting with an empty stream. Nodes built before the data ran
        // out have to be destroyed by the failed read itself, which the live count checks while
        // the brain still exists.
        LogBrain xCut(&m_xOwner);
        Tolva_Chunk_Memory_Stream xShort(xOut.GetBuffer(), uCut);
        EXPECT_FALSE(xCut.ReadFromChunkStream(xShort)) << uCut;
        EXPECT_EQ(0u, xCut.GetNumStackedBehaviours());
        EXPECT_EQ(0u, xCut.m_uLive);
    }
    // A newer version and too many trees are refused.
    unsigned int auBad[][7] = {{Kovo_Brain::kuRecordVersion + 1, 0, 0, 0, 0, 0, 0},
                               {0, 0, 0, 0, 0, 0, 0},
                               {1, 0, 0, 0, 0, 0, Kovo_Brain::kuMaxStackedTrees + 1}};
    // In each row the first word is the version and the last one the tree count: a version that is
    // too new, version 0, and version 1 with one tree too many.
    for (auto const& rauWords : auBad)
    {
        Tolva_Chunk_Memory_Stream xBad(rauWords, sizeof rauWords);
        // In the first pass xRead still holds the two trees of the successful read. A refused
        // record leaves the brain empty and does not bring the old stack back.
        EXPECT_FALSE(xRead.ReadFromChunkStream(xBad));
        EXPECT_EQ(0u, xRead.GetNumStackedBehaviours());
    }
}

// A brain read from a record resumes its running tree as it was: no node
// is entered again, and the tree updates on the scheduler from then on. A
// read brain without trees starts its initial tree as a first activation.
TEST_F(Kovo_BrainTest, AReadBrainResumesItsRunningTreeWithoutEnteringItAgain)
{
    m_xBrain.Initialise();
    m_xBrain.SetInitialTreeHash(0x100u);
    // This first activation pushes the initial tree 0x100, so with 0x200 on top two trees are
    // saved.
    Send(3);
    ASSERT_NE(nullptr, m_xBrain.CreateAndPushBehaviourTree(0x200u, true));
    Tolva_Chunk_Memory_Stream xOut(256u);
    m_xBrain.WriteToChunkStream(xOut);
    // The saved brain is shut down before its copy is read, so it is neither counted as active nor
    // registered with the scheduler when the counts below are compared.
    m_xBrain.Shutdown();
    TakeLog();

    LogBrain xRead(&m_xOwner);
    xRead.Initialise();
    Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), xOut.GetPosition());
    ASSERT_TRUE(xRead.ReadFromChunkStream(xIn));
    // Reading restores the stack but does not activate the brain or register it for updates;
    // ResumeAfterLoad does both.
    ASSERT_FALSE(xRead.IsActive());
    unsigned int const uActiveBefore = Kovo_Brain::GetNumActiveBrains();
    xRead.ResumeAfterLoad();
    EXPECT_TRUE(xRead.IsActive());
    EXPECT_EQ(uActiveBefore + 1, Kovo_Brain::GetNumActiveBrains());
    xRead.ResumeAfterLoad();
    EXPECT_EQ(uActiveBefore + 1, Kovo_Brain::GetNumActiveBrains()) << "a second resume changes nothing";
    ASSERT_EQ(2u, xRead.GetNumStackedBehaviours());
    Kovo_Behaviour const* pxTop = xRead.GetTopBehaviour();
    EXPECT_EQ(20u, pxTop->GetTypeID());
    EXPECT_TRUE(pxTop->IsActive());
    EXPECT_TRUE(pxTop->GetFirstChild()->IsActive());
    // The streamed front() is evaluated only if the check fails, which means that the log is not
    // empty.
    EXPECT_TRUE(xRead.m_axLog.empty()) << xRead.m_axLog.front();
    Kovo_Scheduler* pxScheduler = Kovo_System::GetBehaviourUpdateScheduler();
    ASSERT_NE(nullptr, pxScheduler);
    pxScheduler->Update(0.1f);
    // Children are updated before their parent.
    EXPECT_EQ((Log{"Update 21", "Update 20"}), xRead.m_axLog);
    EXPECT_EQ(pxTop, xRead.GetTopBehaviour());
    xRead.Shutdown();

    // No tree in the record: the initial tree starts, as a first activation's.
    unsigned int const auEmpty[] = {2, 0, 0, 0, 0, 0, Kovo_Brain::kuNoGamescene, 0x100u, 0, 0};
    // Version 2 has three start words in front of the tree count: the gamescene guid, here none,
    // the initial tree 0x100 and the busy count 0. The tree count itself is 0.
    LogBrain xEmpty(&m_xOwner);
    Tolva_Chunk_Memory_Stream xEmptyIn(auEmpty, sizeof auEmpty);
    ASSERT_TRUE(xEmpty.ReadFromChunkStream(xEmptyIn));
    xEmpty.ResumeAfterLoad();
    EXPECT_TRUE(xEmpty.IsActive());
    EXPECT_EQ((Log{"Activate 10"}), xEmpty.m_axLog);
    xEmpty.Shutdown();
}

// A read brain updates its trees on the saved brain's frames and draws on
// from its generator where the saved one stood: the record carries where
// the behaviour update stood in its period and the generator's state. An
// update time out of range refuses the record; an older record starts both
// again.
TEST_F(Kovo_BrainTest, AReadBrainUpdatesOnTheSavedOnesFramesAndDrawsOn)
{
    Kovo_Scheduler* pxScheduler = Kovo_System::GetBehaviourUpdateScheduler();
    ASSERT_NE(nullptr, pxScheduler);
    m_xBrain.Initialise();
    Send(3);
    ASSERT_NE(nullptr, m_xBrain.CreateAndPushBehaviourTree(0x200u, true));
    // The first tick runs an update and starts the period again; the second leaves the brain
    // 0.0625 s into the next one. That number is exact in binary, so it can be compared for
    // equality and searched for as bytes further down.
    pxScheduler->Update(0.1f);
    pxScheduler->Update(0.0625f);
    for (unsigned int u = 0; u < 5; ++u)
        m_xBrain.GetRandomGenerator().Step();
    float fSince = 0.0f;
    // Set to true first, so that the check for false shows that the call wrote to it.
    bool bRequested = true;
    ASSERT_TRUE(m_xBrain.GetBehaviourUpdatePhase(fSince, bRequested));
    EXPECT_EQ(0.0625f, fSince);
    EXPECT_FALSE(bRequested);
    Tolva_Chunk_Memory_Stream xOut(256u);
    m_xBrain.WriteToChunkStream(xOut);
    // A copy taken at the same state as the record, so both generators can be stepped side by side
    // after the saved brain is gone.
    Tolva_RandomGenerator xSaved = m_xBrain.GetRandomGenerator();
    m_xBrain.Shutdown();
    TakeLog();

    LogBrain xRead(&m_xOwner);
    xRead.Initialise();
    Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), xOut.GetPosition());
    ASSERT_TRUE(xRead.ReadFromChunkStream(xIn));
    xRead.ResumeAfterLoad();
    ASSERT_TRUE(xRead.GetBehaviourUpdatePhase(fSince, bRequested));
    EXPECT_EQ(0.0625f, fSince);
    // Due once 0.1 s have passed since the saved brain's last update.
    pxScheduler->Update(0.03125f);
    // The time is now 0.0625 + 0.03125 = 0.09375 s, still under the period. The next tick brings
    // it to 0.125 s and the update runs. A phase lost in the record would have kept it waiting
    // longer.
    EXPECT_TRUE(xRead.m_axLog.empty());
    pxScheduler->Update(0.03125f);
    EXPECT_EQ((Log{"Update 21", "Update 20"}), xRead.m_axLog);
    for (unsigned int u = 0; u < 3; ++u)
        EXPECT_EQ(xSaved.Step(), xRead.GetRandomGenerator().Step()) << u;
    xRead.Shutdown();

    // The phase sits before the tree count: time, requested byte, generator.
    std::vector<unsigned char> aucRecord(static_cast<unsigned char const*>(xOut.GetBuffer()),
                                         static_cast<unsigned char const*>(xOut.GetBuffer()) + xOut.GetPosition());
    float const fPhase = 0.0625f;
    // Finds the phase by its byte pattern, so the test does not depend on the length of the fields
    // before it. It takes the first match, which is why the value must not turn up earlier in the
    // record.
    auto const itPhase = std::search(aucRecord.begin(), aucRecord.end(), reinterpret_cast<unsigned char const*>(&fPhase),
                                     reinterpret_cast<unsigned char const*>(&fPhase) + 4);
    ASSERT_NE(aucRecord.end(), itPhase);
    size_t const uPhase = static_cast<size_t>(itPhase - aucRecord.begin());
    struct Case
    {
        char const* m_szWhat;
        size_t m_uAt;
        std::vector<unsigned char> m_aucBytes;
    };
    float const fNaN = std::nanf(""), fNegative = -0.5f;
    auto const Bytes = [](float const& rf) { return std::vector<unsigned char>(reinterpret_cast<unsigned char const*>(&rf), reinterpret_cast<unsigned char const*>(&rf) + 4); };
    Case const axBad[] = {{"time not finite", uPhase, Bytes(fNaN)}, {"time negative", uPhase, Bytes(fNegative)}, {"requested byte 2", uPhase + 4, {2}}};
    for (Case const& rxCase : axBad)
    {
        // A fresh copy of the good record, so that each case carries only its own bad value.
        std::vector<unsigned char> aucBad = aucRecord;
        std::copy(rxCase.m_aucBytes.begin(), rxCase.m_aucBytes.end(), aucBad.begin() + static_cast<long>(rxCase.m_uAt));
        LogBrain xBad(&m_xOwner);
        Tolva_Chunk_Memory_Stream xBadIn(aucBad.data(), static_cast<unsigned int>(aucBad.size()));
        EXPECT_FALSE(xBad.ReadFromChunkStream(xBadIn)) << rxCase.m_szWhat;
        EXPECT_EQ(0u, xBad.GetNumStackedBehaviours()) << rxCase.m_szWhat;
    }

    // Version 3 (no phase, no generator): both start again.
    unsigned int const auVersion3[] = {3, 0, 0, 0, 0, 0, Kovo_Brain::kuNoGamescene, 0, 0, Kovo_Gamescene_AnimTemplateData::kuNone, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    // The template ID follows the three start words in this version and says that none is playing.
    // The fresh brain next to the old one shows which number a newly started generator draws
    // first.
    LogBrain xOld(&m_xOwner), xFresh(&m_xOwner);
    xOld.Initialise();
    xFresh.Initialise();
    Tolva_Chunk_Memory_Stream xOldIn(auVersion3, sizeof auVersion3);
    ASSERT_TRUE(xOld.ReadFromChunkStream(xOldIn));
    EXPECT_EQ(sizeof auVersion3, xOldIn.GetPosition());
    EXPECT_EQ(xFresh.GetRandomGenerator().Step(), xOld.GetRandomGenerator().Step());
    xOld.ResumeAfterLoad();
    ASSERT_TRUE(xOld.GetBehaviourUpdatePhase(fSince, bRequested));
    EXPECT_EQ(0.0f, fSince);
    xOld.Shutdown();
    xFresh.Shutdown();
}

// Read brains update in the saved brains' order whatever order they resume
// in: the record carries each brain's slot in the scheduler, held for it
// from the read until it resumes. A slot out of range refuses the record.
TEST_F(Kovo_BrainTest, ReadBrainsUpdateInTheSavedOrderWhateverOrderTheyResumeIn)
{
    Kovo_Scheduler* pxScheduler = Kovo_System::GetBehaviourUpdateScheduler();
    ASSERT_NE(nullptr, pxScheduler);
    AddTree(0x400u, new Kovo_BehaviourParams(40u));
    // Saved in slots 0, 1 and 2 with trees 0x200 (20 over 21), 0x100 (10)
    // and 0x400 (40).
    Owner xOtherOwner;
    // These two share an owner, which does no harm because the test follows the brains' own slots
    // and logs.
    LogBrain xSecond(&xOtherOwner), xThird(&xOtherOwner);
    LogBrain* const apxSaved[3] = {&m_xBrain, &xSecond, &xThird};
    unsigned int const auTrees[3] = {0x200u, 0x100u, 0x400u};
    Tolva_Message xActivate;
    xActivate.usMsgID = 3;
    for (unsigned int u = 0; u < 3; ++u)
    {
        apxSaved[u]->Initialise();
        // Sent directly, because the fixture's Send reaches only m_xBrain. The order of these
        // activations gives the brains slots 0, 1 and 2.
        apxSaved[u]->DoHandleMessage(&xActivate);
        ASSERT_NE(nullptr, apxSaved[u]->CreateAndPushBehaviourTree(auTrees[u], true));
    }
    // Too short for an update, but it gives the saved phases a value that can be found in the
    // record later.
    pxScheduler->Update(0.0625f);
    Tolva_Chunk_Memory_Stream axOut[3] = {Tolva_Chunk_Memory_Stream(256u), Tolva_Chunk_Memory_Stream(256u), Tolva_Chunk_Memory_Stream(256u)};
    for (unsigned int u = 0; u < 3; ++u)
        apxSaved[u]->WriteToChunkStream(axOut[u]);
    // The saved brains give up their slots before the reads, which need the same ones.
    for (LogBrain* pxSaved : apxSaved)
        pxSaved->Shutdown();
    TakeLog();

    Log axShared;
    LogBrain axRead[3] = {LogBrain(&m_xOwner), LogBrain(&xOtherOwner), LogBrain(&xOtherOwner)};
    for (unsigned int u = 0; u < 3; ++u)
    {
        axRead[u].Initialise();
        // The brains' own logs cannot show who was updated first, so all three also write to one
        // list. It is declared before them and so outlives them.
        axRead[u].m_paxShared = &axShared;
        Tolva_Chunk_Memory_Stream xIn(axOut[u].GetBuffer(), axOut[u].GetPosition());
        ASSERT_TRUE(axRead[u].ReadFromChunkStream(xIn)) << u;
    }
    EXPECT_EQ(3u, pxScheduler->GetNumReservedSlots());
    // A brain that registers meanwhile takes no held slot.
    LogBrain xNewcomer(&xOtherOwner);
    // Were the slots not held, the newcomer could take slot 0 and run in the first brain's place.
    // It has no tree and is not tied to the shared log, so it adds no lines of its own.
    xNewcomer.Initialise();
    xNewcomer.DoHandleMessage(&xActivate);
    // The last brain resumes first, so slots handed out at the time of resuming would give another
    // update order.
    for (unsigned int const u : {2u, 0u, 1u})
        axRead[u].ResumeAfterLoad();
    EXPECT_EQ(0u, pxScheduler->GetNumReservedSlots());
    pxScheduler->Update(0.0625f);
    // 0.0625 s from the record and as much again make 0.125 s, so all three are due in this one
    // tick and run by slot: tree 0x200 child first, then 10, then 40.
    EXPECT_EQ((Log{"Update 21", "Update 20", "Update 10", "Update 40"}), axShared);
    for (LogBrain& rxRead : axRead)
        rxRead.Shutdown();
    xNewcomer.Shutdown();

    // The slot follows the phase and the generator, before the tree count.
    std::vector<unsigned char> aucRecord(static_cast<unsigned char const*>(axOut[0].GetBuffer()),
                                         static_cast<unsigned char const*>(axOut[0].GetBuffer()) + axOut[0].GetPosition());
    float const fPhase = 0.0625f;
    auto const itPhase = std::search(aucRecord.begin(), aucRecord.end(), reinterpret_cast<unsigned char const*>(&fPhase),
                                     reinterpret_cast<unsigned char const*>(&fPhase) + 4);
    ASSERT_NE(aucRecord.end(), itPhase);
    // The phase takes 4 bytes, the requested byte 1 and the generator 8, so the slot starts 13
    // bytes after the phase.
    size_t const uSlotAt = static_cast<size_t>(itPhase - aucRecord.begin()) + 13;
    int iSaved = -5;
    // Copied byte by byte, since the odd offset is not aligned for an int.
    std::memcpy(&iSaved, &aucRecord[uSlotAt], 4);
    EXPECT_EQ(0, iSaved);
    // One value beyond each end of the range. An unregistered brain's handle is -1, so -2 is the
    // first value below it, and kuMaxRegistrations is one past the last slot.
    for (int const iBad : {-2, static_cast<int>(Kovo_Scheduler::kuMaxRegistrations)})
    {
        std::vector<unsigned char> aucBad = aucRecord;
        std::memcpy(&aucBad[uSlotAt], &iBad, 4);
        LogBrain xBad(&m_xOwner);
        Tolva_Chunk_Memory_Stream xBadIn(aucBad.data(), static_cast<unsigned int>(aucBad.size()));
        EXPECT_FALSE(xBad.ReadFromChunkStream(xBadIn)) << iBad;
        EXPECT_EQ(0u, xBad.GetNumStackedBehaviours()) << iBad;
    }
    // A brain read and let go without resuming holds no slot.
    {
        // The inner scope ends this brain without a resume. Its destructor calls Shutdown, and
        // that has to release the slot held since the read.
        LogBrain xDropped(&m_xOwner);
        Tolva_Chunk_Memory_Stream xIn(aucRecord.data(), static_cast<unsigned int>(aucRecord.size()));
        ASSERT_TRUE(xDropped.ReadFromChunkStream(xIn));
        EXPECT_EQ(1u, pxScheduler->GetNumReservedSlots());
    }
    EXPECT_EQ(0u, pxScheduler->GetNumReservedSlots());
}

TEST_F(Kovo_BrainTest, StartFieldsRoundTripAndOldRecordsReadDefaults)
{
    struct Case
    {
        unsigned int m_uGamescene;
        unsigned int m_uTree;
        int m_iBusy;
        bool m_bOption;
    };
    // The values sit at the edges: guid 0 is a gamescene of its own and not the same as none, a
    // hash with all bits set has to survive, and a busy count of -2 is kept as it is although only
    // counts above 0 make the brain busy.
    Case const axCases[] = {{Kovo_Brain::kuNoGamescene, 0u, 0, false}, {77u, 0x100u, 3, true}, {0u, 0xFFFFFFFFu, -2, false}};
    for (Case const& rxCase : axCases)
    {
        LogBrain xWrite(&m_xOwner);
        xWrite.SetInitialGamesceneGuid(rxCase.m_uGamescene);
        xWrite.SetInitialTreeHash(rxCase.m_uTree);
        xWrite.SetBusyCount(rxCase.m_iBusy);
        xWrite.SetGamesceneOption(rxCase.m_bOption);
        Tolva_Chunk_Memory_Stream xOut(64u);
        xWrite.WriteToChunkStream(xOut);
        LogBrain xRead(&m_xOwner);
        Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), xOut.GetPosition());
        ASSERT_TRUE(xRead.ReadFromChunkStream(xIn));
        EXPECT_EQ(xOut.GetPosition(), xIn.GetPosition());
        EXPECT_EQ(rxCase.m_uGamescene, xRead.GetInitialGamesceneGuid());
        EXPECT_EQ(rxCase.m_uTree, xRead.GetInitialTreeHash());
        EXPECT_EQ(rxCase.m_iBusy, xRead.GetBusyCount());
        EXPECT_EQ(rxCase.m_iBusy > 0, xRead.IsBusy());
        EXPECT_EQ(rxCase.m_bOption, xRead.GetGamesceneOption());
    }
    // Version 1 (flags with the option bit, no start fields, no trees) reads
    // the start fields as none, over whatever the brain held.
    unsigned int const auVersion1[] = {1u, Kovo_Brain::kuFlagGamesceneOption, 0u, 0u, 0u, 0u, 0u};
    LogBrain xOld(&m_xOwner);
    // The brain is given other values first, so the defaults seen after the read must have been
    // written by it.
    xOld.SetInitialGamesceneGuid(5u);
    xOld.SetInitialTreeHash(6u);
    xOld.SetBusyCount(7);
    Tolva_Chunk_Memory_Stream xIn(auVersion1, sizeof auVersion1);
    ASSERT_TRUE(xOld.ReadFromChunkStream(xIn));
    EXPECT_EQ(sizeof auVersion1, xIn.GetPosition());
    EXPECT_EQ(Kovo_Brain::kuNoGamescene, xOld.GetInitialGamesceneGuid());
    EXPECT_EQ(0u, xOld.GetInitialTreeHash());
    EXPECT_EQ(0, xOld.GetBusyCount());
    EXPECT_TRUE(xOld.GetGamesceneOption());
}

TEST_F(Kovo_BrainTest, TheFirstActivationPushesTheInitialTreeThenTheInitialGamescene)
{
    struct Case
    {
        unsigned int m_uTree;
        unsigned int m_uGamescene;
        Log m_axLog;
        unsigned int m_uStacked;
    };
    // The tree always comes before the gamescene, so with both set the tree's node 10 is activated
    // and then paused under the new actor. An actor push is followed by message 105 to that actor.
    Case const axCases[] = {
        {0u, Kovo_Brain::kuNoGamescene, {}, 0u},
        {0x100u, Kovo_Brain::kuNoGamescene, {"Activate 10"}, 1u},
        {0u, 77u, {"Activate 6", "Message 105 at 6"}, 1u},
        {0x100u, 77u, {"Activate 10", "Pause 10", "Activate 6", "Message 105 at 6"}, 2u},
        // A hash naming no tree is refused (console line); the gamescene still comes.
        {0x999u, 77u, {"Activate 6", "Message 105 at 6"}, 1u},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.m_uTree);
        m_xBrain.SetInitialTreeHash(rxCase.m_uTree);
        m_xBrain.SetInitialGamesceneGuid(rxCase.m_uGamescene);
        Send(3);
        EXPECT_EQ(rxCase.m_axLog, TakeLog());
        EXPECT_EQ(rxCase.m_uStacked, m_xBrain.GetNumStackedBehaviours());
        if (rxCase.m_uStacked > 0)
        {
            EXPECT_EQ(rxCase.m_uGamescene != Kovo_Brain::kuNoGamescene ? 6u : 10u, m_xBrain.GetTopBehaviour()->GetTypeID());
        }
        // Deactivating the brain and emptying its stack lets the next case's message 3 start it
        // from nothing again.
        Send(4);
        m_xBrain.DestroyAllBehaviours();
        TakeLog();
    }
}

TEST_F(Kovo_BrainTest, ReferencesRunOtherTreesButNeverTheirOwn)
{
    // 0x400 refers to 0x100 (one node of type 10): the referenced tree runs as its child.
    auto const Reference = [](unsigned int uTarget) {
        // The record is built with a single entry that sets nothing but its target. Whoever calls
        // this owns it until AddTree takes it over.
        Kovo_BehaviourParams_BTM_Reference* pxRecord = new Kovo_BehaviourParams_BTM_Reference();
        std::vector<Kovo_BehaviourParams_BTM_Reference::ExpressionAndTarget> axEntries(1);
        axEntries[0].m_uTarget = uTarget;
        pxRecord->SetEntries(std::move(axEntries));
        return pxRecord;
    };
    AddTree(0x400u, Reference(0x100u));
    Kovo_Behaviour* pxRoot = m_xBrain.CreateAndPushBehaviourTree(0x400u, true);
    ASSERT_NE(nullptr, pxRoot);
    ASSERT_NE(nullptr, pxRoot->GetFirstChild());
    // The reference node stays as the root and the tree it names is built below it.
    EXPECT_EQ(10u, pxRoot->GetFirstChild()->GetTypeID());
    m_xBrain.DestroyAllBehaviours();
    EXPECT_EQ(0u, m_xBrain.m_uLive);

    // A tree that refers to itself, two that refer to each other, and a
    // chain deeper than the limit: none can be pushed, and nothing is left.
    AddTree(0x500u, Reference(0x500u));
    AddTree(0x600u, Reference(0x601u));
    AddTree(0x601u, Reference(0x600u));
    // With D as the limit, trees 0x700 to 0x700 + D each refer to the next one, and the plain tree
    // at 0x701 + D ends the chain. From 0x700 that is D + 1 references, one too many; from 0x701
    // it is D.
    for (unsigned int u = 0; u <= Kovo_Behaviour_BTM_Reference::kuMaxReferenceDepth; ++u)
        AddTree(0x700u + u, Reference(0x701u + u));
    AddTree(0x701u + Kovo_Behaviour_BTM_Reference::kuMaxReferenceDepth, new Kovo_BehaviourParams(10u));
    for (unsigned int uHash : {0x500u, 0x600u, 0x700u})
    {
        EXPECT_EQ(nullptr, m_xBrain.CreateAndPushBehaviourTree(uHash, true)) << std::hex << uHash;
        EXPECT_EQ(0u, m_xBrain.GetNumStackedBehaviours());
        // The failure may come after part of the chain has been built, so the live count checks
        // that those nodes were destroyed.
        EXPECT_EQ(0u, m_xBrain.m_uLive);
    }
    // One level less is within the limit.
    EXPECT_NE(nullptr, m_xBrain.CreateAndPushBehaviourTree(0x701u, true));
    // A missing tree cannot run.
    AddTree(0x800u, Reference(0x999u));
    EXPECT_EQ(nullptr, m_xBrain.CreateAndPushBehaviourTree(0x800u, true));
}

} // namespace kovo_brain_test

namespace kovo_brain_test
{

// A template source with template 7 (2 s, moving 1 m forward and turning)
// and template 8 (looping for ever: no offset).
class Kovo_BrainTemplateTest : public Kovo_BrainTest
{
protected:
    void SetUp() override
    {
        // The base goes first because it starts the system and adds the trees. The source and
        // clock are static on the brain class and apply to all brains, which is also why the clock
        // value here is static.
        Kovo_BrainTest::SetUp();
        kovo_test_queued_message_hooks::Reset();
        Kovo_Brain::SetAnimTemplateSource(&Find, &Clock);
        s_fClock = 10.0f;
    }
    void TearDown() override
    {
        // The static template source and any queued records would outlive the fixture's brain, so
        // they are cleared before the base takes the system down.
        Kovo_Brain::Test_Reset();
        Kovo_Brain_StorageSystem::Test_Reset();
        kovo_test_queued_message_hooks::Reset();
        Kovo_BrainTest::TearDown();
    }
    static bool Find(unsigned int uID, Tolva_MetaTag_Query const&, Kovo_Brain::AnimTemplateInfo& rxInfo)
    {
        if (uID != 7u && uID != 8u)
            return false;
        rxInfo.m_fDuration = 2.0f;
        // Both templates get the same offset, but for 8 it is marked as undefined. A brain that
        // ignored the mark would move the owner by 1 m, and the looping case would show it.
        rxInfo.m_bOffsetDefined = uID == 7u;
        rxInfo.m_xOffset = {0.0f, 0.0f, 1.0f};
        return true;
    }
    static float Clock() { return s_fClock; }
    // Flushes the queue, returns the template carried by the last call and clears the hooks, so
    // the next use sees only what was sent after this one. If nothing was sent, the check fails
    // and an empty record is returned instead of reading the back of an empty list.
    Kovo_Gamescene_AnimTemplateData Sent()
    {
        Kovo_Brain_StorageSystem::SendQueuedMessages();
        std::vector<kovo_test_queued_message_hooks::Call> const axCalls = kovo_test_queued_message_hooks::GetCalls();
        EXPECT_FALSE(axCalls.empty());
        kovo_test_queued_message_hooks::Reset();
        return axCalls.empty() ? Kovo_Gamescene_AnimTemplateData() : axCalls.back().m_xTemplate;
    }
    static inline float s_fClock = 0.0f;
};

// The record keeps the played template as the time it has played: read by
// a run whose template clock is another, it ends as long after the read as
// it would have after the write.
TEST_F(Kovo_BrainTemplateTest, AReadTemplateEndsAsLongAfterTheReadAsAfterTheWrite)
{
    m_xBrain.PlayAnimTemplate(7u, true, {1.0f, 2.0f, 3.0f}, Tolva_Matrix_3x3());
    s_fClock = 11.0f;
    Tolva_Chunk_Memory_Stream xOut(256u);
    m_xBrain.WriteToChunkStream(xOut);

    s_fClock = 50.0f;
    LogBrain xRead(&m_xOwner);
    Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), xOut.GetPosition());
    ASSERT_TRUE(xRead.ReadFromChunkStream(xIn));
    EXPECT_EQ(xOut.GetPosition(), xIn.GetPosition());
    Kovo_Gamescene_AnimTemplateData const& rxRead = xRead.GetAnimTemplateData();
    EXPECT_EQ(7u, rxRead.m_uTemplateID);
    // The template began at 10 and was written at 11, so it had played for 1 s. Read at 50, it
    // gets the start time 50 - 1 = 49, and with its 2 s it ends at 51, between the two times tried
    // below.
    EXPECT_FLOAT_EQ(49.0f, rxRead.m_fStartTime);
    EXPECT_EQ(2.0f, rxRead.m_xPosition.y);
    EXPECT_EQ(m_xBrain.GetAnimTemplateData().m_uFlags, rxRead.m_uFlags);
    EXPECT_FALSE(xRead.AnimTemplateIsFinished(7u));
    s_fClock = 50.9f;
    EXPECT_FALSE(xRead.AnimTemplateIsFinished(7u));
    s_fClock = 51.1f;
    EXPECT_TRUE(xRead.AnimTemplateIsFinished(7u));

    // A brain playing none writes none, and reads none back.
    LogBrain xIdle(&m_xOwner);
    Tolva_Chunk_Memory_Stream xIdleOut(256u);
    xIdle.WriteToChunkStream(xIdleOut);
    Tolva_Chunk_Memory_Stream xIdleIn(xIdleOut.GetBuffer(), xIdleOut.GetPosition());
    // xRead still has template 7 from the first read, so this also shows that a record without one
    // clears it.
    ASSERT_TRUE(xRead.ReadFromChunkStream(xIdleIn));
    EXPECT_EQ(Kovo_Gamescene_AnimTemplateData::kuNone, xRead.GetAnimTemplateData().m_uTemplateID);
    EXPECT_TRUE(xRead.AnimTemplateIsFinished(7u));
}

TEST_F(Kovo_BrainTemplateTest, StopAnimSequenceSendsTheStopRecordToTheOwner)
{
    m_xBrain.PlayAnimSequence(0x5E05u, 2);
    m_xBrain.StopAnimSequence();
    Kovo_Brain_StorageSystem::SendQueuedMessages();
    std::vector<kovo_test_queued_message_hooks::Call> const axCalls = kovo_test_queued_message_hooks::GetCalls();
    ASSERT_EQ(2u, axCalls.size());
    EXPECT_EQ(162u, axCalls[0].m_uMessageID);
    EXPECT_EQ(0x5E05u, axCalls[0].m_uPayload);
    EXPECT_EQ(162u, axCalls[1].m_uMessageID);
    EXPECT_EQ(0u, axCalls[1].m_uPayload) << "sequence 0 stops the owner's sequence";
    // Both records are addressed by the owner's guid, 42 in these tests.
    EXPECT_EQ(42u, axCalls[1].m_uFirstGuid);
}

TEST_F(Kovo_BrainTemplateTest, TemplatesEndWhereTheirOffsetTakesTheOwner)
{
    // A position of unset values asks the brain to work out the end pose itself; any other
    // position counts as given.
    Tolva_Vector_3 const xUnset{Kovo_Brain::kfUnsetPosition, Kovo_Brain::kfUnsetPosition, Kovo_Brain::kfUnsetPosition};
    m_xOwner.m_iType = 3;
    m_xBrain.PlayAnimTemplate(7u, true, xUnset, Tolva_Matrix_3x3());
    Kovo_Gamescene_AnimTemplateData xData = Sent();
    EXPECT_EQ(7u, xData.m_uTemplateID);
    EXPECT_EQ(10.0f, xData.m_fStartTime);
    EXPECT_EQ(1.0f, xData.m_xPosition.z) << "moved by the whole offset";
    // The switch passed as true gives 2 and physics type 3 gives 4, together 6. Bit 0 stays clear
    // because template 7 has a defined offset.
    EXPECT_EQ(2u | 4u, xData.m_uFlags) << "the caller's switch and an externally controlled owner";
    // A looping template ends on the owner's own pose, flag bit 0.
    m_xOwner.m_iType = 1;
    m_xBrain.PlayAnimTemplate(8u, false, xUnset, Tolva_Matrix_3x3());
    xData = Sent();
    EXPECT_EQ(0.0f, xData.m_xPosition.z);
    // The owner is back to type 1 and the switch is off, so only the bit for the missing offset is
    // left.
    EXPECT_EQ(1u, xData.m_uFlags);
    // A given pose is taken as it is.
    m_xBrain.PlayAnimTemplate(7u, false, {3.0f, 0.0f, 0.0f}, Tolva_Matrix_3x3());
    EXPECT_EQ(3.0f, Sent().m_xPosition.x);
    EXPECT_FALSE(m_xBrain.AnimTemplateIsFinished(7u));
    // The last play started at 10 and lasts 2 s, so it is over at 12. At 12.5 it has ended, while
    // at 10 it had not.
    s_fClock = 12.5f;
    EXPECT_TRUE(m_xBrain.AnimTemplateIsFinished(7u));
    EXPECT_EQ(2.0f, m_xBrain.GetAnimTemplateDuration(7u));
    EXPECT_EQ(0.0f, m_xBrain.GetAnimTemplateDuration(9u));
    // An unknown template sends the stop record.
    m_xBrain.PlayAnimTemplate(9u, false, xUnset, Tolva_Matrix_3x3());
    xData = Sent();
    EXPECT_EQ(Kovo_Gamescene_AnimTemplateData::kuNone, xData.m_uTemplateID);
    // The stop record has its own fixed start time and does not carry the current clock.
    EXPECT_EQ(-1.0e30f, xData.m_fStartTime);
}

// The gamescene actor's answer for the tests: actor nodes use the node whose
// guid is their unique id plus 1000.
bool ActorUsesObject(Kovo_Behaviour const& rxActor, unsigned int uGuid)
{
    // The 1000 keeps the object's guid apart from the actor's own ID, so comparing the guid with
    // the ID directly would not pass.
    return uGuid == rxActor.GetUniqueID() + 1000u;
}

TEST_F(Kovo_BrainTest, OnThisGamesceneObjectWhenAnActorOnTheStackUsesIt)
{
    // A tree with an actor (type 6) below its root, under a top tree without.
    Kovo_Behaviour* pxLower = m_xBrain.CreateBehaviour(30u);
    Kovo_Behaviour* pxActor = m_xBrain.CreateBehaviour(Kovo_Brain::kuGS2ActorType);
    pxLower->LinkChild(m_xBrain.CreateBehaviour(31u));
    // The actor sits two levels down in the lower of two trees, so the brain has to search the
    // whole stack and below the roots. Neither tree is activated; the answer does not depend on
    // that.
    pxLower->GetFirstChild()->LinkChild(pxActor);
    ASSERT_TRUE(m_xBrain.PushBehaviour(pxLower, false));
    ASSERT_TRUE(m_xBrain.PushBehaviour(m_xBrain.CreateBehaviour(32u), false));
    unsigned int const uUsed = pxActor->GetUniqueID() + 1000u;

    struct Case
    {
        bool m_bOnGamescene;
        bool m_bAnswer;
        unsigned int m_uGuid;
        bool m_bExpected;
    };
    Case const axCases[] = {
        {false, true, uUsed, false}, // not on a gamescene
        {true, false, uUsed, false}, // no actor answer installed
        {true, true, uUsed, true},
        {true, true, uUsed + 1, false},
    };
    for (Case const& rxCase : axCases)
    {
        if (rxCase.m_bOnGamescene)
            m_xBrain.RegisterGS2ActorBehaviour();
        Kovo_Brain::SetGS2ActorUsesObject(rxCase.m_bAnswer ? &ActorUsesObject : nullptr);
        EXPECT_EQ(rxCase.m_bExpected, m_xBrain.IsOnThisGS2Object(rxCase.m_uGuid))
            << rxCase.m_bOnGamescene << rxCase.m_bAnswer << rxCase.m_uGuid;
        // Takes back this case's registration, so the count is at zero again for the next one.
        if (rxCase.m_bOnGamescene)
            m_xBrain.DeregisterGS2ActorBehaviour();
    }
    // The installed answer is static, and this fixture's TearDown does not clear it.
    Kovo_Brain::Test_Reset();
}

TEST_F(Kovo_BrainTest, ASequenceIsOverUnlessTheOwnersLayerHandlerHoldsIt)
{
    EXPECT_TRUE(m_xBrain.AnimSequenceIsFinished(0xAAu)) << "no client object for the owner";
    // Built with the same guid as the test's owner, which is how the brain finds it; nothing else
    // links the two.
    Tolva_ClientEntity_PhysicalObject xClient(Tolva_ClientEntity_PhysicalObject::kusClassID, 42u);
    EXPECT_TRUE(m_xBrain.AnimSequenceIsFinished(0xAAu)) << "no layer handler";
    Tolva_Animation_Layer_Handler xHandler;
    xClient.SetLayerHandler(&xHandler);
    EXPECT_TRUE(m_xBrain.AnimSequenceIsFinished(0xAAu)) << "the handler plays nothing";
    Tolva_Animation_Layer_HandlerTestAccess::SetSequence(xHandler, 0xAAu, 0xFFFF);
    EXPECT_FALSE(m_xBrain.AnimSequenceIsFinished(0xAAu)) << "on its way into the sequence";
    Tolva_Animation_Layer_HandlerTestAccess::SetSequence(xHandler, 0xAAu, 1);
    EXPECT_FALSE(m_xBrain.AnimSequenceIsFinished(0xAAu)) << "playing it";
    EXPECT_TRUE(m_xBrain.AnimSequenceIsFinished(0xBBu)) << "another sequence";
    Tolva_AnimLayer_StartSequencePayload xPending;
    xPending.m_uSequenceHash = 0xBBu;
    // Sequence 0xAA is still running, and 0xBB is stored in the handler's pending slot. A sequence
    // that waits there counts as not finished, although it has not started.
    ASSERT_TRUE(xHandler.GetFullBodyData().GetPendingSequence().StoreSequence(xPending, 1.0f, 1.0f));
    EXPECT_FALSE(m_xBrain.AnimSequenceIsFinished(0xBBu)) << "waiting behind the running one";
    EXPECT_TRUE(m_xBrain.AnimSequenceIsFinished(0u)) << "hash 0 names no sequence";
    // The handler is declared after the client object and so is destroyed first. Detaching it here
    // keeps the client from holding a pointer to a dead handler, and also shows that without one
    // the sequence counts as over.
    xClient.SetLayerHandler(nullptr);
    EXPECT_TRUE(m_xBrain.AnimSequenceIsFinished(0xAAu));
}

} // namespace kovo_brain_test
