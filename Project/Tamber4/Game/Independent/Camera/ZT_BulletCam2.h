#pragma once
// ZT_BulletCam2: the camera that follows a fired round. Placeholder: only its
// time scale, which the game time scale follows while it is below 1.
//
// Threads: main thread.

class ZT_BulletCam2
{
public:
    // 1 while the camera does not slow the game down.
    static inline float s_fBulletCamTimeScale = 1.0f;
};
