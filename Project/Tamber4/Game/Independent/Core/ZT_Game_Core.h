#pragma once
// ZT_Game_Core: the game's core. Placeholder: only whether the bullet camera
// (the camera that follows a fired round) is running, which the renderer asks.
//
// Threads: set on the main thread; read by the render passes of the frame.

class ZT_Game_Core
{
public:
    static bool IsBulletCamActive() { return s_bBulletCamActive; }
    static void SetBulletCamActive(bool bActive) { s_bBulletCamActive = bActive; }
    static void Test_Reset() { s_bBulletCamActive = false; }

private:
    static inline bool s_bBulletCamActive = false;
};
