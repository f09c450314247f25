#pragma once
// Tolva_RUVO: the renderer core. Only the device pointer and the memory
// manager exist so far; the renderer itself is still to be built here.
//
// Threads: main thread only.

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

    // The render device; null until the host creates it.
    static inline mtl::Device* s_pDevice = nullptr;
    // The device layer's interface; null until the renderer makes it.
    static inline mtl::RUVOInterface* s_pInterface = nullptr;
    // Frame steps; empty until the system is built.
    static void HandlePendingPresent() {}
};
