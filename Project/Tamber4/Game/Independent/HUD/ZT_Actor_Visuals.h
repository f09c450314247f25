#pragma once
// ZT_Actor_Visuals: what the HUD draws over actors: ghost images at last
// known positions and the tagging silhouettes. Placeholder until those are
// built: their render steps do nothing yet.
//
// Threads: main thread only (frame steps).
class ZT_Actor_Visuals
{
public:
    static void RenderGhostImages() {}
    static void RenderTagSilhouettes() {}
};
