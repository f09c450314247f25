// The squad's save record, its properties and the figures the world report
// prints.
#include "Project/Tamber4/Game/Independent/Entity/Intangible/ZT_ServerEntity_Squad.h"

#include "Project/Tamber4/Game/Independent/Entity/Intangible/ZT_AIGoal.h"
#include "Project/Tamber4/Game/Independent/Entity/Intangible/ZT_ServerEntity_Squad_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/Intangible/ZT_SquadMember.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/ZT_Brain_Squad.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_Any_Type.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

namespace ZT_ServerEntity_Squad_RecordLocal
{
// A member's record is two 32-bit words, its version and its actor's guid, hence 8 bytes.
// ReadMembers multiplies this by the stored count to test that the stream can hold them, so it
// must change with the member layout.
constexpr unsigned int kuMemberRecordBytes = 8;
// Name hashes that GetProperty switches on. SetProperty knows just the designer switch; a hash
// found in neither goes to the base entity class.
constexpr unsigned int kuPropPosition = 0x02A6AF24u;
constexpr unsigned int kuPropLKPStateIs2 = 0x0CED4648u;
constexpr unsigned int kuPropThreatLKP = 0x0E5EEE0Eu;
constexpr unsigned int kuPropAnyInCombat = 0x33FDA924u;
constexpr unsigned int kuPropGoalVolume = 0x3F5E746Bu;
constexpr unsigned int kuPropInvestigating = 0x6E36F225u;
constexpr unsigned int kuPropStrength = 0x854FACCEu;
constexpr unsigned int kuPropDetection = 0x98B999B5u;
constexpr unsigned int kuPropMembers = 0xB59698A8u;
constexpr unsigned int kuPropSighting = 0xD622615Au;
constexpr unsigned int kuPropAnyMoving = 0xE025056Eu;
constexpr unsigned int kuPropDesignerSwitch = 0xE0F14D39u;
constexpr unsigned int kuPropEscalated = 0xE4918FBCu;
constexpr unsigned int kuPropAnyAware = 0xF0A35802u;
constexpr unsigned int kuPropCasualties = 0xF329D50Eu;
constexpr unsigned int kuPropAnySuspicious = 0xF794C87Du;
// Class words that go out beside a guid in a Tolva_GuidAndUserData: this one for the goal volume,
// the next for squad members.
constexpr unsigned short kusGoalVolumeClass = 0x802C;
constexpr unsigned short kusActorClass = 0x8001;

// Wraps a value for the property caller and returns true, so that a case of GetProperty can store
// its result and report success in one return.
template <class T>
bool Answer(Tolva_Any_Type& rxOut, T const& xValue)
{
    rxOut = Tolva_Any_Type(xValue);
    return true;
}
} // namespace ZT_ServerEntity_Squad_RecordLocal

namespace SquadRecordLocal = ZT_ServerEntity_Squad_RecordLocal;

// Prints why a record was turned down and returns false, so that a reader can log and fail in a
// single return statement.
bool ZT_ServerEntity_Squad::Refuse(char const* szWhat) const
{
    Tolva_CommandConsole::Printf("Squad %u record: %s", GetGuid(), szWhat);
    return false;
}

// -- Record ------------------------------------------------------------------

