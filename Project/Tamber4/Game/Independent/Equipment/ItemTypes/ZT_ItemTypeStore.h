#pragma once
// ZT_ItemTypeStore: the single owner of every item type. At start-up it
// builds one type for each published item blueprint and each combination of
// that item's weapon upgrades, links firearms to their ammunition groups and
// active items to their usage-mode groups, and takes the XOR of every type
// identifier as its contents checksum (players whose checksums differ do
// not play together).
//
//   ZT_ActiveType const* pxRifle = ZT_ItemTypeStore::Instance()->GetActiveType(uID);
//
// Build order by metatype: 7, 3, 2, 1, 4, then the ammunition groups, the
// usage-mode groups, then 5, 8, 9 (ammunition before the firearms naming it,
// groups before the randomised and substituted types). Of two variants with
// one identifier the first built keeps it.
//
// Upgrade slots are the direct children of the item's hash in blueprint
// type 0x1FB572F4 (at most 6, "UpgradeSlot" their index), their options the
// slots' own children (at most 6, "Upgrade" the upgrade item). Groups are
// blueprints of type 0x24182AED named after their item, listing up to 9
// items (0xB2DAAA26 ammunition, 0xC2804CEE usage modes).
//
// Threads: InitialiseStatic on the common-initialisation thread,
// ShutdownStatic on the main thread at shut-down; lookups from any thread
// in between, without a lock.
#include "Project/Tamber4/Game/Independent/Equipment/ZT_Loadout.h"

#include <memory>

class ZT_ItemType;
class ZT_ItemTypeGroup;
class ZT_ActiveType;
class ZT_AmmoType;
class ZT_ClothingType;
class ZT_RandomisedType;
class ZT_SubstitutedType;
class ZT_PlayerProfile_PlayerProgress;
enum ZT_EITEMCATEGORY : unsigned int;
enum ZT_EITEMMETATYPE : unsigned int;

class ZT_ItemTypeStore
{
public:
    static constexpr unsigned int kuItemBlueprintType = 0x818AD146u;    // "ItemTypes"
    static constexpr unsigned int kuUpgradeSlotBlueprintType = 0x1FB572F4u;
    static constexpr unsigned int kuGroupBlueprintType = 0x24182AEDu;
    static constexpr unsigned int kuPublishedHash = 0x66AD0BDCu;        // "Inventory.Published"
    static constexpr unsigned int kuUpgradeSlotHash = 0x921C161Au;      // "UpgradeSlot"
    static constexpr unsigned int kuUpgradeHash = 0xF2389A1Cu;          // "Upgrade"
    static constexpr unsigned int kuUpgradeShownHash = 0x3B4431DAu;
    static constexpr unsigned int kuAmmoGroupListHash = 0xB2DAAA26u;
    static constexpr unsigned int kuUsageGroupListHash = 0xC2804CEEu;
    static constexpr unsigned int kuMaxUpgradeSlots = 6;
    static constexpr unsigned int kuMaxUpgradeOptions = 6;
    static constexpr unsigned int kuNumCategories = 29;
    static constexpr unsigned int kuNumSlots = 7;
    static constexpr unsigned int kauCategoryDefaults[kuNumCategories] = {
        0xC15510B7u, 0x9656E430u, 0xD531DF0Du, 0x532EFD74u, 0xD0D2C9A9u, 0x1176AB74u, 0xC657DED4u, 0xE1D7579Bu,
        0xC15510B7u, 0x91C23851u, 0x9FA4C8BEu, 0x5A18FDF8u, 0xC15510B7u, 0x0687B346u, 0x5606AA15u, 0xC7E71F2Bu,
        0x067A6DAEu, 0xEBE5CAAAu, 0xBFBE958Au, 0xC15510B7u, 0xC15510B7u, 0xC15510B7u, 0xC15510B7u, 0xC15510B7u,
        0xC15510B7u, 0x7398D996u, 0x60D4E6B2u, 0x60D4E6B2u, 0x3FAEA732u};
    static constexpr unsigned int kauSlotDefaults[kuNumSlots] = {0xD531DF0Du, 0x062D9033u, 0xD0D2C9A9u, 0xDA016877u,
                                                                 0x9656E430u, 0x60D4E6B2u, 0x067A6DAEu};

