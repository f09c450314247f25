#pragma once
// ZT_Audio_Manager: the game's sound. Placeholder until the game's audio
// is built: its frame step does nothing yet (the subtitles' step is the
// game core's, ZT_Game_Core::UpdateSubtitles).
//
// Threads: main thread only (frame steps).
class ZT_Audio_Manager
{
public:
    static void Update() {}
};
