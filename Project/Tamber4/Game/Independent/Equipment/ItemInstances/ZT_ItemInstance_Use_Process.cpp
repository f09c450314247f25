// The processing of a medical use's and an item sound's instances, and their
// default neighbours.
#include "Project/Tamber4/Game/Independent/Equipment/ItemInstances/ZT_ItemInstance.h"

#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_HeartRateHandler.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage_Messages.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Equipment/Inventory/ZT_Inventory.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemInstances/ZT_ItemInstance_Use_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ActiveType.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemType.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemTypeStore.h"
#include "Project/Tamber4/Game/Independent/Equipment/Items/ZT_ActiveItem.h"
#include "Project/Tamber4/Game/Independent/Network/Analytics/ZT_Recon.h"
#include "Project/Tamber4/Kovo/Core/Kovo_Project_Neighbours.h"
#include "Project/Tamber4/Kovo/Core/Kovo_Project_System.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Network/Analytics/Tolva_Recon.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Event.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Event_System.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

namespace ZT_ItemInstance_Use_ProcessLocal
{
ZT_ItemInstance_Health_Neighbours const s_xDefault;
// Both pointers start on a default object, and SetNeighbours goes back to it for null, so neither
// is ever null and DoProcess dereferences them without a test.
ZT_ItemInstance_Health_Neighbours const* s_pxNeighbours = &s_xDefault;
ZT_ItemInstance_Sound_Neighbours const s_xDefaultSound;
ZT_ItemInstance_Sound_Neighbours const* s_pxSoundNeighbours = &s_xDefaultSound;
constexpr unsigned int kuReconCategoryGame = 1;

// The usable data of kind T of the item's current type, when the type has
// that component.
template <class T>
static T const* UsableOf(ZT_ActiveItem const* pxItem, unsigned int uComponent)
{
    ZT_ActiveType const* pxType = pxItem ? pxItem->CurrentActiveType() : nullptr;
    // A null item, a type without the component and a usable of another class all end as null, so
    // a caller has one pointer to test. The dynamic_cast matters when the component is there but
    // its usable is not a T: the result is null instead of a wrongly typed read.
    return pxType && pxType->HasComponent(uComponent) ? dynamic_cast<T const*>(pxType->GetUsable()) : nullptr;
}
} // namespace ZT_ItemInstance_Use_ProcessLocal

bool ZT_ItemInstance_Health_Neighbours::OwnerHealth(unsigned int uOwnerGuid, bool bServer, float& rfHealth,
                                                    float& rfMaximum) const
{
    // One generic lambda serves both actor classes, which share the two getters but not a list.
    // Without an actor the caller's references keep their old values, so they may be read only
    // after a true result.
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
        // Set before the send. DoProcess sends one heal and then uses the item up whatever came of
        // it, so a dropped message would cost the owner the item without giving the health.
        pxMessage->bGuaranteed = true;
        Tolva_Network::Send(pxMessage, true, true);
    }
}

void ZT_ItemInstance_Health_Neighbours::ReduceHeartRate(unsigned int uOwnerGuid, float fAmount, float fDuration,
                                                        float fHold) const
{
    ZT_ClientEntity_Actor const* pxActor = ZT_ClientEntity_Actor::GetList().FindEntity(uOwnerGuid, true);
    // Two things may be missing, the actor and its handler; either one makes the call do nothing.
    if (ZT_Actor_HeartRateHandler* pxHandler = pxActor ? pxActor->GetHeartRateHandler() : nullptr)
        pxHandler->ReduceHeartRate(fAmount, fDuration, fHold);
}

void ZT_ItemInstance_Health::SetNeighbours(ZT_ItemInstance_Health_Neighbours const* pxNeighbours)
{
    using namespace ZT_ItemInstance_Use_ProcessLocal;
    // The pointer is kept as given and not owned. An installed object must outlive the processing,
    // or be taken out again with null before it is destroyed.
    s_pxNeighbours = pxNeighbours ? pxNeighbours : &s_xDefault;
}

