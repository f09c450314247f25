// The per-frame search around the local player: the three tree searches,
// bodies, crates, snuff boxes and the choice between pickup and trap.
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_Pickups.h"

#include "Tolva/Independent/Core/Tolva_Bounds.h"

using ZT_Pickups_SearchFacts = ZT_Actor_Pickups_Neighbours::Facts;

namespace ZT_Actor_Pickups_Search_Local
{
namespace
{
// Runs the local player's pickup search once per update and turns what it finds into offers.
// UpdatePickups runs down the timers, clears the last choices and, unless the player's state or an
// ongoing interaction forbids it, lets SearchTrees query pickups, traps and snuff boxes. The
// visitors gather the nearest of each in one Search, and automatic pickups are collected during
// the visit itself. Bodies and crates are looked up separately, and offers follow in the order
// body, snuff box, crate, pickup or trap. A best distance still at kfFarAway means that nothing
// was found.
constexpr float kfFarAway = 1e30f;

float DistanceSqd(Tolva_Vector_3 const& rxA, Tolva_Vector_3 const& rxB) { return (rxA - rxB).MagnitudeSqd(); }

} // namespace
} // namespace ZT_Actor_Pickups_Search_Local

// The search of one frame: its boxes and the best of each kind.
struct ZT_Actor_Pickups::Search
{
    Tolva_OBB xPickupBox, xSmallBox, xCorpseBox;
    Tolva_Vector_3 xCentre;
    // Held as a copy, so it does not depend on the visited record; OfferPickupOrTrap passes this
    // copy to Pickup later in the frame.
    ZT_PickupCandidate xBestPickup;
    float fBestPickup = ZT_Actor_Pickups_Search_Local::kfFarAway;
    ZT_PickupTrap xBestTrap;
    float fBestTrap = ZT_Actor_Pickups_Search_Local::kfFarAway;
    ZT_PickupSnuffBox xBestSnuffBox;
    float fBestSnuffBox = ZT_Actor_Pickups_Search_Local::kfFarAway;
};

namespace ZT_Actor_Pickups_Search_Local
{
namespace
{
// Each keeps the candidate nearest to the pickup box's centre, replacing
// the best only when strictly nearer.
struct PickupSearchFunctor final : ZT_Actor_Pickups_Neighbours::PickupVisitor
{
    ZT_Actor_Pickups& rxActor;
    ZT_Actor_Pickups::Search& rxSearch;
    bool bHasPlayerInfo;
    PickupSearchFunctor(ZT_Actor_Pickups& rxA, ZT_Actor_Pickups::Search& rxS, bool bInfo) : rxActor(rxA), rxSearch(rxS), bHasPlayerInfo(bInfo) {}
    void Visit(ZT_PickupCandidate& rxPickup) override
    {
        if (!rxPickup.bHasAnimation || rxPickup.bHidden || !rxPickup.bVisible || rxPickup.bCollected ||
            (rxPickup.usFlags & ZT_PickupCandidate::kusFlagExcluded))
            return;
        Tolva_OBB const& rxBox = (rxPickup.usFlags & ZT_PickupCandidate::kusFlagSmall) ? rxSearch.xSmallBox : rxSearch.xPickupBox;
        // Pickup acts here and does not merely test: it may collect, refuse or prompt, and true
        // ends the visit. The box test has to come first, or things out of reach would be
        // collected.
        if (!rxPickup.xBox.Intersects(rxBox) || rxActor.Pickup(rxPickup, true) || rxPickup.uKind == ZT_PickupCandidate::kCrate)
            return;
        float const fDistance = DistanceSqd(rxPickup.xPosition, rxSearch.xCentre);
        if (!(fDistance < rxSearch.fBestPickup))
            return;
        // Checked before the best is replaced, so a pickup the role cannot use does not push out a
        // usable one farther away.
        if (bHasPlayerInfo)
        {
            if (rxPickup.uKind == ZT_PickupCandidate::kAmmo)
                return;
            if ((rxPickup.uKind == ZT_PickupCandidate::kWeapon || rxPickup.uKind == ZT_PickupCandidate::kItem) &&
                (rxPickup.uItemHash == 0 || !rxActor.ItemCategoryValidForRole(rxPickup.uItemCategory)))
                return;
        }
        rxSearch.fBestPickup = fDistance;
        rxSearch.xBestPickup = rxPickup;
    }
};

// Has no box test of its own, so a trap in a corner of the enclosing query box counts too,
// provided it can be defused.
struct TrapSearchFunctor final : ZT_Actor_Pickups_Neighbours::TrapVisitor
{
    ZT_Actor_Pickups::Search& rxSearch;
    explicit TrapSearchFunctor(ZT_Actor_Pickups::Search& rxS) : rxSearch(rxS) {}
    void Visit(ZT_PickupTrap const& rxTrap) override
    {
        if (!rxTrap.bHasAnimation || !rxTrap.bCanDefuse)
            return;
        float const fDistance = DistanceSqd(rxTrap.xPosition, rxSearch.xCentre);
        if (fDistance < rxSearch.fBestTrap)
        {
            rxSearch.fBestTrap = fDistance;
            rxSearch.xBestTrap = rxTrap;
        }
    }
};

struct SnuffBoxSearchFunctor final : ZT_Actor_Pickups_Neighbours::SnuffBoxVisitor
{
    ZT_Actor_Pickups::Search& rxSearch;
    explicit SnuffBoxSearchFunctor(ZT_Actor_Pickups::Search& rxS) : rxSearch(rxS) {}
    void Visit(ZT_PickupSnuffBox const& rxBox) override
    {
        if (!rxBox.xBox.Intersects(rxSearch.xPickupBox))
            return;
        float const fDistance = DistanceSqd(rxBox.xPosition, rxSearch.xCentre);
        if (fDistance < rxSearch.fBestSnuffBox)
        {
            rxSearch.fBestSnuffBox = fDistance;
            rxSearch.xBestSnuffBox = rxBox;
        }
    }
};
} // namespace
} // namespace ZT_Actor_Pickups_Search_Local

