// The local player's pickup search, crate use, snuff-box use, corpse search
// and booby trap, run from its update (ZT_Actor_Pickups and
// ZT_Actor_CorpseSearch over the actor's own neighbours); the pickups the
// server grants (0x80CB) and collectibles found (0x8038).
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/SnuffBox/ZT_ClientEntity_SnuffBox.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Trap/ZT_ClientEntity_Trap.h"

#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_CorpseSearch.h"
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_DefuseSystem.h"
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_InputHandler.h"
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_MoveTestsHandler.h"
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_Pickups.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDEventDisplays.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDHandler.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDHandlerParts.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_NotificationPolicy.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_NotificationPolicy_Notices.h"
#include "Project/Tamber4/Game/Independent/Network/Analytics/ZT_Recon_GameReports.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Project/Tamber4/Game/Independent/Profile/ZT_GeneralGameSettings.h"
#include "Project/Tamber4/Game/Independent/Equipment/Inventory/ZT_Inventory_Interface.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemTypeStore.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_CarryNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_MessageNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_PickupWorld.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Pickup/ZT_ClientEntity_Pickup.h"
#include "Project/Shared/Independent/StatTracker/Shared_StatTracker.h"
#include "Project/Shared/Independent/StatTracker/Shared_StatTracker_EventAttributeData.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Entity/Triggers/Tolva_ServerEntity_ActionTrigger.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Object.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace ZT_ClientEntity_Actor_Pickups_Local
{
namespace
{
// A guaranteed message from the actor to an entity's server half; false
// when none could be made.
bool SendGuaranteed(ZT_ClientEntity_Actor const& rxActor, unsigned int uTarget, unsigned short usID, unsigned char const* pucPayload,
                    unsigned int uBytes)
{
    // The payload is copied into the message's own buffer below, so the caller's bytes need to
    // live only for the length of this call.
    Tolva_Message* const pxMessage = Tolva_Network::CreateMessage(usID, uBytes, 0, nullptr);
    if (!pxMessage)
        return false;
    // A message that has a size but no buffer is destroyed here, because nothing else holds it
    // yet. A message of zero bytes needs no buffer and passes this test.
    if (uBytes && !pxMessage->pData)
    {
        Tolva_Network::DestroyMessage(pxMessage);
        return false;
    }
    if (uBytes)
        std::memcpy(pxMessage->pData, pucPayload, uBytes);
    // The guarantee is set before Send gets the message. The true returned afterwards means the
    // message was handed over, not that it has arrived.
    pxMessage->bGuaranteed = true;
    rxActor.Send(pxMessage, uTarget);
    return true;
}

float ControlValue(ZT_ClientEntity_Actor const& rxActor, unsigned int uControl)
{
    ZT_Actor_InputHandler const* const pxInput = rxActor.GetInputHandler();
    // An actor without an input handler reads as 0.0, the same value as a control that is let go.
    // UpdateCorpseSearch relies on this to end a leftover search state.
    return pxInput ? pxInput->GetControlMapValue(uControl) : 0.0f;
}

float ActionValue(ZT_ClientEntity_Actor const& rxActor, unsigned int uAction)
{
    ZT_Actor_InputHandler const* const pxInput = rxActor.GetInputHandler();
    return pxInput ? pxInput->GetActionControlMapValue(uAction) : 0.0f;
}

// The HUD's answers the searches share: info prompts (a negative count is
// none), player-feed notices and the timed actions of the live HUD
// handler's action indicator.
void QueueInfoPrompt(unsigned int uPrompt, unsigned int uItem, int iValue)
{
    // The count is clamped before the cast: -1 cast directly would become 4294967295, while here
    // it becomes 0.
    ZT_HUD_NotificationPolicy_InfoPrompt::CreateAndQueueNotification(static_cast<int>(uPrompt), uItem,
                                                                     iValue > 0 ? static_cast<unsigned int>(iValue) : 0u);
}

// Notice 142 without an item is the body with nothing on it: its text is
// the "nothing found" HUD blueprint's.
constexpr unsigned int kuNoticeNothingFound = 142;
constexpr unsigned int kuNothingFoundBlueprint = 0x0DD42783u, kuHUDBlueprintType = 0x000194F7u;
constexpr unsigned int kuNothingFoundTextParam = 0x16C855ACu, kuNothingFoundPageParam = 0xC43A493Cu;

void QueuePlayerFeedNotice(unsigned int uNotice, unsigned int uItem, int iValue)
{
    using Feed = ZT_HUD_NotificationPolicy_PlayerFeed;
    // Both parts of the test matter: notice 142 with an item is an ordinary feed notice and takes
    // the general call at the end.
    if (uNotice == kuNoticeNothingFound && uItem == 0)
    {
        // If the blueprint is not found nothing is queued, and the return below still keeps the
        // notice from going out with item 0.
        if (Tolva_Blueprint const* const pxBP = Tolva_Blueprint_System::GetBlueprintByHashID(kuHUDBlueprintType, kuNothingFoundBlueprint))
            Feed::CreateAndQueueNotification(static_cast<ZT_HUD_PROMPT_ID>(uNotice), pxBP->GetParameterAsHash(kuNothingFoundTextParam, 0),
                                             pxBP->GetParameterAsHash(kuNothingFoundPageParam, 0), iValue, 0);
        return;
    }
    Feed::CreateAndQueueNotification(static_cast<ZT_HUD_PROMPT_ID>(uNotice), uItem, iValue);
}

void EndIndicatedAction(unsigned int uIndicator) { ZT_Actor_HUDEventDisplays::EndIndicatingMove(uIndicator, true); }

// The inventory takes at most 16 bits of quantity at a time.
unsigned int GiveQuantity(ZT_ClientEntity_Actor& rxActor, unsigned int uItem, unsigned int uQuantity)
{
    // A quantity of 70000 is offered as 65535 and the remaining 4465 are not offered again. The
    // result is the inventory's own answer, which callers should use instead of the quantity they
    // asked for.
    return rxActor.GetInventory().GiveQuantity(uItem, uQuantity < 0xFFFFu ? uQuantity : 0xFFFFu);
}
} // namespace
} // namespace ZT_ClientEntity_Actor_Pickups_Local

// The searcher's side of a corpse search over the actor's own facts: the
// bodies are the client actors (each keeps its search record), the items go
// to the inventory and the messages to the bodies' server halves (level
// items and collectibles through the actor's and the pickup search's
// messages); the sounds, pickup sounds and character dialogue are the
// actor's, the statistics events the statistics', the info prompts, the
// player feed and the search indicator the HUD's.
class ZT_ClientActor_CorpseSearchNeighbours final : public ZT_Actor_CorpseSearch_Neighbours
{
public:
    // Only a reference is kept, so the actor must outlive this object. ZT_ClientActor_Pickups
    // holds both sets of neighbours and is itself deleted by the actor.
    explicit ZT_ClientActor_CorpseSearchNeighbours(ZT_ClientEntity_Actor& rxActor) : m_rxActor(rxActor) {}

