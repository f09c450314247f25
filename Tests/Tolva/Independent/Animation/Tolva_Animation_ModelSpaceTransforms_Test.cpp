/*
 * Builds small bone chains whose matrices can be worked out by hand and compares them with what
 * Tolva_Animation_ModelSpaceTransforms computes. A skin supplies parents and rest pose, a tween
 * store supplies the current bone data, and the transforms object turns both into a base matrix
 * plus bone matrices relative to it. The base is updated before the bones, since world-space bones
 * are expressed against it. Skinning matrices and render data are then derived from the stored
 * bone matrices, so they need both updates first.
 */
#include "Tolva/Independent/Animation/Tolva_Animation_ModelSpaceTransforms.h"
#include "Tolva/Independent/Animation/Tolva_Hierarchy_Skin.h"
#include "Tolva/Independent/Animation/Tolva_Hierarchy_Tween.h"
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Core/Tolva_Quat.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace tolva_animation_modelspacetransforms_test
{
// Sine and cosine of 45 degrees: a quaternion holds half the angle, so a quarter turn has this
// value in both its axis part and w.
constexpr float kfQuarter = 0.70710678f;

// A chain: each bone one unit along y from its parent.
void FillSkin(Tolva_Hierarchy_Skin& rxSkin, int iBones, int iRecords = 1)
{
    rxSkin.Initialise(iRecords, iBones);
    for (int i = 0; i < iBones; ++i)
    {
        // Bone 0 gets -1, which marks it as having no parent.
        rxSkin.m_piParents[i] = i - 1;
        rxSkin.m_pxRestPose[i] = {{0.0f, i ? 1.0f : 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 1.0f}};
    }
    // Comes after the loop because the model-space rest pose builds on the parents and local
    // offsets: bone 2 ends up resting at y = 2.
    rxSkin.CalculateRestPose();
}

// Bone 0 at (5, 0, 0); every other bone one unit along y from its parent,
// bone 1 a quarter turn about z.
void FillTween(Tolva_Hierarchy_Tween& rxTween, unsigned int uBones)
{
    rxTween.SetNumberOfBones(uBones);
    for (unsigned int u = 0; u < uBones; ++u)
    {
        rxTween.GetBoneData()[u] = {{u ? 0.0f : 5.0f, u ? 1.0f : 0.0f, 0.0f}, {0.0f, 0.0f, u == 1 ? kfQuarter : 0.0f, u == 1 ? kfQuarter : 1.0f}};
        rxTween.SetBoneValid(u, true);
    }
}

// The wanted list sets how many floats are compared: 12 cover the three rows of a bone matrix, 16
// a full base matrix. Matrices are row by row, with the translation in floats 3, 7 and 11. The
// caller must make sure pfGot holds at least that many.
void ExpectMatrix(float const* pfGot, std::vector<float> const& rafWanted, char const* szWhat)
{
    for (size_t u = 0; u < rafWanted.size(); ++u)
        EXPECT_NEAR(pfGot[u], rafWanted[u], 1e-5f) << szWhat << " [" << u << "]";
}

std::vector<float> const kafIdentity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

TEST(Tolva_Animation_ModelSpaceTransforms, OneBoneSkinGivesOnlyTheIdentity)
{
    Tolva_Hierarchy_Skin xSkin;
    FillSkin(xSkin, 1);
    Tolva_Hierarchy_Tween xTween;
    FillTween(xTween, 1);
    Tolva_Animation_ModelSpaceTransforms xTransforms;
    ASSERT_TRUE(xTransforms.UpdateBaseTransform(xTween, Tolva_Vector_3(0, 0, 0), Tolva_Matrix_3x3()));
    ASSERT_TRUE(xTransforms.UpdateBoneTransforms(xSkin, xTween));
    EXPECT_EQ(xTransforms.GetNumBoneMatrices(), 1u);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(xTransforms.GetBoneMatrices()) % 16u, 0u);
    // Bone 0 sits at (5, 0, 0), yet its matrix is the identity: that offset is part of the base,
    // and bone matrices are relative to the base.
    ExpectMatrix(xTransforms.GetBoneMatrices()[0].m_af, kafIdentity, "matrix 0");
    // The counter rises once for the base and once for the bones. The two refused updates below
    // must leave it at 2.
    EXPECT_EQ(xTransforms.GetUpdateCounter(), 2u);
    // Bone 0 not valid: nothing changes.
    xTween.SetBoneValid(0, false);
    EXPECT_FALSE(xTransforms.UpdateBaseTransform(xTween, Tolva_Vector_3(0, 0, 0), Tolva_Matrix_3x3()));
    EXPECT_FALSE(xTransforms.UpdateBoneTransforms(xSkin, xTween));
    EXPECT_EQ(xTransforms.GetUpdateCounter(), 2u);
}

