// The tracking camera path: point thinning, schedules and their curves, the
// camera's offset and swing, corrected tangents and the shot's sections.
#include <gtest/gtest.h>

#include <cmath>

#include "Project/Tamber4/Game/Independent/Ballistics/ZT_Ballistics_PathNode.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_BulletCam2.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_Tracking_Camera_Path.h"

namespace ZT_Tracking_Camera_Path_Test
{
using Node = ZT_Ballistics_PathNodeExtended;

// Nodes along +x at the given distances (metres); the last ends the path.
void MakeLine(Node* pxNodes, std::initializer_list<float> xAt)
{
    unsigned int i = 0;
    for (float f : xAt)
    {
        pxNodes[i] = Node();
        pxNodes[i].m_xPosition = Tolva_Vector_3(f, 0.0f, 0.0f);
        pxNodes[i].m_fDistance = f;
        ++i;
    }
}

void ExpectNear(Tolva_Vector_3 const& a, Tolva_Vector_3 const& b, float fTolerance = 1e-4f)
{
    EXPECT_NEAR(a.x, b.x, fTolerance);
    EXPECT_NEAR(a.y, b.y, fTolerance);
    EXPECT_NEAR(a.z, b.z, fTolerance);
}

TEST(ZT_TrackingCameraPath, PointsAreThinnedTo15MetresAndTheLastNodeEndsThePath)
{
    struct Case
    {
        std::initializer_list<float> xNodes;
        std::initializer_list<float> xPoints;
    };
    Case const axCases[] = {
        {{0.0f, 3.0f, 6.0f}, {0.0f, 6.0f}},               // near nodes: first and last
        {{0.0f, 20.0f, 25.0f}, {0.0f, 25.0f}},            // the last moves the last point
        {{0.0f, 15.0f, 30.0f, 31.0f}, {0.0f, 15.0f, 31.0f}},
        {{0.0f, 1.0f}, {0.0f, 1.0f}},                     // one point held: the last is added
    };
    for (Case const& rxCase : axCases)
    {
        Node axNodes[8];
        MakeLine(axNodes, rxCase.xNodes);
        ZT_Tracking_Camera_Path xPath;
        ASSERT_TRUE(xPath.SetupPath(axNodes, 0, static_cast<unsigned int>(rxCase.xNodes.size()) - 1));
        ASSERT_EQ(xPath.GetSpline().GetNumPoints(), rxCase.xPoints.size());
        unsigned int i = 0;
        for (float f : rxCase.xPoints)
            EXPECT_FLOAT_EQ(xPath.GetSpline().GetPoint(i++).m_xPosition.x, f);
        ExpectNear(xPath.GetPathDirection(), Tolva_Vector_3(1.0f, 0.0f, 0.0f));
    }
}

TEST(ZT_TrackingCameraPath, OnePointIsNoPathAndEndNodesCurve)
{
    Node axNodes[3];
    MakeLine(axNodes, {0.0f, 20.0f, 40.0f});
    axNodes[1].m_usType = Node::TYPE_END;
    ZT_Tracking_Camera_Path xPath;
    ASSERT_TRUE(xPath.SetupPath(axNodes, 0, 2));
    xPath.AddLinearPhase(0.0f, 1.0f, 1.0f, 1.0f);
    EXPECT_EQ(xPath.GetSpline().GetPoint(0).m_uFlags & 1u, 1u);
    EXPECT_EQ(xPath.GetSpline().GetPoint(1).m_uFlags & 1u, 0u); // an end node's section curves

    // A single node (or an empty range) is no path: everything is cleared.
    EXPECT_FALSE(xPath.SetupPath(axNodes, 1, 1));
    EXPECT_EQ(xPath.GetSpline().GetNumPoints(), 0u);
    EXPECT_EQ(xPath.GetNumLinearPhases(), 0);
    ExpectNear(xPath.GetStartPosition(), Tolva_Vector_3());
    ExpectNear(xPath.GetEndPosition(), Tolva_Vector_3());
    EXPECT_FALSE(xPath.SetupPath(axNodes, 2, 1));
}

TEST(ZT_TrackingCameraPath, InterpolatorCurvesByFunctionAndDirection)
{
    auto S = [](float c) { return c * c * (3.0f - 2.0f * c); };
    auto Q = [](float c) { return c * c * c * (c * (6.0f * c - 15.0f) + 10.0f); };
    float const c = 0.25f; // key 12.5 of [10, 20)
    struct Case
    {
        unsigned int uFunction, uDirection;
        float fExpected; // for values 2 -> 6
    };
    Case const axCases[] = {
        {0, 3, 2.0f + 4.0f * c},
        {1, 0, 2.0f + 4.0f * S(c)},
        {2, 1, 2.0f + 4.0f * Q(c)},
        {3, 1, 2.0f + 4.0f * std::sqrt(S(c))},
        {3, 2, 6.0f - 4.0f * std::sqrt(S(1.0f - c))},
        {3, 3, 2.0f + 4.0f * c},
        {4, 1, 2.0f + 4.0f * std::sqrt(Q(c))},
        {4, 2, 6.0f - 4.0f * std::sqrt(Q(1.0f - c))},
        {4, 0, 2.0f + 4.0f * c},
        {5, 1, 2.0f},
        {77, 1, 2.0f},
    };
    for (Case const& rxCase : axCases)
    {
        ZT_Tracking_Camera_Interpolator xInterp;
        xInterp.Initialise(0, rxCase.uFunction, rxCase.uDirection, 10.0f, 20.0f, 2.0f, 6.0f, true, false);
        EXPECT_NEAR(xInterp.GetCurrentValue(12.5f), rxCase.fExpected, 1e-5f)
            << "function " << rxCase.uFunction << " direction " << rxCase.uDirection;
        EXPECT_FLOAT_EQ(xInterp.GetCurrentValue(9.0f), 2.0f);
        EXPECT_FLOAT_EQ(xInterp.GetCurrentValue(20.0f), 6.0f);
    }
    // Direction 2 runs from the start value at the start key to the end value.
    ZT_Tracking_Camera_Interpolator xBackward;
    xBackward.Initialise(0, 3, 2, 10.0f, 20.0f, 2.0f, 6.0f, true, false);
    EXPECT_NEAR(xBackward.GetCurrentValue(10.0f), 2.0f, 1e-5f);
    EXPECT_NEAR(xBackward.GetCurrentValue(19.9999f), 6.0f, 1e-2f);
}

TEST(ZT_TrackingCameraPath, CameraSitsAlongTheTravelAndSwingsAboutTheBullet)
{
    Node axNodes[2];
    MakeLine(axNodes, {0.0f, 100.0f});
    ZT_Tracking_Camera_Path xPath;
    ASSERT_TRUE(xPath.SetupPath(axNodes, 0, 1));
    xPath.AddLinearPhase(0.0f, 10.0f, -2.0f, -2.0f);
    xPath.AddLinearPhase(10.0f, 20.0f, -4.0f, -6.0f);
    xPath.AddInterpolator(ZT_BULLET_INTERPOLATOR_ROTATION, 0, 3, 30.0f, 40.0f, 1.5707964f, 1.5707964f, true, false);
    xPath.AddLinearPhase(30.0f, 40.0f, -2.0f, -2.0f);

    ExpectNear(xPath.GetBulletPosition(5.0f), Tolva_Vector_3(5.0f, 0.0f, 0.0f));
    ExpectNear(xPath.GetCameraPosition(5.0f), Tolva_Vector_3(3.0f, 0.0f, 0.0f));
    // Half-open ranges: the end key of one phase is the next one's start.
    ExpectNear(xPath.GetCameraPosition(10.0f), Tolva_Vector_3(6.0f, 0.0f, 0.0f));
    ExpectNear(xPath.GetCameraPosition(15.0f), Tolva_Vector_3(10.0f, 0.0f, 0.0f));
    ExpectNear(xPath.GetCameraPosition(25.0f), Tolva_Vector_3(25.0f, 0.0f, 0.0f)); // no phase: on the bullet
    // A quarter swing puts the offset on the level right axis (z, 0, -x) of +x: -z.
    ExpectNear(xPath.GetCameraPosition(35.0f), Tolva_Vector_3(35.0f, 0.0f, 2.0f));
    xPath.MirrorRotations();
    ExpectNear(xPath.GetCameraPosition(35.0f), Tolva_Vector_3(35.0f, 0.0f, -2.0f));

    // A bullet source gives the bullet's positions from its own main path.
    Node axOther[2];
    MakeLine(axOther, {0.0f, 100.0f});
    axOther[1].m_xPosition = Tolva_Vector_3(0.0f, 0.0f, 100.0f);
    ZT_Tracking_Camera_Path xMain;
    ASSERT_TRUE(xMain.SetupPath(axOther, 0, 1));
    ZT_BulletCam2 xSource;
    xSource.SetMainTrackingPath(&xMain);
    xPath.SetBulletSource(&xSource);
    ExpectNear(xPath.GetBulletPosition(5.0f), Tolva_Vector_3(0.0f, 0.0f, 5.0f));
    xPath.DestroyPath();
    EXPECT_EQ(xPath.GetBulletSource(), nullptr);
}

TEST(ZT_TrackingCameraPath, SchedulesHoldTheirCapacityMirrorOnlyRotationsAndAnswerRanges)
{
    ZT_Tracking_Camera_Path xPath;
    for (int i = 0; i < 12; ++i)
        xPath.AddLinearPhase(0.0f, 1.0f, 0.0f, 0.0f);
    EXPECT_EQ(xPath.GetNumLinearPhases(), 10);
    xPath.AddInterpolator(ZT_BULLET_INTERPOLATOR_FOV, 0, 3, 0.0f, 10.0f, 0.5f, 1.0f, true, false);
    xPath.AddInterpolator(ZT_BULLET_INTERPOLATOR_ROTATION, 0, 3, 0.0f, 10.0f, 0.2f, 0.6f, true, false);
    xPath.AddInterpolator(ZT_BULLET_INTERPOLATOR_ROTATION, 0, 3, 20.0f, 30.0f, -1.0f, 0.0f, true, false);
    for (int i = 0; i < 20; ++i)
        xPath.AddInterpolator(2, 0, 3, 0.0f, 1.0f, 0.0f, 0.0f, true, false);
    EXPECT_EQ(xPath.GetNumInterpolators(), 15);

    EXPECT_FLOAT_EQ(xPath.GetFieldOfView(5.0f), 0.75f);
    EXPECT_FLOAT_EQ(xPath.GetFieldOfView(10.0f), ZT_Tracking_Camera_Path::kfDefaultFieldOfView);
    // Over [5, 25]: the first rotation gives 0.4 .. 0.6, the second -1 .. -0.5.
    EXPECT_NEAR(xPath.GetMaxInterpolationValueInRange(0, 5.0f, 25.0f), 0.6f, 1e-6f);
    EXPECT_NEAR(xPath.GetMinInterpolationValueInRange(0, 5.0f, 25.0f), -1.0f, 1e-6f);
    // One not overlapping contributes 0.
    EXPECT_NEAR(xPath.GetMinInterpolationValueInRange(0, 2.0f, 8.0f), 0.0f, 1e-6f);
    EXPECT_EQ(xPath.GetMaxInterpolationValueInRange(7, 0.0f, 100.0f), 0.0f);

    ZT_Tracking_Camera_Path const xBefore = xPath;
    xPath.MirrorRotations();
    EXPECT_FALSE(xPath.ApproximatelyEquals(xBefore));
    EXPECT_NEAR(xPath.GetMaxInterpolationValueInRange(0, 5.0f, 25.0f), 1.0f, 1e-6f);
    EXPECT_FLOAT_EQ(xPath.GetFieldOfView(5.0f), 0.75f);
    xPath.MirrorRotations();
    EXPECT_TRUE(xPath.ApproximatelyEquals(xBefore));
}

TEST(ZT_TrackingCameraPath, CorrectedTangentsFollowStraightSectionsAndCurvedRuns)
{
    // A staircase: p0 (0,0,0), p1 (20,0,0), p2 (20,0,20), p3 (40,0,20), p4 (40,0,40).
    Node axNodes[5];
    MakeLine(axNodes, {0.0f, 20.0f, 20.0f, 40.0f, 40.0f});
    axNodes[2].m_xPosition = Tolva_Vector_3(20.0f, 0.0f, 20.0f);
    axNodes[3].m_xPosition = Tolva_Vector_3(40.0f, 0.0f, 20.0f);
    axNodes[4].m_xPosition = Tolva_Vector_3(40.0f, 0.0f, 40.0f);
    float const fHalf = std::sqrt(0.5f);
    Tolva_Vector_3 const xX(1.0f, 0.0f, 0.0f);
    Tolva_Vector_3 const xDiagonal(fHalf, 0.0f, fHalf);
    Tolva_Vector_3 const xOut(9.0f, 9.0f, 9.0f); // stands for the point's stored out tangent
    struct Case
    {
        char const* szCurvedNodes; // '1' where the node ends the path: its section curves
        Tolva_Vector_3 axTangents[6]; // sections 0..4 and 40 (past the end: the last section)
    };
    Case const axCases[] = {
        // The curved run 1..3 aims along p3 - p1; the straight section into it too.
        {"01110", {xDiagonal, xDiagonal, xDiagonal, xDiagonal, xDiagonal, xDiagonal}},
        // Straight sections along their own chords; a lone curved section keeps its stored tangent.
        {"01010", {xX, xOut, xX, xOut, xOut, xOut}},
    };
    for (Case const& rxCase : axCases)
    {
        for (unsigned int i = 0; i < 5; ++i)
            axNodes[i].m_usType = rxCase.szCurvedNodes[i] == '1' ? Node::TYPE_END : 0;
        ZT_Tracking_Camera_Path xPath;
        ASSERT_TRUE(xPath.SetupPath(axNodes, 0, 4));
        ZT_Vector3_Spline const& rxSpline = xPath.GetSpline();
        ASSERT_EQ(rxSpline.GetNumPoints(), 5u);
        unsigned int const auSections[] = {0, 1, 2, 3, 4, 40};
        for (unsigned int i = 0; i < 6; ++i)
        {
            Tolva_Vector_3 xTangent;
            rxSpline.GetCorrectedTangentInSection(auSections[i], 0.5f, xTangent);
            unsigned int const uSection = auSections[i] < 4 ? auSections[i] : 3;
            Tolva_Vector_3 const xExpected =
                rxCase.axTangents[i] == xOut ? rxSpline.GetPoint(uSection).m_xOutTangent : rxCase.axTangents[i];
            SCOPED_TRACE(testing::Message() << rxCase.szCurvedNodes << " section " << auSections[i]);
            ExpectNear(xTangent, xExpected);
        }
    }
    // By distance: 25 m along an all-straight path is in its second section.
    for (Node& rxNode : axNodes)
        rxNode.m_usType = 0;
    ZT_Tracking_Camera_Path xPath;
    ASSERT_TRUE(xPath.SetupPath(axNodes, 0, 4));
    Tolva_Vector_3 xTangent;
    xPath.GetSpline().GetCorrectedTangentFromDistance(25.0f, xTangent);
    ExpectNear(xTangent, Tolva_Vector_3(0.0f, 0.0f, 1.0f));
}

TEST(ZT_TrackingCameraPath, SectionsSplitAtTheVictimsHitAndEveryFurtherEntry)
{
    Node axNodes[Node::kuMaxNodes];
    MakeLine(axNodes, {0.0f, 20.0f, 40.0f, 60.0f, 80.0f, 100.0f});
    unsigned short const usEntry = Node::TYPE_ENTRY | Node::TYPE_ENTITY;
    axNodes[1].m_usType = usEntry; // not the victim's: no split before the victim's hit
    ZT_Tracking_Camera_Path_Set xSet;
    xSet.Initialise(axNodes, 6);
    ASSERT_EQ(xSet.GetNumSections(), 1u);
    EXPECT_FLOAT_EQ(xSet.GetPath(0).GetEndPosition().x, 100.0f);

    axNodes[2].m_usType = usEntry;
    axNodes[2].m_ucHitDetail = Node::HIT_DETAIL_VICTIM;
    axNodes[4].m_usType = Node::TYPE_ENTRY | Node::TYPE_ATTACHMENT;
    xSet.Initialise(axNodes, 6);
    ASSERT_EQ(xSet.GetNumSections(), 3u);
    float const afEnds[] = {40.0f, 80.0f, 100.0f};
    for (unsigned int i = 0; i < 3; ++i)
        EXPECT_FLOAT_EQ(xSet.GetPath(i).GetEndPosition().x, afEnds[i]);
    EXPECT_FLOAT_EQ(xSet.GetPath(1).GetStartPosition().x, 40.0f); // sections share their boundary node
    EXPECT_EQ(xSet.GetSectionIndex(39.9f), 0u);
    EXPECT_EQ(xSet.GetSectionIndex(40.0f), 1u);
    EXPECT_EQ(xSet.GetSectionIndex(100.0f), ZT_Tracking_Camera_Path_Set::kuNoSection);
    EXPECT_EQ(xSet.GetSection(100.0f), nullptr);
    EXPECT_EQ(xSet.GetSection(85.0f), &xSet.GetPath(2));

    // A single node is no section; a count above 32 reads only the 32 nodes.
    xSet.Initialise(axNodes, 1);
    EXPECT_EQ(xSet.GetNumSections(), 0u);
    EXPECT_EQ(xSet.GetSectionIndex(0.0f), ZT_Tracking_Camera_Path_Set::kuNoSection);
    for (unsigned int i = 6; i < Node::kuMaxNodes; ++i)
        axNodes[i].m_xPosition = Tolva_Vector_3(100.0f + 20.0f * static_cast<float>(i - 5), 0.0f, 0.0f);
    xSet.Initialise(axNodes, 200);
    ASSERT_EQ(xSet.GetNumSections(), 3u);
    EXPECT_FLOAT_EQ(xSet.GetPath(2).GetEndPosition().x, 100.0f + 20.0f * 26.0f);
    ZT_Tracking_Camera_Path xLong;
    EXPECT_TRUE(xLong.SetupPath(axNodes, 0, 1000));
    EXPECT_EQ(xLong.GetSpline().GetNumPoints(), Node::kuMaxNodes);
}
} // namespace ZT_Tracking_Camera_Path_Test
