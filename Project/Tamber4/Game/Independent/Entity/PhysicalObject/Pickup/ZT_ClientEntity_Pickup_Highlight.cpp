// The client pickup's highlight: a skin effect from the blueprint the
// pickup's blueprint names, triggered while the local player is within
// highlight range and updated each frame.
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Pickup/ZT_ClientEntity_Pickup.h"

#include "Project/Tamber4/Game/Independent/SpecialFX/ZT_SkinEffect.h"
#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"

void ZT_ClientEntity_Pickup::CreateHighlightSkinEffect(Tolva_Blueprint const* pxBlueprint)
{
    Tolva_Animation* const pxAnimation = GetAnimation();
    if (!pxAnimation)
        return;
    unsigned int const uHash = pxBlueprint ? pxBlueprint->GetParameterAsHash(kuParamHighlightSkinEffect, 0) : 0u;
    Tolva_Blueprint const* const pxSkinBlueprint =
        uHash != 0 ? Tolva_Blueprint_System::GetBlueprintByHashID(kuSkinEffectBlueprintType, uHash) : nullptr;
    m_pxHighlightSkinEffect = ZT_SkinEffect::CreateFromBlueprint(pxSkinBlueprint, pxAnimation);
    // The effect draws the model in place of its material overrides.
    pxAnimation->SetRespectMaterialOverrides(m_pxHighlightSkinEffect == nullptr);
    if (m_pxHighlightSkinEffect)
        m_pxHighlightSkinEffect->Trigger(1.0f, true);
    RefreshHighlightRenderer();
}

void ZT_ClientEntity_Pickup::UpdateHighlightSkinEffect()
{
    ZT_SkinEffect* const pxEffect = m_pxHighlightSkinEffect.get();
    if (!pxEffect)
        return;
    // While the effect covers the model it is the model's custom render.
    bool const bCustomRender = pxEffect->IsEffected();
    if (!m_bOutOfHighlightRange)
    {
        if (!bCustomRender)
            pxEffect->Trigger(1.0f, true);
        pxEffect->UpdateForType();
    }
    else if (bCustomRender)
        pxEffect->ResetToOff();
    RefreshHighlightRenderer();
}

void ZT_ClientEntity_Pickup::RefreshHighlightRenderer()
{
    Tolva_Animation* const pxAnimation = GetAnimation();
    m_xHighlightProjectData.SetAnimation(pxAnimation);
    m_xHighlightProjectData.SetSkinEffect(m_pxHighlightSkinEffect.get());
    if (!pxAnimation)
        return;
    // A renderer another part of the pickup set is left alone.
    Tolva_SortedRender_CustomRenderer* const pxCurrent = pxAnimation->GetCustomRenderer();
    if (pxCurrent && pxCurrent != &m_xHighlightProjectData)
        return;
    pxAnimation->SetCustomRenderer(m_xHighlightProjectData.HasAnyCustomRendersActive() ? &m_xHighlightProjectData : nullptr);
}
