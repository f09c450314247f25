#include "Tolva/Independent/Rendering/Tolva_Render.h"

#include "Tolva/Independent/RUVO/Renderers/Quad/Tolva_RUVO_QuadRenderer.h"
#include "Tolva/Independent/RUVO/Tolva_Platform_Animation_RenderCache.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_SwapChain.h"

void Tolva_Render::Initialise()
{
    Tolva_RUVO_SwapChain::Initialise();
    Tolva_RUVO::Initialise();
}

void Tolva_Render::LateShutdown()
{
    // Whatever is still pending reaches the screen and the GPU is idle before
    // the renderer's objects go.
    Tolva_RUVO::Reset();
    Tolva_RUVO::Shutdown();
    Tolva_RUVO_SwapChain::Shutdown();
}

void Tolva_Render::BeginFrame()
{
    Tolva_RUVO_SwapChain::CheckForResize();
    Tolva_RUVO::BeginFrame();
    // Bone blocks of the last frame are stale from here on.
    Tolva_Platform_Animation_RenderCache::ResetBoneBuffer();
}

void Tolva_Render::EndFrame(bool bPresent)
{
    Tolva_RUVO::EndFrame(bPresent);
    Tolva_RUVO_QuadRenderer::EndFrame();
}

void Tolva_Render::SetVideoMode(uint32_t uWidth, uint32_t uHeight, bool, uint32_t uGBufferWidth,
                                uint32_t uGBufferHeight)
{
    if (uWidth > 0 && uHeight > 0)
        Tolva_RUVO_SwapChain::RequestSizeChange(uWidth, uHeight, uGBufferWidth, uGBufferHeight);
}
