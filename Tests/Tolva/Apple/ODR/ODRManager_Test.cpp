#include "Tolva/Apple/ODR/ODRManager.h"
#include "Tolva/Apple/ODR/ODRManager_Download_MessageBox.h"
#include "Tolva/Apple/ODR/ODRManager_Request_Download_MessageBox.h"

#include "StandIn/Foundation/NS_BundleResourceRequest.h"
#include "StandIn/Foundation/NS_FileHandle.h"
#include "Tolva/Apple/FileAccess/Tolva_Apple_FileAccess.h"
#include "Tolva/Independent/Core/Threads/Tolva_Thread_System.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include "Tests/Tolva/Independent/FileAccess/Tolva_TestContentRoots.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <vector>

namespace odrmanager_test
{

typedef std::vector<unsigned char> Bytes;

// Atomic because a download thread may read the connection or end the program while the test
// thread changes or checks these values. In the tests 0 is no connection, 1 is wireless and 2 is
// cellular.
std::atomic<uint32_t> g_uConnection{1};
std::atomic<int> g_iEndProgramCalls{0};
uint32_t TestConnection() { return g_uConnection.load(); }
// Counts the call instead of ending the process, so a test can check that the program would have
// stopped.
void RecordEndProgram() { g_iEndProgramCalls.fetch_add(1); }

// Tag and file name together form the content, for example "x:y" for tag x and file y. A file
// copied from the wrong pack or under the wrong name therefore has the wrong bytes.
Bytes Content(std::string const& szTag, std::string const& szFile)
{
    std::string const szText = szTag + ":" + szFile;
    return Bytes(szText.begin(), szText.end());
}

// Yields until the condition holds, with no time limit, so use it only for something a running
// thread will bring about.
template <typename Predicate> void WaitFor(Predicate fnDone)
{
    while (!fnDone())
        Tolva_Thread_System::Platform_YieldCurrentThread();
}

class ODRManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        NS::BundleResourceRequest::StandIn_Reset();
        NS::BundleResourceRequest::StandIn_SetPackRoot((m_xRoots.Root() + "/packs").c_str());
        g_uConnection.store(1);
        g_iEndProgramCalls.store(0);
        // The hooks are in place before any test starts a download, so no thread sees the real
        // connection or the real program end.
        ODRManager::Test_SetGetConnectionType(&TestConnection);
        ODRManager::Test_SetEndProgram(&RecordEndProgram);
        ODRManager::Reset();
    }
    void TearDown() override
    {
        ODRManager::Reset();
        WaitFor([] { return ODRManager::GetRunningDownloadThreads() == 0; });
        NS::FileHandle::StandIn_SetWriteFaultAfter(-1);
        NS::BundleResourceRequest::StandIn_Reset();
        ODRManager::Test_Reset();
        ODRManager_Download_MessageBox::Test_Reset();
        ODRManager_Request_Download_MessageBox::Test_Reset();
    }

    // Puts every file of a table in the cache root, as a finished copy would.
    void CopyTable(uint32_t eTable) const
    {
        // Files go directly under the cache root by their own relative path, without a folder for
        // the tag. The packs, in contrast, have one folder per tag.
        for (auto const& xResource : ODRManager::GetResources(eTable))
            for (std::string const& szFile : xResource.second)
                Tolva_TestContentRoots::WriteFile(m_xRoots.Caches() + "/" + szFile, Content(xResource.first, szFile));
    }
    // Writes the packs of a table the platform serves, leaving out one file.
    void WritePacks(uint32_t eTable, std::string const& szLeaveOut = std::string()) const
    {
        for (auto const& xResource : ODRManager::GetResources(eTable))
            for (std::string const& szFile : xResource.second)
                if (szFile != szLeaveOut)
                    Tolva_TestContentRoots::WriteFile(m_xRoots.Root() + "/packs/" + xResource.first + "/" + szFile,
                                                      Content(xResource.first, szFile));
    }
    bool InCache(std::string const& szFile) const { return std::filesystem::exists(m_xRoots.Caches() + "/" + szFile); }
    // A copy carries the extension .part until it is finished, so one of these after a download
    // means a copy was cut short and not cleaned up.
    bool AnyTemporaryLeft() const
    {
        for (auto const& xEntry : std::filesystem::recursive_directory_iterator(m_xRoots.Caches()))
            if (xEntry.path().extension() == ".part")
                return true;
        return false;
    }
    // Runs the download on the calling thread and returns when it has ended, so state and files
    // can be checked on the next line.
    static void DownloadNow(uint32_t eType) { ODRManager::DownloadAssets(&eType); }

    Tolva_TestContentRoots m_xRoots;
};