    ZT_CorpseSearch_Corpse* FindCorpse(unsigned int uGuid) override
    {
        // The guid for "none" is turned away before the lookup. The record returned belongs to the
        // body and is brought up to date by GetCorpseSearchRecord on each lookup, so its searched
        // mark follows the body's role flags. The pointer is good until the body's DeletePickups
        // frees the record.
        ZT_ClientEntity_Actor* const pxBody = uGuid == ZT_ClientEntity_Actor::kuNoGuid ? nullptr : ZT_ClientEntity_Actor::FindActor(uGuid);
        return pxBody ? &pxBody->GetCorpseSearchRecord() : nullptr;
    }
    unsigned int GiveItem(unsigned int uItem, unsigned int uQuantity) override
    {
        return ZT_ClientEntity_Actor_Pickups_Local::GiveQuantity(m_rxActor, uItem, uQuantity);
    }
    unsigned int OverwatchAmmoSwap(unsigned int uItem) override { return m_rxActor.CheckForOverWatchAmmoChange(uItem); }
    void TakeItem(unsigned int uItem, unsigned int uQuantity) override { m_rxActor.GetInventory().TakeQuantity(uItem, uQuantity); }
    bool IsInventoryMaster() const override { return m_rxActor.GetInventory().IsMaster(); }
    bool CanCollect(unsigned int uItem) const override { return m_rxActor.GetInventory().CanCollect(uItem); }
    void SendToCorpse(unsigned int uCorpse, unsigned short usMessage, unsigned char const* pucPayload, unsigned int uBytes) override
    {
        // The result is dropped, so the corpse search does not learn when no message could be
        // made.
        ZT_ClientEntity_Actor_Pickups_Local::SendGuaranteed(m_rxActor, uCorpse, usMessage, pucPayload, uBytes);
    }
    void SendLevelSpecificItemFound(unsigned int uItem, unsigned int uCorpse) override { m_rxActor.SendLevelSpecificItemFound(uItem, uCorpse); }
    void SendPickUpCollectible(int iId, unsigned int uType) override
    {
        // GetPickups gives null for an actor that is not the local player, and then no collectible
        // message is sent.
        if (ZT_Actor_Pickups* const pxPickups = m_rxActor.GetPickups())
            pxPickups->SendPickUpCollectibleMessage(iId, uType);
    }
    void PlaySound(unsigned int uSound) override { m_rxActor.PlayUnplacedSound(uSound); }
    void PlayDiscoverSound(unsigned int uItem) override { m_rxActor.PlayDiscoverSound(uItem); }
    void PlayPickupSound(unsigned int uItem) override { m_rxActor.PlayPickupSound(uItem, ZT_ClientEntity_Actor::kuPickupBlueprintType); }
    void PlayCharacterDialogue(unsigned int uLine) override { m_rxActor.PlayCharacterDialogue(uLine, false); }
    void StatisticsEvent(unsigned int uEvent) override { Shared_StatTracker::HandleEvent(uEvent, 1); }
    void PlayerFeedNotice(unsigned int uNotice, unsigned int uItem, int iValue) override
    {
        ZT_ClientEntity_Actor_Pickups_Local::QueuePlayerFeedNotice(uNotice, uItem, iValue);
    }
    void InfoPrompt(unsigned int uPrompt, unsigned int uItem, int iValue) override
    {
        ZT_ClientEntity_Actor_Pickups_Local::QueueInfoPrompt(uPrompt, uItem, iValue);
    }
    void EndIndicatingMove(unsigned int uIndicator) override { ZT_ClientEntity_Actor_Pickups_Local::EndIndicatedAction(uIndicator); }

private:
    ZT_ClientEntity_Actor& m_rxActor;
};

// What the actor answers itself: its guid, place, health, interaction
// state, controls, inventory and messages, the pickups' line of sight, the
// ragdolled bodies and their corpse facts, and the HUD's prompts, info
// prompts, player feed, inventory display and action indicator; its moves
// start, abort and end through the move tests and its movement system.
class ZT_ClientActor_PickupNeighbours final : public ZT_Actor_Pickups_Neighbours
{
public:
    // The corpse search is shared with the actor's pickup system: the pickup search starts and
    // abandons body searches on the same object that UpdateCorpseSearch advances.
    ZT_ClientActor_PickupNeighbours(ZT_ClientEntity_Actor& rxActor, ZT_Actor_CorpseSearch& rxCorpseSearch)
        : m_rxActor(rxActor), m_rxCorpseSearch(rxCorpseSearch)
    {
    }

