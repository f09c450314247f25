/*
 * Keeps a small buffer of inverse depth (1/z, larger is nearer, 0 where nothing was drawn) and
 * tells whether a box is hidden behind what was drawn. Clear comes first and takes over a camera;
 * Tolva_OcclusionMesh::Render then brings its vertices to the screen, clips triangles at the near
 * plane, hands them to the map and has the coarser levels rebuilt; TestAABB reads the result. Each
 * coarser texel holds the farthest of the four below it, and doubtful cases count as visible. A
 * mesh owns its vertices, indices and scratch arrays, which Load allocates.
 */
#include "Tolva/Independent/Visibility/Tolva_OcclusionMap.h"

#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

namespace Tolva_OcclusionMap_Local
{
namespace
{
// Each level is aligned to 128 bytes with 3 floats of slack after its last texel.
constexpr std::align_val_t kxLevelAlignment{128};

unsigned int LevelFloats(unsigned int uLevel)
{
    return Tolva_OcclusionMap::GetLevelWidth(uLevel) * Tolva_OcclusionMap::GetLevelHeight(uLevel) + 3;
}

// Corners numbered with bit 0 = maximum x, bit 1 = maximum y, bit 2 = maximum z.
constexpr unsigned char kaaucCuboidQuadIndices[6][4] = {
    {2, 3, 1, 0}, {7, 5, 1, 3}, {6, 2, 0, 4}, {5, 4, 0, 1}, {7, 3, 2, 6}, {6, 4, 5, 7},
};

bool Refuse(char const* szWhy)
{
    // Frees nothing: a caller that has already allocated must call Reset first to leave the mesh
    // empty.
    Tolva_CommandConsole::Printf("Occlusion mesh: %s; the mesh is refused", szWhy);
    return false;
}
}  // namespace
} // namespace Tolva_OcclusionMap_Local

// ---------------------------------------------------------------------------
// The map.

Tolva_OcclusionMap::Tolva_OcclusionMap()
{
    using namespace Tolva_OcclusionMap_Local;
    for (unsigned int u = 0; u < kuLevels; ++u)
    {
        m_apfLevels[u] = new (kxLevelAlignment, std::nothrow) float[LevelFloats(u)];
        if (!m_apfLevels[u])
        {
            for (unsigned int v = 0; v < u; ++v)
            {
                ::operator delete[](m_apfLevels[v], kxLevelAlignment);
                m_apfLevels[v] = nullptr;
            }
            return;
        }
        std::fill(m_apfLevels[u], m_apfLevels[u] + LevelFloats(u), 0.0f);
    }
}

Tolva_OcclusionMap::~Tolva_OcclusionMap()
{
    for (float*& rpfLevel : m_apfLevels)
    {
        // Memory from the aligned new[] must go back through the aligned delete with the same
        // alignment, which a plain delete[] expression would not choose.
        if (rpfLevel)
            ::operator delete[](rpfLevel, Tolva_OcclusionMap_Local::kxLevelAlignment);
        rpfLevel = nullptr;
    }
}

void Tolva_OcclusionMap::Clear()
{
    Clear(Tolva_Camera::GetCurrentCamera());
}

