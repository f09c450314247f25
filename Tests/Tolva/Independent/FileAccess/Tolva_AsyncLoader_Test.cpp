#include "Tolva/Independent/ChunkSystem/Tolva_Archive_Compressor.h"
#include "Tolva/Independent/ChunkSystem/Tolva_ChunkLoading_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Resources/Tolva_Resource_System.h"
#include "Tolva/Independent/Core/Tolva_Core.h"
#include "Tolva/Independent/Core/Threads/Tolva_Semaphore.h"
#include "Tolva/Independent/Core/Threads/Tolva_Thread_System.h"
#include "Tolva/Independent/FileAccess/Tolva_AsyncLoader.h"

#include "Tests/Tolva/Independent/ChunkSystem/Tolva_TestArchive.h"
#include "Tests/Tolva/Independent/FileAccess/Tolva_TestContentRoots.h"
#include "Tests/Tolva/Independent/Interface/Tolva_CommandConsole_TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace tolva_asyncloader_test
{
// What the handlers and callbacks saw, in order, and on which thread.
std::vector<int> g_aiLog;
std::vector<Tolva_ThreadID> g_auThreads;
bool g_bMarkRenamed = false;
constexpr int kiGateValue = 31; // the handler of this value holds the loading thread
void GateCallback();

bool HandleValue(Tolva_Chunk_Header const&, Tolva_Chunk_Stream& rxStream)
{
    int iValue = 0;
    rxStream >> iValue;
    g_aiLog.push_back(iValue);
    g_auThreads.push_back(Tolva_Thread_System::Platform_GetCurrentThreadID());
    if (g_bMarkRenamed)
        Tolva_AsyncLoader::SetCurrentLoadingFileRenamed();
    if (iValue == kiGateValue)
        GateCallback();
    return true;
}

void LogCallback()
{
    g_aiLog.push_back(-1);
    g_auThreads.push_back(Tolva_Thread_System::Platform_GetCurrentThreadID());
}

// A callback item that reports it runs, then waits to be let go.
Tolva_Semaphore* g_pxRunning = nullptr;
Tolva_Semaphore* g_pxRelease = nullptr;
void GateCallback()
{
    g_pxRunning->Platform_Signal();
    g_pxRelease->Platform_Wait();
}

std::vector<unsigned char> Archive(std::vector<int> const& aiValues, unsigned int uPadWords = 0)
{
    return Tolva_TestArchive::Build([&](Tolva_Chunk_Stream& rxOut) {
        for (int iValue : aiValues)
        {
            rxOut.WriteChunk_Start(static_cast<int>(Tolva_ChunkID("WOFX")), 1, 0);
            rxOut << iValue;
            for (unsigned int u = 0; u < uPadWords; ++u)
                rxOut << u;
            rxOut.WriteChunk_End();
        }
    });
}

std::vector<unsigned char> Compressed(std::vector<unsigned char> const& axPlain, TOLVA_COMPRESSION_TYPE eType)
{
    unsigned char* pucOut = nullptr;
    unsigned int uSize = 0;
    if (!Tolva_Archive_Compressor::Compress(eType, axPlain.data(), static_cast<unsigned int>(axPlain.size()), &pucOut, &uSize))
        return {};
    std::vector<unsigned char> axOut(pucOut, pucOut + uSize);
    std::free(pucOut);
    return axOut;
}

class Tolva_AsyncLoaderTest : public Tolva_CommandConsole_TestSupport::Fixture
{
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        // The cases read what the loading thread prints as it prints it:
        // with no main thread recorded no line waits for the main thread.
        Tolva_Core::Platform_ForgetMainThread();
        g_aiLog.clear();
        g_auThreads.clear();
        g_bMarkRenamed = false;
        Tolva_Resource_System::Initialise();
        Tolva_ChunkLoading_System::RegisterStreamHandler(Tolva_ChunkID("WOFX"), &HandleValue);
        Tolva_AsyncLoader::Initialise(false);
        Tolva_AsyncLoader::Test_SetLoadingUpdateSleep(0.0f);
        m_xRoots.WriteBundleFile("a.tlx", Archive({1, 2}));
        m_xRoots.WriteBundleFile("b_zsb.tlx", Compressed(Archive({3}), TOLVA_COMPRESSION_ZSTD));
        m_xRoots.WriteBundleFile("c_zbb.tlx", Compressed(Archive({4}), TOLVA_COMPRESSION_ZLIB_BLOCK));
    }
    void TearDown() override
    {
        Tolva_AsyncLoader::Shutdown();
        Tolva_AsyncLoader::Test_Reset();
        // A load records the thread that ran it as the activity thread; the
        // tests after this one start with none recorded.
        Tolva_Thread_System::Test_Reset();
        Tolva_ChunkLoading_System::UnregisterAllHandlers();
        Tolva_Resource_System::Shutdown();
        Fixture::TearDown();
    }
    // Frames until the loader reports completion (each Update yields once).
    static void RunFramesUntilComplete()
    {
        while (!Tolva_AsyncLoader::IsComplete())
        {
            Tolva_AsyncLoader::Update();
            Tolva_AsyncLoader::Render();
        }
    }

    Tolva_TestContentRoots m_xRoots;
};