    Facts GetFacts() const override
    {
        // The facts are a fresh snapshot on each call, returned by value. A change made to the
        // actor afterwards, such as a new interact state, shows only in the next snapshot.
        Facts xFacts;
        xFacts.uGuid = m_rxActor.GetGuid();
        xFacts.uPlayerInfoGuid = m_rxActor.GetPlayerInfoGuid();
        xFacts.xPosition = m_rxActor.GetCurrentPosition();
        xFacts.xOrientation = m_rxActor.GetCurrentOrientation();
        xFacts.fHealth = m_rxActor.GetHealth();
        xFacts.bMounting = m_rxActor.IsMounting();
        xFacts.bIncapacitated = m_rxActor.IsIncapacitated();
        xFacts.bLocalPlayerObject = m_rxActor.IsLocalPlayer();
        xFacts.bInputHandler = m_rxActor.GetInputHandler() != nullptr;
        xFacts.bCarryingBody = (m_rxActor.GetStateFlags() & ZT_ClientEntity_Actor::kuStateCarryingBody) != 0;
        xFacts.bCarryingFlag = (m_rxActor.GetStateFlags() & ZT_ClientEntity_Actor::kuStateCarryingFlag) != 0;
        xFacts.bHanging = m_rxActor.IsHanging();
        xFacts.bSprinting = m_rxActor.GetMovementSpeed() == 3;
        xFacts.bInventoryMaster = m_rxActor.GetInventory().IsMaster();
        xFacts.bContextMovesAllowed = m_rxActor.DoesMoveAllowContextMoves();
        xFacts.bRadialMenuBlocks = ZT_Actor_HUDHandler::IsRadialMenuBlockingInput();
        xFacts.bMeleeActive = ZT_ClientActor_PickupWorld::IsMeleeUnderWay(m_rxActor);
        xFacts.bMeleeAttacker = m_rxActor.GetMeleeAttacker() != ZT_ClientEntity_Actor::kuNoGuid;
        // This runs last, on a snapshot that already holds the values above, and completes it with
        // the facts the pickup world reads for the actor.
        ZT_ClientActor_PickupWorld::ReadOwnFacts(m_rxActor, xFacts);
        return xFacts;
    }
    bool CanCollect(unsigned int uItem) const override { return m_rxActor.GetInventory().CanCollect(uItem); }
    void PlaySound(unsigned int uSound) override { m_rxActor.PlaySoundEvent(uSound, 1.0f, nullptr, nullptr); }
    void PlayPickupSound(unsigned int uItem) override { m_rxActor.PlayPickupSound(uItem, ZT_ClientEntity_Actor::kuPickupBlueprintType); }
    void PlayCharacterDialogue(unsigned int uLine) override { m_rxActor.PlayCharacterDialogue(uLine, false); }
    void RecordCollected(ZT_PickupCandidate const& rxPickup) override
    {
        // Other actors' pickups are left out, so the reports count what this machine's player
        // collected.
        if (m_rxActor.IsLocalPlayer())
            ZT_Recon_GameReports::ReportPickupCollected(rxPickup);
    }
    // An enemy flag taken: statistics event 95 (attribute 139: taken at its
    // base) and the experience it awarded, counted unscaled.
    void FlagStatistics(bool bAtBase) override
    {
        // The event is raised with a value of 1, one flag for each call, and the attribute tells a
        // flag taken at its base from one taken elsewhere.
        Tolva_Value xOne;
        xOne.SetValue(1);
        ZT_StatTracker::RaiseEventForXP(kuFlagTakenStatistic, xOne, Shared_StatTracker_EventAttributeData(kuAtBaseAttribute, bAtBase),
                                        ZT_XP_REWARD_TYPE_UNSCALED_COUNTED, 0);
    }
    static constexpr unsigned int kuFlagTakenStatistic = 95, kuAtBaseAttribute = 139;
    void RefreshMaximumOffsets() override { m_rxActor.GetInventory().UpdateMaxQuantityOffsets(); }
    unsigned int GetAddableQuantity(unsigned int uItem) const override { return m_rxActor.GetInventory().GetItemMaxAddableQuantity(uItem); }
    unsigned int GetQuantity(unsigned int uItem) const override { return m_rxActor.GetInventory().GetItemQuantity(uItem); }
    unsigned int GetMaximumQuantity(unsigned int uItem) const override { return m_rxActor.GetInventory().GetItemMaxQuantity(uItem); }
    unsigned int GiveItem(unsigned int uItem, unsigned int uQuantity) override
    {
        return ZT_ClientEntity_Actor_Pickups_Local::GiveQuantity(m_rxActor, uItem, uQuantity);
    }
    unsigned int GetSlotAmmo(unsigned int uSlot, bool bAlternate) const override
    {
        ZT_EINVENTORYSLOT const eSlot = static_cast<ZT_EINVENTORYSLOT>(uSlot);
        return bAlternate ? m_rxActor.GetInventory().GetAlternateAmmoItemHash(eSlot) : m_rxActor.GetInventory().GetAmmoItemHash(eSlot);
    }
    unsigned int GetItemOfCategory(unsigned int uCategory) const override
    {
        return m_rxActor.GetInventory().GetItemHashOfCategory(static_cast<ZT_EITEMCATEGORY>(uCategory));
    }
    // The weapon held in the weapon's own unique slot (none without one).
    unsigned int HeldInSlotOf(unsigned int uWeapon) const
    {
        // The slot is tested before it is cast: ZT_INVENTORYSLOT_NONE or anything above it gives 0
        // instead of reaching the inventory. A result of 0 therefore means either that the weapon
        // has no slot or that the inventory answered 0 for it.
        unsigned int const uSlot = GetItemSlot(uWeapon);
        return uSlot < ZT_INVENTORYSLOT_NONE ? m_rxActor.GetInventory().GetUniqueItemHash(static_cast<ZT_EINVENTORYSLOT>(uSlot)) : 0u;
    }
    // The test against 0 is needed because HeldInSlotOf answers 0 for "nothing held"; without it,
    // item 0 would match an empty slot and count as held.
    bool IsUniqueSlotItem(unsigned int uWeapon) const override { return uWeapon != 0 && HeldInSlotOf(uWeapon) == uWeapon; }
    bool HoldsEquivalentWeapon(ZT_PickupCandidate const& rxPickup) const override
    {
        unsigned int const uHeld = HeldInSlotOf(rxPickup.uItemHash);
        // The cast is in range here, since HeldInSlotOf gives a nonzero weapon only for a slot
        // below ZT_INVENTORYSLOT_NONE. The inventory must also confirm a unique item in that slot
        // before the two weapons are compared.
        if (uHeld == 0 || !m_rxActor.GetInventory().HasUniqueItem(static_cast<ZT_EINVENTORYSLOT>(GetItemSlot(rxPickup.uItemHash))))
            return false;
        ZT_ItemTypeStore const* const pxStore = ZT_ItemTypeStore::Instance();
        // Without an item type store both types are passed as null, and the comparison has only
        // the two hashes to go by.
        return ZT_ClientActor_PickupWorld::HoldsEquivalentWeapon(uHeld, pxStore ? pxStore->GetActiveType(uHeld) : nullptr, rxPickup.uItemHash,
                                                              pxStore ? pxStore->GetActiveType(rxPickup.uItemHash) : nullptr);
    }
    unsigned int GetItemSlot(unsigned int uWeapon) const override { return ZT_ClientActor_PickupWorld::GetItemSlot(uWeapon); }
    void SetCanPickUp(bool bCan) override
    {
        // The bit is cleared first and put back only when asked, so the other state flags keep
        // their values in both cases.
        unsigned int const uFlags = m_rxActor.GetStateFlags() & ~ZT_ClientEntity_Actor::kuStateCanPickUp;
        m_rxActor.SetStateFlags(bCan ? uFlags | ZT_ClientEntity_Actor::kuStateCanPickUp : uFlags);
    }
    unsigned int GetInteractState() const override { return m_rxActor.GetInteractState(); }
    void SetInteractState(unsigned int uState) override { m_rxActor.SetInteractState(uState); }
    // Just the bits given are removed: flags 0x6 with flag 0x2 leave 0x4.
    void ClearInteractionFlag(unsigned int uFlag) override { m_rxActor.SetInteractionFlags(m_rxActor.GetInteractionFlags() & ~uFlag); }
    // The client trap's blueprint names its item.
    bool FindTrapItem(unsigned int uTrap, unsigned int& ruItem) const override
    {
        // The item is written only when the trap is found, so callers must look at the result
        // before they use it.
        ZT_ClientEntity_Trap const* const pxTrap = uTrap == ZT_ClientEntity_Trap::kuNoGuid ? nullptr : ZT_ClientEntity_Trap::Find(uTrap);
        if (!pxTrap)
            return false;
        ruItem = pxTrap->GetBlueprintHash();
        return true;
    }
    unsigned int GetSnuffBoxGuid() const override { return m_rxActor.GetSnuffBoxGuid(); }
    void SetSnuffBoxGuid(unsigned int uGuid) override { m_rxActor.SetSnuffBoxGuid(uGuid); }
    float GetControlValue(unsigned int uControl) const override { return ZT_ClientEntity_Actor_Pickups_Local::ControlValue(m_rxActor, uControl); }
    float GetActionValue(unsigned int uAction) const override { return ZT_ClientEntity_Actor_Pickups_Local::ActionValue(m_rxActor, uAction); }
    bool Send(unsigned int uTarget, unsigned short usID, unsigned char const* pucPayload, unsigned int uBytes) override
    {
        return ZT_ClientEntity_Actor_Pickups_Local::SendGuaranteed(m_rxActor, uTarget, usID, pucPayload, uBytes);
    }
    // The ray ignores the carried body while one is carried, else the actor.
    unsigned int FirstHit(Tolva_Vector_3 const& rxStart, Tolva_Vector_3 const& rxEnd, unsigned int /*uIgnore*/) const override
    {
        // A carried body that can no longer be found gives null, and the ray then ignores the
        // actor itself, as it does when nothing is carried.
        ZT_ClientEntity_Actor const* const pxCarried = (m_rxActor.GetStateFlags() & ZT_ClientEntity_Actor::kuStateCarryingBody)
                                                           ? ZT_ClientEntity_Actor::FindActor(m_rxActor.GetCarriedBodyGuid())
                                                           : nullptr;
        int const iIgnore =
            Tolva_Physics_Object::GetInstanceHandleOf(pxCarried ? pxCarried->GetPhysicsObjectHandle() : m_rxActor.GetPhysicsObjectHandle());
        return ZT_ClientActor_PickupWorld::FirstHit(rxStart, rxEnd, iIgnore);
    }
    // The game's client pickups and crates (the crates' search state is kept
    // here between frames; the list is read when the search asks its count).
    void QueryPickups(Tolva_Bounding_Box const& rxBox, PickupVisitor& rxVisitor) override
    {
        ZT_ClientActor_PickupWorld::QueryPickups(rxBox, rxVisitor);
    }
    // The client traps whose defuse boxes touch the box, with whether this
    // actor can defuse each.
    void QueryTraps(Tolva_Bounding_Box const& rxBox, TrapVisitor& rxVisitor) override
    {
        // The visitor is called during the box query, once for each trap reported, with a
        // description that lives on the stack. It has to copy what it wants to keep past the call.
        ZT_ClientEntity_Trap::GetTrapObjectBVH().QueryBox(rxBox, [&](ZT_ClientEntity_Trap& rxTrap) {
            ZT_PickupTrap xTrap;
            xTrap.uGuid = rxTrap.GetGuid();
            xTrap.xPosition = rxTrap.GetCurrentPosition();
            xTrap.bHasAnimation = rxTrap.GetAnimation() != nullptr;
            // The answer depends on this actor, so the same trap can be described differently to
            // two actors.
            xTrap.bCanDefuse = rxTrap.CanDefuse(&m_rxActor);
            rxVisitor.Visit(xTrap);
        });
    }
    // The client snuff boxes whose line-of-sight boxes touch the box, each
    // with its local box placed at its position and orientation.
    void QuerySnuffBoxes(Tolva_Bounding_Box const& rxBox, SnuffBoxVisitor& rxVisitor) override
    {
        ZT_ClientEntity_SnuffBox::GetSnuffBoxObjectBVH().QueryBox(rxBox, [&](ZT_ClientEntity_SnuffBox& rxSnuffBox) {
            ZT_PickupSnuffBox xBox;
            xBox.uGuid = rxSnuffBox.GetGuid();
            xBox.xPosition = rxSnuffBox.GetCurrentPosition();
            Tolva_Bounding_Box xLocal;
            rxSnuffBox.GetLocalBoundingBox(xLocal);
            // Half the size along each local axis: a local box from (-0.5, -0.25, -1) to (0.5,
            // 0.25, 1) gives (0.5, 0.25, 1). Only the size is taken from the local box; the place
            // comes from the snuff box's position.
            Tolva_Vector_3 const xHalf = (xLocal.GetMax() - xLocal.GetMin()) * 0.5f;
            Tolva_Matrix_3x3 const& rxOrientation = rxSnuffBox.GetCurrentOrientation();
            xBox.xBox.halfExtents = Tolva_AVector3(xHalf);
            // The local box is centred on the box.
            xBox.xBox.centre = Tolva_AVector3(xBox.xPosition);
            // Column i of the orientation is the direction of local axis i, which pairs it with
            // component i of the half extents. Changing the order of one without the other would
            // turn the box's proportions.
            for (int i = 0; i < 3; ++i)
                xBox.xBox.axes[i] = Tolva_AVector3(rxOrientation.GetColumn(i));
            rxVisitor.Visit(xBox);
        });
    }
    // The box's interaction for this actor's player.
    bool StartSnuffBoxInteraction(unsigned int uBox) override
    {
        ZT_ClientEntity_SnuffBox* const pxBox = ZT_ClientEntity_SnuffBox::Find(uBox);
        // False covers both a box that is gone and one that refuses the interaction, so the caller
        // handles the two alike.
        return pxBox && pxBox->StartInteraction(m_rxActor.GetPlayerInfoGuid());
    }
    void UpdateSnuffBoxPrompt(unsigned int uBox) override
    {
        if (ZT_ClientEntity_SnuffBox const* const pxBox = ZT_ClientEntity_SnuffBox::Find(uBox))
            pxBox->UpdatePrompt(m_rxActor.GetPlayerInfoGuid());
    }
    // The interaction moves start through the move tests (their sequences
    // are the actor's layer's); the level's action triggers hear the action.
    bool StartMove(unsigned int uMove, Tolva_Vector_3 const& rxPosition, Tolva_Vector_3 const& rxDirection) override
    {
        return ZT_Actor_MoveTestsHandler::StartMove(static_cast<int>(uMove), &m_rxActor, rxPosition, rxDirection, 0);
    }
    void TriggerAction(unsigned int uAction) override { Tolva_ServerEntity_ActionTrigger::TriggerAction(uAction); }
    void AbortCurrentMove() override { ZT_ClientActor_PickupWorld::AbortCurrentMove(m_rxActor); }
    void EndInteraction() override { ZT_ClientActor_PickupWorld::EndInteraction(m_rxActor); }
    // The move tests decide from where the actor stands (no move tests: no use).
    bool CheckSnuffBoxUse(ZT_PickupSnuffBox const& rxBox, Tolva_Vector_3& rxPosition, Tolva_Vector_3& rxDirection) override
    {
        ZT_Actor_MoveTestsHandler const* const pxTests = MoveTests();
        // The position and direction are worth reading only after a true result; with no move
        // tests they are left untouched.
        return pxTests && ZT_ClientActor_PickupWorld::CheckSnuffBoxUse(*pxTests, rxBox, rxPosition, rxDirection);
    }
    bool CheckCrateUse(ZT_PickupCrate const& rxCrate) override
    {
        ZT_Actor_MoveTestsHandler const* const pxTests = MoveTests();
        return pxTests && ZT_ClientActor_PickupWorld::CheckCrateUse(*pxTests, rxCrate);
    }
    bool SnuffBoxExists(unsigned int uBox) const override { return ZT_ClientEntity_SnuffBox::Find(uBox) != nullptr; }
    void AbortSnuffBoxInteraction(unsigned int uBox) override
    {
        if (ZT_ClientEntity_SnuffBox* const pxBox = ZT_ClientEntity_SnuffBox::Find(uBox))
            pxBox->AbortInteraction();
    }
    unsigned int GetCrateCount() const override
    {
        // The list is brought up to date here, in a const method, which is why the vector is
        // mutable. Ask for the count before going through the indices: GetCrate reads the list as
        // it stands and does not refresh it.
        ZT_ClientActor_PickupWorld::SyncCrates(m_axCrates);
        return static_cast<unsigned int>(m_axCrates.size());
    }
    // The pointer goes into the vector, and a later GetCrateCount or FindCrate may move its
    // elements. Use it at once and look the crate up again by guid in a later frame.
    ZT_PickupCrate* GetCrate(unsigned int uIndex) override { return uIndex < m_axCrates.size() ? &m_axCrates[uIndex] : nullptr; }
    ZT_PickupCrate* FindCrate(unsigned int uGuid) override
    {
        // The list is synchronised first, so the lookup does not depend on an earlier
        // GetCrateCount call. Null means that no listed crate has this guid.
        ZT_ClientActor_PickupWorld::SyncCrates(m_axCrates);
        for (ZT_PickupCrate& rxCrate : m_axCrates)
            if (rxCrate.uGuid == uGuid)
                return &rxCrate;
        return nullptr;
    }
    void GenerateCrateItems(ZT_PickupCrate& rxCrate) override
    {
        // The loot multiplier and the empty weight come from the actor's corpse search, so crates
        // and bodies are filled under the same values.
        ZT_ClientActor_PickupWorld::GenerateCrateItems(m_rxActor, rxCrate, m_rxCorpseSearch.GetLootMultiplier(),
                                                       m_rxCorpseSearch.GetEmptyWeightOverride());
    }
    void SendCrateSearchedMsg(ZT_PickupCrate& rxCrate) override { ZT_ClientActor_PickupWorld::SendCrateSearchedMsg(m_rxActor, rxCrate); }
    // The HUD compares the weapon with the one held in its slot.
    bool CanPromptRender(unsigned int uControl) const override
    {
        return ZT_HUD_NotificationPolicy_ActionPrompt::CanRenderPromptForButtonPress(uControl);
    }
    void ActionPrompt(unsigned int uPrompt, unsigned int uValue) override
    {
        ZT_HUD_NotificationPolicy_ActionPrompt::CreateAndQueueNotification(static_cast<int>(uPrompt), uValue, true);
    }
    void InfoPrompt(unsigned int uPrompt, unsigned int uItem, int iValue) override
    {
        ZT_ClientEntity_Actor_Pickups_Local::QueueInfoPrompt(uPrompt, uItem, iValue);
    }
    void PlayerFeedNotice(unsigned int uNotice, unsigned int uItem, int iValue) override
    {
        ZT_ClientEntity_Actor_Pickups_Local::QueuePlayerFeedNotice(uNotice, uItem, iValue);
    }
    void DisplayInventoryInfo() override { ZT_Actor_HUDHandler::DisplayInventoryInfo(); }
    // On the local scaled clock, from now for the seconds given.
    void StartIndicatingMove(unsigned int uIndicator, unsigned int uName, float fSeconds) override
    {
        // The start time is read from the same clock whose function is passed on, so the indicator
        // compares like with like. At a time of 12.0, an action of 3 seconds runs to 15.0.
        float const fNow = Tolva_Timers::GetLocalScaledTime();
        ZT_Actor_HUDEventDisplays::StartIndicatingAction(uIndicator, &Tolva_Timers::GetLocalScaledTime, fNow, fNow + fSeconds, uName);
    }
    void EndIndicatingMove(unsigned int uIndicator) override { ZT_ClientEntity_Actor_Pickups_Local::EndIndicatedAction(uIndicator); }
    void UpdatePickupComparison(ZT_PickupCandidate const& rxPickup) override
    {
        auto const eSlot = static_cast<ZT_EINVENTORYSLOT>(GetItemSlot(rxPickup.uItemHash));
        ZT_Actor_HUDHandlerParts::UpdatePickupComparisonData(m_rxActor.GetInventory().GetUniqueItemHash(eSlot), rxPickup.uItemHash);
    }
    // The pickup's collected mark, and an own team's dropped flag marked as
    // returning for its holder.
    void SetCollected(ZT_PickupCandidate& rxPickup) override
    {
        // The client pickup may already be gone. The candidate is marked in either case, so the
        // search that is using it sees it as collected.
        if (ZT_ClientEntity_Pickup* const pxPickup = ZT_ClientEntity_Pickup::Find(rxPickup.uGuid))
            pxPickup->SetCollected();
        rxPickup.bCollected = true;
    }
    void MarkTaken(ZT_PickupCandidate& rxPickup, unsigned int uOwner) override
    {
        // The flag entity is told who holds it, when it still exists; the candidate gets its taken
        // bit regardless, added to the flags it already has.
        if (ZT_ClientEntity_Pickup* const pxPickup = ZT_ClientEntity_Pickup::Find(rxPickup.uGuid))
            pxPickup->MarkFlagReturnPending(uOwner);
        rxPickup.usFlags |= ZT_PickupCandidate::kusFlagTaken;
    }
    void DeterminePouchItems(ZT_PickupCandidate& rxPickup) override { ZT_ClientActor_PickupWorld::DeterminePouchItems(rxPickup); }
    // The ragdolled list is read once a search, when it asks for the count.
    unsigned int GetRagdolledCount() const override
    {
        // Gathering happens on the count, not on the lookups, so a search must ask for the count
        // first. The indices and pointers that GetRagdolled gives then belong to that list until
        // the next count.
        ZT_ClientActor_PickupWorld::GatherBodies(m_axBodies);
        return static_cast<unsigned int>(m_axBodies.size());
    }
    ZT_PickupBody const* GetRagdolled(unsigned int uIndex) const override
    {
        return uIndex < m_axBodies.size() ? &m_axBodies[uIndex] : nullptr;
    }
    ZT_PickupCorpse const* GetCorpse(unsigned int uBody) const override
    {
        // One record serves all bodies: the next call overwrites it. A caller that needs the facts
        // of two corpses at once must copy the first.
        return ZT_ClientActor_PickupWorld::GetCorpse(uBody, m_xCorpse) ? &m_xCorpse : nullptr;
    }
    // The overlapped bodies go to the move tests' pick-up check, whose
    // accessible body the search offers (the variants are read once).
    void CheckBody(unsigned int uBody) override
    {
        ZT_Actor_MoveTestsHandler* const pxTests = MoveTests();
        // Without move tests the variants are not read either, so the read waits until the handler
        // is there.
        if (!pxTests)
            return;
        // A separate flag is used instead of testing the vector, so a read that found no variants
        // is not repeated for each body.
        if (!m_bVariantsRead)
        {
            ZT_Actor_MoveTestsHandler::ReadPickUpVariants(m_axVariants);
            m_bVariantsRead = true;
        }
        ZT_ClientActor_PickupWorld::CheckBody(m_rxActor, *pxTests, uBody, m_axVariants);
    }
    unsigned int GetAccessibleBody() const override
    {
        ZT_Actor_MoveTestsHandler const* const pxTests = MoveTests();
        // An actor without move tests reports no accessible body, the same answer as having none
        // in reach.
        return pxTests ? pxTests->GetAccessibleBodyGuid() : ZT_ClientEntity_Actor::kuNoGuid;
    }
    void ClearAccessibleBody() override
    {
        if (ZT_Actor_MoveTestsHandler* const pxTests = MoveTests())
            pxTests->ClearAccessibleBody();
    }
    // The body's search and booby trap go on in the corpse search; the
    // server half's answer (0x80DA) sets the interact state.
    ZT_CorpseSearch_Settings const& GetCorpseSearchSettings() const override { return m_rxCorpseSearch.GetSettings(); }
    bool CanSearchCorpse(unsigned int uBody) override { return m_rxCorpseSearch.CanSearchCorpse(uBody); }
    void StartCorpseSearch(unsigned int uBody) override { m_rxCorpseSearch.Start(uBody); }
    void StartBoobyTrap(unsigned int uBody, unsigned int uOffHandType) override
    {
        // The trap is started in the corpse search first, then the actor's flag is raised so that
        // OngoingBodyInteraction watches it. If the corpse search is not setting a trap after all,
        // UpdateCorpseBoobyTrap lowers the flag again.
        m_rxCorpseSearch.StartBoobyTrap(uBody, uOffHandType);
        m_rxActor.SetSettingBoobyTrap(true);
    }
    // A search goes on while its body is still free for this actor and its
    // context sequence is not in progress; a trap while its body has none
    // and no other searcher.
    bool OngoingBodyInteraction() override
    {
        // True means that a body interaction is under way or was broken off in this very call;
        // false means there was neither a search nor a trap to watch.
        unsigned int const uOwn = m_rxActor.GetGuid();
        // Interact state 2 is treated as the corpse search and is looked at before the booby trap,
        // so with both present only the search is handled in this call.
        if (m_rxActor.GetInteractState() == 2)
        {
            ZT_ClientEntity_Actor* const pxBody = ZT_ClientEntity_Actor::FindActor(m_rxActor.GetCorpseSearchTarget());
            // A body that cannot be found is left alone here. UpdateCorpseSearch ends that state
            // itself once the search control is let go.
            if (!pxBody || ZT_ClientActor_PickupWorld::IsCorpseSearchGoingOn(m_rxActor, *pxBody))
                return true;
            AbortCurrentMove();
            m_rxActor.SetInteractState(0);
            // The actor can be in the search state while its corpse search has no target or a
            // different one, so the search is abandoned only when it is really on this body.
            if (m_rxCorpseSearch.GetTarget() == pxBody->GetGuid())
                m_rxCorpseSearch.AbandonCorpseSearch();
            pxBody->SetSearcher(ZT_ClientEntity_Actor::kuNoGuid);
            // The target is dropped but the progress is handed back as it was, because the setter
            // takes both together.
            m_rxActor.SetCorpseSearchTarget(ZT_ClientEntity_Actor::kuNoGuid, m_rxActor.GetSearchProgress());
            return true;
        }
        if (!m_rxActor.IsSettingBoobyTrap())
            return false;
        ZT_ClientEntity_Actor* const pxBody = ZT_ClientEntity_Actor::FindActor(m_rxCorpseSearch.GetBoobyTrapTarget());
        // With the body gone the trap is still reported as ongoing; its end is left to
        // UpdateCorpseBoobyTrap.
        if (!pxBody)
            return true;
        unsigned int const uSearcher = pxBody->GetSearcherGuid();
        // The actor's own guid counts as free. With no trap on the body and no searcher, or with
        // this actor as the searcher, setting goes on; a trap already there or another searcher
        // ends it.
        if (pxBody->GetBoobyTrapGuid() == ZT_ClientEntity_Actor::kuNoGuid && (uSearcher == ZT_ClientEntity_Actor::kuNoGuid || uSearcher == uOwn))
            return true;
        AbortCurrentMove();
        // The corpse search and the actor each hold part of the trap's state, so both are reset:
        // the search abandons its trap, then the actor's interact state, flag and target are
        // cleared. Leaving the flag raised would bring the next call back into this branch.
        m_rxCorpseSearch.AbandonBoobyTrap();
        m_rxActor.SetInteractState(0);
        m_rxActor.SetSettingBoobyTrap(false);
        pxBody->SetSearcher(ZT_ClientEntity_Actor::kuNoGuid);
        m_rxActor.SetCorpseSearchTarget(ZT_ClientEntity_Actor::kuNoGuid, m_rxActor.GetSearchProgress());
        return true;
    }
    // The nearest trap goes to the defuse system, which is watched while a
    // trap is held.
    void HandleNearTrap(unsigned int uTrap, unsigned int uBody, bool bBoobyTrappedBody) override
    {
        if (ZT_Actor_DefuseSystem* const pxDefuse = m_rxActor.GetDefuseSystem())
            pxDefuse->HandleNearTrap(uTrap, uBody, bBoobyTrappedBody);
    }
    bool HandleDefusingTrap() override
    {
        ZT_Actor_DefuseSystem* const pxDefuse = m_rxActor.GetDefuseSystem();
        // The guid for "none" means the defuse system holds no trap, so there is nothing to watch
        // and the search may carry on.
        if (!pxDefuse || pxDefuse->GetTrapGuid() == ZT_Actor_DefuseSystem::kuNoGuid)
            return false;
        pxDefuse->HandleDefusingTrap();
        // The guid is read again because the call above may have let go of the trap. In that case
        // the answer is already false in the same frame.
        return pxDefuse->GetTrapGuid() != ZT_Actor_DefuseSystem::kuNoGuid;
    }

private:
    ZT_Actor_MoveTestsHandler* MoveTests() const
    {
        // The cast gives null both for a missing handler and for one of another type. The callers
        // in this class test for null before using it.
        return dynamic_cast<ZT_Actor_MoveTestsHandler*>(m_rxActor.GetHandler(ZT_ClientActor_HandlerKind::MoveTests));
    }