void ZT_ServerEntity_Squad::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    // The marker goes out as a signed int because ReadFromChunkStream reads it back as one. From
    // here on the order of writes is the file format: a field added, dropped or moved needs a new
    // version and a matching branch in the readers.
    rxStream << static_cast<int>(kuRecordMarker) << kuRecordVersion;
    Tolva_Entity_Server::WriteToChunkStream(rxStream);
    rxStream << GetNumMembers();
    for (ZT_SquadMember const* const pxMember : m_apxMembers)
        pxMember->WriteToChunkStream(rxStream);
    // The literal 0 fills the word that is read back as iReserved. The bool at the end tells
    // ReadBrain whether a brain's own record follows.
    rxStream << m_uFlags << 0 << m_uShootAtTargetGuid << m_uAllegianceHash << (m_pxBrain != nullptr);
    if (m_pxBrain)
        m_pxBrain->WriteToChunkStream(rxStream);
    // ReadTail takes these back in this order, the latches and the VIP after them.
    rxStream << m_uBestThreatGuid << m_uPreviousBestThreatGuid << m_uEngageTargetGuid << m_uPeakMemberCount;
    // Records from version 19 on are read with NUM_LATCHES entries, so a new latch changes the
    // layout and needs its own version test in ReadTail.
    for (bool const bLatch : m_abLatches)
        rxStream << bLatch;
    // The VIP closes what ReadTail reads; the three counts and the alerted byte are for
    // ReadAlertCounts.
    rxStream << m_uVIPGuid << m_uNumRelaxed << m_uNumSuspicious << m_uNumInCombat << m_ucAlerted;
}

// Rebuilds the member list from a count and that many version and guid pairs. False means the
// record was cut short or its count is impossible; a full member pool is not a failure, it just
// leaves the squad smaller.
bool ZT_ServerEntity_Squad::ReadMembers(Tolva_RecordReader& rxIn)
{
    unsigned int uCount = 0;
    if (!rxIn.Read(uCount))
        return Refuse("cut short before its members");
    // Tested before the reserve below, so a damaged count is refused here instead of asking for a
    // huge allocation.
    if (!rxIn.HasRoomFor(uCount, SquadRecordLocal::kuMemberRecordBytes))
    {
        Tolva_CommandConsole::Printf("Squad %u record: %u members cannot fit the bytes left", GetGuid(), uCount);
        return false;
    }
    // The old members go once the count has been accepted; a record refused above leaves the list
    // as it was.
    ClearAllMembers();
    // The count rounded up to the next whole step (a whole step gains one more).
    m_apxMembers.reserve((uCount / kuDefaultMemberVectorSize + 1) * kuDefaultMemberVectorSize);
    unsigned int uSkipped = 0;
    for (unsigned int u = 0; u < uCount; ++u)
    {
        // A member's record: its version word (any reads) and its actor.
        unsigned int uMemberVersion = 0;
        unsigned int uGuid = kuNoGuid;
        if (!rxIn.Read(uMemberVersion) || !rxIn.Read(uGuid))
            return Refuse("a member is cut short");
        ZT_SquadMember* const pxMember = AllocateMemberData(uGuid);
        if (!pxMember)
        {
            // Both words of this member have been read by now, so skipping it keeps the stream in
            // step for the next one.
            ++uSkipped;
            continue;
        }
        m_apxMembers.push_back(pxMember);
    }
    if (uSkipped)
        Tolva_CommandConsole::Printf("Squad %u record: %u members skipped (the member pool is full)", GetGuid(), uSkipped);
    // Zero marks the peak as unknown. ReadTail overwrites it from the record, or takes the member
    // count when the record has no peak.
    m_uPeakMemberCount = 0;
    return true;
}

// Brings the squad's brain in line with the record. It takes the stream and not a reader, because
// the brain reads its own part straight from the stream.
bool ZT_ServerEntity_Squad::ReadBrain(Tolva_Chunk_Stream& rxStream, unsigned int uVersion)
{
    // Records before version 6 hold neither the brain flag nor a brain, so nothing is read and the
    // squad starts with a fresh one.
    if (uVersion < 6)
    {
        CreateAndInitialiseBrain();
        return true;
    }
    bool bBrain = false;
    {
        Tolva_RecordReader xIn(rxStream);
        if (!xIn.ReadBool(bBrain))
            return Refuse("cut short at its brain");
    }
    if (!bBrain)
    {
        // The squad was saved without a brain, so one it holds now must not outlive the load.
        ShutdownAndDestroyBrain();
        return true;
    }
    // The brain has to exist before its record can be read into it; a creation that leaves none
    // counts as a failed read.
    CreateAndInitialiseBrain();
    if (!m_pxBrain || !m_pxBrain->ReadFromChunkStream(rxStream))
        return Refuse("its brain does not read");
    return true;
}

