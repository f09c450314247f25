// Screen fades (types, stages, truncated alpha, instant fades) and the god
// rays' centre from the sun.
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tolva/Independent/FSFX/Tolva_FullScreenSFX_System.h"
#include "Tolva/Independent/FSFX/Tolva_HDRGodRaysSettings.h"
#include "Tolva/Independent/Rendering/Tolva_Photon.h"
#include "Tolva/Independent/SpecialFX/Tolva_ProceduralSky.h"

#include <gtest/gtest.h>

namespace Tolva_FullScreenSFX_Test
{
using Fade = Tolva_FullScreenSFX_System;

// The fade state is static and shared by the tests, so each one ends by cancelling its fade. The
// frame step of 0.25 s is exact in binary, so four frames add up to exactly one second and the
// progress checks need no slack.
class Tolva_FullScreenSFXTest : public ::testing::Test
{
protected:
    void SetUp() override { Tolva_TimersTestAccess::SetFrameTime(0.25f); }
    void TearDown() override { Fade::CancelFade(); }
    // Colours are packed with alpha in the top byte.
    static unsigned int Alpha() { return Fade::GetCurrentFadeColour() >> 24; }
    static void Frames(unsigned int uCount)
    {
        for (unsigned int u = 0; u < uCount; ++u)
            Fade::Update();
    }
};

TEST_F(Tolva_FullScreenSFXTest, FadeToCoversAndStays)
{
    // Two seconds are eight frames, so the first four bring the fade to exactly one half.
    Fade::BeginFade(Fade::FADE_TO, 2.0f, 0xFF000000u, Fade::EFFECT_SCREEN, false);
    EXPECT_EQ(Alpha(), 0u);
    Frames(4);
    EXPECT_EQ(Alpha(), 127u); // 255 x 0.5, truncated
    EXPECT_FALSE(Fade::IsFadeComplete());
    EXPECT_FLOAT_EQ(Fade::GetFadeProgress(), 0.5f);
    Frames(4);
    EXPECT_EQ(Alpha(), 255u);
    EXPECT_TRUE(Fade::IsFadeComplete());
    Frames(4);
    // A finished fade to a colour stays active, so the screen remains covered until something
    // cancels it.
    EXPECT_TRUE(Fade::IsFadeActive());
    EXPECT_EQ(Alpha(), 255u);
}

TEST_F(Tolva_FullScreenSFXTest, FadeFromEndsAndInstantFades)
{
    Fade::BeginFade(Fade::FADE_FROM, 1.0f, 0xFFFFFFFFu, Fade::EFFECT_2D, false);
    EXPECT_EQ(Alpha(), 255u);
    Frames(1);
    // 255 x 0.75 is 191.25, cut to 191.
    EXPECT_EQ(Alpha(), 191u);
    EXPECT_FALSE(Fade::IsFadeComplete());
    Frames(3);
    // Unlike a fade to a colour, this one switches itself off at its end, yet it still reports
    // complete.
    EXPECT_FALSE(Fade::IsFadeActive());
    EXPECT_TRUE(Fade::IsFadeComplete());
    Fade::BeginFade(Fade::FADE_TO, Fade::fINSTANT_FADE, 0x80102030u, Fade::EFFECT_2D, false);
    // An instant fade shows its colour before the first Update, and its alpha goes up to the 0x80
    // of the colour, not to 255.
    EXPECT_EQ(Fade::GetCurrentFadeColour(), 0x80102030u);
    Frames(1);
    EXPECT_EQ(Fade::GetCurrentFadeColour(), 0x80102030u);
    EXPECT_TRUE(Fade::IsFadeComplete());
    // Game time: nothing moves while the game time step is 0.
    Tolva_TimersTestAccess::SetGameTime(0.0f);
    // The last argument selects game time. Eight frames of 0.25 s would finish this one-second
    // fade if it ran on the frame time.
    Fade::BeginFade(Fade::FADE_TO, 1.0f, 0xFF000000u, Fade::EFFECT_2D, true);
    Frames(8);
    EXPECT_EQ(Alpha(), 0u);
}

TEST(Tolva_HDRGodRaysSettingsTest, SunBehindTheCameraOrSwitchedOffHasNoGodRays)
{
    Tolva_Photon xSun;
    // The sky keeps this pointer to a local object, so it is set back to null before the test
    // ends.
    Tolva_ProceduralSky::Test_SetPhoton(&xSun); // identity: light along -z, behind the default camera
    Tolva_HDRGodRaysSettings xSettings;
    xSettings.m_bActive = true;
    xSettings.UpdateBlurCentre();
    // The update itself clears the flag, and below it sets it again once the sun is in view.
    EXPECT_FALSE(xSettings.m_bActive);
    xSun.m_xOrientation.m[8] = -1.0f; // light along +z: the sun straight ahead
    xSettings.UpdateBlurCentre();
    EXPECT_TRUE(xSettings.m_bActive);
    EXPECT_FLOAT_EQ(xSettings.m_fBlurCentreX, 0.5f);
    EXPECT_FLOAT_EQ(xSettings.m_fBlurCentreY, 0.5f);
    EXPECT_FLOAT_EQ(xSettings.m_fFade, 0.015625f);
    // The switch is static and wins even with the sun straight ahead. It is turned on again at the
    // end for the tests that follow.
    Tolva_HDRGodRaysSettings::SetGodRaysEnabled(false);
    xSettings.UpdateBlurCentre();
    EXPECT_FALSE(xSettings.m_bActive);
    Tolva_HDRGodRaysSettings::SetGodRaysEnabled(true);
    Tolva_ProceduralSky::Test_SetPhoton(nullptr);
}
} // namespace Tolva_FullScreenSFX_Test
