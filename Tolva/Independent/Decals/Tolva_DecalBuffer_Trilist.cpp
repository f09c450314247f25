/*
 * Keeps the strips of one decal material in creation order and writes their triangle indices, and
 * also holds the decal system's plane clipping and tangent maths. AddStrip_Internal frees a strip
 * record if needed, GetNextIndex makes room for the indices and vertices, and AddTrilist records
 * the strip and fills in its indices. A strip of n vertices has n - 2 triangles and 3n - 6
 * indices, and the counters rely on that relation when strips are removed.
 */
#include "Tolva/Independent/Decals/Tolva_DecalBuffer_Trilist.h"

#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Decals/Tolva_Decal_Manager.h"
#include "Tolva/Independent/Decals/Tolva_Decal_System.h"

#include <cmath>

namespace
{
constexpr float kfDecalTrilistEpsilon = 1e-4f;
// 16-bit indices: a vertex ring no larger than they can name.
constexpr uint32_t kuDecalTrilistMaxVertices = 0x10000u;

// Index 0 stands for no material and is not looked up.
Tolva_Decal_Material const* DecalTrilist_Material(uint32_t uIndex)
{
    return uIndex ? Tolva_Decal_Manager::GetDecalMaterial(uIndex) : nullptr;
}
} // namespace

// Takes ownership of pxNext even when the buffer ends up with no capacity, so an empty buffer
// still links the chain.
Tolva_DecalBuffer_Trilist::Tolva_DecalBuffer_Trilist(Tolva_Decal_Template const* pxTemplate, uint32_t uVerticesPerStrip,
                                                     Tolva_DecalBuffer_Trilist* pxNext)
    : m_pxNext(pxNext)
{
    m_uMaterialIndex = pxTemplate && pxTemplate->m_iMaterialIndex > 0 ? static_cast<uint32_t>(pxTemplate->m_iMaterialIndex) : 0u;
    Tolva_Decal_Material const* const pxMaterial = DecalTrilist_Material(m_uMaterialIndex);
    uint32_t const uStrips = pxMaterial && pxMaterial->m_iCount > 0 ? static_cast<uint32_t>(pxMaterial->m_iCount) : 0u;
    // Multiplied in 64 bits so that a huge product cannot wrap below the limit: 65536 strips of
    // 65536 vertices would be 0 in 32 bits.
    uint64_t const uVertices = static_cast<uint64_t>(uStrips) * uVerticesPerStrip;
    // Without room for one strip's triangle (3 vertices) the buffer keeps
    // nothing: its index count (vertices x 3 - 6) would wrap.
    if (uStrips == 0 || uVerticesPerStrip < 3 || uVertices > kuDecalTrilistMaxVertices)
        return;
    m_uStripCapacity = uStrips;
    m_uVertexCapacity = static_cast<uint32_t>(uVertices);
    // Sized for one strip that uses all the vertices, which is the largest need. For 4 strips of 6
    // vertices that is 24 * 3 - 6 = 66, while the four strips together take only 48.
    m_uIndexCapacity = m_uVertexCapacity * 3 - 6;
    m_pusIndices = std::make_unique<uint16_t[]>(m_uIndexCapacity);
    m_pxStrips = std::make_unique<Strip[]>(m_uStripCapacity);
}

Tolva_DecalBuffer_Trilist::~Tolva_DecalBuffer_Trilist()
{
    // Deletes the rest of the chain in turn, so each next buffer must come from new and have a
    // single owner.
    delete m_pxNext;
}

bool Tolva_DecalBuffer_Trilist::AddStrip_Internal(uint32_t uVertexCount)
{
    // The order matters: the tests on the vertex count come first so that the index arithmetic
    // after them cannot wrap.
    if (m_uStripCapacity == 0 || uVertexCount < 3 || uVertexCount > m_uVertexCapacity ||
        uVertexCount * 3 - 6 > m_uIndexCapacity)
        return false;
    if (m_uStripCount == m_uStripCapacity)
        RemoveOldestStrip();
    uint32_t const uIndices = uVertexCount * 3 - 6;
    AddTrilist(GetNextIndex(uVertexCount, uIndices), uVertexCount, uIndices);
    return true;
}

// Slides the live indices to the front of the array. This works because each strip starts where
// the one before it ends, so the live indices form one block. With strips of 12 indices at 12 and
// 24, 24 indices move down and the strips then start at 0 and 12.
void Tolva_DecalBuffer_Trilist::CompactIndices()
{
    if (m_uStripCount == 0)
        return;
    uint32_t const uShift = GetStrip(0).m_uFirstIndex;
    if (uShift == 0)
        return;
    uint32_t const uLive = m_uTrianglesInUse * 3;
    // Copies upwards because the old and new ranges can overlap; going downwards would overwrite
    // indices not yet moved.
    for (uint32_t u = 0; u < uLive && u + uShift < m_uIndexCapacity; ++u)
        m_pusIndices[u] = m_pusIndices[u + uShift];
    for (uint32_t u = 0; u < m_uStripCount; ++u)
        m_pxStrips[(m_uOldestStrip + u) % m_uStripCapacity].m_uFirstIndex -= uShift;
}

