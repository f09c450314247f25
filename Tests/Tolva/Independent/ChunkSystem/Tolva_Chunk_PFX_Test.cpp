/*
 * Checks the particle, sky, world-effect and cubemap-volume chunks by writing them into a small
 * archive, loading it through the chunk loader and looking at what arrived. A test fills a
 * template or some static state, emits chunks at a chosen version inside a lambda, and the
 * fixture's Load turns that lambda into a bundle file and reads it. Results are then looked up by
 * hash in the template resource sets, or read from the static sky, effect and cubemap systems.
 * Since that state is static and outlives a test, the fixture brings the systems up and down
 * around each one, and the sky tests overwrite what they wrote before loading it back.
 */
#include "Tolva/Independent/ChunkSystem/Tolva_ChunkLoading_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_PFX.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Sky.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Texture.h"
#include "Tolva/Independent/Core/Resources/Tolva_Resource_System.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_String.h"
#include "Tolva/Independent/Rendering/Tolva_PBRCubemapVolume_System.h"
#include "Tolva/Independent/Rendering/Tolva_Texture_Management.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_System.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_Templates.h"
#include "Tolva/Independent/SpecialFX/EffectVolume/Tolva_EffectVolume_System.h"
#include "Tolva/Independent/SpecialFX/Tolva_Skybox.h"

#include "Tests/Tolva/Independent/ChunkSystem/Tolva_TestArchive.h"
#include "Tests/Tolva/Independent/FileAccess/Tolva_TestContentRoots.h"

#include <gtest/gtest.h>

namespace tolva_chunk_pfx_test
{
// Handle of a second bank that one test creates on top of the bank loads already go to, so that a
// template's bank mask can be seen to gain and lose a bit.
constexpr unsigned int kuLevelBank = 0xBEEF;

class Tolva_Chunk_PFXTest : public ::testing::Test
{
protected:
    // Handlers have to be registered before Load is called, because the loader hands a chunk to
    // whatever handler is registered for it. The sky handlers are registered here as well, so the
    // derived sky fixture needs no set-up of its own.
    void SetUp() override
    {
        Tolva_Resource_System::Initialise();
        Tolva_Texture_Management::Initialise();
        Tolva_Chunk_PFX::RegisterHandlers();
        Tolva_Chunk_Sky::RegisterHandlers();
        // Starts each test as a high-end system, on which effect sources marked high-end only are
        // kept. A test for the other case turns this off before it loads, as the filtering happens
        // while the effect chunk is read.
        Tolva_PFX_System::s_bHighEndSystem = true;
    }
    void TearDown() override
    {
        // The banks go first, while the resource and texture systems are both still running; the
        // two shutdowns come after it.
        Tolva_Resource_System::DestroyAllResourceBanks();
        // Overrides are cleared by hand for the two sets that tests here give entries to. Left in
        // place, a mapping such as 0x77 to 0x78 would still redirect lookups in a later test.
        Tolva_PFX_SourceTemplateStorage::GetResourceSet().ClearOverrides();
        Tolva_PFX_ParticleTemplateStorage::GetResourceSet().ClearOverrides();
        // Put back here and not at the end of the test that clears it, because a failed ASSERT
        // returns from the test body early while TearDown still runs.
        Tolva_PFX_System::s_bHighEndSystem = true;
        Tolva_Texture_Management::Shutdown();
        Tolva_ChunkLoading_System::UnregisterAllHandlers();
        Tolva_Resource_System::Shutdown();
    }
    // Writes the chunks fnWrite emits as fx.tlx and loads that file. The result speaks for the
    // archive, not for each chunk in it: a refused template or an unread version still gives true,
    // so tests must look for the resource as well. A second call replaces the file but unloads
    // nothing, which lets a test load a new definition over an old one.
    bool Load(std::function<void(Tolva_Chunk_Stream&)> const& fnWrite)
    {
        m_xRoots.WriteBundleFile("fx.tlx", Tolva_TestArchive::Build(fnWrite));
        return Tolva_ChunkLoading_System::LoadTolvaFile("fx.tlx");
    }
    // Builds a particle template with its graphs, two texture frames and 12 frames per second
    // filled in, so that it can be written at several versions. Tests vary the texture name and
    // the flags.
    static Tolva_PFX_Particle_Template Particle(char const* szTexture, unsigned int uFlags)
    {
        Tolva_PFX_Particle_Template xTemplate;
        xTemplate.m_xColourGraph.Initialise(2, Tolva_RGBA(), Tolva_RGBA(), 0.0f, 1.0f);
        xTemplate.m_xSizeGraph.Initialise(2, Tolva_Vector_2(), Tolva_Vector_2(), 0.0f, 1.0f);
        xTemplate.m_xTexture.m_xTextureName = szTexture;
        xTemplate.m_xTexture.m_xFrames.resize(2);
        xTemplate.m_xTexture.SetFPS(12.0f);
        xTemplate.m_uFlags = uFlags;
        // Two skins, of weight 2 and weight 1. The second has a zero hash, which loading drops, so
        // a list of two written here comes back as one entry of weight 2.
        xTemplate.m_xSkins = {{0x51, 0, 2}, {0, 0, 1}};
        return xTemplate;
    }

