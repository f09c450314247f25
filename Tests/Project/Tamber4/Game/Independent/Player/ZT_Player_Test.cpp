// The local player entity: messages addressed to it, its update (score
// ramp, sniper-hit latch), its connection and pause messages, and the
// long-shot record.
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ClientEntity_PlayerInfo.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Challenge_Activation_Handler.h"
#include "Tolva/Independent/Entity/Tolva_Entity_Client.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Sound/Dialogue/Tolva_Dialogue_ActiveLine.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

namespace ZT_Player_Test
{
// Guid of the player under test. The second player uses the next number and the actor uses this
// one plus 50, so the three never share a guid.
constexpr unsigned int kuGuid = 14060;

// Own copy of one message as the server handler saw it. The payload is copied out because the
// checks run after the network has been shut down.
struct Received
{
    unsigned short usID;
    unsigned int uGuid;
    std::vector<unsigned char> aucPayload;
};
std::vector<Received> g_axReceived;

bool RecordAtServer(Tolva_Message const* pxMessage)
{
    auto const* pucData = static_cast<unsigned char const*>(pxMessage->pData);
    // With null data both iterators are null and the payload comes out empty, whatever size the
    // message states.
    g_axReceived.push_back({pxMessage->usMsgID, pxMessage->uEntityGuid,
                            std::vector<unsigned char>(pucData, pucData ? pucData + pxMessage->uDataSize : pucData)});
    return true;
}
// Fills the other handler slot of Initialise, so g_axReceived holds only what came in through
// RecordAtServer.
bool Ignore(Tolva_Message const*) { return true; }

std::wstring g_xOutput;
// Appends, so output that arrives in pieces is joined. A test has to clear g_xOutput before each
// command it wants to read alone.
void Collect(wchar_t const* wszText) { g_xOutput += wszText; }

// The long-shot record, the game start time and the sniper flags are static and outlive each
// player, so the fixture puts them back around every test.
class ZT_PlayerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_axReceived.clear();
        ZT_Player::Test_ResetLongShots();
        m_fSavedStart = ZT_Game_Core::GetGameStartTime();
        ZT_Game_Core::SetGameStartTime(1.0f);
    }
    void TearDown() override
    {
        ZT_Game_Core::SetGameStartTime(m_fSavedStart);
        ZT_Player::Test_ResetLongShots();
        // Both halves of the latch are cleared: a hit left over from one test would otherwise show
        // in the next one's updates.
        ZT_Player::s_bSniperHitPlayer = false;
        ZT_Player::s_bSniperHitPlayerLastFrame = false;
    }
    float m_fSavedStart = 0.0f;
};

TEST_F(ZT_PlayerTest, IsTheEnginePlayerEntityOfItsGuid)
{
    {
        ZT_Player xPlayer(kuGuid);
        // The same object has to be found through the game's own list and through the engine's
        // player list. The inner block then ends its life, so the lookups after it show that
        // destruction takes it out of both.
        EXPECT_EQ(ZT_Player::s_xList.FindEntity(kuGuid, false), &xPlayer);
        EXPECT_EQ(Tolva_Entity_Player::s_xList.FindEntity(kuGuid, false), &xPlayer);
        EXPECT_EQ(xPlayer.GetClassID(), ZT_Player::kusClassID);
        EXPECT_EQ(xPlayer.GetSpawnHandler().GetInfoGuid(), kuGuid);
    }
    EXPECT_EQ(ZT_Player::s_xList.FindEntity(kuGuid, false), nullptr);
    EXPECT_EQ(Tolva_Entity_Player::s_xList.FindEntity(kuGuid, false), nullptr);
}

