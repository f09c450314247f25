// The server's client initialisation, pause and team requests and the
// reserved player targets, against a recording fake of its neighbours.
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Client.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Server.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Settings.h"
#include "Project/Tamber4/Game/Independent/Equipment/ZT_Loadout.h"
#include "Project/Tamber4/Game/Independent/Equipment/ZT_Equipment_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Message_Tag_Complete.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Challenge_Activation_Handler.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Core.h"
#include "Tests/Tolva/Independent/Interface/Tolva_CommandConsole_TestSupport.h"
#include "Tests/Tolva/Independent/Network/Tolva_NetLinkManagerTestAccess.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_NetTransport.h"
#include "Tolva/Independent/Network/Tolva_NetTransport_System.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

#include <gtest/gtest.h>

#include "Tolva/Independent/Teleport/Tolva_Teleport_System.h"

#include <cmath>
#include <cstring>
#include <map>
#include <vector>

namespace zt_server_test
{
// A copy of one message the server sent, taken before the message is destroyed. The payload stays
// empty when the message carried no data.
struct Sent
{
    unsigned short usID;
    unsigned int uTarget, uGuid;
    std::vector<unsigned char> aucPayload;
};

// Stands in for everything the server asks of the rest of the game. Plain members such as the
// mode, the clock and the maps are inputs that a test sets directly, and the vectors record what
// the server asked for. Nothing here feeds a recorded call back into the inputs except the game
// start time, the team and the pause setters.
class FakeNeighbours : public ZT_Server_Neighbours
{
public:
    unsigned int m_uMode = GAMEMODE_SURVIVAL;
    bool m_bJoinInProgress = true;
    bool m_bExternal = true;
    // The host's own player. The fixture places this guid on machine 0, and the two remote players
    // on machines 1 and 2.
    unsigned int m_uLocal = 1000;
    // A fixed clock. The cool-down cases are measured from it, and the start-of-match payload is
    // expected to begin with this value.
    float m_fServerTime = 50.0f;
    float m_fGameStart = 0.0f;
    std::vector<unsigned int> m_auPlayerInfos;
    std::map<unsigned int, unsigned int> m_xMachines; // guid -> machine
    std::map<unsigned int, PauseFlags> m_xPause;
    std::map<unsigned int, unsigned int> m_xSlots;
    std::map<unsigned int, unsigned int> m_xTeams;
    unsigned int m_uTeamCount = 2;
    // One swap time shared by all players. The default lies 51 seconds before the clock's 50, well
    // outside the 10 second cool-down.
    float m_fLastSwap = -1.0f;
    std::vector<Sent> m_axSent;
    std::vector<unsigned int> m_auRemoved, m_auSpawned;

