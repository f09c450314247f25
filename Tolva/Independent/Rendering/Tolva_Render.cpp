#include "Tolva/Independent/Rendering/Tolva_Render.h"

#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/RUVO/Renderers/Quad/Tolva_RUVO_QuadRenderer.h"
#include "Tolva/Independent/RUVO/Tolva_Platform_Animation_RenderCache.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_Graphics.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_SwapChain.h"

namespace Tolva_Render_Local
{
wchar_t const* const kwszFoliageFade = L"AAA-Apple.GraphicsFeatures.FoliageFade";
}  // namespace Tolva_Render_Local

void Tolva_Render::Initialise()
{
    Tolva_CommandConsole::AddVar(Tolva_Render_Local::kwszFoliageFade, &s_bFoliageFade);
    Tolva_RUVO_SwapChain::Initialise();
    Tolva_RUVO::Initialise();
    Tolva_RUVO_Graphics::Initialise();
}

void Tolva_Render::LateShutdown()
{
    // Whatever is still pending reaches the screen and the GPU is idle before
    // the renderer's objects go.
    Tolva_RUVO::Reset();
    Tolva_RUVO_Graphics::Shutdown();
    Tolva_RUVO::Shutdown();
    Tolva_RUVO_SwapChain::Shutdown();
    Tolva_CommandConsole::RemoveVar(Tolva_Render_Local::kwszFoliageFade);
}

void Tolva_Render::BeginFrame()
{
    Tolva_RUVO_SwapChain::CheckForResize();
    Tolva_RUVO::BeginFrame();
    Tolva_RUVO_Graphics::BeginFrame();
    // Bone blocks of the last frame are stale from here on.
    Tolva_Platform_Animation_RenderCache::ResetBoneBuffer();
}

void Tolva_Render::BeginDeferredRendering() { Tolva_RUVO_Graphics::SetupMRT(); }

void Tolva_Render::SwitchToGuiRender() { Tolva_RUVO_Graphics::SwitchToGuiRender(); }

void Tolva_Render::EndFrame(bool bPresent)
{
    Tolva_RUVO_Graphics::EndFrame();
    Tolva_RUVO::EndFrame(bPresent);
    Tolva_RUVO_QuadRenderer::EndFrame();
}

void Tolva_Render::SetVideoMode(uint32_t uWidth, uint32_t uHeight, bool, uint32_t uGBufferWidth,
                                uint32_t uGBufferHeight)
{
    if (uWidth > 0 && uHeight > 0)
        Tolva_RUVO_SwapChain::RequestSizeChange(uWidth, uHeight, uGBufferWidth, uGBufferHeight);
}
