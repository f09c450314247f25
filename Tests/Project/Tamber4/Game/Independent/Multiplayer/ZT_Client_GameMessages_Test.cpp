// The client's HUD, progress, round and game-mode messages against a
// recording fake of its neighbours.
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Client.h"
#include "Tests/Tolva/Independent/Interface/Tolva_CommandConsole_TestSupport.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zt_client_game_messages_test
{
class FakeGameNeighbours : public ZT_Client_Neighbours
{
public:
    bool m_bPure = false;
    bool m_bActor = true;
    bool m_bClientInfo = true;
    bool m_bShown = true;
    std::vector<std::string> m_axCalls;

    bool IsPureClient() const override { return m_bPure; }
    void UpdateServerTime(float fStamp) override { Call("clock", static_cast<unsigned int>(fStamp)); }
    bool LocalPlayerHandleMessage(Tolva_Message const& rxMessage) override
    {
        Call("player", rxMessage.usMsgID);
        return true;
    }
    void LocalPlayerActorHandleMessage(Tolva_Message const& rxMessage) override { Call("actor", rxMessage.usMsgID); }
    bool IsCentreScreenMessageShown() const override { return m_bShown; }
    void AddCentreScreenMessage(Tolva_Message const& rxMessage) override { Call("centre+", rxMessage.uDataSize); }
    void RemoveCentreScreenMessage(unsigned int uSecond, unsigned int uFirst) override { Call("centre-", uSecond, uFirst); }
    void ClearWaveChallenge() override { Call("clearwave"); }
    bool SetInTutorialSection(bool bIn) override
    {
        Call("section", bIn);
        return m_bActor;
    }
    void SetTutorialSectionFinished() override { Call("sectiondone"); }
    bool GetClientInfoTeam(unsigned int uGuid, unsigned int& ruTeam) const override
    {
        ruTeam = uGuid == 7 ? 0 : 1;
        return m_bClientInfo;
    }
    void QueueHUDNotification(unsigned int uHash, unsigned int uPlayer) override { Call("notify", uHash, uPlayer); }
    void HandleAIStateEvent(unsigned int uEvent) override { Call("aistate", uEvent); }
    void UnlockWeapon(unsigned int uHash) override { Call("weapon", uHash); }
    void UnlockSkin(unsigned int uHash) override { Call("skin", uHash); }
    void GrantAchievement(unsigned int uHash) override { Call("achievement", uHash); }
    void SetSystemicTutorialsEnabled(bool bEnabled) override { Call("tutorials", bEnabled); }
    void RaiseStatisticsEvent(unsigned int uEvent, unsigned int uAttribute, int iValue) override
    {
        Call("stat", uEvent, uAttribute, static_cast<unsigned int>(iValue));
    }
    void ApplySurvivalBonusOnDeath() override { Call("bonus"); }
    void SetEliminationRoundWinner(unsigned int uTeam) override { Call("winner", uTeam); }
    bool AwardRoundEnd(unsigned int uTeam) override
    {
        Call("award", uTeam);
        return true;
    }
    void SetRoundOver(float fStamp) override { Call("roundover", static_cast<unsigned int>(fStamp)); }
    void RemoveLocalPlayerTags() override { Call("untag"); }
    void DedicatedServerReplied() override { Call("dedicated"); }
    void ReceiveRespawnQueue(void const*, unsigned int uSize) override { Call("respawnqueue", uSize); }
    void EnableRadarPing() override { Call("radar"); }
    void FireMusicTrigger(unsigned short usEvent) override { Call("music", usEvent); }
    void HandleWavePreparation(unsigned char const (&aucPayload)[8]) override { Call("waveprep", aucPayload[0], aucPayload[7]); }

private:
    void Call(char const* szName, unsigned int uA = 0, unsigned int uB = 0, unsigned int uC = 0)
    {
        std::string xCall = szName;
        for (unsigned int const u : {uA, uB, uC})
            xCall += " " + std::to_string(u);
        m_axCalls.push_back(xCall);
    }
};

class ZT_ClientGameMessagesTest : public Tolva_CommandConsole_TestSupport::Fixture
{
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        ZT_Client_Neighbours::Install(&m_xN);
    }
    void TearDown() override
    {
        ZT_Client_Neighbours::Install(nullptr);
        Fixture::TearDown();
    }
    // The calls the message made.
    std::vector<std::string> Deliver(unsigned short usID, std::vector<unsigned char> axPayload, float fTime = 0.0f)
    {
        m_xN.m_axCalls.clear();
        Tolva_Message xMessage;
        xMessage.usMsgID = usID;
        xMessage.uEntityGuid = 2001;
        xMessage.fTime = fTime;
        xMessage.pData = axPayload.empty() ? nullptr : axPayload.data();
        xMessage.uDataSize = static_cast<unsigned int>(axPayload.size());
        EXPECT_TRUE(ZT_Client::MessageHandler(&xMessage)) << std::hex << usID;
        return m_xN.m_axCalls;
    }
    FakeGameNeighbours m_xN;
};

using Calls = std::vector<std::string>;

