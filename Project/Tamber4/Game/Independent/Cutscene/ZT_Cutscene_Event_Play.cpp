// The game's cutscene events while they play.
#include "Project/Tamber4/Game/Independent/Cutscene/ZT_ClientCutscene_Actor_Hierarchy.h"
#include "Project/Tamber4/Game/Independent/Cutscene/ZT_Cutscene_Event_AttachToXRay.h"
#include "Project/Tamber4/Game/Independent/Cutscene/ZT_Cutscene_Event_DetachFromXRay.h"
#include "Project/Tamber4/Game/Independent/Cutscene/ZT_Cutscene_Event_StopReplacing.h"
#include "Project/Tamber4/Game/Independent/Cutscene/ZT_Cutscene_Event_Xray.h"
#include "Project/Tamber4/Game/Independent/Cutscene/ZT_Cutscene_Neighbours.h"
#include "Project/Tamber4/Game/Independent/SpecialFX/ZT_MeshRenderEffect.h"
#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Core/Tolva_Graph.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene_Actor.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene_Playback.h"

namespace ZT_Cutscene_Event_Play_Local
{
namespace
{
// The kill cameras' full-screen effect ("KillCam"), which the x-ray shares.
constexpr unsigned int kuKillCamTemplate = 0xD58C1FB1u;
constexpr unsigned short kusXRayActorClass = 0x8001;

// Gives every sphere zero size and switches the inner one off, but leaves the capsule and the
// positions alone. The muscle scale is set through a static method, so zeroing it is not confined
// to rxEffect.
void ZeroRadii(ZT_MeshRenderEffect_XRay& rxEffect)
{
    rxEffect.SetInnerEnabled(false);
    ZT_MeshRenderEffect_XRay::SetSharedMuscleSphereScale(0.0f);
    rxEffect.SetSphereScales(0.0f, 0.0f, 0.0f, 0.0f);
}
} // namespace
} // namespace ZT_Cutscene_Event_Play_Local

using namespace ZT_Cutscene_Event_Play_Local;

// Null covers both an event with no first actor and one whose actor is of another class, so
// callers test the result before using it.
ZT_ClientCutscene_Actor_Hierarchy* ZT_Cutscene_Event::GetActor() const
{
    return dynamic_cast<ZT_ClientCutscene_Actor_Hierarchy*>(m_pxFirstActor);
}

// ---- stop replacing ---------------------------------------------------------

void ZT_Cutscene_Event_StopReplacing::Trigger(Tolva_Cutscene* pxCutscene)
{
    Tolva_Cutscene_Event::Trigger(pxCutscene);
    // The flag says show and the call says hide, hence the negation: m_bShow true passes false.
    if (m_pxFirstActor)
        m_pxFirstActor->HideEntityToReplace(!m_bShow);
}

// ---- x-ray -----------------------------------------------------------------

void ZT_Cutscene_Event_Xray::Initialise()
{
    ZT_Cutscene_Event::Initialise();
    ZT_Cutscene_Neighbours& rxGame = ZT_Cutscene_Neighbours::Get();
    rxGame.SetEffectTemplateOverride(kuKillCamTemplate);
    ZT_ClientCutscene_Actor_Hierarchy* const pxActor = GetActor();
    Tolva_Animation* const pxAnimation = pxActor ? pxActor->GetAnimation() : nullptr;
    if (!pxAnimation)
        return;
    // The x-ray lights its actor with the actor rig (a person's class).
    ZT_MeshRenderEffect_XRay::InitaliseValues(kusXRayActorClass);
    // Passing true creates the x-ray effect when the project data has none. This comes before
    // GetXRayEffect below, which then has an effect to return.
    rxGame.GetMeshRenderEffect(*pxAnimation, true);
    rxGame.SetProjectDataRenders(*pxAnimation, true);
    if (ZT_MeshRenderEffect_XRay* const pxEffect = pxActor->GetXRayEffect())
    {
        // The spheres start without size, so the x-ray opens nothing until Drive sets a radius.
        ZeroRadii(*pxEffect);
        pxEffect->SetInUse(true);
    }
    // Layer 0 gives slot 2 and layer 3 gives slot 5. The inner layer gives -1, so no skin is
    // hidden or saved for it.
    int const iSlot = GetSkinSlot();
    if (iSlot < 0)
        return;
    unsigned int const uSlot = static_cast<unsigned int>(iSlot);
    // Only a non-zero hash is saved. If Initialise runs again while the slot is already emptied,
    // the hash saved the first time survives and Trigger can still restore it.
    if (unsigned int const uSkin = rxGame.GetSkinSlotHash(*pxAnimation, uSlot))
        m_uSavedSkinHash = uSkin;
    rxGame.SetSkinSlotHash(*pxAnimation, uSlot, 0);
}

