/*
 * Inflates a file of separately compressed zlib blocks ahead of the loader, with one pipeline per
 * file handle. A read thread puts compressed blocks into a ring and queues them; a decompress
 * thread moves them into a window, inflates them there together with helper threads, and publishes
 * the output of a second ring in file order. The decoder functions at the end start, drain and
 * stop the pipeline for the loader. Running counts, passed between the threads as atomics, tell
 * what is filled and what is free. Initialise comes before any output is taken, and Shutdown waits
 * for the threads before it frees the rings.
 */
#include "Tolva/NX/ChunkSystem/Tolva_NX_ZlibBlockBuffer.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Decoder_Raw.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Decoder_Wait.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Decoder_ZlibBlock.h"
#include "Tolva/Independent/ChunkSystem/Tolva_ZlibStream.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <zlib.h>

#include "Tolva/Independent/Core/Threads/Tolva_Semaphore.h"
#include "Tolva/Independent/Core/Threads/Tolva_Thread_System.h"

#include <cstdlib>
#include <cstring>

namespace Tolva_NX_ZlibBlockBuffer_Local
{
namespace
{
// The 40 pipelines, built by static initialisation; idle until a block file is opened.
Tolva_NX_ZlibBlockBuffer s_axPipelines[Tolva_NX_ZlibBlockBuffer::kNumPipelines];
} // namespace
} // namespace Tolva_NX_ZlibBlockBuffer_Local

Tolva_NX_ZlibBlockBuffer::Tolva_NX_ZlibBlockBuffer() = default;

Tolva_NX_ZlibBlockBuffer::~Tolva_NX_ZlibBlockBuffer() { Shutdown(); }

// The file handle is the index of its pipeline, so two open files never share one. Callers must
// handle null for a handle outside the table.
Tolva_NX_ZlibBlockBuffer* Tolva_NX_ZlibBlockBuffer::Get(int handle)
{
    if (handle < 0 || handle >= kNumPipelines)
        return nullptr;
    return &Tolva_NX_ZlibBlockBuffer_Local::s_axPipelines[handle];
}

// Worker threads only record a reason here. The text is printed by ReportFailure, which is called
// from Initialise, Shutdown and the decoder's read loop.
void Tolva_NX_ZlibBlockBuffer::Fail(char const* reason)
{
    m_xFailure.Set(reason);
}

void Tolva_NX_ZlibBlockBuffer::ReportFailure()
{
    if (char const* const szReason = m_xFailure.TakeUnreported())
        Tolva_CommandConsole::Printf("ZlibBlock reader: %s (file handle %d)", szReason, m_iHandle);
}

