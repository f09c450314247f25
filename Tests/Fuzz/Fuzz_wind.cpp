// The wind's readers of outside bytes. The first byte picks: 0 the rest is
// a save record read into a server wind (a record read whole is written
// again and reads back to the same bytes); 1 a client create message; 2 a
// client update. Whatever the bytes, nothing reads past them.
// Seeds: corpus/wind (records of both versions, messages whole and short).
#include "Project/Tamber4/Game/Independent/Entity/Affectors/ZT_Affector_Wind.h"
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <memory>

namespace Tolva_Fuzz_Wind
{
using Server = ZT_ServerEntity_Affector_Wind;
using Client = ZT_ClientEntity_Affector_Wind;

void Record(unsigned char const* pucData, unsigned int uBytes)
{
    unsigned int uGuid = 5850u;
    Tolva_FuzzSupport::RecordRoundTrip([&uGuid] { return std::make_unique<Server>(uGuid++); }, pucData, uBytes);
}

void Message(unsigned short usID, unsigned char const* pucData, unsigned int uBytes)
{
    Client xWind(5852u);
    Tolva_Message xMessage;
    xMessage.usMsgID = usID;
    xMessage.uEntityGuid = xMessage.uTargetGuid = 5852u;
    xMessage.pData = uBytes ? const_cast<unsigned char*>(pucData) : nullptr;
    xMessage.uDataSize = uBytes;
    xWind.HandleMessage(&xMessage);
}
} // namespace Tolva_Fuzz_Wind

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    return Tolva_FuzzSupport::RunOnExactCopy(pData, uSize, 4096, [](unsigned char ucKind, unsigned char const* pucCopy, unsigned int uBytes) {
        if (ucKind == 0)
            Tolva_Fuzz_Wind::Record(pucCopy, uBytes);
        else
            Tolva_Fuzz_Wind::Message(ucKind == 1 ? Tolva_Entity_Server::kusMsgCreateWithPayload : Tolva_Entity_Server::kusMsgClientUpdate,
                                     pucCopy, uBytes);
    });
}
