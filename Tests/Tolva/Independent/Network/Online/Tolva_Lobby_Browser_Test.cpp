// The lobby browser over the lobby system's search results (the test lobby
// back end, results written into its storage), and its console names with a
// game browser made by the test's game hook (none unless a test asks).
#include "Tests/Support/Tolva_TestLobbyBackend.h"
#include "Tests/Tolva/Independent/Network/Tolva_NetLinkManagerTestAccess.h"
#include "Tolva/Independent/Input/Tolva_Input.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Online/Tolva_Lobby_Browser.h"
#include "Tolva/Independent/Network/Online/Tolva_Lobby_System.h"
#include "Tolva/Independent/Network/Tolva_NetLinkManager.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace tolva_lobby_browser_test
{
// Plays the game's browser. The order in which the constructor adds the columns gives their
// indexes, 0 Name, 1 Ping, 2 Cell and 3 Players, which the tests use in calls and console names.
class TestBrowser : public Tolva_Lobby_Browser
{
public:
    using Self = TestBrowser;
    template <class TFn>
    static PrintCallback* Print(Self* pxSelf, TFn pfn)
    {
        return new Tolva_Callback_MemberFunction<Tolva_Lobby_Browser, wchar_t const*, Tolva_Lobby_ListEntry const&>(pxSelf, pfn);
    }
    template <class TFn>
    static CompareCallback* Compare(Self* pxSelf, TFn pfn)
    {
        return new Tolva_Callback_MemberFunction<Tolva_Lobby_Browser, int, Tolva_Lobby_ListEntry const&,
                                                 Tolva_Lobby_ListEntry const&>(pxSelf, pfn);
    }
    TestBrowser()
    {
        AddColumn(new Column(L"Name", Print(this, &Tolva_Lobby_Browser::Column_Description),
                             Compare(this, &Tolva_Lobby_Browser::Sort_Description)));
        AddColumn(new Column(L"Ping", Print(this, &Tolva_Lobby_Browser::Column_Ping_Raw),
                             Compare(this, &Tolva_Lobby_Browser::Sort_Ping)));
        // The null comparator makes this column printable but not sortable: it gets no Sort name
        // in the console, and sorting by it clears the current sort.
        AddColumn(new Column(L"Cell", Print(this, &Tolva_Lobby_Browser::Column_Placeholder), nullptr));
        AddColumn(new Column(L"Players", Print(this, &Tolva_Lobby_Browser::Column_NumPlayers),
                             Compare(this, &Tolva_Lobby_Browser::Sort_NumPlayers)));
    }
    // A refresh asks for the filters, so this counter serves as the number of refreshes. It
    // returns 0 and leaves the criteria array untouched.
    unsigned int CalculateSearchFilters(Tolva_Lobby_SearchCriterion*, unsigned int) override
    {
        ++m_uRefreshes;
        return 0;
    }
    bool IsModeSupported(MODE eMode) override { return eMode == MODE_COOP || eMode == MODE_AMP; }
    // Packs both modes into one number, old first: AMP is 1 and COOP is 0, so a change from AMP to
    // COOP is recorded as 10.
    void OnModeChange(MODE eOld, MODE eNew) override { m_aiModeChanges.push_back(eOld * 10 + eNew); }
    unsigned int m_uRefreshes = 0;
    std::vector<int> m_aiModeChanges;
};

bool g_bMakeBrowser = false;

// The backend records the lobby every join asks it for (the entry's first attribute) and makes none.
class JoinRecordingBackend : public Tolva_TestLobbyBackend
{
public:
    Tolva_Lobby* CreateLobbyObject(unsigned int, unsigned int, Tolva_Lobby_Attributes const* pxAttributes,
                                   Tolva_Lobby_HostScoreCalculator_Item* const*, bool) override
    {
        // The value 999 marks a join without attributes, which cannot be mistaken for a result
        // position, as these searches find at most five.
        m_auJoined.push_back(pxAttributes ? pxAttributes->auValues[0] : 999u);
        return nullptr;
    }
    std::vector<unsigned int> m_auJoined;
};

std::vector<std::wstring> g_axOutput;
void CaptureOutput(wchar_t const* wszText) { g_axOutput.push_back(wszText); }
} // namespace tolva_lobby_browser_test

Tolva_Lobby_Browser* Tolva_Lobby_Browser::Project_CreateLobbyBrowser()
{
    // The object becomes the instance that Browser() casts to TestBrowser; null leaves the game
    // without a browser and without its console names.
    return tolva_lobby_browser_test::g_bMakeBrowser ? new tolva_lobby_browser_test::TestBrowser : nullptr;
}

