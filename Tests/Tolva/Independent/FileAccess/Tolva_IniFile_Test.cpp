/*
 * Checks the ini reader by writing a text into the documents folder, letting Tolva_IniFile read
 * it, and asking for sections, keys and lines. The reader keeps state the tests depend on: the
 * current section, the section whose children are searched, and the next line to hand out. Loading
 * happens on first use unless a test calls LoadIniFile itself, so the file must be written before
 * the first query. Console reports are captured around the calls expected to print them, and a
 * failed load sticks until Reset.
 */
#include "Tolva/Independent/FileAccess/Tolva_IniFile.h"

#include "Tolva/Apple/FileAccess/Tolva_Apple_FileAccess.h"
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Core/Tolva_String.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

#include "Tests/Tolva/Independent/FileAccess/Tolva_TestContentRoots.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace tolva_inifile_test
{

typedef std::vector<unsigned char> Bytes;

class Tolva_IniFileTest : public ::testing::Test
{
protected:
    // Writes a file the way its owner would: through the platform's documents
    // folder.
    static bool WriteIni(char const* szName, std::string const& szText)
    {
        int iHandle = -1;
        if (!Tolva_Apple_FileAccess::Open(szName, iHandle, TOLVA_APPLE_OPEN_DOCUMENTS))
            return false;
        // An empty text skips the write, since opening alone has already made the file; the handle
        // is closed on either result so that the reader can open the file afterwards.
        bool const bWritten =
            szText.empty() || Tolva_Apple_FileAccess::Write(iHandle, szText.data(), static_cast<unsigned>(szText.size()),
                                                            nullptr, nullptr);
        Tolva_Apple_FileAccess::Close(iHandle);
        return bWritten;
    }
    Bytes ReadBack(char const* szRelative) const { return Tolva_TestContentRoots::ReadFile(m_xRoots.Documents() + "/" + szRelative); }

    // The getter's bool is dropped: on failure it leaves the out value alone, so the default comes
    // back. -999 is no value in the test texts, which lets it stand for "no number found".
    static int Int(Tolva_IniFile& xIni, char const* szKey, int iDefault = -999)
    {
        xIni.GetIntInCurrentSection(szKey, iDefault);
        return iDefault;
    }
    // Starting from "<missing>" tells an absent key from one with an empty value, which gives "".
    // The return converts to std::string while xValue still exists.
    static std::string String(Tolva_IniFile& xIni, char const* szKey, bool bStripQuotes = false)
    {
        Tolva_String xValue("<missing>");
        xIni.GetStringInCurrentSection(szKey, xValue, bStripQuotes);
        return xValue.c_str();
    }
    // An empty result means either no further line or a line that does not begin with a number.
    // The loop has no step because GetNextOnLine both moves on and reports the end.
    static std::vector<int> IntsOnNextLine(Tolva_IniFile& xIni)
    {
        std::vector<int> aiValues;
        if (xIni.GetNextIniTextLine())
            for (int iValue = 0; xIni.GetNextOnLine(iValue);)
                aiValues.push_back(iValue);
        return aiValues;
    }
    // The char pointers are turned into strings so that the tests compare text and not addresses.
    static std::vector<std::string> SectionNames(Tolva_IniFile& xIni)
    {
        Tolva_Collection_Vector<char*> xNames;
        xIni.GetSectionNameList(xNames);
        return std::vector<std::string>(xNames.begin(), xNames.end());
    }

    Tolva_TestContentRoots m_xRoots;
};

// "quality = HIGH" stands before the [Enumerations] section that defines HIGH, so the names must
// be gathered before a value is resolved. The lines in [Lists] have no keys and are read one by
// one instead.
std::string const kszSample =
    "# Sample settings\r\n"
    "version = 3\r\n"
    "[Display]\r\n"
    "width = 1280   # pixels\r\n"
    "height=720\r\n"
    "fullscreen = Yes\r\n"
    "quality = HIGH\r\n"
    "mask = 0xFF00\r\n"
    "gamma = 2.2\r\n"
    "title = \"Tamber 4\"\r\n"
    "{\r\n"
    "[Shadows]\r\n"
    "cascades = 4\r\n"
    "offset = 0.5, -1, 2.25\r\n"
    "}\r\n"
    "[Lists]\r\n"
    "LOW, 0x10, 7\r\n"
    "\"first\", \"\", \"third # not a comment\"\r\n"
    "  an untouched line  \r\n"
    "[Enumerations]\r\n"
    "LOW = 1\r\n"
    "HIGH = 2\r\n";

TEST_F(Tolva_IniFileTest, WrittenFileReadsBackWithSectionsBlocksAndEnumerations)
{
    ASSERT_TRUE(WriteIni("Settings/Game.ini", kszSample));
    Tolva_IniFile xIni("Settings\\Game.ini");
    // Keys ahead of the first header belong to the root, which is current until a section is
    // chosen.
    EXPECT_EQ(Int(xIni, "version"), 3);
    // [Enumerations] is in the file but is not listed as a section, and [Shadows] is missing since
    // it lies inside Display's block.
    EXPECT_EQ(SectionNames(xIni), (std::vector<std::string>{"Display", "Lists"}));

    ASSERT_NE(xIni.GetIniTextSection("display", true), nullptr);
    EXPECT_STREQ(xIni.GetCurrentSectionName(), "Display");
    EXPECT_EQ(Int(xIni, "width"), 1280);
    EXPECT_EQ(Int(xIni, "HEIGHT"), 720);
    EXPECT_EQ(Int(xIni, "quality"), 2);
    unsigned uMask = 0;
    EXPECT_TRUE(xIni.GetUIntInCurrentSection("mask", uMask));
    EXPECT_EQ(uMask, 0xFF00u);
    float fGamma = 0.0f;
    EXPECT_TRUE(xIni.GetFloatInCurrentSection("gamma", fGamma));
    EXPECT_FLOAT_EQ(fGamma, 2.2f);
    bool bFullscreen = false;
    EXPECT_TRUE(xIni.GetBoolInCurrentSection("fullscreen", bFullscreen));
    EXPECT_TRUE(bFullscreen);
    EXPECT_EQ(String(xIni, "title"), "\"Tamber 4\"");
    EXPECT_EQ(String(xIni, "title", true), "Tamber 4");
    // The block's section is a child of Display, not a sibling.
    EXPECT_EQ(SectionNames(xIni), (std::vector<std::string>{"Shadows"}));
    ASSERT_NE(xIni.GetIniTextSection("Shadows", false), nullptr);
    EXPECT_EQ(Int(xIni, "cascades"), 4);
    Tolva_Vector_3 xOffset;
    EXPECT_TRUE(xIni.GetVectorInCurrentSection("offset", xOffset));
    EXPECT_EQ(xOffset, Tolva_Vector_3(0.5f, -1.0f, 2.25f));

    // Shadows was opened with false, so the first step already leads from Display to the root; a
    // further step there stays at the root.
    xIni.GetParentSection();
    xIni.GetParentSection();
    ASSERT_NE(xIni.GetIniTextSection("Lists", false), nullptr);
    EXPECT_EQ(IntsOnNextLine(xIni), (std::vector<int>{1, 16, 7}));
    ASSERT_TRUE(xIni.GetNextIniTextLine());
    std::vector<std::string> axTexts;
    // The loop runs on the returned bool and not on the text, as an empty quoted string is a value
    // too. Quotes also keep a '#' from starting a comment.
    for (Tolva_String xText; xIni.GetNextOnLine(xText);)
        axTexts.push_back(xText.c_str());
    EXPECT_EQ(axTexts, (std::vector<std::string>{"first", "", "third # not a comment"}));
    ASSERT_TRUE(xIni.GetNextIniTextLine());
    Tolva_String xLine;
    EXPECT_TRUE(xIni.GetString(xLine));
    EXPECT_STREQ(xLine.c_str(), "an untouched line");
    EXPECT_FALSE(xIni.GetNextIniTextLine());

    // Reading splits a copy: the file itself is as it was written (new
    // documents are made in lower case).
    EXPECT_EQ(ReadBack("settings/game.ini"), Bytes(kszSample.begin(), kszSample.end()));
}

TEST_F(Tolva_IniFileTest, BlocksNestSectionsAndAParentsTextEndsAtItsFirstChild)
{
    ASSERT_TRUE(WriteIni("Nest.ini", "[A]\na = 1\n{\n[B]\nb = 2\n}\n[C]\nc = 3\n"));
    Tolva_IniFile xIni("Nest.ini");
    EXPECT_EQ(xIni.GetNumberOfSections(), 2u);
    EXPECT_EQ(SectionNames(xIni), (std::vector<std::string>{"A", "C"}));
    EXPECT_EQ(xIni.GetIniTextSection("B", false), nullptr);
    EXPECT_EQ(xIni.GetCurrentSectionName(), nullptr);
    EXPECT_EQ(Int(xIni, "a"), -999);   // no current section: keys fail

    char const* pcText = xIni.GetIniTextSectionByIndex(0, true);
    ASSERT_NE(pcText, nullptr);
    EXPECT_STREQ(pcText, "a = 1\n \n");  // up to B's header; the '{' became a blank
    EXPECT_EQ(Int(xIni, "b"), -999);
    // Opening with false makes B current for keys but leaves A as the section whose children are
    // searched: index 1 then finds nothing, A having one child, and a single GetParentSection
    // leads past A to the root.
    ASSERT_NE(xIni.GetIniTextSectionByIndex(0, false), nullptr);
    EXPECT_STREQ(xIni.GetCurrentSectionName(), "B");
    EXPECT_EQ(Int(xIni, "b"), 2);
    EXPECT_EQ(xIni.GetIniTextSectionByIndex(1, false), nullptr);

    xIni.GetParentSection();
    EXPECT_EQ(xIni.GetCurrentSectionName(), nullptr);   // the root
    ASSERT_NE(xIni.GetIniTextSectionByIndex(1, false), nullptr);
    EXPECT_EQ(Int(xIni, "c"), 3);
    EXPECT_EQ(xIni.GetIniTextSectionByIndex(-1, false), nullptr);
}

TEST_F(Tolva_IniFileTest, BlocksNestTwoDeepAndEachBraceClosesItsOwnLevel)
{
    // [A]{[B]{[C]}[D]}[E]: C is B's child, D follows B inside A, E is at the top.
    ASSERT_TRUE(WriteIni("Deep.ini", "[A]\na = 1\n{\n[B]\nb = 2\n{\n[C]\nc = 3\n}\n"
                                     "[D]\nd = 4\n}\n[E]\ne = 5\n"));
    Tolva_IniFile xIni("Deep.ini");
    // Both braces must close the right level: a '}' that closed too much would lift D to the top,
    // and one that closed too little would hide E inside A.
    EXPECT_EQ(SectionNames(xIni), (std::vector<std::string>{"A", "E"}));

    ASSERT_NE(xIni.GetIniTextSection("A", true), nullptr);
    EXPECT_EQ(SectionNames(xIni), (std::vector<std::string>{"B", "D"}));
    ASSERT_NE(xIni.GetIniTextSection("B", true), nullptr);
    EXPECT_EQ(SectionNames(xIni), (std::vector<std::string>{"C"}));
    ASSERT_NE(xIni.GetIniTextSection("C", true), nullptr);
    EXPECT_EQ(Int(xIni, "c"), 3);
    EXPECT_EQ(xIni.GetNumberOfSections(), 0u);

    xIni.GetParentSection();
    EXPECT_STREQ(xIni.GetCurrentSectionName(), "B");
    xIni.GetParentSection();
    EXPECT_STREQ(xIni.GetCurrentSectionName(), "A");
    ASSERT_NE(xIni.GetIniTextSection("D", true), nullptr);
    EXPECT_EQ(Int(xIni, "d"), 4);
    EXPECT_EQ(xIni.GetNumberOfSections(), 0u);

    xIni.GetParentSection();
    xIni.GetParentSection();
    EXPECT_EQ(xIni.GetCurrentSectionName(), nullptr);   // the root
    ASSERT_NE(xIni.GetIniTextSection("E", true), nullptr);
    EXPECT_EQ(Int(xIni, "e"), 5);
    EXPECT_EQ(xIni.GetNumberOfSections(), 0u);
}

TEST_F(Tolva_IniFileTest, KeysMatchWholeWithoutCaseAndValuesEndAtAComment)
{
    ASSERT_TRUE(WriteIni("Keys.ini", "speedmax = 9\n"
                                     "# speed = 5\n"
                                     "  Speed\t= 12    # tuned\n"
                                     "empty =   # nothing\n"
                                     "name = two words  \n"
                                     "big = 4000000000\n"
                                     "huge = 99999999999999999999\n"));
    Tolva_IniFile xIni("Keys.ini");
    // "speedmax" comes first in the file and would win a prefix match, and the commented line
    // would give 5; 12 shows that whole keys outside comments count. The blanks and the tab around
    // the key are ignored.
    EXPECT_EQ(Int(xIni, "speed"), 12);
    EXPECT_EQ(Int(xIni, "speedmax"), 9);
    EXPECT_EQ(Int(xIni, "spee"), -999);
    EXPECT_EQ(String(xIni, "name"), "two words");
    // An empty value is text, but no number.
    EXPECT_EQ(String(xIni, "empty"), "");
    EXPECT_EQ(Int(xIni, "empty"), -999);
    float fEmpty = -1.0f;
    EXPECT_FALSE(xIni.GetFloatInCurrentSection("empty", fEmpty));
    EXPECT_EQ(fEmpty, -1.0f);
    // Out-of-range numbers clamp instead of wrapping at random.
    unsigned uBig = 0;
    // 4000000000 fits an unsigned int, whose top is 4294967295, but not a signed one, so this
    // getter cannot clamp at the int limit.
    EXPECT_TRUE(xIni.GetUIntInCurrentSection("big", uBig));
    EXPECT_EQ(uBig, 4000000000u);
    EXPECT_EQ(Int(xIni, "huge"), 2147483647);
    EXPECT_EQ(Int(xIni, "missing"), -999);
    EXPECT_EQ(Int(xIni, ""), -999);
}

TEST_F(Tolva_IniFileTest, BooleansTakeWordsOrPositiveNumbers)
{
    ASSERT_TRUE(WriteIni("Bool.ini", "a = yes\nb = TRUE\nc = No\nd = false\ne = 1\nf = -3\ng = 0\nh = maybe\n"));
    Tolva_IniFile xIni("Bool.ini");
    struct Case
    {
        char const* szKey;
        bool bFound;
        bool bValue;
    };
    // bFound and bValue are separate because a number at or below zero is a found value that means
    // false: -3 gives true for found and false for the value, while "maybe" is not found.
    Case const axCases[] = {{"a", true, true},  {"b", true, true},  {"c", true, false}, {"d", true, false},
                            {"e", true, true},  {"f", true, false}, {"g", true, false}, {"h", false, false}};
    for (Case const& xCase : axCases)
    {
        SCOPED_TRACE(xCase.szKey);
        // Starting from the opposite of the expected value exposes a getter that reports success
        // without writing.
        bool bValue = !xCase.bValue;
        EXPECT_EQ(xIni.GetBoolInCurrentSection(xCase.szKey, bValue), xCase.bFound);
        if (xCase.bFound)
        {
            EXPECT_EQ(bValue, xCase.bValue);
        }
    }
}

TEST_F(Tolva_IniFileTest, MixedLineEndsCountOneLineEach)
{
    ASSERT_TRUE(WriteIni("Ends.ini", "[S]\r\none = 1\ntwo = 2\r\n\rthree = 3\r\n"));
    Tolva_IniFile xIni("Ends.ini");
    ASSERT_NE(xIni.GetIniTextSection("S", false), nullptr);
    EXPECT_EQ(Int(xIni, "one"), 1);
    EXPECT_EQ(Int(xIni, "two"), 2);
    EXPECT_EQ(Int(xIni, "three"), 3);
    // The key lookups above do not move the line position, so the walk still starts at the
    // section's first line.
    std::vector<unsigned> auLines;
    while (xIni.GetNextIniTextLine())
        auLines.push_back(xIni.GetLineNumber());
    EXPECT_EQ(auLines, (std::vector<unsigned>{2, 3, 5}));
}

TEST_F(Tolva_IniFileTest, LinesSplitIntoIdentifiersValuesAndNumbers)
{
    ASSERT_TRUE(WriteIni("Lines.ini", "[L]\n"
                                      "  key = some value \n"
                                      "=novalue\n"
                                      "1.5, LOW, 0x8\n"
                                      "# only a comment\n"
                                      "7 8\n"
                                      "[Enumerations]\nLOW = 1\n"));
    Tolva_IniFile xIni("Lines.ini");
    ASSERT_NE(xIni.GetIniTextSection("L", false), nullptr);
    Tolva_String xIdentifier;
    Tolva_String xValue;
    ASSERT_TRUE(xIni.GetNextIniTextLine());
    EXPECT_TRUE(xIni.GetIdentifierAndValueOnLine(xIdentifier, xValue));
    EXPECT_STREQ(xIdentifier.c_str(), "key");
    EXPECT_STREQ(xValue.c_str(), "some value");
    ASSERT_TRUE(xIni.GetNextIniTextLine());
    EXPECT_FALSE(xIni.GetIdentifierAndValueOnLine(xIdentifier, xValue));

    ASSERT_TRUE(xIni.GetNextIniTextLine());
    std::vector<float> afValues;
    for (float fValue = 0.0f; xIni.GetNextOnLine(fValue);)
        afValues.push_back(fValue);
    // An enumeration name also serves as a float: LOW gives 1.0, and 0x8 gives 8.0.
    EXPECT_EQ(afValues, (std::vector<float>{1.5f, 1.0f, 8.0f}));
    // The comment line is skipped; values without commas end the line.
    EXPECT_EQ(IntsOnNextLine(xIni), (std::vector<int>{7}));
    EXPECT_FALSE(xIni.GetNextIniTextLine());

    Tolva_Collection_Vector<Tolva_String> xKeys;
    ASSERT_TRUE(xKeys.Reserve(8));
    // The count is 1 since "=novalue" has no name and the number lines have no '='. It works
    // although the lines have been read to the end, so listing does not depend on the line
    // position.
    EXPECT_EQ(xIni.ListIdentifiersInCurrentSection(xKeys), 1u);
    EXPECT_STREQ(xKeys[0].c_str(), "key");
}

TEST_F(Tolva_IniFileTest, VectorsAndMatricesReadUntilAPartFails)
{
    ASSERT_TRUE(WriteIni("Vec.ini", "full = 1, 2, 3\n"
                                    "two = 4;5\n"
                                    "bad = 6, x, 8\n"
                                    "quoted = \"0.5 1 1.5\"\n"
                                    "m = 1,2,3,4,5,6,7,8,9\n"
                                    "short = 1,2,3,4\n"));
    Tolva_IniFile xIni("Vec.ini");
    struct Case
    {
        char const* szKey;
        char cSeparator;
        bool bResult;
        Tolva_Vector_3 xExpected;
    };
    // Running out of parts is a success and a part that is no number is a failure: "4;5" sets two
    // components and returns true, "6, x, 8" sets one, stops at x and returns false. Components
    // not reached keep the -1 they start with.
    Case const axCases[] = {
        {"full", ',', true, {1, 2, 3}},
        {"two", ';', true, {4, 5, -1}},
        {"bad", ',', false, {6, -1, -1}},
        {"quoted", ' ', true, {0.5f, 1, 1.5f}},
        {"missing", ',', false, {-1, -1, -1}},
    };
    for (Case const& xCase : axCases)
    {
        SCOPED_TRACE(xCase.szKey);
        Tolva_Vector_3 xValue(-1, -1, -1);
        EXPECT_EQ(xIni.GetVectorInCurrentSection(xCase.szKey, xValue, xCase.cSeparator), xCase.bResult);
        EXPECT_EQ(xValue, xCase.xExpected);
    }

    Tolva_Matrix_3x3 xMatrix;
    EXPECT_TRUE(xIni.GetMatrixInCurrentSection("m", xMatrix));
    // The fourth value lands at (1, 0), so the text fills one row of three after another.
    EXPECT_EQ(xMatrix(1, 0), 4.0f);
    EXPECT_EQ(xMatrix(2, 2), 9.0f);
    Tolva_Matrix_3x3 xShort;
    EXPECT_TRUE(xIni.GetMatrixInCurrentSection("short", xShort));
    EXPECT_EQ(xShort(1, 0), 4.0f);
    EXPECT_EQ(xShort(1, 1), 1.0f);   // untouched identity
}

// Damaged text: each case is reported and loses nothing that can still be
// read; a section [Keep] after the damage stays intact.
TEST_F(Tolva_IniFileTest, DamagedTextIsReportedAndTheRestStillReads)
{
    // The leading newline ends whatever line the damage left open, so the header [Keep] starts on
    // a line of its own.
    std::string const szKeep = "\n[Keep]\nvalue = 42\n";
    std::string const szLongName(300, 'N');
    std::string szManyEnums = "[Enumerations]\n";
    // 130 names, E0 to E129, against room for 128: E127 still resolves to 127, while E128 and E129
    // are dropped, which gives the "2 enumerations beyond" in the report.
    for (int i = 0; i < 130; ++i)
        szManyEnums += "E" + std::to_string(i) + " = " + std::to_string(i) + "\n";
    struct Case
    {
        char const* szWhat;
        std::string szText;
        char const* szMessage;   // part of the console report; null for none
        // Null when the report and the [Keep] check are enough. An ASSERT inside leaves only the
        // lambda, so the loop still ends its capture of stdout.
        std::function<void(Tolva_IniFile&)> pfnCheck;
    };
    Case const axCases[] = {
        {"header without ]", "[Open\nlost = 1" + szKeep, "without ']'", nullptr},
        {"} without {", "}\n[A]\na = 1" + szKeep, "without an open '{'",
         [](Tolva_IniFile& xIni) {
             xIni.GetRootSection();
             ASSERT_NE(xIni.GetIniTextSection("A", false), nullptr);
             EXPECT_EQ(Int(xIni, "a"), 1);
         }},
        {"{ never closed", "[A]\n{\n[B]\n{\n[C]\n", "2 '{' not closed",
         [](Tolva_IniFile& xIni) {
             // This case has no [Keep], since behind two open braces it would become a child of B
             // and the search from the root would miss it.
             ASSERT_NE(xIni.GetIniTextSection("A", true), nullptr);
             ASSERT_NE(xIni.GetIniTextSection("B", true), nullptr);
             EXPECT_NE(xIni.GetIniTextSection("C", false), nullptr);
         }},
        {"{ before any section", "{\na = 1" + szKeep, "no section before it", nullptr},
        {"unknown enumeration", "[A]\nq = MEDIUM\n[Enumerations]\nLOW = 1" + szKeep, "unknown enumeration value \"MEDIUM\"",
         [](Tolva_IniFile& xIni) {
             xIni.GetRootSection();
             xIni.GetIniTextSection("A", false);
             EXPECT_EQ(Int(xIni, "q"), -999);
         }},
        {"long enumeration name", "[Enumerations]\n" + szLongName + " = 5\nOK = 6\n[A]\nq = OK\nr = " + szLongName + szKeep,
         "longer than 255",
         [](Tolva_IniFile& xIni) {
             xIni.GetRootSection();
             xIni.GetIniTextSection("A", false);
             // The 300-letter name is left out without harming the entry behind it: OK still gives
             // 6, while r finds no number.
             EXPECT_EQ(Int(xIni, "q"), 6);
             EXPECT_EQ(Int(xIni, "r"), -999);
         }},
        {"too many enumerations", szManyEnums + "[A]\nlast = E127\nover = E128" + szKeep, "2 enumerations beyond",
         [](Tolva_IniFile& xIni) {
             xIni.GetRootSection();
             xIni.GetIniTextSection("A", false);
             EXPECT_EQ(Int(xIni, "last"), 127);
             EXPECT_EQ(Int(xIni, "over"), -999);
         }},
        {"enumeration without a number", "[Enumerations]\nLOW = low\n= 3\nHIGH = 2\n[A]\nq = HIGH" + szKeep,
         "without a name or a number",
         [](Tolva_IniFile& xIni) {
             xIni.GetRootSection();
             xIni.GetIniTextSection("A", false);
             EXPECT_EQ(Int(xIni, "q"), 2);
         }},
        {"bytes of every kind", std::string("[A]\n\x01\x7F\xFF\xE9=\x80\n") + szKeep, nullptr, nullptr},
        {"a NUL inside", std::string("[A]\na = 1\n\0[Gone]\n", 19), nullptr,
         [](Tolva_IniFile& xIni) {
             // The text ends at the NUL, so [Gone] is not counted. The length 19 must be passed,
             // because the string constructor without it would stop at the NUL itself.
             EXPECT_EQ(xIni.GetNumberOfSections(), 1u);
             xIni.GetIniTextSection("A", false);
             EXPECT_EQ(Int(xIni, "a"), 1);
         }},
        {"a very long line", "[A]\nlong = " + std::string(10000, '7') + "\n" + std::string(3000, 'x') + szKeep, nullptr,
         [](Tolva_IniFile& xIni) {
             xIni.GetIniTextSection("A", false);
             EXPECT_EQ(String(xIni, "long").size(), 10000u);
             EXPECT_EQ(Int(xIni, "long"), 2147483647);
             ASSERT_TRUE(xIni.GetNextIniTextLine());
             // The seven characters of "long = " plus 10000 digits: GetLine hands out the line
             // uncut, whereas GetString on the line of 3000 letters below stops at 255.
             EXPECT_EQ(std::string(xIni.GetLine()).size(), 10007u);
             ASSERT_TRUE(xIni.GetNextIniTextLine());
             Tolva_String xLine;
             EXPECT_TRUE(xIni.GetString(xLine));
             EXPECT_EQ(xLine.GetLength(), 255u);
         }},
    };
    for (Case const& xCase : axCases)
    {
        SCOPED_TRACE(xCase.szWhat);
        ASSERT_TRUE(WriteIni("Damaged.ini", xCase.szText));
        Tolva_IniFile xIni("Damaged.ini");
        testing::internal::CaptureStdout();
        // Loading is asked for outright so that its report falls inside the capture; otherwise it
        // would wait for the first query.
        bool const bLoaded = xIni.LoadIniFile();
        if (xCase.pfnCheck)
            xCase.pfnCheck(xIni);
        // Ending the capture before the checks lets gtest print their failures to the console.
        std::string const szPrinted = testing::internal::GetCapturedStdout();
        EXPECT_TRUE(bLoaded);
        if (xCase.szMessage)
        {
            EXPECT_NE(szPrinted.find(xCase.szMessage), std::string::npos) << szPrinted;
            EXPECT_NE(szPrinted.find("damaged.ini\""), std::string::npos) << szPrinted;
        }
        else
        {
            EXPECT_EQ(szPrinted, "");
        }
        if (xCase.szText.find("[Keep]") != std::string::npos)
        {
            // pfnCheck may have left another section open, and the search for [Keep] must start
            // from the root.
            xIni.GetRootSection();
            ASSERT_NE(xIni.GetIniTextSection("Keep", false), nullptr);
            EXPECT_EQ(Int(xIni, "value"), 42);
        }
        // Deleting the file in between keeps one case from reading another's text.
        ::unlink((m_xRoots.Documents() + "/Damaged.ini").c_str());
    }
}

TEST_F(Tolva_IniFileTest, FilesThatCannotBeUsedFailWithoutRetrying)
{
    // A missing file is created empty and reads as an empty text.
    {
        Tolva_IniFile xIni("New/Fresh.ini");
        EXPECT_TRUE(xIni.LoadIniFile());
        EXPECT_EQ(xIni.GetNumberOfSections(), 0u);
        EXPECT_TRUE(ReadBack("new/fresh.ini").empty());
        EXPECT_FALSE(xIni.SetFilename("Other.ini"));
    }

    // A name that leaves the documents folder never reaches a file.
    Tolva_TestContentRoots::WriteFile(m_xRoots.Root() + "/home/secret.ini", Bytes{'a', '=', '1'});
    testing::internal::CaptureStdout();
    {
        Tolva_IniFile xIni("../secret.ini");
        int iValue = 0;
        EXPECT_FALSE(xIni.GetIntInCurrentSection("a", iValue));
        EXPECT_EQ(xIni.GetRootSection(), nullptr);
    }
    EXPECT_NE(testing::internal::GetCapturedStdout().find("not a name in the documents folder"), std::string::npos);

    // A folder where the file should be: failed, reported once, and no retry
    // even when the file becomes readable, until Reset.
    ::mkdir((m_xRoots.Documents() + "/Blocked.ini").c_str(), 0755);
    Tolva_IniFile xIni("Blocked.ini");
    testing::internal::CaptureStdout();
    EXPECT_FALSE(xIni.LoadIniFile());
    EXPECT_EQ(xIni.GetRootSection(), nullptr);
    EXPECT_TRUE(xIni.HasFailed());
    std::string const szPrinted = testing::internal::GetCapturedStdout();
    EXPECT_NE(szPrinted.find("Blocked.ini\": cannot be opened"), std::string::npos) << szPrinted;
    ::rmdir((m_xRoots.Documents() + "/Blocked.ini").c_str());
    ASSERT_TRUE(WriteIni("Blocked.ini", "a = 5\n"));
    // The file could be opened now, so the refusal comes from the remembered failure and not from
    // the disk.
    EXPECT_FALSE(xIni.LoadIniFile());
    xIni.Reset();
    EXPECT_FALSE(xIni.HasFailed());
    // Reset makes the name settable again, and the query after it loads the file without a
    // LoadIniFile call.
    EXPECT_TRUE(xIni.SetFilename("Blocked.ini"));
    EXPECT_EQ(Int(xIni, "a"), 5);
}

TEST_F(Tolva_IniFileTest, TextFromMemoryNeedsANameAndIsCopied)
{
    std::string szText = "[M]\nm = 8\n";
    Tolva_IniFile xNameless;
    testing::internal::CaptureStdout();
    EXPECT_FALSE(xNameless.LoadIniFileFromMemory(szText.data(), static_cast<unsigned>(szText.size())));
    EXPECT_NE(testing::internal::GetCapturedStdout().find("needs a file name"), std::string::npos);

    Tolva_IniFile xIni("Memory.ini");
    ASSERT_TRUE(xIni.LoadIniFileFromMemory(szText.data(), static_cast<unsigned>(szText.size())));
    // The buffer is overwritten in full; a reader that had kept the pointer would now see nothing
    // but '#' and find no section M.
    szText.assign(szText.size(), '#');
    ASSERT_NE(xIni.GetIniTextSection("M", false), nullptr);
    EXPECT_EQ(Int(xIni, "m"), 8);
    // Loaded from memory: the file on disk is neither read nor made.
    EXPECT_FALSE(Tolva_Apple_FileAccess::FileExists("Memory.ini", TOLVA_APPLE_OPEN_DOCUMENTS));
}

}  // namespace tolva_inifile_test
