// The menu system in the running program: its own archives load at start-up,
// a page opened from the console takes the focus and is drawn over the level.
#include "Tests/Program/Tolva_Program_PNG.h"
#include "Tests/Program/Tolva_Program_Tamber4Lines.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace Tolva_Program_MenuSystem_Test_Local
{
namespace
{
std::string HomePath(char const* pszHome) { return std::string(TOLVA_TAMBER4_CONTENT) + "/../" + pszHome; }

// The sample level for 60 frames; the console lines go in on standard input
// (read from frame 10 on, between frames); the focused page is read at
// frame 40, well after any opening transition (at most 5 s is capped, the
// sample page has none); the picture of frame 40 is kept.
class Tolva_Program_MenuSystem : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        std::filesystem::remove_all(HomePath("program-test-home-menu-system"));
        std::filesystem::create_directories(HomePath("program-test-home-menu-system"));
        std::string const szCommand = "printf 'GUIMenu.OpenPage SampleMenu\\n' | LC_ALL=C '" + std::string(TOLVA_TAMBER4_PROGRAM) +
                                      "' --content '" + TOLVA_TAMBER4_CONTENT + "' --home '" +
                                      HomePath("program-test-home-menu-system") +
                                      "' --frames 60 --dev-console --console-from 10 --console '40:GUIMenu.FocusedPage'"
                                      " --frame-png '40:" + PicturePath() + "' -- 'level=Samples\\sample_level.tlx' 2>&1";
        s_axLines = Tolva_Program_Tamber4Lines::RunForLines(szCommand, s_iStatus);
    }
    static std::string PicturePath() { return HomePath("program-test-home-menu-system") + "/frame40"; }
    static bool HasLineContaining(char const* pszText)
    {
        return std::any_of(s_axLines.begin(), s_axLines.end(),
                           [&](std::string const& rszLine) { return rszLine.find(pszText) != std::string::npos; });
    }
    static inline std::vector<std::string> s_axLines;
    static inline int s_iStatus = -1;
};

TEST_F(Tolva_Program_MenuSystem, TheGenericMenuSoundsAndTheMessageBoxPageLoad)
{
    EXPECT_EQ(s_iStatus, 0);
    EXPECT_TRUE(HasLineContaining("tamber4: ran 60 frames"));
    EXPECT_FALSE(HasLineContaining("GUIAudio.tlx\" could not be read"));
    EXPECT_FALSE(HasLineContaining("messagebox.gui\" could not be read"));
    EXPECT_TRUE(HasLineContaining("> GUIMenu.OpenPage SampleMenu"));
}

// The page marks itself active once its opening ends; the focus follows.
TEST_F(Tolva_Program_MenuSystem, APageOpenedFromTheConsoleTakesTheFocus)
{
    std::string const szExpected = "GUIMenu.FocusedPage: " + std::to_string(static_cast<int>(Tolva_GetHashID("SampleMenu")));
    EXPECT_TRUE(HasLineContaining(szExpected.c_str()));
}
// "SampleMenu" fills the 2532 x 1170 drawable (its 1024 x 768 resized to
// it): its image (384, 256)-(640, 512), tinted (1, 0.9, 0.7), covers the
// middle; its title (64, 48)-(960, 96) prints "SAMPLE MENU" in white and the
// status text (64, 112)-(960, 136) "TEXTS: ENGLISH" in green, in the
// default font's solid glyphs (the level's scene shows nothing that white
// or that green).
TEST_F(Tolva_Program_MenuSystem, TheOpenedPageDrawsItsImageAndTexts)
{
    Tolva_Program_PNG::Image xImage;
    ASSERT_TRUE(Tolva_Program_PNG::ReadPNG(PicturePath() + ".png", xImage));
    ASSERT_GE(xImage.uWidth, 200u);
    ASSERT_GE(xImage.uHeight, 200u);
    float const fW = static_cast<float>(xImage.uWidth) / 1024.0f, fH = static_cast<float>(xImage.uHeight) / 768.0f;
    auto const Channel = [](uint32_t uRGB, int iShift) { return static_cast<int>((uRGB >> iShift) & 0xFF); };
    // The image's middle and a point near its corner: the tint on the texture.
    for (float fX : {512.0f, 400.0f})
    {
        uint32_t const uRGB = xImage.RGB(static_cast<uint32_t>(fX * fW), static_cast<uint32_t>((fX - 128.0f) * fH));
        EXPECT_TRUE(Channel(uRGB, 16) >= 240 && std::abs(Channel(uRGB, 8) - 230) <= 12 && std::abs(Channel(uRGB, 0) - 179) <= 12)
            << std::hex << uRGB << " at page x " << fX;
    }
    // A text's row across its box holds its colour somewhere.
    auto const RowHolds = [&](float fY, auto const& Is) {
        uint32_t const y = static_cast<uint32_t>(fY * fH);
        for (uint32_t x = static_cast<uint32_t>(64.0f * fW); x < static_cast<uint32_t>(960.0f * fW); ++x)
            if (Is(xImage.RGB(x, y)))
                return true;
        return false;
    };
    EXPECT_TRUE(RowHolds(60.0f, [&](uint32_t u) { return Channel(u, 16) >= 245 && Channel(u, 8) >= 245 && Channel(u, 0) >= 245; }))
        << "the title";
    EXPECT_TRUE(RowHolds(118.0f, [&](uint32_t u) { return Channel(u, 8) >= 230 && Channel(u, 16) <= 100 && Channel(u, 0) <= 100; }))
        << "the status text";
    // Below the texts, beside the image: the level's scene, neither.
    EXPECT_FALSE(RowHolds(160.0f, [&](uint32_t u) { return Channel(u, 16) >= 245 && Channel(u, 8) >= 245 && Channel(u, 0) >= 245; }));
}

