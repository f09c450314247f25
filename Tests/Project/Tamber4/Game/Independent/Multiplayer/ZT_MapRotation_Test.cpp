/*
 * Runs the map rotation through its console commands and static functions, then compares the
 * printed text, the rotation's state and the requests that reach a recording lobby. The fixture
 * builds three level blueprints and their display names in memory, and these decide which name and
 * mode pairs can be added. Command text travels from RunLine through Execute to Collect and comes
 * back as one string. Rotation, settings and levels are held in static state, so SetUp and
 * TearDown both reset them to keep one test's entries out of the next.
 */
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_MapRotation.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode_System.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Levels/ZT_Levels.h"
#include "Tests/Project/Tamber4/Game/Independent/Core/ZT_TestBlueprints.h"
#include "Tolva/Independent/Core/Tolva_HashedLocalisedText.h"
#include "Tolva/Independent/Core/Tolva_String.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <string>
#include <vector>

namespace ZT_MapRotation_Test
{
using ZT_TestBlueprints::Add;
using ZT_TestBlueprints::Set;

// Ties levels to their names: SetUp stores the text page under this key and AddLevel writes the
// same value into each level's blueprint.
constexpr unsigned int kuPage = 0x5000u;

// The lobby logic's requests, written down.
class RecordingLobby final : public ZT_Settings_Neighbours
{
public:
    // Each request becomes a word and a decimal number in call order, so comparing one vector
    // checks both the values and their sequence.
    void RequestMap(unsigned int uMission) override { m_xLog.push_back("map " + std::to_string(uMission)); }
    void RequestGameMode(unsigned int uMode) override { m_xLog.push_back("mode " + std::to_string(uMode)); }
    void RequestTimeLimit(unsigned int uMinutes) override { m_xLog.push_back("time " + std::to_string(uMinutes)); }
    void RequestScoreLimit(unsigned int uLimit) override { m_xLog.push_back("score " + std::to_string(uLimit)); }
    void ValidateCurrentSetup() override { m_xLog.push_back("validate"); }
    std::vector<std::string> m_xLog;
};

// Global because Execute takes Collect as a plain function pointer, which can't carry a fixture or
// a buffer with it.
std::wstring g_xOutput;
void Collect(wchar_t const* wszText)
{
    g_xOutput += wszText;
    // Each printed line ends in a newline here, which is why expected strings holding several
    // lines have one after each.
    g_xOutput += L"\n";
}

class ZT_MapRotationFixture : public ZT_TestBlueprints::Fixture
{
protected:
    void SetUp() override
    {
        ZT_TestBlueprints::Fixture::SetUp();
        ZT_Settings::Test_Reset();
        ZT_Settings::SetNeighbours(&m_xLobby);
        ZT_MapRotation::Test_Reset();
        // The console has to be running before the rotation registers its commands with it;
        // TearDown undoes the two in the opposite order.
        Tolva_CommandConsole::EarlyInitialise();
        ZT_MapRotation::AddConsoleCmdsAndVars();
        auto* pxPage = new Tolva_HashedLocalisedText_Page(4, 64);
        AddLevel(pxPage, 0x100u, L"Harbour", "M_Harbour", GAMEMODE_TEAM_DEATHMATCH);
        AddLevel(pxPage, 0x200u, L"Quarry", "M_Quarry", GAMEMODE_TEAM_DEATHMATCH);
        // Shares its display name with the level above but differs in mission and mode, so a name
        // alone doesn't identify a level: Quarry with DM must give 0x300, Quarry with TDM 0x200.
        AddLevel(pxPage, 0x300u, L"Quarry", "M_Quarry_DM", GAMEMODE_DEATHMATCH);
        ASSERT_TRUE(Tolva_HashedLocalisedText::StorePage(kuPage, pxPage, true));
        // Comes last, once the blueprints and the page holding their names are in place.
        ZT_Levels::Initialise();
    }
    void TearDown() override
    {
        ZT_MapRotation::RemoveConsoleCmdsAndVars();
        Tolva_CommandConsole::Shutdown();
        Tolva_HashedLocalisedText::Shutdown();
        ZT_Levels::Test_Reset();
        ZT_MapRotation::Test_Reset();
        ZT_Settings::Test_Reset();
        ZT_TestBlueprints::Fixture::TearDown();
    }

