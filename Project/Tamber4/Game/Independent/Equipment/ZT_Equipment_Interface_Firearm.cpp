// The equipment facade's firearm queries and commands: each reads or drives
// the firearm part of a hand item, with the neutral answer without one.
#include "Project/Tamber4/Game/Independent/Equipment/ZT_Equipment_Interface.h"

#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ActiveType.h"
#include "Project/Tamber4/Game/Independent/Equipment/Items/ZT_ActiveItem_Firearm.h"
#include "Project/Tamber4/Game/Independent/Equipment/ZT_Equipment_System.h"
#include "Tolva/Independent/Core/Tolva_Quat.h"

namespace ZT_Equipment_Interface_FirearmLocal
{
namespace
{
// The loaded ammunition of an item's firearm part.
ZT_AmmoType const* AmmoOf(ZT_ActiveItem const* pxItem)
{
    // Each link is tested before the next is followed: item, firearm part, firearm type. The last
    // line uses pxFirearm unguarded because a non-null pxType can only have come from a non-null
    // pxFirearm.
    ZT_ActiveItem_Firearm const* pxFirearm = pxItem ? pxItem->GetFirearm() : nullptr;
    ZT_ActiveType_Firearm const* pxType = pxFirearm ? pxFirearm->GetFirearmType() : nullptr;
    return pxType ? pxType->AmmoType(pxFirearm->CurrentAmmoTypeIndex()) : nullptr;
}

// Takes the same walk as AmmoOf but answers with an ID, so 0 covers no item, no firearm part and
// no firearm type alike.
unsigned int AmmoIDOf(ZT_ActiveItem const* pxItem)
{
    ZT_ActiveItem_Firearm const* pxFirearm = pxItem ? pxItem->GetFirearm() : nullptr;
    ZT_ActiveType_Firearm const* pxType = pxFirearm ? pxFirearm->GetFirearmType() : nullptr;
    return pxType ? pxType->AmmoTypeID(pxFirearm->CurrentAmmoTypeIndex()) : 0u;
}

// Takes a const item yet hands out a mutable firearm, so the const queries and the commands below
// can share it. The queries keep their result in a pointer to const.
ZT_ActiveItem_Firearm* FirearmOf(ZT_ActiveItem const* pxItem) { return pxItem ? pxItem->GetFirearm() : nullptr; }
} // namespace
} // namespace ZT_Equipment_Interface_FirearmLocal

unsigned int ZT_Equipment_Interface::CurrentAmmoTypeID() const { return ZT_Equipment_Interface_FirearmLocal::AmmoIDOf(Current()); }
ZT_AmmoType const* ZT_Equipment_Interface::CurrentAmmoType() const { return ZT_Equipment_Interface_FirearmLocal::AmmoOf(OnHand()); }
unsigned int ZT_Equipment_Interface::OnHandAmmoTypeID() const { return ZT_Equipment_Interface_FirearmLocal::AmmoIDOf(OnHand()); }

ZT_AmmoType const* ZT_Equipment_Interface::LastUsedWeaponAmmoType() const
{
    return ZT_Equipment_Interface_FirearmLocal::AmmoOf(LastUsedWeapon());
}

float ZT_Equipment_Interface::CurrentSpread() const
{
    // A 0 here means either no firearm in hand or a firearm whose spread is 0 at the moment;
    // callers can't tell the two apart from the result.
    ZT_ActiveItem_Firearm const* pxFirearm = ZT_Equipment_Interface_FirearmLocal::FirearmOf(Current());
    return pxFirearm ? pxFirearm->GetCurrentSpread() : 0.0f;
}

float ZT_Equipment_Interface::CurrentRange() const
{
    ZT_ActiveItem_Firearm const* pxFirearm = ZT_Equipment_Interface_FirearmLocal::FirearmOf(Current());
    ZT_ActiveType_Firearm const* pxType = pxFirearm ? pxFirearm->GetFirearmType() : nullptr;
    // The range is a property of the firearm's type, not of the single item, so a firearm without
    // a type also reads 0.
    return pxType ? pxType->Get(ZT_ActiveType_Firearm::F_RANGE_MAX) : 0.0f;
}

bool ZT_Equipment_Interface::HasCurrentFired() const
{
    ZT_ActiveItem_Firearm const* pxFirearm = ZT_Equipment_Interface_FirearmLocal::FirearmOf(Current());
    // Rests on the firearm's own shot count for its present state, so the answer falls back to
    // false whenever that count returns to 0.
    return pxFirearm && pxFirearm->GetShotsThisState() != 0;
}

void ZT_Equipment_Interface::SetCurrentItemSpreadEnabled(bool bEnabled)
{
    // The spread setters go through the system rather than through Current(), so they test for the
    // system instead of for a firearm. Without a system the request is dropped, not stored for
    // later.
    if (m_pxSystem)
        m_pxSystem->SetSpreadEnabledForCurrentWeapon(bEnabled);
}

