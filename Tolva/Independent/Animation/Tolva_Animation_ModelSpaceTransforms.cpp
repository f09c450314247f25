/*
 * Turns the pose in a tween store into a base matrix, bone matrices relative to the root bone, and
 * from those the row form and the shader's bone data. For each pose the base update runs first,
 * because the bone update of a world-space store reads the inverse base, and the row update reads
 * the base. The bone update then fills the matrix block, which the row, rest-pose and render
 * outputs only read. The overloads taking an animation just fetch its root store, place and skin.
 */
#include "Tolva/Independent/Animation/Tolva_Animation_ModelSpaceTransforms.h"

#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Animation/Tolva_AnimationController_Group.h"
#include "Tolva/Independent/Animation/Tolva_Hierarchy_Skin.h"
#include "Tolva/Independent/Animation/Tolva_Hierarchy_Tween.h"
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

#include <cstring>
#include <new>

namespace Tolva_Animation_ModelSpaceTransforms_Local
{
namespace
{
// The rigid transform of one bone's data: rotation from the quaternion,
// translation from the position.
void FromBoneData(Tolva_Hierarchy_TweenStore_BoneData const& rxBone, float* pf)
{
    // The quaternion is stored x, y, z, w and must have unit length, since nothing here normalises
    // it. Example: z = w = 0.7071 gives zz = wz = 0.5, so pf[0] = 0, pf[1] = -1 and pf[4] = 1, a
    // quarter turn that takes the x axis to y.
    float const x = rxBone.m_afRotation[0], y = rxBone.m_afRotation[1], z = rxBone.m_afRotation[2], w = rxBone.m_afRotation[3];
    float const xx = x * x, yy = y * y, zz = z * z, xy = x * y, xz = x * z, yz = y * z, wx = w * x, wy = w * y, wz = w * z;
    pf[0] = 1.0f - 2.0f * (yy + zz);
    pf[1] = 2.0f * (xy - wz);
    pf[2] = 2.0f * (xz + wy);
    pf[3] = rxBone.m_afPosition[0];
    pf[4] = 2.0f * (xy + wz);
    pf[5] = 1.0f - 2.0f * (xx + zz);
    pf[6] = 2.0f * (yz - wx);
    pf[7] = rxBone.m_afPosition[1];
    pf[8] = 2.0f * (xz - wy);
    pf[9] = 2.0f * (yz + wx);
    pf[10] = 1.0f - 2.0f * (xx + yy);
    pf[11] = rxBone.m_afPosition[2];
    pf[12] = pf[13] = pf[14] = 0.0f;
    pf[15] = 1.0f;
}

// Out = A x B for rigid 4x4 matrices (the last rows are 0 0 0 1). Two per
// bone a frame: inlined, and the output never aliases an input.
[[gnu::always_inline]] inline void MultiplyRigid(float const* __restrict pfA, float const* __restrict pfB,
                                                 float* __restrict pfOut)
{
    // B's last row is never read: its assumed 1 appears as the bare a3 in the translation column,
    // and its zeros drop out of the other three.
    for (int r = 0; r < 3; ++r)
    {
        float const a0 = pfA[r * 4], a1 = pfA[r * 4 + 1], a2 = pfA[r * 4 + 2], a3 = pfA[r * 4 + 3];
        pfOut[r * 4] = a0 * pfB[0] + a1 * pfB[4] + a2 * pfB[8];
        pfOut[r * 4 + 1] = a0 * pfB[1] + a1 * pfB[5] + a2 * pfB[9];
        pfOut[r * 4 + 2] = a0 * pfB[2] + a1 * pfB[6] + a2 * pfB[10];
        pfOut[r * 4 + 3] = a0 * pfB[3] + a1 * pfB[7] + a2 * pfB[11] + a3;
    }
    pfOut[12] = pfOut[13] = pfOut[14] = 0.0f;
    pfOut[15] = 1.0f;
}

// Transposed rotation, translation -R^T t.
void InvertRigid(float const* pf, float* pfOut)
{
    // The transpose is the inverse only for a pure rotation, so scale in the input would give a
    // wrong result. Input and output must be different arrays, or the transpose would overwrite
    // elements it has yet to read.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            pfOut[r * 4 + c] = pf[c * 4 + r];
    // Reads the transposed rotation just written, so it must follow the loops above. Example: a
    // quarter turn about z with translation (1, 0, 0) inverts to translation (0, 1, 0).
    for (int r = 0; r < 3; ++r)
        pfOut[r * 4 + 3] = -(pfOut[r * 4] * pf[3] + pfOut[r * 4 + 1] * pf[7] + pfOut[r * 4 + 2] * pf[11]);
    pfOut[12] = pfOut[13] = pfOut[14] = 0.0f;
    pfOut[15] = 1.0f;
}

Tolva_Hierarchy_Tween const* RootStore(Tolva_Animation const& rxAnimation)
{
    Tolva_AnimationController_Group const* pxRoot = rxAnimation.GetControllerData().GetRootGroup();
    return pxRoot ? pxRoot->GetTweenStore() : nullptr;
}
} // namespace
} // namespace Tolva_Animation_ModelSpaceTransforms_Local

