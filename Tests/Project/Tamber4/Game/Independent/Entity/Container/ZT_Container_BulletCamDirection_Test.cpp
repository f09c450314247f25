#include "Project/Tamber4/Game/Independent/Entity/Container/ZT_Container_BulletCamDirection.h"

#include <gtest/gtest.h>

#include <cmath>

// The camera direction is level, 45 degrees off the facing, and on the
// side of the container the shot came from.
TEST(ZT_ClientContainer_BulletCam, DiagonalTowardsTheShot)
{
    struct Case
    {
        Tolva_Vector_3 xFacingColumn;
        Tolva_Vector_3 xHit;  // the container stands at (1, 2, 3)
    };
    Case const axCases[] = {
        {{0, 0, 1}, {3, 0, 6}},     // front right
        {{0, 0, 1}, {-3, 5, 6}},    // front left, from above
        {{0, 0, 1}, {3, 2, -4}},    // behind right
        {{1, 0, 0}, {-2, 2, 5}},    // turned: behind left
        {{0.6f, 0.5f, -0.8f}, {4, 1, -1}},
        {{0, 1, 0}, {2, 2, 5}},     // facing straight up: +z is the facing
    };
    for (Case const& rx : axCases)
    {
        Tolva_Matrix_3x3 xOrientation;
        xOrientation.SetColumn(2, rx.xFacingColumn);
        Tolva_Vector_3 const xPosition{1, 2, 3};
        Tolva_Vector_3 const xOut = ZT_ContainerBulletCamDirection(xOrientation, xPosition, rx.xHit);
        Tolva_Vector_3 xFacing{rx.xFacingColumn.x, 0, rx.xFacingColumn.z};
        if (xFacing.x * xFacing.x + xFacing.z * xFacing.z < 1e-6f)
            xFacing = Tolva_Vector_3{0, 0, 1};
        float const fLength = std::sqrt(xFacing.x * xFacing.x + xFacing.z * xFacing.z);
        float const fAlong = (xOut.x * xFacing.x + xOut.z * xFacing.z) / fLength;
        Tolva_Vector_3 const xToHit{rx.xHit.x - xPosition.x, 0, rx.xHit.z - xPosition.z};
        EXPECT_NEAR(xOut.y, 0.0f, 1e-5f);
        EXPECT_NEAR(xOut.x * xOut.x + xOut.z * xOut.z, 1.0f, 1e-4f);
        EXPECT_NEAR(std::fabs(fAlong), 0.70710678f, 1e-4f);
        EXPECT_GT(xOut.x * xToHit.x + xOut.z * xToHit.z, 0.0f) << rx.xHit.x << " " << rx.xHit.z;
        EXPECT_GT(fAlong * (xToHit.x * xFacing.x + xToHit.z * xFacing.z), 0.0f) << rx.xHit.x << " " << rx.xHit.z;
    }
}
