/*
 * Builds particle trails by hand and compares their elements, parameters, colours and vertices
 * with worked numbers. A fixture holds one template and one effect; a test adjusts the template
 * before constructing a trail, because the ring already has its capacity when the constructor
 * returns. Growth tests feed in positions and read the ring back from the oldest element to the
 * head. Rendering tests switch on camera 0 and either record elements through callbacks, call the
 * static calculations directly, or write into a mapped buffer. Recorded elements, cameras and
 * render data are global, so they are cleared, restored or unmapped around use.
 */
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_Trail.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "Tolva/Independent/Animation/Tolva_Hierarchy_Anim.h"
#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/Core/Tolva_AHermiteSpline.h"
#include "Tolva/Independent/Core/Tolva_Random.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_Effect.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_RenderData.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_Templates.h"

namespace tolva_pfx_trail_test
{
namespace TF = Tolva_PFX_TrailFlags;

// k counts from the oldest element, so the head is at GetNumElements() - 1.
Tolva_Vector_3 Position(Tolva_PFX_Trail const& rxTrail, uint32_t k) { return Tolva_Vector_3(rxTrail.GetElements()[k].m_xPosition); }

// Trails receive the addresses of the template and the effect. Both are fixture members, so they
// outlive the trails, which are locals of the tests.
class PFXTrail : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The generator is shared by the whole process; a fixed seed keeps a test independent of
        // what ran before it.
        Tolva_Random::s_xSharedGenerator.Seed(3u, 4u);
        // Equal minimum and maximum leave one possible length, 10, which the distance counts below
        // divide by the spacing.
        m_xTemplate.m_fMinimumLength = m_xTemplate.m_fMaximumLength = 10.0f;
        m_xTemplate.m_fElementSpacing = 1.0f;
        m_xTemplate.m_xColourGraph.Initialise(2, Tolva_RGBA(1.0f, 1.0f, 1.0f, 1.0f), Tolva_RGBA(1.0f, 1.0f, 1.0f, 1.0f), 0.0f, 1.0f);
        m_xTemplate.m_xAlphaGraph.Initialise(2, 1.0f, 1.0f, 0.0f, 1.0f);
        // A constant width of 2 puts the two vertices of an element 1 to either side of it.
        m_xTemplate.m_xWidthGraph.Initialise(2, 2.0f, 2.0f, 0.0f, 1.0f);
        // One frame lasts 0.25 s with the effect at the origin. Time trails turn this into
        // segments: at a rate of 10 it is 2.5 of them.
        m_xEffect.Test_SetFrame(0.25f, Tolva_Vector_3());
    }
    Tolva_PFX_Trail_Template m_xTemplate;
    Tolva_PFX_Effect m_xEffect;
};

TEST(PFXHermite, RunsFromTheFirstPointToTheSecondWithItsTangents)
{
    Tolva_AHermiteSpline xCurve;
    Tolva_AVector3 const p0(0.0f, 0.0f, 0.0f), p1(4.0f, 0.0f, 0.0f), m0(0.0f, 4.0f, 0.0f), m1(0.0f, -4.0f, 0.0f);
    xCurve.Recalculate(p0, p1, m0, m1);
    Tolva_AVector3 xAt;
    xCurve.GetPosition(0.0f, xAt);
    // Parameter 0 has to give the first point exactly; the end point is allowed rounding.
    EXPECT_EQ(xAt, p0);
    xCurve.GetPosition(1.0f, xAt);
    EXPECT_NEAR(xAt.x, 4.0f, 1e-5f);
    EXPECT_NEAR(xAt.y, 0.0f, 1e-5f);
    // Symmetric tangents bulge the middle by (m0 - m1) / 8.
    xCurve.GetPosition(0.5f, xAt);
    EXPECT_NEAR(xAt.x, 2.0f, 1e-5f);
    EXPECT_NEAR(xAt.y, 1.0f, 1e-5f);
}