// ---- tag tables ------------------------------------------------------------------

TEST(ODRManagerTables, TagCountsSizesAndFileListsFollowTheBuildRules)
{
    // Each case checks the number of files, the first and last name and the byte size of one tag,
    // so a wrong count or a shifted end shows without listing the whole table.
    struct Case
    {
        // Table 0 is the initial install, 1 the Varnok pack, 2 the tags starting with dlc, and 3
        // the campaign with its levels.
        uint32_t eTable;
        char const* szTag;
        size_t uFiles;
        uint32_t uSize;
        char const* szFirst;
        char const* szLast;
    };
    Case const axCases[] = {
        {0, "initial_install_envs", 131, 396354621u, "envs/3d_frontend/3d_frontend.pc",
         "envs/island/m01_island.pc_wav_sp.ios.sounds"},
        {0, "initial_install_blob_0", 1, 126767998u, "initial_install_blob.pc_textures", "initial_install_blob.pc_textures"},
        {0, "initial_install_blob_1", 1, 123510018u, "initial_install_blob1.pc_textures",
         "initial_install_blob1.pc_textures"},
        {0, "sounds", 50, 388164458u, "sounds/gmsnd.tlx_am", "sounds/gmsnd.tlx_wav_sp.ios.streamsounds"},
        {0, "initial_fmv", 8, 24541215u, "fmv/intro.mp4", "sounds/fmv/sp/intro.caf"},
        {1, "varnok_blob_3", 1, 48860167u, "varnok_blob3.pc_textures", "varnok_blob3.pc_textures"},
        {2, "dlc_blob_0", 1, 125538625u, "dlc_blob.pc_textures", "dlc_blob.pc_textures"},
        {2, "dlc_fmv", 12, 95533288u, "fmv/m11_intro.mp4", "sounds/fmv/en/m13_outro.caf"},
        {3, "marina", 89, 406430911u, "envs/marina/marina.pc", "envs/marina/sv05_marina.pc_wav_sp.ios.sounds"},
        {3, "village", 45, 151917220u, "envs/mp/village/village.pc", "envs/mp/village/sv01_village.pc_wav_sp.ios.sounds"},
        {3, "campaign_blob_4", 1, 53182760u, "campaign_blob4.pc_textures", "campaign_blob4.pc_textures"},
        {3, "campaign_fmv", 40, 133744470u, "fmv/level_2.mp4", "sounds/fmv/sp/epilogue.caf"},
    };
    for (Case const& xCase : axCases)
    {
        SCOPED_TRACE(xCase.szTag);
        auto const& xFiles = ODRManager::GetResources(xCase.eTable).at(xCase.szTag);
        ASSERT_EQ(xFiles.size(), xCase.uFiles);
        EXPECT_EQ(ODRManager::GetResourceGroups(xCase.eTable).at(xCase.szTag), xCase.uSize);
        EXPECT_EQ(xFiles.front(), xCase.szFirst);
        EXPECT_EQ(xFiles.back(), xCase.szLast);
    }

    // Number of tags in tables 0 to 3. The size map and the file map must both have this many, and
    // the lookup by tag below then proves that they hold the same tags.
    size_t const auTags[] = {11, 6, 12, 18};
    for (uint32_t eTable = 0; eTable < 4; ++eTable)
    {
        EXPECT_EQ(ODRManager::GetResourceGroups(eTable).size(), auTags[eTable]);
        EXPECT_EQ(ODRManager::GetResources(eTable).size(), auTags[eTable]);
        for (auto const& xGroup : ODRManager::GetResourceGroups(eTable))
            for (std::string const& szFile : ODRManager::GetResources(eTable).at(xGroup.first))
                EXPECT_EQ(szFile.find_first_of("\\ABCDEFGHIJKLMNOPQRSTUVWXYZ"), std::string::npos) << szFile;
    }

    // A level stem in order; the two exceptional stems put .pc before .mimg.
    auto const& xMarina = ODRManager::GetResources(3).at("marina");
    // Index 0 is the level's own marina.pc, so the first stem begins at index 1. Fixed positions
    // pin the order as well as the names.
    EXPECT_EQ(xMarina[1], "envs/marina/m02_marina.mimg");
    EXPECT_EQ(xMarina[2], "envs/marina/m02_marina.pc");
    EXPECT_EQ(xMarina[7], "envs/marina/m02_marina.pc_entdata_5");
    EXPECT_EQ(xMarina[8], "envs/marina/m02_marina.pc_entheader");
    // Here .pc comes before .mimg, the reverse of indices 1 and 2 above.
    EXPECT_EQ(xMarina[45], "envs/marina/sv05_marina.pc");
    EXPECT_EQ(xMarina[46], "envs/marina/sv05_marina.mimg");
    EXPECT_EQ(xMarina[51], "envs/marina/sv05_marina.pc_entdata");
    // The front-end scene has no .mimg, entity data or entity header.
    auto const& xEnvs = ODRManager::GetResources(0).at("initial_install_envs");
    EXPECT_EQ(xEnvs[5], "envs/3d_frontend/3d_frontend.pc_fr");
    // One entry too many or too few anywhere before this position would move it, so it also guards
    // the length of the front-end list.
    EXPECT_EQ(xEnvs[41], "envs/shooting_range/shooting_range.pc");
}