// Reads the threat fields, peak, latches and VIP, whose layout differs by version. Version 17
// holds a spare word, two threats, the peak and one latch fewer than today; version 20 holds two
// threats, the engage target, the peak and the full set of latches. Before 16 there is nothing to
// read. A field the record lacks keeps the value it had.
bool ZT_ServerEntity_Squad::ReadTail(Tolva_RecordReader& rxIn, unsigned int uVersion)
{
    unsigned int uSkip = 0;
    // The version tests stand before the read, so the word is consumed for versions 16 to 19 and
    // left alone otherwise. Its value is dropped.
    if (uVersion >= 16 && uVersion <= 19 && !rxIn.Read(uSkip))
        return false;
    if (uVersion >= 16)
    {
        if (!rxIn.Read(m_uBestThreatGuid) || !rxIn.Read(m_uPreviousBestThreatGuid))
            return false;
        if (uVersion >= 18 && !rxIn.Read(m_uEngageTargetGuid))
            return false;
        if (!rxIn.Read(m_uPeakMemberCount))
            return false;
        // Versions 16 to 18 were saved with one latch fewer; the last latch then keeps its present
        // value.
        unsigned int const uLatches = uVersion >= 19 ? NUM_LATCHES : NUM_LATCHES - 1;
        for (unsigned int u = 0; u < uLatches; ++u)
            if (!rxIn.ReadBool(m_abLatches[u]))
                return false;
        if (uVersion >= 22 && !rxIn.Read(m_uVIPGuid))
            return false;
        // Version 16 alone ends with one more word, read to keep the stream in step.
        if (uVersion == 16 && !rxIn.Read(uSkip))
            return false;
    }
    // Covers records older than 16 as well as a stored peak of zero. CanSquadAcceptMerge compares
    // strength with the peak, and ReadAlertCounts uses it as its upper limit, so it has to be
    // settled before either.
    if (m_uPeakMemberCount == 0)
        m_uPeakMemberCount = GetNumMembers();
    return true;
}

// Reads the alert counts into locals and copies them over once they have passed the checks, so
// refused values never reach the squad. Must run after ReadTail, which settles the peak they are
// checked against.
bool ZT_ServerEntity_Squad::ReadAlertCounts(Tolva_RecordReader& rxIn, unsigned int uVersion)
{
    // Cleared first, so that a record without counts makes RecountAfterCheckpointLoad work them
    // out.
    m_bAlertCountsRead = false;
    if (uVersion < 23)
        return true;
    struct
    {
        unsigned int auCounts[3] = {};
        unsigned char ucAlerted = 0;
    } xCounts;
    for (unsigned int& ruCount : xCounts.auCounts)
        rxIn.Read(ruCount);
    rxIn.Read(xCounts.ucAlerted);
    // One test after the four reads covers a failure in any of them.
    if (!rxIn.IsOk())
        return Refuse("cut short at its alert counts");
    // Each count is of members the squad had: together at most its peak.
    unsigned long long const uSum = static_cast<unsigned long long>(xCounts.auCounts[0]) + xCounts.auCounts[1] + xCounts.auCounts[2];
    // The sum is 64 bits wide so that it cannot wrap: counts of 4294967295, 1 and 0 would add up
    // to 0 in 32 bits and pass. With a peak of 5, counts of 2, 1 and 2 are accepted and 3, 1 and 2
    // are refused. The alerted byte may be 0 or 1.
    if (uSum > m_uPeakMemberCount || xCounts.ucAlerted > 1)
    {
        Tolva_CommandConsole::Printf("Squad %u record: alert counts %u, %u, %u past its peak of %u members or alerted %u refused",
                                     GetGuid(), xCounts.auCounts[0], xCounts.auCounts[1], xCounts.auCounts[2], m_uPeakMemberCount,
                                     static_cast<unsigned int>(xCounts.ucAlerted));
        return false;
    }
    m_uNumRelaxed = xCounts.auCounts[0];
    m_uNumSuspicious = xCounts.auCounts[1];
    m_uNumInCombat = xCounts.auCounts[2];
    m_ucAlerted = xCounts.ucAlerted;
    m_bAlertCountsRead = true;
    return true;
}

