// The level's procedural sky: its record through the loader's entry point
// (versions, layers, the sky box's part, damage), the daylight model's
// coefficients and the main light it keeps through the photon system.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <thread>
#include <vector>

#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tests/Tolva/Independent/Interface/Tolva_CommandConsole_TestSupport.h"
#include "Tests/Tolva/Independent/Rendering/Tolva_Photon_TestSupport.h"
#include "Tolva/Independent/ChunkSystem/Tolva_ChunkLoading_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Sky.h"
#include "Tolva/Independent/Core/Tolva_Core.h"
#include "Tolva/Independent/Core/Tolva_Maths.h"
#include "Tolva/Independent/Rendering/Tolva_Photon.h"
#include "Tolva/Independent/Rendering/Tolva_Texture_Management.h"
#include "Tolva/Independent/SpecialFX/Tolva_ProceduralSky.h"
#include "Tolva/Independent/SpecialFX/Tolva_Skybox.h"

namespace Tolva_ProceduralSky_Test
{
using PS = Tolva_ProceduralSky;

// Runs the sky on top of the photon system's fixture. The sky keeps a photon, so it is initialised
// after the base fixture and shut down before it. The resets in between clear static values that
// would otherwise reach the next test.
class Tolva_ProceduralSkyFrontEndTest : public Tolva_Photon_TestSupport::Fixture
{
protected:
    Tolva_ProceduralSkyFrontEndTest() : Tolva_Photon_TestSupport::Fixture(1) {}
    void SetUp() override
    {
        Tolva_Photon_TestSupport::Fixture::SetUp();
        PS::Initialise();
    }
    void TearDown() override
    {
        PS::Shutdown();
        PS::Test_Reset();
        Tolva_Skybox::Test_Reset();
        Tolva_TimersTestAccess::SetGameTime(0.0f);
        Tolva_Texture_Management::Shutdown();
        Tolva_Photon_TestSupport::Fixture::TearDown();
    }

    // The record (and from version 2 the sky box's) as the level stores it.
    static std::vector<unsigned char> Record(PS::Settings const& rxSky, int iVersion)
    {
        // Only the bytes up to the stream's position are copied, since the buffer may be larger
        // than what was written, and they are copied before the stream goes out of scope.
        Tolva_Chunk_Memory_Stream xOut(256u);
        PS::Write(xOut, rxSky, iVersion);
        unsigned char const* puc = static_cast<unsigned char const*>(xOut.GetBuffer());
        return std::vector<unsigned char>(puc, puc + xOut.GetPosition());
    }
    static bool Load(std::vector<unsigned char> const& rxBytes, int iVersion)
    {
        // The stream gets the exact size of the bytes, so a record that was cut short really ends
        // where the vector ends.
        Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(rxBytes.data()), static_cast<unsigned int>(rxBytes.size()));
        return PS::Load(xIn, iVersion);
    }
    // A sun whose zenith cosine is c, by day.
    static PS::Settings DaySky(float c)
    {
        PS::Settings xSky;
        // The direction has length 1 for any c from 0 to 1, since (1 - c * c) + c * c = 1. A c of
        // 1 puts it straight up, and 0.45 gives about (0.893, 0.45, 0).
        Tolva_Maths::OrientationFromDirection(xSky.m_xSunOrient, Tolva_Vector_3(std::sqrt(1.0f - c * c), c, 0.0f));
        return xSky;
    }
    static bool Near(Tolva_Vector_3 const& a, Tolva_Vector_3 const& b)
    {
        // A NaN component makes its comparison false, so a broken vector is never near anything.
        return std::fabs(a.x - b.x) < 1e-4f && std::fabs(a.y - b.y) < 1e-4f && std::fabs(a.z - b.z) < 1e-4f;
    }
};

