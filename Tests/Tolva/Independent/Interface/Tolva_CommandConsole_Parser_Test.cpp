// Console lines: grammar, dispatch, argument conversion, built-in commands,
// menu execution with output capture, history and completion.
#include "Tests/Tolva/Independent/Interface/Tolva_CommandConsole_TestSupport.h"
#include "Tolva/Independent/Core/Tolva_PrintfToBfr.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole_CmdList.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole_Restrictions.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole_VarRepository.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdarg>
#include <string>
#include <vector>

namespace tolva_commandconsole_parser_test
{

using Tolva_CommandConsole_TestSupport::TakeLines;
typedef std::vector<std::wstring> Lines;

// What the test commands were last called with.
std::wstring g_xLastCall;

// Formats the call into one line of text, so a test can compare the value and both flags in a
// single check. Later calls overwrite earlier ones: only the last call is kept.
void Record(wchar_t const* wszFormat, ...)
{
    wchar_t awcCall[256];
    va_list args;
    va_start(args, wszFormat);
    Tolva_PrintfToBfr(awcCall, wszFormat, args, 256, true);
    va_end(args);
    // The assignment copies the text, since awcCall ends with this function.
    g_xLastCall = awcCall;
}

// The test commands share this pattern: the converted value, then whether the argument was
// missing, then whether help was asked for. "Test.Int 5" gives "int 5 0 0", and "Test.Int" alone
// gives "int 0 1 0".
bool Cmd_Int(int iValue, bool bNoArgument, bool bHelp)
{
    Record(L"int %d %d %d", iValue, bNoArgument, bHelp);
    return true;
}
// Unlike its neighbours it returns its argument, so a test can make a command answer false and
// tell that apart from a line that did not run.
bool Cmd_Bool(bool bValue, bool bNoArgument, bool bHelp)
{
    Record(L"bool %d %d %d", bValue, bNoArgument, bHelp);
    return bValue;
}
bool Cmd_Float(float fValue, bool bNoArgument, bool bHelp)
{
    Record(L"float %.2f %d %d", static_cast<double>(fValue), bNoArgument, bHelp);
    return true;
}
// The quotes in the record make leading, trailing and doubled blanks visible in a comparison.
bool Cmd_Text(wchar_t const* wszText, bool bNoArgument, bool bHelp)
{
    Record(L"text '%s' %d %d", wszText, bNoArgument, bHelp);
    return true;
}
// Takes narrow text, so a wide line has to be converted on the way. A character that does not fit
// arrives as '?'.
bool Cmd_Narrow(char const* szText, bool bNoArgument, bool bHelp)
{
    Record(L"narrow '%S' %d %d", szText, bNoArgument, bHelp);
    return true;
}
bool Cmd_Code(bool bHelp)
{
    Record(L"code %d", bHelp);
    return true;
}
// Answers a question the way menus read it.
bool Cmd_IsReady(bool bHelp)
{
    // The answer is the printed text "1", not the return value, which is true in either case.
    Tolva_CommandConsole::Printf(bHelp ? L"Checks whether it is ready." : L"1");
    return true;
}

class Tolva_CommandConsole_LinesTest : public Tolva_CommandConsole_TestSupport::Fixture
{
protected:
    // The flag goes on to the base fixture and decides whether a default panel exists. Without one
    // the font scale reads as 0, so tests of display settings use the derived class below.
    explicit Tolva_CommandConsole_LinesTest(bool bDefaultIO = false) : Fixture(bDefaultIO) {}

