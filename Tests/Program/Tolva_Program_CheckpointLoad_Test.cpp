// tamber4 run twice on one home folder. The first run plays the mission
// until just after its first objective completes, whose checkpoint goes to
// the newest autosave slot. A second run takes the in-game pause page's way
// to load it: the load list, its first autosave row, the load button and
// the yes of the confirm box it opens; the world is then the checkpoint's.
// The second run's player skips the taps that draw the rifle and tag the
// soldier, so its world before the load is not the checkpoint's: the same
// run without the load lines shows what it would have been.
#include "Tests/Program/Tolva_Program_Tamber4Lines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace Tolva_Program_CheckpointLoad_Test_Local
{
std::string const kszFirstHome = std::string(TOLVA_TAMBER4_CONTENT) + "/../program-test-checkpoint-load";
std::string const kszNoLoadHome = kszFirstHome + "-unloaded";
std::string const kszScript = std::string(TOLVA_TAMBER4_CONTENT) + "/../program-test-checkpoint-load-touches.txt";

// The run's command: fixed frames, the shared generator seeded, hashes
// every frame, the console lines given (each "N:LINE").
std::string Command(std::string const& szHome, unsigned int uFrames, std::string const& szTouches, std::vector<std::string> const& axConsole)
{
    std::string szCommand = std::string("LC_ALL=C '") + TOLVA_TAMBER4_PROGRAM + "' --content '" + TOLVA_TAMBER4_CONTENT + "' --home '" +
                            szHome + "' --frames " + std::to_string(uFrames) + " --hash-every 1 --random-seed 1 --touch-script '" + szTouches +
                            "' --dev-console";
    for (std::string const& rxLine : axConsole)
        szCommand += " --console '" + rxLine + "'";
    return szCommand + " -- 'level=Samples\\sample_level.tlx' 2>&1";
}

// The sample touch script without finger 1's taps from frame 100 to 132.
void WriteTouchesWithoutDrawAndTag()
{
    std::ifstream xIn(TOLVA_TAMBER4_TOUCH_SCRIPT);
    std::ofstream xOut(kszScript);
    std::string szLine;
    while (std::getline(xIn, szLine))
    {
        unsigned int uFrame = 0, uFinger = 0;
        if (std::sscanf(szLine.c_str(), "%u %u", &uFrame, &uFinger) == 2 && uFinger == 1 && uFrame >= 100 && uFrame <= 132)
            continue;
        xOut << szLine << '\n';
    }
}

// Frame number to world hash, from the "World: frame F hash H" lines.
std::map<unsigned int, std::string> Hashes(std::vector<std::string> const& raxLines)
{
    std::map<unsigned int, std::string> xHashes;
    for (std::string const& rxLine : raxLines)
    {
        unsigned int uFrame = 0;
        char acHash[32] = {};
        if (std::sscanf(rxLine.c_str(), "World: frame %u hash %31s", &uFrame, acHash) == 2)
            xHashes[uFrame] = acHash;
    }
    return xHashes;
}

size_t Find(std::vector<std::string> const& raxLines, std::string const& szLine)
{
    return static_cast<size_t>(std::find(raxLines.begin(), raxLines.end(), szLine) - raxLines.begin());
}

TEST(Tolva_Program_CheckpointLoad, ThePausePagesLoadRestoresTheFirstRunsCheckpoint)
{
    std::filesystem::remove_all(kszFirstHome);
    std::filesystem::remove_all(kszNoLoadHome);
    int iStatus = -1;
    std::vector<std::string> const axFirst = Tolva_Program_Tamber4Lines::RunForLines(
        Command(kszFirstHome, 150, TOLVA_TAMBER4_TOUCH_SCRIPT, {}), iStatus);
    ASSERT_EQ(iStatus, 0);
    ASSERT_LT(Find(axFirst, "Objective 3: completed"), axFirst.size());
    std::filesystem::copy(kszFirstHome, kszNoLoadHome, std::filesystem::copy_options::recursive);

    WriteTouchesWithoutDrawAndTag();
    std::vector<std::string> const axLoad = {"140:Frontend.InGame.Pause.OnLoadGame", "140:Frontend.SaveGame.SetSelectedSaveIndex 1",
                                             "140:Frontend.SaveGame.LoadSelectedGame", "141:GUIMenu.Messagebox.AcceptXButtonYes"};
    std::vector<std::string> const axLoaded = Tolva_Program_Tamber4Lines::RunForLines(Command(kszFirstHome, 160, kszScript, axLoad), iStatus);
    ASSERT_EQ(iStatus, 0);
    std::vector<std::string> const axUnloaded = Tolva_Program_Tamber4Lines::RunForLines(Command(kszNoLoadHome, 160, kszScript, {}), iStatus);
    ASSERT_EQ(iStatus, 0);
    for (std::string const& rxLine : axLoaded)
        EXPECT_EQ(rxLine.find("checkpoint refused"), std::string::npos) << rxLine;

    // Alike up to the yes; from the frame after it the world is another.
    size_t const uYes = Find(axLoaded, "> GUIMenu.Messagebox.AcceptXButtonYes");
    ASSERT_LT(uYes, axLoaded.size());
    std::map<unsigned int, std::string> const xBefore = Hashes(std::vector<std::string>(axLoaded.begin(), axLoaded.begin() + uYes));
    std::map<unsigned int, std::string> const xLoaded = Hashes(axLoaded), xUnloaded = Hashes(axUnloaded);
    ASSERT_FALSE(xBefore.empty());
    unsigned int const uYesFrame = xBefore.rbegin()->first;
    unsigned int uDiffering = 0, uCompared = 0;
    for (auto const& [uFrame, rxHash] : xLoaded)
    {
        auto const it = xUnloaded.find(uFrame);
        if (it == xUnloaded.end())
            continue;
        if (uFrame <= uYesFrame)
            EXPECT_EQ(rxHash, it->second) << "frame " << uFrame;
        else
        {
            ++uCompared;
            uDiffering += rxHash != it->second ? 1u : 0u;
        }
    }
    EXPECT_GT(uCompared, 5u);
    EXPECT_EQ(uDiffering, uCompared);
    std::filesystem::remove_all(kszFirstHome);
    std::filesystem::remove_all(kszNoLoadHome);
    std::filesystem::remove(kszScript);
}
} // namespace Tolva_Program_CheckpointLoad_Test_Local