TEST_F(Tolva_AsyncLoaderTest, QueueOfPlainAndCompressedArchivesLoadsInOrderOnTheLoadingThread)
{
    ASSERT_TRUE(Tolva_AsyncLoader::IsLoadThreadRunning());
    Tolva_AsyncLoader::AddFile("a.tlx", nullptr, true);
    Tolva_AsyncLoader::AddCallback(Tolva_Callback_Void<void>(&LogCallback));
    Tolva_AsyncLoader::AddFile("B_ZSB.tlx", nullptr, true);
    Tolva_AsyncLoader::AddFile("missing.tlx", nullptr, true);
    Tolva_AsyncLoader::AddFile("c_zbb.tlx", 0x1234u, "Other", 3, nullptr, true);
    Tolva_AsyncLoader::SetAutoFinish(false);
    Tolva_AsyncLoader::BeginLoad(0x5678u, "Level", 2);
    RunFramesUntilComplete();

    EXPECT_EQ(Tolva_AsyncLoader::GetState(), Tolva_AsyncLoader::STATE_FINISHED);
    EXPECT_EQ(g_aiLog, (std::vector<int>{1, 2, -1, 3, 4}));
    for (Tolva_ThreadID uThread : g_auThreads)
        EXPECT_NE(uThread, Tolva_Thread_System::Platform_GetCurrentThreadID());
    bool const abExpected[] = {true, true, true, false, true};
    for (unsigned int u = 0; u < 5; ++u)
        EXPECT_EQ(Tolva_AsyncLoader::GetQueueItemCompletedSuccessfullyByIndex(u), abExpected[u]) << u;
    EXPECT_FALSE(Tolva_AsyncLoader::GetQueueItemCompletedSuccessfullyByIndex(5));
    EXPECT_TRUE(Tolva_AsyncLoader::GetFileLoadedSuccessfullyByName("b_zsb.TLX"));
    EXPECT_FALSE(Tolva_AsyncLoader::GetFileLoadedSuccessfullyByName("missing.tlx"));
    EXPECT_FLOAT_EQ(Tolva_AsyncLoader::GetLoadProgress(), 1.0f);
    // Both banks were made; the item's own bank came last.
    EXPECT_EQ(Tolva_Resource_System::s_axResourceBanks[Tolva_Resource_System::s_iCurrentResourceBankIndex].m_uBankID, 0x1234u);

    Tolva_AsyncLoader::Finish();
    EXPECT_EQ(Tolva_AsyncLoader::GetState(), Tolva_AsyncLoader::STATE_IDLE);
    EXPECT_EQ(Tolva_AsyncLoader::GetNumQueueItems(), 0u);
}

TEST_F(Tolva_AsyncLoaderTest, DuplicateCheckingQueuesAFileOnce)
{
    Tolva_AsyncLoader::AddFile("a.tlx", nullptr, true);
    Tolva_AsyncLoader::AddFile("a.tlx", nullptr, true);
    EXPECT_EQ(Tolva_AsyncLoader::GetNumQueueItems(), 1u);
    Tolva_AsyncLoader::AddFile("a.tlx", nullptr, false);
    EXPECT_EQ(Tolva_AsyncLoader::GetNumQueueItems(), 2u);
    EXPECT_TRUE(Tolva_AsyncLoader::IsFileInLoadQueue("a.tlx"));
    EXPECT_FALSE(Tolva_AsyncLoader::CheckFileNameDuplicated("b_zsb.tlx"));
}

