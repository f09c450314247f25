// ZT_AIGoal's save record: every field is read before the goal changes, so
// a record that is refused leaves the goal as it was.
#include "Project/Tamber4/Game/Independent/Entity/Intangible/ZT_AIGoal.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <limits>

// Staging area between reading and Apply. The readers fill it without touching the goal, and Apply
// then moves its contents over; the owned states make it movable but not copyable.
struct ZT_AIGoal::Fields
{
    unsigned int uVersion = 0;
    int iGoalId = 0;
    unsigned int uDebugColour = 0, uTeamGuid = 0, uNextStateNumber = 0, uThreatGuid = 0;
    Tolva_String xName;
    bool bSquadArrivalSent = false, bFirstMemberArrivalSent = false;
    int iGoalValue = 0;
    // Versions 10 on: the states, the squads and the current id.
    std::vector<std::unique_ptr<ZT_GoalState>> apxStates;
    std::vector<unsigned int> auSquads;
    // Kept as an id because the loaded states are new objects; Apply turns it into a pointer. It
    // stays 0 for versions 10 to 13, which do not store it.
    int iCurrentStateId = 0;
    // Versions 0 to 8: the one state stored inside the goal.
    ZT_GoalState xOldState;
};

namespace ZT_AIGoal_Record_Local
{
namespace
{
// The smallest stored state: ids, flags and six words, an empty name.
constexpr unsigned int kuMinStateBytes = 4u + 4u + 2u + 4u + 6u * 4u;

// The order has to match the state loop in WriteToChunkStream, as the fields carry no tags. The
// chain stops at the first read that fails.
bool ReadState(Tolva_RecordReader& rxIn, ZT_GoalState& rxState)
{
    return rxIn.Read(rxState.iStateId) && rxIn.ReadString(rxState.xName) && rxIn.ReadBool(rxState.bActive) &&
           rxIn.ReadBool(rxState.bStateFlag) && rxIn.Read(rxState.iPriority) && rxIn.Read(rxState.uGoalType) &&
           rxIn.Read(rxState.uPreAssignedSquadGuid) && rxIn.Read(rxState.uDesignatedSquadGuid) &&
           rxIn.Read(rxState.uGoalVolumeGuid) && rxIn.Read(rxState.uEngagementVolumeGuid) && rxIn.Read(rxState.uBehaviourTreeHash);
}

// Versions 10 to 15, after the version word.
bool ReadCurrent(Tolva_RecordReader& rxIn, ZT_AIGoal::Fields& rx)
{
    // Each version test guards one field, and a field that is not stored must not be read or
    // everything after it shifts. Version 12, for example, skips a word after the team, reads the
    // value and the next state number, and has no threat guid.
    unsigned int const v = rx.uVersion;
    if (!rxIn.Read(rx.iGoalId) || !rxIn.Read(rx.uDebugColour) || !rxIn.Read(rx.uTeamGuid) || (v <= 12 && !rxIn.Skip(4)) ||
        !rxIn.ReadString(rx.xName) || !rxIn.ReadBool(rx.bSquadArrivalSent) || !rxIn.ReadBool(rx.bFirstMemberArrivalSent) ||
        (v >= 11 && !rxIn.Read(rx.iGoalValue)) || (v >= 12 && !rxIn.Read(rx.uNextStateNumber)) ||
        (v >= 15 && !rxIn.Read(rx.uThreatGuid)))
        return false;
    unsigned int uStates = 0;
    // The count is checked before anything is allocated. A state takes at least 4 + 4 + 2 + 4 + 24
    // = 38 bytes, so a count of 100 needs 3800 bytes left in the record.
    if (!rxIn.Read(uStates) || !rxIn.HasRoomFor(uStates, kuMinStateBytes))
    {
        Tolva_CommandConsole::Printf("AI goal %d record: %u states do not fit the record", rx.iGoalId, uStates);
        return false;
    }
    for (unsigned int u = 0; u < uStates; ++u)
    {
        auto pxState = std::make_unique<ZT_GoalState>();
        if (!ReadState(rxIn, *pxState))
            return false;
        rx.apxStates.push_back(std::move(pxState));
    }
    // Versions 10 to 12 store no squads, so the list copied from the goal stays in place.
    if (v >= 13)
    {
        unsigned int uSquads = 0;
        if (!rxIn.Read(uSquads) || !rxIn.HasRoomFor(uSquads, 4))
        {
            Tolva_CommandConsole::Printf("AI goal %d record: %u squads do not fit the record", rx.iGoalId, uSquads);
            return false;
        }
        // Replaces the goal's own list that was put there beforehand; a stored count of 0
        // therefore empties it. The guids are then read as one block of 4 bytes each.
        rx.auSquads.resize(uSquads);
        if (uSquads != 0 && !rxIn.ReadBytes(rx.auSquads.data(), uSquads * 4u))
            return false;
    }
    // Below version 14 the record ends before this field, and that counts as success.
    return v < 14 || rxIn.Read(rx.iCurrentStateId);
}

// Versions 1 to 8, after the version word.
bool ReadOld(Tolva_RecordReader& rxIn, ZT_AIGoal::Fields& rx)
{
    unsigned int const v = rx.uVersion;
    ZT_GoalState& rxState = rx.xOldState;
    float fSkipped = 0.0f;
    bool bSkipped = false;
    // Each bracket reads as "not in this version, or read successfully". Version 4 has the arrival
    // flags, the skipped bool and float, and then the colour. Version 7 has the arrival flags, the
    // engagement volume, the colour and the designated squad, without the skipped pair or a team.
    // The stored string is the goal's name, not the state's.
    return rxIn.Read(rx.iGoalId) && rxIn.Read(rxState.uGoalType) && rxIn.Skip(4) && rxIn.Read(rxState.uPreAssignedSquadGuid) &&
           rxIn.Read(rxState.uGoalVolumeGuid) && rxIn.Skip(2) && rxIn.Read(rxState.iPriority) && rxIn.ReadBool(rxState.bStateFlag) &&
           rxIn.ReadBool(rxState.bActive) && rxIn.Read(rxState.uBehaviourTreeHash) && rxIn.ReadString(rx.xName) &&
           (v < 2 || (rxIn.ReadBool(rx.bSquadArrivalSent) && rxIn.ReadBool(rx.bFirstMemberArrivalSent))) &&
           (v < 3 || v > 6 || (rxIn.ReadBool(bSkipped) && rxIn.Read(fSkipped))) && (v != 4 || rxIn.Read(rx.uDebugColour)) &&
           (v < 5 || (rxIn.Read(rxState.uEngagementVolumeGuid) && rxIn.Read(rx.uDebugColour))) &&
           (v < 6 || rxIn.Read(rxState.uDesignatedSquadGuid)) && (v < 8 || rxIn.Read(rx.uTeamGuid));
}
} // namespace
} // namespace ZT_AIGoal_Record_Local

