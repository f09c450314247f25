#include "Tolva/Independent/Physics/Tolva_Physics_Solver.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include "Tolva/Independent/Physics/Tolva_Physics_CCD.h"
#include "Tolva/Independent/Physics/Tolva_Physics_ContactCluster.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Island.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Pairing.h"
#include "Tolva/Independent/Physics/Tolva_Physics_RigidBodyInstance.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Solver_CPU.h"
#include "Tolva/Independent/Physics/Tolva_Physics_StepTimes.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#if defined(__SSE__)
#include <xmmintrin.h>
#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif
#endif

namespace Tolva_Physics_Solver_Local
{
namespace
{
// Tangential speeds at or below this take the fixed friction directions
// (pair contacts; a single-body contact takes them only at exactly zero).
constexpr float fPAIR_TANGENT_THRESHOLD = 0.000001f;
constexpr float fFALLBACK_AXIS_EPSILON = 0.00001f;

Tolva_Physics_Solver::Neighbours g_xDefaultNeighbours;
Tolva_Physics_Solver::Neighbours* g_pxNeighbours = &g_xDefaultNeighbours;

// The inverse inertia tensor is symmetric: rows and columns are the same.
inline Tolva_AVector3 Apply(const Tolva_AMatrix3x3& rxTensor, const Tolva_AVector3& rxVector)
{
    return rxTensor.TransformByTranspose(rxVector);
}

inline float EffectiveMass(float fK) { return fK != 0.0f ? 1.0f / fK : 0.0f; }

inline Tolva_AVector3 PointVelocity(const Tolva_Physics_Solver_Body& rxBody, const Tolva_AVector3& rxR)
{
    return rxBody.m_xLinearVelocity + rxBody.m_xAngularVelocity.Cross(rxR);
}

inline Tolva_AVector3 PointCorrection(const Tolva_Physics_Solver_Body& rxBody, const Tolva_AVector3& rxR)
{
    return rxBody.m_xCorrectionDisplacement + rxBody.m_xCorrectionRotation.Cross(rxR);
}

// Bias 0.4 x depth; a bounce faster than the bias takes its place.
inline void SetBiasAndBounce(float fDepth, float fBounce, float& rfBias, float& rfBounce)
{
    rfBias = fDepth > 0.0f ? Tolva_Physics_Solver::fBIAS_FACTOR * fDepth : 0.0f;
    rfBounce = fBounce < 0.0f ? 0.0f : fBounce;
    if (rfBounce > rfBias)
        rfBias = 0.0f;
}

// The inverse of the symmetric point matrix whose columns are given: rows
// c1 x c2, c2 x c0, c0 x c1 over the determinant; all zero when singular.
Tolva_AMatrix3x3 InvertSymmetric(const Tolva_AVector3& rxC0, const Tolva_AVector3& rxC1, const Tolva_AVector3& rxC2)
{
    const Tolva_AVector3 xR0 = rxC1.Cross(rxC2);
    const float fDeterminant = rxC0.Dot(xR0);
    if (fDeterminant == 0.0f)
        return {Tolva_AVector3(), Tolva_AVector3(), Tolva_AVector3()};
    const float fInv = 1.0f / fDeterminant;
    return {xR0 * fInv, rxC2.Cross(rxC0) * fInv, rxC0.Cross(rxC1) * fInv};
}

inline Tolva_AVector3 Axis(unsigned int k)
{
    return Tolva_AVector3(k == 0 ? 1.0f : 0.0f, k == 1 ? 1.0f : 0.0f, k == 2 ? 1.0f : 0.0f);
}

// The bodies' own contact generation and position constraints, called when
// the body type has them.
template <class Instance>
void CallTestForNewContacts(Instance& rxBody)
{
    if constexpr (requires { rxBody.TestForNewContacts(); })
        rxBody.TestForNewContacts();
}

template <class Instance>
void CallRelaxPositionConstraints(Instance& rxBody)
{
    if constexpr (requires { rxBody.RelaxPositionConstraints(); })
        rxBody.RelaxPositionConstraints();
}

// The larger block this thread is packing and the size its solve asked for
// (null, 0 outside such a solve), and the block of the thread's last solve.
thread_local Tolva_Physics_Solver_Data* tl_pxLargeBlock = nullptr;
thread_local uint32_t tl_uLargeBlockSize = 0;
thread_local Tolva_Physics_Solver_Data* tl_pxLastBlock = nullptr;
// The blocks' life (a new one at every Initialise and Shutdown): a thread's
// last block is only answered while the blocks it lies in still exist.
std::atomic<uint32_t> g_uBlocksLife{0};
thread_local uint32_t tl_uLastBlockLife = 0;

void SetLastBlock(Tolva_Physics_Solver_Data* pxData)
{
    tl_pxLastBlock = pxData;
    tl_uLastBlockLife = g_uBlocksLife.load(std::memory_order_relaxed);
}
// The bodies the write-back of this thread's last solve left as they were.
thread_local uint32_t tl_uRefusedBodies = 0;

// A solve's set-up may wait for tasks (the pair tests worked out on the
// workers), and a thread that waits helps with other queued work, which may
// be another island's solve. That solve must not touch the block the outer
// one is packing, nor the thread's record of it: a solve nested in another
// on the same thread packs a block of its own, one per nesting depth, kept
// for the thread's later nested solves and sized as the outer solves size
// theirs, so its results are those it would have on a thread of its own.
class NestedBlocks
{
public:
    // Depth uDepth's block with room for uBytes (a power of two at least the
    // standard size); null when memory runs out.
    Tolva_Physics_Solver_Data* Get(uint32_t uDepth, uint32_t uBytes)
    {
        if (uDepth >= m_xBlocks.size())
            m_xBlocks.resize(uDepth + 1u);
        Block& rxBlock = m_xBlocks[uDepth];
        if (rxBlock.uSize < uBytes)
        {
            rxBlock.pxMemory.reset(static_cast<unsigned char*>(::operator new(uBytes, uALIGNMENT, std::nothrow)));
            rxBlock.uSize = rxBlock.pxMemory ? uBytes : 0u;
            if (rxBlock.pxMemory)
                std::memset(rxBlock.pxMemory.get(), 0, Tolva_Physics_Solver_Data::uHEADER_SIZE);
        }
        return reinterpret_cast<Tolva_Physics_Solver_Data*>(rxBlock.pxMemory.get());
    }

private:
    static constexpr std::align_val_t uALIGNMENT{16};
    struct Free
    {
        void operator()(unsigned char* puc) const { ::operator delete(puc, uALIGNMENT); }
    };
    struct Block
    {
        std::unique_ptr<unsigned char, Free> pxMemory;
        uint32_t uSize = 0;
    };
    std::vector<Block> m_xBlocks;
};
thread_local NestedBlocks tl_xNestedBlocks;
// How many leases this thread holds.
thread_local uint32_t tl_uLeaseDepth = 0;

// The block size a solve of uNeed bytes takes: the standard block's, or the
// need rounded up to a power of two, the same on every thread.
uint32_t RoundedBlockSize(uint64_t uNeed)
{
    const uint32_t uStandard = Tolva_Physics_Solver::Platform_GetSolverBufferSize();
    uint64_t uSize = uStandard;
    while (uSize < uNeed && uSize < Tolva_Physics_Solver_CPU::uMAX_LARGE_BUFFER_SIZE)
        uSize <<= 1;
    return static_cast<uint32_t>(uSize);
}

// A thread's block for one solve. The outermost solve on a thread takes the
// thread's own block; a thread past the last block solves in the spare one,
// held for the whole solve. A nested solve takes a block of its depth.
class BlockLease
{
public:
    BlockLease()
        : m_uDepth(tl_uLeaseDepth++), m_pxOuterLarge(tl_pxLargeBlock), m_uOuterLargeSize(tl_uLargeBlockSize),
          m_pxOuterLast(tl_pxLastBlock), m_uOuterLastLife(tl_uLastBlockLife)
    {
        if (m_uDepth != 0)
            UseNestedBlock(Tolva_Physics_Solver::Platform_GetSolverBufferSize());
        else
        {
            m_pxData = Tolva_Physics_Solver::Platform_GetSolverBuffer();
            if (m_pxData == nullptr)
            {
                m_pxData = Tolva_Physics_Solver_CPU::LockSpareBuffer();
                m_bSpare = m_pxData != nullptr;
            }
        }
        SetLastBlock(m_pxData);
    }
    ~BlockLease()
    {
        tl_pxLargeBlock = m_pxOuterLarge;
        tl_uLargeBlockSize = m_uOuterLargeSize;
        // The outer solve ends after this one: its block is the last.
        if (m_uDepth != 0)
        {
            tl_pxLastBlock = m_pxOuterLast;
            tl_uLastBlockLife = m_uOuterLastLife;
        }
        --tl_uLeaseDepth;
        if (m_bSpare)
            Tolva_Physics_Solver_CPU::UnlockSpareBuffer();
    }
    // Moves the solve to the index's larger block when uNeed is more than
    // the standard block holds. The limits take the need rounded up to a
    // power of two, the same on every thread; without the memory the solve
    // stays in the standard block.
    void Reserve(uint64_t uNeed)
    {
        const uint32_t uStandard = Tolva_Physics_Solver::Platform_GetSolverBufferSize();
        if (m_pxData == nullptr || uNeed <= uStandard)
            return;
        const uint32_t uSize = RoundedBlockSize(uNeed);
        if (m_uDepth != 0)
        {
            UseNestedBlock(uSize);
            SetLastBlock(m_pxData);
            return;
        }
        uint32_t uHeld = 0;
        Tolva_Physics_Solver_Data* pxLarge = Tolva_Physics_Solver_CPU::GetLargeSolverBuffer(m_pxData, uSize, uHeld);
        if (pxLarge == nullptr)
            return;
        m_pxData = pxLarge;
        tl_pxLargeBlock = pxLarge;
        tl_uLargeBlockSize = uSize;
        SetLastBlock(pxLarge);
    }
    BlockLease(const BlockLease&) = delete;
    BlockLease& operator=(const BlockLease&) = delete;
    Tolva_Physics_Solver_Data* Get() const { return m_pxData; }

private:
    // The depth's block at uSize bytes (GetBlockSize answers them), else at
    // the standard size, else none.
    void UseNestedBlock(uint32_t uSize)
    {
        const uint32_t uStandard = Tolva_Physics_Solver::Platform_GetSolverBufferSize();
        Tolva_Physics_Solver_Data* pxData = tl_xNestedBlocks.Get(m_uDepth - 1u, uSize);
        if (pxData == nullptr && uSize != uStandard)
        {
            uSize = uStandard;
            pxData = tl_xNestedBlocks.Get(m_uDepth - 1u, uSize);
        }
        m_pxData = pxData;
        tl_pxLargeBlock = pxData;
        tl_uLargeBlockSize = pxData != nullptr ? uSize : 0u;
    }

