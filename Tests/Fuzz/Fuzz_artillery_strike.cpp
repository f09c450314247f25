// The artillery strike's readers of outside bytes. The first byte picks: 0
// the rest is a save record read into a server strike (a record read whole
// is written again and reads back to the same bytes); 1 a client create
// message; 2 an incoming shell message (then the client's update). Whatever
// the bytes, nothing reads past them.
// Seeds: corpus/artillery_strike (records whole, cut and of another
// version; messages whole and short).
#include "Project/Tamber4/Game/Independent/Entity/ArtilleryStrike/ZT_ClientEntity_ArtilleryStrike.h"
#include "Project/Tamber4/Game/Independent/Entity/ArtilleryStrike/ZT_ServerEntity_ArtilleryStrike.h"
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <memory>

namespace Tolva_Fuzz_ArtilleryStrike
{
using Server = ZT_ServerEntity_ArtilleryStrike;
using Client = ZT_ClientEntity_ArtilleryStrike;

void Record(unsigned char const* pucData, unsigned int uBytes)
{
    unsigned int uGuid = 9720u;
    Tolva_FuzzSupport::RecordRoundTrip([&] { return std::make_unique<Server>(uGuid++); }, pucData, uBytes);
}

void Message(unsigned short usID, unsigned char const* pucData, unsigned int uBytes)
{
    Client xStrike(9722u);
    Tolva_Message xMessage;
    xMessage.usMsgID = usID;
    xMessage.uEntityGuid = xMessage.uTargetGuid = 9722u;
    xMessage.pData = uBytes ? const_cast<unsigned char*>(pucData) : nullptr;
    xMessage.uDataSize = uBytes;
    xStrike.HandleMessage(&xMessage);
    xStrike.Update();
}
} // namespace Tolva_Fuzz_ArtilleryStrike

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    return Tolva_FuzzSupport::RunOnExactCopy(pData, uSize, 4096, [](unsigned char ucKind, unsigned char const* pucCopy, unsigned int uBytes) {
        if (ucKind == 0)
            Tolva_Fuzz_ArtilleryStrike::Record(pucCopy, uBytes);
        else
            Tolva_Fuzz_ArtilleryStrike::Message(ucKind == 1 ? Tolva_Entity_Server::kusMsgCreateWithPayload
                                                            : ZT_ServerEntity_ArtilleryStrike::kusMsgIncomingShell,
                                                pucCopy, uBytes);
    });
}