    void SetUp() override
    {
        Fixture::SetUp();
        g_xLastCall.clear();
        // The variables are bound to these members by address, so the members get their starting
        // values before the registration.
        m_iVar = 0;
        m_bReadOnly = false;
        {
            // Entries registered while this object lives may be used from typed lines. Past the
            // closing brace the default flags apply again, which is what keeps Test.Code and
            // Test.IsReady hidden from them.
            Tolva_CommandConsole_Restrictions xTyped(uTOLVA_CONSOLE_RESTRICT_TYPED);
            Tolva_CommandConsole::AddCmd(L"Test.Int", &Cmd_Int);
            Tolva_CommandConsole::AddCmd(L"Test.Bool", &Cmd_Bool);
            Tolva_CommandConsole::AddCmd(L"Test.Float", &Cmd_Float);
            Tolva_CommandConsole::AddCmd(L"Test.Text", &Cmd_Text);
            Tolva_CommandConsole::AddCmd(L"Test.Narrow", &Cmd_Narrow);
            // AddVar returns the variable, so the help text can be set in the same statement.
            // Test.RO gets no help text, and the help test relies on that.
            Tolva_CommandConsole::AddVar(L"Test.Var", &m_iVar, 0, 10)->SetHelpText("A test value.");
            Tolva_CommandConsole::AddVar(L"Test.RO", &m_bReadOnly)->m_bReadOnly = true;
        }
        Tolva_CommandConsole::AddCmd(L"Test.Code", &Cmd_Code);   // default flags: not typed
        Tolva_CommandConsole::AddCmd(L"Test.IsReady", &Cmd_IsReady);
    }

    // Sends the characters one by one through the key callback, the way a keyboard would, so
    // editing, echo and history take part. Calling Execute directly passes these by.
    static void Type(wchar_t const* wszLine)
    {
        for (; *wszLine; ++wszLine)
            Tolva_CommandConsole::KeyPressedCallback(*wszLine);
    }
    static void TypeLine(wchar_t const* wszLine)
    {
        Type(wszLine);
        Tolva_CommandConsole::KeyPressedCallback(Tolva_CommandConsole::kKEY_ENTER);
    }
    static std::wstring InputLine()
    {
        // Either output of GetInputBfrInfo may be null when it is not wanted. The return value is
        // a copy, so it stays as it was when later keys change the buffer.
        wchar_t const* wszInput = nullptr;
        Tolva_CommandConsole::GetInputBfrInfo(&wszInput, nullptr);
        return wszInput;
    }