void ZT_Equipment_Interface::SetCurrentItemSpreadAIAccuracyBoost(float fBoost)
{
    if (m_pxSystem)
        m_pxSystem->SetSpreadAIAccuracyBoost(fBoost);
}

bool ZT_Equipment_Interface::ModelShot(ZT_Ballistics_NodeHandler* pxHandler, float fRangeOverride)
{
    ZT_ActiveItem_Firearm* pxFirearm = ZT_Equipment_Interface_FirearmLocal::FirearmOf(Current());
    // False has two sources: there is no firearm to model the shot, or the firearm's own ModelShot
    // returned false.
    return pxFirearm && pxFirearm->ModelShot(pxHandler, fRangeOverride);
}

void ZT_Equipment_Interface::UpdateWobbleAndRecoil(Tolva_Euler_3& rxView)
{
    // Called on the item itself and not on its firearm part, so items that are not firearms get
    // the call too. The caller's view goes in by reference, for the item to adjust in place.
    if (ZT_ActiveItem* pxItem = Current())
        pxItem->HandleWobbleAndRecoil(rxView);
}

void ZT_Equipment_Interface::ResetWobbleAndRecoil()
{
    if (ZT_ActiveItem_Firearm* pxFirearm = ZT_Equipment_Interface_FirearmLocal::FirearmOf(Current()))
    {
        // ResetScopeRecoil works on a view, but this method has none from its caller. A zeroed
        // local one is passed and then discarded, so no real view angles change through it.
        Tolva_Euler_3 xView(0.0f, 0.0f, 0.0f);
        pxFirearm->ResetScopeRecoil(xView, true);
    }
}

void ZT_Equipment_Interface::UpdateTurnSize(float fTurn)
{
    if (ZT_ActiveItem_Firearm* pxFirearm = ZT_Equipment_Interface_FirearmLocal::FirearmOf(Current()))
        pxFirearm->UpdateTurnSize(fTurn);
}

float ZT_Equipment_Interface::CurrentRecoilBounce() const
{
    ZT_ActiveItem_Firearm const* pxFirearm = ZT_Equipment_Interface_FirearmLocal::FirearmOf(Current());
    return pxFirearm ? pxFirearm->CurrentRecoilBounce() : 0.0f;
}

void ZT_Equipment_Interface::CancelBurst()
{
    if (ZT_ActiveItem_Firearm* pxFirearm = ZT_Equipment_Interface_FirearmLocal::FirearmOf(Current()))
        pxFirearm->CancelBurst();
}

// Loud needs every condition at once: a typed firearm that is firing, ammunition that is present
// and not silenced, a noise modifier above 0 and a gunshot loudness above 0. With a loudness of 40
// and a modifier of 0, for example, the answer is false.
bool ZT_Equipment_Interface::IsCurrentFiringLoudly() const
{
    ZT_ActiveItem const* pxItem = Current();
    ZT_ActiveItem_Firearm const* pxFirearm = ZT_Equipment_Interface_FirearmLocal::FirearmOf(pxItem);
    ZT_ActiveType_Firearm const* pxType = pxFirearm ? pxFirearm->GetFirearmType() : nullptr;
    // The type test comes first, so the firing state is asked for only when there is a typed
    // firearm.
    if (!pxType || !IsCurrentFiring(true))
        return false;
    ZT_AmmoType const* pxAmmo = pxType->AmmoType(pxFirearm->CurrentAmmoTypeIndex());
    if (!pxAmmo || pxAmmo->IsSilenced() || pxAmmo->GetModifier(ZT_AmmoType::MODIFIER_NOISE) <= 0.0f)
        return false;
    return pxType->Get(ZT_ActiveType_Firearm::F_GUNSHOT_LOUDNESS) > 0.0f;
}

// Not the opposite of IsCurrentFiringLoudly: it doesn't ask whether the weapon is firing, and both
// return false without a typed firearm. Code that needs "not loud" must not use this in its place.
bool ZT_Equipment_Interface::IsCurrentShotQuiet() const
{
    ZT_ActiveItem_Firearm const* pxFirearm = ZT_Equipment_Interface_FirearmLocal::FirearmOf(Current());
    ZT_ActiveType_Firearm const* pxType = pxFirearm ? pxFirearm->GetFirearmType() : nullptr;
    if (!pxType)
        return false;
    ZT_AmmoType const* pxAmmo = pxType->AmmoType(pxFirearm->CurrentAmmoTypeIndex());
    // Missing ammunition doesn't decide the answer here; the type's loudness then does. Silenced
    // ammunition is quiet at any loudness, while a loudness of 0 is quiet with any ammunition.
    return (pxAmmo && pxAmmo->IsSilenced()) || pxType->Get(ZT_ActiveType_Firearm::F_GUNSHOT_LOUDNESS) <= 0.0f;
}
