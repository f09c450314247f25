#include "Tolva/Independent/Physics/Tolva_Physics_Pairing.h"

#include "Tolva/Independent/Core/Maths/Tolva_ConvexSweep.h"
#include "Tolva/Independent/Core/Threads/Tolva_CpuPause.h"
#include "Tolva/Independent/Core/Threads/Tolva_Task.h"
#include "Tolva/Independent/Core/Threads/Tolva_Task_System.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Physics/Tolva_Physics_CCD.h"
#include "Tolva/Independent/Physics/Tolva_Physics_CollisionFX_Report.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Functor_RigidBodyPairingTest_Impl.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Functor_RigidBodyPairingTest_Swept.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Island.h"
#include "Tolva/Independent/Physics/Tolva_Physics_KeyTable.h"
#include "Tolva/Independent/Physics/Tolva_Physics_RestFrame.h"
#include "Tolva/Independent/Physics/Tolva_Physics_RigidBodyDefinition.h"
#include "Tolva/Independent/Physics/Tolva_Physics_RigidBodyInstance.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Solver_Data.h"
#include "Tolva/Independent/Physics/Tolva_Physics_StepTimes.h"
#include "Tolva/Independent/Physics/Tolva_Physics_System.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <memory>
#include <new>
#include <vector>

typedef Tolva_Physics_RigidBodyInstance Body;

namespace Tolva_Physics_Pairing_Local
{
namespace
{
constexpr uint32_t uFLAG_REPORT_OBJECT_EFFECTS = 0x20000;
constexpr uint32_t uFLAG_RESTING = 0x4000000;
constexpr uint32_t uFLAG_SUPPORTED = 0x20000000;
constexpr unsigned int uPOOL_BLOCK = 32;
constexpr unsigned int uINITIAL_CAPACITY = 128;
constexpr float fRESTING_COSINE = 0.70710677f;

Tolva_Physics_Pairing::Neighbours g_xDefaultNeighbours;
Tolva_Physics_Pairing::Neighbours* g_pxNeighbours = &g_xDefaultNeighbours;

// The pair table: key to pairing (open addressing, no node per pairing),
// pairings from blocks of 32 with a free list.
struct Table
{
    Tolva_Physics_KeyTable<Tolva_Physics_Pairing*> xMap;
    std::vector<std::unique_ptr<Tolva_Physics_Pairing[]>> xBlocks;
    std::vector<Tolva_Physics_Pairing*> xFree;

    Table() { xMap.Reserve(uINITIAL_CAPACITY); }

