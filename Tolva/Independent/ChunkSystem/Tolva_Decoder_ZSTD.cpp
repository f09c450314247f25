/*
 * Decodes zstd data in one of two ways, chosen by which Begin was called. A file goes to the
 * threaded pipeline, and Decompress then merely forwards to it; data in memory is stepped through
 * a zstd stream on the calling thread. m_bThreaded records the choice. Both Begin calls run End
 * first, so one object can serve several archives in turn, and Decompress can be called repeatedly
 * with sizes unrelated to the zstd frames.
 */
#include "Tolva/Independent/ChunkSystem/Tolva_Decoder_ZSTD.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Decoder_Raw.h"
#include "Tolva/Independent/ChunkSystem/Tolva_ZSTD_Decoder_Threaded.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <zstd.h>

#include <cstdlib>
#include <cstring>
#include <new>

// A failed allocation leaves a null pointer instead of throwing. Begin on a file then reports
// failure, while decoding from memory still works.
Tolva_ZSTD_Decoder::Tolva_ZSTD_Decoder() : m_pThreaded(new (std::nothrow) Tolva_ZSTD_Decoder_Threaded) {}

Tolva_ZSTD_Decoder::~Tolva_ZSTD_Decoder()
{
    // Must come before the delete, because End still calls into the pipeline.
    End();
    delete m_pThreaded;
}

bool Tolva_ZSTD_Decoder::HasFailed() const
{
    // The pipeline's own failure shows here only until End clears m_bThreaded; m_bFailed lasts
    // until the next Begin.
    return m_bFailed || (m_bThreaded && m_pThreaded && m_pThreaded->HasFailed());
}

bool Tolva_ZSTD_Decoder::Begin(int handle)
{
    End();
    m_pMemory = nullptr;
    m_iHandle = handle;
    m_bFailed = false;
    if (!Tolva_Decoder_Raw::Read(handle, &m_xHeader, sizeof m_xHeader))
    {
        Tolva_CommandConsole::Printf("ZSTD: cannot read the header of file handle %d", handle);
        // Zeroed so that GetUncompressedSize does not report a half-read or earlier header.
        m_xHeader = {};
        m_bFailed = true;
        return false;
    }
    if (!m_pThreaded || !m_pThreaded->Begin(handle, m_xHeader.m_uCompressedSize, m_xHeader.m_uUncompressedSize))
    {
        m_bFailed = true;
        return false;
    }
    // Set only once the pipeline has begun. Before that Decompress finds no stream, since End
    // freed it, and returns 0.
    m_bThreaded = true;
    return true;
}

bool Tolva_ZSTD_Decoder::Begin(void const* data, unsigned int size, bool noBuffer, bool smallBuffer)
{
    End();
    m_iHandle = -1;
    m_bFailed = false;
    m_bFrameEnded = false;
    std::memcpy(&m_xHeader, data, sizeof m_xHeader);
    // The data is not copied, so the caller must keep it alive until End.
    m_pMemory = static_cast<unsigned char const*>(data) + sizeof m_xHeader;
    m_uInputSize = size ? size : m_xHeader.m_uCompressedSize;
    m_uInputPosition = 0;
    m_uOutputRead = m_uOutputAvailable = 0;
    m_uProduced = 0;

    m_pStream = ZSTD_createDStream();
    if (!m_pStream || ZSTD_isError(ZSTD_initDStream(m_pStream)))
    {
        Tolva_CommandConsole::Printf("ZSTD: cannot create a decompression stream");
        m_bFailed = true;
        return false;
    }
    unsigned int const uLimit = smallBuffer ? static_cast<unsigned int>(ZSTD_DStreamOutSize()) : kMaxOutputStep;
    // A 1000-byte archive gets a 1000-byte buffer, and anything above the limit is decoded in
    // steps of the limit. A stated size of 0 allocates no buffer, and steps then write to the
    // destination as with noBuffer.
    m_uOutputStep = m_xHeader.m_uUncompressedSize < uLimit ? m_xHeader.m_uUncompressedSize : uLimit;
    if (!noBuffer && m_uOutputStep)
    {
        m_pOwnOutput = static_cast<unsigned char*>(std::malloc(m_uOutputStep));
        if (!m_pOwnOutput)
        {
            Tolva_CommandConsole::Printf("ZSTD: cannot allocate a %u-byte output buffer", m_uOutputStep);
            m_bFailed = true;
            return false;
        }
    }
    return true;
}

