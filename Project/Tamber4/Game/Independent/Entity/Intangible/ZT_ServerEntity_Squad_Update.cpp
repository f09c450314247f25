// The squad's frame: the threaded counts and position, the main-thread
// events, escalation, merging, the best-threat election and de-escalation.
#include "Project/Tamber4/Game/Independent/Entity/Intangible/ZT_ServerEntity_Squad.h"

#include "Project/Kovo/Behaviour/Kovo_Behaviour.h"
#include "Project/Tamber4/Game/Independent/Entity/Intangible/ZT_ServerEntity_Squad_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/Intangible/ZT_SquadMember.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/ZT_Brain_Squad.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"

namespace ZT_ServerEntity_Squad_UpdateLocal
{
// Behaviour type numbers for IsBaseOrDerivativeOf. The first lets a squad take in members; the
// other two mark a squad that holds back a joint de-escalation.
constexpr unsigned int kuSquadAdvance = 1011;
constexpr unsigned int kuSquadSearch = 1008;
constexpr unsigned int kuSquadLocationDefend = 1004;

} // namespace ZT_ServerEntity_Squad_UpdateLocal

namespace SquadUpdateLocal = ZT_ServerEntity_Squad_UpdateLocal;

// -- Threaded ----------------------------------------------------------------

void ZT_ServerEntity_Squad::TakeMemberSnapshots()
{
    // Runs for the whole list, so that every squad's position belongs to the same frame before
    // others compare against it.
    GetList().ForEach([](ZT_ServerEntity_Squad* pxSquad) { pxSquad->TakeMemberSnapshot(); });
}

// Refreshes members and position, then stamps the frame so that ThreadedUpdate does not repeat
// that work in the same frame.
void ZT_ServerEntity_Squad::TakeMemberSnapshot()
{
    RunThreadedPass(PART_MEMBERS | PART_POSITION);
    m_uSnapshotFrame = Tolva_Timers::GetFrameNumber();
}

// Picks the parts this frame needs and does them in one walk over the members. Cheap squads get no
// alert counts. The highest known state is left alone while the threat is an AI actor, because
// UpdateEscalation decides that case without it.
void ZT_ServerEntity_Squad::ThreadedUpdate()
{
    unsigned int uParts = m_uSnapshotFrame == Tolva_Timers::GetFrameNumber() ? 0u : PART_MEMBERS | PART_POSITION;
    if (!IsSquadCheapAI())
        uParts |= PART_COUNTS;
    ZT_ServerEntity_Actor const* const pxThreat = ZT_ServerEntity_Actor::GetList().FindEntity(m_uBestThreatGuid, true);
    if (!pxThreat || pxThreat->IsControlledByAnyPlayer())
        uParts |= PART_LKP;
    RunThreadedPass(uParts);
}

// These three run a single part of the pass for callers that need just that.
void ZT_ServerEntity_Squad::UpdateTransientData() { RunThreadedPass(PART_MEMBERS); }
void ZT_ServerEntity_Squad::ThreadedUpdateEvents() { RunThreadedPass(PART_COUNTS); }
void ZT_ServerEntity_Squad::UpdateSquadPosition() { RunThreadedPass(PART_POSITION); }

