// The headless host's terminal: console lines from standard input, console
// output on standard output.
#include "Tests/Tolva/Independent/Interface/Tolva_CommandConsole_TestSupport.h"
#include "Tolva/Apple/Interface/Tolva_Apple_ConsoleTerminal.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole_VarRepository.h"

#include <gtest/gtest.h>

#include <string>
#include <unistd.h>
#include <vector>

namespace tolva_apple_consoleterminal_test
{

using Tolva_CommandConsole_TestSupport::TakeLines;
typedef std::vector<std::wstring> Lines;

class Tolva_Apple_ConsoleTerminalTest : public Tolva_CommandConsole_TestSupport::Fixture
{
protected:
    // The terminal's input and restriction class are static. Both are put back before the base
    // fixture ends, so a test that raised the class cannot pass its rights on.
    void TearDown() override
    {
        Tolva_Apple_ConsoleTerminal::Close();
        Tolva_Apple_ConsoleTerminal::SetRestrictionClass(uTOLVA_CONSOLE_CLASS_TYPED);
        Fixture::TearDown();
    }

    // Goes straight to the line assembly, with no descriptor open. The length is passed, so the
    // bytes need no terminator.
    static void Feed(std::string const& xBytes)
    {
        Tolva_Apple_ConsoleTerminal::FeedBytes(xBytes.data(), static_cast<unsigned int>(xBytes.size()));
    }
};

TEST_F(Tolva_Apple_ConsoleTerminalTest, CompleteLinesRunAsTypedLines)
{
    Feed("ListCmds zz\r\n");
    // The echo comes first, marked with "> ", and the carriage return is gone from it.
    EXPECT_EQ((Lines{L"> ListCmds zz", L"Available console commands:", L"    [none found matching specified prefix]"}),
              TakeLines());

    // Lines arrive in pieces; UTF-8 becomes wide text.
    Feed("RCon.Passw");
    EXPECT_TRUE(TakeLines().empty());
    Feed("ord caf\xC3\xA9\nRCon.Password\n");
    // The two bytes C3 A9 become the single character U+00E9.
    EXPECT_EQ(std::wstring(L"caf\u00E9"), Tolva_CommandConsole_VarRepository::GetUnicodeStringValue("RCon.Password"));
    // The value is masked in the echo and hidden when the variable is asked for, so a password
    // typed here does not reach the output.
    EXPECT_EQ((Lines{L"> RCon.Password ********", L"> RCon.Password", L"RCon.Password: (hidden)"}), TakeLines());

    // Typed-line rights only.
    Feed("FontScale 2\n");
    EXPECT_EQ((Lines{L"> FontScale 2", L"Invalid command or variable 'FontScale'."}), TakeLines());

    // The last line of the input counts without its newline; empty lines do nothing.
    Feed("\n\nListVars zz");
    EXPECT_TRUE(TakeLines().empty());
    Tolva_Apple_ConsoleTerminal::FlushLine();
    EXPECT_EQ((Lines{L"> ListVars zz", L"Available variables:", L"    [none found matching specified prefix]"}),
              TakeLines());
}

// With the host's development class the terminal's lines reach and list
// the names registered hidden from a player's console.
TEST_F(Tolva_Apple_ConsoleTerminalTest, TheDevelopmentClassReachesEveryName)
{
    EXPECT_EQ(uTOLVA_CONSOLE_CLASS_TYPED, Tolva_Apple_ConsoleTerminal::GetRestrictionClass());
    Tolva_Apple_ConsoleTerminal::SetRestrictionClass(uTOLVA_CONSOLE_CLASS_DEVELOPMENT);
    Feed("ListCmds TextB\nTextBorder 12\nTextBorder 400\n");
    // A value in range is set without a reply, so 12 leaves just its echo, while 400 is over the
    // limit of 300 and gets a message.
    EXPECT_EQ((Lines{L"> ListCmds TextB", L"Available console commands:", L"    TextBorder", L"> TextBorder 12",
                     L"> TextBorder 400", L"value must be between 0.0 and 300.0"}),
              TakeLines());
    Tolva_Apple_ConsoleTerminal::SetRestrictionClass(uTOLVA_CONSOLE_CLASS_TYPED);
    // The same line worked a moment ago; with the typed class the name is reported as unknown, not
    // as forbidden.
    Feed("TextBorder 12\n");
    EXPECT_EQ((Lines{L"> TextBorder 12", L"Invalid command or variable 'TextBorder'."}), TakeLines());
}

TEST_F(Tolva_Apple_ConsoleTerminalTest, OverlongLinesAreRefusedWithAMessage)
{
    // 127 characters is the longest line accepted, and one more is refused.
    std::string const xName127(127, 'n');
    Feed(xName127 + "\n");
    EXPECT_EQ((Lines{L"> " + std::wstring(127, L'n'), L"Invalid command or variable '" + std::wstring(127, L'n') + L"'."}),
              TakeLines());
    // A refused line gives one message however long it is: the rest of the 5000 characters is
    // thrown away up to the newline, and the next line runs normally.
    Feed(std::string(128, 'n') + "\n" + std::string(5000, 'x') + "\nListVars zz\n");
    EXPECT_EQ((Lines{L"Console line too long (at most 127 characters): ignored.",
                     L"Console line too long (at most 127 characters): ignored.", L"> ListVars zz", L"Available variables:",
                     L"    [none found matching specified prefix]"}),
              TakeLines());
}

TEST_F(Tolva_Apple_ConsoleTerminalTest, PollReadsOnlyWhatIsWaitingAndStopsAtTheEnd)
{
    int aiPipe[2];
    ASSERT_EQ(0, pipe(aiPipe));
    Tolva_Apple_ConsoleTerminal::Open(aiPipe[0]);
    Tolva_Apple_ConsoleTerminal::Poll();   // nothing written yet: returns at once
    EXPECT_TRUE(Tolva_Apple_ConsoleTerminal::IsOpen());
    EXPECT_TRUE(TakeLines().empty());

    std::string const xInput = "ListVars zz\nListCmds zz";
    ASSERT_EQ(static_cast<ssize_t>(xInput.size()), write(aiPipe[1], xInput.data(), xInput.size()));
    Tolva_Apple_ConsoleTerminal::Poll();
    // Three lines are the echo, the heading and the "none found" line of ListVars. ListCmds has
    // been read but is held back for lack of a newline.
    EXPECT_EQ(3u, TakeLines().size());   // the first line; the second waits for its end
    // Closing the write end is what gives the reader an end of input. The next Poll then runs the
    // held line and closes the terminal.
    close(aiPipe[1]);
    Tolva_Apple_ConsoleTerminal::Poll();
    EXPECT_EQ(3u, TakeLines().size());
    EXPECT_FALSE(Tolva_Apple_ConsoleTerminal::IsOpen());
    close(aiPipe[0]);

    // A descriptor that is not open is left alone.
    Tolva_Apple_ConsoleTerminal::Open(aiPipe[0]);
    EXPECT_FALSE(Tolva_Apple_ConsoleTerminal::IsOpen());
}

TEST(Tolva_Apple_ConsoleTerminal, OutputIsUTF8WithControlCharactersMasked)
{
    testing::internal::CaptureStdout();
    // Escape and bell each become '?', so the colour sequence prints as plain text and does not
    // act on the terminal. Tab is kept, the accented letter becomes two bytes and a newline is
    // added.
    Tolva_CommandConsole::Platform_Print(L"caf\u00E9 \x1B[31mred\x07\tend");
    EXPECT_EQ("caf\xC3\xA9 ?[31mred?\tend\n", testing::internal::GetCapturedStdout());
}

// Uses a plain TEST because the fixture would provide a console.
TEST(Tolva_Apple_ConsoleTerminal, LinesWaitForTheConsole)
{
    int aiPipe[2];
    ASSERT_EQ(0, pipe(aiPipe));
    ASSERT_EQ(5, write(aiPipe[1], "Help\n", 5));
    Tolva_Apple_ConsoleTerminal::Open(aiPipe[0]);
    Tolva_Apple_ConsoleTerminal::Poll();   // no console yet: nothing is read
    char acByte = 0;
    // Getting the 'H' back shows that Poll left the input in the pipe, where it stays until a
    // console can run it.
    EXPECT_EQ(1, read(aiPipe[0], &acByte, 1));
    EXPECT_EQ('H', acByte);
    // The terminal lets go of the descriptor before it is closed, so it does not keep a stale
    // number after the test.
    Tolva_Apple_ConsoleTerminal::Close();
    close(aiPipe[0]);
    close(aiPipe[1]);
}

}  // namespace tolva_apple_consoleterminal_test
