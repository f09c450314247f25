/*
 * Loads, saves and indexes layer graphs and sequence graphs. Records start with a version: a
 * reader refuses one newer than it knows and leaves fields that an older version lacks at their
 * defaults, while writers use the current layout. A failed read returns false up through its
 * callers and can leave the object partly filled. PostLoadInitialise then derives the sequence
 * table and the layer hashes; it looks up other graphs in the registry, so those must be loaded
 * first. At run time a row of property values becomes a cell index, and that cell of the lookup
 * table names a state.
 */
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_Graph.h"

#include "Tolva/Independent/Animation/Tolva_Animation_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"

#include <cstring>

namespace Tolva_Animation_Layer_Graph_Local
{
namespace
{
// A newer version may have a layout that cannot be followed, so it fails here before any field is
// misread. With uNewest 0 only version 0 passes.
bool ReadVersion(Tolva_RecordReader& rxIn, unsigned int uNewest, unsigned int& ruVersion)
{
    return rxIn.Read(ruVersion) && ruVersion <= uNewest;
}

// A counted list of records read in place; the count is checked against the
// bytes left (each record takes at least uMinBytes) before anything grows.
template <class T>
bool ReadList(Tolva_RecordReader& rxIn, Tolva_Collection_Vector<T>& rxList, unsigned int uMinBytes)
{
    unsigned int uCount = 0;
    if (!rxIn.Read(uCount) || !rxIn.HasRoomFor(uCount, uMinBytes) || !rxList.Reserve(uCount))
        return false;
    rxList.Clear();
    for (unsigned int u = 0; u < uCount; ++u)
    {
        // The item is appended first and read in its place, so types that can only be moved work
        // too. If its read fails, the half-read item stays in the list and the whole load counts
        // as failed.
        if (!rxList.PushBack(T()) || !rxList[rxList.GetCount() - 1].ReadFromChunkStream(rxIn))
            return false;
    }
    return true;
}

template <class T>
void WriteList(Tolva_Chunk_Stream& rxStream, Tolva_Collection_Vector<T> const& rxList)
{
    // Count first, then the items, which is the order ReadList expects.
    rxStream << rxList.GetCount();
    for (T const& rxItem : rxList)
        rxItem.WriteToChunkStream(rxStream);
}

// A counted byte list of which the first uKeep go to puDst; the rest is read
// and dropped.
bool ReadBytesKeeping(Tolva_RecordReader& rxIn, unsigned int uCount, uint8_t* puDst, unsigned int uKeep)
{
    // With a count of 25 and room for 20, 20 bytes are stored and 5 skipped, so the reader stands
    // at the start of the next field. With a count of 3, the remaining bytes of puDst keep what
    // they held.
    unsigned int const uTaken = uCount < uKeep ? uCount : uKeep;
    return rxIn.ReadBytes(puDst, uTaken) && rxIn.Skip(uCount - uTaken);
}

// The length of a 0xFF-ended (or, for override slots, any terminator)
// byte list, for writing.
unsigned int ListLength(uint8_t const* puList, unsigned int uMax)
{
    // {4, 7, 0xFF, 9} gives 2; a list without a terminator gives uMax.
    unsigned int u = 0;
    while (u < uMax && puList[u] != 0xFF)
        ++u;
    return u;
}

template <class T>
bool CopyVector(Tolva_Collection_Vector<T>& rxDst, Tolva_Collection_Vector<T> const& rxSrc)
{
    // The destination is emptied first, so source and destination must be different lists. If the
    // reservation fails the destination stays empty.
    rxDst.Clear();
    if (!rxDst.Reserve(rxSrc.GetCount()))
        return false;
    for (T const& rxItem : rxSrc)
        rxDst.PushBack(rxItem);
    return true;
}
} // namespace
} // namespace Tolva_Animation_Layer_Graph_Local

using namespace Tolva_Animation_Layer_Graph_Local;

// ---------------------------------------------------------------- state

Tolva_Animation_Layer_State::Tolva_Animation_Layer_State()
{
    // 0xFF is the end mark that ListLength looks for. Because reading starts from a fresh state, a
    // list shorter than its array is already terminated.
    std::memset(m_auOverrideSlots, 0xFF, sizeof(m_auOverrideSlots));
    std::memset(m_auOverrideValues, 0xFF, sizeof(m_auOverrideValues));
    std::memset(m_auSpecifiedKeys, 0xFF, sizeof(m_auSpecifiedKeys));
    std::memset(m_auSpecifiedValues, 0xFF, sizeof(m_auSpecifiedValues));
}

