// Container event records: an event whose condition and action are the
// container classes, bare and framed in a chunk. An event that reads is
// written again, bound to the client half (an empty container tree) and to
// the server half (no server container installed), and fired on each.
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Events/Tolva_Event.h"
#include "Tolva/Independent/Core/Events/Tolva_EventContextCollection.h"
#include "Tolva/Independent/Core/Events/Tolva_Event_System.h"
#include "Tolva/Independent/Entity/Container/Tolva_ContainerEventContexts.h"
#include "Tolva/Independent/Entity/Container/Tolva_ContainerEvents.h"

namespace Tolva_Fuzz_ContainerEventRecords
{
void Fire(Tolva_Event const& rxEvent, Tolva_EventContextCollection const& rxContexts)
{
    if (!rxEvent.CanCreateCache(rxContexts))
        return;
    Tolva_Event::Cache const xCache(rxEvent, rxContexts);
    xCache.Handle(rxContexts);
    xCache.Handle(rxContexts);
    Tolva_Event::Cache const xCopy(xCache);
    xCopy.Handle(rxContexts);
}

bool Read(Tolva_Chunk_Stream& rxStream)
{
    Tolva_Event xEvent;
    bool const bRead = xEvent.ReadFromChunkStream(rxStream);
    Tolva_Chunk_Memory_Stream xOut(128u);
    xEvent.WriteToChunkStream(xOut);

    Tolva_EventContextCollection xClient;
    xClient.SetFlags(Tolva_EventContextCollection::kucFlagClientHalf);
    xClient.Add(new Tolva_EventContext_ContainerInstance_UniqueID(0x0102u));
    xClient.Add(new Tolva_EventContext_Container_MeshAnimFinished(0x4E114120u));
    Fire(xEvent, xClient);

    Tolva_EventContextCollection xServer;
    xServer.SetFlags(Tolva_EventContextCollection::kucFlagServerHalf);
    xServer.Add(new Tolva_EventContext_ContainerInstance_UniqueID(0u));
    Fire(xEvent, xServer);
    Tolva_Event_System::Reset();
    return bRead;
}
} // namespace Tolva_Fuzz_ContainerEventRecords

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    Tolva_FuzzSupport::Start();
    Tolva_ContainerEvents::EnsureRegistered();
    Tolva_FuzzSupport::ReadRecordBareAndFramed(pData, uSize, &Tolva_Fuzz_ContainerEventRecords::Read);
    return 0;
}
