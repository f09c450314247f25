// tamber4 on the sample level driven by console lines on standard input: with
// the host's --dev-console the lines reach what the systems register (their
// variables listed, one set and read back, their commands run), without it
// they have a player's rights; a password is never printed either way.
#include "Tests/Program/Tolva_Program_Tamber4Lines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <strings.h>
#include <thread>
#include <vector>

namespace Tolva_Program_Console_Test_Local
{
constexpr char const* kszLines = "ListVars\\n"
                                 "Visibility.XRayMode\\n"
                                 "Visibility.XRayMode 1\\n"
                                 "Visibility.XRayMode\\n"
                                 "ListCmds\\n"
                                 "RCon.Password swordfish\\n"
                                 "RCon.Password\\n"
                                 "Sample.Attractors 19411\\n";

struct ConsoleRun
{
    std::vector<std::string> axLines;
    int iStatus = -1;

    bool Has(std::string const& szLine) const { return std::find(axLines.begin(), axLines.end(), szLine) != axLines.end(); }
    // The names listed after the echo of a listing line, up to the next
    // line's echo (a line another thread printed meanwhile is passed over).
    std::vector<std::string> Listed(std::string const& szEcho) const
    {
        std::vector<std::string> axNames;
        auto it = std::find(axLines.begin(), axLines.end(), szEcho);
        if (it == axLines.end())
            return axNames;
        for (++it; it != axLines.end() && it->rfind("> ", 0) != 0; ++it)
            if (it->rfind("    ", 0) == 0)
                axNames.push_back(it->substr(4));
        return axNames;
    }
};

// The lines are read once the level has loaded (after frame 7), so no loading
// line falls between a line and its answer.
ConsoleRun RunWithLines(char const* pszHome, std::string const& szExtra)
{
    std::string const szCommand = std::string("printf '") + kszLines + "' | LC_ALL=C '" + TOLVA_TAMBER4_PROGRAM +
                                  "' --content '" + TOLVA_TAMBER4_CONTENT + "' --home '" + TOLVA_TAMBER4_CONTENT + "/../" +
                                  pszHome + "' --frames 10 --console-from 7 " + szExtra + " -- 'level=Samples\\sample_level.tlx' 2>&1";
    ConsoleRun xRun;
    FILE* const pxPipe = popen(szCommand.c_str(), "r");
    if (!pxPipe)
        return xRun;
    std::string szLine;
    while (Tolva_Program_Tamber4Lines::ReadLine(pxPipe, szLine))
        xRun.axLines.push_back(szLine);
    xRun.iStatus = pclose(pxPipe);
    Tolva_Program_Tamber4Lines::ReportFailedRun(xRun.iStatus, xRun.axLines);
    return xRun;
}

class Tolva_Program_Console : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        std::thread xPlayer([] { s_xPlayer = RunWithLines("program-test-console-player", ""); });
        s_xDeveloper = RunWithLines("program-test-console-dev", "--dev-console");
        xPlayer.join();
    }
    static inline ConsoleRun s_xDeveloper;
    static inline ConsoleRun s_xPlayer;
};

