/*
 * GoogleTest cases check which hint a loading screen picks, when it moves on and what its console
 * commands print. A fake game supplies the hint sets, the random numbers and the frame time, so
 * each pick can be predicted. The fixture builds hint blueprints and one page of texts in memory;
 * a test adds its hints, publishes the page, and then runs OnInit, which already makes the first
 * pick. Later picks come from OnUpdate or a direct SelectHint call, and the tests read the result
 * from captured console output or the static getters.
 */
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_Hints.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_HashedLocalisedText.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <string>
#include <vector>

namespace zt_frontend_hints_test
{
constexpr unsigned int kuType = ZT_FrontEnd_LoadingScreen::kuHintBlueprintType;
// A set is found when the ID that FakeGame reports equals the one given to AddHints.
constexpr unsigned int kuGeneral = 0x6E11u;
constexpr unsigned int kuMission = 0x3155u;
constexpr unsigned int kuMode = 0x30DEu;
constexpr unsigned int kuMenuPage = 0x0033155Fu;

// The console takes a plain function pointer for output, so the captured text has to live in a
// global. Capture appends, because a command may print in several pieces.
std::wstring g_wszOutput;
void Capture(wchar_t const* wszText) { g_wszOutput += wszText; }
std::wstring Exec(wchar_t const* wszLine)
{
    // Without this, the output of earlier commands would run into the returned text.
    g_wszOutput.clear();
    Tolva_CommandConsole::Execute(wszLine, nullptr, &Capture);
    return g_wszOutput;
}

struct FakeGame : ZT_FrontEnd_LoadingScreen_Neighbours
{
    // By default the game reports general hints only. A test sets this to 0 to leave them out, or
    // fills in uMission or uMode to add another set.
    unsigned int uGeneral = kuGeneral;
    unsigned int uMission = 0;
    unsigned int uMode = 0;
    // Counts the draws. Draws 0, 4, 8 give keys 0, 2, 4, and the keys keep rising up to 1000 at
    // the 501st draw; the next one wraps to 1 and would break the reading order.
    unsigned int uRandom = 0;
    float fFrame = 0.0f;
    unsigned int GetGeneralHintSet() const override { return uGeneral; }
    unsigned int GetBaseMission() const override { return uMission; }
    unsigned int GetGameModeHintSet() const override { return uMode; }
    float GetFrameTime() const override { return fFrame; }
    bool IsSoloSurvival() const override { return bSolo; }
    bool bSolo = false;
    // Sort keys in reading order: 0, 2, 4, ... (the key is (value >> 1) % 1001).
    unsigned int NextRandom() override { return (uRandom++) * 4u; }
};

class LoadingHints : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ZT_FrontEnd_LoadingScreen::Test_Reset();
        // The picker gets the address of a fixture member, so TearDown has to unset it before the
        // fixture is destroyed.
        ZT_FrontEnd_LoadingScreen_Neighbours::Set(&m_xGame);
        // The console comes up before the hint commands are registered with it.
        Tolva_CommandConsole::EarlyInitialise();
        ZT_FrontEnd_LoadingScreen::AddCmdsAndVars();
        Tolva_Blueprint_System::Initialise();
        m_pxType = Tolva_Blueprint_System::CreateType(kuType);
        m_pxType->GetBlueprints().AllocateBuckets(8);
        m_pxPage = new Tolva_HashedLocalisedText_Page(64, 2048);
    }
    void TearDown() override
    {
        Tolva_HashedLocalisedText::Shutdown();
        Tolva_Blueprint_System::Shutdown();
        Tolva_CommandConsole::Shutdown();
        ZT_FrontEnd_LoadingScreen_Neighbours::Set(nullptr);
        ZT_FrontEnd_LoadingScreen::Test_Reset();
    }
    void AddText(unsigned int uHash, wchar_t const* wszText)
    {
        // The extra character holds the terminator that wcscpy writes.
        wchar_t* const pwc = m_pxPage->AllocateChars(static_cast<unsigned int>(std::wcslen(wszText)) + 1);
        std::wcscpy(pwc, wszText);
        m_pxPage->AddString(uHash, pwc);
    }
    // A hint blueprint of numbered hints "<prefix>N" with texts (and titles
    // for the even ones when bTitles).
    void AddHints(unsigned int uBlueprint, char const* szPrefix, unsigned int uCount, bool bTitles)
    {
        auto* const pxBP = new Tolva_Blueprint();
        pxBP->SetHashIDs(uBlueprint, 0);
        for (unsigned int u = 0; u < uCount; ++u)
        {
            // Each hint is a chain of hashes: for "M0", the parameter hash("M0") holds
            // hash("M0Text"), and the page maps that to the text L"M0". The printed text is
            // therefore the hint's own name, which is what the tests compare.
            std::string const xName = std::string(szPrefix) + std::to_string(u);
            unsigned int const uText = Tolva_GetHashID((xName + "Text").c_str());
            Tolva_Value xValue;
            xValue.SetValue(uText);
            pxBP->AddParameter(Tolva_GetHashID(xName.c_str()), xValue);
            AddText(uText, std::wstring(xName.begin(), xName.end()).c_str());
            if (bTitles && u % 2 == 0)
            {
                unsigned int const uTitle = Tolva_GetHashID((xName + "Title").c_str());
                Tolva_Value xTitle;
                xTitle.SetValue(uTitle);
                // Titles sit on the hint's ".Title" parameter, whose text is on no page.
                pxBP->AddParameter(Tolva_ConcatenateHashID(Tolva_GetHashID(xName.c_str()), ".Title"), xTitle);
                // The page entry belongs to the parameter's value, uTitle, so a titled hint prints
                // "Title".
                AddText(uTitle, L"Title");
            }
        }
        m_pxType->GetBlueprints().Insert(uBlueprint, pxBP);
    }
    // A failed ASSERT_TRUE returns from Publish only; the calling test is marked as failed but
    // runs on.
    void Publish() { ASSERT_TRUE(Tolva_HashedLocalisedText::StorePage(kuMenuPage, m_pxPage, true)); }
    FakeGame m_xGame;
    Tolva_BlueprintType* m_pxType = nullptr;
    Tolva_HashedLocalisedText_Page* m_pxPage = nullptr;
};

