// Behaviour-tree walks: DoUpdate and DoHandleMessage over 10,000 runtime
// trees of 15 nodes each (a full binary tree four levels deep), built by a
// brain from one parameter-record tree, next to a hand-written tree of
// virtual-call nodes of the same shape doing the same work: every node
// adds the time step to its own accumulator on update, and compares the
// message identifier with its own on a message (every node hears every
// message). Both sides allocate their nodes one by one in the same order.
//
// The brain gives every node of up to 128 bytes a block of its small pool,
// so 150,000 nodes take 19 MB where the hand-written ones take 7 MB; the
// walks are bound by memory at that size. The "Padded" baseline gives each
// hand-written node a 128-byte block as well, which isolates the cost of
// the walk itself from the cost of the block size.
#include "Project/Kovo/Behaviour/Kovo_Behaviour.h"
#include "Project/Kovo/Behaviour/Kovo_BehaviourParams.h"
#include "Project/Kovo/Core/Kovo_Brain.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <new>
#include <vector>

namespace
{
constexpr unsigned int kuTrees = 10000;
constexpr unsigned int kuLevels = 4; // 1 + 2 + 4 + 8 = 15 nodes

class WorkNode final : public Kovo_Behaviour
{
public:
    WorkNode(unsigned int uType, Kovo_Brain& rxBrain) : Kovo_Behaviour(uType, rxBrain) {}
    void Update(float fTimeStep) override { m_fAccumulated += fTimeStep; }
    bool HandleMessage(Tolva_Message const* pxMessage) override { return pxMessage->usMsgID == m_usListensTo; }
    void HandleParams(Kovo_BehaviourParams const* pxParams) override
    {
        m_usListensTo = static_cast<unsigned short>(pxParams->GetUniqueID());
    }

    float m_fAccumulated = 0.0f;
    unsigned short m_usListensTo = 0;
};

class WorkBrain final : public Kovo_Brain
{
public:
    unsigned int GetBehaviourSize(unsigned int) const override { return sizeof(WorkNode); }
    Kovo_Behaviour* CreateBehaviourHere(unsigned int uType, void* pMemory) override
    {
        return new (pMemory) WorkNode(uType, *this);
    }
};

Kovo_BehaviourParams* BuildRecords(unsigned int uLevel)
{
    Kovo_BehaviourParams* pxRecord = new Kovo_BehaviourParams(uLevel + 1 < kuLevels ? 701u : 103u);
    if (uLevel + 1 < kuLevels)
    {
        pxRecord->LinkChild(BuildRecords(uLevel + 1));
        pxRecord->LinkChild(BuildRecords(uLevel + 1));
    }
    return pxRecord;
}

struct RecordTrees
{
    WorkBrain xBrain;
    std::unique_ptr<Kovo_BehaviourParams> xRecords;
    std::vector<Kovo_Behaviour*> apxRoots;

    RecordTrees()
    {
        xRecords.reset(BuildRecords(0));
        unsigned int uCounter = 0;
        std::map<unsigned int, unsigned int> xMap;
        xRecords->DoAllocatePerTreeUniqueID(uCounter, xMap);
        apxRoots.reserve(kuTrees);
        for (unsigned int u = 0; u < kuTrees; ++u)
        {
            bool bOk = true;
            Kovo_Behaviour* pxRoot = xBrain.CreateAndInitialiseBehaviourTree(xRecords.get(), 1u, bOk);
            pxRoot->DoActivate();
            apxRoots.push_back(pxRoot);
        }
    }
    ~RecordTrees()
    {
        for (Kovo_Behaviour*& rpxRoot : apxRoots)
            xBrain.DestroyBehaviour(rpxRoot);
    }
};

// The baseline: the same tree written by hand with virtual calls. Inner
// nodes and leaves are two classes chosen at run time, as the record tree's
// composites and actions are, so the compiler cannot turn the calls into
// direct ones.
class HandNode
{
public:
    virtual ~HandNode()
    {
        while (HandNode* pxChild = m_pxFirstChild)
        {
            m_pxFirstChild = pxChild->m_pxNext;
            delete pxChild;
        }
    }
    virtual void DoUpdate(float fTimeStep)
    {
        if (!m_bActive)
            return;
        for (HandNode* pxChild = m_pxFirstChild; pxChild; pxChild = pxChild->m_pxNext)
            pxChild->DoUpdate(fTimeStep);
        Update(fTimeStep);
    }
    bool DoHandleMessage(Tolva_Message const* pxMessage)
    {
        if (!m_bActive)
            return false;
        bool bHandled = HandleMessage(pxMessage);
        for (HandNode* pxChild = m_pxFirstChild; pxChild; pxChild = pxChild->m_pxNext)
            bHandled = pxChild->DoHandleMessage(pxMessage) || bHandled;
        return bHandled;
    }
    virtual void Update(float fTimeStep) = 0;
    virtual bool HandleMessage(Tolva_Message const* pxMessage) = 0;

    void Append(HandNode* pxChild)
    {
        HandNode** ppxEnd = &m_pxFirstChild;
        while (*ppxEnd)
            ppxEnd = &(*ppxEnd)->m_pxNext;
        *ppxEnd = pxChild;
    }

