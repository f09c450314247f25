// The vehicle animation handlers' messages: the first byte names the kind
// (its value mod 9) and the message (its top three bits: door 0x80CE, kind
// attachment destroyed 0x80D6, start 0x80D4, stop 0x80D5, the action idle
// 0x8021 and 0x8022, destroy tracks 0x80EE, destroyed 0x80D3); the rest is
// the payload, handed to a client vehicle of that kind with its handler,
// which then runs a frame. Seeds: a door message of each length up to
// whole, a clip hash, the other messages bare.
#include "Project/Tamber4/Game/Independent/Entity/Vehicle/ZT_ClientEntity_Vehicle.h"
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <vector>

namespace Tolva_Fuzz_VehicleAnimationMessages
{
constexpr unsigned short kausClasses[9] = {0x8016, 0x8017, 0x801D, 0x801E, 0x8028, 0x802B, 0x8037, 0x8042, 0x8043};
constexpr unsigned short kausMessages[8] = {0x80CE, 0x80D6, 0x80D4, 0x80D5, 0x8021, 0x8022, 0x80EE, 0x80D3};
} // namespace Tolva_Fuzz_VehicleAnimationMessages

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    using namespace Tolva_Fuzz_VehicleAnimationMessages;
    Tolva_FuzzSupport::Start();
    if (uSize < 1 || uSize > 256)
        return 0;
    ZT_ClientEntity_Vehicle xVehicle(kausClasses[(pData[0] & 0x1Fu) % 9], 77101);
    xVehicle.PostCreateInitialise();
    std::vector<unsigned char> aucPayload(pData + 1, pData + uSize);
    Tolva_Message xMessage;
    xMessage.usMsgID = kausMessages[pData[0] >> 5];
    xMessage.pData = aucPayload.empty() ? nullptr : aucPayload.data();
    xMessage.uDataSize = static_cast<unsigned int>(aucPayload.size());
    xVehicle.HandleMessage(&xMessage);
    xVehicle.ThreadedUpdate();
    xVehicle.Update();
    xVehicle.PreDestructionShutdown();
    return 0;
}
