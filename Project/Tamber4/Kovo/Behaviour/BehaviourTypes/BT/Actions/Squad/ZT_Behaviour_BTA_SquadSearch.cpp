/*
 * Runs a squad's search around a centre while its best threat is undetected. Activation settles
 * the centre, picks a commander and lists the members who are to choose a position. They report a
 * position or a failure, and once no listed member is still choosing, IssueCommand releases them
 * one side of the commander at a time. Progress is kept as one sorted guid list per state, which
 * the lookups and head counts rely on. When the finished list matches the squad's strength and
 * nobody is reacting, Update de-escalates the squad and ends the node.
 */
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Squad/ZT_Behaviour_BTA_SquadSearch.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Squad/ZT_SquadTally.h"

#include "Project/Kovo/Behaviour/BehaviourTypes/Movement/Kovo_Behaviour_Movement.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/Movement/ZT_Behaviour_Movement.h"
#include "Project/Tamber4/Game/Independent/AI/ZT_LockSpace.h"
#include "Project/Tamber4/Game/Independent/Entity/Intangible/ZT_ServerEntity_Squad.h"
#include "Project/Tamber4/Game/Independent/Entity/Intangible/ZT_SquadMember.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Enums.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"
#include "Project/Tamber4/Kovo/Core/Reactions/ZT_AIReaction.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_RelocationData.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_Vision.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <algorithm>
#include <atomic>

namespace ZT_Behaviour_BTA_SquadSearch_Local
{
namespace
{
// Searches every squad started (the world report's count).
std::atomic<unsigned int> s_uSquadSearchesStarted{0};
constexpr float kfPi = 3.14159265358979f;
// Compared with squared lengths: 1e-6 stands for a length of 0.001.
constexpr float kfNearlyZeroSq = 1e-6f;
// Bytes of one saved position without and with its found flag.
constexpr unsigned int kuPositionBytes = 16;

// Unit vector, or the vector as it is when of length 0.
Tolva_Vector_3 Direction(Tolva_Vector_3 xVector)
{
    xVector.Normalise();
    return xVector;
}

bool Refuse(char const* szWhat, unsigned int uVersion)
{
    Tolva_CommandConsole::Printf("Squad search record (version %u): %s", uVersion, szWhat);
    return false;
}
} // namespace
} // namespace ZT_Behaviour_BTA_SquadSearch_Local

namespace SquadSearchLocal = ZT_Behaviour_BTA_SquadSearch_Local;

ZT_SquadSearch_Neighbours& ZT_SquadSearch_Neighbours::Get()
{
    // The default is built on the first call and is used while no other instance is set as
    // current.
    static ZT_SquadSearch_Neighbours s_xDefault;
    return s_pxCurrent ? *s_pxCurrent : s_xDefault;
}

// ---------------------------------------------------------------------------
// Squad side.

unsigned int ZT_Behaviour_BTA_SquadSearch::GetNumSearchesStarted()
{
    // Relaxed order is enough for a plain count, as no other data is published through it.
    return SquadSearchLocal::s_uSquadSearchesStarted.load(std::memory_order_relaxed);
}

bool ZT_Behaviour_BTA_SquadSearch::Activate()
{
    if (!ZT_Behaviour_BTA_SquadBase::Activate())
        return false;
    ZT_ServerEntity_Squad* const pxSquad = FindSquad();
    // The base can return true without a squad, having only finished the node, so the pointer
    // still needs this test.
    if (!pxSquad)
    {
        Finish(true);
        return true;
    }
    ZT_Knowledge_Vision* const pxVision = ZT_Knowledge_Vision::Find(GetBestThreatGuid());
    // The threat's position serves as centre only while its detection is cooling down; otherwise
    // the search is centred on the squad itself.
    bool const bThreatCentre = pxVision && pxVision->GetRelocationData().m_fCoolDownRate > 0.0f;
    m_xSearchCentre = bThreatCentre ? GetBestThreatPosition() : pxSquad->GetPosition();
    m_bInvestigation = ZT_SquadSearch_Neighbours::Get().GetInvestigationPositionForSquad(pxSquad->GetGuid(), m_xSearchCentre);
    // Copied after the investigation lookup, so both centres start out equal.
    m_xInitialSearchCentre = m_xSearchCentre;
    SquadSearchLocal::s_uSquadSearchesStarted.fetch_add(1, std::memory_order_relaxed);
    // Needs the centre settled above, since the commander is chosen by distance from it.
    ChooseCommanderAndPositions(*pxSquad);
    // Not a failure here: the call takes the commander off the position list, so nobody waits for
    // a position from him, and points the root direction from him to the threat.
    if (m_uCommanderGuid != kuNoGuid)
        FailedToFindSearchPosition(m_uCommanderGuid);
    else
    {
        // With no commander nobody could give the command, so all members are released at once and
        // no positions are awaited.
        RegisterAllNPCState(STATE_RELEASED);
        m_axPositions.clear();
        SetDefaultSearchRootDirection();
    }
    return true;
}

