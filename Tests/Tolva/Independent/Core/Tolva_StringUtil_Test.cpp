/*
 * Calls the static functions of Tolva_StringUtil on narrow and wide text and checks return values,
 * buffers and output parameters. Most tests are tables of small Case rows run through one loop,
 * followed by single checks for wide text and null pointers. Texts that a function allocates are
 * held by owning pointers, while functions that edit in place get local arrays. Output variables
 * often start with a marker value, so that a missing or unwanted write shows up. One UTF-8 test
 * takes its expected answers from Python and is skipped where Python is absent.
 */
#include "Tolva/Independent/Core/Tolva_StringUtil.h"

#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_String.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

#include "Tests/Support/Tolva_TestPython.h"
#include "Tests/Tolva/Independent/Core/Tolva_TestHex.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace tolva_stringutil_test
{

    // Duplicate and Replace hand back arrays that the caller must free, so the owners below need
    // delete[]; the default deleter of a unique_ptr<char> would use plain delete. A null result
    // needs no special care, because unique_ptr does not call its deleter for null.
    template <class C>
    struct ArrayDeleter
    {
        void operator()(C* p) const { delete[] p; }
    };
    using OwnedText = std::unique_ptr<char, ArrayDeleter<char>>;
    using OwnedWide = std::unique_ptr<wchar_t, ArrayDeleter<wchar_t>>;

// -- Copying, joining and duplicating ----------------------------------------

TEST(Tolva_StringUtil, CopyKeepsWhatFitsAndTerminates)
{
    char acBuffer[8];
    std::memset(acBuffer, '#', sizeof acBuffer);
    // The size counts the terminator: 4 leaves room for three characters, and the terminator lands
    // at index 3. Index 4 must still show the filler.
    EXPECT_EQ(3u, Tolva_StringUtil::Copy(acBuffer, "abcdef", 4));
    EXPECT_STREQ("abc", acBuffer);
    EXPECT_EQ('#', acBuffer[4]);

    // With size 1 there is room for the terminator alone, so the text becomes empty. A null source
    // gives the same result.
    EXPECT_EQ(0u, Tolva_StringUtil::Copy(acBuffer, "abc", 1));
    EXPECT_STREQ("", acBuffer);
    EXPECT_EQ(0u, Tolva_StringUtil::Copy(acBuffer, nullptr, 8));
    EXPECT_STREQ("", acBuffer);
    // Size 0 leaves no room even for a terminator, so the marker set here must survive the call.
    acBuffer[0] = '#';
    EXPECT_EQ(0u, Tolva_StringUtil::Copy(acBuffer, "abc", 0));
    EXPECT_EQ('#', acBuffer[0]);
    EXPECT_EQ(0u, Tolva_StringUtil::Copy(static_cast<char*>(nullptr), "abc", 8));

    wchar_t acWide[4];
    EXPECT_EQ(3u, Tolva_StringUtil::Copy(acWide, L"\u4E2Dbcdef", 4));
    EXPECT_STREQ(L"\u4E2Dbc", acWide);
}

TEST(Tolva_StringUtil, ConcatenateStaysWithinTheBuffer)
{
    char acBuffer[8] = "abc";
    // The result is the length of the joined text, not the number of characters added: 3 are
    // present, "defg" fits, and the eighth byte takes the terminator.
    EXPECT_EQ(7u, Tolva_StringUtil::Concatenate(acBuffer, "defghij", sizeof acBuffer));
    EXPECT_STREQ("abcdefg", acBuffer);
    EXPECT_EQ(7u, Tolva_StringUtil::Concatenate(acBuffer, "x", sizeof acBuffer));   // already full
    EXPECT_STREQ("abcdefg", acBuffer);
    EXPECT_EQ(7u, Tolva_StringUtil::Concatenate(acBuffer, nullptr, sizeof acBuffer));

    // A full buffer with no terminator is left alone and reports its size.
    char acFull[4] = {'a', 'b', 'c', 'd'};
    char acAfter = '#';
    EXPECT_EQ(4u, Tolva_StringUtil::Concatenate(acFull, "xyz", sizeof acFull));
    EXPECT_EQ(0, std::memcmp(acFull, "abcd", 4));
    EXPECT_EQ('#', acAfter);

    wchar_t acWide[6] = L"ab";
    // For wide text the size is in characters, not bytes: 6 gives five characters and the
    // terminator.
    EXPECT_EQ(5u, Tolva_StringUtil::Concatenate(acWide, L"cdefg", 6));
    EXPECT_STREQ(L"abcde", acWide);
}

TEST(Tolva_StringUtil, DuplicateAndReplaceMakeNewTexts)
{
    // A bare nullptr carries no character type, so the cast says that the narrow version is meant.
    // The same cast appears in the other null checks.
    EXPECT_EQ(nullptr, Tolva_StringUtil::Duplicate(static_cast<char const*>(nullptr)));
    OwnedText xCopy(Tolva_StringUtil::Duplicate("level_01"));
    EXPECT_STREQ("level_01", xCopy.get());
    OwnedWide xWide(Tolva_StringUtil::Duplicate(L"\u4E2D"));
    EXPECT_STREQ(L"\u4E2D", xWide.get());

    struct Case
    {
        char const* szText;
        char const* szFind;
        char const* szWith;
        char const* szExpected;
    };
    // A search text that is empty, null or not found still yields a new copy of the input, which
    // the caller owns. A null replacement acts like an empty one, so the match is simply removed.
    Case const axCases[] = {
        {"a.b.c", ".", "::", "a::b.c"},   // only the first occurrence
        {"abc", "x", "y", "abc"},
        {"abc", "", "y", "abc"},
        {"abc", nullptr, "y", "abc"},
        {"abc", "b", nullptr, "ac"},
        {"abc", "abc", "", ""},
    };
    for (Case const& xCase : axCases)
    {
        OwnedText xResult(Tolva_StringUtil::Replace(xCase.szText, xCase.szFind, xCase.szWith));
        EXPECT_STREQ(xCase.szExpected, xResult.get());
    }
    EXPECT_EQ(nullptr, Tolva_StringUtil::Replace(static_cast<char const*>(nullptr), "a", "b"));
    OwnedWide xWideResult(Tolva_StringUtil::Replace(L"Hello NAME!", L"NAME", L"\u4E2D\u6587"));
    EXPECT_STREQ(L"Hello \u4E2D\u6587!", xWideResult.get());

    // This form takes a start and a count. Start 1 and count 3 remove "bcd", and "XY" goes in
    // between "a" and "ef".
    OwnedText xAt(Tolva_StringUtil::Replace("abcdef", 1, 3, "XY"));
    EXPECT_STREQ("aXYef", xAt.get());
    // A start equal to the length with count 0 is valid and appends.
    OwnedText xInsert(Tolva_StringUtil::Replace("abc", 3, 0, "d"));
    EXPECT_STREQ("abcd", xInsert.get());
    // The count is cut to what is left: from index 2 there is one character, not 50, so "c" goes
    // and "ab" remains.
    OwnedText xPastEnd(Tolva_StringUtil::Replace("abc", 2, 50, nullptr));
    EXPECT_STREQ("ab", xPastEnd.get());
}

TEST(Tolva_StringUtil, ReplaceInPlaceRefusesWhatDoesNotFit)
{
    char acBuffer[12] = "Hello World";
    // The last argument here means case-sensitive when true, the reverse of the flag that Compare,
    // StartsWith and EndsWith take. With false, "WORLD" matches "World".
    EXPECT_TRUE(Tolva_StringUtil::ReplaceInPlace(acBuffer, sizeof acBuffer, "WORLD", "All", false));
    EXPECT_STREQ("Hello All", acBuffer);
    EXPECT_FALSE(Tolva_StringUtil::ReplaceInPlace(acBuffer, sizeof acBuffer, "all", "x", true));   // case matters
    // "Hello " takes 6 characters, "Everyone" 8 and the terminator 1, which makes 15 for a buffer
    // of 12. The call must fail and leave the text as it was, not cut it short. "Every" below
    // needs 6 + 5 + 1 = 12.
    EXPECT_FALSE(Tolva_StringUtil::ReplaceInPlace(acBuffer, sizeof acBuffer, "All", "Everyone", true));
    EXPECT_STREQ("Hello All", acBuffer);
    EXPECT_TRUE(Tolva_StringUtil::ReplaceInPlace(acBuffer, sizeof acBuffer, "All", "Every", true));   // exactly fits
    EXPECT_STREQ("Hello Every", acBuffer);
    EXPECT_FALSE(Tolva_StringUtil::ReplaceInPlace(acBuffer, sizeof acBuffer, "", "x", true));
    EXPECT_FALSE(Tolva_StringUtil::ReplaceInPlace(static_cast<char*>(nullptr), 4, "a", "b", true));

    char acPositional[8] = "abcdef";
    // Start 4 plus count 3 reaches 7 in a text of 6 characters. The in-place form refuses such a
    // range, whereas the allocating Replace shortens it.
    EXPECT_FALSE(Tolva_StringUtil::ReplaceInPlace(acPositional, sizeof acPositional, 4, 3, "x"));   // past the end
    EXPECT_FALSE(Tolva_StringUtil::ReplaceInPlace(acPositional, sizeof acPositional, 0, 1, "xyz"));   // 9 > 8
    EXPECT_TRUE(Tolva_StringUtil::ReplaceInPlace(acPositional, sizeof acPositional, 0, 1, "xy"));
    EXPECT_STREQ("xybcdef", acPositional);
    // Removes "bcde", the four characters from index 2 of "xybcdef", and closes the gap so that
    // "f" follows "xy".
    EXPECT_TRUE(Tolva_StringUtil::ReplaceInPlace(acPositional, sizeof acPositional, 2, 4, nullptr));
    EXPECT_STREQ("xyf", acPositional);

    wchar_t acWide[8] = L"a-b-c";
    // The result is the number of characters changed, so a null text reports 0 further down.
    EXPECT_EQ(2u, Tolva_StringUtil::ReplaceAllChars(acWide, L'-', L'+'));
    EXPECT_STREQ(L"a+b+c", acWide);
    EXPECT_TRUE(Tolva_StringUtil::ReplaceInPlace(acWide, 8, L"B", L"bb", false));
    EXPECT_STREQ(L"a+bb+c", acWide);

    char acPath[] = "a/b/c";
    EXPECT_EQ(2u, Tolva_StringUtil::ReplaceAllChars(acPath, '/', '\\'));
    EXPECT_STREQ("a\\b\\c", acPath);
    EXPECT_EQ(0u, Tolva_StringUtil::ReplaceAllChars(static_cast<char*>(nullptr), 'a', 'b'));
    EXPECT_EQ(5u, Tolva_StringUtil::Reverse(acPath));
    EXPECT_STREQ("c\\b\\a", acPath);
}

// -- Comparing and searching -------------------------------------------------

TEST(Tolva_StringUtil, CompareOrdersEmptyAndNullTextsFirst)
{
    struct Case
    {
        char const* a;
        char const* b;
        bool bCaseInsensitive;
        unsigned int uCount;
        int iSign;
    };
    // A count of 0 compares the whole texts; any other count here limits how many characters are
    // looked at. "ABCx" and "abcY" are equal over 3 characters when case is ignored, but differ at
    // the fourth. Null and empty count as equal, and both sort before "a". With case respected,
    // "ABC" sorts before "abc" because capitals have the lower codes.
    Case const axCases[] = {
        {"", nullptr, false, 0, 0},
        {nullptr, nullptr, false, 0, 0},
        {"", "a", false, 0, -1},
        {nullptr, "a", true, 0, -1},
        {"a", "", false, 0, 1},
        {"a", nullptr, false, 0, 1},
        {"abc", "abd", false, 0, -1},
        {"ABC", "abc", true, 0, 0},
        {"ABC", "abc", false, 0, -1},
        {"abcX", "abcY", false, 3, 0},
        {"ABCx", "abcY", true, 3, 0},
        {"ABCx", "abcY", true, 4, -1},
    };
    for (Case const& xCase : axCases)
    {
        int const iResult = Tolva_StringUtil::Compare(xCase.a, xCase.b, xCase.bCaseInsensitive, xCase.uCount);
        // Only the sign is checked: the expression turns a positive result into 1, a negative one
        // into -1 and leaves 0. The exact size of the result is pinned down just for the empty and
        // null cases below.
        EXPECT_EQ(xCase.iSign, (iResult > 0) - (iResult < 0)) << (xCase.a ? xCase.a : "null") << " vs " << (xCase.b ? xCase.b : "null");
    }
    EXPECT_EQ(-1, Tolva_StringUtil::Compare(L"", L"a", false));
    EXPECT_EQ(0, Tolva_StringUtil::Compare(static_cast<wchar_t const*>(nullptr), L"", true));
    EXPECT_EQ(1, Tolva_StringUtil::Compare(L"a", static_cast<wchar_t const*>(nullptr), true));
    EXPECT_EQ(0, Tolva_StringUtil::Compare(L"Console.Name", L"console.NAME", true));
    EXPECT_LT(Tolva_StringUtil::Compare(L"abc", L"abd", false), 0);
    // The limit of 5 ends the comparison before '!' and '?', which would differ.
    EXPECT_EQ(0, Tolva_StringUtil::strnicmp("HeLLo!", "hello?", 5));
}

TEST(Tolva_StringUtil, PrefixSuffixAndContains)
{
    EXPECT_TRUE(Tolva_StringUtil::StartsWith("Frontend.Options", "frontend.", true));
    EXPECT_FALSE(Tolva_StringUtil::StartsWith("Frontend.Options", "frontend.", false));
    EXPECT_TRUE(Tolva_StringUtil::StartsWith("abc", "", false));
    EXPECT_FALSE(Tolva_StringUtil::StartsWith("ab", "abc", false));
    // A null text has no prefix, not even the empty one, although "abc" starts with "".
    EXPECT_FALSE(Tolva_StringUtil::StartsWith(nullptr, "", false));
    EXPECT_TRUE(Tolva_StringUtil::StartsWith(L"Abc", L"a", true));

    EXPECT_TRUE(Tolva_StringUtil::EndsWith("Level.TLX", ".tlx", true));
    EXPECT_FALSE(Tolva_StringUtil::EndsWith("Level.TLX", ".tlx", false));
    EXPECT_FALSE(Tolva_StringUtil::EndsWith("x", "xx", false));
    EXPECT_TRUE(Tolva_StringUtil::EndsWith("x", "", false));
    // A null suffix is refused, while an empty suffix matches.
    EXPECT_FALSE(Tolva_StringUtil::EndsWith("x", nullptr, false));
    EXPECT_TRUE(Tolva_StringUtil::EndsWith(L"movie|sub", L"SUB", true));

    // The position is an optional output: it receives the zero-based index of the match, 8 for the
    // '|' after "subtitle", and calls that don't need it leave the argument out.
    int iPosition = -1;
    EXPECT_TRUE(Tolva_StringUtil::Contains("subtitle|line", "|", &iPosition));
    EXPECT_EQ(8, iPosition);
    EXPECT_FALSE(Tolva_StringUtil::Contains("abc", "C"));
    EXPECT_FALSE(Tolva_StringUtil::Contains(nullptr, "a"));
    EXPECT_TRUE(Tolva_StringUtil::Contains(L"movie|sub", L"|", &iPosition));
    EXPECT_EQ(5, iPosition);

    EXPECT_TRUE(Tolva_StringUtil::Contains_CaseInsensitive("The Quick Fox", "QUICK", &iPosition));
    EXPECT_EQ(4, iPosition);
    EXPECT_TRUE(Tolva_StringUtil::Contains_CaseInsensitive("abc", "", &iPosition));
    EXPECT_EQ(0, iPosition);
    // An empty text contains nothing, not even the empty text, although "abc" contains it at
    // position 0. Code that relies on the empty search matching must allow for this.
    EXPECT_FALSE(Tolva_StringUtil::Contains_CaseInsensitive("", ""));
    EXPECT_FALSE(Tolva_StringUtil::Contains_CaseInsensitive("ab", "abc"));
    // Indexes 0 and 1 match the 'a' but not the 'b' after it. The search has to start again one
    // character later each time and succeeds at 2.
    EXPECT_TRUE(Tolva_StringUtil::Contains_CaseInsensitive(L"aaAB", L"ab", &iPosition));
    EXPECT_EQ(2, iPosition);
}

TEST(Tolva_StringUtil, WildcardsMatchTheWholeText)
{
    struct Case
    {
        char const* szText;
        char const* szPattern;
        bool bCaseInsensitive;
        bool bMatch;
    };
    // '*' stands for any run of characters, including none, and '?' for exactly one. In "abcbc"
    // against "a*bc" the first "bc" leaves text over, so the star has to take in "bc" and try
    // again. The long row of 'a's has no 'b' to end on: a matcher that tried every way to share
    // the text among the stars would take billions of steps, so this row also guards the running
    // time.
    Case const axCases[] = {
        {"abc", "a*c", false, true},
        {"ac", "a*c", false, true},
        {"abc", "a?c", false, true},
        {"ac", "a?c", false, false},
        {"abcd", "a*c", false, false},   // the pattern must reach the end of the text
        {"abcbc", "a*bc", false, true},
        {"anything", "*", false, true},
        {"", "*", false, true},
        {"", "", false, true},
        {"a", "", false, false},
        {"abc", "a**c", false, true},
        {"ABC", "a*c", false, false},
        {"ABC", "a*c", true, true},
        {"Render.Flush", "render.*", true, true},
        {"ab", "???", false, false},
        {"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", "*a*a*a*a*a*a*a*a*a*a*a*a*a*a*b", false, false},
    };
    for (Case const& xCase : axCases)
    {
        EXPECT_EQ(xCase.bMatch, Tolva_StringUtil::CompareAgainstWildcardString(xCase.szText, xCase.szPattern, xCase.bCaseInsensitive))
            << xCase.szText << " ~ " << xCase.szPattern;
    }
    EXPECT_FALSE(Tolva_StringUtil::CompareAgainstWildcardString(nullptr, "*", false));
    EXPECT_FALSE(Tolva_StringUtil::CompareAgainstWildcardString("a", nullptr, false));
}

TEST(Tolva_StringUtil, TokensCountsAndParts)
{
    // Each word of the second text must occur in the first, in any order and in any case. The
    // double space must not produce an empty word, and a text of blanks has no words, so nothing
    // can be missing from it.
    EXPECT_TRUE(Tolva_StringUtil::StringContainsTokens(Tolva_String("Sniper Rifle Mk2"), Tolva_String("rifle  SNIPER")));
    EXPECT_FALSE(Tolva_StringUtil::StringContainsTokens(Tolva_String("Sniper Rifle"), Tolva_String("rifle pistol")));
    EXPECT_TRUE(Tolva_StringUtil::StringContainsTokens(Tolva_String("x"), Tolva_String("   ")));
    EXPECT_TRUE(Tolva_StringUtil::StringContainsTokens(Tolva_String(), Tolva_String()));

    EXPECT_EQ(3u, Tolva_StringUtil::CountInstancesOfCharacter("a.b.c.", '.'));
    EXPECT_EQ(0u, Tolva_StringUtil::CountInstancesOfCharacter(static_cast<char const*>(nullptr), '.'));
    EXPECT_EQ(2u, Tolva_StringUtil::CountInstancesOfCharacter(L"\u4E2D\u4E2D", L'\u4E2D'));
    EXPECT_EQ(2u, Tolva_StringUtil::CountInstancesOfString("aaaa", "aa"));   // non-overlapping
    EXPECT_EQ(1u, Tolva_StringUtil::CountInstancesOfString("aaa", "aa"));
    // An empty search text would match at every position without moving forward, so it counts as
    // no match.
    EXPECT_EQ(0u, Tolva_StringUtil::CountInstancesOfString("aaa", ""));

    // The result points into the text that was passed in, so it reads on to the end of that text
    // and is not a separate string to free.
    EXPECT_STREQ("c.d", Tolva_StringUtil::FindFirstInstanceOfChar("ab.c.d", 'c'));
    EXPECT_STREQ(".d", Tolva_StringUtil::FindLastInstanceOfChar("ab.c.d", '.'));
    EXPECT_EQ(nullptr, Tolva_StringUtil::FindFirstInstanceOfChar(static_cast<char const*>(nullptr), 'a'));
    EXPECT_STREQ(L"|b", Tolva_StringUtil::FindLastInstanceOfChar(L"a|a|b", L'|'));

    struct Case
    {
        char const* szText;
        unsigned int uIndex;
        bool bFound;
        unsigned int uStart;
        unsigned int uLength;
    };
    // Parts are counted from 0. In "red,green,blue" part 1 starts at 4 with length 5, so part 2
    // starts at 4 + 5 + 1 = 10. Two separators in a row, or one at the end, enclose an empty part
    // that still counts as found. An empty text has one empty part; a null text has none.
    Case const axCases[] = {
        {"red,green,blue", 0, true, 0, 3},
        {"red,green,blue", 1, true, 4, 5},
        {"red,green,blue", 2, true, 10, 4},
        {"red,green,blue", 3, false, 0, 0},
        {"a,,b", 1, true, 2, 0},
        {"a,", 1, true, 2, 0},
        {"", 0, true, 0, 0},
        {nullptr, 0, false, 0, 0},
    };
    for (Case const& xCase : axCases)
    {
        // The 99s show that a failed search also writes its outputs: rows that find nothing expect
        // both to be 0.
        unsigned int uStart = 99, uLength = 99;
        EXPECT_EQ(xCase.bFound, Tolva_StringUtil::FindStringPartByIndex(xCase.szText, ',', xCase.uIndex, uStart, uLength));
        EXPECT_EQ(xCase.uStart, uStart);
        EXPECT_EQ(xCase.uLength, uLength);
    }
    unsigned int uStart = 0, uLength = 0;
    EXPECT_TRUE(Tolva_StringUtil::FindStringPartByIndex(L"a|bc|d", L'|', 1, uStart, uLength));
    EXPECT_EQ(2u, uStart);
    EXPECT_EQ(2u, uLength);
    // Two-character separators are stepped over whole: 3 + 2 + 3 + 2 = 10 is where "three" starts.
    // In the shorter text below there is no third part, so the call fails and clears the start.
    EXPECT_TRUE(Tolva_StringUtil::FindStringPartByIndex("one::two::three", "::", 2, 2, uStart, uLength));
    EXPECT_EQ(10u, uStart);
    EXPECT_EQ(5u, uLength);
    EXPECT_FALSE(Tolva_StringUtil::FindStringPartByIndex("one::two", "::", 2, 2, uStart, uLength));
    EXPECT_EQ(0u, uStart);
}

TEST(Tolva_StringUtil, TokeniseSkipsRunsOfSeparatorsAndEndsWithNull)
{
    char acLine[] = "bind  key, action";
    // The caller keeps the position between calls. The first call passes the text, later ones pass
    // null with the same state and carry on from there. Any run of blanks and commas counts as one
    // gap, so no empty token comes between "bind" and "key".
    char* pState = nullptr;
    EXPECT_STREQ("bind", Tolva_StringUtil::Tokenise(acLine, " ,", pState));
    EXPECT_STREQ("key", Tolva_StringUtil::Tokenise(nullptr, " ,", pState));
    EXPECT_STREQ("action", Tolva_StringUtil::Tokenise(nullptr, " ,", pState));
    EXPECT_EQ(nullptr, Tolva_StringUtil::Tokenise(nullptr, " ,", pState));
    // With neither a text nor an earlier position there is nothing to read, so the result is null.
    // Null separators give null as well.
    char* pFresh = nullptr;
    EXPECT_EQ(nullptr, Tolva_StringUtil::Tokenise(nullptr, " ", pFresh));
    EXPECT_EQ(nullptr, Tolva_StringUtil::Tokenise(acLine, nullptr, pFresh));

    wchar_t acWide[] = L"a;b";
    wchar_t* pWideState = nullptr;
    EXPECT_STREQ(L"a", Tolva_StringUtil::Tokenise(acWide, L";", pWideState));
    EXPECT_STREQ(L"b", Tolva_StringUtil::Tokenise(nullptr, L";", pWideState));
}

// -- Case, white space, quotes and paths -------------------------------------

TEST(Tolva_StringUtil, CaseMappingAndCharacterClasses)
{
    EXPECT_EQ('a', Tolva_StringUtil::ToLower('A'));
    EXPECT_EQ('1', Tolva_StringUtil::ToLower('1'));
    EXPECT_EQ('\xC9', Tolva_StringUtil::ToLower('\xC9'));   // the default locale maps ASCII only
    EXPECT_EQ(L'Z', Tolva_StringUtil::ToUpper(L'z'));
    char acText[] = "MiXeD 1";
    Tolva_StringUtil::MakeLowercase(acText);
    EXPECT_STREQ("mixed 1", acText);
    Tolva_StringUtil::MakeUppercase(acText);
    EXPECT_STREQ("MIXED 1", acText);
    Tolva_StringUtil::MakeLowercase(static_cast<char*>(nullptr));
    wchar_t acWide[] = L"Ab";
    Tolva_StringUtil::MakeUppercase(acWide);
    EXPECT_STREQ(L"AB", acWide);

    EXPECT_TRUE(Tolva_StringUtil::IsAlphaNumeric('z'));
    EXPECT_FALSE(Tolva_StringUtil::IsAlphaNumeric('_'));
    // Where char is signed, '\xE9' is a negative number. The C character functions accept only EOF
    // and values that fit an unsigned char, so a byte like this has to be converted before it is
    // passed to them.
    EXPECT_FALSE(Tolva_StringUtil::IsAlphaNumeric('\xE9'));
    EXPECT_TRUE(Tolva_StringUtil::IsDigit('9'));
    EXPECT_FALSE(Tolva_StringUtil::IsDigit('a'));
}

TEST(Tolva_StringUtil, StripWhitespaceModes)
{
    struct Case
    {
        unsigned int uMode;
        char const* szKept;
    };
    // Mode 0 strips nothing. The blank between 'x' and 'y' stays in every mode, since stripping
    // works on the ends alone.
    Case const axCases[] = {
        {0, " \t x y \r\n"},
        {Tolva_StringUtil::STRIP_LEADING, "x y \r\n"},
        {Tolva_StringUtil::STRIP_TRAILING, " \t x y"},
        {Tolva_StringUtil::STRIP_BOTH, "x y"},
    };
    for (Case const& xCase : axCases)
    {
        SCOPED_TRACE(xCase.uMode);
        unsigned int uLength = 99;
        char const* pStart = Tolva_StringUtil::StripWhitespace(" \t x y \r\n", xCase.uMode, &uLength);
        // This form gets constant text and cannot shorten it, so the kept part is a pointer plus a
        // length, and the string must be built from both. For STRIP_BOTH the start moves 3
        // characters forward and the length is 3.
        EXPECT_EQ(std::string(xCase.szKept), std::string(pStart, uLength));

        char acBuffer[] = " \t x y \r\n";
        // This form gets a writable buffer and no length, so the kept text has to end with a
        // terminator of its own.
        char* pKept = Tolva_StringUtil::StripWhitespace(acBuffer, xCase.uMode);
        EXPECT_STREQ(xCase.szKept, pKept);
    }
    // Vertical tab and form feed count as white space. With nothing else in the buffer the result
    // is an empty text, not null.
    char acBlank[] = " \v\f ";
    EXPECT_STREQ("", Tolva_StringUtil::StripWhitespace(acBlank, Tolva_StringUtil::STRIP_BOTH));
    unsigned int uUntouched = 7;
    // For a null text the length output is not written, so callers must not read it without
    // setting it first.
    EXPECT_EQ(nullptr, Tolva_StringUtil::StripWhitespace(static_cast<char const*>(nullptr), 3, &uUntouched));
    EXPECT_EQ(7u, uUntouched);

    wchar_t acWide[] = L"  line\t ";
    // The caller must go on with the returned pointer, because acWide itself still begins with the
    // two blanks.
    wchar_t* pWide = Tolva_StringUtil::StripWhitespace(acWide, Tolva_StringUtil::STRIP_BOTH);
    EXPECT_STREQ(L"line", pWide);
    EXPECT_EQ(acWide + 2, pWide);   // the leading blanks stay in the buffer
}

TEST(Tolva_StringUtil, StripQuotesRemovesOnlyOneEnclosingPair)
{
    struct Case
    {
        char const* szText;
        char const* szInner;
    };
    // The quotes go only if they are the first and last characters and there are no others. A
    // single quote is both first and last, yet it is not a pair and stays.
    Case const axCases[] = {
        {"\"hello world\"", "hello world"},
        {"\"\"", ""},
        {"\"", "\""},
        {"\"a\"b\"", "\"a\"b\""},   // a third quote: unchanged
        {"\"open", "\"open"},
        {"plain", "plain"},
        {"", ""},
    };
    for (Case const& xCase : axCases)
    {
        SCOPED_TRACE(xCase.szText);
        unsigned int uLength = 99;
        char const* pInner = Tolva_StringUtil::StripQuotes(xCase.szText, &uLength);
        EXPECT_EQ(std::string(xCase.szInner), std::string(pInner, uLength));

        // The writable form needs its own copy, as the row's text is a literal that must not be
        // changed. The longest row needs 14 bytes.
        char acBuffer[32];
        std::strcpy(acBuffer, xCase.szText);
        EXPECT_STREQ(xCase.szInner, Tolva_StringUtil::StripQuotes(acBuffer));
    }
    wchar_t acWide[] = L"\"\u4E2D\"";
    EXPECT_STREQ(L"\u4E2D", Tolva_StringUtil::StripQuotes(acWide));
    EXPECT_EQ(nullptr, Tolva_StringUtil::StripQuotes(static_cast<char*>(nullptr)));
}

TEST(Tolva_StringUtil, ExtensionsAndPaths)
{
    char acName[] = "Misc\\Shared.v2.tlx";
    // The extension begins after the last dot, so ".v2" belongs to the name. StripExtension
    // removes that last dot too.
    EXPECT_STREQ("tlx", Tolva_StringUtil::GetExtension(acName));
    EXPECT_TRUE(Tolva_StringUtil::StripExtension(acName));
    EXPECT_STREQ("Misc\\Shared.v2", acName);
    char acPlain[] = "noext";
    EXPECT_FALSE(Tolva_StringUtil::StripExtension(acPlain));
    EXPECT_EQ(nullptr, Tolva_StringUtil::GetExtension(acPlain));
    EXPECT_FALSE(Tolva_StringUtil::StripExtension(static_cast<char*>(nullptr)));
    wchar_t acWide[] = L"a.b";
    EXPECT_TRUE(Tolva_StringUtil::StripExtension(acWide));
    EXPECT_STREQ(L"a", acWide);

    char acPath[12] = "level.tlx";
    // "level." takes 6 of the 11 usable characters, so 5 of "tlxpatch" fit. The call still returns
    // true: unlike ReplaceInPlace, it does not report a cut, and a caller that cares must check
    // the size first.
    EXPECT_TRUE(Tolva_StringUtil::ReplaceExtension(acPath, "tlxpatch", sizeof acPath));
    EXPECT_STREQ("level.tlxpa", acPath);   // cut to the buffer
    EXPECT_TRUE(Tolva_StringUtil::ReplaceExtension(acPath, "gui", sizeof acPath));
    EXPECT_STREQ("level.gui", acPath);
    // Without an extension there is nothing to replace; the call fails and does not add one.
    EXPECT_FALSE(Tolva_StringUtil::ReplaceExtension(acPlain, "gui", sizeof acPlain));

    char acFull[] = "GUIMenu\\Frontend/Title.gui";
    // Both kinds of slash count as separators, and the text after the last one moves to the front
    // of the array. The second call finds no separator and returns false.
    EXPECT_TRUE(Tolva_StringUtil::StripPath(acFull));
    EXPECT_STREQ("Title.gui", acFull);
    EXPECT_FALSE(Tolva_StringUtil::StripPath(acFull));
}

TEST(Tolva_StringUtil, InlineFormattingMarks)
{
    // "[b]" marks as the localised text writes them.
    wchar_t const acText[] = {0xE001, L'b', 0xE002, 0xE001, 0xE002, L'H', L'i', 0xE001, L'x', 0xE002, L'!', 0x4E2D, 0};
    // 0xE001 opens a mark and 0xE002 closes it. Two marks stand in a row here, the second of them
    // empty, and both are skipped to reach 'H' at index 5. The visible characters are "Hi!" and
    // U+4E2D, which makes 4.
    EXPECT_EQ(acText + 5, Tolva_StringUtil::SkipInlineFormatting(acText));
    EXPECT_EQ(4u, Tolva_StringUtil::GetStringLengthWithFormattingRemoved(acText));

    wchar_t acWide[8];
    EXPECT_EQ(4u, Tolva_StringUtil::StripInlineFormatting(acText, acWide, 8));
    EXPECT_STREQ(L"Hi!\u4E2D", acWide);
    EXPECT_EQ(2u, Tolva_StringUtil::StripInlineFormatting(acText, acWide, 3));
    EXPECT_STREQ(L"Hi", acWide);
    char acNarrow[8];
    // The narrow output cannot hold U+4E2D and puts '?' in its place, so the length stays 4.
    EXPECT_EQ(4u, Tolva_StringUtil::StripInlineFormatting(acText, acNarrow, 8));
    EXPECT_STREQ("Hi!?", acNarrow);

    // An unfinished mark hides the rest of the text.
    wchar_t const acOpen[] = {L'a', 0xE001, L'b', 0};
    EXPECT_EQ(1u, Tolva_StringUtil::GetStringLengthWithFormattingRemoved(acOpen));
    wchar_t const acOnlyMark[] = {0xE001, L'b', 0};
    // An unclosed mark stops at the terminator, index 2, so the result still points to a valid
    // empty text.
    EXPECT_EQ(acOnlyMark + 2, Tolva_StringUtil::SkipInlineFormatting(acOnlyMark));
    EXPECT_EQ(nullptr, Tolva_StringUtil::SkipInlineFormatting(nullptr));

    // The wide hash ignores case and character width, so it agrees with the narrow hash of "Abc".
    EXPECT_EQ(Tolva_GetHashID("Abc"), Tolva_StringUtil::GetHashID(L"abc"));
}

// -- Numbers and text --------------------------------------------------------

TEST(Tolva_StringUtil, GetIntValue)
{
    struct Case
    {
        char const* szText;
        bool bForceHex;
        bool bAccepted;
        int iValue;
    };
    // Blanks may surround the number, and text after a blank is ignored, so "\t7 trailing words"
    // gives 7 while "12abc" is refused. A sign must touch its digits, and "0x" needs at least one
    // digit after it. Hex digits need the prefix or the force flag, which also turns "10" into 16.
    // The lowest int is written as -2147483647 - 1 because 2147483648 does not fit an int.
    Case const axCases[] = {
        {" -0x1F ", false, true, -31},
        {"12abc", false, false, 0},
        {"0", false, true, 0},
        {"ff", true, true, 255},
        {"ff", false, false, 0},
        {"0x", false, false, 0},
        {"+42", false, true, 42},
        {"\t7 trailing words", false, true, 7},
        {"- 5", false, false, 0},
        {"", false, false, 0},
        {"   ", false, false, 0},
        {"0X7fffFFFF", false, true, 2147483647},
        {"4294967295", false, true, -1},   // 32-bit arithmetic wraps
        {"-2147483648", false, true, -2147483647 - 1},
        {"10", true, true, 16},
        {"1.5", false, false, 0},
    };
    for (Case const& xCase : axCases)
    {
        SCOPED_TRACE(xCase.szText);
        // A refused text must leave the output alone, so 12345 has to survive in those rows.
        int iValue = 12345;
        EXPECT_EQ(xCase.bAccepted, Tolva_StringUtil::GetIntValue(xCase.szText, &iValue, xCase.bForceHex));
        EXPECT_EQ(xCase.bAccepted ? xCase.iValue : 12345, iValue);

        wchar_t acWide[32];
        // Widens the text one character at a time, terminator included, so that the wide version
        // is given the same rows. The copy stops after the terminator is written; a new row must
        // fit 32 characters with it.
        for (unsigned int i = 0;; ++i)
        {
            acWide[i] = static_cast<unsigned char>(xCase.szText[i]);
            if (!acWide[i])
                break;
        }
        int iWide = 12345;
        EXPECT_EQ(xCase.bAccepted, Tolva_StringUtil::GetIntValue(acWide, &iWide, xCase.bForceHex));
        EXPECT_EQ(iValue, iWide);
    }
    EXPECT_FALSE(Tolva_StringUtil::GetIntValue(static_cast<char const*>(nullptr), nullptr));
    // The output pointer may be null, which turns the call into a plain check of whether the text
    // is a number.
    EXPECT_TRUE(Tolva_StringUtil::GetIntValue("12", nullptr));
}

TEST(Tolva_StringUtil, GetFloatValue)
{
    struct Case
    {
        char const* szText;
        bool bAccepted;
        float fValue;
    };
    // Digits may be missing on one side of the point, as in ".5f" and "10.", but a sign alone is
    // refused. One lowercase 'f' may follow the number; 'F', a second 'f' and exponents are
    // refused, so "1e3" is no number here.
    Case const axCases[] = {
        {".5f", true, 0.5f},
        {"1e3", false, 0.0f},
        {"-", false, 0.0f},
        {"  -2.25 ", true, -2.25f},
        {"+3", true, 3.0f},
        {"10.", true, 10.0f},
        {"1.5ff", false, 0.0f},
        {"1.5F", false, 0.0f},
        {"abc", false, 0.0f},
        {"", false, 0.0f},
        {"0.1", true, 0.1f},
    };
    for (Case const& xCase : axCases)
    {
        SCOPED_TRACE(xCase.szText);
        float fValue = 99.0f;
        EXPECT_EQ(xCase.bAccepted, Tolva_StringUtil::GetFloatValue(xCase.szText, &fValue));
        // Allows a few units in the last place, since 0.1 has no exact float and reading it digit
        // by digit may round differently from the compiler. In refused rows the 99 must remain.
        EXPECT_FLOAT_EQ(xCase.bAccepted ? xCase.fValue : 99.0f, fValue);
    }
    float fWide = 0.0f;
    EXPECT_TRUE(Tolva_StringUtil::GetFloatValue(L" 0.75f", &fWide));
    EXPECT_FLOAT_EQ(0.75f, fWide);
    EXPECT_FALSE(Tolva_StringUtil::GetFloatValue(L"1e3", &fWide));
}

TEST(Tolva_StringUtil, GetBoolValue)
{
    struct Case
    {
        char const* szText;
        wchar_t const* szWide;
        bool bNarrowAccepted;
        bool bWideAccepted;
        bool bValue;
    };
    // The narrow and wide versions differ on numbers: narrow decides by the first digit, so "10"
    // is true and "0.5" is false, while wide accepts just "1" or "0" as the whole text. The words
    // ignore case and allow blanks before them but not after, and a digit allows no blank before
    // it.
    Case const axCases[] = {
        {"10", L"10", true, false, true},      // narrow: only the first digit counts
        {"0.5", L"0.5", true, false, false},
        {"1", L"1", true, true, true},
        {"0", L"0", true, true, false},
        {"TRUE", L"TRUE", true, true, true},
        {"  False", L"  False", true, true, false},
        {"true ", L"true ", false, false, false},
        {"yes", L"yes", false, false, false},
        {"", L"", false, false, false},
        {" 1", L" 1", false, false, false},
    };
    for (Case const& xCase : axCases)
    {
        SCOPED_TRACE(xCase.szText);
        // Starts from the opposite of the expected value, so an accepted text passes only if the
        // output was really written. For refused rows the value is not checked.
        bool bValue = !xCase.bValue;
        EXPECT_EQ(xCase.bNarrowAccepted, Tolva_StringUtil::GetBoolValue(xCase.szText, &bValue));
        if (xCase.bNarrowAccepted)
        {
            EXPECT_EQ(xCase.bValue, bValue);
        }
        bValue = !xCase.bValue;
        EXPECT_EQ(xCase.bWideAccepted, Tolva_StringUtil::GetBoolValue(xCase.szWide, &bValue));
        if (xCase.bWideAccepted)
        {
            EXPECT_EQ(xCase.bValue, bValue);
        }
    }
    EXPECT_FALSE(Tolva_StringUtil::GetBoolValue(static_cast<char const*>(nullptr), nullptr));
}

TEST(Tolva_StringUtil, NumbersToText)
{
    Tolva_String xText;
    // Each call replaces what xText held, so one string can serve all the conversions.
    Tolva_StringUtil::ToString(-42, "%d", xText);
    EXPECT_STREQ("-42", xText.c_str());
    Tolva_StringUtil::ToString(7u, "%03u", xText);
    EXPECT_STREQ("007", xText.c_str());
    Tolva_StringUtil::ToString(-9000000000000000000ll, xText);
    EXPECT_STREQ("-9000000000000000000", xText.c_str());
    Tolva_StringUtil::ToString(18446744073709551615ull, xText);
    EXPECT_STREQ("18446744073709551615", xText.c_str());
    Tolva_StringUtil::ToString(0ull, xText);
    EXPECT_STREQ("0", xText.c_str());
    Tolva_StringUtil::ToString(1.5f, xText);
    EXPECT_STREQ("1.500000", xText.c_str());
    // 0.25 is exact in binary and lies halfway between 0.2 and 0.3; printf rounds such a tie to
    // the even digit, hence "0.2".
    Tolva_StringUtil::ToString(0.25f, "%.1f", xText);
    EXPECT_STREQ("0.2", xText.c_str());
    Tolva_StringUtil::ToString(3.0e38f, xText);   // the widest float still fits
    // 3.0e38 has 39 digits before the point, then come the point and 6 decimals: 39 + 1 + 6 = 46.
    // A fixed buffer behind this conversion must allow for that length.
    EXPECT_EQ(46u, xText.GetLength());
    Tolva_StringUtil::ToString(Tolva_Vector_3(1.0f, -0.5f, 2.25f), xText);
    EXPECT_STREQ("( 1.000000, -0.500000, 2.250000 )", xText.c_str());

    struct Case
    {
        unsigned int uBytes;
        char const* szText;
    };
    // The unit follows from the byte count before rounding, so 1048575, one byte short of a
    // megabyte, reads "1024 K" and not "1.0 M". K has no decimals, M has one and G has two: 1536 /
    // 1024 = 1.5 shows as "2 K", and 4294967295 rounds up to "4.00 G".
    Case const axCases[] = {
        {0, "0"},
        {1023, "1023"},
        {1024, "1 K"},
        {1536, "2 K"},
        {1048575, "1024 K"},
        {1048576, "1.0 M"},
        {5 * 1048576 + 524288, "5.5 M"},
        {1073741824, "1.00 G"},
        {4294967295u, "4.00 G"},
    };
    for (Case const& xCase : axCases)
    {
        Tolva_StringUtil::ToFriendlyByteString(xCase.uBytes, xText);
        EXPECT_STREQ(xCase.szText, xText.c_str()) << xCase.uBytes;
    }
}

// -- Encodings ---------------------------------------------------------------

TEST(Tolva_StringUtil, UTF16ToUTF8)
{
    wchar_t const acText[] = {L'a', 0xE9, 0x4E2D, 0};
    char acBytes[16];
    // The three characters take 1, 2 and 3 bytes, 6 in all, and this result leaves out the
    // terminator. GetBytesForUTF8 includes it and gives 7, the size to allocate; for the same
    // reason an empty text needs 1 and a null text 0.
    EXPECT_EQ(6u, Tolva_StringUtil::UTF16ToUTF8(acText, acBytes, sizeof acBytes));
    EXPECT_STREQ("a\xC3\xA9\xE4\xB8\xAD", acBytes);
    EXPECT_EQ(7u, Tolva_StringUtil::GetBytesForUTF8(acText));
    EXPECT_EQ(1u, Tolva_StringUtil::GetBytesForUTF8(L""));
    EXPECT_EQ(0u, Tolva_StringUtil::GetBytesForUTF8(nullptr));

    // Stops before a character that does not fit with the terminator.
    EXPECT_EQ(3u, Tolva_StringUtil::UTF16ToUTF8(acText, acBytes, 6));
    // After 3 bytes the next character needs 3 more and the terminator 1, which is 7 for a size of
    // 6. With size 3 below, the 2-byte character fails likewise: 1 + 2 + 1 = 4.
    EXPECT_STREQ("a\xC3\xA9", acBytes);
    EXPECT_EQ(1u, Tolva_StringUtil::UTF16ToUTF8(acText, acBytes, 3));
    EXPECT_STREQ("a", acBytes);
    EXPECT_EQ(0u, Tolva_StringUtil::UTF16ToUTF8(nullptr, acBytes, 4));
    EXPECT_STREQ("", acBytes);
    EXPECT_EQ(0u, Tolva_StringUtil::UTF16ToUTF8(acText, nullptr, 4));
    EXPECT_EQ(0u, Tolva_StringUtil::UTF16ToUTF8(acText, acBytes, 0));

    // Characters above U+FFFF keep a 3-byte form.
    wchar_t const acAbove[] = {static_cast<wchar_t>(0x1F600), 0};
    // The top bits, 0x1F600 >> 12 = 0x1F, are combined with the lead 0xE0 to give 0xFF; the next
    // six bits give 0x98 and the last six 0x80. This expects a wchar_t wider than 16 bits, since a
    // narrower one would cut the value to 0xF600.
    EXPECT_EQ(3u, Tolva_StringUtil::UTF16ToUTF8(acAbove, acBytes, sizeof acBytes));
    EXPECT_STREQ("\xFF\x98\x80", acBytes);
}

TEST(Tolva_StringUtil, UTF8ToUTF16)
{
    struct Case
    {
        char const* szBytes;
        wchar_t const* szExpected;
    };
    // A bad sequence becomes one U+FFFD, however many of its bytes were read. The byte that breaks
    // it is not swallowed: in E4 B8 C3 A9 the C3 starts a new character, so U+00E9 survives. One
    // literal is split before "b" because 'b' is a hex digit and would otherwise extend the escape
    // \xBF.
    Case const axCases[] = {
        {"abc", L"abc"},
        {"caf\xC3\xA9", L"caf\u00E9"},
        {"\xE4\xB8\xAD", L"\u4E2D"},
        {"\xC0\x80", L"\uFFFD"},                   // overlong zero
        {"\xE0\x80\xAF", L"\uFFFD"},               // overlong '/'
        {"\xF0\x9F\x98\x80", L"\uFFFD"},           // above U+FFFF
        {"\xC3", L"\uFFFD"},                       // text ends inside a sequence
        {"\xC3x", L"\uFFFDx"},                     // an ASCII byte ends the sequence
        {"\xE4\xB8\xC3\xA9", L"\uFFFD\u00E9"},     // a new lead ends the sequence
        {"\x80z", L"\uFFFDz"},                     // a lone continuation
        {"\xFF\xF8", L"\uFFFD\uFFFD"},
        {"\xED\xA0\x80", L"\uFFFD"},               // an encoded surrogate half
        {"a\xED\xBF\xBF" "b", L"a\uFFFDb"},
        {"\xED\x9F\xBF\xEE\x80\x80", L"\uD7FF\uE000"},   // the characters either side
        {"", L""},
    };
    for (Case const& xCase : axCases)
    {
        SCOPED_TRACE(xCase.szBytes);
        wchar_t acText[16];
        unsigned int const uWritten = Tolva_StringUtil::UTF8ToUTF16(xCase.szBytes, acText, 16);
        EXPECT_STREQ(xCase.szExpected, acText);
        EXPECT_EQ(std::wcslen(xCase.szExpected), uWritten);
    }

    wchar_t acSmall[3] = {L'#', L'#', L'#'};
    // Three places hold 'a', 'b' and the terminator, so the accented letter is left out.
    EXPECT_EQ(2u, Tolva_StringUtil::UTF8ToUTF16("ab\xC3\xA9", acSmall, 3));
    EXPECT_STREQ(L"ab", acSmall);
    EXPECT_EQ(0u, Tolva_StringUtil::UTF8ToUTF16(nullptr, acSmall, 3));
    EXPECT_STREQ(L"", acSmall);
    EXPECT_EQ(0u, Tolva_StringUtil::UTF8ToUTF16("a", nullptr, 3));
}

// Python's UTF-8 codec reads the same characters from tricky input. The two
// split a bad sequence differently (one U+FFFD per sequence here, one per
// maximal subpart there), so a run of replacement characters counts as one,
// and characters past U+FFFF, which these strings cannot hold, as U+FFFD.
TEST(Tolva_StringUtil, UTF8ToUTF16AgreesWithPythonsCodec)
{
    if (!Tolva_TestPython::IsPresent())
        GTEST_SKIP() << "python3 is not installed";
    char const* const aszInputs[] = {
        "plain", "caf\xC3\xA9", "\xC2\x80\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBF", "\xED\x9F\xBF\xEE\x80\x80",
        "\xED\xA0\x80", "\xED\xAF\xBF\xED\xB0\x80", "x\xED\xBF\xBFy", "\xC0\x80", "\xC1\xBF", "\xE0\x9F\xBF",
        "\xF0\x8F\xBF\xBF", "\xF0\x9F\x98\x80", "\xF4\x90\x80\x80", "\xF8\x88\x80\x80\x80", "\xC3", "\xE2\x82",
        "\xE2\x82x", "\xE4\xB8\xC3\xA9", "\x80z", "\xBF\xBF", "\xFE\xFF", ("a\xC3\xC3\xA9" "b"),
    };
    // Brings both results to a common form. For ED A0 80 Python gives three replacement characters
    // and this decoder one, and both fold to one. For F0 9F 98 80 Python gives 0x1F600, which is
    // changed to U+FFFD before the run is folded; doing that afterwards could leave two in a row.
    auto const fnFold = [](std::vector<unsigned int> const& axIn) {
        std::vector<unsigned int> axOut;
        for (unsigned int u : axIn)
        {
            unsigned int const uChar = u > 0xFFFFu ? 0xFFFDu : u;
            if (!(uChar == 0xFFFDu && !axOut.empty() && axOut.back() == 0xFFFDu))
                axOut.push_back(uChar);
        }
        return axOut;
    };
    std::vector<std::string> axHex, axAnswers;
    // The bytes travel as hex because many of them are not valid text; the Python expression turns
    // each line back into bytes before decoding it.
    for (char const* szBytes : aszInputs)
        axHex.push_back(Tolva_TestHex(reinterpret_cast<unsigned char const*>(szBytes),
                                      static_cast<unsigned int>(std::strlen(szBytes))));
    // ASSERT ends the test here on failure, since the loop below pairs axAnswers with the inputs
    // by index. Each answer is a line of code point numbers separated by blanks.
    ASSERT_TRUE(Tolva_TestPython::RunForEachLine(
        "", "' '.join(str(ord(c)) for c in bytes.fromhex(line).decode('utf-8', 'replace'))", axHex, axAnswers));
    for (size_t uInput = 0; uInput < axHex.size(); ++uInput)
    {
        char const* const szBytes = aszInputs[uInput];
        SCOPED_TRACE(szBytes);
        std::istringstream xNumbers(axAnswers[uInput]);
        std::vector<unsigned int> axPython;
        for (unsigned int u = 0; xNumbers >> u;)
            axPython.push_back(u);
        wchar_t awcText[32];
        unsigned int const uCount = Tolva_StringUtil::UTF8ToUTF16(szBytes, awcText, 32);
        // Builds the list from the returned count, which leaves out the terminator, and widens
        // each wchar_t to the type that the Python numbers use.
        std::vector<unsigned int> const axOurs(awcText, awcText + uCount);
        EXPECT_EQ(fnFold(axOurs), fnFold(axPython));
    }
}

TEST(Tolva_StringUtil, GetLengthFromUTF8StopsAtTheTerminator)
{
    // Counts characters with the terminator: 3 + 1 = 4. An empty text therefore needs 1, and null
    // gives 0.
    EXPECT_EQ(4u, Tolva_StringUtil::GetLengthFromUTF8("a\xC3\xA9\xE4\xB8\xAD"));
    EXPECT_EQ(1u, Tolva_StringUtil::GetLengthFromUTF8(""));
    EXPECT_EQ(0u, Tolva_StringUtil::GetLengthFromUTF8(nullptr));
    // A lead byte at the very end claims bytes past the terminator: the count
    // must stop there rather than read on.
    char const* pShort = new char[2]{'\xE4', 0};
    // The broken character counts as one and the terminator as another. The block is exactly two
    // bytes on the heap, so a memory checker such as AddressSanitizer can catch a read beyond it.
    EXPECT_EQ(2u, Tolva_StringUtil::GetLengthFromUTF8(pShort));
    delete[] pShort;
}

TEST(Tolva_StringUtil, PercentEncodeEscapesAllButUnreservedAndNeverCutsAnEscape)
{
    struct Case
    {
        char const* szText;
        unsigned int uSize;
        char const* szExpected;
    };
    // An escape is written when one byte more than the escape and its terminator is free: a blank
    // needs 3 + 1 + 1 = 5, so size 4 gives an empty text. All the bytes of a character are escaped
    // together or not at all; after "x" the two-byte character would need 9, so size 8 keeps just
    // "x". Plain characters need no spare byte: "ab" fits in 3.
    Case const axCases[] = {
        {"a b", 32, "a%20b"},
        {" ", 5, "%20"},
        {" ", 4, ""},
        {"Az09-._~", 32, "Az09-._~"},
        {"\xC3\xA9", 8, "%C3%A9"},       // a 2-byte sequence at the start needs 8
        {"\xC3\xA9", 7, ""},
        {"x\xC3\xA9", 8, "x"},           // never split a sequence
        {"\xE4\xB8\xAD", 11, "%E4%B8%AD"},
        {"a\xFF" "b", 32, "ab"},          // 0xF8-0xFF are dropped
        {"abc", 3, "ab"},
        {"/?&=", 32, "%2F%3F%26%3D"},
    };
    for (Case const& xCase : axCases)
    {
        SCOPED_TRACE(xCase.szText);
        char acBuffer[40];
        // The filler makes the byte just past the stated size visible, and the last check of the
        // loop expects it unchanged. A new row's size must stay below 40 for that byte to exist.
        std::memset(acBuffer, '#', sizeof acBuffer);
        unsigned int const uLength = Tolva_StringUtil::PercentEncode(xCase.szText, acBuffer, xCase.uSize);
        EXPECT_STREQ(xCase.szExpected, acBuffer);
        EXPECT_EQ(std::strlen(xCase.szExpected), uLength);
        EXPECT_EQ('#', acBuffer[xCase.uSize]);
    }
    char acBuffer[4];
    EXPECT_EQ(0u, Tolva_StringUtil::PercentEncode(nullptr, acBuffer, 4));
    EXPECT_EQ(0u, Tolva_StringUtil::PercentEncode("a", nullptr, 4));
    EXPECT_EQ(0u, Tolva_StringUtil::PercentEncode("a", acBuffer, 0));
}

TEST(Tolva_StringUtil_Base64, EncodesAndDecodesThroughTheSharedCodec)
{
    char text[16];
    // Every 3 bytes become 4 characters, so 6 bytes need 8 and a terminator. Base64Encode returns
    // 8, without the terminator.
    ASSERT_EQ(Tolva_StringUtil::GetBase64MaxEncodedLength(6), 9u);
    EXPECT_EQ(Tolva_StringUtil::Base64Encode("foobar", 6, text, sizeof text), 8u);
    EXPECT_STREQ(text, "Zm9vYmFy");

    char small[8] = "xxxxxxx";  // one short of the room "foobar" needs
    // Too small a buffer gives an empty text and 0, not a shortened one as Copy would, because
    // part of an encoded text would decode to wrong or missing data.
    EXPECT_EQ(Tolva_StringUtil::Base64Encode("foobar", 6, small, sizeof small), 0u);
    EXPECT_STREQ(small, "");

    char bytes[16];
    // The line break inside the text is skipped. "Zm9v" gives 3 bytes and "YmE=" gives 2, since
    // the '=' only fills up the group; the output is also terminated, which the text comparison
    // below relies on.
    EXPECT_EQ(Tolva_StringUtil::Base64Decode("Zm9v\nYmE=", bytes, sizeof bytes), 5u);
    EXPECT_STREQ(bytes, "fooba");
}

}  // namespace tolva_stringutil_test
