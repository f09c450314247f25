// The local player's pickup search, crate use and snuff-box use, run from
// its update (ZT_Actor_Pickups over the actor's own neighbours).
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"

#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_InputHandler.h"
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_Pickups.h"
#include "Project/Tamber4/Game/Independent/Equipment/Inventory/ZT_Inventory_Interface.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

#include <cstring>

// What the actor answers itself: its guid, place, health, interaction
// state, controls, inventory and messages. The world's game pickups, traps,
// snuff boxes and crates, the HUD and moves are not there yet: the searches
// find nothing and the rest answers neutrally.
class ZT_ClientActor_PickupNeighbours final : public ZT_Actor_Pickups_Neighbours
{
public:
    explicit ZT_ClientActor_PickupNeighbours(ZT_ClientEntity_Actor& rxActor) : m_rxActor(rxActor) {}

    Facts GetFacts() const override
    {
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
        return xFacts;
    }
    bool CanCollect(unsigned int uItem) const override { return m_rxActor.GetInventory().CanCollect(uItem); }
    void RefreshMaximumOffsets() override { m_rxActor.GetInventory().UpdateMaxQuantityOffsets(); }
    unsigned int GetAddableQuantity(unsigned int uItem) const override { return m_rxActor.GetInventory().GetItemMaxAddableQuantity(uItem); }
    unsigned int GetQuantity(unsigned int uItem) const override { return m_rxActor.GetInventory().GetItemQuantity(uItem); }
    unsigned int GetMaximumQuantity(unsigned int uItem) const override { return m_rxActor.GetInventory().GetItemMaxQuantity(uItem); }
    // The inventory takes at most 16 bits of quantity at a time.
    unsigned int GiveItem(unsigned int uItem, unsigned int uQuantity) override
    {
        return m_rxActor.GetInventory().GiveQuantity(uItem, uQuantity < 0xFFFFu ? uQuantity : 0xFFFFu);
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
    void SetCanPickUp(bool bCan) override
    {
        unsigned int const uFlags = m_rxActor.GetStateFlags() & ~ZT_ClientEntity_Actor::kuStateCanPickUp;
        m_rxActor.SetStateFlags(bCan ? uFlags | ZT_ClientEntity_Actor::kuStateCanPickUp : uFlags);
    }
    unsigned int GetInteractState() const override { return m_rxActor.GetInteractState(); }
    void SetInteractState(unsigned int uState) override { m_rxActor.SetInteractState(uState); }
    unsigned int GetSnuffBoxGuid() const override { return m_rxActor.GetSnuffBoxGuid(); }
    void SetSnuffBoxGuid(unsigned int uGuid) override { m_rxActor.SetSnuffBoxGuid(uGuid); }
    float GetControlValue(unsigned int uControl) const override
    {
        ZT_Actor_InputHandler const* const pxInput = m_rxActor.GetInputHandler();
        return pxInput ? pxInput->GetControlMapValue(uControl) : 0.0f;
    }
    float GetActionValue(unsigned int uAction) const override
    {
        ZT_Actor_InputHandler const* const pxInput = m_rxActor.GetInputHandler();
        return pxInput ? pxInput->GetActionControlMapValue(uAction) : 0.0f;
    }
    bool Send(unsigned int uTarget, unsigned short usID, unsigned char const* pucPayload, unsigned int uBytes) override
    {
        Tolva_Message* const pxMessage = Tolva_Network::CreateMessage(usID, uBytes, 0, nullptr);
        if (!pxMessage)
            return false;
        if (!pxMessage->pData)
        {
            Tolva_Network::DestroyMessage(pxMessage);
            return false;
        }
        std::memcpy(pxMessage->pData, pucPayload, uBytes);
        pxMessage->bGuaranteed = true;
        m_rxActor.Send(pxMessage, uTarget);
        return true;
    }

private:
    ZT_ClientEntity_Actor& m_rxActor;
};

// The actor's pickup system and the neighbours it runs over.
class ZT_ClientActor_Pickups
{
public:
    explicit ZT_ClientActor_Pickups(ZT_ClientEntity_Actor& rxActor, ZT_Actor_Pickups_Neighbours* pxInstalled)
        : m_xOwn(rxActor), m_xPickups(pxInstalled ? *pxInstalled : m_xOwn)
    {
    }
    ZT_Actor_Pickups& Get() { return m_xPickups; }

private:
    ZT_ClientActor_PickupNeighbours m_xOwn;
    ZT_Actor_Pickups m_xPickups;
};

void ZT_ClientEntity_Actor::InitialisePickupFromBlueprint() { ZT_PickupSearch_Settings::InitialiseFromBlueprints(); }

void ZT_ClientEntity_Actor::SetPickupNeighbours(ZT_Actor_Pickups_Neighbours* pxNeighbours) { s_pxPickupNeighbours = pxNeighbours; }

ZT_Actor_Pickups* ZT_ClientEntity_Actor::GetPickups()
{
    if (!IsLocalPlayer())
        return nullptr;
    if (!m_pxPickups)
    {
        // The search boxes come from the player tuning of the level loaded.
        InitialisePickupFromBlueprint();
        m_pxPickups = new ZT_ClientActor_Pickups(*this, s_pxPickupNeighbours);
    }
    return &m_pxPickups->Get();
}

void ZT_ClientEntity_Actor::DeletePickups()
{
    delete m_pxPickups;
    m_pxPickups = nullptr;
}

void ZT_ClientEntity_Actor::UpdatePickups()
{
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
