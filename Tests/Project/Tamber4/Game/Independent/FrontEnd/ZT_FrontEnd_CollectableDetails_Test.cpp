// The collectible pop-up: how a text is cut into pages (the budget, blank
// lines, full stops, the five-page limit and the text's end), the pages
// built for the collectible shown, the letters' parts, the audio and
// stepping through the pages.
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_CollectableDetails.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_ServiceRecord_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Profile/ZT_GeneralGameSettings.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_ConsoleNeighbours.h"
#include "Tests/Support/Tolva_TestBlueprints.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace zt_frontend_collectabledetails_test
{
namespace bp = tolva_testblueprints;
using Details = ZT_FrontEnd_CollectableDetails;

constexpr unsigned int kuBody = Tolva_GetHashID("Collectible_Body");
constexpr unsigned int kuAudio = Tolva_GetHashID("Audio");

// A fake for everything the pop-up and the main page ask of the rest of the game. Its maps and
// settings supply the answers, and its counters and vectors record the calls so that a test can
// check that something did not happen.
class DetailsFake : public ZT_FrontEnd_ServiceRecord_Neighbours
{
public:
    // The pointer refers to the string inside the map and holds until that entry is changed. An
    // unknown text gives null, and the page argument is ignored.
    wchar_t const* GetText(unsigned int, unsigned int uText) const override
    {
        auto const it = m_xTexts.find(uText);
        return it == m_xTexts.end() ? nullptr : it->second.c_str();
    }
    ZT_GeneralGameSettings& GetGeneralSettings() override { return m_xSettings; }
    void ReduceNumNewCollectibles() override { ++m_uReduced; }
    void OpenPage(unsigned int uPage) override { m_xOpened.push_back(uPage); }
    // An unknown event leaves the handle alone and returns false. A known one first stops what the
    // handle was playing, so replacing a sound counts as a stop, but starting from -1 does not.
    bool PlayDialogue(unsigned int uEvent, int& riHandle) override
    {
        if (uEvent != kuKnownEvent)
            return false;
        StopDialogue(riHandle);
        m_xPlayed.push_back(uEvent);
        // Any value except -1 would do, since -1 is the handle's mark for silence.
        riHandle = 7;
        return true;
    }
    // Counts only a stop that ended something, so repeated calls with a handle of -1 do not add
    // up.
    void StopDialogue(int& riHandle) override
    {
        if (riHandle != -1)
            ++m_uStops;
        riHandle = -1;
    }

    std::vector<unsigned int> GetCampaignMissions() const override { return m_xMissions; }
    // Null and an empty list mean different things: null is a mission the catalogue does not know,
    // an empty list a known mission without collectibles. The main page test uses both.
    std::vector<ZT_CollectibleData> const* GetMissionCollectibles(unsigned int uMission) const override
    {
        auto const it = m_xLists.find(uMission);
        return it == m_xLists.end() ? nullptr : &it->second;
    }
    // Position and type are made equal, so a command given position 2 asks about type 2.
    int GetTypeAtPosition(unsigned int uPosition) const override { return static_cast<int>(uPosition); }
    // Confirms at once: the callback runs inside the command that opened the question, so a test
    // needs no second step.
    void OpenConfirm(void (*pfnOnOK)(), unsigned int uText) override
    {
        m_uConfirmText = uText;
        pfnOnOK();
    }

    std::vector<unsigned int> m_xMissions;
    std::map<unsigned int, std::vector<ZT_CollectibleData>> m_xLists;
    unsigned int m_uConfirmText = 0;
    static constexpr unsigned int kuKnownEvent = 0xAD10;
    std::map<unsigned int, std::wstring> m_xTexts;
    ZT_GeneralGameSettings m_xSettings;
    unsigned int m_uReduced = 0;
    std::vector<unsigned int> m_xOpened;
    std::vector<unsigned int> m_xPlayed;
    unsigned int m_uStops = 0;
};

// The console takes a plain function pointer for its output, which cannot carry a target string,
// so the text is gathered in a global.
std::wstring g_xDetailsOutput;
void CollectDetails(wchar_t const* wszText) { g_xDetailsOutput += wszText; }

// n characters of sentences "xxxx." (every fifth a full stop).
std::wstring Sentences(size_t n)
{
    // Stops fall at offsets 4, 9, 14 and so on, so a text whose length is a multiple of five ends
    // with one: 1030 characters end in a full stop, 1031 in an x.
    std::wstring x;
    while (x.size() < n)
        x += (x.size() % 5 == 4) ? L'.' : L'x';
    return x;
}

class FrontEndCollectableDetailsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        Tolva_Blueprint_System::Initialise();
        Details::Test_Reset();
        // The pop-up reaches the fake through this static pointer, so it is set before any command
        // can run and cleared in TearDown before the fixture and its member go away.
        ZT_FrontEnd_ServiceRecord_Neighbours::Set(&m_xWorld);
        Tolva_CommandConsole::EarlyInitialise();
        // Registers the commands with the console, so it has to follow EarlyInitialise.
        Details::AddCommands();
    }
    void TearDown() override
    {
        Tolva_CommandConsole::Shutdown();
        ZT_FrontEnd_ServiceRecord_Neighbours::Set(nullptr);
        Details::Test_Reset();
        Tolva_Blueprint_System::Shutdown();
    }
    // Expects the command to succeed as well as returning its output. Lines that are meant to be
    // refused therefore call Execute directly.
    static std::wstring Run(wchar_t const* wszLine)
    {
        g_xDetailsOutput.clear();
        EXPECT_TRUE(Tolva_CommandConsole::Execute(wszLine, nullptr, &CollectDetails)) << wszLine;
        return g_xDetailsOutput;
    }
    // A found collectible of the type whose body text is given.
    void AddCollectible(unsigned int uHash, int iType, std::wstring const& rxBody, unsigned int uAudio = 0)
    {
        Tolva_Blueprint& rx = bp::Add(ZT_FrontEnd_Collectibles::kuCollectiblesBlueprintType, uHash);
        bp::Set(rx, kuBody, uHash + 0x100);
        if (uAudio)
            bp::Set(rx, kuAudio, uAudio);
        // The pop-up derives the text's name from the body parameter in a way that depends on the
        // type. For 0x42 of type 5 the body is 0x142 and the text is stored under 0x142 extended
        // by "_Body"; type 1 uses "_Body1", and the others use the body hash itself.
        unsigned int uText = uHash + 0x100;
        if (iType == 1)
            uText = Tolva_ConcatenateHashID(uText, "_Body1");
        if (iType == 5)
            uText = Tolva_ConcatenateHashID(uText, "_Body");
        m_xWorld.m_xTexts[uText] = rxBody;
        // The found mark lets the pop-up open. Tests of an unfound collectible add the bare
        // blueprint instead and skip this helper.
        m_xWorld.m_xSettings.SetCollectibleFound(uHash, 0x10, static_cast<unsigned int>(iType));
    }
    // Only chooses the collectible. The pages are built by the separate open command.
    static void Show(unsigned int uHash, int iType) { Details::SetPopupCollectible(ZT_CollectibleData{uHash, iType, 1, 0}); }
    DetailsFake m_xWorld;
};

