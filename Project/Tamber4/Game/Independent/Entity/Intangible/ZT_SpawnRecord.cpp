/*
 * Reads, writes and expands spawn records. The reader fills a separate record and moves it over
 * this one only when everything has been read, so a refused stream cannot leave a half-filled
 * record. Both the counts and the blueprint lists come from VisitSpawns, which keeps them in
 * agreement about the cap, the order and the skipped types.
 */
#include "Project/Tamber4/Game/Independent/Entity/Intangible/ZT_SpawnRecord.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

namespace ZT_SpawnRecord_Local
{
namespace
{
// The bytes of the smallest entry (its version alone) and of a whole one.
constexpr unsigned int kuMinEntryBytes = 4;

// Calls fnAdd(hash, vehicle) for every blueprint the record spawns, up to
// the record's cap.
template <class Add>
void VisitSpawns(std::vector<ZT_SpawnEntry> const& rxEntries, Add&& fnAdd)
{
    // One total shared by vehicles and infantry: 40 vehicles followed by 30 actors give 40
    // vehicles and 24 infantry, as the cap is 64. Entries of other types are skipped before they
    // use any of it.
    unsigned int uFilled = 0;
    for (ZT_SpawnEntry const& rxEntry : rxEntries)
    {
        bool const bVehicle = rxEntry.BlueprintTypeHash == ZT_SpawnRecord::kuVehicleType;
        if (!bVehicle && rxEntry.BlueprintTypeHash != ZT_SpawnRecord::kuActorType)
            continue;
        for (int i = 0; i < rxEntry.Count; ++i)
        {
            if (uFilled == ZT_SpawnRecord::kuMaxSpawnsPerRecord)
                return;
            fnAdd(rxEntry.BlueprintHash, bVehicle);
            ++uFilled;
        }
    }
}

bool ReadEntry(Tolva_RecordReader& rxIn, ZT_SpawnEntry& rxEntry)
{
    unsigned int uVersion = 0;
    if (!rxIn.Read(uVersion))
        return false;
    // An older entry is still a success and keeps its defaults: both hashes 0 and count 1. Type 0
    // matches neither spawning type, so such an entry spawns nothing.
    if (uVersion < ZT_SpawnEntry::kuRecordVersion)
        return true;
    return rxIn.Read(rxEntry.BlueprintHash) && rxIn.Read(rxEntry.BlueprintTypeHash) && rxIn.Read(rxEntry.Count);
}
} // namespace
} // namespace ZT_SpawnRecord_Local

bool ZT_SpawnRecord::HasVehicleSpawnEntry() const
{
    // Only the type is tested: a vehicle entry with count 0 answers true here although
    // GetNumVehiclesAndInfantryToSpawn counts no vehicle for it.
    for (ZT_SpawnEntry const& rxEntry : Entries)
        if (rxEntry.BlueprintTypeHash == kuVehicleType)
            return true;
    return false;
}

void ZT_SpawnRecord::GetNumVehiclesAndInfantryToSpawn(unsigned int& ruVehicles, unsigned int& ruInfantry) const
{
    ruVehicles = 0;
    ruInfantry = 0;
    ZT_SpawnRecord_Local::VisitSpawns(Entries, [&](unsigned int, bool bVehicle) { ++(bVehicle ? ruVehicles : ruInfantry); });
}

void ZT_SpawnRecord::GetVehiclesAndInfantryToSpawn(std::vector<unsigned int>& rxVehicles, std::vector<unsigned int>& rxInfantry) const
{
    rxVehicles.clear();
    rxInfantry.clear();
    ZT_SpawnRecord_Local::VisitSpawns(Entries, [&](unsigned int uHash, bool bVehicle) { (bVehicle ? rxVehicles : rxInfantry).push_back(uHash); });
}

bool ZT_SpawnRecord::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    Tolva_RecordReader xIn(rxStream);
    unsigned int uVersion = 0;
    if (!xIn.Read(uVersion))
    {
        Tolva_CommandConsole::Printf("Spawn record: cut short before its version");
        return false;
    }
    // Too old to hold more: this counts as success, and the record keeps the values it had.
    if (uVersion < kuSingleContainerVersion)
        return true;
    ZT_SpawnRecord xRead;
    unsigned int uEntries = 0;
    // The count is checked against the bytes left before the resize, so a damaged count cannot
    // cause a huge allocation. Four bytes is the least an entry takes, as an old one is only its
    // version.
    if (!xIn.Read(uEntries) || !xIn.HasRoomFor(uEntries, ZT_SpawnRecord_Local::kuMinEntryBytes))
    {
        Tolva_CommandConsole::Printf("Spawn record (version %u): entry count %u does not fit the record", uVersion, uEntries);
        return false;
    }
    xRead.Entries.resize(uEntries);
    // A failed entry only stops the loop; the IsOk test that opens the chain below turns it into a
    // refusal.
    for (ZT_SpawnEntry& rxEntry : xRead.Entries)
        if (!ZT_SpawnRecord_Local::ReadEntry(xIn, rxEntry))
            break;
    // Stays 1 for version 1000, where the || skips the count, so the loop below reads the single
    // guid as a list of one.
    unsigned int uContainers = 1;
    bool bOk = xIn.IsOk() && xIn.ReadString(xRead.Name) && xIn.Read(xRead.Category) && xIn.Read(xRead.ReinforcementType) &&
               xIn.Read(xRead.ReinforcementTime) && xIn.Read(xRead.ReinforcementThreshold) &&
               (uVersion == kuSingleContainerVersion || xIn.Read(uContainers));
    if (bOk && !xIn.HasRoomFor(uContainers, 4))
    {
        Tolva_CommandConsole::Printf("Spawn record \"%s\": container count %u does not fit the record", xRead.Name.c_str(), uContainers);
        return false;
    }
    xRead.ContainerGuids.resize(bOk ? uContainers : 0u);
    // Once a read fails, bOk stays false and the remaining guids are not read.
    for (unsigned int& ruGuid : xRead.ContainerGuids)
        bOk = bOk && xIn.Read(ruGuid);
    if (!bOk)
    {
        Tolva_CommandConsole::Printf("Spawn record (version %u): cut short", uVersion);
        return false;
    }
    for (ZT_SpawnEntry const& rxEntry : xRead.Entries)
        if (rxEntry.Count < 0)
            Tolva_CommandConsole::Printf("Spawn record \"%s\": entry count %d spawns nothing", xRead.Name.c_str(), rxEntry.Count);
    *this = std::move(xRead);
    return true;
}

void ZT_SpawnRecord::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    // The newest layout is written whatever version was read, and the field order must match
    // ReadFromChunkStream exactly. Each entry takes 16 bytes: its version, two hashes and the
    // count.
    rxStream << kuRecordVersion << static_cast<unsigned int>(Entries.size());
    for (ZT_SpawnEntry const& rxEntry : Entries)
        rxStream << ZT_SpawnEntry::kuRecordVersion << rxEntry.BlueprintHash << rxEntry.BlueprintTypeHash << rxEntry.Count;
    rxStream.WriteString(Name);
    rxStream << Category << ReinforcementType << ReinforcementTime << ReinforcementThreshold
             << static_cast<unsigned int>(ContainerGuids.size());
    for (unsigned int uGuid : ContainerGuids)
        rxStream << uGuid;
}
