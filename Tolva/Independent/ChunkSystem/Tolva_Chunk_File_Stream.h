#pragma once
// Tolva_Chunk_File_Stream: a read stream over an open engine file handle,
// starting at the file's current position. Reads go through the file layer,
// so through the handle's decoder for a compressed archive; positions are the
// file layer's (decompressed) positions. Writing is refused.
//
// A file cannot go back, so PeekInt reads the next word once and holds its
// bytes back: later reads and skips take them first, and GetPosition does not
// count them.
//
// Tolva_Chunk_PatchBaseFile_Stream reads the base archive of a patch and can
// be moved to a byte range of it.
//
// Threads: one thread at a time per object (for archives, the thread that loads
// them).
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_HeldBackWord.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"

class Tolva_Chunk_File_Stream : public Tolva_Chunk_Stream
{
public:
    explicit Tolva_Chunk_File_Stream(int iFileHandle) : m_iFileHandle(iFileHandle) {}

    // A read the file cannot serve zero-fills the rest of the destination,
    // skips as many bytes so the position still advances, and answers only
    // the held-back bytes delivered.
    unsigned int Read(unsigned int uSize, void* pDst) override;
    unsigned int Skip(unsigned int uSize) override;
    unsigned int Write(unsigned int, void const*) override { return 0; }
    unsigned int Write(unsigned int, void const*, unsigned int) override { return 0; }
    int PeekInt() override;
    int GetFileHandle() override { return m_iFileHandle; }
    unsigned int GetPosition() const override;
    // The file's (decompressed) size less the position. The size is asked of
    // the file layer once per stream (for a plain file it costs two seeks).
    unsigned int GetBytesLeft() const override;

protected:
    int m_iFileHandle;
    Tolva_Chunk_HeldBackWord m_xHeldBack;
    mutable unsigned int m_uFileSize = 0;
    mutable bool m_bFileSizeKnown = false;
};

class Tolva_Chunk_PatchBaseFile_Stream : public Tolva_Chunk_File_Stream
{
public:
    explicit Tolva_Chunk_PatchBaseFile_Stream(int iFileHandle) : Tolva_Chunk_File_Stream(iFileHandle) {}

    // Moves the base archive to uTarget: backwards by seeking, forwards by
    // skipping (true only if the whole distance was skipped).
    bool SetOffset(unsigned long uTarget);
    // As SetOffset, but a forward distance of more than 4 MiB is reached by
    // jumping to the zlib block that holds the target instead of
    // decompressing and dropping everything in between.
    bool SetCompressedOffset(unsigned long uTarget, unsigned long uCompressedOffset, unsigned long uBlockOffset);

    static constexpr unsigned long kuLongSkip = 0x400000;

private:
    bool MoveTo(unsigned long uTarget, bool bMayJump, unsigned long uCompressedOffset, unsigned long uBlockOffset);
};
