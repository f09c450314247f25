/*
 * Keeps the level's waypoint graph in static storage, answers position queries on it and runs
 * path-finding functors over several frames. TakeWaypoints replaces the whole graph together with
 * the sections read beforehand by the two chunk readers. A functor is created in a pool block,
 * gets its first slice in StartAsynch, and is queued if it is still working; UpdateThis then
 * continues it until it finishes, and DestroyNavigationFunctor withdraws it and returns the block.
 * One recursive lock covers the pool, the free search spaces and the queue, while graph queries
 * take no lock. Functors need Initialise first.
 */
#include "Tolva/Independent/AI/Tolva_AI_Navigation_System.h"

#include "Tolva/Independent/AI/Tolva_AI_LOFData.h"
#include "Tolva/Independent/AI/Tolva_Navigation_Functors.h"
#include "Tolva/Independent/Collections/Tolva_ResizingMempool.h"
#include "Tolva/Independent/Core/Maths/Tolva_StaticBVH_Creator.h"
#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <algorithm>
#include <cmath>
#include <mutex>

namespace Tolva_AI_Navigation_System_Local
{
namespace
{
// The functor pool, the free search spaces and the asynchronous queue are
// shared by brains updating on worker threads and the main thread's frame
// step. Recursive: a functor's slice may withdraw others, and starting one
// takes a search space.
std::recursive_mutex& WorkLock()
{
    static std::recursive_mutex s_xLock;
    return s_xLock;
}

// Shows the live graph to the tree builder. An item's number is its waypoint index, so what the
// tree reports later can index the storage directly.
struct WaypointBoxes
{
    unsigned int GetItemCount() const { return Tolva_AI_Navigation_System::GetNumWaypoints(); }
    Tolva_Bounding_Box GetItemBox(unsigned int uItem) const
    {
        Tolva_AI_NavVertex const& rxWaypoint = Tolva_AI_Navigation_System::GetWaypointStorage()[uItem];
        // The radius is stored in hundredths: 250 is 2.5. It is used on all three axes, so the box
        // is a cube about the position.
        float const fRadius = static_cast<float>(rxWaypoint.m_usRadius100) / 100.0f;
        float const* pf = rxWaypoint.m_afPosition;
        return Tolva_Bounding_Box(pf[0] - fRadius, pf[0] + fRadius, pf[1] - fRadius, pf[1] + fRadius, pf[2] - fRadius,
                                  pf[2] + fRadius);
    }
};

// The waypoint is tested as an upright cylinder: distance on the ground within the radius, edge
// included, and height within the tolerance. Waypoints right above one another are told apart by
// that tolerance alone.
bool Contains(Tolva_AI_NavVertex const& rxWaypoint, Tolva_Vector_3 const& xPosition, Tolva_Navigation::TestParams const& rxParams)
{
    float const fX = xPosition.x - rxWaypoint.m_afPosition[0];
    float const fZ = xPosition.z - rxWaypoint.m_afPosition[2];
    float const fRadius = rxWaypoint.GetRadius();
    return fX * fX + fZ * fZ <= fRadius * fRadius &&
           std::fabs(xPosition.y - rxWaypoint.m_afPosition[1]) <= rxParams.m_fVerticalTolerance;
}

// Calls rxVisit(index) for every waypoint whose box meets the params' query
// box about the position (every waypoint when the graph has no tree).
template <class Visit>
void ForEachInQueryBox(Tolva_Vector_3 const& xPosition, Tolva_Navigation::TestParams const& rxParams, Visit&& rxVisit)
{
    unsigned int const uCount = Tolva_AI_Navigation_System::GetNumWaypoints();
    Tolva_StaticBVH const& rxTree = Tolva_AI_Navigation_System::GetWaypointTree();
    // A tree that names items past the waypoint count does not match this graph and is passed over
    // as well. The plain scan applies no box, so a visitor must test the position itself, as
    // FindNearest does.
    if (rxTree.IsEmpty() || rxTree.GetItemEnd() > uCount)
    {
        for (unsigned int u = 0; u < uCount; ++u)
            rxVisit(u);
        return;
    }
    Tolva_Vector_3 const& h = rxParams.m_xQueryHalfSize;
    Tolva_Bounding_Box const xBox(xPosition.x - h.x, xPosition.x + h.x, xPosition.y - h.y, xPosition.y + h.y, xPosition.z - h.z,
                                  xPosition.z + h.z);
    rxTree.TestAABB(xBox, [&](unsigned int uItem) {
        if (uItem < uCount)
            rxVisit(uItem);
    });
}

// The nearest valid waypoint in the query box (whose position lies in it),
// containing the position when bContaining.
uint16_t FindNearest(Tolva_Vector_3 const& xPosition, Tolva_Navigation::TestParams const& rxParams, bool bContaining)
{
    if (!Tolva_IsFinite(xPosition) || !Tolva_AI_Navigation_System::AreWaypointsValid())
        return 0xFFFF;
    Tolva_Vector_3 const& h = rxParams.m_xQueryHalfSize;
    uint16_t usBest = 0xFFFF;
    float fBestSqd = 0.0f;
    ForEachInQueryBox(xPosition, rxParams, [&](unsigned int u) {
        Tolva_AI_NavVertex const& rxWaypoint = Tolva_AI_Navigation_System::GetWaypointStorage()[u];
        // The tree compares boxes, this compares positions: with a half size of 5, a waypoint of
        // radius 3 standing 7 away along one axis meets the query box but is refused.
        Tolva_Vector_3 const xOffset = rxWaypoint.GetPosition() - xPosition;
        // Written to refuse a waypoint whose stored position is not a number.
        if (!(std::fabs(xOffset.x) <= h.x && std::fabs(xOffset.y) <= h.y && std::fabs(xOffset.z) <= h.z))
            return;
        float const fSqd = xOffset.MagnitudeSqd();
        // Ties go to the lower index, whatever order the tree reports.
        if (usBest != 0xFFFF && (fSqd > fBestSqd || (fSqd == fBestSqd && u > usBest)))
            return;
        if ((bContaining && !Contains(rxWaypoint, xPosition, rxParams)) || !rxParams.IsValidWaypoint(rxWaypoint))
            return;
        usBest = static_cast<uint16_t>(u);
        fBestSqd = fSqd;
    });
    return usBest;
}

char const* const s_apszConnectionFlags[] = {"Blocked", nullptr};

// The engine's own parameter records by type; null for a type it does not know.
Tolva_Navigation::NavigationFunctorParams* CreateEngineFunctorParams(int iType)
{
    using namespace Tolva_Navigation;
    switch (iType)
    {
    case NavigationFunctorParams::kiKind:
        return new NavigationFunctorParams();
    case FromToNFParams::kiKind:
        return new FromToNFParams();
    case FromToCombinedNFParams::kiKind:
        return new FromToCombinedNFParams();
    case BreadthFirstNFParams::kiKind:
        return new BreadthFirstNFParams();
    default:
        return nullptr;
    }
}
} // namespace
} // namespace Tolva_AI_Navigation_System_Local