// ---- readiness and sizes ---------------------------------------------------------

TEST_F(ODRManagerTest, ReadinessFlagsMarkOnlyTheCompletePacks)
{
    CopyTable(0);
    CopyTable(2);
    // Starts with all bits set, so the check also shows that AssetsReady clears the bits of packs
    // that are not complete.
    uint8_t uFlags = 0xFF;
    EXPECT_FALSE(ODRManager::AssetsReady(3, TOLVA_APPLE_OPEN_CACHE, &uFlags));
    // Bit 1 stands for table 2, which was just copied. Table 0 is complete too but has no bit, and
    // the missing table 3 makes the overall answer false.
    EXPECT_EQ(uFlags, 0x2);
    EXPECT_FALSE(ODRManager::AssetsReady(3, TOLVA_APPLE_OPEN_CACHE, nullptr));
    EXPECT_TRUE(ODRManager::AssetsReady(0, TOLVA_APPLE_OPEN_CACHE, nullptr));

    // Check mode 0: missing tags that are already on the device count as ready.
    for (auto const& xGroup : ODRManager::GetResourceGroups(1))
        NS::BundleResourceRequest::StandIn_SetOnDevice(xGroup.first.c_str(), true);
    // The cache holds none of this table, so with mode 0 the packs on the device are what makes it
    // ready.
    WritePacks(1);
    EXPECT_TRUE(ODRManager::AssetsReady(1, 0, &uFlags));
    // Bit 0 stands for table 1. Bit 1 stays clear although table 2 is still in the cache, since
    // the question was about table 1.
    EXPECT_EQ(uFlags, 0x1);
    EXPECT_FALSE(ODRManager::AssetsReady(3, 0, nullptr));
    // A readiness check may ask whether a tag is on the device, but it must not start a download.
    EXPECT_EQ(NS::BundleResourceRequest::StandIn_GetFullAccessCount(), 0u);
}