void Tolva_OcclusionMap::Clear(Tolva_CameraData const& rxCamera)
{
    if (!IsAllocated())
        return;
    // Only level 0 is wiped. The coarser levels keep the last camera's values until
    // FillHierarchicalData runs, and m_bEmpty, set below, keeps TestAABB from reading them.
    std::fill(m_apfLevels[0], m_apfLevels[0] + GetWidth() * GetHeight(), 0.0f);
    Tolva_Vector_3 const xRight = rxCamera.m_xOrientation.GetColumn(0);
    Tolva_Vector_3 const xUp = rxCamera.m_xOrientation.GetColumn(1);
    Tolva_Vector_3 const xForward = rxCamera.m_xOrientation.GetColumn(2);
    Tolva_Vector_3 const& rxPosition = rxCamera.m_xPosition;
    // For row vectors: the columns are the camera's axes, and the last row is the camera position
    // measured along them, negated. A camera at (0, 0, -5) looking along +z gets 5 there, so the
    // world origin has view z 5.
    float const afRows[4][4] = {
        {xRight.x, xUp.x, xForward.x, 0.0f},
        {xRight.y, xUp.y, xForward.y, 0.0f},
        {xRight.z, xUp.z, xForward.z, 0.0f},
        {-xRight.Dot(rxPosition), -xUp.Dot(rxPosition), -xForward.Dot(rxPosition), 1.0f},
    };
    std::memcpy(m_afView, afRows, sizeof m_afView);
    m_afCameraPosition[0] = rxPosition.x;
    m_afCameraPosition[1] = rxPosition.y;
    m_afCameraPosition[2] = rxPosition.z;
    m_afForward[0] = xForward.x;
    m_afForward[1] = xForward.y;
    m_afForward[2] = xForward.z;
    m_afForward[3] = 0.0f;
    // The near plane as a world-space distance along the forward axis, so TestAABB can settle
    // close boxes without a transform; the same camera gives -5 + 0.3 = -4.7.
    m_fNearDistance = xForward.Dot(rxPosition) + kfNearPlane;
    // The projection's scales: cot(half vertical) / aspect across, cot down
    // (camera y already points down the screen).
    float const fScaleX = rxCamera.m_fProjectionCotangent / rxCamera.m_fAspectRatio;
    float const fScaleY = rxCamera.m_fProjectionCotangent;
    m_afProjectionScale[0] = m_afProjectionScale[2] = fScaleX * GetHalfWidth();
    m_afProjectionScale[1] = m_afProjectionScale[3] = fScaleY * GetHalfHeight();
    m_bEmpty = true;
}

int32_t Tolva_OcclusionMap::ToWholePixel(float fValue)
{
    // The limits come before the cast because converting a float outside the range of int32_t is
    // undefined. The cast cuts towards zero, so -0.7 and 0.7 both land on pixel 0.
    if (!(fValue > -kfScreenLimit)) // NaN too
        fValue = -kfScreenLimit;
    if (fValue > kfScreenLimit)
        fValue = kfScreenLimit;
    return static_cast<int32_t>(fValue);
}

void Tolva_OcclusionMap::ToView(float const* pfWorld, float* pfView) const
{
    // The translation is added in full whatever pfWorld[3] holds, so the 0 that Load stores there
    // does no harm. pfView must not overlap pfWorld, since x is written before y and z are worked
    // out.
    for (unsigned int c = 0; c < 3; ++c)
        pfView[c] = pfWorld[0] * m_afView[0][c] + pfWorld[1] * m_afView[1][c] + pfWorld[2] * m_afView[2][c] + m_afView[3][c];
    pfView[3] = 1.0f;
}

void Tolva_OcclusionMap::ToScreen(float const* pfView, Tolva_Occ_SSVertex& rxOut) const
{
    // Needs a view z other than 0; the callers pass points at or past the near plane. 1/z is
    // stored because, unlike z, it is linear across the screen.
    float const fInverse = 1.0f / pfView[2];
    rxOut.m_iX = ToWholePixel(m_afScreenOffset[0] + m_afProjectionScale[0] * pfView[0] * fInverse);
    rxOut.m_iY = ToWholePixel(m_afScreenOffset[1] + m_afProjectionScale[1] * pfView[1] * fInverse);
    rxOut.m_fX = static_cast<float>(rxOut.m_iX);
    rxOut.m_fY = static_cast<float>(rxOut.m_iY);
    rxOut.m_fInverseDepth = fInverse;
}

