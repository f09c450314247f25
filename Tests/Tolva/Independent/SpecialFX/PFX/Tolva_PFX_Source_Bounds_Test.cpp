/*
 * Checks the bounding box a particle source reports for its particles against boxes worked out by
 * hand. A test edits the registered templates through the fixture's pointers, and Bounds then
 * builds a new source from them and returns the box it expands. The box combines the spawn volume,
 * the launch reach over the visible life, the travel caused by forces, and margins for noise and
 * size. With the fixture's defaults only a reach of 20 along z and a margin of 0.5 remain, so each
 * test can add one influence and read off its share.
 */
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_Particle_Source.h"

#include <gtest/gtest.h>

#include <cmath>

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_PFX.h"
#include "Tolva/Independent/Core/Resources/Tolva_Resource_System.h"
#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_Effect.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_Flags.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_System.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_Templates.h"

namespace tolva_pfx_source_bounds_test
{
namespace SF = Tolva_PFX_SourceFlags;
namespace PF = Tolva_PFX_ParticleFlags;
using PS = Tolva_PFX_Particle_Source;
// The tests find their templates by these hashes; a source asked for by a hash that was not
// registered has no templates.
constexpr uint32_t kuSource = 0x81u;
constexpr uint32_t kuParticle = 0x82u;
constexpr float kfPi = 3.14159265358979323846f;

// Speed 10 straight along z, 2 s particles of size 0.5 that stay visible.
class PFXSourceBounds : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Tolva_Resource_System::Initialise();
        Tolva_PFX_System::Initialise();
        m_pxSource = new Tolva_PFX_Source_Template;
        m_pxSource->m_uParticleTemplateHash = kuParticle;
        // No flags means no drag, gravity, noise or other force until a test sets the bit for it;
        // filling a graph alone does not switch its force on.
        m_pxSource->m_uFlags = 0;
        m_pxSource->m_fSourceLifetime = 4.0f;
        m_pxSource->m_xSpeedGraph.Initialise(2, 10.0f, 10.0f, 0.0f, 1.0f);
        m_pxSource->m_xDirectionGraph.Initialise(2, Tolva_Vector_3(), Tolva_Vector_3(), 0.0f, 1.0f);
        m_pxSource->m_xDirectionSpreadGraph.Initialise(2, Tolva_Vector_3(), Tolva_Vector_3(), 0.0f, 1.0f);
        Tolva_PFX_SourceTemplateStorage::GetResourceSet().AddResource(kuSource, m_pxSource);
        m_pxParticle = new Tolva_PFX_Particle_Template;
        m_pxParticle->m_fLifetime = 2.0f;
        // Three samples, at 0, 0.5 and 1 of the particle's life. Tests write to samples by index,
        // so the count must stay at 3 or above.
        m_pxParticle->m_xSizeGraph.Initialise(3, Tolva_Vector_2(0.5f, 0.5f), Tolva_Vector_2(0.5f, 0.5f), 0.0f, 1.0f);
        m_pxParticle->m_xColourGraph.Initialise(3, Tolva_RGBA(1, 1, 1, 1), Tolva_RGBA(1, 1, 1, 1), 0.0f, 1.0f);
        Tolva_PFX_ParticleTemplateStorage::GetResourceSet().AddResource(kuParticle, m_pxParticle);
    }
    void TearDown() override
    {
        Tolva_PFX_System::Shutdown();
        Tolva_Resource_System::Shutdown();
    }
    // Builds a new source on each call, so template edits made between two calls show up in the
    // second box. The default of 10 seconds is longer than the 4 second source life, so the
    // source's graphs count over their whole length unless a test passes less.
    Tolva_Bounding_Box Bounds(Tolva_PFX_Volume const& rxVolume = Tolva_PFX_Volume(), float fSeconds = 10.0f,
                              Tolva_Vector_3 const& rxPosition = Tolva_Vector_3()) const
    {
        PS xSource(nullptr, rxPosition, Tolva_Matrix_3x3(), kuSource, rxVolume);
        Tolva_Bounding_Box xBox;
        xSource.ExpandBoundingBox(xBox, fSeconds);
        return xBox;
    }
    // Raw pointers to templates handed over to the storages: the fixture does not delete them, and
    // they are of no use after TearDown.
    Tolva_PFX_Source_Template* m_pxSource = nullptr;
    Tolva_PFX_Particle_Template* m_pxParticle = nullptr;
};

