#pragma once
// ZT_Audio_Dialogue_Management, ZT_Audio_Subtitles_Manager, ZT_Sound: the
// game's dialogue lines, subtitles and sound set-up. Placeholder until they
// are built: late initialisation's set-up and the subtitle frame step do
// nothing yet.
//
// Threads: main thread only.
class ZT_Audio_Dialogue_Management
{
public:
    static void Initialise() {}
};

class ZT_Audio_Subtitles_Manager
{
public:
    static void UpdateSubtitles() {}
    static void Shutdown() {}
};

class ZT_Sound
{
public:
    static void Initialise() {}
    static void Update() {}
    static void Shutdown() {}
};
