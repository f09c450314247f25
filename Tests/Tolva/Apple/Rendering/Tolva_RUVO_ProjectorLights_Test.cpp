// Projector lights' shader constants: the byte layouts the shaders read, the
// values written for frustum, orthographic and custom-volume lights, and the
// projector matrix from camera view space to projector texture space.
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstring>
#include <vector>

#include "StandIn/Metal/MTL_FrameView.h"
#include "Tests/Tolva/Apple/MTL/Tolva_RUVO_Graphics_TestSupport.h"
#include "Tests/Tolva/Apple/Rendering/Tolva_RUVO_DeferredShading_TestSupport.h"
#include "Tolva/Apple/MTL/mtl_CommandBuffer.h"
#include "Tolva/Apple/MTL/mtl_Pipeline.h"
#include "Tolva/Apple/Rendering/Tolva_RUVO_DeferredShading.h"
#include "Tolva/Apple/Rendering/Tolva_RUVO_ProjectorLights.h"
#include "Tolva/Independent/Rendering/Tolva_DeferredShading.h"
#include "Tolva/Independent/Rendering/Tolva_RenderPhotonData.h"
#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/Core/Tolva_Maths.h"
#include "Tolva/Independent/RUVO/Internals/Tolva_RUVO_Pipeline.h"
#include "Tolva/Independent/RUVO/Internals/Tolva_RUVO_PipelineManager.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO.h"
#include "Tolva/Independent/Rendering/Tolva_Photon.h"

