/*
 * Checks what resource-file chunks, archive references and shared-archive references do when an
 * archive is loaded. Each test hands a writer lambda to Load, which builds level.tlx from it and
 * passes the file to the loading system; the test then reads the static state the handlers left.
 * Outside the wave test the probe is the world-effect number: a later world-effect chunk replaces
 * the value of an earlier one, so a chunk placed after a refused one shows that loading went on.
 * Referenced files and the shared archive have to be written before the level that names them is
 * loaded.
 */
#include "Tolva/Independent/ChunkSystem/Tolva_ChunkLoading_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_ResourceFile.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Sky.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Shared_TLX_System.h"
#include "Tolva/Independent/Core/Resources/Tolva_Resource_System.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_LocalisedText.h"
#include "Tolva/Independent/Rendering/Tolva_Texture_Management.h"
#include "Tolva/Independent/SpecialFX/EffectVolume/Tolva_EffectVolume_System.h"

#include "Tests/Tolva/Independent/ChunkSystem/Tolva_TestArchive.h"
#include "Tests/Tolva/Independent/FileAccess/Tolva_TestContentRoots.h"

#include <gtest/gtest.h>

#include <string>

namespace tolva_chunk_resourcefile_test
{
using Writer = std::function<void(Tolva_Chunk_Stream&)>;

// A chunk whose only effect is visible: the world effect.
void WorldEffect(Tolva_Chunk_Stream& rxOut, unsigned int uEffect) { Tolva_Chunk_WorldEffects::Create(rxOut, uEffect, 0.5f); }

// With bit 0 of uFlags set, the loader looks for the name followed by a dot and the current
// two-character language code.
void Archive(Tolva_Chunk_Stream& rxOut, char const* szName, unsigned int uFlags = 0)
{
    Tolva_Chunk_ResourceFile::Create(rxOut, Tolva_Chunk_ResourceFile::RESOURCE_ARCHIVE, 0, uFlags, szName, nullptr, 0);
}

// Starts the static systems and chunk handlers before each test and takes them down afterwards, so
// that no slot, bank or handler carries over into the next test.
class Tolva_Chunk_ResourceFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Tolva_Resource_System::Initialise();
        Tolva_Texture_Management::Initialise();
        Tolva_Chunk_ResourceFile::RegisterHandlers();
        Tolva_Chunk_Sky::RegisterHandlers();
        // No world-effect chunk in these tests writes 0, so another value proves that a chunk of
        // the current test was loaded.
        Tolva_EffectVolume_System::s_uWorldFSFX = 0;
    }
    void TearDown() override
    {
        Tolva_Shared_TLX_System::Shutdown();
        Tolva_Texture_Management::Shutdown();
        Tolva_ChunkLoading_System::UnregisterAllHandlers();
        Tolva_Resource_System::Shutdown();
    }
    void Write(char const* szName, Writer const& fnWrite) { m_xRoots.WriteBundleFile(szName, Tolva_TestArchive::Build(fnWrite)); }
    bool Load(Writer const& fnWrite)
    {
        // A second Load in one test writes level.tlx anew but keeps the textures, banks and
        // counters left by the first; the texture and wave tests depend on that.
        Write("level.tlx", fnWrite);
        return Tolva_ChunkLoading_System::LoadTolvaFile("level.tlx");
    }
    // The shared archive: the world-effect chunks given, at the offsets returned.
    std::vector<unsigned int> WriteShared(std::vector<Writer> const& axChunks)
    {
        std::vector<unsigned int> auOffsets;
        Write("Misc/Shared.tlx", [&](Tolva_Chunk_Stream& rxOut) {
            for (Writer const& fnChunk : axChunks)
            {
                // Taken before the chunk is written, so it is the offset of the chunk's first
                // byte, which is what a shared reference has to name.
                auOffsets.push_back(rxOut.GetPosition());
                fnChunk(rxOut);
            }
        });
        // The file has to exist by now. It was written with a forward slash and is opened with a
        // backslash, and both must lead to the same file.
        Tolva_Shared_TLX_System::Initialise("Misc\\Shared.tlx", "Misc\\SharedPatch.tlx");
        return auOffsets;
    }

    Tolva_TestContentRoots m_xRoots;
};

