/*
 * Saves the static subtitle store to a chunk, loads it back over different contents, then feeds in
 * damaged chunks. A good chunk replaces the whole store, while a damaged one leaves it as it was.
 * The handlers must be registered before a load, and the store is cleared after each test because
 * it is shared.
 */
#include "Tolva/Independent/ChunkSystem/Tolva_ChunkLoading_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_FMVSubtitles.h"
#include "Tolva/Independent/FMV/Tolva_FMVSubtitles.h"

#include "Tests/Tolva/Independent/ChunkSystem/Tolva_TestArchive.h"
#include "Tests/Tolva/Independent/FileAccess/Tolva_TestContentRoots.h"

#include <gtest/gtest.h>

namespace tolva_chunk_fmvsubtitles_test
{
class Tolva_Chunk_FMVSubtitlesTest : public ::testing::Test
{
protected:
    void SetUp() override { Tolva_Chunk_FMVSubtitles::RegisterHandlers(); }
    void TearDown() override
    {
        Tolva_ChunkLoading_System::UnregisterAllHandlers();
        Tolva_FMVSubtitles::Clear();
    }
    bool Load(std::function<void(Tolva_Chunk_Stream&)> const& fnWrite)
    {
        m_xRoots.WriteBundleFile("subt.tlx", Tolva_TestArchive::Build(fnWrite));
        return Tolva_ChunkLoading_System::LoadTolvaFile("subt.tlx");
    }

    Tolva_TestContentRoots m_xRoots;
};

TEST_F(Tolva_Chunk_FMVSubtitlesTest, AChunkReplacesTheStoreAndADamagedOneLeavesIt)
{
    // Create takes no subtitles as an argument but writes what the store holds, so the store is
    // filled before the archive is built.
    Tolva_FMVSubtitles::s_xSubtitleStorage[0x10] = {{0xA1, 0.0f, 1.5f}, {0xA2, 1.5f, 4.0f}};
    Tolva_FMVSubtitles::s_xSubtitleStorage[0x20] = {{0xB1, 2.0f, 3.0f}};
    std::vector<unsigned char> const xArchive =
        Tolva_TestArchive::Build([](Tolva_Chunk_Stream& rxOut) { Tolva_Chunk_FMVSubtitles::Create(rxOut); });
    // What was there before the chunk goes.
    Tolva_FMVSubtitles::Clear();
    // Key 0x30 is not in the archive, so its absence after the load shows replacement and not
    // merging.
    Tolva_FMVSubtitles::s_xSubtitleStorage[0x30] = {{0xC1, 0.0f, 1.0f}};
    m_xRoots.WriteBundleFile("subt.tlx", xArchive);
    ASSERT_TRUE(Tolva_ChunkLoading_System::LoadTolvaFile("subt.tlx"));
    EXPECT_EQ(Tolva_FMVSubtitles::Find(0x30), nullptr);
    ASSERT_NE(Tolva_FMVSubtitles::Find(0x10), nullptr);
    ASSERT_EQ(Tolva_FMVSubtitles::Find(0x10)->size(), 2u);
    EXPECT_EQ((*Tolva_FMVSubtitles::Find(0x10))[1].m_uTextHash, 0xA2u);
    EXPECT_EQ((*Tolva_FMVSubtitles::Find(0x10))[1].m_fEndTime, 4.0f);

    // A subtitle count the chunk cannot hold, and a chunk cut inside a subtitle.
    ASSERT_TRUE(Load([](Tolva_Chunk_Stream& rxOut) {
        rxOut.WriteChunk_Start(static_cast<int>(Tolva_Chunk_FMVSubtitles::kuID), 0, 0);
        // Claims 500 subtitles for key 0x40, yet the payload ends right after the count.
        rxOut << 1u << 0 << 0x40u << 500u;
        rxOut.WriteChunk_End();
        rxOut.WriteChunk_Start(static_cast<int>(Tolva_Chunk_FMVSubtitles::kuID), 0, 0);
        // Here the count of 1 is plausible, but the data stops at 0xD1, before the subtitle's
        // times.
        rxOut << 1u << 0 << 0x40u << 1u << 0 << 0xD1u;
        rxOut.WriteChunk_End();
    }));
    EXPECT_EQ(Tolva_FMVSubtitles::Find(0x40), nullptr);
    // The two entries left are 0x10 and 0x20 from the good chunk.
    EXPECT_EQ(Tolva_FMVSubtitles::s_xSubtitleStorage.size(), 2u);
}
} // namespace tolva_chunk_fmvsubtitles_test