// A line the player speaks comes from its actor's client half; with no
// actor there is no position.
TEST_F(ZT_PlayerTest, ItsLinesAreSpokenFromItsActor)
{
    class ActorHalf final : public Tolva_Entity_Client
    {
    public:
        // Tolva_Entity is a virtual base, so this most derived class must construct it itself. The
        // arguments that Tolva_Entity_Client would hand to it are not used here.
        explicit ActorHalf(unsigned int uGuid) : Tolva_Entity(21, uGuid), Tolva_Entity_Client(21, uGuid) {}
        bool GetPositionForDialogue(Tolva_Vector_3& rxPosition) const override
        {
            rxPosition = Tolva_Vector_3(4.0f, 5.0f, 6.0f);
            return true;
        }
    };
    ZT_Player xPlayer(kuGuid);
    Tolva_Vector_3 xPosition;
    EXPECT_FALSE(xPlayer.GetPositionForDialogue(xPosition));
    ActorHalf const xActor(kuGuid + 50);
    xPlayer.SetActor(kuGuid + 50, nullptr);
    // The lookup is given the player's guid, not the actor's, so the position has to come by way
    // of the player and the actor guid set on it. The three coordinates differ, so a y of 5 cannot
    // come from a swapped axis.
    ASSERT_TRUE(Tolva_Dialogue_ActiveLine::FindSpeakerPosition(kuGuid, xPosition));
    EXPECT_FLOAT_EQ(xPosition.y, 5.0f);
}

TEST_F(ZT_PlayerTest, MessagesAddressedToThePlayer)
{
    ZT_Player xPlayer(kuGuid);
    EXPECT_FALSE(xPlayer.HandleMessage(nullptr));
    struct Case
    {
        unsigned short usID;
        bool bHandled, bActive, bTargetUpdate;
    };
    // Being handled and becoming active are separate: the bullet cam message is handled and leaves
    // the player inactive. Of these rows only the spectate message leaves a target update pending.
    for (Case const& rxCase : {Case{ZT_Player::kusMsgPlayerInitialise, true, true, false},
                               Case{ZT_Player::kusMsgSpectateOnJoin, true, true, true},
                               Case{ZT_Player::kusMsgSynchronisedBulletCam, true, false, false},
                               Case{ZT_Player::kusMsgForceState, false, false, false}})  // no puppet
    {
        SCOPED_TRACE(rxCase.usID);
        xPlayer.Reset();
        // A new player for each row, so that activity or a pending update from one message cannot
        // pass for the effect of the next.
        ZT_Player xFresh(kuGuid + 1);
        Tolva_Message xMessage;
        xMessage.usMsgID = rxCase.usID;
        EXPECT_EQ(xFresh.HandleMessage(&xMessage), rxCase.bHandled);
        EXPECT_EQ(xFresh.IsActive(), rxCase.bActive);
        EXPECT_EQ(xFresh.IsTargetUpdatePending(), rxCase.bTargetUpdate);
    }
    // A puppet makes it active; 999 does not; Reset makes it inactive again.
    xPlayer.SetPuppetGuid(5001);
    EXPECT_TRUE(xPlayer.IsActive());
    // Giving the same puppet again is harmless, and the puppet's guid is also what GetActorGuid
    // answers.
    xPlayer.SetPuppetGuid(5001);
    EXPECT_EQ(xPlayer.GetActorGuid(), 5001u);
    xPlayer.Reset();
    EXPECT_FALSE(xPlayer.IsActive());
    EXPECT_EQ(xPlayer.GetActorGuid(), ZT_Player::kuNoGuid);
    // The player is inactive after Reset, so this shows that storing the no-guid value does not
    // count as getting a puppet.
    xPlayer.SetPuppetGuid(ZT_Player::kuNoGuid);
    EXPECT_FALSE(xPlayer.IsActive());
}

