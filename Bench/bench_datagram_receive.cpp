// Received datagrams as a connection handles them: 64 sequenced engine-message
// packets of 280 bytes (20-byte message header, 256-byte payload) through the
// socket's receive path (checksum, sequence window, acknowledgement slot, the
// engine's receive queue), vs the engine's byte hash alone over the same
// checksummed bytes.
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_MessageHeader.h"
#include "Tolva/Independent/Network/Tolva_NetConnection.h"
#include "Tolva/Independent/Network/Tolva_NetSocket.h"
#include "Tolva/Independent/Network/Tolva_NetTransport_System.h"
#include "Tolva/Independent/Network/Tolva_NetWire.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace
{
constexpr unsigned kuPackets = 64;
constexpr unsigned kuPayload = 256;
// Two 16-bit fields lead each datagram, the sequence number at offset 0 and the checksum at offset
// 2, hence the 4: 4 + 20 + 256 = 280 bytes.
constexpr unsigned kuPacketBytes = 4 + Tolva_MessageHeader::kuBytes + kuPayload;
constexpr unsigned kuPeer = 0x0A000002u;
constexpr unsigned short kusPeerPort = 3658;
// Batches between drains of the receive queue (which holds 1,500 messages).
constexpr unsigned kuBatchesPerDrain = 16;

// Stubs out the platform calls, so no operating-system socket takes part. The benchmark hands
// datagrams straight to HandleMessage, and a send reports success without doing anything.
class QuietSocket final : public Tolva_NetSocket
{
public:
    QuietSocket() : Tolva_NetSocket(0, 0) {}
    int API_GetLastError() override { return 0; }
    int API_Bind(unsigned, unsigned short&) override { return 0; }
    void API_Close() override {}
    int API_ReceiveMessages() override { return 0; }
    bool API_SendTo(Tolva_NetSocket_MessageInfo const*) override { return true; }
    void API_SetBroadcastEnabled(bool) override {}
};

bool Consume(Tolva_Message const*) { return true; }

// Builds the datagrams complete but for the sequence number, whose two bytes stay zero until the
// receive loop stamps them. Both benchmarks use these bytes.
std::vector<unsigned char> MakePackets()
{
    std::vector<unsigned char> xBytes(kuPackets * kuPacketBytes);
    for (unsigned u = 0; u < kuPackets; ++u)
    {
        unsigned char* pucPacket = xBytes.data() + u * kuPacketBytes;
        Tolva_MessageHeader xHeader;
        xHeader.usMsgID = static_cast<unsigned short>(0x8000 + u);
        xHeader.uTargetGuid = TOLVA_MSGTARGET_SERVER;
        xHeader.uSizeAndFlags = kuPayload | Tolva_MessageHeader::kuGuaranteedBit;
        xHeader.ToBytes(pucPacket + 4);
        // The payload starts at 24, after the 4 leading bytes and the 20-byte header. Packet 1
        // begins 7, 8, 9, and no two packets start with the same byte.
        for (unsigned b = 0; b < kuPayload; ++b)
            pucPacket[24 + b] = static_cast<unsigned char>(u * 7 + b);
        // Must come after the header and payload are written, since the checksum covers all 276
        // bytes from offset 4 on.
        Tolva_NetWire::Put16(pucPacket + 2, Tolva_NetTransport_System::ComputeChecksum(pucPacket + 4, kuPacketBytes - 4, false));
    }
    return xBytes;
}

void BM_Datagram_ReceiveSequenced(benchmark::State& state)
{
    Tolva_Network::Initialise(false, true, &Consume, &Consume, 1, 1, 1, nullptr);
    QuietSocket xSocket;
    xSocket.AllocateConnectionsArray(1);
    // HandleMessage is later given this same address and port, so the datagrams belong to this
    // connection.
    xSocket.CreateConnection(kuPeer, kusPeerPort, 0, 0, false);
    std::vector<unsigned char> xPackets = MakePackets();
    // Carries on across batches and wraps from 65535 to 0, so the 64 reused buffers do not come
    // back under the numbers of the batch before.
    unsigned short usSequence = 0;
    unsigned uBatches = 0;
    for (auto _ : state)
    {
        for (unsigned u = 0; u < kuPackets; ++u)
        {
            unsigned char* pucPacket = xPackets.data() + u * kuPacketBytes;
            // The sequence number lies outside the checksummed bytes.
            do
                ++usSequence;
            while (Tolva_NetConnection::IsReservedSequenceNumber(usSequence));
            Tolva_NetWire::Put16(pucPacket, usSequence);
            xSocket.HandleMessage(pucPacket, kuPacketBytes, kuPeer, kusPeerPort);
        }
        // 16 batches queue 1,024 messages, which fits the receive queue; 24 batches would make
        // 1,536 and overflow it. The drain runs with the clock paused.
        if (++uBatches == kuBatchesPerDrain)
        {
            state.PauseTiming();
            Tolva_Network::Update();
            uBatches = 0;
            state.ResumeTiming();
        }
    }
    // A dropped message skips part of the work being measured, so such a run reports an error.
    if (Tolva_Network::GetReceivedMessagesDropped() != 0)
        state.SkipWithError("messages dropped");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kuPackets * kuPacketBytes);
    xSocket.DeallocateConnectionsArray();
    Tolva_Network::Shutdown();
}
BENCHMARK(BM_Datagram_ReceiveSequenced);

// Baseline: the byte hash of the same bytes (what the checksum is built on).
void BM_Datagram_HashOnly(benchmark::State& state)
{
    std::vector<unsigned char> const xPackets = MakePackets();
    for (auto _ : state)
    {
        unsigned uSum = 0;
        for (unsigned u = 0; u < kuPackets; ++u)
            uSum += Tolva_GetHashID_Binary(xPackets.data() + u * kuPacketBytes + 4, kuPacketBytes - 4);
        benchmark::DoNotOptimize(uSum);
    }
    // Counts 280 bytes per packet although 276 are hashed, so the rate compares directly with the
    // receive benchmark's.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kuPackets * kuPacketBytes);
}
BENCHMARK(BM_Datagram_HashOnly);
} // namespace

BENCHMARK_MAIN();
