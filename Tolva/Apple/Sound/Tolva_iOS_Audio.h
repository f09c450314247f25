#pragma once
// Tolva_iOS_Audio: the sound output of this platform. It owns the audio
// session and a graph of one multichannel mixer of 192 mono float buses
// feeding the device output (8.24 fixed-point stereo), all at 22,050 Hz;
// bus s is voice slot s. It keeps the loaded waves (IMA4 packets by name
// hash), hands out the 192 voice slots (a handle is a slot and the slot's
// generation, counted when its voice is destroyed: a handle of a destroyed
// voice is refused), and answers the audio system's platform operations.
//
//   Tolva_iOS_Audio::Initialise();
//   Tolva_iOS_Audio::LoadWave(xStream, uSize, 0, uFlags, "Gun.Shot");
//   Tolva_Audio_VoiceID xVoice = Tolva_iOS_Audio::CreateVoice(Tolva_GetHashID("Gun.Shot"));
//   Tolva_iOS_Audio::GetVoice(xVoice)->Start();
//   ... once per frame: Tolva_iOS_Audio::Update();
//   Tolva_iOS_Audio::DestroyVoice(xVoice);
//
// Suspension is counted: Suspend moves playing voices to state 4 (and new
// voices start there) until as many Resume calls have come; the application
// shell suspends when the application resigns the active state.
//
// Threads: main thread; the render callbacks run on the audio thread (see
// Tolva_iOS_AudioUnitVoice).
#include <cstdint>

#include "Tolva/Independent/Sound/Tolva_Audio_VoiceID.h"

namespace AT
{
struct Graph;
}

class Tolva_Chunk_Stream;
class Tolva_iOS_AudioUnitVoice;
class Tolva_iOS_Voice;
class Tolva_iOS_WaveBuffer;

class Tolva_iOS_Audio
{
public:
    static constexpr double kdSampleRate = 22050.0;
    static constexpr int kiNumVoices = 192;
    static constexpr uint32_t kuMaxFramesPerSlice = 4096;
    static constexpr uint32_t kuOtherAudioPollFrames = 50;

    static void Initialise();
    static void Reset();
    static void Shutdown();
    static void Update();
    static void Suspend();
    static void Resume();
    static void OnApplicationWillResignActive();
    static void OnApplicationDidBecomeActive();
    static void InterruptionListener(void* pUserData, uint32_t uState);
    static void RestartAUGraphAfterInterruption();
    static void UpdateVoices();
    static bool IsUserMusicPlaying();
    static void SetUserMusicPlaying(bool) {}
    static void Project_SetUserMusicPlaying(bool) {}
    static void InitialiseAudioUnitAndGraphProperties();
    static void ShutdownAudioUnitAndGraphProperties();
    static void ResetAudioSessionProperties();

    // Waves and voices. LoadWave always answers true (an unreadable wave is
    // kept empty).
    static bool LoadWave(Tolva_Chunk_Stream& rxStream, unsigned int uSize, unsigned int uType, unsigned int uFlags,
                         char const* szName);
    // A new voice's handle, or no voice.
    static Tolva_Audio_VoiceID CreateVoice(unsigned int uWaveHash);
    static Tolva_Audio_VoiceID CreateVoiceInternal(Tolva_iOS_WaveBuffer const* pxBuffer);
    static Tolva_Audio_VoiceID CreateStreamingVoice(unsigned int uStreamHash, float fStartTime);
    // Nothing for a handle that is not its voice's any more.
    static void DestroyVoice(Tolva_Audio_VoiceID xHandle);
    // The voice of a live handle; null for no voice, a slot outside 0 to 191
    // and a handle whose voice was destroyed.
    static Tolva_iOS_Voice* GetVoice(Tolva_Audio_VoiceID xHandle);
    static int CountFreeVoices();
    // Drops every loaded wave (voices must be destroyed first).
    static void ClearWaves();
    static Tolva_iOS_WaveBuffer const* FindWave(unsigned int uWaveHash);

    // The mixer voice of bus i (0 to 191), else null; the graph, or null.
    static Tolva_iOS_AudioUnitVoice* GetMixerVoice(int iBus);
    static AT::Graph* GetGraph();

    static inline uint32_t s_uSuspended = 0;
    static inline uint32_t s_uUpdateIsOtherAudioPlayingInFrames = kuOtherAudioPollFrames;
};
