// Vehicle client updates (message 168): the first byte names the kind (its
// value mod 9) and, with bit 7 set, hands the rest straight to a client
// vehicle as a payload of that length; otherwise the rest is the kind's
// whole packed message, unpacked into a fresh record that the vehicle then
// takes. An update read whole is packed again and must read back whole.
// Seeds: each kind's message as the server fills it, cut messages, short
// payloads.
#include "Project/Tamber4/Game/Independent/Entity/Vehicle/ZT_ClientEntity_Vehicle.h"
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tests/Fuzz/Support/Tolva_FuzzVehicleKinds.h"
#include "Tolva/Independent/Core/Tolva_BitPacker.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_NetMsg_Recipients.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace Tolva_Fuzz_VehicleClientUpdate
{
void Deliver(void* pData, unsigned int uBytes)
{
    ZT_ClientEntity_Vehicle xVehicle(0x8016, 77001);
    Tolva_Message xMessage;
    xMessage.usMsgID = ZT_Message_Vehicle_ClientUpdate::kusMsgID;
    xMessage.pData = pData;
    xMessage.uDataSize = uBytes;
    xMessage.fTime = 1.0f;
    xVehicle.HandleMessage(&xMessage);
    xVehicle.ThreadedUpdate();
    xVehicle.Update();
}

// Packs the record whole; the bytes go to raxOut.
void Pack(Tolva_NetMsg const& rxType, void const* pRecord, std::vector<unsigned char>& raxOut)
{
    Tolva_BitPacker xPacker(1024);
    Tolva_BitPacker* apxTo[] = {&xPacker};
    Tolva_NetMsg_Recipients xTo(apxTo, 1);
    rxType.PackWholeMessage(pRecord, xTo);
    unsigned int uBytes = 0;
    unsigned char const* puc = xPacker.GetResult(uBytes);
    raxOut.assign(puc, puc + uBytes);
}

// Unpacks the kind's whole message; one read whole packs again and reads back whole.
void RoundTrip(Tolva_NetMsg const& rxType, uint8_t const* pData, unsigned int uSize)
{
    unsigned char aucRecord[Tolva_FuzzVehicleKinds::kuMaxRecordBytes];
    Tolva_FuzzVehicleKinds::MakeFresh(aucRecord);
    Tolva_BitUnpacker xIn(pData, uSize);
    if (!rxType.UnpackWholeMessage(aucRecord, xIn))
        return;
    std::vector<unsigned char> axFirst;
    Pack(rxType, aucRecord, axFirst);
    unsigned char aucAgain[Tolva_FuzzVehicleKinds::kuMaxRecordBytes];
    Tolva_FuzzVehicleKinds::MakeFresh(aucAgain);
    Tolva_BitUnpacker xAgain(axFirst.data(), static_cast<unsigned int>(axFirst.size()));
    if (!rxType.UnpackWholeMessage(aucAgain, xAgain))
        std::abort();
    Deliver(aucRecord, rxType.GetRecordSize());
}
} // namespace Tolva_Fuzz_VehicleClientUpdate

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    using namespace Tolva_Fuzz_VehicleClientUpdate;
    Tolva_FuzzSupport::Start();
    if (uSize < 1 || uSize > 1024)
        return 0;
    if (pData[0] & 0x80u)
    {
        std::vector<unsigned char> aucPayload(pData + 1, pData + uSize);
        Deliver(aucPayload.empty() ? nullptr : aucPayload.data(), static_cast<unsigned int>(aucPayload.size()));
        return 0;
    }
    Tolva_NetMsg const* const pxType = Tolva_FuzzVehicleKinds::Get(pData[0] % Tolva_FuzzVehicleKinds::kuNumKinds);
    if (!pxType)
        std::abort();
    RoundTrip(*pxType, pData + 1, static_cast<unsigned int>(uSize - 1));
    // Types are made per input: none outlives the run.
    Tolva_NetMsg::UnregisterAll();
    return 0;
}