    Tolva_Physics_Solver_Data* m_pxData = nullptr;
    bool m_bSpare = false;
    const uint32_t m_uDepth;
    // The enclosing solve's state on this thread, put back at the end.
    Tolva_Physics_Solver_Data* const m_pxOuterLarge;
    const uint32_t m_uOuterLargeSize;
    Tolva_Physics_Solver_Data* const m_pxOuterLast;
    const uint32_t m_uOuterLastLife;
};

// A ragdoll enters a solve whole: its objects are admitted only when all of
// them fit within the three-quarter rule at the point they are added. Bodies
// are the only array filled at that point, so the test can be repeated in
// every later phase to find each admitted ragdoll's first body.
class RagdollWalk
{
public:
    RagdollWalk(Tolva_Physics_Solver_Data* pxData, uint32_t uFirstBody) : m_pxData(pxData), m_uNextBody(uFirstBody) {}
    // The first body of the ragdoll when admitted, else null; ragdolls must
    // be offered in island order.
    Tolva_Physics_Solver_Body* Admit(unsigned int uObjects)
    {
        const uint64_t uBytes = uint64_t(Tolva_Physics_Solver_Data::uBODY_SIZE) * (uint64_t(m_uNextBody) + uObjects);
        if (uBytes > ((uint64_t(Tolva_Physics_Solver::GetBlockSize(m_pxData)) * 3u) >> 2))
            return nullptr;
        Tolva_Physics_Solver_Body* pxFirst = m_pxData->GetBodies() + m_uNextBody;
        m_uNextBody += uObjects;
        return pxFirst;
    }

private:
    Tolva_Physics_Solver_Data* m_pxData;
    uint32_t m_uNextBody;
};

// A body the island reaches but does not own (a static or externally
// controlled partner, or a moving body of another island named by a
// constraint or a ragdoll) takes part as a fixed body: no impulse moves it
// and nothing is written back, so islands solved in parallel never write one
// body twice.
void FindPartnerBody(Tolva_Physics_Solver_Data* pxData, Tolva_Physics_RigidBodyInstance* pxInstance,
                     const Tolva_Physics_Island* pxIsland)
{
    if (pxInstance == nullptr)
        return;
    const uint32_t uBefore = pxData->GetNumBodies();
    Tolva_Physics_Solver_Body* pxBody = pxData->FindSolverBody(pxInstance, true);
    if (pxBody != nullptr && pxData->GetNumBodies() != uBefore && pxInstance->GetIsland() != pxIsland)
        pxBody->Initialise(&pxInstance->GetBodyState(), 0.0f, pxInstance->GetElasticity(), pxInstance->GetFriction());
}

// Answers how many bodies the write-back left as they were.
uint32_t SolveBlock(Tolva_Physics_Solver_Data* pxData)
{
    pxData->WriteHeader();
    tl_uRefusedBodies = 0;
    if (!Tolva_Physics_Solver::Platform_SolveAllContacts(pxData))
        Tolva_Physics_Solver::Reference_SolveAllContacts(pxData);
    return tl_uRefusedBodies;
}

// What follows runs only after a solve whose results were not all finite.

bool HasFiniteState(const Tolva_Physics_RigidBodyInstance& rxBody)
{
    const Tolva_Physics_BodyState& rxState = rxBody.GetBodyState();
    return std::isfinite(rxBody.GetInvMass()) && Tolva_IsFinite(rxState.m_xWorldInvInertiaTensor) &&
           Tolva_IsFinite(rxState.m_xOrientation) && Tolva_IsFinite(rxState.m_xCentreOfMass) &&
           Tolva_IsFinite(rxState.m_xLinearVelocity) && Tolva_IsFinite(rxState.m_xAngularVelocity);
}

// Moving bodies from uFirst on that the write-back refused: ragdoll objects,
// which cannot be frozen; they stop where they are.
void StopRefusedObjects(Tolva_Physics_Solver_Data* pxData, uint32_t uFirst)
{
    Tolva_Physics_Solver_Body* pxBodies = pxData->GetBodies();
    uint32_t uStopped = 0;
    for (uint32_t i = uFirst; i < pxData->GetNumBodies(); ++i)
        if (pxBodies[i].IsRefused())
        {
            pxBodies[i].m_pxSource->m_xLinearVelocity = Tolva_AVector3();
            pxBodies[i].m_pxSource->m_xAngularVelocity = Tolva_AVector3();
            ++uStopped;
        }
    if (uStopped != 0)
        Tolva_CommandConsole::Printf("Physics solve: the motion of %u ragdoll objects is not a finite number; they "
                                     "are stopped where they are\n", uStopped);
}

// The island's bodies (the block's first uIslandBodies, in list order) that
// the write-back refused kept their state from before the step. Those whose
// own state is not finite set the fault off and are frozen; the bodies that
// only met them go on. When no refused body's state is at fault (the solve
// itself went past what a float holds), every refused body is frozen.
void FreezeRefusedBodies(Tolva_Physics_Island* pxIsland, Tolva_Physics_Solver_Data* pxData, uint32_t uIslandBodies)
{
    Tolva_Physics_Solver_Body* pxBodies = pxData->GetBodies();
    bool bStateAtFault = false;
    uint32_t k = 0;
    for (Tolva_Physics_Island_BodyNode* pxNode = pxIsland->GetBodies(); pxNode && k < uIslandBodies;
         pxNode = pxNode->m_pxNext, ++k)
        bStateAtFault = bStateAtFault || (pxBodies[k].IsRefused() && !HasFiniteState(*pxNode->m_pxBody));
    k = 0;
    for (Tolva_Physics_Island_BodyNode* pxNode = pxIsland->GetBodies(); pxNode && k < uIslandBodies;
         pxNode = pxNode->m_pxNext, ++k)
        if (pxBodies[k].IsRefused() && (!bStateAtFault || !HasFiniteState(*pxNode->m_pxBody)))
            pxNode->m_pxBody->Freeze();
    StopRefusedObjects(pxData, uIslandBodies);
}

void AddRagdollBodies(Tolva_Physics_Solver_Data* pxData, Tolva_Physics_Ragdoll* pxRagdoll,
                      Tolva_Physics_Solver_Body* pxFirst)
{
    Tolva_Physics_Solver::Neighbours& rxNeighbours = *g_pxNeighbours;
    const unsigned int uObjects = rxNeighbours.GetNumCollisionObjects(pxRagdoll);
    for (unsigned int i = 0; i < uObjects; ++i)
    {
        Tolva_Physics_Solver_Body* pxBody = pxData->AddBody();
        if (pxBody == nullptr || pxBody != pxFirst + i)
            return;
        pxBody->Initialise(rxNeighbours.GetCollisionObject(pxRagdoll, i));
    }
}

void AddRagdollEnvironmentContacts(Tolva_Physics_Solver_Data* pxData, Tolva_Physics_Ragdoll* pxRagdoll,
                                   Tolva_Physics_Solver_Body* pxFirst, bool bCheckSpace)
{
    Tolva_Physics_Solver::Neighbours& rxNeighbours = *g_pxNeighbours;
    const unsigned int uObjects = rxNeighbours.GetNumCollisionObjects(pxRagdoll);
    for (unsigned int i = 0; i < uObjects; ++i)
    {
        Tolva_Physics_Solver::AddEnvironmentContacts(pxData, rxNeighbours.GetCollisionObject(pxRagdoll, i),
                                                     pxFirst + i);
        if (bCheckSpace && !Tolva_Physics_Solver::HasSpace(pxData))
            return;
    }
}

void AddRagdollJoints(Tolva_Physics_Solver_Data* pxData, Tolva_Physics_Ragdoll* pxRagdoll,
                      Tolva_Physics_Solver_Body* pxFirst, bool bCheckSpace)
{
    Tolva_Physics_Solver::Neighbours& rxNeighbours = *g_pxNeighbours;
    const int64_t iObjects = rxNeighbours.GetNumCollisionObjects(pxRagdoll);
    const unsigned int uJoints = rxNeighbours.GetNumJoints(pxRagdoll);
    for (unsigned int j = 0; j < uJoints; ++j)
    {
        int32_t iFirst = Tolva_Physics_Solver::iNO_OBJECT;
        int32_t iSecond = Tolva_Physics_Solver::iNO_OBJECT;
        rxNeighbours.GetJointObjects(pxRagdoll, j, iFirst, iSecond);
        if (iFirst == Tolva_Physics_Solver::iNO_OBJECT || iSecond == Tolva_Physics_Solver::iNO_OBJECT)
            continue;
        // A row must only name bodies of this ragdoll.
        if (iFirst < 0 || iFirst >= iObjects || iSecond < 0 || iSecond >= iObjects)
            continue;
        Tolva_Physics_Solver_ConeTwistConstraint* pxRow = pxData->GetNextConeTwistConstraint();
        if (pxRow == nullptr)
            return;
        rxNeighbours.SetupRagdollConeTwist(pxRagdoll, *pxRow, j, pxFirst);
        pxData->AcceptConeTwistConstraint();
        if (bCheckSpace && !Tolva_Physics_Solver::HasSpace(pxData))
            return;
    }
}

void AddRagdollConstraints(Tolva_Physics_Solver_Data* pxData, Tolva_Physics_Ragdoll* pxRagdoll,
                           Tolva_Physics_Solver_Body* pxFirst)
{
    Tolva_Physics_Solver::Neighbours& rxNeighbours = *g_pxNeighbours;
    const int64_t iObjects = rxNeighbours.GetNumCollisionObjects(pxRagdoll);
    const unsigned int uConstraints = rxNeighbours.GetNumRagdollConstraints(pxRagdoll);
    for (unsigned int c = 0; c < uConstraints; ++c)
    {
        const int32_t iObject = rxNeighbours.GetRagdollConstraintObject(pxRagdoll, c);
        if (iObject < 0 || iObject >= iObjects)
            continue;
        Tolva_Physics_Solver_SingleBodyConstraint* pxRow = pxData->GetNextSingleBodyConstraint();
        if (pxRow == nullptr)
            return;
        rxNeighbours.SetupRagdollConstraint(pxRagdoll, c, *pxRow, pxFirst + iObject);
        pxData->AcceptSingleBodyConstraint();
    }
}

// --- The steps of an island's solve, in their order ---

// An island is solved when it has a pairing, or a body or a ragdoll awake;
// one all asleep (or empty) is left as it is.
bool IslandNeedsSolve(Tolva_Physics_Island* pxIsland)
{
    if (pxIsland == nullptr)
        return false;
    Tolva_Physics_Island_RagdollNode* pxRagdolls = pxIsland->GetRagdolls();
    if (pxIsland->GetBodies() == nullptr && pxRagdolls == nullptr)
        return false;
    bool bSolve = pxIsland->GetPairings() != nullptr;
    for (Tolva_Physics_Island_BodyNode* pxNode = pxIsland->GetBodies(); !bSolve && pxNode; pxNode = pxNode->m_pxNext)
        bSolve = !pxNode->m_pxBody->IsAsleep();
    for (Tolva_Physics_Island_RagdollNode* pxNode = pxRagdolls; !bSolve && pxNode; pxNode = pxNode->m_pxNext)
        bSolve = !g_pxNeighbours->IsRagdollAsleep(pxNode->m_pxRagdoll);
    return bSolve;
}

// Bodies: the island's own first, in list order, so that body k is the
// k-th of the list; then the partners its pairings, constraints and
// ragdolls reach. Answers how many of the island's own bodies went in.
uint32_t AddIslandBodies(Tolva_Physics_Solver_Data* pxData, Tolva_Physics_Island* pxIsland)
{
    Tolva_Physics_Solver::Neighbours& rxNeighbours = *g_pxNeighbours;
    uint32_t uIslandBodies = 0;
    bool bAllIn = true;
    for (Tolva_Physics_Island_BodyNode* pxNode = pxIsland->GetBodies(); pxNode; pxNode = pxNode->m_pxNext)
    {
        Tolva_Physics_Solver_Body* pxBody = pxData->AddBody();
        bAllIn = pxBody != nullptr;
        if (!bAllIn)
            break;
        pxBody->Initialise(pxNode->m_pxBody);
        ++uIslandBodies;
    }
    // Most pairings are between the island's own bodies, all in already
    // (unless the block filled, or the island has bodies off its list):
    // only the others are looked up.
    const bool bOwnAllIn = bAllIn && !pxIsland->HasBodiesOffList();
    const auto Partner = [&](Tolva_Physics_RigidBodyInstance* pxInstance) {
        if (!bOwnAllIn || pxInstance == nullptr || pxInstance->GetIsland() != pxIsland)
            FindPartnerBody(pxData, pxInstance, pxIsland);
    };
    for (Tolva_Physics_Island_PairingNode* pxNode = pxIsland->GetPairings(); pxNode; pxNode = pxNode->m_pxNext)
    {
        Partner(pxNode->m_pxPairing->GetFirst());
        Partner(pxNode->m_pxPairing->GetSecond());
    }
    for (Tolva_Physics_Island_ConstraintNode* pxNode = pxIsland->GetOneBodyConstraints(); pxNode;
         pxNode = pxNode->m_pxNext)
        FindPartnerBody(pxData, rxNeighbours.GetOneBodyConstraintInstance(pxNode->m_pxConstraint), pxIsland);
    for (Tolva_Physics_Island_ConstraintNode* pxNode = pxIsland->GetTwoBodyConstraints(); pxNode;
         pxNode = pxNode->m_pxNext)
    {
        Tolva_Physics_RigidBodyInstance* pxFirst = nullptr;
        Tolva_Physics_RigidBodyInstance* pxSecond = nullptr;
        rxNeighbours.GetTwoBodyConstraintInstances(pxNode->m_pxConstraint, pxFirst, pxSecond);
        FindPartnerBody(pxData, pxFirst, pxIsland);
        FindPartnerBody(pxData, pxSecond, pxIsland);
    }
    for (Tolva_Physics_Island_RagdollNode* pxNode = pxIsland->GetRagdolls(); pxNode; pxNode = pxNode->m_pxNext)
    {
        const unsigned int uNearby = rxNeighbours.GetNumNearbyBodies(pxNode->m_pxRagdoll);
        for (unsigned int i = 0; i < uNearby; ++i)
            FindPartnerBody(pxData, rxNeighbours.GetNearbyBody(pxNode->m_pxRagdoll, i), pxIsland);
    }
    return uIslandBodies;
}

// Calls xStep(ragdoll, its first body) for each of the island's ragdolls
// admitted whole, ragdoll bodies starting at uFirstRagdollBody. Every phase
// walks them afresh and finds the same ragdolls admitted (see RagdollWalk).
template <class STEP>
void ForEachAdmittedRagdoll(Tolva_Physics_Solver_Data* pxData, Tolva_Physics_Island* pxIsland,
                            uint32_t uFirstRagdollBody, STEP&& xStep)
{
    RagdollWalk xWalk(pxData, uFirstRagdollBody);
    for (Tolva_Physics_Island_RagdollNode* pxNode = pxIsland->GetRagdolls(); pxNode; pxNode = pxNode->m_pxNext)
        if (Tolva_Physics_Solver_Body* pxFirst = xWalk.Admit(g_pxNeighbours->GetNumCollisionObjects(pxNode->m_pxRagdoll)))
            xStep(pxNode->m_pxRagdoll, pxFirst);
}

// Pair contacts: each pairing's, then the ragdolls'. The pair tests of a
// large island are worked out on the workers (bPrepared), from before its
// bodies went in.
void AddPairContacts(Tolva_Physics_Solver_Data* pxData, Tolva_Physics_Island* pxIsland, bool bPrepared)
{
    for (Tolva_Physics_Island_PairingNode* pxNode = pxIsland->GetPairings(); pxNode; pxNode = pxNode->m_pxNext)
    {
        pxNode->m_pxPairing->Update(pxData);
        if (!Tolva_Physics_Solver::HasSpace(pxData))
            break;
    }
    if (bPrepared)
        Tolva_Physics_Pairing::FinishIslandTests();
    g_pxNeighbours->FindRagdollContacts(pxIsland, pxData);
}

// Single-body contacts of the island's own bodies (the k-th is body k),
// found afresh for each body awake and moving by itself.
void AddBodyEnvironmentContacts(Tolva_Physics_Solver_Data* pxData, Tolva_Physics_Island* pxIsland,
                                uint32_t uIslandBodies)
{
    Tolva_Physics_Solver::Neighbours& rxNeighbours = *g_pxNeighbours;
    uint32_t k = 0;
    for (Tolva_Physics_Island_BodyNode* pxNode = pxIsland->GetBodies(); pxNode && k < uIslandBodies;
         pxNode = pxNode->m_pxNext, ++k)
    {
        Tolva_Physics_RigidBodyInstance* pxInstance = pxNode->m_pxBody;
        if (pxInstance->IsAsleep() || pxInstance->IsStatic() || pxInstance->IsExternallyControlled())
            continue;
        pxInstance->GetContactClusterList().DestroyAll();
        rxNeighbours.TestForNewContacts(*pxInstance);
        Tolva_Physics_Solver_Body* pxBody = pxData->GetBodies() + k;
        for (const Tolva_Physics_ContactCluster* pxCluster = pxInstance->GetContactClusters(); pxCluster;
             pxCluster = pxCluster->pxNext)
            Tolva_Physics_Solver::AddEnvironmentContacts(pxData, pxInstance, pxBody, pxCluster);
        if (pxInstance->GetFlags() & Tolva_Physics_RigidBodyInstance::uFLAG_ACTOR)
            rxNeighbours.RelaxPositionConstraints(*pxInstance);
        if (!Tolva_Physics_Solver::HasSpace(pxData))
            break;
    }
}

// Cone-twist rows of the island's two-body constraints (after the
// ragdolls' joints).
void AddTwoBodyConstraintRows(Tolva_Physics_Solver_Data* pxData, Tolva_Physics_Island* pxIsland)
{
    for (Tolva_Physics_Island_ConstraintNode* pxNode = pxIsland->GetTwoBodyConstraints(); pxNode;
         pxNode = pxNode->m_pxNext)
    {
        Tolva_Physics_Solver_ConeTwistConstraint* pxRow = pxData->GetNextConeTwistConstraint();
        if (pxRow == nullptr)
            break;
        if (g_pxNeighbours->SetupTwoBodyConeTwist(pxNode->m_pxConstraint, *pxRow, pxData))
            pxData->AcceptConeTwistConstraint();
        if (!Tolva_Physics_Solver::HasSpace(pxData))
            break;
    }
}

// Single-body rows of the island's one-body constraints (before the
// ragdolls' constraints). A constraint whose body is not in the block has
// no row (it would otherwise act on some unrelated body).
void AddOneBodyConstraintRows(Tolva_Physics_Solver_Data* pxData, Tolva_Physics_Island* pxIsland)
{
    Tolva_Physics_Solver::Neighbours& rxNeighbours = *g_pxNeighbours;
    for (Tolva_Physics_Island_ConstraintNode* pxNode = pxIsland->GetOneBodyConstraints(); pxNode;
         pxNode = pxNode->m_pxNext)
    {
        Tolva_Physics_RigidBodyInstance* pxInstance = rxNeighbours.GetOneBodyConstraintInstance(pxNode->m_pxConstraint);
        Tolva_Physics_Solver_Body* pxBody = pxData->FindSolverBody(pxInstance, false);
        if (pxBody == nullptr)
            continue;
        Tolva_Physics_Solver_SingleBodyConstraint* pxRow = pxData->GetNextSingleBodyConstraint();
        if (pxRow == nullptr)
            break;
        rxNeighbours.SetupOneBodyConeTwist(pxNode->m_pxConstraint, *pxRow, pxBody);
        pxData->AcceptSingleBodyConstraint();
        if (!Tolva_Physics_Solver::HasSpace(pxData))
            break;
    }
}
} // namespace
} // namespace Tolva_Physics_Solver_Local

// --- Solver bodies ---

void Tolva_Physics_Solver_Body::Initialise(Tolva_Physics_BodyState* pxSource, float fInvMass, float fRestitution,
                                           float fFriction)
{
    // A fixed body keeps no inverse inertia either: no contact may turn it.
    m_xWorldInvInertiaTensor = fInvMass != 0.0f ? pxSource->m_xWorldInvInertiaTensor
                                                : Tolva_AMatrix3x3(Tolva_AVector3(), Tolva_AVector3(), Tolva_AVector3());
    m_xLinearVelocity = pxSource->m_xLinearVelocity;
    m_xAngularVelocity = pxSource->m_xAngularVelocity;
    m_xCorrectionDisplacement = Tolva_AVector3();
    m_xCorrectionRotation = Tolva_AVector3();
    m_fInvMass = fInvMass;
    m_fRestitution = fRestitution;
    m_fFriction = fFriction;
    m_pxSource = pxSource;
}

void Tolva_Physics_Solver_Body::Initialise(Tolva_Physics_RigidBodyInstance* pxInstance)
{
    const bool bFixed = pxInstance->IsStatic() || pxInstance->IsExternallyControlled();
    Initialise(&pxInstance->GetBodyState(), bFixed ? 0.0f : pxInstance->GetInvMass(), pxInstance->GetElasticity(),
               pxInstance->GetFriction());
}

void Tolva_Physics_Solver_Body::Initialise(Tolva_Physics_Ragdoll_CollisionObject* pxObject)
{
    Tolva_Physics_Solver::Neighbours& rxNeighbours = Tolva_Physics_Solver::GetNeighbours();
    Tolva_Physics_BodyState* pxState = rxNeighbours.GetCollisionObjectState(pxObject);
    if (pxState == nullptr)
    {
        // An object without a state keeps its place among its ragdoll's
        // bodies as an immovable body that writes nothing back.
        std::memset(static_cast<void*>(this), 0, sizeof(*this));
        m_fFriction = Tolva_Physics_Solver::fRAGDOLL_FRICTION;
        return;
    }
    Initialise(pxState, rxNeighbours.GetCollisionObjectInvMass(pxObject), Tolva_Physics_Solver::fRAGDOLL_RESTITUTION,
               Tolva_Physics_Solver::fRAGDOLL_FRICTION);
}

bool Tolva_Physics_Solver_Body::IsRefused() const
{
    if (m_fInvMass == 0.0f)
        return false;
    // One test for the twelve numbers: their sum is finite only when each
    // is (or when they are so large that no step could keep them anyway).
    const Tolva_AVector3 xSum =
        m_xLinearVelocity + m_xAngularVelocity + m_xCorrectionDisplacement + m_xCorrectionRotation;
    return !std::isfinite(xSum.x + xSum.y + xSum.z);
}

bool Tolva_Physics_Solver_Body::WriteBack()
{
    if (m_fInvMass == 0.0f)
        return true;
    // A NaN let into the state would reach every body this one touches.
    if (IsRefused())
        return false;
    m_pxSource->m_xLinearVelocity = m_xLinearVelocity;
    m_pxSource->m_xAngularVelocity = m_xAngularVelocity;
    m_pxSource->Integrate(m_xCorrectionDisplacement, m_xCorrectionRotation);
    return true;
}

// --- Contact set-up ---

namespace Tolva_Physics_Solver_Local
{
namespace
{
// A pair contact's angular rows and effective masses along its normal and
// friction directions, from its offsets and its bodies' tensors and masses.
void SetUpAngularRows(Tolva_Physics_Solver_PairingContact& rxContact, const Tolva_Physics_Solver_Body& rxA,
                      const Tolva_Physics_Solver_Body& rxB);
} // namespace
} // namespace Tolva_Physics_Solver_Local

void Tolva_Physics_Solver::CalculateFrictionDirections(const Tolva_AVector3& rxNormal, const Tolva_AVector3& rxVelocity,
                                                       float fThreshold, Tolva_AVector3& rxT1, Tolva_AVector3& rxT2)
{
    Tolva_AVector3 xTangent = rxVelocity - rxNormal * rxVelocity.Dot(rxNormal);
    const float fLength = xTangent.Magnitude();
    if (fLength > fThreshold)
        rxT1 = xTangent / fLength;
    else if (std::fabs(rxNormal.z) < Tolva_Physics_Solver_Local::fFALLBACK_AXIS_EPSILON &&
             std::fabs(rxNormal.x) < Tolva_Physics_Solver_Local::fFALLBACK_AXIS_EPSILON)
        rxT1 = Tolva_AVector3(-rxNormal.y, rxNormal.x, 0.0f).GetNormalised();
    else
        rxT1 = Tolva_AVector3(rxNormal.z, 0.0f, -rxNormal.x).GetNormalised();
    rxT2 = rxT1.Cross(rxNormal);
}

Tolva_Physics_Solver_PairingContact* Tolva_Physics_Solver_Data::AddPairingContact(
    Tolva_Physics_Solver_Body* pxA, const Tolva_AVector3& rxRA, Tolva_Physics_Solver_Body* pxB,
    const Tolva_AVector3& rxRB, const Tolva_AVector3& rxNormal, float fDepth)
{
    if (pxA == nullptr || pxB == nullptr || m_uNumSingleBodyContacts + m_uNumConeTwistConstraints +
                                                    m_uNumSingleBodyConstraints !=
                                                0 ||
        !Fits(uPAIRING_CONTACT_SIZE))
        return nullptr;
    Tolva_Physics_Solver_PairingContact& rxContact = GetPairingContacts()[m_uNumPairingContacts++];
    SetUpPairingContact(rxContact, pxA, rxRA, pxB, rxRB, rxNormal, fDepth);
    return &rxContact;
}

uint32_t Tolva_Physics_Solver_Data::AppendPairingContacts(const Tolva_Physics_Solver_PairingContact* pxContacts,
                                                          uint32_t uCount)
{
    if (uCount == 0 || pxContacts[0].m_pxBodyA == nullptr || pxContacts[0].m_pxBodyB == nullptr ||
        m_uNumSingleBodyContacts + m_uNumConeTwistConstraints + m_uNumSingleBodyConstraints != 0)
        return 0;
    // Each record takes the same room, so the run's room is known at once.
    const uint64_t uRoom = BytesLeft() / uPAIRING_CONTACT_SIZE;
    const uint32_t uTaken = static_cast<uint32_t>(std::min<uint64_t>(uCount, uRoom));
    std::copy(pxContacts, pxContacts + uTaken, GetPairingContacts() + m_uNumPairingContacts);
    m_uNumPairingContacts += uTaken;
    return uTaken;
}

void Tolva_Physics_Solver_Data::SetUpPairingContact(Tolva_Physics_Solver_PairingContact& rxContact,
                                                    Tolva_Physics_Solver_Body* pxA, const Tolva_AVector3& rxRA,
                                                    Tolva_Physics_Solver_Body* pxB, const Tolva_AVector3& rxRB,
                                                    const Tolva_AVector3& rxNormal, float fDepth)
{
    using namespace Tolva_Physics_Solver_Local;
    rxContact.m_pxBodyA = pxA;
    rxContact.m_pxBodyB = pxB;
    rxContact.m_xRA = rxRA;
    rxContact.m_xRB = rxRB;
    rxContact.m_xNormal = rxNormal;

    const Tolva_AVector3 xVelocity = PointVelocity(*pxA, rxRA) - PointVelocity(*pxB, rxRB);
    const float fNormalVelocity = xVelocity.Dot(rxNormal);
    SetBiasAndBounce(fDepth, -fNormalVelocity * pxA->m_fRestitution * pxB->m_fRestitution,
                     rxContact.m_fPenetrationBias, rxContact.m_fBounceVelocity);
    Tolva_Physics_Solver::CalculateFrictionDirections(rxNormal, xVelocity, fPAIR_TANGENT_THRESHOLD, rxContact.m_xT1,
                                                      rxContact.m_xT2);

    SetUpAngularRows(rxContact, *pxA, *pxB);
    rxContact.m_fAccumulatedNormalImpulse = 0.0f;
    rxContact.m_fAccumulatedCorrectionImpulse = 0.0f;
    rxContact.m_fAccumulatedT1Impulse = 0.0f;
    rxContact.m_fAccumulatedT2Impulse = 0.0f;
}

void Tolva_Physics_Solver::AddContact(Tolva_Physics_Solver_SingleBodyContact& rxContact,
                                      Tolva_Physics_Solver_Body* pxBody, const Tolva_AVector3& rxR,
                                      const Tolva_AVector3& rxNormal, float fDepth)
{
    using namespace Tolva_Physics_Solver_Local;
    rxContact.m_pxBody = pxBody;
    rxContact.m_xR = rxR;
    rxContact.m_xNormal = rxNormal;
    const Tolva_AVector3 xVelocity = PointVelocity(*pxBody, rxR);
    const float fNormalVelocity = xVelocity.Dot(rxNormal);
    SetBiasAndBounce(fDepth, -fNormalVelocity * pxBody->m_fRestitution, rxContact.m_fPenetrationBias,
                     rxContact.m_fBounceVelocity);
    CalculateFrictionDirections(rxNormal, xVelocity, 0.0f, rxContact.m_xT1, rxContact.m_xT2);

    const Tolva_AVector3* apxDirections[3] = {&rxContact.m_xNormal, &rxContact.m_xT1, &rxContact.m_xT2};
    Tolva_AVector3* apxAngular[3] = {&rxContact.m_xAngular_N, &rxContact.m_xAngular_T1, &rxContact.m_xAngular_T2};
    float* apfMass[3] = {&rxContact.m_fNormalEffectiveMass, &rxContact.m_fT1EffectiveMass,
                         &rxContact.m_fT2EffectiveMass};
    for (int i = 0; i < 3; ++i)
    {
        const Tolva_AVector3& rxDirection = *apxDirections[i];
        *apxAngular[i] = Apply(pxBody->m_xWorldInvInertiaTensor, rxR.Cross(rxDirection));
        *apfMass[i] = EffectiveMass(pxBody->m_fInvMass + rxDirection.Dot(apxAngular[i]->Cross(rxR)));
    }
    rxContact.m_fAccumulatedNormalImpulse = 0.0f;
    rxContact.m_fAccumulatedCorrectionImpulse = 0.0f;
    rxContact.m_fAccumulatedT1Impulse = 0.0f;
    rxContact.m_fAccumulatedT2Impulse = 0.0f;
    rxContact.m_ucFlags = 0;   // not clamped
}

