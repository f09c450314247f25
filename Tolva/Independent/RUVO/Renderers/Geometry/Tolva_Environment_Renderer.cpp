/*
 * Keeps the level's static geometry strips and draws them in passes. A strip set is prepared on
 * whichever thread loads it, but installed on the main thread, behind a closed reader gate and
 * after the tasks that read strips have finished. Each frame the render task marks the strips the
 * camera sees through a bounding tree, then runs the opaque, decal, water and transparent passes.
 * The passes rely on strips being stored group by group, so that a first index and a count
 * describe each group. Shadow passes, the depth prepass and the texture priorities share those
 * groups and the strip table.
 */
#include "Tolva/Independent/RUVO/Renderers/Geometry/Tolva_Environment_Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "Tolva/Independent/Core/Maths/Tolva_StaticBVH.h"
#include "Tolva/Independent/Core/Maths/Tolva_StaticBVH_Creator.h"
#include "Tolva/Independent/Core/Threads/Tolva_Mutex.h"
#include "Tolva/Independent/Core/Threads/Tolva_ReaderGate.h"
#include "Tolva/Independent/Core/Threads/Tolva_Task.h"
#include "Tolva/Independent/Core/Threads/Tolva_Task_System.h"
#include "Tolva/Independent/Core/Threads/Tolva_Thread_System.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Rendering/Tolva_GraphicsOptions.h"
#include "Tolva/Independent/Rendering/Tolva_MaterialResponse_System.h"
#include "Tolva/Independent/Rendering/Tolva_Render.h"
#include "Tolva/Independent/Rendering/Tolva_RenderPhotonData.h"
#include "Tolva/Independent/Rendering/Tolva_Texture_Streaming_System.h"

namespace Tolva_Environment_Renderer_Local
{
namespace
{
using Front = Tolva_Environment_Renderer;
using Strip = Tolva_EnvironmentRenderer_Strip;
using Material = Tolva_MaterialResponse const*;

constexpr Tolva_CPUProfileIndex kuRenderTaskProfile = 43;
// Render switches: "Render.Enable.Env", "Render.Enable.EnvForward",
// "Render.Enable.Water".
constexpr unsigned int kuSwitchEnvironment = 1;
constexpr unsigned int kuSwitchEnvironmentForward = 2;
constexpr unsigned int kuSwitchWater = 5;

// Render groups in stored order.
enum Group : uint32_t
{
    // The numeric order matters: VerifyStripGroups compares these values to refuse strips out of
    // order, and GetStripOrderInformation uses them to index its tables. A new group needs its
    // place in the stored order and an entry in those tables.
    kuOpaque = 0,
    kuSolidAlpha,
    kuDecal,
    kuTransparent,
    kuWater,
    kuGroups
};

bool IsTranslucent(Tolva_MaterialResponse const& rxMaterial) { return rxMaterial.GetBlendMode() != 0; }
bool IsDecal(Tolva_MaterialResponse const& rxMaterial) { return (rxMaterial.m_uFlags & 1u) != 0; }
bool IsWater(Tolva_MaterialResponse const& rxMaterial) { return rxMaterial.GetMaterialKind() == 1; }
bool IsRefractive(Tolva_MaterialResponse const& rxMaterial) { return (rxMaterial.m_uFlags & 0x10u) != 0; }

// The group of a strip with that material; a strip without one joins the
// latest group begun (transparent, water, decal, solid alpha in that
// preference), else the opaque group.
Group Classify(Material pxMaterial, bool const (&rabBegun)[kuGroups])
{
    if (pxMaterial)
    {
        // A translucent decal fails this test on purpose and goes on to the tests below, which put
        // it in the decal group, or in the water group when its kind is 1.
        if (IsTranslucent(*pxMaterial) && !IsDecal(*pxMaterial))
            return IsWater(*pxMaterial) ? kuWater : kuTransparent;
        if (IsWater(*pxMaterial))
            return kuWater;
        if (IsDecal(*pxMaterial))
            return kuDecal;
        // Texture slot 3 decides here: an opaque material with a texture in it belongs to solid
        // alpha and is drawn after the plain opaque strips.
        return pxMaterial->HasTexture(3) ? kuSolidAlpha : kuOpaque;
    }
    for (Group eGroup : {kuTransparent, kuWater, kuDecal, kuSolidAlpha})
        if (rabBegun[eGroup])
            return eGroup;
    return kuOpaque;
}

Tolva_Bounding_Box BoxOf(Strip const& rxStrip)
{
    float const* pf = rxStrip.m_afBounds;
    return Tolva_Bounding_Box(pf[0], pf[1], pf[2], pf[3], pf[4], pf[5]);
}

// Gives the tree creator access to the strips' boxes by index. It holds a reference, so the vector
// must stay where it is until the tree is built; SetStripInformation moves the strips only
// afterwards.
struct StripBoxes
{
    std::vector<Strip> const& m_rxStrips;
    unsigned int GetItemCount() const { return static_cast<unsigned int>(m_rxStrips.size()); }
    Tolva_Bounding_Box GetItemBox(unsigned int uItem) const { return BoxOf(m_rxStrips[uItem]); }
};

// Binds a strip's index and vertex buffers when they differ from the last
// ones bound in the same walk.
struct BufferBinds
{
    // All bits set stands for nothing bound, so the first strip of a walk binds both buffers.
    uint32_t m_uIndexBuffer = 0xFFFFFFFFu;
    uint32_t m_uVertexBuffer = 0xFFFFFFFFu;
    // Only the buffer numbers are compared, not uType or uVertexType. A walk that changes either
    // of them needs a fresh BufferBinds, or a buffer would stay bound for the earlier type.
    void Use(Strip const& rxStrip, uint32_t uType, uint32_t uVertexType)
    {
        if (rxStrip.m_uIndexBuffer != m_uIndexBuffer)
            Front::Platform_BindIndexBuffer(m_uIndexBuffer = rxStrip.m_uIndexBuffer, uType);
        if (rxStrip.m_uVertexBuffer != m_uVertexBuffer)
            Front::Platform_BindVertexBuffer(m_uVertexBuffer = rxStrip.m_uVertexBuffer, uType, uVertexType);
    }
};

// Resolves materials only when a strip's hash differs from the previous
// strip's.
struct HashRun
{
    // Needed because 0 is a valid hash, so m_uHash alone cannot tell that nothing has been looked
    // up yet. Hashes A, A, B, A cost three lookups, and a null result is remembered for its run
    // like a material.
    bool m_bStarted = false;
    uint32_t m_uHash = 0;
    Material m_pxMaterial = nullptr;
    Material Get(uint32_t uHash)
    {
        if (!m_bStarted || uHash != m_uHash)
        {
            m_bStarted = true;
            m_uHash = uHash;
            m_pxMaterial = Tolva_MaterialResponse_System::GetMaterialByHashID(uHash, true);
        }
        return m_pxMaterial;
    }
};

// The test against kuNoStrip comes first, so a group that never began contains no strip, whatever
// its end value is.
bool InRange(uint32_t uIndex, uint32_t uFirst, uint32_t uEnd) { return uFirst != Front::kuNoStrip && uIndex >= uFirst && uIndex < uEnd; }

// Whether a pass of that type draws a strip of that material (step 5 of
// the passes): translucent decals only in the opaque and decal passes,
// other translucent materials only in the transparent pass, opaque ones
// everywhere but there.
bool PassDraws(uint32_t uType, Tolva_MaterialResponse const& rxMaterial)
{
    bool const bTransparentPass = uType == Front::TOLVA_ENV_RENDER_TRANSPARENT;
    if (!IsTranslucent(rxMaterial))
        return !bTransparentPass;
    // The depth pass gets false here, so translucent decals are left out of it, while opaque
    // decals were already accepted above.
    if (IsDecal(rxMaterial))
        return uType == Front::TOLVA_ENV_RENDER_OPAQUE || uType == Front::TOLVA_ENV_RENDER_DECALS;
    return bTransparentPass;
}

// Priority weights of the thirteen texture slots.
constexpr uint32_t kauSlotWeights[Tolva_MaterialResponse::kuNumTextures] = {3, 2, 1, 4, 1, 1, 0, 1, 2, 2, 3, 3, 3};
} // namespace
} // namespace Tolva_Environment_Renderer_Local