TEST_F(Tolva_AsyncLoaderTest, ProgressCountsFinishedFilesAndAbortStopsAfterTheCurrentItem)
{
    m_xRoots.WriteBundleFile("big.tlx", Archive({10}, 300));
    m_xRoots.WriteBundleFile("small.tlx", Archive({20}, 100));
    Tolva_Semaphore xRunning("Running", 0, 1), xRelease("Release", 0, 1);
    g_pxRunning = &xRunning;
    g_pxRelease = &xRelease;
    Tolva_AsyncLoader::AddFile("big.tlx", nullptr, false);
    Tolva_AsyncLoader::AddCallback(Tolva_Callback_Void<void>(&GateCallback));
    Tolva_AsyncLoader::AddFile("small.tlx", nullptr, false);
    Tolva_AsyncLoader::SetAutoFinish(false);
    Tolva_AsyncLoader::BeginLoad(0x5678u, "Level", 2);

    xRunning.Platform_Wait(); // the first file is done, the gate holds the queue
    Tolva_AsyncLoader::UpdateLoadProgress();
    float const fBig = static_cast<float>(Tolva_FileAccess::Platform_GetFileSize("big.tlx"));
    float const fSmall = static_cast<float>(Tolva_FileAccess::Platform_GetFileSize("small.tlx"));
    EXPECT_FLOAT_EQ(Tolva_AsyncLoader::GetLoadProgress(), fBig / (fBig + fSmall));
    {
        bool bResult = false;
        std::vector<std::wstring> axLines;
        Tolva_CommandConsole_TestSupport::ClearStore();
        Tolva_CommandConsole::Execute(L"Load.PrintLoadProgressPercent", &bResult);
        axLines = Tolva_CommandConsole_TestSupport::TakeLines();
        ASSERT_FALSE(axLines.empty());
        wchar_t awcExpected[16];
        std::swprintf(awcExpected, 16, L"%02.f%%", static_cast<double>(Tolva_AsyncLoader::GetLoadProgress() * 100.0f));
        EXPECT_EQ(axLines.back(), awcExpected);
    }

    Tolva_AsyncLoader::Abort();
    xRelease.Platform_Signal();
    RunFramesUntilComplete();
    EXPECT_EQ(g_aiLog, (std::vector<int>{10}));
    EXPECT_TRUE(Tolva_AsyncLoader::GetQueueItemCompletedSuccessfullyByIndex(0));
    EXPECT_FALSE(Tolva_AsyncLoader::GetQueueItemCompletedSuccessfullyByIndex(2));
    Tolva_AsyncLoader::Finish();
    g_pxRunning = g_pxRelease = nullptr;
}

// Within a file, progress follows the chunks the loading thread has finished.
TEST_F(Tolva_AsyncLoaderTest, ProgressMovesWithinAFileAsItsChunksLoad)
{
    m_xRoots.WriteBundleFile("steps.tlx", Archive({30, kiGateValue, 32}, 200));
    Tolva_Semaphore xRunning("Running", 0, 1), xRelease("Release", 0, 1);
    g_pxRunning = &xRunning;
    g_pxRelease = &xRelease;
    Tolva_AsyncLoader::AddFile("steps.tlx", nullptr, false);
    Tolva_AsyncLoader::BeginLoad(0x5678u, "Level", 2);
    xRunning.Platform_Wait(); // the first chunk is done, the second holds
    Tolva_AsyncLoader::UpdateLoadProgress();
    EXPECT_GT(Tolva_AsyncLoader::GetLoadProgress(), 0.2f);
    EXPECT_LT(Tolva_AsyncLoader::GetLoadProgress(), 0.5f);
    xRelease.Platform_Signal();
    RunFramesUntilComplete();
    EXPECT_EQ(g_aiLog, (std::vector<int>{30, kiGateValue, 32}));
    g_pxRunning = g_pxRelease = nullptr;
}

