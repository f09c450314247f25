// A frame's messages for one machine: 48 messages (engine and game
// identifiers, some classified, target codes and player or entity guids,
// payloads of 0 to 28 bytes) packed into batch buffers of 1112 bytes and read
// back, vs a plain copy of the same fields (a 20-byte header and the payload)
// into and out of a byte buffer.
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_MessageHeader.h"
#include "Tolva/Independent/Network/Tolva_MessagePacking.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace
{
constexpr unsigned int kuMessages = 48;
constexpr unsigned int kuBufferBytes = 1112;

// The messages point into the payload vectors of the same Frame, so the Frame must outlive their
// use, and a copy's messages would still point at the source's payloads.
struct Frame
{
    Frame()
    {
        // Both outer vectors get their full size first, so no later growth moves anything a
        // message points to.
        m_axPayloads.resize(kuMessages);
        m_axMessages.resize(kuMessages);
        for (unsigned int i = 0; i < kuMessages; ++i)
        {
            // Sizes step by 4 and repeat every 8 messages: message 7 has 28 bytes, message 8 has
            // none.
            m_axPayloads[i].resize((i * 4) % 32);
            for (size_t b = 0; b < m_axPayloads[i].size(); ++b)
                m_axPayloads[i][b] = static_cast<unsigned char>(i + b);
            Tolva_Message& rxMessage = m_axMessages[i];
            // The identifiers are distinct across the frame, which BM_MessagePacking_UnpackFrame
            // relies on to notice the end of a buffer.
            rxMessage.usMsgID = static_cast<unsigned short>(i % 3 ? 0x8000 + i : 100 + i);
            rxMessage.usEntityClassification = static_cast<unsigned short>(i % 4 ? 0 : 0x8000 + i);
            rxMessage.uTargetGuid = i % 2 ? 1 : 10000000 + i;
            rxMessage.uEntityGuid = i % 5 ? 1000 + i % 4 : 999;
            rxMessage.fTime = 12.5f + i;
            rxMessage.uDataSize = static_cast<unsigned int>(m_axPayloads[i].size());
            rxMessage.pData = m_axPayloads[i].empty() ? nullptr : m_axPayloads[i].data();
        }
    }
    std::vector<std::vector<unsigned char>> m_axPayloads;
    std::vector<Tolva_Message> m_axMessages;
};

// Packs the frame into as many buffers as it needs; answers the bytes used.
unsigned int PackFrame(Frame const& rxFrame, std::vector<unsigned char>& rxBuffers)
{
    unsigned int uBuffer = 0, uUsed = 0, uTotal = 0;
    for (Tolva_Message const& rxMessage : rxFrame.m_axMessages)
    {
        // Offers the space left in the current buffer. A result of 0 is taken as full: with uUsed
        // at 1100, that amount goes into uTotal and the message is packed again at offset 1112,
        // the start of the next buffer. A message must therefore fit an empty buffer, and
        // rxBuffers must have room for the buffers opened.
        unsigned int uBytes = Tolva_MessagePacking::PackMessageToBuffer(rxBuffers.data() + uBuffer * kuBufferBytes + uUsed,
                                                                        kuBufferBytes - uUsed, rxMessage);
        if (!uBytes)
        {
            ++uBuffer;
            uTotal += uUsed;
            uUsed = 0;
            uBytes = Tolva_MessagePacking::PackMessageToBuffer(rxBuffers.data() + uBuffer * kuBufferBytes, kuBufferBytes, rxMessage);
        }
        uUsed += uBytes;
    }
    // Counts packed bytes only; the unused tails of closed buffers are left out.
    return uTotal + uUsed;
}

void BM_MessagePacking_PackFrame(benchmark::State& state)
{
    Frame const xFrame;
    std::vector<unsigned char> xBuffers(4 * kuBufferBytes);
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(PackFrame(xFrame, xBuffers));
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kuMessages);
}
BENCHMARK(BM_MessagePacking_PackFrame);

