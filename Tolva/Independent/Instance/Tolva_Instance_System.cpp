#include "Tolva/Independent/Instance/Tolva_Instance_System.h"

#include "Tolva/Independent/Animation/Tolva_Hierarchy_Anim.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <cmath>
#include <cstring>

std::vector<Tolva_Instance> Tolva_Instance_System::s_xInstances;
std::vector<Tolva_Instance_Template> Tolva_Instance_System::s_xTemplates;
uint32_t Tolva_Instance_System::s_auTemplateRanges[5] = {};
std::vector<Tolva_Instance_RenderMeshPacket> Tolva_Instance_System::s_xPackets;
std::vector<Tolva_Instance_Template> Tolva_Instance_System::s_xDynamicTemplates;
std::map<uint32_t, uint32_t> Tolva_Instance_System::s_xDynamicTemplateLookup;
std::vector<Tolva_Instance_RenderMeshPacket> Tolva_Instance_System::s_xDynamicPackets;
Tolva_StaticBVH Tolva_Instance_System::s_xBVH;
std::vector<Tolva_Instance_LOSMesh> Tolva_Instance_System::s_xLOSMeshes;
std::vector<Tolva_Instance_System::TemplateRender> Tolva_Instance_System::s_xTemplateRenders;
std::vector<Tolva_Instance_System::InstanceMeshRenderInfo> Tolva_Instance_System::s_aTemplateRenderOrder_Opaque_Opt;
std::vector<Tolva_Instance_System::TemplateLOD const*> Tolva_Instance_System::s_aTemplateRenderOrder_Decal;
uint32_t Tolva_Instance_System::s_uNumberOfInstancesToRender = 0;
uint32_t Tolva_Instance_System::s_uInstanceStreamCapacity = 0;

namespace Tolva_Instance_System_Local
{
namespace
{
// A u32 count and that many fixed-size records in one read.
template <class T>
bool ReadArray(Tolva_RecordReader& rxIn, std::vector<T>& rxOut)
{
    unsigned int uCount = 0;
    if (!rxIn.Read(uCount) || !rxIn.HasRoomFor(uCount, sizeof(T)))
        return false;
    rxOut.resize(uCount);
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
            std::memcpy(reinterpret_cast<unsigned char*>(&rx) + 24, aucBytes + 20, 20);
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
        x.m_afTransform[u / 4][u % 4] = Tolva_HalfToFloat(rxStored.m_ausTransform[u]);
        x.m_afLighting[u / 4][u % 4] = Tolva_HalfToFloat(rxStored.m_ausLighting[u]);
    }
    for (unsigned int u = 0; u < 3; ++u)
        x.m_afPosition[u] = rxStored.m_afPosition[u];
    float fLengthSq = 0.0f;
    for (unsigned int u = 0; u < 3; ++u)
    {
        x.m_afDominantLight[u] = 0.3f * x.m_afLighting[0][u] + 0.59f * x.m_afLighting[1][u] + 0.11f * x.m_afLighting[2][u];
        fLengthSq += x.m_afDominantLight[u] * x.m_afDominantLight[u];
    }
    if (fLengthSq > 0.0f)
        for (float& rf : x.m_afDominantLight)
            rf /= std::sqrt(fLengthSq);
    x.m_fFade = 1.0f;
    x.m_uFlags = rxStored.m_uFlags;
    return x;
}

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
    for (Tolva_Instance_Template const& rx : rxTemplates)
        if (rx.m_uFirstPacket > uPackets || rx.m_uNumPackets > uPackets - rx.m_uFirstPacket)
            return false;
    return true;
}
} // namespace
} // namespace Tolva_Instance_System_Local

void Tolva_Instance_System::Reset()
{
    s_xInstances.clear();
    s_xTemplates.clear();
    std::memset(s_auTemplateRanges, 0, sizeof s_auTemplateRanges);
    s_xPackets.clear();
    s_xDynamicTemplates.clear();
    s_xDynamicTemplateLookup.clear();
    s_xDynamicPackets.clear();
    s_xBVH.Reset();
    s_xLOSMeshes.clear();
}

