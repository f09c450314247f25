// Input-state record of a checkpoint: read into a handler; a record read
// whole is written again and must read back to the same bytes.
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_InputHandler.h"
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"

#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    Tolva_FuzzSupport::Start();
    if (uSize > 65536)
        return 0;
    ZT_Actor_InputHandler xHandler(1);
    Tolva_Chunk_Memory_Stream xIn(pData, static_cast<unsigned int>(uSize));
    if (!xHandler.ReadRecord(xIn))
        return 0;
    Tolva_Chunk_Memory_Stream xFirst(1024u);
    xHandler.WriteRecord(xFirst);
    ZT_Actor_InputHandler xAgain(2);
    Tolva_Chunk_Memory_Stream xBack(xFirst.GetBuffer(), xFirst.GetPosition());
    if (!xAgain.ReadRecord(xBack))
        std::abort();
    Tolva_Chunk_Memory_Stream xSecond(1024u);
    xAgain.WriteRecord(xSecond);
    if (xFirst.GetPosition() != xSecond.GetPosition() || std::memcmp(xFirst.GetBuffer(), xSecond.GetBuffer(), xFirst.GetPosition()) != 0)
        std::abort();
    return 0;
}
