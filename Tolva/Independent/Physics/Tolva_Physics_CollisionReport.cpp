/*
 * Records what each rigid body hit during a physics step and keeps the body lists that broadphase
 * and actor-movement queries pick from. A hit first sets flags on the body atomically; if the body
 * asked for reports, a record from a shared pool is then linked into its own list under a lock
 * chosen by the body's address. An environment hit may also post one collision-effect report per
 * flush. Sorting, emptying and refilling the lists take no lock, so they belong outside the tasks
 * that add reports.
 */
#include "Tolva/Independent/Physics/Tolva_Physics_CollisionReport.h"

#include "Tolva/Independent/Collections/Tolva_Collection_Vector.h"
#include "Tolva/Independent/Physics/Tolva_Physics_CollisionFX_Report.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Environment.h"
#include "Tolva/Independent/Physics/Tolva_Physics_NodePool.h"
#include "Tolva/Independent/Physics/Tolva_Physics_RigidBodyInstance.h"
#include "Tolva/Independent/Physics/Tolva_Physics_System.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>

namespace Tolva_Physics_CollisionReport_Local
{
namespace
{
constexpr unsigned int uREPORTS_PER_BLOCK = 64;

// Capacities the lists start with; the two unions hold the other two of
// their family.
constexpr unsigned int uSAM_ACTORS_ONLY_CACHE_CAPACITY = 256;
constexpr unsigned int uSAM_DYNAMICS_ONLY_CACHE_CAPACITY = 256;
// FillPartialLists puts a body in at most one single list of a family and, if so, in the union
// too, so the sum is enough: 256 + 256 = 512 here, 256 + 1024 = 1280 below.
constexpr unsigned int uSAM_ACTORS_AND_DYNAMICS_CACHE_CAPACITY =
    uSAM_ACTORS_ONLY_CACHE_CAPACITY + uSAM_DYNAMICS_ONLY_CACHE_CAPACITY;
constexpr unsigned int uIDB_ACTORS_ONLY_CACHE_CAPACITY = 256;
constexpr unsigned int uIDB_DYNAMICS_ONLY_CACHE_CAPACITY = 1024;
constexpr unsigned int uIDB_ACTORS_AND_DYNAMICS_CACHE_CAPACITY =
    uIDB_ACTORS_ONLY_CACHE_CAPACITY + uIDB_DYNAMICS_ONLY_CACHE_CAPACITY;

// A body's lists are written by whichever task reports a hit on it (an actor
// reports into the body it touched): one lock of this table per body guards
// the duplicate test and the insertion together.
constexpr std::size_t uLIST_LOCKS = 64;
std::mutex g_axListLocks[uLIST_LOCKS];

// Dividing by the alignment drops address bits that are zero for every body, which would otherwise
// leave part of the table unused. With an alignment of 16, addresses 0x1000 and 0x1010 give locks
// 0 and 1. Two bodies may share a lock; that costs waiting but not correctness, since the adding
// methods hold one list lock at a time.
std::mutex& ListLockOf(const Tolva_Physics_RigidBodyInstance* pxBody)
{
    return g_axListLocks[(reinterpret_cast<std::uintptr_t>(pxBody) / alignof(Tolva_Physics_RigidBodyInstance)) %
                         uLIST_LOCKS];
}

struct PartialLists
{
    Tolva_Physics_RigidBodyInstance::PartialList xStandardActorMovement_ActorsAndDynamics;
    Tolva_Physics_RigidBodyInstance::PartialList xStandardActorMovement_ActorsOnly;
    Tolva_Physics_RigidBodyInstance::PartialList xStandardActorMovement_DynamicsOnly;
    Tolva_Physics_RigidBodyInstance::PartialList xInvalidDynamicBroadphase_ActorsAndDynamics;
    Tolva_Physics_RigidBodyInstance::PartialList xInvalidDynamicBroadphase_ActorsOnly;
    Tolva_Physics_RigidBodyInstance::PartialList xInvalidDynamicBroadphase_DynamicsOnly;

