#pragma once
// ZT_Actor_WeaponUpgradeInfoHandler: which upgrade sits in each of the four
// upgrade slots of the local player's rifle, secondary weapon and pistol,
// published to the HUD pages through the "ZT.WeaponUpgradeInfo." commands.
// The radial menu picks the weapon being looked at (SetCurrentWeaponSlot).
//
//   ZT_Actor_WeaponUpgradeInfoHandler xInfo;   // becomes the live handler
//   xInfo.BuildWeaponUpgradeInfo(rxInventory);
//   xInfo.SetCurrentWeaponSlot(3);             // the secondary weapon
//
// An upgrade list holds four blueprint hashes once built (0: no upgrade in
// that slot). The live handler is the one constructed last; only its own
// destructor clears it.
//
// Threads: main thread.
#include "Tolva/Independent/Collections/Tolva_Collection_Vector.h"

class ZT_ActiveType;
class ZT_Inventory_Interface;

class ZT_Actor_WeaponUpgradeInfoHandler
{
public:
    static constexpr unsigned int kuNumWeapons = 3;
    static constexpr unsigned int kuNumUpgradeSlots = 4;

    ZT_Actor_WeaponUpgradeInfoHandler();
    ~ZT_Actor_WeaponUpgradeInfoHandler();
    ZT_Actor_WeaponUpgradeInfoHandler(ZT_Actor_WeaponUpgradeInfoHandler const&) = delete;
    ZT_Actor_WeaponUpgradeInfoHandler& operator=(ZT_Actor_WeaponUpgradeInfoHandler const&) = delete;

    static ZT_Actor_WeaponUpgradeInfoHandler* GetLive() { return s_pxWeaponUpgradeInfoHandler; }

    // All three weapons from the inventory's slots 0 to 2; the rifle becomes current.
    void BuildWeaponUpgradeInfo(ZT_Inventory_Interface const& rxInventory);
    // The one weapon of that item type (by the type's inventory slot).
    void UpdateWeaponUpgradeInfo(unsigned int uItemHash);
    // The usable upgrade of each upgrade slot 0 to 3 below the item's
    // blueprint into rxList[slot]; a later candidate of a slot wins.
    static void FillUpgradeVector(unsigned int uItemHash, Tolva_Collection_Vector<unsigned int>& rxList);
    // Radial slot 0: the rifle, 3: the secondary weapon, 9: the pistol; others keep the current weapon.
    void SetCurrentWeaponSlot(unsigned int uRadialSlot);

    unsigned int GetCurrentWeapon() const { return m_uCurrentWeapon; }
    Tolva_Collection_Vector<unsigned int> const& GetCurrentUpgradeVector() const { return m_axUpgrades[m_uCurrentWeapon]; }
    ZT_ActiveType const* GetCurrentActiveType() const { return m_apxActiveTypes[m_uCurrentWeapon]; }

    // "ZT.WeaponUpgradeInfo." commands.
    static void AddConsoleCmds();

    // The commands' work, for the HUD's own commands and the tests; each
    // prints to the running command's output.
    static bool PopulateUpgradeIcon(unsigned int uIndex);
    static bool PopulateUpgradeName(unsigned int uIndex);
    static bool PopulateUpgradeRequirement(unsigned int uIndex);
    static bool PopulateUpgradeUnlockStatus(unsigned int uIndex);
    static bool PopulateUpgradeStat(unsigned int uIndex);
    static bool PopulateUpgradeParametric(unsigned int uIndex);
    static bool PopulateWeaponUpgradeStatus(unsigned int uIndex);
    static bool WeaponUpgradeVisibility();

private:
    void ResetWeapon(unsigned int uWeapon);
    // The current list's entry uIndex of the live handler; 0 when none.
    static unsigned int GetEntry(unsigned int uIndex);
    static bool PopulateUpgradeText(unsigned int uIndex, unsigned int uStringParameter);

    unsigned int m_uCurrentWeapon = 0;
    Tolva_Collection_Vector<unsigned int> m_axUpgrades[kuNumWeapons];
    ZT_ActiveType const* m_apxActiveTypes[kuNumWeapons] = {};

    static inline ZT_Actor_WeaponUpgradeInfoHandler* s_pxWeaponUpgradeInfoHandler = nullptr;
};
