/*
 * Pins the exact results of the name and byte hashes, both at compile time and at run time. Each
 * hash steps through its input as h * 31 + value: text starts from 0 and is folded first, while
 * binary data starts from 0x9E3779B9 and is taken raw. Because the running value is the whole
 * state, the Concatenate functions can resume from any earlier result, and the tests lean on that
 * to compare split input with joined input. The tests share no state, so they can run in any
 * order.
 */
#include "Tolva/Independent/Core/Tolva_Hash.h"

#include <gtest/gtest.h>

#include <vector>

namespace tolva_hash_test
{

// Values data files already carry: any change here breaks every archive.
static_assert(Tolva_GetHashID("abc") == 96354u, "the text hash is a stored format");
// Worked through for "on": 'o' is 111 and 'n' is 110, so 111 * 31 + 110 = 3551.
static_assert(Tolva_GetHashID("on") == 3551u && Tolva_GetHashID("off") == 109935u, "container state hashes");
// A null pointer must be tested before it is read, or this would not compile as a constant
// expression.
static_assert(Tolva_GetHashID("") == 0u && Tolva_GetHashID(static_cast<char const*>(nullptr)) == 0u);

TEST(Tolva_Hash, NameHashesMatchTheirStoredValues)
{
    EXPECT_EQ(96354u, Tolva_GetHashID("abc"));
    EXPECT_EQ(0xD9BF7809u, Tolva_GetHashID_Binary("abc", 3));
    EXPECT_EQ(0x7CD27661338D5Dull, Tolva_GetHash64ID("Textures\\Sky\\Clouds_01.tga"));
}

TEST(Tolva_Hash, NullAndEmptyTexts)
{
    // The casts choose between the char and wchar_t overloads, which a bare nullptr would leave
    // ambiguous.
    EXPECT_EQ(0u, Tolva_GetHashID(static_cast<char const*>(nullptr)));
    EXPECT_EQ(0u, Tolva_GetHashID(""));
    EXPECT_EQ(0u, Tolva_GetHashID(static_cast<wchar_t const*>(nullptr)));
    EXPECT_EQ(0u, Tolva_GetHashID(L""));
    EXPECT_EQ(0ull, Tolva_GetHash64ID(nullptr));
    EXPECT_EQ(0ull, Tolva_GetHash64ID(""));
    EXPECT_EQ(0u, Tolva_GetHashID_IgnoreExtension(nullptr));
    EXPECT_EQ(0u, Tolva_GetHashID_IgnoreExtension(""));

    // With no bytes to add, the binary hash is its start value and not 0; a null pointer counts as
    // no bytes whatever length is passed.
    EXPECT_EQ(0x9E3779B9u, Tolva_GetHashID_Binary(nullptr, 5));
    EXPECT_EQ(0x9E3779B9u, Tolva_GetHashID_Binary("abc", 0));
    // Continuing with nothing must hand back the hash so far, not restart it.
    EXPECT_EQ(1234u, Tolva_ConcatenateHashID_Binary(1234u, nullptr, 3));
    EXPECT_EQ(1234u, Tolva_ConcatenateHashID(1234u, static_cast<char const*>(nullptr)));
    EXPECT_EQ(1234u, Tolva_ConcatenateHashID(1234u, ""));
    EXPECT_EQ(1234ull, Tolva_ConcatenateHash64ID(1234ull, nullptr));
}

TEST(Tolva_Hash, CaseAndBackslashFoldInTextHashesOnly)
{
    EXPECT_EQ(Tolva_GetHashID("textures/sky/clouds.tga"), Tolva_GetHashID("Textures\\SKY\\Clouds.TGA"));
    EXPECT_EQ(Tolva_GetHash64ID("textures/sky"), Tolva_GetHash64ID("TEXTURES\\Sky"));
    EXPECT_EQ(Tolva_GetHashID(L"textures/sky"), Tolva_GetHashID(L"TEXTURES\\Sky"));
    // Only 'A'-'Z' fold: the neighbours of the range stay themselves.
    EXPECT_NE(Tolva_GetHashID("@"), Tolva_GetHashID("`"));
    // '[' and '{' lie 32 apart, as do '@' and '`', the same distance as 'A' and 'a', so a range
    // test one too wide at either end would make a pair equal.
    EXPECT_NE(Tolva_GetHashID("["), Tolva_GetHashID("{"));
    // The binary hash folds nothing.
    EXPECT_NE(Tolva_GetHashID_Binary("ABC", 3), Tolva_GetHashID_Binary("abc", 3));
    EXPECT_NE(Tolva_GetHashID_Binary("a\\b", 3), Tolva_GetHashID_Binary("a/b", 3));
}

TEST(Tolva_Hash, HighBytesAddAsSignedValues)
{
    // 0xE9 adds -23, not 233; the 64-bit form sign-extends it.
    EXPECT_EQ(0xFFFFFFE9u, Tolva_GetHashID("\xE9"));
    EXPECT_EQ(0xFFFFFFFFFFFFFFE9ull, Tolva_GetHash64ID("\xE9"));
    EXPECT_EQ(Tolva_GetHashID("caf") * 31u - 23u, Tolva_GetHashID("caf\xE9"));
    // The UTF-8 bytes C3 and A9 add -61 and -87, one step each.
    EXPECT_EQ(0x05A0A60Eu, Tolva_GetHashID("caf\xC3\xA9"));
    // The binary hash takes bytes unsigned.
    EXPECT_EQ(0x9E3779B9u * 31u + 0xE9u, Tolva_GetHashID_Binary("\xE9", 1));
}

TEST(Tolva_Hash, WideTextHashesAsItsUtf8)
{
    EXPECT_EQ(Tolva_GetHashID("abc"), Tolva_GetHashID(L"abc"));
    EXPECT_EQ(Tolva_GetHashID("Textures\\Sky"), Tolva_GetHashID(L"textures/sky"));
    EXPECT_EQ(Tolva_GetHashID("caf\xC3\xA9"), Tolva_GetHashID(L"caf\u00E9"));
    EXPECT_EQ(0xCC1B889Eu, Tolva_GetHashID(L"\u4E2D\u6587"));
    EXPECT_EQ(Tolva_GetHashID("\xE4\xB8\xAD\xE6\x96\x87"), Tolva_GetHashID(L"\u4E2D\u6587"));
    // Beyond U+FFFF the engine's conversion keeps a 3-byte form; the hash
    // follows it rather than proper 4-byte UTF-8.
    wchar_t const acAbove[] = {static_cast<wchar_t>(0x1F600), 0};
    // With a 32-bit wchar_t the bytes are FF 98 80, which add as -1, -104 and -128: -1 * 961 - 104
    // * 31 - 128 = -4313, or 0xFFFFEF27.
    EXPECT_EQ(0xFFFFEF27u, Tolva_GetHashID(acAbove));
}

TEST(Tolva_Hash, IgnoreExtensionCutsAtTheLastDot)
{
    struct Case
    {
        char const* szText;
        char const* szSameAs;   // null: the hash is 0
    };
    Case const axCases[] = {
        {"a.b.c", "a.b"},
        {"Sky.tga", "sky"},
        {"noextension", "noextension"},
        {"dir.v2/file", "dir"},   // a dot in a folder cuts there
        {"name.", "name"},
        {".hidden", nullptr},     // the last dot is the first character
        {"..", "."},
    };
    for (Case const& xCase : axCases)
    {
        SCOPED_TRACE(xCase.szText);
        unsigned int const uExpected = xCase.szSameAs ? Tolva_GetHashID(xCase.szSameAs) : 0u;
        EXPECT_EQ(uExpected, Tolva_GetHashID_IgnoreExtension(xCase.szText));
    }
    static_assert(Tolva_GetHashID_IgnoreExtension("Fonts\\Arial.tlx") == Tolva_GetHashID("fonts/arial"));
}

TEST(Tolva_Hash, ContinuingGivesTheHashOfTheJoinedName)
{
    EXPECT_EQ(Tolva_GetHashID("abcd"), Tolva_ConcatenateHashID(Tolva_GetHashID("ab"), "cd"));
    EXPECT_EQ(Tolva_GetHashID("Mode Complete"), Tolva_ConcatenateHashID(Tolva_GetHashID("Mode"), " Complete"));
    // The single-character overload folds case too, so 'A' continues as 'a'.
    EXPECT_EQ(Tolva_GetHashID("PFX.a"), Tolva_ConcatenateHashID(Tolva_GetHashID("PFX."), 'A'));
    EXPECT_EQ(Tolva_GetHash64ID("abcd"), Tolva_ConcatenateHash64ID(Tolva_GetHash64ID("ab"), "cd"));

    unsigned char const acBytes[] = {1, 2, 3, 0xFF, 0x80};
    // The start value enters once, in the first call; the continuation must not add it again.
    EXPECT_EQ(Tolva_GetHashID_Binary(acBytes, 5),
              Tolva_ConcatenateHashID_Binary(Tolva_GetHashID_Binary(acBytes, 2), acBytes + 2, 3));
}

TEST(Tolva_Hash, ContinuingWithPaddedDecimals)
{
    struct Case
    {
        unsigned int uValue;
        unsigned int uWidth;
        char const* szDigits;
    };
    // The width is a minimum: 1234 at width 2 keeps all its digits, and 0 at width 0 still gives
    // one. The last two rows cover the longest 32-bit value, ten digits, and a width beyond that.
    Case const axCases[] = {
        {7, 3, "007"},
        {1234, 2, "1234"},
        {0, 0, "0"},
        {0, 1, "0"},
        {5, 0, "5"},
        {42, 2, "42"},
        {4294967295u, 0, "4294967295"},
        {12, 14, "00000000000012"},
    };
    unsigned int const uBase = Tolva_GetHashID("Line_");
    for (Case const& xCase : axCases)
    {
        SCOPED_TRACE(xCase.szDigits);
        EXPECT_EQ(Tolva_ConcatenateHashID(uBase, xCase.szDigits), Tolva_ConcatenateHashID(uBase, xCase.uValue, xCase.uWidth));
    }
    static_assert(Tolva_ConcatenateHashID(Tolva_GetHashID("Line_"), 1u, 2u) == Tolva_GetHashID("Line_01"));
}

TEST(Tolva_Hash, BinaryHashOfLongBuffersIsTheByteAtATimeHash)
{
    // Long buffers are hashed in lanes: every length around the lane sizes,
    // any start value and a megabyte must give the plain h * 31 + byte.
    std::vector<unsigned char> xBytes(1u << 20);
    // The fill is computed, not random, so a failure repeats with the same bytes.
    for (size_t u = 0; u < xBytes.size(); ++u)
        xBytes[u] = static_cast<unsigned char>((u * 2654435761u) >> 13);
    // The reference result, one byte per step, against which the faster path is compared.
    auto const Plain = [&](unsigned int uHash, unsigned int uLength) {
        for (unsigned int u = 0; u < uLength; ++u)
            uHash = uHash * 31u + xBytes[u];
        return uHash;
    };
    for (unsigned int uLength = 0; uLength < 400; ++uLength)
        EXPECT_EQ(Tolva_ConcatenateHashID_Binary(0x1234567u, xBytes.data(), uLength), Plain(0x1234567u, uLength)) << uLength;
    // 1048573 is odd, so no even lane width divides it and a tail is left over after the last full
    // block.
    unsigned int const uSize = static_cast<unsigned int>(xBytes.size()) - 3;
    EXPECT_EQ(Tolva_GetHashID_Binary(xBytes.data(), uSize), Plain(0x9E3779B9u, uSize));
}
}  // namespace tolva_hash_test
