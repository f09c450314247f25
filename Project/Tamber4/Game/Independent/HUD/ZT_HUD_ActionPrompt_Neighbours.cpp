/*
 * Answers what the action prompt asks about the local player: actor, health, control state,
 * bindings and carried items, and passes on tutorial requests. Two helpers look up the player's
 * actor and input handler afresh on each call, so no pointer is kept between calls. When one is
 * missing, the methods return a neutral value. The only shared state is the installed replacement
 * that Get prefers to its own default.
 */
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_ActionPrompt_Neighbours.h"

#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_InputHandler.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Equipment/Inventory/ZT_Inventory_Interface.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemType.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemTypeStore.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_TutorialTriggerSystem.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Tolva/Independent/Input/Tolva_ControlMapping.h"
#include "Tolva/Independent/Input/Tolva_ControlMapping_Axis.h"
#include "Tolva/Independent/Input/Tolva_ControlMapping_HoldKey.h"
#include "Tolva/Independent/Input/Tolva_ControlMapping_Key.h"

namespace
{
ZT_HUD_ActionPrompt_Neighbours* g_pxNeighbours = nullptr;

ZT_ClientEntity_Actor* PlayerActor()
{
    ZT_Player const* const pxPlayer = ZT_Game_Core::GetLocalPlayer();
    // A missing player gets the no-actor GUID, so the single test below covers both no player and
    // a player without an actor.
    unsigned int const uGuid = pxPlayer ? pxPlayer->GetActorGuid() : ZT_ClientEntity_Actor::kuNoGuid;
    return uGuid == ZT_ClientEntity_Actor::kuNoGuid ? nullptr : ZT_ClientEntity_Actor::FindActor(uGuid);
}

ZT_Actor_InputHandler* PlayerInput()
{
    ZT_Player const* const pxPlayer = ZT_Game_Core::GetLocalPlayer();
    return pxPlayer ? pxPlayer->GetInputHandler() : nullptr;
}
} // namespace

ZT_HUD_ActionPrompt_Neighbours& ZT_HUD_ActionPrompt_Neighbours::Get()
{
    // The default is built on the first call and used whenever no replacement is installed. A
    // replacement is not owned, so it must stay alive until Set is called again.
    static ZT_HUD_ActionPrompt_Neighbours s_xDefault;
    return g_pxNeighbours ? *g_pxNeighbours : s_xDefault;
}

void ZT_HUD_ActionPrompt_Neighbours::Set(ZT_HUD_ActionPrompt_Neighbours* pxNeighbours) { g_pxNeighbours = pxNeighbours; }

bool ZT_HUD_ActionPrompt_Neighbours::HasPlayerActor() const { return PlayerActor() != nullptr; }

float ZT_HUD_ActionPrompt_Neighbours::GetPlayerHealth() const
{
    ZT_ClientEntity_Actor const* const pxActor = PlayerActor();
    // 0 also stands for no actor; HasPlayerActor tells the two cases apart.
    return pxActor ? pxActor->GetHealth() : 0.0f;
}

bool ZT_HUD_ActionPrompt_Neighbours::HasInputHandler() const { return PlayerInput() != nullptr; }

bool ZT_HUD_ActionPrompt_Neighbours::IsControlDisabled(unsigned int uControl) const
{
    ZT_Actor_InputHandler const* const pxInput = PlayerInput();
    // Without an input handler every control counts as disabled.
    return !pxInput || pxInput->GetIsControlDisabled(uControl);
}

float ZT_HUD_ActionPrompt_Neighbours::GetControlValue(unsigned int uControl) const
{
    ZT_Actor_InputHandler const* const pxInput = PlayerInput();
    return pxInput ? pxInput->GetControlMapValue(uControl) : 0.0f;
}

bool ZT_HUD_ActionPrompt_Neighbours::GetBinding(unsigned int uControl, Binding& rxBinding) const
{
    ZT_Actor_InputHandler const* const pxInput = PlayerInput();
    unsigned int uDevice = 0;
    Tolva_ControlMapping const* const pxMapping = pxInput ? pxInput->Platform_GetCorrectControlMapping(uControl, uDevice) : nullptr;
    // rxBinding is left untouched on failure, so callers must check the result.
    if (!pxMapping)
        return false;
    // Clears what an earlier call left, since the cases below set only the fields of their own
    // mapping type.
    rxBinding = Binding{};
    rxBinding.uMappingType = pxMapping->GetType();
    rxBinding.uKeyOrAxis = static_cast<unsigned int>(pxMapping->GetControlID());
    // The reported type decides which class the mapping is cast to, so each case must match its
    // class.
    switch (rxBinding.uMappingType)
    {
    case TOLVA_CONTROL_MAPPING_KEY:
        rxBinding.uHoldType = static_cast<Tolva_ControlMapping_Key const*>(pxMapping)->GetHoldType();
        break;
    case TOLVA_CONTROL_MAPPING_HOLDKEY:
        rxBinding.uHoldType = static_cast<Tolva_ControlMapping_HoldKey const*>(pxMapping)->GetHoldType();
        break;
    case TOLVA_CONTROL_MAPPING_AXIS:
    {
        unsigned int uNegative = 0;
        // For an axis the first key ID replaces the control ID stored above, and the negative one
        // is dropped.
        static_cast<Tolva_ControlMapping_Axis const*>(pxMapping)->GetKeyIds(rxBinding.uKeyOrAxis, uNegative);
        rxBinding.bAnalogue = true;
        break;
    }
    default: break;
    }
    return true;
}

unsigned int ZT_HUD_ActionPrompt_Neighbours::GetCarriedItemInSlotOf(unsigned int uItemType) const
{
    ZT_ClientEntity_Actor const* const pxActor = PlayerActor();
    ZT_ItemType const* const pxOffered = pxActor ? ZT_ItemTypeStore::GetItemType(uItemType) : nullptr;
    // pxOffered is looked up only with an actor, so passing this test also proves pxActor is not
    // null for the call below.
    if (!pxOffered || !pxOffered->HasUniqueSlot())
        return 0;
    ZT_ItemType const* const pxCarried = pxActor->GetInventory().GetUniqueItemType(pxOffered->GetInventorySlot());
    // 0 covers an empty slot as well as the failures above.
    return pxCarried ? pxCarried->GetTypeID() : 0;
}

void ZT_HUD_ActionPrompt_Neighbours::RequestTutorial(unsigned int uTutorial, bool bSecondShowing, bool bInstant)
{
    ZT_HUD_TutorialTriggerSystem::RequestTutorial(uTutorial, bSecondShowing, bInstant);
}