TEST_F(Tolva_Chunk_ResourceFileTest, TextureResourcesFillTheirSlotOnceAndAlwaysAddTheirTypeWord)
{
    // No renderer here: the data cannot become a texture, so the slot is
    // marked failed and the next copy is tried again; the archive goes on
    // after each.
    unsigned char const aucData[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    ASSERT_TRUE(Load([&](Tolva_Chunk_Stream& rxOut) {
        Tolva_Chunk_ResourceFile::Create(rxOut, Tolva_Chunk_ResourceFile::RESOURCE_TEXTURE, 0x10, 0, "textures\\rock.dds", aucData, 8);
        // The type words add up, 0x10 | 0x200 = 0x210, whichever copy is kept, while a file size
        // of 4 can only come from this second copy.
        Tolva_Chunk_ResourceFile::Create(rxOut, Tolva_Chunk_ResourceFile::RESOURCE_TEXTURE, 0x200, 0, "textures\\rock.dds", aucData, 4);
        WorldEffect(rxOut, 7);
    }));
    int iSlot = Tolva_Texture_Management::FindTexture(Tolva_GetHashID_IgnoreExtension("rock.dds"));
    Tolva_Texture_Management::Texture const* pxTexture = Tolva_Texture_Management::GetTexture(iSlot);
    ASSERT_NE(pxTexture, nullptr);
    EXPECT_EQ(pxTexture->m_uFlags, 0x210u);
    EXPECT_EQ(pxTexture->m_uFileSize, 4u) << "a failed texture is tried again";
    EXPECT_EQ(Tolva_Texture_Management::GetLoaded(iSlot), Tolva_Texture_Management::kiLoadFailed);
    EXPECT_EQ(Tolva_EffectVolume_System::s_uWorldFSFX, 7u);

    // A loaded texture skips further copies (and still takes their type word).
    Tolva_Texture_Management::SetLoaded(iSlot, static_cast<int>(Tolva_Resource_System::kuPermanentTextureResetGroup));
    ASSERT_TRUE(Load([&](Tolva_Chunk_Stream& rxOut) {
        Tolva_Chunk_ResourceFile::Create(rxOut, Tolva_Chunk_ResourceFile::RESOURCE_TEXTURE, 0x1000, 0, "textures\\rock.dds", aucData, 8);
        WorldEffect(rxOut, 9);
    }));
    // The pointer from the first load is read again, so the slot must not move; its word grows to
    // 0x210 | 0x1000 = 0x1210.
    EXPECT_EQ(pxTexture->m_uFlags, 0x1210u);
    EXPECT_EQ(pxTexture->m_uFileSize, 4u) << "the copy is skipped";
    EXPECT_EQ(Tolva_Texture_Management::GetLoaded(iSlot), int(Tolva_Resource_System::kuPermanentTextureResetGroup));
    EXPECT_EQ(Tolva_EffectVolume_System::s_uWorldFSFX, 9u);
}

unsigned int g_uWavesLoaded = 0;
// Wave hook that counts the call and consumes the uSize bytes of wave data; it reports failure if
// the stream ends before that.
bool CountWave(Tolva_Chunk_Stream& rxStream, unsigned int uSize, unsigned int, unsigned int, char const*)
{
    ++g_uWavesLoaded;
    return rxStream.Skip(uSize) == uSize;
}

TEST_F(Tolva_Chunk_ResourceFileTest, EnglishSpeechIsNotLoadedIntoTheDownloadableContentBank)
{
    Tolva_Chunk_ResourceFile::s_pfnLoadWave = &CountWave;
    g_uWavesLoaded = 0;
    auto fnWaves = [](Tolva_Chunk_Stream& rxOut) {
        Tolva_Chunk_ResourceFile::Create(rxOut, Tolva_Chunk_ResourceFile::RESOURCE_WAVE, 0, 0, "Audio\\SPEECH\\EN\\line1.wav", "wave", 4);
        Tolva_Chunk_ResourceFile::Create(rxOut, Tolva_Chunk_ResourceFile::RESOURCE_WAVE, 0, 0, "Audio\\speech\\fr\\line1.wav", "wave", 4);
    };
    ASSERT_TRUE(Load(fnWaves));
    EXPECT_EQ(g_uWavesLoaded, 2u);
    ASSERT_TRUE(Tolva_Resource_System::CreateResourceBank(Tolva_Chunk_ResourceFile::kuDLCBankID, "DLC", 3));
    ASSERT_TRUE(Load(fnWaves));
    // The counter was not reset: 2 from the first load plus 1 for the French line. The English one
    // is left out although its folder is spelt in capitals, so the path check ignores case.
    EXPECT_EQ(g_uWavesLoaded, 3u);
    // The hook is static and would outlive this test.
    Tolva_Chunk_ResourceFile::s_pfnLoadWave = nullptr;
}

TEST_F(Tolva_Chunk_ResourceFileTest, ASizePastTheChunkEndIsRefusedAndLoadingGoesOn)
{
    ASSERT_TRUE(Load([&](Tolva_Chunk_Stream& rxOut) {
        unsigned int uStart = rxOut.GetPosition();
        Tolva_Chunk_ResourceFile::Create(rxOut, Tolva_Chunk_ResourceFile::RESOURCE_TEXTURE, 0, 0, "textures\\big.dds", "abcd", 4);
        // Still positive as a signed int, but adding a position of 16 or more passes 0x7FFFFFFF,
        // so a bounds check that adds first could overflow.
        unsigned int uHuge = 0x7FFFFFF0u;
        // Overwrites the stored data size, 24 bytes past the start of the chunk already written.
        // The chunk's own length stays right, so the next chunk can still be found.
        rxOut.Write(4, &uHuge, uStart + 24);
        WorldEffect(rxOut, 9);
    }));
    EXPECT_LT(Tolva_Texture_Management::FindTexture(Tolva_GetHashID_IgnoreExtension("big.dds")), 0);
    EXPECT_EQ(Tolva_EffectVolume_System::s_uWorldFSFX, 9u);
}

TEST_F(Tolva_Chunk_ResourceFileTest, ReferencedArchivesLoadAndTakeTheLanguageCodeWhenAsked)
{
    Tolva_LocalisedText::g_uCurrentLanguage = 0;
    std::string szLocalised = std::string("speech.") + Tolva_LocalisedText::GetTwoCharCodeForCurLang();
    // Only the name with the language code is written, so 44 cannot come from a lookup of plain
    // "speech".
    Write(szLocalised.c_str(), [](Tolva_Chunk_Stream& rxOut) { WorldEffect(rxOut, 44); });
    ASSERT_TRUE(Load([](Tolva_Chunk_Stream& rxOut) { Archive(rxOut, "speech", 1); }));
    EXPECT_EQ(Tolva_EffectVolume_System::s_uWorldFSFX, 44u);
}

TEST_F(Tolva_Chunk_ResourceFileTest, ArchivesThatReferToThemselvesAreRefused)
{
    // level -> a -> b -> a, and level -> level: each cycle stops at once and
    // the chunks after the references still load.
    Write("a.tlx", [](Tolva_Chunk_Stream& rxOut) { Archive(rxOut, "b.tlx"); });
    Write("b.tlx", [](Tolva_Chunk_Stream& rxOut) {
        // Names the same a.tlx that is still being loaded, so the check for open archives has to
        // ignore case.
        Archive(rxOut, "A.TLX");
        WorldEffect(rxOut, 5);
    });
    ASSERT_TRUE(Load([](Tolva_Chunk_Stream& rxOut) {
        Archive(rxOut, "level.tlx");
        Archive(rxOut, "a.tlx");
    }));
    EXPECT_EQ(Tolva_EffectVolume_System::s_uWorldFSFX, 5u);
}

TEST_F(Tolva_Chunk_ResourceFileTest, SharedReferencesPullOneChunkAndRefuseCycles)
{
    std::vector<unsigned int> auOffsets = WriteShared({
        [](Tolva_Chunk_Stream& rxOut) { WorldEffect(rxOut, 11); },
        [](Tolva_Chunk_Stream& rxOut) { WorldEffect(rxOut, 12); },
    });
    ASSERT_EQ(auOffsets.size(), 2u);
    ASSERT_GE(Tolva_Shared_TLX_System::GetSharedTLXFileHandle(), 0);
    ASSERT_TRUE(Load([&](Tolva_Chunk_Stream& rxOut) { Tolva_Chunk_Use_Shared_TLX::Create(rxOut, auOffsets[1], 0, "fx"); }));
    EXPECT_EQ(Tolva_EffectVolume_System::s_uWorldFSFX, 12u);

    // Bit 0 set: only its own payload is passed over.
    Tolva_EffectVolume_System::s_uWorldFSFX = 0;
    ASSERT_TRUE(Load([&](Tolva_Chunk_Stream& rxOut) {
        Tolva_Chunk_Use_Shared_TLX::Create(rxOut, auOffsets[0], 1, "fx");
        WorldEffect(rxOut, 3);
    }));
    EXPECT_EQ(Tolva_EffectVolume_System::s_uWorldFSFX, 3u);
    EXPECT_EQ(Tolva_Chunk_Use_Shared_TLX::GetChunkSize("abcdef"), 32u);
}

TEST_F(Tolva_Chunk_ResourceFileTest, ASharedReferenceToItselfIsRefused)
{
    // Chunk 0 of the shared archive refers to chunk 0; chunk 1 to chunk 2,
    // which refers back to chunk 1.
    // Every reference chunk has the same size, so the offsets are known first.
    std::vector<unsigned int> auOffsets;
    // This pass is run for the offsets alone and its bytes are dropped. The name must match the
    // one in the second pass, because the size of a reference chunk depends on its name.
    Tolva_TestArchive::Build([&](Tolva_Chunk_Stream& rxOut) {
        for (unsigned int u = 0; u < 3; ++u)
        {
            auOffsets.push_back(rxOut.GetPosition());
            Tolva_Chunk_Use_Shared_TLX::Create(rxOut, 0, 0, "self");
        }
    });
    std::vector<unsigned char> axShared = Tolva_TestArchive::Build([&](Tolva_Chunk_Stream& rxOut) {
        // Listed by the chunk that refers: entry 1 holds the offset of chunk 2, and entry 2 that
        // of chunk 1.
        unsigned int const auTargets[3] = {auOffsets[0], auOffsets[2], auOffsets[1]};
        for (unsigned int uTarget : auTargets)
            Tolva_Chunk_Use_Shared_TLX::Create(rxOut, uTarget, 0, "self");
        WorldEffect(rxOut, 1);
    });
    m_xRoots.WriteBundleFile("Misc/Shared.tlx", axShared);
    Tolva_Shared_TLX_System::Initialise("Misc\\Shared.tlx", nullptr);
    ASSERT_TRUE(Load([&](Tolva_Chunk_Stream& rxOut) {
        Tolva_Chunk_Use_Shared_TLX::Create(rxOut, auOffsets[0], 0, "self");
        Tolva_Chunk_Use_Shared_TLX::Create(rxOut, auOffsets[1], 0, "self");
        WorldEffect(rxOut, 21);
    }));
    EXPECT_EQ(Tolva_EffectVolume_System::s_uWorldFSFX, 21u);
}

TEST_F(Tolva_Chunk_ResourceFileTest, WithoutASharedArchiveReferencesDoNothing)
{
    // The shared system is not started in this test, so offset 8 has no file to point into. The
    // reference is passed over without counting as an error, since Load still returns true.
    ASSERT_TRUE(Load([](Tolva_Chunk_Stream& rxOut) {
        Tolva_Chunk_Use_Shared_TLX::Create(rxOut, 8, 0, "fx");
        WorldEffect(rxOut, 2);
    }));
    EXPECT_EQ(Tolva_EffectVolume_System::s_uWorldFSFX, 2u);
}
} // namespace tolva_chunk_resourcefile_test
