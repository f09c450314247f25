// The game's level chunk parser: which identifiers it takes, and the
// navigation record's parts read by version.
#include "Project/Tamber4/Game/Independent/ChunkSystem/ZT_ChunkLoading_System.h"
#include "Tests/Tolva/Independent/ChunkSystem/Tolva_TestArchive.h"
#include "Tests/Tolva/Independent/FileAccess/Tolva_TestContentRoots.h"
#include "Tests/Tolva/Independent/Interface/Tolva_CommandConsole_TestSupport.h"
#include "Tolva/Independent/ChunkSystem/Tolva_ChunkLoading_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zt_chunkloading_system_test
{
// Builds small level archives, loads them through the engine's loader and compares this log with
// the calls expected. SetUp installs the game's parser and gives it the readers below; Load puts
// the chunk under test in front of a "WOFX" chunk. Readers and handler append here in call order,
// so the log shows which parts were read and whether the loader went on. The log outlives a test,
// so SetUp clears it.
inline std::vector<std::string> g_xLog;

// Each part reader takes the one word its part holds and logs it.
bool ReadPart(Tolva_Chunk_Stream& rxStream, char const* szName)
{
    unsigned int uWord = 0;
    rxStream >> uWord;
    // Logged before the value is judged, so a part that fails still leaves its entry; 0xBAD is the
    // one word that makes a part report failure.
    g_xLog.push_back(std::string(szName) + ":" + std::to_string(uWord));
    return uWord != 0xBAD;
}
bool ReadAttractors(Tolva_Chunk_Stream& rxStream) { return ReadPart(rxStream, "attractors"); }
bool ReadMarkup(Tolva_Chunk_Stream& rxStream) { return ReadPart(rxStream, "markup"); }
bool ReadLOF(Tolva_Chunk_Stream& rxStream) { return ReadPart(rxStream, "lof"); }
bool ReadReactions(Tolva_Chunk_Stream& rxStream, int iVersion)
{
    unsigned int uWord = 0;
    rxStream >> uWord;
    g_xLog.push_back("aire" + std::to_string(iVersion) + ":" + std::to_string(uWord));
    return true;
}
// An engine chunk after the game's shows that the loader kept its place.
bool HandleWorldEffects(Tolva_Chunk_Header const&, Tolva_Chunk_Stream&)
{
    g_xLog.push_back("WOFX");
    return true;
}

class ZT_ChunkLoading_SystemTest : public Tolva_CommandConsole_TestSupport::Fixture
{
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        g_xLog.clear();
        ZT_ChunkLoading_System::Initialise();
        ZT_Chunk_Navigation::SetReaders(ZT_Chunk_Navigation::Readers{&ReadAttractors, &ReadMarkup, &ReadLOF});
        ZT_Chunk_AIReactions::SetRecordReader(&ReadReactions);
        ASSERT_TRUE(Tolva_ChunkLoading_System::RegisterStreamHandler(Tolva_ChunkID("WOFX"), &HandleWorldEffects));
    }
    void TearDown() override
    {
        // The parser comes off first, so the check below sees what Shutdown itself cleared; the
        // readers and handlers then go, leaving none for the next test.
        ZT_ChunkLoading_System::Shutdown();
        EXPECT_EQ(nullptr, Tolva_ChunkLoading_System::GetProjectSpecificChunkParser());
        ZT_Chunk_Navigation::SetReaders(ZT_Chunk_Navigation::Readers{});
        ZT_Chunk_AIReactions::SetRecordReader(nullptr);
        Tolva_ChunkLoading_System::UnregisterAllHandlers();
        Fixture::TearDown();
    }
    // One archive: the chunk, its words, then a "WOFX".
    bool Load(char const (&szID)[5], int iVersion, std::vector<unsigned int> const& xWords)
    {
        // The char[5] takes four letters and the terminator, so a literal of another length does
        // not compile.
        m_xRoots.WriteBundleFile("level.tlx", Tolva_TestArchive::Build([&](Tolva_Chunk_Stream& rxOut) {
            rxOut.WriteChunk_Start(static_cast<int>(Tolva_ChunkID(szID)), iVersion, 0);
            for (unsigned int uWord : xWords)
                rxOut << uWord;
            rxOut.WriteChunk_End();
            rxOut.WriteChunk_Start(static_cast<int>(Tolva_ChunkID("WOFX")), 1, 0);
            rxOut.WriteChunk_End();
        }));
        return Tolva_ChunkLoading_System::LoadTolvaFile("level.tlx");
    }

    Tolva_TestContentRoots m_xRoots;
};