    ZT_ClientEntity_Actor& m_rxActor;
    ZT_Actor_CorpseSearch& m_rxCorpseSearch;
    // These lists and the corpse record are filled from const methods that the search calls, hence
    // mutable. They are working copies, not the entities themselves.
    mutable std::vector<ZT_PickupBody> m_axBodies;
    // Unlike the bodies, the crates carry search state that must last between frames, so the
    // vector is synchronised with the world and should not be cleared between searches.
    mutable std::vector<ZT_PickupCrate> m_axCrates;
    mutable ZT_PickupCorpse m_xCorpse;
    std::vector<ZT_Actor_MoveTestsHandler::PickUpVariant> m_axVariants;
    bool m_bVariantsRead = false;
};

// The actor's pickup system, its corpse search (with the search settings
// its blueprint names) and the neighbours they run over.
class ZT_ClientActor_Pickups
{
public:
    // Installed neighbours replace only the ones the pickup system runs over. The corpse search
    // still works through its own neighbours, and the actor's pickup neighbours are built even
    // when they are not the ones used.
    ZT_ClientActor_Pickups(ZT_ClientEntity_Actor& rxActor, ZT_Actor_Pickups_Neighbours* pxInstalled)
        : m_xSettings(ReadSettings(rxActor)), m_xOwnSearch(rxActor), m_xCorpseSearch(rxActor.GetGuid(), m_xSettings, m_xOwnSearch),
          m_xOwn(rxActor, m_xCorpseSearch), m_xPickups(pxInstalled ? *pxInstalled : m_xOwn)
    {
    }
    ZT_Actor_Pickups& Get() { return m_xPickups; }
    ZT_Actor_CorpseSearch& GetCorpseSearch() { return m_xCorpseSearch; }

private:
    static ZT_CorpseSearch_Settings ReadSettings(ZT_ClientEntity_Actor const& rxActor)
    {
        ZT_CorpseSearch_Settings xSettings;
        // The blueprint is looked up once and used for both reads. The settings are returned by
        // value and kept in this object, so a later change of blueprint does not reach a search
        // already built.
        Tolva_Blueprint const* const pxBlueprint =
            Tolva_Blueprint_System::GetBlueprintByHashID(rxActor.GetBlueprintTypeHash(), rxActor.GetBlueprintHash());
        xSettings.ReadSearchSettings(pxBlueprint);
        xSettings.ReadBoobyTrapSettings(pxBlueprint);
        return xSettings;
    }

