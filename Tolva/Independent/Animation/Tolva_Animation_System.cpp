/*
 * Keeps skins and clips under hashes of their names and runs the per-frame lists through which
 * animated instances are updated, heard and drawn. Instances queue with AddToUpdateList, Update
 * spreads them over the task workers and waits, UpdateAnimSounds services those the workers put on
 * the sound list, and Render draws what AddToRenderList collected. An Update that has work empties
 * the render list as well, so draw requests belong after it. The bone lookup tables have a mutex
 * and the sound counter is atomic; the other lists have no lock and must not change while workers
 * run. The lists own nothing, so an instance has to leave them before it is destroyed.
 */
#include "Tolva/Independent/Animation/Tolva_Animation_System.h"

#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Animation/Tolva_AnimationAttachment_ContainerInstance.h"
#include "Tolva/Independent/Animation/Tolva_Animation_SoundInstance.h"
#include "Tolva/Independent/Animation/Tolva_Hierarchy_Anim.h"
#include "Tolva/Independent/Animation/Tolva_Hierarchy_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Hierarchy.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_MetaTaggedResource.h"
#include "Tolva/Independent/Collections/Tolva_ResizingMempool.h"
#include "Tolva/Independent/Core/Threads/Tolva_Mutex.h"
#include "Tolva/Independent/Core/Threads/Tolva_Task.h"
#include "Tolva/Independent/Core/Threads/Tolva_Task_System.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/RUVO/Renderers/Geometry/Tolva_RUVO_InstancedSkinRenderer.h"
#include "Tolva/Independent/Rendering/Tolva_Render.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Event_System.h"

#include <atomic>
#include <new>

