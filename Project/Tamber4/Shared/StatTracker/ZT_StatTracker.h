#pragma once
// ZT_StatTracker: the game's statistics. Placeholder until statistics are
// built: its frame step does nothing yet.
//
// Threads: main thread only (frame step).
class ZT_StatTracker
{
public:
    static void Update() {}
};
