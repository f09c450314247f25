/*
 * Collects render requests in a fixed array and works through them in three passes per frame. The
 * two RenderAnimation overloads append an entry; PreRenderAll runs its first callback, RenderAll
 * draws it if it carries an animation, and PostRenderAll runs its second callback and empties the
 * queue. The passes must run in that order, because the last one resets the shared count that the
 * others loop over.
 */
#include "Tolva/Independent/Rendering/Tolva_RenderToTexture_System.h"

#include "Tolva/Independent/Rendering/Tolva_Render.h"
#include "Tolva/Independent/Rendering/Tolva_Texture_Management.h"

Tolva_RenderToTexture_System::Request Tolva_RenderToTexture_System::g_axAnimationRenderRequests[kuMaxRequests];
uint32_t Tolva_RenderToTexture_System::g_uNumRenderRequests = 0;

namespace Tolva_RenderToTexture_System_Local
{
namespace
{
// The render front end's animation switch.
constexpr unsigned int kuAnimationSwitch = 3;
} // namespace
} // namespace Tolva_RenderToTexture_System_Local

void Tolva_RenderToTexture_System::PreRenderAll()
{
    // The count is read again on each turn, so a request queued by a callback is reached in this
    // same pass.
    for (uint32_t u = 0; u < g_uNumRenderRequests; ++u)
    {
        Request& rxRequest = g_axAnimationRenderRequests[u];
        if (!rxRequest.m_xPreRenderCallback.IsNull())
            rxRequest.m_xPreRenderCallback.Execute(rxRequest);
    }
}

void Tolva_RenderToTexture_System::RenderAll()
{
    using Tolva_RenderToTexture_System_Local::kuAnimationSwitch;
    if (g_uNumRenderRequests == 0)
        return;
    bool const bWasEnabled = Tolva_Render::IsSystemEnabled(kuAnimationSwitch);
    Tolva_Render::SetSystemEnabled(kuAnimationSwitch, true);
    // A copy, not a reference: the loop overwrites the current camera through the reference
    // GetCurrentCamera returns.
    Tolva_CameraData const xSaved = Tolva_Camera::GetCurrentCamera();
    for (uint32_t u = 0; u < g_uNumRenderRequests; ++u)
    {
        Request& rxRequest = g_axAnimationRenderRequests[u];
        // Callback-only requests have a null animation and index -2, so they are skipped here.
        if (!rxRequest.m_pxAnimation || rxRequest.m_iTextureIndex < 0)
            continue;
        Tolva_Camera::GetCurrentCamera() = rxRequest.m_xCamera;
        Platform_RenderAnimation(rxRequest.m_iTextureIndex, *rxRequest.m_pxAnimation);
    }
    Tolva_Camera::GetCurrentCamera() = xSaved;
    Tolva_Render::SetSystemEnabled(kuAnimationSwitch, bWasEnabled);
}

void Tolva_RenderToTexture_System::PostRenderAll()
{
    for (uint32_t u = 0; u < g_uNumRenderRequests; ++u)
    {
        Request& rxRequest = g_axAnimationRenderRequests[u];
        if (!rxRequest.m_xPostRenderCallback.IsNull())
            rxRequest.m_xPostRenderCallback.Execute(rxRequest);
    }
    // Just the count is reset; the entries stay in the array until their slots are reused.
    g_uNumRenderRequests = 0;
}

void Tolva_RenderToTexture_System::RenderAnimation(int32_t iIndex, Tolva_Animation& rxAnimation,
                                                   const Tolva_CameraData& rxCamera)
{
    if (g_uNumRenderRequests >= kuMaxRequests)
        return;
    Request& rxRequest = g_axAnimationRenderRequests[g_uNumRenderRequests++];
    rxRequest.m_iTextureIndex = iIndex;
    // The address alone is kept, so the animation must live until RenderAll has run.
    rxRequest.m_pxAnimation = &rxAnimation;
    rxRequest.m_xCamera = rxCamera;
    // The slot may still hold callbacks from an earlier frame, which would otherwise run for this
    // request.
    rxRequest.m_xPreRenderCallback.Clear();
    rxRequest.m_xPostRenderCallback.Clear();
}

void Tolva_RenderToTexture_System::RenderAnimation(RequestCallback& rxPreRender, RequestCallback& rxPostRender)
{
    if (g_uNumRenderRequests >= kuMaxRequests)
        return;
    Request& rxRequest = g_axAnimationRenderRequests[g_uNumRenderRequests++];
    rxRequest.m_iTextureIndex = kiCallbackOnly;
    rxRequest.m_pxAnimation = nullptr;
    rxRequest.m_xPreRenderCallback.SetCallback(rxPreRender);
    rxRequest.m_xPostRenderCallback.SetCallback(rxPostRender);
}

void Tolva_RenderToTexture_System::InitialiseTexture(int32_t iIndex, uint32_t uWidth, uint32_t uHeight, uint32_t uState)
{
    Platform_InitialiseTexture(iIndex, uWidth, uHeight);
    if (iIndex >= 0 && static_cast<uint32_t>(iIndex) < Tolva_Texture_Management::kuMaxTextures)
        Tolva_Texture_Management::SetLoaded(iIndex, static_cast<int>(uState));
}
