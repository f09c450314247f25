// tamber4 run twice on one home folder: the first run writes the profile
// slot whole and signed, the second reads it back instead of writing it.
#include "Tests/Program/Tolva_Program_Tamber4Lines.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace Tolva_Program_SaveGame_Test_Local
{
std::string const kszHome = std::string(TOLVA_TAMBER4_CONTENT) + "/../program-test-savegame";

int RunTamber4()
{
    std::string const szCommand = std::string("LC_ALL=C '") + TOLVA_TAMBER4_PROGRAM + "' --content '" +
                                  TOLVA_TAMBER4_CONTENT + "' --home '" + kszHome +
                                  "' --frames 10 -- 'level=Samples\\sample_level.tlx' > /dev/null 2>&1";
    return std::system(szCommand.c_str());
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

TEST(Tolva_Program_SaveGame, TheFirstRunWritesTheProfileAndTheSecondReadsIt)
{
    constexpr unsigned int kuMix = 0x5A7C3E91u; // the game core's integrity mix
    std::filesystem::remove_all(kszHome);
    std::string const szProfile = kszHome + "/Documents/tamber4save00.save";

    ASSERT_EQ(RunTamber4(), 0);
    std::ifstream xFirst(szProfile, std::ios::binary);
    std::vector<char> const xBytes((std::istreambuf_iterator<char>(xFirst)), std::istreambuf_iterator<char>());
    ASSERT_EQ(xBytes.size(), 614400u);
    EXPECT_TRUE(IsSigned(xBytes, kuMix));
    struct stat xBefore = {};
    ASSERT_EQ(stat(szProfile.c_str(), &xBefore), 0);

    // A save lands through a new file renamed over the old one: the same
    // file afterwards means the second run read the profile and wrote none.
    ASSERT_EQ(RunTamber4(), 0);
    struct stat xAfter = {};
    ASSERT_EQ(stat(szProfile.c_str(), &xAfter), 0);
    EXPECT_EQ(xAfter.st_ino, xBefore.st_ino);
    std::ifstream xSecond(szProfile, std::ios::binary);
    std::vector<char> const xAgain((std::istreambuf_iterator<char>(xSecond)), std::istreambuf_iterator<char>());
    EXPECT_EQ(xAgain, xBytes);
    std::filesystem::remove_all(kszHome);
}
} // namespace Tolva_Program_SaveGame_Test_Local