void BM_MessagePacking_UnpackFrame(benchmark::State& state)
{
    Frame const xFrame;
    std::vector<unsigned char> xBuffers(4 * kuBufferBytes);
    // Packing happens once, outside the timed loop, so this row measures reading alone.
    PackFrame(xFrame, xBuffers);
    std::vector<Tolva_MessageHeader> xHeaders(kuMessages);
    // Each message gets a 32-byte slot, enough for the largest payload of 28 bytes.
    std::vector<unsigned char> xPayloads(kuMessages * 32);
    for (auto _ : state)
    {
        unsigned int uBuffer = 0, uOffset = 0;
        for (unsigned int i = 0; i < kuMessages; ++i)
        {
            unsigned int uPacked = 0;
            unsigned char const* pucSource = xBuffers.data() + uBuffer * kuBufferBytes + uOffset;
            unsigned char const* pucPayload = Tolva_MessagePacking::UnpackBufferToMessageHeader(
                pucSource, kuBufferBytes - uOffset, false, xHeaders[i], uPacked);
            // The reader is not told where a buffer's used bytes end, so leftover bytes might
            // still decode as a header. Comparing the identifier with the expected one catches
            // that as well as a null result.
            if (!pucPayload || xHeaders[i].usMsgID != xFrame.m_axMessages[i].usMsgID)
            {
                ++uBuffer;   // the rest of this buffer was left unused
                uOffset = 0;
                // pucSource has to move along with the buffer, because the offset below is
                // computed from it.
                pucSource = xBuffers.data() + uBuffer * kuBufferBytes;
                pucPayload = Tolva_MessagePacking::UnpackBufferToMessageHeader(pucSource, kuBufferBytes, false, xHeaders[i], uPacked);
            }
            unsigned int const uSize = xHeaders[i].GetDataSize();
            std::memcpy(xPayloads.data() + i * 32, pucPayload, uSize);
            // The packed header's length is the distance from source to payload. A payload
            // starting 9 bytes in with 4 bytes of data moves the offset on by 13.
            uOffset += static_cast<unsigned int>(pucPayload - pucSource) + uSize;
        }
        benchmark::DoNotOptimize(xHeaders.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kuMessages);
}
BENCHMARK(BM_MessagePacking_UnpackFrame);

// Baseline: the same fields copied as they are, out and back.
void BM_MessagePacking_PlainCopyFrame(benchmark::State& state)
{
    Frame const xFrame;
    // Room for a 20-byte header and a 32-byte payload per message, more than the frame fills.
    std::vector<unsigned char> xBuffer(kuMessages * (20 + 32));
    std::vector<Tolva_MessageHeader> xHeaders(kuMessages);
    std::vector<unsigned char> xPayloads(kuMessages * 32);
    for (auto _ : state)
    {
        unsigned int uUsed = 0;
        for (Tolva_Message const& rxMessage : xFrame.m_axMessages)
        {
            Tolva_MessageHeader xHeader;
            xHeader.usMsgID = rxMessage.usMsgID;
            xHeader.usEntityClassification = rxMessage.usEntityClassification;
            xHeader.uTargetGuid = rxMessage.uTargetGuid;
            xHeader.uEntityGuid = rxMessage.uEntityGuid;
            xHeader.fTime = rxMessage.fTime;
            // Only the size is stored, with no flag bits added, and GetDataSize reads it back in
            // the second half.
            xHeader.uSizeAndFlags = rxMessage.uDataSize;
            std::memcpy(xBuffer.data() + uUsed, &xHeader, sizeof xHeader);
            // Empty messages have a null pData, which must not be passed to memcpy even with a
            // size of 0.
            if (rxMessage.uDataSize)
                std::memcpy(xBuffer.data() + uUsed + sizeof xHeader, rxMessage.pData, rxMessage.uDataSize);
            uUsed += static_cast<unsigned int>(sizeof xHeader) + rxMessage.uDataSize;
        }
        // A compiler barrier between the two halves, so the copy out is treated as done before the
        // copy back starts.
        benchmark::ClobberMemory();
        unsigned int uOffset = 0;
        for (unsigned int i = 0; i < kuMessages; ++i)
        {
            std::memcpy(&xHeaders[i], xBuffer.data() + uOffset, sizeof(Tolva_MessageHeader));
            unsigned int const uSize = xHeaders[i].GetDataSize();
            std::memcpy(xPayloads.data() + i * 32, xBuffer.data() + uOffset + sizeof(Tolva_MessageHeader), uSize);
            uOffset += static_cast<unsigned int>(sizeof(Tolva_MessageHeader)) + uSize;
        }
        benchmark::DoNotOptimize(xHeaders.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kuMessages);
}
BENCHMARK(BM_MessagePacking_PlainCopyFrame);
} // namespace

BENCHMARK_MAIN();
