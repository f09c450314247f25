/*
 * Loads a chunk of placed instances with their templates, mesh packets, hierarchy and
 * line-of-sight meshes, derives the per-frame culling and queue data from them, and can write the
 * same records back. Load stages everything in a LoadedInstances, checks the indices and builds
 * the levels of detail there, and only then replaces the static members. PostLoadInitialise next
 * sizes the cascade packets, lets PrepareRenderQueues cut the render lists into one slice per
 * template, and fills the culling records. The static vectors own the memory, while queue packets
 * and levels of detail hold bare pointers into them, so emptying or resizing a vector means
 * resetting those pointers too.
 */
#include "Tolva/Independent/Instance/Tolva_Instance_System.h"

#include "Tolva/Independent/Animation/Tolva_Hierarchy_Anim.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Threads/Tolva_ReaderGate.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Core/Maths/Tolva_QuadAABB.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network_MessageTable.h"

#include <algorithm>
#include <cmath>
#include <cstring>

std::vector<Tolva_Instance> Tolva_Instance_System::s_xInstances;
std::vector<Tolva_Instance_Template> Tolva_Instance_System::s_xTemplates;
// Entry 0 is a count from the first template on; entries 1 and 2, and 3 and 4, are pairs of first
// template and count, as RangesFit checks them.
uint32_t Tolva_Instance_System::s_auTemplateRanges[5] = {};
std::vector<Tolva_Instance_RenderMeshPacket> Tolva_Instance_System::s_xPackets;
std::vector<Tolva_Instance_Template> Tolva_Instance_System::s_xDynamicTemplates;
// From a hash to an index into s_xDynamicTemplates.
std::map<uint32_t, uint32_t> Tolva_Instance_System::s_xDynamicTemplateLookup;
std::vector<Tolva_Instance_RenderMeshPacket> Tolva_Instance_System::s_xDynamicPackets;
Tolva_StaticBVH Tolva_Instance_System::s_xBVH;
std::vector<Tolva_Instance_LOSMesh> Tolva_Instance_System::s_xLOSMeshes;
std::vector<Tolva_Instance_System::TemplateRender> Tolva_Instance_System::s_xTemplateRenders;
// One allocation shared by the templates' levels of detail: their m_pxInstances point into it, so
// it must not be resized while s_xTemplateRenders is in use.
std::vector<Tolva_Instance_System::InstanceRender> Tolva_Instance_System::s_xInstanceRenderPool;
std::vector<Tolva_Instance_MRTCulling> Tolva_Instance_System::s_xMRTCulling;
std::vector<Tolva_Instance_CSMCulling> Tolva_Instance_System::s_xCSMCulling;
// List 0 backs the static render queue and list 1 + c backs cascade c. Each holds instance indices
// grouped by template.
std::vector<uint32_t> Tolva_Instance_System::s_axInstanceRenderList[1 + kuNumCascades];
// Owned here: made by Initialise or on demand by PrepareRenderQueues, freed by Shutdown.
Tolva_Instance_RenderQueue* Tolva_Instance_System::s_pxStaticRenderQueue = nullptr;
std::vector<Tolva_Instance_RenderPacket> Tolva_Instance_System::s_axCSMRenderPackets[kuNumCascades];
std::vector<uint32_t> Tolva_Instance_System::s_apuCSMInstanceDistances[kuNumCascades];
// Six floats per instance, zeroed after a load.
std::vector<float> Tolva_Instance_System::s_xInstanceMovement;
// Four words per hierarchy node, one for each slot, so the slot number that ForEachLeafSlot passes
// on is in range here.
std::vector<uint32_t> Tolva_Instance_System::s_xCullingResults;
uint32_t Tolva_Instance_System::s_uInstanceStreamCapacity = 0;
uint32_t Tolva_Instance_System::s_uMaxNumberOfCSMInstances = 0;

