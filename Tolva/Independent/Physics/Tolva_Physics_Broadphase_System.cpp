#include "Tolva/Independent/Physics/Tolva_Physics_Broadphase_System.h"

#include "Tolva/Independent/Physics/Tolva_Physics_Ragdoll.h"

#include "Tolva/Independent/Core/Maths/Tolva_OBB.h"
#include "Tolva/Independent/Core/Threads/Tolva_ReaderGate.h"
#include "Tolva/Independent/Core/Threads/Tolva_Task.h"
#include "Tolva/Independent/Core/Threads/Tolva_Task_System.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Island.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Pairing.h"
#include "Tolva/Independent/Physics/Tolva_Physics_StepTimes.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Ragdoll.h"
#include "Tolva/Independent/Physics/Tolva_Physics_RigidBodyInstance.h"
#include "Tolva/Independent/Physics/Tolva_Physics_System.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <memory>
#include <mutex>
#include <new>
#include <utility>
#include <vector>

namespace Tolva_Physics_Broadphase_System_Local
{
namespace
{
constexpr unsigned int uNUM_BUCKETS = 511;
constexpr unsigned int uLARGE_LIST = 511;
constexpr unsigned int uSMALL_LIST = 512;
constexpr unsigned int uNUM_HEADS = 513;
constexpr std::size_t uPOOL_BYTES = 131072;
constexpr long long llMAX_SMALL_CELLS = 16;
constexpr float fMAX_EXTENT = 257.0f;
constexpr float fCELL_SCALE = 0.125f;
// Coordinates whose cell would not fit in 32 bits have no cell.
constexpr float fMAX_CELL_COORDINATE = 2147483520.0f;   // the largest float below 2^31

constexpr uint32_t uFLAG_ACTORS_CANNOT_PUSH = 0x1000;
constexpr uint32_t uFLAG_IGNORES_DYNAMIC = 0x1000000;
constexpr uint32_t uFLAG_IGNORES_EXTERNALLY_CONTROLLED = 1u << 23;

struct CellRange
{
    int32_t aiMin[3];
    int32_t aiMax[3];
    long long llCount;
};

// The cells a box covers; false when the box is left out of the broad phase
// (too long, NaN, inverted, or without cells).
bool GetCellRange(const Tolva_Bounding_Box& rxBox, CellRange& rxRange)
{
    const float afMin[3] = {rxBox.minX, rxBox.minY, rxBox.minZ};
    const float afMax[3] = {rxBox.maxX, rxBox.maxY, rxBox.maxZ};
    rxRange.llCount = 1;
    for (int i = 0; i < 3; ++i)
    {
        const float fExtent = afMax[i] - afMin[i];
        if (!(fExtent >= 0.0f && fExtent <= fMAX_EXTENT))
            return false;   // too long, NaN or inverted
        if (!Tolva_Physics_Broadphase_System::GetCell(afMin[i], rxRange.aiMin[i]) ||
            !Tolva_Physics_Broadphase_System::GetCell(afMax[i], rxRange.aiMax[i]))
            return false;
        rxRange.llCount *= static_cast<long long>(rxRange.aiMax[i]) - rxRange.aiMin[i] + 1;
    }
    return true;
}

template <class T>
struct Entry
{
    T* pxObject;
    int32_t iKey;
    Entry* pxNext;
};

// What one test of an object against a hash walks, recorded while the object
// goes in (SpatialHash::InsertForLaterTest): for each cell, the bucket's head
// before the object's entry was pushed (skipped: the object was already in a
// cell of that key), and the heads of the two object lists before its own
// list entry. Entries never change once pushed, so a walk from these heads,
// however much later and on whatever thread, meets what a test at insertion
// would have met, in the same order, until the hash is emptied. The cells'
// heads go one after the other into a list shared by every walk of the
// filling (uFirstStart on), so that the walks of a stretch of objects read
// one stretch of memory.
template <class T>
struct CellStart
{
    const Entry<T>* pxStart;
    int32_t iKey;
};

template <class T>
struct PreparedWalk
{
    const Entry<T>* pxLargeStart;
    const Entry<T>* pxSmallStart;
    uint32_t uFirstStart;
    uint16_t uSkippedCells;   // bit per cell
    uint8_t uCells;
    bool bSmall;
};

// A uniform grid hash over one kind of object; entries come from a pool that
// is rewound at every emptying.
template <class T>
class SpatialHash
{
public:
    explicit SpatialHash(const char* pszName) : m_pszName(pszName) { Allocate(uPOOL_BYTES / sizeof(Entry<T>)); }

    void Empty()
    {
        if (m_uDropped != 0)
        {
            const std::size_t uWanted = m_uCapacity + m_uDropped + m_uCapacity / 4;
            Allocate(uWanted);
            m_uDropped = 0;
        }
        for (Entry<T>*& rpxHead : m_apxHeads)
            rpxHead = nullptr;
        m_uUsed = 0;
    }

    std::size_t GetCapacity() const { return m_uCapacity; }

    // Tests the object against what the hash holds (bTest: pfnReport for
    // every other object met) and inserts it (bInsert).
    template <class Report>
    void AddObject(T* pxObject, const Tolva_Bounding_Box& rxBox, bool bTest, bool bInsert, Report&& rxReport)
    {
        if (!bInsert && m_uUsed == 0)
            return;   // a test against an empty hash meets nothing
        CellRange xRange;
        if (!GetCellRange(rxBox, xRange))
            return;
        const bool bSmall = xRange.llCount <= llMAX_SMALL_CELLS;
        if (bSmall)
        {
            ForEachCell(xRange, [&](uint32_t uKey) {
                Entry<T>*& rpxBucket = m_apxHeads[uKey % uNUM_BUCKETS];
                for (Entry<T>* pxEntry = rpxBucket; pxEntry; pxEntry = pxEntry->pxNext)
                {
                    if (pxEntry->iKey != static_cast<int32_t>(uKey))
                        continue;
                    if (pxEntry->pxObject == pxObject)
                        return;   // already in this cell
                    if (bTest)
                        rxReport(pxEntry->pxObject);
                }
                if (bInsert)
                    Push(rpxBucket, pxObject, static_cast<int32_t>(uKey));
            });
        }
        if (bTest)
        {
            ReportList(m_apxHeads[uLARGE_LIST], pxObject, rxReport);
            if (!bSmall)
                ReportList(m_apxHeads[uSMALL_LIST], pxObject, rxReport);
        }
        if (bInsert)
            Push(m_apxHeads[bSmall ? uSMALL_LIST : uLARGE_LIST], pxObject, 0);
    }

    // Inserts the object, whose box covers the cells of rxRange, as
    // AddObject(object, box, true, true, ...) does and records what that test
    // would walk instead of walking it (its cells' heads appended to
    // rxStarts); the object must not be in the hash yet (its earlier cells'
    // entries are the only own entries a cell can meet).
    void InsertForLaterTest(T* pxObject, const CellRange& rxRange, PreparedWalk<T>& rxWalk,
                            std::vector<CellStart<T>>& rxStarts)
    {
        rxWalk.uSkippedCells = 0;
        rxWalk.uCells = 0;
        rxWalk.uFirstStart = static_cast<uint32_t>(rxStarts.size());
        rxWalk.bSmall = rxRange.llCount <= llMAX_SMALL_CELLS;
        if (rxWalk.bSmall)
        {
            ForEachCell(rxRange, [&](uint32_t uKey) {
                Entry<T>*& rpxBucket = m_apxHeads[uKey % uNUM_BUCKETS];
                const unsigned int uCell = rxWalk.uCells++;
                rxStarts.push_back({rpxBucket, static_cast<int32_t>(uKey)});
                // Nothing was pushed since this object's own entries of its
                // earlier cells: they lead the bucket.
                for (const Entry<T>* pxEntry = rpxBucket; pxEntry && pxEntry->pxObject == pxObject;
                     pxEntry = pxEntry->pxNext)
                    if (pxEntry->iKey == static_cast<int32_t>(uKey))
                    {
                        rxWalk.uSkippedCells = static_cast<uint16_t>(rxWalk.uSkippedCells | (1u << uCell));
                        return;
                    }
                Push(rpxBucket, pxObject, static_cast<int32_t>(uKey));
            });
        }
        rxWalk.pxLargeStart = m_apxHeads[uLARGE_LIST];
        rxWalk.pxSmallStart = m_apxHeads[uSMALL_LIST];
        Push(m_apxHeads[rxWalk.bSmall ? uSMALL_LIST : uLARGE_LIST], pxObject, 0);
    }

    // The reports of the test InsertForLaterTest recorded, in the order
    // AddObject would have made them (axStarts: the filling's cell heads),
    // each as rxReport(object, whether a cell was walked before its own:
    // the object may have been met there too). Reads the hash only.
    template <class Report>
    static void TestAsRecorded(const T* pxObject, const PreparedWalk<T>& rxWalk, const CellStart<T>* axStarts,
                               Report&& rxReport)
    {
        bool bWalkedBefore = false;
        for (unsigned int uCell = 0; uCell < rxWalk.uCells; ++uCell)
        {
            if (rxWalk.uSkippedCells & (1u << uCell))
                continue;
            const CellStart<T>& rxStart = axStarts[rxWalk.uFirstStart + uCell];
            for (const Entry<T>* pxEntry = rxStart.pxStart; pxEntry; pxEntry = pxEntry->pxNext)
            {
                if (pxEntry->iKey != rxStart.iKey)
                    continue;
                if (pxEntry->pxObject == pxObject)
                    break;
                rxReport(pxEntry->pxObject, bWalkedBefore);
            }
            bWalkedBefore = true;
        }
        // A list holds each object once, and none of the cells' objects.
        auto ReportOnce = [&](T* pxOther) { rxReport(pxOther, false); };
        ReportList(rxWalk.pxLargeStart, pxObject, ReportOnce);
        if (!rxWalk.bSmall)
            ReportList(rxWalk.pxSmallStart, pxObject, ReportOnce);
    }

    // Visits the objects that may touch the box (a small box's cells, or
    // every small object for a large box, then the large objects); stops when
    // rxVisit answers true, and answers whether it did.
    template <class Visit>
    bool VisitCandidates(const Tolva_Bounding_Box& rxBox, Visit&& rxVisit) const
    {
        CellRange xRange;
        if (!GetCellRange(rxBox, xRange))
            return false;
        bool bStopped = false;
        if (xRange.llCount > llMAX_SMALL_CELLS)
        {
            bStopped = VisitList(m_apxHeads[uSMALL_LIST], rxVisit);
        }
        else
        {
            ForEachCell(xRange, [&](uint32_t uKey) {
                for (const Entry<T>* pxEntry = m_apxHeads[uKey % uNUM_BUCKETS]; pxEntry && !bStopped;
                     pxEntry = pxEntry->pxNext)
                {
                    if (pxEntry->iKey == static_cast<int32_t>(uKey))
                        bStopped = rxVisit(pxEntry->pxObject);
                }
            });
        }
        return bStopped || VisitList(m_apxHeads[uLARGE_LIST], rxVisit);
    }

private:
    template <class Fn>
    static void ForEachCell(const CellRange& rxRange, Fn&& rxFn)
    {
        for (int32_t iX = rxRange.aiMin[0]; iX <= rxRange.aiMax[0]; ++iX)
            for (int32_t iY = rxRange.aiMin[1]; iY <= rxRange.aiMax[1]; ++iY)
                for (int32_t iZ = rxRange.aiMin[2]; iZ <= rxRange.aiMax[2]; ++iZ)
                    rxFn(Tolva_Physics_Broadphase_System::GetCellKey(iX, iY, iZ));
    }

    template <class Report>
    static void ReportList(const Entry<T>* pxEntry, const T* pxObject, Report& rxReport)
    {
        for (; pxEntry; pxEntry = pxEntry->pxNext)
        {
            if (pxEntry->pxObject != pxObject)
                rxReport(pxEntry->pxObject);
        }
    }