    bool m_bServer = true;
    bool IsServer() const override { return m_bServer; }
    bool CanJoinInProgress() const override { return m_bJoinInProgress; }
    bool m_bDedicated = false;
    bool IsDedicatedServer() const override { return m_bDedicated; }
    bool UsesExternalNetwork() const override { return m_bExternal; }
    unsigned int GetGameMode() const override { return m_uMode; }
    bool IsLocalPlayer(unsigned int uGuid) const override { return uGuid == m_uLocal; }
    unsigned int GetLocalPlayerGuid() const override { return m_uLocal; }
    bool HasPlayerInfo(unsigned int uGuid) const override
    {
        for (unsigned int u : m_auPlayerInfos)
            if (u == uGuid)
                return true;
        return false;
    }
    // A guid missing from the map belongs to no machine, so the answer is false and the server
    // treats the sender as not owning that player.
    bool IsPlayerOnSendersMachine(Tolva_Message const& rxMessage, unsigned int uGuid) const override
    {
        auto xIt = m_xMachines.find(uGuid);
        return xIt != m_xMachines.end() && static_cast<int>(xIt->second) == rxMessage.sFromMachine;
    }
    float GetServerTime() const override { return m_fServerTime; }
    float GetGameStartTime() const override { return m_fGameStart; }
    void SetGameStartTime(float fTime) override { m_fGameStart = fTime; }
    bool IsHostInFinalCampaignCutscene() const override { return false; }
    void EndPlayerInitialisation() override {}
    // Takes over the message: the id, target, guid and payload bytes are copied first, because the
    // payload pointer is of no use once the message is destroyed at the end.
    void Send(Tolva_Message* pxMessage) override
    {
        Sent xSent{pxMessage->usMsgID, pxMessage->uTargetGuid, pxMessage->uEntityGuid, {}};
        if (pxMessage->pData)
            xSent.aucPayload.assign(static_cast<unsigned char*>(pxMessage->pData),
                                    static_cast<unsigned char*>(pxMessage->pData) + pxMessage->uDataSize);
        m_axSent.push_back(xSent);
        Tolva_Network::DestroyMessage(pxMessage);
    }
    void RemovePlayerFromNetwork(unsigned int uGuid, unsigned int uReason) override
    {
        // The expectation sits inside the fake, so a removal for another reason fails whichever
        // test caused it.
        EXPECT_EQ(11u, uReason);
        m_auRemoved.push_back(uGuid);
    }
    void RegisterClientForCreateMessages(unsigned int) override {}
    void SetIgnoreUpdates(unsigned int, bool) override {}
    float GetWarmupTime() const override { return 0.0f; }
    // Four distinct bytes, so that a test can tell from the start-of-match payload where the rules
    // begin and that their order is kept.
    void GetStartOfMatchRules(unsigned char (&aucRules)[4]) const override { std::memcpy(aucRules, "\x01\x02\x03\x04", 4); }
    // Records the guid and creates no player info. Tests list the player infos themselves and so
    // decide when a client can be sighted.
    void SpawnPlayer(unsigned int uGuid, bool) override { m_auSpawned.push_back(uGuid); }
    unsigned int m_uConnectedNotices = 0;
    // Counts instead of running the default, which registers players with the teleport system. The
    // teleport test calls the default explicitly.
    void OnPlayerConnected() override { ++m_uConnectedNotices; }
    // A player without a team entry gives false and leaves both outputs untouched.
    bool GetLobbyTeam(unsigned int uGuid, unsigned int& ruTeams, unsigned int& ruTeam) const override
    {
        auto xIt = m_xTeams.find(uGuid);
        if (xIt == m_xTeams.end())
            return false;
        ruTeams = m_uTeamCount;
        ruTeam = xIt->second;
        return true;
    }
    bool CanChangeTeam(unsigned int, unsigned int) const override { return true; }   // the match's rules are its own tests'
    float GetTeamSwapCooldownTime() const override { return 10.0f; }
    float GetLastTeamSwapTime(unsigned int) const override { return m_fLastSwap; }
    void ChangeTeam(unsigned int uGuid, unsigned int uTeam) override { m_xTeams[uGuid] = uTeam; }
    // A player has pause flags only once a test has put an entry in the map or the setter has run
    // for that guid. Without one the output is left as it was.
    bool GetPauseFlags(unsigned int uGuid, PauseFlags& rxFlags) const override
    {
        auto xIt = m_xPause.find(uGuid);
        if (xIt == m_xPause.end())
            return false;
        rxFlags = xIt->second;
        return true;
    }
    void SetPauseFlags(unsigned int uGuid, PauseFlags const& rxFlags) override { m_xPause[uGuid] = rxFlags; }
    void GetPlayerInfoGuids(std::vector<unsigned int>& rauGuids) const override { rauGuids = m_auPlayerInfos; }
    bool GetPlayerSlot(unsigned int uGuid, unsigned int& ruSlot) const override
    {
        auto xIt = m_xSlots.find(uGuid);
        if (xIt == m_xSlots.end())
            return false;
        ruSlot = xIt->second;
        return true;
    }
    // What the server hands over after it has read and corrected a loadout stream, so tests
    // compare these values with the raw ones they sent.
    struct Applied
    {
        unsigned int uGuid;
        unsigned int uSlot4, uSlot6;
        float fLongShot;
        std::vector<unsigned char> aucSkills;
    };
    std::vector<Applied> m_axApplied;
    // Keeps the hashes of two slots and its own copy of the skills, so nothing recorded refers
    // back to the caller's loadout or array. True tells the server that the loadout was applied.
    bool ApplyLoadoutConfirmation(unsigned int uGuid, ZT_PlayerLoadout const& rxLoadout, float fLongShot,
                                  unsigned char const (&aucSkills)[6]) override
    {
        m_axApplied.push_back({uGuid, rxLoadout.GetUniqueSlotItemHash(static_cast<ZT_EINVENTORYSLOT>(4)),
                               rxLoadout.GetUniqueSlotItemHash(static_cast<ZT_EINVENTORYSLOT>(6)), fLongShot,
                               std::vector<unsigned char>(aucSkills, aucSkills + 6)});
        return true;
    }
    // The route of a passed-on message. The payload is not recorded, since the tests compare just
    // the id, the target, the guid and the direct flag.
    struct Forwarded
    {
        unsigned short usID;
        unsigned int uTarget, uGuid;
        bool bDirect;
    };
    std::vector<Forwarded> m_axForwarded;
    void Forward(Tolva_Message const& rxMessage, unsigned int uTarget, unsigned int uGuid, bool bDirect) override
    {
        m_axForwarded.push_back({rxMessage.usMsgID, uTarget, uGuid, bDirect});
    }
    std::vector<unsigned int> m_auCreated;
    void CreatePlayerInfo(unsigned int uGuid, unsigned int, unsigned int) override { m_auCreated.push_back(uGuid); }
    // Each comparison adds 0 or 1, so the sum is the number of recorded messages with this id.
    unsigned int Count(unsigned short usID) const
    {
        unsigned int uCount = 0;
        for (Sent const& rxSent : m_axSent)
            uCount += rxSent.usID == usID;
        return uCount;
    }
};

// Runs the real server against the fake. The server and the network keep their state in statics,
// so both are set up and cleared around each test, and the tests drive them through the message
// handler or the server's static calls.
class ZT_ServerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The network comes up first because the server's senders build network messages, which
        // the fake later hands back to it to be destroyed.
        Tolva_Network::Initialise(false, true, &ZT_Server::MessageHandler, &ZT_Client::MessageHandler, 1, 1, 1, nullptr);
        ZT_Server::Test_Reset();
        ZT_Server_Neighbours::Install(&m_xN);
        // These owners decide which messages count as genuine: a message from machine 1 may speak
        // for 2001, but not for 1000 or 2002.
        m_xN.m_xMachines = {{1000, 0}, {2001, 1}, {2002, 2}};
    }
    void TearDown() override
    {
        // The fake is a member of the fixture and dies with it, so the server must let go of it
        // here, before the network is shut down.
        ZT_Server_Neighbours::Install(nullptr);
        ZT_Server::Test_Reset();
        Tolva_Network::Shutdown();
    }
    // Builds a message on the stack. The payload is borrowed, so the caller's buffer must outlive
    // the handler call. The target keeps its initial value, and tests that depend on it set it
    // afterwards.
    static Tolva_Message Message(unsigned short usID, unsigned int uGuid, short sMachine, void* pData = nullptr, unsigned int uBytes = 0)
    {
        Tolva_Message xMessage;
        xMessage.usMsgID = usID;
        xMessage.uEntityGuid = uGuid;
        xMessage.sFromMachine = sMachine;
        xMessage.pData = pData;
        xMessage.uDataSize = uBytes;
        return xMessage;
    }
    // The client's player-connected message, from its own machine.
    void Connect(unsigned int uGuid, short sMachine)
    {
        // The guid travels twice, as the entity guid and as the payload, and the payload points at
        // the parameter, which lives until the handler returns. The handler gives true for a
        // refused message too, so a refusal shows only in later state.
        Tolva_Message xMessage = Message(ZT_Server::kusMsgPlayerConnected, uGuid, sMachine, &uGuid, sizeof(uGuid));
        EXPECT_TRUE(ZT_Server::MessageHandler(&xMessage));
    }
    FakeNeighbours m_xN;
};

