#pragma once
// Tolva_Corona: a camera-facing glow over a light source, one record of the
// corona system's pool: position, direction (the way a directional corona
// faces), option bits, size (the radius: half the quad's width, the
// half-extent of its box and its near-fade distance), texture index
// (negative: none), colour, volumetric depth scale (above 0: the quad is
// moved towards the camera and drawn with the volumetric pipeline), the
// directional fade's maximum angle and an optional functor the owner
// refreshes it through just before it is drawn.
//
// Threads: written by its owner on the main thread, read by the thread that
// renders the coronas.
#include <cstdint>

#include "Tolva/Independent/Core/Tolva_Vector.h"

class Tolva_Corona;

// Called just before a corona is queued, so that its owner can refresh it.
class Tolva_Corona_PreRenderFunctor
{
public:
    virtual ~Tolva_Corona_PreRenderFunctor() = default;
    virtual void Execute(Tolva_Corona& rxCorona) = 0;
};

class Tolva_Corona
{
public:
    static constexpr uint32_t kuOptionHidden = 1u << 0;
    static constexpr uint32_t kuOptionDirectional = 1u << 1;
    static constexpr uint32_t kuOptionNoDistanceFade = 1u << 3;
    static constexpr uint32_t kuOptionNoNearFade = 1u << 4;
    // The distance fade runs from full at 60 m to nothing at 75 m.
    static constexpr float kfFadeStart = 60.0f;
    static constexpr float kfFadeLength = 15.0f;

    Tolva_Vector_3 m_xPosition;
    Tolva_Vector_3 m_xDirection;
    float m_fSize = 1.0f;
    int32_t m_iTextureIndex = -1;
    float m_afColour[3] = {1.0f, 1.0f, 1.0f};
    float m_fVolumetricDepthScale = 0.0f;
    uint32_t m_uOptions = 0;
    float m_fMaximumAngle = -64.0f / 255.0f;
    Tolva_Corona_PreRenderFunctor* m_pxPreRenderFunctor = nullptr;   // not owned

    // How bright the corona is seen from a view (its position, the offset
    // that moves the corona towards it, its forward direction, the distance
    // to a corner of its near plane): the directional, distance and near
    // fades multiplied; 0 or less: not drawn. A hidden corona answers 0.
    float CalcLightScale(Tolva_Vector_3 const& rxViewPosition, Tolva_Vector_3 const& rxOffset,
                         Tolva_Vector_3 const& rxViewDirection, float fNearDistance) const;
    // Queues the corona for the current camera unless it is hidden (after
    // its functor, when it has one).
    void Render();
};
