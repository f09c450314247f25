// The server's delivery hook (the interaction user's target 500, installed
// as the entity system's hook) and its restart and rotate notices through the
// lobby, against a recording fake of its neighbours.
#include "Project/Tamber4/Game/Independent/HUD/ZT_Message_Tag_Complete.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Client.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Server.h"
#include "Tolva/Independent/Entity/Tolva_Entity_System.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <map>
#include <vector>

namespace zt_server_delivery_test
{
// Stands in for the rest of the game around the server: questions are answered from flags and maps
// a test can set, and actions are written to lists it can compare. Nothing here reaches real
// players, entities or a lobby.
class FakeNeighbours final : public ZT_Server_Neighbours
{
public:
    bool IsServer() const override { return m_bServer; }
    unsigned int GetLocalPlayerGuid() const override { return 1000; }
    // Only player 1000 has a slot, slot 0. The output is written even when the answer is false.
    bool GetPlayerSlot(unsigned int uGuid, unsigned int& ruSlot) const override
    {
        ruSlot = 0;
        return uGuid == 1000;
    }
    // Takes ownership: the id is noted first and the message is then destroyed, so only the id can
    // be checked afterwards. Forward gets a reference and leaves the message alone.
    void Send(Tolva_Message* pxMessage) override
    {
        m_ausSent.push_back(pxMessage->usMsgID);
        Tolva_Network::DestroyMessage(pxMessage);
    }
    void Forward(Tolva_Message const& rxMessage, unsigned int uTarget, unsigned int uGuid, bool bDirect) override
    {
        m_axForwarded.push_back({rxMessage.usMsgID, uTarget, uGuid, bDirect});
    }
    // Leaves the output untouched when the trigger is not in the map, so a caller must go by the
    // returned value.
    bool GetInteractionTriggerUser(unsigned int uTriggerGuid, unsigned int& ruUser) const override
    {
        auto const xIt = m_xTriggerUsers.find(uTriggerGuid);
        if (xIt == m_xTriggerUsers.end())
            return false;
        ruUser = xIt->second;
        return true;
    }
    // 999 is the answer for an actor that no player drives, and the same number marks a trigger
    // without a user in the fixture.
    unsigned int GetActorPlayerGuid(unsigned int uActor) const override
    {
        auto const xIt = m_xActorPlayers.find(uActor);
        return xIt == m_xActorPlayers.end() ? 999u : xIt->second;
    }
    void AwardExperience(unsigned int uPlayer, int iXP) override { m_axAwards.push_back({uPlayer, iXP}); }
    // Tells two kinds of false apart. An entity missing from the map is not recorded at all, while
    // one that is present but answers false, like 51, is recorded as having been asked.
    bool DeliverToServerEntity(unsigned int uGuid, Tolva_Message const& rxMessage) override
    {
        if (!m_xEntityAnswers.count(uGuid))
            return false;
        m_axDelivered.push_back({uGuid, rxMessage.usMsgID});
        return m_xEntityAnswers.at(uGuid);
    }
    bool IsSinglePlayer() const override { return m_bSinglePlayer; }
    bool IsCampaignCoopWithClient() const override { return m_bCoopWithClient; }
    bool IsPausableCoop() const override { return m_bPausable; }
    bool HasLobby() const override { return m_bLobby; }
    bool IsContinuingFromCheckpoint() const override { return true; }
    // Four different bytes, so that the lobby payload shows in which order they were written.
    unsigned int GetBaseMissionHash() const override { return 0xA1B2C3D4u; }
    void SendLobbyProjectMessage(unsigned int uID, void const* pData, unsigned int uSize) override
    {
        std::vector<unsigned char> aucPayload;
        // The bytes are copied because the pointer belongs to the caller. A null pointer gives an
        // empty payload, which is how a notice without data is recognised.
        if (pData)
            aucPayload.assign(static_cast<unsigned char const*>(pData), static_cast<unsigned char const*>(pData) + uSize);
        m_axLobby.push_back({uID, aucPayload});
    }

    // The message is ignored: 1000 counts as the sender's own player in every test, and any other
    // guid as somebody else's.
    bool IsPlayerOnSendersMachine(Tolva_Message const&, unsigned int uGuid) const override { return uGuid == 1000; }
    void RecordFirstTag(unsigned int uPlayer, unsigned int uEnemy) override { m_axTags.push_back({uPlayer, static_cast<int>(uEnemy)}); }

