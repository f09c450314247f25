#pragma once
// ZT_FrontEnd: the game's menus outside a level. Placeholder: whether the
// front end is still in one of its start-up states (the first state, the
// initial download, front-end loading, the loading after the initial
// screens), which the cloud saves ask before restarting it, and the restart
// requests it was given, counted.
//
// Threads: main thread.

class ZT_FrontEnd
{
public:
    static bool IsInStartupState() { return s_bInStartupState; }
    static void SetInStartupState(bool bIn) { s_bInStartupState = bIn; }
    static void RequestRestart() { ++s_uRestartRequests; }
    static unsigned int GetRestartRequests() { return s_uRestartRequests; }
    static void Test_Reset()
    {
        s_bInStartupState = true;
        s_uRestartRequests = 0;
    }

private:
    static inline bool s_bInStartupState = true;
    static inline unsigned int s_uRestartRequests = 0;
};
