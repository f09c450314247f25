// ZT_Investigation_Manager: dead bodies (sightings, records, revisits).
#include "Project/Tamber4/Game/Independent/AI/ZT_Investigation_Manager.h"

#include <algorithm>

namespace ZT_Investigation_Manager_Bodies_Local
{
namespace
{
constexpr unsigned int kuBodyCauseDeadBody = 10;
constexpr unsigned int kuBodyCauseDeadOfficer = 11;
constexpr unsigned int kuBodyCauseMissingAlly = 23;
// Compared with an observer's uBestThreatLKPState in HandleBodyFinder, unlike the three values
// above, which are causes given to AddInvestigationData.
constexpr unsigned int kuBodyStateValidated = 2;

// Leaves out the square root, so a caller has to compare the result with a squared limit. Points
// (0, 0, 0) and (3, 0, 2) give 13, not 3.6.
float BodyDistanceSq(Tolva_Vector_3 const& rxA, Tolva_Vector_3 const& rxB)
{
    float const fX = rxA.x - rxB.x, fY = rxA.y - rxB.y, fZ = rxA.z - rxB.z;
    return fX * fX + fY * fY + fZ * fZ;
}

bool HasFinder(ZT_Investigation_Manager::ZT_DeadBodyInvestigationData const& rxRecord, unsigned int uGuid)
{
    return std::find(rxRecord.auFinders.begin(), rxRecord.auFinders.end(), uGuid) != rxRecord.auFinders.end();
}
} // namespace
} // namespace ZT_Investigation_Manager_Bodies_Local

// Gives null when the body has no record. The pointer leads into m_xDeadBodies, so it must not be
// kept past an erase of that record or a load that replaces the map.
ZT_Investigation_Manager::ZT_DeadBodyInvestigationData const* ZT_Investigation_Manager::FindDeadBody(unsigned int uBody) const
{
    auto const xIt = m_xDeadBodies.find(uBody);
    return xIt == m_xDeadBodies.end() ? nullptr : &xIt->second;
}

// Meant for a body without a record: on a known one the index would return the old entry and reset
// both its times. With fRevisitTime at now, the time test in BodyCanBeRevisited passes at once.
ZT_Investigation_Manager::ZT_DeadBodyInvestigationData& ZT_Investigation_Manager::NewBodyRecord(unsigned int uBody)
{
    ZT_DeadBodyInvestigationData& rxRecord = m_xDeadBodies[uBody];
    float const fNow = World().Now();
    rxRecord.fSpottedTime = fNow;
    rxRecord.fRevisitTime = fNow;
    // SetDeadBodySpotted stops adding at kuMaxFinders, so this one allocation covers all the
    // finders it will push.
    rxRecord.auFinders.reserve(kuMaxFinders);
    return rxRecord;
}

// Searches the list HandleBodies last fetched, not the world itself. The result is null for an
// actor that is not an observer there, and the pointer ends with the next refill of the list.
ZT_InvestigationObserver const* ZT_Investigation_Manager::FindObserver(unsigned int uGuid) const
{
    for (ZT_InvestigationObserver const& rxObserver : m_axObserverScratch)
        if (rxObserver.uGuid == uGuid)
            return &rxObserver;
    return nullptr;
}

// The observer list has to be refilled first, because the revisit and finder checks look soldiers
// up in it through FindObserver. Sightings run before records, so a body reported in this pass can
// already get its investigation in the same pass.
void ZT_Investigation_Manager::HandleBodies()
{
    m_axObserverScratch.clear();
    World().GetObservers(m_axObserverScratch);
    for (size_t u = 0; u < m_axObserverScratch.size(); ++u)
        HandleSightings(m_axObserverScratch[u]);
    HandleBodyRecords();
}