// ---------------------------------------------------------------------------
// Life cycle.

void Tolva_Environment_Renderer::Initialise()
{
    using namespace Tolva_Environment_Renderer_Local;
    // A repeated call keeps the existing task. When the allocation fails the pointer stays null
    // and Start_Render does the work on the calling thread instead.
    if (!g_pxRenderEnvironmentTask)
        g_pxRenderEnvironmentTask = new (std::nothrow) Tolva_Task_Function(kuRenderTaskProfile, &Thread_Render);
    Reset();
}

Tolva_ReaderGate& Tolva_Environment_Renderer::GetStripGate()
{
    // Built on first use, so the gate exists for whichever caller comes first.
    static Tolva_ReaderGate s_xGate;
    return s_xGate;
}

// A set of strips with everything made from them, ready to be installed.
struct Tolva_Environment_Renderer::PreparedStrips
{
    // SetStripInformation fills this struct by position, so the member order must match the list
    // there. The two byte arrays have the same type, and the compiler would not notice them
    // swapped.
    std::vector<Tolva_EnvironmentRenderer_Strip> m_axStrips;
    std::unique_ptr<MaterialCacheEntry[]> m_pxCache;
    std::unique_ptr<unsigned char[]> m_pucVisibility;
    std::unique_ptr<unsigned char[]> m_pucCSM;
    std::unique_ptr<Tolva_StaticBVH> m_pxTree;
    std::unique_ptr<StripCompanion> m_pxWith;
};

// The set prepared, and the irradiance hashes given, on another thread,
// waiting for the main thread.
struct Tolva_Environment_Renderer::PreparedSlot
{
    // Guards the set and the hash list. The two flags change under it but are also read without
    // it, as a cheap hint whether taking the mutex is worthwhile.
    Tolva_Mutex m_xMutex;
    std::unique_ptr<PreparedStrips> m_pxSet;
    std::vector<unsigned int> m_auHashes;
    std::atomic<bool> m_bWaiting{false};
    std::atomic<bool> m_bHashesWaiting{false};

    // Null when no set waits. A caller that ignores the result destroys the set, and does so after
    // the mutex has been released.
    std::unique_ptr<PreparedStrips> Take()
    {
        Tolva_ScopedMutex const xLock(m_xMutex);
        m_bWaiting.store(false, std::memory_order_relaxed);
        return std::move(m_pxSet);
    }
    bool TakeHashes(std::vector<unsigned int>& rauOut)
    {
        Tolva_ScopedMutex const xLock(m_xMutex);
        // The flag, not the size of the list, tells whether a list was given: an empty one is
        // valid and replaces the list in use.
        bool const bWaiting = m_bHashesWaiting.load(std::memory_order_relaxed);
        m_bHashesWaiting.store(false, std::memory_order_relaxed);
        if (bWaiting)
            rauOut = std::move(m_auHashes);
        // A moved-from vector has no specified content, so it is emptied explicitly.
        m_auHashes.clear();
        return bWaiting;
    }
};

Tolva_Environment_Renderer::PreparedSlot& Tolva_Environment_Renderer::GetPreparedSlot()
{
    static PreparedSlot s_xSlot;
    return s_xSlot;
}

void Tolva_Environment_Renderer::FreeStripInformation()
{
    // Also drops a set that still waits; otherwise the next Start_Render would bring strips back
    // after they were freed.
    GetPreparedSlot().Take();
    ReleaseStrips();
}

void Tolva_Environment_Renderer::ReleaseStrips()
{
    WaitForReaderTasks();
    // Held to the end of the function, so the strips are freed with no reader inside the gate. The
    // tasks were waited for before closing it.
    Tolva_ReaderGate::WriteScope const xNoReaders(GetStripGate());
    FreeStrips();
}

void Tolva_Environment_Renderer::WaitForReaderTasks()
{
    // The render task and the streamer's late update (its follow-up) read
    // the strips: they finish before the strips change (both are the main
    // thread's to wait for). The other readers are kept out by the gate.
    if (g_pxRenderEnvironmentTask)
        g_pxRenderEnvironmentTask->YieldUntilTaskFinished(true);
    if (Tolva_Task* const pxLateUpdate = Tolva_Texture_Streaming_System::GetMultithreadedLateUpdate())
        pxLateUpdate->YieldUntilTaskFinished(true);
}

void Tolva_Environment_Renderer::Reset()
{
    FreeStripInformation();
    std::vector<unsigned int> auDropped;
    // The waiting list is taken only to be thrown away, so that InstallPreparedStrips cannot bring
    // it in after the reset.
    GetPreparedSlot().TakeHashes(auDropped);
    s_xIrradianceTextureHashes.clear();
    s_bEnvironmentZPrePassed = false;
}

void Tolva_Environment_Renderer::Shutdown()
{
    // Reset waits for the render task to finish, which has to happen before the task is deleted.
    Reset();
    delete g_pxRenderEnvironmentTask;
    g_pxRenderEnvironmentTask = nullptr;
}

void Tolva_Environment_Renderer::Test_Reset()
{
    Shutdown();
    s_fTextureLoadingDistance = 30.0f;
    s_pxRenderTaskFollowUp = nullptr;
    s_pfnBetweenCacheStores = nullptr;
    s_bRefractiveStripsVisible = false;
}

// The caller must have waited for the reader tasks and closed the gate, as ReleaseStrips and
// Install do; nothing in here checks for readers.
void Tolva_Environment_Renderer::FreeStrips()
{
    s_axStrips.clear();
    // Both water lists hold pointers into s_axStrips, so they must go whenever that vector is
    // emptied or replaced.
    s_apxWaterStrips.clear();
    s_apxVisibleWaterStrips.clear();
    s_uNumberOfStrips = 0;
    s_pxEnvironmentStripsMaterialCache.reset();
    s_pucStripVisibility.reset();
    s_pucStripCSMVis.reset();
    s_uNumStripsForVisibility = 0;
    s_uStripVisibilityQueryFrameCount = 0;
    delete s_pxPrimitivesBVH;
    s_pxPrimitivesBVH = nullptr;
    s_auTexturePriorities.clear();
    s_uNumberOfStripsRendered.store(0, std::memory_order_relaxed);
    ResetGroups();
}

void Tolva_Environment_Renderer::ResetGroups()
{
    // With the flag down, the next pass gathers the groups again. Until then the counts are 0 and
    // no group has a first strip, so code that only reads the groups finds nothing to draw.
    s_bStripInformationGathered = false;
    s_uNumOpaqueStrips = s_uNumSolidAlphaStrips = s_uNumDecalStrips = s_uNumTransparentStrips = s_uNumWaterStrips = 0;
    s_uFirstSolidAlphaStrip = s_uFirstDecalStrip = s_uFirstTransDecalStrip = s_uFirstTransparentStrip =
        s_uFirstWaterStrip = kuNoStrip;
    s_uEndSolidAlphaStrips = s_uEndDecalStrips = s_uEndTransparentStrips = s_uEndWaterStrips = kuNoStrip;
}

