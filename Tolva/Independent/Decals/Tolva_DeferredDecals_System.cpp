/*
 * Keeps the level's static decals and does the per-decal arithmetic that both populations share.
 * Records come in through ReadFromChunkStream; SetStaticDecals then takes the whole vector,
 * resolves each template and builds the arrays that the cull worker walks and Render draws from.
 * ResetAll empties everything once a running cull has finished. The remaining functions turn one
 * decal into a world box, a streaming priority, a texture rectangle, a mip level and a block of
 * draw constants.
 */
#include "Tolva/Independent/Decals/Tolva_DeferredDecals_System.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Decals/Tolva_Decal_Manager.h"
#include "Tolva/Independent/Decals/Tolva_Decal_System.h"
#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/Rendering/Tolva_MaterialResponse_System.h"
#include "Tolva/Independent/Rendering/Tolva_Texture_Streaming_System.h"

#include <algorithm>
#include <cmath>

// Entry u of the decals, query frames, material cache, boxes and keys belongs to the same decal,
// so these vectors change size together. The visible list is as long but packed from the front.
std::vector<Tolva_DeferredDecal> Tolva_DeferredDecals_System::s_xStaticDecals;
std::vector<Tolva_DeferredDecal_VisEntry> Tolva_DeferredDecals_System::s_xStaticVisList;
std::vector<unsigned int> Tolva_DeferredDecals_System::s_xStaticVisibilityQueryList;
std::vector<Tolva_DeferredDecal_MaterialCache> Tolva_DeferredDecals_System::s_xStaticDecalsMaterialCache;
std::vector<Tolva_Bounding_Box> Tolva_DeferredDecals_System::s_xStaticDecalAABBList;
std::vector<int32_t> Tolva_DeferredDecals_System::s_xStaticMaterialKeys;

bool Tolva_DeferredDecal::ReadFromChunkStream(Tolva_RecordReader& rxIn)
{
    unsigned int uUnused = 0;
    // Read only to step over the record's first word, which WriteToChunkStream fills with 0. The
    // words add up to 1 + 3 + 9 + 3 + 1 + 1 + 1 = 19, or 76 bytes.
    rxIn.Read(uUnused);
    rxIn.Read(m_xPosition);
    for (Tolva_Vector_3& rxAxis : m_axAxes)
        rxIn.Read(rxAxis);
    for (float& rf : m_afExtents)
        rxIn.Read(rf);
    rxIn.Read(m_fFourth);
    rxIn.Read(m_uSetHash);
    rxIn.Read(m_uIndex);
    // Checked once, after the last field, so on false the caller must drop the decal. The template
    // is not in the record; SetStaticDecals finds it.
    return rxIn.IsOk();
}

void Tolva_DeferredDecal::WriteToChunkStream(Tolva_Chunk_Stream& rxOut) const
{
    rxOut << 0u << m_xPosition;
    for (Tolva_Vector_3 const& rxAxis : m_axAxes)
        rxOut << rxAxis;
    for (float const f : m_afExtents)
        rxOut << f;
    rxOut << m_fFourth << m_uSetHash << m_uIndex;
}

// Does not wait for a cull, which holds raw pointers into these vectors, so a running one must be
// finished first, as FinishCulling or ResetAll does.
void Tolva_DeferredDecals_System::SetStaticDecals(std::vector<Tolva_DeferredDecal>&& rxDecals)
{
    s_xStaticDecals = std::move(rxDecals);
    unsigned int const uCount = static_cast<unsigned int>(s_xStaticDecals.size());
    s_xStaticVisList.assign(uCount, Tolva_DeferredDecal_VisEntry());
    // A query frame of 0 makes the first cull after frame 0 ask about occlusion for each box in
    // the frustum.
    s_xStaticVisibilityQueryList.assign(uCount, 0u);
    Tolva_DeferredDecal_MaterialCache xDefault;
    xDefault.m_pxDefault = xDefault.m_pxCurrent = Tolva_MaterialResponse_System::GetMaterialByHashID(0, true);
    s_xStaticDecalsMaterialCache.assign(uCount, xDefault);
    s_xStaticDecalAABBList.assign(uCount, Tolva_Bounding_Box());
    s_xStaticMaterialKeys.assign(uCount, 0);
    s_uNumVisibleStaticDecals = 0;
    for (unsigned int u = 0; u < uCount; ++u)
    {
        Tolva_DeferredDecal& rxDecal = s_xStaticDecals[u];
        Tolva_DecalManager_DecalSet const* const pxSet = Tolva_Decal_Manager::FindSet(rxDecal.m_uSetHash);
        // The set takes a signed index: 5 stays 5, while a value too large for an int becomes -1
        // and not whatever a plain cast would give.
        int const iIndex = rxDecal.m_uIndex > 0x7FFFFFFFu ? -1 : static_cast<int>(rxDecal.m_uIndex);
        SetStaticDecalTemplate(
            u, Tolva_Decal_System::Project_GetDecalTemplate(pxSet ? static_cast<uint32_t>(pxSet->GetDecalTemplateID(iIndex)) : 0u));
        SetDecalAABB(rxDecal, s_xStaticDecalAABBList[u]);
    }
}

