/*
 * Keeps ragdolls in one handle pool and their descriptions in a map by name hash, and drives them
 * through a physics step. A step runs in three calls: the trigger lists ragdolls and submits a
 * task, the finish waits for that task and empties the list, and the broad phase pass then enters
 * the ragdolls and gives them islands. The broad phase's reports come back here through its
 * Neighbours class and merge or fill islands, which the solver later reads through its own
 * Neighbours functions at the end. The pool is shared under a recursive lock; the update list is
 * not locked and relies on the order trigger, workers, finish. Access to animations goes through
 * one replaceable Neighbours object.
 */
#include "Tolva/Independent/Physics/Tolva_Physics_Ragdoll_System.h"

#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Animation/Tolva_AnimationAttachment.h"
#include "Tolva/Independent/Animation/Tolva_AnimationController_Group.h"
#include "Tolva/Independent/Animation/Tolva_Hierarchy_Tween.h"
#include "Tolva/Independent/Animation/Tolva_Hierarchy_Skin.h"
#include "Tolva/Independent/Collections/Tolva_TrackingHandlePool.h"
#include "Tolva/Independent/Core/Threads/Tolva_Task.h"
#include "Tolva/Independent/Core/Threads/Tolva_Task_System.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_String.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Broadphase_System.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Island.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Ragdoll.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Ragdoll_Description.h"
#include "Tolva/Independent/Physics/Tolva_Physics_RigidBodyInstance.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Solver.h"
#include "Tolva/Independent/Physics/Tolva_Physics_System.h"

#include <map>
#include <memory>
#include <mutex>
#include <new>

namespace Tolva_Physics_Ragdoll_System_Local
{
namespace
{
// Owns the descriptions by name hash. The map holds pointers, so an address handed out stays good
// while other entries come and go, until Shutdown clears the map.
std::map<unsigned int, std::unique_ptr<Tolva_Physics_Ragdoll_Description>> g_xRagdollDescriptionTree;

// Creation and destruction may come from game threads while the physics
// thread walks the pool between steps: every use of the pool takes the lock.
std::recursive_mutex g_xPoolLock;
// The lock above is recursive because Traverse calls ragdoll code while it is held: a callback
// that looks up a ragdoll or handle on the same thread would deadlock on a plain mutex.
Tolva_TrackingHandlePool<Tolva_Physics_Ragdoll> g_xRagdollPool(Tolva_Physics_Ragdoll_System::kuBlockSize);

// Made by the first trigger that has work, then reused with a new total in later steps, so one
// step's run must be finished before the next trigger.
std::unique_ptr<Tolva_Task_Array> g_pxRagdollUpdateTask;
// Raw pointers into the pool, filled by the trigger and read by the workers without the lock. A
// listed ragdoll must therefore stay alive until FinishRagdollUpdate returns.
Tolva_Physics_Ragdoll* g_apxRagdollUpdateList[Tolva_Physics_Ragdoll_System::kuMaxRagdollsInUpdateList];
unsigned int g_uRagdollsInUpdateList = 0;
// Counts just the ragdolls past the end of a full list. The fallback that runs the listed ones
// without a task does not add to it.
unsigned int g_uRagdollsUpdatedInline = 0;

// Must stay defined before the pointer below, which starts out at it, so that GetNeighbours has an
// object to return even if SetNeighbours is never called.
Tolva_Physics_Ragdoll_System::Neighbours g_xDefaultNeighbours;
Tolva_Physics_Ragdoll_System::Neighbours* g_pxNeighbours = &g_xDefaultNeighbours;

// Initialise stores this in the island class's function pointer, which lets island code change a
// ragdoll's island without knowing the ragdoll type.
void SetRagdollIsland(Tolva_Physics_Ragdoll* pxRagdoll, Tolva_Physics_Island* pxIsland) { pxRagdoll->SetIsland(pxIsland); }

// Membership is held on both sides: the node in the island's sorted list and the island pointer in
// the ragdoll. Both change here together; with one missing, the solver's list and GetIsland would
// disagree.
void JoinIsland(Tolva_Physics_Island* pxIsland, Tolva_Physics_Ragdoll* pxRagdoll)
{
    // The insertion is sorted by the ragdoll's island key, so the order in the list follows the
    // key and not the order in which reports arrive.
    Tolva_Physics_Island::AddNodeSorted(pxRagdoll, pxRagdoll->GetIslandKey(), pxIsland->GetRagdolls());
    pxRagdoll->SetIsland(pxIsland);
}

// Every ragdoll shut down and its handle returned, then the blocks freed.
void ReleaseRagdolls()
{
    std::lock_guard<std::recursive_mutex> xLock(g_xPoolLock);
    // Shutdown has to run while the handles are still live, since Reset takes the storage away
    // from under the ragdolls.
    g_xRagdollPool.Traverse([](Tolva_Physics_Ragdoll& rxRagdoll) { rxRagdoll.Shutdown(); });
    g_xRagdollPool.Reset();
    // The listed pointers went with the pool, so the count drops to zero and a later finish finds
    // nothing to wait for.
    g_uRagdollsInUpdateList = 0;
}
} // namespace
} // namespace Tolva_Physics_Ragdoll_System_Local

