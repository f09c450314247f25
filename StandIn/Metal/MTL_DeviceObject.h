#pragma once
// Metal stand-in: the system GPU device, maker of every other object.
//
// Threads: any thread.
#include <cstddef>
#include <cstdint>

#include "StandIn/Foundation/NS_Object.h"
#include "StandIn/Metal/MTL_ResourceOptions.h"
#include "StandIn/Metal/MTL_SizeAndAlign.h"

namespace MTL
{
class Buffer;
class CommandQueue;
class ComputePipelineState;
struct DepthStencilDescriptor;
class DepthStencilState;
class Fence;
class Function;
class Heap;
struct HeapDescriptor;
class Library;
struct RenderPipelineDescriptor;
class RenderPipelineState;
struct SamplerDescriptor;
class SamplerState;
class Texture;
struct TextureDescriptor;
struct TileRenderPipelineDescriptor;

class Device : public NS::Object
{
public:
    Device() : NS::Object("MTLDevice") {}
    char const* name() const { return "Stand-in GPU"; }

    CommandQueue* newCommandQueue(unsigned uMaxCommandBufferCount);
    Heap* newHeap(HeapDescriptor const& xDesc);
    // A buffer of its own memory (shared storage unless the options say private).
    Buffer* newBuffer(uint64_t uLength, ResourceOptions eOptions);
    // A texture outside any heap; memoryless ones have no memory at all, and
    // so have the others here (nothing reads them back).
    Texture* newTexture(TextureDescriptor const& xDesc);
    Fence* newFence();
    // A new depth-stencil state (one reference, the caller's).
    DepthStencilState* newDepthStencilState(DepthStencilDescriptor const& xDesc);
    SamplerState* newSamplerState(SamplerDescriptor const& xDesc);
    // A library from compiled library bytes (MTL_Library.h), or null when refused.
    Library* newLibrary(void const* pData, size_t uSize);
    // Null without a vertex function (the device refuses such a state).
    RenderPipelineState* newRenderPipelineState(RenderPipelineDescriptor const& xDesc);
    // Null without a tile function.
    RenderPipelineState* newRenderPipelineState(TileRenderPipelineDescriptor const& xDesc);
    // Null without a function.
    ComputePipelineState* newComputePipelineState(Function* pxFunction);
    SizeAndAlign heapBufferSizeAndAlign(uint64_t uLength, ResourceOptions eOptions) const;
    SizeAndAlign heapTextureSizeAndAlign(TextureDescriptor const& xDesc) const;
    // CPU and GPU clocks in nanoseconds (one monotonic clock here, or the
    // stepped clock below).
    void sampleTimestamps(uint64_t* pCpu, uint64_t* pGpu) const;
};

// With stepped timestamps every sampleTimestamps call advances a clock of
// the device's own by one millisecond instead of reading the real clock, so
// a run on fixed frames measures the same frame times however loaded the
// machine is (the host sets it for --hash-every runs).
void StandIn_SetSteppedTimestamps(bool bStepped);

// A new device (one reference, the caller's); this host always has one.
inline Device* CreateSystemDefaultDevice() { return new Device; }
}  // namespace MTL