    template <class Visit>
    static bool VisitList(const Entry<T>* pxEntry, Visit& rxVisit)
    {
        for (; pxEntry; pxEntry = pxEntry->pxNext)
        {
            if (rxVisit(pxEntry->pxObject))
                return true;
        }
        return false;
    }

    void Push(Entry<T>*& rpxHead, T* pxObject, int32_t iKey)
    {
        if (m_uUsed >= m_uCapacity)
        {
            if (m_uDropped == 0)
            {
                Tolva_CommandConsole::Printf("Physics: the %s broad-phase hash is full (%u entries); objects are "
                                             "missing from it this step, it grows before the next\n",
                                             m_pszName, static_cast<unsigned int>(m_uCapacity));
            }
            ++m_uDropped;
            return;
        }
        Entry<T>* pxEntry = &m_pxPool[m_uUsed++];
        *pxEntry = {pxObject, iKey, rpxHead};
        rpxHead = pxEntry;
    }

    void Allocate(std::size_t uCapacity)
    {
        Entry<T>* pxPool = new (std::nothrow) Entry<T>[uCapacity];
        if (!pxPool)
        {
            Tolva_CommandConsole::Printf("Physics: no memory to grow the %s broad-phase hash to %u entries\n",
                                         m_pszName, static_cast<unsigned int>(uCapacity));
            return;
        }
        m_pxPool.reset(pxPool);
        m_uCapacity = uCapacity;
    }

    Entry<T>* m_apxHeads[uNUM_HEADS] = {};
    std::unique_ptr<Entry<T>[]> m_pxPool;
    std::size_t m_uCapacity = 0;
    std::size_t m_uUsed = 0;
    std::size_t m_uDropped = 0;
    const char* m_pszName;
};

using BodyHash = SpatialHash<Tolva_Physics_RigidBodyInstance>;
using RagdollHash = SpatialHash<Tolva_Physics_Ragdoll>;

BodyHash g_xStaticObjects_SpatialHash("static");
BodyHash g_xDynamicObjects_SpatialHash("dynamic");
BodyHash g_xExternalObjects_SpatialHash("externally controlled");
RagdollHash g_xRagdollObjects_SpatialHash("ragdoll");
// Held while the static hash is rebuilt for a query.
std::mutex g_xStaticRebuildMutex;

Tolva_Physics_Broadphase_System::Neighbours g_xDefaultNeighbours;
Tolva_Physics_Broadphase_System::Neighbours* g_pxNeighbours = &g_xDefaultNeighbours;

using Body = Tolva_Physics_RigidBodyInstance;

void ReportPair(Body* pxA, Body* pxB)
{
    if (Tolva_Physics_Pairing::IsFirstOfPair(pxA, pxB))
        g_pxNeighbours->GetOrCreatePairing(pxA, pxB, true);
    else
        g_pxNeighbours->GetOrCreatePairing(pxB, pxA, true);
}

// A reported pair whose pairing the table already held, refreshed by the
// walk that found it (Tolva_Physics_Pairing::RefreshAhead): what is left of
// the refresh is the island (default neighbours only). The pairing's lines
// stay with the walk's thread: its order key comes as the walk left it
// (uOrderKey); bFirst: pxA goes first in the pair.
void ReportKnownPair(Body* pxA, Body* pxB, Tolva_Physics_Pairing* pxPairing, uint64_t uOrderKey, bool bFirst)
{
    Body* const pxFirst = bFirst ? pxA : pxB;
    Body* const pxSecond = bFirst ? pxB : pxA;
    Tolva_Physics_Island::AssignSameIsland(pxFirst, pxSecond);
    Tolva_Physics_Island* const pxIsland = pxFirst->GetIsland() ? pxFirst->GetIsland() : pxSecond->GetIsland();
    if (pxIsland != nullptr)
        pxIsland->AddPairing(pxPairing, uOrderKey);
}

void AddBody(BodyHash& rxHash, Body* pxBody, bool bTest, bool bInsert)
{
    rxHash.AddObject(pxBody, pxBody->GetCollisionTestAABB(), bTest, bInsert,
                     [pxBody](Body* pxOther) { ReportPair(pxBody, pxOther); });
}

// The step's tests worked out ahead of its loop (PrepareDynamicTests). Three
// stages, each writing lines only it writes: the bodies' cells
// (DynamicCells, one a body, written where the bodies moved, or by the
// insertion), the insertion's record of every walk (one thread), and the
// walks' findings, which the workers write per range of the step's array:
// each body's first and count in its range's candidate list. Where the walks
// run on the workers, the tests against the static and the externally
// controlled hashes (which the loop only reads) are walked there too.
constexpr unsigned int uPREPARE_BATCH = 16;
// Fewer bodies are tested on the step's own thread: handing them out would
// cost more than the walks.
constexpr unsigned int uPREPARE_ON_WORKERS_MINIMUM = 64;
// Ranges a thread takes of the walks: one or two, so that it claims once or
// twice and reads one stretch of the records.
constexpr unsigned int uPREPARE_RANGES_PER_THREAD = 2;
constexpr Tolva_CPUProfileIndex uPREPARE_PROFILE = 8;

// A body's cells as its box gave them where it moved; bTested: it goes into
// the hash (neither ignored nor ignoring dynamic bodies).
struct DynamicCells
{
    Body* pxBody;
    CellRange xRange;
    bool bTested;
    bool bValid;   // the box has cells
};

struct PreparedCells
{
    std::vector<DynamicCells> axCells;
    Body* const* apxBodies = nullptr;   // the array they were worked out for
    unsigned int uCount = 0;
    bool bReady = false;
};
PreparedCells g_xCells;

void WorkOutCells(Body* pxBody, DynamicCells& rxCells)
{
    rxCells.pxBody = pxBody;
    rxCells.bTested = !pxBody->IsIgnore() && !(pxBody->GetFlags() & uFLAG_IGNORES_DYNAMIC);
    rxCells.bValid = rxCells.bTested && GetCellRange(pxBody->GetCollisionTestAABB(), rxCells.xRange);
}

struct PreparedCandidate
{
    Body* pxOther;
    // Its pairing as the table held it when the walks ran (refreshed there),
    // or null (always null but with the default neighbours).
    Tolva_Physics_Pairing* pxPairing;
    // With a pairing: its order key as the refresh set it, so that the
    // step's loop need not fetch the pairing's line from the walk's thread.
    uint64_t uOrderKey;
    bool bFirst;     // with a pairing: the walked body has the lower handle
};

struct PreparedFound
{
    uint32_t uRange;   // of the step's array
    uint32_t uFirst;   // in its range's candidate list
    uint32_t uCount;
};

constexpr uint32_t uNOT_PREPARED = ~0u;

// The walks of one fixed hash (static or externally controlled), one a body
// of the step's array, reported in its order.
struct PreparedFixed
{
    std::vector<PreparedFound> axFound;
    unsigned int uNext = 0;   // the first not yet reported
};

struct PreparedTests
{
    std::vector<Body*> apxBodies;   // in insertion order
    std::vector<PreparedWalk<Body>> axWalks;
    std::vector<CellStart<Body>> axStarts;
    std::vector<PreparedFound> axFound;
    std::vector<std::vector<PreparedCandidate>> axRangeCandidates;
    // The step's array, and the insertion index of each of its bodies (or
    // uNOT_PREPARED): the ranges are of this array.
    std::vector<Body*> apxArray;
    std::vector<uint32_t> auInserted;
    unsigned int uArray = 0;
    PreparedFixed xStatic;
    PreparedFixed xExternal;
    bool bFixed = false;   // the fixed hashes' walks were made too
    unsigned int uBatch = uPREPARE_BATCH;   // bodies a range
    unsigned int uCount = 0;   // bodies prepared in this filling
    unsigned int uNext = 0;    // the first not yet reported
    // With the default neighbours the candidates are the pairs the pairing
    // table would take (Tolva_Physics_Pairing::MayPair): the others would
    // be refused there without a trace. Other neighbours get every report.
    bool bMayPairOnly = false;
    bool bActive = false;
};
PreparedTests g_xPrepared;

void ClearPreparedTests()
{
    g_xPrepared.bActive = false;
    g_xPrepared.bFixed = false;
    g_xPrepared.uCount = 0;
    g_xPrepared.uNext = 0;
    g_xPrepared.uArray = 0;
    g_xPrepared.xStatic.uNext = 0;
    g_xPrepared.xExternal.uNext = 0;
}

// A candidate the pairing table takes: its pairing, when the table holds it,
// refreshed here (only this walk meets the pair: the other body went in
// earlier and never meets this one). The table only gains pairings until the
// step's sweep, and the step's loop reports every prepared body, so the
// refresh is the one the loop would have made.
PreparedCandidate FindAndRefresh(Body* pxBody, Body* pxOther)
{
    const bool bFirst = Tolva_Physics_Pairing::IsFirstOfPair(pxBody, pxOther);
    Body* const pxFirst = bFirst ? pxBody : pxOther;
    Body* const pxSecond = bFirst ? pxOther : pxBody;
    const uint64_t uKey = Tolva_Physics_Pairing::MakeKey(pxFirst->GetHandle(), pxSecond->GetHandle());
    Tolva_Physics_Pairing* const pxPairing = Tolva_Physics_Pairing::Find(uKey);
    if (pxPairing == nullptr)
        return {pxOther, nullptr, 0, bFirst};
    Tolva_Physics_Pairing::RefreshAhead(pxPairing, pxFirst, pxSecond);
    return {pxOther, pxPairing, pxPairing->GetOrderKey(), bFirst};
}

// Collects what one walk meets into its range's list and answers where it
// went: the pairs the table takes (refreshed) or, with other neighbours,
// every report. Most candidates only shared a cell: their boxes are
// compared with the walked body's, held for the walk, before the call to
// Tolva_Physics_Pairing::MayPair (which compares them first too, so only
// the boxes that meet go on to its other checks). A walk of several cells
// meets a body once for each cell the two share: a body met past the walk's
// first cell is passed over when the walk listed its pair already, as the
// table would take the repeat (the same pairing, refreshed to the same, in
// the same island).
class CandidateCollector
{
public:
    CandidateCollector(std::vector<PreparedCandidate>& rxCandidates, uint32_t uRange, bool bMayPairOnly)
        : m_rxCandidates(rxCandidates), m_uRange(uRange), m_bMayPairOnly(bMayPairOnly)
    {
    }
    // rxWalk(report) calls report(other, whether it may have met the other
    // already) for every report.
    template <class Walk>
    PreparedFound Collect(Body* pxBody, Walk&& rxWalk)
    {
        const uint32_t uFirst = static_cast<uint32_t>(m_rxCandidates.size());
        const Tolva_Bounding_Box xBox = pxBody->GetCollisionTestAABB();
        rxWalk([&](Body* pxOther, bool bMayHaveMet) {
            if (!m_bMayPairOnly)
                m_rxCandidates.push_back({pxOther, nullptr, 0, false});
            else if (xBox.Intersects(pxOther->GetCollisionTestAABB()) &&
                     !(bMayHaveMet && IsListedSince(uFirst, pxOther)) &&
                     Tolva_Physics_Pairing::MayPair(pxBody, pxOther))
                m_rxCandidates.push_back(FindAndRefresh(pxBody, pxOther));
        });
        return {m_uRange, uFirst, static_cast<uint32_t>(m_rxCandidates.size()) - uFirst};
    }

private:
    // The walk's own list: the bodies its box meets, a few.
    bool IsListedSince(uint32_t uFirst, const Body* pxOther) const
    {
        for (uint32_t k = uFirst; k < m_rxCandidates.size(); ++k)
            if (m_rxCandidates[k].pxOther == pxOther)
                return true;
        return false;
    }