// Loads a squad in the order WriteToChunkStream saved it: marker and version, base entity,
// members, flags, brain, tail, alert counts. A step that fails ends the load with false, and what
// earlier steps stored stays in the squad. The readers sit in their own scopes, so that none is
// alive while the base class or the brain reads the same stream.
bool ZT_ServerEntity_Squad::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    int iMarker = 0;
    unsigned int uVersion = 0;
    {
        Tolva_RecordReader xIn(rxStream);
        if (!xIn.Read(iMarker) || !xIn.Read(uVersion))
            return Refuse("cut short at its version");
    }
    // Older versions are accepted and handled by the tests further down; a version newer than this
    // build writes is refused, since its layout is unknown here.
    if (iMarker != static_cast<int>(kuRecordMarker) || uVersion > kuRecordVersion)
    {
        Tolva_CommandConsole::Printf("Squad %u record: %d/%u is not read (%u/%u and older)", GetGuid(), iMarker, uVersion,
                                     kuRecordMarker, kuRecordVersion);
        return false;
    }
    if (!Tolva_Entity_Server::ReadFromChunkStream(rxStream))
        return false;
    {
        Tolva_RecordReader xIn(rxStream);
        if (!ReadMembers(xIn))
            return false;
        int iReserved = 0;
        unsigned int uSkip = 0;
        // Each line either reads its field or, for a version that lacks it, passes without
        // touching the stream. Version 2 gives flags, reserved word and allegiance; version 20
        // gives those plus the shoot-at target and a spare word; version 23 has the shoot-at
        // target but not the spare word. A failed read stops the later ones.
        bool bOk = xIn.Read(m_uFlags) && xIn.Read(iReserved);
        bOk = bOk && (uVersion < 7 || xIn.Read(m_uShootAtTargetGuid));
        bOk = bOk && (uVersion < 1 || xIn.Read(m_uAllegianceHash));
        bOk = bOk && (uVersion < 3 || uVersion > 20 || xIn.Read(uSkip));
        if (!bOk)
            return Refuse("cut short after its members");
    }
    if (!ReadBrain(rxStream, uVersion))
        return false;
    Tolva_RecordReader xIn(rxStream);
    if (!ReadTail(xIn, uVersion))
        return Refuse("cut short after its brain");
    if (!ReadAlertCounts(xIn, uVersion))
        return false;
    // The living count is not in the record. While it is zero the position property gives no
    // answer.
    m_uNumLivingMembers = 0;
    return true;
}

// Follows a load: updates the member numbers, then runs the counts pass when the record held no
// alert counts. Counts that were read are kept as saved.
void ZT_ServerEntity_Squad::RecountAfterCheckpointLoad()
{
    UpdateNumSquadMembers();
    if (!m_bAlertCountsRead)
        RunThreadedPass(PART_COUNTS);
    // The mark serves one load; cleared here so that a later call counts afresh.
    m_bAlertCountsRead = false;
}

// Resumes a loaded brain that is neither running nor switched off, and just for a squad whose own
// status is active. Calling it again once the brain is active does nothing.
void ZT_ServerEntity_Squad::ResumeBrainAfterCheckpointLoad()
{
    if (m_pxBrain && !m_pxBrain->IsActive() && !m_pxBrain->IsSwitchedOff() && (GetStatus() & kStatusActive))
        m_pxBrain->ResumeAfterLoad();
}

// -- Properties --------------------------------------------------------------

bool ZT_ServerEntity_Squad::AnyMember(bool (*pfnTest)(ZT_ServerEntity_Actor const&)) const
{
    // Stops at the first member that passes. Members without an actor are passed over and an empty
    // squad answers false. The test is a plain function pointer, so lambdas given to it cannot
    // capture; that is why the callers fetch the neighbours inside theirs.
    for (ZT_SquadMember const* const pxMember : m_apxMembers)
    {
        ZT_ServerEntity_Actor const* const pxActor = pxMember->GetActor();
        if (pxActor && pfnTest(*pxActor))
            return true;
    }
    return false;
}

