#pragma once
// mtl::RUVOInterface: the device layer's interface for the renderer core.
// Finished command buffers of a frame are collected into 66 render-order
// buckets and committed at the end of the frame in bucket order, after a
// buffer that makes the GPU wait for the frame's uploads (the blit fences);
// then the swap chain presents. Old heaps replaced by a pool resize are
// released seven frame begins later.
//
// Threads: submissions of a frame come one at a time, all before EndFrame;
// the frame-end timestamps are written on Metal's completion thread.
#include <array>
#include <atomic>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace MTL
{
class Fence;
class Heap;
class SamplerState;
}  // namespace MTL

namespace mtl
{
class CommandBuffer;
class Device;

enum TOLVA_RENDER_ORDER : uint32_t
{
    TOLVA_RENDER_ORDER_BLIT = 0,
    TOLVA_RENDER_ORDER_WAIT_FOR_BLIT = 1,
    TOLVA_RENDER_ORDER_UPSCALE = 57,
    TOLVA_RENDER_ORDER_COUNT = 66,
};
using TOLVA_RUVO_GPUPROFILE_INDEX = uint32_t;

// A named ring of three command buffers ("<name>_0" .. "<name>_2").
class CommandBufferRing
{
public:
    void Create(char const* szName, Device& xDevice, uint64_t uUniformBytes, uint8_t uSubType, uint8_t uCommandType);
    ~CommandBufferRing();
    CommandBuffer* Next();
    CommandBuffer* Get(uint32_t uIndex) const { return m_apxBuffers[uIndex % 3]; }

private:
    std::atomic<uint32_t> m_uCounter{0};
    CommandBuffer* m_apxBuffers[3] = {};
};

class RUVOInterface
{
public:
    explicit RUVOInterface(Device& xDevice);
    ~RUVOInterface();

    void BeginFrame();
    void EndFrame(bool bPresent);
    // Orders past the last bucket are refused with a console error.
    void SubmitCommandBuffer(CommandBuffer& xBuffer, uint32_t uOrder, TOLVA_RUVO_GPUPROFILE_INDEX uProfile = 0);
    CommandBuffer* GetNextFreeCommandBuffer();
    float GetGPUTimeMs() const { return m_fGPUTimeMs; }
    void BeginFrameTimestamp();
    void EndFrameTimestamp();
    // 0 16x16, 1 32x16, 2 32x32.
    static uint32_t GetTileDimensions() { return s_uTileDimensionMode; }
    static void StepTileDimensionMode(bool bForward);
    void RegisterOldPool(MTL::Heap* pxHeap);
    void ProcessOldPools();
    void HandleOutOfMemory();
    void WaitForAllCommandCompletion();
    void AddBlitFence(MTL::Fence* pxFence) { m_apxBlitFences.push_back(pxFence); }

    // The fixed sampler table (17 descriptions x 6 variants), filled by whoever
    // makes the samplers. SetSamplerState takes the caller's reference and
    // releases the state it replaces; entries outside the table are refused
    // (null). The interface's destructor empties the table.
    static constexpr uint32_t kuSamplerDescriptions = 17;
    static constexpr uint32_t kuSamplerVariants = 6;
    void SetSamplerState(uint32_t uDescription, uint32_t uVariant, MTL::SamplerState* pxState);
    MTL::SamplerState* GetSamplerState(uint32_t uDescription, uint32_t uVariant) const
    {
        return uDescription < kuSamplerDescriptions && uVariant < kuSamplerVariants
                   ? m_aapxSamplers[uDescription][uVariant]
                   : nullptr;
    }
    void DestroyAllSamplers();
    // Fills the whole table from the 17 fixed descriptions (the same for all
    // six variants); the anisotropic ones take at most uMaxAnisotropy.
    void CreateAllSamplers(uint32_t uMaxAnisotropy);

    // For the memory pools: through the renderer's interface when it exists,
    // else the current device. RegisterOldPoolForPools answers false when
    // nothing took the heap.
    static void HandleOutOfMemoryForPools();
    static bool RegisterOldPoolForPools(MTL::Heap* pxHeap);

    std::vector<CommandBuffer*> const& GetBucket(uint32_t uOrder) const { return m_aapxBuckets[uOrder]; }
    size_t GetOldPoolCount() const { return m_axOldHeaps.size(); }
    uint32_t GetOldPoolFramesLeft(MTL::Heap* pxHeap) const;
    uint32_t GetTimestampSlotIndex() const { return m_uTimestampSlot.load(); }
    static inline uint32_t s_uTileDimensionMode = 2;

private:
    struct Timestamps
    {
        uint64_t m_uStartCpu, m_uStartGpu, m_uEndCpu, m_uEndGpu;
    };
    float m_fGPUTimeMs = 0.0f;
    std::atomic<uint32_t> m_uTimestampSlot{0};
    std::atomic<uint64_t> m_uStartCpu{0}, m_uStartGpu{0}, m_uEndCpu{0}, m_uEndGpu{0};
    std::array<std::array<std::atomic<uint64_t>, 4>, 4> m_axSlots{};
    Device& m_xDevice;
    std::vector<CommandBuffer*> m_aapxBuckets[TOLVA_RENDER_ORDER_COUNT];
    std::vector<MTL::Fence*> m_apxBlitFences;
    std::unordered_map<MTL::Heap*, uint32_t> m_axOldHeaps;
    CommandBufferRing m_xWaitForBlit;
    MTL::SamplerState* m_aapxSamplers[kuSamplerDescriptions][kuSamplerVariants] = {};
};
}  // namespace mtl
