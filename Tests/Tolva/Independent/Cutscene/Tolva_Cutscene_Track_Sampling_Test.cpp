// Cutscene tracks sampled by time: the only point of a one-point track, no
// points at all, holds, straight sections, eased speeds, looping time, and
// actors following their tracks.
#include "Tolva/Independent/Cutscene/Tolva_Cutscene_Actor.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene_Track.h"

#include <gtest/gtest.h>

namespace tolva_cutscene_track_sampling_test
{
// A straight track from the origin to (0, 0, 10) reached at 4 s, after a 1 s hold at the start.
Tolva_Cutscene_Track MakeStraight(unsigned int uFlags)
{
    Tolva_Cutscene_Track xTrack;
    xTrack.m_uFlags = uFlags;
    xTrack.m_xPoints.resize(2);
    xTrack.m_xPoints[0].m_uFlags = Tolva_Cutscene_Track::kuPointStraight;
    xTrack.m_xPoints[0].m_fHoldTime = 1.0f;
    xTrack.m_xPoints[0].m_fSectionLength = 10.0f;
    xTrack.m_xPoints[1].m_afPosition[2] = 10.0f;
    xTrack.m_xPoints[1].m_fTime = 4.0f;
    xTrack.m_xPoints[1].m_fDistance = 10.0f;
    return xTrack;
}

TEST(Tolva_CutsceneTrackSampling, PositionsAndSpeedsByTime)
{
    Tolva_Cutscene_Track xEmpty;
    float afAt[3] = {1.0f, 1.0f, 1.0f};
    xEmpty.GetPositionFromTime(2.0f, afAt);
    EXPECT_EQ(0.0f, afAt[0] + afAt[1] + afAt[2]) << "no points: the origin";
    EXPECT_EQ(0.0f, xEmpty.GetSpeedFromTime(2.0f));

    Tolva_Cutscene_Track xOne;
    xOne.m_xPoints.resize(1);
    xOne.m_xPoints[0].m_afPosition[1] = 3.0f;
    xOne.GetPositionFromTime(7.0f, afAt);
    EXPECT_EQ(3.0f, afAt[1]) << "a one-point track answers its point";

    Tolva_Cutscene_Track const xTrack = MakeStraight(0);
    struct Case
    {
        float fTime, fZ, fSpeed;
    };
    // The hold keeps the actor at the start with speed 0; then 10 m in 3 s.
    Case const axCases[] = {{-1.0f, 0.0f, 0.0f}, {0.5f, 0.0f, 0.0f}, {1.0f, 0.0f, 10.0f / 3.0f}, {2.5f, 5.0f, 10.0f / 3.0f},
                            {4.0f, 10.0f, 10.0f / 3.0f}, {9.0f, 10.0f, 10.0f / 3.0f}};
    for (Case const& rxCase : axCases)
    {
        xTrack.GetPositionFromTime(rxCase.fTime, afAt);
        EXPECT_FLOAT_EQ(rxCase.fZ, afAt[2]) << rxCase.fTime;
        EXPECT_NEAR(rxCase.fSpeed, xTrack.GetSpeedFromTime(rxCase.fTime), 1e-5f) << rxCase.fTime;
    }

    // Eased speeds: leaving at rest and arriving at 5 m/s, the actor starts slowly.
    Tolva_Cutscene_Track xEased = MakeStraight(Tolva_Cutscene_Track::kuFlagEasedSpeeds);
    xEased.m_xPoints[1].m_fSpeed = 5.0f;
    EXPECT_NEAR(0.0f, xEased.GetSpeedFromTime(1.0f), 1e-5f);
    EXPECT_NEAR(5.0f, xEased.GetSpeedFromTime(4.0f), 1e-4f);
    xEased.GetPositionFromTime(2.5f, afAt);
    EXPECT_LT(afAt[2], 5.0f);

    // Looping time wraps past the end.
    Tolva_Cutscene_Track const xLoop = MakeStraight(Tolva_Cutscene_Track::kuFlagLoopTime);
    EXPECT_FLOAT_EQ(2.5f, xLoop.ConvertTimeToBeInRange(6.5f));
    EXPECT_FLOAT_EQ(4.0f, xTrack.ConvertTimeToBeInRange(6.5f));
}
} // namespace tolva_cutscene_track_sampling_test

namespace tolva_cutscene_track_sampling_test
{
// An actor follows its tracks on its own track time: the last track started
// is the current one, a lower time starts over from the first, and an
// externally controlled track time does not move with updates.
TEST(Tolva_CutsceneTrackSampling, ActorsFollowTheirTracksOnTheirTrackTime)
{
    Tolva_Cutscene_Actor xActor(Tolva_Cutscene_Actor::KIND_CAMERA_TARGET);
    xActor.m_xTracks.emplace_back(new Tolva_Cutscene_Track(MakeStraight(0)));
    auto* pxSecond = new Tolva_Cutscene_Track(MakeStraight(0));
    for (Tolva_Cutscene_Track::Point& rxPoint : pxSecond->m_xPoints)
    {
        rxPoint.m_fTime += 6.0f;
        rxPoint.m_afPosition[0] = 2.0f;
    }
    xActor.m_xTracks.emplace_back(pxSecond);
    xActor.Initialise();
    EXPECT_EQ(-1e30f, xActor.GetPosition()[0]) << "not placed before its first update";
    xActor.Update(2.5f);
    EXPECT_EQ(0, xActor.GetCurrentTrackIndex());
    EXPECT_FLOAT_EQ(5.0f, xActor.GetPosition()[2]);
    xActor.Update(6.0f);
    EXPECT_EQ(1, xActor.GetCurrentTrackIndex());
    EXPECT_FLOAT_EQ(2.0f, xActor.GetPosition()[0]);
    EXPECT_FLOAT_EQ(5.0f, xActor.GetPosition()[2]) << "8.5 s: half way after the second track's hold";
    xActor.SetTrackTime(1.0f);
    EXPECT_EQ(0, xActor.GetCurrentTrackIndex());
    xActor.SetExternalTrackControl(true);
    xActor.Update(3.0f);
    EXPECT_EQ(1.0f, xActor.GetTrackTime());
}
} // namespace tolva_cutscene_track_sampling_test
