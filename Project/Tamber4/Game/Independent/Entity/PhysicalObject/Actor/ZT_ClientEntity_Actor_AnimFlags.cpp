// The client actor's animation flags: once per frame, after the animation
// update, the flags of the animation's last frame become camera shakes, the
// end of an object interaction, the switch to a ragdoll, traversal damage,
// the flinch handler's death flag, backfire messages to a linked vehicle,
// animation events and the equipment's item actions; in the threaded update
// they give the melee phase.
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"

#include "Project/Tamber4/Game/Independent/Animation/ZT_AnimationEvent_System.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_BulletCam2.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_BulletCam2_Section.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_Camera_Handler.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_Melee_Kill_Camera.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Equipment/ZT_Equipment_Interface.h"

#include "Project/Tamber4/Game/Independent/Actor/Vertebrates/ZT_Vertebrate_AnimationHandler.h"
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_CorpseSearch.h"
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_FlinchHandler.h"
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_MoveTestsHandler.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Enums.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_AnimFlagNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerActor_FrameNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_DamageNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_FrameNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_TraversalNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player_Manager.h"
#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Animation/Tolva_AnimationAttachment.h"
#include "Tolva/Independent/Animation/Tolva_AnimationController_Group.h"
#include "Tolva/Independent/Animation/Tolva_Animation_ControllerData.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_Handler.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObject_AttachmentManager.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"
#include "Tolva/Independent/Shakes/Tolva_Shake_System.h"

#include <cstring>

namespace ZT_ClientEntity_Actor_AnimFlags_Local
{
namespace
{
ZT_ClientActor_AnimFlagNeighbours g_xDefaultNeighbours;
// Null means the default object above. Get looks at this pointer on each call, so Set takes effect
// at once and Set with null goes back to the default. The pointer is only borrowed: nothing here
// deletes it, so the installed object has to outlive its use.
ZT_ClientActor_AnimFlagNeighbours* g_pxNeighbours = nullptr;

// The shakes of bits 44, 43, 42 and 41, highest first.
constexpr unsigned int kauShakes[4] = {0xC6ADF745u, 0x4E950C30u, 0xFB31F05Eu, 0x8D8EABF0u};
// Index u in kauShakes stands for bit 44 - u, so index 0 is bit 44 and index 3 is bit 41. A new
// shake has to keep this run of bits unbroken, and the loop bound in HandleAnimFlags has to grow
// with the table.
constexpr unsigned int kuFirstShakeBit = 44;

// ZT_ANIMFLAG_INTERACT completes an interaction only while one of these two sequences is the
// active, running one. The same flag raised by another sequence is passed over there.
constexpr unsigned int kuSequenceInteraction = 0x80020F63u;
constexpr unsigned int kuSequenceSearch = 0x0D9946E4u;
// The layers whose ragdoll flag a melee attacker's hold checks.
constexpr unsigned int kuLayerUpperBody = 0x6018E200u;
constexpr unsigned int kuLayerMeleeVictim = 0x1A33F0C9u;

// Interaction completion.
constexpr unsigned short kusMsgContainerState = 106;
constexpr unsigned short kusMsgVehicleState = 0x8048;
constexpr unsigned short kusMsgPlaceExplosive = 0x8154;
constexpr unsigned int kuVehicleStateWord = 0x21338DFDu;
constexpr unsigned int kuChargePlacedState = 0xC5969DC5u;
constexpr unsigned int kuChargeArmedState = 0x4D48E03Du;
constexpr unsigned int kuVehicleChargeMarker = 0x4792ABABu;
constexpr unsigned int kuActorChargeMarker = 0xE5A85D03u;
constexpr float kfChargeReach = 0.7f;
constexpr unsigned int kuInteractionBlueprintType = 0x43563E73u;
constexpr unsigned int kuParamInteractionState = 0xA90BEB6Bu;
constexpr unsigned int kuStatisticChargePlaced = 110;

// The melee blueprints' names by melee type and variant.
constexpr unsigned int kauMeleeTypes[12] = {
    Tolva_GetHashID("UNSET"),        Tolva_GetHashID("Front"),        Tolva_GetHashID("Back"),         Tolva_GetHashID("Fail"),
    Tolva_GetHashID("Corner Left"),  Tolva_GetHashID("Corner Right"), Tolva_GetHashID("Cover"),        Tolva_GetHashID("Ledge"),
    Tolva_GetHashID("Vault Ledge"),  Tolva_GetHashID("Foliage"),      Tolva_GetHashID("Prone"),        Tolva_GetHashID("Cylinder Ladder"),
};
// The index is zero-based while the names start at 01, so variant 0 is "Variant_01". The bounds 12
// and 6 are written out in GetMeleeTypeHash and GetMeleeVariantHash and must change with these
// tables.
constexpr unsigned int kauMeleeVariants[6] = {
    Tolva_GetHashID("Variant_01"), Tolva_GetHashID("Variant_02"), Tolva_GetHashID("Variant_03"),
    Tolva_GetHashID("Variant_04"), Tolva_GetHashID("Variant_05"), Tolva_GetHashID("Variant_06"),
};

// Backfire to a linked vehicle.
constexpr unsigned short kusMsgBackfireStart = 0x80F7;
constexpr unsigned short kusMsgBackfireStop = 0x80F8;

// A guaranteed message from one entity to a server entity; nothing when
// none could be made.
void SendTo(unsigned int uFrom, unsigned int uTarget, unsigned short usID, void const* pPayload, unsigned int uBytes)
{
    // The payload is copied into the message's own: a borrowed one would
    // outlive this frame's locals if the network queues the message.
    Tolva_Message* const pxMessage = Tolva_Network::CreateMessage(usID, uBytes, 0, nullptr);
    if (!pxMessage)
        return;
    // A message whose buffer is missing can't carry its payload and is never handed to Send, so it
    // has to be destroyed here. With uBytes at 0 both this test and the copy are skipped, and
    // pPayload may then be null.
    if (uBytes && !pxMessage->pData)
    {
        Tolva_Network::DestroyMessage(pxMessage);
        return;
    }
    if (uBytes)
        std::memcpy(pxMessage->pData, pPayload, uBytes);
    pxMessage->bGuaranteed = true;
    pxMessage->uEntityGuid = uFrom;
    pxMessage->uTargetGuid = uTarget;
    Tolva_Network::Send(pxMessage, true, true);
}

void SendContainerState(ZT_ClientEntity_Actor const& rxActor, unsigned int uContainer, unsigned int uState)
{
    // The state fills bytes 0 to 3 and the constant 1 is byte 4. A byte array keeps the message at
    // exactly 5 bytes, where a struct of a word and a byte would usually be padded to 8.
    unsigned char aucPayload[5] = {};
    std::memcpy(aucPayload, &uState, 4);
    aucPayload[4] = 1;
    SendTo(rxActor.GetGuid(), uContainer, kusMsgContainerState, aucPayload, sizeof(aucPayload));
}

// A charge's place: the vehicle's charge marker, else in front of the
// actor's marker (its position without one).
Tolva_Vector_3 ChargePlace(ZT_ClientEntity_Actor const& rxActor, ZT_ClientActor_AnimFlagNeighbours& rxNeighbours, unsigned int uTarget, bool bVehicle)
{
    Tolva_Vector_3 xPlace;
    // The vehicle's marker is used as it is, without the reach. A vehicle whose marker isn't found
    // falls through to the actor's place.
    if (bVehicle && rxNeighbours.GetVehicleChargeMarker(uTarget, xPlace))
        return xPlace;
    if (!rxActor.GetMarkerPosition(kuActorChargeMarker, xPlace))
        xPlace = rxActor.GetCurrentPosition();
    // The third column of the orientation is the direction of the reach. With the marker at (2, 1,
    // 5) and that column (0, 0, 1), the charge goes to (2, 1, 5.7).
    return xPlace + rxActor.GetCurrentOrientation().GetColumn(2) * kfChargeReach;
}
} // namespace
} // namespace ZT_ClientEntity_Actor_AnimFlags_Local

