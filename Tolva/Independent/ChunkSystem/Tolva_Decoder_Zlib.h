#pragma once
// Tolva_Zlib_Decoder: "TolvaZlb" archives, one zlib stream (header and
// checksum included) deflated with a window of at most 2^13 bytes.
//
// File layout after the 8-byte magic:
//     u32 reserved, u32 compressed size, u32 uncompressed size, the zlib stream.
//
// Usage: Begin(handle) right after the magic was read (the decoder reads its
// own header raw, below the file layer's position) or Begin(memory), then
// Decompress calls that each return the bytes produced, then End.
//
// Threads: one thread at a time per object (for archives, the thread that loads
// them).

struct z_stream_s;

struct Tolva_Zlib_Header
{
    unsigned int m_uReserved;
    unsigned int m_uCompressedSize;
    unsigned int m_uUncompressedSize;
};
static_assert(sizeof(Tolva_Zlib_Header) == 12, "stored format");

class Tolva_Zlib_Decoder
{
public:
    static constexpr int kWindowBits = 13;
    static constexpr unsigned int kInputBufferSize = 8192;
    static constexpr unsigned int kOutputBufferSize = 16384;

    Tolva_Zlib_Decoder();
    ~Tolva_Zlib_Decoder();
    Tolva_Zlib_Decoder(Tolva_Zlib_Decoder const&) = delete;
    Tolva_Zlib_Decoder& operator=(Tolva_Zlib_Decoder const&) = delete;

    // False (with a console error) when the header cannot be read or inflate
    // cannot start; Decompress then delivers nothing.
    bool Begin(int handle);
    // data: the 12-byte header followed by the stream, read in place.
    bool Begin(void const* data);
    // Returns size, or fewer when the stream ends, a read fails or the data is
    // damaged. Never delivers past the header's uncompressed size; the step
    // that reaches it (up to the output buffer's size) is delivered only once
    // the stream's end and checksum are checked there, and no bytes of a
    // step that ends in damage are delivered. A stream that does not end at
    // that size fails (HasFailed); one ending early delivers what it holds.
    unsigned int Decompress(void* dst, unsigned int size);
    void End();

    unsigned int GetUncompressedSize() const { return m_xHeader.m_uUncompressedSize; }
    bool HasFailed() const { return m_bFailed; }

private:
    bool StartInflate();
    bool FillInput();
    unsigned int InflateStep(unsigned char* dst, unsigned int size);
    unsigned int Inflate(unsigned char* dst, unsigned int size);

    unsigned char const* m_pMemory = nullptr;   // memory mode: the stream
    int m_iHandle = -1;
    Tolva_Zlib_Header m_xHeader = {};
    unsigned char* m_pInput = nullptr;
    unsigned char* m_pOutput = nullptr;
    unsigned int m_uCompressedLeft = 0;         // file bytes not yet read
    unsigned int m_uOutputRead = 0;
    unsigned int m_uOutputAvailable = 0;
    unsigned int m_uInflated = 0;               // stream bytes inflated so far
    z_stream_s* m_pStream = nullptr;
    bool m_bInitialised = false;
    bool m_bStreamEnded = false;
    bool m_bFailed = false;
};
