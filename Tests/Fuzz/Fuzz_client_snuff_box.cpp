// The client snuff box's readers of outside bytes. The first byte picks: 0
// the rest is a client create stream; from 1 one of the box's messages (the
// create message, the start and end of an interaction, a state change).
// Whatever the bytes, nothing reads past them, a refused create stream
// leaves the box as constructed and the box's state stays one it knows.
// Seeds: corpus/client_snuff_box (streams and payloads whole and one byte
// short, an unknown state).
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/SnuffBox/ZT_ClientEntity_SnuffBox.h"
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <cstdlib>

namespace Tolva_Fuzz_ClientSnuffBox
{
using Box = ZT_ClientEntity_SnuffBox;
constexpr unsigned short kausMessages[] = {Box::kusMsgCreate, ZT_SnuffBox_Messages::kusStartInteraction,
                                           ZT_SnuffBox_Messages::kusEndInteraction, ZT_SnuffBox_Messages::kusStateChange};

void CreateStream(unsigned char const* pucData, unsigned int uBytes)
{
    Box xBox(9858u);
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(pucData), uBytes);
    if (!xBox.ReadFromClientCreateStream(xIn, 0.0f) && (xBox.GetState() != ZT_SNUFFBOX_SPAWNED || xBox.GetInteractingPlayer() != 999u))
        std::abort();
    if (xBox.GetState() >= ZT_SNUFFBOX_STATE_COUNT || xBox.GetBlockingMode() >= ZT_SnuffBox_Messages::kuBlockingModes)
        std::abort();
}

void Message(unsigned char ucPick, unsigned char const* pucData, unsigned int uBytes)
{
    Tolva_Message xMessage;
    xMessage.usMsgID = kausMessages[ucPick % (sizeof kausMessages / sizeof kausMessages[0])];
    xMessage.uEntityGuid = xMessage.uTargetGuid = 9859u;
    xMessage.pData = uBytes ? const_cast<unsigned char*>(pucData) : nullptr;
    xMessage.uDataSize = uBytes;
    Box xBox(9859u);
    xBox.HandleMessage(&xMessage);
    xBox.Update();
    if (xBox.GetState() >= ZT_SNUFFBOX_STATE_COUNT || xBox.GetOwnerTeam() > ZT_SnuffBox_Messages::kuNoTeam)
        std::abort();
}
} // namespace Tolva_Fuzz_ClientSnuffBox

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    return Tolva_FuzzSupport::RunOnExactCopy(pData, uSize, 4096, [](unsigned char ucKind, unsigned char const* pucCopy, unsigned int uBytes) {
        if (ucKind == 0)
            Tolva_Fuzz_ClientSnuffBox::CreateStream(pucCopy, uBytes);
        else
            Tolva_Fuzz_ClientSnuffBox::Message(static_cast<unsigned char>(ucKind - 1), pucCopy, uBytes);
        ZT_ClientEntity_SnuffBox::Test_Reset();
    });
}
