// The match's game mode a joiner reads from the session block of the host
// it found: a versus mode it names, or the host's own mode (said on the
// console) for a block that is short, not valid or names another mode.
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_LanMatch.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode_System.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Settings.h"
#include "Tests/Tolva/Independent/Interface/Tolva_CommandConsole_TestSupport.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace ZT_LanMatch_Mode_Test
{
// Builds session blocks in memory, hands them to ReadHostsMode, and checks both the mode that
// comes back and what the console was told. The fixture brings up the console and the game mode
// system; the latter supplies the mode names that Block writes into a block. The cases share one
// console store, so it has to be emptied before each read for the line counts to belong to that
// case.
class ZT_LanMatchModeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Tolva_CommandConsole::EarlyInitialise();
        ZT_GameMode_System::Test_Reset();
        ZT_GameMode_System::Initialise();
    }
    void TearDown() override
    {
        ZT_GameMode_System::Shutdown();
        ZT_GameMode_System::Test_Reset();
        Tolva_CommandConsole::Shutdown();
    }
    // A valid session block naming the mode.
    static std::vector<unsigned char> Block(char const* szMode)
    {
        // The zero fill also ends the name: strncpy adds no terminator when the text fills its
        // count, but it copies at most kuGameModeNameBytes - 1 characters, so the field's last
        // byte stays 0.
        std::vector<unsigned char> aucBlock(ZT_NetworkSession::kuBytes, 0);
        unsigned int const uValid = ZT_NetworkSession::kuValid;
        std::memcpy(aucBlock.data(), &uValid, sizeof uValid);
        std::strncpy(reinterpret_cast<char*>(aucBlock.data() + ZT_NetworkSession::kuGameModeNameOffset), szMode,
                     ZT_NetworkSession::kuGameModeNameBytes - 1);
        return aucBlock;
    }
    static unsigned int ConsoleLinesWith(wchar_t const* wszText)
    {
        unsigned int uCount = 0;
        // Counts lines rather than occurrences: a line holding the text twice adds 1.
        for (std::wstring const& rxLine : Tolva_CommandConsole_TestSupport::StoredLines())
            uCount += rxLine.find(wszText) != std::wstring::npos ? 1u : 0u;
        return uCount;
    }
};

TEST_F(ZT_LanMatchModeTest, AJoinerPlaysTheVersusModeTheHostNamesOrElseTheHostsOwn)
{
    std::string const szDeathmatch = ZT_GameMode_System::GetGameModeName(GAMEMODE_DEATHMATCH);
    std::string const szCampaign = ZT_GameMode_System::GetGameModeName(GAMEMODE_CAMPAIGN);
    std::string const szTeams = ZT_GameMode_System::GetGameModeName(GAMEMODE_TEAM_DEATHMATCH);
    // The cases below need a versus mode other than deathmatch. Were team deathmatch not one,
    // reading its name would give the fallback too, and a block that was read could not be told
    // from one that was refused.
    ASSERT_TRUE(ZT_GameMode::IsAdversarialMP(GAMEMODE_TEAM_DEATHMATCH));
    std::vector<unsigned char> axNotValid = Block(szTeams.c_str());
    // Inverting one byte is certain to change the valid mark, while the name still reads team
    // deathmatch. Getting deathmatch back then shows that the name was not used.
    axNotValid[0] ^= 0xFF;
    struct Case
    {
        char const* szWhat;
        std::vector<unsigned char> aucBlock;
        unsigned int uSize;
        unsigned int uMode;
        wchar_t const* wszSaid;   // nullptr: nothing said
    };
    // Deathmatch is both a mode a block can name and the fallback, so the mode alone does not tell
    // the first case from the refused ones; the console text does. The short case passes a
    // complete block with a size one byte too small, so only the size can cause its refusal.
    std::vector<Case> const axCases = {
        {"deathmatch", Block(szDeathmatch.c_str()), ZT_NetworkSession::kuBytes, GAMEMODE_DEATHMATCH, nullptr},
        {"team deathmatch", Block(szTeams.c_str()), ZT_NetworkSession::kuBytes, GAMEMODE_TEAM_DEATHMATCH, nullptr},
        {"a campaign", Block(szCampaign.c_str()), ZT_NetworkSession::kuBytes, GAMEMODE_DEATHMATCH, L"is not a versus mode here"},
        {"an unknown name", Block("no such mode"), ZT_NetworkSession::kuBytes, GAMEMODE_DEATHMATCH, L"is not a versus mode here"},
        {"not valid", axNotValid, ZT_NetworkSession::kuBytes, GAMEMODE_DEATHMATCH, L"is not a versus mode here"},
        {"short", Block(szTeams.c_str()), ZT_NetworkSession::kuBytes - 1, GAMEMODE_DEATHMATCH, L"names no game mode"},
        {"missing", {}, 0, GAMEMODE_DEATHMATCH, L"names no game mode"},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szWhat);
        Tolva_CommandConsole_TestSupport::ClearStore();
        // data() of an empty vector need not be null, so the missing block is passed as an
        // explicit nullptr.
        unsigned char const* pucBlock = rxCase.aucBlock.empty() ? nullptr : rxCase.aucBlock.data();
        EXPECT_EQ(rxCase.uMode, ZT_LanMatch::ReadHostsMode(pucBlock, rxCase.uSize));
        // A refused block must give exactly one matching line, so a message printed twice fails as
        // well. Where nothing should be said, no stored line may contain "Match: ".
        EXPECT_EQ(rxCase.wszSaid ? 1u : 0u, rxCase.wszSaid ? ConsoleLinesWith(rxCase.wszSaid) : ConsoleLinesWith(L"Match: "));
    }
}
} // namespace ZT_LanMatch_Mode_Test
