#include "Project/Tamber4/Game/Independent/Animation/ZT_Animation_ProjectData.h"

#include "Project/Tamber4/Game/Independent/SpecialFX/ZT_SkinEffect.h"
#include "Tolva/Independent/Rendering/Tolva_SortedRender.h"

bool ZT_Animation_ProjectData::HasAnyCustomRendersActive() const { return m_pxSkinEffect && m_pxSkinEffect->IsEffected(); }

bool ZT_Animation_ProjectData::RenderUsingSkinEffect() const
{
    if (!m_pxAnimation || !HasAnyCustomRendersActive())
        return false;
    m_pxSkinEffect->Render(*m_pxAnimation, 0, 0);
    return true;
}

void ZT_Animation_ProjectData::RenderOpaque()
{
    Tolva_SortedRender::SetTransparentPass(false);
    RenderUsingSkinEffect();
}

void ZT_Animation_ProjectData::RenderTransparent()
{
    Tolva_SortedRender::SetTransparentPass(true);
    RenderUsingSkinEffect();
}