// The member initialiser has already made m_pxBones null, so the assignment in the body has no old
// block to free and allocates its own.
Tolva_Animation_ModelSpaceTransforms::Tolva_Animation_ModelSpaceTransforms(Tolva_Animation_ModelSpaceTransforms const& rxOther)
    : m_xRoot(rxOther.m_xRoot), m_axBones(rxOther.m_axBones)
{
    *this = rxOther;
}

Tolva_Animation_ModelSpaceTransforms& Tolva_Animation_ModelSpaceTransforms::operator=(Tolva_Animation_ModelSpaceTransforms const& rxOther)
{
    // Without this test a self-assignment would free the block it is about to copy from.
    if (this == &rxOther)
        return *this;
    m_xRoot = rxOther.m_xRoot;
    m_axBones = rxOther.m_axBones;
    m_xBase = rxOther.m_xBase;
    m_xInverseBase = rxOther.m_xInverseBase;
    ::operator delete[](m_pxBones, std::align_val_t(alignof(Tolva_Animation_Matrix4)));
    // Reserve frees m_pxBones before it allocates, so a stale pointer here would be freed twice;
    // the zero capacity makes it allocate at all.
    m_pxBones = nullptr;
    m_uBoneCapacity = m_uNumBones = 0;
    if (rxOther.m_uBoneCapacity && Reserve(rxOther.m_uBoneCapacity))
    {
        std::memcpy(static_cast<void*>(m_pxBones), rxOther.m_pxBones, rxOther.m_uNumBones * sizeof(Tolva_Animation_Matrix4));
        // Set after Reserve, which zeroes the count when it allocates. If the allocation fails the
        // copy keeps its row form and base matrices but has no bone matrices.
        m_uNumBones = rxOther.m_uNumBones;
    }
    m_uUpdateCounter = 0;
    return *this;
}

Tolva_Animation_ModelSpaceTransforms::~Tolva_Animation_ModelSpaceTransforms()
{
    ::operator delete[](m_pxBones, std::align_val_t(alignof(Tolva_Animation_Matrix4)));
}

bool Tolva_Animation_ModelSpaceTransforms::Reserve(unsigned int uBones)
{
    // This path leaves m_uNumBones and the old matrices alone; the caller sets the new count.
    if (uBones <= m_uBoneCapacity)
        return true;
    // Grows only: the block is reused from frame to frame.
    ::operator delete[](m_pxBones, std::align_val_t(alignof(Tolva_Animation_Matrix4)));
    // The old matrices are gone by now and the new memory is raw, so the caller must write each
    // matrix it counts. A failed allocation returns null instead of throwing, and leaves capacity
    // and count at 0.
    m_pxBones = static_cast<Tolva_Animation_Matrix4*>(
        ::operator new[](uBones * sizeof(Tolva_Animation_Matrix4), std::align_val_t(alignof(Tolva_Animation_Matrix4)), std::nothrow));
    m_uBoneCapacity = m_pxBones ? uBones : 0u;
    m_uNumBones = 0;
    return m_pxBones != nullptr;
}

