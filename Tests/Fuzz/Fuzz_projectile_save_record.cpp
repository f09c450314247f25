// The generic projectile's save record: its own words around the game
// physical object's record, read into a game physical object. A record read
// whole is written at the newest version; reading that back and writing it
// again gives the same bytes and the same saved flag.
// Seeds: Tolva_FuzzSeeds_Projectiles.cpp (ProjectileSaveRecords).
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Projectile/ZT_ServerProjectile_SaveRecord.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_ServerEntity_PhysicalObject.h"
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"

#include <cstdlib>
#include <cstring>

namespace Tolva_Fuzz_ProjectileSaveRecord
{
using Record = ZT_ServerProjectile_SaveRecord;

// True when the record read whole (a newer version reads its word only).
bool Read(unsigned char const* pucData, unsigned int uBytes, ZT_ServerEntity_PhysicalObject& rxObject, bool& rbFlag)
{
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(pucData), uBytes);
    unsigned int uVersion = 0;
    Record::EHead const eHead = Record::ReadHead(xIn, uVersion, rxObject.GetGuid());
    if (eHead != Record::HEAD_READ)
        return false;
    return rxObject.ZT_ServerEntity_PhysicalObject::ReadFromChunkStream(xIn) && Record::ReadTail(xIn, uVersion, rbFlag, rxObject.GetGuid());
}

void Write(ZT_ServerEntity_PhysicalObject const& rxObject, bool bFlag, Tolva_Chunk_Memory_Stream& rxOut)
{
    Record::WriteHead(rxOut);
    rxObject.ZT_ServerEntity_PhysicalObject::WriteToChunkStream(rxOut);
    Record::WriteTail(rxOut, bFlag);
}
} // namespace Tolva_Fuzz_ProjectileSaveRecord

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    using namespace Tolva_Fuzz_ProjectileSaveRecord;
    Tolva_FuzzSupport::Start();
    if (uSize > 65536)
        return 0;
    ZT_ServerEntity_PhysicalObject xObject(ZT_ServerEntity_PhysicalObject::kusClassID, 4400u);
    bool bFlag = false;
    if (!Read(pData, static_cast<unsigned int>(uSize), xObject, bFlag))
        return 0;
    Tolva_Chunk_Memory_Stream xFirst(512u);
    Write(xObject, bFlag, xFirst);
    ZT_ServerEntity_PhysicalObject xCopy(ZT_ServerEntity_PhysicalObject::kusClassID, 4401u);
    bool bCopyFlag = !bFlag;
    if (!Read(xFirst.GetBuffer(), xFirst.GetPosition(), xCopy, bCopyFlag) || bCopyFlag != bFlag)
        std::abort();
    Tolva_Chunk_Memory_Stream xSecond(512u);
    Write(xCopy, bCopyFlag, xSecond);
    if (xFirst.GetPosition() != xSecond.GetPosition() || std::memcmp(xFirst.GetBuffer(), xSecond.GetBuffer(), xFirst.GetPosition()) != 0)
        std::abort();
    return 0;
}
