/*
 * Checks that Kovo_Chunk_Blackboards turns chunk data into templates held by
 * Tolva_Blackboard_System, and that it can write them back out. The first test walks chunks from a
 * memory stream and hands them to the handler directly. The other two write an archive to disk and
 * let Tolva_ChunkLoading_System pick the handler, so Register must run before LoadTolvaFile. Both
 * systems are reached through static calls, so state put there lasts until a Reset or Shutdown,
 * and the order of those calls decides what each lookup proves.
 */
#include "Project/Kovo/ChunkSystem/Kovo_Chunk_Blackboards.h"

#include "Tests/Tolva/Independent/FileAccess/Tolva_TestContentRoots.h"
#include "Tolva/Independent/Blackboard/Tolva_Blackboard.h"
#include "Tolva/Independent/Blackboard/Tolva_Blackboard_System.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_ChunkLoading_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Blueprints.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kovo_chunk_blackboards_test
{

typedef std::vector<unsigned char> Bytes;

class Kovo_Chunk_BlackboardsTest : public testing::Test
{
protected:
    void SetUp() override { Tolva_Blackboard_System::Initialise(); }
    void TearDown() override
    {
        // The first test has already stopped the system when it gets here, so Shutdown is also
        // called a second time in a row. Handlers are dropped as well, so registrations made in
        // one test do not reach the next.
        Tolva_Blackboard_System::Shutdown();
        Tolva_ChunkLoading_System::UnregisterAllHandlers();
    }

    // Reads the chunks of a stream through the handler; their results in order.
    static std::vector<bool> ProcessAll(Tolva_Chunk_Memory_Stream const& xOut)
    {
        // A separate reader over the bytes written so far leaves xOut untouched, so one stream can
        // be processed more than once, as the export below is.
        Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), xOut.GetPosition());
        Tolva_Chunk_Header xHeader;
        std::vector<bool> abResults;
        while (xIn.ReadChunk_GetNextID(xHeader))
        {
            if (!xIn.ReadChunk_GetNextHeader(xHeader, 16))
                break;
            // The result is stored before the chunk is closed, so a chunk that fails still gets
            // its entry. A false result does not by itself end the walk: the first test expects a
            // true after a false.
            abResults.push_back(Kovo_Chunk_Blackboards::ProcessStream(xHeader, xIn));
            if (!xIn.ReadChunk_End(abResults.back()))
                break;
        }
        return abResults;
    }

    // The hash is set by hand while the names stay the same, so boards from here differ in hash
    // and value only, and tests look them up by hash.
    static Tolva_Blackboard MakeBoard(unsigned int uHash, int iValue)
    {
        Tolva_Blackboard xBoard;
        xBoard.SetIdentity(uHash, "Brain", "Squad");
        xBoard.AddVariable(0x10u, Tolva_Any_Type(iValue), "Value");
        return xBoard;
    }
};

TEST_F(Kovo_Chunk_BlackboardsTest, BothChunkFormsAddTemplates)
{
    Tolva_Chunk_Memory_Stream xOut(64u);
    // Without the import flag: a count and the records.
    xOut.WriteChunk_Start(static_cast<int>(Kovo_Chunk_Blackboards::kuChunkID), 0, 0);
    xOut << 2;
    MakeBoard(0x101u, 1).WriteToChunkStream(xOut);
    MakeBoard(0x102u, 2).WriteToChunkStream(xOut);
    xOut.WriteChunk_End();
    // A version that is not read.
    xOut.WriteChunk_Start(static_cast<int>(Kovo_Chunk_Blackboards::kuChunkID), 1, 0);
    xOut << 0;
    xOut.WriteChunk_End();
    // With the flag: the system's import record.
    xOut.WriteChunk_Start(static_cast<int>(Kovo_Chunk_Blackboards::kuChunkID), 0,
                          static_cast<int>(Kovo_Chunk_Blackboards::kuFlagImport));
    xOut << 0u << 1;
    MakeBoard(0x103u, 3).WriteToChunkStream(xOut);
    xOut.WriteChunk_End();
    // A damaged record ends its chunk with false.
    xOut.WriteChunk_Start(static_cast<int>(Kovo_Chunk_Blackboards::kuChunkID), 0, 0);
    // Two records are promised but only two words follow, so the chunk runs out early and must add
    // no template.
    xOut << 2 << 7u << 0x104u;
    xOut.WriteChunk_End();
    // This zero sits where the next chunk's ID would be and ends the loop in ProcessAll without
    // adding a result.
    xOut << 0u;

    testing::internal::CaptureStdout();
    EXPECT_EQ((std::vector<bool>{true, false, true, false}), ProcessAll(xOut));
    std::string const xOutput = testing::internal::GetCapturedStdout();
    EXPECT_NE(std::string::npos, xOutput.find("version 1 is not read"));
    // The chunks add 2, 0, 1 and 0 templates in turn.
    EXPECT_EQ(3u, Tolva_Blackboard_System::GetNumTemplates());
    int iValue = 0;
    ASSERT_NE(nullptr, Tolva_Blackboard_System::GetBBTemplate(0x103u));
    EXPECT_TRUE(Tolva_Blackboard_System::GetBBTemplate(0x103u)->GetVariable(0x10u, iValue));
    EXPECT_EQ(3, iValue);

    // The writer produces the import form, which reads back to the same templates.
    Tolva_Chunk_Memory_Stream xExport(64u);
    Kovo_Chunk_Blackboards::Create(xExport);
    xExport << 0u;
    // Create has to run before this, since it writes the templates the system holds. After the
    // Reset, the count of 3 can only come from reading the export.
    Tolva_Blackboard_System::Reset();
    EXPECT_EQ((std::vector<bool>{true}), ProcessAll(xExport));
    EXPECT_EQ(3u, Tolva_Blackboard_System::GetNumTemplates());

    // Without a running system the import form cannot be read.
    Tolva_Blackboard_System::Shutdown();
    testing::internal::CaptureStdout();
    // These are the same bytes that were read successfully above, so only the stopped system can
    // account for the false.
    EXPECT_EQ((std::vector<bool>{false}), ProcessAll(xExport));
    EXPECT_NE(std::string::npos, testing::internal::GetCapturedStdout().find("not running"));
}

