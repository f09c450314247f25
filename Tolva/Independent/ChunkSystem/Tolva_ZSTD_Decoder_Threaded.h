#pragma once
// Tolva_ZSTD_Decoder_Threaded: the two-thread zstd pipeline behind
// Tolva_ZSTD_Decoder for archives read from a file.
//
// "ZSTD Block read" reads the compressed data in 1 MiB chunks into a ring of
// four slots; "ZSTD Block decompress" decodes the frames block by block
// straight into the output ring, which the loading thread drains with
// ConsumeOutput (the one copy of the output). The ring itself is the
// decoder's history: a block may refer back into the output before it, so the
// ring holds a frame's whole window plus one block, and a block that runs
// past the ring's end is written on into a spill area behind it and copied to
// the ring's start. A frame whose window does not fit is decoded by zstd's
// streaming decoder (its own history buffer) in steps into the ring instead.
// A block that straddles two input chunks is put together in a staging
// buffer. A large read that finds less output ready than it asks for is
// handed over whole, the part already decoded included: the loader sleeps
// while the decompress thread copies the output, still in its own cache,
// straight into the reader's memory (a core reading the ring right behind
// the thread that writes it slows that thread's decoding markedly).
// Every counter has exactly one writer (the hand-over's state is moved by
// both sides, with compare-and-swap); a stage that must wait sleeps on a
// wake-up (Tolva_Decoder_Wake) that the stage it waits for sends. Each
// thread ends its part of an archive when the data is done, on damage, or
// when End asks it to, and signals the job semaphore last, so End never
// waits on a blocked thread.
//
// The rings, the zstd stream and the two threads are made by the first Begin
// and kept for the next archive: between archives the threads sleep on their
// start semaphores. The destructor lets them go.
//
// Threads: Begin, ConsumeOutput and End on the thread that loads archives;
// the read and decompress stages on their own two threads.
#include "Tolva/Independent/ChunkSystem/Tolva_Decoder_Failure.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Decoder_Threads.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Decoder_Wake.h"
#include "Tolva/Independent/Core/Threads/Tolva_Semaphore.h"

#include <atomic>

struct ZSTD_DCtx_s;

class Tolva_ZSTD_Decoder_Threaded
{
public:
    static constexpr unsigned int kChunkSize = 0x100000;             // 1 MiB
    static constexpr unsigned int kNumChunkSlots = 4;
    static constexpr unsigned int kInputRingSize = kChunkSize * kNumChunkSlots;
    static constexpr unsigned int kBlockMax = 0x20000;               // 128 KiB: the most one block decodes to
    static constexpr unsigned int kOutputRingSize = 0x400000 + 3 * kBlockMax;   // windows up to 4 MiB
    static constexpr unsigned int kStagingSize = kBlockMax + 0x100;  // one block with its header
    static constexpr unsigned int kPublishStep = 0x10000;            // the loader hands back room in 64 KiB steps
    static constexpr unsigned int kWakeStep = 0x40000;               // a waiting loader is woken for its read, up to 256 KiB
    static constexpr unsigned int kHandOverMin = 0x10000;            // reads of 64 KiB and more are handed over

    Tolva_ZSTD_Decoder_Threaded();
    ~Tolva_ZSTD_Decoder_Threaded();
    Tolva_ZSTD_Decoder_Threaded(Tolva_ZSTD_Decoder_Threaded const&) = delete;
    Tolva_ZSTD_Decoder_Threaded& operator=(Tolva_ZSTD_Decoder_Threaded const&) = delete;

    // Starts decoding an archive: allocates the rings, the zstd stream and
    // the threads when this is the first archive, then hands the archive to
    // the threads. False (with a console error) when any of that fails;
    // nothing is left decoding.
    bool Begin(int handle, unsigned int compressedSize, unsigned int uncompressedSize);
    // Stops decoding the current archive and waits until both threads are
    // idle again; the rings, stream and threads stay for the next Begin.
    void End();

    // Copies up to size bytes of output, sleeping while none is ready; stops
    // short at the end of the data or when the pipeline failed.
    unsigned int ConsumeOutput(void* dst, unsigned int size);
    unsigned int GetOutputAvail() const;
    bool HasFailed() const { return m_xFailure.IsSet(); }