TEST_F(ZT_ServerTest, ConnectionsMakeOneRecordPerGuidOnlyWhereGamesCanBeJoined)
{
    ZT_Server::PlayerConnected(2001);
    // The repeated guid finds its existing record, so the list still holds one entry.
    ZT_Server::PlayerConnected(2001);
    ASSERT_EQ(1u, ZT_Server::GetClientsInitialising().size());
    ZT_Server::PlayerConnected(2002);
    EXPECT_EQ(2002u, ZT_Server::GetClientsInitialising().front().m_uGuid); // new records go first

    ZT_Server::Test_Reset();
    // Joining in progress is off and the mode is the shooting range, and under these two settings
    // a connection leaves no record.
    m_xN.m_bJoinInProgress = false;
    m_xN.m_uMode = GAMEMODE_SHOOTING_RANGE;
    ZT_Server::PlayerConnected(2001);
    EXPECT_TRUE(ZT_Server::GetClientsInitialising().empty());
}

// The wait for clients holds for another machine's client until it is
// connected, and for this machine's own player (1000) only until it has
// been seen with its player info: its create messages come with this
// machine's game start, after the wait.
TEST_F(ZT_ServerTest, TheWaitHoldsForOtherMachinesClientsAndThisMachinesUnseenPlayers)
{
    EXPECT_FALSE(ZT_Server::AnyClientsHoldingTheGameStart()) << "nobody to wait for";
    // This makes a record for the local player without any connection call. The wait holds from
    // here because its player info is still missing.
    ZT_Server::BeginClientInitialisation();
    ASSERT_TRUE(ZT_Server::IsClientInitialising(1000));
    EXPECT_TRUE(ZT_Server::AnyClientsHoldingTheGameStart()) << "the local player's info not seen yet";
    ZT_Server::UpdateClientInitialisation(false, 0.1f);
    EXPECT_TRUE(ZT_Server::AnyClientsHoldingTheGameStart()) << "still no player info";
    // The info for 2001 is listed before that client connects, so its first update after
    // connecting can already sight it.
    m_xN.m_auPlayerInfos = {1000, 2001};
    ZT_Server::UpdateClientInitialisation(false, 0.1f); // sighted
    EXPECT_FALSE(ZT_Server::AnyClientsHoldingTheGameStart());

    ZT_Server::PlayerConnected(2001);
    // Each client needs one update to be sighted and another to be spawned. 1000 was sighted
    // above, so the first pass spawns it and sights 2001, and the second spawns 2001. That gives
    // the order 1000, 2001, although new records go to the front.
    for (int i = 0; i < 2; ++i)
        ZT_Server::UpdateClientInitialisation(false, 0.1f); // both set up
    EXPECT_EQ(m_xN.m_auSpawned, (std::vector<unsigned int>{1000, 2001}));
    EXPECT_TRUE(ZT_Server::AnyClientsHoldingTheGameStart()) << "another machine's client set up but not connected";
    ZT_Server::ClientCreateMessagesSent(2001);
    Connect(2001, 1);
    EXPECT_FALSE(ZT_Server::AnyClientsHoldingTheGameStart()) << "only the local player, set up, is left";
    // The two questions differ here: the unconnected local player no longer holds the game start,
    // but it still counts as a client being waited for.
    EXPECT_TRUE(ZT_Server::AnyClientsWaiting());
    // The local player's creates go out as the game starts; it answers.
    ZT_Server::ClientCreateMessagesSent(1000);
    Connect(1000, 0);
    EXPECT_EQ(2u, ZT_Server::GetPlayerConnectedMessagesTaken());
    EXPECT_EQ(2u, m_xN.m_uConnectedNotices);
    // One step of a full second covers the whole settle delay, so both start messages go out in
    // this single update.
    ZT_Server::UpdateClientInitialisation(false, 1.0f);
    EXPECT_EQ(2u, m_xN.Count(ZT_Server::kusMsgStartMultiplayerMatch));
    EXPECT_FALSE(ZT_Server::AnyClientsWaiting());
}

// A connected player's notice registers the network's players with the
// teleport system: by slot in overwatch (a slot past 1 is nobody's),
// otherwise in the network's order.
TEST_F(ZT_ServerTest, AConnectedPlayerRegistersTheNetworksPlayersForTeleports)
{
    // The value 999 is expected in an entry that has no player. In survival the slot is ignored,
    // so 1000 lands in entry 0 even though its slot is 1, while in overwatch slot 1 puts it in
    // entry 1.
    struct Case
    {
        unsigned int uMode;
        unsigned int uSlot;
        unsigned int auExpected[2];
    } const axCases[] = {
        {GAMEMODE_SURVIVAL, 1, {1000, 999}},
        {GAMEMODE_OVERWATCH, 1, {999, 1000}},
        {GAMEMODE_OVERWATCH, 0, {1000, 999}},
        {GAMEMODE_OVERWATCH, 2, {999, 999}},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(::testing::Message() << "mode " << rxCase.uMode << " slot " << rxCase.uSlot);
        // Registrations are static and would otherwise carry over, so a player left by the case
        // before could satisfy or spoil this one.
        Tolva_Teleport_System::Reset();
        m_xN.m_uMode = rxCase.uMode;
        m_xN.m_xSlots = {{1000, rxCase.uSlot}};
        // The qualified call skips the fake's counting override and runs the default. That default
        // still sees the fake's mode and slots, because its own queries are virtual.
        m_xN.ZT_Server_Neighbours::OnPlayerConnected();
        EXPECT_EQ(rxCase.auExpected[0], Tolva_Teleport_System::GetPlayerData(0).uGuid);
        EXPECT_EQ(rxCase.auExpected[1], Tolva_Teleport_System::GetPlayerData(1).uGuid);
    }
    Tolva_Teleport_System::Reset();
}

