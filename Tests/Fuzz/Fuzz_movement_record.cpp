// The movement behaviour's save record (Kovo_Behaviour_Movement::
// ReadFromChunkStream, versions 0 to 6), read into the framework's movement
// (a GS2 and a standard traverser): a record that reads is written back,
// read into a second behaviour and must write the same bytes again.
// Seeds: a version 5 record with all three paths and a current point, a
// version 2 record (refined path without its count), a version 0 record, a
// newer version, a path count past the bytes left, and version 6 records
// with no current traverser, with the standard one and its state, and with
// a traverser past the list, unknown flags, one that keeps no state and a
// state not finite.
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Project/Kovo/Behaviour/BehaviourTypes/Movement/Kovo_LinkTraversers.h"
#include "Project/Kovo/Core/Kovo_Brain.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"

#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    Tolva_FuzzSupport::Start();
    if (uSize > 65536)
        return 0;
    Kovo_Brain xBrain;
    Kovo_Behaviour_Movement_Framework xMove(xBrain);
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(pData), static_cast<unsigned int>(uSize));
    if (!xMove.ReadFromChunkStream(xIn))
        return 0;
    Tolva_Chunk_Memory_Stream xOut(256u);
    xMove.WriteToChunkStream(xOut);
    Kovo_Behaviour_Movement_Framework xAgain(xBrain);
    Tolva_Chunk_Memory_Stream xAgainIn(xOut.GetBuffer(), xOut.GetPosition());
    if (!xAgain.ReadFromChunkStream(xAgainIn) || xAgainIn.GetPosition() != xOut.GetPosition())
        std::abort();
    Tolva_Chunk_Memory_Stream xOut2(256u);
    xAgain.WriteToChunkStream(xOut2);
    // The first load drops transient movement flags; from then on the
    // record is stable.
    Kovo_Behaviour_Movement_Framework xThird(xBrain);
    Tolva_Chunk_Memory_Stream xThirdIn(xOut2.GetBuffer(), xOut2.GetPosition());
    if (!xThird.ReadFromChunkStream(xThirdIn))
        std::abort();
    Tolva_Chunk_Memory_Stream xOut3(256u);
    xThird.WriteToChunkStream(xOut3);
    if (xOut3.GetPosition() != xOut2.GetPosition() ||
        std::memcmp(xOut2.GetBuffer(), xOut3.GetBuffer(), xOut2.GetPosition()) != 0)
        std::abort();
    return 0;
}
