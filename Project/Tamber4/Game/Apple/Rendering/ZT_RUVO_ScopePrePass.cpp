#include "Project/Tamber4/Game/Apple/Rendering/ZT_RUVO_ScopePrePass.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDHandler.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_Graphics.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_ViewportState.h"

uint32_t ZT_RUVO_ScopePrePass::GetMargin(uint32_t uTargetWidth, bool bFullWidth)
{
    if (!s_bActive || bFullWidth || ZT_Game_Core::IsBulletCamActive())
        return 0;
    // In single precision, as the passes size their targets: 1000 x 0.11 is 110.
    float const fShare = ZT_Actor_HUDHandler::IsRifleScopedFiring() ? 0.07f : 0.11f;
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
    rxState.m_auScissor[2] = uTargetWidth - 2 * uMargin;
}

// The engine's screen-space passes narrow their scissor to the scope's band.
void Tolva_RUVO_Graphics::PlatformProject_NarrowScissorToScope(Tolva_RUVO_ViewportState& rxState,
                                                              unsigned int uTargetWidth)
{
    ZT_RUVO_ScopePrePass::UpdateTargetScissorWidth(rxState, uTargetWidth, 0, false);
}