void ZT_ClientActor_AnimFlagNeighbours::Set(ZT_ClientActor_AnimFlagNeighbours* pxNeighbours)
{
    ZT_ClientEntity_Actor_AnimFlags_Local::g_pxNeighbours = pxNeighbours;
}

ZT_ClientActor_AnimFlagNeighbours& ZT_ClientActor_AnimFlagNeighbours::Get()
{
    using namespace ZT_ClientEntity_Actor_AnimFlags_Local;
    return g_pxNeighbours ? *g_pxNeighbours : g_xDefaultNeighbours;
}

bool ZT_ClientActor_AnimFlagNeighbours::GetAnimationFlags(ZT_ClientEntity_Actor const& rxActor, uint64_t& ruFlags)
{
    Tolva_Animation* const pxAnimation = rxActor.GetAnimation();
    // The output is written in both cases, so a caller that ignores the result still reads 0. True
    // with 0 means there is an animation that raised nothing, which HandleAnimFlags treats
    // differently from having no animation.
    ruFlags = pxAnimation ? pxAnimation->GetControllerData().GetFlagsForLastFrame() : 0u;
    return pxAnimation != nullptr;
}

bool ZT_ClientActor_AnimFlagNeighbours::IsLayerFlagSet(ZT_ClientEntity_Actor const& rxActor, unsigned int uLayerHash, uint64_t uFlag)
{
    return rxActor.CheckLayerForAnimFlag(uLayerHash, uFlag);
}

bool ZT_ClientActor_AnimFlagNeighbours::GetActiveSequence(ZT_ClientEntity_Actor const& rxActor, unsigned int& ruSequence, bool& rbRunning)
{
    return ZT_ClientActor_FrameNeighbours::Get().GetActiveSequence(rxActor, ruSequence, rbRunning);
}

void ZT_ClientActor_AnimFlagNeighbours::StartShake(ZT_ClientEntity_Actor& rxActor, unsigned int uShakeHash)
{
    Tolva_Shake_System::StartShake(uShakeHash, rxActor.GetCurrentPosition());
}

void ZT_ClientActor_AnimFlagNeighbours::TriggerEventsFromFlags(ZT_ClientEntity_Actor& rxActor, uint64_t uFlags)
{
    ZT_AnimationEvent_System::TriggerEventsFromFlags(&rxActor, uFlags);
}

bool ZT_ClientActor_AnimFlagNeighbours::GetFootStepFlags(ZT_ClientEntity_Actor const& rxActor, uint64_t& ruFlags)
{
    // A missing handler and one of another type both end as null after the cast. The result is
    // then false and ruFlags stays as the caller set it.
    auto const* const pxHandler = dynamic_cast<ZT_Vertebrate_AnimationHandler const*>(rxActor.GetHandler(ZT_ClientActor_HandlerKind::Animation));
    return pxHandler && pxHandler->GetFootStepFlags(ruFlags);
}

uint64_t ZT_ClientActor_AnimFlagNeighbours::GetItemAnimFlags(ZT_ClientEntity_Actor const& rxActor)
{
    return rxActor.GetEquipment(0).GetItemAnimFlags();
}

void ZT_ClientActor_AnimFlagNeighbours::HandleEquipmentAnimFlags(ZT_ClientEntity_Actor& rxActor, uint64_t uFlags)
{
    rxActor.GetEquipment(0).HandleAnimFlags(uFlags);
}

void ZT_ClientActor_AnimFlagNeighbours::ShutdownLayerHandler(ZT_ClientEntity_Actor& rxActor)
{
    if (Tolva_Animation_Layer_Handler* const pxLayer = rxActor.GetLayerHandler())
        pxLayer->Shutdown();
}

