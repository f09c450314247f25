/*
 * Builds the sound content of the sample level out of generated noise and hand-filled engine
 * objects, and later tests that the loaded level holds the same values. Write() streams the mixer,
 * samples, events, an emitter and two streamed sounds into the archive; Check() then looks them up
 * by name hash, so a value it compares must change together with the one written.
 * CheckSaveRoundTrip() needs that level loaded, since it queues the "combat" preset defined in
 * Write(). The movie functions work apart from the archive, writing loose files below a root
 * folder and reading them back.
 */
#include "StandIn/AVFoundation/AV_Asset.h"
#include "StandIn/AudioToolbox/AT_AudioFile.h"
#include "Tolva/Apple/Sound/Tolva_iOS_WaveBuffer.h"
#include "Tools/ContentBuilder/tamber4_sound_samples.h"
#include "Tools/ContentBuilder/tamber4_soundevent_samples.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Sound.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_SoundEvent.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_SoundMixer.h"
#include "Tolva/Independent/ChunkSystem/Tolva_CompressedSaveBlock.h"
#include "Tolva/Independent/LoadAndSave/Tolva_LoadAndSave.h"
#include "Tolva/Independent/ChunkSystem/Tolva_SaveBlock.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Entity/Tolva_Entity_Server.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_Volume_Cuboid.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Sound/Tolva_Audio_System.h"
#include "Tolva/Independent/Sound/Tolva_Phonon.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Event.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Mixer_System.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace Tamber4_SoundSamples
{
namespace
{
// The streamed ambiences: mono IMA4 sound files the voices play, of
// generated noise (a steady hiss for the wind, a rougher one for the rain).
std::vector<uint8_t> AmbienceFile(unsigned int uSeed, int iAmplitude, size_t uSamples)
{
    std::vector<int16_t> aiSamples(uSamples);
    unsigned int uState = uSeed;
    int iLast = 0;
    for (int16_t& riSample : aiSamples)
    {
        // Unsigned arithmetic wraps at 32 bits by definition, so the same seed gives the same
        // noise on each build. The upper half of the state is used below, as the low bits of such
        // a generator repeat after short periods.
        uState = uState * 1664525u + 1013904223u;
        int const iNoise = int((uState >> 16) & 0xFFFFu) - 0x8000;
        // A low-pass step: three parts of the last value and one part of new noise, which is first
        // scaled to iAmplitude. With 6000, noise of -32768 gives -6000, and from 0 the value moves
        // to -1500. The mean stays within plus or minus iAmplitude, so the cast below holds for
        // amplitudes up to 32767.
        iLast = (iLast * 3 + iNoise * iAmplitude / 0x8000) / 4;
        riSample = int16_t(iLast);
    }
    return AT::StandIn_WriteIMA4CAF(aiSamples.data(), aiSamples.size(), 22050.0);
}

void Expect(int& riFailures, bool bOk, char const* szWhat)
{
    // A failure is printed and counted but stops nothing, so one run reports each group of values
    // that went wrong.
    if (!bOk)
    {
        Tolva_CommandConsole::Printf("content check: %s DOES NOT hold", szWhat);
        ++riFailures;
    }
}

Tolva_Sound_Mixer_Channel_Settings Volume(float fVolume)
{
    Tolva_Sound_Mixer_Channel_Settings xSettings;
    xSettings.m_fVolume = fVolume;
    return xSettings;
}
} // namespace

void Write(Tolva_Chunk_Stream& rxOut)
{
    // The mixer first: events find their channels in it.
    Tolva_Chunk_SoundEvent_Mixer::Description xMixer;
    xMixer.m_fMasterVolume = 0.9f;
    xMixer.m_xEQ.push_back({Tolva_GetHashID("tv"), {{1.0f, -1.5f, 0.5f, 1.0f, 0.0f, 0.0f}}});
    // The second string is the output channel: "sfx" and "code_ui" feed "master", whose own output
    // is empty. Check() follows this link with GetOutput().
    xMixer.m_xChannels.push_back({Tolva_String("master"), Tolva_String(""), Volume(1.0f)});
    xMixer.m_xChannels.push_back({Tolva_String("sfx"), Tolva_String("master"), Volume(1.0f)});
    xMixer.m_xChannels.push_back({Tolva_String("code_ui"), Tolva_String("master"), Volume(1.0f)});
    Tolva_Sound_Mixer_ChannelPreset xQuiet;
    // The cast assigns just the settings part of the preset and leaves its channel hash alone.
    // That matters at the second use below, where the volume drops to 0.5 and the object still has
    // to aim at "sfx".
    static_cast<Tolva_Sound_Mixer_Channel_Settings&>(xQuiet) = Volume(0.8f);
    xQuiet.m_uChannelHash = Tolva_GetHashID("sfx");
    Tolva_Sound_Mixer_ChannelPreset xUI = xQuiet;
    xUI.m_uChannelHash = Tolva_GetHashID("code_ui");
    Tolva_Chunk_SoundEvent_Mixer::Description::Preset xDefault;
    xDefault.m_xName = Tolva_String("Default");
    xDefault.m_ucPriority = 0;
    // Both entries are copied here, so lowering xQuiet afterwards changes "combat" alone.
    // "Default" brings "sfx" from its own 1.0 to 0.8, which is the volume Check() expects after
    // the load.
    xDefault.m_xChannels = {xQuiet, xUI};
    Tolva_Chunk_SoundEvent_Mixer::Description::Preset xCombat;
    xCombat.m_xName = Tolva_String("combat");
    xCombat.m_ucPriority = 5;
    static_cast<Tolva_Sound_Mixer_Channel_Settings&>(xQuiet) = Volume(0.5f);
    xCombat.m_xChannels = {xQuiet};
    xMixer.m_xPresets = {xDefault, xCombat};
    // Check() expects this slot to come back as the music channel.
    xMixer.m_auDefaultChannels[1] = Tolva_GetHashID("sfx");
    Tolva_Chunk_SoundEvent_Mixer::Create(rxOut, xMixer);

    Tolva_Sound_Sample xCreak(Tolva_GetHashID("door_creak"));
    xCreak.m_uWaveHash = Tolva_GetHashID("door_creak.wav");
    xCreak.m_fVolumeFactor = 0.8f;
    xCreak.m_fPitchFactor = 1.1f;
    xCreak.m_bStreamed = true;
    xCreak.m_fStartOffsetMax = 0.25f;
    Tolva_Chunk_SoundEvent_Sample::Create(rxOut, "door_creak", xCreak);

    Tolva_Sound_Event xOpen(Tolva_GetHashID("door_open"));
    // Events hold pointers to their sounds, here to locals of this function, so a sound has to be
    // declared before the event and stay alive until the event's Create() call is done.
    xOpen.m_xSounds.push_back(&xCreak);
    xOpen.SetPlaybackType(TOLVA_SOUND_PLAYBACK_VARIABLE);
    // The playback type is set before this line because the variable parameters belong to that
    // type.
    xOpen.GetVariableParams()->m_afValues[0] = 0.5f;
    xOpen.m_iVolumeModel = 3;
    xOpen.m_pxGraph.reset(new Tolva_Audio_Graph);
    // Two points make a falloff from 1 at 0 to 0 at 20. Halfway, at 10, Check() expects exactly
    // 0.5.
    xOpen.m_pxGraph->AddControlPoint(0.0f, 1.0f);
    xOpen.m_pxGraph->AddControlPoint(20.0f, 0.0f);
    xOpen.m_uMixerPresetHash = Tolva_GetHashID("combat");
    xOpen.m_fMixerPresetBlendTime = 0.5f;
    xOpen.m_uMaxInstances = 4;
    xOpen.m_ucPriority = 120;
    Tolva_Chunk_SoundEvent_Event::Create(rxOut, "door_open", xOpen, "sfx");

    Tolva_Sound_Event xSlam(Tolva_GetHashID("door_slam"));
    // The first sound is itself an event, which is how nesting gets tested. The order counts, as
    // Check() expects slot 0 to be "door_open".
    xSlam.m_xSounds = {&xOpen, &xCreak};
    xSlam.SetPlaybackType(TOLVA_SOUND_PLAYBACK_SEQUENTIAL);
    Tolva_Chunk_SoundEvent_Event::Create(rxOut, "door_slam", xSlam, "master");
    // The alias has no event of its own: Check() looks up "door_alias" and wants the very object
    // found under "door_open".
    Tolva_Chunk_SoundEvent_Mapping::Create(rxOut, Tolva_GetHashID("door_alias"), Tolva_GetHashID("door_open"));
    Tamber4_SoundEventSamples::Write(rxOut);


    // An ambient emitter of the door sound, clipped by a box.
    Tolva_Phonon xHum(200001u);
    xHum.Initialise();
    xHum.m_pxEvent = &xOpen;
    xHum.m_uFlags = Tolva_Phonon::FLAG_ACTIVE_AT_LOAD | Tolva_Phonon::FLAG_CLIP;
    xHum.m_fOuterRadius = 25.0f;
    xHum.m_xPosition = Tolva_Vector_3(4.0f, 0.0f, 8.0f);
    // The box runs from 0 to 8 in x, -3 to 0 in y and 0 to 16 in z, so the emitter at (4, 0, 8)
    // stands midway along x and z, on one of the y faces.
    xHum.m_pxClipVolume->AddVolume(new Tolva_Volume_Cuboid(Tolva_Bounding_Box(0.0f, 8.0f, -3.0f, 0.0f, 0.0f, 16.0f), Tolva_Quat()));
    Tolva_Phonon const* const apxPhonons[1] = {&xHum};
    Tolva_Chunk_SoundEvent_Phonon::Create(rxOut, apxPhonons, 1);

    std::vector<uint8_t> aucStreams = AmbienceFile(12320u, 6000, 22050);
    // Taken before the rain is appended; afterwards size() would cover both files.
    unsigned int const uWindSize = unsigned(aucStreams.size());
    std::vector<uint8_t> const aucRain = AmbienceFile(12321u, 9000, 11025);
    aucStreams.insert(aucStreams.end(), aucRain.begin(), aucRain.end());
    // An entry carries a name, the looping flag and a byte count but no offset, so the entries
    // must stand in the order of the bytes: the rain starts where the wind's uWindSize bytes end.
    Tolva_Chunk_StreamingSounds::Entry const axStreams[2] = {{"ambience_wind", true, uWindSize},
                                                             {"ambience_rain", false, unsigned(aucRain.size())}};
    Tolva_Chunk_StreamingSounds::Create(rxOut, axStreams, 2, reinterpret_cast<char const*>(aucStreams.data()));
}

void WritePlayerVocals(Tolva_Chunk_Stream& rxOut)
{
    // The player's vocals (its actor blueprint names them): a breath sample
    // each for the exertion and the recovery.
    for (char const* pszVocal : {kszPlayerExertion, kszPlayerRecover})
    {
        // For "player_exertion" this gives the sample "player_exertion_breath" and the wave
        // "player_exertion_breath.wav". The event keeps the bare constant, the name the blueprint
        // uses.
        std::string const szSample = std::string(pszVocal) + "_breath";
        Tolva_Sound_Sample xBreath(Tolva_GetHashID(szSample.c_str()));
        xBreath.m_uWaveHash = Tolva_GetHashID((szSample + ".wav").c_str());
        Tolva_Chunk_SoundEvent_Sample::Create(rxOut, szSample.c_str(), xBreath);
        Tolva_Sound_Event xVocal(Tolva_GetHashID(pszVocal));
        xVocal.m_xSounds.push_back(&xBreath);
        // Nothing here defines "sfx"; it is a channel of the mixer that Write() puts out.
        Tolva_Chunk_SoundEvent_Event::Create(rxOut, pszVocal, xVocal, "sfx");
    }
}

int Check()
{
    // Each condition tests its pointers before using them, so an object that did not load counts
    // as a failure and is not dereferenced. The floats are compared with == because both sides
    // come from the same literals and should return unchanged.
    int iFailures = 0;
    Tolva_Sound_Sample const* pxCreak = Tolva_Sound_Event_Storage::FindSample(Tolva_GetHashID("door_creak"));
    Expect(iFailures,
           pxCreak && pxCreak->m_fVolumeFactor == 0.8f && pxCreak->m_bStreamed && pxCreak->m_fStartOffsetMax == 0.25f,
           "the sample sound sample");
    Tolva_Sound_Event const* pxOpen = Tolva_Sound_Event_Storage::FindEvent(Tolva_GetHashID("door_alias"));
    Expect(iFailures,
           pxOpen && pxOpen == Tolva_Sound_Event_Storage::FindEvent(Tolva_GetHashID("door_open")) && pxOpen->GetNumSounds() == 1 &&
               pxOpen->GetPlayableSound(0) == pxCreak && pxOpen->GetVariableParams() &&
               pxOpen->GetVariableParams()->m_afValues[0] == 0.5f && pxOpen->m_pxGraph &&
               pxOpen->m_pxGraph->Evaluate(10.0f) == 0.5f && pxOpen->m_uMaxInstances == 4 && pxOpen->m_ucPriority == 120 &&
               pxOpen->m_uMixerChannelHash == Tolva_GetHashID("sfx") && pxOpen->m_fMixerPresetBlendTime == 0.5f,
           "the sample sound event and its mapping");
    Tolva_Sound_Event const* pxSlam = Tolva_Sound_Event_Storage::FindEvent(Tolva_GetHashID("door_slam"));
    Expect(iFailures, pxSlam && pxSlam->GetNumSounds() == 2 && pxSlam->GetPlayableSound(0) == pxOpen, "the nesting sound event");
    Tolva_Sound_Mixer_Channel const* pxSfx = Tolva_Sound_Mixer_System::FindChannelInternal(Tolva_GetHashID("sfx"));
    Tolva_Sound_Mixer_Channel const* pxUI = Tolva_Sound_Mixer_System::FindChannelInternal(Tolva_GetHashID("code_ui"));
    // The "Default" preset lists 0.8 for both channels. "sfx" takes it, while the code-controlled
    // "code_ui" is expected to stay at its own 1.0.
    Expect(iFailures,
           pxSfx && pxUI && pxSfx->GetOutput() == Tolva_Sound_Mixer_System::FindChannelInternal(Tolva_GetHashID("master")) &&
               pxSfx->GetSettings().m_fVolume == 0.8f && pxUI->IsCodeControlled() && pxUI->GetSettings().m_fVolume == 1.0f &&
               Tolva_Sound_Mixer_System::GetInstance()->m_fMasterVolume == 0.9f &&
               Tolva_Sound_Mixer_System::FindMasterEQParams(Tolva_GetHashID("tv")) &&
               Tolva_Sound_Mixer_System::GetMusicChannel() == Tolva_GetHashID("sfx"),
           "the sample mixer");
    Tolva_Phonon const* pxHum = Tolva_Phonon_System::s_xHandler.FindPhonon(200001u);
    Expect(iFailures,
           pxHum && pxHum->m_pxEvent == pxOpen && pxHum->m_bActive && pxHum->m_fLargestRadius == 25.0f &&
               pxHum->m_pxClipVolume && pxHum->m_pxClipVolume->GetNumVolumes() == 1,
           "the sample phonon");
    Tolva_Audio_StreamInfo const* pxWind = Tolva_Audio_System::GetStreamInfo(Tolva_GetHashID("ambience_wind"));
    Tolva_Audio_StreamInfo const* pxRain = Tolva_Audio_System::GetStreamInfo(Tolva_GetHashID("ambience_rain"));
    // Both streams were written as one run of bytes, so the rain has to start at a higher offset
    // than the wind, and the wind's file name has to lead to the level archive.
    Expect(iFailures,
           pxWind && pxRain && pxWind->m_bLooping && pxRain->m_uOffset > pxWind->m_uOffset &&
               std::strstr(pxWind->m_xFileName.c_str(), "level.tlx"),
           "the sample streamed sounds");
    iFailures += Tamber4_SoundEventSamples::Check();
    return iFailures;
}

int CheckSaveRoundTrip(unsigned int uEntityGuid)
{
    int iFailures = 0;
    unsigned int const uCombat = Tolva_GetHashID("combat");
    Tolva_StaticSaveBlock xPlain(64 * 1024);
    Tolva_CompressedSaveBlock xCompressed(64 * 1024, true);
    xCompressed.Clear(true);
    Tolva_SaveBlock_Base* const apxBlocks[2] = {&xPlain, &xCompressed};
    for (Tolva_SaveBlock_Base* pxBlock : apxBlocks)
    {
        // The queued preset serves as a marker. Resetting the mixer between save and load removes
        // it, so finding it afterwards shows that it came out of the save block and was not just
        // left over.
        Tolva_Sound_Mixer_System::QueuePreset(uCombat, 0.0f, -1.0f);
        // A failed save does not end the pass: the load and the lookup still run, so one block can
        // add up to three failures.
        Expect(iFailures, Tolva_LoadAndSave::SaveToBuffer(*pxBlock), "the level's state saves");
        Tolva_Sound_Mixer_System::Reset();
        Expect(iFailures, Tolva_LoadAndSave::LoadFromBuffer(*pxBlock, true), "the level's save loads");
        Expect(iFailures,
               Tolva_Entity_Server::s_xList.FindEntity(uEntityGuid, true) && Tolva_Sound_Mixer_System::IsPresetQueued(uCombat),
               "the loaded save holds the entity and the mixer's preset");
        // Clears the marker again, so that the second block does not start with the preset
        // restored from the first.
        Tolva_Sound_Mixer_System::Reset();
    }
    return iFailures;
}
} // namespace Tamber4_SoundSamples