namespace Tolva_Instance_System_Local
{
namespace
{
// A u32 count and that many fixed-size records in one read.
template <class T>
bool ReadArray(Tolva_RecordReader& rxIn, std::vector<T>& rxOut)
{
    unsigned int uCount = 0;
    // The count comes from the stream, so it is held against the bytes left before resize; a
    // damaged count then fails here instead of asking for a huge allocation.
    if (!rxIn.Read(uCount) || !rxIn.HasRoomFor(uCount, sizeof(T)))
        return false;
    rxOut.resize(uCount);
    // An empty array is a success and reads nothing, as data() of an empty vector may be null.
    return uCount == 0 || rxIn.ReadBytes(rxOut.data(), uCount * static_cast<unsigned int>(sizeof(T)));
}

// uCount templates; version 11 lacks the fade start distance.
bool ReadTemplates(Tolva_RecordReader& rxIn, std::vector<Tolva_Instance_Template>& rxOut, unsigned int uCount, int iVersion)
{
    unsigned int const uStored = iVersion >= 12 ? 44u : 40u;
    if (!rxIn.HasRoomFor(uCount, uStored))
        return false;
    rxOut.resize(uCount);
    for (Tolva_Instance_Template& rx : rxOut)
    {
        unsigned char aucBytes[44] = {};
        if (!rxIn.ReadBytes(aucBytes, uStored))
            return false;
        if (uStored == 44)
            std::memcpy(&rx, aucBytes, 44);
        else
        {
            std::memcpy(&rx, aucBytes, 20);
            // The 40-byte record lacks the four bytes at offset 20, so its second half lands at
            // 24. Stored bytes 0 to 19 stay in place and bytes 20 to 39 become 24 to 43.
            std::memcpy(reinterpret_cast<unsigned char*>(&rx) + 24, aucBytes + 20, 20);
            // Set after both copies because it needs the loaded draw distance. With the two equal,
            // the older data has no stretch between fade start and draw distance.
            rx.m_fFadeStartDistance = rx.m_fDrawDistance;
        }
    }
    return true;
}

// Half floats widened; the sway rotation's w 0, fade 1; the dominant light
// the normalised luminance-weighted sum of the linear lighting coefficients.
Tolva_Instance Widen(Tolva_Instance_StoredRecord const& rxStored)
{
    Tolva_Instance x = {};
    for (unsigned int u = 0; u < 12; ++u)
    {
        // The twelve stored values run row by row in fours: value 7 goes to row 1, column 3.
        x.m_afTransform[u / 4][u % 4] = Tolva_HalfToFloat(rxStored.m_ausTransform[u]);
        x.m_afLighting[u / 4][u % 4] = Tolva_HalfToFloat(rxStored.m_ausLighting[u]);
    }
    for (unsigned int u = 0; u < 3; ++u)
        x.m_afPosition[u] = rxStored.m_afPosition[u];
    float fLengthSq = 0.0f;
    for (unsigned int u = 0; u < 3; ++u)
    {
        // Rows 0, 1 and 2 of the lighting are weighted as red, green and blue. The fourth column
        // is left out, since only the first three make up a direction.
        x.m_afDominantLight[u] = 0.3f * x.m_afLighting[0][u] + 0.59f * x.m_afLighting[1][u] + 0.11f * x.m_afLighting[2][u];
        fLengthSq += x.m_afDominantLight[u] * x.m_afDominantLight[u];
    }
    // Unlit or perfectly balanced coefficients sum to zero; the vector then stays zero rather than
    // being divided by zero.
    if (fLengthSq > 0.0f)
        for (float& rf : x.m_afDominantLight)
            rf /= std::sqrt(fLengthSq);
    x.m_fFade = 1.0f;
    x.m_uFlags = rxStored.m_uFlags;
    return x;
}

// The reverse of Widen for the stored fields. The dominant light, fade and sway rotation are
// dropped because Widen makes them anew on loading.
Tolva_Instance_StoredRecord Narrow(Tolva_Instance const& rxInstance)
{
    Tolva_Instance_StoredRecord x = {};
    for (unsigned int u = 0; u < 3; ++u)
        x.m_afPosition[u] = rxInstance.m_afPosition[u];
    for (unsigned int u = 0; u < 12; ++u)
    {
        x.m_ausTransform[u] = Tolva_FloatToHalf(rxInstance.m_afTransform[u / 4][u % 4]);
        x.m_ausLighting[u] = Tolva_FloatToHalf(rxInstance.m_afLighting[u / 4][u % 4]);
    }
    x.m_uFlags = rxInstance.m_uFlags;
    return x;
}

bool PacketRunsFit(std::vector<Tolva_Instance_Template> const& rxTemplates, size_t uPackets)
{
    // The count is compared with what is left after the first packet, as a 32-bit sum could wrap:
    // with 10 packets, first 5 and count 0xFFFFFFFF would add up to 4 and pass. The first test
    // keeps the subtraction from going below zero. An empty run right at the end is accepted.
    for (Tolva_Instance_Template const& rx : rxTemplates)
        if (rx.m_uFirstPacket > uPackets || rx.m_uNumPackets > uPackets - rx.m_uFirstPacket)
            return false;
    return true;
}

// Whether the ranges of opaque, decal and transparent templates lie within
// the templates.
bool RangesFit(uint32_t const (&auRanges)[5], size_t uTemplates)
{
    // The sums are made in 64 bits so that a large start plus a large count cannot wrap round to a
    // small number.
    return auRanges[0] <= uTemplates && uint64_t{auRanges[1]} + auRanges[2] <= uTemplates &&
           uint64_t{auRanges[3]} + auRanges[4] <= uTemplates;
}

// 1 / the largest squared column length of the rotation-and-scale part: a
// squared distance times it is measured in the instance's own scale. 0 for
// a part without extent (the scale would be infinite).
float DistanceScale(Tolva_Instance const& rx)
{
    float fMax = 0.0f;
    for (unsigned int c = 0; c < 3; ++c)
    {
        float const fLengthSq = rx.m_afTransform[0][c] * rx.m_afTransform[0][c] + rx.m_afTransform[1][c] * rx.m_afTransform[1][c] +
                                rx.m_afTransform[2][c] * rx.m_afTransform[2][c];
        fMax = std::max(fMax, fLengthSq);
    }
    // An instance scaled by 2 has a squared column length of 4 and gets 0.25, so a squared
    // distance of 100 counts as 25. An infinite length also gives 0, which WidenInstances takes as
    // the sign to refuse the load.
    return fMax > 0.0f && std::isfinite(fMax) ? 1.0f / fMax : 0.0f;
}

// The levels of detail of a template from its packets in order: runs of
// equal end keys make rising levels until a run's key drops; from then on a
// run joins the level of its key as its extra run. False past kuMaxLODs.
bool BuildLODs(Tolva_Instance_TemplateRender& rxRender, Tolva_Instance_Template const& rxTemplate,
               Tolva_Instance_RenderMeshPacket const* pxPackets)
{
    rxRender = Tolva_Instance_TemplateRender{};
    bool bMatching = false;
    uint32_t uPreviousKey = 0;
    // Each pass takes one run of equal keys, the inner loop moving u past it. Keys 10, 10, 20, 10
    // give level 0 from packets 0 and 1, level 1 from packet 2, and then packet 3 drops below 20
    // and is matched to level 0 by its key. A template without packets ends with no levels and
    // still succeeds.
    for (uint32_t u = 0; u < rxTemplate.m_uNumPackets;)
    {
        uint32_t const uStart = u;
        uint32_t const uKey = pxPackets[rxTemplate.m_uFirstPacket + u].m_uLODEndKey;
        while (u < rxTemplate.m_uNumPackets && pxPackets[rxTemplate.m_uFirstPacket + u].m_uLODEndKey == uKey)
            ++u;
        // Once set this stays set, so a later rise in the key opens no further level. Neighbouring
        // runs differ in key, which makes the levels' keys strictly rising.
        bMatching = bMatching || (uStart != 0 && uKey < uPreviousKey);
        uPreviousKey = uKey;
        if (!bMatching)
        {
            // Tested before the increment, as m_axLODs is a fixed array.
            if (rxRender.m_uNumLODs == Tolva_Instance_TemplateRender::kuMaxLODs)
                return false;
            Tolva_Instance_TemplateLOD& rxLOD = rxRender.m_axLODs[rxRender.m_uNumLODs++];
            // Stored as an index into the whole packet array, not relative to the template.
            rxLOD.m_uFirstPacket = rxTemplate.m_uFirstPacket + uStart;
            rxLOD.m_uNumPackets = u - uStart;
            rxLOD.m_uKey = uKey;
            continue;
        }
        for (uint32_t l = 0; l < rxRender.m_uNumLODs; ++l)
        {
            Tolva_Instance_TemplateLOD& rxLOD = rxRender.m_axLODs[l];
            if (rxLOD.m_uKey != uKey)
                continue;
            // Only the first matching run sets the start.
            if (rxLOD.m_uExtraPacketCount == 0)
                rxLOD.m_uExtraPacketStart = rxTemplate.m_uFirstPacket + uStart;
            ++rxLOD.m_uExtraPacketCount;
        }
    }
    // A single level far enough out is split in three (a level without a
    // limit at 15 m, 50 m and beyond).
    if (rxRender.m_uNumLODs == 1 && rxRender.m_axLODs[0].m_uKey > 30)
    {
        uint32_t const uKey = rxRender.m_axLODs[0].m_uKey;
        // A key of 90 gives 30, 60 and 90, and 100 gives 33, 66 and 100 by whole-number division.
        // The top-bit value is the level without a limit; its 1920 and 6400 are 15 m and 50 m at
        // 128 key units per metre.
        uint32_t const auKeys[3] = {uKey == 0x80000000u ? 1920u : uKey / 3, uKey == 0x80000000u ? 6400u : 2 * (uKey / 3), uKey};
        for (uint32_t l = 0; l < 3; ++l)
        {
            // All three levels draw the same packets and differ only in key. The keys were worked
            // out beforehand because level 0 is overwritten in the first pass.
            rxRender.m_axLODs[l] = rxRender.m_axLODs[0];
            rxRender.m_axLODs[l].m_uKey = auKeys[l];
        }
        rxRender.m_uNumLODs = 3;
    }
    // Done after the split so that the copied levels get these values as well.
    for (uint32_t l = 0; l < rxRender.m_uNumLODs; ++l)
    {
        rxRender.m_axLODs[l].m_uLightmapHash = rxTemplate.m_uLightmapHash;
        rxRender.m_axLODs[l].m_bSway = (rxTemplate.m_uFlags & Tolva_Instance_Template::kuFlag_Sway) != 0;
    }
    return true;
}

// Pool entries of a template: its capacity for each of the larger of 3, its
// distinct level start keys and its levels.
uint64_t PoolEntries(Tolva_Instance_Template const& rxTemplate, Tolva_Instance_TemplateRender const& rxRender,
                     Tolva_Instance_RenderMeshPacket const* pxPackets)
{
    std::vector<uint32_t> xStarts;
    for (uint32_t u = 0; u < rxTemplate.m_uNumPackets; ++u)
        xStarts.push_back(pxPackets[rxTemplate.m_uFirstPacket + u].m_uLODStartKey);
    // unique removes only neighbouring duplicates, so the keys must be sorted first.
    std::sort(xStarts.begin(), xStarts.end());
    uint64_t const uDistinct = static_cast<uint64_t>(std::unique(xStarts.begin(), xStarts.end()) - xStarts.begin());
    // With a capacity of 10, two distinct start keys and two levels, the result is 10 * 3 = 30.
    // Counting the levels in the maximum guarantees BuildRenders one full slice for each level it
    // hands out. The product is made in 64 bits so that it cannot wrap.
    return uint64_t{rxTemplate.m_uInstanceCapacity} * std::max<uint64_t>({3u, uDistinct, rxRender.m_uNumLODs});
}

// Load reads trees through ReadFromChunkStream, so the order here must agree with it. Nodes go out
// as raw bytes, which makes the memory layout of Tolva_QuadAABB part of the stored format.
void WriteHierarchy(Tolva_Chunk_Stream& rxStream, Tolva_StaticBVH const& rxTree)
{
    rxStream << 2u << rxTree.GetNodeCount() << rxTree.GetFirstLeafNode();
    for (unsigned int u = 0; u < rxTree.GetNodeCount(); ++u)
        rxStream.Write(static_cast<unsigned int>(sizeof(Tolva_QuadAABB)), &rxTree.GetNode(u));
}
} // namespace
} // namespace Tolva_Instance_System_Local