unsigned long long ZT_ClientActor_TraversalNeighbours::GetAnimationFlags(ZT_ClientEntity_Actor const& rxActor) { return rxActor.GetAnimationFlags(); }

void ZT_ClientActor_FrameNeighbours::UpdateMeleeThreaded(ZT_ClientEntity_Actor& rxActor) { rxActor.UpdateMeleeThreaded(); }

bool ZT_ClientActor_FrameNeighbours::IsMeleeRequestedOrActive(ZT_ClientEntity_Actor const& rxActor)
{
    unsigned int uRunning = 0;
    bool bValid = false;
    // A pending request counts before its sequence has started. For the sequence itself only the
    // hash is compared, and bValid is not looked at, so an active melee sequence counts even when
    // it isn't reported as running.
    return rxActor.IsMeleeRequestPending() ||
           (GetActiveSequence(rxActor, uRunning, bValid) && uRunning == ZT_ClientEntity_Actor::kuSequenceMelee);
}

bool ZT_ClientActor_FrameNeighbours::IsReleaseFlagRaised(ZT_ClientEntity_Actor const& rxActor)
{
    return (rxActor.GetAnimationFlags() & ZT_ANIMFLAG_RELEASE) != 0;
}

bool ZT_ServerActor_FrameNeighbours::GetClientAnimFlags(ZT_ClientEntity_Actor const& rxClient, uint64_t& ruFlags)
{
    ZT_ClientActor_AnimFlagNeighbours& rxFlags = ZT_ClientActor_AnimFlagNeighbours::Get();
    uint64_t uFlags = 0;
    if (!rxFlags.GetAnimationFlags(rxClient, uFlags))
        return false;
    // The server gets the animation's and the item's flags merged: 0x1 from the animation and 0x4
    // from the item give 0x5. Without an animation the item's flags are not asked for and ruFlags
    // is left untouched.
    ruFlags = uFlags | rxFlags.GetItemAnimFlags(rxClient);
    return true;
}

bool ZT_ServerActor_FrameNeighbours::IsClientMeleeSynchronised(ZT_ClientEntity_Actor const& rxClient)
{
    return (rxClient.GetAnimationFlags() & ZT_ANIMFLAG_MELEE_STRIKE) != 0;
}

uint64_t ZT_ClientEntity_Actor::GetAnimationFlags() const
{
    uint64_t uFlags = 0;
    ZT_ClientActor_AnimFlagNeighbours::Get().GetAnimationFlags(*this, uFlags);
    return uFlags;
}

// Goes from the layer's hash to its handler, from there to its group ID and on to the controller
// group whose flags are tested. uFlag may hold several bits, and one match is enough. False stands
// for a clear flag as well as for a missing layer or group, so a caller can't tell them apart.
bool ZT_ClientEntity_Actor::CheckLayerForAnimFlag(unsigned int uLayerHash, uint64_t uFlag) const
{
    Tolva_Animation_Layer_Handler* const pxPrimary = GetLayerHandler();
    Tolva_Animation* const pxAnimation = GetAnimation();
    if (!pxPrimary || !pxAnimation)
        return false;
    Tolva_Animation_Layer_Handler const* const pxLayer = pxPrimary->GetFullBodyData().FindHandler(uLayerHash);
    if (!pxLayer)
        return false;
    Tolva_AnimationController_Group const* const pxGroup = pxAnimation->GetControllerData().FindControllerGroup(pxLayer->GetLayerGroupID());
    return pxGroup && (pxGroup->GetFlagsForLastFrame() & uFlag) != 0;
}

// Asks only the best controller of the primary layer and then that of the upper-body layer. A flag
// raised by another controller doesn't count here, though it may show in GetAnimationFlags, which
// reads the flags of the whole animation.
bool ZT_ClientEntity_Actor::IsFullBodyAnimFlagSet(uint64_t uMask) const
{
    using namespace ZT_ClientEntity_Actor_AnimFlags_Local;
    Tolva_Animation_Layer_Handler* const pxPrimary = GetLayerHandler();
    if (!pxPrimary)
        return false;
    if (Tolva_AnimationController_Animation const* const pxBest = pxPrimary->GetBestAnimController())
        if (pxBest->GetFlagsForLastFrame() & uMask)
            return true;
    Tolva_Animation_Layer_Handler const* const pxSub = pxPrimary->GetFullBodyData().FindHandler(kuLayerUpperBody);
    Tolva_AnimationController_Animation const* const pxSubBest = pxSub ? pxSub->GetBestAnimController() : nullptr;
    return pxSubBest && (pxSubBest->GetFlagsForLastFrame() & uMask) != 0;
}

