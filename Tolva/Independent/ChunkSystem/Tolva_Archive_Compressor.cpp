/*
 * Builds compressed archives in memory and finds blocks inside the block form. Compress switches
 * on the type and passes the plain bytes to one packer. Each zlib and zstd packer allocates for
 * the worst case, writes its payload behind a gap left for the header, and fills the header last,
 * when the payload size is known. Huffman archives come whole from the encoder. FindZlibBlock
 * walks the block headers that CompressZlibBlocks writes, so the two must agree on the layout.
 */
#include "Tolva/Independent/ChunkSystem/Tolva_Archive_Compressor.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Decoder_Huffman.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Decoder_Zlib.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Decoder_ZlibBlock.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Decoder_ZSTD.h"
#include "Tolva/Independent/ChunkSystem/Tolva_ZlibStream.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <zlib.h>
#include <zstd.h>

#include <cstdlib>
#include <cstring>

namespace Tolva_Archive_Compressor_Local
{
namespace
{
// Returns null, after printing, when the size does not fit in 32 bits or malloc fails. The limit
// lets callers narrow their bounds and offsets to unsigned int without loss.
unsigned char* Allocate(unsigned long long size, char const* what)
{
    // An empty request still asks for one byte, because malloc(0) may return null and that would
    // read as a failure.
    unsigned char* p = size <= 0xFFFFFFFFull ? static_cast<unsigned char*>(std::malloc(size ? size : 1)) : nullptr;
    if (!p)
        Tolva_CommandConsole::Printf("Archive compressor: cannot allocate %llu bytes for %s", size, what);
    return p;
}

// Copies in the machine's own byte order. Going through memcpy allows unaligned targets, which
// occur because a block header follows a stream of arbitrary length.
void PutU32(unsigned char* p, unsigned int v) { std::memcpy(p, &v, 4); }

// Deflates one whole zlib-format stream; returns its size, 0 on failure.
unsigned int DeflateAll(void const* src, unsigned int size, unsigned char* dst, unsigned int capacity, int windowBits, int memLevel)
{
    // Zero can stand for failure because a finished zlib stream holds at least its header and
    // checksum, even for empty input.
    z_stream xStream;
    if (!Tolva_ZlibStream::BeginDeflate(xStream, windowBits, memLevel))
        return 0;
    xStream.next_in = const_cast<Bytef*>(static_cast<Bytef const*>(src));
    xStream.avail_in = size;
    xStream.next_out = dst;
    xStream.avail_out = capacity;
    // The whole input goes through one call, so only Z_STREAM_END means that everything fitted. If
    // the room runs out, deflate returns another code and the result is 0.
    int const iResult = deflate(&xStream, Z_FINISH);
    unsigned int const uWritten = static_cast<unsigned int>(xStream.total_out);
    deflateEnd(&xStream);
    return iResult == Z_STREAM_END ? uWritten : 0;
}

unsigned long long DeflateBound(unsigned int size)
{
    // zlib's conservative bound for windows and memory levels other than
    // the defaults, plus the zlib header and checksum.
    unsigned long long const n = size;
    // For 65536 bytes this gives 65536 + 8192 + 1024 + 23 = 74775. The sum is 64-bit, so it cannot
    // wrap for a size near 4 GiB; Allocate then refuses what is too large.
    return n + ((n + 7) >> 3) + ((n + 63) >> 6) + 5 + 18;
}
} // namespace
} // namespace Tolva_Archive_Compressor_Local

// Each string is exactly eight characters, padded with spaces where needed, so callers copy or
// compare 8 bytes and leave out the terminator.
char const* Tolva_Archive_Compressor::GetMagic(TOLVA_COMPRESSION_TYPE type)
{
    switch (type)
    {
    case TOLVA_COMPRESSION_NONE: return "Tolva   ";
    case TOLVA_COMPRESSION_HUFFMAN: return "TolvaCmp";
    case TOLVA_COMPRESSION_ZLIB: return "TolvaZlb";
    case TOLVA_COMPRESSION_ZLIB_BLOCK: return "TolvaZbb";
    case TOLVA_COMPRESSION_ZSTD: return "TolvaZsb";
    default: break;
    }
    return nullptr;
}