// The fake's lobby allows joining; the default neighbours have no lobby.
TEST_F(ZT_ServerTest, StartOfMatchGoesOutOnTheFrameTheSettleDelayRunsOut)
{
    m_xN.m_auPlayerInfos = {2001, 2002};
    ZT_Server::AddClientForInitialisation(2001);
    ZT_Server::AddClientForInitialisation(2002);
    ZT_Server::UpdateClientInitialisation(false, 0.1f); // first sight
    EXPECT_TRUE(m_xN.m_auSpawned.empty());
    ZT_Server::UpdateClientInitialisation(false, 0.1f); // spawned and set up
    EXPECT_EQ(2u, m_xN.m_auSpawned.size());
    ZT_Server::ClientCreateMessagesSent(2001);
    ZT_Server::ClientCreateMessagesSent(2002);
    EXPECT_EQ(2u, m_xN.Count(ZT_Server::kusMsgJoinRequestConfirmed));
    EXPECT_EQ(1.0f, ZT_Server::GetAllClientsInitialisedDelay());
    // A player-connected message naming another machine's player is refused.
    Connect(2002, 1);
    Connect(2001, 1);
    // This half second must not count towards the delay. If it did, the start messages would go
    // out half a second early below.
    ZT_Server::UpdateClientInitialisation(false, 0.5f);
    EXPECT_EQ(1.0f, ZT_Server::GetAllClientsInitialisedDelay()); // 2002 not connected yet
    Connect(2002, 2);
    EXPECT_TRUE(ZT_Server::AnyClientsWaiting());
    ZT_Server::UpdateClientInitialisation(false, 0.5f);
    // The delay has now used 0.5 + 0.25 = 0.75 of its second, so nothing may be sent yet. These
    // fractions are exact in binary, so the next quarter reaches 1.0 exactly, without a rounding
    // error.
    ZT_Server::UpdateClientInitialisation(false, 0.25f);
    EXPECT_EQ(0u, m_xN.Count(ZT_Server::kusMsgStartMultiplayerMatch));
    ZT_Server::UpdateClientInitialisation(false, 0.25f); // the accumulated time reaches 1.0
    ASSERT_EQ(2u, m_xN.Count(ZT_Server::kusMsgStartMultiplayerMatch));
    EXPECT_TRUE(ZT_Server::AreClientsInitialised());
    EXPECT_FALSE(ZT_Server::AnyClientsWaiting());
    EXPECT_TRUE(ZT_Server::GetClientsInitialising().empty());
    Sent const& rxStart = m_xN.m_axSent.back();
    ASSERT_EQ(ZT_Server::kuStartOfMatchBytes, rxStart.aucPayload.size());
    float fStart = 0.0f;
    // The payload is read by byte offset: the start time fills bytes 0 to 3, and the four rule
    // bytes sit at 8 to 11, where the fake's 1 and 4 are found at the two ends.
    std::memcpy(&fStart, rxStart.aucPayload.data(), 4);
    EXPECT_EQ(50.0f, fStart);
    EXPECT_EQ(1, rxStart.aucPayload[8]);
    EXPECT_EQ(4, rxStart.aucPayload[11]);
    EXPECT_EQ(0, rxStart.aucPayload[15]);
}

TEST_F(ZT_ServerTest, AnAdversarialClientWithoutItsPlayerInfoIsDroppedAfter180Seconds)
{
    // No player info is listed in this test, so neither client is ever sighted and the time
    // without one keeps growing.
    m_xN.m_uMode = GAMEMODE_DEATHMATCH;
    ZT_Server::AddClientForInitialisation(2001);
    ZT_Server::AddClientForInitialisation(1000); // the host's own player is never dropped
    // 180 steps of one second reach the limit exactly, and that is still allowed. The half second
    // after the loop makes 180.5 and causes the drop.
    for (unsigned int u = 0; u < 180; ++u)
        ZT_Server::UpdateClientInitialisation(false, 1.0f);
    EXPECT_TRUE(m_xN.m_auRemoved.empty());
    ZT_Server::UpdateClientInitialisation(false, 0.5f);
    ASSERT_EQ(1u, m_xN.m_auRemoved.size());
    EXPECT_EQ(2001u, m_xN.m_auRemoved[0]);
    // The record that remains is the host's own, which has waited just as long as the one removed.
    EXPECT_EQ(1u, ZT_Server::GetClientsInitialising().size());
}

TEST_F(ZT_ServerTest, UnpausingNeedsEveryPlayer)
{
    m_xN.m_auPlayerInfos = {1000, 2001};
    // Both players need an entry in advance, because the fake reports no pause flags for a guid it
    // does not know.
    m_xN.m_xPause = {{1000, {}}, {2001, {}}};
    Tolva_Message xPause = Message(ZT_Server::kusMsgPlayerPaused, 2001, 1);
    EXPECT_TRUE(ZT_Server::MessageHandler(&xPause));
    EXPECT_TRUE(m_xN.m_xPause[2001].bPaused);
    Tolva_Message xUnpause = Message(ZT_Server::kusMsgPlayerUnpaused, 2001, 1);
    ZT_Server::MessageHandler(&xUnpause);
    // The request is a flag on the player and not a count, so asking twice cannot stand in for the
    // other player's answer.
    ZT_Server::MessageHandler(&xUnpause); // the same player again
    EXPECT_TRUE(m_xN.m_xPause[2001].bPaused);
    EXPECT_TRUE(m_xN.m_xPause[2001].bUnpauseRequested);
    // The host's player named by a message from machine 1 is refused.
    Tolva_Message xForged = Message(ZT_Server::kusMsgPlayerUnpaused, 1000, 1);
    ZT_Server::MessageHandler(&xForged);
    EXPECT_FALSE(m_xN.m_xPause[1000].bUnpauseRequested);
    Tolva_Message xHost = Message(ZT_Server::kusMsgPlayerUnpaused, 1000, 0);
    // This is the last answer outstanding. It ends the pause and also clears the requests of both
    // players, so a later pause starts with no old answers.
    ZT_Server::MessageHandler(&xHost);
    EXPECT_FALSE(m_xN.m_xPause[2001].bPaused);
    EXPECT_FALSE(m_xN.m_xPause[2001].bUnpauseRequested);
    EXPECT_FALSE(m_xN.m_xPause[1000].bUnpauseRequested);
}