// ---------------------------------------------------------------------------
// Loading.

bool Tolva_Environment_Renderer::VerifyStripGroups(std::vector<Tolva_EnvironmentRenderer_Strip> const& rxStrips)
{
    using namespace Tolva_Environment_Renderer_Local;
    // Looks the materials up by hash, because these strips are not installed yet and have no
    // material cache. Material-less strips are classified by the groups begun so far, exactly as
    // GetStripOrderInformation does later.
    bool abBegun[kuGroups] = {};
    uint32_t uLatest = kuOpaque;
    for (size_t u = 0; u < rxStrips.size(); ++u)
    {
        Group const eGroup =
            Classify(Tolva_MaterialResponse_System::GetMaterialByHashID(rxStrips[u].m_uMaterialHash, true), abBegun);
        // Groups may be missing but may not come back: opaque, decal, water passes, while opaque,
        // decal, opaque is refused at strip 2. A group split in two could not be described by one
        // first index and one count.
        if (eGroup < uLatest)
        {
            static char const* const kaszNames[kuGroups] = {"opaque", "solid alpha", "decal", "transparent", "water"};
            Tolva_CommandConsole::Printf("Environment: strips refused: strip %zu is %s after the %s strips have begun",
                                         u, kaszNames[eGroup], kaszNames[uLatest]);
            return false;
        }
        abBegun[eGroup] = true;
        uLatest = eGroup;
    }
    return true;
}

Tolva_StaticBVH const& Tolva_Environment_Renderer::GetPrimitivesBVH()
{
    // Lets callers have a valid tree while no strips are installed. A reference to the real tree
    // ends with the next FreeStrips, which deletes it.
    static Tolva_StaticBVH const s_xEmpty;
    return s_pxPrimitivesBVH ? *s_pxPrimitivesBVH : s_xEmpty;
}

// Everything that can be refused is made before the current strips are touched, so on false they
// stay installed and the caller's vector has not been moved from. True means installed when called
// on the main thread, and parked for InstallPreparedStrips on others.
bool Tolva_Environment_Renderer::SetStripInformation(std::vector<Tolva_EnvironmentRenderer_Strip>&& rxStrips,
                                                     std::unique_ptr<StripCompanion> pxWith)
{
    using namespace Tolva_Environment_Renderer_Local;
    uint32_t const uCount = static_cast<uint32_t>(rxStrips.size());
    std::unique_ptr<Tolva_StaticBVH> pxTree(new (std::nothrow) Tolva_StaticBVH);
    bool bOk = pxTree != nullptr;
    if (pxTree)
    {
        StripBoxes xBoxes{rxStrips};
        Tolva_StaticBVH_Creator xCreator(*pxTree, xBoxes, false);
        // A tree that comes out empty for a list that has strips counts as a failure, since none
        // of those strips would ever be marked visible.
        bOk = xCreator.IsOk() && (uCount == 0 || !pxTree->IsEmpty());
    }
    // An empty strip list is valid and still gets arrays of one element, so a null pointer means
    // failure alone. The byte arrays are zeroed: no strip is visible until the first query.
    std::unique_ptr<MaterialCacheEntry[]> pxCache(new (std::nothrow) MaterialCacheEntry[uCount ? uCount : 1]);
    std::unique_ptr<unsigned char[]> pucVisibility(new (std::nothrow) unsigned char[uCount ? uCount : 1]());
    std::unique_ptr<unsigned char[]> pucCSM(new (std::nothrow) unsigned char[uCount ? uCount : 1]());
    if (!bOk || !pxCache || !pucVisibility || !pucCSM)
    {
        Tolva_CommandConsole::Printf("Environment: strips refused: no memory for %u strips", uCount);
        return false;
    }
    Material const pxDefault = Tolva_MaterialResponse_System::GetMaterialByHashID(0, true);
    for (uint32_t u = 0; u < uCount; ++u)
        for (unsigned int uLayer = 0; uLayer < 2; ++uLayer)
        {
            // Both layers start with hash 0 and its material as a matching pair. A strip with
            // another hash misses on its first lookup and replaces the pair.
            pxCache[u].m_axLayers[uLayer].Reset(0, pxDefault);
        }

    // The strips are moved only here, after the tree was built from them and the last refusal is
    // past.
    PreparedStrips xSet{std::move(rxStrips), std::move(pxCache), std::move(pucVisibility), std::move(pucCSM),
                        std::move(pxTree), std::move(pxWith)};
    if (Tolva_Thread_System::IsMainThread())
    {
        // A set still waiting is older than this one.
        GetPreparedSlot().Take();
        Install(std::move(xSet));
        return true;
    }
    PreparedSlot& rxSlot = GetPreparedSlot();
    Tolva_ScopedMutex const xLock(rxSlot.m_xMutex);
    // Replaces a set that still waits, so when the loader delivers twice before a frame starts
    // only the newer set is installed.
    rxSlot.m_pxSet = std::make_unique<PreparedStrips>(std::move(xSet));
    rxSlot.m_bWaiting.store(true, std::memory_order_relaxed);
    return true;
}

bool Tolva_Environment_Renderer::HasPreparedStrips()
{
    // Read without the mutex, so the answer is only a hint; the set itself is always fetched
    // through Take, under the mutex.
    return GetPreparedSlot().m_bWaiting.load(std::memory_order_relaxed);
}

bool Tolva_Environment_Renderer::InstallPreparedStrips()
{
    PreparedSlot& rxSlot = GetPreparedSlot();
    // The two flags are tested without locking, which keeps the usual frame with nothing waiting
    // cheap. A set parked just after this test is picked up by the next call.
    bool const bSet = HasPreparedStrips();
    if (!bSet && !rxSlot.m_bHashesWaiting.load(std::memory_order_relaxed))
        return false;
    std::unique_ptr<PreparedStrips> pxSet = bSet ? rxSlot.Take() : nullptr;
    if (pxSet)
        Install(std::move(*pxSet));
    std::vector<unsigned int> auHashes;
    if (rxSlot.TakeHashes(auHashes))
    {
        // The reader tasks must be finished before the list they may read is replaced. A call that
        // brings in only hashes passes through no Install, so it has to wait by itself.
        WaitForReaderTasks();
        s_xIrradianceTextureHashes = std::move(auHashes);
    }
    // Reports strips alone: a call that installed only a hash list returns false.
    return pxSet != nullptr;
}

// Main thread: the old strips go once nothing reads them, the new ones (and
// what the device side keeps with them) come in behind the closed gate.
void Tolva_Environment_Renderer::Install(PreparedStrips&& rxSet)
{
    WaitForReaderTasks();
    Tolva_ReaderGate::WriteScope const xNoReaders(GetStripGate());
    FreeStrips();
    uint32_t const uCount = static_cast<uint32_t>(rxSet.m_axStrips.size());
    s_axStrips = std::move(rxSet.m_axStrips);
    s_uNumberOfStrips = uCount;
    s_pxEnvironmentStripsMaterialCache = std::move(rxSet.m_pxCache);
    s_pucStripVisibility = std::move(rxSet.m_pucVisibility);
    s_pucStripCSMVis = std::move(rxSet.m_pucCSM);
    // Guards both byte arrays in the range checks, so it must match the length they were allocated
    // with.
    s_uNumStripsForVisibility = uCount;
    s_uStripVisibilityQueryFrameCount = 0;
    // Ownership passes to the raw pointer, which FreeStrips deletes.
    s_pxPrimitivesBVH = rxSet.m_pxTree.release();
    // Runs last, with the new strips in place and the gate still closed, so no gate reader sees
    // the strips without their companion data.
    if (rxSet.m_pxWith)
        rxSet.m_pxWith->Install();
}

