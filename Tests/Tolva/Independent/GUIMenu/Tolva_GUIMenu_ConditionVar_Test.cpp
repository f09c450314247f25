// The menu console bindings against a live console: variable and command
// conditions with the comparison table, the name-hash compare, condition
// lists by logic, command lists, argument variables, the variable getters
// and the command-list records.
#include "Tests/Tolva/Independent/GUIMenu/Tolva_TestMenuRecords.h"
#include "Tests/Tolva/Independent/Interface/Tolva_CommandConsole_TestSupport.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_ConditionVar.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Menu_Page.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Root.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_System.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tolva_guimenu_conditionvar_test
{
using Tolva_TestMenuRecords::Bytes;

// What the test commands print and answer, and the arguments they were given.
std::wstring g_xPrint;
// PrintingCmd returns this whatever it prints, so a test can pair any output with success or
// failure.
bool g_bAnswer = true;
std::vector<std::string> g_xArguments;

// An empty g_xPrint makes no Printf call at all, which is how the tests get a silent command. A
// help call prints nothing either but still gives the answer.
bool PrintingCmd(bool bHelp)
{
    if (!bHelp && !g_xPrint.empty())
        Tolva_CommandConsole::Printf(L"%s", g_xPrint.c_str());
    return g_bAnswer;
}

// The answer depends on the log size after the new entry, so clearing g_xArguments makes the next
// call answer false again. A null argument is logged as "(null)" to keep it apart from an empty
// one.
bool ArgumentCmd(char const* szArgument, bool, bool)
{
    g_xArguments.emplace_back(szArgument ? szArgument : "(null)");
    return g_xArguments.size() != 1; // the first call answers false
}

// The console variables are bound to members of the test object, so a test can change a value
// either with a console line or by writing the member, and the conditions see the same storage.
class GUIMenuBindingsTest : public Tolva_CommandConsole_TestSupport::Fixture
{
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        // These globals outlive the test object. Entries left in g_xArguments by an earlier test
        // would change which call of ArgumentCmd answers false.
        g_xPrint.clear();
        g_bAnswer = true;
        g_xArguments.clear();
        Tolva_CommandConsole::AddCmd(L"Test.Print", &PrintingCmd);
        Tolva_CommandConsole::AddCmd(L"Test.Args", &ArgumentCmd);
        Tolva_CommandConsole::AddVar(L"Test.Int", &m_iInt);
        Tolva_CommandConsole::AddVar(L"Test.Float", &m_fFloat);
        Tolva_CommandConsole::AddVar(L"Test.Bool", &m_bBool);
        // 16 is the element count of m_awcText and has to follow the array if it is resized. The
        // getter test expects the same number back from GetStringBufferSize.
        Tolva_CommandConsole::AddVar(L"Test.Text", m_awcText, 16);
    }

    // Leaves m_xCommand without a name, so only the variable is evaluated. The comparison code is
    // passed on unchecked, which lets the table try codes outside the known range.
    static Tolva_GUIMenu_ConditionVar OnVariable(char const* szName, char const* szCompare, unsigned int uComparison)
    {
        Tolva_GUIMenu_ConditionVar xCondition;
        xCondition.m_xVariable.SetName(szName);
        xCondition.SetCompareText(szCompare);
        xCondition.m_uComparison = uComparison;
        return xCondition;
    }

    // The counterpart of OnVariable: here m_xVariable stays without a name and the printed text
    // takes the place of the variable's value.
    static Tolva_GUIMenu_ConditionVar OnCommand(char const* szName, char const* szCompare, unsigned int uComparison)
    {
        Tolva_GUIMenu_ConditionVar xCondition;
        xCondition.m_xCommand.SetName(szName);
        xCondition.SetCompareText(szCompare);
        xCondition.m_uComparison = uComparison;
        return xCondition;
    }

    int m_iInt = 0;
    float m_fFloat = 0.0f;
    bool m_bBool = false;
    // The getter test reads this initial text, "abc", before it sets a new one.
    wchar_t m_awcText[16] = L"abc";
};

