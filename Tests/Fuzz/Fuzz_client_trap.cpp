// The client trap's readers of outside bytes. The first byte picks: 0 the
// rest is a client create stream; from 1 one of the trap's messages (the
// destroy, the client update, the two defuse answers, a tag). Whatever the
// bytes, nothing reads past them, a refused stream leaves the trap without
// an owner, and no trap starts more than 16 activation effects.
// Seeds: corpus/client_trap (create streams and messages whole and one byte
// short).
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Trap/ZT_ClientEntity_Trap.h"
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <cstdlib>

namespace Tolva_Fuzz_ClientTrap
{
using Trap = ZT_ClientEntity_Trap;
constexpr unsigned short kausMessages[] = {Trap::kusMsgClientUpdate, Trap::kusMsgDefuseStartResponse, Trap::kusMsgDefuseEndResponse,
                                           Trap::kusMsgTag, Trap::kusMsgDestroy};

void CreateStream(unsigned char const* pucData, unsigned int uBytes)
{
    Trap xTrap(4950u);
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(pucData), uBytes);
    if (!xTrap.ReadFromClientCreateStream(xIn, 0.0f) && xTrap.GetOwnerGuid() != Trap::kuNoGuid)
        std::abort();
    if (xTrap.GetActivationEffects().size() > 16)
        std::abort();
}

void Message(unsigned char ucPick, unsigned char const* pucData, unsigned int uBytes)
{
    Tolva_Message xMessage;
    xMessage.usMsgID = kausMessages[ucPick % (sizeof kausMessages / sizeof kausMessages[0])];
    xMessage.uEntityGuid = xMessage.uTargetGuid = 4951u;
    xMessage.pData = uBytes ? const_cast<unsigned char*>(pucData) : nullptr;
    xMessage.uDataSize = uBytes;
    Trap xTrap(4951u);
    xTrap.HandleMessage(&xMessage);
}
} // namespace Tolva_Fuzz_ClientTrap

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    return Tolva_FuzzSupport::RunOnExactCopy(pData, uSize, 4096, [](unsigned char ucKind, unsigned char const* pucCopy, unsigned int uBytes) {
        if (ucKind == 0)
            Tolva_Fuzz_ClientTrap::CreateStream(pucCopy, uBytes);
        else
            Tolva_Fuzz_ClientTrap::Message(static_cast<unsigned char>(ucKind - 1), pucCopy, uBytes);
    });
}
