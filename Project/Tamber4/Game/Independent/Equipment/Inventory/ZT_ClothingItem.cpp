#include "Project/Tamber4/Game/Independent/Equipment/Inventory/ZT_ClothingItem.h"

#include "Project/Tamber4/Game/Independent/Equipment/Inventory/ZT_AmmoItem.h"
#include "Project/Tamber4/Game/Independent/Equipment/Inventory/ZT_Inventory.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemType.h"
#include "Tolva/Independent/Core/Tolva_Matrix.h"

namespace ZT_ClothingItem_Local
{
ZT_ClothingItem_Neighbours const s_xDefault;
ZT_ClothingItem_Neighbours const* s_pxNeighbours = &s_xDefault;
} // namespace ZT_ClothingItem_Local

ZT_AmmoItem::ZT_AmmoItem(ZT_Inventory& rxInventory, ZT_AmmoType const* pxType, unsigned int uQuantity)
    : ZT_Inventory_Item(rxInventory, pxType ? pxType->GetTypeID() : 0u, pxType, uQuantity)
{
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
    if (!pxType || rxInventory.HasFlag(ZT_Inventory::FLAG_SERVER))
        return;
    m_pxPercept = ZT_ClothingItem_Local::s_pxNeighbours->CreatePercept(*this);
    if (m_pxPercept)
        m_pxPercept->Initialise(pxPerceptType ? pxPerceptType : pxType);
}

ZT_ClothingItem::~ZT_ClothingItem() = default;

bool ZT_ClothingItem::Initialise(ZT_ClothingType const* pxType, ZT_ClothingType const* pxPerceptType)
{
    ChangeType(pxType);
    if (pxType && m_pxPercept)
        return m_pxPercept->Initialise(pxPerceptType);
    return true;
}

bool ZT_ClothingItem::Initialise(bool) { return m_pxPercept ? m_pxPercept->PostCreateInitialise() : true; }

void ZT_ClothingItem::GetPosition(Tolva_Vector_3& rxOut) const
{
    ZT_ItemType const* pxType = GetItemType();
    Tolva_Matrix_3x3 xOrientation;
    if (GetMarkerLocation(pxType ? pxType->GetMarkerPoint() : 0u, rxOut, xOrientation))
        return;
    ZT_Inventory_Item::GetPosition(rxOut);
}
