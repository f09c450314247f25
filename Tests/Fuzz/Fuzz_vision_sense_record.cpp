// The game's vision sense record (ZT_Sense_Vision): any bytes are read; a
// record that reads is written back and reads again to its last byte, and
// every knowledge record goes back to the pool with the sense. Seeds: a
// version 1 record with two targets, one named twice; version 0; version
// 2; a negative count; a count past the bytes left; a knowledge record cut
// short.
#include "Project/Kovo/Core/Kovo_Brain.h"
#include "Project/Kovo/Knowledge/Kovo_Knowledge_System.h"
#include "Project/Tamber4/Kovo/Knowledge/SenseTypes/ZT_Sense_Vision.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_System.h"
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    typedef Kovo_Knowledge_System<ZT_Knowledge> Pool;
    Tolva_FuzzSupport::Start();
    if (uSize > 16384)
        return 0;
    Pool::CreateStorage();
    unsigned int const uInUse = Pool::GetNumKnowledgeInUse();
    {
        Kovo_Brain xBrain;
        ZT_Knowledge_System_Actor xKnowledge(xBrain);
        ZT_Sense_Vision xSense(xKnowledge);
        Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(pData), static_cast<unsigned int>(uSize));
        if (xSense.ReadFromChunkStream(xIn))
        {
            Tolva_Chunk_Memory_Stream xOut(256u);
            xSense.WriteToChunkStream(xOut);
            ZT_Sense_Vision xCopy(xKnowledge);
            Tolva_Chunk_Memory_Stream xAgain(xOut.GetBuffer(), xOut.GetPosition());
            if (!xCopy.ReadFromChunkStream(xAgain) || xAgain.GetPosition() != xOut.GetPosition() ||
                xCopy.GetNumKnowledge() != xSense.GetNumKnowledge())
                std::abort();
        }
    }
    if (Pool::GetNumKnowledgeInUse() != uInUse)
        std::abort();
    return 0;
}