    PartialLists()
    {
        // A failed reservation leaves the list to grow on its first append.
        (void)xStandardActorMovement_ActorsAndDynamics.Reserve(uSAM_ACTORS_AND_DYNAMICS_CACHE_CAPACITY);
        (void)xStandardActorMovement_ActorsOnly.Reserve(uSAM_ACTORS_ONLY_CACHE_CAPACITY);
        (void)xStandardActorMovement_DynamicsOnly.Reserve(uSAM_DYNAMICS_ONLY_CACHE_CAPACITY);
        (void)xInvalidDynamicBroadphase_ActorsAndDynamics.Reserve(uIDB_ACTORS_AND_DYNAMICS_CACHE_CAPACITY);
        (void)xInvalidDynamicBroadphase_ActorsOnly.Reserve(uIDB_ACTORS_ONLY_CACHE_CAPACITY);
        (void)xInvalidDynamicBroadphase_DynamicsOnly.Reserve(uIDB_DYNAMICS_ONLY_CACHE_CAPACITY);
    }
};

// Built on first use, so the reservations are made once. Clearing and filling work on these same
// objects, and references handed out by the getters see the new contents.
PartialLists& GetPartialLists()
{
    static PartialLists ls_xLists;
    return ls_xLists;
}

// Gives a strict order, as SortList needs. AddObjectCollisionReport keeps one record per handle,
// so the tag decides only if a list ever holds a handle twice.
bool ObjectReportPrecedes(const Tolva_Physics_ObjectCollisionReport& rxA, const Tolva_Physics_ObjectCollisionReport& rxB)
{
    if (rxA.iHandle != rxB.iHandle)
        return rxA.iHandle < rxB.iHandle;
    return rxA.uTag < rxB.uTag;
}

bool EnvironmentReportPrecedes(const Tolva_Physics_EnvironmentCollisionReport& rxA,
                               const Tolva_Physics_EnvironmentCollisionReport& rxB)
{
    return rxA.uFaceIndex < rxB.uFaceIndex;
}

// Insertion sort of a short singly linked list (stable).
template <class Report, class Precedes>
void SortList(Report*& rpxHead, Precedes pfnPrecedes)
{
    // Takes records off the input one at a time and links each into pxSorted; nothing is allocated
    // or copied. Input in descending order needs one comparison per record, while ascending input
    // walks the whole sorted part each time, so the cost grows with the square of the length.
    Report* pxSorted = nullptr;
    while (Report* const pxReport = rpxHead)
    {
        rpxHead = pxReport->pxNext;
        // Holding the address of a link rather than a record makes insertion at the head the same
        // as anywhere else. Equal records are stepped over, which keeps their order: 5a, 2, 5b
        // becomes 2, 5a, 5b.
        Report** ppxLink = &pxSorted;
        while (*ppxLink && !pfnPrecedes(*pxReport, **ppxLink))
            ppxLink = &(*ppxLink)->pxNext;
        pxReport->pxNext = *ppxLink;
        *ppxLink = pxReport;
    }
    rpxHead = pxSorted;
}

const Tolva_Physics_RigidBodyInstance::PartialList& PickList(bool bActors, bool bDynamics,
                                                              const Tolva_Physics_RigidBodyInstance::PartialList& rxBoth,
                                                              const Tolva_Physics_RigidBodyInstance::PartialList& rxActors,
                                                              const Tolva_Physics_RigidBodyInstance::PartialList& rxDynamics)
{
    // Asking for neither kind gives the union as well, the same as asking for both; only a request
    // for exactly one kind narrows the list.
    if (bActors == bDynamics)
        return rxBoth;
    return bActors ? rxActors : rxDynamics;
}

void Append(Tolva_Physics_RigidBodyInstance::PartialList& rxList, Tolva_Physics_RigidBodyInstance* pxBody)
{
    // A list that cannot grow misses the body; the queries then miss it too,
    // which beats losing the whole frame.
    (void)rxList.PushBack(pxBody);
}
} // namespace
} // namespace Tolva_Physics_CollisionReport_Local

Tolva_Physics_NodePool& Tolva_Physics_CollisionReport::GetObjectReportPool()
{
    static Tolva_Physics_NodePool ls_xPool(Tolva_Physics_CollisionReport_Local::uREPORTS_PER_BLOCK,
                                           sizeof(Tolva_Physics_ObjectCollisionReport));
    return ls_xPool;
}

Tolva_Physics_NodePool& Tolva_Physics_CollisionReport::GetEnvironmentReportPool()
{
    static Tolva_Physics_NodePool ls_xPool(Tolva_Physics_CollisionReport_Local::uREPORTS_PER_BLOCK,
                                           sizeof(Tolva_Physics_EnvironmentCollisionReport));
    return ls_xPool;
}

uint32_t Tolva_Physics_EnvironmentCollisionReport::GetPolyFlags() const
{
    // Looked up at each call, not stored in the record, so the answer follows the environment as
    // it is when asked.
    return Tolva_Physics_Environment::GetFaceFlags(uFaceIndex);
}