bool Tolva_NX_ZlibBlockBuffer::Initialise(int handle, unsigned int blockAreaSize, unsigned int uncompressedSize)
{
    // Ends an earlier run on this pipeline and frees its rings. It also sets m_bStop and clears
    // the handle, so it has to come before the assignments below.
    Shutdown();
    m_iHandle = handle;
    m_uCompressedToRead = blockAreaSize;
    m_uUncompressedToProduce = uncompressedSize;
    m_uCompressedWrite = 0;
    m_uCompressedFreeMark.store(0);
    m_uBlocksQueued.store(0);
    m_uBlocksInflated.store(0);
    m_uOutputRead.store(0);
    m_uOutputWritten.store(0);
    m_uOutputWanted.store(0);
    m_bStop.store(false);
    m_xFailure.Clear();
    m_bDecompressFinished.store(false);
    // Drop anything a stopped run left in the queue and its semaphore.
    CompressedBlock xStale;
    while (m_xQueue.TryToRemove(xStale)) {}
    // A signal left over would let TakeBlock past its semaphore with no queue entry behind it.
    while (m_xQueued.Platform_TryWait()) {}

    m_uTakenShared.store(0);
    m_uNextClaim.store(0);
    // The window runs on rising counts with m_uPublished <= m_uNextClaim <= m_uTaken. Block n sits
    // in slot n % kWindow, and at most kWindow blocks lie between published and taken, so a slot
    // is reused only after its old block was published.
    m_uTaken = m_uPublished = 0;
    m_uOutputTaken = 0;
    // Falls as blocks enter the window, while m_uUncompressedToProduce falls as they are
    // published; the two differ by what is in flight.
    m_uUncompressedToTake = uncompressedSize;
    m_bHoldingBlock = false;
    m_bEndTaken = false;
    m_uNumHelpers = 0;
    while (m_xHelpersDone.Platform_TryWait()) {}

    m_pCompressedRing = static_cast<unsigned char*>(std::malloc(kRingSize));
    m_pOutputRing = static_cast<unsigned char*>(std::malloc(kRingSize));
    if (!m_pCompressedRing || !m_pOutputRing)
    {
        Fail("cannot allocate the block rings");
        ReportFailure();
        // A decoder that asks for output all the same then finds a finished pipeline with nothing
        // in it and fails, instead of waiting for threads that were never started.
        m_bDecompressFinished.store(true);
        return false;
    }
    // Helpers first, so the decompress thread knows how many it has; a
    // helper the platform refuses only means fewer inflaters.
    for (Helper& xHelper : m_axHelpers)
    {
        xHelper.m_pOwner = this;
        xHelper.m_bQuit.store(false);
        while (xHelper.m_xWork.Platform_TryWait()) {}
        if (!m_xThreads.Start("Zlib Block inflate", &HelperThreadRun, &xHelper))
            break;
        // Stopping at the first refusal keeps the running helpers at the front of m_axHelpers, so
        // FillWindow and QuitHelpers can reach them as 0 to m_uNumHelpers - 1.
        ++m_uNumHelpers;
    }
    if (!m_xThreads.Start("Zlib Block read", &ReadThreadRun, this) ||
        !m_xThreads.Start("Zlib Block decompress", &DecompressThreadRun, this))
    {
        m_bDecompressFinished.store(true);
        Fail("cannot start the block threads");
        ReportFailure();
        QuitHelpers();   // no decompress thread will
        return false;
    }
    return true;
}

void Tolva_NX_ZlibBlockBuffer::Shutdown()
{
    // The stop flag frees the threads in turn: the read thread leaves its polling loops and
    // signals the queue semaphore, which wakes a decompress thread asleep in TakeBlock, and that
    // thread then tells the helpers to quit.
    m_bStop.store(true, std::memory_order_release);
    m_xThreads.WaitForAll();
    ReportFailure();   // a failure past what was read
    // Only after WaitForAll, since the threads read and write both rings until they are done.
    std::free(m_pCompressedRing);
    std::free(m_pOutputRing);
    m_pCompressedRing = m_pOutputRing = nullptr;
    m_iHandle = -1;
}

bool Tolva_NX_ZlibBlockBuffer::IsFinished() const
{
    return m_bDecompressFinished.load(std::memory_order_acquire);
}

void Tolva_NX_ZlibBlockBuffer::WaitForOutput(unsigned int bytes)
{
    // A target on the running total: with 1000 bytes read so far and 200 wanted it is 1200. The
    // cap lets a large request start taking output before all of it is there.
    unsigned long long const uWanted = m_uOutputRead.load(std::memory_order_relaxed) + (bytes < kWakeStep ? bytes : kWakeStep);
    // The target is stored before the written count is checked, while DecompressBlocks stores the
    // count before it loads the target. With sequentially consistent order at least one side sees
    // the other's store, so no wake-up is lost.
    m_uOutputWanted.store(uWanted, std::memory_order_seq_cst);
    m_xOutputWake.WaitUntil([this, uWanted] {
        return m_uOutputWritten.load(std::memory_order_seq_cst) >= uWanted || m_bDecompressFinished.load(std::memory_order_seq_cst);
    });
}

unsigned int Tolva_NX_ZlibBlockBuffer::GetOutputAvail() const
{
    // Both are running totals that do not wrap with the ring. HasOutputRoom keeps their difference
    // within kRingSize, so it fits the narrower type.
    return static_cast<unsigned int>(m_uOutputWritten.load(std::memory_order_acquire) - m_uOutputRead.load(std::memory_order_relaxed));
}

