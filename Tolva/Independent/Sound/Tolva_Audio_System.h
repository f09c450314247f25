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
// Threads: the audio update (Update, UpdateListeners) runs on the audio
// update's thread; the setters are plain writes made by the main thread
// outside that update's window or while loading.
#include "Tolva/Independent/Core/Tolva_String.h"
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"
#include "Tolva/Independent/Core/Resources/Tolva_ResourceSet.h"
#include "Tolva/Independent/Sound/Tolva_Audio_VoiceID.h"
#include "Tolva/Independent/Sound/Tolva_DSP_Params.h"

class Tolva_Audio_Buffer;
class Tolva_Audio_Reverb;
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
    // Position and orientation of the camera of that index.
    void SetFromCamera(int iCamera);
    float CalculateDistanceTo(Tolva_Vector_3 const& xPosition) const { return (xPosition - m_xPosition).Magnitude(); }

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
    static constexpr int kiMaxListeners = 1;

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
    // A voice other voices can be routed into (none on this platform).
    static Tolva_Audio_VoiceID CreateSubmixVoice(bool bBinaural, unsigned int uMusicType, unsigned int uFlags)
    {
        return Platform_CreateSubmixVoice(bBinaural, uMusicType, uFlags);
    }
    // An iterator over live voices, or null.
    static void* CreateVoiceIterator() { return Platform_CreateVoiceIterator(); }
    // The dynamically loaded buffer of a hash, or null.
    static Tolva_Audio_Buffer* GetAudioBuffer(unsigned int uHash) { return Platform_GetAudioBuffer(uHash); }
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
    static Tolva_Audio_Buffer* Platform_GetAudioBuffer(unsigned int uHash);
    static int Platform_GetNumFreeVoices();
    static int Platform_GetNumLiveVoices();
    static bool Platform_EnableBinaural(bool bEnable);
    static void* Platform_CreateVoiceIterator();
    static bool Platform_IsBinauralAvailable();

    // There is one listener: every index answers it.
    static Tolva_Audio_Listener* GetListener(int) { return &s_axListeners[0]; }

    // Registers the stream under the name's hash for the current resource
    // bank; an existing one is kept (only marked as this bank's too) and
    // answered. Destroying a bank forgets the streams no other bank holds.
    // Null when no memory is left.
    static Tolva_Audio_StreamInfo const* AddStreamInfo(char const* szName, char const* szFile, unsigned int uOffset,
                                                       bool bLooping);
    // The stream registered under the hash, or null.
    static Tolva_Audio_StreamInfo const* GetStreamInfo(unsigned int uHash);
    static bool DoesStreamInfoExist(unsigned int uHash) { return GetStreamInfo(uHash) != nullptr; }
    using StreamInfoSet = Tolva_ResourceSet<Tolva_Audio_StreamInfo, unsigned int, 8u>;
    static StreamInfoSet& GetStreamInfoSet();
    // Forgets every stream.
    static void ClearStreamInfo();
    // "Sounds\<name>.ssm" (bStreamed) or "Sounds\<name>.tlx", in one static
    // buffer that the next call overwrites.
    static char const* GetStreamingSoundsFilename(char const* szName, bool bStreamed);

    // The master effects the mixer chooses. The limiter and compressor
    // cross-fade from the setting in force to the new one over fFade seconds
    // (a fade of 0 applies at once); the master chain reaches the platform at
    // the next Update.
    static void SetMasterLimiter(Tolva_DSP_Params_Limiter::Params const& rxParams, float fFade);
    static void GetCurrentMasterLimiterParams(Tolva_DSP_Params_Limiter::Params& rxParams);
    static void SetMasterCompressor(Tolva_DSP_Params_Compressor::Params const& rxParams, float fFade);
    static void GetCurrentMasterCompressorParams(Tolva_DSP_Params_Compressor::Params& rxParams);
    static void SetMasterDSP(unsigned int uChainHash, float fFade);
    static unsigned int GetCurrentMasterDSP() { return s_uCurrentMasterDSP; }
    // Reverb management's bus 0 preset and level (Tolva_Audio_ReverbManagement::GetCurrentReverb).
    static void GetCurrentReverb(Tolva_Audio_Reverb& rxReverb, float& rfLevel);
    static void SetMasterEQ(Tolva_DSP_Params_Biquad::Params const& rxParams) { s_xMasterEQParams = rxParams; }
    static void ClearMasterEQ() { s_xMasterEQParams = Tolva_DSP_Params_Biquad::Params(); }
    static void GetCurrentMasterEQParams(Tolva_DSP_Params_Biquad::Params& rxParams) { rxParams = s_xMasterEQParams; }

    // Stores a copy of the chain under the hash and answers it; null when the
    // hash is taken (the first chain stays) or no chain is given.
    static Tolva_Audio_DSPChain* AddDSPChain(unsigned int uHash, Tolva_Audio_DSPChain const* pxChain);
    static Tolva_Audio_DSPChain const* FindDSPChain(unsigned int uHash);
    static Tolva_Audio_DSPChain const* GetDSPChainByHash(unsigned int uHash) { return FindDSPChain(uHash); }
    static void RemoveDSPChain(unsigned int uHash);
    static int GetNumDSPChains();
    static void ClearDSPChains();

    // Listeners and binaural output.
    using ListenerCallback = void (*)(int iListener, Tolva_Audio_Listener& rxListener);
    // Listener 0 follows camera 0, then the callback (when one is set) moves it.
    static void UpdateListeners();
    static void SetListenerUpdateCallback(ListenerCallback pfnCallback) { s_pfnListenerUpdateCallback = pfnCallback; }
    static int GetNumActiveListeners() { return s_axListeners[0].IsActive() ? 1 : 0; }
    // True when the state is reached or the platform refused the switch;
    // false when binaural output is asked for and the platform has none.
    static bool EnableBinaural(bool bEnable);
    static bool IsBinauralEnabled() { return s_bBinaural; }
    static bool IsBinauaralAvailable() { return Platform_IsBinauralAvailable(); }
    static float GetBinauralWetDry() { return s_fBinauralWetDry; }

    // Occlusion settings shared by the voices.
    static void SetGUIDToIgnoreForOcclusion(unsigned int uGUID, unsigned int uListener);
    static unsigned int GetGUIDToIgnoreForOcclusion(unsigned int uListener);
    static bool IsOcclusionUpdateEnabled() { return s_bShouldUpdateOcclusion; }
    static void SetOcclusionUpdateEnabled(bool bEnabled) { s_bShouldUpdateOcclusion = bEnabled; }
    static float GetOcclusionCPUTimePerFrame() { return s_fOcclusionCPUTimePerFrame; }
    static float GetDistanceFilterMinRange() { return 50.0f; }
    static float GetDistanceFilterMaxRange() { return 150.0f; }

    // Master effects, listener callback, binaural and occlusion settings back
    // to their start (tests only).
    static void Test_Reset();

