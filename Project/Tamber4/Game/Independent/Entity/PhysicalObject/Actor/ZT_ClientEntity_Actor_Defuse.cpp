// The local player's defuse handler over the actor's own facts.
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_DefuseHandler.h"

#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_HeartRateHandler.h"
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_InputHandler.h"
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_MoveTestsHandler.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Enums.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_AnimFlagNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_MessageNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Trap/ZT_ClientEntity_Trap.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDEventDisplays.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDHandler.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_NotificationPolicy.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_TutorialTriggerSystem.h"
#include "Project/Tamber4/Game/Independent/Equipment/Inventory/ZT_Inventory_Interface.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ActiveType.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemTypeStore.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"

// Answers a defuse system's questions about the world and carries out its effects on actors,
// traps, inventory and the HUD. The handler holds both the system and this neighbour object, and
// gives the system a reference to the neighbour, so the defuse logic reaches the game through
// these calls. Calls that read input or change the handled actor go through Own, which rejects
// other guids, while a few lookups accept the guid of another actor. When an actor, trap or
// handler is missing, the calls fall back to a neutral answer or do nothing.
float ZT_ClientActor_DefuseNeighbours::Now() const { return Tolva_Timers::GetLocalScaledTime(); }

// Matches the guid against the one actor this object was built for. Any other guid gives null, so
// callers must test the result before using it.
ZT_ClientEntity_Actor* ZT_ClientActor_DefuseNeighbours::Own(unsigned int uActor) const
{
    return uActor == m_rxActor.GetGuid() ? &m_rxActor : nullptr;
}

// Looks up actors by guid rather than through Own, so it also answers for actors other than the
// handled one. An actor that can't be found gets 1.0, which leaves a product unchanged.
float ZT_ClientActor_DefuseNeighbours::GetDefuseMultiplier(unsigned int uActor) const
{
    ZT_ClientEntity_Actor const* const pxActor = uActor == ZT_ClientEntity_Actor::kuNoGuid ? nullptr : ZT_ClientEntity_Actor::FindActor(uActor);
    return pxActor ? pxActor->GetPerkMultiplier(kuPerkDefuse) : 1.0f;
}

void ZT_ClientActor_DefuseNeighbours::StartDefuseMove(unsigned int uActor, unsigned int uTrap)
{
    ZT_ClientEntity_Actor* const pxActor = Own(uActor);
    ZT_ClientEntity_Trap const* const pxTrap = uTrap == ZT_ClientEntity_Trap::kuNoGuid ? nullptr : ZT_ClientEntity_Trap::Find(uTrap);
    if (!pxActor || !pxTrap)
        return;
    Tolva_Vector_3 const xTrap = pxTrap->GetCurrentPosition();
    // Points from the trap towards the actor. With the trap at (0,0,0) and the actor at (3,1,4),
    // dropping y gives (3,0,4), whose length is 5, so the normalised facing is (0.6,0,0.8).
    Tolva_Vector_3 xFacing = pxActor->GetCurrentPosition() - xTrap;
    xFacing.y = 0.0f;
    // An actor directly above or below the trap leaves a zero vector here. It has no direction to
    // normalise, so it is passed to the move as it is.
    if (xFacing.MagnitudeSqd() > 0.0f)
        xFacing.Normalise();
    ZT_Actor_MoveTestsHandler::StartMove(ZT_Actor_MoveTestsHandler::MOVE_DEFUSE_TRAP, pxActor, xTrap, xFacing, 0);
}

bool ZT_ClientActor_DefuseNeighbours::AllowsContextMoves(unsigned int uActor) const
{
    ZT_ClientEntity_Actor const* const pxActor = uActor == ZT_ClientEntity_Actor::kuNoGuid ? nullptr : ZT_ClientEntity_Actor::FindActor(uActor);
    // An actor that can't be found counts as allowing context moves, so a missing actor doesn't
    // block on this test.
    return !pxActor || pxActor->DoesMoveAllowContextMoves();
}

// Ignores the actor, because the indicator state is asked of the HUD as a whole. Without a live
// HUD handler the answer is false, as it is while another action is being indicated.
bool ZT_ClientActor_DefuseNeighbours::HasActionIndicatorFree(unsigned int /*uActor*/) const
{
    return ZT_Actor_HUDHandler::GetLive() != nullptr && !ZT_Actor_HUDEventDisplays::IsIndicating();
}

void ZT_ClientActor_DefuseNeighbours::ActionPrompt(unsigned int uPrompt)
{
    ZT_HUD_NotificationPolicy_ActionPrompt::CreateAndQueueNotification(static_cast<int>(uPrompt), 0u, true);
}

