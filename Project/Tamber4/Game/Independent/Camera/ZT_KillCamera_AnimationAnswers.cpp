// The kill cameras' default answers that come from the entities'
// animations: the steps the bullet cameras give the animations they hold,
// the bones of skin markers, shrapnel stuck in a victim, the hit
// attachment's state change, the actors' and vehicles' x-ray skins, and the
// melee kill camera's body-rig bones and the attacker's melee sequence.
#include "Project/Tamber4/Game/Independent/Camera/ZT_BulletCam2.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_BulletCam2_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_Bullet_Camera_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_Melee_Kill_Camera_Neighbours.h"

#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_ClientEntity_PhysicalObject.h"
#include "Project/Tamber4/Game/Independent/Entity/Vehicle/ZT_ClientEntity_Vehicle.h"
#include "Project/Tamber4/Game/Independent/Equipment/ZT_Equipment_Interface.h"
#include "Project/Tamber4/Game/Independent/Equipment/ZT_Equipment_System.h"
#include "Project/Tamber4/Game/Independent/SpecialFX/ZT_MeshRenderEffect.h"
#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Animation/Tolva_AnimationAttachment.h"
#include "Tolva/Independent/Animation/Tolva_AnimationController_Animation.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_FullBodyData.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_Handler.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_SequenceManager.h"
#include "Tolva/Independent/Animation/Tolva_Hierarchy_Skin.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Core/Tolva_Quat.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObject_AttachmentManager.h"

// ---- the bullet cameras' animation steps ----------------------------------------

void ZT_BulletCam2_Neighbours::AdvanceEntityAnimation(unsigned int uGuid, float fStep)
{
    // An unknown guid, or an object without an animation, is ignored.
    ZT_ClientEntity_PhysicalObject* const pxObject = ZT_ClientEntity_PhysicalObject::Find(uGuid);
    Tolva_Animation* const pxAnimation = pxObject ? pxObject->GetAnimation() : nullptr;
    if (!pxAnimation)
        return;
    // A time of -1 would be read as the frame's own time: a rate that is
    // not positive (or not a number) holds the animation where it is.
    pxAnimation->DeprecatedAnimationUpdate(fStep > 0.0f ? fStep : 0.0f, false);
    pxAnimation->DeprecatedAnimationFakeRender();
}

void ZT_BulletCam2_Neighbours::AdvanceAnimation(unsigned int uGuid, float fStep) { AdvanceEntityAnimation(uGuid, fStep); }

bool ZT_BulletCam2_Neighbours::RunFiringAnimationToEnd(unsigned int uFirerGuid)
{
    ZT_ClientEntity_Actor* const pxFirer = ZT_ClientEntity_Actor::FindActor(uFirerGuid);
    if (!pxFirer || !pxFirer->GetLayerHandler())
        return false;
    ZT_Equipment_Interface const& rxHands = pxFirer->GetEquipment(0);
    ZT_Equipment_System const* const pxSystem = rxHands.GetSystem();
    // Nothing is touched unless the firer's equipment reports that it is firing now.
    if (!pxSystem || !rxHands.IsCurrentFiring(false))
        return false;
    Tolva_Animation_Layer_FullBodyData const& rxLayers = pxFirer->GetLayerHandler()->GetFullBodyData();
    bool bMoved = false;
    // The equipment system lists its layers by hash, and each is looked up among the firer's own
    // full-body layers. A layer the firer lacks, one that is not active or one without a
    // controller is skipped, and the rest are still moved.
    for (unsigned int u = 0; u < pxSystem->GetLayerCount(); ++u)
    {
        Tolva_Animation_Layer_Handler* const pxLayer = rxLayers.FindHandler(pxSystem->GetLayer(u).m_uHash);
        Tolva_AnimationController_Animation* const pxController =
            pxLayer && pxLayer->IsActive() ? pxLayer->GetBestAnimController() : nullptr;
        if (!pxController)
            continue;
        // Parametric time runs from 0 to 1 over the whole animation whatever its length, so 1 is
        // the end.
        pxController->SetParametricTimer(1.0f, false);
        bMoved = true;
    }
    // False also when the firer is firing but no listed layer had a controller to move, so true
    // means at least one animation was put at its end.
    return bMoved;
}