// The state picks the branch: 2 ends the corpse search, 7 and 12 place a charge, 8 and 13 arm one,
// and other values are looked up as an interaction blueprint. HandleAnimFlags calls this for the
// local player only.
void ZT_ClientEntity_Actor::CompleteInteraction()
{
    using namespace ZT_ClientEntity_Actor_AnimFlags_Local;
    ZT_ClientActor_AnimFlagNeighbours& rxNeighbours = ZT_ClientActor_AnimFlagNeighbours::Get();
    unsigned int const uState = m_uInteractState;
    unsigned int const uTarget = m_uInteractTargetGuid;
    typedef ZT_ClientActor_AnimFlagNeighbours::TargetKind Kind;
    Kind const eKind = rxNeighbours.GetTargetKind(uTarget);
    // State 8 on a container sends the explosive's place and then the armed state. State 7 on the
    // same container sends only the placed state and counts the statistic.
    bool const bArmed = uState == 8 || uState == 13;
    if (uState == 2)
    {
        if (ZT_Actor_CorpseSearch* const pxSearch = GetCorpseSearch())
            pxSearch->CancelCorpseSearch();
    }
    else if (bArmed || uState == 7 || uState == 12)
    {
        if (bArmed)
        {
            Tolva_Vector_3 const xPlace = ChargePlace(*this, rxNeighbours, uTarget, eKind == Kind::Vehicle);
            unsigned char aucPayload[16];
            // The payload is 16 bytes: the target at 0, then x, y and z at 4, 8 and 12. Going
            // through three plain floats keeps it independent of how the vector class is laid out.
            float const afPlace[3] = {xPlace.x, xPlace.y, xPlace.z};
            std::memcpy(aucPayload, &uTarget, 4);
            std::memcpy(aucPayload + 4, afPlace, 12);
            // This message has the player info entity as both sender and target, unlike the state
            // messages below, which go from the actor to the interaction's target.
            SendTo(m_uPlayerInfoGuid, m_uPlayerInfoGuid, kusMsgPlaceExplosive, aucPayload, sizeof(aucPayload));
        }
        unsigned int const uChargeState = bArmed ? kuChargeArmedState : kuChargePlacedState;
        // A target that is neither container nor vehicle gets no state message. The explosive
        // message above and the statistic below don't depend on the kind and still go out.
        if (eKind == Kind::Container)
            SendContainerState(*this, uTarget, uChargeState);
        else if (eKind == Kind::Vehicle)
        {
            unsigned int const auWords[2] = {kuVehicleStateWord, uChargeState};
            SendTo(GetGuid(), uTarget, kusMsgVehicleState, auWords, sizeof(auWords));
        }
        if (!bArmed)
            ZT_ClientActor_FrameNeighbours::Get().SendStatisticsEvent(*this, kuStatisticChargePlaced);
    }
    else if (Tolva_Blueprint const* const pxBlueprint = Tolva_Blueprint_System::GetBlueprintByHashID(
                 kuInteractionBlueprintType, ZT_ServerEntity_Actor::GetBlueprintForInteraction(static_cast<int>(uState))))
    {
        // Only containers take a state from the blueprint. For other targets this branch sends
        // nothing, and the interaction just ends below.
        if (eKind == Kind::Container)
            SendContainerState(*this, uTarget, pxBlueprint->GetParameterAsHash(kuParamInteractionState, 0));
    }
    // Cleared on every path, also when nothing was sent. If the flag is still up in the next
    // frame, state 0 matches none of the charge states, so the same charge isn't placed or armed
    // twice.
    m_uInteractState = 0;
}

// Bit 31 asks for a ragdoll. A melee attacker's hold keeps it only when the
// melee-ragdoll layer agrees with the victim layers; the living, the grabbed
// and reduced actors go limp only while their death animation plays at no
// health.
void ZT_ClientEntity_Actor::HandleRagdollFlag(uint64_t& ruFlags)
{
    using namespace ZT_ClientEntity_Actor_AnimFlags_Local;
    ZT_ClientActor_AnimFlagNeighbours& rxNeighbours = ZT_ClientActor_AnimFlagNeighbours::Get();
    // Suppose the upper-body layer has the flag and the layer named by m_uAnimationSet doesn't:
    // the request is dropped. CheckLayerForAnimFlag also gives false for a missing layer, so
    // without the m_uAnimationSet layer the request is dropped too.
    if (m_uMeleeAttacker != kuNoGuid &&
        (rxNeighbours.IsLayerFlagSet(*this, kuLayerUpperBody, ZT_ANIMFLAG_GO_RAGDOLL) ||
         rxNeighbours.IsLayerFlagSet(*this, kuLayerMeleeVictim, ZT_ANIMFLAG_GO_RAGDOLL)) &&
        !rxNeighbours.IsLayerFlagSet(*this, m_uAnimationSet, ZT_ANIMFLAG_GO_RAGDOLL))
    {
        // The bit is cleared in the caller's variable, so the animation events and the equipment
        // don't see it later in the frame. The other early returns leave it set. The cast has to
        // come before the complement: a 32-bit unsigned mask would widen with zeros and wipe bits
        // 32 to 63.
        ruFlags &= ~static_cast<uint64_t>(ZT_ANIMFLAG_GO_RAGDOLL);
        return;
    }
    float fMultiplier = 1.0f;
    // The multiplier is set again on failure, so a value left behind by a failed query never
    // reaches the impulse. Only the actor the bullet camera is about to show being hit gets
    // another value than 1.
    if (!rxNeighbours.GetBulletCamImpulseMultiplier(*this, fMultiplier))
        fMultiplier = 1.0f;
    if (IsRagdollNow())
        return;
    bool const bReduced = (m_uStateFlags & ZT_Actor_AnimationHandler::kuStateReducedAnimation) != 0;
    bool const bDead = GetHealth() <= 0.0f;
    bool const bRestricted = bReduced || !bDead || m_uCarryState == ZT_CARRYSTATE_GRABBED;
    // A dead, grabbed actor with kuRoleDeathAnimation goes limp, and without that role flag it
    // doesn't. A living actor is stopped here in every case, since the exception needs bDead as
    // well. A dead actor that is neither reduced nor grabbed passes without the role flag.
    if (bRestricted && !((m_uRoleFlags & kuRoleDeathAnimation) && bDead))
        return;
    MakeRagdollWithImpactBoneID(fMultiplier);
}