bool Tolva_Archive_Compressor::Compress(TOLVA_COMPRESSION_TYPE type, void const* plain, unsigned int size, unsigned char** out, unsigned int* outSize)
{
    switch (type)
    {
    case TOLVA_COMPRESSION_NONE:
        // This path stores null in *out on failure, while the zlib, zstd and Huffman paths leave
        // both outputs unset.
        if ((*out = Tolva_Archive_Compressor_Local::Allocate(size, "a plain archive")) == nullptr)
            return false;
        std::memcpy(*out, plain, size);
        *outSize = size;
        return true;
    case TOLVA_COMPRESSION_HUFFMAN: return CompressHuffman(plain, size, out, outSize);
    case TOLVA_COMPRESSION_ZLIB: return CompressZlib(plain, size, out, outSize);
    case TOLVA_COMPRESSION_ZLIB_BLOCK: return CompressZlibBlocks(plain, size, kDefaultBlockSize, out, outSize);
    case TOLVA_COMPRESSION_ZSTD: return CompressZSTD(plain, size, kDefaultZstdLevel, out, outSize);
    default: break;
    }
    Tolva_CommandConsole::Printf("Archive compressor: unknown compression type %u", static_cast<unsigned int>(type));
    return false;
}

bool Tolva_Archive_Compressor::CompressZlib(void const* plain, unsigned int size, unsigned char** out, unsigned int* outSize)
{
    using namespace Tolva_Archive_Compressor_Local;
    unsigned long long const uBound = DeflateBound(size);
    unsigned char* pFile = Allocate(8 + sizeof(Tolva_Zlib_Header) + uBound, "a zlib archive");
    if (!pFile)
        return false;
    // The layout is the magic at 0, a zero word at 8, the stream size at 12, the plain size at 16
    // and the stream from 20. The window size is the decoder's constant, which keeps writer and
    // reader in step.
    unsigned int const uStream = DeflateAll(plain, size, pFile + 20, static_cast<unsigned int>(uBound), Tolva_Zlib_Decoder::kWindowBits, 8);
    if (uStream == 0)
    {
        Tolva_CommandConsole::Printf("Archive compressor: deflate failed");
        std::free(pFile);
        return false;
    }
    std::memcpy(pFile, GetMagic(TOLVA_COMPRESSION_ZLIB), 8);
    PutU32(pFile + 8, 0);
    PutU32(pFile + 12, uStream);
    PutU32(pFile + 16, size);
    *out = pFile;
    *outSize = 20 + uStream;
    return true;
}

bool Tolva_Archive_Compressor::CompressZlibBlocks(void const* plain, unsigned int size, unsigned int blockSize, unsigned char** out, unsigned int* outSize)
{
    using namespace Tolva_Archive_Compressor_Local;
    // A block size of zero or above the maximum falls back to the default rather than being
    // clamped to the maximum.
    if (blockSize == 0 || blockSize > kMaxBlockSize)
        blockSize = kDefaultBlockSize;
    // Rounds up: 150000 bytes in blocks of 65536 make 3 blocks, of 65536, 65536 and 18928 bytes.
    // Empty input makes no blocks, and the file is then just its 16-byte header.
    unsigned int const uNumBlocks = (size + blockSize - 1) / blockSize;
    unsigned long long const uBound = 16ull + uNumBlocks * (8 + DeflateBound(blockSize));
    unsigned char* pFile = Allocate(uBound, "a zlib-block archive");
    if (!pFile)
        return false;
    unsigned char const* pIn = static_cast<unsigned char const*>(plain);
    unsigned long long uAt = 16;
    for (unsigned int uBlock = 0; uBlock < uNumBlocks; ++uBlock)
    {
        unsigned int const uOffset = uBlock * blockSize;
        unsigned int const uPiece = (size - uOffset < blockSize) ? size - uOffset : blockSize;
        // Each block is a complete zlib stream of its own, so decoding can start at any block
        // header. The stream goes 8 bytes past uAt, leaving room for the two sizes written once it
        // succeeds.
        unsigned int const uStream = DeflateAll(pIn + uOffset, uPiece, pFile + uAt + 8, static_cast<unsigned int>(uBound - uAt - 8), Tolva_ZlibBlock_Decoder::kWindowBits, 8);
        if (uStream == 0)
        {
            Tolva_CommandConsole::Printf("Archive compressor: deflate failed on block %u", uBlock);
            std::free(pFile);
            return false;
        }
        PutU32(pFile + uAt, uStream);
        PutU32(pFile + uAt + 4, uPiece);
        uAt += 8 + uStream;
    }
    std::memcpy(pFile, GetMagic(TOLVA_COMPRESSION_ZLIB_BLOCK), 8);
    // The area size counts block headers and streams but not the 16 bytes before them.
    PutU32(pFile + 8, static_cast<unsigned int>(uAt - 16));
    PutU32(pFile + 12, size);
    *out = pFile;
    *outSize = static_cast<unsigned int>(uAt);
    return true;
}