// Hands over what is ready, up to size, without waiting; the result may be less than asked for, or
// 0. Either destination or callback may be null, and with both null the bytes are dropped.
unsigned int Tolva_NX_ZlibBlockBuffer::ConsumeOutput(void* dst, unsigned int size, DeliveryCallback callback)
{
    if (!m_pOutputRing)
        return 0;
    unsigned long long const uRead = m_uOutputRead.load(std::memory_order_relaxed);
    unsigned long long uTake = m_uOutputWritten.load(std::memory_order_acquire) - uRead;
    if (uTake > size)
        uTake = size;
    unsigned int const uAt = static_cast<unsigned int>(uRead % kRingSize);
    // Output that crosses the ring's end comes in two pieces: with 100 bytes left before the end
    // and 300 to take, uFirst is 100 and uSecond is 200, read from the start. The callback then
    // runs twice.
    unsigned int const uFirst = static_cast<unsigned int>(uTake < kRingSize - uAt ? uTake : kRingSize - uAt);
    unsigned int const uSecond = static_cast<unsigned int>(uTake) - uFirst;
    unsigned char* const pOut = static_cast<unsigned char*>(dst);
    if (uFirst)
    {
        if (callback)
            callback(m_iHandle, m_pOutputRing + uAt, uFirst);
        if (pOut)
            std::memcpy(pOut, m_pOutputRing + uAt, uFirst);
    }
    if (uSecond)
    {
        if (callback)
            callback(m_iHandle, m_pOutputRing, uSecond);
        if (pOut)
            std::memcpy(pOut + uFirst, m_pOutputRing, uSecond);
    }
    // Released only after the copies and callbacks, because from here on the inflaters may
    // overwrite these bytes. A callback must not keep its pointer into the ring.
    m_uOutputRead.store(uRead + uTake, std::memory_order_release);
    return static_cast<unsigned int>(uTake);
}

// ---------------------------------------------------------------------------
void Tolva_NX_ZlibBlockBuffer::ReadThreadRun(void const* self)
{
    auto* pThis = static_cast<Tolva_NX_ZlibBlockBuffer*>(const_cast<void*>(self));
    while (pThis->m_uCompressedToRead && !pThis->Stopping())
        if (!pThis->ReadBlock())
            break;
    // Reached after success, failure and stop alike, so the decompress thread learns in every case
    // that no more blocks follow.
    pThis->QueueEndMarker();
    pThis->m_xThreads.Done();
}

void Tolva_NX_ZlibBlockBuffer::QueueEndMarker()
{
    CompressedBlock const xEnd = { kEndOfFile, 0, 0 };
    Tolva_Decoder_Wait xWait;
    while (!m_xQueue.TryToAdd(xEnd))
    {
        if (m_bStop.load(std::memory_order_acquire))
            break;
        xWait.Pause();
    }
    // Signalled even when a stop kept the marker out of the full queue, since the decompress
    // thread may be asleep on this semaphore.
    m_xQueued.Platform_Signal();
}

