// The message boxes' default save answers: the co-operative campaign's
// continue slot (the newest valid checkpoint of mode 16 whose level has a
// visible name), its loadout taken into the profile, the profile's current
// mission and the save system's state.
#include "Project/Tamber4/Game/Independent/GUIMenu/ZT_GUIMenu_MessageBox_Neighbours.h"

#include "Project/Tamber4/Game/Independent/Levels/ZT_Levels.h"
#include "Project/Tamber4/Game/Independent/LoadAndSave/ZT_SaveGame.h"
#include "Project/Tamber4/Game/Independent/LoadAndSave/ZT_SaveGame_Slot.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Tests/Project/Tamber4/Game/Independent/Core/ZT_TestBlueprints.h"

#include <gtest/gtest.h>

namespace zt_guimenu_messagebox_saveanswers_test
{
constexpr unsigned int kuVisibleName = 0x07D3E1FDu;
constexpr unsigned int kuNamedLevel = 0x5A7E0001u;
constexpr unsigned int kuUnnamedLevel = 0x5A7E0002u;

class MessageBoxSaveAnswers : public ZT_TestBlueprints::Fixture
{
protected:
    void SetUp() override
    {
        ZT_TestBlueprints::Fixture::SetUp();
        ZT_Levels::Test_Reset();
        ZT_Settings::Test_Reset();
        ZT_SaveGame::Test_Reset();
        m_xSavedLoadout = ZT_Player::s_xPlayerProfile.GetItems().GetCampaignLoadout();
        m_uSavedMission = ZT_Player::s_xPlayerProfile.GetGeneralGameSettings().GetCurrentMission(16);
        ZT_TestBlueprints::Set(ZT_TestBlueprints::Add(ZT_Levels::kuLevelBlueprintType, kuNamedLevel), kuVisibleName, 0x1234u);
        ZT_TestBlueprints::Add(ZT_Levels::kuLevelBlueprintType, kuUnnamedLevel);
    }
    void TearDown() override
    {
        ZT_Player::s_xPlayerProfile.GetItems().GetCampaignLoadout() = m_xSavedLoadout;
        ZT_Player::s_xPlayerProfile.GetGeneralGameSettings().SetCurrentMission(16, m_uSavedMission);
        ZT_SaveGame::Test_Reset();
        ZT_Settings::Test_Reset();
        ZT_Levels::Test_Reset();
        ZT_TestBlueprints::Fixture::TearDown();
    }
    // A checkpoint of the level saved at that hour.
    static ZT_SaveGame_CheckpointSlot& Checkpoint(unsigned int uSlot, unsigned int uLevel, unsigned int uHour)
    {
        ZT_SaveGame_CheckpointSlot& rxSlot = *ZT_SaveGame::FindCheckpointSlot(uSlot);
        rxSlot.GetInfo().m_uMissionHash = uLevel;
        rxSlot.GetInfo().m_xTime.m_uYear = 2026;
        rxSlot.GetInfo().m_xTime.m_uHour = static_cast<uint8_t>(uHour);
        return rxSlot;
    }

    ZT_GUIMenu_MessageBox_Neighbours m_xWorld;
    ZT_PlayerLoadout m_xSavedLoadout;
    unsigned int m_uSavedMission = 0;
};

TEST_F(MessageBoxSaveAnswers, TheContinueSlotIsTheNewestNamedCheckpointAndLendsItsLoadout)
{
    ZT_PlayerLoadout& rxProfileLoadout = ZT_Player::s_xPlayerProfile.GetItems().GetCampaignLoadout();
    rxProfileLoadout.SetGeneralEntry(0, 0x77u, 1);

    // No checkpoint: nothing to continue, nothing taken.
    EXPECT_FALSE(m_xWorld.HasValidContinueSlot());
    EXPECT_EQ(m_xWorld.GetContinueSlotMission(), 0u);
    m_xWorld.LoadContinueSlot();
    EXPECT_EQ(rxProfileLoadout.GetGeneralEntry(0).m_uType, 0x77u);

    // The newer checkpoint's level has no visible name: the older one continues.
    Checkpoint(2, kuNamedLevel, 8).GetInfo().m_xLoadout.SetGeneralEntry(0, 0x99u, 2);
    Checkpoint(3, kuUnnamedLevel, 9);
    ASSERT_TRUE(m_xWorld.HasValidContinueSlot());
    EXPECT_EQ(m_xWorld.GetContinueSlotMission(), kuNamedLevel);
    m_xWorld.LoadContinueSlot();
    EXPECT_EQ(rxProfileLoadout.GetGeneralEntry(0).m_uType, 0x99u);
    EXPECT_EQ(rxProfileLoadout.GetGeneralEntry(0).m_uQuantity, 2u);

    ZT_Player::s_xPlayerProfile.GetGeneralGameSettings().SetCurrentMission(16, kuNamedLevel);
    EXPECT_EQ(m_xWorld.GetCurrentCoOpMission(), kuNamedLevel);
    EXPECT_FALSE(m_xWorld.IsSaveOperationRunning());
    // A mission without a level has no files to be downloaded.
    EXPECT_FALSE(m_xWorld.IsMissionFileDownloaded(0x5A7E0099u));
}
}  // namespace zt_guimenu_messagebox_saveanswers_test