TEST_F(Tolva_ProceduralSkyFrontEndTest, ADaySkyGivesTheSunItsColourAndOrientation)
{
    // The height of the sun picks the colour of the light: a zenith cosine of 0.45 has to give
    // (255, 242, 127.5) / 32, about (7.97, 7.56, 3.98). The sun colour set next is a separate
    // value and must not leak into it.
    PS::Settings xSky = DaySky(0.45f);
    xSky.m_xSunColour = {3.0f, 2.0f, 1.0f};
    ASSERT_TRUE(Load(Record(xSky, PS::kiMaxVersion), PS::kiMaxVersion));
    ASSERT_NE(PS::GetPhoton(), nullptr);
    EXPECT_TRUE(PS::GetPhoton()->HasFlag(Tolva_Photon::kuGlobal));
    EXPECT_TRUE(PS::GetPhoton()->HasFlag(Tolva_Photon::kuActive));
    EXPECT_EQ(PS::GetPhoton()->m_fNearDistance, 1.0f);
    EXPECT_EQ(PS::GetPhoton()->m_fRange, 150.0f);
    EXPECT_TRUE(Near(PS::GetPhoton()->m_xColour, Tolva_Vector_3(255.0f, 242.0f, 127.5f) * (1.0f / 32.0f)));
    EXPECT_TRUE(Near(PS::GetSunDir(), xSky.m_xSunOrient.GetColumn(2)));
    Tolva_Vector_3 xTowards, xColour;
    // The main light's direction is the sun direction negated, while the photon's colour is passed
    // on unchanged.
    PS::GetMainLightDirection(xTowards);
    PS::GetMainLightColour(xColour);
    EXPECT_TRUE(Near(xTowards, xSky.m_xSunOrient.GetColumn(2) * -1.0f));
    EXPECT_TRUE(Near(xColour, PS::GetPhoton()->m_xColour));
    EXPECT_TRUE(Near(PS::GetSunColour(), Tolva_Vector_3(3.0f, 2.0f, 1.0f)));
    // The luminance coefficients of turbidity 2.
    EXPECT_NEAR(PS::GetPreetham(0).z, 0.17872f * 2.0f - 1.46303f, 1e-5f);
    // Entries 0 to 4 hold the five coefficients of the Perez formula, with the chromaticities in x
    // and y and the luminance in z. At turbidity 2 this one is -0.0065 + 0.04517 = 0.03867.
    EXPECT_NEAR(PS::GetPreetham(4).x, -0.00325f * 2.0f + 0.04517f, 1e-5f);

    // A custom colour is taken eight times over.
    xSky.m_bUseCustomLightColour = true;
    xSky.m_xCustomLightColour = {0.5f, 0.25f, 0.125f};
    // Version 4 already has the custom colour but not the sun colour, so the photon becomes 0.5 *
    // 8 = 4 in red while the sun colour of the previous load stays.
    ASSERT_TRUE(Load(Record(xSky, 4), 4));
    EXPECT_TRUE(Near(PS::GetPhoton()->m_xColour, Tolva_Vector_3(4.0f, 2.0f, 1.0f)));
    EXPECT_TRUE(Near(PS::GetSunColour(), Tolva_Vector_3(3.0f, 2.0f, 1.0f))) << "version 4 has no sun colour";
}

