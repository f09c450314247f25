#include "Tolva/Independent/Animation/Tolva_AnimationBlend.h"

#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Animation/Tolva_AnimationController.h"
#include "Tolva/Independent/Camera/Tolva_Camera.h"

#include <cmath>

void Tolva_AnimationBlend::UpdateLODWeight(Tolva_AnimationController const& rxPrevious)
{
    Tolva_Animation const* pxAnimation = rxPrevious.GetAnimation();
    if (!pxAnimation && m_pxNext)
        pxAnimation = m_pxNext->GetAnimation();
    if (!pxAnimation)
        return;
    Tolva_CameraData const& rxCamera = Tolva_Camera::GetCurrentCamera();
    float const* const pfPosition = pxAnimation->GetModelSpaceTransforms().m_xRoot.m_aafRows[3];
    float const fX = pfPosition[0] - rxCamera.m_xPosition.x;
    float const fY = pfPosition[1] - rxCamera.m_xPosition.y;
    float const fZ = pfPosition[2] - rxCamera.m_xPosition.z;
    // Distance times the field of view: what the instance covers on screen
    // goes with that, so a zoomed-in camera keeps the blend longer.
    float const fScaled = 2.0f * rxCamera.m_fHalfVerticalFOV * std::sqrt(fX * fX + fY * fY + fZ * fZ);
    float const fFade = (m_fLODFarDistance - fScaled) * m_fLODInverseRange;
    // Written so that a non-finite fade counts as faded out.
    m_fLODWeight = fFade > 0.0f ? (fFade < 1.0f ? fFade : 1.0f) : 0.0f;
}
