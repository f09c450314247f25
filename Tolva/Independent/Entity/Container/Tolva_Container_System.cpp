/*
 * Keeps the definitions in a hash-sorted set that owns them, builds part instances from them, and
 * drives those instances once per frame. An update applies the requests queued by worker threads,
 * culls physics blocks, fires due timers, runs ticks and external movement, then hands out entity
 * events. Work that calls back into other code first swaps its queue into a second buffer, so
 * callbacks can queue more for the next update. User counts keep a replaced definition alive until
 * its last instance is gone. One mutex guards the two queues that worker threads fill; the rest of
 * the state is unlocked and belongs to the main thread.
 */
#include "Tolva/Independent/Entity/Container/Tolva_Container_System.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Container.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Entity/Container/Tolva_ClientContainerInstance_Collection.h"
#include "Tolva/Independent/Entity/Container/Tolva_ClientEntity_Container.h"
#include "Tolva/Independent/Entity/Container/Tolva_Container.h"
#include "Tolva/Independent/Entity/Container/Tolva_ContainerHeuristic.h"
#include "Tolva/Independent/Entity/Container/Tolva_ContainerMeshModels.h"
#include "Tolva/Independent/Entity/Container/Tolva_ContainerRegistry.h"
#include "Tolva/Independent/Entity/Container/Tolva_Container_PhysicsBlock.h"
#include "Tolva/Independent/Entity/Container/Tolva_ServerContainerInstance.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <vector>