// ---------------------------------------------------------------------------
// The body's side.

uint32_t Tolva_Physics_RigidBodyInstance::OrFlags(uint32_t uFlags)
{
    // A body in contact reports every step: its bits are mostly set
    // already, and a locked update of a line the other tasks read is paid
    // only when one is missing (the update gives back the word it left).
    const uint32_t uBefore = LoadFlags();
    if ((uBefore & uFlags) == uFlags)
        return uBefore;
    // fetch_or returns the word from before the update, so the new bits are added to the result:
    // 0x1 before and 0x6 asked gives 0x7.
    return std::atomic_ref<uint32_t>(m_uFlags).fetch_or(uFlags, std::memory_order_acq_rel) | uFlags;
}

uint32_t Tolva_Physics_RigidBodyInstance::LoadFlags() const
{
    return std::atomic_ref<const uint32_t>(m_uFlags).load(std::memory_order_acquire);
}

// Marks the hit first, so the flags are set even when no record follows. Null can mean that the
// body does not report, is static, got no other body, already has a record for that handle, or
// that the pool is exhausted; callers cannot tell these apart.
Tolva_Physics_ObjectCollisionReport*
Tolva_Physics_RigidBodyInstance::AddObjectCollisionReport(const Tolva_Physics_RigidBodyInstance* pxOther,
                                                          unsigned int uTag)
{
    const uint32_t uFlags = OrFlags(uFLAG_HAS_HIT_SOMETHING | uFLAG_HAS_HIT_OBJECT);
    // A single comparison tests two things: the report bit must be set and the static bit clear.
    if ((uFlags & (uFLAG_REPORT_OBJECT_COLLISIONS | uFLAG_STATIC)) != uFLAG_REPORT_OBJECT_COLLISIONS || !pxOther)
        return nullptr;
    const int iOther = pxOther->GetHandle();
    // Held from the search to the linking below. Were it released in between, two tasks could both
    // miss the handle and add it twice. The pool is called with this lock held, so pool code must
    // not come back for a list lock.
    const std::lock_guard<std::mutex> xLock(Tolva_Physics_CollisionReport_Local::ListLockOf(this));
    for (const Tolva_Physics_ObjectCollisionReport* pxReport = m_pxObjectCollisionReports; pxReport;
         pxReport = pxReport->pxNext)
        if (pxReport->iHandle == iOther)
            return nullptr;
    auto* const pxReport =
        static_cast<Tolva_Physics_ObjectCollisionReport*>(Tolva_Physics_CollisionReport::GetObjectReportPool().Allocate());
    if (!pxReport)
        return nullptr;
    // The block is only cast, no constructor runs, so each field has to be assigned here,
    // including any added later.
    pxReport->iHandle = iOther;
    pxReport->uAssociatedEntityGuid = pxOther->GetAssociatedEntityGuid();
    pxReport->uTag = uTag;
    pxReport->pxNext = m_pxObjectCollisionReports;
    m_pxObjectCollisionReports = pxReport;
    return pxReport;
}

