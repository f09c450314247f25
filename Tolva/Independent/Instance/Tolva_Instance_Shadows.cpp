// The shadow half of Tolva_Instance_System: culling the instances into the
// sun's cascades, ordering each cascade's lists and writing the cascade
// stream, clearing the lists after the cascade pass, and what the local
// lights' shadow passes ask of the instances.
#include "Tolva/Independent/Instance/Tolva_Instance_System.h"

#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/Core/Threads/Tolva_Task.h"
#include "Tolva/Independent/Core/Threads/Tolva_Task_System.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"
#include "Tolva/Independent/Rendering/Tolva_GraphicsOptions.h"
#include "Tolva/Independent/Rendering/Tolva_Render.h"
#include "Tolva/Independent/Shadows/Tolva_CSM.h"
#include "Tolva/Independent/Shadows/Tolva_Shadow_System.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

namespace Tolva_Instance_Shadows_Local
{
namespace
{
constexpr Tolva_CPUProfileIndex kuProfile = 9;
constexpr uint32_t kuUnset = Tolva_Instance_RenderQueue::kuUnset;
constexpr uint32_t kuCascades = Tolva_Instance_System::kuNumCascades;

// The frame's cascade culling: the camera BeginCSMCulling took, the shared
// batch cursor and the (instance, cascade) pairs found.
struct CSMFrame
{
    Tolva_Vector_3 xCamera;
    Tolva_Vector_3 xForward;
    // Multiplies squared distances, hence stored squared.
    float fZoomSq = 1.0f;
};
// Written by BeginCSMCulling and read without a lock by the culling tasks, so that call has to
// finish before the first of them starts.
CSMFrame g_xCSMFrame;
// Index of the next culling record not yet handed out. Threads claim batches by adding to it, so
// it may end beyond the number of records.
std::atomic<uint32_t> s_uCurrentIndexForCSMCulling{0};

// Made by the first submit, reused for later ones and freed by ResetShadows(true).
Tolva_Task_Array* g_pxClearTask = nullptr;
bool g_bClearSubmitted = false;

// The last cascade comes from the level-sized map: instances are culled
// against one cascade fewer and it gets no stream entries.
bool LevelSizedLastMapServes()
{
    return Tolva_CSM::IsLevelSizedLastMapUsed() && Tolva_CSM::IsLevelSizedLastMapAvailable() &&
           Tolva_CSM::GetGenerateLevelSizedLastMapCounter() == 0;
}

uint32_t SaturatingKey(float fValue)
{
    // Written as a negated test so that NaN also gives 0. Values of 2^32 or more are caught below,
    // because converting them to uint32_t would be undefined.
    if (!(fValue > 0.0f))
        return 0u;
    return fValue >= 4294967295.0f ? 0xFFFFFFFFu : static_cast<uint32_t>(fValue);
}

// How many entries of a template's list slice a cascade packet may use:
// its count, never past the slice the template owns.
uint32_t ListedCount(Tolva_Instance_RenderPacket const& rxPacket, uint32_t uTemplate)
{
    auto const& axTemplates = Tolva_Instance_System::GetTemplates();
    uint32_t const uCapacity = uTemplate < axTemplates.size() ? axTemplates[uTemplate].m_uInstanceCapacity : 0u;
    return std::min(rxPacket.m_uInstanceCount, uCapacity);
}

// Puts a cascade back to its empty state by visiting just the listed instances instead of the
// whole key array. This relies on GatherAndSort having moved the keyed instances to the front of
// each slice: a keyed instance further back would keep its old key into the next frame.
void ClearCascade(uint32_t uCascade)
{
    Tolva_Instance_RenderPacket* const pxPackets = Tolva_Instance_System::GetCSMRenderPackets(uCascade);
    uint32_t* const puKeys = Tolva_Instance_System::GetCSMInstanceDistances(uCascade);
    if (!pxPackets || !puKeys || Tolva_Instance_System::GetInstances().empty())
        return;
    uint32_t const uInstances = static_cast<uint32_t>(Tolva_Instance_System::GetInstances().size());
    uint32_t const uTemplates = static_cast<uint32_t>(Tolva_Instance_System::GetTemplates().size());
    for (uint32_t t = 0; t < uTemplates; ++t)
    {
        Tolva_Instance_RenderPacket& rxPacket = pxPackets[t];
        uint32_t const uListed = ListedCount(rxPacket, t);
        // The slice itself is left as it is. It stays a permutation of the same instance indices,
        // which the next gather searches again.
        for (uint32_t u = 0; u < uListed; ++u)
            if (rxPacket.m_puInstances[u] < uInstances)
                puKeys[rxPacket.m_puInstances[u]] = kuUnset;
        rxPacket.m_uInstanceCount = 0;
        rxPacket.m_uClosestKey = kuUnset;
        rxPacket.m_uReserved = 0;
    }
}

void ClearCSMRenderQueuesTask(unsigned uStart, unsigned uCount, unsigned, void*)
{
    // The task array is built with one item per cascade, so cascades can be cleared in parallel;
    // they share no packets or keys.
    for (unsigned c = uStart; c < uStart + uCount && c < kuCascades; ++c)
        ClearCascade(c);
}

// Moves the listed instances keyed in the cascade to the front of the
// template's slice and sorts them near to far; answers how many there are.
uint32_t GatherAndSort(Tolva_Instance_RenderPacket& rxPacket, uint32_t uCapacity, uint32_t const* puKeys)
{
    // The cull only counts instances and writes their keys, so the list is put together here by
    // searching the slice for keyed entries. Swapping rather than overwriting keeps all of the
    // template's indices in the slice for later frames. Example: list 7, 3, 9, 4 with 3 keyed 500,
    // 4 keyed 200 and a count of 2 becomes 3, 4, 9, 7, then sorts to 4, 3, 9, 7 with closest key
    // 200.
    uint32_t* const puList = rxPacket.m_puInstances;
    uint32_t const uWanted = std::min(rxPacket.m_uInstanceCount, uCapacity);
    uint32_t uGathered = 0;
    // Skips entries already in place. Afterwards the entry at uGathered is an unkeyed one, or the
    // search is over, and each swap below preserves that.
    while (uGathered < uCapacity && uGathered < uWanted && puKeys[puList[uGathered]] != kuUnset)
        ++uGathered;
    for (uint32_t k = uGathered + 1; k < uCapacity && uGathered < uWanted; ++k)
        if (puKeys[puList[k]] != kuUnset)
            std::swap(puList[uGathered++], puList[k]);
    std::sort(puList, puList + uGathered, [puKeys](uint32_t a, uint32_t b) { return puKeys[a] < puKeys[b]; });
    rxPacket.m_uClosestKey = uGathered ? puKeys[puList[0]] : kuUnset;
    return uGathered;
}

// A run's entries: transform rows 0-2 (row 1, element 1 times the main
// pass's fade) and the position with its fourth float.
void WriteRun(float* pfOut, uint32_t const* puList, uint32_t uCount)
{
    auto const& axInstances = Tolva_Instance_System::GetInstances();
    for (uint32_t e = 0; e < uCount; ++e)
    {
        Tolva_Instance const& rxInstance = axInstances[puList[e]];
        float* const pf = pfOut + size_t{e} * (Tolva_Instance_System::kuCSMStreamEntryBytes / sizeof(float));
        std::memcpy(pf, rxInstance.m_afTransform, sizeof rxInstance.m_afTransform);
        std::memcpy(pf + 12, rxInstance.m_afPosition, sizeof rxInstance.m_afPosition);
        // Float 5 is row 1, element 1 (1 x 4 + 1). Only the copy in the stream is scaled; the
        // instance keeps its full transform.
        pf[5] *= rxInstance.m_fFade;
    }
}
} // namespace
} // namespace Tolva_Instance_Shadows_Local

