/*
 * Checks the skeleton side of a skin: choosing detail by distance, mirroring bones, picking
 * sounds, computing bounds and placing markers. The tests build small skins by hand from a list of
 * parents, with each bone one unit above its parent, so positions can be worked out on paper. They
 * edit the skin's tables directly and call the recalculation again where derived data depends on
 * them. Camera zoom, graphics options and the random generator are global, so tests that change
 * them save the old values and put them back.
 */
#include "Tolva/Independent/Animation/Tolva_Hierarchy_Skin.h"
#include "Tolva/Independent/Animation/Tolva_Hierarchy_Sound.h"
#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/Core/Tolva_Random.h"
#include "Tolva/Independent/Physics/Tolva_CollisionMesh.h"
#include "Tolva/Independent/Physics/Tolva_Collision_Object.h"
#include "Tolva/Independent/Rendering/Tolva_GraphicsOptions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace tolva_hierarchy_skin_test
{
// A skin of the parents, every bone one unit above its parent, unturned.
void MakeSkin(Tolva_Hierarchy_Skin& rxSkin, std::vector<int> const& aiParents, int iSkinningWord = 0)
{
    // The bone count comes from the parent list, and Initialise must run first because the loop
    // writes into the tables it sets up. CalculateRestPose comes last, as it works from the
    // finished parents and local poses. The root itself sits at y 1, so bone i of a chain ends at
    // y = i + 1.
    int const n = static_cast<int>(aiParents.size());
    rxSkin.Initialise(iSkinningWord, n);
    for (int i = 0; i < n; ++i)
    {
        rxSkin.m_piParents[i] = aiParents[static_cast<size_t>(i)];
        rxSkin.m_pxRestPose[i] = {{0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 1.0f}};
    }
    rxSkin.CalculateRestPose();
}

// Camera zoom and detail multiplier of the case, put back afterwards.
class Tolva_Hierarchy_SkinLODTest : public ::testing::Test
{
protected:
    // GoogleTest runs SetUp and TearDown around each test, and TearDown also runs after a failed
    // ASSERT, so the changed globals do not leak into other tests.
    void SetUp() override
    {
        m_fZoom = Tolva_Camera::GetCurrentCamera().m_fZoomFactor;
        m_fMultiplier = Tolva_GraphicsOptions::s_xCurrentOptions.m_fLODMultiplier;
    }
    void TearDown() override { Set(m_fZoom, m_fMultiplier); }
    static void Set(float fZoom, float fMultiplier)
    {
        Tolva_Camera::GetCurrentCamera().m_fZoomFactor = fZoom;
        Tolva_GraphicsOptions::s_xCurrentOptions.m_fLODMultiplier = fMultiplier;
    }
    float m_fZoom = 1.0f;
    float m_fMultiplier = 1.0f;
};

// Distances are multiplied by the zoom and divided by the detail multiplier before they are
// compared. 150 at zoom 0.5 counts as 75, nearer than the default band at 100, while 60 at
// multiplier 0.5 counts as 120, beyond it. Nearer than the first band there is no bone limit,
// shown as 0x7FFFFFFF.
TEST_F(Tolva_Hierarchy_SkinLODTest, BandsAndDetailSkinsFollowTheZoomedDistance)
{
    Tolva_Hierarchy_Skin xSkin;
    MakeSkin(xSkin, {-1, 0, 1});
    struct Case
    {
        float fDistance, fZoom, fMultiplier;
        int iMaxBone;
    };
    // Default bands: all at 100, all bones (clamped to the last one).
    Case const axDefault[] = {
        {99.0f, 1.0f, 1.0f, 0x7FFFFFFF}, {100.0f, 1.0f, 1.0f, 2}, {150.0f, 0.5f, 1.0f, 0x7FFFFFFF}, {60.0f, 1.0f, 0.5f, 2},
    };
    for (Case const& rxCase : axDefault)
    {
        Set(rxCase.fZoom, rxCase.fMultiplier);
        EXPECT_EQ(xSkin.GetMaxLODBoneFromDistance(rxCase.fDistance), rxCase.iMaxBone) << rxCase.fDistance;
    }
    // Bands run outwards with fewer bones: the farthest band whose distance has been reached
    // decides. At 150 that is the band at 20, so the last bone is 1; 250 at zoom 0.5 counts as 125
    // and gives the same.
    xSkin.SetBoneLODLevel(0, {10.0f, 2});
    xSkin.SetBoneLODLevel(1, {20.0f, 1});
    xSkin.SetBoneLODLevel(2, {200.0f, 0});
    xSkin.SetBoneLODLevel(3, {1.0f, 7}); // no such band: ignored
    // Reading a band that does not exist falls back to the first one, whose distance is 10.
    EXPECT_EQ(xSkin.GetBoneLODLevel(3).m_fDistance, 10.0f);
    Case const axBands[] = {
        {5.0f, 1.0f, 1.0f, 0x7FFFFFFF}, {10.0f, 1.0f, 1.0f, 2}, {150.0f, 1.0f, 1.0f, 1}, {250.0f, 1.0f, 1.0f, 0}, {250.0f, 0.5f, 1.0f, 1},
    };
    for (Case const& rxCase : axBands)
    {
        Set(rxCase.fZoom, rxCase.fMultiplier);
        EXPECT_EQ(xSkin.GetMaxLODBoneFromDistance(rxCase.fDistance), rxCase.iMaxBone) << rxCase.fDistance;
    }

    // A chain of two detail skins at 30 and 60; culled past 500 when asked.
    Set(1.0f, 1.0f);
    auto* pxLod1 = new Tolva_Hierarchy_Skin();
    auto* pxLod2 = new Tolva_Hierarchy_Skin();
    pxLod1->CopyFromRootSkin(&xSkin);
    pxLod2->CopyFromRootSkin(&xSkin);
    // The switch distances are set after the copy, so they hold whatever the copy brought from the
    // root skin.
    pxLod1->m_fLODValue = 30.0f;
    pxLod2->m_fLODValue = 60.0f;
    xSkin.AppendDetailLevel(pxLod1);
    xSkin.AppendDetailLevel(pxLod2);
    EXPECT_EQ(xSkin.GetDetailSkinFromDistance(29.0f), &xSkin);
    EXPECT_EQ(xSkin.GetDetailSkinFromDistance(30.0f), pxLod1); // equal to the switch distance
    EXPECT_EQ(xSkin.GetDetailSkinFromDistance(1e9f), pxLod2);  // a cull distance of 0 never culls
    Set(0.25f, 1.0f);
    // 200 at zoom 0.25 counts as 50, between the switch distances 30 and 60.
    EXPECT_EQ(xSkin.GetDetailSkinFromDistance(200.0f), pxLod1);
    xSkin.m_fDrawDistance = 500.0f;
    // The draw distance is compared with the zoomed value as well: 1999 counts as 499.75 and is
    // still drawn, 2001 counts as 500.25 and is culled, which is answered with null.
    EXPECT_EQ(xSkin.GetDetailSkinFromDistance(1999.0f), pxLod2);
    EXPECT_EQ(xSkin.GetDetailSkinFromDistance(2001.0f), nullptr);
    EXPECT_EQ(xSkin.GetRelativeDetailSkin(1), pxLod1);
    // A step past the end of the chain stops at its last skin.
    EXPECT_EQ(xSkin.GetRelativeDetailSkin(9), pxLod2);
}

// Reflecting negates the y and z parts of the rotation and the x of the position. A bone that is
// its own partner is reflected too, unless a bone above it has a partner: bone 3 hangs under bone
// 1 and keeps its value, bone 5 reaches the root through 4 and is reflected.
TEST(Tolva_Hierarchy_SkinMirror, CentreBonesUnderPartneredBonesKeepTheirValue)
{
    // 0 root; 1 and 2 partners; 3 centre-line under 1; 4 centre-line under
    // 0; 5 centre-line under 4; 6 names a partner past the skin.
    Tolva_Hierarchy_Skin xSkin;
    MakeSkin(xSkin, {-1, 0, 0, 1, 0, 4, 0});
    // Each entry names the partner, and a bone on the centre line names itself. The 40 lies past
    // the seven bones, so bone 6 must count as its own partner and the number must not be used as
    // an index.
    xSkin.m_puMirrorBones = new unsigned int[7]{0, 2, 1, 3, 4, 5, 40};
    struct Case
    {
        int iBone;
        bool bReflected;
    };
    Case const axCases[] = {{0, true}, {1, true}, {2, true}, {3, false}, {4, true}, {5, true}, {6, true}};
    for (Case const& rxCase : axCases)
    {
        float afRot[4] = {0.1f, 0.2f, 0.3f, 0.9f}, afPos[3] = {1, 2, 3};
        xSkin.ApplyMirroring(rxCase.iBone, false, afRot, afPos);
        float const fSign = rxCase.bReflected ? -1.0f : 1.0f;
        EXPECT_EQ(afRot[1], fSign * 0.2f) << rxCase.iBone;
        EXPECT_EQ(afRot[2], fSign * 0.3f) << rxCase.iBone;
        EXPECT_EQ(afPos[0], fSign * 1.0f) << rxCase.iBone;
        EXPECT_EQ(afRot[0], 0.1f);
    }
    EXPECT_EQ(xSkin.GetMirroredBone(6), 6); // past the skin: itself
    EXPECT_EQ(xSkin.GetMirroredTrack(1, 7), 2);
    // Bone 1's partner is track 2, but a clip of two tracks only has 0 and 1, so the bone's own
    // track is used.
    EXPECT_EQ(xSkin.GetMirroredTrack(1, 2), 1); // past the clip: itself

    // A parent table that loops (only made by hand; loading refuses it)
    // still ends the walk.
    xSkin.m_piParents[3] = 5;
    xSkin.m_piParents[5] = 3;
    xSkin.m_puMirrorBones[4] = 4;
    float afRot[4] = {0, 1, 0, 0}, afPos[3] = {1, 0, 0};
    xSkin.ApplyMirroring(3, false, afRot, afPos);
    EXPECT_EQ(afPos[0], -1.0f);

    Tolva_Hierarchy_Skin xPlain;
    MakeSkin(xPlain, {-1, 0});
    xPlain.ApplyMirroring(1, false, afRot, afPos);
    // The x was left at -1 by the previous call, so 1 shows that it was reflected once more.
    EXPECT_EQ(afPos[0], 1.0f); // no table: reflected
    EXPECT_EQ(xPlain.GetParentBoneIndex(0), -1);
    EXPECT_EQ(xPlain.GetParentBoneIndex(1), 0);
    // An index past the skin answers -1, the same as the root, so a walk up the parents ends there
    // too.
    EXPECT_EQ(xPlain.GetParentBoneIndex(2), -1);
}

// Three records share id 3 at indices 1 to 3, and the name hash repeats the index so that a pick
// can be recognised. The pick is 1 + (step >> 1) % 3: a step of 10 gives 5, then 2, so record 3.
TEST(Tolva_Hierarchy_SkinSounds, SharedIdsChooseByTheSharedGenerator)
{
    Tolva_Hierarchy_Skin xSkin;
    auto* pxSounds = new Tolva_Hierarchy_Sound[5]{};
    int const aiIDs[5] = {1, 3, 3, 3, 7};
    for (int i = 0; i < 5; ++i)
    {
        pxSounds[i].m_iAnimSoundID = aiIDs[i];
        pxSounds[i].m_uNameHash = static_cast<unsigned int>(i);
    }
    xSkin.SetSounds(pxSounds, 5);
    Tolva_RandomGenerator const xSaved = Tolva_Random::s_xSharedGenerator;
    Tolva_Random::s_xSharedGenerator.Seed(12345u, 678u);
    // Seeded like the shared generator and stepped once per pick, so it also shows that each
    // choice draws exactly one value.
    Tolva_RandomGenerator xExpected(12345u, 678u);
    for (int iTry = 0; iTry < 20; ++iTry)
    {
        Tolva_Hierarchy_Sound const* pxPicked = xSkin.GetSoundPropertiesFromAnimSoundID(3);
        ASSERT_NE(pxPicked, nullptr);
        EXPECT_EQ(pxPicked->m_uNameHash, 1u + (xExpected.Step() >> 1) % 3u);
    }
    // A lone record takes no random value.
    Tolva_RandomGenerator const xBefore = Tolva_Random::s_xSharedGenerator;
    EXPECT_EQ(xSkin.GetSoundPropertiesFromAnimSoundID(7)->m_uNameHash, 4u);
    EXPECT_EQ(xSkin.GetSoundPropertiesFromAnimSoundID(1)->m_uNameHash, 0u);
    EXPECT_EQ(Tolva_Random::s_xSharedGenerator.m_uX, xBefore.m_uX);
    // Two kinds of miss: 5 lies between existing ids and 8 lies past the last one. Both answer
    // null.
    EXPECT_EQ(xSkin.GetSoundPropertiesFromAnimSoundID(5), nullptr);
    EXPECT_EQ(xSkin.GetSoundPropertiesFromAnimSoundID(8), nullptr);
    Tolva_Random::s_xSharedGenerator = xSaved;
    EXPECT_EQ(Tolva_Hierarchy_Skin().GetSoundPropertiesFromAnimSoundID(1), nullptr);
}

// The skin's box encloses the flagged bone boxes after the rest pose has moved and turned them.
// Together they span 2 by 5 by 2, and the radius is half that diagonal, about 2.87.
TEST(Tolva_Hierarchy_SkinBounds, SectionBoxesPlacedByTheRestPoseMakeTheCollisionBox)
{
    Tolva_Hierarchy_Skin xSkin;
    MakeSkin(xSkin, {-1, 0, 1});
    // Bone 1 turned a quarter about z: its box's x extent stands along y.
    float const fHalf = std::sqrt(0.5f);
    // Sine and cosine of 45 degrees, half of the quarter turn. The local pose changes here, so the
    // rest pose has to be calculated again before the boxes are placed.
    xSkin.m_pxRestPose[1].m_afRotation[2] = fHalf;
    xSkin.m_pxRestPose[1].m_afRotation[3] = fHalf;
    xSkin.CalculateRestPose();
    xSkin.SetupBB(); // no section boxes: nothing happens
    EXPECT_EQ(xSkin.GetCollisionObject(), nullptr);
    // Box arguments are minimum and maximum for each axis in turn, and the number after the box is
    // the flag that lets it count. The third box is larger than all the others, so including it by
    // mistake would show in every limit.
    xSkin.SetBoneBoxes(new Tolva_Hierarchy_BoneBox[3]{{Tolva_Bounding_Box(-1, 1, 0, 1, -1, 1), 1},
                                                      {Tolva_Bounding_Box(0, 4, 0, 1, 0, 1), 1},
                                                      {Tolva_Bounding_Box(-9, 9, -9, 9, -9, 9), 0}}, // not flagged
                       3);
    xSkin.SetupBB();
    // Bone 0 at y 1: x -1..1, y 1..2. Bone 1 at y 2 turned: x -1..0, y 2..6.
    EXPECT_NEAR(xSkin.m_xBB.minX, -1.0f, 1e-5f);
    EXPECT_NEAR(xSkin.m_xBB.maxX, 1.0f, 1e-5f);
    EXPECT_NEAR(xSkin.m_xBB.minY, 1.0f, 1e-5f);
    EXPECT_NEAR(xSkin.m_xBB.maxY, 6.0f, 1e-5f);
    EXPECT_NEAR(xSkin.GetBoundingRadius(), 0.5f * std::sqrt(4.0f + 25.0f + 4.0f), 1e-5f);
    EXPECT_EQ(xSkin.GetCollisionKind(), Tolva_Hierarchy_Skin::COLLISION_AUTOMATIC_BOX);
    EXPECT_NEAR(xSkin.GetCollisionBB().maxY, 6.0f, 1e-5f);

    // The automatic box keeps in step; a given box or a mesh is left alone.
    xSkin.m_pxBoneBoxes[1].m_uWord = 0;
    xSkin.SetupBB();
    EXPECT_NEAR(xSkin.GetCollisionBB().maxY, 2.0f, 1e-5f);
    xSkin.SetCollisionBB(Tolva_Bounding_Box(0, 1, 0, 1, 0, 1));
    xSkin.m_pxBoneBoxes[1].m_uWord = 1;
    // The skin's own box grows back to 6 while the given collision box stays at 1, so the two are
    // kept apart once a box has been given.
    xSkin.SetupBB();
    EXPECT_EQ(xSkin.GetCollisionKind(), Tolva_Hierarchy_Skin::COLLISION_GIVEN_BOX);
    EXPECT_NEAR(xSkin.GetCollisionBB().maxY, 1.0f, 1e-5f);
    EXPECT_NEAR(xSkin.m_xBB.maxY, 6.0f, 1e-5f);

    // Skinned in model space, bone 0 carries nothing; no box at all gives zeros.
    Tolva_Hierarchy_Skin xModelSpace;
    MakeSkin(xModelSpace, {-1, 0}, 1);
    xModelSpace.SetBoneBoxes(new Tolva_Hierarchy_BoneBox[2]{{Tolva_Bounding_Box(-5, 5, -5, 5, -5, 5), 1},
                                                            {Tolva_Bounding_Box(0, 1, 0, 1, 0, 1), 0}},
                             2);
    xModelSpace.SetupBB();
    EXPECT_EQ(xModelSpace.m_xBB, Tolva_Bounding_Box(0, 0, 0, 0, 0, 0));
    EXPECT_EQ(xModelSpace.GetBoundingRadius(), 0.0f);
}
// The first marker lies one unit along x on bone 1. The quarter turn carries that to (0, 1, 0),
// and the bone's own position at y 2 makes it (0, 3, 0).
TEST(Tolva_Hierarchy_SkinMarkers, RestPoseMarkersFollowTheirBone)
{
    Tolva_Hierarchy_Skin xSkin;
    MakeSkin(xSkin, {-1, 0});
    // Bone 1 turned a quarter about z, two units up.
    float const fHalf = std::sqrt(0.5f);
    xSkin.m_pxRestPose[1].m_afRotation[2] = fHalf;
    xSkin.m_pxRestPose[1].m_afRotation[3] = fHalf;
    xSkin.CalculateRestPose();
    // Each marker holds a position, a 3 by 3 orientation, a bone index and the id it is looked up
    // by. The index 0xFFFFFFFF means no bone, so that marker's position is returned as stored; 9
    // is an ordinary index that this skin of two bones does not have.
    xSkin.SetMarkers(new Tolva_Hierarchy_Marker[3]{{{1, 0, 0}, {1, 0, 0, 0, 1, 0, 0, 0, 1}, 1, 11},
                                                   {{4, 5, 6}, {0, 1, 0, 1, 0, 0, 0, 0, 1}, 0xFFFFFFFFu, 12},
                                                   {{0, 0, 0}, {1, 0, 0, 0, 1, 0, 0, 0, 1}, 9, 13}},
                     3);
    float afPos[3], afOri[9];
    ASSERT_TRUE(xSkin.GetMarkerPositionInRestPose(11, afPos, afOri));
    EXPECT_NEAR(afPos[0], 0.0f, 1e-5f);
    EXPECT_NEAR(afPos[1], 3.0f, 1e-5f);
    EXPECT_NEAR(afOri[3], 1.0f, 1e-5f); // x turned onto y
    // The orientation output may be null when only the position is wanted.
    ASSERT_TRUE(xSkin.GetMarkerPositionInRestPose(12, afPos, nullptr));
    EXPECT_EQ(afPos[2], 6.0f);
    EXPECT_FALSE(xSkin.GetMarkerPositionInRestPose(13, afPos, afOri)); // its bone is past the skin
    // No marker has the id 14, which is refused in the same way as a marker whose bone does not
    // exist.
    EXPECT_FALSE(xSkin.GetMarkerPositionInRestPose(14, afPos, afOri));
}
} // namespace tolva_hierarchy_skin_test
