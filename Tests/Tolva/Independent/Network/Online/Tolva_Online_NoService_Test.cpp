// The online services with no back end: each one's entry points take their
// neutral paths and the service says so on the console once per run,
// however often and through whichever entry point it is asked; a service
// with a back end says nothing.
#include "Tolva/Independent/Network/Online/Tolva_Online_NoService.h"

#include "Tests/Tolva/Independent/Interface/Tolva_CommandConsole_TestSupport.h"
#include "Tolva/Independent/Network/Online/Tolva_Chat_System.h"
#include "Tolva/Independent/Network/Online/Tolva_FriendsList.h"
#include "Tolva/Independent/Network/Online/Tolva_Leaderboard_System.h"
#include "Tolva/Independent/Network/Online/Tolva_Lobby_System.h"
#include "Tolva/Independent/Network/Online/Tolva_MetaMatchmaking.h"
#include "Tolva/Independent/Network/Online/Tolva_SinglePlayerStats.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tolva_online_noservice_test
{
// The evidence in these tests is the text the console stored, so the fixture builds on the
// console's own. What has been said is kept for the whole run and outlives a test, so it is reset
// on both sides and the order of the tests does not matter.
class Tolva_Online_NoService_Test : public Tolva_CommandConsole_TestSupport::Fixture
{
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        Tolva_Online_NoService::Test_Reset();
    }
    void TearDown() override
    {
        Tolva_Online_NoService::Test_Reset();
        Fixture::TearDown();
    }
    // How many stored lines hold the text.
    static unsigned Count(std::string const& szText)
    {
        // Widening character by character is enough here because the texts looked for are plain
        // ASCII.
        std::wstring const xWanted(szText.begin(), szText.end());
        unsigned uCount = 0;
        // This counts lines and not occurrences: a line that holds the text twice still adds one.
        // An empty text would match every stored line.
        for (std::wstring const& rxLine : Tolva_CommandConsole_TestSupport::StoredLines())
            uCount += rxLine.find(xWanted) != std::wstring::npos ? 1u : 0u;
        return uCount;
    }
};

// A statistics back end that answers nothing.
class SilentStats : public Tolva_SinglePlayerStats
{
public:
    unsigned int GetClassHash() const override { return 0x51E47u; }
    void Platform_BeginRead() override {}
    void Platform_BeginWrite() override {}
    // Neither poll reports completion, so an operation begun on this back end stays under way
    // until something else ends it.
    bool Platform_IsReadComplete() override { return false; }
    bool Platform_IsWriteComplete() override { return false; }
    void Platform_Update() override {}
    void Platform_Cancel() override {}
};

// Asks each service in the table twice through its own entry points and expects a single line from
// it, with the neutral answers checked on the way.
TEST_F(Tolva_Online_NoService_Test, EachServiceWithoutABackEndSaysSoOnce)
{
    struct Case
    {
        Tolva_Online_NoService::SERVICE eService;
        char const* szLine;
        // Worked out while the table is built, before anything is asked, so it shows what earlier
        // tests left behind.
        bool bNoBackEnd;
        // The lambdas capture nothing, which lets them convert to a plain function pointer. They
        // return void, and the checks inside them are non-fatal.
        void (*pfnAsk)();
    };
    Case const axCases[] = {
        {Tolva_Online_NoService::SERVICE_LOBBY, "Online: no lobby service on this platform",
         Tolva_Lobby_System::GetInstance() == nullptr, [] {
             Tolva_Lobby_System::Initialise();
             // A second entry point of the same service: the pair must share one line and not
             // print one each.
             Tolva_Lobby_System::CreateLobby(4, 0, 2, false, nullptr);
         }},
        {Tolva_Online_NoService::SERVICE_LEADERBOARDS, "Online: no leaderboards service on this platform",
         Tolva_Leaderboard_System::GetInstance() == nullptr, [] { Tolva_Leaderboard_System::Initialise(); }},
        {Tolva_Online_NoService::SERVICE_STATISTICS, "Online: no statistics service on this platform",
         Tolva_SinglePlayerStats::GetInstance() == nullptr, [] {
             EXPECT_FALSE(Tolva_SinglePlayerStats::Read());
             EXPECT_FALSE(Tolva_SinglePlayerStats::Write());
         }},
        {Tolva_Online_NoService::SERVICE_FRIENDS, "Online: no friends list service on this platform",
         Tolva_FriendsList::GetInstance() == nullptr, [] {
             Tolva_FriendsList::Initialise();
             Tolva_FriendsList::Refresh();
             Tolva_FriendsList::ShowFriendsGUI();
             EXPECT_FALSE(Tolva_FriendsList::IsFriendsGUIActive());
         }},
        {Tolva_Online_NoService::SERVICE_MATCHMAKING, "Online: no matchmaking service on this platform",
         Tolva_MetaMatchmaking::GetInstance() == nullptr, [] {
             Tolva_MetaMatchmaking::Initialise();
             Tolva_MetaMatchmaking::BeginMatchmaking();
             EXPECT_FALSE(Tolva_MetaMatchmaking::IsActive());
         }},
        {Tolva_Online_NoService::SERVICE_CHAT, "Online: no chat service on this platform",
         Tolva_Chat_System::GetInstance() == nullptr, [] { Tolva_Chat_System::Initialise(); }},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szLine);
        // Fatal on purpose: with a back end present the service would keep quiet, and the counts
        // below would fail for a misleading reason.
        ASSERT_TRUE(rxCase.bNoBackEnd) << "another test left a back end";
        EXPECT_FALSE(Tolva_Online_NoService::WasSaid(rxCase.eService));
        rxCase.pfnAsk();
        // The repeat is what tests "once": a service that spoke on each ask would leave two or
        // more lines, and the count below expects exactly one.
        rxCase.pfnAsk();
        EXPECT_TRUE(Tolva_Online_NoService::WasSaid(rxCase.eService));
        EXPECT_EQ(Count(rxCase.szLine), 1u);
    }
    // One line per service, none for anything else.
    EXPECT_EQ(Count("Online: "), static_cast<unsigned>(Tolva_Online_NoService::SERVICE_COUNT));
}

TEST_F(Tolva_Online_NoService_Test, AServiceWithABackEndSaysNothing)
{
    {
        // Constructing the object is enough to make it the current instance, and the end of this
        // block takes it away again.
        SilentStats xStats;
        ASSERT_EQ(Tolva_SinglePlayerStats::GetInstance(), &xStats);
        // The answers are ignored, since they also depend on the link and the handler, which this
        // test does not set. What counts is that asking leaves the service unsaid.
        Tolva_SinglePlayerStats::Read();
        Tolva_SinglePlayerStats::Write();
        EXPECT_FALSE(Tolva_Online_NoService::WasSaid(Tolva_Online_NoService::SERVICE_STATISTICS));
    }
    EXPECT_EQ(Count("Online: "), 0u);
    // Gone again: the next ask is the run's first without one.
    Tolva_SinglePlayerStats::Read();
    // Asking while a back end was there must not use up the one announcement, so the line still
    // appears now.
    EXPECT_EQ(Count("Online: no statistics service on this platform"), 1u);
}
} // namespace tolva_online_noservice_test