// Sorts each sighting three ways: an investigated body may be revisited, a body this observer
// already reported is passed over, and the rest go to SetDeadBodySpotted.
void ZT_Investigation_Manager::HandleSightings(ZT_InvestigationObserver const& rxObserver)
{
    using namespace ZT_Investigation_Manager_Bodies_Local;
    ZT_Investigation_World& rxWorld = World();
    unsigned int auBodies[kuMaxSightings] = {};
    Tolva_Vector_3 axPositions[kuMaxSightings];
    // The count is capped at the array size, so the loop stays inside both arrays whatever number
    // GetSightings returns.
    unsigned int const uCount = std::min(rxWorld.GetSightings(rxObserver.uGuid, auBodies, axPositions, kuMaxSightings), kuMaxSightings);
    unsigned int const uObserver = rxObserver.uGuid;
    for (unsigned int u = 0; u < uCount; ++u)
    {
        unsigned int const uBody = auBodies[u];
        auto const xIt = m_xDeadBodies.find(uBody);
        if (xIt != m_xDeadBodies.end() && xIt->second.bInvestigated)
        {
            if (HandleRevisit(uObserver, uBody, axPositions[u]))
                return;
            continue;
        }
        // A missing-ally record is let through even for a known finder, since seeing the body is
        // what turns that record into a found body.
        if (xIt != m_xDeadBodies.end() && !xIt->second.bMissingAlly && HasFinder(xIt->second, uObserver))
            continue;
        ZT_InvestigationActorFacts xBody;
        // Bodies flagged bLevelDeadBody, and those whose actor does not resolve, never get a
        // record from here. The time 0.0f makes SetDeadBodySpotted use the current time.
        if (rxWorld.GetActor(uBody, xBody) && !xBody.bLevelDeadBody)
            SetDeadBodySpotted(uBody, uObserver, axPositions[u], 0.0f, false);
    }
}

// True when the revisit is entered (the observer's other sightings wait).
bool ZT_Investigation_Manager::HandleRevisit(unsigned int uObserver, unsigned int uBody, Tolva_Vector_3 const& rxAt)
{
    using namespace ZT_Investigation_Manager_Bodies_Local;
    ZT_Investigation_World& rxWorld = World();
    // The order matters: the reaction is triggered only for a soldier and body that passed the
    // check, and nothing in the records changes unless the reaction was accepted.
    if (!CanRevisitDeadBody(uObserver, uBody) || !TriggerInvestigationReaction(uObserver, kuReactionRevisit, false))
        return false;
    float const fDelay = rxWorld.GetTuning(kuRevisitDelayParam, 60.0f);
    float const fNow = rxWorld.Now();
    ZT_DeadBodyInvestigationData& rxRecord = m_xDeadBodies[uBody];
    // Marks the body as being looked at. DropStaleRevisits puts a real time back when the
    // soldier's revisit ends.
    rxRecord.fRevisitTime = kfRevisitLocked;
    unsigned int uRevisited = uBody;
    // Investigated bodies near this one are put off too, so the group is not revisited one after
    // another. With now at 100 and a delay of 60, an untrapped neighbour gets 160. A trapped
    // neighbour takes over the lock, and the body that held it gets 160 instead. With several
    // trapped neighbours, the last in map order is kept.
    for (auto& rxPair : m_xDeadBodies)
    {
        if (rxPair.first == uBody || !rxPair.second.bInvestigated || BodyDistanceSq(rxPair.second.xPosition, rxAt) > kfBodyNearSq)
            continue;
        ZT_InvestigationActorFacts xOther;
        if (rxWorld.GetActor(rxPair.first, xOther) && xOther.uTrapGuid != kuNoGuid)
        {
            // A trapped body nearby is the one looked at.
            m_xDeadBodies[uRevisited].fRevisitTime = fNow + fDelay;
            rxPair.second.fRevisitTime = kfRevisitLocked;
            uRevisited = rxPair.first;
        }
        else
            rxPair.second.fRevisitTime = fNow + fDelay;
    }
    // Stores the body finally chosen, which may differ from uBody. While this entry exists,
    // CanRevisitDeadBody refuses the soldier another revisit.
    m_xRevisits[uObserver] = uRevisited;
    return true;
}

// Offers each open body to its finders in the order they were recorded, until one of them closes
// the record. A body that stays open is tried again on the next pass.
void ZT_Investigation_Manager::HandleBodyRecords()
{
    // The guids are gathered first so that the loop below does not walk the map while handling a
    // finder may change it.
    m_auGuidScratch.clear();
    for (auto const& rxPair : m_xDeadBodies)
        if (!rxPair.second.bInvestigated)
            m_auGuidScratch.push_back(rxPair.first);
    for (unsigned int const uBody : m_auGuidScratch)
    {
        auto xIt = m_xDeadBodies.find(uBody);
        if (xIt == m_xDeadBodies.end())
            continue;
        // A copy, because the record may be changed or erased while its finders are handled.
        std::vector<unsigned int> const auFinders(xIt->second.auFinders);
        for (unsigned int const uFinder : auFinders)
        {
            // Looked up again for every finder: the previous one may have closed the body or
            // removed its record, and an old iterator would then be invalid.
            xIt = m_xDeadBodies.find(uBody);
            if (xIt == m_xDeadBodies.end() || xIt->second.bInvestigated)
                break;
            HandleBodyFinder(uBody, xIt->second, uFinder);
        }
    }
}