// A blank line is charged 47 beyond its own characters. 4 + 978 characters with one blank line
// weigh 1029 and stay on one page, while 4 + 989 weigh 1040 and split, although 993 plain
// characters would fit. 6000 characters would need six pages of 1030, and the result stops at
// five.
TEST_F(FrontEndCollectableDetailsTest, PagesHoldLessThanTheBudgetAndEndAtAFullStop)
{
    struct Case
    {
        std::wstring m_xText;
        size_t m_uPages;
        size_t m_uFirstLength; // 0: the whole text
    } const axCases[] = {
        {Sentences(1029), 1, 0},
        {Sentences(1030), 1, 1030},  // cut at the full stop that ends it
        {Sentences(1031), 1, 1031},  // cut at its last character: no page starts past the end
        {Sentences(1032), 2, 1030},
        {L"ab\n\n" + Sentences(1029 - 4 - 47), 1, 0},          // a blank line weighs 47 more
        {L"ab\n\n" + Sentences(1030 - 4 - 47 + 10), 2, 0},     // and so cuts 47 characters sooner
        {Sentences(6000), 5, 1030},                              // at most five pages
        {Sentences(1038) + L" ", 2, 1030},
        {L"", 0, 0},
    };
    for (Case const& rxCase : axCases)
    {
        std::vector<std::wstring> const xPages = Details::SplitPages(rxCase.m_xText);
        // Ends the test on a wrong count, since the first page is indexed below.
        ASSERT_EQ(xPages.size(), rxCase.m_uPages) << rxCase.m_xText.size();
        // An empty text gives no pages at all, so there is no first page to look at.
        if (xPages.empty())
            continue;
        // 0 in the table skips this check.
        if (rxCase.m_uFirstLength)
            EXPECT_EQ(xPages[0].size(), rxCase.m_uFirstLength) << rxCase.m_xText.size();
        // Only a page that was cut has to end at a full stop. A text that fits on one page ends
        // wherever it ends, as 1031 characters do.
        if (xPages.size() > 1)
            EXPECT_EQ(xPages[0].back(), L'.') << rxCase.m_xText.size();
        for (std::wstring const& rxPage : xPages)
            EXPECT_FALSE(rxPage.empty()) << rxCase.m_xText.size();
    }
    // The blank line moves the cut 47 characters sooner than the same text without it.
    std::wstring const xPlain = L"ab  " + Sentences(1100);
    // Same length as the plain text, with two line breaks in place of two spaces, so a difference
    // in the cut comes from the blank line's weight.
    std::wstring const xBlank = L"ab\n\n" + Sentences(1100);
    size_t const uPlainCut = Details::SplitPages(xPlain)[0].size();
    size_t const uBlankCut = Details::SplitPages(xBlank)[0].size();
    // Cuts land on full stops, which are five characters apart, so a shift of 47 shows up as 45 or
    // 50. The difference is unsigned: if the blank line moved the cut later, it would wrap and
    // fail the upper limit.
    EXPECT_GE(uPlainCut - uBlankCut, 45u);
    EXPECT_LE(uPlainCut - uBlankCut, 50u);
}

