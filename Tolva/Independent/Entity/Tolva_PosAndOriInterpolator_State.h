#pragma once
// Tolva_PosAndOriInterpolator_State: a position and orientation
// interpolator's ring as it stands (Tolva_PosAndOriInterpolator::GetState,
// RestoreState), so that a saved game's entity shows on from the samples
// its interpolator held rather than from a history started again.
//
// The ring's entries in their slots (not oldest first): each sample's
// position, orientation and time (the time offset included), and in spline
// mode its velocity. iNewest is the interpolator's own: -2 empty, -1 one
// sample (in slot 0), else the newest sample's slot.
//
// Threads: a plain value.
#include "Tolva/Independent/Core/Tolva_Quat.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

struct Tolva_PosAndOriInterpolator_State
{
    // Larger rings are not taken (no owner makes one).
    static constexpr unsigned int kuMaxEntries = 16;
    struct Sample
    {
        Tolva_Vector_3 xPosition;
        Tolva_Quat xOrientation;
        float fTime = 0.0f;
        Tolva_Vector_3 xVelocity;  // spline mode only
    };
    unsigned int uTotalEntries = 2;
    bool bSpline = false;
    int iNewest = -2;
    bool bWrapped = false;
    Sample axSamples[kuMaxEntries];
};