uint16_t Tolva_AI_NavVertex::GetID() const
{
    // A vertex stores no index; it is worked out from its address in the live storage. A copy on
    // the stack, or a vertex of a graph not taken yet, therefore answers 0xFFFF.
    Tolva_AI_NavVertex const* const pxFirst = Tolva_AI_Navigation_System::GetWaypointStorage();
    if (!pxFirst || this < pxFirst || this >= pxFirst + Tolva_AI_Navigation_System::GetNumWaypoints())
        return 0xFFFF;
    return static_cast<uint16_t>(this - pxFirst);
}

Tolva_AI_NavVertex const* Tolva_AI_NavVertex::GetLinkedWaypoint(unsigned int uLink) const
{
    if (uLink >= m_ucNumConnections || !m_pxConnections)
        return nullptr;
    return Tolva_AI_Navigation_System::GetWaypoint(m_pxConnections[uLink].m_usTarget);
}

Tolva_AI_Navigation_System::~Tolva_AI_Navigation_System() = default;

void Tolva_AI_Navigation_System::Initialise()
{
    if (s_pxThis)
        return;
    // If no system is made, s_pxThis stays null: functors cannot be created then, but the static
    // graph can still be used.
    s_pxThis = Project_CreateSystem();
    if (s_pxThis)
        s_pxThis->InitialiseThis();
}

void Tolva_AI_Navigation_System::DropMarkupData()
{
    DropLOFData();
    s_xGS2WaypointData.Clear();
}

void Tolva_AI_Navigation_System::TakeLOFData(Tolva_AI_LOFData&& rxData)
{
    // The object is kept from one load to the next and only its content replaced. If it cannot be
    // allocated, the data is dropped and s_pxLOFData stays null.
    if (!s_pxLOFData)
        s_pxLOFData = new (std::nothrow) Tolva_AI_LOFData();
    if (s_pxLOFData)
        *s_pxLOFData = std::move(rxData);
}

void Tolva_AI_Navigation_System::DropLOFData()
{
    delete s_pxLOFData;
    s_pxLOFData = nullptr;
}

void Tolva_AI_Navigation_System::Test_Reset()
{
    Reset();
    s_fWaypointWeightFactor = 1.0f;
    s_fMaxFloorHeightMetric = 0.5f;
}

void Tolva_AI_Navigation_System::Reset()
{
    if (s_pxThis)
        s_pxThis->ResetThis();
    else
    {
        // The static graph can exist without a system object, for instance when Initialise was
        // never called, so it is emptied here directly.
        s_xAsynchSearches.clear();
        TakeWaypoints(nullptr, 0, nullptr, 0, nullptr, Tolva_StaticBVH());
        s_fMaxWaypointRadius = 0.0f;
    }
    DropMarkupData();
}

