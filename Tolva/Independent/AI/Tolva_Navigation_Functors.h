#pragma once
// Tolva_Navigation_Functors: the search and refinement objects that run over
// the waypoint graph of Tolva_AI_Navigation_System. One search routine per
// kind (A*, breadth-first) calls the functor's hooks for every step, so one
// routine serves many purposes; the game derives its own functors and adds
// them through Tolva_AI_Navigation_System::CreateNavigationFunctorHere.
//
// Kinds (IsBaseOrDerivativeOf answers the kind and those of its bases):
//   0 functor base, 1 A* base, 500 path refiner base;
//   10 from-to path find (1, 0); 11 from-to keeping away from a position
//   (10, 1, 0); 12 from-to preferring a range about a centre (10, 1, 0);
//   50 away-from path find (1, 0); 51 away-from that never steps nearer
//   (50, 1, 0); 52 away-from in a preferred direction (50, 1, 0); 53
//   away-from within a range of a centre (50, 1, 0); 54 53 keeping a range
//   to the fled position (53, 50, 1, 0); 100 breadth-first (0); 101
//   in-direction (0); 102 in-direction to an ideal distance (101, 0); 510
//   path smoothing (500, 0); 511 strip and smooth (510, 500, 0).
//
// Status (GetStatus): 0 failed, 1 done, 2 still working. Start begins the
// work; Continue(n) runs at most n iterations (an iteration expands one
// waypoint or looks at one path point). Search / Refine run to the end.
//
// A functor holds owned copies of its test and at-position params (the
// defaults when none were given), and the connection generation current
// when its work finished. Its destructor withdraws it from the navigation
// system's asynchronous lists, so no queued functor outlives its memory.
//
// A search whose graph is replaced while it runs fails at its next step;
// waypoint indices it was given that name no waypoint fail it at the start.
//
// Threads: main thread (searches are iterated by the navigation update).
#include "Tolva/Independent/AI/Tolva_Navigation_Params.h"
#include "Tolva/Independent/Collections/Tolva_LinkList.h"

#include <atomic>
#include <cstdint>
#include <cstring>
#include <vector>

namespace Tolva_Navigation
{
inline constexpr int kiStatusFailed = 0;
inline constexpr int kiStatusDone = 1;
inline constexpr int kiStatusWorking = 2;

using Path = Tolva_LinkList<PathPoint>;
using PathElt = Tolva_ListElt<PathPoint>;

// One reached waypoint of a running search. The first value is the path
// distance from the start in metres.
struct SearchNode
{
    static constexpr uint32_t kuNotInHeap = 0xFFFFFFFFu;
    float m_fPathDistance = 0.0f;
    float m_fCost = 0.0f;
    float m_fTotal = 0.0f; // cost plus estimate
    uint32_t m_uHeapIndex = kuNotInHeap;
    uint16_t m_usParent = kusNoWaypoint;
    uint8_t m_ucLink = kucNoLink; // the parent's link that led here
    uint8_t m_ucClosed = 0;
};

// What every hook is handed: the waypoint being expanded, the link being
// looked at, the waypoint it leads to, and the expanded waypoint's node.
struct SearchData
{
    uint16_t m_usCurrent = kusNoWaypoint;
    Tolva_AI_NavVertex const* m_pxCurrent = nullptr;
    Tolva_AI_NavConnection const* m_pxLink = nullptr;
    uint8_t m_ucLink = kucNoLink;
    uint16_t m_usNeighbour = kusNoWaypoint;
    Tolva_AI_NavVertex const* m_pxNeighbour = nullptr;
    SearchNode const* m_pxNode = nullptr;
};

// Scratch of one running search: a node per waypoint (valid while its stamp
// is the search's), the open heap (waypoint indices, each node knowing its
// place, so a cheaper route to a waypoint moves its entry instead of adding
// one) and the breadth-first queue. Taken from and handed back to the
// navigation system, so repeated searches allocate nothing.
struct SearchSpace
{
    // An open waypoint with its order key: the total (cost plus estimate,
    // never negative, so its bits order as the value does) above the cost's
    // bits inverted, so ties of the total go to the larger cost so far (the
    // entry nearer the goal). One integer comparison per step of the heap.
    struct HeapEntry
    {
        uint64_t m_uKey;
        uint32_t m_uWaypoint;
    };
    std::vector<SearchNode> m_xNodes;
    std::vector<uint32_t> m_xStamps;
    std::vector<HeapEntry> m_xHeap;
    std::vector<uint16_t> m_xQueue;
    unsigned int m_uQueueHead = 0;
    uint32_t m_uStamp = 0;
    uint32_t m_uGraphGeneration = 0;

