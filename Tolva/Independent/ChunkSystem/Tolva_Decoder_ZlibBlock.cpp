/*
 * Turns an archive of independent zlib blocks into a plain byte sequence, read in order, skipped
 * through or entered at a block. Begin must come first; it picks the platform pipeline or the
 * calling thread, and m_bThreaded holds that choice until End. On the calling thread, raw reads
 * fill m_pInput, InflateInto crosses from block to block, and m_pOutput keeps what one call did
 * not take for the next. m_uAreaLeft and m_uBlockLeft mirror the raw file position, so the two
 * must move together.
 */
#include "Tolva/Independent/ChunkSystem/Tolva_Decoder_ZlibBlock.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Decoder_Raw.h"
#include "Tolva/Independent/ChunkSystem/Tolva_ZlibStream.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <zlib.h>

#include <cstdlib>
#include <cstring>

bool Tolva_ZlibBlock_Decoder::s_bAllowHardware = true;

Tolva_ZlibBlock_Decoder::Tolva_ZlibBlock_Decoder()
{
    m_pInput = static_cast<unsigned char*>(std::malloc(kInputBufferSize));
    m_pOutput = static_cast<unsigned char*>(std::malloc(kOutputBufferSize));
    m_pStream = static_cast<z_stream_s*>(std::calloc(1, sizeof(z_stream)));
}

Tolva_ZlibBlock_Decoder::~Tolva_ZlibBlock_Decoder()
{
    End();
    std::free(m_pInput);
    std::free(m_pOutput);
    std::free(m_pStream);
}

// Prints only the first failure. The flag ends the loops in InflateInto and Skip and stays set
// until Begin or SeekCompressed clears it.
void Tolva_ZlibBlock_Decoder::Fail(char const* reason)
{
    if (!m_bFailed)
        Tolva_CommandConsole::Printf("ZlibBlock: %s (file handle %d, position %u)", reason, m_iHandle, m_uPosition);
    m_bFailed = true;
}

bool Tolva_ZlibBlock_Decoder::Begin(int handle)
{
    End();
    m_iHandle = handle;
    m_uPosition = 0;
    m_uOutputRead = m_uOutputAvailable = 0;
    m_bFailed = false;
    if (!Tolva_Decoder_Raw::Read(handle, &m_xFileHeader, sizeof m_xFileHeader))
    {
        m_xFileHeader = {};
        Fail("cannot read the file header");
        return false;
    }
    if (s_bAllowHardware && Platform_CanUseHardware())
    {
        // Set before the pipeline starts, so End shuts the platform half down even when
        // Platform_HardwareBegin returns false.
        m_bThreaded = true;
        return Platform_HardwareBegin();
    }
    m_uAreaLeft = m_xFileHeader.m_uBlockAreaSize;
    // An empty block area is valid: no block begins, m_bInitialised stays false and Decompress
    // returns 0.
    return m_uAreaLeft == 0 || BeginBlock();
}

bool Tolva_ZlibBlock_Decoder::BeginBlock()
{
    // Dropping the old inflate state first means that each failing return below leaves
    // m_bInitialised false, which stops InflateInto and Skip.
    EndBlock();
    if (!m_pInput || !m_pOutput || !m_pStream)
    {
        Fail("decoder buffers could not be allocated");
        return false;
    }
    if (m_uAreaLeft < sizeof m_xBlockHeader)
    {
        Fail("block area ends inside a block header");
        return false;
    }
    if (!Tolva_Decoder_Raw::Read(m_iHandle, &m_xBlockHeader, sizeof m_xBlockHeader))
    {
        Fail("cannot read a block header");
        return false;
    }
    m_uAreaLeft -= sizeof m_xBlockHeader;
    // The header's 8 bytes are already taken off, so neither subtraction can wrap. With 100 bytes
    // of area left and a compressed size of 60, 92 remain after the header and 32 after the block.
    if (m_xBlockHeader.m_uCompressedSize > m_uAreaLeft)
    {
        Fail("block runs past the block area");
        return false;
    }
    m_uAreaLeft -= m_xBlockHeader.m_uCompressedSize;
    m_uBlockLeft = m_xBlockHeader.m_uCompressedSize;
    m_uBlockProduced = 0;
    m_bBlockEnded = false;
    if (!Tolva_ZlibStream::BeginInflate(*m_pStream, nullptr, 0, kWindowBits))
    {
        Fail("inflate cannot start");
        return false;
    }
    m_bInitialised = true;
    return true;
}

