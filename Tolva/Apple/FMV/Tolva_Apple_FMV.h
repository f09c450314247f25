#pragma once
// The platform movie player: one movie at a time, decoded into Metal
// textures through a video texture cache. The movie's soundtrack is not
// taken from the movie but played as a streaming voice from
// "Sounds/FMV/<language>/<name>.caf" (English when the language has none),
// so it goes through the mixer.
//
// Player states: 0 none, 1 loading (the asset's tracks load on another
// thread), 2 loaded, 3 playing, 4 paused, 5 finished or stopped. The loading
// thread builds the player objects and only then publishes state 2; the main
// thread reads the state first and touches the objects only after it has
// seen 2. A completion of a movie that has since been replaced or stopped is
// ignored.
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
// Whether the video object's open made the current player.
bool IsVideoPlayerOwnerObjC(Tolva_VideoToTexture const* pxVideo);
// Rebuilds the player after the return to the foreground and seeks the
// picture to the soundtrack's position.
void FMVReset_Objc();
void StopVideoAndCleanupObjC();
// The player state (tests).
int GetVideoPlayerStateObjC();
