// tamber4's frame view of the sample level, read back with libpng rather
// than through the stand-in that wrote it: the environment pass paints the
// level's floor and walls into the lighting target where the local player's
// third-person camera sees them, the instanced skins paint the crates' pyramid
// standing on the floor, and a character beside it, and the procedural sky
// fills the rest; tone mapping, the upscaler and the final copy carry that
// picture into the drawable, and the frame-rate counter (-FPS) prints its
// line in the game's default font over it.
#include "Tests/Program/Tolva_Program_PNG.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <ios>
#include <string>
#include <utility>
#include <vector>

namespace Tolva_Program_SampleFrame_Test_Local
{
using Tolva_Program_PNG::Image;
using Tolva_Program_PNG::ReadPNG;

// The file the frame list names for the picture whose label starts with szLabel.
std::string PictureFile(std::string const& szList, std::string const& szLabel)
{
    std::ifstream xIn(szList);
    std::string szLine;
    while (std::getline(xIn, szLine))
    {
        std::string const szStart = "picture ";
        size_t const uColon = szLine.find(": \"");
        if (szLine.rfind(szStart, 0) == 0 && uColon != std::string::npos && szLine.compare(uColon + 3, szLabel.size(), szLabel) == 0)
            return szLine.substr(szStart.size(), uColon - szStart.size());
    }
    return {};
}

// Frame 45 of one run, shared by the tests below (a run takes seconds). The
// player's actor starts above the floor and lands in its first second; by
// frame 45 its camera is back from the landing's traversal view behind its
// shoulder.
class Tolva_Program_SampleFrame : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        std::string const szHome = std::string(TOLVA_TAMBER4_CONTENT) + "/../program-test-frame";
        s_szBase = szHome + "/frame45";
        std::remove((s_szBase + ".txt").c_str());
        std::string const szCommand = std::string("LC_ALL=C '") + TOLVA_TAMBER4_PROGRAM + "' --content '" +
                                      TOLVA_TAMBER4_CONTENT + "' --home '" + szHome +
                                      // The level's opening cutscene is skipped first: its bars would cover the frame's top and bottom.
                                      "' --frames 47 --hash-every 1000 --dev-console --console '15:Cutscene.Skip' --frame-png '45:" + s_szBase +
                                      "' -- 'level=Samples\\sample_level.tlx' -FPS >/dev/null 2>&1";
        s_bRan = std::system(("mkdir -p '" + szHome + "'").c_str()) == 0 && std::system(szCommand.c_str()) == 0;
    }
    // The run's lighting target of frame 45, read back (at least 100 x 100).
    static bool ReadLightingTarget(Image& rxImage)
    {
        std::string const szFile = PictureFile(s_szBase + ".txt", "s_xMRTTargets[TOLVA_RUVO_MRT_INDEX_PRELIGHTING]");
        return s_bRan && !szFile.empty() && ReadPNG(szFile, rxImage) && rxImage.uWidth >= 100 && rxImage.uHeight >= 100;
    }
    // The run's drawable of frame 45, read back (at least 200 x 200).
    static bool ReadDrawable(Image& rxImage)
    {
        return s_bRan && ReadPNG(s_szBase + ".png", rxImage) && rxImage.uWidth >= 200 && rxImage.uHeight >= 200;
    }
    static inline std::string s_szBase;
    static inline bool s_bRan = false;
};

