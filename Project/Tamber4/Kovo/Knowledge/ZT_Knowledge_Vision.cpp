/*
 * Tracks which observers have seen each registered target and runs the timers that turn a glimpse
 * into a shared detection. ThreadedUpdate has worker tasks judge observers against each target and
 * queue the results in that target's record. Update then works through the queues: it creates
 * line-of-sight agents, steps the timers, stores sightings and passes detections to the
 * last-known-position record and the installed neighbours. ThreadedUpdate must therefore finish
 * before Update runs in a frame. Records live in fixed arrays with a free list, a dense index list
 * and a guid table, and the store can be written to and read back from a save.
 */
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_Vision.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Kovo/Core/Kovo_Project_System.h"
#include "Project/Tamber4/Kovo/Core/ZT_Agent_LOS.h"
#include "Project/Tamber4/Kovo/Core/ZT_Collection_ProxyEntityTable.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_RelocationData.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_Settings.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_System.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Threads/Tolva_Task.h"
#include "Tolva/Independent/Core/Threads/Tolva_Task_System.h"
#include "Tolva/Independent/Core/Threads/Tolva_ReaderGate.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <algorithm>
#include <cmath>

// Save record (version 26): u32 version, u32 number of targets, then per
// target in collection order: u32 target guid; u32 number of sightings and
// per sighting u32 observer guid, five f32 ages (the clock minus the last
// sighting, last unaided, last handled, buffered sighting and buffered due
// times), the sighting position and the buffered position (3 x f32 each);
// the target's last-known-position sub-record; u32 number of timers and per
// timer u32 observer guid, i32 type, f32 progress, f32 cannot-see cool-down;
// u32 number of start distances and per entry u32 observer guid, f32
// squared distance. Older versions: version 24 has four bytes after the
// target guid; the first age from 17, the second and third from 19, the
// other two and the buffered position from 23 (missing ages read as 0);
// timers from 25, start distances from 26.

namespace ZT_Knowledge_Vision_Local
{
typedef ZT_Knowledge_Vision ZT_KV;

// A record keeps its slot for as long as its target is registered, so pointers into this array
// stay valid until the last UnregisterTarget or a Reset.
ZT_KV s_axAllKnowledgeVision[ZT_KV::kuMaxTargets];
// Each record's last-known-position record, by the record's index.
ZT_Knowledge_RelocationData s_axVisionRelocation[ZT_KV::kuMaxTargets];
// Guid to record. It holds pointers into the array above and must gain and lose entries together
// with the index mapping, under the gate.
Tolva_HashTable<ZT_KV> s_xVisionTargetCollection(ZT_KV::kuMaxTargets);
// Held for writing while the table and the dense list change, and for reading by Update and
// ObserverHasTimer while they walk the list.
Tolva_ReaderGate s_xVisionCollectionGate;
// First free slot. A value of kuMaxTargets or more means that the store is full.
unsigned int s_uVisionFreeHead = 0;
unsigned int s_uVisionNumInUse = 0;
// Free-list links. An entry has meaning only while its slot is free.
unsigned int s_auVisionNextFree[ZT_KV::kuMaxTargets];
// Dense list of the slots in use: entries 0 to s_uVisionNumInUse - 1 are valid. Its order changes
// when a target is removed, so a position in it does not identify a target for long.
unsigned int s_auAllSightingKnowledgeIndexMapping[ZT_KV::kuMaxTargets];
// The list is built on first use, by RegisterTarget or ThreadedUpdate. Before that the links are
// all zero and would lead every allocation back to slot 0.
bool s_bVisionFreeListBuilt = false;

// Stands in while no neighbours are installed, so callers of Get need no null test.
ZT_Knowledge_VisionNeighbours s_xVisionNeutral;
ZT_Knowledge_VisionNeighbours* s_pxVisionNeighbours = &s_xVisionNeutral;

// Chains each slot to the next one. The last link equals kuMaxTargets, which marks the end. It
// also sets the count to zero, so records still in use must be taken out of the guid table first,
// as Reset does.
static void VisionBuildFreeList()
{
    for (unsigned int u = 0; u < ZT_KV::kuMaxTargets; ++u)
        s_auVisionNextFree[u] = u + 1;
    s_uVisionFreeHead = 0;
    s_uVisionNumInUse = 0;
    s_bVisionFreeListBuilt = true;
}

// The pointer must point into s_axAllKnowledgeVision, since the index is the distance from its
// first element.
static unsigned int VisionIndexOf(ZT_KV const* pxRecord) { return static_cast<unsigned int>(pxRecord - s_axAllKnowledgeVision); }

static void VisionWriteVector(Tolva_Chunk_Stream& rxStream, Tolva_Vector_3 const& rxVector)
{
    rxStream << rxVector.x;
    rxStream << rxVector.y;
    rxStream << rxVector.z;
}

// Leaves the output vector unchanged when the read fails, so the caller's default survives.
static bool VisionReadVector(Tolva_RecordReader& rxIn, Tolva_Vector_3& rxVector)
{
    float afXYZ[3] = {};
    if (!rxIn.Read(afXYZ))
        return false;
    rxVector = Tolva_Vector_3(afXYZ[0], afXYZ[1], afXYZ[2]);
    return true;
}

// Logs the reason and returns false, so that a reader can report and fail in one return statement.
// It undoes nothing: ReadFromChunkStream empties the store.
static bool VisionRefuse(char const* szWhy)
{
    Tolva_CommandConsole::Printf("AI vision: save record refused: %s", szWhy);
    return false;
}

// The horizontal unit direction from one point to another (zero when above).
static Tolva_Vector_3 VisionFlat(Tolva_Vector_3 const& rxFrom, Tolva_Vector_3 const& rxTo)
{
    Tolva_Vector_3 xDirection(rxTo.x - rxFrom.x, 0.0f, rxTo.z - rxFrom.z);
    xDirection.Normalise();
    return xDirection;
}
} // namespace ZT_Knowledge_Vision_Local

using namespace ZT_Knowledge_Vision_Local;

// ---- Neighbours --------------------------------------------------------------

void ZT_Knowledge_VisionNeighbours::Install(ZT_Knowledge_VisionNeighbours* pxNeighbours)
{
    // Passing null goes back to the neutral instance. The pointer is kept but not owned, so an
    // installed object must outlive its use or be replaced first.
    s_pxVisionNeighbours = pxNeighbours ? pxNeighbours : &s_xVisionNeutral;
}

ZT_Knowledge_VisionNeighbours& ZT_Knowledge_VisionNeighbours::Get() { return *s_pxVisionNeighbours; }

// ---- Sightings -----------------------------------------------------------------

bool ZT_Knowledge_Vision::SightingKnowledge::WasAwareOfTarget(float fWindow) const
{
    // Age is measured at the last time this observer's entry was handled, not at the present
    // clock. The window is at least one second: a sighting at 10.0 handled at 10.8 still counts
    // with a window of 0.5. A sighting time of zero means never seen, and a sighting newer than
    // the last handling gives a negative age and fails.
    float const fAge = fLastHandledTime - fLastSightingTime;
    return fLastSightingTime > 0.0f && fAge >= 0.0f && fAge <= std::max(fWindow, 1.0f);
}

// Works like WasAwareOfTarget but counts unaided sightings and takes the window as given: the same
// 0.8 s age fails a window of 0.5.
bool ZT_Knowledge_Vision::SightingKnowledge::CouldSeeTarget(float fWindow) const
{
    float const fAge = fLastHandledTime - fLastUnaidedSightingTime;
    return fLastUnaidedSightingTime > 0.0f && fAge >= 0.0f && fAge <= fWindow;
}

// There is room for one pending sighting, and the earliest due time wins. With one due at 12,
// another due at 13 is dropped and one due at 11 replaces it. A due time of zero marks the slot as
// empty.
void ZT_Knowledge_Vision::SightingKnowledge::SetBufferedData(Tolva_Vector_3 const& rxPosition, float fSightingTime,
                                                             float fDueTime)
{
    if (fBufferedDueTime != 0.0f && fDueTime >= fBufferedDueTime)
        return;
    xBufferedPosition = rxPosition;
    fBufferedSightingTime = fSightingTime;
    fBufferedDueTime = fDueTime;
}

// Returns true once when the pending sighting falls due. It clears the due time but leaves the
// buffered position and sighting time, because HandleVisionData reads them right after.
bool ZT_Knowledge_Vision::SightingKnowledge::UpdateBufferedData()
{
    if (fBufferedDueTime <= 0.0f || Tolva_Timers::GetLocalScaledTime() < fBufferedDueTime)
        return false;
    fBufferedDueTime = 0.0f;
    return true;
}

// ---- One record ----------------------------------------------------------------

ZT_Knowledge_Vision::ZT_Knowledge_Vision() : m_xSightings(kuMaxSightings)
{
    // Builds the sighting free list, without which the first allocation would have no valid chain
    // to follow.
    ClearLastSighting();
}

// Takes the observers out of the lookup table and rebuilds the free list in slot order. The last
// link equals kuMaxSightings, which ends the chain.
void ZT_Knowledge_Vision::ClearLastSighting()
{
    for (unsigned int u = 0; u < kuMaxSightings; ++u)
    {
        // The observer guid is the table key, so it has to be used here before the slot is marked
        // free below.
        if (m_uSightingsInUse > 0 && m_auSightingObservers[u] != kuNoGuid)
            m_xSightings.Erase(m_auSightingObservers[u]);
        m_auSightingObservers[u] = kuNoGuid;
        m_auSightingNext[u] = u + 1;
    }
    m_uSightingFreeHead = 0;
    m_uSightingsInUse = 0;
}

// Takes a slot from the pool and files it under the observer's guid. Callers look the guid up
// first, because a second call for the same observer would take a second slot. Returns null when
// the pool is full.
ZT_Knowledge_Vision::SightingKnowledge* ZT_Knowledge_Vision::AllocateSightingKnowledge(unsigned int uObserverGuid)
{
    if (m_uSightingFreeHead >= kuMaxSightings)
        return nullptr;
    unsigned int const uIndex = m_uSightingFreeHead;
    m_uSightingFreeHead = m_auSightingNext[uIndex];
    SightingKnowledge& rxSighting = m_axSightingPool[uIndex];
    // A reused slot still carries its previous owner's times and positions. They are wiped before
    // the pool index is set, since the assignment overwrites that field too.
    rxSighting = SightingKnowledge();
    rxSighting.uPoolIndex = uIndex;
    m_auSightingObservers[uIndex] = uObserverGuid;
    ++m_uSightingsInUse;
    m_xSightings.Insert(uObserverGuid, &rxSighting);
    return &rxSighting;
}

