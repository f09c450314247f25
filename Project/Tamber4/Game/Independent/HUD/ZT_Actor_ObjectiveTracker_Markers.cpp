// The objective tracker's markers on screen: which display markers show
// (display timers, priorities, ranges, the HUD-hidden flag), the marker just
// created, and the objective whose marker area the player stands in, which
// raises the nearby-objective notification.
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_ObjectiveTracker.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_Difficulty.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Settings.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/Objective/ZT_ClientEntity_Objective.h"
#include "Project/Tamber4/Game/Independent/Entity/Objective/ZT_ObjectiveMarker.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDHandler_Neighbours.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"
#include "Tolva/Independent/Entity/Objective/Tolva_Objective.h"

namespace ZT_Actor_ObjectiveTracker_MarkerLocal
{
// Marks the absence of both an objective and a marker, in the nearby guids and in the outputs of
// FindNearbyObjectiveAndMarker.
constexpr unsigned int kuNoGuid = 999;
// Starting value for nearest searches. It is compared with squared distances, so it stands for a
// distance of 1e15.
constexpr float kfFarAway = 1e30f;

static ZT_ClientEntity_ObjectiveMarker* Marker(unsigned int uGuid)
{
    return ZT_ClientEntity_ObjectiveMarker::GetList().FindEntity(uGuid, true);
}

// The root is left out because callers merely compare results, and squares keep the same order: an
// offset of 3, 4, 0 gives 25. Do not compare the result with a plain distance.
static float DistanceSquared(Tolva_Vector_3 const& xA, Tolva_Vector_3 const& xB)
{
    Tolva_Vector_3 const xD = xA - xB;
    return xD.x * xD.x + xD.y * xD.y + xD.z * xD.z;
}
}   // namespace ZT_Actor_ObjectiveTracker_MarkerLocal

bool ZT_Actor_ObjectiveTracker_Neighbours::AreObjectiveMarkersSwitchedOn()
{
    return ZT_Settings::s_xGame.GetDifficulty().GetHUDOption(ZT_DIFFICULTY_HUD_OBJECTIVE_MARKERS);
}

unsigned int ZT_Actor_ObjectiveTracker_Neighbours::GetHUDSettingHash() { return ZT_Settings::s_xGame.GetDifficulty().GetHUDSetting(); }

float ZT_Actor_ObjectiveTracker_Neighbours::GetGameTimeStep() { return ZT_Actor_HUDHandler_Neighbours::Get().GetGameTimeStep(); }

bool ZT_Actor_ObjectiveTracker_Neighbours::IsObjectivesOverlayPressed()
{
    ZT_Actor_HUDHandler_Neighbours& rxN = ZT_Actor_HUDHandler_Neighbours::Get();
    ZT_Actor_InputHandler const* const pxInput = rxN.GetLocalInputHandler();
    // The handler can be null, in which case the control counts as not pressed.
    return pxInput && rxN.IsObjectiveMarkerControlPressed(*pxInput);
}

bool ZT_Actor_ObjectiveTracker_Neighbours::GetPlayerPosition(Tolva_Vector_3& rxPosition)
{
    return ZT_ObjectiveMarker_Neighbours::Get().GetLocalPlayerActorPosition(rxPosition);
}

void ZT_Actor_ObjectiveTracker::ThreadedUpdate()
{
    ZT_Actor_ObjectiveTracker_Neighbours& rxN = ZT_Actor_ObjectiveTracker_Neighbours::Get();
    // Worked out before the lists because CalculateDisplayStatusForList reads it.
    // UpdateMarkerDisplayStatus uses the stored value too, so the new marker obeys the same
    // switch.
    m_bHideMarkers = rxN.IsInInitialLevelArea() || !rxN.AreObjectiveMarkersSwitchedOn();
    CalculateDisplayStatusForList(ZT_OBJECTIVE_CATEGORY_PRIMARY);
    CalculateDisplayStatusForList(ZT_OBJECTIVE_CATEGORY_OPTIONAL);
}