TEST_F(PFXSourceBounds, AZeroLifetimeOrMissingTemplatesLeaveTheBoxAlone)
{
    // Lies away from the origin, where both sources stand, so even an expansion by a single point
    // would change it.
    Tolva_Bounding_Box const xStart(1.0f, 2.0f, 1.0f, 2.0f, 1.0f, 2.0f);
    m_pxSource->m_fSourceLifetime = 0.0f;
    PS xSource(nullptr, Tolva_Vector_3(), Tolva_Matrix_3x3(), kuSource, Tolva_PFX_Volume());
    Tolva_Bounding_Box xBox = xStart;
    xSource.ExpandBoundingBox(xBox, 1.0f);
    EXPECT_EQ(xBox, xStart);
    PS xMissing(nullptr, Tolva_Vector_3(), Tolva_Matrix_3x3(), 0xBADu, Tolva_PFX_Volume());
    xMissing.ExpandBoundingBox(xBox, 1.0f);
    EXPECT_EQ(xBox, xStart);
}

// Speed 10 for 2 s reaches z 20; the size adds 0.5 on every side (with a
// pivot of 1, twice that).
TEST_F(PFXSourceBounds, TheLaunchReachAndTheSizeMargin)
{
    EXPECT_EQ(Bounds(), Tolva_Bounding_Box(-0.5f, 0.5f, -0.5f, 0.5f, -0.5f, 20.5f));
    // The larger pivot component counts by its absolute value and on every axis: 0.5 x (1 + 1) =
    // 1, on y and z too, although the pivot's y is only 0.25.
    m_pxParticle->m_xPivot = Tolva_Vector_2(-1.0f, 0.25f);
    EXPECT_EQ(Bounds(), Tolva_Bounding_Box(-1.0f, 1.0f, -1.0f, 1.0f, -1.0f, 21.0f));
    // Turned by the source orientation: launched along -x.
    PS xTurned(nullptr, Tolva_Vector_3(), Tolva_Matrix_3x3(0, 0, -1, 0, 1, 0, 1, 0, 0), kuSource, Tolva_PFX_Volume());
    Tolva_Bounding_Box xBox;
    xTurned.ExpandBoundingBox(xBox, 10.0f);
    // The pivot is still in force, so the margin is 1: 20 + 1 = 21 along -x, and the margin alone
    // along z.
    EXPECT_NEAR(xBox.minX, -21.0f, 1e-5f);
    EXPECT_NEAR(xBox.maxZ, 1.0f, 1e-5f);
}

// The horizon is the visible part of the longest life: an alpha of (1, 0, 0)
// is seen for half of it, a size that ends above 0 and an alpha that ends
// above 0 for all of it.
TEST_F(PFXSourceBounds, TheTimeHorizonFollowsTheVisibleLife)
{
    struct Case
    {
        float afAlpha[3];
        float fMaxZ;
    };
    // The size graph stays at 0.5 and would count for the whole life, so the alpha alone shortens
    // the horizon. Half of 2 s at speed 10 gives 10 + 0.5 = 10.5. A middle alpha of 0.03 counts as
    // invisible. An alpha of (1, 1, 0) fades until the very end and keeps all 2 s, and one that is
    // zero throughout leaves the size margin only.
    Case const axCases[] = {{{1.0f, 0.0f, 0.0f}, 10.5f}, {{1.0f, 0.0f, 0.1f}, 20.5f}, {{1.0f, 0.03f, 0.0f}, 10.5f},
                            {{1.0f, 1.0f, 0.0f}, 20.5f}, {{0.0f, 0.0f, 0.0f}, 0.5f}};
    for (Case const& rxCase : axCases)
    {
        Tolva_RGBA* pxSamples = m_pxParticle->m_xColourGraph.GetDiscreteSamplesForEdit();
        for (int i = 0; i < 3; ++i)
            pxSamples[i].a = rxCase.afAlpha[i];
        EXPECT_FLOAT_EQ(Bounds().maxZ, rxCase.fMaxZ) << rxCase.afAlpha[1] << " " << rxCase.afAlpha[2];
    }
}