    std::vector<PreparedCandidate>& m_rxCandidates;
    uint32_t m_uRange;
    bool m_bMayPairOnly;
};

// Runs on the workers (or the step's thread) for a range of the step's
// array: reads the hashes, the bodies and the insertion's records, writes
// only its range's list and findings and the pairings it refreshes. A body's
// candidates are listed as the loop tests it: the static hash's, the
// externally controlled hash's, then the dynamic hash's.
void PrepareBatch(unsigned int uStart, unsigned int uCount, unsigned int, void*)
{
    PreparedTests& rxPrepared = g_xPrepared;
    const uint32_t uRange = uStart / rxPrepared.uBatch;
    std::vector<PreparedCandidate>& rxCandidates = rxPrepared.axRangeCandidates[uRange];
    rxCandidates.clear();
    CandidateCollector xCollector(rxCandidates, uRange, rxPrepared.bMayPairOnly);
    const CellStart<Body>* const axStarts = rxPrepared.axStarts.data();
    for (unsigned int j = uStart; j < uStart + uCount; ++j)
    {
        Body* const pxBody = rxPrepared.apxArray[j];
        if (rxPrepared.bFixed)
        {
            const bool bTested = !pxBody->IsIgnore();
            const Tolva_Bounding_Box& rxBox = pxBody->GetCollisionTestAABB();
            // Only a small box over several cells meets an object twice.
            CellRange xRange;
            const bool bSeveralCells =
                GetCellRange(rxBox, xRange) && xRange.llCount > 1 && xRange.llCount <= llMAX_SMALL_CELLS;
            auto Walk = [&](BodyHash& rxHash) {
                return [&](auto&& rxReport) {
                    rxHash.AddObject(pxBody, rxBox, true, false,
                                     [&](Body* pxOther) { rxReport(pxOther, bSeveralCells); });
                };
            };
            rxPrepared.xStatic.axFound[j] = bTested ? xCollector.Collect(pxBody, Walk(g_xStaticObjects_SpatialHash))
                                                    : PreparedFound{uRange, 0, 0};
            rxPrepared.xExternal.axFound[j] =
                bTested && !(pxBody->GetFlags() & uFLAG_IGNORES_EXTERNALLY_CONTROLLED)
                    ? xCollector.Collect(pxBody, Walk(g_xExternalObjects_SpatialHash))
                    : PreparedFound{uRange, 0, 0};
        }
        const uint32_t i = rxPrepared.auInserted[j];
        if (i == uNOT_PREPARED)
            continue;
        rxPrepared.axFound[i] = xCollector.Collect(pxBody, [&](auto&& rxReport) {
            BodyHash::TestAsRecorded(pxBody, rxPrepared.axWalks[i], axStarts, rxReport);
        });
    }
}

Tolva_Task_Array& PrepareTask()
{
    static Tolva_Task_Array s_xTask(uPREPARE_PROFILE, 0, uPREPARE_BATCH, &PrepareBatch, nullptr);
    return s_xTask;
}

// A test-and-insert of a prepared body: its reports as the walk found them.
// The step tests its bodies in the order they were prepared; a body it left
// out is passed over. False for a body not prepared.
void ReportFound(Body* pxBody, const PreparedFound& rxFound)
{
    const PreparedCandidate* const axCandidates =
        g_xPrepared.axRangeCandidates[rxFound.uRange].data() + rxFound.uFirst;
    // The table only gains pairings until the step's sweep: one it held when
    // the walks ran is still the pair's. A pair new then goes the whole way
    // (a repeat of it finds the pairing its first report made).
    for (uint32_t k = 0; k < rxFound.uCount; ++k)
    {
        const PreparedCandidate& rxCandidate = axCandidates[k];
        if (rxCandidate.pxPairing != nullptr)
            ReportKnownPair(pxBody, rxCandidate.pxOther, rxCandidate.pxPairing, rxCandidate.uOrderKey,
                            rxCandidate.bFirst);
        else
            ReportPair(pxBody, rxCandidate.pxOther);
    }
}

bool ReportPrepared(Body* pxBody)
{
    unsigned int u = g_xPrepared.uNext;
    while (u < g_xPrepared.uCount && g_xPrepared.apxBodies[u] != pxBody)
        ++u;
    if (u == g_xPrepared.uCount)
        return false;
    g_xPrepared.uNext = u + 1;
    ReportFound(pxBody, g_xPrepared.axFound[u]);
    return true;
}

// A test of a body of the step's array against a fixed hash: its reports as
// the walk found them, in the array's order as ReportPrepared. False for a
// body not prepared (or with nothing prepared for that hash).
bool ReportPreparedFixed(PreparedFixed& rxFixed, Body* pxBody)
{
    if (!g_xPrepared.bActive || !g_xPrepared.bFixed)
        return false;
    unsigned int u = rxFixed.uNext;
    while (u < g_xPrepared.uArray && g_xPrepared.apxArray[u] != pxBody)
        ++u;
    if (u == g_xPrepared.uArray)
        return false;
    rxFixed.uNext = u + 1;
    ReportFound(pxBody, rxFixed.axFound[u]);
    return true;
}

// In, one after the other, as the tests would put them in: each body's cells
// from g_xCells where they were worked out for this array, else here.
void InsertPrepared(Body* const* apxBodies, unsigned int uCount)
{
    PreparedTests& rxPrepared = g_xPrepared;
    const bool bCellsReady = g_xCells.bReady && g_xCells.apxBodies == apxBodies && g_xCells.uCount == uCount;
    g_xCells.bReady = false;
    if (rxPrepared.apxBodies.size() < uCount)
    {
        rxPrepared.apxBodies.resize(uCount);
        rxPrepared.axWalks.resize(uCount);
        rxPrepared.axFound.resize(uCount);
        rxPrepared.apxArray.resize(uCount);
        rxPrepared.auInserted.resize(uCount);
        rxPrepared.xStatic.axFound.resize(uCount);
        rxPrepared.xExternal.axFound.resize(uCount);
    }
    rxPrepared.axStarts.clear();
    unsigned int uIn = 0;
    for (unsigned int i = 0; i < uCount; ++i)
    {
        rxPrepared.apxArray[i] = apxBodies[i];
        rxPrepared.auInserted[i] = uNOT_PREPARED;
        DynamicCells xOwn;
        const DynamicCells* pxCells = bCellsReady ? &g_xCells.axCells[i] : nullptr;
        if (pxCells == nullptr || pxCells->pxBody != apxBodies[i])
        {
            WorkOutCells(apxBodies[i], xOwn);
            pxCells = &xOwn;
        }
        if (!pxCells->bTested)
            continue;
        rxPrepared.auInserted[i] = uIn;
        rxPrepared.apxBodies[uIn] = pxCells->pxBody;
        PreparedWalk<Body>& rxWalk = rxPrepared.axWalks[uIn++];
        if (pxCells->bValid)
            g_xDynamicObjects_SpatialHash.InsertForLaterTest(pxCells->pxBody, pxCells->xRange, rxWalk,
                                                             rxPrepared.axStarts);
        else
            rxWalk = {nullptr, nullptr, 0, 0, 0, true};   // left out: meets nothing
    }
    rxPrepared.uCount = uIn;
    rxPrepared.uArray = uCount;
}

void TestRagdoll(BodyHash& rxHash, Tolva_Physics_Ragdoll* pxRagdoll, bool bTest)
{
    if (!bTest)
        return;   // ragdolls never go into the body hashes
    const Tolva_Bounding_Box xBox = g_pxNeighbours->GetRagdollBroadphaseAABB(pxRagdoll);
    rxHash.AddObject(nullptr, xBox, true, false,
                     [pxRagdoll](Body* pxBody) { g_pxNeighbours->ReportRagdollAndBody(pxRagdoll, pxBody); });
}

Tolva_OBB CreateOBB(const Body& rxBody)
{
    Tolva_OBB xBox;
    xBox.halfExtents = rxBody.GetHalfExtents();
    xBox.centre = rxBody.GetCentreOfMass();
    for (int i = 0; i < 3; ++i)
        xBox.axes[i] = rxBody.GetOrientation().row[i];
    return xBox;
}

bool DoesOBBIntersectAnyObjects(const BodyHash& rxHash, const Tolva_OBB& rxBox, int iHandleToIgnore)
{
    Tolva_Bounding_Box xEnclosing;
    rxBox.CalculateEnclosingAABB(xEnclosing);
    return rxHash.VisitCandidates(xEnclosing, [&](const Body* pxBody) {
        return !pxBody->IsIgnore() && pxBody->GetHandle() != iHandleToIgnore && rxBox.Intersects(CreateOBB(*pxBody));
    });
}

void BroadphaseQuery(const BodyHash& rxHash, const Tolva_Bounding_Box& rxBox, Tolva_Physics_Broadphase_Query* pxQuery)
{
    rxHash.VisitCandidates(rxBox, [&](Body* pxBody) {
        if (!pxBody->IsIgnore() && pxBody->GetCollisionTestAABB().Intersects(rxBox))
            pxQuery->AddEntry(pxBody);
        return false;
    });
}

// The bodies the query being filled on this thread has listed, so that a
// body met in several cells is found listed in one probe instead of a walk of
// the list. Open addressing over body addresses; a slot counts only with the
// current generation, so starting a query costs nothing, and the slots are
// kept for the thread's next query: once the largest query has been seen,
// filling allocates nothing here. Only membership is asked: the list keeps the
// order in which bodies arrive.
class ListedBodies
{
public:
    // The set now belongs to the query, seeded with what it lists already.
    void Begin(const Tolva_Physics_Broadphase_Query* pxQuery)
    {
        m_pxOwner = pxQuery;
        NextGeneration();
        for (const Tolva_Physics_Broadphase_Entry* pxEntry = pxQuery->GetFirst(); pxEntry; pxEntry = pxEntry->GetNext())
            Insert(pxEntry->GetBody());
    }
    void End() { m_pxOwner = nullptr; }
    bool IsOwnedBy(const Tolva_Physics_Broadphase_Query* pxQuery) const { return m_pxOwner == pxQuery; }

    // False when the body is listed already.
    bool Insert(const Body* pxBody)
    {
        if ((m_uCount + 1u) * 4u > static_cast<uint32_t>(m_xSlots.size()) * 3u)
            Grow();
        const uint32_t uMask = static_cast<uint32_t>(m_xSlots.size()) - 1u;
        for (uint32_t u = Hash(pxBody) & uMask;; u = (u + 1u) & uMask)
        {
            Slot& rxSlot = m_xSlots[u];
            if (rxSlot.uGeneration != m_uGeneration)
            {
                rxSlot.pxBody = pxBody;
                rxSlot.uGeneration = m_uGeneration;
                ++m_uCount;
                return true;
            }
            if (rxSlot.pxBody == pxBody)
                return false;
        }
    }

private:
    struct Slot
    {
        const Body* pxBody = nullptr;
        uint32_t uGeneration = 0;
    };
    static constexpr uint32_t kuFirstSlots = 256;

    static uint32_t Hash(const Body* pxBody)
    {
        return static_cast<uint32_t>((reinterpret_cast<uintptr_t>(pxBody) >> 4) * 0x9E3779B97F4A7C15ull >> 32);
    }
    void NextGeneration()
    {
        m_uCount = 0;
        if (++m_uGeneration == 0)
        {
            // Wrapped: slots stamped long ago could read as current.
            for (Slot& rxSlot : m_xSlots)
                rxSlot.uGeneration = 0;
            m_uGeneration = 1;
        }
    }
    void Grow()
    {
        std::vector<Slot> xOld;
        xOld.swap(m_xSlots);
        m_xSlots.resize(xOld.empty() ? kuFirstSlots : xOld.size() * 2u);
        const uint32_t uGeneration = m_uGeneration;
        NextGeneration();
        for (const Slot& rxSlot : xOld)
            if (rxSlot.uGeneration == uGeneration)
                Insert(rxSlot.pxBody);
    }

