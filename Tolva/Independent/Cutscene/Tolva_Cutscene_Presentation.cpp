#include "Tolva/Independent/Cutscene/Tolva_Cutscene_Presentation.h"

#include "Tolva/Independent/Core/Tolva_HashedLocalisedText.h"
#include "Tolva/Independent/FSFX/Tolva_FSFX_System.h"
#include "Tolva/Independent/FSFX/Tolva_FSFX_Template.h"
#include "Tolva/Independent/Rendering/Tolva_Font_System.h"
#include "Tolva/Independent/Rendering/Tolva_Render.h"

namespace Tolva_Cutscene_Presentation_Local
{
namespace
{
Tolva_Cutscene_Presentation g_xDefaultPresentation;
Tolva_Cutscene_Presentation* g_pxPresentation = &g_xDefaultPresentation;
} // namespace
} // namespace Tolva_Cutscene_Presentation_Local

Tolva_Cutscene_Presentation& Tolva_Cutscene_Presentation::Get() { return *Tolva_Cutscene_Presentation_Local::g_pxPresentation; }

void Tolva_Cutscene_Presentation::Install(Tolva_Cutscene_Presentation* pxPresentation)
{
    using namespace Tolva_Cutscene_Presentation_Local;
    g_pxPresentation = pxPresentation ? pxPresentation : &g_xDefaultPresentation;
}

void Tolva_Cutscene_Presentation::DrawBar(unsigned int uColour, float fX, float fY, float fWidth, float fHeight)
{
    Tolva_Overlay_Quad& rxQuad = Tolva_Render::Overlay;
    rxQuad.m_auColour[0] = uColour;
    rxQuad.m_iTextureIndex = -1;
    rxQuad.m_iTranslucencyMode = 1;
    rxQuad.SetRectXY(fX, fY, fWidth, fHeight);
    rxQuad.Render(true);
}

void Tolva_Cutscene_Presentation::FlushDisplay() { Tolva_Render::FlushDisplay(); }

void Tolva_Cutscene_Presentation::PrintSubtitle(float, float, float, float, unsigned int, int, wchar_t const*) {}

wchar_t const* Tolva_Cutscene_Presentation::GetSubtitleText(unsigned int) const { return nullptr; }

void Tolva_Cutscene_Presentation::RenderFSFX(Tolva_FSFX_Template const& rxTemplate, float fIntensity, int* piCounts,
                                             int const* piFirst, int const* piLimits)
{
    Tolva_FSFX_System::Platform_SetViewport(rxTemplate.m_afViewport[0], rxTemplate.m_afViewport[1], rxTemplate.m_afViewport[2],
                                            rxTemplate.m_afViewport[3]);
    rxTemplate.Render(fIntensity, piCounts, piFirst, piLimits);
    Tolva_FSFX_System::Platform_SetViewport(0.0f, 0.0f, 1.0f, 1.0f);
}