// The pages are static, so opening the second collectible has to replace those of the first. The
// two types differ in how their text is named, which also makes sure that the name is worked out
// anew.
TEST_F(FrontEndCollectableDetailsTest, OpeningAnotherCollectibleBuildsItsOwnPages)
{
    AddCollectible(0x41, 0, L"First collectible.");
    AddCollectible(0x42, 5, L"Second collectible.");
    Show(0x41, 0);
    Run(L"Frontend.CollectableDetails.OnOpenCollectiblePopup");
    EXPECT_EQ(Run(L"Frontend.CollectableDetails.PopulatePopupCollectibleDescription 0"), L"First collectible.");
    Show(0x42, 5);
    Run(L"Frontend.CollectableDetails.OnOpenCollectiblePopup");
    EXPECT_EQ(Run(L"Frontend.CollectableDetails.PopulatePopupCollectibleDescription 0"), L"Second collectible.");
    EXPECT_EQ(m_xWorld.m_uReduced, 2u);
    EXPECT_TRUE(m_xWorld.m_xSettings.GetCollectibleViewed(0x42));
    // Opening it again marks nothing twice.
    Run(L"Frontend.CollectableDetails.OnOpenCollectiblePopup");
    EXPECT_EQ(m_xWorld.m_uReduced, 2u);
    // The page opens on each of the three commands, although only two of them marked something as
    // viewed.
    EXPECT_EQ(m_xWorld.m_xOpened.size(), 3u);
}

