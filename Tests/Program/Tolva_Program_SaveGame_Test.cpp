// tamber4 run three times on one home folder. The sample level's checkpoint
// trigger asks for an autosave as the level starts, so the first run writes
// the profile slot and checkpoint slot 2, whole and signed; the second,
// having read slot 2's summary, autosaves into the older slot 3 and stores
// a changed setting with its profile; the third reads that profile back.
#include "Tests/Program/Tolva_Program_Tamber4Lines.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace Tolva_Program_SaveGame_Test_Local
{
std::string const kszHome = std::string(TOLVA_TAMBER4_CONTENT) + "/../program-test-savegame";
std::string const kszInput = std::string(TOLVA_TAMBER4_CONTENT) + "/../program-test-savegame-input.txt";

// Runs 30 frames of a fixed 1/30 s, so a loaded machine's long frames never
// carry the run into the level's objectives (each one completed or failed
// saves another checkpoint); the console lines are read from frame
// iConsoleFrame on.
std::vector<std::string> RunTamber4(std::string const& szLines, int iConsoleFrame, int& riStatus)
{
    std::ofstream(kszInput, std::ios::binary) << szLines;
    std::string const szCommand = std::string("LC_ALL=C '") + TOLVA_TAMBER4_PROGRAM + "' --content '" +
                                  TOLVA_TAMBER4_CONTENT + "' --home '" + kszHome + "' --frames 30 --hash-every 1000 --console-from " +
                                  std::to_string(iConsoleFrame) +
                                  " --dev-console -- 'level=Samples\\sample_level.tlx' < '" + kszInput + "' 2>&1";
    return Tolva_Program_Tamber4Lines::RunForLines(szCommand, riStatus);
}

std::vector<char> SlotBytes(unsigned int uSlot)
{
    char acName[32];
    std::snprintf(acName, sizeof acName, "/Documents/tamber4save%02u.save", uSlot);
    std::ifstream xFile(kszHome + acName, std::ios::binary);
    return std::vector<char>((std::istreambuf_iterator<char>(xFile)), std::istreambuf_iterator<char>());
}

// Whether the file's last word is the hash of the bytes before it, mixed or plain.
bool IsSigned(std::vector<char> const& rxBytes, unsigned int uMix)
{
    if (rxBytes.size() < 4)
        return false;
    unsigned int const uHash = Tolva_GetHashID_Binary(rxBytes.data(), static_cast<unsigned int>(rxBytes.size() - 4));
    unsigned int uWord = 0;
    for (unsigned int uByte = 0; uByte < 4; ++uByte)
        uWord |= static_cast<unsigned int>(static_cast<unsigned char>(rxBytes[rxBytes.size() - 4 + uByte])) << (8 * uByte);
    return uWord == (uHash ^ uMix) || uWord == uHash;
}

TEST(Tolva_Program_SaveGame, AutosavesRotateThroughTheSlotsAndTheProfileIsReadBack)
{
    constexpr unsigned int kuMix = 0x5A7C3E91u; // the game core's integrity mix
    std::filesystem::remove_all(kszHome);

    // A first run: the profile is written, the level's autosave goes to slot 2.
    int iStatus = -1;
    RunTamber4("", 1, iStatus);
    ASSERT_EQ(iStatus, 0);
    std::vector<char> const xProfile = SlotBytes(0);
    std::vector<char> const xCheckpoint = SlotBytes(2);
    ASSERT_EQ(xProfile.size(), 614400u);
    EXPECT_TRUE(IsSigned(xProfile, kuMix));
    ASSERT_EQ(xCheckpoint.size(), 4194304u);
    EXPECT_TRUE(IsSigned(xCheckpoint, kuMix));
    EXPECT_TRUE(SlotBytes(3).empty());

    // The second run reads slot 2's summary, so its autosave takes the older
    // slot 3; a setting changed once the profile has loaded (frame 6, before
    // the level's autosave) is stored with it.
    RunTamber4("Profile.TutorialsEnabled 0\n", 6, iStatus);
    ASSERT_EQ(iStatus, 0);
    EXPECT_EQ(SlotBytes(2), xCheckpoint);
    std::vector<char> const xRotated = SlotBytes(3);
    ASSERT_EQ(xRotated.size(), 4194304u);
    EXPECT_TRUE(IsSigned(xRotated, kuMix));

    // The third run's profile is the one the second stored.
    std::vector<std::string> const axLines = RunTamber4("Profile.TutorialsEnabled\n", 25, iStatus);
    ASSERT_EQ(iStatus, 0);
    auto const itEcho = std::find(axLines.begin(), axLines.end(), "> Profile.TutorialsEnabled");
    ASSERT_NE(itEcho, axLines.end());
    ASSERT_NE(itEcho + 1, axLines.end());
    EXPECT_EQ(itEcho[1], "Profile.TutorialsEnabled: false");
    EXPECT_TRUE(IsSigned(SlotBytes(0), kuMix));
    std::filesystem::remove_all(kszHome);
    std::filesystem::remove(kszInput);
}
} // namespace Tolva_Program_SaveGame_Test_Local
