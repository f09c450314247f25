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

// The frame's order: the GPU runs the buckets in ascending order, whatever
// order the buffers were recorded and submitted in.
enum TOLVA_RENDER_ORDER : uint32_t
{
    TOLVA_RENDER_ORDER_BLIT = 0,
    TOLVA_RENDER_ORDER_WAIT_FOR_BLIT = 1,
    TOLVA_RENDER_ORDER_GUI_MENU_TARGETS = 3,
    TOLVA_RENDER_ORDER_GBUFFER_DEPTH_CLEAR = 4,
    TOLVA_RENDER_ORDER_GBUFFER_MRT_CLEAR = 7,
    TOLVA_RENDER_ORDER_INSTANCES = 8,
    TOLVA_RENDER_ORDER_CASCADE_SHADOWS = 9,
    TOLVA_RENDER_ORDER_LOCAL_SHADOWS = 10,
    TOLVA_RENDER_ORDER_GBUFFER = 11,  // the geometry buffer filled and lit in one pass
    TOLVA_RENDER_ORDER_SCREEN_SPACE_REFLECTIONS = 12,
    TOLVA_RENDER_ORDER_SPECULAR_REFLECTIONS = 13,
    TOLVA_RENDER_ORDER_SKY_PARTICLES = 16,
    TOLVA_RENDER_ORDER_AMBIENT_OCCLUSION = 21,
    TOLVA_RENDER_ORDER_WATER_REFLECTION_DEPTH = 24,
    TOLVA_RENDER_ORDER_AMBIENT_OCCLUSION_APPLY = 26,
    TOLVA_RENDER_ORDER_FOG = 27,
    TOLVA_RENDER_ORDER_WATER_REFLECTIONS = 29,
    TOLVA_RENDER_ORDER_WATER = 30,
    TOLVA_RENDER_ORDER_WATER_DEPTH_ONLY = 31,
    TOLVA_RENDER_ORDER_ENVIRONMENT_CLEAN_UP = 33,
    TOLVA_RENDER_ORDER_REFRACTION_AND_FORWARD = 34,
    TOLVA_RENDER_ORDER_XRAY_SKINS = 35,
    TOLVA_RENDER_ORDER_SILHOUETTE_SKINS = 36,
    TOLVA_RENDER_ORDER_CORONAS = 38,
    TOLVA_RENDER_ORDER_LIGHT_SHAFTS = 39,
    TOLVA_RENDER_ORDER_WORLD_PARTICLES = 40,
    TOLVA_RENDER_ORDER_HEAT_HAZE = 41,
    TOLVA_RENDER_ORDER_SKIN_EFFECTS_LATE = 42,
    TOLVA_RENDER_ORDER_BLOOM = 45,
    TOLVA_RENDER_ORDER_REFLECTION_COPY = 46,
    TOLVA_RENDER_ORDER_TONE_MAP = 47,
    TOLVA_RENDER_ORDER_ANTI_ALIASING = 50,
    TOLVA_RENDER_ORDER_FULL_SCREEN_EFFECTS = 51,
    TOLVA_RENDER_ORDER_UPSCALE = 57,
    TOLVA_RENDER_ORDER_SWITCH_TO_GUI = 58,
    TOLVA_RENDER_ORDER_HUD_PARTICLES = 60,
    TOLVA_RENDER_ORDER_QUADS = 61,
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