TEST_F(Tolva_Program_SampleFrame, TheFloorAndWallsArePaintedWhereThePlayersCameraSeesThem)
{
    ASSERT_TRUE(s_bRan);
    std::string const& szBase = s_szBase;
    std::string const szFile = PictureFile(szBase + ".txt", "s_xMRTTargets[TOLVA_RUVO_MRT_INDEX_PRELIGHTING]");
    ASSERT_FALSE(szFile.empty()) << "no lighting target in " << szBase << ".txt";
    Image xImage;
    ASSERT_TRUE(ReadPNG(szFile, xImage)) << szFile;
    ASSERT_GE(xImage.uWidth, 100u);
    ASSERT_GE(xImage.uHeight, 100u);
    uint32_t const w = xImage.uWidth, h = xImage.uHeight;

    // The local player's third-person camera stands behind its actor's
    // right shoulder at the level's start, at eye height, looking along the
    // floor: the floor (its vertex tint 150, 150, 140) fills the lower part,
    // the far wall (120, 120, 140) a band just above the middle row, the
    // side walls run out to the picture's edges and above them is the sky
    // (the crates' pyramid stands in front of the far wall's middle and
    // rises into the sky; the player's own figure stands left of it).
    uint32_t const uFloor = 0x96968C, uWall = 0x78788C;
    struct Probe
    {
        uint32_t x, y, uRGB;
        char const* szWhat;
    };
    Probe const axProbes[] = {
        {w / 2, 3 * h / 4, uFloor, "the floor below the centre"},
        {w / 8, h - 1 - h / 20, uFloor, "the floor near the bottom left"},
        {w / 5, h / 2, uWall, "the far wall left of the player"},
        {w / 100, h / 2, uWall, "the left wall at the edge"},
        {w - 1 - w / 100, h / 2, uWall, "the right wall at the edge"},
    };
    for (Probe const& rx : axProbes)
        EXPECT_EQ(xImage.RGB(rx.x, rx.y), rx.uRGB) << rx.szWhat << " at (" << rx.x << ", " << rx.y << ")";

    // Over the walls the sky of a clear day: blue, paling towards the
    // horizon, at every column beside the pyramid.
    for (uint32_t x : {w / 100, w / 4, w - 1 - w / 100})
    {
        uint32_t const uHigh = xImage.RGB(x, h / 20), uLow = xImage.RGB(x, h / 4);
        EXPECT_GT(uHigh & 0xFF, (uHigh >> 16) + 0x40) << "the sky at the top of column " << x << ": " << std::hex << uHigh;
        EXPECT_GT(uLow >> 16, uHigh >> 16) << "the sky above the far wall, column " << x << ": " << std::hex << uLow;
    }
}

// The crates' pyramid stands on the floor in front of the far wall: its
// crates (the crate model's tint, 150, 100, 50) fill the middle of the
// picture from the floor up, each column's crates end in a top that rises
// towards the apex (a stepped silhouette; the camera over the player's
// right shoulder sees the apex a little left of the middle), and over the
// apex is the sky. Every crate draw is painted, none listed.
TEST_F(Tolva_Program_SampleFrame, ThePyramidOfCratesStandsAgainstTheSky)
{
    Image xImage;
    ASSERT_TRUE(ReadLightingTarget(xImage));
    uint32_t const w = xImage.uWidth, h = xImage.uHeight;
    uint32_t const uCrate = 0x966432;
    // The bottom layer, a little above the floor's far edge.
    uint32_t const yBase = 56 * h / 100;
    uint32_t auTop[3] = {};
    // (The middle column keeps clear of the soldier standing before the
    // pyramid just right of the apex: the view starts from the player's
    // created look direction, a fraction of a degree off +z.)
    uint32_t const auColumn[3] = {465 * w / 1000, 48 * w / 100, 53 * w / 100};
    for (int i = 0; i < 3; ++i)
    {
        uint32_t const x = auColumn[i];
        ASSERT_EQ(xImage.RGB(x, yBase), uCrate) << "a crate of the bottom layer at (" << x << ", " << yBase << ")";
        uint32_t y = yBase;
        while (y > 0 && xImage.RGB(x, y - 1) == uCrate)
            --y;
        auTop[i] = y;
    }
    EXPECT_LT(auTop[1], auTop[0]) << "the middle stands higher than the left";
    EXPECT_LT(auTop[1], auTop[2]) << "the middle stands higher than the right";
    // The top crate stands well above the far wall, against the sky.
    EXPECT_LT(auTop[1], h / 4);
    ASSERT_GT(auTop[1], 0u);
    uint32_t const uAbove = xImage.RGB(auColumn[1], auTop[1] - 1);
    EXPECT_GT(uAbove & 0xFF, (uAbove >> 16) + 0x40) << "the sky over the pyramid: " << std::hex << uAbove;

    std::ifstream xList(s_szBase + ".txt");
    std::string szLine;
    uint32_t uSkinned = 0;
    while (std::getline(xList, szLine))
    {
        EXPECT_EQ(szLine.find("does not read"), std::string::npos) << szLine;
        if (szLine.find("indexed draw of triangles, 36 vertices") != std::string::npos &&
            szLine.find("painted 12 triangles") != std::string::npos)
            ++uSkinned;
    }
    EXPECT_GT(uSkinned, 300u) << "crate draws painted";
}

