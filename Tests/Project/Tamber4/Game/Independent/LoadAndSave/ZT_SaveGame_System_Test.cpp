// The save-game system over the platform's slot files: task order, refusals,
// the integrity word, critical errors and files that are gone; the slot
// model's lists and autosave rotation over stored checkpoints.
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/LoadAndSave/ZT_SaveGame.h"
#include "Project/Tamber4/Game/Independent/LoadAndSave/ZT_SaveGame_Slot.h"
#include "Project/Tamber4/Game/Independent/LoadAndSave/ZT_SaveGame_System.h"
#include "Project/Tamber4/Game/Independent/Profile/ZT_PlayerProfile.h"
#include "Tests/Tolva/Independent/FileAccess/Tolva_TestContentRoots.h"
#include "Tolva/Apple/Core/Tolva_Apple_Profile_System.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/NX/Core/Tolva_NX_OS.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace zt_savegame_system_test
{
class ZT_SaveGame_SystemTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZT_SaveGame::Test_Reset();
        ZT_SaveGame_System::Test_Reset();
        ZT_Game_Core::Test_Reset();
        ASSERT_TRUE(ZT_Game_Core::Initialise());
    }
    void TearDown() override
    {
        Tolva_NX_OS::WaitForBackgroundTasks();
        ZT_SaveGame_System::Test_Reset();
        ZT_SaveGame::Test_Reset();
        ZT_Game_Core::Shutdown();
        ZT_Game_Core::Test_Reset();
    }
    // Starts the system as the game does; the first Update sets up the slots
    // and loads or creates the profile.
    void Start()
    {
        ZT_SaveGame_System::Initialise(ZT_Game_Core::kuCheckpointSaveSize);
        RunUntilIdle();
    }
    // Updates until no task is left, each save written first; the slot id
    // of every task seen at the head, in order.
    std::vector<unsigned int> RunUntilIdle()
    {
        std::vector<unsigned int> xHeads;
        auto const Note = [&xHeads] {
            unsigned int const uHead = Head();
            if (uHead != ZT_SaveGame::kuNoSlot && (xHeads.empty() || xHeads.back() != uHead))
                xHeads.push_back(uHead);
        };
        for (int iUpdate = 0; iUpdate < 64; ++iUpdate)
        {
            Note();
            Tolva_NX_OS::WaitForBackgroundTasks();
            ZT_SaveGame_System::Update();
            Note();
            if (ZT_SaveGame_System::GetNumQueuedTasks() == 0 && ZT_SaveGame_System::GetState() == 0)
                break;
        }
        return xHeads;
    }
    static unsigned int Head()
    {
        ZT_LoadSave_Task xTask;
        return ZT_SaveGame_System::GetHeadTask(xTask) ? xTask.m_uSlotID : ZT_SaveGame::kuNoSlot;
    }
    std::string SlotFile(unsigned int uSlot) const
    {
        char acName[32];
        std::snprintf(acName, sizeof acName, "tamber4save%02u.save", uSlot);
        return m_xRoots.Documents() + "/" + acName;
    }
    long long FileSize(unsigned int uSlot) const
    {
        std::error_code xError;
        std::uintmax_t const uSize = std::filesystem::file_size(SlotFile(uSlot), xError);
        return xError ? -1 : static_cast<long long>(uSize);
    }

    Tolva_TestContentRoots m_xRoots;
};