    Tolva_Physics_Pairing* Allocate()
    {
        if (xFree.empty())
        {
            std::unique_ptr<Tolva_Physics_Pairing[]> pxBlock(new (std::nothrow) Tolva_Physics_Pairing[uPOOL_BLOCK]);
            if (!pxBlock)
                return nullptr;
            for (unsigned int i = uPOOL_BLOCK; i-- > 0;)
                xFree.push_back(&pxBlock[i]);
            xBlocks.push_back(std::move(pxBlock));
        }
        Tolva_Physics_Pairing* const pxPairing = xFree.back();
        xFree.pop_back();
        *pxPairing = Tolva_Physics_Pairing();
        return pxPairing;
    }
    void Release(Tolva_Physics_Pairing* pxPairing) { xFree.push_back(pxPairing); }
    void Clear()
    {
        xMap.ForEach([this](uint64_t, Tolva_Physics_Pairing* pxPairing) { xFree.push_back(pxPairing); });
        xMap.Clear();
    }
};

Table& GetTable()
{
    static Table s_xTable;
    return s_xTable;
}

bool IsShared(const Body* pxBody) { return (pxBody->GetFlags() & (Body::uFLAG_STATIC | Body::uFLAG_EXTERNALLY_CONTROLLED)) != 0; }

// Static and externally controlled bodies count as immovable.
float EffectiveInvMass(const Body* pxBody) { return IsShared(pxBody) ? 0.0f : pxBody->GetInvMass(); }

float SmallestHalfExtent(const Body* pxBody)
{
    const Tolva_AVector3 xHalf = pxBody->GetHalfExtents();
    const float fXY = xHalf.x < xHalf.y ? xHalf.x : xHalf.y;
    return fXY < xHalf.z ? fXY : xHalf.z;
}

Tolva_AVector3 StepMotion(const Body* pxBody) { return pxBody->GetCentreOfMass() - pxBody->GetPreviousCentreOfMass(); }

// A relative motion over 0.9 of the smaller of the bodies' smallest half
// extents is tested swept first.
bool IsFast(const Tolva_AVector3& rxMotion, const Body* pxA, const Body* pxB)
{
    const float fSmallestA = SmallestHalfExtent(pxA), fSmallestB = SmallestHalfExtent(pxB);
    return rxMotion.Magnitude() > 0.9f * (fSmallestA < fSmallestB ? fSmallestA : fSmallestB);
}

// Takes back the fraction of the body's last move; only bodies that are
// neither static, externally controlled nor actors.
void CompletePreparedTests();
bool IsUpdatingBesidePreparedTests();

void Rewind(Body* pxBody, float fFraction)
{
    if (pxBody->GetFlags() & (Body::uFLAG_STATIC | Body::uFLAG_EXTERNALLY_CONTROLLED | Body::uFLAG_ACTOR))
        return;
    // The body may be one a prepared test is still reading.
    if (IsUpdatingBesidePreparedTests())
        CompletePreparedTests();
    Tolva_AVector3& rxCentre = pxBody->GetBodyState().m_xCentreOfMass;
    rxCentre = rxCentre - StepMotion(pxBody) * fFraction;
}

// Pushes an actor body along the direction by its share of the push, at most
// fLimit of its smallest half extent; whether it was moved.
bool PushActor(Body* pxBody, const Tolva_AVector3& rxDirection, float fPush, float fLimit)
{
    if (!(pxBody->GetFlags() & Body::uFLAG_ACTOR))
        return false;
    float fMove = fPush * EffectiveInvMass(pxBody);
    const float fMost = fLimit * SmallestHalfExtent(pxBody);
    if (fMove > fMost)
        fMove = fMost;
    if (!(fMove > 0.0f))
        return false;
    Tolva_AVector3& rxCentre = pxBody->GetBodyState().m_xCentreOfMass;
    rxCentre = rxCentre + rxDirection * fMove;
    return true;
}

// Sets the flag bits on a body whose flags only this thread writes now,
// storing only when one is missing (a body in contact has them set already
// for most of its pairs).
void AddFlags(Body* pxBody, uint32_t uFlags)
{
    const uint32_t uBefore = pxBody->GetFlags();
    if ((uBefore & uFlags) != uFlags)
        pxBody->SetFlags(uBefore | uFlags);
}

// Contact pairs between the bodies' features along n; when the features
// give none, their first vertices as one pair.
unsigned int BodyContactPoints(Tolva_Physics_CCD::ContactPoints& rxPointsA, Tolva_Physics_CCD::ContactPoints& rxPointsB,
                               const Body* pxA, const Body* pxB, const Tolva_AVector3& rxNormal)
{
    const unsigned int uCount = Tolva_Physics_CCD::FindContactPointsFromSupportFeatures(rxPointsA, rxPointsB, *pxA, *pxB,
                                                                                         rxNormal);
    if (uCount != 0)
        return uCount;
    Tolva_AVector3 axFeature[4];
    pxA->GetSupportFeature(axFeature, rxNormal);
    rxPointsA[0] = axFeature[0];
    pxB->GetSupportFeature(axFeature, -rxNormal);
    rxPointsB[0] = axFeature[0];
    return 1;
}

// The depth a contact pair is pushed apart by. Two or more pairs are the
// matched corners of a clipped face or edge: each takes its own depth along
// the normal (B's point past A's), at most the pairs' common depth, so that
// a body sunk deeper at one corner is pushed out more there and a tilt
// straightens instead of staying for good. A lone pair may be the features'
// first vertices, unmatched: it keeps the common depth.
float PointDepth(const Tolva_AVector3& rxPointA, const Tolva_AVector3& rxPointB, unsigned int uCount,
                 const Tolva_AVector3& rxNormal, float fDepth)
{
    if (uCount < 2)
        return fDepth;
    const float fOwn = (rxPointB - rxPointA).Dot(rxNormal);
    if (!(fOwn > 0.0f))
        return 0.0f;
    return fOwn < fDepth ? fOwn : fDepth;
}

// The default contact intake of one pair's points: the pair's two solver
// bodies are looked up once for all its points (each point's own lookups
// find the same two), and an object with no solver body in the block drops
// its contacts.
void AddPointsToBlock(Tolva_Physics_Solver_Data* pxData, Body* pxA, Body* pxB, const Tolva_AVector3* pxPointsA,
                      const Tolva_AVector3* pxPointsB, unsigned int uCount, const Tolva_AVector3& rxNormal, float fDepth)
{
    if (pxData == nullptr || uCount == 0)
        return;
    Tolva_Physics_Solver_Body* const pxBodyA = pxData->FindSolverBody(pxA, false);
    Tolva_Physics_Solver_Body* const pxBodyB = pxData->FindSolverBody(pxB, false);
    if (pxBodyA == nullptr || pxBodyB == nullptr)
        return;
    for (unsigned int i = 0; i < uCount; ++i)
        pxData->AddPairingContact(pxBodyA, pxPointsA[i] - pxA->GetCentreOfMass(), pxBodyB,
                                  pxPointsB[i] - pxB->GetCentreOfMass(), rxNormal,
                                  PointDepth(pxPointsA[i], pxPointsB[i], uCount, rxNormal, fDepth));
}

// --- The island prepass ---
// What a convex pair test reads of a body: where it stands and what shape
// it is.
struct BodyStamp
{
    Tolva_AMatrix3x3 xOrientation;
    Tolva_AVector3 xCentre;
    const Tolva_Physics_RigidBodyDefinition* pxDefinition = nullptr;
    int eProxy = 0;
};

struct PreparedTest
{
    const Body* pxA = nullptr;
    const Body* pxB = nullptr;
    BodyStamp axStamp[2];
    Tolva_AVector3 xNormal;
    float fDepth = 0.0f;
    unsigned int uCount = 0;
    bool bHit = false;
    // The solver records of the contact points were set up too (for the
    // block pxSolverData, the collision resolved or not as bResolve): the
    // uRecords records from uFirstRecord on in the store are what the
    // default contact intake would append for them.
    bool bRecords = false;
    bool bResolve = false;
    unsigned int uFirstRecord = 0;
    unsigned int uRecords = 0;
    const Tolva_Physics_Solver_Data* pxSolverData = nullptr;
    Tolva_Physics_CCD::ContactPoints axPointsA, axPointsB;
};

constexpr unsigned int kuPrepareBatch = 16;
constexpr Tolva_CPUProfileIndex kuPrepareProfile = 8;

constexpr unsigned int kuPreparedBatches =
    (Tolva_Physics_Pairing::kuPreparedCapacity + kuPrepareBatch - 1) / kuPrepareBatch;
// Each batch's records from its own stretch of the store: room for every
// point of its tests.
constexpr unsigned int kuBatchRecords = kuPrepareBatch * Tolva_Physics_CCD::kMaxContactPoints;

// One island at a time owns the store: the pairings it prepared, in island
// order, and their results at the same index, worked out in batches of
// kuPrepareBatch claimed in order from one cursor (by the workers and by the
// island's own thread, whichever comes first); a batch's flag is set once
// its results are written. Made at the first prepass and kept.
struct PreparedStore
{
    Tolva_Physics_Pairing* apxPairings[Tolva_Physics_Pairing::kuPreparedCapacity];
    PreparedTest axTests[Tolva_Physics_Pairing::kuPreparedCapacity];
    Tolva_Physics_Solver_PairingContact axRecords[kuPreparedBatches * kuBatchRecords];
    // The island's solver block, whose bodies the records name (null: no
    // records are set up), once its bodies are in; a batch worked out before
    // that sets up no records.
    std::atomic<Tolva_Physics_Solver_Data*> pxSolverData{nullptr};
    alignas(64) std::atomic<unsigned int> uNextBatch{0};
    unsigned int uBatches = 0;
    alignas(64) std::atomic<uint8_t> abDone[kuPreparedBatches];
};
PreparedStore* g_pxStore = nullptr;
unsigned int g_uPreparedCount = 0;
// The island's Updates run while the workers still work out later batches
// (each Update first waits for its own pairing's batch); false: the tests
// are all done. Read by the island's own thread only (the one thread whose
// pairings have prepared results), which tl_bUpdatingAhead marks.
bool g_bPreparedAhead = false;
thread_local bool tl_bUpdatingAhead = false;
// The offer the prepass took the place of, given back at its end.
Tolva_Task* g_pxOfferedBefore = nullptr;
std::atomic<bool> g_bPrepassHeld{false};
std::atomic<unsigned int> g_uPreparedHits{0};
std::atomic<unsigned int> g_uPreparedRecordHits{0};
// The running prepass's hits, counted by the island's own thread and added
// to the totals at its end: the totals' line is also the one the workers
// read the store from, and an atomic add per pairing took it from them.
thread_local unsigned int tl_uPassHits = 0;
thread_local unsigned int tl_uPassRecordHits = 0;
std::atomic<unsigned int> g_uPrepasses{0};
std::atomic<unsigned int> g_uPrepassesCompletedEarly{0};
// The island whose pairings this thread updates; a notice kept with none
// (an Update outside an island's solve) makes the next pass after solving
// read every island.
thread_local Tolva_Physics_Island* tl_pxUpdatingIsland = nullptr;
std::atomic<bool> g_bNoticesOutsideIslands{false};

bool SameBits(float fA, float fB) { return std::bit_cast<uint32_t>(fA) == std::bit_cast<uint32_t>(fB); }
bool SameBits(const Tolva_AVector3& rxA, const Tolva_AVector3& rxB)
{
    return SameBits(rxA.x, rxB.x) && SameBits(rxA.y, rxB.y) && SameBits(rxA.z, rxB.z);
}

BodyStamp Stamp(const Body& rxBody)
{
    BodyStamp xStamp;
    xStamp.xOrientation = rxBody.GetOrientation();
    xStamp.xCentre = rxBody.GetCentreOfMass();
    xStamp.pxDefinition = rxBody.GetDefinition();
    xStamp.eProxy = static_cast<int>(rxBody.GetCollisionProxy());
    return xStamp;
}

bool StandsAsStamped(const Body& rxBody, const BodyStamp& rxStamp)
{
    const Tolva_AMatrix3x3& rxOrientation = rxBody.GetOrientation();
    return rxBody.GetDefinition() == rxStamp.pxDefinition && static_cast<int>(rxBody.GetCollisionProxy()) == rxStamp.eProxy &&
           SameBits(rxBody.GetCentreOfMass(), rxStamp.xCentre) && SameBits(rxOrientation.row[0], rxStamp.xOrientation.row[0]) &&
           SameBits(rxOrientation.row[1], rxStamp.xOrientation.row[1]) &&
           SameBits(rxOrientation.row[2], rxStamp.xOrientation.row[2]);
}

bool IsConvexProxy(const Body* pxBody)
{
    return pxBody->GetCollisionProxy() != COLLISION_PROXY_COLLISION_MESH &&
           pxBody->GetCollisionProxy() != COLLISION_PROXY_COMPOUND_PROXY;
}

// The prepared result of the pairing for a against b, when both still stand
// where it was worked out; else null.
const PreparedTest* MatchingPrepared(int iPrepared, const Body* pxA, const Body* pxB)
{
    if (iPrepared < 0)
        return nullptr;
    const PreparedTest& rxTest = g_pxStore->axTests[iPrepared];
    if (rxTest.pxA != pxA || rxTest.pxB != pxB || !StandsAsStamped(*pxA, rxTest.axStamp[0]) ||
        !StandsAsStamped(*pxB, rxTest.axStamp[1]))
        return nullptr;
    return &rxTest;
}

// The body rests on the provider: it moves with the provider's frame.
void LinkToRestFrameOf(Body* pxBody, const Body* pxProvider)
{
    Tolva_Physics_RestFrame* const pxFrame = pxProvider->GetOwnedRestFrame();
    if (pxFrame && !(pxBody->GetFlags() & Body::uFLAG_PROVIDES_REST_FRAME))
        pxBody->LinkToRestFrame(pxFrame);
}

// bNoticedOnly: only the islands that kept a notice (every island once one
// was kept outside an island's solve).
template <class Visit>
void ForEachIslandPairing(Visit&& rxVisit, bool bNoticedOnly = false)
{
    for (Tolva_Physics_Island* pxIsland = Tolva_Physics_Island::GetFirstIsland(); pxIsland;
         pxIsland = pxIsland->GetNextIsland())
    {
        if (bNoticedOnly && !pxIsland->HasKeptNotices())
            continue;
        for (Tolva_Physics_Island_PairingNode* pxNode = pxIsland->GetPairings(); pxNode; pxNode = pxNode->m_pxNext)
            if (pxNode->m_pxPairing)
                rxVisit(*pxNode->m_pxPairing);
    }
}
} // namespace
} // namespace Tolva_Physics_Pairing_Local