    struct Forwarded
    {
        unsigned short usID;
        unsigned int uTarget, uGuid;
        bool bDirect;
        bool operator==(Forwarded const&) const = default;
    };
    // Shared by three lists: player and experience, entity and message id, player and tagged
    // enemy. The enemy's guid is cast to int to fit the second member.
    struct Pair
    {
        unsigned int uFirst;
        int iSecond;
        bool operator==(Pair const&) const = default;
    };
    struct Lobby
    {
        unsigned int uID;
        std::vector<unsigned char> aucPayload;
    };
    // The defaults describe a server in plain multiplayer with a lobby; tests that need another
    // mode set the flags themselves.
    bool m_bServer = true, m_bSinglePlayer = false, m_bCoopWithClient = false, m_bPausable = false, m_bLobby = true;
    std::map<unsigned int, unsigned int> m_xTriggerUsers, m_xActorPlayers;
    // A key means that the entity exists, and its value is what it answers when a message is
    // delivered to it.
    std::map<unsigned int, bool> m_xEntityAnswers;
    std::vector<unsigned short> m_ausSent;
    std::vector<Forwarded> m_axForwarded;
    std::vector<Pair> m_axAwards, m_axDelivered, m_axTags;
    std::vector<Lobby> m_axLobby;
};

// Starts the network with the real server and client handlers but puts the fake behind the server,
// so tests see what the server decides without a running game.
class ZT_ServerDeliveryTest : public testing::Test
{
protected:
    void SetUp() override
    {
        Tolva_Network::Initialise(false, true, &ZT_Server::MessageHandler, &ZT_Client::MessageHandler, 1, 1, 1, nullptr);
        ZT_Server::Test_Reset();
        ZT_Server_Neighbours::Install(&m_xN);
        // The hook is a static of the entity system. Clearing it here makes sure that a test finds
        // it set only if it installed it itself.
        Tolva_Entity_System::s_pfnProjectDeliverMessageToServerEntity = nullptr;
        // Trigger 40 used by the player's actor 41, trigger 50 by the AI 51,
        // trigger 60 by nobody (999), trigger 70 by an entity that is gone.
        m_xN.m_xTriggerUsers = {{40, 41}, {50, 51}, {60, 999}, {70, 71}};
        // Actor 41 is the only one with a player behind it, so the AI's actor 51 yields 999 and
        // takes the ordinary delivery route.
        m_xN.m_xActorPlayers = {{41, 1000}};
        m_xN.m_xEntityAnswers = {{41, true}, {51, false}};
    }
    void TearDown() override
    {
        // Also run for tests that never installed the hook. It comes before the fake is removed,
        // so the hook is not left in place without the neighbours it relies on.
        ZT_Server::OnGameCoreShutdown();
        ZT_Server_Neighbours::Install(nullptr);
        ZT_Server::Test_Reset();
        Tolva_Network::Shutdown();
    }
    FakeNeighbours m_xN;
};

// The user of the trigger the message's guid names takes the message; a
// player's experience award is given and sent on to that player's machine.
TEST_F(ZT_ServerDeliveryTest, TheInteractionUsersTargetReachesTheTriggersUser)
{
    using Forwarded = FakeNeighbours::Forwarded;
    using Pair = FakeNeighbours::Pair;
    // One message sent to trigger uTrigger and the three lists it should leave behind; an empty
    // list means that the route was not taken.
    struct Case
    {
        char const* szWhat;
        unsigned int uTrigger;
        unsigned short usID;
        unsigned int uPayloadBytes;
        bool bHandled;
        std::vector<Pair> axAwards;
        std::vector<Forwarded> axForwarded;
        std::vector<Pair> axDelivered;
    };
    // The experience is the int in the first four bytes, and the other four stay zero.
    unsigned char aucAward[8] = {};
    int const iXP = 250;
    std::memcpy(aucAward, &iXP, sizeof iXP);
    // Trigger 40 leads to actor 41 and on to player 1000, who gets the 250 and whose machine is
    // sent the message directly. With only 2 bytes the award becomes 0, yet the message still
    // counts as handled and is still forwarded. Trigger 50 leads to 51, which has no player, so
    // the entity itself is asked and its false is passed back.
    Case const axCases[] = {
        {"a player's award", 40, ZT_Server::kusMsgAwardXP, 8, true, {{1000, 250}}, {{0x8046, TOLVA_MSGTARGET_PLAYER_CLIENT, 1000, true}}, {}},
        {"a cut award gives nothing", 40, ZT_Server::kusMsgAwardXP, 2, true, {{1000, 0}}, {{0x8046, TOLVA_MSGTARGET_PLAYER_CLIENT, 1000, true}}, {}},
        {"another message to the player's actor", 40, 0x8033, 0, true, {}, {}, {{41, 0x8033}}},
        {"an AI user's award is its own to handle", 50, ZT_Server::kusMsgAwardXP, 8, false, {}, {}, {{51, 0x8046}}},
        {"a trigger nobody uses", 60, ZT_Server::kusMsgAwardXP, 8, false, {}, {}, {}},
        {"a user that is gone", 70, 0x8033, 0, false, {}, {}, {}},
        {"no such trigger", 80, ZT_Server::kusMsgAwardXP, 8, false, {}, {}, {}},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szWhat);
        // The fake lives through all rows, so its lists are emptied for each one.
        m_xN.m_axAwards.clear();
        m_xN.m_axForwarded.clear();
        m_xN.m_axDelivered.clear();
        Tolva_Message xMessage;
        xMessage.usMsgID = rxCase.usID;
        xMessage.uTargetGuid = ZT_Server::kuTargetInteractionUser;
        xMessage.uEntityGuid = rxCase.uTrigger;
        // A message without payload carries a null pointer along with size 0.
        xMessage.pData = rxCase.uPayloadBytes ? aucAward : nullptr;
        xMessage.uDataSize = rxCase.uPayloadBytes;
        // The server's function is called straight, so this test doesn't depend on the hook being
        // installed.
        EXPECT_EQ(rxCase.bHandled, ZT_Server::DeliverMessageToServerEntity(&xMessage));
        EXPECT_EQ(rxCase.axAwards, m_xN.m_axAwards);
        EXPECT_EQ(rxCase.axForwarded, m_xN.m_axForwarded);
        EXPECT_EQ(rxCase.axDelivered, m_xN.m_axDelivered);
    }
}