// The statistics' recent-rewards list opens the pop-up on the collectible
// it names, found or not as the profile says.
TEST_F(FrontEndCollectableDetailsTest, TheStatisticsListOpensThePopupOnItsCollectible)
{
    AddCollectible(0x44, 5, L"Found report.");
    bp::Add(ZT_FrontEnd_Collectibles::kuCollectiblesBlueprintType, 0x45);
    ZT_StatTracker_ConsoleNeighbours xStatistics;
    // The arguments are type, blueprint and index, in that order, and they end up in the pop-up's
    // collectible as the checks below read them.
    xStatistics.OpenCollectiblePopUp(5, 0x44, 3);
    EXPECT_EQ(Details::GetPopupCollectible().uBlueprint, 0x44u);
    EXPECT_EQ(Details::GetPopupCollectible().iType, 5);
    EXPECT_EQ(Details::GetPopupCollectible().iIndex, 3);
    EXPECT_EQ(m_xWorld.m_xOpened, std::vector<unsigned int>{Details::kuPopupPage});
    EXPECT_EQ(Run(L"Frontend.CollectableDetails.PopulatePopupCollectibleDescription 0"), L"Found report.");
    EXPECT_TRUE(m_xWorld.m_xSettings.GetCollectibleViewed(0x44));
    xStatistics.OpenCollectiblePopUp(-1, 0x45, -1); // not found: it is shown, nothing opens
    // The choice is stored before the found mark matters: the pop-up now names 0x45, yet the count
    // of opened pages stays at one.
    EXPECT_EQ(Details::GetPopupCollectible().uBlueprint, 0x45u);
    EXPECT_EQ(m_xWorld.m_xOpened.size(), 1u);
}

TEST_F(FrontEndCollectableDetailsTest, AnUnfoundCollectibleOpensNothing)
{
    bp::Add(ZT_FrontEnd_Collectibles::kuCollectiblesBlueprintType, 0x43);
    Show(0x43, 0);
    Run(L"Frontend.CollectableDetails.OnOpenCollectiblePopup");
    EXPECT_TRUE(m_xWorld.m_xOpened.empty());
    EXPECT_EQ(m_xWorld.m_uReduced, 0u);
    EXPECT_EQ(Run(L"Frontend.CollectableDetails.IsPopUpCollectibleUnlocked"), L"0");
    // From here on no collectible is chosen at all, which is a different case from one chosen but
    // not found. Viewing is then allowed, and the title prints a message in place of a name.
    Details::Test_Reset();
    EXPECT_EQ(Run(L"Frontend.CollectableDetails.CanViewPopUpCollectible"), L"1");
    EXPECT_EQ(Run(L"Frontend.CollectableDetails.PopulatePopupCollectibleTitle"), L"Missing collectible blueprint");
}

// For type 3 the numbers 1 to 4 pick a part of the letter, and another number falls back to the
// whole body. No open command is needed, since the parts are looked up from the chosen collectible
// and not from built pages.
TEST_F(FrontEndCollectableDetailsTest, LettersPrintTheirFourParts)
{
    AddCollectible(0x44, 3, L"whole");
    // Each part's name is the body hash, 0x144, extended by the suffix. The text is the suffix
    // itself, widened character by character, so the output shows which part was read.
    for (char const* szPart : {"_GREETING", "_BODY", "_CLOSE", "_NAME"})
        m_xWorld.m_xTexts[Tolva_ConcatenateHashID(0x44 + 0x100, szPart)] = std::wstring(szPart, szPart + std::char_traits<char>::length(szPart));
    m_xWorld.m_xTexts[0x44 + 0x100] = L"whole";
    Show(0x44, 3);
    struct Case
    {
        wchar_t const* m_wszLine;
        wchar_t const* m_wszPrinted;
    } const axCases[] = {
        {L"Frontend.CollectableDetails.PopulatePopupCollectibleDescription 1", L"_GREETING"},
        {L"Frontend.CollectableDetails.PopulatePopupCollectibleDescription 2", L"_BODY"},
        {L"Frontend.CollectableDetails.PopulatePopupCollectibleDescription 3", L"_CLOSE"},
        {L"Frontend.CollectableDetails.PopulatePopupCollectibleDescription 4", L"_NAME"},
        {L"Frontend.CollectableDetails.PopulatePopupCollectibleDescription 5", L"whole"},
    };
    for (Case const& rxCase : axCases)
        EXPECT_EQ(Run(rxCase.m_wszLine), rxCase.m_wszPrinted) << rxCase.m_wszLine;
}