TEST_F(ZT_SaveGame_SystemTest, AFirstRunWritesTheWholeSignedProfileAndACheckpointSavesTheProfileFirst)
{
    Start();
    ASSERT_EQ(FileSize(0), 614400);
    EXPECT_TRUE(ZT_SaveGame_System::IsPlayerProfileLoadComplete() || ZT_SaveGame_System::GetNumQueuedTasks() == 0);

    ZT_SaveGame_System::SaveSlot(ZT_SaveGame::GetSlot(4));
    EXPECT_TRUE(ZT_SaveGame_System::IsTaskQueued(ZT_LoadSave_Task{ZT_LOADSAVE_OP_SAVE, 0, false}));
    EXPECT_TRUE(ZT_SaveGame_System::IsTaskQueued(ZT_LoadSave_Task{ZT_LOADSAVE_OP_SAVE, 4, false}));
    EXPECT_TRUE(ZT_SaveGame_System::IsOperationOfTypeQueuedOrActive(ZT_LOADSAVE_TYPE_CHECKPOINT, ZT_LOADSAVE_OP_SAVE));
    EXPECT_FALSE(ZT_SaveGame_System::IsOperationOfTypeQueuedOrActive(ZT_LOADSAVE_TYPE_CHECKPOINT, ZT_LOADSAVE_OP_LOAD));
    // The same again: the checkpoint still waits once, and the profile
    // being written (its data taken when it started) is written once more
    // after it, with what changed since.
    ZT_SaveGame_System::SaveSlot(ZT_SaveGame::GetSlot(4));
    EXPECT_EQ(ZT_SaveGame_System::GetNumQueuedTasks(), 3u);
    ZT_SaveGame_System::SaveSlot(ZT_SaveGame::GetSlot(4)); // and again: nothing more
    EXPECT_EQ(ZT_SaveGame_System::GetNumQueuedTasks(), 3u);
    EXPECT_EQ(RunUntilIdle(), (std::vector<unsigned int>{0, 4, 0}));
    EXPECT_EQ(FileSize(4), ZT_Game_Core::kuCheckpointSaveSize);
    EXPECT_FALSE(ZT_SaveGame::GetSlot(4)->IsBusy());

    // Both stored buffers carry a sound word; the profile reads back.
    std::vector<char> xProfile(614400);
    std::FILE* pxFile = std::fopen(SlotFile(0).c_str(), "rb");
    ASSERT_NE(pxFile, nullptr);
    ASSERT_EQ(std::fread(xProfile.data(), 1, xProfile.size(), pxFile), xProfile.size());
    std::fclose(pxFile);
    EXPECT_TRUE(ZT_SaveGame_System::IsCRCSignatureValid(xProfile.data(), 614400));

    // A second run on the same storage loads that profile.
    ZT_SaveGame_System::Test_Reset();
    ZT_SaveGame::Test_Reset();
    Start();
    EXPECT_TRUE(ZT_SaveGame_System::IsPlayerProfileLoadComplete());
    EXPECT_EQ(ZT_SaveGame_System::GetLastError(), ZT_LOADSAVE_ERROR_NONE);
    EXPECT_EQ(ZT_SaveGame_System::GetErrorSlotID(), ZT_SaveGame_System::kuNoSlot);
}

TEST_F(ZT_SaveGame_SystemTest, WithSavingDisabledSavesAndDeletesAreRefusedWithoutTouchingStorage)
{
    Start();
    std::filesystem::remove(SlotFile(0));
    Tolva_Apple_Profile_System::EnumerateSaveSlots();
    ZT_SaveGame_System::SetSavingEnabled(false);
    ZT_SaveGame_System::SaveSlot(ZT_SaveGame::GetSlot(5));
    EXPECT_EQ(ZT_SaveGame_System::GetResult(), ZT_SaveGame_System::RESULT_SAVING_DISABLED);
    EXPECT_EQ(ZT_SaveGame_System::GetNumQueuedTasks(), 0u);
    EXPECT_FALSE(ZT_SaveGame::GetSlot(5)->IsBusy());
    EXPECT_FALSE(ZT_SaveGame::GetSlot(0)->IsBusy());
    RunUntilIdle();
    EXPECT_EQ(FileSize(5), -1);
    EXPECT_EQ(FileSize(0), -1);
}