    void Begin(unsigned int uNumWaypoints, uint32_t uGraphGeneration);
    bool IsReached(unsigned int uWaypoint) const { return m_xStamps[uWaypoint] == m_uStamp; }
    SearchNode& Reach(unsigned int uWaypoint)
    {
        m_xStamps[uWaypoint] = m_uStamp;
        m_xNodes[uWaypoint] = SearchNode();
        return m_xNodes[uWaypoint];
    }
    static uint64_t Key(float fTotal, float fCost)
    {
        uint32_t uTotal, uCost;
        std::memcpy(&uTotal, &fTotal, 4);
        std::memcpy(&uCost, &fCost, 4);
        return (static_cast<uint64_t>(uTotal) << 32) | static_cast<uint32_t>(~uCost);
    }
    void HeapPush(uint16_t usWaypoint)
    {
        SearchNode const& rxNode = m_xNodes[usWaypoint];
        m_xHeap.push_back({Key(rxNode.m_fTotal, rxNode.m_fCost), usWaypoint});
        SiftUp(static_cast<uint32_t>(m_xHeap.size() - 1));
    }
    // After the waypoint's total went down.
    void HeapRaise(uint16_t usWaypoint)
    {
        SearchNode const& rxNode = m_xNodes[usWaypoint];
        m_xHeap[rxNode.m_uHeapIndex].m_uKey = Key(rxNode.m_fTotal, rxNode.m_fCost);
        SiftUp(rxNode.m_uHeapIndex);
    }
    uint16_t HeapPop()
    {
        uint16_t const usTop = static_cast<uint16_t>(m_xHeap[0].m_uWaypoint);
        HeapEntry const xLast = m_xHeap.back();
        m_xHeap.pop_back();
        m_xNodes[usTop].m_uHeapIndex = SearchNode::kuNotInHeap;
        if (!m_xHeap.empty())
        {
            m_xHeap[0] = xLast;
            SiftDown(0);
        }
        return usTop;
    }

private:
    void SiftUp(uint32_t uAt)
    {
        HeapEntry const xItem = m_xHeap[uAt];
        while (uAt > 0)
        {
            uint32_t const uParent = (uAt - 1) / 2;
            if (xItem.m_uKey >= m_xHeap[uParent].m_uKey)
                break;
            m_xHeap[uAt] = m_xHeap[uParent];
            m_xNodes[m_xHeap[uAt].m_uWaypoint].m_uHeapIndex = uAt;
            uAt = uParent;
        }
        m_xHeap[uAt] = xItem;
        m_xNodes[xItem.m_uWaypoint].m_uHeapIndex = uAt;
    }
    void SiftDown(uint32_t uAt)
    {
        uint32_t const uSize = static_cast<uint32_t>(m_xHeap.size());
        HeapEntry const xItem = m_xHeap[uAt];
        for (;;)
        {
            uint32_t uChild = 2 * uAt + 1;
            if (uChild >= uSize)
                break;
            uChild += (uChild + 1 < uSize && m_xHeap[uChild + 1].m_uKey < m_xHeap[uChild].m_uKey) ? 1u : 0u;
            if (m_xHeap[uChild].m_uKey >= xItem.m_uKey)
                break;
            m_xHeap[uAt] = m_xHeap[uChild];
            m_xNodes[m_xHeap[uAt].m_uWaypoint].m_uHeapIndex = uAt;
            uAt = uChild;
        }
        m_xHeap[uAt] = xItem;
        m_xNodes[xItem.m_uWaypoint].m_uHeapIndex = uAt;
    }
};

class NavigationFunctor
{
public:
    static constexpr int kiKind = 0;
    explicit NavigationFunctor(int iType) : m_iType(iType) {}
    virtual ~NavigationFunctor();
    NavigationFunctor(NavigationFunctor const&) = delete;
    NavigationFunctor& operator=(NavigationFunctor const&) = delete;