    std::vector<Slot> m_xSlots;
    const Tolva_Physics_Broadphase_Query* m_pxOwner = nullptr;
    uint32_t m_uGeneration = 0;
    uint32_t m_uCount = 0;
};

thread_local ListedBodies t_xListedBodies;

// A grid over the dynamic list's bodies: each body, by its
// place in the list, in the one cell of the low corner of its box grown by a
// margin (the bounds it is filed under, Body::SetBroadphaseFiling), each
// cell's places in the list's order. A box meets a body's box only if the
// body's low corner lies within the box widened downward by the longest
// filing, so a query asks those cells. While no box has left its filing (the
// bodies' escape count) and no list changed, every body whose box meets a
// box is found so, or among the bodies filed everywhere (boxes longer than
// 8 units, far out or without a number). A cell is on each axis as long as
// the longest filing (1 to 8 units), so that a query asks two or three cells
// an axis. Each place keeps its filing beside it: a box within its filing
// meets the query only if the filing does, so a place whose filing misses
// the query is not handed out. The cells are an array over the span of the
// filed cells where that span is small, else slots of a hash, each with the
// bounds of its filings, so that a slot whose bounds miss the query is
// passed over unread.
class DynamicListIndex
{
public:
    static constexpr double kdShortestCell = 1.0;
    static constexpr float kfMargin = 0.5f;
    static constexpr double kdMaxFiledExtent = 8.0;
    static constexpr long long kllMaxQueriedCells = 64;
    static constexpr long long kllDenseCellsPerBody = 4;

    // The places a query gathered, kept by the thread that asked, with the
    // index build and the box they were gathered for: the next query with
    // the same box on the same build takes them as they are.
    struct Gathered
    {
        std::vector<uint32_t> auPlaces;
        std::vector<uint64_t> auMarks;
        uint64_t uBuild = 0;
        Tolva_Bounding_Box xBox{0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    };

    void Build(Body* const* apxBodies, uint32_t uCount)
    {
        m_uBuild = NextBuild();
        m_axCells.resize(uCount);
        m_auEverywhere.clear();
        m_uCount = uCount;
        for (double& rdExtent : m_adLongest)
            rdExtent = 0.0;
        for (uint32_t u = 0; u < uCount; ++u)
        {
            FiledCell& rxCell = m_axCells[u];
            if (!FileBox(apxBodies[u]->GetCollisionTestAABB(), rxCell))
                rxCell.xFiling = Tolva_Bounding_Box(-HUGE_VALF, HUGE_VALF, -HUGE_VALF, HUGE_VALF, -HUGE_VALF, HUGE_VALF);
            apxBodies[u]->SetBroadphaseFiling(rxCell.xFiling);
        }
        for (int i = 0; i < 3; ++i)
            m_adScale[i] = 1.0 / std::max(m_adLongest[i], kdShortestCell);
        std::size_t uFiled = 0;
        for (uint32_t u = 0; u < uCount; ++u)
        {
            FiledCell& rxCell = m_axCells[u];
            for (int i = 0; rxCell.bFiled && i < 3; ++i)
                rxCell.bFiled = GetCell(LowFace(rxCell.xFiling, i), i, rxCell.aiCell[i]);
            if (rxCell.bFiled)
                ++uFiled;
            else
                m_auEverywhere.push_back(u);
        }
        m_axSlots.clear();
        m_auCellStarts.clear();
        if (!BuildDense(uFiled))
            BuildHashed(uFiled);
    }

    // The places of the bodies whose filings meet the box (and of those filed
    // everywhere), ascending, each once; false when the box covers too many
    // cells (or has none) to ask. The places are marked in a set of bits
    // over them, read in order over the words marked; those gathered last
    // for the same box on this build are kept as they are.
    bool Gather(const Tolva_Bounding_Box& rxBox, Gathered& rxGathered) const;

    void Clear()
    {
        m_uBuild = NextBuild();
        m_axSlots.clear();
        m_axSlots.shrink_to_fit();
        m_auCellStarts.clear();
        m_auCellStarts.shrink_to_fit();
        m_auPlaces.clear();
        m_auPlaces.shrink_to_fit();
        m_axFilings.clear();
        m_axFilings.shrink_to_fit();
        m_axCells.clear();
        m_axCells.shrink_to_fit();
        m_auEverywhere.clear();
        m_uCount = 0;
    }

private:
    // Where the filed bodies' cells span few more cells than there are
    // bodies, every cell of that span has its first place in an array, the
    // cells in order with the last axis innermost: a query's cells along
    // that axis are one run of places. False (nothing made) otherwise.
    bool BuildDense(std::size_t uFiled)
    {
        if (uFiled == 0)
            return false;
        int32_t aiLow[3] = {INT32_MAX, INT32_MAX, INT32_MAX};
        int32_t aiHigh[3] = {INT32_MIN, INT32_MIN, INT32_MIN};
        for (const FiledCell& rxCell : m_axCells)
            for (int i = 0; rxCell.bFiled && i < 3; ++i)
            {
                aiLow[i] = std::min(aiLow[i], rxCell.aiCell[i]);
                aiHigh[i] = std::max(aiHigh[i], rxCell.aiCell[i]);
            }
        long long llCells = 1;
        for (int i = 0; i < 3; ++i)
        {
            llCells *= static_cast<long long>(aiHigh[i]) - aiLow[i] + 1;
            if (llCells > static_cast<long long>(uFiled) * kllDenseCellsPerBody + kllMaxQueriedCells)
                return false;
        }
        for (int i = 0; i < 3; ++i)
        {
            m_aiDenseLow[i] = aiLow[i];
            m_aiDenseSize[i] = aiHigh[i] - aiLow[i] + 1;
        }
        // Counts, then each cell's first place, then the places in order.
        m_auCellStarts.assign(static_cast<std::size_t>(llCells) + 1, 0);
        for (const FiledCell& rxCell : m_axCells)
            if (rxCell.bFiled)
                ++m_auCellStarts[DenseCell(rxCell.aiCell) + 1];
        for (std::size_t u = 1; u < m_auCellStarts.size(); ++u)
            m_auCellStarts[u] += m_auCellStarts[u - 1];
        m_auPlaces.resize(uFiled);
        m_axFilings.resize(uFiled);
        std::vector<uint32_t> auNext(m_auCellStarts.begin(), m_auCellStarts.end() - 1);
        for (uint32_t u = 0; u < m_uCount; ++u)
            if (m_axCells[u].bFiled)
            {
                const uint32_t uAt = auNext[DenseCell(m_axCells[u].aiCell)]++;
                m_auPlaces[uAt] = u;
                m_axFilings[uAt] = m_axCells[u].xFiling;
            }
        return true;
    }
    std::size_t DenseCell(const int32_t* aiCell) const
    {
        return (static_cast<std::size_t>(aiCell[0] - m_aiDenseLow[0]) * static_cast<std::size_t>(m_aiDenseSize[1]) +
                static_cast<std::size_t>(aiCell[1] - m_aiDenseLow[1])) *
                   static_cast<std::size_t>(m_aiDenseSize[2]) +
               static_cast<std::size_t>(aiCell[2] - m_aiDenseLow[2]);
    }
    // Marks the places of the dense cells in the range (clipped to the
    // span) whose filings meet the box.
    template <class Mark>
    void MarkDense(const int32_t* aiMin, const int32_t* aiMax, const Tolva_Bounding_Box& rxBox, Mark&& rxMark) const
    {
        int32_t aiFrom[3];
        int32_t aiTo[3];
        for (int i = 0; i < 3; ++i)
        {
            aiFrom[i] = std::max(aiMin[i], m_aiDenseLow[i]);
            aiTo[i] = std::min(aiMax[i], m_aiDenseLow[i] + m_aiDenseSize[i] - 1);
            if (aiFrom[i] > aiTo[i])
                return;
        }
        int32_t aiCell[3] = {0, 0, aiFrom[2]};
        for (aiCell[0] = aiFrom[0]; aiCell[0] <= aiTo[0]; ++aiCell[0])
            for (aiCell[1] = aiFrom[1]; aiCell[1] <= aiTo[1]; ++aiCell[1])
            {
                const std::size_t uCell = DenseCell(aiCell);
                const uint32_t uEnd = m_auCellStarts[uCell + static_cast<std::size_t>(aiTo[2] - aiFrom[2]) + 1];
                for (uint32_t u = m_auCellStarts[uCell]; u < uEnd; ++u)
                    if (m_axFilings[u].Intersects(rxBox))
                        rxMark(m_auPlaces[u]);
            }
    }
    // Otherwise the cells are slots of a hash, each with the bounds of its
    // filings: a cell whose bounds miss a query is passed over unread.
    void BuildHashed(std::size_t uFiled)
    {
        std::size_t uSlots = 64;
        while (uSlots < uFiled * 2)
            uSlots *= 2;
        m_axSlots.assign(uSlots, Slot());
        // Counts, then each cell's first place, then the places in order.
        for (uint32_t u = 0; u < m_uCount; ++u)
            if (m_axCells[u].bFiled)
                ++FindOrAdd(m_axCells[u].aiCell).uCount;
        uint32_t uFirst = 0;
        for (Slot& rxSlot : m_axSlots)
        {
            rxSlot.uFirst = uFirst;
            uFirst += rxSlot.uCount;
            rxSlot.uCount = 0;
        }
        m_auPlaces.resize(uFirst);
        m_axFilings.resize(uFirst);
        for (uint32_t u = 0; u < m_uCount; ++u)
            if (m_axCells[u].bFiled)
            {
                Slot& rxSlot = FindOrAdd(m_axCells[u].aiCell);
                const Tolva_Bounding_Box& rxFiling = m_axCells[u].xFiling;
                rxSlot.xBounds = rxSlot.uCount == 0 ? rxFiling : Enclosing(rxSlot.xBounds, rxFiling);
                m_auPlaces[rxSlot.uFirst + rxSlot.uCount] = u;
                m_axFilings[rxSlot.uFirst + rxSlot.uCount] = rxFiling;
                ++rxSlot.uCount;
            }
    }

    // Every build (and clear) of any index has a number of its own, never 0.
    static uint64_t NextBuild()
    {
        static std::atomic<uint64_t> s_uBuilds{0};
        return s_uBuilds.fetch_add(1, std::memory_order_relaxed) + 1;
    }

    struct Slot
    {
        int32_t aiCell[3] = {0, 0, 0};
        uint32_t uFirst = 0;
        uint32_t uCount = 0;
        bool bUsed = false;
        Tolva_Bounding_Box xBounds{0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};   // of the cell's filings
    };
    struct FiledCell
    {
        Tolva_Bounding_Box xFiling;
        int32_t aiCell[3];
        bool bFiled;
    };

    static Tolva_Bounding_Box Enclosing(const Tolva_Bounding_Box& rxA, const Tolva_Bounding_Box& rxB)
    {
        return Tolva_Bounding_Box(std::fmin(rxA.minX, rxB.minX), std::fmax(rxA.maxX, rxB.maxX), std::fmin(rxA.minY, rxB.minY),
                                  std::fmax(rxA.maxY, rxB.maxY), std::fmin(rxA.minZ, rxB.minZ), std::fmax(rxA.maxZ, rxB.maxZ));
    }
    static float LowFace(const Tolva_Bounding_Box& rxBox, int iAxis)
    {
        return iAxis == 0 ? rxBox.minX : iAxis == 1 ? rxBox.minY : rxBox.minZ;
    }

    // Past 2^24 cells a float no longer tells the cells apart.
    bool GetCell(double dCoordinate, int iAxis, int32_t& riCell) const
    {
        const double dCell = std::floor(dCoordinate * m_adScale[iAxis]);
        if (!(dCell >= -16777216.0 && dCell <= 16777216.0))
            return false;
        riCell = static_cast<int32_t>(dCell);
        return true;
    }

