// The ghost images' skin effects by default: one effect per actor's ghost,
// made from the ghost blueprint (type 0xBE07CD4E, 0x8DA90F41) in the ghost
// handler's project data, which is found by the actor's guid until the
// handler lets it go (before it frees the ghost's model). While the effect
// covers the ghost, the ghost draws through that project data.
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_GhostImageHandler.h"

#include "Project/Tamber4/Game/Independent/Animation/ZT_Animation_ProjectData.h"
#include "Tolva/Independent/Animation/Tolva_Animation.h"

#include <memory>
#include <unordered_map>

#include "Project/Tamber4/Game/Independent/SpecialFX/Pfx/ZT_PFX_SkinEffect.h"
#include "Project/Tamber4/Game/Independent/SpecialFX/ZT_SkinEffect.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_System.h"

namespace ZT_Actor_GhostImage_SkinEffects_Local
{
namespace
{
constexpr unsigned int kuGhostSkinEffectType = 0xBE07CD4Eu;
constexpr unsigned int kuGhostSkinEffectBlueprint = 0x8DA90F41u;

// A ghost's project data (its handler's), which holds its effect and its
// model and which the model draws through.
struct GhostSkinEffect
{
    ZT_Animation_ProjectData* m_pxProjectData = nullptr;
};

// Looked up by guid only; never walked.
std::unordered_map<unsigned int, GhostSkinEffect>& GhostSkinEffects()
{
    // The particle system's table is made first, so it outlives the effects' particle parts.
    static bool const ls_bParticlesFirst = (Tolva_PFX_System::GetNumEffects(), true);
    static std::unordered_map<unsigned int, GhostSkinEffect> ls_xEffects;
    (void)ls_bParticlesFirst;
    return ls_xEffects;
}

GhostSkinEffect* FindGhostEntry(unsigned int uActorGuid)
{
    auto const xIt = GhostSkinEffects().find(uActorGuid);
    return xIt == GhostSkinEffects().end() ? nullptr : &xIt->second;
}

ZT_SkinEffect* FindGhostSkinEffect(unsigned int uActorGuid)
{
    GhostSkinEffect const* const pxEntry = FindGhostEntry(uActorGuid);
    return pxEntry ? pxEntry->m_pxProjectData->GetSkinEffect() : nullptr;
}

// The ghost draws through the project data while the effect covers it; a
// renderer something else set is left alone.
void RefreshGhostRenderer(GhostSkinEffect const& rxEntry, bool bLettingGo)
{
    Tolva_Animation* const pxGhost = rxEntry.m_pxProjectData->GetAnimation();
    if (!pxGhost)
        return;
    Tolva_SortedRender_CustomRenderer* const pxOurs = rxEntry.m_pxProjectData;
    Tolva_SortedRender_CustomRenderer* const pxCurrent = pxGhost->GetCustomRenderer();
    if (pxCurrent && pxCurrent != pxOurs)
        return;
    pxGhost->SetCustomRenderer(!bLettingGo && rxEntry.m_pxProjectData->HasAnyCustomRendersActive() ? pxOurs : nullptr);
}

void RefreshGhostRenderer(unsigned int uActorGuid)
{
    if (GhostSkinEffect const* const pxEntry = FindGhostEntry(uActorGuid))
        RefreshGhostRenderer(*pxEntry, false);
}
} // namespace
} // namespace ZT_Actor_GhostImage_SkinEffects_Local

using namespace ZT_Actor_GhostImage_SkinEffects_Local;

bool ZT_Actor_GhostImage_Neighbours::CreateSkinEffect(unsigned int uActorGuid, ZT_Animation_ProjectData& rxProjectData)
{
    Tolva_Blueprint const* const pxBlueprint =
        Tolva_Blueprint_System::GetBlueprintByHashID(kuGhostSkinEffectType, kuGhostSkinEffectBlueprint);
    if (!pxBlueprint || !rxProjectData.GetAnimation())
        return false;
    DestroySkinEffect(uActorGuid);
    if (!rxProjectData.CreateSkinEffectFromBlueprint(*pxBlueprint, rxProjectData.GetAnimation()))
        return false;
    GhostSkinEffects()[uActorGuid].m_pxProjectData = &rxProjectData;
    return true;
}

void ZT_Actor_GhostImage_Neighbours::DestroySkinEffect(unsigned int uActorGuid)
{
    auto const xIt = GhostSkinEffects().find(uActorGuid);
    if (xIt == GhostSkinEffects().end())
        return;
    RefreshGhostRenderer(xIt->second, true);
    xIt->second.m_pxProjectData->SetSkinEffect(nullptr, true);
    GhostSkinEffects().erase(xIt);
}

void ZT_Actor_GhostImage_Neighbours::TriggerSkinEffect(unsigned int uActorGuid, bool bReverse, float fSpeed, bool bHold)
{
    ZT_SkinEffect* const pxEffect = FindGhostSkinEffect(uActorGuid);
    if (!pxEffect)
        return;
    if (ZT_PFX_SkinEffect* const pxParticles = pxEffect->GetPFXEffect())
        pxParticles->UpdatePosition(pxEffect->GetAnimation());
    if (bReverse)
        pxEffect->TriggerReverse(fSpeed, bHold);
    else
        pxEffect->Trigger(fSpeed, bHold);
    RefreshGhostRenderer(uActorGuid);
}

void ZT_Actor_GhostImage_Neighbours::ResetSkinEffect(unsigned int uActorGuid)
{
    if (ZT_SkinEffect* const pxEffect = FindGhostSkinEffect(uActorGuid))
        pxEffect->Reset();
    RefreshGhostRenderer(uActorGuid);
}

void ZT_Actor_GhostImage_Neighbours::UpdateSkinEffect(unsigned int uActorGuid)
{
    if (ZT_SkinEffect* const pxEffect = FindGhostSkinEffect(uActorGuid))
        pxEffect->UpdateForType();
    RefreshGhostRenderer(uActorGuid);
}

unsigned int ZT_Actor_GhostImage_Neighbours::GetSkinEffectState(unsigned int uActorGuid)
{
    ZT_SkinEffect const* const pxEffect = FindGhostSkinEffect(uActorGuid);
    return pxEffect ? static_cast<unsigned int>(pxEffect->GetState()) : static_cast<unsigned int>(ZT_SkinEffect::ZT_SKIN_EFFECT_STATE_OFF);
}

bool ZT_Actor_GhostImage_Neighbours::IsSkinEffectCovering(unsigned int uActorGuid)
{
    ZT_SkinEffect const* const pxEffect = FindGhostSkinEffect(uActorGuid);
    return pxEffect && pxEffect->IsCompletelyEffected();
}