TEST_F(ZT_SaveGame_SystemTest, TheIntegrityWordAcceptsMixedAndPlainHashesOnly)
{
    std::vector<char> xBuffer(64, 'x');
    unsigned int const uPlain = ZT_SaveGame_System::SignWithCRC(xBuffer.data(), 64);
    EXPECT_EQ(uPlain, Tolva_GetHashID_Binary(xBuffer.data(), 60));
    EXPECT_EQ(ZT_SaveGame_System::GetCRC(xBuffer.data(), 64), uPlain ^ ZT_Game_Core::kuCheckpointIntegrityMix);
    struct Case
    {
        char const* szName;
        unsigned int uWord;
        bool bValid;
    };
    Case const axCases[] = {
        {"mixed", uPlain ^ ZT_Game_Core::kuCheckpointIntegrityMix, true},
        {"plain", uPlain, true},
        {"neither", uPlain ^ 1u, false},
    };
    for (Case const& rxCase : axCases)
    {
        ZT_SaveGame_System::SetCRC(xBuffer.data(), 64, rxCase.uWord);
        EXPECT_EQ(ZT_SaveGame_System::IsCRCSignatureValid(xBuffer.data(), 64), rxCase.bValid) << rxCase.szName;
    }
    EXPECT_FALSE(ZT_SaveGame_System::IsCRCSignatureValid(xBuffer.data(), 3));
}

TEST_F(ZT_SaveGame_SystemTest, ProfileBuffersAreReadAtEitherSizeAndADamagedOneIsError2ForItsSlot)
{
    ZT_PlayerProfile xProfile;
    ZT_SaveGame_ProfileSlot xSlot(1, xProfile);
    std::vector<char> xBuffer(614400);
    xSlot.WriteToBuffer(xBuffer.data(), 614400);
    EXPECT_TRUE(xSlot.ReadFromBuffer(xBuffer.data(), 614400));

    // Plain (unmixed) word: still accepted; neither error 2.
    ZT_SaveGame_System::SetCRC(xBuffer.data(), 614400, Tolva_GetHashID_Binary(xBuffer.data(), 614396));
    EXPECT_TRUE(xSlot.ReadFromBuffer(xBuffer.data(), 614400));
    EXPECT_EQ(ZT_SaveGame_System::GetLastError(), ZT_LOADSAVE_ERROR_NONE);

    // An old profile: 131,072 bytes, its word at 131,068, read into the whole buffer.
    std::vector<char> xOld(614400);
    xSlot.WriteToBuffer(xOld.data(), ZT_SaveGame_ProfileSlot::s_uProfileMaxSaveSizeOld);
    EXPECT_TRUE(xSlot.ReadFromBuffer(xOld.data(), 614400));

    xBuffer[10] ^= 0x40;
    EXPECT_FALSE(xSlot.ReadFromBuffer(xBuffer.data(), 614400));
    EXPECT_EQ(ZT_SaveGame_System::GetLastError(), ZT_LOADSAVE_ERROR_CORRUPT);
    EXPECT_EQ(ZT_SaveGame_System::GetErrorSlotID(), 1u);
}

