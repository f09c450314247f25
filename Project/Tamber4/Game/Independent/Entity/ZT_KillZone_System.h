#pragma once
// ZT_KillZone_System: runs every kill zone of a multiplayer level once a
// frame. Placeholder until kill zones are built: its frame step does nothing.
//
// Threads: main thread only (frame step).
class ZT_KillZone_System
{
public:
    static void Update() {}
};
