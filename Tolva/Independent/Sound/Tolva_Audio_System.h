#pragma once
// Tolva_Audio_System: the audio output. So far its listeners (world positions
// that positioned sounds are heard from), the master effect settings the
// mixer hands it, the index of streamed sounds (name hash to the archive
// file and byte offset their data lives at) and the named DSP chains the
// sound data define.
//
//   Tolva_Audio_System::AddStreamInfo("Music.Intro", "Levels\\Sample.tlx", 4096, false);
//   Tolva_Audio_StreamInfo const* pxInfo = Tolva_Audio_System::GetStreamInfo(Tolva_GetHashID("Music.Intro"));
//
// Threads: main thread only (streams are registered by the thread that loads
// archives, between frames).
#include "Tolva/Independent/Core/Tolva_String.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"
#include "Tolva/Independent/Sound/Tolva_DSP_Params.h"

class Tolva_Audio_DSPChain;

class Tolva_Audio_Listener
{
public:
    Tolva_Vector_3 const& GetPosition() const { return m_xPosition; }
    void SetPosition(Tolva_Vector_3 const& xPosition) { m_xPosition = xPosition; }

private:
    Tolva_Vector_3 m_xPosition{};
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
};
