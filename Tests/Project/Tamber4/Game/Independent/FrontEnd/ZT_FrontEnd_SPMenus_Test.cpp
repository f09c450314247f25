// The single-player menu pages: mission select (list, unlock rule, rows,
// progress, completion, long shot, selection) and campaign (start, new
// game, texts), through their console names as the menu data runs them.
#include "Project/Tamber4/Game/Independent/Core/ZT_Core.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Difficulty.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode_System.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_Catalogue.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_CharacterSelect.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_InGame.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_InGame_Neighbours.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_Loadout_Neighbours.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_ServiceRecord_Neighbours.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_InGame_MissionComplete.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_MainPages.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_MissionSelect.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_Rewards_Neighbours.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_SPMenus.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_SPMenus_Neighbours.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_SinglePlayer_Campaign.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_SinglePlayer_CustomDifficulty.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_SinglePlayer_Difficulty.h"
#include "Project/Tamber4/Game/Independent/GUIMenu/ZT_GUIMenu_MessageBoxes.h"
#include "Project/Tamber4/Game/Independent/Levels/ZT_Levels.h"
#include "Project/Tamber4/Game/Independent/LoadAndSave/ZT_SaveGame.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Multiplayer_Game.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Tests/Project/Tamber4/Game/Independent/Core/ZT_TestBlueprints.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_HashedLocalisedText.h"
#include "Tolva/Independent/Core/Tolva_String.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <gtest/gtest.h>

#include <cstring>
#include <cwchar>
#include <limits>
#include <string>
#include <tuple>
#include <vector>

namespace zt_frontend_spmenus_test
{
using ZT_TestBlueprints::Add;
using ZT_TestBlueprints::Set;
using Record = ZT_GeneralGameSettings::ObjectiveRecord;

constexpr unsigned int kuFilePath = 0xD4353BA1u;
constexpr unsigned int kuMission = 0x3FBE818Cu;
constexpr unsigned int kuGameMode = 0x96983C95u;
constexpr unsigned int kuGrouping = 0x55CE7487u;
constexpr unsigned int kuVisibleName = 0x07D3E1FDu;
// This is the key under which a level blueprint names its text page, whereas kuLevelPage is the
// value stored there. The two are easily confused, because both are plain hashes and both speak of
// a page.
constexpr unsigned int kuTextPage = 0xC43A493Cu;
constexpr unsigned int kuLevelPage = 0x5A5Au;
constexpr unsigned int kuMenuPage = 0x0033155Fu;
constexpr unsigned int kuObjectivePage = 0x0B0Bu;
constexpr unsigned int kuObjectivesType = 0x3FA06E5Au;
constexpr unsigned int kuNumLevels = 5;
// The order of this array is the order of the missions: index 2 is level 0x300, whose mission is
// "m2". The tests pass list indices to the commands and compare the resulting hashes with this
// array, so changing the order changes nearly every expectation about the list.
constexpr unsigned int kauLevels[kuNumLevels] = {0x100u, 0x200u, 0x300u, 0x400u, 0x500u};

// The console takes a plain function pointer for its output, which cannot carry a local string
// along, so the text is gathered here. Capture appends, which keeps output whole when it arrives
// in several calls.
std::wstring g_wszOutput;
void Capture(wchar_t const* wszText) { g_wszOutput += wszText; }

// The line's output; the command's answer in rbResult.
std::wstring Exec(std::wstring const& rxLine, bool* pbResult = nullptr)
{
    // Without this the text of the previous command would stand in front of the new one. A caller
    // that does not need the command's answer leaves pbResult null, and that null goes straight to
    // the console.
    g_wszOutput.clear();
    Tolva_CommandConsole::Execute(rxLine.c_str(), pbResult, &Capture);
    return g_wszOutput;
}
std::wstring MS(std::wstring const& rxLine, bool* pbResult = nullptr) { return Exec(L"ZT.Frontend.MissionSelect." + rxLine, pbResult); }

// Stands in for the world around the menu pages. Calls that would do something are recorded in
// lists and counters or do nothing, and questions are answered from fields the test sets
// beforehand. SetUp registers the fixture's one instance, so the pages under test reach it through
// the static neighbours pointer and not through an argument.
struct FakeWorld : ZT_FrontEnd_SPMenus_Neighbours
{
    std::vector<std::string> xNotDownloaded;
    std::vector<std::string> xPrefetched;
    int iLevelFilesBoxes = 0;
    std::vector<unsigned int> xSaved;
    bool bAutosaves = false;
    // A new game is expected to save to this slot after the profile's slot 0, which is why that
    // test looks for the list 0, 3. The value must stay different from 0, or the two saves could
    // not be told apart.
    unsigned int uOldestAutosave = 3;
    std::vector<unsigned int> xSelectedSkins;
    std::vector<unsigned int> xActorSkins;
    std::vector<unsigned int> xMapRequests;
    bool bLobbyGuest = false;
    std::vector<unsigned int> xOpened;
    std::vector<unsigned int> xClosed;
    int iCloseAll = 0;
    unsigned int uFocused = 0;
    bool bConfirmOpen = false;
    std::vector<unsigned int> xConfirmTexts;
    // Holds the action a confirm box was opened with. A test plays the press on OK by calling it;
    // while it is null, no such box has been asked for, or it was opened without an action.
    Action pfnConfirmed = nullptr;
    int iStatisticSeconds = 0;
    bool bPlaying = false;
    bool bTouch = false;
    int iRestarts = 0;
    int iWindReinitialisations = 0;
    std::vector<std::pair<unsigned int, unsigned int>> xFocused;
    unsigned int uLevelSeconds = 0;
    bool bSuccess = true;