bool Tolva_Animation_ModelSpaceTransforms::UpdateBaseTransform(Tolva_Hierarchy_Tween const& rxTween, Tolva_Vector_3 const& rxPosition,
                                                               Tolva_Matrix_3x3 const& rxOrientation)
{
    using namespace Tolva_Animation_ModelSpaceTransforms_Local;
    // Checked before anything is written, so a false return leaves the base and its inverse as a
    // matching pair.
    if (!rxTween.GetBoneData() || !rxTween.IsBoneValid(0))
        return false;
    float afBone0[16];
    FromBoneData(rxTween.GetBoneData()[0], afBone0);
    // Bone 0 of a world-space store already includes the instance's place; multiplying by it again
    // would apply it twice.
    if (rxTween.GetStatus() & Tolva_Hierarchy_Tween::STATUS_WORLD_SPACE)
        std::memcpy(m_xBase.m_af, afBone0, sizeof afBone0);
    else
    {
        // Example: without rotation, an instance at (10, 0, 0) whose bone 0 lies at (0, 0, 1) gets
        // a base translation of (10, 0, 1).
        float const afWorld[16] = {rxOrientation(0, 0), rxOrientation(0, 1), rxOrientation(0, 2), rxPosition.x,
                                   rxOrientation(1, 0), rxOrientation(1, 1), rxOrientation(1, 2), rxPosition.y,
                                   rxOrientation(2, 0), rxOrientation(2, 1), rxOrientation(2, 2), rxPosition.z,
                                   0.0f,                0.0f,                0.0f,                1.0f};
        MultiplyRigid(afWorld, afBone0, m_xBase.m_af);
    }
    InvertRigid(m_xBase.m_af, m_xInverseBase.m_af);
    // A successful base update and a successful bone update each add one, so a full refresh moves
    // the counter by two. The row update does not touch it.
    ++m_uUpdateCounter;
    return true;
}

bool Tolva_Animation_ModelSpaceTransforms::UpdateBoneTransforms(Tolva_Hierarchy_Skin const& rxSkin, Tolva_Hierarchy_Tween const& rxTween)
{
    using namespace Tolva_Animation_ModelSpaceTransforms_Local;
    Tolva_Hierarchy_TweenStore_BoneData const* pxData = rxTween.GetBoneData();
    if (!pxData || !rxTween.IsBoneValid(0) || rxSkin.m_iNumBones <= 0)
        return false;
    unsigned int const uBones = static_cast<unsigned int>(rxSkin.m_iNumBones);
    if (!Reserve(uBones))
        return false;
    m_uNumBones = uBones;
    // The store may hold fewer bones than the skin. Both branches below still write a matrix for
    // each skin bone, because the block may hold raw memory or an earlier pose.
    unsigned int const uStoreBones = rxTween.GetNumBones();
    // Bone 0 relative to itself. Children of the root multiply by this identity and so keep their
    // own data unchanged.
    m_pxBones[0] = Tolva_Animation_Matrix4();
    if (rxTween.GetStatus() & Tolva_Hierarchy_Tween::STATUS_WORLD_SPACE)
    {
        float afBone[16];
        for (unsigned int i = 1; i < uBones; ++i)
        {
            // A bone past the end of the store borrows bone 0's data, which the inverse base
            // brings back to the identity if the base was updated from this same pose.
            FromBoneData(pxData[i < uStoreBones ? i : 0u], afBone);
            MultiplyRigid(m_xInverseBase.m_af, afBone, m_pxBones[i].m_af);
        }
    }
    else
    {
        float afBone[16];
        for (unsigned int i = 1; i < uBones; ++i)
        {
            // A parent at or after its bone, or missing, counts as the root:
            // parents precede their children in bone order.
            int const iParent = rxSkin.m_piParents ? rxSkin.m_piParents[i] : 0;
            // Example: bone 5 naming parent 7 is hung on bone 0, because matrix 7 has not been
            // computed for this pose yet.
            unsigned int const uParent = iParent > 0 && static_cast<unsigned int>(iParent) < i ? static_cast<unsigned int>(iParent) : 0u;
            // A bone the store lacks takes its parent's matrix, so it moves rigidly with the
            // parent. For the others offsets add up along the chain: without rotation, bone 1 at
            // (0, 1, 0) and its child at (0, 2, 0) put the child at (0, 3, 0).
            if (i < uStoreBones)
            {
                FromBoneData(pxData[i], afBone);
                MultiplyRigid(m_pxBones[uParent].m_af, afBone, m_pxBones[i].m_af);
            }
            else
                m_pxBones[i] = m_pxBones[uParent];
        }
    }
    ++m_uUpdateCounter;
    return true;
}

