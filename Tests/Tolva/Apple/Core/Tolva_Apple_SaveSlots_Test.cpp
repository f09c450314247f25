/*
 * Runs the save-slot system against test content roots and checks what saves, loads and deletions
 * leave on disk, in the slot's state and in the cloud mirror's flags. A save is started by Save,
 * written by a background task and closed by a later Update, so the tests wait for the tasks and
 * then update before they look. Loads and deletions are checked straight after the call. The cloud
 * flags and the write fault are static, so the fixture resets them around its tests. The last test
 * uses the cloud storage system and its console command without the fixture.
 */
#include "StandIn/Foundation/NS_FileHandle.h"
#include "Tests/Tolva/Independent/FileAccess/Tolva_TestContentRoots.h"
#include "Tolva/Apple/Core/Tolva_Apple_Profile_System.h"
#include "Tolva/Apple/Core/Tolva_Apple_SaveData.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_CloudStorage_System.h"
#include "Tolva/NX/Core/Tolva_NX_OS.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

namespace tolva_apple_saveslots_test
{
using Bytes = std::vector<unsigned char>;

// Holds the background queue until released, so a save stays in flight.
struct QueueGate
{
    std::mutex xMutex;
    std::condition_variable xOpen;
    bool bOpen = false;
    static void Wait(void* pData, uint32_t)
    {
        auto* pxGate = static_cast<QueueGate*>(pData);
        std::unique_lock<std::mutex> xLock(pxGate->xMutex);
        // The predicate is tested under the lock before sleeping, so an Open that came first is
        // not missed and a spurious wake goes back to waiting.
        pxGate->xOpen.wait(xLock, [&] { return pxGate->bOpen; });
    }
    void Open()
    {
        // bOpen changes under the mutex; otherwise the notification could fall between the
        // waiter's check and its sleep and be lost.
        std::lock_guard<std::mutex> xLock(xMutex);
        bOpen = true;
        xOpen.notify_all();
    }
};

class Tolva_Apple_SaveSlots : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Tolva_CloudStorage_System::ResetSyncRequired();
        Tolva_CloudStorage_System::ClearDeleteRequest();
        Tolva_Apple_Profile_System::Initialise("tamber4save", 34, 4096, 1024);
    }
    void TearDown() override
    {
        // A deletion asks the cloud mirror to delete the slot's file by its
        // name, which goes with the slot.
        Tolva_CloudStorage_System::ClearDeleteRequest();
        Tolva_Apple_Profile_System::Shutdown();
        // -1 switches the injected fault off; the setting is static and would otherwise reach the
        // next test's saves.
        NS::FileHandle::StandIn_SetWriteFaultAfter(-1);
    }
    // Slot 3 gives the documents root plus /tamber4save03.save. GetSlot's result is used
    // unchecked, so uSlot must be one of the 34 slots, 0 to 33.
    std::string SlotPath(unsigned int uSlot) const
    {
        return m_xRoots.Documents() + "/" + Tolva_Apple_Profile_System::GetSlot(uSlot)->GetFileName();
    }
    // A save, run to its end.
    void SaveNow(unsigned int uSlot, Bytes const& axBytes)
    {
        Tolva_Apple_Profile_System::Save(uSlot, axBytes.data(), static_cast<unsigned int>(axBytes.size()));
        // The order matters: an Update made while the write is still queued leaves the save in
        // progress, and the next Save would then be refused.
        Tolva_NX_OS::WaitForBackgroundTasks();
        Tolva_Apple_Profile_System::Update();
    }

    // Being a member, it is built before SetUp and destroyed after TearDown, so the roots exist
    // for the whole life of the profile system.
    Tolva_TestContentRoots m_xRoots;
};

TEST_F(Tolva_Apple_SaveSlots, SlotNamesAndExistence)
{
    EXPECT_STREQ(Tolva_Apple_Profile_System::GetSlot(7)->GetFileName(), "tamber4save07.save");
    EXPECT_STREQ(Tolva_Apple_Profile_System::GetSlot(33)->GetFileName(), "tamber4save33.save");
    EXPECT_EQ(Tolva_Apple_Profile_System::GetSlot(34), nullptr);
    EXPECT_FALSE(Tolva_Apple_Profile_System::SlotContainsData(5));   // looked for at start: none
    Tolva_Apple_Profile_System::GetSlot(5)->SetFileExistence(Tolva_Apple_SaveData::FILE_EXISTENCE_UNKNOWN);
    EXPECT_TRUE(Tolva_Apple_Profile_System::SlotContainsData(5));    // not known counts as data
    EXPECT_FALSE(Tolva_Apple_Profile_System::SlotContainsData(34));
    Tolva_Apple_Profile_System::Save(34, "x", 1);   // no such slot: nothing
    EXPECT_EQ(Tolva_Apple_Profile_System::GetState(), Tolva_Apple_Profile_System::STATE_IDLE);
}

