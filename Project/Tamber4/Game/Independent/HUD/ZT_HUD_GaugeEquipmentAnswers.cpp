// The gauges' default optics and reticule facts: the actor's hands
// (equipment copy 0 of the client actor of the guid). The binoculars page's
// open state is the HUD handler's page query; spectating is not asked here
// (the facts are the named actor's own).
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_GaugeNeighbours.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_Difficulty.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ActiveType.h"
#include "Project/Tamber4/Game/Independent/Equipment/ZT_Equipment_Interface.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDHandler_Neighbours.h"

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
    rxFacts.xCameraPosition = pxActor->GetCurrentPosition();
    rxFacts.xAimDirection = pxActor->GetAimDirection();
    unsigned int const uHUD = ZT_Settings::GetDifficulty().GetHUDSetting();
    rxFacts.bAuthenticHUD = uHUD == ZT_Difficulty::kuAuthentic || uHUD == ZT_Difficulty::kuAuthenticPlus;
    return true;
}
