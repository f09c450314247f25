/*
 * Keeps an entity's pose for the frame and gathers the renderable entities into a tree for spatial
 * queries. The pose getters compare a stored tag with the current frame number; on a mismatch they
 * lock the entity, ask its interpolator and publish the result for the frame's other readers.
 * Invisibility reasons move an entity on and off the renderable list, and a change of that list
 * marks the tree as stale. The next request for the tree then rebuilds it under a mutex. Network
 * samples feed the interpolator; without one they are written straight into the pose members.
 */
#include "Tolva/Independent/Entity/Tolva_Entity_Renderable.h"

#include "Tolva/Independent/Core/Maths/Tolva_DynamicBVH.h"
#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/Core/Tolva_Quat.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Entity/Tolva_Classified_List.h"
#include "Tolva/Independent/Entity/Tolva_Entity_ListMembership.h"
#include "Tolva/Independent/Entity/Tolva_PosAndOriInterpolator.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <new>
#include <thread>
#include <vector>

namespace Tolva_Entity_Renderable_Local
{
namespace
{
Tolva_Classified_List<Tolva_Entity_Renderable> g_xRenderableList(8);
Tolva_DynamicBVH<Tolva_Entity_Renderable> g_xRenderableBVH;
// Held while a thread that found the list changed builds the tree.
std::mutex g_xRebuildMutex;
// The drawable entities of the frame, reused so that the steady state
// allocates nothing.
std::vector<Tolva_Entity_Renderable*> g_xDrawable;
// Holds an entity's pose lock for a scope. The sections it guards are a
// few sums on the entity's interpolator: a waiter gives its time slice away
// rather than sleep.
class PoseLockScope
{
public:
    explicit PoseLockScope(std::atomic<bool>& rbLocked) : m_rbLocked(rbLocked)
    {
        // The exchange takes the lock; the inner loop waits on plain loads, which do not keep
        // writing to the shared flag. The lock is not recursive: a second scope on the same entity
        // in one thread would spin for ever, so CachePosition and CacheOrientation leave the
        // locking to their callers.
        while (m_rbLocked.exchange(true, std::memory_order_acquire))
            while (m_rbLocked.load(std::memory_order_relaxed))
                std::this_thread::yield();
    }
    // The release pairs with the acquire of the next holder, who thus sees the pose written inside
    // this scope.
    ~PoseLockScope() { m_rbLocked.store(false, std::memory_order_release); }
    PoseLockScope(PoseLockScope const&) = delete;
    PoseLockScope& operator=(PoseLockScope const&) = delete;

private:
    std::atomic<bool>& m_rbLocked;
};
// The lowest bit is always set, so 0 matches no frame and can mean that no pose is kept. Frame 0
// gives 1 and frame 5 gives 11; 64 bits hold the shifted number without losing its top bit.
constexpr uint64_t FrameTag(uint32_t uFrame) { return (static_cast<uint64_t>(uFrame) << 1) | 1u; }

Tolva_Bounding_Box RenderBox(Tolva_Entity_Renderable& rxEntity)
{
    Tolva_Bounding_Box xBox;
    rxEntity.GetRenderAABB(xBox);
    return xBox;
}
}   // namespace
}   // namespace Tolva_Entity_Renderable_Local

// Starts true, so that a GetRenderableBVH before any update builds the tree instead of returning
// one that was never filled.
std::atomic<bool> Tolva_Entity_Renderable::s_bRenderableListChanged{true};
bool Tolva_Entity_Renderable::s_bRenderableBVHInUse = false;