// The timer is tested before the frame time is taken off. Three updates of 4 seconds pass the 10
// second mark, yet M0 stays because the third still saw 2; the fourth sees -2 and picks.
TEST_F(LoadingHints, MissionHintFirstThenGeneralThenEveryTenSeconds)
{
    AddHints(kuGeneral, "G", 3, false);
    AddHints(kuMission, "M", 2, false);
    Publish();
    m_xGame.uMission = kuMission;
    Exec(L"Frontend.LoadingScreen.OnInit");
    EXPECT_EQ(Exec(L"Frontend.LoadingScreen.PopulateHintText"), L"M0");
    EXPECT_EQ(ZT_FrontEnd_LoadingScreen::GetSelectedHint().eType, ZT_HINT_TYPE_MISSION);
    m_xGame.fFrame = 4.0f;
    for (int i = 0; i < 3; ++i) // 10 → 6 → 2 → -2
        Exec(L"Frontend.LoadingScreen.OnUpdate");
    EXPECT_EQ(Exec(L"Frontend.LoadingScreen.PopulateHintText"), L"M0");
    Exec(L"Frontend.LoadingScreen.OnUpdate"); // at or below 0: the next one
    EXPECT_EQ(Exec(L"Frontend.LoadingScreen.PopulateHintText"), L"G0");
    // Exactly 10, not 6: the update that picks a new hint does not also take off its frame.
    EXPECT_FLOAT_EQ(ZT_FrontEnd_LoadingScreen::GetTimer(), 10.0f);
    EXPECT_EQ(ZT_FrontEnd_LoadingScreen::GetNumRecentlyShown(), 2u);
}