TEST_F(ZT_ClientGameMessagesTest, EachMessageReachesItsSystem)
{
    struct Case
    {
        unsigned short usID;
        std::vector<unsigned char> axPayload;
        Calls axExpected;
    };
    std::string const xTeam0 = std::to_string(ZT_Client::kuNotificationTeam0);
    std::string const xOther = std::to_string(ZT_Client::kuNotificationOtherTeam);
    Case const axCases[] = {
        {0x8038, {}, {"actor 32824 0 0"}},
        {0x8039, {1, 2, 3}, {"centre+ 3 0 0"}},
        {0x803A, {1, 0, 0, 0, 2, 0, 0, 0}, {"centre- 2 1 0"}}, // second word, first word
        {0x803D, {}, {"clearwave 0 0 0"}},
        {0x8069, {5, 0, 0, 0}, {"weapon 5 0 0"}},
        {0x806A, {6, 0, 0, 0}, {"skin 6 0 0"}},
        {0x8070, {7, 0, 0, 0}, {"achievement 7 0 0"}},
        {0x8072, {}, {"tutorials 1 0 0"}},
        {0x8073, {}, {"tutorials 0 0 0"}},
        {0x8079, {9}, {"stat 129 126 9"}},
        {0x807E, {}, {"section 1 0 0"}},
        {0x807F, {}, {"section 0 0 0", "sectiondone 0 0 0"}},
        {0x80DF, {}, {"player 32991 0 0"}},
        {0x80E0, {}, {"player 32992 0 0"}},
        {0x814F, {}, {"player 33103 0 0"}},
        {0x80E7, {}, {"dedicated 0 0 0"}},
        {0x811A, {7, 0, 0, 0}, {"notify " + xTeam0 + " 7 0"}},
        {0x811A, {8, 0, 0, 0}, {"notify " + xOther + " 8 0"}},
        {0x811B, {1, 2}, {"respawnqueue 2 0 0"}},
        {0x811C, {}, {"radar 0 0 0"}},
        {0x813D, {4}, {"aistate 4 0 0"}},
        {0x814A, {}, {"music 33098 0 0", "notify " + std::to_string(ZT_Client::kuNotificationSurvivalEvent) + " 999 0"}},
        {0x814B, {}, {"music 33099 0 0", "bonus 0 0 0"}},
        {0x814C, {}, {"music 33100 0 0"}},
        {0x815A, {1, 2, 3, 4, 5, 6, 7, 8}, {}}, // the host's own client: the server prepared the wave
    };
    for (Case const& rxCase : axCases)
        EXPECT_EQ(rxCase.axExpected, Deliver(rxCase.usID, rxCase.axPayload)) << std::hex << rxCase.usID;
}

TEST_F(ZT_ClientGameMessagesTest, PureClientsTakeTheClockAndTheWavePreparation)
{
    m_xN.m_bPure = true;
    EXPECT_EQ((Calls{"dedicated 0 0 0", "clock 40 0 0"}), Deliver(0x80E7, {}, 40.0f));
    EXPECT_EQ(Calls{"waveprep 1 8 0"}, Deliver(0x815A, {1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST_F(ZT_ClientGameMessagesTest, MissingActorsClientInfosAndHiddenMessagesDoNothing)
{
    m_xN.m_bActor = false;
    m_xN.m_bClientInfo = false;
    m_xN.m_bShown = false;
    EXPECT_EQ(Calls{"section 0 0 0"}, Deliver(0x807F, {})); // the profile's flag needs the actor
    EXPECT_TRUE(Deliver(0x811A, {7, 0, 0, 0}).empty());
    EXPECT_TRUE(Deliver(0x8039, {1}).empty());
}

TEST_F(ZT_ClientGameMessagesTest, RoundEndNamesTheWinnerThenEndsTheRound)
{
    EXPECT_EQ((Calls{"winner 1 0 0", "award 1 0 0", "roundover 30 0 0", "untag 0 0 0"}), Deliver(0x8053, {1}, 30.0f));
    // Without its byte the round still ends; no winner is made up.
    EXPECT_EQ((Calls{"roundover 31 0 0", "untag 0 0 0"}), Deliver(0x8053, {}, 31.0f));
}

TEST_F(ZT_ClientGameMessagesTest, ShortPayloadsAreRefusedAndConsumed)
{
    struct Case
    {
        unsigned short usID;
        std::vector<unsigned char> axPayload;
    };
    Case const axCases[] = {{0x803A, {1, 0, 0, 0, 2, 0, 0}}, {0x8069, {1, 2, 3}}, {0x806A, {}}, {0x8070, {1}}, {0x8079, {}},
                            {0x811A, {1, 2}},                 {0x813D, {}},        {0x815A, {1, 2, 3, 4, 5, 6, 7}}};
    m_xN.m_bPure = true;
    for (Case const& rxCase : axCases)
    {
        Tolva_CommandConsole_TestSupport::ClearStore();
        EXPECT_TRUE(Deliver(rxCase.usID, rxCase.axPayload).empty()) << std::hex << rxCase.usID;
        EXPECT_TRUE(Tolva_CommandConsole_TestSupport::StoredLinesContain("refused")) << std::hex << rxCase.usID;
    }
}
} // namespace zt_client_game_messages_test