void Tolva_Physics_Solver::AddEnvironmentContacts(Tolva_Physics_Solver_Data* pxData,
                                                  Tolva_Physics_RigidBodyInstance* pxInstance,
                                                  Tolva_Physics_Solver_Body* pxBody,
                                                  const Tolva_Physics_ContactCluster* pxCluster)
{
    if (pxData == nullptr || pxInstance == nullptr || pxBody == nullptr || pxCluster == nullptr)
        return;
    constexpr uint32_t uVEHICLE = Tolva_Physics_RigidBodyInstance::uFLAG_ACTOR |
                                  Tolva_Physics_RigidBodyInstance::uFLAG_ACTOR_MOVES_AS_VEHICLE;
    const Tolva_AVector3& rxPosition = pxInstance->GetCentreOfMass();
    Tolva_AVector3 xReference = rxPosition;
    if ((pxInstance->GetFlags() & uVEHICLE) == uVEHICLE)
    {
        pxInstance->CalculateRenderingPosition();
        xReference = pxInstance->GetPosition();
    }
    const float fDepth = pxCluster->fDeepest - pxCluster->normal.Dot(rxPosition);
    const uint32_t uCount = std::min(pxCluster->uContactCount, Tolva_Physics_ContactCluster::kuMaxContacts);
    for (uint32_t i = 0; i < uCount; ++i)
    {
        Tolva_Physics_Solver_SingleBodyContact* pxContact = pxData->AddSingleBodyContact();
        if (pxContact == nullptr)
            return;
        AddContact(*pxContact, pxBody, pxCluster->axContactPositions[i] - xReference, pxCluster->normal, fDepth);
        if (!HasSpace(pxData))
            return;
    }
}

void Tolva_Physics_Solver::AddEnvironmentContacts(Tolva_Physics_Solver_Data* pxData,
                                                  Tolva_Physics_Ragdoll_CollisionObject* pxObject,
                                                  Tolva_Physics_Solver_Body* pxBody)
{
    if (pxData == nullptr || pxObject == nullptr || pxBody == nullptr)
        return;
    Neighbours& rxNeighbours = *Tolva_Physics_Solver_Local::g_pxNeighbours;
    const Tolva_Physics_BodyState* pxState = rxNeighbours.GetCollisionObjectState(pxObject);
    if (pxState == nullptr)
        return;
    const Tolva_AVector3& rxPosition = pxState->m_xCentreOfMass;
    for (const Tolva_Physics_ContactCluster* pxCluster = rxNeighbours.GetCollisionObjectClusters(pxObject);
         pxCluster != nullptr; pxCluster = pxCluster->pxNext)
    {
        const float fDepth = pxCluster->fDeepest - pxCluster->normal.Dot(rxPosition);
        const uint32_t uCount = std::min(pxCluster->uContactCount, Tolva_Physics_ContactCluster::kuMaxContacts);
        for (uint32_t i = 0; i < uCount; ++i)
        {
            Tolva_Physics_Solver_SingleBodyContact* pxContact = pxData->AddSingleBodyContact();
            if (pxContact == nullptr)
                return;
            AddContact(*pxContact, pxBody, pxCluster->axContactPositions[i] - rxPosition, pxCluster->normal, fDepth);
            pxContact->m_ucFlags |= Tolva_Physics_Solver_SingleBodyContact::ucFLAG_CLAMPED;
        }
    }
}

bool Tolva_Physics_Solver::HasSpace(const Tolva_Physics_Solver_Data* pxData)
{
    return pxData->CalculateBytesUsed() <= ((uint64_t(GetBlockSize(pxData)) * 3u) >> 2);
}

uint32_t Tolva_Physics_Solver::GetBlockSize(const Tolva_Physics_Solver_Data* pxData)
{
    using namespace Tolva_Physics_Solver_Local;
    return pxData != nullptr && pxData == tl_pxLargeBlock ? tl_uLargeBlockSize : Platform_GetSolverBufferSize();
}

Tolva_Physics_Solver_Data* Tolva_Physics_Solver::GetLastSolvedBlock()
{
    using namespace Tolva_Physics_Solver_Local;
    return tl_uLastBlockLife == g_uBlocksLife.load(std::memory_order_relaxed) ? tl_pxLastBlock : nullptr;
}

namespace Tolva_Physics_Solver_Local
{
namespace
{
thread_local std::unique_ptr<BlockLease> tl_pxHeldLease;
} // namespace
} // namespace Tolva_Physics_Solver_Local

Tolva_Physics_Solver_Data* Tolva_Physics_Solver::HoldBlockForPack(uint64_t uNeed)
{
    using namespace Tolva_Physics_Solver_Local;
    tl_pxHeldLease.reset();
    tl_pxHeldLease.reset(new (std::nothrow) BlockLease());
    if (!tl_pxHeldLease)
        return nullptr;
    tl_pxHeldLease->Reserve(uNeed);
    return tl_pxHeldLease->Get();
}

void Tolva_Physics_Solver::ReleasePackedBlock() { Tolva_Physics_Solver_Local::tl_pxHeldLease.reset(); }

uint64_t Tolva_Physics_Solver::CalculateIslandNeed(Tolva_Physics_Island* pxIsland)
{
    using Data = Tolva_Physics_Solver_Data;
    if (pxIsland == nullptr)
        return Data::uHEADER_SIZE;
    Neighbours& rxNeighbours = *Tolva_Physics_Solver_Local::g_pxNeighbours;
    uint64_t uBodies = 0, uPairs = 0, uSingles = 0, uConeTwists = 0, uSingleRows = 0;
    for (Tolva_Physics_Island_BodyNode* pxNode = pxIsland->GetBodies(); pxNode; pxNode = pxNode->m_pxNext)
    {
        ++uBodies;
        // Fresh contacts are found during the set-up; last step's are the
        // best count to be had before it.
        for (const Tolva_Physics_ContactCluster* pxCluster = pxNode->m_pxBody->GetContactClusters(); pxCluster;
             pxCluster = pxCluster->pxNext)
            uSingles += std::min(pxCluster->uContactCount, Tolva_Physics_ContactCluster::kuMaxContacts);
    }
    const auto Partner = [&](const Tolva_Physics_RigidBodyInstance* pxBody) {
        if (pxBody != nullptr && pxBody->GetIsland() != pxIsland)
            ++uBodies;
    };
    for (Tolva_Physics_Island_PairingNode* pxNode = pxIsland->GetPairings(); pxNode; pxNode = pxNode->m_pxNext)
    {
        Partner(pxNode->m_pxPairing->GetFirst());
        Partner(pxNode->m_pxPairing->GetSecond());
        uPairs += Tolva_Physics_CCD::kMaxContactPoints;
    }
    for (Tolva_Physics_Island_ConstraintNode* pxNode = pxIsland->GetOneBodyConstraints(); pxNode;
         pxNode = pxNode->m_pxNext)
    {
        ++uBodies;
        ++uSingleRows;
    }
    for (Tolva_Physics_Island_ConstraintNode* pxNode = pxIsland->GetTwoBodyConstraints(); pxNode;
         pxNode = pxNode->m_pxNext)
    {
        uBodies += 2;
        ++uConeTwists;
    }
    for (Tolva_Physics_Island_RagdollNode* pxNode = pxIsland->GetRagdolls(); pxNode; pxNode = pxNode->m_pxNext)
    {
        Tolva_Physics_Ragdoll* pxRagdoll = pxNode->m_pxRagdoll;
        const unsigned int uObjects = rxNeighbours.GetNumCollisionObjects(pxRagdoll);
        uBodies += rxNeighbours.GetNumNearbyBodies(pxRagdoll) + uObjects;
        for (unsigned int i = 0; i < uObjects; ++i)
            for (const Tolva_Physics_ContactCluster* pxCluster =
                     rxNeighbours.GetCollisionObjectClusters(rxNeighbours.GetCollisionObject(pxRagdoll, i));
                 pxCluster; pxCluster = pxCluster->pxNext)
                uSingles += std::min(pxCluster->uContactCount, Tolva_Physics_ContactCluster::kuMaxContacts);
        uConeTwists += rxNeighbours.GetNumJoints(pxRagdoll);
        uSingleRows += rxNeighbours.GetNumRagdollConstraints(pxRagdoll);
    }
    const uint64_t uRecords = uBodies * Data::uBODY_SIZE + uPairs * Data::uPAIRING_CONTACT_SIZE +
                              uSingles * Data::uSINGLE_BODY_CONTACT_SIZE + uConeTwists * Data::uCONE_TWIST_SIZE +
                              uSingleRows * Data::uSINGLE_BODY_CONSTRAINT_SIZE;
    // The set-up stops adding at three quarters of the block.
    return Data::uHEADER_SIZE + (uRecords * 4u + 2u) / 3u;
}

// --- Contact solves ---

