/*
 * Decides whether a sound event may play, and runs a fixed pool of event instances that callers
 * address by integer handles, which are indices into the pool. PlayEvent goes through the culling
 * tests in PrepareEvent, takes a handle, plays the instance and then either hands the handle over
 * or marks the instance to release itself. Update visits the awake handles, advances their
 * instances and gives back finished ones nobody holds. Passes, releases and instance groups share
 * one State, and a release asked for during a pass waits for its end. CreatePool comes first:
 * without it no handle is given out.
 */
#include "Tolva/Independent/Sound/Tolva_Sound_Event_System.h"

#include "Tolva/Independent/Collections/Tolva_TrackingHandlePool.h"
#include "Tolva/Independent/Core/Memory/Tolva_Allocator.h"
#include "Tolva/Independent/Core/Memory/Tolva_Mempool.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Sound/Tolva_Audio_System.h"
#include "Tolva/Independent/Sound/Tolva_Audio_Systems_Manager.h"
#include "Tolva/Independent/Sound/Tolva_Phonon.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Event.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Event_Instance.h"

#include <limits>
#include <memory>
#include <new>

namespace Tolva_Sound_Event_System_Local
{
namespace
{
constexpr int kiPool = Tolva_Sound_Event_System::kiMaxInstances;
constexpr unsigned int kuGroupBuckets = 64;
constexpr unsigned int kuGroupNodes = 128;
constexpr unsigned int kuGroupMembers = 32;
// Stands for the squared distance of a member that can't be measured, and caps the ones that can.
constexpr float kfFar = 1e30f;

// The instances counted per instance group, with their start times side by
// side (the oldest is looked for without visiting every member).
struct InstanceGroup
{
    // Slots 0 to m_uCount - 1 are in use, and slot u of both arrays belongs to the same instance,
    // so whatever moves one array's entry must move the other's.
    unsigned int m_uCount = 0;
    Tolva_Sound_Event_Instance const* m_apxMembers[kuGroupMembers] = {};
    float m_afStart[kuGroupMembers] = {};