// Cone fractions past 0.5 open the box backwards: 0.75 half-turns reach
// z = R cos(0.75 pi) and +/-R across.
TEST_F(PFXSourceBounds, AWideConeReachesBehindTheSource)
{
    m_pxSource->m_xDirectionSpreadGraph.Initialise(2, Tolva_Vector_3(0.75f, 0.75f, 0.0f), Tolva_Vector_3(0.75f, 0.75f, 0.0f), 0.0f, 1.0f);
    m_pxParticle->m_xSizeGraph.Initialise(3, Tolva_Vector_2(0.0f, 0.0f), Tolva_Vector_2(0.0f, 0.0f), 0.0f, 1.0f);
    // The last sample is just above 0, so the size does not cut the horizon short, while the
    // margin it adds is far below the tolerance.
    m_pxParticle->m_xSizeGraph.GetDiscreteSamplesForEdit()[2] = Tolva_Vector_2(1e-9f, 1e-9f);
    Tolva_Bounding_Box const xBox = Bounds();
    // cos(0.75 pi) is about -0.707, so the box reaches back to z = -14.14. The cone opens past a
    // right angle, so the sides get the full reach of 20.
    EXPECT_NEAR(xBox.minZ, 20.0f * std::cos(0.75f * kfPi), 1e-4f);
    EXPECT_NEAR(xBox.maxX, 20.0f, 1e-4f);
    EXPECT_NEAR(xBox.maxY, 20.0f, 1e-4f);
    EXPECT_NEAR(xBox.maxZ, 20.0f, 1e-4f);
}

// Drag 15 keeps half the speed a frame: the reach tends to V / (30 ln 2).
TEST_F(PFXSourceBounds, DragLimitsTheReach)
{
    m_pxSource->m_uFlags = SF::kuDrag;
    m_pxSource->m_xDragGraph.Initialise(2, 15.0f, 15.0f, 0.0f, 1.0f);
    // Long enough for the shrinking speed to die out: after 100 s, or 3000 steps of 1/30 s, the
    // factor 0.5^3000 is zero in practice and only the limit is left.
    m_pxParticle->m_fLifetime = 100.0f;
    EXPECT_NEAR(Bounds().maxZ - 0.5f, 10.0f / (30.0f * std::log(2.0f)), 1e-4f);
    EXPECT_NEAR(Bounds().maxZ - 0.5f, 0.481f, 1e-3f);
    // Drag by size uses the smallest size as its factor; size 0 means no drag.
    m_pxSource->m_uFlags = SF::kuDragBySize;
    m_pxParticle->m_fLifetime = 2.0f;
    m_pxSource->m_xDragGraph.Initialise(2, 30.0f, 30.0f, 0.0f, 1.0f);
    // Size 0.5 halves the drag of 30, so q is 0.5 again. The reach is the sum over 2 s x 30 = 60
    // steps, written as an integral of q^n.
    float const q = 1.0f - 30.0f * 0.5f / 30.0f;
    EXPECT_NEAR(Bounds().maxZ - 0.5f, 10.0f * (std::pow(q, 60.0f) - 1.0f) / (30.0f * std::log(q)), 1e-4f);
}

// Gravity goes to the side it pulls; an attraction grows every side; an
// acceleration graph grows by its smallest and largest travels.
TEST_F(PFXSourceBounds, ForcesAddTheirTravel)
{
    // With no launch speed, whatever goes beyond the 0.5 margin comes from the forces.
    m_pxSource->m_xSpeedGraph.Initialise(2, 0.0f, 0.0f, 0.0f, 1.0f);
    m_pxSource->m_xAccelerationStrengthGraph.Initialise(2, 1.0f, 3.0f, 0.0f, 1.0f);
    m_pxSource->m_xGravity = Tolva_Vector_3(0.0f, -1.0f, 0.0f);
    m_pxSource->m_uFlags = SF::kuGravity;
    // Strength up to 3 over 2 s: 3 x 4 / 2 = 6 down.
    EXPECT_EQ(Bounds(), Tolva_Bounding_Box(-0.5f, 0.5f, -6.5f, 0.5f, -0.5f, 0.5f));
    // A quarter of the source's life sees strengths up to 1.5.
    EXPECT_FLOAT_EQ(Bounds(Tolva_PFX_Volume(), 1.0f).minY, -3.5f);
    m_pxSource->m_uFlags = SF::kuAttract;
    EXPECT_EQ(Bounds(), Tolva_Bounding_Box(-6.5f, 6.5f, -6.5f, 6.5f, -6.5f, 6.5f));
    m_pxSource->m_uFlags = SF::kuAccelerationGraph | SF::kuAccelerationInWorld;
    m_pxSource->m_xAccelerationGraph.Initialise(2, Tolva_Vector_3(-1.0f, 0.0f, 2.0f), Tolva_Vector_3(1.0f, 0.0f, 2.0f), 0.0f, 1.0f);
    // On x the graph runs from -1 to 1, so the travel of 1 x 4 / 2 = 2 is added on both sides. On
    // z it stays at 2, so 4 is added upwards only.
    EXPECT_EQ(Bounds(), Tolva_Bounding_Box(-2.5f, 2.5f, -0.5f, 0.5f, -0.5f, 4.5f));
    // Acceleration 2 for 1 s covers 1 and ends at speed 2; coasting for the other 2 of the 3
    // seconds adds 4, which makes 5.
    EXPECT_FLOAT_EQ(PS::CalculateTravel(2.0f, 1.0f, 3.0f), 5.0f);
    // Drag 15 (q = 0.5) reaches its terminal speed after 1/30 s; the rest coasts.
    m_pxSource->m_uFlags = SF::kuGravity | SF::kuDrag;
    m_pxSource->m_xDragGraph.Initialise(2, 15.0f, 15.0f, 0.0f, 1.0f);
    // About 0.0017 while speeding up and 0.1 x 1.967 = 0.1967 coasting, so roughly 0.198 instead
    // of the 6 without drag.
    EXPECT_NEAR(Bounds().minY, -0.5f - PS::CalculateTravel(3.0f, 1.0f / 30.0f, 2.0f), 1e-5f);
}