namespace Tolva_RUVO_ProjectorLights_Test
{
using PL = Tolva_RUVO_ProjectorLights;

// Holds both numbers as plain values, so one loop can check the vertex and the pixel block; the
// name tells which row failed.
struct FieldCase
{
    const char* m_szName;
    size_t m_uActual;
    size_t m_uExpected;
};

TEST(Tolva_RUVO_ProjectorLightsLayout, FieldsSitAtTheOffsetsTheShadersRead)
{
    // In the vertex block a scalar fills the fourth float after each three-float vector, as at 12,
    // 28, 44 and 60. In the pixel block the flag at 112 is followed by 12 bytes of padding, so
    // that the colour starts at 128, a multiple of 16. The light factor ends at 204, and the size
    // is rounded up to 208.
    const FieldCase axCases[] = {
        {"vs right", offsetof(PL::VSConstants, m_afRight), 0},
        {"vs one", offsetof(PL::VSConstants, m_fOne), 12},
        {"vs up", offsetof(PL::VSConstants, m_afUp), 16},
        {"vs depth start", offsetof(PL::VSConstants, m_fDepthStart), 28},
        {"vs forward", offsetof(PL::VSConstants, m_afForward), 32},
        {"vs depth end", offsetof(PL::VSConstants, m_fDepthEnd), 44},
        {"vs centre", offsetof(PL::VSConstants, m_afCentre), 48},
        {"vs aspect", offsetof(PL::VSConstants, m_fAspect), 60},
        {"vs extents", offsetof(PL::VSConstants, m_afExtents), 64},
        {"vs size", sizeof(PL::VSConstants), 80},
        {"ps matrix", offsetof(PL::PSConstants, m_afProjectorMatrix), 0},
        {"ps forward", offsetof(PL::PSConstants, m_afForward), 64},
        {"ps zero", offsetof(PL::PSConstants, m_fZero), 76},
        {"ps second uv", offsetof(PL::PSConstants, m_afSecondTextureUV), 80},
        {"ps position", offsetof(PL::PSConstants, m_afLightPosition), 96},
        {"ps has texture", offsetof(PL::PSConstants, m_uHasProjectedTexture), 112},
        {"ps colour pad", offsetof(PL::PSConstants, m_afPad1), 116},
        {"ps colour", offsetof(PL::PSConstants, m_afColour), 128},
        {"ps fade", offsetof(PL::PSConstants, m_fDoubleFade), 144},
        {"ps falloff", offsetof(PL::PSConstants, m_afFalloff), 148},
        {"ps near", offsetof(PL::PSConstants, m_fNearDistance), 164},
        {"ps inverse span", offsetof(PL::PSConstants, m_fInvDepthSpan), 168},
        {"ps shadow strength", offsetof(PL::PSConstants, m_fShadowStrength), 172},
        {"ps has second", offsetof(PL::PSConstants, m_uHasSecondTexture), 176},
        {"ps shadow read", offsetof(PL::PSConstants, m_afShadowRead), 180},
        {"ps light factor", offsetof(PL::PSConstants, m_fLightFactor), 200},
        {"ps size", sizeof(PL::PSConstants), 208},
    };
    for (const FieldCase& xCase : axCases)
        EXPECT_EQ(xCase.m_uExpected, xCase.m_uActual) << xCase.m_szName;
}

// The float or uint32 at a byte offset of a constant block.
template <typename T> float FloatAt(const T& xBlock, size_t uOffset)
{
    float f = 0.0f;
    // Copying the bytes avoids reading the block through a pointer to another type. The offset is
    // not checked, so it must leave four bytes before the end of the block.
    std::memcpy(&f, reinterpret_cast<const unsigned char*>(&xBlock) + uOffset, sizeof(f));
    return f;
}
// Flags need their own reader: the integer 1 seen as a float is about 1.4e-45 and would pass as 0
// in an EXPECT_NEAR comparison.
template <typename T> uint32_t UintAt(const T& xBlock, size_t uOffset)
{
    uint32_t u = 0;
    std::memcpy(&u, reinterpret_cast<const unsigned char*>(&xBlock) + uOffset, sizeof(u));
    return u;
}

// One expected float of a constant block, found by its byte offset. The offsets are those the
// layout test pins, so a layout change must be carried into these tables as well.
struct ValueCase
{
    size_t m_uOffset;
    float m_fExpected;
};

// A 90 degree projector at (1, 2, 3) facing -x (right +z, up +y).
void MakeProjector(Tolva_Photon& rxLight)
{
    // Assigns instead of adding, which drops any flags the light had before. Tests that want a
    // parallel light must set that flag after this call.
    rxLight.m_uFlags = Tolva_Photon::kuActive | Tolva_Photon::kuFrustum;
    rxLight.m_xPosition = Tolva_Vector_3(1.0f, 2.0f, 3.0f);
    // The columns are right, up and forward. They are unit length and at right angles, and right x
    // up = forward, so this is a pure rotation without mirroring.
    rxLight.m_xOrientation = Tolva_Matrix_3x3::FromColumns(
        Tolva_Vector_3(0.0f, 0.0f, 1.0f), Tolva_Vector_3(0.0f, 1.0f, 0.0f), Tolva_Vector_3(-1.0f, 0.0f, 0.0f));
    // Near 0.5 and range 10.5 make a depth span of exactly 10, which gives the inverse span of 0.1
    // expected in the tests below.
    rxLight.m_fNearDistance = 0.5f;
    rxLight.m_fRange = 10.5f;
    // Half of 90 degrees has a tangent of 1, so the half height of the frustum equals the depth,
    // and aspect 2 makes the half width twice that.
    rxLight.m_fFieldOfView = 1.5707964f;
    rxLight.m_fAspect = 2.0f;
}

// A camera at the origin looking down +z, put back afterwards.
class Tolva_RUVO_ProjectorLightsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The camera is shared static state, so it is reset before as well as after a test,
        // whatever an earlier test left in it.
        Tolva_Camera::Test_Reset();
        Tolva_Camera::SetPosition(Tolva_Vector_3(0.0f, 0.0f, 0.0f));
        Tolva_Camera::SetOrientation(Tolva_Matrix_3x3());
    }
    void TearDown() override { Tolva_Camera::Test_Reset(); }
};

