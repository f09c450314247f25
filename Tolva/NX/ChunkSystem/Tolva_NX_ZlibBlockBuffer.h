#pragma once
// Tolva_NX_ZlibBlockBuffer: the threaded reader behind "TolvaZbb" archives.
//
// "Zlib Block read" reads whole compressed blocks into a 6 MiB ring and hands
// them over through a 16-slot lock-free queue (one semaphore count per block);
// "Zlib Block decompress" takes the queued blocks into a window of up to 16
// blocks in flight, places each one in a 6 MiB output ring in file order and
// inflates it there in one call (the block's zlib header and checksum are
// checked here, the checksum with vector sums while the output is still in
// the inflating core's cache); "Zlib Block inflate" helper threads take
// blocks of the window too (blocks are independent streams), each inflater
// claiming the next block not yet claimed. The decompress thread publishes
// blocks in file order as soon as every block before them is whole, so no
// inflater waits for the others' blocks. The loading thread copies finished bytes out with
// ConsumeOutput, sleeping on a wake-up the decompress thread sends when it
// publishes or finishes. Each offset or counter has exactly one writer; waits
// all end on a stop request, so Shutdown never waits on a
// blocked thread. A damaged block stops the pipeline: the loading thread
// gets the bytes produced before it, never a wait for bytes that will not come.
//
// The file layer keeps one pipeline per file handle (Get(handle)); the rings
// exist only between Initialise and Shutdown.
//
// Threads: Initialise, ConsumeOutput and Shutdown on the thread that loads
// archives; the read, decompress and inflate stages on their own threads.
#include "Tolva/Independent/ChunkSystem/Tolva_Decoder_Failure.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Decoder_Threads.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Decoder_Wake.h"
#include "Tolva/Independent/Collections/Tolva_Concurrent_Queue.h"
#include "Tolva/Independent/Core/Threads/Tolva_CpuPause.h"
#include "Tolva/Independent/Core/Threads/Tolva_Semaphore.h"

#include <atomic>

class Tolva_NX_ZlibBlockBuffer
{
public:
    using DeliveryCallback = void (*)(int handle, void* data, unsigned int size);

    static constexpr unsigned int kRingSize = 0x600000;   // 6 MiB, each ring
    static constexpr unsigned int kQueueSlots = 16;
    static constexpr int kNumPipelines = 40;              // one per file handle
    static constexpr unsigned int kNumHelpers = 1;        // inflate helpers beside the decompress thread
    static constexpr unsigned int kWindow = 16;           // blocks taken and not yet published
    static constexpr unsigned int kLookRounds = 256;      // pause steps before an inflater sleeps
    static constexpr unsigned int kWakeStep = 0x40000;    // a waiting loader is woken for up to 256 KiB at once

    struct CompressedBlock
    {
        unsigned int m_uOffset;             // in the compressed ring; kEndOfFile marks the end
        unsigned int m_uCompressedSize;
        unsigned int m_uUncompressedSize;
    };
    static constexpr unsigned int kEndOfFile = 0xFFFFFFFFu;

    Tolva_NX_ZlibBlockBuffer();
    ~Tolva_NX_ZlibBlockBuffer();
    Tolva_NX_ZlibBlockBuffer(Tolva_NX_ZlibBlockBuffer const&) = delete;
    Tolva_NX_ZlibBlockBuffer& operator=(Tolva_NX_ZlibBlockBuffer const&) = delete;

    // The pipeline of a file handle (null outside 0..39).
    static Tolva_NX_ZlibBlockBuffer* Get(int handle);

    // Starts reading the block area at the handle's current raw file offset.
    bool Initialise(int handle, unsigned int blockAreaSize, unsigned int uncompressedSize);
    // Up to size bytes of finished output, in at most two pieces across the
    // ring's end; each piece goes to the callback (with the handle) and then
    // to dst (a null dst discards). Never waits.
    unsigned int ConsumeOutput(void* dst, unsigned int size, DeliveryCallback callback);
    // Stops both threads, waits for them, frees both rings.
    void Shutdown();

    // True once no more output will come beyond what is waiting (the file is
    // done or the pipeline failed).
    bool IsFinished() const;
    // The loading thread sleeps until `bytes` (at most kWakeStep) beyond
    // what it has taken are there or the pipeline is finished (woken by the
    // decompress thread once, not for every block it publishes). `bytes`
    // must not go past the data still to come.
    void WaitForOutput(unsigned int bytes);
    bool HasFailed() const { return m_xFailure.IsSet(); }
    // Loading thread: the console line of a failure not reported yet.
    void ReportFailure();
    unsigned int GetOutputAvail() const;