    void Add(Tolva_Sound_Event_Instance const* pxInstance)
    {
        // A full group leaves the instance out, so the count stops at 32; Remove and Restarted
        // then find no match for it and change nothing.
        if (m_uCount < kuGroupMembers)
        {
            m_afStart[m_uCount] = pxInstance->GetStartTime();
            m_apxMembers[m_uCount++] = pxInstance;
        }
    }
    void Remove(Tolva_Sound_Event_Instance const* pxInstance)
    {
        for (unsigned int u = 0; u < m_uCount; ++u)
            if (m_apxMembers[u] == pxInstance)
            {
                // The last member fills the hole: with 3 members, removing slot 0 lowers the count
                // to 2 and moves slot 2 into slot 0. Members are therefore not kept in order of
                // their start, and the oldest has to be searched for.
                --m_uCount;
                m_apxMembers[u] = m_apxMembers[m_uCount];
                m_afStart[u] = m_afStart[m_uCount];
                return;
            }
    }
    // Add copied the start time, so an instance that starts again while counted has to have its
    // copy refreshed here, or it would be judged by its earlier start.
    void Restarted(Tolva_Sound_Event_Instance const* pxInstance)
    {
        for (unsigned int u = 0; u < m_uCount; ++u)
            if (m_apxMembers[u] == pxInstance)
            {
                m_afStart[u] = pxInstance->GetStartTime();
                return;
            }
    }
};

// The member started earliest among those started more than 0.1 s before
// now, the first on a tie; -1 for none. Every start that passes the age test
// is below +inf (an infinite or NaN one fails it), so +inf stands for none:
// four running minima side by side (independent, so they overlap), then the
// first member at the least.
int OldestStoppableMember(InstanceGroup const& rxGroup, float fNow)
{
    constexpr float kfNone = std::numeric_limits<float>::infinity();
    float fLeast0 = kfNone, fLeast1 = kfNone, fLeast2 = kfNone, fLeast3 = kfNone;
    float const* const afStart = rxGroup.m_afStart;
    // The single & evaluates both tests without a branch between them. With now at 10.0 and starts
    // 9.95, 4.0, 7.0 and 4.0, the first fails the age test, the least is 4.0 and the function
    // returns index 1.
    auto const Least = [fNow](float fStart, float fLeast) { return ((fNow - fStart > 0.1f) & (fStart < fLeast)) ? fStart : fLeast; };
    unsigned int const uCount = rxGroup.m_uCount;
    unsigned int u = 0;
    for (; u + 4 <= uCount; u += 4)
    {
        fLeast0 = Least(afStart[u], fLeast0);
        fLeast1 = Least(afStart[u + 1], fLeast1);
        fLeast2 = Least(afStart[u + 2], fLeast2);
        fLeast3 = Least(afStart[u + 3], fLeast3);
    }
    for (; u < uCount; ++u)
        fLeast0 = Least(afStart[u], fLeast0);
    float fLeast = fLeast0;
    for (float const f : {fLeast1, fLeast2, fLeast3})
        fLeast = f < fLeast ? f : fLeast;
    if (!(fLeast < kfNone))
        return -1;
    // The minima carry only the time, not the index, so a second walk finds whose it is; going
    // upwards is what makes the first member win a tie.
    for (unsigned int u = 0; u < uCount; ++u)
        if (afStart[u] == fLeast && fNow - afStart[u] > 0.1f)
            return static_cast<int>(u);
    return -1;
}

// One group in a bucket's singly linked chain. Nodes live in the pool's raw memory, so they are
// built with placement new and destroyed by hand.
struct GroupNode
{
    GroupNode* m_pxNext;
    unsigned int m_uKey;
    InstanceGroup m_xGroup;
};

// 64 buckets of nodes from a fixed pool of 128.
class GroupTable
{
public:
    InstanceGroup* Find(unsigned int uKey) const
    {
        // Keys that leave the same remainder share a chain (5, 69 and 133 all land in bucket 5),
        // so the full key is compared at each node.
        for (GroupNode* pxNode = m_apxBuckets[uKey % kuGroupBuckets]; pxNode; pxNode = pxNode->m_pxNext)
            if (pxNode->m_uKey == uKey)
                return &pxNode->m_xGroup;
        return nullptr;
    }
    InstanceGroup* FindOrCreate(unsigned int uKey)
    {
        if (InstanceGroup* pxGroup = Find(uKey))
            return pxGroup;
        // Null once all 128 nodes are taken; AddToActiveInstanceCount then leaves the instance
        // uncounted.
        void* const pMemory = Pool().Allocate();
        if (!pMemory)
            return nullptr;
        // The new node takes the old head of the chain as its next, then becomes the head.
        GroupNode* const pxNode = new (pMemory) GroupNode{m_apxBuckets[uKey % kuGroupBuckets], uKey, {}};
        m_apxBuckets[uKey % kuGroupBuckets] = pxNode;
        return &pxNode->m_xGroup;
    }
    void Erase(unsigned int uKey)
    {
        // Walks the links rather than the nodes, so unlinking the head of a bucket and unlinking a
        // node further down are the same assignment.
        for (GroupNode** ppxLink = &m_apxBuckets[uKey % kuGroupBuckets]; *ppxLink; ppxLink = &(*ppxLink)->m_pxNext)
            if ((*ppxLink)->m_uKey == uKey)
            {
                GroupNode* const pxNode = *ppxLink;
                *ppxLink = pxNode->m_pxNext;
                pxNode->~GroupNode();
                Pool().Deallocate(pxNode);
                return;
            }
    }

private:
    static Tolva_Mempool& Pool()
    {
        // Built on the first FindOrCreate that needs a node, and shared by every GroupTable since
        // it is static.
        static Tolva_Mempool ls_xPool(sizeof(GroupNode), kuGroupNodes, Tolva_Allocator::DefaultAllocator(), false);
        return ls_xPool;
    }
    GroupNode* m_apxBuckets[kuGroupBuckets] = {};
};

// Index i means the same thing in the instance array, the handle list and the awake bytes. Both
// pointers are null before CreatePool and after Shutdown, which is why the functions test them
// before use.
struct State
{
    std::unique_ptr<Tolva_Sound_Event_Instance[]> m_pxInstances;
    std::unique_ptr<Tolva_Tracking_Handle_List> m_pxHandles;
    GroupTable m_xGroups;
    // Per handle, whether the frame's update has anything to do for it: 0
    // once an update left the instance idle and held (it keeps its handle
    // and changes nothing until it is played or given back), 1 again when
    // it is. The per-frame pass reads these bytes, not the instances.
    unsigned char m_aucAwake[kiPool] = {};
    // Handles in use with their byte set; whether one was set during a pass.
    int m_iNumAwake = 0;
    bool m_bWokeDuringPass = false;
    // While this is set, ReleaseHandle only queues, so the list of handles in use keeps its
    // entries under the running loop. m_bQueuedRelease spares EndTraversal its walk when nothing
    // was queued.
    bool m_bTraversing = false;
    bool m_bQueuedRelease = false;
};

// Built on the first call, so code that runs during static initialisation can already reach it.
State& S()
{
    static State ls_xState;
    return ls_xState;
}

Tolva_Sound_Event_System::Neighbours g_xDefaultNeighbours;
// Never null: SetNeighbours puts the default back instead of storing null, so GetNeighbours can
// dereference it untested.
Tolva_Sound_Event_System::Neighbours* g_pxNeighbours = &g_xDefaultNeighbours;

// Only the retrigger tests read this clock (2500 ms gives 2.5); the ages of instances are taken
// from GetLocalUnscaledTime.
float SecondsSinceStart()
{
    return static_cast<float>(Tolva_Timers::GetMilliSecondsSinceStart()) * 0.001f;
}

// An event's 0 means the system's default. If that is 0 too, the result is 0, which the callers
// take as no limit at all.
unsigned int LimitOf(Tolva_Sound_Event const& rxEvent)
{
    return rxEvent.m_uMaxInstances ? rxEvent.m_uMaxInstances : Tolva_Sound_Event_System::s_uDefaultMaxInstances;
}

// Events with the same group hash are counted together. An event without one is counted under its
// own hash, so its limit covers only its own instances.
unsigned int GroupOf(Tolva_Sound_Event const& rxEvent)
{
    return rxEvent.m_uInstanceGroupHash ? rxEvent.m_uInstanceGroupHash : rxEvent.GetHash();
}

// Handles are plain indices; anything outside the pool answers neutrally.
Tolva_Sound_Event_Instance* At(int iHandle)
{
    State& rxState = S();
    // Only the range is tested, not whether the handle is in use, so a caller must drop its copy
    // on release; Stop and FinishedWithHandle write -1 into it for that reason.
    if (!rxState.m_pxInstances || iHandle < 0 || iHandle >= kiPool)
        return nullptr;
    return &rxState.m_pxInstances[iHandle];
}

// The way back from an instance to its handle; -1 for null, and when there is no pool.
int IndexOf(Tolva_Sound_Event_Instance const* pxInstance)
{
    State& rxState = S();
    if (!rxState.m_pxInstances || !pxInstance)
        return -1;
    std::ptrdiff_t const iIndex = pxInstance - rxState.m_pxInstances.get();
    return iIndex >= 0 && iIndex < kiPool ? static_cast<int>(iIndex) : -1;
}

// The frame's update visits the handle again (handles not in use are ignored:
// taking one wakes it).
inline void Wake(int iHandle)
{
    State& rxState = S();
    // The in-use test has to come before the byte is read: PrepareEvent passes -1 when the event
    // was culled, and that must not index the array. A byte already set returns early, so no
    // handle is counted twice in m_iNumAwake.
    if (!rxState.m_pxHandles || !rxState.m_pxHandles->IsInUse(iHandle) || rxState.m_aucAwake[iHandle])
        return;
    rxState.m_aucAwake[iHandle] = 1;
    ++rxState.m_iNumAwake;
    // Tells UpdateAwakeInstances that the count it took at its start no longer covers all awake
    // handles.
    rxState.m_bWokeDuringPass |= rxState.m_bTraversing;
}

// A handle given back, or an instance the frame's update left asleep.
inline void PutToSleep(int iHandle)
{
    State& rxState = S();
    // Without this test a second call would lower m_iNumAwake again, and the frame's pass would
    // end before reaching all awake handles.
    if (!rxState.m_aucAwake[iHandle])
        return;
    rxState.m_aucAwake[iHandle] = 0;
    --rxState.m_iNumAwake;
}

void ReleaseToList(int iHandle)
{
    // The byte is cleared before the handle goes back, so that m_iNumAwake only ever covers
    // handles in use.
    PutToSleep(iHandle);
    S().m_pxHandles->ReleaseHandle(iHandle);
}

// Idle and held: the frame's update leaves it as it is.
inline bool IsAsleep(Tolva_Sound_Event_Instance const& rxInstance)
{
    // An idle instance with m_bAutoRelease set must stay awake, because it is the frame's pass
    // that gives its handle back.
    return rxInstance.IsIdle() && !rxInstance.m_bAutoRelease;
}

// Ends a pass over the handles: the releases asked for during it.
void EndTraversal()
{
    State& rxState = S();
    Tolva_Tracking_Handle_List& rxHandles = *rxState.m_pxHandles;
    // Cleared before the walk: from here a ReleaseHandle call acts at once instead of queueing.
    rxState.m_bTraversing = false;
    if (!rxState.m_bQueuedRelease)
        return;
    for (int i = rxHandles.GetNumInUse() - 1; i >= 0; --i)
    {
        int const iHandle = rxHandles.GetInUseHandle(i);
        Tolva_Sound_Event_Instance& rxInstance = rxState.m_pxInstances[iHandle];
        if (rxInstance.m_bQueuedForRelease)
        {
            rxInstance.m_bQueuedForRelease = false;
            ReleaseToList(iHandle);
        }
    }
    rxState.m_bQueuedRelease = false;
}

// Visits the handles in use from the last to the first; releases asked for
// meanwhile wait for the end of the pass (handles taken meanwhile are not
// visited).
template <class Fn>
void Traverse(Fn&& rfnVisit)
{
    State& rxState = S();
    if (!rxState.m_pxHandles)
        return;
    Tolva_Tracking_Handle_List& rxHandles = *rxState.m_pxHandles;
    rxState.m_bTraversing = true;
    // The count is taken once, and since releases wait, the list does not shrink below it while
    // the loop runs.
    int const iCount = rxHandles.GetNumInUse();
    for (int i = iCount - 1; i >= 0; --i)
        rfnVisit(rxHandles.GetInUseHandle(i));
    EndTraversal();
}

void StopAutoReleased(int iHandle)
{
    if (Tolva_Sound_Event_Instance* pxInstance = At(iHandle); pxInstance && pxInstance->m_bAutoRelease)
    {
        // Stop writes -1 into the handle it is given, so it gets a copy.
        int iCopy = iHandle;
        Tolva_Sound_Event_System::Stop(iCopy, 0.0f, false);
    }
}

void StopRemaining(int iHandle)
{
    int iCopy = iHandle;
    Tolva_Sound_Event_System::Stop(iCopy, 0.0f, true);
}

// The handle is one the list has in use, so it indexes the pool.
inline void UpdateEventInstance(Tolva_Sound_Event_Instance& rxInstance, int iHandle)
{
    // Its release is already queued, and EndTraversal will carry it out, so it is neither advanced
    // nor released a second time.
    if (rxInstance.m_bQueuedForRelease)
        return;
    if (!rxInstance.IsIdle())
        rxInstance.Update();
    // Read after Update, which may just have ended the event. The release below is queued, as this
    // runs inside a pass.
    if (!rxInstance.m_bPlaying && rxInstance.m_bAutoRelease)
    {
        rxInstance.Stop();
        Tolva_Sound_Event_System::ReleaseActiveEventHandle(iHandle);
    }
}

// The frame's pass: the handles in use from the last to the first, as every
// pass, but only those awake; once all that were awake at its start are
// visited and none woke meanwhile, the rest are asleep and it ends there.
void UpdateAwakeInstances()
{
    State& rxState = S();
    Tolva_Tracking_Handle_List const& rxHandles = *rxState.m_pxHandles;
    Tolva_Sound_Event_Instance* const pxInstances = rxState.m_pxInstances.get();
    rxState.m_bTraversing = true;
    rxState.m_bWokeDuringPass = false;
    // With 200 handles in use and 3 awake, the loop ends right after the third awake one, however
    // many sleeping handles remain below it. If one wakes meanwhile, the loop goes on to index 0
    // instead; a handle woken after its index was passed waits for the next frame.
    int iAwakeLeft = rxState.m_iNumAwake;
    for (int i = rxHandles.GetNumInUse() - 1; i >= 0; --i)
    {
        if (iAwakeLeft <= 0 && !rxState.m_bWokeDuringPass)
            break;
        int const iHandle = rxHandles.GetInUseHandle(i);
        if (!rxState.m_aucAwake[iHandle])
            continue;
        --iAwakeLeft;
        Tolva_Sound_Event_Instance& rxInstance = pxInstances[iHandle];
        UpdateEventInstance(rxInstance, iHandle);
        // A queued instance keeps its byte here; ReleaseToList clears it at the end of the pass.
        if (IsAsleep(rxInstance) && !rxInstance.m_bQueuedForRelease)
            PutToSleep(iHandle);
    }
    EndTraversal();
}
} // namespace
} // namespace Tolva_Sound_Event_System_Local