namespace Tolva_Animation_System_Local
{
namespace
{
// Bone lookup tables, filed under the sum of the skin's and the clip's name
// hashes; pairs whose sums collide share a chain, so a table is only ever
// found for its own pair.
struct BoneLookup
{
    // Skin and clip are compared by address only, which tells apart pairs whose hash sums are
    // equal.
    Tolva_Hierarchy_Skin const* pxSkin;
    Tolva_Hierarchy_Anim const* pxAnim;
    // Owned by the entry: one element per skin bone, holding the index of the matching clip bone
    // or -1.
    int* piTable;
    BoneLookup* pxNext;
};

Tolva_Collection_HashTable<unsigned int, BoneLookup*>& BoneLookups()
{
    // Never freed: skins and clips leave it while the program ends.
    static auto* ls_pxTable = new Tolva_Collection_HashTable<unsigned int, BoneLookup*>(256);
    return *ls_pxTable;
}

// Bone lookup tables are made on first use, which may be an animation's
// update on a worker; finding and making one is a single locked step.
Tolva_Mutex& BoneLookupMutex()
{
    // Never freed, like the table it guards, because skins and clips destroyed during program exit
    // still lock it.
    static auto* ls_pxMutex = new Tolva_Mutex();
    return *ls_pxMutex;
}

Tolva_Animation* s_apxUpdateList[Tolva_Animation_System::kuMaxUpdateListEntries];
unsigned int s_uNumUpdateListEntries = 0;
Tolva_Animation* s_apxSoundList[Tolva_Animation_System::kuMaxUpdateListEntries];
// Atomic because several workers append at the same time during Update.
std::atomic<unsigned int> s_uNumSoundListEntries{0};

// Declared ahead because UpdateTask needs its address.
void AnimWorkerThread(unsigned uStart, unsigned uCount, unsigned, void*);
Tolva_Task_Array& UpdateTask()
{
    // Made with a total of 0; Update sets the real total before each submit.
    static auto* ls_pxTask = new Tolva_Task_Array(0, 0, Tolva_Animation_System::kuUpdateBatchSize, &AnimWorkerThread, nullptr);
    return *ls_pxTask;
}

Tolva_ResizingMempool& SoundInstancePool()
{
    static auto* ls_pxPool = new Tolva_ResizingMempool(32, sizeof(Tolva_Animation_SoundInstance));
    return *ls_pxPool;
}

// One batch of the update list.
void AnimWorkerThread(unsigned uStart, unsigned uCount, unsigned, void*)
{
    for (unsigned u = uStart; u < uStart + uCount; ++u)
    {
        Tolva_Animation* pxAnimation = s_apxUpdateList[u];
        // AddToUpdateList refuses attached instances, but one may have been attached after it was
        // queued. It gets no update, attachment clean-up or sound entry from this loop.
        if (pxAnimation->GetAttachedTo())
            continue;
        // An update-once instance runs ThreadedUpdate the first time only; the flag set afterwards
        // makes later passes skip it. The attachment and sound steps below still run for it.
        if (!pxAnimation->GetUpdateOnce())
            pxAnimation->ThreadedUpdate();
        else if (!pxAnimation->GetUpdatedOnce())
        {
            pxAnimation->ThreadedUpdate();
            pxAnimation->SetUpdatedOnce(true);
        }
        pxAnimation->UnlinkExpiredAttachments();
        // fetch_add gives each worker a slot of its own. Since an instance is queued at most once,
        // there are never more slots taken than update entries, so the array, which has the same
        // size as the update list, cannot overflow. Relaxed order is enough for handing out slots;
        // the entries are read after Update has waited for the task.
        if (pxAnimation->HasSoundsToService())
            s_apxSoundList[s_uNumSoundListEntries.fetch_add(1, std::memory_order_relaxed)] = pxAnimation;
    }
}

// Frees every chain and its tables, so pointers obtained from GetBoneLookupTable before this call
// are dead afterwards.
void ReleaseBoneTables()
{
    Tolva_ScopedMutex xLock(BoneLookupMutex());
    auto& rxTable = BoneLookups();
    for (auto xIt = rxTable.Begin(); xIt.IsValid(); xIt.Next())
        for (BoneLookup* pxEntry = xIt.GetValue(); pxEntry;)
        {
            // Read before the entry is deleted, as the link is part of it.
            BoneLookup* pxNext = pxEntry->pxNext;
            delete[] pxEntry->piTable;
            delete pxEntry;
            pxEntry = pxNext;
        }
    rxTable.Clear();
}

// Clears the mark on each instance as well as the count; with a mark left set, AddToUpdateList
// would refuse that instance from then on. Every listed instance is dereferenced here and so must
// still exist.
void EmptyUpdateList()
{
    for (unsigned int u = 0; u < s_uNumUpdateListEntries; ++u)
        s_apxUpdateList[u]->SetInUpdateList(false);
    s_uNumUpdateListEntries = 0;
}

struct RenderListEntry
{
    // Null once RemoveFromRenderList has taken the instance out; Render skips such entries.
    Tolva_Animation* pxAnimation;
    unsigned int uRenderFlags;
};
RenderListEntry s_axRenderList[Tolva_Animation_System::kuMaxRenderListEntries];
unsigned int s_uNumRenderListEntries = 0;
// True while Render goes through the list; AddToRenderList then draws at once instead of
// appending.
bool s_bWalkingRenderList = false;

// Drops every table of which pfnMatches says yes.
template <class F>
void DropBoneLookups(F const& fnMatches)
{
    Tolva_ScopedMutex xLock(BoneLookupMutex());
    auto& rxTable = BoneLookups();
    for (auto xIt = rxTable.Begin(); xIt.IsValid();)
    {
        // Points at the link that leads to the current entry, first the table's own value and then
        // some pxNext. Unlinking is therefore the same for the head and the middle: with A, B, C
        // and B matching, A's pxNext is set to C and the next turn looks at C.
        BoneLookup** ppxLink = &xIt.GetValue();
        while (BoneLookup* pxEntry = *ppxLink)
        {
            if (fnMatches(*pxEntry))
            {
                *ppxLink = pxEntry->pxNext;
                delete[] pxEntry->piTable;
                delete pxEntry;
            }
            else
                ppxLink = &pxEntry->pxNext;
        }
        // A key whose chain became empty is erased, so a stored chain has at least one entry. Next
        // is not called after Erase, so the loop depends on Erase leaving the iterator at the
        // following entry.
        if (!xIt.GetValue())
            rxTable.Erase(xIt);
        else
            xIt.Next();
    }
}
} // namespace
} // namespace Tolva_Animation_System_Local