// Element counts come from data: they are held to the ring limit, and a
// spacing that is not above 0 makes no elements instead of endless ones.
TEST_F(PFXTrail, ElementCountsFromDataAreBounded)
{
    struct Case
    {
        uint32_t uFlags;
        float fSpacing;
        float fRate;
        float fDuration;
        uint32_t uElements;
    };
    float const fHuge = std::numeric_limits<float>::max();
    // The count is the number of segments rounded up, plus one: 10 / 4 = 2.5 gives 3 + 1 = 4, and
    // 10 * 2.5 = 25 gives 26. The huge rate times the huge duration overflows to infinity and is
    // held to the limit, while a NaN rate gives no elements.
    Case const axCases[] = {
        {TF::kuDistance, 1.0f, 10.0f, 1.0f, 11u},
        {TF::kuDistance, 4.0f, 10.0f, 1.0f, 4u},
        {TF::kuDistance, 0.0f, 10.0f, 1.0f, 0u},
        {TF::kuDistance, -1.0f, 10.0f, 1.0f, 0u},
        {TF::kuDistance, 1e-9f, 10.0f, 1.0f, Tolva_PFX_Trail::kuMaxElements},
        {0u, 1.0f, 10.0f, 2.5f, 26u},
        {0u, 1.0f, fHuge, fHuge, Tolva_PFX_Trail::kuMaxElements},
        {0u, 1.0f, std::numeric_limits<float>::quiet_NaN(), 1.0f, 0u},
    };
    for (Case const& rxCase : axCases)
    {
        m_xTemplate.m_uFlags = rxCase.uFlags;
        m_xTemplate.m_fElementSpacing = rxCase.fSpacing;
        m_xTemplate.m_fElementRate = rxCase.fRate;
        m_xTemplate.m_fDuration = rxCase.fDuration;
        Tolva_PFX_Trail xTrail(&m_xTemplate, &m_xEffect);
        EXPECT_EQ(xTrail.GetElements().GetCapacity(), rxCase.uElements) << rxCase.fSpacing << " " << rxCase.fRate;
    }
}