void Tolva_Instance_RenderQueue::Reset()
{
    // Everything but the instance pointer is reset. The slices set by PrepareRenderQueues thus
    // outlive a reset, and code that frees the lists must clear the pointers itself.
    for (Tolva_Instance_RenderPacket& rx : m_axTemplates)
        rx = {0u, kuUnset, 0u, 0u, rx.m_puInstances};
    std::fill(std::begin(m_auDistances), std::end(m_auDistances), kuUnset);
}

void Tolva_Instance_System::Initialise()
{
    Platform_Initialise();
    if (!s_pxStaticRenderQueue)
        s_pxStaticRenderQueue = new Tolva_Instance_RenderQueue;
    // The queue's Reset keeps these pointers, so they are cleared by hand before it; ones from an
    // earlier run would point into lists about to be emptied.
    for (Tolva_Instance_RenderPacket& rx : s_pxStaticRenderQueue->m_axTemplates)
        rx.m_puInstances = nullptr;
    s_pxStaticRenderQueue->Reset();
    ResetFrameState();  // nothing an earlier run registered carries over
    CreateTasks();
    DeleteStaticBuffers();
    DeleteDynamicBuffers();
    // One bit for each of 32 render groups, all visible, matching the single-bit masks made in
    // PostLoadInitialise.
    SetAllRenderGroupVisibility(0xFFFFFFFFu);
    Tolva_Network_MessageTable::Register(Tolva_Network_MessageTable::CLIENT, kusRenderGroupMessage, &HandleMessage);
}