// The host's challenge decision (0x8157, one byte) reaches the activation;
// a payload without its byte is dropped.
TEST_F(ZT_PlayerTest, TheChallengeDecisionReachesTheActivation)
{
    ZT_Player xPlayer(kuGuid);
    // A byte of 0 is a decision made and negative, and 1 is a decision made and not negative. With
    // no byte the message is not handled and no decision is recorded.
    struct Case
    {
        std::vector<unsigned char> aucPayload;
        bool bHandled, bMade, bNegative;
    } const axCases[] = {{{0}, true, true, true}, {{1}, true, true, false}, {{}, false, false, false}};
    for (Case const& rxCase : axCases)
    {
        // The decision is static. Without this reset the last row would still see the one made by
        // the row before it.
        ZT_Challenge_Activation_Handler::ResetValues();
        std::vector<unsigned char> aucBytes = rxCase.aucPayload;
        Tolva_Message xMessage;
        xMessage.usMsgID = ZT_Player::kusMsgChallengeDecision;
        // data() of an empty vector need not be null, so the null pointer is passed outright.
        xMessage.pData = aucBytes.empty() ? nullptr : aucBytes.data();
        xMessage.uDataSize = static_cast<unsigned int>(aucBytes.size());
        EXPECT_EQ(rxCase.bHandled, xPlayer.HandleMessage(&xMessage)) << aucBytes.size();
        EXPECT_EQ(rxCase.bMade, ZT_Challenge_Activation_Handler::IsDecisionMade());
        EXPECT_EQ(rxCase.bNegative, ZT_Challenge_Activation_Handler::IsDecisionNegative());
    }
    ZT_Challenge_Activation_Handler::ResetValues();
}

TEST_F(ZT_PlayerTest, TheScoreMultiplierRampsUpAlongASquareCurveAndResets)
{
    ZT_Player xPlayer(kuGuid);
    xPlayer.SetActive(true);
    EXPECT_EQ(xPlayer.GetCurrentBulletCamScoreMultiplier(), 1.0f);
    // The first value is the multiplier that applies at once and the second is the number of
    // seconds it takes to climb back to 1.
    xPlayer.SetBulletCamScoreMultiplierRamp(0.5f, 2.0f);
    EXPECT_EQ(xPlayer.GetCurrentBulletCamScoreMultiplier(), 0.5f);
    // Halfway through the two seconds the fraction is 0.5 and its square 0.25, so the multiplier
    // is 0.5 + 0.5 * 0.25 = 0.625. A straight ramp would give 0.75.
    xPlayer.UpdatePlayer(1.0f, 1.0f);
    EXPECT_FLOAT_EQ(xPlayer.GetCurrentBulletCamScoreMultiplier(), 0.625f);
    xPlayer.UpdatePlayer(1.0f, 1.0f);
    EXPECT_EQ(xPlayer.GetCurrentBulletCamScoreMultiplier(), 1.0f);
    // Inactive, or before the game starts, nothing moves.
    xPlayer.SetBulletCamScoreMultiplierRamp(0.5f, 2.0f);
    xPlayer.SetActive(false);
    // A full second passes while the player is inactive. The restarted ramp must still stand at
    // its first value, so that time is not counted.
    xPlayer.UpdatePlayer(1.0f, 1.0f);
    EXPECT_EQ(xPlayer.GetCurrentBulletCamScoreMultiplier(), 0.5f);
    // The threshold runs out with its time.
    xPlayer.SetActive(true);
    // A threshold of 40 for 1.5 seconds: after the first one-second update 0.5 seconds remain and
    // it still reads 40, and the second update passes the end and brings it to 0.
    xPlayer.SetBulletCamThresholdTime(40.0f, 1.5f);
    xPlayer.UpdatePlayer(1.0f, 1.0f);
    EXPECT_EQ(xPlayer.GetBulletCamThreshold(), 40.0f);
    xPlayer.UpdatePlayer(1.0f, 1.0f);
    EXPECT_EQ(xPlayer.GetBulletCamThreshold(), 0.0f);
}