bool Tolva_Environment_Renderer::ReadIrradianceTextureHashes(Tolva_RecordReader& rxIn)
{
    unsigned int uCount = 0;
    // The room check comes before the vector is sized, so a damaged count is refused instead of
    // asking for gigabytes.
    if (!rxIn.Read(uCount) || !rxIn.HasRoomFor(uCount, 4))
        return false;
    std::vector<unsigned int> xHashes(uCount);
    for (unsigned int& ru : xHashes)
        rxIn.Read(ru);
    // One check after the loop covers the reads in it. On failure the list in use is left alone.
    if (!rxIn.IsOk())
        return false;
    SetIrradianceTextureHashes(std::move(xHashes));
    return true;
}

// On the main thread the list takes effect at once; from another thread it waits in the slot until
// InstallPreparedStrips, replacing one that still waits there.
void Tolva_Environment_Renderer::SetIrradianceTextureHashes(std::vector<unsigned int>&& rxHashes)
{
    PreparedSlot& rxSlot = GetPreparedSlot();
    if (Tolva_Thread_System::IsMainThread())
    {
        // A list still waiting is older than this one.
        std::vector<unsigned int> auOlder;
        rxSlot.TakeHashes(auOlder);
        s_xIrradianceTextureHashes = std::move(rxHashes);
        return;
    }
    Tolva_ScopedMutex const xLock(rxSlot.m_xMutex);
    rxSlot.m_auHashes = std::move(rxHashes);
    rxSlot.m_bHashesWaiting.store(true, std::memory_order_relaxed);
}

unsigned int Tolva_Environment_Renderer::GetIrradianceTextureHash(unsigned int uIndex)
{
    return uIndex < s_xIrradianceTextureHashes.size() ? s_xIrradianceTextureHashes[uIndex] : 0u;
}

// ---------------------------------------------------------------------------
// Queries.

bool Tolva_Environment_Renderer::IsStripVisibleFromCurrentCamera(unsigned int uStrip)
{
    // The count is 0 whenever the array is absent, so the range check also keeps the null array
    // from being read.
    return uStrip < s_uNumStripsForVisibility && s_pucStripVisibility[uStrip] != 0;
}

void Tolva_Environment_Renderer::MarkStripAsVisible(unsigned int uStrip)
{
    // The mark lasts until UpdateThisThread clears the bytes for its next query.
    if (uStrip < s_uNumStripsForVisibility)
        s_pucStripVisibility[uStrip] = 255;
}

unsigned int Tolva_Environment_Renderer::GetNumberOfIndices(unsigned int uStrip)
{
    return uStrip < s_uNumberOfStrips ? s_axStrips[uStrip].m_uIndexCount : 0u;
}

unsigned int Tolva_Environment_Renderer::GetNumberOfVertices(unsigned int uStrip)
{
    return uStrip < s_uNumberOfStrips ? s_axStrips[uStrip].m_uVertexCount : 0u;
}

Tolva_Environment_Renderer::Material Tolva_Environment_Renderer::GetMaterial(unsigned int uStrip, unsigned int uLayer)
{
    if (uStrip >= s_uNumberOfStrips || uStrip >= s_axStrips.size() || uLayer > 1)
        return nullptr;
    Tolva_EnvironmentRenderer_Strip const& rxStrip = s_axStrips[uStrip];
    // Layer 0 uses the strip's main hash and layer 1 its second one, where 0 leads to the default
    // material.
    return LookUpMaterial(uStrip, uLayer, uLayer ? rxStrip.m_uSecondMaterialHash : rxStrip.m_uMaterialHash);
}

// The cache slot of a strip and layer (see Tolva_MaterialCacheSlot).
Tolva_Environment_Renderer::Material Tolva_Environment_Renderer::LookUpMaterial(unsigned int uStrip,
                                                                                unsigned int uLayer, uint32_t uHash)
{
    // The index is not checked here; GetMaterial has done so. The first function resolves a hash
    // the slot does not hold, the second is a hook that does nothing unless
    // s_pfnBetweenCacheStores is set.
    return s_pxEnvironmentStripsMaterialCache[uStrip].m_axLayers[uLayer].Get(
        uHash, [](uint32_t u) { return Tolva_MaterialResponse_System::GetMaterialByHashID(u, true); },
        [uStrip, uLayer] {
            if (s_pfnBetweenCacheStores)
                s_pfnBetweenCacheStores(uStrip, uLayer);
        });
}

// ---------------------------------------------------------------------------
// Frame.

void Tolva_Environment_Renderer::Start_Render()
{
    // The frame point where strips prepared by the loader come in: last
    // frame's render task has been waited for and this frame's is not out.
    InstallPreparedStrips();
    if (!Tolva_Render::GetFrameRenderData().m_bValid)
        return;
    // Without a task the strips are walked right here, and the late update follows by hand in the
    // place it would have as follow-up task.
    if (!g_pxRenderEnvironmentTask)
    {
        Thread_Render();
        if (Tolva_Texture_Streaming_System::GetMultithreadedLateUpdate())
            Tolva_Texture_Streaming_System::MultithreadedLateUpdate();
        return;
    }
    if (g_pxRenderEnvironmentTask->IsRunning())
        return;   // the previous frame's run has not been waited for
    // The strips' priorities, and the instances', are worked out by the
    // texture streamer's late update as soon as the strips are walked.
    g_pxRenderEnvironmentTask->SetFollowUpTask(s_pxRenderTaskFollowUp ? s_pxRenderTaskFollowUp
                                                                      : Tolva_Texture_Streaming_System::GetMultithreadedLateUpdate());
    // Submitted only after the follow-up is set, because the task may start, and even finish, as
    // soon as it is handed over.
    Tolva_Task_System::SubmitTask(g_pxRenderEnvironmentTask);
}

void Tolva_Environment_Renderer::End_Render()
{
    // Skips the cases in which Start_Render submitted nothing.
    if (!Tolva_Render::GetFrameRenderData().m_bValid || !g_pxRenderEnvironmentTask)
        return;
    g_pxRenderEnvironmentTask->YieldUntilTaskFinished(true);
    // A follow-up handed in from outside is its owner's to wait for.
    Tolva_Task* const pxLateUpdate = Tolva_Texture_Streaming_System::GetMultithreadedLateUpdate();
    if (pxLateUpdate && g_pxRenderEnvironmentTask->GetFollowUpTask() == pxLateUpdate)
        pxLateUpdate->YieldUntilTaskFinished(true);
}

void Tolva_Environment_Renderer::Thread_Render()
{
    using namespace Tolva_Environment_Renderer_Local;
    // The material tables stay as they are while the strips read them.
    Tolva_ReaderGate::ReadScope const xMaterials(Tolva_MaterialResponse_System::GetTableGate(), false);
    s_uNumberOfStripsRendered.store(0, std::memory_order_relaxed);
    // Done before the switch is tested: the visibility bytes are also read outside these passes,
    // by SetTexturePriorities for one, and must be current even when the environment is not drawn.
    UpdateThisThread();
    if (!Tolva_Render::IsSystemEnabled(kuSwitchEnvironment))
        return;
    RenderEnvironment(TOLVA_ENV_RENDER_OPAQUE);
    RenderEnvironment(TOLVA_ENV_RENDER_DECALS);
    if (!Tolva_Render::IsSystemEnabled(kuSwitchEnvironmentForward))
        return;
    RenderWater();
    RenderEnvironment(TOLVA_ENV_RENDER_TRANSPARENT);
}

