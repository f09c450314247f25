/*
 * Checks the archive loader end to end by comparing the order in which chunks reach their handlers
 * with an expected list. ArchiveWriter builds an archive in memory, a fixture writes it to a
 * bundle file and loads it, and the handlers registered in SetUp append what they read to the
 * shared log g_axLog. The loader's state is static, so handlers, parser and callbacks have to be
 * removed after each test. A second fixture adds a base archive, over which patch archives are
 * loaded that replay byte ranges of it.
 */
#include "Tolva/Independent/ChunkSystem/Tolva_Archive_Compressor.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_File_Stream.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/ChunkSystem/Tolva_ChunkLoading_System.h"
#include "Tolva/Independent/FileAccess/Tolva_FileAccess.h"

#include "Tests/Tolva/Independent/FileAccess/Tolva_TestContentRoots.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace tolva_chunkloading_system_test
{

typedef std::vector<unsigned char> Bytes;

// What the test handlers saw, in order.
std::vector<std::string> g_axLog;

// An entry is the kind, a colon and the number, so a value of 5 from "WOFX" reads "WOFX:5" in the
// expected lists.
void Log(char const* szKind, long long iValue) { g_axLog.push_back(std::string(szKind) + ":" + std::to_string(iValue)); }

bool HandleWorldEffects(Tolva_Chunk_Header const&, Tolva_Chunk_Stream& rxStream)
{
    int iValue = 0;
    rxStream >> iValue;
    Log("WOFX", iValue);
    return true;
}

bool HandleWeather(Tolva_Chunk_Header const& rxHeader, int iFileHandle)
{
    int iValue = 0;
    Tolva_FileAccess::ReadData(iFileHandle, &iValue, 4);
    // Packs value and version into one number: value 2 with version 3 logs 203. The long long
    // factor keeps the product from overflowing an int when a damaged archive supplies a huge
    // value.
    Log("WTHR", iValue * 100ll + rxHeader.m_iVersion);
    return true;
}

// Takes its extended header word and leaves the payload unread.
bool HandleEntity(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream&)
{
    // The second word after the 16-byte header, so Entity(77, 88) logs 88. The false returned
    // below does not end the load: later chunks are still expected in the log.
    Log("ENTI", rxHeader.m_auExtraWords[1]);
    return false;
}

// Reads far more than its chunk holds.
bool HandleGreedy(Tolva_Chunk_Header const&, Tolva_Chunk_Stream& rxStream)
{
    unsigned char aucDrop[64];
    rxStream.Read(sizeof aucDrop, aucDrop);
    Log("BLUE", 0);
    return true;
}

// Loads the archive named in its payload, as resource chunks do.
bool HandleNestedLoad(Tolva_Chunk_Header const&, Tolva_Chunk_Stream& rxStream)
{
    char acName[64];
    rxStream.ReadString(acName, sizeof acName);
    // Logged before the nested load begins, so it shows the level of the loop that is running this
    // handler: 0 for the outermost one, against -1 when no loop runs.
    Log("STLX", Tolva_ChunkLoading_System::GetRecursionLevel());
    return Tolva_ChunkLoading_System::LoadTolvaFile(acName);
}

// Asks the loops to stop after this chunk.
bool HandleStop(Tolva_Chunk_Header const&, Tolva_Chunk_Stream&)
{
    Log("UIMP", 0);
    Tolva_ChunkLoading_System::RequestTermination();
    return true;
}

// Returning false hands the chunk back to the loader, which then skips it by its size. An
// identifier that is not wanted is therefore declined before anything is read from the stream.
bool ParseProjectChunk(Tolva_Chunk_Header* pxHeader, Tolva_Chunk_File_Stream& rxStream)
{
    if (pxHeader->m_uID != Tolva_ChunkID("aire"))
        return false;
    // The parser has to consume the chunk's 16 header bytes itself; only then does the next read
    // land on the payload.
    if (!rxStream.ReadChunk_GetNextHeader(*pxHeader, 16))
        return false;
    int iValue = 0;
    rxStream >> iValue;
    Log("aire", iValue);
    return true;
}

void BeginLoad(char const* szName) { g_axLog.push_back(std::string("begin:") + szName); }
void EndLoad(bool bOk) { Log("end", bOk); }

// Builds archives with the engine's own chunk writer.
class ArchiveWriter
{
public:
    // The 8-byte archive header comes first, which puts the first chunk at offset 8 in every
    // archive built here.
    ArchiveWriter() : m_xStream(64u) { m_xStream.Write(8, "Tolva   "); }

    // The array reference accepts only four characters plus the terminator, so an identifier of
    // another length does not compile. A chunk made here is 20 bytes long: a 16-byte header and
    // one int.
    ArchiveWriter& Chunk(char const (&acID)[5], int iValue, int iVersion = 1)
    {
        m_xStream.WriteChunk_Start(static_cast<int>(Tolva_ChunkID(acID)), iVersion, 0);
        m_xStream << iValue;
        m_xStream.WriteChunk_End();
        return *this;
    }
    ArchiveWriter& Entity(unsigned int uExtra0, unsigned int uExtra1)
    {
        m_xStream.WriteChunk_Start(static_cast<int>(Tolva_ChunkID("ENTI")), 1, 0);
        // The first two words complete the 24-byte extended header. The last two are payload that
        // HandleEntity leaves unread, so the loader has to step over them to find the next chunk.
        m_xStream << uExtra0 << uExtra1 << 0x11111111 << 0x22222222;
        m_xStream.WriteChunk_End();
        return *this;
    }
    ArchiveWriter& Sized(char const (&acID)[5], unsigned int uSize)
    {
        m_xStream.WriteChunk_Start(static_cast<int>(Tolva_ChunkID(acID)), 1, 0);
        // The size includes the 16-byte header and must not be below 16, or the unsigned
        // subtraction would wrap to a huge padding length.
        m_xStream.WritePadding(uSize - 16, 0xCD);
        m_xStream.WriteChunk_End();
        return *this;
    }
    ArchiveWriter& Name(char const (&acID)[5], char const* szName)
    {
        m_xStream.WriteChunk_Start(static_cast<int>(Tolva_ChunkID(acID)), 1, 0);
        // Zero words for the identifier's extended header.
        unsigned int uHeader = Tolva_ChunkLoading_System::GetHeaderSize(Tolva_ChunkID(acID));
        // GetHeaderSize can return 0, as it does for "LITE", so the comparison keeps the unsigned
        // difference from wrapping.
        m_xStream.WritePadding(uHeader > 16 ? uHeader - 16 : 0, 0);
        m_xStream << szName;
        m_xStream.WriteChunk_End();
        return *this;
    }
    ArchiveWriter& Patch(int iVersion, unsigned long long uStart, unsigned int uLength)
    {
        m_xStream.WriteChunk_Start(static_cast<int>(Tolva_ChunkID("PTCH")), iVersion, 0);
        m_xStream << 0u << uLength << uStart;
        // Version 2 carries two more words after the start offset, which makes its chunk 40 bytes
        // long instead of 32. A loader that assumed one length would lose its place on the other.
        if (iVersion >= 2)
            m_xStream << 0u << 0u;
        m_xStream.WriteChunk_End();
        return *this;
    }
    unsigned int Position() const { return m_xStream.GetPosition(); }
    Bytes Done(bool bTerminate = true)
    {
        // A zero word in place of an identifier is the end marker. Without it the archive simply
        // stops at the end of the file.
        if (bTerminate)
            m_xStream << 0u;
        // Copies the bytes out, because the writer is usually a temporary whose stream is gone at
        // the end of the calling statement.
        return Bytes(m_xStream.GetBuffer(), m_xStream.GetBuffer() + m_xStream.GetPosition());
    }

private:
    Tolva_Chunk_Memory_Stream m_xStream;
};

class Tolva_ChunkLoading_SystemTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_axLog.clear();
        ASSERT_TRUE(Tolva_ChunkLoading_System::RegisterStreamHandler(Tolva_ChunkID("WOFX"), HandleWorldEffects));
        ASSERT_TRUE(Tolva_ChunkLoading_System::RegisterFileHandleHandler(Tolva_ChunkID("WTHR"), HandleWeather));
        ASSERT_TRUE(Tolva_ChunkLoading_System::RegisterStreamHandler(Tolva_ChunkID("ENTI"), HandleEntity));
        ASSERT_TRUE(Tolva_ChunkLoading_System::RegisterStreamHandler(Tolva_ChunkID("BLUE"), HandleGreedy));
        ASSERT_TRUE(Tolva_ChunkLoading_System::RegisterStreamHandler(Tolva_ChunkID("STLX"), HandleNestedLoad));
        ASSERT_TRUE(Tolva_ChunkLoading_System::RegisterStreamHandler(Tolva_ChunkID("UIMP"), HandleStop));
    }
    void TearDown() override
    {
        // Handlers, parser and callbacks are static and would otherwise carry over into the next
        // test. The checks that follow run after every test, so a load that was damaged, nested or
        // stopped must also have left its loops and cleared any stop request.
        Tolva_ChunkLoading_System::UnregisterAllHandlers();
        Tolva_ChunkLoading_System::SetProjectSpecificChunkParser(nullptr);
        Tolva_ChunkLoading_System::SetFileLoadCallbacks(nullptr, nullptr);
        EXPECT_EQ(Tolva_ChunkLoading_System::GetRecursionLevel(), -1);
        EXPECT_EQ(Tolva_ChunkLoading_System::GetAllowTerminationCounter(), 0);
        EXPECT_FALSE(Tolva_ChunkLoading_System::ShouldTerminate());
    }

    bool Load(Bytes const& axArchive)
    {
        m_xRoots.WriteBundleFile("test.tlx", axArchive);
        return Tolva_ChunkLoading_System::LoadTolvaFile("test.tlx");
    }

    Tolva_TestContentRoots m_xRoots;
};