namespace Tolva_Container_System_Local
{
namespace
{
struct Timer
{
    // Absolute local scaled time, not a delay: a timer of 0.5 registered at time 10 is stored as
    // 10.5.
    float fDue;
    unsigned int uOrder;
    // Not owned. DestroyClientInstance removes the timers of an instance before deleting it, which
    // keeps this pointer valid for as long as the entry exists.
    Tolva_ClientContainerInstance* pxInstance;
    unsigned int uTimerID;
};

// Sorted by container hash, with a hash index for the look-ups that tree
// changes make for every child.
std::vector<std::unique_ptr<Tolva_Container>> g_xContainers;
// Raw pointers into g_xContainers, which owns the definitions. An insertion or replacement there
// has to be matched here, or FindContainer returns a stale definition.
std::unordered_map<unsigned int, Tolva_Container*> g_xIndex;
// Ascending by fDue, so Update only has to look at the front. New entries go in through
// RegisterTimer, which finds the place that keeps this order.
std::vector<Timer> g_xTimers;
unsigned int g_uTimerOrder = 0;
std::vector<Tolva_ClientContainerInstance*> g_xTicks;
std::vector<Tolva_ClientContainerInstance*> g_xExternalMovement;
// Guids rather than pointers: an entity removed before the update is simply not found, and its
// entry is passed over.
std::vector<unsigned int> g_xEventGuids;
std::vector<unsigned int> g_xServerEventGuids;
// The guids an update is handling: each pass trades buffers with the lists
// above (handlers may register more meanwhile), so that once both have
// grown no frame allocates for them.
std::vector<unsigned int> g_xEventGuidsInHand;
std::vector<unsigned int> g_xServerEventGuidsInHand;
std::vector<Tolva_ContainerInstance_HeuristicScore> g_xCullList;
// The kill-plane requests a culling pass is applying (traded with the list
// above like the update requests below) and the scores it ranks: both keep
// their storage from pass to pass, so culling allocates nothing once grown.
std::vector<Tolva_ContainerInstance_HeuristicScore> g_xCullListInHand;
std::vector<Tolva_ContainerInstance_HeuristicScore> g_xCullScores;
// Guarded by s_xGuard, like the cull list; the second buffer is the one a
// pass applies, traded so that no frame allocates once both have grown.
std::vector<unsigned int> g_xServerUpdateRequests;
std::vector<unsigned int> g_xServerUpdateRequestsInHand;
// Users of each definition, by address: looked up, never walked, so the
// order of the table does not matter.
std::unordered_map<Tolva_Container const*, unsigned int> g_xUsers;
// Replaced definitions that still have users. They are keyed by address, as g_xUsers is, so the
// release that drops a count to zero can find the matching entry here.
std::unordered_map<Tolva_Container const*, std::unique_ptr<Tolva_Container>> g_xRetired;
// Starts at 1, which leaves 0 free to mean no handle.
unsigned int g_uNextInterfaceHandle = 1;
// The hashes of the parts being constructed, outermost first: a collection
// builds its base children in its constructor, so a child naming itself or
// an ancestor would otherwise recurse for ever.
std::vector<unsigned int> g_xBuildPath;
unsigned int g_uLiveInterfaces = 0;

// Gives the first definition whose hash is not below uHash: either the match or the place where it
// belongs. With hashes 10, 20 and 30 stored, 20 gives the second entry and 25 the third. The
// caller must still test for the end and for an equal hash.
std::vector<std::unique_ptr<Tolva_Container>>::iterator LowerBound(unsigned int uHash)
{
    return std::lower_bound(g_xContainers.begin(), g_xContainers.end(), uHash,
                            [](std::unique_ptr<Tolva_Container> const& rxStored, unsigned int uKey) {
                                return rxStored->GetContainerHash() < uKey;
                            });
}

// The pointer is only compared, never followed. The remaining entries keep their order, which is
// the order they are called in.
void Erase(std::vector<Tolva_ClientContainerInstance*>& rxList, Tolva_ClientContainerInstance const* pxInstance)
{
    rxList.erase(std::remove(rxList.begin(), rxList.end(), pxInstance), rxList.end());
}

// Shared last step of both client creation methods. It refuses a part that would contain itself,
// then runs the creator for the classification and counts the new instance as a user of its
// definition.
Tolva_ClientContainerInstance* Create(Tolva_Container const& rxDefinition, Tolva_ContainerInterface_ClientInstance* pxInterface,
                                      Tolva_ClientContainerInstance_Collection* pxParent)
{
    Tolva_ContainerRegistry::InstanceFactory const pfnCreate =
        Tolva_ContainerRegistry::GetInstance().GetClientInstanceCreator(rxDefinition.GetClassification());
    if (!pfnCreate)
        return nullptr;
    unsigned int const uHash = rxDefinition.GetContainerHash();
    // Two checks are needed. The build path covers parts whose constructors are still running,
    // while the walk up the parents covers a part added later to a collection that is already
    // built, when the path may be empty.
    bool bAncestor = std::find(g_xBuildPath.begin(), g_xBuildPath.end(), uHash) != g_xBuildPath.end();
    for (Tolva_ClientContainerInstance const* pxAncestor = pxParent; pxAncestor && !bAncestor; pxAncestor = pxAncestor->GetParentCollection())
        bAncestor = pxAncestor->GetContainerHash() == uHash;
    if (bAncestor)
    {
        Tolva_CommandConsole::Printf("Container 0x%08X holds itself as a part; that part is left out", uHash);
        return nullptr;
    }
    // The hash must be on the path while the creator runs, because a collection's constructor
    // comes back here for its children. The pop afterwards lets siblings use the same definition:
    // only nesting is refused, not repetition.
    g_xBuildPath.push_back(uHash);
    Tolva_ClientContainerInstance* const pxInstance = pfnCreate(rxDefinition, pxInterface, pxParent);
    g_xBuildPath.pop_back();
    // Counts the definition the instance itself reports, not rxDefinition, because
    // DestroyClientInstance releases by that same call. Counting any other would leave the two out
    // of balance.
    if (pxInstance)
        ++g_xUsers[&pxInstance->GetDefinition()];
    return pxInstance;
}

bool IsOnBuildPath(unsigned int uHash)
{
    return std::find(g_xBuildPath.begin(), g_xBuildPath.end(), uHash) != g_xBuildPath.end();
}
} // namespace
} // namespace Tolva_Container_System_Local

namespace L = Tolva_Container_System_Local;

void Tolva_Container_System::Initialise()
{
    s_bDoingStateChange = s_bDoingActivate = s_bDoingDeactivate = s_bDoingCreate = s_bDoingDamageOverrideChange = false;
    // Binds the console variable straight to the limit UpdateCulling reads, with 1 to 65535 as its
    // bounds.
    Tolva_CommandConsole::AddVar(L"Containers.MaxPhysicsBlocks", &s_uMaxPhysicsBlocksBeforeCulling, 1u, 65535u);
    Tolva_Chunk_Container::RegisterHandlers();
    Tolva_ContainerRegistry::RegisterEngineKinds();
    // Mesh parts draw models of the animation system's skins.
    Tolva_ContainerMeshModels::Install();
}