    // The order of these members matters, since C++ builds them in the order declared, whatever
    // the initialiser list says. The corpse search refers to the settings and its neighbours, the
    // pickup neighbours refer to the corpse search, and the pickup system refers to the
    // neighbours. Moving a member above one it refers to would hand out a reference to an object
    // not yet built; destruction runs in reverse, so users go before what they use.
    ZT_CorpseSearch_Settings m_xSettings;
    ZT_ClientActor_CorpseSearchNeighbours m_xOwnSearch;
    ZT_Actor_CorpseSearch m_xCorpseSearch;
    ZT_ClientActor_PickupNeighbours m_xOwn;
    ZT_Actor_Pickups m_xPickups;
};

void ZT_ClientEntity_Actor::InitialisePickupFromBlueprint() { ZT_PickupSearch_Settings::InitialiseFromBlueprints(); }

// The pointer is shared by the actors and not owned. It is read when an actor's pickup system is
// first built, so setting it later has no effect on that actor until DeletePickups and a rebuild.
// Null means the actor's own neighbours.
void ZT_ClientEntity_Actor::SetPickupNeighbours(ZT_Actor_Pickups_Neighbours* pxNeighbours) { s_pxPickupNeighbours = pxNeighbours; }

ZT_Actor_Pickups* ZT_ClientEntity_Actor::GetPickups()
{
    // Only the local player has a pickup system, and most methods below lean on this null to do
    // nothing for other actors.
    if (!IsLocalPlayer())
        return nullptr;
    if (!m_pxPickups)
    {
        // The search boxes come from the player tuning of the level loaded.
        InitialisePickupFromBlueprint();
        // Built on first use and then kept, so the blueprint settings are read once for each build
        // and not on each update. DeletePickups frees it.
        m_pxPickups = new ZT_ClientActor_Pickups(*this, s_pxPickupNeighbours);
    }
    return &m_pxPickups->Get();
}