    bool AreBlocksDownloaded(char const* szLevel) const override
    {
        // Names are compared as whole strings, so a test must list the full form the pages ask
        // for, such as "Envs/Levels\\m2.pc", and not the blueprint's shorter "Levels/m2". A name
        // not listed counts as downloaded, except the empty one, which is reported as missing. The
        // pointer is read without a check and must not be null.
        for (std::string const& rxName : xNotDownloaded)
            if (rxName == szLevel)
                return false;
        return *szLevel != 0;
    }
    void PrefetchLevel(char const* szLevel) override { xPrefetched.push_back(szLevel); }
    void OpenLevelFilesNotAvailableBox() override { ++iLevelFilesBoxes; }
    void SaveSlot(unsigned int uSlot) override { xSaved.push_back(uSlot); }
    bool DoAutosavesExist(unsigned int) const override { return bAutosaves; }
    unsigned int GetOldestAutoSaveSlot() const override { return uOldestAutosave; }
    void UpdateCanContinueCampaign() override {}
    void SetIsSavingGame(bool) override {}
    void SelectCharacterSkin(unsigned int uSkin) override { xSelectedSkins.push_back(uSkin); }
    void SetActorSkin(unsigned int uSkin) override { xActorSkins.push_back(uSkin); }
    void RequestMap(unsigned int uMission) override { xMapRequests.push_back(uMission); }
    bool IsLobbyGuest() const override { return bLobbyGuest; }
    bool OpenMenuPage(unsigned int uPage, bool, bool) override
    {
        // Nothing really opens. The page is only noted and success reported, so the focused page
        // changes only when a test sets uFocused itself.
        xOpened.push_back(uPage);
        return true;
    }
    bool CloseMenuPage(unsigned int uPage, bool) override
    {
        xClosed.push_back(uPage);
        return true;
    }
    void CloseAllMenuPages(bool) override { ++iCloseAll; }
    unsigned int GetFocusedPage() const override { return uFocused; }
    bool DoesPageExist(unsigned int) const override { return true; }
    void DeferOpeningMenuPage(unsigned int, unsigned int) override {}
    void SetBackMenuHash(unsigned int, unsigned int) override {}
    void ShowImage(int iTexture) override { xImages.push_back(iTexture); }
    std::vector<int> xImages;
    void OpenConfirmGoingForward(unsigned int uPage, unsigned int, unsigned int uText) override
    {
        xConfirmTexts.push_back(uText);
        // The top bit marks a page that would open only after a confirmation, which keeps it apart
        // from a direct opening in the same list. Page 0x0A11, for example, is recorded as
        // 0x80000A11.
        xOpened.push_back(uPage | 0x80000000u);
    }
    void OpenConfirmExecute(Action pfnOnOK, unsigned int, unsigned int uText) override
    {
        // The action is stored and not run, so a test can first check that nothing has changed yet
        // and then confirm.
        pfnConfirmed = pfnOnOK;
        xConfirmTexts.push_back(uText);
    }
    bool IsConfirmBoxOpen() const override { return bConfirmOpen; }
    void CloseConfirmBox() override {}
    void OpenLoadingCampaignBox(unsigned int uPage) override { xOpened.push_back(uPage); }
    int GetStatisticTotal(unsigned int) const override { return iStatisticSeconds; }
    // The current values: of the game mode, or unfiltered.
    int iModeStatistic = 0;
    // Two separate values let a test see which filter the page used. With 3 for the game mode and
    // 7 unfiltered, a text of "3 waves" can only come from the query limited to the mode.
    int GetCurrentStatistic(unsigned int, bool bForGameMode) const override { return bForGameMode ? iModeStatistic : iStatisticSeconds; }
    bool IsPlaying() const override { return bPlaying; }
    bool IsLastInputTouch() const override { return bTouch; }
    void RestartLevel() override { ++iRestarts; }
    void ReinitialiseWind() override { ++iWindReinitialisations; }
    void FocusButton(unsigned int uPage, unsigned int uButton) override { xFocused.push_back({uPage, uButton}); }
    unsigned int GetLevelSeconds() const override { return uLevelSeconds; }
    void DressFrontEndActor(unsigned int uSkin) override { xDressed.push_back(uSkin); }
    void BackOutOfFocusedPage() override { ++iBackOuts; }
    std::vector<unsigned int> xDressed;
    int iBackOuts = 0;
    unsigned int uNetlinkError = 0;
    unsigned int GetNetlinkError() const override { return uNetlinkError; }
    void PrefetchFile(char const*) override {}
    bool WasLevelSuccessful() const override { return bSuccess; }
    unsigned int GetLevelEndReason() const override { return 0; }
    // The HUD objective tracker's lists and the client objectives.
    std::vector<TrackerRow> xTrackerObjectives;
    std::vector<TrackerRow> xTrackerChallenges;
    std::vector<std::pair<unsigned int, ObjectiveFacts>> xObjectives;
    bool bChallengeDecision = true;
    std::vector<unsigned int> xTiles;
    unsigned int uSignature = 0;
    void GetTrackerObjectiveRows(std::vector<TrackerRow>& rxOut) const override { rxOut = xTrackerObjectives; }
    void GetTrackerChallengeRows(std::vector<TrackerRow>& rxOut) const override { rxOut = xTrackerChallenges; }
    bool GetObjectiveFacts(unsigned int uGuid, ObjectiveFacts& rxOut) const override
    {
        // The first entry with the guid wins. When none matches, rxOut is left as the caller
        // passed it, so the caller has to go by the return value.
        for (auto const& rxObjective : xObjectives)
            if (rxObjective.first == uGuid)
            {
                rxOut = rxObjective.second;
                return true;
            }
        return false;
    }
    void GetObjectiveGuids(std::vector<unsigned int>& rxOut) const override
    {
        rxOut.clear();
        for (auto const& rxObjective : xObjectives)
            rxOut.push_back(rxObjective.first);
    }
    bool IsChallengeDecisionSet() const override { return bChallengeDecision; }
    bool ShowTile(unsigned int uTile) override
    {
        xTiles.push_back(uTile);
        return true;
    }
    unsigned int GetLocalSignatureHash() const override { return uSignature; }
    // The character-select grid: absent unless bGrid.
    bool bGrid = false;
    int iGridSelection = -1;
    bool GetSkinGridSelection(int& riIndex) const override
    {
        // The index is written even when there is no grid; only the return value says whether it
        // counts. The highlight test relies on this by setting a selection while the grid is still
        // absent.
        riIndex = iGridSelection;
        return bGrid;
    }
    void SetSkinGridSelection(int iIndex) override { iGridSelection = iIndex; }
    // The lobby's players (by index), the control map, the results list.
    bool bLobby = false;
    std::vector<unsigned int> xLobbyGuids;
    bool HasLobby() const override { return bLobby; }
    unsigned int uLocalGuid = 999;
    unsigned int GetLocalPlayerGuid() const override { return uLocalGuid; }
    bool GetLobbyPlayerGuid(unsigned int uIndex, unsigned int& ruGuid) const override
    {
        // Without a lobby the guid list is ignored, so bLobby and the list can be set in either
        // order. On failure ruGuid stays untouched.
        if (!bLobby || uIndex >= xLobbyGuids.size())
            return false;
        ruGuid = xLobbyGuids[uIndex];
        return true;
    }
    std::vector<bool> xControlMapActive;
    void SetAdditionalControlMapActive(bool bActive) override { xControlMapActive.push_back(bActive); }
    float fAxis = 0.0f;
    float fFrameTime = 0.1f;
    float GetMenuScrollAxis() const override { return fAxis; }
    float GetFrameTime() const override { return fFrameTime; }
    bool bResultsList = false;
    float fListOffset = 0.0f;
    float fListMaxOffset = 0.0f;
    int iListScrollSets = 0;
    bool GetResultsListScroll(float& rfOffset, float& rfMaxOffset) const override
    {
        rfOffset = fListOffset;
        rfMaxOffset = fListMaxOffset;
        return bResultsList;
    }
    void SetResultsListScroll(float fOffset) override
    {
        // The offset is written back to the field the getter reads, so the next update sees its
        // own result. The counter separates an offset set again to the same value from one that
        // was never set, which the value alone cannot show.
        fListOffset = fOffset;
        ++iListScrollSets;
    }
    unsigned int uCommandPosts = 0;
    unsigned int uCommandPostsBreached = 0;
    void GetCommandPosts(unsigned int& ruTotal, unsigned int& ruBreached) const override
    {
        ruTotal = uCommandPosts;
        ruBreached = uCommandPostsBreached;
    }
    int iSaveMenuInits = 0;
    int iSaveMenuUpdates = 0;
};

void AddText(unsigned int uPage, std::vector<std::pair<unsigned int, std::wstring>> const& rxTexts)
{
    // The new page is handed over to the text system and not deleted here. Storing a page under an
    // ID that is already in use replaces it as a whole, so a test that adds the menu page again
    // must repeat the texts it still needs.
    auto* const pxPage = new Tolva_HashedLocalisedText_Page(static_cast<unsigned int>(rxTexts.size()) + 1, 512);
    for (auto const& rxText : rxTexts)
    {
        // The extra character is for the terminating zero that wcscpy writes. Without it a text
        // would run over the end of its allocation.
        wchar_t* const pwcText = pxPage->AllocateChars(static_cast<unsigned int>(rxText.second.size()) + 1);
        std::wcscpy(pwcText, rxText.second.c_str());
        pxPage->AddString(rxText.first, pwcText);
    }
    ASSERT_TRUE(Tolva_HashedLocalisedText::StorePage(uPage, pxPage, true));
}

// Sets up blueprints, texts, the fake world, the console commands and a campaign of five levels,
// so that a test can drive a page just as the menu data does: it sets profile and world, runs
// console lines and reads what they print or record. The pages keep their state in static classes,
// so the fixture clears that state at both ends.
class SPMenus : public ZT_TestBlueprints::Fixture
{
protected:
    // An epilogue "e0": a campaign level of grouping 1, the game in campaign
    // mode.
    static constexpr unsigned int kuEpilogue = 0x600u;
    void AddEpilogueLevel()
    {
        Tolva_Blueprint& rxLevel = Add(ZT_Levels::kuLevelBlueprintType, kuEpilogue);
        Set(rxLevel, kuMission, Tolva_String("e0"));
        Set(rxLevel, kuFilePath, Tolva_String("Levels/e0"));
        Set(rxLevel, kuGameMode, ZT_GameMode_System::GetGameModeBPHash(GAMEMODE_CAMPAIGN));
        Set(rxLevel, kuGrouping, ZT_Levels::s_uLevelFilterGroupHashes[1]);
        // SetUp has already initialised the level lists by the time a test adds this level. They
        // are therefore reset and initialised again, or the new blueprint would not be among them.
        ZT_Levels::Test_Reset();
        ZT_Levels::Initialise();
        ZT_Settings::SetGameMode(GAMEMODE_CAMPAIGN);
    }
    void SetUp() override
    {
        // The order matters. The base fixture comes first because blueprints are added below, and
        // the console must exist before the pages register their commands with it. The world is
        // set before any command can run, so no page falls back to other neighbours.
        ZT_TestBlueprints::Fixture::SetUp();
        Tolva_HashedLocalisedText::Initialise();
        ResetAll();
        ZT_FrontEnd_SPMenus_Neighbours::Set(&m_xWorld);
        Tolva_CommandConsole::EarlyInitialise();
        ZT_FrontEnd_SPMenus::AddCmdsAndVars();
        // Five campaign missions "m0" to "m4" in the main list, named "Mission n".
        std::vector<std::pair<unsigned int, std::wstring>> xNames;
        for (unsigned int u = 0; u < kuNumLevels; ++u)
        {
            // For u = 2 this gives blueprint 0x300 with mission "m2", path "Levels/m2" and text ID
            // 0x7002, which reads "Mission 2". The pages later ask for that level's file as
            // "Envs/Levels\\m2.pc".
            std::string const szMission = "m" + std::to_string(u);
            Tolva_Blueprint& rxLevel = Add(ZT_Levels::kuLevelBlueprintType, kauLevels[u]);
            Set(rxLevel, kuMission, Tolva_String(szMission.c_str()));
            Set(rxLevel, kuFilePath, Tolva_String(("Levels/" + szMission).c_str()));
            Set(rxLevel, kuGameMode, ZT_GameMode_System::GetGameModeBPHash(GAMEMODE_CAMPAIGN));
            Set(rxLevel, kuGrouping, ZT_Levels::s_uLevelFilterGroupHashes[0]);
            Set(rxLevel, kuTextPage, kuLevelPage);
            Set(rxLevel, kuVisibleName, 0x7000u + u);
            xNames.push_back({0x7000u + u, L"Mission " + std::to_wstring(u)});
        }
        AddText(kuLevelPage, xNames);
        // These are the format strings and fixed texts the pages look up by hash. The placeholders
        // must fit the arguments the commands pass: numbers for %d, wide strings for %ls.
        AddText(kuMenuPage, {{0xA5752DFFu, L"%d/%d"}, {0x50D7E91Au, L"%ls of %ls"}, {0x7484BE52u, L"%d of %d"},
                             {0xEE1C4026u, L"%d%%"}, {0x8719583Au, L"Mission complete"}, {0xEB6ED0EFu, L"You survived"},
                             {0x4944DE91u, L"You fell"}, {0x2CBA4788u, L"???"}});
        // Runs only after the five blueprints exist. The filter is then put on group 0, the group
        // given to these levels above; the epilogue level uses group 1 and so stays out of this
        // list.
        ZT_Levels::Initialise();
        ZT_Levels::SetActiveFilterGrouping(GAMEMODE_CAMPAIGN, 0);
    }
    void TearDown() override
    {
        Tolva_CommandConsole::Shutdown();
        // The world is a member of the fixture and dies with it soon after TearDown. Leaving the
        // static pointer set would let a later call reach a destroyed object.
        ZT_FrontEnd_SPMenus_Neighbours::Set(nullptr);
        ResetAll();
        Tolva_HashedLocalisedText::Shutdown();
        ZT_TestBlueprints::Fixture::TearDown();
    }
    static void ResetAll()
    {
        // Each class named here keeps static state that would leak into the next test. It runs at
        // the start as well as at the end, so a test does not depend on who ran before it. A page
        // class with new static state has to be added here.
        ZT_Levels::Test_Reset();
        ZT_Settings::Test_Reset();
        ZT_FrontEnd::Test_Reset();
        ZT_FrontEnd_MissionSelect::Test_Reset();
        ZT_FrontEnd_SinglePlayer_Campaign::Test_Reset();
        ZT_FrontEnd_SinglePlayer_Difficulty::Test_Reset();
        ZT_FrontEnd_SinglePlayer_CustomDifficulty::Test_Reset();
        ZT_FrontEnd_InGame_MissionComplete::Test_Reset();
        ZT_FrontEnd_CharacterSelect::Test_Reset();
        ZT_FrontEnd_Main::Test_Reset();
        ZT_FrontEnd_Coop::Test_Reset();
        ZT_FrontEnd_Collectibles::Test_Reset();
        ZT_Game::Test_Reset();
        ZT_Core::Test_Reset();
        ZT_Player::s_xPlayerProfile = ZT_PlayerProfile();
    }
    static ZT_GeneralGameSettings& Profile() { return ZT_Player::s_xPlayerProfile.GetGeneralGameSettings(); }
    // An objective blueprint of a group, named on the objective page.
    static void AddObjective(unsigned int uObjective, unsigned int uGroup, int iKind = 4, float fThreshold = -1.0f)
    {
        // The objective's own hash serves as its text ID on the objective page, and the group's
        // hash is the text ID of its header. A test can therefore name objective 0xA1 and group
        // 0x61 simply by adding texts under those numbers.
        Tolva_Blueprint& rxObjective = Add(kuObjectivesType, uObjective);
        Set(rxObjective, 0x88E593F2u, uGroup);
        Set(rxObjective, 0x898A21EFu, uObjective);
        Set(rxObjective, 0x8E6C9181u, kuObjectivePage);
        Set(rxObjective, 0x2C196025u, iKind);
        Set(rxObjective, 0x6F62F742u, fThreshold);
    }
    FakeWorld m_xWorld;
};

// ---- Mission list ----------------------------------------------------------

TEST_F(SPMenus, MissionListUnlocksUpToTheFurthestMissionInSinglePlayerOnTheMainList)
{
    struct Case
    {
        unsigned int uCompleted; // missions 0 .. n-1 completed
        bool bSinglePlayer;
        unsigned int uUnlocked;  // rows that print a name
    };
    // With nothing completed only row 0 has a name. With missions 0 to 2 completed, rows 0 to 3
    // have one, since the next mission opens too. Outside single player the rule does not apply
    // and all five rows print even on an empty profile.
    for (Case const& rxCase : {Case{0, true, 1}, Case{3, true, 4}, Case{0, false, kuNumLevels}})
    {
        // Completions would add up from case to case, so each case starts from a new profile.
        ZT_Player::s_xPlayerProfile = ZT_PlayerProfile();
        for (unsigned int u = 0; u < rxCase.uCompleted; ++u)
            Profile().SetLevelCompleted(GAMEMODE_CAMPAIGN, kauLevels[u], ZT_Difficulty::kuEasy, true);
        ZT_Settings::s_bIsSinglePlayer = rxCase.bSinglePlayer;
        // The loop runs one step past the last level on purpose: row 5 has no mission and must
        // print nothing and answer false, whatever is unlocked.
        for (unsigned int uRow = 0; uRow <= kuNumLevels; ++uRow)
        {
            bool bResult = false;
            std::wstring const wszName = MS(L"PopulateLevelNamesListbox " + std::to_wstring(uRow), &bResult);
            bool const bUnlocked = uRow < rxCase.uUnlocked;
            EXPECT_EQ(bResult, bUnlocked) << rxCase.uCompleted << " row " << uRow;
            EXPECT_EQ(wszName, bUnlocked ? L"Mission " + std::to_wstring(uRow) : L"") << uRow;
        }
    }
}

// Refusing a choice does not undo it. The index is 2 afterwards although the command answered
// false, so a caller has to go by the answer and not by the stored index. The prefetch list at the
// end holds only "m1", which shows that the refused mission got no hint.
TEST_F(SPMenus, SetMissionIndexChecksTheMissionAtTheNewIndex)
{
    // The level named last (the settings' level name) is there; the chosen
    // one is not: the choice is refused with the level-files box.
    ZT_Settings::SetLevelName("Envs/Levels\\m0.pc");
    m_xWorld.xNotDownloaded = {"Envs/Levels\\m2.pc"};
    bool bResult = true;
    MS(L"SetMissionIndex 2", &bResult);
    EXPECT_FALSE(bResult);
    EXPECT_EQ(m_xWorld.iLevelFilesBoxes, 1);
    EXPECT_EQ(ZT_FrontEnd_MissionSelect::GetMissionIndex(), 2);
    // A mission that is there gets its prefetch hint.
    MS(L"SetMissionIndex 1", &bResult);
    EXPECT_TRUE(bResult);
    EXPECT_EQ(m_xWorld.xPrefetched, std::vector<std::string>{"Envs/Levels\\m1.pc"});
    // -1 is stored without a check.
    MS(L"SetMissionIndex -1", &bResult);
    EXPECT_TRUE(bResult);
    EXPECT_EQ(m_xWorld.iLevelFilesBoxes, 1);
    EXPECT_EQ(ZT_FrontEnd_MissionSelect::GetMissionIndex(), -1);
}

// Selecting index 3 has several effects at once: hash 0x400 becomes the selected level, the same
// hash goes to the lobby as a map request, and slot 0 is saved. The level's file name is not
// checked until ApplySelectedLevel has run.
TEST_F(SPMenus, OnSelectStoresTheLevelAsksTheLobbyChoosesTheSkinAndSavesTheProfile)
{
    MS(L"SetMissionIndex 3");
    MS(L"OnSelect");
    EXPECT_EQ(ZT_FrontEnd::GetSelectedLevelHash(), kauLevels[3]);
    EXPECT_EQ(m_xWorld.xMapRequests, std::vector<unsigned int>{kauLevels[3]});
    EXPECT_EQ(m_xWorld.xSaved, std::vector<unsigned int>{0u});
    bool const bSkins = ZT_Settings::GetGameModeRules().SupportsSkinSelection(999);
    // Exactly one of the two skin calls may happen. Which one depends on whether the mode's rules
    // allow choosing a skin, so the sum is checked first and then the list that applies.
    EXPECT_EQ(m_xWorld.xSelectedSkins.size() + m_xWorld.xActorSkins.size(), 1u);
    if (bSkins)
        EXPECT_EQ(m_xWorld.xSelectedSkins, std::vector<unsigned int>{0x4A8F8301u});
    else
        EXPECT_EQ(m_xWorld.xActorSkins, std::vector<unsigned int>{0x4A8F8301u});
    // "Core.StartGame" takes the selected level's file.
    ZT_FrontEnd_MissionSelect::ApplySelectedLevel();
    EXPECT_STREQ(ZT_Game::GetLevelFileName(), "Envs/Levels\\m3.pc");
}

// A level name that is already set wins over the profile, even though the profile has mission 1 as
// its current one. Only once the name is empty does the profile's mission supply "m1".
TEST_F(SPMenus, StartGameFallsBackToTheProfilesMissionOnlyWhenNoLevelIsNamed)
{
    Profile().SetCurrentMission(GAMEMODE_CAMPAIGN, kauLevels[1]);
    ZT_Game::SetLevelFileName("Samples\\given.tlx");
    ZT_FrontEnd_MissionSelect::ApplySelectedLevel();
    EXPECT_STREQ(ZT_Game::GetLevelFileName(), "Samples\\given.tlx");
    ZT_Game::SetLevelFileName("");
    ZT_FrontEnd_MissionSelect::ApplySelectedLevel();
    EXPECT_STREQ(ZT_Game::GetLevelFileName(), "Envs/Levels\\m1.pc");
}

// ---- Objective rows and progress -------------------------------------------

TEST_F(SPMenus, RowsGroupPrimaryUnderHeadersOptionalByGroupAndChallengesFlat)
{
    AddObjective(0xA1u, 0x61u);
    AddObjective(0xA2u, 0x61u);
    AddObjective(0xB1u, 0x62u);
    AddText(kuObjectivePage, {{0xA1u, L"First"}, {0xA2u, L"Second"}, {0xB1u, L"Third"}, {0x61u, L"Group A"}, {0x62u, L"Group B"}});
    // The second value of a record is the objective and the last its best value. A first value of
    // 2 counts as completed; 0 and 1 do not. The middle argument picks the list: 0 for primary, 1
    // for optional, 2 for challenges. Group 0x61 is split by 0xB1 here, so the rows must be
    // gathered by group and not merely copied in order.
    Profile().SetProfileObjectiveData(kauLevels[0], 0, {{2, 0xA1u, 0, 0.0f}, {0, 0xB1u, 0, 0.0f}, {2, 0xA2u, 0, 0.0f}});
    Profile().SetProfileObjectiveData(kauLevels[0], 1, {{2, 0xA1u, 0, 0.0f}, {1, 0xB1u, 0, 0.0f}, {2, 0xA2u, 0, 0.0f}});
    Profile().SetProfileObjectiveData(kauLevels[0], 2, {{2, 0xA1u, 0, 0.0f}, {0, 0xB1u, 0, 0.0f}});
    MS(L"OnInit");
    // Primary: header A, First, Second, header B, Third; shown bottom-up.
    std::vector<std::wstring> xPrimary;
    std::vector<std::wstring> xTemplates;
    // The rows are built as Group A, First, Second, Group B, Third and read from the end, so index
    // 0 gives Third and index 4 the first header. The template lookup must turn the list round in
    // the same way, or headers and entries would swap their looks. Template 1 is a header and 0 an
    // entry.
    for (int i = 0; i < 5; ++i)
    {
        xPrimary.push_back(MS(L"PopulatePrimaryObjectiveListboxText " + std::to_wstring(i)));
        xTemplates.push_back(MS(L"PrimaryObjectiveEntryTemplateLookup " + std::to_wstring(i)));
    }
    EXPECT_EQ(xPrimary, (std::vector<std::wstring>{L"Third", L"Group B", L"Second", L"First", L"Group A"}));
    EXPECT_EQ(xTemplates, (std::vector<std::wstring>{L"0", L"1", L"0", L"0", L"1"}));
    // Optional: one row per group, complete only when the whole group is.
    EXPECT_EQ(MS(L"PopulateOptionalObjectiveListboxText 0"), L"Group A");
    // Group A has both its records at 2, while Group B's only record is at 1. The quantity counts
    // groups and not records, hence 1/2 although two of three records are completed.
    EXPECT_EQ(MS(L"OptionalObjectiveCompleteIconVisibility 0"), L"1");
    EXPECT_EQ(MS(L"OptionalObjectiveCompleteIconVisibility 1"), L"0");
    bool bResult = true;
    EXPECT_EQ(MS(L"PopulateOptionalObjectiveListboxText 2", &bResult), L"");
    EXPECT_FALSE(bResult);
    EXPECT_EQ(MS(L"PopulateProgressQuantity 1"), L"1/2");
    // Challenges: no headers.
    EXPECT_EQ(MS(L"PopulateChallengeObjectiveListboxText 0"), L"First");
    EXPECT_EQ(MS(L"PopulateChallengeObjectiveListboxText 1"), L"Third");
    // Challenges are counted one by one: 0xA1 is completed and 0xB1 is not. The type therefore
    // does not count as completed, and a type of 3 lies past the three lists and is refused.
    EXPECT_EQ(MS(L"PopulateProgressQuantity 2"), L"1/2");
    EXPECT_EQ(MS(L"CompletedObjectiveType 2"), L"0");
    MS(L"PopulateProgressQuantity 3", &bResult);
    EXPECT_FALSE(bResult);
}

// A list holds ten rows at most. Eleven records go in, index 9 still prints the tenth, and index
// 10 is answered like any other row that does not exist.
TEST_F(SPMenus, TheEleventhRowOfAListIsDropped)
{
    std::vector<Record> xRecords;
    for (unsigned int u = 0; u < 11; ++u)
    {
        AddObjective(0xC0u + u, 0);
        xRecords.push_back({2, 0xC0u + u, 0, 0.0f});
    }
    AddText(kuObjectivePage, {{0xC0u + 9, L"Tenth"}, {0xC0u + 10, L"Eleventh"}});
    Profile().SetProfileObjectiveData(kauLevels[0], 2, xRecords);
    MS(L"OnInit");
    EXPECT_EQ(ZT_FrontEnd_MissionSelect::GetRows(2).size(), 10u);
    EXPECT_EQ(MS(L"PopulateChallengeObjectiveListboxText 9"), L"Tenth");
    bool bResult = true;
    MS(L"PopulateChallengeObjectiveListboxText 10", &bResult);
    EXPECT_FALSE(bResult);
}

TEST_F(SPMenus, ChallengeValuesPrintByTheirKind)
{
    // The kind decides how a value prints, and the last argument is the threshold it is measured
    // against. The same kind is used for both numbers of the "of" text.
    AddObjective(0xD0u, 0, 0, 150.0f);  // a time
    AddObjective(0xD1u, 0, 2, 7.5f);    // a whole number
    AddObjective(0xD2u, 0, 9, 3.0f);    // no numeric display
    // A damaged record's best that is no number prints as 0.
    Profile().SetProfileObjectiveData(kauLevels[0], 2, {{0, 0xD0u, 0, 125.0f}, {0, 0xD1u, 0, 2.5f}, {0, 0xD2u, 0, 1.0f},
                                                        {0, 0xD1u, 0, std::numeric_limits<float>::quiet_NaN()}});
    MS(L"OnInit");
    EXPECT_EQ(MS(L"PopulateChallengeBestValueListbox 3"), L"0");
    // 125 seconds are two minutes and five seconds, and the threshold of 150 gives 2:30. For whole
    // numbers 2.5 prints as 3 and 7.5 as 8, so halves go up here instead of being cut off.
    EXPECT_EQ(MS(L"PopulateChallengeBestValueListbox 0"), L"2:05");
    EXPECT_EQ(MS(L"PopulateChallengeBestValueListbox 1"), L"3");
    EXPECT_EQ(MS(L"PopulateChallengeBestValueListbox 2"), L"");
    EXPECT_EQ(MS(L"PopulateChallengeBestAndThresholdVal 0"), L"2:05 of 2:30");
    EXPECT_EQ(MS(L"PopulateChallengeBestAndThresholdVal 1"), L"3 of 8");
}

// A completed mission alone is worth its weight. By default that makes 50%, and with 0.25 from the
// blueprint it makes 25%. The page is initialised again after each change before the percentage is
// read. Weight 3, which the blueprint does not mention, keeps its 0.15.
TEST_F(SPMenus, OverallCompletionWeighsTheMissionObjectivesAndCollectibles)
{
    // Completed, nothing else: half.
    Profile().SetLevelCompleted(GAMEMODE_CAMPAIGN, kauLevels[0], ZT_Difficulty::kuEasy, true);
    MS(L"OnInit");
    EXPECT_EQ(MS(L"PopulateOverallMissionCompletion"), L"50%");
    // The weights blueprint replaces them.
    Tolva_Blueprint& rxWeights = Add(0x062F96F4u, 0x0E2DA322u);
    Set(rxWeights, 0xFB9F03ABu, 0.25f);
    MS(L"OnInit");
    EXPECT_EQ(MS(L"PopulateOverallMissionCompletion"), L"25%");
    EXPECT_FLOAT_EQ(ZT_FrontEnd_MissionSelect::GetWeight(3), 0.15f);
    // A mission the collectible catalogue does not know counts no
    // collectibles (its "not in table" answer is not a count).
    EXPECT_EQ(ZT_FrontEnd_MissionSelect::GetCollectibleProgress().m_iTotal, 0);
    // With nothing to collect the progress reads 0/0, yet the type does not count as complete.
    // Type 9 is out of range and refused, which is a different answer from an empty type.
    EXPECT_EQ(MS(L"PopulateCollectibleProgress 6"), L"0/0");
    EXPECT_EQ(MS(L"CollectibleTypeComplete 6"), L"0");
    bool bResult = true;
    MS(L"PopulateCollectibleProgress 9", &bResult);
    EXPECT_FALSE(bResult);
}

TEST_F(SPMenus, LongShotShowsTheBestRankWithEqualRanksGoingToTheHarderDifficulty)
{
    struct Shot
    {
        unsigned int uDifficulty, uRank;
        float fDistance;
    };
    struct Case
    {
        std::vector<Shot> xShots;
        unsigned int uRank, uDifficulty;
        float fDistance;
    };
    // In the first case rank 2 was reached on difficulties 0 and 3, so 3 wins with 250 although
    // 300 is farther, and the 400 shot loses on its rank of 1. In the second both ranks are 0 and
    // the 120 shot on difficulty 1 is shown instead of the 90 shot on 2. Without a shot the
    // answers are rank 0, easy and no distance.
    Case const axCases[] = {
        {{{0, 2, 300.0f}, {3, 2, 250.0f}, {1, 1, 400.0f}}, 2, ZT_Difficulty::IntToDifficulty(3), 250.0f},
        {{{1, 0, 120.0f}, {2, 0, 90.0f}}, 0, ZT_Difficulty::IntToDifficulty(1), 120.0f},
        {{}, 0, ZT_Difficulty::kuEasy, 0.0f},
    };
    for (Case const& rxCase : axCases)
    {
        ZT_Player::s_xPlayerProfile = ZT_PlayerProfile();
        for (Shot const& rxShot : rxCase.xShots)
            Profile().SetLevelLongShotData(GAMEMODE_CAMPAIGN, kauLevels[0], rxShot.uDifficulty, rxShot.uRank, rxShot.fDistance);
        MS(L"OnInit");
        EXPECT_EQ(ZT_FrontEnd_MissionSelect::GetLongShotRank(), rxCase.uRank);
        EXPECT_EQ(ZT_FrontEnd_MissionSelect::GetLongShotDifficulty(), rxCase.uDifficulty);
        EXPECT_FLOAT_EQ(ZT_FrontEnd_MissionSelect::GetLongShotDistance(), rxCase.fDistance);
    }
}

// ---- Difficulty ------------------------------------------------------------

TEST_F(SPMenus, DifficultyChoicesDuringPlayAskWithOrWithoutRestart)
{
    struct Case
    {
        char const* szName;
        unsigned int uPlaying;
        bool bPlaying;
        unsigned int uExpectedText; // 0: applied at once
    };
    // Starting from easy during play, Medium asks with one text and Authentic with another.
    // Choosing the difficulty already being played asks nothing, and neither does a choice outside
    // play.
    Case const axCases[] = {
        {"Medium", ZT_Difficulty::kuEasy, true, 0xFED80385u},
        {"Authentic", ZT_Difficulty::kuEasy, true, 0x917A00FCu},
        {"Easy", ZT_Difficulty::kuEasy, true, 0},
        {"Authentic", ZT_Difficulty::kuEasy, false, 0},
    };
    for (Case const& rxCase : axCases)
    {
        ZT_Settings::s_xGame.SetDifficulty(rxCase.uPlaying);
        m_xWorld.bPlaying = rxCase.bPlaying;
        m_xWorld.xConfirmTexts.clear();
        m_xWorld.pfnConfirmed = nullptr;
        bool bResult = false;
        Exec(L"Frontend.SinglePlayer.Difficulty.SetDifficulty " + std::wstring(rxCase.szName, rxCase.szName + std::strlen(rxCase.szName)),
             &bResult);
        EXPECT_TRUE(bResult);
        // The difficulty value is the hash of its name, so the expected value can be worked out
        // from the same word the command receives.
        unsigned int const uChosen = Tolva_GetHashID(rxCase.szName);
        // The request is stored at once, even when a box is opened. The difficulty in force is a
        // separate value and, in the cases that ask, must still be the old one until the action
        // runs.
        EXPECT_EQ(ZT_FrontEnd_SinglePlayer_Difficulty::GetRequestedDifficulty(), uChosen);
        if (rxCase.uExpectedText == 0)
        {
            EXPECT_TRUE(m_xWorld.xConfirmTexts.empty()) << rxCase.szName;
            EXPECT_EQ(ZT_Settings::s_xGame.GetDifficulty().GetActualSelectedDifficulty(), uChosen) << rxCase.szName;
            continue;
        }
        EXPECT_EQ(m_xWorld.xConfirmTexts, std::vector<unsigned int>{rxCase.uExpectedText}) << rxCase.szName;
        EXPECT_EQ(ZT_Settings::s_xGame.GetDifficulty().GetActualSelectedDifficulty(), rxCase.uPlaying) << rxCase.szName;
        // Confirming applies it; only the authentic change restarts.
        int const iRestarts = m_xWorld.iRestarts;
        ASSERT_NE(m_xWorld.pfnConfirmed, nullptr);
        m_xWorld.pfnConfirmed();
        EXPECT_EQ(ZT_Settings::s_xGame.GetDifficulty().GetActualSelectedDifficulty(), uChosen);
        // Confirming has to reach both places: the settings of the running game and the player's
        // profile. The restart counter is never cleared between cases, so the difference from
        // before the confirmation is compared.
        EXPECT_EQ(ZT_Player::s_xPlayerProfile.GetDifficulty().GetActualSelectedDifficulty(), uChosen);
        EXPECT_EQ(m_xWorld.iRestarts - iRestarts, rxCase.uExpectedText == 0x917A00FCu ? 1 : 0);
    }
}

// The flow control is the step that would move on from the page. After a tap on another difficulty
// the first request is refused and the value stays 0; the same request repeated is accepted and
// stores 4. The world must report touch as the last input before the difficulty is chosen.
TEST_F(SPMenus, OnTouchTheFirstTapOnADifferentDifficultyOnlySelectsIt)
{
    m_xWorld.bTouch = true;
    Exec(L"Frontend.SinglePlayer.Difficulty.SetDifficulty Hard");
    bool bResult = true;
    Exec(L"Frontend.SinglePlayer.Difficulty.SetFlowControl 4", &bResult);
    EXPECT_FALSE(bResult);
    EXPECT_EQ(ZT_FrontEnd_SinglePlayer_Difficulty::GetFlowControl(), 0);
    Exec(L"Frontend.SinglePlayer.Difficulty.SetFlowControl 4", &bResult);
    EXPECT_TRUE(bResult);
    EXPECT_EQ(ZT_FrontEnd_SinglePlayer_Difficulty::GetFlowControl(), 4);
}

TEST_F(SPMenus, ShootingRangeWindIsTheOptionPlusOneFromHardUp)
{
    ZT_Settings::SetGameMode(GAMEMODE_SHOOTING_RANGE);
    Exec(L"FrontEnd.SinglePlayer.Difficulty.SetWindStrengthOption 1");
    // Cleared so that the Medium step proves something: the strength must still be 0 after it.
    // Hard then gives option 1 plus one, which is 2, and the wind is set up anew exactly once over
    // both choices.
    ZT_Settings::s_xGame.m_uWindStrength = 0;
    Exec(L"Frontend.SinglePlayer.Difficulty.SetDifficulty Medium");
    EXPECT_EQ(ZT_Settings::s_xGame.m_uWindStrength, 0u);
    Exec(L"Frontend.SinglePlayer.Difficulty.SetDifficulty Hard");
    EXPECT_EQ(ZT_Settings::s_xGame.m_uWindStrength, 2u);
    EXPECT_EQ(m_xWorld.iWindReinitialisations, 1);
    EXPECT_EQ(Exec(L"Frontend.SinglePlayer.Difficulty.PopulateCurrentDifficultyIndex"), L"2");
    // A value past the option's range is refused.
    bool bResult = true;
    Exec(L"FrontEnd.SinglePlayer.Difficulty.SetWindStrengthOption 7", &bResult);
    EXPECT_FALSE(bResult);
}

TEST_F(SPMenus, CustomOptionsFollowTheMultiOptionAndResetToMedium)
{
    ZT_Player::s_xPlayerProfile.GetCustomDifficulty().SetDifficulty(ZT_Difficulty::kuHard);
    Exec(L"FrontEnd.SinglePlayer.CustomDifficulty.OnInit");
    // Multi-option 8 is the ammunition, 4 the combat finesse.
    Exec(L"FrontEnd.SinglePlayer.CustomDifficulty.SetCurrentMultiOption 8");
    EXPECT_EQ(Exec(L"FrontEnd.SinglePlayer.CustomDifficulty.GetDifficultyOption"), L"2");
    Exec(L"FrontEnd.SinglePlayer.CustomDifficulty.SetDifficultyOption 0");
    // The selector's numbering differs from that of the level options: 8 on the selector lands in
    // level option 4. The preset Hard reads as level 2, and a selector value of 10 belongs to no
    // level option, so it reads as -1.
    EXPECT_EQ(ZT_FrontEnd_SinglePlayer_CustomDifficulty::GetLevelOption(4), 0);
    Exec(L"FrontEnd.SinglePlayer.CustomDifficulty.SetCurrentMultiOption 10");
    EXPECT_EQ(Exec(L"FrontEnd.SinglePlayer.CustomDifficulty.GetDifficultyOption"), L"-1");
    // Leaving outside play on a preset saves the options into the profile.
    Exec(L"FrontEnd.SinglePlayer.CustomDifficulty.OnDeInit");
    // Level 0 of the page comes back from the profile as kuEasy. The profile is written to slot 0
    // in the same step, so leaving the page is what makes the change last.
    EXPECT_EQ(ZT_Player::s_xPlayerProfile.GetCustomDifficulty().GetOptionLevel(ZT_DIFFICULTY_OPTION_AMMO_ABUNDANCE), ZT_Difficulty::kuEasy);
    EXPECT_EQ(m_xWorld.xSaved, std::vector<unsigned int>{0u});
    // The reset asks first, then every option is Medium.
    Exec(L"FrontEnd.SinglePlayer.CustomDifficulty.ResetToDefault");
    EXPECT_EQ(m_xWorld.xConfirmTexts, std::vector<unsigned int>{0xE49867BEu});
    ASSERT_NE(m_xWorld.pfnConfirmed, nullptr);
    // Until the action runs only the question has been asked. Afterwards each level option stands
    // at 1, including number 4, which was set to 0 above.
    m_xWorld.pfnConfirmed();
    for (unsigned int u = 0; u < ZT_FrontEnd_SinglePlayer_CustomDifficulty::kuNumLevelOptions; ++u)
        EXPECT_EQ(ZT_FrontEnd_SinglePlayer_CustomDifficulty::GetLevelOption(u), 1) << u;
}

TEST_F(SPMenus, CustomNamesUseStringsAndTheSelectorsFocus)
{
    AddText(kuMenuPage, {{0xE47B11EBu, L"Easy"}, {0x829C03ECu, L"Medium"}, {0xCFF7C65Du, L"Hard"}, {0x1983DB43u, L"Authentic"},
                         {0xF69C722Bu, L"Authentic+"}, {0x99EB625Bu, L"Checkpoints"}, {0xEB118303u, L"Achievements: %ls"},
                         {0xFB5FF35Eu, L"Long shots: %ls"}});
    struct Case
    {
        wchar_t const* wszLine;
        wchar_t const* wszOutput;
        bool bResult;
    };
    // Past the lists: "???", refused except for the HUD settings.
    Case const axCases[] = {{L"PopulateDifficultyNames 2", L"Hard", true},   {L"PopulateDifficultyNames 5", L"???", false},
                            {L"PopulateHUDSettingNames 4", L"Authentic+", true}, {L"PopulateHUDSettingNames 5", L"???", true},
                            {L"PopulateSaveType 3", L"Checkpoints", true},     {L"PopulateSaveType 4", L"???", false}};
    for (Case const& rxCase : axCases)
    {
        // Starts as the opposite of what is expected, so a command that never writes its answer
        // fails the check. The other tables in these tests do the same.
        bool bResult = !rxCase.bResult;
        EXPECT_EQ(Exec(std::wstring(L"FrontEnd.SinglePlayer.CustomDifficulty.") + rxCase.wszLine, &bResult), rxCase.wszOutput) << rxCase.wszLine;
        EXPECT_EQ(bResult, rxCase.bResult) << rxCase.wszLine;
    }
    ZT_Player::s_xPlayerProfile.GetCustomDifficulty().SetDifficulty(ZT_Difficulty::kuHard);
    Exec(L"FrontEnd.SinglePlayer.CustomDifficulty.OnInit");
    // The overall name is read first and then used to build the expected text, so the check covers
    // the insertion into the format and not a particular difficulty name. The name must not be
    // empty, or the check would pass without showing much.
    std::wstring const wszOverall = Exec(L"FrontEnd.SinglePlayer.CustomDifficulty.PopulateOverallDifficulty");
    EXPECT_EQ(Exec(L"FrontEnd.SinglePlayer.CustomDifficulty.PopulateAchievementDifficultyUseString"), L"Achievements: " + wszOverall);
    EXPECT_FALSE(wszOverall.empty());
    // The selector focuses the button of the option's level (the base
    // button for level 0 or none); the save type likewise.
    Exec(L"FrontEnd.SinglePlayer.CustomDifficulty.SetCurrentMultiOption 8");
    Exec(L"FrontEnd.SinglePlayer.CustomDifficulty.DifficultyMultiOptionOnInit");
    Exec(L"FrontEnd.SinglePlayer.CustomDifficulty.SetDifficultyOption 0");
    Exec(L"FrontEnd.SinglePlayer.CustomDifficulty.DifficultyMultiOptionOnInit");
    Exec(L"FrontEnd.SinglePlayer.CustomDifficulty.SetCurrentMultiOption 10");
    Exec(L"FrontEnd.SinglePlayer.CustomDifficulty.DifficultyMultiOptionOnInit");
    Exec(L"FrontEnd.SinglePlayer.CustomDifficulty.SetSaveTypeOption 3");
    Exec(L"FrontEnd.SinglePlayer.CustomDifficulty.CustomSaveMultiOptionOnInit");
    // The button's hash is the base number plus the level. Hard gives base + 2, setting option 0
    // gives the base itself, and selector value 10, which has no level, gives the base again. Save
    // type 3 goes to its own page as base + 3.
    EXPECT_EQ(m_xWorld.xFocused, (std::vector<std::pair<unsigned int, unsigned int>>{
                                     {0x3AD27F9Au, 0x51E3F0CAu + 2}, {0x3AD27F9Au, 0x51E3F0CAu}, {0x3AD27F9Au, 0x51E3F0CAu},
                                     {0x80450591u, 0x51E3F0CAu + 3}}));
}

// ---- Mission complete ------------------------------------------------------

TEST_F(SPMenus, MissionCompleteShowsCompletionAndTime)
{
    ZT_Settings::SetBaseMissionHashID(kauLevels[0]);
    // The page goes by the cached settings of the last game and not by the current ones. After
    // each change of mode or mission that it should notice, the settings have to be cached again.
    ZT_FrontEnd_InGame::CacheCurrentMissionSettings();
    EXPECT_EQ(ZT_FrontEnd_InGame_MissionComplete::GetLastPlayedGameMode(), static_cast<unsigned int>(GAMEMODE_CAMPAIGN));
    struct Case
    {
        unsigned int uSeconds;
        wchar_t const* wszTime;
    };
    // 3723 seconds are 1 hour, 2 minutes and 3 seconds. Below one hour the hours are left out, so
    // 123 gives 02:03, unlike the campaign page's played time, which keeps them. The page is
    // initialised for each case before the time is read.
    for (Case const& rxCase : {Case{3723, L"01:02:03"}, Case{123, L"02:03"}, Case{0, L"00:00"}})
    {
        m_xWorld.uLevelSeconds = rxCase.uSeconds;
        Exec(L"Frontend.InGame.MissionComplete.OnInit");
        EXPECT_EQ(Exec(L"Frontend.InGame.MissionComplete.PopulateCompletionTime"), rxCase.wszTime);
    }
    EXPECT_EQ(Exec(L"Frontend.InGame.MissionComplete.PopulateProgressPercentage"), L"0%");
    EXPECT_EQ(Exec(L"Frontend.InGame.MissionComplete.PopulateOutcomeText 0"), L"Mission complete");
    Profile().SetLevelCompleted(GAMEMODE_CAMPAIGN, kauLevels[0], ZT_Difficulty::kuEasy, true);
    Exec(L"Frontend.InGame.MissionComplete.OnInit");
    EXPECT_EQ(Exec(L"Frontend.InGame.MissionComplete.PopulateProgressPercentage"), L"50%");
    // The catalogue does not know the level: no collectibles, not 255 of them.
    EXPECT_EQ(ZT_FrontEnd_InGame_MissionComplete::GetTotalCollectibles(), 0u);
    // The campaign's subtitle names no campaign mission here: empty; solo
    // survival's follows the outcome.
    EXPECT_EQ(Exec(L"Frontend.InGame.MissionComplete.PopulateSubtitleText 0"), L"");
    ZT_Settings::SetGameMode(1);
    ZT_FrontEnd_InGame::CacheCurrentMissionSettings();
    EXPECT_EQ(Exec(L"Frontend.InGame.MissionComplete.PopulateSubtitleText 0"), ZT_FrontEnd_InGame_MissionComplete::WasLastPlayedSolo() ? L"You survived" : L"");
    // Only the outcome changes here, without initialising or caching again, so the subtitle must
    // ask for it when it is printed. The assertion at the end makes sure that the solo texts were
    // the ones compared and not the empty ones.
    m_xWorld.bSuccess = false;
    EXPECT_EQ(Exec(L"Frontend.InGame.MissionComplete.PopulateSubtitleText 0"), ZT_FrontEnd_InGame_MissionComplete::WasLastPlayedSolo() ? L"You fell" : L"");
    EXPECT_TRUE(ZT_FrontEnd_InGame_MissionComplete::WasLastPlayedSolo());
}

TEST_F(SPMenus, MissionCompleteOptionalObjectivesCloseWithTheirPartsAndChallengesRankTheirValues)
{
    using MC = ZT_FrontEnd_InGame_MissionComplete;
    // The same counter travels through all the calls and links the parts to the objective they
    // belong to. A first argument of true starts a new objective; on the calls for parts the
    // second argument says whether that part is completed.
    unsigned char ucCounter = 0;
    // A: both parts completed; B: one part not.
    MC::FillOptionalObjectiveData(true, false, 0, 0xA0u, 0, ucCounter);
    MC::FillOptionalObjectiveData(false, true, 0, 0xA1u, 0, ucCounter);
    MC::FillOptionalObjectiveData(false, true, 0, 0xA2u, 0, ucCounter);
    MC::FillOptionalObjectiveData(true, false, 0, 0xB0u, 0, ucCounter);
    MC::FillOptionalObjectiveData(false, true, 0, 0xB1u, 0, ucCounter);
    MC::FillOptionalObjectiveData(false, false, 0, 0xB2u, 0, ucCounter);
    // Has to follow the last part, with the same counter. Objective B has no further header after
    // it that could end it.
    MC::CalculateOptionalObjectiveCompleted(ucCounter);
    std::vector<std::pair<int, bool>> xRows;
    for (MC::OptionalObjectiveRow const& rxRow : MC::GetOptionalObjectiveRows())
        xRows.push_back({rxRow.m_ucTemplate, rxRow.m_bDone});
    // Template 0 is the header, 1 a part and 2 the closing row. The flag is that of the whole
    // objective: part 0xB1 was passed as completed, yet its row reads false because 0xB2 was not.
    // Only A is counted, as one of two.
    EXPECT_EQ(xRows, (std::vector<std::pair<int, bool>>{{0, true}, {1, true}, {1, true}, {2, true},
                                                        {0, false}, {1, false}, {1, false}, {2, false}}));
    EXPECT_EQ(MC::GetOptionalObjectivesCompleted(), 1u);
    EXPECT_EQ(MC::GetTotalOptionalObjectives(), 2u);
    EXPECT_EQ(Exec(L"Frontend.InGame.MissionComplete.PopulateOptionalObjectiveTemplateLookup 3"), L"2");
    // Challenges: an equal value beats the best (lower is better here).
    struct Case
    {
        bool bCompletedNow;
        float fCurrent;
        bool bRecordComplete;
        int iState;
    };
    // The stored best is 90. Completing with 90 or 80 gives state 3, completing with 95 gives
    // state 1. Without completing it now, a completed record gives state 4 and no completed record
    // gives 0. The rows add up, so the call with empty facts after the loop makes row 5, with
    // state 2.
    for (Case const& rxCase : {Case{true, 90.0f, true, 3}, Case{true, 80.0f, true, 3}, Case{true, 95.0f, true, 1},
                               Case{false, 95.0f, true, 4}, Case{false, 95.0f, false, 0}})
    {
        MC::ChallengeFacts xFacts;
        xFacts.bHasObjective = xFacts.bHasBlueprint = xFacts.bHasRecord = true;
        xFacts.bCompletedNow = rxCase.bCompletedNow;
        xFacts.fCurrent = rxCase.fCurrent;
        xFacts.bRecordComplete = rxCase.bRecordComplete;
        xFacts.fRecordBest = 90.0f;
        MC::FillChallengeData(xFacts, {});
        EXPECT_EQ(MC::GetChallengeRows().back().m_ucState, rxCase.iState) << rxCase.fCurrent;
    }
    MC::FillChallengeData({}, {});
    EXPECT_EQ(Exec(L"Frontend.InGame.MissionComplete.PopulateChallengeStatus 5"), L"2");
    // The three cases completed now are counted, whether or not they beat the best. An earlier
    // completion and the row without facts add nothing.
    EXPECT_EQ(MC::GetChallengesCompleted(), 3u);
}

// The two weights given add up to 0.9 + 0.8 = 1.7, and both the mission and its only optional
// objective are completed. The sum would thus pass one, and the expected 1.0 shows that it is held
// there. The weights not given must keep this page's own starting values.
TEST_F(SPMenus, MissionCompleteWeightsKeepTheirOwnDefaultsAndCompletionStaysWithinOne)
{
    // The blueprint gives only the mission weight: the others keep their
    // initial values (challenges 0.1, collectibles 0.15).
    Tolva_Blueprint& rxWeights = Add(0x062F96F4u, 0x0E2DA322u);
    Set(rxWeights, 0xFB9F03ABu, 0.9f);
    Set(rxWeights, 0xD1C34038u, 0.8f);
    AddObjective(0xE1u, 0x71u);
    Profile().SetProfileObjectiveData(kauLevels[0], 1, {{2, 0xE1u, 0, 0.0f}});
    Profile().SetLevelCompleted(GAMEMODE_CAMPAIGN, kauLevels[0], ZT_Difficulty::kuEasy, true);
    ZT_Settings::SetBaseMissionHashID(kauLevels[0]);
    ZT_FrontEnd_InGame_MissionComplete::Initialise();
    EXPECT_FLOAT_EQ(ZT_FrontEnd_InGame_MissionComplete::GetWeight(2), 0.1f);
    EXPECT_FLOAT_EQ(ZT_FrontEnd_InGame_MissionComplete::GetWeight(3), 0.15f);
    EXPECT_FLOAT_EQ(ZT_FrontEnd_InGame_MissionComplete::GetOverallCompletion(), 1.0f);
}

namespace
{
// A tracker row: its objective, template, category and text.
ZT_FrontEnd_SPMenus_Neighbours::TrackerRow TrackerRowOf(unsigned int uGuid, unsigned char ucTemplate, unsigned char ucCategory,
                                                       unsigned int uText)
{
    // The text table is fixed to the objective page, so the rows differ only in what the caller
    // passes. Guid 999 is used for headers and footers that have no objective behind them.
    ZT_FrontEnd_SPMenus_Neighbours::TrackerRow xRow;
    xRow.uObjectiveGuid = uGuid;
    xRow.ucTemplate = ucTemplate;
    xRow.ucCategory = ucCategory;
    xRow.uTextTable = kuObjectivePage;
    xRow.uTextID = uText;
    return xRow;
}
// A state of 2 is a completed objective and 1 one that is not. The number links the objective to
// its profile record: number 7 meets the record that names 7, and the saved value is then compared
// with that record's best.
ZT_FrontEnd_SPMenus_Neighbours::ObjectiveFacts ObjectiveOf(unsigned int uState, unsigned int uNumber = 0, float fValue = 0.0f)
{
    ZT_FrontEnd_SPMenus_Neighbours::ObjectiveFacts xFacts;
    xFacts.uState = uState;
    xFacts.uNumber = uNumber;
    xFacts.fSavedValue = fValue;
    xFacts.bHasBlueprint = true;
    return xFacts;
}
} // namespace

TEST_F(SPMenus, MissionCompleteRowsComeFromTheTrackersOptionalAndChallengeLists)
{
    using MC = ZT_FrontEnd_InGame_MissionComplete;
    ZT_Settings::SetBaseMissionHashID(kauLevels[0]);
    // Optional objective A (parts 11 and 12 completed), B (part 21 not),
    // C without parts (its own objective 30 completed); the tracker's
    // headers, footers and the primary objective make no rows.
    m_xWorld.xTrackerObjectives = {TrackerRowOf(999, 0, 0, 0x1u),   TrackerRowOf(5, 3, 0, 0x2u),     TrackerRowOf(999, 0, 1, 0x3u),
                                   TrackerRowOf(999, 2, 1, 0xA0u),  TrackerRowOf(11, 3, 1, 0xA1u),   TrackerRowOf(12, 4, 1, 0xA2u),
                                   TrackerRowOf(999, 6, 1, 0x4u),   TrackerRowOf(999, 2, 1, 0xB0u),  TrackerRowOf(21, 5, 1, 0xB1u),
                                   TrackerRowOf(30, 2, 1, 0xC0u)};
    // Challenges of objectives 40 (completed at the stored best: beaten),
    // 41 (not completed, completed before) and 42 (no objective: new).
    m_xWorld.xTrackerChallenges = {TrackerRowOf(40, 3, 2, 0xD0u), TrackerRowOf(41, 4, 2, 0xD1u), TrackerRowOf(42, 3, 2, 0xD2u),
                                   TrackerRowOf(43, 1, 2, 0xD3u)};
    // Objective 40 is completed with 60 against a stored best of 60, which counts as beaten and
    // gives state 3. Objective 41 is not completed now but its record is, which gives state 4.
    // Guid 42 is missing from this list and gives state 2. The tracker row for 43 makes no row
    // because of its template, although its objective is completed.
    m_xWorld.xObjectives = {{5, ObjectiveOf(2)},         {11, ObjectiveOf(2)},        {12, ObjectiveOf(2)}, {21, ObjectiveOf(1)},
                            {30, ObjectiveOf(2)},        {40, ObjectiveOf(2, 7, 60.0f)}, {41, ObjectiveOf(1, 8, 99.0f)},
                            {43, ObjectiveOf(2)}};
    Profile().SetProfileObjectiveData(kauLevels[0], 2, {{2, 7, 0, 60.0f}, {2, 8, 0, 50.0f}});
    Exec(L"Frontend.InGame.MissionComplete.OnInit");

    // The tuple holds the template, the state of the whole objective, that of the part, and the
    // text. A closing row has no part and no text of its own, so it carries false and 0 and
    // repeats only the state of its objective.
    std::vector<std::tuple<int, bool, bool, unsigned int>> xRows;
    for (MC::OptionalObjectiveRow const& rxRow : MC::GetOptionalObjectiveRows())
        xRows.push_back({rxRow.m_ucTemplate, rxRow.m_bDone, rxRow.m_bPartCompleted, rxRow.m_uTextID});
    EXPECT_EQ(xRows, (std::vector<std::tuple<int, bool, bool, unsigned int>>{
                         {0, true, false, 0xA0u}, {1, true, true, 0xA1u}, {1, true, true, 0xA2u}, {2, true, false, 0u},
                         {0, false, false, 0xB0u}, {1, false, false, 0xB1u}, {2, false, false, 0u},
                         {0, true, true, 0xC0u}, {2, true, false, 0u}}));
    // C has no parts: done by its own state, but only A counts as completed.
    EXPECT_EQ(MC::GetOptionalObjectivesCompleted(), 1u);
    EXPECT_EQ(MC::GetTotalOptionalObjectives(), 3u);

    std::vector<std::pair<int, unsigned int>> xChallenges;
    for (MC::ChallengeRow const& rxRow : MC::GetChallengeRows())
        xChallenges.push_back({rxRow.m_ucState, rxRow.m_uTextID});
    EXPECT_EQ(xChallenges, (std::vector<std::pair<int, unsigned int>>{{3, 0xD0u}, {4, 0xD1u}, {2, 0xD2u}}));
    EXPECT_EQ(Exec(L"Frontend.InGame.MissionComplete.VisibilityChallengeHasHighScore 1"), L"1");
    EXPECT_EQ(MC::GetChallengesCompleted(), 1u);

    // Without the challenges' activation every challenge objective shows
    // as a new one, by its own text.
    m_xWorld.bChallengeDecision = false;
    m_xWorld.xObjectives[1].second.bChallenge = true;
    m_xWorld.xObjectives[1].second.uTextID = 0xE1u;
    Exec(L"Frontend.InGame.MissionComplete.OnInit");
    ASSERT_EQ(MC::GetChallengeRows().size(), 1u);
    EXPECT_EQ(MC::GetChallengeRows()[0].m_ucState, 2);
    EXPECT_EQ(MC::GetChallengeRows()[0].m_uTextID, 0xE1u);
    EXPECT_EQ(MC::GetChallengesCompleted(), 0u);

    // Nothing tracked: no rows, no counts.
    m_xWorld.xTrackerObjectives.clear();
    // With the objectives gone as well, neither source can deliver a row. The page must also
    // forget the rows of the previous initialisation instead of adding to them.
    m_xWorld.xObjectives.clear();
    Exec(L"Frontend.InGame.MissionComplete.OnInit");
    EXPECT_TRUE(MC::GetOptionalObjectiveRows().empty());
    EXPECT_EQ(MC::GetTotalOptionalObjectives(), 0u);
}

TEST_F(SPMenus, MissionCompleteRowTextsAndChallengeScoresByTheirKind)
{
    using MC = ZT_FrontEnd_InGame_MissionComplete;
    AddText(kuObjectivePage, {{0xA0u, L"Find the map"}, {0xD0u, L"Fast run"}});
    unsigned char ucCounter = 0;
    // The rows are filled directly, without initialising the page first. Their indices start at 0
    // only because the fixture has cleared the page's static state.
    MC::FillOptionalObjectiveData(true, false, kuObjectivePage, 0xA0u, 0, ucCounter);
    struct Case
    {
        unsigned char ucKind;
        float fCurrent;
        float fThreshold;
        float fBest;
        wchar_t const* wszCurrent;
        wchar_t const* wszBest;
    };
    // Counts to the nearest whole number (halves away from zero), times as
    // minutes and seconds, other kinds nothing; a value that is not finite
    // shows as 0.
    Case const axCases[] = {{1, 2.5f, 10.0f, -2.5f, L"3 of 10", L"-3"},
                            {0, 125.0f, 90.0f, 3723.0f, L"2:05 of 1:30", L"62:03"},
                            {2, std::numeric_limits<float>::quiet_NaN(), 1.0f, 1e30f, L"0 of 1", L"0"},
                            {4, 1.0f, 1.0f, 1.0f, L"", L""}};
    // Case and row share their index, which the loop below relies on. In the second case 3723
    // seconds print as 62:03, since minutes are not carried into hours here. In the third the best
    // of 1e30 is too large for an int and prints as 0, just like the current value that is no
    // number.
    for (Case const& rxCase : axCases)
    {
        MC::ChallengeRow xRow;
        xRow.m_uTextTable = kuObjectivePage;
        xRow.m_uTextID = 0xD0u;
        xRow.m_ucValueKind = rxCase.ucKind;
        xRow.m_fThreshold = rxCase.fThreshold;
        MC::ChallengeFacts xFacts;
        xFacts.bHasObjective = xFacts.bHasRecord = true;
        xFacts.fCurrent = rxCase.fCurrent;
        xFacts.fRecordBest = rxCase.fBest;
        MC::FillChallengeData(xFacts, xRow);
    }
    for (unsigned int u = 0; u < 4; ++u)
    {
        std::wstring const wszRow = L" " + std::to_wstring(u);
        EXPECT_EQ(Exec(L"Frontend.InGame.MissionComplete.PopulateChallengeCurrentScore" + wszRow), axCases[u].wszCurrent) << u;
        EXPECT_EQ(Exec(L"Frontend.InGame.MissionComplete.populateChallengeBestScore" + wszRow), axCases[u].wszBest) << u;
    }
    EXPECT_EQ(Exec(L"Frontend.InGame.MissionComplete.PopulateOptionalObjectiveName 0"), L"Find the map");
    EXPECT_EQ(Exec(L"Frontend.InGame.MissionComplete.PopulateChallengeName 3"), L"Fast run");
    bool bResult = true;
    // Four challenge rows and one optional objective were filled, so the first index past each
    // list must be refused.
    Exec(L"Frontend.InGame.MissionComplete.PopulateChallengeCurrentScore 4", &bResult);
    EXPECT_FALSE(bResult);
    bResult = true;
    Exec(L"Frontend.InGame.MissionComplete.PopulateOptionalObjectiveName 1", &bResult);
    EXPECT_FALSE(bResult);
    // The completed optional objectives' list names a "Stats" blueprint by
    // its index: none here.
    bResult = true;
    EXPECT_EQ(Exec(L"Frontend.InGame.MissionComplete.PopulateOptionalObjectivesCompleted 1", &bResult), L"");
    EXPECT_FALSE(bResult);
}

TEST_F(SPMenus, MissionCompleteSubtitleFollowsTheLastModePlayed)
{
    // The page of "Menu" texts is replaced as a whole.
    AddText(kuMenuPage, {{0xFE2D20D1u, L"%d waves"}, {0x738CD1D5u, L"Left"}, {0x20AD3A27u, L"Lost"}, {0x4AD5DDA8u, L"last"},
                         {0x833BE974u, L"Alone"}, {0xEB6ED0EFu, L"You survived"}, {0x4944DE91u, L"You fell"}});
    struct Case
    {
        unsigned int uMode;
        bool bSuccess;
        int iWaves;
        bool bManualExit;
        wchar_t const* wszSubtitle;
    };
    // In mode 1 a lost game shows the waves when there are any and the loss text when there are
    // none, while a won game shows its own text even with 3 waves.
    for (Case const& rxCase : {Case{1, false, 3, false, L"3 waves"}, Case{1, false, 0, false, L"You fell"},
                               Case{1, true, 3, false, L"You survived"},
                               // Adversarial: a manual exit leaves the game
                               // incomplete; a team mode without the best
                               // score; free-for-all without a finish place.
                               Case{5, true, 0, true, L"Left"}, Case{4, true, 0, false, L"Lost"}, Case{5, true, 0, false, L"8/8 - last"},
                               // Modes past the adversarial range (15, the
                               // shooting range) and no mode print nothing.
                               Case{15, true, 0, false, L""}, Case{14, true, 0, false, L""}, Case{17, true, 0, false, L""}})
    {
        // The reset comes before the exit flag is set for the case, so neither rows nor flags of
        // the previous case are carried along. The mode must then be cached before the page is
        // initialised.
        ZT_FrontEnd_InGame_MissionComplete::Test_Reset();
        ZT_Settings::SetGameMode(rxCase.uMode);
        ZT_FrontEnd_InGame::CacheCurrentMissionSettings();
        ZT_FrontEnd_InGame_MissionComplete::SetManualExit(rxCase.bManualExit);
        m_xWorld.bSuccess = rxCase.bSuccess;
        // The two statistics differ on purpose: if the subtitle used the unfiltered one, it would
        // read "7 waves".
        m_xWorld.iModeStatistic = rxCase.iWaves; // the waves of this game mode
        m_xWorld.iStatisticSeconds = 7;          // of every mode
        Exec(L"Frontend.InGame.MissionComplete.OnInit");
        EXPECT_EQ(Exec(L"Frontend.InGame.MissionComplete.PopulateSubtitleText 0"), rxCase.wszSubtitle) << rxCase.uMode;
    }
    // The waves completed are this level's of every mode.
    m_xWorld.iModeStatistic = 9;
    m_xWorld.iStatisticSeconds = 4;
    EXPECT_EQ(Exec(L"Frontend.InGame.MissionComplete.PopulateWavesCompleted"), L"4");
}

TEST_F(SPMenus, MissionCompleteImagesComeFromTheFinishedMissionsBlueprints)
{
    ZT_Settings::SetBaseMissionHashID(kauLevels[1]);
    Exec(L"Frontend.InGame.MissionComplete.OnInit");
    // No loaded texture: nothing shown; the screenshot and signature tiles
    // are named by the blueprints.
    Exec(L"Frontend.InGame.MissionComplete.PopulateMissionLoadingImage");
    Exec(L"Frontend.InGame.MissionComplete.PopulateMissionEndGameImage");
    EXPECT_TRUE(m_xWorld.xImages.empty());
    Set(*const_cast<Tolva_Blueprint*>(Tolva_Blueprint_System::GetBlueprintByHashID(ZT_Levels::kuLevelBlueprintType, kauLevels[1])),
        0x2B37B26Cu, 0x5151u);
    // With a local signature hash of 0 the blueprint 0x6B0EFC62 supplies the tile, giving 0x6161.
    // Once the hash is 0x77, the blueprint of that hash is used and gives 0x7171. The screenshot's
    // tile comes from the blueprint of the mission that was played.
    Set(Add(0xD26329EFu, 0x6B0EFC62u), 0x415D7D63u, 0x6161u);
    Set(Add(0xD26329EFu, 0x77u), 0x415D7D63u, 0x7171u);
    Exec(L"Frontend.InGame.MissionComplete.PopulateMissionScreenShotTexture");
    Exec(L"Frontend.InGame.MissionComplete.PopulatePlayerSignatureTexture");
    m_xWorld.uSignature = 0x77u;
    Exec(L"Frontend.InGame.MissionComplete.PopulatePlayerSignatureTexture");
    EXPECT_EQ(m_xWorld.xTiles, (std::vector<unsigned int>{0x5151u, 0x6161u, 0x7171u}));
}

TEST_F(SPMenus, MissionCompletePlayerRowsWithoutALobbyAreTheLocalPlayersOnly)
{
    struct Case
    {
        wchar_t const* wszLine;
        wchar_t const* wszOutput;
        bool bResult;
    };
    // Row 0 is the local player. A row past it still prints a zero for number columns but answers
    // false, while the name prints nothing. A command that needs a row and gets none prints its
    // help and, unlike SetMissionIndex, answers true.
    Case const axCases[] = {
        {L"PopulatePlayerKills 0", L"0", true},
        {L"PopulatePlayerKills 1", L"0", false},
        {L"PopulatePlayerLongestDistanceKill 0", L"0.0", true},
        {L"PopulatePlayerLongestDistanceKill 3", L"0.0", false},
        // Rank 0 is no rank: nothing printed.
        {L"PopulatePlayerRank 0", L"", false},
        {L"PopulatePlayerAccuracy 0", L"0%", true},
        {L"PopulatePlayerName 2", L"", false},
        {L"PopulatePlayerKills", L"Population function to print the nth player's kills", true},
        {L"PopulateTotalScore", L"0", true},
        {L"HasLocalPlayerBeatenBestSurvivalScore", L"0", true},
        {L"PopulateLocalPlayerScore", L"0", true},
    };
    Exec(L"Frontend.InGame.MissionComplete.OnInit");
    for (Case const& rxCase : axCases)
    {
        bool bResult = !rxCase.bResult;
        EXPECT_EQ(Exec(std::wstring(L"Frontend.InGame.MissionComplete.") + rxCase.wszLine, &bResult), rxCase.wszOutput) << rxCase.wszLine;
        EXPECT_EQ(bResult, rxCase.bResult) << rxCase.wszLine;
    }
    // An adversarial game succeeds only for the winner (no finish place yet).
    EXPECT_EQ(Exec(L"Frontend.InGame.MissionComplete.IsMissionSuccessful"), L"1");
    // The mode alone decides this change: the fake world still reports success, yet in mode 5 the
    // answer turns to 0. Caching is needed for the page to see the new mode.
    ZT_Settings::SetGameMode(5);
    ZT_FrontEnd_InGame::CacheCurrentMissionSettings();
    EXPECT_EQ(Exec(L"Frontend.InGame.MissionComplete.IsMissionSuccessful"), L"0");
}

TEST_F(SPMenus, MissionCompleteUpdateScrollsTheResultsListWithinItsRange)
{
    struct Case
    {
        bool bList;
        float fOffset;
        float fMaxOffset;
        float fAxis;
        float fExpected; // the offset after the update
        int iSets;
    };
    float const fNaN = std::numeric_limits<float>::quiet_NaN();
    // The step is axis times frame time times 5, so a full axis at 0.1 seconds moves 0.5. From 9.8
    // that would give 10.3, which is held at 10, and from 0.2 downwards it is held at 0. A
    // negative largest offset must not pull the list below 0. In the last two cases the setter is
    // not called at all.
    Case const axCases[] = {
        {true, 0.0f, 10.0f, 1.0f, 0.5f, 1},    // axis x frame time x 5
        {true, 4.0f, 10.0f, -0.5f, 3.75f, 1},
        {true, 9.8f, 10.0f, 1.0f, 10.0f, 1},   // held at the largest offset
        {true, 0.2f, 10.0f, -1.0f, 0.0f, 1},   // and at the start
        {true, 0.0f, -2.0f, 1.0f, 0.0f, 1},    // a list that fits stays at its start
        {true, 3.0f, 10.0f, fNaN, 3.0f, 0},    // a broken axis value moves nothing
        {false, 3.0f, 10.0f, 1.0f, 3.0f, 0},   // no list box on the page
    };
    Exec(L"Frontend.InGame.MissionComplete.OnInit");
    for (Case const& rxCase : axCases)
    {
        m_xWorld.bResultsList = rxCase.bList;
        m_xWorld.fListOffset = rxCase.fOffset;
        m_xWorld.fListMaxOffset = rxCase.fMaxOffset;
        m_xWorld.fAxis = rxCase.fAxis;
        m_xWorld.iListScrollSets = 0;
        Exec(L"Frontend.InGame.MissionComplete.OnUpdate");
        EXPECT_FLOAT_EQ(m_xWorld.fListOffset, rxCase.fExpected) << rxCase.fOffset << " " << rxCase.fAxis;
        EXPECT_EQ(m_xWorld.iListScrollSets, rxCase.iSets) << rxCase.fOffset << " " << rxCase.fAxis;
    }
    Exec(L"Frontend.InGame.MissionComplete.OnDeInit");
    // Initialising turns the additional control map on and leaving turns it off. The two calls
    // belong together: without the second the map would stay active after the page has gone.
    EXPECT_EQ(m_xWorld.xControlMapActive, (std::vector<bool>{true, false}));
}

TEST_F(SPMenus, MissionCompleteUpdateEmptiesTheRowsOfPlayersWhoLeftAndKeepsTheHighestTotals)
{
    using MC = ZT_FrontEnd_InGame_MissionComplete;
    // Plays the arrival of one player's survival message. The rank is the same for all, so the
    // tests can tell rows apart by score and kills only.
    auto const Survival = [](unsigned int uGuid, unsigned int uScore, unsigned short usKills) {
        ZT_StatTracker::LobbySurvivalStatData xMessage;
        xMessage.m_uPlayerGuid = uGuid;
        xMessage.m_uSurvivalXP = uScore;
        xMessage.m_usKills = usKills;
        xMessage.m_ucRank = 4;
        MC::SetPlayerSurvivalData(xMessage);
    };
    Exec(L"Frontend.InGame.MissionComplete.OnInit");
    // Without a lobby the local player's row takes any guid and stays.
    Survival(40, 7, 1);
    Exec(L"Frontend.InGame.MissionComplete.OnUpdate");
    EXPECT_EQ(Exec(L"Frontend.InGame.MissionComplete.PopulatePlayerScore 0"), L"7");
    EXPECT_EQ(Exec(L"Frontend.InGame.MissionComplete.PopulatePlayerRank 0"), L"04");

    // With a lobby of three, rows follow the lobby players' guids.
    Exec(L"Frontend.InGame.MissionComplete.OnDeInit");
    Exec(L"Frontend.InGame.MissionComplete.OnInit");
    m_xWorld.bLobby = true;
    m_xWorld.xLobbyGuids = {20, 999, 30};
    Survival(30, 5, 2);
    Survival(20, 3, 6);
    Survival(55, 100, 9); // nobody in the lobby: no row
    // The number of rows is the answer for a guid that has none. It is one past the last valid
    // index, so it must be checked before it is used as one.
    EXPECT_EQ(MC::GetPlayerIndexFromGuid(55), MC::kuNumPlayerRows);
    struct Case
    {
        wchar_t const* wszLine;
        wchar_t const* wszOutput;
        bool bResult;
    } const axCases[] = {
        {L"PopulatePlayerScore 0", L"3", true},
        {L"PopulatePlayerKills 0", L"6", true},
        {L"PopulatePlayerScore 1", L"0", false}, // guid 999: no player
        {L"PopulatePlayerScore 2", L"5", true},
        {L"PopulatePlayerScore 3", L"0", false},
        {L"PopulateTotalScore", L"8", true},
    };
    // Guid 30 sits at lobby index 2, so its score of 5 is read from row 2, and guid 20 supplies
    // row 0. The total is 5 + 3 = 8; the 100 points of guid 55 must not show up in it.
    for (Case const& rxCase : axCases)
    {
        bool bResult = !rxCase.bResult;
        EXPECT_EQ(Exec(std::wstring(L"Frontend.InGame.MissionComplete.") + rxCase.wszLine, &bResult), rxCase.wszOutput) << rxCase.wszLine;
        EXPECT_EQ(bResult, rxCase.bResult) << rxCase.wszLine;
    }

    // Player 30 leaves: his row empties on the next update, the total keeps its highest.
    m_xWorld.xLobbyGuids = {20};
    // The update compares the rows with the lobby as it is now, so the shortened list must be in
    // place before it runs. Row 2 is emptied for good, while the total remains 8 although only 3
    // points are left in the rows.
    Exec(L"Frontend.InGame.MissionComplete.OnUpdate");
    m_xWorld.xLobbyGuids = {20, 999, 30}; // back at the same index: his row is gone
    EXPECT_EQ(Exec(L"Frontend.InGame.MissionComplete.PopulatePlayerScore 2"), L"0");
    EXPECT_EQ(Exec(L"Frontend.InGame.MissionComplete.PopulatePlayerScore 0"), L"3");
    EXPECT_EQ(Exec(L"Frontend.InGame.MissionComplete.PopulateTotalScore"), L"8");
}

TEST_F(SPMenus, MissionCompleteUpdateGivesTheEpiloguesSecondRowToLobbyPlayerOne)
{
    AddEpilogueLevel();
    m_xWorld.bLobby = true;
    m_xWorld.xLobbyGuids = {20, 31};
    // The lobby is the same for both missions, so any difference in row 1 comes from the mission
    // alone. No message is sent: it is the update that gives the row to its player, which lets the
    // command answer true in the epilogue.
    for (unsigned int const uMission : {kauLevels[0], kuEpilogue})
    {
        ZT_Settings::SetBaseMissionHashID(uMission);
        Exec(L"Frontend.InGame.MissionComplete.OnInit");
        Exec(L"Frontend.InGame.MissionComplete.OnUpdate");
        bool bResult = false;
        Exec(L"Frontend.InGame.MissionComplete.PopulatePlayerScore 1", &bResult);
        EXPECT_EQ(bResult, uMission == kuEpilogue) << uMission; // row 1 is lobby player 1's only in the epilogue
        Exec(L"Frontend.InGame.MissionComplete.OnDeInit");
    }
}

// The campaign's end-of-level record as it travels: accuracy, kills, ghost
// kills, rank, head-shot kills, explosive kills, experience, guid, longest.
std::vector<unsigned char> CampaignRecord(unsigned int uGuid, unsigned short usRank, unsigned short usKills, unsigned int uXP)
{
    // The record is 24 bytes long and starts out as zeros, so the byte at offset 1, which nothing
    // writes, stays 0. The accuracy takes one byte, the counts two each from offset 2, and
    // experience, guid and longest shot four each from offset 12. Offsets and sizes must match
    // what SetPlayerCampaignData reads.
    std::vector<unsigned char> aucRecord(24, 0);
    // Writes the lowest byte first, whatever the machine's own order. A value of 400, or 0x190, in
    // four bytes becomes 0x90, 0x01, 0, 0.
    auto const Store = [&aucRecord](unsigned int uAt, unsigned int uValue, unsigned int uBytes) {
        for (unsigned int u = 0; u < uBytes; ++u)
            aucRecord[uAt + u] = static_cast<unsigned char>(uValue >> (8 * u));
    };
    aucRecord[0] = 75;
    Store(2, usKills, 2);
    Store(4, 2, 2);
    Store(6, usRank, 2);
    Store(8, 3, 2);
    Store(10, 1, 2);
    Store(12, uXP, 4);
    Store(16, uGuid, 4);
    float const fLongest = 120.5f;
    unsigned int uBits = 0;
    // The float travels as its bit pattern. Copying the bytes is the well-defined way to get at
    // it; a cast of the value would turn 120.5 into the number 120.
    std::memcpy(&uBits, &fLongest, 4);
    Store(20, uBits, 4);
    return aucRecord;
}

// A campaign record fills its player's row and leaves the survival fields;
// a record of another size is refused.
TEST_F(SPMenus, MissionCompleteCampaignRecordsFillTheirPlayersRow)
{
    using MC = ZT_FrontEnd_InGame_MissionComplete;
    Exec(L"Frontend.InGame.MissionComplete.OnInit");
    m_xWorld.bLobby = true;
    m_xWorld.xLobbyGuids = {20, 31};
    // The survival data goes in first, so that the campaign record arrives at a row that already
    // has a score and deaths. If the record replaced the row as a whole, both would be lost.
    ZT_StatTracker::LobbySurvivalStatData xSurvival;
    xSurvival.m_uPlayerGuid = 31;
    xSurvival.m_uSurvivalXP = 66;
    xSurvival.m_ucDeaths = 4;
    MC::SetPlayerSurvivalData(xSurvival);
    std::vector<unsigned char> const aucRecord = CampaignRecord(31, 5, 9, 400);
    // A length one byte short and a null pointer are both refused before the good record is sent.
    // Guid 31 is at lobby index 1, which is why its row is looked up there.
    EXPECT_FALSE(MC::SetPlayerCampaignData(aucRecord.data(), 23));
    EXPECT_FALSE(MC::SetPlayerCampaignData(nullptr, 24));
    ASSERT_TRUE(MC::SetPlayerCampaignData(aucRecord.data(), 24));
    ZT_MissionCompleteData const* const pxRow = MC::FindPlayerDataByIndex(1);
    ASSERT_NE(pxRow, nullptr);
    EXPECT_EQ(pxRow->m_ucAccuracy, 75);
    EXPECT_EQ(pxRow->m_usKills, 9);
    EXPECT_EQ(pxRow->m_usGhostKills, 2);
    EXPECT_EQ(pxRow->m_usRank, 5);
    EXPECT_EQ(pxRow->m_usHeadShotKills, 3);
    EXPECT_EQ(pxRow->m_usExplosiveKills, 1);
    EXPECT_EQ(pxRow->m_uTotalXP, 400u);
    EXPECT_FLOAT_EQ(pxRow->m_fLongestKill, 120.5f);
    EXPECT_EQ(pxRow->m_uScore, 66u);    // survival's own fields stay
    EXPECT_EQ(pxRow->m_ucDeaths, 4);
    EXPECT_FALSE(MC::SetPlayerCampaignData(CampaignRecord(55, 5, 9, 400).data(), 24)); // nobody's row
    // The mission here is no epilogue, so the record of guid 31 filled a row but is not held as
    // that of the other player.
    EXPECT_FALSE(MC::HasOtherPlayerCampaignData());
    Exec(L"Frontend.InGame.MissionComplete.OnDeInit");
}

// In an epilogue one other player's record is taken, once: not a rank of 0
// and, on the host, not the local player's own.
TEST_F(SPMenus, MissionCompleteEpilogueTakesOneOtherPlayersCampaignRecord)
{
    using MC = ZT_FrontEnd_InGame_MissionComplete;
    AddEpilogueLevel();
    ZT_Settings::SetBaseMissionHashID(kuEpilogue);
    m_xWorld.bLobby = true;
    m_xWorld.xLobbyGuids = {20, 31};
    m_xWorld.uLocalGuid = 20;
    Exec(L"Frontend.InGame.MissionComplete.OnInit");
    struct Case
    {
        unsigned int uGuid;
        unsigned short usRank;
        bool bTaken;
    };
    // The cases build on each other and must stay in this order. Guid 31 is refused with rank 0,
    // then taken with rank 5, and after that refused again because one record is already held. The
    // row therefore keeps rank 5 and not 6. Guid 20 is the local player and is refused on the
    // host.
    for (Case const& rxCase : {Case{31, 0, false}, Case{20, 5, false}, Case{31, 5, true}, Case{31, 6, false}})
    {
        EXPECT_EQ(MC::SetPlayerCampaignData(CampaignRecord(rxCase.uGuid, rxCase.usRank, 9, 400).data(), 24), rxCase.bTaken)
            << rxCase.uGuid << " " << rxCase.usRank;
    }
    EXPECT_TRUE(MC::HasOtherPlayerCampaignData());
    EXPECT_EQ(MC::FindPlayerDataByIndex(1)->m_usRank, 5);
    // A guest takes its own record too (only the host has it already).
    Exec(L"Frontend.InGame.MissionComplete.OnDeInit");
    // The page is initialised with 0x601, which is not among the levels added, and the epilogue is
    // set only afterwards. The check that no record is held makes sure that the next one is
    // accepted for being sent to a guest and not left over from before.
    ZT_Settings::SetBaseMissionHashID(0x601u);
    Exec(L"Frontend.InGame.MissionComplete.OnInit");
    ZT_Settings::SetBaseMissionHashID(kuEpilogue);
    m_xWorld.bLobbyGuest = true;
    EXPECT_FALSE(MC::HasOtherPlayerCampaignData());
    EXPECT_TRUE(MC::SetPlayerCampaignData(CampaignRecord(20, 5, 9, 400).data(), 24));
    Exec(L"Frontend.InGame.MissionComplete.OnDeInit");
}

TEST_F(SPMenus, MissionCompleteContinueSkipsTheMatchEndWaitAndCommandPostsPrintDefendedOfAll)
{
    // The skip flag lives in a class that the fixture does not reset, so this test clears it
    // before and after. The first line proves that asking for help on a command does not run it.
    ZT_Multiplayer_Game::Test_Reset();
    Exec(L"Help Frontend.InGame.MissionComplete.OnContinue");
    EXPECT_FALSE(ZT_Multiplayer_Game::IsForceSkipMatchEndTimeout());
    Exec(L"Frontend.InGame.MissionComplete.OnContinue");
    EXPECT_TRUE(ZT_Multiplayer_Game::IsForceSkipMatchEndTimeout());
    ZT_Multiplayer_Game::Test_Reset();

    struct Case
    {
        unsigned int uTotal;
        unsigned int uBreached;
        wchar_t const* wszOutput;
    } const axCases[] = {{0, 0, L"0/0"}, {4, 1, L"3/4"}, {3, 3, L"0/3"}};
    // What is printed is the total less the breached posts, followed by the total: 4 posts with 1
    // breached give 3/4. No posts at all print 0/0.
    for (Case const& rxCase : axCases)
    {
        m_xWorld.uCommandPosts = rxCase.uTotal;
        m_xWorld.uCommandPostsBreached = rxCase.uBreached;
        EXPECT_EQ(Exec(L"Frontend.InGame.MissionComplete.PopulateCommandPostDefended"), rxCase.wszOutput) << rxCase.uTotal;
    }
    EXPECT_EQ(Exec(L"Help Frontend.InGame.MissionComplete.PopulateCommandPostDefended"),
              L"This function populates the number of command post defended");
}

// ---- Character select ------------------------------------------------------

class CharacterSelect : public SPMenus
{
protected:
    // A skin under a parent with its sort key; unlocked unless told.
    void AddSkin(unsigned int uSkin, unsigned int uParent, int iKey, bool bUnlocked = true, bool bExtra = false)
    {
        // Makes one skin with the key it is sorted by. The parent is given here only as a hash, so
        // a test must call EstablishAllLinkage once its skins are added and before the page is
        // initialised. The extra flag is written only when asked for, so an ordinary skin does not
        // have the property at all.
        Tolva_Blueprint& rxSkin = Add(ZT_FrontEnd_CharacterSelect::kuSkinType, uSkin);
        rxSkin.SetHashIDs(uSkin, uParent);
        Set(rxSkin, 0x32B115AEu, iKey);
        if (bExtra)
            Set(rxSkin, 0x05FD6F71u, true);
        if (bUnlocked)
            ZT_Player::s_xPlayerProfile.GetPlayerProgress().AddUnlockedSkin(uSkin);
    }
    void AddParents()
    {
        // Both parents are blueprints of the skin type themselves. They have to exist before the
        // linkage is established, since the skins refer to them.
        Add(ZT_FrontEnd_CharacterSelect::kuSkinType, ZT_FrontEnd_CharacterSelect::kuStandardParent);
        Add(ZT_FrontEnd_CharacterSelect::kuSkinType, ZT_FrontEnd_CharacterSelect::kuExtraParent);
    }
    static std::vector<unsigned int> Skins(std::vector<ZT_FrontEnd_CharacterSelect::Entry> const& rxList)
    {
        std::vector<unsigned int> xSkins;
        for (ZT_FrontEnd_CharacterSelect::Entry const& rxEntry : rxList)
            xSkins.push_back(rxEntry.first.m_uSkin);
        return xSkins;
    }
    // The grid's selection moves to the row, then the skin is tapped.
    void Tap(int iRow)
    {
        // The command has no argument and works on the highlighted row, so the highlight must be
        // moved first.
        ZT_FrontEnd_CharacterSelect::Highlight(iRow);
        Exec(L"Frontend.CharacterSelect.OnSelectSkin");
    }
};

// Keys 5, 1 and 5 put 0xA2 first. The two equal keys then come out with 0xA3 ahead of 0xA1, the
// reverse of the order in which they were added. The sort must keep this rule, because the grid
// addresses skins by their position in the list.
TEST_F(CharacterSelect, ListsSortByKeyWithEqualKeysInReverseVisitOrder)
{
    AddParents();
    AddSkin(0xA1u, ZT_FrontEnd_CharacterSelect::kuStandardParent, 5);
    AddSkin(0xA2u, ZT_FrontEnd_CharacterSelect::kuStandardParent, 1);
    AddSkin(0xA3u, ZT_FrontEnd_CharacterSelect::kuStandardParent, 5);
    AddSkin(0xB1u, ZT_FrontEnd_CharacterSelect::kuExtraParent, 0, true, true);
    Tolva_Blueprint_System::EstablishAllLinkage(ZT_FrontEnd_CharacterSelect::kuSkinType);
    Exec(L"Frontend.CharacterSelect.OnInit");
    EXPECT_EQ(Skins(ZT_FrontEnd_CharacterSelect::GetStandardList()), (std::vector<unsigned int>{0xA2u, 0xA3u, 0xA1u}));
    EXPECT_EQ(Skins(ZT_FrontEnd_CharacterSelect::GetExtraList()), std::vector<unsigned int>{0xB1u});
    EXPECT_EQ(Exec(L"Frontend.CharacterSelect.DLCListTabVisibility"), L"1");
    Exec(L"Frontend.CharacterSelect.SwapToDLCList");
    EXPECT_EQ(Exec(L"Frontend.CharacterSelect.SelectedListVisibility"), L"1");
    EXPECT_EQ(Skins(ZT_FrontEnd_CharacterSelect::GetCurrentList()), std::vector<unsigned int>{0xB1u});
}

TEST_F(CharacterSelect, TouchTapsLockedDoesNothingNewSelectsAndStaysAgainLeaves)
{
    AddParents();
    AddSkin(0xA1u, ZT_FrontEnd_CharacterSelect::kuStandardParent, 0, false);
    AddSkin(0xA2u, ZT_FrontEnd_CharacterSelect::kuStandardParent, 1);
    Tolva_Blueprint_System::EstablishAllLinkage(ZT_FrontEnd_CharacterSelect::kuSkinType);
    m_xWorld.bTouch = true;
    Exec(L"Frontend.CharacterSelect.OnInit");
    unsigned int const uBefore = ZT_FrontEnd_CharacterSelect::GetSelectedCharacterSkinHash();
    // Row 0 is locked, so the tap changes neither the selection nor the page. Row 1 is selected by
    // the first tap and stored in the profile, with the page still open; only the second tap on
    // the same skin leaves it.
    Tap(0);
    EXPECT_EQ(ZT_FrontEnd_CharacterSelect::GetSelectedCharacterSkinHash(), uBefore);
    EXPECT_EQ(m_xWorld.iBackOuts, 0);
    Tap(1);
    EXPECT_EQ(ZT_FrontEnd_CharacterSelect::GetSelectedCharacterSkinHash(), 0xA2u);
    EXPECT_EQ(Profile().GetSurvivalAndCampaignCharacterSkinHash(), 0xA2u);
    EXPECT_EQ(m_xWorld.iBackOuts, 0);
    Tap(1);
    EXPECT_EQ(m_xWorld.iBackOuts, 1);
}

TEST_F(CharacterSelect, SkinTextsFallBackToTheStandInText)
{
    AddParents();
    AddSkin(0xA1u, ZT_FrontEnd_CharacterSelect::kuStandardParent, 0);
    AddSkin(0xA2u, ZT_FrontEnd_CharacterSelect::kuStandardParent, 1);
    Tolva_Blueprint& rxNamed = *Tolva_Blueprint_System::GetBlueprintByHashID(ZT_FrontEnd_CharacterSelect::kuSkinType, 0xA1u);
    Set(rxNamed, 0x00337A8Bu, 0x77u);
    Set(rxNamed, 0xC43A493Cu, kuLevelPage + 1);
    AddText(kuLevelPage + 1, {{0x77u, L"Sniper"}});
    Tolva_Blueprint_System::EstablishAllLinkage(ZT_FrontEnd_CharacterSelect::kuSkinType);
    Exec(L"Frontend.CharacterSelect.OnInit");
    ZT_FrontEnd_CharacterSelect::Highlight(0);
    EXPECT_EQ(Exec(L"FrontEnd.CharacterSelect.PopulateHighlightedName"), L"Sniper");
    EXPECT_EQ(Exec(L"FrontEnd.CharacterSelect.PopulateUnlockCriteria"), L"???");
    ZT_FrontEnd_CharacterSelect::Highlight(1);
    EXPECT_EQ(Exec(L"FrontEnd.CharacterSelect.PopulateHighlightedName"), L"???");
    bool bResult = true;
    // Two skins make rows 0 and 1, so row 2 is past the list and must be refused.
    Exec(L"Frontend.CharacterSelect.IsUnlocked 2", &bResult);
    EXPECT_FALSE(bResult);
}

TEST_F(CharacterSelect, UnlockProgressReadsTheFirstPrerequisiteOfTheSkinsUnlock)
{
    AddParents();
    unsigned int const uPrerequisite = 0x8DADF438u;
    struct Case
    {
        unsigned int uSkin;
        bool bUnlock;
        bool bFloat;
        unsigned int uKind;
        wchar_t const* wszProgress;
        wchar_t const* wszCurrentKind;
    };
    // No unlock blueprint: 0 of 1; a float requirement is truncated; a
    // statistic of another kind than the current one.
    Case const axCases[] = {{0xB1u, true, false, 1, L"0/5", L"0"}, {0xB2u, false, false, 0, L"0/1", L"1"},
                            {0xB3u, true, true, 0, L"0/2", L"1"}};
    int iKey = 0;
    // The skin names its unlock blueprint by hash, here the skin's hash plus 0x100, so 0xB1 points
    // to 0x1B1. The requirement and its kind are stored under keys made from the prerequisite's
    // hash and the words "Value" and "Type". An int of 5 gives 0/5, a float of 2.5 gives 0/2, and
    // a skin without an unlock gives 0/1.
    for (Case const& rxCase : axCases)
    {
        AddSkin(rxCase.uSkin, ZT_FrontEnd_CharacterSelect::kuStandardParent, iKey++, false);
        if (!rxCase.bUnlock)
            continue;
        Set(*const_cast<Tolva_Blueprint*>(Tolva_Blueprint_System::GetBlueprintByHashID(ZT_FrontEnd_CharacterSelect::kuSkinType, rxCase.uSkin)),
            0x361E62B6u, rxCase.uSkin + 0x100u);
        Tolva_Blueprint& rxUnlock = Add(0x068AC49Fu, rxCase.uSkin + 0x100u);
        if (rxCase.bFloat)
            Set(rxUnlock, Tolva_ConcatenateHashID(uPrerequisite, "Value"), 2.5f);
        else
            Set(rxUnlock, Tolva_ConcatenateHashID(uPrerequisite, "Value"), 5);
        Set(rxUnlock, Tolva_ConcatenateHashID(uPrerequisite, "Type"), static_cast<int>(rxCase.uKind));
    }
    AddText(kuMenuPage, {{0xA5752DFFu, L"%d/%d"}});
    Tolva_Blueprint_System::EstablishAllLinkage(ZT_FrontEnd_CharacterSelect::kuSkinType);
    Exec(L"Frontend.CharacterSelect.OnInit");
    // The growing sort key keeps the skins in the order of the cases, which the next loop needs,
    // as it uses one index for both.
    ASSERT_EQ(Skins(ZT_FrontEnd_CharacterSelect::GetCurrentList()), (std::vector<unsigned int>{0xB1u, 0xB2u, 0xB3u}));
    for (int i = 0; i < 3; ++i)
    {
        ZT_FrontEnd_CharacterSelect::Highlight(i);
        EXPECT_EQ(Exec(L"FrontEnd.CharacterSelect.PopulateRequirementStats"), axCases[i].wszProgress) << i;
        EXPECT_EQ(Exec(L"FrontEnd.CharacterSelect.IsUsingCurrentStat"), axCases[i].wszCurrentKind) << i;
    }
}

TEST_F(CharacterSelect, TheHighlightFollowsTheGridAndAGridWithoutASelectionTakesTheHighlight)
{
    AddParents();
    AddSkin(0xC1u, ZT_FrontEnd_CharacterSelect::kuStandardParent, 0);
    AddSkin(0xC2u, ZT_FrontEnd_CharacterSelect::kuStandardParent, 1);
    // This skin has the standard parent but carries the extra flag, and it turns up in the extra
    // list: the flag decides and not the parent.
    AddSkin(0xC3u, ZT_FrontEnd_CharacterSelect::kuStandardParent, 2, true, true);
    Tolva_Blueprint_System::EstablishAllLinkage(ZT_FrontEnd_CharacterSelect::kuSkinType);
    Exec(L"Frontend.CharacterSelect.OnInit");
    ZT_FrontEnd_CharacterSelect::Highlight(1);
    // Earlier steps may already have dressed the actor. Emptying the list here lets the checks
    // below show which of the updates did so.
    m_xWorld.xDressed.clear();
    // No grid: nothing follows.
    m_xWorld.iGridSelection = 0;
    Exec(L"Frontend.CharacterSelect.OnUpdate");
    EXPECT_EQ(ZT_FrontEnd_CharacterSelect::GetHighlightedIndex(), 1);
    m_xWorld.bGrid = true;
    // A grid without a selection receives the highlight, 1, and nothing is dressed, since the skin
    // shown has not changed. When the grid then reports 0, the highlight follows it and 0xC1 is
    // dressed. The direction of the copy thus depends on whether the grid has a selection.
    m_xWorld.iGridSelection = -1;
    Exec(L"Frontend.CharacterSelect.OnUpdate");
    EXPECT_EQ(m_xWorld.iGridSelection, 1);
    EXPECT_TRUE(m_xWorld.xDressed.empty());
    m_xWorld.iGridSelection = 0;
    Exec(L"Frontend.CharacterSelect.OnUpdate");
    EXPECT_EQ(ZT_FrontEnd_CharacterSelect::GetHighlightedIndex(), 0);
    EXPECT_EQ(m_xWorld.xDressed, (std::vector<unsigned int>{0xC1u}));
    // The extra list comes into focus at its own highlight.
    Exec(L"Frontend.CharacterSelect.SwapToDLCList");
    EXPECT_EQ(m_xWorld.iGridSelection, 0);
    EXPECT_EQ(m_xWorld.xDressed.back(), 0xC3u);
}

TEST_F(CharacterSelect, ASkinHashOfZeroInTheLobbyWordBecomesTheDefaultSkin)
{
    ZT_FrontEnd_CharacterSelect::SetSelectedCharacterSkinHash(0);
    unsigned char aucData[ZT_FrontEnd_SPMenus_Neighbours::kuProjectDataBytes];
    // The fake does not override this call, so it is the neighbours' own code that fills the
    // bytes. The skin's word starts at byte 4 and is copied out, because the buffer has no
    // alignment suited to an unsigned int.
    m_xWorld.GetLocalProjectData(aucData);
    unsigned int uWord = 0;
    std::memcpy(&uWord, aucData + 4, sizeof uWord);
    EXPECT_EQ(uWord, 0x4A8F8301u);
    EXPECT_EQ(m_xWorld.xDressed.back(), 0x4A8F8301u);
    // A mode without skin selection: unavailable, a fixed skin.
    ZT_Settings::SetGameMode(GAMEMODE_SHOOTING_RANGE);
    EXPECT_EQ(Exec(L"Frontend.CharacterSelect.IsCharacterSelectAvailable"), L"0");
    m_xWorld.bLobbyGuest = true;
    EXPECT_EQ(ZT_FrontEnd_CharacterSelect::GetSelectedCharacterSkinHash(), 0x34356834u);
}

// ---- Main, network error and co-op pages -----------------------------------

TEST_F(SPMenus, MainMenuRefusesModesPastTheLastAndCountsCoopAsNotMultiplayer)
{
    // Mode 17 is refused and the campaign stays in force, while 16, the last one, is accepted. The
    // co-op flag set afterwards survives only until the main page is initialised again, which puts
    // the settings back to single player.
    bool bResult = true;
    Exec(L"Frontend.Main.SetGameMode 17", &bResult);
    EXPECT_FALSE(bResult);
    EXPECT_EQ(ZT_Settings::GetGameMode(), static_cast<unsigned int>(GAMEMODE_CAMPAIGN));
    Exec(L"Frontend.Main.SetGameMode 1", &bResult);
    EXPECT_TRUE(bResult);
    EXPECT_EQ(ZT_Settings::GetGameMode(), 1u);
    Exec(L"Frontend.Main.SetGameMode 16", &bResult);
    EXPECT_TRUE(bResult);
    Exec(L"Frontend.Main.SetCoopMultiplayer");
    EXPECT_EQ(Exec(L"Frontend.Main.IsMultiplayer"), L"0");
    EXPECT_EQ(Exec(L"Frontend.Main.IsCoopMultiplayer"), L"1");
    Exec(L"Frontend.Main.OnInit");
    EXPECT_TRUE(ZT_Settings::s_bIsSinglePlayer);
    EXPECT_EQ(Exec(L"Frontend.Main.IsCoopMultiplayer"), L"0");
}

TEST_F(SPMenus, NetworkErrorContinueGoesOfflineBelowError200AndElseToTheTitle)
{
    // The two values lie on either side of the limit: 199 still leads to the offline page, and 200
    // is the first to lead to the title.
    for (unsigned int const uError : {199u, 200u})
    {
        m_xWorld.xOpened.clear();
        m_xWorld.uNetlinkError = uError;
        Exec(L"Frontend.NetworkError.OnContinuePressed");
        EXPECT_EQ(m_xWorld.xOpened, std::vector<unsigned int>{uError < 200 ? 0xC0D6DF5Au : 0x42F0E8A4u}) << uError;
    }
}

TEST_F(SPMenus, CoopPageClearsThePrivateFlagAndGivesCustomTheLastIndex)
{
    // The flag is set before the page is initialised, so that the check shows it being cleared.
    // Hard has index 2; a difficulty of 0 stands for the custom one and gets 4.
    Exec(L"Frontend.Coop.PrivateLobby 1");
    ZT_Settings::s_xGame.SetDifficulty(ZT_Difficulty::kuHard);
    Exec(L"Frontend.Coop.OnInit");
    EXPECT_FALSE(ZT_FrontEnd_Coop::IsPrivateLobby());
    EXPECT_EQ(ZT_FrontEnd_Coop::GetDifficultyIndex(), 2);
    ZT_Settings::s_xGame.GetDifficulty().SetDifficulty(0);
    Exec(L"Frontend.Coop.OnInit");
    EXPECT_EQ(ZT_FrontEnd_Coop::GetDifficultyIndex(), 4);
}

// ---- Campaign --------------------------------------------------------------

TEST_F(SPMenus, CampaignPageOpensTheSaveMenuWithNoLoadPendingAndItsFirstRowSelected)
{
    // The save game class is not part of the fixture's reset, so the test clears it at both ends.
    // A pending slot of 2 is planted first, since otherwise the check for kuNoSlot would prove
    // nothing.
    ZT_SaveGame::Test_Reset();
    ZT_SaveGame::SetManualLoadSlot(2);
    ASSERT_EQ(ZT_SaveGame::GetSelectedIndex(), 0);
    Exec(L"Frontend.SinglePlayer.Campaign.OnInit");
    EXPECT_EQ(ZT_SaveGame::GetManualLoadSlot(), ZT_SaveGame::kuNoSlot);
    EXPECT_EQ(ZT_SaveGame::GetSelectedIndex(), 1); // the campaign's load list without saves: below its header
    Exec(L"Frontend.SinglePlayer.Campaign.OnUpdate");
    EXPECT_EQ(ZT_SaveGame::GetSelectedIndex(), 1);
    EXPECT_EQ(ZT_SaveGame::GetManualLoadSlot(), ZT_SaveGame::kuNoSlot);
    ZT_SaveGame::Test_Reset();
}

TEST_F(SPMenus, RewardsContinueGoesOnOnlyFromAWonSinglePlayerMissionWithASuccessor)
{
    struct Case
    {
        unsigned int uMode;
        bool bSinglePlayer;
        unsigned int uMission;
        bool bWon;
        bool bManualExit;
        bool bNext;
    } const axCases[] = {
        {GAMEMODE_CAMPAIGN, true, kauLevels[2], true, false, true},
        {GAMEMODE_CAMPAIGN, true, kauLevels[4], true, false, false}, // the last mission
        {GAMEMODE_CAMPAIGN, true, kauLevels[2], false, false, false},
        {GAMEMODE_CAMPAIGN, true, kauLevels[2], true, true, false},
        {GAMEMODE_CAMPAIGN, false, kauLevels[2], true, false, false}, // networked co-op
        {GAMEMODE_SURVIVAL, true, kauLevels[2], true, false, false},
        {GAMEMODE_CAMPAIGN, true, 0x9999u, true, false, false},       // not in the list
        {GAMEMODE_CAMPAIGN, true, 0, true, false, false},
    };
    // This is the real neighbours object and not the fake. It keeps nothing between the cases: the
    // answer is worked out from the static settings, the playing state's result and the manual
    // exit flag, which the loop sets anew each time.
    ZT_FrontEnd_Rewards_Neighbours const xDefault;
    for (Case const& rxCase : axCases)
    {
        ZT_Settings::SetGameMode(rxCase.uMode);
        ZT_Settings::s_bIsSinglePlayer = rxCase.bSinglePlayer;
        ZT_Settings::SetBaseMissionHashID(rxCase.uMission);
        ZT_Game::GetFinishingPlayingState()->SetResult(rxCase.bWon, 0);
        ZT_FrontEnd_InGame_MissionComplete::SetManualExit(rxCase.bManualExit);
        EXPECT_EQ(xDefault.ShouldContinueToNextMission(), rxCase.bNext) << rxCase.uMode << " " << rxCase.uMission;
    }
    ZT_Game::GetFinishingPlayingState()->SetResult(false, 0);
    ZT_FrontEnd_InGame_MissionComplete::SetManualExit(false);
}

TEST_F(SPMenus, ContinueStartsTheCurrentCampaignMissionOnlyWhenThereIsOne)
{
    // Without a current mission the command must leave no trace, neither a pending state nor a
    // level name. With mission 2 both are set, and the state waiting to be entered is the in-game
    // one.
    Exec(L"Frontend.SinglePlayer.Campaign.DoContinueGame");
    EXPECT_EQ(ZT_Core::GetPendingGameState(), nullptr);
    EXPECT_STREQ(ZT_Game::GetLevelFileName(), "");

    Profile().SetCurrentMission(GAMEMODE_CAMPAIGN, kauLevels[2]);
    Exec(L"Frontend.SinglePlayer.Campaign.DoContinueGame");
    EXPECT_EQ(ZT_Core::GetPendingGameState(), ZT_Core::GetInGameState());
    EXPECT_STREQ(ZT_Game::GetLevelFileName(), "Envs/Levels\\m2.pc");
    // An empty checkpoint block: the mission starts from its beginning.
    EXPECT_FALSE(ZT_Game::IsContinueFromCheckPoint());
}

TEST_F(SPMenus, NewGameIsRefusedWithoutTheFirstMissionsFilesAndOtherwiseReplacesTheOldestAutosave)
{
    m_xWorld.xNotDownloaded = {"Envs/Levels\\m0.pc"};
    // The refusal must come before anything is changed: the current mission is still 0 and nothing
    // has been saved.
    bool bResult = true;
    Exec(L"Frontend.SinglePlayer.Campaign.OnNewGamePressed", &bResult);
    EXPECT_FALSE(bResult);
    EXPECT_EQ(m_xWorld.iLevelFilesBoxes, 1);
    EXPECT_EQ(Profile().GetCurrentMission(GAMEMODE_CAMPAIGN), 0u);
    EXPECT_TRUE(m_xWorld.xSaved.empty());

    // With a campaign under way the player confirms first.
    m_xWorld.xNotDownloaded.clear();
    // Both signs of a campaign under way are given, the autosaves and the current mission. The
    // command already answers true when it opens the box, so true does not mean that the new game
    // has begun; mission 3 stays current until the action runs.
    m_xWorld.bAutosaves = true;
    Profile().SetCurrentMission(GAMEMODE_CAMPAIGN, kauLevels[3]);
    Exec(L"Frontend.SinglePlayer.Campaign.OnNewGamePressed", &bResult);
    EXPECT_TRUE(bResult);
    ASSERT_NE(m_xWorld.pfnConfirmed, nullptr);
    EXPECT_EQ(m_xWorld.xConfirmTexts, std::vector<unsigned int>{0xB39711DDu});
    EXPECT_EQ(Profile().GetCurrentMission(GAMEMODE_CAMPAIGN), kauLevels[3]);
    m_xWorld.pfnConfirmed();
    EXPECT_EQ(Profile().GetCurrentMission(GAMEMODE_CAMPAIGN), kauLevels[0]);
    // The order is checked as well as the slots: the profile in slot 0 is saved first and then the
    // oldest autosave, slot 3, is replaced.
    EXPECT_EQ(m_xWorld.xSaved, (std::vector<unsigned int>{0u, 3u}));
}

TEST_F(SPMenus, PlayedTimePrintsHoursMinutesAndSeconds)
{
    struct Case
    {
        int iSeconds;
        wchar_t const* wszExpected;
    };
    // The hours are always printed here, so 123 seconds give 00:02:03. A negative total is treated
    // as 0 and does not show up as a negative time.
    for (Case const& rxCase : {Case{3723, L"01:02:03"}, Case{123, L"00:02:03"}, Case{-5, L"00:00:00"}})
    {
        m_xWorld.iStatisticSeconds = rxCase.iSeconds;
        EXPECT_EQ(Exec(L"Frontend.SinglePlayer.Campaign.PopulatePlayedTime 0"), rxCase.wszExpected);
    }
}

TEST_F(SPMenus, HelpTextsAreTheDocumentedOnes)
{
    struct Case
    {
        wchar_t const* wszLine;
        wchar_t const* wszHelp;
        bool bResult;
    };
    Case const axCases[] = {
        {L"Help ZT.Frontend.MissionSelect.PopulateGameMode", L"This function prints the name of the current game mode", true},
        // A row command without its row prints its help too; this one answers false.
        {L"ZT.Frontend.MissionSelect.SetMissionIndex", L"This function sets the selected mission based upon the chosen element of the listbox",
         false},
        {L"Help ZT.Frontend.MissionSelect.OptionalObjectiveCompleteIconVisibility", L"", true},
        {L"Help ZT.Frontend.MissionSelect.IsContinuingCampaignInCoop",
         L"Prints 1 if settings are to continue campaign and current game mode is campaign.", true},
        {L"Help Frontend.SinglePlayer.IsNew.Campaign", L"This function returns if there is anything new campaign levels/missions.", true},
        {L"Help Frontend.InGame.MissionComplete.PopulateMissionLoadingImage", L"Sets the loading image for the level", true},
        {L"Help Frontend.InGame.MissionComplete.PopulateMissionEndGameImage", L"populates the mission end image", true},
    };
    for (Case const& rxCase : axCases)
    {
        bool bResult = !rxCase.bResult;
        EXPECT_EQ(Exec(rxCase.wszLine, &bResult), rxCase.wszHelp) << rxCase.wszLine;
        EXPECT_EQ(bResult, rxCase.bResult) << rxCase.wszLine;
    }
    std::wstring const wszTutorial = Exec(L"Help ZT.Frontend.MissionSelect.IsTutorialSectionChoiceRequired");
    // Only a part of this help text is compared. The run of tabs inside it belongs to the text and
    // must be kept if the string is edited.
    EXPECT_NE(wszTutorial.find(L"confirm \t\t\t\t\t\t\t\t\t\twhether"), std::wstring::npos);
}

// The default prompts' confirm box asks the text it is given (opening
// resets the box, so the text goes in with the opening).
TEST(ZTFrontEndSPMenusDefaults, TheConfirmBoxKeepsItsText)
{
    // This test uses no fixture and the default neighbours, so the calls reach the real confirm
    // box. There is one box for all four classes, and each opening passes a different text; a
    // class that failed to set its own would leave the previous one standing and be caught.
    ZT_FrontEnd_SPMenus_Neighbours xDefaults;
    xDefaults.OpenConfirmExecute(nullptr, 0u, 0x1234u);
    EXPECT_EQ(0x1234u, ZT_GUIMenu_MessageBox_Confirm::Get().GetText());
    ZT_FrontEnd_InGame_Neighbours xInGame;
    xInGame.OpenConfirmPrompt(nullptr, 0u, 0x5678u);
    EXPECT_EQ(0x5678u, ZT_GUIMenu_MessageBox_Confirm::Get().GetText());
    ZT_FrontEnd_Loadout_Neighbours xLoadout;
    xLoadout.OpenPurchasePrompt(nullptr, 0x9ABCu);
    EXPECT_EQ(0x9ABCu, ZT_GUIMenu_MessageBox_Confirm::Get().GetText());
    ZT_FrontEnd_ServiceRecord_Neighbours xRecord;
    xRecord.OpenConfirm(nullptr, 0xDEF0u);
    EXPECT_EQ(0xDEF0u, ZT_GUIMenu_MessageBox_Confirm::Get().GetText());
    // The box outlives the test, so its text is put back to 0 for whatever runs next.
    ZT_GUIMenu_MessageBox_Confirm::Get().SetText(0u);
}
} // namespace zt_frontend_spmenus_test
