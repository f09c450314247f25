// The server's designer messages for the players' actors and infos, the GUI
// movie, the round end, the AI's knowledge and the long-shot distance,
// against a recording fake of its neighbours.
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Server.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Tests/Tolva/Independent/Interface/Tolva_CommandConsole_TestSupport.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <string>
#include <vector>

namespace zt_server_designer_test
{
// Plays a game of three players, 2001 to 2003, on machines 0 to 2. Forwards are kept as structures
// and other actions as lines of text, so one list shows both what was called and in which order.
class FakeDesignerNeighbours : public ZT_Server_Neighbours
{
public:
    // The message id is not kept, because the tests compare the forwards of one delivered message
    // at a time.
    struct Forwarded
    {
        unsigned int uTarget, uGuid;
        bool bDirect;
        bool operator==(Forwarded const&) const = default;
    };
    std::vector<unsigned int> m_auInfos = {2001, 2002, 2003};
    std::map<unsigned int, unsigned int> m_xActors = {{2001, 3001}, {2003, 3003}}; // 2002 has no actor
    // Also decides who has a player info at all: a guid that is not a key here, like 4100 or 5555,
    // is no player.
    std::map<unsigned int, short> m_xMachines = {{2001, 0}, {2002, 1}, {2003, 2}};
    std::map<unsigned int, PauseFlags> m_xPause;
    std::vector<Forwarded> m_axForwarded;
    std::vector<std::string> m_axCalls;