void Tolva_Instance_System::Reset()
{
    // Frame work has to finish before the arrays it uses are emptied. The write scope below then
    // holds queries off until the function returns.
    WaitForFrameWork();
    ResetShadows(false);
    Tolva_ReaderGate::WriteScope const xNoQueries(GetQueryGate());
    DeleteStaticBuffers();
    DeleteDynamicBuffers();
    Platform_Reset();
    ResetFrameState();
    SetAllRenderGroupVisibility(0xFFFFFFFFu);
}

void Tolva_Instance_System::Shutdown()
{
    WaitForFrameWork();
    ResetShadows(true);
    Tolva_ReaderGate::WriteScope const xNoQueries(GetQueryGate());
    DestroyTasks();
    DeleteStaticBuffers();
    DeleteDynamicBuffers();
    Platform_Shutdown();
    // Freed after DeleteStaticBuffers, which still clears its pointers. The null below lets a
    // later Initialise allocate it again.
    delete s_pxStaticRenderQueue;
    s_pxStaticRenderQueue = nullptr;
}

// Does the same as Reset but leaves the platform's own state alone.
void Tolva_Instance_System::Test_Reset()
{
    WaitForFrameWork();
    ResetShadows(false);
    Tolva_ReaderGate::WriteScope const xNoQueries(GetQueryGate());
    DeleteStaticBuffers();
    DeleteDynamicBuffers();
    ResetFrameState();
    SetAllRenderGroupVisibility(0xFFFFFFFFu);
}

void Tolva_Instance_System::DeleteStaticBuffers()
{
    if (s_pxStaticRenderQueue)
    {
        // Cleared before the render lists they point into are emptied further down.
        for (Tolva_Instance_RenderPacket& rx : s_pxStaticRenderQueue->m_axTemplates)
            rx.m_puInstances = nullptr;
        s_pxStaticRenderQueue->Reset();
    }
    s_xBVH.Reset();
    s_xInstances.clear();
    for (std::vector<uint32_t>& rx : s_axInstanceRenderList)
        rx.clear();
    s_xInstanceMovement.clear();
    s_xCullingResults.clear();
    s_xTemplates.clear();
    std::memset(s_auTemplateRanges, 0, sizeof s_auTemplateRanges);
    s_xLOSMeshes.clear();
    s_xPackets.clear();
    for (uint32_t c = 0; c < kuNumCascades; ++c)
    {
        s_axCSMRenderPackets[c].clear();
        s_apuCSMInstanceDistances[c].clear();
    }
    s_xMRTCulling.clear();
    s_xCSMCulling.clear();
    s_xInstanceRenderPool.clear();
    s_xTemplateRenders.clear();
    s_aTemplateRenderOrder_Opaque.clear();
    s_aTemplateRenderOrder_Opaque_Opt.clear();
    s_aTemplateRenderOrder_Decal.clear();
    s_uNumberOfInstancesToRender = 0;
    s_uNumberOfTessellatingInstancesToRender = 0;
    s_uInstanceStreamCapacity = 0;
    s_uMaxNumberOfCSMInstances = 0;
}

void Tolva_Instance_System::DeleteDynamicBuffers()
{
    s_xDynamicTemplates.clear();
    s_xDynamicPackets.clear();
    s_xDynamicTemplateLookup.clear();
}

uint32_t Tolva_Instance_System::GetDynamicTemplateForSkin(uint32_t uHash)
{
    auto const it = s_xDynamicTemplateLookup.find(uHash);
    // 0xFFFFFFFF stands for an unknown hash; other results index s_xDynamicTemplates.
    return it == s_xDynamicTemplateLookup.end() ? 0xFFFFFFFFu : it->second;
}

uint32_t const* Tolva_Instance_System::GetInstanceRenderList(uint32_t uList)
{
    // The bound is inclusive because there is one more list than there are cascades. Null means a
    // list number out of range or nothing loaded; otherwise the pointer holds until the next load
    // or reset.
    return uList <= kuNumCascades && !s_axInstanceRenderList[uList].empty() ? s_axInstanceRenderList[uList].data() : nullptr;
}

Tolva_Instance_RenderPacket* Tolva_Instance_System::GetCSMRenderPackets(uint32_t uCascade)
{
    return uCascade < kuNumCascades && !s_axCSMRenderPackets[uCascade].empty() ? s_axCSMRenderPackets[uCascade].data() : nullptr;
}

uint32_t* Tolva_Instance_System::GetCSMInstanceDistances(uint32_t uCascade)
{
    return uCascade < kuNumCascades && !s_apuCSMInstanceDistances[uCascade].empty() ? s_apuCSMInstanceDistances[uCascade].data()
                                                                                    : nullptr;
}

// Calls back for leaf slots that hold an instance. Leaves are the nodes from the first leaf to the
// end of the array, so no walk down the tree is needed.
void Tolva_Instance_System::ForEachLeafSlot(LeafVisit pfnVisit, void* pContext)
{
    for (unsigned int n = s_xBVH.GetFirstLeafNode(); n < s_xBVH.GetNodeCount(); ++n)
    {
        Tolva_QuadAABB const& rxNode = s_xBVH.GetNode(n);
        for (unsigned int j = 0; j < 4; ++j)
        {
            uint32_t const uWord = rxNode.auSlot[j];
            // Slots that are not leaf runs, or whose index lies past the instances, are skipped.
            // The slot number is unique over the tree: slot 2 of node 5 is 22.
            if (Tolva_QuadAABB::IsLeafRun(uWord) && Tolva_QuadAABB::GetIndex(uWord) < s_xInstances.size())
                pfnVisit(pContext, n * 4 + j, Tolva_QuadAABB::GetIndex(uWord), rxNode.GetSlotBox(j));
        }
    }
}