bool Tolva_NX_ZlibBlockBuffer::ReadBlock()
{
    // Headers are read directly as well: a buffered read would refill the
    // platform's buffer with the block's bytes and then copy them again.
    Tolva_ZlibBlock_BlockHeader xHeader;
    if (m_uCompressedToRead < sizeof xHeader || !Tolva_Decoder_Raw::ReadFast(m_iHandle, &xHeader, sizeof xHeader))
    {
        Fail("cannot read a block header");
        return false;
    }
    // The check above has made sure that a whole header is left, so this subtraction cannot wrap.
    if (xHeader.m_uCompressedSize > m_uCompressedToRead - sizeof xHeader)
    {
        Fail("block runs past the block area");
        return false;
    }
    // A block of the ring's size or more could wait for ever: the searches for room below ask for
    // strictly less than the gap.
    if (xHeader.m_uCompressedSize >= kRingSize || xHeader.m_uUncompressedSize >= kRingSize)
    {
        Fail("block is larger than the reader's ring");
        return false;
    }

    // Room for the compressed bytes. [free mark, write) holds blocks not yet
    // inflated; with none pending the whole ring is free, whatever the marks say.
    unsigned int const uSize = xHeader.m_uCompressedSize;
    unsigned int uOffset = 0;
    Tolva_Decoder_Wait xRoomWait;
    for (;;)
    {
        if (m_bStop.load(std::memory_order_acquire) || HasFailed())
            return false;
        unsigned int const W = m_uCompressedWrite;
        unsigned int const F = m_uCompressedFreeMark.load(std::memory_order_acquire);
        // The read thread alone raises the queued count, so it may read it relaxed. The inflated
        // count is raised after the free mark is stored, and once both counts agree the marks no
        // longer matter.
        bool const bEmpty = m_uBlocksInflated.load(std::memory_order_acquire) == m_uBlocksQueued.load(std::memory_order_relaxed);
        if (bEmpty)
        {
            uOffset = (W + uSize <= kRingSize) ? W : 0;
            break;
        }
        // Pending blocks do not wrap here. The new one goes behind them, or at offset 0 if it fits
        // below the free mark. Take a ring of 1000, W = 900 and F = 300: 200 bytes do not fit
        // behind 900 but are less than 300, so they go to 0. A block is never split, because
        // inflate gets its input in one piece.
        if (W >= F)
        {
            if (W + uSize <= kRingSize)
            {
                uOffset = W;
                break;
            }
            if (uSize < F)
            {
                uOffset = 0;
                break;
            }
        }
        else if (uSize < F - W)
        {
            uOffset = W;
            break;
        }
        xRoomWait.Pause();
    }

    if (uSize && !Tolva_Decoder_Raw::ReadFast(m_iHandle, m_pCompressedRing + uOffset, uSize))
    {
        Fail("compressed data cut short");
        return false;
    }
    m_uCompressedToRead -= uSize + sizeof xHeader;
    m_uCompressedWrite = uOffset + uSize;

    CompressedBlock const xBlock = { uOffset, uSize, xHeader.m_uUncompressedSize };
    Tolva_Decoder_Wait xQueueWait;
    while (!m_xQueue.TryToAdd(xBlock))
    {
        if (m_bStop.load(std::memory_order_acquire))
            return false;
        xQueueWait.Pause();
    }
    m_uBlocksQueued.fetch_add(1, std::memory_order_release);
    // Signalled after the entry is in the queue, so that whoever wakes finds it there.
    m_xQueued.Platform_Signal();
    return true;
}

// ---------------------------------------------------------------------------
void Tolva_NX_ZlibBlockBuffer::DecompressThreadRun(void const* self)
{
    auto* pThis = static_cast<Tolva_NX_ZlibBlockBuffer*>(const_cast<void*>(self));
    // A failed read still queues the end marker: the blocks read before it
    // are inflated and delivered first.
    pThis->DecompressBlocks();
    // The helpers may go; one still inflating a block it claimed writes only
    // unpublished output, and Shutdown waits for it.
    pThis->QuitHelpers();
    // Stored after the last change to m_uOutputWritten, so a reader that sees the flag also sees
    // the final count. The notify that follows wakes a loader whose target will never be reached.
    pThis->m_bDecompressFinished.store(true, std::memory_order_seq_cst);
    pThis->m_xOutputWake.Notify();
    pThis->m_xThreads.Done();
}

void Tolva_NX_ZlibBlockBuffer::HelperThreadRun(void const* helper)
{
    auto* pHelper = static_cast<Helper*>(const_cast<void*>(helper));
    Tolva_NX_ZlibBlockBuffer* const pOwner = pHelper->m_pOwner;
    for (;;)
    {
        // A block is often taken moments after the last one was claimed:
        // look a little before sleeping (a sleeping thread wakes slowly).
        if (!pOwner->LookFor([pOwner, pHelper] { return pOwner->HasUnclaimedBlock() || pHelper->m_bQuit.load(std::memory_order_acquire); }))
            pHelper->m_xWork.Platform_Wait();
        if (pHelper->m_bQuit.load(std::memory_order_acquire))
            break;
        // One wake-up may serve several blocks, and a wake-up may find none left because another
        // thread claimed it; then the loop ends at once. Each finished block is signalled, as the
        // decompress thread may be asleep waiting for it.
        while (!pOwner->Stopping() && pOwner->ClaimAndInflate())
            pOwner->m_xHelpersDone.Platform_Signal();
    }
    pOwner->m_xThreads.Done();
}