// Reset goes first, so the stored and retired definitions are destroyed while the mesh models are
// still installed.
void Tolva_Container_System::Shutdown()
{
    Reset();
    Tolva_ContainerMeshModels::Uninstall();
}

// Restores settings and callbacks only; definitions, timers and queues are left to Reset. The
// three server callbacks become null, so whoever installed them has to do so again before server
// events, update requests or forced-off parts have any effect.
void Tolva_Container_System::Test_Reset()
{
    s_pfnHandleServerEntityEvents = nullptr;
    s_pfnApplyServerUpdateRequest = nullptr;
    s_pfnForceOffServerPart = nullptr;
    s_pxPhysicsBlockCullingHeuristic = nullptr;
    s_uMaxPhysicsBlocksBeforeCulling = 64;
    // With y pointing down, a box would have to lie wholly past 1e30 to count as fallen, so the
    // default in effect turns the kill plane off.
    s_fKillPlaneY = 1e30f;
    s_bEnableHeartbeats = false;
    s_bDoingStateChange = s_bDoingActivate = s_bDoingDeactivate = s_bDoingCreate = s_bDoingDamageOverrideChange = false;
    s_bActivationSwitch = s_bDeactivationSwitch = true;
    s_bReportObjectCollision = s_bReportEnvironmentCollision = false;
    s_bReportObjectCollisionFX = s_bReportEnvironmentCollisionFX = false;
}

// Empties the set and every queue but leaves callbacks, switches and tunables alone. The interface
// handle counter also keeps running, so handles given out afterwards differ from earlier ones.
void Tolva_Container_System::Reset()
{
    L::g_xTimers.clear();
    L::g_xTicks.clear();
    L::g_xExternalMovement.clear();
    L::g_xEventGuids.clear();
    L::g_xServerEventGuids.clear();
    L::g_xEventGuidsInHand.clear();
    L::g_xServerEventGuidsInHand.clear();
    {
        // Only these two lists are filled by worker threads. The buffers in hand and the scores
        // are touched by the main thread alone and are cleared outside the lock.
        std::lock_guard<std::mutex> const xLock(s_xGuard);
        L::g_xCullList.clear();
        L::g_xServerUpdateRequests.clear();
    }
    L::g_xServerUpdateRequestsInHand.clear();
    L::g_xCullListInHand.clear();
    L::g_xCullScores.clear();
    // The index goes before the set, so it holds no pointers to destroyed definitions.
    L::g_xIndex.clear();
    L::g_xContainers.clear();
    L::g_xUsers.clear();
    L::g_xRetired.clear();
    s_bDoingStateChange = s_bDoingActivate = s_bDoingDeactivate = s_bDoingCreate = s_bDoingDamageOverrideChange = false;
}