uint32_t Tolva_Instance_System::CalculateMaxNumberOfCSMInstances()
{
    s_uMaxNumberOfCSMInstances = 0;
    for (Tolva_Instance const& rx : s_xInstances)
        s_uMaxNumberOfCSMInstances += (rx.m_uFlags & Tolva_Instance::kuFlag_NoCSM) ? 0u : 1u;
    return s_uMaxNumberOfCSMInstances;
}

// Groups instance indices by template in each list and points the queue packets at the slices. The
// cascade packets must already hold one entry per template, and the capacities must equal the real
// number of uses, which WidenInstances has checked; otherwise the writes below would leave their
// slice or the list.
void Tolva_Instance_System::PrepareRenderQueues()
{
    if (!s_pxStaticRenderQueue)
        s_pxStaticRenderQueue = new Tolva_Instance_RenderQueue;
    // Every template's slice of each render list, its instances in order.
    std::vector<uint32_t> xSliceStart(s_xTemplates.size(), 0u), xFill(s_xTemplates.size(), 0u);
    uint32_t uOffset = 0;
    for (size_t t = 0; t < s_xTemplates.size(); ++t)
    {
        // A running sum: capacities 3, 2 and 4 start at 0, 3 and 5, so the second instance of
        // template 1 goes to entry 3 + 1 = 4.
        xSliceStart[t] = uOffset;
        uOffset += s_xTemplates[t].m_uInstanceCapacity;
    }
    for (std::vector<uint32_t>& rxList : s_axInstanceRenderList)
        rxList.assign(s_xInstances.size(), 0u);
    for (uint32_t i = 0; i < s_xInstances.size(); ++i)
    {
        uint32_t const t = s_xInstances[i].GetTemplateIndex();
        // Every list starts with the same order, so each cascade has a slice of its own that can
        // be rewritten without touching the others.
        for (std::vector<uint32_t>& rxList : s_axInstanceRenderList)
            rxList[xSliceStart[t] + xFill[t]] = i;
        ++xFill[t];
    }
    // Entries past the loaded templates stay null.
    for (Tolva_Instance_RenderPacket& rx : s_pxStaticRenderQueue->m_axTemplates)
        rx.m_puInstances = nullptr;
    for (size_t t = 0; t < s_xTemplates.size(); ++t)
    {
        // Taken only after the lists have their final size, since resizing could move the memory
        // these point to.
        s_pxStaticRenderQueue->m_axTemplates[t].m_puInstances = s_axInstanceRenderList[0].data() + xSliceStart[t];
        for (uint32_t c = 0; c < kuNumCascades; ++c)
            s_axCSMRenderPackets[c][t].m_puInstances = s_axInstanceRenderList[1 + c].data() + xSliceStart[t];
    }
    s_pxStaticRenderQueue->Reset();
    for (std::vector<uint32_t>& rx : s_apuCSMInstanceDistances)
        std::fill(rx.begin(), rx.end(), Tolva_Instance_RenderQueue::kuUnset);
}

void Tolva_Instance_System::PostLoadInitialise()
{
    using namespace Tolva_Instance_System_Local;
    // With nothing to draw there are no slices to set up, and the derived arrays stay as
    // DeleteStaticBuffers left them.
    if (s_xTemplates.empty() || s_xInstances.empty())
        return;
    size_t const uInstances = s_xInstances.size();
    for (uint32_t c = 0; c < kuNumCascades; ++c)
    {
        // Must come before PrepareRenderQueues, which indexes these packets by template and fills
        // in the null pointers.
        s_axCSMRenderPackets[c].assign(s_xTemplates.size(), {0u, Tolva_Instance_RenderQueue::kuUnset, 0u, 0u, nullptr});
        s_apuCSMInstanceDistances[c].assign(uInstances, Tolva_Instance_RenderQueue::kuUnset);
    }
    PrepareRenderQueues();
    s_xInstanceMovement.assign(uInstances * 6, 0.0f);
    s_xCullingResults.assign(size_t{s_xBVH.GetNodeCount()} * 4, 0u);
    CalculateMaxNumberOfCSMInstances();

    std::vector<float> xScales(uInstances);
    for (size_t i = 0; i < uInstances; ++i)
        xScales[i] = DistanceScale(s_xInstances[i]);
    auto DrawDistanceSq = [](Tolva_Instance_Template const& rxTemplate) {
        // Squaring a huge distance would overflow a float: 1e20 becomes infinity. From 1e15 on the
        // square is held at the finite 1e30.
        return rxTemplate.m_fDrawDistance >= 1e15f ? 1e30f : rxTemplate.m_fDrawDistance * rxTemplate.m_fDrawDistance;
    };
    s_xCSMCulling.clear();
    s_xCSMCulling.reserve(s_uMaxNumberOfCSMInstances);
    // The visitor below captures nothing, so what it needs travels through the void pointer. The
    // unary plus turns the lambda into a plain function pointer. It may live on the stack because
    // it is used only during the call.
    struct Context
    {
        std::vector<float> const& rxScales;
        float (*pfnDrawDistanceSq)(Tolva_Instance_Template const&);
    } xContext{xScales, +DrawDistanceSq};
    ForEachLeafSlot(
        [](void* pContext, uint32_t uLeafSlot, uint32_t i, Tolva_Bounding_Box const& xBox) {
            Context const& rxContext = *static_cast<Context const*>(pContext);
            Tolva_Instance const& rxInstance = s_xInstances[i];
            // Left-out instances make these records run in leaf order with gaps, so a record's
            // position is not its instance index; m_uInstance carries that.
            if (rxInstance.m_uFlags & Tolva_Instance::kuFlag_NoCSM)
                return;
            Tolva_Vector_3 const xCentre = xBox.GetCentre(), xHalf = xBox.GetHalfExtents();
            Tolva_Instance_CSMCulling x = {};
            x.m_uInstance = i;
            x.m_uLeafSlot = uLeafSlot;
            x.m_uTemplate = rxInstance.GetTemplateIndex();
            x.m_afLeafCentre[0] = xCentre.x, x.m_afLeafCentre[1] = xCentre.y, x.m_afLeafCentre[2] = xCentre.z;
            x.m_afLeafHalfExtents[0] = xHalf.x, x.m_afLeafHalfExtents[1] = xHalf.y, x.m_afLeafHalfExtents[2] = xHalf.z;
            std::memcpy(x.m_afPosition, rxInstance.m_afPosition, sizeof x.m_afPosition);
            // A leaf box whose half diagonal is at least 2 counts for four cascades, a smaller one
            // for three. Half extents of 1, 1, 1 give 3 and so three cascades; 2, 0.5, 0.5 give
            // 4.5 and so four.
            x.m_uNumCascades = xHalf.x * xHalf.x + xHalf.y * xHalf.y + xHalf.z * xHalf.z >= 4.0f ? 4u : 3u;
            // Render group 3 becomes mask 8, so visibility can be tested with a single AND.
            x.m_uRenderGroupMask = 1u << rxInstance.GetRenderGroup();
            x.m_fDrawDistanceSq = rxContext.pfnDrawDistanceSq(s_xTemplates[x.m_uTemplate]);
            x.m_fDistanceScale = rxContext.rxScales[i];
            s_xCSMCulling.push_back(x);
        },
        &xContext);
    // Unlike the cascade records, these cover all instances and are indexed by instance number.
    s_xMRTCulling.resize(uInstances);
    for (size_t i = 0; i < uInstances; ++i)
    {
        Tolva_Instance const& rxInstance = s_xInstances[i];
        Tolva_Instance_Template const& rxTemplate = s_xTemplates[rxInstance.GetTemplateIndex()];
        Tolva_Instance_MRTCulling& rx = s_xMRTCulling[i];
        std::memcpy(rx.m_afPosition, rxInstance.m_afPosition, sizeof rx.m_afPosition);
        rx.m_uFlags = rxInstance.m_uFlags;
        rx.m_usDistanceScale = Tolva_FloatToHalf(xScales[i]);
        rx.m_usTextureDistanceBias = Tolva_FloatToHalf(rxTemplate.m_fTextureDistanceBias);
        rx.m_fFadeStartSq = rxTemplate.m_fFadeStartDistance * rxTemplate.m_fFadeStartDistance;
        rx.m_fDrawDistanceSq = DrawDistanceSq(rxTemplate);
        rx.m_uTemplateFlags = rxTemplate.m_uFlags;
    }
}