TEST_F(Tolva_RUVO_ProjectorLightsTest, VertexConstantsStretchTheCubeToTheFrustumOrVolume)
{
    Tolva_Photon xLight;
    MakeProjector(xLight);
    PL::VSConstants xVS;
    PL::FillVSConstants(xLight, xVS);
    // The centre is the light's own position, and the extents are half heights: 0.5 at the near
    // plane in 64 and 68, 10.5 at the far plane in 72 and 76. The cube can thus be stretched into
    // a frustum that widens with depth.
    const ValueCase axFrustum[] = {
        {0, 0.0f},  {4, 0.0f},   {8, 1.0f},  {12, 1.0f}, {16, 0.0f},  {20, 1.0f},  {24, 0.0f},
        {28, 0.5f}, {32, -1.0f}, {36, 0.0f}, {40, 0.0f}, {44, 10.5f}, {48, 1.0f},  {52, 2.0f},
        {56, 3.0f}, {60, 2.0f},  {64, 0.5f}, {68, 0.5f}, {72, 10.5f}, {76, 10.5f},
    };
    for (const ValueCase& xCase : axFrustum)
        EXPECT_NEAR(xCase.m_fExpected, FloatAt(xVS, xCase.m_uOffset), 1e-5f) << "frustum, offset " << xCase.m_uOffset;

    // A parallel beam does not widen, so near and far share one half height. xVS still holds 0.5
    // and 10.5 from the first fill, so the four extents must really be rewritten.
    xLight.m_uFlags |= Tolva_Photon::kuParallel;
    xLight.m_fOrthographicSize = 3.0f;
    PL::FillVSConstants(xLight, xVS);
    for (size_t uOffset = 64; uOffset < 80; uOffset += 4)
        EXPECT_FLOAT_EQ(3.0f, FloatAt(xVS, uOffset)) << "orthographic extents, offset " << uOffset;

    // A custom volume uses its own orientation, centre and half extents.
    xLight.m_uFlags = Tolva_Photon::kuActive | Tolva_Photon::kuFrustum | Tolva_Photon::kuCustomVolume;
    // The centre is (1, 2, 5) and the half extents are (2, 2, 3). Depth therefore runs from -3 to
    // 3 around the centre, and the four extents are 2. Centre x and y match the light's position,
    // so it is z, 5 against the light's 3, that shows which centre was used.
    xLight.m_xCustomVolume = Tolva_Bounding_Box(Tolva_Vector_3(-1.0f, 0.0f, 2.0f), Tolva_Vector_3(3.0f, 4.0f, 8.0f));
    xLight.m_xCustomVolumeOrientation = Tolva_Quat::FromAxisAngle(Tolva_Vector_3(0.0f, 1.0f, 0.0f), 1.5707964f);
    PL::FillVSConstants(xLight, xVS);
    // The expected axes come from the same quaternion, so the table checks which column goes to
    // which row of the block and not the rotation maths.
    const Tolva_Matrix_3x3 xAxes = xLight.m_xCustomVolumeOrientation.GetMatrix();
    const ValueCase axVolume[] = {
        {0, xAxes.GetColumn(0).x},
        {8, xAxes.GetColumn(0).z},
        {28, -3.0f},
        {32, xAxes.GetColumn(2).x},
        {44, 3.0f},
        {48, 1.0f},
        {52, 2.0f},
        {56, 5.0f},
        {64, 2.0f},
        {68, 2.0f},
        {72, 2.0f},
        {76, 2.0f},
    };
    // Offsets missing from the table, such as the up axis at 16 to 24 and the aspect at 60, are
    // not checked for a custom volume.
    for (const ValueCase& xCase : axVolume)
        EXPECT_NEAR(xCase.m_fExpected, FloatAt(xVS, xCase.m_uOffset), 1e-5f) << "volume, offset " << xCase.m_uOffset;
}