// Runs on the worker pool, one call per index of the task. Different indices reach different
// ragdolls, so the calls share no list entry; what they do share is the list and its count, which
// are not written while the task runs.
void Tolva_RagdollWorkerThread(unsigned int uIndex, unsigned int, unsigned int, void*)
{
    using namespace Tolva_Physics_Ragdoll_System_Local;
    // An index past the listed count is ignored. With 3 ragdolls listed, indices 0 to 2 do work
    // and 3 would return at once.
    if (uIndex < g_uRagdollsInUpdateList)
        g_apxRagdollUpdateList[uIndex]->ThreadedUpdate();
}

// --- Animation neighbours ---

int Tolva_Physics_Ragdoll_System::Neighbours::GetSkinBoneCount(Tolva_Animation* pxAnimation)
{
    // The value -1 keeps "no skin" apart from a skin with zero bones; CreateRagdoll turns away a
    // negative count before it compares numbers.
    return pxAnimation->GetSkin() ? static_cast<int>(pxAnimation->GetBoneCount()) : -1;
}

// Hands out pointers into the root group's tween store, not a copy, so what is written through
// them changes the store itself. They hold only as long as the store does. On false, rxData is
// left as the caller passed it.
bool Tolva_Physics_Ragdoll_System::Neighbours::GetBoneData(Tolva_Animation* pxAnimation, BoneData& rxData)
{
    // These checks guard the cast and the shared flag word below. If the store's bone grew or its
    // status bits moved, the records would be read at wrong offsets, so the build stops instead.
    static_assert(sizeof(BoneRecord) == sizeof(Tolva_Hierarchy_TweenStore_BoneData), "a record is a tween store bone");
    static_assert(Tolva_Hierarchy_Tween::STATUS_WORLD_SPACE == kusBONES_IN_WORLD_SPACE &&
                      Tolva_Hierarchy_Tween::STATUS_COUNT_MASK == kusBONE_COUNT_MASK,
                  "the store's status word is the flag word");
    Tolva_AnimationController_Group* const pxRoot = pxAnimation ? pxAnimation->GetControllerData().GetRootGroup() : nullptr;
    Tolva_Hierarchy_Tween* const pxStore = pxRoot ? pxRoot->GetTweenStore() : nullptr;
    if (!pxStore || !pxStore->GetBoneData() || pxStore->GetNumBones() == 0)
        return false;
    rxData.m_pusFlags = pxStore->GetStatusWord();
    rxData.m_pxRecords = reinterpret_cast<BoneRecord*>(pxStore->GetBoneData());
    // The store offers no set of written bones here, which null and zero words tell the caller;
    // code that marks bones has to test for it.
    rxData.m_puWrittenBones = nullptr;
    rxData.m_uWrittenBoneWords = 0;
    return true;
}

int Tolva_Physics_Ragdoll_System::Neighbours::GetBoneParent(Tolva_Animation* pxAnimation, unsigned int uBone)
{
    Tolva_Hierarchy_Skin const* const pxSkin = pxAnimation->GetSkin();
    return pxSkin ? pxSkin->GetParentBoneIndex(static_cast<int>(uBone)) : -1;
}

Tolva_Vector_3 Tolva_Physics_Ragdoll_System::Neighbours::GetPosition(Tolva_Animation* pxAnimation)
{
    return pxAnimation->GetPosition();
}

Tolva_Matrix_3x3 Tolva_Physics_Ragdoll_System::Neighbours::GetOrientation(Tolva_Animation* pxAnimation)
{
    return pxAnimation->GetOrientation();
}

// The order matters: timers move first, then the bones are evaluated at the new time, and
// velocities come last because they are taken from the updated bones. With fAdvance 0 the same
// three calls run without moving time on.
void Tolva_Physics_Ragdoll_System::Neighbours::UpdatePose(Tolva_Animation* pxAnimation, float fAdvance)
{
    pxAnimation->UpdateTimers(fAdvance, true);
    pxAnimation->UpdateBones(Tolva_Animation_ControllerData::LOD_ALL);
    pxAnimation->GetControllerData().UpdateVelocities(pxAnimation);
}

// Takes the bone and its parent in one common space and expresses the first in the frame of the
// second. If the bone cannot be located, the outputs keep the default values set at the start, so
// they never hold leftovers from the caller.
void Tolva_Physics_Ragdoll_System::Neighbours::GetParentRelativeBone(Tolva_Animation* pxAnimation, unsigned int uBone,
                                                                     Tolva_Matrix_3x3& rxMatrix,
                                                                     Tolva_Vector_3& rxPosition)
{
    rxMatrix = Tolva_Matrix_3x3();
    rxPosition = Tolva_Vector_3();
    Tolva_Vector_3 xBone;
    Tolva_Matrix_3x3 xBoneOrientation;
    if (!pxAnimation->GetBoneLocation(static_cast<int>(uBone), &xBone, &xBoneOrientation, false))
        return;
    int const iParent = GetBoneParent(pxAnimation, uBone);
    Tolva_Vector_3 xParent;
    Tolva_Matrix_3x3 xParentOrientation;
    // A parent that exists but cannot be located is treated like a missing one: the bone's own
    // location is returned unchanged.
    if (iParent < 0 || !pxAnimation->GetBoneLocation(iParent, &xParent, &xParentOrientation, false))
    {
        // Bone 0 (or a root) is relative to the instance.
        rxMatrix = xBoneOrientation;
        rxPosition = xBone;
        return;
    }
    // The transpose of a rotation is its inverse, so this removes the parent's rotation from the
    // bone's.
    rxMatrix = xParentOrientation.GetTranspose() * xBoneOrientation;
    // The offset is turned into the parent's axes after the subtraction. For a parent at (1, 0, 0)
    // without rotation and a bone at (1, 2, 0), the result is (0, 2, 0).
    rxPosition = xParentOrientation.TransformByTranspose(xBone - xParent);
}

