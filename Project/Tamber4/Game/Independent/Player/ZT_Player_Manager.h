#pragma once
// ZT_Player_Manager: the local players' frame work (control maps, the early
// update that reads input, cameras, the players' update, their rendering
// and light values). Placeholder until players are built: the frame
// sequence calls these steps and they do nothing yet.
//
// Threads: main thread only (frame steps).
class ZT_Player_Manager
{
public:
    static void UpdateControlMaps() {}
    static void EarlyUpdate() {}
    static void UpdateCameras() {}
    static void Update() {}
    static void Render() {}
    static void UpdateLightValues() {}
};
