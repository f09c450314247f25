#include "Tolva/Independent/Animation/Tolva_Hierarchy_Tween.h"

#include "Tests/Tolva/Independent/Animation/Tolva_TestControllers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace tolva_hierarchy_tween_mixing_test
{
using BoneData = Tolva_Hierarchy_TweenStore_BoneData;
constexpr unsigned short kusMissing = Tolva_Hierarchy_Tween::STATUS_MISSING_BASE;

// fTurns whole turns about z.
BoneData Bone(float x, float y, float z, float fTurnsAboutZ = 0.0f)
{
    float const fHalf = fTurnsAboutZ * 3.14159265f;
    return BoneData{{x, y, z}, {0.0f, 0.0f, std::sin(fHalf), std::cos(fHalf)}};
}

void ExpectBone(BoneData const& rxActual, BoneData const& rxExpected, char const* szWhat)
{
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(rxActual.m_afPosition[i], rxExpected.m_afPosition[i], 1e-5f) << szWhat << " position " << i;
    // q and -q are the same rotation.
    float fDot = 0.0f;
    for (int i = 0; i < 4; ++i)
        fDot += rxActual.m_afRotation[i] * rxExpected.m_afRotation[i];
    EXPECT_NEAR(std::fabs(fDot), 1.0f, 1e-5f) << szWhat << " rotation";
}

// A one-bone store whose bone is in the given state.
struct State
{
    bool bValid;
    bool bDelta;
};

void Prepare(Tolva_Hierarchy_Tween& rxStore, State xState, BoneData const& rxBone)
{
    ASSERT_TRUE(rxStore.SetNumberOfBones(1));
    if (xState.bValid)
    {
        rxStore.GetBoneData()[0] = rxBone;
        rxStore.SetBoneValid(0, true);
    }
    rxStore.SetBoneDelta(0, xState.bDelta);
}

// The leaf table: every (sample kind, weight, bone state) row, with the bone
// at (2, 0, 0) turned a quarter and the sample at (4, 0, 0) turned 0.4.
// Half-way nlerps land on the middle angle exactly.
TEST(Tolva_Hierarchy_TweenMixingTest, LeafSamplesFollowTheTable)
{
    BoneData const xOld = Bone(2, 0, 0, 0.25f);
    BoneData const xSample = Bone(4, 0, 0, 0.4f);
    struct Case
    {
        char const* szName;
        bool bDeltaSample;
        float fWeight;
        State xBefore;
        bool bWritten;
        BoneData xExpected;
        bool bValidAfter, bDeltaAfter;
    };
    // compose(old, sample): (2,0,0) + rotate(quarter, (4,0,0)) = (2,4,0), 0.65 of a turn.
    Case const axCases[] = {
        {"absolute full on any", false, 1.0f, {true, true}, true, xSample, true, false},
        {"absolute full on empty", false, 1.0f, {false, true}, true, xSample, true, false},
        {"absolute half on absolute", false, 0.5f, {true, false}, true, Bone(3, 0, 0, 0.325f), true, false},
        {"absolute half on delta", false, 0.5f, {true, true}, false, xOld, true, true},
        {"absolute half on empty", false, 0.5f, {false, true}, false, {}, false, true},
        {"delta full on empty", true, 1.0f, {false, true}, true, xSample, true, true},
        {"delta full on valid", true, 1.0f, {true, false}, true, Bone(2, 4, 0, 0.65f), true, false},
        {"delta half on valid", true, 0.5f, {true, true}, true, Bone(2, 2, 0, 0.45f), true, true},
        {"delta half on empty", true, 0.5f, {false, true}, true, Bone(2, 0, 0, 0.2f), true, true},
    };
    for (Case const& rxCase : axCases)
    {
        Tolva_Hierarchy_Tween xStore;
        Prepare(xStore, rxCase.xBefore, xOld);
        xStore.BlendBoneSample(0, xSample, rxCase.bDeltaSample, rxCase.fWeight);
        EXPECT_EQ((xStore.GetStatus() & kusMissing) != 0, !rxCase.bWritten) << rxCase.szName;
        EXPECT_EQ(xStore.IsBoneValid(0), rxCase.bValidAfter) << rxCase.szName;
        EXPECT_EQ(xStore.IsBoneDelta(0), rxCase.bDeltaAfter) << rxCase.szName;
        if (rxCase.bValidAfter)
            ExpectBone(xStore.GetBoneData()[0], rxCase.xExpected, rxCase.szName);
    }
}

// Absolute 1 then 0.25: three quarters of the first and a quarter of the
// second; a bone past the count is ignored.
TEST(Tolva_Hierarchy_TweenMixingTest, AbsoluteContributionsAccumulate)
{
    Tolva_Hierarchy_Tween xStore;
    ASSERT_TRUE(xStore.SetNumberOfBones(2));
    xStore.BlendBoneSample(0, Bone(4, 8, 0), false, 1.0f);
    xStore.BlendBoneSample(0, Bone(0, 0, 4), false, 0.25f);
    ExpectBone(xStore.GetBoneData()[0], Bone(3, 6, 1), "accumulated");
    xStore.BlendBoneSample(2, Bone(1, 1, 1), false, 1.0f);
    EXPECT_FALSE(xStore.IsBoneValid(1));
    EXPECT_EQ(xStore.GetStatus() & kusMissing, 0);
}

// The range form gives what bone-by-bone samples give, for ranges that cross
// a mask word, stores partly written, and both kinds and weights.
TEST(Tolva_Hierarchy_TweenMixingTest, RangeSamplesMatchSingleSamples)
{
    struct Case
    {
        bool bDelta;
        float fWeight;
        unsigned int uFirst, uLast;
    };
    Case const axCases[] = {{false, 1.0f, 3, 40}, {false, 0.3f, 0, 69}, {false, 0.3f, 30, 35},
                            {true, 1.0f, 5, 64}, {true, 0.6f, 31, 32}, {false, 0.5f, 60, 200}};
    for (Case const& rxCase : axCases)
    {
        Tolva_Hierarchy_Tween xOne, xRange;
        ASSERT_TRUE(xOne.SetNumberOfBones(70));
        ASSERT_TRUE(xRange.SetNumberOfBones(70));
        std::vector<BoneData> axSamples(200);
        for (unsigned int u = 0; u < 200; ++u)
            axSamples[u] = Bone(static_cast<float>(u), 1.0f, 0.0f, 0.01f * static_cast<float>(u % 13));
        // Every third bone written before, absolute; every fifth left delta.
        for (unsigned int u = 0; u < 70; u += 3)
            for (Tolva_Hierarchy_Tween* pxStore : {&xOne, &xRange})
                pxStore->BlendBoneSample(u, Bone(0, 0, 5, 0.2f), u % 5 == 0, 1.0f);
        for (unsigned int u = rxCase.uFirst; u <= rxCase.uLast && u < 70; ++u)
            xOne.BlendBoneSample(u, axSamples[u - rxCase.uFirst], rxCase.bDelta, rxCase.fWeight);
        xRange.BlendBoneSamples(rxCase.uFirst, rxCase.uLast, axSamples.data(), rxCase.bDelta, rxCase.fWeight);
        EXPECT_EQ(xOne.GetStatus(), xRange.GetStatus()) << rxCase.uFirst;
        for (unsigned int u = 0; u < 70; ++u)
        {
            ASSERT_EQ(xOne.IsBoneValid(u), xRange.IsBoneValid(u)) << rxCase.uFirst << " bone " << u;
            ASSERT_EQ(xOne.IsBoneDelta(u), xRange.IsBoneDelta(u)) << rxCase.uFirst << " bone " << u;
            if (xOne.IsBoneValid(u))
                ExpectBone(xRange.GetBoneData()[u], xOne.GetBoneData()[u], "range");
        }
    }
}

// q and -q blend as the same rotation, never through zero length.
TEST(Tolva_Hierarchy_TweenMixingTest, OppositeSignsBlendAlongTheShortArc)
{
    BoneData xA = Bone(0, 0, 0, 0.1f);
    BoneData xB = xA;
    for (float& f : xB.m_afRotation)
        f = -f;
    xA.BlendBoneData(xB, 0.5f);
    ExpectBone(xA, Bone(0, 0, 0, 0.1f), "q with -q");
    float fLength = 0.0f;
    for (float f : xA.m_afRotation)
        fLength += f * f;
    EXPECT_NEAR(fLength, 1.0f, 1e-5f);
    // From the identity: a rotation with negative w is taken by its short arc.
    Tolva_Hierarchy_Tween xStore;
    ASSERT_TRUE(xStore.SetNumberOfBones(1));
    BoneData xNegative = Bone(0, 0, 0, 0.2f);
    for (float& f : xNegative.m_afRotation)
        f = -f;
    xStore.BlendBoneSample(0, xNegative, true, 0.5f);
    ExpectBone(xStore.GetBoneData()[0], Bone(0, 0, 0, 0.1f), "half from identity");
}

// The rotation-only writes, case by case; a bone written for the first time
// gets a zero position rather than whatever the memory held.
TEST(Tolva_Hierarchy_TweenMixingTest, RotationOnlyWrites)
{
    BoneData const xOld = Bone(2, 0, 0, 0.25f);
    BoneData const xNew = Bone(0, 0, 0, 0.4f);
    struct Case
    {
        char const* szName;
        State xBefore;
        bool bDelta, bOverwrite;
        bool bWritten;
        BoneData xExpected;
        bool bDeltaAfter;
    };
    Case const axCases[] = {
        {"overwrite absolute", {true, true}, false, true, true, Bone(2, 0, 0, 0.4f), false},
        {"overwrite delta keeps bit", {true, true}, true, true, true, Bone(2, 0, 0, 0.4f), true},
        {"same kind absolute", {true, false}, false, false, true, Bone(2, 0, 0, 0.325f), false},
        {"same kind delta", {true, true}, true, false, true, Bone(2, 0, 0, 0.325f), true},
        {"kinds differ", {true, true}, false, false, false, xOld, true},
        {"empty delta", {false, true}, true, false, true, Bone(0, 0, 0, 0.2f), true},
        {"empty absolute", {false, true}, false, false, false, {}, true},
    };
    for (Case const& rxCase : axCases)
    {
        Tolva_Hierarchy_Tween xStore;
        Prepare(xStore, rxCase.xBefore, xOld);
        xStore.BlendBoneData(0, xNew.m_afRotation, rxCase.bDelta, rxCase.bOverwrite, 0.5f);
        EXPECT_EQ((xStore.GetStatus() & kusMissing) != 0, !rxCase.bWritten) << rxCase.szName;
        EXPECT_EQ(xStore.IsBoneDelta(0), rxCase.bDeltaAfter) << rxCase.szName;
        if (rxCase.bWritten || rxCase.xBefore.bValid)
            ExpectBone(xStore.GetBoneData()[0], rxCase.xExpected, rxCase.szName);
    }
}

// Bone 0 with its position at full weight and its rotation at half: on an
// empty bone the whole sample is taken rather than leaving the rotation
// undefined; on an absolute bone each channel follows its own weight.
TEST(Tolva_Hierarchy_TweenMixingTest, BoneZeroChannelWeights)
{
    Tolva_Hierarchy_Tween xStore;
    ASSERT_TRUE(xStore.SetNumberOfBones(1));
    xStore.BlendBoneSample(0, Bone(4, 0, 0, 0.4f), false, 1.0f, 0.5f);
    EXPECT_TRUE(xStore.IsBoneValid(0));
    EXPECT_FALSE(xStore.IsBoneDelta(0));
    EXPECT_NE(xStore.GetStatus() & kusMissing, 0);
    ExpectBone(xStore.GetBoneData()[0], Bone(4, 0, 0, 0.4f), "empty bone");

    xStore.BlendBoneSample(0, Bone(0, 0, 0, 0.0f), false, 0.5f, 1.0f);
    ExpectBone(xStore.GetBoneData()[0], Bone(2, 0, 0, 0.0f), "absolute bone");
}

// Completion: every bone valid and absolute; a delta bone is the rest pose
// composed with its delta; a valid absolute bone stays; bad ranges do nothing.
TEST(Tolva_Hierarchy_TweenMixingTest, FillCompletesFromTheRestPose)
{
    Tolva_TestSkin xSkin(4);
    xSkin.m_pxRestPose[1].m_afRotation[2] = std::sin(0.25f * 3.14159265f);
    xSkin.m_pxRestPose[1].m_afRotation[3] = std::cos(0.25f * 3.14159265f);
    Tolva_Hierarchy_Tween xStore;
    ASSERT_TRUE(xStore.SetNumberOfBones(4));
    xStore.BlendBoneSample(1, Bone(1, 0, 0), true, 1.0f);  // delta on a quarter-turned rest
    xStore.BlendBoneSample(2, Bone(9, 9, 9), false, 1.0f); // absolute
    xStore.FillInvalidBoneDataWithRestPose(xSkin, 0, 4);
    EXPECT_FALSE(xStore.IsBoneValid(0)) << "last past the count";
    xStore.FillInvalidBoneDataWithRestPose(xSkin, 2, 1);
    EXPECT_FALSE(xStore.IsBoneValid(0)) << "last before first";
    xStore.FillInvalidBoneDataWithRestPose(xSkin, 0, 3);
    for (unsigned int u = 0; u < 4; ++u)
    {
        EXPECT_TRUE(xStore.IsBoneValid(u)) << u;
        EXPECT_FALSE(xStore.IsBoneDelta(u)) << u;
    }
    ExpectBone(xStore.GetBoneData()[0], Bone(0, 0, 0), "rest 0");
    ExpectBone(xStore.GetBoneData()[1], Bone(1, 1, 0, 0.25f), "rest 1 composed with its delta");
    ExpectBone(xStore.GetBoneData()[2], Bone(9, 9, 9), "absolute kept");
    ExpectBone(xStore.GetBoneData()[3], Bone(3, 0, 0), "rest 3");
}

// A nested store merged into its parent's, by weight and kinds.
TEST(Tolva_Hierarchy_TweenMixingTest, NestedStoresMerge)
{
    BoneData const xParentBone = Bone(2, 0, 0, 0.25f);
    BoneData const xChildBone = Bone(4, 0, 0, 0.4f);
    struct Case
    {
        char const* szName;
        bool bChildDelta;
        State xParent;
        float fWeight;
        bool bAdditive;
        BoneData xExpected;
        bool bDeltaAfter;
    };
    Case const axCases[] = {
        {"full absolute child copies", false, {true, true}, 1.0f, false, xChildBone, false},
        {"full delta onto empty copies", true, {false, true}, 1.0f, false, xChildBone, true},
        {"full delta onto delta, additive, copies", true, {true, true}, 1.0f, true, xChildBone, true},
        {"full delta onto absolute composes", true, {true, false}, 1.0f, false, Bone(2, 4, 0, 0.65f), false},
        {"half onto empty scales", false, {false, true}, 0.5f, false, Bone(2, 0, 0, 0.2f), false},
        {"half absolute blends", false, {true, false}, 0.5f, false, Bone(3, 0, 0, 0.325f), false},
        {"half delta additive onto delta blends", true, {true, true}, 0.5f, true, Bone(3, 0, 0, 0.325f), true},
        {"half delta onto absolute adds", true, {true, false}, 0.5f, false, Bone(2, 2, 0, 0.45f), false},
    };
    for (Case const& rxCase : axCases)
    {
        Tolva_Hierarchy_Tween xParent, xChild;
        Prepare(xParent, rxCase.xParent, xParentBone);
        ASSERT_TRUE(xChild.SetNumberOfBones(1));
        xChild.BlendBoneSample(0, xChildBone, rxCase.bChildDelta, 1.0f);
        xChild.SetStatusBits(kusMissing);
        xChild.MergeBoneDataInto(xParent, 0, 0, rxCase.fWeight, rxCase.bAdditive);
        EXPECT_TRUE(xParent.IsBoneValid(0)) << rxCase.szName;
        EXPECT_EQ(xParent.IsBoneDelta(0), rxCase.bDeltaAfter) << rxCase.szName;
        EXPECT_NE(xParent.GetStatus() & kusMissing, 0) << rxCase.szName;
        ExpectBone(xParent.GetBoneData()[0], rxCase.xExpected, rxCase.szName);
    }
}

// Velocities: full weight sets, the first partial one scales, later ones
// lerp (or turn and rescale with the spherical switch); an absolute velocity
// over a still-delta bone 0 is refused.
TEST(Tolva_Hierarchy_TweenMixingTest, VelocitiesBlend)
{
    float const afX[3] = {2.0f, 0.0f, 0.0f};
    float const afY[3] = {0.0f, 4.0f, 0.0f};
    Tolva_Hierarchy_Tween xStore;
    ASSERT_TRUE(xStore.SetNumberOfBones(1));
    xStore.SetBoneDelta(0, false);
    xStore.BlendVelocity(afX, false, 0.5f, false);
    EXPECT_FLOAT_EQ(xStore.m_afVelocity[0], 1.0f);
    EXPECT_NE(xStore.GetStatus() & Tolva_Hierarchy_Tween::STATUS_VELOCITY, 0);
    xStore.BlendVelocity(afX, false, 1.0f, false);
    xStore.BlendVelocity(afY, false, 0.5f, false);
    EXPECT_FLOAT_EQ(xStore.m_afVelocity[0], 1.0f);
    EXPECT_FLOAT_EQ(xStore.m_afVelocity[1], 2.0f);

    xStore.BlendVelocity(afX, false, 1.0f, false);
    xStore.BlendVelocity(afY, false, 0.5f, true);
    // Half way round from x to y, length half way from 2 to 4.
    float const fSide = 3.0f * std::sqrt(0.5f);
    EXPECT_NEAR(xStore.m_afVelocity[0], fSide, 1e-5f);
    EXPECT_NEAR(xStore.m_afVelocity[1], fSide, 1e-5f);

    xStore.SetBoneDelta(0, true);
    xStore.BlendVelocity(afY, false, 0.5f, false);
    EXPECT_NE(xStore.GetStatus() & kusMissing, 0);
    EXPECT_NEAR(xStore.m_afVelocity[0], fSide, 1e-5f);
}

// Angular velocity and movement offset: blending and adding into a parent.
TEST(Tolva_Hierarchy_TweenMixingTest, AngularVelocityAndMovementOffset)
{
    float const afZ[3] = {0.0f, 0.0f, 1.0f};
    float const afX[3] = {1.0f, 0.0f, 0.0f};
    Tolva_Hierarchy_Tween xChild, xParent;
    xChild.BlendAngularVelocity(afZ, 2.0f, true, 0.5f);
    EXPECT_FLOAT_EQ(xChild.m_fAngularSpeed, 1.0f);
    xChild.BlendAngularVelocity(afZ, 4.0f, true, 0.5f);
    EXPECT_FLOAT_EQ(xChild.m_fAngularSpeed, 2.5f);

    xParent.BlendAngularVelocity(afX, 2.0f, true, 1.0f);
    xChild.AddAngularVelocityIntoTweenStore(0.5f, xParent);
    // (2, 0, 0) + (0, 0, 1.25): axis normalised, speed its length.
    float const fLength = std::sqrt(4.0f + 1.25f * 1.25f);
    EXPECT_NEAR(xParent.m_fAngularSpeed, fLength, 1e-5f);
    EXPECT_NEAR(xParent.m_afAngularVelocityAxis[2], 1.25f / fLength, 1e-5f);

    float const afStep[3] = {2.0f, 0.0f, 0.0f};
    BoneData const xTurn = Bone(0, 0, 0, 0.4f);
    Tolva_Hierarchy_Tween xMove;
    xMove.BlendMovementOffset(afStep, xTurn.m_afRotation, true, 0.5f);
    EXPECT_FLOAT_EQ(xMove.m_afMovementPosition[0], 1.0f);
    xMove.AddMovementOffset(afStep, xTurn.m_afRotation, 1.0f);
    EXPECT_FLOAT_EQ(xMove.m_afMovementPosition[0], 3.0f);
    // 0.2 of a turn (half of 0.4 from the identity), then 0.4 more.
    BoneData xResult{{0, 0, 0}, {0, 0, 0, 1}};
    for (int i = 0; i < 4; ++i)
        xResult.m_afRotation[i] = xMove.m_afMovementRotation[i];
    ExpectBone(xResult, Bone(0, 0, 0, 0.6f), "movement rotation");
}
} // namespace tolva_hierarchy_tween_mixing_test
