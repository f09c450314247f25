// The processing of a medical use's instance and its default neighbours.
#include "Project/Tamber4/Game/Independent/Equipment/ItemInstances/ZT_ItemInstance.h"

#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_HeartRateHandler.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage_Messages.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Equipment/Inventory/ZT_Inventory.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemInstances/ZT_ItemInstance_Health_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ActiveType.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemType.h"
#include "Project/Tamber4/Game/Independent/Equipment/Items/ZT_ActiveItem.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

namespace ZT_ItemInstance_Health_ProcessLocal
{
// On the server a player's medical use sends a heal message and uses up the item; on the item's
// master client it lowers the owner's heart rate instead. DoProcess decides which side acts and
// whether the use heals. It reaches health, messages and heart rate through s_pxNeighbours, so
// another object can stand in for the world without a change to the decisions.
ZT_ItemInstance_Health_Neighbours const s_xDefault;
// Not null at any time, so DoProcess dereferences it unchecked. The object is not owned: one that
// is installed must live until it is replaced.
ZT_ItemInstance_Health_Neighbours const* s_pxNeighbours = &s_xDefault;
} // namespace ZT_ItemInstance_Health_ProcessLocal

// Without an actor for the guid the result is false and both outputs keep the caller's values.
bool ZT_ItemInstance_Health_Neighbours::OwnerHealth(unsigned int uOwnerGuid, bool bServer, float& rfHealth,
                                                    float& rfMaximum) const
{
    // Generic because the two lists hand back different actor types that share these getters.
    auto const read = [&](auto const* pxActor) {
        if (pxActor)
        {
            rfHealth = pxActor->GetHealth();
            rfMaximum = pxActor->GetMaximumHealth();
        }
        return pxActor != nullptr;
    };
    return bServer ? read(ZT_ServerEntity_Actor::GetList().FindEntity(uOwnerGuid, true))
                   : read(ZT_ClientEntity_Actor::GetList().FindEntity(uOwnerGuid, true));
}

void ZT_ItemInstance_Health_Neighbours::SendHeal(unsigned int uOwnerGuid, unsigned int uAmount) const
{
    if (Tolva_Message* pxMessage = ZT_EntityDamage_Messages::CreateEngineMessage(ZT_ItemInstance_Health::kusMsgHeal, &uAmount,
                                                                                 sizeof uAmount, uOwnerGuid, uOwnerGuid))
    {
        // Set before the send: DoProcess uses the item up straight afterwards and does not send
        // the heal again.
        pxMessage->bGuaranteed = true;
        Tolva_Network::Send(pxMessage, true, true);
    }
}

// A missing actor or handler makes this a no-op.
void ZT_ItemInstance_Health_Neighbours::ReduceHeartRate(unsigned int uOwnerGuid, float fAmount, float fDuration,
                                                        float fHold) const
{
    ZT_ClientEntity_Actor const* pxActor = ZT_ClientEntity_Actor::GetList().FindEntity(uOwnerGuid, true);
    if (ZT_Actor_HeartRateHandler* pxHandler = pxActor ? pxActor->GetHeartRateHandler() : nullptr)
        pxHandler->ReduceHeartRate(fAmount, fDuration, fHold);
}

void ZT_ItemInstance_Health::SetNeighbours(ZT_ItemInstance_Health_Neighbours const* pxNeighbours)
{
    using namespace ZT_ItemInstance_Health_ProcessLocal;
    s_pxNeighbours = pxNeighbours ? pxNeighbours : &s_xDefault;
}

bool ZT_ItemInstance_Health::DoProcess()
{
    ZT_ItemInstance_Health_Neighbours const& rxWorld = *ZT_ItemInstance_Health_ProcessLocal::s_pxNeighbours;
    ZT_ActiveItem* pxItem = GetItem();
    ZT_ActiveType const* pxType = pxItem ? pxItem->CurrentActiveType() : nullptr;
    // The cast gives null for a usable that is not medical, which ends the processing below like a
    // missing item.
    ZT_ActiveType_Medical const* pxMedical =
        pxType && pxType->HasComponent(ZT_ITEMCOMPONENT_MEDICAL) ? dynamic_cast<ZT_ActiveType_Medical const*>(pxType->GetUsable())
                                                                 : nullptr;
    // A client's inventory carries no player flag: its master copy is always
    // its local player's.
    bool const bServer = pxItem && pxItem->IsServer();
    // A non-null pxMedical implies a non-null pxItem, so IsMaster can be called here.
    if (!pxMedical || (bServer ? !IsPlayerOwned() : !pxItem->IsMaster()))
        return true;
    float fHealth = 0.0f;
    float fMaximum = 0.0f;
    // OwnerHealth runs first because it fills the two values compared next. 80 of 100 heals; 100
    // of 100 heals only with m_bUsableAtFullHealth; no owner never heals.
    bool const bHeals = rxWorld.OwnerHealth(GetOwnerGuid(), bServer, fHealth, fMaximum) &&
                        (fHealth < fMaximum || pxMedical->m_bUsableAtFullHealth);
    if (!bServer)
    {
        if (bHeals)
            rxWorld.ReduceHeartRate(GetOwnerGuid(), pxMedical->m_afHeartRate[0], pxMedical->m_afHeartRate[1],
                                    pxMedical->m_afHeartRate[2]);
        return true;
    }
    // The quantity is read before UseUpItem, while the item being used still counts.
    if (bHeals && pxItem->GetInventory().GetItemQuantity(pxItem->GetTypeID()) > 0)
        rxWorld.SendHeal(GetOwnerGuid(), pxMedical->m_uHealAmount);
    // Outside the condition above, so a use that sent no heal reaches it too.
    pxItem->UseUpItem();
    return true;
}
