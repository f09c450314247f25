// The zlib wrapper checks the block reader makes itself: the vector checksum
// against zlib's own, and the header rules against zlib's inflate.
#include "Tolva/Independent/ChunkSystem/Tolva_ZlibStream.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <random>
#include <vector>

namespace tolva_zlibstream_test
{

TEST(Tolva_ZlibStream, Adler32MatchesZlibOverLengthsAlignmentsAndStarts)
{
    std::vector<unsigned char> noise(3 * 5536 + 200), ones(noise.size(), 0xFF);
    std::mt19937 rng(7);
    for (unsigned char& c : noise)
        c = static_cast<unsigned char>(rng());
    // Lengths around the 32-byte step and the run between reductions; all
    // 0xFF bytes are the largest sums the lanes can hold.
    unsigned int const lengths[] = { 0, 1, 31, 32, 33, 63, 5535, 5536, 5537, 5536 * 2 + 17, 5536 * 3 + 31 };
    unsigned int const starts[] = { 1, 0xFFF0FFF0u, 0x12345678u % (65521u << 16) };
    for (std::vector<unsigned char> const* pData : { &noise, &ones })
        for (unsigned int const length : lengths)
            for (unsigned int const offset : { 0u, 1u, 7u })
                for (unsigned int const start : starts)
                {
                    unsigned char const* p = pData->data() + offset;
                    EXPECT_EQ(Tolva_ZlibStream::Adler32(start, p, length), adler32(start, p, length))
                        << "length " << length << " offset " << offset << " start " << start << (pData == &ones ? " ones" : " noise");
                }
    // Continuing over a split gives the whole's checksum.
    unsigned int const whole = Tolva_ZlibStream::Adler32(1, noise.data(), 9000);
    EXPECT_EQ(Tolva_ZlibStream::Adler32(Tolva_ZlibStream::Adler32(1, noise.data(), 4001), noise.data() + 4001, 4999), whole);
}

TEST(Tolva_ZlibStream, HeaderCheckAgreesWithInflate)
{
    // Every two-byte header: accepted exactly when zlib's inflate with a
    // 4 KiB window gets past it (an empty deflate block follows).
    unsigned char stream[] = { 0, 0, 0x03, 0x00, 0, 0, 0, 1 };
    for (unsigned int h = 0; h < 0x10000; ++h)
    {
        stream[0] = static_cast<unsigned char>(h >> 8);
        stream[1] = static_cast<unsigned char>(h);
        z_stream z = {};
        ASSERT_EQ(inflateInit2(&z, 12), Z_OK);
        unsigned char out[1];
        z.next_in = stream;
        z.avail_in = sizeof stream;
        z.next_out = out;
        z.avail_out = sizeof out;
        bool const bInflated = inflate(&z, Z_FINISH) == Z_STREAM_END;
        inflateEnd(&z);
        ASSERT_EQ(Tolva_ZlibStream::CheckHeader(stream, 12), bInflated) << std::hex << h;
    }
    unsigned char const trailer[] = { 0x12, 0x34, 0x56, 0x78 };
    EXPECT_EQ(Tolva_ZlibStream::ReadTrailer(trailer), 0x12345678u);
}

}  // namespace tolva_zlibstream_test
