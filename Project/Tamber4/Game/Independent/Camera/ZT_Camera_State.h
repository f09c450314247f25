#pragma once
// ZT_Camera_State: where a camera's pose and smoothing stood (its pose, probe
// and listener, the game camera's blended offsets and its kind's own
// smoothing: the third-person camera's lagged pivot, the first-person and
// aiming cameras' emerge blends, the set last chosen), and
// ZT_Camera_HandlerState: the camera handler's blend, look-at and collision
// smoothing, its published camera data and the states of the camera in use
// and the one blended from (ZT_Camera_Handler::GetState, RestoreState), so
// that a handler made anew by a load goes on as the saved one would have.
// The player's actor's save record carries it.
//
// Threads: main thread.
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

struct ZT_Camera_State
{
    Tolva_Vector_3 xPosition;
    Tolva_Vector_3 xDirection{0.0f, 0.0f, 1.0f};
    Tolva_Matrix_3x3 xOrientation;
    float fFOV = 0.0f;
    float fNearClip = 0.0f;
    float fCollisionRadius = 0.0f;
    Tolva_Vector_3 xCollisionPoint;
    Tolva_Vector_3 xListenerPosition;
    Tolva_Matrix_3x3 xListenerOrientation;
    bool bJustBegun = false;
    // A game camera's.
    Tolva_Vector_3 xPivot;
    Tolva_Vector_3 xPivotOffset;
    Tolva_Vector_3 xCameraOffset;
    Tolva_Vector_3 xCollisionOffset;
    float fOffsetBlendRate = 0.0f;
    // The third-person camera's lagged pivot and its offset.
    Tolva_Vector_3 xLaggedPivot;
    Tolva_Vector_3 xLaggedPivotOffset;
    // The first-person camera's emerge position and weight; the aiming
    // camera's emerged position and emerge blend.
    Tolva_Vector_3 xEmergePosition;
    float fEmergeWeight = 0.0f;
    // The aiming camera's emerging to the left and to the right.
    bool abEmerging[2] = {false, false};
    // The set the third-person or aiming camera chose last.
    unsigned int uLastSet = 0;
};

// How many sets a camera type chooses its last set from (0: it keeps none):
// the third-person cameras' 12, the aiming cameras' 9.
constexpr unsigned int ZT_Camera_SetCountOf(unsigned int uType)
{
    return uType <= 2 ? 12u : (uType >= 4 && uType <= 6 ? 9u : 0u);
}

struct ZT_Camera_HandlerState
{
    // The camera types of the camera in use (0 to 12) and the one blended
    // from (0 to 12, 13 for none), and the reported type (0 to 13).
    unsigned int uCurrent = 0;
    unsigned int uPrevious = 13;
    unsigned int uReported = 13;
    bool bBlending = false;
    bool bFirstUpdate = true;
    bool bLookAtInUse = false;
    bool bShoulderSwap = false;
    float fBlendElapsed = 0.0f;
    float fBlendDuration = 0.0f;
    float fBlendWeight = 1.0f;
    float fSmoothedCollisionDistance = -1.0f;
    Tolva_Vector_3 xLookDirection{0.0f, 0.0f, 1.0f};
    Tolva_Vector_3 xLookAtPoint;
    // The published camera data.
    Tolva_Vector_3 xDataPosition;
    Tolva_Matrix_3x3 xDataOrientation;
    float fDataHalfVerticalFOV = 0.0f;
    float fDataNearClip = 0.0f;
    ZT_Camera_State xCurrent;
    ZT_Camera_State xPrevious;
};