void Tolva_AI_Navigation_System::Shutdown()
{
    if (!s_pxThis)
    {
        Reset();
        return;
    }
    // The order matters: ResetThis empties the queue and the graph first, and only then does
    // ShutdownThis free the pool that queued functors live in. s_pxThis is nulled last, which
    // tells ReleaseSearchSpace to delete spaces from then on.
    s_pxThis->ResetThis();
    DropMarkupData();
    s_pxThis->ShutdownThis();
    delete s_pxThis;
    s_pxThis = nullptr;
}

void Tolva_AI_Navigation_System::Update()
{
    if (s_pxThis)
        s_pxThis->UpdateThis();
}

void Tolva_AI_Navigation_System::InitialiseThis()
{
    // The block size is fixed here for the life of the pool, so the size list must already cover
    // each functor type the system can make.
    if (!s_pxFunctorPool)
        s_pxFunctorPool = new Tolva_ResizingMempool(kuFunctorsPerPoolBlock, DetermineLargestNavigationFunctorSize());
}

void Tolva_AI_Navigation_System::ResetThis()
{
    std::lock_guard<std::recursive_mutex> const xLock(Tolva_AI_Navigation_System_Local::WorkLock());
    // Queued functors belong to their callers; they are only withdrawn (the
    // graph they search goes now).
    s_xAsynchSearches.clear();
    TakeWaypoints(nullptr, 0, nullptr, 0, nullptr, Tolva_StaticBVH());
    s_fMaxWaypointRadius = 0.0f;
}

void Tolva_AI_Navigation_System::UpdateThis()
{
    std::lock_guard<std::recursive_mutex> const xLock(Tolva_AI_Navigation_System_Local::WorkLock());
    // Each queued functor gets its slice in queue order; a functor finishing
    // (or withdrawn by another's hook) leaves the list.
    for (std::size_t u = 0; u < s_xAsynchSearches.size();)
    {
        // A copy, because Continue may queue or withdraw functors and so move the vector's
        // storage. The size is read again each round, so a functor queued from within a slice goes
        // to the end and still gets a turn in this call.
        AsynchEntry const xEntry = s_xAsynchSearches[u];
        int const iStatus = xEntry.m_pxFunctor->Continue(xEntry.m_uBudget);
        // If the functor withdrew itself, slot u already holds its successor and u must stay. With
        // A, B, C queued and B leaving during its slice, slot 1 holds C, which runs next.
        if (u < s_xAsynchSearches.size() && s_xAsynchSearches[u].m_pxFunctor == xEntry.m_pxFunctor)
        {
            if (iStatus != Tolva_Navigation::kiStatusWorking)
                s_xAsynchSearches.erase(s_xAsynchSearches.begin() + static_cast<std::ptrdiff_t>(u));
            else
                ++u;
        }
    }
}

void Tolva_AI_Navigation_System::ShutdownThis()
{
    // Functors still out are the callers' to destroy; their memory goes with
    // the pool, so none may be used after shut-down.
    delete s_pxFunctorPool;
    s_pxFunctorPool = nullptr;
    // Only spaces handed back are in this list; one still in use is deleted by ReleaseSearchSpace
    // once s_pxThis is null.
    for (Tolva_Navigation::SearchSpace* pxSpace : s_xFreeSearchSpaces)
        delete pxSpace;
    s_xFreeSearchSpaces.clear();
}

char const* const* Tolva_AI_Navigation_System::GetAIConnectionFlagStrings() const
{
    return Tolva_AI_Navigation_System_Local::s_apszConnectionFlags;
}

Tolva_Navigation::NavigationFunctorParams* Tolva_AI_Navigation_System::CreateNavigationFunctorParams(int iType)
{
    return Tolva_AI_Navigation_System_Local::CreateEngineFunctorParams(iType);
}

Tolva_Navigation::NavigationFunctorParams* Tolva_AI_Navigation_System::CreateFunctorParams(int iType)
{
    return s_pxThis ? s_pxThis->CreateNavigationFunctorParams(iType)
                    : Tolva_AI_Navigation_System_Local::CreateEngineFunctorParams(iType);
}

void Tolva_AI_Navigation_System::DestroyNavigationFunctorParams(Tolva_Navigation::NavigationFunctorParams* pxParams)
{
    delete pxParams;
}

unsigned int Tolva_AI_Navigation_System::DetermineLargestNavigationFunctorSize() const
{
    using namespace Tolva_Navigation;
    // Each type that CreateNavigationFunctorHere builds must be listed, because the pool's blocks
    // are only as big as the largest entry.
    std::size_t const auSizes[] = {
        sizeof(FromToPathFindFunctor), sizeof(FromToCombinedPathFindFunctor), sizeof(FromToWithRangePathFindFunctor),
        sizeof(AwayFromPathFindFunctor), sizeof(AwayFromCombinedPathFindFunctor), sizeof(AwayFromInDirectionPathFindFunctor),
        sizeof(AwayFromInRangePathFindFunctor), sizeof(AwayFromKeepAtRangePathFindFunctor), sizeof(BreadthFirstFunctor),
        sizeof(InDirectionFunctor), sizeof(InDirectionToIdealFunctor), sizeof(PathSmoothFunctor),
        sizeof(PathStripAndSmoothFunctor)};
    return static_cast<unsigned int>(*std::max_element(std::begin(auSizes), std::end(auSizes)));
}