void Tolva_Physics_Pairing::Neighbours::AddPairingContact(Tolva_Physics_Solver_Data* pxSolverData,
                                                          Tolva_Physics_RigidBodyInstance* pxA,
                                                          const Tolva_AVector3& rxOffsetA,
                                                          Tolva_Physics_RigidBodyInstance* pxB,
                                                          const Tolva_AVector3& rxOffsetB,
                                                          const Tolva_AVector3& rxNormal, float fDepth)
{
    if (pxSolverData != nullptr)
        pxSolverData->AddPairingContact(pxA, rxOffsetA, pxB, rxOffsetB, rxNormal, fDepth);
}

bool Tolva_Physics_Pairing::Neighbours::IsWideAwake(const Tolva_Physics_RigidBodyInstance& rxBody)
{
    return rxBody.IsWideAwake();
}

void Tolva_Physics_Pairing::SetNeighbours(Neighbours* pxNeighbours)
{
    Tolva_Physics_Pairing_Local::g_pxNeighbours =
        pxNeighbours ? pxNeighbours : &Tolva_Physics_Pairing_Local::g_xDefaultNeighbours;
}

void Tolva_Physics_Pairing::Initialise() { Reset(); }
void Tolva_Physics_Pairing::Reset() { Tolva_Physics_Pairing_Local::GetTable().Clear(); }
void Tolva_Physics_Pairing::Shutdown() { Reset(); }

uint64_t Tolva_Physics_Pairing::MakeKey(int iFirstHandle, int iSecondHandle)
{
    return (uint64_t(uint32_t(iSecondHandle)) << 32) | uint64_t(uint32_t(iFirstHandle));
}

uint64_t Tolva_Physics_Pairing::MakeOrderKey(const Tolva_Physics_RigidBodyInstance* pxFirst, const Tolva_Physics_RigidBodyInstance* pxSecond)
{
    return MakeKey(pxFirst->GetOrderNumber(), pxSecond->GetOrderNumber());
}

bool Tolva_Physics_Pairing::IsFirstOfPair(const Tolva_Physics_RigidBodyInstance* pxA, const Tolva_Physics_RigidBodyInstance* pxB)
{
    return pxA->GetOrderNumber() < pxB->GetOrderNumber();
}

Tolva_Physics_Pairing* Tolva_Physics_Pairing::Find(uint64_t uKey)
{
    return Tolva_Physics_Pairing_Local::GetTable().xMap.Find(uKey);
}

unsigned int Tolva_Physics_Pairing::GetNumPairings()
{
    return static_cast<unsigned int>(Tolva_Physics_Pairing_Local::GetTable().xMap.GetSize());
}

bool Tolva_Physics_Pairing::MayPair(const Tolva_Physics_RigidBodyInstance* pxFirst,
                                    const Tolva_Physics_RigidBodyInstance* pxSecond)
{
    if (pxFirst == nullptr || pxSecond == nullptr || pxFirst == pxSecond)
        return false;
    // Most candidates of the broad phase only shared a cell: the boxes are
    // compared first, so that they cost one read of each body.
    if (!pxFirst->GetCollisionTestAABB().Intersects(pxSecond->GetCollisionTestAABB()))
        return false;
    if (pxFirst->IsIgnore() || pxSecond->IsIgnore())
        return false;
    if (pxFirst->GetHandleToIgnore() == pxSecond->GetHandle() || pxSecond->GetHandleToIgnore() == pxFirst->GetHandle())
        return false;
    if (pxFirst->GetAssociatedEntityGuidToIgnore() == pxSecond->GetAssociatedEntityGuid() ||
        pxSecond->GetAssociatedEntityGuidToIgnore() == pxFirst->GetAssociatedEntityGuid())
        return false;
    if (!(pxFirst->GetCollisionGroupsToCollideWith() & pxSecond->GetCollisionGroups()) ||
        !(pxFirst->GetCollisionGroups() & pxSecond->GetCollisionGroupsToCollideWith()))
        return false;
    return true;
}

Tolva_Physics_Pairing* Tolva_Physics_Pairing::GetOrCreatePairing(Tolva_Physics_RigidBodyInstance* pxFirst,
                                                                  Tolva_Physics_RigidBodyInstance* pxSecond,
                                                                  bool bAssignIsland)
{
    if (!MayPair(pxFirst, pxSecond))
        return nullptr;

    Tolva_Physics_Pairing_Local::Table& rxTable = Tolva_Physics_Pairing_Local::GetTable();
    const uint64_t uKey = MakeKey(pxFirst->GetHandle(), pxSecond->GetHandle());
    bool bCreated = false;
    Tolva_Physics_Pairing** const ppxSlot = rxTable.xMap.FindOrAdd(uKey, bCreated);
    if (ppxSlot == nullptr)
        return nullptr;
    if (bCreated)
    {
        *ppxSlot = rxTable.Allocate();
        if (*ppxSlot == nullptr)
        {
            rxTable.xMap.Erase(uKey);
            return nullptr;
        }
    }
    Tolva_Physics_Pairing* const pxPairing = *ppxSlot;
    if (!bCreated)
        return RefreshPairing(pxPairing, pxFirst, pxSecond, bAssignIsland);
    pxPairing->m_uUpdateCount = Tolva_Physics_System::GetPhysicsUpdateCount();
    pxPairing->m_uKey = uKey;
    pxPairing->m_uOrderKey = MakeOrderKey(pxFirst, pxSecond);
    if (bAssignIsland)
        Tolva_Physics_Island::AssignSameIsland(pxFirst, pxSecond, pxPairing);
    pxPairing->m_pxFirst = pxFirst;
    pxPairing->m_pxSecond = pxSecond;
    pxPairing->m_uLastEffectsFrame = 0xFFFFFFFFu;
    pxPairing->UpdateMassShare();
    return pxPairing;
}

Tolva_Physics_Pairing* Tolva_Physics_Pairing::RefreshPairing(Tolva_Physics_Pairing* pxPairing,
                                                             Tolva_Physics_RigidBodyInstance* pxFirst,
                                                             Tolva_Physics_RigidBodyInstance* pxSecond,
                                                             bool bAssignIsland)
{
    pxPairing->m_uUpdateCount = Tolva_Physics_System::GetPhysicsUpdateCount();
    pxPairing->m_uKey = MakeKey(pxFirst->GetHandle(), pxSecond->GetHandle());
    pxPairing->m_uOrderKey = MakeOrderKey(pxFirst, pxSecond);
    if (bAssignIsland)
        Tolva_Physics_Island::AssignSameIsland(pxFirst, pxSecond, pxPairing);
    pxPairing->UpdateMassShare();
    return pxPairing;
}

