/*
 * Keeps one investigation: a map of soldiers by guid, of whom those flagged assigned are sent to
 * the point. A new event enters through UpdateInvestigation, which rewrites target, cause and
 * position, lets ApplyRepeat escalate or refocus, and then has the soldiers scored again to choose
 * who goes. Membership is held twice, in m_xInvestigators and in the manager's soldier mapping, so
 * joining and leaving have to touch both. When an assigned soldier dies, ReportDeadAlly switches
 * the investigation to an ally search, which lasts until the next scoring clears it.
 */
#include "Project/Tamber4/Game/Independent/AI/ZT_InvestigationData.h"

#include "Project/Tamber4/Game/Independent/AI/ZT_Investigation_Manager.h"

#include <algorithm>
#include <cmath>

namespace ZT_InvestigationData_Local
{
namespace
{
constexpr unsigned int kuCauseDeadBody = 10;
constexpr unsigned int kuCauseDeadOfficer = 11;
constexpr unsigned int kuCauseAcquiring = 15;
constexpr unsigned int kuCauseSighting = 1;
constexpr unsigned int kuCauseContainerReaction = 19;
constexpr unsigned int kuCauseRefocusNoise = 20;
constexpr unsigned int kuCauseTNT = 21;
constexpr unsigned int kuCauseMissingAlly = 23;
constexpr unsigned int kuCause1001E = 25;
constexpr float kfPi = 3.14159265358979f;

float LengthSq(Tolva_Vector_3 const& rxV) { return rxV.x * rxV.x + rxV.y * rxV.y + rxV.z * rxV.z; }

Tolva_Vector_3 Minus(Tolva_Vector_3 const& rxA, Tolva_Vector_3 const& rxB)
{
    return Tolva_Vector_3{rxA.x - rxB.x, rxA.y - rxB.y, rxA.z - rxB.z};
}

// Stance 3 counts as dead even while bAlive is set, so RemoveInvestigatingActor takes the death
// path for such a soldier.
bool Alive(ZT_InvestigationActorFacts const& rxFacts) { return rxFacts.bAlive && rxFacts.iStance != 3; }
} // namespace
} // namespace ZT_InvestigationData_Local

ZT_InvestigationData::ZT_InvestigationData(ZT_Investigation_Manager& rxManager) : m_pxManager(&rxManager)
{
    m_auDeadAllies.reserve(kuDeadAllyReserve);
}

// A refocusing event starts the repeat count at 1. With a threshold of 3, two more quick repeats
// reach it: 2 is still below, 3 is not.
ZT_InvestigationData::ZT_InvestigationData(ZT_Investigation_Manager& rxManager, Tolva_Vector_3 const& rxPosition,
                                           unsigned int uTarget, unsigned int uSoldier, EscalationType eEscalation,
                                           unsigned int uCause, bool bRefocus, unsigned int uSoundType, float fTime,
                                           Tolva_Vector_3 const& rxDirection)
    : m_pxManager(&rxManager), m_uIdentifier(rxManager.TakeIdentifier()), m_uTargetGuid(uTarget), m_xPosition(rxPosition),
      m_fLastEventTime(fTime), m_fCreationTime(fTime), m_uRepeatCount(bRefocus ? 1u : 0u), m_eEscalation(eEscalation),
      m_uCause(uCause), m_uSoundType(uSoundType), m_xPreferredDirection(rxDirection)
{
    m_auDeadAllies.reserve(kuDeadAllyReserve);
    CopyTargetTraversal();
    AddNPCToInvestigation(uSoldier, true);
    // Even a forced join fails when the manager refuses the reaction, so the entry may be missing
    // and the investigation then starts with no investigators.
    if (ZT_ActorInvestigation* const pxFirst = Find(uSoldier))
    {
        pxFirst->bAssigned = true;
        pxFirst->fLastEventTime = m_pxManager->World().Now();
        pxFirst->bReactingToLastEvent = false;
    }
}

// The pointer leads into a std::map node: it survives inserts of other soldiers, but not the
// erasing of this entry.
ZT_InvestigationData::ZT_ActorInvestigation* ZT_InvestigationData::Find(unsigned int uGuid)
{
    auto const xIt = m_xInvestigators.find(uGuid);
    return xIt == m_xInvestigators.end() ? nullptr : &xIt->second;
}

