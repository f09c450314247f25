#pragma once
// Tolva_Archive_Compressor: writes the compressed archive forms that the file
// layer reads back ("TolvaCmp", "TolvaZlb", "TolvaZbb", "TolvaZsb"). The input
// is a whole plain archive (it starts with "Tolva   "); the output is the
// whole compressed file, magic included, in a new buffer the caller frees
// with std::free.
//
// Usage:
//     unsigned char* file; unsigned int fileSize;
//     if (Tolva_Archive_Compressor::Compress(TOLVA_COMPRESSION_ZLIB_BLOCK, plain, size, &file, &fileSize)) { write it; std::free(file); }
//
// Threads: any thread; no shared state.

#include "Tolva/Independent/FileAccess/Tolva_DecoderWrapper.h"   // TOLVA_COMPRESSION_TYPE

class Tolva_Archive_Compressor
{
public:
    // Uncompressed bytes per "TolvaZbb" block unless asked otherwise. Small
    // blocks make skips and seeks cheap; every block must stay well below
    // the threaded reader's 6 MiB rings.
    static constexpr unsigned int kDefaultBlockSize = 0x10000;
    static constexpr unsigned int kMaxBlockSize = 0x400000;   // 4 MiB, below the 6 MiB rings
    static constexpr int kDefaultZstdLevel = 9;

    // Any kind above; TOLVA_COMPRESSION_NONE copies the plain bytes.
    static bool Compress(TOLVA_COMPRESSION_TYPE type, void const* plain, unsigned int size, unsigned char** out, unsigned int* outSize);

    static bool CompressZlib(void const* plain, unsigned int size, unsigned char** out, unsigned int* outSize);
    static bool CompressZlibBlocks(void const* plain, unsigned int size, unsigned int blockSize, unsigned char** out, unsigned int* outSize);
    static bool CompressZSTD(void const* plain, unsigned int size, int level, unsigned char** out, unsigned int* outSize);
    static bool CompressHuffman(void const* plain, unsigned int size, unsigned char** out, unsigned int* outSize);

    // For patches over a "TolvaZbb" file: the block that holds a decompressed
    // position (counted from the inner magic), as its compressed offset (of
    // its header, from the start of the block area) and its block offset
    // (where its data begins). False when the position lies past the data
    // or the file is not a whole block file.
    static bool FindZlibBlock(unsigned char const* file, unsigned int size, unsigned int position, unsigned int* compressedOffset,
                              unsigned int* blockOffset);

    // The 8-byte magic of a kind ("Tolva   " for none), or null for an unknown kind.
    static char const* GetMagic(TOLVA_COMPRESSION_TYPE type);
};
