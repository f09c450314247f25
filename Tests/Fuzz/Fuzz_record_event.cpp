// Event records (Tolva_Event with the engine's logical conditions and
// sub-action collections), bare and framed in a chunk. An event that reads
// is written again, bound to an empty context collection, fired, and its
// delayed actions run and dropped.
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Events/Tolva_Event.h"
#include "Tolva/Independent/Core/Events/Tolva_EventContextCollection.h"
#include "Tolva/Independent/Core/Events/Tolva_Event_System.h"

namespace Tolva_Fuzz_RecordEvent
{
bool Read(Tolva_Chunk_Stream& rxStream)
{
    Tolva_Event xEvent;
    bool const bRead = xEvent.ReadFromChunkStream(rxStream);
    Tolva_Chunk_Memory_Stream xOut(128u);
    xEvent.WriteToChunkStream(xOut);
    Tolva_EventContextCollection const xContexts;
    if (xEvent.CanCreateCache(xContexts))
    {
        Tolva_Event::Cache const xCache(xEvent, xContexts);
        xCache.Handle(xContexts);
        Tolva_Event_System::Update();
    }
    Tolva_Event_System::Reset();
    return bRead;
}
} // namespace Tolva_Fuzz_RecordEvent

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    Tolva_FuzzSupport::Start();
    Tolva_FuzzSupport::ReadRecordBareAndFramed(pData, uSize, &Tolva_Fuzz_RecordEvent::Read);
    return 0;
}