TEST_F(Tolva_RUVO_ProjectorLightsTest, PixelConstantsCarryTheLightAndTheRecord)
{
    Tolva_Photon xLight;
    MakeProjector(xLight);
    xLight.m_afScrollOffset[0] = 0.25f;
    // The second texture's v offset is expected with its sign flipped, -0.75 at offset 84, while u
    // keeps its sign at 80.
    xLight.m_afScrollOffset[1] = 0.75f;
    xLight.m_afSecondTextureTiling[0] = 2.0f;
    xLight.m_afSecondTextureTiling[1] = 3.0f;
    xLight.m_xColour = Tolva_Vector_3(1.0f, 0.5f, 0.25f);
    // The intensity is multiplied into the colour: (1, 0.5, 0.25) x 4 gives the (4, 2, 1) expected
    // at 128, 132 and 136.
    xLight.m_fProjectorIntensity = 4.0f;
    xLight.m_fFalloffScale = 1.5f;
    xLight.m_fFalloffExponent = 2.5f;
    xLight.m_fAngularOffset = -0.5f;
    xLight.m_fAngularScale = 3.5f;
    xLight.m_iProjectedTexture = 7;
    PL::PSConstants xPS;
    // The shadow strength comes first and the fade second. The fade is stored doubled, 2 x 0.3 =
    // 0.6, which happens to equal the strength at 172; the second fill below, with 0 and 1, tells
    // the two apart.
    PL::FillPSConstants(xLight, 0.6f, 0.3f, 512, xPS);
    const ValueCase axCases[] = {
        {64, -1.0f}, {68, 0.0f},   {72, 0.0f},  {76, 0.0f},  {80, 0.25f}, {84, -0.75f}, {88, 2.0f},  {92, 3.0f},
        {96, 1.0f},  {100, 2.0f},  {104, 3.0f}, {128, 4.0f}, {132, 2.0f}, {136, 1.0f},  {144, 0.6f}, {148, 1.5f},
        {152, 2.5f}, {156, -0.5f}, {160, 3.5f}, {164, 0.5f}, {168, 0.1f}, {172, 0.6f},  {200, 1.0f},
    };
    for (const ValueCase& xCase : axCases)
        EXPECT_NEAR(xCase.m_fExpected, FloatAt(xPS, xCase.m_uOffset), 1e-6f) << "offset " << xCase.m_uOffset;
    // The shader gets a yes or no and not the index, so projected texture 7 is stored as 1.
    EXPECT_EQ(1u, UintAt(xPS, 112));
    EXPECT_EQ(0u, UintAt(xPS, 176));
    // The shadow read constants of a 512-texel map.
    const ValueCase axShadowRead[] = {
        {180, 1.0f / 512.0f}, {184, 1.0f / 512.0f}, {188, 0.5f / 512.0f}, {192, 3.0f}, {196, 512.0f / 384.0f},
    };
    // The smallest value is 0.5 / 512, just under 0.001, so a relative comparison is used here in
    // place of the fixed 1e-6 above.
    for (const ValueCase& xCase : axShadowRead)
        EXPECT_FLOAT_EQ(xCase.m_fExpected, FloatAt(xPS, xCase.m_uOffset)) << "offset " << xCase.m_uOffset;

    // The two flags are independent: a second texture without a projected one still sets the flag
    // at 176. ChoosePipeline treats the same light as untextured.
    xLight.m_iProjectedTexture = -1;
    xLight.m_iSecondTexture = 3;
    xLight.m_uFlags |= Tolva_Photon::kuLightFactorOff;
    PL::FillPSConstants(xLight, 0.0f, 1.0f, 0, xPS);
    EXPECT_EQ(0u, UintAt(xPS, 112));
    EXPECT_EQ(1u, UintAt(xPS, 176));
    EXPECT_EQ(0.0f, FloatAt(xPS, 200));
    // A full fade of 1 is stored as 2, which confirms the doubling.
    EXPECT_EQ(2.0f, FloatAt(xPS, 144));
}

struct SpanCase
{
    float m_fNear;
    float m_fRange;
    bool m_bParallel;
    float m_fExpected;
};

// The inverse depth span, and the matrix built from it, stay finite when the
// light's range is at or below its near distance.
TEST_F(Tolva_RUVO_ProjectorLightsTest, RangeAtOrBelowNearGivesZeroInverseDepthSpan)
{
    // The first row is the ordinary case, 1 / (10.5 - 0.5) = 0.1. In the others the range equals
    // near or lies below it. The last differs from near by about 1.2e-7, where a plain division
    // would give about -8.4 million, so the guard has to cover tiny negative spans as well as
    // exact zero.
    const SpanCase axCases[] = {
        {0.5f, 10.5f, false, 0.1f}, {2.0f, 2.0f, false, 0.0f}, {3.0f, 2.0f, false, 0.0f},
        {2.0f, 2.0f, true, 0.0f},   {3.0f, 2.0f, true, 0.0f},  {1.0f, 1.0f - 1e-7f, false, 0.0f},
    };
    for (const SpanCase& xCase : axCases)
    {
        Tolva_Photon xLight;
        MakeProjector(xLight);
        if (xCase.m_bParallel)
            xLight.m_uFlags |= Tolva_Photon::kuParallel;
        // Set after MakeProjector, which writes its own near distance and range and would
        // overwrite these.
        xLight.m_fNearDistance = xCase.m_fNear;
        xLight.m_fRange = xCase.m_fRange;
        PL::PSConstants xPS;
        PL::FillPSConstants(xLight, 0.0f, 1.0f, 0, xPS);
        EXPECT_NEAR(xCase.m_fExpected, xPS.m_fInvDepthSpan, 1e-6f)
            << "near " << xCase.m_fNear << " range " << xCase.m_fRange << " parallel " << xCase.m_bParallel;
        // The matrix has no expected values here. An infinity or NaN in any element would spread
        // into the coordinates computed from it, so each one is checked.
        for (float f : xPS.m_afProjectorMatrix)
            EXPECT_TRUE(std::isfinite(f)) << "near " << xCase.m_fNear << " range " << xCase.m_fRange;
    }
}

