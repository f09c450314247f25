/*
 * Turns an item hash into a menu image in three steps: find the item type, pick the tile hash its
 * presentation holds for the size key, and have the neighbours object populate that tile.
 */
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_ItemTypePopulationHelper.h"

#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemType.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_WeaponUpgradeInfo_Neighbours.h"

unsigned int ZT_HUD_ItemTypePopulationHelper::GetTiledTextureHash(ZT_ItemType const& rxType, unsigned int uSizeKey)
{
    // The item blueprint names each image by its size key; the largest is
    // kept as the type's text hash.
    ZT_ItemType::Presentation const& rxP = rxType.GetPresentation();
    switch (uSizeKey)
    {
    case kuLargest: return rxP.m_uTextHash;
    case kuLarge: return rxP.m_uImageLarge;
    case kuMedium: return rxP.m_uImageMedium;
    case kuSmall: return rxP.m_uImageSmall;
    default: return 0;
    }
}

bool ZT_HUD_ItemTypePopulationHelper::PopulateImage(unsigned int uItemHash, unsigned int uSizeKey)
{
    ZT_WeaponUpgradeInfo_Neighbours& rxN = ZT_WeaponUpgradeInfo_Neighbours::Get();
    ZT_ItemType const* const pxType = rxN.GetItemType(uItemHash);
    if (!pxType)
        return false;
    unsigned int const uTile = GetTiledTextureHash(*pxType, uSizeKey);
    // A hash of 0 comes from an unknown size key or an image field that is itself 0; both return
    // false without asking for a tile.
    return uTile != 0 && rxN.PopulateTile(uTile);
}