void ZT_Bullet_Camera_Neighbours::AdvanceAnimation(unsigned int uGuid, float fStep)
{
    // Both bullet cameras share one step, so a rate of zero or below holds the animation here too.
    ZT_BulletCam2_Neighbours::AdvanceEntityAnimation(uGuid, fStep);
}

void ZT_Bullet_Camera_Neighbours::SetBulletCamAnimUpdates(unsigned int uGuid, bool bActive)
{
    // Sets or clears a role flag on the client actor; a guid that names no actor is ignored.
    if (ZT_ClientEntity_Actor* const pxActor = ZT_ClientEntity_Actor::FindActor(uGuid))
        pxActor->SetRoleFlag(ZT_ClientEntity_Actor::kuRoleBulletCamAnimUpdates, bActive);
}

// ---- markers and attachments --------------------------------------------------

void ZT_BulletCam2_Neighbours::AddFragmentToXRay(unsigned int uVictim, Tolva_Animation* pxModel)
{
    // The effect is looked up only for a guid that names an actor, so a vehicle victim gets no
    // fragment in its x-ray.
    ZT_MeshRenderEffect_XRay* const pxEffect = ZT_ClientEntity_Actor::FindActor(uVictim) ? FindXRayEffect(uVictim) : nullptr;
    // The test for an attached model makes repeated calls harmless: the same fragment is listed
    // once.
    if (pxEffect && pxModel && !pxEffect->HasAttachedAnimation(pxModel))
        pxEffect->AddAttachedAnimation(pxModel);
}

void ZT_BulletCam2_Neighbours::RemoveFragmentFromXRay(unsigned int uVictim, Tolva_Animation const* pxModel)
{
    // Looks the victim up in the same way as adding does, so once the actor or its effect is gone
    // there is nothing to remove and the call does nothing.
    ZT_MeshRenderEffect_XRay* const pxEffect = ZT_ClientEntity_Actor::FindActor(uVictim) ? FindXRayEffect(uVictim) : nullptr;
    if (pxEffect && pxModel)
        pxEffect->RemoveAttachedAnimation(pxModel);
}

int ZT_BulletCam2_Neighbours::GetMarkerBone(unsigned int uGuid, unsigned int uMarker)
{
    ZT_ClientEntity_PhysicalObject const* const pxObject = ZT_ClientEntity_PhysicalObject::Find(uGuid);
    Tolva_Animation const* const pxAnimation = pxObject ? pxObject->GetAnimation() : nullptr;
    Tolva_Hierarchy_Skin const* const pxSkin = pxAnimation ? pxAnimation->GetSkin() : nullptr;
    // Every failure gives -1, and a marker hash of 0 counts as no marker.
    if (!pxSkin || !uMarker || !pxSkin->m_pxMarkers)
        return -1;
    int const iIndex = pxSkin->FindMarker(uMarker);
    // The index goes straight into a raw array, so both ends are checked first.
    if (iIndex < 0 || iIndex >= pxSkin->m_iNumMarkers)
        return -1;
    unsigned int const uBone = pxSkin->m_pxMarkers[iIndex].m_uBone;
    // A marker can name a bone beyond this skin's count. With 60 bones, bone 59 is returned and
    // bone 60 gives -1.
    return uBone < static_cast<unsigned int>(pxSkin->m_iNumBones) ? static_cast<int>(uBone) : -1;
}