// Either closes the record without an investigation, starts or updates one for this finder, or
// returns with nothing changed so that a later pass can try again. Finders that are dead or absent
// from the observer list are passed over.
void ZT_Investigation_Manager::HandleBodyFinder(unsigned int uBody, ZT_DeadBodyInvestigationData& rxRecord, unsigned int uFinder)
{
    using namespace ZT_Investigation_Manager_Bodies_Local;
    ZT_Investigation_World& rxWorld = World();
    ZT_InvestigationObserver const* const pxFinder = FindObserver(uFinder);
    if (!pxFinder || pxFinder->bDead)
        return;
    ZT_InvestigationActorFacts xFinder;
    rxWorld.GetActor(uFinder, xFinder);
    // A finder with this squad flag closes the body at once, unless its threat state is validated
    // or it is already investigating; then the normal path below applies.
    if ((xFinder.uSquadFlags & 0x100u) && pxFinder->uBestThreatLKPState != kuBodyStateValidated && !IsInvestigating(uFinder))
    {
        rxRecord.bInvestigated = true;
        return;
    }
    ZT_InvestigationActorFacts xBody;
    if (rxWorld.GetActor(uBody, xBody) && xBody.iVehicleType != 63)
    {
        rxRecord.bInvestigated = true;
        return;
    }
    ZT_InvestigationObserver const* const pxBodyProxy = FindObserver(uBody);
    // The missing-ally flag is tested first and wins over the enemy type. A missing ally of type 2
    // gives 23, a found body of type 2 gives 11, and a body with another type or no entry in the
    // observer list gives 10.
    unsigned int const uCause = rxRecord.bMissingAlly                        ? kuBodyCauseMissingAlly
                                : pxBodyProxy && pxBodyProxy->uEnemyType == 2 ? kuBodyCauseDeadOfficer
                                                                               : kuBodyCauseDeadBody;
    if (!pxFinder->bObserver || !ShouldConsiderActorForRegistration(uFinder, uCause, 0))
        return;
    // A finder already busy is given the body only if its first point is done or its last event is
    // older than the sighting. With a last event at 40 and a sighting at 55 it switches; with a
    // last event at 60 it must finish the first point. A missing ally also needs CanSearchForAlly.
    if (ZT_InvestigationData const* const pxCurrent = FindActorInvestigatingData(uFinder))
    {
        bool const bAllyOk = uCause != kuBodyCauseMissingAlly || pxCurrent->CanSearchForAlly();
        bool const bReady = pxCurrent->HasInvestigatedInitialPoint() || pxCurrent->GetLastEventTime() < rxRecord.fSpottedTime;
        if (!bAllyOk || !bReady)
            return;
    }
    // Copied so that the call below does not depend on a reference into a record that may change
    // meanwhile.
    Tolva_Vector_3 const xAt = rxRecord.xPosition;
    AddInvestigationData(uFinder, uBody, xAt, uCause, false, 0, 0.0f);
    // Fetched afresh, since pxCurrent was read before the call and may have been null.
    if (uCause == kuBodyCauseMissingAlly)
        if (ZT_InvestigationData* const pxData = FindActorInvestigatingData(uFinder))
            pxData->SetupSearchForAlly();
}

