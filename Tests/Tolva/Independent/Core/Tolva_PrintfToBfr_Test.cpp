/*
 * Drives a bounded printf through narrow and wide wrappers that return what was written and check
 * that the buffer past the capacity is unchanged. Where the behaviour should equal standard
 * printf, the expected text comes from snprintf through Library. Where it departs from the
 * standard, as with null strings, unknown conversions and the 63-character limit on numbers, the
 * expected text is written out. The returned count excludes the terminator, and the wrappers rely
 * on it to build their strings.
 */
#include "Tolva/Independent/Core/Tolva_PrintfToBfr.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <string>

namespace tolva_printftobfr_test
{

// Some cases below are deliberately outside what printf accepts.
#pragma GCC diagnostic ignored "-Wformat"
#pragma GCC diagnostic ignored "-Wformat-extra-args"

    constexpr char kGuard = '#';

    // Formats into a buffer of the given capacity followed by guard bytes,
    // and checks nothing past the capacity was touched.
    template <class... Args>
    std::string Narrow(unsigned int capacity, Tolva_ForceNul eForce, unsigned int* pWritten, char const* format, Args... args)
    {
        // Must stay larger than the largest capacity passed in, which is 200, so that guard bytes
        // remain to be checked.
        char acBuffer[300];
        std::memset(acBuffer, kGuard, sizeof acBuffer);
        unsigned int const uWritten = Tolva_PrintfToBfr(acBuffer, format, capacity, eForce, args...);
        for (unsigned int i = capacity; i < sizeof acBuffer; ++i)
            EXPECT_EQ(kGuard, acBuffer[i]) << "written past the capacity at " << i;
        if (pWritten)
            *pWritten = uWritten;
        // Built from the count and not from a terminator, because unforced text that fills the
        // buffer has none.
        return std::string(acBuffer, uWritten);
    }

    // Overload for tests that don't care about the limit. A format as first argument selects it,
    // while an integer capacity selects the full version.
    template <class... Args>
    std::string Narrow(char const* format, Args... args)
    {
        return Narrow(200, Tolva_ForceNul::Yes, nullptr, format, args...);
    }

    template <class... Args>
    std::wstring WideCapped(unsigned int capacity, wchar_t const* format, Args... args)
    {
        wchar_t acBuffer[300];
        // Filled by element because memset would set single bytes, and a wchar_t made of those
        // would not equal L'#'.
        for (wchar_t& c : acBuffer)
            c = L'#';
        unsigned int const uWritten = Tolva_PrintfToBfr(acBuffer, format, capacity, Tolva_ForceNul::Yes, args...);
        for (unsigned int i = capacity; i < 300; ++i)
            EXPECT_EQ(L'#', acBuffer[i]) << "written past the capacity at " << i;
        // Termination is forced here, so the element just after the text has to be zero and lies
        // within the capacity.
        EXPECT_EQ(0, acBuffer[uWritten]);
        return std::wstring(acBuffer, uWritten);
    }

    template <class... Args>
    std::wstring Wide(wchar_t const* format, Args... args)
    {
        return WideCapped(200, format, args...);
    }