bool Tolva_OcclusionMap::TestQuad(Tolva_Occ_SSVertex const& rxA, Tolva_Occ_SSVertex const& rxB,
                                  Tolva_Occ_SSVertex const& rxC, Tolva_Occ_SSVertex const& rxD, unsigned int uLevel) const
{
    return TestTriangle(rxA, rxB, rxC, uLevel) || TestTriangle(rxC, rxD, rxA, uLevel);
}

void Tolva_OcclusionMap::FillHierarchicalData()
{
    if (m_bEmpty || !IsAllocated())
        return;
    // Goes up from level 1, since each level reads the one just built. The minimum of 1/z is the
    // farthest depth, so a coarse texel hides only what all four below it hide: 0.5, 0.5, 0.25 and
    // 0 give 0, not covered. The level below must be at least twice as wide and as high.
    for (unsigned int uLevel = 1; uLevel < kuLevels; ++uLevel)
    {
        float const* pfBelow = m_apfLevels[uLevel - 1];
        float* pfLevel = m_apfLevels[uLevel];
        unsigned int const uWidth = GetLevelWidth(uLevel), uHeight = GetLevelHeight(uLevel);
        unsigned int const uBelowWidth = GetLevelWidth(uLevel - 1);
        for (unsigned int y = 0; y < uHeight; ++y)
        {
            float const* pfRow0 = pfBelow + 2 * y * uBelowWidth;
            float const* pfRow1 = pfRow0 + uBelowWidth;
            for (unsigned int x = 0; x < uWidth; ++x)
                pfLevel[y * uWidth + x] = std::min(std::min(pfRow0[2 * x], pfRow0[2 * x + 1]),
                                                   std::min(pfRow1[2 * x], pfRow1[2 * x + 1]));
        }
    }
}