TEST_F(Tolva_ChunkLoading_SystemTest, RegistrationFollowsTheIdentifierTable)
{
    // An identifier accepts only the kind of handler its table entry names: "WTHR" takes a file
    // handle and "WOFX" a stream. "PTCH" is refused as a stream handler, and "zzzz" has no entry.
    EXPECT_FALSE(Tolva_ChunkLoading_System::RegisterStreamHandler(Tolva_ChunkID("WTHR"), HandleWorldEffects));
    EXPECT_FALSE(Tolva_ChunkLoading_System::RegisterFileHandleHandler(Tolva_ChunkID("WOFX"), HandleWeather));
    EXPECT_FALSE(Tolva_ChunkLoading_System::RegisterStreamHandler(Tolva_ChunkID("PTCH"), HandleWorldEffects));
    EXPECT_FALSE(Tolva_ChunkLoading_System::RegisterStreamHandler(Tolva_ChunkID("zzzz"), HandleWorldEffects));
    EXPECT_EQ(Tolva_ChunkLoading_System::GetHeaderSize(Tolva_ChunkID("STPS")), 64u);
    EXPECT_EQ(Tolva_ChunkLoading_System::GetHeaderSize(Tolva_ChunkID("RSCF")), 28u);
    EXPECT_EQ(Tolva_ChunkLoading_System::GetHeaderSize(Tolva_ChunkID("FOG ")), 16u);
    // An always skipped identifier reports 0 rather than the plain 16 bytes, so callers cannot
    // take the result as a header length without checking it.
    EXPECT_EQ(Tolva_ChunkLoading_System::GetHeaderSize(Tolva_ChunkID("LITE")), 0u);
    EXPECT_TRUE(Tolva_ChunkLoading_System::IsSkippedIdentifier(Tolva_ChunkID("LITE")));
}