// One walk over the members serves whichever parts are asked for; figures of parts not asked for
// keep their values.
void ZT_ServerEntity_Squad::RunThreadedPass(unsigned int uParts)
{
    if (uParts & PART_MEMBERS)
    {
        // The member records are refreshed once per engine frame.
        unsigned int const uFrame = Tolva_Timers::GetFrameNumber();
        // A second request in the same frame drops the refresh, and the loop then uses the actors
        // the members already hold.
        if (m_uTransientUpdateFrame == uFrame)
            uParts &= ~PART_MEMBERS;
        m_uTransientUpdateFrame = uFrame;
    }
    if (uParts & PART_COUNTS)
    {
        // The counts start from zero, and the alerted byte must be settled before the loop because
        // CountMember reads it.
        m_uNumRelaxed = m_uNumSuspicious = m_uNumInCombat = 0;
        bool const bInvestigating = (m_uFlags & kuFlagInvestigating) && !DoesGoalPreventInvestigate();
        m_ucAlerted = ((m_uFlags & kuFlagEscalated) || bInvestigating) ? 1 : 0;
    }
    ZT_Squad_Neighbours const& rxNeighbours = Neighbours();
    Tolva_Vector_3 xSum;
    unsigned int uActive = 0;
    unsigned int uHighest = 0;
    for (ZT_SquadMember* const pxMember : m_apxMembers)
    {
        bool bFresh = false;
        ZT_ServerEntity_Actor const* const pxActor = (uParts & PART_MEMBERS) ? pxMember->Refresh(bFresh) : pxMember->GetActor();
        if (uParts & PART_COUNTS)
            CountMember(rxNeighbours, *pxMember, pxActor);
        if ((uParts & PART_POSITION) && pxActor && pxActor->IsEntityActive())
        {
            // Right after a refresh the member's recorded position is used, otherwise the actor's
            // own. Inactive actors do not pull on the average.
            xSum = xSum + (bFresh ? pxMember->GetLastPosition() : pxActor->GetPosition());
            ++uActive;
        }
        // A state of 4 or more ends the search for a higher one; the loop still runs for the other
        // parts.
        if ((uParts & PART_LKP) && uHighest < 4 && IsLiving(pxActor) && rxNeighbours.HasBrain(*pxActor))
        {
            unsigned int const uState = rxNeighbours.GetKnownLKPState(*pxActor, m_uBestThreatGuid);
            uHighest = uState > uHighest ? uState : uHighest;
        }
    }
    // Active members at x 2 and 6 sum to 8, and times 0.5 that gives 4. One active member's sum is
    // already its position, and with none the division by zero is avoided and the default vector
    // stays.
    if (uParts & PART_POSITION)
        m_xPosition = uActive > 1 ? xSum * (1.0f / static_cast<float>(uActive)) : xSum;
    // Clamped because the field is one byte: 256 would otherwise be stored as 0.
    if (uParts & PART_LKP)
        m_ucHighestKnownLKPState = static_cast<unsigned char>(uHighest > 255 ? 255 : uHighest);
}

// Sorts one member into a count. No actor, no alert state, 0 and 4 are relaxed, 2 is combat, and 1
// depends on the squad. State 3 or one above 4 goes into no count, so the three can add up to less
// than the member count.
void ZT_ServerEntity_Squad::CountMember(ZT_Squad_Neighbours const& rxNeighbours, ZT_SquadMember const& rxMember,
                                        ZT_ServerEntity_Actor const* pxActor)
{
    unsigned int uState = 0;
    if (!pxActor || !rxNeighbours.GetAlertState(*pxActor, uState) || uState == 0 || uState == 4)
        ++m_uNumRelaxed;
    else if (uState == 2)
        ++m_uNumInCombat;
    else if (uState == 1)
    {
        // A member in state 1 counts as suspicious if the squad is alerted or that member is
        // investigating; otherwise it still passes for relaxed.
        if (m_ucAlerted || rxNeighbours.IsInvestigating(rxMember.GetActorGuid()))
            ++m_uNumSuspicious;
        else
            ++m_uNumRelaxed;
    }
}

// The same search as the pass's highest-state part, but for a target of the caller's choice and
// without storing the result. Stops at 4 or above.
unsigned char ZT_ServerEntity_Squad::DetermineHighestMemberKnownLKPState(unsigned int uTarget) const
{
    unsigned int uHighest = 0;
    ZT_Squad_Neighbours const& rxNeighbours = Neighbours();
    for (ZT_SquadMember const* const pxMember : m_apxMembers)
    {
        ZT_ServerEntity_Actor const* const pxActor = pxMember->GetActor();
        if (!IsLiving(pxActor) || !rxNeighbours.HasBrain(*pxActor))
            continue;
        unsigned int const uState = rxNeighbours.GetKnownLKPState(*pxActor, uTarget);
        uHighest = uState > uHighest ? uState : uHighest;
        if (uHighest >= 4)
            break;
    }
    return static_cast<unsigned char>(uHighest > 255 ? 255 : uHighest);
}