TEST(Tolva_Animation_ModelSpaceTransforms, BaseAndBonesFromParentRelativeOrWorldData)
{
    Tolva_Hierarchy_Skin xSkin;
    FillSkin(xSkin, 3);
    Tolva_Hierarchy_Tween xTween;
    FillTween(xTween, 3);
    Tolva_Animation_ModelSpaceTransforms xTransforms;
    // The instance at (0, 0, 10), turned a quarter about y.
    Tolva_Matrix_3x3 const xOrientation(0, 0, 1, 0, 1, 0, -1, 0, 0);
    ASSERT_TRUE(xTransforms.UpdateBaseTransform(xTween, Tolva_Vector_3(0, 0, 10), xOrientation));
    ASSERT_TRUE(xTransforms.UpdateBoneTransforms(xSkin, xTween));
    // Base = world x bone 0: bone 0's (5, 0, 0) turned to (0, 0, -5), moved.
    ExpectMatrix(xTransforms.GetBaseTransform().m_af, {0, 0, 1, 0, 0, 1, 0, 0, -1, 0, 0, 5, 0, 0, 0, 1}, "base");
    // The inverse transposes the rotation and turns the negated translation by it: (0, 0, 5)
    // becomes (5, 0, 0).
    ExpectMatrix(xTransforms.GetInverseBaseTransform().m_af, {0, 0, -1, 5, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1}, "inverse");
    // Bone 1: up one, turned about z; bone 2 one unit along bone 1's y,
    // which now points along -x.
    ExpectMatrix(xTransforms.GetBoneMatrices()[1].m_af, {0, -1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0}, "bone 1");
    ExpectMatrix(xTransforms.GetBoneMatrices()[2].m_af, {0, -1, 0, -1, 1, 0, 0, 1, 0, 0, 1, 0}, "bone 2");

    // World-space data: base = bone 0 alone, bones relative to it.
    xTween.SetStatusBits(Tolva_Hierarchy_Tween::STATUS_WORLD_SPACE);
    // Position and orientation are the same as before but have no effect now, because world-space
    // bone data already contains the instance's placement.
    ASSERT_TRUE(xTransforms.UpdateBaseTransform(xTween, Tolva_Vector_3(0, 0, 10), xOrientation));
    ASSERT_TRUE(xTransforms.UpdateBoneTransforms(xSkin, xTween));
    ExpectMatrix(xTransforms.GetBaseTransform().m_af, {1, 0, 0, 5, 0, 1, 0, 0, 0, 0, 1, 0}, "world base");
    // Bone 2's data is (0, 1, 0) and the base lies at (5, 0, 0), so the relative offset is (-5, 1,
    // 0). Its parent's quarter turn plays no part.
    ExpectMatrix(xTransforms.GetBoneMatrices()[2].m_af, {1, 0, 0, -5, 0, 1, 0, 1, 0, 0, 1, 0}, "world bone 2");

    // A store shorter than the skin: past it, bone 0's data (world) or the
    // parent's matrix (parent-relative), never past the store.
    Tolva_Hierarchy_Skin xBigger;
    FillSkin(xBigger, 5);
    ASSERT_TRUE(xTransforms.UpdateBoneTransforms(xBigger, xTween));
    ExpectMatrix(xTransforms.GetBoneMatrices()[4].m_af, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0}, "past the store, world");
    xTween.ClearStatusBits(Tolva_Hierarchy_Tween::STATUS_WORLD_SPACE);
    // The base still dates from the world-space update. Parent-relative matrices don't depend on
    // it, so bone 4 gets bone 2's earlier matrix, handed down through bone 3.
    ASSERT_TRUE(xTransforms.UpdateBoneTransforms(xBigger, xTween));
    ExpectMatrix(xTransforms.GetBoneMatrices()[4].m_af, {0, -1, 0, -1, 1, 0, 0, 1, 0, 0, 1, 0}, "past the store");

    // Storage only grows; copies take it with a fresh counter.
    EXPECT_EQ(xTransforms.GetBoneCapacity(), 5u);
    // Going back to three bones lowers the matrix count but keeps room for five.
    ASSERT_TRUE(xTransforms.UpdateBoneTransforms(xSkin, xTween));
    EXPECT_EQ(xTransforms.GetBoneCapacity(), 5u);
    EXPECT_EQ(xTransforms.GetNumBoneMatrices(), 3u);
    Tolva_Animation_ModelSpaceTransforms const xCopy(xTransforms);
    EXPECT_EQ(xCopy.GetUpdateCounter(), 0u);
    EXPECT_EQ(xCopy.GetBoneCapacity(), 5u);
    // The copy owns a block of its own, so updating one object can't change the other's matrices.
    EXPECT_NE(xCopy.GetBoneMatrices(), xTransforms.GetBoneMatrices());
    ExpectMatrix(xCopy.GetBoneMatrices()[2].m_af, {0, -1, 0, -1, 1, 0, 0, 1, 0, 0, 1, 0}, "copy");
}

