// tamber4's frame view of the sample level, read back with libpng rather
// than through the stand-in that wrote it: the environment pass paints the
// level's far wall into the lighting target where the camera's projection
// puts it, over the cleared target.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace Tolva_Program_SampleFrame_Test_Local
{
struct Image
{
    uint32_t uWidth = 0;
    uint32_t uHeight = 0;
    std::vector<uint8_t> aucRGBA;
    // 0xRRGGBB at (x, y).
    uint32_t RGB(uint32_t x, uint32_t y) const
    {
        uint8_t const* puc = &aucRGBA[(size_t{y} * uWidth + x) * 4];
        return uint32_t{puc[0]} << 16 | uint32_t{puc[1]} << 8 | puc[2];
    }
};

bool ReadPNG(std::string const& szPath, Image& rxOut)
{
    png_image xImage = {};
    xImage.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&xImage, szPath.c_str()))
        return false;
    xImage.format = PNG_FORMAT_RGBA;
    rxOut.uWidth = xImage.width;
    rxOut.uHeight = xImage.height;
    rxOut.aucRGBA.assign(PNG_IMAGE_SIZE(xImage), 0);
    bool const bOk = png_image_finish_read(&xImage, nullptr, rxOut.aucRGBA.data(), 0, nullptr) != 0;
    png_image_free(&xImage);
    return bOk;
}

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

TEST(Tolva_Program_SampleFrame, TheFarWallIsPaintedWhereTheCameraSeesIt)
{
    std::string const szHome = std::string(TOLVA_TAMBER4_CONTENT) + "/../program-test-frame";
    std::string const szBase = szHome + "/frame30";
    std::remove((szBase + ".txt").c_str());
    std::string const szCommand = std::string("LC_ALL=C '") + TOLVA_TAMBER4_PROGRAM + "' --content '" + TOLVA_TAMBER4_CONTENT +
                                  "' --home '" + szHome + "' --frames 32 --hash-every 1000 --frame-png '30:" + szBase +
                                  "' -- 'level=Samples\\sample_level.tlx' >/dev/null 2>&1";
    ASSERT_EQ(std::system(("mkdir -p '" + szHome + "'").c_str()), 0);
    ASSERT_EQ(std::system(szCommand.c_str()), 0);
    std::string const szFile = PictureFile(szBase + ".txt", "s_xMRTTargets[TOLVA_RUVO_MRT_INDEX_PRELIGHTING]");
    ASSERT_FALSE(szFile.empty()) << "no lighting target in " << szBase << ".txt";
    Image xImage;
    ASSERT_TRUE(ReadPNG(szFile, xImage)) << szFile;
    ASSERT_GE(xImage.uWidth, 100u);
    ASSERT_GE(xImage.uHeight, 100u);
    uint32_t const w = xImage.uWidth, h = xImage.uHeight;

    // The camera stands at the floor's height looking down +z: the wall's
    // foot (y = 0, 34 m ahead) lies on the middle row and its 4 m rise
    // above it; the floor itself is seen edge on and covers nothing.
    uint32_t const uWhite = 0xFFFFFF, uClear = 0x000000;
    EXPECT_EQ(xImage.RGB(w / 2, h / 2 - h / 10), uWhite);
    EXPECT_EQ(xImage.RGB(w / 4, h / 2 - h / 20), uWhite);
    EXPECT_EQ(xImage.RGB(3 * w / 4, h / 2 - h / 20), uWhite);
    // Above the wall's top, below its foot and past its ends: the cleared target.
    EXPECT_EQ(xImage.RGB(w / 2, h / 4), uClear);
    EXPECT_EQ(xImage.RGB(w / 2, 3 * h / 4), uClear);
    EXPECT_EQ(xImage.RGB(w / 40, h / 2 - h / 20), uClear);
    EXPECT_EQ(xImage.RGB(w - w / 40, h / 2 - h / 20), uClear);
}
} // namespace Tolva_Program_SampleFrame_Test_Local