ZT_InvestigationData::ZT_ActorInvestigation const* ZT_InvestigationData::FindInvestigator(unsigned int uGuid) const
{
    auto const xIt = m_xInvestigators.find(uGuid);
    return xIt == m_xInvestigators.end() ? nullptr : &xIt->second;
}

unsigned int ZT_InvestigationData::GetNumAssigned() const
{
    unsigned int uCount = 0;
    for (auto const& rxPair : m_xInvestigators)
        uCount += rxPair.second.bAssigned ? 1u : 0u;
    return uCount;
}

// Reads m_uTargetGuid, so it has to run after the target is set. The attractor is kept only with a
// non-zero traversal state, and a target that cannot be found clears both.
void ZT_InvestigationData::CopyTargetTraversal()
{
    ZT_InvestigationActorFacts xTarget;
    if (m_pxManager->World().GetActor(m_uTargetGuid, xTarget))
    {
        m_iTargetTraversalState = xTarget.iTraversalState;
        m_uTargetTraversalAttractor = xTarget.iTraversalState != 0 ? xTarget.uTraversalAttractor : 0u;
        return;
    }
    m_iTargetTraversalState = 0;
    m_uTargetTraversalAttractor = 0;
}

// A member who joins again gets a fresh entry, which restarts the join time and drops the started
// and assigned flags. False means that nothing was changed here.
bool ZT_InvestigationData::AddNPCToInvestigation(unsigned int uGuid, bool bForce)
{
    using namespace ZT_InvestigationData_Local;
    ZT_Investigation_World& rxWorld = m_pxManager->World();
    ZT_ActorInvestigation const* const pxOld = Find(uGuid);
    // Soldiers who left keep their entry for this test: unforced, they cannot come back until
    // UpdateInvestigation clears bLeft.
    if (!bForce && pxOld && pxOld->bLeft)
        return false;
    unsigned int const uReaction = m_uCause == kuCauseTNT ? kuReactionTNT : m_uCause == kuCause1001E ? kuReaction1001E : kuReactionInvestigate;
    // Asked before any membership changes, so a refused soldier stays in the investigation he
    // already has.
    if (!m_pxManager->TriggerInvestigationReaction(uGuid, uReaction, false))
        return false;
    // The soldier must leave his old investigation before he is mapped to this one. The old one
    // can be this very object, in which case pxOld dangles from here on.
    if (ZT_InvestigationData* const pxCurrent = m_pxManager->FindActorInvestigatingData(uGuid))
        pxCurrent->m_xInvestigators.erase(uGuid);
    m_pxManager->UnmapSoldier(uGuid);
    float const fNow = rxWorld.Now();
    ZT_ActorInvestigation xEntry;
    xEntry.fJoinTime = fNow;
    m_xInvestigators[uGuid] = xEntry;
    m_pxManager->MapSoldier(uGuid, m_uIdentifier);
    ZT_InvestigationActorFacts xSoldier;
    bool const bActor = rxWorld.GetActor(uGuid, xSoldier);
    // Leaving the individual level also changes which repeat threshold ApplyRepeat asks for.
    if (bActor && xSoldier.bBrain && m_eEscalation == INVESTIGATION_ESCALATION_INDIVIDUAL && (xSoldier.uSquadFlags & 0x100u))
        m_eEscalation = INVESTIGATION_ESCALATION_ALERTED;
    // A newcomer is also told of the allies who died before he joined.
    for (unsigned int const uDead : m_auDeadAllies)
        m_pxManager->SetDeadBodySpotted(uDead, uGuid, m_xPosition, m_fLastEventTime, true);
    // The size already includes the newcomer and also counts members who left. With three entries
    // before him he makes four and is assigned if within 50 units (2500 squared); as a fifth he
    // waits for the next scoring.
    if (m_eEscalation == INVESTIGATION_ESCALATION_SEARCH && m_xInvestigators.size() <= kuMaxSearchers && bActor &&
        LengthSq(Minus(xSoldier.xPosition, m_xPosition)) <= kfSearchJoinRangeSq)
        m_xInvestigators[uGuid].bAssigned = true;
    return true;
}