// The drawable holds the frame: the lighting target tone-mapped (the sky's
// blue, the floor's grey and the crates' tint keep their hues, darker),
// enlarged by the upscaler and copied into it. Over the walls the sky at
// the top, the floor at the bottom, and the pyramid's crates on the middle
// row.
TEST_F(Tolva_Program_SampleFrame, TheDrawableShowsTheToneMappedLevel)
{
    Image xImage;
    ASSERT_TRUE(ReadDrawable(xImage));
    uint32_t const w = xImage.uWidth, h = xImage.uHeight;
    auto const R = [](uint32_t u) { return static_cast<int>(u >> 16); };
    auto const G = [](uint32_t u) { return static_cast<int>(u >> 8 & 0xFF); };
    auto const B = [](uint32_t u) { return static_cast<int>(u & 0xFF); };
    for (uint32_t x : {w / 10, 6 * w / 10, w - 1 - w / 10})
    {
        uint32_t const uSky = xImage.RGB(x, h / 20);
        EXPECT_GT(B(uSky), R(uSky) + 0x18) << "the sky at the top of column " << x << ": " << std::hex << uSky;
        uint32_t const uFloor = xImage.RGB(x, h - 1 - h / 20);
        EXPECT_GT(R(uFloor), 0x40) << "the floor at the bottom of column " << x << ": " << std::hex << uFloor;
        EXPECT_LE(std::abs(R(uFloor) - G(uFloor)), 4) << "grey floor at column " << x << ": " << std::hex << uFloor;
        EXPECT_LE(std::abs(R(uFloor) - B(uFloor)), 16) << "grey floor at column " << x << ": " << std::hex << uFloor;
    }
    // The crates' tint (150, 100, 50): red over green over blue, in a run
    // across the middle half of the centre row.
    uint32_t uRun = 0, uLongest = 0;
    for (uint32_t x = w / 4; x < 3 * w / 4; ++x)
    {
        uint32_t const u = xImage.RGB(x, h / 2);
        bool const bCrate = R(u) > G(u) + 8 && G(u) > B(u) + 8 && R(u) > 0x40;
        uRun = bCrate ? uRun + 1 : 0;
        uLongest = std::max(uLongest, uRun);
    }
    EXPECT_GT(uLongest, w / 20) << "crates on the middle row";

    std::ifstream xList(s_szBase + ".txt");
    std::string szLine;
    bool bToneMapped = false, bScaled = false, bCopied = false;
    while (std::getline(xList, szLine))
    {
        bToneMapped |= szLine.find("painted the tone-mapped image of \"s_xMRTTargets[TOLVA_RUVO_MRT_INDEX_PRELIGHTING]") !=
                       std::string::npos;
        bScaled |= szLine.find("work of another framework: painted") != std::string::npos;
        bCopied |= szLine.find("painted a copy of \"MetalFX Intermediate Target") != std::string::npos;
    }
    EXPECT_TRUE(bToneMapped);
    EXPECT_TRUE(bScaled);
    EXPECT_TRUE(bCopied);
}

