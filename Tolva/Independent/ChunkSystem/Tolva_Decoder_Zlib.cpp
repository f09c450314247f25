/*
 * Inflates a zlib stream from a file or from memory, on the calling thread. Both Begin calls load
 * the header and go through StartInflate; Decompress then draws on Inflate, which enforces the
 * stated size, and InflateStep, which runs zlib and asks FillInput for more file data. A null
 * m_pMemory marks file mode. The buffers and the zlib state are allocated once and reused by later
 * Begin calls.
 */
#include "Tolva/Independent/ChunkSystem/Tolva_Decoder_Zlib.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Decoder_Raw.h"
#include "Tolva/Independent/ChunkSystem/Tolva_ZlibStream.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <zlib.h>

#include <cstdlib>
#include <cstring>

Tolva_Zlib_Decoder::Tolva_Zlib_Decoder()
{
    // A constructor cannot return failure, so StartInflate checks these three pointers.
    m_pInput = static_cast<unsigned char*>(std::malloc(kInputBufferSize));
    m_pOutput = static_cast<unsigned char*>(std::malloc(kOutputBufferSize));
    m_pStream = static_cast<z_stream_s*>(std::calloc(1, sizeof(z_stream)));
}

Tolva_Zlib_Decoder::~Tolva_Zlib_Decoder()
{
    // Ends inflate while m_pStream still exists; inflateEnd needs it to release zlib's own memory.
    End();
    std::free(m_pInput);
    std::free(m_pOutput);
    std::free(m_pStream);
}

bool Tolva_Zlib_Decoder::Begin(int handle)
{
    End();
    m_pMemory = nullptr;
    m_iHandle = handle;
    if (!Tolva_Decoder_Raw::Read(handle, &m_xHeader, sizeof m_xHeader))
    {
        Tolva_CommandConsole::Printf("Zlib: cannot read the header of file handle %d", handle);
        m_xHeader = {};
        m_bFailed = true;
        return false;
    }
    m_uCompressedLeft = m_xHeader.m_uCompressedSize;
    return StartInflate();
}

bool Tolva_Zlib_Decoder::Begin(void const* data)
{
    End();
    m_iHandle = -1;
    std::memcpy(&m_xHeader, data, sizeof m_xHeader);
    m_pMemory = static_cast<unsigned char const*>(data) + sizeof m_xHeader;
    // zlib gets the whole memory block at once, so there is nothing left for FillInput to read.
    m_uCompressedLeft = 0;
    return StartInflate();
}

bool Tolva_Zlib_Decoder::StartInflate()
{
    m_uOutputRead = m_uOutputAvailable = 0;
    m_uInflated = 0;
    m_bStreamEnded = false;
    m_bFailed = false;
    if (!m_pInput || !m_pOutput || !m_pStream)
    {
        Tolva_CommandConsole::Printf("Zlib: decoder buffers could not be allocated");
        m_bFailed = true;
        return false;
    }
    // In file mode this passes null and 0, and the first input comes from FillInput.
    if (!Tolva_ZlibStream::BeginInflate(*m_pStream, m_pMemory, m_pMemory ? m_xHeader.m_uCompressedSize : 0, kWindowBits))
    {
        Tolva_CommandConsole::Printf("Zlib: inflate cannot start");
        m_bFailed = true;
        return false;
    }
    // Set last, so Decompress returns 0 after a failed start and End calls inflateEnd only for a
    // state that was started.
    m_bInitialised = true;
    return true;
}

bool Tolva_Zlib_Decoder::FillInput()
{
    if (m_uCompressedLeft == 0)
        return false;
    // Never asks for more than the rest of the compressed size, so the read does not run into
    // whatever follows the stream in the file.
    unsigned int const uRead = m_uCompressedLeft < kInputBufferSize ? m_uCompressedLeft : kInputBufferSize;
    if (!Tolva_Decoder_Raw::Read(m_iHandle, m_pInput, uRead))
    {
        Tolva_CommandConsole::Printf("Zlib: compressed data of file handle %d is cut short", m_iHandle);
        m_bFailed = true;
        return false;
    }
    m_uCompressedLeft -= uRead;
    // Input restarts at the front of the buffer, so this may run only when zlib has used up the
    // previous fill.
    m_pStream->next_in = m_pInput;
    m_pStream->avail_in = uRead;
    return true;
}

