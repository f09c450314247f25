// The client's HUD, progress, round and game-mode messages against a
// recording fake of its neighbours.
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage_Messages.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Client.h"
#include "Tests/Tolva/Independent/Interface/Tolva_CommandConsole_TestSupport.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace zt_client_game_messages_test
{
// Feeds raw messages to ZT_Client::MessageHandler and checks which neighbour calls come out, in
// which order and with which numbers. The fake turns most calls into a line of text in m_axCalls,
// while its public flags decide what the client is told about the world. The fixture installs the
// fake for the length of a test, and Deliver sends one message and returns the lines that it
// caused. Comparing whole lists means that an extra, missing or reordered call fails the test.
// Messages that must be refused are also looked for in the console's stored lines.
class FakeGameNeighbours : public ZT_Client_Neighbours
{
public:
    // False makes this the host's own client; tests that need a remote client set it.
    bool m_bPure = false;
    bool m_bActor = true;
    bool m_bClientInfo = true;
    bool m_bShown = true;
    std::vector<std::string> m_axCalls;

    bool IsPureClient() const override { return m_bPure; }
    // The stamp is cut to a whole number, so tests use whole times.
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
    // The call is recorded before the answer is given, so it shows up even when there is no actor.
    bool SetInTutorialSection(bool bIn) override
    {
        Call("section", bIn);
        return m_bActor;
    }
    void SetTutorialSectionFinished() override { Call("sectiondone"); }
    // Guid 7 is on team 0 and every other guid on team 1. The team is written even when the answer
    // is false, so a client that skipped the check would still have a team to notify with.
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
    // The value is recorded as unsigned, so a negative one would appear as a very large number.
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
    // The first and last bytes stand for all eight, showing that the payload arrived from end to
    // end.
    void HandleWavePreparation(unsigned char const (&aucPayload)[8]) override { Call("waveprep", aucPayload[0], aucPayload[7]); }
    bool m_bBulletCam = false, m_bExplosive = false, m_bCullItem = false, m_bInView = true;
    float m_fDistanceSq = 0.0f;
    std::vector<CollisionEffect> m_axEffects;
    // Deliver sends with this guid, so its messages count as the local player's own.
    bool IsLocalPlayer(unsigned int uGuid) const override { return uGuid == 2001; }
    bool IsLocalBulletCameraActive() const override { return m_bBulletCam; }
    bool IsDamageTypeExplosive(unsigned int) const override { return m_bExplosive; }
    bool IsItemCulledByView(unsigned int) const override { return m_bCullItem; }
    // The distance is given whether or not the point is in view, because the client needs it for
    // the points out of view.
    bool IsInCameraView(float const (&)[3], float& rfDistanceSq) const override
    {
        rfDistanceSq = m_fDistanceSq;
        return m_bInView;
    }
    // The whole effect is kept as well, since the text line leaves out its direction and entity.
    void RegisterCollisionEffect(CollisionEffect const& rxEffect) override
    {
        m_axEffects.push_back(rxEffect);
        Call("effect", rxEffect.uEffectHash, rxEffect.uAttackerGuid);
    }
    void StartCameraShake(unsigned int uHash, float const (&)[3]) override { Call("shake", uHash); }

private:
    // Each line has exactly three numbers, and those not passed read 0: "clearwave 0 0 0" is a
    // call without arguments. Recording changes the fake, so its const overrides can only answer
    // and leave no line.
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
        // The installed pointer leads into this fixture, so it has to be withdrawn before m_xN is
        // destroyed.
        ZT_Client_Neighbours::Install(nullptr);
        Fixture::TearDown();
    }
    // The calls the message made.
    std::vector<std::string> Deliver(unsigned short usID, std::vector<unsigned char> axPayload, float fTime = 0.0f)
    {
        // Earlier lines are dropped so that the result belongs to this message alone.
        m_xN.m_axCalls.clear();
        Tolva_Message xMessage;
        xMessage.usMsgID = usID;
        xMessage.uEntityGuid = 2001;
        xMessage.fTime = fTime;
        // An empty payload is sent as a null pointer with size 0.
        xMessage.pData = axPayload.empty() ? nullptr : axPayload.data();
        xMessage.uDataSize = static_cast<unsigned int>(axPayload.size());
        // The handler must claim the message in each case, including those that it refuses or
        // ignores.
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
    // Notification hashes are recorded in decimal, so the expected lines are built from the
    // constants. Guid 7 gives the first and guid 8 the second.
    std::string const xTeam0 = std::to_string(ZT_Client::kuNotificationTeam0);
    std::string const xOther = std::to_string(ZT_Client::kuNotificationOtherTeam);
    // Words are sent low byte first, so {5, 0, 0, 0} is 5. Message ids are recorded in decimal:
    // 0x8038 appears as 32824 and 0x814A as 33098. Rows with two calls fix their order too.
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
    // The clock takes the message's own time stamp, 40, after the reply is noted. The same message
    // on the host's client gives only the first call.
    EXPECT_EQ((Calls{"dedicated 0 0 0", "clock 40 0 0"}), Deliver(0x80E7, {}, 40.0f));
    EXPECT_EQ(Calls{"waveprep 1 8 0"}, Deliver(0x815A, {1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST_F(ZT_ClientGameMessagesTest, MissingActorsClientInfosAndHiddenMessagesDoNothing)
{
    m_xN.m_bActor = false;
    m_xN.m_bClientInfo = false;
    m_xN.m_bShown = false;
    // The section call is itself what reports the missing actor, so it still happens and only
    // "sectiondone" is left out.
    EXPECT_EQ(Calls{"section 0 0 0"}, Deliver(0x807F, {})); // the profile's flag needs the actor
    // Without client info the player's team is unknown, so neither notification can be chosen.
    EXPECT_TRUE(Deliver(0x811A, {7, 0, 0, 0}).empty());
    EXPECT_TRUE(Deliver(0x8039, {1}).empty());
}

TEST_F(ZT_ClientGameMessagesTest, RoundEndNamesTheWinnerThenEndsTheRound)
{
    // The payload byte is the winning team and goes to both the winner and the award; the
    // round-over time is the message's stamp.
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
    // Each payload is shorter than its message needs, several by a single byte: seven of eight for
    // 0x803A and 0x815A, three of four for 0x8069.
    Case const axCases[] = {{0x803A, {1, 0, 0, 0, 2, 0, 0}}, {0x8069, {1, 2, 3}}, {0x806A, {}}, {0x8070, {1}}, {0x8079, {}},
                            {0x811A, {1, 2}},                 {0x813D, {}},        {0x815A, {1, 2, 3, 4, 5, 6, 7}}};
    // The host ignores wave preparation whatever its length, so only as a pure client does an
    // empty call list for 0x815A say something about the short payload.
    m_xN.m_bPure = true;
    for (Case const& rxCase : axCases)
    {
        // Cleared for each row, or an earlier row's "refused" would satisfy the check below.
        Tolva_CommandConsole_TestSupport::ClearStore();
        EXPECT_TRUE(Deliver(rxCase.usID, rxCase.axPayload).empty()) << std::hex << rxCase.usID;
        EXPECT_TRUE(Tolva_CommandConsole_TestSupport::StoredLinesContain("refused")) << std::hex << rxCase.usID;
    }
}
TEST_F(ZT_ClientGameMessagesTest, EnvironmentDamageShowsItsEffectAndShakeUnlessCulledOrCovered)
{
    ZT_EntityDamage_ApplyToEnvironment xDamage;
    xDamage.m_xPosition = Tolva_Vector_3(1.0f, 2.0f, 3.0f);
    // A length of 4 shows the scaling: the effect must receive z as 1.
    xDamage.m_xDirection = Tolva_Vector_3(0.0f, 0.0f, 4.0f);
    xDamage.m_uEffectHash = 77;
    xDamage.m_uItemHash = 5;
    xDamage.m_uSourceGuid = 4100;
    // Holds xDamage by reference and packs its fields as they stand at the call, so it has to be
    // called again after each change. The bytes are copied out because the message that owns them
    // ends with the lambda.
    auto const Payload = [&]() {
        ZT_Message_EntityDamage_ApplyToEnvironment xMessage;
        xMessage.SetDamage(xDamage);
        unsigned char const* puc = static_cast<unsigned char const*>(xMessage.GetData());
        return std::make_pair(xMessage.GetMessageID(), std::vector<unsigned char>(puc, puc + xMessage.GetDataSize()));
    };
    auto xSent = Payload();
    EXPECT_EQ(Calls{"effect 77 4100 0"}, Deliver(xSent.first, xSent.second)); // attacker 999: the source
    ASSERT_EQ(1u, m_xN.m_axEffects.size());
    EXPECT_EQ(1.0f, m_xN.m_axEffects[0].afDirection[2]); // normalised
    // The damage hit the environment, so the effect names no entity.
    EXPECT_EQ(-1, m_xN.m_axEffects[0].iEntity);

    struct Case
    {
        char const* szName;
        bool bCull, bInView;
        float fDistanceSq;
        unsigned int uShake;
        bool bBulletCam;
        Calls axExpected;
    };
    // An effect is dropped only when the item may be culled, the point is out of view and the
    // squared distance is above 100: 100.5 drops it, exactly 100 keeps it. The shake is judged
    // apart from that, so it survives at 400 without its effect. A bullet camera stops the shake
    // but not another player's effect.
    Case const axCases[] = {
        {"out of view far away", true, false, 100.5f, 0, false, {}},
        {"culled but shaking", true, false, 400.0f, 9, false, {"shake 9 0 0"}},
        {"out of view within 10 m", true, false, 100.0f, 0, false, {"effect 77 4100 0"}},
        {"in view", true, true, 900.0f, 9, false, {"effect 77 4100 0", "shake 9 0 0"}},
        {"no cull switch", false, false, 900.0f, 0, false, {"effect 77 4100 0"}},
        {"a bullet camera takes the shake", false, true, 0.0f, 9, true, {"effect 77 4100 0"}},
    };
    // With an instigator set, the effect reports the instigator instead of the source: 4100 in the
    // rows above is no longer the source, which is now 2002.
    xDamage.m_uSourceGuid = 2002;
    xDamage.m_uInstigatorGuid = 4100;
    for (Case const& rxCase : axCases)
    {
        m_xN.m_bCullItem = rxCase.bCull;
        m_xN.m_bInView = rxCase.bInView;
        m_xN.m_fDistanceSq = rxCase.fDistanceSq;
        m_xN.m_bBulletCam = rxCase.bBulletCam;
        xDamage.m_uCameraShakeHash = rxCase.uShake;
        xSent = Payload();
        // Built by hand because Deliver would send it as guid 2001, the local player.
        Tolva_Message xMessage;
        xMessage.usMsgID = xSent.first;
        xMessage.uEntityGuid = 2002; // another machine's shot
        xMessage.pData = xSent.second.data();
        xMessage.uDataSize = static_cast<unsigned int>(xSent.second.size());
        m_xN.m_axCalls.clear();
        EXPECT_TRUE(ZT_Client::MessageHandler(&xMessage));
        EXPECT_EQ(rxCase.axExpected, m_xN.m_axCalls) << rxCase.szName;
    }

    // The local player's own shot under its bullet camera: only a blast.
    m_xN.m_bBulletCam = true;
    // With culling off, the bullet camera is the only reason left for the effect to be missing.
    m_xN.m_bCullItem = false;
    xDamage.m_uCameraShakeHash = 0;
    xSent = Payload();
    EXPECT_TRUE(Deliver(xSent.first, xSent.second).empty());
    // The same bytes are sent again; only the answer about the damage type has changed.
    m_xN.m_bExplosive = true;
    EXPECT_EQ(Calls{"effect 77 4100 0"}, Deliver(xSent.first, xSent.second));

    // A damaged record, and a position that is no place.
    Tolva_CommandConsole_TestSupport::ClearStore();
    EXPECT_TRUE(Deliver(ZT_Client::kusMsgEnvironmentDamage, {1, 2, 3}).empty());
    EXPECT_TRUE(Tolva_CommandConsole_TestSupport::StoredLinesContain("refused"));
    // The record keeps its full length, so it can be refused only for its value. The damage type
    // still counts as explosive, so an accepted message would leave an effect line.
    xDamage.m_xPosition.y = std::numeric_limits<float>::quiet_NaN();
    xSent = Payload();
    Tolva_CommandConsole_TestSupport::ClearStore();
    EXPECT_TRUE(Deliver(xSent.first, xSent.second).empty());
    EXPECT_TRUE(Tolva_CommandConsole_TestSupport::StoredLinesContain("refused"));
}
} // namespace zt_client_game_messages_test
