// The players' console handlers (list, remove, id or name look-up) and a
// server continuing a lobby whose host left.
#include "Tolva/Independent/Network/Tolva_Network.h"

#include "Tests/Tolva/Independent/Network/Tolva_TestNetwork.h"
#include "Tolva/Independent/Collections/Tolva_LinkList.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Online/Tolva_Lobby_System.h"
#include "Tolva/Independent/Network/Tolva_Network_GuidRecycler.h"
#include "Tests/Tolva/Independent/Network/Tolva_NetLinkManagerTestAccess.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace tolva_network_console_test
{
// The game's players by name; empty outside these tests, as in a game without players.
std::map<unsigned int, std::wstring> g_xNames;
// These two flags choose what the game's listing hooks below print and answer.
bool g_bGameListsClients = false;
bool g_bGameListsBots = false;
std::vector<std::wstring> g_xLines;
unsigned int g_uFound = 0;

// Stores a copy of the text, so a line stays readable after the console reuses its buffer.
void Capture(wchar_t const* wszText)
{
    g_xLines.push_back(wszText);
}

// Makes the look-up reachable from a console line. A command can answer no more than true or
// false, so the guid goes out through g_uFound, and the result is true even when nobody was found.
bool FindCommand(wchar_t const* wszInput, bool, bool)
{
    g_uFound = Tolva_Network::Console_GetGUIDFromInput(wszInput);
    return true;
}
} // namespace tolva_network_console_test

// Walks the map in guid order, so if two players shared a name the lower guid would be returned.
unsigned int Tolva_Network::Project_GetPlayerGUID(wchar_t const* wszName, bool)
{
    for (auto const& xEntry : tolva_network_console_test::g_xNames)
        if (xEntry.second == wszName)
            return xEntry.first;
    return kuNoGuid;
}

// The pointer belongs to the map entry and stays valid until that entry is changed or erased. An
// unknown guid gives null.
wchar_t const* Tolva_Network::Project_GetPlayerName(unsigned int uGuid)
{
    auto const it = tolva_network_console_test::g_xNames.find(uGuid);
    return it == tolva_network_console_test::g_xNames.end() ? nullptr : it->second.c_str();
}

// The result tells the router whether the game did the listing. With false, a hosting player gets
// the line "No players connected." instead.
bool Tolva_Network::Project_ListClientPlayersInConsole()
{
    if (tolva_network_console_test::g_bGameListsClients)
        Tolva_CommandConsole::Printf("game: client players");
    return tolva_network_console_test::g_bGameListsClients;
}

bool Tolva_Network::Project_ListBotsInConsole()
{
    if (tolva_network_console_test::g_bGameListsBots)
        Tolva_CommandConsole::Printf("game: bots");
    return tolva_network_console_test::g_bGameListsBots;
}