// ---------------------------------------------------------------- voices

Tolva_Audio_VoiceID Tolva_Sound_Event_System::Neighbours::CreateVoice(unsigned int uWaveHash, unsigned int uMusicType, float fStartOffset,
                                                                      unsigned int uParameter, bool bStreamed)
{
    return bStreamed ? Tolva_Audio_System::CreateStreamingVoice(uWaveHash, uMusicType, fStartOffset, uParameter)
                     : Tolva_Audio_System::CreateVoice(uWaveHash, uMusicType, fStartOffset, uParameter);
}

Tolva_Audio_Voice* Tolva_Sound_Event_System::Neighbours::GetVoice(Tolva_Audio_VoiceID xVoice)
{
    return Tolva_Audio_System::GetVoice(xVoice);
}

void Tolva_Sound_Event_System::Neighbours::DestroyVoice(Tolva_Audio_VoiceID& rxVoice)
{
    Tolva_Audio_System::DestroyVoice(rxVoice);
}

int Tolva_Sound_Event_System::Neighbours::GetNumFreeVoices()
{
    return Tolva_Audio_System::GetNumFreeVoices();
}

// The object is not copied or owned, so it must outlive its use here; null brings the default
// back.
void Tolva_Sound_Event_System::SetNeighbours(Neighbours* pxNeighbours)
{
    using namespace Tolva_Sound_Event_System_Local;
    g_pxNeighbours = pxNeighbours ? pxNeighbours : &g_xDefaultNeighbours;
}

