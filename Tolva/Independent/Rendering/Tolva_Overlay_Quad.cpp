#include "Tolva/Independent/Rendering/Tolva_Overlay_Quad.h"

#include "Tolva/Independent/RUVO/Renderers/Quad/Tolva_RUVO_QuadRenderer.h"

void Tolva_Overlay_Quad::Render(bool bReset)
{
    Tolva_RUVO_QuadRenderer::Render(*this);
    if (bReset)
    {
        m_bPerCornerColour = false;
        m_bRectangle = false;
        m_iRadialClipTag = 0;
    }
}