namespace Tolva_Instance_System_Local
{
namespace
{
// A chunk's instances as read, taken only when all of them fit.
struct LoadedInstances
{
    std::vector<Tolva_Instance_StoredRecord> xInstances;
    std::vector<Tolva_Instance_Template> xTemplates, xDynamicTemplates;
    std::vector<Tolva_Instance_RenderMeshPacket> xPackets, xDynamicPackets;
    std::vector<uint32_t> xDynamicHashes;
    // Same layout as s_auTemplateRanges.
    uint32_t auRanges[5] = {};
    Tolva_StaticBVH xBVH;
    std::vector<Tolva_Instance_LOSMesh> xMeshes;
    // Built from the above.
    std::vector<Tolva_Instance> xWide;
    std::vector<Tolva_Instance_System::TemplateRender> xRenders;
    std::vector<Tolva_Instance_System::InstanceRender> xPool;
    // Levels of detail summed over all templates; Load adds it to the instance count for the
    // stream capacity.
    uint64_t uLODs = 0;
};

// The instances, templates, hierarchy ranges, packets and dynamic templates
// with their hashes.
bool ReadInstanceRecords(Tolva_Chunk_Stream& rxStream, int iVersion, LoadedInstances& rx)
{
    Tolva_RecordReader xIn(rxStream);
    unsigned int uTemplates = 0, uDynamic = 0;
    // The chain follows the stored order and stops at the first failure, so it must change
    // together with Write. The template count is read apart from the templates because the five
    // range values lie between them.
    bool bOk = ReadArray(xIn, rx.xInstances) && xIn.Read(uTemplates) && xIn.ReadBytes(rx.auRanges, sizeof rx.auRanges) &&
               ReadTemplates(xIn, rx.xTemplates, uTemplates, iVersion) && ReadArray(xIn, rx.xPackets) && xIn.Read(uDynamic) &&
               ReadTemplates(xIn, rx.xDynamicTemplates, uDynamic, iVersion) && xIn.HasRoomFor(uDynamic, 4);
    if (bOk)
    {
        // Hash u belongs to dynamic template u, so there is no second count. The room for them was
        // checked at the end of the chain above.
        rx.xDynamicHashes.resize(uDynamic);
        bOk = uDynamic == 0 || xIn.ReadBytes(rx.xDynamicHashes.data(), uDynamic * 4u);
    }
    bOk = bOk && ReadArray(xIn, rx.xDynamicPackets);
    if (!bOk)
    {
        Tolva_CommandConsole::Printf("Chunk \"INST\" (version %d): cut short or a count does not fit; the instances are unchanged", iVersion);
        return false;
    }
    return true;
}

// The line-of-sight meshes: polygons, vertices (every polygon's within
// them) and each mesh's tree.
bool ReadLOSMeshes(Tolva_Chunk_Stream& rxStream, std::vector<Tolva_Instance_LOSMesh>& rxMeshes)
{
    {
        // This reader serves the count alone. Each mesh below gets a new one, as its tree is read
        // straight from the stream in between.
        Tolva_RecordReader xIn(rxStream);
        unsigned int uMeshes = 0;
        // 8 bytes is the least a mesh takes up: its polygon and vertex counts.
        if (!xIn.Read(uMeshes) || !xIn.HasRoomFor(uMeshes, 8))
        {
            Tolva_CommandConsole::Printf("Chunk \"INST\": the line-of-sight mesh count cannot be right; the instances are unchanged");
            return false;
        }
        rxMeshes.resize(uMeshes);
    }
    for (Tolva_Instance_LOSMesh& rxMesh : rxMeshes)
    {
        Tolva_RecordReader xIn(rxStream);
        unsigned int uPolygons = 0, uVertices = 0;
        // A polygon takes 14 bytes, 2 of flags and 12 of polygon record, and a vertex takes 12,
        // three floats.
        if (!xIn.Read(uPolygons) || !xIn.Read(uVertices) || !xIn.HasRoomFor(uPolygons, 14) ||
            !xIn.HasRoomFor(uVertices, 12))
            return false;
        rxMesh.m_xPolygonFlags.resize(uPolygons);
        rxMesh.m_xPolygons.resize(uPolygons);
        rxMesh.m_xVertices.resize(uVertices * 3u);
        if (uPolygons && (!xIn.ReadBytes(rxMesh.m_xPolygonFlags.data(), uPolygons * 2u) ||
                          !xIn.ReadBytes(rxMesh.m_xPolygons.data(), uPolygons * 12u)))
            return false;
        if (uVertices && !xIn.ReadBytes(rxMesh.m_xVertices.data(), uVertices * 12u))
            return false;
        for (Tolva_Instance_LOSMesh::Polygon const& rxPolygon : rxMesh.m_xPolygons)
            for (unsigned int u = 0; u < 4; ++u)
                if (rxPolygon.m_ausVertices[u] >= uVertices && !(u == 3 && rxPolygon.m_ausVertices[u] == 0xFFFFu))
                {
                    Tolva_CommandConsole::Printf("Chunk \"INST\": a line-of-sight polygon names a vertex past the %u stored; the instances are unchanged",
                                                 uVertices);
                    return false;
                }
        // The tree's items are polygon numbers, so one reaching past the polygons would send a
        // query out of the array.
        if (!rxMesh.m_xBVH.ReadFromChunkStream(rxStream) || rxMesh.m_xBVH.GetItemEnd() > uPolygons)
            return false;
    }
    return true;
}

// Every index must name something that is there, and the queues must
// hold what the frame lists.
bool IndicesFit(LoadedInstances const& rx)
{
    using System = Tolva_Instance_System;
    // The render queue's template packets are indexed by template without a further check, so
    // these limits must hold before anything goes live.
    if (rx.xTemplates.size() > System::kuMaxTemplates || rx.xInstances.size() > System::kuMaxInstances)
    {
        Tolva_CommandConsole::Printf("Chunk \"INST\": %u templates and %u instances are more than the %u and %u the queues hold; the instances are unchanged",
                                     static_cast<unsigned int>(rx.xTemplates.size()), static_cast<unsigned int>(rx.xInstances.size()),
                                     System::kuMaxTemplates, System::kuMaxInstances);
        return false;
    }
    // Every index must name something that is there.
    bool bIndicesFit = PacketRunsFit(rx.xTemplates, rx.xPackets.size()) &&
                       PacketRunsFit(rx.xDynamicTemplates, rx.xDynamicPackets.size()) &&
                       rx.xBVH.GetItemEnd() <= rx.xInstances.size();
    // The template index sits in the masked bits of the flags. WidenInstances and
    // PrepareRenderQueues use it as an array index unchecked and rely on this test.
    for (Tolva_Instance_StoredRecord const& rxInstance : rx.xInstances)
        bIndicesFit = bIndicesFit && (rxInstance.m_uFlags & System::kuTemplateIndexMask) < rx.xTemplates.size();
    // In a chunk without any meshes the templates' mesh numbers are not checked.
    for (Tolva_Instance_Template const& rxTemplate : rx.xTemplates)
        bIndicesFit = bIndicesFit && (rxTemplate.m_uLOSMesh < rx.xMeshes.size() || rx.xMeshes.empty());
    bIndicesFit = bIndicesFit && RangesFit(rx.auRanges, rx.xTemplates.size());
    if (!bIndicesFit)
    {
        Tolva_CommandConsole::Printf("Chunk \"INST\": an instance, template or hierarchy names a record past its array; the instances are unchanged");
        return false;
    }
    return true;
}

// The stored instances widened. Each template's capacity is the number of
// instances using it (it sizes their slices of the frame lists); every
// instance has an extent.
bool WidenInstances(LoadedInstances& rx)
{
    std::vector<uint32_t> xUses(rx.xTemplates.size(), 0u);
    rx.xWide.resize(rx.xInstances.size());
    for (size_t u = 0; u < rx.xInstances.size(); ++u)
    {
        rx.xWide[u] = Widen(rx.xInstances[u]);
        // Indexing by template is valid only because IndicesFit has run before.
        ++xUses[rx.xWide[u].GetTemplateIndex()];
        if (DistanceScale(rx.xWide[u]) == 0.0f)
        {
            Tolva_CommandConsole::Printf("Chunk \"INST\": instance %u has no extent (a zero or broken scale); the instances are unchanged",
                                         static_cast<unsigned int>(u));
            return false;
        }
    }
    for (size_t t = 0; t < rx.xTemplates.size(); ++t)
        if (rx.xTemplates[t].m_uInstanceCapacity != xUses[t])
        {
            Tolva_CommandConsole::Printf("Chunk \"INST\": template %u claims room for %u instances but %u use it; the instances are unchanged",
                                         static_cast<unsigned int>(t), rx.xTemplates[t].m_uInstanceCapacity, xUses[t]);
            return false;
        }
    return true;
}

// Levels of detail and their slices of one pool.
bool BuildRenders(LoadedInstances& rx)
{
    rx.xRenders.resize(rx.xTemplates.size());
    uint64_t uPool = 0;
    // The first pass only adds up the size and the second hands out slices. Growing the pool in
    // between would move it and break pointers already given out.
    for (size_t t = 0; t < rx.xTemplates.size(); ++t)
    {
        if (!BuildLODs(rx.xRenders[t], rx.xTemplates[t], rx.xPackets.data()))
        {
            Tolva_CommandConsole::Printf("Chunk \"INST\": template %u has more than %u levels of detail; the instances are unchanged",
                                         static_cast<unsigned int>(t), Tolva_Instance_System::kuMaxLODs);
            return false;
        }
        uPool += PoolEntries(rx.xTemplates[t], rx.xRenders[t], rx.xPackets.data());
        rx.uLODs += rx.xRenders[t].m_uNumLODs;
    }
    rx.xPool.resize(uPool);
    Tolva_Instance_System::InstanceRender* pxNext = rx.xPool.data();
    for (size_t t = 0; t < rx.xTemplates.size(); ++t)
        for (uint32_t l = 0; l < rx.xRenders[t].m_uNumLODs; ++l)
        {
            rx.xRenders[t].m_axLODs[l].m_pxInstances = pxNext;
            // Slices lie back to back: with capacity 10 the levels start at 0, 10 and 20. A
            // template with two levels reserves 30 entries but takes 20, and such spare entries
            // gather at the end of the pool.
            pxNext += rx.xTemplates[t].m_uInstanceCapacity;
        }
    return true;
}
} // namespace
} // namespace Tolva_Instance_System_Local

