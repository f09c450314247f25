// The ghost images' skin effects by default: one effect per actor's ghost,
// made from the ghost blueprint (type 0xBE07CD4E, 0x8DA90F41), kept by the
// actor's guid until its ghost handler lets it go (before it frees the
// ghost's model). While the effect covers the ghost, the ghost draws through
// the effect's project data.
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

// A ghost's effect and the project data its model draws through.
struct GhostSkinEffect
{
    std::unique_ptr<ZT_SkinEffect> m_pxEffect;
    std::unique_ptr<ZT_Animation_ProjectData> m_pxProjectData;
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
    return pxEntry ? pxEntry->m_pxEffect.get() : nullptr;
}

// The ghost draws through the project data while the effect covers it; a
// renderer something else set is left alone.
void RefreshGhostRenderer(GhostSkinEffect const& rxEntry, bool bLettingGo)
{
    Tolva_Animation* const pxGhost = rxEntry.m_pxProjectData->GetAnimation();
    if (!pxGhost)
        return;
    Tolva_SortedRender_CustomRenderer* const pxOurs = rxEntry.m_pxProjectData.get();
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

bool ZT_Actor_GhostImage_Neighbours::CreateSkinEffect(unsigned int uActorGuid, Tolva_Animation& rxGhost)
{
    std::unique_ptr<ZT_SkinEffect> pxEffect = ZT_SkinEffect::CreateFromBlueprint(
        Tolva_Blueprint_System::GetBlueprintByHashID(kuGhostSkinEffectType, kuGhostSkinEffectBlueprint), &rxGhost);
    if (!pxEffect)
        return false;
    DestroySkinEffect(uActorGuid);
    GhostSkinEffect& rxEntry = GhostSkinEffects()[uActorGuid];
    rxEntry.m_pxEffect = std::move(pxEffect);
    rxEntry.m_pxProjectData = std::make_unique<ZT_Animation_ProjectData>();
    rxEntry.m_pxProjectData->SetAnimation(&rxGhost);
    rxEntry.m_pxProjectData->SetSkinEffect(rxEntry.m_pxEffect.get());
    return true;
}

void ZT_Actor_GhostImage_Neighbours::DestroySkinEffect(unsigned int uActorGuid)
{
    auto const xIt = GhostSkinEffects().find(uActorGuid);
    if (xIt == GhostSkinEffects().end())
        return;
    RefreshGhostRenderer(xIt->second, true);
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