Tolva_Sound_Event_System::Neighbours& Tolva_Sound_Event_System::GetNeighbours()
{
    return *Tolva_Sound_Event_System_Local::g_pxNeighbours;
}

// ---------------------------------------------------------------- life cycle

void Tolva_Sound_Event_System::CreatePool()
{
    using namespace Tolva_Sound_Event_System_Local;
    // A second call keeps the existing pool and the instances playing in it.
    if (S().m_pxInstances)
        return;
    // If this allocation fails, the handle list is not made either. A non-null m_pxHandles
    // therefore implies the instances exist, and code that tests only the list may index them.
    S().m_pxInstances.reset(new (std::nothrow) Tolva_Sound_Event_Instance[kiPool]);
    if (S().m_pxInstances)
        S().m_pxHandles.reset(new (std::nothrow) Tolva_Tracking_Handle_List(kiPool));
    for (unsigned char& rucAwake : S().m_aucAwake)
        rucAwake = 0;
    S().m_iNumAwake = 0;
}

void Tolva_Sound_Event_System::Reset()
{
    // Instances hold plain pointers to their events, so they are stopped before the event storage
    // is reset.
    StopEverything();
    Tolva_Sound_Event_Storage::Reset();
}

void Tolva_Sound_Event_System::Shutdown()
{
    using namespace Tolva_Sound_Event_System_Local;
    StopEverything();
    // The pointer becomes null before the instances are destroyed, so a destructor that calls back
    // here finds no pool: At answers null and IndexOf -1.
    S().m_pxInstances.reset();
    S().m_pxHandles.reset();
    Tolva_Sound_Event_Storage::Shutdown();
}

void Tolva_Sound_Event_System::StopEverything()
{
    using namespace Tolva_Sound_Event_System_Local;
    if (!S().m_pxHandles)
        return;
    // Two passes: first the instances that release themselves, without an outro, then whatever
    // still has a handle, with the outro flag set. The releases of the first pass are carried out
    // before it returns, so the count tested next no longer includes them.
    TraverseActiveEventHandleList(&StopAutoReleased);
    if (S().m_pxHandles->GetNumInUse() > 0)
        TraverseActiveEventHandleList(&StopRemaining);
}

void Tolva_Sound_Event_System::Update()
{
    using namespace Tolva_Sound_Event_System_Local;
    if (s_pxPlaceholder || !S().m_pxHandles)
        return;
    UpdateAwakeInstances();
}

// The visitor may stop and release handles, its own included; the releases take effect after the
// last visit.
void Tolva_Sound_Event_System::TraverseActiveEventHandleList(void (*pfnVisit)(int))
{
    if (pfnVisit)
        Tolva_Sound_Event_System_Local::Traverse(pfnVisit);
}

void Tolva_Sound_Event_System::ReleaseHandle(int iHandle)
{
    using namespace Tolva_Sound_Event_System_Local;
    State& rxState = S();
    Tolva_Sound_Event_Instance* const pxInstance = At(iHandle);
    if (!pxInstance || !rxState.m_pxHandles)
        return;
    // Giving the handle back now would change the list the pass is walking.
    if (rxState.m_bTraversing)
    {
        pxInstance->m_bQueuedForRelease = true;
        rxState.m_bQueuedRelease = true;
        return;
    }
    pxInstance->m_bQueuedForRelease = false;
    // Makes a second release of the same handle do nothing.
    if (rxState.m_pxHandles->IsInUse(iHandle))
        ReleaseToList(iHandle);
}

void Tolva_Sound_Event_System::ReleaseActiveEventHandle(int iHandle)
{
    ReleaseHandle(iHandle);
}

Tolva_Sound_Event_Instance* Tolva_Sound_Event_System::GetInstance(int iHandle)
{
    return Tolva_Sound_Event_System_Local::At(iHandle);
}

// ---------------------------------------------------------------- the play decision

bool Tolva_Sound_Event_System::IsSphereInRange(Tolva_Vector_3 const& rxPosition, float fRadius)
{
    // Written so that a NaN radius is refused along with zero and negative ones.
    if (!(fRadius > 0.0f))
        return false;
    Tolva_Audio_Listener const* const pxListener = Tolva_Audio_System::GetListener(0);
    // Squared lengths are compared, which saves the root. The edge is outside: at radius 10 and
    // distance 10, 100 < 100 fails. With no active listener nothing is in range.
    return pxListener && pxListener->IsActive() && (pxListener->GetPosition() - rxPosition).MagnitudeSqd() < fRadius * fRadius;
}

bool Tolva_Sound_Event_System::ShouldCullEvent(Tolva_Sound_Event const* pxEvent, Tolva_Vector_3 const* pxPosition, unsigned int)
{
    return ShouldCullEvent_Internal(pxEvent, pxPosition, false);
}

