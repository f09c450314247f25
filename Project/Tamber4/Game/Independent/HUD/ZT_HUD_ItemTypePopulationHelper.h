#pragma once
// ZT_HUD_ItemTypePopulationHelper: fills the menu image element running the
// command with one of an item type's four images, smallest to largest, by
// size key.
//
//   ZT_HUD_ItemTypePopulationHelper::PopulateMediumImage(uItemHash);
//
// False, and the element left as it was, without the type, for an unknown
// size key or when the tile is not loaded.
//
// Threads: main thread.

class ZT_ItemType;

class ZT_HUD_ItemTypePopulationHelper
{
public:
    static constexpr unsigned int kuLargest = 0x4ECDD837u;
    static constexpr unsigned int kuLarge = 0xD6424756u;
    static constexpr unsigned int kuMedium = 0xF3ED86BAu;
    static constexpr unsigned int kuSmall = 0xD6AA2122u;

    static bool PopulateSmallImage(unsigned int uItemHash) { return PopulateImage(uItemHash, kuSmall); }
    static bool PopulateMediumImage(unsigned int uItemHash) { return PopulateImage(uItemHash, kuMedium); }
    static bool PopulateLargeImage(unsigned int uItemHash) { return PopulateImage(uItemHash, kuLarge); }
    static bool PopulateLargestImage(unsigned int uItemHash) { return PopulateImage(uItemHash, kuLargest); }
    static bool PopulateImage(unsigned int uItemHash, unsigned int uSizeKey);
    // The tile hash for the key; 0 for any other key.
    static unsigned int GetTiledTextureHash(ZT_ItemType const& rxType, unsigned int uSizeKey);
};