TEST_F(Tolva_ChunkLoading_SystemTest, EmptyAndUnterminatedArchivesLoad)
{
    EXPECT_TRUE(Load(Bytes{'T', 'o', 'l', 'v', 'a', ' ', ' ', ' ', 0, 0, 0, 0}));
    EXPECT_TRUE(Load(Bytes{'T', 'o', 'l', 'v', 'a', ' ', ' ', ' '}));
    EXPECT_TRUE(Load(ArchiveWriter().Chunk("WOFX", 5).Done(false)));
    // The log is not cleared between these loads; the first two archives hold no chunks, so one
    // entry is all that may appear.
    EXPECT_EQ(g_axLog, (std::vector<std::string>{"WOFX:5"}));
    EXPECT_FALSE(Load(Bytes{'T', 'o', 'l', 'v', 'b', ' ', ' ', ' ', 0, 0, 0, 0}));
    EXPECT_FALSE(Tolva_ChunkLoading_System::LoadTolvaFile("missing.tlx"));
    EXPECT_FALSE(Tolva_ChunkLoading_System::LoadTolvaFile(static_cast<char const*>(nullptr)));
}

TEST_F(Tolva_ChunkLoading_SystemTest, EveryIdentifierReachesItsHandlerOrIsSkippedBySize)
{
    Tolva_ChunkLoading_System::SetProjectSpecificChunkParser(ParseProjectChunk);
    Bytes axArchive = ArchiveWriter()
                          .Chunk("WOFX", 1)
                          .Chunk("WTHR", 2, 3)
                          .Sized("zzzz", 40) // unknown, the parser declines
                          .Chunk("WOFX", 3)
                          .Entity(77, 88)     // extended 24-byte header
                          .Sized("LITE", 36)  // known, always skipped
                          .Chunk("aire", 4)   // taken by the game's parser
                          .Sized("TEXT", 20)  // known, no handler registered
                          .Chunk("WOFX", 5)
                          .Done();
    EXPECT_TRUE(Load(axArchive));
    // The skipped chunks log nothing themselves. Each is followed by a logged one, whose correct
    // value shows that the skip ended exactly on the next header; the sizes 40, 36 and 20 differ
    // so that no fixed step could pass.
    EXPECT_EQ(g_axLog, (std::vector<std::string>{"WOFX:1", "WTHR:203", "WOFX:3", "ENTI:88", "aire:4", "WOFX:5"}));
}