// True means do not play. With bAllowStop the function makes room by stopping other instances;
// without it, it only works out whether room could be made and stops nothing.
bool Tolva_Sound_Event_System::ShouldCullEvent_Internal(Tolva_Sound_Event const* pxEvent, Tolva_Vector_3 const* pxPosition, bool bAllowStop)
{
    using namespace Tolva_Sound_Event_System_Local;
    if (!pxEvent)
        return true;
    Tolva_Sound_Event const& rxEvent = *pxEvent;
    bool bCull = !rxEvent.CheckPlayProbability();
    // Endless events skip the range test, as do events without a position or without a range
    // limit.
    if (!bCull && pxPosition && !rxEvent.IsEndlessPlayback() && rxEvent.GetMaxOuterRadius() < Tolva_Sound_Event::kfNoRangeLimit)
        bCull = !IsSphereInRange(*pxPosition, rxEvent.GetMaxOuterRadius());
    // With a last play at 12.0 and an interval of 0.5, a request at 12.3 is refused and one at
    // 12.5 passes.
    if (rxEvent.m_fMinRetriggerInterval > 0.0f && rxEvent.m_fLastPlayTime + rxEvent.m_fMinRetriggerInterval > SecondsSinceStart())
        return true;
    if (!bCull && !(rxEvent.IsEndlessPlayback() && pxPosition))
    {
        unsigned int const uLimit = LimitOf(rxEvent);
        unsigned int const uGroup = GroupOf(rxEvent);
        if (uLimit && GetNumActiveInstances(uGroup) >= uLimit)
        {
            // What happens at the limit: mode 0 gives up the oldest member of the group, mode 2
            // the farthest and mode 1 refuses the new event.
            if (rxEvent.m_iStealMode == 0 || rxEvent.m_iStealMode == 2)
            {
                Tolva_Sound_Event_Instance* const pxVictim =
                    rxEvent.m_iStealMode == 0 ? GetOldestStoppableInstance(uGroup) : GetFarthestStoppableInstance(uGroup);
                // The group is at its limit but has no member that may be stopped, for example
                // when all of them started within the last 0.1 s.
                if (!pxVictim)
                    bCull = true;
                else if (bAllowStop)
                    StopInstance(pxVictim);
            }
            else if (rxEvent.m_iStealMode == 1)
                bCull = true;
        }
    }
    if (bCull)
        return true;
    int const iFree = GetNeighbours().GetNumFreeVoices();
    // With 32 or more voices free, the event's own need is not worked out.
    if (iFree > 31)
        return false;
    // A simultaneous event needs a voice for each of its sounds, the other playback types one at a
    // time.
    int const iNeeded = rxEvent.GetPlaybackType() != TOLVA_SOUND_PLAYBACK_SIMULTANEOUS ? 1 : static_cast<int>(rxEvent.GetNumSounds());
    if (iFree >= iNeeded)
        return false;
    if (bAllowStop)
    {
        // Each stopped instance is reckoned as one voice: an event with 4 sounds and 1 free voice
        // asks for 3 stops. Only instances of strictly lower priority qualify, and the event is
        // refused once there are none left.
        for (int i = 0; i < iNeeded - iFree; ++i)
            if (!StopLowestPriorityInstance(rxEvent.m_ucPriority))
                return true;
        return false;
    }
    // The same reckoning without stopping anything: with 1 free voice, 2 instances of lower
    // priority and 4 sounds, 2 + 1 < 4 and the event is culled.
    return static_cast<int>(GetNumberOfLowerPriorityInstances(rxEvent.m_ucPriority)) + iFree < iNeeded;
}

int Tolva_Sound_Event_System::GetLowestPriorityInstanceIndex(unsigned char ucPriority)
{
    using namespace Tolva_Sound_Event_System_Local;
    if (!S().m_pxInstances)
        return -1;
    int iBest = -1;
    // Starts at the caller's priority, so only strictly lower ones are found. Among equals the
    // lowest index wins: asked with 5 while 5, 3 and 3 are playing, it returns the first 3.
    // Priority 0 always gives -1.
    unsigned char ucBest = ucPriority;
    for (int i = 0; i < kiPool; ++i)
    {
        Tolva_Sound_Event_Instance const& rxInstance = S().m_pxInstances[i];
        if (rxInstance.m_bPlaying && rxInstance.GetEvent() && rxInstance.GetEvent()->m_ucPriority < ucBest)
        {
            ucBest = rxInstance.GetEvent()->m_ucPriority;
            iBest = i;
        }
    }
    return iBest;
}

bool Tolva_Sound_Event_System::StopLowestPriorityInstance(unsigned char ucPriority)
{
    int const iIndex = GetLowestPriorityInstanceIndex(ucPriority);
    if (iIndex < 0)
        return false;
    // The voice loop in ShouldCullEvent_Internal calls this several times in a row, so a stopped
    // instance must no longer have m_bPlaying set, or the search would pick it again.
    StopInstanceByIndex(iIndex);
    return true;
}

unsigned int Tolva_Sound_Event_System::GetNumberOfLowerPriorityInstances(unsigned char ucPriority)
{
    using namespace Tolva_Sound_Event_System_Local;
    if (!S().m_pxInstances)
        return 0;
    unsigned int uCount = 0;
    for (int i = 0; i < kiPool; ++i)
    {
        Tolva_Sound_Event_Instance const& rxInstance = S().m_pxInstances[i];
        // The same test as in GetLowestPriorityInstanceIndex. The two must stay alike, or the
        // answer of ShouldCullEvent would not match what PrepareEvent can really stop.
        if (rxInstance.m_bPlaying && rxInstance.GetEvent() && rxInstance.GetEvent()->m_ucPriority < ucPriority)
            ++uCount;
    }
    return uCount;
}

// ---------------------------------------------------------------- groups

unsigned int Tolva_Sound_Event_System::GetNumActiveInstances(unsigned int uGroupHash)
{
    Tolva_Sound_Event_System_Local::InstanceGroup const* const pxGroup = Tolva_Sound_Event_System_Local::S().m_xGroups.Find(uGroupHash);
    // Groups are erased when they empty, so a missing group means a count of 0.
    return pxGroup ? pxGroup->m_uCount : 0;
}

Tolva_Sound_Event_Instance* Tolva_Sound_Event_System::GetOldestStoppableInstance(unsigned int uGroupHash)
{
    using namespace Tolva_Sound_Event_System_Local;
    InstanceGroup const* const pxGroup = S().m_xGroups.Find(uGroupHash);
    if (!pxGroup)
        return nullptr;
    // ShouldAllowCulling, with the clock read once; the earliest start, the
    // first member on a tie.
    int const iBest = OldestStoppableMember(*pxGroup, Tolva_Timers::GetLocalUnscaledTime());
    return iBest < 0 ? nullptr : const_cast<Tolva_Sound_Event_Instance*>(pxGroup->m_apxMembers[iBest]);
}

Tolva_Sound_Event_Instance* Tolva_Sound_Event_System::GetFarthestStoppableInstance(unsigned int uGroupHash)
{
    using namespace Tolva_Sound_Event_System_Local;
    InstanceGroup const* const pxGroup = S().m_xGroups.Find(uGroupHash);
    if (!pxGroup)
        return nullptr;
    Tolva_Audio_Listener const* const pxListener = Tolva_Audio_System::GetListener(0);
    bool const bActive = pxListener && pxListener->IsActive();
    Tolva_Sound_Event_Instance const* pxBest = nullptr;
    float fBest = 0.0f;
    for (unsigned int u = 0; u < pxGroup->m_uCount; ++u)
    {
        Tolva_Sound_Event_Instance const* const pxMember = pxGroup->m_apxMembers[u];
        if (!pxMember->ShouldAllowCulling())
            continue;
        // Without an active listener all members count as equally far, and the first one that may
        // be stopped is taken.
        float fDistance = bActive ? (pxListener->GetPosition() - pxMember->GetPosition()).MagnitudeSqd() : kfFar;
        // Also catches a NaN or infinite distance, which would otherwise upset the comparison
        // below.
        if (!(fDistance < kfFar))
            fDistance = kfFar;
        // Strictly greater, so the first member wins a tie, and one exactly at the listener's
        // position is not chosen.
        if (fDistance > fBest)
        {
            fBest = fDistance;
            pxBest = pxMember;
        }
    }
    return const_cast<Tolva_Sound_Event_Instance*>(pxBest);
}

