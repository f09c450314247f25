/*
 * Rates how poorly the current camera sees a physics block as one integer, where a larger number
 * marks a better candidate for culling. BeginScoring must run before the first block of a pass,
 * because it takes the camera snapshot that the blocks are then measured against. CalculateScore
 * fills the scratch members for one block and the three value methods read them, so their results
 * hold only for the block scored last.
 */
#include "Tolva/Independent/Entity/Container/Tolva_ContainerHeuristic.h"

#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Entity/Container/Tolva_Container_PhysicsBlock.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Object.h"

#include <cmath>

void Tolva_ContainerHeuristic_CurrentCameraVisibility::BeginScoring()
{
    Tolva_CameraData const& rxCamera = Tolva_Camera::GetCurrentCamera();
    m_xCameraPosition = rxCamera.m_xPosition;
    m_xCameraForward = rxCamera.m_xOrientation.GetColumn(2);
}

bool Tolva_ContainerHeuristic_CurrentCameraVisibility::CalculateScore(unsigned int uEntityGuid, Tolva_Container_PhysicsBlock const& rxBlock,
                                                                      unsigned int& ruScore, bool&)
{
    Tolva_Physics_Object const* const pxBody = rxBlock.GetPhysics();
    if (!pxBody)
        return false;
    m_uLastRenderedFrame = FindLastRenderedFrame(uEntityGuid, rxBlock.GetBlockID());
    m_xBox = pxBody->GetBroadphaseAABB();
    m_xCentre = m_xBox.GetCentre();
    Tolva_Vector_3 const xSize = m_xBox.GetSize();
    m_fRadius = 0.5f * std::sqrt(xSize.x * xSize.x + xSize.y * xSize.y + xSize.z * xSize.z);
    // Each term is truncated separately: values of 0.257, 0.5 and 0.0125 give 25 + 150 + 2 = 177,
    // out of at most 600.
    ruScore = static_cast<unsigned int>(CalculateObjectLookAtValue() * 100.0f) +
              static_cast<unsigned int>(CalculateObjectLastFrameRenderedValue() * 300.0f) +
              static_cast<unsigned int>(CalculateObjectNearFarValue() * 200.0f);
    return true;
}

float Tolva_ContainerHeuristic_CurrentCameraVisibility::CalculateObjectLookAtValue() const
{
    Tolva_Vector_3 xTo = m_xCentre - m_xCameraPosition;
    float const fLength = std::sqrt(xTo.x * xTo.x + xTo.y * xTo.y + xTo.z * xTo.z);
    // A camera exactly at the box centre leaves a zero vector, so the dot is 0 and the value is 1.
    if (fLength > 0.0f)
        xTo = xTo * (1.0f / fLength);
    float const fDot = xTo.x * m_xCameraForward.x + xTo.y * m_xCameraForward.y + xTo.z * m_xCameraForward.z;
    return fDot <= 0.0f ? 1.0f : 1.0f - fDot;
}

float Tolva_ContainerHeuristic_CurrentCameraVisibility::CalculateObjectLastFrameRenderedValue() const
{
    unsigned int const uNow = Tolva_Timers::GetFrameNumber();
    // The comparison keeps the unsigned subtraction from wrapping when the recorded frame is not
    // behind the current one.
    unsigned int const uFrames = uNow > m_uLastRenderedFrame ? uNow - m_uLastRenderedFrame : 0u;
    return uFrames < 50 ? static_cast<float>(uFrames) / 50.0f : 1.0f;
}

float Tolva_ContainerHeuristic_CurrentCameraVisibility::CalculateObjectNearFarValue() const
{
    // The negated test also catches a NaN radius.
    if (!(m_fRadius > 0.0f))
        return 1.0f;
    Tolva_Vector_3 const xTo = m_xCentre - m_xCameraPosition;
    float const fRadii = std::sqrt(xTo.x * xTo.x + xTo.y * xTo.y + xTo.z * xTo.z) / m_fRadius;
    return fRadii < 1000.0f ? fRadii / 1000.0f : 1.0f;
}