struct ProjectionCase
{
    const char* m_szName;
    bool m_bParallel;
    Tolva_Vector_3 m_xLightSpace; // right, up, forward from the light
    float m_fU, m_fV, m_fDepth;   // after the divide by w
};

// Points given in the light's frame, placed in the world and seen from a
// moved, turned camera, land where the projector's texture puts them.
TEST_F(Tolva_RUVO_ProjectorLightsTest, ProjectorMatrixMapsCameraViewSpaceToProjectorTextureSpace)
{
    // With the camera left at the origin, view space and world space could coincide, and a matrix
    // that ignored the camera would still pass. Moving and turning it makes the view transform
    // count.
    Tolva_Camera::SetPosition(Tolva_Vector_3(-4.0f, 1.0f, 2.0f));
    Tolva_Camera::SetOrientation(Tolva_Quat::FromAxisAngle(Tolva_Vector_3(0.0f, 1.0f, 0.0f), 0.6f).GetMatrix());
    // 90 degrees, aspect 2: at depth d the frustum spans +-2d across, +-d up.
    // Orthographic size 3, aspect 2: +-6 across, +-3 up.
    const ProjectionCase axCases[] = {
        {"centre, near", false, Tolva_Vector_3(0.0f, 0.0f, 0.5f), 0.5f, 0.5f, 0.0f},
        {"centre, far", false, Tolva_Vector_3(0.0f, 0.0f, 10.5f), 0.5f, 0.5f, 1.0f},
        {"right edge", false, Tolva_Vector_3(8.0f, 0.0f, 4.0f), 1.0f, 0.5f, 10.5f / 10.0f * (1.0f - 0.5f / 4.0f)},
        {"top left", false, Tolva_Vector_3(-4.0f, 2.0f, 2.0f), 0.0f, 1.0f, 10.5f / 10.0f * (1.0f - 0.5f / 2.0f)},
        {"ortho centre", true, Tolva_Vector_3(0.0f, 0.0f, 5.5f), 0.5f, 0.5f, 0.5f},
        {"ortho corner", true, Tolva_Vector_3(6.0f, -3.0f, 10.5f), 1.0f, 0.0f, 1.0f},
    };
    Tolva_AMatrix4x4 xCameraView;
    // Taken after the camera is placed. CalcProjectorMatrix is given no camera and must work from
    // the current one, so the camera may not change between here and the end of the loop.
    Tolva_Camera::GetViewMatrix(xCameraView);
    for (const ProjectionCase& xCase : axCases)
    {
        Tolva_Photon xLight;
        MakeProjector(xLight);
        if (xCase.m_bParallel)
        {
            xLight.m_uFlags |= Tolva_Photon::kuParallel;
            xLight.m_fOrthographicSize = 3.0f;
        }
        // The right edge case, (8, 0, 4) in the light's frame, becomes (1, 2, 3) + 8 x (0, 0, 1) +
        // 4 x (-1, 0, 0) = (-3, 2, 11) in the world.
        const Tolva_Vector_3 xWorld = xLight.m_xPosition + xLight.GetRight() * xCase.m_xLightSpace.x +
                                      xLight.GetUp() * xCase.m_xLightSpace.y +
                                      xLight.GetForward() * xCase.m_xLightSpace.z;
        // A w of 1 makes this a point, so the camera's translation applies to it and not just its
        // rotation.
        const Tolva_AVector4 xView = xCameraView.Transform(Tolva_AVector4(Tolva_AVector3(xWorld), 1.0f));
        Tolva_AMatrix4x4 xProjector;
        PL::CalcProjectorMatrix(xLight, xProjector);
        const Tolva_AVector4 xTex = xProjector.Transform(xView);
        // The checks below divide by w, so a zero or negative value would make their messages
        // meaningless. ASSERT leaves the test at once, and later rows are then not run.
        ASSERT_GT(xTex.w, 0.0f) << xCase.m_szName;
        // The texture spans 0 to 1 across the beam. At depth 4 the half width is 8, so x = 8 lands
        // on 1; at depth 2 it is 4, so x = -4 lands on 0.
        EXPECT_NEAR(xCase.m_fU, xTex.x / xTex.w, 1e-4f) << xCase.m_szName;
        // v grows with the light's up axis: the top of the frustum gives 1 and the bottom of the
        // orthographic box gives 0.
        EXPECT_NEAR(xCase.m_fV, xTex.y / xTex.w, 1e-4f) << xCase.m_szName;
        // For a frustum the depth is far / (far - near) x (1 - near / z): at z = 4 that is 1.05 x
        // 0.875 = 0.91875. A parallel light is linear instead: (5.5 - 0.5) / 10 = 0.5.
        EXPECT_NEAR(xCase.m_fDepth, xTex.z / xTex.w, 1e-4f) << xCase.m_szName;
    }
}
// One light and camera side with the pipeline expected for it. The flags are added to active and
// frustum, and a texture index of -1 means none.
struct ChoiceCase
{
    const char* m_szName;
    uint16_t m_uFlags;
    int32_t m_iProjected;
    int32_t m_iSecond;
    bool m_bShadowed;
    PL::Side m_eSide;
    uint32_t m_uRole;
    uint32_t m_uPermutation;
};

