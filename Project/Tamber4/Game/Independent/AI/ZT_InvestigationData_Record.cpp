// ZT_InvestigationData's save record (version 18 and the older ones).
#include "Project/Tamber4/Game/Independent/AI/ZT_InvestigationData.h"

#include "Project/Tamber4/Game/Independent/AI/ZT_Investigation_Manager.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"

#include <limits>

namespace ZT_InvestigationData_Record_Local
{
namespace
{
bool InvestigationRecordFault(char const* szWhat)
{
    Tolva_CommandConsole::Printf("Investigation: save record refused: %s\n", szWhat);
    return false;
}

bool ReadVector(Tolva_RecordReader& rxIn, Tolva_Vector_3& rxV) { return rxIn.Read(rxV.x) && rxIn.Read(rxV.y) && rxIn.Read(rxV.z); }
} // namespace
} // namespace ZT_InvestigationData_Record_Local

// The field order here is the layout that ReadFromChunkStream and its helpers expect, so a change
// needs a new kuRecordVersion and a matching version test in the readers. The investigation's own
// times go out relative to now, as the clock may stand elsewhere on loading: past ones as ages,
// future ones as time remaining.
void ZT_InvestigationData::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    float const fNow = m_pxManager->World().Now();
    rxStream << kuRecordVersion << m_uIdentifier << m_uTargetGuid;
    rxStream << m_xPosition.x << m_xPosition.y << m_xPosition.z;
    rxStream << (fNow - m_fLastEventTime) << (fNow - m_fCreationTime);
    rxStream << static_cast<unsigned int>(m_xInvestigators.size());
    for (auto const& rxPair : m_xInvestigators)
    {
        ZT_ActorInvestigation const& rxEntry = rxPair.second;
        rxStream << rxPair.first << rxEntry.fJoinTime << rxEntry.fLastEventTime;
        rxStream << rxEntry.bReactingToLastEvent << rxEntry.bStarted << rxEntry.bLeft << rxEntry.bAssigned;
    }
    rxStream << static_cast<unsigned int>(m_auDeadAllies.size());
    for (unsigned int const uDead : m_auDeadAllies)
        rxStream << uDead;
    rxStream << m_uEventCount << m_uRepeatCount << static_cast<int>(m_eEscalation) << static_cast<int>(m_uCause);
    rxStream << m_iTargetTraversalState << m_uTargetTraversalAttractor << m_uSoundType;
    rxStream << m_xPreferredDirection.x << m_xPreferredDirection.y << m_xPreferredDirection.z;
    // An ally search time that is NaN stays NaN through this subtraction and the addition in
    // ReadTail, so that state survives a save.
    rxStream << m_bInitialPointInvestigated << (m_fAllySearchTime - fNow) << m_bRefocused << m_bSearchingForAlly;
    rxStream << (m_fSearchEndTime - fNow);
}

bool ZT_InvestigationData::ReadInvestigators(Tolva_RecordReader& rxIn, unsigned int uVersion, float fNow)
{
    using namespace ZT_InvestigationData_Record_Local;
    unsigned int uCount = 0;
    // Bytes per investigator: from version 15 a guid, two times and four one-byte bools make 16;
    // version 14 has no join time, so 12; before that the guid and 12 skipped bytes make 16 again.
    // The sizes must match the reads in the loop below.
    unsigned int const uEach = uVersion >= 15 ? 16u : uVersion >= 14 ? 12u : 16u;
    if (!rxIn.Read(uCount) || !rxIn.HasRoomFor(uCount, uEach))
        return InvestigationRecordFault("an investigator count past the bytes left");
    for (unsigned int u = 0; u < uCount; ++u)
    {
        unsigned int uGuid = kuNoGuid;
        ZT_ActorInvestigation xEntry;
        // Stands for records before 15, which carry no join time.
        xEntry.fJoinTime = fNow;
        rxIn.Read(uGuid);
        if (uVersion >= 14)
        {
            if (uVersion >= 15)
                rxIn.Read(xEntry.fJoinTime);
            rxIn.Read(xEntry.fLastEventTime);
            rxIn.ReadBool(xEntry.bReactingToLastEvent);
            rxIn.ReadBool(xEntry.bStarted);
            rxIn.ReadBool(xEntry.bLeft);
            rxIn.ReadBool(xEntry.bAssigned);
        }
        else
            rxIn.Skip(12);
        // The reads above go unchecked; this one test covers them all before the entry reaches the
        // map.
        if (!rxIn.IsOk())
            return InvestigationRecordFault("cut short in an investigator");
        m_xInvestigators[uGuid] = xEntry;
    }
    if (uVersion < 17)
        return true;
    unsigned int uDead = 0;
    if (!rxIn.Read(uDead) || !rxIn.HasRoomFor(uDead, 4))
        return InvestigationRecordFault("a dead-ally count past the bytes left");
    for (unsigned int u = 0; u < uDead; ++u)
    {
        unsigned int uGuid = kuNoGuid;
        if (!rxIn.Read(uGuid))
            return InvestigationRecordFault("cut short in the dead allies");
        // Guids past kuDeadAllyReserve are still read but not kept, so the reader ends up at the
        // event count whatever the list's length.
        if (m_auDeadAllies.size() < kuDeadAllyReserve)
            m_auDeadAllies.push_back(uGuid);
    }
    return true;
}