void Tolva_Container_System::Update()
{
    ApplyServerUpdateRequests();
    UpdateCulling();
    // The timers are kept in due order, so one registered by a callback and
    // already due is met later in this same pass.
    float const fNow = Tolva_Timers::GetLocalScaledTime();
    unsigned int uFired = 0;
    while (!L::g_xTimers.empty() && L::g_xTimers.front().fDue <= fNow)
    {
        // Tested before firing: 1024 timers run, and a 1025th that is due stays at the front of
        // the list for the next update.
        if (uFired == kuMaxTimersPerPass)
        {
            Tolva_CommandConsole::Printf("Container timers: more than %u due in one update; the rest wait for the next", kuMaxTimersPerPass);
            break;
        }
        ++uFired;
        // Copied and removed before the call. The callback may register or remove timers, which
        // shifts or reallocates the vector and would spoil a reference; removing it first also
        // makes the timer fire just once.
        L::Timer const xTimer = L::g_xTimers.front();
        L::g_xTimers.erase(L::g_xTimers.begin());
        xTimer.pxInstance->OnTimerExpired(xTimer.uTimerID);
    }
    // The index survives a reallocation and the size is read again each turn, so an instance
    // registered during a tick is appended and ticked in this same pass.
    for (size_t u = 0; u < L::g_xTicks.size(); ++u)
        L::g_xTicks[u]->OnTick();
    for (size_t u = 0; u < L::g_xExternalMovement.size(); ++u)
        L::g_xExternalMovement[u]->OnExternalMovement();
    // By index, the size asked each time: a handler that resets the system
    // empties the list in hand.
    std::vector<unsigned int>& rxGuids = L::g_xEventGuidsInHand;
    rxGuids.clear();
    // After the swap the registration list is empty, so an entity that registers again from its
    // own handler is accepted and handled on the next update.
    rxGuids.swap(L::g_xEventGuids);
    for (size_t u = 0; u < rxGuids.size(); ++u)
        if (Tolva_ClientEntity_Container* const pxEntity = Tolva_ClientEntity_Container::s_xList.FindEntity(rxGuids[u], true))
            pxEntity->HandleEvents();
    rxGuids.clear();
    std::vector<unsigned int>& rxServerGuids = L::g_xServerEventGuidsInHand;
    rxServerGuids.clear();
    rxServerGuids.swap(L::g_xServerEventGuids);
    // With no handler installed the guids taken are dropped, not kept for later.
    if (s_pfnHandleServerEntityEvents)
        for (size_t u = 0; u < rxServerGuids.size(); ++u)
            s_pfnHandleServerEntityEvents(rxServerGuids[u]);
    rxServerGuids.clear();
}

// On true the set owns the pointer. On false ownership stays with the caller.
bool Tolva_Container_System::AddContainer(Tolva_Container* pxContainer)
{
    if (!pxContainer)
        return false;
    auto const it = L::LowerBound(pxContainer->GetContainerHash());
    if (it != L::g_xContainers.end() && (*it)->GetContainerHash() == pxContainer->GetContainerHash())
    {
        // Equal priority keeps the stored one: against a stored 3, a new 3 is refused and a new 4
        // replaces it.
        if ((*it)->GetLoadPriority() >= pxContainer->GetLoadPriority())
            return false;
        if (GetNumDefinitionUsers(**it) > 0)
        {
            Tolva_Container const* const pxOld = it->get();
            // Moving the owner keeps the definition at the same address, so references held by
            // live instances and the count in g_xUsers both stay valid. The emptied slot is filled
            // just below.
            L::g_xRetired[pxOld] = std::move(*it);
        }
        // The slot is reused because the hash is the same, so the sort order holds. When there
        // were no users, this destroys the old definition at once.
        it->reset(pxContainer);
        L::g_xIndex[pxContainer->GetContainerHash()] = pxContainer;
        return true;
    }
    // Tested only for a new hash, so a full set still accepts replacements.
    if (L::g_xContainers.size() >= kuMaxContainers)
        return false;
    // Inserting at the lower bound is what keeps the vector sorted for the next search.
    L::g_xContainers.emplace(it, pxContainer);
    L::g_xIndex[pxContainer->GetContainerHash()] = pxContainer;
    return true;
}

Tolva_Container* Tolva_Container_System::FindContainer(unsigned int uHash)
{
    auto const it = L::g_xIndex.find(uHash);
    return it == L::g_xIndex.end() ? nullptr : it->second;
}

unsigned int Tolva_Container_System::GetNumContainers()
{
    return static_cast<unsigned int>(L::g_xContainers.size());
}

Tolva_Container* Tolva_Container_System::GetContainer(unsigned int uIndex)
{
    return uIndex < L::g_xContainers.size() ? L::g_xContainers[uIndex].get() : nullptr;
}

Tolva_ClientContainerInstance* Tolva_Container_System::CreateClientInstance(unsigned int uHash,
                                                                            Tolva_ContainerInterface_ClientInstance* pxInterface,
                                                                            Tolva_ClientContainerInstance_Collection* pxParent)
{
    Tolva_Container const* const pxDefinition = uHash == 0 ? nullptr : FindContainer(uHash);
    return pxDefinition ? L::Create(*pxDefinition, pxInterface, pxParent) : nullptr;
}