void ZT_Actor_Pickups::UpdatePickups(float fFrameTime)
{
    ZT_Pickups_SearchFacts const xFacts = m_rxNeighbours.GetFacts();
    if (xFacts.bSwappingTeam)
        return;
    // Both timers may run far below zero, which is why they are tested for zero or less and not
    // for equality.
    m_fPickupDelay -= fFrameTime;
    m_fFullNotification -= fFrameTime;
    m_bCanPickUp = !xFacts.bCarryingBody && !xFacts.bReloading && !xFacts.bHanging;
    m_rxNeighbours.SetCanPickUp(m_bCanPickUp);
    // Cleared ahead of the returns below, so a frame without a search does not keep the choices of
    // the one before.
    m_uBestPickup = m_uBestTrap = m_uBestSnuffBox = m_uChosenCrate = kuNoGuid;
    if (!xFacts.bInputHandler)
        return;
    bool const bGate = !xFacts.bOnTurret && !xFacts.bMounting && !xFacts.bDismounting && xFacts.fHealth > 0.0f &&
                       !xFacts.bIncapacitated && xFacts.bLocalPlayerObject;
    if (bGate && !OngoingInteraction(xFacts))
    {
        Search xSearch;
        SearchTrees(xFacts, xSearch);
        // Automatic pickups are collected above even when the rest stops here.
        if (xFacts.uAimingState == 2 || xFacts.uAimingState == 3 || xFacts.bScopeOrBinoculars || xFacts.bThrowing ||
            xFacts.bFiring || !xFacts.bContextMovesAllowed || xFacts.bMeleeActive)
            return;
        // Holds back only the offers; the automatic pickups have already run in SearchTrees.
        if (m_bCanPickUp)
        {
            unsigned int const uCorpse = SearchBodies(xFacts, xSearch.xCorpseBox);
            ZT_PickupCrate* const pxCrate = ChooseCrate(xSearch.xPickupBox);
            if (uCorpse != kuNoGuid)
                OfferBody(xFacts, uCorpse);
            if (xSearch.fBestSnuffBox < ZT_Actor_Pickups_Search_Local::kfFarAway)
                OfferSnuffBox(xFacts, xSearch.xBestSnuffBox);
            if (pxCrate)
                OfferCrate(xFacts, *pxCrate);
            OfferPickupOrTrap(xFacts, xSearch);
        }
    }
    if (m_rxNeighbours.GetControlValue(kuControlItemHold) == 0.0f)
        m_rxNeighbours.ClearBoobyTrapRequest();
}

