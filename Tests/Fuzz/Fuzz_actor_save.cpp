// Actor save record: the version word, then the actor's fields after the
// physical object's record (the input holds no physical-object record). A
// record read whole is written again at the newest version; reading that
// and writing it once more must give the same bytes.
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_SaveRecord.h"
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"

#include <cstdlib>
#include <cstring>

namespace Tolva_Fuzz_ActorSave
{
bool ReadRecord(unsigned char const* pData, unsigned int uSize, ZT_Actor_SaveRecord& rxRecord)
{
    Tolva_Chunk_Memory_Stream xIn(pData, uSize);
    unsigned int uVersion = 0;
    return ZT_Actor_SaveRecord::ReadHead(xIn, uVersion, 1) && rxRecord.ReadBody(xIn, uVersion, 1);
}

void Write(ZT_Actor_SaveRecord const& rxRecord, Tolva_Chunk_Memory_Stream& rxOut)
{
    rxRecord.WriteHead(rxOut);
    rxRecord.WriteBody(rxOut);
}
} // namespace Tolva_Fuzz_ActorSave

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    using namespace Tolva_Fuzz_ActorSave;
    Tolva_FuzzSupport::Start();
    if (uSize > 65536)
        return 0;
    ZT_Actor_SaveRecord xRecord;
    if (!ReadRecord(pData, static_cast<unsigned int>(uSize), xRecord))
        return 0;
    if (xRecord.uCorpseItemCount > ZT_Actor_SaveRecord::kuMaxCorpseItems || xRecord.aucMoveData.size() > ZT_Actor_SaveRecord::kuMaxMoveDataBytes)
        std::abort();
    Tolva_Chunk_Memory_Stream xFirst(1024u);
    Write(xRecord, xFirst);
    ZT_Actor_SaveRecord xAgain;
    if (!ReadRecord(xFirst.GetBuffer(), xFirst.GetPosition(), xAgain))
        std::abort();
    Tolva_Chunk_Memory_Stream xSecond(1024u);
    Write(xAgain, xSecond);
    if (xFirst.GetPosition() != xSecond.GetPosition() || std::memcmp(xFirst.GetBuffer(), xSecond.GetBuffer(), xFirst.GetPosition()) != 0)
        std::abort();
    return 0;
}
