/*
 * Turns a "NAV1" chunk into the waypoint graph of the navigation system, and writes such chunks as
 * version 20. Process reads the parts strictly in stored order, since each starts where the one
 * before ends: waypoints, connections, an older block, the tree, optional sections and the markup
 * records. The graph is built in local arrays and handed over by TakeWaypoints after the last
 * check, so a refusal frees it and leaves the loaded waypoints alone. User-defined waypoints and
 * lanes are read by the navigation system itself on the way.
 */
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Navigation.h"
#include "Tolva/Independent/ChunkSystem/Tolva_ChunkHandler_Catalogue.h"

#include "Tolva/Independent/AI/Tolva_AI_LOFData.h"
#include "Tolva/Independent/AI/Tolva_AI_Navigation_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_ChunkLoading_System.h"
#include "Tolva/Independent/Core/Maths/Tolva_LBAABB_Tree.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <memory>
#include <new>
#include <utility>

namespace Tolva_Chunk_Navigation_Local
{
namespace
{
// Stored sizes, not those of the structures in memory. A waypoint is 12 bytes of position, 4 of
// radius, 1 of connection count, 2 + 2 for the word and the flags and 1 for the last byte, 22 in
// all. A connection is 2 + 2 + 4.
constexpr unsigned int kuStoredWaypointBytes = 22;
constexpr unsigned int kuStoredConnectionBytes = 8;

// The answer is false every time, so that a caller can return it directly. The message promises
// unchanged waypoints, so this may be used only before TakeWaypoints.
bool Refuse(Tolva_Chunk_Header const& rxHeader, char const* szWhy)
{
    Tolva_CommandConsole::Printf("Chunk \"NAV1\" (version %d): %s; the waypoints are unchanged", rxHeader.m_iVersion, szWhy);
    return false;
}

// A u32 count and that many records of uBytes, passed over.
bool SkipRecords(Tolva_RecordReader& rxIn, unsigned int uBytes)
{
    unsigned int uCount = 0;
    // The room test precedes the multiplication, so a damaged count cannot wrap uCount * uBytes to
    // a small number.
    return rxIn.Read(uCount) && rxIn.HasRoomFor(uCount, uBytes) && rxIn.Skip(uCount * uBytes);
}

// The waypoints' stored fields; the answer is how many connections they name.
unsigned int ReadWaypoints(Tolva_RecordReader& rxIn, Tolva_AI_NavVertex* pxWaypoints, unsigned int uNumWaypoints)
{
    unsigned int uConnectionsNamed = 0;
    // A failed read ends the loop without a message; Process notices it when it reads the
    // connection count that follows.
    for (unsigned int u = 0; u < uNumWaypoints && rxIn.IsOk(); ++u)
    {
        Tolva_AI_NavVertex& rxWaypoint = pxWaypoints[u];
        float fRadius = 0.0f;
        rxIn.Read(rxWaypoint.m_afPosition);
        rxIn.Read(fRadius);
        rxIn.Read(rxWaypoint.m_ucNumConnections);
        rxIn.Read(rxWaypoint.m_usWord);
        rxIn.Read(rxWaypoint.m_usFlags);
        rxIn.Read(rxWaypoint.m_ucByte);
        // A damaged radius (NaN, huge or negative) must not overflow the conversion.
        float const fRadius100 = fRadius * 100.0f;
        // Hundredths, with the fraction dropped and the result held within 16 bits: 1.25 gives
        // 125, 700 gives 65535 instead of 70000, and a negative radius gives 0. NaN fails each
        // comparison and so ends as 0 too.
        rxWaypoint.m_usRadius100 = fRadius100 >= 0.0f && fRadius100 <= 65535.0f
                                       ? static_cast<uint16_t>(static_cast<int>(fRadius100))
                                       : static_cast<uint16_t>(fRadius100 > 65535.0f ? 65535 : 0);
        // Taken from the stored radius and not from the limited hundredths, so a radius of 700
        // still gives 490000.
        rxWaypoint.m_fRadiusSquared = fRadius * fRadius;
        // This cannot wrap: 65535 waypoints with 255 connections each name 16711425.
        uConnectionsNamed += rxWaypoint.m_ucNumConnections;
    }
    return uConnectionsNamed;
}

// The connections (blocked bit cleared); false for one naming a waypoint
// beyond the last, or whose cost is not a number a hundredth can count.
bool ReadConnections(Tolva_RecordReader& rxIn, Tolva_AI_NavConnection* pxConnections, unsigned int uNumConnections,
                     unsigned int uNumWaypoints)
{
    for (unsigned int u = 0; u < uNumConnections && rxIn.IsOk(); ++u)
    {
        Tolva_AI_NavConnection& rxConnection = pxConnections[u];
        float fCost = 0.0f;
        rxIn.Read(rxConnection.m_usTarget);
        rxIn.Read(rxConnection.m_usFlags);
        rxIn.Read(fCost);
        rxConnection.m_usFlags = static_cast<uint16_t>(rxConnection.m_usFlags & ~1u);
        float const fCost100 = fCost * 100.0f;
        // The test is written as a negated range so that NaN, which fails both comparisons, is
        // refused as well. Within the range the conversion to int below is defined; a cost of 2.5
        // becomes 250.
        if (!(fCost100 > -2147483648.0f && fCost100 < 2147483648.0f))
            return false;
        rxConnection.m_usCost100 = static_cast<uint16_t>(static_cast<int>(fCost100));
        // Targets are indices from 0, so the count itself is already too large. Without waypoints
        // no connection can pass.
        if (rxConnection.m_usTarget >= uNumWaypoints)
            return false;
    }
    // A short read can also end the loop and arrive here, which is why Process asks IsOk straight
    // after this call.
    return true;
}

// The older per-waypoint block of uBlocks records, passed over.
bool SkipOldBlock(Tolva_RecordReader& rxIn, unsigned int uNumWaypoints, unsigned int uBlocks)
{
    // The number of blocks comes from the chunk header. When it is 0, nothing of the older data is
    // stored, not even its count.
    if (!uBlocks)
        return true;
    unsigned int uCount = 0;
    // The layout is 2 bytes per waypoint, alignment, a u32 count, alignment, 2 bytes per counted
    // item and then 16 bytes per block. The first product needs no room test to keep it from
    // wrapping, because there are at most 65535 waypoints.
    return rxIn.Skip(uNumWaypoints * 2) && rxIn.SkipToAlignment4() && rxIn.Read(uCount) && rxIn.SkipToAlignment4() &&
           rxIn.HasRoomFor(uCount, 2) && rxIn.Skip(uCount * 2) && rxIn.HasRoomFor(uBlocks, 16) && rxIn.Skip(uBlocks * 16);
}

// Each waypoint points at its first connection: the connections lie in waypoint order.
void LinkConnections(Tolva_AI_NavVertex* pxWaypoints, unsigned int uNumWaypoints, Tolva_AI_NavConnection* pxConnections)
{
    // A running sum of the counts gives each start. Waypoints with 2, 0 and 3 connections get the
    // address of connection 0, null and the address of connection 2. Process has checked that the
    // counts add up to no more than the array holds, so each address lies inside it.
    unsigned int uFirst = 0;
    for (unsigned int u = 0; u < uNumWaypoints; ++u)
    {
        pxWaypoints[u].m_pxConnections = pxWaypoints[u].m_ucNumConnections ? &pxConnections[uFirst] : nullptr;
        uFirst += pxWaypoints[u].m_ucNumConnections;
    }
}

// The waypoint tree: version 21 stores it, version 20 an older tree that is
// read and dropped (rxTree stays empty; the navigation system builds it).
bool ReadTree(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream, unsigned int uNumWaypoints, Tolva_StaticBVH& rxTree)
{
    // A graph without waypoints has no tree in the chunk, and Create follows the same rule.
    if (!uNumWaypoints)
        return true;
    if (rxHeader.m_iVersion == 21)
    {
        if (!rxTree.ReadFromChunkStream(rxStream))
            return Refuse(rxHeader, "the waypoint tree is damaged");
        // The item end is one past the highest index, so with 10 waypoints an end of 10 is still
        // right.
        if (rxTree.GetItemEnd() > uNumWaypoints)
            return Refuse(rxHeader, "the waypoint tree names a waypoint beyond the last");
        return true;
    }
    // The old tree has to be read although it is not used, because the optional sections start
    // where it ends.
    Tolva_LBAABB_Tree xOldTree;
    if (!xOldTree.ReadTreeAndNodesFromChunkStream(rxStream))
        return Refuse(rxHeader, "the old waypoint tree is damaged");
    return true;
}

// The sections after the graph, by header flags; the navigation system's
// own records end what can be read when it cannot read them (rbReadAll
// false: the rest of the chunk is passed over).
bool ReadOptionalSections(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream, Tolva_AI_Navigation_System& rxSystem,
                          bool& rbReadAll)
{
    // False until all the sections are passed. The early returns below answer true with it still
    // false: the graph is good and is kept, but where the markup records start is unknown.
    rbReadAll = false;
    // The sections lie in the order of the flags 1, 8, 4, 2, not in the order of the bits. With
    // flags 6 the 8-byte records are passed over first and the 24-byte ones after them.
    if ((rxHeader.m_uFlags & 1u) && !rxSystem.ReadUDWDataFromChunkStream(rxStream))
    {
        Tolva_CommandConsole::Printf("Chunk \"NAV1\": user-defined waypoints not read; the rest of the chunk is passed over");
        return true;
    }
    if ((rxHeader.m_uFlags & 8u) && !rxSystem.ReadWPLDataFromChunkStream(rxStream))
    {
        Tolva_CommandConsole::Printf("Chunk \"NAV1\": waypoint lanes not read; the rest of the chunk is passed over");
        return true;
    }
    // Made only now, because the two reads above move the stream themselves. Damage from here on
    // refuses the whole chunk, unlike a failure of those reads.
    Tolva_RecordReader xSections(rxStream);
    if (((rxHeader.m_uFlags & 4u) && !SkipRecords(xSections, 8)) || ((rxHeader.m_uFlags & 2u) && !SkipRecords(xSections, 24)))
        return Refuse(rxHeader, "cut short in the optional sections");
    rbReadAll = true;
    return true;
}

// The line-of-fire and gamescene waypoint records that close the chunk.
// Chunks written before they were carried end after the sections and bring
// neither. Each record is kept whole or not at all; one the loader cannot
// read ends what can be read (the other is not looked for after a refused
// line-of-fire record: its start is unknown).
struct MarkupRecords
{
    Tolva_AI_LOFData m_xLOF;
    GS2WaypointData m_xGS2;
    // These tell a record that was read and accepted from one that is absent. While a flag is
    // false, TakeMarkupRecords leaves that kind of data in the navigation system untouched.
    bool m_bHasLOF = false;
    bool m_bHasGS2 = false;
};

void ReadMarkupRecords(Tolva_Chunk_Stream& rxStream, unsigned int uNumWaypoints, MarkupRecords& rxOut)
{
    if (Tolva_RecordReader(rxStream).GetRemaining() == 0)
        return;
    if (!rxOut.m_xLOF.ReadFromChunkStream(rxStream))
    {
        Tolva_CommandConsole::Printf("Chunk \"NAV1\": line-of-fire data not read; the rest of the chunk is passed over");
        return;
    }
    // A record for too many waypoints has still been read to its end, so the gamescene record
    // after it can be found. A record for fewer waypoints than the graph has is accepted.
    if (rxOut.m_xLOF.GetNumWaypoints() > uNumWaypoints)
        Tolva_CommandConsole::Printf("Chunk \"NAV1\": line-of-fire data for %u waypoints of %u; not kept", rxOut.m_xLOF.GetNumWaypoints(),
                                     uNumWaypoints);
    else
        rxOut.m_bHasLOF = true;
    if (!rxOut.m_xGS2.ReadFromChunkStream(rxStream))
    {
        Tolva_CommandConsole::Printf("Chunk \"NAV1\": gamescene waypoint data not read; the rest of the chunk is passed over");
        return;
    }
    if (rxOut.m_xGS2.GetNumWaypoints() > uNumWaypoints)
        Tolva_CommandConsole::Printf("Chunk \"NAV1\": gamescene waypoint data for %u waypoints of %u; not kept",
                                     rxOut.m_xGS2.GetNumWaypoints(), uNumWaypoints);
    else
        rxOut.m_bHasGS2 = true;
}

// The records take effect with the graph. Line-of-fire data that covers no
// waypoint means the level has none: callers test the data for null.
void TakeMarkupRecords(MarkupRecords& rxRecords)
{
    // Three cases: data for some waypoints is moved into the navigation system, a record for none
    // drops what is there, and no accepted record changes nothing. Gamescene data is handed over
    // even when it covers no waypoint.
    if (rxRecords.m_bHasLOF && rxRecords.m_xLOF.GetNumWaypoints() != 0)
        Tolva_AI_Navigation_System::TakeLOFData(std::move(rxRecords.m_xLOF));
    else if (rxRecords.m_bHasLOF)
        Tolva_AI_Navigation_System::DropLOFData();
    if (rxRecords.m_bHasGS2)
        Tolva_AI_Navigation_System::TakeGS2WaypointData(std::move(rxRecords.m_xGS2));
}
} // namespace
} // namespace Tolva_Chunk_Navigation_Local