bool Tolva_NX_ZlibBlockBuffer::TakeBlock(CompressedBlock& block, bool wait)
{
    // The read thread signals once per block and once more when it leaves,
    // so a wait always ends.
    if (wait)
        m_xQueued.Platform_Wait();
    else if (!m_xQueued.Platform_TryWait())
        return false;
    Tolva_Decoder_Wait xQueueWait;
    // The semaphore has been taken but the entry may be absent when a stop kept the end marker
    // out, hence the look at m_bStop.
    while (!m_xQueue.TryToRemove(block))
    {
        if (m_bStop.load(std::memory_order_acquire))
            return false;
        xQueueWait.Pause();
    }
    return true;
}

bool Tolva_NX_ZlibBlockBuffer::HasOutputRoom(unsigned long long end) const
{
    // Compares running totals, with blocks in flight counted in end. For a ring of 1000 with 400
    // bytes read, a block ending at 1300 fits (900), while one ending at 1500 (1100) would
    // overwrite output not yet taken.
    return end - m_uOutputRead.load(std::memory_order_acquire) <= kRingSize;
}

// Moves blocks from the queue into the window and returns whether it took one. It waits only when
// asked to and only with nothing in flight; otherwise the caller still has blocks to inflate or
// publish.
bool Tolva_NX_ZlibBlockBuffer::FillWindow(bool wait)
{
    bool bTook = false;
    while (m_uTaken - m_uPublished < kWindow && m_uUncompressedToTake && !m_bEndTaken)
    {
        // The next block: one held back for room, or the next in the queue.
        CompressedBlock xBlock;
        if (m_bHoldingBlock)
            xBlock = m_xHeldBlock;
        else if (!TakeBlock(xBlock, wait && m_uTaken == m_uPublished))
            break;
        m_bHoldingBlock = false;
        if (xBlock.m_uOffset == kEndOfFile)
        {
            m_bEndTaken = true;
            break;
        }
        // Room in the output ring for the whole block (split across the end
        // if need be); with nothing in flight it is waited for here.
        unsigned long long const uEnd = m_uOutputTaken + xBlock.m_uUncompressedSize;
        Tolva_Decoder_Wait xRoomWait;
        while (!HasOutputRoom(uEnd) && wait && m_uTaken == m_uPublished && !m_bStop.load(std::memory_order_acquire))
            xRoomWait.Pause();
        if (!HasOutputRoom(uEnd))
        {
            // The block has already left the queue, and the next one must not overtake it, so it
            // is kept for the next call.
            m_xHeldBlock = xBlock;
            m_bHoldingBlock = true;
            break;
        }
        WindowEntry& xEntry = m_axWindow[m_uTaken % kWindow];
        xEntry.m_xBlock = xBlock;
        xEntry.m_uOutputAt = m_uOutputTaken;
        xEntry.m_eResult = BLOCK_WHOLE;
        // Cleared before the slot is shared; otherwise the flag of the slot's previous block would
        // make this one look finished.
        xEntry.m_bDone.store(false, std::memory_order_relaxed);
        m_uOutputTaken = uEnd;
        unsigned int const U = xBlock.m_uUncompressedSize;
        // Stops at 0 when the last block is larger than the remainder: with 200 left, a block of
        // 300 takes off 200.
        m_uUncompressedToTake -= U < m_uUncompressedToTake ? U : m_uUncompressedToTake;
        // The release makes the filled entry visible to any thread that sees the new count and
        // claims the block.
        m_uTakenShared.store(++m_uTaken, std::memory_order_release);
        for (unsigned int i = 0; i < m_uNumHelpers; ++i)
            m_axHelpers[i].m_xWork.Platform_Signal();
        bTook = true;
    }
    return bTook;
}