Tolva_Entity_Renderable::Tolva_Entity_Renderable(unsigned short usClassID, unsigned int uGuid)
    : Tolva_Entity(usClassID, uGuid), Tolva_Entity_Client(usClassID, uGuid)
{
    // A failed allocation leaves a null pointer instead of throwing; the pose methods test for it
    // and fall back on the members.
    m_pxInterpolator = new (std::nothrow) Tolva_PosAndOriInterpolator;
    // Set before AddToRenderableList, which hands the same byte to Join for the membership flag.
    // The bits under kFlagsOfDerivedClasses keep what they held.
    m_ucRenderableFlags = static_cast<unsigned char>((m_ucRenderableFlags & kFlagsOfDerivedClasses) | kFlagCurrentlyMoving |
                                                     kFlagVisibilityDrivesList);
    AddToList();
    AddToRenderableList();
}

Tolva_Entity_Renderable::~Tolva_Entity_Renderable()
{
    delete m_pxInterpolator;
    // Nulled at once, so that a getter reached from the removals below would return the kept
    // members rather than touch the freed interpolator.
    m_pxInterpolator = nullptr;
    RemoveFromList();
    RemoveFromRenderableList();
    RemoveFromLineOfSightList();
}

// Takes ownership: the previous interpolator is deleted here and the new one by the destructor or
// the next call.
void Tolva_Entity_Renderable::SetInterpolator(Tolva_PosAndOriInterpolator* pxInterpolator)
{
    // Passing the current interpolator must stop here, or the delete below would free the very
    // object being installed.
    if (pxInterpolator == m_pxInterpolator)
        return;
    delete m_pxInterpolator;
    m_pxInterpolator = pxInterpolator;
    // With the tags at 0 the next getter asks the new interpolator, even if this frame's pose was
    // already taken. With a null interpolator the getters ignore the tags and return the members
    // as they stand.
    m_uPositionTag.store(0, std::memory_order_relaxed);
    m_uOrientationTag.store(0, std::memory_order_relaxed);
}

// ---------------------------------------------------------------------------
// Lists

void Tolva_Entity_Renderable::AddToList()
{
    Tolva_Entity_ListMembership<Tolva_Entity_Renderable>::JoinTable(s_xList, this, "renderable");
}

void Tolva_Entity_Renderable::RemoveFromList()
{
    Tolva_Entity_ListMembership<Tolva_Entity_Renderable>::LeaveTable(s_xList, this);
}

Tolva_Classified_List<Tolva_Entity_Renderable>& Tolva_Entity_Renderable::GetRenderableList()
{
    return Tolva_Entity_Renderable_Local::g_xRenderableList;
}

void Tolva_Entity_Renderable::AddToRenderableList()
{
    if (IsOnRenderableList())
        return;
    Tolva_Entity_ListMembership<Tolva_Entity_Renderable>::Join(Tolva_Entity_Renderable_Local::g_xRenderableList, this,
                                                               m_ucRenderableFlags, kFlagOnRenderableList);
    // Tested again because the join may not have taken effect; only a real change of the list
    // should cost a rebuild of the tree.
    if (IsOnRenderableList())
        s_bRenderableListChanged = true;
}

void Tolva_Entity_Renderable::RemoveFromRenderableList()
{
    if (!IsOnRenderableList())
        return;
    Tolva_Entity_ListMembership<Tolva_Entity_Renderable>::Leave(Tolva_Entity_Renderable_Local::g_xRenderableList, this,
                                                                m_ucRenderableFlags, kFlagOnRenderableList);
    s_bRenderableListChanged = true;
    // The tree of this frame may still be walked: it must not reach us.
    Tolva_Entity_Renderable_Local::g_xRenderableBVH.ClearLeaf(this);
}

// ---------------------------------------------------------------------------
// Activation and visibility

void Tolva_Entity_Renderable::OnEntityActivate()
{
    Tolva_Entity_Client::OnEntityActivate();
    SetInvisibleByDeactivation(false);
}

void Tolva_Entity_Renderable::OnEntityDeactivate()
{
    Tolva_Entity_Client::OnEntityDeactivate();
    SetInvisibleByDeactivation(true);
    RemoveFromLineOfSightList();
}