TEST_F(GUIMenuBindingsTest, VariableConditionsFollowTheComparisonTable)
{
    struct Case
    {
        char const* szVariable;
        char const* szValue; // set through the console
        char const* szCompare;
        // The variable is on the left: 1 equal, 2 greater, 3 greater or equal, 4 less, 5 less or
        // equal, 6 not equal. For example 1 against 2 holds under 4, and 2 against 2 holds under 5
        // but not under 2. Codes outside 1 to 6 hold whatever the values are, as the rows with 0
        // and 9 show for -5 against 2.
        unsigned int uComparison;
        bool bMet;
    } const axCases[] = {
        {"Test.Int", "3", "3", 1, true},        {"Test.Int", "3", "2", 2, true},       {"Test.Int", "2", "2", 2, false},
        {"Test.Int", "2", "2", 3, true},        {"Test.Int", "1", "2", 4, true},       {"Test.Int", "2", "2", 5, true},
        {"Test.Int", "3", "2", 5, false},       {"Test.Int", "2", "2", 6, false},      {"Test.Int", "-5", "2", 0, true},
        {"Test.Int", "-5", "2", 9, true},       {"Test.Float", "0.5", "0.25", 2, true}, {"Test.Float", "0.5", "0.5", 1, true},
        {"Test.Float", "0.5", "1", 3, false},   {"Test.Bool", "1", "0", 2, true},      {"Test.Bool", "1", "1", 2, false},
        {"Test.Bool", "0", "0", 2, false},      {"Test.Bool", "0", "1", 4, true},      {"Test.Bool", "1", "true", 1, true},
        {"Test.Bool", "0", "false", 6, false},  {"Test.Bool", "0", "1", 5, true},      {"Test.Bool", "1", "0", 3, true},
        // Not comparable: a bool against a number that is not 0 or 1, a
        // float against a word, any string, an empty compare text.
        {"Test.Bool", "0", "2", 1, true},       {"Test.Float", "0.5", "page", 1, true}, {"Test.Text", "xyz", "xyz", 6, true},
        {"Test.Int", "4", "", 1, true},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(std::string(rxCase.szVariable) + "=" + rxCase.szValue + " vs " + rxCase.szCompare + " #" +
                     std::to_string(rxCase.uComparison));
        // Widens the characters one by one, which is enough for the plain ASCII in the table.
        // "Test.Int" and "3" become L"Test.Int 3", the console line that sets the variable.
        std::wstring const xLine = std::wstring(rxCase.szVariable, rxCase.szVariable + std::strlen(rxCase.szVariable)) + L" " +
                                   std::wstring(rxCase.szValue, rxCase.szValue + std::strlen(rxCase.szValue));
        // Asserted, because a refused line would leave the value of the previous row in place and
        // the comparison below would test the wrong number.
        ASSERT_TRUE(Tolva_CommandConsole::Execute(xLine.c_str()));
        Tolva_GUIMenu_ConditionVar const xCondition = OnVariable(rxCase.szVariable, rxCase.szCompare, rxCase.uComparison);
        // Starts false so that the check below proves the call wrote it. Rows that cannot be
        // compared must report success too.
        bool bSucceeded = false;
        EXPECT_EQ(xCondition.IsConditionMet(nullptr, &bSucceeded, true), rxCase.bMet);
        EXPECT_TRUE(bSucceeded);
    }
}

TEST_F(GUIMenuBindingsTest, IntVariableAgainstAPageNameComparesItsHash)
{
    // "OptionsPage" is not a number, so an int variable is compared with the hash of the text. The
    // hash is cast because the variable is a signed int.
    m_iInt = static_cast<int>(Tolva_GetHashID("OptionsPage"));
    EXPECT_TRUE(OnVariable("Test.Int", "OptionsPage", 1).IsConditionMet(nullptr, nullptr, true));
    EXPECT_FALSE(OnVariable("Test.Int", "MainPage", 1).IsConditionMet(nullptr, nullptr, true));
    EXPECT_TRUE(OnVariable("Test.Int", "MainPage", 6).IsConditionMet(nullptr, nullptr, true));
    // Not cached: the next value answers at once.
    Tolva_GUIMenu_ConditionVar const xOnPage = OnVariable("Test.Int", "OptionsPage", 1);
    EXPECT_TRUE(xOnPage.IsConditionMet(nullptr, nullptr, true));
    // Written straight to the member, without a console line that could announce the change. The
    // same condition object has just answered true, so it has to read the value again to answer
    // false.
    m_iInt = static_cast<int>(Tolva_GetHashID("MainPage"));
    EXPECT_FALSE(xOnPage.IsConditionMet(nullptr, nullptr, true));
}