void Tolva_Physics_Ragdoll_System::Neighbours::DeactivateController(Tolva_Animation* pxAnimation)
{
    // Both a null animation and one without a root group are accepted and leave everything as it
    // is.
    if (Tolva_AnimationController_Group* const pxRoot = pxAnimation ? pxAnimation->GetControllerData().GetRootGroup() : nullptr)
        pxRoot->Deactivate();
}

void Tolva_Physics_Ragdoll_System::Neighbours::SetPositionAndOrientation(Tolva_Animation* pxAnimation,
                                                                         const Tolva_Vector_3& rxPosition,
                                                                         const Tolva_Matrix_3x3& rxOrientation)
{
    pxAnimation->SetPositionAndOrientation(rxPosition, rxOrientation);
}

void Tolva_Physics_Ragdoll_System::Neighbours::RaisePoseChangeCounter(Tolva_Animation* pxAnimation)
{
    pxAnimation->GetControllerData().RaiseBoneDataVersion();
}

void Tolva_Physics_Ragdoll_System::Neighbours::SetBoundingBox(Tolva_Animation* pxAnimation, const Tolva_Bounding_Box& rxBox)
{
    pxAnimation->SetPoseBoundingBox(rxBox);
}

// The bones go first because the coarse sphere is recomputed from the pose they leave behind.
void Tolva_Physics_Ragdoll_System::Neighbours::RefreshPose(Tolva_Animation* pxAnimation)
{
    pxAnimation->UpdateBones(Tolva_Animation_ControllerData::LOD_DISTANCE);
    pxAnimation->RecomputeCoarseBoundingSphere();
}

void Tolva_Physics_Ragdoll_System::Neighbours::UpdateTransformsAndAttachmentLocations(Tolva_Animation* pxAnimation)
{
    pxAnimation->RefreshModelSpaceTransforms();
}

unsigned int Tolva_Physics_Ragdoll_System::Neighbours::GetNumAttachments(Tolva_Animation* pxAnimation)
{
    unsigned int uCount = 0;
    for (Tolva_AnimationAttachment const* pxAttachment = pxAnimation->GetAttachments(); pxAttachment; pxAttachment = pxAttachment->GetNext())
        ++uCount;
    return uCount;
}

// Walks the list from its head on every call, so a loop over all indices costs quadratic time.
// Null comes back both for an index past the end and for an attachment that carries no animation.
Tolva_Animation* Tolva_Physics_Ragdoll_System::Neighbours::GetAttachedAnimation(Tolva_Animation* pxAnimation, unsigned int uIndex)
{
    Tolva_AnimationAttachment* pxAttachment = pxAnimation->GetAttachments();
    for (unsigned int u = 0; pxAttachment && u < uIndex; ++u)
        pxAttachment = pxAttachment->GetNext();
    return pxAttachment ? pxAttachment->GetAttachedAnimation() : nullptr;
}

// The pointer is swapped without a lock, and the object has to outlive its use here. Install it
// while no ragdoll is being created or updated.
void Tolva_Physics_Ragdoll_System::SetNeighbours(Neighbours* pxNeighbours)
{
    using namespace Tolva_Physics_Ragdoll_System_Local;
    g_pxNeighbours = pxNeighbours ? pxNeighbours : &g_xDefaultNeighbours;
}

Tolva_Physics_Ragdoll_System::Neighbours& Tolva_Physics_Ragdoll_System::GetNeighbours()
{
    return *Tolva_Physics_Ragdoll_System_Local::g_pxNeighbours;
}

// --- Life cycle ---

void Tolva_Physics_Ragdoll_System::Initialise()
{
    Tolva_Physics_Ragdoll_System_Local::g_uRagdollsInUpdateList = 0;
    // Has to be in place before islands start moving ragdolls between them, since that is how they
    // reach a ragdoll's island pointer.
    Tolva_Physics_Island::s_pfnSetRagdollIsland = &Tolva_Physics_Ragdoll_System_Local::SetRagdollIsland;
}

// Descriptions and the update task survive this; only ragdolls go, so new ones can be made from
// the same descriptions afterwards.
void Tolva_Physics_Ragdoll_System::Reset() { Tolva_Physics_Ragdoll_System_Local::ReleaseRagdolls(); }

void Tolva_Physics_Ragdoll_System::Shutdown()
{
    using namespace Tolva_Physics_Ragdoll_System_Local;
    // Ragdolls go before the descriptions, because they were initialised with a pointer to their
    // description and may still read it while shutting down.
    ReleaseRagdolls();
    g_xRagdollDescriptionTree.clear();
    g_pxRagdollUpdateTask.reset();
}

void Tolva_Physics_Ragdoll_System::Test_Reset()
{
    using namespace Tolva_Physics_Ragdoll_System_Local;
    Shutdown();
    g_pxNeighbours = &g_xDefaultNeighbours;
    g_uRagdollsUpdatedInline = 0;
    // These four repeat the initial values in the class declaration; change them together, or a
    // test would start from other settings than a fresh program.
    s_fRagdollAnimationInheritance = 0.3f;
    s_fIntersectionMaxDisplacement = 0.5f;
    s_fIntersectionMinTweenTime = 0.2f;
    s_bStepAnimationAhead = true;
}

// --- Descriptions ---

