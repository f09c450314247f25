/*
 * Draws the scope mask and works out how much of each side other passes may skip. Initialise turns
 * the width table into one vertex buffer per mask, and Render picks a buffer each frame and
 * records the draw. GetMargin and UpdateTargetScissorWidth use no buffer: they derive the band
 * from the active flag and the game's state, with shares that must stay within the widths in the
 * table.
 */
#include "Project/Tamber4/Game/Apple/Rendering/ZT_RUVO_ScopePrePass.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDHandler.h"
#include "Tolva/Apple/MTL/mtl_Buffer.h"
#include "Tolva/Apple/MTL/mtl_CommandBuffer.h"
#include "Tolva/Apple/MTL/mtl_Pipeline.h"
#include "Tolva/Apple/Rendering/Tolva_RUVO_DeferredShading.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_Graphics.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_ViewportState.h"

#include <memory>

namespace ZT_RUVO_ScopePrePass_Local
{
namespace
{
// Half-widths of the scope's edge from the screen's edge, at heights 0,
// 0.65, 0.85 and 1 (mirrored below the middle), per mask.
constexpr float kaafWidths[ZT_RUVO_ScopePrePass::kuBufferCount][4] = {
    {0.22f, 0.28f, 0.36f, 0.5f},
    {0.15f, 0.21f, 0.29f, 0.43f},
};

// Empty before Initialise has run with a device and again after Shutdown; Render tests for that.
std::unique_ptr<mtl::Buffer, mtl::DeferredDeleteResource::PtrDeleter>
    g_apxBuffers[ZT_RUVO_ScopePrePass::kuBufferCount];
} // namespace
} // namespace ZT_RUVO_ScopePrePass_Local

// Writes 84 floats: 2 sides x 7 triangles x 3 vertices x 2 coordinates. The triangles do not all
// wind the same way, so a pipeline that culls by facing would lose part of the mask.
void ZT_RUVO_ScopePrePass::BuildVertices(uint32_t uBuffer, float* pfVertices)
{
    using namespace ZT_RUVO_ScopePrePass_Local;
    // An index past the table falls back to the steady mask.
    float const* const pfW = kaafWidths[uBuffer < kuBufferCount ? uBuffer : 0];
    float* pf = pfVertices;
    auto Put = [&pf](float fX, float fY) {
        *pf++ = fX;
        *pf++ = fY;
    };
    // The left side from its edge at -1, then the right one from 1.
    for (float const fSign : {1.0f, -1.0f})
    {
        // fSign points from the screen's edge towards the middle. For the steady mask X(0) is -1 +
        // 0.22 = -0.78 on the left and 1 - 0.22 = 0.78 on the right.
        float const fEdge = -fSign;
        auto X = [&](int i) { return fEdge + fSign * pfW[i]; };
        Put(fEdge, 1.0f), Put(X(3), 1.0f), Put(X(2), 0.85f);
        Put(fEdge, 1.0f), Put(X(1), 0.65f), Put(X(2), 0.85f);
        Put(fEdge, 1.0f), Put(X(1), 0.65f), Put(X(0), 0.0f);
        // The middle triangle spans the whole edge from top to bottom corner; those before it fan
        // from the top corner, those after it from the bottom one.
        Put(fEdge, 1.0f), Put(X(0), 0.0f), Put(fEdge, -1.0f);
        Put(fEdge, -1.0f), Put(X(1), -0.65f), Put(X(0), 0.0f);
        Put(fEdge, -1.0f), Put(X(2), -0.85f), Put(X(1), -0.65f);
        Put(fEdge, -1.0f), Put(X(3), -1.0f), Put(X(2), -0.85f);
    }
}

void ZT_RUVO_ScopePrePass::Initialise()
{
    using namespace ZT_RUVO_ScopePrePass_Local;
    s_bActive = false;
    s_uCurrentBuffer = 0;
    if (!Tolva_RUVO::GetDevice())
        return;
    for (uint32_t u = 0; u < kuBufferCount; ++u)
    {
        // A buffer already built is kept, so a repeated call only resets the flag and the mask
        // choice.
        if (g_apxBuffers[u])
            continue;
        float afVertices[kuVertexCount * 2];
        BuildVertices(u, afVertices);
        g_apxBuffers[u].reset(new mtl::Buffer(*Tolva_RUVO::GetDevice(), mtl::ResourceType::VertexBuffer,
                                              mtl::kSubResourceRenderer, sizeof afVertices, afVertices));
    }
}

