#pragma once
// ZT_Audio_Manager: the game's sound and dialogue subtitles. Placeholder
// until the game's audio is built: its frame steps do nothing yet.
//
// Threads: main thread only (frame steps).
class ZT_Audio_Manager
{
public:
    static void Update() {}
    static void UpdateSubtitles() {}
};