namespace Tolva_Physics_Solver_Local
{
namespace
{
#if defined(__SSE__)
// The contact solves run once per contact and iteration: on four lanes, each
// body's velocities read once and written once per contact. The fourth lane
// carries nothing. Results match the plain forms below to rounding.
inline __m128 Load(const Tolva_AVector3& rxVector) { return _mm_load_ps(&rxVector.x); }
inline void Store(Tolva_AVector3& rxVector, __m128 v) { _mm_store_ps(&rxVector.x, v); }
inline __m128 Cross(__m128 a, __m128 b)
{
    const __m128 aYZX = _mm_shuffle_ps(a, a, _MM_SHUFFLE(3, 0, 2, 1));
    const __m128 bYZX = _mm_shuffle_ps(b, b, _MM_SHUFFLE(3, 0, 2, 1));
    const __m128 c = _mm_sub_ps(_mm_mul_ps(a, bYZX), _mm_mul_ps(aYZX, b));
    return _mm_shuffle_ps(c, c, _MM_SHUFFLE(3, 0, 2, 1));
}
// Sum of the three lanes.
inline float Sum(__m128 v)
{
    const __m128 xy = _mm_add_ss(v, _mm_shuffle_ps(v, v, _MM_SHUFFLE(1, 1, 1, 1)));
    return _mm_cvtss_f32(_mm_add_ss(xy, _mm_movehl_ps(v, v)));
}
inline float Dot(__m128 a, __m128 b) { return Sum(_mm_mul_ps(a, b)); }
inline __m128 Scale(__m128 v, float f) { return _mm_mul_ps(v, _mm_set1_ps(f)); }

// A body's tensor by columns (the fourth lane zero), so that one product
// of it works out the three row dot products at once.
struct TensorColumns
{
    __m128 xX, xY, xZ;
    explicit TensorColumns(const Tolva_AMatrix3x3& rxTensor)
    {
        __m128 x0 = Load(rxTensor.row[0]), x1 = Load(rxTensor.row[1]), x2 = Load(rxTensor.row[2]);
        __m128 x3 = _mm_setzero_ps();
        _MM_TRANSPOSE4_PS(x0, x1, x2, x3);
        xX = x0;
        xY = x1;
        xZ = x2;
    }
    // Lane k: row k . v, its products and sums in the plain order; the
    // fourth lane zero.
    __m128 Apply(__m128 v, __m128 xMaskXYZ) const
    {
        const __m128 xSum = _mm_add_ps(_mm_add_ps(_mm_mul_ps(xX, _mm_shuffle_ps(v, v, _MM_SHUFFLE(0, 0, 0, 0))),
                                                  _mm_mul_ps(xY, _mm_shuffle_ps(v, v, _MM_SHUFFLE(1, 1, 1, 1)))),
                                       _mm_mul_ps(xZ, _mm_shuffle_ps(v, v, _MM_SHUFFLE(2, 2, 2, 2))));
        return _mm_and_ps(xSum, xMaskXYZ);
    }
};

// The plain rows' steps (below) lane for lane, so bit for bit the same: each
// cross product and each dot product with a tensor row or a direction takes
// its products and sums in the plain order, and a row's fourth lane is zero.
// A cross product's fourth lane feeds no dot product.
void SetUpAngularRows(Tolva_Physics_Solver_PairingContact& rxContact, const Tolva_Physics_Solver_Body& rxA,
                      const Tolva_Physics_Solver_Body& rxB)
{
    const float fMasses = rxA.m_fInvMass + rxB.m_fInvMass;
    const __m128 xMaskXYZ = _mm_castsi128_ps(_mm_setr_epi32(-1, -1, -1, 0));
    const __m128 xRA = Load(rxContact.m_xRA), xRB = Load(rxContact.m_xRB);
    const TensorColumns xTensorA(rxA.m_xWorldInvInertiaTensor), xTensorB(rxB.m_xWorldInvInertiaTensor);
    const Tolva_AVector3* const apxDirections[3] = {&rxContact.m_xNormal, &rxContact.m_xT1, &rxContact.m_xT2};
    Tolva_AVector3* const apxAngularA[3] = {&rxContact.m_xAngularA_N, &rxContact.m_xAngularA_T1,
                                            &rxContact.m_xAngularA_T2};
    Tolva_AVector3* const apxAngularB[3] = {&rxContact.m_xAngularB_N, &rxContact.m_xAngularB_T1,
                                            &rxContact.m_xAngularB_T2};
    float* const apfMass[3] = {&rxContact.m_fNormalEffectiveMass, &rxContact.m_fT1EffectiveMass,
                               &rxContact.m_fT2EffectiveMass};
    for (int i = 0; i < 3; ++i)
    {
        const __m128 xDirection = Load(*apxDirections[i]);
        const __m128 xAngularA = xTensorA.Apply(Cross(xRA, xDirection), xMaskXYZ);
        const __m128 xAngularB = xTensorB.Apply(Cross(xRB, xDirection), xMaskXYZ);
        Store(*apxAngularA[i], xAngularA);
        Store(*apxAngularB[i], xAngularB);
        *apfMass[i] = EffectiveMass(fMasses + Dot(xDirection, _mm_add_ps(Cross(xAngularA, xRA), Cross(xAngularB, xRB))));
    }
}

// The three rows of a contact in turn, written so that the chain from one
// contact's velocities to the next stays short: a point's velocity along a
// direction d is d . v + omega . (r x d), whose cross products do not depend
// on the velocities, and the relative velocity along a later row after an
// earlier row's impulse is the one before plus the impulse times the two
// rows' coupling (the later direction through the earlier row's response).
// The bodies take the three impulses at the end.
struct PairJacobian
{
    __m128 xDirection, xAngularA, xAngularB;   // d, rA x d, rB x d
};

inline float RelativeVelocity(const PairJacobian& rxRow, __m128 xLinear, __m128 wA, __m128 wB)
{
    return Sum(_mm_sub_ps(_mm_add_ps(_mm_mul_ps(xLinear, rxRow.xDirection), _mm_mul_ps(wA, rxRow.xAngularA)),
                          _mm_mul_ps(wB, rxRow.xAngularB)));
}

// Change of the later row's relative velocity per unit impulse of the
// earlier row, whose angular responses are given.
inline float Coupling(const PairJacobian& rxLater, const PairJacobian& rxEarlier, float fMasses,
                      const Tolva_AVector3& rxResponseA, const Tolva_AVector3& rxResponseB)
{
    return fMasses * Dot(rxLater.xDirection, rxEarlier.xDirection) + Dot(rxLater.xAngularA, Load(rxResponseA)) +
           Dot(rxLater.xAngularB, Load(rxResponseB));
}

// The three impulses of one contact from its rows' relative velocities and
// couplings (both contact kinds): the normal impulse accumulated and kept
// non-negative, then the two friction impulses held within the friction
// times the new normal impulse. Answers the changes.
struct RowImpulses
{
    float fN, fT1, fT2;
};

template <class CONTACT>
inline RowImpulses SolveRows(CONTACT& rxContact, float fBias, float fFriction, float fVelocityN, float fVelocityT1,
                             float fVelocityT2, float fCouplingN1, float fCouplingN2, float fCoupling12)
{
    const float fOld = rxContact.m_fAccumulatedNormalImpulse;
    const float fOldT1 = rxContact.m_fAccumulatedT1Impulse;
    const float fOldT2 = rxContact.m_fAccumulatedT2Impulse;
    const float fTargetN = fOld + rxContact.m_fNormalEffectiveMass * (rxContact.m_fBounceVelocity + fBias);
    const float fNew = std::max(0.0f, fTargetN - rxContact.m_fNormalEffectiveMass * fVelocityN);
    rxContact.m_fAccumulatedNormalImpulse = fNew;
    RowImpulses xDeltas{fNew - fOld, 0.0f, 0.0f};
    if (fNew > 0.0f)
    {
        const float fLimit = fNew * fFriction;
        const float fNewT1 = std::clamp(fOldT1 - rxContact.m_fT1EffectiveMass * (fVelocityT1 + xDeltas.fN * fCouplingN1),
                                        -fLimit, fLimit);
        rxContact.m_fAccumulatedT1Impulse = fNewT1;
        xDeltas.fT1 = fNewT1 - fOldT1;
        const float fNewT2 = std::clamp(
            fOldT2 - rxContact.m_fT2EffectiveMass * (fVelocityT2 + xDeltas.fN * fCouplingN2 + xDeltas.fT1 * fCoupling12),
            -fLimit, fLimit);
        rxContact.m_fAccumulatedT2Impulse = fNewT2;
        xDeltas.fT2 = fNewT2 - fOldT2;
    }
    return xDeltas;
}

// n dN + t1 dT1 + t2 dT2.
inline __m128 Combine(__m128 n, __m128 t1, __m128 t2, const RowImpulses& rxDeltas)
{
    return _mm_add_ps(_mm_add_ps(Scale(n, rxDeltas.fN), Scale(t1, rxDeltas.fT1)), Scale(t2, rxDeltas.fT2));
}

// The rows of a pair contact: direction and both cross products.
inline void PairRows(const Tolva_Physics_Solver_PairingContact& rxContact, PairJacobian& rxN, PairJacobian& rxJ1,
                     PairJacobian& rxJ2)
{
    const __m128 rA = Load(rxContact.m_xRA);
    const __m128 rB = Load(rxContact.m_xRB);
    const __m128 xNormal = Load(rxContact.m_xNormal);
    const __m128 xT1 = Load(rxContact.m_xT1);
    const __m128 xT2 = Load(rxContact.m_xT2);
    rxN = PairJacobian{xNormal, Cross(rA, xNormal), Cross(rB, xNormal)};
    rxJ1 = PairJacobian{xT1, Cross(rA, xT1), Cross(rB, xT1)};
    rxJ2 = PairJacobian{xT2, Cross(rA, xT2), Cross(rB, xT2)};
}

// The couplings depend on nothing an iteration changes: once per solve.
inline void PreparePair(Tolva_Physics_Solver_PairingContact& rxContact, const PairJacobian& xN, const PairJacobian& xJ1,
                        const PairJacobian& xJ2)
{
    const float fMasses = rxContact.m_pxBodyA->m_fInvMass + rxContact.m_pxBodyB->m_fInvMass;
    rxContact.m_fCouplingN1 = Coupling(xJ1, xN, fMasses, rxContact.m_xAngularA_N, rxContact.m_xAngularB_N);
    rxContact.m_fCouplingN2 = Coupling(xJ2, xN, fMasses, rxContact.m_xAngularA_N, rxContact.m_xAngularB_N);
    rxContact.m_fCoupling12 = Coupling(xJ2, xJ1, fMasses, rxContact.m_xAngularA_T1, rxContact.m_xAngularB_T1);
}

inline void PreparePair(Tolva_Physics_Solver_PairingContact& rxContact)
{
    PairJacobian xN, xJ1, xJ2;
    PairRows(rxContact, xN, xJ1, xJ2);
    PreparePair(rxContact, xN, xJ1, xJ2);
}

// A solve's iterations read the rows from beside the records: worked out
// once per solve (PrepareRows), three a contact.
inline void PrepareRows(const Tolva_Physics_Solver_PairingContact* pxPairs, uint32_t uPairs,
                        std::vector<PairJacobian>& rxRows)
{
    rxRows.resize(size_t(uPairs) * 3u);
    for (uint32_t i = 0; i < uPairs; ++i)
        PairRows(pxPairs[i], rxRows[3 * i], rxRows[3 * i + 1], rxRows[3 * i + 2]);
}

inline void SolvePair(Tolva_Physics_Solver_PairingContact& rxContact, const PairJacobian* pxRows, float fBias)
{
    Tolva_Physics_Solver_Body& rxA = *rxContact.m_pxBodyA;
    Tolva_Physics_Solver_Body& rxB = *rxContact.m_pxBodyB;
    const PairJacobian& xN = pxRows[0];
    const PairJacobian& xJ1 = pxRows[1];
    const PairJacobian& xJ2 = pxRows[2];
    const __m128 xNormal = xN.xDirection;
    const __m128 xT1 = xJ1.xDirection;
    const __m128 xT2 = xJ2.xDirection;
    const float mA = rxA.m_fInvMass;
    const float mB = rxB.m_fInvMass;
    // Everything that does not wait for the bodies' velocities first.
    const float fCouplingN1 = rxContact.m_fCouplingN1;
    const float fCouplingN2 = rxContact.m_fCouplingN2;
    const float fCoupling12 = rxContact.m_fCoupling12;
    const float fFrictions = rxA.m_fFriction * rxB.m_fFriction;

    const __m128 vA = Load(rxA.m_xLinearVelocity);
    const __m128 wA = Load(rxA.m_xAngularVelocity);
    const __m128 vB = Load(rxB.m_xLinearVelocity);
    const __m128 wB = Load(rxB.m_xAngularVelocity);
    const __m128 xLinear = _mm_sub_ps(vA, vB);
    const RowImpulses xDeltas =
        SolveRows(rxContact, fBias, fFrictions, RelativeVelocity(xN, xLinear, wA, wB), RelativeVelocity(xJ1, xLinear, wA, wB),
                  RelativeVelocity(xJ2, xLinear, wA, wB), fCouplingN1, fCouplingN2, fCoupling12);
    const __m128 xImpulse = Combine(xNormal, xT1, xT2, xDeltas);
    const __m128 xAngularA =
        Combine(Load(rxContact.m_xAngularA_N), Load(rxContact.m_xAngularA_T1), Load(rxContact.m_xAngularA_T2), xDeltas);
    const __m128 xAngularB =
        Combine(Load(rxContact.m_xAngularB_N), Load(rxContact.m_xAngularB_T1), Load(rxContact.m_xAngularB_T2), xDeltas);
    Store(rxA.m_xLinearVelocity, _mm_add_ps(vA, Scale(xImpulse, mA)));
    Store(rxA.m_xAngularVelocity, _mm_add_ps(wA, xAngularA));
    Store(rxB.m_xLinearVelocity, _mm_sub_ps(vB, Scale(xImpulse, mB)));
    Store(rxB.m_xAngularVelocity, _mm_sub_ps(wB, xAngularB));
}

inline void SolvePair(Tolva_Physics_Solver_PairingContact& rxContact, float fBias)
{
    PairJacobian axRows[3];
    PairRows(rxContact, axRows[0], axRows[1], axRows[2]);
    SolvePair(rxContact, axRows, fBias);
}

struct SingleJacobian
{
    __m128 xDirection, xAngular;   // d, r x d
};

inline float Velocity(const SingleJacobian& rxRow, __m128 v, __m128 w)
{
    return Sum(_mm_add_ps(_mm_mul_ps(v, rxRow.xDirection), _mm_mul_ps(w, rxRow.xAngular)));
}

inline float Coupling(const SingleJacobian& rxLater, const SingleJacobian& rxEarlier, float fMass,
                      const Tolva_AVector3& rxResponse)
{
    return fMass * Dot(rxLater.xDirection, rxEarlier.xDirection) + Dot(rxLater.xAngular, Load(rxResponse));
}

inline void SolveSingle(Tolva_Physics_Solver_SingleBodyContact& rxContact, float fBias)
{
    Tolva_Physics_Solver_Body& rxBody = *rxContact.m_pxBody;
    const __m128 r = Load(rxContact.m_xR);
    const __m128 xNormal = Load(rxContact.m_xNormal);
    const __m128 xT1 = Load(rxContact.m_xT1);
    const __m128 xT2 = Load(rxContact.m_xT2);
    const SingleJacobian xN{xNormal, Cross(r, xNormal)};
    const SingleJacobian xJ1{xT1, Cross(r, xT1)};
    const SingleJacobian xJ2{xT2, Cross(r, xT2)};
    const float m = rxBody.m_fInvMass;
    const float fCouplingN1 = Coupling(xJ1, xN, m, rxContact.m_xAngular_N);
    const float fCouplingN2 = Coupling(xJ2, xN, m, rxContact.m_xAngular_N);
    const float fCoupling12 = Coupling(xJ2, xJ1, m, rxContact.m_xAngular_T1);

    const __m128 v = Load(rxBody.m_xLinearVelocity);
    const __m128 w = Load(rxBody.m_xAngularVelocity);
    const RowImpulses xDeltas = SolveRows(rxContact, fBias, rxBody.m_fFriction, Velocity(xN, v, w), Velocity(xJ1, v, w),
                                          Velocity(xJ2, v, w), fCouplingN1, fCouplingN2, fCoupling12);
    const __m128 xImpulse = Combine(xNormal, xT1, xT2, xDeltas);
    const __m128 xAngular =
        Combine(Load(rxContact.m_xAngular_N), Load(rxContact.m_xAngular_T1), Load(rxContact.m_xAngular_T2), xDeltas);
    Store(rxBody.m_xLinearVelocity, _mm_add_ps(v, Scale(xImpulse, m)));
    Store(rxBody.m_xAngularVelocity, _mm_add_ps(w, xAngular));
}
#else
void SetUpAngularRows(Tolva_Physics_Solver_PairingContact& rxContact, const Tolva_Physics_Solver_Body& rxA,
                      const Tolva_Physics_Solver_Body& rxB)
{
    const float fMasses = rxA.m_fInvMass + rxB.m_fInvMass;
    const Tolva_AVector3* apxDirections[3] = {&rxContact.m_xNormal, &rxContact.m_xT1, &rxContact.m_xT2};
    Tolva_AVector3* apxAngularA[3] = {&rxContact.m_xAngularA_N, &rxContact.m_xAngularA_T1, &rxContact.m_xAngularA_T2};
    Tolva_AVector3* apxAngularB[3] = {&rxContact.m_xAngularB_N, &rxContact.m_xAngularB_T1, &rxContact.m_xAngularB_T2};
    float* apfMass[3] = {&rxContact.m_fNormalEffectiveMass, &rxContact.m_fT1EffectiveMass,
                         &rxContact.m_fT2EffectiveMass};
    for (int i = 0; i < 3; ++i)
    {
        const Tolva_AVector3& rxDirection = *apxDirections[i];
        *apxAngularA[i] = Apply(rxA.m_xWorldInvInertiaTensor, rxContact.m_xRA.Cross(rxDirection));
        *apxAngularB[i] = Apply(rxB.m_xWorldInvInertiaTensor, rxContact.m_xRB.Cross(rxDirection));
        *apfMass[i] = EffectiveMass(fMasses + rxDirection.Dot(apxAngularA[i]->Cross(rxContact.m_xRA) +
                                                              apxAngularB[i]->Cross(rxContact.m_xRB)));
    }
}

inline void ApplyPair(Tolva_Physics_Solver_Body& rxA, Tolva_Physics_Solver_Body& rxB, const Tolva_AVector3& rxDirection,
                      const Tolva_AVector3& rxAngularA, const Tolva_AVector3& rxAngularB, float fImpulse)
{
    rxA.m_xLinearVelocity += rxDirection * (fImpulse * rxA.m_fInvMass);
    rxA.m_xAngularVelocity += rxAngularA * fImpulse;
    rxB.m_xLinearVelocity -= rxDirection * (fImpulse * rxB.m_fInvMass);
    rxB.m_xAngularVelocity -= rxAngularB * fImpulse;
}

inline void ApplySingle(Tolva_Physics_Solver_Body& rxBody, const Tolva_AVector3& rxDirection,
                        const Tolva_AVector3& rxAngular, float fImpulse)
{
    rxBody.m_xLinearVelocity += rxDirection * (fImpulse * rxBody.m_fInvMass);
    rxBody.m_xAngularVelocity += rxAngular * fImpulse;
}

// The plain form works its rows out as it goes.
inline void PreparePair(Tolva_Physics_Solver_PairingContact&) {}

inline void SolvePair(Tolva_Physics_Solver_PairingContact& rxContact, float fBias)
{
    Tolva_Physics_Solver_Body& rxA = *rxContact.m_pxBodyA;
    Tolva_Physics_Solver_Body& rxB = *rxContact.m_pxBodyB;
    Tolva_AVector3 xVelocity = PointVelocity(rxA, rxContact.m_xRA) - PointVelocity(rxB, rxContact.m_xRB);
    const float fOld = rxContact.m_fAccumulatedNormalImpulse;
    const float fNew = std::max(0.0f, fOld + rxContact.m_fNormalEffectiveMass *
                                                 (rxContact.m_fBounceVelocity - xVelocity.Dot(rxContact.m_xNormal) + fBias));
    rxContact.m_fAccumulatedNormalImpulse = fNew;
    ApplyPair(rxA, rxB, rxContact.m_xNormal, rxContact.m_xAngularA_N, rxContact.m_xAngularB_N, fNew - fOld);
    if (!(fNew > 0.0f))
        return;
    const float fLimit = fNew * rxA.m_fFriction * rxB.m_fFriction;
    xVelocity = PointVelocity(rxA, rxContact.m_xRA) - PointVelocity(rxB, rxContact.m_xRB);
    const float fOldT1 = rxContact.m_fAccumulatedT1Impulse;
    const float fNewT1 = std::clamp(fOldT1 - rxContact.m_fT1EffectiveMass * xVelocity.Dot(rxContact.m_xT1), -fLimit, fLimit);
    rxContact.m_fAccumulatedT1Impulse = fNewT1;
    ApplyPair(rxA, rxB, rxContact.m_xT1, rxContact.m_xAngularA_T1, rxContact.m_xAngularB_T1, fNewT1 - fOldT1);
    xVelocity = PointVelocity(rxA, rxContact.m_xRA) - PointVelocity(rxB, rxContact.m_xRB);
    const float fOldT2 = rxContact.m_fAccumulatedT2Impulse;
    const float fNewT2 = std::clamp(fOldT2 - rxContact.m_fT2EffectiveMass * xVelocity.Dot(rxContact.m_xT2), -fLimit, fLimit);
    rxContact.m_fAccumulatedT2Impulse = fNewT2;
    ApplyPair(rxA, rxB, rxContact.m_xT2, rxContact.m_xAngularA_T2, rxContact.m_xAngularB_T2, fNewT2 - fOldT2);
}

inline void SolveSingle(Tolva_Physics_Solver_SingleBodyContact& rxContact, float fBias)
{
    Tolva_Physics_Solver_Body& rxBody = *rxContact.m_pxBody;
    Tolva_AVector3 xVelocity = PointVelocity(rxBody, rxContact.m_xR);
    const float fOld = rxContact.m_fAccumulatedNormalImpulse;
    const float fNew = std::max(0.0f, fOld + rxContact.m_fNormalEffectiveMass *
                                                 (rxContact.m_fBounceVelocity - xVelocity.Dot(rxContact.m_xNormal) + fBias));
    rxContact.m_fAccumulatedNormalImpulse = fNew;
    ApplySingle(rxBody, rxContact.m_xNormal, rxContact.m_xAngular_N, fNew - fOld);
    if (!(fNew > 0.0f))
        return;
    const float fLimit = fNew * rxBody.m_fFriction;
    xVelocity = PointVelocity(rxBody, rxContact.m_xR);
    const float fOldT1 = rxContact.m_fAccumulatedT1Impulse;
    const float fNewT1 = std::clamp(fOldT1 - rxContact.m_fT1EffectiveMass * xVelocity.Dot(rxContact.m_xT1), -fLimit, fLimit);
    rxContact.m_fAccumulatedT1Impulse = fNewT1;
    ApplySingle(rxBody, rxContact.m_xT1, rxContact.m_xAngular_T1, fNewT1 - fOldT1);
    xVelocity = PointVelocity(rxBody, rxContact.m_xR);
    const float fOldT2 = rxContact.m_fAccumulatedT2Impulse;
    const float fNewT2 = std::clamp(fOldT2 - rxContact.m_fT2EffectiveMass * xVelocity.Dot(rxContact.m_xT2), -fLimit, fLimit);
    rxContact.m_fAccumulatedT2Impulse = fNewT2;
    ApplySingle(rxBody, rxContact.m_xT2, rxContact.m_xAngular_T2, fNewT2 - fOldT2);
}

// The plain form has no rows beside the records.
struct PairJacobian
{
};
inline void PrepareRows(const Tolva_Physics_Solver_PairingContact*, uint32_t, std::vector<PairJacobian>&) {}
inline void SolvePair(Tolva_Physics_Solver_PairingContact& rxContact, const PairJacobian*, float fBias)
{
    SolvePair(rxContact, fBias);
}
#endif

inline float LowPenetrationBias(const Tolva_Physics_Solver_PairingContact& rxContact)
{
    return rxContact.m_fPenetrationBias < Tolva_Physics_Solver::fLOW_PENETRATION_THRESHOLD
               ? rxContact.m_fPenetrationBias
               : 0.0f;
}

// The pair contacts' order for a solve's iterations. A contact's step is
// one past the latest step of a contact before it on either of its bodies;
// the contacts are solved by step, and in array order within a step. The
// contacts of one step touch no body twice, so their chains of velocities
// run side by side instead of one after the other, and every body still
// takes its contacts in the array's order with the same operations: the
// results are those of the array order to the bit.
struct PairOrder
{
    std::vector<uint32_t> m_xOrder;        // contact indexes, by step
    std::vector<uint32_t> m_xBodySteps;    // per body: the step of its latest contact
    std::vector<uint32_t> m_xStepOfPair;
    std::vector<uint32_t> m_xStepStarts;   // per step: where it starts in m_xOrder
};
thread_local PairOrder tl_xPairOrder;

// False when a contact names a body outside the block (the array order then).
bool BuildPairOrder(Tolva_Physics_Solver_Data* pxData, PairOrder& rxOrder)
{
    const uint32_t uPairs = pxData->GetNumPairingContacts();
    const uint32_t uBodies = pxData->GetNumBodies();
    const Tolva_Physics_Solver_PairingContact* pxPairs = pxData->GetPairingContacts();
    const Tolva_Physics_Solver_Body* pxBodies = pxData->GetBodies();
    std::vector<uint32_t>& rxBodySteps = rxOrder.m_xBodySteps;
    std::vector<uint32_t>& rxStepOfPair = rxOrder.m_xStepOfPair;
    std::vector<uint32_t>& rxStarts = rxOrder.m_xStepStarts;
    rxBodySteps.assign(uBodies, 0);
    rxStepOfPair.resize(uPairs);
    uint32_t uSteps = 0;
    for (uint32_t i = 0; i < uPairs; ++i)
    {
        const Tolva_Physics_Solver_Body* pxA = pxPairs[i].m_pxBodyA;
        const Tolva_Physics_Solver_Body* pxB = pxPairs[i].m_pxBodyB;
        if (pxA < pxBodies || pxA >= pxBodies + uBodies || pxB < pxBodies || pxB >= pxBodies + uBodies || pxA == pxB)
            return false;
        uint32_t& ruStepA = rxBodySteps[uint32_t(pxA - pxBodies)];
        uint32_t& ruStepB = rxBodySteps[uint32_t(pxB - pxBodies)];
        const uint32_t uStep = std::max(ruStepA, ruStepB);
        ruStepA = uStep + 1;
        ruStepB = uStep + 1;
        rxStepOfPair[i] = uStep;
        uSteps = std::max(uSteps, uStep + 1);
    }
    rxStarts.assign(uSteps + 1, 0);
    for (uint32_t i = 0; i < uPairs; ++i)
        ++rxStarts[rxStepOfPair[i] + 1];
    for (uint32_t k = 0; k < uSteps; ++k)
        rxStarts[k + 1] += rxStarts[k];
    rxOrder.m_xOrder.resize(uPairs);
    for (uint32_t i = 0; i < uPairs; ++i)
        rxOrder.m_xOrder[rxStarts[rxStepOfPair[i]]++] = i;
    return true;
}

thread_local std::vector<PairJacobian> tl_xPairRows;

// By step the records are read out of array order, past what the cache keeps
// of a large island: each contact's record and rows are asked for this many
// contacts ahead.
constexpr uint32_t uPREFETCH_AHEAD = 8;

inline void Prefetch(const void* pvFirst, size_t uBytes)
{
    const char* pcFirst = static_cast<const char*>(pvFirst);
    for (size_t uOffset = 0; uOffset < uBytes; uOffset += 64)
        __builtin_prefetch(pcFirst + uOffset);
}

// One iteration's pair contacts, by step when there is an order, forwards
// or backwards. Taken backwards the steps run last to first and each step
// back to front: every body meets its contacts in reverse array order, so
// the results are those of the reversed array to the bit.
void SolvePairs(Tolva_Physics_Solver_PairingContact* pxPairs, uint32_t uPairs, const PairOrder* pxOrder,
                const PairJacobian* pxRows, bool bBackwards)
{
    if (pxOrder == nullptr)
    {
        for (uint32_t k = 0; k < uPairs; ++k)
        {
            const uint32_t i = bBackwards ? uPairs - 1 - k : k;
            SolvePair(pxPairs[i], pxRows + 3 * i, LowPenetrationBias(pxPairs[i]));
        }
        return;
    }
    const uint32_t* puOrder = pxOrder->m_xOrder.data();
    for (uint32_t k = 0; k < uPairs; ++k)
    {
        if (k + uPREFETCH_AHEAD < uPairs)
        {
            const uint32_t uAheadAt = k + uPREFETCH_AHEAD;
            const uint32_t uAhead = puOrder[bBackwards ? uPairs - 1 - uAheadAt : uAheadAt];
            Prefetch(pxPairs + uAhead, sizeof(Tolva_Physics_Solver_PairingContact));
            Prefetch(pxRows + 3 * uAhead, 3 * sizeof(PairJacobian));
        }
        const uint32_t i = puOrder[bBackwards ? uPairs - 1 - k : k];
        SolvePair(pxPairs[i], pxRows + 3 * i, LowPenetrationBias(pxPairs[i]));
    }
}

#if defined(__SSE__)
// A large island's iterations take the contacts of a step four at a time, a
// contact a lane and a register a component: a step's contacts touch no body
// twice, so the four read and write four pairs of bodies, and each lane
// repeats the single contact's operations in the same order (the sums of
// three components x, y, z in turn, the clamps as std::max and std::min), so
// the results are those of one contact after another to the bit.
struct alignas(16) PairLanes
{
    __m128 axDirection[3][3];   // [row: n, t1, t2][component]
    __m128 axCrossA[3][3];      // rA x d
    __m128 axCrossB[3][3];
    __m128 axResponseA[3][3];   // IA^-1 (rA x d)
    __m128 axResponseB[3][3];
    __m128 xEffectiveN, xEffectiveT1, xEffectiveT2;
    __m128 xCouplingN1, xCouplingN2, xCoupling12;
    __m128 xBounceAndBias, xFriction, xMassA, xMassB;
    __m128 xAccumulatedN, xAccumulatedT1, xAccumulatedT2;
    Tolva_Physics_Solver_Body* apxA[4];
    Tolva_Physics_Solver_Body* apxB[4];
    uint32_t auContact[4];   // kuNoContact in a lane left empty
};
constexpr uint32_t kuNoContact = ~0u;
// From this many pair contacts a solve takes them by lanes.
constexpr uint32_t kuLanesFromPairs = 256;

// A solve's groups, kept from solve to solve (a group's every field is
// written as it is filled: the array is not cleared first).
template <class Group>
struct GroupsOf
{
    std::unique_ptr<Group[]> m_pxGroups;
    size_t m_uCapacity = 0;
    size_t m_uCount = 0;
};
using LaneGroups = GroupsOf<PairLanes>;
thread_local LaneGroups tl_xPairLanes;
// An empty lane's two bodies: it works on zeros and writes here.
thread_local Tolva_Physics_Solver_Body tl_axEmptyLaneBodies[2];

inline float LaneOf(const __m128& rx, unsigned uLane) { return reinterpret_cast<const float*>(&rx)[uLane]; }

// An empty lane's record and rows: zeros, on the empty lane's bodies.
struct EmptyLane
{
    Tolva_Physics_Solver_PairingContact xContact;
    PairJacobian axRows[3];
    EmptyLane()
    {
        std::memset(static_cast<void*>(&xContact), 0, sizeof(xContact));
        std::memset(static_cast<void*>(axRows), 0, sizeof(axRows));
        xContact.m_pxBodyA = &tl_axEmptyLaneBodies[0];
        xContact.m_pxBodyB = &tl_axEmptyLaneBodies[1];
    }
};
thread_local EmptyLane tl_xEmptyLane;

// Where a group's four lanes go: a four-lane group, or one half of an
// eight-lane group, written in place (its fields come in PairLanes' order,
// eight floats to a field, the half's four side by side: see the checks by
// WideLanes). Field f (PairLanes' f-th register) takes the four floats at
// pfFields + uStride * f.
struct LaneTarget
{
    float* pfFields;
    unsigned uStride;
    Tolva_Physics_Solver_Body** apxA;
    Tolva_Physics_Solver_Body** apxB;
    uint32_t* auContact;