TEST_F(GUIMenuBindingsTest, VariableConditionsFollowValueChangesAndLateRegistration)
{
    // One condition object serves the whole test on purpose. Whatever it remembers about the
    // variable has to survive registration, a change of type and removal; a new object for each
    // step would not exercise that.
    Tolva_GUIMenu_ConditionVar const xReady = OnVariable("Test.Late", "1", 1);
    // Not registered: holds; registered later (the repository changes): evaluates.
    EXPECT_TRUE(xReady.IsConditionMet(nullptr, nullptr, true));
    // Starts false, so the first evaluation after registration compares 0 with "1" and fails. That
    // tells a real comparison apart from the "not registered" answer, which is true.
    bool bLate = false;
    Tolva_CommandConsole::AddVar(L"Test.Late", &bLate);
    EXPECT_FALSE(xReady.IsConditionMet(nullptr, nullptr, true));
    bLate = true; // the cached answer is not kept past a change of value
    EXPECT_TRUE(xReady.IsConditionMet(nullptr, nullptr, true));
    // Re-registered under another type: compared by the new type.
    Tolva_CommandConsole::RemoveVar(L"Test.Late");
    // Zero again, for the same reason: only a comparison by the int type gives false here, while
    // an unresolved variable would hold.
    int iLate = 0;
    Tolva_CommandConsole::AddVar(L"Test.Late", &iLate);
    EXPECT_FALSE(xReady.IsConditionMet(nullptr, nullptr, true));
    iLate = 1;
    EXPECT_TRUE(xReady.IsConditionMet(nullptr, nullptr, true));
    // Shows that the condition goes back to holding once the name is gone, and also leaves the
    // console without a pointer to the local iLate when the test ends.
    Tolva_CommandConsole::RemoveVar(L"Test.Late");
    EXPECT_TRUE(xReady.IsConditionMet(nullptr, nullptr, true));
}

TEST_F(GUIMenuBindingsTest, CommandConditionsCompareWhatTheCommandPrints)
{
    struct Case
    {
        wchar_t const* wszPrint;
        bool bAnswer;
        char const* szCompare;
        unsigned int uComparison;
        // When true, a false answer fails the condition even if the output matches: "1" against
        // "1" is not met. When false, the output alone decides and the same row is met. A silent
        // command that answers true is met only when success is required, since its answer then
        // stands in for the missing output.
        bool bSuccessRequired;
        bool bMet;
        // Follows the command's own answer and not the comparison. The two rows where "1" is
        // printed with a false answer both report false here, although bMet differs between them.
        bool bSucceeded;
    } const axCases[] = {
        {L"3", true, "2", 2, true, true, true},     {L"3", true, "2", 2, false, true, true},
        {L"", true, "2", 2, true, true, true},      {L"", true, "2", 2, false, false, true},
        {L"1", true, "1", 1, true, true, true},     {L"0", true, "1", 1, true, false, true},
        {L"1", false, "1", 1, true, false, false},  {L"1", false, "1", 1, false, true, false},
        {L"2.5", true, "2.25", 2, true, true, true}, {L"no", true, "1", 1, false, false, true},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(testing::Message() << "prints '" << rxCase.wszPrint << "' answers " << rxCase.bAnswer << " vs " << rxCase.szCompare
                                        << " #" << rxCase.uComparison << " required " << rxCase.bSuccessRequired);
        // The command reads both globals when it runs, so they have to be set before the condition
        // is evaluated.
        g_xPrint = rxCase.wszPrint;
        g_bAnswer = rxCase.bAnswer;
        // Seeded with the opposite of the expected result, so a call that leaves the flag
        // untouched fails the check.
        bool bSucceeded = !rxCase.bSucceeded;
        EXPECT_EQ(OnCommand("Test.Print", rxCase.szCompare, rxCase.uComparison).IsConditionMet(nullptr, &bSucceeded, rxCase.bSuccessRequired),
                  rxCase.bMet);
        EXPECT_EQ(bSucceeded, rxCase.bSucceeded);
    }
    // A missing command fails like a command answering false.
    EXPECT_FALSE(OnCommand("Test.Missing", "1", 1).IsConditionMet(nullptr, nullptr, true));
    // Neither name: holds.
    EXPECT_TRUE(Tolva_GUIMenu_ConditionVar().IsConditionMet(nullptr, nullptr, false));
}