Tolva_Physics_Ragdoll_Description* Tolva_Physics_Ragdoll_System::CreateNewRagdollDescription(Tolva_String const& rxName)
{
    unsigned int const uHash = Tolva_GetHashID(rxName.c_str());
    auto& rxTree = Tolva_Physics_Ragdoll_System_Local::g_xRagdollDescriptionTree;
    // Names are compared by hash alone, so a different name with the same hash is refused as well.
    // The existing description is left untouched and can be fetched with GetRagdollDescription.
    if (rxTree.count(uHash))
        return nullptr;
    std::unique_ptr<Tolva_Physics_Ragdoll_Description> pxNew(new (std::nothrow) Tolva_Physics_Ragdoll_Description());
    if (!pxNew)
        return nullptr;
    pxNew->m_xName = rxName.c_str();
    // Ownership moves into the map; the caller gets a plain pointer to fill in and must not delete
    // it.
    return rxTree.emplace(uHash, std::move(pxNew)).first->second.get();
}

Tolva_Physics_Ragdoll_Description* Tolva_Physics_Ragdoll_System::GetRagdollDescription(unsigned int uNameHash)
{
    auto& rxTree = Tolva_Physics_Ragdoll_System_Local::g_xRagdollDescriptionTree;
    auto xAt = rxTree.find(uNameHash);
    return xAt == rxTree.end() ? nullptr : xAt->second.get();
}

Tolva_Physics_Ragdoll_Description* Tolva_Physics_Ragdoll_System::GetRagdollDescription(Tolva_String const& rxName)
{
    return GetRagdollDescription(Tolva_GetHashID(rxName.c_str()));
}

unsigned int Tolva_Physics_Ragdoll_System::GetNumRagdollDescriptions()
{
    return static_cast<unsigned int>(Tolva_Physics_Ragdoll_System_Local::g_xRagdollDescriptionTree.size());
}

// --- Ragdolls ---

int Tolva_Physics_Ragdoll_System::CreateRagdoll(const Tolva_Physics_Ragdoll_Description& rxDescription,
                                                Tolva_Animation* pxAnimation, const Tolva_Vector_3& rxPosition,
                                                const Tolva_Matrix_3x3& rxOrientation, float fBlendTime, bool bAttachment)
{
    using namespace Tolva_Physics_Ragdoll_System_Local;
    // The checks that need no pool slot come before the lock and the allocation, so a refusal up
    // to that point leaves the pool as it was.
    if (pxAnimation == nullptr)
        return -1;
    const int iBones = g_pxNeighbours->GetSkinBoneCount(pxAnimation);
    // Bones and description nodes are matched by index, so the counts must be equal: a skin of 20
    // bones with a description of 19 nodes is refused. The sign is tested first, since -1 cast to
    // unsigned would become a huge number.
    if (iBones < 0 || static_cast<unsigned int>(iBones) != rxDescription.GetNumHierarchyNodes())
        return -1;
    // A description made in code never passed the loader's checks.
    char szFault[128];
    if (rxDescription.FindIndexFault(szFault, sizeof(szFault)))
    {
        Tolva_CommandConsole::Printf("Ragdoll \"%s\" not made: %s", rxDescription.m_xName.c_str(), szFault);
        return -1;
    }
    // A bone that keeps its parent-relative transform needs a parent.
    for (unsigned int b = 0; b < rxDescription.GetNumHierarchyNodes(); ++b)
    {
        // Other bones take their transform from a driving object, so their parent index is not
        // needed here.
        if (rxDescription.GetHierarchyNode(b).m_uDrivingObject != Tolva_Physics_Ragdoll_Description::kuKeepsLocalTransform)
            continue;
        const int iParent = g_pxNeighbours->GetBoneParent(pxAnimation, b);
        // Refuses an index past the bone array: with 20 bones, parent 19 passes and parent 20 does
        // not. A root's -1 passes too.
        if (iParent >= iBones)
        {
            Tolva_CommandConsole::Printf("Ragdoll \"%s\" not made: bone %u has parent %d of %d",
                                         rxDescription.m_xName.c_str(), b, iParent, iBones);
            return -1;
        }
    }
    std::lock_guard<std::recursive_mutex> xLock(g_xPoolLock);
    const int iHandle = g_xRagdollPool.Allocate();
    // A failed allocation is caught here as well, through the null pointer its handle gives.
    Tolva_Physics_Ragdoll* pxRagdoll = g_xRagdollPool.GetPointer(iHandle);
    if (pxRagdoll == nullptr)
        return -1;
    // Set before Initialise so that the ragdoll already knows its own handle while it sets itself
    // up.
    pxRagdoll->SetPoolHandle(iHandle);
    if (!pxRagdoll->Initialise(pxAnimation, &rxDescription, rxPosition, rxOrientation, fBlendTime, bAttachment))
    {
        // Gives the slot back, so a failed Initialise does not use up a handle. The lock has been
        // held since the allocation, so no other thread walked the pool with a half-made ragdoll
        // in it.
        g_xRagdollPool.Deallocate(iHandle);
        return -1;
    }
    return iHandle;
}

void Tolva_Physics_Ragdoll_System::DestroyRagdoll(int iHandle)
{
    using namespace Tolva_Physics_Ragdoll_System_Local;
    std::lock_guard<std::recursive_mutex> xLock(g_xPoolLock);
    // The lookup and the release share one lock, so two threads destroying the same handle cannot
    // both shut the ragdoll down: the second finds no ragdoll.
    if (Tolva_Physics_Ragdoll* pxRagdoll = g_xRagdollPool.GetPointer(iHandle))
    {
        pxRagdoll->Shutdown();
        g_xRagdollPool.Deallocate(iHandle);
    }
}