// Puts the slot at the head of the free list, so it is the next to be reused. Null is accepted,
// which lets RemoveNPCVisionData pass on the result of a failed lookup.
void ZT_Knowledge_Vision::DeallocateSightingKnowledge(SightingKnowledge* pxSighting)
{
    if (!pxSighting || pxSighting->uPoolIndex >= kuMaxSightings)
        return;
    unsigned int const uIndex = pxSighting->uPoolIndex;
    // A slot without an observer is already free. Linking it in again would make the list loop and
    // hand one slot to two observers.
    if (m_auSightingObservers[uIndex] == kuNoGuid)
        return;
    m_xSightings.Erase(m_auSightingObservers[uIndex]);
    m_auSightingObservers[uIndex] = kuNoGuid;
    m_auSightingNext[uIndex] = m_uSightingFreeHead;
    m_uSightingFreeHead = uIndex;
    --m_uSightingsInUse;
}

// Stores a sighting and, unless something holds it back, tells the others. An aided sighting is
// stored and goes no further, a predicted one does not renew the unaided time, and a promoted one
// propagates without registering a detection. A running propagation timer also holds the news back
// until Propagated sends it.
void ZT_Knowledge_Vision::UpdateSighting(unsigned int uObserverGuid, Tolva_Vector_3 const& rxPosition, bool bAided,
                                         bool bPredicted, bool bPromoted, float fTime)
{
    // Callers pass zero to mean the current clock.
    if (fTime <= 0.0f)
        fTime = Tolva_Timers::GetLocalScaledTime();
    SightingKnowledge* pxSighting = GetSighting(uObserverGuid);
    if (pxSighting)
    {
        // An older or equal time leaves the stored sighting alone. The prediction step and
        // Propagated rely on this: they pass the stored time itself, so the position is not
        // rewritten.
        if (fTime > pxSighting->fLastSightingTime)
        {
            pxSighting->xPosition = rxPosition;
            pxSighting->fLastSightingTime = fTime;
        }
    }
    else
    {
        pxSighting = AllocateSightingKnowledge(uObserverGuid);
        if (!pxSighting)
            return;   // the pool is full: no detection, no propagation
        pxSighting->xPosition = rxPosition;
        pxSighting->fLastSightingTime = fTime;
    }
    // Predicted sightings must not renew this time. The prediction window is measured from it, so
    // a prediction would otherwise extend itself without end.
    if (!bAided && !bPredicted && !bPromoted)
        pxSighting->fLastUnaidedSightingTime = fTime;
    if (bAided)
        return;
    // While the propagation timer runs, the sighting stays with this observer. Propagated erases
    // the timer first and then calls here again to let the news out.
    if (VisionTimer const* pxTimer = GetVisionTimer(uObserverGuid); pxTimer && pxTimer->eType == TIMER_PROPAGATING)
        return;
    ZT_Knowledge_VisionNeighbours& rxNeighbours = ZT_Knowledge_VisionNeighbours::Get();
    if (!bPromoted)
    {
        // The detection goes both to this target's own last-known-position record and to the
        // neighbours, with the same values.
        GetRelocationData().RegisterDetection(1.0f, 1.0f, rxPosition, uObserverGuid, kuDetectionCauseSight, fTime);
        rxNeighbours.RegisterDetection(m_uTargetGuid, 1.0f, 1.0f, rxPosition, uObserverGuid, kuDetectionCauseSight, fTime);
    }
    PropagateSighting(uObserverGuid, *pxSighting);
}

// Returns null when this observer has no timer on the target. The pointer is dead once that timer
// is erased, which Acquired, Roused, Propagated and LostSight all do.
ZT_Knowledge_Vision::VisionTimer* ZT_Knowledge_Vision::GetVisionTimer(unsigned int uObserverGuid)
{
    auto const it = m_xTimers.find(uObserverGuid);
    return it == m_xTimers.end() ? nullptr : &it->second;
}

// Replaces a timer that the observer already has, so it holds at most one stage per target and a
// new stage starts from the default values.
ZT_Knowledge_Vision::VisionTimer& ZT_Knowledge_Vision::AddVisionTimer(unsigned int uObserverGuid,
                                                                      ZT_VISION_TIMER_TYPE eType)
{
    VisionTimer& rxTimer = m_xTimers[uObserverGuid];
    rxTimer = VisionTimer();
    rxTimer.eType = eType;
    return rxTimer;
}

// Leaves the output untouched when no distance is stored. StartTimer uses the return value to
// decide whether to record one.
bool ZT_Knowledge_Vision::GetStartDistance(unsigned int uObserverGuid, float& rfSquaredDistance) const
{
    auto const it = m_xStartDistances.find(uObserverGuid);
    if (it == m_xStartDistances.end())
        return false;
    rfSquaredDistance = it->second;
    return true;
}

// Kinds run from 0 to 2, as VisionKindOf assigns them. An unknown kind or an index past the queued
// entries gives null.
ZT_Knowledge_Vision::ZT_Vision_Data const* ZT_Knowledge_Vision::GetVisionData(unsigned int uKind,
                                                                             unsigned int uIndex) const
{
    return uKind < 3 && uIndex < m_auNumData[uKind] ? &m_axData[uKind][uIndex] : nullptr;
}

// Returns false when the kind is unknown or its array is full. ThreadedUpdateThis ignores the
// result, so observers beyond the limit are not considered in that frame.
bool ZT_Knowledge_Vision::AddVisionData(unsigned int uKind, ZT_Vision_Data const& rxEntry)
{
    if (uKind >= 3 || m_auNumData[uKind] >= kuMaxVisionData)
        return false;
    m_axData[uKind][m_auNumData[uKind]++] = rxEntry;
    return true;
}

// Returns the record to its unregistered state. The slot index and the last-known-position record
// are not touched here; callers that need those changed do it themselves.
void ZT_Knowledge_Vision::ResetThis()
{
    m_uTargetGuid = kuNoGuid;
    m_uReferenceCount = 0;
    ClearLastSighting();
    ClearVisionData();
    m_xTimers.clear();
    m_xStartDistances.clear();
}

// ---- The store -----------------------------------------------------------------

void ZT_Knowledge_Vision::RegisterTarget(unsigned int uGuid)
{
    if (uGuid == kuNoGuid)
        return;
    if (!s_bVisionFreeListBuilt)
        VisionBuildFreeList();
    // Registering a known target again only counts a reference, so two registrations need two
    // calls to UnregisterTarget before the record goes.
    if (ZT_Knowledge_Vision* pxRecord = Find(uGuid))
    {
        ++pxRecord->m_uReferenceCount;
        return;
    }
    if (s_uVisionFreeHead >= kuMaxTargets)
        return;   // all 256 in use: this entity cannot be seen
    unsigned int const uIndex = s_uVisionFreeHead;
    ZT_Knowledge_Vision& rxRecord = s_axAllKnowledgeVision[uIndex];
    // Clears what an earlier target may have left in the slot. It comes before the guid and the
    // count are set, because it resets both.
    rxRecord.ResetThis();
    rxRecord.m_uIndex = uIndex;
    s_uVisionFreeHead = s_auVisionNextFree[uIndex];
    rxRecord.m_uTargetGuid = uGuid;
    rxRecord.m_uReferenceCount = 1;
    s_axVisionRelocation[uIndex].ResetThis();
    s_axVisionRelocation[uIndex].m_uTargetGuid = uGuid;
    // The record is filled before this point, so whoever waits on the gate finds a complete record
    // once the guid is in the table.
    Tolva_ReaderGate::WriteScope xWrite(s_xVisionCollectionGate);
    s_auAllSightingKnowledgeIndexMapping[s_uVisionNumInUse++] = uIndex;
    s_xVisionTargetCollection.Insert(uGuid, &rxRecord);
}

// Drops one reference and releases the record with the last one. An unknown guid is ignored.
void ZT_Knowledge_Vision::UnregisterTarget(unsigned int uGuid)
{
    ZT_Knowledge_Vision* const pxRecord = Find(uGuid);
    if (!pxRecord)
        return;
    if (pxRecord->m_uReferenceCount > 1)
    {
        --pxRecord->m_uReferenceCount;
        return;
    }
    // The entity may also be an observer, so its timers and sightings in the other targets'
    // records go too. This happens on the last reference only.
    RemoveNPCVisionData(uGuid);
    unsigned int const uIndex = VisionIndexOf(pxRecord);
    {
        Tolva_ReaderGate::WriteScope xWrite(s_xVisionCollectionGate);
        s_xVisionTargetCollection.Erase(uGuid);
        for (unsigned int u = 0; u < s_uVisionNumInUse; ++u)
            if (s_auAllSightingKnowledgeIndexMapping[u] == uIndex)
            {
                // The last entry fills the gap, which keeps the list dense. Removing slot 4 from
                // {4, 7, 9} leaves {9, 7}.
                s_auAllSightingKnowledgeIndexMapping[u] = s_auAllSightingKnowledgeIndexMapping[--s_uVisionNumInUse];
                break;
            }
    }
    // Runs after the table entry is gone, because from here on the record no longer knows its
    // guid.
    pxRecord->ResetThis();
    s_axVisionRelocation[uIndex].DestroyNavFunctors();
    s_auVisionNextFree[uIndex] = s_uVisionFreeHead;
    s_uVisionFreeHead = uIndex;
}

// The table is not searched for kuNoGuid, which marks records without a target.
ZT_Knowledge_Vision* ZT_Knowledge_Vision::Find(unsigned int uGuid)
{
    return uGuid == kuNoGuid ? nullptr : s_xVisionTargetCollection.Find(uGuid);
}

unsigned int ZT_Knowledge_Vision::GetNumTargets() { return s_uVisionNumInUse; }

// Adds up the timers of the targets in use. An observer timing two targets counts twice.
unsigned int ZT_Knowledge_Vision::GetNumTimersInUse()
{
    unsigned int uCount = 0;
    for (unsigned int u = 0; u < s_uVisionNumInUse; ++u)
        uCount += s_axAllKnowledgeVision[s_auAllSightingKnowledgeIndexMapping[u]].GetNumVisionTimers();
    return uCount;
}

Tolva_ReaderGate& ZT_Knowledge_Vision::GetCollectionGate() { return s_xVisionCollectionGate; }

// The index is a position in the dense list, not a slot number. Past the end it returns null.
ZT_Knowledge_Vision* ZT_Knowledge_Vision::GetTarget(unsigned int uIndex)
{
    return uIndex < s_uVisionNumInUse ? &s_axAllKnowledgeVision[s_auAllSightingKnowledgeIndexMapping[uIndex]] : nullptr;
}