    virtual bool IsBaseOrDerivativeOf(int iType) const { return iType == kiKind; }
    virtual int Start() = 0;
    virtual int Continue(unsigned int uIterations) = 0;
    // The parameter record of the functor's kind, and copying settings from
    // and to one; a record of another kind changes nothing.
    virtual NavigationFunctorParams* CreateNFParams() const;
    virtual void SetNFParams(void const* pBehaviour, NavigationFunctorParams const& rxParams);
    virtual void FillNFParams(NavigationFunctorParams& rxParams) const;

    int GetType() const { return m_iType; }
    int GetStatus() const { return m_iStatus; }
    TestParams const& GetTestParams() const { return m_pxTestParams ? *m_pxTestParams : s_xDefaultTestParams; }
    APParams const& GetAPParams() const { return m_pxAPParams ? *m_pxAPParams : s_xDefaultAPParams; }
    TestParams* GetOwnedTestParams() { return m_pxTestParams; }
    APParams* GetOwnedAPParams() { return m_pxAPParams; }
    // Take over a heap copy (the old copy is deleted; null: the defaults).
    void SetTestParams(TestParams* pxParams);
    void SetAPParams(APParams* pxParams);
    uint32_t GetConnectionGeneration() const { return m_uConnectionGeneration; }
    // Runs to the end on the calling thread.
    int RunToEnd();
    // Functors that finished (done or failed) and those that failed, since
    // the start or Test_ResetCounts; searches finish on brains' worker
    // threads, so the counts are atomic.
    static unsigned int GetNumFinished() { return s_uFinished.load(std::memory_order_relaxed); }
    static unsigned int GetNumFailed() { return s_uFailed.load(std::memory_order_relaxed); }
    static void Test_ResetCounts()
    {
        s_uFinished.store(0u, std::memory_order_relaxed);
        s_uFailed.store(0u, std::memory_order_relaxed);
    }

protected:
    int Finish(int iStatus);
    bool AcquireSpace();
    void ReleaseSpace();
    bool GraphChanged() const;

    int m_iType;
    int m_iStatus = kiStatusFailed;
    TestParams* m_pxTestParams = nullptr;
    APParams* m_pxAPParams = nullptr;
    uint32_t m_uConnectionGeneration = 0;
    SearchSpace* m_pxSpace = nullptr;

private:
    static inline std::atomic<unsigned int> s_uFinished{0};
    static inline std::atomic<unsigned int> s_uFailed{0};
};

class SearchFunctor : public NavigationFunctor
{
public:
    using NavigationFunctor::NavigationFunctor;
    int Search() { return RunToEnd(); }
    void SetStartWPID(uint16_t usWaypoint) { m_usStartWaypoint = usWaypoint; }
    uint16_t GetStartWPID() const { return m_usStartWaypoint; }
    // The list that the found path is written to (null: none is written).
    void SetOutputPath(Path* pxPath) { m_pxOutputPath = pxPath; }
    Path* GetOutputPath() const { return m_pxOutputPath; }

protected:
    uint16_t m_usStartWaypoint = kusNoWaypoint;
    Path* m_pxOutputPath = nullptr;
};

class AStarFunctor : public SearchFunctor
{
public:
    static constexpr int kiKind = 1;
    using SearchFunctor::SearchFunctor;
    bool IsBaseOrDerivativeOf(int iType) const override { return iType == kiKind || iType == 0; }
    int Start() override;
    int Continue(unsigned int uIterations) override;

    // Hooks. The estimate is of the waypoint the data's link leads to (the
    // start, for the first). Negative costs and estimates (and NaN) count as 0.
    virtual float EstimateCostToGoal(SearchData const& rxData) const = 0;
    virtual bool ShouldIgnoreLink(SearchData const& rxData) const;
    virtual float CalculateTraversalCost(SearchData const& rxData) const;
    virtual bool GoalAchieved(SearchData const& rxData) const = 0;
    // Writes the path from the start to uGoal to the output list.
    virtual void PostSearchProcessing(uint16_t usGoal);
    virtual Tolva_Vector_3 GetStartPosition() const = 0;
    virtual bool VerifyInputData() const;

