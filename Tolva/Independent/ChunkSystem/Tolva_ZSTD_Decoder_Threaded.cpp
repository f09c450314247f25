#include "Tolva/Independent/ChunkSystem/Tolva_ZSTD_Decoder_Threaded.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Decoder_Raw.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <zstd.h>

#include <cstdlib>
#include <cstring>
#include <new>

Tolva_ZSTD_Decoder_Threaded::Tolva_ZSTD_Decoder_Threaded() = default;

Tolva_ZSTD_Decoder_Threaded::~Tolva_ZSTD_Decoder_Threaded()
{
    End();
    LetThreadsGo();
    DecoderShutdown();
    std::free(m_pInputRing);
    std::free(m_pOutputRing);
    m_pInputRing = m_pOutputRing = nullptr;
}

void Tolva_ZSTD_Decoder_Threaded::Fail(char const* reason)
{
    if (!m_bFailed.exchange(true, std::memory_order_acq_rel))
        Tolva_CommandConsole::Printf("ZSTD: %s (file handle %d)", reason, m_iHandle);
}

bool Tolva_ZSTD_Decoder_Threaded::DecoderInitialise()
{
    // The stream of the last archive is reset, not made again.
    if (!m_pStream)
        m_pStream = ZSTD_createDStream();
    return m_pStream && !ZSTD_isError(ZSTD_initDStream(m_pStream));
}

void Tolva_ZSTD_Decoder_Threaded::DecoderShutdown()
{
    if (m_pStream)
        ZSTD_freeDStream(m_pStream);
    m_pStream = nullptr;
}

bool Tolva_ZSTD_Decoder_Threaded::DecompressFunc(void const* src, unsigned int srcSize, unsigned int& srcPos, void* dst, unsigned int dstSize, unsigned int& dstPos)
{
    ZSTD_inBuffer xIn = { src, srcSize, srcPos };
    ZSTD_outBuffer xOut = { dst, dstSize, dstPos };
    size_t const uResult = ZSTD_decompressStream(m_pStream, &xOut, &xIn);
    srcPos = static_cast<unsigned int>(xIn.pos);
    dstPos = static_cast<unsigned int>(xOut.pos);
    return !ZSTD_isError(uResult);
}

bool Tolva_ZSTD_Decoder_Threaded::Begin(int handle, unsigned int compressedSize, unsigned int uncompressedSize)
{
    End();
    m_iHandle = handle;
    m_uCompressedSize = compressedSize;
    m_uUncompressedSize = uncompressedSize;
    m_uNumChunks = (compressedSize + kChunkSize - 1) / kChunkSize;
    m_uLastChunkSize = compressedSize - (m_uNumChunks ? (m_uNumChunks - 1) * kChunkSize : 0);
    m_uChunksRead.store(0);
    m_uChunksDecompressed.store(0);
    m_uOutputProduced.store(0);
    m_uOutputConsumed.store(0);
    m_bStop.store(false);
    m_bReadFinished.store(false);
    m_bDecompressFinished.store(false);
    m_bFailed.store(false);

    if (!m_pInputRing)
        m_pInputRing = static_cast<unsigned char*>(std::malloc(kInputRingSize));
    if (!m_pOutputRing)
        m_pOutputRing = static_cast<unsigned char*>(std::malloc(kOutputRingSize));
    if (!m_pInputRing || !m_pOutputRing || !DecoderInitialise())
    {
        Fail("cannot allocate the decoding rings");
        return false;
    }
    if (!StartThreads())
    {
        Fail("cannot start the decoding threads");
        return false;
    }
    m_bJobRunning = true;
    m_xReadStart.Platform_Signal();
    m_xDecompressStart.Platform_Signal();
    return true;
}

bool Tolva_ZSTD_Decoder_Threaded::StartThreads()
{
    if (m_xThreads.GetNumStarted() == 2)
        return true;
    m_bQuit.store(false);
    if (m_xThreads.Start("ZSTD Block read", &ReadThreadRun, this) &&
        m_xThreads.Start("ZSTD Block decompress", &DecompressThreadRun, this))
        return true;
    LetThreadsGo();
    return false;
}