// Empties the whole store whatever the reference counts are. Loading and Shutdown both go through
// here.
void ZT_Knowledge_Vision::Reset()
{
    ZT_Knowledge_RelocationNeighbours::ClearFrameSnapshot();
    Tolva_ReaderGate::WriteScope xWrite(s_xVisionCollectionGate);
    // Table entries are found through the guid stored in each record, so this loop has to run
    // before ResetThis clears those guids.
    for (unsigned int u = 0; u < s_uVisionNumInUse; ++u)
        s_xVisionTargetCollection.Erase(s_axAllKnowledgeVision[s_auAllSightingKnowledgeIndexMapping[u]].m_uTargetGuid);
    // Goes through the whole array rather than the dense list, and skips records that hold no
    // target, sighting or timer.
    for (ZT_Knowledge_Vision& rxRecord : s_axAllKnowledgeVision)
        if (rxRecord.m_uTargetGuid != kuNoGuid || rxRecord.m_uSightingsInUse || !rxRecord.m_xTimers.empty())
            rxRecord.ResetThis();
    for (ZT_Knowledge_RelocationData& rxRelocation : s_axVisionRelocation)
        rxRelocation.DestroyNavFunctors();
    // Also sets the in-use count to zero, which empties the dense list.
    VisionBuildFreeList();
}

// Removes an entity as an observer from the records of all targets in use. It sends no vision
// events, unlike LostSight.
void ZT_Knowledge_Vision::RemoveNPCVisionData(unsigned int uObserverGuid)
{
    for (unsigned int u = 0; u < s_uVisionNumInUse; ++u)
    {
        ZT_Knowledge_Vision& rxRecord = s_axAllKnowledgeVision[s_auAllSightingKnowledgeIndexMapping[u]];
        rxRecord.m_xTimers.erase(uObserverGuid);
        rxRecord.DeallocateSightingKnowledge(rxRecord.GetSighting(uObserverGuid));
    }
}

// ---- Save record ---------------------------------------------------------------

void ZT_Knowledge_Vision::WriteToChunkStream(Tolva_Chunk_Stream& rxStream)
{
    // Must write the fields in exactly the order in which ReadThis takes them, since the record
    // carries no field tags.
    float const fNow = Tolva_Timers::GetLocalScaledTime();
    rxStream << kuRecordVersion;
    rxStream << s_uVisionNumInUse;
    for (unsigned int uTarget = 0; uTarget < s_uVisionNumInUse; ++uTarget)
    {
        ZT_Knowledge_Vision const& rxRecord = s_axAllKnowledgeVision[s_auAllSightingKnowledgeIndexMapping[uTarget]];
        rxStream << rxRecord.m_uTargetGuid;
        // This count has to match the number of occupied slots that the loop below writes, or the
        // reader loses its place.
        rxStream << rxRecord.m_uSightingsInUse;
        for (unsigned int u = 0; u < kuMaxSightings; ++u)
        {
            if (rxRecord.m_auSightingObservers[u] == kuNoGuid)
                continue;
            SightingKnowledge const& rxSighting = rxRecord.m_axSightingPool[u];
            rxStream << rxRecord.m_auSightingObservers[u];
            // Times are saved as ages so that they survive a clock that differs at load. A
            // sighting at 97 saved at 100 is written as 3 and, loaded at 20, becomes 17. A due
            // time still ahead gives a negative age: 102 is written as -2 and becomes 22.
            for (float fTime : {rxSighting.fLastSightingTime, rxSighting.fLastUnaidedSightingTime,
                                rxSighting.fLastHandledTime, rxSighting.fBufferedSightingTime,
                                rxSighting.fBufferedDueTime})
                rxStream << (fNow - fTime);
            VisionWriteVector(rxStream, rxSighting.xPosition);
            VisionWriteVector(rxStream, rxSighting.xBufferedPosition);
        }
        s_axVisionRelocation[rxRecord.m_uIndex].WriteToChunkStream(rxStream);
        // Cast to 32 bits, because the record format has a u32 here and the container's own size
        // type may be wider.
        rxStream << static_cast<unsigned int>(rxRecord.m_xTimers.size());
        for (auto const& rxTimer : rxRecord.m_xTimers)
        {
            rxStream << rxTimer.first;
            rxStream << static_cast<int>(rxTimer.second.eType);
            rxStream << rxTimer.second.fProgress;
            rxStream << rxTimer.second.fCannotSeeCooldown;
        }
        rxStream << static_cast<unsigned int>(rxRecord.m_xStartDistances.size());
        for (auto const& rxEntry : rxRecord.m_xStartDistances)
        {
            rxStream << rxEntry.first;
            rxStream << rxEntry.second;
        }
    }
}

// Fills a freshly registered record from the stream. On failure it can leave the record half
// filled, so the caller must discard it.
bool ZT_Knowledge_Vision::ReadThis(Tolva_RecordReader& rxIn, unsigned int uVersion)
{
    float const fNow = Tolva_Timers::GetLocalScaledTime();
    if (uVersion == 24 && !rxIn.Skip(4))
        return VisionRefuse("cut short");
    unsigned int uSightings = 0;
    // Bytes per sighting in the given version, used to reject an impossible count before the loop.
    // Version 26 needs 4 + 4 + 8 + 20 + 12 = 48, and version 18 needs 4 + 4 + 12 = 20.
    unsigned int const uSightingBytes = 4 + (uVersion >= 17 ? 4 : 0) + (uVersion >= 19 ? 8 : 0) +
                                        (uVersion >= 23 ? 20 : 0) + (uVersion >= 1 ? 12 : 0);
    if (!rxIn.Read(uSightings))
        return VisionRefuse("cut short");
    if (uSightings > kuMaxSightings || !rxIn.HasRoomFor(uSightings, uSightingBytes))
        return VisionRefuse("more sightings than the pool or the bytes left hold");
    for (unsigned int u = 0; u < uSightings; ++u)
    {
        unsigned int uObserver = kuNoGuid;
        float afAges[5] = {};
        Tolva_Vector_3 xPosition;
        Tolva_Vector_3 xBuffered;
        // The reads in this group are not tested one by one; IsOk below answers for all of them
        // before a value is used.
        rxIn.Read(uObserver);
        if (uVersion >= 17)
            rxIn.Read(afAges[0]);
        if (uVersion >= 19)
        {
            rxIn.Read(afAges[1]);
            rxIn.Read(afAges[2]);
        }
        if (uVersion >= 23)
        {
            rxIn.Read(afAges[3]);
            rxIn.Read(afAges[4]);
        }
        if (uVersion >= 1)
            VisionReadVector(rxIn, xPosition);
        if (uVersion >= 23)
            VisionReadVector(rxIn, xBuffered);
        if (!rxIn.IsOk())
            return VisionRefuse("cut short in a sighting");
        // A nameless or repeated observer is dropped, but only after its bytes have been read, so
        // that the next sighting starts at the right place.
        if (uObserver == kuNoGuid || GetSighting(uObserver))
            continue;
        SightingKnowledge* const pxSighting = AllocateSightingKnowledge(uObserver);
        if (!pxSighting)
            continue;
        // Turns the ages back into times on the present clock.
        pxSighting->fLastSightingTime = fNow - afAges[0];
        pxSighting->fLastUnaidedSightingTime = fNow - afAges[1];
        pxSighting->fLastHandledTime = fNow - afAges[2];
        pxSighting->fBufferedSightingTime = fNow - afAges[3];
        pxSighting->fBufferedDueTime = fNow - afAges[4];
        pxSighting->xPosition = xPosition;
        pxSighting->xBufferedPosition = xBuffered;
    }
    // The target's last known position; it stays this target's whatever
    // guid the sub-record names.
    ZT_Knowledge_RelocationData& rxLKP = GetRelocationData();
    // This sub-record has its own reader, and the timers begin wherever it stops. Nothing after it
    // can be trusted to line up if it fails.
    if (!rxLKP.ReadFromChunkStream(rxIn) || !rxIn.IsOk())
        return VisionRefuse("the last-known-position record is damaged");
    rxLKP.m_uTargetGuid = m_uTargetGuid;
    if (uVersion >= 25)
    {
        unsigned int uTimers = 0;
        if (!rxIn.Read(uTimers))
            return VisionRefuse("cut short");
        // Four fields of four bytes each.
        if (!rxIn.HasRoomFor(uTimers, 16))
            return VisionRefuse("more timers than the bytes left hold");
        for (unsigned int u = 0; u < uTimers; ++u)
        {
            unsigned int uObserver = kuNoGuid;
            int iType = 0;
            VisionTimer xTimer;
            rxIn.Read(uObserver);
            rxIn.Read(iType);
            rxIn.Read(xTimer.fProgress);
            rxIn.Read(xTimer.fCannotSeeCooldown);
            if (!rxIn.IsOk())
                return VisionRefuse("cut short in a timer");
            // Checked before the cast, because the type later selects the branch in
            // HandleCanSeeTimers.
            if (iType < TIMER_ROUSING || iType > TIMER_PROPAGATING)
                return VisionRefuse("a timer of no known type");
            xTimer.eType = static_cast<ZT_VISION_TIMER_TYPE>(iType);
            // When the same observer appears twice, the later entry wins.
            m_xTimers[uObserver] = xTimer;
        }
    }
    if (uVersion >= 26)
    {
        unsigned int uEntries = 0;
        if (!rxIn.Read(uEntries))
            return VisionRefuse("cut short");
        // A guid and a distance, four bytes each.
        if (!rxIn.HasRoomFor(uEntries, 8))
            return VisionRefuse("more start distances than the bytes left hold");
        for (unsigned int u = 0; u < uEntries; ++u)
        {
            unsigned int uObserver = kuNoGuid;
            float fDistance = 0.0f;
            rxIn.Read(uObserver);
            rxIn.Read(fDistance);
            if (!rxIn.IsOk())
                return VisionRefuse("cut short in a start distance");
            m_xStartDistances[uObserver] = fDistance;
        }
    }
    return true;
}

