/*
 * Runs waypoint searches over the navigation graph in slices, then builds, tidies and measures the
 * resulting paths. Start checks the input, borrows a SearchSpace and seeds it with the start
 * waypoint; Continue spends up to a given number of iterations and returns the status, so one
 * search can span many calls. The A* functors share the Expand loop and differ in their hooks,
 * while the breadth-first ones drain a plain queue. At the goal the parent links in the space
 * become the output path, which has to happen before Finish gives the space back. The smoothing
 * functors edit an existing path in place, and the free functions at the end measure one.
 */
#include "Tolva/Independent/AI/Tolva_Navigation_Functors.h"

#include "Tolva/Independent/AI/Tolva_Navigation_Expand.h"

#include "Tolva/Independent/AI/Tolva_AI_Navigation_System.h"

#include <algorithm>
#include <cmath>

namespace Tolva_Navigation_Functors_Local
{
namespace
{
using Tolva_Navigation::PathElt;

// The point of segment a-b nearest to p.
Tolva_Vector_3 NearestOnSegment(Tolva_Vector_3 const& a, Tolva_Vector_3 const& b, Tolva_Vector_3 const& p)
{
    // Projects p onto the line through a and b, where t is the fraction of the way from a to b.
    // With a at x = 0, b at x = 10 and p at x = 13, t is 130 / 100, clamped to 1, so the result is
    // b.
    Tolva_Vector_3 const xAB = b - a;
    float const fLengthSqd = xAB.MagnitudeSqd();
    // With equal end points the segment is one point, and the division below would be by zero.
    if (fLengthSqd <= 0.0f)
        return a;
    float const t = std::clamp((p - a).Dot(xAB) / fLengthSqd, 0.0f, 1.0f);
    return a + xAB * t;
}

// Whether the straight line between two points stays in waypoint space,
// tested every half metre.
bool LineInWaypointSpace(Tolva_Vector_3 const& a, Tolva_Vector_3 const& b, Tolva_Navigation::TestParams const& rxParams)
{
    float const fLength = (b - a).Magnitude();
    // A line of 3.2 m gives 6 + 1 = 7 steps, so the tests fall at 1/7 to 6/7 of the way. The cap
    // bounds the work: beyond 1000 m the samples lie further apart than half a metre.
    unsigned int const uSteps = static_cast<unsigned int>(std::min(fLength * 2.0f, 2000.0f)) + 1;
    // The two end points are not tested, and a line shorter than half a metre passes without a
    // test.
    for (unsigned int u = 1; u < uSteps; ++u)
    {
        Tolva_Vector_3 const xAt = Tolva_Vector_3::Lerp(a, b, static_cast<float>(u) / static_cast<float>(uSteps));
        if (!Tolva_AI_Navigation_System::PositionIsInWaypointSpace(xAt, rxParams))
            return false;
    }
    return true;
}
} // namespace
} // namespace Tolva_Navigation_Functors_Local