void Tolva_Instance_System::ResetShadows(bool bDestroy)
{
    using namespace Tolva_Instance_Shadows_Local;
    // The clearing task works on the shared lists and must not be deleted while it runs, so it is
    // joined before anything else.
    YieldClearCSMRenderQueues();
    s_uNumberOfInstancesToCSMRender.store(0, std::memory_order_relaxed);
    s_uCurrentIndexForCSMCulling.store(0, std::memory_order_relaxed);
    if (!bDestroy)
        return;
    delete g_pxClearTask;
    g_pxClearTask = nullptr;
}

uint32_t Tolva_Instance_System::GetNumberOfInstancesToCSMRender()
{
    // Pairs with the release in MultithreadedCSMCulling's add: a thread that sees a task's
    // contribution also sees the counts and keys that task wrote. It does not tell whether all
    // tasks are done; the caller has to join them first.
    return s_uNumberOfInstancesToCSMRender.load(std::memory_order_acquire);
}

void Tolva_Instance_System::BeginCSMCulling()
{
    using namespace Tolva_Instance_Shadows_Local;
    // The culling tasks run on several threads at once and a task has one
    // waiter: the wait for the clearing task is made here, before they start.
    YieldClearCSMRenderQueues();
    // Zeroed ahead of the empty check, so a level without instances also reports nothing to render
    // instead of an old total.
    s_uNumberOfInstancesToCSMRender.store(0, std::memory_order_relaxed);
    if (s_xInstances.empty())
        return;
    s_uCurrentIndexForCSMCulling.store(0, std::memory_order_relaxed);
    Tolva_FrameRenderData const& rxFrame = Tolva_Render::GetFrameRenderData();
    g_xCSMFrame.xCamera = rxFrame.m_xCamera.m_xPosition;
    rxFrame.m_xCamera.GetForwardVector(g_xCSMFrame.xForward, false);
    float const fLODMultiplier = Tolva_GraphicsOptions::s_xCurrentOptions.m_fLODMultiplier;
    // A larger level-of-detail multiplier makes instances count as nearer. With zoom 1 and
    // multiplier 2 the factor is 0.5, so an instance 100 m away is culled and keyed as if at 50 m.
    // A multiplier of 0 or less counts as 1.
    float const fZoom = rxFrame.m_xCamera.m_fZoomFactor / (fLODMultiplier > 0.0f ? fLODMultiplier : 1.0f);
    g_xCSMFrame.fZoomSq = fZoom * fZoom;
}

