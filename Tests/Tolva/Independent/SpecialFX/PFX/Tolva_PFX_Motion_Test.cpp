/*
 * Feeds hand-built particle arrays straight into the static Tolva_PFX_Effect::UpdateParticles and
 * checks the positions, velocities, ages and bounce counts it leaves behind. A test fills a Motion
 * with the source settings it needs, calls Run for a step and reads the particle back through P.
 * The expected values are worked out by hand, from a step of 0.1 s unless the test changes it. The
 * noise test also sets up the shared random generator and the noise system before its step.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Tolva/Independent/Core/Tolva_Random.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_Effect.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_Flags.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_RenderData.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_Templates.h"
#include "Tolva/Independent/SpecialFX/Tolva_PerlinNoise_System.h"

namespace tolva_pfx_motion_test
{
namespace SF = Tolva_PFX_SourceFlags;

// One source's particles and what the update is given.
struct Motion
{
    Tolva_PFX_Source_Template m_xSource;
    Tolva_PFX_Particle_Template m_xParticle;
    // Run takes its count from this vector and passes it for both arrays, so m_xExtended must be
    // at least as long. P needs one element to be present.
    std::vector<Tolva_PFX_Particle> m_xParticles = std::vector<Tolva_PFX_Particle>(1);
    std::vector<Tolva_PFX_Particle_Extended> m_xExtended = std::vector<Tolva_PFX_Particle_Extended>(1);
    bool m_bBounce = false;
    Tolva_Vector_3 m_xWind;
    float m_fDt = 0.1f;
    Tolva_Spline<Tolva_Vector_3> const* m_pxSpline = nullptr;

    // With the flags cleared, a force acts only in a test that names it.
    Motion() { m_xSource.m_uFlags = 0; }
    Tolva_PFX_Particle& P() { return m_xParticles[0]; }
    void Run()
    {
        Tolva_PFX_Effect::UpdateParticles(m_xParticles.data(), m_xExtended.data(), static_cast<uint32_t>(m_xParticles.size()),
                                          m_xSource, m_bBounce, Tolva_Vector_3(0.0f, 0.0f, 0.0f), Tolva_Vector_3(0.0f, 1.0f, 0.0f),
                                          false, Tolva_Vector_3(), m_xWind, 1.0f, m_fDt, 2.0f, &m_xParticle,
                                          Tolva_Matrix_3x3(), m_pxSpline);
    }
};

void ExpectNear(Tolva_Vector_3 const& rxA, Tolva_Vector_3 const& rxB, float fTolerance = 1e-5f)
{
    EXPECT_NEAR(rxA.x, rxB.x, fTolerance);
    EXPECT_NEAR(rxA.y, rxB.y, fTolerance);
    EXPECT_NEAR(rxA.z, rxB.z, fTolerance);
}

TEST(PFXMotion, StaticParticlesAndEmptyArraysAreLeftAlone)
{
    Motion xMotion;
    // The velocity alone would carry a moving particle by (0.1, 0.2, 0.3) in this step, with wind
    // on top, so the unchanged position shows that the static flag holds back both.
    xMotion.m_xParticle.m_uFlags = Tolva_PFX_ParticleFlags::kuStatic;
    xMotion.m_xSource.m_uFlags = SF::kuWind;
    xMotion.m_xWind = Tolva_Vector_3(5.0f, 0.0f, 0.0f);
    xMotion.P().m_xVelocity = Tolva_Vector_3(1.0f, 2.0f, 3.0f);
    xMotion.Run();
    EXPECT_EQ(xMotion.P().m_xPosition, Tolva_Vector_3());
    EXPECT_EQ(xMotion.P().m_xVelocity, Tolva_Vector_3(1.0f, 2.0f, 3.0f));
}

// Plane y = 0, friction F = min(dt x friction, 0.99).
TEST(PFXMotion, BouncesMirrorRestituteAndRub)
{
    // The third case traced: y goes from 0 to -0.1 and is mirrored to 0.1. Restitution turns the
    // velocity (1, -1) into (1, 0.5). Less the old normal part (0, -1) that is (1, 1.5), and 0.99
    // of it is taken off: (1 - 0.99, 0.5 - 1.485) = (0.01, -0.985).
    struct Case
    {
        Tolva_Vector_3 m_xPosition, m_xVelocity;
        float m_fFriction;
        Tolva_Vector_3 m_xPositionAfter, m_xVelocityAfter;
    };
    // dt 0.1: the flight moves first.
    Case const axCases[] = {
        // Restitution 0.5, no friction, vn -2: +1.
        {{0.0f, 0.1f, 0.0f}, {0.0f, -2.0f, 0.0f}, 0.0f, {0.0f, 0.1f, 0.0f}, {0.0f, 1.0f, 0.0f}},
        // Below the plane but leaving it: mirrored, only rubbed (F = 0.5 of the tangent).
        {{0.0f, -0.5f, 0.0f}, {2.0f, 1.0f, 0.0f}, 5.0f, {0.2f, 0.4f, 0.0f}, {1.0f, 1.0f, 0.0f}},
        // Friction is capped at 0.99 and rubs against the velocity less the
        // normal part measured before the bounce.
        {{0.0f, 0.0f, 0.0f}, {1.0f, -1.0f, 0.0f}, 100.0f, {0.1f, 0.1f, 0.0f}, {0.01f, -0.985f, 0.0f}},
        // Above the plane: untouched.
        {{0.0f, 1.0f, 0.0f}, {0.0f, -2.0f, 0.0f}, 0.0f, {0.0f, 0.8f, 0.0f}, {0.0f, -2.0f, 0.0f}},
    };
    for (Case const& rxCase : axCases)
    {
        Motion xMotion;
        xMotion.m_bBounce = true;
        xMotion.m_xSource.m_fBounceRestitution = 0.5f;
        xMotion.m_xSource.m_fBounceFriction = rxCase.m_fFriction;
        xMotion.P().m_xPosition = rxCase.m_xPosition;
        xMotion.P().m_xVelocity = rxCase.m_xVelocity;
        xMotion.Run();
        ExpectNear(xMotion.P().m_xPosition, rxCase.m_xPositionAfter);
        ExpectNear(xMotion.P().m_xVelocity, rxCase.m_xVelocityAfter);
    }
}

TEST(PFXMotion, BounceLimitEndsTheParticleAndTheCountStopsAt255)
{
    struct Case
    {
        // A maximum of 0 means no limit: 200 bounces become 201 and the particle lives on. With a
        // maximum of 2, the second bounce sets the age to 1, the end of life. The 8-bit count
        // stays at 255, since wrapping to 0 would restart it.
        uint32_t m_uMaxBounces;
        uint8_t m_ucBouncesBefore;
        uint8_t m_ucBouncesAfter;
        float m_fAgeAfter;
    };
    Case const axCases[] = {{2, 0, 1, 0.25f}, {2, 1, 2, 1.0f}, {0, 200, 201, 0.25f}, {0, 255, 255, 0.25f}};
    for (Case const& rxCase : axCases)
    {
        Motion xMotion;
        xMotion.m_bBounce = true;
        xMotion.m_xSource.m_uMaxBounces = rxCase.m_uMaxBounces;
        // Already below the plane, so this one step counts exactly one bounce without needing a
        // velocity.
        xMotion.P().m_xPosition = Tolva_Vector_3(0.0f, -0.1f, 0.0f);
        xMotion.P().m_fAge = 0.25f;
        xMotion.m_xExtended[0].m_ucBounces = rxCase.m_ucBouncesBefore;
        xMotion.Run();
        EXPECT_EQ(xMotion.m_xExtended[0].m_ucBounces, rxCase.m_ucBouncesAfter);
        EXPECT_EQ(xMotion.P().m_fAge, rxCase.m_fAgeAfter);
    }
}

TEST(PFXMotion, DragRetentionAndWind)
{
    struct Case
    {
        // Drag 30 keeps nothing even over 0.01 s, where 1 - drag x dt would still keep 0.7. Drag 3
        // over a thirtieth of a second keeps 0.9, and a zero step or zero drag keeps everything.
        float m_fDrag, m_fDt, m_fKeep;
    };
    Case const axCases[] = {{30.0f, 0.01f, 0.0f}, {45.0f, 0.5f, 0.0f}, {3.0f, 1.0f / 30.0f, 0.9f}, {3.0f, 0.0f, 1.0f},
                            {0.0f, 0.2f, 1.0f}};
    for (Case const& rxCase : axCases)
    {
        EXPECT_NEAR(Tolva_PFX_Effect::GetDragRetention(rxCase.m_fDrag, rxCase.m_fDt), rxCase.m_fKeep, 1e-5f);
        Motion xMotion;
        xMotion.m_xSource.m_uFlags = SF::kuDrag | SF::kuWind;
        xMotion.m_xSource.m_fWindFactor = 2.0f;
        xMotion.m_xSource.m_xDragGraph.Initialise(2, rxCase.m_fDrag, rxCase.m_fDrag, 0.0f, 1.0f);
        xMotion.m_xWind = Tolva_Vector_3(1.0f, 0.0f, 0.0f);
        xMotion.m_fDt = rxCase.m_fDt;
        // The wind target is 1 x 2 = 2 on x, so x and z both start 10 away from it. Keeping 0.9
        // gives (11, 0, -9): drag pulls towards the wind, not towards rest.
        xMotion.P().m_xVelocity = Tolva_Vector_3(12.0f, 0.0f, -10.0f);
        xMotion.Run();
        // The target is wind x wind factor.
        ExpectNear(xMotion.P().m_xVelocity, Tolva_Vector_3(2.0f + 10.0f * rxCase.m_fKeep, 0.0f, -10.0f * rxCase.m_fKeep), 1e-4f);
    }
    // Wind without drag carries the particles and leaves their velocity.
    Motion xMotion;
    xMotion.m_xSource.m_uFlags = SF::kuWind;
    xMotion.m_xWind = Tolva_Vector_3(0.0f, 0.0f, 3.0f);
    xMotion.P().m_xVelocity = Tolva_Vector_3(1.0f, 0.0f, 0.0f);
    xMotion.Run();
    ExpectNear(xMotion.P().m_xPosition, Tolva_Vector_3(0.1f, 0.0f, 0.3f));
    EXPECT_EQ(xMotion.P().m_xVelocity, Tolva_Vector_3(1.0f, 0.0f, 0.0f));
}

TEST(PFXMotion, OneAccelerationAndTheNoise)
{
    Tolva_Random::s_xSharedGenerator.Seed(5u, 6u);
    Tolva_PerlinNoise_System::Initialise();
    Motion xMotion;
    xMotion.m_xSource.m_uFlags = SF::kuGravity | SF::kuNoise | SF::kuTimeScale;
    xMotion.m_xSource.m_fTimeScale = 2.0f;
    xMotion.m_xSource.m_xGravity = Tolva_Vector_3(0.0f, -10.0f, 0.0f);
    // Gravity gives -10 x 0.5 x 0.2 s = -1 on y, and the noise strength 3 x 0.2 s gives the factor
    // 0.6 expected below.
    xMotion.m_xSource.m_xAccelerationStrengthGraph.Initialise(2, 0.5f, 0.5f, 0.0f, 1.0f);
    xMotion.m_xSource.m_xNoiseStrengthGraph.Initialise(2, 3.0f, 3.0f, 0.0f, 1.0f);
    xMotion.m_xSource.m_fNoiseFrequency = 0.5f;
    // Times the frequency 0.5 this is (0.625, 0.25, 1.875), off the whole-number lattice where
    // Perlin noise is zero.
    xMotion.P().m_xPosition = Tolva_Vector_3(1.25f, 0.5f, 3.75f);
    xMotion.Run();
    // dt 0.2 after the time scale: the position was not moved before the noise (no velocity).
    Tolva_Vector_3 xNoise;
    Tolva_PerlinNoise_System::CalculateNoiseVector(Tolva_Vector_3(1.25f, 0.5f, 3.75f) * 0.5f, 2.0f, xNoise);
    ASSERT_GT(xNoise.MagnitudeSqd(), 0.0f);
    ExpectNear(xMotion.P().m_xVelocity, Tolva_Vector_3(0.0f, -1.0f, 0.0f) + xNoise * 0.6f);

    // The acceleration graph wins over gravity and is turned into the source's axes.
    Motion xGraph;
    xGraph.m_xSource.m_uFlags = SF::kuAccelerationGraph | SF::kuGravity;
    xGraph.m_xSource.m_xGravity = Tolva_Vector_3(0.0f, -10.0f, 0.0f);
    xGraph.m_xSource.m_xAccelerationGraph.Initialise(2, Tolva_Vector_3(1.0f, 0.0f, 0.0f), Tolva_Vector_3(1.0f, 0.0f, 0.0f), 0.0f,
                                                     1.0f);
    xGraph.Run();
    ExpectNear(xGraph.P().m_xVelocity, Tolva_Vector_3(0.1f, 0.0f, 0.0f));
}

TEST(PFXMotion, SplineBySpeedStopsAtTheEnd)
{
    Tolva_Spline<Tolva_Vector_3> xSpline;
    Tolva_Vector_3 const axPoints[2] = {{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 10.0f}};
    xSpline.SetPointPositions(2, axPoints);
    Motion xMotion;
    xMotion.m_pxSpline = &xSpline;
    xMotion.m_xParticle.m_fLifetime = 2.0f;
    // Only the length of this velocity counts: it points along x, yet the particle ends up on the
    // spline along z with the same speed of 2.
    xMotion.P().m_xVelocity = Tolva_Vector_3(2.0f, 0.0f, 0.0f);
    xMotion.P().m_fAge = 0.5f;
    xMotion.Run();
    // Speed 2 x age 0.5 x lifetime 2: 2 m along.
    ExpectNear(xMotion.P().m_xPosition, Tolva_Vector_3(0.0f, 0.0f, 2.0f), 1e-3f);
    ExpectNear(xMotion.P().m_xVelocity, Tolva_Vector_3(0.0f, 0.0f, 2.0f), 1e-3f);
    EXPECT_EQ(xMotion.P().m_fAge, 0.5f);
    // Past the end it no longer moves, and dies.
    xMotion.P().m_xPosition = Tolva_Vector_3(0.0f, 0.0f, 10.0f);
    // Speed 20 x age 0.9 x lifetime 2 is 36 m, far past the 10 m spline, so the place it is sent
    // to is the end where it already stands.
    xMotion.P().m_fAge = 0.9f;
    xMotion.P().m_xVelocity = Tolva_Vector_3(0.0f, 0.0f, 20.0f);
    xMotion.Run();
    EXPECT_EQ(xMotion.P().m_fAge, 1.0f);
}
} // namespace tolva_pfx_motion_test