// -- Events ------------------------------------------------------------------

void ZT_ServerEntity_Squad::RaiseCountEvents()
{
    // This latch follows the alerted byte, so the event is sent again each time the squad becomes
    // alerted anew.
    if (m_ucAlerted)
    {
        if (!m_abLatches[LATCH_ALERTED])
        {
            SendMessagesForEvent(EVENT_ALERTED);
            m_abLatches[LATCH_ALERTED] = true;
        }
    }
    else
        m_abLatches[LATCH_ALERTED] = false;
    // Suspicious and combat events are armed again here and nowhere else in this method. A squad
    // going from combat to suspicious and back to combat without relaxing in between sends the
    // combat event once. An empty squad has 0 relaxed of 0 members and counts as relaxed.
    if (m_uNumRelaxed == GetNumMembers() && !m_abLatches[LATCH_ALL_RELAXED])
    {
        m_abLatches[LATCH_ALL_RELAXED] = true;
        SendMessagesForEvent(EVENT_ALL_RELAXED);
        m_abLatches[LATCH_SUSPICIOUS] = false;
        m_abLatches[LATCH_COMBAT] = false;
    }
    // Independent of the combat test below: with one member suspicious and another in combat, both
    // events can go out in the same call.
    if (m_uNumSuspicious && !m_abLatches[LATCH_SUSPICIOUS])
    {
        m_abLatches[LATCH_SUSPICIOUS] = true;
        SendMessagesForEvent(EVENT_SUSPICIOUS);
        m_abLatches[LATCH_ALL_RELAXED] = false;
    }
    if (m_uNumInCombat && !m_abLatches[LATCH_COMBAT])
    {
        m_abLatches[LATCH_COMBAT] = true;
        SendMessagesForEvent(EVENT_COMBAT);
        m_abLatches[LATCH_ALL_RELAXED] = false;
    }
}

// Uses the counts left by the threaded pass; UpdateEvents recounts first, for callers that cannot
// wait for it.
void ZT_ServerEntity_Squad::SendEvents() { RaiseCountEvents(); }

void ZT_ServerEntity_Squad::UpdateEvents()
{
    RunThreadedPass(PART_COUNTS);
    RaiseCountEvents();
}

// -- Main thread -------------------------------------------------------------

void ZT_ServerEntity_Squad::Update()
{
    Tolva_Entity_Server::Update();
    // Asked once before merging, which can change the members, so the whole frame follows one
    // answer.
    bool const bCheap = IsSquadCheapAI();
    if (!bCheap)
        SendEvents();
    // Merging comes before the member numbers are updated, so those include members who just
    // moved. Escalation still works with the threat elected in the last frame, as the election
    // follows below.
    UpdateSquadMerging();
    UpdateEscalation();
    UpdateNumSquadMembers();
    if (bCheap)
        return;
    // An emptied squad gives its goal back, so that the goal does not stay tied to a squad with no
    // one in it.
    if (m_apxMembers.empty() && m_pxAssignedGoal)
        Neighbours().UnassignGoal(*m_pxAssignedGoal, *this);
    UpdateSquadThreat();
    Neighbours().UpdateBarks(*this);
    // Copied last, so that during the bark update the two guids still differ when the election has
    // just changed the threat.
    m_uPreviousBestThreatGuid = m_uBestThreatGuid;
}

// Sets or clears both flags together and leaves the other bits of m_uFlags alone.
void ZT_ServerEntity_Squad::SetEscalated(bool bEscalated, bool bInvestigating)
{
    m_uFlags = bEscalated ? (m_uFlags | kuFlagEscalated) : (m_uFlags & ~kuFlagEscalated);
    m_uFlags = bInvestigating ? (m_uFlags | kuFlagInvestigating) : (m_uFlags & ~kuFlagInvestigating);
}