// Each reason is a bit, and the entity is visible only when none is set. With reasons 1 and 2 both
// set, clearing 1 leaves 2 and nothing else happens; clearing 2 then gives 0 and makes the entity
// visible again.
void Tolva_Entity_Renderable::SetInvisibilityReason(unsigned char ucReason, bool bSet)
{
    bool const bAnyBefore = m_ucInvisibilityReasons != 0;
    m_ucInvisibilityReasons =
        bSet ? (m_ucInvisibilityReasons | ucReason) : (m_ucInvisibilityReasons & static_cast<unsigned char>(~ucReason));
    SetInvisibleInternal(m_ucInvisibilityReasons != 0, bAnyBefore);
}

// Acts only when the first reason arrives or the last one goes. An entity without
// kFlagVisibilityDrivesList stops here too: its reasons are recorded, but neither the list nor
// OnVisibilityChanged follows them.
void Tolva_Entity_Renderable::SetInvisibleInternal(bool bInvisible, bool bAnyReasonBefore)
{
    if (!(m_ucRenderableFlags & kFlagVisibilityDrivesList) || bInvisible == bAnyReasonBefore)
        return;
    if (bInvisible)
        RemoveFromRenderableList();
    else
        AddToRenderableList();
    OnVisibilityChanged();
}

// ---------------------------------------------------------------------------
// Pose

void Tolva_Entity_Renderable::CachePosition(uint32_t uFrame) const
{
    // The caller must hold the pose lock and have checked that the interpolator is not null.
    uint64_t const uTag = Tolva_Entity_Renderable_Local::FrameTag(uFrame);
    // A thread that waited for the lock may find the pose already taken by the previous holder. A
    // relaxed load is enough, as the lock gives the ordering.
    if (m_uPositionTag.load(std::memory_order_relaxed) == uTag)
        return;
    m_pxInterpolator->GetCurrentPosition(m_xPosition, m_xVelocity);
    // Stored last and with release: a getter that sees this tag without the lock also sees the
    // finished position and velocity.
    m_uPositionTag.store(uTag, std::memory_order_release);
}

void Tolva_Entity_Renderable::CacheOrientation(uint32_t uFrame) const
{
    // Orientation has its own tag, so a frame that asks only for the position never pays for it;
    // the lock and null rules are those of CachePosition.
    uint64_t const uTag = Tolva_Entity_Renderable_Local::FrameTag(uFrame);
    if (m_uOrientationTag.load(std::memory_order_relaxed) == uTag)
        return;
    m_pxInterpolator->GetCurrentOrientation(m_xOrientation);
    m_uOrientationTag.store(uTag, std::memory_order_release);
}

// Two threads may ask in one frame (an entity's worker and another's that
// looks at it): the first takes the pose under the lock, so a worker moving
// the interpolator at once never lands between its check and its store.
// The taking is out of line: the getters of a frame whose pose is kept
// (nearly every call) stay a load and a compare.
[[gnu::noinline]] Tolva_Vector_3 const& Tolva_Entity_Renderable::TakePosition(uint32_t uFrame) const
{
    Tolva_Entity_Renderable_Local::PoseLockScope const xLock(m_bPoseLocked);
    CachePosition(uFrame);
    return m_xPosition;
}

[[gnu::noinline]] Tolva_Matrix_3x3 const& Tolva_Entity_Renderable::TakeOrientation(uint32_t uFrame) const
{
    Tolva_Entity_Renderable_Local::PoseLockScope const xLock(m_bPoseLocked);
    CacheOrientation(uFrame);
    return m_xOrientation;
}

// The common path takes no lock: the acquire load pairs with the release store of the tag. The
// reference is to the member itself, which is overwritten when a later frame's pose is taken, so a
// caller that needs the value longer must copy it.
Tolva_Vector_3 const& Tolva_Entity_Renderable::GetCurrentPosition() const
{
    uint32_t const uFrame = Tolva_Timers::GetFrameNumber();
    if (m_pxInterpolator && m_uPositionTag.load(std::memory_order_acquire) != Tolva_Entity_Renderable_Local::FrameTag(uFrame))
        return TakePosition(uFrame);
    return m_xPosition;
}

