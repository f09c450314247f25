/*
 * Checks a camera shake that turns an orientation matrix by noise-driven angles, blends with
 * another shake and survives a round trip through a file. The orientation tests work out the
 * expected angle from the same noise source the shake reads, so they pin the formula rather than
 * recorded numbers. They share a fixture that initialises the noise first; the file test samples
 * no noise and does without it.
 */
#include "Tests/Tolva/Independent/FileAccess/Tolva_TestContentRoots.h"
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene_Camera_Shake.h"
#include "Tolva/Independent/FileAccess/Tolva_FileAccess.h"
#include "Tolva/Independent/SpecialFX/Tolva_PerlinNoise_System.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace tolva_cutscene_camera_shake_test
{
float Noise(float fX) { return Tolva_PerlinNoise_System::GetNoise(fX, nullptr); }

class Tolva_Cutscene_Camera_ShakeTest : public ::testing::Test
{
protected:
    void SetUp() override { Tolva_PerlinNoise_System::Initialise(); }

    // The frequency is not set here and stays at its default of 4, on which the noise positions in
    // the tests depend.
    static Tolva_Cutscene_Camera_Shake Enabled(float fPitch, float fYaw, float fRoll)
    {
        Tolva_Cutscene_Camera_Shake xShake;
        xShake.m_uFlags = Tolva_Cutscene_Camera_Shake::kuFlagEnabled;
        xShake.m_fPitchAmplitude = fPitch;
        xShake.m_fYawAmplitude = fYaw;
        xShake.m_fRollAmplitude = fRoll;
        return xShake;
    }
};

TEST_F(Tolva_Cutscene_Camera_ShakeTest, DisabledShakeLeavesTheOrientationExactly)
{
    // A quarter turn about Z instead of the identity, so a disabled shake that reset the matrix
    // would be caught as well.
    Tolva_Matrix_3x3 xOrientation = Tolva_Matrix_3x3::FromRows({0.0f, 1.0f, 0.0f}, {-1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f});
    Tolva_Matrix_3x3 const xBefore = xOrientation;
    Tolva_Cutscene_Camera_Shake().ApplyShake(3.0f, 1.0f, xOrientation);
    // Walks the nine cells by row and column: i = 5 is row 1, column 2. The comparison is exact,
    // since a disabled shake must not even cause rounding.
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(xOrientation(i / 3, i % 3), xBefore(i / 3, i % 3));
}

// A still camera shakes at the minimum intensity 0.2: the pitch is
// 0.1 x 0.2 x the noise at x = frequency (4) x time x 0.2.
TEST_F(Tolva_Cutscene_Camera_ShakeTest, StillCameraShakesAtTheMinimumIntensity)
{
    Tolva_Cutscene_Camera_Shake const xShake = Enabled(0.1f, 0.0f, 0.0f);
    Tolva_Matrix_3x3 xOrientation;
    // The intensity counts twice: it scales the angle and also slows the walk through the noise,
    // so x = 4 x 1 x 0.2 = 0.8.
    xShake.ApplyShake(1.0f, 0.0f, xOrientation);
    // Zero noise would make the expected angle zero, and a shake that did nothing would pass.
    ASSERT_NE(Noise(0.8f), 0.0f);
    float const fPitch = 0.1f * 0.2f * Noise(0.8f);
    // A pure pitch turns about X: row 1 is (0, cos a, -sin a).
    EXPECT_NEAR(xOrientation(1, 2), -std::sin(fPitch), 1e-6f);
    EXPECT_NEAR(xOrientation(0, 0), 1.0f, 1e-6f);
    // A fast camera saturates at intensity 1: x = 4 x 1.1.
    Tolva_Matrix_3x3 xFast;
    // Time 1.1 keeps x at 4.4; at time 1 it would be 4, and classic Perlin noise is zero at whole
    // numbers.
    xShake.ApplyShake(1.1f, 50.0f, xFast);
    ASSERT_NE(Noise(4.4f), 0.0f);
    EXPECT_NEAR(xFast(1, 2), -std::sin(0.1f * Noise(4.4f)), 1e-6f);
}

// Yaw reads the noise 4 further on, roll 12 further on.
TEST_F(Tolva_Cutscene_Camera_ShakeTest, YawAndRollTurnAboutTheirOwnAxes)
{
    Tolva_Matrix_3x3 xYaw;
    // Speed 1 already gives full intensity, so x is 4.4 before the offsets: 8.4 for yaw and 16.4
    // for roll.
    Enabled(0.0f, 0.5f, 0.0f).ApplyShake(1.1f, 1.0f, xYaw);
    ASSERT_NE(Noise(8.4f), 0.0f);
    EXPECT_NEAR(xYaw(0, 2), std::sin(0.5f * Noise(8.4f)), 1e-6f);
    // A turn about Y leaves the Y axis alone, so any pitch or roll leaking in would pull this cell
    // below 1.
    EXPECT_NEAR(xYaw(1, 1), 1.0f, 1e-6f);
    Tolva_Matrix_3x3 xRoll;
    Enabled(0.0f, 0.0f, 0.5f).ApplyShake(1.1f, 1.0f, xRoll);
    ASSERT_NE(Noise(16.4f), 0.0f);
    EXPECT_NEAR(xRoll(1, 0), std::sin(0.5f * Noise(16.4f)), 1e-6f);
    EXPECT_NEAR(xRoll(2, 2), 1.0f, 1e-6f);
}

TEST_F(Tolva_Cutscene_Camera_ShakeTest, LerpFadesASwitchedOffSide)
{
    Tolva_Cutscene_Camera_Shake xOn = Enabled(0.4f, 0.2f, 0.1f);
    xOn.m_fFrequency = 6.0f;
    // A stray bit on the source, which must not reach the result.
    xOn.m_uFlags |= 8u;
    Tolva_Cutscene_Camera_Shake xOff;
    xOff.m_fFrequency = 1.0f;

    Tolva_Cutscene_Camera_Shake xOut;
    xOut.m_uFlags = 16u;
    // The disabled side counts as zero amplitude, so pitch is 0.4 x 0.5 = 0.2. The frequency comes
    // whole from the enabled side: a plain blend of 6 and 1 would give 3.5.
    xOut.Lerp(xOn, xOff, 0.5f);
    EXPECT_TRUE(xOut.IsEnabled());
    EXPECT_EQ(xOut.m_uFlags, 17u);   // its other bits kept
    EXPECT_FLOAT_EQ(xOut.m_fFrequency, 6.0f);
    EXPECT_FLOAT_EQ(xOut.m_fPitchAmplitude, 0.2f);
    EXPECT_FLOAT_EQ(xOut.m_fYawAmplitude, 0.1f);
    EXPECT_FLOAT_EQ(xOut.m_fRollAmplitude, 0.05f);

    // With the sides swapped the shake fades in: 0.4 x 0.25 = 0.1.
    xOut.Lerp(xOff, xOn, 0.25f);
    EXPECT_FLOAT_EQ(xOut.m_fPitchAmplitude, 0.1f);
    EXPECT_FLOAT_EQ(xOut.m_fFrequency, 6.0f);

    Tolva_Cutscene_Camera_Shake xBoth = xOut;
    // With both sides off only the enabled bit is cleared; the amplitudes keep their last values.
    xBoth.Lerp(xOff, xOff, 0.5f);
    EXPECT_FALSE(xBoth.IsEnabled());
    EXPECT_FLOAT_EQ(xBoth.m_fPitchAmplitude, 0.1f);   // left as it was
}

TEST_F(Tolva_Cutscene_Camera_ShakeTest, LerpBetweenTwoEnabledShakes)
{
    Tolva_Cutscene_Camera_Shake const xFrom = Enabled(0.0f, 1.0f, 2.0f);
    Tolva_Cutscene_Camera_Shake const xTo = Enabled(1.0f, 1.0f, 4.0f);
    struct Case
    {
        float fT, fPitch, fRoll;
    };
    // The blend factor is clamped to 0..1, so -1 gives the first shake and 3 the second. At 0.25
    // the roll is 2 + 0.25 x 2 = 2.5.
    for (Case const& c : {Case{-1.0f, 0.0f, 2.0f}, Case{0.25f, 0.25f, 2.5f}, Case{1.0f, 1.0f, 4.0f}, Case{3.0f, 1.0f, 4.0f}})
    {
        Tolva_Cutscene_Camera_Shake xOut;
        xOut.Lerp(xFrom, xTo, c.fT);
        EXPECT_TRUE(xOut.IsEnabled());
        EXPECT_FLOAT_EQ(xOut.m_fPitchAmplitude, c.fPitch) << c.fT;
        EXPECT_FLOAT_EQ(xOut.m_fRollAmplitude, c.fRoll) << c.fT;
        EXPECT_FLOAT_EQ(xOut.m_fYawAmplitude, 1.0f) << c.fT;
    }
}
} // namespace tolva_cutscene_camera_shake_test

