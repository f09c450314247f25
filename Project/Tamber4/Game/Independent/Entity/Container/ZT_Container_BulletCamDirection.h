#pragma once
// Where a bullet camera that ends on a container first looks from: level,
// 45 degrees off the container's facing (the third column of its orientation
// on the ground plane; +z when that is too short), on the side of the
// container the shot came from.
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

Tolva_Vector_3 ZT_ContainerBulletCamDirection(Tolva_Matrix_3x3 const& rxOrientation, Tolva_Vector_3 const& rxPosition,
                                              Tolva_Vector_3 const& rxHitPosition);