// Advances the display timers of one list and then decides bShowing for its markers. Calling it
// twice for a list in one update would run that list's timers at double speed.
void ZT_Actor_ObjectiveTracker::CalculateDisplayStatusForList(unsigned int uCategory)
{
    using namespace ZT_Actor_ObjectiveTracker_MarkerLocal;
    ZT_Actor_ObjectiveTracker_Neighbours& rxN = ZT_Actor_ObjectiveTracker_Neighbours::Get();
    if (uCategory >= kuNumLists)
        return;
    // Taken once before the loop, so a timer that runs out below affects m_uPendingNewObjectives
    // now but bQuiet not until the next call.
    bool const bQuiet = !m_bObjectiveNotificationShowing && m_uPendingNewObjectives == 0 && !rxN.IsAimingThroughBinoculars();
    float const fStep = rxN.GetGameTimeStep();
    for (ZT_DisplayObjective* pxDisplay : m_axObjectiveLists[uCategory])
    {
        // Expired timers are skipped, so an objective gives up its pending count once. The count
        // is tested before the decrement because it is unsigned and would wrap below zero.
        if (pxDisplay->fDisplayTimer > 0.0f)
        {
            pxDisplay->fDisplayTimer -= fStep;
            // Reaching 0 exactly ends the time too: the timer stops there,
            // and the objective would stay pending for good.
            if (pxDisplay->fDisplayTimer <= 0.0f && m_uPendingNewObjectives > 0)
                --m_uPendingNewObjectives;
        }
        // A running timer shows the markers by itself. Without one, a ready and tracked objective
        // shows them only while something is going on, such as a notification or binoculars. With
        // 0.5 left and steps of 0.25, the second call reaches 0 and the timer no longer counts.
        bool bBase = pxDisplay->fDisplayTimer > 0.0f;
        if (!bBase && !bQuiet)
            bBase = pxDisplay->uState == TOLVA_OBJECTIVE_STATE_READY && pxDisplay->bTracked;
        for (ZT_DisplayMarker& rxMarker : pxDisplay->xMarkers)
        {
            ZT_ClientEntity_ObjectiveMarker const* const pxEntity = Marker(rxMarker.uMarkerGuid);
            // A marker without an entity has no flags, so the first two tests are skipped and the
            // HUD flag, priorities and base state decide.
            ZT_ObjectiveMarker_Presentation const* const pxFlags = pxEntity ? &pxEntity->GetPresentation() : nullptr;
            // The first match wins, so the order is the rule. A zone marker disappears once the
            // player is inside, while a marker with a parent is held back until its own range is
            // entered. Both, and the HUD-hidden flag, outrank the priority lists, which in turn
            // show a marker even when bBase is false.
            if (pxFlags && pxFlags->bMysteryZone && pxEntity->IsPlayerInRange())
                rxMarker.bShowing = false;
            else if (pxFlags && pxFlags->bHasParentMarker && !pxEntity->IsPlayerInRange())
                rxMarker.bShowing = false;
            else if (rxMarker.bHUDHidden)
                rxMarker.bShowing = false;
            else if (m_xLocalPriority.HasMarker(&rxMarker) || m_xCoopPriority.HasMarker(&rxMarker))
                rxMarker.bShowing = !m_bHideMarkers;
            else
                rxMarker.bShowing = bBase && !m_bHideMarkers;
        }
    }
}

void ZT_Actor_ObjectiveTracker::UpdateMarkerDisplayStatus()
{
    // The new marker shows regardless of the result stored by the list pass. This comes before the
    // range update, which may set the same marker again and has the last word.
    if (m_pxNewMarker)
        m_pxNewMarker->bShowing = !m_bHideMarkers;
    UpdateObjectivesInRange();
}

bool ZT_Actor_ObjectiveTracker::IsMarkerShowing(unsigned int uMarkerGuid) const
{
    // Rejects the no-marker value up front, so callers can pass a nearby guid without checking it.
    if (uMarkerGuid == ZT_Actor_ObjectiveTracker_MarkerLocal::kuNoGuid)
        return false;
    for (Tolva_Collection_Vector<ZT_DisplayObjective*> const& rxList : m_axObjectiveLists)
        for (ZT_DisplayObjective* pxDisplay : rxList)
            if (ZT_DisplayMarker const* const pxMarker = pxDisplay->FindMarker(uMarkerGuid))
                return pxMarker->bShowing;
    return false;
}

