// The movement behaviour's save record (Kovo_Behaviour_Movement::
// ReadFromChunkStream, versions 0 to 5): a record that reads is written back,
// read into a second behaviour and must write the same bytes again.
// Seeds: a version 5 record with all three paths and a current point, a
// version 2 record (refined path without its count), a version 0 record, a
// newer version and a path count past the bytes left.
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Project/Kovo/Behaviour/BehaviourTypes/Movement/Kovo_Behaviour_Movement.h"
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
    Kovo_Behaviour_Movement xMove(xBrain);
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(pData), static_cast<unsigned int>(uSize));
    if (!xMove.ReadFromChunkStream(xIn))
        return 0;
    Tolva_Chunk_Memory_Stream xOut(256u);
    xMove.WriteToChunkStream(xOut);
    Kovo_Behaviour_Movement xAgain(xBrain);
    Tolva_Chunk_Memory_Stream xAgainIn(xOut.GetBuffer(), xOut.GetPosition());
    if (!xAgain.ReadFromChunkStream(xAgainIn) || xAgainIn.GetPosition() != xOut.GetPosition())
        std::abort();
    Tolva_Chunk_Memory_Stream xOut2(256u);
    xAgain.WriteToChunkStream(xOut2);
    // The first load drops transient movement flags; from then on the
    // record is stable.
    Kovo_Behaviour_Movement xThird(xBrain);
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