// Bit 6 at no health ends the death flinch by its type.
void ZT_ClientEntity_Actor::HandleDeathFlinchFlag(uint64_t uFlags)
{
    ZT_Actor_FlinchHandler* const pxFlinch = ZT_Actor_FlinchHandler::Find(*this);
    if (!pxFlinch)
        return;
    // Written in each call, before the tests that may return, so the pending bit is carried into
    // the next frame. Raised in frame 1, it sets the block; in frame 2 HandleAnimFlags reads the
    // block and asks for the ragdoll, even with no flag up; this line then lifts it again.
    pxFlinch->SetBlocked((uFlags & ZT_ANIMFLAG_RAGDOLL_PENDING) != 0);
    if (!(uFlags & ZT_ANIMFLAG_DEATH_RAGDOLL) || GetHealth() > 0.0f)
        return;
    bool const bHeld = m_uMeleeAttacker != kuNoGuid;
    Tolva_Vector_3 const xZero(0.0f, 0.0f, 0.0f);
    switch (pxFlinch->GetFlinchType())
    {
    case 1:
    // Types 1 and 2 go limp with two zero vectors, while 3 and 4 go through the impact bone with a
    // fixed multiplier of 1, not the bullet camera's.
    case 2: MakeRagdoll(xZero, xZero); break;
    case 3:
    case 4: MakeRagdollWithImpactBoneID(1.0f); break;
    // Type 5 makes no ragdoll but stops what drives the actor. A grabbed actor without a melee
    // attacker keeps its move and has its layer handler shut down. With carry state none both
    // happen, and a dropped or held actor gets neither.
    case 5:
    {
        ZT_ClientActor_DamageNeighbours& rxDamage = ZT_ClientActor_DamageNeighbours::Get();
        // Filled by GetMove but not used: only whether there is a move to abort matters.
        unsigned int uKind = 0;
        if (m_uCarryState == ZT_CARRYSTATE_NONE && !bHeld && rxDamage.GetMove(*this, uKind))
            rxDamage.AbortMove(*this);
        if (m_uCarryState != ZT_CARRYSTATE_DROPPED && !bHeld)
            ZT_ClientActor_AnimFlagNeighbours::Get().ShutdownLayerHandler(*this);
        break;
    }
    default: break;
    }
}

void ZT_ClientEntity_Actor::HandleAnimFlags()
{
    using namespace ZT_ClientEntity_Actor_AnimFlags_Local;
    ZT_ClientActor_AnimFlagNeighbours& rxNeighbours = ZT_ClientActor_AnimFlagNeighbours::Get();
    uint64_t uFlags = 0;
    // Without an animation the whole step is skipped, including the equipment call at the end, so
    // the item's own flags aren't delivered in such a frame either.
    if (!rxNeighbours.GetAnimationFlags(*this, uFlags))
        return;
    if (IsLocalPlayer())
        for (unsigned int u = 0; u < 4; ++u)
            if (uFlags & (1ull << (kuFirstShakeBit - u)))
            {
                rxNeighbours.StartShake(*this, kauShakes[u]);
                break;
            }
    ZT_Actor_FlinchHandler const* const pxFlinch = ZT_Actor_FlinchHandler::Find(*this);
    // Read before HandleDeathFlinchFlag overwrites it further down, so this is the block left by
    // an earlier call. It opens the branch below even when the animation raised no flag at all.
    bool const bDeathFlinch = pxFlinch && pxFlinch->IsBlocked();
    if (uFlags || bDeathFlinch)
    {
        // A pending ragdoll becomes a real request here. While a melee attacker holds the actor it
        // doesn't, and only a flag the animation raised itself reaches HandleRagdollFlag.
        if (((uFlags & ZT_ANIMFLAG_RAGDOLL_PENDING) || bDeathFlinch) && m_uMeleeAttacker == kuNoGuid)
            uFlags |= ZT_ANIMFLAG_GO_RAGDOLL;
        unsigned int uSequence = 0;
        bool bRunning = false;
        if ((uFlags & ZT_ANIMFLAG_INTERACT) && IsLocalPlayer() && rxNeighbours.GetActiveSequence(*this, uSequence, bRunning) && bRunning &&
            (uSequence == kuSequenceInteraction || uSequence == kuSequenceSearch))
            CompleteInteraction();
        // Has to run before the events and the equipment call, as it may take the bit back out of
        // uFlags.
        if (uFlags & ZT_ANIMFLAG_GO_RAGDOLL)
            HandleRagdollFlag(uFlags);
        if (uFlags & ZT_ANIMFLAG_TRAVERSAL_DAMAGE)
            ApplyTraversalDamage();
        HandleDeathFlinchFlag(uFlags);
        if (IsAIActor() && m_uLinkedVehicleGuid != kuNoGuid && (uFlags & (ZT_ANIMFLAG_BACKFIRE_START | ZT_ANIMFLAG_BACKFIRE_STOP)))
        {
            unsigned int const auWords[2] = {m_uLinkedVehicleGuid, GetGuid()};
            // One message goes out per frame in which a flag is up. If both are up, start wins and
            // stop isn't sent.
            unsigned short const usID = (uFlags & ZT_ANIMFLAG_BACKFIRE_START) ? kusMsgBackfireStart : kusMsgBackfireStop;
            SendTo(GetGuid(), m_uLinkedVehicleGuid, usID, auWords, sizeof(auWords));
        }
        // Footstep bits are taken out here and fetched from the animation handler below. Left in,
        // a step could trigger its event twice in one frame.
        if (uint64_t const uEvents = uFlags & ~static_cast<uint64_t>(ZT_ANIMFLAG_FOOTSTEPS))
            rxNeighbours.TriggerEventsFromFlags(*this, uEvents);
        uint64_t uFootsteps = 0;
        if (rxNeighbours.GetFootStepFlags(*this, uFootsteps) && (uFootsteps & ZT_ANIMFLAG_FOOTSTEPS))
            rxNeighbours.TriggerEventsFromFlags(*this, uFootsteps & ZT_ANIMFLAG_FOOTSTEPS);
    }
    else
        uFlags = 0;
    // Also reached when the animation raised nothing, so the item's flags arrive on their own. The
    // footstep mask applies to the animation's flags only, and the item's are added unmasked.
    rxNeighbours.HandleEquipmentAnimFlags(*this, (uFlags & ~static_cast<uint64_t>(ZT_ANIMFLAG_FOOTSTEPS)) | rxNeighbours.GetItemAnimFlags(*this));
}

