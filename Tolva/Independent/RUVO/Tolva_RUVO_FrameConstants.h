#pragma once
// Tolva_RUVO_FrameConstants: the frame constant block every pass binds at
// constant slot 0, a GPU layout shared with the shader programs (byte offsets
// fixed; matrices 16 floats in the engine's row order). Filled once a frame
// for the full-resolution and for the screen-space size.
//
// Threads: no shared state; Fill reads the current camera and the engine
// timers (main thread).
#include <cstddef>
#include <cstdint>

struct Tolva_RUVO_FrameConstants
{
    float m_afView[16];
    float m_afProjection[16];
    float m_afViewProjection[16];
    float m_afInverseView[16];
    float m_afInverseProjection[16];
    float m_afInverseProjectionInverseView[16];
    float m_afCameraPosition[4];  // x, y, z
    float m_afTime[4];            // scaled local time in seconds
    // 2 / (a * width), 2 / (b * height), -(c * width), -(d * height) for the
    // camera's viewing area (a, b, c, d).
    float m_afViewingArea[4];
    float m_fTanHalfHorizontalFOV;
    float m_fTanHalfVerticalFOV;
    float m_fFarClip;
    float m_fHalfFarClip;
    float m_fInverseWidth;
    float m_fInverseHeight;
    float m_fFarTimesNearOverRange;  // far * near / (far - near)
    float m_fFarOverRange;           // far / (far - near)
    // The first five frustum planes: normal x, y, z and the negated distance.
    float m_aafFrustumPlanes[5][4];
    uint32_t m_auZero[4];
    uint32_t m_uWidth;
    uint32_t m_uHeight;
    uint32_t m_uWidthMinusOne;
    uint32_t m_uHeightMinusOne;
    uint32_t m_auUnused[8];
    float m_afFoliageFade[2];  // 0.4, 1.5 with the fade on; 1, 1 off
    uint32_t m_uFoliageFade;
    float m_afConstants[2];  // -0.00014, -0.00007
    float m_afPadding[3];

    // Everything from the current camera, the engine timers and the
    // foliage-fade switch for a target of uWidth x uHeight (0 is taken as 1
    // for the reciprocals).
    static void Fill(Tolva_RUVO_FrameConstants& rxOut, uint32_t uWidth, uint32_t uHeight);
};
static_assert(sizeof(Tolva_RUVO_FrameConstants) == 640);
static_assert(offsetof(Tolva_RUVO_FrameConstants, m_afCameraPosition) == 384);
static_assert(offsetof(Tolva_RUVO_FrameConstants, m_afTime) == 400);
static_assert(offsetof(Tolva_RUVO_FrameConstants, m_afViewingArea) == 416);
static_assert(offsetof(Tolva_RUVO_FrameConstants, m_fTanHalfHorizontalFOV) == 432);
static_assert(offsetof(Tolva_RUVO_FrameConstants, m_fInverseWidth) == 448);
static_assert(offsetof(Tolva_RUVO_FrameConstants, m_aafFrustumPlanes) == 464);
static_assert(offsetof(Tolva_RUVO_FrameConstants, m_auZero) == 544);
static_assert(offsetof(Tolva_RUVO_FrameConstants, m_uWidth) == 560);
static_assert(offsetof(Tolva_RUVO_FrameConstants, m_afFoliageFade) == 608);
static_assert(offsetof(Tolva_RUVO_FrameConstants, m_uFoliageFade) == 616);
static_assert(offsetof(Tolva_RUVO_FrameConstants, m_afConstants) == 620);
