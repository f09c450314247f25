#pragma once
// ZT_Vehicle_GroundFrame: what the wheels' ground tests need of the vehicle
// and the camera for one frame (made by ZT_Vehicle_BoneDataModifier).
#include "Tolva/Independent/Core/Tolva_Vector.h"

struct ZT_Vehicle_GroundFrame
{
    Tolva_Vector_3 xVehiclePosition;
    Tolva_Vector_3 xVehicleUp{0.0f, 1.0f, 0.0f};
    Tolva_Vector_3 xCameraPosition;
    // Squared distance from the camera at or beyond which no ray is cast.
    float fRayDistanceSqd = 0.0f;
};