void ZT_ClientEntity_Actor::HandleAnimSequenceData(unsigned int uSequenceHash, unsigned int uSequence)
{
    // A melee hold and a traversal take precedence over a requested sequence. A request dropped
    // here is not kept for later, and m_uRequestedGamesceneSequence keeps its earlier value.
    if (m_uMeleeAttacker != kuNoGuid || m_uTraversalState != 0 || uSequenceHash == 0)
        return;
    Tolva_Animation_Layer_Handler* const pxLayer = GetLayerHandler();
    // A repeated request for the sequence already playing is ignored, so it isn't started again
    // from the beginning.
    if (pxLayer && pxLayer->IsSequenceStatePlaying() && pxLayer->GetSequenceHash() == uSequenceHash)
        return;
    m_uRequestedGamesceneSequence = uSequenceHash;
    Tolva_ClientEntity_PhysicalObject::HandleAnimSequenceData(uSequenceHash, uSequence);
}

bool ZT_ClientActor_AnimFlagNeighbours::CanCreateCurrentSequenceData(ZT_ClientEntity_Actor const& rxActor)
{
    Tolva_Animation_Layer_Handler const* const pxLayer = rxActor.GetLayerHandler();
    return pxLayer && pxLayer->GetActiveSequenceManager() != nullptr;
}

bool ZT_ClientActor_AnimFlagNeighbours::GetBulletCamImpulseMultiplier(ZT_ClientEntity_Actor const& rxActor, float& rfMultiplier)
{
    ZT_Player const* const pxPlayer = ZT_Game_Core::GetLocalPlayer();
    ZT_BulletCam2 const* const pxCamera = pxPlayer ? pxPlayer->GetBulletCam() : nullptr;
    if (!pxCamera || !pxCamera->IsActive())
        return false;
    ZT_BulletCam2_Guaranteed_Section const* const pxSection = pxCamera->GetCurrentGuaranteedSection();
    ZT_Ballistics_PathNodeExtended const* const pxNode = pxSection ? pxSection->GetImpactNode() : nullptr;
    // The camera's impact node has to name this very actor. Other actors hit while the camera runs
    // get false, and rfMultiplier stays untouched.
    if (!pxNode || pxNode->m_uEntityGuid != rxActor.GetGuid())
        return false;
    rfMultiplier = pxCamera->GetCurrentPhaseImpulseMultiplier();
    return true;
}

void ZT_ClientActor_AnimFlagNeighbours::HandleMeleeCameraAttachment(ZT_ClientEntity_Actor&, unsigned int uAttachment)
{
    // The attachment goes to the local player's camera whichever actor is passed in, so the caller
    // has to test IsLocalPlayer first, as AddMeleeAttachment does.
    ZT_Player* const pxPlayer = ZT_Player_Manager::GetLocalPlayer();
    if (ZT_Camera_Handler* const pxHandler = pxPlayer ? pxPlayer->GetCameraHandler() : nullptr)
        pxHandler->GetMeleeKillCamera().HandleAttachment(uAttachment);
}

namespace ZT_ClientEntity_Actor_AnimFlags_Local
{
static ZT_Actor_MoveTestsHandler const* MoveTestsOf(ZT_ClientEntity_Actor const& rxActor)
{
    return dynamic_cast<ZT_Actor_MoveTestsHandler const*>(rxActor.GetHandler(ZT_ClientActor_HandlerKind::MoveTests));
}
} // namespace ZT_ClientEntity_Actor_AnimFlags_Local

bool ZT_ClientActor_AnimFlagNeighbours::IsMeleeKillCameraTargeting(ZT_ClientEntity_Actor const& rxActor)
{
    ZT_Actor_MoveTestsHandler const* const pxTests = ZT_ClientEntity_Actor_AnimFlags_Local::MoveTestsOf(rxActor);
    return pxTests && pxTests->GetMeleeAttackerFacts().bKillCameraTargeting;
}

bool ZT_ClientActor_AnimFlagNeighbours::IsMeleeKillCameraScriptOnly(ZT_ClientEntity_Actor const& rxActor)
{
    ZT_Actor_MoveTestsHandler const* const pxTests = ZT_ClientEntity_Actor_AnimFlags_Local::MoveTestsOf(rxActor);
    return pxTests && pxTests->GetMeleeAttackerFacts().bKillCameraScriptOnly;
}

unsigned int ZT_ClientEntity_Actor::GetMeleeTypeHash(unsigned int uType)
{
    using namespace ZT_ClientEntity_Actor_AnimFlags_Local;
    return uType < 12 ? kauMeleeTypes[uType] : 0u;
}

unsigned int ZT_ClientEntity_Actor::GetMeleeVariantHash(unsigned int uVariant, bool bSafe)
{
    using namespace ZT_ClientEntity_Actor_AnimFlags_Local;
    if (uVariant >= 6)
        return 0;
    // Variant 2 gives the hash of "Variant_03", or with bSafe that hash extended by ".Safe". The
    // result is used as a parameter's name in the melee type's blueprint, and 0 tells the callers
    // there is none.
    return bSafe ? Tolva_ConcatenateHashID(kauMeleeVariants[uVariant], ".Safe") : kauMeleeVariants[uVariant];
}