namespace tolva_network_console_test
{
using namespace Tolva_TestNetwork;
using Lines = std::vector<std::wstring>;

// Adds the console and three commands to the network fixture. Two of them are the router's own
// handlers under test names, the third wraps the look-up.
class Tolva_NetworkConsoleTest : public NetworkFixture
{
protected:
    void SetUp() override
    {
        NetworkFixture::SetUp();
        Tolva_CommandConsole::EarlyInitialise();
        Tolva_CommandConsole::AddCmd(L"Test.ListPlayers", &Tolva_Network::ConsoleCmd_ListPlayers);
        Tolva_CommandConsole::AddCmd(L"Test.RemovePlayer", &Tolva_Network::ConsoleCmd_RemovePlayer);
        Tolva_CommandConsole::AddCmd(L"Test.Find", &FindCommand);
        g_xLines.clear();
    }
    // Takes down the console before the network, the reverse of SetUp. The names, flags and lobby
    // values are globals that later tests would otherwise see, since the hooks above serve the
    // whole program.
    void TearDown() override
    {
        Tolva_CommandConsole::Shutdown();
        NetworkFixture::TearDown();
        g_xNames.clear();
        g_bGameListsClients = g_bGameListsBots = false;
        Tolva_Lobby_System::s_bMigratingGame = false;
        Tolva_Lobby_System::s_bPlayingOnline = false;
        // 999 is also what the look-up and the recycler answer when they have no guid to give.
        Tolva_Lobby_System::s_uHighestPlayerGuid = Tolva_Lobby_System::s_uLocalPlayerGuid = 999;
    }
    // The command's result and what it printed.
    static std::pair<bool, Lines> Run(std::wstring const& xLine)
    {
        // Cleared first, so that the returned lines belong to this command alone.
        g_xLines.clear();
        bool bResult = false;
        // Execute's own result says that the line was carried out; the handler's answer arrives
        // separately in bResult and may be false.
        EXPECT_TRUE(Tolva_CommandConsole::Execute(xLine.c_str(), &bResult, &Capture));
        return { bResult, g_xLines };
    }
};

TEST_F(Tolva_NetworkConsoleTest, PlayersAreFoundByIdOrName)
{
    StartExternal(true);
    // "1001" is both player 1001's id and player 1002's name.
    g_xNames = { { 1000, L"me" }, { 1001, L"ann" }, { 1002, L"1001" } };
    Lines const xInvalid = { L"Invalid player name/ID." };
    struct Row
    {
        wchar_t const* wszInput;
        unsigned int uGuid;
        Lines xLines;
    };
    // 4294968297 is 2^32 + 1001, so a parser that wrapped at 32 bits would wrongly find ann. "-1"
    // and a bare "#" must fail as well, and "#ann" shows that the prefix rules out names. An input
    // that fits one player's id and another's name is refused, with both ways to resolve it
    // printed.
    Row const axRows[] = {
        { L"ann", 1001, {} },
        { L"1002", 1002, {} },      // an id; no player is named "1002"
        { L"#1001", 1001, {} },     // ids only
        { L"1001", 999,
          { L"There's both a name and an ID for '1001'. Use either", L"'RemovePlayer #1001' or 'RemovePlayer #1002' to resolve." } },
        { L"#ann", 999, xInvalid },
        { L"1003", 999, xInvalid }, // a number no player has
        { L"4294968297", 999, xInvalid },
        { L"-1", 999, xInvalid },
        { L"#", 999, xInvalid },
    };
    for (Row const& xRow : axRows)
    {
        SCOPED_TRACE(std::string(xRow.wszInput, xRow.wszInput + std::wcslen(xRow.wszInput)));
        // 0 is neither a player's guid nor 999, so a command that did not run would show.
        g_uFound = 0;
        // Has to come before the next check, because running the command is what fills g_uFound.
        EXPECT_EQ(xRow.xLines, Run(std::wstring(L"Test.Find ") + xRow.wszInput).second);
        EXPECT_EQ(xRow.uGuid, g_uFound);
    }
}

TEST_F(Tolva_NetworkConsoleTest, RemovingPlayersFromTheConsole)
{
    Lines const xHelp = { L"Removes the specified player from the game. You may use either the",
                          L"player's name or their ID. IDs are listed by the ListPlayers command.",
                          L"IDs are checked before names. Prefix the ID with a # symbol to skip", L"checking names." };
    // As a client, with no names registered yet: the answer is about the host and not about an
    // invalid name, so the host check comes before the look-up.
    StartExternal(false);
    EXPECT_EQ(std::make_pair(false, Lines{ L"Only the host can remove players." }), Run(L"Test.RemovePlayer ann"));
    // The router is stopped before it can be started again, this time as the server.
    Tolva_Network::Shutdown();

    StartExternal(true);
    g_xNames = { { 1000, L"me" }, { 1001, L"ann" } };
    EXPECT_EQ(std::make_pair(true, xHelp), Run(L"Test.RemovePlayer"));
    EXPECT_EQ(std::make_pair(true, xHelp), Run(L"? Test.RemovePlayer"));
    EXPECT_EQ(std::make_pair(false, Lines{ L"Can't kick players playing on server machine." }), Run(L"Test.RemovePlayer me"));
    EXPECT_EQ(std::make_pair(false, Lines{ L"Invalid player name/ID." }), Run(L"Test.RemovePlayer bob"));
    // Drops what was logged so far, leaving the entries of the one successful removal.
    g_xLog.clear();
    EXPECT_EQ(std::make_pair(true, Lines{ L"Removing ann (#1001)..." }), Run(L"Test.RemovePlayer ann"));
    // The message to machine 1 waits in that machine's buffer until this flush, while the server's
    // handler is called directly. That is why the handler comes first in the log.
    Tolva_Network::FlushBufferedMessages();
    // The player's client is told, then the server's handler.
    EXPECT_EQ((Log{ "server handler 176 to 0 about 0", "machine 1 176 to 1 about 1001" }), g_xLog);
    ASSERT_EQ(1u, g_xTransported.size());
    Tolva_Message const* pxLeft = g_xTransported[0];
    // The payload is two 32-bit words: the removed player's guid, then the reason for the
    // disconnect.
    ASSERT_EQ(8u, pxLeft->uDataSize);
    unsigned int auWords[2] = {};
    // Copied out rather than cast, so nothing depends on the alignment or type of the payload.
    std::memcpy(auWords, pxLeft->pData, 8);
    EXPECT_EQ(1001u, auWords[0]);
    EXPECT_EQ(unsigned(TOLVA_NETWORK_DISCONNECT_REMOVED_FROM_CONSOLE), auWords[1]);
}

TEST_F(Tolva_NetworkConsoleTest, ListingPlayers)
{
    struct Row
    {
        char const* szName;
        unsigned int uLocalPlayers;   // 0: a dedicated server
        bool bGameListsClients;
        bool bGameListsBots;
        Lines xLines;
    };
    // On a dedicated server the router prints the machines' players itself, the one added last
    // first: 1002 before 1001. With a hosting player the game's client hook is asked instead, and
    // the last row shows that the bots hook is then left alone although its flag is set.
    Row const axRows[] = {
        { "dedicated server: every machine's players, then the game's bots", 0, false, true,
          { L"    1002 cy", L"    1001 ann", L"game: bots" } },
        { "dedicated server, nobody listed", 0, false, false, { L"    1002 cy", L"    1001 ann", } },
        { "hosting player: the game's list", 1, true, false, { L"game: client players" } },
        { "hosting player, nothing listed", 1, false, true, { L"No players connected." } },
    };
    for (Row const& xRow : axRows)
    {
        SCOPED_TRACE(xRow.szName);
        Tolva_NetLinkManagerTestAccess::SetStatus(TOLVA_NETLINK_STATUS_CONNECTED);
        Tolva_NetLinkManager::SetLevel(1);
        // Started by hand and not through StartExternal, because the number of local players
        // differs between the rows.
        Tolva_Network::Initialise(true, true, &RecordServerHandler, &RecordClientHandler, xRow.uLocalPlayers, 4, 4, "host");
        // AddMachineToGame returns the new machine's index as a signed number, hence the cast. The
        // two players end up on two machines.
        Tolva_Network::AddPlayerToMachine(1001, static_cast<unsigned int>(Tolva_Network::AddMachineToGame(1)));
        Tolva_Network::AddPlayerToMachine(1002, static_cast<unsigned int>(Tolva_Network::AddMachineToGame(1)));
        g_xNames = { { 1001, L"ann" } , { 1002, L"cy" } };
        g_bGameListsClients = xRow.bGameListsClients;
        g_bGameListsBots = xRow.bGameListsBots;
        EXPECT_EQ(std::make_pair(true, xRow.xLines), Run(L"Test.ListPlayers"));
        Tolva_Network::Shutdown();
    }
    // The router is already shut down here, so the help text must not depend on a running game.
    EXPECT_EQ(std::make_pair(true, Lines{ L"Displays a list of connected players and their IDs." }), Run(L"? Test.ListPlayers"));
}

TEST_F(Tolva_NetworkConsoleTest, AServerTakingOverALobbyGoesOnWithItsGuidsAndRecyclesTheUnheldOnes)
{
    struct Row
    {
        char const* szName;
        bool bMigrating;
        unsigned int uFirstLocal;
        unsigned int uFirstNew;
        std::vector<unsigned int> xRecycled;   // oldest first
    };
    // The lobby's players held up to 1006; this machine's player is 1003 and
    // the players of 1001, 1002 and 1005 came along.
    Row const axRows[] = {
        { "migrating", true, 1003, 1007, { 1004, 1006 } },
        { "a new game", false, 1000, 1001, {} },
    };
    // Migrating: of the guids 1001 to 1006, this machine holds 1003 and the others hold 1001, 1002
    // and 1005, which leaves 1004 and 1006 to recycle, and new guids go on at 1006 + 1 = 1007. A
    // new game ignores the lobby's values: its local player is 1000, the next guid is 1001 and
    // nothing is recycled.
    for (Row const& xRow : axRows)
    {
        SCOPED_TRACE(xRow.szName);
        // The lobby values have to be in place before StartExternal, which picks the first local
        // guid from them.
        Tolva_Lobby_System::s_bMigratingGame = xRow.bMigrating;
        Tolva_Lobby_System::s_bPlayingOnline = true;
        Tolva_Lobby_System::s_uLocalPlayerGuid = 1003;
        Tolva_Lobby_System::s_uHighestPlayerGuid = 1006;
        StartExternal(true, true);
        EXPECT_TRUE(Tolva_Network::IsPlayingOnInternet());
        EXPECT_EQ(xRow.uFirstLocal, Tolva_Network::GetClientID());
        EXPECT_EQ(xRow.uFirstLocal, Tolva_Network::GetPlayerGuid(0));
        EXPECT_EQ(0, Tolva_Network::GetMachineForPlayer(xRow.uFirstLocal, false));
        // Joins before StartGame, so that 1005 counts as held and stays out of the recycler.
        Tolva_Network::AddPlayerToMachine(1005, static_cast<unsigned int>(Tolva_Network::AddMachineToGame(1)));
        EXPECT_EQ(xRow.bMigrating, Tolva_Network::IsMigrating());
        // Ends the migration. The recycler is read after this call, when it is known who came
        // along.
        Tolva_Network::StartGame();
        EXPECT_FALSE(Tolva_Network::IsMigrating());
        Tolva_Network_GuidRecycler* pxRecycler = Tolva_Network::GetGuidRecycler();
        ASSERT_NE(nullptr, pxRecycler);
        std::vector<unsigned int> xRecycled;
        // Asks with a time 30 seconds ahead, so that guids put in a moment ago are given out now.
        // The loop takes them oldest first until 999 says that none is left.
        for (unsigned int uGuid; (uGuid = pxRecycler->Get(Tolva_Timers::GetMilliSecondsSinceStart() + 30000)) != 999;)
            xRecycled.push_back(uGuid);
        EXPECT_EQ(xRow.xRecycled, xRecycled);
        if (!xRow.bMigrating)
            EXPECT_EQ(xRow.uFirstNew, Tolva_Network::GetNewClientGuid(1));
        else
            EXPECT_EQ(xRow.uFirstNew, Tolva_Network::GetNextGuidForNewClients());
        Tolva_Network::Shutdown();
    }
}

// Active server entities 60 and 61 with create messages; record who was sent what.
class CreatingEntity final : public Tolva_Entity_Server
{
public:
    explicit CreatingEntity(unsigned int uGuid) : Tolva_Entity_Server(7, uGuid) {}
    bool HasClientEntities() const override { return false; }
    bool GetHasCreateMessage() const override { return true; }
    // Logs the call instead of building a message, which makes the order of entities and players
    // visible.
    void MakeCreateMessage(unsigned int uPlayer, bool) override
    {
        g_xLog.push_back("entity " + std::to_string(GetGuid()) + " to " + std::to_string(uPlayer));
    }
};

class CreatingEntities
{
public:
    // Created in ascending guid order, the order in which the log below expects them.
    CreatingEntities()
    {
        for (unsigned int const uGuid : {60u, 61u})
            (new CreatingEntity(uGuid))->SetEntityActive(true);
    }
};

// Called once a player has been sent the create messages; its log entry must follow those of the
// entities.
void RecordAllSent(unsigned int uGuid)
{
    g_xLog.push_back("all sent to " + std::to_string(uGuid));
}

TEST_F(Tolva_NetworkConsoleTest, InOneProcessStartGameServesThisMachinesWaitingPlayers)
{
    CreatingEntities xEntities;
    StartLocal(true);
    Tolva_Network::s_pfnClientCreateMessagesSentFn = &RecordAllSent;
    Tolva_Network::RegisterClientForCreateMessages(1005);   // on no machine of this process
    Tolva_Network::RegisterClientForCreateMessages(1000);   // this machine's player, before the game starts
    EXPECT_EQ(2u, Tolva_Network::GetNumClientsAwaitingCreateMessages());
    // Registering alone sends nothing, even for this machine's own player, until the game starts.
    EXPECT_TRUE(g_xLog.empty());
    Tolva_Network::StartGame();
    EXPECT_EQ((Log{ "entity 60 to 1000", "entity 61 to 1000", "all sent to 1000" }), g_xLog);
    // 1005 is on no machine of this process and stays waiting, so the count goes from 2 to 1.
    EXPECT_EQ(1u, Tolva_Network::GetNumClientsAwaitingCreateMessages());
    // The callback is a static member and would still be set for the tests that follow.
    Tolva_Network::s_pfnClientCreateMessagesSentFn = nullptr;
    Tolva_Network::Shutdown();
}
} // namespace tolva_network_console_test
