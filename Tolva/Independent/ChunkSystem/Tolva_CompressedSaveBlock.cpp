/*
 * Packs save data into a compressed buffer and reads it back, with zlib or with Huffman packages.
 * Writing runs from Clear through AddData to AddTolvaTerminator: bytes gather in one half of a
 * work buffer, and a full half waits while the other fills, so that AddPatchData can still alter
 * recent bytes. The terminator flushes what is left and marks the block finished, which reading
 * requires. RestartRead then rewinds, and ReadData draws on the same work buffer, refilled part by
 * part. Deflate and inflate share one z_stream, so just one of them may be open at a time.
 */
#include "Tolva/Independent/ChunkSystem/Tolva_CompressedSaveBlock.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Decoder_Huffman.h"
#include "Tolva/Independent/ChunkSystem/Tolva_ZlibStream.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <zlib.h>

#include <cstdlib>
#include <cstring>

// Both settings are shared by all blocks and are read when a deflate stream begins; a stream
// already running keeps the values it started with.
unsigned int Tolva_CompressedSaveBlock::s_uZLibWindowBits = 10;
unsigned int Tolva_CompressedSaveBlock::s_uZlibMemLevel = 4;

namespace Tolva_CompressedSaveBlock_Local
{
namespace
{
constexpr unsigned char kTerminator[Tolva_SaveBlock_Base::kTerminatorSize] = {};
} // namespace
} // namespace Tolva_CompressedSaveBlock_Local

Tolva_CompressedSaveBlock::Tolva_CompressedSaveBlock(unsigned int capacity, bool useZlib) : Tolva_CompressedSaveBlock(useZlib)
{
    // A capacity of 0 still allocates one byte, so a null pointer means failure alone. The
    // recorded capacity stays 0, and GetAccessPointer can grow the buffer later.
    m_pCompressed = static_cast<char*>(std::malloc(capacity ? capacity : 1));
    if (m_pCompressed)
    {
        m_bOwnsCompressed = true;
        m_uCompressedCapacity = capacity;
    }
    else
        Tolva_CommandConsole::Printf("Compressed save block: cannot allocate %u bytes", capacity);
}

Tolva_CompressedSaveBlock::Tolva_CompressedSaveBlock(bool useZlib) : m_bUseZlib(useZlib)
{
    // If this allocation fails, the object still exists, but AddData refuses data and reading
    // yields nothing.
    m_pWork = static_cast<unsigned char*>(std::malloc(kWorkSize));
    m_pStream = static_cast<z_stream_s*>(std::calloc(1, sizeof(z_stream)));
    m_pCurrentHalf = m_pWork;
    m_pOtherHalf = m_pWork ? m_pWork + kHalfSize : nullptr;
}

Tolva_CompressedSaveBlock::~Tolva_CompressedSaveBlock()
{
    // The zlib streams are closed first, because their state is reached through m_pStream, which
    // is freed below.
    EndCompression();
    EndDecompression();
    if (m_bOwnsCompressed)
        std::free(m_pCompressed);
    std::free(m_pWork);
    std::free(m_pStream);
}

// Replaces the buffer and frees the old one if the block owned it. The new one remains the
// caller's, so it is neither freed nor grown here. Byte counts are left as they are; Clear resets
// them.
void Tolva_CompressedSaveBlock::SetCompressedDataPointer(char* buffer, unsigned int capacity)
{
    if (m_bOwnsCompressed)
        std::free(m_pCompressed);
    m_bOwnsCompressed = false;
    m_pCompressed = buffer;
    m_uCompressedCapacity = buffer ? capacity : 0;
}

void Tolva_CompressedSaveBlock::UnsetCompressedDataPointer()
{
    SetCompressedDataPointer(nullptr, 0);
}

void Tolva_CompressedSaveBlock::SetMemLevel(unsigned int level)
{
    // Values outside zlib's range are moved to the nearest end: 0 becomes 1 and 12 becomes 9.
    s_uZlibMemLevel = level < 1 ? 1 : level > 9 ? 9 : level;
}

