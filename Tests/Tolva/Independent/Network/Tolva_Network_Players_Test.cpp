/*
 * Tests the player, machine and guid bookkeeping of Tolva_Network, from handing out and recycling
 * guids to sending create messages to joining clients. Most tests start the network through the
 * shared fixture, change its state by static calls, and compare what handlers and callbacks wrote
 * to global lists. Those lists outlive a test, so the fixture or the test empties them before use.
 * The joining tests put their own entities and transport behind the network; both share one table
 * of buffer room, which decides how far a client gets in each Update.
 */
#include "Tolva/Independent/Network/Tolva_Network.h"

#include "Tests/Tolva/Independent/Core/Tolva_TestTickSource.h"
#include "Tests/Tolva/Independent/Network/Tolva_TestNetwork.h"
#include "Tests/Tolva/Independent/Network/Tolva_NetworkTestAccess.h"
#include "Tolva/Independent/Collections/Tolva_LinkList.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network_GuidRecycler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace tolva_network_players_test
{
using Tolva_TestNetwork::g_xLog;
using Tolva_TestNetwork::Log;

// Every 176 the server handler sees, as "guid reason".
inline std::vector<std::string> g_xPlayersLeft;
// Reads the two payload words only when the ID matches and the payload is exactly 8 bytes, then
// passes each message on to the shared recorder, so g_xLog still shows it. Removing the machine of
// player 1002 gives "1002 1"; RemovePlayer(1002, 3) gives "1002 3".
bool RecordPlayerLeft(Tolva_Message const* pxMessage)
{
    if (pxMessage->usMsgID == Tolva_Network::kusMsgPlayerLeft && pxMessage->uDataSize == 8)
    {
        unsigned int auPayload[2];
        // Copying the bytes out avoids any demand on the alignment of pData.
        std::memcpy(auPayload, pxMessage->pData, sizeof(auPayload));
        g_xPlayersLeft.push_back(std::to_string(auPayload[0]) + " " + std::to_string(auPayload[1]));
    }
    return Tolva_TestNetwork::RecordServerHandler(pxMessage);
}

// The stepped clock starts after the base set-up and stops after the base tear-down, so the
// network is still taken down while that clock is in place.
class Tolva_NetworkPlayersTest : public Tolva_TestNetwork::NetworkFixture
{
protected:
    void SetUp() override
    {
        NetworkFixture::SetUp();
        g_xPlayersLeft.clear();
        Tolva_TestNetwork::StartSteppedEngineClock();
    }
    void TearDown() override
    {
        NetworkFixture::TearDown();
        Tolva_TestNetwork::StopSteppedEngineClock();
    }
    // Moves the engine clock on by whole milliseconds.
    static void AdvanceMs(unsigned int uMs) { Tolva_TestNetwork::AdvanceEngineClockMs(uMs); }
};

// Put takes a guid and the time it was freed, Get takes the current time. 999 is the answer when
// no guid can be given yet.
TEST(Tolva_NetworkGuidRecyclerTest, KeepsGuidsUpTo1031ThirtyTwoAtMostOldestFirstAfterThirtySeconds)
{
    Tolva_Network_GuidRecycler xRecycler;
    EXPECT_TRUE(xRecycler.Put(1031, 100));
    // A refused guid is not stored: the later Gets return 1031 and 1005, then 999.
    EXPECT_FALSE(xRecycler.Put(1032, 100));
    EXPECT_TRUE(xRecycler.Put(1005, 200));
    // The wait is inclusive. A guid freed at 100 is 29999 ms old here and held back; one
    // millisecond later it is exactly 30000 ms old and handed out.
    EXPECT_EQ(999u, xRecycler.Get(100 + 29999));
    EXPECT_EQ(1031u, xRecycler.Get(100 + 30000));
    EXPECT_EQ(999u, xRecycler.Get(100 + 30000));   // the next one was freed later
    EXPECT_EQ(1005u, xRecycler.Get(200 + 30000));
    EXPECT_EQ(999u, xRecycler.Get(1000000));       // empty

    // Guids 1000 to 1031 fill all 32 entries, freed at 0 to 31 ms, and a further Put is refused.
    // At 40000 even the youngest is 39969 ms old, so only the order of freeing decides that 1000
    // and 1001 come out first, leaving 30.
    for (unsigned int i = 0; i < Tolva_Network_GuidRecycler::kuMaxEntries; ++i)
        EXPECT_TRUE(xRecycler.Put(1000 + i, i));
    EXPECT_FALSE(xRecycler.Put(1000, 0));
    EXPECT_EQ(1000u, xRecycler.Get(40000));
    EXPECT_EQ(1001u, xRecycler.Get(40000));
    EXPECT_EQ(30u, xRecycler.GetCount());

    // Freed just before the millisecond counter wrapped.
    Tolva_Network_GuidRecycler xWrapped;
    // 0xFFFFFF00 lies 256 ms before the wrap. At time 100 the unsigned difference is 356 ms, too
    // young; 0xFFFFFF00 + 30000 wraps to 29744, where the difference is exactly 30000. Ages must
    // therefore be judged by unsigned difference, not by which number is larger.
    EXPECT_TRUE(xWrapped.Put(1010, 0xFFFFFF00u));
    EXPECT_EQ(999u, xWrapped.Get(100));
    EXPECT_EQ(1010u, xWrapped.Get(0xFFFFFF00u + 30000));
}

TEST_F(Tolva_NetworkPlayersTest, TwoLocalPlayersAre1000And1001AndTheFirstJoiningPlayerIs1002)
{
    Tolva_Network::Initialise(false, true, &Tolva_TestNetwork::RecordServerHandler, &Tolva_TestNetwork::RecordClientHandler, 2,
                              4, 1, nullptr);
    EXPECT_EQ(0, Tolva_Network::GetMachineForPlayer(1000, false));
    EXPECT_EQ(0, Tolva_Network::GetMachineForPlayer(1001, false));
    EXPECT_EQ(1000u, Tolva_Network::GetClientID());
    // Machine 1 gets guids that follow the local ones: 1000 and 1001 are taken, so it starts at
    // 1002. Machine 0 runs through its own sequence from 1000, which is not moved by the calls for
    // machine 1 and which ResetPlayerStatus sets back to its start.
    EXPECT_EQ(1002u, Tolva_Network::GetNewClientGuid(1));
    EXPECT_EQ(1003u, Tolva_Network::GetNewClientGuid(1));
    EXPECT_EQ(1000u, Tolva_Network::GetNewClientGuid(0));
    EXPECT_EQ(1001u, Tolva_Network::GetNewClientGuid(0));
    Tolva_Network::ResetPlayerStatus();
    EXPECT_EQ(1000u, Tolva_Network::GetNewClientGuid(0));

    Tolva_Network::Initialise(false, false, &Tolva_TestNetwork::RecordServerHandler,
                              &Tolva_TestNetwork::RecordClientHandler, 1, 1, 1, nullptr);
    EXPECT_EQ(999u, Tolva_Network::GetNewClientGuid(1));
}

TEST_F(Tolva_NetworkPlayersTest, RemovedMachineTellsTheServerOncePerPlayerAndItsGuidsComeBackAfterThirtySeconds)
{
    StartExternal(true);   // 1000 here, 1001 on machine 1, 1002 on machine 2 (room for four players)
    Tolva_Network::SetProjectServerMessageHandler(&RecordPlayerLeft);
    ASSERT_TRUE(Tolva_Network::RemoveMachineFromGame(2));
    int const iMachine = Tolva_Network::AddMachineToGame(2);
    ASSERT_EQ(2, iMachine);   // the freed index is taken again
    Tolva_Network::AddPlayerToMachine(1003, 2);
    // 1032 lies one above the highest guid the recycler keeps, so its player is reported as
    // leaving but its guid does not come back.
    Tolva_Network::AddPlayerToMachine(1032, 2);
    ASSERT_EQ(4u, Tolva_Network::GetNumberOfPlayers());
    // Put on the list only to show, at the end of the test, that removing the machine clears the
    // entry.
    Tolva_Network::AddClientToIgnoreNetMsgUpdatesList(1003);

    ASSERT_TRUE(Tolva_Network::RemoveMachineFromGame(iMachine));
    // The first entry comes from the earlier removal of machine 2, the other two from this one.
    // Each player is reported once, with 1 as the second word.
    EXPECT_EQ((std::vector<std::string>{"1002 1", "1003 1", "1032 1"}), g_xPlayersLeft);
    EXPECT_EQ((Log{"server handler 176 to 0 about 0", "server handler 176 to 0 about 0", "server handler 176 to 0 about 0"}),
              g_xLog);
    EXPECT_EQ(2u, Tolva_Network::GetNumberOfPlayers());
    EXPECT_EQ(2u, Tolva_Network::GetNumberOfMachines());
    EXPECT_EQ(-1, Tolva_Network::GetMachineForPlayer(1003, false));
    EXPECT_EQ(0u, Tolva_Network::GetNumPlayersOnMachine(iMachine));
    EXPECT_FALSE(Tolva_Network::RemoveMachineFromGame(iMachine));   // already free
    EXPECT_EQ(2u, Tolva_Network::GetGuidRecycler()->GetCount());     // 1032 is not recycled
    // The messages made to report the departures have all been destroyed again.
    EXPECT_EQ(0u, Tolva_Network::GetNumLiveMessages());

    // Fresh guids until 1031 is passed; then the freed ones, oldest first,
    // once 30 s have gone by.
    Tolva_NetworkTestAccess::SetNextGuidForNewClients(1031);
    // 1031 is still a fresh guid. At 29999 ms the freed ones are too young, so the fresh sequence
    // goes on with 1032. One millisecond later 1002 and 1003 are old enough and take precedence;
    // once the recycler is empty, the sequence resumes at 1033.
    EXPECT_EQ(1031u, Tolva_Network::GetNewClientGuid(1));
    AdvanceMs(29999);
    EXPECT_EQ(1032u, Tolva_Network::GetNewClientGuid(1));
    AdvanceMs(1);
    EXPECT_EQ(1002u, Tolva_Network::GetNewClientGuid(1));
    EXPECT_EQ(1003u, Tolva_Network::GetNewClientGuid(1));
    EXPECT_EQ(1033u, Tolva_Network::GetNewClientGuid(1));

    EXPECT_EQ(iMachine, Tolva_Network::AddMachineToGame(1));
    // A recycled guid now belongs to a new player, who must not inherit the ignore entry of the
    // one before.
    Tolva_Network::AddPlayerToMachine(1003, static_cast<unsigned int>(iMachine));
    Tolva_Message* pxPackage = Make(Tolva_Network::kusMsgUpdatePackage, 1003, 0);
    EXPECT_TRUE(Tolva_Network::ShouldMessageBeSentToClient(pxPackage, 1003));   // left the ignore list with its machine
    Tolva_Network::DestroyMessage(pxPackage);
}

TEST_F(Tolva_NetworkPlayersTest, OnlyAServerRemovesMachines)
{
    StartExternal(false);
    EXPECT_FALSE(Tolva_Network::RemoveMachineFromGame(0));
    EXPECT_TRUE(g_xLog.empty());
}

TEST_F(Tolva_NetworkPlayersTest, RemovePlayerTellsItsClientThenTheServer)
{
    StartExternal(true);
    Tolva_Network::SetProjectServerMessageHandler(&RecordPlayerLeft);
    // Both refusals must come before any message is made, which the empty log below confirms.
    EXPECT_FALSE(Tolva_Network::RemovePlayer(1000, 3));   // plays on this machine
    EXPECT_FALSE(Tolva_Network::RemovePlayer(1500, 3));   // nobody
    EXPECT_TRUE(g_xLog.empty());

    EXPECT_TRUE(Tolva_Network::RemovePlayer(1002, 3));
    // The message for the client reaches the transport only with the flush, so the log lists the
    // server handler first.
    Tolva_Network::FlushBufferedMessages();
    EXPECT_EQ((std::vector<std::string>{"1002 3"}), g_xPlayersLeft);
    EXPECT_EQ((Log{"server handler 176 to 0 about 0", "machine 2 176 to 1 about 1002"}), g_xLog);
    ASSERT_EQ(1u, Tolva_TestNetwork::g_xTransported.size());
    EXPECT_TRUE(Tolva_TestNetwork::g_xTransported[0]->bGuaranteed);
}

// A message is held back only if it is an update package and its receiver is on the list. The
// checks change one condition at a time: another ID, an unlisted client, the local player, and a
// client taken off the list.
TEST_F(Tolva_NetworkPlayersTest, UpdatePackagesSkipIgnoringClientsOnly)
{
    StartExternal(true);
    Tolva_Network::AddClientToIgnoreNetMsgUpdatesList(1001);
    Tolva_Network::AddClientToIgnoreNetMsgUpdatesList(1000);   // this machine's player: never ignored
    Tolva_Message* pxPackage = Make(Tolva_Network::kusMsgUpdatePackage, 0, 0);
    Tolva_Message* pxOther = Make(17, 0, 0);
    EXPECT_FALSE(Tolva_Network::ShouldMessageBeSentToClient(pxPackage, 1001));
    EXPECT_TRUE(Tolva_Network::ShouldMessageBeSentToClient(pxOther, 1001));
    EXPECT_TRUE(Tolva_Network::ShouldMessageBeSentToClient(pxPackage, 1002));
    EXPECT_TRUE(Tolva_Network::ShouldMessageBeSentToClient(pxPackage, 1000));
    Tolva_Network::RemoveClientFromIgnoreNetMsgUpdatesList(1001);
    EXPECT_TRUE(Tolva_Network::ShouldMessageBeSentToClient(pxPackage, 1001));
    // ShouldMessageBeSentToClient only answers a question, so the test still has to destroy both
    // messages.
    Tolva_Network::DestroyMessage(pxPackage);
    Tolva_Network::DestroyMessage(pxOther);
}
TEST_F(Tolva_NetworkPlayersTest, PlayerQueriesNamesAndDescriptions)
{
    EXPECT_EQ(999u, Tolva_Network::GetPlayerGuid(0));   // nothing started
    StartExternal(true);
    // The argument is a position in the list of players, not a guid: three players fill positions
    // 0 to 2, and 3 is past the end.
    EXPECT_EQ(1000u, Tolva_Network::GetPlayerGuid(0));
    EXPECT_EQ(1002u, Tolva_Network::GetPlayerGuid(2));
    EXPECT_EQ(999u, Tolva_Network::GetPlayerGuid(3));
    EXPECT_TRUE(Tolva_Network::IsPlayerConnected(1001, false));
    EXPECT_FALSE(Tolva_Network::IsPlayerConnected(1003, true));

    Tolva_Network::SetServerName(L"abcdefghijklmnopqrst");
    // Names are cut to 15 characters: of the 20 letters given, a to o remain. The shorter name set
    // next must replace the whole text and leave no tail of the old one.
    EXPECT_EQ(std::wstring(L"abcdefghijklmno"), Tolva_Network::GetServerName());
    Tolva_Network::SetServerName(L"host");
    EXPECT_EQ(std::wstring(L"host"), Tolva_Network::GetServerName());

    char acLine[64];
    // Both descriptions are used in one call, so the second must not overwrite the text of the
    // first. 4294967295 is the largest 32-bit value and needs all ten digits.
    std::snprintf(acLine, sizeof(acLine), "%s %s", Tolva_Network::GetGuidDesc(1001), Tolva_Network::GetGuidDesc(4294967295u));
    EXPECT_STREQ("1001 4294967295", acLine);
    EXPECT_STREQ("4294967295", Tolva_Network::GetMsgIDDesc(4294967295u));
    EXPECT_STREQ("65535", Tolva_Network::GetEntityClassificationDesc(65535));
}

std::vector<std::wstring> g_xConsoleLines;
// The text is copied into a std::wstring, so the pointer need not stay valid after the call.
void CaptureConsoleLine(wchar_t const* wszText) { g_xConsoleLines.push_back(wszText); }

TEST_F(Tolva_NetworkPlayersTest, NetStatsSummaryListsPlayersAndRates)
{
    // The console is brought up before the network adds its commands to it, and shut down at the
    // end of the test.
    Tolva_CommandConsole::EarlyInitialise();
    StartExternal(true);
    Tolva_Network::AddConsoleCmdsAndVars();
    g_xConsoleLines.clear();
    ASSERT_TRUE(Tolva_CommandConsole::Execute(L"Network.Stats.ShowSummmaryInConsole", nullptr, &CaptureConsoleLine));
    // The three players are 1000, 1001 and 1002. No traffic has passed, so the rates and their
    // maxima are zero.
    EXPECT_EQ((std::vector<std::wstring>{L"-----------------------------------------------",
                                         L"- NETSTATS                                    -",
                                         L"-----------------------------------------------", L"- Players       : 3",
                                         L"- Latency       : 0 ms.", L"- Loss          : 0.0 %.",
                                         L"- Sending       : 0 (max 0) bytes/sec.", L"- Receiving     : 0 (max 0) bytes/sec.",
                                         L"-"}),
              g_xConsoleLines);
    g_xConsoleLines.clear();
    EXPECT_TRUE(Tolva_Network::ConsoleCmd_NetStats(true));
    Tolva_CommandConsole::Shutdown();
}
// Three active server entities; records which entity went to which player
// and gives each machine's outgoing buffer room for a set number of entities
// per frame (none set: unlimited).
class JoiningEntities
{
public:
    JoiningEntities()
    {
        for (unsigned int const uGuid : {50u, 51u, 52u})
            (new JoiningEntity(uGuid, *this))->SetEntityActive(true);
    }
    std::vector<std::string> m_xSent;
    // Indexed by machine: -1 is unlimited, 0 is full, and a positive number is how many more
    // entities fit. Tests set an entry again before each Update, as nothing refills it.
    int m_aiRoom[8] = {-1, -1, -1, -1, -1, -1, -1, -1};

private:
    class JoiningEntity final : public Tolva_Entity_Server
    {
    public:
        JoiningEntity(unsigned int uGuid, JoiningEntities& rxOwner) : Tolva_Entity_Server(7, uGuid), m_rxOwner(rxOwner) {}
        bool HasClientEntities() const override { return false; }
        bool GetHasCreateMessage() const override { return true; }
        // Builds no message; it notes the pair, such as "50>1001", and uses up one unit of room on
        // the player's machine. The test on iMachine keeps a player without a machine (-1) from
        // indexing the array, and the test on the room keeps -1 from being counted down.
        void MakeCreateMessage(unsigned int uPlayerGuid, bool) override
        {
            m_rxOwner.m_xSent.push_back(std::to_string(GetGuid()) + ">" + std::to_string(uPlayerGuid));
            int const iMachine = Tolva_Network::GetMachineForPlayer(uPlayerGuid, false);
            if (iMachine >= 0 && m_rxOwner.m_aiRoom[iMachine] > 0)
                --m_rxOwner.m_aiRoom[iMachine];
        }

    private:
        JoiningEntities& m_rxOwner;
    };
};

// Discards messages, since these tests look only at m_xSent, and reports a full buffer when the
// room is exactly 0. It holds a reference to the entities, so they must be declared first and
// outlive it.
class JoiningTransport final : public Tolva_TestRecordingTransport
{
public:
    explicit JoiningTransport(JoiningEntities const& rxEntities) : m_rxEntities(rxEntities) {}
    void SendMessageToServer(Tolva_Message const*) override {}
    void SendMessageToClient(int, Tolva_Message const*) override {}
    bool HasRoomInOutgoingBuffer(int iMachine) override { return m_rxEntities.m_aiRoom[iMachine] != 0; }

private:
    JoiningEntities const& m_rxEntities;
};

// The callback is a plain function pointer and can carry no state, so it records into a global.
std::vector<unsigned int> g_auClientsDone;
void RecordClientDone(unsigned int uGuid) { g_auClientsDone.push_back(uGuid); }

TEST_F(Tolva_NetworkPlayersTest, FiveJoiningClientsAreServedFourAtATimeAndAFullBufferResumesNextFrame)
{
    JoiningEntities xEntities;
    JoiningTransport xTransport(xEntities);
    StartExternal(true);
    // StartExternal leaves room for four players, but six take part here, so the network is
    // initialised again with larger numbers.
    Tolva_Network::Initialise(true, true, &Tolva_TestNetwork::RecordServerHandler, &Tolva_TestNetwork::RecordClientHandler, 1,
                              8, 6, "host");
    g_auClientsDone.clear();
    Tolva_Network::s_pfnClientCreateMessagesSentFn = &RecordClientDone;
    // Each player gets a machine of its own, in order, so 1001 sits on machine 1 and m_aiRoom[1]
    // controls that client alone.
    for (unsigned int uGuid = 1001; uGuid <= 1005; ++uGuid)
        Tolva_Network::AddPlayerToMachine(uGuid, static_cast<unsigned int>(Tolva_Network::AddMachineToGame(1)));
    Tolva_Network::SetReadyForMessages(true);

    // This machine's own player gets everything at once.
    Tolva_Network::RegisterClientForCreateMessages(1000);
    EXPECT_EQ((std::vector<std::string>{"50>1000", "51>1000", "52>1000"}), xEntities.m_xSent);
    EXPECT_EQ((std::vector<unsigned int>{1000}), g_auClientsDone);
    xEntities.m_xSent.clear();
    g_auClientsDone.clear();

    for (unsigned int uGuid = 1001; uGuid <= 1005; ++uGuid)
        Tolva_Network::RegisterClientForCreateMessages(uGuid);
    EXPECT_EQ(5u, Tolva_Network::GetNumClientsAwaitingCreateMessages());

    // Frame 1: four taken (newest first in the list); 1001's buffer takes one entity.
    xEntities.m_aiRoom[1] = 1;
    // 1001 to 1004 move from waiting to receiving and 1005 stays behind. 1004, 1003 and 1002 each
    // get three entities and finish; 1001 gets only 50 before its room drops to 0. That makes 3 *
    // 3 + 1 = 10 sends.
    Tolva_Network::Update();
    EXPECT_EQ((std::vector<unsigned int>{1004, 1003, 1002}), g_auClientsDone);
    EXPECT_EQ(1u, Tolva_Network::GetNumClientsAwaitingCreateMessages());
    EXPECT_EQ(1u, Tolva_Network::GetNumClientsReceivingCreateMessages());
    EXPECT_EQ(3, std::count(xEntities.m_xSent.begin(), xEntities.m_xSent.end(), std::string("50>1004")) +
                     std::count(xEntities.m_xSent.begin(), xEntities.m_xSent.end(), std::string("51>1004")) +
                     std::count(xEntities.m_xSent.begin(), xEntities.m_xSent.end(), std::string("52>1004")));
    EXPECT_EQ(1, std::count(xEntities.m_xSent.begin(), xEntities.m_xSent.end(), std::string("50>1001")));
    EXPECT_EQ(10u, xEntities.m_xSent.size());

    // Frame 2: 1005 joins the receivers and finishes; 1001 resumes with 51.
    xEntities.m_xSent.clear();
    g_auClientsDone.clear();
    xEntities.m_aiRoom[1] = 1;
    // Three receiving places are free, so 1005 moves up and, being newest, is served before 1001.
    // The position of 1001 was kept: 50 is not sent again, and the single unit of room goes to 51.
    Tolva_Network::Update();
    EXPECT_EQ((std::vector<std::string>{"50>1005", "51>1005", "52>1005", "51>1001"}), xEntities.m_xSent);
    EXPECT_EQ((std::vector<unsigned int>{1005}), g_auClientsDone);

    // Frame 3: 1001 is done.
    xEntities.m_xSent.clear();
    g_auClientsDone.clear();
    xEntities.m_aiRoom[1] = 1;
    // Sending 52 uses the last room, yet 1001 is reported as done in the same frame: finishing
    // needs no further room.
    Tolva_Network::Update();
    EXPECT_EQ((std::vector<std::string>{"52>1001"}), xEntities.m_xSent);
    EXPECT_EQ((std::vector<unsigned int>{1001}), g_auClientsDone);
    EXPECT_EQ(0u, Tolva_Network::GetNumClientsReceivingCreateMessages());
    // The callback is static and would otherwise stay set for later tests.
    Tolva_Network::s_pfnClientCreateMessagesSentFn = nullptr;
}

TEST_F(Tolva_NetworkPlayersTest, AJoiningClientWhoseMachineLeavesLeavesEveryList)
{
    JoiningEntities xEntities;
    JoiningTransport xTransport(xEntities);
    StartExternal(true);
    g_auClientsDone.clear();
    Tolva_Network::s_pfnClientCreateMessagesSentFn = &RecordClientDone;
    Tolva_Network::RegisterClientForCreateMessages(1001);
    Tolva_Network::RegisterClientForCreateMessages(1002);
    xEntities.m_aiRoom[1] = 0;   // 1001 gets nothing yet
    // Both clients become receivers; 1002 finishes, while 1001 stays among them without having
    // been sent anything.
    Tolva_Network::Update();
    EXPECT_EQ((std::vector<unsigned int>{1002}), g_auClientsDone);
    EXPECT_EQ(1u, Tolva_Network::GetNumClientsReceivingCreateMessages());

    // No Update follows, so 1002 stays in the waiting list. The two removals thus cover both
    // lists: machine 1 holds a receiving client, machine 2 a waiting one.
    Tolva_Network::RegisterClientForCreateMessages(1002);   // waiting again
    ASSERT_TRUE(Tolva_Network::RemoveMachineFromGame(1));
    ASSERT_TRUE(Tolva_Network::RemoveMachineFromGame(2));
    // The first 1002 is from the Update above. Removing machine 1 reports 1001 as done although it
    // received no entity, while 1002, which was only waiting, is not reported a second time.
    EXPECT_EQ((std::vector<unsigned int>{1002, 1001}), g_auClientsDone);
    EXPECT_EQ(0u, Tolva_Network::GetNumClientsReceivingCreateMessages());
    EXPECT_EQ(0u, Tolva_Network::GetNumClientsAwaitingCreateMessages());
    Tolva_Network::s_pfnClientCreateMessagesSentFn = nullptr;
}
} // namespace tolva_network_players_test
