/*
 * Turns each character's current pose into small oriented ellipsoids and appends them to a fixed
 * list that the device side reads at lighting time. AddAnimation picks a column of the limb table
 * by bone count, the bone helpers bring the pose into world space, and AddField converts centre,
 * extents and axes into a stored record. The list and its count are static and shared by all
 * callers, so Initialise has to run before a field can be held, and Render has to follow the
 * frame's last AddAnimation. Fields added after Render count towards the next frame.
 */
#include "Tolva/Independent/Rendering/Tolva_ObscuranceField_System.h"

#include <new>

#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Animation/Tolva_Hierarchy_Skin.h"
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

namespace Tolva_ObscuranceField_System_Local
{
namespace
{
// Fields sit inside the limbs: lengths and radii are scaled down by this.
constexpr float kfShrink = 0.6f;
constexpr float kfHeadRadius = 0.1f;
constexpr float kfHeadForward = 0.12f;
constexpr float kfReachPerExtent = 16.0f;
constexpr unsigned int kuLimbs = 14;

// The column found from the bone count indexes kauSkeletonBones, m_aiBones and kaiHeadBone alike,
// so a new or moved skeleton must change in all three together.
struct Limb
{
    int m_aiBones[3][2]; // per skeleton (78, 77, 135 bones): from, to
    float m_fRadius;
    bool m_bAlongX;      // else along z
};

// The skeletons that get fields, in the column order of Limb::m_aiBones.
constexpr unsigned int kauSkeletonBones[3] = {78, 77, 135};
constexpr int kaiHeadBone[3] = {10, 11, 19};
constexpr Limb kaxLimbs[kuLimbs] = {
    {{{1, 3}, {1, 3}, {0, 9}}, 0.2f, true},        {{{3, 9}, {3, 10}, {9, 17}}, 0.2f, true},
    {{{6, 7}, {6, 7}, {13, 14}}, 0.06f, true},     {{{7, 8}, {7, 8}, {14, 15}}, 0.06f, true},
    {{{8, 45}, {8, 32}, {15, 38}}, 0.03f, true},   {{{12, 13}, {13, 14}, {23, 24}}, 0.06f, true},
    {{{13, 14}, {14, 15}, {24, 25}}, 0.06f, true}, {{{14, 56}, {15, 42}, {25, 55}}, 0.03f, true},
    {{{15, 16}, {22, 23}, {1, 2}}, 0.1f, true},    {{{16, 17}, {23, 24}, {2, 3}}, 0.1f, true},
    {{{17, 62}, {24, 48}, {3, 27}}, 0.06f, false}, {{{18, 19}, {25, 26}, {4, 5}}, 0.1f, true},
    {{{19, 20}, {26, 27}, {5, 6}}, 0.1f, true},    {{{20, 63}, {27, 49}, {6, 28}}, 0.06f, false},
};

Tolva_Vector_3 Row(Tolva_Animation_Transform const& rxTransform, int iRow)
{
    float const* const pf = rxTransform.m_aafRows[iRow];
    return {pf[0], pf[1], pf[2]};
}

// A bone of the pose turned into world space by the animation's world
// transform (row vectors: axes as directions, the position as a point).
struct WorldBone
{
    Tolva_Matrix_3x3 m_xAxes; // columns: the bone's world x, y, z axes
    Tolva_Vector_3 m_xPosition;
};

WorldBone ToWorld(Tolva_Animation_ModelSpaceTransforms const& rxPose, int iBone)
{
    Tolva_Animation_Transform const xIdentity;
    // An index beyond the pose takes the default transform instead of reading past the array. A
    // negative index becomes a huge size_t and ends up the same way.
    Tolva_Animation_Transform const& rxBone =
        static_cast<size_t>(iBone) < rxPose.m_axBones.size() ? rxPose.m_axBones[static_cast<size_t>(iBone)] : xIdentity;
    Tolva_Animation_Transform const& rxRoot = rxPose.m_xRoot;
    auto Direction = [&](Tolva_Vector_3 const& v) {
        return Row(rxRoot, 0) * v.x + Row(rxRoot, 1) * v.y + Row(rxRoot, 2) * v.z;
    };
    WorldBone xOut;
    xOut.m_xAxes = Tolva_Matrix_3x3::FromColumns(Direction(Row(rxBone, 0)), Direction(Row(rxBone, 1)),
                                                 Direction(Row(rxBone, 2)));
    xOut.m_xPosition = Direction(Row(rxBone, 3)) + Row(rxRoot, 3);
    return xOut;
}

void FieldFromBones(Tolva_Animation_ModelSpaceTransforms const& rxPose, int iBoneA, int iBoneB, float fRadius,
                    bool bAlongX)
{
    WorldBone const xA = ToWorld(rxPose, iBoneA);
    // Half the way from bone A to bone B serves twice: unscaled it puts the centre midway, scaled
    // it gives the length. Bones 0.5 apart give 0.25, and so a half extent of 0.25 * 0.6 = 0.15.
    Tolva_Vector_3 const xHalf = (ToWorld(rxPose, iBoneB).m_xPosition - xA.m_xPosition) * 0.5f;
    float const fLength = xHalf.Magnitude() * kfShrink;
    float const fThickness = fRadius * kfShrink;
    // The axes are bone A's own and are not turned towards bone B, so the length must go on the
    // local axis that the table names for this limb.
    Tolva_Vector_3 const xExtents =
        bAlongX ? Tolva_Vector_3(fLength, fThickness, fThickness) : Tolva_Vector_3(fThickness, fThickness, fLength);
    Tolva_ObscuranceField_System::AddField(xA.m_xPosition + xHalf, xExtents, xA.m_xAxes);
}

void FieldFromHead(Tolva_Animation_ModelSpaceTransforms const& rxPose, int iBone)
{
    WorldBone const xHead = ToWorld(rxPose, iBone);
    // Equal half extents of 0.1 * 0.6 = 0.06. The forward offset of 0.12 along the bone's x axis
    // is not shrunk.
    float const fExtent = kfHeadRadius * kfShrink;
    Tolva_ObscuranceField_System::AddField(xHead.m_xPosition + xHead.m_xAxes.GetColumn(0) * kfHeadForward,
                                           Tolva_Vector_3(fExtent, fExtent, fExtent), xHead.m_xAxes);
}
}  // namespace
}  // namespace Tolva_ObscuranceField_System_Local