void Tolva_Environment_Renderer::UpdateThisThread()
{
    Tolva_FrameRenderData const& rxFrame = Tolva_Render::GetFrameRenderData();
    // At most one tree walk per frame: a second call with the same frame number keeps the bytes,
    // including those set by MarkStripAsVisible.
    if (s_uNumStripsForVisibility == 0 || !s_pxPrimitivesBVH || s_uStripVisibilityQueryFrameCount == rxFrame.m_uFrameNumber)
        return;
    std::memset(s_pucStripVisibility.get(), 0, s_uNumStripsForVisibility);
    bool const bWhole = s_pxPrimitivesBVH->TestVisibility(
        rxFrame.m_uFrameNumber, rxFrame.m_xCamera, true,
        [](void*, unsigned int uNode, unsigned int uSlot) {
            // The slot word packs a first strip and a run length: first 10 with a run of 4 marks
            // strips 10 to 13. The end is cut to the array's length, so a run that reaches too far
            // writes nothing past it.
            uint32_t const uWord = s_pxPrimitivesBVH->GetNode(uNode).auSlot[uSlot];
            uint32_t const uFirst = Tolva_QuadAABB::GetIndex(uWord);
            uint32_t const uEnd = std::min<uint32_t>(uFirst + Tolva_QuadAABB::GetRunCount(uWord), s_uNumStripsForVisibility);
            for (uint32_t u = uFirst; u < uEnd; ++u)
                s_pucStripVisibility[u] = 255;
        },
        nullptr);
    if (!bWhole)
        Tolva_CommandConsole::Printf("Environment: the strip tree walk stopped early (malformed or too deep)");
    // Recorded even when the walk stopped early, so it is not repeated within the frame; strips it
    // did not reach stay hidden until the next one.
    s_uStripVisibilityQueryFrameCount = rxFrame.m_uFrameNumber;
}

void Tolva_Environment_Renderer::GetStripOrderInformation()
{
    using namespace Tolva_Environment_Renderer_Local;
    ResetGroups();
    s_apxWaterStrips.clear();
    // The opaque group has no first index to record, because it starts at strip 0.
    uint32_t* const apuFirst[kuGroups] = {nullptr, &s_uFirstSolidAlphaStrip, &s_uFirstDecalStrip,
                                          &s_uFirstTransparentStrip, &s_uFirstWaterStrip};
    uint32_t* const apuCount[kuGroups] = {&s_uNumOpaqueStrips, &s_uNumSolidAlphaStrips, &s_uNumDecalStrips,
                                          &s_uNumTransparentStrips, &s_uNumWaterStrips};
    bool abBegun[kuGroups] = {};
    for (uint32_t u = 0; u < s_uNumberOfStrips; ++u)
    {
        Material const pxMaterial = GetMaterial(u, 0);
        Group const eGroup = Classify(pxMaterial, abBegun);
        // Only the first strip of a group sets its start. The count grows with every strip, and
        // the two describe the group because the strips are stored group by group.
        if (!abBegun[eGroup] && apuFirst[eGroup])
            *apuFirst[eGroup] = u;
        abBegun[eGroup] = true;
        ++*apuCount[eGroup];
        if (eGroup == kuDecal && pxMaterial && IsTranslucent(*pxMaterial) && s_uFirstTransDecalStrip == kuNoStrip)
            s_uFirstTransDecalStrip = u;
        if (eGroup == kuWater)
            s_apxWaterStrips.push_back(&s_axStrips[u]);
    }
    // With 100 opaque and 20 solid-alpha strips the first index is 100 and the end 120. A group
    // that never began has count 0, so its end equals its first index, kuNoStrip, and loops over
    // it do not run.
    s_uEndSolidAlphaStrips = s_uFirstSolidAlphaStrip + s_uNumSolidAlphaStrips;
    s_uEndDecalStrips = s_uFirstDecalStrip + s_uNumDecalStrips;
    s_uEndTransparentStrips = s_uFirstTransparentStrip + s_uNumTransparentStrips;
    s_uEndWaterStrips = s_uFirstWaterStrip + s_uNumWaterStrips;
    s_bStripInformationGathered = true;
}

void Tolva_Environment_Renderer::RenderEnvironment(uint32_t uType)
{
    using namespace Tolva_Environment_Renderer_Local;
    // Gathered on first need and kept until ResetGroups, so strips are not classified anew each
    // frame.
    if (!s_bStripInformationGathered)
        GetStripOrderInformation();
    if (s_uNumberOfStrips == 0)
        return;
    // Cleared by each pass that gets this far and set only by the transparent one, which
    // Thread_Render runs last so that its answer remains.
    s_bRefractiveStripsVisible = false;
    uint32_t uFirst = 0;
    uint32_t uEnd = 0;
    if (uType == TOLVA_ENV_RENDER_DECALS)
    {
        uFirst = s_uFirstDecalStrip;
        uEnd = s_uEndDecalStrips;
    }
    else if (uType == TOLVA_ENV_RENDER_OPAQUE)
        uEnd = s_uNumOpaqueStrips + s_uNumSolidAlphaStrips;
    else if (uType == TOLVA_ENV_RENDER_TRANSPARENT)
    {
        // With no transparent strip, or none visible, the pass ends before the device layer is
        // asked to set anything up.
        if (s_uNumTransparentStrips == 0)
            return;
        uFirst = s_uFirstTransparentStrip;
        uEnd = std::min(s_uEndTransparentStrips, s_uNumberOfStrips);
        bool bAnyVisible = false;
        for (uint32_t u = uFirst; u < uEnd; ++u)
        {
            if (!IsStripVisibleFromCurrentCamera(u))
                continue;
            bAnyVisible = true;
            Material const pxMaterial = GetMaterial(u, 0);
            if (pxMaterial && IsRefractive(*pxMaterial) && !IsDecal(*pxMaterial) && IsTranslucent(*pxMaterial))
            {
                s_bRefractiveStripsVisible = true;
                // One refractive strip settles both questions, so the rest of the group need not
                // be looked at.
                break;
            }
        }
        if (!bAnyVisible)
            return;
    }
    else
        return;

    if (!Platform_PreRenderSetup(uType))
        return;
    // The prepass covered only the plain opaque strips, so the solid-alpha ones get their depth
    // now. That call sets up the depth pass, which is why the setup for this pass's own type has
    // to follow it.
    if (s_bEnvironmentZPrePassed)
        Render_ZPrePassSolidAlphaTestStrips();
    Platform_PassSpecificRenderSetup(uType);

    // The opaque pass has two halves: with 100 opaque and 20 solid-alpha strips, 0 to 99 are drawn
    // in the loop below and 100 to 119 by RenderRange. Other passes leave their whole range to
    // RenderRange.
    uint32_t uRest = uFirst;
    if (uType == TOLVA_ENV_RENDER_OPAQUE)
    {
        BufferBinds xBinds;
        Material pxLastFirst = nullptr;
        Material pxLastSecond = nullptr;
        uint32_t const uOpaqueEnd = std::min(s_uNumOpaqueStrips, s_uNumberOfStrips);
        for (uint32_t u = 0; u < uOpaqueEnd; ++u)
        {
            if (!IsStripVisibleFromCurrentCamera(u))
                continue;
            Strip const& rxStrip = s_axStrips[u];
            Material const pxMaterial = GetMaterial(u, 0);
            if (!pxMaterial || !Platform_PerStripSetup(uType, pxMaterial, &rxStrip, u) || pxMaterial->GetDontRender())
                continue;
            // Relaxed is enough, as the number is only a statistic and orders no other data.
            s_uNumberOfStripsRendered.fetch_add(1, std::memory_order_relaxed);
            xBinds.Use(rxStrip, uType, TOLVA_ENV_VERTEX_LIT);
            Platform_RenderOpaqueStrip(&rxStrip, pxMaterial, GetMaterial(u, 1), pxLastFirst, pxLastSecond, u);
        }
        uRest = uOpaqueEnd;
    }
    RenderRange(uType, uRest, uEnd);
    Platform_PostRenderCleanup(uType);
    // The first pass completed after RenderZPrePass uses up the flag, so later passes do not draw
    // the solid-alpha depth again.
    s_bEnvironmentZPrePassed = false;
}

