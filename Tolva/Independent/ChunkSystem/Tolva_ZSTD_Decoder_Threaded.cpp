#include "Tolva/Independent/ChunkSystem/Tolva_ZSTD_Decoder_Threaded.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Decoder_Raw.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#define ZSTD_STATIC_LINKING_ONLY   // the block-by-block decoder and frame headers
#include <zstd.h>
#include <zstd_errors.h>

#include <cstdlib>
#include <cstring>
#include <new>

namespace Tolva_ZSTD_Decoder_Threaded_Local
{
namespace
{
// The failure reason for a zstd error code.
char const* ReasonFor(size_t uError)
{
    return ZSTD_getErrorCode(uError) == ZSTD_error_checksum_wrong ? "frame checksum does not match its data" : "damaged data";
}
} // namespace
} // namespace Tolva_ZSTD_Decoder_Threaded_Local

Tolva_ZSTD_Decoder_Threaded::Tolva_ZSTD_Decoder_Threaded() = default;

Tolva_ZSTD_Decoder_Threaded::~Tolva_ZSTD_Decoder_Threaded()
{
    End();
    LetThreadsGo();
    DecoderShutdown();
    std::free(m_pInputRing);
    std::free(m_pOutputRing);
    std::free(m_pStaging);
    m_pInputRing = m_pOutputRing = m_pStaging = nullptr;
}

void Tolva_ZSTD_Decoder_Threaded::Fail(char const* reason)
{
    m_xFailure.Set(reason);
}

