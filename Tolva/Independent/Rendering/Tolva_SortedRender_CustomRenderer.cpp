/*
 * Maintains an intrusive singly linked list through the caller's head pointer: joining pushes a
 * renderer in front, clearing unlinks from the head onwards, and destroying a linked one first has
 * the hierarchy system told.
 */
#include "Tolva/Independent/Rendering/Tolva_SortedRender_CustomRenderer.h"

#include "Tolva/Independent/Animation/Tolva_Hierarchy_System.h"

Tolva_SortedRender_CustomRenderer::~Tolva_SortedRender_CustomRenderer()
{
    if (m_bInList)
        Tolva_Hierarchy_System::OnCustomRendererDestroyed(this);
}

void Tolva_SortedRender_CustomRenderer::AddToRenderList(Tolva_SortedRender_CustomRenderer*& rpxHead)
{
    if (m_bInList)
        return;
    m_bInList = true;
    m_pxNext = rpxHead;
    rpxHead = this;
}

void Tolva_SortedRender_CustomRenderer::ClearFromRender()
{
    Tolva_SortedRender_CustomRenderer* pxRenderer = this;
    while (pxRenderer)
    {
        // Read before the link is cleared, or the walk would stop after the first renderer.
        Tolva_SortedRender_CustomRenderer* const pxNext = pxRenderer->m_pxNext;
        pxRenderer->m_pxNext = nullptr;
        pxRenderer->m_bInList = false;
        pxRenderer = pxNext;
    }
}