TEST_F(Tolva_ChunkLoading_SystemTest, OverReadEndsTheArchiveAtTheNextChunk)
{
    Bytes axArchive = ArchiveWriter().Chunk("WOFX", 1).Chunk("BLUE", 0).Chunk("WOFX", 2).Done();
    EXPECT_TRUE(Load(axArchive)); // the header was valid
    // "BLUE" starts at offset 28 and its payload at 44, so 28 of the file's 72 bytes remain when
    // 64 are asked for. The read runs through the last "WOFX", which is never dispatched.
    EXPECT_EQ(g_axLog, (std::vector<std::string>{"WOFX:1", "BLUE:0"}));
}

TEST_F(Tolva_ChunkLoading_SystemTest, NestedLoadsRunTheirOwnLoopWithoutPatchOrCallbacks)
{
    Tolva_ChunkLoading_System::SetFileLoadCallbacks(BeginLoad, EndLoad);
    m_xRoots.WriteBundleFile("inner.tlx", ArchiveWriter().Chunk("WOFX", 20).Done());
    m_xRoots.WriteBundleFile("inner.tlx.tlxpatch", ArchiveWriter().Chunk("WOFX", 99).Done());
    Bytes axOuter = ArchiveWriter().Chunk("WOFX", 10).Name("STLX", "inner.tlx").Chunk("WOFX", 30).Done();
    EXPECT_TRUE(Load(axOuter));
    // The inner archive logs 20 and not 99, so its patch was passed over, and begin and end appear
    // once, for the outer file. The 30 shows that the outer loop kept its place while the inner
    // one ran.
    EXPECT_EQ(g_axLog, (std::vector<std::string>{"begin:test.tlx", "WOFX:10", "STLX:0", "WOFX:20", "WOFX:30", "end:1"}));

    // Loaded on its own, the same archive takes its patch.
    g_axLog.clear();
    EXPECT_TRUE(Tolva_ChunkLoading_System::LoadTolvaFile("inner.tlx"));
    // The patch archive drives this load. It has no "PTCH" chunk to call in a range of the base,
    // so the base's value 20 does not appear.
    EXPECT_EQ(g_axLog, (std::vector<std::string>{"begin:inner.tlx", "WOFX:99", "end:1"}));
}