void Tolva_Physics_Pairing::RefreshAhead(Tolva_Physics_Pairing* pxPairing, Tolva_Physics_RigidBodyInstance* pxFirst,
                                         Tolva_Physics_RigidBodyInstance* pxSecond)
{
    pxPairing->m_uUpdateCount = Tolva_Physics_System::GetPhysicsUpdateCount();
    pxPairing->m_uKey = MakeKey(pxFirst->GetHandle(), pxSecond->GetHandle());
    pxPairing->m_uOrderKey = MakeOrderKey(pxFirst, pxSecond);
    pxPairing->UpdateMassShare();
}

void Tolva_Physics_Pairing::UpdateMassShare()
{
    const float fSum = Tolva_Physics_Pairing_Local::EffectiveInvMass(m_pxFirst) +
                       Tolva_Physics_Pairing_Local::EffectiveInvMass(m_pxSecond);
    m_fMassShare = fSum > 0.0f ? 1.0f / fSum : 0.0f;
}

void Tolva_Physics_Pairing::RemoveBrokenParings()
{
    Tolva_Physics_Pairing_Local::Table& rxTable = Tolva_Physics_Pairing_Local::GetTable();
    rxTable.xMap.EraseIf([&rxTable](uint64_t, Tolva_Physics_Pairing* pxPairing) {
        if (!pxPairing->IsBroken())
            return false;
        rxTable.Release(pxPairing);
        return true;
    });
}

void Tolva_Physics_Pairing::RemovePairingsUsingInstance(Tolva_Physics_RigidBodyInstance* pxBody, bool bWake)
{
    Tolva_Physics_Pairing_Local::Table& rxTable = Tolva_Physics_Pairing_Local::GetTable();
    std::vector<Tolva_Physics_Pairing*> xGone;
    rxTable.xMap.EraseIf([&xGone, pxBody](uint64_t, Tolva_Physics_Pairing* pxPairing) {
        if (!pxPairing->UsesInstance(pxBody))
            return false;
        xGone.push_back(pxPairing);
        return true;
    });
    for (Tolva_Physics_Pairing* pxPairing : xGone)
    {
        pxPairing->OnDeletion(bWake);
        rxTable.Release(pxPairing);
    }
}

bool Tolva_Physics_Pairing::IsBroken() const { return m_uUpdateCount != Tolva_Physics_System::GetPhysicsUpdateCount(); }

void Tolva_Physics_Pairing::OnDeletion(bool bWake)
{
    if (!bWake)
        return;
    if (m_pxFirst)
        m_pxFirst->WakeUp();
    if (m_pxSecond)
        m_pxSecond->WakeUp();
}

void Tolva_Physics_Pairing::PrepareSharedBodies()
{
    Tolva_Physics_Pairing_Local::ForEachIslandPairing([](Tolva_Physics_Pairing& rxPairing) {
        for (Body* pxBody : {rxPairing.m_pxFirst, rxPairing.m_pxSecond})
            if (pxBody && Tolva_Physics_Pairing_Local::IsShared(pxBody) && !pxBody->IsRenderingPositionValid())
                pxBody->CalculateRenderingPosition();
    });
}

void Tolva_Physics_Pairing::ApplySharedBodyNotices()
{
    // Most islands keep none: their pairings, written on other threads, are
    // left unread.
    const bool bEvery = Tolva_Physics_Pairing_Local::g_bNoticesOutsideIslands.exchange(false, std::memory_order_relaxed);
    Tolva_Physics_Pairing_Local::ForEachIslandPairing([](Tolva_Physics_Pairing& rxPairing) { rxPairing.ApplyNotices(); },
                                                      !bEvery);
}

Tolva_Physics_Island* Tolva_Physics_Pairing::SetUpdatingIsland(Tolva_Physics_Island* pxIsland)
{
    Tolva_Physics_Island* const pxBefore = Tolva_Physics_Pairing_Local::tl_pxUpdatingIsland;
    Tolva_Physics_Pairing_Local::tl_pxUpdatingIsland = pxIsland;
    return pxBefore;
}

void Tolva_Physics_Pairing::KeepNotice(int iIndex, uint8_t ucNotice)
{
    m_aucNotices[iIndex] = static_cast<uint8_t>(m_aucNotices[iIndex] | ucNotice);
    if (Tolva_Physics_Island* const pxIsland = Tolva_Physics_Pairing_Local::tl_pxUpdatingIsland)
        pxIsland->SetKeptNotices();
    else
        Tolva_Physics_Pairing_Local::g_bNoticesOutsideIslands.store(true, std::memory_order_relaxed);
}

void Tolva_Physics_Pairing::Notify(Tolva_Physics_RigidBodyInstance* pxBody, int iIndex, uint8_t ucNotice)
{
    Body* const pxOther = iIndex == 0 ? m_pxSecond : m_pxFirst;
    if (Tolva_Physics_Pairing_Local::IsShared(pxBody))
    {
        KeepNotice(iIndex, ucNotice);
        return;
    }
    switch (ucNotice)
    {
    case ucNOTICE_KEEP_AWAKE:
        Tolva_Physics_Pairing_Local::AddFlags(pxBody, Body::uFLAG_KEPT_AWAKE);
        break;
    case ucNOTICE_WAKE:
        pxBody->WakeUp();
        break;
    case ucNOTICE_REPORT:
        pxBody->AddObjectCollisionReport(pxOther, 0);
        break;
    case ucNOTICE_LINK_REST_FRAME:
        // Rest frames are shared between islands: linked after solving.
        KeepNotice(iIndex, ucNotice);
        break;
    case ucNOTICE_CLEAR_RENDERING_POSITION:
        pxBody->InvalidateRenderingPosition();
        break;
    default:
        break;
    }
}

void Tolva_Physics_Pairing::ApplyNotices()
{
    for (int i = 0; i < 2; ++i)
    {
        const uint8_t ucNotices = m_aucNotices[i];
        if (!ucNotices)
            continue;   // most pairings: their lines are only read here
        m_aucNotices[i] = 0;
        Body* const pxBody = i == 0 ? m_pxFirst : m_pxSecond;
        Body* const pxOther = i == 0 ? m_pxSecond : m_pxFirst;
        if (!pxBody)
            continue;
        if (ucNotices & ucNOTICE_WAKE)
            pxBody->WakeUp();
        if (ucNotices & ucNOTICE_KEEP_AWAKE)
            pxBody->SetFlags(pxBody->GetFlags() | Body::uFLAG_KEPT_AWAKE);
        if (ucNotices & ucNOTICE_REPORT)
            pxBody->AddObjectCollisionReport(pxOther, 0);
        if (ucNotices & ucNOTICE_LINK_REST_FRAME)
            Tolva_Physics_Pairing_Local::LinkToRestFrameOf(pxBody, pxOther);
        if (ucNotices & ucNOTICE_CLEAR_RENDERING_POSITION)
            pxBody->InvalidateRenderingPosition();
    }
}

bool Tolva_Physics_Pairing::ShouldResolveCollision() const
{
    return m_pxFirst && m_pxSecond && (m_pxFirst->GetReactionFlags() & Body::uREACT_TO_OBJECTS) &&
           (m_pxSecond->GetReactionFlags() & Body::uREACT_TO_OBJECTS);
}