// The lock covers just the lookup. Whoever keeps the pointer must make sure the ragdoll is not
// destroyed meanwhile; keeping the handle and looking it up again avoids that.
Tolva_Physics_Ragdoll* Tolva_Physics_Ragdoll_System::GetRagdoll(int iHandle)
{
    using namespace Tolva_Physics_Ragdoll_System_Local;
    std::lock_guard<std::recursive_mutex> xLock(g_xPoolLock);
    return g_xRagdollPool.GetPointer(iHandle);
}

int Tolva_Physics_Ragdoll_System::GetRagdollHandle(const Tolva_Physics_Ragdoll* pxRagdoll)
{
    using namespace Tolva_Physics_Ragdoll_System_Local;
    std::lock_guard<std::recursive_mutex> xLock(g_xPoolLock);
    return pxRagdoll ? g_xRagdollPool.FindHandle(pxRagdoll) : -1;
}

namespace Tolva_Physics_Ragdoll_System_Local
{
namespace
{
// Shared body of the counting functions: walks the pool under the lock and passes the flags of a
// ragdoll to the given test. Nothing is cached, so a count costs a full walk and may be out of
// date once the lock is released.
template <class Fn>
unsigned int Count(Fn&& fnCounts)
{
    std::lock_guard<std::recursive_mutex> xLock(g_xPoolLock);
    unsigned int uCount = 0;
    g_xRagdollPool.Traverse([&](Tolva_Physics_Ragdoll& rxRagdoll) { uCount += fnCounts(rxRagdoll.GetFlags()) ? 1u : 0u; });
    return uCount;
}
} // namespace
} // namespace Tolva_Physics_Ragdoll_System_Local

unsigned int Tolva_Physics_Ragdoll_System::GetNumberOfRagdolls()
{
    return Tolva_Physics_Ragdoll_System_Local::Count([](uint16_t) { return true; });
}

unsigned int Tolva_Physics_Ragdoll_System::GetNumberOfActiveRagdolls()
{
    return Tolva_Physics_Ragdoll_System_Local::Count([](uint16_t usFlags) {
        // Either flag alone is enough to leave a ragdoll out, so an awake attachment is not
        // counted here but in GetNumberOfActiveAttachmentRagdolls.
        return !(usFlags & (Tolva_Physics_Ragdoll::usFLAG_ASLEEP | Tolva_Physics_Ragdoll::usFLAG_ATTACHMENT));
    });
}

unsigned int Tolva_Physics_Ragdoll_System::GetNumberOfAttachmentRagdolls()
{
    return Tolva_Physics_Ragdoll_System_Local::Count(
        [](uint16_t usFlags) { return (usFlags & Tolva_Physics_Ragdoll::usFLAG_ATTACHMENT) != 0; });
}

unsigned int Tolva_Physics_Ragdoll_System::GetNumberOfActiveAttachmentRagdolls()
{
    return Tolva_Physics_Ragdoll_System_Local::Count([](uint16_t usFlags) {
        return (usFlags & Tolva_Physics_Ragdoll::usFLAG_ATTACHMENT) && !(usFlags & Tolva_Physics_Ragdoll::usFLAG_ASLEEP);
    });
}

void Tolva_Physics_Ragdoll_System::WakeAll()
{
    using namespace Tolva_Physics_Ragdoll_System_Local;
    std::lock_guard<std::recursive_mutex> xLock(g_xPoolLock);
    g_xRagdollPool.Traverse([](Tolva_Physics_Ragdoll& rxRagdoll) { rxRagdoll.WakeUp(); });
}

float Tolva_Physics_Ragdoll_System::GetTimeSlice() { return Tolva_Physics_System::GetPhysicsTime(); }

// --- Per step ---

void Tolva_Physics_Ragdoll_System::TriggerRagdollUpdate()
{
    using namespace Tolva_Physics_Ragdoll_System_Local;
    // Held while the list is built and the overflow is updated, and released on return, so the
    // task may still be running after that without the lock.
    std::lock_guard<std::recursive_mutex> xLock(g_xPoolLock);
    g_uRagdollsInUpdateList = 0;
    g_uRagdollsUpdatedInline = 0;
    g_xRagdollPool.Traverse([](Tolva_Physics_Ragdoll& rxRagdoll) {
        // The first 512 found go to the task and the rest are updated at once. With 515 ragdolls
        // the list holds 512 and the inline count ends at 3.
        if (g_uRagdollsInUpdateList < kuMaxRagdollsInUpdateList)
            g_apxRagdollUpdateList[g_uRagdollsInUpdateList++] = &rxRagdoll;
        else
        {
            rxRagdoll.ThreadedUpdate();
            ++g_uRagdollsUpdatedInline;
        }
    });
    // With an empty list no task is made or submitted, and the finish returns early for the same
    // reason.
    if (g_uRagdollsInUpdateList == 0)
        return;
    if (!g_pxRagdollUpdateTask)
        g_pxRagdollUpdateTask.reset(new (std::nothrow) Tolva_Task_Array(kuUpdateTaskProfileIndex, 0, 1,
                                                                        &Tolva_RagdollWorkerThread, nullptr));
    // If the task cannot be allocated, the listed ragdolls are updated on this thread. The count
    // is then zeroed so that FinishRagdollUpdate does not wait for a task that was never
    // submitted.
    if (!g_pxRagdollUpdateTask)
    {
        for (unsigned int u = 0; u < g_uRagdollsInUpdateList; ++u)
            g_apxRagdollUpdateList[u]->ThreadedUpdate();
        g_uRagdollsInUpdateList = 0;
        return;
    }
    // The total must be set before the submit, because it decides how many indices the workers are
    // given.
    g_pxRagdollUpdateTask->SetTotal(g_uRagdollsInUpdateList);
    Tolva_Task_System::SubmitTask(g_pxRagdollUpdateTask.get());
}