void Tolva_CompressedSaveBlock::SetWindowBits(unsigned int bits)
{
    s_uZLibWindowBits = bits < 8 ? 8 : bits > 15 ? 15 : bits;
}

void Tolva_CompressedSaveBlock::Fail(char const* reason)
{
    // The first failure alone is reported. The flag then makes AddData refuse everything until
    // Clear, since a gap in the data would spoil what follows.
    if (!m_bFailed)
        Tolva_CommandConsole::Printf("Compressed save block: %s (%u bytes written, %u of %u compressed bytes used)", reason,
                                     m_uUncompressedWritten, m_uCompressedUsed, m_uCompressedCapacity);
    m_bFailed = true;
}

// ---------------------------------------------------------------------------
void Tolva_CompressedSaveBlock::Clear(bool writeMagic)
{
    // Both passes are closed before the counters go back to zero, because either may still hold
    // zlib state in the shared m_pStream.
    EndCompression();
    EndDecompression();
    m_bPreviousHalfPending = false;
    m_pCurrentHalf = m_pWork;
    m_pOtherHalf = m_pWork ? m_pWork + kHalfSize : nullptr;
    m_uCurrentHalfBytes = 0;
    m_uCompressedUsed = 0;
    m_uHandedToCompressor = 0;
    m_uUncompressedWritten = 0;
    m_uReadOffset = m_uReadWindowBytes = 0;
    m_uCompressedConsumed = m_uUncompressedDecompressed = m_uUncompressedRead = 0;
    m_bFinished = false;
    m_bFailed = false;
    // The result can be ignored: CompressPiece calls BeginCompression again and reports the
    // failure if there still is no stream.
    if (m_bUseZlib)
        BeginCompression();
    // The magic passes through AddData like other data, so it is compressed and counted, and
    // offsets for AddPatchData include it.
    if (writeMagic)
        AddData(GetMagic(), kMagicSize);
}

bool Tolva_CompressedSaveBlock::BeginCompression()
{
    if (m_bDeflating)
        return true;
    if (!m_pStream)
        return false;
    if (!Tolva_ZlibStream::BeginDeflate(*m_pStream, static_cast<int>(s_uZLibWindowBits), static_cast<int>(s_uZlibMemLevel)))
        return false;
    m_bDeflating = true;
    return true;
}

void Tolva_CompressedSaveBlock::EndCompression()
{
    if (m_bDeflating)
        deflateEnd(m_pStream);
    m_bDeflating = false;
}

// Appends one piece at m_uCompressedUsed. In Huffman mode each piece becomes a package of its own;
// in zlib mode all pieces continue one deflate stream, which the final piece closes.
bool Tolva_CompressedSaveBlock::CompressPiece(unsigned char const* data, unsigned int size, bool final)
{
    if (!m_pCompressed)
    {
        Fail("no compressed buffer");
        return false;
    }
    if (!m_bUseZlib)
    {
        if (size == 0)
            return true;
        // Room is demanded for the largest possible package, as its real size is known only after
        // encoding. A piece can thus be refused although its packed form would have fitted.
        if (Tolva_Huffman_Encoder::GetMaxPackageSize(size) > m_uCompressedCapacity - m_uCompressedUsed)
        {
            Fail("compressed buffer is full");
            return false;
        }
        m_uCompressedUsed += Tolva_Huffman_Encoder::CompressPackage(data, size, m_pCompressed + m_uCompressedUsed);
        return true;
    }

    if (!BeginCompression())
    {
        Fail("deflate cannot start");
        return false;
    }
    m_pStream->next_in = const_cast<Bytef*>(data);
    m_pStream->avail_in = size;
    m_pStream->next_out = reinterpret_cast<Bytef*>(m_pCompressed + m_uCompressedUsed);
    m_pStream->avail_out = m_uCompressedCapacity - m_uCompressedUsed;
    int const iResult = deflate(m_pStream, final ? Z_FINISH : Z_NO_FLUSH);
    m_uCompressedUsed = m_uCompressedCapacity - m_pStream->avail_out;
    // The final call must reach the stream's end. Earlier calls must have taken all their input,
    // because the half it came from is about to be overwritten.
    if (final ? iResult != Z_STREAM_END : (iResult != Z_OK || m_pStream->avail_in != 0))
    {
        Fail("compressed buffer is full");
        return false;
    }
    if (final)
        EndCompression();
    return true;
}