// A living soldier keeps his entry, marked as left; a dead one, or one whose actor is gone, is
// erased. Only the death of an assigned soldier starts an ally search.
void ZT_InvestigationData::RemoveInvestigatingActor(unsigned int uGuid)
{
    using namespace ZT_InvestigationData_Local;
    m_pxManager->UnmapSoldier(uGuid);
    auto const xIt = m_xInvestigators.find(uGuid);
    ZT_Investigation_World& rxWorld = m_pxManager->World();
    ZT_InvestigationActorFacts xSoldier;
    bool const bActor = rxWorld.GetActor(uGuid, xSoldier);
    if (bActor && Alive(xSoldier))
    {
        if (xIt != m_xInvestigators.end())
        {
            xIt->second.bLeft = true;
            xIt->second.bAssigned = false;
        }
        return;
    }
    if (xIt == m_xInvestigators.end())
        return;
    // Copied first, because erasing invalidates the iterator.
    bool const bAssigned = xIt->second.bAssigned;
    m_xInvestigators.erase(xIt);
    if (bAssigned)
        ReportDeadAlly(uGuid, bActor, xSoldier.xPosition);
}

void ZT_InvestigationData::ReportDeadAlly(unsigned int uDead, bool bHadActor, Tolva_Vector_3 const& rxDeadAt)
{
    using namespace ZT_InvestigationData_Local;
    ZT_Investigation_World& rxWorld = m_pxManager->World();
    // A full list only stops the recording of the guid; the search below still starts.
    if (m_auDeadAllies.size() < kuDeadAllyReserve)
        m_auDeadAllies.push_back(uDead);
    m_bSearchingForAlly = true;
    // With this set, SetHasInvestigatedInitialPoint no longer changes the search end time until a
    // new event clears the flag.
    m_bInitialPointInvestigated = true;
    // A first death at 100 allows the search from 120. A second at 110 keeps 120, while one at 130
    // moves it to 150.
    float const fNow = rxWorld.Now();
    // A time already in the future stays (NaN from an old record is not).
    if (!(m_fAllySearchTime > fNow))
        m_fAllySearchTime = fNow + kfAllySearchDelay;
    if (rxWorld.IsDestroyingAllEntities())
        return;
    // For these two causes the others are sent word of the place of death, provided the actor was
    // still found; otherwise the investigation's own position is used.
    bool const bOwnPosition = (m_uCause == kuCauseSighting || m_uCause == kuCauseAcquiring) && bHadActor;
    Tolva_Vector_3 const xAt = bOwnPosition ? rxDeadAt : m_xPosition;
    // The guids are collected before the manager is called, so a call that changed
    // m_xInvestigators could not break the loop.
    std::vector<unsigned int> auOthers;
    auOthers.reserve(m_xInvestigators.size());
    for (auto const& rxPair : m_xInvestigators)
        if (!rxPair.second.bLeft)
            auOthers.push_back(rxPair.first);
    for (unsigned int const uOther : auOthers)
        m_pxManager->SetDeadBodySpotted(uDead, uOther, xAt, m_fLastEventTime, true);
}

