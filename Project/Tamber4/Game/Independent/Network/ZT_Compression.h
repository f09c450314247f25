#pragma once
// ZT_Compression: the game's compressed forms of positions and other message
// fields. Placeholder until the message spine is built: the game core builds
// its damage-type table once the shared archive is in (Initialise, from the
// common initialisation; Shutdown frees it), sets the default position
// compression each time the network starts, and nothing is compressed yet.
//
// Threads: main thread only.
class ZT_Compression
{
public:
    static void Initialise() {}
    static void Shutdown() {}
    static void SetDefaultPositionCompression() {}
};
