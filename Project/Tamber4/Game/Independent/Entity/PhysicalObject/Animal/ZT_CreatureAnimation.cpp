#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Animal/ZT_CreatureAnimation.h"

#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_PhysicalObject_AttachmentManager.h"
#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Animation/Tolva_AnimationAttachment.h"
#include "Tolva/Independent/Animation/Tolva_AnimationBlend.h"
#include "Tolva/Independent/Animation/Tolva_AnimationController_Animation.h"
#include "Tolva/Independent/Animation/Tolva_Animation_ControllerData.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"

#include <new>

bool ZT_CreatureAnimation::PlayController(Tolva_Animation& rxAnimation, unsigned int uController, unsigned int uClip, unsigned int uFlags,
                                          unsigned int uPriority, Tolva_AnimationBlend* pxBlend)
{
    Tolva_AnimationController_Animation* pxController = nullptr;
    if (uClip != 0)
    {
        Tolva_Animation_ControllerData& rxData = rxAnimation.GetControllerData();
        if (rxData.FindController(uController))
            rxData.DestroyController(uController);
        pxController = rxData.CreateControllerAnimation(uController, uFlags, uPriority, uClip, pxBlend, nullptr, &rxAnimation);
    }
    if (!pxController)
    {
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
    if (uEffect == 0 || uMarker == 0)
        return false;
    // A failed link destroys the attachment.
    auto* const pxEffect =
        new (std::nothrow) Tolva_AnimationAttachment_PFX(uEffect, ZT_PhysicalObject_AttachmentManager::kusEffectFlags, uOwnerGuid);
    return pxEffect && pxEffect->LinkAttachment(&rxAnimation, uMarker, true);
}