// The strips of [uFirst, uEnd) drawn with Platform_PerStripRender (the
// second half of a pass).
void Tolva_Environment_Renderer::RenderRange(uint32_t uType, uint32_t uFirst, uint32_t uEnd)
{
    using namespace Tolva_Environment_Renderer_Local;
    BufferBinds xBinds;
    Material pxLastFirst = nullptr;
    Material pxLastSecond = nullptr;
    bool bDecalSetup = false;
    bool const bPrePassed = s_bEnvironmentZPrePassed && uType != TOLVA_ENV_RENDER_DEPTH;
    // Cuts the end to the strips that exist; callers may pass a group's end unchecked, kuNoStrip
    // included.
    uEnd = std::min(uEnd, s_uNumberOfStrips);
    for (uint32_t u = uFirst; u < uEnd; ++u)
    {
        if (!IsStripVisibleFromCurrentCamera(u))
            continue;
        if (bPrePassed)
        {
            // After a prepass these strips were drawn by Render_ZPrePassSolidAlphaTestStrips and
            // are left out here.
            if (InRange(u, s_uFirstSolidAlphaStrip, s_uEndSolidAlphaStrips))
                continue;
            // Switches to the decal setup once, at the first visible decal strip, and keeps it for
            // the rest of the range.
            if (!bDecalSetup && uType != TOLVA_ENV_RENDER_TRANSPARENT && InRange(u, s_uFirstDecalStrip, s_uEndDecalStrips))
            {
                Platform_PassSpecificRenderSetup(TOLVA_ENV_RENDER_DECALS);
                bDecalSetup = true;
            }
        }
        Strip const& rxStrip = s_axStrips[u];
        Material const pxMaterial = GetMaterial(u, 0);
        // The groups were gathered once, but the material is fetched again here, so PassDraws
        // tests it as it is now. The null test must stay first, since the later ones dereference
        // the material.
        if (!pxMaterial || !Platform_PerStripSetup(uType, pxMaterial, &rxStrip, u) || !PassDraws(uType, *pxMaterial) ||
            pxMaterial->GetDontRender())
            continue;
        s_uNumberOfStripsRendered.fetch_add(1, std::memory_order_relaxed);
        xBinds.Use(rxStrip, uType, TOLVA_ENV_VERTEX_LIT);
        Platform_PerStripRender(uType, &rxStrip, pxMaterial, GetMaterial(u, 1), pxLastFirst, pxLastSecond, u);
    }
}

void Tolva_Environment_Renderer::RenderZPrePass()
{
    using namespace Tolva_Environment_Renderer_Local;
    if (!s_bStripInformationGathered)
        GetStripOrderInformation();
    // When there are no strips or the setup fails, the flag at the end is not set by this call, so
    // it does not tell the colour pass that depth is there.
    if (s_uNumberOfStrips == 0 || !Platform_ZPrePassSetup())
        return;
    // Neighbouring strips often share a material, and a run needs one lookup. It starts with the
    // default hash already resolved.
    HashRun xMaterials;
    xMaterials.Get(Tolva_MaterialResponse_System::kuDefaultMaterialHash);
    BufferBinds xBinds;
    uint32_t const uOpaqueEnd = std::min(s_uNumOpaqueStrips, s_uNumberOfStrips);
    // Stops before the solid-alpha strips: the draw call below gets no material, and theirs is
    // needed to draw them.
    for (uint32_t u = 0; u < uOpaqueEnd; ++u)
    {
        if (!IsStripVisibleFromCurrentCamera(u))
            continue;
        Strip const& rxStrip = s_axStrips[u];
        Material const pxMaterial = xMaterials.Get(rxStrip.m_uMaterialHash);
        if (!pxMaterial || pxMaterial->GetDontRender())
            continue;
        xBinds.Use(rxStrip, TOLVA_ENV_RENDER_DEPTH, TOLVA_ENV_VERTEX_ZPREPASS);
        Platform_ZPrePassRender(&rxStrip, u);
    }
    Platform_ZPrePassCleanup();
    s_bEnvironmentZPrePassed = true;
}

void Tolva_Environment_Renderer::Render_ZPrePassSolidAlphaTestStrips()
{
    using namespace Tolva_Environment_Renderer_Local;
    // Besides saving the setup, this keeps the loop below from starting at kuNoStrip.
    if (s_uNumSolidAlphaStrips == 0)
        return;
    Platform_PassSpecificRenderSetup(TOLVA_ENV_RENDER_DEPTH);
    HashRun xFirst;
    xFirst.Get(Tolva_MaterialResponse_System::kuDefaultMaterialHash);
    // The second layer needs a run of its own. Sharing one would alternate between the two hashes
    // of each strip and look both up every time.
    HashRun xSecond;
    xSecond.Get(Tolva_MaterialResponse_System::kuDefaultMaterialHash);
    BufferBinds xBinds;
    Material pxLastFirst = nullptr;
    Material pxLastSecond = nullptr;
    uint32_t const uEnd = std::min(s_uEndSolidAlphaStrips, s_uNumberOfStrips);
    for (uint32_t u = s_uFirstSolidAlphaStrip; u < uEnd; ++u)
    {
        if (!IsStripVisibleFromCurrentCamera(u))
            continue;
        Strip const& rxStrip = s_axStrips[u];
        Material const pxMaterial = xFirst.Get(rxStrip.m_uMaterialHash);
        if (!pxMaterial || !Platform_PerStripSetup(TOLVA_ENV_RENDER_DEPTH, pxMaterial, &rxStrip, u) ||
            !PassDraws(TOLVA_ENV_RENDER_DEPTH, *pxMaterial) || pxMaterial->GetDontRender())
            continue;
        s_uNumberOfStripsRendered.fetch_add(1, std::memory_order_relaxed);
        xBinds.Use(rxStrip, TOLVA_ENV_RENDER_DEPTH, TOLVA_ENV_VERTEX_LIT);
        Platform_PerStripRender(TOLVA_ENV_RENDER_DEPTH, &rxStrip, pxMaterial, xSecond.Get(rxStrip.m_uSecondMaterialHash),
                                pxLastFirst, pxLastSecond, u);
    }
}

