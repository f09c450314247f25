/*
 * Turns a simple model description into the engine's skinned-model data, and builds box-shaped
 * models to feed it. The skeleton goes out first, as a run of hierarchy chunks with bounds and
 * markers, then the renderer's record with the vertices and indices; both carry the model's name.
 * The vertex data is written field by field, so the order and width of each value are the format.
 * Boxes are appended to a model, while the strips that draw them are added by whoever calls.
 */
#include "Tools/ContentBuilder/tamber4_skin_samples.h"

#include "Tolva/Independent/Animation/Tolva_Hierarchy_Skin.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Hierarchy.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_ResourceFile.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_String.h"

#include <algorithm>
#include <cmath>

namespace Tamber4_SkinSamples
{
namespace
{
constexpr uint32_t kuSkinRecordKind = 1;
constexpr uint32_t kuSkinRecordVersion = 6;

int16_t Snorm16(float f) { return static_cast<int16_t>(std::lround(std::clamp(f, -1.0f, 1.0f) * 32767.0f)); }
int8_t Snorm8(float f) { return static_cast<int8_t>(std::lround(std::clamp(f, -1.0f, 1.0f) * 127.0f)); }

void WriteSkeleton(Tolva_Chunk_Stream& out, Model const& rxModel)
{
    int const iBones = static_cast<int>(rxModel.axBones.size());
    Tolva_Hierarchy_Skin xSkin;
    // Initialise is told the bone count before the parent and rest-pose arrays are filled by
    // index.
    xSkin.Initialise(0, iBones);
    for (int i = 0; i < iBones; ++i)
    {
        Bone const& rxBone = rxModel.axBones[static_cast<size_t>(i)];
        xSkin.m_piParents[i] = rxBone.iParent;
        // Bones have a position only; (0, 0, 0, 1) is the quaternion for no rotation.
        xSkin.m_pxRestPose[i] = {{rxBone.afPosition[0], rxBone.afPosition[1], rxBone.afPosition[2]}, {0, 0, 0, 1}};
    }
    xSkin.m_fDrawDistance = rxModel.fDrawDistance;
    float const* const pfMin = rxModel.afCollisionMin;
    float const* const pfMax = rxModel.afCollisionMax;
    Tolva_Bounding_Box const xBox(pfMin[0], pfMax[0], pfMin[1], pfMax[1], pfMin[2], pfMax[2]);
    xSkin.SetCollisionBB(xBox);
    // The whole model as the root bone's box (bit 0 of its word: the box
    // counts), which the skin's bounds and so culling and line of sight use;
    // the chunk holds a box per bone, so the other bones carry one that does
    // not count.
    auto* const pxBoxes = new Tolva_Hierarchy_BoneBox[static_cast<size_t>(iBones)];
    for (int i = 0; i < iBones; ++i)
        pxBoxes[i] = {xBox, i == 0 ? 1u : 0u};
    xSkin.SetBoneBoxes(pxBoxes, iBones);
    Tolva_Chunk_Hierarchy_Skin::Create(out, rxModel.szName, xSkin);
    Tolva_Chunk_Hierarchy_SectionBBs::Create(out, rxModel.szName, xSkin);
    // A model without markers gets no marker chunk at all, rather than an empty one.
    if (!rxModel.axMarkers.empty())
    {
        int const iMarkers = static_cast<int>(rxModel.axMarkers.size());
        auto* const pxMarkers = new Tolva_Hierarchy_Marker[static_cast<size_t>(iMarkers)];
        std::vector<char const*> apszNames;
        for (int i = 0; i < iMarkers; ++i)
        {
            Marker const& rxMarker = rxModel.axMarkers[static_cast<size_t>(i)];
            pxMarkers[i] = {{rxMarker.afPosition[0], rxMarker.afPosition[1], rxMarker.afPosition[2]},
                            {1, 0, 0, 0, 1, 0, 0, 0, 1},
                            static_cast<unsigned int>(rxMarker.iBone),
                            Tolva_GetHashID(rxMarker.szName)};
            // Names run parallel to pxMarkers, index for index, because a marker itself keeps only
            // the hash. They are borrowed pointers, so the model's strings must live until the
            // chunk is written.
            apszNames.push_back(rxMarker.szName);
        }
        xSkin.SetMarkers(pxMarkers, iMarkers);
        Tolva_Chunk_Hierarchy_MarkerPoints::Create(out, rxModel.szName, xSkin, apszNames.data());
    }
    Tolva_Chunk_Hierarchy_Skin_End::Create(out, Tolva_GetHashID(rxModel.szName));
}

void WriteSkinRecord(Tolva_Chunk_Stream& out, Model const& rxModel)
{
    // The positions as snorm fractions of the largest coordinate.
    float fScale = 0.0f;
    // One scale serves all three axes. For a box from (-0.5, 0, -0.5) to (0.5, 2, 0.5) it is 2, so
    // x = 0.5 becomes 0.25 and is stored as 8192.
    for (Vertex const& rxVertex : rxModel.axVertices)
        for (float f : rxVertex.afPosition)
            fScale = std::max(fScale, std::fabs(f));
    // With no vertices, or all of them at the origin, the largest coordinate is 0; 1 stands in so
    // that the division below stays defined.
    fScale = fScale > 0.0f ? fScale : 1.0f;
    out.WriteResourceChunk_Start(Tolva_Chunk_ResourceFile::RESOURCE_RENDERER, kuSkinRecordKind, kuSkinRecordVersion, 0,
                                 Tolva_String(rxModel.szName));
    // The counts come ahead of the arrays they measure and are cast to 32 bits, since size_t may
    // be wider.
    out << static_cast<uint32_t>(rxModel.axStrips.size()) << static_cast<uint32_t>(rxModel.axVertices.size())
        << static_cast<uint32_t>(rxModel.ausIndices.size()) << 0u << 0u;   // unused word, no trailing blocks
    for (Strip const& rxStrip : rxModel.axStrips)
        out << rxStrip.uMaterial << 0u << rxStrip.uIndexCount << -1 << 0u << 0u;   // no second material, always shown
    // Equal scales and a zero offset undo the division: 8192 / 32767 * 2 gives back about 0.5.
    out << fScale << fScale << fScale << 0.0f << 0.0f << 0.0f;
    for (Vertex const& rxVertex : rxModel.axVertices)
    {
        for (float f : rxVertex.afPosition)
            out << Snorm16(f / fScale);
        // The fourth component is 1 in snorm form. The cast matters, as a bare 32767 is an int and
        // would not select the 16-bit write.
        out << static_cast<int16_t>(32767);
        out << 0u << 0u;
        for (float f : rxVertex.afNormal)
            out << Snorm8(f);
        // A fourth byte brings the normal to 4 bytes.
        out << static_cast<int8_t>(0);
        out << rxVertex.afUV[0] << rxVertex.afUV[1];
        for (uint8_t uc : rxVertex.aucBones)
            out << uc;
        for (uint8_t uc : rxVertex.aucWeights)
            out << uc;
        out << rxVertex.uTint;
    }
    for (uint16_t us : rxModel.ausIndices)
        out << us;
    out.WriteResourceChunk_End();
}
} // namespace

void Write(Tolva_Chunk_Stream& out, Model const& rxModel)
{
    WriteSkeleton(out, rxModel);
    WriteSkinRecord(out, rxModel);
}

// Appends 24 vertices and 36 indices, four and six to a face, so that each face has its own normal
// and texture corners. Existing geometry stays, but no strip is added or lengthened. Indices are
// 16-bit, so a model must keep within 65536 vertices: 2730 boxes make 65520.
void AddBox(Model& rxModel, float const (&afMin)[3], float const (&afMax)[3], uint8_t ucBone, uint32_t uTint)
{
    // Each face: its axis, its side, and the two axes across it.
    for (int iAxis = 0; iAxis < 3; ++iAxis)
        for (int iSide = 0; iSide < 2; ++iSide)
        {
            // The other two axes follow in cyclic order: for axis 1, a is 2 and b is 0.
            int const a = (iAxis + 1) % 3, b = (iAxis + 2) % 3;
            // Taken before the face's vertices are pushed. The second face starts at 4, so its
            // indices are 4, 5, 6, 4, 6, 7.
            uint16_t const usFirst = static_cast<uint16_t>(rxModel.axVertices.size());
            for (int c = 0; c < 4; ++c)
            {
                // The corners run round the edge: (0,0), (1,0), (1,1), (0,1). Triangles 0-1-2 and
                // 0-2-3 then share the diagonal and cover the face.
                int const iU = c == 1 || c == 2 ? 1 : 0, iV = c >= 2 ? 1 : 0;
                Vertex xVertex;
                xVertex.afPosition[iAxis] = iSide ? afMax[iAxis] : afMin[iAxis];
                xVertex.afPosition[a] = iU ? afMax[a] : afMin[a];
                xVertex.afPosition[b] = iV ? afMax[b] : afMin[b];
                xVertex.afNormal[iAxis] = iSide ? 1.0f : -1.0f;
                xVertex.afUV[0] = static_cast<float>(iU);
                xVertex.afUV[1] = static_cast<float>(iV);
                xVertex.aucBones[0] = ucBone;
                xVertex.uTint = uTint;
                rxModel.axVertices.push_back(xVertex);
            }
            // The skin pipelines cull nothing: the winding does not matter.
            for (uint16_t us : {0, 1, 2, 0, 2, 3})
                rxModel.ausIndices.push_back(static_cast<uint16_t>(usFirst + us));
        }
}

Model MakeBox(char const* szName, float const (&afMin)[3], float const (&afMax)[3], uint32_t uMaterial, uint32_t uTint)
{
    Model xModel;
    xModel.szName = szName;
    // The single bone has index 0, the one AddBox is given below and the one whose bounds count in
    // WriteSkeleton.
    xModel.axBones.push_back(Bone{});
    for (int k = 0; k < 3; ++k)
    {
        xModel.afCollisionMin[k] = afMin[k];
        xModel.afCollisionMax[k] = afMax[k];
    }
    AddBox(xModel, afMin, afMax, 0, uTint);
    // Added after AddBox so that the strip's count covers the indices just made, 36 for one box.
    xModel.axStrips.push_back({uMaterial, static_cast<uint32_t>(xModel.ausIndices.size())});
    return xModel;
}
} // namespace Tamber4_SkinSamples
