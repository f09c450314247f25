// Damaged level archives (fixed-seed byte changes and cuts) holding every
// texture, material, particle-effect, sky and resource-file chunk kind: each
// load ends cleanly, whatever it kept.
#include "Tolva/Independent/Animation/Tolva_TextureAnimation_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_ChunkLoading_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_MaterialResponse.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_PFX.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_ResourceFile.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Sky.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Texture.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Shared_TLX_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_WorldChunk_Systems.h"
#include "Tolva/Independent/Rendering/Tolva_TiledTextureManagement.h"
#include "Tolva/Independent/Core/Resources/Tolva_Resource_System.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Rendering/Tolva_MaterialResponse_System.h"
#include "Tolva/Independent/Rendering/Tolva_PBRCubemapVolume_System.h"
#include "Tolva/Independent/Rendering/Tolva_ProjectorTextureLUT_System.h"
#include "Tolva/Independent/Rendering/Tolva_Texture_Management.h"
#include "Tolva/Independent/Rendering/Tolva_Texture_Streaming_System.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_Templates.h"

#include "Tests/Tolva/Independent/ChunkSystem/Tolva_TestArchive.h"
#include "Tests/Tolva/Independent/FileAccess/Tolva_TestContentRoots.h"

#include <gtest/gtest.h>

namespace tolva_chunk_worlddamage_test
{
// Writes one level archive and, on the way, changes the live systems: several writers take no data
// of their own but serialise what their system holds, so animations, streaming records, cubemap
// volumes and projector tables are placed there first. The systems must be running before the
// call, and a caller that wants a clean start has to reset them afterwards.
void WriteEveryKind(Tolva_Chunk_Stream& rxOut)
{
    char const* const aszNames[2] = {"rock.dds", "moss.dds"};
    Tolva_Chunk_ResourceFileList::Create(rxOut, aszNames, 2);
    Tolva_Chunk_TextureNames::Create(rxOut, aszNames, 2);
    int const aiFlags[2] = {3, 4};
    Tolva_Chunk_TextureFlags::Create(rxOut, 2, aiFlags, 2);
    Tolva_Chunk_ResourceFile::Create(rxOut, Tolva_Chunk_ResourceFile::RESOURCE_TEXTURE, 1, 0, "textures\\rock.dds", "texels!!", 8);
    // A reference to the level itself, so loading world.tlx meets its own name again and the
    // loader has to break the cycle.
    Tolva_Chunk_ResourceFile::Create(rxOut, Tolva_Chunk_ResourceFile::RESOURCE_ARCHIVE, 0, 0, "world.tlx", nullptr, 0);
    Tolva_Chunk_Use_Shared_TLX::Create(rxOut, 8, 0, "shared");
    Tolva_TextureAnimation_System::Animation* pxAnimation = Tolva_TextureAnimation_System::NewAnimation(Tolva_GetHashID("w"));
    // One sequence is left empty and the other gets three frames, so the stored counts include
    // both zero and more than one.
    pxAnimation->m_xSequences.resize(2);
    pxAnimation->m_xSequences[1].m_xFrames.resize(3);
    Tolva_Chunk_TextureAnimation::Create(rxOut, "w", Tolva_GetHashID("w"));
    Tolva_Texture_Management::RegisterStreamingFile("a.str");
    for (int i = 0; i < 3; ++i)
        Tolva_Texture_Streaming_System::AddStreamingTexture(Tolva_Streaming_Texture());
    Tolva_Chunk_Texture_Streaming::Create(rxOut);
    float const aafTiles[2][6] = {{0, 0, 1, 1, 2, 2}, {0, 0, 1, 1, 4, 4}};
    unsigned int const auTiles[2] = {1, 2};
    Tolva_Chunk_TiledTexture::Create(rxOut, "rock.dds", 9, aafTiles, auTiles, 2);
    Tolva_MaterialResponse xMaterial;
    xMaterial.m_uHash = 0x10;
    Tolva_MaterialResponse const* apxMaterials[1] = {&xMaterial};
    Tolva_Chunk_MaterialResponse::Create(rxOut, 37, apxMaterials, 1);
    Tolva_Chunk_MaterialResponseOverrides::Entry const axMaterialMap[1] = {{1, 0x10, 0x11}};
    Tolva_Chunk_MaterialResponseOverrides::Create(rxOut, axMaterialMap, 1);
    Tolva_PFX_Particle_Template xParticle;
    xParticle.m_xTexture.m_xFrames.resize(2);
    xParticle.m_xSkins.resize(2);
    Tolva_Chunk_PFX_ParticleTemp::Create(rxOut, 0x20, "p", xParticle, 30);
    Tolva_PFX_Source_Template xSource;
    xSource.m_xAccelerationStrengthGraph.Initialise(3, 1.0f, 2.0f, 0.0f, 1.0f);
    Tolva_Chunk_PFX_SourceTemp::Create(rxOut, 0x21, "s", xSource, 14);
    Tolva_PFX_Effect_Template xEffect;
    xEffect.m_xSources.resize(2);
    xEffect.m_xSources[0].m_xVolume.m_iType = 1;
    Tolva_Chunk_PFX_EffectTemp::Create(rxOut, 0x22, "e", xEffect, 22);
    Tolva_Chunk_PFX_TrailTemp::Create(rxOut, 0x23, "t", Tolva_PFX_Trail_Template(), 10);
    Tolva_Chunk_PFXOverrides::Entry const axMap[1] = {{1, 0x21, 0x24}};
    Tolva_Chunk_PFXOverrides::Create(rxOut, axMap, 1, axMap, 1, axMap, 1);
    // Two versions of the sky chunk in one archive put both layouts in the way of the damage.
    Tolva_Chunk_SkyBox_Shader::Create(rxOut, 13);
    Tolva_Chunk_SkyBox_Shader::Create(rxOut, 11);
    Tolva_PBRCubemapVolume_System::s_xVolumes.resize(2);
    Tolva_Chunk_PBRCubemapVolumes::Create(rxOut);
    Tolva_ProjectorTextureLUT_System::s_xTables.resize(2);
    Tolva_Chunk_ProjectorLookUpTexture::Create(rxOut);
    Tolva_Chunk_WorldEffects::Create(rxOut, 1, 1.0f);
}

class Tolva_Chunk_WorldDamageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Starts the systems behind the world chunks together. The tiles are not covered by its
        // Shutdown here, so TearDown clears them separately.
        Tolva_WorldChunk_Systems::Initialise();
    }
    void TearDown() override
    {
        Tolva_WorldChunk_Systems::Shutdown();
        Tolva_TiledTextureManagement::Shutdown();
    }
    Tolva_TestContentRoots m_xRoots;
};

