// Movie assets of the AVFoundation stand-in: the tracks load from the index
// wherever it lies in the file (behind media of any size) and from the
// fragments of a fragmented movie, as the platform reads them; files a
// common encoder makes read the same.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "StandIn/AVFoundation/AV_Asset.h"

namespace AV_Asset_Test
{
// What the tracks said once loaded.
struct Loaded
{
    bool bLoaded = false;
    double dSeconds = 0.0;
    bool bVideo = false;
    float fWidth = 0.0f;
    float fHeight = 0.0f;
};

Loaded Load(std::string const& path)
{
    Loaded xLoaded;
    AV::Asset* const pxAsset = AV::Asset::assetWithPath(path.c_str(), "video/mp4");
    pxAsset->loadTracksAsync(
        [](void* pContext, AV::Asset* pxLoadedAsset) {
            Loaded& rxLoaded = *static_cast<Loaded*>(pContext);
            rxLoaded.bLoaded = pxLoadedAsset->tracksLoaded();
            rxLoaded.dSeconds = pxLoadedAsset->duration().Seconds();
            rxLoaded.bVideo = pxLoadedAsset->hasVideoTrack();
            rxLoaded.fWidth = pxLoadedAsset->naturalWidth();
            rxLoaded.fHeight = pxLoadedAsset->naturalHeight();
        },
        &xLoaded);
    pxAsset->release();   // waits for the loading thread
    return xLoaded;
}

// The top-level boxes of a movie file in memory: (type, whole box).
std::vector<std::pair<std::string, std::string>> TopBoxes(std::string const& szFile)
{
    std::vector<std::pair<std::string, std::string>> axBoxes;
    for (size_t uAt = 0; uAt + 8 <= szFile.size();)
    {
        size_t const uSize = size_t(uint8_t(szFile[uAt])) << 24 | size_t(uint8_t(szFile[uAt + 1])) << 16 |
                             size_t(uint8_t(szFile[uAt + 2])) << 8 | size_t(uint8_t(szFile[uAt + 3]));
        if (uSize < 8 || uAt + uSize > szFile.size())
            break;
        axBoxes.emplace_back(szFile.substr(uAt + 4, 4), szFile.substr(uAt, uSize));
        uAt += uSize;
    }
    return axBoxes;
}

// A media box header for uBytes of media, with a 32- or 64-bit size.
std::string MediaHeader(uint64_t uBytes, bool bLarge)
{
    std::string szHeader;
    uint64_t const uSize = uBytes + (bLarge ? 16 : 8);
    for (int i = 3; i >= 0; --i)
        szHeader.push_back(char(bLarge ? (i == 0 ? 1 : 0) : uint8_t(uSize >> (8 * i))));
    szHeader += "mdat";
    if (bLarge)
        for (int i = 7; i >= 0; --i)
            szHeader.push_back(char(uint8_t(uSize >> (8 * i))));
    return szHeader;
}

class AV_AssetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char acDir[] = "/tmp/av_asset_XXXXXX";
        ASSERT_NE(::mkdtemp(acDir), nullptr);
        m_xDir = acDir;
    }
    void TearDown() override { std::filesystem::remove_all(m_xDir); }

    // Writes the pieces in order; a piece that is a number of zero bytes
    // (uGap) is left as a hole, so a file of hundreds of MiB takes no room.
    struct Piece
    {
        std::string szBytes;
        uint64_t uGap = 0;
    };
    std::string Write(char const* szName, std::vector<Piece> const& axPieces)
    {
        std::string const szPath = (m_xDir / szName).string();
        FILE* const pxFile = std::fopen(szPath.c_str(), "wb");
        EXPECT_NE(pxFile, nullptr);
        if (!pxFile)
            return szPath;
        for (Piece const& x : axPieces)
        {
            std::fwrite(x.szBytes.data(), 1, x.szBytes.size(), pxFile);
            if (x.uGap)
                fseeko(pxFile, off_t(x.uGap), SEEK_CUR);
        }
        std::fclose(pxFile);
        return szPath;
    }

    std::filesystem::path m_xDir;
};