// Turns the best threat and the highest known state into the escalated and investigating flags. An
// AI threat means escalated at once, and the return keeps the stored state, which is not refreshed
// for such threats, out of the decision.
void ZT_ServerEntity_Squad::UpdateEscalation()
{
    ZT_ServerEntity_Actor const* const pxThreat = ZT_ServerEntity_Actor::GetList().FindEntity(m_uBestThreatGuid, true);
    if (pxThreat && !pxThreat->IsControlledByAnyPlayer())
    {
        SetEscalated(true, false);
        // A dead AI target is dropped as attack target; further down the same is done for a threat
        // that no longer exists.
        if (m_uAttackTargetGuid == m_uBestThreatGuid && pxThreat->GetHealth() <= 0.0f)
            m_uAttackTargetGuid = kuNoGuid;
        return;
    }
    if (!pxThreat && m_uAttackTargetGuid == m_uBestThreatGuid)
        m_uAttackTargetGuid = kuNoGuid;
    ZT_Squad_Neighbours::ThreatKnowledge xKnowledge;
    // The second ratio must be exactly 1, so 0.99 does not set the flag that IsAnyTargetFullySeen
    // looks for.
    if (Neighbours().GetThreatKnowledge(m_uBestThreatGuid, xKnowledge) && xKnowledge.fSecondRatio == 1.0f)
        m_uFlags |= kuFlagTargetFullySeen;
    // States 1, 2 and 4 escalate, 3 also investigates, and 0 or a state above 4 clears both flags.
    switch (m_ucHighestKnownLKPState)
    {
    case 1:
    case 2:
    case 4: SetEscalated(true, false); break;
    case 3: SetEscalated(true, true); break;
    default: SetEscalated(false, false); break;
    }
}

// Holds a vote: each member with a brain names its best threat, and the one named most becomes the
// squad's. With no votes the squad has no threat.
void ZT_ServerEntity_Squad::UpdateSquadThreat()
{
    for (std::vector<TallyEntry>& raxBucket : m_axTally)
        raxBucket.clear();
    ZT_Squad_Neighbours const& rxNeighbours = Neighbours();
    for (ZT_SquadMember const* const pxMember : m_apxMembers)
    {
        ZT_ServerEntity_Actor const* const pxActor = pxMember->GetActor();
        if (!pxActor || !rxNeighbours.HasBrain(*pxActor))
            continue;
        unsigned int const uThreat = rxNeighbours.GetBestThreat(*pxActor);
        if (uThreat == kuNoGuid)
            continue;
        // The low three bits choose one of eight buckets: guids 9 and 17 share bucket 1, guid 10
        // goes to bucket 2.
        std::vector<TallyEntry>& raxBucket = m_axTally[uThreat & 7u];
        bool bFound = false;
        for (TallyEntry& rxEntry : raxBucket)
            if (rxEntry.uGuid == uThreat)
            {
                ++rxEntry.uCount;
                bFound = true;
                break;
            }
        // Newest first: a target named later heads its bucket.
        if (!bFound)
            raxBucket.insert(raxBucket.begin(), TallyEntry{uThreat, 1});
    }
    unsigned int uBest = kuNoGuid;
    unsigned int uBestCount = 0;
    // A later entry must have more votes to win, so ties go to the first one met. With two votes
    // each, 17 in bucket 1 beats 10 in bucket 2; 17 also beats 9 if it was named after it, as it
    // then heads their bucket.
    for (std::vector<TallyEntry> const& raxBucket : m_axTally)
        for (TallyEntry const& rxEntry : raxBucket)
            if (rxEntry.uCount > uBestCount)
            {
                uBest = rxEntry.uGuid;
                uBestCount = rxEntry.uCount;
            }
    // Must come before the new threat is stored, since it compares against the old one. A squad of
    // this allegiance with a running tree starts that tree again for the new target, and if
    // escalated its members restart theirs. Losing the threat altogether restarts nothing.
    if (uBest != kuNoGuid && m_uAllegianceHash == kuAxisAllegiance && uBest != m_uBestThreatGuid && m_pxBrain &&
        m_pxBrain->GetTopBehaviour() && m_pxBrain->GetCurrentTreeHash())
    {
        m_pxBrain->PushGoalBT(m_pxBrain->GetCurrentTreeHash());
        if (m_uFlags & kuFlagEscalated)
            for (ZT_SquadMember const* const pxMember : m_apxMembers)
                if (ZT_ServerEntity_Actor* const pxActor = pxMember->GetActor())
                    Neighbours().RestartTree(*pxActor);
    }
    m_uBestThreatGuid = uBest;
}