void Tolva_ZlibBlock_Decoder::EndBlock()
{
    if (m_bInitialised)
        inflateEnd(m_pStream);
    m_bInitialised = false;
}

// Call only when avail_in is 0, because the read overwrites m_pInput from its start. Using up the
// block's compressed bytes returns false without Fail; the caller judges that.
bool Tolva_ZlibBlock_Decoder::FillInput()
{
    if (m_uBlockLeft == 0)
        return false;
    unsigned int const uRead = m_uBlockLeft < kInputBufferSize ? m_uBlockLeft : kInputBufferSize;
    if (!Tolva_Decoder_Raw::Read(m_iHandle, m_pInput, uRead))
    {
        Fail("compressed data cut short");
        return false;
    }
    m_uBlockLeft -= uRead;
    m_pStream->next_in = m_pInput;
    m_pStream->avail_in = uRead;
    return true;
}

// After a block's stream has ended: passes any unread bytes of it and begins
// the next block. False at the end of the block area (or on damage).
bool Tolva_ZlibBlock_Decoder::NextBlockOrEnd()
{
    EndBlock();
    if (m_uBlockLeft)
    {
        if (!Tolva_Decoder_Raw::Skip(m_iHandle, m_uBlockLeft))
        {
            Fail("cannot pass the end of a block");
            return false;
        }
        m_uBlockLeft = 0;
    }
    return m_uAreaLeft > 0 && BeginBlock();
}

unsigned int Tolva_ZlibBlock_Decoder::InflateInto(unsigned char* dst, unsigned int size)
{
    unsigned int uProduced = 0;
    while (uProduced < size && !m_bFailed && m_bInitialised)
    {
        if (m_bBlockEnded)
        {
            if (!NextBlockOrEnd())
                break;
            continue;
        }
        if (m_pStream->avail_in == 0 && !FillInput())
        {
            Fail("block stream ends before its end marker");
            break;
        }
        m_pStream->next_out = dst + uProduced;
        m_pStream->avail_out = size - uProduced;
        // Z_BUF_ERROR only says that no progress was possible. With no input left it is not
        // damage, and the next turn calls FillInput.
        int const iResult = inflate(m_pStream, Z_NO_FLUSH);
        unsigned int const uMade = (size - uProduced) - m_pStream->avail_out;
        uProduced += uMade;
        m_uBlockProduced += uMade;
        if (iResult == Z_STREAM_END)
        {
            m_bBlockEnded = true;
            // Skip counts a block it passes by this header size alone, so an inflated block has to
            // produce exactly the same number.
            if (m_uBlockProduced != m_xBlockHeader.m_uUncompressedSize)
                Fail("block size does not match its header");
        }
        else if (iResult != Z_OK && !(iResult == Z_BUF_ERROR && m_pStream->avail_in == 0))
            Fail("damaged block stream");
    }
    return uProduced;
}

bool Tolva_ZlibBlock_Decoder::RefillOutput()
{
    m_uOutputRead = 0;
    m_uOutputAvailable = InflateInto(m_pOutput, kOutputBufferSize);
    return m_uOutputAvailable > 0;
}

unsigned int Tolva_ZlibBlock_Decoder::Decompress(void* dst, unsigned int size, DeliveryCallback callback)
{
    if (size == 0)
        return 0;
    if (m_bThreaded)
        return Platform_HardwareDecompress(dst, size, callback);

    unsigned char* const pOut = static_cast<unsigned char*>(dst);
    unsigned int uDelivered = 0;
    while (uDelivered < size)
    {
        if (m_uOutputRead == m_uOutputAvailable)
        {
            // Reached only when m_pOutput is used up, which keeps the bytes in order. With 5000
            // held, a request for 40000 takes those and inflates 35000 directly; a request for
            // 20000 leaves 15000, below 16384, so it goes through a refill.
            if (pOut && size - uDelivered >= kOutputBufferSize)
            {
                // Large requests inflate straight into the caller's memory.
                unsigned int const uMade = InflateInto(pOut + uDelivered, size - uDelivered);
                if (uMade == 0)
                    break;
                if (callback)
                    callback(m_iHandle, pOut + uDelivered, uMade);
                uDelivered += uMade;
                continue;
            }
            if (!RefillOutput())
                break;
        }
        unsigned int uTake = m_uOutputAvailable - m_uOutputRead;
        if (uTake > size - uDelivered)
            uTake = size - uDelivered;
        // The callback gets the internal buffer ahead of the copy, so bytes it changes in place
        // reach dst changed.
        if (callback)
            callback(m_iHandle, m_pOutput + m_uOutputRead, uTake);
        if (pOut)
            std::memcpy(pOut + uDelivered, m_pOutput + m_uOutputRead, uTake);
        m_uOutputRead += uTake;
        uDelivered += uTake;
    }
    m_uPosition += uDelivered;
    return uDelivered;
}

