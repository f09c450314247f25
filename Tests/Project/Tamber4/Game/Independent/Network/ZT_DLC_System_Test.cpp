// The downloadable content's two passes over a real content folder: which
// archives each pass loads, into which bank and texture reset group.
#include "Project/Tamber4/Game/Independent/Network/ZT_DLC_System.h"

#include "Project/Tamber4/Game/Independent/Network/ZT_DLC_ResourceManagement.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_ChunkLoading_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_ExtraBlueprint.h"
#include "Tolva/Independent/Core/Resources/Tolva_Resource_System.h"
#include "Tolva/Independent/FileAccess/Tolva_AsyncLoader.h"
#include "Tolva/Independent/Rendering/Tolva_Texture_Management.h"

#include "Tests/Tolva/Independent/ChunkSystem/Tolva_TestArchive.h"
#include "Tests/Tolva/Independent/FileAccess/Tolva_TestContentRoots.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace zt_dlc_system_test
{
// The bank that is current before a pass runs. Each recorded load is compared with this ID or with
// ZT_DLC_System::kuBankID, which tells which bank the pass had selected when the file was opened.
constexpr unsigned int kuLevelBank = 0x1E7E1u;

// One load as the begin-load callback saw it. Ordering looks at the name alone while the defaulted
// equality compares all three members, so two sorted lists still differ when a file went to the
// wrong bank or reset group.
struct Load
{
    std::string m_xName; // the file's own name
    unsigned int m_uBank;
    unsigned int m_uResetGroup;
    bool operator<(Load const& rxOther) const { return m_xName < rxOther.m_xName; }
    bool operator==(Load const& rxOther) const = default;
};
// Global because the callback is a plain function pointer with no context argument. It grows over
// a test and has to be cleared before the next one counts loads.
std::vector<Load> g_xLoads;

// Called by the chunk loading system as a load starts. It reads the current bank and reset group
// from the engine's global state, so it catches the values a pass sets for the duration of its
// loads, even if they are restored afterwards.
void OnBeginLoad(char const* szName)
{
    // A std::string can't be built from a null pointer, so a null name is recorded as an empty
    // one.
    std::string xName = szName ? szName : "";
    // Either separator ends the folder part: "DLCData/Pack2.tlx" and "DLCData\Pack2.tlx" are both
    // recorded as "Pack2.tlx".
    size_t const uSlash = xName.find_last_of("/\\");
    // A negative index means that no bank is current. The load is then recorded with bank 0
    // instead of indexing the bank array below its start.
    int const iBank = Tolva_Resource_System::GetCurrentResourceBankIndex();
    g_xLoads.push_back({uSlash == std::string::npos ? xName : xName.substr(uSlash + 1),
                        iBank < 0 ? 0u : Tolva_Resource_System::s_axResourceBanks[iBank].m_uBankID,
                        Tolva_Texture_Management::s_uCurResetGroup});
}

class ZT_DLC_SystemTest : public ::testing::Test
{
protected:
    void SetUp() override { Start(); }
    // Also called in the middle of a test to start over with other banks, so it has to leave a
    // state from which Start can run again. The callback goes first, so that nothing is recorded
    // during the rest of the shutdown.
    void TearDown() override
    {
        Tolva_ChunkLoading_System::SetFileLoadCallbacks(nullptr, nullptr);
        ZT_DLC_ResourceManagement::Reset();
        Tolva_Resource_System::Shutdown();
        m_pxRoots.reset();
        g_xLoads.clear();
    }
    // Fresh content roots with the sample folder; with or without the content's bank.
    void Start(bool bContentBank = true)
    {
        m_pxRoots = std::make_unique<Tolva_TestContentRoots>();
        Tolva_Resource_System::Initialise();
        if (bContentBank)
            Tolva_Resource_System::CreateResourceBank(ZT_DLC_System::kuBankID, "DLC", ZT_DLC_System::kuTextureResetGroup);
        // Created last, which makes it the current bank the tests expect to find. Its reset group
        // 3 differs from the 2 expected during the asset pass, so a changed group can be told from
        // an unchanged one.
        Tolva_Resource_System::CreateResourceBank(kuLevelBank, "Level", 3);
        Tolva_ChunkLoading_System::SetFileLoadCallbacks(&OnBeginLoad, nullptr);
        // An archive without chunks is enough: most tests look at which files are opened, not at
        // what they hold.
        std::vector<unsigned char> const axArchive = Tolva_TestArchive::Build([](Tolva_Chunk_Stream&) {});
        // One name for each choice a pass makes: a header, an archive with an index, an archive
        // without one, an in-game map, a header in a subfolder and a file that is no archive.
        for (char const* szName : {"DLCData/Pack1_HEADER.tlx", "DLCData/Pack2.tlx", "DLCData/Pack2.tts",
                                   "DLCData/Pack3.tlx", "DLCData/Map_InGame_1.tlx", "DLCData/Sub/Pack4_header.tlx",
                                   "DLCData/notes.txt"})
            m_pxRoots->WriteBundleFile(szName, axArchive);
    }
    // Sorted copy of the recorded loads, since the order in which a folder's files are found is
    // not fixed. Expected lists must therefore be written in name order.
    static std::vector<Load> Loads()
    {
        std::vector<Load> xLoads = g_xLoads;
        std::sort(xLoads.begin(), xLoads.end());
        return xLoads;
    }
    std::unique_ptr<Tolva_TestContentRoots> m_pxRoots;
};

TEST_F(ZT_DLC_SystemTest, TheHeaderPassTakesOnlyHeadersInTheFolderInAnyCase)
{
    // The header describes one blueprint of a content type.
    constexpr unsigned int kuType = ZT_DLC_System::kauLinkedTypes[0];
    // The type has to exist before the header is loaded, as the lookup at the end expects the
    // blueprint to be registered under it.
    Tolva_Blueprint_System::Initialise();
    Tolva_Blueprint_System::CreateType(kuType);
    // Overwrites the empty sample header. The blueprint's hash 0x5A5A is what the resource
    // description is later looked up by.
    m_pxRoots->WriteBundleFile("DLCData/Pack1_HEADER.tlx", Tolva_TestArchive::Build([](Tolva_Chunk_Stream& rxOut) {
        Tolva_Blueprint xBlueprint;
        xBlueprint.SetHashIDs(0x5A5Au, 0);
        Tolva_Chunk_ExtraBlueprint::Create(rxOut, kuType, xBlueprint);
    }));
    ZT_DLC_System::LoadDLCHeadersBlocking();
    EXPECT_FALSE(ZT_DLC_System::IsUsingAsyncLoader());
    // Pack4_header.tlx is left out because it lies in a subfolder. The level bank and group 3 show
    // that the header pass loads into whatever is current.
    EXPECT_EQ(Loads(), (std::vector<Load>{{"Pack1_HEADER.tlx", kuLevelBank, 3}}));
    ASSERT_EQ(ZT_DLC_System::GetTotalNumberOfDLCPackages(), 1u);
    // Listed under its content name, the same on every machine.
    ZT_DLC_ResourceFileDesc const* pxFile = ZT_DLC_ResourceManagement::FindResourceFileDesc(0x5A5Au);
    ASSERT_NE(pxFile, nullptr);
    // The listed name drops the header suffix and uses a backslash, so Pack1_HEADER.tlx is listed
    // as the archive Pack1.tlx that it describes.
    EXPECT_STREQ(pxFile->m_acFileName, "DLCData\\Pack1.tlx");
    EXPECT_NE(Tolva_Blueprint_System::GetBlueprintByHashID(kuType, 0x5A5Au), nullptr);
    Tolva_Blueprint_System::Shutdown();
    // The blueprint types and chunk handlers are global and the fixture's TearDown doesn't cover
    // them, so the test removes them itself.
    Tolva_ChunkLoading_System::UnregisterAllHandlers();
}

TEST_F(ZT_DLC_SystemTest, TheAssetPassLoadsArchivesAndIndexesIntoTheContentBank)
{
    ZT_DLC_System::LoadDLCAssetsCallback();
    unsigned int const uBank = ZT_DLC_System::kuBankID;
    // Pack2 gives two loads because its .tts index lies beside it, Pack3 gives one. The in-game
    // map, both headers and the text file are passed over.
    EXPECT_EQ(Loads(), (std::vector<Load>{{"Pack2.tlx", uBank, 2}, {"Pack2.tts", uBank, 2}, {"Pack3.tlx", uBank, 2}}));
    // Both restored.
    EXPECT_EQ(Tolva_Resource_System::s_axResourceBanks[Tolva_Resource_System::GetCurrentResourceBankIndex()].m_uBankID,
              kuLevelBank);
    EXPECT_EQ(Tolva_Texture_Management::s_uCurResetGroup, 3u);
    // Packages are counted from header archives, so the asset pass alone leaves the count at zero.
    EXPECT_EQ(ZT_DLC_System::GetTotalNumberOfDLCPackages(), 0u);
}

TEST_F(ZT_DLC_SystemTest, WithoutTheContentBankTheAssetsGoToTheCurrentBank)
{
    // SetUp has already made the content bank, so everything is taken down and started again
    // without it.
    TearDown();
    Start(false);
    ZT_DLC_System::LoadDLCAssets(false, false);
    // The reset group is still 2 although the bank that was created with the content's group is
    // missing: the pass sets the group by itself.
    EXPECT_EQ(Loads(), (std::vector<Load>{{"Pack2.tlx", kuLevelBank, 2}, {"Pack2.tts", kuLevelBank, 2},
                                          {"Pack3.tlx", kuLevelBank, 2}}));
    // The search's skip flag passes through: nothing is found.
    g_xLoads.clear();
    ZT_DLC_System::LoadDLCAssets(false, true);
    ZT_DLC_System::LoadDLCHeaders(false, true);
    EXPECT_TRUE(Loads().empty());
}

TEST_F(ZT_DLC_SystemTest, TheAsynchronousFormQueuesTheFilesInsteadOfLoadingThem)
{
    // Empties the queue so that the count below covers this pass alone.
    Tolva_AsyncLoader::Reset();
    ZT_DLC_System::LoadDLCAssets(true, false);
    // The flag tells the form of the last pass: the blocking header pass leaves it false, this one
    // leaves it true.
    EXPECT_TRUE(ZT_DLC_System::IsUsingAsyncLoader());
    EXPECT_TRUE(g_xLoads.empty());
    EXPECT_EQ(Tolva_AsyncLoader::GetNumQueueItems(), 3u); // two archives and one index
    Tolva_AsyncLoader::Reset();
}

TEST_F(ZT_DLC_SystemTest, QueuedHeadersRecordTheirResourcesInTheirOwnLists)
{
    constexpr unsigned int kuType = ZT_DLC_System::kauLinkedTypes[1];
    Tolva_Blueprint_System::Initialise();
    Tolva_Blueprint_System::CreateType(kuType);
    // The two suffixes differ in case and both files must be taken.
    for (unsigned int uPack : {1u, 2u})
    {
        std::string const xName = "DLCData/Pack" + std::to_string(uPack) + (uPack == 1 ? "_HEADER.tlx" : "_header.tlx");
        m_pxRoots->WriteBundleFile(xName, Tolva_TestArchive::Build([uPack](Tolva_Chunk_Stream& rxOut) {
            Tolva_Blueprint xBlueprint;
            // Gives the hashes 0x5A51 and 0x5A52, one for each pack, so a resource recorded in the
            // wrong list would show up under the wrong file name.
            xBlueprint.SetHashIDs(0x5A50u + uPack, 0);
            Tolva_Chunk_ExtraBlueprint::Create(rxOut, kuType, xBlueprint);
        }));
    }
    // Restarted so that no earlier items are counted with this pass's five.
    Tolva_AsyncLoader::Shutdown();
    Tolva_AsyncLoader::Initialise(true);
    ZT_DLC_System::LoadDLCHeaders(true, false);
    EXPECT_EQ(Tolva_AsyncLoader::GetNumQueueItems(), 5u); // a list and an archive each, then the linkage
    // Queuing counts nothing yet; a package is counted once its header has been loaded.
    EXPECT_EQ(ZT_DLC_System::GetTotalNumberOfDLCPackages(), 0u);
    Tolva_AsyncLoader::Test_SetSynchronousLoadDelayFrames(1);
    Tolva_AsyncLoader::BeginLoad(kuLevelBank, "Level", 3);
    // Bounded to four updates, so a loader that never completes fails the checks below instead of
    // hanging the run.
    for (unsigned int u = 0; u < 4 && !Tolva_AsyncLoader::IsComplete(); ++u)
        Tolva_AsyncLoader::Update();
    EXPECT_EQ(ZT_DLC_System::GetTotalNumberOfDLCPackages(), 2u);
    for (unsigned int uPack : {1u, 2u})
    {
        ZT_DLC_ResourceFileDesc const* pxFile = ZT_DLC_ResourceManagement::FindResourceFileDesc(0x5A50u + uPack);
        ASSERT_NE(pxFile, nullptr);
        EXPECT_EQ(std::string(pxFile->m_acFileName), "DLCData\\Pack" + std::to_string(uPack) + ".tlx");
    }
    Tolva_AsyncLoader::Shutdown();
    Tolva_Blueprint_System::Shutdown();
    Tolva_ChunkLoading_System::UnregisterAllHandlers();
}

// Stands outside the fixture because the content roots have to be made after TMPDIR has been
// changed.
TEST(ZT_DLC_System, AnArchiveWhoseIndexNameWouldNotFitIsSkipped)
{
    // Content roots deep enough that a long archive name's index path passes 512 characters.
    char const* szOldTmp = std::getenv("TMPDIR");
    std::string const xOldTmp = szOldTmp ? szOldTmp : "";
    // The process ID keeps parallel runs apart. The two folder names add 400 characters and the
    // long archive name over 100 more, which with the separators and "DLCData" passes 512, while
    // the short names stay below it.
    std::string const xDeep = std::filesystem::temp_directory_path().string() + "/zt_dlc_" + std::to_string(::getpid()) +
                              "/" + std::string(200, 'd') + "/" + std::string(200, 'e');
    // The folder must exist before TMPDIR points to it.
    std::filesystem::create_directories(xDeep);
    ::setenv("TMPDIR", xDeep.c_str(), 1);
    {
        // Scoped so that the roots are destroyed while their folder still exists, before TMPDIR is
        // restored and the tree is removed.
        Tolva_TestContentRoots xRoots;
        Tolva_Resource_System::Initialise();
        Tolva_ChunkLoading_System::SetFileLoadCallbacks(&OnBeginLoad, nullptr);
        std::vector<unsigned char> const axArchive = Tolva_TestArchive::Build([](Tolva_Chunk_Stream&) {});
        std::string const xLong = std::string(100, 'L');
        for (std::string const& rxName : {xLong + ".tlx", xLong + ".tts", std::string("Short.tlx"), std::string("Short.tts")})
            xRoots.WriteBundleFile("DLCData/" + rxName, axArchive);
        g_xLoads.clear();
        ZT_DLC_System::LoadDLCAssets(false, false);
        // The short archive and its index only (the names the loader reports are cut short here).
        EXPECT_EQ(g_xLoads.size(), 2u);
        Tolva_ChunkLoading_System::SetFileLoadCallbacks(nullptr, nullptr);
        Tolva_Resource_System::Shutdown();
        g_xLoads.clear();
    }
    // A variable that was unset before is unset again rather than left as an empty string.
    if (xOldTmp.empty())
        ::unsetenv("TMPDIR");
    else
        ::setenv("TMPDIR", xOldTmp.c_str(), 1);
    // With an error code the removal reports a failure instead of throwing. It runs after TMPDIR
    // is restored, so the temporary path is again the one the deep folder was built from.
    std::error_code xError;
    std::filesystem::remove_all(std::filesystem::temp_directory_path() / ("zt_dlc_" + std::to_string(::getpid())), xError);
}
} // namespace zt_dlc_system_test