    bool IsServer() const override { return true; }
    bool HasPlayerInfo(unsigned int uGuid) const override { return m_xMachines.count(uGuid) != 0; }
    // A player is on the sender's machine only if its entry matches the message's sFromMachine. An
    // unknown guid is on nobody's machine.
    bool IsPlayerOnSendersMachine(Tolva_Message const& rxMessage, unsigned int uGuid) const override
    {
        auto const xIt = m_xMachines.find(uGuid);
        return xIt != m_xMachines.end() && xIt->second == rxMessage.sFromMachine;
    }
    void GetPlayerInfoGuids(std::vector<unsigned int>& rauGuids) const override { rauGuids = m_auInfos; }
    // Player 2002 takes the false branch, so messages meant for actors must skip that player and
    // go on to 2003.
    bool GetControlledActorGuid(unsigned int uGuid, unsigned int& ruActor) const override
    {
        auto const xIt = m_xActors.find(uGuid);
        if (xIt == m_xActors.end())
            return false;
        ruActor = xIt->second;
        return true;
    }
    void Forward(Tolva_Message const&, unsigned int uTarget, unsigned int uGuid, bool bDirect) override
    {
        m_axForwarded.push_back({uTarget, uGuid, bDirect});
    }
    // Succeeds for any guid; a player without stored flags simply reads as not paused. Flags
    // written by SetPauseFlags come back here on the next read.
    bool GetPauseFlags(unsigned int uGuid, PauseFlags& rxFlags) const override
    {
        auto const xIt = m_xPause.find(uGuid);
        rxFlags = xIt == m_xPause.end() ? PauseFlags() : xIt->second;
        return true;
    }
    void SetPauseFlags(unsigned int uGuid, PauseFlags const& rxFlags) override { m_xPause[uGuid] = rxFlags; }
    void StartGUIMovie(unsigned int uGuid, unsigned int uMovie) override { Call("movie", uGuid, uMovie); }
    // The distance is cut to a whole number so that the line can be compared as text.
    void SetLongShot(unsigned int uGuid, float fDistance, unsigned int uRank) override
    {
        Call("longshot", uGuid, static_cast<unsigned int>(fDistance), uRank);
    }
    void CleanUpForRoundEnd() override { Call("cleanup"); }
    bool SetKnowledgeDeescalationPrevented(unsigned int uActor, bool bPrevented) override
    {
        Call(bPrevented ? "prevent" : "allow", uActor);
        return true;
    }
    void ReevaluateNumberOfEnemies() override { Call("enemies"); }
    // Only the middle coordinate is logged. The tests give each impact a different one (7, 8, 9),
    // which is enough to tell the calls apart.
    void RegisterAISound(unsigned int uSource, float const (&afPosition)[3], unsigned int uKind) override
    {
        Call("sound", uSource, static_cast<unsigned int>(afPosition[1]), uKind);
    }
    void RegisterImpactVisualEvent(unsigned int uSource, float const (&afPosition)[3]) override
    {
        Call("visual", uSource, static_cast<unsigned int>(afPosition[1]));
    }

private:
    // Arguments not given are written as 0, so each line has a name and three numbers, for example
    // "cleanup 0 0 0".
    void Call(char const* szName, unsigned int uA = 0, unsigned int uB = 0, unsigned int uC = 0)
    {
        m_axCalls.push_back(std::string(szName) + " " + std::to_string(uA) + " " + std::to_string(uB) + " " + std::to_string(uC));
    }
};

// Built on the console's fixture because a refused message is recognised by the line it leaves in
// the console's store.
class ZT_ServerDesignerTest : public Tolva_CommandConsole_TestSupport::Fixture
{
protected:
    void SetUp() override
    {
        // The base is set up before the fake goes in, and TearDown undoes the two in the opposite
        // order.
        Fixture::SetUp();
        ZT_Server_Neighbours::Install(&m_xN);
    }
    void TearDown() override
    {
        ZT_Server_Neighbours::Install(nullptr);
        Fixture::TearDown();
    }
    // Sends one message through the server's real handler and returns its answer. By default it
    // speaks for player 2001 from machine 0, which is where that player is, so a test names guid
    // and machine only to change that.
    bool Deliver(unsigned short usID, std::vector<unsigned char> axPayload, unsigned int uGuid = 2001, short sMachine = 0)
    {
        // Kept in a member so that the bytes pData points to outlive the call.
        m_axPayload = std::move(axPayload);
        Tolva_Message xMessage;
        xMessage.usMsgID = usID;
        xMessage.uEntityGuid = uGuid;
        xMessage.sFromMachine = sMachine;
        xMessage.pData = m_axPayload.empty() ? nullptr : m_axPayload.data();
        xMessage.uDataSize = static_cast<unsigned int>(m_axPayload.size());
        return ZT_Server::MessageHandler(&xMessage);
    }
    // Lays the floats out as raw bytes and adds a 4-byte number if one is given. All bits set
    // means no tail, so that value can't be sent as one. Three floats and a tail make the 16 bytes
    // of an impact message.
    static std::vector<unsigned char> Floats(std::vector<float> const& afValues, unsigned int uTail = ~0u)
    {
        std::vector<unsigned char> axBytes(afValues.size() * 4);
        std::memcpy(axBytes.data(), afValues.data(), axBytes.size());
        if (uTail != ~0u)
            axBytes.insert(axBytes.end(), reinterpret_cast<unsigned char const*>(&uTail),
                           reinterpret_cast<unsigned char const*>(&uTail) + 4);
        return axBytes;
    }
    // A force state payload of 16 zero bytes in which a single byte chooses between all players
    // and their actors.
    static std::vector<unsigned char> ForceState(bool bToActors)
    {
        std::vector<unsigned char> axBytes(16, 0);
        axBytes[ZT_Server::kuForceStateToActorsByte] = bToActors ? 1 : 0;
        return axBytes;
    }
    FakeDesignerNeighbours m_xN;
    std::vector<unsigned char> m_axPayload;
};

using Forwarded = FakeDesignerNeighbours::Forwarded;

TEST_F(ZT_ServerDesignerTest, DesignerMessagesGoToTheirTargets)
{
    // kuKeep is the guid expected with the round end and the player info messages. The forced
    // state to all players expects 0 instead.
    constexpr unsigned int kuAll = TOLVA_MSGTARGET_ALL_PLAYERS, kuClients = TOLVA_MSGTARGET_ALL_CLIENTS, kuKeep = 999;
    struct Case
    {
        unsigned short usID;
        std::vector<unsigned char> axPayload;
        std::vector<Forwarded> axExpected;
    };
    // A forced state goes either to all players in one direct message or to the actors 3001 and
    // 3003 one by one. The player info messages go to all three infos, 2002 included, since they
    // need no actor.
    Case const axCases[] = {
        {ZT_Server::kusMsgForceState, ForceState(false), {{kuAll, 0, true}}},
        // Each player's actor, carrying the player info's guid; 2002 drives none.
        {ZT_Server::kusMsgForceState, ForceState(true), {{3001, 2001, true}, {3003, 2003, true}}},
        {ZT_Server::kusMsgRoundEnd, {1}, {{kuClients, kuKeep, false}}},
        {ZT_Server::kusMsgToPlayerInfosA, {}, {{2001, kuKeep, false}, {2002, kuKeep, false}, {2003, kuKeep, false}}},
        {ZT_Server::kusMsgToPlayerInfosB, {}, {{2001, kuKeep, false}, {2002, kuKeep, false}, {2003, kuKeep, false}}},
    };
    for (Case const& rxCase : axCases)
    {
        // Only the forwards are cleared per row. The calls pile up over the whole loop, so the
        // check after it also proves that no message but the round end made one.
        m_xN.m_axForwarded.clear();
        EXPECT_TRUE(Deliver(rxCase.usID, rxCase.axPayload)) << rxCase.usID;
        EXPECT_EQ(rxCase.axExpected, m_xN.m_axForwarded) << std::hex << rxCase.usID;
    }
    // The round end cleans the level up before it is passed on.
    EXPECT_EQ(std::vector<std::string>{"cleanup 0 0 0"}, m_xN.m_axCalls);
}

TEST_F(ZT_ServerDesignerTest, KnowledgeAndEnemyMessagesReachThePlayersActors)
{
    EXPECT_TRUE(Deliver(ZT_Server::kusMsgPreventDeescalation, {}));
    EXPECT_TRUE(Deliver(ZT_Server::kusMsgAllowDeescalation, {}));
    EXPECT_TRUE(Deliver(ZT_Server::kusMsgReevaluateEnemies, {}));
    // Each knowledge message yields one call per actor in the order of the player infos, and 2002
    // has no actor to reach. The enemy count is asked for once, not per player.
    std::vector<std::string> const axExpected = {"prevent 3001 0 0", "prevent 3003 0 0", "allow 3001 0 0", "allow 3003 0 0",
                                                 "enemies 0 0 0"};
    EXPECT_EQ(axExpected, m_xN.m_axCalls);
}

TEST_F(ZT_ServerDesignerTest, BulletImpactKnowledgeIsASoundAndASightOfTheSpot)
{
    // The source 4100 is no player and the message comes from machine 0; it is accepted and the
    // guid is passed on unchanged as the source.
    EXPECT_TRUE(Deliver(ZT_Server::kusMsgImpactKnowledge, Floats({1.0f, 7.0f, 3.0f}, ZT_Server::kuImpactKindBullet), 4100));
    EXPECT_TRUE(Deliver(ZT_Server::kusMsgImpactKnowledge, Floats({1.0f, 8.0f, 3.0f}, 5), 4100));
    // Another machine may report its own player's shots.
    EXPECT_TRUE(Deliver(ZT_Server::kusMsgImpactKnowledge, Floats({0.0f, 9.0f, 0.0f}, 2), 2002, 1));
    // Each impact gives a sound and then a sight of the same spot. Kind 5 falls to the other
    // sound, while kind 2 counts as a bullet.
    std::vector<std::string> const axExpected = {
        "sound 4100 7 " + std::to_string(ZT_Server::kuSoundImpactBullet), "visual 4100 7 0",
        "sound 4100 8 " + std::to_string(ZT_Server::kuSoundImpactOther),  "visual 4100 8 0",
        "sound 2002 9 " + std::to_string(ZT_Server::kuSoundImpactBullet), "visual 2002 9 0"};
    EXPECT_EQ(axExpected, m_xN.m_axCalls);
}

TEST_F(ZT_ServerDesignerTest, LongShotDistanceGoesToTheSendersPlayerInfoWithItsRank)
{
    EXPECT_TRUE(Deliver(ZT_Server::kusMsgLongShotDistance, Floats({250.0f}), 2002, 1));
    EXPECT_TRUE(Deliver(ZT_Server::kusMsgLongShotDistance, Floats({-5.0f}), 2001)); // held to 0
    // Consumed like the others but without a call, so three messages leave only two lines below.
    EXPECT_TRUE(Deliver(ZT_Server::kusMsgLongShotDistance, Floats({100.0f}), 5555)); // no player info
    // The ranks are taken from ZT_Player, so the test stays right if the rank limits change. For
    // the message with -5 the rank is that of 0, the value after it was held.
    std::vector<std::string> const axExpected = {"longshot 2002 250 " + std::to_string(ZT_Player::GetLongShotRank(250.0f)),
                                                 "longshot 2001 0 " + std::to_string(ZT_Player::GetLongShotRank(0.0f))};
    EXPECT_EQ(axExpected, m_xN.m_axCalls);
}

TEST_F(ZT_ServerDesignerTest, AGUIMoviePausesEveryPlayerUnlessOneIsPaused)
{
    // The bytes are the movie's number with the lowest first: 0x11223344, which is 287454020 in
    // the line checked below.
    EXPECT_TRUE(Deliver(ZT_Server::kusMsgPlayGUIFMV, {0x44, 0x33, 0x22, 0x11}));
    // The third entry is read next, so a shorter list has to end the test here.
    ASSERT_EQ(3u, m_xN.m_axCalls.size());
    EXPECT_EQ("movie 2003 287454020 0", m_xN.m_axCalls[2]);
    for (unsigned int const uGuid : m_xN.m_auInfos)
    {
        EXPECT_TRUE(m_xN.m_xPause[uGuid].bPaused);
        EXPECT_TRUE(m_xN.m_xPause[uGuid].bGUIMovie);
        EXPECT_FALSE(m_xN.m_xPause[uGuid].bUnpauseRequested);
    }
    m_xN.m_axCalls.clear();
    // The first movie left all three players paused. Their flags are dropped so that 2002 is the
    // only one paused in the second half.
    m_xN.m_xPause.clear();
    m_xN.m_xPause[2002].bPaused = true;
    EXPECT_TRUE(Deliver(ZT_Server::kusMsgPlayGUIFMV, {1, 0, 0, 0}));
    EXPECT_TRUE(m_xN.m_axCalls.empty());
    // The other players must not have been touched either: the check for a paused player covers
    // everyone before the first one is changed.
    EXPECT_FALSE(m_xN.m_xPause[2001].bPaused);
}

TEST_F(ZT_ServerDesignerTest, DamagedOrForeignPayloadsAreRefusedAndConsumed)
{
    float const fNaN = std::numeric_limits<float>::quiet_NaN(), fInf = std::numeric_limits<float>::infinity();
    // A payload together with who it speaks for and which machine sent it, since a message can be
    // refused for its bytes or for its sender.
    struct Case
    {
        unsigned short usID;
        std::vector<unsigned char> axPayload;
        unsigned int uGuid;
        short sMachine;
    };
    // The short ones have 12 bytes for 16, 3 for 4 and 15 for 16. A value that is not finite is
    // refused in the first as well as in the last coordinate. In the last row the distance itself
    // is fine, but player 2001 is on machine 0 and the message comes from machine 1.
    Case const axCases[] = {
        {ZT_Server::kusMsgForceState, std::vector<unsigned char>(12, 1), 2001, 0},
        {ZT_Server::kusMsgPlayGUIFMV, {1, 2, 3}, 2001, 0},
        {ZT_Server::kusMsgImpactKnowledge, std::vector<unsigned char>(15, 0), 2001, 0},
        {ZT_Server::kusMsgImpactKnowledge, Floats({fNaN, 0.0f, 0.0f}, 2), 2001, 0},
        {ZT_Server::kusMsgImpactKnowledge, Floats({0.0f, 0.0f, fInf}, 2), 2001, 0},
        {ZT_Server::kusMsgImpactKnowledge, Floats({0.0f, 0.0f, 0.0f}, 2), 2003, 1}, // machine 1 speaks for 2003
        {ZT_Server::kusMsgLongShotDistance, {0, 0, 0x80}, 2001, 0},
        {ZT_Server::kusMsgLongShotDistance, Floats({fNaN}), 2001, 0},
        {ZT_Server::kusMsgLongShotDistance, Floats({fInf}), 2001, 0},
        {ZT_Server::kusMsgLongShotDistance, Floats({300.0f}), 2001, 1},
    };
    for (Case const& rxCase : axCases)
    {
        // Emptied for each row, so the line found below was written for this message and not for
        // one before it.
        Tolva_CommandConsole_TestSupport::ClearStore();
        // True means that the message was dealt with, not that it was accepted; the stored line is
        // what shows the refusal.
        EXPECT_TRUE(Deliver(rxCase.usID, rxCase.axPayload, rxCase.uGuid, rxCase.sMachine)) << std::hex << rxCase.usID;
        EXPECT_TRUE(Tolva_CommandConsole_TestSupport::StoredLinesContain("refused")) << std::hex << rxCase.usID;
    }
    // Checked once after all rows, since neither list is cleared in between: a single refused
    // message that had an effect would leave an entry.
    EXPECT_TRUE(m_xN.m_axCalls.empty());
    EXPECT_TRUE(m_xN.m_axForwarded.empty());
}
} // namespace zt_server_designer_test