void ZT_RUVO_ScopePrePass::Shutdown()
{
    using namespace ZT_RUVO_ScopePrePass_Local;
    s_bActive = false;
    for (auto& rpxBuffer : g_apxBuffers)
        rpxBuffer.reset();
}

void ZT_RUVO_ScopePrePass::Test_Reset()
{
    // Shutdown leaves the mask choice alone, hence the separate reset.
    Shutdown();
    s_uCurrentBuffer = 0;
}

void ZT_RUVO_ScopePrePass::Render()
{
    using namespace ZT_RUVO_ScopePrePass_Local;
    // The bullet camera keeps the mask the shot was fired with.
    if (!ZT_Game_Core::IsBulletCamActive())
        s_uCurrentBuffer = ZT_Actor_HUDHandler::IsRifleScopedFiring() ? 1 : 0;
    // Tested after the mask choice, so GetCurrentBuffer follows the firing state even while
    // nothing is drawn.
    if (!s_bActive)
        return;
    mtl::ChildCommandBuffer* const pxChild = Tolva_RUVO_DeferredShading::GetChild(Tolva_RUVO_DeferredShading::kScopePrepass);
    mtl::Buffer const* const pxBuffer = g_apxBuffers[s_uCurrentBuffer].get();
    mtl::Pipeline* const pxPipeline = Tolva_RUVO::GetPipeline(kuPipelineHash, 0);
    // Outside the pass, before Initialise or without the mask's pipeline
    // there is nothing to draw into or with.
    if (!pxChild || !pxBuffer || !pxPipeline)
        return;
    pxChild->CmdSetPipeline(*pxPipeline);
    pxChild->CmdBeginBind(0, 0);
    Tolva_RUVO_Graphics::BindFrameConstantsCB(*pxChild);
    pxChild->CmdSetVertexBuffer(*pxBuffer, 0);
    pxChild->CmdSetVertexRange(0, kuVertexCount);
    pxChild->CmdDraw(1);
}

uint32_t ZT_RUVO_ScopePrePass::GetMargin(uint32_t uTargetWidth, bool bFullWidth)
{
    if (!s_bActive || bFullWidth || ZT_Game_Core::IsBulletCamActive())
        return 0;
    // In single precision, as the passes size their targets: 1000 x 0.11 is 110.
    float const fShare = ZT_Actor_HUDHandler::IsRifleScopedFiring() ? 0.07f : 0.11f;
    // Clip space is 2 wide, so the steady mask's narrowest half-width, 0.22, covers 0.11 of the
    // target, and the firing mask's 0.15 covers 0.075, just over 0.07. A larger share would cut
    // into the visible scope. Truncation rounds towards a wider band: 1920 x 0.11 = 211.2 gives
    // 211.
    return static_cast<uint32_t>(static_cast<float>(uTargetWidth) * fShare);
}

void ZT_RUVO_ScopePrePass::UpdateTargetScissorWidth(Tolva_RUVO_ViewportState& rxState, unsigned int uTargetWidth,
                                                    unsigned int uScissorIndex, bool bFullWidth)
{
    if (uScissorIndex != 0)
    {
        Tolva_CommandConsole::Printf("Scope pre-pass: no scissor rectangle %u in a viewport state\n", uScissorIndex);
        return;
    }
    uint32_t const uMargin = GetMargin(uTargetWidth, bFullWidth);
    rxState.m_auScissor[0] = uMargin;
    rxState.m_auScissor[1] = 0;
    // For a steady scope at 1920 this is 1920 - 422 = 1498. Two margins take at most 22% of the
    // width, so the unsigned subtraction cannot wrap.
    rxState.m_auScissor[2] = uTargetWidth - 2 * uMargin;
}

// The engine's screen-space passes narrow their scissor to the scope's band.
void Tolva_RUVO_Graphics::PlatformProject_NarrowScissorToScope(Tolva_RUVO_ViewportState& rxState,
                                                              unsigned int uTargetWidth)
{
    ZT_RUVO_ScopePrePass::UpdateTargetScissorWidth(rxState, uTargetWidth, 0, false);
}