TEST_F(GUIMenuBindingsTest, SilentCommandIsNotComparedWithAnEarlierOutput)
{
    // Nothing to compare "5" with: false, and the output is kept.
    g_xPrint = L"5";
    EXPECT_FALSE(OnCommand("Test.Print", "word", 1).IsConditionMet(nullptr, nullptr, false));
    // If the "5" from the call above were carried over, the next condition would compare "5" with
    // "5" and hold. Each call builds a new condition, so such a leftover could only come from
    // state shared outside the object.
    g_xPrint.clear();
    EXPECT_FALSE(OnCommand("Test.Print", "5", 1).IsConditionMet(nullptr, nullptr, false));
}

TEST_F(GUIMenuBindingsTest, ConditionListsCombineByLogic)
{
    m_bBool = true;
    Tolva_GUIMenu_ConditionVar const xTrue = OnVariable("Test.Bool", "1", 1);
    Tolva_GUIMenu_ConditionVar const xFalse = OnVariable("Test.Bool", "0", 1);
    // On its own an unnamed condition holds. The logic 2 rows show that a list leaves it out
    // instead of counting it as true.
    Tolva_GUIMenu_ConditionVar const xUnnamed;
    struct Case
    {
        // 0 needs every condition and 1 needs at least one. 2 is an exclusive or over the list:
        // three true conditions give true, two give false. With {xTrue, xUnnamed} the result is
        // true, where counting the unnamed one as true would give false. An unknown logic such as
        // 7 holds even with a failing condition, and so does an empty list under 0.
        unsigned int uLogic;
        std::vector<Tolva_GUIMenu_ConditionVar> xConditions;
        bool bMet;
    } const axCases[] = {
        {0, {xTrue, xTrue}, true},          {0, {xTrue, xFalse}, false},        {1, {xFalse, xTrue}, true},
        {1, {xFalse, xFalse}, false},       {2, {xTrue, xTrue, xTrue}, true},   {2, {xTrue, xTrue}, false},
        {2, {xTrue, xUnnamed}, true},       {2, {xFalse, xUnnamed}, false},     {7, {xFalse}, true},
        {0, {}, true},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(testing::Message() << "logic " << rxCase.uLogic << ", " << rxCase.xConditions.size() << " conditions");
        Tolva_GUIMenu_ConditionVarManager xList;
        xList.m_uLogic = rxCase.uLogic;
        xList.m_axConditions = rxCase.xConditions;
        EXPECT_EQ(xList.IsConditionMet(), rxCase.bMet);
        // The flag overrides the result of every logic, including the empty list that would
        // otherwise hold.
        xList.m_bBlocked = true;
        EXPECT_FALSE(xList.IsConditionMet());
        // Copies keep their own blocked flag.
        Tolva_GUIMenu_ConditionVarManager xCopy;
        // xList is still blocked at this point. The copy takes over the logic and the conditions,
        // but its own flag stays clear, so it answers as the list did before blocking.
        xCopy.Copy(xList);
        EXPECT_EQ(xCopy.IsConditionMet(), rxCase.bMet);
    }
    // The neighbours' defaults answer from the bindings.
    Tolva_GUIMenu_ConditionVarManager xList;
    xList.m_axConditions = {xFalse};
    // Expects false, so a default that simply answers true would not pass.
    EXPECT_FALSE(Tolva_GUIMenu_Binding_Neighbours::Get().pfnIsConditionMet(xList));
}

