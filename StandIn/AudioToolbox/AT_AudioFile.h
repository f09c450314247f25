#pragma once
// AudioToolbox stand-in: audio files read through the caller's callbacks,
// for Core Audio Format files ('caff': a 'desc' chunk first, then chunks up
// to the 'data' chunk; 64-bit big-endian chunk sizes, -1 for a data chunk
// that runs to the end of the file). Only constant-size packets are known
// here. The data byte count is what the data chunk states, even when the
// file is shorter; reads of packets deliver only the whole packets present.
//
// The stand-in also writes such files (StandIn_WriteIMA4CAF), mono IMA4
// packets of 34 bytes per 64 samples, for tools and tests.
//
// Threads: one thread per file object.
#include "StandIn/AudioToolbox/AT_AudioUnit.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace AT
{
inline constexpr uint32_t kAudioFileCAFType = 0x63616666u;  // 'caff'
inline constexpr uint32_t kAudioFormatAppleIMA4 = 0x696D6134u;  // 'ima4'
inline constexpr uint32_t kuIMA4BytesPerPacket = 34;
inline constexpr uint32_t kuIMA4FramesPerPacket = 64;

// Reads up to uRequest bytes at iPosition into pBuffer, writes the count read.
typedef int32_t (*AudioFile_ReadProc)(void* pClientData, int64_t iPosition, uint32_t uRequest, void* pBuffer,
                                      uint32_t* puActual);
typedef int64_t (*AudioFile_GetSizeProc)(void* pClientData);

struct AudioFile;
typedef AudioFile* AudioFileID;

// 0 and a file, or an error (nothing written) when the bytes are not a file
// of the hinted type.
int32_t AudioFileOpenWithCallbacks(void* pClientData, AudioFile_ReadProc pfnRead, AudioFile_GetSizeProc pfnGetSize,
                                   uint32_t uTypeHint, AudioFileID* pxFile);
int32_t AudioFileClose(AudioFileID xFile);
int32_t AudioFileGetDataFormat(AudioFileID xFile, AudioStreamBasicDescription* pxFormat);
int32_t AudioFileGetAudioDataByteCount(AudioFileID xFile, uint64_t* puBytes);
// Reads up to *puPackets packets from uStartPacket into pBuffer; writes the
// bytes and packets delivered (whole packets only).
int32_t AudioFileReadPackets(AudioFileID xFile, int64_t iStartPacket, uint32_t* puPackets, void* pBuffer,
                             uint32_t* puBytes);

// One packet of mono IMA4 from 64 samples; riPredictor and riIndex carry the
// encoder state from packet to packet.
void StandIn_EncodeIMA4Packet(int16_t const* piSamples, int& riPredictor, int& riIndex, uint8_t* pucPacket);
// A CAF file of mono IMA4 packets at the rate (the last packet padded with
// silence).
std::vector<uint8_t> StandIn_WriteIMA4CAF(int16_t const* piSamples, size_t uCount, double dRate);
}  // namespace AT
