#pragma once
// Tolva_RUVO_TargetImage: the block of GPU memory behind a render or depth
// target. Images are held by shared pointers, one in every view made on
// them, so the memory lives as long as any view does; the last one gone
// releases it to the renderer memory manager.
//
// Threads: released on any thread (the manager is locked by the renderer mutex).
#include <cstdint>

#include "Tolva/Independent/RUVO/Internals/Tolva_RUVO_MemoryManager.h"

struct Tolva_RUVO_TargetImage
{
    Tolva_RUVO_TargetImage(Tolva_RUVO_VRAMHandle uHandle, uint32_t uSize) : m_uHandle(uHandle), m_uSize(uSize) {}
    ~Tolva_RUVO_TargetImage();
    Tolva_RUVO_TargetImage(Tolva_RUVO_TargetImage const&) = delete;
    Tolva_RUVO_TargetImage& operator=(Tolva_RUVO_TargetImage const&) = delete;

    Tolva_RUVO_VRAMHandle m_uHandle = kuTolvaNoVRAM;
    uint32_t m_uSize = 0;  // bytes allocated
};