// True means that an interaction is under way and that this frame makes no search. The order
// matters: HandleDefusingTrap is reached only when no body interaction is going on and the
// interact state is not 10.
bool ZT_Actor_Pickups::OngoingInteraction(ZT_Pickups_SearchFacts const& rxFacts)
{
    if (m_rxNeighbours.OngoingBodyInteraction())
        return true;
    if (m_rxNeighbours.GetInteractState() == 10)
    {
        ZT_PickupCrate* const pxCrate = m_rxNeighbours.FindCrate(m_uCrateGuid);
        // The crate is let go if its search is complete or if another actor has become its user; a
        // user guid of none, or this actor's own, keeps the search going.
        if (pxCrate && (pxCrate->xSearch.bSearched || (pxCrate->uUserGuid != kuNoGuid && pxCrate->uUserGuid != rxFacts.uGuid)))
        {
            m_rxNeighbours.AbortCurrentMove();
            m_rxNeighbours.SetInteractState(0);
            m_rxNeighbours.SendCrateSearchedMsg(*pxCrate);
            pxCrate->uUserGuid = kuNoGuid;
            m_uCrateGuid = kuNoGuid;
        }
        // Still true after the crate has been let go, so a new offer waits for a later frame.
        return true;
    }
    return m_rxNeighbours.HandleDefusingTrap();
}

void ZT_Actor_Pickups::SearchTrees(ZT_Pickups_SearchFacts const& rxFacts, Search& rxSearch)
{
    using namespace ZT_Actor_Pickups_Search_Local;
    rxSearch.xCorpseBox = m_rxSettings.xCorpse.Place(rxFacts.xPosition, rxFacts.xOrientation);
    rxSearch.xPickupBox = m_rxSettings.xPickup.Place(rxFacts.xPosition, rxFacts.xOrientation);
    // Same place and turn as the pickup box, with other half extents: a small width of 1.0 gives
    // 0.5 to each side.
    rxSearch.xSmallBox = rxSearch.xPickupBox;
    rxSearch.xSmallBox.halfExtents = Tolva_AVector3(m_rxSettings.xPickupSmall.fWidth * 0.5f, m_rxSettings.xPickupSmall.fHeight * 0.5f,
                                                    m_rxSettings.xPickupSmall.fDepth * 0.5f);
    // Has to be set before the queries, because the visitors measure their distances from it.
    rxSearch.xCentre = Tolva_Vector_3(rxSearch.xPickupBox.centre);
    Tolva_Bounding_Box xQuery;
    // The query box is axis-aligned and so grows when the pickup box is turned: 2 by 2 turned by
    // 45 degrees needs about 2.83 by 2.83. The pickup and snuff box visitors therefore test the
    // oriented box again.
    rxSearch.xPickupBox.CalculateEnclosingAABB(xQuery);
    PickupSearchFunctor xPickups(*this, rxSearch, rxFacts.uPlayerInfoGuid != kuNoGuid);
    m_rxNeighbours.QueryPickups(xQuery, xPickups);
    TrapSearchFunctor xTraps(rxSearch);
    m_rxNeighbours.QueryTraps(xQuery, xTraps);
    SnuffBoxSearchFunctor xSnuffBoxes(rxSearch);
    m_rxNeighbours.QuerySnuffBoxes(xQuery, xSnuffBoxes);
    if (rxSearch.fBestPickup < kfFarAway)
        m_uBestPickup = rxSearch.xBestPickup.uGuid;
    if (rxSearch.fBestTrap < kfFarAway)
        m_uBestTrap = rxSearch.xBestTrap.uGuid;
    if (rxSearch.fBestSnuffBox < kfFarAway)
        m_uBestSnuffBox = rxSearch.xBestSnuffBox.uGuid;
}