TEST_F(Tolva_ProceduralSkyFrontEndTest, AtNightTheMoonLightsAndTheSkyDarkens)
{
    PS::Settings xSky = DaySky(0.8f);
    // The sun's orientation is still in the record but must be ignored at night: the sun direction
    // becomes straight down whatever was stored.
    xSky.m_bIsDay = false;
    Tolva_Maths::OrientationFromDirection(xSky.m_xMoonOrient, Tolva_Vector_3(0.0f, 0.6f, 0.8f));
    xSky.m_fGodRaysStrength = 0.7f;
    struct Case
    {
        int iVersion;
        float fGodRays;
    };
    // The strength is written in all four settings but is part of the record only from version 9,
    // so the older ones must leave the default of 0. Version 9 comes last, and the checks after
    // the loop look at the sky it loaded.
    for (Case const c : {Case{5, 0.0f}, Case{6, 0.0f}, Case{8, 0.0f}, Case{9, 0.7f}})
    {
        // Puts the strength back before each load, so that a value seen afterwards comes from that
        // record alone.
        PS::ResetGodRaysToDefaults();
        ASSERT_TRUE(Load(Record(xSky, c.iVersion), c.iVersion)) << c.iVersion;
        EXPECT_EQ(PS::GetGodRaysStrength(), c.fGodRays) << c.iVersion;
    }
    EXPECT_TRUE(Near(PS::GetSunDir(), Tolva_Vector_3(0.0f, -1.0f, 0.0f)));
    // The moon's light is a fixed dim grey, and its direction comes from the moon's orientation.
    EXPECT_TRUE(Near(PS::GetPhoton()->m_xColour, Tolva_Vector_3(0.1075f, 0.1075f, 0.1075f)));
    EXPECT_TRUE(Near(PS::GetPhoton()->GetForward(), xSky.m_xMoonOrient.GetColumn(2)));
    // The sun straight down: the zenith luminance is scaled by 0.001.
    float const T = 2.0f, fTheta = 0.5f * 3.14159265f;
    float const A = 0.17872f * T - 1.46303f, B = -0.3554f * T + 0.42749f, C = -0.02266f * T + 5.32505f,
                D = 0.12064f * T - 2.57705f;
    // The Perez formula looking straight up with the sun's angle taken as 90 degrees. The squared
    // cosine of that angle is 0, so the fifth coefficient drops out and only four are needed.
    float const fPerez = (1.0f + A * std::exp(B)) * (1.0f + C * std::exp(D * fTheta));
    // Entry 5 is stored already divided by the Perez value, so multiplying it back gives the
    // zenith luminance: (-0.431 + 2.4192) * 0.001 = 0.0019882.
    EXPECT_NEAR(PS::GetPreetham(5).z * fPerez, (-0.2155f * T + 2.4192f) * 0.001f, 1e-6f);
    // North straight ahead: the star field's fixed rows.
    EXPECT_TRUE(Near(PS::GetStarsOrient().GetColumn(0), Tolva_Vector_3(-0.097062f, -0.860194f, -0.500645f)));
    EXPECT_TRUE(Near(PS::GetStarsOrient().GetColumn(1), Tolva_Vector_3(0.995278f, -0.083888f, -0.048824f)));
}

