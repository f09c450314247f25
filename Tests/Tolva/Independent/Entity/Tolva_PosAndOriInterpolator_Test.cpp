#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/Core/Tolva_Maths.h"
#include "Tolva/Independent/Core/Tolva_Quat.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Entity/Tolva_PosAndOriInterpolator.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Environment.h"
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tests/Tolva/Independent/Network/Tolva_NetworkTestAccess.h"
#include "Tests/Tolva/Independent/Physics/Tolva_Physics_QueryTestScene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace tolva_posandoriinterpolator_test
{
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

Tolva_Vector_3 X(float f) { return {f, 0.0f, 0.0f}; }

class Tolva_PosAndOriInterpolatorTest : public ::testing::Test
{
protected:
    void SetUp() override { Tolva_Timers::Test_Reset(); }
    void TearDown() override
    {
        Tolva_Timers::Test_Reset();
        Tolva_NetworkTestAccess::SetPlayingOnInternet(false);
        Tolva_Physics_Environment::Shutdown();
    }
    static void SetNow(float fNow) { Tolva_TimersTestAccess::SetServerAbsoluteTime(fNow); }
    static Tolva_Vector_3 Position(Tolva_PosAndOriInterpolator const& rx, Tolva_Vector_3* pxVelocity = nullptr)
    {
        Tolva_Vector_3 xPosition, xVelocity;
        rx.GetCurrentPosition(xPosition, xVelocity);
        if (pxVelocity)
            *pxVelocity = xVelocity;
        return xPosition;
    }
};

struct Sample
{
    float fX;
    float fTime;   // as sent; stored 0.1 s later
    float fVelocity;
};

struct PositionCase
{
    char const* szName;
    bool bSpline;
    unsigned int uEntries;
    bool bInternet;
    int iTimeLagType;
    std::vector<Sample> xSamples;
    float fNow;
    float fExpectedX;
    float fExpectedVelocity;
};

// Positions and velocities along x for the main roads through the ring.
TEST_F(Tolva_PosAndOriInterpolatorTest, PositionCases)
{
    std::vector<PositionCase> const xCases = {
        {"empty", false, 2, false, 1, {}, 1.0f, 0.0f, 0.0f},
        {"one sample", false, 2, false, 1, {{3.0f, 0.0f, 0.0f}}, 1.0f, 3.0f, 0.0f},
        {"linear halfway", false, 2, false, 1, {{0.0f, 0.0f, 0.0f}, {1.0f, 0.1f, 0.0f}}, 0.15f, 0.5f, 10.0f},
        // Six tenths apart is too far to blend: the newer one, standing still.
        {"0.6 s apart snaps", false, 2, false, 1, {{0.0f, 0.0f, 0.0f}, {1.0f, 0.6f, 0.0f}}, 0.4f, 1.0f, 0.0f},
        // 0.3 s past the newest, but only 0.1 s of motion is extrapolated.
        {"extrapolation capped", false, 2, false, 1, {{0.0f, 0.0f, 0.0f}, {1.0f, 0.1f, 0.0f}}, 0.5f, 2.0f, 10.0f},
        {"internet, long lag", false, 2, true, 2, {{0.0f, 0.0f, 0.0f}, {1.0f, 0.1f, 0.0f}}, 0.5f, 4.0f, 10.0f},
        {"internet, short lag", false, 2, true, 1, {{0.0f, 0.0f, 0.0f}, {1.0f, 0.1f, 0.0f}}, 0.5f, 2.0f, 10.0f},
        // Earlier than both samples of a ring of 2: backwards past A.
        {"before history", false, 2, false, 1, {{0.0f, 0.0f, 0.0f}, {1.0f, 0.1f, 0.0f}}, 0.05f, -0.5f, 10.0f},
        // A clock that stepped a second and more back: followed back 0.1 s
        // (the limit ahead) from the oldest sample, no further.
        {"long before history", false, 2, false, 1, {{0.0f, 0.0f, 0.0f}, {1.0f, 0.1f, 0.0f}}, -1.0f, -1.0f, 10.0f},
        {"ring of 4, long before history", false, 4, false, 1,
         {{0.0f, 0.0f, 0.0f}, {1.0f, 0.1f, 0.0f}, {3.0f, 0.2f, 0.0f}, {6.0f, 0.3f, 0.0f}}, -2.0f, -1.0f, 10.0f},
        // The third sample wraps a ring of 2; the first is gone.
        {"ring of 2 wraps", false, 2, false, 1, {{5.0f, 0.0f, 0.0f}, {0.0f, 0.1f, 0.0f}, {1.0f, 0.2f, 0.0f}},
         0.25f, 0.5f, 10.0f},
        // A longer ring steps back to the pair around now.
        {"ring of 4 steps back", false, 4, false, 1,
         {{0.0f, 0.0f, 0.0f}, {1.0f, 0.1f, 0.0f}, {3.0f, 0.2f, 0.0f}, {6.0f, 0.3f, 0.0f}}, 0.25f, 2.0f, 20.0f},
        {"late sample ignored", false, 2, false, 1, {{0.0f, 0.0f, 0.0f}, {1.0f, 0.1f, 0.0f}, {9.0f, 0.1f, 0.0f}},
         0.15f, 0.5f, 10.0f},
        // Zero end tangents: a quarter of the way is 3s^2 - 2s^3 = 0.15625.
        {"spline, still ends", true, 2, false, 1, {{0.0f, 0.0f, 0.0f}, {1.0f, 0.1f, 0.0f}}, 0.125f, 0.15625f,
         11.25f},
        {"spline, beyond newest", true, 2, false, 1, {{0.0f, 0.0f, 4.0f}, {1.0f, 0.1f, 4.0f}}, 0.25f, 1.2f, 4.0f},
        {"spline, before history", true, 2, false, 1, {{0.0f, 0.0f, 4.0f}, {1.0f, 0.1f, 4.0f}}, 0.05f, -0.2f,
         4.0f},
        {"spline, long before history", true, 2, false, 1, {{0.0f, 0.0f, 4.0f}, {1.0f, 0.1f, 4.0f}}, -1.0f, -0.4f,
         4.0f},
        {"spline, derived velocity", true, 2, false, 1, {{0.0f, 0.0f, 0.0f}, {1.0f, 0.1f, kNaN}}, 0.25f, 1.5f,
         10.0f},
        // Server time 0 is an ordinary time, not "no pose cached yet".
        {"now is 0", false, 2, false, 1, {{0.0f, -0.15f, 0.0f}, {1.0f, -0.05f, 0.0f}}, 0.0f, 0.5f, 10.0f},
    };
    for (PositionCase const& rxCase : xCases)
    {
        SCOPED_TRACE(rxCase.szName);
        Tolva_NetworkTestAccess::SetPlayingOnInternet(rxCase.bInternet);
        Tolva_PosAndOriInterpolator xSmooth;
        xSmooth.SetTotalEntries(rxCase.uEntries);
        xSmooth.SetUseCubicSplineInterpolation(rxCase.bSpline);
        xSmooth.SetTimeLagType(rxCase.iTimeLagType);
        SetNow(0.0f);
        for (Sample const& rxSample : rxCase.xSamples)
        {
            Tolva_Vector_3 const xVelocity = X(rxSample.fVelocity);
            xSmooth.ProcessNewData(X(rxSample.fX), Tolva_Quat(), rxSample.fTime,
                                   std::isnan(rxSample.fVelocity) ? nullptr : &xVelocity);
        }
        SetNow(rxCase.fNow);
        Tolva_Vector_3 xVelocity;
        Tolva_Vector_3 const xPosition = Position(xSmooth, &xVelocity);
        EXPECT_NEAR(xPosition.x, rxCase.fExpectedX, 1e-4f);
        EXPECT_NEAR(xVelocity.x, rxCase.fExpectedVelocity, 1e-3f);
    }
}

// A fixed extrapolation limit wins over the network's choice (0 holds the
// newest sample); a negative one gives the choice back. The lag set is the
// one added to sample times.
TEST_F(Tolva_PosAndOriInterpolatorTest, FixedExtrapolationAndLag)
{
    Tolva_NetworkTestAccess::SetPlayingOnInternet(true);
    Tolva_PosAndOriInterpolator xSmooth;
    xSmooth.SetTimeLagType(Tolva_PosAndOriInterpolator::kTimeLagTypeLong);
    xSmooth.SetTimeOffset(0.05f);
    xSmooth.SetExtrapolationLimit(0.0f);
    SetNow(0.0f);
    xSmooth.ProcessNewData(X(0.0f), Tolva_Quat(), 0.0f, nullptr);
    xSmooth.ProcessNewData(X(1.0f), Tolva_Quat(), 0.1f, nullptr);
    EXPECT_FLOAT_EQ(xSmooth.GetLastReportedServerTime(), 0.15f);
    SetNow(0.5f);
    Tolva_Vector_3 xVelocity;
    EXPECT_NEAR(Position(xSmooth, &xVelocity).x, 1.0f, 1e-4f);
    EXPECT_NEAR(xVelocity.x, 10.0f, 1e-3f);
    // Nor back: a clock pulled back behind both samples holds the oldest.
    SetNow(-2.0f);
    EXPECT_NEAR(Position(xSmooth).x, 0.0f, 1e-4f);
    xSmooth.SetExtrapolationLimit(-1.0f);
    SetNow(0.6f);
    EXPECT_NEAR(Position(xSmooth).x, 5.5f, 1e-4f);
}

// A local player's ring (five samples, a lag of six physics steps, no
// extrapolation) on a client whose server clock runs ahead of its server's
// and so crawls at a hundredth of its pace: the samples of a walk come a
// stride apart in space but a crawl apart in time, and the pose shown stays
// among them rather than running the lag's worth of crawls back.
TEST_F(Tolva_PosAndOriInterpolatorTest, ALocalPoseOnACrawlingClockStaysAmongItsSamples)
{
    Tolva_PosAndOriInterpolator xSmooth;
    xSmooth.SetTotalEntries(5);
    xSmooth.SetExtrapolationLimit(0.0f);
    xSmooth.SetTimeOffset(6.0f / 90.0f);
    float fNow = 10.0f;
    for (int i = 0; i < 8; ++i)
    {
        SetNow(fNow);
        xSmooth.ProcessNewData(X(0.05f * static_cast<float>(i)), Tolva_Quat(), fNow, nullptr);
        fNow += 0.01f / 30.0f;
    }
    Tolva_Vector_3 const xPosition = Position(xSmooth);
    EXPECT_GE(xPosition.x, 0.05f * 3.0f - 1e-4f);
    EXPECT_LE(xPosition.x, 0.05f * 7.0f + 1e-4f);
}

// Velocities handed out are per real second: divided by the game time
// scale, and 0 while paused.
TEST_F(Tolva_PosAndOriInterpolatorTest, VelocityFollowsTimeScale)
{
    struct Case
    {
        float fScale;
        bool bPaused;
        float fExpected;
    } const axCases[] = {{1.0f, false, 10.0f}, {0.5f, false, 20.0f}, {1.0f, true, 0.0f}, {0.0005f, false, 0.0f}};
    for (Case const& rxCase : axCases)
    {
        Tolva_Timers::SetGameTimeScale(rxCase.fScale);
        Tolva_Timers::SetSystemPause(rxCase.bPaused);
        Tolva_PosAndOriInterpolator xSmooth;
        xSmooth.ProcessNewData(X(0.0f), Tolva_Quat(), 0.0f, nullptr);
        xSmooth.ProcessNewData(X(1.0f), Tolva_Quat(), 0.1f, nullptr);
        SetNow(0.15f);
        Tolva_Vector_3 xVelocity;
        Position(xSmooth, &xVelocity);
        EXPECT_NEAR(xVelocity.x, rxCase.fExpected, 1e-3f) << rxCase.fScale;
    }
}

// A sample with a non-finite value or a zero orientation is refused and the
// ring keeps serving the pose it had.
TEST_F(Tolva_PosAndOriInterpolatorTest, PoisonedSamplesRefused)
{
    Tolva_Vector_3 const xNaNVelocity(kNaN, 0.0f, 0.0f);
    struct Case
    {
        char const* szName;
        Tolva_Vector_3 xPosition;
        Tolva_Quat xOrientation;
        float fTime;
        Tolva_Vector_3 const* pxVelocity;
    } const axCases[] = {
        {"NaN position", {kNaN, 0.0f, 0.0f}, Tolva_Quat(), 0.2f, nullptr},
        {"infinite position", {0.0f, -kInf, 0.0f}, Tolva_Quat(), 0.2f, nullptr},
        {"NaN orientation", X(2.0f), Tolva_Quat(0.0f, kNaN, 0.0f, 1.0f), 0.2f, nullptr},
        {"zero orientation", X(2.0f), Tolva_Quat(0.0f, 0.0f, 0.0f, 0.0f), 0.2f, nullptr},
        {"NaN time", X(2.0f), Tolva_Quat(), kNaN, nullptr},
        {"infinite time", X(2.0f), Tolva_Quat(), kInf, nullptr},
        {"NaN velocity", X(2.0f), Tolva_Quat(), 0.2f, &xNaNVelocity},
    };
    for (bool bSpline : {false, true})
    {
        for (auto const& rxCase : axCases)
        {
            SCOPED_TRACE(rxCase.szName);
            Tolva_PosAndOriInterpolator xSmooth;
            xSmooth.SetUseCubicSplineInterpolation(bSpline);
            SetNow(0.0f);
            xSmooth.ProcessNewData(X(0.0f), Tolva_Quat(), 0.0f, nullptr);
            xSmooth.ProcessNewData(X(1.0f), Tolva_Quat(), 0.1f, nullptr);
            EXPECT_FALSE(xSmooth.ProcessNewData(rxCase.xPosition, rxCase.xOrientation, rxCase.fTime, rxCase.pxVelocity));
            EXPECT_EQ(xSmooth.GetNewestIndex(), 1);
            EXPECT_FLOAT_EQ(xSmooth.GetLastReportedServerTime(), 0.2f);
            // A good sample still goes in after the bad one.
            EXPECT_TRUE(xSmooth.ProcessNewData(X(2.0f), Tolva_Quat(), 0.2f, nullptr));
            SetNow(0.25f);
            EXPECT_NEAR(Position(xSmooth).x, 1.5f, 1e-4f);
            Tolva_Quat const q = xSmooth.GetCurrentOrientation();
            EXPECT_FLOAT_EQ(q.MagnitudeSqd(), 1.0f);
        }
    }
}

TEST_F(Tolva_PosAndOriInterpolatorTest, RingSizeAndStates)
{
    struct Case
    {
        unsigned int uAsked;
        unsigned int uGot;
    } const axCases[] = {{0, 2}, {1, 2}, {2, 2}, {3, 3}, {16, 16}};
    for (Case const& rxCase : axCases)
    {
        Tolva_PosAndOriInterpolator xSmooth;
        xSmooth.SetUseCubicSplineInterpolation(true);
        xSmooth.ProcessNewData(X(0.0f), Tolva_Quat(), 0.0f, nullptr);
        xSmooth.SetTotalEntries(rxCase.uAsked);
        EXPECT_EQ(xSmooth.GetTotalEntries(), rxCase.uGot);
        EXPECT_EQ(xSmooth.GetNewestIndex(), -2);
        // Every entry can be filled without the ring wrapping early.
        for (unsigned int u = 0; u < rxCase.uGot; ++u)
            xSmooth.ProcessNewData(X(float(u)), Tolva_Quat(), 0.1f * float(u), nullptr);
        EXPECT_EQ(xSmooth.GetNewestIndex(), int(rxCase.uGot) - 1);
        EXPECT_FALSE(xSmooth.HasWrapped());
        xSmooth.ProcessNewData(X(0.0f), Tolva_Quat(), 10.0f, nullptr);
        EXPECT_EQ(xSmooth.GetNewestIndex(), 0);
        EXPECT_TRUE(xSmooth.HasWrapped());
    }
}

// Orientations: the short way between q and a rotation given as its
// negative, never past the newest sample, snapping across a long gap.
TEST_F(Tolva_PosAndOriInterpolatorTest, OrientationCases)
{
    Tolva_Vector_3 const xAxis(0.0f, 1.0f, 0.0f);
    Tolva_Quat const xQuarter = Tolva_Quat::FromAxisAngle(xAxis, Tolva_Maths::Pi * 0.5f);
    struct Case
    {
        char const* szName;
        Tolva_Quat xB;
        float fGap;
        float fNow;   // from the older sample as sent
        float fExpectedAngle;
    } const axCases[] = {
        {"halfway", xQuarter, 0.1f, 0.15f, Tolva_Maths::Pi * 0.25f},
        {"halfway, negated target", -xQuarter, 0.1f, 0.15f, Tolva_Maths::Pi * 0.25f},
        {"past the newest holds it", xQuarter, 0.1f, 0.3f, Tolva_Maths::Pi * 0.5f},
        {"0.6 s apart snaps", xQuarter, 0.6f, 0.4f, Tolva_Maths::Pi * 0.5f},
    };
    for (auto const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        Tolva_PosAndOriInterpolator xSmooth;
        xSmooth.ProcessNewData(X(0.0f), Tolva_Quat(), 0.0f, nullptr);
        xSmooth.ProcessNewData(X(0.0f), rxCase.xB, rxCase.fGap, nullptr);
        SetNow(rxCase.fNow);
        Tolva_Vector_3 const xTurned = xSmooth.GetCurrentOrientation().Rotate(Tolva_Vector_3(0.0f, 0.0f, 1.0f));
        // Turning about y takes forward (0, 0, 1) to (sin a, 0, cos a).
        EXPECT_NEAR(xTurned.x, std::sin(rxCase.fExpectedAngle), 1e-4f);
        EXPECT_NEAR(xTurned.z, std::cos(rxCase.fExpectedAngle), 1e-4f);
    }
}

// Heading from 3 to -3 radians is a short turn through pi, not nearly a
// whole one back; more than 0.5 s apart gives no angular velocity.
TEST_F(Tolva_PosAndOriInterpolatorTest, AngularVelocityAndMoving)
{
    Tolva_PosAndOriInterpolator xSmooth;
    EXPECT_TRUE(xSmooth.IsMoving());
    xSmooth.ProcessNewData(X(0.0f), Tolva_Quat(Tolva_Euler_3(0.0f, 3.0f, 0.0f)), 0.0f, nullptr);
    xSmooth.ProcessNewData(X(0.0f), Tolva_Quat(Tolva_Euler_3(0.0f, -3.0f, 0.0f)), 0.1f, nullptr);
    Tolva_Euler_3 xTurn;
    xSmooth.GetCurrentAngularVelocity(xTurn);
    EXPECT_NEAR(xTurn.y, (Tolva_Maths::TwoPi - 6.0f) / 0.1f, 1e-2f);
    EXPECT_TRUE(xSmooth.IsMoving());
    xSmooth.ProcessNewData(X(0.0f), Tolva_Quat(Tolva_Euler_3(0.0f, -3.0f, 0.0f)), 0.2f, nullptr);
    EXPECT_FALSE(xSmooth.IsMoving());
    xSmooth.ProcessNewData(X(0.002f), Tolva_Quat(Tolva_Euler_3(0.0f, -3.0f, 0.0f)), 0.3f, nullptr);
    EXPECT_TRUE(xSmooth.IsMoving());
    xSmooth.ProcessNewData(X(0.002f), Tolva_Quat(Tolva_Euler_3(0.0f, 1.0f, 0.0f)), 0.9f, nullptr);
    xSmooth.GetCurrentAngularVelocity(xTurn);
    EXPECT_EQ(xTurn, Tolva_Euler_3());
}

TEST_F(Tolva_PosAndOriInterpolatorTest, HistoryResets)
{
    Tolva_PosAndOriInterpolator xSmooth;
    xSmooth.ProcessNewData(X(1.0f), Tolva_Quat(), 4.9f, nullptr);   // stored at 5.0
    SetNow(0.0f);
    xSmooth.InvalidateCacheIfTimestampIsInvalid();
    EXPECT_EQ(xSmooth.GetNewestIndex(), -1);
    SetNow(-0.01f);
    xSmooth.InvalidateCacheIfTimestampIsInvalid();
    EXPECT_EQ(xSmooth.GetNewestIndex(), -2);
    EXPECT_EQ(xSmooth.GetLastReportedPosition(), Tolva_Vector_3());
    EXPECT_EQ(xSmooth.GetLastReportedOrientation(), Tolva_Quat());

    // A moving object starts with a tenth of a second of history behind it.
    Tolva_Timers::SetGameTimeScale(0.5f);
    xSmooth.InitialiseMovingObject(X(10.0f), Tolva_Quat(), X(4.0f), 2.0f);
    EXPECT_EQ(xSmooth.GetNewestIndex(), 1);
    SetNow(2.05f);
    Tolva_Vector_3 xVelocity;
    EXPECT_NEAR(Position(xSmooth, &xVelocity).x, 9.9f, 1e-4f);
    EXPECT_NEAR(xVelocity.x, 4.0f, 1e-4f);

    // A teleport forgets the history; a forced orientation holds at any time.
    Tolva_Quat const xTurn = Tolva_Quat::FromAxisAngle(Tolva_Vector_3(0.0f, 1.0f, 0.0f), 1.0f);
    xSmooth.TeleportTo(X(-3.0f), xTurn.GetMatrix(), 3.0f, nullptr);
    EXPECT_EQ(xSmooth.GetNewestIndex(), -1);
    EXPECT_EQ(Position(xSmooth).x, -3.0f);
    EXPECT_NEAR(std::fabs(xSmooth.GetCurrentOrientation().Dot(xTurn)), 1.0f, 1e-5f);
    xSmooth.ProcessNewData(X(-3.0f), xTurn, 3.1f, nullptr);
    xSmooth.ForceOrientation(Tolva_Quat().GetMatrix());
    SetNow(3.15f);
    Tolva_Matrix_3x3 xNow;
    xSmooth.GetCurrentOrientation(xNow);
    EXPECT_NEAR(std::fabs(Tolva_Quat(xNow).w), 1.0f, 1e-5f);
}

// With a local box the extrapolated move is swept against the environment
// from the newest sample: a wall a quarter of the way stops the box 0.005
// short (box correction sweeps the box's centre, to the same place).
TEST_F(Tolva_PosAndOriInterpolatorTest, ExtrapolationSweepsTheBox)
{
    auto pxScene = std::make_unique<Tolva_Physics_QueryTestScene::Scene>();
    pxScene->AddQuad({4.25f, -40, -40}, {4.25f, -40, 40}, {4.25f, 40, 40}, {4.25f, 40, -40});   // facing -x
    pxScene->InstallEnvironment();
    Tolva_Bounding_Box const xBox(1.0f, 3.0f, -1.0f, 1.0f, -1.0f, 1.0f);   // centre (2, 0, 0)
    for (bool bCorrection : {false, true})
    {
        SCOPED_TRACE(bCorrection);
        Tolva_PosAndOriInterpolator xSmooth;
        xSmooth.SetLocalBox(&xBox);
        xSmooth.SetBoxCorrection(bCorrection);
        xSmooth.ProcessNewData(X(0.0f), Tolva_Quat(), 0.0f, nullptr);
        xSmooth.ProcessNewData(X(1.0f), Tolva_Quat(), 0.1f, nullptr);
        SetNow(0.15f);   // between the samples: nothing to sweep
        EXPECT_NEAR(Position(xSmooth).x, 0.5f, 1e-5f);
        SetNow(0.3f);   // 0.1 s past the newest: one unit of extrapolation, a quarter made
        EXPECT_NEAR(Position(xSmooth).x, 1.245f, 1e-4f);
    }
    // Nothing in the way: the whole move.
    pxScene.reset();
    Tolva_PosAndOriInterpolator xFree;
    xFree.SetLocalBox(&xBox);
    xFree.ProcessNewData(X(0.0f), Tolva_Quat(), 0.0f, nullptr);
    xFree.ProcessNewData(X(1.0f), Tolva_Quat(), 0.1f, nullptr);
    SetNow(0.3f);
    EXPECT_NEAR(Position(xFree).x, 2.0f, 1e-5f);
}
// A ring taken up from another interpolator's state (as a saved game's
// entity takes its saved one's) gives the same poses as the one it came
// from, at every time; a state of another ring or mode, a newest slot
// outside the ring or a slot not finite or not of unit orientation changes
// nothing; a ring longer than the state holds gives no state.
TEST_F(Tolva_PosAndOriInterpolatorTest, ARingTakenUpFromItsStateGoesOnAlike)
{
    Tolva_PosAndOriInterpolator xSaved;
    xSaved.SetTotalEntries(3);
    xSaved.SetUseCubicSplineInterpolation(true);
    Tolva_Quat const xTurn(0.0f, std::sqrt(0.5f), 0.0f, std::sqrt(0.5f));
    for (int i = 0; i < 4; ++i)
    {
        Tolva_Vector_3 const xVelocity = X(1.0f + float(i));
        xSaved.ProcessNewData(X(float(i) * 0.1f), i % 2 ? xTurn : Tolva_Quat(), 1.0f + 0.1f * float(i), &xVelocity);
    }
    ASSERT_TRUE(xSaved.HasWrapped());
    Tolva_PosAndOriInterpolator_State xState;
    ASSERT_TRUE(xSaved.GetState(xState));
    EXPECT_EQ(3u, xState.uTotalEntries);
    EXPECT_TRUE(xState.bSpline);
    EXPECT_EQ(0, xState.iNewest);
    Tolva_PosAndOriInterpolator xRestored;
    xRestored.SetTotalEntries(3);
    xRestored.SetUseCubicSplineInterpolation(true);
    xRestored.TeleportTo(X(50.0f), Tolva_Quat(), 0.5f, nullptr);
    ASSERT_TRUE(xRestored.RestoreState(xState));
    for (float fNow : {1.15f, 1.25f, 1.37f, 1.45f, 1.6f})
    {
        SetNow(fNow);
        Tolva_Vector_3 xVelocity, xVelocityOn;
        Tolva_Vector_3 const xAt = Position(xRestored, &xVelocity), xAtOn = Position(xSaved, &xVelocityOn);
        EXPECT_EQ(xAtOn.x, xAt.x) << fNow;
        EXPECT_EQ(xVelocityOn.x, xVelocity.x) << fNow;
        EXPECT_EQ(xSaved.GetCurrentOrientation().y, xRestored.GetCurrentOrientation().y) << fNow;
    }
    EXPECT_EQ(xSaved.GetLastReportedServerTime(), xRestored.GetLastReportedServerTime());

    struct Case
    {
        char const* szWhat;
        unsigned int uEntries;
        bool bSpline;
        void (*pfnDamage)(Tolva_PosAndOriInterpolator_State&);
    };
    for (Case const& rxCase : std::vector<Case>{
             {"another ring", 2, true, [](Tolva_PosAndOriInterpolator_State&) {}},
             {"another mode", 3, false, [](Tolva_PosAndOriInterpolator_State&) {}},
             {"newest past the ring", 3, true, [](Tolva_PosAndOriInterpolator_State& x) { x.iNewest = 3; }},
             {"newest below empty", 3, true, [](Tolva_PosAndOriInterpolator_State& x) { x.iNewest = -3; }},
             {"orientation of no length", 3, true, [](Tolva_PosAndOriInterpolator_State& x) { x.axSamples[1].xOrientation = Tolva_Quat(0, 0, 0, 0); }},
             {"orientation too long", 3, true, [](Tolva_PosAndOriInterpolator_State& x) { x.axSamples[2].xOrientation = Tolva_Quat(0.1f, 0, 0, 1); }},
             {"time not finite", 3, true, [](Tolva_PosAndOriInterpolator_State& x) { x.axSamples[0].fTime = kNaN; }},
             {"place not finite", 3, true, [](Tolva_PosAndOriInterpolator_State& x) { x.axSamples[2].xPosition = X(kInf); }},
             {"velocity not finite", 3, true, [](Tolva_PosAndOriInterpolator_State& x) { x.axSamples[1].xVelocity = X(kNaN); }}})
    {
        SCOPED_TRACE(rxCase.szWhat);
        Tolva_PosAndOriInterpolator_State xDamaged = xState;
        rxCase.pfnDamage(xDamaged);
        Tolva_PosAndOriInterpolator xOther;
        xOther.SetTotalEntries(rxCase.uEntries);
        xOther.SetUseCubicSplineInterpolation(rxCase.bSpline);
        xOther.TeleportTo(X(50.0f), Tolva_Quat(), 0.5f, nullptr);
        EXPECT_FALSE(xOther.RestoreState(xDamaged));
        EXPECT_EQ(-1, xOther.GetNewestIndex());
        EXPECT_EQ(50.0f, xOther.GetLastReportedPosition().x);
    }
    Tolva_PosAndOriInterpolator xLong;
    xLong.SetTotalEntries(Tolva_PosAndOriInterpolator_State::kuMaxEntries + 1);
    EXPECT_FALSE(xLong.GetState(xState));
}

} // namespace tolva_posandoriinterpolator_test