bool Tolva_Physics_Pairing::ShouldAddCollisionFXReport() const
{
    if (m_uLastEffectsFrame == Tolva_Timers::GetFrameNumber())
        return false;
    const auto Reports = [](const Body* pxBody) {
        return pxBody && (pxBody->GetFlags() & (Tolva_Physics_Pairing_Local::uFLAG_REPORT_OBJECT_EFFECTS | Body::uFLAG_STATIC)) ==
                             Tolva_Physics_Pairing_Local::uFLAG_REPORT_OBJECT_EFFECTS;
    };
    return Reports(m_pxFirst) || Reports(m_pxSecond);
}

void Tolva_Physics_Pairing::AddCollisionFXReport(const Tolva_AVector3& rxPoint, const Tolva_AVector3& rxNormal)
{
    m_uLastEffectsFrame = Tolva_Timers::GetFrameNumber();
    const Tolva_AVector3 xVelocity = (Tolva_Physics_Pairing_Local::StepMotion(m_pxFirst) -
                                      Tolva_Physics_Pairing_Local::StepMotion(m_pxSecond)) *
                                     (1.0f / Tolva_Physics_System::GetPhysicsTime());
    Tolva_Physics_CollisionFX_Report_System::AddReport(rxPoint, xVelocity, m_pxFirst->GetAssociatedEntityGuid(),
                                                       m_pxFirst->GetHandle(), m_pxSecond->GetAssociatedEntityGuid(),
                                                       m_pxSecond->GetHandle(), rxNormal);
}

void Tolva_Physics_Pairing::AddContactsToSolver(Tolva_Physics_RigidBodyInstance* pxA,
                                                Tolva_Physics_RigidBodyInstance* pxB, const Tolva_AVector3* pxPointsA,
                                                const Tolva_AVector3* pxPointsB, unsigned int uCount,
                                                const Tolva_AVector3& rxNormal, float fDepth)
{
    namespace Local = Tolva_Physics_Pairing_Local;
    if (ShouldResolveCollision())
    {
        if (Local::g_pxNeighbours == &Local::g_xDefaultNeighbours)
            Local::AddPointsToBlock(m_pxSolverData, pxA, pxB, pxPointsA, pxPointsB, uCount, rxNormal, fDepth);
        else
            for (unsigned int i = 0; i < uCount; ++i)
                Local::g_pxNeighbours->AddPairingContact(
                    m_pxSolverData, pxA, pxPointsA[i] - pxA->GetCentreOfMass(), pxB,
                    pxPointsB[i] - pxB->GetCentreOfMass(), rxNormal,
                    Local::PointDepth(pxPointsA[i], pxPointsB[i], uCount, rxNormal, fDepth));
    }
    AddCollisionFXReportOfPoints(pxPointsA, pxPointsB, uCount, rxNormal);
}

void Tolva_Physics_Pairing::AddCollisionFXReportOfPoints(const Tolva_AVector3* pxPointsA, const Tolva_AVector3* pxPointsB,
                                                         unsigned int uCount, const Tolva_AVector3& rxNormal)
{
    if (uCount == 0 || !ShouldAddCollisionFXReport())
        return;
    Tolva_AVector3 xSum;
    for (unsigned int i = 0; i < uCount; ++i)
        xSum = xSum + pxPointsA[i] + pxPointsB[i];
    AddCollisionFXReport(xSum * (1.0f / static_cast<float>(2 * uCount)), rxNormal);
}

void Tolva_Physics_Pairing::NotifyObjectsOfCollision(const Tolva_AVector3& rxNormal)
{
    Body* const pxFirst = m_pxFirst;
    Body* const pxSecond = m_pxSecond;
    const bool bFirstAsleep = pxFirst->IsAsleep();
    const bool bSecondAsleep = pxSecond->IsAsleep();
    if (bFirstAsleep && !bSecondAsleep && !(pxSecond->GetFlags() & Body::uFLAG_STILL))
        Notify(pxFirst, 0, ucNOTICE_WAKE);
    if (bSecondAsleep && !bFirstAsleep && !(pxFirst->GetFlags() & Body::uFLAG_STILL))
        Notify(pxSecond, 1, ucNOTICE_WAKE);

    Tolva_Physics_Pairing::Neighbours& rxNeighbours = *Tolva_Physics_Pairing_Local::g_pxNeighbours;
    const bool bFirstWideAwake = rxNeighbours.IsWideAwake(*pxFirst);
    if (rxNeighbours.IsWideAwake(*pxSecond))
        Notify(pxFirst, 0, ucNOTICE_KEEP_AWAKE);
    if (bFirstWideAwake)
        Notify(pxSecond, 1, ucNOTICE_KEEP_AWAKE);

    Notify(pxFirst, 0, ucNOTICE_REPORT);
    Notify(pxSecond, 1, ucNOTICE_REPORT);

    const auto Rest = [&](Body* pxBody, Body* pxOther, int iIndex, const Tolva_AVector3& rxIntoContact) {
        if (!Tolva_Physics_Pairing_Local::IsShared(pxBody))
        {
            Tolva_Physics_Pairing_Local::AddFlags(pxBody, Tolva_Physics_Pairing_Local::uFLAG_RESTING |
                                                              Tolva_Physics_Pairing_Local::uFLAG_SUPPORTED);
            if (pxBody->GetActorVelocity().Dot(rxIntoContact) < 0.0f)
                pxBody->SetActorVelocity(Tolva_AVector3());
        }
        if ((pxOther->GetFlags() & Body::uFLAG_PROVIDES_REST_FRAME) &&
            !(pxBody->GetFlags() & Body::uFLAG_PROVIDES_REST_FRAME))
            Notify(pxBody, iIndex, ucNOTICE_LINK_REST_FRAME);
    };
    if (pxFirst->GetGravityDirection().Dot(rxNormal) < -Tolva_Physics_Pairing_Local::fRESTING_COSINE)
        Rest(pxFirst, pxSecond, 0, rxNormal);
    if (pxSecond->GetGravityDirection().Dot(rxNormal) > Tolva_Physics_Pairing_Local::fRESTING_COSINE)
        Rest(pxSecond, pxFirst, 1, -rxNormal);
}

bool Tolva_Physics_Pairing::IntersectionTest_ConvexHull(Tolva_Physics_RigidBodyInstance* pxA,
                                                        Tolva_Physics_RigidBodyInstance* pxB,
                                                        Tolva_Physics_IntersectionResult& rxResult)
{
    rxResult.Clear();
    Tolva_Physics_Functor_RigidBodyPairingTest<false> xTest;
    xTest.pxPairing = this;
    xTest.pxA = pxA;
    xTest.pxB = pxB;
    xTest.pxResult = &rxResult;
    pxA->ProcessConvexHull(xTest, Tolva_AVector3());
    return rxResult.bHit;
}

bool Tolva_Physics_Pairing::SweptIntersectionTest_ConvexHull(Tolva_Physics_RigidBodyInstance* pxA,
                                                             Tolva_Physics_RigidBodyInstance* pxB,
                                                             const Tolva_Vector_3& rxDisplacement,
                                                             Tolva_Physics_IntersectionResult& rxResult)
{
    rxResult.Clear();
    Tolva_Physics_Functor_RigidBodyPairingTest<true> xTest;
    xTest.pxPairing = this;
    xTest.pxA = pxA;
    xTest.pxB = pxB;
    xTest.pxResult = &rxResult;
    xTest.displacement = rxDisplacement;
    pxA->ProcessConvexHull(xTest, Tolva_AVector3());
    return rxResult.bHit;
}

