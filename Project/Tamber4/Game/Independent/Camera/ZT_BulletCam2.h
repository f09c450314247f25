#pragma once
// ZT_BulletCam2: the camera that follows a fired round. Placeholder: only its
// time scale, which the game time scale follows while it is below 1, and
// its main tracking path (none until the camera is built), whose spline
// gives the bullet's positions to the paths that name it as their source.
//
// Threads: main thread.

class ZT_Tracking_Camera_Path;

class ZT_BulletCam2
{
public:
    // 1 while the camera does not slow the game down.
    static inline float s_fBulletCamTimeScale = 1.0f;

    ZT_Tracking_Camera_Path const* GetMainTrackingPath() const { return m_pxMainTrackingPath; }
    void SetMainTrackingPath(ZT_Tracking_Camera_Path const* pxPath) { m_pxMainTrackingPath = pxPath; }

private:
    ZT_Tracking_Camera_Path const* m_pxMainTrackingPath = nullptr;
};
