/*
 * Keeps a saved archive in one contiguous buffer with a write end and a separate read cursor.
 * Writes reserve room first and copy afterwards; the fixed kinds refuse what does not fit, while
 * Tolva_SaveBlock overrides GetAccessPointer to move to a larger buffer. Used plus left space
 * equals the capacity throughout. Newly written bytes become readable only once RestartRead or
 * Truncate recomputes the bytes left to read.
 */
#include "Tolva/Independent/ChunkSystem/Tolva_SaveBlock.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <cstdlib>
#include <cstring>

namespace Tolva_SaveBlock_Local
{
namespace
{
constexpr unsigned char kTerminator[Tolva_SaveBlock_Base::kTerminatorSize] = {};
} // namespace
} // namespace Tolva_SaveBlock_Local

// ---------------------------------------------------------------------------
void Tolva_ProtoSaveBlock::SetBuffer(char* start, unsigned int capacity, unsigned int used)
{
    m_pStart = start;
    m_uCapacity = start ? capacity : 0;
    m_uSpaceUsed = start ? used : 0;
    m_uSpaceLeft = m_uCapacity - m_uSpaceUsed;
    m_pWrite = m_pStart + m_uSpaceUsed;
    RestartRead();
}

// Returns the old write end and counts the bytes as used at once, so the caller must fill them. A
// refusal changes nothing.
char* Tolva_ProtoSaveBlock::ReserveInPlace(unsigned int size)
{
    if (!m_pStart || size > m_uSpaceLeft)
        return nullptr;
    char* const p = m_pWrite;
    m_pWrite += size;
    m_uSpaceLeft -= size;
    m_uSpaceUsed += size;
    return p;
}

bool Tolva_ProtoSaveBlock::AddData(void const* src, unsigned int size)
{
    if (size > 0x7FFFFFFFu)
        return false;
    // The virtual call is what lets a growing block make room. Growth frees the old buffer before
    // the copy below, so src must not point into this block.
    char* const p = GetAccessPointer(static_cast<int>(size));
    if (!p)
        return false;
    if (size)
        std::memcpy(p, src, size);
    return true;
}

bool Tolva_ProtoSaveBlock::AddPatchData(void const* src, unsigned int size, unsigned int offset)
{
    // Written as a subtraction because offset + size could wrap: 16 + 0xFFFFFFF8 gives 8. With 100
    // bytes used and offset 96, a size of 4 passes and 8 is refused.
    if (offset > m_uSpaceUsed || size > m_uSpaceUsed - offset)
    {
        Tolva_CommandConsole::Printf("Save block: patch of %u bytes at %u lies outside the %u bytes written", size, offset, m_uSpaceUsed);
        return false;
    }
    if (size)
        std::memcpy(m_pStart + offset, src, size);
    return true;
}

unsigned int Tolva_ProtoSaveBlock::ReadData(void* dst, unsigned int size) const
{
    unsigned int const uTake = size < m_uBytesLeftToRead ? size : m_uBytesLeftToRead;
    if (uTake)
        std::memcpy(dst, m_pRead, uTake);
    m_pRead += uTake;
    m_uBytesRead += uTake;
    m_uBytesLeftToRead -= uTake;
    return uTake;
}

unsigned int Tolva_ProtoSaveBlock::SkipData(unsigned int size) const
{
    unsigned int const uTake = size < m_uBytesLeftToRead ? size : m_uBytesLeftToRead;
    m_pRead += uTake;
    m_uBytesRead += uTake;
    m_uBytesLeftToRead -= uTake;
    return uTake;
}

void Tolva_ProtoSaveBlock::RestartRead() const
{
    m_pRead = m_pStart;
    m_uBytesRead = 0;
    m_uBytesLeftToRead = m_uSpaceUsed;
}

// Keeps the buffer and its old contents; only the counts and cursors go back to the start.
void Tolva_ProtoSaveBlock::Clear(bool writeMagic)
{
    m_pWrite = m_pStart;
    m_uSpaceLeft = m_uCapacity;
    m_uSpaceUsed = 0;
    RestartRead();
    if (writeMagic)
        AddData(GetMagic(), kMagicSize);
}

bool Tolva_ProtoSaveBlock::AddTolvaTerminator()
{
    return AddData(Tolva_SaveBlock_Local::kTerminator, kTerminatorSize);
}

bool Tolva_ProtoSaveBlock::WriteToChunkStream(Tolva_Chunk_Stream& stream) const
{
    // A block holding no more than the magic has nothing to send, which counts as success. With 24
    // bytes used, 16 are written.
    if (m_uSpaceUsed <= kMagicSize)
        return true;
    unsigned int const uBytes = m_uSpaceUsed - kMagicSize;
    return stream.Write(uBytes, m_pStart + kMagicSize) == uBytes;
}

void Tolva_ProtoSaveBlock::Truncate(unsigned int size)
{
    if (size > m_uSpaceUsed)
        return;
    m_pWrite = m_pStart + size;
    // Must run before m_uSpaceUsed changes. Cutting 100 used bytes to 60 frees 40; a reader at 40
    // then has 20 left, while one at 80 goes back to the start.
    m_uSpaceLeft += m_uSpaceUsed - size;
    m_uSpaceUsed = size;
    if (m_uBytesRead > size)
        RestartRead();
    else
        m_uBytesLeftToRead = size - m_uBytesRead;
}