bool Tolva_OcclusionMap::TestAABB(Tolva_Bounding_Box const& rxBox, bool bPrecise) const
{
    using namespace Tolva_OcclusionMap_Local;
    // False means hidden, true means possibly visible; with nothing drawn there is nothing to hide
    // behind.
    if (m_bEmpty || !IsAllocated())
        return true;
    float const afMin[3] = {rxBox.minX - 0.1f, rxBox.minY - 0.1f, rxBox.minZ - 0.1f};
    float const afMax[3] = {rxBox.maxX + 0.1f, rxBox.maxY + 0.1f, rxBox.maxZ + 0.1f};
    // The corner nearest along the forward axis: at or within the near
    // distance the box is visible (this also keeps every corner in front).
    float fNearest = 0.0f;
    // Each axis takes the side that lies lower along forward. With forward (0, 0, -1) and z from 2
    // to 4 that is the grown maximum, 4.1, for a distance of -4.1.
    for (unsigned int a = 0; a < 3; ++a)
        fNearest += m_afForward[a] * (m_afForward[a] >= 0.0f ? afMin[a] : afMax[a]);
    if (!(fNearest > m_fNearDistance))
        return true;

    Tolva_Occ_SSVertex axCorners[8];
    float fMinX = 3.4e38f, fMaxX = -3.4e38f, fMinY = 3.4e38f, fMaxY = -3.4e38f;
    float fNearestDepth = 0.0f, fFarthestDepth = 3.4e38f;
    for (unsigned int i = 0; i < 8; ++i)
    {
        float const afWorld[3] = {(i & 1) ? afMax[0] : afMin[0], (i & 2) ? afMax[1] : afMin[1], (i & 4) ? afMax[2] : afMin[2]};
        float afView[4];
        ToView(afWorld, afView);
        float const fInverse = 1.0f / afView[2];
        float const fX = afView[0] * fInverse, fY = afView[1] * fInverse;
        fMinX = std::min(fMinX, fX);
        fMaxX = std::max(fMaxX, fX);
        fMinY = std::min(fMinY, fY);
        fMaxY = std::max(fMaxY, fY);
        // Both names hold 1/z, so the nearest corner has the larger value: corners at z 2 and 4
        // give 0.5 and 0.25.
        fNearestDepth = std::max(fNearestDepth, fInverse);
        fFarthestDepth = std::min(fFarthestDepth, fInverse);
        if (bPrecise)
            ToScreen(afView, axCorners[i]);
    }
    // Floors and limits to 0..iHigh, with NaN as 0. With iHigh 255, -3.2 gives 0, 12.7 gives 12
    // and 300 gives 255, so a rectangle past an edge falls on the edge texels and the reads below
    // stay inside the level.
    auto toRange = [](float fValue, int iHigh) {
        fValue = std::floor(fValue);
        if (!(fValue > 0.0f))
            return 0;
        return fValue >= static_cast<float>(iHigh) ? iHigh : static_cast<int>(fValue);
    };
    int const iWidth = static_cast<int>(GetWidth()), iHeight = static_cast<int>(GetHeight());
    int const iX0 = toRange(fMinX * m_afProjectionScale[0] + m_afScreenOffset[0], iWidth - 1);
    int const iX1 = toRange(fMaxX * m_afProjectionScale[0] + m_afScreenOffset[0], iWidth - 1);
    int const iY0 = toRange(fMinY * m_afProjectionScale[1] + m_afScreenOffset[1], iHeight - 1);
    int const iY1 = toRange(fMaxY * m_afProjectionScale[1] + m_afScreenOffset[1], iHeight - 1);

    // The coarsest level at which the rectangle still spans 3 texels both ways.
    unsigned int uLevel = 0;
    int x0 = iX0, x1 = iX1, y0 = iY0, y1 = iY1;
    // Halves until one side is under 3 texels or the last level is reached, so fewer texels are
    // read. Given enough levels, x 10..17 with y 4..11 becomes 5..8 with 2..5, then 2..4 with
    // 1..2, and stops at level 2.
    while (uLevel < kuLevels - 1 && x1 - x0 + 1 >= 3 && y1 - y0 + 1 >= 3)
    {
        x0 >>= 1;
        x1 >>= 1;
        y0 >>= 1;
        y1 >>= 1;
        ++uLevel;
    }
    float fStoredMin = 3.4e38f, fStoredMax = 0.0f;
    unsigned int const uLevelWidth = GetLevelWidth(uLevel);
    for (int y = y0; y <= y1; ++y)
    {
        float const* pfRow = m_apfLevels[uLevel] + static_cast<unsigned int>(y) * uLevelWidth;
        for (int x = x0; x <= x1; ++x)
        {
            fStoredMin = std::min(fStoredMin, pfRow[x]);
            fStoredMax = std::max(fStoredMax, pfRow[x]);
        }
    }
    // fStoredMin is the farthest depth over the rectangle. With 0.25 there (z 4) and the box's
    // nearest corner at z 5, 0.2 < 0.25 hides the box. A single uncovered texel makes the minimum
    // 0, and no box that gets this far is below that.
    if (fNearestDepth < fStoredMin)
        return false; // behind every occluder of its area
    if (!bPrecise)
        return true;
    if (iX1 - iX0 + 1 <= 2 || iY1 - iY0 + 1 <= 2)
        return true;
    // On a coarser level fStoredMax is the largest of the block minima, so it is never above the
    // true nearest occluder; at worst this answers visible too early.
    if (fFarthestDepth > fStoredMax)
        return true; // in front of every occluder of its area
    // One visible face is enough. The faces go to level 0 with the snapped corners, which are
    // filled in only for the precise test.
    for (unsigned char const(&raucFace)[4] : kaaucCuboidQuadIndices)
    {
        if (TestQuad(axCorners[raucFace[0]], axCorners[raucFace[1]], axCorners[raucFace[2]], axCorners[raucFace[3]], 0))
            return true;
    }
    return false;
}