private:
    friend struct Tolva_Audio_SystemTestAccess;
    // Listener, master-effect and binaural start state and console entries.
    static void InitialiseMaster();
    // Moves the cross-fades on and hands a pending master chain to the platform.
    static void AdvanceCrossFades(float fDelta);

    static Tolva_Audio_Listener s_axListeners[kiMaxListeners];
    static inline ListenerCallback s_pfnListenerUpdateCallback = nullptr;
    static inline unsigned int s_auOcclusionGUIDsToIgnore[kiMaxListeners] = {};
    static inline Tolva_DSP_Params_Limiter::Params s_xLimiterParams[2];
    static inline int s_iCurrentLimiter = 0;
    static inline float s_fLimiterCrossFade = 1.0f;
    static inline float s_fLimiterCrossFadeTime = 1.0f;
    static inline Tolva_DSP_Params_Compressor::Params s_xCompressorParams[2];
    static inline float s_fCompressorCrossFade = 1.0f;
    static inline float s_fCompressorCrossFadeTime = 1.0f;
    static inline Tolva_DSP_Params_Biquad::Params s_xMasterEQParams;
    static inline unsigned int s_uCurrentMasterDSP = 0;
    static inline bool s_bPendingMasterDSPChange = false;
    static inline float s_fPendingMasterDSPFade = 0.0f;
    static inline bool s_bBinaural = false;
    static inline float s_fBinauralWetDry = 1.0f;
    static inline bool s_bShouldUpdateOcclusion = true;
    static inline float s_fOcclusionCPUTimePerFrame = 0.001f;
    static inline bool s_bPlatformInitialisedOK = false;
    static inline unsigned int s_uActiveSpeakers = 0;
    static inline int s_iNumActiveSpeakers = 0;
};