// Uses up held output, seeks over whole blocks and inflates only where the target lies inside one.
// With blocks of 32768 bytes, skipping 100000 from a block's start seeks over three (98304), then
// refills and takes 1696 bytes, leaving 14688 held.
unsigned int Tolva_ZlibBlock_Decoder::Skip(unsigned int size)
{
    if (m_bThreaded)
        return Platform_HardwareSkip(size);

    unsigned int uSkipped = 0;
    while (uSkipped < size && !m_bFailed)
    {
        if (m_uOutputRead < m_uOutputAvailable)
        {
            unsigned int uTake = m_uOutputAvailable - m_uOutputRead;
            if (uTake > size - uSkipped)
                uTake = size - uSkipped;
            m_uOutputRead += uTake;
            uSkipped += uTake;
            m_uPosition += uTake;
            continue;
        }
        if (!m_bInitialised)
            break;
        if (m_bBlockEnded)
        {
            if (!NextBlockOrEnd())
                break;
            continue;
        }
        // A refill may have run on into this block already. Part of it is then behind m_uPosition,
        // and adding its full size would count those bytes twice.
        bool const bUntouched = m_uBlockProduced == 0 && m_pStream->avail_in == 0 && m_uBlockLeft == m_xBlockHeader.m_uCompressedSize;
        if (bUntouched && m_xBlockHeader.m_uUncompressedSize <= size - uSkipped)
        {
            // The whole block lies before the target: seek over it, no inflate.
            if (m_uBlockLeft && !Tolva_Decoder_Raw::Skip(m_iHandle, m_uBlockLeft))
            {
                Fail("cannot seek over a block");
                break;
            }
            m_uBlockLeft = 0;
            uSkipped += m_xBlockHeader.m_uUncompressedSize;
            m_uPosition += m_xBlockHeader.m_uUncompressedSize;
            // Lets the next turn move on through NextBlockOrEnd, which frees the unused inflate
            // state and, with m_uBlockLeft at 0, does not seek a second time.
            m_bBlockEnded = true;
            continue;
        }
        if (!RefillOutput())
            break;
    }
    return uSkipped;
}

bool Tolva_ZlibBlock_Decoder::SeekCompressed(unsigned int position, unsigned int compressedOffset, unsigned int blockOffset)
{
    if (m_bThreaded)
        return Platform_SeekCompressed(position, compressedOffset, blockOffset);
    // Checked before any state changes, so a rejected target leaves the decoder where it was.
    if (compressedOffset >= m_xFileHeader.m_uBlockAreaSize || position < blockOffset)
    {
        Tolva_CommandConsole::Printf("ZlibBlock: seek to %u (block at %u, data at %u) lies outside the file", position, compressedOffset, blockOffset);
        return false;
    }
    EndBlock();
    m_bFailed = false;
    m_uAreaLeft = m_xFileHeader.m_uBlockAreaSize - compressedOffset;
    m_uBlockLeft = 0;
    m_uOutputRead = m_uOutputAvailable = 0;
    m_uPosition = blockOffset;
    if (!Tolva_Decoder_Raw::Seek(m_iHandle, kBlockAreaFileOffset + compressedOffset))
    {
        Fail("platform seek failed");
        return false;
    }
    if (!BeginBlock())
        return false;
    unsigned int const uDistance = position - blockOffset;
    // A position past the end of the data shows up here as a short skip. Position 50000 in a block
    // starting at 40000 needs 10000 bytes passed.
    return Skip(uDistance) == uDistance;
}

void Tolva_ZlibBlock_Decoder::End()
{
    if (m_bThreaded)
        Platform_HardwareEnd();
    m_bThreaded = false;
    EndBlock();
    m_uOutputRead = m_uOutputAvailable = 0;
}