// The first slot does not fall back to general hints. It still counts as shown when it stays
// empty, so the next pick is the second slot, which does use them.
TEST_F(LoadingHints, GeneralHintsOnlyLeaveTheFirstSlotEmpty)
{
    AddHints(kuGeneral, "G", 2, false);
    Publish();
    Exec(L"Frontend.LoadingScreen.OnInit");
    EXPECT_EQ(ZT_FrontEnd_LoadingScreen::GetSelectedHint().eType, ZT_HINT_TYPE_NONE);
    EXPECT_EQ(Exec(L"Frontend.LoadingScreen.PopulateHintText"), L" ");
    EXPECT_EQ(ZT_FrontEnd_LoadingScreen::GetNumHintsShown(), 1);
    ZT_FrontEnd_LoadingScreen::SelectHint();
    EXPECT_EQ(Exec(L"Frontend.LoadingScreen.PopulateHintText"), L"G0");
}

TEST_F(LoadingHints, TitlesPrintASpaceWhenMissing)
{
    AddHints(kuMission, "M", 2, true);
    Publish();
    m_xGame.uGeneral = 0;
    m_xGame.uMission = kuMission;
    Exec(L"Frontend.LoadingScreen.OnInit");
    // "M0" (key 0) holds a title; its ".Title" entry was read as a hint too.
    EXPECT_EQ(Exec(L"Frontend.LoadingScreen.HintHasTitle"), L"1");
    EXPECT_EQ(Exec(L"Frontend.LoadingScreen.PopulateHintTitleText"), L"Title");
    ZT_FrontEnd_LoadingScreen::SelectHint(); // second slot: no general hints, game mode none
    ZT_FrontEnd_LoadingScreen::SelectHint(); // random: the remaining mission hints
    // The entries left are M1 and the ".Title" entry of M0. Neither has a title of its own, so the
    // result holds whichever comes up.
    EXPECT_EQ(Exec(L"Frontend.LoadingScreen.HintHasTitle"), L"0");
    EXPECT_EQ(Exec(L"Frontend.LoadingScreen.PopulateHintTitleText"), L" ");
}

// Thirty picks are recorded over 25 hints. Picks 1 to 25 use up the lists, pick 26 is the empty
// first slot after the rebuild, and picks 27 to 30 show four hints, which with the 3 held back
// makes 7.
TEST_F(LoadingHints, RecentlyShownAreHeldBackAcrossScreensUntilTheListsRunDry)
{
    AddHints(kuGeneral, "G", 25, false);
    Publish();
    std::vector<std::wstring> xShown;
    for (int iScreen = 0; iScreen < 3; ++iScreen)
    {
        Exec(L"Frontend.LoadingScreen.OnInit"); // first slot: nothing (general only)
        for (int i = 0; i < 10; ++i)
        {
            ZT_FrontEnd_LoadingScreen::SelectHint();
            xShown.push_back(Exec(L"Frontend.LoadingScreen.PopulateHintText"));
        }
        Exec(L"Frontend.LoadingScreen.OnDeInit");
    }
    // All 25 appear before any comes back, across the three screens.
    std::vector<std::wstring> const xFirst(xShown.begin(), xShown.begin() + 25);
    for (size_t i = 0; i < xFirst.size(); ++i)
        for (size_t j = i + 1; j < xFirst.size(); ++j)
            EXPECT_NE(xFirst[i], xFirst[j]);
    // Then the lists ran dry: the newest 3 stay held back, the rebuilt lists
    // start a new screen's count (a first slot: nothing), and 4 more show.
    EXPECT_EQ(ZT_FrontEnd_LoadingScreen::GetNumRecentlyShown(), 7u);
}