TEST_F(Tolva_ProceduralSkyFrontEndTest, LayersPastThreeAreReadAndDroppedAndOnlyMovingOnesMove)
{
    PS::Settings xSky;
    // The writer puts out four layers while the sky keeps three. The loader must still read past
    // the fourth, or the fields behind it would be taken from the wrong bytes.
    xSky.m_iSkyLayerCount = 4;
    auto SetLayer = [&](int i, float fOffset, float fSpeed, float fBrightness) {
        xSky.m_axLayers[i].m_fOffset = fOffset;
        xSky.m_axLayers[i].m_fSpeed = fSpeed;
        xSky.m_axLayers[i].m_fHDRBrightness = fBrightness;
    };
    SetLayer(0, 400.0f, 0.0f, 2.0f);   // still, even outside 0 to 360
    SetLayer(1, 350.0f, 20.0f, 1.0f);
    SetLayer(2, 5.0f, -20.0f, 0.5f);
    xSky.m_fHorizon = 0.25f;
    xSky.m_fGodRaysStrength = 0.9f;   // after the dropped fourth layer
    ASSERT_TRUE(Load(Record(xSky, 9), 9));
    EXPECT_EQ(PS::GetSkyLayerCount(), 3);
    EXPECT_EQ(PS::GetHorizon(), 0.25f);
    // The right strength here shows that the dropped layer's bytes were consumed.
    EXPECT_EQ(PS::GetGodRaysStrength(), 0.9f);
    EXPECT_EQ(PS::GetSkyHDRBrightness(2), 0.5f);
    EXPECT_EQ(PS::GetSkyLayerTextureIndex(0), -1);
    Tolva_TimersTestAccess::SetGameTime(1.0f);
    PS::Update();
    // A layer with no speed is left alone altogether, so its 400 is not even brought into the
    // range of 0 to 360.
    EXPECT_EQ(PS::GetSkyLayerOffset(0), 400.0f);
    // 350 + 20 * 1 = 370 wraps to 10. The third layer goes the other way: 5 - 20 = -15 wraps to
    // 345.
    EXPECT_NEAR(PS::GetSkyLayerOffset(1), 10.0f, 1e-4f);
    EXPECT_NEAR(PS::GetSkyLayerOffset(2), 345.0f, 1e-4f);
    Tolva_TimersTestAccess::SetGameTime(0.0f);   // paused
    // With a game time of 0 the step is 0, so the offsets stay where the last update left them.
    PS::Update();
    EXPECT_NEAR(PS::GetSkyLayerOffset(1), 10.0f, 1e-4f);

    // A layer with a texture takes a texture slot; version 7 has a horizon
    // but keeps the sun colour.
    xSky.m_iSkyLayerCount = 1;
    xSky.m_axLayers[0].m_xTexture = "clouds.dds";
    xSky.m_fHorizon = 0.5f;
    xSky.m_xSunColour = {9.0f, 9.0f, 9.0f};
    // Taken just before the load, because a version 7 record carries no sun colour and the 9s set
    // above must not appear.
    Tolva_Vector_3 const xSunColourBefore = PS::GetSunColour();
    ASSERT_TRUE(Load(Record(xSky, 7), 7));
    EXPECT_EQ(PS::GetSkyLayerCount(), 1);
    EXPECT_GE(PS::GetSkyLayerTextureIndex(0), 0);
    EXPECT_EQ(PS::GetHorizon(), 0.5f);
    EXPECT_TRUE(Near(PS::GetSunColour(), xSunColourBefore));
}

TEST_F(Tolva_ProceduralSkyFrontEndTest, TheSkyBoxRecordFollowsFromVersionTwo)
{
    // The sky box is not part of Settings; the writer takes it from the sky box's own static
    // state. It is filled here, recorded below, then cleared, so that what is found after loading
    // must come from the record.
    Tolva_Skybox::SetTexture("front", 0);
    Tolva_Skybox::SetTexture("cloud", 7);
    Tolva_Skybox::SetColours(10.0f, 20.0f, 30.0f);
    Tolva_Skybox::SetObjectColours(1.0f, 2.0f, 3.0f);
    Tolva_Skybox::SetOrientationAroundYAxis(0.5f);
    Tolva_Skybox::SetRightTextureIsLeftUpsideDown(true);
    Tolva_Skybox::Test_SetUseSkyboxTextures(true);
    PS::Settings xSky;
    // A north turned a quarter about y, recognisable by the 1 in row 0, column 2, where the
    // identity has 0.
    xSky.m_xNorthOrient = Tolva_Matrix_3x3(0.0f, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f, -1.0f, 0.0f, 0.0f);
    std::vector<unsigned char> const xV3 = Record(xSky, 3), xV2 = Record(xSky, 2), xV1 = Record(xSky, 1);
    // The sky box's version, six empty names and two of 8 bytes, seven floats, three flags.
    EXPECT_EQ(xV2.size(), xV1.size() + 4 + 6 * 4 + 2 * 8 + 7 * 4 + 3);

    // Clears the names, colours and flags after all three records are made; clearing earlier would
    // have recorded the empty state.
    for (unsigned int u = 0; u < Tolva_Skybox::kuNumTextures; ++u)
        Tolva_Skybox::SetTexture("", u);
    Tolva_Skybox::SetColours(0.0f, 0.0f, 0.0f);
    Tolva_Skybox::SetRightTextureIsLeftUpsideDown(false);
    Tolva_Skybox::Test_SetUseSkyboxTextures(false);
    ASSERT_TRUE(Load(xV3, 3));
    EXPECT_STREQ(Tolva_Skybox::GetTexture(0), "front");
    EXPECT_STREQ(Tolva_Skybox::GetTexture(7), "cloud");
    float afColour[3], afObjectColour[3];
    Tolva_Skybox::GetColours(afColour[0], afColour[1], afColour[2]);
    Tolva_Skybox::GetObjectColours(afObjectColour[0], afObjectColour[1], afObjectColour[2]);
    EXPECT_EQ(afColour[2], 30.0f);
    EXPECT_EQ(afObjectColour[1], 2.0f);
    EXPECT_EQ(Tolva_Skybox::GetOrientationAroundYAxis(), 0.5f);
    EXPECT_TRUE(Tolva_Skybox::GetRightTextureIsLeftUpsideDown());
    EXPECT_TRUE(Tolva_Skybox::GetUseSkyboxTextures());
    EXPECT_EQ(PS::GetNorthOrient()(0, 2), 1.0f) << "version 3 keeps north";
    // North was loaded from version 3 a moment ago, so version 2 has to set it back actively and
    // not just leave it.
    ASSERT_TRUE(Load(xV2, 2));
    EXPECT_EQ(PS::GetNorthOrient()(0, 2), 0.0f) << "version 2 and older look north along z";

    // A sky-box version other than 0 keeps the sky box; the sky still loads.
    Tolva_Skybox::SetTexture("kept", 0);
    xSky.m_fTurbidity = 3.0f;
    std::vector<unsigned char> xRecord = Record(xSky, 2);
    // A version 2 record is a version 1 record with the sky box behind it, so the size of the
    // version 1 record is the offset of the sky box's version number. Setting its first byte turns
    // the 0 into 1.
    xRecord[xV1.size()] = 1;
    EXPECT_TRUE(Load(xRecord, 2));
    EXPECT_EQ(PS::GetTurbidity(), 3.0f);
    EXPECT_STREQ(Tolva_Skybox::GetTexture(0), "kept");
}

