/*
 * Routes each animation to one of two drawing paths and draws the custom-renderer path itself.
 * Render either links the animation's custom renderer into a file-wide intrusive list or hands the
 * animation to the instanced skin renderer. RenderSkinEffects later walks that list twice and
 * drops it, so Render has to run first in a frame. The list head and the draw cursor are shared
 * state, which lets OnCustomRendererDestroyed mend both while a draw is under way.
 */
#include "Tolva/Independent/Animation/Tolva_Hierarchy_System.h"

#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Decals/Tolva_ObjectDecal_System.h"
#include "Tolva/Independent/RUVO/Renderers/Geometry/Tolva_RUVO_InstancedSkinRenderer.h"
#include "Tolva/Independent/Rendering/Tolva_ObscuranceField_System.h"
#include "Tolva/Independent/Rendering/Tolva_Render.h"
#include "Tolva/Independent/Rendering/Tolva_SortedRender_CustomRenderer.h"

namespace Tolva_Hierarchy_System_Local
{
namespace
{
Tolva_SortedRender_CustomRenderer* g_pxCustomRendererList = nullptr;
// While the list is drawn: the renderer to draw next, moved on when that one
// is destroyed by the drawing.
Tolva_SortedRender_CustomRenderer* s_pxDrawNext = nullptr;

template <class F>
void DrawEach(F const& fnDraw)
{
    Tolva_SortedRender_CustomRenderer* pxRenderer = g_pxCustomRendererList;
    while (pxRenderer)
    {
        // The successor is stored before drawing and read back afterwards, because fnDraw may
        // destroy renderers. With A, B, C listed, if drawing A destroys B, the cursor moves from B
        // to C and the walk goes on with C.
        s_pxDrawNext = pxRenderer->GetNext();
        fnDraw(*pxRenderer);
        pxRenderer = s_pxDrawNext;
    }
    s_pxDrawNext = nullptr;
}
} // namespace
} // namespace Tolva_Hierarchy_System_Local

void Tolva_Hierarchy_System::Render(Tolva_Animation* pxAnimation, unsigned int uRenderFlags)
{
    using namespace Tolva_Hierarchy_System_Local;
    if (!pxAnimation || !Tolva_Render::IsSystemEnabled(Tolva_Render::kuAnimationSwitch))
        return;
    Tolva_ObscuranceField_System::AddAnimation(*pxAnimation);
    Tolva_SortedRender_CustomRenderer* const pxCustom = pxAnimation->GetCustomRenderer();
    if (pxCustom && pxCustom->ShouldReplaceTolvaRender(pxAnimation))
        pxCustom->AddToRenderList(g_pxCustomRendererList);
    else
    {
        Tolva_RUVO_InstancedSkinRenderer::AddAnimation(pxAnimation, Tolva_Render::IsSkyboxRendering(), uRenderFlags,
                                                       0, Tolva_RUVO_InstancedSkinRenderer::GetSlotCount(*pxAnimation));
    }
    Tolva_ObjectDecal_System::Render(pxAnimation);
}

void Tolva_Hierarchy_System::RenderSkinEffects()
{
    using namespace Tolva_Hierarchy_System_Local;
    DrawEach([](Tolva_SortedRender_CustomRenderer& rxRenderer) { rxRenderer.RenderOpaque(); });
    DrawEach([](Tolva_SortedRender_CustomRenderer& rxRenderer) { rxRenderer.RenderTransparent(); });
    if (g_pxCustomRendererList)
        g_pxCustomRendererList->ClearFromRender();
    g_pxCustomRendererList = nullptr;
}

Tolva_SortedRender_CustomRenderer* Tolva_Hierarchy_System::GetCustomRendererList()
{
    return Tolva_Hierarchy_System_Local::g_pxCustomRendererList;
}

void Tolva_Hierarchy_System::OnCustomRendererDestroyed(Tolva_SortedRender_CustomRenderer* pxRenderer)
{
    using namespace Tolva_Hierarchy_System_Local;
    // Must come before the unlinking below, which clears m_pxNext and with it the only way on from
    // this renderer.
    if (s_pxDrawNext == pxRenderer)
        s_pxDrawNext = pxRenderer->m_pxNext;
    // Walking the links rather than the nodes removes the head and a middle entry alike; a
    // renderer that is not listed changes no link.
    for (Tolva_SortedRender_CustomRenderer** ppxLink = &g_pxCustomRendererList; *ppxLink;
         ppxLink = &(*ppxLink)->m_pxNext)
    {
        if (*ppxLink == pxRenderer)
        {
            *ppxLink = pxRenderer->m_pxNext;
            break;
        }
    }
    pxRenderer->m_pxNext = nullptr;
    pxRenderer->m_bInList = false;
}

void Tolva_Hierarchy_System::Test_Reset()
{
    using namespace Tolva_Hierarchy_System_Local;
    if (g_pxCustomRendererList)
        g_pxCustomRendererList->ClearFromRender();
    g_pxCustomRendererList = nullptr;
    s_pxDrawNext = nullptr;
}