// ---------------------------------------------------------------------------
Tolva_StaticSaveBlock::Tolva_StaticSaveBlock(int size)
{
    if (size <= 0)
        return;
    // The capacity stays the requested size even though the allocation is rounded up: for 100
    // bytes, 112 are allocated and the last 12 are never used.
    unsigned int const uCapacity = static_cast<unsigned int>(size);
    // 16-byte alignment, the size rounded up as aligned_alloc wants it.
    char* pBuffer = static_cast<char*>(std::aligned_alloc(16, (uCapacity + 15u) & ~15u));
    if (!pBuffer)
    {
        Tolva_CommandConsole::Printf("Save block: cannot allocate %u bytes", uCapacity);
        return;
    }
    m_bOwnsBuffer = true;
    SetBuffer(pBuffer, uCapacity, 0);
    if (uCapacity >= kMagicSize)
        AddData(GetMagic(), kMagicSize);
}

Tolva_StaticSaveBlock::~Tolva_StaticSaveBlock()
{
    if (m_bOwnsBuffer)
        std::free(m_pStart);
}

bool Tolva_StaticSaveBlock::AddData(void const* src, unsigned int size)
{
    char* const p = ReserveInPlace(size);
    if (!p)
        return false;
    if (size)
        std::memcpy(p, src, size);
    return true;
}

char* Tolva_StaticSaveBlock::GetAccessPointer(int size)
{
    return size < 0 ? nullptr : ReserveInPlace(static_cast<unsigned int>(size));
}

// ---------------------------------------------------------------------------
Tolva_ExternalStaticSaveBlock::Tolva_ExternalStaticSaveBlock(char* buffer, int size, int used)
{
    // A nonzero used means the buffer already holds data, so its first bytes are left as they are.
    if (SetBuffer(buffer, size, used) && used == 0 && size >= 9)
        AddData(GetMagic(), kMagicSize);
}

bool Tolva_ExternalStaticSaveBlock::SetBuffer(char* buffer, int size, int used)
{
    if (!buffer || size < 1 || used < 0 || used > size)
    {
        // Bad arguments also drop the buffer bound before, so later writes are refused instead of
        // landing in the old one.
        Tolva_ProtoSaveBlock::SetBuffer(nullptr, 0, 0);
        return false;
    }
    Tolva_ProtoSaveBlock::SetBuffer(buffer, static_cast<unsigned int>(size), static_cast<unsigned int>(used));
    return true;
}

// ---------------------------------------------------------------------------
Tolva_SaveBlock::Tolva_SaveBlock() : Tolva_SaveBlock(kDefaultMinimumAllocation) {}

Tolva_SaveBlock::Tolva_SaveBlock(unsigned int minimumAllocation) : m_uMinimumAllocation(minimumAllocation)
{
    if (char* p = GetAccessPointer(kMagicSize))
        std::memcpy(p, GetMagic(), kMagicSize);
}

Tolva_SaveBlock::~Tolva_SaveBlock() { std::free(m_pStart); }

// Growing moves the bytes, so pointers returned earlier become invalid. The old buffer is freed
// only after the copy, which keeps the contents when allocation fails.
char* Tolva_SaveBlock::GetAccessPointer(int size)
{
    if (size < 0)
        return nullptr;
    unsigned int const uSize = static_cast<unsigned int>(size);
    if (m_pStart && uSize <= m_uSpaceLeft)
        return ReserveInPlace(uSize);

    // 64-bit arithmetic keeps the sum and the doubling from wrapping. With 131000 bytes used and
    // 200 more wanted, 131200 leads to a capacity of 262144.
    unsigned long long const uNeeded = static_cast<unsigned long long>(m_uSpaceUsed) + uSize;
    unsigned long long uCapacity = 1;
    while (uCapacity < uNeeded)
        uCapacity <<= 1;
    while (uCapacity < m_uMinimumAllocation)
        uCapacity <<= 1;
    if (uCapacity > 0x80000000ull)
    {
        Tolva_CommandConsole::Printf("Save block: cannot grow past 2 GiB");
        return nullptr;
    }
    char* pBuffer = static_cast<char*>(std::malloc(uCapacity));
    if (!pBuffer)
    {
        Tolva_CommandConsole::Printf("Save block: cannot grow to %llu bytes", uCapacity);
        return nullptr;
    }
    // Saved because SetBuffer ends in RestartRead, which would send a reader back to the start.
    unsigned int const uUsed = m_uSpaceUsed;
    unsigned int const uRead = m_uBytesRead;
    unsigned int const uLeftToRead = m_uBytesLeftToRead;
    if (uUsed)
        std::memcpy(pBuffer, m_pStart, uUsed);
    std::free(m_pStart);
    SetBuffer(pBuffer, static_cast<unsigned int>(uCapacity), uUsed);
    // Keep a reader's place across the move.
    m_pRead = m_pStart + uRead;
    m_uBytesRead = uRead;
    m_uBytesLeftToRead = uLeftToRead;
    return ReserveInPlace(uSize);
}