// Picks the commander and fills the position list in one pass over the members. Members who are
// reacting, or have no actor or brain, are left out of both; if that is everybody, the commander
// stays kuNoGuid.
void ZT_Behaviour_BTA_SquadSearch::ChooseCommanderAndPositions(ZT_ServerEntity_Squad const& rxSquad)
{
    m_uCommanderGuid = kuNoGuid;
    bool bOfficer = false;
    float fNearestSq = 1e30f;
    for (unsigned int u = 0; u < rxSquad.GetNumMembers(); ++u)
    {
        ZT_SquadMember const* const pxMember = rxSquad.GetMember(u);
        ZT_ServerEntity_Actor const* const pxActor = pxMember ? pxMember->GetActor() : nullptr;
        if (!pxActor || !pxActor->GetProjectBrain() || ZT_SquadTally::IsReacting(*pxActor->GetProjectBrain()))
            continue;
        unsigned int const uGuid = pxMember->GetActorGuid();
        // An officer beats any distance, and the last one in member order wins. With a grunt at 5
        // m, an officer at 40 m and another grunt at 2 m, the officer commands.
        if (pxActor->GetEnemyType() == ZT_ENEMY_TYPE_OFFICER)
        {
            m_uCommanderGuid = uGuid;
            bOfficer = true;
        }
        else if (!bOfficer)
        {
            float const fDistanceSq = (pxMember->GetLastPosition() - m_xSearchCentre).MagnitudeSqd();
            // Strictly less, so of two members equally near the earlier one is kept.
            if (fDistanceSq < fNearestSq)
            {
                fNearestSq = fDistanceSq;
                m_uCommanderGuid = uGuid;
            }
        }
        // An elite may become commander by distance but gets no entry, so IssueCommand does not
        // wait for a position from one.
        if (pxActor->GetEnemyType() != ZT_ENEMY_TYPE_ELITE)
            m_axPositions.push_back(SearchPosition{uGuid, Tolva_Vector_3(), false});
    }
}

void ZT_Behaviour_BTA_SquadSearch::Deactivate()
{
    ZT_Behaviour_BTA_SquadBase::Deactivate();
    ZT_LockSpace::RemoveLocksOfType(kuLockTypeSearch);
}

bool ZT_Behaviour_BTA_SquadSearch::IsThreatDetected() const
{
    ZT_Knowledge_Vision* const pxVision = ZT_Knowledge_Vision::Find(GetBestThreatGuid());
    // No vision knowledge of the threat counts as not detected.
    return pxVision && pxVision->GetRelocationData().m_fDetectionRatio > 0.0f;
}

void ZT_Behaviour_BTA_SquadSearch::Update(float fTimeStep)
{
    ZT_Behaviour_BTA_SquadBase::Update(fTimeStep);
    ZT_ServerEntity_Squad* const pxSquad = FindSquad();
    if (pxSquad && IsThreatDetected())
        return;
    // The squad may be null here. AreAllNPCsInState is then false, which keeps the dereferences
    // after it from being reached.
    if (AreAllNPCsInState(STATE_FINISHED) && !ZT_SquadTally::AnyMemberReacting(*pxSquad))
    {
        pxSquad->DeescalateSquad(true);
        SetFinished(true);
    }
}

void ZT_Behaviour_BTA_SquadSearch::OnMemberAdded(unsigned int uGuid)
{
    ZT_Behaviour_BTA_SquadBase::OnMemberAdded(uGuid);
    // A newcomer is entered in all states at once, finished included, so the counts keep up with
    // the strength. If three of four have finished and a fifth joins, the lists hold 4 against 5,
    // and the search still waits for the one member it waited for before.
    for (unsigned int uState = 0; uState < NUM_STATES; ++uState)
        RegisterNPCState(uGuid, uState);
}

