#pragma once
// Skinned models of the sample content: a skeleton's chunks ("HSKN" and
// "HSKE" through the engine's hierarchy writers, with the collision box its
// bodies take) and its renderer skin record (resource entry kind 1, version
// 6) under the same name, so that an animation of the skeleton finds its
// mesh by the name's hash.
//
// Stored vertex (40 bytes; the device keeps 32, dropping bytes 8 to 15):
//   0  i16 x 4   position, snorm, times the first unpack vector plus the
//                second (w 1: the vertex is a point)
//   8  8 bytes   kept on the host only (zero here)
//   16 i8 x 4    normal, snorm (w 0)
//   20 f32 x 2   texture coordinates
//   28 u8 x 4    bone indices
//   32 u8 x 4    bone weights, unorm (they sum to 255)
//   36 u32       tint, the engine's 0xAARRGGBB colour word
// The renderer data file's skin layout reads the device's 32 bytes this way.
//
// Threads: the builder's main thread.
#include <cstdint>
#include <vector>

class Tolva_Chunk_Stream;

namespace Tamber4_SkinSamples
{
struct Bone
{
    int iParent = -1;            // an earlier bone, or -1 for the root
    float afPosition[3] = {};    // rest position relative to the parent
};

struct Vertex
{
    float afPosition[3] = {};    // model space
    float afNormal[3] = {};
    float afUV[2] = {};
    uint8_t aucBones[4] = {};
    uint8_t aucWeights[4] = {255, 0, 0, 0};
    uint32_t uTint = 0xFFFFFFFFu;
};

// A marker point (what carried objects hang on): on a bone, at a place
// relative to the bone's rest place, turned as the bone.
struct Marker
{
    char const* szName = nullptr;
    int iBone = 0;
    float afPosition[3] = {};
};

struct Strip
{
    uint32_t uMaterial = 0;
    uint32_t uIndexCount = 0;    // taken from the index list in order
};

struct Model
{
    char const* szName = nullptr;
    std::vector<Bone> axBones;
    std::vector<Marker> axMarkers;   // written as "HMPT" when there are any
    float afCollisionMin[3] = {};   // the box the model's bodies collide as
    float afCollisionMax[3] = {};
    float fDrawDistance = 200.0f;
    std::vector<Vertex> axVertices;
    std::vector<uint16_t> ausIndices;
    std::vector<Strip> axStrips;
};

// Writes the skeleton's chunks (with its markers) and the skin record.
void Write(Tolva_Chunk_Stream& out, Model const& rxModel);

// Adds a box from min to max skinned wholly to one bone, each face its own
// four vertices (texture corners 0 to 1) in the tint; the caller adds the
// strips that draw it.
void AddBox(Model& rxModel, float const (&afMin)[3], float const (&afMax)[3], uint8_t ucBone, uint32_t uTint);

// A box of one bone from min to max, one strip of the material, each face
// its own four vertices (texture corners 0 to 1) in the tint; the collision
// box is the box.
Model MakeBox(char const* szName, float const (&afMin)[3], float const (&afMax)[3], uint32_t uMaterial, uint32_t uTint);
} // namespace Tamber4_SkinSamples