// Body of the culling tasks, run by several threads at once on one shared cursor. The near depths
// are both input and output: each cascade's value is lowered to the nearest depth found and never
// raised. They are read and written without synchronisation, so concurrent callers need an array
// each.
void Tolva_Instance_System::MultithreadedCSMCulling(float* pfNearDepths, uint32_t uCascadeCount)
{
    using namespace Tolva_Instance_Shadows_Local;
    if (s_xInstances.empty() || !pfNearDepths)
        return;
    uint32_t const uCascades = std::min(uCascadeCount, kuCascades);
    // Collected locally and copied back once at the end; an early return leaves the caller's
    // depths untouched.
    float afNear[kuCascades];
    std::copy(pfNearDepths, pfNearDepths + uCascades, afNear);
    Tolva_Instance_RenderPacket* apxPackets[kuCascades] = {};
    uint32_t* apuKeys[kuCascades] = {};
    for (uint32_t j = 0; j < uCascades; ++j)
    {
        apxPackets[j] = GetCSMRenderPackets(j);
        apuKeys[j] = GetCSMInstanceDistances(j);
        if (!apxPackets[j] || !apuKeys[j])
            return;
    }
    uint32_t const uRecords = static_cast<uint32_t>(s_xCSMCulling.size());
    // A sixteenth of the maximum per claim, but at least 6 so that small levels do not spend their
    // time on the cursor: 1600 gives batches of 100, while 50 would give 3 and is raised to 6.
    uint32_t const uBatch = std::max(s_uMaxNumberOfCSMInstances / 16u, 6u);
    uint32_t const uVisible = GetVisibleRenderGroups();
    uint32_t const uLessOne = LevelSizedLastMapServes() ? 1u : 0u;
    uint32_t uPairs = 0;
    for (;;)
    {
        // Each claim is exclusive, so relaxed order is enough. With 250 records and batches of 100
        // the claims start at 0, 100 and 200, the last cut short at 250; a claim of 300 ends the
        // loop.
        uint32_t const uStart = s_uCurrentIndexForCSMCulling.fetch_add(uBatch, std::memory_order_relaxed);
        if (uStart >= uRecords)
            break;
        uint32_t const uEnd = std::min(uRecords, uStart + uBatch);
        for (uint32_t r = uStart; r < uEnd; ++r)
        {
            Tolva_Instance_CSMCulling const& rx = s_xCSMCulling[r];
            if (!(rx.m_uRenderGroupMask & uVisible))
                continue;
            Tolva_Vector_3 const xOffset(rx.m_afPosition[0] - g_xCSMFrame.xCamera.x, rx.m_afPosition[1] - g_xCSMFrame.xCamera.y,
                                         rx.m_afPosition[2] - g_xCSMFrame.xCamera.z);
            // Both sides of the draw-distance test are squared, so the square root is left to the
            // instances that survive the cull.
            float const w = rx.m_fDistanceScale * g_xCSMFrame.fZoomSq * xOffset.MagnitudeSqd();
            if (w > rx.m_fDrawDistanceSq)
                continue;
            // Starts so large that, should the cull leave it unwritten, the minimum below changes
            // nothing.
            float fNear = 1e30f;
            Tolva_Vector_3 const xCentre(rx.m_afLeafCentre[0], rx.m_afLeafCentre[1], rx.m_afLeafCentre[2]);
            Tolva_Vector_3 const xHalf(rx.m_afLeafHalfExtents[0], rx.m_afLeafHalfExtents[1], rx.m_afLeafHalfExtents[2]);
            uint32_t const uMask = Tolva_CSM::CullAABBAgainstMaps(xCentre, xHalf, fNear, rx.m_uNumCascades - uLessOne);
            if (!uMask)
                continue;
            // Keys are in 1/128 m, the unit of the packets' level-of-detail ranges: an offset of
            // (6, 0, 8) with both scales 1 gives w = 100 and key 1280.
            uint32_t const uKey = SaturatingKey(std::sqrt(w) * 128.0f);
            for (uint32_t j = 0; j < uCascades; ++j)
            {
                if (!(uMask & (1u << j)))
                    continue;
                // Instances of one template can sit in batches of different threads, so a plain
                // increment could lose counts. The key below needs no atomic as long as no two
                // records name the same instance.
                std::atomic_ref<uint32_t>(apxPackets[j][rx.m_uTemplate].m_uInstanceCount).fetch_add(1, std::memory_order_relaxed);
                apuKeys[j][rx.m_uInstance] = uKey;
                afNear[j] = std::min(afNear[j], fNear);
                // Counts pairs, not instances: one that falls into three cascades adds 3.
                ++uPairs;
            }
        }
    }
    // Added once per task to keep the shared counter quiet. The release half publishes the relaxed
    // counts and plain keys written above.
    s_uNumberOfInstancesToCSMRender.fetch_add(uPairs, std::memory_order_acq_rel);
    std::copy(afNear, afNear + uCascades, pfNearDepths);
}

