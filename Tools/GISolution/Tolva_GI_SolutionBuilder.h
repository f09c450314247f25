#pragma once
// Tolva_GI_SolutionBuilder: lays baked lighting samples out as the implicit
// k-d tree the irradiance solution searches ("GISN" nodes): entry 0 unused,
// node 1 the root, the children of node i at 2i and 2i + 1 in a complete
// tree; each subtree's root is its median on the axis of its depth (x, y, z
// in turn), stored in the two low bits of the node's y coordinate.
//
//   std::vector<Tolva_GI_SampleNode> axNodes = Tolva_GI_SolutionBuilder::Build(axSamples);
//
// The axis bits move y by up to three units in the last place: samples
// closer than that on y may end up on the wrong side of a split.
//
// Threads: values only.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "Tolva/Independent/Rendering/Tolva_GI_Solution_Handler.h"

namespace Tolva_GI_SolutionBuilder
{
// The left subtree's size in a complete binary tree of uCount nodes.
inline size_t LeftSubtreeSize(size_t uCount)
{
    if (uCount <= 1)
        return 0;
    size_t uLevels = 0; // full levels below the root
    while ((size_t{2} << (uLevels + 1)) - 1 <= uCount)
        ++uLevels;
    size_t const uFull = (size_t{2} << uLevels) - 1; // nodes in the full levels, root included
    size_t const uLast = uCount - uFull;             // nodes on the partial last level
    size_t const uLeftRoom = size_t{1} << uLevels;   // the left half of that level
    return (uFull - 1) / 2 + std::min(uLast, uLeftRoom);
}

inline void Place(std::vector<Tolva_GI_SampleNode>& rxNodes, std::vector<Tolva_GI_SampleNode>& rxSamples,
                  size_t uBegin, size_t uEnd, size_t uIndex, unsigned int uDepth)
{
    if (uBegin == uEnd)
        return;
    size_t const uLeft = LeftSubtreeSize(uEnd - uBegin);
    unsigned int const uAxis = uDepth % 3;
    auto const itBegin = rxSamples.begin() + static_cast<std::ptrdiff_t>(uBegin);
    std::nth_element(itBegin, itBegin + static_cast<std::ptrdiff_t>(uLeft),
                     rxSamples.begin() + static_cast<std::ptrdiff_t>(uEnd),
                     [uAxis](Tolva_GI_SampleNode const& a, Tolva_GI_SampleNode const& b) {
                         return a.m_afPosition[uAxis] < b.m_afPosition[uAxis];
                     });
    Tolva_GI_SampleNode xNode = rxSamples[uBegin + uLeft];
    uint32_t uBits = 0;
    std::memcpy(&uBits, &xNode.m_afPosition[1], sizeof uBits);
    uBits = (uBits & ~3u) | uAxis;
    std::memcpy(&xNode.m_afPosition[1], &uBits, sizeof uBits);
    rxNodes[uIndex] = xNode;
    Place(rxNodes, rxSamples, uBegin, uBegin + uLeft, 2 * uIndex, uDepth + 1);
    Place(rxNodes, rxSamples, uBegin + uLeft + 1, uEnd, 2 * uIndex + 1, uDepth + 1);
}

// The samples as nodes, entry 0 zero (count + 1 entries; none for none).
inline std::vector<Tolva_GI_SampleNode> Build(std::vector<Tolva_GI_SampleNode> axSamples)
{
    if (axSamples.empty())
        return {};
    std::vector<Tolva_GI_SampleNode> axNodes(axSamples.size() + 1, Tolva_GI_SampleNode{});
    Place(axNodes, axSamples, 0, axSamples.size(), 1, 0);
    return axNodes;
}
}  // namespace Tolva_GI_SolutionBuilder