// The work is split by side: the server's copy sends the heal and uses up the item, the client's
// copy touches the heart rate alone. Each path returns true, including those that find nothing to
// do.
bool ZT_ItemInstance_Health::DoProcess()
{
    ZT_ItemInstance_Health_Neighbours const& rxWorld = *ZT_ItemInstance_Use_ProcessLocal::s_pxNeighbours;
    ZT_ActiveItem* pxItem = GetItem();
    auto const* pxMedical = ZT_ItemInstance_Use_ProcessLocal::UsableOf<ZT_ActiveType_Medical>(pxItem, ZT_ITEMCOMPONENT_MEDICAL);
    // A client's inventory carries no player flag: its master copy is always
    // its local player's.
    bool const bServer = pxItem && pxItem->IsServer();
    // The test of pxMedical must stay first. UsableOf gives null for a null item, so once it has
    // passed, pxItem is known to be there for IsMaster and for the calls below.
    if (!pxMedical || (bServer ? !IsPlayerOwned() : !pxItem->IsMaster()))
        return true;
    float fHealth = 0.0f;
    float fMaximum = 0.0f;
    // OwnerHealth must succeed before the comparison counts. Without an actor both figures stay 0,
    // and a type usable at full health would otherwise pass as a heal. With one, 80 of 100 heals,
    // while 100 of 100 does so only with m_bUsableAtFullHealth.
    bool const bHeals = rxWorld.OwnerHealth(GetOwnerGuid(), bServer, fHealth, fMaximum) &&
                        (fHealth < fMaximum || pxMedical->m_bUsableAtFullHealth);
    if (!bServer)
    {
        if (bHeals)
            rxWorld.ReduceHeartRate(GetOwnerGuid(), pxMedical->m_afHeartRate[0], pxMedical->m_afHeartRate[1],
                                    pxMedical->m_afHeartRate[2]);
        return true;
    }
    // The quantity is read before UseUpItem is called, so the last item of a stack still counts as
    // 1 here and heals.
    if (bHeals && pxItem->GetInventory().GetItemQuantity(pxItem->GetTypeID()) > 0)
        rxWorld.SendHeal(GetOwnerGuid(), pxMedical->m_uHealAmount);
    // Reached on the server whether or not a heal went out, so a use at full health also comes
    // through here.
    pxItem->UseUpItem();
    return true;
}

// ---------------------------------------------------------------------------
// Item sounds.

bool ZT_ItemInstance_Sound_Neighbours::OwnerPosition(unsigned int uOwnerGuid, bool bServer, Tolva_Vector_3& rxPosition) const
{
    // The two sides read different getters: the server actor's GetPosition and the client actor's
    // GetCurrentPosition. rxPosition is left as it was when the result is false.
    if (bServer)
    {
        ZT_ServerEntity_Actor const* pxActor = ZT_ServerEntity_Actor::GetList().FindEntity(uOwnerGuid, true);
        if (pxActor)
            rxPosition = pxActor->GetPosition();
        return pxActor != nullptr;
    }
    ZT_ClientEntity_Actor const* pxActor = ZT_ClientEntity_Actor::GetList().FindEntity(uOwnerGuid, true);
    if (pxActor)
        rxPosition = pxActor->GetCurrentPosition();
    return pxActor != nullptr;
}

void ZT_ItemInstance_Sound_Neighbours::PlayDialogue(unsigned int uOwnerGuid, unsigned int uLine) const
{
    ZT_ServerEntity_Actor* const pxActor = ZT_ServerEntity_Actor::GetList().FindEntity(uOwnerGuid, true);
    if (pxActor && uLine)
        pxActor->PlayDialogue(uLine, true);
}

void ZT_ItemInstance_Sound_Neighbours::RegisterSound(unsigned int uOwnerGuid, Tolva_Vector_3 const& rxPosition,
                                                     unsigned int uKind, float fRadius) const
{
    // The item's figure is the sound's strength (its reach in hearing's
    // range test); the registry's own radius is 0.
    Kovo_Project_System::RegisterSound(uOwnerGuid, rxPosition, uKind, 0.0f, fRadius);
}