TEST_F(Tolva_ProceduralSkyFrontEndTest, DamagedRecordsAndLaterVersionsChangeNothing)
{
    PS::Settings xSky;
    // Differs from the default of 2, so a load that applied part of a damaged record would be seen
    // in the turbidity.
    xSky.m_fTurbidity = 5.0f;
    xSky.m_iSkyLayerCount = 2;
    std::vector<unsigned char> const xGood = Record(xSky, 9);
    // Offsets into a version-9 record: the layer count follows 3 orientations,
    // 3 positions, turbidity, day, bounce, custom flag and colour, tint, boost.
    size_t const uCountAt = 3 * 36 + 3 * 12 + 4 + 1 + 4 + 1 + 12 + 12 + 12;
    // Overwrites the count at offset 108 + 36 + 4 + 1 + 4 + 1 + 12 + 12 + 12 = 190. That is not a
    // multiple of 4, so the int is copied bytewise and not written through a pointer.
    auto WithCount = [&](int iCount) {
        std::vector<unsigned char> x = xGood;
        std::memcpy(&x[uCountAt], &iCount, 4);
        return x;
    };
    // Three bytes fewer leave the last value incomplete, so the failure shows only after almost
    // everything has been read. The loader has to finish reading before it changes the sky.
    std::vector<unsigned char> const xCut(xGood.begin(), xGood.begin() + static_cast<std::ptrdiff_t>(xGood.size() - 3));
    struct Case
    {
        std::vector<unsigned char> xBytes;
        int iVersion;
        char const* szWhat;
    };
    // The counts have to be refused before they drive a loop or an index. The good bytes with
    // versions 12 and -1 show that the version number alone is enough for a refusal.
    Case const axCases[] = {
        {xCut, 9, "cut short"},
        {WithCount(-1), 9, "a negative layer count"},
        {WithCount(0x7FFFFFFF), 9, "a layer count past the record"},
        {xGood, 12, "a later version"},
        {xGood, -1, "a negative version"},
        {{}, 0, "nothing at all"},
    };
    for (Case const& c : axCases)
    {
        // Emptied for each case, so the line found at the end of the loop body belongs to this
        // failure and not to an earlier one.
        Tolva_CommandConsole_TestSupport::ClearStore();
        EXPECT_FALSE(Load(c.xBytes, c.iVersion)) << c.szWhat;
        EXPECT_EQ(PS::GetTurbidity(), 2.0f) << c.szWhat;
        // No record has been accepted yet in this test, so a photon here would mean that a refused
        // record had created the light.
        EXPECT_EQ(PS::GetPhoton(), nullptr) << c.szWhat;
        EXPECT_FALSE(Tolva_CommandConsole_TestSupport::StoredLines().empty()) << c.szWhat;
    }
    // The undamaged record loads, which shows that the refusals above came from the damage and not
    // from the record itself.
    ASSERT_TRUE(Load(xGood, 9));
    EXPECT_EQ(PS::GetTurbidity(), 5.0f);
    EXPECT_EQ(PS::GetSkyLayerCount(), 2);

    // The chunk refuses version 12 and later without reading.
    Tolva_Chunk_Header xHeader{};
    xHeader.m_iVersion = 12;
    // The bytes are a valid version 9 record with a turbidity of 7; only the header says 12. Had
    // the chunk read them, the turbidity would no longer be 5.
    xSky.m_fTurbidity = 7.0f;
    std::vector<unsigned char> const xLater = Record(xSky, 9);
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(xLater.data()), static_cast<unsigned int>(xLater.size()));
    EXPECT_FALSE(Tolva_Chunk_ProceduralSky::Process(xHeader, xIn));
    EXPECT_EQ(PS::GetTurbidity(), 5.0f);
}
TEST_F(Tolva_ProceduralSkyFrontEndTest, ARecordReadOffTheMainThreadLeavesTheLightToTheNextFrame)
{
    std::vector<unsigned char> const xRecord = Record(DaySky(0.45f), PS::kiMaxVersion);
    // Registers this thread as the main one, so that the loader thread below counts as another.
    Tolva_Core::Platform_SetMainThread();
    bool bLoaded = false;
    std::thread xLoader([&] { bLoaded = Load(xRecord, PS::kiMaxVersion); });
    // The lambda uses locals by reference, so the thread must have ended before bLoaded is read or
    // the function returns.
    xLoader.join();
    EXPECT_TRUE(bLoaded);
    EXPECT_EQ(PS::GetPhoton(), nullptr) << "no photon made off the main thread";
    // The values loaded by the other thread become a photon during these calls of an ordinary
    // frame, made here on the main thread.
    PS::Update();
    PS::UpdateConstants();
    // Undone before the ASSERT, which returns from the test when it fails and would leave the
    // thread registered for later tests.
    Tolva_Core::Platform_ForgetMainThread();
    ASSERT_NE(PS::GetPhoton(), nullptr);
    EXPECT_TRUE(Near(PS::GetPhoton()->m_xColour, Tolva_Vector_3(255.0f, 242.0f, 127.5f) * (1.0f / 32.0f)));
}

