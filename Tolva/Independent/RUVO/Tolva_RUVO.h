#pragma once
// Tolva_RUVO: the renderer core. So far: the device pointers, the memory
// manager and the renderer mutex (held around every memory-manager call but
// Flush, and by the main thread at the end of every frame).
//
// Threads: the mutex may be taken on any thread; the rest is main thread only.

#include "Tolva/Independent/RUVO/Tolva_RUVO_MemoryManager.h"

namespace mtl
{
class Device;
class RUVOInterface;
}

class Tolva_RUVO
{
public:
    static Tolva_RUVO_MemoryManager* GetMemoryMgr()
    {
        static Tolva_RUVO_MemoryManager ls_xMemoryManager;
        return &ls_xMemoryManager;
    }

    static void LockRendererMutex();
    static void UnlockRendererMutex();
    static bool ThisThreadHoldsRendererMutex();

    // The render device; null until the host creates it.
    static inline mtl::Device* s_pDevice = nullptr;
    // The device layer's interface; null until the renderer makes it.
    static inline mtl::RUVOInterface* s_pInterface = nullptr;
    // Frame steps; empty until the system is built.
    static void HandlePendingPresent() {}
};