// Writes the template and its key together: CullStatic sorts by the key while RenderList draws by
// the template, so a stale key would break the grouping by material. The extents and the box are
// left as they were.
void Tolva_DeferredDecals_System::SetStaticDecalTemplate(uint32_t uIndex, Tolva_Decal_Template const* pxTemplate)
{
    if (uIndex >= s_xStaticDecals.size())
        return;
    s_xStaticDecals[uIndex].m_pxTemplate = pxTemplate;
    s_xStaticMaterialKeys[uIndex] = pxTemplate ? pxTemplate->m_iMaterialIndex : 0;
}

void Tolva_DeferredDecals_System::ResetAll()
{
    // Must come before the clears, which would otherwise empty the vectors under a worker still
    // reading them.
    FinishCulling();
    s_uNumberOfDynamicDecals = 0;
    s_uRingBufferPosition = 0;
    s_xStaticDecals.clear();
    s_xStaticVisList.clear();
    s_xStaticVisibilityQueryList.clear();
    s_xStaticDecalsMaterialCache.clear();
    s_xStaticDecalAABBList.clear();
    s_xStaticMaterialKeys.clear();
    ResetDynamicMaterialCache();
    s_uNumVisibleStaticDecals = 0;
    s_uNumVisibleDynamicDecals = 0;
}

void Tolva_DeferredDecals_System::SetDecalAABB(Tolva_DeferredDecal const& rxDecal, Tolva_Bounding_Box& rxBox)
{
    // Half size along each world axis: the sum of the turned half extents.
    Tolva_Vector_3 xHalf;
    for (unsigned int u = 0; u < 3; ++u)
    {
        Tolva_Vector_3 xAxis = rxDecal.m_axAxes[u];
        // A zero axis cannot be normalised; left as it is, it adds nothing to the box.
        if (xAxis.MagnitudeSqd() > 0.0f)
            xAxis.Normalise();
        float const f = rxDecal.m_afExtents[u];
        // The absolute values let each axis only widen the box. Turned 45 degrees about Z, extents
        // 1, 1, 0.5 give half sizes of about 1.414, 1.414 and 0.5.
        xHalf = xHalf + Tolva_Vector_3(std::fabs(xAxis.x * f), std::fabs(xAxis.y * f), std::fabs(xAxis.z * f));
    }
    rxBox = Tolva_Bounding_Box(rxDecal.m_xPosition - xHalf, rxDecal.m_xPosition + xHalf);
}

void Tolva_DeferredDecals_System::SetTexturePriority(Tolva_DeferredDecal const& rxDecal, Tolva_Vector_3 const& rxCamera)
{
    if (!rxDecal.m_pxTemplate || rxDecal.m_pxTemplate->m_iMaterialIndex <= 0)
        return;
    Tolva_Decal_Material const* const pxMaterial =
        Tolva_Decal_System::Project_GetDecalMaterial(static_cast<uint32_t>(rxDecal.m_pxTemplate->m_iMaterialIndex));
    if (!pxMaterial)
        return;
    Tolva_Vector_3 xOffset = rxDecal.m_xPosition - rxCamera;
    float const fDistance = std::sqrt(xOffset.MagnitudeSqd());
    float const fReach = std::max(rxDecal.m_afExtents[0], rxDecal.m_afExtents[1]);
    // Measures to the decal's near side: at distance 10 with reach 2 the offset is scaled by 0.8
    // to length 8. The negated test also sends a NaN distance to the zero offset.
    xOffset = !(fDistance > fReach) ? Tolva_Vector_3(0.0f, 0.0f, 0.0f) : xOffset * ((fDistance - fReach) / fDistance);
    if (uint32_t const uPriority = Tolva_Texture_Streaming_System::GetBasePriorityFromCameraOffset(xOffset))
        Tolva_Texture_Streaming_System::SetMaterialTexturePriority(pxMaterial->m_uResponseHash, uPriority, true);
}

void Tolva_DeferredDecals_System::SetTexturePriorities()
{
    Tolva_Vector_3 const xCamera = Tolva_Camera::GetCurrentCamera().m_xPosition;
    for (Tolva_DeferredDecal const& rxDecal : s_xStaticDecals)
        SetTexturePriority(rxDecal, xCamera);
    for (uint32_t u = 0; u < s_uNumberOfDynamicDecals; ++u)
        SetTexturePriority(s_axDynamicDecals[u], xCamera);
}

