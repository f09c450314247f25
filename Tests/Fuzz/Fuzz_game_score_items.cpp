// The game's choose-node score item records: the first u32 names the item
// type (0, 8, 100002 to 100004, 100007 to 100012; other types make nothing),
// the rest is its record. A record that reads is written back, read into a
// second item and must write the same bytes again.
// Seeds: each item as it writes itself and each cut short by a byte.
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Project/Tamber4/Kovo/ChooseNode/ZT_ChooseNode_ScoreItems.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"

#include <cstdlib>
#include <cstring>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    Tolva_FuzzSupport::Start();
    if (uSize < 4 || uSize > 65536)
        return 0;
    uint32_t const uType = Tolva_FuzzSupport::Word(pData);
    std::unique_ptr<Kovo_ChooseNode_ScoreItem> xFirst(ZT_ChooseNode_CreateScoreItem(uType));
    std::unique_ptr<Kovo_ChooseNode_ScoreItem> xSecond(ZT_ChooseNode_CreateScoreItem(uType));
    if (!xFirst || !xSecond)
        return 0;
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(pData + 4), static_cast<unsigned int>(uSize - 4));
    if (!xFirst->ReadFromChunkStream(xIn))
        return 0;
    Tolva_Chunk_Memory_Stream xOut(256u);
    xFirst->WriteToChunkStream(xOut);
    Tolva_Chunk_Memory_Stream xBack(xOut.GetBuffer(), xOut.GetPosition());
    if (!xSecond->ReadFromChunkStream(xBack) || xBack.GetPosition() != xOut.GetPosition())
        std::abort();
    Tolva_Chunk_Memory_Stream xAgain(256u);
    xSecond->WriteToChunkStream(xAgain);
    if (xAgain.GetPosition() != xOut.GetPosition() || std::memcmp(xAgain.GetBuffer(), xOut.GetBuffer(), xOut.GetPosition()) != 0)
        std::abort();
    return 0;
}
