/*
 * Works out from two signs which quarter around the container the hit lies in, picks the matching
 * diagonal in a frame built on the flattened facing, and turns it into world axes.
 */
#include "Project/Tamber4/Game/Independent/Entity/Container/ZT_Container_BulletCamDirection.h"

#include "Tolva/Independent/Core/Tolva_Maths.h"

Tolva_Vector_3 ZT_ContainerBulletCamDirection(Tolva_Matrix_3x3 const& rxOrientation, Tolva_Vector_3 const& rxPosition,
                                              Tolva_Vector_3 const& rxHitPosition)
{
    constexpr float kfCos45 = 0.70710678f;
    Tolva_Vector_3 const xColumn = rxOrientation.GetColumn(2);
    Tolva_Vector_3 xFacing{xColumn.x, 0.0f, xColumn.z};
    // A column pointing straight up, such as (0, 1, 0), flattens to zero length and gives no
    // heading to build a frame from.
    if (xFacing.x * xFacing.x + xFacing.z * xFacing.z < 1e-6f)
        xFacing = Tolva_Vector_3{0.0f, 0.0f, 1.0f};
    Tolva_Vector_3 const xToContainer{rxPosition.x - rxHitPosition.x, rxPosition.y - rxHitPosition.y,
                                      rxPosition.z - rxHitPosition.z};
    float const fCross = xToContainer.z * xFacing.x - xToContainer.x * xFacing.z;
    float const fDot = xToContainer.x * xFacing.x + xToContainer.z * xFacing.z;
    // Facing +z with the container at the origin and a hit at (2, 0, 3), fCross is 2 and fDot is
    // -3, giving (0.707, 0, 0.707).
    Tolva_Vector_3 const xLocal{fCross > 0.0f ? kfCos45 : -kfCos45, 0.0f, fDot > 0.0f ? -kfCos45 : kfCos45};
    Tolva_Matrix_3x3 xFrame;
    Tolva_Maths::OrientationFromDirection(xFrame, xFacing);
    return xFrame * xLocal;
}
