#pragma once
// Tolva_iOS_Audio_Loader: the scratch values and read callbacks wave reading
// uses: a file in memory (a resource chunk's bytes) or a streamed sound's
// file opened raw, where the sound starts s_uTempSeekOffset bytes in.
//
// Threads: one wave is read at a time (the scratch values are process-wide).
#include <cstdint>

struct Tolva_iOS_Audio_Loader
{
    struct MemoryFile
    {
        uint8_t const* pucData;
    };

    static inline uint32_t s_uTempFileSize = 0;   // bytes the callbacks may deliver
    static inline int s_iTempFileHandle = -1;     // the streamed sound's file, -1 when none
    static inline uint32_t s_uTempSeekOffset = 0; // where the sound starts in that file

    // Client data: a MemoryFile. Copies what lies below s_uTempFileSize.
    static int32_t ReadFromMemory(void* pClientData, int64_t iPosition, uint32_t uRequest, void* pBuffer,
                                  uint32_t* puActual);
    // Client data unused: reads s_iTempFileHandle at position + offset; all or nothing.
    static int32_t ReadFromFile(void* pClientData, int64_t iPosition, uint32_t uRequest, void* pBuffer,
                                uint32_t* puActual);
    static int64_t GetTempFileSize(void* pClientData);
};