void ZT_InvestigationData::UpdateInvestigation(Tolva_Vector_3 const& rxPosition, unsigned int uGuid, unsigned int uTarget,
                                               EscalationType eEscalation, unsigned int uCause, bool bRefocus,
                                               Tolva_Vector_3 const& rxDirection, float fTime)
{
    ZT_Investigation_World& rxWorld = m_pxManager->World();
    float const fNow = rxWorld.Now();
    // An event stamped earlier than now is accepted only once the initial point has been
    // investigated and no ally search is running.
    if (fTime < fNow && !(m_bInitialPointInvestigated && !m_bSearchingForAlly))
        return;
    // Saved before it is overwritten below, since ApplyRepeat measures the gap from the previous
    // event.
    float const fPreviousLastEvent = m_fLastEventTime;
    // Events close together count as one. With the last at 10.0, one at 10.3 still moves the
    // position but changes neither time nor count; one at 10.6 does both.
    if (fTime > m_fLastEventTime + kfNewEventGap)
    {
        m_fLastEventTime = fNow;
        ++m_uEventCount;
    }
    // A milder event cannot lower the level already reached.
    m_eEscalation = std::max(m_eEscalation, eEscalation);
    m_uCause = uCause;
    m_uTargetGuid = uTarget;
    m_xPosition = rxPosition;
    m_xPreferredDirection = rxDirection;
    // Cleared so that reaching the new point sets a new search end time.
    m_bInitialPointInvestigated = false;
    if (ZT_ActorInvestigation* const pxSoldier = Find(uGuid))
    {
        pxSoldier->fLastEventTime = fNow;
        pxSoldier->bReactingToLastEvent = false;
    }
    CopyTargetTraversal();
    // Has to come before the assignment, which uses the position and escalation that a repeat may
    // change.
    if (bRefocus)
        ApplyRepeat(fTime, fPreviousLastEvent);
    // Those who left become candidates again, as scoring skips entries with bLeft set.
    for (auto& rxPair : m_xInvestigators)
        rxPair.second.bLeft = false;
    AssignMostAppropriateInvestigator();
}

void ZT_InvestigationData::ApplyRepeat(float fTime, float fPreviousLastEvent)
{
    using namespace ZT_InvestigationData_Local;
    ZT_Investigation_World& rxWorld = m_pxManager->World();
    ZT_InvestigationActorFacts xTarget;
    if (!rxWorld.GetActor(m_uTargetGuid, xTarget))
        return;
    // After an event at 10, one at 13 raises the count, while one at 15 resets it because the gap
    // must be under 5. A time no later than the previous event leaves the count alone.
    if (fTime > fPreviousLastEvent)
        m_uRepeatCount = fTime - fPreviousLastEvent < kfRepeatGap ? m_uRepeatCount + 1 : 0u;
    if (m_uRepeatCount == 0)
        return;
    int const iThreshold = rxWorld.GetRepeatThreshold(m_eEscalation > INVESTIGATION_ESCALATION_INDIVIDUAL);
    // The count is widened to a signed type so that a negative threshold compares as negative
    // instead of turning into a huge unsigned number.
    if (static_cast<long long>(m_uRepeatCount) < iThreshold)
    {
        m_bRefocused = false;
        return;
    }
    // This cause widens the search at the threshold and leaves the position where it was.
    if (m_uCause == kuCauseRefocusNoise)
    {
        m_eEscalation = INVESTIGATION_ESCALATION_SEARCH;
        return;
    }
    m_bRefocused = true;
    // From here the soldiers are sent to where the target really is, not to where the event was
    // placed.
    m_xPosition = xTarget.xPosition;
}

// The lowest score wins. rfScore is written only when the actor is found.
bool ZT_InvestigationData::ScoreSoldier(unsigned int uGuid, float const* afTuning, float& rfScore) const
{
    using namespace ZT_InvestigationData_Local;
    ZT_InvestigationActorFacts xSoldier;
    if (!m_pxManager->World().GetActor(uGuid, xSoldier))
        return false;
    Tolva_Vector_3 const xOffset = Minus(xSoldier.xPosition, m_xPosition);
    // Height costs extra: a soldier 6 across and 8 above scores 10 + 40 = 50, against 10 for one
    // at the same distance on the level.
    float const fDistance = std::sqrt(LengthSq(xOffset));
    // Up is -y: the vertical difference is the y difference.
    float fScore = fDistance + 5.0f * std::fabs(xOffset.y);
    // At most one penalty applies, with VIP tested first. A container reaction ignores rank
    // altogether.
    if (m_uCause != kuCauseContainerReaction)
    {
        if (xSoldier.bVIP)
            fScore += afTuning[2];
        else if (xSoldier.uEnemyType == 2)
            fScore += afTuning[0];
        else if (xSoldier.uEnemyType == 1)
            fScore += afTuning[1];
    }
    // Without a preferred direction this step is skipped, and the distance test prevents a
    // division by zero for a soldier standing on the point.
    if (LengthSq(m_xPreferredDirection) >= 1e-6f && fDistance > 0.0f)
    {
        // This is a cosine only if the preferred direction has unit length. The offset runs from
        // the point to the soldier, so those on the side it points to are favoured: with a factor
        // of 0.3, a score of 20 dead ahead becomes 6.
        float const fFacing = (xOffset.x * m_xPreferredDirection.x + xOffset.y * m_xPreferredDirection.y +
                               xOffset.z * m_xPreferredDirection.z) / fDistance;
        if (fFacing > std::cos(afTuning[4] * kfPi / 180.0f))
            fScore *= afTuning[3] * fFacing;
    }
    rfScore = fScore;
    return true;
}

