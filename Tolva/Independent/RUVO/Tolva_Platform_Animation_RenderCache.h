#pragma once
// Tolva_Platform_Animation_RenderCache: an animation's bone-matrix constant
// block for the frame being recorded. The first pass that draws the
// animation in a frame builds the block in the command buffer's per-frame
// constant memory; every later pass of that frame binds the same block.
//
// Block size: the skin's bones x 48 + 48 bytes (the root transform first);
// the capacity follows that size when it grows or falls below half of the
// capacity, and the allocation is the capacity rounded up to 512 bytes. A
// skin with more bones than the block type holds is refused with a console
// line and gets no block.
//
//   Tolva_Platform_Animation_RenderCache::ResetBoneBuffer();   // frame start
//   xAnimation.m_xRenderCache.UpdateAndBind(xCommandBuffer, xAnimation, true);
//
// Threads: the block is built under one lock with the frame stamp checked
// again inside it, so parallel recorders build it exactly once a frame.
#include <atomic>
#include <cstdint>

namespace MTL
{
class Buffer;
}
namespace mtl
{
class CommandBuffer;
class ChildCommandBuffer;
}  // namespace mtl
class Tolva_Animation;
class Tolva_Animation_ModelSpaceTransforms;
class Tolva_Mutex;

class Tolva_Platform_Animation_RenderCache
{
public:
    static constexpr uint32_t kuBytesPerBone = 48;
    static constexpr uint32_t kuMaxBones = 150;
    static constexpr uint32_t kuAllocationGranule = 512;

    // Advances the frame count: every block becomes stale.
    static void ResetBoneBuffer() { s_uBoneFrameCount.fetch_add(1, std::memory_order_acq_rel); }
    static uint32_t GetBoneFrameCount() { return s_uBoneFrameCount.load(std::memory_order_acquire); }

    // The capacity rule for a bone count; false (capacity unchanged, console
    // line) for a count past kuMaxBones.
    bool AllocateConstantBuffer(uint32_t uBoneCount);
    // Makes sure this frame's block exists, then binds it as the command
    // buffer's next constant buffer when bBind. Answers the block's device
    // buffer (null when none could be built).
    MTL::Buffer* UpdateAndBind(mtl::CommandBuffer& rxBuffer, Tolva_Animation const& rxAnimation, bool bBind);
    MTL::Buffer* UpdateAndBind(mtl::ChildCommandBuffer& rxBuffer, Tolva_Animation const& rxAnimation, bool bBind);
    // The root transform and the bones' skinning matrices; nothing while the
    // capacity is 0.
    void FillConstantBuffer(void* pBlock, Tolva_Animation_ModelSpaceTransforms const& rxTransforms,
                            Tolva_Animation const& rxAnimation) const;

    uint32_t GetCapacity() const { return m_uCapacity; }
    // Bytes asked for the current capacity (a multiple of 512).
    uint32_t GetAllocationSize() const
    {
        return (m_uCapacity + kuAllocationGranule - 1) / kuAllocationGranule * kuAllocationGranule;
    }
    uint32_t GetFrameStamp() const { return m_uFrameStamp.load(std::memory_order_acquire); }
    MTL::Buffer* GetBuffer() const { return m_pxBuffer; }
    uint32_t GetOffset() const { return m_uOffset; }
    void const* GetBlockAddress() const { return m_pBlock; }

    static Tolva_Mutex& GetCreateMutex();

    // The animation's block of the instanced skin renderer's instance buffer
    // for this frame (allocated on first use; any thread): its offset in
    // float4 rows, or false when no block is left.
    bool GetInstanceBufferOffset(uint32_t& ruOffset, Tolva_Animation const& rxAnimation);
    // Writes the block at pfBlock: lighting rows (zero unless bLit), the
    // model transform and the bone rows.
    void FillInstanceData(float* pfBlock, Tolva_Animation const& rxAnimation, bool bLit, uint32_t uRenderFlags) const;
    // Render flags of the frame's instanced draw (the block fill's lighting flags).
    uint32_t GetRenderFlags() const { return m_uRenderFlags; }
    void SetRenderFlags(uint32_t uFlags) { m_uRenderFlags = uFlags; }
    // Bone frame count the instance block belongs to, and its offset.
    uint32_t GetInstanceFrameStamp() const { return m_uInstanceFrameStamp.load(std::memory_order_acquire); }
    uint32_t GetInstanceOffset() const { return m_uInstanceOffset; }

private:
    friend class Tolva_RUVO_InstancedSkinRenderer;
    template <class B>
    MTL::Buffer* UpdateAndBindOn(B& rxBuffer, Tolva_Animation const& rxAnimation, bool bBind);

    static inline std::atomic<uint32_t> s_uBoneFrameCount{0};

    std::atomic<uint32_t> m_uFrameStamp{0};
    MTL::Buffer* m_pxBuffer = nullptr;
    uint32_t m_uOffset = 0;
    void* m_pBlock = nullptr;
    uint32_t m_uCapacity = 0;
    uint32_t m_uRenderFlags = 0;
    // Read without the allocation lock by every recorder: published (release)
    // after the offset is written.
    std::atomic<uint32_t> m_uInstanceFrameStamp{0xFFFFFFFFu};
    uint32_t m_uInstanceOffset = 0;
};
