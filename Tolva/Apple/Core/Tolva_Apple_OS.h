#pragma once
// Tolva_Apple_OS: the engine's answers to the operating system's life-cycle
// callbacks, called on the main thread by the application delegate.
//
// The background state moves 0 -> 1 -> 2 as the application leaves the
// foreground (resigning, then in the background) and to 3 when it returns.
// OnEnterBackground acts once per stay in the background; OnEnterForeground
// acts only after a resign or a stay in the background.
//
// Threads: main thread only (the application delegate's callbacks).

class Tolva_Apple_OS
{
public:
    enum BackgroundState : unsigned
    {
        BACKGROUND_STATE_ACTIVE = 0,         // never left the foreground
        BACKGROUND_STATE_RESIGNING = 1,      // about to leave the foreground
        BACKGROUND_STATE_IN_BACKGROUND = 2,
        BACKGROUND_STATE_IN_FOREGROUND = 3,  // back in the foreground
    };

    // Pauses a playing movie, else lets the game react (it opens the pause
    // menu in game); then suspends audio and releases held keys.
    static void WillEnterBackground();
    // Unloads the streamed textures, once per stay in the background.
    static void OnEnterBackground();
    // Releases held keys; skips one presented frame unless a load is running.
    static void WillEnterForeground();
    // Resumes a paused movie and the audio.
    static void OnEnterForeground();
    static void OnInterrupt();
    static void WillTerminate() {}
    static void ReceivedMemoryWarning() {}
    static void UpdateCursorVisibility() {}

    static BackgroundState s_eBackgroundState;
};
