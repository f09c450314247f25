#pragma once
// ZT_BodyRig_State: where a body rig's smoothing stood (its apparent aim
// and head angles, the directions it turns from and to, its flip timer and
// yaw state, the facing of its last update, and, for a rig that smooths
// its directions, each smoothing's start, target, current value, time run
// and duration), so that a rig made anew can go on from it
// (ZT_Animation_BodyRig::GetState, RestoreState). The actor's save record
// carries it for the client half a load builds.
//
// Threads: main thread.
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

struct ZT_BodyRig_State
{
    // One direction's smoothing.
    struct Turning
    {
        Tolva_Vector_3 xStart{0.0f, 0.0f, 1.0f};
        Tolva_Vector_3 xTarget{0.0f, 0.0f, 1.0f};
        Tolva_Vector_3 xCurrent{0.0f, 0.0f, 1.0f};
        float fElapsed = 0.0f;
        float fDuration = 0.0f;
    };
    // The aim's height: start, target and current value, time run and
    // duration.
    struct Height
    {
        float afValues[3] = {0.0f, 0.0f, 0.0f};
        float fElapsed = 0.0f;
        float fDuration = 0.0f;
    };

    float fApparentAimYaw = 0.0f;
    float fApparentAimPitch = 0.0f;
    float fHeadYaw = 0.0f;
    float fHeadPitch = 0.0f;
    float fFlipTimer = 0.0f;
    int iYawState = 2;   // ZT_Animation_BodyRig::YAW_FREE
    Tolva_Vector_3 xDesiredAim{0.0f, 0.0f, 1.0f};
    Tolva_Vector_3 xCurrentAim{0.0f, 0.0f, 1.0f};
    Tolva_Vector_3 xHeadDirection{0.0f, 0.0f, 1.0f};
    Tolva_Matrix_3x3 xOrientation;
    bool bSmoothed = false;
    Turning xAim;
    Height xAimHeight;
    Turning xHead;
};