// Replaces the store with the saved one. Any refusal after the version check leaves the store
// empty, not partly loaded.
bool ZT_Knowledge_Vision::ReadFromChunkStream(Tolva_RecordReader& rxIn)
{
    unsigned int uVersion = 0;
    if (!rxIn.Read(uVersion))
        return VisionRefuse("cut short");
    // A newer record is skipped without counting as a failure. This comes before Reset, so the
    // present store is kept, and the rest of the record stays unread.
    if (uVersion > kuRecordVersion)
    {
        Tolva_CommandConsole::Printf("AI vision: save record version %u is newer than %u: skipped", uVersion,
                                     kuRecordVersion);
        return true;
    }
    Reset();
    unsigned int uTargets = 0;
    if (!rxIn.Read(uTargets))
        return VisionRefuse("cut short");
    // Eight bytes is the least that a target can take: its guid and its number of sightings. The
    // store is already empty here, so the refusal needs no second Reset.
    if (uTargets > kuMaxTargets || !rxIn.HasRoomFor(uTargets, 8))
        return VisionRefuse("more targets than the store or the bytes left hold");
    for (unsigned int u = 0; u < uTargets; ++u)
    {
        unsigned int uGuid = kuNoGuid;
        if (!rxIn.Read(uGuid))
        {
            Reset();
            return VisionRefuse("cut short");
        }
        // RegisterTarget would accept a repeat and only count a reference, and ReadThis would then
        // load over the first copy.
        if (Find(uGuid))
        {
            Reset();
            return VisionRefuse("a target twice");
        }
        RegisterTarget(uGuid);
        ZT_Knowledge_Vision* const pxRecord = Find(uGuid);
        // Reached when the saved guid is kuNoGuid, which RegisterTarget ignores.
        if (!pxRecord)
        {
            Reset();
            return VisionRefuse("a target that cannot be registered");
        }
        if (!pxRecord->ReadThis(rxIn, uVersion))
        {
            Reset();
            return false;
        }
    }
    return true;
}

// ---- The vision test -----------------------------------------------------------

void ZT_Knowledge_Vision::SelectBestVisionData(ZT_Vision_Data const& rxNew, ZT_Vision_Data& rxKept)
{
    // Merges the results of an observer's viewpoints into one entry. A new result wins if it is
    // automatic, if it sees where the kept one does not, or if it sees from nearer: 8 replaces 12,
    // but 15 does not. When neither sees, an enabled view replaces the kept result.
    bool const bReplace = rxNew.bAutomatic || (rxNew.bCanSee && (!rxKept.bCanSee || rxKept.fDistance > rxNew.fDistance)) ||
                          (!rxNew.bCanSee && !rxKept.bCanSee && rxNew.bViewEnabled);
    if (!bReplace)
        return;
    // The new result describes only the view, so the identity and agent flags set by
    // ThreadedUpdateThis are carried across the copy.
    unsigned int const uObserver = rxKept.uObserverGuid;
    bool const bRequest = rxKept.bRequestAgent;
    bool const bHasAgent = rxKept.bHasAgent;
    rxKept = rxNew;
    rxKept.uObserverGuid = uObserver;
    rxKept.bRequestAgent = bRequest;
    rxKept.bHasAgent = bHasAgent;
}

float ZT_Knowledge_Vision::GetDistanceScaleFactor(float fMeleeScale, float fMovementScale, float fAgentVisionScale,
                                                  float fTargetVisibility, float fVisibilityFloor, bool bSniperAiming)
{
    // Visibility is raised to the floor and then capped at 1. With agent 0.8, target 0.5 and floor
    // 0.2 it is 0.4; at melee scale 1 and movement scale 0.5 the result is 0.2.
    float const fVisibility = std::min(std::max(fAgentVisionScale * fTargetVisibility, fVisibilityFloor), 1.0f);
    float fResult = fMeleeScale * fMovementScale * fVisibility;
    if (bSniperAiming)
        fResult = std::min(fResult * 2.5f, 1.0f);
    return fResult;
}

void ZT_Knowledge_Vision::GatherVisionData(ObserverView const& rxObserver, TargetView const& rxTarget,
                                           AgentView const& rxAgent, GlobalView const& rxGlobal, float fScale,
                                           ZT_Vision_Data& rxEntry)
{
    // Works from the views passed in, so it can be judged without the proxy table. Each early
    // return leaves the entry in its final state, which makes the order of the tests part of the
    // rules.
    rxEntry.bCanSee = rxAgent.bLOSPassed && !rxTarget.bHidden;
    rxEntry.fFacingThreshold = rxObserver.fFacingThreshold;
    rxEntry.fCombatFacingThreshold = rxObserver.fCombatFacingThreshold;
    rxEntry.fVerticalThreshold = rxObserver.fVerticalThreshold;
    rxEntry.bViewEnabled = true;
    // An observer that is not an actor sees nothing while unoccupied. Its view also counts as
    // disabled, which stops it from replacing another blind result in SelectBestVisionData.
    if (!rxObserver.bActor && !rxObserver.bOccupied)
    {
        rxEntry.bCanSee = false;
        rxEntry.bViewEnabled = false;
    }
    if (!rxEntry.bCanSee)
        return;

    Tolva_Vector_3 const xView = rxObserver.xViewAxis.GetNormalised();
    Tolva_Vector_3 const xToTarget = (rxTarget.xPosition - rxObserver.xViewpoint).GetNormalised();
    // Survival mode treats every observer as alerted, which selects the alert ranges and the
    // reacquire path at the end.
    bool const bAlerted = rxObserver.bInCombat || rxGlobal.bSurvival;
    rxEntry.fAutomaticRange = bAlerted ? rxObserver.fAlertAutomaticRange : rxObserver.fAutomaticRange;
    rxEntry.fMaxRange = bAlerted ? rxObserver.fAlertMaxRange : rxObserver.fMaxRange;
    rxEntry.fScaledMaxRange = fScale * rxEntry.fMaxRange;
    rxEntry.fDistance = rxAgent.fDistance;
    rxEntry.fReacquireMinRange = rxObserver.fReacquireMinRange;
    rxEntry.fReacquireMaxRange = rxObserver.fReacquireMaxRange;

    // Up is -y: a target below the observer has the larger y.
    bool const bLedge = rxTarget.xPosition.y - rxObserver.xPosition.y > kfLedgeDrop && rxTarget.bOnLedgeState;

    // With restricted vision beyond melee reach, the target is visible only close to its last
    // known position, and only while that position is in state 4. This stands before the automatic
    // test, so a bush also defeats automatic range.
    if (rxGlobal.bBushesHideTargets && rxAgent.bVisionRestricted && rxEntry.fDistance > kfMeleeReach)
    {
        bool const bNearLKP = rxTarget.ucLKPState == 4 &&
                              (rxTarget.xPosition - rxTarget.xLastKnownPosition).MagnitudeSqd() <=
                                  kfBushLKPRadius * kfBushLKPRadius;
        if (!bNearLKP)
        {
            rxEntry.bCanSee = false;
            return;
        }
    }

    float const fDot = xView.Dot(xToTarget);
    // Close and roughly ahead means noticed at once. A target on a ledge below never qualifies
    // here and has to pass the ordinary cone tests.
    if (rxEntry.fDistance < rxEntry.fAutomaticRange && !bLedge && fDot > rxObserver.fAutomaticFacingThreshold)
    {
        rxEntry.bAutomatic = true;
        // False when the observer's last-known-position state is 4 and the target's position is
        // triangulated. HandleAutomaticAcquireTimers then starts no propagation timer.
        rxEntry.bAutomaticPropagates = !(rxObserver.ucLKPState == 4 && rxTarget.bTriangulatedLKP);
        return;
    }

    // Takes the heading from the view and the height from the target, so the dot product measures
    // pitch and ignores sideways angle. For a view of (1, 0, 0) and a target direction with y =
    // 0.6 it is about 0.86, which fails a threshold of 0.9.
    Tolva_Vector_3 xVertical(xView.x, xToTarget.y, xView.z);
    xVertical.Normalise();
    // The scale can shorten the sight range but not lengthen it, since the smaller of the two
    // ranges is used. The thresholds are cosines, so a larger one means a narrower cone.
    if (rxEntry.fDistance > std::min(rxEntry.fScaledMaxRange, rxEntry.fMaxRange) ||
        fDot < rxObserver.fFacingThreshold || xView.Dot(xVertical) < rxObserver.fVerticalThreshold)
    {
        rxEntry.bCanSee = false;
        return;
    }

    if (!bAlerted)
    {
        // The height limit below applies to first notice only. An observer that is already alert,
        // or already has a timer on this target, keeps its sight.
        if (rxObserver.bBrainAlert || rxObserver.bHasTimer)
            return;
        // Smaller y is higher, so this concerns targets above the observer.
        if (rxTarget.xPosition.y < rxObserver.xPosition.y)
        {
            Tolva_Vector_3 const xFirstView = rxObserver.xFirstViewAxis.GetNormalised();
            Tolva_Vector_3 const xToChest = (rxTarget.xChestPosition - rxObserver.xFirstViewpoint).GetNormalised();
            Tolva_Vector_3 xHeight(xFirstView.x, xToChest.y, xFirstView.z);
            xHeight.Normalise();
            // The limit is an angle in degrees and the test needs its cosine: 60 degrees gives
            // 0.5, and a smaller dot product means the target is too high to notice.
            float const fCos = std::cos(rxObserver.fHeightAngleDegrees * 3.14159265f / 180.0f);
            if (xHeight.Dot(xFirstView) < fCos)
            {
                rxEntry.bCanSee = false;
                rxEntry.bAutomatic = false;
            }
        }
        return;
    }

    // From here on the observer is alerted, and the remaining steps decide whether it regains the
    // target at once or through a reacquire timer.
    rxEntry.bAutomatic = rxEntry.fDistance < rxEntry.fReacquireMinRange && !bLedge;
    if (rxEntry.bAutomatic)
        return;
    if (SightingKnowledge const* pxSighting = rxObserver.pxSighting)
    {
        // A recent sighting regains the target at once, even on a ledge. With a window of 2 s and
        // the clock at 50, a sighting at 48.5 is recent enough.
        if (pxSighting->fLastSightingTime > rxGlobal.fNow - rxGlobal.fRecentSightingWindow)
        {
            rxEntry.bAutomatic = true;
            return;
        }
        // The target has barely moved from where this observer last saw it. Squared lengths are
        // compared, which avoids a square root.
        if (!bLedge && (rxTarget.xPosition - pxSighting->xPosition).MagnitudeSqd() <=
                           rxGlobal.fRecentSightingRadius * rxGlobal.fRecentSightingRadius)
        {
            rxEntry.bAutomatic = true;
            return;
        }
    }
    // Cosine of the level angle between the last known position and the real one, seen from the
    // observer: 1 means the same bearing.
    rxEntry.fBearingToLastKnownPosition =
        VisionFlat(rxObserver.xPosition, rxTarget.xLastKnownPosition).Dot(VisionFlat(rxObserver.xPosition, rxTarget.xPosition));
    rxEntry.fLastKnownPositionDistance = (rxTarget.xLastKnownPosition - rxTarget.xPosition).Magnitude();
    // Tells HandleCanSeeTimers to start a reacquiring timer; the two values above then set its
    // length.
    rxEntry.bReacquireData = true;
}