TEST_F(ZT_SaveGame_SystemTest, ACriticalErrorHoldsTheQueueInProfileLoadingAndDropsItsTasksOtherwise)
{
    Start();
    {
        std::FILE* pxFile = std::fopen(SlotFile(0).c_str(), "r+b");
        ASSERT_NE(pxFile, nullptr);
        std::fputc(0x55, pxFile); // the word no longer matches
        std::fclose(pxFile);
    }
    ZT_SaveGame::SetFrontEndLoadingProfile(true);
    ZT_SaveGame::LoadSlot(0);
    ZT_SaveGame::LoadSlot(5); // no file: never queued by the model
    ZT_SaveGame_System::ParseSlot(ZT_SaveGame::GetSlot(6));
    for (int iUpdate = 0; iUpdate < 8; ++iUpdate)
        ZT_SaveGame_System::Update();
    EXPECT_EQ(ZT_SaveGame_System::GetLastError(), ZT_LOADSAVE_ERROR_CORRUPT);
    EXPECT_EQ(ZT_SaveGame_System::GetErrorSlotID(), 0u);
    EXPECT_TRUE(ZT_SaveGame_System::IsTaskQueued(ZT_LoadSave_Task{ZT_LOADSAVE_OP_LOAD, 0, false}));
    EXPECT_EQ(ZT_SaveGame::GetSlot(0)->GetError(), ZT_LOADSAVE_ERROR_CORRUPT);
    EXPECT_TRUE(ZT_SaveGame_System::WasLastErrorCritical());

    ZT_SaveGame::SetFrontEndLoadingProfile(false);
    ZT_SaveGame_System::Update();
    EXPECT_FALSE(ZT_SaveGame_System::IsTaskQueued(ZT_LoadSave_Task{ZT_LOADSAVE_OP_LOAD, 0, false}));
    EXPECT_EQ(ZT_SaveGame_System::GetLastError(), ZT_LOADSAVE_ERROR_NONE);
    // The other slot's parse goes on (its file is missing: it fails and ends).
    RunUntilIdle();
    EXPECT_EQ(ZT_SaveGame_System::GetNumQueuedTasks(), 0u);
    EXPECT_FALSE(ZT_SaveGame::GetSlot(6)->IsBusy());
    // A slot with an error is not loaded again until the error is cleared.
    ZT_SaveGame::LoadSlot(0);
    EXPECT_EQ(ZT_SaveGame_System::GetNumQueuedTasks(), 0u);
}

// A damaged checkpoint read for its summary (as every start-up reads them)
// is refused once: the slot keeps error 2 and the tasks behind it run.
TEST_F(ZT_SaveGame_SystemTest, ADamagedCheckpointsSummaryIsRefusedOnceAndTheQueueMovesOn)
{
    Start();
    ZT_SaveGame_System::SaveSlot(ZT_SaveGame::GetSlot(6));
    RunUntilIdle();
    ASSERT_EQ(FileSize(6), ZT_Game_Core::kuCheckpointSaveSize);
    {
        std::FILE* pxFile = std::fopen(SlotFile(6).c_str(), "r+b");
        ASSERT_NE(pxFile, nullptr);
        std::fputc(0x55, pxFile); // the word no longer matches
        std::fclose(pxFile);
    }
    ZT_SaveGame_System::ParseSlot(ZT_SaveGame::GetSlot(6));
    ZT_SaveGame_System::SaveSlot(ZT_SaveGame::GetSlot(7));
    RunUntilIdle();
    EXPECT_EQ(ZT_SaveGame_System::GetNumQueuedTasks(), 0u);
    EXPECT_EQ(ZT_SaveGame::GetSlot(6)->GetError(), ZT_LOADSAVE_ERROR_CORRUPT);
    EXPECT_FALSE(ZT_SaveGame::GetSlot(6)->IsBusy());
    EXPECT_EQ(FileSize(7), ZT_Game_Core::kuCheckpointSaveSize);
}

TEST_F(ZT_SaveGame_SystemTest, ALoadOrDeleteWhoseFileIsGoneFinishesFailedAndTheQueueMovesOn)
{
    Start();
    ZT_SaveGame_System::SaveSlot(ZT_SaveGame::GetSlot(6));
    RunUntilIdle();
    ASSERT_EQ(FileSize(6), ZT_Game_Core::kuCheckpointSaveSize);
    std::filesystem::remove(SlotFile(6)); // gone behind the existence record's back
    ZT_SaveGame_System::LoadSlot(ZT_SaveGame::GetSlot(6));
    ZT_SaveGame_System::DeleteSlot(ZT_SaveGame::GetSlot(7)); // known missing
    ZT_SaveGame_System::LoadSlot(ZT_SaveGame::GetSlot(8));   // known missing
    ZT_SaveGame_System::SaveSlot(ZT_SaveGame::GetSlot(9));
    RunUntilIdle();
    EXPECT_EQ(ZT_SaveGame_System::GetNumQueuedTasks(), 0u);
    for (unsigned int uSlot : {6u, 7u, 8u, 9u})
        EXPECT_FALSE(ZT_SaveGame::GetSlot(uSlot)->IsBusy()) << uSlot;
    EXPECT_EQ(FileSize(9), ZT_Game_Core::kuCheckpointSaveSize);
}

