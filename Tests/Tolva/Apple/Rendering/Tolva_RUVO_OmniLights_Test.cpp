// Omni-light renderer: the constants the shaders read, the mesh and
// permutation a light is drawn with, the camera-inside test, and what the
// photon child records.
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstring>

#include "Tests/Tolva/Independent/Rendering/Tolva_Photon_TestSupport.h"
#include "Tolva/Apple/Rendering/Tolva_RUVO_OmniLights.h"
#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/Rendering/Tolva_Photon.h"
#include "Tolva/Independent/Rendering/Tolva_RenderPhotonData.h"

namespace Tolva_RUVO_OmniLights_Test
{
using R = Tolva_RUVO_RenderPhoton;

// Tests that fill a light or ask for the current camera use this fixture; the layout test needs
// neither and is a plain TEST.
class Tolva_RUVO_OmniLightsTest : public Tolva_Photon_TestSupport::Fixture
{
protected:
    Tolva_RUVO_OmniLightsTest() : Fixture(100) {}
};

// Reads by byte offset instead of by member, so a value that lands in the wrong place is caught
// even when the member names look right. memcpy avoids reading the struct through a pointer to
// another type. Nothing checks the range: in this 288-byte block uOffset may be at most 284.
float FloatAt(Tolva_RUVO_PointParams const& rxParams, size_t uOffset)
{
    float f;
    std::memcpy(&f, reinterpret_cast<unsigned char const*>(&rxParams) + uOffset, sizeof f);
    return f;
}

// Flags and fill patterns must be compared as exact bits. The integer 1 read as a float is about
// 1.4e-45, which EXPECT_FLOAT_EQ would accept as 0.
uint32_t UintAt(Tolva_RUVO_PointParams const& rxParams, size_t uOffset)
{
    uint32_t u;
    std::memcpy(&u, reinterpret_cast<unsigned char const*>(&rxParams) + uOffset, sizeof u);
    return u;
}

TEST(Tolva_RUVO_OmniLightsLayout, FieldsSitAtTheOffsetsTheShadersRead)
{
    struct Case
    {
        size_t uOffset;
        size_t uExpected;
    };
    using P = Tolva_RUVO_PointParams;
    // The last row pins the size: m_fLightFactor starts at 284 and takes 4 bytes, so the block
    // ends at 288 with no tail padding. Moving, adding or resizing a member shifts the rows after
    // it.
    Case const axCases[] = {
        {offsetof(P, m_afRotation), 0},          {offsetof(P, m_afCustomVolume), 64},
        {offsetof(P, m_afPosition), 128},        {offsetof(P, m_fRange), 144},
        {offsetof(P, m_afNegForward), 160},      {offsetof(P, m_fOneOverRange), 176},
        {offsetof(P, m_afColour), 192},          {offsetof(P, m_uConeFalloff), 208},
        {offsetof(P, m_afFalloff), 212},         {offsetof(P, m_fArcCosLimit), 228},
        {offsetof(P, m_fOmniTextureScale), 232}, {offsetof(P, m_auCubeTextures), 236},
        {offsetof(P, m_afShadowProjection), 248}, {offsetof(P, m_fScaledRange), 256},
        {offsetof(P, m_fShadowStrength), 260},   {offsetof(P, m_afShadowRead), 264},
        {offsetof(P, m_fLightFactor), 284},      {sizeof(P), 288},
    };
    for (size_t u = 0; u < std::size(axCases); ++u)
        EXPECT_EQ(axCases[u].uExpected, axCases[u].uOffset) << "row " << u;
}

TEST_F(Tolva_RUVO_OmniLightsTest, ConstantsOfAShadowedTexturedConeLightWithACustomVolume)
{
    Tolva_Photon xLight;
    xLight.m_xPosition = Tolva_Vector_3(1.0f, 2.0f, 3.0f);
    xLight.m_fRange = 4.0f;
    xLight.m_xColour = Tolva_Vector_3(0.5f, 0.25f, 1.0f);
    xLight.m_uFlags |= Tolva_Photon::kuCustomVolume | Tolva_Photon::kuAngularFalloff | Tolva_Photon::kuLightFactorOff;
    // Corners (0, 0, 0) and (2, 4, 6) give centre (1, 2, 3) and half extents (1, 2, 3). The half
    // extents are the diagonal expected at 64, 84 and 104, and the centre is the row at 112.
    xLight.m_xCustomVolume = Tolva_Bounding_Box(Tolva_Vector_3(0.0f, 0.0f, 0.0f), Tolva_Vector_3(2.0f, 4.0f, 6.0f));
    xLight.m_fFalloffScale = 2.0f;
    xLight.m_fFalloffExponent = 3.0f;
    xLight.m_fAngularOffset = 0.25f;
    xLight.m_fAngularScale = 5.0f;
    // The constant at 232 is expected as 1 / 0.50001, about 1.99996, and not as 2; the tolerance
    // of EXPECT_FLOAT_EQ is tight enough to tell them apart.
    xLight.m_fOmniTextureParameter = 0.5f;
    xLight.m_iCubeTexture = 7;
    Tolva_RenderPhotonData xRecord;
    xRecord.m_pxPhoton = &xLight;
    // The colour is written times twice the fade, so a fade of one half leaves it unchanged: 0.5 x
    // 2 x 0.5 = 0.5.
    xRecord.m_fFade = 0.5f;
    // Near 1 and far 5 give 5 / (5 - 1) = 1.25 and -1 x 5 / (5 - 1) = -1.25 at 248 and 252. Depth
    // is then 1.25 - 1.25 / z, which is 0 at z = 1 and 1 at z = 5.
    xRecord.m_xFrustum.m_fNear = 1.0f;
    xRecord.m_xFrustum.m_fFar = 5.0f;

    Tolva_RUVO_PointParams xParams{};
    // The last argument, 1.5, is expected to come out as a shadow strength of 1 at 260. The next
    // test passes 0 and expects 0 there.
    R::UpdatePerPhotonParams(xRecord, xLight, 1, false, 1.5f, xParams);
    // The edges of a regular 20-gon come in to cos(pi / 20) of its radius, so a mesh must be
    // enlarged by the inverse to reach the full circle; it is squared here. Level 1 gives about
    // 1.0251, so range 4 becomes about 4.1003 at 256.
    float const fScale = 1.0f / std::pow(std::cos(3.14159265f / 20.0f), 2.0f);
    struct Case
    {
        size_t uOffset;
        float fExpected;
    };
    Case const axFloats[] = {
        {0, 1.0f},     {20, 1.0f},    {40, 1.0f},     {60, 1.0f},     {12, 0.0f},   // identity rotation rows
        {64, 1.0f},    {84, 2.0f},    {104, 3.0f},    {76, 0.0f},                   // scaled volume axes
        {112, 1.0f},   {116, 2.0f},   {120, 3.0f},    {124, 1.0f},                  // volume centre, w 1
        {128, 1.0f},   {132, 2.0f},   {136, 3.0f},    {144, 4.0f},                  // position, range
        {168, -1.0f},  {176, 0.25f},                                                // -forward z, 1 / range
        {192, 0.5f},   {196, 0.25f},  {200, 1.0f},                                  // colour x 2 x fade
        {212, 2.0f},   {216, 3.0f},   {220, 0.25f},   {224, 5.0f},                  // falloff
        {228, xLight.GetArcCosLimitAngle(20)},        {232, 1.0f / 0.50001f},
        {248, 1.25f},  {252, -1.25f},                                               // face projection
        {256, 4.0f * fScale},         {260, 1.0f},    {284, 0.0f},
    };
    for (Case const& rxCase : axFloats)
        EXPECT_FLOAT_EQ(rxCase.fExpected, FloatAt(xParams, rxCase.uOffset)) << "offset " << rxCase.uOffset;
    // These are flags and not texture indices: cube texture 7 is expected as 1 at 236, and the
    // second texture, which is not set here, as 0 at 240.
    EXPECT_EQ(1u, UintAt(xParams, 208));
    EXPECT_EQ(1u, UintAt(xParams, 236));
    EXPECT_EQ(0u, UintAt(xParams, 240));
}

TEST_F(Tolva_RUVO_OmniLightsTest, UnshadowedPlainLightLeavesTheOptionalFieldsAloneAtAnyLevel)
{
    Tolva_Photon xLight;
    Tolva_RenderPhotonData xRecord;
    xRecord.m_pxPhoton = &xLight;
    xRecord.m_fFade = 1.0f;
    Tolva_RUVO_PointParams axParams[2];
    unsigned const auLevels[2] = {3, 9};  // levels past the table use the last one
    for (size_t u = 0; u < 2; ++u)
    {
        // The fill makes an unwritten field recognisable as 0x5A5A5A5A. It also gives both blocks
        // the same start, without which the memcmp below could differ in bytes that no field
        // covers.
        std::memset(&axParams[u], 0x5A, sizeof axParams[u]);
        R::UpdatePerPhotonParams(xRecord, xLight, auLevels[u], false, 0.0f, axParams[u]);
    }
    Tolva_RUVO_PointParams const& xParams = axParams[0];
    uint32_t const uUntouched = 0x5A5A5A5Au;
    // Offsets 64 to 124 belong to the custom volume, 248 and 252 to the shadow projection. A plain
    // unshadowed light must leave them as they were, so a caller cannot count on them being
    // cleared.
    for (size_t uOffset : {64, 100, 124, 248, 252})
        EXPECT_EQ(uUntouched, UintAt(xParams, uOffset)) << "offset " << uOffset;
    EXPECT_EQ(0.0f, FloatAt(xParams, 260));
    // The factor is 1 unless kuLightFactorOff is set; the previous test sets it and expects 0.
    EXPECT_EQ(1.0f, FloatAt(xParams, 284));
    EXPECT_EQ(0u, UintAt(xParams, 208));
    EXPECT_EQ(0u, UintAt(xParams, 236));
    EXPECT_EQ(0, std::memcmp(&axParams[0], &axParams[1], sizeof xParams));
    EXPECT_FLOAT_EQ(R::GetRangeScale(3), R::GetRangeScale(9));
}

TEST_F(Tolva_RUVO_OmniLightsTest, GeometryAndLevelFollowTheLightsShape)
{
    struct Case
    {
        uint16_t uFlags;
        float fDistance;
        R::Geometry eGeometry;
        unsigned uLevel;
    };
    // A custom volume decides the shape before angular falloff does: with both flags the result is
    // still a cube, and a cube reports level 0.
    Case const axCases[] = {
        {0, 10.0f, R::kSphere, 1},
        {0, 1000.0f, R::kSphere, 1},  // one level asked for: always level 1
        {Tolva_Photon::kuAngularFalloff, 10.0f, R::kSegment, 1},
        {Tolva_Photon::kuCustomVolume, 10.0f, R::kCube, 0},
        {Tolva_Photon::kuCustomVolume | Tolva_Photon::kuAngularFalloff, 10.0f, R::kCube, 0},
    };
    for (Case const& rxCase : axCases)
    {
        Tolva_Photon xLight;
        xLight.m_uFlags |= rxCase.uFlags;
        xLight.m_xPosition = Tolva_Vector_3(0.0f, 0.0f, rxCase.fDistance);
        // Starts at a value that no row expects, so the check fails if ChooseGeometry returns
        // without writing the level.
        unsigned uLevel = 99;
        EXPECT_EQ(rxCase.eGeometry, R::ChooseGeometry(xLight, uLevel)) << rxCase.uFlags;
        EXPECT_EQ(rxCase.uLevel, uLevel) << rxCase.uFlags;
    }
    // Level 0 gives about 1.0097 and level 3 about 1.0718: the coarser the mesh, the further it
    // must be enlarged to enclose the light's range.
    EXPECT_FLOAT_EQ(1.0f / std::pow(std::cos(3.14159265f / 32.0f), 2.0f), R::GetRangeScale(0));
    EXPECT_FLOAT_EQ(1.0f / std::pow(std::cos(3.14159265f / 12.0f), 2.0f), R::GetRangeScale(3));
}

TEST_F(Tolva_RUVO_OmniLightsTest, PermutationFromShadowTexturesAndConeCube)
{
    struct Case
    {
        int iFirst;
        int iSecond;
        uint16_t uFlags;
        bool bShadowed;
        uint32_t uExpected;
    };
    // The cone cube needs both flags; the last two rows of the table show that either one alone
    // adds nothing.
    uint16_t const uConeCube = Tolva_Photon::kuCustomVolume | Tolva_Photon::kuAngularFalloff;
    // The value is a sum of bits: 1 for shadowed, 2 for a first texture, 4 for a second one beside
    // it, 8 for the cone cube. Two textures on a shadowed cone cube give 1 + 2 + 4 + 8 = 15.
    Case const axCases[] = {
        {-1, -1, 0, false, 0}, {-1, -1, 0, true, 1}, {3, -1, 0, false, 2}, {3, -1, 0, true, 3},
        {3, 4, 0, false, 6},   {3, 4, 0, true, 7},
        {-1, 4, 0, false, 0},  // a second texture without a first is not used
        {-1, 4, 0, true, 1},   {3, 4, uConeCube, true, 15}, {-1, -1, uConeCube, false, 8},
        {-1, -1, Tolva_Photon::kuAngularFalloff, false, 0}, {-1, -1, Tolva_Photon::kuCustomVolume, false, 0},
    };
    for (Case const& rxCase : axCases)
    {
        Tolva_Photon xLight;
        xLight.m_iCubeTexture = rxCase.iFirst;
        xLight.m_iSecondCubeTexture = rxCase.iSecond;
        xLight.m_uFlags |= rxCase.uFlags;
        EXPECT_EQ(rxCase.uExpected, R::GetPermutation(xLight, rxCase.bShadowed))
            << rxCase.iFirst << " " << rxCase.iSecond << " " << rxCase.uFlags << " " << rxCase.bShadowed;
    }
}

TEST_F(Tolva_RUVO_OmniLightsTest, CameraWithinTheNearPlaneRadiusOfTheVolumeIsInside)
{
    Tolva_CameraData const& rxCamera = Tolva_Camera::GetCurrentCamera();
    float const f = R::GetNearPlaneRadius(rxCamera);
    // This is the distance from the eye to a corner of the near plane, the furthest point of that
    // plane from the eye.
    float const fExpected = rxCamera.m_fNearClipDistance *
                            std::sqrt(1.0f + std::pow(std::tan(rxCamera.m_fHalfVerticalFOV), 2.0f) +
                                      std::pow(std::tan(rxCamera.m_fHalfHorizontalFOV), 2.0f));
    EXPECT_FLOAT_EQ(fExpected, f);
    // With a radius of zero the rows at 0.5 and 2 radii would describe the same distance but
    // expect opposite answers, so the test stops here.
    ASSERT_GT(f, 0.0f);
    // The sphere is tested at its enlarged size and not at the bare range: 2 x 1.0251 is about
    // 2.0502.
    float const fSphere = 2.0f * R::GetRangeScale(1);
    struct Case
    {
        uint16_t uFlags;
        float fDistance;
        bool bInside;
    };
    Case const axCases[] = {
        {0, fSphere - 0.01f, true},
        {0, fSphere + 0.5f * f, true},  // the near plane reaches into the volume
        {0, fSphere + 2.0f * f, false},
        {Tolva_Photon::kuCustomVolume, 1.0f + 0.5f * f, true},
        {Tolva_Photon::kuCustomVolume, 1.0f + 2.0f * f, false},
    };
    for (Case const& rxCase : axCases)
    {
        Tolva_Photon xLight;
        xLight.m_fRange = 2.0f;
        xLight.m_uFlags |= rxCase.uFlags;
        xLight.m_xPosition = Tolva_Vector_3(0.0f, 0.0f, rxCase.fDistance);
        // The near face lies 1 unit before the light's position, so a distance of 1 + 0.5 f leaves
        // a gap of half the near-plane radius, and 1 + 2 f a gap of twice it.
        xLight.m_xCustomVolume =
            Tolva_Bounding_Box(Tolva_Vector_3(-1.0f, -1.0f, rxCase.fDistance - 1.0f),
                               Tolva_Vector_3(1.0f, 1.0f, rxCase.fDistance + 1.0f));
        EXPECT_EQ(rxCase.bInside, R::IsCameraInside(xLight, 1, rxCamera)) << rxCase.uFlags << " " << rxCase.fDistance;
    }
}
}  // namespace Tolva_RUVO_OmniLights_Test