// ---- The frame's passes ------------------------------------------------------

namespace ZT_Knowledge_Vision_Local
{
// Read once a frame on the main thread, before the workers start.
ZT_KV::GlobalView s_xFrameGlobals;
float s_fFrameMeleeScale = 3.0f;

// Handles one run of positions in the dense list. Each target is updated by a single task, which
// queues results in that target's own record.
static void VisionDoTask(unsigned int uStart, unsigned int uCount, unsigned int, void*)
{
    for (unsigned int u = uStart; u < uStart + uCount; ++u)
        if (ZT_KV* pxRecord = ZT_KV::GetTarget(u))
            pxRecord->ThreadedUpdateThis();
}

// Starts from the defaults each frame, so a setting read earlier does not linger when the
// blueprint is absent.
static void VisionReadFrameGlobals()
{
    s_xFrameGlobals = ZT_KV::GlobalView();
    s_xFrameGlobals.fNow = Tolva_Timers::GetLocalScaledTime();
    s_xFrameGlobals.bSurvival = ZT_Settings::GetGameModeRules().IsSurvival();
    s_xFrameGlobals.bBushesHideTargets = Kovo_Project_System::s_bBushesHaveZeroVisibility;
    s_fFrameMeleeScale = 3.0f;
    if (Tolva_Blueprint const* pxVision =
            Tolva_Blueprint_System::GetBlueprintByHashID(ZT_Knowledge_Settings::kuSettingsType, Tolva_GetHashID("Vision")))
    {
        s_xFrameGlobals.fRecentSightingWindow = pxVision->GetParameterAsFloat(0xAAAC598Eu, 2.0f);
        s_xFrameGlobals.fRecentSightingRadius = pxVision->GetParameterAsFloat(0xD9E68F93u, 2.0f);
        s_fFrameMeleeScale = pxVision->GetParameterAsFloat(0x9E129735u, 3.0f);
    }
}

// The third column of an orientation.
static Tolva_Vector_3 VisionZAxis(Tolva_Matrix_3x3 const& rxOrientation)
{
    return Tolva_Vector_3(rxOrientation[2], rxOrientation[5], rxOrientation[8]);
}

// The result selects the entry array of a record. Kind 1 is also the one that GetVehiclePassengers
// asks for passengers.
static unsigned int VisionKindOf(unsigned short usClass)
{
    return usClass == 0x8001 ? 0u : usClass == 0x8029 ? 2u : 1u;
}
} // namespace ZT_Knowledge_Vision_Local

bool ZT_Knowledge_Vision::ShouldUpdateProxyEntity(ZT_ProxyEntityData const& rxRecord)
{
    if (rxRecord.IsDead())
        return false;
    return (rxRecord.m_uFlags & ZT_ProxyEntityData::kuVisionGateMask) == 0 && rxRecord.m_pxKnowledgeSystem;
}

// The frame's melee scale applies while the target is in melee; otherwise the factor is 1 and
// changes nothing.
float ZT_Knowledge_Vision::GetMeleeScaleDistance(ZT_ProxyEntityData const& rxTarget)
{
    return (rxTarget.m_uFlags & ZT_ProxyEntityData::kuFlagInMelee) ? s_fFrameMeleeScale : 1.0f;
}

// Copies the proxy, settings and agent data for one viewpoint into plain views, has them judged,
// and merges the result into the entry. The observer must have a knowledge system and the agent
// must not be null; ThreadedUpdateThis checks both. An inactive viewpoint adds nothing.
void ZT_Knowledge_Vision::UpdateActorVisionForTarget(ZT_ProxyEntityData const& rxObserver,
                                                     ZT_ProxyEntityData const& rxTarget, void const* pxAgentIn,
                                                     ZT_Vision_Data& rxEntry, unsigned int uType) const
{
    if (uType >= ZT_ProxyEntityData::kuNumViewpoints || !rxObserver.m_axViewpoints[uType].m_bActive)
        return;
    ZT_Agent_LOS const& rxAgent = *static_cast<ZT_Agent_LOS const*>(pxAgentIn);
    ZT_Knowledge_Settings const& rxSettings = rxObserver.m_pxKnowledgeSystem->GetSettings();
    ObserverView xObserver;
    xObserver.bActor = rxObserver.m_usClassID == 0x8001;
    xObserver.bOccupied = (rxObserver.m_uFlags & ZT_ProxyEntityData::kuFlagOccupied) != 0;
    xObserver.bInCombat = (rxObserver.m_uFlags & ZT_ProxyEntityData::kuFlagInCombat) != 0;
    xObserver.bBrainAlert = (rxObserver.m_uFlags & ZT_ProxyEntityData::kuFlagBrain) != 0;
    auto const itTimer = m_xTimers.find(rxObserver.m_uGuid);
    xObserver.bHasTimer = itTimer != m_xTimers.end();
    xObserver.ucLKPState = rxObserver.m_ucLKPState;
    xObserver.xPosition = rxObserver.m_xPosition;
    ZT_ProxyEntityData::Viewpoint const& rxView = rxObserver.m_axViewpoints[uType];
    xObserver.xViewpoint = rxView.m_xPosition;
    xObserver.xViewAxis = VisionZAxis(rxView.m_xOrientation);
    // The height test uses the first active viewpoint whatever type is being tested. The search
    // finds one, since the tested viewpoint itself is active.
    unsigned int uFirst = 0;
    while (uFirst < ZT_ProxyEntityData::kuNumViewpoints && !rxObserver.m_axViewpoints[uFirst].m_bActive)
        ++uFirst;
    if (uFirst >= ZT_ProxyEntityData::kuNumViewpoints)
        uFirst = 0;
    xObserver.xFirstViewpoint = rxObserver.m_axViewpoints[uFirst].m_xPosition;
    xObserver.xFirstViewAxis = VisionZAxis(rxObserver.m_axViewpoints[uFirst].m_xOrientation);
    xObserver.fFacingThreshold = rxSettings.GetFacingToTargetDotThreshold(uType);
    xObserver.fCombatFacingThreshold = rxSettings.GetCombatFacingToTargetDotThreshold(uType);
    xObserver.fAutomaticFacingThreshold = rxSettings.GetAutomaticFacingToTargetDotThreshold(uType);
    xObserver.fVerticalThreshold = rxSettings.GetYFacingToTargetDotThreshold(uType);
    xObserver.fAutomaticRange = rxSettings.GetAutomaticVisionAcquireRange(uType);
    xObserver.fMaxRange = rxSettings.GetMaxVisionAcquireRange(uType);
    xObserver.fAlertAutomaticRange = rxSettings.GetAlertAutomaticVisionAcquireRange(uType);
    xObserver.fAlertMaxRange = rxSettings.GetAlertMaxVisionAcquireRange(uType);
    xObserver.fReacquireMinRange = rxSettings.GetReacquireMinRange(uType);
    xObserver.fReacquireMaxRange = rxSettings.GetReacquireMaxRange(uType);
    xObserver.fHeightAngleDegrees = rxSettings.GetHeightDiffAngleThreshold();
    // Points into this record's own pool and is null if this observer has no sighting of the
    // target.
    xObserver.pxSighting = m_xSightings.Find(rxObserver.m_uGuid);

    TargetView xTarget;
    xTarget.bHidden = (rxTarget.m_uFlags & ZT_ProxyEntityData::kuFlagHidden) != 0;
    xTarget.ucLKPState = rxTarget.m_ucLKPState;
    xTarget.xPosition = rxTarget.m_xPosition;
    xTarget.xChestPosition = rxTarget.m_xChestPosition;
    xTarget.xLastKnownPosition = rxTarget.m_xLastKnownPosition;
    // Read before this frame's last-known-position update, which ThreadedUpdateThis runs last, so
    // the frame's observers are all judged against the same state.
    ZT_Knowledge_RelocationData const& rxLKP = s_axVisionRelocation[m_uIndex];
    xTarget.bOnLedgeState = IsLedgeTraversalState(rxLKP.m_iTargetTraversalState);
    xTarget.bTriangulatedLKP = rxLKP.m_fTriangulationRatio == 1.0f && rxLKP.m_fRelocatedTriangulationRatio > 0.0f;

    AgentView xAgent;
    xAgent.bLOSPassed = rxAgent.HasLOSPassed(uType);
    xAgent.fDistance = rxAgent.GetVisionDistanceToTarget(uType);
    xAgent.bVisionRestricted = rxAgent.IsVisionRestricted();

    bool const bSniper = rxObserver.m_ucEnemyType == 1 && xObserver.bInCombat && rxObserver.m_uItemCategory == 2;
    float const fScale = GetDistanceScaleFactor(GetMeleeScaleDistance(rxTarget),
                                                rxSettings.GetMovementVisionRangeScale(rxTarget.m_uMovementSpeed),
                                                rxAgent.GetVisionScale(), rxTarget.m_fVisibilityScale,
                                                ZT_Knowledge_VisionNeighbours::Get().GetPlayerVisibilityMinimumMultiplier(), bSniper);
    ZT_Vision_Data xNew;
    GatherVisionData(xObserver, xTarget, xAgent, s_xFrameGlobals, fScale, xNew);
    SelectBestVisionData(xNew, rxEntry);
}

bool ZT_Knowledge_Vision::AnyNPCHasTimer(unsigned int uType) const
{
    if (uType == kuAnyTimerType)
        return !m_xTimers.empty();
    return std::any_of(m_xTimers.begin(), m_xTimers.end(),
                       [uType](auto const& rxTimer) { return static_cast<unsigned int>(rxTimer.second.eType) == uType; });
}

// Looks through all targets for a timer held by this observer. kuAnyTimerType matches any stage.
bool ZT_Knowledge_Vision::ObserverHasTimer(unsigned int uObserverGuid, unsigned int uType)
{
    Tolva_ReaderGate::ReadScope xRead(s_xVisionCollectionGate, false);
    for (unsigned int u = 0; u < s_uVisionNumInUse; ++u)
    {
        ZT_Knowledge_Vision const& rxRecord = s_axAllKnowledgeVision[s_auAllSightingKnowledgeIndexMapping[u]];
        auto const itTimer = rxRecord.m_xTimers.find(uObserverGuid);
        if (itTimer != rxRecord.m_xTimers.end() &&
            (uType == kuAnyTimerType || static_cast<unsigned int>(itTimer->second.eType) == uType))
            return true;
    }
    return false;
}

