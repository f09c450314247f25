/*
 * Writes small sound archives, loads them through the registered chunk handlers and checks what
 * the static sound systems hold afterwards: mixer channels, presets, dynamics and the offsets of
 * streamed sounds. An inherited Load turns a writer lambda into a loaded archive, and Sample
 * supplies the full mixer description that two of the tests pass to Create. Because the systems
 * are static, results depend on the order of the chunks within one Load and on the calls made
 * earlier in the same test. The last test needs no archive and drives the module index conversion
 * directly.
 */
#include "Tolva/Independent/ChunkSystem/Tolva_ChunkLoading_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_SaveBlock_Stream.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Sound.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_SoundMixer.h"
#include "Tolva/Independent/ChunkSystem/Tolva_SaveBlock.h"
#include "Tolva/Independent/Core/Resources/Tolva_Resource_System.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Sound/Tolva_Audio_System.h"
#include "Tolva/Independent/Sound/Tolva_Audio_Systems_Manager.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Mixer_System.h"

#include "Tests/Tolva/Independent/ChunkSystem/Tolva_TestSoundArchive.h"

#include <gtest/gtest.h>

namespace tolva_chunk_soundmixer_test
{
typedef Tolva_Chunk_SoundEvent_Mixer::Description Mixer;

class Tolva_Chunk_SoundMixerTest : public Tolva_TestSoundArchive::Fixture
{
protected:
    static unsigned int Hash(char const* sz) { return Tolva_GetHashID(sz); }
    // Builds a preset with a single channel entry. The entry refers to its channel by hash alone,
    // so the name given here must match a channel's name exactly for the preset to reach it.
    static Mixer::Preset Preset(char const* szName, unsigned char ucPriority, char const* szChannel, float fVolume)
    {
        Mixer::Preset xPreset;
        xPreset.m_xName = Tolva_String(szName);
        xPreset.m_ucPriority = ucPriority;
        Tolva_Sound_Mixer_ChannelPreset xSettings;
        xSettings.m_fVolume = fVolume;
        xSettings.m_uChannelHash = Hash(szChannel);
        xPreset.m_xChannels.push_back(xSettings);
        return xPreset;
    }
    // The description shared by the load test and the saved-queue test. Its output chain is
    // CODE_radio into music into master, and its values are chosen so that a wrong source shows up
    // as a different number in the expectations.
    static Mixer Sample()
    {
        Mixer xMixer;
        xMixer.m_fMasterVolume = 0.5f;
        xMixer.m_bPerPlatformLimiters = true;
        xMixer.m_xLimiter.m_afValues[0] = 3.0f;
        // An entry for another platform name, filled with 9s. Since the default limiter starts
        // with 3, reading back 9 would mean that this entry had been picked without its name
        // matching.
        xMixer.m_xPlatformLimiters.push_back({Hash("elsewhere"), {{9.0f, 9.0f, 9.0f, 9.0f}}});
        xMixer.m_xCompressor.m_afValues[6] = 0.25f;
        xMixer.m_xHDR.m_afValues[1] = 150.0f;
        xMixer.m_xEQ.push_back({Hash("tv"), {{2.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f}}});
        // A second band for the same hash as the one before. Only the first coefficient differs, 2
        // against 5, which is enough to tell which of the two was kept.
        xMixer.m_xEQ.push_back({Hash("tv"), {{5.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f}}});
        // An empty output name ends the chain: this channel feeds no other one.
        xMixer.m_xChannels.push_back({Tolva_String("master"), Tolva_String(""), {}});
        xMixer.m_xChannels.push_back({Tolva_String("music"), Tolva_String("master"), {}});
        // Nothing set on this channel marks it as code controlled, yet the load test expects it to
        // be. Take care when renaming it, as the name is also hashed in the presets and
        // expectations.
        Mixer::Channel xRadio{Tolva_String("CODE_radio"), Tolva_String("music"), {}};
        xRadio.m_xSettings.m_fReverbSendLevel = 0.5f;
        xRadio.m_xSettings.m_bUseDoppler = false;
        xMixer.m_xChannels.push_back(xRadio);
        xMixer.m_xPresets.push_back(Preset("Default", 0, "music", 0.75f));
        // Copies the music entry and then points the copy at CODE_radio, so "Default" asks for
        // volume 0.75 on both channels. The load test relies on this to show that the code channel
        // ignores the request.
        xMixer.m_xPresets.back().m_xChannels.push_back(xMixer.m_xPresets.back().m_xChannels[0]);
        xMixer.m_xPresets.back().m_xChannels.back().m_uChannelHash = Hash("CODE_radio");
        xMixer.m_xPresets.push_back(Preset("combat", 5, "music", 0.25f));
        xMixer.m_xPresets.push_back(Preset("menu", 3, "music", 0.5f));
        // The flag that keeps "menu" out of the saved queue, while "combat" without it is stored.
        xMixer.m_xPresets.back().m_bTransient = true;
        xMixer.m_auDefaultChannels[3] = Hash("music");
        return xMixer;
    }

};

TEST_F(Tolva_Chunk_SoundMixerTest, TheMixerLoadsOnceAndAppliesDefault)
{
    // Differs from Sample in master volume and in its only channel, so either value appearing
    // after the load would show that the second chunk had been applied.
    Mixer xSecond;
    xSecond.m_fMasterVolume = 0.125f;
    xSecond.m_xChannels.push_back({Tolva_String("other"), Tolva_String(""), {}});
    ASSERT_TRUE(Load([&](Tolva_Chunk_Stream& rxOut) {
        Tolva_Chunk_SoundEvent_Mixer::Create(rxOut, Sample());
        Tolva_Chunk_SoundEvent_Mixer::Create(rxOut, xSecond); // refused: the mixer has channels
    }));
    Tolva_Sound_Mixer const* pxMixer = Tolva_Sound_Mixer_System::GetInstance();
    ASSERT_NE(nullptr, pxMixer);
    EXPECT_EQ(0.5f, pxMixer->m_fMasterVolume);
    // The refused chunk must leave no trace: its channel is absent and the master volume above is
    // still 0.5 rather than 0.125.
    EXPECT_EQ(nullptr, Tolva_Sound_Mixer_System::FindChannelInternal(Hash("other")));
    Tolva_Sound_Mixer_Channel const* pxMaster = Tolva_Sound_Mixer_System::FindChannelInternal(Hash("master"));
    Tolva_Sound_Mixer_Channel const* pxMusic = Tolva_Sound_Mixer_System::FindChannelInternal(Hash("music"));
    Tolva_Sound_Mixer_Channel const* pxRadio = Tolva_Sound_Mixer_System::FindChannelInternal(Hash("CODE_radio"));
    ASSERT_TRUE(pxMaster && pxMusic && pxRadio);
    // Outputs are stored as names and have to be resolved to the channel objects themselves, hence
    // the pointer comparison.
    EXPECT_EQ(pxMaster, pxMusic->GetOutput());
    EXPECT_EQ(pxMusic, pxRadio->GetOutput());
    // "Default" set the music channel; the code channel kept its own settings.
    EXPECT_EQ(0.75f, pxMusic->GetSettings().m_fVolume);
    EXPECT_TRUE(pxRadio->IsCodeControlled());
    // "Default" carries 0.75 for this channel too, so 1.0 shows that the entry was passed over,
    // not that it was missing.
    EXPECT_EQ(1.0f, pxRadio->GetSettings().m_fVolume);
    // Along the chain: levels multiply, Doppler needs every channel, game-speed pitch any.
    EXPECT_EQ(0.5f, Tolva_Sound_Mixer_System::GetMixerReverbSendLevel(pxRadio));
    EXPECT_FALSE(Tolva_Sound_Mixer_System::GetMixerUseDoppler(pxRadio));
    EXPECT_TRUE(Tolva_Sound_Mixer_System::GetMixerUseDoppler(pxMaster));
    // A null channel is an empty chain, in which no channel can switch Doppler off, so the answer
    // is true.
    EXPECT_TRUE(Tolva_Sound_Mixer_System::GetMixerUseDoppler(nullptr));
    EXPECT_FALSE(Tolva_Sound_Mixer_System::IsIgnoreGameSpeedPitch(pxRadio));
    // Dynamics: no limiter for this platform's name, so the default one; the first "tv" band stays.
    Tolva_DSP_Params_Limiter::Params xLimiter;
    Tolva_Audio_System::GetCurrentMasterLimiterParams(xLimiter);
    EXPECT_EQ(3.0f, xLimiter.m_afValues[0]);
    EXPECT_EQ(0.25f, Tolva_Sound_Mixer_System::GetCompressorParams().m_afValues[6]);
    EXPECT_EQ(150.0f, Tolva_Audio_HDRManager::s_xCurrentSettings.m_afValues[1]);
    ASSERT_NE(nullptr, Tolva_Sound_Mixer_System::FindMasterEQParams(Hash("tv")));
    EXPECT_EQ(2.0f, Tolva_Sound_Mixer_System::FindMasterEQParams(Hash("tv"))->m_afCoefficients[0]);
    // Set through slot 3 of the default channels in Sample.
    EXPECT_EQ(Hash("music"), Tolva_Sound_Mixer_System::GetFMVChannel());
    EXPECT_EQ(0x0636EE25u, Tolva_Sound_Mixer_System::GetMusicChannel());
}

TEST_F(Tolva_Chunk_SoundMixerTest, AnOldMixerStoresLevelsAsBoolsAndADamagedOneMakesNothing)
{
    ASSERT_TRUE(Load([&](Tolva_Chunk_Stream& rxOut) {
        // Cut inside its second channel: nothing is made.
        rxOut.WriteChunk_Start(static_cast<int>(Tolva_Chunk_SoundEvent_Mixer::kuID), 3, 0);
        // Announces two channels, but the chunk ends right after the second one's two strings
        // would begin to be read, with only its name present.
        rxOut << 1.0f << 2u;
        rxOut.WriteString(Tolva_String("first"));
        rxOut.WriteString(Tolva_String(""));
        rxOut << 1.0f << 0.5f << 1.0f << false << false << false << false << false << true;
        rxOut.WriteString(Tolva_String("second"));
        rxOut.WriteChunk_End();
        // Version 3: a reverb send stored as a bool, no presets.
        rxOut.WriteChunk_Start(static_cast<int>(Tolva_Chunk_SoundEvent_Mixer::kuID), 3, 0);
        // This chunk follows a damaged mixer chunk in the same archive. It can only load if the
        // damaged one left no channels behind, because a mixer that already has channels refuses
        // another.
        rxOut << 0.75f << 1u;
        rxOut.WriteString(Tolva_String("dry"));
        rxOut.WriteString(Tolva_String(""));
        rxOut << 0.5f << 0.5f << 1.0f << false << true << false << true << false << false;
        // The preset count. Version 3 still stores it after the channels, even when it is zero.
        rxOut << 0u;
        rxOut.WriteChunk_End();
    }));
    // "first" was stored completely, so finding it would mean that channels are made while reading
    // instead of after the whole chunk has been accepted.
    EXPECT_EQ(nullptr, Tolva_Sound_Mixer_System::FindChannelInternal(Hash("first")));
    Tolva_Sound_Mixer_Channel const* pxDry = Tolva_Sound_Mixer_System::FindChannelInternal(Hash("dry"));
    ASSERT_NE(nullptr, pxDry);
    // The damaged chunk carried a master volume of 1.0, so 0.75 also shows which of the two chunks
    // was applied.
    EXPECT_EQ(0.75f, Tolva_Sound_Mixer_System::GetInstance()->m_fMasterVolume);
    EXPECT_EQ(0.5f, pxDry->GetSettings().m_fVolume);
    EXPECT_TRUE(pxDry->GetSettings().m_bMute);
    EXPECT_TRUE(pxDry->GetSettings().m_bIgnoreGameSpeedPitch);
    // The old bool form can only give a send level of off or on; here it was stored as false and
    // becomes 0.
    EXPECT_EQ(0.0f, pxDry->GetSettings().m_fReverbSendLevel);
    EXPECT_FALSE(pxDry->GetSettings().m_bUseDistanceFilter);
    EXPECT_TRUE(pxDry->GetSettings().m_bUseDoppler);
    EXPECT_EQ(1.0f, pxDry->GetSettings().m_fMasterDSPWetDryMix);
}

TEST_F(Tolva_Chunk_SoundMixerTest, TheSavedQueueLeavesTransientPresetsOutAndLoadsBack)
{
    ASSERT_TRUE(Load([&](Tolva_Chunk_Stream& rxOut) { Tolva_Chunk_SoundEvent_Mixer::Create(rxOut, Sample()); }));
    // Queued before "combat" and with the lower priority, 3 against 5. It must be in the queue
    // while saving, or its absence after loading would prove nothing.
    ASSERT_TRUE(Tolva_Sound_Mixer_System::QueuePreset(Hash("menu"), 0.0f, -1.0f));
    ASSERT_TRUE(Tolva_Sound_Mixer_System::QueuePreset(Hash("combat"), 0.0f, -1.0f));
    Tolva_StaticSaveBlock xBlock(1024);
    Tolva_Chunk_Sound_Mixer_InGame::Create(xBlock);
    // Empties the queue, so a preset found queued further down can only have come from the save
    // block.
    Tolva_Sound_Mixer_System::Reset();
    EXPECT_FALSE(Tolva_Sound_Mixer_System::IsPresetQueued(Hash("combat")));

    Tolva_Chunk_SaveBlockReader_Stream xIn(&xBlock);
    // The save block starts with 8 bytes ahead of the first chunk, and the chunk ID can't be read
    // until they have been passed.
    ASSERT_EQ(8u, xIn.Skip(8));
    Tolva_Chunk_Header xHeader;
    ASSERT_TRUE(xIn.ReadChunk_GetNextID(xHeader));
    ASSERT_TRUE(xIn.ReadChunk_GetNextHeader(xHeader, 16));
    // The size counts the 16-byte header as well. The 40 bytes after it are the payload with one
    // preset stored; a second stored preset would make it larger.
    EXPECT_EQ(16u + 40u, xHeader.m_uSize);
    EXPECT_TRUE(Tolva_Chunk_Sound_Mixer_InGame::Process(xHeader, xIn));
    EXPECT_TRUE(Tolva_Sound_Mixer_System::IsPresetQueued(Hash("combat")));
    EXPECT_FALSE(Tolva_Sound_Mixer_System::IsPresetQueued(Hash("menu")));
    EXPECT_EQ(Hash("combat"), Tolva_Sound_Mixer_System::GetTopPresetHash());
}

TEST_F(Tolva_Chunk_SoundMixerTest, StreamedSoundsRegisterTheirOffsets)
{
    char const acData[60] = {};
    // The three sizes add up to 10 + 20 + 30 = 60, the length of acData. They have to stay equal,
    // since Create is given no length for the data.
    Tolva_Chunk_StreamingSounds::Entry const axEntries[3] = {{"a", false, 10}, {"b", true, 20}, {"c", false, 30}};
    unsigned int uTableEnd = 0;
    ASSERT_TRUE(Load([&](Tolva_Chunk_Stream& rxOut) {
        // Must come first in the archive: the expected offsets are counted from the start of the
        // file and the later chunks are placed after this one.
        Tolva_Chunk_StreamingSounds::Create(rxOut, axEntries, 3, acData);
        // 8 bytes of magic, the 16-byte header, count and flag, three entries of 13 bytes.
        uTableEnd = 8 + 16 + 5 + 3 * 13;
        // Version 0: each entry's data follows it; external data names the "tlx" file.
        rxOut.WriteChunk_Start(static_cast<int>(Tolva_Chunk_StreamingSounds::kuID), 0, 0);
        rxOut << 1u;
        rxOut.WriteString(Tolva_String("d"));
        rxOut << false << 4u << 0xDDDDDDDDu;
        rxOut.WriteChunk_End();
        rxOut.WriteChunk_Start(static_cast<int>(Tolva_Chunk_StreamingSounds::kuID), 2, 0);
        // The flag after the count marks the data as external. That is why a size of 1000 is
        // accepted here although the chunk holds no such data.
        rxOut << 1u << true;
        rxOut.WriteString(Tolva_String("e"));
        rxOut << false << 1000u << 64u;
        rxOut.WriteChunk_End();
        // A table whose data would pass the chunk registers nothing.
        rxOut.WriteChunk_Start(static_cast<int>(Tolva_Chunk_StreamingSounds::kuID), 1, 0);
        // Version 1 has no external flag, so the same size of 1000 has to fit into the chunk
        // itself, and it doesn't.
        rxOut << 1u;
        rxOut.WriteString(Tolva_String("f"));
        rxOut << false << 1000u << 0u;
        rxOut.WriteChunk_End();
    }));
    Tolva_Audio_StreamInfo const* apx[3] = {Tolva_Audio_System::GetStreamInfo(Hash("a")), Tolva_Audio_System::GetStreamInfo(Hash("b")),
                                            Tolva_Audio_System::GetStreamInfo(Hash("c"))};
    ASSERT_TRUE(apx[0] && apx[1] && apx[2]);
    // 8 + 16 + 5 + 39 = 68 for the first sound. The next two follow by the sizes before them: 68 +
    // 10 = 78 and 78 + 20 = 98.
    EXPECT_EQ(uTableEnd, apx[0]->m_uOffset);
    EXPECT_EQ(uTableEnd + 10, apx[1]->m_uOffset);
    EXPECT_EQ(uTableEnd + 30, apx[2]->m_uOffset);
    EXPECT_TRUE(apx[1]->m_bLooping);
    EXPECT_STREQ("sound.tlx", apx[0]->m_xFileName.c_str());
    Tolva_Audio_StreamInfo const* pxD = Tolva_Audio_System::GetStreamInfo(Hash("d"));
    ASSERT_NE(nullptr, pxD);
    // Past the first chunk's 60 data bytes come a 16-byte header, the count (4), the name "d" (4),
    // the flag (1) and the size (4), which gives 68 + 60 + 29 = 157.
    EXPECT_EQ(uTableEnd + 60 + 16 + 4 + 4 + 1 + 4, pxD->m_uOffset);
    Tolva_Audio_StreamInfo const* pxE = Tolva_Audio_System::GetStreamInfo(Hash("e"));
    ASSERT_NE(nullptr, pxE);
    EXPECT_STREQ("sound.tlx", pxE->m_xFileName.c_str()); // "tlx" after the first "." either way
    // Taken as stored, with nothing added for the position of the chunk, because it counts within
    // the external file.
    EXPECT_EQ(64u, pxE->m_uOffset);
    EXPECT_EQ(nullptr, Tolva_Audio_System::GetStreamInfo(Hash("f")));
}

TEST(Tolva_ModuleIndex_ConversionTest, IndicesMapOnlyWhileTheCountMatches)
{
    // The conversion keeps its table and counts in static state, so the test clears what an
    // earlier user may have left.
    Tolva_ModuleIndex_Conversion::ClearArray();
    Tolva_ModuleIndex_Conversion::CheckNumberOfModules(3, 4);
    // The counts 3 and 4 differ and there is no table to translate with, so an index can't be
    // mapped.
    EXPECT_EQ(-1, Tolva_ModuleIndex_Conversion::ConvertIndex(1));
    Tolva_ModuleIndex_Conversion::CheckNumberOfModules(4, 4);
    EXPECT_EQ(70000, Tolva_ModuleIndex_Conversion::ConvertIndex(70000)); // no table: unchanged
    int const aiTable[3] = {7, 8, 9};
    Tolva_ModuleIndex_Conversion::SetArray(aiTable, 3);
    // These counts differ as well, but 3 equals the length of the table, which is now used: index
    // 1 gives 8.
    Tolva_ModuleIndex_Conversion::CheckNumberOfModules(3, 0);
    EXPECT_EQ(8, Tolva_ModuleIndex_Conversion::ConvertIndex(1));
    EXPECT_EQ(-1, Tolva_ModuleIndex_Conversion::ConvertIndex(3)); // past the table
    // Large values pass through unchanged even with a table set, unlike index 3, which is merely
    // past its end.
    EXPECT_EQ(65536, Tolva_ModuleIndex_Conversion::ConvertIndex(65536));
    Tolva_ModuleIndex_Conversion::ClearArray();
    // The counts last given were 3 and 0. Without the table to make up for the mismatch, the index
    // is refused again.
    EXPECT_EQ(-1, Tolva_ModuleIndex_Conversion::ConvertIndex(1));
}
} // namespace tolva_chunk_soundmixer_test