// Where the crates lie on one row of a picture: the centre and the length of
// the row's longest run of crate pixels, as fractions of the width.
struct CrateRun
{
    float fCentre = 0.0f, fLength = 0.0f;
};
template <class IsCrate>
CrateRun LongestRun(Image const& rxImage, uint32_t y, IsCrate&& bIsCrate)
{
    uint32_t uStart = 0, uRun = 0, uBestStart = 0, uBest = 0;
    for (uint32_t x = 0; x < rxImage.uWidth; ++x)
    {
        if (!bIsCrate(rxImage.RGB(x, y)))
        {
            uRun = 0;
            continue;
        }
        if (uRun++ == 0)
            uStart = x;
        if (uRun > uBest)
            uBest = uRun, uBestStart = uStart;
    }
    float const fWidth = static_cast<float>(rxImage.uWidth);
    return {(static_cast<float>(uBestStart) + static_cast<float>(uBest) / 2.0f) / fWidth,
            static_cast<float>(uBest) / fWidth};
}

// The drawable shows the whole lit picture, enlarged to the screen: the
// pyramid in the middle of it, as in the lighting target, not the picture's
// top-left part blown up (which would push the pyramid right and down).
TEST_F(Tolva_Program_SampleFrame, TheDrawableShowsTheWholeLitPictureEnlarged)
{
    Image xLit, xDrawable;
    ASSERT_TRUE(ReadLightingTarget(xLit));
    ASSERT_TRUE(ReadDrawable(xDrawable));
    EXPECT_GT(xDrawable.uWidth, xLit.uWidth) << "the lit picture is rendered smaller than the screen";
    EXPECT_GT(xDrawable.uHeight, xLit.uHeight) << "the lit picture is rendered smaller than the screen";
    auto const bLitCrate = [](uint32_t u) { return u == 0x966432u; };
    auto const bShownCrate = [](uint32_t u) {
        int const r = static_cast<int>(u >> 16), g = static_cast<int>(u >> 8 & 0xFF), b = static_cast<int>(u & 0xFF);
        return r > g + 8 && g > b + 8 && r > 0x40;
    };
    // Two rows through the pyramid above the player's figure.
    for (float const fRow : {0.40f, 0.30f})
    {
        CrateRun const xLitRun = LongestRun(xLit, static_cast<uint32_t>(fRow * static_cast<float>(xLit.uHeight)), bLitCrate);
        CrateRun const xShown =
            LongestRun(xDrawable, static_cast<uint32_t>(fRow * static_cast<float>(xDrawable.uHeight)), bShownCrate);
        ASSERT_GT(xLitRun.fLength, 0.02f) << "crates in the lit picture at row " << fRow;
        EXPECT_NEAR(xLitRun.fCentre, 0.5f, 0.03f) << "the pyramid in the middle of the lit picture, row " << fRow;
        EXPECT_NEAR(xShown.fCentre, xLitRun.fCentre, 0.02f) << "the pyramid where the lit picture has it, row " << fRow;
        EXPECT_NEAR(xShown.fLength, xLitRun.fLength, 0.02f) << "the pyramid as wide as in the lit picture, row " << fRow;
    }
    // The top of the apex column's crates at the same height.
    auto const TopOfMiddle = [](Image const& rxImage, auto&& bIsCrate) {
        uint32_t const x = 49 * rxImage.uWidth / 100;
        uint32_t y = 56 * rxImage.uHeight / 100;
        while (y > 0 && bIsCrate(rxImage.RGB(x, y - 1)))
            --y;
        return static_cast<float>(y) / static_cast<float>(rxImage.uHeight);
    };
    EXPECT_NEAR(TopOfMiddle(xDrawable, bShownCrate), TopOfMiddle(xLit, bLitCrate), 0.02f);
}