bool Tolva_OcclusionMap::DebugRender(unsigned int uOpacity)
{
    if (!IsAllocated())
        return false;
    float const* pfLevel = m_apfLevels[0];
    float fNearest = 3.4e38f;
    double dSum = 0.0;
    unsigned int uCount = 0;
    for (unsigned int u = 0; u < GetWidth() * GetHeight(); ++u)
    {
        if (pfLevel[u] == 0.0f)
            continue;
        float const fDepth = 1.0f / pfLevel[u];
        fNearest = std::min(fNearest, fDepth);
        dSum += fDepth;
        ++uCount;
    }
    m_uDebugOpacity = std::min(uOpacity * 26u, 255u);
    if (uCount == 0)
        return false;
    float const fMean = static_cast<float>(dSum / uCount);
    m_fDebugOffset = fNearest;
    // The 3 keeps the divisor away from 0 when every drawn texel has the same depth. Nearest 2 and
    // mean 7 give 64 / 8 = 8.
    m_fDebugScale = 64.0f / (fMean - fNearest + 3.0f);
    return true;
}

// ---------------------------------------------------------------------------
// The mesh.

void Tolva_OcclusionMesh::Reset()
{
    delete[] m_pfVertices;
    delete[] m_puIndices;
    delete[] m_pucOutcodes;
    delete[] m_pfViewPositions;
    delete[] m_pxScreenVertices;
    m_pfVertices = nullptr;
    m_puIndices = nullptr;
    m_pucOutcodes = nullptr;
    m_pfViewPositions = nullptr;
    m_pxScreenVertices = nullptr;
    m_uVertexCount = 0;
    m_uIndexCount = 0;
}

bool Tolva_OcclusionMesh::Allocate(uint32_t uVertices, uint32_t uIndices)
{
    // Overwrites the pointers, so the old arrays must already be released, as Load does with
    // Reset.
    m_pfVertices = new (std::nothrow) float[4 * static_cast<size_t>(uVertices)];
    m_puIndices = new (std::nothrow) uint16_t[uIndices];
    m_pucOutcodes = new (std::nothrow) uint8_t[uVertices];
    m_pfViewPositions = new (std::nothrow) float[4 * static_cast<size_t>(uVertices)];
    m_pxScreenVertices = new (std::nothrow) Tolva_Occ_SSVertex[uVertices];
    if (!m_pfVertices || !m_puIndices || !m_pucOutcodes || !m_pfViewPositions || !m_pxScreenVertices)
    {
        Reset();
        return false;
    }
    m_uVertexCount = uVertices;
    m_uIndexCount = uIndices;
    return true;
}