TEST_F(Tolva_ChunkLoading_SystemTest, StopRequestEndsEveryLoopAfterItsChunk)
{
    m_xRoots.WriteBundleFile("inner.tlx", ArchiveWriter().Chunk("WOFX", 20).Chunk("UIMP", 0).Chunk("WOFX", 21).Done());
    Bytes axOuter = ArchiveWriter().Name("STLX", "inner.tlx").Chunk("WOFX", 30).Done();
    EXPECT_TRUE(Load(axOuter));
    // The request made in the inner loop ends the outer one too: neither 21 nor 30 is logged. The
    // load still counts as successful.
    EXPECT_EQ(g_axLog, (std::vector<std::string>{"STLX:0", "WOFX:20", "UIMP:0"}));
    // Were this request kept, the load below would stop early or TearDown would find it pending.
    Tolva_ChunkLoading_System::RequestTermination(); // no loop runs: ignored
    g_axLog.clear();
    EXPECT_TRUE(Load(ArchiveWriter().Chunk("WOFX", 1).Done()));
    EXPECT_EQ(g_axLog.size(), 1u);
}

// The base archive: three chunks at offsets 8, 28 and 48, end marker at 68.
class Tolva_ChunkLoading_Patch_Test : public Tolva_ChunkLoading_SystemTest
{
protected:
    void SetUp() override
    {
        // The base fixture must run first, since it registers the handlers the patched loads
        // depend on.
        Tolva_ChunkLoading_SystemTest::SetUp();
        ArchiveWriter xBase;
        xBase.Chunk("WOFX", 1).Chunk("WOFX", 2).Chunk("WTHR", 3);
        // Taken before Done adds the end marker, so it is the offset just past the last chunk: 8 +
        // 3 * 20 = 68.
        m_uBodyEnd = xBase.Position();
        m_xRoots.WriteBundleFile("Levels/level.tlx", xBase.Done());
    }
    bool LoadPatched(Bytes const& axPatch)
    {
        m_xRoots.WriteBundleFile("Levels/level.tlx.tlxpatch", axPatch);
        // Each call replaces the patch and starts an empty log, so tests can load several patches
        // in turn against the same base.
        g_axLog.clear();
        return Tolva_ChunkLoading_System::LoadTolvaFile("Levels/level.tlx");
    }
    unsigned int m_uBodyEnd = 0;
};

TEST_F(Tolva_ChunkLoading_Patch_Test, PatchChunksDispatchInOrderWithBothPatchVersions)
{
    ASSERT_EQ(m_uBodyEnd, 68u);
    for (int iVersion : {1, 2})
    {
        SCOPED_TRACE(iVersion);
        Bytes axPatch = ArchiveWriter()
                            .Chunk("WOFX", 10)
                            .Patch(iVersion, 28, 20) // the second base chunk
                            .Chunk("WOFX", 11)
                            .Patch(iVersion, 8, m_uBodyEnd - 8) // the whole body
                            .Patch(iVersion, 48, 20)            // backwards again
                            .Done();
        EXPECT_TRUE(LoadPatched(axPatch));
        // Start 28 with length 20 yields only WOFX:2, start 8 with length 60 yields all three
        // chunks, and start 48 goes back to the third, logged as 3 * 100 + 1 = 301. The patch's
        // own chunks keep their places in between.
        EXPECT_EQ(g_axLog, (std::vector<std::string>{"WOFX:10", "WOFX:2", "WOFX:11", "WOFX:1", "WOFX:2", "WTHR:301",
                                                     "WTHR:301"}));
        EXPECT_FALSE(Tolva_ChunkLoading_System::DidLastLoadEndInDamage());
    }
}

