/*
 * Reads big-endian CAF files through the caller's callbacks and builds IMA4 ones in memory.
 * Opening walks the chunks up to 'data' and keeps the format, data start and data size in a heap
 * object, from which later packet reads compute their file positions. The writer lays out header,
 * 'desc' and 'data' in that same order and passes the predictor and step index from one packet to
 * the next.
 */
#include "StandIn/AudioToolbox/AT_AudioFile.h"

#include <algorithm>
#include <cstring>

namespace AT
{
struct AudioFile
{
    // Packet reads go back through this pointer and pfnRead, so whatever they refer to must stay
    // usable until the file is closed.
    void* pClientData = nullptr;
    AudioFile_ReadProc pfnRead = nullptr;
    AudioStreamBasicDescription xFormat{};
    int64_t iDataStart = 0;
    uint64_t uDataBytes = 0;
};

namespace AT_AudioFile_Local
{
namespace
{
// Indexed by the 4-bit code: magnitudes 0 to 3 lower the step index by one, 4 to 7 raise it by up
// to eight. The sign bit makes no difference, so both halves match.
constexpr int kaiIndexTable[16] = {-1, -1, -1, -1, 2, 4, 6, 8, -1, -1, -1, -1, 2, 4, 6, 8};
constexpr int kaiStepTable[89] = {
    7,     8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,    25,    28,    31,
    34,    37,    41,    45,    50,    55,    60,    66,    73,    80,    88,    97,    107,   118,   130,   143,
    157,   173,   190,   209,   230,   253,   279,   307,   337,   371,   408,   449,   494,   544,   598,   658,
    724,   796,   876,   963,   1060,  1166,  1282,  1411,  1552,  1707,  1878,  2066,  2272,  2499,  2749,  3024,
    3327,  3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845,  8630,  9493,  10442, 11487, 12635, 13899,
    15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};

uint32_t BigEndian32(uint8_t const* pucBytes)
{
    return uint32_t(pucBytes[0]) << 24 | uint32_t(pucBytes[1]) << 16 | uint32_t(pucBytes[2]) << 8 | pucBytes[3];
}

uint64_t BigEndian64(uint8_t const* pucBytes)
{
    return uint64_t(BigEndian32(pucBytes)) << 32 | BigEndian32(pucBytes + 4);
}

void PutBigEndian32(std::vector<uint8_t>& raucOut, uint32_t uValue)
{
    for (int i = 3; i >= 0; --i)
        raucOut.push_back(uint8_t(uValue >> (8 * i)));
}

void PutBigEndian64(std::vector<uint8_t>& raucOut, uint64_t uValue)
{
    PutBigEndian32(raucOut, uint32_t(uValue >> 32));
    PutBigEndian32(raucOut, uint32_t(uValue));
}

// A short read counts as a failure even when the callback itself returns 0.
bool ReadExactly(void* pClientData, AudioFile_ReadProc pfnRead, int64_t iPosition, uint32_t uSize, void* pBuffer)
{
    uint32_t uActual = 0;
    return pfnRead(pClientData, iPosition, uSize, pBuffer, &uActual) == 0 && uActual == uSize;
}
}  // namespace
}  // namespace AT_AudioFile_Local

int32_t AudioFileOpenWithCallbacks(void* pClientData, AudioFile_ReadProc pfnRead, AudioFile_GetSizeProc pfnGetSize,
                                   uint32_t uTypeHint, AudioFileID* pxFile)
{
    using namespace AT_AudioFile_Local;
    if (!pfnRead || !pfnGetSize || !pxFile || uTypeHint != kAudioFileCAFType)
        return -1;
    int64_t const iFileSize = pfnGetSize(pClientData);
    uint8_t aucHeader[8];
    if (iFileSize < 8 || !ReadExactly(pClientData, pfnRead, 0, 8, aucHeader) || BigEndian32(aucHeader) != kAudioFileCAFType ||
        aucHeader[4] != 0 || aucHeader[5] != 1)
        return -1;
    // Built on the stack, so the error returns below have nothing to free and leave *pxFile
    // untouched.
    AudioFile xFile;
    xFile.pClientData = pClientData;
    xFile.pfnRead = pfnRead;
    bool bHaveFormat = false;
    // A chunk header is 12 bytes, a 4-byte type and an 8-byte size, and the condition makes sure
    // one still fits. With 'desc' at 8, its payload starts at 20 and ends at 52; a 'data' header
    // there puts the packets at 68, after the 4-byte edit count.
    for (int64_t iPosition = 8; iPosition <= iFileSize - 12;)
    {
        uint8_t aucChunk[12];
        if (!ReadExactly(pClientData, pfnRead, iPosition, 12, aucChunk))
            return -1;
        uint32_t const uType = BigEndian32(aucChunk);
        int64_t const iSize = int64_t(BigEndian64(aucChunk + 4));
        iPosition += 12;
        if (uType == 0x64617461u)  // 'data'
        {
            // The stated size includes the 4-byte edit count, so anything smaller would wrap in
            // the subtraction below; -1 is the one exception.
            if (!bHaveFormat || (iSize < 4 && iSize != -1) || iFileSize - iPosition < 4)
                return -1;
            xFile.iDataStart = iPosition + 4;
            xFile.uDataBytes = iSize == -1 ? uint64_t(iFileSize - xFile.iDataStart) : uint64_t(iSize - 4);
            *pxFile = new AudioFile(xFile);
            return 0;
        }
        // Compared with the bytes left rather than added to iPosition, so a huge size cannot
        // overflow. An open-ended size of -1 is accepted for 'data' alone.
        if (iSize < 0 || iSize > iFileSize - iPosition)
            return -1;
        if (uType == 0x64657363u)  // 'desc'
        {
            uint8_t aucDesc[32];
            if (iSize != 32 || !ReadExactly(pClientData, pfnRead, iPosition, 32, aucDesc))
                return -1;
            uint64_t const uRateBits = BigEndian64(aucDesc);
            // The rate is stored as the bits of a big-endian double; memcpy reinterprets them
            // without breaking aliasing rules.
            std::memcpy(&xFile.xFormat.dSampleRate, &uRateBits, 8);
            xFile.xFormat.uFormatID = BigEndian32(aucDesc + 8);
            xFile.xFormat.uFormatFlags = BigEndian32(aucDesc + 12);
            xFile.xFormat.uBytesPerPacket = BigEndian32(aucDesc + 16);
            xFile.xFormat.uFramesPerPacket = BigEndian32(aucDesc + 20);
            xFile.xFormat.uChannelsPerFrame = BigEndian32(aucDesc + 24);
            xFile.xFormat.uBitsPerChannel = BigEndian32(aucDesc + 28);
            bHaveFormat = true;
        }
        else if (!bHaveFormat)
            return -1;
        iPosition += iSize;
    }
    return -1;
}

int32_t AudioFileClose(AudioFileID xFile)
{
    if (!xFile)
        return -1;
    delete xFile;
    return 0;
}

int32_t AudioFileGetDataFormat(AudioFileID xFile, AudioStreamBasicDescription* pxFormat)
{
    if (!xFile || !pxFormat)
        return -1;
    *pxFormat = xFile->xFormat;
    return 0;
}

int32_t AudioFileGetAudioDataByteCount(AudioFileID xFile, uint64_t* puBytes)
{
    if (!xFile || !puBytes)
        return -1;
    *puBytes = xFile->uDataBytes;
    return 0;
}

int32_t AudioFileReadPackets(AudioFileID xFile, int64_t iStartPacket, uint32_t* puPackets, void* pBuffer,
                             uint32_t* puBytes)
{
    if (!xFile || !puPackets || !pBuffer || iStartPacket < 0)
        return -1;
    uint32_t const uPacketBytes = xFile->xFormat.uBytesPerPacket;
    if (uPacketBytes == 0)
        return -1;
    uint64_t const uStart = uint64_t(iStartPacket) * uPacketBytes;
    // A start beyond the data gives zero bytes instead of an underflow. With 34-byte packets and
    // 100 data bytes, packet 2 starts at 68 and leaves 32 bytes; these are requested, but 32 / 34
    // makes zero packets delivered.
    uint64_t const uAvailable = uStart < xFile->uDataBytes ? xFile->uDataBytes - uStart : 0;
    uint64_t const uWanted = std::min<uint64_t>(uint64_t(*puPackets) * uPacketBytes, uAvailable);
    uint32_t const uRequest = uint32_t(std::min<uint64_t>(uWanted, 0xFFFFFFFFu));
    uint32_t uActual = 0;
    // A failing callback is reported as zero packets with a return of 0, just like the end of the
    // data.
    if (uRequest > 0 &&
        xFile->pfnRead(xFile->pClientData, xFile->iDataStart + int64_t(uStart), uRequest, pBuffer, &uActual) != 0)
        uActual = 0;
    uActual = std::min(uActual, uRequest);
    *puPackets = uActual / uPacketBytes;
    if (puBytes)
        *puBytes = *puPackets * uPacketBytes;
    return 0;
}

void StandIn_EncodeIMA4Packet(int16_t const* piSamples, int& riPredictor, int& riIndex, uint8_t* pucPacket)
{
    using namespace AT_AudioFile_Local;
    riIndex = std::clamp(riIndex, 0, 88);
    // The packet header has room for the predictor's top 9 bits only, so encoding starts from the
    // truncated value a decoder will see. Predictor 1000 becomes 896 (0x380); with index 5 the
    // header is 0x0385. The index needs at most 7 bits, as it is clamped to 88.
    int iPredictor = int(int16_t(uint16_t(riPredictor) & 0xFF80u));
    uint16_t const uHeader = uint16_t((uint16_t(iPredictor) & 0xFF80u) | uint16_t(riIndex));
    pucPacket[0] = uint8_t(uHeader >> 8);
    pucPacket[1] = uint8_t(uHeader);
    int iIndex = riIndex;
    for (int i = 0; i < 64; ++i)
    {
        int const iStep = kaiStepTable[iIndex];
        int iDiff = int(piSamples[i]) - iPredictor;
        int iCode = 0;
        if (iDiff < 0)
        {
            iCode = 8;
            iDiff = -iDiff;
        }
        int iTemp = iStep;
        // Compares the difference with the step, its half and its quarter, setting one bit for
        // each that fits. Step 7 and difference 5 give code 3: 7 does not fit, 3 does and leaves
        // 2, then 1 does.
        for (int iBit = 4; iBit > 0; iBit >>= 1)
        {
            if (iDiff >= iTemp)
            {
                iCode |= iBit;
                iDiff -= iTemp;
            }
            iTemp >>= 1;
        }
        // Rebuilds the change from the code as a decoder would, so the predictor follows the
        // decoded signal and rounding errors do not pile up. Step 7 and code 3 give 49 >> 3 = 6.
        int iDelta = (iStep * (2 * (iCode & 7) + 1)) >> 3;
        iPredictor = std::clamp(iPredictor + ((iCode & 8) ? -iDelta : iDelta), -32768, 32767);
        iIndex = std::clamp(iIndex + kaiIndexTable[iCode], 0, 88);
        uint8_t& rucByte = pucPacket[2 + i / 2];
        // The even sample assigns the whole byte and the odd one adds the high nibble, so the
        // packet buffer needs no clearing beforehand.
        rucByte = (i & 1) ? uint8_t(rucByte | (iCode << 4)) : uint8_t(iCode);
    }
    riPredictor = iPredictor;
    riIndex = iIndex;
}

std::vector<uint8_t> StandIn_WriteIMA4CAF(int16_t const* piSamples, size_t uCount, double dRate)
{
    using namespace AT_AudioFile_Local;
    // Rounds up: 65 samples take two packets, and zero samples give a file with an empty data
    // chunk.
    size_t const uPackets = (uCount + 63) / 64;
    std::vector<uint8_t> aucOut;
    PutBigEndian32(aucOut, kAudioFileCAFType);
    aucOut.insert(aucOut.end(), {0, 1, 0, 0});
    PutBigEndian32(aucOut, 0x64657363u);
    PutBigEndian64(aucOut, 32);
    uint64_t uRateBits = 0;
    std::memcpy(&uRateBits, &dRate, 8);
    PutBigEndian64(aucOut, uRateBits);
    PutBigEndian32(aucOut, kAudioFormatAppleIMA4);
    PutBigEndian32(aucOut, 0);
    PutBigEndian32(aucOut, kuIMA4BytesPerPacket);
    PutBigEndian32(aucOut, kuIMA4FramesPerPacket);
    PutBigEndian32(aucOut, 1);
    PutBigEndian32(aucOut, 0);
    PutBigEndian32(aucOut, 0x64617461u);
    // The size counts the 4-byte edit count written next, so two packets give 4 + 68 = 72.
    PutBigEndian64(aucOut, 4 + uint64_t(uPackets) * kuIMA4BytesPerPacket);
    PutBigEndian32(aucOut, 0);
    int iPredictor = 0;
    int iIndex = 0;
    for (size_t uPacket = 0; uPacket < uPackets; ++uPacket)
    {
        // Zeroed for each packet, which supplies the silence after a short last block.
        int16_t aiBlock[64] = {};
        size_t const uFirst = uPacket * 64;
        std::copy(piSamples + uFirst, piSamples + std::min(uCount, uFirst + 64), aiBlock);
        uint8_t aucPacket[kuIMA4BytesPerPacket];
        StandIn_EncodeIMA4Packet(aiBlock, iPredictor, iIndex, aucPacket);
        aucOut.insert(aucOut.end(), aucPacket, aucPacket + kuIMA4BytesPerPacket);
    }
    return aucOut;
}
}  // namespace AT