void Tolva_Environment_Renderer::RenderWater()
{
    using namespace Tolva_Environment_Renderer_Local;
    if (!s_bStripInformationGathered)
        GetStripOrderInformation();
    // Cleared before the early return, so a frame without water, or with it switched off, does not
    // keep the last frame's list.
    s_apxVisibleWaterStrips.clear();
    if (s_uNumWaterStrips == 0 || !Tolva_Render::IsSystemEnabled(kuSwitchWater))
        return;
    uint32_t const uEnd = std::min(s_uEndWaterStrips, s_uNumberOfStrips);
    for (uint32_t u = s_uFirstWaterStrip; u < uEnd; ++u)
        if (IsStripVisibleFromCurrentCamera(u))
            s_apxVisibleWaterStrips.push_back(&s_axStrips[u]);
    if (s_apxVisibleWaterStrips.empty() || !Platform_RenderWaterSetup())
        return;
    // The strips are drawn here only with these reflections enabled; the list of visible strips is
    // filled either way.
    if (Tolva_Render::GetEnableWaterScreenSpaceReflections())
    {
        BufferBinds xBinds;
        for (uint32_t u = s_uFirstWaterStrip; u < uEnd; ++u)
        {
            if (!IsStripVisibleFromCurrentCamera(u))
                continue;
            Strip const& rxStrip = s_axStrips[u];
            Material const pxMaterial = GetMaterial(u, 0);
            Material const pxSecond = GetMaterial(u, 1);
            if (!pxMaterial || pxMaterial->GetDontRender())
                continue;
            xBinds.Use(rxStrip, TOLVA_ENV_RENDER_WATER, TOLVA_ENV_VERTEX_WATER);
            // Counted only when the device layer reports the strip as drawn.
            if (Platform_RenderWaterStrip(&rxStrip, pxMaterial, pxSecond, u))
                s_uNumberOfStripsRendered.fetch_add(1, std::memory_order_relaxed);
        }
    }
    Platform_RenderWaterCleanup();
}

// ---------------------------------------------------------------------------
// Shadows.

// The light's environment casters (strip index in bits 6-31, cube-face mask
// in bits 0-5; iFace -1 takes every caster): the opaque ones without
// material, then, from the first alpha-tested one on, the opaque and
// alpha-tested ones with their materials.
void Tolva_Environment_Renderer::RenderShadowCasters(Tolva_RenderPhotonData const& rxRecord,
                                                     Tolva_AMatrix4x4* pxMatrix, int iFace, bool& rbWord36)
{
    using namespace Tolva_Environment_Renderer_Local;
    // Copied first because the record has a single cursor, moved by the First and Next calls,
    // while the casters are walked in two separate loops below. Casters beyond the array's size
    // are dropped.
    uint32_t auCasters[Tolva_RenderPhotonData::kuMaxEnvironmentCasters];
    uint32_t uCasters = 0;
    rxRecord.FirstEnvShadowCaster();
    for (uint32_t const* pu = rxRecord.GetCurrentEnvShadowCaster();
         pu && uCasters < Tolva_RenderPhotonData::kuMaxEnvironmentCasters;
         rxRecord.NextEnvShadowCaster(), pu = rxRecord.GetCurrentEnvShadowCaster())
        auCasters[uCasters++] = *pu;
    auto const Takes = [iFace](uint32_t uCaster) {
        // Caster word 0x285 is strip 10 (0x285 >> 6) with faces 0 and 2 (low bits 000101). Faces
        // from 6 up take nothing, since their bits would belong to the strip index. A strip index
        // outside the current table is refused.
        return (iFace < 0 || (iFace < 6 && (uCaster & (1u << iFace)))) && (uCaster >> 6) < s_uNumberOfStrips;
    };

    Platform_ShadowSetupPass(TOLVA_ENV_VERTEX_SHADOW, false, pxMatrix);
    BufferBinds xBinds;
    // Stays equal to uCasters unless an alpha-tested caster is met. With casters 5, 120 and 7, of
    // which 120 is alpha-tested, 5 is drawn here and 120 and 7 in the second loop, with their
    // materials.
    uint32_t uStop = uCasters;
    for (uint32_t k = 0; k < uCasters; ++k)
    {
        if (!Takes(auCasters[k]))
            continue;
        uint32_t const uStrip = auCasters[k] >> 6;
        if (InRange(uStrip, s_uFirstSolidAlphaStrip, s_uEndSolidAlphaStrips))
        {
            uStop = k;
            break;
        }
        // Decal, transparent and water strips cast no shadow. The same test drops every caster
        // while the groups have not been gathered, as the count is then 0.
        if (uStrip >= s_uNumOpaqueStrips)
            continue;
        Strip const& rxStrip = s_axStrips[uStrip];
        xBinds.Use(rxStrip, TOLVA_ENV_RENDER_DEPTH, TOLVA_ENV_VERTEX_SHADOW);
        Platform_RenderShadowStrip(&rxStrip, nullptr, uStrip, TOLVA_ENV_VERTEX_SHADOW, false);
        s_uNumberOfStripsRendered.fetch_add(1, std::memory_order_relaxed);
        // Only ever raised, never cleared, so the caller has to start it at false.
        rbWord36 |= rxStrip.m_uCubemapWord != 0;
    }
    if (uStop == uCasters || !Platform_ShadowSetupPass(TOLVA_ENV_VERTEX_ALPHATEST, false, pxMatrix))
        return;
    // The vertex type changes with the new pass, so the binds are forgotten and the first strip
    // binds its buffers again.
    xBinds = {};
    HashRun xMaterials;
    uint64_t const uCasterEnd = uint64_t(s_uNumOpaqueStrips) + s_uNumSolidAlphaStrips;
    for (uint32_t k = uStop; k < uCasters; ++k)
    {
        uint32_t const uStrip = auCasters[k] >> 6;
        if (!Takes(auCasters[k]) || uStrip >= uCasterEnd)
            continue;
        Strip const& rxStrip = s_axStrips[uStrip];
        Material const pxMaterial = xMaterials.Get(rxStrip.m_uMaterialHash);
        if (!pxMaterial)
            continue;
        xBinds.Use(rxStrip, TOLVA_ENV_RENDER_DEPTH, TOLVA_ENV_VERTEX_ALPHATEST);
        Platform_RenderShadowStrip(&rxStrip, pxMaterial, uStrip, TOLVA_ENV_VERTEX_ALPHATEST, false);
        s_uNumberOfStripsRendered.fetch_add(1, std::memory_order_relaxed);
        rbWord36 |= rxStrip.m_uCubemapWord != 0;
    }
}

bool Tolva_Environment_Renderer::RenderToShadowCubemap(Tolva_RenderPhotonData const& rxRecord,
                                                       Tolva_AMatrix4x4* pxMatrix, int iFace)
{
    if (!Platform_ShadowPreRenderSetup(&rxRecord, pxMatrix, true))
        return false;
    bool bWord36 = false;
    // RenderShadowCasters reads -1 as every face, so a negative face is stopped here and draws
    // nothing, though setup and cleanup still run.
    if (iFace >= 0)
        RenderShadowCasters(rxRecord, pxMatrix, iFace, bWord36);
    Platform_RenderShadowCleanup(false, false);
    // True when a strip drawn into this face has a nonzero cube-map word.
    return bWord36;
}

void Tolva_Environment_Renderer::RenderToShadowProjector(Tolva_RenderPhotonData const& rxRecord,
                                                         Tolva_AMatrix4x4* pxMatrix)
{
    if (!Platform_ShadowPreRenderSetup(&rxRecord, pxMatrix, false))
        return;
    bool bWord36 = false;
    RenderShadowCasters(rxRecord, pxMatrix, -1, bWord36);
    Platform_RenderShadowCleanup(false, false);
}

