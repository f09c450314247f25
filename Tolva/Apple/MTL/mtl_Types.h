#pragma once
// Types and constants shared by the Metal device layer (namespace mtl).
//
// Threads: no shared state but CONSTANTS, written once by the device's construction.
#include <cstdint>

namespace MTL
{
class Buffer;
}

namespace mtl
{
enum class ResourceType : uint32_t
{
    CommandBuffer = 0,
    VertexBuffer = 1,
    ImmutableConstantBuffer = 2,
    PlainBuffer = 3,
    IndexBuffer = 4,
    StructuredBuffer = 5,
    Texture = 6,
};

// Which engine area owns a resource (a statistics label).
using SubResourceType = uint8_t;
constexpr SubResourceType kSubResourceRenderer = 2;
constexpr SubResourceType kSubResourceDynamicCommandBuffers = 3;
constexpr SubResourceType kSubResourceMemoryManager = 30;
constexpr SubResourceType kSubResourceImmutableConstants = 31;

enum class CommandType : uint8_t
{
    Render = 0,
    Blit = 1,
    Compute = 2,
    SubmitOnly = 3,
};

// Selects a command buffer's own uniform memory from g_constantMemorySizes.
enum class CommandBufferSize : uint32_t
{
    Tiny = 0,
    Small = 1,
    Medium = 2,
    Large = 3,
    Huge = 4,
};
inline constexpr uint32_t g_constantMemorySizes[5] = {512, 16384, 524288, 786432, 1048576};

// A statistics tag of memory allocations; no behaviour depends on it.
using MemoryTrackingType = uint32_t;

enum class AllocationType : uint32_t
{
    CPU = 0,
    GPU = 1,
    ViewportIndependentRenderTarget = 2,
    ViewportDependentRenderTarget = 3,
};

struct MtlBufferAndOffset
{
    MTL::Buffer* m_pxBuffer = nullptr;
    uint64_t m_uOffset = 0;
};

// Frames a released resource or block stays untouched before reuse.
constexpr uint32_t kuFramesInFlight = 3;

namespace CONSTANTS
{
inline uint64_t AlignedCPUPoolSize = 0;
inline uint64_t AlignedGPUPoolSize = 0;
inline uint64_t AlignedViewportIndependentRenderTargetPoolSize = 0;
inline uint64_t AlignedViewportDependentRenderTargetPoolSize = 0;
inline uint64_t TotalGPUPoolSizes = 0;
inline uint32_t MRTWidth = 0;
}  // namespace CONSTANTS
}  // namespace mtl