namespace Tolva_Physics_Pairing_Local
{
namespace
{
// The solver records of a prepared hit, as the default contact intake
// would append them, into the batch's stretch of records from ruNext on.
void SetUpRecords(Tolva_Physics_Pairing& rxPairing, PreparedTest& rxTest, unsigned int& ruNext)
{
    Tolva_Physics_Solver_Data* const pxData = g_pxStore->pxSolverData.load(std::memory_order_acquire);
    rxTest.bRecords = pxData != nullptr && g_pxNeighbours == &g_xDefaultNeighbours;
    rxTest.bResolve = rxPairing.ShouldResolveCollision();
    rxTest.pxSolverData = pxData;
    rxTest.uFirstRecord = ruNext;
    rxTest.uRecords = 0;
    if (!rxTest.bRecords || !rxTest.bResolve)
        return;
    Body* const pxA = const_cast<Body*>(rxTest.pxA);
    Body* const pxB = const_cast<Body*>(rxTest.pxB);
    // An object with no solver body in the block drops its contacts.
    Tolva_Physics_Solver_Body* const pxBodyA = pxData->FindSolverBody(pxA, false);
    Tolva_Physics_Solver_Body* const pxBodyB = pxData->FindSolverBody(pxB, false);
    if (pxBodyA == nullptr || pxBodyB == nullptr)
        return;
    for (unsigned int i = 0; i < rxTest.uCount; ++i)
        Tolva_Physics_Solver_Data::SetUpPairingContact(
            g_pxStore->axRecords[ruNext++], pxBodyA, rxTest.axPointsA[i] - pxA->GetCentreOfMass(), pxBodyB,
            rxTest.axPointsB[i] - pxB->GetCentreOfMass(), rxTest.xNormal,
            PointDepth(rxTest.axPointsA[i], rxTest.axPointsB[i], rxTest.uCount, rxTest.xNormal, rxTest.fDepth));
    rxTest.uRecords = rxTest.uCount;
}

// Runs on the workers: each index is one pairing's, written by one instance.
void PrepareBatch(unsigned int uStart, unsigned int uCount, unsigned int, void*)
{
    unsigned int uNextRecord = uStart / kuPrepareBatch * kuBatchRecords;
    for (unsigned int i = uStart; i < uStart + uCount; ++i)
    {
        Tolva_Physics_Pairing* const pxPairing = g_pxStore->apxPairings[i];
        Body* const pxA = pxPairing->GetFirst();
        Body* const pxB = pxPairing->GetSecond();
        PreparedTest& rxTest = g_pxStore->axTests[i];
        rxTest.pxA = pxA;
        rxTest.pxB = pxB;
        rxTest.axStamp[0] = Stamp(*pxA);
        rxTest.axStamp[1] = Stamp(*pxB);
        Tolva_Physics_IntersectionResult xResult;
        rxTest.bHit = pxPairing->IntersectionTest_ConvexHull(pxA, pxB, xResult);
        rxTest.uCount = 0;
        rxTest.bRecords = false;
        if (!rxTest.bHit)
            continue;
        rxTest.xNormal = xResult.normal;
        rxTest.fDepth = xResult.fDepth;
        rxTest.uCount = BodyContactPoints(rxTest.axPointsA, rxTest.axPointsB, pxA, pxB, rxTest.xNormal);
        SetUpRecords(*pxPairing, rxTest, uNextRecord);
    }
}

// Claims the next batch and works it out; false when none is left.
bool ClaimPreparedBatch()
{
    PreparedStore& rxStore = *g_pxStore;
    const unsigned int uBatch = rxStore.uNextBatch.fetch_add(1, std::memory_order_relaxed);
    if (uBatch >= rxStore.uBatches)
        return false;
    const unsigned int uStart = uBatch * kuPrepareBatch;
    PrepareBatch(uStart, std::min(kuPrepareBatch, g_uPreparedCount - uStart), g_uPreparedCount, nullptr);
    rxStore.abDone[uBatch].store(1, std::memory_order_release);
    return true;
}

// The task's instances only bring threads in: each claims batches until
// none is left, so those after the first return at once.
void RunPreparedClaims(unsigned int, unsigned int, unsigned int, void*)
{
    while (ClaimPreparedBatch())
    {
    }
}

Tolva_Task_Array& PrepareTask()
{
    static Tolva_Task_Array s_xTask(kuPrepareProfile, 0, 1, &RunPreparedClaims, nullptr);
    return s_xTask;
}

// Waits for the task's instances (this thread running those not started),
// and gives the waiting thread back its earlier offer.
void WaitForPreparedTests(Tolva_Task_Array& rxTask)
{
    rxTask.YieldUntilTaskFinished(true);
    Tolva_Physics_System::PutBackOffer(&rxTask, g_pxOfferedBefore);
    g_pxOfferedBefore = nullptr;
}

// Before the pairing's Update reads its prepared result: until its batch is
// done, this thread claims and works out batches itself, or, with none left
// to claim, waits for the thread that claimed it.
void AwaitPreparedBatch(int iPrepared)
{
    PreparedStore& rxStore = *g_pxStore;
    const unsigned int uBatch = static_cast<unsigned int>(iPrepared) / kuPrepareBatch;
    if (rxStore.abDone[uBatch].load(std::memory_order_acquire) != 0)
        return;
    const int64_t iSince = Tolva_Physics_StepTimes::Now();
    while (rxStore.abDone[uBatch].load(std::memory_order_acquire) == 0)
        if (!ClaimPreparedBatch())
            Tolva_CpuPause();
    Tolva_Physics_StepTimes::NoteIslandTests(iSince);
}

bool HasActor(const Body* pxFirst, const Body* pxSecond)
{
    return ((pxFirst->GetFlags() | pxSecond->GetFlags()) & Body::uFLAG_ACTOR) != 0;
}

bool IsUpdatingBesidePreparedTests() { return tl_bUpdatingAhead; }

// Before an Update moves a body other than an actor (a fast pair rewinds
// its bodies): every batch is worked out first, and the later Updates take
// the results as stamped (a moved body's are tested again).
void CompletePreparedTests()
{
    const int64_t iSince = Tolva_Physics_StepTimes::Now();
    WaitForPreparedTests(PrepareTask());
    g_bPreparedAhead = false;
    tl_bUpdatingAhead = false;
    g_uPrepassesCompletedEarly.fetch_add(1, std::memory_order_relaxed);
    Tolva_Physics_StepTimes::NoteIslandTests(iSince);
}
} // namespace
} // namespace Tolva_Physics_Pairing_Local

