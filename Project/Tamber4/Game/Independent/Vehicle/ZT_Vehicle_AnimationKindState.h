#pragma once
// ZT_Vehicle_AnimationKindState: what a vehicle kind's client update hands
// its animation handler (turret and machine-gun aim, the turret animation's
// end time and side, the plane parts' requests, the truck's door) and what
// the handler reports back by clearing a request or setting a done flag.
// The client vehicle owns one; the kinds fill it, the handlers read it.
//
// Threads: written by the vehicle's message handling, read and changed by
// its threaded update (never at the same time).
#include "Tolva/Independent/Core/Tolva_Vector.h"

struct ZT_Vehicle_AnimationKindState
{
    // Turret.
    float fTurretAnimationEndTime = 0.0f;
    bool bTurretTurnsLeft = false;
    Tolva_Vector_3 xTurretAim{0.0f, 0.0f, 0.0f};
    Tolva_Vector_3 xMGAim{0.0f, 0.0f, 0.0f};
    // Anti-grav: off the ground, and the plane parts (request, done).
    bool bOffTheGround = false;
    bool bWingsDownRequested = false;
    bool bWingsDown = false;
    bool bWingsUpRequested = false;
    bool bWheelsUpRequested = false;
    bool bWheelsUp = false;
    bool bBombBayDoorsRequested = false;
    bool bBombBayDoorsOpen = false;
    bool bRocketDownRequested = false;
    bool bRocketDown = false;
    // Truck: a door message asked for the door open.
    bool bDoorOpen = false;
};
