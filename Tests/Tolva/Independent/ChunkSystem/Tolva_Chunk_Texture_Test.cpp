/*
 * Builds small archives in memory, writes them to temporary content roots and loads them through
 * the chunk loader, then compares the texture, animation, streaming, tile, material and
 * projector-table systems with what was written. Most tests fill a system or a record, let the
 * matching chunk writer serialise it, clear the live state and load the bytes back, so that what
 * is found afterwards came from the file. Others write chunk fields by hand, or patch bytes of a
 * finished chunk, to reach old versions and damaged counts. The systems hold static state shared
 * by all tests, so the fixture starts and stops them around each one. A refused chunk does not
 * fail the load, which is why the checks look at system contents as well as the load result.
 */
#include "Tolva/Independent/Animation/Tolva_TextureAnimation_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_ChunkLoading_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_MaterialResponse.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Texture.h"
#include "Tolva/Independent/Core/Resources/Tolva_Resource_System.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_String.h"
#include "Tolva/Independent/Rendering/Tolva_MaterialResponse_System.h"
#include "Tolva/Independent/Rendering/Tolva_MaterialResponse_TextureLineManager.h"
#include "Tolva/Independent/Rendering/Tolva_ProjectorTextureLUT_System.h"
#include "Tolva/Independent/Rendering/Tolva_Texture_Management.h"
#include "Tolva/Independent/Rendering/Tolva_Texture_Streaming_System.h"

#include "Tests/Tolva/Independent/ChunkSystem/Tolva_TestArchive.h"
#include "Tests/Tolva/Independent/FileAccess/Tolva_TestContentRoots.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Tolva/Independent/Rendering/Tolva_TiledTextureManagement.h"

namespace tolva_chunk_texture_test
{
using TM = Tolva_Texture_Management;

// Holds the content roots the archives are written to, and brings the static systems up and down
// around each test. The tile store is cleared in SetUp instead of TearDown, so a test that leaves
// tiles behind does not disturb the next one.
class Tolva_Chunk_TextureTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Tiles an earlier test loaded would count with this test's own.
        Tolva_TiledTextureManagement::Shutdown();
        // The resource system comes up first and goes down last, with the texture, animation and
        // material systems in between.
        Tolva_Resource_System::Initialise();
        TM::Initialise();
        Tolva_TextureAnimation_System::Initialise();
        Tolva_MaterialResponse_System::Initialise();
    }
    void TearDown() override
    {
        // The systems stop in the reverse of the SetUp order. The chunk handlers are dropped after
        // the three systems but before the resource system, so no handler of one test is still
        // registered when the next begins.
        Tolva_MaterialResponse_System::Shutdown();
        Tolva_TextureAnimation_System::Shutdown();
        TM::Shutdown();
        Tolva_ChunkLoading_System::UnregisterAllHandlers();
        Tolva_Resource_System::Shutdown();
    }
    // Builds an archive from the chunks fnWrite emits, stores it as tex.tlx and loads it. True
    // means that the archive was read; a chunk inside it may still have been refused or skipped,
    // so callers check the systems too. A second call in one test uses the same file name and adds
    // to the state the first one left.
    bool Load(std::function<void(Tolva_Chunk_Stream&)> const& fnWrite)
    {
        m_xRoots.WriteBundleFile("tex.tlx", Tolva_TestArchive::Build(fnWrite));
        return Tolva_ChunkLoading_System::LoadTolvaFile("tex.tlx");
    }
    // Later chunks refer to textures by their position in this list, 0 for rock.dds and 1 for
    // moss.dds, or by hash. It therefore has to be written before any chunk that needs a texture
    // to be found.
    static void Names(Tolva_Chunk_Stream& rxOut)
    {
        char const* const aszNames[2] = {"rock.dds", "moss.dds"};
        Tolva_Chunk_TextureNames::Create(rxOut, aszNames, 2);
    }
    // Looks the texture up by the hash of its name without the extension, as the name chunk
    // registers it. The index goes straight into GetTexture, so the name must have been loaded
    // already: FindTexture gives a negative index otherwise.
    static unsigned int Flags(char const* szName) { return TM::GetTexture(TM::FindTexture(Tolva_GetHashID_IgnoreExtension(szName)))->m_uFlags; }

    Tolva_TestContentRoots m_xRoots;
};