Tolva_Matrix_3x3 const& Tolva_Entity_Renderable::GetCurrentOrientation() const
{
    uint32_t const uFrame = Tolva_Timers::GetFrameNumber();
    if (m_pxInterpolator && m_uOrientationTag.load(std::memory_order_acquire) != Tolva_Entity_Renderable_Local::FrameTag(uFrame))
        return TakeOrientation(uFrame);
    return m_xOrientation;
}

void Tolva_Entity_Renderable::TakeFramePose() const
{
    // Both getters are called for what they store, and their results are dropped.
    // TakeInterpolatedPose fills both halves under one lock instead of up to two.
    GetCurrentPosition();
    GetCurrentOrientation();
}

void Tolva_Entity_Renderable::TakeInterpolatedPose() const
{
    if (!m_pxInterpolator)
        return;
    uint32_t const uFrame = Tolva_Timers::GetFrameNumber();
    uint64_t const uTag = Tolva_Entity_Renderable_Local::FrameTag(uFrame);
    // Both tags must match: one half may have been taken earlier in the frame without the other.
    // The Cache methods below then skip the half that is already there.
    if (m_uPositionTag.load(std::memory_order_acquire) == uTag && m_uOrientationTag.load(std::memory_order_acquire) == uTag)
        return;
    Tolva_Entity_Renderable_Local::PoseLockScope const xLock(m_bPoseLocked);
    CachePosition(uFrame);
    CacheOrientation(uFrame);
}

// This frame goes on showing the old pose, which is taken first; in the next frame the tags no
// longer match and the getters read the teleported interpolator. TeleportTo, by contrast, changes
// the pose shown at once.
void Tolva_Entity_Renderable::TeleportInterpolatorFromNextFrame(Tolva_Vector_3 const& xPosition, Tolva_Quat const& xOrientation,
                                                                float fServerTime, Tolva_Vector_3 const* pxVelocity)
{
    if (!m_pxInterpolator)
        return;
    // With both halves of the frame's pose kept, no reader goes to the
    // interpolator again this frame, and only the entity's own worker
    // teleports it: the teleport itself needs no lock.
    TakeInterpolatedPose();
    m_pxInterpolator->TeleportTo(xPosition, xOrientation, fServerTime, pxVelocity);
}

void Tolva_Entity_Renderable::GetCurrentVelocity(Tolva_Vector_3& rxVelocity) const
{
    if (!m_pxInterpolator)
    {
        rxVelocity = Tolva_Vector_3();
        return;
    }
    // Called for its side effect: the velocity is stored together with the position, so this
    // brings m_xVelocity up to the current frame.
    GetCurrentPosition();
    rxVelocity = m_xVelocity;
}

bool Tolva_Entity_Renderable::GetPositionForDialogue(Tolva_Vector_3& rxPosition) const
{
    rxPosition = GetCurrentPosition();
    return true;
}

void Tolva_Entity_Renderable::GetCurrentAngularVelocity(Tolva_Euler_3& rxAngularVelocity) const
{
    // Not kept for the frame as the rest of the pose is: each call goes to the interpolator.
    if (m_pxInterpolator)
        m_pxInterpolator->GetCurrentAngularVelocity(rxAngularVelocity);
    else
        rxAngularVelocity = Tolva_Euler_3();
}

// Moves the interpolator and the kept pose together under one lock and tags both halves with this
// frame, so later getters return the new pose without asking the interpolator. Without an
// interpolator the members alone are the pose.
void Tolva_Entity_Renderable::TeleportTo(Tolva_Vector_3 const& xPosition, Tolva_Matrix_3x3 const& xOrientation)
{
    uint64_t const uTag = Tolva_Entity_Renderable_Local::FrameTag(Tolva_Timers::GetFrameNumber());
    Tolva_Entity_Renderable_Local::PoseLockScope const xLock(m_bPoseLocked);
    if (m_pxInterpolator)
        m_pxInterpolator->TeleportTo(xPosition, xOrientation, Tolva_Timers::GetServerAbsoluteTime(), nullptr);
    m_xPosition = xPosition;
    m_xOrientation = xOrientation;
    m_xVelocity = Tolva_Vector_3();
    m_uPositionTag.store(uTag, std::memory_order_release);
    m_uOrientationTag.store(uTag, std::memory_order_release);
}