// Completes this observer's timers of one type on every target and returns how many there were.
// Events go out through Acquired.
unsigned int ZT_Knowledge_Vision::AcquireObserverTimers(unsigned int uObserverGuid, unsigned int uType)
{
    unsigned int uAcquired = 0;
    for (unsigned int u = 0; u < s_uVisionNumInUse; ++u)
    {
        ZT_Knowledge_Vision& rxRecord = s_axAllKnowledgeVision[s_auAllSightingKnowledgeIndexMapping[u]];
        auto const itTimer = rxRecord.m_xTimers.find(uObserverGuid);
        if (itTimer == rxRecord.m_xTimers.end() || static_cast<unsigned int>(itTimer->second.eType) != uType)
            continue;
        // Erases the timer, so itTimer must not be used after this call.
        rxRecord.Acquired(uObserverGuid);
        ++uAcquired;
    }
    return uAcquired;
}

// The worker side for one target. It queues one entry per eligible observer and leaves timers and
// events to Update. A target absent from the proxy table gets no entries.
void ZT_Knowledge_Vision::ThreadedUpdateThis()
{
    ZT_Collection_ProxyEntityTable const& rxTable = ZT_Collection_ProxyEntityTable::Get();
    ZT_ProxyEntityData const* const pxTarget = rxTable.Find(m_uTargetGuid);
    if (!pxTarget)
        return;
    unsigned int const uRecords = rxTable.GetNumRecords();
    for (unsigned int u = 0; u < uRecords; ++u)
    {
        ZT_ProxyEntityData const* const pxObserver = rxTable.GetRecord(u);
        if (!pxObserver || !(pxObserver->m_uFlags & ZT_ProxyEntityData::kuFlagVisionUpdate) ||
            !pxObserver->m_pxKnowledgeSystem || pxObserver->m_uGuid == m_uTargetGuid)
            continue;
        // Actors do not watch others of their own allegiance. Observers of other classes are not
        // filtered by allegiance here.
        if (pxObserver->m_usClassID == 0x8001 && pxObserver->m_uAllegiance == pxTarget->m_uAllegiance)
            continue;
        ZT_Vision_Data xEntry;
        xEntry.uObserverGuid = pxObserver->m_uGuid;
        if (ZT_Agent_LOS const* pxAgent = pxObserver->m_pxKnowledgeSystem->GetLOSAgent(m_uTargetGuid))
        {
            xEntry.bHasAgent = true;
            for (unsigned int uType = 0; uType < ZT_Knowledge_Settings::kuNumVisionTypes; ++uType)
                UpdateActorVisionForTarget(*pxObserver, *pxTarget, pxAgent, xEntry, uType);
        }
        else
        {
            // Without an agent there is no line-of-sight result to judge. A near enough observer
            // asks for one, which Update creates, so its first real test comes in a later frame.
            float const fRange = pxObserver->m_pxKnowledgeSystem->GetSettings().GetAlertMaxVisionAcquireRange(0);
            xEntry.bRequestAgent = (pxObserver->m_xPosition - pxTarget->m_xPosition).MagnitudeSqd() <= fRange * fRange;
        }
        AddVisionData(VisionKindOf(pxObserver->m_usClassID), xEntry);
    }
    // The last known position's worker side (the fold-in among it); what it
    // tells others waits for the main pass.
    GetRelocationData().ThreadedUpdate(Tolva_Timers::GetGameTime(), AnyNPCHasTimer(kuAnyTimerType), &pxTarget->m_xPosition);
}

// Runs the worker pass and returns when it is finished, so Update finds complete entries.
void ZT_Knowledge_Vision::ThreadedUpdate()
{
    if (!s_bVisionFreeListBuilt)
        VisionBuildFreeList();
    // Must precede the task submission, since the workers read these values without a lock.
    VisionReadFrameGlobals();
    unsigned int const uTargets = s_uVisionNumInUse;
    if (uTargets == 0)
        return;
    // What the last known positions' worker side asks of vehicles and the
    // team, taken before the per-target tasks start.
    ZT_Knowledge_RelocationNeighbours::Get().TakeFrameSnapshot();
    // One instance per target; the pass waits for all of them here.
    Tolva_Task_Array xTask(2, uTargets, 1, &VisionDoTask, nullptr);
    Tolva_Task_System::SubmitTask(&xTask);
    // The task object is a local and the workers use the frame's globals, so the function may not
    // return before they are done.
    xTask.YieldUntilTaskFinished(true);
}

void ZT_Knowledge_Vision::Update()
{
    // What dead observers held goes here, not in the (parallel) proxy build.
    ZT_Collection_ProxyEntityTable const& rxTable = ZT_Collection_ProxyEntityTable::Get();
    // Done before the entries are handled and before the read scope below is opened.
    for (unsigned int u = 0; u < rxTable.GetNumRecords(); ++u)
        if (ZT_ProxyEntityData const* pxRecord = rxTable.GetRecord(u); pxRecord && pxRecord->IsDead())
            RemoveNPCVisionData(pxRecord->m_uGuid);

    Tolva_ReaderGate::ReadScope xRead(s_xVisionCollectionGate, false);
    for (unsigned int uTarget = 0; uTarget < s_uVisionNumInUse; ++uTarget)
    {
        ZT_Knowledge_Vision& rxRecord = s_axAllKnowledgeVision[s_auAllSightingKnowledgeIndexMapping[uTarget]];
        for (unsigned int uKind = 0; uKind < 3; ++uKind)
            for (unsigned int u = 0; u < rxRecord.m_auNumData[uKind]; ++u)
            {
                ZT_Vision_Data const& rxEntry = rxRecord.m_axData[uKind][u];
                // An entry that asks for an agent has none yet, so in a given frame it is either
                // requested here or handled below, not both.
                if (rxEntry.bRequestAgent)
                    if (ZT_ProxyEntityData const* pxObserver = rxTable.Find(rxEntry.uObserverGuid);
                        pxObserver && pxObserver->m_pxKnowledgeSystem)
                        pxObserver->m_pxKnowledgeSystem->CreateLOSAgent(rxRecord.m_uTargetGuid);
                if (rxEntry.bHasAgent)
                    rxRecord.HandleVisionData(rxEntry);
            }
        // Entries are valid for one frame. Left in place, they would be handled again and fill the
        // arrays.
        rxRecord.ClearVisionData();
        ZT_ProxyEntityData const* const pxTarget = rxTable.Find(rxRecord.m_uTargetGuid);
        // The record is updated even when the target has left the proxy table; it then receives a
        // null position. The notices follow once its state is settled.
        rxRecord.GetRelocationData().Update(Tolva_Timers::GetGameTime(), pxTarget ? &pxTarget->m_xPosition : nullptr);
        rxRecord.GetRelocationData().ApplyNotices();
    }
}

ZT_Knowledge_RelocationData& ZT_Knowledge_Vision::GetRelocationData() { return s_axVisionRelocation[m_uIndex]; }

bool ZT_Knowledge_Vision::IsLedgeTraversalState(int iState)
{
    // The four listed states are decided here; for the rest the neighbours are asked.
    return iState == 3 || iState == 6 || iState == 8 || iState == 11 ||
           ZT_Knowledge_VisionNeighbours::Get().IsThreatOnLedge(iState);
}

void ZT_Knowledge_Vision::Shutdown() { Reset(); }

// ---- Detection timers ----------------------------------------------------------

namespace ZT_Knowledge_Vision_Local
{
constexpr unsigned short kusActorClass = 0x8001;
constexpr unsigned int kuFlagAware = 1u << 4;
constexpr float kfPredictionWindow = 1.5f;
// A squared distance, so the limit is about 26.5 units.
constexpr float kfSurvivalCloseSquared = 700.0f;

// Seconds that a timer holds its progress after sight is lost. It is 0.5 when the blueprint or the
// parameter is absent.
static float VisionCannotSeeCooldown()
{
    Tolva_Blueprint const* const pxVision =
        Tolva_Blueprint_System::GetBlueprintByHashID(ZT_Knowledge_Settings::kuSettingsType, Tolva_GetHashID("Vision"));
    return pxVision ? pxVision->GetParameterAsFloat(0xFE2D4D3Eu, 0.5f) : 0.5f;
}

// Timers run faster against a target aiming at the observer: the "Vision"
// blueprint's aiming multiplier, when that blueprint exists.
static float VisionTimerSpeedMultiplier(unsigned int uObserver, unsigned int uTarget)
{
    if (!ZT_Knowledge_VisionNeighbours::Get().IsAimingAtObserver(uObserver, uTarget))
        return 1.0f;
    Tolva_Blueprint const* const pxVision =
        Tolva_Blueprint_System::GetBlueprintByHashID(ZT_Knowledge_Settings::kuSettingsType, Tolva_GetHashID("Vision"));
    return pxVision ? pxVision->GetParameterAsFloat(0x47BA904Au, 2.0f) : 1.0f;
}

static void VisionEventOut(ZT_Knowledge_VisionNeighbours::VisionEvent eEvent, unsigned int uTarget, unsigned int uObserver,
                           float fValue)
{
    ZT_Knowledge_VisionNeighbours::Get().OnVisionEvent(eEvent, uTarget, uObserver, fValue);
}
} // namespace ZT_Knowledge_Vision_Local

// Places a distance between the automatic range (0) and the scaled maximum (1) for the timer
// lookups. With ranges 5 and 25, a distance of 10 gives 0.25. A melee scale above 1 widens the
// span and so lowers the result.
float ZT_Knowledge_Vision::NormalisedDistance(float fDistance, float fAutomaticRange, float fScaledMaxRange)
{
    float const fSpan = fScaledMaxRange - fAutomaticRange;
    if (fSpan == 0.0f)
        return 0.0f;   // no span: the near end
    return std::clamp((fDistance - fAutomaticRange) / fSpan, 0.0f, 1.0f);
}

// Gives the input for the reacquiring time: 30 percent angle and 70 percent range, times the range
// scale. With thresholds 0.9 and 0.5 and a bearing of 0.7 the angle part is 0.5; at distance 20
// between 10 and 30 the range part is 0.5. With a maximum range of 40 the scale is 0.75, which
// gives 0.375. An empty span counts as zero, which avoids dividing by it.
float ZT_Knowledge_Vision::ReacquireInput(ZT_Vision_Data const& rxEntry)
{
    float const fAngleSpan = rxEntry.fCombatFacingThreshold - rxEntry.fFacingThreshold;
    float const fAngle =
        fAngleSpan == 0.0f ? 0.0f
                           : std::max((rxEntry.fCombatFacingThreshold - rxEntry.fBearingToLastKnownPosition) / fAngleSpan, 0.0f);
    float const fRangeSpan = rxEntry.fScaledMaxRange - rxEntry.fReacquireMinRange;
    float const fRange = fRangeSpan == 0.0f ? 0.0f : std::max((rxEntry.fDistance - rxEntry.fReacquireMinRange) / fRangeSpan, 0.0f);
    float const fScale = rxEntry.fMaxRange == 0.0f ? 0.0f : rxEntry.fScaledMaxRange / rxEntry.fMaxRange;
    return fScale * std::clamp(0.3f * std::min(fAngle, 1.0f) + 0.7f * std::min(fRange, 1.0f), 0.0f, 1.0f);
}

