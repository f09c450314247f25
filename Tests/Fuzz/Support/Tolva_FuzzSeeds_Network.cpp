// Seeds of the network harnesses: packed headers of every width and batches
// as the batch buffers write them, nested, cut short and with a replicated
// payload of an unknown type.
#include "Tolva/Independent/Core/Tolva_BitPacker.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_MessageHeader.h"
#include "Tolva/Independent/Network/Tolva_MessagePacking.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

#include <string>
#include <vector>

namespace Tolva_FuzzSeeds
{
using Bytes = std::vector<unsigned char>;
void Put(char const* szHarness, char const* szName, Bytes const& axBytes);

namespace
{
Bytes PackedMessage(unsigned short usID, unsigned short usClass, unsigned int uTarget, unsigned int uEntity, unsigned int uSize)
{
    Bytes axPayload(uSize);
    for (unsigned int i = 0; i < uSize; ++i)
        axPayload[i] = static_cast<unsigned char>(i * 13 + 5);
    Tolva_Message xMessage;
    xMessage.usMsgID = usID;
    xMessage.usEntityClassification = usClass;
    xMessage.uTargetGuid = uTarget;
    xMessage.uEntityGuid = uEntity;
    xMessage.fTime = 3.25f;
    xMessage.uDataSize = uSize;
    xMessage.pData = uSize ? axPayload.data() : nullptr;
    Bytes axOut(Tolva_MessagePacking::kuMaxHeaderBytes + uSize);
    axOut.resize(Tolva_MessagePacking::PackMessageToBuffer(axOut.data(), static_cast<unsigned int>(axOut.size()), xMessage));
    return axOut;
}

Bytes Cat(std::vector<Bytes> const& xParts)
{
    Bytes axOut;
    for (Bytes const& axPart : xParts)
        axOut.insert(axOut.end(), axPart.begin(), axPart.end());
    return axOut;
}

Bytes WithWireHeader(unsigned short usID, unsigned int uTarget, Bytes const& axPayload)
{
    Tolva_MessageHeader xHeader;
    xHeader.usMsgID = usID;
    xHeader.uTargetGuid = uTarget;
    xHeader.uSizeAndFlags = static_cast<uint32_t>(axPayload.size());
    Bytes axOut(Tolva_MessageHeader::kuBytes);
    xHeader.ToBytes(axOut.data());
    axOut.insert(axOut.end(), axPayload.begin(), axPayload.end());
    return axOut;
}
} // namespace

void NetworkMessages()
{
    Bytes const axBatch = Cat({PackedMessage(0x8001, 0, 1, 999, 4), PackedMessage(17, 0x8000, 8, 1000, 0),
                               PackedMessage(0x8002, 3, 0x40000, 2048, 40), PackedMessage(90, 0, 1, 999, 8)});
    Put("message_header", "seed_widths", axBatch);
    Put("message_header", "seed_minimal", PackedMessage(1, 0, 999, 999, 0));

    Tolva_BitPacker xReplicated(16);
    Tolva_MessagePacking::PackMsgID(xReplicated, 0x8003);
    xReplicated.Pack(0, 3);
    xReplicated.Pack(1, 1);
    xReplicated.Pack(0, 32);
    xReplicated.Pack(1, 1);
    xReplicated.Pack(1, 1);
    xReplicated.Pack(2, 11);
    unsigned int uBytes = 0;
    unsigned char const* pucReplicated = xReplicated.GetResult(uBytes);
    Bytes const axReplicated = Cat({Bytes(pucReplicated, pucReplicated + uBytes), Bytes{7, 7}, PackedMessage(0x8004, 0, 1, 999, 4)});
    Put("message_header", "seed_replicated", axReplicated);

    Put("message_batch", "seed_batch", WithWireHeader(Tolva_Network::kusMsgBatch, 999, axBatch));
    Bytes const axInner = Cat({PackedMessage(0x8005, 0, 1, 999, 4), PackedMessage(0x8006, 0, 1, 999, 0)});
    Bytes axNested = axInner;
    for (int i = 0; i < 5; ++i)
    {
        Tolva_Message xMessage;
        xMessage.usMsgID = Tolva_Network::kusMsgBatch;
        xMessage.uDataSize = static_cast<unsigned int>(axNested.size());
        xMessage.pData = axNested.data();
        Bytes axOut(Tolva_MessagePacking::kuMaxHeaderBytes + axNested.size());
        axOut.resize(Tolva_MessagePacking::PackMessageToBuffer(axOut.data(), static_cast<unsigned int>(axOut.size()), xMessage));
        axNested = Cat({axOut, axInner});
    }
    Put("message_batch", "seed_nested", WithWireHeader(Tolva_Network::kusMsgBatch, 999, axNested));
    Bytes axShort = axBatch;
    axShort.pop_back();
    Put("message_batch", "seed_cut", WithWireHeader(Tolva_Network::kusMsgBatch, 999, axShort));
    Put("message_batch", "seed_replicated", WithWireHeader(Tolva_Network::kusMsgBatch, 999, axReplicated));
    Put("message_batch", "seed_single", WithWireHeader(0x8007, 8, Bytes{1, 2, 3, 4}));
}
} // namespace Tolva_FuzzSeeds