// Tries the space after the newest strip, then compacts, then drops the oldest strip and tries
// again. Each failed pass removes a strip, so the loop ends at the latest when the buffer is
// empty. With 66 indices, an end at 60 and 12 wanted, compacting away 12 free ones at the front
// moves the end to 48, which fits if the vertices do too.
uint32_t Tolva_DecalBuffer_Trilist::GetNextIndex(uint32_t uVertices, uint32_t uIndices)
{
    for (;;)
    {
        auto Next = [this]() {
            if (m_uStripCount == 0)
                return 0u;
            Strip const& rxNewest = GetStrip(m_uStripCount - 1);
            return rxNewest.m_uFirstIndex + rxNewest.m_uIndexCount;
        };
        uint32_t uFirst = Next();
        if (uFirst + uIndices > m_uIndexCapacity)
        {
            CompactIndices();
            uFirst = Next();
        }
        if (uFirst + uIndices <= m_uIndexCapacity && m_uVerticesInUse + uVertices <= m_uVertexCapacity)
            return uFirst;
        if (m_uStripCount == 0)
            return 0;
        RemoveOldestStrip();
    }
}

void Tolva_DecalBuffer_Trilist::AddTrilist(uint32_t uFirstIndex, uint32_t uVertices, uint32_t uIndices)
{
    if (m_uStripCapacity == 0 || uVertices < 3 || uFirstIndex + uIndices > m_uIndexCapacity)
        return;
    // Needs a free strip record, which AddStrip_Internal ensures; in a full ring this slot would
    // be the oldest strip's.
    Strip& rxStrip = m_pxStrips[(m_uOldestStrip + m_uStripCount) % m_uStripCapacity];
    rxStrip.m_uFirstIndex = uFirstIndex;
    rxStrip.m_uIndexCount = uIndices;
    rxStrip.m_fCreationTime = Tolva_Timers::GetLocalScaledTime();
    ++m_uStripCount;
    for (uint32_t k = 0; k + 2 < uVertices && uFirstIndex + 3 * k + 2 < m_uIndexCapacity; ++k)
        for (uint32_t c = 0; c < 3; ++c)
            m_pusIndices[uFirstIndex + 3 * k + c] = static_cast<uint16_t>((m_usVertexWritePosition + k + c) % m_uVertexCapacity);
    m_uVerticesInUse += uVertices;
    m_uTrianglesInUse += uVertices - 2;
}

void Tolva_DecalBuffer_Trilist::RemoveOldestStrip()
{
    if (m_uStripCount == 0)
        return;
    Strip const& rxOldest = m_pxStrips[m_uOldestStrip];
    uint32_t const uTriangles = rxOldest.m_uIndexCount / 3;
    m_uOldestStrip = (m_uOldestStrip + 1) % m_uStripCapacity;
    --m_uStripCount;
    // Recovers the vertex count from the triangles: 12 indices are 4 triangles, hence 6 vertices.
    m_uVerticesInUse -= uTriangles + 2;
    m_uTrianglesInUse -= uTriangles;
}

void Tolva_DecalBuffer_Trilist::RemoveFadedDecals()
{
    Tolva_Decal_Material const* const pxMaterial = DecalTrilist_Material(m_uMaterialIndex);
    if (!pxMaterial)
        return;
    float const fNow = Tolva_Timers::GetLocalScaledTime();
    // Strips are in creation order and share one material, so the loop can stop at the first one
    // still alive. A strip made at 10 with lifetime 5 and fade-out 2 goes once the time is past
    // 17.
    while (m_uStripCount && fNow > GetStrip(0).m_fCreationTime + pxMaterial->m_fLifetime + pxMaterial->m_fFadeOut)
        RemoveOldestStrip();
}

void Tolva_DecalBuffer_Trilist::CalculateTangentSpace(Tolva_Decal_Vertex const* pxThree, Tolva_Vector_3& rxNormal,
                                                      Tolva_Vector_3& rxTangent, Tolva_Vector_3& rxBinormal)
{
    Tolva_Vector_3 const axPositions[3] = {pxThree[0].m_xPosition, pxThree[1].m_xPosition, pxThree[2].m_xPosition};
    Tolva_Vector_2 axUVs[3];
    for (int i = 0; i < 3; ++i)
        axUVs[i] = Tolva_Vector_2(pxThree[i].m_xUV.x, 1.0f - pxThree[i].m_xUV.y);
    Tolva_Decal_System::CalculateNormalTangentAndBinormal(axPositions, axUVs, rxNormal, rxTangent, rxBinormal);
}

// Searches from this buffer onwards, so call it on the head to cover the whole chain.
Tolva_DecalBuffer_Trilist* Tolva_DecalBuffer_Trilist::GetBufferForMaterial(int iMaterial)
{
    for (Tolva_DecalBuffer_Trilist* pxBuffer = this; pxBuffer; pxBuffer = pxBuffer->m_pxNext)
        if (static_cast<int>(pxBuffer->m_uMaterialIndex) == iMaterial)
            return pxBuffer;
    return nullptr;
}

