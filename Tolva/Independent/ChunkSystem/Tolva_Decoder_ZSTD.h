#pragma once
// Tolva_ZSTD_Decoder: "TolvaZsb" archives and zstd data held in memory.
//
// Layout after the 8-byte magic (and in memory):
//     u32 compressed size, u32 uncompressed size, the zstd data.
//
// An archive read from a file is decoded by Tolva_ZSTD_Decoder_Threaded: a
// read thread ("ZSTD Block read") keeps up to four 1 MiB chunks of input
// ahead in a ring and a decompress thread ("ZSTD Block decompress") keeps up
// to 4 MiB of output ahead, so file reading, decompression and chunk
// processing overlap. Data in memory is decoded on the calling thread.
//
// Usage (file): Begin(handle) after the magic, Decompress(dst, n)..., End().
// Usage (memory): Begin(data, 0, false, false), Decompress(dst, n)..., End().
//
// Threads: the thread that loads archives; a file's pipeline runs its own two
// threads (Tolva_ZSTD_Decoder_Threaded).

struct ZSTD_DCtx_s;

struct Tolva_ZSTD_Header
{
    unsigned int m_uCompressedSize;
    unsigned int m_uUncompressedSize;
};
static_assert(sizeof(Tolva_ZSTD_Header) == 8, "stored format");

class Tolva_ZSTD_Decoder_Threaded;

class Tolva_ZSTD_Decoder
{
public:
    static constexpr unsigned int kMaxOutputStep = 0x800000;   // 8 MiB

    Tolva_ZSTD_Decoder();
    ~Tolva_ZSTD_Decoder();
    Tolva_ZSTD_Decoder(Tolva_ZSTD_Decoder const&) = delete;
    Tolva_ZSTD_Decoder& operator=(Tolva_ZSTD_Decoder const&) = delete;

    // Reads the header at the raw file offset and starts the two threads.
    bool Begin(int handle);
    // data: the 8-byte header, then the zstd data; size: bytes of zstd data
    // after the header (0: the header's compressed size). noBuffer decodes
    // straight into the caller's destination; smallBuffer steps in zstd's
    // recommended output size instead of up to 8 MiB.
    bool Begin(void const* data, unsigned int size, bool noBuffer, bool smallBuffer);
    // Returns size, or fewer at the end of the data or on damage.
    unsigned int Decompress(void* dst, unsigned int size);
    void End();

    unsigned int GetUncompressedSize() const { return m_xHeader.m_uUncompressedSize; }
    bool HasFailed() const;

    // One-shot decoding of a whole frame; true when it decoded and fits dstCapacity.
    static bool DecompressSingleFile(unsigned char* src, unsigned char** dst, unsigned int dstCapacity, unsigned int srcSize);
    static unsigned int GetMinimumOutputBufferSize();
    static unsigned int GetMinimumInputBufferSize();

private:
    unsigned char const* m_pMemory = nullptr;
    int m_iHandle = -1;
    Tolva_ZSTD_Header m_xHeader = {};
    unsigned int m_uInputPosition = 0;
    unsigned int m_uInputSize = 0;
    unsigned char* m_pOwnOutput = nullptr;
    unsigned int m_uOutputStep = 0;
    unsigned int m_uOutputRead = 0;
    unsigned int m_uOutputAvailable = 0;
    unsigned int m_uProduced = 0;
    ZSTD_DCtx_s* m_pStream = nullptr;
    Tolva_ZSTD_Decoder_Threaded* m_pThreaded = nullptr;
    bool m_bThreaded = false;
    bool m_bFailed = false;
    bool m_bFrameEnded = false;
};
