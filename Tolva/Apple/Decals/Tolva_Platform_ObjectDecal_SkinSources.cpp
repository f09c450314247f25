// Skin decals' view of the skin records: its own copy of a record's CPU
// vertices and indices (which the record keeps only for skins without
// auxiliary hierarchy records), its unpack constants and one strip per
// record strip. The worker reads only these copies, so a record unloaded
// while a decal of it is still on the worker takes nothing from under it;
// views are kept until the object-decal system resets or shuts down.
#include "Tolva/Independent/Animation/Tolva_Hierarchy_Skin.h"
#include "Tolva/Independent/Decals/Tolva_DecalSkinSource.h"
#include "Tolva/Independent/Decals/Tolva_ObjectDecal_System.h"
#include "Tolva/Independent/RUVO/Renderers/Geometry/Tolva_RUVO_Skin_Renderer.h"

#include <cstring>
#include <memory>
#include <vector>

namespace
{
struct ObjectDecalSkinSources_Entry
{
    Tolva_RUVO_Skin const* m_pxRecord = nullptr;
    unsigned char const* m_pucVertices = nullptr;
    uint16_t const* m_pusIndices = nullptr;
    std::vector<Tolva_DecalSkinVertex> m_axVertexCopy;
    std::vector<uint16_t> m_ausIndexCopy;
    std::vector<Tolva_DecalSkinStrip> m_axStrips;
    Tolva_DecalSkinSource m_xSource;
};

static_assert(Tolva_RUVO_Skin::kuVertexBytes == sizeof(Tolva_DecalSkinVertex));

std::vector<std::unique_ptr<ObjectDecalSkinSources_Entry>> g_axObjectDecalSkinSources;

void ObjectDecalSkinSources_Fill(ObjectDecalSkinSources_Entry& rxEntry, Tolva_RUVO_Skin const& rxRecord)
{
    rxEntry.m_pxRecord = &rxRecord;
    rxEntry.m_pucVertices = rxRecord.GetCPUVertices();
    rxEntry.m_pusIndices = rxRecord.GetCPUIndices();
    rxEntry.m_axVertexCopy.resize(rxRecord.GetVertexCount());
    if (!rxEntry.m_axVertexCopy.empty())
        std::memcpy(rxEntry.m_axVertexCopy.data(), rxEntry.m_pucVertices,
                    rxEntry.m_axVertexCopy.size() * sizeof(Tolva_DecalSkinVertex));
    rxEntry.m_ausIndexCopy.assign(rxEntry.m_pusIndices, rxEntry.m_pusIndices + rxRecord.GetIndexCount());
    for (uint32_t u = 0; u < rxRecord.GetStripCount(); ++u)
    {
        Tolva_RUVO_Skin_Strip const& rxStrip = rxRecord.GetStrip(u);
        if (rxStrip.m_uIndexCount && uint64_t(rxStrip.m_uFirstIndex) + rxStrip.m_uIndexCount <= rxRecord.GetIndexCount())
            rxEntry.m_axStrips.push_back({rxEntry.m_ausIndexCopy.data() + rxStrip.m_uFirstIndex, rxStrip.m_uIndexCount});
    }
    Tolva_DecalSkinSource& rxSource = rxEntry.m_xSource;
    Tolva_RUVO_SkinUnpackConsts const& rxUnpack = rxRecord.GetUnpackConsts();
    for (int i = 0; i < 3; ++i)
    {
        rxSource.m_afUnpackScale[i] = rxUnpack.m_afFirst[i];
        rxSource.m_afUnpackOffset[i] = rxUnpack.m_afSecond[i];
    }
    rxSource.m_pxVertices = rxEntry.m_axVertexCopy.data();
    rxSource.m_uVertexCount = static_cast<uint32_t>(rxEntry.m_axVertexCopy.size());
    rxSource.m_pxStrips = rxEntry.m_axStrips.data();
    rxSource.m_uStripCount = static_cast<uint32_t>(rxEntry.m_axStrips.size());
}
}  // namespace

Tolva_DecalSkinSource const* Tolva_ObjectDecal_System::Platform_GetSkinSource(Tolva_Hierarchy_Skin const& rxSkin)
{
    Tolva_RUVO_Skin const* const pxRecord = Tolva_RUVO_Skin::Get(rxSkin.m_uNameHash);
    if (!pxRecord || !pxRecord->GetCPUVertices() || !pxRecord->GetCPUIndices())
        return nullptr;
    for (std::unique_ptr<ObjectDecalSkinSources_Entry> const& rpxEntry : g_axObjectDecalSkinSources)
        if (rpxEntry->m_pxRecord == pxRecord && rpxEntry->m_pucVertices == pxRecord->GetCPUVertices() &&
            rpxEntry->m_pusIndices == pxRecord->GetCPUIndices() &&
            rpxEntry->m_xSource.m_uVertexCount == pxRecord->GetVertexCount())
            return &rpxEntry->m_xSource;
    auto pxEntry = std::make_unique<ObjectDecalSkinSources_Entry>();
    ObjectDecalSkinSources_Fill(*pxEntry, *pxRecord);
    g_axObjectDecalSkinSources.push_back(std::move(pxEntry));
    return &g_axObjectDecalSkinSources.back()->m_xSource;
}

void Tolva_ObjectDecal_System::Platform_ReleaseSkinSources()
{
    g_axObjectDecalSkinSources.clear();
}