namespace tolva_lobby_browser_test
{
class Tolva_Lobby_Browser_Test : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Tolva_CommandConsole::EarlyInitialise();
        // The resets clear static state that an earlier test may have left, before the link is put
        // up and the lobby system starts.
        Tolva_Lobby_Browser::Test_Reset();
        Tolva_Lobby_System::Test_Reset();
        Tolva_NetLinkManager::Test_Reset();
        Tolva_NetLinkManager::SetLevel(1);
        Tolva_NetLinkManagerTestAccess::SetStatus(TOLVA_NETLINK_STATUS_CONNECTED);
        g_bMakeBrowser = true;
        // Makes the browser through the hook, so g_bMakeBrowser must already be set.
        Tolva_Lobby_System::Initialise();
        g_axOutput.clear();
    }
    void TearDown() override
    {
        Tolva_Lobby_System::Test_Reset();
        Tolva_Lobby_Browser::Test_Reset();
        Tolva_NetLinkManager::Test_Reset();
        Tolva_Input::SetLastInputDeviceType(0);
        g_bMakeBrowser = false;
        Tolva_CommandConsole::Shutdown();
    }
    // Needs a browser made by the hook; with none, this would dereference a null instance.
    static TestBrowser& Browser() { return *static_cast<TestBrowser*>(Tolva_Lobby_Browser::GetInstance()); }
    struct Found
    {
        wchar_t const* wszDescription;
        // A value of -2 stands for an unmeasured ping, which the Ping column prints as empty text.
        short sPing;
        unsigned int uPlayers;
    };
    // A completed search that found these; each entry's first attribute is its position.
    static void CompleteSearch(std::vector<Found> const& axFound)
    {
        Tolva_Lobby_System::SearchForLobby(nullptr, 0, 1);
        Tolva_Lobby_ListEntry* const pxResults = Tolva_Lobby_System::GetSearchResultStorage();
        for (unsigned int u = 0; u < axFound.size(); ++u)
        {
            Tolva_Lobby_ListEntry& rxEntry = pxResults[u];
            rxEntry.uOccupied = axFound[u].uPlayers;
            rxEntry.uMaxPlayers = 8;
            rxEntry.uRoom = rxEntry.uPublic = 1;
            // Lets a recorded join be traced back to its result whatever row a sort gave it, since
            // JoinRecordingBackend reads this same value.
            rxEntry.xAttributes.auValues[0] = u;
            std::wstring const wszText = axFound[u].wszDescription;
            // Copies at most 64 characters and writes no terminator, so a text of 64 fills the
            // field and the reader has to stop at the field's end by itself.
            std::memcpy(rxEntry.aucBackendData + 256, wszText.data(),
                        std::min<size_t>(wszText.size(), 64) * sizeof(wchar_t));
        }
        // Reporting the number of results ends the search phase, and the next tick moves on to the
        // pings. They are filled in during that phase, and the second tick completes the search.
        Tolva_Lobby_System::SetNumSearchResults(static_cast<unsigned int>(axFound.size()));
        Tolva_Lobby_System::Tick(0.01f);
        for (unsigned int u = 0; u < axFound.size(); ++u)
            pxResults[u].sPing = axFound[u].sPing;
        Tolva_Lobby_System::Tick(0.01f);
        // A failed ASSERT leaves this helper but not the calling test, which then goes on without
        // a completed search.
        ASSERT_EQ(Tolva_Lobby_System::GetSearchState(), TOLVA_LOBBY_SEARCHSTATE_COMPLETE);
    }
    // An unknown name and a command that fails both return false; pass pbFound to tell them apart.
    static bool Run(std::wstring const& wszLine, bool* pbFound = nullptr)
    {
        bool bResult = false;
        bool const bFound = Tolva_CommandConsole::Execute(wszLine.c_str(), &bResult, &CaptureOutput);
        if (pbFound)
            *pbFound = bFound;
        return bResult;
    }
    // Gives the last printed line, or an empty string if there was none, so a silent command looks
    // the same here as one that printed an empty line.
    static std::wstring Printed(std::wstring const& wszLine)
    {
        g_axOutput.clear();
        Run(wszLine);
        return g_axOutput.empty() ? L"" : g_axOutput.back();
    }

    // As a fixture member it exists before SetUp and until after TearDown, so it outlives the
    // lobby system's use of it.
    JoinRecordingBackend m_xBackend;
};