bool Tolva_Animation_ModelSpaceTransforms::UpdateRowsFromBoneMatrices(Tolva_Hierarchy_Tween const& rxTween,
                                                                      Tolva_Vector_3 const& rxPosition,
                                                                      Tolva_Matrix_3x3 const& rxOrientation)
{
    using namespace Tolva_Animation_ModelSpaceTransforms_Local;
    if (!m_pxBones || !m_uNumBones || !rxTween.GetBoneData())
        return false;
    float const afWorld[16] = {rxOrientation(0, 0), rxOrientation(0, 1), rxOrientation(0, 2), rxPosition.x,
                               rxOrientation(1, 0), rxOrientation(1, 1), rxOrientation(1, 2), rxPosition.y,
                               rxOrientation(2, 0), rxOrientation(2, 1), rxOrientation(2, 2), rxPosition.z,
                               0.0f,                0.0f,                0.0f,                1.0f};
    for (int i = 0; i < 3; ++i)
    {
        // Column i of the matrix becomes row i, which changes from column vectors to the
        // row-vector form.
        for (int r = 0; r < 3; ++r)
            m_xRoot.m_aafRows[i][r] = afWorld[r * 4 + i];
        m_xRoot.m_aafRows[3][i] = afWorld[i * 4 + 3];
    }
    // Bone 0 in the instance's frame: its own data, or the world base
    // brought back through the place.
    float afBone0[16];
    if (rxTween.GetStatus() & Tolva_Hierarchy_Tween::STATUS_WORLD_SPACE)
    {
        // The base is world x bone 0, so the inverse world matrix in front leaves bone 0 alone.
        // Example: base (10, 0, 1) with the instance at (10, 0, 0) gives (0, 0, 1). A base left
        // from another pose would shift every row.
        float afInverseWorld[16];
        InvertRigid(afWorld, afInverseWorld);
        MultiplyRigid(afInverseWorld, m_xBase.m_af, afBone0);
    }
    else
        FromBoneData(rxTween.GetBoneData()[0], afBone0);
    m_axBones.resize(m_uNumBones);
    Tolva_Animation_Transform* const pxRows = m_axBones.data();
    for (unsigned int b = 0; b < m_uNumBones; ++b)
    {
        float afModel[16];
        // The bone matrices are relative to bone 0, so this product moves them into the instance's
        // frame. For b = 0 it is bone 0's own transform.
        MultiplyRigid(afBone0, m_pxBones[b].m_af, afModel);
        // Row i is the image of axis i (column i), then the position.
        float (&afRows)[4][3] = pxRows[b].m_aafRows;
        for (int i = 0; i < 4; ++i)
        {
            // With i = 3 these three lines read elements 3, 7 and 11, the translation.
            afRows[i][0] = afModel[i];
            afRows[i][1] = afModel[4 + i];
            afRows[i][2] = afModel[8 + i];
        }
    }
    return true;
}

bool Tolva_Animation_ModelSpaceTransforms::UpdateBaseTransform(Tolva_Animation const& rxAnimation)
{
    Tolva_Hierarchy_Tween const* pxTween = Tolva_Animation_ModelSpaceTransforms_Local::RootStore(rxAnimation);
    return pxTween && UpdateBaseTransform(*pxTween, rxAnimation.GetPosition(), rxAnimation.GetOrientation());
}