// Works in two passes. The first sorts every cascade's lists and marks all packets as absent from
// the stream; the second gives runs their place and writes them. Must run after the culling tasks
// have finished and before the clear is submitted.
void Tolva_Instance_System::UpdateCSMInstanceStream()
{
    using namespace Tolva_Instance_Shadows_Local;
    if (GetNumberOfInstancesToCSMRender() == 0)
        return;
    uint32_t const uTemplates = static_cast<uint32_t>(s_xTemplates.size());
    for (uint32_t c = 0; c < kuCascades; ++c)
    {
        Tolva_Instance_RenderPacket* const pxPackets = GetCSMRenderPackets(c);
        uint32_t const* const puKeys = GetCSMInstanceDistances(c);
        if (!pxPackets || !puKeys)
            return;
        for (uint32_t t = 0; t < uTemplates; ++t)
        {
            // Set before the stream is mapped, so that a failed map or a skipped run leaves this
            // mark and not an offset of an earlier frame.
            pxPackets[t].m_uStreamOffset = kuNotInCSMStream;
            // Done for the last cascade too, even when it gets no stream entries, since
            // ClearCascade needs the keyed instances at the front.
            if (pxPackets[t].m_uInstanceCount > 0)
                GatherAndSort(pxPackets[t], s_xTemplates[t].m_uInstanceCapacity, puKeys);
        }
    }
    uint32_t uEntries = 0;
    auto* const pfStream = static_cast<float*>(Platform_MapCSMInstanceStream(uEntries));
    if (!pfStream)
        return;
    uint32_t const uStreamed = LevelSizedLastMapServes() ? kuCascades - 1 : kuCascades;
    // 64 bits wide, so the sum in the capacity check cannot wrap.
    uint64_t uOffset = 0;
    for (uint32_t c = 0; c < uStreamed; ++c)
    {
        Tolva_Instance_RenderPacket* const pxPackets = GetCSMRenderPackets(c);
        for (uint32_t t = 0; t < uTemplates; ++t)
        {
            Tolva_Instance_RenderPacket& rxPacket = pxPackets[t];
            // The same run limit applies in GetInstanceSubset, which keeps the ranges it answers
            // within what is written here.
            uint32_t const uCount = std::min(ListedCount(rxPacket, t), kuMaxCSMRun);
            if (uCount == 0)
                continue;
            // A run past the mapped stream is neither written nor drawn.
            if (uOffset + uCount > uEntries)
                continue;
            // Runs keep the near-to-far order of the list, so position n of the slice is entry
            // m_uStreamOffset + n of the stream.
            rxPacket.m_uStreamOffset = static_cast<uint32_t>(uOffset);
            WriteRun(pfStream + uOffset * (kuCSMStreamEntryBytes / sizeof(float)), rxPacket.m_puInstances, uCount);
            // Rounds up to a multiple of 4, so every run starts on one: 5 entries advance the
            // offset by 8, and 8 also by 8. The entries in between are left unwritten.
            uOffset += (uCount + 3u) & ~3u;
        }
    }
    Platform_UnmapCSMInstanceStream();
}