bool Tolva_AI_Navigation_System::FitsFunctorBlock(unsigned int uSize)
{
    if (s_pxFunctorPool && uSize <= s_pxFunctorPool->GetSizeOfElement())
        return true;
    Tolva_CommandConsole::Printf("Navigation: a functor of %u bytes does not fit the functor pool's blocks; not created", uSize);
    return false;
}

Tolva_Navigation::NavigationFunctor* Tolva_AI_Navigation_System::CreateNavigationFunctorHere(int iType, void* pBlock)
{
    using namespace Tolva_Navigation;
    // An unknown type gives null and leaves the block with the caller, who has to return it to the
    // pool.
    switch (iType)
    {
    case 10: return ConstructInBlock<FromToPathFindFunctor>(pBlock);
    case 11: return ConstructInBlock<FromToCombinedPathFindFunctor>(pBlock);
    case 12: return ConstructInBlock<FromToWithRangePathFindFunctor>(pBlock);
    case 50: return ConstructInBlock<AwayFromPathFindFunctor>(pBlock);
    case 51: return ConstructInBlock<AwayFromCombinedPathFindFunctor>(pBlock);
    case 52: return ConstructInBlock<AwayFromInDirectionPathFindFunctor>(pBlock);
    case 53: return ConstructInBlock<AwayFromInRangePathFindFunctor>(pBlock);
    case 54: return ConstructInBlock<AwayFromKeepAtRangePathFindFunctor>(pBlock);
    case 100: return ConstructInBlock<BreadthFirstFunctor>(pBlock);
    case 101: return ConstructInBlock<InDirectionFunctor>(pBlock);
    case 102: return ConstructInBlock<InDirectionToIdealFunctor>(pBlock);
    case 510: return ConstructInBlock<PathSmoothFunctor>(pBlock);
    case 511: return ConstructInBlock<PathStripAndSmoothFunctor>(pBlock);
    default: return nullptr;
    }
}

Tolva_Navigation::NavigationFunctor* Tolva_AI_Navigation_System::CreateNavigationFunctor(int iType)
{
    std::lock_guard<std::recursive_mutex> const xLock(Tolva_AI_Navigation_System_Local::WorkLock());
    if (!s_pxThis || !s_pxFunctorPool)
        return nullptr;
    void* pBlock = s_pxFunctorPool->Allocate();
    if (!pBlock)
        return nullptr;
    Tolva_Navigation::NavigationFunctor* pxFunctor = s_pxThis->CreateNavigationFunctorHere(iType, pBlock);
    // Returns the block when nothing was built in it; otherwise each failed request would use one
    // up for good.
    if (!pxFunctor)
        s_pxFunctorPool->Deallocate(pBlock);
    return pxFunctor;
}

void Tolva_AI_Navigation_System::DestroyNavigationFunctor(Tolva_Navigation::NavigationFunctor* pxFunctor)
{
    std::lock_guard<std::recursive_mutex> const xLock(Tolva_AI_Navigation_System_Local::WorkLock());
    if (!pxFunctor)
        return;
    // Withdrawn before its memory goes: a queued functor is never run after.
    Unqueue(pxFunctor, -1);
    // The functor lives in a pool block, so its destructor is called by hand and the block
    // returned; delete would pass pool memory to the heap.
    pxFunctor->~NavigationFunctor();
    if (s_pxFunctorPool)
        s_pxFunctorPool->Deallocate(pxFunctor);
}

// Adds nothing to the queue: it only answers whether the functor may be added. The kind is
// ignored, so a functor waiting as a search cannot also be started as a refinement. StartAsynch
// calls it with the lock held.
bool Tolva_AI_Navigation_System::Queue(int, Tolva_Navigation::NavigationFunctor* pxFunctor)
{
    for (AsynchEntry const& rxEntry : s_xAsynchSearches)
        if (rxEntry.m_pxFunctor == pxFunctor)
        {
            Tolva_CommandConsole::Printf("Navigation: a functor already queued was queued again; refused");
            return false;
        }
    return true;
}

