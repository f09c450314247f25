// ZT_Investigation_Manager's save record (version 12; 6 to 11 read).
#include "Project/Tamber4/Game/Independent/AI/ZT_Investigation_Manager.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"

namespace ZT_Investigation_Manager_Record_Local
{
namespace
{
// Returns false in every case, so a reader can log the reason and fail in one return statement.
bool ManagerRecordFault(char const* szWhat)
{
    Tolva_CommandConsole::Printf("Investigation manager: save record refused: %s\n", szWhat);
    return false;
}

// Stops at the first component that cannot be read; those before it have already been stored, so a
// caller must not use the vector after a failure.
bool ReadManagerVector(Tolva_RecordReader& rxIn, Tolva_Vector_3& rxV)
{
    return rxIn.Read(rxV.x) && rxIn.Read(rxV.y) && rxIn.Read(rxV.z);
}

// The order x, y, z must match ReadManagerVector.
void WriteManagerVector(Tolva_Chunk_Stream& rxStream, Tolva_Vector_3 const& rxV) { rxStream << rxV.x << rxV.y << rxV.z; }

// A body record of versions 0 to 3 (0 has no times: both become now).
bool ReadBodyRecord(Tolva_RecordReader& rxIn, float fNow, ZT_Investigation_Manager::ZT_DeadBodyInvestigationData& rxRecord)
{
    unsigned int uVersion = 0;
    if (!rxIn.Read(uVersion))
        return ManagerRecordFault("cut short in a body record");
    // A newer layout may hold fields unknown here, and reading on would take later bytes for the
    // wrong values.
    if (uVersion > ZT_Investigation_Manager::kuBodyRecordVersion)
        return ManagerRecordFault("a body record of a newer version");
    float fSpottedAge = 0.0f;
    float fRevisitAge = 0.0f;
    ReadManagerVector(rxIn, rxRecord.xPosition);
    rxIn.ReadBool(rxRecord.bInvestigated);
    if (uVersion >= 2)
        rxIn.ReadBool(rxRecord.bMissingAlly);
    if (uVersion >= 1)
        rxIn.Read(fSpottedAge);
    // Versions 1 and 2 hold one age, which then serves for both times. From version 3 the second
    // age is read over it.
    fRevisitAge = fSpottedAge;
    if (uVersion >= 3)
        rxIn.Read(fRevisitAge);
    // The record holds ages, so times are rebuilt against the present clock: an age of 25 read at
    // 100 gives 75. A revisit still to come has a negative age: -60 read at 100 gives 160.
    rxRecord.fSpottedTime = fNow - fSpottedAge;
    rxRecord.fRevisitTime = fNow - fRevisitAge;
    unsigned int uFinders = 0;
    // The count is checked against the bytes left, at 4 per guid, before it drives the loop, so a
    // damaged count is refused at once.
    if (!rxIn.Read(uFinders) || !rxIn.HasRoomFor(uFinders, 4))
        return ManagerRecordFault("a finder count past the bytes left");
    rxRecord.auFinders.reserve(ZT_Investigation_Manager::kuMaxFinders);
    for (unsigned int u = 0; u < uFinders; ++u)
    {
        unsigned int uGuid = 999;
        if (!rxIn.Read(uGuid))
            return ManagerRecordFault("cut short in the finders");
        // Guids past the limit are still read and then dropped, because the next record starts
        // right after the last of them.
        if (rxRecord.auFinders.size() < ZT_Investigation_Manager::kuMaxFinders)
            rxRecord.auFinders.push_back(uGuid);
    }
    return true;
}

// Reads a count and then key and value pairs of 8 bytes, so 3 pairs need 24 bytes left. If a key
// comes twice, the later value stays. The soldier map and the revisits share this layout.
bool ReadGuidPairs(Tolva_RecordReader& rxIn, std::map<unsigned int, unsigned int>& rxOut, char const* szWhat)
{
    unsigned int uCount = 0;
    if (!rxIn.Read(uCount) || !rxIn.HasRoomFor(uCount, 8))
        return ManagerRecordFault(szWhat);
    for (unsigned int u = 0; u < uCount; ++u)
    {
        unsigned int uKey = 0;
        unsigned int uValue = 0;
        if (!rxIn.Read(uKey) || !rxIn.Read(uValue))
            return ManagerRecordFault(szWhat);
        rxOut[uKey] = uValue;
    }
    return true;
}
} // namespace
} // namespace ZT_Investigation_Manager_Record_Local