// Inflates up to size bytes into dst; returns the bytes produced.
unsigned int Tolva_Zlib_Decoder::InflateStep(unsigned char* dst, unsigned int size)
{
    m_pStream->next_out = dst;
    m_pStream->avail_out = size;
    while (m_pStream->avail_out && !m_bStreamEnded && !m_bFailed)
    {
        // Memory mode cannot refill, so running dry before the end marker is a cut stream there.
        // In file mode FillInput may already have reported a read error, and the second message is
        // then skipped.
        if (m_pStream->avail_in == 0 && !(m_pMemory ? false : FillInput()))
        {
            if (!m_bFailed)
            {
                Tolva_CommandConsole::Printf("Zlib: stream ends before its end marker");
                m_bFailed = true;
            }
            break;
        }
        // Z_BUF_ERROR with no input left only asks for more, and the next round refills or reports
        // the cut. Other results, including a request for a preset dictionary, count as damage.
        int const iResult = inflate(m_pStream, Z_NO_FLUSH);
        if (iResult == Z_STREAM_END)
            m_bStreamEnded = true;
        else if (iResult != Z_OK && !(iResult == Z_BUF_ERROR && m_pStream->avail_in == 0))
        {
            Tolva_CommandConsole::Printf("Zlib: damaged stream (%s)", m_pStream->msg ? m_pStream->msg : "inflate error");
            m_bFailed = true;
        }
    }
    return size - m_pStream->avail_out;
}

// Inflates up to size bytes, never past the stated size, and returns those
// that may be handed out. The checksum that covers them is at the stream's
// end, so the stream is read to its end as soon as the stated size is
// reached (a reader that stops there would otherwise never see it), and the
// bytes of a step that ends in damage (a bad checksum, data that does not
// decode, a cut) are not handed out.
unsigned int Tolva_Zlib_Decoder::Inflate(unsigned char* dst, unsigned int size)
{
    unsigned int const uStated = m_xHeader.m_uUncompressedSize;
    // Cannot wrap: each step is capped to this remainder, and the extra byte tried below is not
    // added to m_uInflated. With 100 bytes stated and 90 inflated, a larger request is cut to 10.
    unsigned int const uLeft = uStated - m_uInflated;
    unsigned int const uProduced = InflateStep(dst, size < uLeft ? size : uLeft);
    m_uInflated += uProduced;
    if (m_uInflated == uStated && !m_bStreamEnded && !m_bFailed)
    {
        unsigned char ucMore = 0;
        // One spare byte of room lets zlib go on to the checksum. Getting 0 back means the stream
        // ended or failed; getting 1 means it is longer than stated.
        if (InflateStep(&ucMore, 1) != 0)
        {
            Tolva_CommandConsole::Printf("Zlib: stream holds more than the %u bytes its header states", uStated);
            m_bFailed = true;
        }
    }
    else if (m_bStreamEnded && m_uInflated < uStated && !m_bFailed)
    {
        // Whole and checked, only shorter than stated: the bytes are good.
        Tolva_CommandConsole::Printf("Zlib: stream ends after %u of the %u bytes its header states", m_uInflated, uStated);
        m_bFailed = true;
        return uProduced;
    }
    // Only this step's bytes are withheld. Those of earlier steps have already gone to the caller,
    // and dst may have been written even when 0 is returned.
    return m_bFailed ? 0 : uProduced;
}

unsigned int Tolva_Zlib_Decoder::Decompress(void* dst, unsigned int size)
{
    if (size == 0 || !m_bInitialised)
        return 0;
    unsigned char* pOut = static_cast<unsigned char*>(dst);
    unsigned int uDelivered = 0;
    while (uDelivered < size)
    {
        // The direct path below is reached only with an empty buffer, otherwise newer bytes would
        // overtake buffered ones. For the same reason the end of the stream is tested only after
        // the buffer has been drained.
        if (m_uOutputRead == m_uOutputAvailable)
        {
            if (m_bStreamEnded || m_bFailed)
                break;
            unsigned int const uWanted = size - uDelivered;
            if (uWanted >= kOutputBufferSize)
            {
                // Large requests inflate straight into the caller's memory.
                unsigned int const uProduced = Inflate(pOut + uDelivered, uWanted);
                uDelivered += uProduced;
                if (uProduced == 0)
                    break;
                continue;
            }
            m_uOutputRead = 0;
            m_uOutputAvailable = Inflate(m_pOutput, kOutputBufferSize);
            if (m_uOutputAvailable == 0)
                break;
        }
        // With 60 bytes buffered and 100 wanted, this takes 60 and the loop comes round for the
        // other 40.
        unsigned int uTake = m_uOutputAvailable - m_uOutputRead;
        if (uTake > size - uDelivered)
            uTake = size - uDelivered;
        std::memcpy(pOut + uDelivered, m_pOutput + m_uOutputRead, uTake);
        m_uOutputRead += uTake;
        uDelivered += uTake;
    }
    return uDelivered;
}

void Tolva_Zlib_Decoder::End()
{
    // The flag guards against ending the same inflate state twice, as End runs from both Begin
    // calls and the destructor.
    if (m_bInitialised)
        inflateEnd(m_pStream);
    m_bInitialised = false;
    m_uOutputRead = m_uOutputAvailable = 0;
}