TEST_F(Tolva_Program_Console, ADevelopersLinesReachTheSystemsVariablesAndCommands)
{
    ConsoleRun const& x = s_xDeveloper;
    EXPECT_EQ(x.iStatus, 0);
    ASSERT_TRUE(x.Has("tamber4: ran 10 frames"));
    std::vector<std::string> const axVars = x.Listed("> ListVars");
    EXPECT_GT(axVars.size(), 20u) << "the systems' variables";
    for (char const* szName : {"Visibility.XRayMode", "RCon.Password"})
        EXPECT_NE(std::find(axVars.begin(), axVars.end(), szName), axVars.end()) << szName;
    // The lobby's names are registered at start-up, without a lobby.
    std::vector<std::string> const axLobbyCommands = x.Listed("> ListCmds");
    EXPECT_NE(std::find(axLobbyCommands.begin(), axLobbyCommands.end(), "Network.Lobby.IsHost"), axLobbyCommands.end());
    EXPECT_NE(std::find(axVars.begin(), axVars.end(), "Network.Lobby.LocalPlayerReady"), axVars.end());
    EXPECT_TRUE(std::is_sorted(axVars.begin(), axVars.end(), [](std::string const& a, std::string const& b) {
        return strcasecmp(a.c_str(), b.c_str()) < 0;
    }));
    // Read, set, read back.
    auto const itFirst = std::find(x.axLines.begin(), x.axLines.end(), "> Visibility.XRayMode");
    ASSERT_NE(itFirst, x.axLines.end());
    ASSERT_NE(itFirst + 1, x.axLines.end());
    EXPECT_EQ(itFirst[1], "Visibility.XRayMode: false");
    auto const itSet = std::find(itFirst + 1, x.axLines.end(), "> Visibility.XRayMode 1");
    ASSERT_NE(itSet, x.axLines.end());
    ASSERT_GE(x.axLines.end() - itSet, 3);
    EXPECT_EQ(itSet[1], "> Visibility.XRayMode");
    EXPECT_EQ(itSet[2], "Visibility.XRayMode: true");
    EXPECT_GT(x.Listed("> ListCmds").size(), 20u) << "the systems' commands";
    for (std::string const& szLine : x.axLines)
        EXPECT_EQ(szLine.find("Invalid command or variable"), std::string::npos) << szLine;
    // The vaulter by the low wall finds its vault and lands on the floor past
    // the wall's far face.
    auto const itVault = std::find(x.axLines.begin(), x.axLines.end(), "> Sample.Attractors 19411");
    ASSERT_NE(itVault, x.axLines.end());
    auto const itAnswer = std::find_if(itVault + 1, x.axLines.end(),
                                       [](std::string const& sz) { return sz.rfind("Sample.Attractors: ", 0) == 0; });
    ASSERT_NE(itAnswer, x.axLines.end());
    EXPECT_EQ(itAnswer->rfind("Sample.Attractors: character 19411 lands past attractor type 0x06ACB232 at (16.65, 0.00, -", 0), 0u)
        << *itAnswer;
}

TEST_F(Tolva_Program_Console, APlayersLinesSeeOnlyWhatAPlayersConsoleShows)
{
    ConsoleRun const& x = s_xPlayer;
    EXPECT_EQ(x.iStatus, 0);
    ASSERT_TRUE(x.Has("tamber4: ran 10 frames"));
    EXPECT_EQ(x.Listed("> ListVars"), std::vector<std::string>{"RCon.Password"});
    EXPECT_TRUE(x.Has("Invalid command or variable 'Visibility.XRayMode'."));
    // The console's own names, the remote console's, the map vote request and the lobby password's two.
    std::vector<std::string> const axCommands = x.Listed("> ListCmds");
    EXPECT_LT(axCommands.size(), 12u);
    EXPECT_NE(std::find(axCommands.begin(), axCommands.end(), "Lobby.Password"), axCommands.end());
    EXPECT_EQ(std::find(axCommands.begin(), axCommands.end(), "Network.Lobby.IsHost"), axCommands.end());
}

// Setting the password echoes it masked and reading it shows no value, for
// a developer as for a player.
TEST_F(Tolva_Program_Console, ThePasswordIsNeverPrinted)
{
    for (ConsoleRun const* px : {&s_xDeveloper, &s_xPlayer})
    {
        EXPECT_TRUE(px->Has("> RCon.Password ********"));
        EXPECT_TRUE(px->Has("RCon.Password: (hidden)"));
        for (std::string const& szLine : px->axLines)
            EXPECT_EQ(szLine.find("swordfish"), std::string::npos) << szLine;
    }
}
}  // namespace Tolva_Program_Console_Test_Local
