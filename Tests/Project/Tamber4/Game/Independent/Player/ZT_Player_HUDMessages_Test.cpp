// The statistics, map-rotation, bullet-camera and relay-tower messages
// addressed to the player: what each reaches, and that a payload cut short
// changes nothing.
#include "Project/Shared/Independent/StatTracker/Shared_StatTracker.h"
#include "Project/Shared/Independent/StatTracker/Shared_StatTracker_EventAttributeData.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_BulletCam2.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_BulletCam2_Synchronisation.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_AwarenessIndicator.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_AwarenessSystem.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_Manager.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Tests/Project/Shared/Independent/StatTracker/Shared_StatTracker_TestFixture.h"
#include "Tolva/Independent/Core/Tolva_BitPacker.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace zt_player_hudmessages_test
{
using namespace shared_stattracker_testfixture;

// Feeds hand-built messages to ZT_Player::HandleMessage and checks what each one changes
// elsewhere: the raised statistics events, the stored statistics, the pending game state, the
// awareness indicators or the bullet camera. PlayerMessage wraps a caller's buffer in a message,
// and the byte count is given separately so that a payload can be cut in the middle of a word.
// RecordRaisedEvent, while installed as the tracker's callback, copies each event into g_axRaised
// for the test to inspect afterwards. These targets are global state, so the fixture clears them
// on both sides of a test.
struct RaisedEvent
{
    unsigned int uEvent = 0;
    int iValue = 0;
    unsigned int uMission = 0;
    int iMissionValue = 0;
    bool bHasMission = false;
};
// Global because the callback is a plain function and has no object to write into. The fixture
// empties it before each test, so indices 0 and 1 are that test's first two events.
std::vector<RaisedEvent> g_axRaised;

// Copies plain values out of the attribute bag, so the assertions can run after HandleMessage has
// returned without holding on to the bag.
bool RecordRaisedEvent(unsigned int uEvent, Tolva_Value const& xValue, Shared_StatTracker_EventAttributeData const& xBag)
{
    RaisedEvent xRaised;
    xRaised.uEvent = uEvent;
    xRaised.iValue = xValue.GetInt();
    Tolva_Value const* const pxMission = xBag.GetAttributeData(ZT_Player::kuMissionHashAttribute);
    Tolva_Value const* const pxValue = xBag.GetAttributeData(ZT_Player::kuMissionValueAttribute);
    // Both attributes must be present. With only one of them the mission fields keep their zeros
    // and the event counts as having no mission.
    xRaised.bHasMission = pxMission && pxValue;
    if (xRaised.bHasMission)
    {
        xRaised.uMission = pxMission->GetHash();
        xRaised.iMissionValue = pxValue->GetInt();
    }
    g_axRaised.push_back(xRaised);
    return false;
}

// The payload is not copied: the message keeps the caller's pointer, so the buffer must outlive
// the HandleMessage call. It also means that changing the buffer changes what the same message
// carries the next time it is sent.
Tolva_Message PlayerMessage(unsigned short usID, void* pData, unsigned int uSize, unsigned int uGuid = 999)
{
    Tolva_Message xMessage;
    xMessage.usMsgID = usID;
    xMessage.pData = pData;
    xMessage.uDataSize = uSize;
    xMessage.uEntityGuid = uGuid;
    return xMessage;
}

class ZT_Player_HUDMessagesTest : public StatTrackerFixture
{
protected:
    void SetUp() override
    {
        StatTrackerFixture::SetUp();
        g_axRaised.clear();
        ZT_Game::Test_Reset();
    }
    void TearDown() override
    {
        // The player made local by a test lives on that test's stack and is already gone when
        // TearDown runs, so the game core must let go of the pointer here.
        ZT_Game_Core::SetLocalPlayer(nullptr);
        ZT_Game::Test_Reset();
        ZT_Settings::SetBaseMissionHashID(0);
        StatTrackerFixture::TearDown();
    }
};

// Statistics event 43 carries the base mission and the value as its
// attributes; any other event is raised with its value; the challenge
// reset clears the first named statistic always and the next two unless 0.
TEST_F(ZT_Player_HUDMessagesTest, StatisticsEventsAndTheChallengeResetReachTheStatistics)
{
    ZT_Player xPlayer(14200);
    ZT_Settings::SetBaseMissionHashID(0xABCD1234u);
    Shared_StatTracker::SetPreEventCallback(&RecordRaisedEvent);
    // Two four-byte words, the event number and then its value. Event 43 with 5 must arrive with
    // the mission hash and 5 as attributes, while 7 with -3 must arrive as a bare value, which
    // also shows that the value is read as signed.
    int aiEvent[2] = {43, 5};
    Tolva_Message xEvent = PlayerMessage(ZT_Player::kusMsgStatisticsEvent, aiEvent, 8);
    EXPECT_TRUE(xPlayer.HandleMessage(&xEvent));
    aiEvent[0] = 7;
    aiEvent[1] = -3;
    EXPECT_TRUE(xPlayer.HandleMessage(&xEvent));
    // Seven bytes hold the event number but not the whole value. The message is refused, and the
    // count of two below proves that no third event was raised.
    xEvent.uDataSize = 7;
    EXPECT_FALSE(xPlayer.HandleMessage(&xEvent)) << "cut short";
    ASSERT_EQ(g_axRaised.size(), 2u);
    EXPECT_EQ(g_axRaised[0].uEvent, 43u);
    ASSERT_TRUE(g_axRaised[0].bHasMission);
    EXPECT_EQ(g_axRaised[0].uMission, 0xABCD1234u);
    EXPECT_EQ(g_axRaised[0].iMissionValue, 5);
    EXPECT_EQ(g_axRaised[1].uEvent, 7u);
    EXPECT_EQ(g_axRaised[1].iValue, -3);
    EXPECT_FALSE(g_axRaised[1].bHasMission);
    Shared_StatTracker::SetPreEventCallback(nullptr);

    char const* const aszStats[] = {"ChallengeA", "ChallengeB", "ChallengeC", "ChallengeD"};
    for (char const* szStat : aszStats)
        Stat(szStat, {{"TrackingType.Total", 0}});
    Start();
    struct Case
    {
        std::vector<unsigned int> auWords;
        // Set apart from the word count so that a row can end inside a word. Two hashes with 6
        // bytes give one whole word and half of another, so ChallengeB is cleared and ChallengeC
        // stays.
        unsigned int uBytes;
        bool bHandled;
        // Indexed by the order of aszStats, not by the order of the payload. The 16-byte row names
        // all four statistics and still leaves ChallengeD alone, because a fourth word is not
        // acted on.
        bool abCleared[4];
    } const axCases[] = {
        {{H("ChallengeA"), H("ChallengeB"), H("ChallengeC"), H("ChallengeD")}, 16, true, {true, true, true, false}},
        {{H("ChallengeA"), 0, H("ChallengeC")}, 12, true, {true, false, true, false}},
        {{H("ChallengeB"), H("ChallengeC")}, 6, true, {false, true, false, false}},
        {{H("ChallengeA")}, 3, false, {false, false, false, false}},
    };
    for (Case const& rxCase : axCases)
    {
        // Each row starts with all four totals present again. Without this a statistic cleared by
        // an earlier row would still read as null and be taken for this row's work.
        for (char const* szStat : aszStats)
            Shared_StatTracker::SetStatistic(H(szStat), 2, ESTATTRACKING_VALUETYPE_TOTAL);
        // A copy, because the row is const and PlayerMessage takes a pointer to writable data.
        std::vector<unsigned int> auWords = rxCase.auWords;
        Tolva_Message xReset = PlayerMessage(ZT_Player::kusMsgChallengeStatisticReset, auWords.data(), rxCase.uBytes);
        EXPECT_EQ(xPlayer.HandleMessage(&xReset), rxCase.bHandled) << rxCase.uBytes;
        for (unsigned int u = 0; u < 4; ++u)
            EXPECT_EQ(Shared_StatTracker::GetTotalStatistic(H(aszStats[u])) == nullptr, rxCase.abCleared[u])
                << rxCase.uBytes << " bytes, statistic " << u;
    }
}

// The map rotation starts the next game; the relay-tower notices add and
// remove the local player's awareness indicator of the tower (nothing
// without a local player, nothing for a payload cut short).
TEST_F(ZT_Player_HUDMessagesTest, TheMapRotationAndTheRelayTowerNotices)
{
    ZT_Player xPlayer(14210);
    Tolva_Message xRotate = PlayerMessage(ZT_Player::kusMsgRotateMap, nullptr, 0);
    EXPECT_TRUE(xPlayer.HandleMessage(&xRotate));
    EXPECT_EQ(ZT_Game::GetPendingGameState(), ZT_Game::GetTerminatedRotateState());

    unsigned int uTower = 14215;
    Tolva_Message xOn = PlayerMessage(ZT_Player::kusMsgRelayTowerActive, &uTower, 4);
    Tolva_Message xOff = PlayerMessage(ZT_Player::kusMsgRelayTowerInactive, &uTower, 4);
    EXPECT_TRUE(xPlayer.HandleMessage(&xOn)) << "no local player: no awareness system";
    ZT_Game_Core::SetLocalPlayer(&xPlayer);
    ZT_HUD_AwarenessSystem* const pxAwareness = ZT_HUD_Manager::GetAwarenessSystem();
    ASSERT_NE(pxAwareness, nullptr);
    // Three of the guid's four bytes. This has to come before the first complete notice, since
    // afterwards the tower would have an indicator and the null check could not show that the
    // short one added nothing.
    xOn.uDataSize = 3;
    EXPECT_FALSE(xPlayer.HandleMessage(&xOn));
    EXPECT_EQ(pxAwareness->FindIndicator(uTower), nullptr);
    xOn.uDataSize = 4;
    EXPECT_TRUE(xPlayer.HandleMessage(&xOn));
    ZT_AwarenessIndicator* const pxIndicator = pxAwareness->FindIndicator(uTower);
    ASSERT_NE(pxIndicator, nullptr);
    EXPECT_TRUE(xPlayer.HandleMessage(&xOn));
    EXPECT_EQ(pxAwareness->FindIndicator(uTower), pxIndicator) << "one indicator per tower";
    EXPECT_TRUE(xPlayer.HandleMessage(&xOff));
    // Removal is a requested state and not an immediate deletion, which is why the pointer found
    // earlier can still be read here.
    EXPECT_EQ(pxIndicator->GetRequestedState(), ZT_AwarenessIndicator::AWARENESS_REMOVING);
}

// A team-mate's synchronised bullet camera starts the player's kill camera
// only while the player's puppet exists and the shot is not its own.
TEST_F(ZT_Player_HUDMessagesTest, ATeamMatesSynchronisedBulletCameraNeedsThePuppet)
{
    ZT_Player xPlayer(14220);
    ZT_BulletCam2 xCamera;
    xPlayer.SetBulletCam(&xCamera);
    ZT_BulletCam_Synchronisation_Data xData;
    xData.uFirerGuid = 14222;
    Tolva_BitPacker xOut(ZT_Message_Synchronise_BulletCam::kuBufferBytes);
    ASSERT_TRUE(ZT_Message_Synchronise_BulletCam::Pack(xData, xOut));
    unsigned int uBytes = 0;
    unsigned char const* const pucPacked = xOut.GetResult(uBytes);
    std::vector<unsigned char> aucPayload(pucPacked, pucPacked + uBytes);
    Tolva_Message xOther = PlayerMessage(ZT_Player::kusMsgSynchroniseBulletCam, aucPayload.data(), uBytes, 14222);
    // Shares the payload with xOther, so the firer inside the data is 14222 in both. Only the
    // message's entity guid differs, and 14221, equal to the puppet's guid, is what marks the shot
    // as the player's own.
    Tolva_Message xOwn = xOther;
    xOwn.uEntityGuid = 14221;

    // From here each step supplies one more condition: first no puppet guid, then a guid without
    // an actor, then the actor but the player's own shot. The message that is accepted comes last,
    // because a pending start would spoil the checks for false. HandleMessage returns true
    // throughout, so a well-formed message counts as handled even when no camera starts.
    EXPECT_TRUE(xPlayer.HandleMessage(&xOther));
    EXPECT_FALSE(xCamera.IsSynchronisedStartPending()) << "no puppet";
    xPlayer.SetPuppetGuid(14221);
    EXPECT_TRUE(xPlayer.HandleMessage(&xOther));
    EXPECT_FALSE(xCamera.IsSynchronisedStartPending()) << "the puppet's actor does not exist";
    ZT_ClientEntity_Actor xPuppet(ZT_ClientEntity_Actor::kusClassID, 14221);
    EXPECT_TRUE(xPlayer.HandleMessage(&xOwn));
    EXPECT_FALSE(xCamera.IsSynchronisedStartPending()) << "the player's own shot";
    EXPECT_TRUE(xPlayer.HandleMessage(&xOther));
    EXPECT_TRUE(xCamera.IsSynchronisedStartPending());
    // The camera is declared after the player and so is destroyed first. Detaching it keeps the
    // player from holding a pointer to a dead camera.
    xPlayer.SetBulletCam(nullptr);
    xCamera.Shutdown(true);
}
} // namespace zt_player_hudmessages_test
