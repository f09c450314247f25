// The server vehicle's readers of outside bytes. The first byte picks: 0 the
// rest is a save record read into a vehicle with two weak spots (a record
// read whole is written again and reads back to the same bytes); 1 a client
// create stream as the vehicle writes it after its physical-object part (a
// stream read whole is written again to the same bytes); from 2 one of the
// messages with a payload (set-damageable, stop, dismount, maximum speed,
// container state). Whatever the bytes, nothing reads past them.
// Seeds: corpus/server_vehicle (records of versions 49, 40, 24 and 9, whole
// and one byte short; a create stream whole and short; each message whole
// and one byte short).
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/ZT_ServerEntity_Vehicle.h"
#include "Project/Tamber4/Game/Independent/Entity/Vehicle/ZT_Vehicle_ClientCreateData.h"
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <cstdlib>
#include <cstring>

namespace Tolva_Fuzz_ServerVehicle
{
using Vehicle = ZT_ServerEntity_Vehicle;
constexpr unsigned short kausMessages[] = {Vehicle::kusMsgSetDamageable, Vehicle::kusMsgStopVehicle, Vehicle::kusMsgDismountPassengers,
                                           Vehicle::kusMsgSetMaxSpeed, Vehicle::kusMsgChangeContainerState};

class WeakSpotVehicle final : public Vehicle
{
public:
    explicit WeakSpotVehicle(unsigned int uGuid) : Tolva_ServerEntity_PhysicalObject(kusClassTank, uGuid), Vehicle(kusClassTank, uGuid) {}
    unsigned int GetNumWeakSpots() const override { return 2; }
    unsigned int GetWeakSpotHashID(unsigned int u) const override { return u < 2 ? 0xA000u + u : 0u; }
};

bool SameBytes(Tolva_Chunk_Memory_Stream const& a, Tolva_Chunk_Memory_Stream const& b)
{
    return a.GetPosition() == b.GetPosition() && std::memcmp(a.GetBuffer(), b.GetBuffer(), a.GetPosition()) == 0;
}

void Record(unsigned char const* pucData, unsigned int uBytes)
{
    WeakSpotVehicle xVehicle(4720u);
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(pucData), uBytes);
    if (!xVehicle.ReadFromChunkStream(xIn))
        return;
    Tolva_Chunk_Memory_Stream xFirst(4096u);
    xVehicle.WriteToChunkStream(xFirst);
    WeakSpotVehicle xCopy(4721u);
    Tolva_Chunk_Memory_Stream xBack(xFirst.GetBuffer(), xFirst.GetPosition());
    if (!xCopy.ReadFromChunkStream(xBack))
        std::abort();
    Tolva_Chunk_Memory_Stream xSecond(4096u);
    xCopy.WriteToChunkStream(xSecond);
    if (!SameBytes(xFirst, xSecond))
        std::abort();
}

void CreateStream(unsigned char const* pucData, unsigned int uBytes)
{
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(pucData), uBytes);
    Tolva_RecordReader xReader(xIn);
    ZT_Vehicle_ClientCreateData xData;
    if (!xData.Read(xReader))
        return;
    if (xReader.GetPosition() > uBytes)
        std::abort();
    Tolva_Chunk_Memory_Stream xFirst(4096u);
    xData.Write(xFirst);
    if (xFirst.GetPosition() != xReader.GetPosition() || std::memcmp(xFirst.GetBuffer(), pucData, xFirst.GetPosition()) != 0)
        std::abort();
}

void Message(unsigned char ucPick, unsigned char const* pucData, unsigned int uBytes)
{
    Tolva_Message xMessage;
    xMessage.usMsgID = kausMessages[ucPick % (sizeof kausMessages / sizeof kausMessages[0])];
    xMessage.uEntityGuid = 4722u;
    xMessage.uTargetGuid = 4723u;
    xMessage.pData = uBytes ? const_cast<unsigned char*>(pucData) : nullptr;
    xMessage.uDataSize = uBytes;
    WeakSpotVehicle xVehicle(4723u);
    xVehicle.HandleMessage(&xMessage);
}
} // namespace Tolva_Fuzz_ServerVehicle

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    return Tolva_FuzzSupport::RunOnExactCopy(pData, uSize, 4096, [](unsigned char ucKind, unsigned char const* pucCopy, unsigned int uBytes) {
        if (ucKind == 0)
            Tolva_Fuzz_ServerVehicle::Record(pucCopy, uBytes);
        else if (ucKind == 1)
            Tolva_Fuzz_ServerVehicle::CreateStream(pucCopy, uBytes);
        else
            Tolva_Fuzz_ServerVehicle::Message(static_cast<unsigned char>(ucKind - 2), pucCopy, uBytes);
    });
}