// Serves two independent requests from one hit: a collision effect, at most one per flush, and a
// record in the body's list, one per face. A body may ask for either, both or neither, and a
// static body gets neither.
void Tolva_Physics_RigidBodyInstance::AddEnvironmentCollisionReport(unsigned int uFace, const Tolva_AVector3& rxNormal,
                                                                    const Tolva_AVector3& rxPosition)
{
    const uint32_t uFlags = OrFlags(uFLAG_HAS_HIT_SOMETHING);
    // A cheap early test on the word already loaded; the effect mark may still be set by another
    // task after it, so the exchange below has the final say.
    if ((uFlags & (uFLAG_REPORT_ENVIRONMENT_EFFECTS | uFLAG_STATIC | uFLAG_ENVIRONMENT_EFFECT_REPORTED)) ==
        uFLAG_REPORT_ENVIRONMENT_EFFECTS)
    {
        // Whoever sets the mark first posts the effect: one per flush, also
        // when two tasks report at once.
        const uint32_t uBefore =
            std::atomic_ref<uint32_t>(m_uFlags).fetch_or(uFLAG_ENVIRONMENT_EFFECT_REPORTED, std::memory_order_acq_rel);
        // If two tasks get this far together, the first fetch_or returns a word without the mark
        // and posts; the second finds the mark and does not.
        if (!(uBefore & uFLAG_ENVIRONMENT_EFFECT_REPORTED))
        {
            // Per second; an actor's last move spans every step it took this
            // frame. A step length or step count that is not positive leaves
            // the move as it is rather than dividing by it.
            Tolva_AVector3 xVelocity = m_xState.m_xCentreOfMass - m_xState.m_xPreviousCentreOfMass;
            // A move of 0.1 in a step of 0.02 gives a velocity of 5; for an actor whose move
            // spanned 2 steps the second division brings it to 2.5.
            const float fStep = Tolva_Physics_System::GetPhysicsTime();
            if (fStep > 0.0f)
                xVelocity = xVelocity * (1.0f / fStep);
            const float fActorSteps = Tolva_Physics_System::GetActorTimeDelta();
            if ((uFlags & uFLAG_ACTOR) && fActorSteps > 0.0f)
                xVelocity = xVelocity * (1.0f / fActorSteps);
            // The mark stays set when the pool is exhausted: one attempt per flush.
            Tolva_Physics_CollisionFX_Report_System::AddReport(rxPosition, xVelocity, rxNormal, m_uAssociatedEntityGuid,
                                                               m_iHandle, uFace);
        }
    }
    // Tests the word returned by OrFlags, so posting the effect or not has no bearing on whether a
    // record is added.
    if ((uFlags & (uFLAG_REPORT_ENVIRONMENT_COLLISIONS | uFLAG_STATIC)) != uFLAG_REPORT_ENVIRONMENT_COLLISIONS)
        return;
    const std::lock_guard<std::mutex> xLock(Tolva_Physics_CollisionReport_Local::ListLockOf(this));
    // A face already listed keeps its first record and normal; the cost grows with the number of
    // faces the body touches.
    for (const Tolva_Physics_EnvironmentCollisionReport* pxReport = m_pxEnvironmentCollisionReports; pxReport;
         pxReport = pxReport->pxNext)
        if (pxReport->uFaceIndex == uFace)
            return;
    auto* const pxReport = static_cast<Tolva_Physics_EnvironmentCollisionReport*>(
        Tolva_Physics_CollisionReport::GetEnvironmentReportPool().Allocate());
    if (!pxReport)
        return;
    pxReport->xNormal = rxNormal;
    pxReport->uFaceIndex = uFace;
    pxReport->pxNext = m_pxEnvironmentCollisionReports;
    m_pxEnvironmentCollisionReports = pxReport;
}

// Only forgets the records; the memory belongs to the pools and comes back through
// ResetAllCollisionReports. Clearing the mark lets the body post an effect again. The hit flags
// set by OrFlags stay as they are.
void Tolva_Physics_RigidBodyInstance::EmptyCollisionReportLists()
{
    m_pxObjectCollisionReports = nullptr;
    m_pxEnvironmentCollisionReports = nullptr;
    // A plain read and write, not an atomic one: a bit set by a task at the same moment could be
    // lost, so no reports may be arriving.
    m_uFlags &= ~uFLAG_ENVIRONMENT_EFFECT_REPORTED;
}

// Relinks both lists in place without the list lock, so nobody may be adding to or reading them
// meanwhile.
void Tolva_Physics_RigidBodyInstance::SortCollisionReports()
{
    using namespace Tolva_Physics_CollisionReport_Local;
    SortList(m_pxObjectCollisionReports, &ObjectReportPrecedes);
    SortList(m_pxEnvironmentCollisionReports, &EnvironmentReportPrecedes);
}

// Covers the dynamic and the externally controlled bodies. Static bodies get no records from the
// adding methods and so have nothing to sort.
void Tolva_Physics_RigidBodyInstance::SortAllCollisionReports()
{
    for (Tolva_Physics_RigidBodyInstance* pxBody = s_pxDynamicList; pxBody; pxBody = pxBody->m_pxNext)
        pxBody->SortCollisionReports();
    for (Tolva_Physics_RigidBodyInstance* pxBody = s_pxExternallyControlledList; pxBody; pxBody = pxBody->m_pxNext)
        pxBody->SortCollisionReports();
}

// Takes back the records of all bodies at once but does not touch the bodies' list heads. Those
// must be emptied with EmptyCollisionReportLists before anyone walks them or adds to them again,
// or they would lead into reused memory.
void Tolva_Physics_RigidBodyInstance::ResetAllCollisionReports()
{
    Tolva_Physics_CollisionReport::GetObjectReportPool().ForceReset();
    Tolva_Physics_CollisionReport::GetEnvironmentReportPool().ForceReset();
}

