// The multiplayer zones' readers of outside bytes. The first byte picks: 0
// a kill zone's save record, 1 a controlled zone's (a record read whole is
// written again and reads back to the same bytes); 2 and 3 a client kill
// zone's create message and update; 4 and 5 a client controlled zone's; 6
// the kill-zone general message 0x80FD. Whatever the bytes, nothing reads
// past them. Seeds: corpus/zones (records of each version, cut records,
// messages whole and short).
#include "Project/Tamber4/Game/Independent/Entity/Zone/ZT_ClientEntity_ControlledZone.h"
#include "Project/Tamber4/Game/Independent/Entity/Zone/ZT_ClientEntity_KillZone.h"
#include "Project/Tamber4/Game/Independent/Entity/Zone/ZT_KillZone_System.h"
#include "Project/Tamber4/Game/Independent/Entity/Zone/ZT_ServerEntity_ControlledZone.h"
#include "Project/Tamber4/Game/Independent/Entity/Zone/ZT_ServerEntity_KillZone.h"
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <memory>

namespace Tolva_Fuzz_Zones
{
template <class T>
void Record(unsigned char const* pucData, unsigned int uBytes)
{
    unsigned int uGuid = 9815u;
    Tolva_FuzzSupport::RecordRoundTrip([&uGuid] { return std::make_unique<T>(uGuid++); }, pucData, uBytes);
}

Tolva_Message Message(unsigned short usID, unsigned char const* pucData, unsigned int uBytes)
{
    Tolva_Message xMessage;
    xMessage.usMsgID = usID;
    xMessage.uEntityGuid = xMessage.uTargetGuid = 9817u;
    xMessage.pData = uBytes ? const_cast<unsigned char*>(pucData) : nullptr;
    xMessage.uDataSize = uBytes;
    return xMessage;
}

template <class T>
void ToClient(unsigned short usID, unsigned char const* pucData, unsigned int uBytes)
{
    T xZone(9817u);
    Tolva_Message const xMessage = Message(usID, pucData, uBytes);
    xZone.HandleMessage(&xMessage);
    xZone.UpdateNotifications();
}
} // namespace Tolva_Fuzz_Zones

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    using namespace Tolva_Fuzz_Zones;
    return Tolva_FuzzSupport::RunOnExactCopy(pData, uSize, 4096, [](unsigned char ucKind, unsigned char const* pucCopy, unsigned int uBytes) {
        unsigned short const usCreate = Tolva_Entity_Server::kusMsgCreateWithPayload, usUpdate = Tolva_Entity_Server::kusMsgClientUpdate;
        switch (ucKind % 7)
        {
        case 0: Record<ZT_ServerEntity_KillZone>(pucCopy, uBytes); break;
        case 1: Record<ZT_ServerEntity_ControlledZone>(pucCopy, uBytes); break;
        case 2: ToClient<ZT_ClientEntity_KillZone>(usCreate, pucCopy, uBytes); break;
        case 3: ToClient<ZT_ClientEntity_KillZone>(usUpdate, pucCopy, uBytes); break;
        case 4: ToClient<ZT_ClientEntity_ControlledZone>(usCreate, pucCopy, uBytes); break;
        case 5: ToClient<ZT_ClientEntity_ControlledZone>(usUpdate, pucCopy, uBytes); break;
        default: ZT_KillZone_System::HandleGeneralMessage(Message(ZT_Message_KillZone_GeneralMessage::kusMsgID, pucCopy, uBytes)); break;
        }
    });
}
