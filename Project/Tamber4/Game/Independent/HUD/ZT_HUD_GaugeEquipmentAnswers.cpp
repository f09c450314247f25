// The gauges' default optics, reticule and weapon facts: the actor's hands
// (equipment copy 0 of the client actor of the guid) and its inventory. The
// binoculars page's open state is the HUD handler's page query; spectating
// is not asked here (the facts are the named actor's own). A bolt action
// (action kind 1) is the one that chambers a round after each shot, the
// firearm's infinite-magazine switch is the unlimited clip, and a launch and
// a placement can be cancelled as the input adapter cancels them (a throw
// drawn or held; a tripmine being planted). The item data carry no
// low-ammunition percentage or unlimited-store flag: those stay 0.
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_GaugeNeighbours.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_Difficulty.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Equipment/Inventory/ZT_Inventory.h"
#include "Project/Tamber4/Game/Independent/Equipment/Inventory/ZT_Inventory_Interface.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ActiveType.h"
#include "Project/Tamber4/Game/Independent/Equipment/Items/ZT_ActiveItem_Firearm.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemType.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemTypeStore.h"
#include "Project/Tamber4/Game/Independent/Equipment/ZT_Equipment_Interface.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDHandler_Neighbours.h"

#include "Tolva/Independent/Core/Tolva_HashedLocalisedText.h"
#include "Tolva/Independent/Core/Tolva_Maths.h"