// The functor stays the caller's. Its start and first slice run on the calling thread with the
// lock held, so a short job can finish here and is then not queued. One that is already queued is
// not started over; its current status is returned.
int Tolva_AI_Navigation_System::StartAsynch(int iKind, Tolva_Navigation::NavigationFunctor* pxFunctor)
{
    std::lock_guard<std::recursive_mutex> const xLock(Tolva_AI_Navigation_System_Local::WorkLock());
    if (!pxFunctor)
        return Tolva_Navigation::kiStatusFailed;
    if (!Queue(iKind, pxFunctor))
        return pxFunctor->GetStatus();
    int iStatus = pxFunctor->Start();
    if (iStatus == Tolva_Navigation::kiStatusWorking)
        iStatus = pxFunctor->Continue(kuFirstSliceIterations);
    if (iStatus == Tolva_Navigation::kiStatusWorking)
        s_xAsynchSearches.push_back({iKind, kuSliceIterations, pxFunctor});
    return iStatus;
}

// Kind 0 marks searches and kind 1 refinements; the list queries and stop calls below tell them
// apart by these numbers.
int Tolva_AI_Navigation_System::AsynchSearchWaypoints(Tolva_Navigation::SearchFunctor* pxFunctor)
{
    return StartAsynch(0, pxFunctor);
}

int Tolva_AI_Navigation_System::AsynchRefineRoute(Tolva_Navigation::PathRefineFunctor* pxFunctor)
{
    return StartAsynch(1, pxFunctor);
}

namespace Tolva_AI_Navigation_System_Local
{
namespace
{
bool IsQueued(Tolva_Navigation::NavigationFunctor const* pxFunctor, int iKind)
{
    std::lock_guard<std::recursive_mutex> const xLock(Tolva_AI_Navigation_System_Local::WorkLock());
    for (Tolva_AI_Navigation_System::AsynchEntry const& rxEntry : Tolva_AI_Navigation_System::GetAsynchSearches())
        if (rxEntry.m_pxFunctor == pxFunctor && rxEntry.m_iKind == iKind)
            return true;
    return false;
}
} // namespace
} // namespace Tolva_AI_Navigation_System_Local

bool Tolva_AI_Navigation_System::IsFunctorInAsynchSearchList(Tolva_Navigation::NavigationFunctor const* pxFunctor)
{
    return Tolva_AI_Navigation_System_Local::IsQueued(pxFunctor, 0);
}

bool Tolva_AI_Navigation_System::IsFunctorInAsynchRefineList(Tolva_Navigation::NavigationFunctor const* pxFunctor)
{
    return Tolva_AI_Navigation_System_Local::IsQueued(pxFunctor, 1);
}

void Tolva_AI_Navigation_System::AsynchStopSearchingWaypoints(Tolva_Navigation::NavigationFunctor const* pxFunctor)
{
    Unqueue(pxFunctor, 0);
}

void Tolva_AI_Navigation_System::AsynchStopRefiningRoute(Tolva_Navigation::NavigationFunctor const* pxFunctor)
{
    Unqueue(pxFunctor, 1);
}

// A negative iKind matches both kinds, as DestroyNavigationFunctor needs. The pointer is compared
// and not followed. The lock being recursive, a functor may call this from within its own slice,
// which UpdateThis allows for.
void Tolva_AI_Navigation_System::Unqueue(Tolva_Navigation::NavigationFunctor const* pxFunctor, int iKind)
{
    std::lock_guard<std::recursive_mutex> const xLock(Tolva_AI_Navigation_System_Local::WorkLock());
    std::erase_if(s_xAsynchSearches, [&](AsynchEntry const& rxEntry) {
        return rxEntry.m_pxFunctor == pxFunctor && (iKind < 0 || rxEntry.m_iKind == iKind);
    });
}

Tolva_Navigation::SearchSpace* Tolva_AI_Navigation_System::AcquireSearchSpace()
{
    std::lock_guard<std::recursive_mutex> const xLock(Tolva_AI_Navigation_System_Local::WorkLock());
    // A new space is made only when none is free, so the stock grows to the most in use at once. A
    // reused one is handed out as its last user left it: nothing is cleared here.
    if (s_xFreeSearchSpaces.empty())
        return new Tolva_Navigation::SearchSpace();
    Tolva_Navigation::SearchSpace* pxSpace = s_xFreeSearchSpaces.back();
    s_xFreeSearchSpaces.pop_back();
    return pxSpace;
}

void Tolva_AI_Navigation_System::ReleaseSearchSpace(Tolva_Navigation::SearchSpace* pxSpace)
{
    std::lock_guard<std::recursive_mutex> const xLock(Tolva_AI_Navigation_System_Local::WorkLock());
    if (!pxSpace)
        return;
    // With no system, no ShutdownThis is due to free the list, so the space is deleted at once.
    if (s_pxThis)
        s_xFreeSearchSpaces.push_back(pxSpace);
    else
        delete pxSpace;
}

// ---------------------------------------------------------------------------
uint16_t Tolva_AI_Navigation_System::GetNearestWaypointID(Tolva_Vector_3 const& xPosition, Tolva_Navigation::TestParams const& rxParams)
{
    return Tolva_AI_Navigation_System_Local::FindNearest(xPosition, rxParams, false);
}

