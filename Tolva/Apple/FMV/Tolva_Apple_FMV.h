#pragma once
// The platform movie player: one stand-in player per open video object (a
// full-screen movie and movies into textures play side by side), decoded
// into Metal textures through a video texture cache. The movie's soundtrack is not
// taken from the movie but played as a streaming voice from
// "Sounds/FMV/<language>/<name>.caf" (English when the language has none),
// so it goes through the mixer.
//
// The ...ObjC calls drive the current player: the one the last open made or
// selected (OpenVideoObjC alone makes one without a video when there is none).
//
// Player states: 0 none, 1 loading (the asset's tracks load on another
// thread), 2 loaded, 3 playing, 4 paused, 5 finished or stopped. The loading
// thread builds the player objects and only then publishes state 2; the main
// thread reads the state first and touches the objects only after it has
// seen 2. A player's movie is replaced or stopped only after its loading
// thread has ended.
//
// Threads: main thread, except the track-loading completion.
namespace MTL
{
class Texture;
}
namespace CV
{
struct PixelBuffer;
}
class Tolva_VideoToTexture;
class Tolva_RUVO_Resource_Texture;

bool OpenVideoObjC(char const* szPath);
// Waits for the opened movie's loading thread (its state, never a time): once
// back, the player is loaded or failed.
void WaitForVideoLoadObjC();
bool IsVideoLoadedObjC();
bool IsVideoPlayingObjC();
bool IsVideoPausedObjC();
bool IsVideoFinishedObjC();
// Loaded, but the file held no movie (no movie header or no video track).
bool IsVideoFailedObjC();
void GetVideoInformationObjC(unsigned int& ruWidth, unsigned int& ruHeight, float& rfSeconds);
bool PlayVideoObjC();
bool PauseVideoObjC();
// Moves the picture to a played time (clamped to the movie's end).
bool SeekVideoObjC(float fSeconds);
float GetPlayedTimeObjC();
// The texture of the frame at the item's time, or null.
MTL::Texture* GetVideoTextureObjC();
// The BGRA frame at the item's time (the caller releases it), or null.
CV::PixelBuffer* CopyVideoPixelBufferObjC();
// The texture holding the playing full-screen movie's latest frame (what
// the video texture index, -3, draws), or null before its first frame.
Tolva_RUVO_Resource_Texture* GetFullScreenFrameTextureObjC();
// Whether the video object's open made a player of its own.
bool IsVideoPlayerOwnerObjC(Tolva_VideoToTexture const* pxVideo);
// Makes the video's own player the current one; false without one.
bool SelectVideoPlayerObjC(Tolva_VideoToTexture const* pxVideo);
// The players of video objects (tests).
unsigned int GetVideoPlayerCountObjC();
// Rebuilds every player after the return to the foreground and seeks each
// picture to its video's soundtrack position.
void FMVReset_Objc();
// Stops the current player and lets its movie go.
void StopVideoAndCleanupObjC();
// The player state (tests).
int GetVideoPlayerStateObjC();
