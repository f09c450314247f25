#pragma once
// The engine's byte-oriented Huffman coder, for "TolvaCmp" archives and the
// pieces of Huffman-compressed save blocks.
//
// A package is a 308-byte header (Tolva_Huffman_Package) followed by a bit
// stream of 32-bit little-endian words, filled from the least significant bit
// up; every code goes most significant bit first. Codes are canonical, at most
// 11 bits, over 257 symbols (the 256 byte values and an end symbol), so one
// 2048-entry table decodes a symbol with one lookup.
//
// Usage (memory):
//     unsigned int n = Tolva_Huffman_Encoder::CompressPackage(src, size, dst);   // dst: GetMaxPackageSize(size) bytes
//     Tolva_Huffman_Decoder::DecompressAll(reinterpret_cast<Tolva_Huffman_Package const*>(dst), out);
// Usage (file, through the file layer's decoder wrapper):
//     decoder.Begin(handle); decoder.Decompress(dst, size) ...; decoder.End();
//
// Threads: one thread at a time per object (for archives, the thread that loads
// them).

struct Tolva_Huffman_Package
{
    static constexpr unsigned int kMaxCodeLength = 11;
    static constexpr unsigned int kNumSymbols = 257;

    Tolva_Huffman_Package();   // zeroed

    unsigned int m_uCompressedSize;               // bit stream bytes, a multiple of 4 (0 for empty input)
    unsigned int m_uUncompressedSize;
    unsigned int m_auCodeCounts[kMaxCodeLength];  // number of codes of length 1..11
    unsigned char m_acSymbols[256];               // byte values, ascending frequency

    // True when the counts describe exactly 257 codes that fill the code space.
    bool HasValidCodeCounts() const;
};
static_assert(sizeof(Tolva_Huffman_Package) == 308, "the package header is a stored format");

struct Tolva_Huffman_CompressedFileHdr
{
    char m_acMagic[8];                 // "TolvaCmp"
    Tolva_Huffman_Package m_xPackage;  // then the bit stream
};
static_assert(sizeof(Tolva_Huffman_CompressedFileHdr) == 316, "the file header is a stored format");

class Tolva_Chunk_Memory_Stream;

class Tolva_Huffman_Encoder
{
public:
    // Largest bit stream, and package (header and bit stream), that `size`
    // input bytes can give. In 64 bits: from about 3 GB of input the bound
    // passes 4 GB, which the 32-bit sizes and positions of the packages and
    // streams cannot hold, so callers compare before they allocate.
    static constexpr unsigned long long GetMaxStreamSize(unsigned int size)
    {
        return 4 * ((11 * (static_cast<unsigned long long>(size) + 1) + 31) / 32);
    }
    static constexpr unsigned long long GetMaxPackageSize(unsigned int size) { return 308 + GetMaxStreamSize(size); }

    // Writes one package (header, then bit stream) to out, which must hold
    // GetMaxPackageSize(size) bytes. Returns the package's size in bytes.
    static unsigned int CompressPackage(void const* data, unsigned int size, void* out);

    // Writes the bit stream at the stream's position + 308, then the header
    // at the position through the stream's operators, so the stream stands
    // just after the header. outSize receives 316 + the bit stream's size
    // (a whole compressed file, magic included). False when the stream cannot
    // take the package (read-only, or fixed and too small), or when the
    // largest package could run past the stream's 32-bit positions.
    static bool CompressToBfr(void const* data, unsigned int size, unsigned int* outSize, Tolva_Chunk_Memory_Stream& stream);

    // A whole "TolvaCmp" file in a new buffer (free it with std::free).
    // False when the buffer cannot be allocated, or when the largest file the
    // input could give does not fit 32-bit sizes.
    static bool AllocateAndCompressForTLX(void const* data, unsigned int size, Tolva_Huffman_CompressedFileHdr** out, unsigned int* outSize, bool unused = false);
};

class Tolva_Huffman_Decoder
{
public:
    Tolva_Huffman_Decoder();
    ~Tolva_Huffman_Decoder();
    Tolva_Huffman_Decoder(Tolva_Huffman_Decoder const&) = delete;
    Tolva_Huffman_Decoder& operator=(Tolva_Huffman_Decoder const&) = delete;

    // Reads the package header at the file's current raw offset; the bit
    // stream follows it in the file. False (with a console error) when the
    // header cannot be read or its code counts are malformed; Decompress then
    // delivers nothing.
    bool Begin(int handle);
    // The bit stream lies in memory directly after the header.
    bool Begin(Tolva_Huffman_Package const* package);
    // Continues where the last call stopped. Returns size, or fewer when the
    // end code is met, the uncompressed size is reached or the stream is damaged.
    unsigned int Decompress(void* dst, unsigned int size);
    void End();

    unsigned int GetUncompressedSize() const { return m_xPackage.m_uUncompressedSize; }
    Tolva_Huffman_Package const& GetPackage() const { return m_xPackage; }
    // True once a damaged stream (ended without its end code) was met.
    bool HasFailed() const { return m_bFailed; }

    static unsigned int DecompressAll(Tolva_Huffman_Package const* package, void* dst);
    // Allocates the uncompressed size (std::malloc; the caller frees) and
    // decodes into it; 0 and a null buffer when allocation fails.
    static unsigned int AllocateAndDecompressAllFromTLX(Tolva_Huffman_CompressedFileHdr const* file, void** out);

private:
    bool SetupCommonState();
    bool Refill();

    static constexpr unsigned int kFileCacheBytes = 4096;

    unsigned char const* m_pNext = nullptr;   // memory mode: next compressed byte
    int m_iHandle = -1;                       // file mode
    Tolva_Huffman_Package m_xPackage;
    unsigned int* m_puTable = nullptr;        // 2048 entries: length | symbol << 8
    unsigned long long m_uBitBuffer = 0;
    unsigned int m_uValidBits = 0;
    unsigned int m_uBytesFetched = 0;         // of the compressed size
    unsigned int m_uProduced = 0;
    bool m_bStarted = false;
    bool m_bFailed = false;
    unsigned char* m_pFileCache = nullptr;    // file mode: compressed bytes read ahead
    unsigned int m_uCacheRead = 0;
    unsigned int m_uCacheFill = 0;
};