// The counter's digits print at (10, 10) of the 2D layer, twice the default
// font's 16-pixel cells: one line of solid glyphs in the drawable's top left
// corner, in the counter's red over the frame, which holds that red nowhere
// else.
TEST_F(Tolva_Program_SampleFrame, TheFrameRateLineIsPaintedInTheTopLeftCorner)
{
    Image xImage;
    ASSERT_TRUE(ReadDrawable(xImage));
    uint32_t const w = xImage.uWidth, h = xImage.uHeight;
    uint32_t const uColour = 0xFF0000u;
    uint32_t x0 = w, y0 = h, x1 = 0, y1 = 0, uCount = 0;
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x)
        {
            if (xImage.RGB(x, y) != uColour)
                continue;
            ++uCount;
            x0 = std::min(x0, x);
            y0 = std::min(y0, y);
            x1 = std::max(x1, x);
            y1 = std::max(y1, y);
        }
    ASSERT_GT(uCount, 100u) << "no text in the drawable";
    EXPECT_LT(x1, w / 8) << "the line reaches too far right";
    EXPECT_LT(y1, h / 8) << "the line reaches too far down";
    EXPECT_GT(x0, 0u);
    EXPECT_GT(y0, 0u);
    // One line: its height is the scaled cell, its width at least one glyph's.
    uint32_t const uHeight = y1 - y0 + 1, uWidth = x1 - x0 + 1;
    EXPECT_LT(uHeight, h / 16);
    EXPECT_GE(uWidth, uHeight / 2);
    // Solid glyphs: the line's middle row is painted at its start and end.
    uint32_t const yMiddle = (y0 + y1) / 2;
    EXPECT_EQ(xImage.RGB(x0, yMiddle), uColour);
    EXPECT_EQ(xImage.RGB(x1, yMiddle), uColour);
}
// The character model's tints, and the helmet of the kit it wears.
constexpr uint32_t kuCloth = 0x3C5A96, kuSkin = 0xC8966E, kuHelmet = 0x4B5A2D;

// Where the pixels of one colour lie in a picture.
struct Box
{
    uint32_t uLeft = ~0u, uTop = ~0u, uRight = 0, uBottom = 0, uPixels = 0;
    void Add(uint32_t x, uint32_t y)
    {
        uLeft = std::min(uLeft, x), uRight = std::max(uRight, x);
        uTop = std::min(uTop, y), uBottom = std::max(uBottom, y);
        ++uPixels;
    }
    // Over the columns from x0 up to (not including) x1.
    static Box Of(Image const& rxImage, uint32_t uRGB, uint32_t x0 = 0, uint32_t x1 = ~0u)
    {
        Box xBox;
        for (uint32_t y = 0; y < rxImage.uHeight; ++y)
            for (uint32_t x = x0; x < std::min(x1, rxImage.uWidth); ++x)
                if (rxImage.RGB(x, y) == uRGB)
                    xBox.Add(x, y);
        return xBox;
    }
};

// The columns from x0 on that hold the colour, as one run round the
// column of its lowest pixel (the nearest figure's feet): [first, end).
static std::pair<uint32_t, uint32_t> NearestFigureColumns(Image const& rxImage, uint32_t uRGB, uint32_t x0)
{
    std::vector<bool> abHolds(rxImage.uWidth, false);
    uint32_t uLowest = 0, xLowest = x0;
    for (uint32_t y = 0; y < rxImage.uHeight; ++y)
        for (uint32_t x = x0; x < rxImage.uWidth; ++x)
            if (rxImage.RGB(x, y) == uRGB)
            {
                abHolds[x] = true;
                if (y >= uLowest)
                    uLowest = y, xLowest = x;
            }
    uint32_t uFirst = xLowest, uEnd = xLowest + 1;
    while (uFirst > x0 && abHolds[uFirst - 1])
        --uFirst;
    while (uEnd < rxImage.uWidth && abHolds[uEnd])
        ++uEnd;
    return {uFirst, uEnd};
}

