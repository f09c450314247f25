// The move-tests handler's movement limits that follow from a sweep's
// outcome.
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_MoveTestsHandler.h"

#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Enums.h"

#include <cmath>

// Cuts a requested speed down to what a sweep's outcome allows: a move that met nothing keeps it,
// while a hindered one is judged by how far and in which direction the actor got, giving idle,
// walk or the full request.
unsigned int ZT_Actor_MoveTestsHandler::ClassifyMoveInDirection(bool bHit, Tolva_Vector_3 const& rxReached,
                                                                Tolva_Vector_3 const& rxDirection, unsigned int uRequestedSpeed,
                                                                Tolva_Vector_3* pxSlide)
{
    if (!bHit)
        return uRequestedSpeed;
    float const fReached = rxReached.Magnitude();
    float const fDirection = rxDirection.Magnitude();
    if (fReached < 1e-4f || !(fDirection > 0.0f))
        return ZT_MOVEMENTSPEED_IDLE;
    Tolva_Vector_3 const xDirection = rxDirection * (1.0f / fDirection);
    if (fReached < 0.01f && (rxReached * (1.0f / fReached)).Dot(xDirection) >= 0.7f)
        return ZT_MOVEMENTSPEED_IDLE;
    Tolva_Vector_3 xHorizontal(rxReached.x, 0.0f, rxReached.z);
    float const fHorizontal = xHorizontal.Magnitude();
    if (!(fHorizontal > 0.0f))
        return ZT_MOVEMENTSPEED_IDLE;
    xHorizontal *= 1.0f / fHorizontal;
    float const fAlong = xHorizontal.Dot(xDirection);
    if (fAlong < 0.4f)
        return ZT_MOVEMENTSPEED_IDLE;
    // Written only once the idle cases are passed, so pxSlide stays untouched on idle and when
    // nothing was hit.
    if (pxSlide)
        *pxSlide = xHorizontal;
    // On the level, reaching (0.5, 0, 0.5) towards (1, 0, 0) gives about 0.707 and keeps the
    // speed, while (0.4, 0, 0.6) gives about 0.55 and walks.
    if (fAlong < 0.7f || fHorizontal / fReached < s_xTuning.fCosineSlopeAngleLimit)
        return ZT_MOVEMENTSPEED_WALK;
    return uRequestedSpeed;
}
