#pragma once
// Chunk streams over save blocks (Tolva_SaveBlock.h).
//
// Tolva_Chunk_SaveBlock_Stream writes: every transfer goes to the block's
// AddData, the size patch of WriteChunk_End to its AddPatchData, and the
// position is the block's bytes written. Reading is refused.
// Tolva_Chunk_SaveBlockReader_Stream reads a block from its start (building
// one restarts the block's read cursor); writing is refused.
//
// A block that refuses bytes (a fixed block that is full, a compressed block
// whose buffer is full) makes the write answer 0, puts a line on the console
// and leaves the stream failed (HasFailed), so a save that did not fit is
// never taken for a whole one.
//
//     Tolva_StaticSaveBlock block(64 * 1024);
//     Tolva_Chunk_SaveBlock_Stream out(&block);
//     out.WriteChunk_Start(Tolva_ChunkID("ENTS"), 1, 0); out << guid << health; out.WriteChunk_End();
//     block.AddTolvaTerminator();
//     if (out.HasFailed() || !block...) report the failed save;
//     Tolva_Chunk_SaveBlockReader_Stream in(&block);
//     in.Skip(8);   // the magic
//     while (in.ReadChunk_GetNextID(header)) { ... }
//
// Threads: one thread at a time per object (for archives, the thread that loads
// them).
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_HeldBackWord.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"

class Tolva_SaveBlock_Base;

class Tolva_Chunk_SaveBlock_Stream : public Tolva_Chunk_Stream
{
public:
    explicit Tolva_Chunk_SaveBlock_Stream(Tolva_SaveBlock_Base* pxBlock) : m_pxBlock(pxBlock) {}

    unsigned int Read(unsigned int, void*) override { return 0; }
    unsigned int Skip(unsigned int) override { return 0; }
    unsigned int Write(unsigned int uSize, void const* pSrc) override;
    unsigned int Write(unsigned int uSize, void const* pSrc, unsigned int uPosition) override;
    int PeekInt() override { return 0; }
    unsigned int GetPosition() const override;

    // True once the block refused a write.
    bool HasFailed() const { return m_bFailed; }
    Tolva_SaveBlock_Base* GetBlock() const { return m_pxBlock; }

private:
    Tolva_SaveBlock_Base* m_pxBlock;
    bool m_bFailed = false;
};

class Tolva_Chunk_SaveBlockReader_Stream : public Tolva_Chunk_Stream
{
public:
    explicit Tolva_Chunk_SaveBlockReader_Stream(Tolva_SaveBlock_Base const* pxBlock);

    // Held-back bytes first, then the block's bytes; what the block cannot
    // deliver is zero-filled and only the bytes delivered are answered.
    unsigned int Read(unsigned int uSize, void* pDst) override;
    unsigned int Skip(unsigned int uSize) override;
    unsigned int Write(unsigned int, void const*) override { return 0; }
    unsigned int Write(unsigned int, void const*, unsigned int) override { return 0; }
    int PeekInt() override;
    unsigned int GetPosition() const override;
    // The block's bytes written less the position.
    unsigned int GetBytesLeft() const override;

private:
    Tolva_SaveBlock_Base const* m_pxBlock;
    Tolva_Chunk_HeldBackWord m_xHeldBack;
};