void ZT_Actor_ObjectiveTracker::FindNearbyObjectiveAndMarker(unsigned int& ruObjectiveGuid, unsigned int& ruMarkerGuid) const
{
    using namespace ZT_Actor_ObjectiveTracker_MarkerLocal;
    ZT_Actor_ObjectiveTracker_Neighbours& rxN = ZT_Actor_ObjectiveTracker_Neighbours::Get();
    // Both outputs are set before the early returns, so a caller gets a clear no-result when there
    // is no player position or binoculars are in use.
    ruObjectiveGuid = ruMarkerGuid = kuNoGuid;
    Tolva_Vector_3 xPlayer;
    if (!rxN.GetPlayerPosition(xPlayer) || rxN.IsAimingThroughBinoculars())
        return;
    float fBest = kfFarAway;
    ZT_DisplayObjective* pxWinner = nullptr;
    ZT_ClientEntity_ObjectiveMarker const* pxWinnerEntity = nullptr;
    for (Tolva_Collection_Vector<ZT_DisplayObjective*> const& rxList : m_axObjectiveLists)
        for (ZT_DisplayObjective* pxDisplay : rxList)
        {
            // Hidden objectives and those not in the ready state cannot become the nearby one,
            // even with the player inside their marker.
            if (pxDisplay->bHidden || pxDisplay->uState != TOLVA_OBJECTIVE_STATE_READY)
                continue;
            for (ZT_DisplayMarker const& rxMarker : pxDisplay->xMarkers)
            {
                ZT_ClientEntity_ObjectiveMarker const* const pxEntity = Marker(rxMarker.uMarkerGuid);
                if (!pxEntity || !pxEntity->IsPlayerInRange())
                    continue;
                float const fDistance = DistanceSquared(pxEntity->GetCurrentPosition(), xPlayer);
                // The strict comparison keeps the first marker found when two are equally close,
                // so the choice does not flip while the lists are unchanged.
                if (fDistance < fBest)
                {
                    fBest = fDistance;
                    pxWinner = pxDisplay;
                    pxWinnerEntity = pxEntity;
                }
            }
        }
    if (!pxWinner)
        return;
    ruObjectiveGuid = pxWinner->uObjectiveGuid;
    ruMarkerGuid = pxWinnerEntity->GetGuid();
    // An ordinary marker, or a zone with no children, is the final answer. For a zone with
    // children the search goes on to pick the closest child in its place.
    if (!pxWinnerEntity->GetPresentation().bMysteryZone || pxWinnerEntity->GetChildMarkerGuids().empty())
        return;
    float fChild = kfFarAway;
    ZT_ClientEntity_ObjectiveMarker const* pxNearestChild = nullptr;
    for (unsigned int const uChild : pxWinnerEntity->GetChildMarkerGuids())
        if (ZT_ClientEntity_ObjectiveMarker const* const pxChild = Marker(uChild))
        {
            float const fDistance = DistanceSquared(pxChild->GetCurrentPosition(), xPlayer);
            if (fDistance < fChild)
            {
                fChild = fDistance;
                pxNearestChild = pxChild;
            }
        }
    // The child must also be among the winning objective's own display markers. If it is not, the
    // marker comes back as kuNoGuid while the objective guid stays set, so the nearby notification
    // can still be raised.
    ruMarkerGuid = pxNearestChild && pxWinner->FindMarker(pxNearestChild->GetGuid()) ? pxNearestChild->GetGuid() : kuNoGuid;
}

