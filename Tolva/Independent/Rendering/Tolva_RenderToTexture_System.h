#pragma once
// Tolva_RenderToTexture_System: a queue of up to 16 render-to-texture
// requests, drained once a frame by three frame steps. A request draws an
// animation from a camera of its own into a texture slot, or carries two
// callbacks run just before and just after the frame's rendering.
// Render-to-texture produces no images on this platform: the platform hooks
// do nothing.
//
// Threads: main thread only (the engine's life cycle and frame steps).
#include "Tolva/Independent/Core/Tolva_Callback.h"
#include "Tolva/Independent/Camera/Tolva_Camera.h"

#include <cstdint>

class Tolva_Animation;

class Tolva_RenderToTexture_System
{
public:
    static constexpr unsigned int kuMaxRequests = 16;
    static constexpr int kiCallbackOnly = -2;

    struct Request
    {
        int32_t m_iTextureIndex = kiCallbackOnly;
        Tolva_Animation* m_pxAnimation = nullptr; // not owned
        Tolva_CameraData m_xCamera{};
        Tolva_Callback_Wrapper_1Arg<void, Request&> m_xPreRenderCallback;
        Tolva_Callback_Wrapper_1Arg<void, Request&> m_xPostRenderCallback;
    };
    typedef Tolva_Callback_Base_1Arg<void, Request&> RequestCallback;

    static void Platform_Initialise();
    static void Platform_Shutdown();
    static void Platform_InitialiseTexture(int iSlot, uint32_t uWidth, uint32_t uHeight);
    static void Platform_RenderAnimation(int iSlot, Tolva_Animation& rxAnimation);

    // Frame steps.
    static void PreRenderAll();
    static void RenderAll();
    static void PostRenderAll(); // also empties the queue

    // Queued unless 16 requests are waiting (then dropped).
    static void RenderAnimation(int32_t iIndex, Tolva_Animation& rxAnimation, const Tolva_CameraData& rxCamera);
    static void RenderAnimation(RequestCallback& rxPreRender, RequestCallback& rxPostRender);
    // Prepares the slot on the platform and records uState as its load state.
    static void InitialiseTexture(int32_t iIndex, uint32_t uWidth, uint32_t uHeight, uint32_t uState);
    static unsigned int GetNumRenderRequests() { return g_uNumRenderRequests; }

    static Request g_axAnimationRenderRequests[kuMaxRequests];
    static uint32_t g_uNumRenderRequests;
};