// A menu system in miniature: pages made by loading the loading-screen
// archive (each "WOFX" chunk of value 50 or more makes one), and what was done to them.
namespace menus
{
std::vector<unsigned int> g_auPages;
std::vector<std::string> g_axCalls;
int g_iClosingChecks = 0; // how many more times a closing page reports itself closing

void Reset()
{
    g_auPages.clear();
    g_axCalls.clear();
    g_iClosingChecks = 1;
}
bool Exists(unsigned int uPage)
{
    for (unsigned int u : g_auPages)
        if (u == uPage)
            return true;
    return false;
}
Tolva_AsyncLoader::LoadingScreenHooks Hooks()
{
    Tolva_AsyncLoader::LoadingScreenHooks xHooks;
    xHooks.pfnPageExists = &Exists;
    xHooks.pfnOpenPage = [](unsigned int uPage) { g_axCalls.push_back("open " + std::to_string(uPage)); return true; };
    xHooks.pfnIsPageOpen = [](unsigned int) { return true; };
    xHooks.pfnIsPageClosing = [](unsigned int) { return g_iClosingChecks-- > 0; };
    xHooks.pfnClosePage = [](unsigned int uPage) { g_axCalls.push_back("close " + std::to_string(uPage)); };
    xHooks.pfnDestroyPage = [](unsigned int uPage) { g_axCalls.push_back("destroy " + std::to_string(uPage)); };
    xHooks.pfnGetNumPages = []() { return static_cast<unsigned int>(g_auPages.size()); };
    xHooks.pfnGetPageID = [](unsigned int uIndex) { return g_auPages[uIndex]; };
    return xHooks;
}
} // namespace menus

TEST_F(Tolva_AsyncLoaderTest, LoadingScreenPagesOpenCloseAndGoWithTheLoad)
{
    using namespace menus;
    Reset();
    g_auPages.push_back(7); // a page from before: not the loading screen's
    Tolva_AsyncLoader::SetLoadingScreenHooks(Hooks());
    m_xRoots.WriteBundleFile("screen.tlx", Archive({50, 51}));
    g_aiLog.clear();
    auto const pfnMakePages = [](Tolva_Chunk_Header const&, Tolva_Chunk_Stream& rxStream) {
        int iValue = 0;
        rxStream >> iValue;
        g_auPages.push_back(static_cast<unsigned int>(iValue));
        return true;
    };
    Tolva_ChunkLoading_System::RegisterStreamHandler(Tolva_ChunkID("WOFX"), pfnMakePages);
    EXPECT_FALSE(Tolva_AsyncLoader::SetLoadingScreen("screen.tlx", 99, false, 0xFF102030u)); // no such page
    Tolva_AsyncLoader::DestroyLoadingScreen();
    g_auPages.resize(1);
    g_axCalls.clear();
    ASSERT_TRUE(Tolva_AsyncLoader::SetLoadingScreen("screen.tlx", 51, false, 0xFF102030u));
    EXPECT_TRUE(Tolva_AsyncLoader::IsLoadingScreenEnabled());
    EXPECT_EQ(Tolva_AsyncLoader::GetLoadingScreenClearColour(), 0xFF102030u);
    bool bBank = false;
    for (Tolva_Resource_System::ResourceBank const& rxBank : Tolva_Resource_System::s_axResourceBanks)
        bBank = bBank || rxBank.m_uBankID == Tolva_AsyncLoader::kuLoadingScreenBankID;
    EXPECT_TRUE(bBank);

    Tolva_ChunkLoading_System::RegisterStreamHandler(Tolva_ChunkID("WOFX"), &HandleValue);
    Tolva_AsyncLoader::AddFile("a.tlx", nullptr, false);
    Tolva_AsyncLoader::BeginLoad(0x5678u, "Level", 2);
    RunFramesUntilComplete();
    // Opened, closed once loaded (waiting while it closed), and the pages the
    // screen's archive made destroyed with it; the older page stays.
    EXPECT_EQ(g_axCalls, (std::vector<std::string>{"open 51", "close 51", "close 50", "destroy 50", "close 51", "destroy 51"}));
    EXPECT_FALSE(Tolva_AsyncLoader::IsLoadingScreenEnabled());
    for (Tolva_Resource_System::ResourceBank const& rxBank : Tolva_Resource_System::s_axResourceBanks)
        EXPECT_NE(rxBank.m_uBankID, Tolva_AsyncLoader::kuLoadingScreenBankID);
    Tolva_AsyncLoader::SetLoadingScreenHooks(Tolva_AsyncLoader::LoadingScreenHooks());
}