TEST_F(Tolva_Apple_SaveSlots, ASaveInFlightRefusesAnotherAndSyncsOnlyWhenDone)
{
    QueueGate xGate;
    // Queued ahead of the save, so the save's own task cannot run until Open.
    Tolva_NX_OS::SubmitBackgroundTask(&QueueGate::Wait, &xGate, 0);
    Bytes const axFirst(20, 0xAA), axSecond(5, 0xBB);
    Tolva_Apple_Profile_System::Save(3, axFirst.data(), 20);
    EXPECT_EQ(Tolva_Apple_Profile_System::GetState(), Tolva_Apple_Profile_System::STATE_SAVING);
    Tolva_Apple_Profile_System::Save(4, axSecond.data(), 5);   // refused: one operation at a time
    EXPECT_EQ(Tolva_Apple_Profile_System::GetCurrentOpSlot(), 3u);
    Tolva_Apple_Profile_System::Update();   // still busy
    EXPECT_FALSE(Tolva_CloudStorage_System::IsSyncRequired());
    // Must come before the wait: with the gate shut, WaitForBackgroundTasks would never return.
    // The wait in turn keeps xGate, a local, alive until its task is over.
    xGate.Open();
    Tolva_NX_OS::WaitForBackgroundTasks();
    Tolva_Apple_Profile_System::Update();
    EXPECT_EQ(Tolva_Apple_Profile_System::GetState(), Tolva_Apple_Profile_System::STATE_IDLE);
    EXPECT_TRUE(Tolva_CloudStorage_System::IsSyncRequired());
    EXPECT_EQ(Tolva_TestContentRoots::ReadFile(SlotPath(3)), axFirst);
    EXPECT_TRUE(Tolva_Apple_Profile_System::SlotContainsData(3));
    // The refused save is dropped, not queued for later: slot 4 still has no contents after
    // everything has run.
    EXPECT_EQ(Tolva_TestContentRoots::ReadFile(SlotPath(4)), Bytes());

    // Loads complete in the call.
    Bytes axLoaded(20, 0);
    Tolva_Apple_Profile_System::Load(3, axLoaded.data(), 20);
    EXPECT_EQ(axLoaded, axFirst);
    EXPECT_EQ(Tolva_Apple_Profile_System::GetState(), Tolva_Apple_Profile_System::STATE_IDLE);
}

TEST_F(Tolva_Apple_SaveSlots, SavesLandWholeOrNotAtAll)
{
    Bytes const axOld(20, 0x11);
    SaveNow(2, axOld);
    // A shorter save leaves no old tail.
    Bytes const axShort(10, 0x22);
    // Overwriting in place would leave 10 bytes of 0x22 followed by 10 of 0x11.
    SaveNow(2, axShort);
    EXPECT_EQ(Tolva_TestContentRoots::ReadFile(SlotPath(2)), axShort);

    // A write fault mid-save fails it; the slot keeps its last good contents and no sync is asked.
    Tolva_CloudStorage_System::ResetSyncRequired();
    NS::FileHandle::StandIn_SetWriteFaultAfter(4);
    Bytes const axNew(40, 0x33);
    SaveNow(2, axNew);
    NS::FileHandle::StandIn_SetWriteFaultAfter(-1);
    // The failure is kept by the slot, while the system as a whole goes back to idle and can take
    // the next operation.
    EXPECT_EQ(Tolva_Apple_Profile_System::GetSlot(2)->GetState(), Tolva_Apple_SaveData::STATE_FAILED);
    EXPECT_EQ(Tolva_Apple_Profile_System::GetState(), Tolva_Apple_Profile_System::STATE_IDLE);
    EXPECT_FALSE(Tolva_CloudStorage_System::IsSyncRequired());
    EXPECT_EQ(Tolva_TestContentRoots::ReadFile(SlotPath(2)), axShort);
    Bytes axLoaded(10, 0);
    Tolva_Apple_Profile_System::Load(2, axLoaded.data(), 10);
    EXPECT_EQ(axLoaded, axShort);

    // A missing file fails a load and changes nothing.
    Bytes axNothing(4, 0x7F);
    // Slot 9 was never saved in this test. The 0x7F filling would show up a load that cleared or
    // partly filled the buffer.
    Tolva_Apple_Profile_System::Load(9, axNothing.data(), 4);
    EXPECT_EQ(Tolva_Apple_Profile_System::GetSlot(9)->GetState(), Tolva_Apple_SaveData::STATE_FAILED);
    EXPECT_EQ(axNothing, Bytes(4, 0x7F));
    Tolva_Apple_Profile_System::Update();
    EXPECT_EQ(Tolva_Apple_Profile_System::GetState(), Tolva_Apple_Profile_System::STATE_IDLE);
}