    uint16_t GetGoalWPID() const { return m_usGoalWaypoint; }

protected:
    // The search loop, calling the hooks through rxHooks: the plain form calls
    // the virtual hooks; kinds whose rules are known exactly pass inlined ones.
    template <class Hooks>
    int Expand(Hooks const& rxHooks, unsigned int uIterations);
    // The found route as path points on waypoint positions; the first and
    // last positions given.
    void BuildPath(uint16_t usGoal, Tolva_Vector_3 const& xFirst, Tolva_Vector_3 const* pxLast);
    uint16_t m_usGoalWaypoint = kusNoWaypoint;
};

class FromToPathFindFunctor : public AStarFunctor
{
public:
    static constexpr int kiKind = 10;
    FromToPathFindFunctor() : AStarFunctor(kiKind) {}
    explicit FromToPathFindFunctor(int iType) : AStarFunctor(iType) {}
    bool IsBaseOrDerivativeOf(int iType) const override { return iType == kiKind || AStarFunctor::IsBaseOrDerivativeOf(iType); }
    // With its own rules and the engine's link rules (HasEngineFromToRules,
    // TestParams::HasEngineLinkRules) the search loop runs with them inlined:
    // the same results, without a virtual call per link.
    int Continue(unsigned int uIterations) override;
    // Whether the search hooks are this kind's own. A derivative that
    // overrides EstimateCostToGoal, ShouldIgnoreLink, CalculateTraversalCost
    // or GoalAchieved answers false, or its overrides are never asked.
    virtual bool HasEngineFromToRules() const { return true; }
    // Both ends to their nearest waypoints under the test params (the
    // destination first moved onto a valid position when the params ask);
    // false when either has none.
    bool SetFromToPos(Tolva_Vector_3 const& xFrom, Tolva_Vector_3 const& xTo);
    void SetFromToPosAndWPID(Tolva_Vector_3 const& xFrom, uint16_t usFrom, Tolva_Vector_3 const& xTo, uint16_t usTo);

