// The client actor's state setters: teleport with its clean-up, the
// camera direction's reset, cover state and normal, landing classes.
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"

#include "Tolva/Independent/Core/Maths/Tolva_Interpolator.h"
#include "Tolva/Independent/Entity/Triggers/Tolva_ServerEntity_ActionTrigger.h"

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

void ZT_ClientEntity_Actor::SetCoverState(unsigned int uState)
{
    constexpr unsigned int kuStateNoLeaveAction = 1u << 17;
    constexpr unsigned int kuStateCoverBits = (1u << 1) | (1u << 2);
    if (uState != m_uCoverState && IsLocalPlayer())
    {
        if (uState == 0 && !(m_uStateFlags & kuStateNoLeaveAction))
        {
            Tolva_ServerEntity_ActionTrigger::TriggerAction(kuActionLeftCover);
            m_uStateFlags &= ~kuStateCoverBits;
        }
        else if (m_uCoverState == 0 && uState != 0)
            Tolva_ServerEntity_ActionTrigger::TriggerAction(kuActionEnteredCover);
    }
    m_uCoverState = uState;
}

void ZT_ClientEntity_Actor::SetCoverNormal(Tolva_Vector_3 const& rxNormal)
{
    Tolva_Vector_3 const xChange = rxNormal - m_xCoverNormal;
    if (xChange.Dot(xChange) >= 1e-6f)
        m_xCoverNormal = rxNormal;
}

unsigned int ZT_ClientEntity_Actor::GetImpactClass(float fFallDistance)
{
    for (unsigned int uClass = 3; uClass >= 1; --uClass)
        if (fFallDistance >= s_afImpactAnimHeightThresholds[uClass])
            return uClass;
    return 0;
}