Tolva_ClientContainerInstance* Tolva_Container_System::CreateClientInstanceBase(unsigned int uHash,
                                                                                Tolva_ContainerInterface_ClientInstance* pxInterface,
                                                                                Tolva_ClientContainerInstance_Collection* pxParent)
{
    Tolva_Container const* const pxDefinition = uHash == 0 ? nullptr : FindContainer(uHash);
    if (!pxDefinition)
        return nullptr;
    // For an attachment the carried part's classification decides, yet the attachment's own
    // definition is what gets passed on to be created.
    unsigned int uClassification = pxDefinition->GetClassification();
    if (uClassification == Tolva_ContainerClass::kuAttachment)
        uClassification = static_cast<Tolva_Container_Attachment const*>(pxDefinition)->GetChildClassification();
    return IsBaseClassification(uClassification, pxInterface) ? L::Create(*pxDefinition, pxInterface, pxParent) : nullptr;
}

// Takes the instance off the timer, tick and movement lists before deleting it; Update would
// otherwise call through a dangling pointer. Null is ignored.
void Tolva_Container_System::DestroyClientInstance(Tolva_ClientContainerInstance* pxInstance)
{
    if (!pxInstance)
        return;
    ReleaseDefinitionUser(pxInstance->GetDefinition());
    L::Erase(L::g_xTicks, pxInstance);
    L::Erase(L::g_xExternalMovement, pxInstance);
    L::g_xTimers.erase(std::remove_if(L::g_xTimers.begin(), L::g_xTimers.end(),
                                      [pxInstance](L::Timer const& rxTimer) { return rxTimer.pxInstance == pxInstance; }),
                       L::g_xTimers.end());
    delete pxInstance;
}

Tolva_ServerContainerInstance* Tolva_Container_System::CreateServerInstance(unsigned int uHash,
                                                                            Tolva_ServerContainerInstance_Interface* pxInterface, void* pInstance)
{
    // Attachments are followed to the part they carry; every hash met is
    // kept on the build path so that a part holding itself (directly, through
    // a collection or through attachments) stops instead of recursing.
    size_t const uPathDepth = L::g_xBuildPath.size();
    Tolva_Container const* pxDefinition = nullptr;
    while (uHash != 0)
    {
        // If attachment A carries attachment B and B carries A, the path holds A and B when A
        // turns up again, and the result is null.
        if (L::IsOnBuildPath(uHash))
        {
            Tolva_CommandConsole::Printf("Container 0x%08X holds itself as a part; that part is left out", uHash);
            pxDefinition = nullptr;
            break;
        }
        pxDefinition = FindContainer(uHash);
        if (!pxDefinition)
            break;
        // The final part's hash is pushed too and stays while its instance is built, so nested
        // calls to this method made meanwhile can see it.
        L::g_xBuildPath.push_back(uHash);
        if (pxDefinition->GetClassification() != Tolva_ContainerClass::kuAttachment)
            break;
        uHash = static_cast<Tolva_Container_Attachment const*>(pxDefinition)->GetChildHash();
        // Cleared so that an attachment whose child hash is 0 ends the loop with null, not with
        // the attachment itself.
        pxDefinition = nullptr;
    }
    Tolva_ServerContainerInstance* const pxInstance =
        pxDefinition ? Tolva_ContainerRegistry::CreateServerInstance(*pxDefinition, pxInterface, pInstance) : nullptr;
    L::g_xBuildPath.resize(uPathDepth);
    return pxInstance;
}

// Unlike the client version, this leaves the definition's user count alone.
void Tolva_Container_System::DestroyServerInstance(Tolva_ServerContainerInstance* pxInstance)
{
    delete pxInstance;
}

void Tolva_Container_System::AddDefinitionUser(Tolva_Container const& rxDefinition)
{
    ++L::g_xUsers[&rxDefinition];
}

void Tolva_Container_System::ReleaseDefinitionUser(Tolva_Container const& rxDefinition)
{
    auto const it = L::g_xUsers.find(&rxDefinition);
    // A definition with no recorded users is ignored, which also keeps the unsigned count from
    // wrapping below zero.
    if (it == L::g_xUsers.end())
        return;
    if (--it->second > 0)
        return;
    // The count entry goes as soon as it reaches zero. A definition still in the set stays there,
    // since the erase below finds only retired ones.
    L::g_xUsers.erase(it);
    // Last: the definition may go with this.
    L::g_xRetired.erase(&rxDefinition);
}