bool Tolva_Physics_Pairing::PrepareIslandTests(const Tolva_Physics_Island_PairingNode* pxPairings,
                                               Tolva_Physics_Solver_Data* pxSolverData)
{
    namespace Local = Tolva_Physics_Pairing_Local;
    if (Tolva_Task_System::GetNumberOfWorkerThreads() < 2 || Tolva_Task_System::IsRunningSynchronously())
        return false;
    unsigned int uPairings = 0;
    for (const Tolva_Physics_Island_PairingNode* pxNode = pxPairings; pxNode && uPairings < kuPreparedMinimumPairings;
         pxNode = pxNode->m_pxNext)
        ++uPairings;
    if (uPairings < kuPreparedMinimumPairings)
        return false;
    bool bFree = false;
    if (!Local::g_bPrepassHeld.compare_exchange_strong(bFree, true, std::memory_order_acquire))
        return false;
    if (Local::g_pxStore == nullptr)
        Local::g_pxStore = new (std::nothrow) Local::PreparedStore;
    if (Local::g_pxStore == nullptr)
    {
        Local::g_bPrepassHeld.store(false, std::memory_order_release);
        return false;
    }

    // Only pairs whose Update would test them convex against convex; a pair
    // of sleeping bodies or of boxes apart is left to Update, which skips it,
    // and a pair with an actor, which an earlier pair's Update may push out.
    unsigned int uCount = 0;
    for (const Tolva_Physics_Island_PairingNode* pxNode = pxPairings; pxNode && uCount < kuPreparedCapacity;
         pxNode = pxNode->m_pxNext)
    {
        Tolva_Physics_Pairing* const pxPairing = pxNode->m_pxPairing;
        Body* const pxFirst = pxPairing->m_pxFirst;
        Body* const pxSecond = pxPairing->m_pxSecond;
        if (pxFirst == nullptr || pxSecond == nullptr ||
            (pxFirst->IsAsleep() && pxSecond->IsAsleep()) || pxFirst->IsIgnore() || pxSecond->IsIgnore() ||
            Local::HasActor(pxFirst, pxSecond) || !Local::IsConvexProxy(pxFirst) || !Local::IsConvexProxy(pxSecond) ||
            !pxFirst->GetCollisionTestAABB().Intersects(pxSecond->GetCollisionTestAABB()))
            continue;
        pxPairing->m_iPrepared = static_cast<int>(uCount);
        Local::g_pxStore->apxPairings[uCount++] = pxPairing;
    }
    Local::PreparedStore& rxStore = *Local::g_pxStore;
    rxStore.pxSolverData.store(pxSolverData, std::memory_order_relaxed);
    Local::g_uPreparedCount = uCount;
    Local::g_bPreparedAhead = true;
    Local::tl_bUpdatingAhead = true;
    Local::g_uPrepasses.fetch_add(1, std::memory_order_relaxed);
    rxStore.uBatches = (uCount + Local::kuPrepareBatch - 1) / Local::kuPrepareBatch;
    for (unsigned int i = 0; i < rxStore.uBatches; ++i)
        rxStore.abDone[i].store(0, std::memory_order_relaxed);
    rxStore.uNextBatch.store(0, std::memory_order_relaxed);
    Tolva_Task_Array& rxTask = Local::PrepareTask();
    rxTask.SetTotal(rxStore.uBatches);
    const int64_t iSince = Tolva_Physics_StepTimes::Now();
    Tolva_Task_System::SubmitTask(&rxTask);
    // The thread waiting for the step helps too (a lone island is solved on
    // the step's own thread, and it would sleep through its tests).
    Local::g_pxOfferedBefore = Tolva_Physics_System::OfferInPlaceOfCurrent(&rxTask);
    Tolva_Physics_StepTimes::NoteIslandTests(iSince);
    return true;
}

void Tolva_Physics_Pairing::SetIslandSolverBodiesReady(Tolva_Physics_Solver_Data* pxSolverData)
{
    if (Tolva_Physics_Pairing_Local::g_pxStore != nullptr)
        Tolva_Physics_Pairing_Local::g_pxStore->pxSolverData.store(pxSolverData, std::memory_order_release);
}

void Tolva_Physics_Pairing::FinishIslandTests()
{
    namespace Local = Tolva_Physics_Pairing_Local;
    if (Local::g_bPreparedAhead)
    {
        // Batches left unclaimed (the island's block filled before its last
        // Updates) are not worked out.
        const int64_t iSince = Tolva_Physics_StepTimes::Now();
        Local::g_pxStore->uNextBatch.store(Local::g_pxStore->uBatches, std::memory_order_relaxed);
        Local::WaitForPreparedTests(Local::PrepareTask());
        Tolva_Physics_StepTimes::NoteIslandTests(iSince);
    }
    for (unsigned int i = 0; i < Local::g_uPreparedCount; ++i)
        Local::g_pxStore->apxPairings[i]->m_iPrepared = -1;
    Local::g_uPreparedHits.fetch_add(Local::tl_uPassHits, std::memory_order_relaxed);
    Local::g_uPreparedRecordHits.fetch_add(Local::tl_uPassRecordHits, std::memory_order_relaxed);
    Local::tl_uPassHits = Local::tl_uPassRecordHits = 0;
    Local::g_uPreparedCount = 0;
    Local::g_bPreparedAhead = false;
    Local::tl_bUpdatingAhead = false;
    Local::g_bPrepassHeld.store(false, std::memory_order_release);
}

unsigned int Tolva_Physics_Pairing::Test_GetPreparedHits()
{
    return Tolva_Physics_Pairing_Local::g_uPreparedHits.load(std::memory_order_relaxed);
}

unsigned int Tolva_Physics_Pairing::Test_GetPreparedRecordHits()
{
    return Tolva_Physics_Pairing_Local::g_uPreparedRecordHits.load(std::memory_order_relaxed);
}

unsigned int Tolva_Physics_Pairing::Test_GetPrepasses()
{
    return Tolva_Physics_Pairing_Local::g_uPrepasses.load(std::memory_order_relaxed);
}

unsigned int Tolva_Physics_Pairing::Test_GetPrepassesCompletedEarly()
{
    return Tolva_Physics_Pairing_Local::g_uPrepassesCompletedEarly.load(std::memory_order_relaxed);
}

bool Tolva_Physics_Pairing::Update(Tolva_Physics_Solver_Data* pxSolverData)
{
    if (m_iPrepared >= 0 && Tolva_Physics_Pairing_Local::g_bPreparedAhead)
        Tolva_Physics_Pairing_Local::AwaitPreparedBatch(m_iPrepared);
    // Mostly the same block as last step: the line the workers read this
    // pairing from is written only when it changes.
    if (m_pxSolverData != pxSolverData)
        m_pxSolverData = pxSolverData;
    Body* const pxFirst = m_pxFirst;
    Body* const pxSecond = m_pxSecond;
    if (pxFirst->IsAsleep() && pxSecond->IsAsleep())
        return false;
    const auto MeshMissing = [](const Body* pxBody) {
        return pxBody->GetCollisionProxy() == COLLISION_PROXY_COLLISION_MESH &&
               (pxBody->GetDefinition() == nullptr || pxBody->GetDefinition()->GetCollisionMesh() == nullptr);
    };
    if (pxFirst->IsIgnore() || pxSecond->IsIgnore() ||
        !pxFirst->GetCollisionTestAABB().Intersects(pxSecond->GetCollisionTestAABB()) || MeshMissing(pxFirst) ||
        MeshMissing(pxSecond))
        return true;
    if (pxSecond->GetCollisionProxy() == COLLISION_PROXY_COLLISION_MESH)
    {
        FindContactPoints_ConvexHull_Polygonal(pxFirst, pxSecond);
        return false;
    }
    if (pxFirst->GetCollisionProxy() == COLLISION_PROXY_COMPOUND_PROXY)
        return !FindContactPoints_ConvexHull(pxSecond, pxFirst);
    if (pxFirst->GetCollisionProxy() == COLLISION_PROXY_COLLISION_MESH)
    {
        FindContactPoints_ConvexHull_Polygonal(pxSecond, pxFirst);
        return false;
    }
    return !FindContactPoints_ConvexHull(pxFirst, pxSecond);
}

namespace Tolva_Physics_Pairing_Local
{
namespace
{
// The overlap of a against b: the prepared result when one stands for them
// (pxPrepared), else the test; on a hit, its normal and depth, and (when
// resolved) actor bodies pushed out by at most fLimit of their smallest half
// extent, rbPushed telling whether one was moved.
inline bool OverlapAndPush(Tolva_Physics_Pairing& rxPairing, const PreparedTest* pxPrepared, Body* pxA, Body* pxB,
                           bool bResolve, float fLimit, Tolva_AVector3& rxNormal, float& rfDepth, bool& rbPushed)
{
    rbPushed = false;
    if (pxPrepared != nullptr)
    {
        ++tl_uPassHits;
        if (!pxPrepared->bHit)
            return false;
        rxNormal = pxPrepared->xNormal;
        rfDepth = pxPrepared->fDepth;
    }
    else
    {
        Tolva_Physics_IntersectionResult xResult;
        if (!rxPairing.IntersectionTest_ConvexHull(pxA, pxB, xResult))
            return false;
        rxNormal = xResult.normal;
        rfDepth = xResult.fDepth;
    }
    if (bResolve)
    {
        const float fPush = (rfDepth + 0.001f) * rxPairing.GetMassShare();
        const bool bPushedA = PushActor(pxA, rxNormal, fPush, fLimit);
        const bool bPushedB = PushActor(pxB, -rxNormal, fPush, fLimit);
        rbPushed = bPushedA || bPushedB;
    }
    return true;
}
} // namespace
} // namespace Tolva_Physics_Pairing_Local