// Creates or updates the body's record, tells the actors concerned, then settles which of several
// close bodies stays open. A body reported by itself, or an actor that does not resolve, leaves
// everything as it was. An fTime of 0 stands for now; another value is stored as given.
void ZT_Investigation_Manager::SetDeadBodySpotted(unsigned int uBody, unsigned int uSpotter, Tolva_Vector_3 const& rxPosition,
                                                  float fTime, bool bMissingAlly)
{
    using namespace ZT_Investigation_Manager_Bodies_Local;
    ZT_Investigation_World& rxWorld = World();
    ZT_InvestigationActorFacts xBody;
    ZT_InvestigationActorFacts xSpotter;
    if (uBody == uSpotter || !rxWorld.GetActor(uBody, xBody) || !rxWorld.GetActor(uSpotter, xSpotter))
        return;
    // Has to be taken before NewBodyRecord, which adds the entry and would make every body look
    // known.
    bool const bNew = m_xDeadBodies.find(uBody) == m_xDeadBodies.end();
    ZT_DeadBodyInvestigationData& rxRecord = bNew ? NewBodyRecord(uBody) : m_xDeadBodies[uBody];
    if (bNew && !bMissingAlly)
    {
        rxWorld.NotifyActor(uSpotter, ZT_Investigation_World::ON_HAS_FOUND_DEAD_BODY);
        rxWorld.NotifyActor(uBody, ZT_Investigation_World::ON_MY_DEAD_BODY_FOUND);
    }
    // Read before the spotter is added below; afterwards it would be true for nearly every spotter
    // and the ON_SPOOKED message would be lost.
    bool const bKnownFinder = HasFinder(rxRecord, uSpotter);
    if (!bMissingAlly)
    {
        // The missing ally has now been seen as a body. The earlier finders knew only that it was
        // missing, so they are notified as well. This relies on the old flag, which is overwritten
        // further down.
        if (rxRecord.bMissingAlly)
        {
            rxWorld.NotifyActor(uSpotter, ZT_Investigation_World::ON_HAS_FOUND_DEAD_BODY);
            rxWorld.NotifyActor(uBody, ZT_Investigation_World::ON_MY_DEAD_BODY_FOUND);
            for (unsigned int const uFinder : rxRecord.auFinders)
                rxWorld.NotifyActor(uFinder, ZT_Investigation_World::ON_SPOOKED);
        }
        else if (!bKnownFinder)
            rxWorld.NotifyActor(uSpotter, ZT_Investigation_World::ON_SPOOKED);
    }
    // A spotter is listed once, and a full list keeps its first kuMaxFinders entries.
    if (!bKnownFinder && rxRecord.auFinders.size() < kuMaxFinders)
        rxRecord.auFinders.push_back(uSpotter);
    rxRecord.xPosition = rxPosition;
    rxRecord.fSpottedTime = fTime != 0.0f ? fTime : rxWorld.Now();
    rxRecord.bMissingAlly = bMissingAlly;
    MarkNearbyBodies(uBody, rxPosition, xSpotter.uTrapGuid);
}

// A body reported within 4 m of another one not yet investigated: a spotter
// without a trap leaves this body to the other's investigation; one with a
// trap marks the others instead.
void ZT_Investigation_Manager::MarkNearbyBodies(unsigned int uBody, Tolva_Vector_3 const& rxPosition, unsigned int uTrapGuid)
{
    using namespace ZT_Investigation_Manager_Bodies_Local;
    for (auto& rxPair : m_xDeadBodies)
    {
        // An investigated neighbour does not count, since it has no pending investigation to which
        // this body could be left.
        if (rxPair.first == uBody || rxPair.second.bInvestigated || BodyDistanceSq(rxPair.second.xPosition, rxPosition) > kfBodyNearSq)
            continue;
        if (uTrapGuid == kuNoGuid)
        {
            m_xDeadBodies[uBody].bInvestigated = true;
            return;
        }
        rxPair.second.bInvestigated = true;
    }
}

// Missing-ally records are left alone here; SetMissingAllyInvestigated closes those.
void ZT_Investigation_Manager::SetDeadBodyInvestigated(unsigned int uBody, bool bFlag)
{
    auto const xIt = m_xDeadBodies.find(uBody);
    if (xIt == m_xDeadBodies.end() || xIt->second.bMissingAlly)
        return;
    xIt->second.bInvestigated = bFlag;
    // Only closing a body starts the wait: closed at 100 with a delay of 60, it can be revisited
    // from 160. Reopening it keeps the old time.
    if (bFlag)
        xIt->second.fRevisitTime = World().Now() + World().GetTuning(kuRevisitDelayParam, 60.0f);
}

// The record is erased rather than marked, so a later sighting of the actor starts a new one with
// the full first-discovery messages. A record already turned into a found body stays.
void ZT_Investigation_Manager::SetMissingAllyInvestigated(unsigned int uBody)
{
    auto const xIt = m_xDeadBodies.find(uBody);
    if (xIt != m_xDeadBodies.end() && xIt->second.bMissingAlly)
        m_xDeadBodies.erase(xIt);
}

bool ZT_Investigation_Manager::BodyCanBeRevisited(unsigned int uBody) const
{
    ZT_InvestigationActorFacts xBody;
    // A trap lets the body pass whatever its revisit time, and even without a record.
    if (World().GetActor(uBody, xBody) && xBody.uTrapGuid != kuNoGuid)
        return true;
    ZT_DeadBodyInvestigationData const* const pxRecord = FindDeadBody(uBody);
    return pxRecord && World().Now() >= pxRecord->fRevisitTime;
}

