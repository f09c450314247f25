#pragma once
// Tolva_FMV: one full-screen movie at a time (a Tolva_VideoToTexture with
// video identifier -1): the start-up logo, a level's intro and outro, movies
// that level logic (message 227) or menu data ("GUIMenu.FMV.PlayFullscreen")
// start.
//
//   Tolva_FMV::NonBlocking_BeginPlay("intro", 32, 0.5f, Tolva_VideoToTexture::RENDER_OPTION_LETTERBOX, false, 0, 0);
//   while (Tolva_FMV::NonBlocking_Update(nullptr))    // the caller's frame loop
//       Tolva_FMV::NonBlocking_Render(true);
//
// Blocking_Play runs that loop itself, with the timer, audio and frame steps.
// A play while a movie plays is refused (the running one is kept). The
// movie opens on the first update after the start; a skip by the player
// (after the minimum played time; never with a negative one) or ForceSkip
// ends it on the update after the one that accepted it.
//
// Until a movie object exists IsPlaying also answers s_bStubIsPlaying, which
// tests set to stand for a playing movie.
//
// Threads: main thread only.
#include "Tolva/Independent/Network/Tolva_Network_MessageTable.h"

#include <cstring>

class Tolva_Message;
class Tolva_VideoToTexture;

class Tolva_FMV
{
public:
    // Language value standing for the current language.
    static constexpr int kiCurrentLanguage = 32;
    static constexpr unsigned int kuDefaultAudioUpdateFlags = 385;
    // The play-movie message's payload (message 227).
    static constexpr unsigned int kuPlayMessageBytes = 76;
    static constexpr unsigned int kuPlayMessageNameBytes = 64;

    // Registers the console command and takes message 227 from the network.
    static void Initialise();
    static void Shutdown() {}
    // Plays the movie of a play-movie message, blocking. A payload that is
    // not 76 bytes, or whose name has no terminator in its 64 bytes, is
    // refused with a console line.
    static void HandleMessage(Tolva_Message const* pxMessage);

    static bool IsPlaying() { return s_bStubIsPlaying || GetVideo() != nullptr; }
    // Requests (carried out by the movie's next update); false without one.
    static bool Pause();
    static bool Resume();

    static inline bool s_bStubIsPlaying = false;

    // Play requests: the name (copied) or a buffer (the caller keeps it until
    // the movie ends), the language (32: the current one), the played
    // seconds before a skip is accepted (negative: never), the render option,
    // the loop flag, the mixer channel hash (0: the movie channel) and the
    // preset hash (0: none). A buffer that holds no movie (IsMovieBuffer), an
    // empty name, or a play while another movie plays is refused.
    static bool NonBlocking_BeginPlayFromBfr(void const* pBuffer, unsigned int uBytes, int iLanguage, float fTimeBeforeSkip,
                                             int iRenderOption, bool bLoop, unsigned int uChannel, unsigned int uPreset);
    static bool NonBlocking_BeginPlay(char const* szName, int iLanguage, float fTimeBeforeSkip, int iRenderOption, bool bLoop,
                                      unsigned int uChannel, unsigned int uPreset);
    // False once the movie is over (pbErrored, when given, then tells whether
    // it failed to open); true while it goes on.
    static bool NonBlocking_Update(bool* pbErrored);
    // Waits (on the loading's state, never a time) until the movie the last
    // update opened has loaded or failed, so the movie's frames do not
    // depend on how fast its file loads.
    static void NonBlocking_WaitForOpen();
    // The black background, then the playing (or paused) movie and, with
    // bSubtitles, its subtitles.
    static void NonBlocking_Render(bool bSubtitles);
    static bool NonBlocking_IsFinished() { return s_bIsFinished; }
    static void NonBlocking_ChangeTimeBeforeSkipAllowed(float fSeconds) { s_fTimeBeforeSkipAllowed = fSeconds; }
    // The whole movie in a frame loop of its own; false when it failed to
    // open (or could not start), true otherwise, skipped or not.
    static bool Blocking_Play(char const* szName, int iLanguage, float fTimeBeforeSkip, int iRenderOption, bool bLoop,
                              unsigned int uChannel, unsigned int uPreset);
    static bool Blocking_PlayFromBfr(void const* pBuffer, unsigned int uBytes, int iLanguage, float fTimeBeforeSkip,
                                     int iRenderOption, bool bLoop, unsigned int uChannel, unsigned int uPreset);
    // Ends the playing movie on the next update, whatever the minimum time.
    static void ForceSkip() { s_bSkipping = true; }
    // Which sound systems blocking play's frames update.
    static void SetAudioUpdateFlags(unsigned int uFlags) { s_uAudioUpdateFlags = uFlags; }
    static void SetAudioUpdateFlagsToDefault() { s_uAudioUpdateFlags = kuDefaultAudioUpdateFlags; }
    static unsigned int GetAudioUpdateFlags() { return s_uAudioUpdateFlags; }
    // "GUIMenu.FMV.PlayFullscreen <filename> [-crop|-letterbox|-stretchtofit]
    // [-loop] [-skip=<seconds>]"
    static bool ConsoleCmd_PlayFullscreen(wchar_t const* wszArgument, bool bNoArgument, bool bHelp);