bool ZT_ServerEntity_Squad::IsAnyMemberInCombat() const
{
    return AnyMember([](ZT_ServerEntity_Actor const& rxActor) { return ZT_Squad_Neighbours::Get().IsInCombat(rxActor); });
}

ZT_GoalState const* ZT_ServerEntity_Squad::GetCurrentGoalState() const
{
    return m_pxAssignedGoal ? m_pxAssignedGoal->GetCurrentState() : nullptr;
}

// True when the goal's current state carries the pre-assigned mark and is not of type 4; no goal
// or no state prevents nothing. RunThreadedPass and the investigating property both ask this, so
// the alerted byte and the property follow one rule.
bool ZT_ServerEntity_Squad::DoesGoalPreventInvestigate() const
{
    ZT_Squad_Neighbours::GoalState xState;
    if (!m_pxAssignedGoal || !ZT_Squad_Neighbours::Get().GetGoalState(*m_pxAssignedGoal, xState) || xState.iType == 4)
        return false;
    return xState.bPreAssignedSquadAssigned;
}

// Without a goal, a goal state or an existing volume there is nothing to be outside of, so the
// answer is true. Otherwise one living member inside is enough.
bool ZT_ServerEntity_Squad::IsAnyMemberInGoalVolume() const
{
    ZT_Squad_Neighbours const& rxNeighbours = ZT_Squad_Neighbours::Get();
    ZT_Squad_Neighbours::GoalState xState;
    if (!m_pxAssignedGoal || !rxNeighbours.GetGoalState(*m_pxAssignedGoal, xState))
        return true;
    bool bInside = false;
    // Asked with the squad's position just to learn whether the volume exists; bInside is not
    // looked at until a member has been tested.
    if (!rxNeighbours.IsInVolume(xState.uGoalVolume, m_xPosition, bInside))
        return true;
    for (ZT_SquadMember const* const pxMember : m_apxMembers)
        if (IsLiving(pxMember->GetActor()) && rxNeighbours.IsInVolume(xState.uGoalVolume, pxMember->GetLastPosition(), bInside) && bInside)
            return true;
    return false;
}

// Compares squared distances between squad positions, which avoids a square root. A squad exactly
// at fRange is not near: with a range of 10, a squared distance of 99 counts and 100 does not.
bool ZT_ServerEntity_Squad::IsSquadWithinRangeOfAnother(float fRange) const
{
    bool bNear = false;
    GetList().ForEach([&](ZT_ServerEntity_Squad* pxOther) {
        if (pxOther != this && !pxOther->IsDestroyed() && (pxOther->m_xPosition - m_xPosition).MagnitudeSqd() < fRange * fRange)
            bNear = true;
    });
    return bNear;
}

// The last known position of the squad's best threat, or a default vector when vision knowledge
// has no record of it. The caller cannot tell the two apart from the result.
Tolva_Vector_3 ZT_ServerEntity_Squad::GetSquadBestThreatPosition() const
{
    ZT_Squad_Neighbours::ThreatKnowledge xKnowledge;
    return ZT_Squad_Neighbours::Get().GetThreatKnowledge(m_uBestThreatGuid, xKnowledge) ? xKnowledge.xLastKnownPosition : Tolva_Vector_3();
}

// A threat that cannot be found is not an AI threat, so false covers both a player and no threat.
bool ZT_ServerEntity_Squad::IsBestThreatAI() const
{
    ZT_ServerEntity_Actor const* const pxThreat = ZT_ServerEntity_Actor::GetList().FindEntity(m_uBestThreatGuid, true);
    return pxThreat && !pxThreat->IsControlledByAnyPlayer();
}

