// The search trigger's readers of outside bytes. The first byte picks: 0
// the rest is a save record read into a server trigger (a record read whole
// is written again and reads back to the same bytes); 1 the client create
// data; from 2 one of its messages (start, cancel, first interaction,
// reset, second interaction) to a server trigger (even) or a client trigger
// (odd). Whatever the bytes, nothing reads past them.
// Seeds: corpus/search_trigger (records of versions 0 to 2, cut and of an
// unknown version, create data whole and cut, each message whole and short).
#include "Project/Tamber4/Game/Independent/Entity/Triggers/ZT_ClientEntity_SearchTrigger.h"
#include "Project/Tamber4/Game/Independent/Entity/Triggers/ZT_ServerEntity_SearchTrigger.h"
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <memory>

namespace Tolva_Fuzz_SearchTrigger
{
using Server = ZT_ServerEntity_SearchTrigger;
using Client = ZT_ClientEntity_SearchTrigger;
constexpr unsigned short kausMessages[] = {Server::kusMsgStartSearch, Server::kusMsgCancelSearch, Server::kusMsgInteraction,
                                           Server::kusMsgReset, ZT_Interaction::kusMsgSecond};

void Record(unsigned char const* pucData, unsigned int uBytes)
{
    Tolva_FuzzSupport::RecordRoundTrip([] { return std::make_unique<Server>(Server::kusClassID, 4730u); }, pucData, uBytes);
}

void CreateData(unsigned char const* pucData, unsigned int uBytes)
{
    Client xTrigger(Client::kusClassID, 4732u);
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(pucData), uBytes);
    xTrigger.ReadFromClientCreateStream(xIn);
}

void Message(unsigned char ucPick, unsigned char const* pucData, unsigned int uBytes)
{
    Tolva_Message xMessage;
    xMessage.usMsgID = kausMessages[(ucPick / 2) % (sizeof kausMessages / sizeof kausMessages[0])];
    xMessage.uEntityGuid = xMessage.uTargetGuid = 4733u;
    xMessage.pData = uBytes ? const_cast<unsigned char*>(pucData) : nullptr;
    xMessage.uDataSize = uBytes;
    if (ucPick % 2 == 0)
    {
        Server xTrigger(Server::kusClassID, 4733u);
        xTrigger.HandleMessage(&xMessage);
        return;
    }
    Client xTrigger(Client::kusClassID, 4733u);
    xTrigger.HandleMessage(&xMessage);
}
} // namespace Tolva_Fuzz_SearchTrigger

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    return Tolva_FuzzSupport::RunOnExactCopy(pData, uSize, 4096, [](unsigned char ucKind, unsigned char const* pucCopy, unsigned int uBytes) {
        if (ucKind == 0)
            Tolva_Fuzz_SearchTrigger::Record(pucCopy, uBytes);
        else if (ucKind == 1)
            Tolva_Fuzz_SearchTrigger::CreateData(pucCopy, uBytes);
        else
            Tolva_Fuzz_SearchTrigger::Message(static_cast<unsigned char>(ucKind - 2), pucCopy, uBytes);
    });
}
