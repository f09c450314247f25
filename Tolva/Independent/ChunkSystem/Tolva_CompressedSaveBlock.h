#pragma once
// Tolva_CompressedSaveBlock: a save block that compresses as it is written,
// into one zlib stream or a sequence of Huffman packages (one per piece of at
// most 16 KiB, without the "TolvaCmp" magic).
//
// Written bytes collect in two 16 KiB halves. When the current half fills, the
// half written before it (if any) is compressed and the two swap, so the last
// 16 to 32 KiB stay uncompressed and can still be patched: a chunk of at most
// 16 KiB always gets its size word patched. AddTolvaTerminator adds the 16
// zero bytes and compresses everything left. The compressed buffer must have
// room for every piece: a compression that does not fit fails, AddData
// returns false and the block stays failed until Clear.
//
// The block reads back what the same object wrote (its counters come from
// writing), once the terminator has been added; reading decompresses 32 KiB
// at a time.
//
// Usage:
//     Tolva_CompressedSaveBlock block(256 * 1024, true);   // owns its compressed buffer, zlib
//     block.Clear(true);                                    // starts the stream, adds the magic
//     ... AddData / chunk stream ...; block.AddTolvaTerminator();
//     block.RestartRead(); block.ReadData(...);
//
// Threads: one thread at a time per object (for archives, the thread that loads
// them).
#include "Tolva/Independent/ChunkSystem/Tolva_SaveBlock.h"

struct z_stream_s;

class Tolva_CompressedSaveBlock : public Tolva_SaveBlock_Base
{
public:
    static constexpr unsigned int kHalfSize = 0x4000;   // 16 KiB
    static constexpr unsigned int kWorkSize = 2 * kHalfSize;

    // Owns a compressed buffer of capacity bytes.
    Tolva_CompressedSaveBlock(unsigned int capacity, bool useZlib);
    // No compressed buffer until SetCompressedDataPointer.
    explicit Tolva_CompressedSaveBlock(bool useZlib);
    ~Tolva_CompressedSaveBlock() override;
    Tolva_CompressedSaveBlock(Tolva_CompressedSaveBlock const&) = delete;
    Tolva_CompressedSaveBlock& operator=(Tolva_CompressedSaveBlock const&) = delete;

    // A caller's buffer for the compressed bytes (never freed by the block).
    void SetCompressedDataPointer(char* buffer, unsigned int capacity);
    void UnsetCompressedDataPointer();

    bool AddData(void const* src, unsigned int size) override;
    // Only bytes still uncompressed (the last 16 to 32 KiB) can be patched.
    bool AddPatchData(void const* src, unsigned int size, unsigned int offset) override;
    unsigned int ReadData(void* dst, unsigned int size) const override;
    unsigned int SkipData(unsigned int size) const override;
    unsigned int GetBytesRead() const override { return m_uUncompressedRead; }
    unsigned int GetBytesWritten() const override { return m_uUncompressedWritten; }
    void RestartRead() const override;
    // Empties the block and begins a new compressed stream.
    void Clear(bool writeMagic) override;
    // The compressed buffer: bytes used and left, its start.
    unsigned int GetSpaceUsed() const override { return m_uCompressedUsed; }
    unsigned int GetSpaceLeft() const override { return m_uCompressedCapacity - m_uCompressedUsed; }
    char const* GetStartPtr() const override { return m_pCompressed; }
    char* GetStartPtr() override { return m_pCompressed; }
    // Reserves room at the end of the compressed bytes (growing an owned buffer).
    char* GetAccessPointer(int size) override;
    bool AddTolvaTerminator() override;

    bool IsFinished() const { return m_bFinished; }
    bool HasFailed() const { return m_bFailed; }
    bool UsesZlib() const { return m_bUseZlib; }

    // Class-wide deflate settings for later compressions (clamped to 1..9 and 8..15).
    static void SetMemLevel(unsigned int level);
    static void SetWindowBits(unsigned int bits);
    static unsigned int s_uZLibWindowBits;
    static unsigned int s_uZlibMemLevel;

private:
    bool Flush(bool final);
    bool CompressPiece(unsigned char const* data, unsigned int size, bool final);
    bool BeginCompression();
    void EndCompression();
    void Fail(char const* reason);
    bool DecompressNextPart() const;
    void EndDecompression() const;

    bool m_bOwnsCompressed = false;
    bool m_bPreviousHalfPending = false;
    char* m_pCompressed = nullptr;
    unsigned char* m_pWork = nullptr;             // two halves while writing, the read window while reading
    unsigned char* m_pCurrentHalf = nullptr;
    unsigned char* m_pOtherHalf = nullptr;
    unsigned int m_uCompressedCapacity = 0;
    unsigned int m_uCurrentHalfBytes = 0;
    unsigned int m_uCompressedUsed = 0;
    unsigned int m_uHandedToCompressor = 0;       // uncompressed bytes already compressed
    unsigned int m_uUncompressedWritten = 0;
    mutable unsigned int m_uReadOffset = 0;       // in the read window
    mutable unsigned int m_uReadWindowBytes = 0;
    mutable unsigned int m_uCompressedConsumed = 0;
    mutable unsigned int m_uUncompressedDecompressed = 0;
    mutable unsigned int m_uUncompressedRead = 0;
    bool m_bUseZlib = true;
    bool m_bDeflating = false;
    mutable bool m_bInflating = false;
    bool m_bFinished = false;
    bool m_bFailed = false;
    z_stream_s* m_pStream = nullptr;
};