void Tolva_ZSTD_Decoder_Threaded::LetThreadsGo()
{
    // Idle threads wait on their start semaphore: the quit flag, then one count each.
    m_bQuit.store(true, std::memory_order_release);
    m_xReadStart.Platform_Signal();
    m_xDecompressStart.Platform_Signal();
    m_xThreads.WaitForAll();
    while (m_xReadStart.Platform_TryWait()) {}
    while (m_xDecompressStart.Platform_TryWait()) {}
}

void Tolva_ZSTD_Decoder_Threaded::End()
{
    if (!m_bJobRunning)
        return;
    m_bStop.store(true, std::memory_order_seq_cst);
    m_xSlotWake.Notify();
    m_xChunkWake.Notify();
    m_xRoomWake.Notify();
    m_xJobDone.Platform_Wait();
    m_xJobDone.Platform_Wait();
    m_bJobRunning = false;
}

void Tolva_ZSTD_Decoder_Threaded::ReadThreadRun(void const* self)
{
    auto* pThis = static_cast<Tolva_ZSTD_Decoder_Threaded*>(const_cast<void*>(self));
    for (;;)
    {
        pThis->m_xReadStart.Platform_Wait();
        if (pThis->m_bQuit.load(std::memory_order_acquire))
            break;
        pThis->ReadThread();
        pThis->m_bReadFinished.store(true, std::memory_order_seq_cst);
        pThis->m_xChunkWake.Notify();
        pThis->m_xJobDone.Platform_Signal();
    }
    pThis->m_xThreads.Done();
}

void Tolva_ZSTD_Decoder_Threaded::DecompressThreadRun(void const* self)
{
    auto* pThis = static_cast<Tolva_ZSTD_Decoder_Threaded*>(const_cast<void*>(self));
    for (;;)
    {
        pThis->m_xDecompressStart.Platform_Wait();
        if (pThis->m_bQuit.load(std::memory_order_acquire))
            break;
        pThis->DecompressThread();
        pThis->m_bDecompressFinished.store(true, std::memory_order_seq_cst);
        pThis->m_xOutputWake.Notify();
        pThis->m_xJobDone.Platform_Signal();
    }
    pThis->m_xThreads.Done();
}

void Tolva_ZSTD_Decoder_Threaded::ReadThread()
{
    unsigned int uRead = 0;
    while (uRead < m_uNumChunks && !m_bStop.load(std::memory_order_acquire) && !HasFailed())
    {
        // A slot is free once the chunk that used it has been decompressed.
        m_xSlotWake.WaitUntil([&] {
            return uRead - m_uChunksDecompressed.load(std::memory_order_seq_cst) < kNumChunkSlots ||
                   m_bStop.load(std::memory_order_seq_cst) || HasFailed();
        });
        if (m_bStop.load(std::memory_order_acquire) || HasFailed())
            return;
        unsigned int const uSize = (uRead + 1 == m_uNumChunks) ? m_uLastChunkSize : kChunkSize;
        if (!Tolva_Decoder_Raw::ReadFast(m_iHandle, m_pInputRing + (uRead % kNumChunkSlots) * kChunkSize, uSize))
        {
            Fail("compressed data cut short");
            return;
        }
        m_uChunksRead.store(++uRead, std::memory_order_seq_cst);
        m_xChunkWake.Notify();
    }
}