TEST_F(Tolva_Chunk_WorldDamageTest, DamagedWorldArchivesLoadWithoutHarm)
{
    std::vector<unsigned char> const axArchive = Tolva_TestArchive::Build(&WriteEveryKind);
    // Building the archive left an animation and streaming records in the live systems. They are
    // cleared so that the first load starts without them.
    Tolva_TextureAnimation_System::Reset();
    Tolva_Texture_Management::Reset();
    // The shared archive and the referenced archive are the level itself:
    // references into them form cycles too.
    m_xRoots.WriteBundleFile("world.tlx", axArchive);
    m_xRoots.WriteBundleFile("shared.tlx", axArchive);
    Tolva_Shared_TLX_System::Initialise("shared.tlx", nullptr);
    // The undamaged archive has to load and yield its material and effect first. Otherwise the
    // rounds below could pass merely because nothing in the archive was reached.
    ASSERT_TRUE(Tolva_ChunkLoading_System::LoadTolvaFile("world.tlx"));
    ASSERT_NE(Tolva_MaterialResponse_System::GetMaterial(0x10), nullptr);
    ASSERT_NE(Tolva_PFX_EffectTemplateStorage::GetResourceSet().GetResource(0x22), nullptr);

    // The state of a xorshift generator must not be zero, since zero would stay zero. With a fixed
    // seed each run makes the same 200 archives, so a failing round can be repeated.
    unsigned int uState = 0x2545F491u;
    auto Next = [&uState]() {
        uState ^= uState << 13;
        uState ^= uState >> 17;
        uState ^= uState << 5;
        return uState;
    };
    for (unsigned int uRound = 0; uRound < 200; ++uRound)
    {
        // Each round starts from empty banks, animations and textures. Items are kept by hash once
        // loaded, so leftovers would let later rounds skip the code that creates them.
        Tolva_Resource_System::DestroyAllResourceBanks();
        Tolva_Resource_System::Initialise();
        Tolva_TextureAnimation_System::Reset();
        Tolva_Texture_Management::Reset();
        std::vector<unsigned char> axDamaged = axArchive;
        for (unsigned int u = 1 + Next() % 4; u > 0; --u)
        {
            // One to four bytes are changed per round, and the first 8 bytes of the archive are
            // left alone, so the damage falls on what comes after them.
            size_t const uAt = 8 + Next() % (axDamaged.size() - 8);
            // About half of the changes write 0xFF, which tends to turn counts and sizes into huge
            // or negative values; the others write a random byte.
            axDamaged[uAt] = (Next() & 1) ? static_cast<unsigned char>(Next() >> 24) : 0xFF;
        }
        // 40 of the 200 rounds also cut the archive, to a length from 8 bytes up to one less than
        // the full size.
        if (uRound % 5 == 0)
            axDamaged.resize(8 + Next() % (axDamaged.size() - 8));
        m_xRoots.WriteBundleFile("damaged.tlx", axDamaged);
        // The result is ignored on purpose, since a damaged archive may load in part or not at
        // all. The round passes if the call returns.
        Tolva_ChunkLoading_System::LoadTolvaFile("damaged.tlx");
    }
}
} // namespace tolva_chunk_worlddamage_test