TEST_F(ZT_ServerTest, TeamChangeRequests)
{
    m_xN.m_auPlayerInfos = {2001};
    struct Case
    {
        char const* szName;
        // A request of -1 asks for the next team, and any other value names a team. With two
        // teams, the next after 1 wraps to 0.
        signed char cRequest;
        unsigned int uTeams, uFrom;
        // The clock stands at 50 and the cool-down is 10. A swap at 45 is 5 seconds old and blocks
        // the change, and one at 39 is 11 seconds old and allows it.
        float fLastSwap;
        short sMachine;
        unsigned int uTo;
    } const axCases[] = {
        {"next team wraps", -1, 2, 1, -1.0f, 1, 0},
        {"next team", -1, 2, 0, -1.0f, 1, 1},
        {"asked team", 1, 2, 0, -1.0f, 1, 1},
        {"a team outside the range keeps the team", 7, 2, 0, -1.0f, 1, 0},
        {"inside the cool-down", -1, 2, 1, 45.0f, 1, 1},
        {"after the cool-down", -1, 2, 1, 39.0f, 1, 0},
        {"another machine's player", -1, 2, 1, -1.0f, 2, 1},
    };
    for (Case const& rxCase : axCases)
    {
        m_xN.m_uTeamCount = rxCase.uTeams;
        // The team is set anew for each case, because an accepted change in the case before has
        // altered it in the fake.
        m_xN.m_xTeams[2001] = rxCase.uFrom;
        m_xN.m_fLastSwap = rxCase.fLastSwap;
        signed char cRequest = rxCase.cRequest;
        Tolva_Message xMessage = Message(ZT_Server::kusMsgTeamChangeRequest, 2001, rxCase.sMachine, &cRequest, 1);
        ZT_Server::MessageHandler(&xMessage);
        EXPECT_EQ(rxCase.uTo, m_xN.m_xTeams[2001]) << rxCase.szName;
    }
    // No payload: nothing.
    m_xN.m_xTeams[2001] = 1;
    // With the cool-down out of the way, the missing payload is the only thing left to stop the
    // change. A next-team request would have moved the player from 1 to 0.
    m_xN.m_fLastSwap = -1.0f;
    Tolva_Message xEmpty = Message(ZT_Server::kusMsgTeamChangeRequest, 2001, 1);
    ZT_Server::MessageHandler(&xEmpty);
    EXPECT_EQ(1u, m_xN.m_xTeams[2001]);
}

TEST_F(ZT_ServerTest, SlotTargetsGoToTheMachineOfThatSlotAndAreStillDelivered)
{
    m_xN.m_xSlots[1000] = 1; // the host plays slot 1
    // Since the host plays slot 1, a message for slot 1 goes to the host's own client, and one for
    // slot 0 goes to the remote clients.
    struct Case
    {
        unsigned int uTarget, uSentTo;
    } const axCases[] = {{ZT_Server::kuTargetSlot0Player, TOLVA_MSGTARGET_REMOTE_CLIENTS},
                         {ZT_Server::kuTargetSlot1Player, TOLVA_MSGTARGET_CLIENT}};
    for (Case const& rxCase : axCases)
    {
        m_xN.m_axSent.clear();
        Tolva_Message xMessage = Message(0x8033, 77, 0);
        xMessage.uTargetGuid = rxCase.uTarget;
        // The result is false even though a message went out, so sending to the slot's machine
        // does not by itself mark the message as handled.
        EXPECT_FALSE(ZT_Server::DeliverMessageToServerEntity(&xMessage));
        ASSERT_EQ(1u, m_xN.m_axSent.size());
        EXPECT_EQ(rxCase.uSentTo, m_xN.m_axSent[0].uTarget);
        // The message sent on carries guid 0 and not the 77 of the message that came in.
        EXPECT_EQ(0u, m_xN.m_axSent[0].uGuid);
    }
    Tolva_Message xOther = Message(0x8033, 77, 0);
    // An ordinary guid is not one of the reserved slot targets, so nothing extra is sent for it.
    xOther.uTargetGuid = 3000;
    m_xN.m_axSent.clear();
    EXPECT_FALSE(ZT_Server::DeliverMessageToServerEntity(&xOther));
    EXPECT_TRUE(m_xN.m_axSent.empty());
}
// A tag names the message's player as its owner: another machine's claim
// goes nowhere.
TEST_F(ZT_ServerTest, ATagFromAnotherMachinesPlayerIsRefused)
{
    ZT_Message_Tag_Complete xTag;
    xTag.uTarget = 4000;
    xTag.uOwner = 2001;
    xTag.ucFlags = ZT_Message_Tag_Complete::kucAdd | ZT_Message_Tag_Complete::kucByPlayer;
    unsigned char aucPayload[ZT_Message_Tag_Complete::kuSize];
    xTag.Encode(aucPayload);
    // The refusal can be observed only as a stored console line, so the console must be running
    // before the handler is called.
    Tolva_CommandConsole::EarlyInitialise();
    struct Case
    {
        short sMachine;
        bool bRefused;
    } const axCases[] = {{2, true}, {1, false}};
    // The tag bytes and the named player are the same in both cases. The sending machine alone
    // decides: 2001 lives on machine 1, so machine 2 is refused.
    for (Case const& rxCase : axCases)
    {
        Tolva_CommandConsole_TestSupport::ClearStore();
        Tolva_Message xMessage = Message(ZT_Message_Tag_Complete::kusMessage, 2001, rxCase.sMachine, aucPayload, sizeof(aucPayload));
        xMessage.uTargetGuid = TOLVA_MSGTARGET_SERVER;
        // Both cases return true, so a refused tag counts as handled and is not offered elsewhere
        // through the result.
        EXPECT_TRUE(ZT_Server::MessageHandler(&xMessage));
        EXPECT_EQ(rxCase.bRefused, Tolva_CommandConsole_TestSupport::StoredLinesContain("tag message refused")) << rxCase.sMachine;
    }
    Tolva_CommandConsole::Shutdown();
}