TEST_F(Tolva_Chunk_TextureTest, FlagsOfOldVersionsLoseTheBitsOlderDataUsedElsewhere)
{
    // -1 sets all 32 bits, so whatever reads back for rock.dds is exactly the set of bits the
    // version lets through. The 0 for moss.dds shows that nothing is added.
    int const aiFlags[2] = {-1, 0};
    ASSERT_TRUE(Load([&](Tolva_Chunk_Stream& rxOut) {
        Names(rxOut);
        Tolva_Chunk_TextureFlags::Create(rxOut, 1, aiFlags, 2);
    }));
    EXPECT_EQ(Flags("rock.dds"), Tolva_Chunk_Texture::kuOldFlagsMask);
    EXPECT_EQ(Flags("moss.dds"), 0u);
    ASSERT_TRUE(Load([&](Tolva_Chunk_Stream& rxOut) {
        Names(rxOut);
        Tolva_Chunk_TextureFlags::Create(rxOut, 2, aiFlags, 2);
    }));
    // Version 2 words are taken whole. The textures are the ones from the first load, so this also
    // shows that a later flags chunk reaches textures already in the table.
    EXPECT_EQ(Flags("rock.dds"), 0xFFFFFFFFu);
}

TEST_F(Tolva_Chunk_TextureTest, FlagsPastTheNamesAreSkipped)
{
    // Four flag words for two names: the numbers the conversion list does
    // not hold reach no texture (not the table's first slot).
    int const aiFlags[4] = {0, 0x2, 0x10, 0x20};
    ASSERT_TRUE(Load([&](Tolva_Chunk_Stream& rxOut) {
        Names(rxOut);
        Tolva_Chunk_TextureFlags::Create(rxOut, 2, aiFlags, 4);
    }));
    // Had word 2 or 3 fallen back to slot 0, rock.dds would show 0x10 or 0x20 here instead of its
    // own 0.
    EXPECT_EQ(Flags("rock.dds"), 0u);
    EXPECT_EQ(Flags("moss.dds"), 0x2u);
}

TEST_F(Tolva_Chunk_TextureTest, AnArchiveLoadedWithAResetGroupGivesItsTexturesThatGroup)
{
    // 4 stands for the group the caller was using. It differs from both the default 0 and the 1
    // passed below, so a group that is not restored cannot go unnoticed.
    TM::SetTextureResetGroup(4);
    m_xRoots.WriteBundleFile("fonts.tlx", Tolva_TestArchive::Build(&Names));
    EXPECT_TRUE(TM::LoadTolvaFileUsingResetGroup("fonts.tlx", 1));
    EXPECT_EQ(TM::s_uCurResetGroup, 4u) << "the caller's group is back";
    for (char const* szName : {"rock.dds", "moss.dds"})
    {
        int const iIndex = TM::FindTexture(Tolva_GetHashID_IgnoreExtension(szName));
        ASSERT_GE(iIndex, 0) << szName;
        EXPECT_EQ(TM::GetTexture(iIndex)->m_uResetGroup, 1u) << szName;
    }
    // The group has to come back on the failure path as well, or every texture registered after a
    // missing file would land in group 1.
    EXPECT_FALSE(TM::LoadTolvaFileUsingResetGroup("absent.tlx", 1));
    EXPECT_EQ(TM::s_uCurResetGroup, 4u);
    // The current group is a static of the texture manager, so the test puts it back to 0 itself.
    TM::SetTextureResetGroup(0);
}