bool Tolva_CompressedSaveBlock::Flush(bool final)
{
    // The waiting half holds the older bytes, so it must be compressed before anything else to
    // keep the order.
    if (m_bPreviousHalfPending)
    {
        if (!CompressPiece(m_pOtherHalf, kHalfSize, false))
            return false;
        m_uHandedToCompressor += kHalfSize;
        m_bPreviousHalfPending = false;
    }
    if (!final)
    {
        // The full half is not compressed yet but set aside, and the free one takes its place.
        // Once a full half has been written, at least the latest kHalfSize bytes therefore stay
        // open to patches until the final flush.
        unsigned char* const pFull = m_pCurrentHalf;
        m_pCurrentHalf = m_pOtherHalf;
        m_pOtherHalf = pFull;
        m_bPreviousHalfPending = true;
        m_uCurrentHalfBytes = 0;
        return true;
    }
    // This call is made even with zero bytes left, because zlib needs it to finish its stream.
    if (!CompressPiece(m_pCurrentHalf, m_uCurrentHalfBytes, true))
        return false;
    m_uHandedToCompressor += m_uCurrentHalfBytes;
    m_uCurrentHalfBytes = 0;
    m_bFinished = true;
    return true;
}

bool Tolva_CompressedSaveBlock::AddData(void const* src, unsigned int size)
{
    if (m_bFailed || !m_pWork)
        return false;
    // Late data is refused without setting m_bFailed, so the finished block stays readable.
    if (m_bFinished)
    {
        Tolva_CommandConsole::Printf("Compressed save block: %u bytes added after the terminator are refused", size);
        return false;
    }
    unsigned char const* pIn = static_cast<unsigned char const*>(src);
    while (size)
    {
        // A full half is flushed at once, so there is room here on each pass. With 10 bytes free,
        // 25 bytes go in as 10, a flush, then 15.
        unsigned int uTake = kHalfSize - m_uCurrentHalfBytes;
        if (uTake > size)
            uTake = size;
        std::memcpy(m_pCurrentHalf + m_uCurrentHalfBytes, pIn, uTake);
        m_uCurrentHalfBytes += uTake;
        m_uUncompressedWritten += uTake;
        pIn += uTake;
        size -= uTake;
        if (m_uCurrentHalfBytes == kHalfSize && !Flush(false))
            return false;
    }
    return true;
}

bool Tolva_CompressedSaveBlock::AddPatchData(void const* src, unsigned int size, unsigned int offset)
{
    // Only bytes already written and not yet handed to the compressor can be replaced; offsets
    // count uncompressed bytes from the start. Testing the offset first keeps the subtraction from
    // wrapping.
    if (m_bFinished || offset < m_uHandedToCompressor || offset > m_uUncompressedWritten || size > m_uUncompressedWritten - offset)
        return false;
    unsigned char const* pIn = static_cast<unsigned char const*>(src);
    unsigned int uAt = offset - m_uHandedToCompressor;   // within pending half, then current half
    if (m_bPreviousHalfPending && uAt < kHalfSize)
    {
        unsigned int const uTake = (kHalfSize - uAt < size) ? kHalfSize - uAt : size;
        std::memcpy(m_pOtherHalf + uAt, pIn, uTake);
        pIn += uTake;
        size -= uTake;
        uAt += uTake;
    }
    // If halves were 100 bytes and 100 were handed over, a 20-byte patch at offset 190 would put
    // 10 bytes at 90 in the waiting half and 10 at 0 here.
    if (size)
        std::memcpy(m_pCurrentHalf + (uAt - (m_bPreviousHalfPending ? kHalfSize : 0)), pIn, size);
    return true;
}