// Records an unaided sighting at the target's present position. It does nothing if the target is
// not in the proxy table.
void ZT_Knowledge_Vision::UpdateSightingFromLOSAgent(unsigned int uObserver, float fTime)
{
    if (ZT_ProxyEntityData const* pxTarget = ZT_Collection_ProxyEntityTable::Get().Find(m_uTargetGuid))
        UpdateSighting(uObserver, pxTarget->m_xPosition, false, false, false, fTime);
}

void ZT_Knowledge_Vision::SendSniperTimer(ZT_ProxyEntityData const& rxObserver, float fProgress)
{
    if (rxObserver.m_ucEnemyType == 1)
        VisionEventOut(ZT_Knowledge_VisionNeighbours::EVENT_SNIPER_TIMER, m_uTargetGuid, rxObserver.m_uGuid, fProgress);
}

// Writes the passengers' guids to puOut, which needs room for kuMaxPropagationMembers, and returns
// their number. Observers of other kinds have none.
unsigned int ZT_Knowledge_Vision::GetVehiclePassengers(ZT_ProxyEntityData const* pxObserver, unsigned int* puOut) const
{
    if (!pxObserver || VisionKindOf(pxObserver->m_usClassID) != 1)
        return 0;
    unsigned int auSeats[kuMaxPropagationMembers];
    // The neighbour's count is limited to the array size before it is used as a loop bound.
    unsigned int const uSeats = std::min(
        ZT_Knowledge_VisionNeighbours::Get().GetPassengers(pxObserver->m_uGuid, auSeats, kuMaxPropagationMembers),
        kuMaxPropagationMembers);
    unsigned int uCount = 0;
    // The vehicle itself is left out as well as empty seats: the callers recurse over this list,
    // and a vehicle among its own passengers would never end.
    for (unsigned int u = 0; u < uSeats; ++u)
        if (auSeats[u] != kuNoGuid && auSeats[u] != pxObserver->m_uGuid)
            puOut[uCount++] = auSeats[u];
    return uCount;
}

// Removes a timer without declaring an outcome; Acquired and LostSight add their events
// afterwards. The observer may be null, in which case no sniper event is sent and no passengers
// are looked up.
void ZT_Knowledge_Vision::EraseTimer(ZT_ProxyEntityData const* pxObserver, unsigned int uObserver)
{
    VisionTimer const* const pxTimer = GetVisionTimer(uObserver);
    if (!pxTimer)
        return;
    if (pxTimer->eType == TIMER_ACQUIRING && pxObserver)
        SendSniperTimer(*pxObserver, 1.0f);
    // A vehicle's passengers share its stages, so they lose theirs with it.
    unsigned int auPassengers[kuMaxPropagationMembers];
    unsigned int const uPassengers = GetVehiclePassengers(pxObserver, auPassengers);
    for (unsigned int u = 0; u < uPassengers; ++u)
        EraseTimer(ZT_Collection_ProxyEntityTable::Get().Find(auPassengers[u]), auPassengers[u]);
    m_xTimers.erase(uObserver);
}

// Starts a stage for an observer and does the work tied to it: the start distance, the first
// sighting or detection, the event, and the passengers' timers.
void ZT_Knowledge_Vision::StartTimer(ZT_ProxyEntityData const& rxObserver, ZT_VISION_TIMER_TYPE eType)
{
    VisionTimer& rxTimer = AddVisionTimer(rxObserver.m_uGuid, eType);
    rxTimer.fCannotSeeCooldown = VisionCannotSeeCooldown();
    ZT_ProxyEntityData const* const pxTarget = ZT_Collection_ProxyEntityTable::Get().Find(m_uTargetGuid);
    if (pxTarget && pxTarget->m_usClassID == kusActorClass && rxObserver.m_usClassID == kusActorClass)
    {
        float fKept = 0.0f;
        // Rousing records a new distance, while acquiring keeps one that is there. An observer
        // that goes from rousing to acquiring thus keeps the distance at which it first noticed
        // the target.
        if (eType == TIMER_ROUSING || (eType == TIMER_ACQUIRING && !GetStartDistance(rxObserver.m_uGuid, fKept)))
            SetStartDistance(rxObserver.m_uGuid, (rxObserver.m_xPosition - pxTarget->m_xPosition).MagnitudeSqd());
    }
    // The timer must already exist at this point: UpdateSighting sees it and stores the sighting
    // without telling the others yet.
    if (eType == TIMER_PROPAGATING)
        UpdateSightingFromLOSAgent(rxObserver.m_uGuid, 0.0f);
    // Acquiring starts a detection of no weight at the target (cause 15);
    // the last-known-position record takes it while it is not validated.
    if (eType == TIMER_ACQUIRING && pxTarget)
    {
        GetRelocationData().RegisterDetection(0.0f, 0.0f, pxTarget->m_xPosition, rxObserver.m_uGuid,
                                              kuDetectionCauseAcquiring, 0.0f);
        ZT_Knowledge_VisionNeighbours::Get().RegisterDetection(m_uTargetGuid, 0.0f, 0.0f, pxTarget->m_xPosition,
                                                              rxObserver.m_uGuid, kuDetectionCauseAcquiring, 0.0f);
    }
    VisionEventOut(ZT_Knowledge_VisionNeighbours::EVENT_STARTED, m_uTargetGuid, rxObserver.m_uGuid, float(eType));
    if (eType != TIMER_PROPAGATING)
        return;
    // A vehicle's propagation runs for each of its passengers as well.
    unsigned int auPassengers[kuMaxPropagationMembers];
    unsigned int const uPassengers = GetVehiclePassengers(&rxObserver, auPassengers);
    for (unsigned int u = 0; u < uPassengers; ++u)
    {
        if (ZT_ProxyEntityData const* pxPassenger = ZT_Collection_ProxyEntityTable::Get().Find(auPassengers[u]))
            StartTimer(*pxPassenger, TIMER_PROPAGATING);
        else
        {
            // A passenger with no proxy record still gets the timer and the sighting attempt, but
            // no started event.
            AddVisionTimer(auPassengers[u], TIMER_PROPAGATING).fCannotSeeCooldown = VisionCannotSeeCooldown();
            UpdateSightingFromLOSAgent(auPassengers[u], 0.0f);
        }
    }
}

// Ends rousing without starting the next stage. If the observer still sees the target in a later
// frame, HandleCanSeeTimers finds no timer and chooses acquiring or rousing by the brain flag.
void ZT_Knowledge_Vision::Roused(unsigned int uObserver)
{
    m_xTimers.erase(uObserver);
    VisionEventOut(ZT_Knowledge_VisionNeighbours::EVENT_ROUSED, m_uTargetGuid, uObserver, 0.0f);
}

// Erases the timer, so callers that want propagation must start it after this call.
void ZT_Knowledge_Vision::Acquired(unsigned int uObserver)
{
    EraseTimer(ZT_Collection_ProxyEntityTable::Get().Find(uObserver), uObserver);
    VisionEventOut(ZT_Knowledge_VisionNeighbours::EVENT_ACQUIRED, m_uTargetGuid, uObserver, 0.0f);
}

// Ends propagation and lets the held sighting out, for the observer and then for each passenger of
// a vehicle.
void ZT_Knowledge_Vision::Propagated(unsigned int uObserver)
{
    // Has to come first, because UpdateSighting tells nobody while a propagating timer exists.
    m_xTimers.erase(uObserver);
    if (SightingKnowledge const* pxSighting = GetSighting(uObserver))
    {
        // Copied because UpdateSighting takes the position by reference and may write to this same
        // sighting.
        Tolva_Vector_3 const xPosition = pxSighting->xPosition;
        UpdateSighting(uObserver, xPosition, false, false, false, pxSighting->fLastSightingTime);
    }
    VisionEventOut(ZT_Knowledge_VisionNeighbours::EVENT_PROPAGATED, m_uTargetGuid, uObserver, 0.0f);
    unsigned int auPassengers[kuMaxPropagationMembers];
    unsigned int const uPassengers = GetVehiclePassengers(ZT_Collection_ProxyEntityTable::Get().Find(uObserver), auPassengers);
    for (unsigned int u = 0; u < uPassengers; ++u)
        Propagated(auPassengers[u]);
    m_xStartDistances.erase(uObserver);
}

// Gives up on the target: the timer and the start distance both go, so a later notice records a
// new distance.
void ZT_Knowledge_Vision::LostSight(unsigned int uObserver)
{
    EraseTimer(ZT_Collection_ProxyEntityTable::Get().Find(uObserver), uObserver);
    m_xStartDistances.erase(uObserver);
    VisionEventOut(ZT_Knowledge_VisionNeighbours::EVENT_LOST_SIGHT, m_uTargetGuid, uObserver, 0.0f);
}

// Counts the progress down by step over duration: with 2 s and a step of 0.1 it falls by 0.05. A
// zero duration or a missing knowledge system finishes at once. When it returns true, rxTimer has
// been erased and must not be touched.
bool ZT_Knowledge_Vision::RunPropagating(ZT_ProxyEntityData const& rxObserver, VisionTimer& rxTimer, float fStep)
{
    float const fDuration = rxObserver.m_pxKnowledgeSystem ? rxObserver.m_pxKnowledgeSystem->GetSettings().GetPropagatingTimerDuration() : 0.0f;
    rxTimer.fProgress = fDuration == 0.0f ? 0.0f : rxTimer.fProgress - fStep / fDuration;
    if (rxTimer.fProgress > 0.0f)
        return false;
    Propagated(rxObserver.m_uGuid);
    return true;
}

