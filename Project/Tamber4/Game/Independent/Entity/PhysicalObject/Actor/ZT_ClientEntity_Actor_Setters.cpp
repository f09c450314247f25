// The client actor's state setters: teleport with its clean-up and the
// camera direction's reset.
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"

#include "Tolva/Independent/Core/Maths/Tolva_Interpolator.h"

#include <cmath>

void ZT_ClientEntity_Actor::ResetCameraDirection(Tolva_Vector_3 const& rxDirection, bool bSnap)
{
    if (std::isnan(rxDirection.x) || std::isnan(rxDirection.y) || std::isnan(rxDirection.z))
        return;
    if (!IsLocalPlayer() && m_pxPlayerDirection)
    {
        m_pxPlayerDirection->SetValues(rxDirection, rxDirection);
        if (bSnap)
            m_pxPlayerDirection->SetTargetValue(rxDirection, 0.0f);
    }
    m_xCameraDirection = rxDirection;
}

void ZT_ClientEntity_Actor::TeleportTo(Tolva_Vector_3 const& xPosition, Tolva_Matrix_3x3 const& xOrientation)
{
    Tolva_Vector_3 const xOld = GetCurrentPosition();
    ZT_ClientEntity_PhysicalObject::TeleportTo(xPosition, xOrientation);
    Tolva_Vector_3 xForward = xOrientation.GetColumn(2);
    float const fLength = std::sqrt(xForward.Dot(xForward));
    if (fLength > 0.0f)
        xForward = Tolva_Vector_3(xForward.x / fLength, xForward.y / fLength, xForward.z / fLength);
    if (IsAIActor())
        m_xAimDirection = xForward;
    ResetCameraDirection(xForward, false);
    Tolva_Vector_3 const xMoved = xPosition - xOld;
    if (xMoved.Dot(xMoved) > kfSmoothingResetDistanceSquared)
        ResetSmoothedVelocity();
    m_uCorpseSearchTarget = kuNoGuid;
}