    // uLevel has two uses: it keys the blueprint, and it keys the display name within the text
    // page.
    static void AddLevel(Tolva_HashedLocalisedText_Page* pxPage, unsigned int uLevel, wchar_t const* wszName,
                         char const* szMission, unsigned int uMode)
    {
        Tolva_Blueprint& rxLevel = Add(ZT_Levels::kuLevelBlueprintType, uLevel);
        Tolva_String xMission(szMission);
        Set(rxLevel, 0x3FBE818Cu, xMission);
        Set(rxLevel, 0x96983C95u, ZT_GameMode_System::GetGameModeBPHash(uMode));
        Set(rxLevel, 0xC43A493Cu, kuPage);
        Set(rxLevel, 0x07D3E1FDu, uLevel);
        // The extra character is for the terminator that wcscpy writes, so Harbour takes 8.
        wchar_t* pwcName = pxPage->AllocateChars(static_cast<unsigned int>(std::wcslen(wszName)) + 1);
        std::wcscpy(pwcName, wszName);
        pxPage->AddString(uLevel, pwcName);
    }

    static std::wstring RunLine(wchar_t const* wszLine, bool* pbResult = nullptr)
    {
        // Cleared first, so the returned text belongs to this command alone.
        g_xOutput.clear();
        Tolva_CommandConsole::Execute(wszLine, pbResult, &Collect, uTOLVA_CONSOLE_CLASS_DEVELOPMENT);
        return g_xOutput;
    }