// Handles a target noticed at once. A running propagation continues, an aware observer just drops
// its timer, and any other observer acquires the target immediately.
void ZT_Knowledge_Vision::HandleAutomaticAcquireTimers(ZT_ProxyEntityData const& rxObserver, ZT_Vision_Data const& rxEntry,
                                                       float fStep)
{
    unsigned int const uObserver = rxObserver.m_uGuid;
    VisionTimer* const pxTimer = GetVisionTimer(uObserver);
    if (pxTimer && pxTimer->eType == TIMER_PROPAGATING)
        RunPropagating(rxObserver, *pxTimer, fStep);
    else if (rxObserver.m_uFlags & kuFlagAware)
        EraseTimer(&rxObserver, uObserver);
    else
    {
        Acquired(uObserver);
        if (rxEntry.bAutomaticPropagates)
            StartTimer(rxObserver, TIMER_PROPAGATING);
    }
    // If a propagating timer is now present, this only stores the sighting; otherwise the
    // detection goes out in this frame.
    UpdateSightingFromLOSAgent(uObserver, 0.0f);
}

// Starts or advances the observer's timer while the target is in view. Progress runs down to zero,
// at which point the stage is complete.
void ZT_Knowledge_Vision::HandleCanSeeTimers(ZT_ProxyEntityData const& rxObserver, ZT_ProxyEntityData const& rxTarget,
                                             ZT_Vision_Data const& rxEntry, float fStep)
{
    unsigned int const uObserver = rxObserver.m_uGuid;
    bool const bActor = rxObserver.m_usClassID == kusActorClass;
    bool const bBrain = (rxObserver.m_uFlags & ZT_ProxyEntityData::kuFlagBrain) != 0;
    VisionTimer* const pxTimer = GetVisionTimer(uObserver);
    // The first frame only starts a timer; it begins to run down in the next. An observer in
    // combat with nothing to reacquire needs no timer and records the sighting directly.
    if (!pxTimer)
    {
        if (rxEntry.bReacquireData)
            StartTimer(rxObserver, TIMER_REACQUIRING);
        else if (rxObserver.m_uFlags & ZT_ProxyEntityData::kuFlagInCombat)
            UpdateSightingFromLOSAgent(uObserver, 0.0f);
        else
            StartTimer(rxObserver, bBrain ? TIMER_ACQUIRING : TIMER_ROUSING);
        return;
    }
    ZT_Knowledge_Settings const* const pxSettings =
        rxObserver.m_pxKnowledgeSystem ? &rxObserver.m_pxKnowledgeSystem->GetSettings() : nullptr;
    bool const bSurvival = s_xFrameGlobals.bSurvival;
    float const fR = NormalisedDistance(rxEntry.fDistance, rxEntry.fAutomaticRange, rxEntry.fScaledMaxRange);
    float const fSpeed = VisionTimerSpeedMultiplier(uObserver, m_uTargetGuid);
    // A duration of zero completes the stage at once. With 2 s, a step of 0.1 and a multiplier of
    // 2, progress falls by 0.1.
    auto const RunDown = [&](float fTime) { pxTimer->fProgress = fTime == 0.0f ? 0.0f : pxTimer->fProgress - fStep * fSpeed / fTime; };
    // Seeing the target renews the grace time that HandleCannotSeeTimers uses up.
    pxTimer->fCannotSeeCooldown = VisionCannotSeeCooldown();
    switch (pxTimer->eType)
    {
    case TIMER_ROUSING:
    {
        // An observer with the brain flag is past rousing, so the stage ends in this frame.
        if (bBrain)
            pxTimer->fProgress = 0.0f;
        else
        {
            // Progress is exactly 1 only before any running down, so this marks the start of the
            // stage. It must stay ahead of RunDown.
            if (pxTimer->fProgress == 1.0f && bActor)
                VisionEventOut(ZT_Knowledge_VisionNeighbours::EVENT_BARK, m_uTargetGuid, uObserver, 42.0f);
            float fTime = pxSettings ? pxSettings->GetRousingTimerAtDistance(fR) : 0.0f;
            if (bSurvival && (rxObserver.m_xChestPosition - rxTarget.m_xChestPosition).MagnitudeSqd() < kfSurvivalCloseSquared)
                fTime *= 0.33f;
            RunDown(fTime);
        }
        if (pxTimer->fProgress <= 0.0f)
        {
            if (bActor)
                VisionEventOut(ZT_Knowledge_VisionNeighbours::EVENT_BARK, m_uTargetGuid, uObserver, 38.0f);
            Roused(uObserver);
        }
        break;
    }
    case TIMER_ACQUIRING:
    {
        float const fTime = !pxSettings ? 0.0f
                            : bSurvival ? pxSettings->GetSurvivalAcquiringTimerAtDistance(fR)
                                        : pxSettings->GetAcquiringTimerAtDistance(fR);
        RunDown(fTime);
        SendSniperTimer(rxObserver, pxTimer->fProgress);
        if (pxTimer->fProgress <= 0.0f)
        {
            if (bActor)
                VisionEventOut(ZT_Knowledge_VisionNeighbours::EVENT_BARK, m_uTargetGuid, uObserver, 24.0f);
            // pxTimer is dead after this call. StartTimer must follow it, since in the other order
            // the new propagating timer would be the one erased.
            Acquired(uObserver);
            StartTimer(rxObserver, TIMER_PROPAGATING);
        }
        else
            // An observer investigating meanwhile keeps its investigation on the target.
            ZT_Knowledge_VisionNeighbours::Get().UpdateInvestigationPosition(uObserver, m_uTargetGuid, true);
        break;
    }
    case TIMER_REACQUIRING:
    {
        // Stays zero, and so completes at once, when there are no settings, when the target is
        // inside the minimum range, or when it is still near its last known position on nearly the
        // same bearing.
        float fTime = 0.0f;
        bool const bNearLKP = rxEntry.fLastKnownPositionDistance <= rxEntry.fReacquireMaxRange &&
                              rxEntry.fBearingToLastKnownPosition > rxEntry.fCombatFacingThreshold;
        if (pxSettings && rxEntry.fDistance >= rxEntry.fReacquireMinRange && !bNearLKP)
            fTime = pxSettings->GetReacquiringTimerAtDistance(ReacquireInput(rxEntry));
        RunDown(fTime);
        if (pxTimer->fProgress <= 0.0f)
        {
            if (bActor)
                VisionEventOut(ZT_Knowledge_VisionNeighbours::EVENT_BARK, m_uTargetGuid, uObserver, 20.0f);
            Acquired(uObserver);
            // No propagating timer follows a reacquisition, so this sighting is passed on
            // immediately.
            UpdateSightingFromLOSAgent(uObserver, 0.0f);
        }
        break;
    }
    case TIMER_PROPAGATING:
    default:
        // Refreshes the stored position before the timer can finish, so Propagated sends the
        // present one.
        UpdateSightingFromLOSAgent(uObserver, 0.0f);
        RunPropagating(rxObserver, *pxTimer, fStep);
        break;
    }
}

// Lets a timer wind back while the target is out of view. The grace time passes first, then
// progress climbs to 1 and the observer gives up.
void ZT_Knowledge_Vision::HandleCannotSeeTimers(ZT_ProxyEntityData const& rxObserver, float fStep)
{
    VisionTimer* const pxTimer = GetVisionTimer(rxObserver.m_uGuid);
    if (!pxTimer)
        return;
    if (pxTimer->fCannotSeeCooldown > 0.0f)
        pxTimer->fCannotSeeCooldown = std::max(pxTimer->fCannotSeeCooldown - fStep, 0.0f);
    // Once a target is acquired, hiding does not stop the news from spreading.
    if (pxTimer->eType == TIMER_PROPAGATING)
    {
        RunPropagating(rxObserver, *pxTimer, fStep);
        return;
    }
    if (pxTimer->fCannotSeeCooldown <= 0.0f)
    {
        float const fRate =
            rxObserver.m_pxKnowledgeSystem ? rxObserver.m_pxKnowledgeSystem->GetSettings().GetVisionTimerCooldownRate() : 0.5f;
        // With a rate of 0.5 and a step of 0.1, progress rises by 0.05, so a timer at 0.6 needs
        // about eight such steps to reach 1.
        pxTimer->fProgress += fStep * fRate;
    }
    if (pxTimer->eType == TIMER_ACQUIRING)
        SendSniperTimer(rxObserver, pxTimer->fProgress);
    if (pxTimer->fProgress >= 1.0f)
    {
        // The type has to be read before LostSight, which erases the timer.
        if (pxTimer->eType == TIMER_ROUSING && VisionKindOf(rxObserver.m_usClassID) == 1)
            VisionEventOut(ZT_Knowledge_VisionNeighbours::EVENT_PASSIVE, m_uTargetGuid, rxObserver.m_uGuid, 0.0f);
        LostSight(rxObserver.m_uGuid);
    }
}

// Applies one observer's result for the frame. An automatic notice is tested first, so it takes
// precedence over the plain seen and unseen cases.
void ZT_Knowledge_Vision::HandleVisionData(ZT_Vision_Data const& rxEntry)
{
    unsigned int const uObserver = rxEntry.uObserverGuid;
    float const fNow = Tolva_Timers::GetLocalScaledTime();
    if (SightingKnowledge* const pxSighting = GetSighting(uObserver))
    {
        // WasAwareOfTarget and CouldSeeTarget measure their ages against this time, so it is set
        // even when the target is not seen.
        pxSighting->fLastHandledTime = fNow;
        if (pxSighting->UpdateBufferedData())
        {
            Tolva_Vector_3 const xPosition = pxSighting->xBufferedPosition;
            // Passed on as aided: the sighting is stored, but it neither counts as unaided nor
            // registers a detection.
            UpdateSighting(uObserver, xPosition, true, false, false, pxSighting->fBufferedSightingTime);
        }
    }
    ZT_Collection_ProxyEntityTable const& rxTable = ZT_Collection_ProxyEntityTable::Get();
    ZT_ProxyEntityData const* const pxObserver = rxTable.Find(uObserver);
    if (!pxObserver)
        return;
    ZT_ProxyEntityData const* const pxTarget = rxTable.Find(m_uTargetGuid);
    float const fStep = Tolva_Timers::GetGameTime();
    if (rxEntry.bAutomatic)
        HandleAutomaticAcquireTimers(*pxObserver, rxEntry, fStep);
    else if (!rxEntry.bCanSee)
        HandleCannotSeeTimers(*pxObserver, fStep);
    else if (pxTarget)
        HandleCanSeeTimers(*pxObserver, *pxTarget, rxEntry, fStep);

    // Prediction: for 1.5 s after an unaided sighting the detection follows the target.
    SightingKnowledge const* const pxSighting = GetSighting(uObserver);
    if (pxSighting && pxTarget && pxTarget->m_usClassID == kusActorClass && pxSighting->fLastUnaidedSightingTime > 0.0f &&
        fNow - pxSighting->fLastUnaidedSightingTime < kfPredictionWindow)
        UpdateSighting(uObserver, pxTarget->m_xPosition, false, true, false, pxSighting->fLastSightingTime);
}
