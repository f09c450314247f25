/*
 * Loads archives with reverb preset and global sound settings chunks and checks which values reach
 * the static reverb and sound event systems. Load builds the archive from a writer lambda, stores
 * it under the temporary content roots and runs it through the handlers registered in SetUp.
 * Several chunks can share one archive, so the tests also show how a chunk affects, or must not
 * affect, those after it.
 */
#include "Tolva/Independent/ChunkSystem/Tolva_ChunkLoading_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Sound.h"
#include "Tolva/Independent/Core/Resources/Tolva_Resource_System.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_String.h"
#include "Tolva/Independent/Sound/Tolva_Audio_ReverbManagement.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Event_System.h"

#include "Tests/Tolva/Independent/ChunkSystem/Tolva_TestArchive.h"
#include "Tests/Tolva/Independent/FileAccess/Tolva_TestContentRoots.h"

#include <gtest/gtest.h>

namespace tolva_chunk_sound_test
{
class Tolva_Chunk_SoundTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Tolva_Resource_System::Initialise();
        Tolva_Chunk_ReverbPresets::RegisterHandlers();
    }
    // The default instance limit is a plain static, so it is put back to 0 by hand. Otherwise the
    // 24 loaded by one test would still be there for a test that expects 0.
    void TearDown() override
    {
        Tolva_Resource_System::DestroyAllResourceBanks();
        Tolva_ChunkLoading_System::UnregisterAllHandlers();
        Tolva_Resource_System::Shutdown();
        Tolva_Sound_Event_System::s_uDefaultMaxInstances = 0;
    }
    bool Load(std::function<void(Tolva_Chunk_Stream&)> const& fnWrite)
    {
        m_xRoots.WriteBundleFile("sound.tlx", Tolva_TestArchive::Build(fnWrite));
        return Tolva_ChunkLoading_System::LoadTolvaFile("sound.tlx");
    }
    // Derives the values from f so that presets can be told apart: Preset(3) has an HF reference
    // of 3.5 and Preset(7) has 7.5, both exact in binary and fit for an equality check.
    static Tolva_Audio_ReverbPreset Preset(float f)
    {
        Tolva_Audio_ReverbPreset x;
        x.m_iRoomHF = static_cast<int>(f);
        x.m_fDecayHFRatio = f;
        x.m_iReverb = 8;
        x.m_fReverbDelay = 99.0f; // not stored
        x.m_fHFReference = f + 0.5f;
        return x;
    }

    Tolva_TestContentRoots m_xRoots;
};

TEST_F(Tolva_Chunk_SoundTest, ReverbPresetsLoadOnceAndAKnownNameSkipsItsValues)
{
    char const* const aszFirst[1] = {"hall"};
    Tolva_Audio_ReverbPreset const axFirst[1] = {Preset(3.0f)};
    char const* const aszSecond[2] = {"hall", "cave"};
    // The second "hall" has other values than the first. The reader must still step over them, or
    // "cave" would be read from the wrong place.
    Tolva_Audio_ReverbPreset const axSecond[2] = {Preset(5.0f), Preset(7.0f)};
    ASSERT_TRUE(Load([&](Tolva_Chunk_Stream& rxOut) {
        Tolva_Chunk_ReverbPresets::Create(rxOut, aszFirst, axFirst, 1);
        Tolva_Chunk_ReverbPresets::Create(rxOut, aszSecond, axSecond, 2);
    }));
    Tolva_Audio_ReverbPreset const* pxHall = Tolva_Audio_ReverbManagement::FindReverb(Tolva_GetHashID("hall"));
    Tolva_Audio_ReverbPreset const* pxCave = Tolva_Audio_ReverbManagement::FindReverb(Tolva_GetHashID("cave"));
    ASSERT_TRUE(pxHall && pxCave);
    // Still 3 from the first chunk; 5 would mean that the repeated name had overwritten it.
    EXPECT_EQ(pxHall->m_iRoomHF, 3);
    EXPECT_EQ(pxHall->m_fHFReference, 3.5f);
    // The record leaves the reverb delay out: the model's default stays.
    EXPECT_EQ(pxHall->m_fReverbDelay, 0.04f);
    // Preset never sets this field, so it holds the default on both sides.
    EXPECT_EQ(pxHall->m_iRoom, -10000);
    EXPECT_EQ(pxCave->m_fDecayHFRatio, 7.0f);
    EXPECT_EQ(pxCave->m_iReverb, 8);
    EXPECT_EQ(pxCave->m_fHFReference, 7.5f);
}

TEST_F(Tolva_Chunk_SoundTest, DamagedSoundChunksAreRefused)
{
    ASSERT_TRUE(Load([&](Tolva_Chunk_Stream& rxOut) {
        // A count the chunk cannot hold.
        rxOut.WriteChunk_Start(static_cast<int>(Tolva_Chunk_ReverbPresets::kuID), 0, 0);
        rxOut << 1000u;
        rxOut.WriteChunk_End();
        // A preset cut inside its values makes no preset.
        rxOut.WriteChunk_Start(static_cast<int>(Tolva_Chunk_ReverbPresets::kuID), 0, 0);
        rxOut << 1u;
        rxOut.WriteString(Tolva_String("cut"));
        rxOut << 1 << 2;
        rxOut.WriteChunk_End();
        // Another version is skipped.
        rxOut.WriteChunk_Start(static_cast<int>(Tolva_Chunk_SoundEvent_GlobalSettings::kuID), 1, 0);
        rxOut << 5u;
        rxOut.WriteChunk_End();
        rxOut.WriteChunk_Start(static_cast<int>(Tolva_Chunk_SoundEvent_GlobalSettings::kuID), 0, 0);
        // Right version but no payload: a missing value must leave the limit alone.
        rxOut.WriteChunk_End();
    }));
    EXPECT_EQ(Tolva_Audio_ReverbManagement::FindReverb(Tolva_GetHashID("cut")), nullptr);
    // Neither the 5 of the skipped version nor anything read from the empty chunk may arrive here.
    // The load itself still succeeds, as a refused chunk doesn't fail the archive.
    EXPECT_EQ(Tolva_Sound_Event_System::s_uDefaultMaxInstances, 0u);
    // A complete chunk through the same handlers, which shows that the zero above was not caused
    // by a handler that never runs.
    ASSERT_TRUE(Load([&](Tolva_Chunk_Stream& rxOut) { Tolva_Chunk_SoundEvent_GlobalSettings::Create(rxOut, 24); }));
    EXPECT_EQ(Tolva_Sound_Event_System::s_uDefaultMaxInstances, 24u);
}
} // namespace tolva_chunk_sound_test
