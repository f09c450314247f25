/*
 * Implements the clothing entry of an inventory and its percept, which hangs the type's model and
 * upgrades on the client owner's attachment manager. An item builds its percept through a
 * replaceable factory, and only when the inventory is not the server's. The percept is first given
 * its type and attaches nothing until PostCreateInitialise, reached through the item's
 * Initialise(bool). All its attachments join one group, which its destructor destroys. The
 * ammunition entry's constructor is here as well.
 */
#include "Project/Tamber4/Game/Independent/Equipment/Inventory/ZT_ClothingItem.h"

#include "Project/Tamber4/Game/Independent/Equipment/Inventory/ZT_AmmoItem.h"
#include "Project/Tamber4/Game/Independent/Equipment/Inventory/ZT_Inventory.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemType.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_ClientEntity_PhysicalObject.h"
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObject_AttachmentManager.h"

namespace ZT_ClothingItem_Local
{
ZT_ClothingItem_Neighbours const s_xDefault;
// Not owning and never null; an object set through SetNeighbours must outlive its use here. A
// change affects only items constructed afterwards.
ZT_ClothingItem_Neighbours const* s_pxNeighbours = &s_xDefault;
} // namespace ZT_ClothingItem_Local

// A null type is accepted and gives the entry type ID 0.
ZT_AmmoItem::ZT_AmmoItem(ZT_Inventory& rxInventory, ZT_AmmoType const* pxType, unsigned int uQuantity)
    : ZT_Inventory_Item(rxInventory, pxType ? pxType->GetTypeID() : 0u, pxType, uQuantity)
{
}

// Keeps a reference to the item and a plain pointer to the owner's attachment manager, so both
// must outlive the percept. Without a client owner the manager is null and PostCreateInitialise
// returns false.
ZT_ClothingPercept::ZT_ClothingPercept(ZT_ClothingItem& rxItem) : m_rxItem(rxItem)
{
    ZT_ClientEntity_PhysicalObject* pxOwner = rxItem.GetInventory().GetClientOwner();
    m_pxAttachments = pxOwner ? pxOwner->GetAttachmentManager() : nullptr;
}

ZT_ClothingPercept::~ZT_ClothingPercept()
{
    // m_uAttachment is both the base attachment's ID and the group's, so this one call removes the
    // base and its upgrades. 0 means that nothing was attached.
    if (m_pxAttachments && m_uAttachment)
        m_pxAttachments->DestroyAttachmentsInGroup(m_uAttachment);
}

bool ZT_ClothingPercept::Initialise(ZT_ClothingType const* pxType)
{
    // A null type is refused before anything changes, so an earlier type stays in place.
    if (!pxType)
        return false;
    m_uBaseTypeID = pxType->GetTypeID();
    m_pxType = pxType;
    return true;
}

bool ZT_ClothingPercept::PostCreateInitialise()
{
    Tolva_Blueprint const* pxBP = m_pxType ? m_pxType->GetBlueprint() : nullptr;
    if (!pxBP || !m_pxAttachments)
        return false;
    // Type ID 0 is not a failure: the percept simply has nothing to show. The same goes for a base
    // attachment that could not be added, below.
    if (!m_uBaseTypeID)
        return true;
    unsigned int const uMarker = m_pxType->GetMarkerPoint();
    // A type without a marker point is still attached, at the fallback marker, and then hidden, so
    // its upgrades have a base to hang on.
    m_uAttachment = m_pxAttachments->AddAttachment(pxBP, m_uBaseTypeID, uMarker ? uMarker : kuFallbackMarker, 0);
    if (!m_uAttachment)
        return true;
    if (!uMarker)
        m_pxAttachments->HideAttachment(m_uAttachment);
    // The base joins the group named after itself; otherwise destroying the group would not cover
    // it.
    m_pxAttachments->AddAttachmentToGroup(m_uAttachment, m_uAttachment);
    m_pxAttachments->ChangeAttachmentState(m_uAttachment, kuStateOn, 0);
    for (unsigned int u = 0; u < m_pxType->GetUpgradeCount(); ++u)
    {
        ZT_ItemType const* pxUpgrade = m_pxType->GetUpgrade(u).GetItemType();
        Tolva_Blueprint const* pxUpgradeBP = pxUpgrade ? pxUpgrade->GetBlueprint() : nullptr;
        // The upgrade is added with the base's ID as its last argument, where the base itself
        // passed 0. An upgrade without a type, blueprint or attachment is skipped and the others
        // still go on.
        unsigned int const uID = pxUpgradeBP ? m_pxAttachments->AddAttachment(pxUpgradeBP, pxUpgrade->GetTypeID(), 0, m_uAttachment) : 0u;
        if (!uID)
            continue;
        m_pxAttachments->AddAttachmentToGroup(uID, m_uAttachment);
        // Only upgrades with an animation layer are switched on here; the others keep the state
        // they were added with.
        if (unsigned int const uLayer = pxUpgrade->GetAnimationLayer())
        {
            m_pxAttachments->ChangeAttachmentState(uID, kuStateOn, 0);
            m_pxAttachments->CreateAnimationLayerHandler(uID, uLayer);
        }
    }
    return true;
}