bool Tolva_Animation_Layer_State::ReadFromChunkStream(Tolva_RecordReader& rxIn)
{
    *this = Tolva_Animation_Layer_State();
    unsigned int uVersion = 0;
    if (!ReadVersion(rxIn, kuVersion, uVersion) || !rxIn.Read(m_uContentHash) || !rxIn.Read(m_uAnimationFlags) ||
        !rxIn.Read(m_uParametricTimeProperty))
        return false;
    // A field that an older version lacks keeps the default it got from the reset above. The order
    // of the reads follows the record layout, not the order of the versions.
    if (uVersion >= 1 && !rxIn.Read(m_uBlueprintTypeHash))
        return false;
    if (!rxIn.Read(m_iSelectorKey) || !rxIn.Read(m_uLinkState) || !rxIn.Read(m_uStateFlags) || !rxIn.Read(m_uKind) ||
        !rxIn.Read(m_uFirstLink) || !rxIn.Read(m_uLastLink) || !rxIn.Read(m_uSharedDataIndex))
        return false;
    if (uVersion >= 3 && !rxIn.Read(m_uCommandDataIndex))
        return false;
    unsigned int uCount = 0;
    if (!rxIn.Read(uCount))
        return false;
    // Version 4 holds two byte lists, slots and values, under one count. The other versions hold
    // four bytes per entry, which are passed over, so their override arrays stay at 0xFF. The room
    // check precedes the multiplication because the product can wrap in 32 bits: 0x40000000
    // entries would otherwise skip 0 bytes.
    if (uVersion == 4)
    {
        if (!ReadBytesKeeping(rxIn, uCount, m_auOverrideSlots, kuNumOverrides) ||
            !ReadBytesKeeping(rxIn, uCount, m_auOverrideValues, kuNumOverrides))
            return false;
    }
    else if (!rxIn.HasRoomFor(uCount, 4) || !rxIn.Skip(uCount * 4u))
        return false;
    // Keys and values share one count, so a value belongs to the key at the same index.
    if (uVersion >= 2)
    {
        if (!rxIn.Read(uCount) || !ReadBytesKeeping(rxIn, uCount, m_auSpecifiedKeys, kuNumSpecified) ||
            !ReadBytesKeeping(rxIn, uCount, m_auSpecifiedValues, kuNumSpecified))
            return false;
    }
    return true;
}

void Tolva_Animation_Layer_State::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    // The fields must go out in the order ReadFromChunkStream takes them for the current version.
    rxStream << kuVersion << m_uContentHash << m_uAnimationFlags << m_uParametricTimeProperty << m_uBlueprintTypeHash
             << m_iSelectorKey << m_uLinkState << m_uStateFlags << m_uKind << m_uFirstLink << m_uLastLink
             << m_uSharedDataIndex << m_uCommandDataIndex;
    // The override list ends at the first slot the owner's property count
    // refuses; the record keeps all 20 so that nothing is lost.
    rxStream << kuNumOverrides;
    rxStream.Write(kuNumOverrides, m_auOverrideSlots);
    rxStream.Write(kuNumOverrides, m_auOverrideValues);
    // Only the keys are measured, so a value of 0xFF inside that length is kept.
    unsigned int const uSpecified = ListLength(m_auSpecifiedKeys, kuNumSpecified);
    rxStream << uSpecified;
    rxStream.Write(uSpecified, m_auSpecifiedKeys);
    rxStream.Write(uSpecified, m_auSpecifiedValues);
}

// ---------------------------------------------------------------- link, secondary, shared data

bool Tolva_Animation_Layer_Link::ReadFromChunkStream(Tolva_RecordReader& rxIn)
{
    *this = Tolva_Animation_Layer_Link();
    unsigned int uVersion = 0;
    uint16_t uTarget = 0;
    if (!ReadVersion(rxIn, kuVersion, uVersion) || !rxIn.Read(m_uSource) || !rxIn.Read(uTarget) || !rxIn.Read(m_fCost) ||
        !rxIn.Read(m_fBlendTime))
        return false;
    // The target travels unsigned: 0xFFFF comes back as -1. CheckRanges lets negative targets
    // through.
    m_iTarget = static_cast<int16_t>(uTarget);
    // The blend delay came with version 2 but sits ahead of the flags, while the exit hash of
    // version 1 ends the record. Reading by version order would shift every field after it.
    if (uVersion >= 2 && !rxIn.Read(m_fBlendDelay))
        return false;
    if (!rxIn.Read(m_uFlags) || !rxIn.Read(m_iCurveType))
        return false;
    return uVersion < 1 || rxIn.Read(m_uExitHash);
}

void Tolva_Animation_Layer_Link::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuVersion << m_uSource << static_cast<uint16_t>(m_iTarget) << m_fCost << m_fBlendTime << m_fBlendDelay << m_uFlags
             << m_iCurveType << m_uExitHash;
}

bool Tolva_Animation_Layer_Secondary::ReadFromChunkStream(Tolva_RecordReader& rxIn)
{
    unsigned int uVersion = 0;
    // Only version 0 is accepted, which is what the writer puts in front.
    return ReadVersion(rxIn, 0, uVersion) && rxIn.Read(m_uLayerGraphIndex) && rxIn.Read(m_uFlags);
}

void Tolva_Animation_Layer_Secondary::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << 0u << m_uLayerGraphIndex << m_uFlags;
}

