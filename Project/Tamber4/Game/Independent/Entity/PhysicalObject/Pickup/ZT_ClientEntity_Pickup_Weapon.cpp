// A weapon pickup's parts: its firearm's magazine hangs on it while the
// weapon holds rounds, its second part always; both through the pickup's
// attachment manager, each at its own item type's marker.
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Pickup/ZT_ClientEntity_Pickup.h"

#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Pickup/ZT_ServerEntity_Pickup.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ActiveType.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemType.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemTypeStore.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObject_AttachmentManager.h"

namespace ZT_ClientEntity_Pickup_WeaponLocal
{
namespace
{
// The firearm's attachment slots: the magazine, then the second part.
constexpr unsigned int kuMagazine = 0, kuSecondPart = 1;

// The part's model: its item type's blueprint, else an item blueprint of that id.
Tolva_Blueprint const* PartModel(ZT_ActiveType_Firearm const& rxFirearm, unsigned int uSlot)
{
    // A slot carries both a resolved item type and a raw ID. The item type wins when it is set,
    // and the ID alone still finds a model when it is null.
    if (ZT_ItemType const* const pxPart = rxFirearm.m_apxAttachments[uSlot])
        return pxPart->GetBlueprint();
    return Tolva_Blueprint_System::GetBlueprintByHashID(ZT_ItemTypeStore::kuItemBlueprintType, rxFirearm.m_auAttachmentIDs[uSlot]);
}

// Hangs one slot's part under its attachment ID, which is also the key RefreshMagazine later
// destroys it by.
void AddPart(Tolva_PhysicalObject_AttachmentManager& rxManager, ZT_ActiveType_Firearm const& rxFirearm, unsigned int uSlot)
{
    unsigned int const uID = rxFirearm.m_auAttachmentIDs[uSlot];
    // ID 0 marks an empty slot. The existence test makes repeated calls harmless: a quantity going
    // from 30 to 29 comes back here and adds no second magazine.
    if (!uID || rxManager.DoesAttachmentExist(uID))
        return;
    ZT_ItemType const* const pxPart = rxFirearm.m_apxAttachments[uSlot];
    // Without an item type there is no marker to ask for, so 0 is passed while PartModel still
    // supplies a model from the ID.
    rxManager.AddAttachment(PartModel(rxFirearm, uSlot), uID, pxPart ? pxPart->GetMarkerPoint() : 0u, 0);
}
} // namespace
} // namespace ZT_ClientEntity_Pickup_WeaponLocal

ZT_ActiveType_Firearm const* ZT_ClientEntity_Pickup::GetWeaponFirearm() const
{
    Tolva_Blueprint const* const pxBlueprint = GetBlueprint();
    ZT_ItemTypeStore const* const pxStore = ZT_ItemTypeStore::Instance();
    // The blueprint is dereferenced below to work out the variant hash, so both it and the store
    // must exist before the lookup.
    if (m_uKind != KIND_WEAPON || !pxBlueprint || !pxStore)
        return nullptr;
    ZT_ActiveType const* const pxType = pxStore->GetActiveType(ZT_ServerEntity_Pickup::WeaponVariantHash(*pxBlueprint));
    return pxType ? pxType->GetFirearm() : nullptr;
}

// Only a pickup that resolves to a firearm gets an attachment manager here. RefreshMagazine merely
// fetches an existing one, so the parts must be hung before quantity changes can show.
void ZT_ClientEntity_Pickup::AttachWeaponParts()
{
    using namespace ZT_ClientEntity_Pickup_WeaponLocal;
    ZT_ActiveType_Firearm const* const pxFirearm = GetWeaponFirearm();
    Tolva_PhysicalObject_AttachmentManager* const pxManager = pxFirearm ? CreateAttachmentManager() : nullptr;
    if (!pxManager)
        return;
    if (m_uQuantity != 0)
        AddPart(*pxManager, *pxFirearm, kuMagazine);
    AddPart(*pxManager, *pxFirearm, kuSecondPart);
}

// Reads m_uQuantity, so the new value must be stored before the call. Going 0 to 5 adds the
// magazine, 5 to 3 changes nothing, and 3 to 0 destroys it. The second part is left alone.
void ZT_ClientEntity_Pickup::RefreshMagazine()
{
    using namespace ZT_ClientEntity_Pickup_WeaponLocal;
    ZT_ActiveType_Firearm const* const pxFirearm = GetWeaponFirearm();
    Tolva_PhysicalObject_AttachmentManager* const pxManager = GetAttachmentManager();
    // The ID test keeps a firearm without a magazine from querying or destroying attachment 0.
    if (!pxFirearm || !pxManager || !pxFirearm->m_auAttachmentIDs[kuMagazine])
        return;
    if (m_uQuantity != 0)
        AddPart(*pxManager, *pxFirearm, kuMagazine);
    else if (pxManager->DoesAttachmentExist(pxFirearm->m_auAttachmentIDs[kuMagazine]))
        pxManager->DestroyAttachment(pxFirearm->m_auAttachmentIDs[kuMagazine]);
}
