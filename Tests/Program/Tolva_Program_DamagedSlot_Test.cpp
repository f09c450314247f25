// A damaged checkpoint slot on the device: two runs leave autosaves in
// slots 2 and 3; one byte of slot 2 is then changed. The next run refuses
// slot 2 with one console line (its summary is not read again every frame),
// plays the level from its beginning and leaves slot 3 and the profile as
// they were (the profile still signed).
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

namespace Tolva_Program_DamagedSlot_Test_Local
{
std::string const kszHome = std::string(TOLVA_TAMBER4_CONTENT) + "/../program-test-damaged-slot";

std::vector<std::string> RunTamber4(int& riStatus)
{
    std::string const szCommand = std::string("LC_ALL=C '") + TOLVA_TAMBER4_PROGRAM + "' --content '" + TOLVA_TAMBER4_CONTENT +
                                  "' --home '" + kszHome + "' --frames 30 --hash-every 1000 -- 'level=Samples\\sample_level.tlx' 2>&1";
    return Tolva_Program_Tamber4Lines::RunForLines(szCommand, riStatus);
}

std::string SlotPath(unsigned int uSlot)
{
    char acName[32];
    std::snprintf(acName, sizeof acName, "/Documents/tamber4save%02u.save", uSlot);
    return kszHome + acName;
}

std::vector<char> SlotBytes(unsigned int uSlot)
{
    std::ifstream xFile(SlotPath(uSlot), std::ios::binary);
    return std::vector<char>((std::istreambuf_iterator<char>(xFile)), std::istreambuf_iterator<char>());
}

bool IsSigned(std::vector<char> const& rxBytes)
{
    constexpr unsigned int kuMix = 0x5A7C3E91u; // the game core's integrity mix
    if (rxBytes.size() < 4)
        return false;
    unsigned int const uHash = Tolva_GetHashID_Binary(rxBytes.data(), static_cast<unsigned int>(rxBytes.size() - 4));
    unsigned int uWord = 0;
    for (unsigned int uByte = 0; uByte < 4; ++uByte)
        uWord |= static_cast<unsigned int>(static_cast<unsigned char>(rxBytes[rxBytes.size() - 4 + uByte])) << (8 * uByte);
    return uWord == (uHash ^ kuMix) || uWord == uHash;
}

TEST(Tolva_Program_DamagedSlot, ADamagedCheckpointIsRefusedOnceAndTheOtherSlotsAreKept)
{
    std::filesystem::remove_all(kszHome);
    int iStatus = -1;
    for (int iRun = 0; iRun < 2; ++iRun)
    {
        RunTamber4(iStatus);
        ASSERT_EQ(iStatus, 0);
    }
    std::vector<char> xDamaged = SlotBytes(2);
    std::vector<char> const xKept = SlotBytes(3);
    ASSERT_FALSE(xDamaged.empty());
    ASSERT_FALSE(xKept.empty());
    xDamaged[100] = static_cast<char>(xDamaged[100] ^ 0xFF);
    std::ofstream(SlotPath(2), std::ios::binary).write(xDamaged.data(), static_cast<std::streamsize>(xDamaged.size()));

    std::vector<std::string> const axLines = RunTamber4(iStatus);
    EXPECT_EQ(iStatus, 0);
    EXPECT_EQ(std::count(axLines.begin(), axLines.end(), "SaveGame: checkpoint slot 2 is damaged (its integrity word does not match): refused"),
              1);
    EXPECT_NE(std::find(axLines.begin(), axLines.end(), "Game: level \"Samples\\sample_level.tlx\" loaded"), axLines.end());
    EXPECT_NE(std::find(axLines.begin(), axLines.end(), "tamber4: ran 30 frames"), axLines.end());
    EXPECT_EQ(SlotBytes(3), xKept);
    EXPECT_TRUE(IsSigned(SlotBytes(0)));
    std::filesystem::remove_all(kszHome);
}
} // namespace Tolva_Program_DamagedSlot_Test_Local