// --- the decal system's clipping and tangent routines ---

uint32_t Tolva_Decal_System::ClipPolyToPlane(Tolva_Decal_Vertex const* pxIn, uint32_t uCount, Tolva_Decal_Vertex* pxOut,
                                             Tolva_Vector_3 const& rxNormal, float fDistance)
{
    // Keeps the part of the polygon where the dot product plus fDistance is not negative; points
    // on the plane stay. pxOut must not overlap pxIn, since earlier input vertices are read again
    // after output is written, and a convex polygon can come out one vertex longer.
    if (!pxIn || !pxOut || uCount == 0)
        return 0;
    bool bAnyInside = false;
    for (uint32_t i = 0; i < uCount; ++i)
        bAnyInside = bAnyInside || !(pxIn[i].m_xPosition.Dot(rxNormal) + fDistance < 0.0f);
    if (!bAnyInside)
        return 0;
    uint32_t uOut = 0;
    auto Crossing = [&](Tolva_Decal_Vertex const& rxInside, Tolva_Decal_Vertex const& rxOutside) {
        float const fInside = rxInside.m_xPosition.Dot(rxNormal) + fDistance;
        // Both callers pass the inside vertex first, so an edge is cut at the same point whichever
        // way it is walked. Distances 3 inside and -1 outside give 3 / 4 = 0.75 of the way.
        float const fDenominator = rxNormal.Dot(rxInside.m_xPosition - rxOutside.m_xPosition);
        float fT = fDenominator != 0.0f ? fInside / fDenominator : 0.0f;
        fT = fT < 0.0f ? 0.0f : (fT > 1.0f ? 1.0f : fT);
        Tolva_Decal_Vertex xPoint;
        xPoint.m_xPosition = rxInside.m_xPosition + (rxOutside.m_xPosition - rxInside.m_xPosition) * fT;
        pxOut[uOut++] = xPoint;
    };
    for (uint32_t i = 0; i < uCount; ++i)
    {
        Tolva_Decal_Vertex const& rxCurrent = pxIn[i];
        Tolva_Decal_Vertex const& rxPrevious = pxIn[i == 0 ? uCount - 1 : i - 1];
        bool const bCurrentOut = rxCurrent.m_xPosition.Dot(rxNormal) + fDistance < 0.0f;
        bool const bPreviousOut = rxPrevious.m_xPosition.Dot(rxNormal) + fDistance < 0.0f;
        if (bCurrentOut)
        {
            if (!bPreviousOut)
                Crossing(rxPrevious, rxCurrent);
            continue;
        }
        // The crossing goes out before the current vertex to keep the polygon's order.
        if (bPreviousOut)
            Crossing(rxCurrent, rxPrevious);
        Tolva_Decal_Vertex xCopy;
        xCopy.m_xPosition = rxCurrent.m_xPosition;
        pxOut[uOut++] = xCopy;
    }
    return uOut;
}

void Tolva_Decal_System::CalculateNormalTangentAndBinormal(Tolva_Vector_3 const* pxPositions, Tolva_Vector_2 const* pxUVs,
                                                           Tolva_Vector_3& rxNormal, Tolva_Vector_3& rxTangent,
                                                           Tolva_Vector_3& rxBinormal)
{
    Tolva_Vector_3 const xE1 = pxPositions[1] - pxPositions[0];
    Tolva_Vector_3 const xE2 = pxPositions[2] - pxPositions[0];
    float const fDU1 = pxUVs[1].x - pxUVs[0].x, fDV1 = pxUVs[1].y - pxUVs[0].y;
    float const fDU2 = pxUVs[2].x - pxUVs[0].x, fDV2 = pxUVs[2].y - pxUVs[0].y;
    float const fDet = fDU1 * fDV2 - fDU2 * fDV1;
    // Solves edge = tangent * du + binormal * dv for the two edges. When the determinant is near
    // zero the texture mapping is degenerate and the first edge stands in.
    rxTangent = std::fabs(fDet) > kfDecalTrilistEpsilon ? (xE1 * fDV2 - xE2 * fDV1) / fDet : xE1;
    // Puts the tangent back into whichever edge has a usable v difference, which avoids dividing
    // by almost zero.
    if (std::fabs(fDV1) > kfDecalTrilistEpsilon)
        rxBinormal = (xE1 - rxTangent * fDU1) / fDV1;
    else if (std::fabs(fDV2) > kfDecalTrilistEpsilon)
        rxBinormal = (xE2 - rxTangent * fDU2) / fDV2;
    else
        rxBinormal = rxTangent;
    rxBinormal = -rxBinormal;
    if (rxTangent.MagnitudeSqd() > 0.0f)
        rxTangent.Normalise();
    if (rxBinormal.MagnitudeSqd() > 0.0f)
        rxBinormal.Normalise();
    // The normal is not derived from the triangle but taken from the shared current decal normal,
    // which must be set before the call.
    rxNormal = s_xCurrentDecalNormal;
}