void Tolva_Physics_Ragdoll_System::FinishRagdollUpdate()
{
    using namespace Tolva_Physics_Ragdoll_System_Local;
    // A zero count means nothing was submitted, so a second call in a row, or one without a
    // trigger, returns without touching the task.
    if (g_uRagdollsInUpdateList == 0)
        return;
    if (g_pxRagdollUpdateTask)
        g_pxRagdollUpdateTask->YieldUntilTaskFinished(true);
    // Cleared only after the wait, because the workers compare their index with this count;
    // zeroing it earlier would make the remaining ones skip their ragdoll.
    g_uRagdollsInUpdateList = 0;
}

unsigned int Tolva_Physics_Ragdoll_System::GetNumRagdollsInUpdateList()
{
    return Tolva_Physics_Ragdoll_System_Local::g_uRagdollsInUpdateList;
}

unsigned int Tolva_Physics_Ragdoll_System::GetNumRagdollsUpdatedInline()
{
    return Tolva_Physics_Ragdoll_System_Local::g_uRagdollsUpdatedInline;
}

// Belongs after FinishRagdollUpdate, as it reads flags, boxes and sleep state that the workers may
// still be changing before then.
void Tolva_Physics_Ragdoll_System::UpdateBroadphaseAndIslands()
{
    using namespace Tolva_Physics_Ragdoll_System_Local;
    using Broadphase = Tolva_Physics_Broadphase_System;
    using Ragdoll = Tolva_Physics_Ragdoll;
    std::lock_guard<std::recursive_mutex> xLock(g_xPoolLock);
    g_xRagdollPool.Traverse([](Ragdoll& rxRagdoll) {
        const uint16_t usFlags = rxRagdoll.GetFlags();
        if (!(usFlags & Ragdoll::usFLAG_IGNORE_STATIC))
            Broadphase::AddObjectToStaticBroadphase(&rxRagdoll, true);
        if (!(usFlags & Ragdoll::usFLAG_IGNORE_EXTERNALLY_CONTROLLED))
            Broadphase::AddObjectToExternalControlBroadphase(&rxRagdoll, true);
        if (!(usFlags & Ragdoll::usFLAG_IGNORE_DYNAMIC))
            Broadphase::AddObjectToDynamicBroadphase(&rxRagdoll, true);
        // Attachments stay out of the ragdoll broad phase altogether. A ragdoll that refuses
        // ragdoll contacts is still entered, with that choice passed along as false.
        if (!(usFlags & Ragdoll::usFLAG_ATTACHMENT))
            Broadphase::AddObjectToRagdollBroadphase(&rxRagdoll, !(usFlags & Ragdoll::usFLAG_NO_RAGDOLL_CONTACTS), true);
        if (!rxRagdoll.IsAsleep())
        {
            // Tested after the broad phase entries, so an island the ragdoll has been given by
            // then is kept, and a lone awake ragdoll gets one of its own in order to be solved.
            if (rxRagdoll.GetIsland() == nullptr)
                rxRagdoll.CreateIsland();
        }
        else
            rxRagdoll.CheckForObjectsWakingUs();
        // The flags are read again instead of using usFlags, because the calls above may have
        // changed them and writing the old copy back would undo that. The cast is needed since the
        // complement is computed as an int.
        rxRagdoll.SetFlags(static_cast<uint16_t>(rxRagdoll.GetFlags() & ~Ragdoll::usFLAG_TOUCHED_RIGID_BODY));
    });
}

void Tolva_Physics_Ragdoll_System::UpdateAnimations()
{
    using namespace Tolva_Physics_Ragdoll_System_Local;
    std::lock_guard<std::recursive_mutex> xLock(g_xPoolLock);
    g_xRagdollPool.Traverse([](Tolva_Physics_Ragdoll& rxRagdoll) { rxRagdoll.UpdateAnimation(); });
}


// Records the body as near the ragdoll, then makes sure both end up in one island so that the
// solver handles them together. A pair whose boxes do not meet, or that the ragdoll ignores,
// changes nothing.
void Tolva_Physics_Ragdoll_System::ReportRagdollAndBody(Tolva_Physics_Ragdoll* pxRagdoll,
                                                        Tolva_Physics_RigidBodyInstance* pxBody)
{
    using namespace Tolva_Physics_Ragdoll_System_Local;
    if (pxRagdoll == nullptr || pxBody == nullptr ||
        !pxRagdoll->GetBroadphaseAABB().Intersects(pxBody->GetCollisionTestAABB()) || pxRagdoll->ShouldIgnoreObject(pxBody))
        return;
    // Comes before the static test on purpose: a floor must be in the list for contacts to be
    // found, even though it joins no island. Otherwise one floor would tie all the ragdolls
    // standing on it into a single island.
    pxRagdoll->GetNearbyBodies().AddEntry(pxBody);
    // Static and externally controlled bodies are every island's: they join
    // none.
    if (pxBody->IsStatic() || pxBody->IsExternallyControlled())
        return;
    Tolva_Physics_Island* pxRagdollIsland = pxRagdoll->GetIsland();
    Tolva_Physics_Island* pxBodyIsland = pxBody->GetIsland();
    // Four cases: both have islands and they merge, one has and the other joins it, or neither has
    // and a new one takes both. If that new island cannot be made, the pair stays without one and
    // the nearby entry remains.
    if (pxRagdollIsland && pxBodyIsland)
        pxRagdollIsland->MergeIsland(pxBodyIsland);
    else if (pxRagdollIsland)
        pxRagdollIsland->AddBody(pxBody);
    else if (pxBodyIsland)
        JoinIsland(pxBodyIsland, pxRagdoll);
    else if (Tolva_Physics_Island* pxIsland = Tolva_Physics_Island::Create())
    {
        JoinIsland(pxIsland, pxRagdoll);
        pxIsland->AddBody(pxBody);
    }
}

