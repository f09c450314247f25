#pragma once
// Tolva_Animation_ModelSpaceTransforms: an animation's current pose as
// matrices.
//
// Row form (what render code and the instance's queries read today): the
// root (world) transform and one model-space transform per bone in skeleton
// order, each three axis rows and a position row (row vectors: p' = p.x *
// row 0 + p.y * row 1 + p.z * row 2 + row 3).
//
// Matrix form (from the tween store): the base transform placing the root
// bone in the world (the instance's world transform times bone 0's data, or
// bone 0's data alone when the store holds world transforms), its inverse,
// and one matrix per bone relative to the root bone (matrix 0 is the
// identity), in one 16-byte-aligned block that only grows. Matrices are 4x4,
// row-major, acting on column vectors (translation in the fourth column).
// Render bone data are 12 floats a bone: the first three rows of bone matrix
// x the skin's inverse rest pose (the bone matrix alone for a skin not
// skinned in model space); with damage the eleventh float becomes 1 - the
// bone's damage.
//
// Threads: written by the animation's update, read by render code afterwards.
#include <cstdint>
#include <vector>

class Tolva_Animation;
class Tolva_Hierarchy_Skin;
class Tolva_Hierarchy_Tween;
class Tolva_Matrix_3x3;
class Tolva_Vector_3;

struct Tolva_Animation_Transform
{
    float m_aafRows[4][3] = {{1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 0.0f}};
};

struct alignas(16) Tolva_Animation_Matrix4
{
    float m_af[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
};

class Tolva_Animation_ModelSpaceTransforms
{
public:
    static constexpr unsigned int kuFloatsPerBone = 12;

    Tolva_Animation_ModelSpaceTransforms() = default;
    // Both base matrices and the bone matrices, in new storage of the
    // source's capacity; the update counter starts at 0.
    Tolva_Animation_ModelSpaceTransforms(Tolva_Animation_ModelSpaceTransforms const& rxOther);
    Tolva_Animation_ModelSpaceTransforms& operator=(Tolva_Animation_ModelSpaceTransforms const& rxOther);
    ~Tolva_Animation_ModelSpaceTransforms();

    // Twelve floats per bone of the animation's skin, each bone as three rows
    // of four (row i holds element i of the transform's four rows, so the
    // translation is the fourth float of each row): its model-space transform
    // after the skin's inverse rest pose. Bones without a transform here take
    // the identity pose. Nothing without a skin.
    static void FillRenderBoneData(float* pfOut, Tolva_Animation const& rxAnimation, bool bDamageMap);
    // A transform in the same three-row form.
    static void WriteRows(Tolva_Animation_Transform const& rxTransform, float* pfOut);

    // From the instance's root store, world transform and first skin; false
    // (nothing changed) without a store whose bone 0 is valid, or a skin.
    bool UpdateBaseTransform(Tolva_Animation const& rxAnimation);
    bool UpdateBoneTransforms(Tolva_Animation const& rxAnimation);
    // The same from the parts.
    bool UpdateBaseTransform(Tolva_Hierarchy_Tween const& rxTween, Tolva_Vector_3 const& rxPosition,
                             Tolva_Matrix_3x3 const& rxOrientation);
    bool UpdateBoneTransforms(Tolva_Hierarchy_Skin const& rxSkin, Tolva_Hierarchy_Tween const& rxTween);
    // The row form from the matrix form (after both updates above): the
    // root from the place, each bone as bone 0 in the instance's frame x its
    // bone matrix. False (rows unchanged) without bone matrices.
    bool UpdateRowsFromBoneMatrices(Tolva_Hierarchy_Tween const& rxTween, Tolva_Vector_3 const& rxPosition,
                                    Tolva_Matrix_3x3 const& rxOrientation);
    // Per bone of the skin: bone matrix x the skin's inverse rest matrix
    // (identity for bones this holds no matrix for).
    void CalculateRestPoseSpaceTransforms(Tolva_Hierarchy_Skin const& rxSkin, Tolva_Animation_Matrix4* pxOut) const;
    // Bone count of the first skin x 48.
    static unsigned int GetRenderBoneDataSizeInBytes(Tolva_Animation const& rxAnimation);
    // The render bone data of the matrix form for the skin's bones. Damage
    // values past puDamageCount count as 0, bones past the matrices as the
    // identity.
    void WriteRenderBoneData(float* pfOut, Tolva_Hierarchy_Skin const& rxSkin, float const* pfDamage, unsigned int uDamageCount,
                             bool bDamage) const;

    Tolva_Animation_Matrix4 const& GetBaseTransform() const { return m_xBase; }
    Tolva_Animation_Matrix4 const& GetInverseBaseTransform() const { return m_xInverseBase; }
    unsigned int GetBoneCapacity() const { return m_uBoneCapacity; }
    unsigned int GetNumBoneMatrices() const { return m_uNumBones; }
    Tolva_Animation_Matrix4 const* GetBoneMatrices() const { return m_pxBones; }
    uint32_t GetUpdateCounter() const { return m_uUpdateCounter; }

    Tolva_Animation_Transform m_xRoot;
    std::vector<Tolva_Animation_Transform> m_axBones;

private:
    bool Reserve(unsigned int uBones);

    Tolva_Animation_Matrix4 m_xBase;
    Tolva_Animation_Matrix4 m_xInverseBase;
    unsigned int m_uBoneCapacity = 0;
    unsigned int m_uNumBones = 0;
    Tolva_Animation_Matrix4* m_pxBones = nullptr;
    uint32_t m_uUpdateCounter = 0;
};
