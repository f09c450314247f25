// Brains ticking their trees: 1,000 brains, each with one 50-node runtime
// tree on its stack (a parallel composite over seven parallel composites of
// six leaf actions each), ticked through the brain's behaviour update
// (owner check, activation loop, the top root's update, the finish check
// and the message flush), next to 1,000 hand-written trees of the same
// shape with virtual calls doing the same work: a composite updates each
// child that has not finished and then checks whether all have; a leaf
// adds the time step to its accumulator. Leaves never finish, so every tick
// reaches all 50 nodes. Items are nodes ticked.
#include "Project/Kovo/Behaviour/BehaviourTypes/BT/Managers/Kovo_Behaviour_BTM_Base.h"
#include "Project/Kovo/Behaviour/Kovo_Behaviour.h"
#include "Project/Kovo/Core/Kovo_Brain.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <new>
#include <vector>

namespace
{
constexpr unsigned int kuBrains = 1000;
constexpr unsigned int kuInner = 7;
constexpr unsigned int kuLeavesPerInner = 6;
constexpr unsigned int kuNodesPerTree = 1 + kuInner + kuInner * kuLeavesPerInner; // 50
constexpr unsigned int kuLeafType = 1001;

class LeafAction final : public Kovo_Behaviour
{
public:
    LeafAction(unsigned int uType, Kovo_Brain& rxBrain) : Kovo_Behaviour(uType, rxBrain) {}
    void Update(float fTimeStep) override { m_fAccumulated += fTimeStep; }
    float m_fAccumulated = 0.0f;
};

class BenchBrain final : public Kovo_Brain
{
public:
    unsigned int GetBehaviourSize(unsigned int uType) const override
    {
        return uType == kuLeafType ? static_cast<unsigned int>(sizeof(LeafAction)) : Kovo_Brain::GetBehaviourSize(uType);
    }
    Kovo_Behaviour* CreateBehaviourHere(unsigned int uType, void* pMemory) override
    {
        return uType == kuLeafType ? new (pMemory) LeafAction(uType, *this) : Kovo_Brain::CreateBehaviourHere(uType, pMemory);
    }
};

struct Brains
{
    std::vector<std::unique_ptr<BenchBrain>> axBrains;
    Brains()
    {
        axBrains.reserve(kuBrains);
        for (unsigned int u = 0; u < kuBrains; ++u)
        {
            axBrains.emplace_back(new BenchBrain());
            BenchBrain& rxBrain = *axBrains.back();
            Kovo_Behaviour* pxRoot = rxBrain.CreateBehaviour(Kovo_Behaviour_BTM_Parallel::kuTypeID);
            for (unsigned int uInner = 0; uInner < kuInner; ++uInner)
            {
                Kovo_Behaviour* pxInner = rxBrain.CreateBehaviour(Kovo_Behaviour_BTM_Parallel::kuTypeID);
                for (unsigned int uLeaf = 0; uLeaf < kuLeavesPerInner; ++uLeaf)
                    pxInner->LinkChild(rxBrain.CreateBehaviour(kuLeafType));
                pxRoot->LinkChild(pxInner);
            }
            rxBrain.PushBehaviour(pxRoot, true);
        }
    }
};

// The baseline.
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
    virtual void Update(float fTimeStep) = 0;
    void Append(HandNode* pxChild)
    {
        HandNode** ppxEnd = &m_pxFirstChild;
        while (*ppxEnd)
            ppxEnd = &(*ppxEnd)->m_pxNext;
        *ppxEnd = pxChild;
    }

    HandNode* m_pxFirstChild = nullptr;
    HandNode* m_pxNext = nullptr;
    bool m_bFinished = false;
    float m_fAccumulated = 0.0f;
};

class HandParallel final : public HandNode
{
public:
    void Update(float fTimeStep) override
    {
        bool bAllFinished = true;
        for (HandNode* pxChild = m_pxFirstChild; pxChild; pxChild = pxChild->m_pxNext)
        {
            if (!pxChild->m_bFinished)
                pxChild->Update(fTimeStep);
            bAllFinished = bAllFinished && pxChild->m_bFinished;
        }
        m_bFinished = bAllFinished;
    }
};

class HandLeaf final : public HandNode
{
public:
    void Update(float fTimeStep) override { m_fAccumulated += fTimeStep; }
};

struct HandTrees
{
    std::vector<std::unique_ptr<HandNode>> axRoots;
    HandTrees()
    {
        axRoots.reserve(kuBrains);
        for (unsigned int u = 0; u < kuBrains; ++u)
        {
            HandNode* pxRoot = new HandParallel();
            for (unsigned int uInner = 0; uInner < kuInner; ++uInner)
            {
                HandNode* pxInner = new HandParallel();
                for (unsigned int uLeaf = 0; uLeaf < kuLeavesPerInner; ++uLeaf)
                    pxInner->Append(new HandLeaf());
                pxRoot->Append(pxInner);
            }
            axRoots.emplace_back(pxRoot);
        }
    }
};

void BM_Brains_UpdateBehaviours(benchmark::State& rxState)
{
    Brains xBrains;
    for (auto _ : rxState)
        for (auto& rxBrain : xBrains.axBrains)
            rxBrain->UpdateBehaviours(0.1f);
    benchmark::DoNotOptimize(xBrains.axBrains[0]->GetTopBehaviour());
    rxState.SetItemsProcessed(rxState.iterations() * kuBrains * kuNodesPerTree);
}
BENCHMARK(BM_Brains_UpdateBehaviours);

void BM_HandTrees_Update(benchmark::State& rxState)
{
    HandTrees xTrees;
    for (auto _ : rxState)
        for (auto& rxRoot : xTrees.axRoots)
            rxRoot->Update(0.1f);
    benchmark::DoNotOptimize(xTrees.axRoots[0]->m_pxFirstChild->m_pxFirstChild->m_fAccumulated);
    rxState.SetItemsProcessed(rxState.iterations() * kuBrains * kuNodesPerTree);
}
BENCHMARK(BM_HandTrees_Update);
} // namespace

BENCHMARK_MAIN();
