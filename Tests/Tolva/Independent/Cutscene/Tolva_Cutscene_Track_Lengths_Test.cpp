// Cutscene tracks: derived tangents, lengths, speeds and correction tables,
// the speed curve, distances, directions, orientations and the blend into
// the next track.
#include "Tolva/Independent/Core/Tolva_Graph.h"
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene_Actor.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene_Track.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <numbers>

namespace tolva_cutscene_track_lengths_test
{
using Track = Tolva_Cutscene_Track;
constexpr float kfPi = std::numbers::pi_v<float>;

// One point of a track as the tests write it: a position and the time it is reached.
struct At
{
    float x, y, z, fTime;
};

// Builds a track whose points all share the same flags and calculates its lengths. A test that
// later changes something the lengths depend on must call CalculateLengths again.
Track Make(unsigned int uFlags, std::initializer_list<At> xPoints, unsigned int uPointFlags = 0)
{
    Track xTrack;
    xTrack.m_uFlags = uFlags;
    for (At const& rxAt : xPoints)
    {
        Track::Point xPoint;
        xPoint.m_afPosition[0] = rxAt.x;
        xPoint.m_afPosition[1] = rxAt.y;
        xPoint.m_afPosition[2] = rxAt.z;
        xPoint.m_fTime = rxAt.fTime;
        xPoint.m_uFlags = uPointFlags;
        xTrack.m_xPoints.push_back(xPoint);
    }
    xTrack.CalculateLengths();
    return xTrack;
}

// Stores a turn about the y axis as a quaternion in the order x, y, z, w, which takes the sine and
// cosine of half the angle. A yaw of 90 degrees gives about 0.7071 for both y and w.
void SetYaw(Track::Point& rxPoint, float fYaw)
{
    rxPoint.m_afOrientation[0] = rxPoint.m_afOrientation[2] = 0.0f;
    rxPoint.m_afOrientation[1] = std::sin(0.5f * fYaw);
    rxPoint.m_afOrientation[3] = std::cos(0.5f * fYaw);
}

// Reads the heading from the x and z of the forward axis, the third column. The result lies
// between -pi and pi, so a half turn can come out with either sign.
float Yaw(Tolva_Matrix_3x3 const& M) { return std::atan2(M(0, 2), M(2, 2)); }

TEST(Tolva_CutsceneTrackLengths, TangentsAndLengths)
{
    // Two points on a curved section: reflected end tangents, so the curve is the straight line.
    Track const xTwo = Make(0, {{0, 0, 0, 0}, {10, 0, 0, 1}});
    EXPECT_FLOAT_EQ(xTwo.m_xPoints[0].m_afTangentOut[0], 10.0f);
    EXPECT_FLOAT_EQ(xTwo.m_xPoints[1].m_afTangentIn[0], 10.0f);
    EXPECT_NEAR(xTwo.m_fTotalLength, 10.0f, 1e-4f);
    // The last point has no section after it, so its length is 0, while its distance is that of
    // the whole path.
    EXPECT_EQ(xTwo.m_xPoints[1].m_fSectionLength, 0.0f);
    EXPECT_NEAR(xTwo.m_xPoints[1].m_fDistance, 10.0f, 1e-4f);

    // A closed path wraps its end tangents around the seam: both ends leave the same way.
    Track const xClosed = Make(Track::kuFlagClosedPath, {{0, 0, 0, 0}, {10, 0, 0, 1}, {10, 0, 10, 2}, {0, 0, 0, 3}});
    for (int k = 0; k < 3; ++k)
        EXPECT_FLOAT_EQ(xClosed.m_xPoints[0].m_afTangentOut[k], xClosed.m_xPoints[3].m_afTangentIn[k]) << k;
    // The last point lies on the first, so the neighbours across the seam are points 1 and 2. Half
    // the z difference between them is (0 - 10) / 2 = -5.
    EXPECT_FLOAT_EQ(xClosed.m_xPoints[0].m_afTangentOut[2], -5.0f);

    // Straight sections measure their chord; authored tangents are kept.
    Track xStraight = Make(0, {{0, 0, 0, 0}, {3, 4, 0, 1}, {3, 4, 12, 2}}, Track::kuPointStraight);
    // The first chord is the 3-4-5 triangle and the second adds 12, which makes 17 in total.
    EXPECT_FLOAT_EQ(xStraight.m_xPoints[1].m_fDistance, 5.0f);
    EXPECT_FLOAT_EQ(xStraight.m_fTotalLength, 17.0f);
    // Replaces the straight flag, so the section becomes a curve again and its tangents matter.
    xStraight.m_xPoints[0].m_uFlags = Track::kuPointAuthoredTangents;
    xStraight.m_xPoints[1].m_uFlags = Track::kuPointAuthoredTangents;
    xStraight.m_xPoints[0].m_afTangentOut[0] = 7.0f;
    // A second calculation would derive new tangents for these points if they were not marked as
    // authored.
    xStraight.CalculateLengths();
    EXPECT_EQ(xStraight.m_xPoints[0].m_afTangentOut[0], 7.0f);
}

TEST(Tolva_CutsceneTrackLengths, EasedPointSpeeds)
{
    struct Case
    {
        char const* szWhat;
        unsigned int uFlags, uFirstPointFlags;
        float afSpeeds[3];
    };
    // 10 m then 20 m, a second each: averages 10, 15, 20, then smoothed.
    unsigned int const uEased = Track::kuFlagEasedSpeeds;
    // Both flags are in the set: the time loops and the path is closed, so the first and last
    // points are one place passed at one speed.
    unsigned int const uLoop = uEased | Track::kuFlagLoopTime | Track::kuFlagClosedPath;
    // In the looping row the ends become (7.5 + 21.875) / 2 = 14.6875 while the middle keeps its
    // 16.25. A point at rest changes its neighbours as well: the middle rises from 16.25 to 20. In
    // the last row the stop at the first point is carried over to the last.
    Case const axCases[] = {
        {"smoothed", uEased, 0, {7.5f, 16.25f, 21.875f}},
        {"looping closed path: the ends share their mean", uLoop, 0, {14.6875f, 16.25f, 14.6875f}},
        {"at rest at the first point", uEased, Track::kuPointAtRest, {0.0f, 20.0f, 20.0f}},
        {"looping, one end at rest: both stop", uLoop, Track::kuPointAtRest, {0.0f, 20.0f, 0.0f}},
    };
    for (Case const& c : axCases)
    {
        Track xTrack;
        xTrack.m_uFlags = c.uFlags;
        xTrack.m_xPoints.resize(3);
        float const afX[3] = {0.0f, 10.0f, 30.0f};
        for (int i = 0; i < 3; ++i)
        {
            xTrack.m_xPoints[i].m_afPosition[0] = afX[i];
            xTrack.m_xPoints[i].m_fTime = static_cast<float>(i);
            // Straight sections make the lengths exactly 10 and 20, so curve measurement does not
            // affect the speeds.
            xTrack.m_xPoints[i].m_uFlags = Track::kuPointStraight;
        }
        // Added to the straight flag rather than replacing it, and before the lengths are
        // calculated, since that step works out the speeds.
        xTrack.m_xPoints[0].m_uFlags |= c.uFirstPointFlags;
        xTrack.CalculateLengths();
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(xTrack.m_xPoints[i].m_fSpeed, c.afSpeeds[i], 1e-4f) << c.szWhat << ", point " << i;
    }
}

TEST(Tolva_CutsceneTrackLengths, DistanceCorrection)
{
    Track::Point xPoint;
    // An even table maps distance to the same parameter; the ends clamp.
    for (unsigned int k = 0; k < Track::kuCorrectionEntries; ++k)
        xPoint.m_xCorrection.push_back(static_cast<float>(k + 1) / 20.0f);
    struct Case
    {
        float fIn, fOut;
    };
    // 0.33 and 0.97 fall between two twentieths, so they test the interpolation between entries.
    // The first and last inputs test the clamps.
    for (Case const& c : {Case{-0.5f, 0.0f}, Case{0.0f, 0.0f}, Case{0.33f, 0.33f}, Case{0.97f, 0.97f}, Case{1.0f, 1.0f}, Case{2.0f, 1.0f}})
        EXPECT_NEAR(xPoint.ApplyDistanceCorrection(c.fIn), c.fOut, 1e-5f) << c.fIn;
    xPoint.m_uFlags = Track::kuPointStraight;
    // The table is still filled, yet 2 comes back unchanged, without even the clamp to 1.
    EXPECT_EQ(xPoint.ApplyDistanceCorrection(2.0f), 2.0f) << "straight sections are not corrected";
    float const afNone[4] = {};
    // All the lengths are 0, so there is nothing to divide by. The table filled above is emptied
    // as well.
    xPoint.CalculateDistanceCorrectionTable(4, afNone);
    EXPECT_TRUE(xPoint.m_xCorrection.empty()) << "a section of length 0 keeps no table";

    // A curve that slows to a stop at its end (tangents authored: 30 out, 0 in).
    auto Slowing = [](unsigned int uFlags) {
        Track xTrack;
        xTrack.m_uFlags = uFlags;
        xTrack.m_xPoints.resize(2);
        xTrack.m_xPoints[0].m_uFlags = xTrack.m_xPoints[1].m_uFlags = Track::kuPointAuthoredTangents;
        // With 30 out, 0 in and 10 to cover, the curve is x = 10 (1 - (1 - t)^3), fast at first
        // and still at the end.
        xTrack.m_xPoints[0].m_afTangentOut[0] = 30.0f;
        xTrack.m_xPoints[1].m_afPosition[0] = 10.0f;
        xTrack.m_xPoints[1].m_fTime = 1.0f;
        xTrack.CalculateLengths();
        return xTrack;
    };
    Track const xPlain = Slowing(0), xEven = Slowing(Track::kuFlagDistanceCorrection);
    EXPECT_TRUE(xPlain.m_xPoints[0].m_xCorrection.empty());
    ASSERT_EQ(xEven.m_xPoints[0].m_xCorrection.size(), Track::kuCorrectionEntries);
    float afAt[3];
    // Half the time gives 10 (1 - 0.125) = 8.75, far beyond the middle at 5.
    xPlain.GetPositionFromTime(0.5f, afAt);
    EXPECT_NEAR(afAt[0], 8.75f, 1e-4f) << "without the table the parameter follows time";
    for (float fTime : {0.1f, 0.3f, 0.5f, 0.7f, 0.9f})
    {
        xEven.GetPositionFromTime(fTime, afAt);
        // The table approximates the curve between its entries, so the position gets a wide
        // tolerance. The distance follows time directly and gets a narrow one.
        EXPECT_NEAR(afAt[0], 10.0f * fTime, 0.15f) << "constant rate at " << fTime;
        EXPECT_NEAR(xEven.GetDistanceFromTime(fTime), 10.0f * fTime, 1e-3f) << fTime;
    }
}

TEST(Tolva_CutsceneTrackLengths, SpeedCurve)
{
    // The speed is 1 throughout, so the times can be worked out by hand.
    Tolva_Graph<float> const xConstant(16, 1.0f, 1.0f, 0.0f, 1.0f);
    struct Case
    {
        unsigned int uFlags;
        float fDuration, fScale, fEnd, fSpeed, fZAtHalf;
    };
    unsigned int const uCurve = Track::kuFlagSpeedCurve;
    // Ten metres at speed 1 take 10 s. If the duration is given as 5 s, the speed is scaled by 10
    // / 5 = 2 instead. Both are halfway along the path at half their time.
    for (Case const& c : {Case{uCurve, 10.0f, 1.0f, 10.0f, 1.0f, 5.0f}, Case{uCurve | Track::kuFlagDurationGiven, 5.0f, 2.0f, 5.0f, 2.0f, 5.0f}})
    {
        Track xTrack;
        xTrack.m_uFlags = c.uFlags;
        // Set in both cases. Without the flag that says it is given, the calculation replaces it
        // with 10.
        xTrack.m_fDuration = 5.0f;
        xTrack.SetSpeedGraph(xConstant);
        xTrack.m_xPoints.resize(2);
        xTrack.m_xPoints[0].m_uFlags = Track::kuPointStraight;
        xTrack.m_xPoints[1].m_afPosition[2] = 10.0f;
        // Neither case ends at 3: with a speed curve, the end comes from the curve and not from
        // the last point's time.
        xTrack.m_xPoints[1].m_fTime = 3.0f;
        xTrack.CalculateLengths();
        EXPECT_FLOAT_EQ(xTrack.m_fDuration, c.fDuration);
        EXPECT_FLOAT_EQ(xTrack.m_fSpeedScale, c.fScale);
        EXPECT_FLOAT_EQ(xTrack.GetEndTime(), c.fEnd);
        EXPECT_NEAR(xTrack.GetSpeedFromTime(1.0f), c.fSpeed, 1e-5f);
        float afAt[3];
        xTrack.GetPositionFromTime(0.5f * c.fEnd, afAt);
        EXPECT_NEAR(afAt[2], c.fZAtHalf, 1e-4f);
        EXPECT_NEAR(xTrack.GetDistanceFromTime(0.5f * c.fEnd), c.fZAtHalf, 1e-4f);
    }
}

// No points: the origin, the world axes, nothing read past the points; one
// point: its position, orientation and forward axis, distance and speed 0.
TEST(Tolva_CutsceneTrackLengths, EmptyAndOnePointTracks)
{
    // Covers the different sources of orientation, each of which would otherwise look for a point
    // to read.
    for (unsigned int uFlags : {0u, Track::kuFlagOrientFromPoints, Track::kuFlagOrientAlongTravel | Track::kuFlagEulerOrientation})
    {
        Track xEmpty;
        xEmpty.m_uFlags = uFlags;
        xEmpty.CalculateLengths();
        // Filled with zeros, and the position below with ones, so outputs that were left untouched
        // would fail.
        Tolva_Matrix_3x3 xOrientation(0, 0, 0, 0, 0, 0, 0, 0, 0);
        xEmpty.GetOrientationFromTime(3.0f, &xOrientation);
        for (int i = 0; i < 9; ++i)
            EXPECT_NEAR(xOrientation[i], Tolva_Matrix_3x3()[i], 1e-6f) << uFlags << ", " << i;
        float afAt[3] = {1, 1, 1};
        xEmpty.GetPositionFromDistance(4.0f, afAt);
        EXPECT_EQ(afAt[0] + afAt[1] + afAt[2], 0.0f);
        EXPECT_EQ(xEmpty.GetDistanceFromTime(3.0f), 0.0f);
    }
    Track xOne = Make(Track::kuFlagOrientFromPoints, {{1, 2, 3, 5}});
    SetYaw(xOne.m_xPoints[0], 0.5f * kfPi);
    Tolva_Matrix_3x3 xOrientation;
    float afAt[3], afDirection[3];
    // Before, at and after the point's own time of 5, all with the same answers.
    for (float fTime : {0.0f, 5.0f, 9.0f})
    {
        xOne.GetPositionFromTime(fTime, afAt);
        EXPECT_EQ(afAt[1], 2.0f);
        xOne.GetOrientationFromTime(fTime, &xOrientation);
        EXPECT_NEAR(Yaw(xOrientation), 0.5f * kfPi, 1e-5f);
        xOne.GetDirectionFromTime(fTime, afDirection);
        // A yaw of a quarter turn points the forward axis along x.
        EXPECT_NEAR(afDirection[0], 1.0f, 1e-5f);
        EXPECT_EQ(xOne.GetDistanceFromTime(fTime), 0.0f);
        EXPECT_EQ(xOne.GetSpeedFromTime(fTime), 0.0f);
    }
}

TEST(Tolva_CutsceneTrackLengths, Orientations)
{
    // Along a climbing path: level unless the vertical is kept.
    for (unsigned int uFlags : {0u, Track::kuFlagKeepVertical})
    {
        // Climbs at 45 degrees along x. With the vertical kept, forward has x and y of 0.7071
        // each; levelled, it is x alone.
        Track const xClimb = Make(uFlags, {{0, 0, 0, 0}, {10, 10, 0, 1}}, Track::kuPointStraight);
        Tolva_Matrix_3x3 M;
        xClimb.GetOrientationFromTime(0.5f, &M);
        EXPECT_NEAR(M(1, 2), uFlags ? std::sqrt(0.5f) : 0.0f, 1e-4f) << uFlags;
        EXPECT_NEAR(M(0, 2), uFlags ? std::sqrt(0.5f) : 1.0f, 1e-4f) << uFlags;
        float afDirection[3];
        xClimb.GetDirectionFromDistance(5.0f, afDirection);
        // The direction keeps its climb under both flag values; levelling applies to the
        // orientation.
        EXPECT_NEAR(afDirection[1], std::sqrt(0.5f), 1e-4f);
    }
    // Between yaws of 170 and -170 degrees the short way passes 180, both as
    // Euler angles and spherically.
    for (unsigned int uFlags : {Track::kuFlagOrientFromPoints, Track::kuFlagOrientFromPoints | Track::kuFlagEulerOrientation})
    {
        // Both points share one place, so the section has no length and the turn has to follow
        // time.
        Track xTurn = Make(uFlags, {{0, 0, 0, 0}, {0, 0, 0, 2}});
        SetYaw(xTurn.m_xPoints[0], 170.0f / 180.0f * kfPi);
        SetYaw(xTurn.m_xPoints[1], -170.0f / 180.0f * kfPi);
        Tolva_Matrix_3x3 M;
        xTurn.GetOrientationFromTime(1.0f, &M);
        // The sign is dropped because the half turn can be read as pi or -pi. The long way round
        // would give 0 here.
        EXPECT_NEAR(std::fabs(Yaw(M)), kfPi, 1e-4f) << uFlags;
        xTurn.GetOrientationFromTime(2.0f, &M);
        EXPECT_NEAR(Yaw(M), -170.0f / 180.0f * kfPi, 1e-4f) << uFlags;
    }
    // Along the travel, the points' roll is kept.
    Track xRoll = Make(Track::kuFlagOrientAlongTravel, {{0, 0, 0, 0}, {0, 0, 10, 1}}, Track::kuPointStraight);
    for (Track::Point& rxPoint : xRoll.m_xPoints)
    {
        // A roll of 0.5 about z, stored as the sine and cosine of half of it. The path runs along
        // z too, so the heading adds no turn of its own.
        rxPoint.m_afOrientation[2] = std::sin(0.25f);
        rxPoint.m_afOrientation[3] = std::cos(0.25f);
    }
    Tolva_Matrix_3x3 M;
    xRoll.GetOrientationFromTime(0.5f, &M);
    EXPECT_NEAR(std::atan2(M(1, 0), M(1, 1)), 0.5f, 1e-4f);
    EXPECT_NEAR(M(2, 2), 1.0f, 1e-4f);
}

// In the gap after a track ends, bit 0 blends towards the next track's start,
// reaching it at the next track's start time.
TEST(Tolva_CutsceneTrackLengths, BlendIntoTheNextTrack)
{
    Track xFirst = Make(Track::kuFlagBlendIntoNext, {{0, 0, 0, 0}, {0, 0, 10, 4}}, Track::kuPointStraight);
    Track xNext = Make(Track::kuFlagOrientFromPoints, {{0, 0, 20, 6}, {0, 0, 30, 8}}, Track::kuPointStraight);
    // Set after Make, as a yaw has no part in the lengths.
    SetYaw(xNext.m_xPoints[0], 0.5f * kfPi);
    struct Case
    {
        float fTime, fZ, fYaw;
    };
    // The gap runs from 4 to 6. At 5 the blend is half done: z is (10 + 20) / 2 = 15 and the yaw
    // an eighth of a turn. At 7 the first track holds the next one's start of 20 and does not
    // follow it along its path.
    for (Case const& c : {Case{4.0f, 10.0f, 0.0f}, Case{5.0f, 15.0f, 0.25f * kfPi}, Case{6.0f, 20.0f, 0.5f * kfPi}, Case{7.0f, 20.0f, 0.5f * kfPi}})
    {
        float afAt[3];
        xFirst.GetPositionFromTime(c.fTime, afAt, &xNext);
        EXPECT_NEAR(afAt[2], c.fZ, 1e-4f) << c.fTime;
        Tolva_Matrix_3x3 M;
        xFirst.GetOrientationFromTime(c.fTime, &M, &xNext);
        EXPECT_NEAR(Yaw(M), c.fYaw, 1e-4f) << c.fTime;
    }
    float afAt[3];
    xFirst.GetPositionFromTime(5.0f, afAt);
    EXPECT_NEAR(afAt[2], 10.0f, 1e-4f) << "no next track: the end";

    // A hierarchy actor takes its orientation from its tracks.
    Tolva_Cutscene_Actor xActor(Tolva_Cutscene_Actor::KIND_HIERARCHY);
    // Moved into the actor one after the other, so the second is the next track for the blend. The
    // local tracks must not be used after this.
    xActor.m_xTracks.emplace_back(new Track(std::move(xFirst)));
    xActor.m_xTracks.emplace_back(new Track(std::move(xNext)));
    xActor.Initialise();
    EXPECT_NEAR(xActor.GetOrientation()(2, 2), 1.0f, 1e-5f);
    // Reaches time 5 in one step, which gives the same halfway values as the direct calls above.
    xActor.Update(5.0f);
    EXPECT_NEAR(Yaw(xActor.GetOrientation()), 0.25f * kfPi, 1e-4f);
    EXPECT_NEAR(xActor.GetPosition()[2], 15.0f, 1e-4f);
}
} // namespace tolva_cutscene_track_lengths_test