TEST_F(ODRManagerTest, DownloadSizeCountsOnlyTagsNeitherCopiedNorOnTheDevice)
{
    CopyTable(0);
    EXPECT_EQ(ODRManager::GetDownloadSize(0), 0u);
    // There are four tables, 0 to 3, so 4 names none of them and the size is 0.
    EXPECT_EQ(ODRManager::GetDownloadSize(4), 0u);
    uint64_t ulVarnok = 0;
    for (auto const& xGroup : ODRManager::GetResourceGroups(1))
        ulVarnok += xGroup.second;
    EXPECT_EQ(ODRManager::GetDownloadSize(1), ulVarnok);
    WritePacks(1);
    NS::BundleResourceRequest::StandIn_SetOnDevice("varnok_fmv", true);
    // The amount taken off is the size of varnok_fmv. That tag is on the device but not yet
    // copied, so it needs no download.
    EXPECT_EQ(ODRManager::GetDownloadSize(1), ulVarnok - 23894377u);

    // Everything copied: the request box asks about 0 bytes.
    CopyTable(1);
    ODRManager::SetDownloadAsset(1);
    // A stale value on purpose: OnPopulate has to work the size out again from the requested table
    // and replace it.
    ODRManager::SetMasterDownloadSize(12345);
    s_xODRManagerRequestDownloadMsgBox.OnPopulate();
    EXPECT_EQ(ODRManager::GetMasterDownloadSize(), 0u);
}

// ---- downloads -------------------------------------------------------------------

TEST_F(ODRManagerTest, DownloadCopiesEveryMissingTagAndSkipsCopiedOnes)
{
    CopyTable(0);
    WritePacks(1);
    DownloadNow(1);
    EXPECT_EQ(ODRManager::GetState(), ODRManager::ODR_STATE_COMPLETE);
    // Six is the number of tags in table 1. A download of a pack also covers the initial install,
    // whose tags are skipped here because they are already copied.
    EXPECT_EQ(NS::BundleResourceRequest::StandIn_GetFullAccessCount(), 6u);   // no request for the initial install
    EXPECT_TRUE(ODRManager::AssetsReady(1, TOLVA_APPLE_OPEN_CACHE, nullptr));
    std::string const szFile = "envs/varnok_outpost/m10_varnok_outpost.pc_textures";
    // Reads one file back to show that the bytes came from its own tag's pack.
    EXPECT_EQ(Tolva_TestContentRoots::ReadFile(m_xRoots.Caches() + "/" + szFile), Content("varnok_outpost", szFile));
    EXPECT_FALSE(AnyTemporaryLeft());
    EXPECT_EQ(ODRManager::GetDownloadSize(1), 0u);
}

TEST_F(ODRManagerTest, FailuresShowTheirStateWithCodeAndDescription)
{
    struct Case
    {
        char const* szName;
        uint32_t uConnection;
        // 0 means that the platform reports no failure in this case.
        int iCode;
        int32_t eState;
    };
    Case const axCases[] = {
        {"no connection before the request", 0, 0, ODRManager::ODR_STATE_NO_CONNECTION},
        {"out of space", 1, ODRManager::kiOutOfSpaceError, ODRManager::ODR_STATE_OUT_OF_SPACE},
        {"other platform error", 1, 4099, ODRManager::ODR_STATE_ERROR},
    };
    CopyTable(0);
    WritePacks(1);
    for (Case const& xCase : axCases)
    {
        SCOPED_TRACE(xCase.szName);
        // Clears the state and error of the case before, so each result comes from its own
        // download.
        ODRManager::Reset();
        g_uConnection.store(xCase.uConnection);
        if (xCase.iCode)
            for (auto const& xGroup : ODRManager::GetResourceGroups(1))
                NS::BundleResourceRequest::StandIn_SetFailure(xGroup.first.c_str(), xCase.iCode, "The disk is full.");
        DownloadNow(1);
        EXPECT_EQ(ODRManager::GetState(), xCase.eState);
        if (xCase.iCode)
        {
            EXPECT_EQ(ODRManager::GetErrorCode(), xCase.iCode);
            // The description is the platform's text with two line breaks and a space in front,
            // ready to stand below a heading in the box.
            EXPECT_STREQ(ODRManager::GetErrorDesc(), L"\n\n The disk is full.");
        }
        // Code 0 removes the failure again, so it does not reach the next case.
        for (auto const& xGroup : ODRManager::GetResourceGroups(1))
            NS::BundleResourceRequest::StandIn_SetFailure(xGroup.first.c_str(), 0, nullptr);
    }
}