TEST_F(FrontEndCollectableDetailsTest, TheAudioPlaysWhenItsEventExistsAndStopsOnBack)
{
    AddCollectible(0x45, 2, L"letter", DetailsFake::kuKnownEvent);
    AddCollectible(0x46, 2, L"letter", 0xBAD);
    // The collectible has an audio parameter, but the fake does not know its event, so the handle
    // has to stay at -1.
    Show(0x46, 2);
    Run(L"Frontend.CollectableDetails.OnOpenCollectiblePopup");
    EXPECT_EQ(Details::GetSoundHandle(), -1);
    Show(0x45, 2);
    Run(L"Frontend.CollectableDetails.OnOpenCollectiblePopup");
    EXPECT_EQ(m_xWorld.m_xPlayed, std::vector<unsigned int>{DetailsFake::kuKnownEvent});
    EXPECT_EQ(Details::GetSoundHandle(), 7);
    Run(L"Frontend.CollectableDetails.CollectiblePopUpOnBack");
    // One stop in all: opening 0x45 started from a handle of -1 and had nothing to end, so the
    // count comes from going back.
    EXPECT_EQ(m_xWorld.m_uStops, 1u);
    EXPECT_EQ(Details::GetSoundHandle(), -1);
    EXPECT_EQ(Details::GetPageCount(), 0u);
}

