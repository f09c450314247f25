// The game's location markup records: room markups, portals, sound maskers,
// view points (both halves), look-at and shoot-at markers, each bare and
// framed in a chunk. What reads writes back as a record that reads again;
// the queries run over what was read. Seeds: the writers' records and
// older versions built field by field.
#include "Project/Tamber4/Game/Independent/Camera/ZT_ClientEntity_ViewPoint.h"
#include "Project/Tamber4/Game/Independent/Entity/Locations/ZT_ServerEntity_SoundMasker.h"
#include "Project/Tamber4/Game/Independent/Entity/Locations/ZT_ServerEntity_ViewPoint.h"
#include "Project/Tamber4/Game/Independent/Entity/Locations/ZT_ServerNode_RoomMarkup.h"
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"

#include <memory>

namespace Fuzz_location_markup_records_Local
{
// Writes the entity out and reads those bytes into a second object. Only the success of that read
// is returned; no fields are compared. The input stream is given GetPosition() bytes, what was
// written, not the 1024 passed to xOut.
template <class T>
bool ReadsBack(T const& rxEntity)
{
    Tolva_Chunk_Memory_Stream xOut(1024u);
    rxEntity.WriteToChunkStream(xOut);
    T xAgain(T::kusClassID, 931u);
    Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), xOut.GetPosition());
    return xAgain.ReadFromChunkStream(xIn);
}

// Only the room comes from the stream, and its result alone is returned. The tree rebuild and the
// position query also run after a failed read, so they must cope with a half-filled room.
bool ReadRoomAndPortal(Tolva_Chunk_Stream& rxStream)
{
    ZT_ServerNode_RoomMarkup xRoom(ZT_ServerNode_RoomMarkup::kusClassID, 920u);
    bool const bRead = xRoom.ReadFromChunkStream(rxStream);
    ZT_ServerNode_RoomMarkup::RebuildRoomTree();
    ZT_ServerNode_RoomMarkup::GetRoomThatContainsPosition(xRoom.GetPosition());
    // A refused record is a normal outcome. Only one that was accepted and then fails to read back
    // traps, which the fuzzer reports as a crash.
    if (bRead && !ReadsBack(xRoom))
        __builtin_trap();
    ZT_ServerNode_PortalNode xPortal(ZT_ServerNode_PortalNode::kusClassID, 921u);
    // 920 is the guid of xRoom, still alive here, so the portal's parent is the room just filled
    // from the input.
    xPortal.SetParentRoomGuid(920u);
    xPortal.AutoComputePortalSize();
    // Rebuilds a second time, now with the portal present and linked to its room.
    ZT_ServerNode_RoomMarkup::RebuildRoomTree();
    return bRead;
}

bool ReadPortal(Tolva_Chunk_Stream& rxStream)
{
    ZT_ServerNode_PortalNode xPortal(ZT_ServerNode_PortalNode::kusClassID, 922u);
    bool const bRead = xPortal.ReadFromChunkStream(rxStream);
    if (bRead && !ReadsBack(xPortal))
        __builtin_trap();
    return bRead;
}

bool ReadMasker(Tolva_Chunk_Stream& rxStream)
{
    ZT_ServerEntity_SoundMasker xMasker(ZT_ServerEntity_SoundMasker::kusClassID, 923u);
    bool const bRead = xMasker.ReadFromChunkStream(rxStream);
    xMasker.Update();
    // The answers are dropped; these calls only have to survive a position chosen by the input,
    // even after a failed read.
    for (unsigned int const uType : {1u, 4u, 0x1000Du, 0x10020u, 0xFFFFFFFFu})
        ZT_ServerEntity_SoundMasker::ShouldMaskSoundType(xMasker.GetPosition(), uType);
    ZT_ServerEntity_SoundMasker::GetVolumeThatContainsPosition(xMasker.GetPosition(), 923u);
    if (bRead && !ReadsBack(xMasker))
        __builtin_trap();
    return bRead;
}

bool ReadViewPoint(Tolva_Chunk_Stream& rxStream)
{
    ZT_ServerEntity_ViewPoint xViewPoint(ZT_ServerEntity_ViewPoint::kusClassID, 924u);
    bool const bRead = xViewPoint.ReadFromChunkStream(rxStream);
    if (bRead && !ReadsBack(xViewPoint))
        __builtin_trap();
    return bRead;
}

// The factory makes the object itself, so success is a non-null pointer, which the unique_ptr
// frees on return. This reader has no write-back check.
bool ReadClientViewPoint(Tolva_Chunk_Stream& rxStream)
{
    std::unique_ptr<ZT_ClientEntity_ViewPoint> pxViewPoint(ZT_ClientEntity_ViewPoint::CreateFromChunkStream(925u, rxStream));
    return pxViewPoint != nullptr;
}

bool ReadLookAt(Tolva_Chunk_Stream& rxStream)
{
    ZT_ServerEntity_LookAt xMarker(ZT_ServerEntity_LookAt::kusClassID, 926u);
    bool const bRead = xMarker.ReadFromChunkStream(rxStream);
    if (bRead && !ReadsBack(xMarker))
        __builtin_trap();
    return bRead;
}

bool ReadShootAt(Tolva_Chunk_Stream& rxStream)
{
    ZT_ServerEntity_ShootAt xMarker(ZT_ServerEntity_ShootAt::kusClassID, 927u);
    bool const bRead = xMarker.ReadFromChunkStream(rxStream);
    // Looks up the marker's own guid while it is alive, whether or not the read succeeded.
    ZT_ServerEntity_ShootAt::GetAimGuid(927u);
    if (bRead && !ReadsBack(xMarker))
        __builtin_trap();
    return bRead;
}
} // namespace Fuzz_location_markup_records_Local

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    using namespace Fuzz_location_markup_records_Local;
    Tolva_FuzzSupport::Start();
    if (uSize > 0x10000)
        return 0;
    // No byte selects a reader: each input goes through all seven. Their entities are locals, gone
    // before the next reader starts.
    for (bool (*pfnRead)(Tolva_Chunk_Stream&) :
         {&ReadRoomAndPortal, &ReadPortal, &ReadMasker, &ReadViewPoint, &ReadClientViewPoint, &ReadLookAt, &ReadShootAt})
        Tolva_FuzzSupport::ReadRecordBareAndFramed(pData, uSize, pfnRead);
    // This state is static and outlives the maskers, so it is cleared to keep one input from
    // affecting the next.
    ZT_ServerEntity_SoundMasker::ClearTransientMasks();
    return 0;
}
