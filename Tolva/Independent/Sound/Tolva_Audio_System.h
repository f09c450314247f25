#pragma once
// Tolva_Audio_System: the audio output. Its listeners (world positions
// that positioned sounds are heard from), the active speakers, the master
// effect settings the mixer hands it, the index of streamed sounds (name hash
// to the archive file and byte offset their data lives at), the named DSP
// chains the sound data define, and the voices, which the platform makes and
// keeps (Platform_... operations, defined once by the platform layer) and
// everything above addresses by Tolva_Audio_VoiceID (a slot and its
// generation: a handle of a destroyed voice is refused, even once its slot
// holds another voice).
//
//   Tolva_Audio_System::AddStreamInfo("Music.Intro", "Levels\\Sample.tlx", 4096, false);
//   Tolva_Audio_VoiceID xVoice = Tolva_Audio_System::CreateStreamingVoice(Tolva_GetHashID("Music.Intro"), 0, 0.0f, 0);
//   if (Tolva_Audio_Voice* pxVoice = Tolva_Audio_System::GetVoice(xVoice)) pxVoice->Start();
//   Tolva_Audio_System::DestroyVoice(xVoice);   // xVoice is no voice again
//
// Threads: main thread only (streams are registered by the thread that loads
// archives, between frames).
#include "Tolva/Independent/Core/Tolva_String.h"
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"
#include "Tolva/Independent/Sound/Tolva_Audio_VoiceID.h"
#include "Tolva/Independent/Sound/Tolva_DSP_Params.h"

class Tolva_Audio_DSPChain;
class Tolva_Audio_Voice;
class Tolva_Chunk_Stream;

class Tolva_Audio_Listener
{
public:
    Tolva_Vector_3 const& GetPosition() const { return m_xPosition; }
    void SetPosition(Tolva_Vector_3 const& xPosition) { m_xPosition = xPosition; }
    // Columns: right, up, forward.
    Tolva_Matrix_3x3 const& GetOrientation() const { return m_xOrientation; }
    void SetOrientation(Tolva_Matrix_3x3 const& xOrientation) { m_xOrientation = xOrientation; }
    bool IsActive() const { return m_bActive; }
    void SetActive(bool bActive) { m_bActive = bActive; }

private:
    Tolva_Matrix_3x3 m_xOrientation{};
    Tolva_Vector_3 m_xPosition{};
    bool m_bActive = false;
};

struct Tolva_Audio_StreamInfo
{
    Tolva_String m_xFileName;
    unsigned int m_uOffset = 0;
    bool m_bLooping = false;
};

class Tolva_Audio_System
{
public:
    static constexpr int kiMaxListeners = 4;

    enum Speakers : unsigned int
    {
        SPEAKER_FRONT_LEFT = 0,
        SPEAKER_FRONT_RIGHT = 1,
        SPEAKER_CENTRE = 2,
        SPEAKER_LOW_FREQUENCY = 3,
        SPEAKER_REAR_LEFT = 4,
        SPEAKER_REAR_RIGHT = 5,
        SPEAKER_SIDE_LEFT = 6,
        SPEAKER_SIDE_RIGHT = 7,
        SPEAKER_BACK_CENTRE = 8,
        SPEAKER_COUNT = 9,
    };

    // Makes listener 0 active, installs the wave loader of resource archives
    // and brings the platform's output up; answers the platform's result.
    static bool Initialise();
    static void Reset();
    static void Shutdown();
    // Once per audio update: the platform updates every live voice.
    static void Update();
    static bool IsPlatformInitialised() { return s_bPlatformInitialisedOK; }

    // Speakers the platform's output has (set by the platform at start).
    static void SetSpeakerActive(Speakers eSpeaker);
    static bool IsSpeakerActive(Speakers eSpeaker);
    static int GetNumActiveSpeakers() { return s_iNumActiveSpeakers; }
    // One bit a speaker slot (voice share: the voices' panning loop).
    static unsigned int GetActiveSpeakerMask() { return s_uActiveSpeakers; }
    // Unit direction (x right, y forward) of a speaker seen from the listener;
    // a stereo pair sits at +-70 degrees, a single speaker straight ahead.
    static Tolva_Vector_2 GetSpeakerPosition(Speakers eSpeaker);
    // Half-width in radians over which a speaker receives a sound.
    static float GetSpeakerBleed(Speakers eSpeaker);