namespace tolva_cutscene_camera_shake_test
{
// Saved at a moving pointer and loaded from an open file: the same shake;
// a file cut short leaves the shake as it was.
TEST(Tolva_Cutscene_Camera_ShakeChunkTest, SavedShakesLoadBackFromAFile)
{
    Tolva_Cutscene_Camera_Shake xSaved;
    xSaved.m_uFlags = Tolva_Cutscene_Camera_Shake::kuFlagEnabled;
    xSaved.m_fFrequency = 6.0f;
    xSaved.m_fYawAmplitude = 0.3f;
    xSaved.m_fRollAmplitude = 0.02f;
    // Eight spare bytes of 0xEE follow the record, so a write past its end shows up.
    std::vector<unsigned char> axBytes(Tolva_Cutscene_Camera_Shake::kuStoredSize + 8, 0xEE);
    char* pcCursor = reinterpret_cast<char*>(axBytes.data());
    // The cursor is passed by reference and must end up exactly one record further on.
    xSaved.SaveToChunk(pcCursor);
    EXPECT_EQ(pcCursor - reinterpret_cast<char*>(axBytes.data()), static_cast<long>(Tolva_Cutscene_Camera_Shake::kuStoredSize));
    EXPECT_EQ(axBytes[Tolva_Cutscene_Camera_Shake::kuStoredSize], 0xEE) << "nothing past the record";
    axBytes.resize(Tolva_Cutscene_Camera_Shake::kuStoredSize);

    Tolva_TestContentRoots xRoots;
    xRoots.WriteBundleFile("shake.bin", axBytes);
    xRoots.WriteBundleFile("cut.bin", std::vector<unsigned char>(axBytes.begin(), axBytes.begin() + 20));
    Tolva_Cutscene_Camera_Shake xLoaded;
    int iFile = Tolva_FileAccess::Open("shake.bin");
    ASSERT_GE(iFile, 0);
    EXPECT_TRUE(xLoaded.LoadFromChunk(iFile));
    Tolva_FileAccess::Close(iFile);
    EXPECT_TRUE(xLoaded.IsEnabled());
    EXPECT_FLOAT_EQ(xLoaded.m_fFrequency, 6.0f);
    EXPECT_FLOAT_EQ(xLoaded.m_fYawAmplitude, 0.3f);
    EXPECT_FLOAT_EQ(xLoaded.m_fRollAmplitude, 0.02f);

    Tolva_Cutscene_Camera_Shake xCut;
    iFile = Tolva_FileAccess::Open("cut.bin");
    ASSERT_GE(iFile, 0);
    EXPECT_FALSE(xCut.LoadFromChunk(iFile));
    Tolva_FileAccess::Close(iFile);
    EXPECT_FALSE(xCut.IsEnabled());
    // The saved frequency is 6, so the default 4 here shows that nothing from the partial record
    // was taken over.
    EXPECT_FLOAT_EQ(xCut.m_fFrequency, 4.0f);
}
} // namespace tolva_cutscene_camera_shake_test