TEST_F(GUIMenuBindingsTest, CommandListsRunEveryCommandWithTheirArguments)
{
    // The argument comes from the caller's text if there is one, otherwise from the command's own
    // argument or its argument variable, and is otherwise empty.
    Tolva_GUIMenu_ConsoleCmdManager xList;
    xList.m_axCommands.resize(3);
    for (Tolva_GUIMenu_ConsoleCmd& rxCommand : xList.m_axCommands)
        rxCommand.SetName("Test.Args");
    xList.m_axCommands[1].m_xArgument = "own";
    xList.m_axCommands[2].m_bHasArgumentVariable = true;
    xList.m_axCommands[2].m_xArgumentVariable.SetName("Test.Float");
    m_fFloat = 1.5f;
    // With no caller text each command falls back on its own source. The first has none and
    // receives an empty string, not null; the third receives the variable's text with six
    // decimals, so 1.5 becomes "1.500000".
    xList.Execute(nullptr, nullptr); // the first answers false; the rest still run
    EXPECT_EQ(g_xArguments, (std::vector<std::string>{"", "own", "1.500000"}));
    // Clearing also makes the first of the next three calls answer false, so the second run again
    // has to go on past a failure.
    g_xArguments.clear();
    // The caller's "7" replaces the own argument of the second command and the variable of the
    // third.
    xList.Execute("7", nullptr);
    EXPECT_EQ(g_xArguments, (std::vector<std::string>{"7", "7", "7"}));

    // A kept command is found again when the command list changes.
    Tolva_GUIMenu_ConsoleCmd const& rxCommand = xList.m_axCommands[1];
    // The log already holds three entries, so this call makes it four and ArgumentCmd answers
    // true. A false result below can then only mean that the command was not found.
    EXPECT_TRUE(rxCommand.Execute(nullptr, nullptr));
    Tolva_CommandConsole::RemoveCmd(L"Test.Args");
    EXPECT_FALSE(rxCommand.Execute(nullptr, nullptr));
    Tolva_CommandConsole::AddCmd(L"Test.Args", &ArgumentCmd);
    EXPECT_TRUE(rxCommand.Execute(nullptr, nullptr));
    // Three entries from the run with "7", one before the removal and one after the command is
    // added again. The call in between must not reach ArgumentCmd.
    EXPECT_EQ(g_xArguments.size(), 5u);
}

std::vector<std::string> g_xNarrowLines;
// Passed on as a plain function pointer, which cannot carry a destination, so the lines go to a
// global. The text arrives narrow although the command printed it wide.
void RecordLine(char const* szText) { g_xNarrowLines.emplace_back(szText ? szText : "(null)"); }

TEST_F(GUIMenuBindingsTest, CommandOutputReachesTheCallerAndReadsAsAFloat)
{
    Tolva_GUIMenu_ConsoleCmd xCommand;
    xCommand.SetName("Test.Print");
    g_xPrint = L"0.75";
    g_xNarrowLines.clear();
    // Goes through the default neighbour function, so this covers the path other menu code takes
    // as well as the command itself.
    EXPECT_TRUE(Tolva_GUIMenu_Binding_Neighbours::Get().pfnExecute(xCommand, nullptr, &RecordLine));
    EXPECT_EQ(g_xNarrowLines, std::vector<std::string>{"0.75"});
    float fValue = 0.0f;
    EXPECT_TRUE(xCommand.ExecuteAndGetFloatOutput(fValue));
    // An exact comparison is fine because 0.75 has an exact binary representation.
    EXPECT_EQ(fValue, 0.75f);
    // Not a number, or a false answer: false and the value unchanged.
    g_xPrint = L"full";
    EXPECT_FALSE(xCommand.ExecuteAndGetFloatOutput(fValue));
    g_xPrint = L"0.5";
    // "0.5" would parse, so only the false answer can be the reason for the refusal that follows.
    g_bAnswer = false;
    EXPECT_FALSE(xCommand.ExecuteAndGetFloatOutput(fValue));
    // One check covers both refusals: the value still comes from the successful read of "0.75".
    EXPECT_EQ(fValue, 0.75f);
}