bool Tolva_Animation_Layer_SharedData::ReadFromChunkStream(Tolva_RecordReader& rxIn)
{
    unsigned int uVersion = 0, uCount = 0;
    if (!ReadVersion(rxIn, 0, uVersion) || !rxIn.Read(uCount) || !rxIn.HasRoomFor(uCount, 4))
        return false;
    // No words means that the mask keeps its present value. Leaving here also stops uCount - 1
    // from wrapping below.
    if (uCount == 0)
        return true;
    // Only the first word is kept; a count of 3 reads one word and skips 8 bytes.
    return rxIn.Read(m_uActiveMask) && rxIn.Skip((uCount - 1) * 4u);
}

void Tolva_Animation_Layer_SharedData::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    // One word is written whatever count was read, since the mask is all that was kept.
    rxStream << 0u << 1u << m_uActiveMask;
}

// ---------------------------------------------------------------- lookup table

Tolva_AnimLayer_LookupTableStorage& Tolva_AnimLayer_LookupTableStorage::operator=(Tolva_AnimLayer_LookupTableStorage const& rxOther)
{
    // Without this test DeleteTable would free the very cells that are to be copied.
    if (this == &rxOther)
        return *this;
    DeleteTable();
    // CreateTable sets the count and width that the copies below rely on. With an empty source or
    // a failed allocation the table stays empty and every cell reads as 0xFFFF.
    if (rxOther.m_uCount && CreateTable(rxOther.m_uCount, rxOther.m_bWide))
    {
        if (m_bWide)
            std::memcpy(m_puWide.get(), rxOther.m_puWide.get(), m_uCount * sizeof(uint16_t));
        else
            std::memcpy(m_puBytes.get(), rxOther.m_puBytes.get(), m_uCount);
    }
    return *this;
}

bool Tolva_AnimLayer_LookupTableStorage::CreateTable(unsigned int uCount, bool bWide)
{
    DeleteTable();
    // An empty table is a success, and it stays marked as narrow even if bWide was asked for.
    if (uCount == 0)
        return true;
    if (bWide)
    {
        m_puWide.reset(new (std::nothrow) uint16_t[uCount]);
        if (!m_puWide)
            return false;
        // Filling each byte with 0xFF makes every wide cell 0xFFFF, the same "no state" that a
        // narrow 0xFF stands for.
        std::memset(m_puWide.get(), 0xFF, uCount * sizeof(uint16_t));
    }
    else
    {
        m_puBytes.reset(new (std::nothrow) uint8_t[uCount]);
        if (!m_puBytes)
            return false;
        std::memset(m_puBytes.get(), 0xFF, uCount);
    }
    // Count and width are set only once the memory exists, so a failed call leaves a consistent
    // empty table.
    m_uCount = uCount;
    m_bWide = bWide;
    return true;
}

void Tolva_AnimLayer_LookupTableStorage::DeleteTable()
{
    m_puBytes.reset();
    m_puWide.reset();
    m_uCount = 0;
    m_bWide = false;
}

uint16_t Tolva_AnimLayer_LookupTableStorage::GetTableState(unsigned int uCell) const
{
    if (uCell >= m_uCount)
        return 0xFFFF;
    if (m_bWide)
        return m_puWide[uCell];
    // The narrow mark is widened, so callers test for 0xFFFF alone whatever the width. A narrow
    // cell can therefore name states 0 to 254.
    return m_puBytes[uCell] == 0xFF ? 0xFFFF : m_puBytes[uCell];
}

void Tolva_AnimLayer_LookupTableStorage::SetTableState(unsigned int uCell, uint16_t uState)
{
    if (uCell >= m_uCount)
        return;
    // A state too large for a narrow cell becomes "no state" instead of being cut: 300 is stored
    // as 0xFF, where a plain cast would have given state 44.
    if (m_bWide)
        m_puWide[uCell] = uState;
    else
        m_puBytes[uCell] = static_cast<uint8_t>(uState > 0xFF ? 0xFF : uState);
}

bool Tolva_AnimLayer_LookupTableStorage::ReadBody(Tolva_RecordReader& rxIn, bool bWide)
{
    unsigned int uCount = 0;
    // The count is checked against the remaining bytes before the table is created, so a huge
    // count in a short stream fails without allocating.
    if (!rxIn.Read(uCount) || !rxIn.HasRoomFor(uCount, bWide ? 2 : 1) || !CreateTable(uCount, bWide))
        return false;
    return uCount == 0 || (bWide ? rxIn.ReadBytes(m_puWide.get(), uCount * 2u) : rxIn.ReadBytes(m_puBytes.get(), uCount));
}

void Tolva_AnimLayer_LookupTableStorage::WriteBody(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << m_uCount;
    // Cells are written as they lie in memory, two bytes each when wide, and ReadBody takes them
    // back the same way.
    if (m_uCount)
        rxStream.Write(m_bWide ? m_uCount * 2u : m_uCount, m_bWide ? static_cast<void const*>(m_puWide.get()) : m_puBytes.get());
}

