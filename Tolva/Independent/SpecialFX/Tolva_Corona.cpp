/*
 * Works out how bright a corona looks from a view and passes coronas on for drawing. The fades
 * multiply one scale in turn, and option bits choose which of them take part. Rendering does no
 * fading itself: it lets the owner's functor refresh the record and then queues it, while the
 * scale is asked for when the quad is built.
 */
#include "Tolva/Independent/SpecialFX/Tolva_Corona.h"

#include <cmath>

#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/SpecialFX/Tolva_Corona_System.h"

namespace Tolva_Corona_Local
{
namespace
{
float ClampUnit(float f) { return f > 0.0f ? (f < 1.0f ? f : 1.0f) : 0.0f; }

// The directional fade: full straight in front, down to the maximum angle's
// floor (negative m) or to nothing at g = m (m of 0 or more) behind.
float DirectionalFactor(Tolva_Vector_3 const& rxDirection, Tolva_Vector_3 const& rxToView, float fDistance, float m)
{
    if (fDistance == 0.0f)
        return 0.0f;
    // Maps the cosine from -1..1 to 0..1. With m = -64/255 a view straight in front gives 1, one
    // from the side about 0.63 and one from behind about 0.25.
    float const g = rxDirection.Dot(rxToView) / fDistance * 0.5f + 0.5f;
    return ClampUnit(m >= 0.0f ? (g - m) / (1.0f - m) : (m + 1.0f) * g - m);
}
}  // namespace
}  // namespace Tolva_Corona_Local

float Tolva_Corona::CalcLightScale(Tolva_Vector_3 const& rxViewPosition, Tolva_Vector_3 const& rxOffset,
                                   Tolva_Vector_3 const& rxViewDirection, float fNearDistance) const
{
    using namespace Tolva_Corona_Local;
    if (m_uOptions & kuOptionHidden)
        return 0.0f;
    Tolva_Vector_3 const xPosition = m_xPosition + rxOffset;
    Tolva_Vector_3 const xToView = rxViewPosition - xPosition;
    float const fDistance = xToView.Magnitude();
    float fScale = 1.0f;
    if ((m_uOptions & kuOptionDirectional) && m_fMaximumAngle > -0.99f)
        fScale = DirectionalFactor(m_xDirection, xToView, fDistance, m_fMaximumAngle);
    if (!(m_uOptions & kuOptionNoDistanceFade) && fDistance > kfFadeStart)
        fScale *= 1.0f - (fDistance - kfFadeStart) / kfFadeLength;
    if (!(m_uOptions & kuOptionNoNearFade) && m_fSize != 0.0f)
    {
        // Depth of the corona beyond the near distance: with a size of 2 and z = 0.5 the scale
        // drops to a quarter.
        float const z = -xToView.Dot(rxViewDirection) - fNearDistance;
        if (z < m_fSize)
        {
            fScale *= z / m_fSize;
            if (fScale < 0.0f)
                fScale = 0.0f;
        }
    }
    return fScale;
}

void Tolva_Corona::Render()
{
    if (m_uOptions & kuOptionHidden)
        return;
    if (m_pxPreRenderFunctor)
        m_pxPreRenderFunctor->Execute(*this);
    Tolva_Corona_System::Platform_RenderCorona(this, 1u << (Tolva_Camera::GetCameraIndex() % 32u));
}