    bool m_bActive = true;
    HandNode* m_pxFirstChild = nullptr;
    HandNode* m_pxNext = nullptr;
    float m_fAccumulated = 0.0f;
    unsigned short m_usListensTo = 0;
};

class HandInner : public HandNode
{
public:
    void Update(float fTimeStep) override { m_fAccumulated += fTimeStep; }
    bool HandleMessage(Tolva_Message const* pxMessage) override { return pxMessage->usMsgID == m_usListensTo; }
};

class HandLeaf : public HandNode
{
public:
    void Update(float fTimeStep) override { m_fAccumulated += fTimeStep; }
    bool HandleMessage(Tolva_Message const* pxMessage) override { return pxMessage->usMsgID == m_usListensTo; }
};

HandNode* BuildHand(unsigned int uLevel, unsigned int& ruID)
{
    HandNode* pxNode = uLevel + 1 < kuLevels ? static_cast<HandNode*>(new HandInner()) : new HandLeaf();
    pxNode->m_usListensTo = static_cast<unsigned short>(++ruID);
    if (uLevel + 1 < kuLevels)
    {
        pxNode->Append(BuildHand(uLevel + 1, ruID));
        pxNode->Append(BuildHand(uLevel + 1, ruID));
    }
    return pxNode;
}

// The same nodes, each in a block of the brain's small size class.
template <class TNode>
class alignas(64) Padded final : public TNode
{
    unsigned char m_aucPad[Kovo_Brain::kuSmallBlock - sizeof(TNode)];
};

template <bool bPadded>
HandNode* BuildHandOf(unsigned int uLevel, unsigned int& ruID)
{
    if constexpr (!bPadded)
        return BuildHand(uLevel, ruID);
    HandNode* pxNode =
        uLevel + 1 < kuLevels ? static_cast<HandNode*>(new Padded<HandInner>()) : new Padded<HandLeaf>();
    pxNode->m_usListensTo = static_cast<unsigned short>(++ruID);
    if (uLevel + 1 < kuLevels)
    {
        pxNode->Append(BuildHandOf<bPadded>(uLevel + 1, ruID));
        pxNode->Append(BuildHandOf<bPadded>(uLevel + 1, ruID));
    }
    return pxNode;
}

template <bool bPadded = false>
struct HandTrees
{
    std::vector<std::unique_ptr<HandNode>> axRoots;
    HandTrees()
    {
        axRoots.reserve(kuTrees);
        for (unsigned int u = 0; u < kuTrees; ++u)
        {
            unsigned int uID = 0;
            axRoots.emplace_back(BuildHandOf<bPadded>(0, uID));
        }
    }
};

void BM_RecordTrees_DoUpdate(benchmark::State& rxState)
{
    RecordTrees xTrees;
    for (auto _ : rxState)
        for (Kovo_Behaviour* pxRoot : xTrees.apxRoots)
            pxRoot->DoUpdate(0.016f);
    benchmark::DoNotOptimize(static_cast<WorkNode*>(xTrees.apxRoots[0])->m_fAccumulated);
    rxState.SetItemsProcessed(rxState.iterations() * kuTrees * 15);
}
BENCHMARK(BM_RecordTrees_DoUpdate);

template <bool bPadded>
void BM_HandTrees_DoUpdate(benchmark::State& rxState)
{
    HandTrees<bPadded> xTrees;
    for (auto _ : rxState)
        for (auto& rxRoot : xTrees.axRoots)
            rxRoot->DoUpdate(0.016f);
    benchmark::DoNotOptimize(xTrees.axRoots[0]->m_fAccumulated);
    rxState.SetItemsProcessed(rxState.iterations() * kuTrees * 15);
}
BENCHMARK(BM_HandTrees_DoUpdate<false>)->Name("BM_HandTrees_DoUpdate");
BENCHMARK(BM_HandTrees_DoUpdate<true>)->Name("BM_HandTreesPadded_DoUpdate");

void BM_RecordTrees_DoHandleMessage(benchmark::State& rxState)
{
    RecordTrees xTrees;
    Tolva_Message xMessage;
    xMessage.usMsgID = 9;
    unsigned int uHandled = 0;
    for (auto _ : rxState)
        for (Kovo_Behaviour* pxRoot : xTrees.apxRoots)
            uHandled += pxRoot->DoHandleMessage(&xMessage);
    benchmark::DoNotOptimize(uHandled);
    rxState.SetItemsProcessed(rxState.iterations() * kuTrees * 15);
}
BENCHMARK(BM_RecordTrees_DoHandleMessage);

template <bool bPadded>
void BM_HandTrees_DoHandleMessage(benchmark::State& rxState)
{
    HandTrees<bPadded> xTrees;
    Tolva_Message xMessage;
    xMessage.usMsgID = 9;
    unsigned int uHandled = 0;
    for (auto _ : rxState)
        for (auto& rxRoot : xTrees.axRoots)
            uHandled += rxRoot->DoHandleMessage(&xMessage);
    benchmark::DoNotOptimize(uHandled);
    rxState.SetItemsProcessed(rxState.iterations() * kuTrees * 15);
}
BENCHMARK(BM_HandTrees_DoHandleMessage<false>)->Name("BM_HandTrees_DoHandleMessage");
BENCHMARK(BM_HandTrees_DoHandleMessage<true>)->Name("BM_HandTreesPadded_DoHandleMessage");
} // namespace

BENCHMARK_MAIN();