unsigned int ZT_Actor_Pickups::SearchBodies(ZT_Pickups_SearchFacts const& rxFacts, Tolva_OBB const& rxCorpseBox)
{
    unsigned int const uCount = m_rxNeighbours.GetRagdolledCount();
    if (uCount == 0)
        return kuNoGuid;
    // Bodies are put forward through CheckBody and the choice is read back with GetAccessibleBody,
    // so an earlier choice must not be left standing here.
    m_rxNeighbours.ClearAccessibleBody();
    bool bOverlapped = false;
    for (unsigned int u = 0; u < uCount; ++u)
    {
        ZT_PickupBody const* const pxBody = m_rxNeighbours.GetRagdolled(u);
        if (!pxBody || pxBody->uGuid == rxFacts.uGuid || pxBody->bCarriesBody)
            continue;
        ZT_PickupSearch_Box const& rxBox = pxBody->bHighPriority ? m_rxSettings.xHighPriorityBody : m_rxSettings.xBody;
        if (!rxBox.PlaceCentred(pxBody->xPosition, pxBody->xLyingOrientation).Intersects(rxCorpseBox))
            continue;
        m_rxNeighbours.CheckBody(pxBody->uGuid);
        bOverlapped = true;
    }
    unsigned int const uAccessible = m_rxNeighbours.GetAccessibleBody();
    // An accessible body counts only if some body overlapped in this pass. Otherwise the choice is
    // cleared again, so that OfferPickupOrTrap does not read back a body out of reach.
    if (uAccessible != kuNoGuid && bOverlapped)
        return uAccessible;
    m_rxNeighbours.ClearAccessibleBody();
    return kuNoGuid;
}

// Of several crates in reach the last in the list wins, without comparing distances: if the crates
// at 1 and 4 both overlap the box, the one at 4 is chosen. Null means that none overlaps.
ZT_PickupCrate* ZT_Actor_Pickups::ChooseCrate(Tolva_OBB const& rxPickupBox)
{
    ZT_PickupCrate* pxChosen = nullptr;
    ZT_PickupSearch_Box const& rxBox = m_rxSettings.xAmmoCrate;
    // Counted once: the count may bring the crate list up to date with the
    // world, which moves its records and would leave the chosen one behind.
    unsigned int const uCount = m_rxNeighbours.GetCrateCount();
    for (unsigned int u = 0; u < uCount; ++u)
    {
        ZT_PickupCrate* const pxCrate = m_rxNeighbours.GetCrate(u);
        if (!pxCrate)
            continue;
        if (rxBox.PlaceOnObject(pxCrate->xPosition, pxCrate->xOrientation).Intersects(rxPickupBox))
            pxChosen = pxCrate;
    }
    if (pxChosen)
        m_uChosenCrate = pxChosen->uGuid;
    return pxChosen;
}

void ZT_Actor_Pickups::OfferSnuffBox(ZT_Pickups_SearchFacts const& rxFacts, ZT_PickupSnuffBox const& rxBox)
{
    Tolva_Vector_3 xPosition, xDirection;
    // The position and direction for the move come from CheckSnuffBoxUse, so it has to run before
    // StartMove.
    if (rxFacts.bProne || rxFacts.bFiring || rxFacts.bUsingMedkit || !m_rxNeighbours.CheckSnuffBoxUse(rxBox, xPosition, xDirection))
        return;
    // The guid test keeps a held control from starting the use again. StartSnuffBoxInteraction
    // stands last because it acts: it is called only when the other tests pass, and if it
    // declines, the prompt is updated instead.
    if (m_rxNeighbours.GetControlValue(kuControlInteract) != 0.0f && m_rxNeighbours.GetSnuffBoxGuid() == kuNoGuid &&
        m_rxNeighbours.StartSnuffBoxInteraction(rxBox.uGuid))
    {
        m_rxNeighbours.StartMove(kuMoveUseSnuffbox, xPosition, xDirection);
        m_rxNeighbours.SetSnuffBoxGuid(rxBox.uGuid);
        m_rxNeighbours.SetInteractState(1);
        return;
    }
    m_rxNeighbours.UpdateSnuffBoxPrompt(rxBox.uGuid);
}