void ZT_InvestigationData::AssignMostAppropriateInvestigator()
{
    ZT_Investigation_World& rxWorld = m_pxManager->World();
    // ScoreSoldier reads these by index, so the order must stay officer, sniper, VIP, factor,
    // cone.
    float const afTuning[5] = {rxWorld.GetTuning(kuOfficerPenaltyParam, 30.0f), rxWorld.GetTuning(kuSniperPenaltyParam, 30.0f),
                               rxWorld.GetTuning(kuVIPPenaltyParam, 50.0f), rxWorld.GetTuning(kuFacingFactorParam, 0.3f),
                               rxWorld.GetTuning(kuFacingConeParam, 40.0f)};
    std::vector<ScoredSoldier> axScored;
    axScored.reserve(m_xInvestigators.size());
    for (auto const& rxPair : m_xInvestigators)
    {
        float fScore = 0.0f;
        if (rxPair.second.bLeft || !ScoreSoldier(rxPair.first, afTuning, fScore))
            continue;
        // Before the earlier ones of equal score.
        auto const xAt = std::lower_bound(axScored.begin(), axScored.end(), fScore,
                                          [](ScoredSoldier const& rxA, float fB) { return rxA.fScore < fB; });
        // The map runs in rising guid order, so on a tie the higher guid goes first: 5 and 9 with
        // equal scores end up as 9, 5.
        axScored.insert(xAt, ScoredSoldier{fScore, rxPair.first});
    }
    if (!m_xInvestigators.empty())
    {
        for (auto& rxPair : m_xInvestigators)
            rxPair.second.bAssigned = false;
        // Fewer candidates than places simply means fewer assigned, down to none when nobody can
        // be scored.
        size_t const uCount = std::min<size_t>(axScored.size(), m_eEscalation == INVESTIGATION_ESCALATION_SEARCH ? kuMaxSearchers : 1u);
        for (size_t u = 0; u < uCount; ++u)
            m_xInvestigators[axScored[u].uGuid].bAssigned = true;
    }
    m_bSearchingForAlly = false;
}

void ZT_InvestigationData::ResetInvestigatingActorTimestamp(unsigned int uGuid)
{
    if (ZT_ActorInvestigation* const pxEntry = Find(uGuid))
    {
        pxEntry->fLastEventTime = m_pxManager->World().Now();
        pxEntry->bReactingToLastEvent = false;
    }
}

void ZT_InvestigationData::SetHasStarted(unsigned int uGuid)
{
    if (ZT_ActorInvestigation* const pxEntry = Find(uGuid))
        pxEntry->bStarted = true;
}

bool ZT_InvestigationData::HasStarted(unsigned int uGuid) const
{
    ZT_ActorInvestigation const* const pxEntry = FindInvestigator(uGuid);
    return pxEntry && pxEntry->bStarted;
}

// The flag holds until this soldier's timestamp is reset or he is the one named in an update.
void ZT_InvestigationData::SetIsReactingToLastEvent(unsigned int uGuid)
{
    if (ZT_ActorInvestigation* const pxEntry = Find(uGuid))
        pxEntry->bReactingToLastEvent = true;
}

bool ZT_InvestigationData::IsAssignedInvestigator(unsigned int uGuid) const
{
    ZT_ActorInvestigation const* const pxEntry = FindInvestigator(uGuid);
    return pxEntry && pxEntry->bAssigned;
}