void ZT_Actor_ObjectiveTracker::UpdateObjectivesInRange()
{
    using namespace ZT_Actor_ObjectiveTracker_MarkerLocal;
    ZT_Actor_ObjectiveTracker_Neighbours& rxN = ZT_Actor_ObjectiveTracker_Neighbours::Get();
    // Kept so that the change test below can compare against the result of the last update, after
    // the member has been overwritten.
    unsigned int const uPrevious = m_uNearbyObjectiveGuid;
    unsigned int uObjective = kuNoGuid, uMarker = kuNoGuid;
    FindNearbyObjectiveAndMarker(uObjective, uMarker);
    if (ZT_ClientEntity_ObjectiveMarker const* const pxEntity = Marker(uMarker))
    {
        unsigned int const uSetting = rxN.GetHUDSettingHash();
        // A child picked from a zone was not range-tested during the search, so the range is
        // checked here. The two authentic HUD settings keep the marker hidden even when the player
        // stands in it.
        bool const bShow = pxEntity->IsPlayerInRange() && uSetting != kuHUDSettingAuthenticPlus && uSetting != kuHUDSettingAuthentic;
        for (Tolva_Collection_Vector<ZT_DisplayObjective*> const& rxList : m_axObjectiveLists)
            for (ZT_DisplayObjective* pxDisplay : rxList)
                if (pxDisplay->uObjectiveGuid == uObjective)
                    if (ZT_DisplayMarker* const pxMarker = pxDisplay->FindMarker(uMarker))
                        pxMarker->bShowing = bShow;
    }
    m_uNearbyObjectiveGuid = uObjective;
    m_uNearbyMarkerGuid = uMarker;
    // Walking from one objective's area into another's drops the old notification here, and the
    // code below then queues one for the new objective. Leaving all areas also counts as a change,
    // with kuNoGuid as the new value.
    if (m_uNearbyObjectiveGuid != uPrevious)
    {
        rxN.RemoveNotifications(kuNoteNearby);
        rxN.UpdateNotificationFront();
    }
    // This runs on every update, so the queue test stops the same notification from being added
    // again while the player stays in the area.
    if (m_uNearbyObjectiveGuid == kuNoGuid || rxN.IsNotificationQueued(kuNoteNearby))
        return;
    // If the objective entity cannot be found, the guid is reset to kuNoGuid. The next update then
    // sees a change again and retries, instead of treating the objective as already announced.
    if (ZT_ClientEntity_Objective const* const pxObjective = ZT_ClientEntity_Objective::GetList().FindEntity(m_uNearbyObjectiveGuid, true))
    {
        AddNotification(kuNoteNearby, pxObjective);
        rxN.UpdateNotificationFront();
    }
    else
        m_uNearbyObjectiveGuid = kuNoGuid;
}

// Returns false with rxOut at the origin when there is nothing to point at, so callers must check
// the result before using the position.
bool ZT_Actor_ObjectiveTracker::GetAppropriateObjectiveMarkerPos(unsigned int uObjectiveGuid, Tolva_Vector_3 const& xFrom,
                                                                 Tolva_Vector_3& rxOut) const
{
    using namespace ZT_Actor_ObjectiveTracker_MarkerLocal;
    rxOut = Tolva_Vector_3(0.0f, 0.0f, 0.0f);
    // For the nearby objective the marker already chosen is used, whatever xFrom is, which keeps
    // this position in line with the range logic. If that marker has gone, the call fails without
    // trying the objective's other markers.
    if (uObjectiveGuid != kuNoGuid && uObjectiveGuid == m_uNearbyObjectiveGuid)
    {
        ZT_ClientEntity_ObjectiveMarker const* const pxNearby = Marker(m_uNearbyMarkerGuid);
        if (!pxNearby)
            return false;
        rxOut = pxNearby->GetCurrentPosition();
        return true;
    }
    for (Tolva_Collection_Vector<ZT_DisplayObjective*> const& rxList : m_axObjectiveLists)
        for (ZT_DisplayObjective const* pxDisplay : rxList)
        {
            if (pxDisplay->uObjectiveGuid != uObjectiveGuid)
                continue;
            if (pxDisplay->bHidden)
                return false;
            float fBest = kfFarAway;
            bool bFound = false;
            for (ZT_DisplayMarker const& rxMarker : pxDisplay->xMarkers)
                if (ZT_ClientEntity_ObjectiveMarker const* const pxEntity = Marker(rxMarker.uMarkerGuid))
                {
                    float const fDistance = DistanceSquared(pxEntity->GetCurrentPosition(), xFrom);
                    // The bFound test accepts the first marker with an entity at whatever
                    // distance, so the result does not depend on kfFarAway being large enough.
                    if (!bFound || fDistance < fBest)
                    {
                        fBest = fDistance;
                        rxOut = pxEntity->GetCurrentPosition();
                        bFound = true;
                    }
                }
            return bFound;
        }
    return false;
}