TEST_F(ZT_ServerTest, PassedOnMessagesGoToTheirTargets)
{
    // The direct flag does not follow from the target: 0x8001 and 0x8038 both go to all clients
    // with guid 999, the first direct and the second not.
    struct Case
    {
        unsigned short usID;
        unsigned int uTarget, uGuid;
        bool bDirect;
    } const axCases[] = {
        {0x8001, TOLVA_MSGTARGET_ALL_CLIENTS, 999, true},   {0x801D, TOLVA_MSGTARGET_ALL_PLAYERS, 0, true},
        {0x8038, TOLVA_MSGTARGET_ALL_CLIENTS, 999, false},  {0x80B1, TOLVA_MSGTARGET_ALL_CLIENTS, 999, true},
        {0x80DF, TOLVA_MSGTARGET_OTHER_CLIENTS, 999, true}, {0x8135, TOLVA_MSGTARGET_ALL_CLIENTS, 999, false},
    };
    for (Case const& rxCase : axCases)
    {
        // Clearing first makes the count of one below apply to this message alone, which shows
        // that it was passed on exactly once.
        m_xN.m_axForwarded.clear();
        Tolva_Message xMessage = Message(rxCase.usID, 2001, 1);
        EXPECT_TRUE(ZT_Server::MessageHandler(&xMessage));
        ASSERT_EQ(1u, m_xN.m_axForwarded.size()) << rxCase.usID;
        EXPECT_EQ(rxCase.uTarget, m_xN.m_axForwarded[0].uTarget) << rxCase.usID;
        EXPECT_EQ(rxCase.uGuid, m_xN.m_axForwarded[0].uGuid) << rxCase.usID;
        EXPECT_EQ(rxCase.bDirect, m_xN.m_axForwarded[0].bDirect) << rxCase.usID;
    }
}

TEST_F(ZT_ServerTest, ReturnToCheckpointLoadsItWhenOneExistsElseRestartsTheLevel)
{
    // The pending game state and the checkpoint requests are static, and the checks below would be
    // meaningless with values left by another test.
    ZT_Game::Test_Reset();
    ZT_Game_Core::Test_Reset();
    Tolva_Message xMessage = Message(ZT_Server::kusMsgReturnToCheckpoint, 0, 0);
    EXPECT_TRUE(ZT_Server::MessageHandler(&xMessage));
    // Without a saved checkpoint the handler asks for the resetting state, and it must not request
    // a load as well.
    EXPECT_EQ(ZT_Game::GetPendingGameState(), ZT_Game::GetResettingState());
    EXPECT_EQ(0u, ZT_Game_Core::GetCheckpointRequests() & ZT_CHECKPOINT_REQUEST_LOAD);

    // This clears the pending state from the first half, so that the null check at the end proves
    // that the second message asked for no restart.
    ZT_Game::Test_Reset();
    ASSERT_TRUE(ZT_Game_Core::Initialise());
    ASSERT_TRUE(ZT_Game_Core::SaveCheckPointBlock());
    // The same message is sent again. That works because the handler leaves a stack message as it
    // found it, and the saved block is now what changes the outcome.
    EXPECT_TRUE(ZT_Server::MessageHandler(&xMessage));
    EXPECT_NE(0u, ZT_Game_Core::GetCheckpointRequests() & ZT_CHECKPOINT_REQUEST_LOAD);
    EXPECT_EQ(ZT_Game::GetPendingGameState(), nullptr);
    ZT_Game_Core::Test_Reset();
    ZT_Game::Test_Reset();
}

TEST_F(ZT_ServerTest, OnlyADedicatedServerAnswersTheDedicatedServerQuery)
{
    ZT_Game::Test_Reset();
    Tolva_Message xQuery = Message(ZT_Server::kusMsgDedicatedServerQuery, 0, 1);
    // The query counts as handled even when the server is not dedicated, so the missing answer has
    // to be checked through the sent messages.
    EXPECT_TRUE(ZT_Server::MessageHandler(&xQuery));
    EXPECT_EQ(0u, m_xN.Count(ZT_Server::kusMsgDedicatedServerAnswer));
    m_xN.m_bDedicated = true;
    EXPECT_TRUE(ZT_Server::MessageHandler(&xQuery));
    ASSERT_EQ(1u, m_xN.Count(ZT_Server::kusMsgDedicatedServerAnswer));
    EXPECT_EQ(static_cast<unsigned int>(TOLVA_MSGTARGET_ALL_CLIENTS), m_xN.m_axSent.back().uTarget);
    EXPECT_EQ(0u, m_xN.m_axSent.back().uGuid);
}

TEST_F(ZT_ServerTest, TheServersSendersDoNothingOnAClient)
{
    ZT_Server::SendRotateMapMessage();
    ZT_Server::SendClearWaveChallengeMessage();
    // One message from each sender, in call order. This gives the baseline of two that the client
    // half compares with.
    ASSERT_EQ(2u, m_xN.m_axSent.size());
    EXPECT_EQ(ZT_Server::kusMsgRotateMap, m_xN.m_axSent[0].usID);
    EXPECT_EQ(static_cast<unsigned int>(TOLVA_MSGTARGET_ALL_PLAYERS), m_xN.m_axSent[0].uTarget);
    EXPECT_EQ(static_cast<unsigned int>(TOLVA_MSGTARGET_SERVER), m_xN.m_axSent[1].uTarget);
    m_xN.m_bServer = false;
    ZT_Server::SendRotateMapMessage();
    ZT_Server::SendClearWaveChallengeMessage();
    // This sender is tried only in the client role. The count staying at two shows that it obeys
    // the same server check, even with a valid player named.
    ZT_Server::SendStartMultiplayerMatchMessage(2001);
    EXPECT_EQ(2u, m_xN.m_axSent.size());
}

