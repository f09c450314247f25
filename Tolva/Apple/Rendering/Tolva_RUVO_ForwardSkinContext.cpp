// The forward skin context on the Metal device layer.
#include "Tolva/Independent/RUVO/Renderers/Geometry/Tolva_RUVO_ForwardSkinContext.h"

Tolva_RUVO_ForwardSkinContext::~Tolva_RUVO_ForwardSkinContext() { Shutdown(); }

void Tolva_RUVO_ForwardSkinContext::Initialise(uint32_t uRenderOrder, bool)
{
    m_uRenderOrder = uRenderOrder;
}

void Tolva_RUVO_ForwardSkinContext::Shutdown() {}

void Tolva_RUVO_ForwardSkinContext::Begin(char const*) {}

void Tolva_RUVO_ForwardSkinContext::End() {}

bool Tolva_RUVO_ForwardSkinContext::AddStrip(Tolva_RUVO_Skin const* pxSkin, Tolva_RUVO_Skin_Strip const* pxStrip,
                                             Material pxMaterial, Material pxSecondMaterial)
{
    if (m_uStripCount >= kuMaxStrips)
        return false;
    m_axStrips[m_uStripCount++] = {pxSkin, pxStrip, pxMaterial, pxSecondMaterial};
    return true;
}

void Tolva_RUVO_ForwardSkinContext::RenderTransparentStrips(Tolva_Animation const*, bool,
                                                            Tolva_SphericalHarmonics_Order2_RGB const&,
                                                            Tolva_SphericalHarmonics_Order2_RGB const&)
{
}

void Tolva_RUVO_ForwardSkinContext::BindForwardTableConstants(mtl::CommandBuffer&, bool, int32_t) {}

void Tolva_RUVO_ForwardSkinContext::BindSkin(Tolva_RUVO_Skin const*) {}

void Tolva_RUVO_ForwardSkinContext::SetPipeline(mtl::Pipeline*) {}