bool Tolva_Animation_Layer_LookupTable::ReadFromChunkStream(Tolva_RecordReader& rxIn)
{
    // Everything goes first because older versions end early: a version 0 record has no index list
    // and must not keep the previous one.
    m_xKeys.Clear();
    m_xIndices.Clear();
    m_xStorage.DeleteTable();
    unsigned int uVersion = 0, uCount = 0;
    if (!ReadVersion(rxIn, kuVersion, uVersion) || !rxIn.Read(uCount) || !rxIn.HasRoomFor(uCount, 16) || !m_xKeys.Reserve(uCount))
        return false;
    for (unsigned int u = 0; u < uCount; ++u)
    {
        unsigned int uKeyVersion = 0;
        Property_Key xKey;
        if (!ReadVersion(rxIn, 0, uKeyVersion) || !rxIn.Read(xKey.m_uPropertyHash) || !rxIn.Read(xKey.m_iMinimum) ||
            !rxIn.Read(xKey.m_iMaximum))
            return false;
        m_xKeys.PushBack(xKey);
    }
    // Tables older than version 2 carry no width flag and always hold 16-bit cells.
    bool bWide = true;
    if (uVersion >= 2)
    {
        unsigned int uStorageVersion = 0;
        if (!ReadVersion(rxIn, 0, uStorageVersion) || !rxIn.ReadBool(bWide))
            return false;
    }
    if (!m_xStorage.ReadBody(rxIn, bWide))
        return false;
    if (uVersion < 1)
        return true;
    if (!rxIn.Read(uCount) || !rxIn.HasRoomFor(uCount, 16) || !m_xIndices.Reserve(uCount))
        return false;
    for (unsigned int u = 0; u < uCount; ++u)
    {
        unsigned int uIndexVersion = 0;
        Property_Index xIndex;
        if (!ReadVersion(rxIn, 0, uIndexVersion) || !rxIn.Read(xIndex.m_uPropertyHash) || !rxIn.Read(xIndex.m_uCacheSlot) ||
            !rxIn.Read(xIndex.m_iMinimum))
            return false;
        m_xIndices.PushBack(xIndex);
    }
    return true;
}

void Tolva_Animation_Layer_LookupTable::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuVersion << m_xKeys.GetCount();
    for (Property_Key const& rxKey : m_xKeys)
        rxStream << 0u << rxKey.m_uPropertyHash << rxKey.m_iMinimum << rxKey.m_iMaximum;
    // The storage has its own version ahead of the width flag, matching the version 2 branch of
    // the reader.
    rxStream << 0u << m_xStorage.IsWide();
    m_xStorage.WriteBody(rxStream);
    rxStream << m_xIndices.GetCount();
    for (Property_Index const& rxIndex : m_xIndices)
        rxStream << 0u << rxIndex.m_uPropertyHash << rxIndex.m_uCacheSlot << rxIndex.m_iMinimum;
}

int Tolva_Animation_Layer_LookupTable::FindKeyIndex(unsigned int uHash) const
{
    for (unsigned int u = 0; u < m_xKeys.GetCount(); ++u)
        if (m_xKeys[u].m_uPropertyHash == uHash)
            return static_cast<int>(u);
    // -1 stands for no such key; of repeated hashes the first counts.
    return -1;
}

unsigned int Tolva_Animation_Layer_LookupTable::GetCellIndex(int16_t const* piValues) const
{
    // Ranges come from data: the product is formed wider than any range
    // and saturated, so that wide keys cannot wrap into a plausible cell.
    constexpr __int128 kiLimit = static_cast<__int128>(1) << 64;
    // The keys act as digits of a mixed-base number, the first key changing fastest. For ranges 0
    // to 2 and 0 to 3 with values {1, 2}, the second key gives 2 and the first gives 2 * 3 + 1 =
    // 7. piValues needs one entry per key and is taken as offsets: the minimum is not subtracted
    // here, so a key ranging from 5 to 7 is addressed by 0 to 2.
    __int128 iCell = 0;
    for (unsigned int u = m_xKeys.GetCount(); u-- > 0;)
    {
        __int128 const iRange = static_cast<__int128>(m_xKeys[u].m_iMaximum) - m_xKeys[u].m_iMinimum + 1;
        iCell = iCell * iRange + piValues[u];
        // Limited after each key, so that the next product still fits into 128 bits.
        if (iCell > kiLimit)
            iCell = kiLimit;
        else if (iCell < -kiLimit)
            iCell = -kiLimit;
    }
    // An index outside the table falls back to cell 0. For an empty table that is harmless, as
    // GetTableState answers 0xFFFF for any cell it does not have.
    return iCell < 0 || iCell >= static_cast<__int128>(m_xStorage.GetCellCount()) ? 0u : static_cast<unsigned int>(iCell);
}

// ---------------------------------------------------------------- graphs

Tolva_Animation_Layer_BaseGraph& Tolva_Animation_Layer_BaseGraph::operator=(Tolva_Animation_Layer_BaseGraph const& rxOther)
{
    // CopyVector empties its destination first, so assigning a graph to itself would lose every
    // list.
    if (this == &rxOther)
        return *this;
    m_uNameHash = rxOther.m_uNameHash;
    m_xName = rxOther.m_xName;
    CopyVector(m_xStates, rxOther.m_xStates);
    CopyVector(m_xLinks, rxOther.m_xLinks);
    CopyVector(m_xSecondaries, rxOther.m_xSecondaries);
    CopyVector(m_xSharedData, rxOther.m_xSharedData);
    return *this;
}

