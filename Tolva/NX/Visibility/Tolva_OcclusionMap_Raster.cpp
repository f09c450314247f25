// The occlusion map's raster and triangle test, 4 pixels a step with the
// compiler's 4-lane vectors (one register on both vector units we build for).
#include "Tolva/Independent/Visibility/Tolva_OcclusionMap.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace Tolva_OcclusionMap_Raster_Local
{
namespace
{
typedef float V4F __attribute__((vector_size(16)));
typedef int32_t V4I __attribute__((vector_size(16)));

struct Setup
{
    // Edge e at (x, y): A_e (x - x_e) + B_e (y - y_e).
    float afA[3], afB[3], afX[3], afY[3];
    float afDepth[3];
    float fInverseArea;
    int iX0, iX1, iY0, iY1;
};

V4F Splat(float f)
{
    return V4F{f, f, f, f};
}

// False when the bounds within the level are empty.
bool Prepare(Tolva_Occ_SSVertex const& rx0, Tolva_Occ_SSVertex const& rx1, Tolva_Occ_SSVertex const& rx2,
             int iWidth, int iHeight, Setup& rxOut)
{
    int const iMinX = std::min(std::min(rx0.m_iX, rx1.m_iX), rx2.m_iX);
    int const iMaxX = std::max(std::max(rx0.m_iX, rx1.m_iX), rx2.m_iX);
    int const iMinY = std::min(std::min(rx0.m_iY, rx1.m_iY), rx2.m_iY);
    int const iMaxY = std::max(std::max(rx0.m_iY, rx1.m_iY), rx2.m_iY);
    rxOut.iX0 = std::max(iMinX, 0) & ~3;
    rxOut.iX1 = static_cast<int>(std::min<int64_t>(static_cast<int64_t>(iMaxX) + 3, iWidth - 1)) & ~3;
    rxOut.iY0 = std::max(iMinY, 0);
    rxOut.iY1 = std::min(iMaxY, iHeight - 1);
    if (rxOut.iX0 > rxOut.iX1 || rxOut.iY0 > rxOut.iY1)
        return false;
    Tolva_Occ_SSVertex const* apxV[3] = {&rx0, &rx1, &rx2};
    // Edge 0 is 0 -> 1 (weights vertex 2), edge 1 is 1 -> 2 (vertex 0),
    // edge 2 is 2 -> 0 (vertex 1).
    for (unsigned int e = 0; e < 3; ++e)
    {
        Tolva_Occ_SSVertex const& rxS = *apxV[e];
        Tolva_Occ_SSVertex const& rxE = *apxV[(e + 1) % 3];
        rxOut.afA[e] = rxE.m_fY - rxS.m_fY;
        rxOut.afB[e] = rxS.m_fX - rxE.m_fX;
        rxOut.afX[e] = rxS.m_fX;
        rxOut.afY[e] = rxS.m_fY;
        rxOut.afDepth[e] = apxV[(e + 2) % 3]->m_fInverseDepth;
    }
    // The three edge values sum to the same at every pixel: their value at
    // vertex 0 (where only edge 1 is non-zero).
    float const fArea = rxOut.afA[1] * (rx0.m_fX - rx1.m_fX) + rxOut.afB[1] * (rx0.m_fY - rx1.m_fY);
    rxOut.fInverseArea = 1.0f / fArea;
    return true;
}

// Covered lanes (all three edges non-negative, -0 counting as negative) and
// the inverse depth at each lane.
V4I Evaluate(Setup const& rxS, V4F const& xX, float fY, V4F& rxDepth)
{
    V4F aE[3];
    for (unsigned int e = 0; e < 3; ++e)
        aE[e] = Splat(rxS.afA[e]) * (xX - Splat(rxS.afX[e])) + Splat(rxS.afB[e] * (fY - rxS.afY[e]));
    rxDepth = (aE[1] * Splat(rxS.afDepth[1]) + aE[2] * Splat(rxS.afDepth[2]) + aE[0] * Splat(rxS.afDepth[0])) *
              Splat(rxS.fInverseArea);
    V4I const xSigns = std::bit_cast<V4I>(aE[0]) | std::bit_cast<V4I>(aE[1]) | std::bit_cast<V4I>(aE[2]);
    return xSigns >= V4I{0, 0, 0, 0};
}
}  // namespace
} // namespace Tolva_OcclusionMap_Raster_Local