Tolva_AI_NavVertex const* Tolva_AI_Navigation_System::GetNearestWaypoint(Tolva_Vector_3 const& xPosition,
                                                                         Tolva_Navigation::TestParams const& rxParams)
{
    return GetWaypoint(GetNearestWaypointID(xPosition, rxParams));
}

uint16_t Tolva_AI_Navigation_System::GetNearestWaypointIDThatAlsoContainsPosition(Tolva_Vector_3 const& xPosition, unsigned int uHint,
                                                                                  Tolva_Navigation::TestParams const& rxParams)
{
    if (!Tolva_IsFinite(xPosition))
        return 0xFFFF;
    Tolva_AI_NavVertex const* pxHint = GetWaypoint(uHint);
    // A valid hint that still contains the position wins even if another waypoint's centre is
    // nearer. This saves the query and keeps the answer steady where waypoints overlap.
    if (pxHint && Tolva_AI_Navigation_System_Local::Contains(*pxHint, xPosition, rxParams) && rxParams.IsValidWaypoint(*pxHint))
        return static_cast<uint16_t>(uHint);
    uint16_t const usContaining = Tolva_AI_Navigation_System_Local::FindNearest(xPosition, rxParams, true);
    // With the fallback refused, 0xFFFF tells the caller that no valid waypoint was found to
    // contain the position; otherwise the nearest one in the query box is taken, though the
    // position lies outside it.
    if (usContaining != 0xFFFF || rxParams.m_bRefuseNearestFallback)
        return usContaining;
    return GetNearestWaypointID(xPosition, rxParams);
}

// Follows a moving position cheaply: the known waypoint and those it links to are tried first, and
// the query over the graph runs only when no valid one of them contains the position.
void Tolva_AI_Navigation_System::UpdateNearestWaypointID(Tolva_Vector_3 const& xPosition, uint16_t& rusWaypoint,
                                                         Tolva_Navigation::TestParams const& rxParams)
{
    using Tolva_AI_Navigation_System_Local::Contains;
    Tolva_AI_NavVertex const* pxKnown = GetWaypoint(rusWaypoint);
    if (pxKnown && Tolva_IsFinite(xPosition))
    {
        uint16_t usBest = 0xFFFF;
        float fBestSqd = 0.0f;
        bool bContained = false;
        auto const Consider = [&](Tolva_AI_NavVertex const& rxWaypoint) {
            if (!rxParams.IsValidWaypoint(rxWaypoint))
                return;
            bContained = bContained || Contains(rxWaypoint, xPosition, rxParams);
            float const fSqd = (rxWaypoint.GetPosition() - xPosition).MagnitudeSqd();
            if (usBest == 0xFFFF || fSqd < fBestSqd)
            {
                usBest = rxWaypoint.GetID();
                fBestSqd = fSqd;
            }
        };
        Consider(*pxKnown);
        for (unsigned int u = 0; u < pxKnown->m_ucNumConnections; ++u)
            if (Tolva_AI_NavVertex const* pxLinked = pxKnown->GetLinkedWaypoint(u))
                Consider(*pxLinked);
        // Containment by any candidate is enough, but the nearest centre is returned. If the known
        // waypoint is 4 away with radius 5 and a linked one 3 away with radius 2, the linked one
        // is taken.
        if (bContained)
        {
            rusWaypoint = usBest;
            return;
        }
    }
    rusWaypoint = GetNearestWaypointID(xPosition, rxParams);
}

bool Tolva_AI_Navigation_System::PositionIsInWaypointSpace(Tolva_Vector_3 const& xPosition, Tolva_Navigation::TestParams const& rxParams)
{
    return Tolva_AI_Navigation_System_Local::FindNearest(xPosition, rxParams, true) != 0xFFFF;
}

bool Tolva_AI_Navigation_System::ResolveToValidPosition(Tolva_Vector_3& rxPosition, Tolva_Navigation::TestParams const& rxParams,
                                                        unsigned int uHint)
{
    if (!Tolva_IsFinite(rxPosition))
        return false;
    Tolva_AI_NavVertex const* pxWaypoint = GetWaypoint(uHint);
    // A valid hint is used however far away the position is, so the result may be pulled a long
    // way towards it. Without one, a containing waypoint is preferred to the nearest.
    if (!pxWaypoint || !rxParams.IsValidWaypoint(*pxWaypoint))
    {
        uint16_t usWaypoint = Tolva_AI_Navigation_System_Local::FindNearest(rxPosition, rxParams, true);
        if (usWaypoint == 0xFFFF)
            usWaypoint = GetNearestWaypointID(rxPosition, rxParams);
        pxWaypoint = GetWaypoint(usWaypoint);
    }
    if (!pxWaypoint)
        return false;
    Tolva_Vector_3 const xCentre = pxWaypoint->GetPosition();
    // The margin keeps the result off the edge; the floor of 0.1 keeps the reach positive when the
    // margin exceeds the radius, and so fLength is never 0 in the division below.
    float const fReach = std::max(0.1f, pxWaypoint->GetRadius() - rxParams.m_fRadiusMargin);
    Tolva_Vector_3 xOffset = rxPosition - xCentre;
    xOffset.y = 0.0f;
    float const fLength = xOffset.Magnitude();
    // Radius 2 and margin 0.5 give a reach of 1.5. An offset of (3, 0, 4) has length 5 and is
    // scaled by 0.3 to (0.9, 0, 1.2).
    if (fLength > fReach)
        xOffset *= fReach / fLength;
    // The offset's height was zeroed, so the result takes the waypoint's height, not the one
    // passed in.
    rxPosition = xCentre + xOffset;
    return true;
}

