#pragma once
// Save blocks: in-memory buffers that each hold one saved archive, the plain
// magic "Tolva   ", the chunks written through a Tolva_Chunk_SaveBlock_Stream,
// then the terminator (16 zero bytes, AddTolvaTerminator). The save system
// reads them back through a Tolva_Chunk_SaveBlockReader_Stream.
//
// Kinds (all behind Tolva_SaveBlock_Base):
//   Tolva_StaticSaveBlock          fixed size, its own buffer (the game's saves)
//   Tolva_ExternalStaticSaveBlock  fixed size over a caller's buffer (reading a loaded save)
//   Tolva_SaveBlock                grows by powers of two
//   Tolva_CompressedSaveBlock      compresses as it is written (Tolva_CompressedSaveBlock.h)
//
// A fixed block that is full refuses the whole write (AddData false,
// GetAccessPointer null) and stores nothing of it; the chunk stream over a
// block does not look at AddData's result, so callers that write large
// records check GetSpaceLeft first. Reading is const: the read cursor is
// bookkeeping, not content.
//
// Usage:
//     Tolva_StaticSaveBlock block(64 * 1024);         // starts with the magic
//     Tolva_Chunk_SaveBlock_Stream out(&block);  ... write chunks ...
//     block.AddTolvaTerminator();
//     Tolva_Chunk_SaveBlockReader_Stream in(&block);  ... read them back ...
//
// Threads: one thread at a time per object (for archives, the thread that loads
// them).

class Tolva_Chunk_Stream;

class Tolva_SaveBlock_Base
{
public:
    static constexpr unsigned int kMagicSize = 8;
    static constexpr unsigned int kTerminatorSize = 16;
    static char const* GetMagic() { return "Tolva   "; }

    virtual ~Tolva_SaveBlock_Base() = default;

    virtual bool AddData(void const* src, unsigned int size) = 0;
    // Overwrites bytes already written, at an offset from the block's start.
    virtual bool AddPatchData(void const* src, unsigned int size, unsigned int offset) = 0;
    virtual unsigned int ReadData(void* dst, unsigned int size) const = 0;
    virtual unsigned int SkipData(unsigned int size) const = 0;
    virtual unsigned int GetBytesRead() const = 0;
    virtual unsigned int GetBytesWritten() const = 0;
    virtual void RestartRead() const = 0;
    virtual void Clear(bool writeMagic) = 0;
    virtual unsigned int GetSpaceUsed() const { return GetBytesWritten(); }
    virtual unsigned int GetSpaceLeft() const = 0;
    virtual char const* GetStartPtr() const = 0;
    virtual char* GetStartPtr() = 0;
    // size bytes reserved at the write end, or null when that is impossible.
    virtual char* GetAccessPointer(int size) = 0;
    virtual bool AddTolvaTerminator() = 0;
};

// Buffer bookkeeping shared by the plain kinds.
class Tolva_ProtoSaveBlock : public Tolva_SaveBlock_Base
{
public:
    bool AddData(void const* src, unsigned int size) override;
    // False (nothing written) unless [offset, offset + size) lies within the bytes written.
    bool AddPatchData(void const* src, unsigned int size, unsigned int offset) override;
    unsigned int ReadData(void* dst, unsigned int size) const override;
    unsigned int SkipData(unsigned int size) const override;
    unsigned int GetBytesRead() const override { return m_uBytesRead; }
    unsigned int GetBytesWritten() const override { return static_cast<unsigned int>(m_pWrite - m_pStart); }
    void RestartRead() const override;
    void Clear(bool writeMagic) override;
    unsigned int GetSpaceUsed() const override { return m_uSpaceUsed; }
    unsigned int GetSpaceLeft() const override { return m_uSpaceLeft; }
    char const* GetStartPtr() const override { return m_pStart; }
    char* GetStartPtr() override { return m_pStart; }
    bool AddTolvaTerminator() override;

    // Writes the bytes after the magic to the stream; true when all went.
    bool WriteToChunkStream(Tolva_Chunk_Stream& stream) const;
    // Cuts the used bytes back to size (when at least size are used).
    void Truncate(unsigned int size);
    unsigned int GetCapacity() const { return m_uCapacity; }

protected:
    void SetBuffer(char* start, unsigned int capacity, unsigned int used);
    // Reserves size bytes when they fit in the space left.
    char* ReserveInPlace(unsigned int size);

    char* m_pStart = nullptr;
    char* m_pWrite = nullptr;
    mutable char const* m_pRead = nullptr;
    unsigned int m_uCapacity = 0;
    unsigned int m_uSpaceLeft = 0;
    unsigned int m_uSpaceUsed = 0;
    mutable unsigned int m_uBytesRead = 0;
    mutable unsigned int m_uBytesLeftToRead = 0;
};

class Tolva_StaticSaveBlock : public Tolva_ProtoSaveBlock
{
public:
    // Allocates size bytes (16-byte aligned); from 8 bytes on, starts with the magic.
    explicit Tolva_StaticSaveBlock(int size);
    ~Tolva_StaticSaveBlock() override;
    Tolva_StaticSaveBlock(Tolva_StaticSaveBlock const&) = delete;
    Tolva_StaticSaveBlock& operator=(Tolva_StaticSaveBlock const&) = delete;

    bool AddData(void const* src, unsigned int size) override;
    char* GetAccessPointer(int size) override;

protected:
    Tolva_StaticSaveBlock() = default;
    bool m_bOwnsBuffer = false;
};

class Tolva_ExternalStaticSaveBlock : public Tolva_StaticSaveBlock
{
public:
    // Wraps size bytes of the caller's buffer, of which used already hold
    // data. A null buffer, size below 1 or used outside 0..size leave an
    // empty block. With used 0 and size at least 9 it writes the magic. The
    // buffer is never freed by the block.
    Tolva_ExternalStaticSaveBlock(char* buffer, int size, int used);
    // Rebinds to another buffer under the same checks, without a magic.
    bool SetBuffer(char* buffer, int size, int used);
};

class Tolva_SaveBlock : public Tolva_ProtoSaveBlock
{
public:
    static constexpr unsigned int kDefaultMinimumAllocation = 131072;

    Tolva_SaveBlock();
    explicit Tolva_SaveBlock(unsigned int minimumAllocation);
    ~Tolva_SaveBlock() override;
    Tolva_SaveBlock(Tolva_SaveBlock const&) = delete;
    Tolva_SaveBlock& operator=(Tolva_SaveBlock const&) = delete;

    // Grows to the smallest power of two that holds used + size, doubled
    // further while below the minimum allocation. Null for negative sizes or
    // when memory runs out (the block keeps its bytes).
    char* GetAccessPointer(int size) override;

private:
    unsigned int m_uMinimumAllocation = kDefaultMinimumAllocation;
};