TEST_F(Tolva_Chunk_TextureTest, AnimationsRoundTripAndOldFramesCarryNoMaterialFlags)
{
    unsigned int const uHash = Tolva_GetHashID("water");
    Tolva_TextureAnimation_System::Animation* pxAnimation = Tolva_TextureAnimation_System::NewAnimation(uHash);
    pxAnimation->m_xSequences.resize(1);
    pxAnimation->m_xSequences[0].m_fDuration = 2.0f;
    pxAnimation->m_xSequences[0].m_uFlags = 9;
    // The last two members are the material flags a frame sets and the ones it clears. Bit 19 is
    // set and bit 2 (value 4) is cleared.
    pxAnimation->m_xSequences[0].m_xFrames.push_back({0.25f, 0.5f, 0.0f, 1u << 19, 4u});
    // The writer takes the animation from the live system by its hash, so the bytes have to be
    // built before the Reset below. The Reset then makes sure the later lookups see the loaded
    // copy.
    std::vector<unsigned char> axBytes = Tolva_TestArchive::Build(
        [&](Tolva_Chunk_Stream& rxOut) { Tolva_Chunk_TextureAnimation::Create(rxOut, "water", uHash); });
    Tolva_TextureAnimation_System::Reset();

    m_xRoots.WriteBundleFile("anim.tlx", axBytes);
    ASSERT_TRUE(Tolva_ChunkLoading_System::LoadTolvaFile("anim.tlx"));
    // Setting comes before clearing: 6 | 0x80000 is 0x80006, and without bit 2 that leaves
    // 0x80002.
    EXPECT_EQ(Tolva_TextureAnimation_System::GetMaterialFlags(uHash, nullptr, 6u), (6u | (1u << 19)) & ~4u);
    ASSERT_NE(Tolva_TextureAnimation_System::FindAnimation(uHash), nullptr);
    EXPECT_EQ(Tolva_TextureAnimation_System::FindAnimation(uHash)->m_xSequences[0].m_fDuration, 2.0f);

    // Version 1 frames hold the two words; they read as 0. The name exists
    // already under "water", so a second animation is loaded as "river".
    ASSERT_TRUE(Load([](Tolva_Chunk_Stream& rxOut) {
        rxOut.WriteChunk_Start(static_cast<int>(Tolva_Chunk_Texture::kuTextureAnimationID), 1, 0);
        rxOut.WriteString(Tolva_String("river"));
        // The suffixes matter, since the type of each literal decides what the stream writes. This
        // is one sequence with one frame, whose last two words are the 0xFF pair that has to be
        // ignored.
        rxOut << 1u << 1.0f << 0u << 1u << 0.0f << 0.0f << 0.0f << 0xFFu << 0xFFu;
        rxOut.WriteChunk_End();
    }));
    // If the pair were applied, 2 would become (2 | 0xFF) & ~0xFF, which is 0. Getting 2 back
    // shows that both words were read as 0.
    EXPECT_EQ(Tolva_TextureAnimation_System::GetMaterialFlags(Tolva_GetHashID("river"), nullptr, 2u), 2u);
}