TEST_F(ODRManagerTest, FailedCopyShowsTheErrorAndLeavesNoCutFile)
{
    CopyTable(0);
    std::string const szMissing = "envs/varnok_outpost/m10_varnok_outpost.pc_textures";
    // The request for the pack succeeds, but one file is not in it, so the failure comes while
    // copying.
    WritePacks(1, szMissing);
    DownloadNow(1);
    EXPECT_EQ(ODRManager::GetState(), ODRManager::ODR_STATE_ERROR);
    EXPECT_EQ(ODRManager::GetErrorCode(), NS::BundleResourceRequest::kErrorResourceUnavailable);
    // The error text names the file that could not be copied.
    EXPECT_NE(std::wstring(ODRManager::GetErrorDesc()).find(L"m10_varnok_outpost.pc_textures"), std::wstring::npos);
    EXPECT_FALSE(InCache(szMissing));
    EXPECT_TRUE(InCache("envs/varnok_outpost/m10_varnok_outpost.pc"));   // earlier copies stay

    // The box shows the error with yes/no; yes retries, and a write fault
    // during the retry leaves neither the final name nor a temporary file.
    EXPECT_TRUE(s_xODRManagerDownloadMsgBox.ShouldOpen());
    s_xODRManagerDownloadMsgBox.OnPopulate();
    EXPECT_EQ(s_xODRManagerDownloadMsgBox.GetFlags(), 8u);

    WritePacks(1);
    ODRManager::SetDownloadAsset(1);
    ODRManager::Reset();
    // Lets writing begin and then fail, so a partly written temporary file exists and has to be
    // removed.
    NS::FileHandle::StandIn_SetWriteFaultAfter(10);
    DownloadNow(1);
    EXPECT_EQ(ODRManager::GetState(), ODRManager::ODR_STATE_ERROR);
    EXPECT_FALSE(InCache(szMissing));
    EXPECT_FALSE(AnyTemporaryLeft());
    NS::FileHandle::StandIn_SetWriteFaultAfter(-1);

    // Yes starts the retry on a worker thread and closes the box at once.
    EXPECT_EQ(s_xODRManagerDownloadMsgBox.OnClickOK(), Tolva_GUIMenu_MessageBox::RETURN_CLOSE);
    // The thread count must already be up when OnClickOK returns; otherwise this wait would end
    // before the retry had begun.
    WaitFor([] { return ODRManager::GetRunningDownloadThreads() == 0; });
    EXPECT_EQ(ODRManager::GetState(), ODRManager::ODR_STATE_COMPLETE);
    EXPECT_TRUE(InCache(szMissing));
}