// The game still reports kuGeneral, but no blueprint has that ID, so a missing set acts like an
// empty one. Picking must also return instead of rebuilding empty lists forever.
TEST_F(LoadingHints, NoHintsAtAllSelectNothingAndEnd)
{
    Publish();
    Exec(L"Frontend.LoadingScreen.OnInit");
    for (int i = 0; i < 3; ++i)
        ZT_FrontEnd_LoadingScreen::SelectHint();
    EXPECT_EQ(ZT_FrontEnd_LoadingScreen::GetSelectedHint().eType, ZT_HINT_TYPE_NONE);
    EXPECT_EQ(Exec(L"Frontend.LoadingScreen.PopulateHintText"), L" ");
    // Each empty selection rebuilt the (empty) lists once, which starts the count again.
    EXPECT_EQ(ZT_FrontEnd_LoadingScreen::GetNumHintsShown(), 1);
}
TEST_F(LoadingHints, SoloSurvivalTakesTheSurvivalHintsWhenTheyAreLoaded)
{
    struct Case
    {
        bool bSolo;
        bool bSurvivalHints;
        // Size of the chosen list before OnInit takes its first hint.
        unsigned int uModeHints;
        wchar_t const* wszFirst;
    };
    Case const axCases[] = {{true, true, 3, L"S0"}, {true, false, 2, L"R0"}, {false, true, 2, L"R0"}};
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(testing::Message() << rxCase.bSolo << rxCase.bSurvivalHints);
        // The framework has already run SetUp for the first case and will run TearDown after the
        // last, so only the cases between need the pair. m_xGame is not rebuilt, which is why its
        // fields are set again below.
        if (&rxCase != axCases)
        {
            TearDown(); // a fresh blueprint store and text page for each case
            SetUp();
        }
        m_xGame.uGeneral = 0;
        m_xGame.uMode = kuMode;
        m_xGame.bSolo = rxCase.bSolo;
        // The mode's own hints are present in every case, so a count of 3 rather than 5 shows that
        // the survival hints replace them instead of joining them.
        AddHints(kuMode, "R", 2, false);
        if (rxCase.bSurvivalHints)
            AddHints(ZT_FrontEnd_LoadingScreen::kuSoloSurvivalHints, "S", 3, false);
        Publish();
        Exec(L"Frontend.LoadingScreen.OnInit"); // the only list left gives the first hint
        EXPECT_EQ(Exec(L"Frontend.LoadingScreen.PopulateHintText"), rxCase.wszFirst);
        // GetNumHints counts what is left in the list: of three survival hints S0 is taken,
        // leaving 2, and adding 1 gives back 3.
        EXPECT_EQ(ZT_FrontEnd_LoadingScreen::GetNumHints(ZT_HINT_TYPE_GAME_MODE) + 1, rxCase.uModeHints);
    }
}

// Runs without the fixture, on the real neighbour class, whose answer follows the global settings
// at the time of the call.
TEST(LoadingHintsGame, SoloSurvivalIsASinglePlayerSurvivalGame)
{
    bool const bWasSingle = ZT_Settings::s_bIsSinglePlayer;
    unsigned int const uWasMode = ZT_Settings::s_xGame.m_uGameMode;
    ZT_FrontEnd_LoadingScreen_Neighbours const xGame;
    struct Case
    {
        bool bSingle;
        unsigned int uMode;
        bool bSolo;
    };
    for (Case const& rxCase : {Case{true, GAMEMODE_SURVIVAL, true}, Case{false, GAMEMODE_SURVIVAL, false}, Case{true, GAMEMODE_CAMPAIGN, false}})
    {
        ZT_Settings::s_bIsSinglePlayer = rxCase.bSingle;
        ZT_Settings::s_xGame.m_uGameMode = rxCase.uMode;
        EXPECT_EQ(xGame.IsSoloSurvival(), rxCase.bSolo) << rxCase.bSingle << " " << rxCase.uMode;
    }
    // The settings are shared by the whole test program. EXPECT_EQ does not return on failure, so
    // this restore is reached even when a case fails.
    ZT_Settings::s_bIsSinglePlayer = bWasSingle;
    ZT_Settings::s_xGame.m_uGameMode = uWasMode;
}
} // namespace zt_frontend_hints_test