    int m_iVar;
    bool m_bReadOnly;
};

// The same with a default panel behind the console.
class Tolva_CommandConsole_LinesWithPanelTest : public Tolva_CommandConsole_LinesTest
{
protected:
    Tolva_CommandConsole_LinesWithPanelTest() : Tolva_CommandConsole_LinesTest(true) {}
};

// One line with everything it should cause. m_bResult is what Execute itself returns, which is
// true even when the argument was bad or the value refused, as long as the name was found.
struct LineCase
{
    std::wstring m_xLine;
    bool m_bResult;
    wchar_t const* m_wszCall;   // null: no test command ran
    Lines m_xOutput;
};

TEST_F(Tolva_CommandConsole_LinesTest, TypedLinesAreParsedAndDispatched)
{
    // 127 characters is the longest name that still gets looked up and reported. The case with 128
    // is dropped without a message.
    std::wstring const xName127(127, L'n');
    // The cases run in order and share m_iVar: "Test.Var 7" must come before the query that prints
    // 7, and the refused 11 must leave it alone. Numbers may be signed hexadecimal: -0x1F is -(16
    // + 15) = -31.
    LineCase const axCases[] = {
        {L"Test.Int 5", true, L"int 5 0 0", {}},
        {L" \t Test.Int \t  5  ", true, L"int 5 0 0", {}},
        {L"test.int -0x1F", true, L"int -31 0 0", {}},
        {L"Test.Int", true, L"int 0 1 0", {}},
        {L"Test.Int 12abc", true, nullptr, {L"Test.Int: ERROR: Invalid parameter (requires an integer)."}},
        {L"Test.Bool", true, L"bool 0 1 0", {}},
        {L"Test.Bool maybe", true, nullptr, {L"Test.Bool: ERROR: Invalid parameter (requires a boolean)."}},
        {L"Test.Bool 10", true, nullptr, {L"Test.Bool: ERROR: Invalid parameter (requires a boolean)."}},
        {L"Test.Float .5f", true, L"float 0.50 0 0", {}},
        {L"Test.Float 1e3", true, nullptr, {L"Test.Float: ERROR: Invalid parameter (requires a floating-point number)."}},
        {L"Test.Text two  words ", true, L"text 'two  words' 0 0", {}},
        {L"Test.Text \"unbalanced", true, L"text '\"unbalanced' 0 0", {}},
        {L"Test.Text", true, L"text '' 1 0", {}},
        {L"Test.Narrow caf\u00E9 \u4E2D", true, L"narrow 'caf\u00E9 ?' 0 0", {}},
        {L"Test.Var 7", true, nullptr, {}},
        {L"Test.Var", true, nullptr, {L"Test.Var: 7"}},
        {L"Test.Var 11", true, nullptr,
         {L"Could not set integer variable 'Test.Var' because value specified was outside permitted range.",
          L"Allowed range of Test.Var: [0,10]"}},
        {L"Test.RO 1", true, nullptr, {L"Variable 'Test.RO' is read-only."}},
        // Not for typed lines, unknown, or nothing to run.
        {L"Test.Code", false, nullptr, {L"Invalid command or variable 'Test.Code'."}},
        {L"FontScale 2", false, nullptr, {L"Invalid command or variable 'FontScale'."}},
        {L"No.Such.Name 1", false, nullptr, {L"Invalid command or variable 'No.Such.Name'."}},
        {L"", false, nullptr, {}},
        {L" \t ", false, nullptr, {}},
        {L"\\\\comment", false, nullptr, {}},
        {L"\\a", false, nullptr, {L"Invalid command or variable '\\a'."}},
        {L"\v", false, nullptr, {L"Syntax error: command \"\v\" found."}},
        {std::wstring(128, L'n'), false, nullptr, {}},
        {xName127, false, nullptr, {L"Invalid command or variable '" + xName127 + L"'."}},
    };
    for (LineCase const& xCase : axCases)
    {
        SCOPED_TRACE(testing::Message() << "line [" << xCase.m_xLine << "]");
        // Without this, a case in which no command runs would still see the record of the case
        // before it.
        g_xLastCall.clear();
        // The class decides what a line may reach. With the typed class, names registered with the
        // default flags are reported as invalid, just like unknown ones.
        EXPECT_EQ(xCase.m_bResult, Tolva_CommandConsole::Execute(xCase.m_xLine.c_str(), nullptr, nullptr,
                                                                 uTOLVA_CONSOLE_CLASS_TYPED));
        // A null expectation turns into an empty string, which matches the record cleared above
        // only if no test command ran.
        EXPECT_EQ(std::wstring(xCase.m_wszCall ? xCase.m_wszCall : L""), g_xLastCall);
        EXPECT_EQ(xCase.m_xOutput, TakeLines());
    }
    // The value set by "Test.Var 7" is still there, so the 11 outside [0,10] was refused and not
    // clamped to 10.
    EXPECT_EQ(7, m_iVar);
}

TEST_F(Tolva_CommandConsole_LinesTest, ResultFlagCarriesTheCommandsAnswer)
{
    // Starts as the opposite of the first expected answer, so the check fails if Execute does not
    // write the flag.
    bool bResult = true;
    EXPECT_TRUE(Tolva_CommandConsole::Execute(L"Test.Bool 0", &bResult));
    EXPECT_FALSE(bResult);
    EXPECT_TRUE(Tolva_CommandConsole::Execute(L"Test.Bool true", &bResult));
    EXPECT_TRUE(bResult);
    // Lines from the program itself (class -1) may use every entry.
    EXPECT_TRUE(Tolva_CommandConsole::Execute(L"Test.Code", &bResult));
    EXPECT_EQ(L"code 0", g_xLastCall);
    // The line was understood, so Execute returns true. Only the flag tells that 11 was outside
    // the range.
    EXPECT_TRUE(Tolva_CommandConsole::Execute(L"Test.Var 11", &bResult));
    EXPECT_FALSE(bResult);   // refused value
    bResult = false;
    EXPECT_TRUE(Tolva_CommandConsole::Execute(L"Test.Var", &bResult));
    EXPECT_TRUE(bResult);
}

// A global, because the output function is passed as a bare function and has no object to write
// to.
std::vector<std::wstring> g_xCaptured;
void Capture(wchar_t const* wszText)
{
    g_xCaptured.emplace_back(wszText);
}
// Prints while a line's output is being captured. That text must go to the console and not back
// into this function, or it would call itself without end.
void CaptureAndComment(wchar_t const* wszText)
{
    g_xCaptured.emplace_back(wszText);
    Tolva_CommandConsole::Printf(L"seen: %s", wszText);
}

TEST_F(Tolva_CommandConsole_LinesWithPanelTest, OutputFunctionsReceiveWhatALinePrints)
{
    g_xCaptured.clear();
    // A menu condition: the answer arrives as text, nothing reaches the console.
    bool bResult = false;
    // The command is found first and passed as a node, so no line is parsed and the argument
    // arrives as separate narrow text.
    EXPECT_TRUE(Tolva_CommandConsole::ExecuteGUIMenuCommand(Tolva_CommandConsole_CmdList::Find(L"Test.IsReady"), "",
                                                            &bResult, &Capture));
    EXPECT_TRUE(bResult);
    EXPECT_EQ(Lines{L"1"}, g_xCaptured);
    EXPECT_TRUE(TakeLines().empty());
    // Find returns null for an unknown name, and passing that on is answered with false.
    EXPECT_FALSE(Tolva_CommandConsole::ExecuteGUIMenuCommand(nullptr, "", &bResult, &Capture));

    // Menus run code-only commands with narrow text; "10" is a narrow true.
    EXPECT_TRUE(Tolva_CommandConsole::ExecuteGUIMenuCommand(Tolva_CommandConsole_CmdList::Find(L"FontScale"), "2",
                                                            &bResult, &Capture));
    EXPECT_TRUE(bResult);
    EXPECT_FLOAT_EQ(2.0f, Tolva_CommandConsole::GetFontScale());
    Tolva_CommandConsole::SetFontScale(1.0f);   // wider text would split the lines below
    // The same "10" is refused by the typed line "Test.Bool 10" in the table above. Narrow and
    // wide text follow different rules for booleans.
    EXPECT_TRUE(Tolva_CommandConsole::ExecuteGUIMenuCommand(Tolva_CommandConsole_CmdList::Find(L"Test.Bool"), "10",
                                                            &bResult, &Capture));
    EXPECT_TRUE(bResult);

    // What the output function prints itself reaches the console; the
    // previous (absent) override is back afterwards. No "Invalid" message
    // with an output function installed.
    g_xCaptured.clear();
    // 12 is outside [0,10], so the refusal and the allowed range are printed: two captured lines.
    // The unknown name on the next line adds none, which is why the count stays at 2.
    EXPECT_TRUE(Tolva_CommandConsole::Execute(L"Test.Var 12", nullptr, &CaptureAndComment));
    EXPECT_FALSE(Tolva_CommandConsole::Execute(L"Nothing", nullptr, &CaptureAndComment, uTOLVA_CONSOLE_CLASS_TYPED));
    EXPECT_EQ(2u, g_xCaptured.size());
    EXPECT_EQ((Lines{L"seen: Could not set integer variable 'Test.Var' because value specified was outside permitted range.",
                     L"seen: Allowed range of Test.Var: [0,10]"}),
              TakeLines());
    // Printed without "seen:", so the output function was in force only while the lines ran.
    Tolva_CommandConsole::Printf(L"after");
    EXPECT_EQ(Lines{L"after"}, TakeLines());
}

TEST_F(Tolva_CommandConsole_LinesTest, HelpDescribesTheConsoleCommandsAndVariables)
{
    EXPECT_TRUE(Tolva_CommandConsole::Execute(L"Help", nullptr, nullptr, uTOLVA_CONSOLE_CLASS_TYPED));
    Lines const xHelp = TakeLines();
    // An ASSERT, because the checks below index up to xHelp[10], the last of the 11 lines.
    ASSERT_EQ(11u, xHelp.size());
    EXPECT_EQ(L"How to use the console:", xHelp[0]);
    EXPECT_EQ(L"    Type '<var name> <value>' to set the value of a variable.", xHelp[10]);

    // A command's own help, whatever its flags.
    EXPECT_TRUE(Tolva_CommandConsole::Execute(L"? Test.Int", nullptr, nullptr, uTOLVA_CONSOLE_CLASS_TYPED));
    // Only the help flag is set. The name after "?" selects the command and is not handed to it as
    // its argument.
    EXPECT_EQ(L"int 0 0 1", g_xLastCall);
    // A typed line cannot run FontScale, yet it may ask for its help.
    EXPECT_TRUE(Tolva_CommandConsole::Execute(L"help FontScale", nullptr, nullptr, uTOLVA_CONSOLE_CLASS_TYPED));
    EXPECT_EQ((Lines{L"FontScale <float size>", L"    changes the console font scale. Must be between 0.1 and 10.0."}),
              TakeLines());

    Tolva_CommandConsole::Execute(L"Help Test.Var", nullptr, nullptr, uTOLVA_CONSOLE_CLASS_TYPED);
    Tolva_CommandConsole::Execute(L"Help Test.RO", nullptr, nullptr, uTOLVA_CONSOLE_CLASS_TYPED);
    // Starts true, so the false below has to come from the failed lookup.
    bool bResult = true;
    Tolva_CommandConsole::Execute(L"Help Missing", &bResult, nullptr, uTOLVA_CONSOLE_CLASS_TYPED);
    EXPECT_FALSE(bResult);
    // Output of the three help lines together: Test.Var shows its text and range, Test.RO has no
    // text and reports that it is read-only, and the unknown name gets a message of its own.
    EXPECT_EQ((Lines{L"A test value.", L"Allowed range of Test.Var: [0,10]", L"no help available for var Test.RO",
                     L"var is read-only", L"Command 'Missing' not found."}),
              TakeLines());
}

TEST_F(Tolva_CommandConsole_LinesTest, ListsShowOnlyWhatTypedLinesMayUse)
{
    // The prefix ignores case. Test.Code and Test.IsReady match it too but are left out, because
    // they were registered with the default flags.
    Tolva_CommandConsole::Execute(L"ListCmds test.", nullptr, nullptr, uTOLVA_CONSOLE_CLASS_TYPED);
    EXPECT_EQ((Lines{L"Available console commands:", L"    Test.Bool", L"    Test.Float", L"    Test.Int", L"    Test.Narrow",
                     L"    Test.Text"}),
              TakeLines());
    Tolva_CommandConsole::Execute(L"ListVars zz", nullptr, nullptr, uTOLVA_CONSOLE_CLASS_TYPED);
    EXPECT_EQ((Lines{L"Available variables:", L"    [none found matching specified prefix]"}), TakeLines());

    // Variables exist, but none may be typed.
    Tolva_CommandConsole::RemoveVar(L"", true);
    int iCodeOnly = 0;
    Tolva_CommandConsole::AddVar(L"Code.Only", &iCodeOnly, 0, 1);
    // Two kinds of "none" are told apart. While a hidden variable exists the heading is printed
    // first; once the repository is really empty, only the single message appears.
    Tolva_CommandConsole::Execute(L"ListVars", nullptr, nullptr, uTOLVA_CONSOLE_CLASS_TYPED);
    EXPECT_EQ((Lines{L"Available variables:", L"No variables available."}), TakeLines());
    Tolva_CommandConsole::RemoveVar(L"Code.Only");
    Tolva_CommandConsole::Execute(L"ListVars", nullptr, nullptr, uTOLVA_CONSOLE_CLASS_TYPED);
    EXPECT_EQ((Lines{L"No variables available."}), TakeLines());

    Tolva_CommandConsole::Execute(L"ListCmds", nullptr, nullptr, uTOLVA_CONSOLE_CLASS_TYPED);
    Lines const xAll = TakeLines();
    // The whole list depends on the built-in commands, so the test picks one that typed lines may
    // use and one that they may not.
    EXPECT_NE(xAll.end(), std::find(xAll.begin(), xAll.end(), L"    RCon"));
    EXPECT_EQ(xAll.end(), std::find(xAll.begin(), xAll.end(), L"    FontScale"));
}

// A developer's line reaches what the systems register with the default
// flags (hidden from typed lines), and its listings show them; the same
// names stay hidden from, and unlisted for, a typed line. A password is
// masked whoever reads it.
TEST_F(Tolva_CommandConsole_LinesTest, TheDevelopmentClassReachesAndListsEveryName)
{
    // Also makes room for the registration of RCon.Password below. The console brings a variable
    // of that name itself, and a second one would be refused as a clash.
    Tolva_CommandConsole::RemoveVar(L"", true);
    int iSystem = 3;
    Tolva_CommandConsole::AddVar(L"System.Value", &iSystem, 0, 10);
    wchar_t awcPassword[16] = L"hunter2";
    {
        Tolva_CommandConsole_Restrictions xTyped(uTOLVA_CONSOLE_RESTRICT_TYPED);
        Tolva_CommandConsole::AddVar(L"RCon.Password", awcPassword, 16);
    }
    // Set on the registered variable, since this one was added by the test. The flag is what turns
    // the printed value into "(hidden)".
    Tolva_CommandConsole_VarRepository::Find(L"RCon.Password")->m_bSecret = true;
    unsigned int const uDev = uTOLVA_CONSOLE_CLASS_DEVELOPMENT;

    // The cases run in order: the development line that sets System.Value to 7 comes before the
    // one that reads it back.
    struct Case
    {
        wchar_t const* wszLine;
        unsigned int uClass;
        Lines xExpected;
    } const axCases[] = {
        {L"ListVars", uTOLVA_CONSOLE_CLASS_TYPED, {L"Available variables:", L"    RCon.Password"}},
        {L"System.Value", uTOLVA_CONSOLE_CLASS_TYPED, {L"Invalid command or variable 'System.Value'."}},
        {L"ListVars", uDev, {L"Available variables:", L"    RCon.Password", L"    System.Value"}},
        {L"ListVars sys", uDev, {L"Available variables:", L"    System.Value"}},
        {L"System.Value 7", uDev, {}},
        {L"System.Value", uDev, {L"System.Value: 7"}},
        {L"RCon.Password", uDev, {L"RCon.Password: (hidden)"}},
        {L"Test.Code", uTOLVA_CONSOLE_CLASS_TYPED, {L"Invalid command or variable 'Test.Code'."}},
        {L"Test.Code", uDev, {}},
        {L"ListCmds FontS", uDev, {L"Available console commands:", L"    FontScale"}},
        {L"ListCmds FontS", uTOLVA_CONSOLE_CLASS_TYPED,
         {L"Available console commands:", L"    [none found matching specified prefix]"}},
    };
    for (Case const& c : axCases)
    {
        // The result is not checked, because some of these lines are meant to be refused. The
        // printed lines tell the cases apart.
        Tolva_CommandConsole::Execute(c.wszLine, nullptr, nullptr, c.uClass);
        EXPECT_EQ(c.xExpected, TakeLines()) << c.wszLine << " in class " << c.uClass;
    }
    // The variable writes straight to iSystem. Only the development line could change it, as the
    // typed class does not find the name.
    EXPECT_EQ(7, iSystem);
    // The record was empty after SetUp, so this call comes from the development line: the typed
    // "Test.Code" before it was refused.
    EXPECT_EQ(L"code 0", g_xLastCall);

    // Outside a line (a menu running the listing) a typed line's rights apply.
    Tolva_CommandConsole::ExecuteGUIMenuCommand(Tolva_CommandConsole_CmdList::Find(L"ListVars"), "", nullptr, nullptr);
    EXPECT_EQ((Lines{L"Available variables:", L"    RCon.Password"}), TakeLines());
    // Both variables point to locals of this test, so they are taken out before those locals end.
    Tolva_CommandConsole::RemoveVar(L"System.Value");
    Tolva_CommandConsole::RemoveVar(L"RCon.Password");
}

TEST_F(Tolva_CommandConsole_LinesWithPanelTest, DisplayCommandsCheckTheirRanges)
{
    struct DisplayCase
    {
        wchar_t const* m_wszLine;
        bool m_bResult;
        Lines m_xOutput;
    };
    // The order matters here too: the first case reads the scale before a later one changes it.
    // The border of 3.25 is printed with one decimal, hence "3.2".
    DisplayCase const axCases[] = {
        {L"FontScale", true, {L"    current font scale is 1.00."}},
        {L"FontScale 0.05", false, {L"value must be between 0.10 and 10.00."}},
        {L"FontScale 0.5", true, {}},
        {L"TextBorder", true, {L"cur border is 3.2."}},
        {L"TextBorder 300.5", false, {L"value must be between 0.0 and 300.0"}},
        {L"TextBorder 0", true, {}},
        {L"SetFont", true, {L"sets font handle. out-of-range values will cause default font to be used"}},
        {L"SetFont -1", false, {}},
        {L"SetFont 3", false, {}},   // not a loaded font
        {L"SetFont 0", true, {}},
    };
    for (DisplayCase const& xCase : axCases)
    {
        SCOPED_TRACE(testing::Message() << std::wstring(xCase.m_wszLine));
        // Set to the opposite of what is expected, so a command whose answer never reaches the
        // flag fails the check.
        bool bResult = !xCase.m_bResult;
        EXPECT_TRUE(Tolva_CommandConsole::Execute(xCase.m_wszLine, &bResult));
        EXPECT_EQ(xCase.m_bResult, bResult);
        EXPECT_EQ(xCase.m_xOutput, TakeLines());
    }
    // Left by "FontScale 0.5". The refused 0.05 and the font commands after it did not change the
    // scale.
    EXPECT_FLOAT_EQ(0.5f, Tolva_CommandConsole::GetFontScale());
    // The upper limit belongs to the range: 10 itself is accepted.
    EXPECT_TRUE(Tolva_CommandConsole::Execute(L"FontScale 10"));
    EXPECT_FLOAT_EQ(10.0f, Tolva_CommandConsole::GetFontScale());
}

TEST_F(Tolva_CommandConsole_LinesTest, HistoryKeepsTheNewestEightLines)
{
    // Nine lines for eight places, so "Test.Int 1" drops out and the oldest one kept is "Test.Int
    // 2".
    for (int i = 1; i <= 9; ++i)
        TypeLine((L"Test.Int " + std::to_wstring(i)).c_str());
    EXPECT_EQ(L"", InputLine());
    EXPECT_EQ(L"int 9 0 0", g_xLastCall);

    std::vector<std::wstring> xShown;
    // One step more than there are entries. The ninth step goes past the oldest line and leaves
    // browsing, which shows an empty line.
    for (int i = 0; i < 9; ++i)
    {
        Tolva_CommandConsole::KeyPressedCallback(Tolva_CommandConsole::kKEY_UP);
        xShown.push_back(InputLine());
    }
    EXPECT_EQ((Lines{L"Test.Int 9", L"Test.Int 8", L"Test.Int 7", L"Test.Int 6", L"Test.Int 5", L"Test.Int 4",
                     L"Test.Int 3", L"Test.Int 2", L""}),
              xShown);

    // Down from not browsing shows the oldest, then newer ones.
    Tolva_CommandConsole::KeyPressedCallback(Tolva_CommandConsole::kKEY_DOWN);
    EXPECT_EQ(L"Test.Int 2", InputLine());
    Tolva_CommandConsole::KeyPressedCallback(Tolva_CommandConsole::kKEY_DOWN);
    EXPECT_EQ(L"Test.Int 3", InputLine());
    unsigned int uCursor = 0;
    Tolva_CommandConsole::GetInputBfrInfo(nullptr, &uCursor);
    // "Test.Int 3" has 10 characters: a recalled line puts the cursor at its end, ready for more
    // typing.
    EXPECT_EQ(10u, uCursor);
    Tolva_CommandConsole::KeyPressedCallback(Tolva_CommandConsole::kKEY_ESCAPE);
    EXPECT_EQ(L"", InputLine());

    // Typed lines are echoed.
    TakeLines();
    TypeLine(L"Test.Var 3");
    // Setting a value prints nothing, so the echo is the only line.
    EXPECT_EQ(Lines{L"> Test.Var 3"}, TakeLines());
}

TEST_F(Tolva_CommandConsole_LinesTest, TabCompletesToTheNextDotThenCyclesNames)
{
    {
        Tolva_CommandConsole_Restrictions xTyped(uTOLVA_CONSOLE_RESTRICT_TYPED);
        // Cmd_Code merely fills the callback here. The test uses the names and never runs them.
        Tolva_CommandConsole::AddCmd(L"Cutscene.Play", &Cmd_Code);
        Tolva_CommandConsole::AddCmd(L"Cutscene.Skip", &Cmd_Code);
    }
    Tolva_CommandConsole::AddCmd(L"Cutscene.Hidden", &Cmd_Code);   // not offered to typed lines
    auto Tab = [] { Tolva_CommandConsole::KeyPressedCallback(Tolva_CommandConsole::kKEY_TAB); };

    Type(L"cut");
    // The names still differ after the dot, so the first Tab goes only as far as "Cutscene", in
    // the spelling of the registered name.
    Tab();
    EXPECT_EQ(L"Cutscene", InputLine());
    Type(L".");
    Tab();
    // With the dot typed, Tab offers whole names with a blank behind them, ready for an argument.
    // Cutscene.Hidden would sort before Cutscene.Play, so its absence shows here.
    EXPECT_EQ(L"Cutscene.Play ", InputLine());
    Tab();
    EXPECT_EQ(L"Cutscene.Skip ", InputLine());
    Tab();
    EXPECT_EQ(L"Cutscene.Play ", InputLine());
    Tolva_CommandConsole::CompleteInputLine(true);   // backwards wraps to the last
    EXPECT_EQ(L"Cutscene.Skip ", InputLine());
    unsigned int uCursor = 0;
    Tolva_CommandConsole::GetInputBfrInfo(nullptr, &uCursor);
    // "Cutscene.Skip" has 13 characters, and the blank makes 14: the cursor stands behind the
    // blank.
    EXPECT_EQ(14u, uCursor);

    // Commands and variables complete together, in name order.
    Tolva_CommandConsole::KeyPressedCallback(Tolva_CommandConsole::kKEY_ESCAPE);
    Type(L"test.");
    // Seven names and then the first again, which shows the wrap. Test.RO is offered although it
    // cannot be set, while Test.Code and Test.IsReady are missing.
    for (wchar_t const* wszExpected : {L"Test.Bool ", L"Test.Float ", L"Test.Int ", L"Test.Narrow ", L"Test.RO ",
                                       L"Test.Text ", L"Test.Var ", L"Test.Bool "})
    {
        Tab();
        EXPECT_EQ(wszExpected, InputLine());
    }

    // Nothing matches: the line stays.
    Tolva_CommandConsole::KeyPressedCallback(Tolva_CommandConsole::kKEY_ESCAPE);
    Type(L"zz");
    Tab();
    EXPECT_EQ(L"zz", InputLine());
    Tolva_CommandConsole::KeyPressedCallback(Tolva_CommandConsole::kKEY_ESCAPE);
    // An empty line gives Tab nothing to complete, so it does not start cycling through all names.
    Tab();
    EXPECT_EQ(L"", InputLine());
}

TEST_F(Tolva_CommandConsole_LinesTest, SecretValuesAreNeverShown)
{
    TypeLine(L"RCon.Password hunter2");
    TypeLine(L"RCon.Password");
    // The echo keeps the name and masks only the value, with a mask that is not as long as the
    // value. Setting it prints nothing more, so there are three lines.
    EXPECT_EQ((Lines{L"> RCon.Password ********", L"> RCon.Password", L"RCon.Password: (hidden)"}), TakeLines());
    // Only the display is masked: the program still reads the real value.
    EXPECT_EQ(std::wstring(L"hunter2"), Tolva_CommandConsole_VarRepository::GetUnicodeStringValue("RCon.Password"));
    // The line that set it is not in the history; the one that asked is.
    Tolva_CommandConsole::KeyPressedCallback(Tolva_CommandConsole::kKEY_UP);
    EXPECT_EQ(L"RCon.Password", InputLine());
    Tolva_CommandConsole::KeyPressedCallback(Tolva_CommandConsole::kKEY_UP);
    // The second step up is already past the oldest entry, so the line that set the value was not
    // stored.
    EXPECT_EQ(L"", InputLine());
}

}  // namespace tolva_commandconsole_parser_test