unsigned int Tolva_Container_System::GetNumDefinitionUsers(Tolva_Container const& rxDefinition)
{
    auto const it = L::g_xUsers.find(&rxDefinition);
    return it == L::g_xUsers.end() ? 0u : it->second;
}

unsigned int Tolva_Container_System::GetNumRetiredContainers() { return static_cast<unsigned int>(L::g_xRetired.size()); }

bool Tolva_Container_System::IsBaseClassification(unsigned int uClassification, Tolva_ContainerInterface_ClientInstance const*)
{
    return uClassification == Tolva_ContainerClass::kuCollection || uClassification == Tolva_ContainerClass::kuHealth ||
           uClassification == Tolva_ContainerClass::kuWaypointBlocker;
}

bool Tolva_Container_System::RegisterTimer(float fDelay, Tolva_ClientContainerInstance* pxInstance, unsigned int uTimerID)
{
    // A delay that is not a number fails to equal itself and is refused: its due time would
    // compare false with everything and break the sorted order. A negative delay is accepted and
    // is simply due already.
    if (!pxInstance || !(fDelay == fDelay))
        return false;
    L::Timer const xTimer{Tolva_Timers::GetLocalScaledTime() + fDelay, L::g_uTimerOrder++, pxInstance, uTimerID};
    // Finds the place after all timers due at the same time. With 2, 3, 3 and 5 waiting, a new 3
    // goes in just before the 5, so equal timers fire in the order registered.
    auto const it = std::upper_bound(L::g_xTimers.begin(), L::g_xTimers.end(), xTimer,
                                     [](L::Timer const& a, L::Timer const& b) { return a.fDue < b.fDue; });
    L::g_xTimers.insert(it, xTimer);
    return true;
}

bool Tolva_Container_System::UnregisterTimer(Tolva_ClientContainerInstance* pxInstance)
{
    size_t const uBefore = L::g_xTimers.size();
    L::g_xTimers.erase(std::remove_if(L::g_xTimers.begin(), L::g_xTimers.end(),
                                      [pxInstance](L::Timer const& rxTimer) { return rxTimer.pxInstance == pxInstance; }),
                       L::g_xTimers.end());
    return L::g_xTimers.size() != uBefore;
}

// Not recursive, so code running under it must not call a method that locks it again. The
// callbacks are therefore called after it is released.
std::mutex Tolva_Container_System::s_xGuard;

void Tolva_Container_System::AddToCullList(unsigned int uEntityGuid, unsigned int uUniqueID)
{
    if (!IsLocalServer())
        return;
    std::lock_guard<std::mutex> const xLock(s_xGuard);
    // Requests come from the threaded entity update in thread order: of
    // those of one pass the lowest (guid, id) waits, so the part culled
    // does not depend on which worker asked first.
    for (Tolva_ContainerInstance_HeuristicScore& rxEntry : L::g_xCullList)
        if (rxEntry.uScore == 0 && rxEntry.ucForce)
        {
            if (uEntityGuid < rxEntry.uEntityGuid || (uEntityGuid == rxEntry.uEntityGuid && uUniqueID < rxEntry.uUniqueID))
            {
                rxEntry.uEntityGuid = uEntityGuid;
                rxEntry.uUniqueID = uUniqueID;
            }
            return;
        }
    if (L::g_xCullList.size() < kuMaxCullEntries)
        L::g_xCullList.push_back({uEntityGuid, uUniqueID, 0, 1});
}

void Tolva_Container_System::AddServerUpdateRequest(unsigned int uGuid)
{
    std::lock_guard<std::mutex> const xLock(s_xGuard);
    // Repeats are let through to keep the lock short; they are removed when the requests are
    // applied.
    L::g_xServerUpdateRequests.push_back(uGuid);
}

unsigned int Tolva_Container_System::GetNumServerUpdateRequests()
{
    std::lock_guard<std::mutex> const xLock(s_xGuard);
    return static_cast<unsigned int>(L::g_xServerUpdateRequests.size());
}