// The reward lists print the rewards' names in white: the list box's twelve
// rows of 24 from (64, 160), left of the image (which starts at x 384), and
// the text list's lines of 24 from (672, 160), left of the flip-book (x 720;
// line 0 shares its band with the drop-down's field, so lines 1 to 5), and
// the grid's cells.
TEST_F(Tolva_Program_MenuSystem, TheRewardListsDrawOneRowPerReward)
{
    Tolva_Program_PNG::Image xImage;
    ASSERT_TRUE(Tolva_Program_PNG::ReadPNG(PicturePath() + ".png", xImage));
    float const fW = static_cast<float>(xImage.uWidth) / 1024.0f, fH = static_cast<float>(xImage.uHeight) / 768.0f;
    auto const IsWhite = [](uint32_t u) { return (u >> 16 & 0xFF) >= 245 && (u >> 8 & 0xFF) >= 245 && (u & 0xFF) >= 245; };
    // White anywhere in the band of page rows y0 to y1 between x0 and x1.
    auto const BandHolds = [&](float fX0, float fX1, float fY0, float fY1) {
        for (uint32_t y = static_cast<uint32_t>(fY0 * fH) + 1; y < static_cast<uint32_t>(fY1 * fH); ++y)
            for (uint32_t x = static_cast<uint32_t>(fX0 * fW); x < static_cast<uint32_t>(fX1 * fW); ++x)
                if (IsWhite(xImage.RGB(x, y)))
                    return true;
        return false;
    };
    for (int i = 0; i < 12; ++i)
        EXPECT_TRUE(BandHolds(64.0f, 380.0f, 160.0f + 24.0f * i, 184.0f + 24.0f * i)) << "list box row " << i;
    // Below the rows, clear of the level's objective marker, whose white icon
    // the HUD draws over the scene at about x 350.
    EXPECT_FALSE(BandHolds(64.0f, 340.0f, 450.0f, 550.0f)) << "below the list box";
    for (int i = 1; i < 6; ++i)
        EXPECT_TRUE(BandHolds(672.0f, 718.0f, 160.0f + 24.0f * i, 184.0f + 24.0f * i)) << "text list line " << i;
    // The grid's two rows of cells of 40 from (680, 330), left of the video.
    for (int i = 0; i < 2; ++i)
        EXPECT_TRUE(BandHolds(680.0f, 718.0f, 330.0f + 40.0f * i, 370.0f + 40.0f * i)) << "grid row " << i;
}