TEST(Tolva_Animation_ModelSpaceTransforms, RenderDataSkinAndCarryDamage)
{
    Tolva_Hierarchy_Skin xSkin;
    FillSkin(xSkin, 3);
    Tolva_Hierarchy_Tween xTween;
    FillTween(xTween, 3);
    Tolva_Animation_ModelSpaceTransforms xTransforms;
    xTransforms.UpdateBaseTransform(xTween, Tolva_Vector_3(0, 0, 0), Tolva_Matrix_3x3());
    xTransforms.UpdateBoneTransforms(xSkin, xTween);
    // Skinning: bone matrix x inverse rest (bone 2 rests 2 up).
    Tolva_Animation_Matrix4 axSkinning[3];
    xTransforms.CalculateRestPoseSpaceTransforms(xSkin, axSkinning);
    // The inverse rest moves bone 2 by (0, -2, 0), which the quarter turn makes (2, 0, 0). Added
    // to the bone's own (-1, 1, 0), that gives (1, 1, 0).
    ExpectMatrix(axSkinning[2].m_af, {0, -1, 0, 1, 1, 0, 0, 1, 0, 0, 1, 0}, "skinning 2");

    // Float 10 is the third diagonal element, which turns about z leave at 1, so damage shows
    // there as 1 minus its value: 0.25 gives 0.75. Float 3 is the x translation and tells the two
    // paths apart: 1 with the inverse rest applied, -1 for the plain bone matrix.
    struct Case
    {
        char const* szWhat;
        int iRecords;
        bool bDamage;
        std::vector<float> afDamage;
        std::vector<float> afTen; // float 10 of bones 0 to 2
        float fBone2X;            // float 3 of bone 2
    };
    Case const axCases[] = {
        {"skinned, no damage", 1, false, {0.25f, 0.5f, 1.0f}, {1, 1, 1}, 1.0f},
        {"skinned, damage", 1, true, {0.25f, 0.5f, 1.0f}, {0.75f, 0.5f, 0.0f}, 1.0f},
        {"short damage map", 1, true, {0.25f}, {0.75f, 1.0f, 1.0f}, 1.0f},
        {"not skinned in model space", 0, true, {}, {1, 1, 1}, -1.0f},
    };
    for (Case const& rxCase : axCases)
    {
        // Changing the record count alone switches between the skinned and plain paths; the bones
        // and the computed matrices stay as they are.
        xSkin.m_iNumRecords = rxCase.iRecords;
        // No expected value is -99, so a checked float that was never written fails the
        // comparison.
        std::vector<float> afOut(3 * 12, -99.0f);
        xTransforms.WriteRenderBoneData(afOut.data(), xSkin, rxCase.afDamage.empty() ? nullptr : rxCase.afDamage.data(),
                                        static_cast<unsigned int>(rxCase.afDamage.size()), rxCase.bDamage);
        for (int b = 0; b < 3; ++b)
            EXPECT_FLOAT_EQ(afOut[b * 12 + 10], rxCase.afTen[b]) << rxCase.szWhat << " bone " << b;
        EXPECT_FLOAT_EQ(afOut[2 * 12 + 3], rxCase.fBone2X) << rxCase.szWhat;
    }
    // More skin bones than matrices: the rest are the identity.
    Tolva_Hierarchy_Skin xBigger;
    // The transforms hold three matrices, so the skin's fourth bone has none. Its output starts at
    // float 3 x 12 = 36.
    FillSkin(xBigger, 4, 0);
    std::vector<float> afOut(4 * 12, -99.0f);
    xTransforms.WriteRenderBoneData(afOut.data(), xBigger, nullptr, 0, true);
    ExpectMatrix(&afOut[36], {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0}, "past the matrices (no damage: 1 - 0)");
}
} // namespace tolva_animation_modelspacetransforms_test