TEST_F(Tolva_ChunkLoading_Patch_Test, WholeBodyPatchReproducesTheBase)
{
    m_xRoots.WriteBundleFile("plain.tlx", ArchiveWriter().Chunk("WOFX", 1).Chunk("WOFX", 2).Chunk("WTHR", 3).Done());
    g_axLog.clear();
    ASSERT_TRUE(Tolva_ChunkLoading_System::LoadTolvaFile("plain.tlx"));
    std::vector<std::string> const axBase = g_axLog;
    EXPECT_TRUE(LoadPatched(ArchiveWriter().Patch(1, 8, m_uBodyEnd - 8).Done()));
    EXPECT_EQ(g_axLog, axBase);
    // Including the base's end marker in the range changes nothing.
    EXPECT_TRUE(LoadPatched(ArchiveWriter().Patch(2, 8, m_uBodyEnd - 4).Done()));
    // Start 8 plus length 64 reaches 72, the full length of the base including its 4-byte marker.
    EXPECT_EQ(g_axLog, axBase);
}

TEST_F(Tolva_ChunkLoading_Patch_Test, BadPatchRangesAreLeftOut)
{
    struct Case
    {
        char const* szName;
        unsigned long long uStart;
        unsigned int uLength;
        std::vector<std::string> axExpected;
        // The patched archive did not come whole: a range that cannot be
        // reached or read leaves chunks out, though the load goes on.
        bool bDamaged;
    };
    // Adding 0x20 to the 64-bit start wraps round to 0x10, so an end computed by plain addition
    // would look harmlessly small. The overlong range stops at the base's end marker and is no
    // damage, nor is an empty one. WOFX:11 is expected in each case because the patch goes on
    // after a bad range.
    Case const axCases[] = {
        {"range past the end of the base", 5000, 20, {"WOFX:10", "WOFX:11"}, true},
        {"range of no length", 28, 0, {"WOFX:10", "WOFX:11"}, false},
        {"start beyond 32-bit positions", 0xFFFFFFFFFFFFFFF0ull, 0x20, {"WOFX:10", "WOFX:11"}, true},
        {"range longer than the base", 28, 0x7FFFFFFF, {"WOFX:10", "WOFX:2", "WTHR:301", "WOFX:11"}, false},
        {"start inside a chunk", 30, 20, {"WOFX:10", "WOFX:11"}, true},
    };
    for (Case const& xCase : axCases)
    {
        SCOPED_TRACE(xCase.szName);
        Bytes axPatch = ArchiveWriter().Chunk("WOFX", 10).Patch(1, xCase.uStart, xCase.uLength).Chunk("WOFX", 11).Done();
        EXPECT_TRUE(LoadPatched(axPatch));
        EXPECT_EQ(g_axLog, xCase.axExpected);
        EXPECT_EQ(Tolva_ChunkLoading_System::DidLastLoadEndInDamage(), xCase.bDamaged);
    }
    // The next whole load starts clean.
    EXPECT_TRUE(LoadPatched(ArchiveWriter().Patch(1, 28, 20).Done()));
    EXPECT_FALSE(Tolva_ChunkLoading_System::DidLastLoadEndInDamage());

    // A base whose header is not valid stops the load before the patch is read.
    m_xRoots.WriteBundleFile("Levels/level.tlx", Bytes{'N', 'o', 't', 'A', 'n', 'A', 'r', 'c'});
    EXPECT_FALSE(LoadPatched(ArchiveWriter().Chunk("WOFX", 10).Done()));
    EXPECT_TRUE(g_axLog.empty());
}

