// The client's default answers for the centre-screen messages and the
// progress unlocks: the HUD's central-message queue and the local profile.
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_Manager.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_NotificationPolicy.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Client.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Project/Tamber4/Game/Independent/Profile/ZT_PlayerProfile_PlayerProgress.h"
#include "Tests/Project/Tamber4/Game/Independent/Core/ZT_TestBlueprints.h"
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace zt_client_hud_progress_answers_test
{
using Central = ZT_HUD_NotificationPolicy_CentralMessage;
constexpr unsigned int kuPage = 0x5000u;
constexpr unsigned int kuText = 0x100u;

class ZT_ClientHUDAndProgressAnswersTest : public ZT_TestBlueprints::Fixture
{
protected:
    void SetUp() override
    {
        ZT_TestBlueprints::Fixture::SetUp();
        Tolva_CommandConsole::EarlyInitialise();
        ZT_HUD_Manager::AddCmdsAndVars();
        m_xManager.Initialise();
        Tolva_TimersTestAccess::SetGameTime(0.1f);
        m_uMode = ZT_Settings::GetGameMode();
        ZT_Settings::SetGameMode(GAMEMODE_CAMPAIGN);
        ZT_TestBlueprints::Set(ZT_TestBlueprints::Add(ZT_HUD_Notification::GetBlueprintTypeHash(), Central::kuTextIDBlueprint),
                               "AllowDuplicates", true);
    }
    void TearDown() override
    {
        ZT_Settings::SetGameMode(m_uMode);
        ZT_Player::s_xPlayerProfile.GetPlayerProgress().SetLocalToDefaults();
        m_xManager.Shutdown();
        ZT_HUD_Manager::RemoveCmdsAndVars();
        Tolva_CommandConsole::Shutdown();
        Tolva_Timers::Test_Reset();
        ZT_TestBlueprints::Fixture::TearDown();
    }
    static void Deliver(unsigned short usID, std::vector<unsigned char> axPayload)
    {
        Tolva_Message xMessage;
        xMessage.usMsgID = usID;
        xMessage.pData = axPayload.empty() ? nullptr : axPayload.data();
        xMessage.uDataSize = static_cast<unsigned int>(axPayload.size());
        EXPECT_TRUE(ZT_Client::MessageHandler(&xMessage)) << std::hex << usID;
    }
    // The add message's payload: the string word, the page word, then the
    // display time when given.
    static std::vector<unsigned char> Words(unsigned int uString, unsigned int uPage, float const* pfTime = nullptr)
    {
        std::vector<unsigned char> axBytes(pfTime ? 12 : 8);
        std::memcpy(axBytes.data(), &uString, 4);
        std::memcpy(axBytes.data() + 4, &uPage, 4);
        if (pfTime)
            std::memcpy(axBytes.data() + 8, pfTime, 4);
        return axBytes;
    }
    static ZT_HUD_NotificationHandler const& Queue() { return *Central::GetNotificationHandler(); }

    ZT_HUD_Manager m_xManager;
    unsigned int m_uMode = 0;
};

// The text is the second word's page and the first word's string; a time
// above 0 replaces the default, any other keeps it; removal takes the
// same two words; a payload without both words queues nothing.
TEST_F(ZT_ClientHUDAndProgressAnswersTest, CentreScreenMessagesQueueAndLeaveTheCentralMessages)
{
    float const fTime = 4.5f, fNegative = -3.0f;
    Deliver(0x8039, Words(kuText, kuPage, &fTime));
    Deliver(0x8039, Words(kuText + 1, kuPage, &fNegative));
    Deliver(0x8039, Words(kuText + 2, kuPage));
    Deliver(0x8039, {1, 0, 0, 0, 0x50});
    // The newest is in front.
    ASSERT_EQ(Queue().GetCount(), 3u);
    EXPECT_TRUE(Queue().GetNotificationByIndex(2)->HasTextField(kuText));
    EXPECT_EQ(Queue().GetNotificationByIndex(2)->GetTimer(), 4.5f);
    EXPECT_EQ(Queue().GetNotificationByIndex(1)->GetTimer(), ZT_HUD_Notification::kfDefaultTimer);
    EXPECT_EQ(Queue().GetNotificationByIndex(0)->GetTimer(), ZT_HUD_Notification::kfDefaultTimer);

    Deliver(0x803A, Words(kuText + 2, kuPage));
    ASSERT_EQ(Queue().GetCount(), 2u);
    EXPECT_TRUE(Queue().GetNotificationByIndex(0)->HasTextField(kuText + 1));
    EXPECT_TRUE(Queue().GetNotificationByIndex(1)->HasTextField(kuText));
}

// The shooting range shows no centre-screen messages.
TEST_F(ZT_ClientHUDAndProgressAnswersTest, TheShootingRangeIgnoresCentreScreenMessages)
{
    ZT_Settings::SetGameMode(GAMEMODE_SHOOTING_RANGE);
    Deliver(0x8039, Words(kuText, kuPage));
    EXPECT_EQ(Queue().GetCount(), 0u);
    ZT_Settings::SetGameMode(GAMEMODE_CAMPAIGN);
    Deliver(0x8039, Words(kuText, kuPage));
    EXPECT_EQ(Queue().GetCount(), 1u);
}

// A weapon unlock sets the item's unlocked bit (new), an unknown item
// changes nothing; a skin unlock adds the skin as new.
TEST_F(ZT_ClientHUDAndProgressAnswersTest, UnlocksReachTheLocalPlayersProgress)
{
    ZT_PlayerProfile_PlayerProgress& rxProgress = ZT_Player::s_xPlayerProfile.GetPlayerProgress();
    rxProgress.AddAvailableItem(0x11u);
    Deliver(0x8069, {0x11, 0, 0, 0});
    Deliver(0x8069, {0x12, 0, 0, 0});
    Deliver(0x806A, {0x21, 0, 0, 0});
    EXPECT_TRUE(rxProgress.IsItemUnlocked(0x11u));
    EXPECT_TRUE(rxProgress.IsAnyItemNew());
    EXPECT_FALSE(rxProgress.IsItemAvailable(0x12u));
    EXPECT_TRUE(rxProgress.IsSkinUnlocked(0x21u));
    EXPECT_TRUE(rxProgress.IsSkinNew(0x21u));
    EXPECT_FALSE(rxProgress.IsSkinUnlocked(0x22u));
}
} // namespace zt_client_hud_progress_answers_test
