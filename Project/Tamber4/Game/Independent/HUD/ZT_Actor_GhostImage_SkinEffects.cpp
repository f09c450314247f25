// The ghost images' skin effects by default: one effect per actor's ghost,
// made from the ghost blueprint (type 0xBE07CD4E, 0x8DA90F41), kept by the
// actor's guid until its ghost handler lets it go.
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_GhostImageHandler.h"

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

// Looked up by guid only; never walked.
std::unordered_map<unsigned int, std::unique_ptr<ZT_SkinEffect>>& GhostSkinEffects()
{
    // The particle system's table is made first, so it outlives the effects' particle parts.
    static bool const ls_bParticlesFirst = (Tolva_PFX_System::GetNumEffects(), true);
    static std::unordered_map<unsigned int, std::unique_ptr<ZT_SkinEffect>> ls_xEffects;
    (void)ls_bParticlesFirst;
    return ls_xEffects;
}

ZT_SkinEffect* FindGhostSkinEffect(unsigned int uActorGuid)
{
    auto const xIt = GhostSkinEffects().find(uActorGuid);
    return xIt == GhostSkinEffects().end() ? nullptr : xIt->second.get();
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
    GhostSkinEffects()[uActorGuid] = std::move(pxEffect);
    return true;
}

void ZT_Actor_GhostImage_Neighbours::DestroySkinEffect(unsigned int uActorGuid) { GhostSkinEffects().erase(uActorGuid); }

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
}

void ZT_Actor_GhostImage_Neighbours::ResetSkinEffect(unsigned int uActorGuid)
{
    if (ZT_SkinEffect* const pxEffect = FindGhostSkinEffect(uActorGuid))
        pxEffect->Reset();
}

void ZT_Actor_GhostImage_Neighbours::UpdateSkinEffect(unsigned int uActorGuid)
{
    if (ZT_SkinEffect* const pxEffect = FindGhostSkinEffect(uActorGuid))
        pxEffect->UpdateForType();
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