// To be called once the cascade pass no longer needs the lists, since the task zeroes their counts
// and unsets their keys.
void Tolva_Instance_System::SubmitClearCSMRenderQueues()
{
    using namespace Tolva_Instance_Shadows_Local;
    // The one task object is reused, so an earlier submission has to be finished before it goes
    // out again.
    YieldClearCSMRenderQueues();
    if (!g_pxClearTask)
        g_pxClearTask = new Tolva_Task_Array(kuProfile, kuCascades, 1, &ClearCSMRenderQueuesTask, nullptr);
    g_bClearSubmitted = true;
    Tolva_Task_System::SubmitTask(g_pxClearTask);
}

void Tolva_Instance_System::YieldClearCSMRenderQueues()
{
    using namespace Tolva_Instance_Shadows_Local;
    // The instances' end step joins the clear; the callers after it (the
    // visibility task's instance update and the shadow culling's begin, at
    // once on two threads) find nothing submitted and only read the flag.
    if (!g_pxClearTask || !g_bClearSubmitted)
        return;
    g_pxClearTask->YieldUntilTaskFinished(true);
    // Dropped only after the wait has returned, so a false flag means that no clear is
    // outstanding.
    g_bClearSubmitted = false;
}

Tolva_Task* Tolva_Instance_System::GetClearCSMRenderQueueTask()
{
    // Null before the first submit and after a destroying reset; otherwise the pointer stays valid
    // after the task has finished.
    return Tolva_Instance_Shadows_Local::g_pxClearTask;
}