// The members' knowledge is brought up to date first, because the vote that follows reads their
// best threats.
void ZT_ServerEntity_Squad::UpdateAllMemberKnowledge()
{
    for (ZT_SquadMember const* const pxMember : m_apxMembers)
        if (ZT_ServerEntity_Actor* const pxActor = pxMember->GetActor())
            Neighbours().UpdateBestKnowledge(*pxActor);
    UpdateSquadThreat();
}

// -- Merging -----------------------------------------------------------------

bool ZT_ServerEntity_Squad::CanSquadAcceptMerge() const
{
    // The squad must be below its peak but not wiped out, and the peak above 2: a squad of 2 left
    // from 4 qualifies, 1 left from 2 does not. It must also be tracking an advance behaviour.
    unsigned int const uStrength = GetStrength();
    return IsEntityActive() && !(m_uFlags & kuFlagNoMerge) && uStrength > 0 && uStrength < m_uPeakMemberCount &&
           m_uPeakMemberCount > 2 && m_pxTrackedBehaviour && m_pxTrackedBehaviour->IsBaseOrDerivativeOf(SquadUpdateLocal::kuSquadAdvance);
}

bool ZT_ServerEntity_Squad::CanSquadMemberMergeInto(ZT_ServerEntity_Actor const& rxActor)
{
    ZT_Squad_Neighbours const& rxNeighbours = Neighbours();
    // Two six-bit fields of the seat word are tested, and 63 in either will do: 0xFC0 passes
    // through its upper field, while 0x41 holds 1 in both and fails.
    unsigned int const uSeat = rxActor.GetVehicleSeatWord();
    return rxActor.GetHealth() > 0.0f && rxNeighbours.GetMountedGuid(rxActor) == kuNoGuid &&
           ((uSeat & 63u) == 63u || ((uSeat >> 6) & 63u) == 63u) && rxNeighbours.GetBusyByte(rxActor) == 0 &&
           rxNeighbours.GetCharacterCategory(rxActor) != 1;
}

// Donor side of a merge: an active squad with strength left and at least one member who can move.
bool ZT_ServerEntity_Squad::CanSquadMergeInto() const
{
    if (!IsEntityActive() || GetStrength() == 0)
        return false;
    for (ZT_SquadMember const* const pxMember : m_apxMembers)
    {
        ZT_ServerEntity_Actor const* const pxActor = pxMember->GetActor();
        if (pxActor && CanSquadMemberMergeInto(*pxActor))
            return true;
    }
    return false;
}

void ZT_ServerEntity_Squad::UpdateSquadMerging()
{
    if (!CanSquadAcceptMerge())
        return;
    ZT_ServerEntity_Squad* pxDonor = nullptr;
    // Starts at the squared range limit, so a donor has to be closer than that and then closer
    // than the best so far.
    float fNearest = kfMergeRangeSq;
    GetList().ForEach([&](ZT_ServerEntity_Squad* pxOther) {
        if (pxOther == this || pxOther->IsDestroyed() || !pxOther->CanSquadMergeInto())
            return;
        float const fDistance = (pxOther->m_xPosition - m_xPosition).MagnitudeSqd();
        if (fDistance < fNearest)
        {
            fNearest = fDistance;
            pxDonor = pxOther;
        }
    });
    if (!pxDonor)
        return;
    unsigned int u = 0;
    // Each turn either steps past a member who cannot move or takes one out of the donor, so the
    // loop ends. Strength is asked again every time, to stop when the peak is reached.
    while (u < pxDonor->GetNumMembers() && GetStrength() < m_uPeakMemberCount)
    {
        // Taken before the removal, after which index u no longer refers to this member.
        unsigned int const uGuid = pxDonor->m_apxMembers[u]->GetActorGuid();
        ZT_ServerEntity_Actor const* const pxActor = pxDonor->m_apxMembers[u]->GetActor();
        if (!pxActor || !CanSquadMemberMergeInto(*pxActor))
        {
            ++u;
            continue;
        }
        // The gap closes: the member that followed is at u now.
        pxDonor->RemoveMemberAt(u);
        // Joins after leaving the donor, so the actor is not listed in both squads.
        AddMember(uGuid);
    }
}

