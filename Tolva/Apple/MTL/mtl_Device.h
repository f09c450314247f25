#pragma once
// mtl::Device: the engine's device layer on Metal. Only the swap chain
// exists so far; the device itself is still to be built here.
//
// Threads: main thread only (the engine's life cycle and frame steps).

#include "Tolva/Apple/MTL/mtl_SwapChain.h"

namespace mtl
{
class Device
{
public:
    SwapChain* GetSwapChain() { return &m_xSwapChain; }

private:
    SwapChain m_xSwapChain;
};
}  // namespace mtl
