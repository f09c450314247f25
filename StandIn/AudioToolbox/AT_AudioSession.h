#pragma once
// AudioToolbox stand-in: the application's audio session.
//
// One session per process: its category, preferred hardware rate and
// activation, an interruption listener, and the "other audio is playing"
// property. Tests and the host drive it with StandIn_... calls: another
// application's music starting, an interruption beginning or ending (the
// listener is called on the calling thread).
//
// Threads: any thread; the listener runs on the thread that interrupts.
#include <cstdint>

namespace AT
{
enum AudioSessionInterruptionState : uint32_t
{
    kAudioSessionEndInterruption = 0,
    kAudioSessionBeginInterruption = 1,
};

inline constexpr uint32_t kAudioSessionCategory_AmbientSound = 0x616D6269u;  // 'ambi'

typedef void (*AudioSessionInterruptionListener)(void* pUserData, uint32_t uState);

// Run loop and mode are not used here. A second call keeps the first listener
// and answers an error, as the platform does.
int32_t AudioSessionInitialize(void* pRunLoop, char const* szMode, AudioSessionInterruptionListener pfnListener,
                               void* pUserData);
int32_t AudioSessionSetPreferredHardwareSampleRate(double dRate);
int32_t AudioSessionSetCategory(uint32_t uCategory);
int32_t AudioSessionSetActive(bool bActive);
// Writes whether another application plays audio (1 or 0).
int32_t AudioSessionGetOtherAudioIsPlaying(uint32_t* puPlaying);

// What the session holds, for tests.
struct StandIn_SessionState
{
    double dPreferredRate;
    uint32_t uCategory;
    bool bActive;
    bool bInitialised;
    uint32_t uOtherAudioReads;  // times the other-audio property was read
};
StandIn_SessionState StandIn_GetSessionState();
void StandIn_SetOtherAudioPlaying(bool bPlaying);
// Calls the listener with the state (nothing without one).
void StandIn_Interrupt(uint32_t uState);
// Back to a fresh process's session (no listener, nothing set).
void StandIn_ResetSession();
}  // namespace AT