    void Put(size_t uField, __m128 x) const { _mm_storeu_ps(pfFields + uStride * uField, x); }
    void PutRows(size_t uField, __m128 a, __m128 b, __m128 c, __m128 d) const
    {
        _MM_TRANSPOSE4_PS(a, b, c, d);
        Put(uField, a);
        Put(uField + 1, b);
        Put(uField + 2, c);
    }
};

constexpr size_t LaneField(size_t uOffset) { return uOffset / sizeof(__m128); }

LaneTarget FourLaneTarget(PairLanes& rxGroup)
{
    return {reinterpret_cast<float*>(&rxGroup), 4, rxGroup.apxA, rxGroup.apxB, rxGroup.auContact};
}

void FillGroup(const LaneTarget& rxOut, const Tolva_Physics_Solver_PairingContact* const (&apxContacts)[4],
               const PairJacobian (&apxRows)[4][3])
{
    typedef Tolva_Physics_Solver_PairingContact Contact;
    Tolva_AVector3 Contact::* const apxResponseA[3] = {&Contact::m_xAngularA_N, &Contact::m_xAngularA_T1,
                                                       &Contact::m_xAngularA_T2};
    Tolva_AVector3 Contact::* const apxResponseB[3] = {&Contact::m_xAngularB_N, &Contact::m_xAngularB_T1,
                                                       &Contact::m_xAngularB_T2};
    const Contact& r0 = *apxContacts[0];
    const Contact& r1 = *apxContacts[1];
    const Contact& r2 = *apxContacts[2];
    const Contact& r3 = *apxContacts[3];
    for (unsigned r = 0; r < 3; ++r)
    {
        rxOut.PutRows(LaneField(offsetof(PairLanes, axDirection)) + 3 * r, apxRows[0][r].xDirection,
                      apxRows[1][r].xDirection, apxRows[2][r].xDirection, apxRows[3][r].xDirection);
        rxOut.PutRows(LaneField(offsetof(PairLanes, axCrossA)) + 3 * r, apxRows[0][r].xAngularA,
                      apxRows[1][r].xAngularA, apxRows[2][r].xAngularA, apxRows[3][r].xAngularA);
        rxOut.PutRows(LaneField(offsetof(PairLanes, axCrossB)) + 3 * r, apxRows[0][r].xAngularB,
                      apxRows[1][r].xAngularB, apxRows[2][r].xAngularB, apxRows[3][r].xAngularB);
        rxOut.PutRows(LaneField(offsetof(PairLanes, axResponseA)) + 3 * r, Load(r0.*apxResponseA[r]),
                      Load(r1.*apxResponseA[r]), Load(r2.*apxResponseA[r]), Load(r3.*apxResponseA[r]));
        rxOut.PutRows(LaneField(offsetof(PairLanes, axResponseB)) + 3 * r, Load(r0.*apxResponseB[r]),
                      Load(r1.*apxResponseB[r]), Load(r2.*apxResponseB[r]), Load(r3.*apxResponseB[r]));
    }
    const auto Lanes = [&](size_t uOffset, auto pfnField) {
        rxOut.Put(LaneField(uOffset), _mm_setr_ps(pfnField(r0), pfnField(r1), pfnField(r2), pfnField(r3)));
    };
    Lanes(offsetof(PairLanes, xEffectiveN), [](const Contact& c) { return c.m_fNormalEffectiveMass; });
    Lanes(offsetof(PairLanes, xEffectiveT1), [](const Contact& c) { return c.m_fT1EffectiveMass; });
    Lanes(offsetof(PairLanes, xEffectiveT2), [](const Contact& c) { return c.m_fT2EffectiveMass; });
    Lanes(offsetof(PairLanes, xCouplingN1), [](const Contact& c) { return c.m_fCouplingN1; });
    Lanes(offsetof(PairLanes, xCouplingN2), [](const Contact& c) { return c.m_fCouplingN2; });
    Lanes(offsetof(PairLanes, xCoupling12), [](const Contact& c) { return c.m_fCoupling12; });
    Lanes(offsetof(PairLanes, xBounceAndBias), [](const Contact& c) { return c.m_fBounceVelocity + LowPenetrationBias(c); });
    Lanes(offsetof(PairLanes, xFriction), [](const Contact& c) { return c.m_pxBodyA->m_fFriction * c.m_pxBodyB->m_fFriction; });
    Lanes(offsetof(PairLanes, xMassA), [](const Contact& c) { return c.m_pxBodyA->m_fInvMass; });
    Lanes(offsetof(PairLanes, xMassB), [](const Contact& c) { return c.m_pxBodyB->m_fInvMass; });
    Lanes(offsetof(PairLanes, xAccumulatedN), [](const Contact& c) { return c.m_fAccumulatedNormalImpulse; });
    Lanes(offsetof(PairLanes, xAccumulatedT1), [](const Contact& c) { return c.m_fAccumulatedT1Impulse; });
    Lanes(offsetof(PairLanes, xAccumulatedT2), [](const Contact& c) { return c.m_fAccumulatedT2Impulse; });
    for (unsigned uLane = 0; uLane < 4; ++uLane)
    {
        rxOut.apxA[uLane] = apxContacts[uLane]->m_pxBodyA;
        rxOut.apxB[uLane] = apxContacts[uLane]->m_pxBodyB;
    }
}

// The groups of uWidth lanes the steps take (each step's last one filled out
// with empty lanes).
size_t CountGroups(const PairOrder& rxOrder, uint32_t uWidth)
{
    const uint32_t uSteps = static_cast<uint32_t>(rxOrder.m_xStepStarts.size()) - 1u;
    // BuildPairOrder leaves each step's start where the next one begins.
    size_t uGroups = 0;
    for (uint32_t uStep = 0, uBegin = 0; uStep < uSteps; uBegin = rxOrder.m_xStepStarts[uStep++])
        uGroups += (rxOrder.m_xStepStarts[uStep] - uBegin + uWidth - 1u) / uWidth;
    return uGroups;
}

// Four lanes from the order's contacts k to k + 3 of a step that ends at
// uEnd (empty lanes past it); each contact's rows and couplings are worked
// out here (PairRows, then PreparePair from those rows) instead of in
// passes of their own.
void FillLanes(const LaneTarget& rxGroup, Tolva_Physics_Solver_PairingContact* pxPairs, const PairOrder& rxOrder,
               uint32_t k, uint32_t uEnd)
{
    const uint32_t* const puOrder = rxOrder.m_xOrder.data();
    const uint32_t uPairs = static_cast<uint32_t>(rxOrder.m_xOrder.size());
    for (uint32_t uAhead = k + 2 * uPREFETCH_AHEAD; uAhead < k + 2 * uPREFETCH_AHEAD + 4 && uAhead < uPairs; ++uAhead)
        Prefetch(pxPairs + puOrder[uAhead], sizeof(Tolva_Physics_Solver_PairingContact));
    const Tolva_Physics_Solver_PairingContact* apxContacts[4];
    PairJacobian axRows[4][3];
    for (unsigned uLane = 0; uLane < 4; ++uLane)
    {
        const bool bFilled = k + uLane < uEnd;
        const uint32_t i = bFilled ? puOrder[k + uLane] : kuNoContact;
        rxGroup.auContact[uLane] = i;
        apxContacts[uLane] = bFilled ? pxPairs + i : &tl_xEmptyLane.xContact;
        if (!bFilled)
        {
            std::memcpy(static_cast<void*>(axRows[uLane]), tl_xEmptyLane.axRows, sizeof(axRows[uLane]));
            continue;
        }
        PairRows(pxPairs[i], axRows[uLane][0], axRows[uLane][1], axRows[uLane][2]);
        PreparePair(pxPairs[i], axRows[uLane][0], axRows[uLane][1], axRows[uLane][2]);
    }
    FillGroup(rxGroup, apxContacts, axRows);
}

// The steps' contacts in their order, uWidth to a group: rxFill(group, k,
// uEnd) fills a group from the order's contact k of a step ending at uEnd.
template <class Group, class Fill>
void BuildGroups(const PairOrder& rxOrder, uint32_t uWidth, GroupsOf<Group>& rxLanes, Fill&& rxFill)
{
    const size_t uGroups = CountGroups(rxOrder, uWidth);
    if (uGroups > rxLanes.m_uCapacity)
    {
        rxLanes.m_pxGroups.reset(new Group[uGroups]);
        rxLanes.m_uCapacity = uGroups;
    }
    rxLanes.m_uCount = uGroups;
    const uint32_t uSteps = static_cast<uint32_t>(rxOrder.m_xStepStarts.size()) - 1u;
    size_t uGroup = 0;
    uint32_t uBegin = 0;
    for (uint32_t uStep = 0; uStep < uSteps; ++uStep)
    {
        const uint32_t uEnd = rxOrder.m_xStepStarts[uStep];
        for (uint32_t k = uBegin; k < uEnd; k += uWidth)
            rxFill(rxLanes.m_pxGroups[uGroup++], k, uEnd);
        uBegin = uEnd;
    }
}

// Four to a group.
void BuildPairLanes(Tolva_Physics_Solver_PairingContact* pxPairs, const PairOrder& rxOrder, LaneGroups& rxLanes)
{
    BuildGroups(rxOrder, 4, rxLanes, [&](PairLanes& rxGroup, uint32_t k, uint32_t uEnd) {
        FillLanes(FourLaneTarget(rxGroup), pxPairs, rxOrder, k, uEnd);
    });
}

// Eight lanes to a group, for hosts whose 256-bit operations take them in
// one go (SolveWideLanes): each field the two four-lane halves side by
// side, lanes 0 to 3 and 4 to 7.
struct alignas(32) WideLanes
{
    float afDirection[3][3][8];
    float afCrossA[3][3][8];
    float afCrossB[3][3][8];
    float afResponseA[3][3][8];
    float afResponseB[3][3][8];
    float afEffectiveN[8], afEffectiveT1[8], afEffectiveT2[8];
    float afCouplingN1[8], afCouplingN2[8], afCoupling12[8];
    float afBounceAndBias[8], afFriction[8], afMassA[8], afMassB[8];
    float afAccumulatedN[8], afAccumulatedT1[8], afAccumulatedT2[8];
    Tolva_Physics_Solver_Body* apxA[8];
    Tolva_Physics_Solver_Body* apxB[8];
    uint32_t auContact[8];
};

using WideLaneGroups = GroupsOf<WideLanes>;
thread_local WideLaneGroups tl_xWideLanes;

// Fields in PairLanes' order at twice its offsets (eight floats for its
// four), so that FillGroup writes a half in place.
static_assert(offsetof(WideLanes, afCrossA) == 2 * offsetof(PairLanes, axCrossA) &&
              offsetof(WideLanes, afCrossB) == 2 * offsetof(PairLanes, axCrossB) &&
              offsetof(WideLanes, afResponseA) == 2 * offsetof(PairLanes, axResponseA) &&
              offsetof(WideLanes, afResponseB) == 2 * offsetof(PairLanes, axResponseB) &&
              offsetof(WideLanes, afEffectiveN) == 2 * offsetof(PairLanes, xEffectiveN) &&
              offsetof(WideLanes, afEffectiveT1) == 2 * offsetof(PairLanes, xEffectiveT1) &&
              offsetof(WideLanes, afEffectiveT2) == 2 * offsetof(PairLanes, xEffectiveT2) &&
              offsetof(WideLanes, afCouplingN1) == 2 * offsetof(PairLanes, xCouplingN1) &&
              offsetof(WideLanes, afCouplingN2) == 2 * offsetof(PairLanes, xCouplingN2) &&
              offsetof(WideLanes, afCoupling12) == 2 * offsetof(PairLanes, xCoupling12) &&
              offsetof(WideLanes, afBounceAndBias) == 2 * offsetof(PairLanes, xBounceAndBias) &&
              offsetof(WideLanes, afFriction) == 2 * offsetof(PairLanes, xFriction) &&
              offsetof(WideLanes, afMassA) == 2 * offsetof(PairLanes, xMassA) &&
              offsetof(WideLanes, afMassB) == 2 * offsetof(PairLanes, xMassB) &&
              offsetof(WideLanes, afAccumulatedN) == 2 * offsetof(PairLanes, xAccumulatedN) &&
              offsetof(WideLanes, afAccumulatedT1) == 2 * offsetof(PairLanes, xAccumulatedT1) &&
              offsetof(WideLanes, afAccumulatedT2) == 2 * offsetof(PairLanes, xAccumulatedT2) &&
              offsetof(WideLanes, apxA) == 2 * offsetof(PairLanes, apxA),
              "an eight-lane group's fields follow a four-lane group's");

// Half uHalf (lanes 0 to 3 or 4 to 7) of a wide group.
LaneTarget WideHalfTarget(WideLanes& rxGroup, unsigned uHalf)
{
    const unsigned o = 4 * uHalf;
    return {reinterpret_cast<float*>(&rxGroup) + o, 8, rxGroup.apxA + o, rxGroup.apxB + o, rxGroup.auContact + o};
}

// Eight to a group, each half filled as a four-lane group is.
void BuildWideLanes(Tolva_Physics_Solver_PairingContact* pxPairs, const PairOrder& rxOrder, WideLaneGroups& rxLanes)
{
    BuildGroups(rxOrder, 8, rxLanes, [&](WideLanes& rxGroup, uint32_t k, uint32_t uEnd) {
        for (unsigned uHalf = 0; uHalf < 2; ++uHalf)
            FillLanes(WideHalfTarget(rxGroup, uHalf), pxPairs, rxOrder, k + 4 * uHalf, uEnd);
    });
}

// Four bodies' vectors at one offset as components (and their fourth lanes,
// carried through unchanged).
struct LaneVectors
{
    __m128 x, y, z, w;
};

inline LaneVectors Gather(Tolva_Physics_Solver_Body* const* apxBodies, Tolva_AVector3 Tolva_Physics_Solver_Body::*pxMember)
{
    LaneVectors xV{Load(apxBodies[0]->*pxMember), Load(apxBodies[1]->*pxMember), Load(apxBodies[2]->*pxMember),
                   Load(apxBodies[3]->*pxMember)};
    _MM_TRANSPOSE4_PS(xV.x, xV.y, xV.z, xV.w);
    return xV;
}

inline void Scatter(Tolva_Physics_Solver_Body* const* apxBodies, Tolva_AVector3 Tolva_Physics_Solver_Body::*pxMember,
                    LaneVectors xV)
{
    _MM_TRANSPOSE4_PS(xV.x, xV.y, xV.z, xV.w);
    Store(apxBodies[0]->*pxMember, xV.x);
    Store(apxBodies[1]->*pxMember, xV.y);
    Store(apxBodies[2]->*pxMember, xV.z);
    Store(apxBodies[3]->*pxMember, xV.w);
}

// d . (vA - vB) + (rA x d) . wA - (rB x d) . wB, as RelativeVelocity adds it
// (component by component, written out so that the values stay in
// registers).
inline __m128 LaneVelocity(const PairLanes& rxLanes, unsigned uRow, const LaneVectors& rxLinear, const LaneVectors& rxWA,
                           const LaneVectors& rxWB)
{
    const __m128(&raxD)[3] = rxLanes.axDirection[uRow];
    const __m128(&raxA)[3] = rxLanes.axCrossA[uRow];
    const __m128(&raxB)[3] = rxLanes.axCrossB[uRow];
    const __m128 x =
        _mm_sub_ps(_mm_add_ps(_mm_mul_ps(rxLinear.x, raxD[0]), _mm_mul_ps(rxWA.x, raxA[0])), _mm_mul_ps(rxWB.x, raxB[0]));
    const __m128 y =
        _mm_sub_ps(_mm_add_ps(_mm_mul_ps(rxLinear.y, raxD[1]), _mm_mul_ps(rxWA.y, raxA[1])), _mm_mul_ps(rxWB.y, raxB[1]));
    const __m128 z =
        _mm_sub_ps(_mm_add_ps(_mm_mul_ps(rxLinear.z, raxD[2]), _mm_mul_ps(rxWA.z, raxA[2])), _mm_mul_ps(rxWB.z, raxB[2]));
    return _mm_add_ps(_mm_add_ps(x, y), z);
}

// std::clamp (std::min(std::max(v, lo), hi)) lane by lane.
inline __m128 LaneClamp(__m128 v, __m128 lo, __m128 hi)
{
    const __m128 xBelow = _mm_cmplt_ps(v, lo);
    const __m128 xAtLeast = _mm_or_ps(_mm_and_ps(xBelow, lo), _mm_andnot_ps(xBelow, v));
    const __m128 xAbove = _mm_cmplt_ps(hi, xAtLeast);
    return _mm_or_ps(_mm_and_ps(xAbove, hi), _mm_andnot_ps(xAbove, xAtLeast));
}

// SolveRows lane by lane: the three impulses' changes.
inline void LaneImpulses(PairLanes& rxLanes, __m128 xVelocityN, __m128 xVelocityT1, __m128 xVelocityT2, __m128& rxDN,
                         __m128& rxDT1, __m128& rxDT2)
{
    const __m128 xZero = _mm_setzero_ps();
    const __m128 xOld = rxLanes.xAccumulatedN;
    const __m128 xOldT1 = rxLanes.xAccumulatedT1;
    const __m128 xOldT2 = rxLanes.xAccumulatedT2;
    const __m128 xTargetN = _mm_add_ps(xOld, _mm_mul_ps(rxLanes.xEffectiveN, rxLanes.xBounceAndBias));
    const __m128 xTry = _mm_sub_ps(xTargetN, _mm_mul_ps(rxLanes.xEffectiveN, xVelocityN));
    const __m128 xNew = _mm_and_ps(_mm_cmplt_ps(xZero, xTry), xTry);   // std::max(0, x)
    rxLanes.xAccumulatedN = xNew;
    rxDN = _mm_sub_ps(xNew, xOld);
    const __m128 xPushing = _mm_cmplt_ps(xZero, xNew);
    const __m128 xLimit = _mm_mul_ps(xNew, rxLanes.xFriction);
    const __m128 xMinusLimit = _mm_xor_ps(xLimit, _mm_set1_ps(-0.0f));
    const __m128 xNewT1 = LaneClamp(
        _mm_sub_ps(xOldT1, _mm_mul_ps(rxLanes.xEffectiveT1, _mm_add_ps(xVelocityT1, _mm_mul_ps(rxDN, rxLanes.xCouplingN1)))),
        xMinusLimit, xLimit);
    const __m128 xDT1 = _mm_sub_ps(xNewT1, xOldT1);
    const __m128 xVT2 = _mm_add_ps(_mm_add_ps(xVelocityT2, _mm_mul_ps(rxDN, rxLanes.xCouplingN2)),
                                   _mm_mul_ps(xDT1, rxLanes.xCoupling12));
    const __m128 xNewT2 =
        LaneClamp(_mm_sub_ps(xOldT2, _mm_mul_ps(rxLanes.xEffectiveT2, xVT2)), xMinusLimit, xLimit);
    rxLanes.xAccumulatedT1 = _mm_or_ps(_mm_and_ps(xPushing, xNewT1), _mm_andnot_ps(xPushing, xOldT1));
    rxLanes.xAccumulatedT2 = _mm_or_ps(_mm_and_ps(xPushing, xNewT2), _mm_andnot_ps(xPushing, xOldT2));
    rxDT1 = _mm_and_ps(xPushing, xDT1);
    rxDT2 = _mm_and_ps(xPushing, _mm_sub_ps(xNewT2, xOldT2));
}

// (a0 dN + a1 dT1) + a2 dT2 for one component, as Combine adds it.
inline __m128 LaneCombine(const __m128 (&raxRows)[3][3], unsigned c, __m128 xDN, __m128 xDT1, __m128 xDT2)
{
    return _mm_add_ps(_mm_add_ps(_mm_mul_ps(raxRows[0][c], xDN), _mm_mul_ps(raxRows[1][c], xDT1)),
                      _mm_mul_ps(raxRows[2][c], xDT2));
}

void SolvePairLanes(PairLanes& rxLanes)
{
    using Body = Tolva_Physics_Solver_Body;
    LaneVectors xVA = Gather(rxLanes.apxA, &Body::m_xLinearVelocity);
    LaneVectors xWA = Gather(rxLanes.apxA, &Body::m_xAngularVelocity);
    LaneVectors xVB = Gather(rxLanes.apxB, &Body::m_xLinearVelocity);
    LaneVectors xWB = Gather(rxLanes.apxB, &Body::m_xAngularVelocity);
    const LaneVectors xLinear{_mm_sub_ps(xVA.x, xVB.x), _mm_sub_ps(xVA.y, xVB.y), _mm_sub_ps(xVA.z, xVB.z),
                              _mm_setzero_ps()};
    __m128 xDN, xDT1, xDT2;
    LaneImpulses(rxLanes, LaneVelocity(rxLanes, 0, xLinear, xWA, xWB), LaneVelocity(rxLanes, 1, xLinear, xWA, xWB),
                 LaneVelocity(rxLanes, 2, xLinear, xWA, xWB), xDN, xDT1, xDT2);
    const __m128 xMassA = rxLanes.xMassA;
    const __m128 xMassB = rxLanes.xMassB;
    const __m128 xImpulseX = LaneCombine(rxLanes.axDirection, 0, xDN, xDT1, xDT2);
    const __m128 xImpulseY = LaneCombine(rxLanes.axDirection, 1, xDN, xDT1, xDT2);
    const __m128 xImpulseZ = LaneCombine(rxLanes.axDirection, 2, xDN, xDT1, xDT2);
    xVA.x = _mm_add_ps(xVA.x, _mm_mul_ps(xImpulseX, xMassA));
    xVA.y = _mm_add_ps(xVA.y, _mm_mul_ps(xImpulseY, xMassA));
    xVA.z = _mm_add_ps(xVA.z, _mm_mul_ps(xImpulseZ, xMassA));
    Scatter(rxLanes.apxA, &Body::m_xLinearVelocity, xVA);
    xVB.x = _mm_sub_ps(xVB.x, _mm_mul_ps(xImpulseX, xMassB));
    xVB.y = _mm_sub_ps(xVB.y, _mm_mul_ps(xImpulseY, xMassB));
    xVB.z = _mm_sub_ps(xVB.z, _mm_mul_ps(xImpulseZ, xMassB));
    Scatter(rxLanes.apxB, &Body::m_xLinearVelocity, xVB);
    xWA.x = _mm_add_ps(xWA.x, LaneCombine(rxLanes.axResponseA, 0, xDN, xDT1, xDT2));
    xWA.y = _mm_add_ps(xWA.y, LaneCombine(rxLanes.axResponseA, 1, xDN, xDT1, xDT2));
    xWA.z = _mm_add_ps(xWA.z, LaneCombine(rxLanes.axResponseA, 2, xDN, xDT1, xDT2));
    Scatter(rxLanes.apxA, &Body::m_xAngularVelocity, xWA);
    xWB.x = _mm_sub_ps(xWB.x, LaneCombine(rxLanes.axResponseB, 0, xDN, xDT1, xDT2));
    xWB.y = _mm_sub_ps(xWB.y, LaneCombine(rxLanes.axResponseB, 1, xDN, xDT1, xDT2));
    xWB.z = _mm_sub_ps(xWB.z, LaneCombine(rxLanes.axResponseB, 2, xDN, xDT1, xDT2));
    Scatter(rxLanes.apxB, &Body::m_xAngularVelocity, xWB);
}

// One iteration's pair contacts by lanes, the groups forwards or backwards.
void SolvePairsByLanes(LaneGroups& rxLanes, bool bBackwards)
{
    const size_t uGroups = rxLanes.m_uCount;
    PairLanes* const pxGroups = rxLanes.m_pxGroups.get();
    for (size_t k = 0; k < uGroups; ++k)
        SolvePairLanes(pxGroups[bBackwards ? uGroups - 1 - k : k]);
}

// Hosts with 256-bit operations (AVX) take eight lanes at a time: each lane
// still repeats the single contact's operations in the same order (the
// same multiplies, adds, compares and masks as the four-lane form above,
// no fused multiply-adds), so the bits are those of one contact after
// another, and a group's chain from its bodies' velocities to their new
// ones does twice the contacts.
#if (defined(__x86_64__) || defined(__i386__)) && (defined(__GNUC__) || defined(__clang__))
#define TOLVA_SOLVER_WIDE_LANES 1
#define TOLVA_SOLVER_WIDE inline __attribute__((target("avx"), always_inline))

bool HostHasWideLanes()
{
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx");
}
const bool g_bHostHasWideLanes = HostHasWideLanes();
bool g_bHoldToFourLanes = false;   // Tolva_Physics_Solver::Test_HoldLanesToFour

struct WideVectors
{
    __m256 x, y, z, w;
};

// Bodies 0 to 3 in the low halves, 4 to 7 in the high ones. Written out
// (no loops over arrays), so that an optimiser that does not unroll keeps
// the values in registers.
TOLVA_SOLVER_WIDE __m256 WidePair(Tolva_Physics_Solver_Body* const* apxBodies,
                                  Tolva_AVector3 Tolva_Physics_Solver_Body::*pxMember, unsigned i)
{
    const __m128 xLow = Load(apxBodies[i]->*pxMember);
    return _mm256_insertf128_ps(_mm256_castps128_ps256(xLow), Load(apxBodies[i + 4]->*pxMember), 1);
}

// The in-lane four by four transpose of _MM_TRANSPOSE4_PS (its own inverse).
TOLVA_SOLVER_WIDE WideVectors WideTranspose(__m256 a, __m256 b, __m256 c, __m256 d)
{
    const __m256 t0 = _mm256_unpacklo_ps(a, b);
    const __m256 t1 = _mm256_unpacklo_ps(c, d);
    const __m256 t2 = _mm256_unpackhi_ps(a, b);
    const __m256 t3 = _mm256_unpackhi_ps(c, d);
    return WideVectors{_mm256_shuffle_ps(t0, t1, _MM_SHUFFLE(1, 0, 1, 0)),
                       _mm256_shuffle_ps(t0, t1, _MM_SHUFFLE(3, 2, 3, 2)),
                       _mm256_shuffle_ps(t2, t3, _MM_SHUFFLE(1, 0, 1, 0)),
                       _mm256_shuffle_ps(t2, t3, _MM_SHUFFLE(3, 2, 3, 2))};
}

TOLVA_SOLVER_WIDE WideVectors WideGather(Tolva_Physics_Solver_Body* const* apxBodies,
                                         Tolva_AVector3 Tolva_Physics_Solver_Body::*pxMember)
{
    return WideTranspose(WidePair(apxBodies, pxMember, 0), WidePair(apxBodies, pxMember, 1),
                         WidePair(apxBodies, pxMember, 2), WidePair(apxBodies, pxMember, 3));
}

TOLVA_SOLVER_WIDE void WideStorePair(Tolva_Physics_Solver_Body* const* apxBodies,
                                     Tolva_AVector3 Tolva_Physics_Solver_Body::*pxMember, unsigned i, __m256 v)
{
    Store(apxBodies[i]->*pxMember, _mm256_castps256_ps128(v));
    Store(apxBodies[i + 4]->*pxMember, _mm256_extractf128_ps(v, 1));
}

TOLVA_SOLVER_WIDE void WideScatter(Tolva_Physics_Solver_Body* const* apxBodies,
                                   Tolva_AVector3 Tolva_Physics_Solver_Body::*pxMember, const WideVectors& rxV)
{
    const WideVectors xBodies = WideTranspose(rxV.x, rxV.y, rxV.z, rxV.w);
    WideStorePair(apxBodies, pxMember, 0, xBodies.x);
    WideStorePair(apxBodies, pxMember, 1, xBodies.y);
    WideStorePair(apxBodies, pxMember, 2, xBodies.z);
    WideStorePair(apxBodies, pxMember, 3, xBodies.w);
}

TOLVA_SOLVER_WIDE __m256 WideLoad(const float* pfLanes) { return _mm256_load_ps(pfLanes); }

// LaneVelocity on eight lanes.
TOLVA_SOLVER_WIDE __m256 WideVelocity(const WideLanes& rxLanes, unsigned uRow, const WideVectors& rxLinear,
                                      const WideVectors& rxWA, const WideVectors& rxWB)
{
    const float(&rafD)[3][8] = rxLanes.afDirection[uRow];
    const float(&rafA)[3][8] = rxLanes.afCrossA[uRow];
    const float(&rafB)[3][8] = rxLanes.afCrossB[uRow];
    const __m256 x =
        _mm256_sub_ps(_mm256_add_ps(_mm256_mul_ps(rxLinear.x, WideLoad(rafD[0])), _mm256_mul_ps(rxWA.x, WideLoad(rafA[0]))),
                      _mm256_mul_ps(rxWB.x, WideLoad(rafB[0])));
    const __m256 y =
        _mm256_sub_ps(_mm256_add_ps(_mm256_mul_ps(rxLinear.y, WideLoad(rafD[1])), _mm256_mul_ps(rxWA.y, WideLoad(rafA[1]))),
                      _mm256_mul_ps(rxWB.y, WideLoad(rafB[1])));
    const __m256 z =
        _mm256_sub_ps(_mm256_add_ps(_mm256_mul_ps(rxLinear.z, WideLoad(rafD[2])), _mm256_mul_ps(rxWA.z, WideLoad(rafA[2]))),
                      _mm256_mul_ps(rxWB.z, WideLoad(rafB[2])));
    return _mm256_add_ps(_mm256_add_ps(x, y), z);
}

// LaneClamp on eight lanes. maxps(a, b) is a > b ? a : b and minps(a, b)
// a < b ? a : b, so with the bound first each is LaneClamp's select for
// every input, signed zeros and NaNs included: v < lo ? lo : v, then
// hi < that ? hi : that.
TOLVA_SOLVER_WIDE __m256 WideClamp(__m256 v, __m256 lo, __m256 hi)
{
    return _mm256_min_ps(hi, _mm256_max_ps(lo, v));
}

// Lane by lane, a where the mask is set, else b.
TOLVA_SOLVER_WIDE __m256 WideSelect(__m256 xMask, __m256 a, __m256 b)
{
    return _mm256_or_ps(_mm256_and_ps(xMask, a), _mm256_andnot_ps(xMask, b));
}

// LaneImpulses on eight lanes (pair and single-body groups alike).
template <class GROUP>
TOLVA_SOLVER_WIDE void WideImpulses(GROUP& rxLanes, __m256 xVelocityN, __m256 xVelocityT1, __m256 xVelocityT2,
                                    __m256& rxDN, __m256& rxDT1, __m256& rxDT2)
{
    const __m256 xZero = _mm256_setzero_ps();
    const __m256 xOld = WideLoad(rxLanes.afAccumulatedN);
    const __m256 xOldT1 = WideLoad(rxLanes.afAccumulatedT1);
    const __m256 xOldT2 = WideLoad(rxLanes.afAccumulatedT2);
    const __m256 xEffectiveN = WideLoad(rxLanes.afEffectiveN);
    const __m256 xTargetN = _mm256_add_ps(xOld, _mm256_mul_ps(xEffectiveN, WideLoad(rxLanes.afBounceAndBias)));
    const __m256 xTry = _mm256_sub_ps(xTargetN, _mm256_mul_ps(xEffectiveN, xVelocityN));
    // std::max(0, x), that is 0 < x ? x : +0: maxps(x, 0) is x > 0 ? x : +0.
    const __m256 xNew = _mm256_max_ps(xTry, xZero);
    _mm256_store_ps(rxLanes.afAccumulatedN, xNew);
    rxDN = _mm256_sub_ps(xNew, xOld);
    const __m256 xPushing = _mm256_cmp_ps(xZero, xNew, _CMP_LT_OS);
    const __m256 xLimit = _mm256_mul_ps(xNew, WideLoad(rxLanes.afFriction));
    const __m256 xMinusLimit = _mm256_xor_ps(xLimit, _mm256_set1_ps(-0.0f));
    const __m256 xVT1 = _mm256_add_ps(xVelocityT1, _mm256_mul_ps(rxDN, WideLoad(rxLanes.afCouplingN1)));
    const __m256 xNewT1 =
        WideClamp(_mm256_sub_ps(xOldT1, _mm256_mul_ps(WideLoad(rxLanes.afEffectiveT1), xVT1)), xMinusLimit, xLimit);
    const __m256 xDT1 = _mm256_sub_ps(xNewT1, xOldT1);
    const __m256 xVT2 = _mm256_add_ps(_mm256_add_ps(xVelocityT2, _mm256_mul_ps(rxDN, WideLoad(rxLanes.afCouplingN2))),
                                      _mm256_mul_ps(xDT1, WideLoad(rxLanes.afCoupling12)));
    const __m256 xNewT2 =
        WideClamp(_mm256_sub_ps(xOldT2, _mm256_mul_ps(WideLoad(rxLanes.afEffectiveT2), xVT2)), xMinusLimit, xLimit);
    _mm256_store_ps(rxLanes.afAccumulatedT1, WideSelect(xPushing, xNewT1, xOldT1));
    _mm256_store_ps(rxLanes.afAccumulatedT2, WideSelect(xPushing, xNewT2, xOldT2));
    rxDT1 = _mm256_and_ps(xPushing, xDT1);
    rxDT2 = _mm256_and_ps(xPushing, _mm256_sub_ps(xNewT2, xOldT2));
}

// LaneCombine on eight lanes.
TOLVA_SOLVER_WIDE __m256 WideCombine(const float (&rafRows)[3][3][8], unsigned c, __m256 xDN, __m256 xDT1, __m256 xDT2)
{
    return _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(WideLoad(rafRows[0][c]), xDN), _mm256_mul_ps(WideLoad(rafRows[1][c]), xDT1)),
                         _mm256_mul_ps(WideLoad(rafRows[2][c]), xDT2));
}

