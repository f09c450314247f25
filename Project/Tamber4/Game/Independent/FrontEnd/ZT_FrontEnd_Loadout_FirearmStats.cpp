// The loadout page's statistics from an item type's firearm: damage,
// recoil, rate of fire, zoom, scope wobble, muzzle velocity, range,
// accuracy and magazine size, as the statistics bars compare them.
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ActiveType.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemTypeStore.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_Loadout.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_Loadout_Neighbours.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_ItemTypePopulationHelper.h"

#include <algorithm>
#include <cmath>

namespace ZT_FrontEnd_Loadout_FirearmStats_Local
{
namespace
{
using Firearm = ZT_ActiveType_Firearm;
// Values closer to zero than this count as zero before they are used as divisors.
constexpr float kfFirearmStatsEpsilon = 0.000001f;
constexpr unsigned int kuFirearmStatsRifleCategory = 2;

float FirearmDamage(Firearm const& rxFirearm)
{
    float fDamage = rxFirearm.Get(Firearm::F_DAMAGE_BASE);
    // Only the first ammunition type counts. A base of 30 with a modifier of 1.5 and 8 shots per
    // round gives 360; without ammunition the base stands alone.
    if (ZT_AmmoType const* const pxAmmo = rxFirearm.AmmoType(0))
        fDamage *= pxAmmo->GetModifier(ZT_AmmoType::MODIFIER_DAMAGE) * static_cast<float>(pxAmmo->m_uShotsPerRound);
    return fDamage;
}

// Only gathers the inputs; CalculateRecoil holds the formula. The values are passed by position,
// so the order inside each array matters.
float FirearmRecoil(Firearm const& rxFirearm, ZT_ActiveType const& rxType)
{
    float const afKick[4] = {rxFirearm.Get(Firearm::F_SWAY_A), rxFirearm.Get(Firearm::F_SWAY_B), rxFirearm.Get(Firearm::F_SWAY_C),
                             rxFirearm.Get(Firearm::F_SWAY_D)};
    float const afRecovery[2] = {rxFirearm.Get(Firearm::F_RECOIL_PAIR_A_LOW), rxFirearm.Get(Firearm::F_RECOIL_PAIR_A_HIGH)};
    float const afAimed[2] = {rxFirearm.Get(Firearm::F_KICK_PAIR_LOW), rxFirearm.Get(Firearm::F_KICK_PAIR_HIGH)};
    return ZT_FrontEnd_Loadout::CalculateRecoil(afKick, afRecovery, afAimed, rxType.GetCategory() == kuFirearmStatsRifleCategory);
}

// The view a scope narrows to: the vertical field of view over the
// narrowest zoom; an optic without one shows the page's zoom maximum.
float FirearmZoom(ZT_ActiveType const& rxType)
{
    ZT_ActiveType_Optical const* const pxOptical = rxType.GetOptical();
    if (!pxOptical)
        return 0.0f;
    float const fMaxZoom = pxOptical->GetZoomMax();
    // Guards the division below. The slot is capped at 2, so item slots read the third maximum;
    // index 3 is the zoom case of CalculateStatValue.
    if (std::fabs(fMaxZoom) < kfFirearmStatsEpsilon)
        return ZT_FrontEnd_Loadout::GetStatsConfiguration(3).afMax[std::min(ZT_FrontEnd_Loadout::GetWeaponSlotToEdit(), 2u)];
    // A field of view of 60 and a zoom of 4 give 15.
    return pxOptical->m_fVerticalFOV / fMaxZoom;
}

float FirearmScopeWobble(Firearm const& rxFirearm)
{
    // Offsets count from F_HANDLING_FIRST, so the enumerators up to offset 10 must stay
    // consecutive and in order.
    auto const H = [&rxFirearm](unsigned int uOffset) { return rxFirearm.Get(static_cast<Firearm::Float>(Firearm::F_HANDLING_FIRST + uOffset)); };
    // The sum is negated, so with positive inputs more wobble gives a lower value. If offsets 0,
    // 2, 4, 5, 6 and 8 are 1, offsets 7 and 9 are 0.01 and offset 10 is 0.5, the four parts are 2
    // each and the result is -4.
    return -((H(6) + 100.0f * H(7)) + (H(8) + 100.0f * H(9)) + H(0) * (H(4) + 1.0f) + H(2) * (H(5) + 1.0f)) * H(10);
}

// The reciprocal makes a tighter spread score higher. Base 1, boost 0.5 and limits 1 and 3 give a
// spread of 2 and a result of 0.5; a spread of zero or less gives 0.
float FirearmAccuracy(Firearm const& rxFirearm)
{
    float const fSpread = rxFirearm.Get(Firearm::F_SPREAD_BASE) +
                          rxFirearm.Get(Firearm::F_SPREAD_SHOT_BOOST) * (rxFirearm.Get(Firearm::F_SPREAD_MAX) - rxFirearm.Get(Firearm::F_SPREAD_MIN));
    return fSpread > 0.0f && std::fabs(fSpread) >= kfFirearmStatsEpsilon ? 1.0f / fSpread : 0.0f;
}
} // namespace
} // namespace ZT_FrontEnd_Loadout_FirearmStats_Local

