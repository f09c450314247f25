#pragma once
// Tolva_Corona: a camera-facing glow over a light source, as the corona
// renderer reads it: position, size (half the quad's width), texture index
// (negative: none), colour and volumetric depth scale (above 0: the quad is
// moved towards the camera and drawn with the volumetric pipeline).
//
// Threads: values only.
#include <cstdint>

#include "Tolva/Independent/Core/Tolva_Vector.h"

class Tolva_Corona
{
public:
    static constexpr uint32_t kuOptionHidden = 1u << 0;

    Tolva_Vector_3 m_xPosition;
    float m_fSize = 1.0f;
    int32_t m_iTextureIndex = -1;
    float m_afColour[3] = {1.0f, 1.0f, 1.0f};
    float m_fVolumetricDepthScale = 0.0f;
    uint32_t m_uOptions = 0;

    // How bright the corona is seen from the camera (camera position, the
    // offset towards the camera, camera forward, distance to a corner of the
    // near plane); 0 or less: not drawn. A hidden corona answers 0, any
    // other full brightness.
    float CalcLightScale(Tolva_Vector_3 const&, Tolva_Vector_3 const&, Tolva_Vector_3 const&, float) const
    {
        return (m_uOptions & kuOptionHidden) ? 0.0f : 1.0f;
    }
};