// Registers a marker on its display objective, or refreshes the existing entry, and makes it the
// new marker to highlight. During binocular use the call does nothing at all, so the entry is not
// added either.
void ZT_Actor_ObjectiveTracker::SetNewObjectiveMarker(unsigned int uObjectiveGuid, unsigned int uMarkerGuid)
{
    using namespace ZT_Actor_ObjectiveTracker_MarkerLocal;
    if (ZT_Actor_ObjectiveTracker_Neighbours::Get().IsAimingThroughBinoculars())
        return;
    ZT_DisplayObjective* pxDisplay = nullptr;
    for (unsigned int u = 0; u < kuNumLists && !pxDisplay; ++u)
        pxDisplay = FindDisplayObjective(uObjectiveGuid, u);
    if (!pxDisplay)
        return;
    ZT_DisplayMarker* pxMarker = pxDisplay->FindMarker(uMarkerGuid);
    if (!pxMarker)
    {
        ZT_DisplayMarker xNew;
        xNew.uMarkerGuid = uMarkerGuid;
        // The pointer is taken from the node inside the list, not from the local xNew, because
        // m_pxNewMarker may hold on to it after this function returns.
        pxMarker = &pxDisplay->xMarkers.PushFront(std::move(xNew))->m_xData;
    }
    pxMarker->ucCategory = pxDisplay->ucCategory;
    ZT_ClientEntity_ObjectiveMarker const* const pxEntity = Marker(uMarkerGuid);
    // With no entity yet the marker counts as not hidden, so it can still become the new marker.
    pxMarker->bHUDHidden = pxEntity && pxEntity->GetPresentation().bUseCustomTexture;
    if (!pxMarker->bHUDHidden && !pxDisplay->bHidden)
    {
        // This is a bare pointer into the objective's marker list, so whatever removes the entry
        // has to clear it, as HandleObjectiveMarkerDestruction does.
        m_pxNewMarker = pxMarker;
        m_fNewMarkerTimer = fNEW_MARKER_DISPLAY_LIFETIME;
    }
    // The flag limits the rebuild to the first zone marker; further zones on the same objective
    // leave the list box rows alone.
    if (pxEntity && pxEntity->GetPresentation().bMysteryZone && !pxDisplay->bHasAreaMarker)
    {
        pxDisplay->bHasAreaMarker = true;
        BuildListboxEntries();
    }
    if (pxEntity && pxEntity->GetPresentation().bIconVariant)
        pxDisplay->bHasSpecialMarker = true;
}

void ZT_Actor_ObjectiveTracker::HandleObjectiveMarkerDestruction(unsigned int uMarkerGuid)
{
    using namespace ZT_Actor_ObjectiveTracker_MarkerLocal;
    for (Tolva_Collection_Vector<ZT_DisplayObjective*>& rxList : m_axObjectiveLists)
        for (ZT_DisplayObjective* pxDisplay : rxList)
        {
            // Walks the nodes directly because EraseNode needs the node itself. The function
            // returns after the erase, so the loop does not step on from a removed node.
            for (auto* pxNode = pxDisplay->xMarkers.GetHead(); pxNode; pxNode = pxDisplay->xMarkers.GetNext(pxNode))
            {
                ZT_DisplayMarker* const pxMarker = &pxNode->m_xData;
                if (pxMarker->uMarkerGuid != uMarkerGuid)
                    continue;
                // The priority lists and m_pxNewMarker refer to the marker by address, so they
                // must let go before EraseNode removes it; otherwise the display code would go on
                // using a dead entry.
                m_xLocalPriority.Remove(pxMarker);
                m_xCoopPriority.Remove(pxMarker);
                if (m_pxNewMarker == pxMarker)
                {
                    m_pxNewMarker = nullptr;
                    m_fNewMarkerTimer = 0.0f;
                }
                pxDisplay->xMarkers.EraseNode(pxNode);
                if (pxDisplay->bHasAreaMarker)
                {
                    // The erased marker may have been the last zone, so the remaining ones are
                    // checked again; those without an entity do not count. With two zones, losing
                    // one keeps the flag, and losing the second clears it and rebuilds the rows.
                    bool bAnyArea = false;
                    for (ZT_DisplayMarker const& rxLeft : pxDisplay->xMarkers)
                        if (ZT_ClientEntity_ObjectiveMarker const* const pxEntity = Marker(rxLeft.uMarkerGuid))
                            bAnyArea |= pxEntity->GetPresentation().bMysteryZone;
                    if (!bAnyArea)
                    {
                        pxDisplay->bHasAreaMarker = false;
                        BuildListboxEntries();
                    }
                }
                return;
            }
        }
}