void Tolva_DeferredDecals_System::GetTemplateRect(Tolva_DeferredDecal const& rxDecal, float afRect[4])
{
    static constexpr float kafWhole[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    float const* pfRect = kafWhole;
    if (Tolva_DecalManager_DecalSet const* const pxSet = Tolva_Decal_Manager::FindSet(rxDecal.m_uSetHash))
        if (rxDecal.m_uIndex < pxSet->m_xDecals.size())
            pfRect = pxSet->m_xDecals[rxDecal.m_uIndex].m_afRect;
    // Compares pointers, not values, so a set entry that happens to cover the whole texture still
    // counts as found.
    if (pfRect == kafWhole && rxDecal.m_pxTemplate && rxDecal.m_pxTemplate->m_iMaterialIndex > 0)
    {
        // A dynamic decal: its template's rectangle, flips undone.
        Tolva_Decal_Template const& rxT = *rxDecal.m_pxTemplate;
        // A flipped template has a negative extent: origin 0.75 with extent -0.25 gives start 0.5
        // and width 0.25.
        afRect[0] = std::min(rxT.m_fUOrigin, rxT.m_fUOrigin + rxT.m_fUExtent);
        afRect[1] = std::min(rxT.m_fVOrigin, rxT.m_fVOrigin + rxT.m_fVExtent);
        afRect[2] = std::fabs(rxT.m_fUExtent);
        afRect[3] = std::fabs(rxT.m_fVExtent);
        return;
    }
    std::copy(pfRect, pfRect + 4, afRect);
}

float Tolva_DeferredDecals_System::CalculateTextureLevel(Tolva_CameraData const& rxCamera, float fViewportHeight,
                                                         Tolva_DeferredDecal const& rxDecal, uint32_t uTextureWidth,
                                                         uint32_t uTextureHeight)
{
    Tolva_Vector_3 const xForward = rxCamera.m_xOrientation.GetColumn(2);
    Tolva_Vector_3 const& xCamera = rxCamera.m_xPosition;
    float const fDistance = (rxDecal.m_xPosition - xCamera).Dot(xForward);
    if (!(fDistance > 0.0f))
        return -1.0f;
    // The axis with less extent per texel is the denser one, and it decides the level.
    float const fScale = std::min(rxDecal.m_afExtents[0] / float(uTextureWidth),
                                  rxDecal.m_afExtents[1] / float(uTextureHeight));
    float const fCotangent = 1.0f / rxCamera.m_fTanHalfVerticalFOV;
    // Extent 1, a 512 by 512 texture, cotangent 1, height 1024 and distance 4 give 0.5 pixels per
    // texel, so level 1; at distance 2 it is level 0.
    return std::log2(1.0f / (fScale * fCotangent * fViewportHeight / fDistance));
}

void Tolva_DeferredDecals_System::FillParameterBlock(Tolva_DeferredDecal const& rxDecal, float const afRect[4],
                                                     float fLevel, float afBlock[32])
{
    Tolva_Vector_3 const& rxX = rxDecal.m_axAxes[0];
    Tolva_Vector_3 const& rxY = rxDecal.m_axAxes[1];
    Tolva_Vector_3 const& rxZ = rxDecal.m_axAxes[2];
    float const fExtentX = rxDecal.m_afExtents[0], fExtentY = rxDecal.m_afExtents[1], fDepth = rxDecal.m_afExtents[2];
    auto Put = [afBlock](int iAt, Tolva_Vector_3 const& rxV, float fFourth) {
        afBlock[iAt] = rxV.x;
        afBlock[iAt + 1] = rxV.y;
        afBlock[iAt + 2] = rxV.z;
        afBlock[iAt + 3] = fFourth;
    };
    // Half size, then centre, of the rectangle: (0.5, 0, 0.25, 1) becomes 0.125, 0.5, 0.625, 0.5,
    // and 0.625 plus or minus 0.125 gives back the edges 0.5 and 0.75.
    afBlock[0] = afRect[2] * 0.5f;
    afBlock[1] = afRect[3] * 0.5f;
    afBlock[2] = afRect[0] + afRect[2] * 0.5f;
    afBlock[3] = afRect[1] + afRect[3] * 0.5f;
    Put(4, rxDecal.m_xPosition, fLevel);
    Put(8, rxZ * fDepth, 0.0f);
    Put(12, rxX * fExtentX, 0.0f);
    Put(16, rxY * fExtentY, 0.0f);
    Put(20, rxZ, rxDecal.m_fFourth);
    // For a unit axis, the dot product of this vector with an offset from the centre runs from -1
    // to 1 across the box: with extent 4, an offset of 2 gives 0.5. The extents must not be 0,
    // which HasExtent tests.
    Put(24, rxX / fExtentX, 0.0f);
    Put(28, rxY / fExtentY, 1.0f / fDepth);
}

bool Tolva_DeferredDecals_System::HasExtent(Tolva_DeferredDecal const& rxDecal)
{
    for (float const f : rxDecal.m_afExtents)
        if (!(std::fabs(f) > 0.0f))
            return false;
    return true;
}