    // As a member it is built before SetUp and destroyed after TearDown, so the bundle files stay
    // available for the whole test.
    Tolva_TestContentRoots m_xRoots;
};

// The three rows fit a stored count of min(count, 25) and a scale of min(0.5, 25 / count). For 100
// that is 25 and 0.25; for 40 the quotient 0.625 is held at 0.5; for 20 the count stays as it is
// and 1.25 is again held at 0.5.
TEST_F(Tolva_Chunk_PFXTest, ReleaseCountsAreCappedWithTheRateScaledToMatch)
{
    struct Case
    {
        unsigned int uCount, uStored;
        float fScale;
    } const axCases[] = {{100, 25, 0.25f}, {40, 25, 0.5f}, {20, 20, 0.5f}};
    for (Case const& rxCase : axCases)
    {
        // A new template for each row, because the calculation overwrites the same count it reads;
        // a second call would start from the capped value.
        Tolva_PFX_Source_Template xTemplate;
        xTemplate.m_uMaxParticles = rxCase.uCount;
        xTemplate.CalculateOptimisedReleaseRateScale();
        EXPECT_EQ(xTemplate.m_uMaxParticles, rxCase.uStored) << rxCase.uCount;
        EXPECT_FLOAT_EQ(xTemplate.m_fReleaseRateScale, rxCase.fScale) << rxCase.uCount;
    }
}

// Loads the same hashes under one bank and then under two. In the masks below, bit 1 stands for
// the bank that is there from the start and bit 2 for the level bank, so 3 means that both hold
// the template.
TEST_F(Tolva_Chunk_PFXTest, TheFirstDefinitionStaysAndEveryBankThatLoadsItHoldsIt)
{
    Tolva_PFX_Source_Template xSource;
    xSource.m_uMaxParticles = 10;
    xSource.m_uMaxBounces = 3;
    auto& rxSources = Tolva_PFX_SourceTemplateStorage::GetResourceSet();
    ASSERT_TRUE(Load([&](Tolva_Chunk_Stream& rxOut) { Tolva_Chunk_PFX_SourceTemp::Create(rxOut, 0x77, "spark", xSource, 14); }));
    // The pointer is kept so that the second load can be shown to leave the very same object in
    // place, not an equal copy at another address.
    Tolva_PFX_Source_Template* pxStored = rxSources.GetResource(0x77);
    ASSERT_NE(pxStored, nullptr);
    EXPECT_EQ(pxStored->m_uMaxBounces, 3u);
    EXPECT_EQ(rxSources.GetBankMask(0x77), 1u);

    // From here on loads count for the new bank without any further selection, which is why the
    // mask of 0x77 goes from 1 to 3 after the next load.
    ASSERT_TRUE(Tolva_Resource_System::CreateResourceBank(kuLevelBank, "Level", 2));
    // A different bounce count under the same hash: had the second load overwritten the record,
    // the check below would read 9 and not 3.
    xSource.m_uMaxBounces = 9;
    ASSERT_TRUE(Load([&](Tolva_Chunk_Stream& rxOut) { Tolva_Chunk_PFX_SourceTemp::Create(rxOut, 0x77, "spark", xSource, 14); }));
    EXPECT_EQ(rxSources.GetResource(0x77), pxStored);
    EXPECT_EQ(pxStored->m_uMaxBounces, 3u);
    EXPECT_EQ(rxSources.GetBankMask(0x77), 3u);

    // A particle template loaded again keeps its record but takes the newer texture slot.
    Tolva_PFX_Particle_Template xParticle = Particle("smoke.dds", 0);
    auto& rxParticles = Tolva_PFX_ParticleTemplateStorage::GetResourceSet();
    ASSERT_TRUE(Load([&](Tolva_Chunk_Stream& rxOut) { Tolva_Chunk_PFX_ParticleTemp::Create(rxOut, 0x88, "smoke", xParticle, 30); }));
    ASSERT_NE(rxParticles.GetResource(0x88), nullptr);
    // No texture names have been loaded yet, so smoke.dds has no slot and the index stays at -1.
    EXPECT_EQ(rxParticles.GetResource(0x88)->GetTextureIndex(), -1);
    // A marker in the newer definition. It must not show up in the stored flags, which stay 0,
    // even though the texture index of that same record is refreshed.
    xParticle.m_uFlags = 0x40;
    // The names chunk is written ahead of the particle chunk, so that smoke.dds already has a slot
    // when the template looks it up.
    ASSERT_TRUE(Load([&](Tolva_Chunk_Stream& rxOut) {
        char const* const aszNames[1] = {"smoke.dds"};
        Tolva_Chunk_TextureNames::Create(rxOut, aszNames, 1);
        Tolva_Chunk_PFX_ParticleTemp::Create(rxOut, 0x88, "smoke", xParticle, 30);
    }));
    EXPECT_EQ(rxParticles.GetResource(0x88)->m_uFlags, 0u);
    EXPECT_GE(rxParticles.GetResource(0x88)->GetTextureIndex(), 0);

    // The level's bank goes: the templates the permanent bank holds stay.
    Tolva_Resource_System::DestroyResourceBank(kuLevelBank);
    // Taking bit 2 out of mask 3 leaves 1, so the source survives. The particle template was first
    // loaded after the level bank was created, so no other bank holds it and it disappears.
    EXPECT_EQ(rxSources.GetBankMask(0x77), 1u);
    EXPECT_EQ(rxParticles.GetResource(0x88), nullptr) << "loaded only under the level's bank";
}

// Writes one template at four versions, using the version as the hash so that the lookups explain
// themselves. Version 31 is not accepted, yet the archive still loads and the three chunks before
// it keep their results.
TEST_F(Tolva_Chunk_PFXTest, ParticleSkinListsAndFlagBitsFollowTheVersion)
{
    // Two high bits, 0x10000000 and 0x00080000. Version 26 drops both and gives 0, while version
    // 29 drops the first and keeps the second.
    Tolva_PFX_Particle_Template xParticle = Particle("smoke.dds", 0x10080000u);
    ASSERT_TRUE(Load([&](Tolva_Chunk_Stream& rxOut) {
        Tolva_Chunk_PFX_ParticleTemp::Create(rxOut, 26, "a", xParticle, 26);
        Tolva_Chunk_PFX_ParticleTemp::Create(rxOut, 28, "b", xParticle, 28);
        Tolva_Chunk_PFX_ParticleTemp::Create(rxOut, 29, "c", xParticle, 29);
        Tolva_Chunk_PFX_ParticleTemp::Create(rxOut, 31, "d", xParticle, 31);
    }));
    auto& rxSet = Tolva_PFX_ParticleTemplateStorage::GetResourceSet();
    ASSERT_NE(rxSet.GetResource(26), nullptr);
    EXPECT_EQ(rxSet.GetResource(26)->m_xSkins.size(), 1u);
    EXPECT_EQ(rxSet.GetResource(26)->m_uFlags, 0u);
    ASSERT_NE(rxSet.GetResource(28), nullptr);
    ASSERT_EQ(rxSet.GetResource(28)->m_xSkins.size(), 1u) << "the zero hash is dropped";
    // Shows which entry was kept: weight 2 belongs to the skin with hash 0x51, weight 1 to the one
    // with no hash.
    EXPECT_EQ(rxSet.GetResource(28)->m_xSkins[0].m_uWeight, 2u);
    EXPECT_EQ(rxSet.GetResource(29)->m_uFlags, 0x00080000u);
    // The rate given to SetFPS is read back through the frame rate graph, so the graph must give
    // 12 at time 1.
    EXPECT_FLOAT_EQ(rxSet.GetResource(29)->m_xTexture.m_xFrameRateGraph.GetValueAtTime_Discrete(1.0f), 12.0f);
    EXPECT_EQ(rxSet.GetResource(31), nullptr);

    xParticle.m_xSkins.clear();
    ASSERT_TRUE(Load([&](Tolva_Chunk_Stream& rxOut) { Tolva_Chunk_PFX_ParticleTemp::Create(rxOut, 280, "e", xParticle, 28); }));
    EXPECT_TRUE(rxSet.GetResource(280)->m_xSkins.empty());
}

// Loads an effect, a trail and an override list as a lower-end system. The effect has three
// sources and loses the middle one, so the source written at index 2 is expected at index 1.
TEST_F(Tolva_Chunk_PFXTest, HighEndOnlySourcesLeaveOtherSystemsAndTrailsAndOverridesLoad)
{
    Tolva_PFX_Effect_Template xEffect;
    xEffect.m_xSources.resize(3);
    xEffect.m_xSources[1].m_bHighEndOnly = true;
    xEffect.m_xSources[2].m_xVolume.m_iType = 1;
    // Tags the last source, so that after the middle one is dropped the test can tell which of the
    // others moved up to index 1.
    xEffect.m_xSources[2].m_xVolume.m_afShape[5] = 4.0f;
    // Bit 0x20 is not kept on load, so 0x21 comes back as 0x1. The trail flags below behave
    // likewise: 0x20001 loses 0x20000 and leaves 0x1.
    xEffect.m_uFlags = 0x21;
    Tolva_PFX_Trail_Template xTrail;
    xTrail.m_uFlags = 0x20001;
    // Each entry is a group, the hash to replace and its replacement. The pair (1, 0x77) occurs
    // twice, and the lookup at the end expects 0x78, so the first of two duplicates wins.
    Tolva_Chunk_PFXOverrides::Entry const axSource[2] = {{1, 0x77, 0x78}, {1, 0x77, 0x79}};
    Tolva_Chunk_PFXOverrides::Entry const axParticle[1] = {{2, 0x88, 0x89}};
    Tolva_PFX_System::s_bHighEndSystem = false;
    ASSERT_TRUE(Load([&](Tolva_Chunk_Stream& rxOut) {
        Tolva_Chunk_PFX_EffectTemp::Create(rxOut, 0x99, "blast", xEffect, 22);
        Tolva_Chunk_PFX_TrailTemp::Create(rxOut, 0x66, "trail", xTrail, 9);
        // The third list is passed as null with a count of 0, so an absent list is part of what is
        // written.
        Tolva_Chunk_PFXOverrides::Create(rxOut, axSource, 2, axParticle, 1, nullptr, 0);
    }));
    Tolva_PFX_Effect_Template* pxEffect = Tolva_PFX_EffectTemplateStorage::GetResourceSet().GetResource(0x99);
    ASSERT_NE(pxEffect, nullptr);
    ASSERT_EQ(pxEffect->m_xSources.size(), 2u);
    EXPECT_EQ(pxEffect->m_xSources[1].m_xVolume.m_afShape[5], 4.0f);
    EXPECT_EQ(pxEffect->m_uFlags, 0x1u);
    ASSERT_NE(Tolva_PFX_TrailTemplateStorage::GetResourceSet().GetResource(0x66), nullptr);
    EXPECT_EQ(Tolva_PFX_TrailTemplateStorage::GetResourceSet().GetResource(0x66)->m_uFlags, 0x1u);
    EXPECT_EQ(Tolva_PFX_SourceTemplateStorage::GetResourceSet().GetOverride(1, 0x77), 0x78u);
    EXPECT_EQ(Tolva_PFX_ParticleTemplateStorage::GetResourceSet().GetOverride(2, 0x88), 0x89u);
}

// A template whose record ends early must leave no half-filled entry under its hash, while the
// load of the archive as a whole still reports true.
TEST_F(Tolva_Chunk_PFXTest, ACutTemplateIsRefusedAndLeavesNothing)
{
    Tolva_PFX_Effect_Template xEffect;
    xEffect.m_xSources.resize(2);
    ASSERT_TRUE(Load([&](Tolva_Chunk_Stream& rxOut) {
        // Written whole first, then patched: the four bytes below are 0x40 in little-endian order,
        // so the chunk claims 64 bytes, too few for an effect with two sources. The length is
        // passed explicitly because the text contains zero bytes.
        Tolva_Chunk_PFX_EffectTemp::Create(rxOut, 0x55, "cut", xEffect, 22);
        // The size word of the chunk is cut so the record ends early.
        rxOut.Write(4, "\x40\x00\x00\x00", 8 + 4);
        Tolva_Chunk_WorldEffects::Create(rxOut, 8, 1.0f);
    }));
    EXPECT_EQ(Tolva_PFX_EffectTemplateStorage::GetResourceSet().GetResource(0x55), nullptr);
}

// Fills fields across the four template kinds and compares them after loading. Floats are compared
// exactly, even 0.3f, since the same 32-bit value is written and read with no arithmetic in
// between. The source, effect and trail are written a second time at an older version under
// another hash, so any difference comes from the version alone.
TEST_F(Tolva_Chunk_PFXTest, NamedFieldsComeBackAndOldVersionsGetTheirDefaults)
{
    Tolva_PFX_Particle_Template xParticle = Particle("smoke.dds", 0x1u);
    xParticle.m_fSoftDepthFade = 0.3f;
    xParticle.m_uSoundEventHash = 0x5150u;
    xParticle.m_xPivot = Tolva_Vector_2(0.25f, -0.5f);
    xParticle.m_fFarCullDistance = 40.0f;
    // Two bits are set and one is removed by the load: 0x6 without 0x2 leaves 0x4.
    xParticle.m_uMeshFlags = 0x6u;
    xParticle.m_xTexture.m_bPingPong = xParticle.m_xTexture.m_bRandomStartFrame = true;
    xParticle.m_xTexture.m_fSpeedFloor = 0.25f;
    xParticle.m_xTexture.m_xFrames[1].m_fStart = 0.5f;
    Tolva_PFX_Source_Template xSource;
    xSource.m_fNoiseFrequency = 3.0f;
    xSource.m_iSpawnSourceIndex = 2;
    xSource.m_fWindFactor = 0.75f;
    xSource.m_fVolumeReferenceSize = 50.0f;
    Tolva_PFX_Effect_Template xEffect;
    xEffect.m_xSources.resize(1);
    xEffect.m_xSources[0].m_fStartDelay = 1.5f;
    xEffect.m_xSources[0].m_cTrailSourceIndex = -1;
    xEffect.m_fDuration = 4.0f;
    xEffect.m_fLightingDesaturation = 0.2f;
    xEffect.m_fLightNearFadeLength = 7.0f;
    Tolva_PFX_Trail_Template xTrail;
    // Minimum and maximum differ on purpose: at version 8 the maximum comes back as 3, which could
    // not be told from a real read if both were equal.
    xTrail.m_fMinimumLength = 3.0f;
    xTrail.m_fMaximumLength = 8.0f;
    xTrail.m_fFarFadeZeroDistance = 90.0f;
    ASSERT_TRUE(Load([&](Tolva_Chunk_Stream& rxOut) {
        Tolva_Chunk_PFX_ParticleTemp::Create(rxOut, 0x30, "p", xParticle, 30);
        Tolva_Chunk_PFX_SourceTemp::Create(rxOut, 0x31, "s", xSource, 14);
        Tolva_Chunk_PFX_SourceTemp::Create(rxOut, 0x32, "s13", xSource, 13);
        Tolva_Chunk_PFX_EffectTemp::Create(rxOut, 0x33, "e", xEffect, 22);
        Tolva_Chunk_PFX_EffectTemp::Create(rxOut, 0x34, "e21", xEffect, 21);
        Tolva_Chunk_PFX_TrailTemp::Create(rxOut, 0x35, "t", xTrail, 10);
        Tolva_Chunk_PFX_TrailTemp::Create(rxOut, 0x36, "t8", xTrail, 8);
    }));
    Tolva_PFX_Particle_Template const* pxParticle = Tolva_PFX_ParticleTemplateStorage::GetResourceSet().GetResource(0x30);
    ASSERT_NE(pxParticle, nullptr);
    EXPECT_EQ(pxParticle->m_fSoftDepthFade, 0.3f);
    EXPECT_EQ(pxParticle->m_uSoundEventHash, 0x5150u);
    EXPECT_EQ(pxParticle->m_xPivot.y, -0.5f);
    EXPECT_EQ(pxParticle->m_fFarCullDistance, 40.0f);
    EXPECT_EQ(pxParticle->m_uMeshFlags, 0x4u) << "the forward-queue bit is cleared on load";
    EXPECT_TRUE(pxParticle->m_xTexture.m_bPingPong && pxParticle->m_xTexture.m_bRandomStartFrame);
    // The two flags left unset must stay false; a reader one flag out of step would pass the check
    // above with the wrong flags or fail here.
    EXPECT_FALSE(pxParticle->m_xTexture.m_bLoop || pxParticle->m_xTexture.m_bCrossfade);
    EXPECT_EQ(pxParticle->m_xTexture.m_fSpeedFloor, 0.25f);
    EXPECT_EQ(pxParticle->m_xTexture.m_xFrames[1].m_fStart, 0.5f);
    auto& rxSources = Tolva_PFX_SourceTemplateStorage::GetResourceSet();
    ASSERT_NE(rxSources.GetResource(0x31), nullptr);
    EXPECT_EQ(rxSources.GetResource(0x31)->m_fNoiseFrequency, 3.0f);
    EXPECT_EQ(rxSources.GetResource(0x31)->m_iSpawnSourceIndex, 2);
    EXPECT_EQ(rxSources.GetResource(0x31)->m_fWindFactor, 0.75f);
    EXPECT_EQ(rxSources.GetResource(0x31)->m_fVolumeReferenceSize, 50.0f);
    ASSERT_NE(rxSources.GetResource(0x32), nullptr);
    EXPECT_EQ(rxSources.GetResource(0x32)->m_fVolumeReferenceSize, 1.0f) << "before version 14";
    auto& rxEffects = Tolva_PFX_EffectTemplateStorage::GetResourceSet();
    ASSERT_NE(rxEffects.GetResource(0x33), nullptr);
    EXPECT_EQ(rxEffects.GetResource(0x33)->m_xSources[0].m_fStartDelay, 1.5f);
    // Compared by sign, because -1 must stay negative: a byte of 0xFF taken as unsigned would come
    // back as 255.
    EXPECT_LT(rxEffects.GetResource(0x33)->m_xSources[0].m_cTrailSourceIndex, 0);
    EXPECT_EQ(rxEffects.GetResource(0x33)->m_fDuration, 4.0f);
    EXPECT_EQ(rxEffects.GetResource(0x33)->m_fLightingDesaturation, 0.2f);
    EXPECT_EQ(rxEffects.GetResource(0x33)->m_fLightNearFadeLength, 7.0f);
    ASSERT_NE(rxEffects.GetResource(0x34), nullptr);
    EXPECT_EQ(rxEffects.GetResource(0x34)->m_fLightNearFadeLength, 0.0f) << "before version 22";
    // The duration is still right at version 21, so leaving out the newer light field has not
    // shifted the rest of the record.
    EXPECT_EQ(rxEffects.GetResource(0x34)->m_fDuration, 4.0f);
    auto& rxTrails = Tolva_PFX_TrailTemplateStorage::GetResourceSet();
    ASSERT_NE(rxTrails.GetResource(0x35), nullptr);
    EXPECT_EQ(rxTrails.GetResource(0x35)->m_fMaximumLength, 8.0f);
    EXPECT_EQ(rxTrails.GetResource(0x35)->m_fFarFadeZeroDistance, 90.0f);
    ASSERT_NE(rxTrails.GetResource(0x36), nullptr);
    EXPECT_EQ(rxTrails.GetResource(0x36)->m_fMaximumLength, 3.0f) << "version 8 copies the minimum";
}

// -- sky ---------------------------------------------------------------------

class Tolva_Chunk_SkyTest : public Tolva_Chunk_PFXTest
{
protected:
    // A sky-box chunk with n names "t0".."t(n-1)" and a cloud word when asked.
    bool LoadSky(int iVersion, unsigned int uNames, bool bCloudWord, unsigned int uCloudWord)
    {
        // The sky box is written field by field so that old layouts can be produced. The caller
        // must pick a name count and cloud word that suit the version: the tests use 7 names
        // without the word for 3, 7 with it for 4, and 8 with it for 5 and 7.
        return Load([&](Tolva_Chunk_Stream& rxOut) {
            rxOut.WriteChunk_Start(static_cast<int>(Tolva_Chunk_SkyBox_Shader::kuID), iVersion, 0);
            rxOut << 1.0f << 2.0f << 3.0f << 0.25f;
            for (unsigned int u = 0; u < uNames; ++u)
                rxOut.WriteString(Tolva_String((std::string("t") + std::to_string(u)).c_str()));
            if (bCloudWord)
                rxOut << uCloudWord;
            // Version 7 carries one more word after the cloud word; without it the record would
            // end too soon.
            if (iVersion >= 7)
                rxOut << 0u;
            rxOut.WriteChunk_End();
        });
    }
};

// Loads four versions one after another over the same static sky, so a slot may still hold a name
// from the previous load. Names 2 and 3 are swapped for versions 3 and 5 and taken in order for
// version 7.
TEST_F(Tolva_Chunk_SkyTest, TextureCountsSwapsAndCloudsFollowTheVersion)
{
    Tolva_Skybox::SetDrawClouds(true);
    ASSERT_TRUE(LoadSky(3, 7, false, 0));
    EXPECT_STREQ(Tolva_Skybox::GetTexture(6), "t6");
    EXPECT_STREQ(Tolva_Skybox::GetTexture(7), "");
    EXPECT_STREQ(Tolva_Skybox::GetTexture(2), "t3") << "older versions store names 2 and 3 the other way round";
    float fR = 0.0f, fG = 0.0f, fB = 0.0f;
    Tolva_Skybox::GetColours(fR, fG, fB);
    // The three colours were written as 1, 2 and 3, so blue being 3 shows that they are read in
    // that order.
    EXPECT_EQ(fB, 3.0f);

    ASSERT_TRUE(LoadSky(4, 7, true, 0));
    // Slot 6 held t6 from the version 3 load, so the empty name shows that this load cleared it
    // and did not just leave it alone.
    EXPECT_STREQ(Tolva_Skybox::GetTexture(6), "");
    ASSERT_TRUE(LoadSky(5, 8, true, 1));
    EXPECT_STREQ(Tolva_Skybox::GetTexture(3), "t2");
    EXPECT_STREQ(Tolva_Skybox::GetTexture(7), "t7");

    // Set to 1 first, because the version 7 record has no object colours: reading 255 afterwards
    // proves that the load puts in the default.
    Tolva_Skybox::SetObjectColours(1.0f, 1.0f, 1.0f);
    ASSERT_TRUE(LoadSky(7, 8, true, 1));
    Tolva_Skybox::GetObjectColours(fR, fG, fB);
    EXPECT_EQ(fR, 255.0f);
    EXPECT_STREQ(Tolva_Skybox::GetTexture(2), "t2");
}

// The sky and cubemap chunks are written from static state, not from an argument. So the state is
// set, the archive built, the state wiped, and the archive loaded; without the wipe the checks
// would pass even if nothing were read.
TEST_F(Tolva_Chunk_SkyTest, TheNewestSkyRoundTripsAndAnUnknownWorldEffectChangesNothing)
{
    Tolva_Skybox::SetColours(0.5f, 0.25f, 0.125f);
    for (unsigned int u = 0; u < Tolva_Skybox::kuNumTextures; ++u)
        Tolva_Skybox::SetTexture((std::string("sky") + std::to_string(u)).c_str(), u);
    Tolva_Skybox::SetDrawClouds(true);
    Tolva_Skybox::SetMirrorBelowHorizon(true);
    Tolva_Skybox::ShaderSettings xShader = Tolva_Skybox::GetShaderSettings();
    xShader.m_afSunDir2[1] = -1.0f;
    xShader.m_bDisable2Sun = true;
    Tolva_Skybox::SetShaderSettings(xShader);
    std::vector<unsigned char> axBytes = Tolva_TestArchive::Build([](Tolva_Chunk_Stream& rxOut) {
        Tolva_Chunk_SkyBox_Shader::Create(rxOut, 13);
        Tolva_Chunk_WorldEffects::Create(rxOut, 0xABC, 0.75f);
        // A world effect of version 2 placed after the accepted one. If it were read, its 0xDEF
        // and 1.0 would replace 0xABC and 0.75, as the later chunk would have the last word.
        rxOut.WriteChunk_Start(static_cast<int>(Tolva_Chunk_WorldEffects::kuID), 2, 0);
        rxOut << 0xDEFu << 1.0f;
        rxOut.WriteChunk_End();
    });
    for (unsigned int u = 0; u < Tolva_Skybox::kuNumTextures; ++u)
        Tolva_Skybox::SetTexture("", u);
    // Puts the changed settings back to other values, so that -1 and true can only return from the
    // file.
    xShader.m_afSunDir2[1] = 0.0f;
    xShader.m_bDisable2Sun = false;
    Tolva_Skybox::SetShaderSettings(xShader);
    Tolva_Skybox::SetMirrorBelowHorizon(false);
    m_xRoots.WriteBundleFile("sky.tlx", axBytes);
    ASSERT_TRUE(Tolva_ChunkLoading_System::LoadTolvaFile("sky.tlx"));
    EXPECT_STREQ(Tolva_Skybox::GetTexture(3), "sky3");
    EXPECT_STREQ(Tolva_Skybox::GetTexture(7), "sky7");
    EXPECT_TRUE(Tolva_Skybox::GetMirrorBelowHorizon());
    EXPECT_EQ(Tolva_Skybox::GetShaderSettings().m_afSunDir2[1], -1.0f);
    EXPECT_TRUE(Tolva_Skybox::GetShaderSettings().m_bDisable2Sun);
    EXPECT_EQ(Tolva_EffectVolume_System::s_uWorldFSFX, 0xABCu);
    EXPECT_EQ(Tolva_EffectVolume_System::s_fWorldFSFXIntensity, 0.75f);
}
// A version-13 sky box whose chunk ends inside its shader settings changes
// none of them, nor its textures: the record is applied only once it has
// read whole.
TEST_F(Tolva_Chunk_SkyTest, ARecordCutShortInItsShaderSettingsKeepsThem)
{
    // The two marked settings sit apart in the record. The damaged chunks write 0.75 over the haze
    // colour and 9 further on, so a reader that stored fields as it went would be seen.
    Tolva_Skybox::ShaderSettings xBefore = Tolva_Skybox::GetShaderSettings();
    xBefore.m_afHazeColour1[0] = 0.25f;
    xBefore.m_fSunStrength2 = 4.0f;
    // 0: the chunk ends after the sky box colour; 1: inside the haze colours;
    // 2: after the haze strengths, before the sun's directions.
    for (unsigned int uCase = 0; uCase < 3; ++uCase)
    {
        // Set again for each case, so a change let through by one case cannot affect the result of
        // the next.
        Tolva_Skybox::SetShaderSettings(xBefore);
        Tolva_Skybox::SetTexture("kept", 0);
        // The damaged chunk is refused; whether the archive counts as loaded
        // is the loader's business.
        static_cast<void>(Load([&](Tolva_Chunk_Stream& rxOut) {
            rxOut.WriteChunk_Start(static_cast<int>(Tolva_Chunk_SkyBox_Shader::kuID), 13, 0);
            rxOut << 1.0f << 2.0f << 3.0f << 0.25f;
            for (unsigned int u = 0; u < 8; ++u)
                rxOut.WriteString(Tolva_String("cut"));
            rxOut << 0u << 255.0f << 255.0f << 255.0f;
            rxOut.WriteString(Tolva_String(""));
            rxOut << 0.5f << 0.5f << 0.5f; // the sky box colour
            if (uCase >= 1)
                rxOut << 0.75f << 0.75f; // part of the first haze colour
            // The cases build on each other: case 2 has also written the two values above, and the
            // first 0.75 here completes that three-part colour.
            if (uCase >= 2)
            {
                rxOut << 0.75f << 0.5f << 0.5f << 0.5f;
                rxOut << false << false << false << false;
                rxOut << 1.0f << 1.0f << 1.0f << 1.0f << 1.0f << 1.0f << false << false;
                rxOut << 9.0f << 9.0f << 9.0f << 9.0f;
            }
            // The chunk is closed in the normal way, so the archive itself is well formed and it
            // is just the record inside that is too short.
            rxOut.WriteChunk_End();
        }));
        EXPECT_EQ(Tolva_Skybox::GetShaderSettings().m_afHazeColour1[0], 0.25f) << uCase;
        EXPECT_EQ(Tolva_Skybox::GetShaderSettings().m_fSunStrength2, 4.0f) << uCase;
        EXPECT_STREQ(Tolva_Skybox::GetTexture(0), "kept") << uCase;
    }
}
TEST_F(Tolva_Chunk_SkyTest, CubemapVolumesRoundTripAndOtherVersionsAreSkipped)
{
    Tolva_PBRCubemapVolume_System::s_xVolumes.resize(2);
    Tolva_PBRCubemapVolume_System::s_xVolumes[1].m_afSphere[3] = 9.0f;
    Tolva_PBRCubemapVolume_System::s_uWidth = 128;
    Tolva_PBRCubemapVolume_System::s_uNumMips = 8;
    std::vector<unsigned char> axBytes = Tolva_TestArchive::Build([](Tolva_Chunk_Stream& rxOut) {
        Tolva_Chunk_PBRCubemapVolumes::Create(rxOut);
        // A chunk of version 3 after the good one; the two volumes must still be there once both
        // have been passed.
        rxOut.WriteChunk_Start(static_cast<int>(Tolva_Chunk_PBRCubemapVolumes::kuID), 3, 0);
        rxOut << 0u;
        rxOut.WriteChunk_End();
    });
    // Empties the volumes and changes the width, so that two volumes and a width of 128 must come
    // from the file.
    Tolva_PBRCubemapVolume_System::Shutdown();
    Tolva_PBRCubemapVolume_System::s_uWidth = 256;
    m_xRoots.WriteBundleFile("pbr.tlx", axBytes);
    ASSERT_TRUE(Tolva_ChunkLoading_System::LoadTolvaFile("pbr.tlx"));
    ASSERT_EQ(Tolva_PBRCubemapVolume_System::s_xVolumes.size(), 2u);
    EXPECT_EQ(Tolva_PBRCubemapVolume_System::s_xVolumes[1].m_afSphere[3], 9.0f);
    // The test never assigns this element, so it checks a value that volumes have without being
    // told.
    EXPECT_EQ(Tolva_PBRCubemapVolume_System::s_xVolumes[0].m_afInverseBox[15], 1.0f);
    EXPECT_EQ(Tolva_PBRCubemapVolume_System::s_uWidth, 128u);
    EXPECT_EQ(Tolva_PBRCubemapVolume_System::s_uNumMips, 8u);
    // The fixture's TearDown does not cover this system, so the test empties it itself.
    Tolva_PBRCubemapVolume_System::Shutdown();
}
} // namespace tolva_chunk_pfx_test