// Finds the instances a mesh packet draws, those with a key in [start, end), as one run of the
// sorted list. It is correct only between UpdateCSMInstanceStream's sort and the clear. With keys
// 100, 300, 700, 1500 and a range of 256 to 1280 it answers first 1, count 2. When no key fits,
// the count is 0.
void Tolva_Instance_System::GetInstanceSubset(uint32_t const* puKeys, Tolva_Instance_RenderPacket const& rxPacket,
                                              Tolva_Instance_RenderMeshPacket const& rxMesh, uint32_t& ruFirst,
                                              uint32_t& ruCount)
{
    uint32_t const uListed = std::min(rxPacket.m_uInstanceCount, kuMaxCSMRun);
    uint32_t const* const puList = rxPacket.m_puInstances;
    uint32_t uFirst = 0;
    while (uFirst < uListed && puKeys[puList[uFirst]] < rxMesh.m_uLODStartKey)
        ++uFirst;
    uint32_t uEnd = uFirst;
    while (uEnd < uListed && puKeys[puList[uEnd]] < rxMesh.m_uLODEndKey)
        ++uEnd;
    // Relative to the template's slice, not to the whole stream.
    ruFirst = uFirst;
    ruCount = uEnd - uFirst;
}

// Widens the box passed in and does not initialise it, so the caller has to seed both corners. If
// no leaf qualifies they come back unchanged.
void Tolva_Instance_System::CalculateMinMaxExtentsForAllStaticInstances(Tolva_Vector_3& rxMin, Tolva_Vector_3& rxMax,
                                                                        bool bSkipNonCSM, bool bIncludeHidden)
{
    // The callback captures nothing, so the options and the references to the caller's corners
    // travel through this struct.
    struct Context
    {
        Tolva_Vector_3& rxMin;
        Tolva_Vector_3& rxMax;
        bool bSkipNonCSM, bIncludeHidden;
    } xContext{rxMin, rxMax, bSkipNonCSM, bIncludeHidden};
    ForEachLeafSlot(
        [](void* pContext, uint32_t, uint32_t uInstance, Tolva_Bounding_Box const& xBox) {
            Context& rx = *static_cast<Context*>(pContext);
            Tolva_Instance const& rxInstance = s_xInstances[uInstance];
            if ((rx.bSkipNonCSM && (rxInstance.m_uFlags & Tolva_Instance::kuFlag_NoCSM)) ||
                (!rx.bIncludeHidden && !IsRenderGroupVisible(rxInstance.GetRenderGroup())))
                return;
            rx.rxMin = Tolva_Vector_3(std::min(rx.rxMin.x, xBox.minX), std::min(rx.rxMin.y, xBox.minY), std::min(rx.rxMin.z, xBox.minZ));
            rx.rxMax = Tolva_Vector_3(std::max(rx.rxMax.x, xBox.maxX), std::max(rx.rxMax.y, xBox.maxY), std::max(rx.rxMax.z, xBox.maxZ));
        },
        &xContext);
}

bool Tolva_Instance_System::ShouldInstanceCastShadow(uint32_t uInstance)
{
    if (uInstance >= s_xInstances.size())
        return false;
    Tolva_Instance const& rxInstance = s_xInstances[uInstance];
    // The index has to lie below the opaque and decal counts together: with 40 and 10, template 49
    // passes and 50 does not. The sum is taken in 64 bits so it cannot wrap.
    return IsRenderGroupVisible(rxInstance.GetRenderGroup()) &&
           uint64_t{rxInstance.GetTemplateIndex()} < uint64_t{GetNumOpaqueTemplates()} + GetNumDecalTemplates() &&
           !(rxInstance.m_uFlags & Tolva_Instance::kuFlag_NoLocalLightShadow);
}

// The answer says whether the pass was handed to the platform code, not whether anything was
// drawn.
bool Tolva_Instance_System::RenderToShadow(Tolva_RenderPhotonData const& rxRecord, Tolva_AMatrix4x4 const* pxMatrix,
                                           bool bCubeFace, uint32_t uFace)
{
    if (!Tolva_Render::IsSystemEnabled(Tolva_Shadow_System::kuShadowsSwitch))
        return false;
    Platform_RenderToShadow(rxRecord, pxMatrix, bCubeFace, uFace);
    return true;
}

// Issues no draw itself; it answers whether the cascade pass has instances to render, with the
// total taken over all cascades and not for the one passed in.
bool Tolva_Instance_System::RenderCSM(Tolva_AMatrix4x4 const*, uint32_t)
{
    return Tolva_Render::IsSystemEnabled(Tolva_Shadow_System::kuShadowsSwitch) && GetNumberOfInstancesToCSMRender() > 0;
}