TEST_F(GUIMenuBindingsTest, VariableGettersGiveNeutralValuesOnAnotherType)
{
    m_iInt = 12;
    m_fFloat = 2.5f;
    m_bBool = true;
    // xMissing has a name that is not registered, while xUnbound never gets a name. The getters
    // tell them apart: the first returns false, the second true.
    Tolva_GUIMenu_ConsoleVar xInt, xFloat, xBool, xText, xMissing, xUnbound;
    xInt.SetName("Test.Int");
    xFloat.SetName("Test.Float");
    xBool.SetName("Test.Bool");
    xText.SetName("Test.Text");
    xMissing.SetName("Test.Missing");
    // The start values are deliberately not neutral, so a getter that returns true without writing
    // anything is noticed.
    bool bValue = true;
    int iValue = 1;
    float fValue = 1.0f;
    // The return value tells whether the variable could be read, not whether its type matched. The
    // int 12 read as a bool gives false, the neutral value, and is not converted to true.
    EXPECT_TRUE(xInt.GetBoolValue(bValue));
    EXPECT_FALSE(bValue);
    EXPECT_TRUE(xInt.GetFloatValue(fValue));
    EXPECT_EQ(fValue, 0.0f);
    EXPECT_TRUE(xInt.GetIntValue(iValue));
    EXPECT_EQ(iValue, 12);
    // iValue holds 12 from the call before, so the 0 shows that the string variable's getter wrote
    // it.
    EXPECT_TRUE(xText.GetIntValue(iValue));
    EXPECT_EQ(iValue, 0);
    EXPECT_FALSE(xMissing.GetFloatValue(fValue));
    EXPECT_TRUE(xUnbound.GetBoolValue(bValue));

    struct Case
    {
        Tolva_GUIMenu_ConsoleVar const* pxVar;
        char const* szText;
        // The debug text is the name and the value, with bools written "True" where the value
        // string has "true". A string variable gives only its name. A missing and an unnamed
        // variable share the same error text.
        char const* szDebug;
        // Zero for everything but the string variable, which reports the 16 it was registered
        // with.
        unsigned int uStringSize;
    } const axCases[] = {
        {&xInt, "12", "Test.Int 12", 0},           {&xFloat, "2.500000", "Test.Float 2.500000", 0},
        {&xBool, "true", "Test.Bool True", 0},     {&xText, "abc", "Test.Text", 16},
        {&xMissing, "", "(Console Var Error)", 0}, {&xUnbound, "", "(Console Var Error)", 0},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szDebug);
        // Pre-filled so that the empty result expected for the missing and unnamed variables
        // proves the buffer was cleared.
        char acText[32] = "junk";
        rxCase.pxVar->GetValueAsString(acText, sizeof acText);
        EXPECT_STREQ(acText, rxCase.szText);
        EXPECT_EQ(rxCase.pxVar->BuildDebugStr(), rxCase.szDebug);
        EXPECT_EQ(rxCase.pxVar->GetStringBufferSize(), rxCase.uStringSize);
    }
    wchar_t awcText[3] = L"zz";
    // The 2 counts characters without the terminator: "abc" is cut to "ab" and the zero goes into
    // the third element. A buffer therefore needs one element more than the number passed.
    xText.GetStringValue(awcText, 2);
    EXPECT_STREQ(awcText, L"ab");
    // A variable that is not a string clears the buffer, so the "ab" from the call above must not
    // remain.
    xInt.GetStringValue(awcText, 2);
    EXPECT_STREQ(awcText, L"");

    // Setters go through the repository and its bounds.
    xInt.SetIntValue(40);
    xBool.SetBoolValue(false);
    xText.SetStringValue(L"new");
    // Setting an unregistered name has no effect to look for; the checks below show that the
    // registered variables keep what they were given.
    xMissing.SetIntValue(3);
    EXPECT_EQ(m_iInt, 40);
    EXPECT_FALSE(m_bBool);
    EXPECT_STREQ(m_awcText, L"new");
}