void Tolva_ZSTD_Decoder_Threaded::ReportFailure()
{
    if (char const* const szReason = m_xFailure.TakeUnreported())
        Tolva_CommandConsole::Printf("ZSTD: %s (file handle %d)", szReason, m_iHandle);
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
    m_uOutputWanted.store(0);
    m_uHandOver.store(kHandOverNone);
    m_uHandOverFilled.store(0);
    m_uDrained = 0;
    m_uLoaderConsumed = m_uLoaderProduced = m_uLoaderPublished = 0;
    m_bStop.store(false);
    m_bReadFinished.store(false);
    m_bDecompressFinished.store(false);
    m_xFailure.Clear();

    if (!m_pInputRing)
        m_pInputRing = static_cast<unsigned char*>(std::malloc(kInputRingSize));
    if (!m_pOutputRing)
        m_pOutputRing = static_cast<unsigned char*>(std::malloc(kOutputRingSize + kBlockMax));
    if (!m_pStaging)
        m_pStaging = static_cast<unsigned char*>(std::malloc(kStagingSize));
    m_uInputReleased = 0;
    if (!m_pInputRing || !m_pOutputRing || !m_pStaging || !DecoderInitialise())
    {
        Fail("cannot allocate the decoding rings");
        ReportFailure();
        return false;
    }
    if (!StartThreads())
    {
        Fail("cannot start the decoding threads");
        ReportFailure();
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
    ReportFailure();   // a failure past what was read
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
            // (The decompress thread may have given back chunks not yet read: skipped ones.)
            return uRead < m_uChunksDecompressed.load(std::memory_order_seq_cst) + kNumChunkSlots ||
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

unsigned char const* Tolva_ZSTD_Decoder_Threaded::InputInChunk(unsigned long long position, unsigned int n, unsigned int& available)
{
    available = 0;
    if (position >= m_uCompressedSize)
        return nullptr;
    unsigned int const uChunk = static_cast<unsigned int>(position / kChunkSize);
    m_xChunkWake.WaitUntil([&] {
        return m_uChunksRead.load(std::memory_order_seq_cst) > uChunk || m_bStop.load(std::memory_order_seq_cst) ||
               m_bReadFinished.load(std::memory_order_seq_cst);
    });
    // A failed read ends the data here; the chunks before it still count.
    if (m_bStop.load(std::memory_order_acquire) || m_uChunksRead.load(std::memory_order_acquire) <= uChunk)
        return nullptr;
    unsigned int const uOffset = static_cast<unsigned int>(position % kChunkSize);
    unsigned int const uChunkSize = (uChunk + 1 == m_uNumChunks) ? m_uLastChunkSize : kChunkSize;
    available = uChunkSize - uOffset < n ? uChunkSize - uOffset : n;
    return m_pInputRing + (uChunk % kNumChunkSlots) * kChunkSize + uOffset;
}

unsigned char const* Tolva_ZSTD_Decoder_Threaded::InputAt(unsigned long long position, unsigned int n)
{
    if (position + n > m_uCompressedSize)
        return nullptr;
    unsigned int uAvailable = 0;
    unsigned char const* const pFirst = InputInChunk(position, n, uAvailable);
    if (!pFirst || uAvailable == n)
        return pFirst;
    if (n > kStagingSize)
        return nullptr;
    // Across a chunk boundary: put the pieces together. The chunks stay held
    // until the position moves past them, so none is reused meanwhile.
    unsigned int uHave = 0;
    unsigned char const* pPiece = pFirst;
    for (;;)
    {
        std::memcpy(m_pStaging + uHave, pPiece, uAvailable);
        uHave += uAvailable;
        if (uHave == n)
            return m_pStaging;
        pPiece = InputInChunk(position + uHave, n - uHave, uAvailable);
        if (!pPiece)
            return nullptr;
    }
}

void Tolva_ZSTD_Decoder_Threaded::ReleaseInputBefore(unsigned long long position)
{
    unsigned int const uDone = static_cast<unsigned int>(position / kChunkSize);
    if (uDone <= m_uInputReleased)
        return;
    m_uInputReleased = uDone;
    m_uChunksDecompressed.store(uDone, std::memory_order_seq_cst);
    m_xSlotWake.Notify();
}

bool Tolva_ZSTD_Decoder_Threaded::WaitForOutputRoom(unsigned long long produced, unsigned int held)
{
    // Room for a whole block: the output runs up to a ring ahead of the
    // loader, so neither side waits on the other's every block.
    // Output copied into a handed-over read counts as consumed; a read
    // handed over while the ring is full is filled from it here (from the
    // published output only, never the held).
    m_xRoomWake.WaitUntil([&] {
        FillHandOver(produced);
        unsigned long long const uConsumed = m_uOutputConsumed.load(std::memory_order_seq_cst);
        return produced + held - (uConsumed > m_uDrained ? uConsumed : m_uDrained) <= kOutputRingSize - kBlockMax ||
               m_bStop.load(std::memory_order_seq_cst);
    });
    return !m_bStop.load(std::memory_order_acquire);
}

void Tolva_ZSTD_Decoder_Threaded::Publish(unsigned long long& produced, unsigned int bytes)
{
    unsigned int const uAt = static_cast<unsigned int>(produced % kOutputRingSize);
    // Written on past the ring's end: the loader reads that part at the start.
    if (uAt + bytes > kOutputRingSize)
        std::memcpy(m_pOutputRing, m_pOutputRing + kOutputRingSize, uAt + bytes - kOutputRingSize);
    produced += bytes;
    m_uOutputProduced.store(produced, std::memory_order_seq_cst);
    FillHandOver(produced);
    // A loader that sleeps is woken once for what it waits for, not per block.
    if (produced >= m_uOutputWanted.load(std::memory_order_seq_cst))
        m_xOutputWake.Notify();
}

void Tolva_ZSTD_Decoder_Threaded::PublishWrapped(unsigned long long& produced, unsigned int bytes)
{
    unsigned int const uToEnd = kOutputRingSize - static_cast<unsigned int>(produced % kOutputRingSize);
    if (bytes > uToEnd)
    {
        Publish(produced, uToEnd);
        bytes -= uToEnd;
    }
    if (bytes)
        Publish(produced, bytes);
}

void Tolva_ZSTD_Decoder_Threaded::FillHandOver(unsigned long long produced)
{
    unsigned int uState = m_uHandOver.load(std::memory_order_seq_cst);
    if (uState == kHandOverPosted && !m_uHandOver.compare_exchange_strong(uState, kHandOverTaken, std::memory_order_seq_cst))
        return;   // taken back by the loader
    if (uState != kHandOverPosted && uState != kHandOverTaken)
        return;
    unsigned int const uFilled = m_uHandOverFilled.load(std::memory_order_relaxed);
    unsigned long long const uFrom = m_uHandOverFrom + uFilled;
    if (produced <= uFrom)
        return;
    unsigned int const uWant = m_uHandOverSize - uFilled;
    unsigned int const uTake = produced - uFrom < uWant ? static_cast<unsigned int>(produced - uFrom) : uWant;
    unsigned int const uAt = static_cast<unsigned int>(uFrom % kOutputRingSize);
    unsigned int const uFirst = uTake < kOutputRingSize - uAt ? uTake : kOutputRingSize - uAt;
    std::memcpy(m_pHandOverDst + uFilled, m_pOutputRing + uAt, uFirst);
    if (uTake > uFirst)
        std::memcpy(m_pHandOverDst + uFilled + uFirst, m_pOutputRing, uTake - uFirst);
    m_uDrained = uFrom + uTake;
    m_uHandOverFilled.store(uFilled + uTake, std::memory_order_release);
    if (uFilled + uTake == m_uHandOverSize)
    {
        m_uHandOver.store(kHandOverDone, std::memory_order_seq_cst);
        m_xOutputWake.Notify();
    }
}

unsigned int Tolva_ZSTD_Decoder_Threaded::HandOver(unsigned char* dst, unsigned int size, unsigned long long from)
{
    m_pHandOverDst = dst;
    m_uHandOverSize = size;
    m_uHandOverFrom = from;
    m_uHandOverFilled.store(0, std::memory_order_relaxed);
    // Blocks published for this read wake the loader only when it is whole.
    m_uOutputWanted.store(~0ull, std::memory_order_seq_cst);
    m_uHandOver.store(kHandOverPosted, std::memory_order_seq_cst);
    m_xRoomWake.Notify();   // a decompress thread waiting for room fills the read from the ring
    unsigned int uState = kHandOverPosted;
    // The whole read published before the decompress thread could see it:
    // take it back and copy it here instead. Output short of that is copied
    // by the decompress thread at its next block.
    if (m_uOutputProduced.load(std::memory_order_seq_cst) - from >= size &&
        m_uHandOver.compare_exchange_strong(uState, kHandOverNone, std::memory_order_seq_cst))
        return 0;
    m_xOutputWake.WaitUntil([&] {
        return m_uHandOver.load(std::memory_order_seq_cst) == kHandOverDone ||
               m_bDecompressFinished.load(std::memory_order_seq_cst);
    });
    // Decoding may have ended first: a read never taken is taken back; one
    // taken keeps what was filled (the decompress thread has stopped).
    uState = kHandOverPosted;
    unsigned int const uFilled = m_uHandOver.compare_exchange_strong(uState, kHandOverNone, std::memory_order_seq_cst)
                                     ? 0
                                     : m_uHandOverFilled.load(std::memory_order_acquire);
    m_uHandOver.store(kHandOverNone, std::memory_order_seq_cst);
    return uFilled;
}

bool Tolva_ZSTD_Decoder_Threaded::DecodeFrameIntoRing(unsigned long long& position, unsigned long long& produced, bool checksummed)
{
    if (ZSTD_isError(ZSTD_decompressBegin(m_pStream)))
    {
        Fail("cannot start a frame");
        return false;
    }
    // A checksummed frame's latest block stays unpublished until the next
    // one decodes, so its last block is published only with the checksum
    // right (the next block is written behind it; the held one's spill, if
    // any, is copied to the ring's start when it is published).
    unsigned int uHeld = 0;
    for (;;)
    {
        size_t const uNeed = ZSTD_nextSrcSizeToDecompress(m_pStream);
        if (uNeed == 0)
        {
            if (uHeld)
                Publish(produced, uHeld);
            return true;   // the frame is whole
        }
        if (uNeed > kStagingSize)
        {
            Fail("damaged data");
            return false;
        }
        unsigned char const* const pInput = InputAt(position, static_cast<unsigned int>(uNeed));
        if (!pInput)
            return false;   // the data ends inside the frame
        ZSTD_nextInputType_e const eStage = ZSTD_nextInputType(m_pStream);
        bool const bBlock = eStage == ZSTDnit_block || eStage == ZSTDnit_lastBlock;
        if (bBlock && !WaitForOutputRoom(produced, uHeld))
            return false;
        unsigned int const uAt = static_cast<unsigned int>((produced + uHeld) % kOutputRingSize);
        size_t const uOut = ZSTD_decompressContinue(m_pStream, m_pOutputRing + uAt, bBlock ? kBlockMax : 0, pInput, uNeed);
        if (ZSTD_isError(uOut))
        {
            Fail(Tolva_ZSTD_Decoder_Threaded_Local::ReasonFor(uOut));
            return false;
        }
        position += uNeed;
        ReleaseInputBefore(position);
        if (uOut == 0)
            continue;
        if (!checksummed)
            Publish(produced, static_cast<unsigned int>(uOut));
        else
        {
            if (uHeld)
                Publish(produced, uHeld);
            uHeld = static_cast<unsigned int>(uOut);
        }
    }
}

bool Tolva_ZSTD_Decoder_Threaded::StreamFrameIntoRing(unsigned long long& position, unsigned long long& produced, bool checksummed)
{
    if (ZSTD_isError(ZSTD_initDStream(m_pStream)))
    {
        Fail("cannot start a frame");
        return false;
    }
    // A checksummed frame's output is published a step late, and none of it
    // from the step in which its last block begins until the checksum holds:
    // so its last block waits, even one taken in or flushed over several
    // steps, or an empty one behind the last bytes.
    unsigned int uHeld = 0;
    for (;;)
    {
        unsigned int uAvailable = 0;
        unsigned char const* const pInput = InputInChunk(position, kChunkSize, uAvailable);
        if (!WaitForOutputRoom(produced, uHeld))
            return false;
        // A step never crosses the ring's end (the next one goes on at its start).
        unsigned int const uAt = static_cast<unsigned int>((produced + uHeld) % kOutputRingSize);
        unsigned int const uRoom = kOutputRingSize - uAt < kBlockMax ? kOutputRingSize - uAt : kBlockMax;
        ZSTD_inBuffer xIn = { pInput, pInput ? uAvailable : 0, 0 };
        ZSTD_outBuffer xOut = { m_pOutputRing + uAt, uRoom, 0 };
        size_t const uResult = ZSTD_decompressStream(m_pStream, &xOut, &xIn);
        if (ZSTD_isError(uResult))
        {
            Fail(Tolva_ZSTD_Decoder_Threaded_Local::ReasonFor(uResult));
            return false;
        }
        unsigned int const uInput = static_cast<unsigned int>(xIn.pos);
        unsigned int const uOutput = static_cast<unsigned int>(xOut.pos);
        position += uInput;
        ReleaseInputBefore(position);
        if (uResult == 0)
        {
            PublishWrapped(produced, uHeld + uOutput);
            return true;   // the frame is whole and flushed
        }
        if (uOutput)
        {
            // The last block may come over several steps (a stored block is
            // taken in as its input arrives), each leaving zstd in it.
            ZSTD_nextInputType_e const eNext = ZSTD_nextInputType(m_pStream);
            if (!checksummed || (eNext != ZSTDnit_lastBlock && eNext != ZSTDnit_checksum))
            {
                PublishWrapped(produced, uHeld);
                uHeld = 0;
            }
            uHeld += uOutput;
            if (!checksummed)
            {
                PublishWrapped(produced, uHeld);
                uHeld = 0;
            }
        }
        if (uInput == 0 && uOutput == 0)
            return false;   // the data ends inside the frame
    }
}

void Tolva_ZSTD_Decoder_Threaded::DecompressThread()
{
    unsigned long long uPosition = 0;
    unsigned long long uProduced = 0;
    while (uPosition < m_uCompressedSize && !m_bStop.load(std::memory_order_acquire))
    {
        // The frame header says how far back the frame's blocks may refer.
        unsigned int const uLeft = static_cast<unsigned int>(m_uCompressedSize - uPosition);
        unsigned int const uPeek = uLeft < ZSTD_FRAMEHEADERSIZE_MAX ? uLeft : ZSTD_FRAMEHEADERSIZE_MAX;
        unsigned char const* const pHeader = InputAt(uPosition, uPeek);
        if (!pHeader)
            break;
        ZSTD_frameHeader xFrame;
        size_t const uHeader = ZSTD_getFrameHeader(&xFrame, pHeader, uPeek);
        if (ZSTD_isError(uHeader))
        {
            Fail("damaged data");
            return;
        }
        if (uHeader != 0)
            break;   // the data ends inside a frame header
        if (xFrame.frameType == ZSTD_skippableFrame)
        {
            // Skipped without reading it anywhere: its 8-byte header (which
            // zstd reports as no header size) and the size the header names.
            unsigned long long const uSkip = ZSTD_SKIPPABLEHEADERSIZE + xFrame.frameContentSize;
            if (uSkip > m_uCompressedSize - uPosition)
            {
                Fail("data ends inside a skippable frame");
                break;
            }
            uPosition += uSkip;
            ReleaseInputBefore(uPosition);
            continue;
        }
        bool const bChecksummed = xFrame.checksumFlag != 0;
        size_t const uRingNeeded = ZSTD_decodingBufferSize_min(xFrame.windowSize, xFrame.frameContentSize);
        bool const bWhole = !ZSTD_isError(uRingNeeded) && uRingNeeded <= kOutputRingSize
                                ? DecodeFrameIntoRing(uPosition, uProduced, bChecksummed)
                                : StreamFrameIntoRing(uPosition, uProduced, bChecksummed);
        if (!bWhole)
            break;
    }
    if (!m_bStop.load(std::memory_order_acquire) && uProduced < m_uUncompressedSize)
        Fail("data ends before the uncompressed size");
}

unsigned int Tolva_ZSTD_Decoder_Threaded::GetOutputAvail() const
{
    return static_cast<unsigned int>(m_uOutputProduced.load(std::memory_order_acquire) - m_uLoaderConsumed);
}

void Tolva_ZSTD_Decoder_Threaded::PublishConsumed()
{
    m_uLoaderPublished = m_uLoaderConsumed;
    m_uOutputConsumed.store(m_uLoaderConsumed, std::memory_order_seq_cst);
    m_xRoomWake.Notify();
}

unsigned int Tolva_ZSTD_Decoder_Threaded::ConsumeOutput(void* dst, unsigned int size)
{
    if (!m_bJobRunning)
        return 0;
    unsigned char* const pOut = static_cast<unsigned char*>(dst);
    unsigned long long uConsumed = m_uLoaderConsumed;
    unsigned int uDelivered = 0;
    while (uDelivered < size && uConsumed < m_uUncompressedSize)
    {
        // The rest of the read, never past the data still to come.
        unsigned long long const uLeft = m_uUncompressedSize - uConsumed;
        unsigned int const uRest = uLeft < size - uDelivered ? static_cast<unsigned int>(uLeft) : size - uDelivered;
        // A large read that would have to wait for output anyway is handed
        // over whole: the decompress thread copies what it has decoded, so
        // this core never reads the ring right behind it.
        if (pOut && uRest >= kHandOverMin && m_uLoaderProduced - uConsumed < uRest)
        {
            m_uLoaderProduced = m_uOutputProduced.load(std::memory_order_acquire);
            if (m_uLoaderProduced - uConsumed < uRest)
            {
                m_uLoaderConsumed = uConsumed;
                PublishConsumed();
                unsigned int const uFilled = HandOver(pOut + uDelivered, uRest, uConsumed);
                uDelivered += uFilled;
                uConsumed += uFilled;
                m_uLoaderConsumed = uConsumed;
                m_uLoaderProduced = m_uOutputProduced.load(std::memory_order_acquire);
                if (m_uLoaderProduced == uConsumed && m_bDecompressFinished.load(std::memory_order_acquire))
                    break;   // finished: nothing more comes
                if (uFilled)
                    continue;
            }
        }
        if (m_uLoaderProduced == uConsumed)
        {
            m_uLoaderProduced = m_uOutputProduced.load(std::memory_order_acquire);
            if (m_uLoaderProduced == uConsumed)
            {
                // Nothing ready for a small read: hand back what was read,
                // then wait unless the decompressor has gone. The wait is for
                // the rest of the read, up to 256 KiB (the decompress thread
                // then wakes it once, not for every block).
                m_uLoaderConsumed = uConsumed;
                PublishConsumed();
                unsigned long long const uWanted = uConsumed + (uRest < kWakeStep ? uRest : kWakeStep);
                m_uOutputWanted.store(uWanted, std::memory_order_seq_cst);
                m_xOutputWake.WaitUntil([&] {
                    return m_uOutputProduced.load(std::memory_order_seq_cst) >= uWanted ||
                           m_bDecompressFinished.load(std::memory_order_seq_cst);
                });
                m_uLoaderProduced = m_uOutputProduced.load(std::memory_order_acquire);
                if (m_uLoaderProduced == uConsumed)
                    break;   // finished: nothing more comes
                continue;
            }
        }
        unsigned long long uTake = m_uLoaderProduced - uConsumed;
        if (uTake > size - uDelivered)
            uTake = size - uDelivered;
        if (uTake > m_uUncompressedSize - uConsumed)
            uTake = m_uUncompressedSize - uConsumed;
        unsigned int const uAt = static_cast<unsigned int>(uConsumed % kOutputRingSize);
        unsigned int const uFirst = static_cast<unsigned int>(uTake < kOutputRingSize - uAt ? uTake : kOutputRingSize - uAt);
        if (pOut)
        {
            std::memcpy(pOut + uDelivered, m_pOutputRing + uAt, uFirst);
            if (uTake > uFirst)
                std::memcpy(pOut + uDelivered + uFirst, m_pOutputRing, static_cast<size_t>(uTake) - uFirst);
        }
        uDelivered += static_cast<unsigned int>(uTake);
        uConsumed += uTake;
    }
    m_uLoaderConsumed = uConsumed;
    // The room is handed back in steps, not on every small read.
    if (uConsumed - m_uLoaderPublished >= kPublishStep)
        PublishConsumed();
    if (uDelivered < size)
        ReportFailure();
    return uDelivered;
}
