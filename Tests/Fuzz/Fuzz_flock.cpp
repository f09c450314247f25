// The bird flock's readers of outside bytes. The first byte picks: 0 the
// rest is a save record read into a server flock (a record read whole is
// written again and reads back to the same bytes; any version is
// written as version 4, a client state read going out again); 1 a client create
// message (a flock made from it then steps through every flock state); 2 a
// state update (168); 3 the landing spots (0x8152). Whatever the bytes,
// nothing reads past them and nothing crashes.
// Seeds: corpus/flock (records of versions 1 and 3, of version 4 with a
// client state whole, cut and damaged, create data and messages whole,
// short and with counts above 4).
#include "Project/Tamber4/Game/Independent/Entity/Flock/ZT_ClientEntity_Flock.h"
#include "Project/Tamber4/Game/Independent/Entity/Flock/ZT_ServerEntity_Flock.h"
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <memory>

namespace Tolva_Fuzz_Flock
{
using Server = ZT_ServerEntity_Flock;
using Client = ZT_ClientEntity_Flock;

void Record(unsigned char const* pucData, unsigned int uBytes)
{
    Tolva_FuzzSupport::RecordRoundTrip([] { return std::make_unique<Server>(5860u); }, pucData, uBytes);
}

void Message(unsigned short usID, unsigned char const* pucData, unsigned int uBytes)
{
    Client xFlock(5862u);
    Tolva_Message xMessage;
    xMessage.usMsgID = usID;
    xMessage.uEntityGuid = xMessage.uTargetGuid = 5862u;
    xMessage.pData = uBytes ? const_cast<unsigned char*>(pucData) : nullptr;
    xMessage.uDataSize = uBytes;
    xFlock.HandleMessage(&xMessage);
    if (usID != ZT_FlockData::kusMsgCreate)
        return;
    for (int iState : {ZT_FLOCK_STATE_ASCENDING, ZT_FLOCK_STATE_FLYING, ZT_FLOCK_STATE_DESCENDING, ZT_FLOCK_STATE_LANDING,
                       ZT_FLOCK_STATE_RESTING})
    {
        xFlock.SetTarget(iState, xFlock.GetCentre());
        xFlock.ThreadsafeUpdate();
        xFlock.ThreadsafeUpdate();
    }
}
} // namespace Tolva_Fuzz_Flock

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    return Tolva_FuzzSupport::RunOnExactCopy(pData, uSize, 4096, [](unsigned char ucKind, unsigned char const* pucCopy, unsigned int uBytes) {
        static unsigned short const kausIDs[] = {ZT_FlockData::kusMsgCreate, ZT_FlockData::kusMsgClientUpdate,
                                                 ZT_FlockData::kusMsgLandingLocations};
        if (ucKind == 0)
            Tolva_Fuzz_Flock::Record(pucCopy, uBytes);
        else
            Tolva_Fuzz_Flock::Message(kausIDs[(ucKind - 1u) % 3u], pucCopy, uBytes);
    });
}