TEST_F(ZT_ServerTest, AutosaveSwitchesAndShortDesignerAndObjectivePayloads)
{
    Tolva_CommandConsole::EarlyInitialise();
    Tolva_Message xOff = Message(ZT_Server::kusMsgAutosavesOff, 0, 0);
    EXPECT_TRUE(ZT_Server::MessageHandler(&xOff));
    EXPECT_FALSE(ZT_Game_Core::AreAutoSavesEnabled());
    Tolva_Message xOn = Message(ZT_Server::kusMsgAutosavesOn, 0, 0);
    EXPECT_TRUE(ZT_Server::MessageHandler(&xOn));
    EXPECT_TRUE(ZT_Game_Core::AreAutoSavesEnabled());
    float fDelay = 2.0f;
    // Four bytes hold no more than the delay, which is less than the trigger needs. The message is
    // still reported as handled, and the refusal shows as a console line.
    Tolva_Message xShort = Message(ZT_Server::kusMsgMortarTrigger, 0, 0, &fDelay, sizeof(fDelay));
    EXPECT_TRUE(ZT_Server::MessageHandler(&xShort));
    EXPECT_TRUE(Tolva_CommandConsole_TestSupport::StoredLinesContain("mortar trigger refused"));
    // Objective statistics need all 61 bytes; a whole report naming no
    // objective changes nothing.
    unsigned char aucReport[64] = {};
    // The cut report is 60 bytes long, one short of the least accepted length, which pins the
    // boundary.
    Tolva_Message xCut = Message(ZT_Server::kusMsgObjectiveStatistics, 2001, 1, aucReport, 60);
    EXPECT_TRUE(ZT_Server::MessageHandler(&xCut));
    EXPECT_TRUE(Tolva_CommandConsole_TestSupport::StoredLinesContain("objective statistics refused"));
    // The store still holds two refusals, and the search for the bare word below would find them.
    Tolva_CommandConsole_TestSupport::ClearStore();
    // The full 64 bytes are passed, three more than needed. The length check is therefore a
    // minimum, and surplus bytes do not cause a refusal.
    Tolva_Message xWhole = Message(ZT_Server::kusMsgObjectiveStatistics, 2001, 1, aucReport, sizeof(aucReport));
    EXPECT_TRUE(ZT_Server::MessageHandler(&xWhole));
    EXPECT_FALSE(Tolva_CommandConsole_TestSupport::StoredLinesContain("refused"));
    Tolva_CommandConsole::Shutdown();
}