// Takes the dead member out of the state lists and the position list, since a guid left behind
// would upset the head counts or hold up IssueCommand for good.
void ZT_Behaviour_BTA_SquadSearch::OnMemberDeath(unsigned int uGuid)
{
    for (std::vector<unsigned int>& rauGuids : m_aauStates)
    {
        auto const xAt = std::lower_bound(rauGuids.begin(), rauGuids.end(), uGuid);
        if (xAt != rauGuids.end() && *xAt == uGuid)
            rauGuids.erase(xAt);
    }
    if (uGuid == m_uCommanderGuid)
    {
        // Done while the commander's guid is still set, because the default direction starts from
        // him if he can be found. A direction already chosen is kept.
        if (m_xSearchRootDirection.MagnitudeSqd() < SquadSearchLocal::kfNearlyZeroSq)
            SetDefaultSearchRootDirection();
        // Cleared before FailedToFindSearchPosition below, which would otherwise take the guid for
        // the commander's and overwrite the direction.
        m_uCommanderGuid = kuNoGuid;
        RegisterAllNPCState(STATE_RELEASED);
    }
    FailedToFindSearchPosition(uGuid);
}

void ZT_Behaviour_BTA_SquadSearch::ReserveCollections(unsigned int uCount)
{
    // One state may come to hold the whole squad, so each list gets room for the full count.
    for (std::vector<unsigned int>& rauGuids : m_aauStates)
        rauGuids.reserve(uCount);
    m_axPositions.reserve(uCount);
}

void ZT_Behaviour_BTA_SquadSearch::ClearCollections()
{
    for (std::vector<unsigned int>& rauGuids : m_aauStates)
        rauGuids.clear();
    m_axPositions.clear();
}

unsigned int ZT_Behaviour_BTA_SquadSearch::GetBestThreatGuid() const
{
    ZT_ServerEntity_Squad const* const pxSquad = FindSquad();
    return pxSquad ? pxSquad->GetBestThreatGuid() : kuNoGuid;
}

Tolva_Vector_3 ZT_Behaviour_BTA_SquadSearch::GetBestThreatPosition() const
{
    ZT_ServerEntity_Squad const* const pxSquad = FindSquad();
    return pxSquad ? pxSquad->GetSquadBestThreatPosition() : Tolva_Vector_3();
}

// ---------------------------------------------------------------------------
// Member side.

void ZT_Behaviour_BTA_SquadSearch::RegisterSearchPosition(unsigned int uGuid, Tolva_Vector_3 const& rxPosition)
{
    // A guid without an entry is ignored, which covers the commander and members already released.
    // A second report replaces the first position.
    for (SearchPosition& rxEntry : m_axPositions)
        if (rxEntry.uGuid == uGuid)
        {
            rxEntry.xPosition = rxPosition;
            rxEntry.bFound = true;
            return;
        }
}

void ZT_Behaviour_BTA_SquadSearch::FailedToFindSearchPosition(unsigned int uGuid)
{
    auto const xAt = std::find_if(m_axPositions.begin(), m_axPositions.end(),
                                  [uGuid](SearchPosition const& rxEntry) { return rxEntry.uGuid == uGuid; });
    if (xAt != m_axPositions.end())
        m_axPositions.erase(xAt);
    // The commander has no position of his own to give a direction, so the default one is set,
    // whether or not he had an entry.
    if (uGuid == m_uCommanderGuid)
        SetDefaultSearchRootDirection();
}

void ZT_Behaviour_BTA_SquadSearch::RegisterNPCState(unsigned int uGuid, unsigned int uState)
{
    if (uState >= NUM_STATES)
        return;
    std::vector<unsigned int>& rauGuids = m_aauStates[uState];
    // Inserted at its sorted place, and a guid already there is not added again. The binary
    // searches need the order, and AreAllNPCsInState needs the single entries.
    auto const xAt = std::lower_bound(rauGuids.begin(), rauGuids.end(), uGuid);
    if (xAt == rauGuids.end() || *xAt != uGuid)
        rauGuids.insert(xAt, uGuid);
}

void ZT_Behaviour_BTA_SquadSearch::RegisterAllNPCState(unsigned int uState)
{
    ZT_ServerEntity_Squad const* const pxSquad = FindSquad();
    if (!pxSquad)
        return;
    for (unsigned int u = 0; u < pxSquad->GetNumMembers(); ++u)
        if (ZT_SquadMember const* const pxMember = pxSquad->GetMember(u))
            RegisterNPCState(pxMember->GetActorGuid(), uState);
}