bool Tolva_NX_ZlibBlockBuffer::HasUnclaimedBlock() const
{
    return m_uNextClaim.load(std::memory_order_relaxed) < m_uTakenShared.load(std::memory_order_acquire);
}

// Run by the helpers and the decompress thread alike. Returns false when no block is waiting to be
// claimed.
bool Tolva_NX_ZlibBlockBuffer::ClaimAndInflate()
{
    unsigned int uClaim = m_uNextClaim.load(std::memory_order_relaxed);
    do
    {
        if (uClaim >= m_uTakenShared.load(std::memory_order_acquire))
            return false;
    } while (!m_uNextClaim.compare_exchange_weak(uClaim, uClaim + 1, std::memory_order_acq_rel, std::memory_order_relaxed));
    WindowEntry& xEntry = m_axWindow[uClaim % kWindow];
    xEntry.m_eResult = InflateBlock(xEntry);
    // Set after the result and with release, so the publishing thread sees the result and the
    // inflated bytes once it sees the flag.
    xEntry.m_bDone.store(true, std::memory_order_release);
    return true;
}

bool Tolva_NX_ZlibBlockBuffer::DecompressBlocks()
{
    for (;;)
    {
        if (m_bStop.load(std::memory_order_acquire))
            return false;
        // Publish the whole blocks at the window's head, in file order, up
        // to the first block that failed.
        bool bProgress = false;
        // Blocks may finish in any order, but the loader sees one contiguous stream, so an
        // unfinished block holds back those behind it.
        while (m_uPublished < m_uTaken)
        {
            WindowEntry const& xEntry = m_axWindow[m_uPublished % kWindow];
            if (!xEntry.m_bDone.load(std::memory_order_acquire))
                break;
            if (xEntry.m_eResult != BLOCK_WHOLE)
            {
                Fail(xEntry.m_eResult == BLOCK_CANNOT_START ? "inflate cannot start" : "a block does not inflate to its size");
                return false;
            }
            unsigned int const U = xEntry.m_xBlock.m_uUncompressedSize;
            // Everything before the end of this block is free. When the blocks wrap, the mark
            // falls back, for instance from 900 to 200. It must be stored before the inflated
            // count is raised, since the read thread looks at both.
            m_uCompressedFreeMark.store(xEntry.m_xBlock.m_uOffset + xEntry.m_xBlock.m_uCompressedSize, std::memory_order_release);
            m_uBlocksInflated.fetch_add(1, std::memory_order_release);
            m_uUncompressedToProduce -= U < m_uUncompressedToProduce ? U : m_uUncompressedToProduce;
            m_uOutputWritten.store(xEntry.m_uOutputAt + U, std::memory_order_seq_cst);
            ++m_uPublished;
            bProgress = true;
        }
        // A sleeping loader is woken once what it waits for is there.
        if (bProgress && m_uOutputWritten.load(std::memory_order_relaxed) >= m_uOutputWanted.load(std::memory_order_seq_cst))
            m_xOutputWake.Notify();
        bool const bEmpty = m_uPublished == m_uTaken;
        // Done when nothing is in flight and either all output was published or the queue has
        // ended.
        if (bEmpty && (!m_uUncompressedToProduce || (m_bEndTaken && !m_bHoldingBlock)))
        {
            // A reason already recorded, such as a failed read, explains the shortage better and
            // is kept.
            if (m_uUncompressedToProduce && !HasFailed())
                Fail("block area ends before the uncompressed size");
            return !m_uUncompressedToProduce;
        }
        // Keep the window full, then inflate a block of it.
        if (FillWindow(bEmpty && !bProgress))
            bProgress = true;
        if (ClaimAndInflate() || bProgress)
            continue;
        // A helper has the head block.
        if (!bEmpty && !LookFor([this] { return m_axWindow[m_uPublished % kWindow].m_bDone.load(std::memory_order_acquire); }))
            m_xHelpersDone.Platform_Wait();
    }
}