bool Tolva_OcclusionMesh::Load(Tolva_Chunk_Stream& rxStream, int iVersion)
{
    using namespace Tolva_OcclusionMap_Local;
    Reset();
    Tolva_RecordReader xIn(rxStream);
    uint32_t uVertices = 0, uStoredIndices = 0;
    if (iVersion < 0)
        return Refuse("unknown version");
    if (!xIn.Read(uVertices) || !xIn.Read(uStoredIndices))
        return Refuse("counts cut short");
    if (uVertices > kuMaxVertices)
        return Refuse("more than 65,535 vertices");
    if (uStoredIndices >= kuMaxIndices)
        return Refuse("index count past 2^26");
    if (iVersion == 0 ? uStoredIndices % 3 != 0 : uStoredIndices % 4 != 0)
        return Refuse("index count is not whole primitives");
    // Checked before anything is allocated, each array alone and then both together. The limits
    // above keep the sum inside 32 bits: at most 12 * 65,535 + 4 * 2^26, about 269 million.
    if (!xIn.HasRoomFor(uVertices, 12) || !xIn.HasRoomFor(uStoredIndices, iVersion == 0 ? 4 : 2) ||
        !xIn.HasRoomFor(1, 12 * uVertices + (iVersion == 0 ? 4 : 2) * uStoredIndices))
        return Refuse("counts past the chunk");
    // Version 0 stores triangles; they are widened to the four-index form of the later versions,
    // so 6 stored indices become 8.
    uint32_t const uIndices = iVersion == 0 ? uStoredIndices / 3 * 4 : uStoredIndices;
    if (!Allocate(uVertices, uIndices))
        return Refuse("out of memory");
    for (uint32_t u = 0; u < uVertices; ++u)
    {
        float* pfVertex = m_pfVertices + 4 * u;
        if (!xIn.ReadBytes(pfVertex, 12))
            break;
        pfVertex[3] = 0.0f;
    }
    bool bIndicesOk = true;
    if (iVersion == 0)
    {
        for (uint32_t u = 0; u < uStoredIndices && xIn.IsOk(); ++u)
        {
            uint32_t uIndex = 0;
            xIn.Read(uIndex);
            // Tested in 32 bits, before the cast: 65,536 would become 0 and pass.
            bIndicesOk = bIndicesOk && uIndex < uVertices;
            // Stored index 4 is the second corner of triangle 1 and goes to 1 * 4 + 1 = 5; index 5
            // goes to 6 and closes the group with kuNoIndex at 7.
            m_puIndices[u / 3 * 4 + u % 3] = static_cast<uint16_t>(uIndex);
            if (u % 3 == 2)
                m_puIndices[u / 3 * 4 + 3] = kuNoIndex;
        }
    }
    else
    {
        for (uint32_t u = 0; u < uIndices && xIn.IsOk(); ++u)
        {
            xIn.Read(m_puIndices[u]);
            bIndicesOk = bIndicesOk && (m_puIndices[u] < uVertices || (u % 4 == 3 && m_puIndices[u] == kuNoIndex));
        }
    }
    if (!xIn.IsOk())
    {
        Reset();
        return Refuse("data cut short");
    }
    // Rendering uses the indices without a range test, so one bad index refuses the whole mesh.
    if (!bIndicesOk)
    {
        Reset();
        return Refuse("an index at or past the vertex count");
    }
    return true;
}

void Tolva_OcclusionMesh::Save(Tolva_Chunk_Stream& rxStream) const
{
    // Writes the four-index, 16-bit form even for a mesh read as version 0, so the data must be
    // loaded with a version above 0. The version itself is left to the caller.
    rxStream << m_uVertexCount << m_uIndexCount;
    for (uint32_t u = 0; u < m_uVertexCount; ++u)
        rxStream << m_pfVertices[4 * u] << m_pfVertices[4 * u + 1] << m_pfVertices[4 * u + 2];
    for (uint32_t u = 0; u < m_uIndexCount; ++u)
        rxStream << m_puIndices[u];
}

void Tolva_OcclusionMesh::TransformVertices(Tolva_OcclusionMap const& rxMap) const
{
    float const fWidth = static_cast<float>(Tolva_OcclusionMap::GetWidth());
    float const fHeight = static_cast<float>(Tolva_OcclusionMap::GetHeight());
    // Fills the mesh's own scratch arrays although the method is const, so one mesh cannot be
    // drawn into two maps at the same time.
    for (uint32_t u = 0; u < m_uVertexCount; ++u)
    {
        float* pfView = m_pfViewPositions + 4 * u;
        rxMap.ToView(m_pfVertices + 4 * u, pfView);
        if (!(pfView[2] >= Tolva_OcclusionMap::kfNearPlane))
        {
            // The screen vertex keeps whatever it held before, so code 1 must be tested before
            // that vertex is used. A NaN depth ends up here too.
            m_pucOutcodes[u] = 1;
            continue;
        }
        Tolva_Occ_SSVertex& rxScreen = m_pxScreenVertices[u];
        rxMap.ToScreen(pfView, rxScreen);
        // 2 is left, 4 right, 8 above and 16 below; x -5 with y -1 gives 2 | 8 = 10.
        m_pucOutcodes[u] = static_cast<uint8_t>((rxScreen.m_fX < 0.0f ? 2 : 0) | (rxScreen.m_fX > fWidth ? 4 : 0) |
                                                (rxScreen.m_fY < 0.0f ? 8 : 0) | (rxScreen.m_fY > fHeight ? 16 : 0));
    }
}

