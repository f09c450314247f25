#pragma once
// Tolva_NX_ZlibBlockBuffer: the threaded reader behind "TolvaZbb" archives.
//
// "Zlib Block read" reads whole compressed blocks into a 6 MiB ring and hands
// them over through a 16-slot lock-free queue (one semaphore count per block);
// "Zlib Block decompress" inflates each block in one call straight into a
// 6 MiB output ring; the loading thread copies finished bytes out with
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
    bool ReadBlock();
    bool DecompressBlock();

private:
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
    Tolva_Decoder_Threads m_xThreads{ "Zlib" };
    Tolva_Concurrent_Queue<CompressedBlock> m_xQueue{ kQueueSlots };
    Tolva_Semaphore m_xQueued{ nullptr, 0, kQueueSlots };          // one count per queued block
};