namespace ZT_HUD_GaugeEquipmentAnswers_Local
{
namespace
{
constexpr unsigned int kuGaugeBinocularsCategory = 1;
constexpr unsigned int kuGaugeRifleCategory = 2;
constexpr unsigned int kuGaugeThroughOptic = 3;
constexpr unsigned int kuGaugeNoTurret = 999;

ZT_Equipment_Interface const* GaugeHands(ZT_ClientEntity_Actor const* pxActor)
{
    return pxActor && pxActor->GetEquipment(0).Exists() ? &pxActor->GetEquipment(0) : nullptr;
}

// The current item type's firearm range; -1 without the firearm component
// or with the range -1.
float GaugeFirearmRange(ZT_Equipment_Interface const& rxHands)
{
    if (!rxHands.CurrentHasComponent(ZT_ITEMCOMPONENT_FIREARM))
        return -1.0f;
    return rxHands.CurrentRange();
}

// The weapon the readouts show: the item in hand when it is a firearm, else
// the last used one (none when the last used slot is 7).
bool GaugeWeapon(ZT_Equipment_Interface const& rxHands, ZT_ActiveType const*& rpxType, unsigned int& ruAmmo, unsigned int& ruClip,
                 bool& rbInHand)
{
    ZT_ActiveType const* const pxCurrent = rxHands.CurrentType();
    if (pxCurrent && pxCurrent->GetFirearm())
    {
        rpxType = pxCurrent;
        ruAmmo = rxHands.CurrentAmmoTypeID();
        ruClip = rxHands.CurrentAmmoQuantity();
        rbInHand = true;
        return true;
    }
    ZT_ActiveType const* const pxLast =
        rxHands.LastUsedOnHandSlot() != ZT_Equipment_Interface::kuNoSlot ? rxHands.LastUsedOnHandEffectiveType() : nullptr;
    if (!pxLast || !pxLast->GetFirearm())
        return false;
    rpxType = pxLast;
    ZT_AmmoType const* const pxAmmo = rxHands.LastUsedWeaponAmmoType();
    ruAmmo = pxAmmo ? pxAmmo->GetTypeID() : 0u;
    ruClip = rxHands.LastUsedWeaponAmmoQuantity();
    rbInHand = false;
    return true;
}

wchar_t const* GaugeTypeName(ZT_ItemType const& rxType)
{
    unsigned int const uPage = rxType.GetPresentation().m_uTextPage, uString = rxType.GetPresentation().m_uLongName;
    return uPage && uString && Tolva_HashedLocalisedText::IsValidString(uPage, uString) ? Tolva_HashedLocalisedText::GetString(uPage, uString)
                                                                                        : nullptr;
}

// The item in hand's own readouts, the off-hand item's and the current type's.
void GaugeHandFacts(ZT_ClientEntity_Actor const& rxActor, ZT_Equipment_Interface const& rxHands, ZT_HUD_GaugeNeighbours::WeaponFacts& rxFacts)
{
    rxFacts.uHandState = static_cast<unsigned int>(rxHands.CurrentState());
    rxFacts.iScopeIndex = static_cast<int>(rxHands.CurrentScopeIndex());
    rxFacts.bReloading = rxHands.IsCurrentReloading(false);
    rxFacts.bStateFlag18 = (rxActor.GetStateFlags() & ZT_ClientEntity_Actor::kuStateResuscitatingAlly) != 0;
    rxFacts.uItemCategory = rxHands.CurrentCategory();
    rxFacts.bAimsThroughScope = rxHands.CurrentAimingState() == kuGaugeThroughOptic;
    rxFacts.uScopeRangeAdjustment = static_cast<unsigned int>(rxHands.ScopeRangeAdjustment());
    rxFacts.bFiring = rxHands.IsCurrentFiring(false);
    if (ZT_ActiveType_Firearm const* const pxFirearm = rxHands.CurrentType() ? rxHands.CurrentType()->GetFirearm() : nullptr)
    {
        rxFacts.bReloadsIntoChamber = pxFirearm->m_uActionKind == ZT_ActiveType_Firearm::ACTION_BOLT;
        rxFacts.bUnlimitedClip = pxFirearm->HasFlag(ZT_ActiveItem_Firearm::SW_INFINITE_MAGAZINE);
    }
}

void GaugeOffHandFacts(ZT_Equipment_Interface const& rxHands, ZT_Inventory_Interface const& rxInventory,
                       ZT_HUD_GaugeNeighbours::WeaponFacts& rxFacts)
{
    ZT_ActiveType const* const pxOffHand = rxHands.OffHandType();
    rxFacts.bHasOffhand = pxOffHand != nullptr;
    rxFacts.bOffhandIsWeapon = pxOffHand && pxOffHand->GetFirearm();
    rxFacts.uOffhandAmmo = rxHands.OffHandAmmoQuantity();
    rxFacts.uOffhandItems = pxOffHand && rxInventory.Exists() ? rxInventory.GetItemQuantity(rxHands.OffHandTypeID()) : 0u;
    rxFacts.bThrowingOffhand = rxHands.IsCurrentBeingThrown(true, true, true, true);
    rxFacts.bHeldForThrow = rxHands.IsCurrentHeldForThrow();
    rxFacts.bLaunchCancellable = rxHands.IsCurrentBeingThrown(true, false, false, true);
    rxFacts.bPlacementCancellable = rxHands.IsPlantingTripmine();
    rxFacts.bHoldingTripmine = rxHands.IsHoldingTripmine();
    rxFacts.bPlantingTripmine = rxHands.IsPlantingTripmine();
    rxFacts.bHoldingFlareGun = rxHands.IsHoldingFlareGun();
    ZT_ActiveType const* const pxCurrent = rxHands.CurrentType();
    rxFacts.bHasCurrentType = pxCurrent != nullptr;
    rxFacts.bCurrentTypeUnlimited = pxCurrent && pxCurrent->IsInfiniteQuantity();
    rxFacts.wszCurrentTypeName = pxCurrent ? GaugeTypeName(*pxCurrent) : nullptr;
    rxFacts.uSlot1Type = rxInventory.Exists() ? rxInventory.GetUniqueItemHash(static_cast<ZT_EINVENTORYSLOT>(1)) : 0u;
}
} // namespace
} // namespace ZT_HUD_GaugeEquipmentAnswers_Local

namespace GaugeEquipment = ZT_HUD_GaugeEquipmentAnswers_Local;