// In this order: the resource sets go first at exit, while the libraries
// their clips leave still exist.
Tolva_MetaTag_Library Tolva_Animation_System::s_xMetaTagLibrary;
Tolva_MetaTaggedResource_Library<Tolva_Hierarchy_Anim> Tolva_Animation_System::s_xMetaTaggedResourceLibrary(
    Tolva_Animation_System::s_xMetaTagLibrary);
Tolva_MetaTaggedResource_QueryCache<Tolva_Hierarchy_Anim> Tolva_Animation_System::s_xQueryCache;
Tolva_ResourceSet<Tolva_Hierarchy_Skin, unsigned int, 10u> Tolva_Animation_System::s_xSkinResourceSet;
Tolva_ResourceSet<Tolva_Hierarchy_Anim, unsigned int, 10u> Tolva_Animation_System::s_xAnimResourceSet;

void Tolva_Animation_System::Initialise()
{
    Tolva_Chunk_Hierarchy::RegisterHandlers();
    Tolva_Chunk_MetaTaggedResource::RegisterHandlers();
    Tolva_Hierarchy_System::Initialise();
    ClearLists();
}

void Tolva_Animation_System::Reset()
{
    ReleaseAll();
    Tolva_Hierarchy_System::Reset();
    Tolva_Animation_System_Local::SoundInstancePool().ForceReset();
    ClearLists();
}

// Drops the cached queries and the bone tables; a bone table is built again when it is next asked
// for. Skins and clips stay in their resource sets.
void Tolva_Animation_System::ReleaseAll()
{
    s_xQueryCache.Clear();
    Tolva_Animation_System_Local::ReleaseBoneTables();
}

// The order matters: the resource banks go before the query cache and the libraries, because
// OnAnimDestroyed takes a clip out of both. The bone tables are released first, while the skins
// and clips they refer to still exist.
void Tolva_Animation_System::Shutdown()
{
    Tolva_Animation_System_Local::ReleaseBoneTables();
    ClearLists();
    Tolva_Hierarchy_System::Shutdown();
    s_xAnimResourceSet.DestroyAllResourceBanks();
    s_xSkinResourceSet.DestroyAllResourceBanks();
    s_xQueryCache.Clear();
    s_xMetaTaggedResourceLibrary.Clear();
    s_xMetaTagLibrary.Clear();
    Tolva_MetaTag_RunTime_Library::Clear();
}

// True only when a new skin was made and registered. On false, rpxOut tells the cases apart: it is
// the existing skin if the name was already taken, and null if allocation or registration failed.
bool Tolva_Animation_System::NewSkin(char const* szName, Tolva_Hierarchy_Skin*& rpxOut)
{
    unsigned int const uHash = Tolva_GetHashID(szName);
    if ((rpxOut = s_xSkinResourceSet.GetResource(uHash)) != nullptr)
        return false;
    Tolva_Hierarchy_Skin* pxSkin = Tolva_Hierarchy_System::Project_AllocateSkin();
    if (!pxSkin)
        return false;
    // Set before AddSkin, which files the skin under this hash.
    pxSkin->m_uNameHash = uHash;
    if (!AddSkin(pxSkin))
        return false;
    rpxOut = pxSkin;
    return true;
}

// Answers like NewSkin: false with a clip in rpxOut means the name was taken, false with null
// means that making or adding it failed.
bool Tolva_Animation_System::NewAnimation(char const* szName, Tolva_Hierarchy_Anim*& rpxOut)
{
    unsigned int const uHash = Tolva_GetHashID(szName);
    if ((rpxOut = s_xAnimResourceSet.GetResource(uHash)) != nullptr)
        return false;
    Tolva_Hierarchy_Anim* pxAnim = new (std::nothrow) Tolva_Hierarchy_Anim();
    if (!pxAnim)
        return false;
    pxAnim->m_uNameHash = uHash;
    if (!AddAnimation(pxAnim))
        return false;
    rpxOut = pxAnim;
    return true;
}