// SolvePairLanes on eight lanes.
TOLVA_SOLVER_WIDE void SolveWideGroup(WideLanes& rxLanes)
{
    using Body = Tolva_Physics_Solver_Body;
    WideVectors xVA = WideGather(rxLanes.apxA, &Body::m_xLinearVelocity);
    WideVectors xWA = WideGather(rxLanes.apxA, &Body::m_xAngularVelocity);
    WideVectors xVB = WideGather(rxLanes.apxB, &Body::m_xLinearVelocity);
    WideVectors xWB = WideGather(rxLanes.apxB, &Body::m_xAngularVelocity);
    const WideVectors xLinear{_mm256_sub_ps(xVA.x, xVB.x), _mm256_sub_ps(xVA.y, xVB.y), _mm256_sub_ps(xVA.z, xVB.z),
                              _mm256_setzero_ps()};
    __m256 xDN, xDT1, xDT2;
    WideImpulses(rxLanes, WideVelocity(rxLanes, 0, xLinear, xWA, xWB), WideVelocity(rxLanes, 1, xLinear, xWA, xWB),
                 WideVelocity(rxLanes, 2, xLinear, xWA, xWB), xDN, xDT1, xDT2);
    const __m256 xMassA = WideLoad(rxLanes.afMassA);
    const __m256 xMassB = WideLoad(rxLanes.afMassB);
    const __m256 xImpulseX = WideCombine(rxLanes.afDirection, 0, xDN, xDT1, xDT2);
    const __m256 xImpulseY = WideCombine(rxLanes.afDirection, 1, xDN, xDT1, xDT2);
    const __m256 xImpulseZ = WideCombine(rxLanes.afDirection, 2, xDN, xDT1, xDT2);
    xVA.x = _mm256_add_ps(xVA.x, _mm256_mul_ps(xImpulseX, xMassA));
    xVA.y = _mm256_add_ps(xVA.y, _mm256_mul_ps(xImpulseY, xMassA));
    xVA.z = _mm256_add_ps(xVA.z, _mm256_mul_ps(xImpulseZ, xMassA));
    WideScatter(rxLanes.apxA, &Body::m_xLinearVelocity, xVA);
    xVB.x = _mm256_sub_ps(xVB.x, _mm256_mul_ps(xImpulseX, xMassB));
    xVB.y = _mm256_sub_ps(xVB.y, _mm256_mul_ps(xImpulseY, xMassB));
    xVB.z = _mm256_sub_ps(xVB.z, _mm256_mul_ps(xImpulseZ, xMassB));
    WideScatter(rxLanes.apxB, &Body::m_xLinearVelocity, xVB);
    xWA.x = _mm256_add_ps(xWA.x, WideCombine(rxLanes.afResponseA, 0, xDN, xDT1, xDT2));
    xWA.y = _mm256_add_ps(xWA.y, WideCombine(rxLanes.afResponseA, 1, xDN, xDT1, xDT2));
    xWA.z = _mm256_add_ps(xWA.z, WideCombine(rxLanes.afResponseA, 2, xDN, xDT1, xDT2));
    WideScatter(rxLanes.apxA, &Body::m_xAngularVelocity, xWA);
    xWB.x = _mm256_sub_ps(xWB.x, WideCombine(rxLanes.afResponseB, 0, xDN, xDT1, xDT2));
    xWB.y = _mm256_sub_ps(xWB.y, WideCombine(rxLanes.afResponseB, 1, xDN, xDT1, xDT2));
    xWB.z = _mm256_sub_ps(xWB.z, WideCombine(rxLanes.afResponseB, 2, xDN, xDT1, xDT2));
    WideScatter(rxLanes.apxB, &Body::m_xAngularVelocity, xWB);
}

// One iteration's pair contacts by wide lanes, the groups forwards or
// backwards.
__attribute__((target("avx"))) void SolveWideLanes(WideLaneGroups& rxLanes, bool bBackwards)
{
    const size_t uGroups = rxLanes.m_uCount;
    WideLanes* const pxGroups = rxLanes.m_pxGroups.get();
    for (size_t k = 0; k < uGroups; ++k)
        SolveWideGroup(pxGroups[bBackwards ? uGroups - 1 - k : k]);
}

// Single-body contacts eight to a group, for hosts with wide lanes: a
// contact's step is the count of the contacts before it on its body, and
// the steps go in turn, in array order within each (BuildSingleOrder), so
// every body meets its contacts in array order with SolveSingle's
// operations, lane by lane, and the bits are those of the array order. The
// rows and couplings, which SolveSingle works out every iteration from the
// same inputs, are worked out once, as it does.
struct alignas(32) WideSingles
{
    float afDirection[3][3][8];
    float afCross[3][3][8];      // r x d
    float afResponse[3][3][8];   // I^-1 (r x d)
    float afEffectiveN[8], afEffectiveT1[8], afEffectiveT2[8];
    float afCouplingN1[8], afCouplingN2[8], afCoupling12[8];
    float afBounceAndBias[8], afFriction[8], afMass[8];
    float afAccumulatedN[8], afAccumulatedT1[8], afAccumulatedT2[8];
    Tolva_Physics_Solver_Body* apxBody[8];
    uint32_t auContact[8];
};

