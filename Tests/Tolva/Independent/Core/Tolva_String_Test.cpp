/*
 * Pins down what Tolva_String and Tolva_StringBuffer hold after each operation: the text, its
 * length and, for Tolva_String, a capacity that counts the terminator. The tests share no state,
 * so they can run in any order. The tidying and splitting tests walk tables of paths, and the
 * splitting table sends each path through both classes with the same expected parts. Several tests
 * feed a string its own data, which only works if the old text is read before it is freed or
 * overwritten.
 */
#include "Tolva/Independent/Core/Tolva_String.h"

#include <gtest/gtest.h>

#include <cstring>
#include <utility>

namespace tolva_string_test
{

TEST(Tolva_String, StatesOfAnEmptyString)
{
    // A string that was never assigned has no storage, yet c_str() still yields a readable empty
    // text. GetData() may therefore be null where c_str() is not.
    Tolva_String xNever;
    EXPECT_EQ(nullptr, xNever.GetData());
    EXPECT_EQ(0u, xNever.GetLength());
    EXPECT_EQ(0u, xNever.GetCapacity());
    EXPECT_STREQ("", xNever.c_str());

    Tolva_String xBlank("text");
    // Unlike a null assignment, blanking leaves a buffer that holds just the terminator, hence
    // capacity 1 with length 0.
    xBlank.MakeBlank();
    ASSERT_NE(nullptr, xBlank.GetData());
    EXPECT_STREQ("", xBlank.GetData());
    EXPECT_EQ(0u, xBlank.GetLength());
    EXPECT_EQ(1u, xBlank.GetCapacity());

    xBlank.AssignFrom(nullptr);
    EXPECT_EQ(nullptr, xBlank.GetData());
    EXPECT_EQ(0u, xBlank.GetCapacity());
}

TEST(Tolva_String, AssignmentCopiesTheText)
{
    char acSource[] = "Weapons\\Rifle";
    Tolva_String xText;
    xText = acSource;
    // Changing the source afterwards shows that the string holds its own copy.
    acSource[0] = 'X';
    EXPECT_STREQ("Weapons\\Rifle", xText.c_str());
    EXPECT_EQ(13u, xText.GetLength());
    EXPECT_EQ(14u, xText.GetCapacity());

    // Assigning its own data, or a part of it, keeps the text sound.
    xText = xText.GetData();
    EXPECT_STREQ("Weapons\\Rifle", xText.c_str());
    // Offset 8 skips the seven letters of "Weapons" and one backslash, so source and destination
    // overlap in the same buffer.
    xText = xText.GetData() + 8;
    EXPECT_STREQ("Rifle", xText.c_str());
    xText.AssignFrom(xText.GetData() + 1);
    EXPECT_STREQ("ifle", xText.c_str());

    Tolva_String xCopy(xText);
    Tolva_String xAssigned;
    xAssigned = xText;
    // Both copies exist before this change; they keep "ifle" only if neither shares xText's
    // buffer.
    xText = "other";
    EXPECT_STREQ("ifle", xCopy.c_str());
    EXPECT_STREQ("ifle", xAssigned.c_str());
    Tolva_String const& xAlias = xAssigned;
    xAssigned = xAlias;
    EXPECT_STREQ("ifle", xAssigned.c_str());

    Tolva_String xMoved(std::move(xCopy));
    EXPECT_STREQ("ifle", xMoved.c_str());
    // Reading the moved-from string is intended: null data shows that the buffer changed hands and
    // was not duplicated.
    EXPECT_EQ(nullptr, xCopy.GetData());
}

TEST(Tolva_String, ReserveAndAppend)
{
    Tolva_String xText("ab");
    // Reserve takes a total capacity, terminator included, not extra room on top of the text.
    EXPECT_TRUE(xText.Reserve(16));
    EXPECT_EQ(16u, xText.GetCapacity());
    EXPECT_TRUE(xText.Reserve(4));   // never shrinks
    EXPECT_EQ(16u, xText.GetCapacity());
    EXPECT_STREQ("ab", xText.c_str());

    xText.Append("cdef", 2);
    EXPECT_STREQ("abcd", xText.c_str());
    xText.Append("xy", 10);   // stops at the source's end
    EXPECT_STREQ("abcdxy", xText.c_str());
    EXPECT_EQ(6u, xText.GetLength());
    xText.Append("zz", 0);
    xText.Append(nullptr, 3);
    // A pointer equal to GetData() is ignored, whereas one further into the same data is appended,
    // as xSelf shows below.
    xText.Append(xText.GetData(), 3);   // its own data: nothing happens
    EXPECT_STREQ("abcdxy", xText.c_str());

    // A part of its own data survives the growth it causes.
    Tolva_String xSelf("0123456789");
    // The text grows from 10 to 13 characters, so the buffer may move while the source still
    // points into the old one.
    xSelf.Append(xSelf.GetData() + 7, 3);
    EXPECT_STREQ("0123456789789", xSelf.c_str());

    Tolva_String xNever;
    xNever.Append("abc", 3);
    EXPECT_STREQ("abc", xNever.c_str());
    EXPECT_EQ(4u, xNever.GetCapacity());
}

TEST(Tolva_String, AppendingNumbersAndJoining)
{
    Tolva_String xText("v");
    // Numbers join without separators: "v", "-3", "7" and "0.500000" make "v-370.500000". The null
    // below adds nothing.
    xText += -3;
    xText += 7u;
    xText += 0.5f;
    xText += nullptr;
    xText += "!";
    EXPECT_STREQ("v-370.500000!", xText.c_str());
    xText.Append(255u, "%02X");
    xText.Append(-1, "[%d]");
    EXPECT_STREQ("v-370.500000!FF[-1]", xText.c_str());

    Tolva_String const xJoined = Tolva_String("Misc\\") + Tolva_String("Shared.tlx");
    EXPECT_STREQ("Misc\\Shared.tlx", xJoined.c_str());
    EXPECT_STREQ("", (Tolva_String() + Tolva_String()).c_str());

    Tolva_String xReversed("abc");
    EXPECT_EQ(3u, xReversed.Reverse());
    EXPECT_STREQ("cba", xReversed.c_str());
    EXPECT_EQ(0u, Tolva_String().Reverse());
}

TEST(Tolva_String, TidyFilenameUsesOneBackslashAndNoLeadingSeparator)
{
    struct Case
    {
        char const* szPath;
        char const* szTidy;
    };
    Case const axCases[] = {
        {"/Levels//Dock/map.tlx", "Levels\\Dock\\map.tlx"},
        {"\\\\/a", "a"},
        {"a\\/\\b/", "a\\b\\"},
        {"plain", "plain"},
        {"", ""},
    };
    for (Case const& xCase : axCases)
    {
        Tolva_String xPath(xCase.szPath);
        xPath.TidyFilename();
        EXPECT_STREQ(xCase.szTidy, xPath.c_str());
        // Checking the length as well catches a stored length that was not updated when the text
        // shrank.
        EXPECT_EQ(std::strlen(xCase.szTidy), xPath.GetLength());
    }
}

TEST(Tolva_String, SplitFilenameFindsDirectoryNameAndExtension)
{
    struct Case
    {
        char const* szPath;
        char const* szDirectory;   // "<kept>": left as it was
        char const* szName;
        char const* szExtension;
    };
    Case const axCases[] = {
        {"Sounds\\Dialogue/line_01.wav", "Sounds\\Dialogue", "line_01", "wav"},
        {"readme.txt", "<kept>", "readme", "txt"},
        {"Makefile", "<kept>", "Makefile", ""},
        {"/root.cfg", "<kept>", "root", "cfg"},   // a separator only at the start is no directory
        {"dir.v2/file", "<kept>", "dir", "v2/file"},   // the last '.' anywhere
        {"a/b/", "a/b", "", ""},
        {".hidden", "<kept>", "", "hidden"},
    };
    for (Case const& xCase : axCases)
    {
        SCOPED_TRACE(xCase.szPath);
        Tolva_String const xPath(xCase.szPath);
        // The markers tell an untouched output from a cleared one. Without a directory the first
        // keeps its text, while a missing extension must replace "<old>" with an empty text.
        Tolva_String xDirectory("<kept>"), xName("<old>"), xExtension("<old>");
        EXPECT_TRUE(xPath.SplitFilename(&xDirectory, &xName, &xExtension));
        EXPECT_STREQ(xCase.szDirectory, xDirectory.c_str());
        EXPECT_STREQ(xCase.szName, xName.c_str());
        EXPECT_STREQ(xCase.szExtension, xExtension.c_str());

        // The longest path has 27 characters, so with its terminator it fits the 32 bytes uncut.
        Tolva_StringBuffer<32u> const xBuffer("%s", TOLVA_FORMATSTRING, xCase.szPath);
        Tolva_StringBuffer<32u> xBufferDirectory("<kept>", TOLVA_FORMATSTRING), xBufferName, xBufferExtension;
        EXPECT_TRUE(xBuffer.SplitFilename(&xBufferDirectory, &xBufferName, &xBufferExtension));
        EXPECT_STREQ(xCase.szDirectory, xBufferDirectory.c_str());
        EXPECT_STREQ(xCase.szName, xBufferName.c_str());
        EXPECT_STREQ(xCase.szExtension, xBufferExtension.c_str());
    }

    Tolva_String xName;
    EXPECT_FALSE(Tolva_String().SplitFilename(nullptr, &xName, nullptr));
    EXPECT_TRUE(Tolva_String("a/b.c").SplitFilename(nullptr, nullptr, nullptr));
    EXPECT_FALSE(Tolva_StringBuffer<32u>().SplitFilename(nullptr, nullptr, nullptr));

    // An output may be the string itself.
    Tolva_String xSelf("dir/name.ext");
    Tolva_String xExtension;
    // The directory output overwrites the text being split, so the name and extension must still
    // come from the old text.
    EXPECT_TRUE(xSelf.SplitFilename(&xSelf, &xName, &xExtension));
    EXPECT_STREQ("dir", xSelf.c_str());
    EXPECT_STREQ("name", xName.c_str());
    EXPECT_STREQ("ext", xExtension.c_str());
}

TEST(Tolva_String, ComparisonsIgnoringTheExtension)
{
    Tolva_String const xName("Sky.TGA");
    EXPECT_TRUE(xName.EqualsIgnoringExtension("sky.dds"));
    EXPECT_TRUE(xName.EqualsIgnoringExtension("SKY."));
    // The dot itself counts: "SKY." equals "Sky.TGA", but "sky" without a dot does not and sorts
    // before it.
    EXPECT_FALSE(xName.EqualsIgnoringExtension("sky"));
    EXPECT_TRUE(xName.GreaterThanIgnoringExtension("sky"));
    EXPECT_TRUE(xName.LessThanIgnoringExtension("skz.tga"));
    EXPECT_FALSE(xName.LessThanIgnoringExtension("sky.aaa"));

    Tolva_String const xPlain("Readme");
    EXPECT_TRUE(xPlain.EqualsIgnoringExtension("README"));
    EXPECT_FALSE(xPlain.EqualsIgnoringExtension("readme.txt"));
    EXPECT_TRUE(xPlain.LessThanIgnoringExtension("readme.txt"));
    EXPECT_TRUE(Tolva_String().EqualsIgnoringExtension(nullptr));
}

TEST(Tolva_StringBuffer, FormattingStaysWithinItsCapacity)
{
    // The size equals the capacity exactly, so the class has no room for a stored length or any
    // other member.
    static_assert(sizeof(Tolva_StringBuffer<32u>) == 32 && sizeof(Tolva_StringBuffer<260u>) == 260);

    Tolva_StringBuffer<8u> xBuffer("%s_%02d", TOLVA_FORMATSTRING, "Line", 7);
    EXPECT_STREQ("Line_07", xBuffer.c_str());
    EXPECT_EQ(7u, xBuffer.GetLength());

    // The result counts the characters stored, not those the format wanted: of nine digits, seven
    // fit beside the terminator.
    EXPECT_EQ(7u, xBuffer.Print("%d", 123456789));
    EXPECT_STREQ("1234567", xBuffer.c_str());

    EXPECT_EQ(2u, xBuffer.Print("ab"));
    EXPECT_EQ(3u, xBuffer.CatPrint("%s", "cde"));
    EXPECT_STREQ("abcde", xBuffer.c_str());
    // "abcde" and the terminator use six of eight bytes, so "98" goes in and the result counts
    // only those two added characters.
    EXPECT_EQ(2u, xBuffer.CatPrint("%d", 9876));   // only two characters of room
    EXPECT_STREQ("abcde98", xBuffer.c_str());
    EXPECT_EQ(0u, xBuffer.CatPrint("more"));
    EXPECT_STREQ("abcde98", xBuffer.c_str());

    Tolva_StringBuffer<4u> const xEmpty;
    EXPECT_STREQ("", xEmpty.c_str());
}

}  // namespace tolva_string_test