void Tolva_OcclusionMesh::RenderTriangle(Tolva_OcclusionMap& rxMap, uint16_t uA, uint16_t uB, uint16_t uC) const
{
    uint8_t const aucCodes[3] = {m_pucOutcodes[uA], m_pucOutcodes[uB], m_pucOutcodes[uC]};
    // A shared bit puts the whole triangle beyond one side: 2, 10 and 2 share 2. Codes 2, 4 and 8
    // share none, so that triangle goes on.
    if (aucCodes[0] & aucCodes[1] & aucCodes[2])
        return;
    if (!((aucCodes[0] | aucCodes[1] | aucCodes[2]) & 1))
    {
        rxMap.RenderTriangle(m_pxScreenVertices[uA], m_pxScreenVertices[uB], m_pxScreenVertices[uC]);
        return;
    }
    // Clipped against z = 0.3: the vertices in front and, on every edge
    // crossing the plane, the crossing point.
    uint16_t const auIndex[3] = {uA, uB, uC};
    Tolva_Occ_SSVertex axClipped[4];
    unsigned int uCount = 0;
    // One vertex behind gives 4 points and two give 3; three behind were dropped above. With only
    // A behind the order is crossing, B, C, crossing, an outline that splits into points 0 1 2 and
    // 0 2 3.
    for (unsigned int e = 0; e < 3; ++e)
    {
        unsigned int const uStart = auIndex[e], uEnd = auIndex[(e + 1) % 3];
        bool const bStartBehind = (aucCodes[e] & 1) != 0, bEndBehind = (aucCodes[(e + 1) % 3] & 1) != 0;
        if (!bStartBehind)
            axClipped[uCount++] = m_pxScreenVertices[uStart];
        if (bStartBehind != bEndBehind)
        {
            float const* pfS = m_pfViewPositions + 4 * uStart;
            float const* pfE = m_pfViewPositions + 4 * uEnd;
            // The ends lie on opposite sides of the plane, so the divisor is not 0; z 0.1 and 0.5
            // give t = 0.2 / 0.4 = 0.5. The new point's z is set to the plane itself, free of
            // rounding.
            float const t = (Tolva_OcclusionMap::kfNearPlane - pfS[2]) / (pfE[2] - pfS[2]);
            float const afPoint[4] = {pfS[0] + t * (pfE[0] - pfS[0]), pfS[1] + t * (pfE[1] - pfS[1]),
                                      Tolva_OcclusionMap::kfNearPlane, 1.0f};
            rxMap.ToScreen(afPoint, axClipped[uCount++]);
        }
    }
    if (uCount >= 3)
        rxMap.RenderTriangle(axClipped[0], axClipped[1], axClipped[2]);
    if (uCount == 4)
        rxMap.RenderTriangle(axClipped[0], axClipped[2], axClipped[3]);
}

void Tolva_OcclusionMesh::Render(Tolva_OcclusionMap& rxMap) const
{
    if (m_uVertexCount == 0 || m_uIndexCount == 0 || !rxMap.IsAllocated())
        return;
    TransformVertices(rxMap);
    for (uint32_t u = 0; u + 3 < m_uIndexCount; u += 4)
    {
        uint16_t const* puPrimitive = m_puIndices + u;
        RenderTriangle(rxMap, puPrimitive[0], puPrimitive[1], puPrimitive[2]);
        // The second half of a quad shares the edge between corners 2 and 0 and runs round the
        // same way as the first.
        if (puPrimitive[3] != kuNoIndex)
            RenderTriangle(rxMap, puPrimitive[2], puPrimitive[3], puPrimitive[0]);
    }
    // Done for each mesh, so boxes can be tested after any Render, at the price of one rebuild per
    // mesh.
    rxMap.FillHierarchicalData();
}