TEST_F(Tolva_AsyncLoaderTest, ReadyToContinueHoldsTheLoadedStateUntilSet)
{
    EXPECT_TRUE(Tolva_CommandConsole::Execute(L"Load.SetReadyToContinue 0"));
    ASSERT_TRUE(Tolva_AsyncLoader::SimulateLoad());
    EXPECT_FALSE(Tolva_AsyncLoader::SimulateLoad());
    Tolva_AsyncLoader::Update();
    Tolva_AsyncLoader::Update();
    EXPECT_EQ(Tolva_AsyncLoader::GetState(), Tolva_AsyncLoader::STATE_LOADED);
    EXPECT_FALSE(Tolva_AsyncLoader::IsComplete());
    // The variable itself cannot be set from outside.
    Tolva_CommandConsole::Execute(L"Load.ReadyToContinue 1");
    EXPECT_FALSE(Tolva_AsyncLoader::IsUserReadyToContinue());
    EXPECT_TRUE(Tolva_CommandConsole::Execute(L"Load.SetReadyToContinue 1"));
    Tolva_AsyncLoader::Update();
    EXPECT_EQ(Tolva_AsyncLoader::GetState(), Tolva_AsyncLoader::STATE_IDLE);
}

// A load whose archive turns out renamed fails that item and still completes,
// and the next load is not held by it.
TEST_F(Tolva_AsyncLoaderTest, RenamedArchiveFailsItsItemWithoutHangingLaterLoads)
{
    g_bMarkRenamed = true;
    Tolva_AsyncLoader::AddFile("a.tlx", nullptr, false);
    Tolva_AsyncLoader::SetAutoFinish(false);
    Tolva_AsyncLoader::BeginLoad(0x5678u, "Level", 2);
    RunFramesUntilComplete();
    EXPECT_FALSE(Tolva_AsyncLoader::GetQueueItemCompletedSuccessfullyByIndex(0));
    Tolva_AsyncLoader::Finish();

    g_bMarkRenamed = false;
    Tolva_AsyncLoader::AddFile("b_zsb.tlx", nullptr, false);
    Tolva_AsyncLoader::BeginLoad(0x5678u, "Level", 2);
    RunFramesUntilComplete();
    EXPECT_TRUE(Tolva_AsyncLoader::GetQueueItemCompletedSuccessfullyByIndex(0));
    Tolva_AsyncLoader::Finish();
}

