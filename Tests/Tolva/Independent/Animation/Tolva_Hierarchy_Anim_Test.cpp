/*
 * Checks sampling of animation clips in which each track holds separate rotation and position
 * keys, timed on an integer scale from 0 to 65535. Most tests add tracks to a test clip, build it
 * once and then query the animation by clip fraction or by key time. Results are compared with
 * hand-computed values, with the stored keys, or between the plain and the cached sampling path.
 * Outputs are often prefilled with odd values, so a call that should write nothing can be told
 * from one that wrote zero. The later tests cover movement rates, flag ranges and single-frame
 * poses, some of them by editing the animation's fields directly.
 */
#include "Tolva/Independent/Animation/Tolva_Hierarchy_Anim.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

#include "Tests/Tolva/Independent/Animation/Tolva_TestClip.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace tolva_hierarchy_anim_test
{
using Clip = Tolva_TestClip;
using Cache = Tolva_Hierarchy_Anim_Cache_TimeAndIndex;

// Pi in radians. Rotations are checked through quaternions, which hold the sine and cosine of half
// the turn's angle.
constexpr float kfHalfTurn = 3.14159265f;

// A clip fraction is scaled by 65535 and rounded to the nearest key time: 0.25 gives 16383.75, so
// 16384, and 1e-6 gives about 0.07, so 0. Input outside 0 to 1 must be clamped before it becomes
// unsigned, and NaN, which fails every ordered comparison, has to end at 0.
TEST(Tolva_Hierarchy_Anim_KeyTime, RoundsHalvesUpAndClampsOutsideTheClip)
{
    struct Case
    {
        float fTime;
        unsigned int uKey;
    };
    Case const axCases[] = {
        {0.0f, 0},         {1.0f, 65535},     {0.5f, 32768}, // 32767.5 rounds away from zero
        {0.25f, 16384},    {1e-6f, 0},        {-0.25f, 0},   // would wrap to the clip's end
        {1.5f, 65535},     {-1e9f, 0},        {std::numeric_limits<float>::quiet_NaN(), 0},
        {std::numeric_limits<float>::infinity(), 65535},
    };
    for (Case const& rxCase : axCases)
        EXPECT_EQ(Tolva_Hierarchy_Anim::ToKeyTime(rxCase.fTime), rxCase.uKey) << rxCase.fTime;
}

// Each pair is checked in both directions with exact equality, so every value listed must be
// representable as a half. The subnormals count in steps of 2^-24: 0x0001 is one step and 0x03FF
// is 1023 steps. 0x0400 is the first normal value, 2^-14, and 0x7BFF is the largest finite one.
TEST(Tolva_Hierarchy_Anim_KeyTime, HalvesWidenExactlyIncludingSubnormals)
{
    struct Case
    {
        unsigned short usHalf;
        float fValue;
    };
    Case const axCases[] = {
        {0x0000, 0.0f},          {0x3C00, 1.0f},          {0xC000, -2.0f},         {0x3800, 0.5f},
        {0x0001, 5.9604645e-8f}, {0x03FF, 6.0975552e-5f}, {0x8001, -5.9604645e-8f}, {0x0400, 6.1035156e-5f},
        {0x7BFF, 65504.0f},      {0x7C00, std::numeric_limits<float>::infinity()},
    };
    for (Case const& rxCase : axCases)
    {
        EXPECT_EQ(Tolva_HalfToFloat(rxCase.usHalf), rxCase.fValue) << rxCase.usHalf;
        EXPECT_EQ(Tolva_FloatToHalf(rxCase.fValue), rxCase.usHalf) << rxCase.fValue;
    }
    // Negative zero compares equal to 0.0f, so only the sign bit shows that it survived; NaN
    // equals nothing, itself included, so neither fits in the table above.
    EXPECT_TRUE(std::signbit(Tolva_HalfToFloat(0x8000)));
    EXPECT_TRUE(std::isnan(Tolva_HalfToFloat(0x7E00)));
}

TEST(Tolva_Hierarchy_Anim_Sampling, EndTimesGiveTheEndKeysAndTwoKeysWeighTheKeyTime)
{
    Clip xClip;
    // Track 0: three keys; track 1: two keys whose stored times do not span
    // the clip (the blend still does).
    xClip.AddTrack({{0, Clip::Turn(0, 0)}, {20000, Clip::Turn(1, 0.5f)}, {65535, Clip::Turn(1, 1.0f)}},
                   {{0, {1, 2, 3}}, {30000, {4, 5, 6}}, {65535, {7, 8, 9}}});
    // The x and z ends are 65535 and -65535 so that the blended position reads directly as the key
    // time and its negative.
    xClip.AddTrack({{100, Clip::Turn(2, 0)}, {200, Clip::Turn(2, 1.0f)}}, {{100, {0, 0, 0}}, {200, {65535, 0, -65535}}});
    Tolva_Hierarchy_Anim const& rxAnim = xClip.Build();

    float afPos[3], afRot[4];
    ASSERT_TRUE(rxAnim.GetRelativeBonePosition(0, 0.0f, afPos, afRot));
    // Time 0 must return the first key without blending error, hence exact equality; an unturned
    // quaternion has w = 1.
    EXPECT_EQ(afPos[0], 1.0f);
    EXPECT_EQ(afRot[3], 1.0f);
    ASSERT_TRUE(rxAnim.GetRelativeBonePosition(0, 1.0f, afPos, afRot));
    EXPECT_FLOAT_EQ(afPos[2], 9.0f);
    float afLast[4];
    // Key 2 is the last of track 0's three rotation keys. Comparing with the stored key rather
    // than the ideal turn keeps any storage rounding out of the check.
    rxAnim.GetRotationKey(2, afLast);
    for (int c = 0; c < 4; ++c)
        EXPECT_NEAR(afRot[c], afLast[c], 1e-6f);

    // With two keys the weight is k / 65535 and the stored times 100 and 200 play no part. At k =
    // 150 the x is therefore about 150; weighing by the stored times would give half of 65535.
    for (unsigned int k : {1u, 150u, 32768u, 60000u, 65534u})
    {
        ASSERT_TRUE(rxAnim.GetCompressedBonePos(1, k, afPos));
        EXPECT_NEAR(afPos[0], static_cast<float>(k), 0.02f) << k;
        EXPECT_NEAR(afPos[2], -static_cast<float>(k), 0.02f) << k;
    }
}

// A quaternion and its negative describe the same turn, so the blend has to flip one neighbour
// when their dot product is negative. Without the flip, the midpoint here would normalise to about
// (0, -0.92, 0, 0.38), a turn of well over a quarter.
TEST(Tolva_Hierarchy_Anim_Sampling, NeighboursPointingApartBlendAlongTheShortArc)
{
    Clip xClip;
    float afFar[4];
    Clip::Turn(1, 0.25f).CopyTo(afFar);
    for (float& f : afFar)
        f = -f; // the same turn, stored with the opposite sign
    xClip.AddTrack({{0, Clip::Turn(1, 0.0f)}, {65535, Clip::Quat(afFar)}}, {{0, {0, 0, 0}}});
    Tolva_Hierarchy_Anim const& rxAnim = xClip.Build();
    float afRot[4];
    ASSERT_TRUE(rxAnim.GetCompressedBoneQuat(0, 32768, afRot));
    // Half of a quarter turn about y (an eighth: half angle π/8), not the
    // long way round.
    float const fHalfAngle = kfHalfTurn / 8.0f;
    // Absolute values are compared because the overall sign of the result is free. The expected
    // values are about 0.383 and 0.924.
    EXPECT_NEAR(std::fabs(afRot[1]), std::sin(fHalfAngle), 2e-3f);
    EXPECT_NEAR(std::fabs(afRot[3]), std::cos(fHalfAngle), 2e-3f);
    // The blend must be renormalised: the plain midpoint of these two keys has a squared length of
    // about 0.85.
    EXPECT_NEAR(afRot[0] * afRot[0] + afRot[1] * afRot[1] + afRot[2] * afRot[2] + afRot[3] * afRot[3], 1.0f, 1e-5f);
}

// Rotation and position keys of the first track lie at different times, so the cache has to follow
// two separate key positions. The sampled times fall on keys, one step beside them and far away
// from the previous sample.
TEST(Tolva_Hierarchy_Anim_Sampling, CachedSamplingMatchesUncachedAtRisingAndFallingTimes)
{
    Clip xClip;
    xClip.AddTrack({{0, Clip::Turn(0, 0)}, {9000, Clip::Turn(1, 0.3f)}, {21000, Clip::Turn(2, 0.6f)}, {40000, Clip::Turn(1, 0.1f)},
                    {65535, Clip::Turn(0, 0.9f)}},
                   {{0, {0, 0, 0}}, {12000, {1, 0, 0}}, {50000, {1, 5, 0}}, {65535, {0, 0, 2}}});
    xClip.AddTrack({{0, Clip::Turn(2, 0.2f)}}, {{0, {3, 3, 3}}, {65535, {6, 3, 0}}}); // constant rotation
    xClip.AddTrack({{0, Clip::Turn(0, 0)}, {65535, Clip::Turn(0, 1.0f)}}, {{0, {1, 1, 1}}}); // constant position
    Tolva_Hierarchy_Anim const& rxAnim = xClip.Build();

    // Rising, repeated, wrapping round, falling.
    std::vector<unsigned int> const auTimes = {0, 100, 9000, 9001, 20999, 21000, 21000, 39999, 65535,
                                               500, 45000, 44000, 30000, 12000, 11999, 1, 0, 65535};
    for (unsigned int uTrack = 0; uTrack < 3; ++uTrack)
    {
        // One cache serves the whole time sequence of a track, so each sample starts from the
        // state the previous one left. A fresh cache per sample would hide errors in moving
        // forwards or backwards.
        Cache xCache;
        ASSERT_TRUE(rxAnim.PreFillCache(uTrack, xCache));
        for (unsigned int k : auTimes)
        {
            // SampleCached answers through pointers instead of copying into arrays, so it must set
            // both even when a track has a single rotation or position key.
            float const* pfPos = nullptr;
            float const* pfRot = nullptr;
            rxAnim.SampleCached(uTrack, k, xCache, pfPos, pfRot);
            float afPos[3], afRot[4];
            ASSERT_TRUE(rxAnim.GetCompressedBonePosQuat(uTrack, k, afPos, afRot));
            for (int c = 0; c < 3; ++c)
                EXPECT_NEAR(pfPos[c], afPos[c], 1e-5f) << "track " << uTrack << " at " << k;
            // The same rotation; at a key itself the scan may reach it from
            // the left, with the other sign.
            float const fSign = pfRot[0] * afRot[0] + pfRot[1] * afRot[1] + pfRot[2] * afRot[2] + pfRot[3] * afRot[3] < 0.0f ? -1.0f : 1.0f;
            for (int c = 0; c < 4; ++c)
                EXPECT_NEAR(pfRot[c], fSign * afRot[c], 1e-5f) << "track " << uTrack << " at " << k;
        }
    }
}

// Key times that do not rise must not send the search past the last key or push a blend weight
// outside 0 to 1. The second track sits at 1000 on each axis, so a position read from its keys
// would break the range check.
TEST(Tolva_Hierarchy_Anim_Sampling, DamagedKeyTimesNeverLeaveTheTrack)
{
    Clip xClip;
    // Equal, falling and short-of-the-end times; the next track's keys lie far away.
    xClip.AddTrack({{0, Clip::Turn(0, 0)}, {500, Clip::Turn(0, 0.2f)}, {500, Clip::Turn(0, 0.4f)}, {100, Clip::Turn(0, 0.6f)},
                    {30000, Clip::Turn(0, 0.8f)}},
                   {{0, {0, 0, 0}}, {500, {1, 0, 0}}, {500, {2, 0, 0}}, {100, {3, 0, 0}}, {30000, {4, 0, 0}}});
    xClip.AddTrack({{0, Clip::Turn(2, 1.0f)}}, {{0, {1000, 1000, 1000}}});
    Tolva_Hierarchy_Anim const& rxAnim = xClip.Build();
    Cache xCache;
    ASSERT_TRUE(rxAnim.PreFillCache(0, xCache));
    // The step of 97 gives 676 samples, the last at 65475. More than half of them lie past the
    // final key time of 30000, where the weight would exceed 1 if it were not limited.
    for (unsigned int k = 0; k <= 65535; k += 97)
    {
        float afPos[3], afRot[4];
        ASSERT_TRUE(rxAnim.GetCompressedBonePosQuat(0, k, afPos, afRot));
        // The track's positions run from 0 to 4 on x and stay 0 on y, so every blend of two of its
        // keys must do the same.
        EXPECT_TRUE(afPos[0] >= 0.0f && afPos[0] <= 4.0f && afPos[1] == 0.0f) << k;
        // All turns of this track are about x, so z stays near 0 whichever neighbours are blended.
        EXPECT_TRUE(std::isfinite(afRot[3]) && std::fabs(afRot[2]) < 1e-3f) << k;
        float const* pfPos = nullptr;
        float const* pfRot = nullptr;
        rxAnim.SampleCached(0, k, xCache, pfPos, pfRot);
        EXPECT_TRUE(pfPos[0] >= 0.0f && pfPos[0] <= 4.0f) << k;
        EXPECT_TRUE(std::isfinite(pfRot[3])) << k;
    }
}

// Neighbouring keys with equal times have a span of 0, and dividing 5000 - 0 by it would give
// infinity. The weight must become 0 instead.
TEST(Tolva_Hierarchy_Anim_Sampling, KeysAtOneTimeWeighNothing)
{
    Clip xClip;
    xClip.AddTrack({{0, Clip::Turn(0, 0)}, {0, Clip::Turn(0, 0.1f)}, {0, Clip::Turn(0, 0.2f)}},
                   {{0, {0, 0, 0}}, {0, {1, 0, 0}}, {0, {2, 0, 0}}});
    Tolva_Hierarchy_Anim const& rxAnim = xClip.Build();
    Cache xCache;
    ASSERT_TRUE(rxAnim.PreFillCache(0, xCache));
    // This overload leaves its result in the cache's own position and rotation, which are read
    // below.
    rxAnim.GetCompressedBonePosQuat(0, 5000, xCache);
    // The scan ends on the last pair; both keys at time 0: the left one.
    EXPECT_EQ(xCache.m_afPosition[0], 1.0f);
    float afTurn[4];
    rxAnim.GetRotationKey(1, afTurn);
    EXPECT_NEAR(xCache.m_afRotation[0], afTurn[0], 1e-3f);
}

// Covers an empty track, one with rotations but no positions, and two indices past the three
// tracks. Each must be refused as a whole, since a rotation written without its position would
// leave a half-updated pose.
TEST(Tolva_Hierarchy_Anim_Sampling, MissingTracksLeaveTheOutputsAlone)
{
    Clip xClip;
    xClip.AddTrack({{0, Clip::Turn(0, 0)}}, {{0, {1, 1, 1}}});
    xClip.AddEmptyTrack();
    xClip.AddTrack({{0, Clip::Turn(0, 0)}}, {}); // rotations without positions (made by hand only)
    Tolva_Hierarchy_Anim const& rxAnim = xClip.Build();
    // The sevens are no possible sample here, so finding them afterwards proves that nothing was
    // written.
    float afPos[3] = {7, 7, 7}, afRot[4] = {7, 7, 7, 7};
    Cache xCache{};
    for (unsigned int uTrack : {1u, 2u, 3u, 99u})
    {
        EXPECT_FALSE(rxAnim.GetCompressedBonePosQuat(uTrack, 100, afPos, afRot)) << uTrack;
        EXPECT_FALSE(rxAnim.PreFillCache(uTrack, xCache)) << uTrack;
    }
    EXPECT_EQ(afPos[0], 7.0f);
    EXPECT_EQ(afRot[3], 7.0f);
    // An animation with no tracks set up must refuse sampling and must not be classed as a single
    // frame.
    Tolva_Hierarchy_Anim xNoTable;
    EXPECT_FALSE(xNoTable.GetCompressedBonePosQuat(0, 0, afPos, afRot));
    xNoTable.CalculateSingleFrameAnimFlag();
    EXPECT_FALSE(xNoTable.m_uFlags & Tolva_Hierarchy_Anim::FLAG_SINGLE_FRAME);
}

// Over a duration of 2 the offset (4, 0, 2) gives a velocity of (2, 0, 1), and the quarter turn
// gives pi / 4 per unit of time. Mirroring negates x and the turn axis; reversing negates the
// velocity and the speed but leaves the axis.
TEST(Tolva_Hierarchy_Anim_Movement, RatesFollowTheMovementTrack)
{
    // One bone and a movement track: 4 units along x and a quarter turn
    // about y over the clip.
    Clip xClip;
    xClip.AddTrack({{0, Clip::Turn(0, 0)}}, {{0, {0, 0, 0}}});
    xClip.AddTrack({{0, Clip::Turn(1, 0)}, {65535, Clip::Turn(1, 0.25f)}}, {{0, {0, 0, 0}}, {65535, {4, 0, 2}}});
    // The reference is not const because the test clears the movement flag further down.
    Tolva_Hierarchy_Anim& rxAnim = xClip.Build(true);
    struct Case
    {
        bool bMirrored, bReversed;
        float fVelocityX, fVelocityZ, fSpeed, fAxisY;
    };
    float const fQuarter = 0.5f * kfHalfTurn;
    Case const axCases[] = {
        {false, false, 2.0f, 1.0f, fQuarter / 2.0f, 1.0f},
        {false, true, -2.0f, -1.0f, -fQuarter / 2.0f, 1.0f},
        {true, false, -2.0f, 1.0f, fQuarter / 2.0f, -1.0f},
        {true, true, 2.0f, -1.0f, -fQuarter / 2.0f, -1.0f},
    };
    for (Case const& rxCase : axCases)
    {
        Tolva_Vector_3 xVelocity, xAxis;
        float fSpeed = 0.0f;
        ASSERT_TRUE(rxAnim.GetVelocity(nullptr, 0.3f, 2.0f, &xVelocity, rxCase.bMirrored, rxCase.bReversed));
        // The velocity is not rotated by the turn already made at 0.3, so the same numbers hold at
        // any time in the clip.
        EXPECT_NEAR(xVelocity.x, rxCase.fVelocityX, 1e-4f);
        EXPECT_NEAR(xVelocity.z, rxCase.fVelocityZ, 1e-4f);
        ASSERT_TRUE(rxAnim.GetAngularVelocity(0.3f, 2.0f, &xAxis, &fSpeed, rxCase.bMirrored, rxCase.bReversed));
        EXPECT_NEAR(fSpeed, rxCase.fSpeed, 2e-3f);
        EXPECT_NEAR(xAxis.y, rxCase.fAxisY, 1e-3f);
    }
    float afPos[3], afRot[4];
    // Half way through, the offset is 2 along x and an eighth turn about y; mirroring negates
    // both.
    ASSERT_TRUE(rxAnim.GetMovementOffset(nullptr, 0.5f, afPos, afRot, true));
    EXPECT_NEAR(afPos[0], -2.0f, 1e-3f);
    EXPECT_LT(afRot[1], 0.0f);

    // A zero duration or a missing output answers false and writes nothing.
    Tolva_Vector_3 xUntouched(9, 9, 9);
    EXPECT_FALSE(rxAnim.GetVelocity(nullptr, 0.5f, 0.0f, &xUntouched, false, false));
    EXPECT_FALSE(rxAnim.GetVelocity(nullptr, 0.5f, 1.0f, nullptr, false, false));
    EXPECT_EQ(xUntouched.x, 9.0f);
    // The flag alone decides whether there is movement: the track and its keys are still present,
    // yet both queries now fail.
    rxAnim.m_uFlags &= ~Tolva_Hierarchy_Anim::FLAG_MOVEMENT_TRACK;
    EXPECT_FALSE(rxAnim.GetVelocity(nullptr, 0.5f, 1.0f, &xUntouched, false, false));
    EXPECT_FALSE(rxAnim.GetMovementOffset(nullptr, 0.5f, afPos, afRot, false));
}

// The single key is deliberately not at the origin and not unturned: rates come from differences
// between keys, so they must still be 0. The calls succeed and overwrite the nines, and with no
// turn to define an axis, y is reported.
TEST(Tolva_Hierarchy_Anim_Movement, OneKeyMeansNoMotion)
{
    Clip xClip;
    xClip.AddTrack({{0, Clip::Turn(0, 0)}}, {{0, {0, 0, 0}}});
    xClip.AddTrack({{0, Clip::Turn(2, 0.4f)}}, {{0, {5, 5, 5}}});
    Tolva_Hierarchy_Anim const& rxAnim = xClip.Build(true);
    Tolva_Vector_3 xVelocity(9, 9, 9), xAxis(9, 9, 9);
    float fSpeed = 9.0f;
    ASSERT_TRUE(rxAnim.GetVelocity(nullptr, 0.5f, 1.0f, &xVelocity, false, false));
    EXPECT_EQ(xVelocity.x, 0.0f);
    EXPECT_EQ(xVelocity.y, 0.0f);
    EXPECT_EQ(xVelocity.z, 0.0f);
    ASSERT_TRUE(rxAnim.GetAngularVelocity(0.5f, 1.0f, &xAxis, &fSpeed, false, false));
    EXPECT_EQ(xAxis.x, 0.0f);
    EXPECT_EQ(xAxis.y, 1.0f);
    EXPECT_EQ(xAxis.z, 0.0f);
    EXPECT_EQ(fSpeed, 0.0f);
}

TEST(Tolva_Hierarchy_Anim_Flags, FirstSharingRangeAnswersAndSingleFramePosesSample)
{
    Tolva_Hierarchy_Anim xAnim;
    xAnim.m_uNumFlagRanges = 3;
    // Each range starts with its flag bits, then its start and end. 0x4 shares no bit with 0x1 but
    // does with 0x6, so the second range answers with 0.3 although the third matches exactly.
    xAnim.m_pxFlagRanges = new Tolva_Hierarchy_Anim_FlagRange[3]{{0x1, 0.1f, 0.2f, 6}, {0x6, 0.3f, 0.4f, 6}, {0x4, 0.5f, 0.6f, 6}};
    float fTime = -1.0f;
    EXPECT_TRUE(xAnim.GetPositionOfFlagStart(0x4, fTime));
    EXPECT_FLOAT_EQ(fTime, 0.3f);
    EXPECT_TRUE(xAnim.GetPositionOfFlagEnd(0xC, fTime));
    EXPECT_FLOAT_EQ(fTime, 0.4f);
    // No range has bit 0x8, so the call fails and the time keeps the 0.4 of the previous query.
    EXPECT_FALSE(xAnim.GetPositionOfFlagStart(0x8, fTime));
    EXPECT_FLOAT_EQ(fTime, 0.4f);

    ASSERT_TRUE(xAnim.InitialiseCompressedSingleFrameAnim(3));
    EXPECT_TRUE(xAnim.m_uFlags & Tolva_Hierarchy_Anim::FLAG_SINGLE_FRAME);
    EXPECT_EQ(xAnim.m_fDuration, 0.0f);
    // The rotation has unit length, as 0.36 + 0.64 = 1, so it can come back unchanged apart from
    // storage rounding.
    float const afPos[3] = {1, 2, 3}, afRot[4] = {0, 0.6f, 0, 0.8f};
    xAnim.SetCompressedSingleFrameAnimBone(1, afPos, afRot);
    xAnim.SetCompressedSingleFrameAnimBone(3, afPos, afRot); // past the clip: ignored
    float afOutPos[3], afOutRot[4];
    ASSERT_TRUE(xAnim.GetRelativeBonePosition(1, 0.7f, afOutPos, afOutRot));
    EXPECT_EQ(afOutPos[2], 3.0f);
    EXPECT_NEAR(afOutRot[1], 0.6f, 1e-3f);
    // Bone 2 was never set and must read as unturned, so initialising has to fill in valid
    // rotations rather than zeros.
    ASSERT_TRUE(xAnim.GetRelativeBonePosition(2, 0.7f, afOutPos, afOutRot));
    EXPECT_EQ(afOutRot[3], 1.0f);
    // Recomputing the flag from the tracks must agree with what initialising set.
    xAnim.CalculateSingleFrameAnimFlag();
    EXPECT_TRUE(xAnim.m_uFlags & Tolva_Hierarchy_Anim::FLAG_SINGLE_FRAME);
}
} // namespace tolva_hierarchy_anim_test
