// Skin decals' view of the skin records: the CPU copies of a record's
// vertices and indices (kept only for skins without auxiliary hierarchy
// records), its unpack constants and one strip per record strip. Views are
// kept until the object-decal system shuts down, so a decal still on the
// worker never reads a view that was replaced.
#include "Tolva/Independent/Animation/Tolva_Hierarchy_Skin.h"
#include "Tolva/Independent/Decals/Tolva_DecalSkinSource.h"
#include "Tolva/Independent/Decals/Tolva_ObjectDecal_System.h"
#include "Tolva/Independent/RUVO/Renderers/Geometry/Tolva_RUVO_Skin_Renderer.h"

#include <memory>
#include <vector>

namespace
{
struct ObjectDecalSkinSources_Entry
{
    Tolva_RUVO_Skin const* m_pxRecord = nullptr;
    unsigned char const* m_pucVertices = nullptr;
    uint16_t const* m_pusIndices = nullptr;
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
    for (uint32_t u = 0; u < rxRecord.GetStripCount(); ++u)
    {
        Tolva_RUVO_Skin_Strip const& rxStrip = rxRecord.GetStrip(u);
        if (rxStrip.m_uIndexCount && uint64_t(rxStrip.m_uFirstIndex) + rxStrip.m_uIndexCount <= rxRecord.GetIndexCount())
            rxEntry.m_axStrips.push_back({rxEntry.m_pusIndices + rxStrip.m_uFirstIndex, rxStrip.m_uIndexCount});
    }
    Tolva_DecalSkinSource& rxSource = rxEntry.m_xSource;
    Tolva_RUVO_SkinUnpackConsts const& rxUnpack = rxRecord.GetUnpackConsts();
    for (int i = 0; i < 3; ++i)
    {
        rxSource.m_afUnpackScale[i] = rxUnpack.m_afFirst[i];
        rxSource.m_afUnpackOffset[i] = rxUnpack.m_afSecond[i];
    }
    rxSource.m_pxVertices = reinterpret_cast<Tolva_DecalSkinVertex const*>(rxEntry.m_pucVertices);
    rxSource.m_uVertexCount = rxRecord.GetVertexCount();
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