// Static particles (or source flag bit 19) keep only the spawn volume and
// the noise, wind and size margins.
TEST_F(PFXSourceBounds, StaticParticlesKeepToTheVolume)
{
    Tolva_PFX_Volume xSphere;
    xSphere.m_iType = Tolva_PFX_Volume::TYPE_SPHERE;
    xSphere.m_afShape[0] = 2.0f;
    m_pxSource->m_uFlags = SF::kuNoise | SF::kuGravity;
    m_pxSource->m_xNoiseStrengthGraph.Initialise(2, 4.0f, 4.0f, 0.0f, 1.0f);
    m_pxSource->m_xAccelerationStrengthGraph.Initialise(2, 5.0f, 5.0f, 0.0f, 1.0f);
    m_pxSource->m_xGravity = Tolva_Vector_3(0.0f, -1.0f, 0.0f);
    // Noise: 0.05 x 4 x 2^2 = 0.8, size 0.5, sphere 2: 3.3 about (1, 0, 0).
    Tolva_Bounding_Box const xExpected(-2.3f, 4.3f, -3.3f, 3.3f, -3.3f, 3.3f);
    m_pxParticle->m_uFlags = PF::kuStatic;
    Tolva_Bounding_Box xBox = Bounds(xSphere, 10.0f, Tolva_Vector_3(1.0f, 0.0f, 0.0f));
    for (float f : {xBox.minX - xExpected.minX, xBox.maxX - xExpected.maxX, xBox.minZ - xExpected.minZ, xBox.maxY - xExpected.maxY})
        EXPECT_NEAR(f, 0.0f, 1e-5f);
    m_pxParticle->m_uFlags = 0;
    // The same box must come from the source's bit alone. If motion were counted, the launch would
    // add 20 to maxZ and gravity would pull minY down by 5 x 4 / 2 = 10.
    m_pxSource->m_uFlags |= 1u << 19;
    xBox = Bounds(xSphere, 10.0f, Tolva_Vector_3(1.0f, 0.0f, 0.0f));
    EXPECT_NEAR(xBox.maxZ, 3.3f, 1e-5f);
    EXPECT_NEAR(xBox.minY, -3.3f, 1e-5f);
}