// The order written here is the order ReadFromChunkStream expects, and the format has no tags to
// find a section by. A change to the layout needs a new kuRecordVersion and a matching branch in
// the reader.
void ZT_Investigation_Manager::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    using namespace ZT_Investigation_Manager_Record_Local;
    float const fNow = World().Now();
    rxStream << kuRecordVersion << m_uIdentifierCounter << static_cast<unsigned int>(m_xInvestigations.size());
    for (auto const& rxPair : m_xInvestigations)
        rxPair.second.WriteToChunkStream(rxStream);
    rxStream << static_cast<unsigned int>(m_xSoldierMap.size());
    for (auto const& rxPair : m_xSoldierMap)
        rxStream << rxPair.first << rxPair.second;
    rxStream << static_cast<unsigned int>(m_xDeadBodies.size());
    for (auto const& rxPair : m_xDeadBodies)
    {
        ZT_DeadBodyInvestigationData const& rxBody = rxPair.second;
        // Every body carries its own version, so its layout can change apart from that of the
        // whole record.
        rxStream << rxPair.first << kuBodyRecordVersion;
        WriteManagerVector(rxStream, rxBody.xPosition);
        // Times go out as ages, since the clock may stand elsewhere on loading. With now at 100, a
        // body spotted at 75 writes 25 and a revisit due at 160 writes -60.
        rxStream << rxBody.bInvestigated << rxBody.bMissingAlly << (fNow - rxBody.fSpottedTime) << (fNow - rxBody.fRevisitTime);
        rxStream << static_cast<unsigned int>(rxBody.auFinders.size());
        for (unsigned int const uFinder : rxBody.auFinders)
            rxStream << uFinder;
    }
    rxStream << static_cast<unsigned int>(m_xRevisits.size());
    for (auto const& rxPair : m_xRevisits)
        rxStream << rxPair.first << rxPair.second;
    rxStream << static_cast<unsigned int>(m_axSearchPositions.size());
    for (SearchInvestigationPosition const& rxPosition : m_axSearchPositions)
    {
        WriteManagerVector(rxStream, rxPosition.xPosition);
        rxStream << static_cast<unsigned int>(rxPosition.axSquads.size());
        for (SearchInvestigationSquad const& rxSquad : rxPosition.axSquads)
            rxStream << rxSquad.fDistanceSq << rxSquad.uSquadGuid;
    }
    rxStream << static_cast<unsigned int>(m_auCombatMinor.size());
    for (unsigned int const uGuid : m_auCombatMinor)
        rxStream << uGuid;
}

// Fills rxInto and leaves this manager alone. The revisits belong to the same step because they
// follow the bodies directly in the record.
bool ZT_Investigation_Manager::ReadBodies(Tolva_RecordReader& rxIn, unsigned int uVersion, ZT_Investigation_Manager& rxInto) const
{
    using namespace ZT_Investigation_Manager_Record_Local;
    unsigned int uCount = 0;
    // 4 bytes is the least an entry can take: the bare guid of the older versions.
    if (!rxIn.Read(uCount) || !rxIn.HasRoomFor(uCount, 4))
        return ManagerRecordFault("a dead-body count past the bytes left");
    // Read once, so all the bodies are rebuilt against the same moment and keep their spacing in
    // time.
    float const fNow = World().Now();
    for (unsigned int u = 0; u < uCount; ++u)
    {
        unsigned int uBody = kuNoGuid;
        if (!rxIn.Read(uBody))
            return ManagerRecordFault("cut short in the dead bodies");
        // Before version 9 only the guids were kept.
        if (uVersion < 9)
            continue;
        ZT_DeadBodyInvestigationData xRecord;
        if (!ReadBodyRecord(rxIn, fNow, xRecord))
            return false;
        // A guid that occurs twice keeps its last record.
        rxInto.m_xDeadBodies[uBody] = std::move(xRecord);
    }
    // Records before version 10 have no revisits, so nothing may be read for them here.
    return uVersion < 10 || ReadGuidPairs(rxIn, rxInto.m_xRevisits, "a revisit count past the bytes left");
}

// Versions below 7 have no such section, so success is reported without touching the stream.
bool ZT_Investigation_Manager::ReadSearchPositions(Tolva_RecordReader& rxIn, unsigned int uVersion, ZT_Investigation_Manager& rxInto) const
{
    using namespace ZT_Investigation_Manager_Record_Local;
    if (uVersion < 7)
        return true;
    unsigned int uCount = 0;
    // Each position needs at least its three 4-byte coordinates, hence 12.
    if (!rxIn.Read(uCount) || !rxIn.HasRoomFor(uCount, 12))
        return ManagerRecordFault("a search position count past the bytes left");
    for (unsigned int u = 0; u < uCount; ++u)
    {
        SearchInvestigationPosition xPosition;
        if (!ReadManagerVector(rxIn, xPosition.xPosition))
            return ManagerRecordFault("cut short in the search positions");
        unsigned int uSquads = 0;
        // Before version 11 the test stops at the version and uSquads stays 0, so the loop below
        // is skipped. Later versions need 8 bytes for each squad.
        if (uVersion >= 11 && (!rxIn.Read(uSquads) || !rxIn.HasRoomFor(uSquads, 8)))
            return ManagerRecordFault("a squad count past the bytes left");
        for (unsigned int v = 0; v < uSquads; ++v)
        {
            SearchInvestigationSquad xSquad;
            if (!rxIn.Read(xSquad.fDistanceSq) || !rxIn.Read(xSquad.uSquadGuid))
                return ManagerRecordFault("cut short in the search squads");
            xPosition.axSquads.push_back(xSquad);
        }
        // A position over the limit is dropped only after its squads were read, which keeps the
        // stream in step for what follows.
        if (rxInto.m_axSearchPositions.size() < kuMaxSearchPositions)
            rxInto.m_axSearchPositions.push_back(std::move(xPosition));
    }
    return true;
}