ZT_BulletCam2_Neighbours::FragmentStick ZT_BulletCam2_Neighbours::StickFragment(unsigned int uVictim, Tolva_Animation& rxModel,
                                                                                 unsigned int uMarker)
{
    // The result tells the caller which stage stopped it: no actor or animation, no usable marker,
    // or a link that was refused.
    ZT_ClientEntity_Actor* const pxActor = ZT_ClientEntity_Actor::FindActor(uVictim);
    Tolva_Animation* const pxParent = pxActor ? pxActor->GetAnimation() : nullptr;
    if (!pxParent)
        return FragmentStick::NoVictim;
    Tolva_Hierarchy_Skin const* const pxSkin = pxParent->GetSkin();
    // A missing skin, a missing marker table and a zero marker all become -1 here. The test below
    // checks for a negative index first, so it never reads through a null skin.
    int const iIndex = pxSkin && pxSkin->m_pxMarkers && uMarker ? pxSkin->FindMarker(uMarker) : -1;
    // A marker on no bone of the skin has nowhere to carry the fragment.
    if (iIndex < 0 || iIndex >= pxSkin->m_iNumMarkers ||
        pxSkin->m_pxMarkers[iIndex].m_uBone >= static_cast<unsigned int>(pxSkin->m_iNumBones))
        return FragmentStick::NoMarker;
    Tolva_Hierarchy_Marker const& rxMarker = pxSkin->m_pxMarkers[iIndex];
    int const iBone = static_cast<int>(rxMarker.m_uBone);
    // The marker holds its turn as nine floats, which go into the matrix in stored order and then
    // become the quaternion that the link takes. Together with the offset it places the fragment
    // relative to the bone.
    float const* const pf = rxMarker.m_afOrientation;
    Tolva_Matrix_3x3 const xTurn(pf[0], pf[1], pf[2], pf[3], pf[4], pf[5], pf[6], pf[7], pf[8]);
    Tolva_Vector_3 const xOffset(rxMarker.m_afPosition[0], rxMarker.m_afPosition[1], rxMarker.m_afPosition[2]);
    // Allocated here, but after a successful link this function keeps no pointer to it.
    auto* const pxStuck = new Tolva_AnimationAttachment_BoneRelativeAnimation(&rxModel, true, false);
    if (pxStuck->LinkAttachment_BoneRelative(pxParent, xOffset, Tolva_Quat(xTurn), iBone, true))
        return FragmentStick::Stuck;
    // The link was refused, so the attachment still belongs to this function and must be freed
    // here.
    delete pxStuck;
    return FragmentStick::Failed;
}

void ZT_BulletCam2_Neighbours::SetAttachmentState(unsigned int uGuid, int iAttachment, unsigned int uState)
{
    // A negative index means no attachment. It is turned away before the cast below, which would
    // make -1 the largest unsigned value.
    ZT_ClientEntity_PhysicalObject* const pxObject = iAttachment >= 0 ? ZT_ClientEntity_PhysicalObject::Find(uGuid) : nullptr;
    if (Tolva_PhysicalObject_AttachmentManager* const pxManager = pxObject ? pxObject->GetAttachmentManager() : nullptr)
        pxManager->ChangeAttachmentState(static_cast<unsigned int>(iAttachment), uState, 0);
}

// ---- x-ray skins ---------------------------------------------------------------

void ZT_BulletCam2_Neighbours::SetActorXRaySkins(unsigned int uGuid, bool bSet)
{
    // The x-ray skins use slots 2 and 3 of the animation; the other slots are left alone.
    constexpr unsigned int kuFirstXRaySlot = 2;
    ZT_ClientEntity_Actor* const pxActor = ZT_ClientEntity_Actor::FindActor(uGuid);
    // The skin hashes come from the server's actor while the animation belongs to the client's.
    // Both entities are needed, for clearing as well as for setting.
    ZT_ServerEntity_Actor const* const pxServer = pxActor ? ZT_ServerEntity_Actor::FindActor(uGuid) : nullptr;
    Tolva_Animation* const pxAnimation = pxActor ? pxActor->GetAnimation() : nullptr;
    if (!pxServer || !pxAnimation)
        return;
    // Clearing writes hash 0 to both slots. Setting reads the server's hash for the same slot
    // number that it fills.
    for (unsigned int u = 0; u < 2; ++u)
        pxAnimation->SetSkin(bSet ? pxServer->GetSkinHash(kuFirstXRaySlot + u) : 0u, kuFirstXRaySlot + u);
}