// Retired data ahead of the event count in records before 13: a word (two
// from version 8) and, from version 4, three counted lists of words.
bool ZT_InvestigationData::ReadRetired(Tolva_RecordReader& rxIn, unsigned int uVersion)
{
    using namespace ZT_InvestigationData_Record_Local;
    if (uVersion >= 13)
        return true;
    if (!rxIn.Skip(uVersion >= 8 ? 8u : 4u))
        return InvestigationRecordFault("cut short in the retired words");
    if (uVersion < 4)
        return true;
    for (int i = 0; i < 3; ++i)
    {
        unsigned int uCount = 0;
        // Each list is its count and then that many words: a count of 5 moves the reader 4 + 20
        // bytes. The room check comes before the skip, so the product is formed only for a count
        // that fits.
        if (!rxIn.Read(uCount) || !rxIn.HasRoomFor(uCount, 4) || !rxIn.Skip(uCount * 4u))
            return InvestigationRecordFault("a retired list past the bytes left");
    }
    return true;
}

// Returns no result: a failed read shows in IsOk, which ReadFromChunkStream tests after this call.
// Fields the record is too old to hold keep the value the object had, except the cause, which
// becomes 0, and the two times, which get defaults below.
void ZT_InvestigationData::ReadTail(Tolva_RecordReader& rxIn, unsigned int uVersion, float fNow)
{
    int iEscalation = 0;
    int iCause = 0;
    rxIn.Read(m_uEventCount);
    if (uVersion >= 3)
        rxIn.Read(m_uRepeatCount);
    rxIn.Read(iEscalation);
    if (uVersion >= 2)
        rxIn.Read(iCause);
    if (uVersion >= 6)
        rxIn.Read(m_iTargetTraversalState), rxIn.Read(m_uTargetTraversalAttractor);
    if (uVersion >= 5)
        rxIn.Read(m_uSoundType);
    if (uVersion >= 7)
        rxIn.Read(m_xPreferredDirection.x), rxIn.Read(m_xPreferredDirection.y), rxIn.Read(m_xPreferredDirection.z);
    if (uVersion >= 11)
        rxIn.ReadBool(m_bInitialPointInvestigated);
    // Ordered comparisons with NaN are false, so for a record without this time a test such as now
    // >= time does not pass until a real value is set.
    m_fAllySearchTime = std::numeric_limits<float>::quiet_NaN();
    float fRemaining = 0.0f;
    if (uVersion >= 9 && rxIn.Read(fRemaining))
        m_fAllySearchTime = fRemaining + fNow;
    if (uVersion >= 12)
        rxIn.ReadBool(m_bRefocused);
    if (uVersion >= 13)
        rxIn.ReadBool(m_bSearchingForAlly);
    // A record before 18 gets now, so no search time remains. Later ones turn time remaining into
    // a time on the present clock: 12 seconds left, loaded at 300, gives 312.
    m_fSearchEndTime = fNow;
    if (uVersion >= 18 && rxIn.Read(fRemaining))
        m_fSearchEndTime = fRemaining + fNow;
    // Escalation beyond the four kinds would index nothing: kept within them.
    m_eEscalation = static_cast<EscalationType>(iEscalation < 0 ? 0 : iEscalation > 3 ? 3 : iEscalation);
    m_uCause = static_cast<unsigned int>(iCause);
}

// False means refused, with a line on the console. A record of a newer version returns true with
// the object unchanged. Past the clears below the object is filled in place, so after a false
// return it may hold only part of the record.
bool ZT_InvestigationData::ReadFromChunkStream(Tolva_RecordReader& rxIn)
{
    using namespace ZT_InvestigationData_Record_Local;
    unsigned int uVersion = 0;
    if (!rxIn.Read(uVersion))
        return InvestigationRecordFault("cut short");
    if (uVersion > kuRecordVersion)
    {
        Tolva_CommandConsole::Printf("Investigation: save record version %u is newer than %u: not read\n", uVersion, kuRecordVersion);
        return true;
    }
    m_xInvestigators.clear();
    m_auDeadAllies.clear();
    float const fNow = m_pxManager->World().Now();
    float fLastAge = 0.0f;
    float fCreationAge = 0.0f;
    if (!rxIn.Read(m_uIdentifier) || !rxIn.Read(m_uTargetGuid) || !ReadVector(rxIn, m_xPosition) || !rxIn.Read(fLastAge))
        return InvestigationRecordFault("cut short in the head");
    m_fLastEventTime = fNow - fLastAge;
    // Records before 16 hold no creation age, so the last event time serves for both.
    m_fCreationTime = m_fLastEventTime;
    if (uVersion >= 16)
    {
        if (!rxIn.Read(fCreationAge))
            return InvestigationRecordFault("cut short in the head");
        m_fCreationTime = fNow - fCreationAge;
    }
    if (!ReadInvestigators(rxIn, uVersion, fNow) || !ReadRetired(rxIn, uVersion))
        return false;
    ReadTail(rxIn, uVersion, fNow);
    return rxIn.IsOk() || InvestigationRecordFault("cut short in the tail");
}