void ZT_ItemInstance_Sound_Neighbours::PlayEvent(unsigned int uEvent, Tolva_Vector_3 const& rxPosition,
                                                 unsigned int uOwnerGuid) const
{
    Tolva_Sound_Event_System::PlayEvent(Tolva_Sound_Event_Storage::FindEvent(uEvent), nullptr, &rxPosition, 1.0f, uOwnerGuid,
                                        1.0f);
}

void ZT_ItemInstance_Sound_Neighbours::ReportItemUsed(unsigned int uItemType) const { ZT_ReportItemUsed(uItemType); }

void ZT_ReportItemUsed(unsigned int uItemType)
{
    // Looked up before the report, so that a hash with no blueprint behind it is not sent as a
    // name. The lambda below captures this flag and uItemType by reference, so it is valid only
    // while this function runs.
    bool const bNamed = Tolva_Blueprint_System::GetBlueprintByHashID(ZT_ItemTypeStore::kuItemBlueprintType, uItemType) != nullptr;
    Tolva_Recon::Report(ZT_Recon_Event::xITEM_USED, ZT_ItemInstance_Use_ProcessLocal::kuReconCategoryGame,
                        [&](Tolva_Recon_Report& rxReport) {
                            if (bNamed)
                                rxReport.AddStaticString(ZT_Recon_Param::xITEM_NAME, uItemType);
                            else
                                rxReport.AddStaticString(ZT_Recon_Param::xITEM_NAME, Tolva_Recon_Value::xUNKNOWN);
                        });
}

void ZT_ItemInstance_Sound::SetNeighbours(ZT_ItemInstance_Sound_Neighbours const* pxNeighbours)
{
    using namespace ZT_ItemInstance_Use_ProcessLocal;
    s_pxSoundNeighbours = pxNeighbours ? pxNeighbours : &s_xDefaultSound;
}

// An instance takes one of two paths. A firearm sound plays its event on the client and ends
// there; any other sound works on the server, where it may alert the AI and is reported. The wrong
// side for either path returns true with nothing done.
bool ZT_ItemInstance_Sound::DoProcess()
{
    ZT_ItemInstance_Sound_Neighbours const& rxWorld = *ZT_ItemInstance_Use_ProcessLocal::s_pxSoundNeighbours;
    ZT_ActiveItem* pxItem = GetItem();
    if (!pxItem)
        return true;
    bool const bServer = pxItem->IsServer();
    Tolva_Vector_3 xAt;
    if (m_xData.m_ucFirearmSound)
    {
        // A firearm's sound is heard on the clients only.
        if (!bServer && m_xData.m_uSoundEvent && rxWorld.OwnerPosition(GetOwnerGuid(), false, xAt))
            rxWorld.PlayEvent(m_xData.m_uSoundEvent, xAt, GetOwnerGuid());
        return true;
    }
    auto const* pxSoundable =
        ZT_ItemInstance_Use_ProcessLocal::UsableOf<ZT_ActiveType_Soundable>(pxItem, ZT_ITEMCOMPONENT_SOUNDABLE);
    // OwnerPosition comes last because it fills xAt, which the registration below reads. An owner
    // without a live server actor therefore gives no alert, no dialogue and no report.
    if (!bServer || !pxSoundable || !rxWorld.OwnerPosition(GetOwnerGuid(), true, xAt))
        return true;
    if (pxSoundable->m_bAlertsAI)
    {
        // The 1.0f is handed on by the default RegisterSound as the strength, not as the
        // registry's radius.
        rxWorld.RegisterSound(GetOwnerGuid(), xAt, kuAlertSoundKind, 1.0f);
        rxWorld.PlayDialogue(GetOwnerGuid(), pxSoundable->m_uDialogueLine);
    }
    // Outside the alert block, so an item that does not alert is reported too. CurrentActiveType
    // needs no null test here, since pxSoundable was read from it.
    rxWorld.ReportItemUsed(pxItem->CurrentActiveType()->GetTypeID());
    return true;
}