TEST_F(Tolva_ProceduralSkyFrontEndTest, TheSkyColourAndIrradianceFollowTheSun)
{
    // The sun overhead: straight up the sky has its zenith values, whose
    // luminance the colour carries; away from the sun it darkens.
    PS::Settings xSky = DaySky(1.0f);
    ASSERT_TRUE(Load(Record(xSky, PS::kiMaxVersion), PS::kiMaxVersion));
    Tolva_Vector_3 xUp, xLow;
    PS::GetSkyColour(xUp, Tolva_Vector_3(0.0f, 1.0f, 0.0f));
    // A direction of length 1, about 11.5 degrees above the horizon: 0.04 + 0.96 = 1.
    PS::GetSkyColour(xLow, Tolva_Vector_3(0.0f, 0.2f, 0.9797959f));
    // The Perez formula with both the view and the sun at the zenith. The angle between them is 0,
    // so the exponential of the third coefficient and the squared cosine of the fifth are both 1,
    // leaving (1 + A * exp(B)) * (1 + C + E) times the stored zenith value.
    float const fZenithY = PS::GetPreetham(5).z * (1.0f + PS::GetPreetham(0).z * std::exp(PS::GetPreetham(1).z)) *
                           (1.0f + PS::GetPreetham(2).z + PS::GetPreetham(4).z);
    // The weights are the usual luminance of linear RGB, and the tolerance is a thousandth of the
    // expected value.
    EXPECT_NEAR(0.2126f * xUp.x + 0.7152f * xUp.y + 0.0722f * xUp.z, fZenithY, 1e-3f * fZenithY);
    EXPECT_GT(xUp.z, xUp.x) << "a clear zenith is blue";
    EXPECT_LT(xLow.y, xUp.y);
    Tolva_Vector_3 xFlat;
    // The formula divides by the cosine of the view's zenith angle, which is 0 along the horizon,
    // so the result stays finite only if that cosine is kept away from 0.
    PS::GetSkyColour(xFlat, Tolva_Vector_3(1.0f, 0.0f, 0.0f));
    EXPECT_TRUE(std::isfinite(xFlat.x) && std::isfinite(xFlat.y) && std::isfinite(xFlat.z)) << "along the horizon";

    // The light comes from above and from all round alike.
    Tolva_SphericalHarmonics_Order3 axDay[3];
    PS::GetSkyIrradiance(axDay[0], axDay[1], axDay[2]);
    for (Tolva_SphericalHarmonics_Order3 const& rx : axDay)
    {
        EXPECT_GT(rx.m_afCoefficients[0], 0.0f);
        EXPECT_LT(rx.m_afCoefficients[2], 0.0f) << "gathered at the negated directions";
        // Coefficients 1 and 3 belong to the two horizontal axes. With the sun overhead the sky is
        // the same all round, so they cancel up to a small error relative to the constant term.
        EXPECT_NEAR(rx.m_afCoefficients[1], 0.0f, 1e-3f * rx.m_afCoefficients[0]);
        EXPECT_NEAR(rx.m_afCoefficients[3], 0.0f, 1e-3f * rx.m_afCoefficients[0]);
    }
    // The third set is blue and the first red, so a clear day's light is bluer as a whole.
    EXPECT_GT(axDay[2].m_afCoefficients[0], axDay[0].m_afCoefficients[0]);

    // At night one sample from below, (0, -0.1, 0), weighted 0.32, 0.64, 4.
    xSky.m_bIsDay = false;
    ASSERT_TRUE(Load(Record(xSky, PS::kiMaxVersion), PS::kiMaxVersion));
    Tolva_SphericalHarmonics_Order3 axNight[3];
    PS::GetSkyIrradiance(axNight[0], axNight[1], axNight[2]);
    // One weight per colour: 0.32 for red, 0.64 for green and 4 for blue.
    float const afWeights[3] = {0.32f, 0.64f, 4.0f};
    for (int c = 0; c < 3; ++c)
    {
        float const w = afWeights[c];
        // The sample direction is used at its length of 0.1 and not normalised. The linear term in
        // y gets the factor -0.1, the term 3z² - 1 is -1 at z = 0, and x² - y² is -0.01. For red
        // the constant term is 0.32 * 4 / 17, about 0.0753.
        float const afExpected[9] = {w * 4.0f / 17.0f, 0.0f, -0.1f * w * 8.0f / 17.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                                     -w * 5.0f / 68.0f, -0.01f * w * 15.0f / 68.0f};
        // All nine are compared, so the terms that a sample on the y axis cannot feed must be 0 as
        // well.
        for (int i = 0; i < 9; ++i)
            EXPECT_NEAR(axNight[c].m_afCoefficients[i], afExpected[i], 1e-6f) << c << " " << i;
    }
}
}  // namespace Tolva_ProceduralSky_Test