bool Tolva_Animation_Layer_BaseGraph::ReadBase(Tolva_RecordReader& rxIn)
{
    // The four bytes after the name are skipped; WriteBase fills them with 0. The minimum sizes
    // only bound the counts, for example 8 bytes for shared data is a version and a count of zero
    // words.
    unsigned int uVersion = 0;
    // Smallest records: state 34 bytes (version 0), link 23, secondary 12,
    // shared data 8.
    return ReadVersion(rxIn, kuVersion, uVersion) && rxIn.Read(m_uNameHash) && rxIn.ReadString(m_xName) && rxIn.Skip(4) &&
           ReadList(rxIn, m_xStates, 34) && ReadList(rxIn, m_xLinks, 23) && ReadList(rxIn, m_xSecondaries, 12) &&
           ReadList(rxIn, m_xSharedData, 8);
}

void Tolva_Animation_Layer_BaseGraph::WriteBase(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuVersion << m_uNameHash;
    rxStream.WriteString(m_xName);
    rxStream << 0u;
    WriteList(rxStream, m_xStates);
    WriteList(rxStream, m_xLinks);
    WriteList(rxStream, m_xSecondaries);
    WriteList(rxStream, m_xSharedData);
}

bool Tolva_Animation_Layer_BaseGraph::CheckRanges() const
{
    unsigned int const uStates = m_xStates.GetCount(), uLinks = m_xLinks.GetCount();
    // The state count is cast to int to keep the comparison signed: compared as unsigned, a target
    // of -1 would look huge and be refused.
    for (Tolva_Animation_Layer_Link const& rxLink : m_xLinks)
        if (rxLink.m_uSource >= uStates || rxLink.m_iTarget >= static_cast<int>(uStates))
            return false;
    for (Tolva_Animation_Layer_State const& rxState : m_xStates)
    {
        // 0xFFFF in either field marks a state without links. Otherwise both ends are inclusive,
        // so first 2 and last 4 need at least five links.
        if (rxState.m_uFirstLink == 0xFFFF || rxState.m_uLastLink == 0xFFFF)
            continue;
        if (rxState.m_uFirstLink > rxState.m_uLastLink || rxState.m_uLastLink >= uLinks)
            return false;
    }
    return true;
}

Tolva_Animation_Layer_Graph& Tolva_Animation_Layer_Graph::operator=(Tolva_Animation_Layer_Graph const& rxOther)
{
    if (this == &rxOther)
        return *this;
    Tolva_Animation_Layer_BaseGraph::operator=(rxOther);
    CopyVector(m_xLookupTable.m_xKeys, rxOther.m_xLookupTable.m_xKeys);
    CopyVector(m_xLookupTable.m_xIndices, rxOther.m_xLookupTable.m_xIndices);
    m_xLookupTable.m_xStorage = rxOther.m_xLookupTable.m_xStorage;
    // Neither table is carried over. FindSequence on the copy answers null until
    // PostLoadInitialise has run on it, and FindBlueprintProperty answers -1 until
    // CreateBPPropertyHashTable has.
    ClearSequenceTable();
    ClearBlueprintTable();
    CopyVector(m_xLayerHashes, rxOther.m_xLayerHashes);
    m_bTriggerable = rxOther.m_bTriggerable;
    return *this;
}

bool Tolva_Animation_Layer_Graph::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    Tolva_RecordReader xIn(rxStream);
    // Reset before reading: the sequence table belongs to the old states, and older versions hold
    // neither blueprint hashes nor the triggerable flag that would replace the old ones.
    ClearSequenceTable();
    ClearBlueprintTable();
    m_bTriggerable = false;
    unsigned int uVersion = 0;
    if (!ReadVersion(xIn, kuVersion, uVersion) || !ReadBase(xIn) || !m_xLookupTable.ReadFromChunkStream(xIn))
        return false;
    if (uVersion >= 1)
    {
        unsigned int uCount = 0;
        Tolva_Collection_Vector<unsigned int> xHashes;
        if (!xIn.Read(uCount) || !xIn.HasRoomFor(uCount, 4) || !xHashes.Reserve(uCount))
            return false;
        for (unsigned int u = 0; u < uCount; ++u)
        {
            unsigned int uHash = 0;
            if (!xIn.Read(uHash))
                return false;
            xHashes.PushBack(uHash);
        }
        // With no hashes there is no first element to point at and no table is made;
        // FindBlueprintProperty then answers -1.
        if (uCount && !CreateBPPropertyHashTable(&xHashes[0], uCount))
            return false;
    }
    if (uVersion >= 2 && !xIn.ReadBool(m_bTriggerable))
        return false;
    // Links name states and states name links, so the check has to wait until both lists are
    // complete.
    return CheckRanges();
}

