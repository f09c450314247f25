// The environment mesh: loading and emptying.
#include "Tolva/Independent/Core/Maths/Tolva_StaticBVH.h"
#include "Tolva/Independent/Core/Maths/Tolva_StaticBVH_Creator.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Environment.h"

#include <algorithm>

namespace Tolva_Physics_Environment_Mesh_Local
{
namespace
{
// The polygons' boxes, for building a tree.
struct PolyBoxes
{
    unsigned int GetItemCount() const { return Tolva_Physics_Environment::s_uTotalNumberOfPolys; }
    Tolva_Bounding_Box GetItemBox(unsigned int uItem) const
    {
        Tolva_Physics_Environment::Poly const& rxPoly = Tolva_Physics_Environment::s_xPolys[uItem];
        // The box starts inside out, so the first valid vertex sets both ends on each axis. A
        // polygon with no valid vertex keeps the inside-out box.
        float afMin[3] = {1e30f, 1e30f, 1e30f}, afMax[3] = {-1e30f, -1e30f, -1e30f};
        for (unsigned int u = 0; u < (rxPoly.IsTriangle() ? 3u : 4u); ++u)
        {
            if (rxPoly.GetVertexIndex(u) >= Tolva_Physics_Environment::s_uTotalNumberOfVertices)
                continue; // only a damaged mesh names one
            float const* pf = &Tolva_Physics_Environment::s_xVertices[static_cast<size_t>(rxPoly.GetVertexIndex(u)) * 3];
            for (unsigned int a = 0; a < 3; ++a)
            {
                afMin[a] = std::min(afMin[a], pf[a]);
                afMax[a] = std::max(afMax[a], pf[a]);
            }
        }
        // The constructor takes the minimum and maximum of one axis after the other, not the three
        // minimums first.
        return Tolva_Bounding_Box(afMin[0], afMax[0], afMin[1], afMax[1], afMin[2], afMax[2]);
    }
};
} // namespace
} // namespace Tolva_Physics_Environment_Mesh_Local

void Tolva_Physics_Environment::BuildPolyBVH(Tolva_StaticBVH& rxTree)
{
    Tolva_Physics_Environment_Mesh_Local::PolyBoxes xBoxes;
    Tolva_StaticBVH_Creator xBuild(rxTree, xBoxes, false);
}

// ReadFromChunkStream copies polygon records straight into this type, so a change of size would
// shift every record after the first.
static_assert(sizeof(Tolva_Physics_Environment::Poly) == 16, "a polygon is stored as its 16 bytes");

// The counts and arrays change together: one record and one edge flag byte per polygon, and three
// floats per vertex. Code elsewhere checks indices against the counts, not the array sizes.
unsigned int Tolva_Physics_Environment::s_uTotalNumberOfPolys = 0;
std::vector<Tolva_Physics_Environment::Poly> Tolva_Physics_Environment::s_xPolys;
std::vector<uint8_t> Tolva_Physics_Environment::s_xEdgeFlags;
unsigned int Tolva_Physics_Environment::s_uTotalNumberOfVertices = 0;
std::vector<float> Tolva_Physics_Environment::s_xVertices;

Tolva_StaticBVH& Tolva_Physics_Environment::GetPolyBVH()
{
    static Tolva_StaticBVH s_xPolyBVH;
    return s_xPolyBVH;
}

void Tolva_Physics_Environment::Reset()
{
    s_xPolys.clear();
    s_xEdgeFlags.clear();
    s_xVertices.clear();
    s_uTotalNumberOfPolys = s_uTotalNumberOfVertices = 0;
    GetPolyBVH().Reset();
}

bool Tolva_Physics_Environment::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, int iVersion)
{
    // Another version is turned down before anything is read, and without a console message.
    if (iVersion != kiChunkVersion)
        return false;
    auto fnRefuse = [](char const* szWhy) {
        Tolva_CommandConsole::Printf("Environment mesh: %s; the mesh is unchanged", szWhy);
        return false;
    };
    // Everything is read into locals and swapped in at the end, so a refusal at any step leaves
    // the loaded mesh whole.
    unsigned int uPolys = 0, uVertices = 0;
    std::vector<Poly> xPolys;
    std::vector<uint8_t> xEdgeFlags;
    std::vector<float> xVertices;
    {
        // The two counts must also fit together: with 100 bytes left, 4 polygons (68) and 5
        // vertices (60) each fit alone, but not as 128. The sum is made in 64 bits so that large
        // counts cannot wrap round.
        Tolva_RecordReader xIn(rxStream);
        // Each polygon takes 17 bytes (record and edge flags), each vertex 12.
        if (!xIn.Read(uPolys) || !xIn.Read(uVertices) || !xIn.HasRoomFor(uPolys, 17) || !xIn.HasRoomFor(uVertices, 12) ||
            static_cast<unsigned long long>(uPolys) * 17 + static_cast<unsigned long long>(uVertices) * 12 > xIn.GetRemaining())
            return fnRefuse("the counts do not fit the chunk");
        xPolys.resize(uPolys);
        xEdgeFlags.resize(uPolys);
        xVertices.resize(static_cast<size_t>(uVertices) * 3);
        if (!xIn.ReadBytes(xPolys.data(), uPolys * 16) || !xIn.ReadBytes(xEdgeFlags.data(), uPolys) ||
            !xIn.ReadBytes(xVertices.data(), uVertices * 12))
            return fnRefuse("cut short");
    }
    // The hash callback may be unset. When it reports this one mission, surface flags holding
    // 0x2000 gain 0x10 as well, so 0x2000 becomes 0x2010.
    if (s_pfnGetBaseMissionHash && s_pfnGetBaseMissionHash() == kuFlagFixMissionHash)
        for (Poly& rxPoly : xPolys)
            if (rxPoly.m_usSurfaceFlags & 0x2000u)
                rxPoly.m_usSurfaceFlags = static_cast<uint16_t>(rxPoly.m_usSurfaceFlags | 0x10u);
    // The fourth index of a triangle is exempt, since a triangle uses only three. Later code can
    // then index the vertices without checking again.
    for (Poly const& rxPoly : xPolys)
        for (unsigned int u = 0; u < 4; ++u)
            if (rxPoly.GetVertexIndex(u) >= uVertices && !(u == 3 && rxPoly.IsTriangle()))
                return fnRefuse("a polygon names a vertex beyond the last");
    // The tree follows the arrays in the same stream, so it can only be read after them.
    Tolva_StaticBVH xTree;
    if (!xTree.ReadFromChunkStream(rxStream))
        return fnRefuse("the polygon tree is damaged");
    // The end is one past the highest item: with 10 polygons an end of 10 passes and 11 is
    // refused.
    if (xTree.GetItemEnd() > uPolys)
        return fnRefuse("the polygon tree names a polygon beyond the last");
    // Nothing can be refused from here on. The swaps hand the old arrays to the locals, which free
    // them on return.
    s_xPolys.swap(xPolys);
    s_xEdgeFlags.swap(xEdgeFlags);
    s_xVertices.swap(xVertices);
    s_uTotalNumberOfPolys = uPolys;
    s_uTotalNumberOfVertices = uVertices;
    GetPolyBVH() = xTree;
    return true;
}