// The loadout stream: the player guid, the loadout's record, a bool, the
// long-shot distance and six skill bytes.
std::vector<unsigned char> LoadoutStream(unsigned int uGuid, float fLongShot, std::vector<unsigned char> const& aucSkills)
{
    Tolva_Chunk_Memory_Stream xOut(64u);
    xOut.Write(4, &uGuid);
    // A default loadout is written, so the slot hashes that the confirmation test expects are
    // those of a loadout nobody has changed.
    ZT_PlayerLoadout xLoadout;
    xLoadout.WriteToChunkStream(xOut);
    unsigned char const ucFlag = 1;
    xOut.Write(1, &ucFlag);
    xOut.Write(4, &fLongShot);
    // The number of skills is not written to the stream. The reader expects six, so the caller
    // must pass six bytes for a stream that is to be accepted.
    xOut.Write(static_cast<unsigned int>(aucSkills.size()), aucSkills.data());
    // The copy ends at the write position, because the buffer itself may be larger than what was
    // written.
    return std::vector<unsigned char>(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
}

// A client's challenge query (0x8158) is answered with the host's decision
// once it is made; before it, nothing goes out.
TEST_F(ZT_ServerTest, AChallengeQueryIsAnsweredWithTheHostsDecision)
{
    // Reports the mission as completed and keeps the active flag of decision messages alone.
    // Messages with other ids are dropped, so they cannot disturb the counts below.
    struct Activation final : ZT_Challenge_Activation_Neighbours
    {
        std::vector<bool> abSent;
        bool HasCurrentMissionBeenCompleted() override { return true; }
        void Send(unsigned short usMsgID, unsigned short, unsigned int, bool, bool bActive) override
        {
            if (usMsgID == ZT_Challenge_Activation_Handler::kusMsgDecision)
                abSent.push_back(bActive);
        }
    } xActivation;
    ZT_Challenge_Activation_Neighbours::Set(&xActivation);
    // This is the core's own server flag, separate from the fake's. It is saved here and put back
    // at the end, because it outlives the test.
    bool const bWasServer = ZT_Core::IsServer();
    ZT_Core::SetIsServer(true);
    // A decision left from elsewhere would make the first query answer at once, so the handler
    // starts with none.
    ZT_Challenge_Activation_Handler::ResetValues();
    Tolva_Message xQuery = Message(ZT_Server::kusMsgChallengeActivationQuery, 2001, 1);
    EXPECT_TRUE(ZT_Server::MessageHandler(&xQuery));
    EXPECT_TRUE(xActivation.abSent.empty());
    // Making the decision sends it once without being asked. The query that follows adds the
    // second entry, which is why two are expected.
    ZT_Challenge_Activation_Handler::Host_MakeActivationDecision();
    ASSERT_EQ(1u, xActivation.abSent.size());
    EXPECT_TRUE(ZT_Server::MessageHandler(&xQuery));
    EXPECT_EQ((std::vector<bool>{true, true}), xActivation.abSent);
    ZT_Challenge_Activation_Handler::ResetValues();
    ZT_Core::SetIsServer(bWasServer);
    // The activation object lives on this test's stack, so the pointer to it must be removed
    // before the function returns.
    ZT_Challenge_Activation_Neighbours::Set(nullptr);
}

TEST_F(ZT_ServerTest, ALoadoutConfirmationIsTakenOnlyWholeAndForTheSendersOwnPlayer)
{
    Tolva_CommandConsole::EarlyInitialise();
    // The stream carries values that need correcting: the distance is not a number, and the last
    // two skills lie above 3. The server is expected to give 0 for the distance and to turn 4 and
    // 255 into 3.
    std::vector<unsigned char> aucStream = LoadoutStream(2001, std::nanf(""), {0, 1, 2, 3, 4, 255});
    Tolva_Message xMessage = Message(ZT_Server::kusMsgLoadoutConfirmation, 2001, 1, aucStream.data(),
                                     static_cast<unsigned int>(aucStream.size()));
    EXPECT_TRUE(ZT_Server::MessageHandler(&xMessage));
    ASSERT_EQ(1u, m_xN.m_axApplied.size());
    // No player info is listed for 2001, and the confirmation leads to one request to create it.
    EXPECT_EQ(std::vector<unsigned int>{2001}, m_xN.m_auCreated);
    // This reference points into the recording vector, so it is read before further messages are
    // handled, which could make the vector grow and move.
    FakeNeighbours::Applied const& rxApplied = m_xN.m_axApplied[0];
    EXPECT_EQ(2001u, rxApplied.uGuid);
    EXPECT_EQ(Tolva_GetHashID("Binoculars"), rxApplied.uSlot4);
    EXPECT_EQ(0x067A6DAEu, rxApplied.uSlot6);
    EXPECT_EQ(0.0f, rxApplied.fLongShot); // a NaN distance is 0
    EXPECT_EQ((std::vector<unsigned char>{0, 1, 2, 3, 3, 3}), rxApplied.aucSkills);

    // Another machine's player, named by the stream or by the message.
    std::vector<unsigned char> aucForged = LoadoutStream(1000, 12.0f, {0, 0, 0, 0, 0, 0});
    // Machine 1 is the sender, while both the message and the stream name the host's player. The
    // stream itself is whole, so ownership is the only ground for refusal.
    Tolva_Message xForged = Message(ZT_Server::kusMsgLoadoutConfirmation, 1000, 1, aucForged.data(),
                                    static_cast<unsigned int>(aucForged.size()));
    ZT_Server::MessageHandler(&xForged);
    EXPECT_EQ(1u, m_xN.m_axApplied.size());
    EXPECT_EQ(1u, m_xN.m_auCreated.size());
    // Every cut of the stream changes nothing.
    for (unsigned int uKeep = 0; uKeep < aucStream.size(); ++uKeep)
    {
        Tolva_Message xCut = Message(ZT_Server::kusMsgLoadoutConfirmation, 2001, 1, uKeep ? aucStream.data() : nullptr, uKeep);
        ZT_Server::MessageHandler(&xCut);
    }
    EXPECT_EQ(1u, m_xN.m_axApplied.size());
    Tolva_CommandConsole::Shutdown();
}

// The transport's hooks: only a remote machine's connection joins, and the
// session block is made once and rewritten in place.
TEST_F(ZT_ServerTest, TransportHooksRouteRemoteConnectionsAndRewriteTheSessionBlock)
{
    // The fixture's network was started for a single machine, so it is replaced here by one with
    // room for a second. The fixture's teardown then shuts this one down.
    Tolva_Network::Shutdown();
    // Two machines need the external network, and so the link up.
    Tolva_NetLinkManagerTestAccess::SetStatus(TOLVA_NETLINK_STATUS_CONNECTED);
    Tolva_NetLinkManager::SetLevel(1);
    Tolva_Network::Initialise(true, true, &ZT_Server::MessageHandler, &ZT_Client::MessageHandler, 1, 8, 4, "host");
    // The link is needed only while the network starts, so the forced status and level are put
    // back at once and do not leak into other tests.
    Tolva_NetLinkManagerTestAccess::SetStatus(TOLVA_NETLINK_STATUS_DISCONNECTED);
    Tolva_NetLinkManager::SetLevel(0);
    // The host's machine is 0 and holds its local player.
    ASSERT_EQ(0, Tolva_Network::GetMachineForPlayer(1000, false));
    int const iRemote = Tolva_Network::AddMachineToGame(1);
    ASSERT_EQ(1, iRemote);
    // The player must be tied to the remote machine before its connection is processed, since the
    // hook tells local from remote by the machine a player is on.
    Tolva_Network::AddPlayerToMachine(2001, static_cast<unsigned int>(iRemote));
    // 1000 is on the host's own machine, so its connection must leave the list of initialising
    // clients empty.
    Tolva_NetTransport_System::Project_ProcessConnection(0, 0, 1000, nullptr);
    EXPECT_TRUE(ZT_Server::GetClientsInitialising().empty());
    Tolva_NetTransport_System::Project_ProcessConnection(0, 0, 2001, nullptr);
    ASSERT_EQ(1u, ZT_Server::GetClientsInitialising().size());
    EXPECT_EQ(2001u, ZT_Server::GetClientsInitialising()[0].m_uGuid);

    Tolva_NetTransport& rxTransport = Tolva_NetTransport_System::Engine();
    Tolva_NetTransport_System::Project_RefreshSessionData();
    unsigned char* pucBlock = const_cast<unsigned char*>(rxTransport.GetSessionData());
    ASSERT_NE(nullptr, pucBlock);
    // The block is overwritten with a pattern so that the next refresh has something to repair.
    // Without this, a refresh that did nothing would pass the check on the mark.
    std::memset(pucBlock, 0xAB, ZT_NetworkSession::kuBytes);
    Tolva_NetTransport_System::Project_RefreshSessionData();
    // The address must stay the same, because the transport holds this pointer and a second block
    // would leave it with the old one.
    EXPECT_EQ(pucBlock, rxTransport.GetSessionData());
    unsigned int uMark = 0;
    std::memcpy(&uMark, pucBlock, 4);
    EXPECT_EQ(ZT_NetworkSession::kuValid, uMark);
}
} // namespace zt_server_test