bool Tolva_Animation_ModelSpaceTransforms::UpdateBoneTransforms(Tolva_Animation const& rxAnimation)
{
    Tolva_Hierarchy_Tween const* pxTween = Tolva_Animation_ModelSpaceTransforms_Local::RootStore(rxAnimation);
    // The skin is tested before it is dereferenced; without one the bone matrices stay as they
    // were.
    return pxTween && rxAnimation.GetSkin() && UpdateBoneTransforms(*rxAnimation.GetSkin(), *pxTween);
}

void Tolva_Animation_ModelSpaceTransforms::CalculateRestPoseSpaceTransforms(Tolva_Hierarchy_Skin const& rxSkin,
                                                                            Tolva_Animation_Matrix4* pxOut) const
{
    using namespace Tolva_Animation_ModelSpaceTransforms_Local;
    for (int i = 0; i < rxSkin.m_iNumBones; ++i)
    {
        // pxOut needs room for all the skin's bones, not just those with a matrix here. A bone
        // past the count ends up with its inverse rest matrix alone.
        Tolva_Animation_Matrix4 const xBone = static_cast<unsigned int>(i) < m_uNumBones ? m_pxBones[i] : Tolva_Animation_Matrix4();
        if (rxSkin.m_pafRestMatrices)
            MultiplyRigid(xBone.m_af, rxSkin.m_pafRestMatrices[i][1], pxOut[i].m_af);
        else
            pxOut[i] = xBone;
    }
}

unsigned int Tolva_Animation_ModelSpaceTransforms::GetRenderBoneDataSizeInBytes(Tolva_Animation const& rxAnimation)
{
    Tolva_Hierarchy_Skin const* pxSkin = rxAnimation.GetSkin();
    // Example: 50 bones x 12 floats x 4 bytes = 2400 bytes, the room WriteRenderBoneData fills for
    // the same skin.
    return pxSkin && pxSkin->m_iNumBones > 0 ? static_cast<unsigned int>(pxSkin->m_iNumBones) * kuFloatsPerBone * 4u : 0u;
}

// Damage replaces element 10 after the matrix has been copied, since the copy would otherwise
// overwrite it. Example: damage 0.25 writes 0.75, and a null pfDamage writes 1 for each bone.
void Tolva_Animation_ModelSpaceTransforms::WriteRenderBoneData(float* pfOut, Tolva_Hierarchy_Skin const& rxSkin, float const* pfDamage,
                                                               unsigned int uDamageCount, bool bDamage) const
{
    using namespace Tolva_Animation_ModelSpaceTransforms_Local;
    if (!pfOut)
        return;
    // Rest matrices alone are not enough here: a skin with no records gets its bare bone matrices.
    bool const bModelSpace = rxSkin.m_iNumRecords != 0 && rxSkin.m_pafRestMatrices;
    Tolva_Animation_Matrix4 const xIdentity;
    for (int i = 0; i < rxSkin.m_iNumBones; ++i)
    {
        unsigned int const u = static_cast<unsigned int>(i);
        float const* pfBone = u < m_uNumBones ? m_pxBones[u].m_af : xIdentity.m_af;
        float* pfDst = pfOut + u * kuFloatsPerBone;
        if (bModelSpace)
        {
            float afSkinning[16];
            MultiplyRigid(pfBone, rxSkin.m_pafRestMatrices[i][1], afSkinning);
            // Copies 12 of the 16 floats, leaving out the constant last row.
            std::memcpy(pfDst, afSkinning, kuFloatsPerBone * sizeof(float));
        }
        else
            std::memcpy(pfDst, pfBone, kuFloatsPerBone * sizeof(float));
        // The shader reads the health of a bone from the otherwise unused
        // third-row, third-column slot.
        if (bDamage)
            pfDst[10] = 1.0f - (pfDamage && u < uDamageCount ? pfDamage[u] : 0.0f);
    }
}