TEST_F(ZT_SaveGame_SystemTest, AFullQueueDropsTheNewTaskAndLeavesItsSlotFree)
{
    Start();
    // Profile-kind slots the model does not list: each load's file is missing.
    ZT_PlayerProfile xProfile;
    std::vector<std::unique_ptr<ZT_SaveGame_ProfileSlot>> xSlots;
    for (unsigned int uSlot = 0; uSlot <= ZT_SaveGame_System::kuMaxTasks; ++uSlot)
        xSlots.push_back(std::make_unique<ZT_SaveGame_ProfileSlot>(100 + uSlot, xProfile));
    for (std::unique_ptr<ZT_SaveGame_ProfileSlot>& rxSlot : xSlots)
        ZT_SaveGame_System::LoadSlot(rxSlot.get());
    EXPECT_EQ(ZT_SaveGame_System::GetNumQueuedTasks(), ZT_SaveGame_System::kuMaxTasks);
    EXPECT_TRUE(xSlots[ZT_SaveGame_System::kuMaxTasks - 1]->IsBusy());
    EXPECT_FALSE(xSlots[ZT_SaveGame_System::kuMaxTasks]->IsBusy());
    EXPECT_FALSE(ZT_SaveGame_System::IsTaskQueued(ZT_LoadSave_Task{ZT_LOADSAVE_OP_LOAD, 100 + ZT_SaveGame_System::kuMaxTasks, false}));
    ZT_SaveGame_System::ClearLastError(false);
}
TEST_F(ZT_SaveGame_SystemTest, AStoredCheckpointParsesIntoItsSummaryAndADeleteEmptiesIt)
{
    Start();
    ZT_Settings::SetBaseMissionHashID(0x4D15u);
    ASSERT_TRUE(ZT_Game_Core::SaveCheckPointBlock());
    ZT_SaveGame_System::SaveSlot(ZT_SaveGame::GetSlot(5));
    RunUntilIdle();
    auto* pxSlot = static_cast<ZT_SaveGame_CheckpointSlot*>(ZT_SaveGame::GetSlot(5));
    EXPECT_EQ(pxSlot->GetInfo().m_uMissionHash, 0x4D15u); // filled after the save
    EXPECT_EQ(pxSlot->GetInfo().m_uDifficulty, ZT_Settings::GetDifficulty().GetActualSelectedDifficulty());
    EXPECT_EQ(pxSlot->GetInfo().m_uLowestSessionDifficulty, ZT_Settings::s_uLowestSessionDifficulty);
    pxSlot->GetInfo() = SaveSlotInfo();
    ZT_Settings::SetBaseMissionHashID(0);

    ZT_SaveGame_System::ParseSlot(pxSlot);
    EXPECT_TRUE(ZT_SaveGame_System::IsParsing());
    RunUntilIdle();
    EXPECT_EQ(pxSlot->GetInfo().m_uMissionHash, 0x4D15u); // read back from its checkpoint chunk
    EXPECT_EQ(pxSlot->GetError(), ZT_LOADSAVE_ERROR_NONE);

    ZT_SaveGame::DeleteSlot(5);
    RunUntilIdle();
    EXPECT_EQ(pxSlot->GetInfo().m_uMissionHash, 0u);
    EXPECT_EQ(FileSize(5), -1);
    ZT_Settings::Test_Reset();
}