void Tolva_Entity_Renderable::GetShownPose(Tolva_Vector_3& rxPosition, Tolva_Matrix_3x3& rxOrientation, Tolva_Vector_3& rxVelocity) const
{
    // The qualified calls use this class's own getters even where a derived class overrides them.
    // The position comes first because taking it also refreshes the velocity read below.
    rxPosition = Tolva_Entity_Renderable::GetCurrentPosition();
    rxOrientation = Tolva_Entity_Renderable::GetCurrentOrientation();
    rxVelocity = m_pxInterpolator ? m_xVelocity : Tolva_Vector_3();
}

// Overrides the kept pose without touching the interpolator. While an interpolator exists this
// lasts until the frame number changes, when the tags stop matching; without one the held pose
// stays until something else writes it.
void Tolva_Entity_Renderable::HoldPoseThisFrame(Tolva_Vector_3 const& xPosition, Tolva_Matrix_3x3 const& xOrientation,
                                                Tolva_Vector_3 const& xVelocity)
{
    uint64_t const uTag = Tolva_Entity_Renderable_Local::FrameTag(Tolva_Timers::GetFrameNumber());
    Tolva_Entity_Renderable_Local::PoseLockScope const xLock(m_bPoseLocked);
    m_xPosition = xPosition;
    m_xOrientation = xOrientation;
    m_xVelocity = xVelocity;
    m_uPositionTag.store(uTag, std::memory_order_release);
    m_uOrientationTag.store(uTag, std::memory_order_release);
}

void Tolva_Entity_Renderable::InitialiseMovingObject(Tolva_Vector_3 const& xPosition, Tolva_Quat const& xOrientation,
                                                     Tolva_Vector_3 const& xVelocity, float fServerTime)
{
    if (m_pxInterpolator)
        m_pxInterpolator->InitialiseMovingObject(xPosition, xOrientation, xVelocity, fServerTime);
}

Tolva_Vector_3 Tolva_Entity_Renderable::GetLastReportedPosition() const
{
    return m_pxInterpolator ? m_pxInterpolator->GetLastReportedPosition() : m_xPosition;
}

Tolva_Quat Tolva_Entity_Renderable::GetLastReportedOrientation() const
{
    return m_pxInterpolator ? m_pxInterpolator->GetLastReportedOrientation() : Tolva_Quat();
}

void Tolva_Entity_Renderable::GetLastReportedOrientationMatrix(Tolva_Matrix_3x3& rxOrientation) const
{
    // The interpolator's quaternion is converted on each call; without an interpolator the stored
    // matrix is returned, as m_xPosition is in GetLastReportedPosition.
    if (m_pxInterpolator)
        m_pxInterpolator->GetLastReportedOrientation().ToMatrix(rxOrientation);
    else
        rxOrientation = m_xOrientation;
}

void Tolva_Entity_Renderable::SetTimeLagType(int iTimeLagType)
{
    if (m_pxInterpolator)
        m_pxInterpolator->SetTimeLagType(iTimeLagType);
}