// Takes the whole queue under the lock and works on it after letting go, so workers are not held
// up and a callback may add requests for the next pass. Guids 9, 4, 9 are applied as 4, then 9.
void Tolva_Container_System::ApplyServerUpdateRequests()
{
    std::vector<unsigned int>& rxGuids = L::g_xServerUpdateRequestsInHand;
    rxGuids.clear();
    {
        std::lock_guard<std::mutex> const xLock(s_xGuard);
        rxGuids.swap(L::g_xServerUpdateRequests);
    }
    // Arrivals are in thread order, and a container may ask more than once.
    std::sort(rxGuids.begin(), rxGuids.end());
    // Removes only neighbouring repeats, so it depends on the sort before it.
    rxGuids.erase(std::unique(rxGuids.begin(), rxGuids.end()), rxGuids.end());
    if (s_pfnApplyServerUpdateRequest)
        for (size_t u = 0; u < rxGuids.size(); ++u)
            s_pfnApplyServerUpdateRequest(rxGuids[u]);
    rxGuids.clear();
}

unsigned int Tolva_Container_System::GetNumCullEntries()
{
    std::lock_guard<std::mutex> const xLock(s_xGuard);
    return static_cast<unsigned int>(L::g_xCullList.size());
}

// Swaps the requests out under the lock and forces the parts off after releasing it. With no
// callback installed they are discarded.
void Tolva_Container_System::UpdateCullExternal()
{
    std::vector<Tolva_ContainerInstance_HeuristicScore>& rxRequests = L::g_xCullListInHand;
    rxRequests.clear();
    {
        std::lock_guard<std::mutex> const xLock(s_xGuard);
        rxRequests.swap(L::g_xCullList);
    }
    if (s_pfnForceOffServerPart)
        for (Tolva_ContainerInstance_HeuristicScore const& rxEntry : rxRequests)
            if (rxEntry.ucForce)
                s_pfnForceOffServerPart(rxEntry.uEntityGuid, rxEntry.uUniqueID);
    rxRequests.clear();
}

void Tolva_Container_System::UpdateCulling()
{
    if (!IsLocalServer())
        return;
    // Comes before the heuristic test, so kill-plane requests are applied even when no heuristic
    // is installed.
    UpdateCullExternal();
    Tolva_ContainerHeuristic_Base* const pxHeuristic = s_pxPhysicsBlockCullingHeuristic;
    if (!pxHeuristic)
        return;
    std::vector<Tolva_ContainerInstance_HeuristicScore>& rxScores = L::g_xCullScores;
    rxScores.clear();
    {
        // Held for the whole scoring loop, so a heuristic must not call AddToCullList or the other
        // locking methods from its scoring functions: that would deadlock.
        std::lock_guard<std::mutex> const xLock(s_xGuard);
        pxHeuristic->BeginScoring();
        for (auto const& rxStorage : Tolva_Container_PhysicsBlock_Storage::GetAllByOwner())
            for (auto const& rxBlock : rxStorage.second->GetBlocks())
            {
                if (!rxBlock.second.GetPhysics())
                    continue;
                unsigned int uScore = 0;
                bool bForce = false;
                // The entry cap counts requests still waiting as well as the scores gathered.
                // Blocks past it are still shown to the heuristic but are not recorded, and so
                // cannot be culled in this pass.
                if (pxHeuristic->CalculateScore(rxStorage.first, rxBlock.second, uScore, bForce) &&
                    L::g_xCullList.size() + rxScores.size() < kuMaxCullEntries)
                    rxScores.push_back({rxStorage.first, rxBlock.second.GetBlockID(), uScore, static_cast<unsigned char>(bForce ? 1 : 0)});
            }
        pxHeuristic->EndScoring();
    }
    // Unforced first, then by rising score: the walk from the end meets the
    // forced entries, then the least visible blocks.
    std::stable_sort(rxScores.begin(), rxScores.end(),
                     [](Tolva_ContainerInstance_HeuristicScore const& a, Tolva_ContainerInstance_HeuristicScore const& b) {
                         return a.ucForce != b.ucForce ? a.ucForce < b.ucForce : a.uScore < b.uScore;
                     });
    // Counts the recorded blocks still on. Forced ones are included, so each one removed also
    // brings the total closer to the limit.
    unsigned int uLeft = static_cast<unsigned int>(rxScores.size());
    for (size_t u = rxScores.size(); u-- > 0;)
    {
        // With a limit of 64 and 66 unforced blocks, three go: at 66, 65 and 64 left the test
        // fails, and at 63 it stops. The break is sound because the sort leaves no forced entry
        // further down.
        if (!rxScores[u].ucForce && uLeft < s_uMaxPhysicsBlocksBeforeCulling)
            break;
        if (s_pfnForceOffServerPart)
            s_pfnForceOffServerPart(rxScores[u].uEntityGuid, rxScores[u].uUniqueID);
        --uLeft;
    }
}