TEST_F(Tolva_Chunk_TextureTest, StreamingIndexRoundTripsAndRefusesTooManyFiles)
{
    // The file is registered with a folder in its path, but after the round trip it is known by
    // its bare name, textures_0.str.
    TM::RegisterStreamingFile("Stream\\textures_0.str");
    using TS = Tolva_Texture_Streaming_System;
    Tolva_Streaming_Texture xRecord;
    xRecord.m_uNameHash = Tolva_GetHashID_IgnoreExtension("rock.dds");
    xRecord.m_uOffset = 4096;
    xRecord.m_uSize = 100;
    xRecord.m_uExtraWord = 3;
    xRecord.m_uCompressed = 1;
    // One record is added three times with different file indices: the default, the texture's own
    // file, and 7, which names no registered file. Adding accepts all three; the third is missing
    // after the round trip, which leaves two.
    ASSERT_TRUE(TS::AddStreamingTexture(xRecord));
    xRecord.m_uFileIndex = TM::kuOwnFileIndex;
    ASSERT_TRUE(TS::AddStreamingTexture(xRecord));
    xRecord.m_uFileIndex = 7; // no such file: skipped
    ASSERT_TRUE(TS::AddStreamingTexture(xRecord));
    std::vector<unsigned char> axBytes = Tolva_TestArchive::Build([](Tolva_Chunk_Stream& rxOut) {
        Names(rxOut);
        Tolva_Chunk_Texture_Streaming::Create(rxOut);
    });
    // Clears the textures, streaming files and streaming records, so the counts below come from
    // the archive alone.
    TM::Reset();
    m_xRoots.WriteBundleFile("st.tlx", axBytes);
    ASSERT_TRUE(Tolva_ChunkLoading_System::LoadTolvaFile("st.tlx"));
    ASSERT_EQ(TS::GetNumberOfStreamingTextures(), 2u);
    EXPECT_EQ(TM::GetNumStreamingFiles(), 1u);
    EXPECT_STREQ(TM::GetStreamingFile(0), "textures_0.str");
    // The name chunk stands before the streaming chunk in the archive, so the record's hash can be
    // resolved to a table index during the load.
    EXPECT_EQ(TS::GetStreamingTexture(0)->m_iTextureIndex, TM::FindTexture(xRecord.m_uNameHash));
    EXPECT_EQ(TS::GetStreamingTexture(0)->m_uCompressed, 1u);
    EXPECT_EQ(TS::GetStreamingTexture(0)->m_uExtraWord, 3u);
    EXPECT_EQ(TS::GetStreamingTexture(1)->m_uFileIndex, TM::kuOwnFileIndex);

    // Once streaming has started a further index is refused.
    TS::MultithreadedUpdate();
    ASSERT_TRUE(TS::HasStartedStreaming());
    // The load itself still succeeds and the count stays at 2. Had the index been taken again, the
    // two records would have been added a second time.
    ASSERT_TRUE(Tolva_ChunkLoading_System::LoadTolvaFile("st.tlx"));
    EXPECT_EQ(TS::GetNumberOfStreamingTextures(), 2u);

    // Empties the file list left by the first half. Without this the count of 0 at the end could
    // not show that none of the new names was kept.
    TM::Reset();
    ASSERT_TRUE(Load([](Tolva_Chunk_Stream& rxOut) {
        rxOut.WriteChunk_Start(static_cast<int>(Tolva_Chunk_Texture::kuTextureStreamingID), 2, 0);
        // 97 files and no textures. The whole chunk is refused instead of being cut to the number
        // that fits.
        rxOut << 97u << 0u;
        for (unsigned int u = 0; u < 97; ++u)
            rxOut.WriteString(Tolva_String("f.str"));
        rxOut.WriteChunk_End();
    }));
    EXPECT_EQ(TM::GetNumStreamingFiles(), 0u);
}

TEST_F(Tolva_Chunk_TextureTest, OldTilesMoveBackHalfATexel)
{
    ASSERT_TRUE(Load([](Tolva_Chunk_Stream& rxOut) {
        rxOut.WriteChunk_Start(static_cast<int>(Tolva_Chunk_Texture::kuTiledTextureID), 1, 0);
        rxOut << 1u;
        rxOut.WriteString(Tolva_String("atlas.dds"));
        // The rectangle is followed by the texture size. Half a texel is 0.5 / 256 = 0.001953125
        // across and 0.5 / 128 = 0.00390625 down, and version 1 tiles have that taken from both
        // corners: 1 - 0.001953125 gives the 0.998046875 expected below.
        rxOut << 0.0f << 0.0f << 1.0f << 1.0f << 256.0f << 128.0f;
        rxOut.WriteString(Tolva_String("tile"));
        rxOut.WriteChunk_End();
        float const aafTiles[1][6] = {{0.0f, 0.0f, 0.5f, 0.5f, 64.0f, 64.0f}};
        unsigned int const uTileHash = 77;
        // The current version carries a tile hash of its own, 77, where version 1 has a name that
        // is hashed on loading.
        Tolva_Chunk_TiledTexture::Create(rxOut, "atlas.dds", 5, aafTiles, &uTileHash, 1);
    }));
    using Tiles = Tolva_TiledTextureManagement;
    ASSERT_EQ(Tiles::Size(), 2u);
    Tolva_TiledTextureInfo xOld;
    ASSERT_TRUE(Tiles::GetTileInfoByHash(Tolva_GetHashID("tile"), xOld));
    EXPECT_FLOAT_EQ(xOld.m_afRect[0], -0.001953125f);
    EXPECT_FLOAT_EQ(xOld.m_afRect[1], -0.00390625f);
    EXPECT_FLOAT_EQ(xOld.m_afRect[2], 0.998046875f);
    EXPECT_FLOAT_EQ(xOld.m_afRect[3], 0.99609375f);
    EXPECT_EQ(xOld.m_uTileHash, Tolva_GetHashID("tile"));
    EXPECT_EQ(xOld.m_uTextureHash, Tolva_GetHashID("atlas"));
    EXPECT_STREQ(xOld.m_xName.c_str(), "atlas.dds");
    Tolva_TiledTextureInfo xNew;
    ASSERT_TRUE(Tiles::GetTileInfoByHash(77u, xNew));
    // No shift for a current tile: moving it by half a texel of 64 would have given 0.5 -
    // 0.0078125 = 0.4921875.
    EXPECT_EQ(xNew.m_afRect[2], 0.5f);
    EXPECT_EQ(xNew.m_uTileHash, 77u);
    Tiles::Shutdown();
}