// Walks through the whole cancel dialogue with a request held open. The same two buttons change
// meaning with the state: the first cancel asks for confirmation, and while that is open, cancel
// means "go on" and OK means "stop".
TEST_F(ODRManagerTest, CancelThenNoResumesAndYesStops)
{
    CopyTable(0);
    WritePacks(1);
    ODRManager::SetDownloadAsset(1);
    NS::BundleResourceRequest::StandIn_SetHold(true);
    auto const WaitForHeldDownload = [] {
        WaitFor([] {
            return ODRManager::GetState() == ODRManager::ODR_STATE_DOWNLOADING &&
                   NS::BundleResourceRequest::StandIn_GetHeldCount() == 1;
        });
    };
    // Set by hand because the request box, whose OnPopulate works this out, is not opened in this
    // test.
    ODRManager::SetMasterDownloadSize(ODRManager::GetDownloadSize(1));
    ASSERT_TRUE(ODRManager::StartDownloadThread("ODR Download"));
    WaitForHeldDownload();

    // A pack shows a cancel button; progress adds the tag's share.
    s_xODRManagerDownloadMsgBox.OnPopulate();
    // 528 is 512 plus 16. The same box shows 512 for the initial install, where there is no cancel
    // button, so 16 is the cancel button.
    EXPECT_EQ(s_xODRManagerDownloadMsgBox.GetFlags(), 528u);
    NS::BundleResourceRequest::StandIn_SetHeldProgress(0.5);
    float const fProgress = s_xODRManagerDownloadMsgBox.GetProgress();
    // The held request is half done, so half of the current tag's size counts as downloaded.
    EXPECT_EQ(ODRManager::GetCurrentDownloadSize(), ODRManager::GetCurrentTagSize() / 2);
    EXPECT_GT(fProgress, 0.0f);
    EXPECT_GT(ODRManager::GetCurrentDownloadSpeed(), 0.0f);

    EXPECT_EQ(s_xODRManagerDownloadMsgBox.OnClickCancel(), Tolva_GUIMenu_MessageBox::RETURN_STAY);
    EXPECT_EQ(ODRManager::GetState(), ODRManager::ODR_STATE_CANCEL_CONFIRM);
    // Asking for confirmation already stops the worker, and its held request is dropped. Going on
    // therefore means a new thread and a new request.
    WaitFor([] { return ODRManager::GetRunningDownloadThreads() == 0; });
    EXPECT_EQ(NS::BundleResourceRequest::StandIn_GetHeldCount(), 0u);

    // No: the download goes on.
    EXPECT_EQ(s_xODRManagerDownloadMsgBox.OnClickCancel(), Tolva_GUIMenu_MessageBox::RETURN_CLOSE);
    WaitForHeldDownload();
    EXPECT_EQ(s_xODRManagerDownloadMsgBox.OnClickCancel(), Tolva_GUIMenu_MessageBox::RETURN_STAY);
    WaitFor([] { return ODRManager::GetRunningDownloadThreads() == 0; });

    // Yes: the download stops; a pack never ends the program.
    EXPECT_EQ(s_xODRManagerDownloadMsgBox.OnClickOK(), Tolva_GUIMenu_MessageBox::RETURN_CLOSE);
    EXPECT_EQ(ODRManager::GetState(), ODRManager::ODR_STATE_IDLE);
    // Yes also withdraws the request for the pack, and the cache does not hold the complete pack.
    EXPECT_FALSE(ODRManager::IsDownloadAssetRequested());
    EXPECT_EQ(g_iEndProgramCalls.load(), 0);
    EXPECT_FALSE(ODRManager::AssetsReady(1, TOLVA_APPLE_OPEN_CACHE, nullptr));

    // Resumed to the end once the platform finishes.
    s_xODRManagerDownloadMsgBox.OnClickCancel();   // idle: nothing
    // The restart takes up the same pack again, although the request flag was cleared by the yes
    // above.
    ODRManager::RestartDownloadThread();
    WaitForHeldDownload();
    // The hold is lifted first, so the tags after the waiting one go straight through and a single
    // call to complete it is enough.
    NS::BundleResourceRequest::StandIn_SetHold(false);
    EXPECT_EQ(NS::BundleResourceRequest::StandIn_CompleteHeld(), 1u);
    WaitFor([] { return ODRManager::GetRunningDownloadThreads() == 0; });
    EXPECT_EQ(ODRManager::GetState(), ODRManager::ODR_STATE_COMPLETE);
    EXPECT_TRUE(ODRManager::AssetsReady(1, TOLVA_APPLE_OPEN_CACHE, nullptr));
}

TEST_F(ODRManagerTest, RefusingTheInitialInstallEndsTheProgram)
{
    WritePacks(0);
    ODRManager::SetDownloadAsset(0);
    NS::BundleResourceRequest::StandIn_SetHold(true);
    ASSERT_TRUE(ODRManager::StartDownloadThread("ODR Download"));
    // The worker is left waiting on its held request for the rest of the test; the fixture's
    // teardown stops it.
    WaitFor([] { return ODRManager::GetState() == ODRManager::ODR_STATE_DOWNLOADING; });
    s_xODRManagerDownloadMsgBox.OnPopulate();
    EXPECT_EQ(s_xODRManagerDownloadMsgBox.GetFlags(), 512u);   // no cancel button

    // The state is set directly to put the box on an error page while the worker is still held.
    ODRManager::SetState(ODRManager::ODR_STATE_NO_CONNECTION);
    EXPECT_EQ(s_xODRManagerDownloadMsgBox.OnClickCancel(), Tolva_GUIMenu_MessageBox::RETURN_CLOSE);
    // Without the initial install the game cannot go on, so refusing it calls the end-program
    // hook. The request box does the same, which makes the count 2.
    EXPECT_EQ(g_iEndProgramCalls.load(), 1);
    s_xODRManagerRequestDownloadMsgBox.OnClickCancel();
    EXPECT_EQ(g_iEndProgramCalls.load(), 2);
}