// Unlike a body, the other ragdoll goes into no nearby list; sharing an island is the whole
// result. The test for the same pointer twice keeps a ragdoll from being inserted into its
// island's list a second time.
void Tolva_Physics_Ragdoll_System::ReportRagdollAndRagdoll(Tolva_Physics_Ragdoll* pxFirst, Tolva_Physics_Ragdoll* pxSecond)
{
    using namespace Tolva_Physics_Ragdoll_System_Local;
    // Ragdolls meet only when neither refuses other ragdolls: no contact
    // could join them otherwise.
    if (pxFirst == nullptr || pxSecond == nullptr || pxFirst == pxSecond ||
        ((pxFirst->GetFlags() | pxSecond->GetFlags()) & Tolva_Physics_Ragdoll::usFLAG_NO_RAGDOLL_CONTACTS) ||
        !pxFirst->GetBroadphaseAABB().Intersects(pxSecond->GetBroadphaseAABB()))
        return;
    Tolva_Physics_Island* pxFirstIsland = pxFirst->GetIsland();
    Tolva_Physics_Island* pxSecondIsland = pxSecond->GetIsland();
    if (pxFirstIsland && pxSecondIsland)
        pxFirstIsland->MergeIsland(pxSecondIsland);
    else if (pxFirstIsland)
        JoinIsland(pxFirstIsland, pxSecond);
    else if (pxSecondIsland)
        JoinIsland(pxSecondIsland, pxFirst);
    else if (Tolva_Physics_Island* pxIsland = Tolva_Physics_Island::Create())
    {
        JoinIsland(pxIsland, pxFirst);
        JoinIsland(pxIsland, pxSecond);
    }
}

// --- The broad phase's and the solver's ragdoll neighbours ---

Tolva_Bounding_Box Tolva_Physics_Broadphase_System::Neighbours::GetRagdollBroadphaseAABB(const Tolva_Physics_Ragdoll* pxRagdoll)
{
    // Without a ragdoll the result is a default-constructed box.
    return pxRagdoll ? pxRagdoll->GetBroadphaseAABB() : Tolva_Bounding_Box();
}

void Tolva_Physics_Broadphase_System::Neighbours::ReportRagdollAndBody(Tolva_Physics_Ragdoll* pxRagdoll,
                                                                        Tolva_Physics_RigidBodyInstance* pxBody)
{
    Tolva_Physics_Ragdoll_System::ReportRagdollAndBody(pxRagdoll, pxBody);
}

void Tolva_Physics_Broadphase_System::Neighbours::ReportRagdollAndRagdoll(Tolva_Physics_Ragdoll* pxFirst,
                                                                           Tolva_Physics_Ragdoll* pxSecond)
{
    Tolva_Physics_Ragdoll_System::ReportRagdollAndRagdoll(pxFirst, pxSecond);
}

bool Tolva_Physics_Solver::Neighbours::IsRagdollAsleep(Tolva_Physics_Ragdoll* pxRagdoll) { return pxRagdoll->IsAsleep(); }

unsigned int Tolva_Physics_Solver::Neighbours::GetNumNearbyBodies(Tolva_Physics_Ragdoll* pxRagdoll)
{
    unsigned int uCount = 0;
    for (const Tolva_Physics_Broadphase_Entry* pxEntry = pxRagdoll->GetNearbyBodies().GetFirst(); pxEntry;
         pxEntry = pxEntry->GetNext())
        ++uCount;
    return uCount;
}

// Counts the index down along the list: for bodies A, B, C, index 2 steps twice and gives C, and
// index 3 runs off the end and gives null. Indices match GetNumNearbyBodies as long as the list is
// not changed in between.
Tolva_Physics_RigidBodyInstance* Tolva_Physics_Solver::Neighbours::GetNearbyBody(Tolva_Physics_Ragdoll* pxRagdoll,
                                                                                 unsigned int uIndex)
{
    const Tolva_Physics_Broadphase_Entry* pxEntry = pxRagdoll->GetNearbyBodies().GetFirst();
    for (; pxEntry && uIndex; pxEntry = pxEntry->GetNext())
        --uIndex;
    return pxEntry ? pxEntry->GetBody() : nullptr;
}

unsigned int Tolva_Physics_Solver::Neighbours::GetNumCollisionObjects(Tolva_Physics_Ragdoll* pxRagdoll)
{
    return pxRagdoll->GetNumberOfObjects();
}