    // The reference result. 512 characters are enough for the longest text requested, %f of 1e300
    // with its 301 digits before the point.
    template <class... Args>
    std::string Library(char const* format, Args... args)
    {
        char acBuffer[512];
        std::snprintf(acBuffer, sizeof acBuffer, format, args...);
        return acBuffer;
    }

TEST(Tolva_PrintfToBfr, TerminationWhenTheTextFillsTheBuffer)
{
    unsigned int uWritten = 0;
    char acBuffer[8];

    // Forced: the last character gives way to the terminator.
    std::memset(acBuffer, kGuard, sizeof acBuffer);
    // The full text is "12345 items". Capacity 4 leaves three characters and the terminator, and
    // the count is 3.
    uWritten = Tolva_PrintfToBfr(acBuffer, "%d items", 4, Tolva_ForceNul::Yes, 12345);
    EXPECT_EQ(3u, uWritten);
    EXPECT_STREQ("123", acBuffer);
    EXPECT_EQ(kGuard, acBuffer[4]);

    // Not forced: four characters, no terminator, the capacity returned.
    std::memset(acBuffer, kGuard, sizeof acBuffer);
    uWritten = Tolva_PrintfToBfr(acBuffer, "%d items", 4, Tolva_ForceNul::No, 12345);
    EXPECT_EQ(4u, uWritten);
    // Compared as raw bytes since there is no terminator for a string comparison to stop at.
    EXPECT_EQ(0, std::memcmp(acBuffer, "1234", 4));
    EXPECT_EQ(kGuard, acBuffer[4]);

    // Exactly filling text is cut the same way; one short of it is not.
    EXPECT_EQ("abc", Narrow(4, Tolva_ForceNul::Yes, &uWritten, "abcd"));
    EXPECT_EQ("abcd", Narrow(4, Tolva_ForceNul::No, &uWritten, "abcd"));
    // Three characters in four leave room for the terminator, so even the unforced mode loses
    // nothing.
    EXPECT_EQ("abc", Narrow(4, Tolva_ForceNul::No, &uWritten, "abc"));
    // With capacity 1 the terminator takes the single place and the text is empty.
    EXPECT_EQ("", Narrow(1, Tolva_ForceNul::Yes, &uWritten, "%s", "abc"));
}

TEST(Tolva_PrintfToBfr, NothingIsWrittenWithoutABufferFormatOrRoom)
{
    char acBuffer[4] = {kGuard, kGuard, kGuard, kGuard};
    // Forcing termination doesn't override a capacity of 0: there is no place even for the
    // terminator.
    EXPECT_EQ(0u, Tolva_PrintfToBfr(acBuffer, "abc", 0, Tolva_ForceNul::Yes));
    EXPECT_EQ(0u, Tolva_PrintfToBfr(acBuffer, nullptr, 4, Tolva_ForceNul::Yes));
    // The cast gives the null pointer a character type, so that the narrow overload can be chosen.
    EXPECT_EQ(0u, Tolva_PrintfToBfr(static_cast<char*>(nullptr), "abc", 4, Tolva_ForceNul::Yes));
    EXPECT_EQ(kGuard, acBuffer[0]);

    wchar_t acWide[2] = {L'#', L'#'};
    EXPECT_EQ(0u, Tolva_PrintfToBfr(acWide, L"abc", 0, Tolva_ForceNul::Yes));
    EXPECT_EQ(0u, Tolva_PrintfToBfr(acWide, static_cast<wchar_t const*>(nullptr), 2, Tolva_ForceNul::Yes));
    EXPECT_EQ(L'#', acWide[0]);
}

TEST(Tolva_PrintfToBfr, NumericConversionsMatchTheCLibrary)
{
    // INT_MIN has no positive counterpart in int, so negating it in that type to get its digits
    // would overflow.
    EXPECT_EQ(Library("%d|%i|%u", INT_MIN, INT_MAX, UINT_MAX), Narrow("%d|%i|%u", INT_MIN, INT_MAX, UINT_MAX));
    EXPECT_EQ(Library("%x|%X|%o|%#x|%#o", 0xBEEFu, 0xBEEFu, 8u, 255u, 8u), Narrow("%x|%X|%o|%#x|%#o", 0xBEEFu, 0xBEEFu, 8u, 255u, 8u));
    EXPECT_EQ(Library("[%5d][%-5d][%05d][%+d][% d]", 42, 42, 42, 42, 42), Narrow("[%5d][%-5d][%05d][%+d][% d]", 42, 42, 42, 42, 42));
    EXPECT_EQ(Library("[%05d][%-05d][%08X][%-4u][%3d][%02x][%-6o][%07lld]", -42, -42, 0xBEEFu, 7u, 12345, 255u, 8u, LLONG_MIN),
              Narrow("[%05d][%-05d][%08X][%-4u][%3d][%02x][%-6o][%07lld]", -42, -42, 0xBEEFu, 7u, 12345, 255u, 8u, LLONG_MIN));
    // Width 63 is the longest number text that still comes through whole; the next test goes past
    // it.
    EXPECT_EQ(Library("[%063d][%-63d]", -1, 1), Narrow("[%063d][%-63d]", -1, 1));
    // Precision is a minimum digit count, so 7 prints as 007. A zero value with precision 0 prints
    // no digits at all.
    EXPECT_EQ(Library("[%.3d][%8.3d][%.0d][%.d]", 7, -7, 0, 0), Narrow("[%.3d][%8.3d][%.0d][%.d]", 7, -7, 0, 0));
    EXPECT_EQ(Library("%lld|%llu|%ld|%lx", LLONG_MIN, ULLONG_MAX, -5L, 0xFFFFFFFFFFUL),
              Narrow("%lld|%llu|%ld|%lx", LLONG_MIN, ULLONG_MAX, -5L, 0xFFFFFFFFFFUL));
    // The length modifiers cut the promoted argument back: 70000 becomes 4464 as a short, 200
    // becomes -56 as a signed char and 300 becomes 44 as an unsigned char.
    EXPECT_EQ(Library("%hd|%hu|%hhd|%hhu|%zu", 70000, 70000, 200, 300, static_cast<size_t>(1) << 40),
              Narrow("%hd|%hu|%hhd|%hhu|%zu", 70000, 70000, 200, 300, static_cast<size_t>(1) << 40));
    EXPECT_EQ(Library("%f|%.2f|%10.4f|%-8.1f|%e|%E|%g|%G", 3.14159, 2.005, -1.5, 9.99, 12345.678, 0.00012, 1e-5, 1e20),
              Narrow("%f|%.2f|%10.4f|%-8.1f|%e|%E|%g|%G", 3.14159, 2.005, -1.5, 9.99, 12345.678, 0.00012, 1e-5, 1e20));
    EXPECT_EQ(Library("%Lf|%+.3e", 1.25L, 6.02e23), Narrow("%Lf|%+.3e", 1.25L, 6.02e23));
    // Each star takes an int ahead of the value, width before precision, so reading them in the
    // wrong order would also misread the double that follows.
    EXPECT_EQ(Library("[%*d][%-*d][%.*f][%*.*f]", 6, 1, 4, 2, 2, 1.0 / 3.0, 8, 3, 2.5),
              Narrow("[%*d][%-*d][%.*f][%*.*f]", 6, 1, 4, 2, 2, 1.0 / 3.0, 8, 3, 2.5));
    // A negative star width means left alignment in 6 places, and a negative star precision counts
    // as not given.
    EXPECT_EQ(Library("[%*d][%.*d]", -6, 1, -3, 5), Narrow("[%*d][%.*d]", -6, 1, -3, 5));
    int iLocal = 0;
    EXPECT_EQ(Library("%p", static_cast<void*>(&iLocal)), Narrow("%p", static_cast<void*>(&iLocal)));
}

TEST(Tolva_PrintfToBfr, OversizedNumericTextIsCutToTheScratchArea)
{
    // The conversion's own text stops at 63 characters; the rest of the
    // format still follows it.
    std::string const xText = Narrow("%100d|", 5);
    // The padding comes first: 99 spaces and then the digit. The cut at 63 therefore removes the
    // digit and leaves spaces, yet the bar is still printed.
    EXPECT_EQ(std::string(63, ' ') + "|", xText);
    EXPECT_EQ(std::string(63, '0') + "|", Narrow("%.5000d|", 5));
    std::string const xHuge = Narrow("%f", 1e300);
    EXPECT_EQ(63u, xHuge.size());
    // A cut number keeps its leading characters, so it equals the start of the library's text.
    EXPECT_EQ(Library("%f", 1e300).substr(0, 63), xHuge);
}

TEST(Tolva_PrintfToBfr, StringsAndCharactersWithWidthAndPrecision)
{
    struct Case
    {
        char const* szFormat;
        char const* szArgument;
        char const* szExpected;
    };
    // The results are written out because some rows leave the standard: there '0' with %s is
    // undefined and a lone '.' means precision 0. A null string becomes the text [NULL] first,
    // then precision and width apply to it, so .3 leaves [NU and width 8 adds two spaces.
    Case const axCases[] = {
        {"[%s]", "ab", "[ab]"},
        {"[%5s]", "ab", "[   ab]"},
        {"[%-5s]", "ab", "[ab   ]"},
        {"[%05s]", "ab", "[ab000]"},   // '0' pads after the text
        {"[%-05s]", "ab", "[ab   ]"},
        {"[%1s]", "abc", "[abc]"},
        {"[%.2s]", "abcdef", "[ab]"},
        {"[%5.2s]", "abcdef", "[   ab]"},
        {"[%.s]", "abc", "[abc]"},     // a '.' alone leaves the precision unset
        {"[%.0s]", "abc", "[]"},
        {"[%s]", nullptr, "[[NULL]]"},
        {"[%.3s]", nullptr, "[[NU]"},
        {"[%8s]", nullptr, "[  [NULL]]"},
    };
    for (Case const& xCase : axCases)
    {
        SCOPED_TRACE(xCase.szFormat);
        EXPECT_EQ(xCase.szExpected, Narrow(xCase.szFormat, xCase.szArgument));
    }
    // As with numbers, a negative star width turns into left alignment.
    EXPECT_EQ("[abc  ]", Narrow("[%*s]", -5, "abc"));
    EXPECT_EQ("[ab]", Narrow("[%.*s]", 2, "abcdef"));
    EXPECT_EQ("[x][  y][z  ]", Narrow("[%c][%3c][%-3c]", 'x', 'y', 'z'));
    EXPECT_EQ("[x]", Narrow("[%C]", L'x'));
}

TEST(Tolva_PrintfToBfr, TextOfTheOtherWidthIsConverted)
{
    // Narrow into wide: each byte as an unsigned value.
    EXPECT_EQ(L"caf\u00E9!", Wide(L"%S!", "caf\xE9"));
    // Where char is signed, 0xE9 is negative. Widening it without going through unsigned char
    // would give a large wrong value instead of 0xE9.
    EXPECT_EQ(L"\u00E9", Wide(L"%C", '\xE9'));
    EXPECT_EQ(L"[NULL]", Wide(L"%S", static_cast<char const*>(nullptr)));
    // Wide into narrow: 256 and above become '?'.
    EXPECT_EQ("?x\xFF", Narrow("%S", L"\u4E2Dx\u00FF"));
    EXPECT_EQ("?", Narrow("%C", L'\u4E2D'));
    EXPECT_EQ("[NULL]", Narrow("%S", static_cast<wchar_t const*>(nullptr)));
    // 'l' and 'h' pick the width explicitly, as printf does.
    EXPECT_EQ("ab", Narrow("%ls", L"ab"));
    // In a wide format plain %s expects wide text, so h is needed to pass narrow text.
    EXPECT_EQ(L"ab", Wide(L"%hs", "ab"));
    EXPECT_EQ(L"ab", Wide(L"%ls", L"ab"));
}

TEST(Tolva_PrintfToBfr, WideBuffersFormatLikeNarrowOnes)
{
    EXPECT_EQ(L"5 items at 2.50", Wide(L"%d items at %.2f", 5, 2.5));
    EXPECT_EQ(L"[   ab][ab000]", Wide(L"[%5s][%05s]", L"ab", L"ab"));
    EXPECT_EQ(L"Player3", Wide(L"Player%d", 3));
    EXPECT_EQ(L"\u4E2D\u6587: 1", Wide(L"\u4E2D\u6587: %d", 1));
    EXPECT_EQ(L"%q 5", Wide(L"%q %d", 5));
    // Capacity counts elements and not bytes: three of them hold two characters and the
    // terminator.
    EXPECT_EQ(L"ab", WideCapped(3, L"abcdef"));
}

TEST(Tolva_PrintfToBfr, UnsupportedConversionsAreCopiedWithoutTakingArguments)
{
    // The 5 has to reach %d. If the unknown conversion consumed an argument, the number printed
    // would be wrong.
    EXPECT_EQ("%q 5", Narrow("%q %d", 5));
    // These are valid in standard C but are treated here like unknown ones, so the expected text
    // can't come from Library.
    EXPECT_EQ("%F|%a|%A 7", Narrow("%F|%a|%A %d", 7));
    EXPECT_EQ("%-8.3q 7", Narrow("%-8.3q %d", 7));
    // The star has been parsed by the time q turns out to be unknown, and its int must still be
    // available to %d afterwards.
    EXPECT_EQ("%*q 7", Narrow("%*q %d", 7));
    EXPECT_EQ("100% sure", Narrow("100%% sure"));
    EXPECT_EQ("cut %5", Narrow("cut %5"));   // the format ends inside a conversion
}

TEST(Tolva_PrintfToBfr, CountConversionStoresCharactersWrittenSoFar)
{
    int iCount = -1;
    long long llCount = -1;
    // The second element lies directly behind the target, so storing a full int through %hn would
    // overwrite its -1.
    short asGuard[2] = {-1, -1};
    EXPECT_EQ("abc12", Narrow("abc%n%d%lln%hn", &iCount, 12, &llCount, &asGuard[0]));
    // %n stores 3 after "abc", and the later ones store 5 once "12" has been added. They produce
    // no text themselves.
    EXPECT_EQ(3, iCount);
    EXPECT_EQ(5, llCount);
    EXPECT_EQ(5, asGuard[0]);
    EXPECT_EQ(-1, asGuard[1]);   // a short stays a short
    // A null target is skipped and the text comes out as usual.
    EXPECT_EQ("ab", Narrow("ab%n", static_cast<int*>(nullptr)));
}

TEST(Tolva_PrintfToBfr, ArgumentListForm)
{
    // A small variadic function is needed to obtain a real va_list. It starts a new list per call,
    // since a list that has been read can't be used again.
    auto const format = [](char* buffer, unsigned int capacity, char const* szFormat, ...) {
        va_list args;
        va_start(args, szFormat);
        // This form takes the list before the capacity, and a bool in place of the enumeration.
        unsigned int const uWritten = Tolva_PrintfToBfr(buffer, szFormat, args, capacity, true);
        va_end(args);
        return uWritten;
    };
    char acBuffer[16];
    EXPECT_EQ(9u, format(acBuffer, sizeof acBuffer, "%s=%d", "speed", 120));
    EXPECT_STREQ("speed=120", acBuffer);
    // "speed=120" needs nine characters. Capacity 8 keeps seven and the terminator.
    EXPECT_EQ(7u, format(acBuffer, 8, "%s=%d", "speed", 120));
    EXPECT_STREQ("speed=1", acBuffer);
}

}  // namespace tolva_printftobfr_test