// Takes ownership in either case. When the hash is already taken or the set refuses the skin, it
// is deleted here, so the caller must not use the pointer after false.
bool Tolva_Animation_System::AddSkin(Tolva_Hierarchy_Skin* pxSkin)
{
    if (s_xSkinResourceSet.GetResource(pxSkin->m_uNameHash) || !s_xSkinResourceSet.AddResource(pxSkin->m_uNameHash, pxSkin))
    {
        delete pxSkin;
        return false;
    }
    return true;
}

// Owns the clip from the call on, as AddSkin does: after false it has been deleted.
bool Tolva_Animation_System::AddAnimation(Tolva_Hierarchy_Anim* pxAnim)
{
    if (s_xAnimResourceSet.GetResource(pxAnim->m_uNameHash) || !s_xAnimResourceSet.AddResource(pxAnim->m_uNameHash, pxAnim))
    {
        delete pxAnim;
        return false;
    }
    return true;
}

Tolva_Hierarchy_Skin* Tolva_Animation_System::GetSkin(char const* szName)
{
    return s_xSkinResourceSet.GetResource(Tolva_GetHashID(szName));
}

Tolva_Hierarchy_Anim* Tolva_Animation_System::GetAnim(char const* szName)
{
    return s_xAnimResourceSet.GetResource(Tolva_GetHashID(szName));
}

// Removes everything filed under the clip's address. A table left behind could otherwise be found
// for a later clip that is allocated at the same address.
void Tolva_Animation_System::OnAnimDestroyed(Tolva_Hierarchy_Anim const& rxAnim)
{
    s_xMetaTaggedResourceLibrary.Unregister(rxAnim);
    s_xQueryCache.RemoveResource(&rxAnim);
    Tolva_Animation_System_Local::DropBoneLookups([&rxAnim](auto const& rxEntry) { return rxEntry.pxAnim == &rxAnim; });
}

void Tolva_Animation_System::OnSkinDestroyed(Tolva_Hierarchy_Skin const& rxSkin)
{
    Tolva_Animation_System_Local::DropBoneLookups([&rxSkin](auto const& rxEntry) { return rxEntry.pxSkin == &rxSkin; });
}

// Maps skin bones to clip bones for a pair with different skeletons. Null means no table: a
// missing argument, a skeleton ID of 0, equal skeletons, or failed memory. The table stays owned
// by the system and lives until the skin or clip is destroyed or all tables are released.
int const* Tolva_Animation_System::GetBoneLookupTable(Tolva_Hierarchy_Skin const* pxSkin, Tolva_Hierarchy_Anim const* pxAnim)
{
    using namespace Tolva_Animation_System_Local;
    if (!pxSkin || !pxAnim || !pxSkin->m_uSkeletonID || !pxAnim->m_uSkeletonID || pxSkin->m_uSkeletonID == pxAnim->m_uSkeletonID)
        return nullptr;
    // The sum may wrap around; that is harmless, since it only picks the chain and the pointers
    // decide the match.
    unsigned int const uKey = pxSkin->m_uNameHash + pxAnim->m_uNameHash;
    Tolva_ScopedMutex xLock(BoneLookupMutex());
    auto& rxTable = BoneLookups();
    BoneLookup** ppxHead = rxTable.Find(uKey);
    for (BoneLookup* pxEntry = ppxHead ? *ppxHead : nullptr; pxEntry; pxEntry = pxEntry->pxNext)
        if (pxEntry->pxSkin == pxSkin && pxEntry->pxAnim == pxAnim)
            return pxEntry->piTable;

    int const iBones = pxSkin->m_iNumBones;
    // At least one element is allocated, so a skin without bones still gets a non-null table,
    // distinct from the null answer.
    BoneLookup* pxEntry = new (std::nothrow) BoneLookup{pxSkin, pxAnim, new (std::nothrow) int[iBones > 0 ? iBones : 1], nullptr};
    if (!pxEntry || !pxEntry->piTable)
    {
        if (pxEntry)
            delete[] pxEntry->piTable;
        delete pxEntry;
        return nullptr;
    }
    // Each skin bone takes the first clip bone with the same ID. Skin IDs {5, 9} against clip IDs
    // {9, 7, 5} give {2, 0}; an ID the clip lacks stays -1. A skin without an ID array uses its
    // bone indices as IDs, and a clip without one leaves the whole table at -1.
    for (int i = 0; i < iBones; ++i)
    {
        pxEntry->piTable[i] = -1;
        int const iID = pxSkin->m_piBoneIDs ? pxSkin->m_piBoneIDs[i] : i;
        for (int t = 0; pxAnim->m_puBoneIDs && t < pxAnim->m_iNumBones; ++t)
        {
            if (pxAnim->m_puBoneIDs[t] == static_cast<unsigned int>(iID))
            {
                pxEntry->piTable[i] = t;
                break;
            }
        }
    }
    // The key already has a chain, so the new entry goes in at its head. ppxHead is still good
    // because the lock has been held since Find.
    if (ppxHead)
    {
        pxEntry->pxNext = *ppxHead;
        *ppxHead = pxEntry;
    }
    else if (!rxTable.Insert(uKey, pxEntry))
    {
        delete[] pxEntry->piTable;
        delete pxEntry;
        return nullptr;
    }
    return pxEntry->piTable;
}