void Tolva_ObscuranceField_System::Initialise()
{
    // A repeated call keeps the existing array and just empties it. If the allocation fails the
    // pointer stays null, and AddField then drops every field.
    if (!s_pxFields)
        s_pxFields = new (std::nothrow) Tolva_ObscuranceField[kuMaxFields];
    s_uNumberOfFields = 0;
    Platform_Initialise();
}

void Tolva_ObscuranceField_System::Shutdown()
{
    delete[] s_pxFields;
    s_pxFields = nullptr;
    s_uNumberOfFields = 0;
    Platform_Shutdown();
}

void Tolva_ObscuranceField_System::AddField(Tolva_Vector_3 const& xCentre, Tolva_Vector_3 const& xHalfExtents,
                                            Tolva_Matrix_3x3 const& xAxes)
{
    // Covers a full list and a list that was not allocated. The extents test that follows is
    // written as a negated "greater than", so an extent that is not a number is refused as well.
    if (!s_pxFields || s_uNumberOfFields >= kuMaxFields)
        return;
    // The scaled axes divide by the extents: a flat field has no unit space.
    if (!(xHalfExtents.x > 0.0f && xHalfExtents.y > 0.0f && xHalfExtents.z > 0.0f))
        return;
    Tolva_ObscuranceField& rxField = s_pxFields[s_uNumberOfFields++];
    float fLargest = 0.0f;
    // Dividing each axis by its half extent lets a plain dot product give unit-space coordinates:
    // with a unit axis and a half extent of 0.15, a point 0.15 along that axis gets 1.
    for (int c = 0; c < 3; ++c)
    {
        rxField.m_afCentre[c] = xCentre[c];
        for (int r = 0; r < 3; ++r)
            rxField.m_aafScaledAxes[r][c] = xAxes(r, c) / xHalfExtents[c];
        if (xHalfExtents[c] > fLargest)
            fLargest = xHalfExtents[c];
    }
    // One reach serves all directions: extents of 0.15, 0.036 and 0.036 give 16 * 0.15 = 2.4,
    // across the limb as well as along it.
    rxField.m_fReach = Tolva_ObscuranceField_System_Local::kfReachPerExtent * fLargest;
}

void Tolva_ObscuranceField_System::AddAnimation(Tolva_Animation const& rxAnimation)
{
    using namespace Tolva_ObscuranceField_System_Local;
    Tolva_Hierarchy_Skin const* const pxSkin = rxAnimation.GetSkin();
    if (!pxSkin || !pxSkin->m_pafRestMatrices)
        return;
    unsigned int const uBones = rxAnimation.GetBoneCount();
    unsigned int uSkeleton = 0;
    // The bone count alone identifies the skeleton; an index of 3 means that no column matched.
    while (uSkeleton < 3 && kauSkeletonBones[uSkeleton] != uBones)
        ++uSkeleton;
    if (uSkeleton == 3)
        return;
    Tolva_Animation_ModelSpaceTransforms const& rxPose = rxAnimation.GetModelSpaceTransforms();
    // Limbs go in table order with the head last. At fifteen fields each, 68 characters fill 1,020
    // of the 1,023 places, and the next one keeps just its first three limbs.
    for (Limb const& rxLimb : kaxLimbs)
        FieldFromBones(rxPose, rxLimb.m_aiBones[uSkeleton][0], rxLimb.m_aiBones[uSkeleton][1], rxLimb.m_fRadius,
                       rxLimb.m_bAlongX);
    FieldFromHead(rxPose, kaiHeadBone[uSkeleton]);
}

void Tolva_ObscuranceField_System::Render()
{
    if (s_uNumberOfFields == 0)
        return;
    Platform_Render();
    // Emptied after the platform call, which still needs the count and the records.
    s_uNumberOfFields = 0;
}