TEST_F(ZT_SaveGame_SystemTest, AutosavesRotateAndTheListsShowWhatIsStored)
{
    Start();
    ZT_Settings::SetBaseMissionHashID(0x4D15u);
    ASSERT_TRUE(ZT_Game_Core::SaveCheckPointBlock());
    // No autosave yet: every summary has the same time, so slot 2 comes first.
    std::vector<unsigned int> xOldest{ZT_SaveGame::GetOldestAutoSaveSlot()};
    for (int iSave = 0; iSave < 2; ++iSave)
    {
        ZT_SaveGame::SaveSlot(xOldest.back());
        RunUntilIdle();
        xOldest.push_back(ZT_SaveGame::GetOldestAutoSaveSlot());
    }
    EXPECT_EQ(xOldest, (std::vector<unsigned int>{2, 3, 2}));

    // The campaign's load list: the newest checkpoint shows as an entry of
    // its own, the older one as an autosave, empty manual slots as empty.
    struct Case
    {
        bool bSaving;
        int iRow;
        int iTemplate;
    };
    Case const axCases[] = {{false, 0, 2}, {false, 1, 0}, {false, 2, 1}, {false, 3, 2}, {false, 4, 3}, {false, 10, -1},
                            {true, 0, 2},  {true, 1, 3},  {true, 6, 3},  {true, 7, -1}};
    for (Case const& rxCase : axCases)
    {
        ZT_SaveGame::SetIsSavingGame(rxCase.bSaving);
        EXPECT_EQ(ZT_SaveGame::GetRowTemplate(rxCase.iRow), rxCase.iTemplate) << rxCase.bSaving << " " << rxCase.iRow;
    }
    ZT_SaveGame::SetIsSavingGame(true);
    EXPECT_EQ(ZT_SaveGame::GetInitialRow(), 1);  // the first manual row without data
    ZT_SaveGame::SetIsSavingGame(false);
    EXPECT_EQ(ZT_SaveGame::GetInitialRow(), 1);  // the newest checkpoint
    EXPECT_TRUE(ZT_SaveGame::GetSlotsExistForGameMode(GAMEMODE_CAMPAIGN));
    EXPECT_TRUE(ZT_SaveGame::DoAutosavesExistForGameMode(GAMEMODE_CAMPAIGN));
    EXPECT_FALSE(ZT_SaveGame::DoAutosavesExistForGameMode(GAMEMODE_OVERWATCH));

    // The next start reads every stored checkpoint's summary back.
    ZT_SaveGame_System::Test_Reset();
    ZT_SaveGame::Test_Reset();
    ZT_Settings::SetBaseMissionHashID(0);
    Start();
    EXPECT_EQ(ZT_SaveGame::FindCheckpointSlot(2)->GetInfo().m_uMissionHash, 0x4D15u);
    EXPECT_EQ(ZT_SaveGame::FindCheckpointSlot(3)->GetInfo().m_uMissionHash, 0x4D15u);
    EXPECT_EQ(ZT_SaveGame::FindCheckpointSlot(4)->GetInfo().m_uMissionHash, 0u);
    ZT_SaveGame::InvalidateCheckpointSaves();
    RunUntilIdle();
    EXPECT_EQ(FileSize(2), -1);
    EXPECT_EQ(FileSize(3), -1);
    ZT_Settings::Test_Reset();
}

TEST_F(ZT_SaveGame_SystemTest, ASaveStillQueuedAtShutdownIsWrittenFirst)
{
    Start();
    ZT_SaveGame::SaveSlot(6); // the profile, then slot 6: neither has started
    ZT_SaveGame_System::Shutdown();
    EXPECT_EQ(FileSize(6), ZT_Game_Core::kuCheckpointSaveSize);
    EXPECT_EQ(ZT_SaveGame_System::GetNumQueuedTasks(), 0u);
}

