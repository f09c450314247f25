/*
 * Fills and sends three analytics events of the game category, and answers two neighbour hooks by
 * forwarding to the senders. Each sender gives Tolva_Recon::Report an event identifier and, where
 * the event has data, a lambda that writes the parameters into the report. The pickup event leans
 * on two local helpers: one turns the kind into a named value, the other finds the pickup's entity
 * to learn its blueprint. Nothing is kept here between calls.
 */
#include "Project/Tamber4/Game/Independent/Network/Analytics/ZT_Recon_GameReports.h"

#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_Pickups.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_PresentationNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Pickup/ZT_ClientEntity_Pickup.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_AI_State.h"
#include "Project/Tamber4/Game/Independent/Network/Analytics/ZT_Recon.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Network/Analytics/Tolva_Recon.h"
#include "Tolva/Independent/Network/Analytics/Tolva_Recon_Report.h"

namespace
{
// The report value of a pickup's kind: 0 to 7 and 9 are named, the rest unknown.
Tolva_Recon_Identifier const& ReconGameReports_PickupKind(unsigned int uKind)
{
    // Indexed by the kind's number, so the order carries the meaning: kind 3 gives xITEM. A new
    // entry needs the array size and the bound below changed with it.
    static Tolva_Recon_Identifier const* const s_apxKinds[8] = {
        &ZT_Recon_Value::xUNSET, &ZT_Recon_Value::xAMMO,        &ZT_Recon_Value::xWEAPON, &ZT_Recon_Value::xITEM,
        &ZT_Recon_Value::xCRATE, &ZT_Recon_Value::xCOLLECTIBLE, &ZT_Recon_Value::xFLAG,   &ZT_Recon_Value::xDOGTAG,
    };
    if (uKind < 8)
        return *s_apxKinds[uKind];
    // Kind 8 is past the table and is not kLevelItem, so it reports xUNKNOWN.
    return uKind == ZT_PickupCandidate::kLevelItem ? ZT_Recon_Value::xLEVEL_ITEM : Tolva_Recon_Value::xUNKNOWN;
}

// What the pickup holds: an ammunition or item pickup's blueprint, a
// collectible's type and blueprint (an unknown pickup names no blueprint).
void ReconGameReports_AddPickupContents(Tolva_Recon_Report& rxReport, ZT_PickupCandidate const& rxPickup)
{
    // The candidate identifies the pickup by guid, and the blueprint has to come from its entity.
    // When none is found pxBlueprint is null and is still passed on below.
    ZT_ClientEntity_Pickup const* const pxEntity = ZT_ClientEntity_Pickup::Find(rxPickup.uGuid);
    Tolva_Blueprint const* const pxBlueprint = pxEntity ? pxEntity->GetBlueprint() : nullptr;
    switch (rxPickup.uKind)
    {
    case ZT_PickupCandidate::kAmmo: rxReport.AddBlueprintName(ZT_Recon_Param::xPICKUP_AMMO_TYPE, pxBlueprint); break;
    case ZT_PickupCandidate::kItem: rxReport.AddBlueprintName(ZT_Recon_Param::xPICKUP_ITEM_TYPE, pxBlueprint); break;
    case ZT_PickupCandidate::kCollectible:
        // Types 0 to 8 index the table; 9 and above report xUNKNOWN, so the index stays below the
        // bound.
        rxReport.AddStaticString(ZT_Recon_Param::xPICKUP_COLLECTIBLE_TYPE,
                                 rxPickup.uCollectibleType < 9 ? ZT_Recon_Value::apxPickupTypeIdentifiers[rxPickup.uCollectibleType]
                                                               : &Tolva_Recon_Value::xUNKNOWN);
        rxReport.AddBlueprintName(ZT_Recon_Param::xPICKUP_COLLECTIBLE, pxBlueprint);
        break;
    default: break;
    }
}
} // namespace

void ZT_Recon_GameReports::ReportPickupCollected(ZT_PickupCandidate const& rxPickup)
{
    // The lambda holds the candidate by reference, so the caller's object must live until the
    // lambda has run.
    Tolva_Recon::Report(ZT_Recon_Event::xPICKUP_COLLECTED, TOLVA_RECON_CATEGORY_GAME, [&rxPickup](Tolva_Recon_Report& rxReport) {
        rxReport.AddStaticString(ZT_Recon_Param::xPICKUP_TYPE, ReconGameReports_PickupKind(rxPickup.uKind));
        ReconGameReports_AddPickupContents(rxReport, rxPickup);
        rxReport.AddVector(ZT_Recon_Param::xPICKUP_POS, rxPickup.xPosition);
        rxReport.AddBool(ZT_Recon_Param::xPICKUP_DROPPED, (rxPickup.usFlags & ZT_PickupCandidate::kusFlagDropped) != 0);
        rxReport.AddInt(ZT_Recon_Param::xPICKUP_NUM_ITEMS_IN_POUCH, rxPickup.uPouchItemCount);
        rxReport.AddInt(ZT_Recon_Param::xPICKUP_QUANTITY, rxPickup.uQuantity);
    });
}

void ZT_Recon_GameReports::ReportSpawnPlayer() { Tolva_Recon::Report(ZT_Recon_Event::xSPAWN_PLAYER, TOLVA_RECON_CATEGORY_GAME, nullptr); }

void ZT_Recon_GameReports::ReportCoverBlown()
{
    ZT_ClientEntity_Actor const* const pxActor = ZT_Game_Core::GetPlayerActor();
    // The lambda below dereferences the actor, so without one the call ends before an event is
    // sent.
    if (!pxActor)
        return;
    Tolva_Recon::Report(ZT_Recon_Event::xCOVER_BLOWN, TOLVA_RECON_CATEGORY_GAME,
                        [pxActor](Tolva_Recon_Report& rxReport) { pxActor->RecordReconData(rxReport, false, 0); });
}

// The actor argument is ignored: the spawn event carries no parameters from here.
void ZT_ClientActor_PresentationNeighbours::ReportSpawnPlayer(ZT_ClientEntity_Actor const&) { ZT_Recon_GameReports::ReportSpawnPlayer(); }

void ZT_HUD_AI_StateNeighbours::ReportCoverBlown() { ZT_Recon_GameReports::ReportCoverBlown(); }