TEST_F(Tolva_Chunk_TextureTest, MaterialsLoadOnceByVersionAndOverridesKeepTheFirstReplacement)
{
    Tolva_MaterialResponse xA, xB;
    xA.m_uHash = 0x1234;
    // Slots 0 and 12 are the two ends of the thirteen texture references a version 37 material
    // stores, so a short or shifted read would show at one of them.
    xA.m_auTextureHashes[0] = Tolva_GetHashID_IgnoreExtension("rock.dds");
    xA.m_auTextureHashes[12] = Tolva_GetHashID_IgnoreExtension("moss.dds");
    xA.m_uRenderMode = 2;
    xA.m_ullShaderBits = 0x8000000000000001ull;
    // This hash has its surface type fixed by the loader: the 1 written below is replaced by
    // kuFixedSurfaceType when the material is read.
    xB.m_uHash = Tolva_Chunk_MaterialResponse::kuFixedSurfaceMaterial;
    xB.m_uSurfaceType = 1;
    // The array points at xA and xB, so the edits made to them further down reach the later Create
    // calls without the array being built again.
    Tolva_MaterialResponse const* apxMaterials[2] = {&xA, &xB};
    // Each entry is a set, a source hash and a replacement. The first two share set 9 and source
    // 0x1234, so 0x5678 stays and 0x9999 is dropped.
    Tolva_Chunk_MaterialResponseOverrides::Entry const axEntries[3] = {{9, 0x1234, 0x5678}, {9, 0x1234, 0x9999}, {10, 1, 2}};
    ASSERT_TRUE(Load([&](Tolva_Chunk_Stream& rxOut) {
        Names(rxOut);
        Tolva_Chunk_MaterialResponse::Create(rxOut, 37, apxMaterials, 2);
        Tolva_Chunk_MaterialResponseOverrides::Create(rxOut, axEntries, 3);
    }));
    Tolva_MaterialResponse* pxA = Tolva_MaterialResponse_System::GetMaterial(0x1234);
    ASSERT_NE(pxA, nullptr);
    EXPECT_EQ(pxA->m_uRenderMode, 2u);
    EXPECT_EQ(pxA->m_ullShaderBits, 0x8000000000000001ull);
    EXPECT_EQ(pxA->m_aiTextureSlots[0], TM::FindTexture(xA.m_auTextureHashes[0]));
    EXPECT_EQ(pxA->m_aiTextureSlots[12], TM::FindTexture(xA.m_auTextureHashes[12]));
    EXPECT_EQ(Tolva_MaterialResponse_System::GetMaterial(xB.m_uHash)->m_uSurfaceType, Tolva_Chunk_MaterialResponse::kuFixedSurfaceType);
    EXPECT_EQ(Tolva_MaterialResponse_System::s_xOverrides.GetOverride(9, 0x1234), 0x5678u);
    EXPECT_EQ(Tolva_MaterialResponse_System::s_xOverrides.GetOverride(10, 1), 2u);

    // A second chunk (version 36, eleven references) leaves the first material
    // as it was and adds new ones, whose slots 11 and 12 stay empty whatever
    // the writer held; version 38 is skipped whole.
    xA.m_uRenderMode = 1;
    xB.m_uHash = 0x4444;
    xB.m_auTextureHashes[11] = xB.m_auTextureHashes[12] = xA.m_auTextureHashes[12];
    ASSERT_GE(TM::FindTexture(xA.m_auTextureHashes[12]), 0); // a texture that is there
    ASSERT_TRUE(Load([&](Tolva_Chunk_Stream& rxOut) { Tolva_Chunk_MaterialResponse::Create(rxOut, 36, apxMaterials, 2); }));
    // The chunk held render mode 1 for hash 0x1234, but a material already loaded is not
    // overwritten, and the pointer taken after the first load still refers to it.
    EXPECT_EQ(pxA->m_uRenderMode, 2u);
    Tolva_MaterialResponse const* const pxOld = Tolva_MaterialResponse_System::GetMaterial(0x4444);
    ASSERT_NE(pxOld, nullptr);
    // With an ordinary hash the same record keeps the surface type 1 it was written with.
    EXPECT_EQ(pxOld->m_uSurfaceType, 1u);
    for (unsigned int const uSlot : {11u, 12u})
    {
        EXPECT_EQ(pxOld->m_auTextureHashes[uSlot], 0u) << uSlot;
        // -1 marks a slot without a texture. Slot 0 is a real table entry, so a 0 here would mean
        // the first texture.
        EXPECT_EQ(pxOld->m_aiTextureSlots[uSlot], -1) << uSlot;
    }
    xB.m_uHash = 0x5555;
    ASSERT_TRUE(Load([&](Tolva_Chunk_Stream& rxOut) { Tolva_Chunk_MaterialResponse::Create(rxOut, 38, apxMaterials, 2); }));
    EXPECT_EQ(Tolva_MaterialResponse_System::GetMaterial(0x5555), nullptr);
}
// A new material's record takes the bytes its size word gives: bytes after
// its fields are passed over, and a size too small for its fields is damage
// that ends the chunk (the materials before it stay).
TEST_F(Tolva_Chunk_TextureTest, NewMaterialsTakeTheBytesTheirSizeGives)
{
    Tolva_MaterialResponse xA, xB;
    xA.m_uHash = 0x1234;
    xA.m_uRenderMode = 2;
    xB.m_uHash = 0x2345;
    xB.m_uRenderMode = 1;
    Tolva_MaterialResponse const* apxMaterials[2] = {&xA, &xB};
    Tolva_Chunk_Memory_Stream xOut(256u);
    Tolva_Chunk_MaterialResponse::Create(xOut, 37, apxMaterials, 2);
    std::vector<unsigned char> const xChunk(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
    // The first material starts at byte 28: its hash is at 28, its size word at 32 and its fields
    // at 36.
    unsigned int const uFirst = 16 + 12; // the header, the count and the texture-line words
    unsigned int uFields = 0;
    std::memcpy(&uFields, xChunk.data() + uFirst + 4, 4);
    // The first material's size changed by iChange bytes (bytes added or dropped after its fields).
    auto Resized = [&](int iChange)
    {
        std::vector<unsigned char> xBytes = xChunk;
        size_t const uEnd = uFirst + 8 + uFields;
        if (iChange > 0)
            xBytes.insert(xBytes.begin() + long(uEnd), size_t(iChange), 0xAB);
        // The cast of a negative change wraps, and the unsigned sum wraps back: for -4 the result
        // is uFields - 4. In that case the size word alone shrinks and the bytes stay where they
        // are.
        unsigned int const uSize = uFields + static_cast<unsigned int>(iChange);
        std::memcpy(xBytes.data() + uFirst + 4, &uSize, 4);
        unsigned int const uChunkSize = static_cast<unsigned int>(xBytes.size());
        // The chunk header at byte 4 holds the size of the whole chunk, header included, and has
        // to follow the inserted bytes or the reader would stop short of the second material.
        std::memcpy(xBytes.data() + 4, &uChunkSize, 4);
        return xBytes;
    };
    struct Case
    {
        int iChange;
        bool bSecondRead;
    };
    // 0 is the untouched chunk, 8 and 3 add bytes the reader has to step over (3 shows that the
    // size need not be a multiple of 4), and -4 leaves the first material too few bytes, so
    // neither material loads.
    for (Case const& xCase : {Case{0, true}, Case{8, true}, Case{3, true}, Case{-4, false}})
    {
        SCOPED_TRACE(xCase.iChange);
        // Materials load once by hash, so those kept from the previous case would hide a failure
        // in this one.
        Tolva_MaterialResponse_System::Shutdown();
        Tolva_MaterialResponse_System::Initialise();
        std::vector<unsigned char> const xBytes = Resized(xCase.iChange);
        Load([&](Tolva_Chunk_Stream& rxOut) { rxOut.Write(static_cast<unsigned int>(xBytes.size()), xBytes.data()); });
        Tolva_MaterialResponse const* pxA = Tolva_MaterialResponse_System::GetMaterial(0x1234);
        Tolva_MaterialResponse const* pxB = Tolva_MaterialResponse_System::GetMaterial(0x2345);
        EXPECT_EQ(xCase.iChange >= 0, pxA != nullptr);
        ASSERT_EQ(xCase.bSecondRead, pxB != nullptr);
        if (pxB)
        {
            EXPECT_EQ(pxB->m_uRenderMode, 1u);
        }
    }
}

// Materials take the rows of the texture lines they name: lines are found by
// hash (two materials naming one line share its row), each stored line takes
// its 4,096 bytes whether or not the platform writes it, and a material
// naming no stored line takes row 0.
TEST_F(Tolva_Chunk_TextureTest, MaterialsNamingOneTextureLineShareItsRow)
{
    // The fixture does not start the texture line manager, so this test starts it here and shuts
    // it down at its end.
    Tolva_MaterialResponse_TextureLineManager::Initialise();
    Tolva_MaterialResponse axMaterials[4];
    unsigned int const auLines[4] = {0x77, 0x77, 0x88, 0x99};
    Tolva_MaterialResponse const* apxMaterials[4];
    for (unsigned int u = 0; u < 4; ++u)
    {
        axMaterials[u].m_uHash = 0x500 + u;
        axMaterials[u].m_uTextureLineHash = auLines[u];
        axMaterials[u].m_uRenderMode = 1;
        apxMaterials[u] = &axMaterials[u];
    }
    Tolva_Chunk_Memory_Stream xOut(256u);
    Tolva_Chunk_MaterialResponse::Create(xOut, 37, apxMaterials, 4);
    std::vector<unsigned char> const xChunk(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
    // Stored lines 0x88 and 0x77 (version 1: this platform writes no row
    // from them) spliced in after the header words; uCountWord is the line
    // count the chunk states.
    auto WithLines = [&](unsigned int uCountWord)
    {
        std::vector<unsigned char> xBytes = xChunk;
        std::vector<unsigned char> xLines;
        // The stored order gives the rows: 0x88 is row 0 and 0x77 is row 1, the reverse of the
        // order in which the materials name them. A row taken from the order of the materials
        // would therefore be wrong.
        for (unsigned int const uHash : {0x88u, 0x77u})
        {
            unsigned char const* const puHash = reinterpret_cast<unsigned char const*>(&uHash);
            xLines.insert(xLines.end(), puHash, puHash + 4);
            xLines.insert(xLines.end(), 4096, 0x3F);
        }
        // The lines go in at byte 28, before the first material. Each takes 4 bytes of hash and
        // 4,096 of data, so two lines add 8,200 bytes.
        xBytes.insert(xBytes.begin() + 16 + 12, xLines.begin(), xLines.end());
        unsigned int const uVersion = 1;
        // The three words after the 16-byte header are the material count, the line version and
        // the line count, so the version is at byte 20 and the line count at byte 24.
        std::memcpy(xBytes.data() + 16 + 4, &uVersion, 4);
        std::memcpy(xBytes.data() + 16 + 8, &uCountWord, 4);
        unsigned int const uChunkSize = static_cast<unsigned int>(xBytes.size());
        std::memcpy(xBytes.data() + 4, &uChunkSize, 4);
        return xBytes;
    };
    std::vector<unsigned char> const xBytes = WithLines(2);
    ASSERT_TRUE(Load([&](Tolva_Chunk_Stream& rxOut) { rxOut.Write(static_cast<unsigned int>(xBytes.size()), xBytes.data()); }));
    // Both materials with 0x77 get row 1 and 0x88 gets row 0. 0x99 is not stored and falls back to
    // row 0 as well.
    unsigned int const auRows[4] = {1, 1, 0, 0};
    for (unsigned int u = 0; u < 4; ++u)
    {
        Tolva_MaterialResponse const* const pxMaterial = Tolva_MaterialResponse_System::GetMaterial(0x500 + u);
        ASSERT_NE(pxMaterial, nullptr) << u;
        EXPECT_EQ(pxMaterial->m_uTextureLine, auRows[u]) << u;
        EXPECT_EQ(pxMaterial->m_uRenderMode, 1u) << u;
    }

    // More lines stated than stored: the chunk is refused before any material.
    Tolva_MaterialResponse_System::Shutdown();
    Tolva_MaterialResponse_System::Initialise();
    // Three lines would need 12,300 bytes where 8,200 were put in, so the reader must find the
    // shortage before it makes a material.
    std::vector<unsigned char> const xPast = WithLines(3);
    Load([&](Tolva_Chunk_Stream& rxOut) { rxOut.Write(static_cast<unsigned int>(xPast.size()), xPast.data()); });
    EXPECT_EQ(Tolva_MaterialResponse_System::GetMaterial(0x500), nullptr);
    Tolva_MaterialResponse_TextureLineManager::Shutdown();
}

TEST_F(Tolva_Chunk_TextureTest, ProjectorTablesLoadWholeOrNotAtAll)
{
    Tolva_ProjectorTextureLUT_System::s_xTables.resize(2);
    Tolva_ProjectorTextureLUT_System::s_xTables[0].m_uKey = 0xA;
    Tolva_ProjectorTextureLUT_System::s_xTables[1].m_uKey = 0xB;
    Tolva_ProjectorTextureLUT_System::s_xTables[1].m_aucTexels[191] = 0x7F;
    std::vector<unsigned char> axBytes =
        Tolva_TestArchive::Build([](Tolva_Chunk_Stream& rxOut) { Tolva_Chunk_ProjectorLookUpTexture::Create(rxOut); });
    // Dropping the tables after the archive is built means that Find below can succeed through the
    // loaded chunk alone.
    Tolva_ProjectorTextureLUT_System::Shutdown();
    m_xRoots.WriteBundleFile("lut.tlx", axBytes);
    ASSERT_TRUE(Tolva_ChunkLoading_System::LoadTolvaFile("lut.tlx"));
    ASSERT_NE(Tolva_ProjectorTextureLUT_System::Find(0xB), nullptr);
    EXPECT_EQ(Tolva_ProjectorTextureLUT_System::Find(0xB)->m_aucTexels[191], 0x7F);

    // A count one too many for the chunk's bytes: nothing more is kept.
    ASSERT_TRUE(Load([](Tolva_Chunk_Stream& rxOut) {
        rxOut.WriteChunk_Start(static_cast<int>(Tolva_Chunk_Texture::kuProjectorLUTID), 0, 0);
        // The count says two tables, but one key and the bytes of one table follow.
        rxOut << 2 << 0xCu;
        rxOut.WritePadding(Tolva_ProjectorTextureLUT_System::kuTableSize, 1);
        rxOut.WriteChunk_End();
    }));
    // Still the two tables of the first load: even the complete table with key 0xC is left out
    // when the chunk as a whole does not fit.
    EXPECT_EQ(Tolva_ProjectorTextureLUT_System::s_xTables.size(), 2u);
    Tolva_ProjectorTextureLUT_System::Shutdown();
}
} // namespace tolva_chunk_texture_test