unsigned int ZT_ClothingPercept::GetOwnerGUID() const { return m_rxItem.GetInventory().GetOwnerGuid(); }

unsigned int ZT_ClothingPercept::GetCurrentMarker() const { return m_pxType ? m_pxType->GetMarkerPoint() : 0u; }

bool ZT_ClothingPercept::GetMarkerLocationFromPhysicalObject(unsigned int uMarker, Tolva_Vector_3& rxPosition,
                                                             Tolva_Matrix_3x3& rxOrientation) const
{
    return m_rxItem.GetMarkerLocation(uMarker, rxPosition, rxOrientation);
}

std::unique_ptr<ZT_ClothingPercept> ZT_ClothingItem_Neighbours::CreatePercept(ZT_ClothingItem& rxItem) const
{
    return std::make_unique<ZT_ClothingPercept>(rxItem);
}

void ZT_ClothingItem::SetNeighbours(ZT_ClothingItem_Neighbours const* pxNeighbours)
{
    using namespace ZT_ClothingItem_Local;
    s_pxNeighbours = pxNeighbours ? pxNeighbours : &s_xDefault;
}

ZT_ClothingItem::ZT_ClothingItem(ZT_Inventory& rxInventory, ZT_ClothingType const* pxType, ZT_ClothingType const* pxPerceptType,
                                 unsigned int uQuantity)
    : ZT_Inventory_Item(rxInventory, pxType ? pxType->GetTypeID() : 0u, pxType, uQuantity)
{
    // Server inventories and items without a type get no percept, so the other methods must allow
    // for a null m_pxPercept.
    if (!pxType || rxInventory.HasFlag(ZT_Inventory::FLAG_SERVER))
        return;
    // The item is still under construction, but its base part is complete, so the percept's
    // constructor can already ask it for the inventory.
    m_pxPercept = ZT_ClothingItem_Local::s_pxNeighbours->CreatePercept(*this);
    if (m_pxPercept)
        m_pxPercept->Initialise(pxPerceptType ? pxPerceptType : pxType);
}

ZT_ClothingItem::~ZT_ClothingItem() = default;

bool ZT_ClothingItem::Initialise(ZT_ClothingType const* pxType, ZT_ClothingType const* pxPerceptType)
{
    // The item's own type changes first, even to null. Unlike in the constructor, pxPerceptType
    // has no fallback to pxType: with a percept present, null makes this return false.
    ChangeType(pxType);
    if (pxType && m_pxPercept)
        return m_pxPercept->Initialise(pxPerceptType);
    return true;
}

// The argument is ignored. An item without a percept, such as one in a server inventory, has
// nothing to attach and reports success.
bool ZT_ClothingItem::Initialise(bool) { return m_pxPercept ? m_pxPercept->PostCreateInitialise() : true; }

void ZT_ClothingItem::GetPosition(Tolva_Vector_3& rxOut) const
{
    ZT_ItemType const* pxType = GetItemType();
    Tolva_Matrix_3x3 xOrientation;
    // The marker's location is preferred; when it cannot be had, the base entry's position is used
    // instead.
    if (GetMarkerLocation(pxType ? pxType->GetMarkerPoint() : 0u, rxOut, xOrientation))
        return;
    ZT_Inventory_Item::GetPosition(rxOut);
}