// Counts chain entries, not keys: two pairs sharing one sum count as two.
unsigned int Tolva_Animation_System::GetNumBoneLookupTables()
{
    Tolva_ScopedMutex xLock(Tolva_Animation_System_Local::BoneLookupMutex());
    unsigned int uCount = 0;
    auto& rxTable = Tolva_Animation_System_Local::BoneLookups();
    for (auto xIt = rxTable.Begin(); xIt.IsValid(); xIt.Next())
        for (auto const* pxEntry = xIt.GetValue(); pxEntry; pxEntry = pxEntry->pxNext)
            ++uCount;
    return uCount;
}

void Tolva_Animation_System::Render()
{
    using namespace Tolva_Animation_System_Local;
    s_bWalkingRenderList = true;
    // An animation destroyed by the drawing leaves a null entry behind.
    for (unsigned int i = 0; i < s_uNumRenderListEntries; ++i)
        if (Tolva_Animation* const pxAnimation = s_axRenderList[i].pxAnimation)
            pxAnimation->Render_Internal(s_axRenderList[i].uRenderFlags);
    s_uNumRenderListEntries = 0;
    s_bWalkingRenderList = false;
    Tolva_RUVO_InstancedSkinRenderer::RenderAll();
    Tolva_Hierarchy_System::RenderSkinEffects();
}

// During the walk in Render, or while the skybox is drawn, the instance is drawn at once.
// Otherwise it is queued without a check for duplicates, so one instance can be listed several
// times with different flags. When the list is full the request is dropped.
void Tolva_Animation_System::AddToRenderList(Tolva_Animation* pxAnimation, unsigned int uRenderFlags)
{
    using namespace Tolva_Animation_System_Local;
    if (!pxAnimation)
        return;
    if (s_bWalkingRenderList || Tolva_Render::IsSkyboxRendering())
    {
        pxAnimation->Render_Internal(uRenderFlags);
        return;
    }
    if (s_uNumRenderListEntries < kuMaxRenderListEntries)
        s_axRenderList[s_uNumRenderListEntries++] = {pxAnimation, uRenderFlags};
}

// Blanks the entries instead of closing the gap, so indices stay valid if this is called from
// inside Render's walk. The whole list is searched because an instance may be in it more than
// once.
void Tolva_Animation_System::RemoveFromRenderList(Tolva_Animation const* pxAnimation)
{
    using namespace Tolva_Animation_System_Local;
    for (unsigned int i = 0; i < s_uNumRenderListEntries; ++i)
        if (s_axRenderList[i].pxAnimation == pxAnimation)
            s_axRenderList[i].pxAnimation = nullptr;
}

// Includes entries blanked by RemoveFromRenderList.
unsigned int Tolva_Animation_System::GetNumRenderListEntries()
{
    return Tolva_Animation_System_Local::s_uNumRenderListEntries;
}