bool Tolva_AI_Navigation_System::AtPosition(Tolva_Vector_3 const& xPosition, Tolva_Vector_3 const& xTarget,
                                            Tolva_Navigation::APParams const& rxParams)
{
    if (!Tolva_IsFinite(xPosition) || !Tolva_IsFinite(xTarget))
        return false;
    float const fX = xPosition.x - xTarget.x;
    float const fZ = xPosition.z - xTarget.z;
    return fX * fX + fZ * fZ <= rxParams.m_fHorizontalRange * rxParams.m_fHorizontalRange &&
           std::fabs(xPosition.y - xTarget.y) <= rxParams.m_fVerticalRange;
}

// Looks one way only: a link from uTo back to uFrom is not found here. The pointer is into the
// live storage and dies with the next TakeWaypoints.
Tolva_AI_NavConnection* Tolva_AI_Navigation_System::GetWaypointLink(unsigned int uFrom, unsigned int uTo)
{
    if (uFrom >= s_usNumWaypoints || uTo >= s_usNumWaypoints)
        return nullptr;
    Tolva_AI_NavVertex const& rxFrom = s_pxWaypointStorage[uFrom];
    for (unsigned int u = 0; u < rxFrom.m_ucNumConnections; ++u)
        if (rxFrom.m_pxConnections[u].m_usTarget == uTo)
            return &rxFrom.m_pxConnections[u];
    return nullptr;
}

namespace Tolva_AI_Navigation_System_Local
{
namespace
{
// The connection's index in the storage, or -1 (always without block counts).
long long ConnectionSlot(Tolva_AI_NavConnection_Index const& rxIndex, uint16_t const* pusConnectionBlocks)
{
    Tolva_AI_NavVertex const* pxWaypoint = Tolva_AI_Navigation_System::GetWaypoint(rxIndex.m_usWaypoint);
    if (!pxWaypoint || rxIndex.m_usConnection >= pxWaypoint->m_ucNumConnections || !pxWaypoint->m_pxConnections ||
        !pusConnectionBlocks)
        return -1;
    // The block counts run parallel to the whole connection storage. A waypoint whose connections
    // begin at 40 has its connection 2 at slot 42.
    return (pxWaypoint->m_pxConnections - Tolva_AI_Navigation_System::GetNavConnectionStorage()) + rxIndex.m_usConnection;
}
} // namespace
} // namespace Tolva_AI_Navigation_System_Local

// Blocks are counted, so several callers can block the same connection: after two blocks and one
// unblock the count is 1 and the flag stays. Flag and generation change only when the count leaves
// or reaches 0.
bool Tolva_AI_Navigation_System::MarkConnectionAsBlocked(Tolva_AI_NavConnection_Index const& rxIndex, bool bBlocked)
{
    long long const iSlot = Tolva_AI_Navigation_System_Local::ConnectionSlot(rxIndex, s_pusConnectionBlocks);
    if (iSlot < 0 || static_cast<unsigned long long>(iSlot) >= s_uNumConnections)
        return false;
    uint16_t& rusCount = s_pusConnectionBlocks[iSlot];
    Tolva_AI_NavConnection& rxLink = s_pxNavConnectionStorage[iSlot];
    if (bBlocked)
    {
        // Refused so that the count cannot wrap to 0 and forget the blocks still held.
        if (rusCount == kusMaxBlocks)
        {
            Tolva_CommandConsole::Printf("Navigation: connection %u of waypoint %u holds the most blocks there can be; refused",
                                         rxIndex.m_usConnection, rxIndex.m_usWaypoint);
            return false;
        }
        if (rusCount++ == 0)
        {
            rxLink.m_usFlags |= Tolva_Navigation::kusLinkBlocked;
            ++s_uConnectionGeneration;
        }
        return true;
    }
    // One unblock too many is answered with true and changes nothing; the count would otherwise
    // wrap to 65535.
    if (rusCount == 0)
        return true;
    if (--rusCount == 0)
    {
        rxLink.m_usFlags &= static_cast<uint16_t>(~Tolva_Navigation::kusLinkBlocked);
        ++s_uConnectionGeneration;
    }
    return true;
}

