/*
 * Checks the loading of audio chunks: architecture volumes and their mission settings, HRTF
 * presets, automation presets and DSP chains. Most data is placed in the audio systems' static
 * stores or in local objects, written with the chunk writers, cleared where needed, and loaded
 * back through the same loader for comparison. Chunks of other versions or with damaged contents
 * are written by hand or patched from good bytes. The chunk kinds differ in what survives an
 * error: a bad architecture or automation chunk changes nothing, whereas a DSP chunk keeps the
 * chains read before the bad one.
 */
#include "Tolva/Independent/ChunkSystem/Tolva_ChunkLoading_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Audio.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/ChunkSystem/Tolva_WorldChunk_Systems.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_Volume_Cuboid.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_Volume_Cylinder.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_Volume_Sphere.h"
#include "Tolva/Independent/Sound/Tolva_Audio_Architecture.h"
#include "Tolva/Independent/Sound/Tolva_Audio_HRTF.h"
#include "Tolva/Independent/Sound/Tolva_Audio_PSA_System.h"
#include "Tolva/Independent/Sound/Tolva_Audio_System.h"
#include "Tolva/Independent/Sound/Tolva_Audio_DSPChain.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"

#include "Tests/Tolva/Independent/ChunkSystem/Tolva_TestArchive.h"
#include "Tests/Tolva/Independent/FileAccess/Tolva_TestContentRoots.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace tolva_chunk_audio_test
{
// The world chunk systems are started and stopped around each test, which lets the tests fill the
// static audio stores freely.
class Tolva_Chunk_AudioTest : public ::testing::Test
{
protected:
    void SetUp() override { Tolva_WorldChunk_Systems::Initialise(); }
    void TearDown() override { Tolva_WorldChunk_Systems::Shutdown(); }
    // Returns the loader's result for the whole file. Refused chunks still give true, so each test
    // has to check the stores as well.
    bool Load(std::function<void(Tolva_Chunk_Stream&)> const& fnWrite)
    {
        m_xRoots.WriteBundleFile("audio.tlx", Tolva_TestArchive::Build(fnWrite));
        return Tolva_ChunkLoading_System::LoadTolvaFile("audio.tlx");
    }
    // Loads chunks already written to a memory stream. Only the GetPosition bytes written are
    // copied, not the full capacity the stream was created with.
    bool LoadBytes(Tolva_Chunk_Memory_Stream const& rxChunks)
    {
        return Load([&](Tolva_Chunk_Stream& rxOut) { rxOut.Write(rxChunks.GetPosition(), rxChunks.GetBuffer()); });
    }

    // Two volumes (a sphere, and a box and a cylinder), a default volume and
    // one relationship between the two.
    static void PlaceArchitecture()
    {
        // Starts from an empty architecture so that the function can be called again before each
        // case.
        Tolva_Audio_Architecture::Reset();
        auto* pxCourtyard = new Tolva_Audio_ArchitectureVolume;
        pxCourtyard->m_uVolumeHash = 0xC0u;
        pxCourtyard->m_fPriority = 5.0f;
        pxCourtyard->m_bHasBackgroundSound = true;
        pxCourtyard->m_uBackgroundWaveHash = 0xAAu;
        // The fade time, HDR flag and occlusion value are chosen to differ from what a volume has
        // when a chunk lacks them (2.0, true and 0.5), so a check can tell a value that was read
        // from one left at its default.
        pxCourtyard->m_fBackgroundFadeTime = 4.0f;
        pxCourtyard->m_bBackgroundHDRContribution = false;
        pxCourtyard->m_bOverridesOcclusion = true;
        pxCourtyard->m_fOcclusionValue = 0.25f;
        auto* pxSphere = new Tolva_Volume_Sphere;
        // The centre at x = 10 and the radius of 2 give the coarse box a maximum x of 12, which
        // the load test expects.
        pxSphere->m_xCentre = Tolva_Vector_3(10.0f, 0.0f, 0.0f);
        pxSphere->m_fRadius = 2.0f;
        pxCourtyard->m_xGeometry.AddVolume(pxSphere);
        pxCourtyard->m_xGeometry.m_axDescriptors[0].m_iKind = 1;
        pxCourtyard->m_xGeometry.m_axDescriptors[0].m_bExclude = true;
        pxCourtyard->m_xGeometry.m_aiCalculationOrder[0] = 3;
        auto* pxHall = new Tolva_Audio_ArchitectureVolume;
        pxHall->m_uVolumeHash = 0xD0u;
        // The box reaches z = 3 and the cylinder below reaches y = -4, so the hall's coarse box is
        // only right if both shapes were read and merged.
        pxHall->m_xGeometry.AddVolume(new Tolva_Volume_Cuboid(Tolva_Bounding_Box(0.0f, 1.0f, 0.0f, 2.0f, 0.0f, 3.0f), Tolva_Quat()));
        auto* pxCylinder = new Tolva_Volume_Cylinder;
        pxCylinder->m_fHeight = 4.0f;
        pxHall->m_xGeometry.AddVolume(pxCylinder);
        // The tests address the volumes by position: index 0 is the courtyard and index 1 is the
        // hall.
        Tolva_Audio_Architecture::s_xVolumes = {pxCourtyard, pxHall};
        Tolva_Audio_Architecture::s_xDefaultVolume.m_uVolumeHash = 0xDEu;
        Tolva_Audio_Architecture::s_xDefaultVolume.m_fPriority = 1.0f;
        auto* pxRelationship = new Tolva_Audio_ArchitectureVolume_Relationship;
        // Only the hashes are set here. The pointers to the two volumes are filled in by the load,
        // which matches these hashes against the volumes it has read.
        pxRelationship->m_uVolumeAHash = 0xC0u;
        pxRelationship->m_uVolumeBHash = 0xD0u;
        pxRelationship->m_fOcclusionValue = 0.6f;
        Tolva_Audio_Architecture::s_xVolumeRelationships = {pxRelationship};
    }

    Tolva_TestContentRoots m_xRoots;
};

TEST_F(Tolva_Chunk_AudioTest, ArchitectureReadsWhatItsVersionCarries)
{
    // Each row tells which groups of fields a version carries. The default volume arrives with
    // version 2, relationships and volume hashes with 3, the fade time is present at 5, and
    // occlusion with the HDR flag at 7. Relationships and hashes go together because a
    // relationship names its volumes by hash.
    struct Case
    {
        int iVersion;
        bool bDefault;
        bool bRelationships;
        bool bFadeTime;
        bool bOcclusion;
        bool bHashes;
    } const axCases[] = {
        {1, false, false, false, false, false}, {2, true, false, false, false, false}, {3, true, true, false, false, true},
        {5, true, true, true, false, true},     {7, true, true, true, true, true},
    };
    for (Case const& rxCase : axCases)
    {
        // Adds the version to any failure message, since all rows share the same checks.
        SCOPED_TRACE(rxCase.iVersion);
        PlaceArchitecture();
        Tolva_Chunk_Memory_Stream xOut(8192u);
        Tolva_Chunk_AudioArchitecture::Create(xOut, rxCase.iVersion);
        // Clears what was just written out, so the checks below can only see volumes that came
        // from the chunk.
        Tolva_Audio_Architecture::Reset();
        ASSERT_TRUE(LoadBytes(xOut));
        ASSERT_EQ(Tolva_Audio_Architecture::s_xVolumes.size(), 2u);
        Tolva_Audio_ArchitectureVolume const& rxCourtyard = *Tolva_Audio_Architecture::s_xVolumes[0];
        EXPECT_EQ(rxCourtyard.m_fPriority, 5.0f);
        EXPECT_EQ(rxCourtyard.m_uBackgroundWaveHash, 0xAAu);
        // A field the version does not carry must hold its default. A version 1 chunk therefore
        // yields hash 0, fade time 2.0, HDR contribution true and occlusion 0.5, although the
        // courtyard was written from other values.
        EXPECT_EQ(rxCourtyard.m_uVolumeHash, rxCase.bHashes ? 0xC0u : 0u);
        EXPECT_EQ(rxCourtyard.m_fBackgroundFadeTime, rxCase.bFadeTime ? 4.0f : 2.0f);
        EXPECT_EQ(rxCourtyard.m_bBackgroundHDRContribution, !rxCase.bOcclusion);
        EXPECT_EQ(rxCourtyard.m_fOcclusionValue, rxCase.bOcclusion ? 0.25f : 0.5f);
        EXPECT_EQ(rxCourtyard.m_xGeometry.GetNumVolumes(), 1u);
        EXPECT_EQ(rxCourtyard.m_xGeometry.m_axDescriptors[0].m_iKind, 1);
        EXPECT_TRUE(rxCourtyard.m_xGeometry.m_axDescriptors[0].m_bExclude);
        EXPECT_EQ(rxCourtyard.m_xGeometry.m_aiCalculationOrder[0], 3);
        // The box follows from the sphere: 10 + 2 = 12.
        EXPECT_EQ(rxCourtyard.m_xGeometry.m_xCoarseBox.maxX, 12.0f);
        Tolva_Audio_ArchitectureGeometry const& rxHall = Tolva_Audio_Architecture::s_xVolumes[1]->m_xGeometry;
        ASSERT_EQ(rxHall.GetNumVolumes(), 2u);
        EXPECT_EQ(rxHall.GetVolume(1)->GetClassification(), static_cast<unsigned int>(Tolva_Volume::CLASSIFICATION_CYLINDER));
        EXPECT_EQ(rxHall.m_xCoarseBox.maxZ, 3.0f);
        EXPECT_EQ(rxHall.m_xCoarseBox.minY, -4.0f);
        // Versions without a default volume leave its priority at 100, not at the 1.0 that was
        // placed before the reset.
        EXPECT_EQ(Tolva_Audio_Architecture::s_xDefaultVolume.m_fPriority, rxCase.bDefault ? 1.0f : 100.0f);
        ASSERT_EQ(Tolva_Audio_Architecture::s_xVolumeRelationships.size(), rxCase.bRelationships ? 1u : 0u);
        if (rxCase.bRelationships)
        {
            Tolva_Audio_ArchitectureVolume_Relationship const& rxLink = *Tolva_Audio_Architecture::s_xVolumeRelationships[0];
            // The hashes 0xC0 and 0xD0 have been resolved to the newly loaded volumes, so the
            // pointers must equal the list's own entries.
            EXPECT_EQ(rxLink.m_pxVolumeA, Tolva_Audio_Architecture::s_xVolumes[0]);
            EXPECT_EQ(rxLink.m_pxVolumeB, Tolva_Audio_Architecture::s_xVolumes[1]);
            EXPECT_EQ(rxLink.m_fOcclusionValue, 0.6f);
        }
    }
}

// Damaged or newer architecture chunks leave the loaded volumes.
TEST_F(Tolva_Chunk_AudioTest, DamagedArchitectureChangesNothing)
{
    PlaceArchitecture();
    Tolva_Chunk_Memory_Stream xGood(8192u);
    Tolva_Chunk_AudioArchitecture::Create(xGood, 7);
    unsigned int const uGoodSize = xGood.GetPosition();
    // Copies the good chunk and overwrites one 32-bit word at a byte offset from its start, header
    // included. Each bad chunk thus differs from a loadable one in a single word.
    auto Patched = [&](unsigned int uOffset, unsigned int uWord) {
        auto pxOut = std::make_unique<Tolva_Chunk_Memory_Stream>(8192u);
        pxOut->Write(uGoodSize, xGood.GetBuffer());
        pxOut->Write(4, &uWord, uOffset);
        return pxOut;
    };
    // The offsets depend on the layout of version 7. The volume count is at 16, so the first
    // volume starts at 20 and its geometry 38 bytes later. The last 16 bytes are the relationship
    // count followed by one relationship of two hashes and a float, 4 + 12. Changing
    // PlaceArchitecture or the chunk format means working these out again.
    std::unique_ptr<Tolva_Chunk_Memory_Stream> const axBad[] = {
        Patched(8, 8u),                  // version 8
        Patched(16, 0x10000000u),        // volume count past the chunk
        Patched(16, 3u),                 // one volume more than stored
        Patched(20 + 38, 7u),            // the first geometry at version 7
        Patched(uGoodSize - 16, 5000u),  // relationship count past the chunk
    };
    // The architecture is placed anew for each case, so a case does not depend on what the
    // previous one left.
    for (auto const& pxBad : axBad)
    {
        PlaceArchitecture();
        ASSERT_TRUE(LoadBytes(*pxBad));
        ASSERT_EQ(Tolva_Audio_Architecture::s_xVolumes.size(), 2u);
        EXPECT_EQ(Tolva_Audio_Architecture::s_xVolumeRelationships.size(), 1u);
        EXPECT_EQ(Tolva_Audio_Architecture::s_xDefaultVolume.m_uVolumeHash, 0xDEu);
    }
}

// Mission entries: the default volume's hash reaches the default volume, an
// unknown hash is consumed without effect; version 1 has no HDR flag.
TEST_F(Tolva_Chunk_AudioTest, MissionSettingsReachTheirVolumes)
{
    for (int iVersion : {1, 2})
    {
        SCOPED_TRACE(iVersion);
        PlaceArchitecture();
        ASSERT_TRUE(Load([&](Tolva_Chunk_Stream& rxOut) {
            rxOut.WriteChunk_Start(static_cast<int>(Tolva_Chunk_AudioArchitectureMission::kuID), iVersion, 0);
            // The count covers only the entries after the first, which is for the default volume.
            // A count of 2 is therefore followed by three entries, and the check on 0xD0 below
            // shows that the third is read.
            rxOut << 2u;
            unsigned int const auHashes[3] = {0xDEu, 0x55u, 0xD0u};
            for (unsigned int u = 0; u < 3; ++u)
            {
                // The wave hashes become 0x100, 0x101 and 0x102, so each volume shows which entry
                // reached it.
                rxOut << auHashes[u] << (0x100u + u) << 7u << 0.5f << 3.0f << true << true;
                if (iVersion >= 2)
                    rxOut << true;
            }
            rxOut.WriteChunk_End();
        }));
        Tolva_Audio_ArchitectureVolume const& rxDefault = Tolva_Audio_Architecture::s_xDefaultVolume;
        EXPECT_EQ(rxDefault.m_uMissionBackgroundWaveHash, 0x100u);
        EXPECT_TRUE(rxDefault.m_bHasMissionBackgroundSound);
        // With version 1 the flag is not in the data and stays false.
        EXPECT_EQ(rxDefault.m_bMissionBackgroundHDRContribution, iVersion >= 2);
        Tolva_Audio_ArchitectureVolume const& rxHall = *Tolva_Audio_Architecture::s_xVolumes[1];
        EXPECT_EQ(rxHall.m_uMissionBackgroundWaveHash, 0x102u);
        EXPECT_EQ(rxHall.m_fMissionBackgroundFadeTime, 3.0f);
        // No entry names 0xC0, so the courtyard keeps 0. The entry for 0x55 matches no volume and
        // its 0x101 appears nowhere, yet its bytes have to be consumed for the entry after it to
        // be read correctly.
        EXPECT_EQ(Tolva_Audio_Architecture::s_xVolumes[0]->m_uMissionBackgroundWaveHash, 0u);
    }
    // Cut short: nothing applied.
    PlaceArchitecture();
    ASSERT_TRUE(Load([](Tolva_Chunk_Stream& rxOut) {
        rxOut.WriteChunk_Start(static_cast<int>(Tolva_Chunk_AudioArchitectureMission::kuID), 2, 0);
        // A complete default entry, then a second entry that ends after its hash. The default
        // volume must stay unchanged even though its own data was whole, so settings may only be
        // applied once the entire chunk has been read.
        rxOut << 1u << 0xDEu << 0x100u << 7u << 0.5f << 3.0f << true << true << true << 0xD0u;
        rxOut.WriteChunk_End();
    }));
    EXPECT_EQ(Tolva_Audio_Architecture::s_xDefaultVolume.m_uMissionBackgroundWaveHash, 0u);
}

TEST_F(Tolva_Chunk_AudioTest, HRTFPresetsReplaceTheCollection)
{
    // Kept on the heap because a single preset contains 8192 floats of impulse response, 32768
    // bytes.
    auto xPresets = std::make_unique<Tolva_Audio_HRTF_Preset[]>(2);
    for (unsigned int u = 0; u < 2; ++u)
    {
        Tolva_Audio_HRTF_Preset& rx = xPresets[u];
        rx = Tolva_Audio_HRTF_Preset{};
        rx.m_xName.m_uStringHash = 0x40u + u;
        // Values are placed in the last element of each table, so a table that is read too short
        // or shifted shows up.
        rx.m_afImpulseResponses[8191] = 2.0f + static_cast<float>(u);
        rx.m_afAzimuths[31] = 3.0f;
        // 32 fills the azimuth table completely and must be accepted; 33 is refused further down.
        rx.m_uNumAzimuths = 32;
        rx.m_uNumCoefficients = 128;
        rx.m_fGlobalWetDryLevel = 0.5f;
    }
    ASSERT_TRUE(Load([&](Tolva_Chunk_Stream& rxOut) { Tolva_Chunk_HRTF::Create(rxOut, xPresets.get(), 2); }));
    std::vector<Tolva_Audio_HRTF_Preset> const& rxLoaded = Tolva_Audio_HRTF::GetPresetCollection();
    ASSERT_EQ(rxLoaded.size(), 2u);
    EXPECT_EQ(rxLoaded[1].m_xName.m_uStringHash, 0x41u);
    EXPECT_EQ(rxLoaded[1].m_afImpulseResponses[8191], 3.0f);
    EXPECT_EQ(rxLoaded[0].m_afAzimuths[31], 3.0f);
    EXPECT_EQ(rxLoaded[0].m_fGlobalWetDryLevel, 0.5f);

    // More azimuths than the table holds: refused, the presets stay.
    xPresets[0].m_uNumAzimuths = 33;
    ASSERT_TRUE(Load([&](Tolva_Chunk_Stream& rxOut) { Tolva_Chunk_HRTF::Create(rxOut, xPresets.get(), 1); }));
    EXPECT_EQ(Tolva_Audio_HRTF::GetNumPresets(), 2);
    // Version 1 has no wet/dry level: 1.0.
    ASSERT_TRUE(Load([&](Tolva_Chunk_Stream& rxOut) {
        rxOut.WriteChunk_Start(static_cast<int>(Tolva_Chunk_HRTF::kuID), 1, 0);
        rxOut << 1u << 1u << 2u;
        // Stands in for the two tables: 8192 impulse response floats are 32768 bytes, and 32
        // azimuths are 128.
        rxOut.WritePadding(32768 + 128, 0);
        // The 16 is the number of coefficients checked at the end, which proves that the fields
        // after the tables are read from the right place.
        rxOut << 4 << 0 << 16;
        rxOut.WriteString(Tolva_String("near"));
        rxOut.WriteChunk_End();
    }));
    ASSERT_EQ(Tolva_Audio_HRTF::GetNumPresets(), 1);
    EXPECT_EQ(Tolva_Audio_HRTF::GetPresetCollection()[0].m_fGlobalWetDryLevel, 1.0f);
    EXPECT_EQ(Tolva_Audio_HRTF::GetPresetCollection()[0].m_uNumCoefficients, 16u);
}
// Presets with events and variables load; a second preset of a hash keeps
// the first; damaged presets add nothing.
TEST_F(Tolva_Chunk_AudioTest, AutomationPresetsKeepTheFirstOfAHash)
{
    // Builds a preset with one channel, one sound event and one pitch variable. Presets differ
    // only in amplitude, which later tells which of two with the same hash was kept.
    auto Preset = [](float fAmplitude) {
        auto pxPreset = std::make_unique<Tolva_Audio_PSA_Preset>();
        pxPreset->m_fAmplitude = fAmplitude;
        pxPreset->m_apxChannels[0] = std::make_unique<Tolva_Audio_PSA_ChannelPreset>();
        auto pxEvent = std::make_unique<Tolva_Audio_PSA_EventPreset_SoundEvent>();
        pxEvent->m_uSoundEventHash = 0xE1u;
        pxEvent->m_iRangeFilter = 2;
        pxEvent->m_fReplayDelay = 0.25f;
        pxPreset->m_apxChannels[0]->m_apxEventPresets[0] = std::move(pxEvent);
        // Variables are created from the hash of their class name, in the same way as the kind is
        // found again from a chunk.
        pxPreset->m_apxChannels[0]->m_apxVariables[0] = Tolva_Audio_PSA_Variable::Create(Tolva_GetHashID("Tolva_Audio_PSA_Variable_Pitch"));
        pxPreset->m_apxChannels[0]->m_apxVariables[0]->m_xCurve.AddControlPoint(0.0f, 0.5f);
        pxPreset->m_apxChannels[0]->m_apxVariables[0]->m_xCurve.AddControlPoint(1.0f, 1.5f);
        return pxPreset;
    };
    Tolva_Audio_PSA_System::s_xPSAPresets.emplace(0x10u, Preset(0.5f));
    Tolva_Chunk_Memory_Stream xFirst(4096u);
    Tolva_Chunk_AudioAutomation::Create(xFirst);
    // The writer saves the whole store, so the preset is replaced under the same hash before the
    // second chunk is written. The first chunk carries 0.5 and the second 0.9.
    Tolva_Audio_PSA_System::s_xPSAPresets[0x10u] = Preset(0.9f);
    Tolva_Chunk_Memory_Stream xSecond(4096u);
    Tolva_Chunk_AudioAutomation::Create(xSecond);
    // Empties the store, so that the preset found afterwards can only come from one of the two
    // chunks.
    Tolva_Audio_PSA_System::Shutdown();
    ASSERT_TRUE(Load([&](Tolva_Chunk_Stream& rxOut) {
        rxOut.Write(xFirst.GetPosition(), xFirst.GetBuffer());
        rxOut.Write(xSecond.GetPosition(), xSecond.GetBuffer());
    }));
    Tolva_Audio_PSA_Preset const* pxLoaded = Tolva_Audio_PSA_System::FindPreset(0x10u);
    ASSERT_NE(pxLoaded, nullptr);
    EXPECT_EQ(pxLoaded->m_fAmplitude, 0.5f);
    ASSERT_EQ(pxLoaded->GetNumChannelPresets(), 1u);
    Tolva_Audio_PSA_ChannelPreset const& rxChannel = *pxLoaded->m_apxChannels[0];
    EXPECT_EQ(rxChannel.m_apxEventPresets[0]->m_uSoundEventHash, 0xE1u);
    EXPECT_EQ(rxChannel.m_apxEventPresets[0]->m_iRangeFilter, 2);
    EXPECT_EQ(rxChannel.m_apxEventPresets[0]->m_fReplayDelay, 0.25f);
    EXPECT_EQ(rxChannel.m_apxVariables[0]->m_eKind, Tolva_Audio_PSA_Variable::KIND_PITCH);
    // Halfway between the control points (0, 0.5) and (1, 1.5) the curve gives 1.0, so both points
    // survived the round trip.
    EXPECT_EQ(rxChannel.m_apxVariables[0]->m_xCurve.Evaluate(0.5f), 1.0f);

    // Wraps a body in an automation chunk and returns the writer for later use. The inner lambda
    // captures by copy because the version and the body passed in are gone by the time the loop
    // calls it.
    auto Chunk = [](int iVersion, std::function<void(Tolva_Chunk_Stream&)> const& fnBody) {
        return [=](Tolva_Chunk_Stream& rxOut) {
            rxOut.WriteChunk_Start(static_cast<int>(Tolva_Chunk_AudioAutomation::kuID), iVersion, 0);
            fnBody(rxOut);
            rxOut.WriteChunk_End();
        };
    };
    std::function<void(Tolva_Chunk_Stream&)> const axBad[] = {
        Chunk(2, [](Tolva_Chunk_Stream& o) { o << 1u << 0x20u << 3u << 1.0f << 0u; }),            // a newer chunk
        Chunk(1, [](Tolva_Chunk_Stream& o) { o << 1u << 0x20u << 3u << 1.0f << 9u; }),            // nine channels
        Chunk(1, [](Tolva_Chunk_Stream& o) { o << 1u << 0x20u << 3u << 1.0f << 1u << 1u << 1u << 0x1234u; }), // unknown class
        Chunk(1, [](Tolva_Chunk_Stream& o) { o << 2u << 0x20u << 3u << 1.0f << 0u << 0u << 0u << 0x21u; }),  // cut short
    };
    for (auto const& fnBad : axBad)
    {
        // The one preset counted is 0x10 from the load above. In the last case 0x20 is complete
        // and only 0x21 is cut, and still nothing is added, so presets must be held back until the
        // whole chunk has been read.
        ASSERT_TRUE(Load(fnBad));
        EXPECT_EQ(Tolva_Audio_PSA_System::s_xPSAPresets.size(), 1u);
    }
}

// Effect records by type and version, chains by name, and a chunk that meets
// an unknown effect type keeping the chains before it.
TEST_F(Tolva_Chunk_AudioTest, DSPChainsAndEffectRecords)
{
    Tolva_Audio_DSPChain axChains[2];
    // Puts one effect of every type in the chain, with the type as its index. Slot 1 gets 10 plus
    // the type, so each effect carries a value of its own and a mix-up in order or size is
    // noticed.
    for (unsigned int uType = 0; uType < DSP_NUM_TYPES; ++uType)
    {
        std::unique_ptr<Tolva_DSP_Params> pxEffect = Tolva_DSP_Params::CreateEffect(uType);
        pxEffect->SetFloat(1, 10.0f + static_cast<float>(uType));
        axChains[0].m_xEffects.push_back(std::move(pxEffect));
    }
    axChains[1].m_xEffects.push_back(Tolva_DSP_Params::CreateEffect(DSP_REVERB));
    char const* const aszNames[2] = {"master", "cave"};
    ASSERT_TRUE(Load([&](Tolva_Chunk_Stream& rxOut) {
        Tolva_Chunk_DSP::Create(rxOut, aszNames, axChains, 2);
        rxOut.WriteChunk_Start(static_cast<int>(Tolva_Chunk_DSP::kuID), 1, 0); // a good chain, then an unknown type
        rxOut << 2u;
        rxOut.WriteString(Tolva_String("hall"));
        // A chain with no effects is valid and must be found afterwards.
        rxOut << 0u;
        rxOut.WriteString(Tolva_String("broken"));
        // The chain announces one effect of type 11, for which no effect can be created. Its size
        // is then unknown, so "broken" is dropped while "hall" before it stays.
        rxOut << 1u << 11u << 0u;
        rxOut.WriteChunk_End();
        rxOut.WriteChunk_Start(static_cast<int>(Tolva_Chunk_DSP::kuID), 2, 0); // declined
        rxOut << 1u;
        rxOut.WriteString(Tolva_String("late"));
        rxOut << 0u;
        rxOut.WriteChunk_End();
    }));
    Tolva_Audio_DSPChain const* pxMaster = Tolva_Audio_System::FindDSPChain(Tolva_GetHashID("master"));
    ASSERT_NE(pxMaster, nullptr);
    // The sizes are compared first because the loop below indexes the effects by type.
    ASSERT_EQ(pxMaster->m_xEffects.size(), static_cast<size_t>(DSP_NUM_TYPES));
    for (unsigned int uType = 0; uType < DSP_NUM_TYPES; ++uType)
    {
        SCOPED_TRACE(uType);
        EXPECT_EQ(pxMaster->m_xEffects[uType]->GetType(), static_cast<Tolva_Audio_DSPType>(uType));
        EXPECT_EQ(pxMaster->m_xEffects[uType]->GetFloat(1), 10.0f + static_cast<float>(uType));
    }
    EXPECT_NE(Tolva_Audio_System::FindDSPChain(Tolva_GetHashID("cave")), nullptr);
    EXPECT_NE(Tolva_Audio_System::FindDSPChain(Tolva_GetHashID("hall")), nullptr);
    EXPECT_EQ(Tolva_Audio_System::FindDSPChain(Tolva_GetHashID("broken")), nullptr);
    EXPECT_EQ(Tolva_Audio_System::FindDSPChain(Tolva_GetHashID("late")), nullptr);

    // Older records.
    struct Case
    {
        unsigned int uType;
        // Writes the record from its version word onwards. The type is not part of these bytes; it
        // is given to CreateEffect separately.
        std::function<void(Tolva_Chunk_Stream&)> fnWrite;
        // The slot is an index for GetFloat and need not follow the order in the record. The
        // limiter record stores 1, 4, 2, 3 and its slot 3 must read 4.0, the second float stored.
        unsigned int uSlot;
        float fExpected;
    } const axCases[] = {
        {DSP_SIMPLE_FILTER, [](Tolva_Chunk_Stream& o) { o << 2u << 1.0f << 2.0f << 3.0f << 4.0f << 5.0f << 9.0f; }, 5, 1.0f},
        {DSP_SIMPLE_FILTER, [](Tolva_Chunk_Stream& o) { o << 2u << 1.0f << 2.0f << 3.0f << 4.0f << 5.0f << 9.0f; }, 4, 5.0f},
        {DSP_SIMPLE_FILTER, [](Tolva_Chunk_Stream& o) { o << 0u; o.WritePadding(21, 0); o << 1u << 7.0f; }, 0, 400.0f},
        {DSP_COMPRESSOR, [](Tolva_Chunk_Stream& o) { o << 2u << true << 9.0f << 9.0f << 9.0f << 9.0f << 9.0f; }, 0, 0.5f},
        {DSP_FLANGER, [](Tolva_Chunk_Stream& o) { o << 0u << 7.0f << 8.0f << 9.0f; }, 0, 5.0f},
        {DSP_ADD_NOISE, [](Tolva_Chunk_Stream& o) { o << 0u << 0.25f; }, 1, 0.25f},
        {DSP_REVERB, [](Tolva_Chunk_Stream& o) { o << 0u << 2.0f << 1.0f << 3.0f << 4.0f; }, 0, 1.0f},
        {DSP_LIMITER, [](Tolva_Chunk_Stream& o) { o << 0u << 1.0f << 4.0f << 2.0f << 3.0f; }, 3, 4.0f},
        {DSP_CHORUS, [](Tolva_Chunk_Stream& o) { o << 9u << 1.0f; }, 0, 20.0f}, // newer: values kept
    };
    // Several rows expect a number that was not stored. The version 0 flanger record holds 7, 8
    // and 9, yet slot 0 must be 5.0, and the version 9 chorus record must leave slot 0 at 20.0.
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.uType);
        Tolva_Chunk_Memory_Stream xOut(256u);
        rxCase.fnWrite(xOut);
        // The reading stream is limited to the bytes written, so the reader meets the end of the
        // record and not the unused rest of the 256-byte buffer.
        Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(xOut.GetBuffer()), xOut.GetPosition());
        Tolva_RecordReader xReader(xIn);
        std::unique_ptr<Tolva_DSP_Params> pxEffect = Tolva_DSP_Params::CreateEffect(rxCase.uType);
        // Reading must succeed for each row, including the record with a newer version, whose
        // values are passed over without counting as an error.
        ASSERT_TRUE(pxEffect->ReadFromChunkStream(xReader));
        EXPECT_EQ(pxEffect->GetFloat(rxCase.uSlot), rxCase.fExpected);
    }
    EXPECT_EQ(Tolva_DSP_Params::CreateEffect(11), nullptr);
}
} // namespace tolva_chunk_audio_test