TEST_F(PFXSourceBounds, SpawnVolumesByType)
{
    struct Case
    {
        int32_t iType;
        float afShape[3];
        Tolva_Vector_3 xHalf;
    };
    // A torus lies in the xy plane: its ring radius plus its tube radius gives 3 + 1 = 4 across,
    // and the tube alone gives 1 in z. The elliptical torus has ring radii of 3 and 2 and a tube
    // of 1, hence 4, 3 and 1.
    Case const axCases[] = {{Tolva_PFX_Volume::TYPE_SPHERE, {2, 0, 0}, {2, 2, 2}},
                            {Tolva_PFX_Volume::TYPE_ELLIPSOID, {1, 2, 3}, {1, 2, 3}},
                            {Tolva_PFX_Volume::TYPE_TORUS, {3, 1, 0}, {4, 4, 1}},
                            {Tolva_PFX_Volume::TYPE_ELLIPTICAL_TORUS, {3, 2, 1}, {4, 3, 1}}};
    // Bit 19 takes the motion out and the zero size below takes the margin out, so the box is the
    // volume itself and can be compared exactly.
    m_pxSource->m_uFlags = 1u << 19;
    m_pxParticle->m_xSizeGraph.Initialise(3, Tolva_Vector_2(0.0f, 0.0f), Tolva_Vector_2(0.0f, 0.0f), 0.0f, 1.0f);
    for (Case const& rxCase : axCases)
    {
        Tolva_PFX_Volume xVolume;
        xVolume.m_iType = rxCase.iType;
        for (int i = 0; i < 3; ++i)
            xVolume.m_afShape[i] = rxCase.afShape[i];
        EXPECT_EQ(Bounds(xVolume).GetMax(), rxCase.xHalf) << rxCase.iType;
        EXPECT_EQ(Bounds(xVolume).GetMin(), -rxCase.xHalf) << rxCase.iType;
    }
}

TEST(PFXSourceBoundsHelpers, EffectiveProportionsAndGraphMaxima)
{
    Tolva_Graph<Tolva_Vector_2> xSize(5, Tolva_Vector_2(1.0f, 1.0f), Tolva_Vector_2(1.0f, 1.0f), 0.0f, 1.0f);
    EXPECT_EQ(PS::GetEffectiveGraphProportion(xSize), 1.0f);
    xSize.GetDiscreteSamplesForEdit()[4] = Tolva_Vector_2(1.0f, 0.0f);
    xSize.GetDiscreteSamplesForEdit()[3] = Tolva_Vector_2(0.0f, 1.0f);
    // A sample with either component at 0 counts as invisible, so samples 3 and 4 both do. Sample
    // 2 is the last one seen, and the fade from it ends at sample 3 of 0 to 4: 3 / 4 = 0.75.
    EXPECT_EQ(PS::GetEffectiveGraphProportion(xSize), 0.75f);
    // A single sample has no interval to divide by.
    Tolva_Graph<Tolva_Vector_2> xOne(1, Tolva_Vector_2(), Tolva_Vector_2(), 0.0f, 1.0f);
    EXPECT_EQ(PS::GetEffectiveGraphProportion(xOne), 0.0f);
    Tolva_Graph<float> xValue(3, 1.0f, 0.0f, 0.0f, 1.0f);
    EXPECT_EQ(PS::GetEffectiveGraphProportion(xValue), 1.0f) << "0.5 at the middle sample";
    xValue.GetDiscreteSamplesForEdit()[1] = 0.0f;
    EXPECT_EQ(PS::GetEffectiveGraphProportion(xValue), 0.5f);

    Tolva_Graph<Tolva_Vector_3> xDirection(3, Tolva_Vector_3(0.1f, -0.2f, 0.0f), Tolva_Vector_3(-0.5f, 0.6f, 0.0f), 0.0f, 1.0f);
    float fX = 0.0f, fY = 0.0f;
    // The samples are (0.1, -0.2), (-0.2, 0.2) and (-0.5, 0.6), and the maxima are of absolute
    // values. At 0.25 the graph is at (-0.05, 0), so sample 0 wins; taken up to 1.0, the last
    // sample does.
    PS::GetGraphMax(xDirection, fX, fY, 0.25f);
    EXPECT_NEAR(fX, 0.1f, 1e-6f) << "sample 0 and the value at 0.25";
    EXPECT_NEAR(fY, 0.2f, 1e-6f);
    PS::GetGraphMax(xDirection, fX, fY, 1.0f);
    EXPECT_NEAR(fX, 0.5f, 1e-6f);
    EXPECT_NEAR(fY, 0.6f, 1e-6f);

    Tolva_Bounding_Box xBox(0, 0, 0, 0, 0, 0);
    // Each component moves only the side its sign points to: +1 raises maxX, -2 lowers minY, and 0
    // moves neither z side.
    PS::ApplyGravity(xBox, Tolva_Vector_3(1.0f, -2.0f, 0.0f));
    EXPECT_EQ(xBox, Tolva_Bounding_Box(0.0f, 1.0f, -2.0f, 0.0f, 0.0f, 0.0f));
}
} // namespace tolva_pfx_source_bounds_test
