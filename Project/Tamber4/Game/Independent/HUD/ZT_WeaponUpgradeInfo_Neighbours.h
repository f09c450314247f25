#pragma once
// ZT_WeaponUpgradeInfo_Neighbours: what the weapon-upgrade information and
// the item images ask of other systems. Installable; the default answers
// from the built systems (the item type store, the player profile's
// progress, the blueprints, the tiled textures, the menu icons) and, for
// the loadout screen that is not built yet, leaves an upgrade's progress
// as it was given (0 of 1). Tests install a recording fake.
//
//   ZT_WeaponUpgradeInfo_Neighbours::Set(&xFake);   // until Set(nullptr)
//
// Threads: main thread.

class Tolva_Blueprint;
class ZT_ActiveType;
class ZT_ItemType;

class ZT_WeaponUpgradeInfo_Neighbours
{
public:
    virtual ~ZT_WeaponUpgradeInfo_Neighbours() = default;
    static ZT_WeaponUpgradeInfo_Neighbours& Get();
    // Null restores the default.
    static void Set(ZT_WeaponUpgradeInfo_Neighbours* pxNeighbours);

    // A progress figure: an integer unless the loadout screen made it a float.
    struct StatValue
    {
        bool bFloat = false;
        int iValue = 0;
        float fValue = 0.0f;
        float AsFloat() const { return bFloat ? fValue : static_cast<float>(iValue); }
    };

    virtual ZT_ItemType const* GetItemType(unsigned int uItemHash);
    virtual ZT_ActiveType const* GetActiveType(unsigned int uItemHash);
    // The profile's status word of an upgradeable item (0 when it has none).
    virtual unsigned int GetItemStatus(unsigned int uItemHash);
    virtual Tolva_Blueprint const* FindBlueprint(unsigned int uTypeHash, unsigned int uBlueprintHash);
    virtual unsigned int GetNumChildBlueprints(unsigned int uTypeHash, unsigned int uParentHash, bool bDirect);
    virtual Tolva_Blueprint const* GetChildBlueprint(unsigned int uTypeHash, unsigned int uParentHash, bool bDirect, unsigned int uIndex);
    // The loadout screen's progress towards an upgrade.
    virtual void CalculateWeaponUpgradeStatAndRequirement(Tolva_Blueprint const& rxUpgrade, StatValue& rxStat, StatValue& rxRequirement);
    // Give the image element running the command an icon or a tile; false
    // when there is none.
    virtual bool PopulateIconFromBlueprint(Tolva_Blueprint const& rxBlueprint, unsigned int uParameterHash);
    virtual bool PopulateTile(unsigned int uTileHash);
};
