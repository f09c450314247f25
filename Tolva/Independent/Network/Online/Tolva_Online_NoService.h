#pragma once
// Tolva_Online_NoService: the online services that have no back end on this
// platform (no object registered in their class factory) give their
// neutral answers, and the first time in a run that one is asked for it
// says so on the console, once per service:
//   "Online: no lobby service on this platform"
//   "Online: no leaderboards service on this platform"
//   "Online: no statistics service on this platform"
//   "Online: no friends list service on this platform"
//   "Online: no matchmaking service on this platform"
//   "Online: no chat service on this platform"
// Each service's entry points call Say on their no-back-end path.
//
//   if (!GetInstance()) { Tolva_Online_NoService::Say(Tolva_Online_NoService::SERVICE_CHAT); return; }
//
// Threads: main thread only, like the services.

class Tolva_Online_NoService
{
public:
    enum SERVICE : unsigned int
    {
        SERVICE_LOBBY = 0,
        SERVICE_LEADERBOARDS = 1,
        SERVICE_STATISTICS = 2,
        SERVICE_FRIENDS = 3,
        SERVICE_MATCHMAKING = 4,
        SERVICE_CHAT = 5,
        SERVICE_COUNT = 6,
    };

    // The console line of the service, the first time this run; nothing after.
    static void Say(SERVICE eService);
    static bool WasSaid(SERVICE eService);
    static char const* GetName(SERVICE eService);
    // A fresh run: nothing said yet (tests).
    static void Test_Reset();

private:
    static inline unsigned int s_uSaid = 0;
};