void Tolva_NX_ZlibBlockBuffer::QuitHelpers()
{
    for (unsigned int i = 0; i < m_uNumHelpers; ++i)
    {
        // The flag goes first, so a helper woken by the signal finds it set and leaves instead of
        // sleeping again.
        m_axHelpers[i].m_bQuit.store(true, std::memory_order_release);
        m_axHelpers[i].m_xWork.Platform_Signal();
    }
}

// Works only on the entry's own input bytes and output range, which is why several threads can
// inflate different blocks at once.
Tolva_NX_ZlibBlockBuffer::BlockResult Tolva_NX_ZlibBlockBuffer::InflateBlock(WindowEntry const& entry) const
{
    unsigned int const U = entry.m_xBlock.m_uUncompressedSize;
    unsigned int const uAt = static_cast<unsigned int>(entry.m_uOutputAt % kRingSize);
    unsigned int const uFirst = U < kRingSize - uAt ? U : kRingSize - uAt;

    // The zlib wrapper is checked here and only the deflate data between its
    // header and checksum goes to inflate: the checksum of the output is
    // then summed with vectors while the block is still in this core's cache.
    unsigned char const* const pBlock = m_pCompressedRing + entry.m_xBlock.m_uOffset;
    unsigned int const C = entry.m_xBlock.m_uCompressedSize;
    constexpr unsigned int kWrapper = Tolva_ZlibStream::kHeaderSize + Tolva_ZlibStream::kTrailerSize;
    // The length check comes first: a shorter block would make C - kWrapper wrap and put the
    // trailer before the block.
    if (C < kWrapper || !Tolva_ZlibStream::CheckHeader(pBlock, Tolva_ZlibBlock_Decoder::kWindowBits))
        return BLOCK_WRONG_SIZE;
    z_stream xStream;
    // Negative window bits tell zlib to expect raw deflate data without header or checksum.
    if (!Tolva_ZlibStream::BeginInflate(xStream, pBlock + Tolva_ZlibStream::kHeaderSize, C - kWrapper, -Tolva_ZlibBlock_Decoder::kWindowBits))
        return BLOCK_CANNOT_START;
    // One inflate into the room: the first piece up to the ring's end, then
    // the rest at its start.
    xStream.next_out = m_pOutputRing + uAt;
    xStream.avail_out = uFirst;
    bool bSecondPiece = false;
    int iResult = Z_OK;
    for (;;)
    {
        // With U = 300 and uFirst = 100, the first 100 bytes fill the ring's end and the other 200
        // go to its start. The stream keeps its own history, so the jump does not disturb back
        // references.
        if (xStream.avail_out == 0 && !bSecondPiece && U > uFirst)
        {
            bSecondPiece = true;
            xStream.next_out = m_pOutputRing;
            xStream.avail_out = U - uFirst;
        }
        unsigned int const uBefore = xStream.avail_in + xStream.avail_out;
        iResult = inflate(&xStream, Z_NO_FLUSH);
        // Z_BUF_ERROR is not final, as it also appears when only the room has run out; the
        // progress check below ends the loop if nothing moves any more.
        if (iResult == Z_STREAM_END || (iResult != Z_OK && iResult != Z_BUF_ERROR))
            break;
        if (xStream.avail_in + xStream.avail_out == uBefore)
            break;   // no progress: the stream wants more room or input than the block has
    }
    // A whole block ends its stream, yields exactly the announced size and leaves no input over.
    bool const bInflated = iResult == Z_STREAM_END && xStream.total_out == U && xStream.avail_in == 0;
    inflateEnd(&xStream);
    if (!bInflated)
        return BLOCK_WRONG_SIZE;
    // Adler-32 starts at 1. Passing the first sum into the second call gives the same result as
    // one pass over contiguous output.
    unsigned int uAdler = Tolva_ZlibStream::Adler32(1, m_pOutputRing + uAt, uFirst);
    if (U > uFirst)
        uAdler = Tolva_ZlibStream::Adler32(uAdler, m_pOutputRing, U - uFirst);
    return uAdler == Tolva_ZlibStream::ReadTrailer(pBlock + C - Tolva_ZlibStream::kTrailerSize) ? BLOCK_WHOLE : BLOCK_WRONG_SIZE;
}

