#pragma once
// Tolva_GUIMenu_FMV_System: the registry of menu videos. Video elements
// register their movie set-up (file, target texture, sound track, switches,
// mixer channel) and get an integer handle (from 1, never reused); equal
// set-ups share one entry. The registry creates, opens, starts and destroys
// the playing video (Tolva_VideoToTexture) of an entry, and lets only one
// menu video exist at a time. A video is kept by heartbeats (each draw of
// its element, a Play of a playing video, GetVideoToTexture, HeartBeat):
// one whose last heartbeat is more than four frames old is stopped by the
// menu step's Update. A movie that failed to open leaves its entry failed
// for good.
//
//   int iHandle = Tolva_GUIMenu_FMV_System::RegisterFMV(xName, iTexture, 0, true, false, false, 0);
//   Tolva_GUIMenu_FMV_System::Play(iHandle);       // one menu video at a time
//   ... each frame: HeartBeat(iHandle); the menu step runs Update()
//   Tolva_GUIMenu_FMV_System::DeregisterFMV(iHandle);   // iHandle becomes -1
//
// Unknown handles: IsCompletedOrErrored true, IsPlaying false,
// GetVideoToTexture null; the other operations do nothing.
//
// Threads: main thread only (the menu step, the elements and game code).
#include "Tolva/Independent/Core/Tolva_String.h"

#include <memory>
#include <vector>

class Tolva_VideoToTexture;

class Tolva_GUIMenu_FMV_System
{
public:
    // Heartbeats older than this many frames stop the video.
    static constexpr unsigned int kuHeartBeatFrames = 4;
    static constexpr unsigned int kuFlagLooped = 0x1;
    static constexpr unsigned int kuFlagSoundOff = 0x2;
    static constexpr unsigned int kuFlag4 = 0x4;

    struct Tolva_GUIMenu_FMV
    {
        Tolva_VideoToTexture* pxVideo = nullptr; // owned (ended through Destroy)
        unsigned int uVideoFlags = 0;
        int iTextureIndex = -1;
        unsigned int uFileNameHash = 0;
        Tolva_String xFileName;
        unsigned int uAudioTrack = 0;
        unsigned int uMixerChannel = 0;
        int iHandle = -1;
        int iRegistrationCount = 1;
        int iPlayCount = 0;
        unsigned int uHeartBeatFrame = 0;
        unsigned int uPlayStartFrame = 0;
        bool bFailed = false;
    };

    // From the menu system's start-up: no video counted.
    static void Initialise();
    // From the menu system's reset: Shutdown.
    static void Reset() { Shutdown(); }
    // Every entry removed, its video deleted at once; handles held become
    // unknown (the next handle is not reset).
    static void Shutdown();
    // Once a frame from the menu step: ready videos start; videos without a
    // recent heartbeat are stopped.
    static void Update();

    static int RegisterFMV(Tolva_String const& rxFileName, int iTextureIndex, unsigned int uAudioTrack, bool bSoundOn, bool bLooped,
                           bool bFlag4, unsigned int uMixerChannel);
    // One registration withdrawn (the entry goes with the last); the handle
    // becomes -1.
    static void DeregisterFMV(int& riHandle);
    static Tolva_GUIMenu_FMV const* FindFMV(int iHandle);
    static void DeleteFMV(int iHandle);
    static bool IsPlaying(int iHandle);
    static bool IsCompletedOrErrored(int iHandle);
    // Creates and opens the entry's video (refused while another menu video
    // exists or another entry's video draws into the same texture); for a
    // video already opened, one more play. False when refused or failed.
    static bool Play(int iHandle);
    // One play stopped; the last one destroys the video.
    static void Stop(int iHandle);
    static void StopAllForced();
    // The entry's video (null when none), with a heartbeat.
    static Tolva_VideoToTexture* GetVideoToTexture(int iHandle);
    // False (and the handle -1) when no entry has it.
    static bool ValidateHandle(int& riHandle);
    static void HeartBeat(int iHandle);
    static void DebugOutput(unsigned int, unsigned int) {}

    static unsigned int GetNumMoviesPlaying() { return s_uNumMoviesPlaying; }
    static unsigned int GetEntryCount() { return static_cast<unsigned int>(s_xRegisteredFMV.size()); }

private:
    static Tolva_GUIMenu_FMV* Find(int iHandle);
    // The entry's video destroyed (deferred) and forgotten, one fewer counted.
    static void DropVideo(Tolva_GUIMenu_FMV& rxEntry);

    static inline std::vector<std::unique_ptr<Tolva_GUIMenu_FMV>> s_xRegisteredFMV;
    static inline unsigned int s_uNumMoviesPlaying = 0;
    static inline int s_iNextHandle = 1;
};