Tolva_Animation* Tolva_Animation_System::GetRenderListAnimation(unsigned int uIndex)
{
    using namespace Tolva_Animation_System_Local;
    return uIndex < s_uNumRenderListEntries ? s_axRenderList[uIndex].pxAnimation : nullptr;
}

unsigned int Tolva_Animation_System::GetRenderListFlags(unsigned int uIndex)
{
    using namespace Tolva_Animation_System_Local;
    return uIndex < s_uNumRenderListEntries ? s_axRenderList[uIndex].uRenderFlags : 0u;
}

void Tolva_Animation_System::Test_Reset()
{
    using namespace Tolva_Animation_System_Local;
    ClearLists();
    s_bWalkingRenderList = false;
}

// Reaches into each queued instance through EmptyUpdateList, so it must run before those instances
// are destroyed and not during an Update.
void Tolva_Animation_System::ClearLists()
{
    using namespace Tolva_Animation_System_Local;
    EmptyUpdateList();
    s_uNumRenderListEntries = 0;
    s_uNumSoundListEntries.store(0, std::memory_order_relaxed);
}

void Tolva_Animation_System::AddToUpdateList(Tolva_Animation* pxAnimation)
{
    using namespace Tolva_Animation_System_Local;
    // Queued twice, one animation would be updated on two workers at once.
    if (!pxAnimation || pxAnimation->GetAttachedTo() || pxAnimation->IsInUpdateList())
        return;
    // With no room left, the instance is updated right here on the calling thread. It is not
    // marked as listed, so the workers do not see it.
    if (s_uNumUpdateListEntries >= kuMaxUpdateListEntries)
    {
        pxAnimation->DeprecatedAnimationUpdate(-1.0f, true);
        return;
    }
    pxAnimation->SetInUpdateList(true);
    s_apxUpdateList[s_uNumUpdateListEntries++] = pxAnimation;
}

void Tolva_Animation_System::RemoveFromUpdateList(Tolva_Animation* pxAnimation)
{
    using namespace Tolva_Animation_System_Local;
    if (!pxAnimation || !pxAnimation->IsInUpdateList())
        return;
    for (unsigned int u = 0; u < s_uNumUpdateListEntries; ++u)
        if (s_apxUpdateList[u] == pxAnimation)
        {
            // The last entry fills the gap, so order is not kept: removing B from A, B, C, D
            // leaves A, D, C. One hit is enough, as the mark prevents duplicates.
            s_apxUpdateList[u] = s_apxUpdateList[--s_uNumUpdateListEntries];
            break;
        }
    pxAnimation->SetInUpdateList(false);
}

void Tolva_Animation_System::RemoveFromSoundList(Tolva_Animation const* pxAnimation)
{
    using namespace Tolva_Animation_System_Local;
    // Serviced in list order: the later entries move up.
    unsigned int const uCount = s_uNumSoundListEntries.load(std::memory_order_relaxed);
    unsigned int uKept = 0;
    for (unsigned int u = 0; u < uCount; ++u)
        if (s_apxSoundList[u] != pxAnimation)
            s_apxSoundList[uKept++] = s_apxSoundList[u];
    s_uNumSoundListEntries.store(uKept, std::memory_order_relaxed);
}

unsigned int Tolva_Animation_System::GetNumUpdateListEntries() { return Tolva_Animation_System_Local::s_uNumUpdateListEntries; }

unsigned int Tolva_Animation_System::GetNumSoundListEntries()
{
    return Tolva_Animation_System_Local::s_uNumSoundListEntries.load(std::memory_order_relaxed);
}

// Blocks until the workers are done, so the steps after the wait have the lists to themselves. The
// update list is emptied at the end, which means instances must be queued again for each Update.
void Tolva_Animation_System::Update()
{
    using namespace Tolva_Animation_System_Local;
    if (!s_uNumUpdateListEntries)
        return;
    // Reset before the submit, because the workers start appending from slot 0.
    s_uNumSoundListEntries.store(0, std::memory_order_relaxed);
    Tolva_Task_Array& rxTask = UpdateTask();
    rxTask.SetTotal(s_uNumUpdateListEntries);
    Tolva_Task_System::SubmitTask(&rxTask);
    rxTask.YieldUntilTaskFinished(true);
    // Container trees hung on the animations move here, on the main thread,
    // where the workers found them.
    Tolva_AnimationAttachment_ContainerData::ApplyPendingPlacements();
    EmptyUpdateList();
    s_uNumRenderListEntries = 0;
}