void Tolva_Entity_Renderable::ProcessNewPositionAndOrientationData(Tolva_Vector_3 const& xPosition, Tolva_Quat const& xOrientation,
                                                                   float fServerTime)
{
    if (!m_pxInterpolator)
    {
        // No tag is needed here: without an interpolator the getters return these members in
        // whatever frame they are asked.
        m_xPosition = xPosition;
        xOrientation.ToMatrix(m_xOrientation);
        // Without an interpolator nothing can tell whether the entity still moves, so it counts as
        // moving only if it is marked as always moving.
        SetRenderableFlag(kFlagCurrentlyMoving, (m_ucRenderableFlags & kFlagAlwaysMoving) != 0);
        return;
    }
    // A client on its own machine follows a server whose clock may have
    // started again: a history far in the future would hold every new
    // sample back.
    if (!Tolva_Network::IsServer())
        m_pxInterpolator->InvalidateCacheIfTimestampIsInvalid();
    m_pxInterpolator->ProcessNewData(xPosition, xOrientation, fServerTime, nullptr);
    // The sample must be in before IsMoving is asked, so that the answer takes it into account.
    // SetEntityCurrentlyMoving is called only when the state changes, and an always-moving entity
    // never gets to the branch that clears it.
    if (!(m_ucRenderableFlags & kFlagAlwaysMoving) && !m_pxInterpolator->IsMoving())
    {
        if (m_ucRenderableFlags & kFlagCurrentlyMoving)
            SetEntityCurrentlyMoving(false);
        return;
    }
    if (!(m_ucRenderableFlags & kFlagCurrentlyMoving))
        SetEntityCurrentlyMoving(true);
}

// ---------------------------------------------------------------------------
// Tree

void Tolva_Entity_Renderable::Reset()
{
    // Empties the tree alone; the entities stay on the renderable list, from which
    // UpdateRenderableBVH fills it again.
    Tolva_Entity_Renderable_Local::g_xRenderableBVH.Clear();
    s_bRenderableBVHInUse = false;
}

void Tolva_Entity_Renderable::UpdateRenderableBVH()
{
    using namespace Tolva_Entity_Renderable_Local;
    // No lock is taken here; GetRenderableBVH calls this with g_xRebuildMutex held. While the
    // changed flag stands, code reached from here must not call GetRenderableBVH, which would lock
    // the same non-recursive mutex again.
    s_bRenderableBVHInUse = true;
    // The changed flag clears once the new tree stands: a thread that finds
    // it clear may walk the tree at once.
    bool const bListChanged = s_bRenderableListChanged;
    // After a change of the list the old tree no longer matches the entities, so it is emptied and
    // built anew; with an unchanged list it is left for the call below to refit.
    if (bListChanged)
        g_xRenderableBVH.Clear();
    g_xDrawable.clear();
    g_xRenderableList.StartIteration();
    for (Tolva_Classified_List_It<Tolva_Entity_Renderable> xIt(g_xRenderableList, true); xIt.GetCurrent(); xIt.Next())
        g_xDrawable.push_back(xIt.GetCurrent());
    g_xRenderableList.FinishIteration();
    g_xRenderableBVH.CreateOrDeferredRefit(g_xDrawable, Tolva_Timers::GetFrameNumber(), &RenderBox,
                                           Tolva_DynamicBVH<Tolva_Entity_Renderable>::Split::BoxMiddle);
    // Cleared only if this call saw it set at the start: a change that first arrives during a
    // refit stays flagged, and the next GetRenderableBVH rebuilds.
    if (bListChanged)
        s_bRenderableListChanged = false;
}

Tolva_DynamicBVH<Tolva_Entity_Renderable> const& Tolva_Entity_Renderable::GetRenderableBVH()
{
    // Workers ask too (line-of-sight queries in the threaded updates): the
    // first to find the list changed builds the tree, the others wait for
    // it, so the tree is the same whichever thread asks first.
    if (s_bRenderableListChanged)
    {
        std::lock_guard<std::mutex> const xLock(Tolva_Entity_Renderable_Local::g_xRebuildMutex);
        // Checked again under the mutex: a thread that waited here finds the flag already cleared
        // by the builder and must not build a second time, as others may be walking the new tree.
        if (s_bRenderableListChanged)
            UpdateRenderableBVH();
    }
    return Tolva_Entity_Renderable_Local::g_xRenderableBVH;
}