void Tolva_Physics_Pairing::FinishContact(const Tolva_Physics_RigidBodyInstance* pxB, const Tolva_AVector3& rxNormal,
                                          bool bNotify)
{
    if (bNotify)
        NotifyObjectsOfCollision(pxB == m_pxSecond ? rxNormal : -rxNormal);
    Notify(m_pxFirst, 0, ucNOTICE_CLEAR_RENDERING_POSITION);
    Notify(m_pxSecond, 1, ucNOTICE_CLEAR_RENDERING_POSITION);
}

bool Tolva_Physics_Pairing::FindContactPoints_ConvexHull(Tolva_Physics_RigidBodyInstance* pxA,
                                                         Tolva_Physics_RigidBodyInstance* pxB)
{
    namespace Local = Tolva_Physics_Pairing_Local;
    const Tolva_AVector3 xMotion = Local::StepMotion(pxA) - Local::StepMotion(pxB);
    const bool bResolve = ShouldResolveCollision();

    Tolva_Physics_IntersectionResult xResult;
    Tolva_AVector3 xNormal;
    float fDepth = 0.0f;
    const bool bSwept = Local::IsFast(xMotion, pxA, pxB);
    if (bSwept)
    {
        if (!SweptIntersectionTest_ConvexHull(pxA, pxB, Tolva_Vector_3(xMotion), xResult))
            return false;
        xNormal = xResult.normal;
        if (bResolve && xMotion.Dot(xNormal) < 1e-5f)
        {
            Local::Rewind(pxA, xResult.fTime);
            Local::Rewind(pxB, xResult.fTime);
        }
    }
    // Asked after the rewind; asked again only when an actor was pushed out
    // (nothing else moves the bodies in between).
    const Local::PreparedTest* pxPrepared = Local::MatchingPrepared(m_iPrepared, pxA, pxB);
    bool bPushed = false;
    if (!Local::OverlapAndPush(*this, pxPrepared, pxA, pxB, bResolve, 0.9f, xNormal, fDepth, bPushed) && !bSwept)
        return false;
    if (bPushed)
        pxPrepared = Local::MatchingPrepared(m_iPrepared, pxA, pxB);

    Tolva_Physics_CCD::ContactPoints axPointsA, axPointsB;
    // An actor pushed out above, or a normal from the swept test, misses the
    // prepared points.
    unsigned int uCount = 0;
    if (pxPrepared != nullptr && pxPrepared->bHit && Local::SameBits(pxPrepared->xNormal, xNormal))
    {
        // The records set up with the points stand for this intake when
        // they were made for this block with this depth and resolution.
        if (pxPrepared->bRecords && pxPrepared->pxSolverData == m_pxSolverData &&
            pxPrepared->bResolve == bResolve && Local::SameBits(pxPrepared->fDepth, fDepth) &&
            Local::g_pxNeighbours == &Local::g_xDefaultNeighbours)
        {
            ++Local::tl_uPassRecordHits;
            m_pxSolverData->AppendPairingContacts(&Local::g_pxStore->axRecords[pxPrepared->uFirstRecord],
                                                  pxPrepared->uRecords);
            AddCollisionFXReportOfPoints(pxPrepared->axPointsA, pxPrepared->axPointsB, pxPrepared->uCount, xNormal);
            FinishContact(pxB, xNormal, true);
            return true;
        }
        uCount = pxPrepared->uCount;
        for (unsigned int i = 0; i < uCount; ++i)
        {
            axPointsA[i] = pxPrepared->axPointsA[i];
            axPointsB[i] = pxPrepared->axPointsB[i];
        }
    }
    else
        uCount = Local::BodyContactPoints(axPointsA, axPointsB, pxA, pxB, xNormal);
    AddContactsToSolver(pxA, pxB, axPointsA, axPointsB, uCount, xNormal, fDepth);
    FinishContact(pxB, xNormal, true);
    return true;
}

bool Tolva_Physics_Pairing::FindContactPoints_ConvexHull_Polygonal(Tolva_Physics_RigidBodyInstance* pxA,
                                                                   Tolva_Physics_RigidBodyInstance* pxB)
{
    namespace Local = Tolva_Physics_Pairing_Local;
    const Tolva_AVector3 xMotion = Local::StepMotion(pxA) - Local::StepMotion(pxB);
    const bool bResolve = ShouldResolveCollision();

    Tolva_Physics_IntersectionResult xResult;
    Tolva_AVector3 xNormal;
    float fDepth = 0.0f;
    bool bContact = false;
    if (Local::IsFast(xMotion, pxA, pxB) && SweptIntersectionTest_ConvexHull(pxA, pxB, Tolva_Vector_3(xMotion), xResult))
    {
        const Tolva_Physics_Tri xTri(xResult.triangle[0], xResult.triangle[1], xResult.triangle[2]);
        xNormal = xResult.normal;
        if (xResult.bTriangle)
        {
            Tolva_AVector3 xFace = (xTri.corners[1] - xTri.corners[0]).Cross(xTri.corners[2] - xTri.corners[0]);
            if (xFace.Normalise() > 0.0f)
                xNormal = xFace;
        }
        fDepth = xResult.fDepth;
        if (bResolve)
        {
            Local::Rewind(pxA, xResult.fTime);
            Local::Rewind(pxB, xResult.fTime);
            fDepth = 0.001f;
        }
        Tolva_Physics_CCD::ContactPoints axPointsA, axPointsTri;
        const unsigned int uCount = Tolva_Physics_CCD::FindContactPoints_PrimitiveVsTri(axPointsA, axPointsTri, *pxA, xTri,
                                                                                         xNormal);
        AddContactsToSolver(pxA, pxB, axPointsA, axPointsTri, uCount, xNormal, fDepth);
        bContact = true;
    }
    bool bPushed = false;
    if (Local::OverlapAndPush(*this, Local::MatchingPrepared(m_iPrepared, pxA, pxB), pxA, pxB, bResolve, 0.5f, xNormal,
                              fDepth, bPushed))
        bContact = true;
    FinishContact(pxB, xNormal, bContact);
    return true;
}

void Tolva_Physics_Functor_DoHitTriangleCallback(Tolva_Physics_Functor_RigidBodyPairingTest<false>& rxFirst,
                                                 const Tolva_Physics_Tri& xTri,
                                                 const Tolva_Physics_IntersectionResult& rxResult)
{
    if (rxFirst.pxPairing == nullptr)
        return;
    Body* const pxA = const_cast<Body*>(rxFirst.pxA);
    Body* const pxB = const_cast<Body*>(rxFirst.pxB);
    Tolva_Physics_CCD::ContactPoints axPointsA, axPointsTri;
    const unsigned int uCount =
        Tolva_Physics_CCD::FindContactPoints_PrimitiveVsTri(axPointsA, axPointsTri, *pxA, xTri, rxResult.normal);
    rxFirst.pxPairing->AddContactsToSolver(pxA, pxB, axPointsA, axPointsTri, uCount, rxResult.normal,
                                           rxResult.fDepth);
}

void Tolva_Physics_Pairing::Test_Reset()
{
    Tolva_Physics_Pairing_Local::g_uPreparedHits.store(0, std::memory_order_relaxed);
    Tolva_Physics_Pairing_Local::g_uPreparedRecordHits.store(0, std::memory_order_relaxed);
    Tolva_Physics_Pairing_Local::g_uPrepasses.store(0, std::memory_order_relaxed);
    Tolva_Physics_Pairing_Local::g_uPrepassesCompletedEarly.store(0, std::memory_order_relaxed);
    Tolva_Physics_Pairing_Local::g_bNoticesOutsideIslands.store(false, std::memory_order_relaxed);
    Tolva_Physics_Pairing_Local::tl_pxUpdatingIsland = nullptr;
    Reset();
    SetNeighbours(nullptr);
}