bool ZT_AIGoal::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    Tolva_RecordReader xIn(rxStream);
    return ReadFromRecord(xIn);
}

bool ZT_AIGoal::ReadFromRecord(Tolva_RecordReader& rxIn)
{
    using namespace ZT_AIGoal_Record_Local;
    // Fields an older version lacks keep the goal's values.
    Fields xFields;
    // Only the goal's own fields are filled in beforehand. xOldState starts from the ZT_GoalState
    // defaults, so a version 5 record, which has no designated squad, gives 999 there and not the
    // goal's present value.
    xFields.iGoalId = m_iGoalId;
    xFields.uDebugColour = m_uDebugColour;
    xFields.uTeamGuid = m_uTeamGuid;
    xFields.uNextStateNumber = m_uNextStateNumber;
    xFields.uThreatGuid = m_uThreatGuid;
    xFields.xName = m_xName;
    xFields.bSquadArrivalSent = m_bSquadArrivalSent;
    xFields.bFirstMemberArrivalSent = m_bFirstMemberArrivalSent;
    xFields.iGoalValue = m_iGoalValue;
    xFields.auSquads = m_auAssignedSquadGuids;
    if (!rxIn.Read(xFields.uVersion))
    {
        Tolva_CommandConsole::Printf("AI goal record: cut short before its version");
        return false;
    }
    unsigned int const v = xFields.uVersion;
    // Refused before any further read, because the layout of a newer record is unknown.
    if (v > kuRecordVersion)
    {
        Tolva_CommandConsole::Printf("AI goal record: version %u is not read (at most %u)", v, kuRecordVersion);
        return false;
    }
    // Versions 0 and 9 have nothing to read after the version word and succeed at once; Apply
    // gives them their state.
    bool const bRead = v >= 10 ? ReadCurrent(rxIn, xFields) : (v == 0 || v == 9 || ReadOld(rxIn, xFields));
    if (!bRead || !rxIn.IsOk())
    {
        Tolva_CommandConsole::Printf("AI goal record (version %u): cut short; the goal is kept as it was", v);
        return false;
    }
    Apply(std::move(xFields));
    return true;
}

