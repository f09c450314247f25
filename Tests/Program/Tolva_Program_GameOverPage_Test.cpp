// tamber4 on a copy of the sample level whose designer's end-of-level
// message ends the level lost (its end-game flag cleared): the sample run's
// player completes the last objective, the level ends in failure, and the
// end-game state opens the game-over page, which takes the focus and the
// taps while the world stands still behind it and the game-over music
// plays. Its "QUIT" asks whether to
// leave; "YES" leaves the level for the front end. The game clock steps a fixed 1/30 s a frame
// (`--hash-every`), so the taps and console lines fall at the same moments
// of play on any machine.
#include "Tests/Program/Tolva_Program_Tamber4Lines.h"
#include "Tools/ContentBuilder/tamber4_frontend_touch_samples.h"
#include "Tools/ContentBuilder/tamber4_level_end_samples.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace Tolva_Program_GameOverPage_Test_Local
{
namespace fs = std::filesystem;

constexpr unsigned int kuFrames = 400;
// After the level's end (a little before frame 300): the page is up, then
// "QUIT" (the page's lower button) and the box's "YES".
constexpr unsigned int kuPageProbeFrame = 310;
constexpr unsigned int kuQuitFrame = 320;
constexpr unsigned int kuBoxProbeFrame = 340;
constexpr unsigned int kuYesFrame = 350;

// The stored end-of-level record the sample's last objective sends (version
// 5, the end-game flag, the reason and end state words, the unused flag),
// and where its end-game flag lies in it.
constexpr unsigned char kaucEndRecord[14] = {5, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0};
constexpr size_t kuEndGameFlag = 4;

// Clears the end-game flag of the one designer's end-of-level message in
// the level: the message's identifier leads its stored message, whose data
// size (the record's) comes just before the record.
bool LoseTheLevel(std::vector<char>& rxBytes)
{
    std::vector<size_t> auFound;
    for (size_t u = 24; u + sizeof(kaucEndRecord) <= rxBytes.size(); ++u)
    {
        unsigned int uSize = 0;
        std::memcpy(&uSize, &rxBytes[u - 4], sizeof(uSize));
        unsigned short usID = 0;
        std::memcpy(&usID, &rxBytes[u - 24], sizeof(usID));
        if (uSize == sizeof(kaucEndRecord) && usID == Tamber4_LevelEndSamples::kusMsgEndLevel &&
            std::memcmp(&rxBytes[u], kaucEndRecord, sizeof(kaucEndRecord)) == 0)
            auFound.push_back(u);
    }
    if (auFound.size() != 1)
        return false;
    rxBytes[auFound[0] + kuEndGameFlag] = 0;
    return true;
}

std::string Root() { return (fs::path(TOLVA_TAMBER4_CONTENT).parent_path() / "program-test-game-over").string(); }

// The copy of the built content with the lost level; empty when it could
// not be made.
std::string MakeContent()
{
    std::error_code xError;
    fs::remove_all(Root(), xError);
    fs::create_directories(Root(), xError);
    fs::copy(TOLVA_TAMBER4_CONTENT, fs::path(Root()) / "content", fs::copy_options::recursive, xError);
    if (xError)
        return {};
    fs::path const xLevel = fs::path(Root()) / "content" / "samples" / "sample_level.tlx";
    std::vector<char> xBytes;
    {
        std::ifstream xIn(xLevel, std::ios::binary);
        xBytes.assign(std::istreambuf_iterator<char>(xIn), std::istreambuf_iterator<char>());
    }
    if (!LoseTheLevel(xBytes))
        return {};
    std::ofstream xOut(xLevel, std::ios::binary | std::ios::trunc);
    xOut.write(xBytes.data(), static_cast<std::streamsize>(xBytes.size()));
    return xOut ? (fs::path(Root()) / "content").string() : std::string();
}

// The sample run's touch script with the two taps on the end of the level.
std::string MakeTouchScript()
{
    std::string const szScript = Root() + "/touch.txt";
    std::ifstream xIn(TOLVA_TAMBER4_TOUCH_SCRIPT);
    std::ofstream xOut(szScript);
    xOut << xIn.rdbuf() << "\n";
    for (auto const& [uFrame, szPoint] : {std::pair{kuQuitFrame, "320 290"}, std::pair{kuYesFrame, "80 255"}})
        xOut << uFrame << " 1 " << szPoint << " began\n" << uFrame + 2 << " 1 " << szPoint << " ended\n";
    return szScript;
}

// The index of the first line equal to szLine (the line count when none).
size_t Find(std::vector<std::string> const& axLines, std::string const& szLine, size_t uFrom = 0)
{
    return static_cast<size_t>(std::find(axLines.begin() + static_cast<std::ptrdiff_t>(uFrom), axLines.end(), szLine) -
                               axLines.begin());
}

TEST(Tolva_Program_GameOverPage, ALostLevelOpensTheGameOverPageAndItsQuitLeavesTheLevel)
{
    std::string const szContent = MakeContent();
    ASSERT_FALSE(szContent.empty()) << "the lost level's content was not made";
    std::string const szScript = MakeTouchScript();
    std::string const szCommand = std::string("LC_ALL=C '") + TOLVA_TAMBER4_PROGRAM + "' --content '" + szContent + "' --home '" +
                                  Root() + "/home' --frames " + std::to_string(kuFrames) +
                                  " --hash-every 30 --random-seed 1 --dev-console --touch-script '" + szScript + "' --console '" +
                                  std::to_string(kuPageProbeFrame) + ":GUIMenu.FocusedPage' --console '" +
                                  std::to_string(kuBoxProbeFrame) + ":GUIMenu.FocusedPage' -- 'level=Samples\\sample_level.tlx' 2>&1";
    int iStatus = -1;
    std::vector<std::string> const axLines = Tolva_Program_Tamber4Lines::RunForLines(szCommand, iStatus);
    EXPECT_EQ(iStatus, 0);
    ASSERT_LT(Find(axLines, "tamber4: ran " + std::to_string(kuFrames) + " frames"), axLines.size());

    size_t const uEnd = Find(axLines, "Mission: ended in failure (reason 0)");
    ASSERT_LT(uEnd, axLines.size());
    EXPECT_EQ(std::count_if(axLines.begin(), axLines.end(), [](std::string const& rxLine) { return rxLine.rfind("Mission: ", 0) == 0; }), 1);
    // The page probe comes after the end and finds the game-over page on top.
    size_t const uPageProbe = Find(axLines, "> GUIMenu.FocusedPage", uEnd);
    ASSERT_LT(uPageProbe + 1, axLines.size());
    std::string const szGameOver =
        "GUIMenu.FocusedPage: " + std::to_string(static_cast<int>(Tamber4_FrontEndTouchSamples::kuGameOverPage));
    EXPECT_EQ(axLines[uPageProbe + 1], szGameOver);
    // The lost level's game-over music (the HUD blueprint's trigger) plays
    // while the page is up: the music goes on in the still frames.
    size_t const uMusic = static_cast<size_t>(
        std::find_if(axLines.begin() + static_cast<std::ptrdiff_t>(uEnd), axLines.end(),
                     [](std::string const& rxLine) { return rxLine.rfind("Music: track game_over, bar ", 0) == 0; }) -
        axLines.begin());
    EXPECT_LT(uMusic, Find(axLines, "Front end: state VOID -> LOADING_IIS", uEnd));
    // "QUIT" put the box that asks over it.
    size_t const uBoxProbe = Find(axLines, "> GUIMenu.FocusedPage", uPageProbe + 1);
    ASSERT_LT(uBoxProbe + 1, axLines.size());
    EXPECT_NE(axLines[uBoxProbe + 1], szGameOver);
    EXPECT_NE(axLines[uBoxProbe + 1], "GUIMenu.FocusedPage: 0");
    // "YES" left the level: the front end starts.
    EXPECT_LT(Find(axLines, "Front end: state VOID -> LOADING_IIS", uBoxProbe), axLines.size());
    for (std::string const& rxLine : axLines)
        EXPECT_EQ(rxLine.find("Invalid command or variable"), std::string::npos) << rxLine;
    std::error_code xError;
    fs::remove_all(Root(), xError);
}
} // namespace Tolva_Program_GameOverPage_Test_Local
