// The game's subtitle hooks: the box and the font scale by the screen's
// shape, the player's subtitle setting and the colour.
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/FMV/Tolva_FMVSubtitles.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_Graphics.h"
#include "Tolva/Independent/Rendering/Tolva_Font_System.h"

#include <gtest/gtest.h>

namespace ZT_Apple_FMVSubtitles_Test
{
// Checks the subtitle hooks against the physical screen aspect ratio and the player profile, both
// of which are static state that outlives a test. The fixture saves the ratio before each test and
// afterwards puts it back and returns the profile to its defaults, so tests can change either
// freely. One test walks a table of ratios and compares the text box and font scale with worked
// values; the other toggles the subtitle setting and reads back the colour and font handle.
class ZT_AppleFMVSubtitles : public ::testing::Test
{
protected:
    void SetUp() override { m_fAspect = Tolva_Camera::GetPhysicalScreenAspectRatio(); }
    void TearDown() override
    {
        Tolva_Camera::SetPhysicalScreenAspectRatio(m_fAspect);
        ZT_Player::s_xPlayerProfile.SetLocalToDefaults(ZT_PlayerProfile::SECTION_ALL);
    }
    float m_fAspect = 0.0f;
};

TEST_F(ZT_AppleFMVSubtitles, TheBoxAndScaleFollowTheScreensShape)
{
    struct Case
    {
        float fAspect;
        float fTop;
        float fScale;
    };
    // At 4:3 each bar is (1 - 1.3333 / 2.37) / 2 = 0.219 of the height, so the box top is 1 - 0.91
    // * 0.219 = 0.801. At 2.2 a bar is only 0.036, and the top sits 0.09 above it, at 0.874. From
    // 2.37 on there is no bar, which leaves 1 - 0.09 = 0.91.
    Case const axCases[] = {
        {4.0f / 3.0f, 1.0f - 0.91f * (1.0f - (4.0f / 3.0f) / 2.37f) * 0.5f, (4.0f / 3.0f) * 0.5061867f}, // bars of 0.219
        {16.0f / 9.0f, 1.0f - 0.91f * (1.0f - (16.0f / 9.0f) / 2.37f) * 0.5f, (16.0f / 9.0f) * 0.5061867f}, // just below 1.778
        {1.8f, 1.0f - 0.91f * (1.0f - 1.8f / 2.37f) * 0.5f, 0.9f},
        {2.2f, 1.0f - (1.0f - 2.2f / 2.37f) * 0.5f - 0.09f, 0.9f},                                        // thin bars
        {2.37f, 0.91f, 0.9f},                                                                             // no bars
        {3.0f, 0.91f, 0.9f},
        {5.0f, 1.0f - 0.91f * (1.0f - (5.0f / 3.0f) / 2.37f) * 0.5f, 0.0f}, // three screens: by one of them
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.fAspect);
        Tolva_Camera::SetPhysicalScreenAspectRatio(rxCase.fAspect);
        wchar_t const* wszText = L"line";
        wchar_t const* const wszGiven = wszText;
        unsigned int uAlignment = 4;
        Tolva_Bounding_Rectangle xBox;
        Tolva_FMVSubtitles::PlatformProject_GetBoundingRect(wszText, xBox, uAlignment);
        EXPECT_FLOAT_EQ(xBox.x0, 0.15f);
        EXPECT_FLOAT_EQ(xBox.x1, 0.85f);
        EXPECT_FLOAT_EQ(xBox.y1, 1.0f);
        EXPECT_NEAR(xBox.y0, rxCase.fTop, 1e-5f);
        // This compares addresses, not characters: the hook takes the text pointer by reference
        // and must leave it pointing at the same string.
        EXPECT_EQ(wszText, wszGiven);
        EXPECT_EQ(uAlignment, 4u);
        // The ratio of 5 takes its expected scale from the screen height, so the 0.0 in its row is
        // never compared.
        float const fScale = rxCase.fAspect > 3.6f
                                 ? static_cast<float>(Tolva_RUVO_Graphics::GetScreenHeight()) / 1080.0f * 0.9f
                                 : rxCase.fScale;
        EXPECT_FLOAT_EQ(Tolva_FMVSubtitles::PlatformProject_GetFontScale(), fScale);
    }
}

TEST_F(ZT_AppleFMVSubtitles, SubtitlesFollowTheProfileInOpaqueWhite)
{
    // The settings are read first and written back whole, so that only the subtitle flag differs
    // from the profile's current values.
    ZT_SoundSettings xSound = ZT_Player::s_xPlayerProfile.GetSoundSettings();
    for (bool const bShown : {true, false})
    {
        xSound.m_bSubtitles = bShown;
        ZT_Player::s_xPlayerProfile.SetSoundSettings(xSound);
        EXPECT_EQ(Tolva_FMVSubtitles::Project_ShouldDisplaySubtitles(L"line"), bShown);
    }
    EXPECT_EQ(Tolva_FMVSubtitles::Project_GetTextARGB(), 0xFFFFFFFFu);
    EXPECT_EQ(Tolva_FMVSubtitles::PlatformProject_GetFontHandleForSubtitles(), Tolva_Font_System::GetFontHandle(0x7430BBF4u));
}
} // namespace ZT_Apple_FMVSubtitles_Test