bool Tolva_Animation_Layer_Graph::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuVersion;
    WriteBase(rxStream);
    m_xLookupTable.WriteToChunkStream(rxStream);
    // Only the hash list is saved, as loading rebuilds the index table from it. The sequence table
    // and layer hashes are not saved either; PostLoadInitialise derives them.
    rxStream << m_xBlueprintHashes.GetCount();
    for (unsigned int uHash : m_xBlueprintHashes)
        rxStream << uHash;
    rxStream << m_bTriggerable;
    return true;
}

bool Tolva_Animation_Layer_Graph::CreateBPPropertyHashTable(unsigned int const* puHashes, unsigned int uCount)
{
    // The member list is emptied before puHashes is read, so the pointer must not lead into that
    // list.
    ClearBlueprintTable();
    m_pxBlueprintTable = std::make_unique<Tolva_Collection_HashTable<unsigned int, uint16_t>>(8u);
    if (!m_xBlueprintHashes.Reserve(uCount))
        return false;
    for (unsigned int u = 0; u < uCount; ++u)
    {
        // Repeats keep their place in the list: {A, B, A} gives three entries, while the table
        // maps A to 0 and B to 1. Positions in the list thus match positions in the input.
        m_xBlueprintHashes.PushBack(puHashes[u]);
        // A repeated hash keeps its first index.
        m_pxBlueprintTable->Insert(puHashes[u], static_cast<uint16_t>(u));
    }
    return true;
}

int Tolva_Animation_Layer_Graph::FindBlueprintProperty(unsigned int uHash) const
{
    if (!m_pxBlueprintTable)
        return -1;
    uint16_t const* puIndex = m_pxBlueprintTable->Find(uHash);
    // The 16-bit index is widened to int, so no valid index can be mistaken for -1.
    return puIndex ? *puIndex : -1;
}

void Tolva_Animation_Layer_Graph::PostLoadInitialise(Tolva_Collection_Vector<Tolva_Animation_Layer_Graph> const& rxRegistry)
{
    ClearSequenceTable();
    for (unsigned int u = 0; u < m_xStates.GetCount(); ++u)
    {
        Tolva_Animation_Layer_State const& rxState = m_xStates[u];
        if (rxState.m_uKind != Tolva_Animation_Layer_State::KIND_SEQUENCE || rxState.m_uContentHash == 0)
            continue;
        // Made only when the first sequence state turns up; a graph without any has no table, and
        // FindSequence then returns null.
        if (!m_pxSequenceTable)
            m_pxSequenceTable = std::make_unique<Tolva_Collection_HashTable<unsigned int, Tolva_AnimLayer_TargetArray>>(128u);
        // One entry gathers all the states that play the same sequence, in rising order: states 3
        // and 8 with one hash give a count of 2 and {3, 8}. Find points into the table, so later
        // states are added in place. Once kuMax states are held, further ones are left out.
        Tolva_AnimLayer_TargetArray* pxTargets = m_pxSequenceTable->Find(rxState.m_uContentHash);
        if (!pxTargets)
        {
            Tolva_AnimLayer_TargetArray xTargets;
            xTargets.m_uCount = 1;
            xTargets.m_auStates[0] = static_cast<uint16_t>(u);
            m_pxSequenceTable->Insert(rxState.m_uContentHash, xTargets);
        }
        else if (pxTargets->m_uCount < Tolva_AnimLayer_TargetArray::kuMax)
            pxTargets->m_auStates[pxTargets->m_uCount++] = static_cast<uint16_t>(u);
    }
    // The graph's own hash takes index 0 and secondary n takes index n + 1. A secondary without a
    // graph in the registry gets 0 instead of being left out, because the handler list is matched
    // to these hashes by position.
    m_xLayerHashes.Clear();
    m_xLayerHashes.Reserve(m_xSecondaries.GetCount() + 1);
    m_xLayerHashes.PushBack(m_uNameHash);
    for (Tolva_Animation_Layer_Secondary const& rxSecondary : m_xSecondaries)
        m_xLayerHashes.PushBack(rxSecondary.m_uLayerGraphIndex < rxRegistry.GetCount() ? rxRegistry[rxSecondary.m_uLayerGraphIndex].m_uNameHash
                                                                                       : 0u);
}

Tolva_AnimLayer_TargetArray const* Tolva_Animation_Layer_Graph::FindSequence(unsigned int uHash) const
{
    // The result points into the table and is no longer valid once the table is cleared or
    // rebuilt.
    return m_pxSequenceTable ? m_pxSequenceTable->Find(uHash) : nullptr;
}

// ---------------------------------------------------------------- exit conditions

Tolva_Animation_Layer_ExitCondition::Tolva_Animation_Layer_ExitCondition(Tolva_Animation_Layer_ExitCondition&& rxOther) noexcept
    : m_pxCriteria(rxOther.m_pxCriteria), m_uPriority(rxOther.m_uPriority), m_bIgnoreExitWindow(rxOther.m_bIgnoreExitWindow)
{
    // The chain has one owner. If both objects kept it, freeing it through each would delete every
    // criterion twice.
    rxOther.m_pxCriteria = nullptr;
}

