#pragma once
// The physics benches' scene: a square pyramid of 1,240 unit boxes (15
// layers, 15 x 15 at the bottom, faces touching), its top towards -y (up).
#include "Tolva/Independent/Core/Tolva_Vector.h"

#include <vector>

namespace bench_BoxPyramid
{
constexpr int kiLayers = 15;   // 15^2 + 14^2 + ... + 1 = 1,240 boxes
constexpr float kfHalf = 0.5f;

inline std::vector<Tolva_Vector_3> Centres()
{
    std::vector<Tolva_Vector_3> xCentres;
    for (int iLayer = 0; iLayer < kiLayers; ++iLayer)
    {
        const int iSide = kiLayers - iLayer;
        const float fOffset = -0.5f * static_cast<float>(iSide - 1);
        for (int iX = 0; iX < iSide; ++iX)
            for (int iZ = 0; iZ < iSide; ++iZ)
                xCentres.emplace_back(fOffset + static_cast<float>(iX), -static_cast<float>(iLayer),
                                      fOffset + static_cast<float>(iZ));
    }
    return xCentres;
}
} // namespace bench_BoxPyramid