bool Tolva_Instance_System::Load(Tolva_Chunk_Stream& rxStream, int iVersion)
{
    using namespace Tolva_Instance_System_Local;
    if (iVersion < kiMinVersion || iVersion > kiVersion)
        return false;
    // Held until return, so no query sees a half-replaced set of arrays.
    Tolva_ReaderGate::WriteScope const xNoQueries(GetQueryGate());
    LoadedInstances x;
    if (!ReadInstanceRecords(rxStream, iVersion, x) || !x.xBVH.ReadFromChunkStream(rxStream) ||
        !ReadLOSMeshes(rxStream, x.xMeshes))
        return false;
    // The order matters: the later two steps index by values that IndicesFit has checked.
    if (!IndicesFit(x) || !WidenInstances(x) || !BuildRenders(x))
        return false;

    // The live data is untouched up to here, so each failure above leaves the earlier instances in
    // use. From here on nothing returns false.
    WaitForFrameWork();
    DeleteStaticBuffers();
    DeleteDynamicBuffers();
    s_xInstances = std::move(x.xWide);
    s_xTemplateRenders = std::move(x.xRenders);
    // Moving a vector hands over its memory without relocating it, so the level pointers set in
    // BuildRenders stay valid. A copy would break them.
    s_xInstanceRenderPool = std::move(x.xPool);
    // Room for each instance plus one entry per level of detail. It is set after
    // DeleteStaticBuffers, which zeroes it.
    s_uInstanceStreamCapacity = static_cast<uint32_t>(s_xInstances.size() + x.uLODs);
    s_xTemplates = std::move(x.xTemplates);
    std::memcpy(s_auTemplateRanges, x.auRanges, sizeof x.auRanges);
    s_xPackets = std::move(x.xPackets);
    s_xDynamicTemplates = std::move(x.xDynamicTemplates);
    s_xDynamicTemplateLookup.clear();
    for (uint32_t u = 0; u < x.xDynamicHashes.size(); ++u)
        s_xDynamicTemplateLookup.emplace(x.xDynamicHashes[u], u);
    s_xDynamicPackets = std::move(x.xDynamicPackets);
    s_xBVH = x.xBVH;
    s_xLOSMeshes = std::move(x.xMeshes);
    // The shared derived data is built before the platform's step, and both need the members
    // filled above.
    PostLoadInitialise();
    Platform_PostLoadInitialise();
    return true;
}