uint16_t Tolva_AI_Navigation_System::GetConnectionBlockCount(Tolva_AI_NavConnection_Index const& rxIndex)
{
    long long const iSlot = Tolva_AI_Navigation_System_Local::ConnectionSlot(rxIndex, s_pusConnectionBlocks);
    if (iSlot < 0 || static_cast<unsigned long long>(iSlot) >= s_uNumConnections)
        return 0;
    return s_pusConnectionBlocks[iSlot];
}

void Tolva_AI_Navigation_System::AddWaypointWeight(unsigned int uWaypoint, unsigned int uAmount)
{
    if (uWaypoint >= s_usNumWaypoints || !s_pucWaypointWeights)
        return;
    // The amount is capped before the sum so a huge value cannot wrap, and the result stops at
    // 255: 250 plus 10 is 255, and removing 10 later leaves 245.
    unsigned int const uSum = s_pucWaypointWeights[uWaypoint] + std::min(uAmount, 255u);
    s_pucWaypointWeights[uWaypoint] = static_cast<unsigned char>(std::min(uSum, 255u));
}

void Tolva_AI_Navigation_System::RemoveWaypointWeight(unsigned int uWaypoint, unsigned int uAmount)
{
    if (uWaypoint >= s_usNumWaypoints || !s_pucWaypointWeights)
        return;
    unsigned int const uWeight = s_pucWaypointWeights[uWaypoint];
    s_pucWaypointWeights[uWaypoint] = static_cast<unsigned char>(uAmount >= uWeight ? 0u : uWeight - uAmount);
}

void Tolva_AI_Navigation_System::ResetWaypointWeight(unsigned int uWaypoint)
{
    if (uWaypoint < s_usNumWaypoints && s_pucWaypointWeights)
        s_pucWaypointWeights[uWaypoint] = 0;
}

// Goes to the pending list, so the live points stay until TakeWaypoints swaps them in. It must
// therefore run before the graph it belongs to is taken.
bool Tolva_AI_Navigation_System::ReadUDWDataFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    return Tolva_AI_NavigationSections::ReadUserWaypoints(rxStream, s_xPendingUserWaypoints);
}

bool Tolva_AI_Navigation_System::ReadWPLDataFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    return Tolva_AI_NavigationSections::ReadLanes(rxStream, s_xPendingWaypointLanes);
}

void Tolva_AI_Navigation_System::CreateWaypointTree()
{
    s_xWaypointTree.Reset();
    if (!s_usNumWaypoints)
        return;
    Tolva_AI_Navigation_System_Local::WaypointBoxes xBoxes;
    // The constructor does the whole build. The boxes read the live storage, so the graph must
    // have been installed before.
    Tolva_StaticBVH_Creator xBuild(s_xWaypointTree, xBoxes, false);
}

void Tolva_AI_Navigation_System::TakeWaypoints(Tolva_AI_NavVertex* pxWaypoints, uint16_t usNumWaypoints,
                                               Tolva_AI_NavConnection* pxConnections, unsigned int uNumConnections,
                                               unsigned char* pucWeights, Tolva_StaticBVH const& rxTree)
{
    // The arrays become the system's own and are freed here at the next call, so they must come
    // from new[] and must not be the ones already held.
    delete[] s_pxWaypointStorage;
    delete[] s_pxNavConnectionStorage;
    delete[] s_pucWaypointWeights;
    delete[] s_pusConnectionBlocks;
    // The parentheses zero the counts: a new graph starts with no blocks recorded.
    s_pusConnectionBlocks = uNumConnections ? new uint16_t[uNumConnections]() : nullptr;
    ++s_uGraphGeneration;
    s_pxWaypointStorage = pxWaypoints;
    s_pxNavConnectionStorage = pxConnections;
    s_pucWaypointWeights = pucWeights;
    s_usNumWaypoints = usNumWaypoints;
    s_uNumConnections = uNumConnections;
    s_bWaypointsValid = usNumWaypoints > 0;
    s_xWaypointTree = rxTree;
    // The sections read with this graph (none when it was not loaded from a
    // chunk that had them).
    s_xUserWaypoints.swap(s_xPendingUserWaypoints);
    // After the swap this holds the former graph's points; clearing keeps them from being attached
    // to the next graph.
    s_xPendingUserWaypoints.clear();
    s_xWaypointLanes = std::move(s_xPendingWaypointLanes);
    s_xPendingWaypointLanes.Clear();
    // Checked only now because the lane reader does not know the waypoint count. A single bad
    // index drops all the lanes; the user-defined waypoints stay.
    if (!Tolva_AI_NavigationSections::LanesFitGraph(s_xWaypointLanes, usNumWaypoints))
    {
        Tolva_CommandConsole::Printf("Navigation: a waypoint lane names a waypoint past the graph; lanes dropped");
        s_xWaypointLanes.Clear();
    }
}