// Installed at the game core's start, the engine's delivery to server
// entities asks the hook first: a slot target reaches the slot's client.
TEST_F(ZT_ServerDeliveryTest, TheGameCoreInstallsTheHookAsTheEntitySystemsAndTakesItBackAtShutdown)
{
    Tolva_Message xMessage;
    xMessage.usMsgID = 0x8033;
    xMessage.uTargetGuid = ZT_Server::kuTargetSlot0Player;
    // The same message goes in twice. Before the installation it must not reach Send, which shows
    // that the second result comes from the hook.
    Tolva_Entity_System::DeliverMessageToServerEntity(&xMessage);
    EXPECT_TRUE(m_xN.m_ausSent.empty()) << "not installed yet";

    ZT_Server::OnGameCoreInitialise();
    Tolva_Entity_System::DeliverMessageToServerEntity(&xMessage);
    // Slot 0 belongs to player 1000 in the fake, so the message is passed to Send, and exactly
    // once.
    EXPECT_EQ(m_xN.m_ausSent, std::vector<unsigned short>{0x8033});

    ZT_Server::OnGameCoreShutdown();
    EXPECT_EQ(Tolva_Entity_System::s_pfnProjectDeliverMessageToServerEntity, nullptr);
}

TEST_F(ZT_ServerDeliveryTest, RestartAndRotateNoticesGoThroughTheLobbyOnlyWhereOtherMachinesPlay)
{
    // The five flags feed the fake and bSent is the outcome for both notices, which follow the
    // same conditions.
    struct Case
    {
        char const* szWhat;
        bool bServer, bSinglePlayer, bCoopWithClient, bPausable, bLobby, bSent;
    } const axCases[] = {
        {"multiplayer with a lobby", true, false, false, false, true, true},
        {"single player", true, true, false, false, true, false},
        {"a pausable co-op", true, false, false, true, true, false},
        {"a co-op campaign with a client", true, true, true, true, true, true},
        {"no lobby", true, false, false, false, false, false},
        {"a client", false, false, false, false, true, false},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szWhat);
        m_xN.m_axLobby.clear();
        m_xN.m_bServer = rxCase.bServer;
        m_xN.m_bSinglePlayer = rxCase.bSinglePlayer;
        m_xN.m_bCoopWithClient = rxCase.bCoopWithClient;
        m_xN.m_bPausable = rxCase.bPausable;
        m_xN.m_bLobby = rxCase.bLobby;
        // Both notices are sent before anything is checked, so the lobby list must hold either
        // none or two, in this order.
        ZT_Server::SendRestartMessage();
        ZT_Server::SendTerminatedRotateMessage();
        if (!rxCase.bSent)
        {
            EXPECT_TRUE(m_xN.m_axLobby.empty());
            continue;
        }
        // Stops the test if the number is wrong, because the lines below index both entries.
        ASSERT_EQ(2u, m_xN.m_axLobby.size());
        EXPECT_EQ(ZT_Server::kuLobbyMsgRestart, m_xN.m_axLobby[0].uID);
        EXPECT_TRUE(m_xN.m_axLobby[0].aucPayload.empty());
        EXPECT_EQ(ZT_Server::kuLobbyMsgTerminatedRotate, m_xN.m_axLobby[1].uID);
        // Eight bytes: the number 1 in four bytes with the lowest first, then the mission hash
        // 0xA1B2C3D4 in the same order, which gives D4 C3 B2 A1.
        EXPECT_EQ(m_xN.m_axLobby[1].aucPayload, (std::vector<unsigned char>{1, 0, 0, 0, 0xD4, 0xC3, 0xB2, 0xA1}));
    }
}
// A player's first tag of an enemy is recorded for that player; a relayed
// copy, an environment tag, a tag that is not the player's own add, a claim
// on another player, a cut payload and one the relay refuses as damaged (a
// position that is not finite) record nothing.
TEST_F(ZT_ServerDeliveryTest, APlayersOwnAddTagIsRecordedAsItsFirstTagOfTheEnemy)
{
    using Pair = FakeNeighbours::Pair;
    using Tag = ZT_Message_Tag_Complete;
    // The position comes last with a default of 0, so only the row about a damaged position has to
    // name it.
    struct Case
    {
        char const* szWhat;
        unsigned int uOwner;
        unsigned char ucFlags;
        unsigned int uBytes;
        std::vector<Pair> axTags;
        float fPositionX = 0.0f;
    } const axCases[] = {
        {"the player's add", 1000, Tag::kucAdd | Tag::kucByPlayer, Tag::kuSize, {{1000, 3000}}},
        {"a shot's add", 1000, Tag::kucAdd | Tag::kucByPlayer | Tag::kucShot, Tag::kuSize, {{1000, 3000}}},
        {"a removal", 1000, Tag::kucByPlayer, Tag::kuSize, {}},
        {"an automatic add", 1000, Tag::kucAdd | Tag::kucAuto, Tag::kuSize, {}},
        {"relayed", 1000, Tag::kucAdd | Tag::kucByPlayer | Tag::kucRelayed, Tag::kuSize, {}},
        {"the environment", 1000, Tag::kucAdd | Tag::kucByPlayer | Tag::kucEnvironment, Tag::kuSize, {}},
        {"another player's", 1001, Tag::kucAdd | Tag::kucByPlayer, Tag::kuSize, {}},
        {"cut", 1000, Tag::kucAdd | Tag::kucByPlayer, Tag::kuSize - 1, {}},
        {"a position not finite", 1000, Tag::kucAdd | Tag::kucByPlayer, Tag::kuSize, {}, std::numeric_limits<float>::quiet_NaN()},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szWhat);
        m_xN.m_axTags.clear();
        Tag xTag;
        xTag.uTarget = 3000;
        xTag.uOwner = rxCase.uOwner;
        xTag.ucFlags = rxCase.ucFlags;
        xTag.xPosition.x = rxCase.fPositionX;
        // The payload is always encoded in full. The "cut" row shortens only the size given with
        // the message, so its bytes are good but one too few are announced.
        unsigned char aucPayload[Tag::kuSize];
        xTag.Encode(aucPayload);
        Tolva_Message xMessage;
        xMessage.usMsgID = Tag::kusMessage;
        xMessage.uTargetGuid = TOLVA_MSGTARGET_SERVER;
        // The message speaks for player 1000, the one the fake places on the sender's machine. The
        // row whose tag names 1001 as owner therefore claims somebody else's tag.
        xMessage.uEntityGuid = 1000;
        xMessage.pData = aucPayload;
        xMessage.uDataSize = rxCase.uBytes;
        // The handler answers true in every row: a tag that records nothing is still consumed.
        EXPECT_TRUE(ZT_Server::MessageHandler(&xMessage));
        EXPECT_EQ(rxCase.axTags, m_xN.m_axTags);
    }
}
} // namespace zt_server_delivery_test
