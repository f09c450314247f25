#pragma once
// ZT_SaveGame_System: the save slots and their writes. Placeholder until
// saves are built: its frame step does nothing yet.
//
// Threads: main thread only (frame step).
class ZT_SaveGame_System
{
public:
    static void Update() {}
};
