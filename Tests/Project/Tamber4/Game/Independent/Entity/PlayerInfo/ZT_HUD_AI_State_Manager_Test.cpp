// The HUD's AI awareness notifications: which event a cause or a change
// gives, one notification per burst, the cooldown, and the manager's life.
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_HUD_AI_State_Manager.h"

#include <gtest/gtest.h>

#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ServerEntity_PlayerInfo.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

#include <vector>

namespace ZT_HUD_AI_State_Manager_Test
{
using Manager = ZT_HUD_AI_State_Manager;
constexpr unsigned char kucNone = Manager::kucNoEvent;

struct Sent
{
    unsigned short usMsgID;
    unsigned int uTargetGuid;
    std::vector<unsigned char> xPayload;
};
// Shared by all tests in this file: Record appends to it and SetUp empties it, so the sizes and
// indexes a test checks count its own messages only.
inline std::vector<Sent> g_xSent;

// Takes its own copy of the payload, so a test can compare the bytes long after the send. With
// null data both ends of the range are null, which gives an empty payload and adds no size to a
// null pointer.
bool Record(Tolva_Message const* pxMessage)
{
    unsigned char const* pucData = static_cast<unsigned char const*>(pxMessage->pData);
    g_xSent.push_back({pxMessage->usMsgID, pxMessage->uTargetGuid,
                       std::vector<unsigned char>(pucData, pucData ? pucData + pxMessage->uDataSize : pucData)});
    return true;
}

class ZT_HUD_AI_State_ManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_xSent.clear();
        // Record is given for both handlers, so a message is noted whichever of the two the
        // network calls.
        Tolva_Network::Initialise(false, true, &Record, &Record, 1, 1, 1, nullptr);
    }
    void TearDown() override { Tolva_Network::Shutdown(); }
    // Frames of 0.1 s, each updated uUpdatesPerFrame times.
    static void RunFrames(Manager& rxManager, unsigned int uFrames, unsigned int uUpdatesPerFrame = 1)
    {
        // Each update gets the full 0.1 s however many share a frame: 3 frames of 2 updates
        // advance the manager by 0.6 s, not 0.3 s.
        for (unsigned int u = 0; u < uFrames * uUpdatesPerFrame; ++u)
            rxManager.Update(0.1f);
    }
};

TEST(ZT_HUD_AI_State_ManagerTables, CausesAndValidationChangesGiveTheirEvents)
{
    struct Cause
    {
        unsigned int uCause;
        unsigned char ucEvent;
    };
    // Cause 10 gives event 0, so zero is a real event and can't stand for "none". Causes 4 and 7
    // share event 4.
    for (Cause const& c : {Cause{2, 3}, Cause{4, 4}, Cause{7, 4}, Cause{10, 0}, Cause{15, 5}, Cause{19, 1}, Cause{26, 2},
                           Cause{0, kucNone}, Cause{3, kucNone}, Cause{27, kucNone}})
        EXPECT_EQ(Manager::EventForDetectionCause(c.uCause), c.ucEvent) << "cause " << c.uCause;
    struct Change
    {
        unsigned int uOld, uNew;
        unsigned char ucEvent;
    };
    // Direction matters: 1 to 0 gives event 10, while 0 to 1 gives none.
    for (Change const& c : {Change{3, 0, 7}, Change{1, 0, 10}, Change{2, 0, 6}, Change{0, 3, 9}, Change{1, 2, 8},
                            Change{0, 1, kucNone}, Change{2, 2, kucNone}, Change{0, 0, kucNone}})
        EXPECT_EQ(Manager::EventForValidateStateChange(c.uOld, c.uNew), c.ucEvent) << c.uOld << " to " << c.uNew;
}

