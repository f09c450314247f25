// Seeds of the network harnesses: packed headers of every width and batches
// as the batch buffers write them, nested, cut short and with a replicated
// payload of an unknown type.
#include "Tests/Fuzz/Support/Tolva_FuzzNetMsgTypes.h"
#include "Tolva/Independent/Core/Tolva_BitPacker.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tests/Tolva/Independent/Core/Tolva_TestTickSource.h"
#include "Tolva/Independent/Network/Tolva_NetMsg_UpdateData.h"
#include "Tolva/Independent/Network/Tolva_NetMsg_CompressedPositions.h"
#include "Tolva/Independent/Network/Tolva_NetMsg_Recipients.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_MessageHeader.h"
#include "Tolva/Independent/Network/Tolva_MessagePacking.h"
#include "Tolva/Independent/Network/Tolva_NetSocket.h"
#include "Tolva/Independent/Network/Tolva_NetTransport_System.h"
#include "Tolva/Independent/Network/Tolva_NetWire.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace Tolva_FuzzSeeds
{
using Bytes = std::vector<unsigned char>;
// Makes the seeds of the message_header, message_batch, netmsg_record, delta_package and
// transport_packet harnesses, with NetworkMessages as the entry. Plain messages are packed one by
// one, joined by Cat and wrapped by WithWireHeader; update packages are chained together through
// DeltaPackage; transport packets get a header and then a record frame. The position compression,
// the registered message types, the tick source and the timers are shared state, so
// NetworkMessages sets them before packing and puts them back or shuts them down after each block.
void Put(char const* szHarness, char const* szName, Bytes const& axBytes);

namespace
{
// Packs into a buffer big enough for the largest header plus the payload, then trims it to the
// size the packer returns, as the header's length depends on its values.
Bytes PackedMessage(unsigned short usID, unsigned short usClass, unsigned int uTarget, unsigned int uEntity, unsigned int uSize)
{
    Bytes axPayload(uSize);
    // A fixed pattern that gives the same seed on each run: 5, 18, 31 and so on, wrapping at 256,
    // so byte 20 is 265 - 256 = 9.
    for (unsigned int i = 0; i < uSize; ++i)
        axPayload[i] = static_cast<unsigned char>(i * 13 + 5);
    Tolva_Message xMessage;
    xMessage.usMsgID = usID;
    xMessage.usEntityClassification = usClass;
    xMessage.uTargetGuid = uTarget;
    xMessage.uEntityGuid = uEntity;
    xMessage.fTime = 3.25f;
    xMessage.uDataSize = uSize;
    // An empty vector's data() may or may not be null, so an empty payload is given as null
    // outright.
    xMessage.pData = uSize ? axPayload.data() : nullptr;
    Bytes axOut(Tolva_MessagePacking::kuMaxHeaderBytes + uSize);
    axOut.resize(Tolva_MessagePacking::PackMessageToBuffer(axOut.data(), static_cast<unsigned int>(axOut.size()), xMessage));
    return axOut;
}

// Nothing is put between the parts, so a reader can split them again only by the lengths they
// carry.
Bytes Cat(std::vector<Bytes> const& xParts)
{
    Bytes axOut;
    for (Bytes const& axPart : xParts)
        axOut.insert(axOut.end(), axPart.begin(), axPart.end());
    return axOut;
}

// The unpacked counterpart of PackedMessage: a header of fixed size, then the payload.
// uSizeAndFlags receives the bare size, so no flag is added.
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

// A packed header without classification or entity guid whose payload is a
// replicated record of uPackedSize bytes.
Bytes ReplicatedHeader(unsigned short usID, unsigned int uPackedSize, unsigned int uTarget)
{
    // The fields must be packed in exactly the order the header is read, since nothing in the bits
    // marks where one ends.
    Tolva_BitPacker xPacker(16);
    Tolva_MessagePacking::PackMsgID(xPacker, usID);
    xPacker.Pack(0, 1);
    // 999 stands for no target: the presence bit is then 0 and the guid is left out altogether.
    xPacker.Pack(uTarget != 999 ? 1 : 0, 1);
    if (uTarget != 999)
        Tolva_MessagePacking::PackGuid(xPacker, uTarget);
    xPacker.Pack(0, 1);
    xPacker.Pack(1, 1);
    xPacker.Pack(0, 32);
    xPacker.Pack(1, 1);
    xPacker.Pack(1, 1);
    // Eleven bits hold at most 2047, so a replicated record must stay below 2048 bytes.
    xPacker.Pack(uPackedSize, 11);
    unsigned int uBytes = 0;
    unsigned char const* pucBytes = xPacker.GetResult(uBytes);
    // Copied out while xPacker, which made the bytes, still exists.
    return Bytes(pucBytes, pucBytes + uBytes);
}

// A record with every field away from its default.
Tolva_FuzzNetMsgTypes::Record SampleRecord()
{
    Tolva_FuzzNetMsgTypes::Record xRecord = {};
    // Runs from 0xF0 to 0xFF, so the sixteen bytes all differ and have their top bit set.
    for (unsigned int i = 0; i < 16; ++i)
        xRecord.aucIntegers[i] = static_cast<unsigned char>(0xF0 + i);
    xRecord.fFloat = -2.5f;
    // The fractions are 1/4, 1/2 and 1/64, which a float holds exactly; a difference after reading
    // back therefore comes from the packing.
    float const afPosition[3] = { 300.25f, -12.5f, 1000.015625f };
    std::memcpy(xRecord.afVector3, afPosition, sizeof afPosition);
    std::memcpy(xRecord.afEuler, afPosition, sizeof afPosition);
    std::memcpy(xRecord.afPosition, afPosition, sizeof afPosition);
    std::memcpy(xRecord.afOptionalPosition, afPosition, sizeof afPosition);
    // Four halves squared add up to 1, so this is a unit quaternion.
    float const afQuat[4] = { 0.5f, -0.5f, 0.5f, 0.5f };
    std::memcpy(xRecord.afQuat, afQuat, sizeof afQuat);
    std::memcpy(xRecord.afCompressedQuat, afQuat, sizeof afQuat);
    // The other two components stay 0 and sin² + cos² is 1, so the length is one, with both parts
    // negative.
    xRecord.afUpright[1] = -std::sin(0.75f);
    xRecord.afUpright[3] = -std::cos(0.75f);
    xRecord.afOptionalQuat[3] = 1.0f;
    xRecord.fRanged = 1.25f;
    xRecord.ucIntBits = 0x1F;
    xRecord.uBitField = 0x1A38;
    // 0x20AC does not fit in one byte and 0xE9 lies above ASCII, so the string covers characters
    // of different widths before its closing zeros.
    unsigned int const auString[] = { 'n', 0x20AC, 0xE9, 'q', 0, 0 };
    std::memcpy(xRecord.auString, auString, sizeof auString);
    // Just above 0x40000, so the guid needs 19 bits.
    xRecord.uGuid = 0x40001;
    xRecord.uContainer = 0x0102;
    return xRecord;
}

// Update packages (message 172) as the server writes them: entry headers by
// the package itself, bodies through the record type.
class DeltaPackage
{
public:
    // The package is restarted before the first entry, so a new DeltaPackage can be chained on at
    // once.
    DeltaPackage() { m_xPackage.Restart(999); }
    // Writes the entry's header alone. The caller must follow it with a body, from Full or from
    // Field and Bits, or the next entry would be read as this one's body.
    DeltaPackage& Entry(unsigned int uGuid)
    {
        Tolva_Message xMessage;
        xMessage.usMsgID = Tolva_FuzzNetMsgTypes::kusMsgID;
        xMessage.uEntityGuid = uGuid;
        m_xPackage.AddMessageHeader(xMessage);
        return *this;
    }
    DeltaPackage& TimeOffset(float fSeconds)
    {
        // One frame of that length on the stepped clock the packages are written under.
        Tolva_TestTickSource::Advance(fSeconds);
        // The tick source moves first, the timers then take up the new time, and only after that
        // is the offset added; in another order the package would carry the old time.
        Tolva_Timers::HandlePrimaryTimer();
        m_xPackage.AddTimeOffset();
        return *this;
    }
    // Raw bits for codes and closing flags. The caller answers for value and width, and no entry
    // is counted.
    DeltaPackage& Bits(unsigned int uValue, unsigned int uBits)
    {
        m_xPackage.xPacker.Pack(uValue, uBits);
        return *this;
    }
    DeltaPackage& Full(Tolva_FuzzNetMsgTypes::Record const& xRecord)
    {
        Tolva_BitPacker* apxTo[] = { &m_xPackage.xPacker };
        Tolva_NetMsg_Recipients xTo(apxTo, 1);
        xTo.AddBits(Tolva_NetMsg::kuCodeFull, Tolva_NetMsg::kuCodeBits);
        Tolva_FuzzNetMsgTypes::Get()->PackWholeMessage(&xRecord, xTo);
        // The closing bit of the entry, 0 here. Entries built from Field must add theirs with
        // Bits.
        xTo.AddBits(0, 1);
        return *this;
    }
    // Field uField of the record with its code.
    DeltaPackage& Field(unsigned int uField, Tolva_FuzzNetMsgTypes::Record const& xRecord)
    {
        Tolva_BitPacker* apxTo[] = { &m_xPackage.xPacker };
        Tolva_NetMsg_Recipients xTo(apxTo, 1);
        // The code of a single field is its own index, packed kuCodeBits wide.
        xTo.AddBits(uField, Tolva_NetMsg::kuCodeBits);
        Tolva_NetMsg_Field const& rxField = Tolva_FuzzNetMsgTypes::Get()->GetField(uField);
        // The field's place is found through its byte offset, so xRecord must have the layout the
        // type was registered with.
        rxField.AddDataToMessage(reinterpret_cast<unsigned char const*>(&xRecord) + rxField.usOffset, xTo);
        return *this;
    }
    Bytes Take()
    {
        // Byte 0 holds the number of entries, which is known only when the last one is in. It is a
        // single byte, so a package can hold at most 255.
        m_xPackage.xPacker.SetByte(0, static_cast<unsigned char>(m_xPackage.uNumEntries));
        unsigned int uBytes = 0;
        unsigned char const* pucBytes = m_xPackage.xPacker.GetResult(uBytes);
        // Returned as a copy, because the DeltaPackage of a chained call is a temporary that ends
        // with the statement.
        return Bytes(pucBytes, pucBytes + uBytes);
    }

private:
    Tolva_NetMsg_UpdateData m_xPackage;
};

// Records of the transport packet harness: flags, 16-bit length, bytes.
// Flags: 1 from the known peer, 2 checksum made right, bits 2-7 time x 40 ms.
Bytes TransportRecord(unsigned char ucFlags, Bytes const& axPacket)
{
    // The length goes low byte first: 1600 is 0x0640 and becomes 0x40, 0x06. Packets must stay
    // within 65535 bytes.
    Bytes axOut{ucFlags, static_cast<unsigned char>(axPacket.size()), static_cast<unsigned char>(axPacket.size() >> 8)};
    axOut.insert(axOut.end(), axPacket.begin(), axPacket.end());
    return axOut;
}

// A packet: sequence, checksum left 0 (the harness makes it), type, version, body.
Bytes TransportPacket(unsigned short usSequence, unsigned short usType, Bytes const& axBody, bool bVersion = true)
{
    // Sequence at 0, checksum at 2, type at 4 and version at 6, each two bytes. Without the
    // version the header is 6 bytes and the body follows the type directly.
    Bytes axOut(bVersion ? 8 : 6);
    Tolva_NetWire::Put16(axOut.data(), usSequence);
    Tolva_NetWire::Put16(axOut.data() + 4, usType);
    if (bVersion)
        Tolva_NetWire::Put16(axOut.data() + 6, static_cast<uint16_t>(Tolva_NetTransport_System::Project_GetVersionID()));
    axOut.insert(axOut.end(), axBody.begin(), axBody.end());
    return axOut;
}

// The harness's server challenge is 0x11223344.
Bytes ConnectBlock(unsigned short usJoining)
{
    Bytes axBlock(Tolva_NetTransport_System::GetSizeOfConnectData());
    Tolva_NetTransport_System::FillOutConnectData(axBlock.data(), 0x11223344u);
    // Set after the block has been filled, so the caller's value is the one that stays at offset
    // 2.
    Tolva_NetWire::Put16(axBlock.data() + 2, usJoining);
    return axBlock;
}

Bytes U32(unsigned uValue)
{
    Bytes axOut(4);
    Tolva_NetWire::Put32(axOut.data(), uValue);
    return axOut;
}

void TransportPackets()
{
    using namespace Tolva_NetPacket;
    // Sequence and checksum, then a message with its wire header: there is no transport type or
    // version. The variant below differs in its sequence alone, 3 in place of 0.
    Bytes const axEngine = Cat({Bytes{0, 0, 0, 0}, WithWireHeader(205, 0, Bytes{1, 2, 3, 4})});
    Bytes axEngineSequenced = Cat({Bytes{3, 0, 0, 0}, WithWireHeader(205, 0, Bytes{1, 2, 3, 4})});
    // The order is that of a session: the challenge and client requests come with flags 2, and the
    // records after them carry bit 1 as the known peer. 8 << 2 puts 8 x 40 = 320 ms in the flags,
    // 30 << 2 puts 1200 ms.
    Put("transport_packet", "seed_server_session",
        Cat({Bytes{0}, TransportRecord(2, TransportPacket(1, kusChallengeRequest, Cat({U32(0), U32(0)}))),
             TransportRecord(2, TransportPacket(2, kusClientRequest, ConnectBlock(1))),
             TransportRecord(3 | (8 << 2), TransportPacket(0, kusPing, U32(1234))),
             TransportRecord(3, TransportPacket(0, kusAcknowledgement, Bytes{1, 0, 2, 0})),
             TransportRecord(3 | (30 << 2), TransportPacket(0, kusKeepAlive, {})),
             TransportRecord(3, axEngine), TransportRecord(3, axEngineSequenced),
             TransportRecord(3, TransportPacket(0, kusClosed, Bytes{2, 0}))}));
    // The client's side of the exchange, with the same challenge value that ConnectBlock uses. 63
    // << 2 is the longest time six bits can give, 2520 ms.
    Put("transport_packet", "seed_client_handshake",
        Cat({Bytes{1}, TransportRecord(3, TransportPacket(0, kusChallengeResponse, Cat({U32(0x11223344u), U32(0)}))),
             TransportRecord(3, TransportPacket(1, kusConnected, U32(0))),
             TransportRecord(3 | (63 << 2), TransportPacket(0, kusPong, U32(50000))),
             TransportRecord(3, TransportPacket(0, kusRejected, U32(14))),
             TransportRecord(3, TransportPacket(0, kusLatencyList, Cat({U32(1000), U32(40)})))}));
    // Text straight after the first byte: no flags, no length and no closing zero.
    Put("transport_packet", "seed_address_text", Bytes{4, '1', '0', '.', '0', '.', '0', '.', '2', ':', '3', '6', '5', '8'});
    // A 7-byte client request to an existing connection: cut before its version.
    Put("transport_packet", "regress_short_client_request", Bytes{0, 3, 7, 0, 0, 0, 0, 0, 2, 0xF0, 0});
    Bytes axLong = TransportPacket(5, kusClientRequest, ConnectBlock(2));
    // Well-formed at the front and padded to 1600 bytes, so size alone sets it apart.
    axLong.resize(1600, 0xEE);
    // One odd shape per record: a request with flags 0, whose checksum stays 0, the 1600-byte one,
    // a packet without its version, a sequence that jumps to 70, and three bytes that end inside
    // the checksum.
    Put("transport_packet", "seed_refusals",
        Cat({Bytes{2}, TransportRecord(2, TransportPacket(0, kusClientRequest, ConnectBlock(1))),
             TransportRecord(0, TransportPacket(4, kusClientRequest, ConnectBlock(1))), TransportRecord(2, axLong),
             TransportRecord(2, TransportPacket(0, kusLatencyList, Bytes{}, false)),
             TransportRecord(2, Bytes{0, 0, 0, 0, 0x11, 0xF0, 0}),
             TransportRecord(3, TransportPacket(70, kusKeepAlive, {})),
             TransportRecord(3, Bytes{1, 0, 0}),
             TransportRecord(1, TransportPacket(0, kusDropped, {})),
             TransportRecord(2, TransportPacket(0, kusEnumHostsRequest, Bytes(12, 0)))}));
}
} // namespace

void NetworkMessages()
{
    // Replicated records: every field type, under the engine's and the game's position settings.
    {
        Tolva_FuzzNetMsgTypes::Record const xRecord = SampleRecord();
        for (unsigned char ucSetting : { 0, 1 })
        {
            Tolva_NetMsg_CompressedPositionSettings const xGame = { 14, 12, 13, 6 };
            // The setting is global and decides how positions are packed, so it must be in place
            // before PackWholeMessage runs.
            Tolva_NetMsg_CompressedPositions::SetCompression(ucSetting ? xGame : Tolva_NetMsg_CompressedPositionSettings_Normal);
            Tolva_BitPacker xPacker(256);
            Tolva_BitPacker* apxTo[] = { &xPacker };
            Tolva_NetMsg_Recipients xTo(apxTo, 1);
            Tolva_FuzzNetMsgTypes::Get()->PackWholeMessage(&xRecord, xTo);
            unsigned int uBytes = 0;
            unsigned char const* pucBytes = xPacker.GetResult(uBytes);
            // The first byte tells which setting the record was packed under, as the packed bits
            // do not.
            Bytes axSeed{ ucSetting };
            axSeed.insert(axSeed.end(), pucBytes, pucBytes + uBytes);
            Put("netmsg_record", ucSetting ? "seed_game_setting" : "seed_engine_setting", axSeed);
            // The batch is made in the first pass only, from the record packed under the engine's
            // setting.
            if (ucSetting)
                continue;
            // The same record in a batch, between two plain messages.
            Bytes const axBatch = Cat({PackedMessage(0x8001, 0, 1, 999, 4), ReplicatedHeader(Tolva_FuzzNetMsgTypes::kusMsgID, uBytes, 1),
                                       Bytes(pucBytes, pucBytes + uBytes), PackedMessage(0x8002, 0, 1, 999, 2)});
            Put("message_batch", "seed_replicated_known", WithWireHeader(Tolva_Network::kusMsgBatch, 999, axBatch));
        }
        // The last pass leaves the game's setting on; without this the update packages further
        // down would be packed under it.
        Tolva_NetMsg_CompressedPositions::SetCompression(Tolva_NetMsg_CompressedPositionSettings_Normal);
        Tolva_NetMsg::UnregisterAll();
    }

    // Varied on purpose of width: ids below and above 0x8000, targets from 1 to 0x40000, and
    // payloads of 0, 4, 8 and 40 bytes. The header, batch and cut seeds all use it.
    Bytes const axBatch = Cat({PackedMessage(0x8001, 0, 1, 999, 4), PackedMessage(17, 0x8000, 8, 1000, 0),
                               PackedMessage(0x8002, 3, 0x40000, 2048, 40), PackedMessage(90, 0, 1, 999, 8)});
    Put("message_header", "seed_widths", axBatch);
    Put("message_header", "seed_minimal", PackedMessage(1, 0, 999, 999, 0));

    // The header announces two bytes and two follow, so the plain message behind them starts where
    // a reader that skips the unknown payload arrives.
    Bytes const axReplicated = Cat({ReplicatedHeader(0x8003, 2, 999), Bytes{7, 7}, PackedMessage(0x8004, 0, 1, 999, 4)});
    Put("message_header", "seed_replicated", axReplicated);

    Put("message_batch", "seed_batch", WithWireHeader(Tolva_Network::kusMsgBatch, 999, axBatch));
    Bytes const axInner = Cat({PackedMessage(0x8005, 0, 1, 999, 4), PackedMessage(0x8006, 0, 1, 999, 0)});
    Bytes axNested = axInner;
    // Each round wraps all bytes so far in a batch message and adds the two plain ones again. Five
    // rounds give five batches inside one another and 2 + 5 x 2 = 12 plain messages; the wire
    // header adds a sixth batch around them.
    for (int i = 0; i < 5; ++i)
    {
        Tolva_Message xMessage;
        xMessage.usMsgID = Tolva_Network::kusMsgBatch;
        xMessage.uDataSize = static_cast<unsigned int>(axNested.size());
        // Points into axNested, so the message has to be packed before axNested is replaced at the
        // end of the round.
        xMessage.pData = axNested.data();
        Bytes axOut(Tolva_MessagePacking::kuMaxHeaderBytes + axNested.size());
        axOut.resize(Tolva_MessagePacking::PackMessageToBuffer(axOut.data(), static_cast<unsigned int>(axOut.size()), xMessage));
        axNested = Cat({axOut, axInner});
    }
    Put("message_batch", "seed_nested", WithWireHeader(Tolva_Network::kusMsgBatch, 999, axNested));
    Bytes axShort = axBatch;
    // Takes the last byte of the last message's payload. The wire header is made afterwards from
    // the shorter size, so the outer length is right and the shortfall shows only inside the
    // batch.
    axShort.pop_back();
    Put("message_batch", "seed_cut", WithWireHeader(Tolva_Network::kusMsgBatch, 999, axShort));
    Put("message_batch", "seed_replicated", WithWireHeader(Tolva_Network::kusMsgBatch, 999, axReplicated));
    // An ordinary message id in the wire header, so the payload is not a batch.
    Put("message_batch", "seed_single", WithWireHeader(0x8007, 8, Bytes{1, 2, 3, 4}));

    // Update packages for the client of the delta_package harness, which
    // holds a reference record for one guid and an instance for another.
    {
        using namespace Tolva_FuzzNetMsgTypes;
        Record const xRecord = SampleRecord();
        // Differs from xRecord in two values: the first integer byte goes from 0xF0 to 0x11 and
        // fRanged from 1.25 to 0.5.
        Record xMoved = xRecord;
        xMoved.aucIntegers[0] = 0x11;
        xMoved.fRanged = 0.5f;
        // The server clock from 0 on a hand-stepped tick source, so time offsets are exact.
        Tolva_TestTickSource::Install(0);
        // Follows the install of the tick source, so the timers start on the stepped clock and not
        // on the real one.
        Tolva_Timers::Initialise();
        Bytes const axFullNew = DeltaPackage().Entry(1003).Full(xRecord).Take();
        Put("delta_package", "seed_full_new", axFullNew);
        // The same package as it reaches a client handler.
        Put("message_batch", "seed_update_package", WithWireHeader(Tolva_Network::kusMsgUpdatePackage, 1, axFullNew));
        // One package with the different kinds of body: a field list closed by kuCodeEndList, a
        // record equal to its reference, and a full record. The time offset stands between the
        // first two entries.
        Put("delta_package", "seed_mixed",
            DeltaPackage()
                .Entry(kuDeltaSlaveGuid).Field(0, xMoved).Field(13, xMoved).Bits(Tolva_NetMsg::kuCodeEndList, 6).Bits(1, 1)
                .TimeOffset(0.04f)
                .Entry(kuDeltaReferenceGuid).Bits(Tolva_NetMsg::kuCodeSameAsReference, 6).Bits(0, 1)
                .Entry(1005).Field(0, xMoved).Bits(Tolva_NetMsg::kuCodeEndList, 6).Bits(0, 1)
                .Entry(1004).Full(xMoved)
                .Take());
        // kuCodeAgainstReference comes before the field list, so the two fields are changes to the
        // reference record.
        Put("delta_package", "seed_reference_changes",
            DeltaPackage()
                .Entry(kuDeltaReferenceGuid).Bits(Tolva_NetMsg::kuCodeAgainstReference, 6).Field(0, xMoved).Field(13, xMoved)
                .Bits(Tolva_NetMsg::kuCodeEndList, 6).Bits(0, 1)
                .Take());
        // Entities going away on their record (bit 1 of the second byte, see
        // the harness): a new one, the known instance through a delta after
        // a pause (two hand-overs), then a new one that stays.
        Record xGone = xRecord;
        // SampleRecord gives this byte 0xF1, with bit 1 clear; setting it makes 0xF3, so xRecord
        // itself still describes an entity that stays.
        xGone.aucIntegers[1] |= 2;
        // The middle entry sends field 1 alone, enough to carry the changed byte.
        Put("delta_package", "seed_entity_gone",
            DeltaPackage()
                .Entry(1007).Full(xGone)
                .Entry(kuDeltaSlaveGuid).Field(1, xGone).Bits(Tolva_NetMsg::kuCodeEndList, 6).Bits(1, 1)
                .Entry(1008).Full(xRecord)
                .Take());
        Bytes axCut = DeltaPackage().Entry(1003).Full(xRecord).Entry(1006).Full(xMoved).Take();
        // Cut from the end, so the first byte still announces two entries while the second one's
        // bits run out.
        axCut.resize(axCut.size() - 9);
        Put("delta_package", "seed_cut", axCut);
        // The reverse of the set-up: the timers go while their tick source is still installed.
        Tolva_Timers::Shutdown();
        Tolva_TestTickSource::Uninstall();
        // Needed a second time, because the record type was fetched again after the first call.
        Tolva_NetMsg::UnregisterAll();
    }

    TransportPackets();
}
} // namespace Tolva_FuzzSeeds