bool Tolva_CompressedSaveBlock::AddTolvaTerminator()
{
    // The final flush runs only if the terminator went in, so a failed block is not marked
    // finished.
    return AddData(Tolva_CompressedSaveBlock_Local::kTerminator, kTerminatorSize) && Flush(true);
}

// Reserves size bytes at the end of the compressed data for the caller to fill, counting them as
// used at once. Growing may move the buffer, so pointers obtained earlier must not be used after
// another call.
char* Tolva_CompressedSaveBlock::GetAccessPointer(int size)
{
    if (size < 0)
        return nullptr;
    unsigned long long const uNeeded = static_cast<unsigned long long>(m_uCompressedUsed) + static_cast<unsigned int>(size);
    if (uNeeded > m_uCompressedCapacity)
    {
        if (!m_bOwnsCompressed)
            return nullptr;
        // Capacity grows to the next power of two, so 5000 bytes needed give 8192. Past 2 GiB
        // growth is refused, and a failed realloc leaves the old buffer and its contents in place.
        unsigned long long uCapacity = 1;
        while (uCapacity < uNeeded)
            uCapacity <<= 1;
        char* pGrown = uCapacity <= 0x80000000ull ? static_cast<char*>(std::realloc(m_pCompressed, uCapacity)) : nullptr;
        if (!pGrown)
        {
            Tolva_CommandConsole::Printf("Compressed save block: cannot grow to %llu bytes", uCapacity);
            return nullptr;
        }
        m_pCompressed = pGrown;
        m_uCompressedCapacity = static_cast<unsigned int>(uCapacity);
    }
    char* const p = m_pCompressed + m_uCompressedUsed;
    m_uCompressedUsed += static_cast<unsigned int>(size);
    return p;
}

// ---------------------------------------------------------------------------
void Tolva_CompressedSaveBlock::EndDecompression() const
{
    if (m_bInflating)
        inflateEnd(m_pStream);
    m_bInflating = false;
}

// Rewinds to the first byte and decompresses the first part. In zlib mode it must come before
// ReadData, because inflate is started here.
void Tolva_CompressedSaveBlock::RestartRead() const
{
    EndDecompression();
    m_uReadOffset = m_uReadWindowBytes = 0;
    m_uCompressedConsumed = m_uUncompressedDecompressed = m_uUncompressedRead = 0;
    if (!m_bFinished)
    {
        if (m_uUncompressedWritten)
            Tolva_CommandConsole::Printf("Compressed save block: read before its terminator was added; nothing to read");
        return;
    }
    if (m_bUseZlib)
    {
        // The window size is not taken from s_uZLibWindowBits, which may have changed since the
        // data was deflated.
        if (!Tolva_ZlibStream::BeginInflate(*m_pStream, m_pCompressed, m_uCompressedUsed, Tolva_ZlibStream::kDefaultWindowBits))
        {
            Tolva_CommandConsole::Printf("Compressed save block: inflate cannot start");
            return;
        }
        m_bInflating = true;
    }
    DecompressNextPart();
}