// -- De-escalation -----------------------------------------------------------

Kovo_Behaviour* ZT_ServerEntity_Squad::FindCurrentTrackedBehaviour() const
{
    // The brain's running reaction takes precedence; the behaviour recorded on the squad is used
    // when there is no brain or no reaction runs.
    if (m_pxBrain)
        if (Kovo_Behaviour* const pxBehaviour = Neighbours().GetBrainTrackedBehaviour(*m_pxBrain))
            return pxBehaviour;
    return m_pxTrackedBehaviour;
}

Kovo_Behaviour* ZT_ServerEntity_Squad::GetTrackedBehaviourOfType(unsigned int uTypeID) const
{
    return m_pxTrackedBehaviour && m_pxTrackedBehaviour->IsBaseOrDerivativeOf(uTypeID) ? m_pxTrackedBehaviour : nullptr;
}

// With bWithTarget, the last squad still looking takes the whole target down through
// DeescalateSquadsForTarget, which calls back with false for each squad, this one included; the
// false keeps the two from calling each other endlessly. Otherwise just this squad and its members
// stand down.
void ZT_ServerEntity_Squad::DeescalateSquad(bool bWithTarget)
{
    if (bWithTarget)
    {
        bool bOtherSearching = false;
        GetList().ForEach([&](ZT_ServerEntity_Squad* pxOther) {
            // Squads without strength cannot hold up the others, whatever behaviour they still
            // track.
            if (pxOther == this || pxOther->IsDestroyed() || pxOther->GetStrength() == 0)
                return;
            Kovo_Behaviour const* const pxBehaviour = pxOther->FindCurrentTrackedBehaviour();
            if (pxBehaviour && (pxBehaviour->IsBaseOrDerivativeOf(SquadUpdateLocal::kuSquadSearch) || pxBehaviour->IsBaseOrDerivativeOf(SquadUpdateLocal::kuSquadLocationDefend)))
                bOtherSearching = true;
        });
        if (!bOtherSearching)
        {
            DeescalateSquadsForTarget(m_uBestThreatGuid);
            return;
        }
    }
    SetEscalated(false, false);
    Neighbours().RemoveEscalated(GetGuid());
    for (ZT_SquadMember const* const pxMember : m_apxMembers)
    {
        ZT_ServerEntity_Actor* const pxActor = pxMember->GetActor();
        if (!pxActor || !Neighbours().HasBrain(*pxActor))
            continue;
        // Without this reset, the next search for the highest known state would find the old value
        // and escalate the squad again.
        Neighbours().SetKnownLKPState(*pxActor, m_uBestThreatGuid, 0);
        Neighbours().ResetCoverPeek(*pxActor);
        Neighbours().RemoveEscalated(pxActor->GetGuid());
    }
}

// Stands every squad down from a target. If the target has no knowledge record, or some last known
// position is not validated yet, it stops before touching a squad. The cool-down is tried first,
// so it takes effect even when the second test then fails.
void ZT_ServerEntity_Squad::DeescalateSquadsForTarget(unsigned int uTarget)
{
    if (!Neighbours().CoolDownTarget(uTarget) || !Neighbours().AreAllLKPsValidated())
        return;
    Neighbours().ClearSearchPositions();
    GetList().ForEach([](ZT_ServerEntity_Squad* pxSquad) {
        if (!pxSquad->IsDestroyed())
            pxSquad->DeescalateSquad(false);
    });
    // Done once after the squads, not per squad, as it covers the search lights and vehicles as a
    // whole.
    Neighbours().DeescalateSearchLightsAndVehicles();
}