void Tolva_Animation_System::UpdateAnimSounds()
{
    using namespace Tolva_Animation_System_Local;
    unsigned int const uCount = s_uNumSoundListEntries.load(std::memory_order_relaxed);
    for (unsigned int u = 0; u < uCount; ++u)
        s_apxSoundList[u]->UpdateSounds();
}

// The pool hands out untyped memory, so every field is set here before the record is used.
// KIND_NONE makes StopSound and FinishedWithHandle leave the sound event system alone until a kind
// is assigned.
Tolva_Animation_SoundInstance* Tolva_Animation_System::AllocateSoundInstance()
{
    auto* pxInstance = static_cast<Tolva_Animation_SoundInstance*>(Tolva_Animation_System_Local::SoundInstancePool().Allocate());
    if (!pxInstance)
        return nullptr;
    *pxInstance = {Tolva_Animation_SoundInstance::KIND_NONE, -1, nullptr, 0.0f, -1, 0, 0, 0, 0, nullptr};
    return pxInstance;
}

void Tolva_Animation_System::DeallocateSoundInstance(Tolva_Animation_SoundInstance* pxInstance)
{
    Tolva_Animation_System_Local::SoundInstancePool().Deallocate(pxInstance);
}

unsigned int Tolva_Animation_System::GetNumSoundInstances() { return Tolva_Animation_System_Local::SoundInstancePool().GetNumAllocated(); }

// Indices count from 1: 1 gives bit 0 and 64 gives bit 63. The range check gives 0 for all others
// and also keeps the shift below the width of the type.
unsigned long long Tolva_Animation_System::ConvertIndexToAnimFlag(int iIndex)
{
    return iIndex > 0 && iIndex <= 64 ? 1ull << (iIndex - 1) : 0ull;
}

int Tolva_Animation_System::ConvertAnimFlagToIndex(unsigned long long uFlag)
{
    // Only a single set bit has an index. For 12, 12 & 11 is 8, so the answer is 0; for 8, 8 & 7
    // is 0 and the loop stops at bit 3, giving 4. The check also guarantees that the loop ends.
    if (!uFlag || (uFlag & (uFlag - 1)))
        return 0;
    int iBit = 0;
    while (!(uFlag >> iBit & 1ull))
        ++iBit;
    return iBit + 1;
}

// Only sound events are stopped here; the failed-start mark is cleared for every kind. Handle and
// kind stay as they are.
void Tolva_Animation_SoundInstance::StopSound()
{
    if (m_uKind == KIND_SOUND_EVENT)
        Tolva_Sound_Event_System::Stop(m_iHandle, -1.0f, true);
    m_ucFlags = static_cast<unsigned char>(m_ucFlags & ~FLAG_START_FAILED);
}

// Gives the handle back without stopping the sound; -1 stands for no handle and is skipped.
void Tolva_Animation_SoundInstance::FinishedWithHandle()
{
    if (m_uKind == KIND_SOUND_EVENT && m_iHandle != -1)
        Tolva_Sound_Event_System::FinishedWithHandle(m_iHandle);
}

// Position of the clip time within the trigger's range, clamped to 0 to 1. A range from 2 to 6
// gives 0.25 at time 3 and 1 at time 7.
float Tolva_Animation_SoundInstance::CalculatePSAParameter(Tolva_Hierarchy_Anim_Sound const& rxTrigger, float fClipTime)
{
    // Written as a negated less-than so that empty and reversed ranges as well as NaN bounds give
    // 0, which keeps the divisor below positive.
    if (!(rxTrigger.m_fTime < rxTrigger.m_fEnd))
        return 0.0f;
    float const f = (fClipTime - rxTrigger.m_fTime) / (rxTrigger.m_fEnd - rxTrigger.m_fTime);
    return f < 0.0f ? 0.0f : (f > 1.0f ? 1.0f : f);
}
