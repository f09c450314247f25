// What the carrying asks of the actor's animation (ZT_ClientActor_CarryNeighbours):
// the flags its animation raised last frame, its full-body layer handler
// and the sequences it plays or waits for, the carry pose its current layer
// state marks, and the flag attachment's animations.
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_CarryNeighbours.h"

#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Animation/Tolva_AnimationAttachment.h"
#include "Tolva/Independent/Animation/Tolva_AnimationBlend_Tween.h"
#include "Tolva/Independent/Animation/Tolva_AnimationController_Animation.h"
#include "Tolva/Independent/Animation/Tolva_Animation_ControllerData.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_Handler.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObject_AttachmentManager.h"

#include <new>

namespace ZT_ClientActor_CarryAnswers_Local
{
namespace
{
// The layer state property that marks a carry pose, and its value there.
constexpr unsigned int kuCarryPoseProperty = 0x931B749Cu;
constexpr int kiCarryPoseValue = 1;
// The flag's animations: a looping controller animation tweened in and out.
constexpr unsigned int kuFlagAnimationFlags = 0x1000Du;
constexpr float kfFlagAnimationTween = 0.2f;
constexpr unsigned int kuLastFlagBit = 63;
} // namespace
} // namespace ZT_ClientActor_CarryAnswers_Local

bool ZT_ClientActor_CarryNeighbours::IsAnimFlagRaised(ZT_ClientEntity_Actor const& rxActor, unsigned int uFlagBit)
{
    using namespace ZT_ClientActor_CarryAnswers_Local;
    return uFlagBit <= kuLastFlagBit && (rxActor.GetAnimationFlags() & (static_cast<uint64_t>(1) << uFlagBit)) != 0;
}

bool ZT_ClientActor_CarryNeighbours::HasLayerHandler(ZT_ClientEntity_Actor const& rxActor) { return rxActor.GetLayerHandler() != nullptr; }

bool ZT_ClientActor_CarryNeighbours::IsPlayingOrWaitingFor(ZT_ClientEntity_Actor const& rxActor, unsigned int uSequence)
{
    return rxActor.IsSequenceActive(uSequence);
}

// A sequence that is on must have reached one of its states first.
bool ZT_ClientActor_CarryNeighbours::IsInCarryPose(ZT_ClientEntity_Actor const& rxActor)
{
    using namespace ZT_ClientActor_CarryAnswers_Local;
    Tolva_Animation_Layer_Handler const* const pxLayers = rxActor.GetLayerHandler();
    if (!pxLayers || (rxActor.IsSequenceActive() && !rxActor.IsSequenceInProgress()))
        return false;
    return pxLayers->IsPropertyValueSpecifiedForCurrentState(kuCarryPoseProperty, kiCarryPoseValue, false);
}

bool ZT_ClientActor_CarryNeighbours::PlayAttachmentAnimation(ZT_ClientEntity_Actor& rxActor, unsigned int uAttachment, unsigned int uAnimation)
{
    using namespace ZT_ClientActor_CarryAnswers_Local;
    Tolva_PhysicalObject_AttachmentManager const* const pxManager = rxActor.GetAttachmentManager();
    Tolva_AnimationAttachment const* const pxAttachment = pxManager ? pxManager->GetAnimationAttachment(uAttachment) : nullptr;
    Tolva_Animation* const pxAnimation = pxAttachment ? pxAttachment->GetAttachedAnimation() : nullptr;
    if (!pxAnimation || !uAnimation)
        return false;
    auto* const pxBlend = new (std::nothrow) Tolva_AnimationBlend_Tween(kfFlagAnimationTween, kfFlagAnimationTween, false);
    if (!pxBlend)
        return false;
    Tolva_Animation_ControllerData& rxData = pxAnimation->GetControllerData();
    Tolva_AnimationController_Animation* const pxController =
        rxData.CreateControllerAnimation(kuFlagAnimationFlags, 0, uAnimation, pxBlend, nullptr, pxAnimation);
    if (!pxController)
    {
        delete pxBlend;
        return false;
    }
    if (!pxController->GetClip())
    {
        rxData.DestroyController(pxController->GetID());
        return false;
    }
    pxController->ChangeState(Tolva_AnimationController_Animation::STATE_PLAYING);
    return true;
}