void ZT_Cutscene_Event_Xray::Trigger(Tolva_Cutscene* pxCutscene)
{
    ZT_Cutscene_Event::Trigger(pxCutscene);
    ZT_ClientCutscene_Actor_Hierarchy* const pxActor = GetActor();
    Tolva_Animation* const pxAnimation = pxActor ? pxActor->GetAnimation() : nullptr;
    int const iSlot = GetSkinSlot();
    // Puts back the skin that Initialise took out, using the same slot calculation. If the slot
    // was empty then, the saved hash is still 0 and the slot stays empty.
    if (pxAnimation && iSlot >= 0)
        ZT_Cutscene_Neighbours::Get().SetSkinSlotHash(*pxAnimation, static_cast<unsigned int>(iSlot), m_uSavedSkinHash);
    // Driving here as well as in UpdateAfterTrigger gives the effect its radius on the triggering
    // frame, not one update later.
    Drive(pxCutscene);
}

void ZT_Cutscene_Event_Xray::UpdateAfterTrigger(Tolva_Cutscene* pxCutscene) { Drive(pxCutscene); }

// Works out one frame of the effect from the playback time. It keeps no progress of its own: both
// curves are sampled afresh from the elapsed time, so a jump in time needs no special handling.
void ZT_Cutscene_Event_Xray::Drive(Tolva_Cutscene const* pxCutscene)
{
    ZT_ClientCutscene_Actor_Hierarchy* const pxActor = GetActor();
    if (!pxActor)
        return;
    Tolva_Cutscene_Playback const& rxPlayback = Tolva_Cutscene_Playback::Get();
    // Tested before the time, so an actor that finishes early loses its x-ray even while the
    // event's duration is still running.
    if (rxPlayback.IsActorFinished(*pxActor))
    {
        UnsetXRay();
        return;
    }
    // At cutscene time 12.5 an event with m_fTime 10 has run for 2.5 seconds. With no cutscene the
    // time counts as 0.
    float const fElapsed = (pxCutscene ? rxPlayback.GetTime(*pxCutscene) : 0.0f) - m_fTime;
    // Past the end nothing is changed, so the last radius and position stay in place until Finish
    // clears them.
    if (fElapsed > m_fDuration)
        return;
    Tolva_Animation* const pxAnimation = pxActor->GetAnimation();
    ZT_MeshRenderEffect_XRay* const pxEffect = pxActor->GetXRayEffect();
    if (!pxAnimation || !pxEffect)
        return;
    // A zero duration is over as soon as it starts: its end values hold.
    float const fT = m_fDuration > 0.0f ? fElapsed / m_fDuration : 1.0f;
    // Curves are sampled by fraction, not seconds: 0.5 seconds into a duration of 2 samples them
    // at 0.25.
    float const fRadius = m_pxRadiusCurve->GetValueAtTime(fT);
    float const fS = m_pxInterpolationCurve->GetValueAtTime(fT);
    ZT_Cutscene_Neighbours const& rxGame = ZT_Cutscene_Neighbours::Get();
    Tolva_Vector_3 xA;
    Tolva_Vector_3 xB;
    // Both markers must resolve. If either fails, the effect keeps the values of the previous
    // update.
    if (!rxGame.GetMarkerPosition(*pxAnimation, m_uMarkerA, xA) || !rxGame.GetMarkerPosition(*pxAnimation, m_uMarkerB, xB))
        return;
    // The second point slides from marker A at fS 0 to marker B at fS 1. With A at x 2, B at x 6
    // and fS 0.25 it lies at x 3.
    SetRadius(*pxEffect, fRadius * m_fScale, xA, xA + (xB - xA) * fS);
}