unsigned int Tolva_ZSTD_Decoder::Decompress(void* dst, unsigned int size)
{
    if (size == 0)
        return 0;
    if (m_bThreaded)
        return m_pThreaded->ConsumeOutput(dst, size);
    if (!m_pStream || m_bFailed)
        return 0;

    unsigned char* const pOut = static_cast<unsigned char*>(dst);
    unsigned int uDelivered = 0;
    while (uDelivered < size)
    {
        // Bytes left from an earlier step go out before new ones are decoded, which keeps the
        // order and lets the next step overwrite the buffer. With 70 bytes left and 50 wanted, 50
        // are copied and 20 wait for the next call.
        if (m_uOutputRead < m_uOutputAvailable)
        {
            unsigned int uTake = m_uOutputAvailable - m_uOutputRead;
            if (uTake > size - uDelivered)
                uTake = size - uDelivered;
            std::memcpy(pOut + uDelivered, m_pOwnOutput + m_uOutputRead, uTake);
            m_uOutputRead += uTake;
            uDelivered += uTake;
            continue;
        }
        // Both conditions are needed: input left after a frame's end is another frame, and with
        // all input taken zstd may still hold output to flush.
        if (m_bFrameEnded && m_uInputPosition >= m_uInputSize)
            break;

        // One streaming step, into the own buffer or straight into the
        // destination (never more than the destination has room for).
        ZSTD_inBuffer xIn = { m_pMemory, m_uInputSize, m_uInputPosition };
        ZSTD_outBuffer xOut;
        if (m_pOwnOutput)
            xOut = { m_pOwnOutput, m_uOutputStep, 0 };
        else
            xOut = { pOut + uDelivered, size - uDelivered, 0 };
        size_t const uResult = ZSTD_decompressStream(m_pStream, &xOut, &xIn);
        if (ZSTD_isError(uResult))
        {
            Tolva_CommandConsole::Printf("ZSTD: damaged data (%s)", ZSTD_getErrorName(uResult));
            m_bFailed = true;
            break;
        }
        // A step that neither took input nor gave output would repeat forever, so it ends the loop
        // below.
        bool const bProgress = xIn.pos != m_uInputPosition || xOut.pos != 0;
        m_uInputPosition = static_cast<unsigned int>(xIn.pos);
        // Zero means the frame is fully decoded and flushed; other results are only a hint about
        // the next input size.
        m_bFrameEnded = uResult == 0;
        if (m_pOwnOutput)
        {
            m_uOutputRead = 0;
            m_uOutputAvailable = static_cast<unsigned int>(xOut.pos);
        }
        else
            uDelivered += static_cast<unsigned int>(xOut.pos);
        if (!bProgress)
        {
            if (!m_bFrameEnded)
            {
                Tolva_CommandConsole::Printf("ZSTD: data ends inside a frame after %u bytes", m_uProduced + uDelivered);
                m_bFailed = true;
            }
            break;
        }
    }
    // Counts bytes handed out, not bytes decoded, so the check below also requires that the own
    // buffer is empty.
    m_uProduced += uDelivered;
    // Every frame ended and every byte handed out, short of the size the
    // header promised: the archive was cut at a frame's end.
    if (!m_bFailed && m_bFrameEnded && m_uInputPosition >= m_uInputSize && m_uOutputRead >= m_uOutputAvailable &&
        m_uProduced < m_xHeader.m_uUncompressedSize)
    {
        Tolva_CommandConsole::Printf("ZSTD: data ends after %u of %u bytes", m_uProduced, m_xHeader.m_uUncompressedSize);
        m_bFailed = true;
    }
    return uDelivered;
}

void Tolva_ZSTD_Decoder::End()
{
    if (m_bThreaded && m_pThreaded)
        m_pThreaded->End();
    // The pointers are nulled and the flag cleared, so calling End twice is harmless. The header
    // and m_bFailed stay readable.
    m_bThreaded = false;
    std::free(m_pOwnOutput);
    m_pOwnOutput = nullptr;
    if (m_pStream)
        ZSTD_freeDStream(m_pStream);
    m_pStream = nullptr;
    m_uOutputRead = m_uOutputAvailable = 0;
}

bool Tolva_ZSTD_Decoder::DecompressSingleFile(unsigned char* src, unsigned char** dst, unsigned int dstCapacity, unsigned int srcSize)
{
    // The caller provides the output buffer through *dst; nothing is allocated here.
    if (!src || !dst || !*dst)
        return false;
    size_t const uResult = ZSTD_decompress(*dst, dstCapacity, src, srcSize);
    if (ZSTD_isError(uResult))
    {
        Tolva_CommandConsole::Printf("ZSTD: cannot decode a %u-byte frame into %u bytes (%s)", srcSize, dstCapacity, ZSTD_getErrorName(uResult));
        return false;
    }
    return uResult <= dstCapacity;
}

unsigned int Tolva_ZSTD_Decoder::GetMinimumOutputBufferSize() { return static_cast<unsigned int>(ZSTD_DStreamOutSize()); }
unsigned int Tolva_ZSTD_Decoder::GetMinimumInputBufferSize() { return static_cast<unsigned int>(ZSTD_DStreamInSize()); }