Tolva_Animation_Layer_ExitCondition& Tolva_Animation_Layer_ExitCondition::operator=(Tolva_Animation_Layer_ExitCondition&& rxOther) noexcept
{
    if (this != &rxOther)
    {
        // The old chain would leak if it were not freed before the pointer is replaced. The self
        // test above keeps this from deleting the chain that is about to be taken.
        FreeCriteria();
        m_pxCriteria = rxOther.m_pxCriteria;
        m_uPriority = rxOther.m_uPriority;
        m_bIgnoreExitWindow = rxOther.m_bIgnoreExitWindow;
        rxOther.m_pxCriteria = nullptr;
    }
    return *this;
}

void Tolva_Animation_Layer_ExitCondition::FreeCriteria()
{
    while (m_pxCriteria)
    {
        // The next pointer is read before the delete, since it lies inside the deleted object. The
        // loop ends with a null head, so a repeated call does nothing.
        Tolva_Animation_Layer_ExitCondition_Criteria* pxNext = m_pxCriteria->m_pxNext;
        delete m_pxCriteria;
        m_pxCriteria = pxNext;
    }
}

bool Tolva_Animation_Layer_ExitCondition::AddCriterion(unsigned int uHash, int iValue, bool bNegate)
{
    auto* pxNew = new (std::nothrow) Tolva_Animation_Layer_ExitCondition_Criteria{nullptr, uHash, iValue, bNegate};
    if (!pxNew)
        return false;
    // Walks the links themselves, starting at the head pointer, so an empty chain needs no special
    // case. Appending at the end keeps the criteria in the order they were added.
    Tolva_Animation_Layer_ExitCondition_Criteria** ppxEnd = &m_pxCriteria;
    while (*ppxEnd)
        ppxEnd = &(*ppxEnd)->m_pxNext;
    *ppxEnd = pxNew;
    return true;
}

unsigned int Tolva_Animation_Layer_ExitCondition::GetNumCriteria() const
{
    unsigned int uCount = 0;
    for (auto const* pxCriterion = m_pxCriteria; pxCriterion; pxCriterion = pxCriterion->m_pxNext)
        ++uCount;
    return uCount;
}

bool Tolva_Animation_Layer_ExitCondition::ReadFromChunkStream(Tolva_RecordReader& rxIn)
{
    FreeCriteria();
    unsigned int uVersion = 0;
    bool bHasCriteria = false;
    if (!ReadVersion(rxIn, kuVersion, uVersion) || !rxIn.ReadBool(m_bIgnoreExitWindow) || !rxIn.ReadBool(bHasCriteria))
        return false;
    Tolva_Animation_Layer_ExitCondition_Criteria** ppxEnd = &m_pxCriteria;
    // There is no count: a flag ahead of each criterion says whether one follows. Two criteria are
    // read with the flags true, true, false.
    while (bHasCriteria)
    {
        unsigned int uCriterionVersion = 0;
        // The criterion is hooked into the chain before its fields are read, so a failure halfway
        // leaves it owned and FreeCriteria can still delete it.
        auto* pxCriterion = new (std::nothrow) Tolva_Animation_Layer_ExitCondition_Criteria;
        if (!pxCriterion)
            return false;
        *ppxEnd = pxCriterion;
        ppxEnd = &pxCriterion->m_pxNext;
        if (!ReadVersion(rxIn, kuCriteriaVersion, uCriterionVersion) || !rxIn.Read(pxCriterion->m_uHash) ||
            !rxIn.Read(pxCriterion->m_iValue))
            return false;
        // Criteria before version 2 store the animation flag itself; it is turned into the index
        // that newer ones hold, so the rest of the code meets one form only.
        if (uCriterionVersion < 2 && pxCriterion->m_uHash == kuAnimationFlagHash)
            pxCriterion->m_iValue =
                Tolva_Animation_System::ConvertAnimFlagToIndex(static_cast<unsigned int>(pxCriterion->m_iValue));
        if (uCriterionVersion >= 1 && !rxIn.ReadBool(pxCriterion->m_bNegate))
            return false;
        if (!rxIn.ReadBool(bHasCriteria))
            return false;
    }
    // The priority stands behind the whole chain, so it can only be read once the last "more" flag
    // was false.
    return uVersion < 1 || rxIn.Read(m_uPriority);
}

void Tolva_Animation_Layer_ExitCondition::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    // The third value is the first "more" flag; the loop then ends each criterion with the flag
    // for the next, as the reader expects.
    rxStream << kuVersion << m_bIgnoreExitWindow << (m_pxCriteria != nullptr);
    for (auto const* pxCriterion = m_pxCriteria; pxCriterion; pxCriterion = pxCriterion->m_pxNext)
        rxStream << kuCriteriaVersion << pxCriterion->m_uHash << pxCriterion->m_iValue << pxCriterion->m_bNegate
                 << (pxCriterion->m_pxNext != nullptr);
    rxStream << m_uPriority;
}

