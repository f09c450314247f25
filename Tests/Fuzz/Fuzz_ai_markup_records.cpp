// The AI markup records and messages: line-of-fire data, gamescene waypoint
// data, location-node, oriented-node, cover-point, guard-zone, spawn-point,
// spawn-controller, gamescene node, attractor, spline and attractor-controller records, each bare and framed in a chunk; the bytes as the attractor
// messages (203, 204, 221) over a few loaded attractors and as the spawn
// (121), forwarding (129) and spawn-limit (135, 136) messages to a spawn point and a spawn
// controller. Seeds: records as
// the writers write them and older versions built field by field.
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tolva/Independent/AI/Nodes/Tolva_ServerEntity_Node.h"
#include "Tolva/Independent/AI/Nodes/Tolva_ServerNode_Coverpoint.h"
#include "Tolva/Independent/AI/Nodes/Tolva_ServerNode_GuardZone.h"
#include "Tolva/Independent/AI/Nodes/Tolva_ServerNode_GS2Node.h"
#include "Tolva/Independent/AI/Nodes/Tolva_ServerNode_SpawnController.h"
#include "Tolva/Independent/AI/Nodes/Tolva_ServerNode_SpawnPoint.h"
#include "Tolva/Independent/AI/Nodes/Tolva_ServerNode_Spline.h"
#include "Tolva/Independent/AI/Tolva_AI_LOFData.h"
#include "Tolva/Independent/AI/Tolva_Attractor_Compiled.h"
#include "Tolva/Independent/AI/Tolva_Attractor_EntityRelative.h"
#include "Tolva/Independent/AI/Tolva_Attractor_System.h"
#include "Tolva/Independent/AI/Tolva_GS2WaypointData.h"
#include "Tolva/Independent/AI/Tolva_ServerEntity_AttractorController.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

namespace Fuzz_ai_markup_records_Local
{
// The queries run whether or not the record was accepted, so a refused or half-read record must
// still leave an object that can be asked. Most readers here follow that pattern; only the return
// value tells the two cases apart.
bool ReadLOF(Tolva_Chunk_Stream& rxStream)
{
    Tolva_AI_LOFData xData;
    bool const bRead = xData.ReadFromChunkStream(rxStream);
    for (unsigned int s = 0; s < 9; ++s)
        xData.GetMaxLOFValue(0, s);
    xData.GetMinLOFValue(0, Tolva_Vector_3(1.0f, 0.0f, -1.0f));
    xData.HasCoverFrom(0, 1);
    return bRead;
}

bool ReadGS2(Tolva_Chunk_Stream& rxStream)
{
    GS2WaypointData xData;
    bool const bRead = xData.ReadFromChunkStream(rxStream);
    unsigned int const* puGuids = nullptr;
    unsigned int uCount = 0;
    // The cap of 64 bounds the work when a record holds many waypoints. The guid call must return
    // true only with a count of at least one, because a count of 0 would make uCount - 1 wrap to
    // 0xFFFFFFFF.
    for (unsigned int u = 0; u < xData.GetNumWaypoints() && u < 64; ++u)
        if (xData.GetGS2NodeGuidsFromWPIndex(u, puGuids, uCount))
            (void)puGuids[uCount - 1];
    return bRead;
}

bool ReadNode(Tolva_Chunk_Stream& rxStream)
{
    Tolva_ServerEntity_Node xNode(Tolva_ServerEntity_Node::kusClassID, 810u);
    bool const bRead = xNode.ReadFromChunkStream(rxStream);
    // The loop deliberately includes the index equal to the link count: with 3 links it asks for 0
    // to 3, and with none it still asks for 0. GetLinkGuid therefore has to cope with an index
    // past the end.
    for (unsigned int u = 0; u <= xNode.GetNumLinks(); ++u)
        xNode.GetLinkGuid(u);
    return bRead;
}

// The message borrows the input bytes without copying them, so it must not outlive them. The
// const_cast only satisfies the field's type: libFuzzer requires its input to stay unmodified, so
// a handler must not write through pData.
Tolva_Message Wrap(unsigned short usMsgID, uint8_t const* pData, size_t uSize)
{
    Tolva_Message xMessage;
    xMessage.usMsgID = usMsgID;
    xMessage.pData = const_cast<uint8_t*>(pData);
    xMessage.uDataSize = static_cast<unsigned int>(uSize);
    return xMessage;
}

// Every handler sees the whole input as its payload, with no selector byte. The objects are kept
// across messages, so a later one meets whatever state the earlier ones left.
void Deliver(uint8_t const* pData, size_t uSize)
{
    auto* pxCompiled = new Tolva_Attractor_Compiled[2];
    auto* pxRelative = new Tolva_Attractor_EntityRelative[1];
    // Both arrays come from new[] and are handed over here; Deliver does not delete them itself.
    // The counts passed must match the allocations, 2 and 1.
    Tolva_Attractor_System::SetAttractors(nullptr, 0, pxCompiled, 2, pxRelative, 1);
    for (unsigned short const usMsgID : {Tolva_Attractor_System::kusMsgState, Tolva_Attractor_System::kusMsgEnabled,
                                         Tolva_Attractor_System::kusMsgAllStates})
    {
        Tolva_Message const xMessage = Wrap(usMsgID, pData, uSize);
        Tolva_Attractor_System::HandleMessage(&xMessage);
    }
    // The attractor system is static and the fuzzing process runs many inputs, so it is reset here
    // to keep one input's attractors out of the next.
    Tolva_Attractor_System::Reset();

    Tolva_ServerNode_SpawnPoint xPoint(Tolva_ServerNode_SpawnPoint::kusClassID, 812u);
    Tolva_ServerNode_SpawnController xController(Tolva_ServerNode_SpawnController::kusClassID, 813u);
    xPoint.SetEntityActive(true);
    // 812 is the guid xPoint was built with; change both together, or the controller's list no
    // longer names this point.
    xController.SetSpawnPoints({812u});
    for (unsigned short const usMsgID : {Tolva_SpawnMessages::kusMsgSpawn, Tolva_SpawnMessages::kusMsgForward, Tolva_SpawnMessages::kusMsgInPlayLimit,
                                         Tolva_SpawnMessages::kusMsgSpawnLimit})
    {
        Tolva_Message const xMessage = Wrap(usMsgID, pData, uSize);
        xPoint.HandleMessage(&xMessage);
        xController.HandleMessage(&xMessage);
    }
}

bool ReadCoverpoint(Tolva_Chunk_Stream& rxStream)
{
    Tolva_ServerNode_Coverpoint xCover(Tolva_ServerNode_Coverpoint::kusClassID, 817u);
    bool const bRead = xCover.ReadFromChunkStream(rxStream);
    // The index runs one past the last emerge point, so both getters must accept kuMaxEmergePoints
    // itself, also after a refused read.
    for (unsigned int u = 0; u <= Tolva_ServerNode_Coverpoint::kuMaxEmergePoints; ++u)
        (void)(xCover.GetEmergePointPosition(u).x + xCover.GetEmergePointOrientation(u).y);
    xCover.ProvidesCoverFromAndCanSeePosition(Tolva_Vector_3(1.0f, 0.0f, 1.0f));
    // The emerge test over every emerge point and a spread of directions.
    Tolva_Vector_3 const axDirections[] = {Tolva_Vector_3(1, 0, 0), Tolva_Vector_3(-1, 0, -0.0f), Tolva_Vector_3(0, -1, 0),
                                          Tolva_Vector_3(0, 1, 0), Tolva_Vector_3(0.3f, -0.2f, -0.9f), Tolva_Vector_3()};
    unsigned char ucA = 0, ucB = 0;
    for (unsigned int u = 0; u <= Tolva_ServerNode_Coverpoint::kuMaxEmergePoints; ++u)
        for (Tolva_Vector_3 const& rxDirection : axDirections)
            xCover.EmergePointTestFunction(u, rxDirection, ucA, ucB);
    // What was read writes back as a record that reads again.
    if (bRead)
    {
        Tolva_Chunk_Memory_Stream xOut(1024u);
        xCover.WriteToChunkStream(xOut);
        Tolva_ServerNode_Coverpoint xAgain(Tolva_ServerNode_Coverpoint::kusClassID, 819u);
        Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), xOut.GetPosition());
        // This is looser than a byte comparison: the rewritten record must be accepted and give
        // the same slice count, while other fields are not compared.
        if (!xAgain.ReadFromChunkStream(xIn) || xAgain.GetCoverDataNumSlices() != xCover.GetCoverDataNumSlices())
            __builtin_trap();
    }
    return bRead;
}