TEST_F(PFXTrail, RaysAreLaidAtEvenStepsFromStartToEnd)
{
    struct Case
    {
        float fSpacing;
        std::vector<float> xAt;
    };
    // The spacing acts as an upper bound. 10 / 4 needs three segments, so they shrink to 10 / 3
    // and the last element still lands on the end. A spacing longer than the ray leaves just its
    // two ends.
    Case const axCases[] = {
        {1.0f, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {4.0f, {0.0f, 10.0f / 3.0f, 20.0f / 3.0f, 10.0f}},
        {20.0f, {0.0f, 10.0f}},
        {0.0f, {}},
    };
    for (Case const& rxCase : axCases)
    {
        m_xTemplate.m_fElementSpacing = rxCase.fSpacing;
        Tolva_PFX_Trail xTrail(&m_xTemplate, &m_xEffect);
        // The ray starts at x = 1 and runs 10 along z, so z alone tells how far along an element
        // lies; the second argument comes back as the side.
        xTrail.InitialiseFromRay(Tolva_Vector_3(1.0f, 0.0f, 0.0f), Tolva_Vector_3(0.0f, 1.0f, 0.0f), Tolva_Vector_3(0.0f, 0.0f, 1.0f), 10.0f);
        // A wrong count ends the test here, before the loop reads elements that do not exist.
        ASSERT_EQ(xTrail.GetNumElements(), rxCase.xAt.size()) << rxCase.fSpacing;
        for (uint32_t k = 0; k < rxCase.xAt.size(); ++k)
        {
            EXPECT_NEAR(Position(xTrail, k).z, rxCase.xAt[k], 1e-5f) << rxCase.fSpacing << " " << k;
            EXPECT_EQ(Position(xTrail, k).x, 1.0f);
            EXPECT_EQ(Tolva_Vector_3(xTrail.GetElements()[k].m_xSide), Tolva_Vector_3(0.0f, 1.0f, 0.0f));
        }
        // This holds for the empty trail too.
        EXPECT_EQ(xTrail.GetSegmentFraction(), 1.0f);
    }
}

// A distance trail whose head jumps 2.5 m at spacing 1 gets elements 1.5 m
// and 0.5 m from the new position and keeps half a segment; a time trail of
// 10 elements a second over a quarter second the same.
TEST_F(PFXTrail, FollowingInsertsElementsAlongTheJump)
{
    // Both kinds arrive at 2.5 segments by different routes: 2.5 m over a spacing of 1 m, and 0.25
    // s at 10 a second.
    for (uint32_t uFlags : {TF::kuDistance, 0u})
    {
        m_xTemplate.m_uFlags = uFlags;
        // 10 / 1.2 rounds up to 9 segments, plus one is ten elements, and 10 m shared among ten
        // gives the spacing of 1 checked below.
        m_xTemplate.m_fElementSpacing = 1.2f; // a distance trail of 10 m: ten elements 1 m apart
        m_xTemplate.m_fElementRate = 10.0f;
        Tolva_PFX_Trail xMetre(&m_xTemplate, &m_xEffect);
        if (uFlags)
            ASSERT_FLOAT_EQ(xMetre.GetSpacing(), 1.0f);
        xMetre.AddElement(Tolva_Vector_3(0.0f, 0.0f, 0.0f), Tolva_Vector_3(0.0f, 1.0f, 0.0f));
        // The second element is the head, which UpdatePosition moves; the first stays behind at
        // the origin as the tail.
        xMetre.AddElement(Tolva_Vector_3(0.0f, 0.0f, 0.0f), Tolva_Vector_3(0.0f, 1.0f, 0.0f));
        Tolva_Matrix_3x3 const xOrientation;
        xMetre.UpdatePosition(Tolva_Vector_3(2.5f, 0.0f, 0.0f), &xOrientation);
        ASSERT_EQ(xMetre.GetNumElements(), 4u) << uFlags;
        // The parameter runs from the new head position back to the old one: 1.5 / 2.5 = 0.6 puts
        // element 1 at x = 1, and 0.5 / 2.5 = 0.2 puts element 2 at x = 2.
        EXPECT_NEAR(Position(xMetre, 1).x, 1.0f, 1e-5f) << uFlags; // parameter 0.6
        EXPECT_NEAR(Position(xMetre, 2).x, 2.0f, 1e-5f) << uFlags; // parameter 0.2
        EXPECT_EQ(Position(xMetre, 3).x, 2.5f);
        // Two of the 2.5 segments became elements; the remaining 0.5 is the part already covered
        // toward the next one.
        EXPECT_NEAR(xMetre.GetSegmentFraction(), 0.5f, 1e-5f) << uFlags;
    }
}

// A jump of many rings' worth (or a rate no float loop could count down)
// fills the ring once and stops; the last elements are still the nearest.
TEST_F(PFXTrail, AHugeJumpFillsTheRingOnce)
{
    m_xTemplate.m_uFlags = TF::kuDistance;
    Tolva_PFX_Trail xTrail(&m_xTemplate, &m_xEffect);
    xTrail.AddElement(Tolva_Vector_3(), Tolva_Vector_3());
    xTrail.AddElement(Tolva_Vector_3(), Tolva_Vector_3());
    // With a length of 10 and a spacing of 1 the ring holds 11 elements, while this jump is worth
    // millions, so the work has to be bounded by the capacity and not by the distance.
    xTrail.UpdatePosition(Tolva_Vector_3(1e7f, 0.0f, 0.0f), nullptr);
    EXPECT_EQ(xTrail.GetNumElements(), xTrail.GetElements().GetCapacity());
    // The comparison is exact because the head takes the given position itself and not an
    // interpolated one.
    EXPECT_EQ(Position(xTrail, xTrail.GetNumElements() - 1).x, 1e7f);
    EXPECT_LE(xTrail.GetSegmentFraction(), 1.0f);

    m_xTemplate.m_uFlags = 0;
    // A quarter second at this rate is 2.5e29 segments. A float that large does not change when 1
    // is subtracted, so counting down segment by segment would never end.
    m_xTemplate.m_fElementRate = 1e30f;
    Tolva_PFX_Trail xTimed(&m_xTemplate, &m_xEffect);
    xTimed.AddElement(Tolva_Vector_3(), Tolva_Vector_3());
    xTimed.AddElement(Tolva_Vector_3(), Tolva_Vector_3());
    xTimed.UpdatePosition(Tolva_Vector_3(1.0f, 0.0f, 0.0f), nullptr);
    EXPECT_EQ(xTimed.GetNumElements(), xTimed.GetElements().GetCapacity());
}

// With the curve flag inserted elements leave the straight line toward the
// third-newest element's direction.
TEST_F(PFXTrail, HermiteInsertsFollowTheCurve)
{
    m_xTemplate.m_uFlags = TF::kuDistance | TF::kuHermite;
    Tolva_PFX_Trail xTrail(&m_xTemplate, &m_xEffect);
    // The trail comes down z from 2 to 0 and then turns toward x. A straight insert would keep z
    // at exactly 0, so a negative z shows the curve carrying on in the old direction before it
    // bends.
    xTrail.AddElement(Tolva_Vector_3(0.0f, 0.0f, 2.0f), Tolva_Vector_3());
    xTrail.AddElement(Tolva_Vector_3(0.0f, 0.0f, 0.0f), Tolva_Vector_3());
    xTrail.AddElement(Tolva_Vector_3(0.0f, 0.0f, 0.0f), Tolva_Vector_3());
    xTrail.UpdatePosition(Tolva_Vector_3(2.5f, 0.0f, 0.0f), nullptr);
    // Three elements were added and two inserted; the inserts sit at indices 2 and 3, just before
    // the head.
    ASSERT_EQ(xTrail.GetNumElements(), 5u);
    EXPECT_LT(Position(xTrail, 2).z, 0.0f);
    EXPECT_LT(Position(xTrail, 3).z, 0.0f);
}

// Holds the arguments of one RecordVertex call. The tests compare a with the element's parameter
// and b with the trail's age.
struct RecordedElement
{
    Tolva_Vector_3 xPosition;
    Tolva_Vector_3 xSide;
    float a;
    float b;
};
// Consecutive calls pile up here, so a test clears it before it counts the elements of a new draw.
std::vector<RecordedElement> g_xRecorded;
Tolva_PFX_Vertex g_axSink[8];

// Returns the same address whatever count is asked for. That is enough because RecordVertex writes
// nothing through it; getting g_axSink back from PrepareRenderData shows that the trail was drawn.
Tolva_PFX_Vertex* RecordAllocate(Tolva_RUVO_PFX_Trail&, uint32_t) { return g_axSink; }
void RecordVertex(Tolva_RUVO_PFX_Trail&, Tolva_Vector_3 const& rxPosition, Tolva_Vector_3 const& rxSide, float a, float b)
{
    g_xRecorded.push_back({rxPosition, rxSide, a, b});
}

class PFXTrailRender : public PFXTrail
{
protected:
    void SetUp() override
    {
        PFXTrail::SetUp();
        g_xRecorded.clear();
        Tolva_CameraData& rxCamera = Tolva_Camera::GetCameraStorage(0);
        // rxCamera refers to the shared storage itself, so the copy has to be taken before the
        // writes below.
        m_xSavedCamera = rxCamera;
        rxCamera.m_bActive = true;
        rxCamera.m_xPosition = Tolva_Vector_3(0.0f, 10.0f, 0.0f);
        m_xSavedSecond = Tolva_Camera::GetCameraStorage(1);
        // With camera 1 off, a mask of 2 selects no active camera, while a mask of 1 selects
        // camera 0.
        Tolva_Camera::GetCameraStorage(1).m_bActive = false;
    }
    void TearDown() override
    {
        Tolva_Camera::GetCameraStorage(0) = m_xSavedCamera;
        Tolva_Camera::GetCameraStorage(1) = m_xSavedSecond;
    }
    Tolva_CameraData m_xSavedCamera;
    Tolva_CameraData m_xSavedSecond;
};

// Parameters run (n - 2 - j + f) / (capacity - 1) from the oldest; the head
// gets 0. A single element is not drawn.
TEST_F(PFXTrailRender, ElementParametersRunFromTheTailToTheHead)
{
    m_xTemplate.m_uFlags = 0;
    m_xTemplate.m_fElementRate = 4.0f; // five elements
    Tolva_PFX_Trail xTrail(&m_xTemplate, &m_xEffect);
    float const afColour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    Tolva_RUVO_PFX_Trail xWriter(afColour, 1.0f, &m_xTemplate);
    Tolva_Vector_3 xCamera;
    xTrail.AddElement(Tolva_Vector_3(), Tolva_Vector_3(0.0f, 1.0f, 0.0f));
    EXPECT_EQ(xTrail.PrepareRenderData(1u, 0u, xWriter, &xCamera, RecordAllocate, RecordVertex), nullptr);
    EXPECT_TRUE(g_xRecorded.empty());
    for (int i = 1; i < 4; ++i)
        xTrail.AddElement(Tolva_Vector_3(static_cast<float>(i), 0.0f, 0.0f), Tolva_Vector_3(0.0f, 1.0f, 0.0f));
    xTrail.SetSegmentFraction(0.5f);
    xTrail.SetAge(0.25f);
    EXPECT_EQ(xTrail.PrepareRenderData(1u, 0u, xWriter, &xCamera, RecordAllocate, RecordVertex), g_axSink);
    // The position of the camera in use comes back through the pointer; other tests pass null when
    // they do not need it.
    EXPECT_EQ(xCamera, Tolva_Vector_3(0.0f, 10.0f, 0.0f));
    ASSERT_EQ(g_xRecorded.size(), 4u);
    // With n = 4, f = 0.5 and a capacity of 5 the oldest gets (4 - 2 - 0 + 0.5) / 4 = 0.625. The
    // same formula would give the head -0.125, so its 0 is a case of its own.
    float const afExpected[4] = {2.5f / 4.0f, 1.5f / 4.0f, 0.5f / 4.0f, 0.0f};
    for (uint32_t j = 0; j < 4; ++j)
    {
        EXPECT_FLOAT_EQ(g_xRecorded[j].a, afExpected[j]) << j;
        EXPECT_EQ(g_xRecorded[j].b, 0.25f);
        EXPECT_EQ(g_xRecorded[j].xPosition.x, static_cast<float>(j));
    }
    // No camera in the mask: nothing written.
    g_xRecorded.clear();
    xTrail.PrepareRenderData(2u, 0u, xWriter, &xCamera, RecordAllocate, RecordVertex);
    EXPECT_TRUE(g_xRecorded.empty());
}

// The position graphs are read at the element parameter, along the
// trail's length (flag bit 11, the oldest at 1) or at the trail's age (bit
// 7); the head always at 0. An offset graph of y = parameter shows which.
TEST_F(PFXTrailRender, PositionParametersByFlag)
{
    struct Case
    {
        uint32_t uFlags;
        float afY[4];
    };
    // Along the length the divisor is the trail's present 2.5 segments instead of capacity - 1 =
    // 4: 2.5 / 2.5 = 1, 1.5 / 2.5 = 0.6 and 0.5 / 2.5 = 0.2.
    Case const axCases[] = {
        {0u, {2.5f / 4.0f, 1.5f / 4.0f, 0.5f / 4.0f, 0.0f}},
        {TF::kuPositionAlong, {1.0f, 0.6f, 0.2f, 0.0f}},
        {TF::kuByAge, {0.25f, 0.25f, 0.25f, 0.0f}},
    };
    m_xTemplate.m_fElementRate = 4.0f; // five elements
    // The elements lie at y = 0 and the offset points along y, so the recorded y is the very
    // parameter the graph was read at.
    m_xTemplate.m_xOffsetGraph.Initialise(2, 0.0f, 1.0f, 0.0f, 1.0f);
    m_xTemplate.m_xOffsetDirection = Tolva_Vector_3(0.0f, 1.0f, 0.0f);
    float const afColour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    Tolva_RUVO_PFX_Trail xWriter(afColour, 1.0f, &m_xTemplate);
    for (Case const& rxCase : axCases)
    {
        m_xTemplate.m_uFlags = TF::kuOffset | rxCase.uFlags;
        Tolva_PFX_Trail xTrail(&m_xTemplate, &m_xEffect);
        for (int i = 0; i < 4; ++i)
            xTrail.AddElement(Tolva_Vector_3(static_cast<float>(i), 0.0f, 0.0f), Tolva_Vector_3(0.0f, 0.0f, 1.0f));
        xTrail.SetSegmentFraction(0.5f);
        xTrail.SetAge(0.25f);
        g_xRecorded.clear();
        xTrail.PrepareRenderData(1u, 0u, xWriter, nullptr, RecordAllocate, RecordVertex);
        ASSERT_EQ(g_xRecorded.size(), 4u);
        for (uint32_t j = 0; j < 4; ++j)
            EXPECT_NEAR(g_xRecorded[j].xPosition.y, rxCase.afY[j], 1e-6f) << rxCase.uFlags << " " << j;
    }
    // A full ring whose head is more than a segment on: the oldest element
    // is drawn part of the way to the next, at parameter 1.
    m_xTemplate.m_uFlags = 0;
    Tolva_PFX_Trail xFull(&m_xTemplate, &m_xEffect);
    for (int i = 0; i < 5; ++i)
        xFull.AddElement(Tolva_Vector_3(static_cast<float>(i), 0.0f, 0.0f), Tolva_Vector_3(0.0f, 0.0f, 1.0f));
    // The oldest would have parameter (5 - 2 - 0 + 1.5) / 4 = 1.125 and its neighbour 0.875.
    // Parameter 1 lies halfway between them, hence x = 0.5 between 0 and 1.
    xFull.SetSegmentFraction(1.5f);
    g_xRecorded.clear();
    xFull.PrepareRenderData(1u, 0u, xWriter, nullptr, RecordAllocate, RecordVertex);
    ASSERT_EQ(g_xRecorded.size(), 5u);
    EXPECT_NEAR(g_xRecorded[0].xPosition.x, 0.5f, 1e-6f);
    EXPECT_EQ(g_xRecorded[0].a, 1.0f);
}

// A camera-facing ribbon runs along its neighbours' difference; seen end on
// it has no width, and with the edge flag it fades over the last 0.001.
TEST_F(PFXTrailRender, CameraFacingRibbonsTurnToTheCamera)
{
    m_xTemplate.m_uFlags = TF::kuCameraFacing;
    Tolva_Vector_3 axVertices[2];
    struct Case
    {
        Tolva_Vector_3 xAlong;
        uint32_t uFlags;
        float fHalfWidth;
        float fAlpha;
    };
    // Makes a unit direction whose cosine with the view direction is 0.9995. That is 0.0005 short
    // of end on, half of the 0.001 fade band, so alpha is 0.5.
    float const fTilt = std::sqrt(1.0f - 0.9995f * 0.9995f);
    Case const axCases[] = {
        {{1.0f, 0.0f, 0.0f}, TF::kuCameraFacing, 1.0f, 1.0f},
        {{0.0f, 1.0f, 0.0f}, TF::kuCameraFacing, 0.0f, 1.0f},
        {{0.0f, 1.0f, 0.0f}, TF::kuCameraFacing | TF::kuEdgeFade, 0.0f, 0.0f},
        {{fTilt, 0.9995f, 0.0f}, TF::kuCameraFacing | TF::kuEdgeFade, 1.0f, 0.5f},
    };
    for (Case const& rxCase : axCases)
    {
        m_xTemplate.m_uFlags = rxCase.uFlags;
        float afColour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
        // xSide goes in as the ribbon's direction, at length 3 to show that it need not be
        // normalised, and comes back as a unit vector even when the ribbon has no width.
        Tolva_Vector_3 xSide = rxCase.xAlong * 3.0f;
        Tolva_PFX_Effect::CalculateTrailElementVertexPositions(axVertices, afColour, Tolva_Vector_3(), xSide, Tolva_Vector_3(0.0f, 10.0f, 0.0f),
                                                               0.0f, 0.0f, m_xTemplate);
        EXPECT_NEAR((axVertices[1] - axVertices[0]).Magnitude() * 0.5f, rxCase.fHalfWidth, 1e-4f) << rxCase.xAlong.x;
        // The fade divides a tiny difference by 0.001 and so magnifies rounding a thousandfold,
        // which is why this tolerance is wider.
        EXPECT_NEAR(afColour[3], rxCase.fAlpha, 2e-3f) << rxCase.xAlong.x;
        EXPECT_NEAR(xSide.Magnitude(), 1.0f, 1e-5f);
    }
}

TEST_F(PFXTrailRender, ColoursFadeByDistanceAndClamp)
{
    m_xTemplate.m_uFlags = TF::kuNearFade | TF::kuFarFade | TF::kuLit;
    m_xTemplate.m_fNearFadeZeroDistance = 1.0f;
    m_xTemplate.m_fNearFadeFullDistance = 3.0f;
    m_xTemplate.m_fFarFadeStartDistance = 10.0f;
    m_xTemplate.m_fFarFadeZeroDistance = 20.0f;
    // An alpha of 2 shows that clamping follows the fade: at distance 2 the near fade is (2 - 1) /
    // (3 - 1) = 0.5 and 2 * 0.5 = 1, where clamping first would give 0.5.
    m_xTemplate.m_xAlphaGraph.Initialise(2, 2.0f, 2.0f, 0.0f, 1.0f);
    float const afLight[3] = {0.5f, 1.0f, 1.0f};
    struct Case
    {
        float fDistance;
        float fAlpha;
    };
    // On the far side 17.5 gives (20 - 17.5) / 10 = 0.25, times 2 is 0.5. At 5 neither fade bites
    // and the 2 is clamped to 1.
    Case const axCases[] = {{2.0f, 1.0f}, {1.5f, 0.5f}, {0.5f, 0.0f}, {5.0f, 1.0f}, {17.5f, 0.5f}, {30.0f, 0.0f}};
    for (Case const& rxCase : axCases)
    {
        float afColour[4];
        Tolva_PFX_Effect::CalculateTrailElementColour(afColour, 0.0f, 0.0f, Tolva_Vector_3(rxCase.fDistance, 0.0f, 0.0f), Tolva_Vector_3(),
                                                      afLight, m_xTemplate);
        EXPECT_NEAR(afColour[3], rxCase.fAlpha, 1e-5f) << rxCase.fDistance;
        // White times the red light of 0.5; the fades leave it alone, even where alpha reaches 0.
        EXPECT_EQ(afColour[0], 0.5f);
    }
}

// Coordinates blend from the frame's left edge (head) to its right (tail)
// and scroll with the trail's age.
TEST_F(PFXTrailRender, TextureCoordinatesRunAlongTheTrail)
{
    m_xTemplate.m_fTextureScroll = 2.0f;
    m_xTemplate.m_xTexture.m_xFrames.push_back({0.25f, 0.0f, 0.75f, 0.5f, 0.0f});
    // Starting at -1 proves that the function writes the crossfade, which is 0 with a single
    // frame.
    float aafA[2][2], aafB[2][2], fCrossfade = -1.0f;
    Tolva_PFX_Effect::CalculateTrailElementTexCoords(aafA, aafB, fCrossfade, 0.5f, 0.1f, m_xTemplate);
    // Halfway from 0.25 to 0.75 is 0.5, and a scroll of 2 at age 0.1 adds 0.2.
    EXPECT_NEAR(aafA[0][0], 0.5f + 0.2f, 1e-6f);
    EXPECT_EQ(aafA[0][1], 0.0f);
    EXPECT_EQ(aafA[1][1], 0.5f);
    EXPECT_EQ(fCrossfade, 0.0f);
}
// Without a front-end hook a trail writes its own vertices: two per element
// across the side, alpha times the trail's, from its first reserved vertex.
TEST_F(PFXTrailRender, TrailsWriteTheirVerticesIntoTheFrameBuffer)
{
    m_xTemplate.m_uFlags = 0;
    m_xTemplate.m_fElementRate = 2.0f; // three elements
    Tolva_PFX_RenderData::SetHooks({});
    std::vector<Tolva_PFX_Vertex> xBuffer(Tolva_PFX_RenderData::kuMaxVertices);
    Tolva_PFX_RenderData::Map(xBuffer.data());
    // Four vertices are taken beforehand, so the trail has to start at 4 and an offset wrongly
    // left at 0 would show.
    ASSERT_EQ(Tolva_PFX_RenderData::Reserve(4), 0);
    Tolva_PFX_Trail xTrail(&m_xTemplate, &m_xEffect);
    for (int i = 0; i < 3; ++i)
        xTrail.AddElement(Tolva_Vector_3(static_cast<float>(i), 0.0f, 0.0f), Tolva_Vector_3(0.0f, 1.0f, 0.0f));
    xTrail.SetAlpha(0.5f);
    float const afLight[3] = {1.0f, 1.0f, 1.0f};
    xTrail.Platform_PrepareRenderData(1u, 0u, afLight);
    EXPECT_EQ(xTrail.GetRenderVertexOffset(), 4);
    // Three elements of two vertices follow the four reserved ones: 4 + 6 = 10.
    EXPECT_EQ(Tolva_PFX_RenderData::GetCurrentVertex(), 10u);
    for (uint32_t j = 0; j < 3; ++j)
    {
        EXPECT_EQ(xBuffer[4 + 2 * j].m_afPosition[1], -1.0f) << j;
        EXPECT_EQ(xBuffer[5 + 2 * j].m_afPosition[1], 1.0f) << j;
        EXPECT_EQ(xBuffer[5 + 2 * j].m_afPosition[0], static_cast<float>(j));
        EXPECT_FLOAT_EQ(Tolva_HalfToFloat(xBuffer[5 + 2 * j].m_ausColour[3]), 0.5f);
    }
    // No room left: nothing written, no first vertex.
    ASSERT_GE(Tolva_PFX_RenderData::Reserve(Tolva_PFX_RenderData::kuMaxVertices - 12), 0);
    xTrail.Platform_PrepareRenderData(1u, 0u, afLight);
    EXPECT_EQ(xTrail.GetRenderVertexOffset(), -1);
    // The mapped pointer leads into the local vector, so it is given up before the vector is
    // destroyed.
    Tolva_PFX_RenderData::Unmap();
}
} // namespace tolva_pfx_trail_test