bool Tolva_Archive_Compressor::CompressZSTD(void const* plain, unsigned int size, int level, unsigned char** out, unsigned int* outSize)
{
    using namespace Tolva_Archive_Compressor_Local;
    size_t const uBound = ZSTD_compressBound(size);
    unsigned char* pFile = Allocate(16ull + uBound, "a zstd archive");
    if (!pFile)
        return false;
    size_t const uFrame = ZSTD_compress(pFile + 16, uBound, plain, size, level);
    // ZSTD_compress returns either a size or an error code in the same value, so this test must
    // come before the value is used as a length.
    if (ZSTD_isError(uFrame))
    {
        Tolva_CommandConsole::Printf("Archive compressor: zstd failed (%s)", ZSTD_getErrorName(uFrame));
        std::free(pFile);
        return false;
    }
    std::memcpy(pFile, GetMagic(TOLVA_COMPRESSION_ZSTD), 8);
    PutU32(pFile + 8, static_cast<unsigned int>(uFrame));
    PutU32(pFile + 12, size);
    *out = pFile;
    *outSize = static_cast<unsigned int>(16 + uFrame);
    return true;
}

bool Tolva_Archive_Compressor::CompressHuffman(void const* plain, unsigned int size, unsigned char** out, unsigned int* outSize)
{
    // The encoder allocates the buffer and sets *outSize itself; the finished file is handed on
    // without a copy.
    Tolva_Huffman_CompressedFileHdr* pFile = nullptr;
    if (!Tolva_Huffman_Encoder::AllocateAndCompressForTLX(plain, size, &pFile, outSize))
        return false;
    *out = reinterpret_cast<unsigned char*>(pFile);
    return true;
}

bool Tolva_Archive_Compressor::FindZlibBlock(unsigned char const* file, unsigned int size, unsigned int position, unsigned int* compressedOffset,
                                             unsigned int* blockOffset)
{
    if (!file || size < 16 || std::memcmp(file, GetMagic(TOLVA_COMPRESSION_ZLIB_BLOCK), 8) != 0)
        return false;
    unsigned int uArea;
    std::memcpy(&uArea, file + 8, 4);
    // Size is at least 16 here, so the subtraction cannot wrap. An area that claims more than the
    // file holds is refused before any block header is read.
    if (uArea > size - 16)
        return false;
    unsigned long long uAt = 0, uDecompressed = 0;
    // Block headers are followed without decompressing anything. Each step moves on by at least 8
    // bytes, so the walk ends even if the sizes are zero.
    while (uAt + 8 <= uArea)
    {
        unsigned int uCompressed, uUncompressed;
        std::memcpy(&uCompressed, file + 16 + uAt, 4);
        std::memcpy(&uUncompressed, file + 16 + uAt + 4, 4);
        // With blocks of 65536 bytes and a first stream of 20000, position 70000 fails on the
        // first block and matches the second, giving compressed offset 20008 and block offset
        // 65536.
        if (position < uDecompressed + uUncompressed)
        {
            *compressedOffset = static_cast<unsigned int>(uAt);
            *blockOffset = static_cast<unsigned int>(uDecompressed);
            return true;
        }
        uAt += 8ull + uCompressed;
        uDecompressed += uUncompressed;
    }
    return false;
}