// The first member speaks for the squad. An empty squad, or a first member without an actor,
// counts as not cheap, which lets Update go on to take an emptied squad off its goal.
bool ZT_ServerEntity_Squad::IsSquadCheapAI() const
{
    ZT_ServerEntity_Actor const* const pxFirst = m_apxMembers.empty() ? nullptr : m_apxMembers.front()->GetActor();
    return pxFirst && ZT_Squad_Neighbours::Get().IsCheapAI(*pxFirst);
}

// Writes to every member that has an actor, living or not.
void ZT_ServerEntity_Squad::SetKnownLKPStateForSquad(unsigned int uTarget, unsigned int uState)
{
    for (ZT_SquadMember const* const pxMember : m_apxMembers)
        if (ZT_ServerEntity_Actor* const pxActor = pxMember->GetActor())
            ZT_Squad_Neighbours::Get().SetKnownLKPState(*pxActor, uTarget, uState);
}

// Does the same across the squad list, passing over destroyed squads.
void ZT_ServerEntity_Squad::SetKnownLKPStateForSquads(unsigned int uTarget, unsigned int uState)
{
    GetList().ForEach([&](ZT_ServerEntity_Squad* pxSquad) {
        if (!pxSquad->IsDestroyed())
            pxSquad->SetKnownLKPStateForSquad(uTarget, uState);
    });
}

void ZT_ServerEntity_Squad::TerminateNonCombatReactions()
{
    for (ZT_SquadMember const* const pxMember : m_apxMembers)
        if (ZT_ServerEntity_Actor* const pxActor = pxMember->GetActor())
            ZT_Squad_Neighbours::Get().StopCurrentReaction(*pxActor, true);
}

void ZT_ServerEntity_Squad::TerminateMemberBehaviours()
{
    for (ZT_SquadMember const* const pxMember : m_apxMembers)
        if (ZT_ServerEntity_Actor* const pxActor = pxMember->GetActor())
            ZT_Squad_Neighbours::Get().DestroyAllBehaviours(*pxActor);
}