// The page's video element (720, 330)-(848, 426) draws its target texture,
// into which the sample movie plays: the movie's frames are its own shade
// of red (or full red in the frame's bar column) with no green and the
// frame's number in blue, unlike the level's scene or an untextured white.
// Its size is scaled to fit (the smaller of the two ratios) from its
// corner, so the points lie in its left part.
TEST_F(Tolva_Program_MenuSystem, TheOpenedPageDrawsItsVideoElement)
{
    Tolva_Program_PNG::Image xImage;
    ASSERT_TRUE(Tolva_Program_PNG::ReadPNG(PicturePath() + ".png", xImage));
    float const fW = static_cast<float>(xImage.uWidth) / 1024.0f, fH = static_cast<float>(xImage.uHeight) / 768.0f;
    for (float fX : {730.0f, 760.0f, 790.0f})
    {
        uint32_t const uRGB = xImage.RGB(static_cast<uint32_t>(fX * fW), static_cast<uint32_t>(378.0f * fH));
        EXPECT_GE(static_cast<int>((uRGB >> 16) & 0xFF), 200) << std::hex << uRGB << " at page x " << fX;
        EXPECT_LE(static_cast<int>((uRGB >> 8) & 0xFF), 16) << std::hex << uRGB << " at page x " << fX;
    }
}
} // namespace
} // namespace Tolva_Program_MenuSystem_Test_Local

namespace Tolva_Program_MenuSystem_Test_Local
{
namespace
{
// The sample page's slider follows "Input.VirtualThumbstickDeadzone"
// (registered over 0 to 0.5): its knob, tinted (0.9, 0.9, 1) and 20 wide,
// rides the straight track from (312, 580). Two runs draw frame 40 with the
// page open, the second after "Input.VirtualThumbstickDeadzone 0.3" came in
// on standard input too: the knob sits further right.
class Tolva_Program_MenuSlider : public testing::Test
{
protected:
    static std::string Run(char const* pszHome, char const* pszLines)
    {
        std::filesystem::remove_all(HomePath(pszHome));
        std::filesystem::create_directories(HomePath(pszHome));
        std::string const szPicture = HomePath(pszHome) + "/frame40";
        std::string const szCommand = std::string("printf '") + pszLines + "' | LC_ALL=C '" + TOLVA_TAMBER4_PROGRAM + "' --content '" +
                                      TOLVA_TAMBER4_CONTENT + "' --home '" + HomePath(pszHome) +
                                      "' --frames 40 --dev-console --console-from 10 --frame-png '40:" + szPicture +
                                      "' -- 'level=Samples\\sample_level.tlx' 2>&1";
        int iStatus = -1;
        Tolva_Program_Tamber4Lines::RunForLines(szCommand, iStatus);
        EXPECT_EQ(iStatus, 0) << pszLines;
        return szPicture + ".png";
    }
    static void SetUpTestSuite()
    {
        s_szBefore = Run("program-test-home-menu-slider-a", "GUIMenu.OpenPage SampleMenu\\n");
        s_szAfter = Run("program-test-home-menu-slider-b", "GUIMenu.OpenPage SampleMenu\\nInput.VirtualThumbstickDeadzone 0.3\\n");
    }
    // The leftmost pixel of the knob's tint along the track's upper half,
    // in page units (-1 when none).
    static float KnobLeft(std::string const& rszPicture)
    {
        Tolva_Program_PNG::Image xImage;
        if (!Tolva_Program_PNG::ReadPNG(rszPicture, xImage))
            return -1.0f;
        float const fW = static_cast<float>(xImage.uWidth) / 1024.0f, fH = static_cast<float>(xImage.uHeight) / 768.0f;
        auto const Channel = [](uint32_t uRGB, int iShift) { return static_cast<int>((uRGB >> iShift) & 0xFF); };
        uint32_t const y = static_cast<uint32_t>(570.0f * fH);
        for (uint32_t x = static_cast<uint32_t>(300.0f * fW); x < static_cast<uint32_t>(720.0f * fW); ++x)
        {
            uint32_t const uRGB = xImage.RGB(x, y);
            if (std::abs(Channel(uRGB, 16) - 230) <= 12 && std::abs(Channel(uRGB, 8) - 230) <= 12 && Channel(uRGB, 0) >= 243)
                return static_cast<float>(x) / fW;
        }
        return -1.0f;
    }
    static inline std::string s_szBefore, s_szAfter;
};

TEST_F(Tolva_Program_MenuSlider, ThePipedDeadZoneMovesTheKnob)
{
    float const fBefore = KnobLeft(s_szBefore), fAfter = KnobLeft(s_szAfter);
    ASSERT_GE(fBefore, 0.0f) << "no knob in the first picture";
    ASSERT_GE(fAfter, 0.0f) << "no knob in the second picture";
    // Further right along the track (the auto-resized page places children
    // proportionally but sizes them, the track with its offsets, uniformly).
    EXPECT_GT(fAfter - fBefore, 10.0f) << fBefore << " then " << fAfter;
}
} // namespace
} // namespace Tolva_Program_MenuSystem_Test_Local
