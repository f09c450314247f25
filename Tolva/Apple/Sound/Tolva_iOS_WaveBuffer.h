#pragma once
// Tolva_iOS_WaveBuffer: the IMA4 packets of one sound, read from a CAF file
// (in a resource chunk, or a streamed sound's file) and kept compressed.
// A file that is not CAF with 'ima4' data, or that cannot be read, leaves the
// buffer empty (size 0, no data); voices made from it play silence and stop.
// The allocation is bounded by the bytes the file really has, whatever its
// data chunk claims, and the size is the whole packets actually read.
//
// Threads: reading uses process-wide scratch values, so one thread at a time
// reads waves (the thread that loads archives, or the main thread).
#include <cstdint>

class Tolva_Chunk_Stream;

class Tolva_iOS_WaveBuffer
{
public:
    typedef int32_t (*ReadProc)(void* pClientData, int64_t iPosition, uint32_t uRequest, void* pBuffer, uint32_t* puActual);
    typedef int64_t (*SizeProc)(void* pClientData);

    Tolva_iOS_WaveBuffer() { ++s_iNumAlive; }
    ~Tolva_iOS_WaveBuffer();
    Tolva_iOS_WaveBuffer(Tolva_iOS_WaveBuffer const&) = delete;
    Tolva_iOS_WaveBuffer& operator=(Tolva_iOS_WaveBuffer const&) = delete;

    // Reads uSize bytes of the stream (all consumed) as a CAF file; bit 0 of
    // the flags is looping.
    void ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, unsigned int uSize, unsigned int uFlags, char const* szName);
    void ReadWithCallbacks(void* pClientData, ReadProc pfnRead, SizeProc pfnSize, char const* szName, bool bLooping);

    uint32_t GetSize() const { return m_uSize; }
    uint8_t const* GetData() const { return m_pucData; }
    bool IsLooping() const { return m_bLooping; }

    // Buffers alive in the process (tests watch streaming buffers go).
    static int GetNumAlive() { return s_iNumAlive; }

private:
    uint32_t m_uSize = 0;
    uint8_t* m_pucData = nullptr;
    bool m_bLooping = false;
    static inline int s_iNumAlive = 0;
};