    // The filing of a box: its faces, in order on each axis, grown by the
    // margin; false when it is to be filed everywhere.
    bool FileBox(const Tolva_Bounding_Box& rxBox, FiledCell& rxCell)
    {
        const float afA[3] = {rxBox.minX, rxBox.minY, rxBox.minZ};
        const float afB[3] = {rxBox.maxX, rxBox.maxY, rxBox.maxZ};
        float afLow[3];
        float afHigh[3];
        double adExtent[3];
        rxCell.bFiled = false;
        for (int i = 0; i < 3; ++i)
        {
            if (std::isnan(afA[i]) || std::isnan(afB[i]))
                return false;
            afLow[i] = std::fmin(afA[i], afB[i]) - kfMargin;
            afHigh[i] = std::fmax(afA[i], afB[i]) + kfMargin;
            adExtent[i] = static_cast<double>(afHigh[i]) - static_cast<double>(afLow[i]);
            if (!(adExtent[i] <= kdMaxFiledExtent))
                return false;
        }
        rxCell.xFiling = Tolva_Bounding_Box(afLow[0], afHigh[0], afLow[1], afHigh[1], afLow[2], afHigh[2]);
        for (int i = 0; i < 3; ++i)
            m_adLongest[i] = std::max(m_adLongest[i], adExtent[i]);
        rxCell.bFiled = true;
        return true;
    }

    static uint32_t Hash(const int32_t* aiCell)
    {
        return (static_cast<uint32_t>(aiCell[0]) * 73856093u) ^ (static_cast<uint32_t>(aiCell[1]) * 19349663u) ^
               (static_cast<uint32_t>(aiCell[2]) * 83492791u);
    }
    static bool Same(const Slot& rxSlot, const int32_t* aiCell)
    {
        return rxSlot.aiCell[0] == aiCell[0] && rxSlot.aiCell[1] == aiCell[1] && rxSlot.aiCell[2] == aiCell[2];
    }
    Slot& FindOrAdd(const int32_t* aiCell)
    {
        const std::size_t uMask = m_axSlots.size() - 1;
        for (std::size_t u = Hash(aiCell) & uMask;; u = (u + 1) & uMask)
        {
            Slot& rxSlot = m_axSlots[u];
            if (!rxSlot.bUsed)
            {
                rxSlot.bUsed = true;
                std::copy(aiCell, aiCell + 3, rxSlot.aiCell);
                return rxSlot;
            }
            if (Same(rxSlot, aiCell))
                return rxSlot;
        }
    }
    const Slot* Find(const int32_t* aiCell) const
    {
        if (m_axSlots.empty())
            return nullptr;
        const std::size_t uMask = m_axSlots.size() - 1;
        for (std::size_t u = Hash(aiCell) & uMask;; u = (u + 1) & uMask)
        {
            const Slot& rxSlot = m_axSlots[u];
            if (!rxSlot.bUsed)
                return nullptr;
            if (Same(rxSlot, aiCell))
                return rxSlot.uCount != 0 ? &rxSlot : nullptr;
        }
    }

    std::vector<Slot> m_axSlots;          // open addressing, half empty at most
    std::vector<uint32_t> m_auCellStarts; // dense: each cell's first place, then the end
    int32_t m_aiDenseLow[3] = {0, 0, 0};  // dense: the span's lowest cell
    int32_t m_aiDenseSize[3] = {0, 0, 0}; // dense: the span's cells on each axis
    std::vector<uint32_t> m_auPlaces;     // each cell's places, in list order
    std::vector<Tolva_Bounding_Box> m_axFilings;   // beside each place, its filing
    std::vector<FiledCell> m_axCells;     // each body's cell
    std::vector<uint32_t> m_auEverywhere; // places of bodies filed everywhere
    double m_adLongest[3] = {0.0, 0.0, 0.0};   // the longest filing on each axis
    double m_adScale[3] = {1.0, 1.0, 1.0};     // cells a unit on each axis
    uint32_t m_uCount = 0;
    uint64_t m_uBuild = NextBuild();
};

bool DynamicListIndex::Gather(const Tolva_Bounding_Box& rxBox, Gathered& rxGathered) const
{
    const float afMin[3] = {rxBox.minX, rxBox.minY, rxBox.minZ};
    const float afMax[3] = {rxBox.maxX, rxBox.maxY, rxBox.maxZ};
    int32_t aiMin[3];
    int32_t aiMax[3];
    long long llCells = 1;
    for (int i = 0; i < 3; ++i)
    {
        if (!(afMin[i] <= afMax[i]))
            return false;
        // In doubles the widening is exact but for the last bit, which
        // the small step further down covers.
        double dLow = static_cast<double>(afMin[i]) - m_adLongest[i];
        dLow -= (std::fabs(dLow) + 1.0) * 1e-12;
        if (!GetCell(dLow, i, aiMin[i]) || !GetCell(afMax[i], i, aiMax[i]))
            return false;
        llCells *= static_cast<long long>(aiMax[i]) - aiMin[i] + 1;
        if (llCells > kllMaxQueriedCells)
            return false;
    }
    const Tolva_Bounding_Box& rxKept = rxGathered.xBox;
    if (rxGathered.uBuild == m_uBuild && rxKept.minX == rxBox.minX && rxKept.maxX == rxBox.maxX &&
        rxKept.minY == rxBox.minY && rxKept.maxY == rxBox.maxY && rxKept.minZ == rxBox.minZ &&
        rxKept.maxZ == rxBox.maxZ)
        return true;
    std::vector<uint32_t>& rauPlaces = rxGathered.auPlaces;
    std::vector<uint64_t>& rauMarks = rxGathered.auMarks;
    rauPlaces.clear();
    rxGathered.uBuild = m_uBuild;
    rxGathered.xBox = rxBox;
    const std::size_t uWords = (m_uCount + 63) / 64;
    if (rauMarks.size() < uWords)
        rauMarks.resize(uWords, 0);
    std::size_t uLow = uWords;
    std::size_t uHigh = 0;
    auto Mark = [&](uint32_t uPlace) {
        const std::size_t uWord = uPlace >> 6;
        rauMarks[uWord] |= uint64_t(1) << (uPlace & 63u);
        uLow = std::min(uLow, uWord);
        uHigh = std::max(uHigh, uWord + 1);
    };
    for (uint32_t uPlace : m_auEverywhere)
        Mark(uPlace);
    if (!m_auCellStarts.empty())
        MarkDense(aiMin, aiMax, rxBox, Mark);
    int32_t aiCell[3];
    for (aiCell[0] = aiMin[0]; !m_axSlots.empty() && aiCell[0] <= aiMax[0]; ++aiCell[0])
        for (aiCell[1] = aiMin[1]; aiCell[1] <= aiMax[1]; ++aiCell[1])
            for (aiCell[2] = aiMin[2]; aiCell[2] <= aiMax[2]; ++aiCell[2])
            {
                const Slot* const pxSlot = Find(aiCell);
                if (!pxSlot || !pxSlot->xBounds.Intersects(rxBox))
                    continue;
                const uint32_t uEnd = pxSlot->uFirst + pxSlot->uCount;
                for (uint32_t u = pxSlot->uFirst; u < uEnd; ++u)
                    if (m_axFilings[u].Intersects(rxBox))
                        Mark(m_auPlaces[u]);
            }
    for (std::size_t uWord = uLow; uWord < uHigh; ++uWord)
    {
        for (uint64_t uBits = rauMarks[uWord]; uBits != 0; uBits &= uBits - 1)
            rauPlaces.push_back(static_cast<uint32_t>(uWord * 64 + static_cast<unsigned int>(__builtin_ctzll(uBits))));
        rauMarks[uWord] = 0;
    }
    return true;
}

thread_local DynamicListIndex::Gathered t_xNearGathered;

// The dynamic list's bodies in the list's order, kept until a body list
// changes: walking the array reads each body's flags and box without first
// waiting for the body before it to give its link. Queries on several
// workers walk it at once; the first to find it stale refills it alone.
// ForEachNear visits, in the same order, the bodies a box may meet, through
// the index of the array (DynamicListIndex). An index gone stale is walked
// past by a few queries before it is made again, so that boxes moved between
// every pair of queries do not cost an index a query.
class DynamicListBodies
{
public:
    static constexpr uint32_t kuWalksBeforeIndexing = 4;
    // Lists this short are walked: the walk costs no more than the cells.
    static constexpr std::size_t kuWalkedOutright = 64;

    // Visits every body whose box meets the box, and maybe others, in the
    // list's order. Not to be called again from the visit.
    template <class Visit>
    void ForEachNear(const Tolva_Bounding_Box& rxBox, Visit&& rxVisit)
    {
        const Tolva_ReaderGate::ReadScope xRead(m_xGate, false);
        const bool bIndex = m_uStaleWalks.load(std::memory_order_relaxed) >= kuWalksBeforeIndexing;
        MakeCurrent(bIndex);
        const std::vector<uint32_t>& rauPlaces = t_xNearGathered.auPlaces;
        if (m_apxBodies.size() <= kuWalkedOutright || !IsIndexCurrent() ||
            !m_xIndex.Gather(rxBox, t_xNearGathered))
        {
            if (m_apxBodies.size() > kuWalkedOutright && !IsIndexCurrent())
                m_uStaleWalks.fetch_add(1u, std::memory_order_relaxed);
            for (Body* pxBody : m_apxBodies)
                rxVisit(pxBody);
            return;
        }
        for (uint32_t uPlace : rauPlaces)
            rxVisit(m_apxBodies[uPlace]);
    }
    // As ForEachNear, but only through an index current now, making nothing
    // (the physics step's workers ask while bodies move): false, having
    // visited nothing, without one.
    template <class Visit>
    bool ForEachNearIfIndexed(const Tolva_Bounding_Box& rxBox, Visit&& rxVisit)
    {
        const Tolva_ReaderGate::ReadScope xRead(m_xGate, false);
        const std::vector<uint32_t>& rauPlaces = t_xNearGathered.auPlaces;
        if (m_apxBodies.size() <= kuWalkedOutright || !IsIndexCurrent() ||
            !m_xIndex.Gather(rxBox, t_xNearGathered))
            return false;
        for (uint32_t uPlace : rauPlaces)
            rxVisit(m_apxBodies[uPlace]);
        return true;
    }
    void Clear()
    {
        const Tolva_ReaderGate::WriteScope xWrite(m_xGate);
        m_apxBodies.clear();
        m_apxBodies.shrink_to_fit();
        m_xIndex.Clear();
        m_bFilled = false;
        m_bIndexed = false;
        m_uStaleWalks.store(kuWalksBeforeIndexing, std::memory_order_relaxed);
    }
    // For tests: whether the next near query would use the index as it is.
    bool IsIndexCurrentNow()
    {
        const Tolva_ReaderGate::ReadScope xRead(m_xGate, false);
        return IsIndexCurrent();
    }

private:
    bool IsCurrent() const { return m_bFilled && m_uListChanges == Body::GetListChangeCount(); }
    bool IsIndexCurrent() const { return IsCurrent() && m_bIndexed && m_uEscapes == Body::GetBoxEscapeCount(); }
    // Called inside a read: brings the array (and with bIndex the index) up
    // to date with the gate closed, then reads again.
    void MakeCurrent(bool bIndex)
    {
        if (IsCurrent() && (!bIndex || IsIndexCurrent()))
            return;
        m_xGate.LeaveRead();
        {
            const Tolva_ReaderGate::WriteScope xWrite(m_xGate);
            if (!IsCurrent())
                Refill();
            if (bIndex && !IsIndexCurrent())
                Index();
        }
        m_xGate.EnterRead();
        // Changed again meanwhile (only outside the rules): the array as it
        // is now, the index left for a later query.
        while (!IsCurrent())
        {
            m_xGate.LeaveRead();
            {
                const Tolva_ReaderGate::WriteScope xWrite(m_xGate);
                if (!IsCurrent())
                    Refill();
            }
            m_xGate.EnterRead();
        }
    }
    void Refill()
    {
        m_apxBodies.clear();
        for (Body* pxBody = Body::GetDynamicList(); pxBody; pxBody = pxBody->GetNext())
            m_apxBodies.push_back(pxBody);
        m_uListChanges = Body::GetListChangeCount();
        m_bFilled = true;
        m_bIndexed = false;
    }
    void Index()
    {
        // The count first: an escape while filing leaves the index stale.
        m_uEscapes = Body::GetBoxEscapeCount();
        m_xIndex.Build(m_apxBodies.data(), static_cast<uint32_t>(m_apxBodies.size()));
        m_bIndexed = true;
        m_uStaleWalks.store(0, std::memory_order_relaxed);
    }