void ZT_ClientActor_DefuseNeighbours::Tutorial(unsigned int uTutorial) { ZT_HUD_TutorialTriggerSystem::RequestTutorial(uTutorial, false, false); }

void ZT_ClientActor_DefuseNeighbours::StartIndicator(unsigned int uIndicator, unsigned int uNameHash)
{
    // Passes the function GetDefuseValue rather than a number, together with the bounds 0.0 and
    // 1.0.
    ZT_Actor_HUDEventDisplays::StartIndicatingAction(uIndicator, &ZT_Actor_DefuseSystem::GetDefuseValue, 0.0f, 1.0f, uNameHash);
}

void ZT_ClientActor_DefuseNeighbours::EndIndicator(unsigned int uIndicator) { ZT_Actor_HUDEventDisplays::EndIndicatingMove(uIndicator, true); }

bool ZT_ClientActor_DefuseNeighbours::ActorExists(unsigned int uActor) const
{
    return uActor != ZT_ClientEntity_Actor::kuNoGuid && ZT_ClientEntity_Actor::FindActor(uActor) != nullptr;
}

float ZT_ClientActor_DefuseNeighbours::GetDefuseAction(unsigned int uActor) const
{
    ZT_ClientEntity_Actor const* const pxActor = Own(uActor);
    ZT_Actor_InputHandler const* const pxInput = pxActor ? pxActor->GetInputHandler() : nullptr;
    return pxInput ? pxInput->GetActionControlMapValue(kuActionDefuse) : 0.0f;
}

// True when either the traversal state is non-zero or a melee attacker guid is set. A guid other
// than the handled actor's gives false.
bool ZT_ClientActor_DefuseNeighbours::IsTraversingFallingOrInMelee(unsigned int uActor) const
{
    ZT_ClientEntity_Actor const* const pxActor = Own(uActor);
    return pxActor && (pxActor->GetTraversalState() != 0 || pxActor->GetMeleeAttacker() != ZT_ClientEntity_Actor::kuNoGuid);
}

bool ZT_ClientActor_DefuseNeighbours::PlaysSequence(unsigned int uActor) const
{
    ZT_ClientEntity_Actor const* const pxActor = Own(uActor);
    return pxActor && pxActor->IsSequenceActive();
}

bool ZT_ClientActor_DefuseNeighbours::AnimationReleased(unsigned int uActor) const
{
    ZT_ClientEntity_Actor const* const pxActor = Own(uActor);
    uint64_t uFlags = 0;
    // The order matters: the flags are fetched first, and the release bit is tested only if that
    // fetch succeeded.
    return pxActor && ZT_ClientActor_AnimFlagNeighbours::Get().GetAnimationFlags(*pxActor, uFlags) && (uFlags & ZT_ANIMFLAG_RELEASE) != 0;
}

// Writes both flags in one call, so the defusing state and the completion mark change together.
void ZT_ClientActor_DefuseNeighbours::SetDefusingBytes(unsigned int uActor, bool bDefusing, bool bCompletion)
{
    if (ZT_ClientEntity_Actor* const pxActor = Own(uActor))
    {
        pxActor->SetDefusing(bDefusing);
        pxActor->GetPropertyMembers().bDefuseCompletion = bCompletion;
    }
}

// Drops the completion mark alone and leaves the defusing flag as it was, unlike
// ClearInteractState.
void ZT_ClientActor_DefuseNeighbours::ClearCompletionByte(unsigned int uActor)
{
    if (ZT_ClientEntity_Actor* const pxActor = Own(uActor))
        pxActor->GetPropertyMembers().bDefuseCompletion = false;
}

void ZT_ClientActor_DefuseNeighbours::ClearInteractState(unsigned int uActor)
{
    if (ZT_ClientEntity_Actor* const pxActor = Own(uActor))
    {
        pxActor->SetDefusing(false);
        pxActor->GetPropertyMembers().bDefuseCompletion = false;
        pxActor->SetInteractState(0);
    }
}

// The actor's guid is copied into the system and the handler here, so it must already be set when
// the handler is built. Members are initialised in their order of declaration in the class, not
// the order of this list.
ZT_ClientActor_DefuseHandler::ZT_ClientActor_DefuseHandler(ZT_ClientEntity_Actor& rxActor)
    : m_xNeighbours(rxActor), m_xSystem(rxActor.GetGuid(), m_xNeighbours)
{
    eKind = ZT_ClientActor_HandlerKind::Defuse;
    uOwnerGuid = rxActor.GetGuid();
}