// Needs a current observer list, as a soldier missing from it is refused. The soldier must also
// have no revisit under way, a threat state of 0 and no running investigation.
bool ZT_Investigation_Manager::CanRevisitDeadBody(unsigned int uSoldier, unsigned int uBody) const
{
    if (m_xRevisits.count(uSoldier) || !BodyCanBeRevisited(uBody))
        return false;
    ZT_InvestigationObserver const* const pxProxy = FindObserver(uSoldier);
    if (!pxProxy || !pxProxy->bObserver || !ShouldConsiderActorForRegistration(uSoldier, ZT_Investigation_Manager_Bodies_Local::kuBodyCauseDeadBody, 0) ||
        pxProxy->uBestThreatLKPState != 0 || IsInvestigating(uSoldier))
        return false;
    ZT_InvestigationActorFacts xSoldier;
    // Only an actor that resolves and is on a gamescene node is turned away here; one that does
    // not resolve passes.
    return !(World().GetActor(uSoldier, xSoldier) && xSoldier.bOnGamesceneNode);
}

// Ends revisits whose soldier is gone, dead, in stance 3, or has a brain but no running reaction.
// The reaction test is left out for a soldier without a brain.
void ZT_Investigation_Manager::DropStaleRevisits()
{
    ZT_Investigation_World& rxWorld = World();
    float const fDelay = rxWorld.GetTuning(kuRevisitDelayParam, 60.0f);
    for (auto xIt = m_xRevisits.begin(); xIt != m_xRevisits.end();)
    {
        ZT_InvestigationActorFacts xSoldier;
        bool const bActor = rxWorld.GetActor(xIt->first, xSoldier);
        bool const bStale = !bActor || !xSoldier.bAlive || xSoldier.iStance == 3 || (xSoldier.bBrain && xSoldier.uRunningReaction == 0);
        if (!bStale)
        {
            ++xIt;
            continue;
        }
        auto const xBody = m_xDeadBodies.find(xIt->second);
        if (xBody != m_xDeadBodies.end())
        {
            // Replaces the lock set by HandleRevisit, so the wait counts from the end of the
            // visit. With the finders cleared, earlier ones count as new if the body is reported
            // again.
            xBody->second.fRevisitTime = rxWorld.Now() + fDelay;
            xBody->second.auFinders.clear();
        }
        // Erasing invalidates the iterator, so the loop goes on from the one returned and has no
        // increment in its header.
        xIt = m_xRevisits.erase(xIt);
    }
}

// Returns true only when a standing place beside the body was found. rxPosition is an input as
// well: it must already lie within kfAnimDistance of the body's observer entry for the search to
// run.
bool ZT_Investigation_Manager::ResolveDeadBodyPosition(unsigned int uSoldier, unsigned int uBody, Tolva_Vector_3& rxPosition) const
{
    using namespace ZT_Investigation_Manager_Bodies_Local;
    ZT_Investigation_World& rxWorld = World();
    ZT_InvestigationActorFacts xSoldier;
    ZT_InvestigationActorFacts xBody;
    ZT_InvestigationObserver const* const pxProxy = FindObserver(uBody);
    bool bResolved = false;
    if (pxProxy && rxWorld.GetActor(uSoldier, xSoldier) && rxWorld.GetActor(uBody, xBody) &&
        BodyDistanceSq(rxPosition, pxProxy->xPosition) < kfAnimDistance * kfAnimDistance)
    {
        Tolva_Vector_3 const& rxAxis = xBody.xFirstAxis;
        // Tries both sides of the body along its first axis: an axis of (1, 0, 0) gives that
        // offset and (-1, 0, 0).
        Tolva_Vector_3 const axOffsets[2] = {rxAxis, Tolva_Vector_3{-rxAxis.x, -rxAxis.y, -rxAxis.z}};
        float fBestSq = 0.0f;
        for (Tolva_Vector_3 const& rxOffset : axOffsets)
        {
            Tolva_Vector_3 xStand{};
            if (!rxWorld.ResolveStandNearbyPosition(uBody, rxOffset, xStand))
                continue;
            float const fDistanceSq = BodyDistanceSq(xStand, xSoldier.xPosition);
            // The first place found is taken whatever fBestSq holds, then a strictly nearer one
            // replaces it. Squared distances of 9 and 4 pick the second; equal ones keep the
            // first.
            if (!bResolved || fDistanceSq < fBestSq)
            {
                bResolved = true;
                fBestSq = fDistanceSq;
                rxPosition = xStand;
            }
        }
    }
    // Runs on both outcomes, so rxPosition may move even when the result is false.
    rxWorld.ResolveToUnoccupiedPosition(rxPosition, uSoldier, 241);
    return bResolved;
}