    // Whether the player's own skip keys end a movie; the game clears it
    // while it decides about skips itself through s_pfnUpdateCallback, which
    // is called every update and ends the movie with ForceSkip.
    static inline bool s_bAllowDefaultSkipBehaviour = true;
    static inline void (*s_pfnUpdateCallback)() = nullptr;

    // A movie file starts with its file-type box: a 32-bit size, then "ftyp".
    static bool IsMovieBuffer(void const* pBuffer, unsigned int uBytes)
    {
        return pBuffer && uBytes >= 8 && std::memcmp(static_cast<unsigned char const*>(pBuffer) + 4, "ftyp", 4) == 0;
    }

    // The game's calls when a movie starts (with the movie's video object)
    // and when it has ended; null by default.
    static inline void (*s_pfnPrePlayCallback)(Tolva_VideoToTexture* pxVideo) = nullptr;
    static inline void (*s_pfnPostPlayCallback)() = nullptr;

    // The playing movie's object, or null.
    static Tolva_VideoToTexture* GetVideo();
    static float GetTimeBeforeSkipAllowed() { return s_fTimeBeforeSkipAllowed; }
    static unsigned int GetSoundTrack() { return s_uSoundTrackIdx; }
    static bool IsSkipping() { return s_bSkipping; }
    // Drops a movie left by a test and puts the defaults back (tests only).
    static void Test_Reset();
    // Tests of the callers' frame logic: plays are checked and accepted but
    // make no movie, and IsPlaying answers s_bStubIsPlaying alone.
    static void Test_UseStubPlayer(bool bStub) { s_bTestStubPlayer = bStub; }

    // The platform half of full-screen movies.
    // Each update of a playing movie (false: the platform ends it).
    static bool Platform_NonBlocking_Update();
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
    static bool PrePlay(char const* szName, void const* pBuffer, unsigned int uBytes, int iLanguage, float fTimeBeforeSkip,
                        int iRenderOption, bool bLoop, unsigned int uChannel, unsigned int uPreset);
    static bool UpdateInput(bool bGameSkip);
    static void PostPlay(bool* pbErrored);
    static void OpenAndPlay();
    static bool RunBlockingFrames();

    static inline unsigned int s_uAudioUpdateFlags = kuDefaultAudioUpdateFlags;
    static inline unsigned int s_uSoundTrackIdx = 0;
    static inline bool s_bSkipping = false;
    static inline float s_fTimeBeforeSkipAllowed = 0.0f;
    static inline bool s_bIsFinished = false;
    static inline bool s_bTestStubPlayer = false;
};
