/*
 * Loads the renderer's data file from a stream into one owned Tolva_RUVO_DataFile.
 * ReadFromChunkStream checks a header, reads the zstd data behind it, decompresses it and hands
 * the plain bytes to ReadContents, which parses them. Both drop the file held before they start,
 * so after a failure the group holds none.
 */
#include "Tolva/Independent/RUVO/Tolva_RUVO_DataFileGroup.h"

#include <zstd.h>

#include <cstring>
#include <vector>

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_DataFile.h"

Tolva_RUVO_DataFileGroup::Tolva_RUVO_DataFileGroup() = default;
Tolva_RUVO_DataFileGroup::~Tolva_RUVO_DataFileGroup() = default;

void Tolva_RUVO_DataFileGroup::DeleteAllDataFiles()
{
    m_pxDataFile.reset();
}

bool Tolva_RUVO_DataFileGroup::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    DeleteAllDataFiles();
    unsigned char aucHeader[kuHeaderSize];
    unsigned int const uLeft = rxStream.GetBytesLeft();
    if (uLeft < kuHeaderSize || rxStream.Read(kuHeaderSize, aucHeader) != kuHeaderSize)
    {
        Tolva_CommandConsole::Printf("Renderer data file: damaged (short header); no pipelines");
        return false;
    }
    unsigned int uCompressed, uUncompressed;
    std::memcpy(&uCompressed, aucHeader + 8, 4);
    std::memcpy(&uUncompressed, aucHeader + 12, 4);
    // The short-header test above keeps uLeft - kuHeaderSize from wrapping. Both sizes are bounded
    // before they are used to allocate memory.
    if (uCompressed == 0 || uCompressed > uLeft - kuHeaderSize || uUncompressed > kuMaxUncompressedSize)
    {
        Tolva_CommandConsole::Printf("Renderer data file: damaged (sizes %u, %u pass the file); no pipelines", uCompressed,
                                     uUncompressed);
        return false;
    }
    std::vector<unsigned char> aucCompressed(uCompressed);
    if (rxStream.Read(uCompressed, aucCompressed.data()) != uCompressed)
    {
        Tolva_CommandConsole::Printf("Renderer data file: damaged (short data); no pipelines");
        return false;
    }
    unsigned long long const uFrameSize = ZSTD_getFrameContentSize(aucCompressed.data(), uCompressed);
    // zstd reports an unknown size or a bad frame as values near the 64-bit maximum, which no
    // 32-bit size can equal, so such data is refused here too.
    if (uFrameSize != uUncompressed)
    {
        Tolva_CommandConsole::Printf("Renderer data file: damaged (frame size disagrees); no pipelines");
        return false;
    }
    // At least one byte, so that data() is a real pointer when the plain size is 0.
    std::vector<unsigned char> aucPlain(uUncompressed ? uUncompressed : 1);
    size_t const uDone = ZSTD_decompress(aucPlain.data(), uUncompressed, aucCompressed.data(), uCompressed);
    if (ZSTD_isError(uDone) || uDone != uUncompressed)
    {
        Tolva_CommandConsole::Printf("Renderer data file: damaged (does not decompress); no pipelines");
        return false;
    }
    return ReadContents(aucPlain.data(), uUncompressed);
}

bool Tolva_RUVO_DataFileGroup::ReadContents(void const* pData, unsigned int uSize)
{
    DeleteAllDataFiles();
    Tolva_Chunk_Memory_Stream xStream(pData, uSize);
    auto pxFile = std::make_unique<Tolva_RUVO_DataFile>();
    Tolva_RUVO_Datafile_StreamReader xReader(xStream);
    if (!xReader.ReadFromChunkStream(*pxFile))
    {
        Tolva_CommandConsole::Printf("Renderer data file: damaged (records pass the data at byte %u); no pipelines",
                                     xStream.GetPosition());
        return false;
    }
    // Stored only after a full parse; a file read in part is freed with the local pointer.
    m_pxDataFile = std::move(pxFile);
    return true;
}