bool Tolva_Animation_Layer_CommandData::ReadFromChunkStream(Tolva_RecordReader& rxIn)
{
    unsigned int uVersion = 0, uLength = 0;
    // The length is checked against the bytes left before memory is reserved. The bytes are kept
    // as they are, without being interpreted here.
    if (!ReadVersion(rxIn, 0, uVersion) || !rxIn.Read(uLength) || !rxIn.HasRoomFor(uLength, 1) || !m_xBytes.Reserve(uLength))
        return false;
    m_xBytes.Clear();
    for (unsigned int u = 0; u < uLength; ++u)
    {
        uint8_t uByte = 0;
        if (!rxIn.Read(uByte))
            return false;
        m_xBytes.PushBack(uByte);
    }
    return true;
}

void Tolva_Animation_Layer_CommandData::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << 0u << m_xBytes.GetCount();
    // An empty block has no first element to take the address of, so only its length 0 is written.
    if (m_xBytes.GetCount())
        rxStream.Write(m_xBytes.GetCount(), &m_xBytes[0]);
}

// ---------------------------------------------------------------- sequence graphs

Tolva_Animation_Layer_SequenceGraph& Tolva_Animation_Layer_SequenceGraph::operator=(Tolva_Animation_Layer_SequenceGraph const& rxOther)
{
    if (this == &rxOther)
        return *this;
    Tolva_Animation_Layer_BaseGraph::operator=(rxOther);
    // Exit conditions and command data are not copied. The lists are emptied so that those of the
    // previous graph do not remain beside the new states.
    m_xExitConditions.Clear();
    m_xCommandData.Clear();
    m_uCancelAction = rxOther.m_uCancelAction;
    m_uRestartAction = rxOther.m_uRestartAction;
    m_uSequenceFlags = rxOther.m_uSequenceFlags;
    m_uEntryState = rxOther.m_uEntryState;
    return *this;
}

bool Tolva_Animation_Layer_SequenceGraph::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    Tolva_RecordReader xIn(rxStream);
    unsigned int uVersion = 0;
    // Defaults come first because each version from 1 to 6 adds a field that older records lack.
    m_xExitConditions.Clear();
    m_xCommandData.Clear();
    m_uCancelAction = CANCEL_ACTION_DEFAULT;
    m_uRestartAction = RESTART_ACTION_DEFAULT;
    m_uSequenceFlags = 0;
    m_uEntryState = 0xFFFF;
    if (!ReadVersion(xIn, kuVersion, uVersion) || !ReadBase(xIn))
        return false;
    // The 6 bytes are the least an exit condition takes: its version and two bools, without
    // criteria or priority.
    if (uVersion >= 1 && !ReadList(xIn, m_xExitConditions, 6))
        return false;
    if (uVersion >= 3 && !ReadList(xIn, m_xCommandData, 8))
        return false;
    if (uVersion >= 4 && !xIn.Read(m_uCancelAction))
        return false;
    if (uVersion >= 5 && !xIn.Read(m_uRestartAction))
        return false;
    if (uVersion >= 6 && !xIn.Read(m_uSequenceFlags))
        return false;
    // The entry state dates from version 2 but is stored last, behind the fields of versions 3 to
    // 6. Older records have none, so it is worked out from the links, provided that the ranges
    // hold; if they do not, the test below refuses the graph anyway.
    if (uVersion >= 2)
    {
        if (!xIn.Read(m_uEntryState))
            return false;
    }
    else if (CheckRanges())
        m_uEntryState = FindEntryPoint();
    // An entry state outside the graph would start the sequence nowhere.
    if (!CheckRanges() || (m_uEntryState != 0xFFFF && m_uEntryState >= m_xStates.GetCount()))
        return false;
    return true;
}

bool Tolva_Animation_Layer_SequenceGraph::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuVersion;
    WriteBase(rxStream);
    WriteList(rxStream, m_xExitConditions);
    WriteList(rxStream, m_xCommandData);
    // The entry state must come last, where the reader looks for it in every version that has one.
    rxStream << m_uCancelAction << m_uRestartAction << m_uSequenceFlags << m_uEntryState;
    return true;
}

uint16_t Tolva_Animation_Layer_SequenceGraph::FindEntryPoint() const
{
    // Picks the first state that no other state links to. With links 1 to 0, 0 to 2 and 2 to 2,
    // state 0 is entered from 1, so the answer is 1. A link from a state to itself does not count
    // as an entry. The search stops below 0xFFFF because that value means none, which is the
    // answer for an empty graph or one where every state is entered from another.
    for (unsigned int uState = 0; uState < m_xStates.GetCount() && uState < 0xFFFF; ++uState)
    {
        bool bEntered = false;
        for (Tolva_Animation_Layer_Link const& rxLink : m_xLinks)
            if (rxLink.m_iTarget == static_cast<int>(uState) && rxLink.m_uSource != uState)
            {
                bEntered = true;
                break;
            }
        if (!bEntered)
            return static_cast<uint16_t>(uState);
    }
    return 0xFFFF;
}