// Puts the records out in the order in which Load reads them; a change to one needs the same
// change in the other.
void Tolva_Instance_System::Write(Tolva_Chunk_Stream& rxStream)
{
    using namespace Tolva_Instance_System_Local;
    // bCount is false where the count has already been written, either apart from the records or
    // shared with an array before them.
    auto WriteArray = [&rxStream](auto const& rxArray, bool bCount) {
        if (bCount)
            rxStream << static_cast<unsigned int>(rxArray.size());
        if (!rxArray.empty())
            rxStream.Write(static_cast<unsigned int>(rxArray.size() * sizeof(rxArray[0])), rxArray.data());
    };
    std::vector<Tolva_Instance_StoredRecord> xStored;
    for (Tolva_Instance const& rx : s_xInstances)
        xStored.push_back(Tolva_Instance_System_Local::Narrow(rx));
    WriteArray(xStored, true);
    rxStream << static_cast<unsigned int>(s_xTemplates.size());
    for (uint32_t const u : s_auTemplateRanges)
        rxStream << u;
    // Written in full, with the fade start distance, which is the 44-byte layout that
    // ReadTemplates takes from version 12 on.
    WriteArray(s_xTemplates, false);
    WriteArray(s_xPackets, true);
    WriteArray(s_xDynamicTemplates, true);
    // Turns the lookup round into one hash per dynamic template, in template order. A template
    // that no entry names gets 0.
    std::vector<uint32_t> xHashes(s_xDynamicTemplates.size(), 0u);
    for (auto const& rxEntry : s_xDynamicTemplateLookup)
        if (rxEntry.second < xHashes.size())
            xHashes[rxEntry.second] = rxEntry.first;
    WriteArray(xHashes, false);
    WriteArray(s_xDynamicPackets, true);
    WriteHierarchy(rxStream, s_xBVH);
    rxStream << static_cast<unsigned int>(s_xLOSMeshes.size());
    for (Tolva_Instance_LOSMesh const& rxMesh : s_xLOSMeshes)
    {
        // The vertices are kept as single floats, so the count is a third of the size: 12 floats
        // are 4 vertices.
        rxStream << static_cast<unsigned int>(rxMesh.m_xPolygons.size()) << static_cast<unsigned int>(rxMesh.m_xVertices.size() / 3);
        // Flags and polygons both go by the polygon count just written, so the two arrays must
        // have the same length.
        WriteArray(rxMesh.m_xPolygonFlags, false);
        WriteArray(rxMesh.m_xPolygons, false);
        WriteArray(rxMesh.m_xVertices, false);
        WriteHierarchy(rxStream, rxMesh.m_xBVH);
    }
}