Tolva_Physics_Ragdoll_CollisionObject* Tolva_Physics_Solver::Neighbours::GetCollisionObject(Tolva_Physics_Ragdoll* pxRagdoll,
                                                                                            unsigned int uIndex)
{
    return uIndex < pxRagdoll->GetNumberOfObjects() ? &pxRagdoll->GetCollisionObject(uIndex) : nullptr;
}

Tolva_Physics_BodyState* Tolva_Physics_Solver::Neighbours::GetCollisionObjectState(Tolva_Physics_Ragdoll_CollisionObject* pxObject)
{
    return pxObject ? &pxObject->GetState() : nullptr;
}

float Tolva_Physics_Solver::Neighbours::GetCollisionObjectInvMass(Tolva_Physics_Ragdoll_CollisionObject* pxObject)
{
    // Without an object or its record the inverse mass is 0, which to a solver means a body that
    // impulses cannot move.
    return pxObject && pxObject->GetRecord() ? pxObject->GetRecord()->m_fInverseMass : 0.0f;
}

Tolva_Physics_ContactCluster* Tolva_Physics_Solver::Neighbours::GetCollisionObjectClusters(
    Tolva_Physics_Ragdoll_CollisionObject* pxObject)
{
    return pxObject ? pxObject->GetContactClusters() : nullptr;
}

void Tolva_Physics_Solver::Neighbours::FindRagdollContacts(Tolva_Physics_Island* pxIsland, Tolva_Physics_Solver_Data* pxData)
{
    Tolva_Physics_Ragdoll_System::FindRagdollContacts(pxIsland, pxData);
}

unsigned int Tolva_Physics_Solver::Neighbours::GetNumJoints(Tolva_Physics_Ragdoll* pxRagdoll)
{
    // A ragdoll without a description reports no joints. The two joint functions below read the
    // description without testing it, so they rely on callers staying below this count.
    return pxRagdoll->GetDescription() ? pxRagdoll->GetDescription()->GetNumJoints() : 0;
}

void Tolva_Physics_Solver::Neighbours::GetJointObjects(Tolva_Physics_Ragdoll* pxRagdoll, unsigned int uJoint,
                                                       int32_t& riFirst, int32_t& riSecond)
{
    const Tolva_Physics_Ragdoll_Desc_Joint& rxJoint = pxRagdoll->GetDescription()->GetJoint(uJoint);
    // Both are indices of collision objects within the same ragdoll, converted to the signed type
    // the solver uses, in which a negative number can stand for no object.
    riFirst = static_cast<int32_t>(rxJoint.m_uObjectA);
    riSecond = static_cast<int32_t>(rxJoint.m_uObjectB);
}

void Tolva_Physics_Solver::Neighbours::SetupRagdollConeTwist(Tolva_Physics_Ragdoll* pxRagdoll,
                                                             Tolva_Physics_Solver_ConeTwistConstraint& rxRow,
                                                             unsigned int uJoint, Tolva_Physics_Solver_Body* pxFirstBody)
{
    pxRagdoll->SetupConeTwist(rxRow, pxRagdoll->GetDescription()->GetJoint(uJoint), pxFirstBody, uJoint);
}

namespace Tolva_Physics_Ragdoll_System_Local
{
namespace
{
// Steps to the constraint at a position in the ragdoll's list, or null past its end. The two
// functions that take a constraint number share it, so a number means the same constraint in both
// while the list is unchanged.
const Tolva_Physics_Ragdoll::ConstraintNode* FindConstraint(const Tolva_Physics_Ragdoll* pxRagdoll, unsigned int uIndex)
{
    const Tolva_Physics_Ragdoll::ConstraintNode* pxNode = pxRagdoll->GetConstraints().GetHead();
    for (; pxNode && uIndex; pxNode = pxNode->m_pxNext)
        --uIndex;
    return pxNode;
}
} // namespace
} // namespace Tolva_Physics_Ragdoll_System_Local

unsigned int Tolva_Physics_Solver::Neighbours::GetNumRagdollConstraints(Tolva_Physics_Ragdoll* pxRagdoll)
{
    unsigned int uCount = 0;
    for (const Tolva_Physics_Ragdoll::ConstraintNode* pxNode = pxRagdoll->GetConstraints().GetHead(); pxNode;
         pxNode = pxNode->m_pxNext)
        ++uCount;
    return uCount;
}

int32_t Tolva_Physics_Solver::Neighbours::GetRagdollConstraintObject(Tolva_Physics_Ragdoll* pxRagdoll, unsigned int uConstraint)
{
    const Tolva_Physics_Ragdoll::ConstraintNode* pxNode =
        Tolva_Physics_Ragdoll_System_Local::FindConstraint(pxRagdoll, uConstraint);
    // Past the end the answer is iNO_OBJECT and not 0, because 0 is a valid object index.
    return pxNode ? static_cast<int32_t>(pxNode->m_xValue.GetObjectIndex()) : iNO_OBJECT;
}

void Tolva_Physics_Solver::Neighbours::SetupRagdollConstraint(Tolva_Physics_Ragdoll* pxRagdoll, unsigned int uConstraint,
                                                              Tolva_Physics_Solver_SingleBodyConstraint& rxRow,
                                                              Tolva_Physics_Solver_Body* pxBody)
{
    // With no constraint at that position, rxRow is left exactly as the caller passed it.
    if (const Tolva_Physics_Ragdoll::ConstraintNode* pxNode =
            Tolva_Physics_Ragdoll_System_Local::FindConstraint(pxRagdoll, uConstraint))
        pxNode->m_xValue.SetupConeTwist(rxRow, pxBody);
}
