#pragma once
// ZT_MessageBuffer: game messages held back for the bullet camera (sent when
// their delay runs out or the camera reaches their node). Placeholder until
// the shots are built: its frame step ("ZT Message Buffer", after the game
// time scale, whose step it counts delays in) holds nothing yet.
//
// Threads: main thread only.
class ZT_MessageBuffer
{
public:
    static void Update() { ++s_uUpdates; }
    static unsigned int GetUpdates() { return s_uUpdates; }
    static void Test_Reset() { s_uUpdates = 0; }

private:
    static inline unsigned int s_uUpdates = 0;
};