TEST_F(Tolva_Lobby_Browser_Test, ANewBrowserHasItsDefaultsAndTheSevenFiltersInOrder)
{
    ASSERT_NE(Tolva_Lobby_Browser::GetInstance(), nullptr);   // made at the lobby's initialisation
    TestBrowser& rxBrowser = Browser();
    EXPECT_EQ(rxBrowser.GetStoredMode(), Tolva_Lobby_Browser::MODE_AMP);
    // A direction of -1 means that no column is sorted; the first sort turns it to 0, ascending.
    EXPECT_EQ(rxBrowser.GetSortDirection(), -1);
    EXPECT_EQ(rxBrowser.GetSearchOptionFlags(), 0x18u);
    EXPECT_EQ(rxBrowser.GetSearchTypeFlags(), 1u);
    std::vector<std::wstring> axNames;
    // Other tests fetch filters by index, so this order matters: 0 is PeerToPeer, 2 DedicatedLAN
    // and 5 HideEmpty.
    for (unsigned int u = 0; u < rxBrowser.GetNumFilters(); ++u)
        axNames.push_back(rxBrowser.GetFilter(u)->m_awcName);
    EXPECT_EQ(axNames, (std::vector<std::wstring>{L"PeerToPeer", L"ShowFull", L"DedicatedLAN", L"ShowPrivate",
                                                  L"DedicatedInternet", L"HideEmpty", L"HidePassworded"}));
}

TEST_F(Tolva_Lobby_Browser_Test, FiltersToggleUnderTheirRestrictions)
{
    TestBrowser& rxBrowser = Browser();
    rxBrowser.GetFilter(0)->Toggle();   // the only type bit: kept
    EXPECT_EQ(rxBrowser.GetSearchTypeFlags(), 1u);
    // The type word may hold several bits: 0x1 with DedicatedLAN's 0x2 gives 0x3.
    rxBrowser.GetFilter(2)->Toggle();   // DedicatedLAN
    EXPECT_EQ(rxBrowser.GetSearchTypeFlags(), 3u);
    rxBrowser.GetFilter(5)->Toggle();   // HideEmpty, twice
    EXPECT_EQ(rxBrowser.GetSearchOptionFlags(), 0x10u);
    rxBrowser.GetFilter(5)->Toggle();
    EXPECT_EQ(rxBrowser.GetSearchOptionFlags(), 0x18u);

    struct Case
    {
        unsigned int uWord, uBits, uAfter;
    };
    // A clear bit replaces the word, so 0x1 toggled with 0x2 gives 0x2. The sole bit set is kept,
    // so 0x1 toggled with 0x1 stays. Toggling 0x1 in 0x3 empties the word, and from 0x0 the new
    // bit is simply set.
    for (Case const& rxCase : {Case{0x1, 0x2, 0x2}, Case{0x3, 0x1, 0x0}, Case{0x1, 0x1, 0x1}, Case{0x0, 0x4, 0x4}})
    {
        unsigned int uWord = rxCase.uWord;
        Tolva_Lobby_Browser::Filter xOnlyOne("One", &uWord, rxCase.uBits, Tolva_Lobby_Browser::Filter::RESTRICT_EXACTLY_ONE);
        xOnlyOne.Toggle();
        EXPECT_EQ(uWord, rxCase.uAfter) << rxCase.uWord << " " << rxCase.uBits;
    }
    // A filter without a word has nowhere to keep a value: Toggle must not write through the null
    // pointer, and the value reads as 0.
    Tolva_Lobby_Browser::Filter xNoWord("None", nullptr, 1, Tolva_Lobby_Browser::Filter::RESTRICT_NONE);
    xNoWord.Toggle();
    EXPECT_EQ(xNoWord.GetValue(), 0u);
}

