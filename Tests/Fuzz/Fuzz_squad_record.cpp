// The squad's save record (ZT_ServerEntity_Squad::ReadFromChunkStream) and
// its member and shoot-at messages: a first byte 'M' sends the rest as a
// member message (0x8008), 'S' as a shoot-at message (0x801F), to a squad
// with one member; anything else is read as a record. A record that reads
// is written back, read into a second squad and must write the same bytes;
// the member pool never holds more records than the squads' members. Seeds:
// a record with two members and a brain, one without brain, version 0,
// version 16, a member count past the bytes, a newer version, the messages
// at their size and one byte short.
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Project/Tamber4/Game/Independent/Entity/Intangible/ZT_ServerEntity_Squad.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <cstdlib>

namespace Tolva_Fuzz_SquadRecord
{
static void SendMessage(uint8_t const* pData, size_t uSize)
{
    ZT_ServerEntity_Actor xMember(ZT_ServerEntity_Actor::kusClassID, 4501);
    ZT_ServerEntity_Actor xOther(ZT_ServerEntity_Actor::kusClassID, 4502);
    ZT_ServerEntity_Squad xSquad(ZT_ServerEntity_Squad::kusClassID, 4510);
    xSquad.SetAllegiance(xMember.GetAllegianceID());
    xSquad.AddMember(4501);
    Tolva_Message xMessage;
    xMessage.usMsgID = pData[0] == 'M' ? ZT_ServerEntity_Squad::kusMsgAddRemoveMember : ZT_ServerEntity_Squad::kusMsgShootAt;
    xMessage.uDataSize = static_cast<unsigned int>(uSize - 1);
    xMessage.pData = const_cast<uint8_t*>(pData + 1);
    xSquad.HandleMessage(&xMessage);
    if (xSquad.GetNumMembers() > 2 || ZT_ServerEntity_Squad::GetNumMemberRecordsInUse() != xSquad.GetNumMembers())
        std::abort();
}
} // namespace Tolva_Fuzz_SquadRecord

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    Tolva_FuzzSupport::Start();
    ZT_ServerEntity_Squad::InitialiseMempools();
    if (uSize > 16384)
        return 0;
    if (uSize >= 1 && (pData[0] == 'M' || pData[0] == 'S'))
    {
        Tolva_Fuzz_SquadRecord::SendMessage(pData, uSize);
        return 0;
    }
    ZT_ServerEntity_Squad xSquad(ZT_ServerEntity_Squad::kusClassID, 4520);
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(pData), static_cast<unsigned int>(uSize));
    bool const bRead = xSquad.ReadFromChunkStream(xIn);
    if (xSquad.GetNumMembers() > ZT_ServerEntity_Squad::kuPoolSize)
        std::abort();
    if (!bRead)
        return 0;
    ZT_ServerEntity_Squad xAgain(ZT_ServerEntity_Squad::kusClassID, 4521);
    Tolva_FuzzSupport::ExpectStableRewrite(
        [](void const* pSquad, Tolva_Chunk_Stream& rxOut) {
            static_cast<ZT_ServerEntity_Squad const*>(pSquad)->WriteToChunkStream(rxOut);
        },
        &xSquad,
        [](void* pSquad, Tolva_Chunk_Stream& rxIn) { return static_cast<ZT_ServerEntity_Squad*>(pSquad)->ReadFromChunkStream(rxIn); },
        &xAgain);
    return 0;
}