    float EstimateCostToGoal(SearchData const& rxData) const override;
    float CalculateTraversalCost(SearchData const& rxData) const override;
    bool GoalAchieved(SearchData const& rxData) const override { return rxData.m_usCurrent == m_usDestWaypoint; }
    void PostSearchProcessing(uint16_t usGoal) override;
    Tolva_Vector_3 GetStartPosition() const override { return m_xFrom; }
    bool VerifyInputData() const override;
    NavigationFunctorParams* CreateNFParams() const override;
    Tolva_Vector_3 const& GetDestinationPosition() const { return m_xTo; }
    uint16_t GetDestinationWPID() const { return m_usDestWaypoint; }

protected:
    Tolva_Vector_3 m_xFrom;
    Tolva_Vector_3 m_xTo;
    uint16_t m_usDestWaypoint = kusNoWaypoint;
};

// Keeps off waypoints within the keep-away distance of the keep-away
// position.
class FromToCombinedPathFindFunctor : public FromToPathFindFunctor
{
public:
    static constexpr int kiKind = 11;
    FromToCombinedPathFindFunctor() : FromToPathFindFunctor(kiKind) {}
    bool IsBaseOrDerivativeOf(int iType) const override { return iType == kiKind || FromToPathFindFunctor::IsBaseOrDerivativeOf(iType); }
    bool ShouldIgnoreLink(SearchData const& rxData) const override;
    bool HasEngineFromToRules() const override { return false; }
    NavigationFunctorParams* CreateNFParams() const override;
    void SetNFParams(void const* pBehaviour, NavigationFunctorParams const& rxParams) override;
    void FillNFParams(NavigationFunctorParams& rxParams) const override;
    Tolva_Vector_3 m_xKeepAwayPosition;
    float m_fKeepAwayDistance = 0.0f;
};

// A from-to search whose links cost, on top of their length, how far their
// nearest point to the range centre lies from the range distance. Without a
// destination waypoint the goal is the first waypoint within the range.
class FromToWithRangePathFindFunctor : public FromToPathFindFunctor
{
public:
    static constexpr int kiKind = 12;
    FromToWithRangePathFindFunctor() : FromToPathFindFunctor(kiKind) {}
    bool IsBaseOrDerivativeOf(int iType) const override { return iType == kiKind || FromToPathFindFunctor::IsBaseOrDerivativeOf(iType); }
    bool SetFromToPos(Tolva_Vector_3 const& xFrom, Tolva_AI_NavVertex const* pxTo);
    float EstimateCostToGoal(SearchData const& rxData) const override;
    float CalculateTraversalCost(SearchData const& rxData) const override;
    bool GoalAchieved(SearchData const& rxData) const override;
    bool VerifyInputData() const override;
    bool HasEngineFromToRules() const override { return false; }
    Tolva_Vector_3 m_xRangeCentre;
    float m_fRangeSqd = 0.0f;
};

// Away from a position: the goal is a waypoint at least the target distance
// from the fled position (set by SetFromPos to the start's distance plus the
// distance asked for); links into waypoints nearer to it than the minimum
// distance are not taken.
class AwayFromPathFindFunctor : public AStarFunctor
{
public:
    static constexpr int kiKind = 50;
    AwayFromPathFindFunctor() : AStarFunctor(kiKind) {}
    explicit AwayFromPathFindFunctor(int iType) : AStarFunctor(iType) {}
    bool IsBaseOrDerivativeOf(int iType) const override { return iType == kiKind || AStarFunctor::IsBaseOrDerivativeOf(iType); }
    bool SetFromPos(Tolva_Vector_3 const& xStart, Tolva_Vector_3 const& xFleeFrom, float fDistance);
    float EstimateCostToGoal(SearchData const& rxData) const override;
    bool ShouldIgnoreLink(SearchData const& rxData) const override;
    bool GoalAchieved(SearchData const& rxData) const override;
    void PostSearchProcessing(uint16_t usGoal) override;
    Tolva_Vector_3 GetStartPosition() const override { return m_xStart; }