TEST_F(Tolva_ChunkLoading_Patch_Test, PatchChunkInsideTheBaseIsNotFollowed)
{
    // A base whose body holds a "PTCH" pointing back at itself.
    ArchiveWriter xBase;
    // The "PTCH" sits at offset 28, inside the range 8 to 48 that it names. Following it would
    // dispatch the first chunk again, meet the same "PTCH" and never finish.
    xBase.Chunk("WOFX", 1).Patch(1, 8, 40).Chunk("WOFX", 2);
    unsigned int uEnd = xBase.Position();
    m_xRoots.WriteBundleFile("Levels/level.tlx", xBase.Done());
    EXPECT_TRUE(LoadPatched(ArchiveWriter().Patch(1, 8, uEnd - 8).Done()));
    EXPECT_EQ(g_axLog, (std::vector<std::string>{"WOFX:1", "WOFX:2"}));
    // Loaded plainly, the same "PTCH" is ignored too.
    g_axLog.clear();
    // The patch has to go from disk, because the loader picks it up by name whenever the base is
    // loaded on its own.
    std::remove((m_xRoots.Bundle() + "/Levels/level.tlx.tlxpatch").c_str());
    EXPECT_TRUE(Tolva_ChunkLoading_System::LoadTolvaFile("Levels/level.tlx"));
    EXPECT_EQ(g_axLog, (std::vector<std::string>{"WOFX:1", "WOFX:2"}));
}

TEST_F(Tolva_ChunkLoading_SystemTest, DamagedArchivesLoadWithoutHarm)
{
    Tolva_ChunkLoading_System::SetProjectSpecificChunkParser(ParseProjectChunk);
    // Covers each route through the loader: stream and file handle handlers, an extended header,
    // an unknown chunk, a nested load that fails, the project parser and a skipped chunk. The
    // failing nested load must not fail the outer one.
    Bytes const axGood = ArchiveWriter()
                             .Chunk("WOFX", 1)
                             .Chunk("WTHR", 2)
                             .Entity(3, 4)
                             .Sized("zzzz", 40)
                             .Name("STLX", "missing.tlx")
                             .Chunk("aire", 5)
                             .Sized("LITE", 20)
                             .Chunk("WOFX", 6)
                             .Done();

    // Every truncation: the archive loads up to the cut, and only a cut
    // inside the 8-byte header fails the load.
    for (size_t uCut = 0; uCut <= axGood.size(); ++uCut)
    {
        SCOPED_TRACE(uCut);
        EXPECT_EQ(Load(Bytes(axGood.begin(), axGood.begin() + uCut)), uCut >= 8);
    }

    // Every 32-bit word of the body replaced by values that damage sizes,
    // identifiers and versions.
    unsigned int const auWords[] = {0, 1, 15, 16, 17, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFF, Tolva_ChunkID("PTCH")};
    // Starts after the archive header, since damage there would rightly fail the load.
    for (size_t uOffset = 8; uOffset + 4 <= axGood.size(); uOffset += 4)
    {
        for (unsigned int uWord : auWords)
        {
            SCOPED_TRACE(std::to_string(uOffset) + " <- " + std::to_string(uWord));
            Bytes axBad = axGood;
            std::memcpy(axBad.data() + uOffset, &uWord, 4);
            EXPECT_TRUE(Load(axBad));
        }
    }

    // Scattered byte damage from a fixed sequence.
    unsigned int uSeed = 2024;
    for (int iRound = 0; iRound < 200; ++iRound)
    {
        Bytes axBad = axGood;
        for (int iFlip = 0; iFlip < 3; ++iFlip)
        {
            // Unsigned arithmetic wraps by definition, so each run damages the same bytes. The low
            // bits of such a generator repeat quickly, which is why the position and the value are
            // taken from higher ones.
            uSeed = uSeed * 1664525u + 1013904223u;
            size_t uAt = 8 + (uSeed >> 8) % (axBad.size() - 8);
            axBad[uAt] = static_cast<unsigned char>(uSeed >> 24);
        }
        EXPECT_TRUE(Load(axBad)) << iRound;
    }
}