bool ZT_Behaviour_BTA_SquadSearch::IsNPCInState(unsigned int uGuid, unsigned int uState) const
{
    // The range test comes first because the state indexes the table.
    return uState < NUM_STATES && std::binary_search(m_aauStates[uState].begin(), m_aauStates[uState].end(), uGuid);
}

bool ZT_Behaviour_BTA_SquadSearch::AreAllNPCsInState(unsigned int uState) const
{
    ZT_ServerEntity_Squad const* const pxSquad = FindSquad();
    // Compares head counts, not guids, so it depends on guids being held once and on OnMemberDeath
    // removing the dead.
    return pxSquad && uState < NUM_STATES && m_aauStates[uState].size() == pxSquad->GetStrength();
}

bool ZT_Behaviour_BTA_SquadSearch::AllSearchPositionsFound() const
{
    // True for an empty list as well; IssueCommand relies on this to get to the commander's own
    // release.
    return std::all_of(m_axPositions.begin(), m_axPositions.end(), [](SearchPosition const& rxEntry) { return rxEntry.bFound; });
}

void ZT_Behaviour_BTA_SquadSearch::SetDefaultSearchRootDirection()
{
    ZT_ServerEntity_Squad const* const pxSquad = FindSquad();
    if (!pxSquad)
    {
        m_xSearchRootDirection = Tolva_Vector_3(0.0f, 0.0f, 1.0f);
        return;
    }
    ZT_ServerEntity_Actor const* const pxCommander = ZT_ServerEntity_Actor::FindActor(m_uCommanderGuid);
    // Measured from the commander, or from the squad when he cannot be found. If the threat is at
    // that very point the direction stays zero, which OnMemberDeath tests for.
    Tolva_Vector_3 const xOrigin = pxCommander ? pxCommander->GetPosition() : pxSquad->GetPosition();
    m_xSearchRootDirection = SquadSearchLocal::Direction(pxSquad->GetSquadBestThreatPosition() - xOrigin);
}

// Releases the members on one side of the commander per call, the side being that of the last
// entry. With members on both sides and the commander standing still, the first two calls release
// one side each, and a third, finding the list empty, releases the commander himself.
void ZT_Behaviour_BTA_SquadSearch::IssueCommand()
{
    if (!AllSearchPositionsFound())
        return;
    if (m_axPositions.empty())
    {
        RegisterNPCState(m_uCommanderGuid, STATE_RELEASED);
        return;
    }
    ZT_ServerEntity_Actor* const pxCommander = ZT_ServerEntity_Actor::FindActor(m_uCommanderGuid);
    // A commander who can't be found has no sides to sort by, so the whole squad is released and
    // the positions are dropped.
    if (!pxCommander)
    {
        RegisterAllNPCState(STATE_RELEASED);
        m_axPositions.clear();
        return;
    }
    Tolva_Vector_3 const xAt = pxCommander->GetPosition();
    // Kept now, because the loop below erases this entry along with its side.
    unsigned int const uLastGuid = m_axPositions.back().uGuid;
    Tolva_Matrix_3x3 const xOrientation = pxCommander->GetOrientation();
    Tolva_Vector_3 const xRight = xOrientation.GetColumn(0);
    Tolva_Vector_3 const xForward = xOrientation.GetColumn(2);
    // A position exactly ahead or behind gives 0 and counts as right. The loop uses the same test,
    // so the last entry falls on its own side and at least one member is released.
    bool const bRight = xRight.Dot(SquadSearchLocal::Direction(m_axPositions.back().xPosition - xAt)) >= 0.0f;
    int iInFront = 0;
    // The index moves on only past entries that stay; after an erase the next entry has slid into
    // the same place.
    for (std::size_t u = 0; u < m_axPositions.size();)
    {
        Tolva_Vector_3 const xTo = SquadSearchLocal::Direction(m_axPositions[u].xPosition - xAt);
        if ((xRight.Dot(xTo) >= 0.0f) != bRight)
        {
            ++u;
            continue;
        }
        // A vote over the released members: above 0 most are in front of the commander, below 0
        // most are not, and a tie is treated as in front.
        iInFront += xForward.Dot(xTo) > 0.0f ? 1 : -1;
        RegisterNPCState(m_axPositions[u].uGuid, STATE_RELEASED);
        m_axPositions.erase(m_axPositions.begin() + static_cast<std::ptrdiff_t>(u));
    }
    // A quarter is 45 degrees. Right starts at 90 and left at -90, then the vote shifts it by 45:
    // right front gives 45, right behind 135, left front -45, left behind -135.
    float const fQuarter = SquadSearchLocal::kfPi * 0.25f;
    float fAngle = bRight ? 2.0f * fQuarter : -2.0f * fQuarter;
    fAngle += (iInFront >= 0) == bRight ? -fQuarter : fQuarter;
    pxCommander->PlayAIBehaviourDressingAnimation(kiGestureAnimation, fAngle, false);
    if (ZT_ServerEntity_Squad* const pxSquad = FindSquad())
    {
        ZT_SquadBarkHandler& rxBarks = pxSquad->GetBarkHandler();
        // The answering member is the last entry's, one of those just released.
        rxBarks.RegisterCallResponsePair(m_uCommanderGuid, uLastGuid);
        bool const bSeen = (pxSquad->GetFlags() & ZT_ServerEntity_Squad::kuFlagTargetFullySeen) != 0;
        rxBarks.PlayDialogue(bSeen ? kuBarkSeen : kuBarkUnseen, pxCommander, true);
    }
}

