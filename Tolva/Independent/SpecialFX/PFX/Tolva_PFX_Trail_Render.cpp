// The trail's frame geometry: element parameters, positions through the
// element maths, and the vertex writer's callbacks.
#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_Effect.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_RenderData.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_Templates.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_Trail.h"

#include <algorithm>

namespace
{
namespace TF = Tolva_PFX_TrailFlags;

// Render type 2 keeps positions relative to the camera.
constexpr uint32_t kuTrailCameraRelativeRenderType = 2;
} // namespace

// Works in two passes: the first displaces the positions, the second derives the sides and calls
// the vertex callback. The parameter falls from element 0 to 0 at the last element: with n 4,
// capacity 5 and fraction 0.5 the values are 0.625, 0.375, 0.125 and 0.
void Tolva_PFX_Trail::WriteCamera(uint32_t uCamera, uint32_t uRenderType, Tolva_RUVO_PFX_Trail& rxWriter, Tolva_Vector_3* pxCameraPosition,
                                  VertexCallback pfnVertex) const
{
    Tolva_PFX_Trail_Template const& rxTemplate = *m_pxTemplate;
    uint32_t const n = m_xElements.GetCount();
    uint32_t const C = m_xElements.GetCapacity();
    float const f = m_fSegmentFraction;
    float const D = C > 2 ? static_cast<float>(C - 1) : 1.0f;
    Tolva_Vector_3 const xCamera = Tolva_Camera::GetCameraStorage(uCamera).m_xPosition;
    if (pxCameraPosition)
        *pxCameraPosition = xCamera;
    Tolva_Vector_3 const xOffset = uRenderType == kuTrailCameraRelativeRenderType ? xCamera : Tolva_Vector_3();
    float const fNoiseTime = rxTemplate.m_fNoiseTimeScale * (m_pxEffect ? m_pxEffect->GetLocalTime() : 0.0f);
    // The span is element 0's distance from the last element, in segments, and scales
    // kuPositionAlong to the elements present rather than to the capacity. Two elements with a
    // fraction of 0 give a span of 0, so the inverse is capped at 10000 instead of dividing by
    // zero.
    float const fSpan = static_cast<float>(n) - 2.0f + f;
    float const fInvSpan = fSpan < 0.0001f ? 10000.0f : 1.0f / fSpan;
    // Scratch for the calculated positions (left unset past n): a
    // camera-facing ribbon runs along its neighbours' difference.
    float aafPositions[kuMaxElements][3];
    float afParameters[kuMaxElements];
    auto const PositionOf = [&aafPositions](uint32_t j) { return Tolva_Vector_3(aafPositions[j][0], aafPositions[j][1], aafPositions[j][2]); };
    for (uint32_t j = 0; j < n; ++j)
    {
        float const fAlong = static_cast<float>(n) - 2.0f - static_cast<float>(j) + f;
        float a = j + 1 == n ? 0.0f : fAlong / D;
        Tolva_Vector_3 xPosition(m_xElements[j].m_xPosition);
        if (j == 0 && a > 1.0f && n >= 2)
        {
            // A full ring whose fraction passes 1 would push element 0 beyond parameter 1, so it
            // slides towards element 1 by the excess and the parameter is held at 1. With capacity
            // 5, n 5 and fraction 1.25, a is 1.0625 and the blend is 0.25.
            float const fBlend = std::min((a - 1.0f) * D, 1.0f);
            xPosition = xPosition + (Tolva_Vector_3(m_xElements[1].m_xPosition) - xPosition) * fBlend;
            a = 1.0f;
        }
        afParameters[j] = a;
        // This parameter feeds the position maths alone; the vertex callback still gets a.
        // kuPositionAlong wins when kuByAge is also set, and the last element stays at 0 under
        // either flag.
        float fPositionParameter = a;
        if (j + 1 == n)
            fPositionParameter = 0.0f;
        else if (rxTemplate.m_uFlags & TF::kuPositionAlong)
            fPositionParameter = j == 0 ? 1.0f : fAlong * fInvSpan;
        else if (rxTemplate.m_uFlags & TF::kuByAge)
            fPositionParameter = m_fAge;
        Tolva_PFX_Effect::CalculateTrailElementPosition(xPosition, fPositionParameter, fNoiseTime, rxTemplate, xOffset);
        aafPositions[j][0] = xPosition.x;
        aafPositions[j][1] = xPosition.y;
        aafPositions[j][2] = xPosition.z;
    }
    bool const bCameraFacing = (rxTemplate.m_uFlags & TF::kuCameraFacing) != 0;
    for (uint32_t j = 0; j < n; ++j)
    {
        Tolva_Vector_3 xSide(m_xElements[j].m_xSide);
        // The difference spans both neighbours, and an end element stands in for its own missing
        // neighbour. It reads position j + 1, so the first loop must have finished. The result is
        // not normalised here.
        if (bCameraFacing)
            xSide = PositionOf(j + 1 < n ? j + 1 : j) - PositionOf(j > 0 ? j - 1 : j);
        pfnVertex(rxWriter, PositionOf(j), xSide, afParameters[j], m_fAge);
    }
}

Tolva_PFX_Vertex* Tolva_PFX_Trail::PrepareRenderData(uint32_t uCameraMask, uint32_t uRenderType, Tolva_RUVO_PFX_Trail& rxWriter,
                                                     Tolva_Vector_3* pxCameraPosition, AllocateCallback pfnAllocate,
                                                     VertexCallback pfnVertex) const
{
    uint32_t const n = m_xElements.GetCount();
    // Fewer than two elements make no segment, so nothing is allocated and the caller gets null.
    if (n < 2 || !m_pxTemplate || !pfnAllocate || !pfnVertex)
        return nullptr;
    // Space for two vertices per element is reserved before any camera is written; a failed
    // allocation leaves the camera position output untouched.
    Tolva_PFX_Vertex* pxVertices = pfnAllocate(rxWriter, 2 * n);
    if (!pxVertices)
        return nullptr;
    for (uint32_t u = 0; u < Tolva_Camera::kuMaxCameras; ++u)
        if ((uCameraMask & (1u << u)) && Tolva_Camera::GetCameraStorage(u).m_bActive)
            WriteCamera(u, uRenderType, rxWriter, pxCameraPosition, pfnVertex);
    return pxVertices;
}

void Tolva_PFX_Trail::Platform_PrepareRenderData(uint32_t uCameraMask, uint32_t uRenderType, float const afLightingColour[3])
{
    float const afColour[4] = {afLightingColour[0], afLightingColour[1], afLightingColour[2], 1.0f};
    Tolva_RUVO_PFX_Trail xWriter(afColour, m_fAlpha, m_pxTemplate);
    // The writer must know its trail and cameras before it prepares. It is a local object, so the
    // first vertex's offset is copied into the trail, where it stays until the source resets it.
    xWriter.SetTrail(this, uCameraMask, uRenderType);
    xWriter.PrepareRenderData(this);
    m_iRenderVertexOffset = xWriter.GetFirstVertex();
}