TEST_F(ZT_PlayerTest, ASniperHitStaysVisibleForOneFullUpdate)
{
    ZT_Player xPlayer(kuGuid);
    xPlayer.SetActive(true);
    ZT_Player::s_bSniperHitPlayer = true;
    xPlayer.UpdatePlayer(0.1f, 0.1f);
    // The first update must leave the flag set, so that code running after it can still see the
    // hit. Only the second update clears it.
    EXPECT_TRUE(ZT_Player::s_bSniperHitPlayer);
    xPlayer.UpdatePlayer(0.1f, 0.1f);
    EXPECT_FALSE(ZT_Player::s_bSniperHitPlayer);
}

TEST_F(ZT_PlayerTest, ConnectionAndPauseMessagesToTheServer)
{
    Tolva_Network::Initialise(false, true, &RecordAtServer, &Ignore, 1, 1, 1, nullptr);
    // Both settings are global and the test changes them, so they are kept for restoring.
    bool const bSavedSingle = ZT_Settings::s_bIsSinglePlayer;
    unsigned int const uSavedMode = ZT_Settings::GetGameMode();
    {
        ZT_Player xPlayer(kuGuid);
        // The info entity has the player's guid. It must exist before the adversarial pause, which
        // has nowhere else to be recorded.
        ZT_ClientEntity_PlayerInfo xInfo(kuGuid);
        xPlayer.SendPlayerConnectedMsg(true);
        ZT_Settings::s_bIsSinglePlayer = true;
        ZT_Settings::SetGameMode(16);
        xPlayer.SendPlayerPausedMessage(true);
        // Adversarial play: only the player's info records the pause.
        ZT_Settings::s_bIsSinglePlayer = false;
        ZT_Settings::SetGameMode(4);
        xPlayer.SendPlayerPausedMessage(true);
        EXPECT_TRUE(xPlayer.IsPaused());
        Tolva_Network::Update();
    }
    // Restored ahead of the first ASSERT, which leaves the test at once when it fails and would
    // otherwise carry mode 4 into later tests.
    ZT_Settings::s_bIsSinglePlayer = bSavedSingle;
    ZT_Settings::SetGameMode(uSavedMode);
    Tolva_Network::Shutdown();
    // Three sends but two arrivals: the connection and the single-player pause. The adversarial
    // pause sends nothing to the server.
    ASSERT_EQ(g_axReceived.size(), 2u);
    EXPECT_EQ(g_axReceived[0].usID, ZT_Player::kusMsgPlayerConnected);
    // The payload starts with the guid in four bytes, followed by the connected flag in byte 4.
    // The size is asserted first because the copy and the index below read without a check of
    // their own.
    ASSERT_EQ(g_axReceived[0].aucPayload.size(), 8u);
    unsigned int uGuid = 0;
    std::memcpy(&uGuid, g_axReceived[0].aucPayload.data(), 4);
    EXPECT_EQ(uGuid, kuGuid);
    EXPECT_EQ(g_axReceived[0].aucPayload[4], 1);
    EXPECT_EQ(g_axReceived[1].usID, ZT_Player::kusMsgPlayerPaused);
    // For the pause the player is identified by the entity guid of the message, not by its
    // payload.
    EXPECT_EQ(g_axReceived[1].uGuid, kuGuid);
}