void Tolva_Chunk_Navigation::RegisterHandlers() { Tolva_ChunkLoading_System::RegisterStreamHandler(kuID, &Process); }

bool Tolva_Chunk_Navigation::Process(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream)
{
    using namespace Tolva_Chunk_Navigation_Local;
    Tolva_AI_Navigation_System* pxSystem = Tolva_AI_Navigation_System::GetThis();
    // These tests come before anything is read from the stream. A second chunk is refused while
    // the system holds waypoints.
    if (rxHeader.m_iVersion != 20 && rxHeader.m_iVersion != 21)
        return Refuse(rxHeader, "unknown version");
    if (!pxSystem)
        return Refuse(rxHeader, "no navigation system");
    if (Tolva_AI_Navigation_System::GetNumWaypoints())
        return Refuse(rxHeader, "waypoints are already loaded");
    int const iNumWaypoints = static_cast<int>(rxHeader.m_auExtraWords[0]);
    unsigned int const uOldBlock = rxHeader.m_auExtraWords[1];
    Tolva_RecordReader xIn(rxStream);
    // The limit of 65535 follows from the 16-bit connection targets and the 16-bit count given to
    // TakeWaypoints. A stored 0xFFFFFFFF becomes -1 and is refused as negative. The room test
    // keeps a damaged count from causing a large allocation.
    if (iNumWaypoints < 0 || iNumWaypoints > 0xFFFF || !xIn.HasRoomFor(static_cast<unsigned int>(iNumWaypoints), kuStoredWaypointBytes))
        return Refuse(rxHeader, "the waypoint count cannot be right");
    unsigned int const uNumWaypoints = static_cast<unsigned int>(iNumWaypoints);

    std::unique_ptr<Tolva_AI_NavVertex[]> pxWaypoints(new (std::nothrow) Tolva_AI_NavVertex[uNumWaypoints ? uNumWaypoints : 1]);
    if (!pxWaypoints)
        return Refuse(rxHeader, "no memory for the waypoints");
    unsigned int const uConnectionsNamed = ReadWaypoints(xIn, pxWaypoints.get(), uNumWaypoints);
    unsigned int uNumConnections = 0;
    if (!xIn.Read(uNumConnections))
        return Refuse(rxHeader, "cut short in the waypoints");
    if (uNumConnections > kuMaxConnections || !xIn.HasRoomFor(uNumConnections, kuStoredConnectionBytes))
        return Refuse(rxHeader, "the connection count cannot be right");
    // LinkConnections depends on this. Fewer named than stored is allowed; the surplus connections
    // are loaded but no waypoint points at them.
    if (uConnectionsNamed > uNumConnections)
        return Refuse(rxHeader, "the waypoints name more connections than there are");
    std::unique_ptr<Tolva_AI_NavConnection[]> pxConnections(
        new (std::nothrow) Tolva_AI_NavConnection[uNumConnections ? uNumConnections : 1]);
    if (!pxConnections)
        return Refuse(rxHeader, "no memory for the connections");
    if (!ReadConnections(xIn, pxConnections.get(), uNumConnections, uNumWaypoints))
        return Refuse(rxHeader, "a connection names a waypoint beyond the last");
    if (!xIn.IsOk())
        return Refuse(rxHeader, "cut short in the connections");
    // The trailing parentheses set the weights to zero; the chunk stores none.
    std::unique_ptr<unsigned char[]> pucWeights(new (std::nothrow) unsigned char[uNumWaypoints ? uNumWaypoints : 1]());
    if (!pucWeights)
        return Refuse(rxHeader, "no memory for the weights");
    if (!SkipOldBlock(xIn, uNumWaypoints, uOldBlock))
        return Refuse(rxHeader, "cut short in the older waypoint block");
    // The links are addresses inside the connection array. They stay right after the hand-over,
    // since release gives up ownership without moving the array.
    LinkConnections(pxWaypoints.get(), uNumWaypoints, pxConnections.get());

    Tolva_StaticBVH xTree;
    bool bSectionsRead = false;
    // The tree must be read first, as the sections follow it in the stream. Both functions have
    // printed their own reason when they answer false.
    if (!ReadTree(rxHeader, rxStream, uNumWaypoints, xTree) || !ReadOptionalSections(rxHeader, rxStream, *pxSystem, bSectionsRead))
        return false;
    MarkupRecords xMarkup;
    if (bSectionsRead)
        ReadMarkupRecords(rxStream, uNumWaypoints, xMarkup);

    // Up to this point any return frees the arrays; from here the navigation system has them. For
    // version 20 the tree passed along is empty.
    Tolva_AI_Navigation_System::TakeWaypoints(pxWaypoints.release(), static_cast<uint16_t>(uNumWaypoints), pxConnections.release(),
                                              uNumConnections, pucWeights.release(), xTree);
    TakeMarkupRecords(xMarkup);
    // The tree is built from the waypoints the system now holds, so this has to follow
    // TakeWaypoints.
    if (rxHeader.m_iVersion == 20)
        pxSystem->CreateWaypointTree();
    return true;
}

