#pragma once
// ZT_Actor_Visuals: what the HUD draws over actors: ghost images at last
// known positions and the tagging silhouettes. The ghost-image step does
// nothing yet; the silhouette step runs the tagging system's pass.
//
// Threads: main thread only (frame steps).
class ZT_Actor_Visuals
{
public:
    static void RenderGhostImages() {}
    static void RenderTagSilhouettes();
};