TEST_F(ODRManagerTest, CellularDownloadAsksFirstAndWirelessRestartsWithoutAsking)
{
    CopyTable(0);
    WritePacks(1);
    ODRManager::SetDownloadAsset(1);
    ODRManager::SetState(ODRManager::ODR_STATE_DOWNLOADING);
    // The manager keeps the last connection it knew apart from the live one, so the test sets both
    // to the same value.
    ODRManager::Test_SetManagerLastKnownConnection(2);
    g_uConnection.store(2);
    // Populating the box is what notices the cellular connection: it turns the download into a
    // yes/no question, shown by flags 8.
    s_xODRManagerDownloadMsgBox.OnPopulate();
    EXPECT_EQ(ODRManager::GetState(), ODRManager::ODR_STATE_CELLULAR_CONFIRM);
    EXPECT_EQ(s_xODRManagerDownloadMsgBox.GetFlags(), 8u);

    g_uConnection.store(1);
    ODRManager::Test_SetManagerLastKnownConnection(1);
    // With wireless back, populating the box again restarts the download on a worker without a
    // click. The cellular confirmation stays false, since the user did not give it.
    s_xODRManagerDownloadMsgBox.OnPopulate();
    WaitFor([] { return ODRManager::GetRunningDownloadThreads() == 0; });
    EXPECT_EQ(ODRManager::GetState(), ODRManager::ODR_STATE_COMPLETE);
    EXPECT_FALSE(ODRManager::IsCellularDownloadConfirmed());
}

TEST_F(ODRManagerTest, LoadCommandRunsAfterACopyWithoutDownload)
{
    // Static because the command below is a plain function pointer: the unary plus converts the
    // lambda, which is possible only without captures. It is reset on each run, since a static
    // keeps its value when the test is repeated.
    static std::atomic<int> s_iStarts{0};
    s_iStarts.store(0);
    Tolva_CommandConsole::EarlyInitialise();
    Tolva_CommandConsole::AddCmd(L"Core.StartGame", +[](bool bHelp) {
        if (!bHelp)
            s_iStarts.fetch_add(1);
        return true;
    });
    ODRManager::SetLoadCommandCallbackType(1);
    ODRManager::SetState(ODRManager::ODR_STATE_COMPLETE);
    ODRManager_Download_MessageBox::Test_SetHasDownloaded(true);
    // The first close uses up the mark that a download was shown. The second finds it cleared and
    // runs the load command, so the total is 1.
    s_xODRManagerDownloadMsgBox.OnClose();   // a download was shown: no command
    s_xODRManagerDownloadMsgBox.OnClose();
    EXPECT_EQ(s_iStarts.load(), 1);
    Tolva_CommandConsole::Shutdown();
}

TEST_F(ODRManagerTest, FrontEndWaitsForTheInitialInstallTheUserAgreedTo)
{
    // As the game starts: nothing on the device, so the user is asked first.
    Tolva_CommandConsole::EarlyInitialise();
    // The console has to be up before this, because the manager's commands are run through it
    // below.
    ODRManager::Initialise();
    WritePacks(0);
    bool bResult = true;
    // The return value says the command was found and run. bResult carries the command's own
    // answer, here false because the files are not there yet, so it starts as true to make the
    // change visible.
    EXPECT_TRUE(Tolva_CommandConsole::Execute(L"AAA-IOS.ODR.Download.InitialInstall", &bResult));
    EXPECT_FALSE(bResult);
    EXPECT_TRUE(ODRManager::IsDownloadMenuRequested());
    ASSERT_TRUE(s_xODRManagerRequestDownloadMsgBox.ShouldOpen());
    s_xODRManagerRequestDownloadMsgBox.OnPopulate();
    uint64_t ulInitial = 0;
    for (auto const& xGroup : ODRManager::GetResourceGroups(0))
        ulInitial += xGroup.second;
    // Nothing is copied or on the device, so the whole table counts: the sum over its 11 tags.
    EXPECT_EQ(ODRManager::GetMasterDownloadSize(), ulInitial);

    EXPECT_EQ(s_xODRManagerRequestDownloadMsgBox.OnClickOK(), Tolva_GUIMenu_MessageBox::RETURN_CLOSE);
    EXPECT_TRUE(ODRManager::IsDownloadAssetRequested());
    // Once the user has agreed, the request box must not open again while the download is under
    // way.
    EXPECT_FALSE(s_xODRManagerRequestDownloadMsgBox.ShouldOpen());
    // The front end polls the cache root until the copies are in place.
    WaitFor([] { return ODRManager::AssetsReady(0, TOLVA_APPLE_OPEN_CACHE, nullptr); });
    // The files can be complete before the worker has set its last state, so the state is read
    // only after the thread has ended.
    WaitFor([] { return ODRManager::GetRunningDownloadThreads() == 0; });
    EXPECT_EQ(ODRManager::GetState(), ODRManager::ODR_STATE_COMPLETE);
    EXPECT_FALSE(ODRManager::IsDownloadAssetRequested());
    EXPECT_EQ(g_iEndProgramCalls.load(), 0);
    s_xODRManagerRequestDownloadMsgBox.OnClose();
    EXPECT_FALSE(ODRManager::IsDownloadMenuRequested());
    Tolva_CommandConsole::Shutdown();
}