namespace Tolva_Navigation
{
// ---------------------------------------------------------------------------
void SearchSpace::Begin(unsigned int uNumWaypoints, uint32_t uGraphGeneration)
{
    // The arrays only grow, so a space keeps its memory when reused for a smaller graph. New
    // stamps are zero, a value m_uStamp never has once Begin returns.
    if (m_xNodes.size() < uNumWaypoints)
    {
        m_xNodes.resize(uNumWaypoints);
        m_xStamps.resize(uNumWaypoints, 0u);
    }
    // Raising the stamp makes the marks of earlier searches stale without touching each node. When
    // the counter wraps to 0, old marks could match again, so they are wiped and counting restarts
    // at 1.
    if (++m_uStamp == 0)
    {
        std::fill(m_xStamps.begin(), m_xStamps.end(), 0u);
        m_uStamp = 1;
    }
    m_uGraphGeneration = uGraphGeneration;
    m_xHeap.clear();
    m_xQueue.clear();
    m_uQueueHead = 0;
}

// ---------------------------------------------------------------------------
NavigationFunctor::~NavigationFunctor()
{
    // The functor leaves the queue before its members are freed.
    Tolva_AI_Navigation_System::Unqueue(this, -1);
    ReleaseSpace();
    delete m_pxTestParams;
    delete m_pxAPParams;
}

// Derived functors ask for their own kind here; their SetNFParams and FillNFParams check that kind
// before they cast.
NavigationFunctorParams* NavigationFunctor::CreateNFParams() const
{
    return Tolva_AI_Navigation_System::CreateFunctorParams(NavigationFunctorParams::kiKind);
}

void NavigationFunctor::SetNFParams(void const*, NavigationFunctorParams const&) {}

void NavigationFunctor::FillNFParams(NavigationFunctorParams&) const {}

// Takes ownership: the object is deleted by the next call with a different pointer or by the
// destructor, so it must come from new and must not be shared between functors.
void NavigationFunctor::SetTestParams(TestParams* pxParams)
{
    // Passing the current pointer again must not delete the object that is to be kept.
    if (pxParams == m_pxTestParams)
        return;
    delete m_pxTestParams;
    m_pxTestParams = pxParams;
}

// Same ownership rule as SetTestParams.
void NavigationFunctor::SetAPParams(APParams* pxParams)
{
    if (pxParams == m_pxAPParams)
        return;
    delete m_pxAPParams;
    m_pxAPParams = pxParams;
}

// Completes the whole search inside this call. It leaves the queue first, so that a queued run and
// this one do not both drive the functor.
int NavigationFunctor::RunToEnd()
{
    Tolva_AI_Navigation_System::Unqueue(this, -1);
    int iStatus = Start();
    while (iStatus == kiStatusWorking)
        iStatus = Continue(0xFFFFFFFFu);
    return iStatus;
}

// Ends a run with the given status. The search space is gone afterwards, so whatever is needed
// from it, such as the parent chain, must be read before this call.
int NavigationFunctor::Finish(int iStatus)
{
    m_iStatus = iStatus;
    // These are plain tallies: the increments must be atomic but order no other data, so relaxed
    // is enough.
    s_uFinished.fetch_add(1u, std::memory_order_relaxed);
    if (iStatus == kiStatusFailed)
        s_uFailed.fetch_add(1u, std::memory_order_relaxed);
    m_uConnectionGeneration = Tolva_AI_Navigation_System::GetConnectionGeneration();
    ReleaseSpace();
    return iStatus;
}

bool NavigationFunctor::AcquireSpace()
{
    // A functor restarted in mid-search still holds its space; it is reused, and Begin clears the
    // old heap, queue and marks.
    if (!m_pxSpace)
        m_pxSpace = Tolva_AI_Navigation_System::AcquireSearchSpace();
    m_pxSpace->Begin(Tolva_AI_Navigation_System::GetNumWaypoints(), Tolva_AI_Navigation_System::GetGraphGeneration());
    return true;
}

// Also runs with no space held, for instance when Start fails its input check, so
// ReleaseSearchSpace is then handed null.
void NavigationFunctor::ReleaseSpace()
{
    Tolva_AI_Navigation_System::ReleaseSearchSpace(m_pxSpace);
    m_pxSpace = nullptr;
}

// A running search holds waypoint indices, and its arrays were sized for the graph as it was at
// Begin. Once the generation differs these may no longer fit, so the search loops fail instead of
// going on. Holding no space counts as a change too.
bool NavigationFunctor::GraphChanged() const
{
    return !m_pxSpace || m_pxSpace->m_uGraphGeneration != Tolva_AI_Navigation_System::GetGraphGeneration();
}

// ---------------------------------------------------------------------------
bool AStarFunctor::ShouldIgnoreLink(SearchData const& rxData) const { return !GetTestParams().IsValidLink(*rxData.m_pxLink); }

float AStarFunctor::CalculateTraversalCost(SearchData const& rxData) const
{
    // Link costs are stored in hundredths: 250 gives 2.5.
    return static_cast<float>(rxData.m_pxLink->m_usCost100) * 0.01f;
}

// Fails on an empty graph as well, since no index is below a count of 0.
bool AStarFunctor::VerifyInputData() const { return m_usStartWaypoint < Tolva_AI_Navigation_System::GetNumWaypoints(); }

void AStarFunctor::PostSearchProcessing(uint16_t usGoal)
{
    Tolva_Vector_3 const xEnd = Tolva_AI_Navigation_System::GetWaypointStorage()[usGoal].GetPosition();
    BuildPath(usGoal, GetStartPosition(), &xEnd);
}

int AStarFunctor::Start()
{
    m_usGoalWaypoint = kusNoWaypoint;
    if (!VerifyInputData())
        return Finish(kiStatusFailed);
    AcquireSpace();
    SearchNode& rxStart = m_pxSpace->Reach(m_usStartWaypoint);
    SearchData xData;
    // The start is passed as the neighbour because that is the side the estimate hooks read. No
    // current waypoint or link is filled in here, so an EstimateCostToGoal override must not rely
    // on them.
    xData.m_usNeighbour = m_usStartWaypoint;
    xData.m_pxNeighbour = &Tolva_AI_Navigation_System::GetWaypointStorage()[m_usStartWaypoint];
    rxStart.m_fTotal = std::max(0.0f, EstimateCostToGoal(xData));
    m_pxSpace->HeapPush(m_usStartWaypoint);
    m_iStatus = kiStatusWorking;
    return m_iStatus;
}

namespace
{
// The virtual hooks.
struct VirtualHooks
{
    AStarFunctor const& m_rxFunctor;
    bool Ignore(SearchData const& rxData) const { return m_rxFunctor.ShouldIgnoreLink(rxData); }
    float Cost(SearchData const& rxData) const { return m_rxFunctor.CalculateTraversalCost(rxData); }
    float Estimate(SearchData const& rxData) const { return m_rxFunctor.EstimateCostToGoal(rxData); }
    bool Goal(SearchData const& rxData) const { return m_rxFunctor.GoalAchieved(rxData); }
};

// The from-to rules with the engine's test params, as
// FromToPathFindFunctor's hooks and TestParams state them.
struct FromToHooks
{
    // These values are copied when Continue builds the object, so they stay fixed for one slice
    // and are fetched anew for the next.
    uint16_t m_usExcludedLinkFlags;
    uint16_t m_usDestination;
    float m_fWeightFactor;
    // One byte per waypoint, indexed by waypoint number; null counts as weight 0 throughout.
    unsigned char const* m_pucWeights;
    Tolva_Vector_3 m_xTo;
    bool Ignore(SearchData const& rxData) const { return (rxData.m_pxLink->m_usFlags & m_usExcludedLinkFlags) != 0; }
    float Cost(SearchData const& rxData) const
    {
        float const fWeight = m_pucWeights ? static_cast<float>(m_pucWeights[rxData.m_usNeighbour]) : 0.0f;
        // Has to give the same sum as FromToPathFindFunctor::CalculateTraversalCost, or the route
        // would depend on which loop ran. The final 0.0f holds the place of the test params'
        // GetTraversalCost.
        return static_cast<float>(rxData.m_pxLink->m_usCost100) * 0.01f + fWeight * m_fWeightFactor + 0.0f;
    }
    float Estimate(SearchData const& rxData) const { return (rxData.m_pxNeighbour->GetPosition() - m_xTo).Magnitude(); }
    bool Goal(SearchData const& rxData) const { return rxData.m_usCurrent == m_usDestination; }
};
} // namespace

// Sends each rule through the virtual functions, so overrides in derived functors take effect.
int AStarFunctor::Continue(unsigned int uIterations)
{
    VirtualHooks const xHooks{*this};
    return Expand(xHooks, uIterations);
}

// Walks the parent links from the goal back to the start and pushes each point at the front, so
// the list comes out in travel order. A node stores the link by which it was entered, which is put
// on its parent's point, so a point names the link that leaves it. For the route 3, 7, 9 it pushes
// 9, then 7 with the link to 9, then 3 with the link to 7. Needs the search space still held.
void AStarFunctor::BuildPath(uint16_t usGoal, Tolva_Vector_3 const& xFirst, Tolva_Vector_3 const* pxLast)
{
    if (!m_pxOutputPath)
        return;
    m_pxOutputPath->Clear();
    Tolva_AI_NavVertex const* const pxWaypoints = Tolva_AI_Navigation_System::GetWaypointStorage();
    PathPoint xPoint;
    xPoint.m_usWaypoint = usGoal;
    // A null pxLast ends the path on the goal waypoint itself.
    xPoint.m_xPosition = pxLast ? *pxLast : pxWaypoints[usGoal].GetPosition();
    m_pxOutputPath->PushFront(xPoint);
    uint16_t usAt = usGoal;
    // Parents always lead back to the start; the count bounds a damaged chain.
    for (unsigned int uGuard = 0; usAt != m_usStartWaypoint && uGuard < Tolva_AI_Navigation_System::GetNumWaypoints(); ++uGuard)
    {
        SearchNode const& rxNode = m_pxSpace->m_xNodes[usAt];
        xPoint.m_usWaypoint = rxNode.m_usParent;
        xPoint.m_ucLink = rxNode.m_ucLink;
        xPoint.m_xPosition = pxWaypoints[rxNode.m_usParent].GetPosition();
        m_pxOutputPath->PushFront(xPoint);
        usAt = rxNode.m_usParent;
    }
    // The walk adds nothing in this case, and with a single point the last line of this method
    // would overwrite the end position with xFirst.
    if (usGoal == m_usStartWaypoint)
    {
        // Start and end on one waypoint: two points on it.
        xPoint.m_usWaypoint = usGoal;
        xPoint.m_ucLink = kucNoLink;
        m_pxOutputPath->PushFront(xPoint);
    }
    // The head exists, because the goal was pushed above. Its waypoint and link stay; only the
    // position changes to the real start.
    m_pxOutputPath->GetHead()->m_xData.m_xPosition = xFirst;
}

// ---------------------------------------------------------------------------
bool FromToPathFindFunctor::SetFromToPos(Tolva_Vector_3 const& xFrom, Tolva_Vector_3 const& xTo)
{
    // The lookups below use the test params, so these have to be set before this call.
    TestParams const& rxParams = GetTestParams();
    m_xFrom = xFrom;
    m_xTo = xTo;
    m_usStartWaypoint = Tolva_AI_Navigation_System::GetNearestWaypointID(xFrom, rxParams);
    m_usDestWaypoint = Tolva_AI_Navigation_System::GetNearestWaypointID(xTo, rxParams);
    // Works on the member and not on xTo, because EstimateCostToGoal and the last path point both
    // read m_xTo.
    if (m_usDestWaypoint != kusNoWaypoint && rxParams.m_bResolveDestination)
        Tolva_AI_Navigation_System::ResolveToValidPosition(m_xTo, rxParams, m_usDestWaypoint);
    return m_usStartWaypoint != kusNoWaypoint && m_usDestWaypoint != kusNoWaypoint;
}

// Takes the waypoints as given, without lookup or resolving. An index out of range shows up only
// in Start, where VerifyInputData makes the search fail.
void FromToPathFindFunctor::SetFromToPosAndWPID(Tolva_Vector_3 const& xFrom, uint16_t usFrom, Tolva_Vector_3 const& xTo,
                                                uint16_t usTo)
{
    m_xFrom = xFrom;
    m_xTo = xTo;
    m_usStartWaypoint = usFrom;
    m_usDestWaypoint = usTo;
}

bool FromToPathFindFunctor::VerifyInputData() const
{
    return AStarFunctor::VerifyInputData() && m_usDestWaypoint < Tolva_AI_Navigation_System::GetNumWaypoints();
}

float FromToPathFindFunctor::EstimateCostToGoal(SearchData const& rxData) const
{
    // A* is sure of the cheapest route only while the estimate does not exceed the true remaining
    // cost, and Expand does not reopen closed nodes. Changing the scale of link costs therefore
    // means looking at this distance too.
    return (rxData.m_pxNeighbour->GetPosition() - m_xTo).Magnitude();
}

float FromToPathFindFunctor::CalculateTraversalCost(SearchData const& rxData) const
{
    // The weight is that of the waypoint being entered. A link of 4.0 into a waypoint of weight 10
    // with factor 0.5 costs 4 + 5 = 9, before the test params add their share.
    float const fWeight = static_cast<float>(Tolva_AI_Navigation_System::GetWaypointWeight(rxData.m_usNeighbour));
    return static_cast<float>(rxData.m_pxLink->m_usCost100) * 0.01f +
           fWeight * Tolva_AI_Navigation_System::GetWaypointWeightFactor() + GetTestParams().GetTraversalCost(*rxData.m_pxLink);
}

int FromToPathFindFunctor::Continue(unsigned int uIterations)
{
    TestParams const& rxParams = GetTestParams();
    // The inlined rules never call the virtual hooks, so they may run only when neither the
    // functor nor its test params replace them. A subclass that overrides a hook must not report
    // engine rules, or its override would be skipped.
    if (!HasEngineFromToRules() || !rxParams.HasEngineLinkRules())
        return AStarFunctor::Continue(uIterations);
    // Filled by position, so the order must follow the fields of FromToHooks.
    FromToHooks const xHooks{rxParams.m_usExcludedLinkFlags, m_usDestWaypoint, Tolva_AI_Navigation_System::GetWaypointWeightFactor(),
                             Tolva_AI_Navigation_System::GetWaypointWeights(), m_xTo};
    return Expand(xHooks, uIterations);
}

void FromToPathFindFunctor::PostSearchProcessing(uint16_t usGoal) { BuildPath(usGoal, m_xFrom, &m_xTo); }

NavigationFunctorParams* FromToPathFindFunctor::CreateNFParams() const
{
    return Tolva_AI_Navigation_System::CreateFunctorParams(FromToNFParams::kiKind);
}

// ---------------------------------------------------------------------------
bool FromToCombinedPathFindFunctor::ShouldIgnoreLink(SearchData const& rxData) const
{
    if (FromToPathFindFunctor::ShouldIgnoreLink(rxData))
        return true;
    float const fDistanceSqd = (rxData.m_pxNeighbour->GetPosition() - m_xKeepAwayPosition).MagnitudeSqd();
    // The destination is exempt, so it can be entered even inside the keep-away distance. With a
    // distance of 5, a waypoint 4 away is refused (16 < 25) and one exactly 5 away is allowed; a
    // distance of 0 refuses none.
    return fDistanceSqd < m_fKeepAwayDistance * m_fKeepAwayDistance && rxData.m_usNeighbour != m_usDestWaypoint;
}

NavigationFunctorParams* FromToCombinedPathFindFunctor::CreateNFParams() const
{
    return Tolva_AI_Navigation_System::CreateFunctorParams(FromToCombinedNFParams::kiKind);
}

void FromToCombinedPathFindFunctor::SetNFParams(void const*, NavigationFunctorParams const& rxParams)
{
    // Params of an unrelated kind are skipped silently, since the cast below would not be valid
    // for them.
    if (!rxParams.IsBaseOrDerivativeOf(FromToCombinedNFParams::kiKind))
        return;
    auto const& rxCombined = static_cast<FromToCombinedNFParams const&>(rxParams);
    m_xKeepAwayPosition = rxCombined.m_xKeepAwayPosition;
    m_fKeepAwayDistance = rxCombined.m_fKeepAwayDistance;
}

void FromToCombinedPathFindFunctor::FillNFParams(NavigationFunctorParams& rxParams) const
{
    if (!rxParams.IsBaseOrDerivativeOf(FromToCombinedNFParams::kiKind))
        return;
    auto& rxCombined = static_cast<FromToCombinedNFParams&>(rxParams);
    rxCombined.m_xKeepAwayPosition = m_xKeepAwayPosition;
    rxCombined.m_fKeepAwayDistance = m_fKeepAwayDistance;
}

// ---------------------------------------------------------------------------
bool FromToWithRangePathFindFunctor::SetFromToPos(Tolva_Vector_3 const& xFrom, Tolva_AI_NavVertex const* pxTo)
{
    m_xFrom = xFrom;
    m_usStartWaypoint = Tolva_AI_Navigation_System::GetNearestWaypointID(xFrom, GetTestParams());
    // Without a destination waypoint, being within range of the centre becomes the goal.
    // kusNoWaypoint is the switch that VerifyInputData, EstimateCostToGoal and GoalAchieved test.
    m_usDestWaypoint = pxTo ? pxTo->GetID() : kusNoWaypoint;
    // Reads m_xRangeCentre, so the centre has to be set before this call.
    m_xTo = pxTo && m_usDestWaypoint != kusNoWaypoint ? pxTo->GetPosition() : m_xRangeCentre;
    return m_usStartWaypoint != kusNoWaypoint;
}

bool FromToWithRangePathFindFunctor::VerifyInputData() const
{
    // Unlike the base class, this accepts a missing destination, as the range then serves as the
    // goal.
    return AStarFunctor::VerifyInputData() &&
           (m_usDestWaypoint == kusNoWaypoint || m_usDestWaypoint < Tolva_AI_Navigation_System::GetNumWaypoints());
}

float FromToWithRangePathFindFunctor::EstimateCostToGoal(SearchData const& rxData) const
{
    if (m_usDestWaypoint != kusNoWaypoint)
        return FromToPathFindFunctor::EstimateCostToGoal(rxData);
    // Estimates the way to the edge of the range, and 0 inside it: 30 m from the centre with a
    // squared range of 100 gives 30 - 10 = 20.
    float const fDistance = (rxData.m_pxNeighbour->GetPosition() - m_xRangeCentre).Magnitude();
    return std::max(0.0f, fDistance - std::sqrt(std::max(0.0f, m_fRangeSqd)));
}

float FromToWithRangePathFindFunctor::CalculateTraversalCost(SearchData const& rxData) const
{
    Tolva_Vector_3 const xNearest =
        Tolva_Navigation_Functors_Local::NearestOnSegment(rxData.m_pxCurrent->GetPosition(), rxData.m_pxNeighbour->GetPosition(), m_xRangeCentre);
    // Favours links that run along the circle at range distance. With a range of 10, a link whose
    // nearest point is 7 from the centre costs 3 extra, and one that comes no nearer than 14 costs
    // 4 extra.
    float const fOff = std::fabs((xNearest - m_xRangeCentre).Magnitude() - std::sqrt(std::max(0.0f, m_fRangeSqd)));
    return FromToPathFindFunctor::CalculateTraversalCost(rxData) + fOff;
}

bool FromToWithRangePathFindFunctor::GoalAchieved(SearchData const& rxData) const
{
    if (m_usDestWaypoint != kusNoWaypoint)
        return rxData.m_usCurrent == m_usDestWaypoint;
    return (rxData.m_pxCurrent->GetPosition() - m_xRangeCentre).MagnitudeSqd() <= m_fRangeSqd;
}

// ---------------------------------------------------------------------------
bool AwayFromPathFindFunctor::SetFromPos(Tolva_Vector_3 const& xStart, Tolva_Vector_3 const& xFleeFrom, float fDistance)
{
    m_xStart = xStart;
    m_xFleePosition = xFleeFrom;
    // The target is a distance from the flee position, not from the start: starting 6 m away and
    // asking for 10 more gives 16 m, stored as 256. A negative fDistance counts as 0.
    float const fTarget = (xStart - xFleeFrom).Magnitude() + std::max(0.0f, fDistance);
    // No waypoint could meet an infinite target, and the search would cover all it can reach; with
    // 0 the start waypoint already satisfies GoalAchieved.
    m_fTargetDistanceSqd = std::isfinite(fTarget) ? fTarget * fTarget : 0.0f;
    m_usStartWaypoint = Tolva_AI_Navigation_System::GetNearestWaypointID(xStart, GetTestParams());
    return m_usStartWaypoint != kusNoWaypoint;
}

float AwayFromPathFindFunctor::DistanceSqdFromFlee(Tolva_AI_NavVertex const& rxWaypoint) const
{
    return (rxWaypoint.GetPosition() - m_xFleePosition).MagnitudeSqd();
}

float AwayFromPathFindFunctor::EstimateCostToGoal(SearchData const& rxData) const
{
    // Takes roots first so that the result is a length like the link costs. A target of 256 and a
    // neighbour at squared distance 81 leave 16 - 9 = 7.
    return std::max(0.0f, std::sqrt(m_fTargetDistanceSqd) - std::sqrt(DistanceSqdFromFlee(*rxData.m_pxNeighbour)));
}

bool AwayFromPathFindFunctor::ShouldIgnoreLink(SearchData const& rxData) const
{
    // Only waypoints being entered are tested, so a start inside the minimum distance can still be
    // left.
    return AStarFunctor::ShouldIgnoreLink(rxData) || DistanceSqdFromFlee(*rxData.m_pxNeighbour) < m_fMinDistanceSqd;
}

bool AwayFromPathFindFunctor::GoalAchieved(SearchData const& rxData) const
{
    return DistanceSqdFromFlee(*rxData.m_pxCurrent) >= m_fTargetDistanceSqd;
}

// Fleeing has no requested end position, so the path stops on the waypoint reached.
void AwayFromPathFindFunctor::PostSearchProcessing(uint16_t usGoal) { BuildPath(usGoal, m_xStart, nullptr); }

bool AwayFromCombinedPathFindFunctor::ShouldIgnoreLink(SearchData const& rxData) const
{
    // No step may lead nearer to the flee position; one that keeps the distance is allowed. Routes
    // that must first approach it are thus ruled out.
    return AwayFromPathFindFunctor::ShouldIgnoreLink(rxData) ||
           DistanceSqdFromFlee(*rxData.m_pxNeighbour) < DistanceSqdFromFlee(*rxData.m_pxCurrent);
}

float AwayFromInDirectionPathFindFunctor::CalculateTraversalCost(SearchData const& rxData) const
{
    Tolva_Vector_3 xStep = rxData.m_pxNeighbour->GetPosition() - rxData.m_pxCurrent->GetPosition();
    xStep.y = 0.0f;
    float const fCost = AwayFromPathFindFunctor::CalculateTraversalCost(rxData);
    // A step against the preferred direction costs double. A sideways step has a dot product of 0
    // and keeps its price, as does each step when the direction is zero.
    return xStep.Dot(m_xPreferredDirection) < 0.0f ? fCost * 2.0f : fCost;
}

bool AwayFromInRangePathFindFunctor::ShouldIgnoreLink(SearchData const& rxData) const
{
    return AwayFromPathFindFunctor::ShouldIgnoreLink(rxData) ||
           (rxData.m_pxNeighbour->GetPosition() - m_xRangeCentre).MagnitudeSqd() > m_fRangeSqd;
}

float AwayFromKeepAtRangePathFindFunctor::CalculateTraversalCost(SearchData const& rxData) const
{
    float const fDistance = (rxData.m_pxNeighbour->GetPosition() - m_xAvoidedPosition).Magnitude();
    // The surcharge is the shortfall from the keep range: with a range of 8, a neighbour 5 from
    // the avoided position adds 3, and one at 8 or more adds nothing.
    return AwayFromInRangePathFindFunctor::CalculateTraversalCost(rxData) + std::max(0.0f, m_fKeepRange - fDistance);
}

bool AwayFromKeepAtRangePathFindFunctor::GoalAchieved(SearchData const& rxData) const
{
    return AwayFromInRangePathFindFunctor::GoalAchieved(rxData) &&
           (rxData.m_pxCurrent->GetPosition() - m_xAvoidedPosition).MagnitudeSqd() >= m_fKeepRange * m_fKeepRange;
}

// ---------------------------------------------------------------------------
bool BreadthFirstFunctor::SetStartPosition(Tolva_Vector_3 const& xPosition)
{
    m_usStartWaypoint = Tolva_AI_Navigation_System::GetNearestWaypointID(xPosition, GetTestParams());
    return m_usStartWaypoint != kusNoWaypoint;
}

// Accepts no waypoint, so the search floods all that range and links allow and then ends through
// OnExhausted.
bool BreadthFirstFunctor::VisitNode(SearchData const&) { return false; }

bool BreadthFirstFunctor::ShouldIgnoreLink(SearchData const& rxData) const
{
    // Only the blocked flag counts here; the link rules of the test params are not consulted.
    return (rxData.m_pxLink->m_usFlags & kusLinkBlocked) != 0;
}

int BreadthFirstFunctor::Start()
{
    // Cleared before the check, so a failed start leaves no earlier result behind.
    // InDirectionToIdealFunctor also reads this value as "no candidate yet".
    m_usFoundWaypoint = kusNoWaypoint;
    if (m_usStartWaypoint >= Tolva_AI_Navigation_System::GetNumWaypoints())
        return Finish(kiStatusFailed);
    AcquireSpace();
    m_pxSpace->Reach(m_usStartWaypoint);
    m_pxSpace->m_xQueue.push_back(m_usStartWaypoint);
    m_iStatus = kiStatusWorking;
    return m_iStatus;
}

int BreadthFirstFunctor::Continue(unsigned int uIterations)
{
    if (m_iStatus != kiStatusWorking)
        return m_iStatus;
    if (GraphChanged())
        return Finish(kiStatusFailed);
    SearchSpace& rxSpace = *m_pxSpace;
    Tolva_AI_NavVertex const* const pxWaypoints = Tolva_AI_Navigation_System::GetWaypointStorage();
    unsigned int const uNumWaypoints = Tolva_AI_Navigation_System::GetNumWaypoints();
    for (unsigned int uDone = 0; uDone < uIterations; ++uDone)
    {
        // Running dry is not a failure in itself: OnExhausted chooses the status, so a functor
        // that compares all candidates can still succeed.
        if (rxSpace.m_uQueueHead >= rxSpace.m_xQueue.size())
            return Finish(OnExhausted());
        // The head index moves on and nothing is erased, so the place in the queue carries over to
        // the next call.
        uint16_t const usAt = rxSpace.m_xQueue[rxSpace.m_uQueueHead++];
        SearchNode const& rxNode = rxSpace.m_xNodes[usAt];
        SearchData xData;
        xData.m_usCurrent = usAt;
        xData.m_pxCurrent = &pxWaypoints[usAt];
        xData.m_pxNode = &rxNode;
        if (VisitNode(xData))
        {
            m_usFoundWaypoint = usAt;
            return Finish(kiStatusDone);
        }
        Tolva_AI_NavVertex const& rxCurrent = pxWaypoints[usAt];
        for (unsigned int uLink = 0; uLink < rxCurrent.m_ucNumConnections; ++uLink)
        {
            Tolva_AI_NavConnection const& rxLink = rxCurrent.m_pxConnections[uLink];
            uint16_t const usTo = rxLink.m_usTarget;
            // A waypoint is marked when queued, so it is queued at most once and the first
            // accepted route to it stands. Its m_fPathDistance is the length of that route, not
            // necessarily the shortest.
            if (usTo >= uNumWaypoints || rxSpace.IsReached(usTo))
                continue;
            xData.m_pxLink = &rxLink;
            xData.m_ucLink = static_cast<uint8_t>(uLink);
            xData.m_usNeighbour = usTo;
            xData.m_pxNeighbour = &pxWaypoints[usTo];
            float const fDistance = rxNode.m_fPathDistance + (pxWaypoints[usTo].GetPosition() - rxCurrent.GetPosition()).Magnitude();
            // The range limits the distance travelled, not the straight line: with a range of 20,
            // a step of 6 after 15 is dropped. The target stays unreached, so another link may
            // still bring it in.
            if (fDistance > m_fRange || ShouldIgnoreLink(xData))
                continue;
            SearchNode& rxTo = rxSpace.Reach(usTo);
            rxTo.m_fPathDistance = fDistance;
            rxTo.m_usParent = usAt;
            rxTo.m_ucLink = static_cast<uint8_t>(uLink);
            rxSpace.m_xQueue.push_back(usTo);
        }
    }
    return m_iStatus;
}

NavigationFunctorParams* BreadthFirstFunctor::CreateNFParams() const
{
    return Tolva_AI_Navigation_System::CreateFunctorParams(BreadthFirstNFParams::kiKind);
}

void BreadthFirstFunctor::SetNFParams(void const*, NavigationFunctorParams const& rxParams)
{
    if (rxParams.IsBaseOrDerivativeOf(BreadthFirstNFParams::kiKind))
        m_fRange = static_cast<BreadthFirstNFParams const&>(rxParams).m_fRange;
}

void BreadthFirstFunctor::FillNFParams(NavigationFunctorParams& rxParams) const
{
    if (rxParams.IsBaseOrDerivativeOf(BreadthFirstNFParams::kiKind))
        static_cast<BreadthFirstNFParams&>(rxParams).m_fRange = m_fRange;
}

// ---------------------------------------------------------------------------
bool InDirectionFunctor::Ahead(Tolva_AI_NavVertex const& rxWaypoint, float& rfDistanceSqd) const
{
    // Measures from the start waypoint, not from the position given to SetStartPosition.
    // m_usStartWaypoint is used as an index, so it must be valid by now.
    Tolva_Vector_3 const xStart = Tolva_AI_Navigation_System::GetWaypointStorage()[m_usStartWaypoint].GetPosition();
    Tolva_Vector_3 xOffset = rxWaypoint.GetPosition() - xStart;
    xOffset.y = 0.0f;
    rfDistanceSqd = xOffset.MagnitudeSqd();
    // Only the sign matters, so the direction need not have unit length. A waypoint exactly
    // sideways is not ahead.
    return xOffset.x * m_xDirection.x + xOffset.z * m_xDirection.z > 0.0f;
}

bool InDirectionFunctor::ShouldIgnoreLink(SearchData const& rxData) const
{
    if (BreadthFirstFunctor::ShouldIgnoreLink(rxData))
        return true;
    float fDistanceSqd = 0.0f;
    // Waypoints behind the start are not queued, so a route that first has to lead back is not
    // found.
    bool const bAhead = Ahead(*rxData.m_pxNeighbour, fDistanceSqd);
    // Waypoints beside the start (a zero offset) may still lead ahead.
    return fDistanceSqd > m_fMaxDistanceSqd || (!bAhead && fDistanceSqd > 0.0f);
}

bool InDirectionFunctor::VisitNode(SearchData const& rxData)
{
    float fDistanceSqd = 0.0f;
    // Takes the first match in breadth-first order, which need not be the nearest. The start
    // waypoint has a zero offset and so is never the result.
    if (!Ahead(*rxData.m_pxCurrent, fDistanceSqd) || fDistanceSqd < m_fMinDistanceSqd)
        return false;
    if (!GetTestParams().IsValidWaypoint(*rxData.m_pxCurrent))
        return false;
    m_xResultPosition = rxData.m_pxCurrent->GetPosition();
    return true;
}

int InDirectionToIdealFunctor::Start()
{
    // The 0 is no limit for the first candidate: VisitNode tests m_usFoundWaypoint first, and the
    // base Start clears that.
    m_fBestError = 0.0f;
    return InDirectionFunctor::Start();
}

bool InDirectionToIdealFunctor::VisitNode(SearchData const& rxData)
{
    float fDistanceSqd = 0.0f;
    if (!Ahead(*rxData.m_pxCurrent, fDistanceSqd) || !GetTestParams().IsValidWaypoint(*rxData.m_pxCurrent))
        return false;
    // Compares squared distances, which favours the near side. For an ideal of 10 m (100), a
    // waypoint at 8 m is off by 36 and one at 12 m by 44, so the first wins though both miss by 2
    // m.
    float const fError = std::fabs(fDistanceSqd - m_fIdealDistanceSqd);
    if (m_usFoundWaypoint == kusNoWaypoint || fError < m_fBestError)
    {
        m_usFoundWaypoint = rxData.m_usCurrent;
        m_fBestError = fError;
        m_xResultPosition = rxData.m_pxCurrent->GetPosition();
    }
    // Never stops the search, so the remaining waypoints are compared as well.
    return false;
}

int InDirectionToIdealFunctor::OnExhausted() { return m_usFoundWaypoint != kusNoWaypoint ? kiStatusDone : kiStatusFailed; }

// ---------------------------------------------------------------------------
void PathSmoothFunctor::SmoothPoint(PathElt& rxElt) const
{
    PathPoint& rxPoint = rxElt.m_xData;
    Tolva_AI_NavVertex const* pxWaypoint = Tolva_AI_Navigation_System::GetWaypoint(rxPoint.m_usWaypoint);
    // The path's end points must stay where they are; points without a waypoint have no radius to
    // move in, and the lowest flag bit pins a point.
    if (!rxElt.m_pPrev || !rxElt.m_pNext || !pxWaypoint || (rxPoint.m_ucFlags & 1u))
        return;
    // The walk goes from head to tail, so the previous point is already smoothed and the next is
    // not; another order would give another path.
    Tolva_Vector_3 const xMid = (rxElt.m_pPrev->m_xData.m_xPosition + rxElt.m_pNext->m_xData.m_xPosition) * 0.5f;
    Tolva_Vector_3 const xCentre = pxWaypoint->GetPosition();
    // The floor keeps the reach positive: radius 0.5 with margin 0.6 gives 0.1, where -0.1 would
    // flip the offset to the other side.
    float const fReach = std::max(0.1f, pxWaypoint->GetRadius() - GetTestParams().m_fRadiusMargin);
    Tolva_Vector_3 xOffset = xMid - xCentre;
    xOffset.y = 0.0f;
    float const fLength = xOffset.Magnitude();
    // Pulls the point back onto the circle: an offset of 5 with a reach of 2 is scaled by 0.4. As
    // the reach is above zero, a zero length never gets to the division.
    if (fLength > fReach)
        xOffset *= fReach / fLength;
    rxPoint.m_xPosition = xCentre + xOffset;
}

int PathSmoothFunctor::Start()
{
    if (!m_pxPath)
        return Finish(kiStatusFailed);
    // The cursor points into the path between Continue calls, so the path must outlive the run and
    // the element under the cursor must not be removed from outside. An empty path gives null and
    // ends as done.
    m_pxCursor = m_pxPath->GetHead();
    m_iStatus = kiStatusWorking;
    return m_iStatus;
}

int PathSmoothFunctor::Continue(unsigned int uIterations)
{
    if (m_iStatus != kiStatusWorking)
        return m_iStatus;
    for (unsigned int uDone = 0; uDone < uIterations; ++uDone)
    {
        if (!m_pxCursor)
            return Finish(kiStatusDone);
        SmoothPoint(*m_pxCursor);
        m_pxCursor = m_pxCursor->m_pNext;
    }
    return m_iStatus;
}

int PathStripAndSmoothFunctor::Start()
{
    m_bSmoothing = false;
    if (!m_pxPath)
        return Finish(kiStatusFailed);
    // The head is never a candidate for stripping. A path of one point or none gives null, which
    // sends Continue on to smoothing.
    m_pxCursor = m_pxPath->GetHead() ? m_pxPath->GetHead()->m_pNext : nullptr;
    m_iStatus = kiStatusWorking;
    return m_iStatus;
}

bool PathStripAndSmoothFunctor::CanStrip(PathElt const& rxElt) const
{
    // A point may go only if it has both neighbours, the rules for it and its links permit, and
    // the direct line between the neighbours holds. The line test samples many positions, so it
    // comes last.
    if (!rxElt.m_pPrev || !rxElt.m_pNext)
        return false;
    TestParams const& rxParams = GetTestParams();
    PathPoint const& rxPrev = rxElt.m_pPrev->m_xData;
    PathPoint const& rxPoint = rxElt.m_xData;
    Tolva_AI_NavVertex const* pxWaypoint = Tolva_AI_Navigation_System::GetWaypoint(rxPoint.m_usWaypoint);
    if (pxWaypoint && !rxParams.IsWaypointValidForRemoval(*pxWaypoint))
        return false;
    // The previous point may no longer be a direct neighbour once points between have been
    // stripped. A missing link has no removal rule to check.
    Tolva_AI_NavConnection const* pxIn = Tolva_AI_Navigation_System::GetWaypointLink(rxPrev.m_usWaypoint, rxPoint.m_usWaypoint);
    Tolva_AI_NavConnection const* pxOut =
        Tolva_AI_Navigation_System::GetWaypointLink(rxPoint.m_usWaypoint, rxElt.m_pNext->m_xData.m_usWaypoint);
    if ((pxIn && !rxParams.IsLinkValidForRemoval(*pxIn)) || (pxOut && !rxParams.IsLinkValidForRemoval(*pxOut)))
        return false;
    Tolva_Vector_3 const& a = rxPrev.m_xPosition;
    Tolva_Vector_3 const& b = rxElt.m_pNext->m_xData.m_xPosition;
    // The previous point stays put while points after it are stripped, so the gap grows and this
    // limit also bounds a run of removals. With a limit of 10, a gap of 12 keeps the point unless
    // ShouldStripTarget says otherwise.
    if ((b - a).MagnitudeSqd() > m_fStripLimit * m_fStripLimit && !ShouldStripTarget(rxElt))
        return false;
    return Tolva_Navigation_Functors_Local::LineInWaypointSpace(a, b, rxParams);
}

int PathStripAndSmoothFunctor::Continue(unsigned int uIterations)
{
    if (m_iStatus != kiStatusWorking)
        return m_iStatus;
    for (unsigned int uDone = 0; uDone < uIterations; ++uDone)
    {
        // Smoothing gets what is left of the budget: after 30 of 100 iterations, the switch
        // included, it receives 70.
        if (m_bSmoothing)
            return PathSmoothFunctor::Continue(uIterations - uDone);
        // Stopping at the tail keeps the last point, and smoothing then starts over from the head.
        if (!m_pxCursor || !m_pxCursor->m_pNext)
        {
            m_bSmoothing = true;
            m_pxCursor = m_pxPath->GetHead();
            continue;
        }
        // Fetched first, because the cursor's element must not be read after Remove.
        PathElt* pxNext = m_pxCursor->m_pNext;
        if (CanStrip(*m_pxCursor))
            m_pxPath->Remove(m_pxCursor);
        m_pxCursor = pxNext;
    }
    return m_iStatus;
}

// ---------------------------------------------------------------------------
float GetPathLength(Path const& rxPath)
{
    // A path of one point or none has length 0.
    float fLength = 0.0f;
    for (PathElt const* pxElt = rxPath.GetHead(); pxElt && pxElt->m_pNext; pxElt = pxElt->m_pNext)
        fLength += (pxElt->m_pNext->m_xData.m_xPosition - pxElt->m_xData.m_xPosition).Magnitude();
    return fLength;
}

bool GetNearestPositionOnPath(PathElt const* pxFrom, Tolva_Vector_3 const& xPosition, float fLookAhead, Tolva_Vector_3& rxOut,
                              bool& rbReachedEnd, PathElt const** ppxElt)
{
    // Set on each call, whereas rxOut and ppxElt are written only when the result is true.
    rbReachedEnd = false;
    if (!pxFrom)
        return false;
    PathElt const* pxBest = pxFrom;
    Tolva_Vector_3 xBest = pxFrom->m_xData.m_xPosition;
    float fBestSqd = (xBest - xPosition).MagnitudeSqd();
    for (PathElt const* pxElt = pxFrom; pxElt->m_pNext; pxElt = pxElt->m_pNext)
    {
        Tolva_Vector_3 const xOn = Tolva_Navigation_Functors_Local::NearestOnSegment(pxElt->m_xData.m_xPosition,
                                                                                    pxElt->m_pNext->m_xData.m_xPosition, xPosition);
        float const fSqd = (xOn - xPosition).MagnitudeSqd();
        // On a tie the earlier segment wins, so where the path crosses itself, or at a shared
        // corner, the result does not skip ahead.
        if (fSqd < fBestSqd)
        {
            fBestSqd = fSqd;
            xBest = xOn;
            pxBest = pxElt;
        }
    }
    // A negative or non-finite look-ahead counts as 0, which also keeps the loop below finite.
    float fLeft = std::isfinite(fLookAhead) ? std::max(0.0f, fLookAhead) : 0.0f;
    while (fLeft > 0.0f)
    {
        if (!pxBest->m_pNext)
        {
            rbReachedEnd = true;
            break;
        }
        Tolva_Vector_3 const xEnd = pxBest->m_pNext->m_xData.m_xPosition;
        float const fToEnd = (xEnd - xBest).Magnitude();
        // With 5 to go and 3 left on this segment, the corner is taken and 2 remain; if the next
        // segment is 8 long, the point ends 2 / 8 of the way along it.
        if (fToEnd > fLeft)
        {
            xBest = xBest + (xEnd - xBest) * (fLeft / fToEnd);
            break;
        }
        fLeft -= fToEnd;
        xBest = xEnd;
        pxBest = pxBest->m_pNext;
    }
    // Covers a start on the last element and a look-ahead that runs out exactly at the end.
    if (!pxBest->m_pNext)
        rbReachedEnd = true;
    rxOut = xBest;
    if (ppxElt)
        *ppxElt = pxBest;
    return true;
}

float GetPathLengthAfterFromGuaranteedPathPosition(PathElt const* pxElt, Tolva_Vector_3 const& xPosition)
{
    if (!pxElt)
        return 0.0f;
    if (!pxElt->m_pNext)
        return 0.0f;
    // The position is taken to lie on the segment that begins at pxElt, like the pair
    // GetNearestPositionOnPath hands out. The first piece runs from there to the segment's end,
    // and whole segments follow.
    float fLength = (pxElt->m_pNext->m_xData.m_xPosition - xPosition).Magnitude();
    for (PathElt const* pxAt = pxElt->m_pNext; pxAt->m_pNext; pxAt = pxAt->m_pNext)
        fLength += (pxAt->m_pNext->m_xData.m_xPosition - pxAt->m_xData.m_xPosition).Magnitude();
    return fLength;
}
} // namespace Tolva_Navigation