const Tolva_Physics_RigidBodyInstance::PartialList&
Tolva_Physics_RigidBodyInstance::GetPartialList_StandardActorMovement(bool bActors, bool bDynamics)
{
    const Tolva_Physics_CollisionReport_Local::PartialLists& rxLists = Tolva_Physics_CollisionReport_Local::GetPartialLists();
    return Tolva_Physics_CollisionReport_Local::PickList(bActors, bDynamics, rxLists.xStandardActorMovement_ActorsAndDynamics,
                                                         rxLists.xStandardActorMovement_ActorsOnly,
                                                         rxLists.xStandardActorMovement_DynamicsOnly);
}

const Tolva_Physics_RigidBodyInstance::PartialList&
Tolva_Physics_RigidBodyInstance::GetPartialList_InvalidDynamicBroadphase(bool bActors, bool bDynamics)
{
    const Tolva_Physics_CollisionReport_Local::PartialLists& rxLists = Tolva_Physics_CollisionReport_Local::GetPartialLists();
    return Tolva_Physics_CollisionReport_Local::PickList(bActors, bDynamics, rxLists.xInvalidDynamicBroadphase_ActorsAndDynamics,
                                                         rxLists.xInvalidDynamicBroadphase_ActorsOnly,
                                                         rxLists.xInvalidDynamicBroadphase_DynamicsOnly);
}

void Tolva_Physics_RigidBodyInstance::EmptyPartialLists()
{
    Tolva_Physics_CollisionReport_Local::PartialLists& rxLists = Tolva_Physics_CollisionReport_Local::GetPartialLists();
    rxLists.xStandardActorMovement_ActorsAndDynamics.Clear();
    rxLists.xStandardActorMovement_ActorsOnly.Clear();
    rxLists.xStandardActorMovement_DynamicsOnly.Clear();
    rxLists.xInvalidDynamicBroadphase_ActorsAndDynamics.Clear();
    rxLists.xInvalidDynamicBroadphase_ActorsOnly.Clear();
    rxLists.xInvalidDynamicBroadphase_DynamicsOnly.Clear();
}

// Rebuilds both families from the dynamic list, in that list's order; externally controlled bodies
// are not entered. The result is a snapshot: a body whose flags change later stays where it was
// until the next fill.
void Tolva_Physics_RigidBodyInstance::FillPartialLists()
{
    using namespace Tolva_Physics_CollisionReport_Local;
    // Without this each call would add the same bodies again.
    EmptyPartialLists();
    PartialLists& rxLists = GetPartialLists();
    for (Tolva_Physics_RigidBodyInstance* pxBody = s_pxDynamicList; pxBody; pxBody = pxBody->m_pxNext)
    {
        // Read without an atomic load, so no task may be changing flags during the fill.
        const uint32_t uFlags = pxBody->m_uFlags;
        if (uFlags & (uFLAG_IGNORE | uFLAG_IGNORES_DYNAMIC_BODIES))
            continue;
        // Being an actor wins over uFLAG_ACTORS_DO_NOT_PUSH. A body with neither flag skips the
        // union too, so the union stays exactly the sum of the two single lists.
        if (uFlags & uFLAG_ACTOR)
            Append(rxLists.xStandardActorMovement_ActorsOnly, pxBody);
        else if (uFlags & uFLAG_ACTORS_DO_NOT_PUSH)
            Append(rxLists.xStandardActorMovement_DynamicsOnly, pxBody);
        else
            continue;
        Append(rxLists.xStandardActorMovement_ActorsAndDynamics, pxBody);
    }
    // The second family is wider, as only uFLAG_IGNORE keeps a body out. An actor that ignores
    // dynamic bodies is missing from the lists above but present here, and so is a plain body
    // without uFLAG_ACTORS_DO_NOT_PUSH.
    for (Tolva_Physics_RigidBodyInstance* pxBody = s_pxDynamicList; pxBody; pxBody = pxBody->m_pxNext)
    {
        const uint32_t uFlags = pxBody->m_uFlags;
        if (uFlags & uFLAG_IGNORE)
            continue;
        Append((uFlags & uFLAG_ACTOR) ? rxLists.xInvalidDynamicBroadphase_ActorsOnly
                                      : rxLists.xInvalidDynamicBroadphase_DynamicsOnly,
               pxBody);
        Append(rxLists.xInvalidDynamicBroadphase_ActorsAndDynamics, pxBody);
    }
}