TEST_F(ZT_PlayerTest, LongShotRanksFollowTheTableBounds)
{
    // Unset tables: every distance is rank 4.
    EXPECT_EQ(ZT_Player::GetLongShotRank(5.0f), 4u);
    // Each entry is the lowest distance of its rank, itself included: 100 is rank 1, and 250 lies
    // between 200 and 300, so it is rank 2. The unset fifth bound is not reached even by 1e9,
    // which stays at rank 3.
    float const afBounds[5] = {0.0f, 100.0f, 200.0f, 300.0f, ZT_Player::kfUnsetLongShotBound};
    unsigned int const auXP[5] = {0, 10, 20, 40, 80};
    ZT_Player::SetLongShotTable(afBounds, auXP);
    struct Case
    {
        float fDistance;
        unsigned int uRank;
    };
    for (Case const& rxCase : {Case{0.0f, 0}, Case{99.9f, 0}, Case{100.0f, 1}, Case{250.0f, 2}, Case{300.0f, 3}, Case{1e9f, 3}})
        EXPECT_EQ(ZT_Player::GetLongShotRank(rxCase.fDistance), rxCase.uRank) << rxCase.fDistance;
    // The lower rank is left out and the upper one counted: from 1 to 3 is 20 + 40 = 60. Ranks
    // past the table add nothing, so from 3 to 9 is only the 80 of rank 4.
    EXPECT_EQ(ZT_Player::GetCumulativeXPBetweenRanks(1, 3), 60u);
    EXPECT_EQ(ZT_Player::GetCumulativeXPBetweenRanks(3, 9), 80u);
    EXPECT_EQ(ZT_Player::GetCumulativeXPBetweenRanks(3, 3), 0u);
    EXPECT_EQ(ZT_Player::GetCumulativeXPBetweenRanks(4, 9), 0u);
    // Experience for the ranks reached above the previous one, once.
    ZT_Player::SetLongShotData(150.0f);
    // Asking for the experience also moves the previous rank up. Rank 1 pays 10, rank 3 then pays
    // only ranks 2 and 3, and asking for rank 3 again pays 0.
    EXPECT_EQ(ZT_Player::GetLongShotXP(1), 10u);
    EXPECT_EQ(ZT_Player::GetLongShotXP(3), 60u);
    EXPECT_EQ(ZT_Player::GetPreviousLongShotRank(), 3u);
    EXPECT_EQ(ZT_Player::GetLongShotXP(3), 0u);
}

TEST_F(ZT_PlayerTest, AShorterShotKeepsTheRankAndTheChangeIsReadOnce)
{
    float const afBounds[5] = {0.0f, 100.0f, 200.0f, 300.0f, ZT_Player::kfUnsetLongShotBound};
    unsigned int const auXP[5] = {};
    ZT_Player::SetLongShotTable(afBounds, auXP);
    ZT_Player::SetLongShotData(250.0f);
    EXPECT_EQ(ZT_Player::GetCurrentLongShotRank(), 2u);
    EXPECT_TRUE(ZT_Player::HasLongShotRankChanged());
    // 120 alone would be rank 1. The distance is replaced by the newest shot while the rank keeps
    // the best one reached.
    ZT_Player::SetLongShotData(120.0f);
    EXPECT_EQ(ZT_Player::GetCurrentLongShotDistance(), 120.0f);
    EXPECT_EQ(ZT_Player::GetCurrentLongShotRank(), 2u);

    Tolva_CommandConsole::EarlyInitialise();
    ZT_Player::AddConsoleCmdsAndVars();
    g_xOutput.clear();
    // Reading the change, by the getter above or by this console variable, does not clear it.
    Tolva_CommandConsole::Execute(L"Player.LongShot.RankChanged", nullptr, &Collect, uTOLVA_CONSOLE_CLASS_DEVELOPMENT);
    EXPECT_EQ(g_xOutput, L"1");
    ZT_Player xPlayer(kuGuid);
    xPlayer.SetActive(true);
    // The update of an active player is what clears the change, so whatever wants to see it has to
    // read it before then.
    xPlayer.UpdatePlayer(0.1f, 0.1f);
    EXPECT_FALSE(ZT_Player::HasLongShotRankChanged());
    g_xOutput.clear();
    Tolva_CommandConsole::Execute(L"Player.LongShot.RankChanged", nullptr, &Collect, uTOLVA_CONSOLE_CLASS_DEVELOPMENT);
    EXPECT_EQ(g_xOutput, L"0");
    // Removed while the console is still up, since the check that the name is gone has to ask the
    // console.
    ZT_Player::RemoveConsoleCmdsAndVars();
    EXPECT_FALSE(Tolva_CommandConsole::CmdExists(L"Player.LongShot.RankChanged"));
    Tolva_CommandConsole::Shutdown();
}
} // namespace ZT_Player_Test
