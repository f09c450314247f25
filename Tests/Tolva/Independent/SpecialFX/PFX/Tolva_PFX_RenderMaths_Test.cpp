/*
 * Checks the arithmetic that turns one particle and its template into colour, angle, quad axes,
 * corners, texture coordinates and mesh scale. The functions are called directly with local
 * objects, so no vertex buffer, hooks or shared state are involved and the tests can run in any
 * order. Template flags choose the rule in most cases, and the tables pair flags with hand-worked
 * results. The axes and the angle are tested on their own and then passed as plain values to the
 * corner functions.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_Effect.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_Flags.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_RenderData.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_Templates.h"

namespace tolva_pfx_render_maths_test
{
namespace PF = Tolva_PFX_ParticleFlags;
using FX = Tolva_PFX_Effect;
constexpr float kfPi = 3.14159265358979f;

// Compares component by component with an absolute tolerance, since the sine and cosine of a
// rounded pi are not exact.
void ExpectNear(Tolva_Vector_3 const& rxA, Tolva_Vector_3 const& rxB, float fTolerance = 1e-5f)
{
    EXPECT_NEAR(rxA.x, rxB.x, fTolerance);
    EXPECT_NEAR(rxA.y, rxB.y, fTolerance);
    EXPECT_NEAR(rxA.z, rxB.z, fTolerance);
}

// The camera at the origin, the particle d metres ahead; near fade full 1, zero 0.5.
TEST(PFXRenderMaths, FadesAreUnclampedAndTheEndOfLifeIsInvisible)
{
    struct Case
    {
        uint32_t m_uFlags;
        float m_fDistance, m_fAge, m_fAlpha;
    };
    // Near fade is (d - 0.5) / (1 - 0.5): 0.75 gives 0.5 and 0.25 gives -0.5, which is passed on
    // as a negative alpha. The top does stop at 1, as 3.0 would otherwise give 5. Far fade is (200
    // - d) / (200 - 100), so 250 gives -0.5. Age 1 forces 0 whatever the distance.
    Case const axCases[] = {
        {PF::kuNearFade, 0.75f, 0.5f, 0.5f},   {PF::kuNearFade, 0.25f, 0.5f, -0.5f}, {PF::kuNearFade, 3.0f, 0.5f, 1.0f},
        {PF::kuFarFade, 150.0f, 0.5f, 0.5f},   {PF::kuFarFade, 250.0f, 0.5f, -0.5f}, {PF::kuNearFade, 3.0f, 1.0f, 0.0f},
    };
    for (Case const& rxCase : axCases)
    {
        Tolva_PFX_Particle_Template xTemplate;
        xTemplate.m_uFlags = rxCase.m_uFlags;
        xTemplate.m_fNearFadeFullDistance = 1.0f;
        xTemplate.m_fNearFadeZeroDistance = 0.5f;
        xTemplate.m_fFarFadeStartDistance = 100.0f;
        xTemplate.m_fFarCullDistance = 200.0f;
        Tolva_PFX_Particle xParticle;
        xParticle.m_xPosition = Tolva_Vector_3(0.0f, 0.0f, rxCase.m_fDistance);
        xParticle.m_fAge = rxCase.m_fAge;
        float afColour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
        float const afLight[3] = {0.5f, 0.5f, 0.5f};
        FX::CalculateParticleColour(xParticle, xTemplate, afLight, afColour, false, Tolva_Vector_3(), 1.0f, 1.0f);
        EXPECT_NEAR(afColour[3], rxCase.m_fAlpha, 1e-5f) << rxCase.m_fDistance;
        // The light is 0.5 and no lighting flag is set, so a light applied by mistake would show
        // as 0.5 here.
        EXPECT_EQ(afColour[0], 1.0f) << "unlit";
    }
}

TEST(PFXRenderMaths, AnglesFromStepsRangesAndBlur)
{
    struct Case
    {
        uint32_t m_uFlags;
        uint32_t m_uSteps;
        float m_fRandom, m_fAngle;
    };
    // Without kuInitialAngle the step count is ignored, as the third row shows. In the last row
    // kuFlat wins over kuBlurred, so the quad turns again: 2 pi x 0.25.
    Case const axCases[] = {
        {PF::kuInitialAngle, 4, 0.6f, kfPi},            // trunc(2.4) quarter turns
        {PF::kuInitialAngle, 1, 0.6f, 0.0f},            // one step adds nothing
        {0, 4, 0.25f, 0.5f * kfPi},                     // a random start: 2 pi r
        {PF::kuBlurred, 4, 0.6f, 0.0f},                 // blurred quads do not turn
        {PF::kuBlurred | PF::kuFlat, 1, 0.25f, 0.5f * kfPi},
    };
    for (Case const& rxCase : axCases)
    {
        Tolva_PFX_Particle_Template xTemplate;
        xTemplate.m_uFlags = rxCase.m_uFlags;
        xTemplate.m_uAngleSteps = rxCase.m_uSteps;
        Tolva_PFX_Particle xParticle;
        xParticle.m_fRandom = rxCase.m_fRandom;
        EXPECT_NEAR(FX::CalculateParticleAngle(xParticle, xTemplate), rxCase.m_fAngle, 1e-5f) << rxCase.m_uFlags;
    }
}

TEST(PFXRenderMaths, QuadAxesFollowTheFirstRuleThatApplies)
{
    // The arguments run row by row. The three columns differ from one another and from the camera
    // vectors below, so picking a wrong axis can't pass.
    Tolva_Matrix_3x3 const xM(0, 1, 0, 0, 0, 1, 1, 0, 0); // columns (0, 0, 1), (1, 0, 0), (0, 1, 0)
    Tolva_Vector_3 const xCamRight(0.6f, 0.8f, 0.0f), xCamUp(0.0f, 0.0f, -1.0f);
    struct Case
    {
        uint32_t m_uFlags;
        Tolva_Vector_3 m_xRight, m_xUp;
    };
    // Rows with two flags fix the precedence: flat beats YZ, YZ beats XY, XY beats camera right
    // with Z, and that beats camera right with Y. With no flag both axes come from the camera.
    Case const axCases[] = {
        {PF::kuAxesYZ | PF::kuAxesXY, xM.GetColumn(1), xM.GetColumn(2)},
        {PF::kuAxesXZ, xM.GetColumn(0), xM.GetColumn(2)},
        {PF::kuAxesXY | PF::kuCameraRightAxisZ, xM.GetColumn(0), xM.GetColumn(1)},
        {PF::kuCameraRightAxisZ | PF::kuCameraRightAxisY, xCamRight, xM.GetColumn(2)},
        {PF::kuCameraRightAxisY, xCamRight, xM.GetColumn(1)},
        {0, xCamRight, xCamUp},
        // Flat at angle 0: right (1, 0, 0), up (0, 1, 0).
        {PF::kuFlat | PF::kuAxesYZ, {1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}},
    };
    for (Case const& rxCase : axCases)
    {
        Tolva_PFX_Particle_Template xTemplate;
        xTemplate.m_uFlags = rxCase.m_uFlags;
        Tolva_Vector_3 xRight, xUp;
        FX::CalculateParticleDimensions(xM, Tolva_PFX_Particle(), xTemplate, xCamRight, xCamUp, xRight, xUp, 0.0f);
        EXPECT_EQ(xRight, rxCase.m_xRight) << rxCase.m_uFlags;
        EXPECT_EQ(xUp, rxCase.m_xUp) << rxCase.m_uFlags;
    }
}

TEST(PFXRenderMaths, RotatedAndBlurredCornersWithAPivot)
{
    Tolva_PFX_Particle_Template xTemplate;
    xTemplate.m_xPivot = Tolva_Vector_2(0.5f, 0.0f);
    Tolva_PFX_Particle xParticle;
    xParticle.m_xPosition = Tolva_Vector_3(10.0f, 0.0f, 0.0f);
    Tolva_Vector_3 axCorners[4];
    Tolva_Vector_3 const xRight(1.0f, 0.0f, 0.0f), xUp(0.0f, 1.0f, 0.0f);
    FX::CalculateParticlePosition_Rotated(axCorners, xParticle, xTemplate, 0.0f, Tolva_Vector_2(1.0f, 2.0f), xRight, xUp, true,
                                          Tolva_Vector_3(0.0f, 0.0f, 5.0f));
    // The size acts as half extents, so x spans 10 - 1 to 10 + 1 before the pivot moves it by
    // -0.5, and y spans -2 to 2. The z of 5 comes from the offset argument.
    ExpectNear(axCorners[0], Tolva_Vector_3(8.5f, -2.0f, 5.0f));
    ExpectNear(axCorners[1], Tolva_Vector_3(10.5f, -2.0f, 5.0f));
    ExpectNear(axCorners[2], Tolva_Vector_3(10.5f, 2.0f, 5.0f));
    ExpectNear(axCorners[3], Tolva_Vector_3(8.5f, 2.0f, 5.0f));
    // A quarter turn swaps the axes.
    FX::CalculateParticlePosition_Rotated(axCorners, xParticle, xTemplate, 0.5f * kfPi, Tolva_Vector_2(1.0f, 1.0f), xRight, xUp, false,
                                          Tolva_Vector_3());
    // The pivot is applied before the turn: corner 1 is (1 - 0.5, -1) = (0.5, -1), which a quarter
    // turn takes to (1, 0.5), and the position adds 10 to x.
    ExpectNear(axCorners[1], Tolva_Vector_3(11.0f, 0.5f, 0.0f));

    // Reaching back in time: moving +x at 10 m/s, blur 0.1 s, seen along -z.
    xTemplate.m_uFlags = PF::kuBlurred;
    xTemplate.m_xPivot = Tolva_Vector_2();
    xTemplate.m_fBlurTime = 0.1f;
    xParticle.m_xVelocity = Tolva_Vector_3(10.0f, 0.0f, 0.0f);
    xParticle.m_fAge = 0.5f;
    FX::CalculateParticlePosition_Blurred(axCorners, xParticle, xTemplate, Tolva_Vector_2(0.5f, 0.25f), Tolva_Vector_3(0.0f, 0.0f, -1.0f),
                                          false, Tolva_Vector_3(), 1.0f);
    // Side = unit((1, 0, 0) x (0, 0, -1)) x 0.25 = (0, 0.25, 0); the tail is 1 m back.
    ExpectNear(axCorners[0], Tolva_Vector_3(8.5f, 0.25f, 0.0f));
    // The head lies half a length ahead of the particle, 10 + 0.5, and the tail at 10 - 10 x 0.1 -
    // 0.5 = 8.5.
    ExpectNear(axCorners[1], Tolva_Vector_3(10.5f, 0.25f, 0.0f));
    ExpectNear(axCorners[3], Tolva_Vector_3(8.5f, -0.25f, 0.0f));
}

TEST(PFXRenderMaths, EightDirectionRowsAndFlips)
{
    struct Case
    {
        Tolva_Vector_3 m_xVelocity, m_xFromCamera;
        uint32_t m_uRow;
    };
    // A row covers an eighth of a turn between the horizontal velocity and the view direction, so
    // a quarter turn is row 2 and a half turn row 4.
    Case const axCases[] = {
        {{0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 10.0f}, 0},  // +z seen from behind
        {{0.0f, 0.0f, 1.0f}, {-10.0f, 0.0f, 0.0f}, 2}, // seen from the +x side
        {{0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, -10.0f}, 4}, // seen from the front
        {{0.0f, 5.0f, 0.0f}, {0.0f, 0.0f, 10.0f}, 0},  // no horizontal motion
    };
    for (Case const& rxCase : axCases)
        EXPECT_EQ(FX::GetEightDirectionRow(rxCase.m_xVelocity, rxCase.m_xFromCamera), rxCase.m_uRow);

    Tolva_PFX_Particle_Template xTemplate;
    xTemplate.m_uFlags = PF::kuEightDirections | PF::kuFlipU;
    xTemplate.m_xTexture.m_xFrames = {{0.0f, 0.0f, 0.25f, 0.125f, 0.0f}};
    Tolva_PFX_Particle xParticle;
    xParticle.m_xVelocity = Tolva_Vector_3(0.0f, 0.0f, 1.0f);
    xParticle.m_fRandom = 0.9f;
    // The crossfade starts at 1 so that a function that leaves it alone fails the check for 0.
    float aafA[4][2], aafB[4][2], fCrossfade = 1.0f;
    Tolva_Vector_2 xSize(1.0f, 1.0f);
    // With the particle at the origin and the camera at x = 10, this is the side view from the
    // table above, row 2. The v range 0 to 0.125 becomes 0.25 to 0.375.
    FX::CalculateParticleTextureCoords(aafA, aafB, fCrossfade, xParticle, xTemplate, xSize, Tolva_Vector_3(10.0f, 0.0f, 0.0f));
    // Row 2 moves v by two frame heights; r above 0.5 swaps left and right.
    EXPECT_FLOAT_EQ(aafA[0][0], 0.25f);
    EXPECT_FLOAT_EQ(aafA[0][1], 0.25f);
    EXPECT_FLOAT_EQ(aafA[2][0], 0.0f);
    EXPECT_FLOAT_EQ(aafA[2][1], 0.375f);
    EXPECT_FLOAT_EQ(aafB[2][1], 0.375f);
    EXPECT_EQ(fCrossfade, 0.0f);
}

TEST(PFXRenderMaths, AlphaRampAndMeshScale)
{
    Tolva_PFX_Particle_Template xTemplate;
    Tolva_PFX_Particle xParticle;
    EXPECT_EQ(FX::CalculateParticleAlphaRamp(xParticle, xTemplate).x, 1.0f);
    xTemplate.m_uFlags = PF::kuAlphaRamp;
    // Equal start and end values make the graph constant, so age doesn't matter. Equal ramp bounds
    // leave a width of 0, which has to give (0, 0) and not a division by zero.
    xTemplate.m_xAlphaRampGraph.Initialise(2, Tolva_Vector_2(0.4f, 0.4f), Tolva_Vector_2(0.4f, 0.4f), 0.0f, 1.0f);
    Tolva_Vector_2 xRamp = FX::CalculateParticleAlphaRamp(xParticle, xTemplate);
    EXPECT_EQ(xRamp.x, 0.0f);
    EXPECT_EQ(xRamp.y, 0.0f);
    // The bounds are 0.5 apart, so x is 1 / 0.5 = 2.
    xTemplate.m_xAlphaRampGraph.Initialise(2, Tolva_Vector_2(0.25f, 0.75f), Tolva_Vector_2(0.25f, 0.75f), 0.0f, 1.0f);
    xRamp = FX::CalculateParticleAlphaRamp(xParticle, xTemplate);
    EXPECT_NEAR(xRamp.x, 2.0f, 1e-5f);
    EXPECT_NEAR(xRamp.y, 0.5f, 1e-5f);

    xTemplate.m_xMeshScaleGraph.Initialise(2, 2.0f, 2.0f, 0.0f, 1.0f);
    xTemplate.m_xMeshScaleRandomnessGraph.Initialise(2, 0.0f, 0.0f, 0.0f, 1.0f);
    // The checks hold for whatever rotation this value leads to: columns of length 2 at right
    // angles to each other mean a uniform scale without shear.
    xParticle.m_fRandom = 0.37f;
    Tolva_Matrix_3x3 xOut;
    FX::CalculateMeshTransform(xParticle, xTemplate, Tolva_Matrix_3x3(), xOut);
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_NEAR(xOut.GetColumn(i).Magnitude(), 2.0f, 1e-5f);
        EXPECT_NEAR(xOut.GetColumn(i).Dot(xOut.GetColumn((i + 1) % 3)), 0.0f, 1e-5f);
    }
}
} // namespace tolva_pfx_render_maths_test
