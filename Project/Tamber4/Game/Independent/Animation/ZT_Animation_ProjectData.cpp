/*
 * Chooses which effect draws an animation and manages the lifetime of the effects it holds. The
 * mesh-render effect comes first; the skin effect draws only when no mesh-render effect is in use.
 * Both render steps set the pass flag and then share RenderThroughEffects.
 */
#include "Project/Tamber4/Game/Independent/Animation/ZT_Animation_ProjectData.h"

#include "Project/Tamber4/Game/Independent/SpecialFX/ZT_SkinEffect.h"
#include "Tolva/Independent/Rendering/Tolva_Render.h"
#include "Tolva/Independent/Rendering/Tolva_SortedRender.h"

ZT_Animation_ProjectData::ZT_Animation_ProjectData() = default;

ZT_Animation_ProjectData::~ZT_Animation_ProjectData() { ZT_MeshRenderEffect::Release(m_pxMeshRenderEffect); }

// ---------------------------------------------------------------------------
// The mesh-render effect.

ZT_MeshRenderEffect* ZT_Animation_ProjectData::GetOrCreateMeshRenderEffect(ZT_MESHRENDEREFFECT_TYPE eType)
{
    if (m_pxMeshRenderEffect && m_pxMeshRenderEffect->GetType() == eType)
        return m_pxMeshRenderEffect;
    // The old effect goes before the new one is made, so pointers from earlier calls are invalid
    // after a change of type. If Create returns null, no effect is held.
    ZT_MeshRenderEffect::Release(m_pxMeshRenderEffect);
    m_pxMeshRenderEffect = ZT_MeshRenderEffect::Create(eType);
    if (m_pxMeshRenderEffect)
        m_pxMeshRenderEffect->SetInUse(true);
    return m_pxMeshRenderEffect;
}

void ZT_Animation_ProjectData::RemoveMeshRenderEffect(ZT_MESHRENDEREFFECT_TYPE eType)
{
    if (!m_pxMeshRenderEffect)
        return;
    if (eType != ZT_MESHRENDEREFFECT_TYPE_ANY && m_pxMeshRenderEffect->GetType() != eType)
        return;
    ZT_MeshRenderEffect::Release(m_pxMeshRenderEffect);
    m_pxMeshRenderEffect = nullptr;
}

bool ZT_Animation_ProjectData::RenderUsingMeshRenderEffect(Tolva_Animation const& rxAnimation, uint32_t uArgA, uint32_t uArgB) const
{
    if (!m_pxMeshRenderEffect || !m_pxMeshRenderEffect->IsInUse())
        return false;
    // A hidden effect still answers true, which keeps RenderThroughEffects from drawing the skin
    // effect in its place.
    if (m_pxMeshRenderEffect->IsVisible())
        m_pxMeshRenderEffect->Render(rxAnimation, uArgA, uArgB);
    return true;
}

// ---------------------------------------------------------------------------
// The skin effect.

ZT_SkinEffect* ZT_Animation_ProjectData::CreateSkinEffectFromBlueprint(Tolva_Blueprint const& rxBlueprint, Tolva_Animation* pxAnimation)
{
    // Cleared first because the assignment below deletes the previous owned effect, which this
    // pointer may refer to.
    m_pxSkinEffect = nullptr;
    m_pxOwnedSkinEffect = ZT_SkinEffect::CreateFromBlueprint(&rxBlueprint, pxAnimation);
    m_pxSkinEffect = m_pxOwnedSkinEffect.get();
    return m_pxSkinEffect;
}

void ZT_Animation_ProjectData::SetSkinEffect(ZT_SkinEffect* pxEffect, bool bDeleteOld)
{
    // The comparison protects an owned effect that is being set again; without it, m_pxSkinEffect
    // would point to a deleted object.
    if (bDeleteOld && m_pxOwnedSkinEffect && m_pxOwnedSkinEffect.get() != pxEffect)
        m_pxOwnedSkinEffect.reset();
    m_pxSkinEffect = pxEffect;
}

void ZT_Animation_ProjectData::ResetSkinEffect()
{
    if (m_pxSkinEffect)
        m_pxSkinEffect->ResetToOff();
}

void ZT_Animation_ProjectData::TriggerSkinEffect(bool bReverse, float fTime)
{
    if (!m_pxSkinEffect)
        return;
    if (bReverse)
    {
        // The starting state and progress are set and passed through UpdateTransition before the
        // trigger, so a reverse run begins from complete whatever the effect was doing before.
        m_pxSkinEffect->SetState(ZT_SkinEffect::ZT_SKIN_EFFECT_STATE_COMPLETE);
        m_pxSkinEffect->SetProgress(1.0f);
        m_pxSkinEffect->UpdateTransition();
        m_pxSkinEffect->TriggerReverse(fTime, true);
        return;
    }
    m_pxSkinEffect->SetState(ZT_SkinEffect::ZT_SKIN_EFFECT_STATE_OFF);
    m_pxSkinEffect->SetProgress(0.0f);
    m_pxSkinEffect->UpdateTransition();
    m_pxSkinEffect->Trigger(fTime, true);
}

// ---------------------------------------------------------------------------
// Drawing.

bool ZT_Animation_ProjectData::HasAnyCustomRendersActive() const
{
    bool const bMeshEffect = m_pxMeshRenderEffect && m_pxMeshRenderEffect->IsInUse();
    // During a cutscene the skin effect is ignored. The drawing methods do not repeat this test,
    // so it takes effect only if this answer is asked for before drawing.
    if (Tolva_Render::GetNumCutscenesControllingCamera() > 0)
        return bMeshEffect && m_pxMeshRenderEffect->IsAllowedInCutscenes();
    if (bMeshEffect)
        return true;
    return m_pxSkinEffect && m_pxSkinEffect->IsEffected();
}

bool ZT_Animation_ProjectData::RenderUsingSkinEffect() const
{
    if (!m_pxAnimation || !m_pxSkinEffect || !m_pxSkinEffect->IsEffected())
        return false;
    m_pxSkinEffect->Render(*m_pxAnimation, 0, 0);
    return true;
}

void ZT_Animation_ProjectData::RenderThroughEffects() const
{
    if (!m_pxAnimation)
        return;
    if (!RenderUsingMeshRenderEffect(*m_pxAnimation, 0, 0))
        RenderUsingSkinEffect();
}

void ZT_Animation_ProjectData::RenderOpaque()
{
    // The flag must be set before the effects draw, as they get no pass argument.
    Tolva_SortedRender::SetTransparentPass(false);
    RenderThroughEffects();
}

void ZT_Animation_ProjectData::RenderTransparent()
{
    Tolva_SortedRender::SetTransparentPass(true);
    RenderThroughEffects();
}
