#include "StandIn/AVFoundation/AV_Asset.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace AV_MovieHeader_Test
{
void Put(std::string& rszOut, uint64_t uValue, int iBytes)
{
    for (int i = iBytes - 1; i >= 0; --i)
        rszOut.push_back(char(uint8_t(uValue >> (8 * i))));
}

std::string Box(char const* szType, std::string const& szBody)
{
    std::string szBox;
    Put(szBox, 8 + szBody.size(), 4);
    return szBox + std::string(szType, 4) + szBody;
}

// A movie header: version 0 keeps its times in 32 bits, version 1 in 64
// (creation and modification times, then the time scale, then the duration).
std::string MovieHeader(int iVersion, uint64_t uCreated, uint32_t uTimescale, uint64_t uDuration)
{
    std::string szBody;
    Put(szBody, uint64_t(iVersion) << 24, 4);   // version and flags
    int const iTimeBytes = iVersion == 1 ? 8 : 4;
    Put(szBody, uCreated, iTimeBytes);
    Put(szBody, uCreated + 60, iTimeBytes);     // modified a minute later
    Put(szBody, uTimescale, 4);
    Put(szBody, uDuration, iTimeBytes);
    szBody.append(80, '\0');                    // rate, volume, matrix, next track
    return Box("mvhd", szBody);
}

// A track header of either version with its size at the end.
std::string TrackHeader(int iVersion, uint32_t uWidth, uint32_t uHeight)
{
    std::string szBody;
    Put(szBody, uint64_t(iVersion) << 24, 4);
    int const iTimeBytes = iVersion == 1 ? 8 : 4;
    Put(szBody, 0xC0FFEEull, iTimeBytes);
    Put(szBody, 0xC0FFEEull, iTimeBytes);
    Put(szBody, 1, 4);                          // track id
    Put(szBody, 0, 4);
    Put(szBody, 0x12345678ull, iTimeBytes);     // duration
    szBody.append(8 + 8 + 36, '\0');            // reserved, layer, group, volume, matrix
    Put(szBody, uint64_t(uWidth) << 16, 4);
    Put(szBody, uint64_t(uHeight) << 16, 4);
    return Box("tkhd", szBody);
}

// Either version gives the time scale and the duration; version 1 durations
// past 32 bits (a long movie at a fine time scale) come through whole, and a
// version-1 header too short for its 64-bit fields is no movie header.
TEST(AV_MovieHeader, BothVersionsGiveTimescaleDurationAndSize)
{
    struct Case
    {
        int iVersion;
        uint64_t uCreated;
        uint32_t uTimescale;
        uint64_t uDuration;
    };
    Case const axCases[] = {
        {0, 0xD1234567u, 600, 2400},
        {1, 0xE0000001D1234567ull, 600, 2400},
        {1, 0x00000001D1234567ull, 48000, 0x1'2A05'F200ull},   // 100,000 s at 48 kHz
        {1, 0, 90000, 0xFFFF'FFFF'FFFF'FFFEull},
    };
    for (Case const& c : axCases)
    {
        SCOPED_TRACE(testing::Message() << "version " << c.iVersion << ", duration " << c.uDuration);
        std::string const szFile =
            Box("ftyp", "isom") +
            Box("moov", MovieHeader(c.iVersion, c.uCreated, c.uTimescale, c.uDuration) +
                            Box("trak", TrackHeader(c.iVersion, 1280, 720)));
        AV::MovieInfo xInfo;
        ASSERT_TRUE(AV::ReadMovieBoxes(reinterpret_cast<uint8_t const*>(szFile.data()), szFile.size(), xInfo));
        EXPECT_EQ(xInfo.uTimescale, c.uTimescale);
        EXPECT_EQ(xInfo.uDuration, c.uDuration);
        EXPECT_TRUE(xInfo.bHasVideoTrack);
        EXPECT_EQ(xInfo.fWidth, 1280.0f);
        EXPECT_EQ(xInfo.fHeight, 720.0f);
    }

    std::string const szShort = MovieHeader(1, 5, 600, 2400).substr(8, 31);
    std::string const szCut = Box("moov", Box("mvhd", szShort));
    AV::MovieInfo xInfo;
    EXPECT_FALSE(AV::ReadMovieBoxes(reinterpret_cast<uint8_t const*>(szCut.data()), szCut.size(), xInfo));
    EXPECT_EQ(xInfo.uDuration, 0u);
}
} // namespace AV_MovieHeader_Test