// An archive damaged part-way fails its item, the chunks before the damage
// stay loaded, and the queue goes on; one that merely lacks its end marker
// ends cleanly at a chunk boundary and loads.
TEST_F(Tolva_AsyncLoaderTest, ArchiveDamagedPartWayFailsItsItemAndKeepsTheChunksBefore)
{
    std::vector<unsigned char> const axWhole = Archive({5, 6}, 64);
    std::vector<unsigned char> axCutInChunk(axWhole.begin(), axWhole.end() - 40);
    constexpr unsigned int kuEndMarker = 16; // as the test archives end
    std::vector<unsigned char> axNoEndMarker(axWhole.begin(), axWhole.end() - kuEndMarker);
    std::vector<unsigned char> axCompressed = Compressed(axWhole, TOLVA_COMPRESSION_ZSTD);
    ASSERT_GT(axCompressed.size(), 24u);
    axCompressed.resize(axCompressed.size() - 12);
    // A chunk claiming more than the archive holds.
    std::vector<unsigned char> axOversized = axWhole;
    unsigned int const uSecondChunk = 8 + (static_cast<unsigned int>(axWhole.size()) - 8 - kuEndMarker) / 2;
    axOversized[uSecondChunk + 6] = 0x7F;
    m_xRoots.WriteBundleFile("cut.tlx", axCutInChunk);
    m_xRoots.WriteBundleFile("noend.tlx", axNoEndMarker);
    m_xRoots.WriteBundleFile("cut_zsb.tlx", axCompressed);
    m_xRoots.WriteBundleFile("oversized.tlx", axOversized);

    struct Case
    {
        char const* szName;
        bool bLoaded;
        bool bFirstChunkLoaded; // the checksummed single frame hands out nothing when cut
    };
    Case const axCases[] = {
        {"cut.tlx", false, true}, {"noend.tlx", true, true}, {"cut_zsb.tlx", false, false}, {"oversized.tlx", false, true}};
    for (Case const& xCase : axCases)
    {
        g_aiLog.clear();
        Tolva_AsyncLoader::AddFile(xCase.szName, nullptr, false);
        Tolva_AsyncLoader::AddFile("a.tlx", nullptr, false);
        Tolva_AsyncLoader::SetAutoFinish(false);
        testing::internal::CaptureStdout();
        Tolva_AsyncLoader::BeginLoad(0x5678u, "Level", 2);
        RunFramesUntilComplete();
        std::string const xOutput = testing::internal::GetCapturedStdout();
        EXPECT_EQ(Tolva_AsyncLoader::GetQueueItemCompletedSuccessfullyByIndex(0), xCase.bLoaded) << xCase.szName;
        EXPECT_EQ(Tolva_AsyncLoader::GetFileLoadedSuccessfullyByName(xCase.szName), xCase.bLoaded) << xCase.szName;
        EXPECT_TRUE(Tolva_AsyncLoader::GetQueueItemCompletedSuccessfullyByIndex(1)) << xCase.szName;
        EXPECT_EQ(xOutput.find("did not load") != std::string::npos, !xCase.bLoaded) << xCase.szName;
        // The first chunk came before any damage.
        ASSERT_FALSE(g_aiLog.empty()) << xCase.szName;
        EXPECT_EQ(g_aiLog.front() == 5, xCase.bFirstChunkLoaded) << xCase.szName;
        EXPECT_EQ(g_aiLog.back(), 2) << xCase.szName;
        Tolva_AsyncLoader::Finish();
    }
}