    bool DecoderInitialise();
    void DecoderShutdown();
    // One streaming step; the positions reached are stored back. Returns
    // false on a zstd error.
    bool DecompressFunc(void const* src, unsigned int srcSize, unsigned int& srcPos, void* dst, unsigned int dstSize, unsigned int& dstPos);

private:
    static void ReadThreadRun(void const* self);
    static void DecompressThreadRun(void const* self);
    void ReadThread();
    void DecompressThread();
    void Fail(char const* reason);
    // Loading thread: the console line of a failure not reported yet.
    void ReportFailure();
    // The decompress thread's input: n bytes at the compressed position
    // (straight from the chunk ring, or put together in the staging buffer),
    // waiting for the chunks that hold them. Null when the data ends first
    // or the archive stops.
    unsigned char const* InputAt(unsigned long long position, unsigned int n);
    // Up to n bytes at the compressed position without putting chunks together.
    unsigned char const* InputInChunk(unsigned long long position, unsigned int n, unsigned int& available);
    // Gives back the input chunks wholly before the compressed position.
    void ReleaseInputBefore(unsigned long long position);
    // Waits for room for one block in the output ring behind the output
    // produced (published) and held (written, not yet published); false
    // when stopping.
    bool WaitForOutputRoom(unsigned long long produced, unsigned int held);
    // Counts bytes just written at the ring position of produced and wakes the loader.
    void Publish(unsigned long long& produced, unsigned int bytes);
    // The same for bytes written in the ring itself, wrapping at its end.
    void PublishWrapped(unsigned long long& produced, unsigned int bytes);
    // Decompress thread: copies output up to produced into a read the loader
    // handed over, and wakes the loader once the read is whole.
    void FillHandOver(unsigned long long produced);
    // Loading thread: hands the read (starting at the produced total from)
    // over and sleeps until it is filled or decoding ends. Returns the bytes
    // written to dst (0 when the read was taken back because the whole of it
    // was decoded meanwhile).
    unsigned int HandOver(unsigned char* dst, unsigned int size, unsigned long long from);
    // One frame from the compressed position, block by block into the ring
    // or streamed; advances the position. False when decoding ends here. A
    // checksummed frame's last output is published only once the checksum
    // holds, so a read that takes in the end of a damaged frame ends short.
    bool DecodeFrameIntoRing(unsigned long long& position, unsigned long long& produced, bool checksummed);
    bool StreamFrameIntoRing(unsigned long long& position, unsigned long long& produced, bool checksummed);
    bool StartThreads();
    void LetThreadsGo();
    // The loader's consumed total made visible to the decompress thread.
    void PublishConsumed();

    ZSTD_DCtx_s* m_pStream = nullptr;
    int m_iHandle = -1;
    unsigned int m_uCompressedSize = 0;
    unsigned int m_uUncompressedSize = 0;
    unsigned int m_uNumChunks = 0;
    unsigned int m_uLastChunkSize = 0;
    unsigned char* m_pInputRing = nullptr;
    unsigned char* m_pOutputRing = nullptr;                // kOutputRingSize + kBlockMax of spill
    unsigned char* m_pStaging = nullptr;
    unsigned int m_uInputReleased = 0;                     // decompress thread
    Tolva_Decoder_Threads m_xThreads{ "ZSTD" };
    Tolva_Semaphore m_xReadStart{ nullptr, 0, 1 };         // one count per archive (or the quit)
    Tolva_Semaphore m_xDecompressStart{ nullptr, 0, 1 };
    Tolva_Semaphore m_xJobDone{ "ZSTD job", 0, 2 };        // each thread once per archive
    bool m_bJobRunning = false;                            // loading thread
    std::atomic<bool> m_bQuit{ false };                    // written by the destructor
    Tolva_Decoder_Wake m_xSlotWake;                        // read thread waits for a free chunk slot
    Tolva_Decoder_Wake m_xChunkWake;                       // decompress thread waits for a chunk
    Tolva_Decoder_Wake m_xRoomWake;                        // decompress thread waits for output room
    Tolva_Decoder_Wake m_xOutputWake;                      // loading thread waits for output

    std::atomic<unsigned int> m_uChunksRead{ 0 };          // written by the read thread
    std::atomic<unsigned int> m_uChunksDecompressed{ 0 };  // written by the decompress thread
    std::atomic<unsigned long long> m_uOutputProduced{ 0 };// written by the decompress thread
    std::atomic<unsigned long long> m_uOutputConsumed{ 0 };// written by the loading thread, in steps
    // The produced total a waiting loader wants before it is woken: blocks
    // published below it send no wake-up (written by the loading thread).
    std::atomic<unsigned long long> m_uOutputWanted{ 0 };
    // A read handed over: posted by the loader (which then only sleeps),
    // taken and filled by the decompress thread, done when whole. The loader
    // writes the read's place and size before posting; the decompress thread
    // writes the count filled. Either side may end it: the loader takes back
    // a read not yet taken, and a read taken when decoding ends keeps what
    // was filled.
    enum : unsigned int { kHandOverNone, kHandOverPosted, kHandOverTaken, kHandOverDone };
    std::atomic<unsigned int> m_uHandOver{ kHandOverNone };
    std::atomic<unsigned int> m_uHandOverFilled{ 0 };
    unsigned char* m_pHandOverDst = nullptr;
    unsigned int m_uHandOverSize = 0;
    unsigned long long m_uHandOverFrom = 0;                // the produced total the read starts at
    unsigned long long m_uDrained = 0;                     // decompress thread: output it copied out itself
    // The loading thread's own view: what it consumed, the produced total it
    // last saw, and what it last stored in m_uOutputConsumed.
    unsigned long long m_uLoaderConsumed = 0;
    unsigned long long m_uLoaderProduced = 0;
    unsigned long long m_uLoaderPublished = 0;
    std::atomic<bool> m_bStop{ false };                    // written by End
    std::atomic<bool> m_bReadFinished{ false };
    std::atomic<bool> m_bDecompressFinished{ false };
    Tolva_Decoder_Failure m_xFailure;
};
