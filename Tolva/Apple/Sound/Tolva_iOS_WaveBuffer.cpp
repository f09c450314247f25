/*
 * Loads one CAF sound into a single heap block of whole IMA4 packets. Both ways in meet in
 * ReadWithCallbacks: a resource chunk is first copied to a temporary array and served back through
 * memory callbacks, while other callers bring their own. Container, format and size are checked
 * before memory is taken, and an opened file is closed on every path out. The size comes from the
 * bytes actually read, so a failed load on a new object leaves it empty.
 */
#include "Tolva/Apple/Sound/Tolva_iOS_WaveBuffer.h"

#include "StandIn/AudioToolbox/AT_AudioFile.h"
#include "Tolva/Apple/Sound/Tolva_iOS_Audio_Loader.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

Tolva_iOS_WaveBuffer::~Tolva_iOS_WaveBuffer()
{
    std::free(m_pucData);
    --s_iNumAlive;
}

void Tolva_iOS_WaveBuffer::ReadWithCallbacks(void* pClientData, ReadProc pfnRead, SizeProc pfnSize, char const* szName,
                                             bool bLooping)
{
    m_bLooping = bLooping;
    AT::AudioFileID xFile = nullptr;
    if (AT::AudioFileOpenWithCallbacks(pClientData, pfnRead, pfnSize, AT::kAudioFileCAFType, &xFile) != 0 || !xFile)
    {
        Tolva_CommandConsole::Printf("Audio: \"%s\" is not a readable sound file\n", szName ? szName : "");
        return;
    }
    AT::AudioStreamBasicDescription xFormat{};
    uint64_t uByteCount = 0;
    if (AT::AudioFileGetDataFormat(xFile, &xFormat) != 0 || AT::AudioFileGetAudioDataByteCount(xFile, &uByteCount) != 0 ||
        xFormat.uFormatID != AT::kAudioFormatAppleIMA4 || xFormat.uBytesPerPacket != AT::kuIMA4BytesPerPacket)
    {
        Tolva_CommandConsole::Printf("Audio: \"%s\" does not hold IMA4 sound\n", szName ? szName : "");
        AT::AudioFileClose(xFile);
        return;
    }
    // The stated count may pass the end of the file: allocate no more than
    // the file has, in whole packets.
    int64_t const iFileSize = pfnSize(pClientData);
    uint64_t const uPresent = iFileSize > 0 ? uint64_t(iFileSize) : 0;
    // The 32-bit cap keeps the count within m_uSize. With 34-byte packets, a claim of 1000 bytes
    // in a 700-byte file gives 700 here and 680 after the next line, which is 20 packets.
    uint64_t uBytes = std::min({uByteCount, uPresent, uint64_t(0xFFFFFFFFu)});
    uBytes -= uBytes % AT::kuIMA4BytesPerPacket;
    if (uBytes == 0)
    {
        AT::AudioFileClose(xFile);
        return;
    }
    m_pucData = static_cast<uint8_t*>(std::malloc(size_t(uBytes)));
    if (!m_pucData)
    {
        Tolva_CommandConsole::Printf("Audio: no memory for \"%s\"\n", szName ? szName : "");
        AT::AudioFileClose(xFile);
        return;
    }
    uint32_t uPackets = uint32_t(uBytes / AT::kuIMA4BytesPerPacket);
    uint32_t uRead = 0;
    // A failed read counts as nothing read, even if some packets arrived, so the block is freed
    // below.
    if (AT::AudioFileReadPackets(xFile, 0, &uPackets, m_pucData, &uRead) != 0)
        uRead = 0;
    AT::AudioFileClose(xFile);
    m_uSize = uRead;
    if (m_uSize == 0)
    {
        std::free(m_pucData);
        m_pucData = nullptr;
    }
    else if (uint64_t(m_uSize) < uByteCount)
        Tolva_CommandConsole::Printf("Audio: \"%s\" is cut short (%u of %llu bytes)\n", szName ? szName : "", m_uSize,
                                     (unsigned long long)uByteCount);
}

void Tolva_iOS_WaveBuffer::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, unsigned int uSize, unsigned int uFlags,
                                               char const* szName)
{
    // Bytes the stream says it has, and a sane limit, bound the temporary array.
    constexpr unsigned int kuMaxWaveBytes = 64u << 20;
    unsigned int const uLeft = rxStream.GetBytesLeft();
    unsigned int const uWanted = std::min(uSize, uLeft);
    std::vector<uint8_t> aucFile;
    if (uWanted > kuMaxWaveBytes)
    {
        Tolva_CommandConsole::Printf("Audio: \"%s\" is too large (%u bytes)\n", szName ? szName : "", uSize);
        // The refused chunk is still stepped over by its full stated size, so the caller can go on
        // to what follows it.
        rxStream.Skip(uSize);
        return;
    }
    if (uWanted > 0)
    {
        aucFile.resize(uWanted);
        // The second resize shrinks the array to what the stream delivered.
        aucFile.resize(rxStream.Read(uWanted, aucFile.data()));
    }
    if (uSize > aucFile.size())
        rxStream.Skip(uSize - unsigned(aucFile.size()));
    // The size travels in a static, apart from the data pointer, so it has to be set before the
    // callbacks run.
    Tolva_iOS_Audio_Loader::s_uTempFileSize = uint32_t(aucFile.size());
    Tolva_iOS_Audio_Loader::MemoryFile xMemory{aucFile.data()};
    ReadWithCallbacks(&xMemory, &Tolva_iOS_Audio_Loader::ReadFromMemory, &Tolva_iOS_Audio_Loader::GetTempFileSize, szName,
                      (uFlags & 1u) != 0);
}