void Tolva_Environment_Renderer::RenderToCSMShadow(unsigned int uCascade, Tolva_AMatrix4x4* pxMatrix)
{
    using namespace Tolva_Environment_Renderer_Local;
    // Does not gather the groups itself: before a pass has done so both counts are 0 and the
    // cascade is left undrawn.
    if ((s_uNumOpaqueStrips == 0 && s_uNumSolidAlphaStrips == 0) || !s_pucStripCSMVis)
        return;
    if (!Platform_ShadowPreRenderSetup(nullptr, pxMatrix, false))
        return;
    // Each strip has one byte with a bit per cascade: cascade 2 tests the value 4, and a byte of 5
    // is drawn in cascades 0 and 2. Cascades from 8 up get no bit and draw nothing.
    unsigned int const uBit = uCascade < 8 ? 1u << uCascade : 0u;
    HashRun xMaterials;
    auto const Draw = [&](uint32_t uFirst, uint32_t uEnd, uint32_t uVertexType) {
        // New for each call of Draw, because the two calls use different vertex types; the
        // material run above can be shared.
        BufferBinds xBinds;
        uEnd = std::min(uEnd, s_uNumberOfStrips);
        for (uint32_t u = uFirst; u < uEnd; ++u)
        {
            // Uses the cascade bits and not the camera's visibility, since a strip out of view can
            // still throw its shadow into it.
            if (!(s_pucStripCSMVis[u] & uBit))
                continue;
            Strip const& rxStrip = s_axStrips[u];
            Material const pxMaterial = xMaterials.Get(rxStrip.m_uMaterialHash);
            if (!pxMaterial || pxMaterial->GetDontCastShadow())
                continue;
            xBinds.Use(rxStrip, TOLVA_ENV_RENDER_DEPTH, uVertexType);
            Platform_RenderShadowStrip(&rxStrip, pxMaterial, u, uVertexType, true);
            s_uNumberOfStripsRendered.fetch_add(1, std::memory_order_relaxed);
        }
    };
    Platform_ShadowSetupPass(TOLVA_ENV_VERTEX_SHADOW, true, pxMatrix);
    Draw(0, s_uNumOpaqueStrips, TOLVA_ENV_VERTEX_SHADOW);
    if (s_uNumSolidAlphaStrips && Platform_ShadowSetupPass(TOLVA_ENV_VERTEX_ALPHATEST, true, pxMatrix))
        Draw(s_uFirstSolidAlphaStrip, s_uEndSolidAlphaStrips, TOLVA_ENV_VERTEX_ALPHATEST);
    Platform_RenderShadowCleanup(false, true);
}

// ---------------------------------------------------------------------------
// Texture priorities.

void Tolva_Environment_Renderer::SetTexturePriorities()
{
    using namespace Tolva_Environment_Renderer_Local;
    Tolva_ReaderGate::ReadScope const xMaterials(Tolva_MaterialResponse_System::GetTableGate(), false);
    // Sets the values to 0 but keeps the length, so textures no longer reached fall back to
    // priority 0.
    std::fill(s_auTexturePriorities.begin(), s_auTexturePriorities.end(), 0u);
    Tolva_CameraData const& rxCamera = Tolva_Render::GetFrameRenderData().m_xCamera;
    Tolva_Vector_3 const xPosition = rxCamera.m_xPosition;
    Tolva_Vector_3 xForward;
    rxCamera.GetForwardVector(xForward, false);
    float const fZoom = rxCamera.m_fZoomFactor;
    // A zoom of 0 or less would break the division, so it counts as scale 1.
    float const fScale = fZoom > 0.0f ? Tolva_GraphicsOptions::s_xCurrentOptions.m_fLODMultiplier / fZoom : 1.0f;
    // The scale can lengthen the reach but not shorten it: with a distance of 30 and a multiplier
    // of 1, zoom 0.5 gives 60, while zoom 2 still gives 30.
    float const fReach = s_fTextureLoadingDistance * std::max(fScale, 1.0f);
    float const fReachSquared = fReach * fReach;

    for (uint32_t u = 0; u < s_uNumberOfStrips; ++u)
    {
        if (!IsStripVisibleFromCurrentCamera(u))
            continue;
        Tolva_Bounding_Box const xBox = BoxOf(s_axStrips[u]);
        // The point of the box nearest to the camera. Inside the box that is the camera position
        // itself, at distance 0, so a large strip counts by its near side and not its centre.
        Tolva_Vector_3 const xNearest(std::clamp(xPosition.x, xBox.minX, xBox.maxX),
                                      std::clamp(xPosition.y, xBox.minY, xBox.maxY),
                                      std::clamp(xPosition.z, xBox.minZ, xBox.maxZ));
        Tolva_Vector_3 const xOffset = xNearest - xPosition;
        float const fDistanceSquared = xOffset.MagnitudeSqd();
        // Written as a negated test so that a distance that is not a number is skipped as well.
        if (!(fDistanceSquared <= fReachSquared))
            continue;
        // The top value, for a camera inside or touching the box. It equals the limit of the
        // formula below, which is avoided here because it would divide by a distance near 0.
        uint32_t uPriority = 20000;
        if (fDistanceSquared > 0.0001f)
        {
            // With a forward vector of length 1 this runs from 0 straight behind to 2 straight
            // ahead. At reach 30, a strip 15 units ahead gets (1 - 225/900) x 2 x 10000 = 15000,
            // and one 15 units to the side gets 7500.
            float const fFacing = std::max(xOffset.Dot(xForward) / std::sqrt(fDistanceSquared) + 1.0f, 0.0f);
            uPriority = static_cast<uint32_t>(std::max((1.0f - fDistanceSquared / fReachSquared) * fFacing, 0.0f) * 10000.0f);
            if (uPriority == 0)
                continue;
        }
        for (unsigned int uLayer = 0; uLayer < 2; ++uLayer)
        {
            Material const pxMaterial = GetMaterial(u, uLayer);
            if (!pxMaterial)
                continue;
            for (unsigned int uSlot = 0; uSlot < Tolva_MaterialResponse::kuNumTextures; ++uSlot)
            {
                int const iTexture = pxMaterial->m_aiTextureSlots[uSlot];
                if (iTexture < 0 || kauSlotWeights[uSlot] == 0)
                    continue;
                // The table grows to the highest texture index met. The reference below must be
                // taken after this, because a resize can move the storage.
                if (static_cast<size_t>(iTexture) >= s_auTexturePriorities.size())
                    s_auTexturePriorities.resize(static_cast<size_t>(iTexture) + 1, 0u);
                uint32_t& ruPriority = s_auTexturePriorities[static_cast<size_t>(iTexture)];
                // Several strips can use one texture, and the most urgent use wins: 15000 in slot
                // 3 gives 60000, which a lower value from a later strip does not replace.
                ruPriority = std::max(ruPriority, uPriority * kauSlotWeights[uSlot]);
                // The streamer keeps the largest priority of the frame.
                Tolva_Texture_Streaming_System::SetTexturePriority(iTexture, ruPriority);
            }
        }
    }
}

uint32_t Tolva_Environment_Renderer::GetTexturePriority(int iTextureIndex)
{
    // Negative indices and textures past the table's end, which no strip has asked for, report 0.
    return iTextureIndex >= 0 && static_cast<size_t>(iTextureIndex) < s_auTexturePriorities.size()
               ? s_auTexturePriorities[static_cast<size_t>(iTextureIndex)]
               : 0u;
}
