/*
 * Starts, tests and ends controllers that each play one clip on a model, picks clips from random
 * lists and hangs a particle effect at a marker. No state is kept here: the controller hash is the
 * key by which a later call finds what PlayController made in the same animation. Blends and
 * attachments are handed over to the animation side once they are linked, so callers keep no
 * pointer to them.
 */
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Animal/ZT_CreatureAnimation.h"

#include "Project/Tamber4/Game/Independent/Animation/ZT_CompoundAnimation_Kinds.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_PhysicalObject_AttachmentManager.h"
#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Animation/Tolva_AnimationAttachment.h"
#include "Tolva/Independent/Animation/Tolva_AnimationBlend.h"
#include "Tolva/Independent/Animation/Tolva_AnimationBlend_Tween.h"
#include "Tolva/Independent/Animation/Tolva_AnimationController_Animation.h"
#include "Tolva/Independent/Animation/Tolva_Animation_ControllerData.h"
#include "Tolva/Independent/Animation/Tolva_CompoundAnimation_System.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"

#include <new>

bool ZT_CreatureAnimation::PlayController(Tolva_Animation& rxAnimation, unsigned int uController, unsigned int uClip, unsigned int uFlags,
                                          unsigned int uPriority, Tolva_AnimationBlend* pxBlend)
{
    Tolva_AnimationController_Animation* pxController = nullptr;
    if (uClip != 0)
    {
        Tolva_Animation_ControllerData& rxData = rxAnimation.GetControllerData();
        // The hash must name one controller at a time, so an earlier one goes before its
        // replacement is made. With clip 0 this block is skipped and a controller already playing
        // under the hash carries on.
        if (rxData.FindController(uController))
            rxData.DestroyController(uController);
        pxController = rxData.CreateControllerAnimation(uController, uFlags, uPriority, uClip, pxBlend, nullptr, &rxAnimation);
    }
    if (!pxController)
    {
        // Either way the caller has given the blend up and must not use it after the call. A null
        // blend is fine here, as delete ignores it.
        delete pxBlend;
        return false;
    }
    pxController->ChangeState(Tolva_AnimationController_Animation::STATE_PLAYING);
    return true;
}

bool ZT_CreatureAnimation::AttachDeathEffect(Tolva_Blueprint const& rxBlueprint, Tolva_Animation& rxAnimation, unsigned int uOwnerGuid)
{
    unsigned int const uEffect = rxBlueprint.GetParameterAsHash(kuParamDeathEffect, 0);
    unsigned int const uMarker = rxBlueprint.GetParameterAsHash(kuParamDeathEffectMarker, 0);
    // 0 is also the default for a parameter the blueprint lacks, so a missing name ends here
    // before anything is allocated.
    if (uEffect == 0 || uMarker == 0)
        return false;
    // A failed link destroys the attachment.
    auto* const pxEffect =
        new (std::nothrow) Tolva_AnimationAttachment_PFX(uEffect, ZT_PhysicalObject_AttachmentManager::kusEffectFlags, uOwnerGuid);
    return pxEffect && pxEffect->LinkAttachment(&rxAnimation, uMarker, true);
}

unsigned int ZT_CreatureAnimation::NextAnimationOfList(unsigned int uListHash)
{
    Tolva_CompoundAnimation const* const pxList = uListHash ? Tolva_CompoundAnimation_System::GetCompoundAnimation(uListHash) : nullptr;
    if (!pxList)
        return 0;
    unsigned int const uKind = pxList->GetClassHash();
    // This test is what makes the cast below valid: both accepted kinds are read through the
    // engine's random list type, and a list of another kind must not reach it.
    if (uKind != Tolva_CompoundAnimation_RandomAnim::kuClassHash && uKind != ZT_CompoundAnimation_RandomAnim::kuClassHash)
        return 0;
    return static_cast<Tolva_CompoundAnimation_RandomAnim const*>(pxList)->GetClips().GetNextAnimationHash();
}

bool ZT_CreatureAnimation::IsPlaying(Tolva_Animation const& rxAnimation, unsigned int uController)
{
    Tolva_AnimationController_Animation const* const pxController = rxAnimation.GetControllerData().FindController(uController);
    // A finished controller can still be present in the data, so finding it is not enough.
    return pxController && !pxController->IsFinished();
}

void ZT_CreatureAnimation::FadeOut(Tolva_Animation& rxAnimation, unsigned int uController, float fTime)
{
    using Tween = Tolva_AnimationBlend_Tween;
    Tolva_AnimationController_Animation* const pxController = rxAnimation.GetControllerData().FindController(uController);
    if (!pxController)
        return;
    // This blend joins the controller to the one before it; without it there is nothing to fade
    // back to.
    Tolva_AnimationBlend const* const pxBlend = pxController->GetPreviousBlend();
    if (pxBlend && fTime > 0.0f)
        if (auto* const pxOut = new (std::nothrow) Tolva_AnimationBlend_TweenOut(Tween::kuTweenKeepEarlierOnHold, 0.0f, fTime, 1.0f, 0.0f))
        {
            // The fade starts from the weight reached so far: a clip only 0.4 blended in leaves
            // from 0.4 instead of jumping to full weight. The weight is read before the
            // replacement, while pxBlend is still the controller's blend.
            pxOut->SetWeight(pxBlend->GetWeight());
            pxController->ReplaceBlendToPreviousController(pxOut);
            pxOut->ChangeState(Tween::STATE_TWEEN_OUT);
            pxController->SetControllerFlags(pxController->GetControllerFlags() | Tolva_AnimationController::kuFlagDestroyable);
            return;
        }
    // Reached without a blend, without a fade time, or when the new blend could not be allocated.
    // The loop flag is cleared and destruction requested before the state changes, so the finished
    // controller neither restarts nor lingers.
    pxController->SetControllerFlags((pxController->GetControllerFlags() & ~Tolva_AnimationController_Animation::kuFlagLoop) |
                                     Tolva_AnimationController::kuFlagDestroyWhenFinished);
    pxController->ChangeState(Tolva_AnimationController_Animation::STATE_FINISHED);
}
