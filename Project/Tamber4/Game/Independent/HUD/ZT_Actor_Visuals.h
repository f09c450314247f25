#pragma once
// ZT_Actor_Visuals: what the HUD draws over actors: ghost images at last
// known positions (each player actor's ghost image handler) and the tagging
// silhouettes (the tagging system's pass).
//
// Threads: main thread only (frame steps).
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_GhostImageHandler.h"

class ZT_Actor_Visuals
{
public:
    static void RenderGhostImages() { ZT_Actor_GhostImageHandler::RenderGhostImages(); }
    static void RenderTagSilhouettes();
};