// Takes over a record that was read completely, and cannot refuse it any more. It also keeps the
// id counter ahead of loaded goals: an id of 41 with the counter at 5 moves the counter to 42, so
// the next goal built does not repeat a loaded id.
void ZT_AIGoal::Apply(Fields&& rx)
{
    m_iGoalId = rx.iGoalId;
    m_uDebugColour = rx.uDebugColour;
    m_uTeamGuid = rx.uTeamGuid;
    m_xName = std::move(rx.xName);
    m_bSquadArrivalSent = rx.bSquadArrivalSent;
    m_bFirstMemberArrivalSent = rx.bFirstMemberArrivalSent;
    m_iGoalValue = rx.iGoalValue;
    m_uThreatGuid = rx.uThreatGuid;
    // Changes the goal's side only. The squads' pointers are set by LinkToSquads, which has to be
    // called separately.
    m_auAssignedSquadGuids = std::move(rx.auSquads);
    if (rx.uVersion >= 10)
    {
        // This destroys the old states, so m_pxCurrentState dangles until it is set again below.
        m_apxStates = std::move(rx.apxStates);
        m_uNextStateNumber = rx.uNextStateNumber;
        // An id that matches no state falls back to the first one. Records without a stored
        // current id also pass through here with 0.
        ZT_GoalState* const pxCurrent = FindState(rx.iCurrentStateId);
        m_pxCurrentState = pxCurrent ? pxCurrent : (m_apxStates.empty() ? nullptr : m_apxStates.front().get());
    }
    else if (rx.uVersion == 9)
    {
        // The record holds no state.
        m_apxStates.clear();
        // Left null on purpose: the check further down then builds the default state.
        m_pxCurrentState = nullptr;
    }
    else
    {
        // The one stored state fills the first state (version 0: the defaults).
        if (m_apxStates.empty())
            m_apxStates.push_back(std::make_unique<ZT_GoalState>());
        // Only the first state is overwritten; further states the goal already had stay in the
        // list behind it.
        ZT_GoalState& rxFirst = *m_apxStates.front();
        rxFirst = rx.uVersion == 0 ? ZT_GoalState() : std::move(rx.xOldState);
        rxFirst.iStateId = 0;
        rxFirst.xName = "State 1";
        m_pxCurrentState = &rxFirst;
    }
    // Every operation reads the current state: a goal stored without one
    // gets the default state.
    if (!m_pxCurrentState)
        GiveDefaultState();
    // The squad list may have come with storage of its own and the type may have changed, so the
    // room is worked out anew.
    ReserveSquads();
    // An id at the top of the range holds the counter there.
    if (m_iGoalId >= s_iGoalID)
        s_iGoalID = m_iGoalId == std::numeric_limits<int>::max() ? m_iGoalId : m_iGoalId + 1;
}

void ZT_AIGoal::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    // Written in the order ReadCurrent expects for version 15; a change here needs a new version
    // number and a matching test there. The two countdown timers and the near-threat flag are not
    // stored, and Apply leaves them alone.
    rxStream << kuRecordVersion << m_iGoalId << m_uDebugColour << m_uTeamGuid;
    rxStream.WriteString(m_xName);
    rxStream << m_bSquadArrivalSent << m_bFirstMemberArrivalSent << m_iGoalValue << m_uNextStateNumber << m_uThreatGuid;
    // The cast fixes the count at the width the reader takes, as size_t is wider on 64-bit
    // platforms.
    rxStream << static_cast<unsigned int>(m_apxStates.size());
    for (std::unique_ptr<ZT_GoalState> const& rpxState : m_apxStates)
    {
        rxStream << rpxState->iStateId;
        rxStream.WriteString(rpxState->xName);
        rxStream << rpxState->bActive << rpxState->bStateFlag << rpxState->iPriority << rpxState->uGoalType
                 << rpxState->uPreAssignedSquadGuid << rpxState->uDesignatedSquadGuid << rpxState->uGoalVolumeGuid
                 << rpxState->uEngagementVolumeGuid << rpxState->uBehaviourTreeHash;
    }
    rxStream << static_cast<unsigned int>(m_auAssignedSquadGuids.size());
    for (unsigned int const uSquad : m_auAssignedSquadGuids)
        rxStream << uSquad;
    // A goal whose states were destroyed writes a count of 0 and the id 0, and reading that back
    // gives it the default state.
    rxStream << (m_pxCurrentState ? m_pxCurrentState->iStateId : 0);
}
