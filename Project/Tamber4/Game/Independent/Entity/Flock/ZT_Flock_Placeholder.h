#pragma once
// ZT_Flock_Placeholder: the level's bird flock until the game's flock entity
// exists (its client half owns the birds and drives the flocking engine).
// When a level's players are initialised and the level holds the flock
// blueprint (type kuBlueprintType, blueprint kuBlueprintHash), kuBirds birds
// start in a row beside a fixed flock centre, and a Shared_Flock made from
// the blueprint steers them in the frame step "ZT Flocks" (after the
// entities' threaded update): the drone cache takes each bird's position and
// velocity with the centre as the point to follow, and each bird then moves
// with its drone's velocity over the frame's game time. The flock updates
// without worker tasks, as the flock entity's update does, so its birds move
// the same on any worker count. The level's end destroys it.
//
// Threads: main thread.
#include "Tolva/Independent/Core/Tolva_Vector.h"

class ZT_Flock_Placeholder
{
public:
    static constexpr unsigned int kuBlueprintType = 0xC516C4B6u;
    static constexpr unsigned int kuBlueprintHash = 0xC3FFBFB2u;
    static constexpr unsigned int kuBirds = 4;

    // Makes the flock when the blueprint is loaded (a second call starts again).
    static void Initialise();
    static void Update();
    static void Shutdown();

    static bool IsRunning();
    // 0 while no flock runs.
    static unsigned int GetNumBirds();
    static Tolva_Vector_3 GetBirdPosition(unsigned int uBird);
    static Tolva_Vector_3 GetCentre();
};