    ZT_ItemTypeStore();
    ~ZT_ItemTypeStore();
    ZT_ItemTypeStore(ZT_ItemTypeStore const&) = delete;
    ZT_ItemTypeStore& operator=(ZT_ItemTypeStore const&) = delete;

    // Creates and builds the store once, keeps its checksum and prints
    // its count and checksum.
    static void InitialiseStatic();
    static void ShutdownStatic();
    static void ReInitialiseStatic();
    static ZT_ItemTypeStore* Instance();
    static unsigned int GetContentsChecksum();
    // The type of that identifier in the store; null without a store or type.
    static ZT_ItemType const* GetItemType(unsigned int uTypeID);
    // Gives the player progress table an entry for every published item
    // blueprint (the item itself, not its upgrade variants), in the order of
    // the blueprint type; entries already there keep their status. So a new
    // profile knows the game's items (ZT_ItemTypeStore_Progress.cpp).
    static void AddPublishedItemsToProgress(ZT_PlayerProfile_PlayerProgress& rxProgress);

    void Initialise();
    void Shutdown();
    unsigned int CalculateChecksum() const;
    unsigned int GetCount() const;

    ZT_ItemType const* GetType(unsigned int uTypeID) const;
    ZT_ActiveType const* GetActiveType(unsigned int uTypeID) const;
    ZT_AmmoType const* GetAmmoType(unsigned int uTypeID) const;
    ZT_ClothingType const* GetClothingType(unsigned int uTypeID) const;
    ZT_RandomisedType const* GetRandomisedType(unsigned int uTypeID) const;
    ZT_SubstitutedType const* GetSubstitutedType(unsigned int uTypeID) const;
    ZT_ItemType const* GetDefaultItemType(ZT_EITEMCATEGORY eCategory) const;
    ZT_ItemType const* GetDefaultItemType(ZT_EINVENTORYSLOT eSlot) const;
    ZT_ItemTypeGroup const* GetItemTypeGroup(unsigned int uHash, bool bAmmoGroup) const;
    bool DoesItemHaveUpgradeEquipped(unsigned int uTypeID, int iUpgradeSlot) const;

    // Constructors of each kind: the type under uTypeID with its
    // components, or null (and nothing kept) when the identifier is taken.
    ZT_ActiveType* ConstructActiveType(unsigned int uBaseID, unsigned int uTypeID, unsigned int uComponents);
    ZT_AmmoType* ConstructAmmoType(unsigned int uTypeID, unsigned int uComponents);
    ZT_ClothingType* ConstructClothingType(unsigned int uTypeID, unsigned int uComponents);
    ZT_ItemType* ConstructItemType(unsigned int uTypeID, unsigned int uComponents, ZT_EITEMMETATYPE eMetaType);
    ZT_RandomisedType* ConstructRandomisedType(unsigned int uTypeID, unsigned int uComponents);
    ZT_SubstitutedType* ConstructSubstitutedType(unsigned int uTypeID, unsigned int uComponents);
    // An empty group under uHash (ammunition) or its complement (usage
    // modes); null when the key is taken.
    ZT_ItemTypeGroup* ConstructItemTypeGroup(unsigned int uHash, bool bAmmoGroup);

private:
    struct Tables;
    struct Catalogue;
    template <class T>
    T* Insert(unsigned int uTypeID, std::unique_ptr<T> pxType);
    void BuildMetaType(Catalogue& rxCatalogue, unsigned int uMetaType);
    void BuildGroups(Catalogue const& rxCatalogue, unsigned int uListHash);
    void BuildAmmoGroup(Catalogue const& rxCatalogue, unsigned int uItem, unsigned int uCount, unsigned int const* puHashes);
    void BuildUsageGroups(Catalogue const& rxCatalogue, unsigned int uItem, unsigned int uCount, unsigned int const* puHashes);
    ZT_ItemType* ConstructOfMetaType(unsigned int uMetaType, unsigned int uBaseID, unsigned int uTypeID, unsigned int uComponents);

    std::unique_ptr<Tables> m_pxTables;
};