    static void ReadThreadRun(void const* self);
    static void DecompressThreadRun(void const* self);
    static void HelperThreadRun(void const* helper);
    bool ReadBlock();
    // Takes, inflates and publishes blocks until the file is done (true),
    // or the pipeline fails or stops (false).
    bool DecompressBlocks();

private:
    enum BlockResult : unsigned char
    {
        BLOCK_WHOLE,
        BLOCK_CANNOT_START,
        BLOCK_WRONG_SIZE,
    };
    // A block of the window. The decompress thread writes the first two
    // before the block counts as taken; the inflater that claims it writes
    // the result, then marks it done.
    struct WindowEntry
    {
        CompressedBlock m_xBlock;
        unsigned long long m_uOutputAt;     // total output offset of its first byte
        BlockResult m_eResult;
        std::atomic<bool> m_bDone{ false };
    };
    // An inflate helper: one count on its semaphore per block taken into the
    // window (or the final quit, which only the decompress thread sends,
    // once it has left).
    struct Helper
    {
        Tolva_NX_ZlibBlockBuffer* m_pOwner = nullptr;
        std::atomic<bool> m_bQuit{ false };
        Tolva_Semaphore m_xWork{ nullptr, 0, kWindow + 1 };
    };

    bool TakeBlock(CompressedBlock& block, bool wait);
    bool HasOutputRoom(unsigned long long end) const;
    // Takes queued blocks into the window while it has space and they have
    // output room; waits for one only when wait is set. True when it took any.
    bool FillWindow(bool wait);
    // Inflates the next block of the window no inflater has claimed; false
    // when there is none.
    bool ClaimAndInflate();
    bool HasUnclaimedBlock() const;
    // True as soon as the condition holds within a few microseconds of
    // pause steps; false when it still does not (the caller then sleeps).
    template <typename Condition>
    static bool LookFor(Condition condition)
    {
        for (unsigned int uRound = 0; uRound < kLookRounds; ++uRound)
        {
            if (condition())
                return true;
            Tolva_CpuPause();
        }
        return condition();
    }
    BlockResult InflateBlock(WindowEntry const& entry) const;
    void QuitHelpers();

    bool Stopping() const { return m_bStop.load(std::memory_order_acquire) || HasFailed(); }
    void Fail(char const* reason);
    void QueueEndMarker();

    unsigned char* m_pCompressedRing = nullptr;
    unsigned char* m_pOutputRing = nullptr;
    int m_iHandle = -1;
    std::atomic<unsigned int> m_uCompressedFreeMark{ 0 };       // decompress thread: end of the last block inflated
    unsigned int m_uCompressedWrite = 0;                         // read thread
    std::atomic<unsigned int> m_uBlocksQueued{ 0 };             // read thread
    std::atomic<unsigned int> m_uBlocksInflated{ 0 };           // decompress thread
    std::atomic<unsigned long long> m_uOutputRead{ 0 };         // loading thread: bytes taken (total)
    std::atomic<unsigned long long> m_uOutputWritten{ 0 };      // decompress thread: bytes inflated (total)
    std::atomic<unsigned long long> m_uOutputWanted{ 0 };       // loading thread: the total it sleeps for
    unsigned int m_uCompressedToRead = 0;                        // read thread
    unsigned int m_uUncompressedToProduce = 0;                   // decompress thread
    std::atomic<bool> m_bStop{ false };
    Tolva_Decoder_Failure m_xFailure;
    std::atomic<bool> m_bDecompressFinished{ false };
    // The window: blocks [m_uPublished, m_uTaken) in flight (counted from
    // the file's first block), entry n at n % kWindow; inflaters claim them
    // in order below m_uTakenShared.
    WindowEntry m_axWindow[kWindow];
    std::atomic<unsigned int> m_uTakenShared{ 0 };   // decompress thread
    std::atomic<unsigned int> m_uNextClaim{ 0 };     // any inflater
    // Decompress thread only.
    unsigned int m_uTaken = 0;
    unsigned int m_uPublished = 0;
    unsigned long long m_uOutputTaken = 0;  // output offset after the last block taken
    unsigned int m_uUncompressedToTake = 0;
    CompressedBlock m_xHeldBlock = {};      // taken from the queue before its output had room
    bool m_bHoldingBlock = false;
    bool m_bEndTaken = false;               // the end marker was taken
    unsigned int m_uNumHelpers = 0;         // helpers started (set before the decompress thread starts)
    Helper m_axHelpers[kNumHelpers];
    Tolva_Semaphore m_xHelpersDone{ nullptr, 0, kWindow };  // one count per block a helper finishes
    Tolva_Decoder_Threads m_xThreads{ "Zlib" };
    Tolva_Concurrent_Queue<CompressedBlock> m_xQueue{ kQueueSlots };
    Tolva_Semaphore m_xQueued{ nullptr, 0, kQueueSlots };          // one count per queued block
    Tolva_Decoder_Wake m_xOutputWake;                               // the loading thread waits for output
};