TEST(Tolva_RUVO_ProjectorLightsPipelines, RowAndColumnFollowTheLightAndTheCameraSide)
{
    constexpr uint16_t kuSpot = Tolva_Photon::kuFrustumFalloff;
    // For lights without the spot flag the permutation adds 1 for shadowed, 2 for a projected
    // texture and 4 for a second one beside it, so two shadowed textures give 7. One row departs
    // from that sum: untextured, shadowed and stencil tested expects 3, not 1. Spot lights have
    // roles of their own and ignore textures, so they expect just 0 or 1.
    const ChoiceCase axCases[] = {
        {"untextured outside", 0, -1, -1, false, PL::Side::kOutside, PL::kuOutsidePipeline, 0},
        {"untextured shadowed inside", 0, -1, -1, true, PL::Side::kInside, PL::kuInsidePipeline, 1},
        {"untextured shadowed stencil", 0, -1, -1, true, PL::Side::kStencilTested, PL::kuStencilTestedPipeline, 3},
        {"untextured stencil", 0, -1, -1, false, PL::Side::kStencilTested, PL::kuStencilTestedPipeline, 0},
        {"second alone is untextured", 0, -1, 4, false, PL::Side::kOutside, PL::kuOutsidePipeline, 0},
        {"spot", kuSpot, -1, -1, true, PL::Side::kOutside, PL::kuSpotOutsidePipeline, 1},
        {"spot with a texture", kuSpot, 3, 4, false, PL::Side::kStencilTested, PL::kuSpotStencilTestedPipeline, 0},
        {"spot with a texture, shadowed", kuSpot, 3, -1, true, PL::Side::kInside, PL::kuSpotInsidePipeline, 1},
        {"textured", 0, 3, -1, false, PL::Side::kOutside, PL::kuOutsidePipeline, 2},
        {"textured shadowed", 0, 3, -1, true, PL::Side::kStencilTested, PL::kuStencilTestedPipeline, 3},
        {"two textures", 0, 3, 4, false, PL::Side::kInside, PL::kuInsidePipeline, 6},
        {"two textures shadowed", 0, 3, 4, true, PL::Side::kOutside, PL::kuOutsidePipeline, 7},
    };
    for (const ChoiceCase& xCase : axCases)
    {
        Tolva_Photon xLight;
        // Combining 16-bit flags with | promotes them to int, so the cast brings the result back
        // to the member's width.
        xLight.m_uFlags = static_cast<uint16_t>(Tolva_Photon::kuActive | Tolva_Photon::kuFrustum | xCase.m_uFlags);
        xLight.m_iProjectedTexture = xCase.m_iProjected;
        xLight.m_iSecondTexture = xCase.m_iSecond;
        const PL::PipelineChoice xChoice = PL::ChoosePipeline(xLight, xCase.m_bShadowed, xCase.m_eSide);
        EXPECT_EQ(xCase.m_uRole, xChoice.m_uRole) << xCase.m_szName;
        EXPECT_EQ(xCase.m_uPermutation, xChoice.m_uPermutation) << xCase.m_szName;
    }
}