void ZT_Actor_Pickups::OfferCrate(ZT_Pickups_SearchFacts const& rxFacts, ZT_PickupCrate& rxCrate)
{
    unsigned int const uState = m_rxNeighbours.GetInteractState();
    if (uState == 2 || rxCrate.uUserGuid != kuNoGuid || rxFacts.bProne || !m_rxNeighbours.CheckCrateUse(rxCrate))
        return;
    // In states 9 and 10 a held search control leads to the prompt and not to a second start.
    bool const bInUse = uState == 9 || uState == 10;
    bool const bPromptRenders = m_rxNeighbours.CanPromptRender(kuActionSearch);
    float const fSearch = m_rxNeighbours.GetActionValue(kuActionSearch);
    if (rxCrate.uType == ZT_PickupCrate::kuInfinite)
    {
        if (!CanUseInfiniteAmmoCrate(&rxCrate))
            return;
        if (fSearch == 0.0f || bInUse)
        {
            if (bPromptRenders)
                m_rxNeighbours.ActionPrompt(kuPromptAmmo, m_rxNeighbours.GetItemOfCategory(rxCrate.uItemCategory));
            return;
        }
        m_rxNeighbours.StartMove(kuMoveUseCrate, rxCrate.xPosition, rxFacts.xOrientation.GetColumn(2));
        m_uCrateGuid = rxCrate.uGuid;
        return;
    }
    if (rxCrate.uType != ZT_PickupCrate::kuSearchable || rxCrate.xSearch.bSearched || rxFacts.bFiring)
        return;
    if (fSearch == 0.0f || bInUse || rxFacts.bCancellationRequested)
    {
        if (bPromptRenders)
            m_rxNeighbours.ActionPrompt(kuPromptSearchCrate, 0);
        return;
    }
    m_rxNeighbours.TriggerAction(kuCrateSearchAction);
    if (!m_rxNeighbours.StartMove(kuMoveSearchCrate, rxCrate.xPosition, rxFacts.xOrientation.GetColumn(2)) || m_bRequestPending)
        return;
    m_bRequestPending = SendU32(rxCrate.uGuid, kusMsgCrateSearchStart, rxFacts.uGuid);
    // The start delay in SearchCrate counts anew from here for each search, while the progress
    // made earlier is kept.
    m_fCrateSearchTimer = 0.0f;
    m_uCrateGuid = rxCrate.uGuid;
    // Only the remainder is shown: a duration of 4.0 with a progress of 1.5 gives an indicator of
    // 2.5.
    m_rxNeighbours.StartIndicatingMove(kuCrateIndicator, kuCrateIndicatorName, rxCrate.fSearchDuration - rxCrate.xSearch.fProgress);
}

void ZT_Actor_Pickups::OfferPickupOrTrap(ZT_Pickups_SearchFacts const& rxFacts, Search& rxSearch)
{
    // A pickup wins a tie. With nothing found both distances are equal as well, so this branch is
    // taken and the test against kfFarAway keeps Pickup from being called.
    if (!(rxSearch.fBestTrap < rxSearch.fBestPickup))
    {
        if (rxSearch.fBestPickup < ZT_Actor_Pickups_Search_Local::kfFarAway && rxSearch.xBestPickup.uKind != ZT_PickupCandidate::kCrate)
            Pickup(rxSearch.xBestPickup, false);
        return;
    }
    if (m_rxNeighbours.GetInteractState() == 2 || !rxFacts.bHasDefuseSystem)
        return;
    // The trap is a body's booby trap when it lies at the accessible body's marker.
    unsigned int const uBody = m_rxNeighbours.GetAccessibleBody();
    ZT_PickupCorpse const* const pxBody = uBody != kuNoGuid ? m_rxNeighbours.GetCorpse(uBody) : nullptr;
    Tolva_Vector_3 xMarker;
    // The marker is read only after GetBoobyTrapMarker has succeeded. The distance is compared
    // squared, so kfTrapOnBodySqd has to be a squared length too.
    bool const bOnBody = pxBody && pxBody->bBoobyTrapped && m_rxNeighbours.GetBoobyTrapMarker(uBody, xMarker) &&
                         (xMarker - rxSearch.xBestTrap.xPosition).MagnitudeSqd() <= kfTrapOnBodySqd;
    m_rxNeighbours.HandleNearTrap(rxSearch.xBestTrap.uGuid, bOnBody ? uBody : kuNoGuid, bOnBody);
}