bool Tolva_Instance_System::Load(Tolva_Chunk_Stream& rxStream, int iVersion)
{
    using namespace Tolva_Instance_System_Local;
    if (iVersion < kiMinVersion || iVersion > kiVersion)
        return false;
    std::vector<Tolva_Instance_StoredRecord> xInstances;
    std::vector<Tolva_Instance_Template> xTemplates, xDynamicTemplates;
    std::vector<Tolva_Instance_RenderMeshPacket> xPackets, xDynamicPackets;
    std::vector<uint32_t> xDynamicHashes;
    uint32_t auRanges[5] = {};
    {
        Tolva_RecordReader xIn(rxStream);
        unsigned int uTemplates = 0, uDynamic = 0;
        bool bOk = ReadArray(xIn, xInstances) && xIn.Read(uTemplates) && xIn.ReadBytes(auRanges, sizeof auRanges) &&
                   ReadTemplates(xIn, xTemplates, uTemplates, iVersion) && ReadArray(xIn, xPackets) && xIn.Read(uDynamic) &&
                   ReadTemplates(xIn, xDynamicTemplates, uDynamic, iVersion) && xIn.HasRoomFor(uDynamic, 4);
        if (bOk)
        {
            xDynamicHashes.resize(uDynamic);
            bOk = uDynamic == 0 || xIn.ReadBytes(xDynamicHashes.data(), uDynamic * 4u);
        }
        bOk = bOk && ReadArray(xIn, xDynamicPackets);
        if (!bOk)
        {
            Tolva_CommandConsole::Printf("Chunk \"INST\" (version %d): cut short or a count does not fit; the instances are unchanged", iVersion);
            return false;
        }
    }
    Tolva_StaticBVH xBVH;
    if (!xBVH.ReadFromChunkStream(rxStream))
        return false;
    std::vector<Tolva_Instance_LOSMesh> xMeshes;
    {
        Tolva_RecordReader xIn(rxStream);
        unsigned int uMeshes = 0;
        if (!xIn.Read(uMeshes) || !xIn.HasRoomFor(uMeshes, 8))
        {
            Tolva_CommandConsole::Printf("Chunk \"INST\": the line-of-sight mesh count cannot be right; the instances are unchanged");
            return false;
        }
        xMeshes.resize(uMeshes);
    }
    for (Tolva_Instance_LOSMesh& rxMesh : xMeshes)
    {
        Tolva_RecordReader xIn(rxStream);
        unsigned int uPolygons = 0, uVertices = 0;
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
        if (!rxMesh.m_xBVH.ReadFromChunkStream(rxStream) || rxMesh.m_xBVH.GetItemEnd() > uPolygons)
            return false;
    }
    // Every index must name something that is there.
    bool bIndicesFit = PacketRunsFit(xTemplates, xPackets.size()) && PacketRunsFit(xDynamicTemplates, xDynamicPackets.size()) &&
                       xBVH.GetItemEnd() <= xInstances.size();
    for (Tolva_Instance_StoredRecord const& rx : xInstances)
        bIndicesFit = bIndicesFit && (rx.m_uFlags & kuTemplateIndexMask) < xTemplates.size();
    for (Tolva_Instance_Template const& rx : xTemplates)
        bIndicesFit = bIndicesFit && (rx.m_uLOSMesh < xMeshes.size() || xMeshes.empty());
    if (!bIndicesFit)
    {
        Tolva_CommandConsole::Printf("Chunk \"INST\": an instance, template or hierarchy names a record past its array; the instances are unchanged");
        return false;
    }
    s_xInstances.resize(xInstances.size());
    for (size_t u = 0; u < xInstances.size(); ++u)
        s_xInstances[u] = Widen(xInstances[u]);
    s_xTemplates = std::move(xTemplates);
    std::memcpy(s_auTemplateRanges, auRanges, sizeof auRanges);
    s_xPackets = std::move(xPackets);
    s_xDynamicTemplates = std::move(xDynamicTemplates);
    s_xDynamicTemplateLookup.clear();
    for (uint32_t u = 0; u < xDynamicHashes.size(); ++u)
        s_xDynamicTemplateLookup.emplace(xDynamicHashes[u], u);
    s_xDynamicPackets = std::move(xDynamicPackets);
    s_xBVH = xBVH;
    s_xLOSMeshes = std::move(xMeshes);
    return true;
}

void Tolva_Instance_System::Write(Tolva_Chunk_Stream& rxStream)
{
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
    WriteArray(s_xTemplates, false);
    WriteArray(s_xPackets, true);
    WriteArray(s_xDynamicTemplates, true);
    std::vector<uint32_t> xHashes(s_xDynamicTemplates.size(), 0u);
    for (auto const& rxEntry : s_xDynamicTemplateLookup)
        if (rxEntry.second < xHashes.size())
            xHashes[rxEntry.second] = rxEntry.first;
    WriteArray(xHashes, false);
    WriteArray(s_xDynamicPackets, true);
    rxStream << 1u << 0u; // an empty instance hierarchy
    rxStream << static_cast<unsigned int>(s_xLOSMeshes.size());
    for (Tolva_Instance_LOSMesh const& rxMesh : s_xLOSMeshes)
    {
        rxStream << static_cast<unsigned int>(rxMesh.m_xPolygons.size()) << static_cast<unsigned int>(rxMesh.m_xVertices.size() / 3);
        WriteArray(rxMesh.m_xPolygonFlags, false);
        WriteArray(rxMesh.m_xPolygons, false);
        WriteArray(rxMesh.m_xVertices, false);
        rxStream << 1u << 0u; // an empty hierarchy
    }
}