TEST_F(Kovo_Chunk_BlackboardsTest, ArchivesLoadBlueprintsAndBlackboardsThroughTheDispatch)
{
    Tolva_TestContentRoots xRoots;
    Tolva_Blueprint_System::Initialise(); // registers "BLUE"
    ASSERT_TRUE(Kovo_Chunk_Blackboards::Register());

    // Content as the engine's writers make it.
    Tolva_BlueprintType* pxType = Tolva_Blueprint_System::CreateType(0x7E57u);
    pxType->GetBlueprints().AllocateBuckets(1);
    Tolva_Blueprint* pxBlueprint = new Tolva_Blueprint();
    pxBlueprint->SetHashIDs(0x1u, 0);
    Tolva_Value xValue;
    xValue.SetValue(12.5f);
    pxBlueprint->AddParameter(0x5u, xValue);
    pxType->GetBlueprints().Insert(0x1u, pxBlueprint);
    Tolva_Blackboard_System::CreateBBTemplate("Brain", "Squad");

    Tolva_Chunk_Memory_Stream xArchive(256u);
    // Five letters and three spaces make exactly 8 bytes; no terminating null is written, and the
    // first chunk follows directly.
    xArchive.Write(8, "Tolva   ");
    Tolva_Chunk_Blueprints::Create(xArchive);
    Kovo_Chunk_Blackboards::Create(xArchive);
    xArchive << 0u;
    xRoots.WriteBundleFile("content.tlx",
                           Bytes(xArchive.GetBuffer(), xArchive.GetBuffer() + xArchive.GetPosition()));

    // Both systems are emptied once the archive is written, so whatever the lookups find came from
    // the file. The handler registrations must survive this for the load to work.
    Tolva_Blueprint_System::Reset();
    Tolva_Blackboard_System::Reset();
    ASSERT_TRUE(Tolva_ChunkLoading_System::LoadTolvaFile("content.tlx"));
    ASSERT_NE(nullptr, Tolva_Blueprint_System::GetBlueprintByHashID(0x7E57u, 0x1u));
    // 12.5 is exact in binary, so plain equality holds, and it differs from the 0.0f fallback
    // returned for a missing parameter.
    EXPECT_EQ(12.5f, Tolva_Blueprint_System::GetBlueprintByHashID(0x7E57u, 0x1u)->GetParameterAsFloat(0x5u, 0.0f));
    EXPECT_NE(nullptr, Tolva_Blackboard_System::GetBBTemplate(Tolva_Blackboard_System::GetBBTemplateHashId("Brain", "Squad")));
    // The fixture shuts down only the blackboard system, so a test that starts the blueprint
    // system stops it itself.
    Tolva_Blueprint_System::Shutdown();
}

TEST_F(Kovo_Chunk_BlackboardsTest, ACountPastItsChunkLosesNeitherTheTemplateNorTheNextChunk)
{
    // Through the file handle the loader gives it, the handler's records stop
    // at the chunk's end: a chunk that claims 2 templates but holds 1 keeps
    // that one, and the "BLUE" chunk after it still loads.
    Tolva_TestContentRoots xRoots;
    Tolva_Blueprint_System::Initialise();
    ASSERT_TRUE(Kovo_Chunk_Blackboards::Register());
    Tolva_BlueprintType* pxType = Tolva_Blueprint_System::CreateType(0x7E57u);
    pxType->GetBlueprints().AllocateBuckets(1);
    Tolva_Blueprint* pxBlueprint = new Tolva_Blueprint();
    pxBlueprint->SetHashIDs(0x1u, 0);
    pxType->GetBlueprints().Insert(0x1u, pxBlueprint);

    Tolva_Chunk_Memory_Stream xArchive(256u);
    xArchive.Write(8, "Tolva   ");
    xArchive.WriteChunk_Start(static_cast<int>(Kovo_Chunk_Blackboards::kuChunkID), 0, 0);
    xArchive << 2;
    MakeBoard(0x101u, 1).WriteToChunkStream(xArchive);
    xArchive.WriteChunk_End();
    Tolva_Chunk_Blueprints::Create(xArchive);
    xArchive << 0u;
    xRoots.WriteBundleFile("counted.tlx", Bytes(xArchive.GetBuffer(), xArchive.GetBuffer() + xArchive.GetPosition()));

    // Only blueprints need clearing: the board was written straight to the archive and never
    // entered the blackboard system.
    Tolva_Blueprint_System::Reset();
    testing::internal::CaptureStdout();
    ASSERT_TRUE(Tolva_ChunkLoading_System::LoadTolvaFile("counted.tlx"));
    std::string const szOutput = testing::internal::GetCapturedStdout();
    EXPECT_NE(nullptr, Tolva_Blackboard_System::GetBBTemplate(0x101u));
    EXPECT_EQ(1u, Tolva_Blackboard_System::GetNumTemplates());
    EXPECT_NE(nullptr, Tolva_Blueprint_System::GetBlueprintByHashID(0x7E57u, 0x1u)) << szOutput;
    EXPECT_EQ(std::string::npos, szOutput.find("past the chunk's end")) << szOutput;
    Tolva_Blueprint_System::Shutdown();
}
}  // namespace kovo_chunk_blackboards_test