ZT_HUD_GaugeNeighbours::AimingFacts ZT_HUD_GaugeNeighbours::GetAimingFacts(unsigned int uActorGuid)
{
    AimingFacts xFacts;
    ZT_Equipment_Interface const* const pxHands = GaugeEquipment::GaugeHands(ZT_ClientEntity_Actor::FindActor(uActorGuid));
    if (!pxHands)
        return xFacts;
    unsigned int const uCategory = pxHands->CurrentCategory();
    xFacts.bBinocularsShown = uCategory == GaugeEquipment::kuGaugeBinocularsCategory &&
                              ZT_Actor_HUDHandler_Neighbours::Get().IsPageOpen(ZT_Actor_HUDHandler_Neighbours::Page::Binoculars);
    xFacts.bScopedRifle =
        uCategory == GaugeEquipment::kuGaugeRifleCategory && pxHands->CurrentAimingState() == GaugeEquipment::kuGaugeThroughOptic;
    xFacts.fZoomScale = pxHands->CurrentZoomScale();
    xFacts.fZoomParametric = pxHands->CurrentHUDZoomParametric();
    xFacts.fRangeParametric = pxHands->ScopeRangeHUDParametric();
    xFacts.uScopeTypeIndex = pxHands->ScopeTypeIndex();
    return xFacts;
}

bool ZT_HUD_GaugeNeighbours::GetReticuleFacts(unsigned int uActorGuid, ReticuleFacts& rxFacts)
{
    ZT_ClientEntity_Actor const* const pxActor = ZT_ClientEntity_Actor::FindActor(uActorGuid);
    ZT_Equipment_Interface const* const pxHands = GaugeEquipment::GaugeHands(pxActor);
    if (!pxHands)
        return false;
    rxFacts.bHoldsItem = pxHands->HasCurrentItem();
    rxFacts.bAimsDownSights = pxActor->IsAimingDownSights(false);
    rxFacts.bIncapacitated = pxActor->IsIncapacitated();
    rxFacts.bOnTurret = pxActor->GetMountedTurret() != GaugeEquipment::kuGaugeNoTurret;
    rxFacts.fHealth = pxActor->GetHealth();
    rxFacts.bItemSupportsReticle = pxHands->CurrentSupportsReticle();
    rxFacts.fSpread = pxHands->CurrentSpread();
    rxFacts.fFirearmRange = GaugeEquipment::GaugeFirearmRange(*pxHands);
    Tolva_Matrix_3x3 xCameraOrientation;
    pxActor->GetCameraPosAndOri(rxFacts.xCameraPosition, xCameraOrientation);
    rxFacts.xAimDirection = pxActor->GetAimDirection();
    unsigned int const uHUD = ZT_Settings::GetDifficulty().GetHUDSetting();
    rxFacts.bAuthenticHUD = uHUD == ZT_Difficulty::kuAuthentic || uHUD == ZT_Difficulty::kuAuthenticPlus;
    return true;
}

bool ZT_HUD_GaugeNeighbours::GetWeaponFacts(unsigned int uActorGuid, WeaponFacts& rxFacts)
{
    ZT_ClientEntity_Actor const* const pxActor = ZT_ClientEntity_Actor::FindActor(uActorGuid);
    ZT_Equipment_Interface const* const pxHands = GaugeEquipment::GaugeHands(pxActor);
    ZT_ActiveType const* pxWeapon = nullptr;
    unsigned int uAmmo = 0, uClip = 0;
    if (!pxHands || !GaugeEquipment::GaugeWeapon(*pxHands, pxWeapon, uAmmo, uClip, rxFacts.bInHand))
        return false;
    ZT_Inventory_Interface const& rxInventory = pxActor->GetInventory();
    rxFacts.bHasAmmoType = uAmmo != 0;
    rxFacts.uClip = uClip;
    rxFacts.uStore = uAmmo && rxInventory.Exists() ? rxInventory.GetItemQuantity(uAmmo) : 0u;
    if (ZT_Inventory const* const pxInventory = rxInventory.Get(); pxInventory && uAmmo)
        rxFacts.fAdjustedMaximum = static_cast<float>(pxInventory->GetAdjustedMaxQuantity(ZT_ItemTypeStore::GetItemType(uAmmo)));
    rxFacts.uMaxClip = pxWeapon->GetFirearm()->m_uMagazineSize;
    rxFacts.uWeaponType = pxWeapon->GetTypeID();
    rxFacts.bDefaultAmmoType = uAmmo != 0 && uAmmo == pxWeapon->GetFirearm()->m_uDefaultAmmoID;
    if (rxFacts.bInHand)
        GaugeEquipment::GaugeHandFacts(*pxActor, *pxHands, rxFacts);
    GaugeEquipment::GaugeOffHandFacts(*pxHands, rxInventory, rxFacts);
    return true;
}