// ---------------------------------------------------------------------------
// The platform half of Tolva_ZlibBlock_Decoder: on this platform block files
// always go through the pipeline of their handle.
bool Tolva_ZlibBlock_Decoder::Platform_CanUseHardware() { return true; }

bool Tolva_ZlibBlock_Decoder::Platform_HardwareBegin()
{
    m_uAreaLeft = m_xFileHeader.m_uBlockAreaSize;
    m_uPosition = 0;
    Tolva_NX_ZlibBlockBuffer* pPipeline = Tolva_NX_ZlibBlockBuffer::Get(m_iHandle);
    // Reached for handles outside the pipeline table.
    if (!pPipeline)
    {
        Tolva_CommandConsole::Printf("ZlibBlock: file handle %d has no block reader", m_iHandle);
        m_bFailed = true;
        return false;
    }
    return pPipeline->Initialise(m_iHandle, m_xFileHeader.m_uBlockAreaSize, m_xFileHeader.m_uUncompressedSize);
}

unsigned int Tolva_ZlibBlock_Decoder::Platform_HardwareDecompress(void* dst, unsigned int size, DeliveryCallback callback)
{
    Tolva_NX_ZlibBlockBuffer* pPipeline = Tolva_NX_ZlibBlockBuffer::Get(m_iHandle);
    unsigned int const uTotal = m_xFileHeader.m_uUncompressedSize;
    if (size == 0 || !pPipeline || m_uPosition >= uTotal)
        return 0;
    unsigned char* const pOut = static_cast<unsigned char*>(dst);
    unsigned int uDelivered = 0;
    while (uDelivered < size)
    {
        unsigned int uWant = size - uDelivered;
        if (uWant > uTotal - m_uPosition)
            uWant = uTotal - m_uPosition;
        // In the other order the last output could arrive between an empty take and the finished
        // check, and be mistaken for the end of a short file.
        bool const bFinished = pPipeline->IsFinished();   // read before taking output: nothing can follow it
        unsigned int const uTaken = pPipeline->ConsumeOutput(pOut ? pOut + uDelivered : nullptr, uWant, callback);
        uDelivered += uTaken;
        m_uPosition += uTaken;
        if (m_uPosition >= uTotal)
            break;
        if (uTaken == 0)
        {
            // Finished, nothing taken and the total not reached: the file is short or damaged.
            // Bytes delivered before this still count in the result.
            if (bFinished)
            {
                pPipeline->ReportFailure();
                m_bFailed = true;
                break;
            }
            pPipeline->WaitForOutput(uWant);
        }
    }
    return uDelivered;
}

unsigned int Tolva_ZlibBlock_Decoder::Platform_HardwareSkip(unsigned int size)
{
    // Skipped bytes are still inflated and checked; they are just not copied anywhere.
    return Platform_HardwareDecompress(nullptr, size, nullptr);
}

bool Tolva_ZlibBlock_Decoder::Platform_SeekCompressed(unsigned int position, unsigned int, unsigned int)
{
    if (position < m_uPosition)
    {
        Tolva_CommandConsole::Printf("ZlibBlock: the block reader cannot seek back from %u to %u", m_uPosition, position);
        return false;
    }
    // Going from 1000 to 1500 drops 500 bytes, and a seek to the current position drops none and
    // succeeds. A target past the end delivers fewer bytes than the distance, so the result is
    // false.
    unsigned int const uDistance = position - m_uPosition;
    return Platform_HardwareSkip(uDistance) == uDistance;
}

void Tolva_ZlibBlock_Decoder::Platform_HardwareEnd()
{
    // May come before all output was taken; Shutdown then stops the threads in the middle of their
    // work.
    if (Tolva_NX_ZlibBlockBuffer* pPipeline = Tolva_NX_ZlibBlockBuffer::Get(m_iHandle))
        pPipeline->Shutdown();
}