TEST_F(Tolva_Lobby_Browser_Test, SortingByPingPutsUnmeasuredLastAndAColumnWithoutComparatorClearsIt)
{
    TestBrowser& rxBrowser = Browser();
    rxBrowser.OnInit();
    CompleteSearch({{L"b", 120, 1}, {L"a", -2, 2}, {L"C", 30, 3}});
    ASSERT_TRUE(rxBrowser.SortColumn(1u));
    EXPECT_EQ(rxBrowser.GetSortDirection(), 0);
    // Reads the rows anew at each call. The loop must stay within the three rows, because
    // PrintColumn returns null past them and a wstring cannot be built from null.
    auto const fnPings = [&] {
        std::vector<std::wstring> ax;
        for (unsigned int u = 0; u < 3; ++u)
            ax.push_back(rxBrowser.PrintColumn(1, u));
        return ax;
    };
    EXPECT_EQ(fnPings(), (std::vector<std::wstring>{L"30", L"120", L""}));   // -2: no text, last
    // The direction is turned first and the column sorted again, as SortColumn keeps a direction
    // already set. Descending is the exact reverse, so the unmeasured ping now comes first.
    ASSERT_TRUE(rxBrowser.ToggleSortDirection());
    ASSERT_TRUE(rxBrowser.SortColumn(1u));
    EXPECT_EQ(fnPings(), (std::vector<std::wstring>{L"", L"120", L"30"}));
    // Ignoring case, C comes after a and b and so leads in descending order; comparing character
    // codes would put b first.
    ASSERT_TRUE(rxBrowser.SortColumn(0u));   // by name, case-insensitive, still descending
    EXPECT_EQ(std::wstring(rxBrowser.PrintColumn(0, 0)), L"C");
    EXPECT_FALSE(rxBrowser.SortColumn(2u));   // the placeholder has no comparator
    EXPECT_EQ(rxBrowser.GetSortDirection(), -1);
    EXPECT_EQ(std::wstring(rxBrowser.PrintColumn(3, 0)), L"1/8");   // back in the found order
    EXPECT_EQ(std::wstring(rxBrowser.PrintColumn(2, 1)), L"ROW1,COL2");
    EXPECT_EQ(rxBrowser.PrintColumn(0, 3), nullptr);   // past the rows
    EXPECT_EQ(rxBrowser.PrintColumn(4, 0), nullptr);   // past the columns
}

TEST_F(Tolva_Lobby_Browser_Test, ForeignLobbyTextLosesTagCharactersAndStopsAtItsField)
{
    Browser().OnInit();
    // The two characters from the private use area are dropped one by one, while the c between
    // them is ordinary text and stays.
    std::wstring const wszTagged = std::wstring(L"Fun") + wchar_t(0xE001) + L"c" + wchar_t(0xE002) + L"Room";
    std::wstring const wszLong(64, L'x');   // fills the field; the player count (1) follows it
    CompleteSearch({{wszTagged.c_str(), 10, 1}, {wszLong.c_str(), 10, 1}});
    EXPECT_EQ(std::wstring(Browser().PrintColumn(0, 0)), L"FuncRoom");
    EXPECT_EQ(std::wstring(Browser().PrintColumn(0, 1)), wszLong);
}

TEST_F(Tolva_Lobby_Browser_Test, ModeChangesOnlyToAnotherSupportedModeAndRefresh)
{
    TestBrowser& rxBrowser = Browser();
    rxBrowser.OnInit();
    unsigned int const uRefreshes = rxBrowser.m_uRefreshes;
    EXPECT_EQ(uRefreshes, 1u);   // OnInit without a lobby
    // Value 2 is not a supported mode and MODE_AMP is already current, so neither call may reach
    // OnModeChange.
    rxBrowser.SetMode(static_cast<Tolva_Lobby_Browser::MODE>(2));
    rxBrowser.SetMode(Tolva_Lobby_Browser::MODE_AMP);
    EXPECT_TRUE(rxBrowser.m_aiModeChanges.empty());
    rxBrowser.SetMode(Tolva_Lobby_Browser::MODE_COOP);
    EXPECT_EQ(rxBrowser.m_aiModeChanges, (std::vector<int>{10}));
    EXPECT_EQ(rxBrowser.m_uRefreshes, uRefreshes + 1);   // the running search was cancelled first
    EXPECT_EQ(Tolva_Lobby_System::GetSearchState(), TOLVA_LOBBY_SEARCHSTATE_SEARCHING);
}

TEST_F(Tolva_Lobby_Browser_Test, WithoutAGameBrowserNoNameIsRegistered)
{
    // SetUp has already made a browser, so both classes are reset before the hook is switched to
    // return null.
    Tolva_Lobby_System::Test_Reset();
    Tolva_Lobby_Browser::Test_Reset();
    g_bMakeBrowser = false;
    Tolva_Lobby_Browser::AddConsoleCmdsAndVars();
    EXPECT_FALSE(Tolva_CommandConsole::CmdExists(L"Network.Lobby.Browser.Init"));
    EXPECT_FALSE(Tolva_CommandConsole::CmdExists(L"Network.Lobby.Browser.Filter.PeerToPeer.Toggle"));
}