// A compressed archive whose damage falls exactly between two chunks: the
// chunk stream meets what looks like a clean end, but the decoder knows the
// data stopped short. Blocks of 1 KiB with a chunk boundary on each block
// boundary; the third block is damaged, so the first two chunks arrive.
// The same archives whole, and without their end marker, load.
TEST_F(Tolva_AsyncLoaderTest, ACompressedArchiveDamagedBetweenTwoChunksFailsItsItem)
{
    constexpr unsigned int kuBlock = 1024;
    auto Chunks = [](bool bEndMarker) {
        std::vector<unsigned char> axPlain = Tolva_TestArchive::Build([](Tolva_Chunk_Stream& rxOut) {
            for (int i = 0; i < 4; ++i)
            {
                // 16-byte header, the value, then words up to the block boundary.
                unsigned int const uWords = ((i == 0 ? kuBlock - 8 : kuBlock) - 20) / 4;
                rxOut.WriteChunk_Start(static_cast<int>(Tolva_ChunkID("WOFX")), 1, 0);
                rxOut << 7 + i;
                for (unsigned int u = 0; u < uWords; ++u)
                    rxOut << u * 2654435761u; // not too compressible: every block holds data
                rxOut.WriteChunk_End();
            }
        });
        if (!bEndMarker)
            axPlain.resize(axPlain.size() - 16);
        return axPlain;
    };
    auto Blocks = [&](std::vector<unsigned char> const& axPlain) {
        unsigned char* pucOut = nullptr;
        unsigned int uSize = 0;
        EXPECT_TRUE(Tolva_Archive_Compressor::CompressZlibBlocks(axPlain.data(), static_cast<unsigned int>(axPlain.size()),
                                                                 kuBlock, &pucOut, &uSize));
        std::vector<unsigned char> axOut(pucOut, pucOut + uSize);
        std::free(pucOut);
        return axOut;
    };
    std::vector<unsigned char> axDamaged = Blocks(Chunks(true));
    unsigned int uOffset = 0;
    unsigned int uBlockOffset = 0;
    ASSERT_TRUE(Tolva_Archive_Compressor::FindZlibBlock(axDamaged.data(), static_cast<unsigned int>(axDamaged.size()),
                                                        2 * kuBlock, &uOffset, &uBlockOffset));
    // Past the magic, the file header, the block's header and its zlib header.
    axDamaged[16 + uOffset + 8 + 6] ^= 0x5A;
    axDamaged[16 + uOffset + 8 + 7] ^= 0xA5;
    m_xRoots.WriteBundleFile("between_zbb.tlx", axDamaged);
    m_xRoots.WriteBundleFile("whole_zbb.tlx", Blocks(Chunks(true)));
    m_xRoots.WriteBundleFile("noend_zbb.tlx", Blocks(Chunks(false)));
    m_xRoots.WriteBundleFile("noend_zsb.tlx", Compressed(Chunks(false), TOLVA_COMPRESSION_ZSTD));

    struct Case
    {
        char const* szName;
        bool bLoaded;
        std::vector<int> aiChunks;
    };
    Case const axCases[] = {{"between_zbb.tlx", false, {7, 8}},
                            {"whole_zbb.tlx", true, {7, 8, 9, 10}},
                            {"noend_zbb.tlx", true, {7, 8, 9, 10}},
                            {"noend_zsb.tlx", true, {7, 8, 9, 10}}};
    for (Case const& xCase : axCases)
    {
        g_aiLog.clear();
        Tolva_AsyncLoader::AddFile(xCase.szName, nullptr, false);
        Tolva_AsyncLoader::SetAutoFinish(false);
        Tolva_AsyncLoader::BeginLoad(0x5678u, "Level", 2);
        RunFramesUntilComplete();
        EXPECT_EQ(Tolva_AsyncLoader::GetQueueItemCompletedSuccessfullyByIndex(0), xCase.bLoaded) << xCase.szName;
        EXPECT_EQ(g_aiLog, xCase.aiChunks) << xCase.szName;
        Tolva_AsyncLoader::Finish();
    }
}

TEST_F(Tolva_AsyncLoaderTest, WithoutAThreadTheQueueLoadsOnTheMainThreadAfterTheDelayFrames)
{
    Tolva_AsyncLoader::Shutdown();
    Tolva_AsyncLoader::Initialise(true);
    ASSERT_FALSE(Tolva_AsyncLoader::IsLoadThreadRunning());
    Tolva_AsyncLoader::AddCallback(Tolva_Callback_Void<void>(&LogCallback));
    Tolva_AsyncLoader::AddFile("a.tlx", nullptr, false);
    Tolva_AsyncLoader::Test_SetSynchronousLoadDelayFrames(1);
    Tolva_AsyncLoader::BeginLoad(0x5678u, "Level", 2);
    Tolva_AsyncLoader::Update();
    EXPECT_TRUE(g_aiLog.empty());
    // One Update loads, and with automatic finishing goes 1 -> 3 -> 2 -> 0.
    Tolva_AsyncLoader::Update();
    EXPECT_EQ(Tolva_AsyncLoader::GetState(), Tolva_AsyncLoader::STATE_IDLE);
    EXPECT_EQ(g_aiLog, (std::vector<int>{-1, 1, 2}));
    EXPECT_EQ(g_auThreads.front(), Tolva_Thread_System::Platform_GetCurrentThreadID());
}

TEST_F(Tolva_AsyncLoaderTest, BlockingWaitFinishesTheLoad)
{
    Tolva_AsyncLoader::AddFile("c_zbb.tlx", nullptr, false);
    Tolva_AsyncLoader::BeginLoad(0x5678u, "Level", 2);
    Tolva_AsyncLoader::BlockUntilLoadIsComplete();
    EXPECT_EQ(Tolva_AsyncLoader::GetState(), Tolva_AsyncLoader::STATE_IDLE);
    EXPECT_EQ(g_aiLog, (std::vector<int>{4}));
}
} // namespace tolva_asyncloader_test