bool Tolva_Sound_Event_System::StopOldestInstance(unsigned int uGroupHash)
{
    Tolva_Sound_Event_Instance* const pxInstance = GetOldestStoppableInstance(uGroupHash);
    if (pxInstance)
        StopInstance(pxInstance);
    return pxInstance != nullptr;
}

bool Tolva_Sound_Event_System::StopFarthestInstance(unsigned int uGroupHash)
{
    Tolva_Sound_Event_Instance* const pxInstance = GetFarthestStoppableInstance(uGroupHash);
    if (pxInstance)
        StopInstance(pxInstance);
    return pxInstance != nullptr;
}

void Tolva_Sound_Event_System::StopInstance(Tolva_Sound_Event_Instance* pxInstance)
{
    if (!pxInstance)
        return;
    pxInstance->Stop();
    // An instance someone holds is stopped but keeps its handle, which its holder gives back
    // through Stop or FinishedWithHandle.
    if (pxInstance->m_bAutoRelease)
        ReleaseHandle(Tolva_Sound_Event_System_Local::IndexOf(pxInstance));
}

void Tolva_Sound_Event_System::StopInstanceByIndex(int iIndex)
{
    Tolva_Sound_Event_Instance* const pxInstance = Tolva_Sound_Event_System_Local::At(iIndex);
    if (!pxInstance)
        return;
    pxInstance->Stop();
    if (pxInstance->m_bAutoRelease)
        ReleaseHandle(iIndex);
}

// Duplicates are not looked for: an instance added twice is counted twice, so each add needs its
// own RemoveFromActiveInstanceCount.
void Tolva_Sound_Event_System::AddToActiveInstanceCount(Tolva_Sound_Event_Instance const* pxInstance)
{
    if (!pxInstance)
        return;
    if (Tolva_Sound_Event_System_Local::InstanceGroup* pxGroup = Tolva_Sound_Event_System_Local::S().m_xGroups.FindOrCreate(pxInstance->GetGroupHash()))
        pxGroup->Add(pxInstance);
}

void Tolva_Sound_Event_System::InstancePlayed(Tolva_Sound_Event_Instance const* pxInstance)
{
    using namespace Tolva_Sound_Event_System_Local;
    // PlayPreparedEvent and TriggerPhononInstanceEventPlay do not wake the handle themselves. A
    // held instance that had gone to sleep is updated again only once it is woken here.
    Wake(IndexOf(pxInstance));
}

void Tolva_Sound_Event_System::ActiveInstanceRestarted(Tolva_Sound_Event_Instance const* pxInstance)
{
    using namespace Tolva_Sound_Event_System_Local;
    if (!pxInstance)
        return;
    if (InstanceGroup* const pxGroup = S().m_xGroups.Find(pxInstance->GetGroupHash()))
        pxGroup->Restarted(pxInstance);
}

void Tolva_Sound_Event_System::RemoveFromActiveInstanceCount(Tolva_Sound_Event_Instance const* pxInstance)
{
    using namespace Tolva_Sound_Event_System_Local;
    if (!pxInstance)
        return;
    // The group is found by the hash the instance has now, so that hash must not change while the
    // instance is counted.
    unsigned int const uKey = pxInstance->GetGroupHash();
    InstanceGroup* const pxGroup = S().m_xGroups.Find(uKey);
    if (!pxGroup)
        return;
    if (pxGroup->m_uCount == 0)
    {
        S().m_xGroups.Erase(uKey);
        return;
    }
    pxGroup->Remove(pxInstance);
    // An empty group gives its node back, as the pool has only 128 for all groups.
    if (pxGroup->m_uCount == 0)
        S().m_xGroups.Erase(uKey);
}

// ---------------------------------------------------------------- playing

void Tolva_Sound_Event_System::PrepareEvent(Tolva_Sound_Event const* pxEvent, int* piHandle, Tolva_Vector_3 const* pxPosition, unsigned int uGuid)
{
    using namespace Tolva_Sound_Event_System_Local;
    if (!pxEvent)
    {
        if (piHandle)
            *piHandle = -1;
        return;
    }
    if (s_pxPlaceholder)
    {
        s_pxPlaceholder->PrepareEvent(pxEvent, piHandle, pxPosition, uGuid);
        return;
    }
    // Without a handle the caller would have no means of stopping an endless event.
    if (!piHandle && pxEvent->IsEndlessPlayback())
        return;
    // May stop other instances. It runs before a handle is acquired, so outside a pass a handle
    // freed by it is already back in the list.
    bool const bCull = ShouldCullEvent_Internal(pxEvent, pxPosition, true);
    // The registry hears only of events with a guid, and of culled ones only when
    // s_bSoundRegistryIgnoresCulling is set.
    if ((!bCull || s_bSoundRegistryIgnoresCulling) && uGuid != kuNoGuid && s_pfnSoundRegistryFn)
        s_pfnSoundRegistryFn(uGuid, pxPosition, pxEvent->m_uRegistryType, pxEvent->m_fOuterRadius);
    int const iHandle = bCull || !S().m_pxHandles ? -1 : S().m_pxHandles->AcquireHandle();
    Wake(iHandle);
    if (piHandle)
        *piHandle = iHandle;
    Tolva_Sound_Event_Instance* const pxInstance = At(iHandle);
    if (!pxInstance)
        return;
    pxInstance->m_uRegistryReportCount = 1;
    if (pxPosition)
        pxInstance->SetPosition(*pxPosition);
    // With no handle given out, nobody else could release the instance, so the frame's update does
    // it.
    pxInstance->m_bAutoRelease = piHandle == nullptr;
    pxInstance->SetEventPointer(pxEvent);
    pxInstance->m_uGuid = uGuid;
}