void ZT_ClientEntity_Actor::AddMeleeAttachment()
{
    ZT_ClientActor_AnimFlagNeighbours& rxNeighbours = ZT_ClientActor_AnimFlagNeighbours::Get();
    // The sequence-data test needs the layer handler.
    if (m_uMeleeAttachment != kuNoGuid || !rxNeighbours.CanCreateCurrentSequenceData(*this))
        return;
    // Type and variant out of the tables name no blueprint.
    Tolva_Blueprint const* const pxMelee =
        Tolva_Blueprint_System::GetBlueprintByHashID(kuMeleeBlueprintType, GetMeleeTypeHash(m_xPropertyMembers.uMeleeType));
    unsigned int const uVariantParameter = GetMeleeVariantHash(m_xPropertyMembers.uMeleeVariant, m_xPropertyMembers.bSafeMelee);
    if (!pxMelee || !uVariantParameter)
        return;
    // The lookup runs in steps: the type's blueprint names the variant's, and the variant's names
    // the attachment's. A step that fails leaves m_uMeleeAttachment unset, so a later call may try
    // again.
    Tolva_Blueprint const* const pxVariant =
        Tolva_Blueprint_System::GetBlueprintByHashID(kuMeleeBlueprintType, pxMelee->GetParameterAsHash(uVariantParameter, 0));
    Tolva_Blueprint const* const pxAttachment = pxVariant ? Tolva_Blueprint_System::GetBlueprintByHashID(
                                                                kuAttachmentBlueprintType, pxVariant->GetParameterAsHash(kuMeleeAttachmentParameter, 0))
                                                          : nullptr;
    // The manager is asked for only once the attachment's blueprint is found, so a failed lookup
    // doesn't create one for nothing.
    Tolva_PhysicalObject_AttachmentManager* const pxManager = pxAttachment ? CreateAttachmentManager() : nullptr;
    unsigned int const uID = pxManager ? pxManager->AddAttachment(pxAttachment, 0, 0, 0) : 0u;
    if (!uID)
        return;
    m_uMeleeAttachment = uID;
    if (IsLocalPlayer())
        rxNeighbours.HandleMeleeCameraAttachment(*this, uID);
}

void ZT_ClientEntity_Actor::RemoveMeleeAttachment()
{
    if (m_uMeleeAttachment == kuNoGuid)
        return;
    if (Tolva_PhysicalObject_AttachmentManager* const pxManager = GetAttachmentManager())
        pxManager->DestroyAttachment(m_uMeleeAttachment);
    // Cleared even when there is no manager to destroy the attachment. AddMeleeAttachment refuses
    // to work while an ID is stored, so a leftover one would block the next melee.
    m_uMeleeAttachment = kuNoGuid;
}

void ZT_ClientEntity_Actor::HandleMeleeHit(ZT_ClientEntity_Actor& rxVictim)
{
    ZT_ClientActor_AnimFlagNeighbours& rxNeighbours = ZT_ClientActor_AnimFlagNeighbours::Get();
    bool const bCamera = rxNeighbours.IsMeleeKillCameraCurrent() || ZT_Melee_Kill_Camera::IsRunScriptOnly();
    // A prone melee ends here with at most a camera phase: the victim's sequence isn't checked and
    // no hit effect is attached.
    if (m_xPropertyMembers.uMeleeType == kuMeleeTypeProne)
    {
        if (IsLocalPlayer() && bCamera)
            rxNeighbours.TriggerMeleeCameraPhase();
        return;
    }
    unsigned int uSequence = 0;
    bool bRunning = false;
    if (!rxNeighbours.GetActiveSequence(rxVictim, uSequence, bRunning) || uSequence != kuSequenceMelee || !bRunning ||
        !rxNeighbours.CanCreateCurrentSequenceData(rxVictim))
        return;
    Tolva_Blueprint const* const pxMelee =
        Tolva_Blueprint_System::GetBlueprintByHashID(kuMeleeBlueprintType, GetMeleeTypeHash(m_xPropertyMembers.uMeleeType));
    // The hit's effect, marker and bone come from the plain variant, whatever bSafeMelee says.
    // AddMeleeAttachment does follow that setting.
    unsigned int const uVariantParameter = GetMeleeVariantHash(m_xPropertyMembers.uMeleeVariant, false);
    Tolva_Blueprint const* const pxVariant =
        pxMelee && uVariantParameter
            ? Tolva_Blueprint_System::GetBlueprintByHashID(kuMeleeBlueprintType, pxMelee->GetParameterAsHash(uVariantParameter, 0))
            : nullptr;
    if (!pxVariant)
        return;
    // Comes before the effect's tests, so a variant without an effect or marker still moves the
    // camera on.
    if (bCamera)
        rxNeighbours.TriggerMeleeCameraPhase();
    unsigned int const uEffect = pxVariant->GetParameterAsHash(kuMeleeHitEffectParameter, 0);
    unsigned int const uMarker = pxVariant->GetParameterAsHash(kuMeleeHitMarkerParameter, 0);
    Tolva_Vector_3 xPosition;
    Tolva_Matrix_3x3 xOrientation;
    if (!uEffect || !uMarker || m_uMeleeAttachment == kuNoGuid ||
        !rxNeighbours.GetAttachmentMarkerLocation(*this, m_uMeleeAttachment, uMarker, xPosition, xOrientation))
        return;
    // The marker sits on the attacker's attachment, but the effect is tied to a bone of the
    // victim. The first column of the marker's orientation gives the effect's direction.
    rxNeighbours.AttachBoneRelativeEffect(rxVictim, uEffect, pxVariant->GetParameterAsInt(kuMeleeHitBoneParameter, 0), xPosition,
                                          xOrientation.GetColumn(0));
}

void ZT_ClientActor_FrameNeighbours::HandleMeleeHit(ZT_ClientEntity_Actor& rxActor, ZT_ClientEntity_Actor& rxVictim)
{
    rxActor.HandleMeleeHit(rxVictim);
}

bool ZT_ClientActor_AnimFlagNeighbours::IsMeleeKillCameraCurrent()
{
    ZT_Player* const pxPlayer = ZT_Player_Manager::GetLocalPlayer();
    ZT_Camera_Handler const* const pxHandler = pxPlayer ? pxPlayer->GetCameraHandler() : nullptr;
    return pxHandler && pxHandler->GetCurrentCameraType() == CAMERA_MELEE_KILL;
}

void ZT_ClientActor_AnimFlagNeighbours::TriggerMeleeCameraPhase()
{
    ZT_Player* const pxPlayer = ZT_Player_Manager::GetLocalPlayer();
    if (ZT_Camera_Handler* const pxHandler = pxPlayer ? pxPlayer->GetCameraHandler() : nullptr)
        pxHandler->GetMeleeKillCamera().HandlePhaseTrigger();
}

