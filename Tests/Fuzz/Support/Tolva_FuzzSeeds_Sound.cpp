// Seeds of the sound-chunk and save-load harnesses (part of tolva_fuzz_seeds).
#include "StandIn/AVFoundation/AV_Asset.h"
#include "StandIn/AudioToolbox/AT_AudioFile.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Sound.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_SoundEvent.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_SoundMixer.h"
#include "Tolva/Independent/LoadAndSave/Tolva_LoadAndSave.h"
#include "Tolva/Independent/ChunkSystem/Tolva_SaveBlock.h"
#include "Tolva/Independent/Core/Tolva_Graph.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_String.h"
#include "Tolva/Independent/Entity/Tolva_StaticMessage_System.h"
#include "Tolva/Independent/Entity/Tolva_Entity_Server.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_Volume_Cylinder.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_Volume_Sphere.h"
#include "Tolva/Independent/Sound/Tolva_Audio_ReverbManagement.h"
#include "Tolva/Independent/Sound/Tolva_Phonon.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Event.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace Tolva_FuzzSeeds
{
using Bytes = std::vector<unsigned char>;
// Builds byte-exact inputs for the sound-chunk, save-load, message, wave and movie harnesses and
// passes them to Put under a harness name and a seed name. SoundAndSaves is the entry point: it
// spells out short message payloads by hand and calls local helpers for larger inputs. Archive
// frames a chunk writer's output, Save serialises entities and a delayed message held in global
// lists, and Wave puts settings in front of an audio file. Save registers stack objects in those
// shared lists, so it takes them out before it returns.
void Put(char const* szHarness, char const* szName, Bytes const& axBytes);

namespace Tolva_FuzzSeeds_Sound_Local
{
namespace
{
// WriteBank and WriteOld write only chunks and leave the framing to this function. The result is a
// copy, because the stream ends with the call.
Bytes Archive(void (*pfnWrite)(Tolva_Chunk_Stream&))
{
    Tolva_Chunk_Memory_Stream xOut(4096u);
    xOut.Write(8, "Tolva   ");
    pfnWrite(xOut);
    // Sixteen zero bytes close the chunk list, so they must come after everything pfnWrite has
    // produced.
    unsigned char const aucEnd[16] = {};
    xOut.Write(16, aucEnd);
    return Bytes(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
}

// Chunks refer to one another by hash or name: the preset names channel sfx, and the event names
// that channel and preset Default. Change a string in one place and its matching reference must
// change too, or the seed loses its links.
void WriteBank(Tolva_Chunk_Stream& rxOut)
{
    Tolva_Chunk_SoundEvent_Mixer::Description xMixer;
    xMixer.m_bPerPlatformLimiters = true;
    xMixer.m_xPlatformLimiters.push_back({Tolva_GetHashID("iOS"), {}});
    xMixer.m_xEQ.push_back({Tolva_GetHashID("tv"), {}});
    xMixer.m_xChannels.push_back({Tolva_String("master"), Tolva_String(""), {}});
    xMixer.m_xChannels.push_back({Tolva_String("sfx"), Tolva_String("master"), {}});
    Tolva_Chunk_SoundEvent_Mixer::Description::Preset xDefault;
    xDefault.m_xName = Tolva_String("Default");
    Tolva_Sound_Mixer_ChannelPreset xSettings;
    xSettings.m_uChannelHash = Tolva_GetHashID("sfx");
    xDefault.m_xChannels.push_back(xSettings);
    xMixer.m_xPresets.push_back(xDefault);
    Tolva_Chunk_SoundEvent_Mixer::Create(rxOut, xMixer);

    Tolva_Sound_Sample xSample(Tolva_GetHashID("step"));
    xSample.m_uWaveHash = 0x1234u;
    Tolva_Chunk_SoundEvent_Sample::Create(rxOut, "step", xSample);
    Tolva_Sound_Event xEvent(Tolva_GetHashID("steps"));
    xEvent.m_xSounds.push_back(&xSample);
    xEvent.SetPlaybackType(TOLVA_SOUND_PLAYBACK_VARIABLE);
    xEvent.m_iVolumeModel = 3;
    xEvent.m_pxGraph.reset(new Tolva_Audio_Graph);
    xEvent.m_pxGraph->AddControlPoint(0.0f, 1.0f);
    xEvent.m_pxGraph->AddControlPoint(15.0f, 0.0f);
    xEvent.m_uMixerPresetHash = Tolva_GetHashID("Default");
    Tolva_Chunk_SoundEvent_Event::Create(rxOut, "steps", xEvent, "sfx");
    Tolva_Sound_Event xNest(Tolva_GetHashID("nest"));
    xNest.m_xSounds = {&xEvent, &xSample};
    Tolva_Chunk_SoundEvent_Event::Create(rxOut, "nest", xNest, "master");
    Tolva_Chunk_SoundEvent_Mapping::Create(rxOut, Tolva_GetHashID("alias"), Tolva_GetHashID("steps"));
    Tolva_Phonon xPhonon(200002u);
    xPhonon.Initialise();
    xPhonon.m_pxEvent = &xEvent;
    xPhonon.m_pxClipVolume->AddVolume(new Tolva_Volume_Cylinder);
    xPhonon.m_pxClipVolume->AddVolume(new Tolva_Volume_Sphere);
    xPhonon.m_pxSpline.reset(new Tolva_Spline<Tolva_Vector_3>);
    Tolva_Vector_3 const axPoints[2] = {Tolva_Vector_3(), Tolva_Vector_3(5.0f, 0.0f, 0.0f)};
    xPhonon.m_pxSpline->SetPointPositions(2, axPoints);
    Tolva_Phonon const* const apxPhonons[1] = {&xPhonon};
    Tolva_Chunk_SoundEvent_Phonon::Create(rxOut, apxPhonons, 1);
    // Eleven characters plus the closing null make 12 bytes, which equals the 5 and 7 stated by
    // the two entries below. Keep the sum equal when changing either.
    char const acData[12] = "0123456789a";
    Tolva_Chunk_StreamingSounds::Entry const axStreams[2] = {{"wind", true, 5}, {"rain", false, 7}};
    Tolva_Chunk_StreamingSounds::Create(rxOut, axStreams, 2, acData);
    char const* const aszReverbs[1] = {"hall"};
    Tolva_Audio_ReverbPreset const xReverb;
    Tolva_Chunk_ReverbPresets::Create(rxOut, aszReverbs, &xReverb, 1);
    Tolva_Chunk_SoundEvent_GlobalSettings::Create(rxOut, 16);
}

// Older versions, written field by field.
void WriteOld(Tolva_Chunk_Stream& rxOut)
{
    // The second argument is the chunk version, 0 here. From here on the C++ type of each operand
    // picks the stream overload, so 7u, 1.0f and false are not interchangeable: a changed suffix
    // or cast can shift every later field.
    rxOut.WriteChunk_Start(static_cast<int>(Tolva_Chunk_SoundEvent_Sample::kuID), 0, 0);
    rxOut.WriteString(Tolva_String("old"));
    rxOut << 7u;
    rxOut.WriteString(Tolva_String(""));
    rxOut << 1.0f << 1.0f << 0.5f << false;
    rxOut.WriteString(Tolva_String(""));
    rxOut.WriteString(Tolva_String(""));
    rxOut.WriteChunk_End();

    rxOut.WriteChunk_Start(static_cast<int>(Tolva_Chunk_SoundEvent_Event::kuID), 20, 0);
    rxOut.WriteString(Tolva_String("old20"));
    rxOut << 0u;
    for (float f : {1.0f, 1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 0.5f, 1.0f})
        rxOut << f;
    rxOut << 5 << 0x82u << true << 1.0f << 30.0f;
    rxOut << 1u << Tolva_GetHashID("old") << 0;
    for (int i = 0; i < 6; ++i)
        rxOut << 1.0f;
    rxOut.WriteString(Tolva_String("sfx"));
    rxOut.WriteString(Tolva_String(""));
    rxOut.WriteString(Tolva_String(""));
    rxOut << false << false;
    rxOut.WriteString(Tolva_String(""));
    rxOut << 1e30f << 0u << 0u;
    rxOut.WriteString(Tolva_String(""));
    rxOut << static_cast<unsigned char>(100);
    rxOut << 0.0f << 0.0f << 0u << 0u << 0.0f << 0.1f << 1u;
    rxOut << 1u;
    rxOut.WriteString(Tolva_String("author"));
    rxOut.WriteString(Tolva_String("date"));
    rxOut << 0u << 0u << 0u << 0u;
    rxOut << 0u << 0u << 0u;
    Tolva_Graph<float>(2, 1.0f, 0.0f, 0.0f, 1.0f).WriteToChunkStream(rxOut, true, false);
    rxOut << 0 << 0 << 0;
    rxOut.WriteChunk_End();

    rxOut.WriteChunk_Start(static_cast<int>(Tolva_Chunk_SoundEvent_Mixer::kuID), 12, 0);
    rxOut << 1.0f;
    Tolva_DSP_Params_Limiter::WriteToChunkStream(rxOut, {});
    rxOut << 2u; // an older compressor record
    for (int i = 0; i < 21; ++i)
        rxOut << static_cast<unsigned char>(0);
    rxOut << 1u;
    rxOut.WriteString(Tolva_String("code_ui"));
    rxOut.WriteString(Tolva_String(""));
    rxOut << 1.0f << 0.5f << 1.0f << false << false << false << false << true << true << true << true << true;
    rxOut << 0u << 1u << 2u << 3u;
    rxOut.WriteChunk_End();

    // A version 1 phonon with tool data: bools for the flags and a clip box.
    rxOut.WriteChunk_Start(static_cast<int>(Tolva_Chunk_SoundEvent_Phonon::kuID), 1, 1);
    rxOut << 1u << 100020u << 0u << Tolva_Vector_3() << true << Tolva_Quat() << 1.0f << 2.0f << Tolva_Vector_3()
          << Tolva_Vector_3(1.0f, 1.0f, 1.0f);
    rxOut << true << true << false << true << false;
    rxOut << Tolva_Bounding_Box(-1.0f, 1.0f, -1.0f, 1.0f, -1.0f, 1.0f) << Tolva_Quat();
    rxOut << true << 4.0f << false << Tolva_Bounding_Box() << 0u << 0u;
    rxOut.WriteString(Tolva_String("tool"));
    rxOut.WriteChunk_End();

    rxOut.WriteChunk_Start(static_cast<int>(Tolva_Chunk_StreamingSounds::kuID), 0, 0);
    rxOut << 1u;
    rxOut.WriteString(Tolva_String("inline"));
    // The 4 counts the bytes of the data word right after it, so this entry carries its sound data
    // inline.
    rxOut << true << 4u << 0xABCDABCDu;
    rxOut.WriteChunk_End();
}

// A saved entity of class 7: a string, a count and that many words.
class SeedEntity : public Tolva_Entity_Server
{
public:
    explicit SeedEntity(unsigned int uGuid) : Tolva_Entity_Server(uGuid) { SetClassID(7); }
    // The count 2 must match the number of words behind it. For guid 40 the words are 40 and 120.
    // The base class writer is not called, so these fields are all that the entity writes.
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override
    {
        rxStream.WriteString(Tolva_String("barrel"));
        rxStream << 2u << GetGuid() << GetGuid() * 3;
    }
};

Bytes Save()
{
    SeedEntity axEntities[3] = {SeedEntity(40), SeedEntity(41), SeedEntity(10000005)};
    for (SeedEntity& rxEntity : axEntities)
        Tolva_Entity_Server::s_xList.AddEntity(&rxEntity);
    Tolva_StaticMessage xMessage;
    xMessage.m_usMessageID = 2;
    xMessage.m_uTargetGuid = 40;
    xMessage.m_fDelay = 0.5f;
    Tolva_StaticMessage_System::s_xHandler.QueueMessage(xMessage, 41, 0, 0.0f);
    Tolva_StaticSaveBlock xBlock(4096);
    Tolva_LoadAndSave::SaveToBuffer(xBlock);
    // Clean-up comes after the save and before the return: the message queue outlives this
    // function, and the list would otherwise keep pointers to entities of a dead array.
    Tolva_StaticMessage_System::ResetDelayedMessages();
    for (SeedEntity& rxEntity : axEntities)
        Tolva_Entity_Server::s_xList.RemoveEntity(rxEntity.GetGuid());
    return Bytes(xBlock.GetStartPtr(), xBlock.GetStartPtr() + xBlock.GetBytesWritten());
}
// A wave harness input: flags, start time, then a CAF file of a tone.
Bytes Wave(unsigned char ucFlags, float fStart, size_t uSamples, uint64_t uStatedBytes)
{
    std::vector<int16_t> aiTone(uSamples);
    // Repeatable sample values from -10000 to 9999, computed without a random source, so each run
    // yields the same seed. For i = 1 the product shifted right by 16 is 40503, the remainder 503
    // and the sample -9497.
    for (size_t i = 0; i < uSamples; ++i)
        aiTone[i] = int16_t((i * 2654435761u >> 16) % 20000) - 10000;
    std::vector<uint8_t> const aucFile = AT::StandIn_WriteIMA4CAF(aiTone.data(), aiTone.size(), 22050.0);
    Bytes axInput{ucFlags};
    unsigned char aucStart[4];
    // The float's raw bytes are copied in host byte order and fill input bytes 1 to 4, so the CAF
    // file starts at byte 5.
    std::memcpy(aucStart, &fStart, 4);
    axInput.insert(axInput.end(), aucStart, aucStart + 4);
    axInput.insert(axInput.end(), aucFile.begin(), aucFile.end());
    // Zero keeps the size the file was written with. Otherwise the big-endian 64-bit size at byte
    // 56 of the CAF file is overwritten: 8 bytes of file header, 44 of the description chunk and 4
    // of the data chunk's type come before it. A stated 0x7FFFFFFF becomes 0x80000003, stored as
    // 00 00 00 00 80 00 00 03.
    if (uStatedBytes)
        for (int i = 0; i < 8; ++i)  // the data chunk's size (data + 4)
            axInput[5 + 56 + i] = (unsigned char)((uStatedBytes + 4) >> (56 - 8 * i));
    return axInput;
}
} // namespace
} // namespace Tolva_FuzzSeeds_Sound_Local

void SoundAndSaves()
{
    using namespace Tolva_FuzzSeeds_Sound_Local;
    // Message 234: u32 count, then the guids.
    auto const fnWords = [](std::vector<unsigned int> const& rxWords) {
        // Writes each word low byte first whatever the host's byte order: 200001 is 0x00030D41 and
        // becomes 41 0D 03 00.
        Bytes xBytes(rxWords.size() * 4);
        for (size_t u = 0; u < rxWords.size(); ++u)
            for (unsigned int b = 0; b < 4; ++b)
                xBytes[u * 4 + b] = static_cast<unsigned char>(rxWords[u] >> (8 * b));
        return xBytes;
    };
    Put("phonon_inactive_message", "seed_two", fnWords({2u, 200001u, 100005u}));
    Put("phonon_inactive_message", "seed_unknown_guid", fnWords({1u, 999999u}));
    // The count promises far more guids than the one present, and four times 0x7FFFFFFF no longer
    // fits in 32 bits.
    Put("phonon_inactive_message", "seed_count_too_big", fnWords({0x7FFFFFFFu, 200001u}));
    Put("phonon_inactive_message", "seed_empty", fnWords({0u}));
    Put("phonon_inactive_message", "seed_short", Bytes{1, 0});
    // The music's messages: a selector byte (0: 107, 1: 134), then the payload.
    Put("music_messages", "seed_trigger", Bytes{0, 4, 3, 2, 1, 0});
    Put("music_messages", "seed_trigger_stop_automation", Bytes{0, 4, 3, 2, 1, 1});
    Put("music_messages", "seed_trigger_short", Bytes{0, 4, 3, 2, 1});
    Put("music_messages", "seed_trigger_unknown", Bytes{0, 0x55, 0, 0, 0, 0});
    Put("music_messages", "seed_preset", Bytes{1, 0x77, 0, 0, 0});
    Put("music_messages", "seed_preset_short", Bytes{1, 0x77, 0, 0});
    Put("sound_chunks", "seed_bank", Archive(&WriteBank));
    Put("sound_chunks", "seed_old_versions", Archive(&WriteOld));
    Bytes const axSave = Save();
    Put("save_load", "seed_save", axSave);
    // The same with a chunk nobody knows before the terminator.
    Bytes axStray(axSave.begin(), axSave.end() - 16);
    // The 16 at byte 4 is the length of the whole array, so the chunk is a bare header with no
    // payload. The elements left out are zero.
    unsigned char const aucStray[16] = {'Z', 'Z', 'Z', 'Z', 16, 0, 0, 0};
    axStray.insert(axStray.end(), aucStray, aucStray + 16);
    axStray.insert(axStray.end(), axSave.end() - 16, axSave.end());
    Put("save_load", "seed_unknown_chunk", axStray);
    Put("caf_wave", "seed_tone", Wave(0, 0.0f, 640, 0));
    // At 22050 samples a second, 0.01 s is about sample 220, beyond the 200 that the tone holds.
    Put("caf_wave", "seed_looping_from_time", Wave(1, 0.01f, 200, 0));
    Put("caf_wave", "seed_claims_more", Wave(0, 0.0f, 128, 0x7FFFFFFFull));
    std::string const szMovie = AV::StandIn_WriteMovieFile(2.5, 320, 180);
    Put("movie_boxes", "seed_movie", Bytes(szMovie.begin(), szMovie.end()));
    // The same with a 64-bit size on the movie box and the media box running to the end.
    Bytes axLarge(szMovie.begin(), szMovie.begin() + 24);
    // Reads the big-endian 32-bit size of the box at byte 24. The casts to uint8_t come first
    // because a negative char would otherwise spread its sign bits over the higher bytes.
    size_t const uMovieBox = (size_t(uint8_t(szMovie[24])) << 24) | (size_t(uint8_t(szMovie[25])) << 16) |
                             (size_t(uint8_t(szMovie[26])) << 8) | size_t(uint8_t(szMovie[27]));
    // A 32-bit size of 1 announces that a 64-bit size follows the type, which makes this header 16
    // bytes instead of 8; hence the 8 added to the box size. A box of 600 bytes would state 608,
    // ending in 02 60.
    unsigned char aucHeader[16] = {0, 0, 0, 1, 'm', 'o', 'o', 'v'};
    for (int i = 0; i < 8; ++i)
        aucHeader[8 + i] = (unsigned char)((uMovieBox + 8) >> (56 - 8 * i));
    axLarge.insert(axLarge.end(), aucHeader, aucHeader + 16);
    // Copies only the movie box's content: 32 skips the old 8-byte header at byte 24, and the
    // range stops where the old box ended.
    axLarge.insert(axLarge.end(), szMovie.begin() + 32, szMovie.begin() + long(24 + uMovieBox));
    // Size 0 means that the box reaches to the end of the file, so it has to come last.
    unsigned char const aucMedia[8] = {0, 0, 0, 0, 'm', 'd', 'a', 't'};
    axLarge.insert(axLarge.end(), aucMedia, aucMedia + 8);
    Put("movie_boxes", "seed_large_sizes", axLarge);
    // A fragmented movie: an empty movie box, then fragments whose samples
    // take the track's default duration or name their own.
    std::string const szFragmented = AV::StandIn_WriteFragmentedMovieFile(3, 0.5, 32, 16);
    Put("movie_boxes", "seed_fragmented", Bytes(szFragmented.begin(), szFragmented.end()));
}
} // namespace Tolva_FuzzSeeds
