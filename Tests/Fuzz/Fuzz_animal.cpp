// The animal's readers of outside bytes. The first byte picks: 0 the rest is
// a save record read into a server animal (a record that reads is written
// again and reads back whole to the same bytes); 1 a client create stream; from 2
// a message to a client animal: its client update 168 (even) or the death
// message 0x815E (odd). Whatever the bytes, nothing reads past them and a
// refused client update leaves the target alert state as it was.
// Seeds: corpus/animal (records, create streams and updates whole and one
// byte short, another record version).
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Animal/ZT_ClientEntity_Animal.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Animal/ZT_Message_Animal_ClientUpdate.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Animal/ZT_ServerEntity_Animal.h"
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <cstdlib>
#include <memory>

namespace Tolva_Fuzz_Animal
{
using Server = ZT_ServerEntity_Animal;
using Client = ZT_ClientEntity_Animal;

void Record(unsigned char const* pucData, unsigned int uBytes)
{
    Tolva_FuzzSupport::RecordRoundTrip([] { return std::make_unique<Server>(9660u); }, pucData, uBytes);
}

void CreateStream(unsigned char const* pucData, unsigned int uBytes)
{
    Client xAnimal(9662u);
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(pucData), uBytes);
    xAnimal.ReadFromClientCreateStream(xIn, 0.0f);
    xAnimal.UpdateAlertState();
}

void Message(unsigned char ucPick, unsigned char const* pucData, unsigned int uBytes)
{
    Tolva_Message xMessage;
    xMessage.usMsgID = ucPick % 2 == 0 ? static_cast<unsigned short>(168) : Client::kusMsgDied;
    xMessage.uEntityGuid = xMessage.uTargetGuid = 9663u;
    xMessage.pData = uBytes ? const_cast<unsigned char*>(pucData) : nullptr;
    xMessage.uDataSize = uBytes;
    Client xAnimal(9663u);
    xAnimal.HandleMessage(&xMessage);
    if (xMessage.usMsgID == 168 && uBytes < sizeof(ZT_Message_Animal_ClientUpdate) &&
        xAnimal.GetTargetAlertState() != Client::kiNoBrainState)
        std::abort();
    xAnimal.UpdateAlertState();
}
} // namespace Tolva_Fuzz_Animal

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    return Tolva_FuzzSupport::RunOnExactCopy(pData, uSize, 4096, [](unsigned char ucKind, unsigned char const* pucCopy, unsigned int uBytes) {
        if (ucKind == 0)
            Tolva_Fuzz_Animal::Record(pucCopy, uBytes);
        else if (ucKind == 1)
            Tolva_Fuzz_Animal::CreateStream(pucCopy, uBytes);
        else
            Tolva_Fuzz_Animal::Message(static_cast<unsigned char>(ucKind - 2), pucCopy, uBytes);
    });
}