void Tolva_Chunk_Navigation::Create(Tolva_Chunk_Stream& rxStream, Tolva_AI_NavVertex const* pxWaypoints, float const* pfRadii,
                                    unsigned int uNumWaypoints, Tolva_AI_NavConnection const* pxConnections, float const* pfCosts,
                                    unsigned int uNumConnections, Tolva_AI_LOFData const* pxLOF, GS2WaypointData const* pxGS2)
{
    // Radii and costs come in separate arrays because the structures keep them only as 16-bit
    // hundredths, while the chunk stores floats. The flags are 0, so no optional sections are
    // written.
    rxStream.WriteChunk_Start(static_cast<int>(kuID), 20, 0);
    // Process gets these two words as the header's extra words: the waypoint count and the number
    // of older blocks, here none.
    rxStream << static_cast<int>(uNumWaypoints) << 0u;
    for (unsigned int u = 0; u < uNumWaypoints; ++u)
    {
        Tolva_AI_NavVertex const& rxWaypoint = pxWaypoints[u];
        rxStream << rxWaypoint.m_afPosition[0] << rxWaypoint.m_afPosition[1] << rxWaypoint.m_afPosition[2] << pfRadii[u]
                 << rxWaypoint.m_ucNumConnections << rxWaypoint.m_usWord << rxWaypoint.m_usFlags << rxWaypoint.m_ucByte;
    }
    rxStream << uNumConnections;
    for (unsigned int u = 0; u < uNumConnections; ++u)
        rxStream << pxConnections[u].m_usTarget << pxConnections[u].m_usFlags << pfCosts[u];
    // An empty tree is enough, since the reader drops the tree of version 20, but it must be
    // present whenever there are waypoints.
    if (uNumWaypoints)
        Tolva_LBAABB_Tree().WriteTreeAndNodesToChunkStream(rxStream, Tolva_Vector_3());
    // If either record is given, both are written, with a default one for the missing: the reader
    // expects line-of-fire data first and could not recognise a gamescene record alone. With
    // neither, the chunk ends here and the reader finds nothing remaining.
    if (pxLOF || pxGS2)
    {
        (pxLOF ? *pxLOF : Tolva_AI_LOFData()).WriteToChunkStream(rxStream);
        (pxGS2 ? *pxGS2 : GS2WaypointData()).WriteToChunkStream(rxStream);
    }
    rxStream.WriteChunk_End();
}

TOLVA_CATALOGUE_CHUNK_HANDLERS(Tolva_Chunk_Navigation::RegisterHandlers);