bool ZT_ClientActor_AnimFlagNeighbours::GetAttachmentMarkerLocation(ZT_ClientEntity_Actor const& rxActor, unsigned int uAttachment,
                                                                    unsigned int uMarker, Tolva_Vector_3& rxPosition,
                                                                    Tolva_Matrix_3x3& rxOrientation)
{
    // Follows the attachment to the animation it carries, since the marker belongs to that one and
    // not to the actor's own. The position and orientation may be used only when the result is
    // true.
    Tolva_PhysicalObject_AttachmentManager const* const pxManager = rxActor.GetAttachmentManager();
    Tolva_PhysicalObject_AttachmentManager::Tolva_PhysicalObject_Attachment const* const pxAttachment =
        pxManager ? pxManager->GetAttachment(uAttachment) : nullptr;
    Tolva_AnimationAttachment const* const pxCarrier = pxAttachment ? pxAttachment->GetAnimationAttachment() : nullptr;
    Tolva_Animation const* const pxAnimation = pxCarrier ? pxCarrier->GetAttachedAnimation() : nullptr;
    return pxAnimation && pxAnimation->GetMarkerLocationInWorldSpace(uMarker, rxPosition, rxOrientation);
}

bool ZT_ClientActor_AnimFlagNeighbours::AttachBoneRelativeEffect(ZT_ClientEntity_Actor& rxActor, unsigned int uEffect, int iBone,
                                                                 Tolva_Vector_3 const& rxPosition, Tolva_Vector_3 const& rxDirection)
{
    Tolva_Animation* const pxAnimation = rxActor.GetAnimation();
    if (!pxAnimation || !uEffect || iBone < 0 || !rxActor.IsEntityActive())
        return false;
    // Into the animation's frame; the effect's local z axis runs along the
    // direction.
    Tolva_Vector_3 xLocal = rxPosition;
    pxAnimation->ConvertToCompassSpace(&xLocal, nullptr);
    // The transpose of a rotation is its inverse, so this takes the world direction into the
    // animation's frame: a direction equal to the orientation's first column becomes (1, 0, 0).
    // Being a direction, it takes no translation, unlike the position above.
    Tolva_Vector_3 xDirection = pxAnimation->GetOrientation().TransformByTranspose(rxDirection);
    // A marker without a direction gives the effect no axis.
    if (!(xDirection.Normalise() > 0.0f))
        return false;
    // For the direction (1, 0, 0) this is a quarter turn about y. The shortest arc fixes only
    // where the z axis points; the roll about it is not chosen by the marker.
    Tolva_Quat const xTurn = Tolva_Quat::ShortestArc(Tolva_Vector_3(0.0f, 0.0f, 1.0f), xDirection);
    Tolva_Vector_3 xOffset;
    Tolva_Quat xRotation;
    if (!pxAnimation->GetBoneRelativePositionAndOrientation(xLocal, xTurn, iBone, xOffset, xRotation))
        return false;
    // The unique pointer deletes the effect if linking fails. After a successful link it has to
    // let go, or the effect would be deleted while the animation still holds it.
    auto pxEffect = std::make_unique<Tolva_AnimationAttachment_BoneRelativePFX>(uEffect, static_cast<unsigned short>(0), rxActor.GetGuid());
    if (!pxEffect->LinkAttachment_BoneRelative(pxAnimation, xOffset, xRotation, iBone, true))
        return false;
    // The animation owns a linked attachment.
    pxEffect.release();
    return true;
}

void ZT_ClientActor_FrameNeighbours::AddMeleeAttachment(ZT_ClientEntity_Actor& rxActor) { rxActor.AddMeleeAttachment(); }
void ZT_ClientActor_FrameNeighbours::RemoveMeleeAttachment(ZT_ClientEntity_Actor& rxActor) { rxActor.RemoveMeleeAttachment(); }

void ZT_ClientActor_FrameNeighbours::DropCurrentItem(ZT_ClientEntity_Actor& rxActor)
{
    // Straight down: the world's down is +y.
    rxActor.GetEquipment(0).DropCurrent(false, Tolva_Vector_3(0.0f, 1.0f, 0.0f), 1.0f);
}

void ZT_ClientEntity_Actor::UpdateMeleeThreaded()
{
    ZT_ClientActor_AnimFlagNeighbours& rxNeighbours = ZT_ClientActor_AnimFlagNeighbours::Get();
    // Reset in every update, so a phase lasts only as long as its flag is up and goes back to 0
    // when there is no melee.
    m_uMeleePhase = 0;
    bool const bCamera = IsLocalPlayer() && rxNeighbours.IsMeleeKillCameraTargeting(*this);
    if (m_uMeleeTarget == kuNoGuid && !bCamera)
        return;
    // Set again in each update that has a target or a targeting camera, not just once at the start
    // of the melee.
    m_fMeleeCooldown = ZT_ServerEntity_Actor::GetMeleeCooldownTime();
    uint64_t uFlags = 0;
    // The result can be ignored: without an animation the flags are 0 and the phase stays 0.
    rxNeighbours.GetAnimationFlags(*this, uFlags);
    // Release goes before attach: with both up the phase is 1. The strike is tested last and
    // overrides either, so all three together give 3.
    if (uFlags & ZT_ANIMFLAG_RELEASE)
        m_uMeleePhase = 1;
    else if (uFlags & ZT_ANIMFLAG_ATTACH)
        m_uMeleePhase = 2;
    // Tested apart from the phase, so the camera can end in the same update that sets one.
    if ((uFlags & ZT_ANIMFLAG_END_MELEE_CAMERA) && IsLocalPlayer() && rxNeighbours.IsMeleeKillCameraScriptOnly(*this))
        ZT_ClientActor_FrameNeighbours::Get().EndMeleeKillCamera(*this);
    if (uFlags & ZT_ANIMFLAG_MELEE_STRIKE)
        m_uMeleePhase = 3;
}
