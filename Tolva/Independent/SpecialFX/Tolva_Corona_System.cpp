#include "Tolva/Independent/SpecialFX/Tolva_Corona_System.h"

#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/SpecialFX/Tolva_Corona.h"

void Tolva_Corona_System::Render()
{
    Platform_RenderStart();
    Platform_RenderEnd();
}

uint32_t Tolva_Corona_System::GetSortKey(Tolva_Corona const& rxCorona)
{
    uint32_t const uTexture = static_cast<uint32_t>(rxCorona.m_iTextureIndex) & 0xFFFFu;
    return uTexture | (rxCorona.m_fVolumetricDepthScale > 0.0f ? kuVolumetricKeyBit : 0u);
}

bool Tolva_Corona_System::BuildQuad(Tolva_Corona const& rxCorona, Tolva_CameraData const& rxCamera, Vertex axOut[4])
{
    Tolva_Vector_3 xForward, xRight, xUp;
    rxCamera.GetForwardVector(xForward, false);
    rxCamera.GetRightVector(xRight, false);
    rxCamera.GetUpVector(xUp);
    Tolva_Vector_3 xDirection = rxCorona.m_xPosition - rxCamera.m_xPosition;
    xDirection.Normalise();
    if (xDirection.Dot(xForward) < 0.0f)
        return false;
    float const fCornerDistance =
        (rxCamera.m_fNearClipDistance *
         (xForward + xUp * rxCamera.m_fTanHalfVerticalFOV + xRight * rxCamera.m_fTanHalfHorizontalFOV))
            .Magnitude();
    float const fSize = rxCorona.m_fSize;
    Tolva_Vector_3 const xOffset = -xDirection * (fSize * rxCorona.m_fVolumetricDepthScale);
    float const fLightScale = rxCorona.CalcLightScale(rxCamera.m_xPosition, xOffset, xForward, fCornerDistance);
    if (!(fLightScale > 0.0f))
        return false;
    static constexpr float kafCorners[4][2] = {{-1.0f, -1.0f}, {1.0f, -1.0f}, {1.0f, 1.0f}, {-1.0f, 1.0f}};
    static constexpr uint16_t kauTexCoords[4][2] = {{0, 0}, {0xFFFF, 0}, {0xFFFF, 0xFFFF}, {0, 0xFFFF}};
    for (int i = 0; i < 4; ++i)
    {
        Tolva_Vector_3 const xCorner = rxCorona.m_xPosition + xRight * (kafCorners[i][0] * fSize) +
                                       xUp * (kafCorners[i][1] * fSize) + xOffset;
        Vertex& rxVertex = axOut[i];
        rxVertex.m_afPosition[0] = xCorner.x;
        rxVertex.m_afPosition[1] = xCorner.y;
        rxVertex.m_afPosition[2] = xCorner.z;
        rxVertex.m_auTexCoord[0] = kauTexCoords[i][0];
        rxVertex.m_auTexCoord[1] = kauTexCoords[i][1];
        for (int c = 0; c < 3; ++c)
            rxVertex.m_afColour[c] = fLightScale * rxCorona.m_afColour[c];
        rxVertex.m_fDepthSize = fSize * rxCorona.m_fVolumetricDepthScale * 2.0f;
    }
    return true;
}
