#pragma once
// Test scenes for the instance system: the leaf boxes of a scene's
// instances and the "INST" body's tree record built over them.
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Maths/Tolva_StaticBVH_Creator.h"

#include <vector>

namespace tolva_test_instance_bvh
{
struct Boxes
{
    std::vector<Tolva_Bounding_Box> xBoxes;
    unsigned int GetItemCount() const { return static_cast<unsigned int>(xBoxes.size()); }
    Tolva_Bounding_Box GetItemBox(unsigned int u) const { return xBoxes[u]; }
};

// The tree over the boxes as the instance body stores it (version 2, node
// count, first leaf, the nodes).
inline void WriteBVH(Tolva_Chunk_Stream& rxOut, Boxes& rxBoxes)
{
    Tolva_StaticBVH xTree;
    if (!rxBoxes.xBoxes.empty())
        Tolva_StaticBVH_Creator xBuild(xTree, rxBoxes, false);
    rxOut << 2u << xTree.GetNodeCount() << xTree.GetFirstLeafNode();
    for (unsigned int u = 0; u < xTree.GetNodeCount(); ++u)
        rxOut.Write(sizeof(Tolva_QuadAABB), &xTree.GetNode(u));
}
} // namespace tolva_test_instance_bvh