TEST_F(Tolva_ChunkLoading_SystemTest, AChunkClaimingMoreThanTheFileHoldsIsRefusedAtItsHeader)
{
    // A 61-byte archive whose "BLUE" chunk claims 0x82000100 bytes: its
    // handler never sees it (a reader would otherwise size tables by it), in
    // the plain file and in a compressed one alike.
    Bytes axArchive = ArchiveWriter().Chunk("WOFX", 1).Chunk("BLUE", 3).Done();
    unsigned int const uHuge = 0x82000100u;
    // Skips the archive header (8), the first chunk (20) and the "BLUE" identifier (4) to reach
    // that chunk's size word. The value is above 0x7FFFFFFF, so a signed comparison would see it
    // as negative and let it through.
    std::memcpy(axArchive.data() + 8 + 20 + 4, &uHuge, 4);
    // The writer made 52 bytes; the added zeros bring the file to 61, a length that is not a
    // multiple of 4.
    axArchive.resize(61, 0);
    for (TOLVA_COMPRESSION_TYPE eType : {TOLVA_COMPRESSION_NONE, TOLVA_COMPRESSION_ZLIB, TOLVA_COMPRESSION_ZSTD})
    {
        SCOPED_TRACE(static_cast<int>(eType));
        Bytes axFile = axArchive;
        if (eType != TOLVA_COMPRESSION_NONE)
        {
            unsigned char* pFile = nullptr;
            unsigned int uSize = 0;
            ASSERT_TRUE(Tolva_Archive_Compressor::Compress(eType, axArchive.data(), static_cast<unsigned int>(axArchive.size()), &pFile, &uSize));
            axFile.assign(pFile, pFile + uSize);
            // The compressor hands over a buffer that the caller must release with free, which can
            // happen once assign has copied it.
            std::free(pFile);
        }
        g_axLog.clear();
        testing::internal::CaptureStdout();
        // An EXPECT rather than an ASSERT, so that the capture started above is ended even when
        // the load fails.
        EXPECT_TRUE(Load(axFile));
        std::string const szOutput = testing::internal::GetCapturedStdout();
        EXPECT_EQ((std::vector<std::string>{"WOFX:1"}), g_axLog);
        EXPECT_NE(std::string::npos, szOutput.find("Chunk \"BLUE\": size 2181038336 runs past the end of the data")) << szOutput;
    }
}

TEST_F(Tolva_ChunkLoading_SystemTest, ReferencedFileTakesTheArchivesDirectorySpelling)
{
    m_xRoots.WriteBundleFile("Levels/Mission1/level.tlx", ArchiveWriter().Done());
    int iHandle = Tolva_FileAccess::Open("Levels/Mission1/level.tlx");
    ASSERT_NE(iHandle, -1);
    char acName[] = "LEVELS\\MISSION1\\tex.tlx";
    // Rewrites the name in place, which needs a writable array. The directory matches regardless
    // of case and slash direction and has the same length in both spellings, so the file name part
    // does not move.
    Tolva_ChunkLoading_System::FixUpDirectoryPathInReferencedFile(iHandle, acName);
    EXPECT_STREQ(acName, "Levels/Mission1/tex.tlx");
    char acOther[] = "Other\\tex.tlx";
    Tolva_ChunkLoading_System::FixUpDirectoryPathInReferencedFile(iHandle, acOther);
    EXPECT_STREQ(acOther, "Other\\tex.tlx");
    // Shorter than the archive's directory and yet equal to its beginning: a partial match must
    // leave the name alone.
    char acShort[] = "Lev";
    Tolva_ChunkLoading_System::FixUpDirectoryPathInReferencedFile(iHandle, acShort);
    EXPECT_STREQ(acShort, "Lev");
    Tolva_FileAccess::Close(iHandle);

    EXPECT_STREQ(Tolva_ChunkLoading_System::Platform_GetPlatformExtension(), ".ios");
    EXPECT_STREQ(Tolva_ChunkLoading_System::Platform_GetPlatformName(), "IOS");
    char* pcTemp = Tolva_ChunkLoading_System::Platform_GetTempChunkMemory(100);
    ASSERT_NE(pcTemp, nullptr);
    Tolva_ChunkLoading_System::Platform_ReturnTempChunkMemory(pcTemp);
    // Returning null is accepted, so a caller need not test its pointer first.
    Tolva_ChunkLoading_System::Platform_ReturnTempChunkMemory(nullptr);
}

}  // namespace tolva_chunkloading_system_test