void ZT_ClientEntity_Actor::DeletePickups()
{
    delete m_pxPickups;
    // Setting the pointer to null lets GetPickups build a new system later and makes a second call
    // harmless, as deleting null does nothing.
    m_pxPickups = nullptr;
    // The search record belongs to this actor as a body, and any actor can have one, not just the
    // local player. Pointers to it that a searcher got from FindCorpse end here.
    delete m_pxCorpseSearchRecord;
    m_pxCorpseSearchRecord = nullptr;
}

ZT_Actor_CorpseSearch* ZT_ClientEntity_Actor::GetCorpseSearch()
{
    // GetPickups is called for its effect as well as its answer: it builds the system that holds
    // the corpse search. It must stay on the left of the test, since m_pxPickups may be null
    // before it runs.
    return GetPickups() && m_pxPickups ? &m_pxPickups->GetCorpseSearch() : nullptr;
}

ZT_CorpseSearch_Corpse& ZT_ClientEntity_Actor::GetCorpseSearchRecord()
{
    // The record is made when a searcher first asks for it, so bodies that are never looked at
    // cost nothing. Its guid and reveal threshold are set once, here.
    if (!m_pxCorpseSearchRecord)
    {
        m_pxCorpseSearchRecord = new ZT_CorpseSearch_Corpse;
        m_pxCorpseSearchRecord->uGuid = GetGuid();
        ZT_CorpseSearch_Settings xSettings;
        // The threshold comes from the body's own blueprint, whereas the searcher's settings in
        // ZT_ClientActor_Pickups come from the searcher's.
        xSettings.ReadSearchSettings(Tolva_Blueprint_System::GetBlueprintByHashID(GetBlueprintTypeHash(), GetBlueprintHash()));
        m_pxCorpseSearchRecord->fRevealThreshold = xSettings.fRevealThreshold;
    }
    ZT_CorpseSearch_Corpse& rxRecord = *m_pxCorpseSearchRecord;
    // Refreshed on each call from the role flags, which have the last word: a value written into
    // the record by a search lasts only until the next lookup.
    rxRecord.bSearched = (m_uRoleFlags & kuRoleCorpseSearched) != 0;
    // The items arrive once (0x812E); from then on the search takes them.
    if (!rxRecord.bItemsGenerated && m_bCorpseItemsGenerated)
    {
        // The slots are copied by index, empty ones included, so slot numbers mean the same in the
        // record and on the actor.
        for (unsigned int u = 0; u < kuMaxCarriedCorpseItems; ++u)
        {
            CarriedCorpseItem const& rxItem = m_axCarriedCorpseItems[u];
            rxRecord.axItems[u] = {rxItem.uItemHash, rxItem.fRevealTime, rxItem.uQuantity, 0};
        }
        // This mark makes the copy happen once. Without it the next lookup would restore the
        // quantities that the search has already taken. The pending request is cleared with it, as
        // it has now been answered.
        rxRecord.bItemsGenerated = true;
        rxRecord.bItemsRequested = false;
    }
    return rxRecord;
}