    Tolva_Vector_3 m_xStart;
    Tolva_Vector_3 m_xFleePosition;
    float m_fTargetDistanceSqd = 0.0f;
    float m_fMinDistanceSqd = 0.0f;
    int m_iPreferredSide = 0; // 1 or 2; 0 none
    bool m_bAway = true;

protected:
    float DistanceSqdFromFlee(Tolva_AI_NavVertex const& rxWaypoint) const;
};

// Never steps to a waypoint nearer to the fled position than the current one.
class AwayFromCombinedPathFindFunctor : public AwayFromPathFindFunctor
{
public:
    static constexpr int kiKind = 51;
    AwayFromCombinedPathFindFunctor() : AwayFromPathFindFunctor(kiKind) {}
    bool IsBaseOrDerivativeOf(int iType) const override { return iType == kiKind || AwayFromPathFindFunctor::IsBaseOrDerivativeOf(iType); }
    bool ShouldIgnoreLink(SearchData const& rxData) const override;
};

// Links leading against the preferred (horizontal) direction cost double.
class AwayFromInDirectionPathFindFunctor : public AwayFromPathFindFunctor
{
public:
    static constexpr int kiKind = 52;
    AwayFromInDirectionPathFindFunctor() : AwayFromPathFindFunctor(kiKind) {}
    bool IsBaseOrDerivativeOf(int iType) const override { return iType == kiKind || AwayFromPathFindFunctor::IsBaseOrDerivativeOf(iType); }
    float CalculateTraversalCost(SearchData const& rxData) const override;
    Tolva_Vector_3 m_xPreferredDirection;
};

// Stays within the range of the range centre.
class AwayFromInRangePathFindFunctor : public AwayFromPathFindFunctor
{
public:
    static constexpr int kiKind = 53;
    AwayFromInRangePathFindFunctor() : AwayFromPathFindFunctor(kiKind) {}
    explicit AwayFromInRangePathFindFunctor(int iType) : AwayFromPathFindFunctor(iType) {}
    bool IsBaseOrDerivativeOf(int iType) const override { return iType == kiKind || AwayFromPathFindFunctor::IsBaseOrDerivativeOf(iType); }
    bool ShouldIgnoreLink(SearchData const& rxData) const override;
    Tolva_Vector_3 m_xRangeCentre;
    float m_fRangeSqd = 0.0f;
};

// Within the centre's range, ends at a waypoint at least the keep range
// from the avoided position; links cost their length plus how far their end
// lies inside the keep range.
class AwayFromKeepAtRangePathFindFunctor : public AwayFromInRangePathFindFunctor
{
public:
    static constexpr int kiKind = 54;
    AwayFromKeepAtRangePathFindFunctor() : AwayFromInRangePathFindFunctor(kiKind) {}
    explicit AwayFromKeepAtRangePathFindFunctor(int iType) : AwayFromInRangePathFindFunctor(iType) {}
    bool IsBaseOrDerivativeOf(int iType) const override { return iType == kiKind || AwayFromInRangePathFindFunctor::IsBaseOrDerivativeOf(iType); }
    float CalculateTraversalCost(SearchData const& rxData) const override;
    bool GoalAchieved(SearchData const& rxData) const override;
    Tolva_Vector_3 m_xAvoidedPosition;
    float m_fKeepRange = 0.0f;
};

// First in, first out from the start waypoint: VisitNode for each waypoint
// reached (the start first), stopping with status 1 when it answers true;
// status 0 when every waypoint within range was visited. A link is not
// followed when ShouldIgnoreLink answers true (by default: it is blocked),
// its waypoint was reached already, or the path distance would pass the range.
class BreadthFirstFunctor : public SearchFunctor
{
public:
    static constexpr int kiKind = 100;
    BreadthFirstFunctor() : SearchFunctor(kiKind) {}
    explicit BreadthFirstFunctor(int iType) : SearchFunctor(iType) {}
    bool IsBaseOrDerivativeOf(int iType) const override { return iType == kiKind || iType == 0; }
    int Start() override;
    int Continue(unsigned int uIterations) override;
    // The start waypoint: the nearest under the functor's test params.
    bool SetStartPosition(Tolva_Vector_3 const& xPosition);
    virtual bool VisitNode(SearchData const& rxData);
    virtual bool ShouldIgnoreLink(SearchData const& rxData) const;
    // When every reachable waypoint was visited: the status to end with.
    virtual int OnExhausted() { return kiStatusFailed; }
    NavigationFunctorParams* CreateNFParams() const override;
    void SetNFParams(void const* pBehaviour, NavigationFunctorParams const& rxParams) override;
    void FillNFParams(NavigationFunctorParams& rxParams) const override;

    float m_fRange = 20.0f;
    uint16_t m_usFoundWaypoint = kusNoWaypoint;
};

// Breadth-first ahead of the start in a horizontal direction: links into
// waypoints behind the start or beyond the maximum squared distance are not
// followed; the first waypoint ahead at least the minimum squared distance
// away is the answer (m_usFoundWaypoint, m_xResultPosition).
class InDirectionFunctor : public BreadthFirstFunctor
{
public:
    static constexpr int kiKind = 101;
    InDirectionFunctor() : BreadthFirstFunctor(kiKind) { m_fRange = 1e30f; }
    explicit InDirectionFunctor(int iType) : BreadthFirstFunctor(iType) { m_fRange = 1e30f; }
    bool IsBaseOrDerivativeOf(int iType) const override { return iType == kiKind || iType == 0; }
    bool VisitNode(SearchData const& rxData) override;
    bool ShouldIgnoreLink(SearchData const& rxData) const override;
    NavigationFunctorParams* CreateNFParams() const override { return NavigationFunctor::CreateNFParams(); }
    void SetNFParams(void const*, NavigationFunctorParams const&) override {}
    void FillNFParams(NavigationFunctorParams&) const override {}