struct WideSingleGroups
{
    PairOrder m_xOrder;
    std::unique_ptr<WideSingles[]> m_pxGroups;
    size_t m_uCapacity = 0;
    size_t m_uCount = 0;
};
thread_local WideSingleGroups tl_xWideSingles;
// From this many single-body contacts a wide-lane solve takes them by lanes.
constexpr uint32_t kuWideSinglesFrom = 32;

// The bias SolveSingles hands the contact's solve.
inline float SingleBias(const Tolva_Physics_Solver_SingleBodyContact& rxContact)
{
    if (rxContact.m_ucFlags & Tolva_Physics_Solver_SingleBodyContact::ucFLAG_CLAMPED)
        return std::min(rxContact.m_fPenetrationBias, Tolva_Physics_Solver::fCLAMPED_BIAS_CAP);
    return rxContact.m_fPenetrationBias < Tolva_Physics_Solver::fLOW_PENETRATION_THRESHOLD ? rxContact.m_fPenetrationBias
                                                                                          : 0.0f;
}

// The steps of the single-body contacts; false when one names a body
// outside the block (the array order then).
bool BuildSingleOrder(Tolva_Physics_Solver_Data* pxData, PairOrder& rxOrder)
{
    const uint32_t uSingles = pxData->GetNumSingleBodyContacts();
    const uint32_t uBodies = pxData->GetNumBodies();
    const Tolva_Physics_Solver_SingleBodyContact* pxSingles = pxData->GetSingleBodyContacts();
    const Tolva_Physics_Solver_Body* pxBodies = pxData->GetBodies();
    rxOrder.m_xBodySteps.assign(uBodies, 0);
    rxOrder.m_xStepOfPair.resize(uSingles);
    uint32_t uSteps = 0;
    for (uint32_t i = 0; i < uSingles; ++i)
    {
        const Tolva_Physics_Solver_Body* pxBody = pxSingles[i].m_pxBody;
        if (pxBody < pxBodies || pxBody >= pxBodies + uBodies)
            return false;
        const uint32_t uStep = rxOrder.m_xBodySteps[uint32_t(pxBody - pxBodies)]++;
        rxOrder.m_xStepOfPair[i] = uStep;
        uSteps = std::max(uSteps, uStep + 1);
    }
    rxOrder.m_xStepStarts.assign(uSteps + 1, 0);
    for (uint32_t i = 0; i < uSingles; ++i)
        ++rxOrder.m_xStepStarts[rxOrder.m_xStepOfPair[i] + 1];
    for (uint32_t k = 0; k < uSteps; ++k)
        rxOrder.m_xStepStarts[k + 1] += rxOrder.m_xStepStarts[k];
    rxOrder.m_xOrder.resize(uSingles);
    for (uint32_t i = 0; i < uSingles; ++i)
        rxOrder.m_xOrder[rxOrder.m_xStepStarts[rxOrder.m_xStepOfPair[i]]++] = i;
    return true;
}

// Lane uLane of a group: the contact's rows, couplings and impulses (as
// SolveSingle works them out), or an empty lane (null) on an empty body.
void FillWideSingle(WideSingles& rxGroup, unsigned uLane, const Tolva_Physics_Solver_SingleBodyContact* pxContact,
                    uint32_t uIndex)
{
    if (pxContact == nullptr)
    {
        for (unsigned r = 0; r < 3; ++r)
            for (unsigned c = 0; c < 3; ++c)
                rxGroup.afDirection[r][c][uLane] = rxGroup.afCross[r][c][uLane] = rxGroup.afResponse[r][c][uLane] = 0.0f;
        for (float* pf : {rxGroup.afEffectiveN, rxGroup.afEffectiveT1, rxGroup.afEffectiveT2, rxGroup.afCouplingN1,
                          rxGroup.afCouplingN2, rxGroup.afCoupling12, rxGroup.afBounceAndBias, rxGroup.afFriction,
                          rxGroup.afMass, rxGroup.afAccumulatedN, rxGroup.afAccumulatedT1, rxGroup.afAccumulatedT2})
            pf[uLane] = 0.0f;
        rxGroup.apxBody[uLane] = &tl_axEmptyLaneBodies[0];
        rxGroup.auContact[uLane] = kuNoContact;
        return;
    }
    const Tolva_Physics_Solver_SingleBodyContact& rxContact = *pxContact;
    const Tolva_Physics_Solver_Body& rxBody = *rxContact.m_pxBody;
    const __m128 r = Load(rxContact.m_xR);
    const SingleJacobian axRows[3] = {{Load(rxContact.m_xNormal), Cross(r, Load(rxContact.m_xNormal))},
                                      {Load(rxContact.m_xT1), Cross(r, Load(rxContact.m_xT1))},
                                      {Load(rxContact.m_xT2), Cross(r, Load(rxContact.m_xT2))}};
    const Tolva_AVector3* apxResponses[3] = {&rxContact.m_xAngular_N, &rxContact.m_xAngular_T1, &rxContact.m_xAngular_T2};
    const float m = rxBody.m_fInvMass;
    for (unsigned uRow = 0; uRow < 3; ++uRow)
    {
        alignas(16) float afD[4], afX[4];
        _mm_store_ps(afD, axRows[uRow].xDirection);
        _mm_store_ps(afX, axRows[uRow].xAngular);
        const float* pfResponse = &apxResponses[uRow]->x;
        for (unsigned c = 0; c < 3; ++c)
        {
            rxGroup.afDirection[uRow][c][uLane] = afD[c];
            rxGroup.afCross[uRow][c][uLane] = afX[c];
            rxGroup.afResponse[uRow][c][uLane] = pfResponse[c];
        }
    }
    rxGroup.afEffectiveN[uLane] = rxContact.m_fNormalEffectiveMass;
    rxGroup.afEffectiveT1[uLane] = rxContact.m_fT1EffectiveMass;
    rxGroup.afEffectiveT2[uLane] = rxContact.m_fT2EffectiveMass;
    rxGroup.afCouplingN1[uLane] = Coupling(axRows[1], axRows[0], m, rxContact.m_xAngular_N);
    rxGroup.afCouplingN2[uLane] = Coupling(axRows[2], axRows[0], m, rxContact.m_xAngular_N);
    rxGroup.afCoupling12[uLane] = Coupling(axRows[2], axRows[1], m, rxContact.m_xAngular_T1);
    rxGroup.afBounceAndBias[uLane] = rxContact.m_fBounceVelocity + SingleBias(rxContact);
    rxGroup.afFriction[uLane] = rxBody.m_fFriction;
    rxGroup.afMass[uLane] = m;
    rxGroup.afAccumulatedN[uLane] = rxContact.m_fAccumulatedNormalImpulse;
    rxGroup.afAccumulatedT1[uLane] = rxContact.m_fAccumulatedT1Impulse;
    rxGroup.afAccumulatedT2[uLane] = rxContact.m_fAccumulatedT2Impulse;
    rxGroup.apxBody[uLane] = rxContact.m_pxBody;
    rxGroup.auContact[uLane] = uIndex;
}

// The single-body contacts' groups; false (nothing built) when they keep
// the array order.
bool BuildWideSingles(Tolva_Physics_Solver_Data* pxData, WideSingleGroups& rxGroups)
{
    if (pxData->GetNumSingleBodyContacts() < kuWideSinglesFrom || !BuildSingleOrder(pxData, rxGroups.m_xOrder))
        return false;
    const PairOrder& rxOrder = rxGroups.m_xOrder;
    const size_t uGroups = CountGroups(rxOrder, 8);
    if (uGroups > rxGroups.m_uCapacity)
    {
        rxGroups.m_pxGroups.reset(new WideSingles[uGroups]);
        rxGroups.m_uCapacity = uGroups;
    }
    rxGroups.m_uCount = uGroups;
    const Tolva_Physics_Solver_SingleBodyContact* pxSingles = pxData->GetSingleBodyContacts();
    const uint32_t uSteps = static_cast<uint32_t>(rxOrder.m_xStepStarts.size()) - 1u;
    size_t uGroup = 0;
    uint32_t uBegin = 0;
    for (uint32_t uStep = 0; uStep < uSteps; ++uStep)
    {
        const uint32_t uEnd = rxOrder.m_xStepStarts[uStep];
        for (uint32_t k = uBegin; k < uEnd; k += 8)
        {
            WideSingles& rxGroup = rxGroups.m_pxGroups[uGroup++];
            for (unsigned uLane = 0; uLane < 8; ++uLane)
            {
                const uint32_t i = k + uLane < uEnd ? rxOrder.m_xOrder[k + uLane] : kuNoContact;
                FillWideSingle(rxGroup, uLane, i != kuNoContact ? pxSingles + i : nullptr, i);
            }
        }
        uBegin = uEnd;
    }
    return true;
}

// Velocity (d . v + (r x d) . w, as SolveSingle adds it) on eight lanes.
TOLVA_SOLVER_WIDE __m256 WideSingleVelocity(const WideSingles& rxLanes, unsigned uRow, const WideVectors& rxV,
                                            const WideVectors& rxW)
{
    const float(&rafD)[3][8] = rxLanes.afDirection[uRow];
    const float(&rafX)[3][8] = rxLanes.afCross[uRow];
    const __m256 x = _mm256_add_ps(_mm256_mul_ps(rxV.x, WideLoad(rafD[0])), _mm256_mul_ps(rxW.x, WideLoad(rafX[0])));
    const __m256 y = _mm256_add_ps(_mm256_mul_ps(rxV.y, WideLoad(rafD[1])), _mm256_mul_ps(rxW.y, WideLoad(rafX[1])));
    const __m256 z = _mm256_add_ps(_mm256_mul_ps(rxV.z, WideLoad(rafD[2])), _mm256_mul_ps(rxW.z, WideLoad(rafX[2])));
    return _mm256_add_ps(_mm256_add_ps(x, y), z);
}

// SolveSingle on eight lanes.
TOLVA_SOLVER_WIDE void SolveWideSingle(WideSingles& rxLanes)
{
    using Body = Tolva_Physics_Solver_Body;
    WideVectors xV = WideGather(rxLanes.apxBody, &Body::m_xLinearVelocity);
    WideVectors xW = WideGather(rxLanes.apxBody, &Body::m_xAngularVelocity);
    __m256 xDN, xDT1, xDT2;
    WideImpulses(rxLanes, WideSingleVelocity(rxLanes, 0, xV, xW), WideSingleVelocity(rxLanes, 1, xV, xW),
                 WideSingleVelocity(rxLanes, 2, xV, xW), xDN, xDT1, xDT2);
    const __m256 xMass = WideLoad(rxLanes.afMass);
    xV.x = _mm256_add_ps(xV.x, _mm256_mul_ps(WideCombine(rxLanes.afDirection, 0, xDN, xDT1, xDT2), xMass));
    xV.y = _mm256_add_ps(xV.y, _mm256_mul_ps(WideCombine(rxLanes.afDirection, 1, xDN, xDT1, xDT2), xMass));
    xV.z = _mm256_add_ps(xV.z, _mm256_mul_ps(WideCombine(rxLanes.afDirection, 2, xDN, xDT1, xDT2), xMass));
    WideScatter(rxLanes.apxBody, &Body::m_xLinearVelocity, xV);
    xW.x = _mm256_add_ps(xW.x, WideCombine(rxLanes.afResponse, 0, xDN, xDT1, xDT2));
    xW.y = _mm256_add_ps(xW.y, WideCombine(rxLanes.afResponse, 1, xDN, xDT1, xDT2));
    xW.z = _mm256_add_ps(xW.z, WideCombine(rxLanes.afResponse, 2, xDN, xDT1, xDT2));
    WideScatter(rxLanes.apxBody, &Body::m_xAngularVelocity, xW);
}

__attribute__((target("avx"))) void SolveWideSingles(WideSingleGroups& rxGroups, bool bBackwards)
{
    const size_t uGroups = rxGroups.m_uCount;
    WideSingles* const pxGroups = rxGroups.m_pxGroups.get();
    for (size_t k = 0; k < uGroups; ++k)
        SolveWideSingle(pxGroups[bBackwards ? uGroups - 1 - k : k]);
}

void StoreWideSingles(Tolva_Physics_Solver_SingleBodyContact* pxSingles, const WideSingleGroups& rxGroups)
{
    for (size_t uGroup = 0; uGroup < rxGroups.m_uCount; ++uGroup)
        for (unsigned uLane = 0; uLane < 8; ++uLane)
        {
            const WideSingles& rxGroup = rxGroups.m_pxGroups[uGroup];
            if (rxGroup.auContact[uLane] == kuNoContact)
                continue;
            Tolva_Physics_Solver_SingleBodyContact& rxContact = pxSingles[rxGroup.auContact[uLane]];
            rxContact.m_fAccumulatedNormalImpulse = rxGroup.afAccumulatedN[uLane];
            rxContact.m_fAccumulatedT1Impulse = rxGroup.afAccumulatedT1[uLane];
            rxContact.m_fAccumulatedT2Impulse = rxGroup.afAccumulatedT2[uLane];
        }
}

// The accumulated impulses back into the records.
void StoreWideLanes(Tolva_Physics_Solver_PairingContact* pxPairs, const WideLaneGroups& rxLanes)
{
    for (size_t uGroup = 0; uGroup < rxLanes.m_uCount; ++uGroup)
        for (unsigned uLane = 0; uLane < 8; ++uLane)
        {
            const WideLanes& rxGroup = rxLanes.m_pxGroups[uGroup];
            if (rxGroup.auContact[uLane] == kuNoContact)
                continue;
            Tolva_Physics_Solver_PairingContact& rxContact = pxPairs[rxGroup.auContact[uLane]];
            rxContact.m_fAccumulatedNormalImpulse = rxGroup.afAccumulatedN[uLane];
            rxContact.m_fAccumulatedT1Impulse = rxGroup.afAccumulatedT1[uLane];
            rxContact.m_fAccumulatedT2Impulse = rxGroup.afAccumulatedT2[uLane];
        }
}
#endif

// The accumulated impulses back into the records.
void StorePairLanes(Tolva_Physics_Solver_PairingContact* pxPairs, LaneGroups& rxLanes)
{
    for (size_t uGroup = 0; uGroup < rxLanes.m_uCount; ++uGroup)
        for (unsigned uLane = 0; uLane < 4; ++uLane)
        {
            const PairLanes& rxGroup = rxLanes.m_pxGroups[uGroup];
            if (rxGroup.auContact[uLane] == kuNoContact)
                continue;
            Tolva_Physics_Solver_PairingContact& rxContact = pxPairs[rxGroup.auContact[uLane]];
            rxContact.m_fAccumulatedNormalImpulse = LaneOf(rxGroup.xAccumulatedN, uLane);
            rxContact.m_fAccumulatedT1Impulse = LaneOf(rxGroup.xAccumulatedT1, uLane);
            rxContact.m_fAccumulatedT2Impulse = LaneOf(rxGroup.xAccumulatedT2, uLane);
        }
}
#endif

// The contacts the position pass takes (a bias at the low-penetration
// threshold or more; single-body ones not clamped), in array order. The
// biases stay as set up through the iterations, so the list is made once a
// solve instead of every contact being looked at in every iteration.
thread_local std::vector<uint32_t> tl_xPositionPairs;
thread_local std::vector<uint32_t> tl_xPositionSingles;

void ListPositionContacts(const Tolva_Physics_Solver_PairingContact* pxPairs, uint32_t uPairs,
                          const Tolva_Physics_Solver_SingleBodyContact* pxSingles, uint32_t uSingles)
{
    tl_xPositionPairs.clear();
    tl_xPositionSingles.clear();
    for (uint32_t i = 0; i < uPairs; ++i)
        if (pxPairs[i].m_fPenetrationBias >= Tolva_Physics_Solver::fLOW_PENETRATION_THRESHOLD)
            tl_xPositionPairs.push_back(i);
    for (uint32_t i = 0; i < uSingles; ++i)
        if ((pxSingles[i].m_ucFlags & Tolva_Physics_Solver_SingleBodyContact::ucFLAG_CLAMPED) == 0 &&
            pxSingles[i].m_fPenetrationBias >= Tolva_Physics_Solver::fLOW_PENETRATION_THRESHOLD)
            tl_xPositionSingles.push_back(i);
}

// One iteration's single-body contacts, forwards or backwards.
void SolveSingles(Tolva_Physics_Solver_SingleBodyContact* pxSingles, uint32_t uSingles, bool bBackwards)
{
    for (uint32_t k = 0; k < uSingles; ++k)
    {
        Tolva_Physics_Solver_SingleBodyContact& rxContact = pxSingles[bBackwards ? uSingles - 1 - k : k];
        if (rxContact.m_ucFlags & Tolva_Physics_Solver_SingleBodyContact::ucFLAG_CLAMPED)
            Tolva_Physics_Solver_SingleBodyContact::Solve_Clamped(rxContact);
        else
            Tolva_Physics_Solver_SingleBodyContact::Solve_LowPenetration(rxContact);
    }
}

} // namespace
} // namespace Tolva_Physics_Solver_Local

bool Tolva_Physics_Solver::UsesWideLanes()
{
#if defined(TOLVA_SOLVER_WIDE_LANES)
    return Tolva_Physics_Solver_Local::g_bHostHasWideLanes && !Tolva_Physics_Solver_Local::g_bHoldToFourLanes;
#else
    return false;
#endif
}

void Tolva_Physics_Solver::Test_HoldLanesToFour(bool bHold)
{
#if defined(TOLVA_SOLVER_WIDE_LANES)
    Tolva_Physics_Solver_Local::g_bHoldToFourLanes = bHold;
#else
    (void)bHold;
#endif
}

void Tolva_Physics_Solver::Test_Reset() { Test_HoldLanesToFour(false); }

void Tolva_Physics_Solver_PairingContact::PrepareSolve(
Tolva_Physics_Solver_PairingContact& rxContact)
{
    Tolva_Physics_Solver_Local::PreparePair(rxContact);
}

void Tolva_Physics_Solver_PairingContact::Solve_LowPenetration(Tolva_Physics_Solver_PairingContact& rxContact)
{
    Tolva_Physics_Solver_Local::SolvePair(rxContact, Tolva_Physics_Solver_Local::LowPenetrationBias(rxContact));
}

void Tolva_Physics_Solver_PairingContact::Solve_Position(Tolva_Physics_Solver_PairingContact& rxContact)
{
    using namespace Tolva_Physics_Solver_Local;
    Tolva_Physics_Solver_Body& rxA = *rxContact.m_pxBodyA;
    Tolva_Physics_Solver_Body& rxB = *rxContact.m_pxBodyB;
    const Tolva_AVector3 xCorrection = PointCorrection(rxA, rxContact.m_xRA) - PointCorrection(rxB, rxContact.m_xRB);
    const float fTarget = std::max(rxContact.m_fPenetrationBias, rxContact.m_fBounceVelocity);
    const float fOld = rxContact.m_fAccumulatedCorrectionImpulse;
    const float fNew =
        std::max(0.0f, fOld + rxContact.m_fNormalEffectiveMass * (fTarget - xCorrection.Dot(rxContact.m_xNormal)));
    rxContact.m_fAccumulatedCorrectionImpulse = fNew;
    const float fDelta = fNew - fOld;
    rxA.m_xCorrectionDisplacement += rxContact.m_xNormal * (fDelta * rxA.m_fInvMass);
    rxA.m_xCorrectionRotation += rxContact.m_xAngularA_N * fDelta;
    rxB.m_xCorrectionDisplacement -= rxContact.m_xNormal * (fDelta * rxB.m_fInvMass);
    rxB.m_xCorrectionRotation -= rxContact.m_xAngularB_N * fDelta;
}

void Tolva_Physics_Solver_SingleBodyContact::Solve_Clamped(Tolva_Physics_Solver_SingleBodyContact& rxContact)
{
    Tolva_Physics_Solver_Local::SolveSingle(rxContact,
                                            std::min(rxContact.m_fPenetrationBias, Tolva_Physics_Solver::fCLAMPED_BIAS_CAP));
}

void Tolva_Physics_Solver_SingleBodyContact::Solve_LowPenetration(Tolva_Physics_Solver_SingleBodyContact& rxContact)
{
    const float fBias = rxContact.m_fPenetrationBias < Tolva_Physics_Solver::fLOW_PENETRATION_THRESHOLD
                            ? rxContact.m_fPenetrationBias
                            : 0.0f;
    Tolva_Physics_Solver_Local::SolveSingle(rxContact, fBias);
}