TEST(GUIMenuBindingRecords, VariableNoneIsWrittenAsNoNameAndSizesMatchTheBytes)
{
    // The names with a leading space are spellings of "none" in different case, and both have to
    // come back as an empty name.
    for (char const* szName : {"", "A.B", "Menu.Ready", " *none* ", " *None* "})
    {
        SCOPED_TRACE(szName);
        Tolva_GUIMenu_ConsoleVar xVar;
        xVar.SetName(szName);
        Bytes const xBytes = Tolva_TestMenuRecords::Written([&](Tolva_Chunk_Stream& rxOut) { xVar.WriteToChunkStream(rxOut); });
        // The announced size has to match the written bytes exactly, for an empty name as well.
        EXPECT_EQ(xVar.GetChunkSize(), xBytes.size());
        Tolva_Chunk_Memory_Stream xIn(xBytes.data(), static_cast<unsigned int>(xBytes.size()));
        Tolva_RecordReader xReader(xIn);
        Tolva_GUIMenu_ConsoleVar xRead;
        ASSERT_TRUE(xRead.ReadFromChunkStream(xReader));
        // The leading space is what marks a "none" spelling here, so an ordinary name added to the
        // list must not begin with one.
        EXPECT_EQ(xRead.m_xName, szName[0] == ' ' ? "" : szName);
    }
}

TEST(GUIMenuBindingRecords, CommandListsReadSingleAndCountedForms)
{
    using Tolva_TestMenuRecords::Command;
    struct Case
    {
        char const* szName;
        // The single form is one bare command record. The counted form puts a version and a count
        // in front, so the reader has to be told which one to expect.
        bool bSingle;
        Bytes xBytes;
        bool bRead;
        // Commands read before a failure stay in the list: "second cut" is refused and still
        // leaves one. A wrong version or a count larger than the remaining bytes leaves none.
        unsigned int uCommands;
    } const axCases[] = {
        {"single", true, Tolva_TestMenuRecords::Written([](Tolva_Chunk_Stream& rxOut) { Command(rxOut, "Menu.Go"); }), true, 1},
        {"counted", false, Tolva_TestMenuRecords::Written([](Tolva_Chunk_Stream& rxOut) {
             rxOut << 0u << 2u;
             Command(rxOut, "Menu.Go");
             Command(rxOut, "Menu.Back");
         }),
         true, 2},
        {"second cut", false, Tolva_TestMenuRecords::Written([](Tolva_Chunk_Stream& rxOut) {
             // The count promises two commands. The first is whole, and the data ends inside the
             // second.
             rxOut << 0u << 2u;
             Command(rxOut, "Menu.Go");
             rxOut << 2u << 0u << 0u;
         }),
         false, 1},
        {"unknown version", false, Tolva_TestMenuRecords::Written([](Tolva_Chunk_Stream& rxOut) { rxOut << 1u << 0u; }), false, 0},
        {"count past bytes", false, Tolva_TestMenuRecords::Written([](Tolva_Chunk_Stream& rxOut) { rxOut << 0u << 0x10000000u << 0u; }),
         false, 0},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        Tolva_Chunk_Memory_Stream xIn(rxCase.xBytes.data(), static_cast<unsigned int>(rxCase.xBytes.size()));
        Tolva_RecordReader xReader(xIn);
        Tolva_GUIMenu_ConsoleCmdManager xList;
        EXPECT_EQ(xList.ReadFromChunkStream(xReader, rxCase.bSingle), rxCase.bRead);
        // Asserted before the element access below, which would be out of range on a shorter list.
        ASSERT_EQ(xList.m_axCommands.size(), rxCase.uCommands);
        if (rxCase.uCommands)
            EXPECT_EQ(xList.m_axCommands[0].m_uNameHash, Tolva_GetHashID("Menu.Go"));
    }
}