    // Voices. The music type and flags pass through to the platform; fStartTime
    // is the start offset in seconds. Each answers a handle, or no voice.
    static Tolva_Audio_VoiceID CreateVoice(unsigned int uWaveHash, unsigned int uMusicType, float fVolume, unsigned int uFlags);
    static Tolva_Audio_VoiceID CreateStreamingVoice(unsigned int uStreamHash, unsigned int uMusicType, float fStartTime,
                                                    unsigned int uFlags);
    // Nothing for no voice; otherwise destroys the voice (when the handle is
    // still its voice's) and sets the handle to no voice.
    static void DestroyVoice(Tolva_Audio_VoiceID& rxHandle);
    // Null for no voice and for handles the platform does not know (a
    // destroyed voice's among them).
    static Tolva_Audio_Voice* GetVoice(Tolva_Audio_VoiceID xHandle);
    static int GetNumFreeVoices();
    // Voice counts for the per-second report (manager share).
    static int GetNumLiveVoices();
    // One wave of uSize bytes at the stream's position (bit 0 of the flags:
    // looping); called by the resource-archive loader.
    static bool LoadWave(Tolva_Chunk_Stream& rxStream, unsigned int uSize, unsigned int uTypeWord, unsigned int uFlags,
                         char const* szName);

    // The platform's half.
    static bool Platform_Initialise();
    static void Platform_Reset();
    static void Platform_Shutdown();
    static void Platform_Update();
    static Tolva_Audio_VoiceID Platform_CreateVoice(unsigned int uWaveHash, unsigned int uMusicType, float fVolume,
                                                    unsigned int uFlags);
    static Tolva_Audio_VoiceID Platform_CreateStreamingVoice(unsigned int uStreamHash, unsigned int uMusicType, float fStartTime,
                                                             unsigned int uFlags);
    static Tolva_Audio_VoiceID Platform_CreateSubmixVoice(bool bBinaural, unsigned int uMusicType, unsigned int uFlags);
    static void Platform_DestroyVoice(Tolva_Audio_VoiceID xHandle);
    static Tolva_Audio_Voice* Platform_GetVoice(Tolva_Audio_VoiceID xHandle);
    static void Platform_SetMasterDSP(unsigned int uChainHash, float fFade);
    static bool Platform_LoadWave(Tolva_Chunk_Stream& rxStream, unsigned int uSize, unsigned int uTypeWord,
                                  unsigned int uFlags, char const* szName);
    static void* Platform_GetAudioBuffer(unsigned int uHash);
    static int Platform_GetNumFreeVoices();
    static int Platform_GetNumLiveVoices();
    static bool Platform_EnableBinaural(bool bEnable);
    static void* Platform_CreateVoiceIterator();
    static bool Platform_IsBinauralAvailable();

    // Null outside 0 to kiMaxListeners - 1. [Limit: 0 <= iIndex < kiMaxListeners]
    static Tolva_Audio_Listener* GetListener(int iIndex)
    {
        return iIndex >= 0 && iIndex < kiMaxListeners ? &s_axListeners[iIndex] : nullptr;
    }

    // Registers the stream under the name's hash; an existing one is kept and
    // answered. Null when no memory is left.
    static Tolva_Audio_StreamInfo const* AddStreamInfo(char const* szName, char const* szFile, unsigned int uOffset,
                                                       bool bLooping);
    // The stream registered under the hash, or null.
    static Tolva_Audio_StreamInfo const* GetStreamInfo(unsigned int uHash);
    // Forgets every stream.
    static void ClearStreamInfo();

    // The master effects the mixer chooses (applied by the platform's output
    // over fFade seconds; kept here until one exists).
    static void SetMasterLimiter(Tolva_DSP_Params_Limiter::Params const& rxParams, float fFade);
    static void SetMasterCompressor(Tolva_DSP_Params_Compressor::Params const& rxParams, float fFade);
    static void SetMasterDSP(unsigned int uChainHash, float fFade);

    static inline Tolva_DSP_Params_Limiter::Params s_xMasterLimiter;
    static inline Tolva_DSP_Params_Compressor::Params s_xMasterCompressor;
    static inline unsigned int s_uMasterDSPChain = 0;

    // Stores a copy of the chain under the hash (replacing one stored before).
    static void AddDSPChain(unsigned int uHash, Tolva_Audio_DSPChain const* pxChain);
    static Tolva_Audio_DSPChain const* FindDSPChain(unsigned int uHash);
    static void ClearDSPChains();

private:
    static Tolva_Audio_Listener s_axListeners[kiMaxListeners];
    static inline bool s_bPlatformInitialisedOK = false;
    static inline unsigned int s_uActiveSpeakers = 0;
    static inline int s_iNumActiveSpeakers = 0;
};