// A character stands on the floor right of the pyramid, where the camera
// sees one: its clothes (the character model's tint, 60, 90, 150) from the
// floor up to the shoulders, its head (200, 150, 110) above them, the
// figure taller than it is wide. Others stand further off on that side
// (the turret's gunner among them): the nearest one's columns are
// measured.
TEST_F(Tolva_Program_SampleFrame, ACharacterStandsRightOfThePyramid)
{
    Image xImage;
    ASSERT_TRUE(ReadLightingTarget(xImage));
    uint32_t const w = xImage.uWidth, h = xImage.uHeight;
    uint32_t const xRight = w / 2 + w / 10;   // right of the pyramid's middle
    auto const [x0, x1] = NearestFigureColumns(xImage, kuCloth, xRight);
    Box const xCloth = Box::Of(xImage, kuCloth, x0, x1), xHead = Box::Of(xImage, kuSkin, x0, x1);
    ASSERT_GT(xCloth.uPixels, 1000u);
    ASSERT_GT(xHead.uPixels, 100u);
    EXPECT_GT(xCloth.uBottom, h / 2) << "the feet on the floor, below the horizon";
    EXPECT_LT(xHead.uTop, xCloth.uTop) << "the head above the clothes";
    EXPECT_GT(xCloth.uBottom - xHead.uTop, xCloth.uRight - xCloth.uLeft) << "a standing figure, taller than its stride is wide";
}

// The player's own figure (the sample character's model, which its
// bodyset dresses it in) stands in the foreground left of the middle with
// its back to the camera: its clothes reach the picture's bottom edge and
// its head shows above them, bareheaded (the kit's helmet is the
// characters' alone).
TEST_F(Tolva_Program_SampleFrame, ThePlayersFigureStandsInTheForeground)
{
    Image xImage;
    ASSERT_TRUE(ReadLightingTarget(xImage));
    uint32_t const w = xImage.uWidth, h = xImage.uHeight;
    Box const xCloth = Box::Of(xImage, kuCloth, 0, w / 2), xHead = Box::Of(xImage, kuSkin, 0, w / 2);
    ASSERT_GT(xCloth.uPixels, 10000u) << "a figure close to the camera";
    EXPECT_EQ(xCloth.uBottom, h - 1) << "standing in front of the camera, cut by the picture's edge";
    EXPECT_GT(xCloth.uLeft, w / 5);
    EXPECT_LT(xHead.uTop, xCloth.uTop) << "the head above the clothes";
    EXPECT_LT(xHead.uTop, h / 2) << "the head above the horizon";
    EXPECT_EQ(Box::Of(xImage, kuHelmet, 0, w / 2).uPixels, 0u);
}

