// The multi-damage volume's readers of outside bytes. The first byte picks:
// 0 the rest is a save record read into a server volume (a record read
// whole is written again and reads back to the same bytes); 1 the client
// create data, as create message 169 carries it. Whatever the bytes,
// nothing reads past them.
// Seeds: corpus/damage_volume (records of every game version, a legacy
// record, records cut short and of an unknown version, create data whole
// and cut).
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_ClientEntity_MultiDamageVolume.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_ServerEntity_MultiDamageVolume.h"
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Entity/Tolva_Entity_Server.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <memory>

namespace Tolva_Fuzz_DamageVolume
{
void Record(unsigned char const* pucData, unsigned int uBytes)
{
    Tolva_FuzzSupport::RecordRoundTrip([] { return std::make_unique<ZT_ServerEntity_MultiDamageVolume>(4720u); }, pucData, uBytes);
}

void CreateData(unsigned char const* pucData, unsigned int uBytes)
{
    Tolva_Message xMessage;
    xMessage.usMsgID = Tolva_Entity_Server::kusMsgCreateWithPayload;
    xMessage.uEntityGuid = 4722u;
    xMessage.pData = uBytes ? const_cast<unsigned char*>(pucData) : nullptr;
    xMessage.uDataSize = uBytes;
    delete ZT_ClientEntity_MultiDamageVolume::CreateFromCreateMessage(&xMessage);
}
} // namespace Tolva_Fuzz_DamageVolume

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    return Tolva_FuzzSupport::RunOnExactCopy(pData, uSize, 4096, [](unsigned char ucKind, unsigned char const* pucCopy, unsigned int uBytes) {
        if (ucKind % 2 == 0)
            Tolva_Fuzz_DamageVolume::Record(pucCopy, uBytes);
        else
            Tolva_Fuzz_DamageVolume::CreateData(pucCopy, uBytes);
    });
}