// Gives null when the defuse slot yields no defuse handler, so callers check it first, as
// DefuseMultiplierChanged does. The pointer refers to a system owned by the handler and must not
// outlive it.
ZT_Actor_DefuseSystem* ZT_ClientEntity_Actor::GetDefuseSystem() const
{
    ZT_ClientActor_DefuseHandler* const pxHandler = ZT_ClientActor_DefuseHandler::Of(Handler(kHandlerDefuse));
    return pxHandler ? &pxHandler->GetSystem() : nullptr;
}

void ZT_ClientActor_DefuseNeighbours::ModifyHeartRate(unsigned int uActor)
{
    // The heart-rate tuning's defuse change.
    constexpr unsigned int kuDefuseChange = 0x6ECB89E9u;
    ZT_ClientEntity_Actor* const pxActor = Own(uActor);
    ZT_Actor_HeartRateHandler* const pxHeart = pxActor ? pxActor->GetHeartRateHandler() : nullptr;
    if (!pxHeart)
        return;
    Tolva_Blueprint const* const pxTuning = Tolva_Blueprint_System::GetBlueprintByHashID(ZT_ClientEntity_Actor::kuPlayerBlueprintType, ZT_Actor_HeartRateHandler::kuTuning);
    // If the tuning blueprint is missing, or lacks the parameter, the heart rate is still
    // modified, but with 0.0.
    pxHeart->ModifyHeartRate(pxTuning ? pxTuning->GetParameterAsFloat(kuDefuseChange, 0.0f) : 0.0f);
}

// Tells the actor's defuse system that its multiplier has changed; an actor without one is
// skipped.
void ZT_ClientActor_Neighbours::DefuseMultiplierChanged(ZT_ClientEntity_Actor& rxActor)
{
    if (ZT_Actor_DefuseSystem* const pxDefuse = rxActor.GetDefuseSystem())
        pxDefuse->OnMultiplierChanged();
}

bool ZT_ClientActor_DefuseNeighbours::IsActiveItem(unsigned int uItem) const
{
    ZT_ItemTypeStore const* const pxStore = ZT_ItemTypeStore::Instance();
    return pxStore && pxStore->GetActiveType(uItem) != nullptr;
}

bool ZT_ClientActor_DefuseNeighbours::GiveTrapItem(unsigned int uActor, unsigned int uItem)
{
    ZT_ClientEntity_Actor* const pxActor = Own(uActor);
    ZT_ItemTypeStore const* const pxStore = ZT_ItemTypeStore::Instance();
    ZT_ActiveType const* const pxType = pxStore ? pxStore->GetActiveType(uItem) : nullptr;
    if (!pxActor || !pxType)
        return false;
    // Prefers the base type over the item itself. An item 50 with base type 7 gives item 7, while
    // a base type of 0 means item 50 is given.
    unsigned int const uGiven = pxType->GetBaseTypeID() != 0 ? pxType->GetBaseTypeID() : uItem;
    // Success means the inventory reported a non-zero result for the one item offered.
    return pxActor->GetInventory().GiveQuantity(uGiven, 1) != 0;
}

void ZT_ClientActor_DefuseNeighbours::OnItemGiven(unsigned int uActor, unsigned int uItem)
{
    // The feed's trap line, the found-a-trap remark and the item's discover sound.
    constexpr unsigned int kuNoticeTrap = 141, kuTrapTakenLine = 0x8598A4CCu;
    ZT_ClientEntity_Actor* const pxActor = Own(uActor);
    if (!pxActor)
        return;
    ZT_HUD_NotificationPolicy_PlayerFeed::CreateAndQueueNotification(static_cast<ZT_HUD_PROMPT_ID>(kuNoticeTrap), uItem, 1);
    pxActor->PlayCharacterDialogue(kuTrapTakenLine, false);
    pxActor->PlayDiscoverSound(uItem);
}

// Uses FindActor instead of Own because the body is a different actor from the one defusing.
void ZT_ClientActor_DefuseNeighbours::ClearBodyBoobyTrap(unsigned int uBody)
{
    ZT_ClientEntity_Actor* const pxBody = uBody == ZT_ClientEntity_Actor::kuNoGuid ? nullptr : ZT_ClientEntity_Actor::FindActor(uBody);
    if (pxBody)
        pxBody->ClearBoobyTrapByDefuse();
}

void ZT_ClientEntity_Actor::ClearBoobyTrapByDefuse()
{
    // kuNoGuid marks the body as having no booby trap.
    m_uBoobyTrapGuid = kuNoGuid;
    ZT_ClientActor_MessageNeighbours::Get().SetRagdollSleepCounter(*this, 10);
}
