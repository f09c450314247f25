#pragma once
// Tolva_NX_ZlibBlockBuffer: the threaded reader behind "TolvaZbb" archives.
//
// "Zlib Block read" reads whole compressed blocks into a 6 MiB ring and hands
// them over through a 16-slot lock-free queue (one semaphore count per block);
// "Zlib Block decompress" takes the queued blocks in batches, places each one
// in a 6 MiB output ring in file order and inflates them there in one call
// each, sharing the batch with "Zlib Block inflate" helper threads (blocks are
// independent streams); it publishes a batch in file order once every block
// of it is whole. The loading thread copies finished bytes out with
// ConsumeOutput. Each offset or counter has exactly one writer; waits are
// yields and all of them end on a stop request, so Shutdown never waits on a
// blocked thread. A damaged block stops the pipeline: the loading thread
// gets the bytes produced before it, never a wait for bytes that will not come.
//
// The file layer keeps one pipeline per file handle (Get(handle)); the rings
// exist only between Initialise and Shutdown.
#include "Tolva/Independent/ChunkSystem/Tolva_Decoder_Threads.h"
#include "Tolva/Independent/Collections/Tolva_Concurrent_Queue.h"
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
    static constexpr unsigned int kMaxBatch = 8;          // blocks handed out at once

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
    bool HasFailed() const { return m_bFailed.load(std::memory_order_acquire); }
    unsigned int GetOutputAvail() const;

    static void ReadThreadRun(void const* self);
    static void DecompressThreadRun(void const* self);
    static void HelperThreadRun(void const* helper);
    bool ReadBlock();
    // Takes, inflates and publishes one batch; false when the pipeline ends.
    bool DecompressBlock();

private:
    enum BlockResult : unsigned char
    {
        BLOCK_WHOLE,
        BLOCK_CANNOT_START,
        BLOCK_WRONG_SIZE,
    };
    struct BatchEntry
    {
        CompressedBlock m_xBlock;
        unsigned long long m_uOutputAt;     // total output offset of its first byte
        BlockResult m_eResult;
    };
    // An inflate helper: one count on its semaphore per batch share (or the
    // final quit, which only the decompress thread sends, once its last batch is done).
    struct Helper
    {
        Tolva_NX_ZlibBlockBuffer* m_pOwner = nullptr;
        unsigned int m_uIndex = 0;           // its share: batch entries index, index + inflaters, ...
        std::atomic<bool> m_bQuit{ false };
        Tolva_Semaphore m_xWork{ nullptr, 0, 2 };
    };

    bool TakeBlock(CompressedBlock& block, bool wait);
    bool HasOutputRoom(unsigned long long end) const;
    void InflateShare(unsigned int first);
    BlockResult InflateBlock(BatchEntry const& entry) const;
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
    unsigned int m_uCompressedToRead = 0;                        // read thread
    unsigned int m_uUncompressedToProduce = 0;                   // decompress thread
    std::atomic<bool> m_bStop{ false };
    std::atomic<bool> m_bFailed{ false };
    std::atomic<bool> m_bDecompressFinished{ false };
    // Decompress thread only (helpers read their share of the batch between
    // their work signal and their done signal).
    BatchEntry m_axBatch[kMaxBatch] = {};
    unsigned int m_uBatchCount = 0;
    CompressedBlock m_xHeldBlock = {};      // taken from the queue before its output had room
    bool m_bHoldingBlock = false;
    bool m_bEndTaken = false;               // the end marker was taken with a batch
    unsigned int m_uNumHelpers = 0;         // helpers started (set before the decompress thread starts)
    Helper m_axHelpers[kNumHelpers];
    Tolva_Semaphore m_xHelpersDone{ nullptr, 0, kNumHelpers };
    Tolva_Decoder_Threads m_xThreads{ "Zlib" };
    Tolva_Concurrent_Queue<CompressedBlock> m_xQueue{ kQueueSlots };
    Tolva_Semaphore m_xQueued{ nullptr, 0, kQueueSlots };          // one count per queued block
};