bool Tolva_CompressedSaveBlock::DecompressNextPart() const
{
    unsigned int const uLeft = m_uUncompressedWritten - m_uUncompressedDecompressed;
    unsigned int const uWant = uLeft < kWorkSize ? uLeft : kWorkSize;
    // The window is emptied before any return below, so after a failure ReadData finds no stale
    // bytes.
    m_uReadOffset = m_uReadWindowBytes = 0;
    if (uWant == 0 || !m_bFinished || !m_pWork)
        return false;

    unsigned int uMade = 0;
    if (m_bUseZlib)
    {
        if (!m_bInflating)
            return false;
        m_pStream->next_out = m_pWork;
        m_pStream->avail_out = uWant;
        int iResult = Z_OK;
        // Inflate may stop short of a full window, so it is called until the window is full or the
        // result is no longer Z_OK, as at the stream's end or when input runs out.
        while (m_pStream->avail_out && iResult == Z_OK)
            iResult = inflate(m_pStream, Z_NO_FLUSH);
        uMade = uWant - m_pStream->avail_out;
        if (iResult == Z_STREAM_END)
        {
            m_uCompressedConsumed = m_uCompressedUsed - m_pStream->avail_in;
            EndDecompression();
        }
        else if (iResult != Z_OK)
            EndDecompression();
    }
    else
    {
        while (uMade < uWant)
        {
            // Each package is a 308-byte header and its bit stream, all inside the used bytes.
            unsigned int const uAt = m_uCompressedConsumed;
            if (m_uCompressedUsed - uAt < sizeof(Tolva_Huffman_Package))
                break;
            Tolva_Huffman_Package xPackage;
            // The header is copied out because a package can start at any byte, whatever alignment
            // its fields need.
            std::memcpy(&xPackage, m_pCompressed + uAt, sizeof xPackage);
            // A package must lie inside the used bytes and fit whole into the rest of the window;
            // a larger one counts as damage and is not split.
            if (xPackage.m_uCompressedSize > m_uCompressedUsed - uAt - sizeof xPackage || xPackage.m_uUncompressedSize > uWant - uMade)
                break;
            Tolva_Huffman_Decoder xDecoder;
            if (!xDecoder.Begin(reinterpret_cast<Tolva_Huffman_Package const*>(m_pCompressed + uAt)))
                break;
            unsigned int const uPiece = xDecoder.Decompress(m_pWork + uMade, xPackage.m_uUncompressedSize);
            uMade += uPiece;
            m_uCompressedConsumed = uAt + static_cast<unsigned int>(sizeof xPackage) + xPackage.m_uCompressedSize;
            if (uPiece != xPackage.m_uUncompressedSize)
                break;
        }
    }
    if (uMade < uWant)
        Tolva_CommandConsole::Printf("Compressed save block: compressed data is damaged after %u of %u bytes",
                                     m_uUncompressedDecompressed + uMade, m_uUncompressedWritten);
    m_uUncompressedDecompressed += uMade;
    m_uReadWindowBytes = uMade;
    // A short part ends reading: nothing after a damaged piece is trusted.
    if (uMade < uWant)
        m_uUncompressedDecompressed = m_uUncompressedWritten;
    // A damaged part still counts if it gave some bytes: with 300 of 1000 made, those 300 are
    // delivered and the next call finds nothing left.
    return uMade > 0;
}

unsigned int Tolva_CompressedSaveBlock::ReadData(void* dst, unsigned int size) const
{
    unsigned char* const pOut = static_cast<unsigned char*>(dst);
    unsigned int uDone = 0;
    while (uDone < size)
    {
        // The next part is fetched only when the window is used up. At the end of the data the
        // loop stops, and the caller learns of it from a result smaller than size.
        if (m_uReadOffset == m_uReadWindowBytes && !DecompressNextPart())
            break;
        unsigned int uTake = m_uReadWindowBytes - m_uReadOffset;
        if (uTake > size - uDone)
            uTake = size - uDone;
        if (pOut)
            std::memcpy(pOut + uDone, m_pWork + m_uReadOffset, uTake);
        m_uReadOffset += uTake;
        uDone += uTake;
    }
    m_uUncompressedRead += uDone;
    return uDone;
}

unsigned int Tolva_CompressedSaveBlock::SkipData(unsigned int size) const
{
    // Skipped bytes are still decompressed, so passing over data costs nearly as much as reading
    // it.
    return ReadData(nullptr, size);
}