// A save cut off by the process ending leaves its temporary file behind; the
// next save over it writes its own bytes and no tail of the old ones,
// whether the leftover is longer or shorter.
TEST_F(Tolva_Apple_SaveSlots, ASaveOverALeftoverTemporaryFileLeavesNoOldTail)
{
    // Against the 16-byte save, 0 and 4 are shorter leftovers, 64 and 3000 longer ones.
    for (size_t uLeftover : {size_t(0), size_t(4), size_t(64), size_t(3000)})
    {
        SCOPED_TRACE(uLeftover);
        std::string const szTemporary = SlotPath(6) + ".tmp";
        Tolva_TestContentRoots::WriteFile(szTemporary, Bytes(uLeftover, 0xEE));
        // The fill byte differs in each round (0, 4, 64, and 3000 cut to 184), so the slot file of
        // the round before cannot pass for this one, and none equals the leftover's 0xEE.
        Bytes const axSave(16, static_cast<unsigned char>(uLeftover));
        SaveNow(6, axSave);
        EXPECT_EQ(Tolva_Apple_Profile_System::GetSlot(6)->GetState(), Tolva_Apple_SaveData::STATE_DONE);
        EXPECT_EQ(Tolva_TestContentRoots::ReadFile(SlotPath(6)), axSave);
    }
}

TEST_F(Tolva_Apple_SaveSlots, DeletingAsksTheMirrorToDeleteToo)
{
    Tolva_Apple_Profile_System::Delete(6);   // never saved: created and deleted
    EXPECT_EQ(Tolva_Apple_Profile_System::GetSlot(6)->GetFileExistence(), Tolva_Apple_SaveData::FILE_EXISTENCE_NONE);
    ASSERT_NE(Tolva_CloudStorage_System::GetDeleteRequest(), nullptr);
    EXPECT_STREQ(Tolva_CloudStorage_System::GetDeleteRequest(), "tamber4save06.save");
    EXPECT_EQ(Tolva_Apple_Profile_System::GetState(), Tolva_Apple_Profile_System::STATE_IDLE);
}

std::wstring g_wszOutput;
void Capture(wchar_t const* wszText)
{
    // Appended, so output that arrives in several calls is kept whole; the test clears the string
    // first.
    g_wszOutput += wszText;
}

TEST(Tolva_CloudStorage_System, FilesByHashAndOnePendingDeletion)
{
    Tolva_CommandConsole::EarlyInitialise();
    Tolva_CloudStorage_System::Initialise();
    g_wszOutput.clear();
    Tolva_CommandConsole::Execute(L"CloudStorage.IsSyncRequired", nullptr, &Capture);
    EXPECT_EQ(g_wszOutput, L"1");
    Tolva_CloudStorage_System::Shutdown();

    static char const szSlot[] = "Saves/Slot01.save";
    Tolva_CloudStorage_System::AddFileToSync(szSlot);
    Tolva_CloudStorage_System::AddFileToSync(szSlot);
    // Look-up ignores case and treats a backslash as a slash, so this spelling finds
    // Saves/Slot01.save.
    EXPECT_TRUE(Tolva_CloudStorage_System::ShouldSyncFile("SAVES\\slot01.SAVE"));
    EXPECT_FALSE(Tolva_CloudStorage_System::ShouldSyncFile("Saves/Slot02.save"));

    Tolva_CloudStorage_System::RequestDelete("a.save");
    Tolva_CloudStorage_System::RequestDelete("b.save");
    // There is room for one request: the second replaces the first, and a.save is forgotten.
    EXPECT_STREQ(Tolva_CloudStorage_System::GetDeleteRequest(), "b.save");
    Tolva_CloudStorage_System::ClearDeleteRequest();
    EXPECT_EQ(Tolva_CloudStorage_System::GetDeleteRequest(), nullptr);
    Tolva_CommandConsole::Shutdown();
}
} // namespace tolva_apple_saveslots_test