// Formatting functions read their arguments as the format dictates, so a translated text with
// other conversions would read the wrong arguments. FormatMatches compares the text with the
// expected list before it is used.
TEST(ODRManagerBoxTexts, LocalisedFormatsAreFormattedOnlyWithTheExpectedConversions)
{
    struct Case
    {
        wchar_t const* wszFormat;
        // One letter for each expected argument, in order: f for a floating-point number, d for an
        // integer, s for wide text. "Error %d:%ls" therefore matches "ds", and "100%% done" takes
        // no argument and matches an empty list.
        char const* szKinds;
        bool bMatches;
    };
    Case const axCases[] = {
        {L"%.1f of %.1f MB (%.2f Mbit/s)", "fff", true},
        {L"Error %d:%ls", "ds", true},
        {L"100%% done", "", true},
        {L"%.1f GB", "fff", false},       // too few numbers
        {L"%s", "s", false},              // narrow text
        {L"%n%f", "f", false},            // writes memory
        {L"%*f", "f", false},             // width from the arguments
        {L"%9999999f", "f", false},       // absurd width
        {L"%1$f", "f", false},            // positional
        {L"cut %", "", false},
    };
    for (Case const& xCase : axCases)
        EXPECT_EQ(ODRManager_Download_MessageBox::FormatMatches(xCase.wszFormat, xCase.szKinds), xCase.bMatches)
            << xCase.szKinds;
}

// ---- purges ----------------------------------------------------------------------

TEST_F(ODRManagerTest, PurgeTouchesOnlyItsOwnTable)
{
    Tolva_CommandConsole::EarlyInitialise();
    ODRManager::Initialise();
    CopyTable(0);
    CopyTable(1);
    // Belongs to no table, so a purge that emptied the cache root instead of going by the file
    // list would remove it.
    Tolva_TestContentRoots::WriteFile(m_xRoots.Caches() + "/notes.txt", Content("x", "y"));
    bool bResult = false;
    EXPECT_TRUE(Tolva_CommandConsole::Execute(L"AAA-iOS.ODR.PurgeVarnokODR", &bResult));
    EXPECT_TRUE(bResult);
    uint8_t uFlags = 0;
    EXPECT_FALSE(ODRManager::AssetsReady(1, TOLVA_APPLE_OPEN_CACHE, &uFlags));
    // Table 0 is complete but has no bit of its own, so no bit is left once table 1 is gone.
    EXPECT_EQ(uFlags, 0);
    EXPECT_TRUE(ODRManager::AssetsReady(0, TOLVA_APPLE_OPEN_CACHE, nullptr));
    EXPECT_TRUE(InCache("notes.txt"));
    // Each file is checked by itself, because AssetsReady would already be false with a single one
    // missing.
    for (auto const& xResource : ODRManager::GetResources(1))
        for (std::string const& szFile : xResource.second)
            EXPECT_FALSE(InCache(szFile)) << szFile;
    Tolva_CommandConsole::Shutdown();
}

} // namespace odrmanager_test