TEST_F(ZT_ChunkLoading_SystemTest, NavigationPartsAreReadByTheRecordsVersion)
{
    struct Case
    {
        int iVersion;
        std::vector<std::string> xLog;
        bool bRefused;
    };
    // Each record holds the words 1, 2 and 3. Version 4 takes the first and leaves two unread, yet
    // "WOFX" must still follow. Versions 2 and 3 give the same log, so the flag tells a refused
    // version from one accepted with no parts to read.
    Case const axCases[] = {
        {2, {"WOFX"}, true},
        {3, {"WOFX"}, false},
        {4, {"attractors:1", "WOFX"}, false},
        {5, {"attractors:1", "markup:2", "WOFX"}, false},
        {6, {"attractors:1", "markup:2", "lof:3", "WOFX"}, false},
        {7, {"WOFX"}, true},
    };
    for (Case const& rxCase : axCases)
    {
        g_xLog.clear();
        // Otherwise the line refusing version 2 would still be stored when version 3 is checked.
        Tolva_CommandConsole_TestSupport::ClearStore();
        // A refused version does not fail the load: versions 2 and 7 must return true here too.
        ASSERT_TRUE(Load("navn", rxCase.iVersion, {1, 2, 3}));
        EXPECT_EQ(rxCase.xLog, g_xLog) << rxCase.iVersion;
        bool bRefusedLine = false;
        for (std::wstring const& rwsLine : Tolva_CommandConsole_TestSupport::StoredLines())
            bRefusedLine |= rwsLine.find(L"\"navn\": version") != std::wstring::npos;
        EXPECT_EQ(rxCase.bRefused, bRefusedLine) << rxCase.iVersion;
    }
}

TEST_F(ZT_ChunkLoading_SystemTest, AReactionsChunkGoesToItsReaderAndOtherIdentifiersAreDeclined)
{
    ASSERT_TRUE(Load("aire", 2, {9}));
    EXPECT_EQ((std::vector<std::string>{"aire2:9", "WOFX"}), g_xLog);

    // Declined: read by the engine, which skips it by size and carries on.
    g_xLog.clear();
    ASSERT_TRUE(Load("zzzz", 1, {1, 2}));
    EXPECT_EQ(std::vector<std::string>{"WOFX"}, g_xLog);

    // A part that fails ends the record; the loader still reaches the next chunk.
    g_xLog.clear();
    // 0xBAD is logged as 2989, and the 3 meant for the lof reader gets no entry.
    ASSERT_TRUE(Load("navn", 6, {1, 0xBAD, 3}));
    EXPECT_EQ((std::vector<std::string>{"attractors:1", "markup:2989", "WOFX"}), g_xLog);

    // Without the owners' readers the parts are passed over whole.
    g_xLog.clear();
    ZT_Chunk_Navigation::SetReaders(ZT_Chunk_Navigation::Readers{});
    ZT_Chunk_AIReactions::SetRecordReader(nullptr);
    ASSERT_TRUE(Load("navn", 6, {1, 2, 3}));
    // The log is not cleared between these two loads, so one "WOFX" from each is expected.
    ASSERT_TRUE(Load("aire", 0, {}));
    EXPECT_EQ((std::vector<std::string>{"WOFX", "WOFX"}), g_xLog);
}
} // namespace zt_chunkloading_system_test