void Tolva_Container_System::RegisterTick(Tolva_ClientContainerInstance* pxInstance)
{
    // Null and repeats are ignored, so registering twice still gives one tick per update and one
    // call to UnregisterTick is enough.
    if (pxInstance && std::find(L::g_xTicks.begin(), L::g_xTicks.end(), pxInstance) == L::g_xTicks.end())
        L::g_xTicks.push_back(pxInstance);
}

void Tolva_Container_System::UnregisterTick(Tolva_ClientContainerInstance* pxInstance) { L::Erase(L::g_xTicks, pxInstance); }

void Tolva_Container_System::RegisterExternalMovement(Tolva_ClientContainerInstance* pxInstance)
{
    if (pxInstance && std::find(L::g_xExternalMovement.begin(), L::g_xExternalMovement.end(), pxInstance) == L::g_xExternalMovement.end())
        L::g_xExternalMovement.push_back(pxInstance);
}

void Tolva_Container_System::UnregisterExternalMovement(Tolva_ClientContainerInstance* pxInstance)
{
    L::Erase(L::g_xExternalMovement, pxInstance);
}

unsigned int Tolva_Container_System::GetNumTimers() { return static_cast<unsigned int>(L::g_xTimers.size()); }
unsigned int Tolva_Container_System::GetNumTicks() { return static_cast<unsigned int>(L::g_xTicks.size()); }

unsigned int Tolva_Container_System::GetNumExternalMovements() { return static_cast<unsigned int>(L::g_xExternalMovement.size()); }

// The pointer is not stored; only a count and a fresh handle come out of this.
unsigned int Tolva_Container_System::RegisterClientInstanceInterface(Tolva_ContainerInterface_ClientInstance*)
{
    ++L::g_uLiveInterfaces;
    return L::g_uNextInterfaceHandle++;
}

void Tolva_Container_System::UnregisterClientInstanceInterface(unsigned int uHandle)
{
    // Handle 0 is ignored, and the count stops at zero instead of wrapping.
    if (uHandle != 0 && L::g_uLiveInterfaces > 0)
        --L::g_uLiveInterfaces;
}

void Tolva_Container_System::RegisterClientEntityForHandleEvents(unsigned int uGuid)
{
    // Guid 999 is refused, and a guid already waiting is not added again, so an entity is handled
    // once per update however often it asks.
    if (uGuid != 999 && std::find(L::g_xEventGuids.begin(), L::g_xEventGuids.end(), uGuid) == L::g_xEventGuids.end())
        L::g_xEventGuids.push_back(uGuid);
}

// The same rules as for client entities, but the caller is told: false means the guid was 999 or
// is already waiting.
bool Tolva_Container_System::RegisterServerEntityForHandleEvents(unsigned int uGuid)
{
    if (uGuid == 999 || std::find(L::g_xServerEventGuids.begin(), L::g_xServerEventGuids.end(), uGuid) != L::g_xServerEventGuids.end())
        return false;
    L::g_xServerEventGuids.push_back(uGuid);
    return true;
}

unsigned int Tolva_Container_System::GetNumServerEntityEvents() { return static_cast<unsigned int>(L::g_xServerEventGuids.size()); }

bool Tolva_Container_System::IsLocalServer()
{
    // Asked afresh on each call, so culling and kill-plane requests start or stop as soon as the
    // handler is installed or removed.
    return Tolva_Network::GetProjectServerMessageHandler() != nullptr;
}