// Records the prompts and boxes the pages open, and what a load brings in.
class PageRecorder : public ZT_SaveGame_Neighbours
{
public:
    void OpenConfirmationPrompt(unsigned int uText, void (*pfnConfirmed)()) override
    {
        m_xPrompts.push_back(uText);
        m_pfnConfirm = pfnConfirmed;
    }
    void OpenMessageBox(unsigned int uText, unsigned int, unsigned int) override { m_xBoxes.push_back(uText); }
    void CloseAllMessageBoxes() override { m_xBoxes.clear(); }
    void SetCurrentMission(unsigned int uMode, unsigned int uMission) override { m_xMission = {uMode, uMission}; }
    void Confirm()
    {
        if (auto pfnConfirm = std::exchange(m_pfnConfirm, nullptr))
            pfnConfirm();
    }
    std::vector<unsigned int> m_xPrompts, m_xBoxes;
    std::pair<unsigned int, unsigned int> m_xMission{0, 0};
    void (*m_pfnConfirm)() = nullptr;
};

TEST_F(ZT_SaveGame_SystemTest, SavingOverALevelDeletingAndLoadingAskFirst)
{
    PageRecorder xPage;
    ZT_SaveGame_Neighbours::Set(&xPage);
    Start();
    ZT_Settings::SetBaseMissionHashID(0x4D15u);
    ZT_SaveGame::SetIsSavingGame(true);
    ZT_SaveGame::ForceListBoxSlot(1); // slot 4

    ZT_SaveGame::OnSavePressed(); // an empty row: saved at once
    RunUntilIdle();
    EXPECT_TRUE(xPage.m_xPrompts.empty());
    EXPECT_EQ(FileSize(4), ZT_Game_Core::kuCheckpointSaveSize);
    EXPECT_FLOAT_EQ(ZT_SaveGame::GetSaveDisplayTimerValue(), 3.0f);
    ZT_SaveGame::OnSavePressed(); // over a level: the prompt first
    EXPECT_EQ(xPage.m_xPrompts, (std::vector<unsigned int>{0x5D6FCCD8u}));
    EXPECT_EQ(ZT_SaveGame_System::GetNumQueuedTasks(), 0u);
    xPage.Confirm();
    EXPECT_TRUE(ZT_SaveGame_System::IsTaskQueued(ZT_LoadSave_Task{ZT_LOADSAVE_OP_SAVE, 4, false}));
    RunUntilIdle();

    // Loading the row: asked, then read while a box says so, then applied.
    ZT_SaveGame::SetIsSavingGame(false);
    ZT_SaveGame::ForceListBoxSlot(1); // the newest checkpoint: slot 4
    ASSERT_EQ(ZT_SaveGame::GetSlotFromIndex(1), 4u);
    EXPECT_TRUE(ZT_SaveGame::OnLoadPressed());
    EXPECT_EQ(xPage.m_xPrompts.back(), 0xB39711DDu);
    xPage.Confirm();
    EXPECT_EQ(ZT_SaveGame::GetManualLoadSlot(), 4u);
    EXPECT_EQ(xPage.m_xBoxes, (std::vector<unsigned int>{0xCB61226Du}));
    EXPECT_FALSE(ZT_SaveGame::OnLoadPressed()); // one manual load at a time
    ZT_SaveGame::UpdateLoad(); // the summary is still being read
    EXPECT_EQ(ZT_SaveGame::GetManualLoadSlot(), 4u);
    RunUntilIdle();
    ZT_SaveGame::UpdateLoad();
    EXPECT_EQ(ZT_SaveGame::GetManualLoadSlot(), ZT_SaveGame::kuNoSlot);
    EXPECT_TRUE(xPage.m_xBoxes.empty());
    EXPECT_EQ(xPage.m_xMission, (std::pair<unsigned int, unsigned int>{16, 0x4D15u}));

    ZT_SaveGame::OnDeletePressed();
    EXPECT_EQ(xPage.m_xPrompts.back(), 0x997D5E2Bu);
    xPage.Confirm();
    RunUntilIdle();
    EXPECT_EQ(FileSize(4), -1);
    ZT_SaveGame::OnDeletePressed(); // nothing stored: nothing to ask
    EXPECT_EQ(xPage.m_xPrompts.size(), 3u);
    ZT_SaveGame_Neighbours::Set(nullptr);
    ZT_Settings::Test_Reset();
}
} // namespace zt_savegame_system_test
