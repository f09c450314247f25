#pragma once
// ZT_StartCamera: the view while the local player's camera handler has
// nothing to follow (the player has no actor yet): the level is seen from
// its first start position. A frame step
// before the renderer's camera snapshot puts the engine's current camera at
// start position 0 of the current environment (its point and orientation),
// so the frame constants and visibility see the level from where the player
// starts. Without a start position the camera is left where it is; once
// the local player's camera handler has published a pose the step leaves
// the camera to it.
//
// Life cycle: Initialise (the game's late initialisation, once the frame
// sequence exists) adds the step, Shutdown removes it.
//
// Threads: main thread (the life cycle and the frame step).
#include "Tolva/Independent/Core/Tolva_Hash.h"

class ZT_StartCamera
{
public:
    static constexpr unsigned int kuStepID = Tolva_GetHashID("Start Camera");

    static void Initialise();
    static void Shutdown();
    // The step: true when the camera was placed.
    static bool FrameStep();
};