void Tolva_Sound_Event_System::PlayEvent(Tolva_Sound_Event const* pxEvent, int* piHandle, Tolva_Vector_3 const* pxPosition,
                                         float fVolumeScale, unsigned int uGuid, float fPitchScale)
{
    using namespace Tolva_Sound_Event_System_Local;
    if (s_pxPlaceholder)
    {
        // Written first, so the caller's handle has a value even when there is no event to pass
        // on.
        if (piHandle)
            *piHandle = -1;
        if (pxEvent)
            s_pxPlaceholder->PlayEvent(pxEvent, piHandle, pxPosition, fVolumeScale, uGuid, fPitchScale);
        return;
    }
    if (!pxEvent || Tolva_Audio_Systems_Manager::IsUpdating())
        return;
    int iHandle = -1;
    // Passing a local handle makes PrepareEvent mark the instance as held, so it counts as held
    // while Play runs; the caller's real choice is stored after Play.
    PrepareEvent(pxEvent, &iHandle, pxPosition, uGuid);
    Tolva_Sound_Event_Instance* const pxInstance = At(iHandle);
    if (!pxInstance)
        return;
    pxInstance->SetEventPointer(pxEvent);
    // Both scales are set before Play, so they are in place when the event starts.
    pxInstance->SetVolumeScale(fVolumeScale);
    pxInstance->SetPitchScale(fPitchScale);
    pxInstance->Play();
    pxInstance->m_bAutoRelease = piHandle == nullptr;
    Wake(iHandle);
    if (piHandle)
        *piHandle = iHandle;
}

void Tolva_Sound_Event_System::PlayPreparedEvent(int iHandle, Tolva_Vector_3 const*)
{
    if (s_pxPlaceholder)
    {
        if (iHandle != -1)
            s_pxPlaceholder->PlayPreparedEvent(iHandle);
        return;
    }
    if (Tolva_Sound_Event_Instance* const pxInstance = Tolva_Sound_Event_System_Local::At(iHandle))
        pxInstance->Play();
}

bool Tolva_Sound_Event_System::IsPlaying(int iHandle)
{
    if (s_pxPlaceholder)
        return iHandle != -1 && s_pxPlaceholder->IsPlaying(iHandle);
    Tolva_Sound_Event_Instance const* const pxInstance = Tolva_Sound_Event_System_Local::At(iHandle);
    // An endless event that is out of range still counts as playing; IsRangeCulled tells the two
    // apart.
    return pxInstance && pxInstance->m_bPlaying;
}

bool Tolva_Sound_Event_System::IsRangeCulled(int iHandle)
{
    Tolva_Sound_Event_Instance const* const pxInstance = Tolva_Sound_Event_System_Local::At(iHandle);
    return pxInstance && pxInstance->IsRangeCulled();
}

bool Tolva_Sound_Event_System::IsLooping(int iHandle)
{
    if (s_pxPlaceholder)
        return iHandle != -1 && s_pxPlaceholder->IsLooping(iHandle);
    Tolva_Sound_Event_Instance const* const pxInstance = Tolva_Sound_Event_System_Local::At(iHandle);
    return pxInstance && pxInstance->m_bEndless;
}

unsigned int Tolva_Sound_Event_System::GetSoundEventHashID(int iHandle)
{
    Tolva_Sound_Event_Instance const* const pxInstance = Tolva_Sound_Event_System_Local::At(iHandle);
    return pxInstance && pxInstance->GetEvent() ? pxInstance->GetEvent()->GetHash() : 0u;
}

// Gives up the handle without cutting the sound short: an event that ends by itself plays on and
// is released by the frame's update afterwards.
void Tolva_Sound_Event_System::FinishedWithHandle(int& riHandle)
{
    if (s_pxPlaceholder)
    {
        if (riHandle != -1)
            s_pxPlaceholder->Release(riHandle);
        riHandle = -1;
        return;
    }
    if (Tolva_Sound_Event_Instance* const pxInstance = Tolva_Sound_Event_System_Local::At(riHandle))
    {
        // An endless event would never finish and so never be released; it is stopped now.
        if (pxInstance->m_bEndless)
            pxInstance->Stop();
        pxInstance->m_bAutoRelease = true;
        // A sleeping instance is skipped by the frame's pass, so it must be woken for its handle
        // to be given back.
        Tolva_Sound_Event_System_Local::Wake(riHandle);
    }
    riHandle = -1;
}

void Tolva_Sound_Event_System::Stop(int& riHandle, float fFade, bool bPlayOutro)
{
    if (riHandle == -1)
        return;
    if (s_pxPlaceholder)
    {
        s_pxPlaceholder->Stop(riHandle, fFade, bPlayOutro);
        riHandle = -1;
        return;
    }
    if (Tolva_Sound_Event_Instance* const pxInstance = Tolva_Sound_Event_System_Local::At(riHandle))
    {
        // Set before the fade: if the instance is still playing after FadeOut, the frame's update
        // releases it once it ends. If it has already stopped, it is released below.
        pxInstance->m_bAutoRelease = true;
        Tolva_Sound_Event_System_Local::Wake(riHandle);
        pxInstance->FadeOut(fFade, bPlayOutro);
        if (!pxInstance->m_bPlaying)
            ReleaseHandle(riHandle);
    }
    riHandle = -1;
}

void Tolva_Sound_Event_System::UpdatePosition(int iHandle, Tolva_Vector_3 const& rxPosition)
{
    if (s_pxPlaceholder)
    {
        if (iHandle != -1)
            s_pxPlaceholder->SetPosition(iHandle, rxPosition);
        return;
    }
    Tolva_Sound_Event_Instance* const pxInstance = Tolva_Sound_Event_System_Local::At(iHandle);
    if (!pxInstance)
        return;
    Tolva_Sound_Event const* const pxEvent = pxInstance->GetEvent();
    // Reports a moving endless event again every 2 s after its start, with at most one report a
    // call. At 5 s with a count of 1, this call reports (5 >= 2), the next one too (5 >= 4), and
    // then nothing until 6 s.
    if (s_pfnSoundRegistryFn && pxInstance->m_uGuid != kuNoGuid && pxEvent && pxEvent->IsEndlessPlayback() &&
        Tolva_Timers::GetLocalUnscaledTime() - pxInstance->GetStartTime() >= 2.0f * static_cast<float>(pxInstance->m_uRegistryReportCount))
    {
        ++pxInstance->m_uRegistryReportCount;
        s_pfnSoundRegistryFn(pxInstance->m_uGuid, &rxPosition, pxEvent->m_uRegistryType, pxEvent->m_fOuterRadius);
    }
    pxInstance->SetPosition(rxPosition);
}

