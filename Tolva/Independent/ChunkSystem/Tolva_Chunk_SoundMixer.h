#pragma once
// Mixer chunks:
//
//   "SDMX" the mixer (v0..18): master volume; master dynamics by version
//          (limiter, optionally one per platform name hash; compressor; HDR
//          window; equaliser biquads by key); the channels (name, output
//          channel name, settings); the presets (name, channel settings by
//          channel hash, priority, fades, duration, flags); the default
//          cutscene, music, streaming and movie channel hashes. Refused when
//          the mixer already has channels. Read whole before anything is
//          made; then "Default" is applied with no fade.
//   "SMXG" the mixer's preset queue in a save (v0): ten u32 preset hashes
//          (Tolva_Sound_Mixer_System::WriteToStream / ReadFromStream).
//
//   Tolva_Chunk_SoundEvent_Mixer::Description xMixer;   ... fill ...
//   Tolva_Chunk_SoundEvent_Mixer::Create(xStream, xMixer);            // version 18
//   Tolva_Chunk_Sound_Mixer_InGame::Create(xSaveBlock);
//
// Threads: the thread that loads archives; saves on the main thread.
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_String.h"
#include "Tolva/Independent/Sound/Tolva_DSP_Params.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Mixer.h"

#include <vector>

class Tolva_SaveBlock_Base;

class Tolva_Chunk_SoundEvent_Mixer
{
public:
    static constexpr TOLVA_CHUNKID kuID = Tolva_ChunkID("SDMX");
    static constexpr int kiMaxVersion = 18;

    // A mixer as the chunk carries it.
    struct Description
    {
        struct Channel
        {
            Tolva_String m_xName;
            Tolva_String m_xOutputName;
            Tolva_Sound_Mixer_Channel_Settings m_xSettings;
        };
        struct Preset
        {
            Tolva_String m_xName;
            float m_fValue = 0.0f;
            std::vector<Tolva_Sound_Mixer_ChannelPreset> m_xChannels;
            unsigned char m_ucPriority = 1;
            float m_fFadeInTime = 1.0f;
            float m_fFadeOutTime = 1.0f;
            float m_fDuration = 0.0f;
            unsigned int m_uValue = 0;
            bool m_bSidechainCompression = true;
            bool m_bTransient = false;
        };
        struct PlatformLimiter
        {
            unsigned int m_uPlatformHash = 0;
            Tolva_DSP_Params_Limiter::Params m_xParams;
        };
        struct EQBand
        {
            unsigned int m_uKey = 0;
            Tolva_DSP_Params_Biquad::Params m_xParams;
        };

        float m_fMasterVolume = 1.0f;
        bool m_bPerPlatformLimiters = false;
        Tolva_DSP_Params_Limiter::Params m_xLimiter;
        std::vector<PlatformLimiter> m_xPlatformLimiters;
        Tolva_DSP_Params_Compressor::Params m_xCompressor;
        Tolva_Audio_HDRSettings m_xHDR;
        std::vector<EQBand> m_xEQ;
        std::vector<Channel> m_xChannels;
        std::vector<Preset> m_xPresets;
        unsigned int m_auDefaultChannels[4] = {}; // cutscene, music, streaming sound, movie
    };

    static bool Process(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream);
    static void Create(Tolva_Chunk_Stream& rxStream, Description const& rxMixer);
};

class Tolva_Chunk_Sound_Mixer_InGame
{
public:
    static constexpr TOLVA_CHUNKID kuID = Tolva_ChunkID("SMXG");
    static constexpr unsigned int kuHeaderSize = 16;
    static bool Process(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream);
    static void Create(Tolva_Chunk_Stream& rxStream);
    static void Create(Tolva_SaveBlock_Base& rxBlock);
};

// Conversion of stored module indices for module-linking data: a table
// that, when its module count matches, maps indices below 65536.
class Tolva_ModuleIndex_Conversion
{
public:
    static void ClearArray();
    // Sets the valid flag when the stored count (or, with none stored,
    // iFallback) equals iExpected.
    static void CheckNumberOfModules(int iExpected, int iFallback);
    // -1 while not valid; through the table below 65536 when a count is
    // stored; any other index unchanged.
    static int ConvertIndex(int iIndex);
    // Stores the table (uCount entries).
    static void SetArray(int const* piIndices, unsigned int uCount);

private:
    static inline std::vector<int> s_xArray;
    static inline unsigned int s_uNumModules = 0;
    static inline bool s_bValid = false;
};