void ZT_ClientEntity_Actor::UpdateCorpseSearch()
{
    // The control's value is read here and passed on, so the other overload can be driven with any
    // value, without an input handler.
    UpdateCorpseSearch(ZT_ClientEntity_Actor_Pickups_Local::ActionValue(*this, ZT_Actor_Pickups::kuActionSearch));
}

void ZT_ClientEntity_Actor::UpdateCorpseSearch(float fControl)
{
    // For an actor that is not the local player this is null, and its interact state is left as it
    // is.
    ZT_Actor_CorpseSearch* const pxSearch = GetCorpseSearch();
    if (!pxSearch)
        return;
    // Without a search of its own (the answer came first), or once its body
    // is gone, the state ends when the search control is let go.
    unsigned int const uTarget = pxSearch->GetTarget();
    if (uTarget == ZT_Actor_CorpseSearch::kuNoGuid || !FindActor(uTarget))
    {
        // While the control is still held the state stays as it is. At exactly 0.0 both the state
        // and the target are cleared together.
        if (fControl == 0.0f)
        {
            m_uInteractState = 0;
            m_uCorpseSearchTarget = kuNoGuid;
        }
        return;
    }
    // The search decides the next state from the game time and the control. A result of 0 means it
    // has ended, and the target is dropped in the same step so that none outlives its search.
    m_uInteractState = pxSearch->Update(Tolva_Timers::GetGameTime(), fControl);
    if (m_uInteractState == 0)
        m_uCorpseSearchTarget = kuNoGuid;
}

void ZT_ClientEntity_Actor::UpdateCorpseBoobyTrap()
{
    UpdateCorpseBoobyTrap(ZT_ClientEntity_Actor_Pickups_Local::ControlValue(*this, ZT_Actor_Pickups::kuControlItemHold));
}

void ZT_ClientEntity_Actor::UpdateCorpseBoobyTrap(float fItemHoldControl)
{
    ZT_Actor_CorpseSearch* const pxSearch = GetCorpseSearch();
    // The corpse search has the final say on whether a trap is being set. When it is not, the
    // actor's flag is lowered, which also undoes the flag raised by StartBoobyTrap if nothing came
    // of it.
    if (!pxSearch || !pxSearch->IsSettingBoobyTrap())
    {
        m_bSettingBoobyTrap = false;
        return;
    }
    // The interact state goes in before the update and comes back after it, since the actor and
    // the search each keep a copy. Skipping the first step would let the search overwrite a change
    // the actor had received in the meantime.
    pxSearch->SetBoobyTrapInteractState(m_uInteractState);
    pxSearch->UpdateBoobyTrap(Tolva_Timers::GetGameTime(), fItemHoldControl);
    m_uInteractState = pxSearch->GetInteractState();
    // Read again after the update, which may have finished or ended the trap.
    m_bSettingBoobyTrap = pxSearch->IsSettingBoobyTrap();
}

void ZT_ClientEntity_Actor::UpdateCollectLevelItems()
{
    if (ZT_Actor_CorpseSearch* const pxSearch = GetCorpseSearch())
        pxSearch->UpdateCollectLevelSpecificItems();
}

void ZT_ClientEntity_Actor::CollectCollectiblesFrom(ZT_ClientEntity_Actor& rxBody)
{
    // The searcher is this actor and the record is the body's, so asking for it may create it and
    // brings its items and searched mark up to date first.
    if (ZT_Actor_CorpseSearch* const pxSearch = GetCorpseSearch())
        pxSearch->CollectCollectiblesFromActor(rxBody.GetCorpseSearchRecord());
}

void ZT_ClientActor_CarryNeighbours::CollectCollectiblesFromActor(ZT_ClientEntity_Actor& rxCarrier, ZT_ClientEntity_Actor& rxBody)
{
    // The carrier passes the body on to its own corpse search, so nothing happens when the carrier
    // is not the local player.
    rxCarrier.CollectCollectiblesFrom(rxBody);
}

void ZT_ClientEntity_Actor::UpdatePickups()
{
    // The system is built on the first update if nothing asked for it earlier. Actors other than
    // the local player pass through without effect.
    if (ZT_Actor_Pickups* const pxPickups = GetPickups())
        pxPickups->UpdatePickups(Tolva_Timers::GetGameTime());
}

void ZT_ClientEntity_Actor::UpdateCrateUse()
{
    if (ZT_Actor_Pickups* const pxPickups = GetPickups())
        pxPickups->UpdateCrateUse(Tolva_Timers::GetGameTime());
}

void ZT_ClientEntity_Actor::UpdateSnuffboxUse()
{
    if (ZT_Actor_Pickups* const pxPickups = GetPickups())
        pxPickups->UpdateSnuffboxUse();
}

void ZT_ClientEntity_Actor::OnTrapPickedUp()
{
    ZT_Actor_DefuseSystem const* const pxDefuse = GetDefuseSystem();
    // GetPickups is asked only when there is a defuse system, so a missing one does not cause the
    // pickup system to be built for nothing.
    ZT_Actor_Pickups* const pxPickups = pxDefuse ? GetPickups() : nullptr;
    // The trap is the one the defuse system holds at this moment, so this has to run before that
    // system lets go of it.
    if (pxPickups)
        pxPickups->OnTrapPickedUp(pxDefuse->GetTrapGuid());
}

void ZT_ClientEntity_Actor::PickUpCollectible(int iId, unsigned int uType)
{
    // A type above the highest known one is refused before it is used for the blueprint lookup or
    // stored in the profile.
    if (uType > ZT_GeneralGameSettings::kuMaxCollectibleType)
        return;
    ZT_ClientActor_MessageNeighbours& rxNeighbours = ZT_ClientActor_MessageNeighbours::Get();
    ZT_GeneralGameSettings& rxSettings = ZT_Player::s_xPlayerProfile.GetGeneralGameSettings();
    unsigned int const uBlueprint = rxNeighbours.FindCollectibleBlueprint(uType, iId);
    // A blueprint of 0 means that no collectible was found for this type and id. One already in
    // the profile is not recorded or announced as new a second time, but the notification below is
    // still queued in both cases.
    if (uBlueprint != 0 && !rxSettings.GetCollectibleFound(uBlueprint))
    {
        unsigned int const uLevel = ZT_Settings::GetBaseMissionHashID();
        rxSettings.SetCollectibleFound(uBlueprint, uLevel, uType);
        rxNeighbours.NewCollectiblesFound(uBlueprint, uType, uLevel);
    }
    rxNeighbours.QueueCollectibleNotification(uType, iId);
    // Only type 0 goes on to the sound and the extra notice; other types end with the notification
    // above. Suppressed notifications silence both the sound and the notice.
    if (uType != 0 || rxNeighbours.AreNotificationsSuppressed())
        return;
    ZT_CorpseSearch_Settings xSettings;
    // The sound is named by the actor's blueprint and is read only when it is about to be needed.
    // A hash of 0 means no sound, but the notice still follows.
    xSettings.ReadSearchSettings(Tolva_Blueprint_System::GetBlueprintByHashID(GetBlueprintTypeHash(), GetBlueprintHash()));
    if (xSettings.uCollectibleSound != 0)
        PlaySoundEvent(xSettings.uCollectibleSound, 1.0f, nullptr, nullptr);
    rxNeighbours.QueueNotification(kuCollectibleFoundNotice);
}

