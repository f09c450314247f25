#pragma once
// ZT_BulletTrail_Manager: the trails fired rounds leave. Placeholder until
// ballistics are built: its frame step does nothing yet.
//
// Threads: main thread only (frame step).
class ZT_BulletTrail_Manager
{
public:
    static void Update() {}
};