void Tolva_ZSTD_Decoder_Threaded::DecompressThread()
{
    unsigned long long uProduced = 0;
    for (unsigned int uChunk = 0; uChunk < m_uNumChunks; ++uChunk)
    {
        m_xChunkWake.WaitUntil([&] {
            return m_uChunksRead.load(std::memory_order_seq_cst) > uChunk || m_bStop.load(std::memory_order_seq_cst) ||
                   m_bReadFinished.load(std::memory_order_seq_cst);
        });
        // A failed read ends the data here; the chunks before it still count.
        if (m_bStop.load(std::memory_order_acquire) || m_uChunksRead.load(std::memory_order_acquire) <= uChunk)
            return;
        unsigned char const* const pChunk = m_pInputRing + (uChunk % kNumChunkSlots) * kChunkSize;
        unsigned int const uChunkSize = (uChunk + 1 == m_uNumChunks) ? m_uLastChunkSize : kChunkSize;
        unsigned int uInput = 0;
        bool const bLastChunk = uChunk + 1 == m_uNumChunks;
        for (;;)
        {
            // Room for a whole step: the output runs up to 4 MiB ahead of the
            // loader, so neither side waits on the other's every step.
            m_xRoomWake.WaitUntil([&] {
                return uProduced - m_uOutputConsumed.load(std::memory_order_seq_cst) <= kOutputRingSize - kMaxStep ||
                       m_bStop.load(std::memory_order_seq_cst);
            });
            if (m_bStop.load(std::memory_order_acquire))
                return;
            // One step straight into the ring, up to 512 KiB and never across
            // its end (the next step continues at its start).
            unsigned int const uAt = static_cast<unsigned int>(uProduced % kOutputRingSize);
            unsigned int const uRoom = kOutputRingSize - uAt < kMaxStep ? kOutputRingSize - uAt : kMaxStep;
            unsigned int const uInputBefore = uInput;
            unsigned int uOutput = 0;
            if (!DecompressFunc(pChunk, uChunkSize, uInput, m_pOutputRing + uAt, uRoom, uOutput))
            {
                Fail("damaged data");
                return;
            }
            uProduced += uOutput;
            m_uOutputProduced.store(uProduced, std::memory_order_seq_cst);
            m_xOutputWake.Notify();

            bool const bOutputFull = uOutput == uRoom;   // zstd may hold more back
            if (uInput == uChunkSize && !bOutputFull)
                break;
            if (uInput == uInputBefore && uOutput == 0)
            {
                if (bLastChunk)
                    break;   // ends below: short data
                Fail("a decoding step made no progress");
                return;
            }
        }
        m_uChunksDecompressed.store(uChunk + 1, std::memory_order_seq_cst);
        m_xSlotWake.Notify();
    }
    if (uProduced < m_uUncompressedSize)
        Fail("data ends before the uncompressed size");
}

unsigned int Tolva_ZSTD_Decoder_Threaded::GetOutputAvail() const
{
    return static_cast<unsigned int>(m_uOutputProduced.load(std::memory_order_acquire) - m_uOutputConsumed.load(std::memory_order_relaxed));
}

unsigned int Tolva_ZSTD_Decoder_Threaded::ConsumeOutput(void* dst, unsigned int size)
{
    if (!m_bJobRunning)
        return 0;
    unsigned char* const pOut = static_cast<unsigned char*>(dst);
    unsigned long long uConsumed = m_uOutputConsumed.load(std::memory_order_relaxed);
    unsigned int uDelivered = 0;
    while (uDelivered < size && uConsumed < m_uUncompressedSize)
    {
        unsigned long long const uProduced = m_uOutputProduced.load(std::memory_order_acquire);
        if (uProduced == uConsumed)
        {
            // Nothing ready: wait unless the decompressor has gone.
            m_xOutputWake.WaitUntil([&] {
                return m_uOutputProduced.load(std::memory_order_seq_cst) != uConsumed ||
                       m_bDecompressFinished.load(std::memory_order_seq_cst);
            });
            if (m_bDecompressFinished.load(std::memory_order_acquire) && m_uOutputProduced.load(std::memory_order_acquire) == uConsumed)
                break;
            continue;
        }
        unsigned long long uTake = uProduced - uConsumed;
        if (uTake > size - uDelivered)
            uTake = size - uDelivered;
        if (uTake > m_uUncompressedSize - uConsumed)
            uTake = m_uUncompressedSize - uConsumed;
        unsigned int const uAt = static_cast<unsigned int>(uConsumed % kOutputRingSize);
        unsigned int const uFirst = static_cast<unsigned int>(uTake < kOutputRingSize - uAt ? uTake : kOutputRingSize - uAt);
        if (pOut)
        {
            std::memcpy(pOut + uDelivered, m_pOutputRing + uAt, uFirst);
            std::memcpy(pOut + uDelivered + uFirst, m_pOutputRing, static_cast<size_t>(uTake) - uFirst);
        }
        uDelivered += static_cast<unsigned int>(uTake);
        uConsumed += uTake;
        m_uOutputConsumed.store(uConsumed, std::memory_order_seq_cst);
        m_xRoomWake.Notify();
    }
    return uDelivered;
}
