/*
 * Checks which companion archives are loaded along with an archive, and in what order, from the
 * flags in its file info chunk. Write gives every archive a marker chunk, and the project parser
 * answers it by adding the file's name to a global list. Each load is then judged by comparing
 * that list with the expected names. Language, override, skip switch and file size are static
 * settings, so the fixture resets them after the test.
 */
#include "Tolva/Independent/ChunkSystem/Tolva_ChunkLoading_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_FileInfo.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_File_Stream.h"
#include "Tolva/Independent/Core/Tolva_LocalisedText.h"
#include "Tolva/Independent/FileAccess/Tolva_FileAccess.h"

#include "Tests/Tolva/Independent/ChunkSystem/Tolva_TestArchive.h"
#include "Tests/Tolva/Independent/FileAccess/Tolva_TestContentRoots.h"

#include <gtest/gtest.h>

namespace tolva_chunk_fileinfo_test
{
// Names in load order. It is cleared in SetUp and again before each further load, so a comparison
// covers one load and its companions.
std::vector<std::string> g_xLoaded;

class Tolva_Chunk_FileInfoTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_xLoaded.clear();
        Tolva_Chunk_FileInfo::RegisterHandlers();
        // Every archive starts with a marker chunk that records its name.
        Tolva_ChunkLoading_System::SetProjectSpecificChunkParser([](Tolva_Chunk_Header*, Tolva_Chunk_File_Stream& rxStream) {
            g_xLoaded.emplace_back(Tolva_FileAccess::GetFilename(rxStream.GetFileHandle()));
            return false;
        });
        Tolva_LocalisedText::Initialise(TOLVA_LANGUAGE_ENGLISH);
    }
    void TearDown() override
    {
        Tolva_ChunkLoading_System::SetProjectSpecificChunkParser(nullptr);
        Tolva_ChunkLoading_System::UnregisterAllHandlers();
        // The size taken from a file info chunk stays in the loader after the load, so it is set
        // back to 0.
        Tolva_ChunkLoading_System::SetFileSize(0);
        Tolva_Chunk_FileInfo::SetLocalisedFileLanguageOverride(nullptr);
        Tolva_Chunk_FileInfo::SetSkipLocalisedFileLoading(false);
        Tolva_LocalisedText::Initialise(TOLVA_LANGUAGE_ENGLISH);
    }
    void Write(char const* szName, unsigned int uFlags)
    {
        m_xRoots.WriteBundleFile(szName, Tolva_TestArchive::Build([uFlags](Tolva_Chunk_Stream& rxOut) {
            rxOut.WriteChunk_Start(static_cast<int>(Tolva_ChunkID("MARK")), 0, 0);
            rxOut.WriteChunk_End();
            // With flags of 0 the archive holds only the marker, so it asks for no companions and
            // sets no size.
            if (uFlags)
                Tolva_Chunk_FileInfo::Create(rxOut, uFlags, 5000);
        }));
    }
    Tolva_TestContentRoots m_xRoots;
};

TEST_F(Tolva_Chunk_FileInfoTest, CompanionsLoadInOrderWithTheEnglishFallback)
{
    using F = Tolva_Chunk_FileInfo;
    Write("A.tlx", F::COMPANION_LOCALISED_DATA | F::COMPANION_LOCALISED_AUDIO | F::COMPANION_SOUND_BANK);
    Write("A.tlx_wav_en", 0);
    Write("A.tlx_en", F::COMPANION_LOCALISED_DATA); // a companion's own localised bit is ignored
    Write("A.tlx.ios.sounds", 0);
    Tolva_LocalisedText::Initialise(TOLVA_LANGUAGE_FRENCH);
    ASSERT_TRUE(Tolva_ChunkLoading_System::LoadTolvaFile("A.tlx"));
    // No French files exist yet, so both the data and the audio fall back to English. The order is
    // data, audio, sound bank, whatever order the files were written in.
    EXPECT_EQ(g_xLoaded, (std::vector<std::string>{"A.tlx", "A.tlx_en", "A.tlx_wav_en", "A.tlx.ios.sounds"}));
    EXPECT_EQ(Tolva_ChunkLoading_System::GetFileSize(), 5000u);

    // With the French file present, an override, a patch name and the skip switch.
    Write("A.tlx_fr", 0);
    g_xLoaded.clear();
    ASSERT_TRUE(Tolva_ChunkLoading_System::LoadTolvaFile("A.tlx"));
    // The fallback is decided for each companion: the data is now French, while the audio still
    // has only an English file.
    EXPECT_EQ(g_xLoaded, (std::vector<std::string>{"A.tlx", "A.tlx_fr", "A.tlx_wav_en", "A.tlx.ios.sounds"}));
    Write("B.tlx.tlxpatch", F::COMPANION_LOCALISED_DATA | F::COMPANION_STREAMED_SOUND_BANK);
    Write("B.tlx_en", 0);
    Write("B.tlx.ios.streamsounds", 0);
    Tolva_Chunk_FileInfo::SetLocalisedFileLanguageOverride("de");
    g_xLoaded.clear();
    Tolva_ChunkLoading_System::LoadTolvaFile("B.tlx.tlxpatch");
    // Companion names are built from B.tlx, without the patch ending. Neither a German nor a
    // French file exists for it, so the English one is loaded.
    EXPECT_EQ(g_xLoaded, (std::vector<std::string>{"B.tlx.tlxpatch", "B.tlx_en", "B.tlx.ios.streamsounds"}));
    Tolva_Chunk_FileInfo::SetSkipLocalisedFileLoading(true);
    g_xLoaded.clear();
    ASSERT_TRUE(Tolva_ChunkLoading_System::LoadTolvaFile("A.tlx"));
    // The switch drops both localised companions, data and audio, but leaves the sound bank.
    EXPECT_EQ(g_xLoaded, (std::vector<std::string>{"A.tlx", "A.tlx.ios.sounds"}));

    // No localised data for sound archives.
    Write("GmSnd.tlx", F::COMPANION_LOCALISED_DATA);
    g_xLoaded.clear();
    // Turned off again so that the switch plays no part in this load.
    Tolva_Chunk_FileInfo::SetSkipLocalisedFileLoading(false);
    ASSERT_TRUE(Tolva_ChunkLoading_System::LoadTolvaFile("GmSnd.tlx"));
    EXPECT_EQ(g_xLoaded, (std::vector<std::string>{"GmSnd.tlx"}));
}
} // namespace tolva_chunk_fileinfo_test