void Tolva_Sound_Event_System::SetVolumeScale(int iHandle, float fScale)
{
    if (s_pxPlaceholder)
    {
        if (iHandle != -1)
            s_pxPlaceholder->SetVolumeScale(iHandle, fScale);
        return;
    }
    if (Tolva_Sound_Event_Instance* const pxInstance = Tolva_Sound_Event_System_Local::At(iHandle))
        pxInstance->SetVolumeScale(fScale);
}

void Tolva_Sound_Event_System::SetPitchScale(int iHandle, float fScale)
{
    if (s_pxPlaceholder)
    {
        if (iHandle != -1)
            s_pxPlaceholder->SetPitchScale(iHandle, fScale);
        return;
    }
    if (Tolva_Sound_Event_Instance* const pxInstance = Tolva_Sound_Event_System_Local::At(iHandle))
        pxInstance->SetPitchScale(fScale);
}

float Tolva_Sound_Event_System::GetVolumeScale(int iHandle)
{
    if (s_pxPlaceholder)
        return iHandle != -1 ? s_pxPlaceholder->GetVolumeScale(iHandle) : 1.0f;
    Tolva_Sound_Event_Instance const* const pxInstance = Tolva_Sound_Event_System_Local::At(iHandle);
    // The neutral scale, so a caller can multiply by the answer whether or not there is an
    // instance.
    return pxInstance ? pxInstance->GetVolumeScale() : 1.0f;
}

float Tolva_Sound_Event_System::GetPitchScale(int iHandle)
{
    Tolva_Sound_Event_Instance const* const pxInstance = Tolva_Sound_Event_System_Local::At(iHandle);
    return pxInstance ? pxInstance->GetPitchScale() : 1.0f;
}

float Tolva_Sound_Event_System::GetOuterRadius(int iHandle)
{
    Tolva_Sound_Event_Instance const* const pxInstance = Tolva_Sound_Event_System_Local::At(iHandle);
    return pxInstance ? pxInstance->GetOuterRadius() : 0.0f;
}

void Tolva_Sound_Event_System::GetActiveEvents(unsigned int& ruInUse, unsigned int& ruMaximum)
{
    using namespace Tolva_Sound_Event_System_Local;
    // Counts handles, not sounds: a held instance that is idle or asleep is included.
    ruInUse = S().m_pxHandles ? static_cast<unsigned int>(S().m_pxHandles->GetNumInUse()) : 0u;
    ruMaximum = kiPool;
}

unsigned int Tolva_Sound_Event_System::GetNumActiveVoices()
{
    using namespace Tolva_Sound_Event_System_Local;
    if (!S().m_pxHandles)
        return 0;
    unsigned int uVoices = 0;
    for (int i = 0; i < S().m_pxHandles->GetNumInUse(); ++i)
        uVoices += S().m_pxInstances[S().m_pxHandles->GetInUseHandle(i)].GetNumVoices();
    return uVoices;
}

// ---------------------------------------------------------------- ambient emitters

int Tolva_Sound_Event_System::CreatePhononInstance(Tolva_Phonon const* pxPhonon)
{
    using namespace Tolva_Sound_Event_System_Local;
    if (!pxPhonon || !pxPhonon->m_pxEvent)
        return -1;
    if (s_pxPlaceholder)
        return s_pxPlaceholder->CreatePhononInstance(pxPhonon);
    if (!S().m_pxHandles)
        return -1;
    int const iHandle = S().m_pxHandles->AcquireHandle();
    Wake(iHandle);
    if (Tolva_Sound_Event_Instance* const pxInstance = At(iHandle))
    {
        // The instance is not playing yet, so with auto release on the next update would give its
        // handle back.
        pxInstance->m_bAutoRelease = false;
        pxInstance->SetInitialPosition(pxPhonon->m_xPosition);
    }
    return iHandle;
}

void Tolva_Sound_Event_System::TriggerPhononInstanceEventPlay(int iHandle, Tolva_Phonon const* pxPhonon)
{
    using namespace Tolva_Sound_Event_System_Local;
    if (s_pxPlaceholder)
    {
        if (iHandle != -1 && pxPhonon && pxPhonon->m_pxEvent)
            s_pxPlaceholder->TriggerPhononInstanceEventPlay(iHandle, pxPhonon);
        return;
    }
    Tolva_Sound_Event_Instance* const pxInstance = At(iHandle);
    if (!pxInstance || !pxPhonon || !pxPhonon->m_pxEvent)
        return;
    Tolva_Sound_Event const& rxEvent = *pxPhonon->m_pxEvent;
    if (!rxEvent.CheckPlayProbability())
        return;
    // The report goes out once the probability test has passed, before the limit and the retrigger
    // interval are looked at.
    if (s_pfnSoundRegistryFn && pxPhonon->m_uGuid != kuNoGuid)
        s_pfnSoundRegistryFn(pxPhonon->m_uGuid, &pxPhonon->m_xPosition, rxEvent.m_uRegistryType, rxEvent.m_fOuterRadius);
    unsigned int const uLimit = LimitOf(rxEvent);
    // Unlike ShouldCullEvent_Internal, no other instance is stopped to make room: at the limit the
    // emitter stays silent this time.
    if (uLimit && GetNumActiveInstances(GroupOf(rxEvent)) >= uLimit)
        return;
    if (rxEvent.m_fMinRetriggerInterval > 0.0f && rxEvent.m_fLastPlayTime + rxEvent.m_fMinRetriggerInterval > SecondsSinceStart())
        return;
    // Ends what the emitter's instance was still playing, as each trigger reuses the same
    // instance.
    pxInstance->Stop();
    pxInstance->Play(*pxPhonon);
}

Tolva_Sound_Event const* Tolva_Sound_Event_Lookup::FindEvent_CalledByMacro(unsigned int uHash, bool)
{
    return Tolva_Sound_Event_Storage::FindEvent(uHash);
}