    Tolva_Vector_3 m_xDirection{0.0f, 0.0f, 1.0f};
    float m_fMaxDistanceSqd = 400.0f;
    float m_fMinDistanceSqd = 0.0f;
    Tolva_Vector_3 m_xResultPosition;

protected:
    // Horizontal offset from the start waypoint and whether it lies ahead.
    bool Ahead(Tolva_AI_NavVertex const& rxWaypoint, float& rfDistanceSqd) const;
};

// Visits every waypoint ahead within the search limit and answers the one
// whose squared distance from the start is nearest the ideal.
class InDirectionToIdealFunctor : public InDirectionFunctor
{
public:
    static constexpr int kiKind = 102;
    InDirectionToIdealFunctor() : InDirectionFunctor(kiKind) {}
    bool IsBaseOrDerivativeOf(int iType) const override { return iType == kiKind || InDirectionFunctor::IsBaseOrDerivativeOf(iType); }
    int Start() override;
    bool VisitNode(SearchData const& rxData) override;
    int OnExhausted() override;
    float m_fIdealDistanceSqd = 0.0f;

private:
    float m_fBestError = 0.0f;
};

class PathRefineFunctor : public NavigationFunctor
{
public:
    static constexpr int kiKind = 500;
    explicit PathRefineFunctor(int iType) : NavigationFunctor(iType) {}
    bool IsBaseOrDerivativeOf(int iType) const override { return iType == kiKind || iType == 0; }
    int Refine() { return RunToEnd(); }
    void SetPath(Path* pxPath) { m_pxPath = pxPath; }
    Path* GetPath() const { return m_pxPath; }

protected:
    Path* m_pxPath = nullptr;
    PathElt* m_pxCursor = nullptr;
};

// Pulls each inner point that sits on a waypoint (point flag bit 0 clear)
// towards the middle of its neighbours, keeping it within the waypoint's
// radius less the test params' margin (at least 0.1 m).
class PathSmoothFunctor : public PathRefineFunctor
{
public:
    static constexpr int kiKind = 510;
    PathSmoothFunctor() : PathRefineFunctor(kiKind) {}
    explicit PathSmoothFunctor(int iType) : PathRefineFunctor(iType) {}
    bool IsBaseOrDerivativeOf(int iType) const override { return iType == kiKind || PathRefineFunctor::IsBaseOrDerivativeOf(iType); }
    int Start() override;
    int Continue(unsigned int uIterations) override;

protected:
    void SmoothPoint(PathElt& rxElt) const;
};

// First strips inner points: a point goes when its waypoint and both its
// links may be removed (test params), its neighbours are at most the strip
// limit apart (beyond it only when ShouldStripTarget agrees) and the
// straight line between them stays in waypoint space; then smooths.
class PathStripAndSmoothFunctor : public PathSmoothFunctor
{
public:
    static constexpr int kiKind = 511;
    PathStripAndSmoothFunctor() : PathSmoothFunctor(kiKind) {}
    explicit PathStripAndSmoothFunctor(int iType) : PathSmoothFunctor(iType) {}
    bool IsBaseOrDerivativeOf(int iType) const override { return iType == kiKind || PathSmoothFunctor::IsBaseOrDerivativeOf(iType); }
    int Start() override;
    int Continue(unsigned int uIterations) override;
    virtual bool ShouldStripTarget(PathElt const&) const { return false; }
    float m_fStripLimit = 100.0f;

private:
    bool CanStrip(PathElt const& rxElt) const;
    bool m_bSmoothing = false;
};

// Path queries. Lengths in metres along the points.
float GetPathLength(Path const& rxPath);
// From pxFrom on: the nearest point of the path to xPosition, then fLookAhead
// further along it (rbReachedEnd when the look-ahead ran past the last
// point); ppxElt (when given) receives the point that starts the segment the
// answer lies on. False for an empty path.
bool GetNearestPositionOnPath(PathElt const* pxFrom, Tolva_Vector_3 const& xPosition, float fLookAhead,
                              Tolva_Vector_3& rxOut, bool& rbReachedEnd, PathElt const** ppxElt = nullptr);
// From a position on the segment that starts at pxElt: the length to the
// path's end.
float GetPathLengthAfterFromGuaranteedPathPosition(PathElt const* pxElt, Tolva_Vector_3 const& xPosition);
} // namespace Tolva_Navigation