// A null type, a type without a firearm and an unknown statistic all return 0, so callers cannot
// tell them from a real 0.
float ZT_FrontEnd_Loadout::CalculateStatValue(unsigned int uType, ZT_ActiveType const* pxType)
{
    using namespace ZT_FrontEnd_Loadout_FirearmStats_Local;
    Firearm const* const pxFirearm = pxType ? pxType->GetFirearm() : nullptr;
    if (!pxFirearm)
        return 0.0f;
    switch (uType)
    {
    case 0: return FirearmDamage(*pxFirearm);
    case 1: return FirearmRecoil(*pxFirearm, *pxType);
    case 2: return pxFirearm->Get(Firearm::F_RATE_OF_FIRE);
    case 3: return FirearmZoom(*pxType);
    case 4: return FirearmScopeWobble(*pxFirearm);
    case 5: return pxFirearm->Get(Firearm::F_MUZZLE_VELOCITY);
    case 6: return pxFirearm->Get(Firearm::F_RANGE_MAX);
    case 7: return FirearmAccuracy(*pxFirearm);
    case kuStatsTypeMagazine: return static_cast<float>(pxFirearm->m_uMagazineSize);
    default: return 0.0f;
    }
}

float ZT_FrontEnd_Loadout_Neighbours::CalculateStatValue(unsigned int uItem, unsigned int uType) const
{
    return ZT_FrontEnd_Loadout::CalculateStatValue(uType, GetActiveItemType(uItem));
}

// Returns null for item 0 or while there is no store, which CalculateStatValue then turns into 0.
ZT_ActiveType const* ZT_FrontEnd_Loadout_Neighbours::GetActiveItemType(unsigned int uItem) const
{
    ZT_ItemTypeStore const* const pxStore = ZT_ItemTypeStore::Instance();
    return pxStore && uItem ? pxStore->GetActiveType(uItem) : nullptr;
}

bool ZT_FrontEnd_Loadout_Neighbours::DoesItemHaveUpgradeEquipped(unsigned int uItem, unsigned int uUpgrade) const
{
    ZT_ItemTypeStore const* const pxStore = ZT_ItemTypeStore::Instance();
    // The store takes a signed upgrade, so values above the largest int are refused before the
    // cast could make them negative.
    return pxStore && uItem && uUpgrade <= 0x7FFFFFFFu && pxStore->DoesItemHaveUpgradeEquipped(uItem, static_cast<int>(uUpgrade));
}

// Has the same guards as GetActiveItemType, but asks the store through GetType.
ZT_ItemType const* ZT_FrontEnd_Loadout_Neighbours::GetAnyItemType(unsigned int uItem) const
{
    ZT_ItemTypeStore const* const pxStore = ZT_ItemTypeStore::Instance();
    return pxStore && uItem ? pxStore->GetType(uItem) : nullptr;
}

bool ZT_FrontEnd_Loadout_Neighbours::ShowItemMediumImage(unsigned int uItem) { return ZT_HUD_ItemTypePopulationHelper::PopulateMediumImage(uItem); }
bool ZT_FrontEnd_Loadout_Neighbours::ShowItemLargeImage(unsigned int uItem) { return ZT_HUD_ItemTypePopulationHelper::PopulateLargeImage(uItem); }