// The longest path any member still has to walk. Members without an actor, brain or movement
// behaviour are passed over, and the result is 0 when nobody is left or there is no squad.
float ZT_Behaviour_BTA_SquadSearch::DetermineMaxMemberPathLengthRemaining() const
{
    ZT_ServerEntity_Squad const* const pxSquad = FindSquad();
    float fLongest = 0.0f;
    for (unsigned int u = 0; pxSquad && u < pxSquad->GetNumMembers(); ++u)
    {
        ZT_SquadMember const* const pxMember = pxSquad->GetMember(u);
        ZT_ServerEntity_Actor const* const pxActor = pxMember ? pxMember->GetActor() : nullptr;
        Kovo_Project_Brain const* const pxBrain = pxActor ? pxActor->GetProjectBrain() : nullptr;
        ZT_Behaviour_Movement const* const pxMovement = pxBrain ? pxBrain->GetMovementBehaviour() : nullptr;
        if (pxMovement)
            fLongest = std::max(fLongest, pxMovement->GetPathRemainingLength());
    }
    return fLongest;
}

// ---------------------------------------------------------------------------
// Record.

bool ZT_Behaviour_BTA_SquadSearch::ReadStates(Tolva_RecordReader& rxIn)
{
    unsigned int uEntries = 0;
    // An entry takes at least 8 bytes, its state and its count, so a count of entries that the
    // remaining bytes can't hold is refused before the loop.
    if (!rxIn.Read(uEntries) || !rxIn.HasRoomFor(uEntries, 8))
        return false;
    for (unsigned int u = 0; u < uEntries; ++u)
    {
        unsigned int uState = 0, uCount = 0;
        // The guid count is checked against the bytes left before it sizes the list, so a damaged
        // count doesn't lead to a huge allocation.
        if (!rxIn.Read(uState) || !rxIn.Read(uCount) || !rxIn.HasRoomFor(uCount, 4))
            return false;
        if (uState >= NUM_STATES)
        {
            // Not a state of the table: its guids are passed over.
            Tolva_CommandConsole::Printf("Squad search record: state %u is skipped", uState);
            if (!rxIn.Skip(uCount * 4u))
                return false;
            continue;
        }
        std::vector<unsigned int>& rauGuids = m_aauStates[uState];
        // The list is overwritten, not added to: if a record names a state twice, the later entry
        // stands.
        rauGuids.resize(uCount);
        for (unsigned int& ruGuid : rauGuids)
            if (!rxIn.Read(ruGuid))
                return false;
        // The binary searches need the order, whatever the bytes held.
        std::sort(rauGuids.begin(), rauGuids.end());
        // Duplicates would raise the head count that AreAllNPCsInState compares with the strength.
        rauGuids.erase(std::unique(rauGuids.begin(), rauGuids.end()), rauGuids.end());
    }
    return true;
}