TEST_F(FrontEndCollectableDetailsTest, PagesStepRoundBothWays)
{
    // Pages of 1030, 1030 and 440 characters, which gives the three pages needed to see a step
    // back from 0 land on 2.
    AddCollectible(0x47, 1, Sentences(2500));
    Show(0x47, 1);
    Run(L"Frontend.CollectableDetails.OnOpenCollectiblePopup");
    ASSERT_EQ(Details::GetPageCount(), 3u);
    EXPECT_EQ(Run(L"Frontend.CollectableDetails.CollectiblePopUpCollectibleMoreThanOnePage"), L"1");
    Run(L"Frontend.CollectableDetails.CollectiblePopUpOnPrevPageClicked");
    EXPECT_EQ(Details::GetCurrentPage(), 2u);
    Run(L"Frontend.CollectableDetails.CollectiblePopUpOnNextClicked");
    EXPECT_EQ(Details::GetCurrentPage(), 0u);
    // With no pages both stay on the first.
    Run(L"Frontend.CollectableDetails.CollectiblePopUpOnBack");
    // Going back has dropped the pages, so there is no count to wrap by, and both steps have to
    // leave the index at 0.
    Run(L"Frontend.CollectableDetails.CollectiblePopUpOnNextClicked");
    Run(L"Frontend.CollectableDetails.CollectiblePopUpOnPrevPageClicked");
    EXPECT_EQ(Details::GetCurrentPage(), 0u);
}
TEST_F(FrontEndCollectableDetailsTest, TheMainPageCountsTheSelectedMissionAndKeepsItForAMissionWithoutCollectibles)
{
    // Both formats come from the text tables, so without these entries the progress lines would
    // have nothing to print their numbers with.
    m_xWorld.m_xTexts[0xEE1C4026u] = L"%d%%";
    m_xWorld.m_xTexts[Details::kuPageFormat] = L"%d/%d";
    m_xWorld.m_xMissions = {0x10, 0x20, 0x30};
    // 0x10 is known but empty and 0x30 gets no list at all, the two cases the fake tells apart by
    // an empty list and null.
    m_xWorld.m_xLists[0x10] = {};
    // 0x51 and 0x53 are marked found below and 0x52 is not, which gives 2 of 3 for the mission and
    // 1 of 2 for type 2.
    m_xWorld.m_xLists[0x20] = {{0x51, 2, 1, 0}, {0x52, 2, 2, 0}, {0x53, 7, 1, 0}};
    AddCollectible(0x51, 2, L"letter");
    AddCollectible(0x53, 7, L"helmet");
    // Selects the mission at index 0, which is 0x10. Its maximum is 0, so the percentage has to
    // come out as 0 without a division.
    Run(L"Frontend.CollectableDetails.MainPageOnInit");
    EXPECT_EQ(Run(L"Frontend.CollectableDetails.PopulateCollectiblePercentageForLevel"), L"0%");
    EXPECT_EQ(Run(L"Frontend.CollectableDetails.PopulateCollectibleParametricForLevel"), L"0");

    // Setting the index changes nothing by itself. The counts follow on the next MainPageOnUpdate.
    Run(L"Frontend.CollectableDetails.CurrentMissionIndex 1");
    Run(L"Frontend.CollectableDetails.MainPageOnUpdate");
    EXPECT_EQ(Run(L"Frontend.CollectableDetails.PopulateCollectibleProgressForLevel"), L"2/3");
    // 2 of 3 is 66.67 percent, and the result is rounded, not cut to 66.
    EXPECT_EQ(Run(L"Frontend.CollectableDetails.PopulateCollectiblePercentageForLevel"), L"67%");
    // The update also chooses a collectible, here the first of the mission's list, and the type
    // counts below belong to its type 2.
    EXPECT_EQ(Details::GetPopupCollectible().uBlueprint, 0x51u);
    EXPECT_EQ(Details::GetTypeCount(), 2u);
    EXPECT_EQ(Details::GetTypeCollected(), 1u);
    EXPECT_EQ(Run(L"Frontend.CollectableDetails.PopulateSelectedLevelCollectibleTypeProgress 2"), L"1/2");
    bool bResult = true;
    // Run would report the refusal as a failure. The result starts as true, so a command that
    // never wrote it would be noticed.
    Tolva_CommandConsole::Execute(L"Frontend.CollectableDetails.PopulateSelectedLevelCollectibleTypeName 7", &bResult, &CollectDetails);
    EXPECT_FALSE(bResult); // positions past 6 are refused even with a type there
    Tolva_CommandConsole::Execute(L"Frontend.CollectableDetails.PopulateSelectedLevelCollectibleTypeName 3", &bResult, &CollectDetails);
    EXPECT_FALSE(bResult); // the mission has none of that type
    // The fake has no name text for type 2. The command still succeeds and prints a single space.
    EXPECT_EQ(Run(L"Frontend.CollectableDetails.PopulateSelectedLevelCollectibleTypeName 2"), L" ");

    // A mission the catalogue does not know keeps the last one's counts.
    Run(L"Frontend.CollectableDetails.CurrentMissionIndex 2");
    Run(L"Frontend.CollectableDetails.MainPageOnUpdate");
    // The selection moves on to 0x30 although the maximum and the chosen collectible stay those of
    // 0x20.
    EXPECT_EQ(Details::GetSelectedMission(), 0x30u);
    EXPECT_EQ(Details::GetSelectedLevelMax(), 3u);
    EXPECT_EQ(Details::GetPopupCollectible().uBlueprint, 0x51u);

    // Clearing the selected mission after the confirmation.
    Run(L"Frontend.CollectableDetails.CurrentMissionIndex 1");
    Run(L"Frontend.CollectableDetails.MainPageOnUpdate");
    // The fake confirms at once, so the clearing callback runs within this command. The check is
    // on the question that was asked.
    Run(L"Frontend.CollectableDetails.ClearAllCollectiblesForCurrentLevel");
    EXPECT_EQ(m_xWorld.m_uConfirmText, Details::kuClearLevelText);
}
} // namespace zt_frontend_collectabledetails_test