void ZT_BulletCam2_Neighbours::SetVehicleXRaySkins(unsigned int uGuid, bool bSet, char const* szSuffix)
{
    constexpr unsigned int kuFirstXRaySlot = 2;
    ZT_ClientEntity_Vehicle* const pxVehicle = ZT_ClientEntity_Vehicle::Find(uGuid);
    Tolva_Animation* const pxAnimation = pxVehicle ? pxVehicle->GetAnimation() : nullptr;
    if (!pxAnimation)
        return;
    // Left null when clearing, which makes the loop write 0 to both slots without reading any
    // parameter.
    Tolva_Blueprint const* const pxBlueprint = bSet ? pxVehicle->GetBlueprint() : nullptr;
    // A null suffix and an empty one mean the same: the plain parameter names are used.
    bool const bSuffix = szSuffix && *szSuffix;
    for (unsigned int u = 0; u < 2; ++u)
    {
        unsigned int uParameter = kuVehicleXRaySkinParams[u];
        // Continues the name's hash with a dot and then the suffix, so a suffix of "Front" reads
        // the parameter whose name ends in ".Front". If the blueprint lacks that parameter the
        // slot gets 0; the plain name is not tried instead.
        if (bSuffix)
            uParameter = Tolva_ConcatenateHashID(Tolva_ConcatenateHashID(uParameter, '.'), szSuffix);
        pxAnimation->SetSkin(pxBlueprint ? pxBlueprint->GetParameterAsHash(uParameter, 0u) : 0u, kuFirstXRaySlot + u);
    }
}

void ZT_BulletCam2_Neighbours::SetXRaySkins(unsigned int uVictim, bool bSet, ZT_BulletCam2 const* pxCamera)
{
    // Actors are tried first, so the vehicle path runs only for a guid that names no actor. A guid
    // that names neither is ignored.
    if (ZT_ClientEntity_Actor::FindActor(uVictim))
    {
        SetActorXRaySkins(uVictim, bSet);
        return;
    }
    ZT_ClientEntity_Vehicle const* const pxVehicle = ZT_ClientEntity_Vehicle::Find(uVictim);
    if (!pxVehicle)
        return;
    Tolva_Blueprint const* const pxBlueprint = pxVehicle->GetBlueprint();
    // The suffix only chooses which skins to set, so the camera is not asked for one when
    // clearing. Without a camera or a blueprint the plain names apply.
    char const* const szSuffix = bSet && pxCamera && pxBlueprint ? pxCamera->GetAttachmentSuffix(*pxBlueprint, uVictim) : nullptr;
    SetVehicleXRaySkins(uVictim, bSet, szSuffix);
}

void ZT_Melee_Kill_Camera_Neighbours::SetXRaySkins(unsigned int uGuid, bool bSet)
{
    // Takes the actor path directly, so a guid that names a vehicle does nothing here.
    ZT_BulletCam2_Neighbours::SetActorXRaySkins(uGuid, bSet);
}

// ---- the melee kill camera ----------------------------------------------------------

bool ZT_Melee_Kill_Camera_Neighbours::GetBonePosition(unsigned int uGuid, int iBone, Tolva_Vector_3& rxPosition)
{
    ZT_ClientEntity_Actor const* const pxActor = ZT_ClientEntity_Actor::FindActor(uGuid);
    // When there is no such actor the result is false and rxPosition is left untouched.
    return pxActor && pxActor->GetBonePosition(iBone, rxPosition, nullptr);
}

bool ZT_Melee_Kill_Camera_Neighbours::IsPlayingMeleeSequence(unsigned int uGuid)
{
    ZT_ClientEntity_Actor const* const pxActor = ZT_ClientEntity_Actor::FindActor(uGuid);
    if (!pxActor)
        return false;
    // A melee sequence is enough by itself; the traversal test below is the second way to qualify.
    if (pxActor->IsSequenceInProgress(ZT_ClientEntity_Actor::kuSequenceMelee))
        return true;
    // AI actors and players run their traversals under different sequence contexts, so the right
    // one must be chosen before asking.
    unsigned int const uContext =
        pxActor->IsAIActor() ? ZT_ClientEntity_Actor::kuSequenceTraversalAI : ZT_ClientEntity_Actor::kuSequenceTraversalPlayer;
    Tolva_Animation_Layer_SequenceManager const* const pxManager = pxActor->GetActiveSequenceManager();
    // A traversal counts only while the active sequence manager has a position set; a traversal
    // without one gives false.
    return pxActor->IsSequenceInProgress(uContext) && pxManager && pxManager->IsPositionSet();
}
