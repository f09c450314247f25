#include "Tolva/Independent/Core/Maths/Tolva_ConvexSweep.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace tolva_convexsweep_test
{
using V = Tolva_Vector_3;

Tolva_ConvexHull_Sphere Ball(const V& c, float r = 1.0f)
{
    return Tolva_ConvexHull_Sphere{c, r};
}

Tolva_ConvexHull_OBB Box(const V& c, const V& h)
{
    return Tolva_ConvexHull_OBB{c, {V(h.x, 0, 0), V(0, h.y, 0), V(0, 0, h.z)}};
}

// Outputs a miss must leave alone.
struct Outputs
{
    V xNormal{7, 7, 7};
    float fBackOff = 7.0f;
    float fDepth = 7.0f;

    bool Untouched() const { return xNormal == V(7, 7, 7) && fBackOff == 7.0f && fDepth == 7.0f; }
    bool SameAs(const Outputs& o) const { return xNormal == o.xNormal && fBackOff == o.fBackOff && fDepth == o.fDepth; }
};

enum Member
{
    PLAIN,
    TWO_STAGE,
    ENTRY,
};

template <class A, class B>
bool Sweep(Member eMember, const A& a, const B& b, const V& d, Outputs& o)
{
    switch (eMember)
    {
    case PLAIN:
        return Tolva_ConvexHull::SweptIntersects(a, b, d, o.xNormal, o.fBackOff, o.fDepth);
    case TWO_STAGE:
        return Tolva_ConvexHull::SweptIntersects_TwoStage(a, b, d, o.xNormal, o.fBackOff, o.fDepth, false);
    case ENTRY:
        return Tolva_ConvexHull::SweptIntersects_NewMethod(a, b, d, o.xNormal, o.fBackOff, o.fDepth);
    }
    return false;
}

void ExpectNear(const V& a, const V& b, float fTolerance)
{
    EXPECT_NEAR(a.x, b.x, fTolerance);
    EXPECT_NEAR(a.y, b.y, fTolerance);
    EXPECT_NEAR(a.z, b.z, fTolerance);
}

// Unit spheres: A ends at xEnd after d, B stands at xB.
struct SphereCase
{
    const char* pcName;
    V xEnd, d, xB;
    bool bHit;
    V xNormal;
    float fDepth, fBackOff;
};

TEST(Tolva_ConvexSweep, UnitSpheresEveryMember)
{
    const SphereCase axCases[] = {
        // Contact after 1.5 of the 2 units: take back a quarter.
        {"stops short", V(0, 0, 0), V(2, 0, 0), V(1.5f, 0, 0), true, V(-1, 0, 0), 0.5f, 0.25f},
        // Lined up, passing through: first contact 7 back from the end.
        {"passes through", V(0, 0, 0), V(10, 0, 0), V(-5, 0, 0), true, V(-1, 0, 0), 7.0f, 0.7f},
        // Same centre at the start: the start point is exactly zero.
        {"overlapping start", V(10, 0, 0), V(10, 0, 0), V(0, 0, 0), true, V(-1, 0, 0), 12.0f, 1.0f},
        // Touching at the very end is no hit; B further ahead is cut by the window.
        {"touches at the end", V(0, 0, 0), V(2, 0, 0), V(2, 0, 0), false, {}, 0, 0},
        {"wholly ahead", V(0, 0, 0), V(2, 0, 0), V(3.5f, 0, 0), false, {}, 0, 0},
        // The window lets these through; the portal search finds nothing.
        {"wholly behind the start", V(0, 0, 0), V(10, 0, 0), V(-15, 0, 0), false, {}, 0, 0},
        {"moving away", V(-3, 0, 0), V(-2, 0, 0), V(1.5f, 0, 0), false, {}, 0, 0},
        {"passing beside", V(0, 0, 0), V(10, 0, 0), V(-5, 2.5f, 0), false, {}, 0, 0},
    };
    for (const SphereCase& x : axCases)
        for (Member eMember : {PLAIN, TWO_STAGE, ENTRY})
        {
            SCOPED_TRACE(testing::Message() << x.pcName << ", member " << eMember);
            Outputs o;
            ASSERT_EQ(Sweep(eMember, Ball(x.xEnd), Ball(x.xB), x.d, o), x.bHit);
            if (!x.bHit)
            {
                EXPECT_TRUE(o.Untouched());
                continue;
            }
            ExpectNear(o.xNormal, x.xNormal, 1e-5f);
            EXPECT_NEAR(o.fDepth, x.fDepth, 1e-4f);
            EXPECT_NEAR(o.fBackOff, x.fBackOff, 1e-5f);
        }
}

// Unit boxes. A sideways slide whose end overlaps B's top by 0.1 has its
// first contact where the x extents meet, whichever face the search settles
// on: the projection window bounds the back-off.
TEST(Tolva_ConvexSweep, BoxesBackOffWithinTheWindow)
{
    struct Case
    {
        const char* pcName;
        V xEnd, d;
        float fBackOff;
    };
    const Case axCases[] = {
        {"head on", V(0.5f, 0, 0), V(4, 0, 0), 0.625f},
        {"sliding over the top", V(0, 1.9f, 0), V(4, 0, 0), 0.5f},
        {"sliding, diagonal", V(0.5f, 1.95f, 0.5f), V(4, 0, 4), 0.625f},
    };
    const auto b = Box(V(0, 0, 0), V(1, 1, 1));
    for (const Case& x : axCases)
        for (Member eMember : {PLAIN, TWO_STAGE, ENTRY})
        {
            Outputs o;
            ASSERT_TRUE(Sweep(eMember, Box(x.xEnd, V(1, 1, 1)), b, x.d, o)) << x.pcName << " " << eMember;
            EXPECT_NEAR(o.fBackOff, x.fBackOff, 1e-5f) << x.pcName << " " << eMember;
            EXPECT_NEAR(o.xNormal.Magnitude(), 1.0f, 1e-5f) << x.pcName << " " << eMember;
        }
}

// A sphere that ends beyond a long box: the face the plain search settles on
// would put A past the last fraction at which the two still overlap in
// projection; the window's far bound holds it back to that fraction.
TEST(Tolva_ConvexSweep, PlainBackOffReachesTheWindowsFarEnd)
{
    const auto a = Ball(V(-2, -1, 2));
    const auto b = Box(V(1, 1, 0), V(2.5f, 0.5f, 0.5f));
    const V d(-3.5f, -0.5f, 1.5f);
    float fLo = 0, fHi = 0;
    ASSERT_TRUE(Tolva_ConvexSweep_Detail::ProjectionWindow(a, b, d, fLo, fHi));
    Outputs o;
    ASSERT_TRUE(Sweep(PLAIN, a, b, d, o));
    EXPECT_GT(o.fBackOff, 0.05f);
    EXPECT_EQ(o.fBackOff, 1.0f - fHi);
}

// A long step up through a terrain triangle (a ball of radius 0.5 rising
// 5.3 units from below it). The ray the plain search follows, from the
// centre of B - A's start through the origin, leaves the swept difference
// through its side, which runs along d: the plain test reports the hit with
// a normal square to the motion and the back-off of the window's near end,
// so a caller that culls normals not opposing the step loses it. The entry,
// searching along the motion, finds the face itself at the first contact.
// Actor movement keeps the plain test for steps of 0.15 or less, where the
// side of the swept difference is no wider than the step.
TEST(Tolva_ConvexSweep, PlainLongStepSettlesOnTheSideOfTheSweep)
{
    const V xStart(119.195755f, -2.2131753f, 51.0931053f);
    const V d(-0.690425873f, 4.967834f, 1.74627733f);
    const auto a = Ball(xStart + d, 0.5f);
    const Tolva_ConvexHull_Triangle b(V(120, -0.936288714f, 52), V(119, -0.812278092f, 52),
                                      V(119, -0.516333938f, 51));
    const V xAlong = d / d.Magnitude();
    float fLo = 0, fHi = 0;
    ASSERT_TRUE(Tolva_ConvexSweep_Detail::ProjectionWindow(a, b, d, fLo, fHi));

    int iFirst = -1;
    constexpr int iSTEPS = 1000;
    for (int i = 0; i <= iSTEPS && iFirst < 0; ++i)
        if (Tolva_ConvexHull::Intersects(Tolva_ConvexSweep_Detail::StartCopy(a, d * (1.0f - float(i) / iSTEPS)), b))
            iFirst = i;
    ASSERT_GT(iFirst, 0);
    const float fFirstContact = float(iFirst) / iSTEPS;

    Outputs xPlain;
    ASSERT_TRUE(Sweep(PLAIN, a, b, d, xPlain));
    EXPECT_NEAR(xPlain.xNormal.Magnitude(), 1.0f, 1e-5f);
    EXPECT_LT(std::fabs(xPlain.xNormal.Dot(xAlong)), 1e-4f);
    EXPECT_EQ(xPlain.fBackOff, 1.0f - fLo);
    // The window opens before the shapes meet.
    EXPECT_LT(1.0f - xPlain.fBackOff, fFirstContact - 0.02f);

    Outputs xEntry;
    ASSERT_TRUE(Sweep(ENTRY, a, b, d, xEntry));
    EXPECT_LT(xEntry.xNormal.Dot(xAlong), -0.9f);
    EXPECT_NEAR(1.0f - xEntry.fBackOff, fFirstContact, 2.0f / iSTEPS);

    // The last 0.15 of the way up to just past that contact: the plain test
    // now finds the face, against the step.
    const V xShort = xAlong * 0.15f;
    const auto xShortEnd = Ball(xStart + d * (fFirstContact + 0.01f), 0.5f);
    Outputs xShortPlain;
    ASSERT_TRUE(Sweep(PLAIN, xShortEnd, b, xShort, xShortPlain));
    EXPECT_LT(xShortPlain.xNormal.Dot(xAlong), -0.9f);
}

TEST(Tolva_ConvexSweep, ProjectionWindow)
{
    struct Case
    {
        float fB;
        bool bOpen;
        float fLo, fHi;
    };
    // A (unit sphere) ends at the origin after (2, 0, 0); B, a unit sphere on x.
    const Case axCases[] = {
        {1.5f, true, 0.75f, 2.75f},
        {2.0f, false, 1.0f, 3.0f}, // touching at the very end
        {3.5f, false, 1.75f, 3.75f},
        {-5.0f, true, -2.5f, -0.5f},
    };
    for (const Case& x : axCases)
    {
        float fLo = 0, fHi = 0;
        const bool bOpen =
            Tolva_ConvexSweep_Detail::ProjectionWindow(Ball(V(0, 0, 0)), Ball(V(x.fB, 0, 0)), V(2, 0, 0), fLo, fHi);
        EXPECT_EQ(bOpen, x.bOpen) << x.fB;
        EXPECT_FLOAT_EQ(fLo, x.fLo) << x.fB;
        EXPECT_FLOAT_EQ(fHi, x.fHi) << x.fB;
    }
    float fLo = 5, fHi = 5;
    EXPECT_TRUE(Tolva_ConvexSweep_Detail::ProjectionWindow(Ball(V(0, 0, 0)), Ball(V(9, 0, 0)), V(0, 0, 0), fLo, fHi));
    EXPECT_EQ(fLo, 0.0f);
    EXPECT_EQ(fHi, 1.0f);
}

TEST(Tolva_ConvexSweep, ZeroDisplacementIsAnOverlapTest)
{
    for (Member eMember : {PLAIN, ENTRY})
    {
        Outputs o;
        ASSERT_TRUE(Sweep(eMember, Ball(V(0, 0, 0)), Ball(V(1.5f, 0, 0)), V(0, 0, 0), o)) << eMember;
        ExpectNear(o.xNormal, V(-1, 0, 0), 1e-6f);
        EXPECT_NEAR(o.fDepth, 0.5f, 1e-6f);
        EXPECT_EQ(o.fBackOff, 1.0f);

        Outputs xMiss;
        EXPECT_FALSE(Sweep(eMember, Ball(V(0, 0, 0)), Ball(V(3, 0, 0)), V(0, 0, 0), xMiss)) << eMember;
        EXPECT_TRUE(xMiss.Untouched());
    }
}

// A glancing pass: only the second stage, started on the line of the
// motion, measures the back-off along the motion itself.
TEST(Tolva_ConvexSweep, SecondStageMeasuresAlongTheMotion)
{
    const auto a = Ball(V(5, 1.5f, 0));
    const auto b = Ball(V(0, 0, 0));
    const V d(10, 0, 0);
    for (Member eMember : {TWO_STAGE, ENTRY})
    {
        Outputs o;
        ASSERT_TRUE(Sweep(eMember, a, b, d, o)) << eMember;
        EXPECT_NEAR(o.fBackOff, 0.6323f, 5e-5f);
        ExpectNear(o.xNormal, V(-0.6614f, 0.75f, 0), 2e-3f);
        EXPECT_NEAR(o.fDepth, 4.187f, 1e-3f);
        // Depth is the back-off times the approach along the normal.
        EXPECT_NEAR(o.fDepth, o.fBackOff * -d.Dot(o.xNormal), 1e-3f);
        // A moved back by the fraction just touches B.
        EXPECT_NEAR((a.centre - d * o.fBackOff - b.centre).Magnitude(), 2.0f, 1e-3f);
    }
    // The plain test, started from the centres alone, lands elsewhere.
    Outputs xPlain;
    ASSERT_TRUE(Sweep(PLAIN, a, b, d, xPlain));
    EXPECT_GT(std::fabs(xPlain.fBackOff - 0.6323f), 0.01f);
}

// A sphere whose motion ends just touching a box's face: the search along
// the motion finds nothing, and the first stage's own answer (contact at the
// end) stands.
TEST(Tolva_ConvexSweep, SecondStageMissKeepsTheFirstStage)
{
    const auto a = Ball(V(-1.5f, -0.25f, 2.25f), 0.5f);
    const auto b = Box(V(-1, 0.5f, 1.25f), V(1.25f, 1, 0.5f));
    const V d(-2.5f, 3, -2);
    Outputs xAlong;
    ASSERT_FALSE(
        Tolva_ConvexHull::SweptIntersects_TwoStage(a, b, d, xAlong.xNormal, xAlong.fBackOff, xAlong.fDepth, true));
    ASSERT_TRUE(xAlong.Untouched());
    Outputs o;
    ASSERT_TRUE(Sweep(TWO_STAGE, a, b, d, o));
    EXPECT_EQ(o.fBackOff, 0.0f);
    EXPECT_NEAR(o.xNormal.Magnitude(), 1.0f, 1e-5f);
}

// Displacements with |d|^2 up to 1e-6 (inclusive) take the plain test,
// longer ones the two-stage test. A sphere grazing the edge of a long box
// is a pair on which the two disagree.
TEST(Tolva_ConvexSweep, EntryPicksTheMemberByLength)
{
    const auto a = Ball(V(1.3f, 1.0f, -2.0f));
    const auto b = Box(V(0, 0, 0), V(5, 1, 1));
    const V xAtLimit(-0.0006f, -0.0008f, 0);
    const V xLonger(-0.0006f, -std::nextafter(0.0008f, 1.0f), 0);
    ASSERT_EQ(xAtLimit.MagnitudeSqd(), 1e-6f);
    ASSERT_GT(xLonger.MagnitudeSqd(), 1e-6f);

    const struct
    {
        V d;
        Member eExpected, eOther;
    } axCases[] = {{xAtLimit, PLAIN, TWO_STAGE}, {xLonger, TWO_STAGE, PLAIN}};
    for (const auto& x : axCases)
    {
        Outputs xEntry, xExpected, xOther;
        ASSERT_TRUE(Sweep(ENTRY, a, b, x.d, xEntry));
        ASSERT_TRUE(Sweep(x.eExpected, a, b, x.d, xExpected));
        ASSERT_TRUE(Sweep(x.eOther, a, b, x.d, xOther));
        ASSERT_NE(xExpected.fBackOff, 1.0f); // no start re-test
        ASSERT_GT(std::fabs(xExpected.fBackOff - xOther.fBackOff), 0.1f) << "the pair no longer tells them apart";
        EXPECT_TRUE(xEntry.SameAs(xExpected)) << x.eExpected;
    }
}

// Where the two-stage test reports contact at the very start (back-off 1),
// the entry answers with the overlap of A's start copy, its depth grown by
// the approach along that normal; a start copy that only touches keeps the
// two-stage answer.
TEST(Tolva_ConvexSweep, EntryRetestsAtTheStart)
{
    struct Case
    {
        const char* pcName;
        V xEnd, d, xB;
        bool bStartOverlaps;
    };
    const Case axCases[] = {
        {"overlapping, moving further in", V(0.6f, 0.4f, 0), V(1, 0.2f, 0), V(0.5f, 0, 0), true},
        {"overlapping, moving across", V(-1.2f, 0.5f, 0), V(0, 0.5f, 0), V(0, 0, 0), true},
        {"touching at the start", V(-1, 0.5f, 0), V(1, 0.5f, 0), V(0, 0, 0), false},
    };
    for (const Case& x : axCases)
    {
        SCOPED_TRACE(x.pcName);
        const auto a = Ball(x.xEnd), b = Ball(x.xB);
        Outputs xTwoStage, xEntry;
        ASSERT_TRUE(Sweep(TWO_STAGE, a, b, x.d, xTwoStage));
        ASSERT_EQ(xTwoStage.fBackOff, 1.0f);
        ASSERT_TRUE(Sweep(ENTRY, a, b, x.d, xEntry));
        EXPECT_EQ(xEntry.fBackOff, 1.0f);

        const V xStart = x.xEnd - x.d;
        const float fGap = (xStart - x.xB).Magnitude();
        if (!x.bStartOverlaps)
        {
            EXPECT_TRUE(xEntry.SameAs(xTwoStage));
            continue;
        }
        // Unit spheres: the start overlap is along the centres, 2 - gap deep.
        const V xNormal = (xStart - x.xB) / fGap;
        ExpectNear(xEntry.xNormal, xNormal, 1e-5f);
        EXPECT_NEAR(xEntry.fDepth, 2.0f - fGap + std::max(0.0f, -xNormal.Dot(x.d)), 1e-5f);
    }
}

// Bad input: a miss, outputs untouched. Non-finite values anywhere; a
// contact normal whose length overflows (a sphere of radius 1e20); a swept
// difference that is flat (a point against an edge), where the portal
// search runs out of directions.
TEST(Tolva_ConvexSweep, BadInputMisses)
{
    const float fNaN = std::numeric_limits<float>::quiet_NaN();
    const float fInf = std::numeric_limits<float>::infinity();
    struct Case
    {
        const char* pcName;
        V xEnd, d, xB;
        float fRadiusA, fRadiusB;
    };
    const Case axCases[] = {
        {"NaN displacement", V(0, 0, 0), V(fNaN, 0, 0), V(1.5f, 0, 0), 1, 1},
        {"infinite displacement", V(0, 0, 0), V(fInf, 0, 0), V(1.5f, 0, 0), 1, 1},
        {"NaN centre of A", V(0, fNaN, 0), V(2, 0, 0), V(1.5f, 0, 0), 1, 1},
        {"NaN centre of B", V(0, 0, 0), V(2, 0, 0), V(1.5f, fNaN, 0), 1, 1},
        {"NaN radius", V(0, 0, 0), V(2, 0, 0), V(1.5f, 0, 0), fNaN, 1},
        {"NaN, short move", V(0, 0, 0), V(0, 0, 0), V(fNaN, 0, 0), 1, 1},
        {"normal overflows", V(0, 0, 0), V(2, 0, 0), V(0, 0, 0), 1, 1e20f},
    };
    for (const Case& x : axCases)
        for (Member eMember : {PLAIN, TWO_STAGE, ENTRY})
        {
            Outputs o;
            EXPECT_FALSE(Sweep(eMember, Ball(x.xEnd, x.fRadiusA), Ball(x.xB, x.fRadiusB), x.d, o))
                << x.pcName << " " << eMember;
            EXPECT_TRUE(o.Untouched()) << x.pcName << " " << eMember;
        }

    const Tolva_ConvexHull_Edge xEdge(V(0, -3, 3), V(-1, 3, -2));
    for (Member eMember : {PLAIN, TWO_STAGE, ENTRY})
    {
        Outputs o;
        EXPECT_FALSE(Sweep(eMember, Ball(V(-1, -1, 3), 0.0f), xEdge, V(0, -1, 2), o)) << eMember;
        EXPECT_TRUE(o.Untouched()) << eMember;
    }

    // A displacement whose square overflows: whatever the answer, never a
    // non-finite output.
    for (Member eMember : {PLAIN, TWO_STAGE, ENTRY})
    {
        Outputs o;
        if (Sweep(eMember, Ball(V(0, 0, 0)), Ball(V(1.5f, 0, 0)), V(3e38f, 3e38f, 0), o))
        {
            EXPECT_TRUE(std::isfinite(o.fBackOff) && std::isfinite(o.fDepth)) << eMember;
            EXPECT_NEAR(o.xNormal.Magnitude(), 1.0f, 1e-5f) << eMember;
        }
    }
}

// Every pair: A (0.5 below its centre) drops by 2 onto B (top at
// y = fTop) and ends 0.25 into it, or stops 0.25 short of it.
struct Placed
{
    static Tolva_ConvexHull_Sphere Make(Tolva_ConvexHull_Sphere*, float y) { return Ball(V(0, y, 0), 0.5f); }
    static Tolva_ConvexHull_Capsule Make(Tolva_ConvexHull_Capsule*, float y)
    {
        return Tolva_ConvexHull_Capsule{V(0, y, 0), V(1, 0, 0), 0.5f, 0.5f};
    }
    static Tolva_ConvexHull_Cylinder Make(Tolva_ConvexHull_Cylinder*, float y)
    {
        return Tolva_ConvexHull_Cylinder{V(0, y, 0), V(0, 1, 0), 0.5f, 0.5f};
    }
    static Tolva_ConvexHull_OBB Make(Tolva_ConvexHull_OBB*, float y) { return Box(V(0, y, 0), V(0.5f, 0.5f, 0.5f)); }
    static Tolva_ConvexHull_Triangle Make(Tolva_ConvexHull_Triangle*, float)
    {
        return Tolva_ConvexHull_Triangle(V(-3, 0, -3), V(3, 0, -2), V(0, 0, 3));
    }
    static Tolva_ConvexHull_Edge Make(Tolva_ConvexHull_Edge*, float)
    {
        return Tolva_ConvexHull_Edge(V(-3, 0, 0.1f), V(3, 0, -0.1f));
    }
    static float Top(Tolva_ConvexHull_Triangle*) { return 0.0f; }
    static float Top(Tolva_ConvexHull_Edge*) { return 0.0f; }
    static float Top(void*) { return 0.5f; }
};

template <class A, class B>
void DropOnto(const char* pcPair)
{
    const B b = Placed::Make(static_cast<B*>(nullptr), 0.0f);
    const float fTop = Placed::Top(static_cast<B*>(nullptr));
    const V d(0, -2, 0);
    for (Member eMember : {PLAIN, TWO_STAGE, ENTRY})
    {
        SCOPED_TRACE(testing::Message() << pcPair << ", member " << eMember);
        Outputs o;
        ASSERT_TRUE(Sweep(eMember, Placed::Make(static_cast<A*>(nullptr), fTop + 0.25f), b, d, o));
        ExpectNear(o.xNormal, V(0, 1, 0), 3e-3f); // curved shapes settle within 1e-6 of depth
        EXPECT_NEAR(o.fBackOff, 0.125f, 1e-4f);
        EXPECT_NEAR(o.fDepth, 0.25f, 1e-4f);

        Outputs xMiss;
        EXPECT_FALSE(Sweep(eMember, Placed::Make(static_cast<A*>(nullptr), fTop + 0.75f), b, d, xMiss));
        EXPECT_TRUE(xMiss.Untouched());
    }
}

template <class A>
void DropOntoEach(const char* pcA)
{
    const std::string s(pcA);
    DropOnto<A, Tolva_ConvexHull_Triangle>((s + " on triangle").c_str());
    DropOnto<A, Tolva_ConvexHull_OBB>((s + " on box").c_str());
    DropOnto<A, Tolva_ConvexHull_Sphere>((s + " on sphere").c_str());
    DropOnto<A, Tolva_ConvexHull_Capsule>((s + " on capsule").c_str());
    DropOnto<A, Tolva_ConvexHull_Cylinder>((s + " on cylinder").c_str());
    DropOnto<A, Tolva_ConvexHull_Edge>((s + " on edge").c_str());
}

TEST(Tolva_ConvexSweep, EveryPrimitivePairDrops)
{
    DropOntoEach<Tolva_ConvexHull_OBB>("box");
    DropOntoEach<Tolva_ConvexHull_Sphere>("sphere");
    DropOntoEach<Tolva_ConvexHull_Capsule>("capsule");
    DropOntoEach<Tolva_ConvexHull_Cylinder>("cylinder");
}

// The union members build and link too (their shapes answer from body
// data, so they run where bodies exist).
using SweepFn = const void*;
template <class A, class B>
void Collect(std::vector<SweepFn>& rx)
{
    bool (*pfnPlain)(const A&, const B&, const V&, V&, float&, float&) = &Tolva_ConvexHull::SweptIntersects<A, B>;
    bool (*pfnTwoStage)(const A&, const B&, const V&, V&, float&, float&, bool) =
        &Tolva_ConvexHull::SweptIntersects_TwoStage<A, B>;
    bool (*pfnEntry)(const A&, const B&, const V&, V&, float&, float&) =
        &Tolva_ConvexHull::SweptIntersects_NewMethod<A, B>;
    rx.push_back(reinterpret_cast<SweepFn>(pfnPlain));
    rx.push_back(reinterpret_cast<SweepFn>(pfnTwoStage));
    rx.push_back(reinterpret_cast<SweepFn>(pfnEntry));
}
template <class A>
void CollectAgainstEach(std::vector<SweepFn>& rx)
{
    Collect<A, Tolva_ConvexHull_Triangle>(rx);
    Collect<A, Tolva_ConvexHull_OBB>(rx);
    Collect<A, Tolva_ConvexHull_Sphere>(rx);
    Collect<A, Tolva_ConvexHull_Capsule>(rx);
    Collect<A, Tolva_ConvexHull_Cylinder>(rx);
    Collect<A, Tolva_ConvexHull_Edge>(rx);
}

TEST(Tolva_ConvexSweep, UnionMembersLink)
{
    std::vector<SweepFn> ax;
    CollectAgainstEach<Tolva_ConvexHullUnion_CollisionMesh>(ax);
    CollectAgainstEach<Tolva_ConvexHullUnion_CompoundProxy>(ax);
    EXPECT_EQ(ax.size(), 36u);
}

// A union moves back with its mesh frame: origin and centre by the same
// change; nothing else.
TEST(Tolva_ConvexSweep, UnionStartCopyMovesItsFrame)
{
    Tolva_ConvexHullUnion_CollisionMesh xUnion;
    xUnion.origin = Tolva_AVector3(1, 2, 3);
    xUnion.halfExtents = Tolva_AVector3(4, 5, 6);
    xUnion.centre = V(1.5f, 2, 3);
    const auto xCopy = Tolva_ConvexSweep_Detail::StartCopy(xUnion, V(0.5f, -1, 2));
    EXPECT_EQ(xCopy.centre, V(1, 3, 1));
    EXPECT_EQ(V(xCopy.origin), V(0.5f, 3, 1));
    EXPECT_EQ(V(xCopy.halfExtents), V(4, 5, 6));
    EXPECT_EQ(xCopy.pxMesh, xUnion.pxMesh);
}

// Random pairs (seeded): the entry's travelled fraction 1 - back-off must
// match the first step at which the overlap test, run on A at fine steps
// along its path, reports overlap; and no overlap anywhere means a miss.
// The draws are made one statement at a time: the order in which a call's
// arguments are evaluated is the compiler's choice, and every compiler must
// see the same shapes for the counts below to hold.
std::mt19937& Rng()
{
    static std::mt19937 ls_xRng;
    return ls_xRng;
}
float Uniform(float fLo, float fHi)
{
    return std::uniform_real_distribution<float>(fLo, fHi)(Rng());
}
V RandomPoint(float fRange)
{
    const float fZ = Uniform(-fRange, fRange);
    const float fY = Uniform(-fRange, fRange);
    const float fX = Uniform(-fRange, fRange);
    return V(fX, fY, fZ);
}
V RandomUnit()
{
    for (;;)
    {
        const V v = RandomPoint(1.0f);
        const float f = v.Magnitude();
        if (f > 0.1f && f < 1.0f)
            return v / f;
    }
}

template <class S>
S RandomShape(const V& c);
template <>
Tolva_ConvexHull_Sphere RandomShape(const V& c)
{
    return Ball(c, Uniform(0.3f, 1.5f));
}
template <>
Tolva_ConvexHull_OBB RandomShape(const V& c)
{
    const V e0 = RandomUnit();
    const V e1 = e0.Cross(RandomUnit()).GetNormalised();
    const V e2 = e0.Cross(e1);
    return Tolva_ConvexHull_OBB{c, {e0 * Uniform(0.2f, 3.0f), e1 * Uniform(0.2f, 1.5f), e2 * Uniform(0.2f, 1.5f)}};
}
template <>
Tolva_ConvexHull_Capsule RandomShape(const V& c)
{
    return Tolva_ConvexHull_Capsule{c, RandomUnit(), Uniform(0.2f, 1.0f), Uniform(0.2f, 1.5f)};
}
template <>
Tolva_ConvexHull_Cylinder RandomShape(const V& c)
{
    return Tolva_ConvexHull_Cylinder{c, RandomUnit(), Uniform(0.2f, 1.2f), Uniform(0.2f, 1.5f)};
}
template <>
Tolva_ConvexHull_Triangle RandomShape(const V& c)
{
    const V xC = c + RandomPoint(2.0f);
    const V xB = c + RandomPoint(2.0f);
    const V xA = c + RandomPoint(2.0f);
    return Tolva_ConvexHull_Triangle(xA, xB, xC);
}

struct Agreement
{
    int iHits = 0, iMisses = 0, iGrazes = 0;
};

template <class A, class B>
Agreement CheckAgainstStepping(unsigned uSeed)
{
    constexpr int iSTEPS = 400;
    Rng().seed(uSeed);
    Agreement xCount;
    for (int iTrial = 0; iTrial < 150; ++iTrial)
    {
        const B b = RandomShape<B>(RandomPoint(1.0f));
        // Aimed near B, some falling short, some passing by or through.
        const V xStart = RandomPoint(4.0f);
        const float fReach = Uniform(0.3f, 1.6f);
        const V d = (b.GetCentre() + RandomPoint(2.0f) - xStart) * fReach;
        const A a = RandomShape<A>(xStart + d);

        int iFirst = -1;
        for (int i = 0; i <= iSTEPS && iFirst < 0; ++i)
            if (Tolva_ConvexHull::Intersects(Tolva_ConvexSweep_Detail::StartCopy(a, d * (1.0f - float(i) / iSTEPS)), b))
                iFirst = i;

        Outputs o;
        const bool bHit = Tolva_ConvexHull::SweptIntersects_NewMethod(a, b, d, o.xNormal, o.fBackOff, o.fDepth);
        SCOPED_TRACE(testing::Message() << "seed " << uSeed << " trial " << iTrial);
        if (iFirst < 0)
        {
            // A graze, contact too brief for the steps, may still hit.
            ++(bHit ? xCount.iGrazes : xCount.iMisses);
            continue;
        }
        ++xCount.iHits;
        EXPECT_TRUE(bHit);
        if (!bHit)
            continue;
        EXPECT_NEAR(o.xNormal.Magnitude(), 1.0f, 1e-4f);
        EXPECT_NEAR(1.0f - o.fBackOff, float(iFirst) / iSTEPS, 2.0f / iSTEPS);
    }
    return xCount;
}

TEST(Tolva_ConvexSweep, AgreesWithSteppedOverlap)
{
    const Agreement axResults[] = {
        CheckAgainstStepping<Tolva_ConvexHull_Sphere, Tolva_ConvexHull_Sphere>(1),
        CheckAgainstStepping<Tolva_ConvexHull_Sphere, Tolva_ConvexHull_OBB>(2),
        CheckAgainstStepping<Tolva_ConvexHull_OBB, Tolva_ConvexHull_OBB>(3),
        CheckAgainstStepping<Tolva_ConvexHull_OBB, Tolva_ConvexHull_Triangle>(4),
        CheckAgainstStepping<Tolva_ConvexHull_Capsule, Tolva_ConvexHull_Triangle>(5),
        CheckAgainstStepping<Tolva_ConvexHull_Capsule, Tolva_ConvexHull_Cylinder>(6),
        CheckAgainstStepping<Tolva_ConvexHull_Cylinder, Tolva_ConvexHull_OBB>(7),
    };
    for (const Agreement& x : axResults)
    {
        // Enough of both answers to mean something, and grazes rare.
        EXPECT_GT(x.iHits, 20);
        EXPECT_GT(x.iMisses, 20);
        EXPECT_LE(x.iGrazes, 2);
    }
}
} // namespace tolva_convexsweep_test
