/*
 * Checks Base64 encoding and decoding between caller-supplied buffers, with the standard alphabet
 * and with one passed in. Both calls take the size of the output buffer and return the length
 * produced, which the tests compare along with the bytes around the end of the buffer.
 */
#include "Tolva/Independent/Core/Tolva_Base64.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

TEST(Tolva_Base64, Rfc4648VectorsRoundTrip)
{
    struct Case { char const* data; char const* text; };
    Case const cases[] = {
        { "", "" }, { "f", "Zg==" }, { "fo", "Zm8=" }, { "foo", "Zm9v" },
        { "foob", "Zm9vYg==" }, { "fooba", "Zm9vYmE=" }, { "foobar", "Zm9vYmFy" },
    };
    for (Case const& c : cases)
    {
        unsigned int const n = unsigned(std::strlen(c.data));
        char text[16];
        // The returned length leaves out the terminating zero, although the buffer must have room
        // for it.
        EXPECT_EQ(Tolva_Base64::Encode(c.data, n, text, sizeof text), std::strlen(c.text));
        EXPECT_STREQ(text, c.text);
        char back[16];
        EXPECT_EQ(Tolva_Base64::Decode(text, back, sizeof back), n);
        // Building a string from the buffer relies on Decode adding a zero after the data when
        // there is room.
        EXPECT_EQ(std::string(back), c.data);
    }

    // Every byte value survives.
    unsigned char all[256];
    for (int i = 0; i < 256; ++i)
        all[i] = static_cast<unsigned char>(i);
    std::vector<char> text(Tolva_Base64::GetMaxEncodedLength(256));
    Tolva_Base64::Encode(all, 256, text.data(), unsigned(text.size()));
    // The extra byte leaves room for that zero after the 256 decoded ones.
    unsigned char back[257];
    ASSERT_EQ(Tolva_Base64::Decode(text.data(), back, sizeof back), 256u);
    EXPECT_EQ(std::memcmp(all, back, 256), 0);
}

TEST(Tolva_Base64, DecodeSkipsWhiteSpaceStopsOnForeignAndNeverOverruns)
{
    char out[16];
    EXPECT_EQ(Tolva_Base64::Decode("Zm9v\r\n YmFy", out, sizeof out), 6u);
    EXPECT_STREQ(out, "foobar");
    // Decoding ends at the star and keeps what came before it, so a short count is the only sign
    // of a foreign character.
    EXPECT_EQ(Tolva_Base64::Decode("Zm9v*YmFy", out, sizeof out), 3u);
    EXPECT_STREQ(out, "foo");

    char small[4] = { 'x', 'x', 'x', 'x' };
    // The text holds 6 bytes but only 3 fit. The result is cut there, and a completely filled
    // buffer gets no terminating zero.
    EXPECT_EQ(Tolva_Base64::Decode("Zm9vYmFy", small, 3), 3u);
    EXPECT_EQ(small[3], 'x');

    char text[8] = "xxxxxxx";
    EXPECT_EQ(Tolva_Base64::Encode("foob", 4, text, 8), 0u);   // needs 9
    // When the text does not fit, the output becomes an empty string and not a partial one.
    EXPECT_EQ(text[0], 0);

    // A caller's alphabet (URL-safe) with its own table.
    char const* urlAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    // These 24 bits split into the six-bit values 62, 63, 62, 63, the two places where this
    // alphabet differs from the standard one.
    unsigned char const bytes[3] = { 0xFB, 0xFF, 0xBF };
    char encoded[8];
    Tolva_Base64::Encode(bytes, 3, encoded, sizeof encoded, urlAlphabet);
    EXPECT_STREQ(encoded, "-_-_");
    char table[256];
    // The table must come from the same alphabet that was used for encoding.
    Tolva_Base64::BuildDecodeTable(urlAlphabet, table);
    unsigned char decoded[4];
    EXPECT_EQ(Tolva_Base64::Decode(encoded, decoded, sizeof decoded, table), 3u);
    EXPECT_EQ(std::memcmp(decoded, bytes, 3), 0);
}