// Reads the sections in the order they were written, each according to uVersion, and hands them
// over in TakeRecord at the end. Every failure returns before that point.
bool ZT_Investigation_Manager::ReadFromChunkStream(Tolva_RecordReader& rxIn)
{
    using namespace ZT_Investigation_Manager_Record_Local;
    unsigned int uVersion = 0;
    if (!rxIn.Read(uVersion))
        return ManagerRecordFault("cut short");
    if (uVersion < kuOldestRecordVersion || uVersion > kuRecordVersion)
    {
        Tolva_CommandConsole::Printf("Investigation manager: save record version %u refused: versions %u to %u are read\n", uVersion,
                                     kuOldestRecordVersion, kuRecordVersion);
        return false;
    }
    // Read into a fresh manager: a damaged record changes nothing here.
    ZT_Investigation_Manager xRead;
    unsigned int uInvestigations = 0;
    if (!rxIn.Read(xRead.m_uIdentifierCounter) || !rxIn.Read(uInvestigations) || !rxIn.HasRoomFor(uInvestigations, 32))
        return ManagerRecordFault("an investigation count past the bytes left");
    for (unsigned int u = 0; u < uInvestigations; ++u)
    {
        // Built on the temporary manager for now; TakeRecord later points it at this one.
        ZT_InvestigationData xData(xRead);
        if (!xData.ReadFromChunkStream(rxIn))
            return false;
        // emplace does not overwrite, so of two investigations with the same identifier the first
        // is kept.
        xRead.m_xInvestigations.emplace(xData.GetIdentifier(), xData);
    }
    // The || chain runs the readers in stream order and stops at the first failure. Each has
    // already logged its reason, so nothing is printed here.
    if (!ReadGuidPairs(rxIn, xRead.m_xSoldierMap, "a soldier-map count past the bytes left") || !ReadBodies(rxIn, uVersion, xRead) ||
        !ReadSearchPositions(rxIn, uVersion, xRead))
        return false;
    if (uVersion >= 12)
    {
        unsigned int uCount = 0;
        if (!rxIn.Read(uCount) || !rxIn.HasRoomFor(uCount, 4))
            return ManagerRecordFault("a combat-minor-reaction count past the bytes left");
        for (unsigned int u = 0; u < uCount; ++u)
        {
            unsigned int uGuid = kuNoGuid;
            if (!rxIn.Read(uGuid))
                return ManagerRecordFault("cut short in the combat-minor-reaction soldiers");
            // Entries over the limit are read and dropped, as with the finders and the search
            // positions.
            if (xRead.m_auCombatMinor.size() < kuMaxCombatMinor)
                xRead.m_auCombatMinor.push_back(uGuid);
        }
    }
    TakeRecord(xRead);
    return true;
}

// Replaces what the record holds and leaves other members, such as the observer scratch list, as
// they are. rxFrom is used up, since most of its containers are moved from.
void ZT_Investigation_Manager::TakeRecord(ZT_Investigation_Manager& rxFrom)
{
    m_uIdentifierCounter = rxFrom.m_uIdentifierCounter;
    m_xInvestigations.clear();
    for (auto& rxPair : rxFrom.m_xInvestigations)
    {
        auto const xPlaced = m_xInvestigations.emplace(rxPair.first, rxPair.second);
        // The copy still refers to the temporary manager, which is destroyed when
        // ReadFromChunkStream returns, so it must be given this one before it is used.
        xPlaced.first->second.SetManager(*this);
    }
    m_xSoldierMap = std::move(rxFrom.m_xSoldierMap);
    m_xDeadBodies = std::move(rxFrom.m_xDeadBodies);
    m_xRevisits = std::move(rxFrom.m_xRevisits);
    m_axSearchPositions = std::move(rxFrom.m_axSearchPositions);
    m_auCombatMinor = std::move(rxFrom.m_auCombatMinor);
}
