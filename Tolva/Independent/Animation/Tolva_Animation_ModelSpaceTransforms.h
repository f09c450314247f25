#pragma once
// Tolva_Animation_ModelSpaceTransforms: an animation's current pose: its root
// (world) transform and one model-space transform per bone in skeleton
// order. A transform is three axis rows and a position row (row vectors:
// p' = p.x * row 0 + p.y * row 1 + p.z * row 2 + row 3).
//
// Threads: written by the animation's update, read by render code afterwards.
#include <vector>

class Tolva_Animation;

struct Tolva_Animation_Transform
{
    float m_aafRows[4][3] = {{1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 0.0f}};
};

class Tolva_Animation_ModelSpaceTransforms
{
public:
    static constexpr unsigned int kuFloatsPerBone = 12;

    // Twelve floats per bone of the animation's skin, each bone as three rows
    // of four (row i holds element i of the transform's four rows, so the
    // translation is the fourth float of each row): its model-space transform
    // after the skin's inverse rest pose. Bones without a transform here take
    // the identity pose. Nothing without a skin.
    static void FillRenderBoneData(float* pfOut, Tolva_Animation const& rxAnimation, bool bDamageMap);
    // A transform in the same three-row form.
    static void WriteRows(Tolva_Animation_Transform const& rxTransform, float* pfOut);

    Tolva_Animation_Transform m_xRoot;
    std::vector<Tolva_Animation_Transform> m_axBones;
};