// Answers one property by its hash. True means handled, false that there is no answer; unknown
// hashes go to the base class. xArgument matters here to the position property alone.
bool ZT_ServerEntity_Squad::GetProperty(unsigned int uNameHash, Tolva_Any_Type& rxOut, Tolva_Any_Type const& xArgument) const
{
    ZT_Squad_Neighbours const& rxNeighbours = ZT_Squad_Neighbours::Get();
    ZT_Squad_Neighbours::ThreatKnowledge xKnowledge;
    // Vision knowledge is looked up for the three properties that need it. When bKnowledge is
    // false xKnowledge holds its defaults, so those cases test bKnowledge first.
    bool const bKnowledge = (uNameHash == SquadRecordLocal::kuPropThreatLKP || uNameHash == SquadRecordLocal::kuPropDetection || uNameHash == SquadRecordLocal::kuPropSighting) &&
                            rxNeighbours.GetThreatKnowledge(m_uBestThreatGuid, xKnowledge);
    switch (uNameHash)
    {
    case SquadRecordLocal::kuPropPosition:
    {
        // With nobody alive there is no position to give.
        if (m_uNumLivingMembers == 0)
            return false;
        Tolva_Guid_Wrapper xGuid;
        Tolva_GuidAndUserData xGuidAndData;
        unsigned int uGuid = kuNoGuid;
        // The argument may name a member, either as a bare guid or as a guid with user data. When
        // no member matches, the squad's own position is the answer.
        if (xArgument.GetValue(xGuid))
            uGuid = xGuid.m_uGuid;
        else if (xArgument.GetValue(xGuidAndData))
            uGuid = xGuidAndData.m_uGuid;
        ZT_SquadMember const* const pxMember = GetSquadMember(uGuid);
        return SquadRecordLocal::Answer(rxOut, pxMember ? pxMember->GetLastPosition() : m_xPosition);
    }
    // Worked out on demand: the stored highest state is not refreshed while the best threat is an
    // AI actor, as ThreadedUpdate leaves that part out.
    case SquadRecordLocal::kuPropLKPStateIs2: return SquadRecordLocal::Answer(rxOut, DetermineHighestMemberKnownLKPState(m_uBestThreatGuid) == 2);
    case SquadRecordLocal::kuPropThreatLKP:
        // A record whose first ratio is still zero gives the default vector, just as no record
        // does.
        return SquadRecordLocal::Answer(rxOut, bKnowledge && xKnowledge.fFirstRatio > 0.0f ? xKnowledge.xLastKnownPosition : Tolva_Vector_3());
    case SquadRecordLocal::kuPropAnyInCombat:
        return SquadRecordLocal::Answer(rxOut, IsAnyMemberInCombat());
    case SquadRecordLocal::kuPropGoalVolume:
    {
        ZT_Squad_Neighbours::GoalState xState;
        if (m_pxAssignedGoal && rxNeighbours.GetGoalState(*m_pxAssignedGoal, xState))
            rxOut = Tolva_Any_Type(Tolva_GuidAndUserData{xState.uGoalVolume, SquadRecordLocal::kusGoalVolumeClass});
        // Without a goal state rxOut is left as the caller passed it, and the result is still
        // true.
        return true;
    }
    // The flag alone is not enough: a goal that prevents investigation hides it.
    case SquadRecordLocal::kuPropInvestigating: return SquadRecordLocal::Answer(rxOut, (m_uFlags & kuFlagInvestigating) != 0 && !DoesGoalPreventInvestigate());
    case SquadRecordLocal::kuPropStrength: return SquadRecordLocal::Answer(rxOut, static_cast<int>(GetStrength()));
    case SquadRecordLocal::kuPropDetection: return SquadRecordLocal::Answer(rxOut, bKnowledge ? xKnowledge.fFirstRatio : 0.0f);
    case SquadRecordLocal::kuPropMembers:
    {
        Tolva_Any_Type_Array xMembers;
        // Guids come from the member records, so members whose actor is gone are listed too.
        for (ZT_SquadMember const* const pxMember : m_apxMembers)
            xMembers.PushBack(Tolva_Any_Type(Tolva_GuidAndUserData{pxMember->GetActorGuid(), SquadRecordLocal::kusActorClass}));
        return SquadRecordLocal::Answer(rxOut, xMembers);
    }
    case SquadRecordLocal::kuPropSighting: return SquadRecordLocal::Answer(rxOut, bKnowledge && xKnowledge.bSighting);
    case SquadRecordLocal::kuPropAnyMoving:
        return SquadRecordLocal::Answer(rxOut, AnyMember([](ZT_ServerEntity_Actor const& rxActor) { return ZT_Squad_Neighbours::Get().IsMoving(rxActor); }));
    case SquadRecordLocal::kuPropDesignerSwitch: return SquadRecordLocal::Answer(rxOut, (m_uFlags & kuFlagDesignerSwitch) != 0);
    case SquadRecordLocal::kuPropEscalated: return SquadRecordLocal::Answer(rxOut, (m_uFlags & kuFlagEscalated) != 0);
    case SquadRecordLocal::kuPropAnyAware:
        return SquadRecordLocal::Answer(rxOut,
                      AnyMember([](ZT_ServerEntity_Actor const& rxActor) { return ZT_Squad_Neighbours::Get().IsAwareOfTarget(rxActor); }));
    case SquadRecordLocal::kuPropCasualties: return SquadRecordLocal::Answer(rxOut, static_cast<int>(m_uNumCasualties));
    case SquadRecordLocal::kuPropAnySuspicious:
        return SquadRecordLocal::Answer(rxOut, AnyMember([](ZT_ServerEntity_Actor const& rxActor) {
                          unsigned int uState = 0;
                          // State 1 by itself is enough here. CountMember also wants the squad
                          // alerted or the member investigating, so this can be true while the
                          // suspicious count is zero.
                          return ZT_Squad_Neighbours::Get().GetAlertState(rxActor, uState) && uState == 1;
                      }));
    default: return Tolva_Entity_Server::GetProperty(uNameHash, rxOut, xArgument);
    }
}