namespace Tamber4_SoundSamples
{
namespace Tamber4_MovieSamples_Local
{
namespace
{
char const* const kaszSoundtrackLanguages[] = {"en", "fr"};

bool WriteBytes(std::string const& rszPath, void const* pData, size_t uSize)
{
    // With an error code, create_directories() reports trouble without throwing. The code is not
    // looked at, since a missing folder shows up as a failed fopen() below.
    std::error_code xError;
    std::filesystem::create_directories(std::filesystem::path(rszPath).parent_path(), xError);
    FILE* pxFile = std::fopen(rszPath.c_str(), "wb");
    bool bOk = pxFile && std::fwrite(pData, 1, uSize, pxFile) == uSize;
    // fclose() stands first in the condition so that the file is closed even after a short write.
    // Its result counts because buffered bytes may only go out at that point.
    if (pxFile)
        bOk = std::fclose(pxFile) == 0 && bOk;
    if (!bOk)
        Tolva_CommandConsole::Printf("content builder: cannot write %s", rszPath.c_str());
    return bOk;
}

std::vector<uint8_t> ReadBytes(std::string const& rszPath)
{
    // A file that cannot be opened gives an empty vector, just as an empty file does, so callers
    // have to judge the content.
    std::vector<uint8_t> aucBytes;
    if (FILE* pxFile = std::fopen(rszPath.c_str(), "rb"))
    {
        uint8_t aucPiece[4096];
        size_t uRead = 0;
        while ((uRead = std::fread(aucPiece, 1, sizeof aucPiece, pxFile)) > 0)
            aucBytes.insert(aucBytes.end(), aucPiece, aucPiece + uRead);
        std::fclose(pxFile);
    }
    return aucBytes;
}
} // namespace
} // namespace Tamber4_MovieSamples_Local

bool WriteMovieFiles(std::string const& rszRoot)
{
    using namespace Tamber4_MovieSamples_Local;
    std::string const szMovie = AV::StandIn_WriteMovieFile(1.0, 64, 36);
    bool bOk = WriteBytes(rszRoot + "/fmv/intro.mp4", szMovie.data(), szMovie.size());
    for (size_t uLanguage = 0; uLanguage < sizeof kaszSoundtrackLanguages / sizeof *kaszSoundtrackLanguages; ++uLanguage)
    {
        std::vector<int16_t> aiSamples(22050);
        // Sine tones of 0.02 radians a sample, times one for "en" and two for "fr": at 22050 Hz
        // about 70 and 140 Hz, so the soundtracks can be told apart. The 22050 samples last one
        // second, like the movie.
        for (size_t i = 0; i < aiSamples.size(); ++i)
            aiSamples[i] = int16_t(6000.0 * std::sin(double(i) * 0.02 * double(uLanguage + 1)));
        std::vector<uint8_t> const aucFile = AT::StandIn_WriteIMA4CAF(aiSamples.data(), aiSamples.size(), 22050.0);
        // The write stands before bOk so that it runs even when an earlier file failed.
        bOk = WriteBytes(rszRoot + "/sounds/fmv/" + kaszSoundtrackLanguages[uLanguage] + "/intro.caf", aucFile.data(),
                         aucFile.size()) && bOk;
    }
    return bOk;
}

int CheckMovieFiles(std::string const& rszRoot)
{
    using namespace Tamber4_MovieSamples_Local;
    int iFailures = 0;
    std::vector<uint8_t> const aucMovie = ReadBytes(rszRoot + "/fmv/intro.mp4");
    AV::MovieInfo xInfo;
    // xInfo is read only once ReadMovieBoxes() has succeeded. A duration equal to the timescale
    // means one second, the length asked for in WriteMovieFiles(), whatever the timescale is.
    bool const bMovie = AV::ReadMovieBoxes(aucMovie.data(), aucMovie.size(), xInfo) && xInfo.bHasVideoTrack &&
                        xInfo.fWidth == 64.0f && xInfo.uDuration == xInfo.uTimescale;
    Tolva_CommandConsole::Printf("content check: fmv/intro.mp4 %s", bMovie ? "reads back" : "DOES NOT read back");
    iFailures += bMovie ? 0 : 1;
    for (char const* szLanguage : kaszSoundtrackLanguages)
    {
        std::string const szPath = rszRoot + "/sounds/fmv/" + szLanguage + "/intro.caf";
        std::vector<uint8_t> const aucFile = ReadBytes(szPath);
        Tolva_Chunk_Memory_Stream xStream(static_cast<void const*>(aucFile.data()), unsigned(aucFile.size()));
        Tolva_iOS_WaveBuffer xBuffer;
        xBuffer.ReadFromChunkStream(xStream, unsigned(aucFile.size()), 0, szPath.c_str());
        // IMA4 packs 64 mono samples into 34 bytes. Rounded up, 22050 samples need 345 packets
        // (344 hold just 22016), so the buffer has to be 345 * 34 = 11730 bytes.
        bool const bSound = xBuffer.GetSize() == (22050 + 63) / 64 * 34;
        Tolva_CommandConsole::Printf("content check: %s %s", szPath.c_str(), bSound ? "reads back" : "DOES NOT read back");
        iFailures += bSound ? 0 : 1;
    }
    return iFailures;
}
} // namespace Tamber4_SoundSamples
