/*
 * Captures standard output around print calls and compares it with the exact text expected.
 * Formatted lines lose their trailing blanks while raw ones keep them, and each line ends in one
 * newline. Neither test starts a console, so the lines must come out without that step.
 */
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <gtest/gtest.h>

#include <string>

namespace tolva_commandconsole_test
{

// Every printed line reaches the terminal, inside the console's life or not.
TEST(Tolva_CommandConsole, PrintfFormatsWithTheEngineFormatter)
{
    testing::internal::CaptureStdout();
    Tolva_CommandConsole::Printf(L"%S loaded in %d ms  \t", "Misc\\Shared.tlx", 12);
    Tolva_CommandConsole::Printf("Variable '%s' is read-only.", "RCon.Password");
    Tolva_CommandConsole::Printf("caf\xE9 %ls", L"\u4E2D");
    Tolva_CommandConsole::PrintRaw(L"raw  ");
    EXPECT_EQ("Misc\\Shared.tlx loaded in 12 ms\n"
              "Variable 'RCon.Password' is read-only.\n"
              "caf\xC3\xA9 ?\n"   // the narrow line cannot hold U+4E2D
              "raw  \n",
              testing::internal::GetCapturedStdout());
}

TEST(Tolva_CommandConsole, LongLinesAreCutAt255Characters)
{
    std::string const xLong(400, 'x');
    testing::internal::CaptureStdout();
    // Of 400 characters 255 are printed; the other 145 are dropped, not carried to a second line,
    // for wide and narrow formats alike.
    Tolva_CommandConsole::Printf(L"%S", xLong.c_str());
    Tolva_CommandConsole::Printf("%s", xLong.c_str());
    std::string const xLine = std::string(255, 'x') + "\n";
    EXPECT_EQ(xLine + xLine, testing::internal::GetCapturedStdout());
}

}  // namespace tolva_commandconsole_test