// The character wears its kit's helmet (tint 75, 90, 45) on its head: the
// helmet's pixels lie over the head's, its crown above the head's top and
// its brim above the clothes, no wider than the figure.
TEST_F(Tolva_Program_SampleFrame, TheCharacterWearsItsHelmetOnItsHead)
{
    Image xImage;
    ASSERT_TRUE(ReadLightingTarget(xImage));
    uint32_t const xRight = xImage.uWidth / 2 + xImage.uWidth / 10;   // the character right of the pyramid
    Box const xCloth = Box::Of(xImage, kuCloth, xRight), xHead = Box::Of(xImage, kuSkin, xRight),
              xHelmet = Box::Of(xImage, kuHelmet, xRight);
    ASSERT_GT(xCloth.uPixels, 1000u);
    ASSERT_GT(xHelmet.uPixels, 50u);
    EXPECT_LT(xHelmet.uTop, xHead.uTop) << "the crown above the head";
    EXPECT_LT(xHelmet.uBottom, xCloth.uTop) << "the brim above the shoulders";
    EXPECT_GE(xHelmet.uLeft, xHead.uLeft) << "on the head, not beside it";
    EXPECT_LE(xHelmet.uRight, xHead.uRight) << "on the head, not beside it";
    EXPECT_GE(xHelmet.uLeft + 2, xCloth.uLeft);
    EXPECT_LE(xHelmet.uRight, xCloth.uRight + 2);
}
// The effect volume round the start brings the grade in: after tone mapping
// the colour correction looks the image up in the level's table (an
// identity lifting blue by 24) and blends it in by the square of the grade's
// strength (0.75): blue rises by about 13.5, red and green stay.
TEST_F(Tolva_Program_SampleFrame, TheVolumesGradeLiftsTheBlueOfTheToneMappedImage)
{
    ASSERT_TRUE(s_bRan);
    std::ifstream xIn(s_szBase + ".txt");
    std::string szLine, szTarget, szSource, szGraded;
    std::string const szGrade = "painted the colour-corrected image of \"";
    while (std::getline(xIn, szLine))
    {
        size_t const uColour = szLine.find("render pass 0: colour \"");
        if (uColour != std::string::npos)
            szTarget = szLine.substr(uColour + 23, szLine.find('"', uColour + 23) - uColour - 23);
        if (size_t const uAt = szLine.find(szGrade); uAt != std::string::npos)
        {
            szSource = szLine.substr(uAt + szGrade.size(), szLine.find('"', uAt + szGrade.size()) - uAt - szGrade.size());
            szGraded = szTarget;
        }
    }
    ASSERT_FALSE(szSource.empty()) << "no colour correction in " << s_szBase << ".txt";
    Image xBefore, xAfter;
    ASSERT_TRUE(ReadPNG(PictureFile(s_szBase + ".txt", szSource), xBefore)) << szSource;
    ASSERT_TRUE(ReadPNG(PictureFile(s_szBase + ".txt", szGraded), xAfter)) << szGraded;
    ASSERT_EQ(xBefore.uWidth, xAfter.uWidth);
    ASSERT_EQ(xBefore.uHeight, xAfter.uHeight);
    uint32_t const w = xBefore.uWidth, h = xBefore.uHeight;
    for (auto [x, y] : {std::pair{w / 10, h - 1 - h / 20}, std::pair{w / 2, h - 1 - h / 20}, std::pair{w / 2, h / 2}})
    {
        uint32_t const uIn = xBefore.RGB(x, y), uOut = xAfter.RGB(x, y);
        ASSERT_LT(uIn & 0xFF, 0xD0u) << std::hex << uIn;
        int const iLift = static_cast<int>(uOut & 0xFF) - static_cast<int>(uIn & 0xFF);
        EXPECT_GE(iLift, 12) << "at (" << x << ", " << y << "): " << std::hex << uIn << " to " << uOut;
        EXPECT_LE(iLift, 15) << "at (" << x << ", " << y << "): " << std::hex << uIn << " to " << uOut;
        for (int iShift : {16, 8})
            EXPECT_NEAR(static_cast<int>(uOut >> iShift & 0xFF), static_cast<int>(uIn >> iShift & 0xFF), 1)
                << "at (" << x << ", " << y << "): " << std::hex << uIn << " to " << uOut;
    }
}

// The level's sky asks for bloom, and the renderer's data file holds its
// pipelines: the frame's list shows the bright pass from the lighting image
// into the quarter-size target, then the pairs of blurs between the two
// quarter-size targets (two pairs by default), each pass painting.
TEST_F(Tolva_Program_SampleFrame, BloomBlursTheBrightPassOfTheLitImage)
{
    ASSERT_TRUE(s_bRan);
    std::ifstream xIn(s_szBase + ".txt");
    std::vector<std::string> axPasses;   // the bloom's targets, each with the image it painted from
    std::string szLine, szTarget;
    while (std::getline(xIn, szLine))
    {
        size_t const uColour = szLine.find("render pass 0: colour \"");
        if (uColour != std::string::npos)
            szTarget = szLine.substr(uColour + 23, szLine.find('"', uColour + 23) - uColour - 23);
        size_t const uCopy = szLine.find("painted a copy of \"");
        if (uCopy != std::string::npos && szTarget.rfind("g_xBloom", 0) == 0)
            axPasses.push_back(szTarget + " from " + szLine.substr(uCopy + 19, szLine.find('"', uCopy + 19) - uCopy - 19));
    }
    std::string const szDown = "g_xBloomDownsampleRT_rtv_srv_0_0", szAux = "g_xBloomAuxiliaryRT_rtv_srv_0_0";
    std::vector<std::string> const axExpected = {
        szDown + " from s_xMRTTargets[TOLVA_RUVO_MRT_INDEX_PRELIGHTING]_rtv_srv_0_0",
        szAux + " from " + szDown, szDown + " from " + szAux, szAux + " from " + szDown, szDown + " from " + szAux};
    EXPECT_EQ(axExpected, axPasses);
}
} // namespace Tolva_Program_SampleFrame_Test_Local