// The designer switch is the one property a squad lets others set; the rest go to the base class.
// A value that is not a bool is refused and leaves the flag unchanged.
bool ZT_ServerEntity_Squad::SetProperty(unsigned int uNameHash, Tolva_Any_Type const& xValue, Tolva_Any_Type const& xArgument)
{
    if (uNameHash != SquadRecordLocal::kuPropDesignerSwitch)
        return Tolva_Entity_Server::SetProperty(uNameHash, xValue, xArgument);
    bool bOn = false;
    if (!xValue.GetValue(bOn))
        return false;
    m_uFlags = bOn ? (m_uFlags | kuFlagDesignerSwitch) : (m_uFlags & ~kuFlagDesignerSwitch);
    return true;
}

// -- Queries over all squads --------------------------------------------------

bool ZT_ServerEntity_Squad::IsAnyTargetFullySeen()
{
    // When this function is set it answers alone and the squads are not consulted.
    if (s_pfnAnyTargetFullySeenPlaceholder)
        return s_pfnAnyTargetFullySeenPlaceholder();
    bool bSeen = false;
    GetList().ForEach([&](ZT_ServerEntity_Squad* pxSquad) {
        bSeen = bSeen || (!pxSquad->IsDestroyed() && (pxSquad->m_uFlags & kuFlagTargetFullySeen));
    });
    return bSeen;
}

// Sums up the squads that are not destroyed in one walk. Living members and alert marks are the
// stored figures of the last updates, not recounted here.
ZT_ServerEntity_Squad::Figures ZT_ServerEntity_Squad::GetFigures()
{
    Figures xFigures;
    GetList().ForEach([&](ZT_ServerEntity_Squad* pxSquad) {
        if (pxSquad->IsDestroyed())
            return;
        ++xFigures.uSquads;
        xFigures.uMembers += pxSquad->GetNumMembers();
        xFigures.uLiving += pxSquad->m_uNumLivingMembers;
        xFigures.uEscalated += (pxSquad->m_uFlags & kuFlagEscalated) ? 1u : 0u;
        xFigures.uAlerted += pxSquad->m_ucAlerted ? 1u : 0u;
        xFigures.uWithGoal += pxSquad->m_pxAssignedGoal ? 1u : 0u;
    });
    return xFigures;
}

// Folds the state of the squads into a running hash that the caller seeds. List order and member
// order both affect the result, so two runs match only if their squads are listed alike.
void ZT_ServerEntity_Squad::HashState(unsigned long long& ruHash)
{
    constexpr unsigned long long kuPrime = 1099511628211ull;
    // Feeds a word one byte at a time, lowest first: 0x01020304 goes in as 04, 03, 02, 01.
    // Shifting instead of reading memory keeps the result the same whatever the byte order.
    auto const Mix = [&ruHash](unsigned int uValue) {
        for (unsigned int u = 0; u < 4; ++u)
            ruHash = (ruHash ^ ((uValue >> (8 * u)) & 0xFFu)) * kuPrime;
    };
    GetList().ForEach([&](ZT_ServerEntity_Squad* pxSquad) {
        if (pxSquad->IsDestroyed())
            return;
        Mix(pxSquad->GetGuid());
        Mix(pxSquad->GetNumMembers());
        Mix(pxSquad->m_uNumLivingMembers);
        Mix(pxSquad->m_uFlags);
        Mix(pxSquad->m_uBestThreatGuid);
        // Packs the counts and the alerted byte into one word, eight bits each: 3 relaxed, 1
        // suspicious, 2 in combat and alerted give 0x01020103. The fields stay apart while the
        // counts are below 256.
        Mix(pxSquad->m_uNumRelaxed | pxSquad->m_uNumSuspicious << 8 | pxSquad->m_uNumInCombat << 16 | pxSquad->m_ucAlerted << 24u);
        for (ZT_SquadMember const* const pxMember : pxSquad->m_apxMembers)
            Mix(pxMember->GetActorGuid());
    });
}