void Tolva_Physics_Solver_SingleBodyContact::Solve_Position(Tolva_Physics_Solver_SingleBodyContact& rxContact)
{
    using namespace Tolva_Physics_Solver_Local;
    Tolva_Physics_Solver_Body& rxBody = *rxContact.m_pxBody;
    const Tolva_AVector3 xCorrection = PointCorrection(rxBody, rxContact.m_xR);
    const float fTarget = std::max(rxContact.m_fPenetrationBias, rxContact.m_fBounceVelocity);
    const float fOld = rxContact.m_fAccumulatedCorrectionImpulse;
    const float fNew =
        std::max(0.0f, fOld + rxContact.m_fNormalEffectiveMass * (fTarget - xCorrection.Dot(rxContact.m_xNormal)));
    rxContact.m_fAccumulatedCorrectionImpulse = fNew;
    const float fDelta = fNew - fOld;
    rxBody.m_xCorrectionDisplacement += rxContact.m_xNormal * (fDelta * rxBody.m_fInvMass);
    rxBody.m_xCorrectionRotation += rxContact.m_xAngular_N * fDelta;
}

// --- Joint rows ---

void Tolva_Physics_Solver_ConeTwistConstraint::CalculateJacobians()
{
    using namespace Tolva_Physics_Solver_Local;
    const float fMasses = m_pxBodyA->m_fInvMass + m_pxBodyB->m_fInvMass;
    Tolva_AVector3 axColumns[3];
    for (unsigned int k = 0; k < 3; ++k)
    {
        const Tolva_AVector3 xAxis = Axis(k);
        m_axAngularA[k] = Apply(m_pxBodyA->m_xWorldInvInertiaTensor, m_xRA.Cross(xAxis));
        m_axAngularB[k] = Apply(m_pxBodyB->m_xWorldInvInertiaTensor, m_xRB.Cross(xAxis));
        // Column k of (mA + mB) E - [rA]x IA [rA]x - [rB]x IB [rB]x.
        axColumns[k] = xAxis * fMasses - m_xRA.Cross(m_axAngularA[k]) - m_xRB.Cross(m_axAngularB[k]);
    }
    m_xInvPointMass = InvertSymmetric(axColumns[0], axColumns[1], axColumns[2]);
}

void Tolva_Physics_Solver_ConeTwistConstraint::Solve(Tolva_Physics_Solver_ConeTwistConstraint& rxRow)
{
    using namespace Tolva_Physics_Solver_Local;
    Tolva_Physics_Solver_Body& rxA = *rxRow.m_pxBodyA;
    Tolva_Physics_Solver_Body& rxB = *rxRow.m_pxBodyB;
    const Tolva_AVector3 xVelocity = PointVelocity(rxA, rxRow.m_xRA) - PointVelocity(rxB, rxRow.m_xRB);
    const Tolva_AVector3 xC =
        rxRow.m_xLinearError * s_fLinearPositionCoefficient - xVelocity * s_fLinearVelocityCoefficient;
    const Tolva_AVector3 xLambda = rxRow.m_xInvPointMass.TransformByTranspose(xC);
    rxA.m_xAngularVelocity += rxRow.m_axAngularA[0] * xLambda.x + rxRow.m_axAngularA[1] * xLambda.y +
                              rxRow.m_axAngularA[2] * xLambda.z;
    rxB.m_xAngularVelocity -= rxRow.m_axAngularB[0] * xLambda.x + rxRow.m_axAngularB[1] * xLambda.y +
                              rxRow.m_axAngularB[2] * xLambda.z;
    for (unsigned int k = 0; k < 3; ++k)
    {
        if ((rxRow.m_ucFlags & (1u << k)) == 0)
            continue;
        Tolva_Physics_Solver_AngularRow& rxAngular = rxRow.m_axAngularRows[k];
        const Tolva_AVector3& rxAxis = rxRow.m_axAxes[k];
        const float fOld = rxAngular.m_fAccumulatedImpulse;
        const float fNew = std::max(
            0.0f, fOld + rxAngular.m_fEffectiveMass *
                             (s_fAngularPositionCoefficient * rxAngular.m_fError -
                              s_fAngularVelocityCoefficient * rxAxis.Dot(rxA.m_xAngularVelocity - rxB.m_xAngularVelocity)));
        rxAngular.m_fAccumulatedImpulse = fNew;
        const Tolva_AVector3 xImpulse = rxAxis * (fNew - fOld);
        rxA.m_xAngularVelocity += Apply(rxA.m_xWorldInvInertiaTensor, xImpulse);
        rxB.m_xAngularVelocity -= Apply(rxB.m_xWorldInvInertiaTensor, xImpulse);
    }
    rxA.m_xLinearVelocity += xLambda * rxA.m_fInvMass;
    rxB.m_xLinearVelocity -= xLambda * rxB.m_fInvMass;
}

void Tolva_Physics_Solver_SingleBodyConstraint::CalculateJacobians()
{
    using namespace Tolva_Physics_Solver_Local;
    Tolva_AVector3 axColumns[3];
    for (unsigned int k = 0; k < 3; ++k)
    {
        const Tolva_AVector3 xAxis = Axis(k);
        m_axAngular[k] = Apply(m_pxBody->m_xWorldInvInertiaTensor, m_xR.Cross(xAxis));
        axColumns[k] = xAxis * m_pxBody->m_fInvMass - m_xR.Cross(m_axAngular[k]);
    }
    m_xInvPointMass = InvertSymmetric(axColumns[0], axColumns[1], axColumns[2]);
}

void Tolva_Physics_Solver_SingleBodyConstraint::Solve(Tolva_Physics_Solver_SingleBodyConstraint& rxRow)
{
    using namespace Tolva_Physics_Solver_Local;
    Tolva_Physics_Solver_Body& rxBody = *rxRow.m_pxBody;
    for (unsigned int k = 0; k < 3; ++k)
    {
        if ((rxRow.m_ucFlags & (1u << k)) == 0)
            continue;
        Tolva_Physics_Solver_AngularRow& rxAngular = rxRow.m_axAngularRows[k];
        const Tolva_AVector3& rxAxis = rxRow.m_axAxes[k];
        const float fOld = rxAngular.m_fAccumulatedImpulse;
        float fNew = fOld + rxAngular.m_fEffectiveMass * (s_fAngularPositionCoefficient * rxAngular.m_fError -
                                                          s_fAngularVelocityCoefficient * rxAxis.Dot(rxBody.m_xAngularVelocity));
        const bool bTwoSided = k == SOLVER_AXIS_TWIST && (rxRow.m_ucFlags & ucFLAG_TWIST_TWO_SIDED) != 0;
        if (!bTwoSided)
            fNew = std::max(0.0f, fNew);
        rxAngular.m_fAccumulatedImpulse = fNew;
        rxBody.m_xAngularVelocity += Apply(rxBody.m_xWorldInvInertiaTensor, rxAxis * (fNew - fOld));
    }
    const Tolva_AVector3 xC = rxRow.m_xLinearError * s_fLinearPositionCoefficient +
                              PointVelocity(rxBody, rxRow.m_xR) * s_fLinearVelocityCoefficient;
    const Tolva_AVector3 xLambda = rxRow.m_xInvPointMass.TransformByTranspose(xC);
    rxBody.m_xLinearVelocity -= xLambda * rxBody.m_fInvMass;
    rxBody.m_xAngularVelocity -= rxRow.m_axAngular[0] * xLambda.x + rxRow.m_axAngular[1] * xLambda.y +
                                 rxRow.m_axAngular[2] * xLambda.z;
}

// --- The solve ---

uint32_t Tolva_Physics_Solver::Reference_SolveAllContacts(Tolva_Physics_Solver_Data* pxData)
{
    const uint32_t uPairs = pxData->GetNumPairingContacts();
    const uint32_t uSingles = pxData->GetNumSingleBodyContacts();
    const uint32_t uConeTwists = pxData->GetNumConeTwistConstraints();
    const uint32_t uSingleRows = pxData->GetNumSingleBodyConstraints();
    Tolva_Physics_Solver_Local::tl_uRefusedBodies = 0;
    if (uPairs + uSingles + uConeTwists + uSingleRows == 0)
        return 0;
    Tolva_Physics_Solver_PairingContact* pxPairs = pxData->GetPairingContacts();
    Tolva_Physics_Solver_SingleBodyContact* pxSingles = pxData->GetSingleBodyContacts();
    Tolva_Physics_Solver_ConeTwistConstraint* pxConeTwists = pxData->GetConeTwistConstraints();
    Tolva_Physics_Solver_SingleBodyConstraint* pxSingleRows = pxData->GetSingleBodyConstraints();

    for (uint32_t i = 0; i < uConeTwists; ++i)
        pxConeTwists[i].CalculateJacobians();
    for (uint32_t i = 0; i < uSingleRows; ++i)
        pxSingleRows[i].CalculateJacobians();
    Tolva_Physics_Solver_Local::PairOrder& rxOrder = Tolva_Physics_Solver_Local::tl_xPairOrder;
    const Tolva_Physics_Solver_Local::PairOrder* pxOrder =
        uPairs > 1 && Tolva_Physics_Solver_Local::BuildPairOrder(pxData, rxOrder) ? &rxOrder : nullptr;
#if defined(__SSE__)
    Tolva_Physics_Solver_Local::LaneGroups* pxLanes = nullptr;
#if defined(TOLVA_SOLVER_WIDE_LANES)
    Tolva_Physics_Solver_Local::WideLaneGroups* pxWideLanes = nullptr;
#endif
    if (pxOrder != nullptr && uPairs >= Tolva_Physics_Solver_Local::kuLanesFromPairs)
    {
#if defined(TOLVA_SOLVER_WIDE_LANES)
        if (UsesWideLanes())
        {
            pxWideLanes = &Tolva_Physics_Solver_Local::tl_xWideLanes;
            Tolva_Physics_Solver_Local::BuildWideLanes(pxPairs, *pxOrder, *pxWideLanes);
        }
        else
#endif
        {
            pxLanes = &Tolva_Physics_Solver_Local::tl_xPairLanes;
            Tolva_Physics_Solver_Local::BuildPairLanes(pxPairs, *pxOrder, *pxLanes);
        }
    }
    else
#endif
    {
        for (uint32_t i = 0; i < uPairs; ++i)
            Tolva_Physics_Solver_PairingContact::PrepareSolve(pxPairs[i]);
        Tolva_Physics_Solver_Local::PrepareRows(pxPairs, uPairs, Tolva_Physics_Solver_Local::tl_xPairRows);
    }
#if defined(TOLVA_SOLVER_WIDE_LANES)
    Tolva_Physics_Solver_Local::WideSingleGroups* pxWideSingles =
        UsesWideLanes() && Tolva_Physics_Solver_Local::BuildWideSingles(pxData, Tolva_Physics_Solver_Local::tl_xWideSingles)
            ? &Tolva_Physics_Solver_Local::tl_xWideSingles
            : nullptr;
#endif
    Tolva_Physics_Solver_Local::ListPositionContacts(pxPairs, uPairs, pxSingles, uSingles);
    const std::vector<uint32_t>& rxPositionPairs = Tolva_Physics_Solver_Local::tl_xPositionPairs;
    const std::vector<uint32_t>& rxPositionSingles = Tolva_Physics_Solver_Local::tl_xPositionSingles;

    for (unsigned int uIteration = 0; uIteration < uITERATIONS; ++uIteration)
    {
        for (uint32_t i = 0; i < uConeTwists; ++i)
            Tolva_Physics_Solver_ConeTwistConstraint::Solve(pxConeTwists[i]);
        for (uint32_t i = 0; i < uSingleRows; ++i)
            Tolva_Physics_Solver_SingleBodyConstraint::Solve(pxSingleRows[i]);
        // The contacts go forwards and backwards in turn: a sweep always in
        // one order leaves its residue on the same side of every contact,
        // step after step, and a pile creeps that way.
        const bool bBackwards = (uIteration & 1u) != 0;
#if defined(TOLVA_SOLVER_WIDE_LANES)
        if (pxWideLanes != nullptr)
            Tolva_Physics_Solver_Local::SolveWideLanes(*pxWideLanes, bBackwards);
        else
#endif
#if defined(__SSE__)
        if (pxLanes != nullptr)
            Tolva_Physics_Solver_Local::SolvePairsByLanes(*pxLanes, bBackwards);
        else
#endif
            Tolva_Physics_Solver_Local::SolvePairs(pxPairs, uPairs, pxOrder,
                                                   Tolva_Physics_Solver_Local::tl_xPairRows.data(), bBackwards);
#if defined(TOLVA_SOLVER_WIDE_LANES)
        if (pxWideSingles != nullptr)
            Tolva_Physics_Solver_Local::SolveWideSingles(*pxWideSingles, bBackwards);
        else
#endif
            Tolva_Physics_Solver_Local::SolveSingles(pxSingles, uSingles, bBackwards);
        for (const uint32_t i : rxPositionPairs)
            Tolva_Physics_Solver_PairingContact::Solve_Position(pxPairs[i]);
        for (const uint32_t i : rxPositionSingles)
            Tolva_Physics_Solver_SingleBodyContact::Solve_Position(pxSingles[i]);
    }

#if defined(__SSE__)
    if (pxLanes != nullptr)
        Tolva_Physics_Solver_Local::StorePairLanes(pxPairs, *pxLanes);
#endif
#if defined(TOLVA_SOLVER_WIDE_LANES)
    if (pxWideLanes != nullptr)
        Tolva_Physics_Solver_Local::StoreWideLanes(pxPairs, *pxWideLanes);
    if (pxWideSingles != nullptr)
        Tolva_Physics_Solver_Local::StoreWideSingles(pxSingles, *pxWideSingles);
#endif
    Tolva_Physics_Solver_Body* pxBodies = pxData->GetBodies();
    uint32_t uRefused = 0;
    for (uint32_t i = 0; i < pxData->GetNumBodies(); ++i)
        uRefused += pxBodies[i].WriteBack() ? 0u : 1u;
    Tolva_Physics_Solver_Local::tl_uRefusedBodies = uRefused;
    return uRefused;
}

void Tolva_Physics_Solver::SolveIsland(Tolva_Physics_Island* pxIsland)
{
    using namespace Tolva_Physics_Solver_Local;
    if (!IslandNeedsSolve(pxIsland))
        return;
    BlockLease xLease;
    xLease.Reserve(CalculateIslandNeed(pxIsland));
    Tolva_Physics_Solver_Data* pxData = xLease.Get();
    if (pxData == nullptr)
        return;
    pxData->Clear();

    if (pxIsland->GetWoken())
        for (Tolva_Physics_Island_BodyNode* pxNode = pxIsland->GetBodies(); pxNode; pxNode = pxNode->m_pxNext)
            pxNode->m_pxBody->WakeUp();

    // The pair tests start on the workers while the bodies go in.
    const bool bPrepared = Tolva_Physics_Pairing::PrepareIslandTests(pxIsland->GetPairings());
    // The block's arrays fill strictly in their order: bodies, pair
    // contacts, single-body contacts, cone-twist rows, single-body rows.
    const uint32_t uIslandBodies = AddIslandBodies(pxData, pxIsland);
    const uint32_t uFirstRagdollBody = pxData->GetNumBodies();
    ForEachAdmittedRagdoll(pxData, pxIsland, uFirstRagdollBody,
                           [&](Tolva_Physics_Ragdoll* pxRagdoll, Tolva_Physics_Solver_Body* pxFirst) {
                               AddRagdollBodies(pxData, pxRagdoll, pxFirst);
                           });
    if (bPrepared)
        Tolva_Physics_Pairing::SetIslandSolverBodiesReady(pxData);
    // (A thread waiting inside the Updates may solve another island itself.)
    Tolva_Physics_Island* const pxOuterIsland = Tolva_Physics_Pairing::SetUpdatingIsland(pxIsland);
    AddPairContacts(pxData, pxIsland, bPrepared);
    Tolva_Physics_Pairing::SetUpdatingIsland(pxOuterIsland);
    ForEachAdmittedRagdoll(pxData, pxIsland, uFirstRagdollBody,
                           [&](Tolva_Physics_Ragdoll* pxRagdoll, Tolva_Physics_Solver_Body* pxFirst) {
                               AddRagdollEnvironmentContacts(pxData, pxRagdoll, pxFirst, true);
                           });
    AddBodyEnvironmentContacts(pxData, pxIsland, uIslandBodies);
    ForEachAdmittedRagdoll(pxData, pxIsland, uFirstRagdollBody,
                           [&](Tolva_Physics_Ragdoll* pxRagdoll, Tolva_Physics_Solver_Body* pxFirst) {
                               AddRagdollJoints(pxData, pxRagdoll, pxFirst, true);
                           });
    AddTwoBodyConstraintRows(pxData, pxIsland);
    AddOneBodyConstraintRows(pxData, pxIsland);
    ForEachAdmittedRagdoll(pxData, pxIsland, uFirstRagdollBody,
                           [&](Tolva_Physics_Ragdoll* pxRagdoll, Tolva_Physics_Solver_Body* pxFirst) {
                               AddRagdollConstraints(pxData, pxRagdoll, pxFirst);
                           });

    pxData->CopyConeTwistCoefficients();
    pxData->SetRagdollOnly(false);
    Tolva_Physics_StepTimes::NoteIslandSetUpEnd();
    if (SolveBlock(pxData) != 0)
        FreezeRefusedBodies(pxIsland, pxData, uIslandBodies);
}

void Tolva_Physics_Solver::SolveRagdoll(Tolva_Physics_Ragdoll* pxRagdoll)
{
    using namespace Tolva_Physics_Solver_Local;
    if (pxRagdoll == nullptr)
        return;
    BlockLease xLease;
    Tolva_Physics_Solver_Data* pxData = xLease.Get();
    if (pxData == nullptr)
        return;
    pxData->Clear();
    RagdollWalk xWalk(pxData, 0);
    Tolva_Physics_Solver_Body* pxFirst = xWalk.Admit(g_pxNeighbours->GetNumCollisionObjects(pxRagdoll));
    if (pxFirst == nullptr)
        return;
    AddRagdollBodies(pxData, pxRagdoll, pxFirst);
    AddRagdollEnvironmentContacts(pxData, pxRagdoll, pxFirst, true);
    // By itself a ragdoll's rows are bounded by its own joints: only its
    // environment contacts are held to three quarters.
    AddRagdollJoints(pxData, pxRagdoll, pxFirst, false);
    AddRagdollConstraints(pxData, pxRagdoll, pxFirst);
    pxData->SetRagdollOnly(true);
    if (SolveBlock(pxData) != 0)
        StopRefusedObjects(pxData, 0);
}

// --- Life cycle ---

void Tolva_Physics_Solver::Neighbours::TestForNewContacts(Tolva_Physics_RigidBodyInstance& rxBody)
{
    Tolva_Physics_Solver_Local::CallTestForNewContacts(rxBody);
}

void Tolva_Physics_Solver::Neighbours::RelaxPositionConstraints(Tolva_Physics_RigidBodyInstance& rxBody)
{
    Tolva_Physics_Solver_Local::CallRelaxPositionConstraints(rxBody);
}

void Tolva_Physics_Solver::SetNeighbours(Neighbours* pxNeighbours)
{
    Tolva_Physics_Solver_Local::g_pxNeighbours =
        pxNeighbours ? pxNeighbours : &Tolva_Physics_Solver_Local::g_xDefaultNeighbours;
}

Tolva_Physics_Solver::Neighbours& Tolva_Physics_Solver::GetNeighbours() { return *Tolva_Physics_Solver_Local::g_pxNeighbours; }

void Tolva_Physics_Solver::Initialise()
{
    Tolva_Physics_Solver_Local::g_uBlocksLife.fetch_add(1, std::memory_order_relaxed);
    Platform_Initialise();
}
void Tolva_Physics_Solver::Shutdown()
{
    Tolva_Physics_Solver_Local::g_uBlocksLife.fetch_add(1, std::memory_order_relaxed);
    Platform_Shutdown();
}
void Tolva_Physics_Solver::Begin() { Platform_Begin(); }
void Tolva_Physics_Solver::End() { Platform_End(); }
void Tolva_Physics_Solver::BeginFrame() { Platform_BeginFrame(); }
void Tolva_Physics_Solver::EndFrame() { Platform_EndFrame(); }
