#pragma once
// Tolva_FMV: full-screen movies. Life-cycle and playback-state entry points
// only; the player itself is still to be built here.
//
// Threads: main thread only (the engine's life cycle and frame steps).
#include "Tolva/Independent/Network/Tolva_Network_MessageTable.h"

#include <cstring>

class Tolva_Message;
class Tolva_VideoToTexture;

class Tolva_FMV
{
public:
    // Its messages from the network; empty until the system is built here.
    static void HandleMessage(Tolva_Message const*) {}
    // Takes message 227 from the network.
    static void Initialise() { Tolva_Network_MessageTable::Register(Tolva_Network_MessageTable::CLIENT, 227, &Tolva_Network_MessageTable::Serve<&HandleMessage>); }
    static void Shutdown() {}

    // Until the player exists, a movie "plays" while s_bStubIsPlaying is set
    // (tests set it).
    static bool IsPlaying() { return s_bStubIsPlaying; }
    static void Pause() {}
    static void Resume() {}

    static inline bool s_bStubIsPlaying = false;

    // Starting a movie, from a file in memory or by name. Until the player
    // is built here neither plays anything (IsPlaying keeps answering the
    // flag above); a buffer that holds no movie (IsMovieBuffer) is refused
    // already, so callers see the answer they will get from the player.
    // fTimeBeforeSkip -1: the movie cannot be skipped; uPreset: the audio
    // preset's hash (0: none).
    static bool NonBlocking_BeginPlayFromBfr(void const* pBuffer, unsigned int uBytes, int iLanguage, float fTimeBeforeSkip,
                                             bool bLetterbox, bool bLoop, int iChannel, unsigned int uPreset)
    {
        (void)iLanguage, (void)fTimeBeforeSkip, (void)bLetterbox, (void)bLoop, (void)iChannel, (void)uPreset;
        return IsMovieBuffer(pBuffer, uBytes);
    }
    static bool NonBlocking_BeginPlay(char const* szName, int iLanguage, float fTimeBeforeSkip, bool bLetterbox, bool bLoop,
                                      int iChannel, unsigned int uPreset)
    {
        (void)iLanguage, (void)fTimeBeforeSkip, (void)bLetterbox, (void)bLoop, (void)iChannel, (void)uPreset;
        return szName && *szName;
    }
    // A frame of the playing movie: its update (with the caller's input
    // context, may be null) and its picture (bClear: clears the frame
    // first). Empty until the player is built.
    static void NonBlocking_Update(void* pContext) { (void)pContext; }
    static void NonBlocking_Render(bool bClear) { (void)bClear; }
    // Ends the playing movie at once, as a skip would.
    static void ForceSkip() {}
    // Which sound systems the movie's frames update (0: none of them).
    static void SetAudioUpdateFlags(unsigned int uFlags) { s_uAudioUpdateFlags = uFlags; }
    static unsigned int GetAudioUpdateFlags() { return s_uAudioUpdateFlags; }
    // Whether the player's own skip keys end a movie; the game clears it
    // while it decides about skips itself through s_pfnUpdateCallback.
    static inline bool s_bAllowDefaultSkipBehaviour = true;
    static inline void (*s_pfnUpdateCallback)() = nullptr;

    // A movie file starts with its file-type box: a 32-bit size, then "ftyp".
    static bool IsMovieBuffer(void const* pBuffer, unsigned int uBytes)
    {
        return pBuffer && uBytes >= 8 && std::memcmp(static_cast<unsigned char const*>(pBuffer) + 4, "ftyp", 4) == 0;
    }

    // The game's calls when a movie starts (with the movie's video object)
    // and when it has ended; null by default. The player calls them once it
    // is built.
    static inline void (*s_pfnPrePlayCallback)(Tolva_VideoToTexture* pxVideo) = nullptr;
    static inline void (*s_pfnPostPlayCallback)() = nullptr;

    // The platform half of full-screen movies.
    static bool Platform_NonBlocking_Update() { return true; }
    static void Platform_Blocking_Update() {}
    // Whether a skip key has just been pressed on a controller.
    static bool Platform_CheckForFMVSkip();
    // The frame-rate cap goes to 240 while a movie plays, and back after.
    static void Platform_PrePlay();
    static void Platform_PostPlay();
    static void Platform_UpdateInput() { PlatformProject_UpdateInput(); }
    // The game's input during a movie (neutral: nothing).
    static void PlatformProject_UpdateInput();

private:
    static inline unsigned int s_uAudioUpdateFlags = ~0u;
};
