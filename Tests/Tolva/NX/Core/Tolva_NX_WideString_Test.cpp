/*
 * Pins down the contract of the engine's wide-string functions: null arguments, copying and
 * joining, searching, and comparing. Each test works on its own local buffers and literals, so the
 * tests share no state and can run in any order. The checks are exact where a caller could rely on
 * the answer, such as the pointer returned or the numeric difference of a comparison.
 */
#include "Tolva/Independent/Core/Tolva_WideString.h"

#include <gtest/gtest.h>

namespace tolva_nx_widestring_test
{

TEST(Tolva_WideString, NullPointersAreHarmless)
{
    wchar_t acBuffer[4] = L"ab";
    EXPECT_EQ(0u, Tolva_wcslen(nullptr));
    EXPECT_EQ(nullptr, Tolva_wcscpy(nullptr, L"a"));
    EXPECT_EQ(nullptr, Tolva_wcscpy(acBuffer, nullptr));
    EXPECT_EQ(nullptr, Tolva_wcscat(acBuffer, nullptr));
    EXPECT_EQ(nullptr, Tolva_wcsncpy(acBuffer, nullptr, 2));
    // The calls with a null source must leave the destination as it was, not cut it to an empty
    // string.
    EXPECT_STREQ(L"ab", acBuffer);
    EXPECT_EQ(nullptr, Tolva_wcschr(static_cast<wchar_t const*>(nullptr), L'a'));
    EXPECT_EQ(nullptr, Tolva_wcsrchr(static_cast<wchar_t const*>(nullptr), L'a'));
    // An empty needle matches at the start of real text, but a null text still answers null.
    EXPECT_EQ(nullptr, Tolva_wcsstr(static_cast<wchar_t const*>(nullptr), L""));
    EXPECT_EQ(nullptr, Tolva_wcsstr(L"a", nullptr));
    // A null operand gives 0, the same answer as for equal strings, so the result alone does not
    // tell the two apart.
    EXPECT_EQ(0, Tolva_wcscmp(nullptr, L"a"));
    EXPECT_EQ(0, Tolva_wcsncmp(L"a", nullptr, 3));
    EXPECT_EQ(0, Tolva_wcsicmp(nullptr, L"anything"));
    EXPECT_EQ(0, Tolva_wcsnicmp(L"a", nullptr, 1));
}

TEST(Tolva_WideString, CopyingAndJoining)
{
    // Eight elements are an exact fit: 3 characters, 4 more and the terminator.
    wchar_t acBuffer[8];
    EXPECT_EQ(acBuffer, Tolva_wcscpy(acBuffer, L"Con"));
    EXPECT_EQ(acBuffer, Tolva_wcscat(acBuffer, L"sole"));
    EXPECT_STREQ(L"Console", acBuffer);
    EXPECT_EQ(7u, Tolva_wcslen(acBuffer));

    // A short source is zero-filled up to n; a long one is not terminated.
    wchar_t acFill[8] = {L'#', L'#', L'#', L'#', L'#', L'#', L'#', L'#'};
    Tolva_wcsncpy(acFill, L"abc", 6);
    wchar_t const acExpected[8] = {L'a', L'b', L'c', 0, 0, 0, L'#', L'#'};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(acExpected[i], acFill[i]) << i;
    Tolva_wcsncpy(acFill, L"wxyz", 2);
    EXPECT_EQ(L'w', acFill[0]);
    EXPECT_EQ(L'x', acFill[1]);
    // The c from the earlier copy shows that with n = 2 neither a terminator nor a third character
    // was written.
    EXPECT_EQ(L'c', acFill[2]);
    Tolva_wcsncpy(acFill, L"q", 0);
    EXPECT_EQ(L'w', acFill[0]);
}

TEST(Tolva_WideString, SearchesFindTheFirstOrLastMatchOrNull)
{
    wchar_t const* const szText = L"a.b.c";
    EXPECT_EQ(szText + 1, Tolva_wcschr(szText, L'.'));
    EXPECT_EQ(szText + 5, Tolva_wcschr(szText, 0));   // the terminator can be found
    EXPECT_EQ(nullptr, Tolva_wcschr(szText, L'x'));
    EXPECT_EQ(szText + 3, Tolva_wcsrchr(szText, L'.'));
    EXPECT_EQ(nullptr, Tolva_wcsrchr(szText, 0));     // but not from the end
    EXPECT_EQ(nullptr, Tolva_wcsrchr(L"", L'a'));
    EXPECT_EQ(szText + 2, Tolva_wcsstr(szText, L"b.c"));
    EXPECT_EQ(szText, Tolva_wcsstr(szText, L""));
    EXPECT_EQ(nullptr, Tolva_wcsstr(szText, L"c.d"));
    // The text runs out inside the needle: a and b match, then the terminator meets c, so there is
    // no match.
    EXPECT_EQ(nullptr, Tolva_wcsstr(L"ab", L"abc"));
}

TEST(Tolva_WideString, ComparisonsAnswerTheFirstDifferenceWithOrWithoutCase)
{
    struct Case
    {
        wchar_t const* a;
        wchar_t const* b;
        int iCompare;
        int iCompareIgnoringCase;
    };
    // A result is the left character minus the right one at the first difference: a against A
    // gives 97 - 65 = 32. The terminator takes part as 0, so "ab" against "abc" gives 0 - 99.
    Case const axCases[] = {
        {L"abc", L"abc", 0, 0},
        {L"abc", L"ABC", 'a' - 'A', 0},
        {L"abc", L"abd", -1, -1},
        {L"ab", L"abc", -'c', -'c'},
        {L"", L"", 0, 0},
        {L"\u4E2D", L"a", 0x4E2D - 'a', 0x4E2D - 'a'},
    };
    for (Case const& xCase : axCases)
    {
        EXPECT_EQ(xCase.iCompare, Tolva_wcscmp(xCase.a, xCase.b));
        EXPECT_EQ(xCase.iCompareIgnoringCase, Tolva_wcsicmp(xCase.a, xCase.b));
    }
    // Characters compare as unsigned values.
    wchar_t const acHigh[] = {static_cast<wchar_t>(0x80000000u), 0};
    // 0x80000000 - 0x61 is 0x7FFFFF9F, a positive result, so the high character ranks above a. The
    // case needs a 32-bit wchar_t; with 16 bits the cast would give 0.
    EXPECT_EQ(static_cast<int>(0x80000000u - 'a'), Tolva_wcscmp(acHigh, L"a"));

    EXPECT_EQ(0, Tolva_wcsncmp(L"abcX", L"abcY", 3));
    EXPECT_NE(0, Tolva_wcsncmp(L"abcX", L"abcY", 4));
    EXPECT_EQ(0, Tolva_wcsncmp(L"a", L"b", 0));
    EXPECT_EQ(0, Tolva_wcsncmp(L"ab", L"ab", 10));   // a common terminator ends it
    // "Console." is eight characters long, so X and Y at index 8 count only once the limit is 9.
    EXPECT_EQ(0, Tolva_wcsnicmp(L"Console.X", L"CONSOLE.Y", 8));
    EXPECT_NE(0, Tolva_wcsnicmp(L"Console.X", L"CONSOLE.Y", 9));
}

}  // namespace tolva_nx_widestring_test