void ZT_Cutscene_Event_Xray::SetRadius(ZT_MeshRenderEffect_XRay& rxEffect, float fRadius, Tolva_Vector_3 const& rxA,
                                       Tolva_Vector_3 const& rxP) const
{
    Tolva_Matrix_3x3 const xIdentity;
    if (m_iLayer == kiInnerLayer)
    {
        // Keeps the capsule's start and moves only its end to marker A. When an outer layer has
        // already placed the start, the capsule then spans from that layer's marker A to this
        // one's.
        rxEffect.SetCapsule(rxEffect.GetCapsuleStart(), rxA);
        rxEffect.SetInnerPosition(rxP, xIdentity);
        rxEffect.SetInnerSphereScale(fRadius);
        // A radius of zero or less turns the inner sphere off altogether.
        rxEffect.SetInnerEnabled(fRadius > 0.0f);
        return;
    }
    // m_iLayer is public and can change after loading. Without this test an out-of-range value
    // would fall into the default case below and drive the third muscle layer.
    if (m_iLayer < 0 || m_iLayer > kiInnerLayer)
        return;
    // Outer layers collapse the capsule to a point at marker A, which resets both its start and
    // its end.
    rxEffect.SetCapsule(rxA, rxA);
    rxEffect.SetBulletPosition(rxP, xIdentity);
    switch (m_iLayer)
    {
    case 0: rxEffect.SetSphereScale(fRadius); break;
    case 1: ZT_MeshRenderEffect_XRay::SetSharedMuscleSphereScale(fRadius); break;
    case 2: rxEffect.SetMuscle2SphereScale(fRadius); break;
    default: rxEffect.SetMuscle3SphereScale(fRadius); break;
    }
}

void ZT_Cutscene_Event_Xray::Finish()
{
    ZT_Cutscene_Event::Finish();
    UnsetXRay();
}

// Reached from Drive when the actor has finished and again from Finish, so it can run more than
// once for one event. It undoes the effect and renderer set up by Initialise; the skin slot is
// restored by Trigger.
void ZT_Cutscene_Event_Xray::UnsetXRay()
{
    ZT_ClientCutscene_Actor_Hierarchy* const pxActor = GetActor();
    Tolva_Animation* const pxAnimation = pxActor ? pxActor->GetAnimation() : nullptr;
    if (!pxAnimation)
        return;
    // Zeroed before the removal below, while the effect can still be reached. The shared muscle
    // scale does not belong to the one effect, so removing that alone would not reset it.
    if (ZT_MeshRenderEffect_XRay* const pxEffect = pxActor->GetXRayEffect())
        ZeroRadii(*pxEffect);
    pxAnimation->SetRespectMaterialOverrides(false, true);
    ZT_Cutscene_Neighbours& rxGame = ZT_Cutscene_Neighbours::Get();
    rxGame.RemoveMeshRenderEffect(*pxAnimation, ZT_MESHRENDEREFFECT_TYPE_XRAY);
    rxGame.SetProjectDataRenders(*pxAnimation, false);
}

// ---- attach and detach -----------------------------------------------------

void ZT_Cutscene_Event_AttachToXRay::Trigger(Tolva_Cutscene* pxCutscene)
{
    ZT_Cutscene_Event::Trigger(pxCutscene);
    auto* const pxTarget = dynamic_cast<ZT_ClientCutscene_Actor_Hierarchy*>(m_pxTarget);
    ZT_ClientCutscene_Actor_Hierarchy* const pxActor = GetActor();
    Tolva_Animation* const pxAnimation = pxActor ? pxActor->GetAnimation() : nullptr;
    ZT_MeshRenderEffect_XRay* const pxEffect = pxTarget && pxTarget->GetAnimation() ? pxTarget->GetXRayEffect() : nullptr;
    // An actor is not attached to its own x-ray, and both sides need an animation before anything
    // changes.
    if (!pxAnimation || !pxEffect || pxTarget == pxActor)
        return;
    // The old link is dropped before the count below is read, so an earlier attachment to this
    // same target is not counted again.
    pxActor->SetAttachedToXRay(nullptr);
    // The index is the count before the append: with two animations attached the actor gets 2, the
    // position the new entry takes.
    pxActor->SetXRayIndex(pxEffect->GetAttachedAnimations().GetCount());
    // The link is made only when the effect accepts the animation. Otherwise the actor stays
    // unattached.
    if (pxEffect->AddAttachedAnimation(pxAnimation))
        pxActor->SetAttachedToXRay(pxTarget);
}

void ZT_Cutscene_Event_AttachToXRay::Finish()
{
    ZT_Cutscene_Event::Finish();
    ZT_ClientCutscene_Actor_Hierarchy* const pxActor = GetActor();
    if (!pxActor)
        return;
    // Only while the actor is still attached to this event's target: a
    // later attach elsewhere owns the index now.
    if (pxActor->GetXRayOwner() == m_pxTarget)
        pxActor->SetAttachedToXRay(nullptr);
}

void ZT_Cutscene_Event_DetachFromXRay::Trigger(Tolva_Cutscene* pxCutscene)
{
    ZT_Cutscene_Event::Trigger(pxCutscene);
    if (ZT_ClientCutscene_Actor_Hierarchy* const pxActor = GetActor())
        pxActor->SetAttachedToXRay(nullptr);
}
