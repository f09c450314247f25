#pragma once
// Tolva_ZlibBlock_Decoder: "TolvaZbb" archives, independent zlib blocks, so
// readers can skip and jump without inflating everything before the target.
//
// File layout after the 8-byte magic:
//     u32 block-area size (every block header and stream), u32 uncompressed size,
//     then blocks: u32 compressed size, u32 uncompressed size, one zlib stream
//     (header included) deflated with a window of at most 2^12 bytes.
// A block's compressed offset is the offset of its block header from the start
// of the block area; its block offset is the decompressed position where its
// data begins.
//
// Where the platform can (Platform_CanUseHardware, true on this platform) the
// blocks are read and inflated ahead of the loader by a two-thread pipeline
// (Tolva/NX/ChunkSystem/Tolva_NX_ZlibBlockBuffer.h); otherwise the decoder
// inflates them itself on the calling thread.
//
// Threads: the thread that loads archives; the block pipeline runs on its own
// threads (Tolva_NX_ZlibBlockBuffer).

struct z_stream_s;

struct Tolva_ZlibBlock_FileHeader
{
    unsigned int m_uBlockAreaSize;
    unsigned int m_uUncompressedSize;
};
struct Tolva_ZlibBlock_BlockHeader
{
    unsigned int m_uCompressedSize;
    unsigned int m_uUncompressedSize;
};
static_assert(sizeof(Tolva_ZlibBlock_FileHeader) == 8 && sizeof(Tolva_ZlibBlock_BlockHeader) == 8, "stored formats");

class Tolva_ZlibBlock_Decoder
{
public:
    using DeliveryCallback = void (*)(int handle, void* data, unsigned int size);

    static constexpr int kWindowBits = 12;
    static constexpr unsigned int kInputBufferSize = 8192;
    static constexpr unsigned int kOutputBufferSize = 16384;
    static constexpr unsigned int kBlockAreaFileOffset = 16;   // 8 bytes of magic, 8 of file header

    Tolva_ZlibBlock_Decoder();
    ~Tolva_ZlibBlock_Decoder();
    Tolva_ZlibBlock_Decoder(Tolva_ZlibBlock_Decoder const&) = delete;
    Tolva_ZlibBlock_Decoder& operator=(Tolva_ZlibBlock_Decoder const&) = delete;

    // Reads the file header at the raw file offset (just after the magic).
    bool Begin(int handle);
    // Reads the next block header and starts inflating its stream.
    bool BeginBlock();
    // Returns size, or fewer at the end of the data or on damage. A null dst
    // discards; a callback receives every delivered piece before it is copied.
    unsigned int Decompress(void* dst, unsigned int size, DeliveryCallback callback = nullptr);
    // Passes over whole blocks without inflating them where it can.
    unsigned int Skip(unsigned int size);
    // Jumps to `position`, inside the block whose header lies at
    // compressedOffset in the block area and whose data starts at blockOffset.
    bool SeekCompressed(unsigned int position, unsigned int compressedOffset, unsigned int blockOffset);
    void End();

    unsigned int GetUncompressedSize() const { return m_xFileHeader.m_uUncompressedSize; }
    unsigned int GetPosition() const { return m_uPosition; }
    bool IsThreaded() const { return m_bThreaded; }
    bool HasFailed() const { return m_bFailed; }

    // Platform half: whether blocks go to the threaded pipeline, and that path.
    static bool Platform_CanUseHardware();
    bool Platform_HardwareBegin();
    unsigned int Platform_HardwareDecompress(void* dst, unsigned int size, DeliveryCallback callback);
    unsigned int Platform_HardwareSkip(unsigned int size);
    bool Platform_SeekCompressed(unsigned int position, unsigned int compressedOffset, unsigned int blockOffset);
    void Platform_HardwareEnd();

    // Tests only: false decodes on the calling thread even where the
    // platform offers the pipeline; true (the default) puts it back.
    static void Test_AllowHardware(bool bAllow) { s_bAllowHardware = bAllow; }

private:
    static bool s_bAllowHardware;
    void EndBlock();
    bool FillInput();
    bool NextBlockOrEnd();
    unsigned int InflateInto(unsigned char* dst, unsigned int size);
    bool RefillOutput();
    void Fail(char const* reason);

    int m_iHandle = -1;
    Tolva_ZlibBlock_FileHeader m_xFileHeader = {};
    Tolva_ZlibBlock_BlockHeader m_xBlockHeader = {};
    unsigned char* m_pInput = nullptr;
    unsigned char* m_pOutput = nullptr;
    unsigned int m_uAreaLeft = 0;          // block-area bytes not yet claimed by a block
    unsigned int m_uBlockLeft = 0;         // compressed bytes of the current block not yet read
    unsigned int m_uBlockProduced = 0;     // bytes inflated from the current block
    unsigned int m_uPosition = 0;          // decompressed bytes delivered or skipped
    unsigned int m_uOutputRead = 0;
    unsigned int m_uOutputAvailable = 0;
    z_stream_s* m_pStream = nullptr;
    bool m_bInitialised = false;           // inflate running on the current block
    bool m_bBlockEnded = false;
    bool m_bThreaded = false;
    bool m_bFailed = false;
};