bool ZT_Behaviour_BTA_SquadSearch::ReadPositions(Tolva_RecordReader& rxIn, bool bWithFlag)
{
    unsigned int uCount = 0;
    // A guid and three floats make 16 bytes, and the flag adds one, so three flagged positions
    // need 51.
    if (!rxIn.Read(uCount) || !rxIn.HasRoomFor(uCount, SquadSearchLocal::kuPositionBytes + (bWithFlag ? 1u : 0u)))
        return false;
    m_axPositions.resize(uCount);
    for (SearchPosition& rxEntry : m_axPositions)
    {
        rxEntry.bFound = true; // records without the flag: every position counts as chosen
        if (!rxIn.Read(rxEntry.uGuid) || !rxIn.Read(rxEntry.xPosition) || (bWithFlag && !rxIn.ReadBool(rxEntry.bFound)))
            return false;
    }
    return true;
}

// Reads what follows the squad-base block by version, leaving as soon as that version's fields
// end. Version 4, for example, skips 4 bytes, reads states, positions without flags and the
// commander, then drops 5 more bytes. Fields a version lacks keep the values they had.
bool ZT_Behaviour_BTA_SquadSearch::ReadFields(Tolva_RecordReader& rxIn, unsigned int uVersion)
{
    if (uVersion == 0)
        return true;
    if (uVersion < kuRecordVersion && !rxIn.Skip(uVersion == 1 ? 6u : 4u))
        return false;
    // The guid list of these versions is dropped, but its count is still checked so that the skip
    // stays within the record.
    if (uVersion <= 2)
    {
        unsigned int uForm = 0, uCount = 0;
        if (!rxIn.Read(uForm) || !rxIn.Read(uCount) || !rxIn.HasRoomFor(uCount, 4) || !rxIn.Skip(uCount * 4u))
            return false;
    }
    if (!ReadStates(rxIn))
        return false;
    if (uVersion <= 3)
        return true;
    if (!ReadPositions(rxIn, uVersion >= 6) || !rxIn.Read(m_uCommanderGuid))
        return false;
    if (uVersion == 4)
        return rxIn.Skip(5);
    if (uVersion == 5)
        return true;
    // Stops at the first read that fails; the order must match the end of WriteToChunkStream.
    return rxIn.ReadBool(m_bInvestigation) && rxIn.Read(m_xSearchCentre) && rxIn.Read(m_xInitialSearchCentre) &&
           rxIn.Read(m_xSearchRootDirection);
}

bool ZT_Behaviour_BTA_SquadSearch::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    {
        Tolva_RecordReader xIn(rxStream);
        if (!xIn.Read(uVersion))
            return SquadSearchLocal::Refuse("cut short", uVersion);
    }
    if (uVersion > kuRecordVersion)
    {
        Tolva_CommandConsole::Printf("Squad search record: version %u is not read (at most %u)", uVersion, kuRecordVersion);
        // A newer version is passed over and reported as read, leaving the node as it was.
        return true;
    }
    bool bStop = false;
    if (!ReadSquadBlock(rxStream, bStop))
        return SquadSearchLocal::Refuse("cut short", uVersion);
    // Past a newer marker the position of this record's own fields is unknown, so none are read.
    if (bStop)
        return true;
    Tolva_RecordReader xIn(rxStream);
    return ReadFields(xIn, uVersion) || SquadSearchLocal::Refuse("cut short or a count past its bytes", uVersion);
}

void ZT_Behaviour_BTA_SquadSearch::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuRecordVersion;
    ZT_Behaviour_BTA_SquadBase::WriteToChunkStream(rxStream);
    // The number of states comes first and each list carries its own index, which lets ReadStates
    // skip a state it doesn't know.
    rxStream << static_cast<unsigned int>(NUM_STATES);
    for (unsigned int uState = 0; uState < NUM_STATES; ++uState)
    {
        rxStream << uState << static_cast<unsigned int>(m_aauStates[uState].size());
        for (unsigned int const uGuid : m_aauStates[uState])
            rxStream << uGuid;
    }
    rxStream << static_cast<unsigned int>(m_axPositions.size());
    // The order is that of ReadPositions with the flag: guid, x, y, z, found.
    for (SearchPosition const& rxEntry : m_axPositions)
        rxStream << rxEntry.uGuid << rxEntry.xPosition.x << rxEntry.xPosition.y << rxEntry.xPosition.z << rxEntry.bFound;
    rxStream << m_uCommanderGuid << m_bInvestigation;
    for (Tolva_Vector_3 const* pxVector : {&m_xSearchCentre, &m_xInitialSearchCentre, &m_xSearchRootDirection})
        rxStream << pxVector->x << pxVector->y << pxVector->z;
}
