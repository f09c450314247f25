// The knowledge record (ZT_Knowledge) and the actor knowledge system's
// record (old saves may hold a knowledge record inside it). The first byte
// picks the reader. A knowledge record that reads is written back and must
// read again to its last byte. Seeds: a version 9 record, versions 0 and 5,
// a newer version, a cut record; actor records of versions 2 (whole, a
// place not a number, cut short), 1 and 0 (with a knowledge record, with a
// hearing record, cut short).
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Project/Kovo/Core/Kovo_Brain.h"
#include "Project/Kovo/Knowledge/Kovo_Knowledge_System.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    Tolva_FuzzSupport::Start();
    if (uSize < 1 || uSize > 4096)
        return 0;
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(pData + 1), static_cast<unsigned int>(uSize - 1));
    if (pData[0] & 1)
    {
        Kovo_Knowledge_System<ZT_Knowledge>::CreateStorage();
        Kovo_Brain xBrain;
        ZT_Knowledge_System_Actor xKnowledge(xBrain);
        xKnowledge.ReadFromChunkStream(xIn);
        if (Kovo_Knowledge_System<ZT_Knowledge>::GetNumKnowledgeInUse() != 0)
            std::abort();
        return 0;
    }
    ZT_Knowledge xRecord;
    if (!xRecord.ReadFromChunkStream(xIn))
        return 0;
    Tolva_Chunk_Memory_Stream xOut(128u);
    xRecord.WriteToChunkStream(xOut);
    Tolva_Chunk_Memory_Stream xAgain(xOut.GetBuffer(), xOut.GetPosition());
    ZT_Knowledge xBack;
    if (!xBack.ReadFromChunkStream(xAgain) || xAgain.GetPosition() != xOut.GetPosition() ||
        xBack.m_uTargetGuid != xRecord.m_uTargetGuid)
        std::abort();
    return 0;
}