// The geometry-buffer pass on the stand-in device, and the projector of
// Tolva_RUVO_ProjectorLightsTest for the camera to be inside or outside of.
class Tolva_RUVO_ProjectorLightsDrawTest : public Tolva_RUVO_Graphics_TestSupport::GraphicsFixture
{
protected:
    // The order matters: the graphics fixture comes up first, and the pipeline manager must be
    // initialised before pipelines are registered with it.
    void SetUp() override
    {
        GraphicsFixture::SetUp();
        Tolva_Camera::Test_Reset();
        Tolva_DeferredShading::Initialise();
        // The untextured, unshadowed pipelines of each camera side, and the stencil mark.
        Tolva_RUVO_PipelineManager::Initialise();
        // Just these four are registered, so the draw tests keep to a light without textures or
        // shadow. If a registration fails, the ASSERT ends SetUp and the test body is skipped,
        // while TearDown still runs.
        for (uint32_t uHash :
             {PL::kuOutsidePipeline, PL::kuStencilTestedPipeline, PL::kuInsidePipeline, PL::kuStencilMarkPipeline})
            ASSERT_TRUE(Tolva_RUVO_Graphics_TestSupport::RegisterTestPipeline(uHash));
        MakeProjector(m_xLight);
        // Called once MakeProjector has set the position, orientation, range and angles, so that
        // it works on the finished light. A test that changes those fields must call it again.
        m_xLight.UpdateVertices();
    }
    void TearDown() override
    {
        // The draw test switches this static flag off in its last row; left that way, it would
        // carry over into later tests.
        Tolva_DeferredShading::s_bUseStencilBuffer = true;
        // Shuts down in the reverse order of SetUp, with the graphics fixture last.
        Tolva_RUVO_PipelineManager::Shutdown();
        Tolva_DeferredShading::Shutdown();
        Tolva_Camera::Test_Reset();
        GraphicsFixture::TearDown();
    }

    // At (1, 2, 3) facing -x, its near plane lies at x = 0.5 and its far plane at x = -9.5.
    Tolva_Photon m_xLight;
};

// The fragment texture slots the given child of the pass bound, in order.
std::vector<uint64_t> FragmentTextureSlots(MTL::CommandBuffer const* pxBuffer, size_t uChild)
{
    std::vector<uint64_t> auSlots;
    // Set by the first parallel pass and not cleared again. Encoders that ended before the pass
    // are thus left out of the count, while ones that end after it still add to it.
    bool bInPass = false;
    // The number of encoders ended since the pass began. This equals the index of the child being
    // read as long as the children are recorded one after another, in order, and end once each. An
    // index past the last child yields an empty list.
    size_t uCurrent = 0;
    for (MTL::Command const& rxCommand : pxBuffer->StandIn_Commands())
    {
        if (rxCommand.eKind == MTL::CommandKind::ParallelRenderPass)
            bInPass = true;
        else if (bInPass && rxCommand.eKind == MTL::CommandKind::EndEncoding)
            ++uCurrent;
        else if (bInPass && uCurrent == uChild && rxCommand.eKind == MTL::CommandKind::SetFragmentTexture)
            auSlots.push_back(rxCommand.b);
    }
    return auSlots;
}

struct SideCase
{
    const char* m_szName;
    Tolva_Vector_3 m_xEye;
    bool m_bStencil;
    size_t m_uDraws; // the stencil mark and the light, or the light alone
};