void ZT_ClientEntity_Actor::HandlePickupGranted(Tolva_Message const* pxMessage)
{
    // The pickup's guid, then the byte that keeps a flag off the back.
    if (!pxMessage->pData || pxMessage->uDataSize < 5)
    {
        Tolva_CommandConsole::Printf("ZT_ClientEntity_Actor %u: pickup message of %u bytes, 5 needed; refused\n", GetGuid(),
                                     pxMessage->pData ? pxMessage->uDataSize : 0u);
        return;
    }
    unsigned char const* const puc = static_cast<unsigned char const*>(pxMessage->pData);
    unsigned int uPickup = 0;
    // The guid is copied out instead of read through a cast pointer, because the payload need not
    // be aligned for an unsigned int.
    std::memcpy(&uPickup, puc, 4);
    bool const bKeepFlagOff = puc[4] != 0;
    ZT_ClientActor_MessageNeighbours& rxNeighbours = ZT_ClientActor_MessageNeighbours::Get();
    ZT_PickupCandidate xPickup;
    // The order counts: the lookup fills xPickup, and its kind can be tested only after it
    // succeeds. Crates are turned away since they are used through UpdateCrateUse and not granted.
    if (uPickup == GetGuid() || !rxNeighbours.FindClientPickup(uPickup, xPickup) || xPickup.uKind == ZT_PickupCandidate::kCrate)
        return;
    // A collectible is heard only when the local player picked it up; the other kinds sound for
    // any actor. This comes before the switch, so the sound plays even if the inventory then has
    // no room.
    if (xPickup.uSoundHash != 0 && (xPickup.uKind != ZT_PickupCandidate::kCollectible || IsLocalPlayer()))
        PlaySoundEvent(xPickup.uSoundHash, 1.0f, nullptr, nullptr);
    ZT_Inventory_Interface& rxInventory = GetInventory();
    switch (xPickup.uKind)
    {
    case ZT_PickupCandidate::kAmmo:
    case ZT_PickupCandidate::kItem:
    {
        // Ammunition and items differ only in which hash names them; the sums after that are the
        // same.
        unsigned int const uItem = xPickup.uKind == ZT_PickupCandidate::kAmmo ? xPickup.uAmmoHash : xPickup.uItemHash;
        unsigned int const uMaximum = rxInventory.GetItemMaxQuantity(uItem), uHeld = rxInventory.GetItemQuantity(uItem);
        // With a maximum of 90 and 80 held there is room for 10, so a pickup of 30 gives 10. If
        // the maximum has dropped to 60 the room is 0; a plain subtraction of unsigned values
        // would wrap to a huge number.
        unsigned int const uRoom = uMaximum > uHeld ? uMaximum - uHeld : 0u;
        unsigned int const uGiven = xPickup.uQuantity < uRoom ? xPickup.uQuantity : uRoom;
        if (uGiven == 0)
            break;
        rxNeighbours.GiveItem(*this, uItem, uGiven);
        if (IsLocalPlayer())
            rxNeighbours.ShowPickupNotice(*this, kuPickupNotice, uItem, uGiven);
        break;
    }
    case ZT_PickupCandidate::kWeapon:
        // A weapon the actor already holds in that category is not given again. The upgrade
        // information below is refreshed either way, for actors that have the handler for it.
        if (rxInventory.GetItemHashOfCategory(static_cast<ZT_EITEMCATEGORY>(xPickup.uItemCategory)) != xPickup.uItemHash)
            rxNeighbours.GiveWeapon(*this, xPickup.uItemHash, xPickup.uSlot, xPickup.uQuantity);
        if (Handler(kHandlerWeaponUpgradeInfo))
            rxNeighbours.UpdateWeaponUpgradeInfo(*this, xPickup.uItemHash);
        break;
    case ZT_PickupCandidate::kCollectible:
        // An invalid collectible is skipped quietly, without touching the profile or queuing a
        // notification.
        if (xPickup.bCollectibleValid)
            PickUpCollectible(xPickup.iCollectibleId, xPickup.uCollectibleType);
        break;
    case ZT_PickupCandidate::kFlag:
        HandleFlagPickedUp(xPickup, bKeepFlagOff);
        break;
    case ZT_PickupCandidate::kSupplyPouch:
    {
        // The count is cut to the size of the pouch arrays, so a larger number in the pickup
        // cannot lead the loop past their end.
        unsigned int const uCount = std::min(xPickup.uPouchItemCount, ZT_PickupCandidate::kuMaxPouchItems);
        for (unsigned int u = 0; u < uCount; ++u)
        {
            unsigned int const uItem = xPickup.auPouchItems[u], uQuantity = xPickup.auPouchQuantities[u];
            // An item the actor cannot collect is passed over without a notice, and the rest of
            // the pouch is still handed out.
            if (!rxInventory.CanCollect(uItem))
                continue;
            // Quantities are changed only where this inventory is the master, while the notice
            // depends only on being the local player. The notice shows the pouch's quantity, not
            // what the inventory accepted.
            if (rxInventory.IsMaster())
                ZT_ClientEntity_Actor_Pickups_Local::GiveQuantity(*this, uItem, uQuantity);
            if (IsLocalPlayer())
                rxNeighbours.ShowPickupNotice(*this, kuPickupNotice, uItem, uQuantity);
        }
        // Done once after the loop, even when no item in the pouch could be collected.
        rxNeighbours.ClearPickupAvailability(uPickup);
        break;
    }
    case ZT_PickupCandidate::kLevelItem:
        if (IsLocalPlayer())
            SendLevelSpecificItemFound(xPickup.uItemHash, kuNoGuid);
        break;
    default:   // dog tags
        break;
    }
}

void ZT_ClientEntity_Actor::HandleFlagPickedUp(ZT_PickupCandidate const& rxPickup, bool bKeepFlagOff)
{
    ZT_ClientActor_MessageNeighbours& rxNeighbours = ZT_ClientActor_MessageNeighbours::Get();
    // The pickup is announced before the flag is attached, and also when the flag is kept off the
    // back: the byte from the message holds back only the attachment.
    rxNeighbours.TellFlagPickedUp(*this, rxPickup.uGuid);
    if (!bKeepFlagOff)
        ZT_ClientActor_Neighbours::Get().AttachFlag(*this);
    // In the other game modes the work ends here, and the actor stays active with the flag.
    if (ZT_Settings::GetGameModeRules().GetMode() != GAMEMODE_TOUCH_THE_FLAG)
        return;
    // Touching the flag ends the toucher's part in the round.
    if (IsLocalPlayer() && !rxNeighbours.AttachCameraToFlagZone(*this, rxPickup.FlagTeam()))
        RequestCameraType(kiCameraTypeFlagTouched);
    // This applies to any actor that touched the flag, local or not. It comes last, after the
    // camera has been moved off the local player's actor or asked to change.
    SetEntityActive(false);
}
