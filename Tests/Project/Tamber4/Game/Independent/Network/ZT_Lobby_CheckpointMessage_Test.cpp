// The continue-from-checkpoint message over the engine lobby's real loopback
// stream connections, with the game's own neighbours: a hosting lobby's save
// pages send it to its members, and a member's lobby hands what its host
// sent to the game, which continues from that checkpoint. One lobby system
// runs per process, so each side meets a scripted peer connection. Every
// wait polls the sockets until a state is reached, bounded by rounds.
#include "Project/Tamber4/Game/Independent/Core/ZT_Game.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/LoadAndSave/ZT_SaveGame.h"
#include "Project/Tamber4/Game/Independent/Network/ZT_Lobby_System.h"
#include "Tests/Support/Tolva_TestLobbyBackend.h"
#include "Tests/Support/Tolva_TestLoopbackUtilities.h"
#include "Tests/Tolva/Independent/Network/Tolva_NetLinkManagerTestAccess.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Online/Tolva_Lobby_System.h"
#include "Tolva/Independent/Network/Stream/Tolva_ReliableSocket_Client_TCP.h"
#include "Tolva/Independent/Network/Stream/Tolva_ReliableSocket_Listener_TCP.h"
#include "Tolva/Independent/Network/Tolva_NetLinkManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace zt_lobby_checkpoint_message_test
{
// RunUntil hands the lobby 0.01 seconds a round, so a wait that never succeeds gives up after
// 20000 rounds, 200 seconds of lobby time, and fails its test instead of hanging it.
constexpr unsigned int kuRounds = 20000;

// What the scripted peer has received, in arrival order. The two vectors run in parallel: entry n
// of one belongs to entry n of the other, so they must grow together.
struct Wire
{
    std::vector<unsigned short> ausTypes;
    std::vector<std::string> axBodies;
    bool Has(unsigned short usType) const { return std::find(ausTypes.begin(), ausTypes.end(), usType) != ausTypes.end(); }
    // Gives the first body of that type. Has must be true for the type beforehand: without a match
    // the index equals the size and reads past the end. The reference dies when another message
    // makes axBodies grow, so don't poll while holding it.
    std::string const& Body(unsigned short usType) const
    {
        return axBodies[static_cast<size_t>(std::find(ausTypes.begin(), ausTypes.end(), usType) - ausTypes.begin())];
    }
};
void OnPeerMessage(Tolva_ReliableConnectionID, unsigned short usType, unsigned short usSize, void const* pBody, void* pUser)
{
    Wire& rxWire = *static_cast<Wire*>(pUser);
    rxWire.ausTypes.push_back(usType);
    // The size is passed explicitly so that zero bytes inside the body are kept, which lets a test
    // check the full length of a padded name.
    rxWire.axBodies.emplace_back(static_cast<char const*>(pBody), usSize);
}
int AcceptEveryone(Tolva_ReliableConnectionID, unsigned int, void const*, void*) { return 0; }

// Joins the lobby its test names: the scripted host on loopback.
class JoiningBackend : public Tolva_TestLobbyBackend
{
public:
    // Ignores the list entry and points each join at this machine. m_usHostPort must hold the
    // listener's port before the join starts, as it is read here.
    bool PrepareJoining(Tolva_Lobby_ListEntry const&, unsigned int& ruAddress, unsigned short& rusPort, int&) override
    {
        ruAddress = Tolva_TestLoopbackSocket::kuLoopback;
        rusPort = m_usHostPort;
        return true;
    }
    unsigned short m_usHostPort = 0;
};

class ZT_LobbyCheckpointMessageTest : public ::testing::Test
{
protected:
    // The resets come before the initialisation because these systems are static and would carry
    // state over from an earlier test. The link is forced to connected before the lobbies start.
    // If the last assertion fails, the test body is skipped but TearDown still runs.
    void SetUp() override
    {
        Tolva_CommandConsole::EarlyInitialise();
        Tolva_Lobby_System::Test_Reset();
        ZT_Lobby_System::Test_Reset();
        ZT_Settings::Test_Reset();
        ZT_SaveGame::Test_Reset();
        ZT_Game::Test_Reset();
        Tolva_NetLinkManager::Test_Reset();
        Tolva_NetLinkManager::SetLevel(1);
        Tolva_NetLinkManagerTestAccess::SetStatus(TOLVA_NETLINK_STATUS_CONNECTED);
        Tolva_Lobby_System::Initialise();
        // The port picked is not known in advance, so the hosting test reads it back with
        // GetBoundTCPPort before it connects.
        Tolva_Lobby_System::SetListenPort(0);   // a free port
        ASSERT_TRUE(ZT_Lobby_System::Initialise());
    }
    // Resets the game's lobby layer before the engine lobby beneath it, then deletes the scripted
    // ends. A test makes at most one of the two; deleting the one still null does nothing.
    void TearDown() override
    {
        ZT_Lobby_System::Test_Reset();
        Tolva_Lobby_System::Test_Reset();
        delete m_pxPeer;
        delete m_pxScriptedHost;
        ZT_Game::Test_Reset();
        ZT_SaveGame::Test_Reset();
        ZT_Settings::Test_Reset();
        Tolva_NetLinkManager::Test_Reset();
        Tolva_CommandConsole::Shutdown();
    }
    // Tests the condition before each round, so a state already reached costs no tick, and once
    // more after the last round, so a state reached by that round still counts. The lobby and
    // whichever scripted end exists are pumped in turn on one thread, since neither side moves
    // unless it is updated.
    bool RunUntil(std::function<bool()> const& fnDone)
    {
        for (unsigned int u = 0; u < kuRounds; ++u)
        {
            if (fnDone())
                return true;
            Tolva_Lobby_System::Tick(0.01f);
            if (m_pxPeer)
                m_pxPeer->Update();
            if (m_pxScriptedHost)
                m_pxScriptedHost->Update();
        }
        return fnDone();
    }

    Tolva_TestLoopbackUtilities m_xUtilities;
    JoiningBackend m_xBackend;
    Tolva_ReliableSocket_Client_TCP* m_pxPeer = nullptr;
    Tolva_ReliableSocket_Listener_TCP* m_pxScriptedHost = nullptr;
    Wire m_xWire;
};

TEST_F(ZT_LobbyCheckpointMessageTest, AHostingLobbysSavePagesSendTheCheckpointToItsMembers)
{
    Tolva_Lobby_System::CreateLobby(4, 0, 2, false, nullptr);
    ASSERT_TRUE(RunUntil([] { return Tolva_Lobby_System::GetState() == TOLVA_LOBBY_STATE_PREGAME; }));
    // The address of m_xWire is the user pointer that OnPeerMessage casts back to a Wire, so the
    // type passed here and the cast there must stay the same.
    m_pxPeer = new Tolva_ReliableSocket_Client_TCP(&OnPeerMessage, nullptr, nullptr, &m_xWire);
    Tolva_Lobby_ConnectData xData;
    xData.aucPlayerID[0] = 9;
    xData.awcName[0] = L'P';
    Tolva_Lobby_PasswordBlock::Write(nullptr, xData.aucPassword);
    unsigned short usPort = Tolva_Lobby_System::GetBoundTCPPort();
    ASSERT_TRUE(m_pxPeer->Connect(Tolva_TestLoopbackSocket::kuLoopback, usPort, &xData, sizeof xData));
    ASSERT_TRUE(RunUntil([&] { return m_xWire.Has(0); }));   // the lobby data: the peer is a member

    // The peer must already be a member, hence the wait above. Of the whole text just the part
    // after the dot is expected to travel: "Envs\Levels\m01.cp_0003" arrives as "cp_0003", in a
    // body of fixed size.
    ZT_SaveGame::SendContinueFromCheckpointMessage("Envs\\Levels\\m01.cp_0003");
    ASSERT_TRUE(RunUntil([&] { return m_xWire.Has(ZT_Lobby_System::kuMsgContinueFromCheckpoint); }));
    std::string const& rszBody = m_xWire.Body(ZT_Lobby_System::kuMsgContinueFromCheckpoint);
    ASSERT_EQ(rszBody.size(), ZT_Lobby_System::kuCheckpointNameBytes);
    // Going through c_str cuts the text at its first zero byte; comparing the whole body would
    // also compare the padding.
    EXPECT_EQ(std::string(rszBody.c_str()), "cp_0003");
    // The host itself does not continue: only its members are told.
    EXPECT_FALSE(ZT_Game::IsContinueFromCheckPoint());
}

TEST_F(ZT_LobbyCheckpointMessageTest, AMembersLobbyContinuesFromTheCheckpointItsHostSent)
{
    m_pxScriptedHost = new Tolva_ReliableSocket_Listener_TCP(nullptr, &AcceptEveryone, nullptr, nullptr);
    ASSERT_TRUE(m_pxScriptedHost->Listen(Tolva_TestLoopbackSocket::kuLoopback, 0));
    // The listener has to be listening before its port can be read, and the port has to be stored
    // before the join asks the backend for it.
    m_xBackend.m_usHostPort = m_pxScriptedHost->GetListenPort();
    Tolva_Lobby_ListEntry xEntry;
    xEntry.uMaxPlayers = 4;
    Tolva_Lobby_System::JoinLobbyInternal(xEntry);
    ASSERT_TRUE(RunUntil([&] { return m_pxScriptedHost->GetNumConnections() == 1; }));
    ASSERT_FALSE(Tolva_Lobby_System::IsHost());

    // A damaged name (no terminator in its 14 bytes, a folder in it) is refused.
    struct Case
    {
        std::string szBody;
        bool bTaken;
    };
    // The length 14 is given because a string built from the bare literal would stop at the first
    // zero: the last case would then be 7 bytes instead of 7 letters and 7 zeros. The first case
    // fills all 14 bytes with characters.
    Case const axCases[] = {
        {std::string("cp_00030000000", 14), false},
        {std::string("..\\cp_0003\0\0\0\0", 14), false},
        {std::string("cp_0003\0\0\0\0\0\0\0", 14), true},
    };
    for (Case const& rxCase : axCases)
    {
        // Both values are put back for each case, so that a refused message shows as "before" and
        // false, whatever the previous case left.
        ZT_Game::SetContinueFromCheckPoint(false);
        ZT_Game::SetEntityDataExtension(Tolva_String("before"));
        ASSERT_TRUE(m_pxScriptedHost->SendMessageToAll(ZT_Lobby_System::kuMsgContinueFromCheckpoint,
                                                       static_cast<unsigned int>(rxCase.szBody.size()), rxCase.szBody.data()));
        // A match start time after it marks the end of what the member read.
        float const fStart = 12.5f;
        // Without this the 12.5 left by the previous case would end the wait at once, before the
        // new messages were read. The stream keeps order, so once the time arrives the checkpoint
        // message ahead of it has been dealt with. 12.5 is exact in binary, which makes the
        // equality test sound.
        ZT_Lobby_System::SetMatchStartTime(0.0f);
        ASSERT_TRUE(m_pxScriptedHost->SendMessageToAll(ZT_Lobby_System::kuMsgMatchStartTime, sizeof fStart, &fStart));
        ASSERT_TRUE(RunUntil([&] { return ZT_Lobby_System::GetMatchStartTime() == fStart; })) << rxCase.szBody.c_str();
        EXPECT_EQ(ZT_Game::IsContinueFromCheckPoint(), rxCase.bTaken) << rxCase.szBody.c_str();
        EXPECT_EQ(std::string(ZT_Game::GetEntityDataExtension()), rxCase.bTaken ? "cp_0003" : "before")
            << rxCase.szBody.c_str();
    }
}
} // namespace zt_lobby_checkpoint_message_test