// Strictly more than the delay: a soldier who joined at 10 cannot propagate at 11.5, only after
// it.
bool ZT_InvestigationData::CanPropagate(unsigned int uGuid) const
{
    ZT_ActorInvestigation const* const pxEntry = FindInvestigator(uGuid);
    return pxEntry && m_pxManager->World().Now() - pxEntry->fJoinTime > kfPropagateAfter;
}

unsigned int ZT_InvestigationData::FindNearestInvestigatorWithLOF(unsigned int uGuid) const
{
    using namespace ZT_InvestigationData_Local;
    ZT_Investigation_World const& rxWorld = m_pxManager->World();
    ZT_InvestigationActorFacts xSoldier;
    if (!rxWorld.GetActor(uGuid, xSoldier) || !rxWorld.HasLOFData())
        return kuNoGuid;
    unsigned int uBest = kuNoGuid;
    float fBestSq = 0.0f;
    for (auto const& rxPair : m_xInvestigators)
    {
        ZT_InvestigationActorFacts xOther;
        // The line of sight query comes last, so it is made only for assigned soldiers whose actor
        // exists.
        if (rxPair.first == uGuid || !rxPair.second.bAssigned || !rxWorld.GetActor(rxPair.first, xOther) ||
            !rxWorld.CanSeeWP(uGuid, rxPair.first))
            continue;
        float const fDistanceSq = LengthSq(Minus(xOther.xPosition, xSoldier.xPosition));
        if (uBest == kuNoGuid || fDistanceSq < fBestSq)
        {
            uBest = rxPair.first;
            fBestSq = fDistanceSq;
        }
    }
    return uBest;
}

// Takes the first visible member in guid order, not the nearest, and does not ask whether he is
// assigned or has left. rxPosition is untouched on false.
bool ZT_InvestigationData::CalculateReturnLookPosition(unsigned int uGuid, Tolva_Vector_3& rxPosition) const
{
    ZT_Investigation_World const& rxWorld = m_pxManager->World();
    if (!rxWorld.HasLOFData())
        return false;
    for (auto const& rxPair : m_xInvestigators)
    {
        ZT_InvestigationActorFacts xOther;
        if (rxPair.first != uGuid && rxWorld.GetActor(rxPair.first, xOther) && rxWorld.CanSeeWP(uGuid, rxPair.first))
        {
            rxPosition = xOther.xPosition;
            return true;
        }
    }
    return false;
}

bool ZT_InvestigationData::CanSearchForAlly() const
{
    return m_bSearchingForAlly && m_pxManager->World().Now() >= m_fAllySearchTime;
}

// During an ally search, each recorded body the manager still knows must have been investigated;
// one it does not know holds nothing up. Otherwise the wait ends when no assigned member remains.
bool ZT_InvestigationData::CanFinishWaitingForAlly() const
{
    if (m_bSearchingForAlly)
    {
        for (unsigned int const uDead : m_auDeadAllies)
        {
            ZT_Investigation_Manager::ZT_DeadBodyInvestigationData const* const pxBody = m_pxManager->FindDeadBody(uDead);
            if (pxBody && !pxBody->bInvestigated)
                return false;
        }
        return true;
    }
    for (auto const& rxPair : m_xInvestigators)
        if (rxPair.second.bAssigned && !rxPair.second.bLeft)
            return false;
    return true;
}

void ZT_InvestigationData::SetHasInvestigatedInitialPoint()
{
    using namespace ZT_InvestigationData_Local;
    // Only the first arrival sets the end time, so later calls cannot prolong the search.
    if (!m_bInitialPointInvestigated)
    {
        float const fNow = m_pxManager->World().Now();
        m_fSearchEndTime = fNow + (m_eEscalation == INVESTIGATION_ESCALATION_SEARCH ? kfEscalatedSearchTime : kfSearchTime);
        m_bInitialPointInvestigated = true;
    }
    // Done on each call, even when the point was already marked. For these causes m_uTargetGuid
    // names the body or the missing ally.
    if (m_uCause == kuCauseDeadBody || m_uCause == kuCauseDeadOfficer)
        m_pxManager->SetDeadBodyInvestigated(m_uTargetGuid, true);
    else if (m_uCause == kuCauseMissingAlly)
        m_pxManager->SetMissingAllyInvestigated(m_uTargetGuid);
}