TEST_F(Tolva_Lobby_Browser_Test, ConsoleNamesReachColumnsByIndexAndNameSortAndJoinByRow)
{
    // The column and filter names come from the browser, so it must exist before they are
    // registered. Each column answers to its index and to its name.
    Tolva_Lobby_Browser::AddConsoleCmdsAndVars();
    for (wchar_t const* wszName : {L"Network.Lobby.Browser.Column.1.Print", L"Network.Lobby.Browser.Column.Ping.Print",
                                   L"Network.Lobby.Browser.Column.Ping.Sort", L"Network.Lobby.Browser.Column.1.Sort.Direction",
                                   L"Network.Lobby.Browser.Column.Cell.Print", L"Network.Lobby.Browser.Filter.HidePassworded.Get"})
        EXPECT_TRUE(Tolva_CommandConsole::CmdExists(wszName)) << std::wstring(wszName).size();
    EXPECT_FALSE(Tolva_CommandConsole::CmdExists(L"Network.Lobby.Browser.Column.Cell.Sort"));
    EXPECT_FALSE(Tolva_CommandConsole::CmdExists(L"Network.Lobby.Browser.Column.4.Print"));

    EXPECT_FALSE(Run(L"Network.Lobby.Browser.Filter.HideEmpty.Toggle"));   // inactive
    // HideEmpty starts set, so the one accepted toggle after Init leaves it at 0, which also shows
    // that the refused toggle changed nothing.
    EXPECT_TRUE(Run(L"Network.Lobby.Browser.Init"));
    EXPECT_TRUE(Run(L"Network.Lobby.Browser.Filter.HideEmpty.Toggle"));
    EXPECT_EQ(Printed(L"Network.Lobby.Browser.Filter.HideEmpty.Get"), L"0");

    // While pings are measured the refresh is neither active nor available.
    Tolva_Lobby_System::SearchForLobby(nullptr, 0, 1);
    // Even a search that found nothing passes through the ping phase, and a single tick stops
    // there for the checks below.
    Tolva_Lobby_System::SetNumSearchResults(0);
    Tolva_Lobby_System::Tick(0.01f);
    ASSERT_EQ(Tolva_Lobby_System::GetSearchState(), TOLVA_LOBBY_SEARCHSTATE_GETTING_PINGS);
    EXPECT_EQ(Printed(L"Network.Lobby.Browser.Refresh.IsActive"), L"0");
    EXPECT_EQ(Printed(L"Network.Lobby.Browser.Refresh.IsAvailable"), L"0");

    CompleteSearch({{L"a", 90, 1}, {L"b", 20, 1}, {L"c", 50, 1}, {L"d", 70, 1}, {L"e", 10, 1}});
    // The result is the direction, not success: false stands for ascending and true for
    // descending. Repeating the command on the same column turns the order round.
    EXPECT_FALSE(Run(L"Network.Lobby.Browser.Column.Ping.Sort"));   // the first sort: ascending
    EXPECT_EQ(Printed(L"Network.Lobby.Browser.Column.1.Print 0"), L"10");
    EXPECT_EQ(Printed(L"Network.Lobby.Browser.Column.Ping.Sort.Direction"), L"0");
    EXPECT_TRUE(Run(L"Network.Lobby.Browser.Column.1.Sort"));   // then descending
    EXPECT_EQ(Printed(L"Network.Lobby.Browser.Column.Ping.Print 0"), L"90");
    // A column reports the direction while it is the sorted one; Name is not, so it gives -1.
    EXPECT_EQ(Printed(L"Network.Lobby.Browser.Column.Name.Sort.Direction"), L"-1");
    EXPECT_FALSE(Run(L"Network.Lobby.Browser.Column.1.Print 5"));
    EXPECT_TRUE(Run(L"Network.Lobby.Browser.Sort.Clear"));
    EXPECT_EQ(Printed(L"Network.Lobby.Browser.Sort.Direction"), L"-1");

    // Touch: a join needs the same row twice in a row.
    Tolva_Input::SetLastInputDeviceType(0);
    // Rows 3 and 4 are each touched for the first time, so both commands succeed without asking
    // for a join. Changing the row starts the count again.
    for (wchar_t const* wszLine : {L"Network.Lobby.Browser.Do.JoinLobby 3", L"Network.Lobby.Browser.Do.JoinLobby 4"})
        EXPECT_TRUE(Run(wszLine));
    EXPECT_TRUE(m_xBackend.m_auJoined.empty());
    EXPECT_TRUE(Run(L"Network.Lobby.Browser.Do.JoinLobby 4"));
    // The recorded 4 is the position that CompleteSearch stored in the fifth result, e, so the
    // join went to the touched row.
    EXPECT_EQ(m_xBackend.m_auJoined, (std::vector<unsigned int>{4}));
}
} // namespace tolva_lobby_browser_test
