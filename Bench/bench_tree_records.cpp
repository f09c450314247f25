// Tree records and entity-node search.
//
// Conditions: 1,000 trees of an AND condition (908) over three true
// conditions (916) whose records check every call (period -1), once per
// scaled-time step (0) and every 0.5 s, asked twice per frame (a parent's
// CanRun, then the update's check) at 30 frames per second, next to a
// hand-written tree of virtual-call nodes that keeps the same caches with
// the period in a plain float.
//
// A*: Tolva_EntityNodeAStar across a 32 x 32 grid of location nodes joined
// both ways by active two-point splines (corner to corner), next to an A*
// with an indexed binary heap over arrays of the same positions, links and
// lengths, and the search template itself over those arrays (the entity
// look-ups left out). The floor row is the heap A* reading each link through
// the entities as the entity search has to. All answer the same path, as a
// list of nodes.
#include "Project/Kovo/Behaviour/BehaviourParamsTypes/BT/Conditions/Kovo_BehaviourParams_BTC_Base.h"
#include "Project/Kovo/Behaviour/BehaviourTypes/BT/Conditions/Kovo_Behaviour_BTC_Base.h"
#include "Project/Kovo/Core/Kovo_Brain.h"
#include "Tolva/Independent/AI/Nodes/Tolva_EntityNodeAStar.h"
#include "Tolva/Independent/AI/Nodes/Tolva_ServerNode_Spline.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace
{
constexpr unsigned int kuTrees = 1000;
// A condition is checked again when the time since its last check is strictly greater than the
// period. So -1 passes even with no time elapsed, 0 needs the clock to have moved, and 0.5 at 30
// frames per second holds for about 15 frames.
constexpr float kafPeriods[3] = {-1.0f, 0.0f, 0.5f};

// Declared before the trees in the benchmark that builds framework trees. Locals are destroyed in
// reverse order, so the timers shut down after the trees are gone.
struct FrameClock
{
    FrameClock()
    {
        Tolva_Timers::Initialise();
        Tolva_Timers::SetFixedFrameRate(30.0f);
    }
    ~FrameClock() { Tolva_Timers::Shutdown(); }
};

// ---------------------------------------------------------------------------
// The framework's condition trees.

struct FrameworkTrees
{
    // Declared first so that it is destroyed last. The destructor body hands every root back to it
    // while it is still alive.
    Kovo_Brain xBrain;
    std::vector<std::unique_ptr<Kovo_BehaviourParams_BTC_Base>> axRecords;
    std::vector<Kovo_Behaviour*> apxRoots;

    FrameworkTrees()
    {
        for (float fPeriod : kafPeriods)
        {
            // Three records serve all 3,000 leaf conditions: the first child of every tree gets
            // the same record, and so on. They are passed as raw pointers and kept here for as
            // long as the trees.
            auto& rxRecord = axRecords.emplace_back(std::make_unique<Kovo_BehaviourParams_BTC_Base>(916u, 916u));
            rxRecord->SetCheckPeriod(fPeriod);
        }
        apxRoots.reserve(kuTrees);
        for (unsigned int u = 0; u < kuTrees; ++u)
        {
            Kovo_Behaviour* pxAnd = xBrain.CreateBehaviour(908);
            for (auto const& rxRecord : axRecords)
            {
                Kovo_Behaviour* pxChild = xBrain.CreateBehaviour(916);
                pxChild->HandleParams(rxRecord.get());
                pxAnd->LinkChild(pxChild);
            }
            apxRoots.push_back(pxAnd);
        }
    }
    ~FrameworkTrees()
    {
        for (Kovo_Behaviour*& rpxRoot : apxRoots)
            xBrain.DestroyBehaviour(rpxRoot);
    }
};

void BM_ConditionTrees(benchmark::State& rxState)
{
    FrameClock xClock;
    FrameworkTrees xTrees;
    unsigned int uHeld = 0;
    for (auto _ : rxState)
    {
        // The clock advances once per pass, so both questions put to a tree below see the same
        // time.
        Tolva_Timers::HandlePrimaryTimer();
        for (Kovo_Behaviour* pxRoot : xTrees.apxRoots)
        {
            // An unchecked cast: it relies on behaviour 908 being of this class or derived from
            // it.
            auto* pxAnd = static_cast<Kovo_Behaviour_BTC_Base*>(pxRoot);
            uHeld += pxAnd->CanRun() == Kovo_Behaviour::CANRUN_PASS;
            uHeld += pxAnd->DoCheckCondition(2);
        }
    }
    benchmark::DoNotOptimize(uHeld);
    // An item is one tree in one frame, which covers both questions. The hand-written version
    // counts the same way, so the rates compare directly.
    rxState.SetItemsProcessed(rxState.iterations() * kuTrees);
}
BENCHMARK(BM_ConditionTrees);

// ---------------------------------------------------------------------------
// Hand-written: the same caching rule, period in the node.

class HandCondition
{
public:
    virtual ~HandCondition() = default;
    virtual bool Check(unsigned int uContext) = 0;
    // The caller passes the time in, so one clock read serves many nodes. With period 0, the first
    // call in a frame checks and stores fNow; the second finds 0 > 0 false and returns the stored
    // answer. With -1, 0 > -1 holds and both calls check. False answers are cached just like true
    // ones.
    bool DoCheck(unsigned int uContext, float fNow)
    {
        if (!(fNow - m_fLast > m_fPeriod))
            return m_bLast;
        m_bLast = Check(uContext);
        m_fLast = fNow;
        return m_bLast;
    }
    float m_fPeriod = -1.0f;
    // Far enough in the past that the first call exceeds any period used here, so the initial
    // m_bLast is not returned as an answer.
    float m_fLast = -1.0e30f;
    bool m_bLast = false;
};

class HandTrue final : public HandCondition
{
public:
    bool Check(unsigned int) override { return true; }
};

class HandAnd final : public HandCondition
{
public:
    bool Check(unsigned int uContext) override
    {
        // An AND without children fails instead of holding trivially.
        if (m_apxChildren.empty())
            return false;
        // Check has no time argument, so the clock is read again for the children. The timer moves
        // only at the start of a frame, so this matches the time the root was asked with.
        float const fNow = Tolva_Timers::GetLocalScaledTime();
        // Stops at the first false child; the children after it are not asked and keep their old
        // cached answer and time.
        for (HandCondition* pxChild : m_apxChildren)
            if (!pxChild->DoCheck(uContext, fNow))
                return false;
        return true;
    }
    // Not owned. The benchmark's axNodes holds the children, and it must outlive any call to
    // Check.
    std::vector<HandCondition*> m_apxChildren;
};

void BM_ConditionTrees_HandWritten(benchmark::State& rxState)
{
    FrameClock xClock;
    std::vector<std::unique_ptr<HandCondition>> axNodes;
    std::vector<HandAnd*> apxRoots;
    for (unsigned int u = 0; u < kuTrees; ++u)
    {
        auto xAnd = std::make_unique<HandAnd>();
        for (float fPeriod : kafPeriods)
        {
            // The reference points into axNodes, which may reallocate at the next insertion, so it
            // is used only within this pass. The raw pointer given to the AND is to the node
            // itself, which does not move.
            auto& rxChild = axNodes.emplace_back(std::make_unique<HandTrue>());
            rxChild->m_fPeriod = fPeriod;
            xAnd->m_apxChildren.push_back(rxChild.get());
        }
        // The raw pointer must be taken before xAnd is moved into axNodes on the next line. The
        // AND keeps its default period of -1, so both questions reach its children.
        apxRoots.push_back(xAnd.get());
        axNodes.push_back(std::move(xAnd));
    }
    unsigned int uHeld = 0;
    for (auto _ : rxState)
    {
        Tolva_Timers::HandlePrimaryTimer();
        float const fNow = Tolva_Timers::GetLocalScaledTime();
        for (HandAnd* pxAnd : apxRoots)
        {
            uHeld += pxAnd->DoCheck(0, fNow);
            uHeld += pxAnd->DoCheck(2, fNow);
        }
    }
    benchmark::DoNotOptimize(uHeld);
    rxState.SetItemsProcessed(rxState.iterations() * kuTrees);
}
BENCHMARK(BM_ConditionTrees_HandWritten);

// ---------------------------------------------------------------------------
// Entity-node A* on a grid.

constexpr unsigned int kuSide = 32;
// One counter numbers everything: the 1,024 nodes take 100000 to 101023, and the splines follow
// from 101024, so no guid is used twice.
constexpr unsigned int kuFirstGuid = 100000;

// Builds one graph in two forms at the same time, entities and flat arrays. Link i of a node must
// mean the same link in both, because the searches index either form with the same numbers.
struct NodeGrid
{
    std::vector<std::unique_ptr<Tolva_ServerEntity_Node>> axNodes;
    std::vector<std::unique_ptr<Tolva_ServerNode_Spline>> axSplines;
    std::vector<std::vector<unsigned int>> aauLinks;
    // The same graph as arrays: per node its position and its links.
    std::vector<Tolva_Vector_3> axPositions;
    // Node u's links occupy auFirstLink[u] up to, but not including, auFirstLink[u + 1] in the two
    // arrays below. Corner node 0 has two links and node 1 has three, so the list begins 0, 2, 5.
    std::vector<unsigned int> auFirstLink;
    std::vector<unsigned int> auLinkTarget;
    std::vector<float> afLinkLength;

    NodeGrid()
    {
        unsigned int uGuid = kuFirstGuid;
        // Nodes are numbered row by row along x: node 33 stands at (1, 0, 1). All positions must
        // exist before the second loop, which links to nodes with higher numbers.
        for (unsigned int u = 0; u < kuSide * kuSide; ++u)
        {
            auto& rxNode = axNodes.emplace_back(std::make_unique<Tolva_ServerEntity_Node>(Tolva_ServerEntity_Node::kusClassID, uGuid++));
            Tolva_Vector_3 const xAt(static_cast<float>(u % kuSide), 0.0f, static_cast<float>(u / kuSide));
            rxNode->SetPosition(xAt);
            axPositions.push_back(xAt);
        }
        // Sized once before linking, and each inner list is complete before its data pointer goes
        // to SetLinks, so those pointers are not invalidated by later growth.
        aauLinks.resize(axNodes.size());
        for (unsigned int u = 0; u < kuSide * kuSide; ++u)
        {
            auFirstLink.push_back(static_cast<unsigned int>(auLinkTarget.size()));
            unsigned int const x = u % kuSide, z = u / kuSide;
            // Lengths vary a little so the search has work to do.
            auto const Add = [&](unsigned int uTo) {
                // Lengths run from 1.0 to 2.0 in steps of 0.25 and depend on direction: 0 to 1
                // gives 13 % 5 = 3, so 1.75, while 1 to 0 gives 7 % 5 = 2, so 1.5. Neighbours
                // stand 1 apart, so no link is shorter than its straight line and the
                // straight-line estimate never exceeds the true cost.
                float const fLength = 1.0f + 0.25f * static_cast<float>((u * 7u + uTo * 13u) % 5u);
                auto& rxSpline = axSplines.emplace_back(
                    std::make_unique<Tolva_ServerNode_Spline>(Tolva_ServerNode_Spline::kusClassID, uGuid++));
                Tolva_Vector_3 const axPoints[2] = {axPositions[u], axPositions[uTo]};
                rxSpline->GetSpline().SetPointPositions(2, axPoints);
                // Written after the positions so that the chosen length is the last value stored
                // in the end point.
                rxSpline->GetSpline().GetPointForEdit(1).m_fDistance = fLength;
                rxSpline->SetEndNodeGuid(axNodes[uTo]->GetGuid());
                rxSpline->SetEntityActive(true);
                // The guid, target and length are appended together, which keeps the entity link
                // order and the array order equal.
                aauLinks[u].push_back(rxSpline->GetGuid());
                auLinkTarget.push_back(uTo);
                afLinkLength.push_back(fLength);
            };
            // The edge tests keep links inside the grid. Without this one, node 32 at the start of
            // the second row would link to node 31 at the end of the first, and node 0 would wrap
            // around to a huge index.
            if (x > 0)
                Add(u - 1);
            if (x + 1 < kuSide)
                Add(u + 1);
            if (z > 0)
                Add(u - kuSide);
            if (z + 1 < kuSide)
                Add(u + kuSide);
            axNodes[u]->SetLinks(aauLinks[u].data(), static_cast<unsigned int>(aauLinks[u].size()));
        }
        // A closing entry, so the last node's range can be read with u + 1 like every other.
        auFirstLink.push_back(static_cast<unsigned int>(auLinkTarget.size()));
    }
};

void BM_EntityNodeAStar_Grid32(benchmark::State& rxState)
{
    NodeGrid xGrid;
    // One search object serves every iteration, while the path list is new each time. The array
    // version uses the same exponent, so the two differ only in how they reach the graph.
    Tolva_EntityNodeAStar xSearch(8);
    xSearch.SetGoal(xGrid.axNodes.back().get());
    std::size_t uLength = 0;
    for (auto _ : rxState)
    {
        Tolva_EntityNodeAStar::PathList xPath;
        xSearch.Search(xGrid.axNodes.front().get(), xPath);
        uLength += xPath.GetCount();
    }
    benchmark::DoNotOptimize(uLength);
    // The average number of nodes in the path. Equal values across the search benchmarks are a
    // quick sign that they solved the same problem; opposite corners are 62 steps apart, so it
    // cannot be below 63.
    rxState.counters["path"] = static_cast<double>(uLength) / static_cast<double>(rxState.iterations());
}
BENCHMARK(BM_EntityNodeAStar_Grid32)->Unit(benchmark::kMicrosecond);

// The same search template over the arrays themselves: what the search
// costs without the entity look-ups.
struct GridVertex
{
    unsigned int m_uIndex;
};
struct GridVertexHash
{
    unsigned int operator()(GridVertex const* pxVertex) const { return pxVertex->m_uIndex; }
};
class ArrayAStar;
// Answers the search template's questions from the flat arrays. It holds a reference to the grid,
// which must outlive it, and m_uGoal must be set before Search because both the estimate and the
// goal test read it.
class ArrayAStar final : public Tolva_AStarSearch<GridVertex, GridVertexHash, ArrayAStar>
{
public:
    ArrayAStar(NodeGrid const& rxGrid, unsigned int uExponent) : Tolva_AStarSearch(uExponent), m_rxGrid(rxGrid)
    {
        // The vertices are all created here and the vector does not grow later, so the pointers
        // handed to the search stay valid and each vertex has one address.
        for (unsigned int u = 0; u < rxGrid.axPositions.size(); ++u)
            m_axVertices.push_back({u});
    }
    bool GetNumberOfLinks(GridVertex const* pxNode, unsigned int& ruCount) override
    {
        ruCount = m_rxGrid.auFirstLink[pxNode->m_uIndex + 1] - m_rxGrid.auFirstLink[pxNode->m_uIndex];
        return true;
    }
    bool CanUseLink(GridVertex const*, unsigned int) override { return true; }
    bool GetLinkedNode(GridVertex const* pxNode, unsigned int uIndex, GridVertex const*& rpxLinked) override
    {
        // uIndex counts within the node's own links; adding the node's first link turns it into an
        // index into the shared array.
        rpxLinked = &m_axVertices[m_rxGrid.auLinkTarget[m_rxGrid.auFirstLink[pxNode->m_uIndex] + uIndex]];
        return true;
    }
    float EstimateCostToGoal(GridVertex const* pxNode) override
    {
        return (m_rxGrid.axPositions[m_uGoal] - m_rxGrid.axPositions[pxNode->m_uIndex]).Magnitude();
    }
    float CalculateTraversalCost(GridVertex const* pxNode, unsigned int uIndex, GridVertex const*) override
    {
        return m_rxGrid.afLinkLength[m_rxGrid.auFirstLink[pxNode->m_uIndex] + uIndex];
    }
    bool GoalAchieved(GridVertex const* pxNode) override { return pxNode->m_uIndex == m_uGoal; }

    NodeGrid const& m_rxGrid;
    std::vector<GridVertex> m_axVertices;
    unsigned int m_uGoal = 0;
};

void BM_AStarSearch_Arrays_Grid32(benchmark::State& rxState)
{
    NodeGrid xGrid;
    ArrayAStar xSearch(xGrid, 8);
    xSearch.m_uGoal = kuSide * kuSide - 1;
    std::size_t uLength = 0;
    for (auto _ : rxState)
    {
        ArrayAStar::PathList xPath;
        xSearch.Search(&xSearch.m_axVertices[0], xPath);
        uLength += xPath.GetCount();
    }
    benchmark::DoNotOptimize(uLength);
    rxState.counters["path"] = static_cast<double>(uLength) / static_cast<double>(rxState.iterations());
}
BENCHMARK(BM_AStarSearch_Arrays_Grid32)->Unit(benchmark::kMicrosecond);

// A* over the arrays with an indexed binary heap keyed by total. With
// bThroughEntities each link is read as the entity search must read it: the
// link's spline and its end node found in the node list by guid, the
// spline's activity, class and length and the end node's position read from
// the entities (the heap and the arrays' node numbering stay): the floor of
// any search over entity links.
template <bool bThroughEntities>
struct HeapAStar
{
    NodeGrid const& rxGrid;
    std::vector<float> afCost, afTotal;
    // aiHeapAt gives each node's slot in auHeap, or -1 when it is not in the heap. Every move in
    // SiftUp and Pop must update it, since Search uses it to find a node whose total has dropped.
    std::vector<int> aiParent, aiHeapAt;
    std::vector<unsigned int> auHeap;

    explicit HeapAStar(NodeGrid const& rxOn) : rxGrid(rxOn) {}
    // Moves larger parents down into the gap and writes the item once at the end. It restores
    // order only when the item's total is new or has fallen; a raised total would need a move
    // downwards. Equal totals stop the climb.
    void SiftUp(unsigned int uAt)
    {
        unsigned int const uItem = auHeap[uAt];
        while (uAt > 0)
        {
            unsigned int const uUp = (uAt - 1) / 2;
            if (afTotal[auHeap[uUp]] <= afTotal[uItem])
                break;
            auHeap[uAt] = auHeap[uUp];
            aiHeapAt[auHeap[uAt]] = static_cast<int>(uAt);
            uAt = uUp;
        }
        auHeap[uAt] = uItem;
        aiHeapAt[uItem] = static_cast<int>(uAt);
    }
    // The heap must not be empty. The last item fills the gap left at the root, with the smaller
    // child pulled up at each level until the item fits.
    unsigned int Pop()
    {
        unsigned int const uTop = auHeap[0];
        aiHeapAt[uTop] = -1;
        unsigned int const uLast = auHeap.back();
        auHeap.pop_back();
        // When the popped node was the only one, uTop and uLast are the same node. Skipping the
        // refill then leaves its slot at -1.
        if (!auHeap.empty())
        {
            unsigned int uAt = 0, uSize = static_cast<unsigned int>(auHeap.size());
            for (;;)
            {
                unsigned int uChild = 2 * uAt + 1;
                if (uChild >= uSize)
                    break;
                // The right child may not exist at the end of the heap, so its index is tested
                // before its total is read.
                if (uChild + 1 < uSize && afTotal[auHeap[uChild + 1]] < afTotal[auHeap[uChild]])
                    ++uChild;
                if (afTotal[auHeap[uChild]] >= afTotal[uLast])
                    break;
                auHeap[uAt] = auHeap[uChild];
                aiHeapAt[auHeap[uAt]] = static_cast<int>(uAt);
                uAt = uChild;
            }
            auHeap[uAt] = uLast;
            aiHeapAt[uLast] = static_cast<int>(uAt);
        }
        return uTop;
    }
    // Returns the number of nodes on the path, both ends included, or 0 if the goal cannot be
    // reached.
    std::size_t Search(unsigned int uStart, unsigned int uGoal)
    {
        std::size_t const uCount = rxGrid.axPositions.size();
        // assign and clear keep the vectors' storage, so iterations after the first refill the
        // arrays without allocating. The cost of 1.0e30 marks a node not reached yet.
        afCost.assign(uCount, 1.0e30f);
        afTotal.assign(uCount, 0.0f);
        aiParent.assign(uCount, -1);
        aiHeapAt.assign(uCount, -1);
        auHeap.clear();
        Tolva_Vector_3 const xGoal = rxGrid.axPositions[uGoal];
        afCost[uStart] = 0.0f;
        afTotal[uStart] = (xGoal - rxGrid.axPositions[uStart]).Magnitude();
        auHeap.push_back(uStart);
        aiHeapAt[uStart] = 0;
        while (!auHeap.empty())
        {
            unsigned int const uNode = Pop();
            // The search ends when the goal is taken from the heap, not when it is first reached:
            // a cheaper way in may still be waiting with a lower total.
            if (uNode == uGoal)
            {
                // The same answer as the searches above: the path as a list
                // of nodes.
                Tolva_EntityNodeAStar::PathList xPath;
                // Walks back along the parents until the start's -1. Pushing to the front puts the
                // list in start-to-goal order.
                for (int i = static_cast<int>(uNode); i >= 0; i = aiParent[i])
                    xPath.PushFront(rxGrid.axNodes[static_cast<unsigned int>(i)].get());
                return xPath.GetCount();
            }
            // l indexes the shared arrays; subtracting the node's first link gives the position
            // GetLinkGuid expects.
            for (unsigned int l = rxGrid.auFirstLink[uNode]; l < rxGrid.auFirstLink[uNode + 1]; ++l)
            {
                unsigned int const uTo = rxGrid.auLinkTarget[l];
                float fLength = rxGrid.afLinkLength[l];
                Tolva_Vector_3 xTo = rxGrid.axPositions[uTo];
                if constexpr (bThroughEntities)
                {
                    Tolva_ServerEntity_Node const* pxLink =
                        Tolva_ServerEntity_Node::FindNode(rxGrid.axNodes[uNode]->GetLinkGuid(l - rxGrid.auFirstLink[uNode]));
                    // The class test must come before the cast to a spline below. A link that
                    // fails any of these tests is passed over as if it were absent.
                    if (!pxLink || !pxLink->IsBaseOrDerivativeOf(Tolva_ServerNode_Spline::kusClassID) || !pxLink->IsEntityActive())
                        continue;
                    auto const* pxSpline = static_cast<Tolva_ServerNode_Spline const*>(pxLink);
                    Tolva_ServerEntity_Node const* pxEnd = Tolva_ServerEntity_Node::FindNode(pxSpline->GetEndNodeGuid());
                    if (!pxEnd)
                        continue;
                    fLength = pxSpline->GetLength();
                    xTo = pxEnd->GetPosition();
                }
                float const fCost = afCost[uNode] + fLength;
                // Equal costs are rejected too, so a node changes parent only for a real gain and
                // stepping straight back to the previous node is dropped.
                if (!(fCost < afCost[uTo]))
                    continue;
                afCost[uTo] = fCost;
                afTotal[uTo] = fCost + (xGoal - xTo).Magnitude();
                aiParent[uTo] = static_cast<int>(uNode);
                // A slot of -1 means either never seen or already popped, and both are pushed, so
                // a node can be reopened by a cheaper route. A node still in the heap has just had
                // its total lowered, so sifting up from its slot is enough.
                if (aiHeapAt[uTo] < 0)
                {
                    auHeap.push_back(uTo);
                    SiftUp(static_cast<unsigned int>(auHeap.size() - 1));
                }
                else
                    SiftUp(static_cast<unsigned int>(aiHeapAt[uTo]));
            }
        }
        return 0;
    }
};

template <bool bThroughEntities>
void RunHeapAStar(benchmark::State& rxState)
{
    // The grid is built outside the timed loop and declared before the search, which keeps a
    // reference to it.
    NodeGrid xGrid;
    HeapAStar<bThroughEntities> xSearch(xGrid);
    std::size_t uLength = 0;
    for (auto _ : rxState)
        uLength += xSearch.Search(0, kuSide * kuSide - 1);
    benchmark::DoNotOptimize(uLength);
    rxState.counters["path"] = static_cast<double>(uLength) / static_cast<double>(rxState.iterations());
}

void BM_BinaryHeapAStar_Grid32(benchmark::State& rxState) { RunHeapAStar<false>(rxState); }
BENCHMARK(BM_BinaryHeapAStar_Grid32)->Unit(benchmark::kMicrosecond);

void BM_BinaryHeapAStar_EntityLinksFloor_Grid32(benchmark::State& rxState) { RunHeapAStar<true>(rxState); }
BENCHMARK(BM_BinaryHeapAStar_EntityLinksFloor_Grid32)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