    RecordingLobby m_xLobby;
};

TEST_F(ZT_MapRotationFixture, Abbreviations)
{
    struct Case
    {
        char const* szText;
        unsigned int uMode;
    };
    // TDMX still gives 4, so trailing characters don't prevent a match, and ctf shows that case is
    // ignored. Unknown and empty text gives 14, the same as SR, so callers can't tell SR from a
    // bad name by this value.
    for (Case const& rxCase : {Case{"TDM", 4}, Case{"TDMX", 4}, Case{"ctf", 10}, Case{"SR", 14}, Case{"Unsupported", 14},
                               Case{"Nope", 14}, Case{"", 14}})
        EXPECT_EQ(ZT_MapRotation::GetGameModeFromAbbreviatedName(rxCase.szText), rxCase.uMode) << rxCase.szText;
    EXPECT_STREQ(ZT_MapRotation::GetGameModeAbbreviatedName(16), "COOP");
    // Past the last named mode the answer is an empty string, not null.
    EXPECT_STREQ(ZT_MapRotation::GetGameModeAbbreviatedName(17), "");
}

TEST_F(ZT_MapRotationFixture, AddMapParsesNameModeAndLimits)
{
    bool bResult = false;
    // A refused time limit costs only that limit: the map is still added, matched despite the
    // lower-case name, and SL=30 still reaches the lobby.
    EXPECT_EQ(RunLine(L"MapRotation.AddMap \"harbour\" TDMX TL=-1 SL=30", &bResult),
              L"Invalid timelimit.\nMap Harbour added to rotation (slot 0)\nNext map will be Harbour (TDM)\n");
    EXPECT_TRUE(bResult);
    // The first map is selected: the lobby is asked for it.
    EXPECT_EQ(m_xLobby.m_xLog, (std::vector<std::string>{"map " + std::to_string(Tolva_GetHashID("M_Harbour")), "mode 4",
                                                          "time 20", "score 30", "validate"}));
    // SR parses to 14, the value unknown names also give, and AddMap turns it down.
    EXPECT_EQ(RunLine(L"MapRotation.AddMap Quarry SR", &bResult), L"Must specify a valid gametype.\n");
    EXPECT_FALSE(bResult);
    EXPECT_EQ(RunLine(L"MapRotation.AddMap Nowhere TDM", &bResult), L"Cannot add map Nowhere with game type TDM\n");
    EXPECT_EQ(RunLine(L"MapRotation.AddMap Quarry DM TL=7"), L"Map Quarry added to rotation (slot 1)\n");
    EXPECT_EQ(ZT_MapRotation::GetMapRotationGameMode(1), 5u);
    // The mode chose between the two Quarry levels.
    EXPECT_EQ(ZT_MapRotation::GetMapRotationLevelHash(1), 0x300u);

    // A limit of -1 is listed in brackets with the running value.
    ZT_Settings::s_xGame.m_uTimeLimitMins = 12;
    // Slot 0 kept no time limit of its own after TL=-1, so it shows the running 12 in brackets;
    // slot 1 shows its own 7.
    std::wstring const xList = RunLine(L"MapRotation.ListMapRotation");
    EXPECT_NE(xList.find(L"(TL= 12)"), std::wstring::npos) << xList;
    EXPECT_NE(xList.find(L" TL=  7 "), std::wstring::npos) << xList;
    EXPECT_NE(xList.find(L"(Limits in brackets are using the settings from the previous map)"), std::wstring::npos);
    EXPECT_EQ(RunLine(L"MapRotation.NextMap"), L"Next map is Quarry (DM)\n");
    // NextMap only reports; the current slot stays at 0.
    EXPECT_EQ(ZT_MapRotation::GetCurrentMapInRotation(), 0u);
    EXPECT_EQ(RunLine(L"MapRotation.PopulateMapGameMode 0"), L"2 TDM\n");
    EXPECT_EQ(RunLine(L"MapRotation.PopulateMapGameMode 5", &bResult), L"");
    EXPECT_FALSE(bResult);
}

TEST_F(ZT_MapRotationFixture, TheSixtyFifthMapIsRefused)
{
    // The same map and mode may fill all 64 slots, as duplicates are accepted.
    for (unsigned int u = 0; u < ZT_MapRotation::kuMaxSlots; ++u)
        ASSERT_TRUE(ZT_MapRotation::AddMapToRotation(L"Harbour", GAMEMODE_TEAM_DEATHMATCH, 5, 5, 2));
    // Starts as true so that the false below must have been written by the command.
    bool bResult = true;
    EXPECT_EQ(RunLine(L"MapRotation.AddMap Harbour TDM", &bResult), L"Map rotation queue is full, cannot add Harbour\n");
    EXPECT_FALSE(bResult);
    EXPECT_EQ(ZT_MapRotation::GetNumMapsInRotation(), 64u);
    // The count is read-only from the console.
    RunLine(L"MapRotation.NumMapsInRotation 3");
    EXPECT_EQ(ZT_MapRotation::GetNumMapsInRotation(), 64u);
}

TEST_F(ZT_MapRotationFixture, RemovingEntries)
{
    ASSERT_TRUE(ZT_MapRotation::AddMapToRotation(L"Harbour", GAMEMODE_TEAM_DEATHMATCH, 5, 5, 2));
    bool bResult = true;
    // Index 0 is valid here, but the rotation may not be emptied this way; ClearMapRotation below
    // can do it.
    EXPECT_EQ(RunLine(L"MapRotation.RemoveMap 0", &bResult), L"Cannot remove the last map from rotation\n");
    EXPECT_FALSE(bResult);
    EXPECT_EQ(RunLine(L"MapRotation.RemoveMap 1", &bResult), L"Map rotation index out of range.\n");
    ASSERT_TRUE(ZT_MapRotation::AddMapToRotation(L"Quarry", GAMEMODE_TEAM_DEATHMATCH, -1, -1, 2));
    ASSERT_TRUE(ZT_MapRotation::AddMapToRotation(L"Quarry", GAMEMODE_DEATHMATCH, 9, 9, 2));

    // Removing the current entry selects the next one before the list shrinks.
    m_xLobby.m_xLog.clear();
    EXPECT_EQ(RunLine(L"MapRotation.RemoveMap 0", &bResult), L"Next map will be Quarry (TDM)\n");
    EXPECT_TRUE(bResult);
    ASSERT_FALSE(m_xLobby.m_xLog.empty());
    EXPECT_EQ(m_xLobby.m_xLog[0], "map " + std::to_string(Tolva_GetHashID("M_Quarry")));
    // Of three entries with slot 0 current, slot 1 is selected first; the removal then moves it
    // down, so the current index is 0 again with Quarry TDM in it.
    EXPECT_EQ(ZT_MapRotation::GetNumMapsInRotation(), 2u);
    EXPECT_EQ(ZT_MapRotation::GetCurrentMapInRotation(), 0u);
    EXPECT_EQ(ZT_MapRotation::GetMapRotationGameMode(0), 4u);

    // Removing the last entry while it is current wraps to the first.
    ZT_MapRotation::RotateMapIndex(1);
    ZT_MapRotation::RemoveMapRotationSlot(1);
    EXPECT_EQ(ZT_MapRotation::GetCurrentMapInRotation(), 0u);
    EXPECT_EQ(ZT_MapRotation::GetNumMapsInRotation(), 1u);
    // One entry is left, so 0 is the highest index accepted.
    EXPECT_EQ(RunLine(L"MapRotation.RotateMapIndex 4", &bResult), L"Invalid value, max is 0.\n");
    EXPECT_FALSE(bResult);
    EXPECT_EQ(RunLine(L"MapRotation.ClearMapRotation"), L"Map rotation list is now empty.\n");
    EXPECT_EQ(RunLine(L"MapRotation.ListMapRotation"), L"Map rotation list is empty.\n");
}

TEST_F(ZT_MapRotationFixture, ListMapsGroupsModesByName)
{
    std::wstring const xList = RunLine(L"MapRotation.ListMaps");
    EXPECT_EQ(xList.rfind(L"Available maps:\n", 0), 0u) << xList;
    // Both Quarry levels merge into one line with their modes joined by a slash.
    EXPECT_NE(xList.find(L" Quarry                   TDM/DM\n"), std::wstring::npos) << xList;
    EXPECT_NE(xList.find(L" Harbour                  TDM\n"), std::wstring::npos) << xList;
}
} // namespace ZT_MapRotation_Test