TEST_F(ZT_HUD_AI_State_ManagerTest, ABurstSendsItsLargestEventOnceThenCoolsDown)
{
    Manager xManager;
    // The three causes map to events 3, 5 and 1, so the held event goes 3, then 5, and stays 5.
    xManager.HandleNewLKPDetectionEvent(2);
    xManager.HandleNewLKPDetectionEvent(15);
    xManager.HandleNewLKPDetectionEvent(19); // smaller: keeps 5
    EXPECT_EQ(xManager.GetNextEvent(), 5);
    RunFrames(xManager, 5);
    EXPECT_TRUE(g_xSent.empty()) << "the delay has not run out at 0.5 s";
    RunFrames(xManager, 1);
    ASSERT_EQ(g_xSent.size(), 1u);
    EXPECT_EQ(g_xSent[0].usMsgID, Manager::kusMsgNotification);
    EXPECT_EQ(g_xSent[0].uTargetGuid, static_cast<unsigned int>(TOLVA_MSGTARGET_SERVER));
    EXPECT_EQ(g_xSent[0].xPayload, std::vector<unsigned char>{5});
    // The update that sends also clears the held event and leaves the cooldown at its full length.
    EXPECT_EQ(xManager.GetNextEvent(), kucNone);
    EXPECT_FLOAT_EQ(xManager.GetCooldown(), Manager::kfCooldown);

    // During the cooldown an event is lost; afterwards it starts a new delay.
    xManager.HandleNewLKPValidateStateChange(3, 0);
    EXPECT_EQ(xManager.GetNextEvent(), kucNone);
    // 3.1 s of updates outlast the cooldown. Had the earlier change been queued instead of lost,
    // it would go out in here and the count below would be 3.
    RunFrames(xManager, 31);
    xManager.HandleNewLKPValidateStateChange(3, 0);
    EXPECT_FLOAT_EQ(xManager.GetDelay(), Manager::kfDelay);
    RunFrames(xManager, 6);
    ASSERT_EQ(g_xSent.size(), 2u);
    EXPECT_EQ(g_xSent[1].xPayload, std::vector<unsigned char>{7});
}

TEST_F(ZT_HUD_AI_State_ManagerTest, EventlessInputStartsTheDelayAndSendsNothing)
{
    Manager xManager;
    xManager.HandleNewLKPValidateStateChange(1, 1); // same state: ignored outright
    EXPECT_EQ(xManager.GetDelay(), 0.0f);
    // This change has no event either, but the states differ, and that alone starts the delay.
    xManager.HandleNewLKPValidateStateChange(0, 1);
    EXPECT_FLOAT_EQ(xManager.GetDelay(), Manager::kfDelay);
    xManager.HandleNewLKPHUDEvent(kucNone);
    RunFrames(xManager, 6);
    EXPECT_TRUE(g_xSent.empty());
    EXPECT_EQ(xManager.GetCooldown(), 0.0f) << "nothing sent, no cooldown";
}

TEST_F(ZT_HUD_AI_State_ManagerTest, TwoPlayerInfosRunTheClocksTwiceAsFast)
{
    Manager xManager;
    xManager.HandleNewLKPHUDEvent(4);
    RunFrames(xManager, 3, 2); // 0.3 s of play, 0.6 s on the clock
    ASSERT_EQ(g_xSent.size(), 1u);
    // 32 updates make 3.2 s on the clock in 1.6 s of play. The check allows values below zero
    // because the last step may overshoot.
    RunFrames(xManager, 16, 2);
    EXPECT_LE(xManager.GetCooldown(), 0.0f);
}

TEST_F(ZT_HUD_AI_State_ManagerTest, TheGameHasOneManagerExceptInAdversarialPlay)
{
    ZT_Settings::Test_Reset();
    ZT_ServerEntity_PlayerInfo::InitialiseAIStateManager();
    Manager* const pxManager = ZT_ServerEntity_PlayerInfo::GetAIStateManager();
    ASSERT_NE(pxManager, nullptr);
    ZT_ServerEntity_PlayerInfo::InitialiseAIStateManager();
    EXPECT_EQ(ZT_ServerEntity_PlayerInfo::GetAIStateManager(), pxManager) << "a second start keeps the first";
    ZT_ServerEntity_PlayerInfo::HandleNewLKPDetectionEvent(13);
    EXPECT_EQ(pxManager->GetNextEvent(), 2);
    for (unsigned int u = 0; u < 6; ++u)
        ZT_ServerEntity_PlayerInfo::UpdateAIStateManager(0.1f);
    EXPECT_EQ(g_xSent.size(), 1u);
    // The manager has to go before the adversarial half: a start keeps an existing one, so the
    // null check there proves something only from an empty state.
    ZT_ServerEntity_PlayerInfo::ShutdownAIStateManager();
    EXPECT_EQ(ZT_ServerEntity_PlayerInfo::GetAIStateManager(), nullptr);
    // No expectation follows; the call just has to return with no manager to forward to.
    ZT_ServerEntity_PlayerInfo::HandleNewLKPHUDEvent(3); // no manager: nothing

    ZT_Settings::SetGameMode(4);
    // Makes sure mode 4 really is adversarial, so that the missing manager below comes from that
    // rule.
    ASSERT_TRUE(ZT_Settings::GetGameModeRules().IsAdversarialMP());
    ZT_ServerEntity_PlayerInfo::InitialiseAIStateManager();
    EXPECT_EQ(ZT_ServerEntity_PlayerInfo::GetAIStateManager(), nullptr);
    // Puts the settings back so that the adversarial mode doesn't carry over into later tests.
    ZT_Settings::Test_Reset();
}
} // namespace ZT_HUD_AI_State_Manager_Test