void Tolva_OcclusionMap::Platform_RenderTriangle(Tolva_Occ_SSVertex const& rx0, Tolva_Occ_SSVertex const& rx1,
                                                 Tolva_Occ_SSVertex const& rx2)
{
    using namespace Tolva_OcclusionMap_Raster_Local;
    if (!IsAllocated())
        return;
    // One winding only, in whole pixels (in doubles: exact for the clamped positions, and no overflow for any whole positions a caller gives).
    auto diff = [](int32_t a, int32_t b) { return static_cast<double>(static_cast<int64_t>(a) - b); };
    double const iLeft = diff(rx2.m_iY, rx1.m_iY) * diff(rx1.m_iX, rx0.m_iX);
    double const iRight = diff(rx1.m_iY, rx0.m_iY) * diff(rx2.m_iX, rx1.m_iX);
    if (!(iLeft < iRight))
        return;
    Setup xS;
    if (!Prepare(rx0, rx1, rx2, static_cast<int>(GetWidth()), static_cast<int>(GetHeight()), xS))
        return;
    float* pfLevel = m_apfLevels[0];
    V4F const xLanes{0.0f, 1.0f, 2.0f, 3.0f};
    for (int y = xS.iY0; y <= xS.iY1; ++y)
    {
        float* pfRow = pfLevel + y * static_cast<int>(GetWidth());
        for (int x = xS.iX0; x <= xS.iX1; x += 4)
        {
            V4F xDepth;
            V4I const xCovered = Evaluate(xS, Splat(static_cast<float>(x)) + xLanes, static_cast<float>(y), xDepth);
            V4F xStored;
            std::memcpy(&xStored, pfRow + x, sizeof xStored);
            V4I const xTake = xCovered & (xDepth > xStored);
            V4I const xResult = (xTake & std::bit_cast<V4I>(xDepth)) | (~xTake & std::bit_cast<V4I>(xStored));
            std::memcpy(pfRow + x, &xResult, sizeof xResult);
        }
    }
    m_bEmpty = false;
}

bool Tolva_OcclusionMap::Platform_TestTriangle(Tolva_Occ_SSVertex const& rx0, Tolva_Occ_SSVertex const& rx1,
                                               Tolva_Occ_SSVertex const& rx2, unsigned int uLevel) const
{
    using namespace Tolva_OcclusionMap_Raster_Local;
    if (!IsAllocated() || uLevel >= kuLevels)
        return false;
    // Back faces and degenerate triangles are not visible.
    if ((rx1.m_fX - rx0.m_fX) * (rx2.m_fY - rx1.m_fY) >= (rx2.m_fX - rx1.m_fX) * (rx1.m_fY - rx0.m_fY))
        return false;
    int const iWidth = static_cast<int>(GetLevelWidth(uLevel));
    Setup xS;
    if (!Prepare(rx0, rx1, rx2, iWidth, static_cast<int>(GetLevelHeight(uLevel)), xS))
        return false;
    float const* pfLevel = m_apfLevels[uLevel];
    V4F const xLanes{0.0f, 1.0f, 2.0f, 3.0f};
    for (int y = xS.iY0; y <= xS.iY1; ++y)
    {
        float const* pfRow = pfLevel + y * iWidth;
        V4I xAny{0, 0, 0, 0};
        for (int x = xS.iX0; x <= xS.iX1; x += 4)
        {
            V4F xDepth;
            V4I const xCovered = Evaluate(xS, Splat(static_cast<float>(x)) + xLanes, static_cast<float>(y), xDepth);
            V4F xStored;
            std::memcpy(&xStored, pfRow + x, sizeof xStored);
            xAny |= xCovered & (xDepth > xStored);
        }
        if (xAny[0] | xAny[1] | xAny[2] | xAny[3])
            return true;
    }
    return false;
}