// Old objects (records 24 to 30) show while their visibility command prints "1"
// (printing nothing or "0" hides them).
TEST_F(GUIMenuBindingsTest, OldVisibilityCommandHidesTheObjectUnlessItPrintsOne)
{
    // Registered before the records are read and evaluated; from then on g_xPrint decides what the
    // visibility command prints.
    Tolva_CommandConsole::AddCmd(L"Menu.Show", &PrintingCmd);
    // The two ends of the range of old record versions.
    for (unsigned int r : {24u, 30u})
    {
        SCOPED_TRACE(r);
        Bytes const xBytes = Tolva_TestMenuRecords::CommonRecord(r);
        Tolva_Chunk_Memory_Stream xIn(xBytes.data(), static_cast<unsigned int>(xBytes.size()));
        Tolva_RecordReader xReader(xIn);
        Tolva_GUIMenu_Root xObject(1001);
        ASSERT_TRUE(xObject.ReadFromChunkStream(xReader, nullptr, 0));
        // "1" comes back after "0" so that the flag has to be cleared again and not just set. The
        // last entry is a silent command, which must hide the object even though the evaluation
        // before it printed "1".
        for (wchar_t const* wszPrint : {L"1", L"0", L"1", L""})
        {
            g_xPrint = wszPrint;
            xObject.UpdateHiddenByConditionVar(false);
            EXPECT_EQ(xObject.GetFlag(Tolva_GUIMenu_Root::kuFlagHiddenByCondition), g_xPrint != L"1") << "prints '" << wszPrint << "'";
        }
    }
}
// The menu step updates the pages in its list: an open page hides while its
// display conditions fail and shows again when they hold; a page that is
// only loaded is not updated, so its conditions are not applied.
TEST_F(GUIMenuBindingsTest, TheMenuStepAppliesTheDisplayConditionsOfOpenPagesOnly)
{
    Tolva_GUIMenu_System::Reset();
    // Plain pointers for the checks below; they do not own the pages once the registry has taken
    // them.
    Tolva_GUIMenu_Menu_Page* apxPages[2] = {};
    for (char const* szName : {"OpenConditional", "LoadedConditional"})
    {
        auto* pxPage = new Tolva_GUIMenu_Menu_Page;
        pxPage->SetName(szName);
        pxPage->SetID(Tolva_GetHashID(szName));
        pxPage->GetDisplayConditions().m_axConditions = {OnVariable("Test.Bool", "1", 1)};
        // The registry owns the pages from here.
        ASSERT_TRUE(Tolva_GUIMenu_System::AddToMenuList(pxPage));
        // Fills the first free slot, so index 0 is the page that gets opened and index 1 the one
        // that stays loaded.
        apxPages[apxPages[0] ? 1 : 0] = pxPage;
    }
    // The condition holds when the page is opened, so the first pass starts from a visible page.
    m_bBool = true;
    ASSERT_TRUE(Tolva_GUIMenu_System::OpenMenuPage(apxPages[0]->GetPageID(), true, false));
    for (bool bReady : {true, false, true, false})
    {
        m_bBool = bReady;
        Tolva_GUIMenu_System::Update(false);
        // Both pages have the same condition, so a false value would give 2 if loaded pages were
        // updated as well. The expected 1 is the open page alone.
        EXPECT_EQ(Tolva_GUIMenu_System::CountPagesHiddenByConditions(), bReady ? 0u : 1u) << bReady;
        EXPECT_EQ(apxPages[0]->GetFlag(Tolva_GUIMenu_Root::kuFlagHiddenByCondition), !bReady);
        EXPECT_FALSE(apxPages[1]->GetFlag(Tolva_GUIMenu_Root::kuFlagHiddenByCondition));
    }
    // Keeps these two pages from being present in the menu system when a later test runs.
    Tolva_GUIMenu_System::Reset();
}
} // namespace tolva_guimenu_conditionvar_test
