// The interaction and look-at triggers' readers: byte 0 picks what the rest
// is. 0: a server interaction trigger's record (bare and framed; what was
// read is written again and must read back the same). 1: a client
// interaction trigger's create data, then the same bytes as the server
// half's 5, 0x8147 and 10 and the client half's 5; an interaction index
// taken is never above 1. 2: a server look-at trigger's record (read back
// the same). 3: a client look-at trigger's create stream as message 169.
// Nothing may read past the bytes given.
#include "Project/Tamber4/Game/Independent/Entity/Triggers/ZT_InteractionTrigger.h"
#include "Project/Tamber4/Game/Independent/Entity/Triggers/ZT_LookAtTrigger.h"
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace Tolva_Fuzz_InteractionTriggers
{
template <class T, class... Args>
bool ReadBack(Tolva_Chunk_Stream& rxStream, bool (*pfnSame)(T const&, T const&), Args... xArgs)
{
    T xFirst(xArgs...);
    if (!xFirst.ReadFromChunkStream(rxStream))
        return false;
    Tolva_Chunk_Memory_Stream xOut(1024u);
    xFirst.WriteToChunkStream(xOut);
    T xAgain(xArgs...);
    Tolva_Chunk_Memory_Stream xBack(static_cast<void const*>(xOut.GetBuffer()), xOut.GetPosition());
    if (!xAgain.ReadFromChunkStream(xBack) || !pfnSame(xFirst, xAgain))
        std::abort();
    return true;
}

bool SameInteraction(ZT_ServerEntity_InteractionTrigger const& a, ZT_ServerEntity_InteractionTrigger const& b)
{
    for (unsigned int u = 0; u < 2; ++u)
    {
        ZT_InteractionInfo const& x = a.GetInteractions()[u];
        ZT_InteractionInfo const& y = b.GetInteractions()[u];
        if (x.uTextString != y.uTextString || x.uTargetGuid != y.uTargetGuid || x.iType != y.iType || x.iControlAction != y.iControlAction)
            return false;
    }
    return a.IsFirstDone() == b.IsFirstDone() && a.IsSecondDone() == b.IsSecondDone() &&
           a.GetOptions().bFirstPlayerOnly == b.GetOptions().bFirstPlayerOnly;
}
bool SameLookAt(ZT_ServerEntity_LookAtTrigger const& a, ZT_ServerEntity_LookAtTrigger const& b)
{
    return a.IsFirstPlayerOnly() == b.IsFirstPlayerOnly() && a.IsSecondPlayerOnly() == b.IsSecondPlayerOnly() &&
           a.GetSettings().uMode == b.GetSettings().uMode && a.GetSettings().iPlayerNumber == b.GetSettings().iPlayerNumber;
}
bool ReadInteraction(Tolva_Chunk_Stream& rxStream)
{
    return ReadBack<ZT_ServerEntity_InteractionTrigger>(rxStream, &SameInteraction, ZT_Interaction::kusClassID, 4600u);
}
bool ReadLookAt(Tolva_Chunk_Stream& rxStream)
{
    return ReadBack<ZT_ServerEntity_LookAtTrigger>(rxStream, &SameLookAt, 4601u, ZT_ServerEntity_LookAtTrigger::kusClassID);
}

void ClientInteraction(uint8_t const* pData, unsigned int uSize)
{
    ZT_ClientEntity_InteractionTrigger xClient(ZT_Interaction::kusClassID, 4602u);
    std::vector<uint8_t> const aucCopy(pData, pData + uSize);
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(aucCopy.data()), uSize);
    xClient.ReadFromClientCreateStream(xIn);
    Tolva_FuzzSupport::DeliverCopy(xClient, ZT_Interaction::kusMsgFirst, pData, uSize);
    ZT_ServerEntity_InteractionTrigger xServer(ZT_Interaction::kusClassID, 4603u);
    xServer.SetEntityActive(true);
    for (unsigned short const usID : {ZT_Interaction::kusMsgFirst, ZT_Interaction::kusMsgSecond, ZT_Interaction::kusMsgReset})
        Tolva_FuzzSupport::DeliverCopy(xServer, usID, pData, uSize);
    if (xServer.GetCurrentInteraction() > 1)
        std::abort();
}

void ClientLookAt(uint8_t const* pData, unsigned int uSize)
{
    ZT_ClientEntity_LookAtTrigger xClient(ZT_ServerEntity_LookAtTrigger::kusClassID, 4604u);
    Tolva_FuzzSupport::DeliverCopy(xClient, Tolva_Entity_Server::kusMsgCreateWithPayload, pData, uSize);
    xClient.Update();
}
} // namespace Tolva_Fuzz_InteractionTriggers

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    using namespace Tolva_Fuzz_InteractionTriggers;
    Tolva_FuzzSupport::Start();
    if (uSize < 1 || uSize > 0x10000)
        return 0;
    Tolva_FuzzSupport::StartClientNetwork();
    unsigned int const uRest = static_cast<unsigned int>(uSize - 1);
    switch (pData[0])
    {
    case 0: Tolva_FuzzSupport::ReadRecordBareAndFramed(pData + 1, uRest, &ReadInteraction); break;
    case 1: ClientInteraction(pData + 1, uRest); break;
    case 2: Tolva_FuzzSupport::ReadRecordBareAndFramed(pData + 1, uRest, &ReadLookAt); break;
    case 3: ClientLookAt(pData + 1, uRest); break;
    default: break;
    }
    return 0;
}