bool ReadGuardZone(Tolva_Chunk_Stream& rxStream)
{
    Tolva_ServerNode_GuardZone xZone(Tolva_ServerNode_GuardZone::kusClassID, 818u);
    bool const bRead = xZone.ReadFromChunkStream(rxStream);
    // Asked even after a refused read, so the zone must answer when it holds no guard points.
    xZone.GetRandomUnoccupiedGuardPoint();
    return bRead;
}

// For types that need only their reader exercised: nothing is queried or written back. T must
// provide kusClassID, a constructor taking class and guid, and ReadFromChunkStream.
template <class T>
bool ReadSpawner(Tolva_Chunk_Stream& rxStream)
{
    T xEntity(T::kusClassID, 814u);
    return xEntity.ReadFromChunkStream(rxStream);
}
} // namespace Fuzz_ai_markup_records_Local

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    using namespace Fuzz_ai_markup_records_Local;
    Tolva_FuzzSupport::Start();
    // An input of exactly 65536 bytes still runs, and so does an empty one. The limit also keeps
    // the narrowing of the size in Wrap lossless.
    if (uSize > 0x10000)
        return 0;
    // All twelve readers get the same bytes, so one input may be valid for one and refused by the
    // rest. The shared signature lets plain functions and template instances sit in one list; a
    // new record type is added here.
    for (bool (*pfnRead)(Tolva_Chunk_Stream&) : {&ReadLOF, &ReadGS2, &ReadNode, &ReadCoverpoint, &ReadGuardZone, &ReadSpawner<Tolva_ServerNode_OrientedNode>, &ReadSpawner<Tolva_ServerNode_SpawnPoint>,
          &ReadSpawner<Tolva_ServerNode_SpawnController>, &ReadSpawner<Tolva_ServerNode_GS2Node>,
          &ReadSpawner<Tolva_ServerNode_GS2Attractor>, &ReadSpawner<Tolva_ServerNode_GS2Spline>,
          &ReadSpawner<Tolva_ServerEntity_AttractorController>})
        Tolva_FuzzSupport::ReadRecordBareAndFramed(pData, uSize, pfnRead);
    Deliver(pData, uSize);
    // A refused record is a normal outcome, so the readers' results do not affect the return
    // value; failures show as a trap or crash.
    return 0;
}