    // Readers walk the array and the index; a query that finds them stale
    // refills or rebuilds them with the gate closed.
    Tolva_ReaderGate m_xGate;
    std::vector<Body*> m_apxBodies;
    DynamicListIndex m_xIndex;
    uint32_t m_uListChanges = 0;
    uint32_t m_uEscapes = 0;
    std::atomic<uint32_t> m_uStaleWalks{kuWalksBeforeIndexing};
    bool m_bFilled = false;
    bool m_bIndexed = false;
};
DynamicListBodies g_xDynamicListBodies;

// Lends the thread's set to a query while one of its fills runs. A fill
// inside a fill of the same query keeps the set; one of another query (never
// done today) takes it over, and the outer fill falls back to walking its
// list, slower but still right.
class ListedBodiesScope
{
public:
    explicit ListedBodiesScope(const Tolva_Physics_Broadphase_Query* pxQuery) : m_bOwner(!t_xListedBodies.IsOwnedBy(pxQuery))
    {
        if (m_bOwner)
            t_xListedBodies.Begin(pxQuery);
    }
    ~ListedBodiesScope()
    {
        if (m_bOwner)
            t_xListedBodies.End();
    }
    ListedBodiesScope(const ListedBodiesScope&) = delete;
    ListedBodiesScope& operator=(const ListedBodiesScope&) = delete;

private:
    bool m_bOwner;
};

// The nodes of a query's block: 32 in the first, each further one twice the
// one before.
constexpr std::size_t kuFirstQueryBlock = 32;
constexpr std::size_t BlockSize(std::size_t uBlock)
{
    return kuFirstQueryBlock << uBlock;
}
} // namespace
} // namespace Tolva_Physics_Broadphase_System_Local

class Tolva_Physics_Broadphase_NodeBlocks
{
public:
    // Enough blocks for far more bodies than a world can hold.
    static constexpr std::size_t kuMaxBlocks = 24;

    Tolva_Physics_Broadphase_NodeBlocks() = default;
    ~Tolva_Physics_Broadphase_NodeBlocks()
    {
        for (std::size_t u = 0; u < m_uCount; ++u)
            delete[] m_apxBlocks[u];
    }
    Tolva_Physics_Broadphase_NodeBlocks(const Tolva_Physics_Broadphase_NodeBlocks&) = delete;
    Tolva_Physics_Broadphase_NodeBlocks& operator=(const Tolva_Physics_Broadphase_NodeBlocks&) = delete;