TEST_F(AV_AssetTest, TheIndexIsReadWhereverItLiesAndFragmentsAddUp)
{
    constexpr uint64_t kuMiB = 1u << 20;
    std::string const szMovie = AV::StandIn_WriteMovieFile(2.0, 64, 32);
    auto const axMovie = TopBoxes(szMovie);
    ASSERT_EQ(axMovie.size(), 3u);   // file type, movie, media
    std::string const& szFileType = axMovie[0].second;
    std::string const& szIndex = axMovie[1].second;
    std::string const szFragmented = AV::StandIn_WriteFragmentedMovieFile(4, 1.0, 64, 32);
    auto const axFragmented = TopBoxes(szFragmented);
    ASSERT_EQ(axFragmented.size(), 2u + 4 * 2);   // file type, movie, then fragment and media four times
    std::string szFirstFragments;
    for (size_t u = 0; u < 2 + 3 * 2; ++u)
        szFirstFragments += axFragmented[u].second;

    struct Case
    {
        char const* szWhat;
        std::vector<Piece> axPieces;
        double dSeconds;
    };
    std::vector<Case> const axCases = {
        {"index first", {{szMovie}}, 2.0},
        {"index after 70 MiB of media", {{szFileType + MediaHeader(70 * kuMiB, false), 70 * kuMiB}, {szIndex}}, 2.0},
        {"index after 5 GiB of media (64-bit size)",
         {{szFileType + MediaHeader(5120 * kuMiB, true), 5120 * kuMiB}, {szIndex}}, 2.0},
        {"index after media running to the end: none", {{szFileType}, {MediaHeader(0, false).replace(0, 4, 4, '\0') + szIndex}}, 0.0},
        {"fragmented", {{szFragmented}}, 4.0},
        {"last fragment after 70 MiB of other data",
         {{szFirstFragments + MediaHeader(70 * kuMiB, false), 70 * kuMiB}, {axFragmented[8].second + axFragmented[9].second}},
         4.0},
        {"fragments only", {{szFileType + axFragmented[2].second + axFragmented[3].second}}, 0.0},
    };
    for (Case const& x : axCases)
    {
        Loaded const xLoaded = Load(Write("movie.mp4", x.axPieces));
        EXPECT_TRUE(xLoaded.bLoaded) << x.szWhat;
        EXPECT_NEAR(xLoaded.dSeconds, x.dSeconds, 1e-9) << x.szWhat;
        EXPECT_EQ(xLoaded.bVideo, x.dSeconds > 0.0) << x.szWhat;
        EXPECT_EQ(xLoaded.fWidth, x.dSeconds > 0.0 ? 64.0f : 0.0f) << x.szWhat;
        EXPECT_EQ(xLoaded.fHeight, x.dSeconds > 0.0 ? 32.0f : 0.0f) << x.szWhat;
    }
    // The reader of bytes in memory agrees with the file's.
    AV::MovieInfo xInfo;
    ASSERT_TRUE(AV::ReadMovieBoxes(reinterpret_cast<uint8_t const*>(szFragmented.data()), szFragmented.size(), xInfo));
    EXPECT_EQ(xInfo.uDuration, 4000u);
    EXPECT_EQ(xInfo.uTimescale, 1000u);
}

// Files the ffmpeg tool makes: its default layout (the index after the
// media) and a fragmented movie with an empty index.
TEST_F(AV_AssetTest, MoviesFromAnEncoderLoadWithTheirLengthAndSize)
{
    if (std::system("command -v ffmpeg >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "ffmpeg is not installed";
    struct Case
    {
        char const* szName;
        char const* szOptions;
    };
    for (Case const& x : {Case{"plain.mp4", ""}, Case{"fragmented.mp4", "-movflags frag_keyframe+empty_moov"},
                          Case{"fragmented_index.mp4", "-movflags frag_keyframe"}})
    {
        std::string const szPath = (m_xDir / x.szName).string();
        std::string const szMake = "ffmpeg -v error -nostdin -f lavfi -i testsrc=duration=4:size=96x48:rate=25 "
                                   "-c:v mpeg4 " +
                                   std::string(x.szOptions) + " -y " + szPath;
        ASSERT_EQ(std::system(szMake.c_str()), 0) << szMake;
        Loaded const xLoaded = Load(szPath);
        EXPECT_NEAR(xLoaded.dSeconds, 4.0, 0.001) << x.szName;
        EXPECT_TRUE(xLoaded.bVideo) << x.szName;
        EXPECT_EQ(xLoaded.fWidth, 96.0f) << x.szName;
        EXPECT_EQ(xLoaded.fHeight, 48.0f) << x.szName;
    }
}
}  // namespace AV_Asset_Test