// The stencil path needs two draws, the mark and then the light. Inside the volume, or with the
// stencil buffer off, the light is drawn alone. The texture slots are expected once per row even
// with two draws, and they are bound although this light has no textures.
TEST_F(Tolva_RUVO_ProjectorLightsDrawTest, ProjectorsDrawTheCubeIntoTheProjectorChild)
{
    // The near plane is at x = 0.5, so the eye at 1.1 is 0.6 before it and the one at 2.0 is 1.5
    // before it. The margin that still counts as inside must lie between those two. The eye at 1.1
    // is even behind the light itself, which stands at x = 1.
    const SideCase axCases[] = {
        {"inside", Tolva_Vector_3(-4.0f, 2.0f, 3.0f), true, 1},
        {"0.6 before the near plane counts as inside", Tolva_Vector_3(1.1f, 2.0f, 3.0f), true, 1},
        {"1.5 before the near plane, stencil", Tolva_Vector_3(2.0f, 2.0f, 3.0f), true, 2},
        {"far behind, stencil", Tolva_Vector_3(20.0f, 2.0f, 3.0f), true, 2},
        {"far behind, no stencil", Tolva_Vector_3(20.0f, 2.0f, 3.0f), false, 1},
    };
    for (const SideCase& xCase : axCases)
    {
        Tolva_Camera::SetPosition(xCase.m_xEye);
        Tolva_DeferredShading::s_bUseStencilBuffer = xCase.m_bStencil;
        const Tolva_RenderPhotonData xRecord(m_xLight, 0.5f, 0.0f);
        Tolva_DeferredShading::BeginGBufferPass();
        // Stops the test if the pass did not open, since the context fetched next would be of no
        // use.
        ASSERT_TRUE(Tolva_RUVO_DeferredShading::IsRecording()) << xCase.m_szName;
        // Fetched while the pass is open and kept, because the recorded commands are read through
        // it after EndGBufferPass.
        mtl::CommandBuffer* const pxBuffer = Tolva_RUVO_DeferredShading::GetGBufferContext();
        PL::BeginRender();
        EXPECT_TRUE(PL::Render(xRecord)) << xCase.m_szName;
        PL::EndRender();
        Tolva_DeferredShading::EndGBufferPass();

        // Sized to match the list DrawsPerChild returns, one entry more than there are children.
        // Comparing whole lists also catches a draw that went to another child.
        std::vector<size_t> auExpected(Tolva_RUVO_DeferredShading::kChildCount + 1, 0);
        auExpected[Tolva_RUVO_DeferredShading::kProjectors] = xCase.m_uDraws;
        MTL::CommandBuffer* const pxDevice = pxBuffer->GetMTLCommandBuffer();
        EXPECT_EQ(auExpected, Tolva_RUVO_DeferredShading_TestSupport::DrawsPerChild(pxDevice)) << xCase.m_szName;
        const MTL::FrameView xView = MTL::StandIn_ViewFrame({pxDevice});
        EXPECT_EQ(xCase.m_uDraws, size_t{xView.uPaintedDraws + xView.uListedDraws}) << xCase.m_szName;
        // Projected, second and shadow textures from slot 4 on.
        EXPECT_EQ((std::vector<uint64_t>{4, 5, 6}),
                  FragmentTextureSlots(pxDevice, Tolva_RUVO_DeferredShading::kProjectors))
            << xCase.m_szName;
    }
}

TEST_F(Tolva_RUVO_ProjectorLightsDrawTest, NothingIsDrawnOutsideThePassWindow)
{
    const Tolva_RenderPhotonData xRecord(m_xLight, 0.5f, 0.0f);
    // No geometry-buffer pass has been opened here, so BeginRender has nothing to record into, and
    // Render must report this by returning false.
    PL::BeginRender();
    EXPECT_FALSE(PL::Render(xRecord));
    PL::EndRender();

    // Begun inside the window, but used after EndRender: nothing drawn.
    Tolva_DeferredShading::BeginGBufferPass();
    mtl::CommandBuffer* const pxBuffer = Tolva_RUVO_DeferredShading::GetGBufferContext();
    PL::BeginRender();
    PL::EndRender();
    // The pass is still open at this point, so the false result comes from EndRender having closed
    // the projector window and not from the end of the pass.
    EXPECT_FALSE(PL::Render(xRecord));
    Tolva_DeferredShading::EndGBufferPass();
    // Zero in each entry: neither the refused Render nor an empty BeginRender and EndRender pair
    // may leave a draw behind.
    EXPECT_EQ(std::vector<size_t>(Tolva_RUVO_DeferredShading::kChildCount + 1, 0),
              Tolva_RUVO_DeferredShading_TestSupport::DrawsPerChild(pxBuffer->GetMTLCommandBuffer()));
}
}  // namespace Tolva_RUVO_ProjectorLights_Test