    std::size_t GetCount() const { return m_uCount; }
    std::size_t GetCapacity() const
    {
        return m_uCount == 0 ? 0 : Tolva_Physics_Broadphase_System_Local::BlockSize(m_uCount - 1) * 2 -
                                       Tolva_Physics_Broadphase_System_Local::BlockSize(0);
    }
    Tolva_Physics_Broadphase_Entry* GetBlock(std::size_t uBlock) const { return m_apxBlocks[uBlock]; }
    // False when no memory is left for it.
    bool AddBlock()
    {
        if (m_uCount == kuMaxBlocks)
            return false;
        Tolva_Physics_Broadphase_Entry* const pxBlock =
            new (std::nothrow) Tolva_Physics_Broadphase_Entry[Tolva_Physics_Broadphase_System_Local::BlockSize(m_uCount)];
        if (!pxBlock)
            return false;
        m_apxBlocks[m_uCount++] = pxBlock;
        return true;
    }

private:
    Tolva_Physics_Broadphase_Entry* m_apxBlocks[kuMaxBlocks] = {};
    std::size_t m_uCount = 0;
};

namespace Tolva_Physics_Broadphase_System_Local
{
namespace
{
// The blocks of queries gone on this thread, for the thread's next queries.
// Several are kept for queries made inside one another; when full, the
// smallest gives way.
class SpareNodeBlocks
{
public:
    ~SpareNodeBlocks();
    Tolva_Physics_Broadphase_NodeBlocks* Take()
    {
        return m_uCount == 0 ? nullptr : m_apxSpares[--m_uCount];
    }
    void Give(Tolva_Physics_Broadphase_NodeBlocks* pxBlocks)
    {
        if (m_uCount < kuMaxSpares)
        {
            m_apxSpares[m_uCount++] = pxBlocks;
            return;
        }
        Tolva_Physics_Broadphase_NodeBlocks** ppxSmallest = &m_apxSpares[0];
        for (Tolva_Physics_Broadphase_NodeBlocks*& rpxSpare : m_apxSpares)
            if (rpxSpare->GetCount() < (*ppxSmallest)->GetCount())
                ppxSmallest = &rpxSpare;
        if ((*ppxSmallest)->GetCount() < pxBlocks->GetCount())
            std::swap(*ppxSmallest, pxBlocks);
        delete pxBlocks;
    }

private:
    static constexpr unsigned int kuMaxSpares = 4;
    Tolva_Physics_Broadphase_NodeBlocks* m_apxSpares[kuMaxSpares] = {};
    unsigned int m_uCount = 0;
};

// Set once the thread's spares are gone: a query destroyed later in the
// thread's exit (one held by a static object) frees its own blocks. A plain
// bool stays readable after the thread's other locals are destroyed.
thread_local bool t_bSpareNodeBlocksGone = false;
thread_local SpareNodeBlocks t_xSpareNodeBlocks;

SpareNodeBlocks::~SpareNodeBlocks()
{
    t_bSpareNodeBlocksGone = true;
    while (Tolva_Physics_Broadphase_NodeBlocks* pxBlocks = Take())
        delete pxBlocks;
}

bool IsActor(const Body& rxBody)
{
    return (rxBody.GetFlags() & Body::uFLAG_ACTOR) != 0;
}

// Neither static nor externally controlled: a dynamic body or an actor.
bool IsDynamicKind(const Body& rxBody)
{
    return !rxBody.IsStatic() && !rxBody.IsExternallyControlled();
}

bool IsWantedDynamic(const Body& rxBody, bool bActors, bool bDynamics)
{
    return IsActor(rxBody) ? bActors : bDynamics;
}

// A list walk's test of one body: the box first (most bodies are far, and
// their flags are not read), then the ignore flag and the kind asked for.
bool IsWantedNearDynamic(const Body& rxBody, const Tolva_Bounding_Box& rxBox, bool bActors, bool bDynamics)
{
    return rxBody.GetCollisionTestAABB().Intersects(rxBox) && !rxBody.IsIgnore() && IsWantedDynamic(rxBody, bActors, bDynamics);
}
} // namespace
} // namespace Tolva_Physics_Broadphase_System_Local

namespace BroadphaseLocal = Tolva_Physics_Broadphase_System_Local;

// ---------------------------------------------------------------------------
// Tolva_Physics_Broadphase_Entry

Tolva_Physics_Broadphase_Entry* Tolva_Physics_Broadphase_Entry::Create(Tolva_Physics_RigidBodyInstance* pxBody,
                                                                      Tolva_Physics_Broadphase_Entry* pxNext)
{
    Tolva_Physics_Broadphase_Entry* pxEntry = new (std::nothrow) Tolva_Physics_Broadphase_Entry;
    if (pxEntry)
    {
        pxEntry->m_pxBody = pxBody;
        pxEntry->m_pxNext = pxNext;
    }
    return pxEntry;
}

void Tolva_Physics_Broadphase_Entry::Destroy(Tolva_Physics_Broadphase_Entry* pxEntry)
{
    delete pxEntry;
}

void Tolva_Physics_Broadphase_Entry::RemoveEntriesByType(Tolva_Physics_Broadphase_Entry*& rpxHead,
                                                         bool bRemoveExternals, bool bRemoveActors,
                                                         bool bRemoveDynamics)
{
    if (!bRemoveExternals && !bRemoveActors && !bRemoveDynamics)
        return;
    Tolva_Physics_Broadphase_Entry** ppxLink = &rpxHead;
    while (Tolva_Physics_Broadphase_Entry* pxEntry = *ppxLink)
    {
        const Tolva_Physics_RigidBodyInstance& rxBody = *pxEntry->m_pxBody;
        const bool bRemove = (bRemoveExternals && rxBody.IsExternallyControlled()) ||
                             (bRemoveActors && BroadphaseLocal::IsActor(rxBody)) || (bRemoveDynamics && BroadphaseLocal::IsDynamicKind(rxBody));
        if (bRemove)
        {
            *ppxLink = pxEntry->m_pxNext;
            Destroy(pxEntry);
        }
        else
        {
            ppxLink = &pxEntry->m_pxNext;
        }
    }
}

// ---------------------------------------------------------------------------
// Tolva_Physics_Broadphase_Query

Tolva_Physics_Broadphase_Query::~Tolva_Physics_Broadphase_Query()
{
    Reset();
    if (!m_pxBlocks)
        return;
    if (BroadphaseLocal::t_bSpareNodeBlocksGone)
        delete m_pxBlocks;
    else
        BroadphaseLocal::t_xSpareNodeBlocks.Give(m_pxBlocks);
}

void Tolva_Physics_Broadphase_Query::Reset()
{
    // The blocks stay for the next fill.
    m_pxFirst = nullptr;
    m_uBlock = 0;
    m_uUsedInBlock = 0;
    // A set lent to this query would still list the freed bodies.
    if (BroadphaseLocal::t_xListedBodies.IsOwnedBy(this))
        BroadphaseLocal::t_xListedBodies.Begin(this);
}

void Tolva_Physics_Broadphase_Query::AddEntry(Tolva_Physics_RigidBodyInstance* pxBody)
{
    BroadphaseLocal::ListedBodies& rxListed = BroadphaseLocal::t_xListedBodies;
    if (rxListed.IsOwnedBy(this))
    {
        if (!rxListed.Insert(pxBody))
            return;
    }
    else
    {
        // Outside a fill (a ragdoll's nearby bodies, reported pair by pair):
        // such lists are short.
        for (const Tolva_Physics_Broadphase_Entry* pxEntry = m_pxFirst; pxEntry; pxEntry = pxEntry->GetNext())
        {
            if (pxEntry->GetBody() == pxBody)
                return;
        }
    }
    Tolva_Physics_Broadphase_Entry* const pxEntry = TakeNode();
    if (!pxEntry)
    {
        // Not listed after all: a later sighting may try again.
        if (rxListed.IsOwnedBy(this))
            rxListed.Begin(this);
        return;
    }
    pxEntry->m_pxBody = pxBody;
    pxEntry->m_pxNext = m_pxFirst;
    m_pxFirst = pxEntry;
}

std::size_t Tolva_Physics_Broadphase_Query::GetNodeCapacity() const
{
    return m_pxBlocks ? m_pxBlocks->GetCapacity() : 0;
}

Tolva_Physics_Broadphase_Entry* Tolva_Physics_Broadphase_Query::TakeNode()
{
    // Most nodes: the next one of the block in use.
    if (m_pxBlocks && m_uBlock < m_pxBlocks->GetCount() && m_uUsedInBlock < BroadphaseLocal::BlockSize(m_uBlock))
        return &m_pxBlocks->GetBlock(m_uBlock)[m_uUsedInBlock++];
    return TakeNodeFromNextBlock();
}

Tolva_Physics_Broadphase_Entry* Tolva_Physics_Broadphase_Query::TakeNodeFromNextBlock()
{
    if (!m_pxBlocks)
    {
        m_pxBlocks = BroadphaseLocal::t_bSpareNodeBlocksGone ? nullptr : BroadphaseLocal::t_xSpareNodeBlocks.Take();
        if (!m_pxBlocks)
            m_pxBlocks = new (std::nothrow) Tolva_Physics_Broadphase_NodeBlocks;
        if (!m_pxBlocks)
        {
            Tolva_CommandConsole::Printf("Physics: no memory for the results of a broad-phase query\n");
            return nullptr;
        }
    }
    Tolva_Physics_Broadphase_NodeBlocks& rxBlocks = *m_pxBlocks;
    if (m_uBlock < rxBlocks.GetCount() && m_uUsedInBlock == BroadphaseLocal::BlockSize(m_uBlock))
    {
        ++m_uBlock;
        m_uUsedInBlock = 0;
    }
    if (m_uBlock == rxBlocks.GetCount() && !rxBlocks.AddBlock())
    {
        Tolva_CommandConsole::Printf("Physics: no memory to grow a broad-phase query past %u bodies\n",
                                     static_cast<unsigned int>(rxBlocks.GetCapacity()));
        return nullptr;
    }
    return &rxBlocks.GetBlock(m_uBlock)[m_uUsedInBlock++];
}

void Tolva_Physics_Broadphase_Query::MakeQuery(const Tolva_Bounding_Box& rxBox, bool bStatics, bool bExternals,
                                               bool bActors, bool bDynamics)
{
    Reset();
    if (!bStatics && !bExternals && !Tolva_Physics_Broadphase_System::GetIsDynamicBroadphaseValid() &&
        !BroadphaseLocal::t_xListedBodies.IsOwnedBy(this))
    {
        // Only the dynamic list is walked: no body can be met twice, so none
        // is looked up in the thread's set of listed bodies.
        AddDynamicListBodies(rxBox, bActors, bDynamics);
        return;
    }
    const BroadphaseLocal::ListedBodiesScope xListed(this);
    if (bStatics)
    {
        Tolva_Physics_Broadphase_System::UpdateIfStaticObjectsHaveChanged();
        BroadphaseLocal::BroadphaseQuery(BroadphaseLocal::g_xStaticObjects_SpatialHash, rxBox, this);
    }
    if (Tolva_Physics_Broadphase_System::GetIsDynamicBroadphaseValid())
        MakeQuery_ValidDynamicBroadphase(rxBox, bExternals, bActors, bDynamics);
    else
        MakeQuery_InvalidDynamicBroadphase(rxBox, bExternals, bActors, bDynamics);
}

void Tolva_Physics_Broadphase_Query::MakeQuery_ValidDynamicBroadphase(const Tolva_Bounding_Box& rxBox,
                                                                      bool bExternals, bool bActors, bool bDynamics)
{
    const BroadphaseLocal::ListedBodiesScope xListed(this);
    if (bActors || bDynamics)
    {
        // Only the wanted kinds are taken, so an actors-only request gives the
        // actors on this path as on the other.
        BroadphaseLocal::g_xDynamicObjects_SpatialHash.VisitCandidates(rxBox, [&](Tolva_Physics_RigidBodyInstance* pxBody) {
            if (!pxBody->IsIgnore() && pxBody->GetCollisionTestAABB().Intersects(rxBox) &&
                BroadphaseLocal::IsWantedDynamic(*pxBody, bActors, bDynamics))
                AddEntry(pxBody);
            return false;
        });
    }
    if (bExternals)
        BroadphaseLocal::BroadphaseQuery(BroadphaseLocal::g_xExternalObjects_SpatialHash, rxBox, this);
}

void Tolva_Physics_Broadphase_Query::MakeQuery_InvalidDynamicBroadphase(const Tolva_Bounding_Box& rxBox,
                                                                        bool bExternals, bool bActors, bool bDynamics)
{
    const BroadphaseLocal::ListedBodiesScope xListed(this);
    if (bExternals)
        BroadphaseLocal::BroadphaseQuery(BroadphaseLocal::g_xExternalObjects_SpatialHash, rxBox, this);
    if (!bActors && !bDynamics)
        return;
    BroadphaseLocal::g_xDynamicListBodies.ForEachNear(rxBox, [&](Tolva_Physics_RigidBodyInstance* pxBody) {
        if (BroadphaseLocal::IsWantedNearDynamic(*pxBody, rxBox, bActors, bDynamics))
            AddEntry(pxBody);
    });
}

void Tolva_Physics_Broadphase_Query::AddDynamicListBodies(const Tolva_Bounding_Box& rxBox, bool bActors, bool bDynamics)
{
    if (!bActors && !bDynamics)
        return;
    BroadphaseLocal::g_xDynamicListBodies.ForEachNear(rxBox, [&](Tolva_Physics_RigidBodyInstance* pxBody) {
        if (!BroadphaseLocal::IsWantedNearDynamic(*pxBody, rxBox, bActors, bDynamics))
            return;
        // Without a node the body is not listed; a later one may still be.
        Tolva_Physics_Broadphase_Entry* const pxEntry = TakeNode();
        if (!pxEntry)
            return;
        pxEntry->m_pxBody = pxBody;
        pxEntry->m_pxNext = m_pxFirst;
        m_pxFirst = pxEntry;
    });
}

void Tolva_Physics_Broadphase_Query::MakeQuery_StandardActorMovement(const Tolva_Bounding_Box& rxBox,
                                                                     bool bExternals, bool bActors, bool bDynamics,
                                                                     int iMovingIsland)
{
    Reset();
    const BroadphaseLocal::ListedBodiesScope xListed(this);
    if (bExternals)
        BroadphaseLocal::BroadphaseQuery(BroadphaseLocal::g_xExternalObjects_SpatialHash, rxBox, this);
    Tolva_Physics_Broadphase_System::UpdateIfStaticObjectsHaveChanged();
    BroadphaseLocal::BroadphaseQuery(BroadphaseLocal::g_xStaticObjects_SpatialHash, rxBox, this);
    if (!bActors && !bDynamics)
        return;
    auto Consider = [&](Tolva_Physics_RigidBodyInstance* pxBody) {
        // Another island's actor is moving on another worker now.
        const int iIsland = pxBody->GetMovingIsland();
        if (iMovingIsland >= 0 && iIsland >= 0 && iIsland != iMovingIsland)
            return;
        const uint32_t uFlags = pxBody->GetFlags();
        if (pxBody->IsIgnore() || (uFlags & BroadphaseLocal::uFLAG_IGNORES_DYNAMIC) != 0 ||
            !pxBody->GetCollisionTestAABB().Intersects(rxBox))
            return;
        const bool bWanted = BroadphaseLocal::IsActor(*pxBody) ? bActors : (bDynamics && (uFlags & BroadphaseLocal::uFLAG_ACTORS_CANNOT_PUSH) != 0);
        if (bWanted)
            AddEntry(pxBody);
    };
    // The list's index as the update side left it while no box has left its
    // filing (the sweeping thread's own moves counted before it asks; another
    // island's are passed over either way), else the list.
    if (BroadphaseLocal::g_xDynamicListBodies.ForEachNearIfIndexed(rxBox, Consider))
        return;
    for (Tolva_Physics_RigidBodyInstance* pxBody = Tolva_Physics_RigidBodyInstance::GetDynamicList(); pxBody; pxBody = pxBody->GetNext())
        Consider(pxBody);
}

// ---------------------------------------------------------------------------
// Tolva_Physics_Broadphase_System

void Tolva_Physics_Broadphase_System::SetNeighbours(Neighbours* pxNeighbours)
{
    BroadphaseLocal::g_pxNeighbours = pxNeighbours ? pxNeighbours : &BroadphaseLocal::g_xDefaultNeighbours;
}

Tolva_Physics_Broadphase_System::Neighbours& Tolva_Physics_Broadphase_System::GetNeighbours()
{
    return *BroadphaseLocal::g_pxNeighbours;
}

void Tolva_Physics_Broadphase_System::Initialise()
{
    s_bStaticObjectsChanged = true;
    s_uDebugRenderCategory = 0;
}

void Tolva_Physics_Broadphase_System::Reset()
{
    ResetStaticBroadphase();
    ResetDynamicBroadphase();
    ResetExternalControlBroadphase();
    ResetRagdollBroadphase();
    BroadphaseLocal::g_xCells.bReady = false;
    BroadphaseLocal::g_xDynamicListBodies.Clear();
    s_bStaticObjectsChanged = true;
}

void Tolva_Physics_Broadphase_System::ResetStaticBroadphase()
{
    BroadphaseLocal::g_xStaticObjects_SpatialHash.Empty();
}

void Tolva_Physics_Broadphase_System::ResetDynamicBroadphase()
{
    BroadphaseLocal::ClearPreparedTests();
    BroadphaseLocal::g_xDynamicObjects_SpatialHash.Empty();
    s_bIsDynamicBroadphaseValid = false;
}

void Tolva_Physics_Broadphase_System::ResetExternalControlBroadphase()
{
    BroadphaseLocal::g_xExternalObjects_SpatialHash.Empty();
}

void Tolva_Physics_Broadphase_System::ResetRagdollBroadphase()
{
    BroadphaseLocal::g_xRagdollObjects_SpatialHash.Empty();
}

void Tolva_Physics_Broadphase_System::UpdateIfStaticObjectsHaveChanged()
{
    if (!s_bStaticObjectsChanged.load(std::memory_order_acquire))
        return;
    // Queries on other threads wait here for the rebuilt hash rather than
    // read it half built or fill it a second time.
    const std::lock_guard<std::mutex> xLock(BroadphaseLocal::g_xStaticRebuildMutex);
    if (!s_bStaticObjectsChanged.load(std::memory_order_relaxed))
        return;
    BroadphaseLocal::g_xStaticObjects_SpatialHash.Empty();
    for (Tolva_Physics_RigidBodyInstance* pxBody = Tolva_Physics_RigidBodyInstance::GetStaticList(); pxBody; pxBody = pxBody->GetNext())
    {
        if (!pxBody->GetDefinition())
            pxBody->SetFlags(pxBody->GetFlags() | Tolva_Physics_RigidBodyInstance::uFLAG_IGNORE);
        else if (!pxBody->IsIgnore())
            BroadphaseLocal::AddBody(BroadphaseLocal::g_xStaticObjects_SpatialHash, pxBody, false, true);
    }
    s_bStaticObjectsChanged.store(false, std::memory_order_release);
}

void Tolva_Physics_Broadphase_System::AddObjectToStaticBroadphase(Tolva_Physics_RigidBodyInstance* pxBody, bool bTest,
                                                                  bool bInsert)
{
    if (bTest && !bInsert && BroadphaseLocal::ReportPreparedFixed(BroadphaseLocal::g_xPrepared.xStatic, pxBody))
        return;
    BroadphaseLocal::AddBody(BroadphaseLocal::g_xStaticObjects_SpatialHash, pxBody, bTest, bInsert);
}

void Tolva_Physics_Broadphase_System::AddObjectToDynamicBroadphase(Tolva_Physics_RigidBodyInstance* pxBody, bool bTest,
                                                                   bool bInsert)
{
    if (BroadphaseLocal::g_xPrepared.bActive && bTest && bInsert && BroadphaseLocal::ReportPrepared(pxBody))
        return;
    BroadphaseLocal::AddBody(BroadphaseLocal::g_xDynamicObjects_SpatialHash, pxBody, bTest, bInsert);
}

void Tolva_Physics_Broadphase_System::BeginDynamicCells(Tolva_Physics_RigidBodyInstance* const* apxBodies,
                                                        unsigned int uCount)
{
    BroadphaseLocal::PreparedCells& rxCells = BroadphaseLocal::g_xCells;
    if (rxCells.axCells.size() < uCount)
        rxCells.axCells.resize(uCount);
    rxCells.apxBodies = apxBodies;
    rxCells.uCount = uCount;
    rxCells.bReady = true;
}

void Tolva_Physics_Broadphase_System::PrepareDynamicCells(Tolva_Physics_RigidBodyInstance* const* apxBodies,
                                                          unsigned int uFirst, unsigned int uCount)
{
    BroadphaseLocal::PreparedCells& rxCells = BroadphaseLocal::g_xCells;
    if (!rxCells.bReady || rxCells.apxBodies != apxBodies || uFirst + uCount > rxCells.uCount)
        return;
    for (unsigned int i = uFirst; i < uFirst + uCount; ++i)
        BroadphaseLocal::WorkOutCells(apxBodies[i], rxCells.axCells[i]);
}

void Tolva_Physics_Broadphase_System::PrepareDynamicTests(Tolva_Physics_RigidBodyInstance* const* apxBodies,
                                                          unsigned int uCount)
{
    namespace Local = BroadphaseLocal;
    Local::PreparedTests& rxPrepared = Local::g_xPrepared;
    Local::ClearPreparedTests();
    Local::InsertPrepared(apxBodies, uCount);
    rxPrepared.bMayPairOnly = Local::g_pxNeighbours == &Local::g_xDefaultNeighbours;
    const unsigned int uThreads = Tolva_Task_System::GetNumberOfWorkerThreads() + 1;
    const bool bShared = Tolva_Task_System::IsPassShared(uCount, Local::uPREPARE_ON_WORKERS_MINIMUM);
    // The fixed hashes' walks only where they run beside one another: on the
    // step's own thread the loop's tests cost no more than the walks.
    rxPrepared.bFixed = bShared;
    const unsigned int uRanges = bShared ? uThreads * Local::uPREPARE_RANGES_PER_THREAD : 1;
    const unsigned int uBatch = std::max(Local::uPREPARE_BATCH, (uCount + uRanges - 1) / uRanges);
    rxPrepared.uBatch = uBatch;
    const unsigned int uBatches = (uCount + uBatch - 1) / uBatch;
    if (rxPrepared.axRangeCandidates.size() < uBatches)
        rxPrepared.axRangeCandidates.resize(uBatches);
    const int64_t iSince = Tolva_Physics_StepTimes::Now();
    if (bShared)
    {
        Tolva_Task_Array& rxTask = Local::PrepareTask();
        rxTask.SetTotal(uCount);
        rxTask.SetBatchSize(uBatch);
        rxTask.SetLanesByThread(true);   // a worker walks about the bodies it moved
        Tolva_Task_System::SubmitTask(&rxTask);
        Tolva_Physics_System::OfferToWaitingThread(&rxTask);
        rxTask.YieldUntilTaskFinished(true);
        Tolva_Physics_System::WithdrawFromWaitingThread();
    }
    else
    {
        for (unsigned int uStart = 0; uStart < uCount; uStart += uBatch)
            Local::PrepareBatch(uStart, std::min(uBatch, uCount - uStart), uCount, nullptr);
    }
    Tolva_Physics_StepTimes::NoteShared(iSince);
    rxPrepared.bActive = true;
}

void Tolva_Physics_Broadphase_System::EndPreparedTests()
{
    BroadphaseLocal::ClearPreparedTests();
}

void Tolva_Physics_Broadphase_System::AddObjectToExternalControlBroadphase(Tolva_Physics_RigidBodyInstance* pxBody,
                                                                           bool bTest, bool bInsert)
{
    if (bTest && !bInsert && BroadphaseLocal::ReportPreparedFixed(BroadphaseLocal::g_xPrepared.xExternal, pxBody))
        return;
    BroadphaseLocal::AddBody(BroadphaseLocal::g_xExternalObjects_SpatialHash, pxBody, bTest, bInsert);
}

void Tolva_Physics_Broadphase_System::AddObjectToStaticBroadphase(Tolva_Physics_Ragdoll* pxRagdoll, bool bTest)
{
    BroadphaseLocal::TestRagdoll(BroadphaseLocal::g_xStaticObjects_SpatialHash, pxRagdoll, bTest);
}

void Tolva_Physics_Broadphase_System::AddObjectToDynamicBroadphase(Tolva_Physics_Ragdoll* pxRagdoll, bool bTest)
{
    BroadphaseLocal::TestRagdoll(BroadphaseLocal::g_xDynamicObjects_SpatialHash, pxRagdoll, bTest);
}

void Tolva_Physics_Broadphase_System::AddObjectToExternalControlBroadphase(Tolva_Physics_Ragdoll* pxRagdoll, bool bTest)
{
    BroadphaseLocal::TestRagdoll(BroadphaseLocal::g_xExternalObjects_SpatialHash, pxRagdoll, bTest);
}

void Tolva_Physics_Broadphase_System::AddObjectToRagdollBroadphase(Tolva_Physics_Ragdoll* pxRagdoll, bool bTest,
                                                                   bool bInsert)
{
    const Tolva_Bounding_Box xBox = BroadphaseLocal::g_pxNeighbours->GetRagdollBroadphaseAABB(pxRagdoll);
    BroadphaseLocal::g_xRagdollObjects_SpatialHash.AddObject(pxRagdoll, xBox, bTest, bInsert, [pxRagdoll](Tolva_Physics_Ragdoll* pxOther) {
        BroadphaseLocal::g_pxNeighbours->ReportRagdollAndRagdoll(pxRagdoll, pxOther);
    });
}

bool Tolva_Physics_Broadphase_System::DoesBoundingBoxIntersectObjects(const Tolva_OBB& rxBox, int iHandleToIgnore,
                                                                      bool bExcludeDynamic, bool bExcludeStatic)
{
    if (!bExcludeStatic)
    {
        UpdateIfStaticObjectsHaveChanged();
        if (BroadphaseLocal::DoesOBBIntersectAnyObjects(BroadphaseLocal::g_xStaticObjects_SpatialHash, rxBox, iHandleToIgnore))
            return true;
    }
    if (!bExcludeDynamic)
    {
        return BroadphaseLocal::DoesOBBIntersectAnyObjects(BroadphaseLocal::g_xDynamicObjects_SpatialHash, rxBox, iHandleToIgnore) ||
               BroadphaseLocal::DoesOBBIntersectAnyObjects(BroadphaseLocal::g_xExternalObjects_SpatialHash, rxBox, iHandleToIgnore);
    }
    return false;
}

bool Tolva_Physics_Broadphase_System::DoesBoundingBoxIntersectObjects(const Tolva_Bounding_Box& rxBox,
                                                                      int iHandleToIgnore, bool bExcludeDynamic,
                                                                      bool bExcludeStatic)
{
    return DoesBoundingBoxIntersectObjects(Tolva_OBB::FromBoundingBox(rxBox), iHandleToIgnore, bExcludeDynamic,
                                           bExcludeStatic);
}

void Tolva_Physics_Broadphase_System::BroadphaseQueryStatic(const Tolva_Bounding_Box& rxBox,
                                                            Tolva_Physics_Broadphase_Query* pxQuery)
{
    UpdateIfStaticObjectsHaveChanged();
    BroadphaseLocal::BroadphaseQuery(BroadphaseLocal::g_xStaticObjects_SpatialHash, rxBox, pxQuery);
}

void Tolva_Physics_Broadphase_System::BroadphaseQueryDynamic(const Tolva_Bounding_Box& rxBox,
                                                             Tolva_Physics_Broadphase_Query* pxQuery)
{
    BroadphaseLocal::BroadphaseQuery(BroadphaseLocal::g_xDynamicObjects_SpatialHash, rxBox, pxQuery);
}

void Tolva_Physics_Broadphase_System::BroadphaseQueryExternal(const Tolva_Bounding_Box& rxBox,
                                                              Tolva_Physics_Broadphase_Query* pxQuery)
{
    BroadphaseLocal::BroadphaseQuery(BroadphaseLocal::g_xExternalObjects_SpatialHash, rxBox, pxQuery);
}

bool Tolva_Physics_Broadphase_System::GetCell(float fCoordinate, int32_t& riCell)
{
    const float fScaled = fCoordinate * BroadphaseLocal::fCELL_SCALE;
    if (!(fScaled >= -BroadphaseLocal::fMAX_CELL_COORDINATE && fScaled <= BroadphaseLocal::fMAX_CELL_COORDINATE))
        return false;   // NaN, infinite or too far out
    riCell = static_cast<int32_t>(fScaled);
    return true;
}

uint32_t Tolva_Physics_Broadphase_System::GetCellKey(int32_t iX, int32_t iY, int32_t iZ)
{
    // Wraps around in unsigned arithmetic (the same bits as the signed sum).
    return 7u * static_cast<uint32_t>(iX) + 503u * static_cast<uint32_t>(iY) + 24847u * static_cast<uint32_t>(iZ);
}

bool Tolva_Physics_Broadphase_System::IsDynamicListIndexCurrent()
{
    return BroadphaseLocal::g_xDynamicListBodies.IsIndexCurrentNow();
}

unsigned int Tolva_Physics_Broadphase_System::GetPoolCapacity(unsigned int uHash)
{
    switch (uHash)
    {
    case 0: return static_cast<unsigned int>(BroadphaseLocal::g_xStaticObjects_SpatialHash.GetCapacity());
    case 1: return static_cast<unsigned int>(BroadphaseLocal::g_xDynamicObjects_SpatialHash.GetCapacity());
    case 2: return static_cast<unsigned int>(BroadphaseLocal::g_xExternalObjects_SpatialHash.GetCapacity());
    case 3: return static_cast<unsigned int>(BroadphaseLocal::g_xRagdollObjects_SpatialHash.GetCapacity());
    default: return 0;
    }
}

void Tolva_Physics_Broadphase_System::Test_Reset()
{
    Reset();
    s_bStaticObjectsChanged = false;
    s_bIsDynamicBroadphaseValid = false;
    s_uDebugRenderCategory = 0;
    SetNeighbours(nullptr);
}

void Tolva_Physics_Broadphase_System::Neighbours::GetOrCreatePairing(Tolva_Physics_RigidBodyInstance* pxFirst,
                                                                     Tolva_Physics_RigidBodyInstance* pxSecond,
                                                                     bool bAssignIsland)
{
    Tolva_Physics_Pairing::GetOrCreatePairing(pxFirst, pxSecond, bAssignIsland);
}

void Tolva_Ragdoll_Broadphase_Query::MakeQuery(const Tolva_Bounding_Box& rxBox)
{
    namespace BroadphaseLocal = Tolva_Physics_Broadphase_System_Local;
    m_xRagdolls.clear();
    BroadphaseLocal::g_xRagdollObjects_SpatialHash.VisitCandidates(rxBox, [&](Tolva_Physics_Ragdoll* pxRagdoll) {
        if (BroadphaseLocal::g_pxNeighbours->GetRagdollBroadphaseAABB(pxRagdoll).Intersects(rxBox))
            m_xRagdolls.push_back(pxRagdoll);
        return false;
    });
    // A ragdoll sits in every cell its box reaches.
    std::sort(m_xRagdolls.begin(), m_xRagdolls.end(), [](const Tolva_Physics_Ragdoll* pxA, const Tolva_Physics_Ragdoll* pxB) {
        return pxA->GetIslandKey() < pxB->GetIslandKey();
    });
    m_xRagdolls.erase(std::unique(m_xRagdolls.begin(), m_xRagdolls.end()), m_xRagdolls.end());
}
